// ZrStringTable: open-addressing string sets of both widths under recursive locks.
#include "core/ZrStringTable.h"

#include "core/ZrAllocator.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrString.h"

#include <cstring>
#include <new>

namespace
{
inline u32 HashOf(const ZrString8& s)
{
    return ZrLabel8::HashNameN(s.CStr(), s.m_uLength);
}
inline u32 HashOf(const ZrString16& s)
{
    return ZrLabel16::HashNameN(s.CStr(), s.m_uLength);
}

// Slots hold strings; an empty string marks a free slot (empty strings are never stored, they share already).
template <typename S> class ZrInternSet
{
public:
    ZrInternSet() = default;
    ~ZrInternSet() { FreeSlots(); }

    bool Intern(S& str)
    {
        if (str.m_uLength == 0)
            return true;
        const u32 hash = HashOf(str);
        m_kLock.Enter();
        u32 slot = Find(str, hash);
        if (slot == NOT_FOUND) {
            if ((m_uCount + 1) * 4 > m_uCapacity * 3)
                Grow();
            slot = FreeSlot(hash);
            new (&m_pSlots[slot]) S(str);
            m_puHashes[slot] = hash;
            ++m_uCount;
        } else {
            str = m_pSlots[slot];
        }
        m_kLock.Leave();
        return true;
    }

    void Purge()
    {
        m_kLock.Enter();
        FreeSlots();
        m_kLock.Leave();
    }

    u32 Count()
    {
        m_kLock.Enter();
        const u32 count = m_uCount;
        m_kLock.Leave();
        return count;
    }

private:
    static constexpr u32 NOT_FOUND = ~0u;

    u32 Find(const S& str, u32 hash) const
    {
        if (m_uCapacity == 0)
            return NOT_FOUND;
        for (u32 i = Home(hash);; i = (i + 1) & (m_uCapacity - 1)) {
            const S& stored = m_pSlots[i];
            if (stored.m_uLength == 0)
                return NOT_FOUND;
            if (m_puHashes[i] == hash && stored == str)
                return i;
        }
    }

    u32 FreeSlot(u32 hash) const
    {
        u32 i = Home(hash);
        while (m_pSlots[i].m_uLength != 0)
            i = (i + 1) & (m_uCapacity - 1);
        return i;
    }

    // The label hash is a polynomial: names that differ in their last character (o1, o2, ...) differ by a few units
    // in its low bits, and would fill one long run of slots. A multiplication spreads them; the slot comes from the
    // product's high bits.
    u32 Home(u32 hash) const { return (hash * 0x9E3779B1u) >> m_uShift; }

    void Grow()
    {
        S* oldSlots = m_pSlots;
        u32* oldHashes = m_puHashes;
        const u32 oldCapacity = m_uCapacity;
        m_uCapacity = oldCapacity ? oldCapacity * 2 : 64;
        m_uShift = oldCapacity ? m_uShift - 1 : 26;
        m_pSlots = static_cast<S*>(ZrAllocator::Alloc(m_uCapacity * sizeof(S), alignof(S)));
        m_puHashes = static_cast<u32*>(ZrAllocator::Alloc(m_uCapacity * sizeof(u32), 4));
        for (u32 i = 0; i < m_uCapacity; ++i)
            new (&m_pSlots[i]) S();
        for (u32 i = 0; i < oldCapacity; ++i) {
            if (oldSlots[i].m_uLength != 0) {
                const u32 slot = FreeSlot(oldHashes[i]);
                m_pSlots[slot] = static_cast<S&&>(oldSlots[i]);
                m_puHashes[slot] = oldHashes[i];
            }
            oldSlots[i].~S();
        }
        ZrAllocator::Free(oldSlots);
        ZrAllocator::Free(oldHashes);
    }

    void FreeSlots()
    {
        for (u32 i = 0; i < m_uCapacity; ++i)
            m_pSlots[i].~S();
        ZrAllocator::Free(m_pSlots);
        ZrAllocator::Free(m_puHashes);
        m_pSlots = nullptr;
        m_puHashes = nullptr;
        m_uCapacity = 0;
        m_uCount = 0;
    }

    S* m_pSlots = nullptr;
    u32* m_puHashes = nullptr;
    u32 m_uCapacity = 0; // a power of two, or 0
    u32 m_uShift = 32;   // 32 less the bits of the capacity
    u32 m_uCount = 0;
    ZrRecursiveLock m_kLock;
};

ZrInternSet<ZrString8>* s_pTable8 = nullptr;
ZrInternSet<ZrString16>* s_pTable16 = nullptr;

template <typename T> T* NewObject()
{
    return new (ZrAllocator::Alloc(sizeof(T), alignof(T))) T();
}

template <typename T> void DeleteObject(T*& object)
{
    if (!object)
        return;
    object->~T();
    ZrAllocator::Free(object);
    object = nullptr;
}
} // namespace

void ZrStringTable::Create()
{
    if (!s_pTable8)
        s_pTable8 = NewObject<ZrInternSet<ZrString8>>();
    if (!s_pTable16)
        s_pTable16 = NewObject<ZrInternSet<ZrString16>>();
}

void ZrStringTable::Destroy()
{
    DeleteObject(s_pTable8);
    DeleteObject(s_pTable16);
}

bool ZrStringTable::Exists()
{
    return s_pTable8 && s_pTable16;
}

bool ZrStringTable::Intern(ZrString8& str)
{
    if (!s_pTable8) {
        ZR_LOG_ERROR("String table used outside start-up and shutdown: \"%s\" not interned\n", str.CStr());
        return false;
    }
    return s_pTable8->Intern(str);
}

bool ZrStringTable::Intern(ZrString16& str)
{
    if (!s_pTable16) {
        ZR_LOG_ERROR("String table used outside start-up and shutdown: 16-bit text not interned\n");
        return false;
    }
    return s_pTable16->Intern(str);
}

void ZrStringTable::Purge()
{
    if (s_pTable8)
        s_pTable8->Purge();
    if (s_pTable16)
        s_pTable16->Purge();
}

u32 ZrStringTable::GetCount8()
{
    return s_pTable8 ? s_pTable8->Count() : 0;
}

u32 ZrStringTable::GetCount16()
{
    return s_pTable16 ? s_pTable16->Count() : 0;
}
