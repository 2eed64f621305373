// ZrRttiStaticFunctionIndex: a class's static script functions looked up by name through one index per class, made
// the first time it is asked once the functions are registered (callers ask by name every frame, so a look-up
// hashes two words of the name and compares one candidate instead of hashing every byte).
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"

#include <cstring>
#include <vector>

class ZrRttiStaticFunctionIndex
{
public:
    // Indexes the type's static functions as they stand (the first of a repeated name wins); empty for null.
    explicit ZrRttiStaticFunctionIndex(const ZrRttiGlobals* type);

    // The function of that name; null for none.
    const ZrRttiFunction* Find(const char* name, u32 length) const
    {
        if (m_kSlots.empty() || !name)
            return nullptr;
        const u64 hash = Hash(name, length);
        for (u64 i = hash >> m_uShift;; i = (i + 1) & m_uMask) {
            const Slot& slot = m_kSlots[i];
            if (!slot.m_pFunction)
                return nullptr;
            if (slot.m_uHash == hash && slot.m_uLength == length && SameText(slot.m_pName, name, length))
                return slot.m_pFunction;
        }
    }
    const ZrRttiFunction* Find(const ZrStringBase8& name) const { return Find(name.CStr(), name.Length()); }
    u32 GetCount() const { return m_uCount; }

    // The first and last eight bytes with the length (shorter names whole): names of one class share long prefixes,
    // so the ends tell them apart; the table takes the hash's top bits.
    static u64 Hash(const char* name, u32 length)
    {
        u64 first = 0, last = 0;
        if (length >= 8) {
            std::memcpy(&first, name, 8);
            std::memcpy(&last, name + length - 8, 8);
        } else {
            std::memcpy(&first, name, length);
        }
        return ((first + (u64(length) << 58)) ^ (last * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    }

private:
    // Word by word, inline: a library call costs about as much as the whole look-up.
    static bool SameText(const char* a, const char* b, u32 length)
    {
        if (length < 8)
            return std::memcmp(a, b, length) == 0;
        u64 x, y;
        for (u32 i = 0; i + 8 <= length; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + length - 8, 8);
        std::memcpy(&y, b + length - 8, 8);
        return x == y;
    }

    struct Slot
    {
        u64 m_uHash = 0;
        const char* m_pName = nullptr;
        const ZrRttiFunction* m_pFunction = nullptr;
        u32 m_uLength = 0;
    };
    std::vector<Slot> m_kSlots;
    u64 m_uMask = 0;
    u32 m_uShift = 64;
    u32 m_uCount = 0;
};

// The function of that name among T's static functions; null for none, or while T has none registered yet.
template <class T> const ZrRttiFunction* ZrRttiFindStaticFunction(const ZrStringBase8& name)
{
    const ZrRttiGenericClass* type = T::GetStaticRtti();
    if (type->m_uStaticFunctionCount == 0)
        return nullptr;
    static const ZrRttiStaticFunctionIndex s_kIndex(type);
    return s_kIndex.Find(name);
}
