// ZrSceneHashMap: the open-addressing tables of a scene (descriptors and requests by object, objects by name). All
// entries sit in one block of slots, so filling a table for many objects allocates a few times instead of once per
// entry, and a look-up reads one or two neighbouring slots.
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <utility>
#include <vector>

template <class Key, class Value>
class ZrSceneHashMap
{
public:
    struct Slot
    {
        Key m_kKey{};
        Value m_kValue{};
        u32 m_uHash = 0;
        bool m_bUsed = false;
    };

    u32 Size() const { return m_uCount; }

    // The value of the entry whose hash is hash and whose key match accepts; null when there is none.
    template <class Match>
    Value* Find(u32 hash, Match&& match) const
    {
        if (m_uCount == 0)
            return nullptr;
        for (u32 at = Home(hash);; at = (at + 1) & m_uMask) {
            const Slot& slot = m_kSlots[at];
            if (!slot.m_bUsed)
                return nullptr;
            if (slot.m_uHash == hash && match(slot.m_kKey))
                return const_cast<Value*>(&slot.m_kValue);
        }
    }

    // The slot a look-up of hash reads first; null for an empty table. Only a hint for fetching memory ahead: a
    // different key may sit there.
    const Slot* GetHomeSlot(u32 hash) const { return m_kSlots.empty() ? nullptr : &m_kSlots[Home(hash)]; }

    // Starts reading the slot a look-up of hash begins at, so that a later look-up in a table larger than the
    // caches does not wait for memory.
    void Prefetch(u32 hash) const
    {
        if (const Slot* slot = GetHomeSlot(hash)) {
            __builtin_prefetch(slot);
            __builtin_prefetch(reinterpret_cast<const char*>(slot) + sizeof(Slot) - 1);
        }
    }

    // The value of the matching entry, or of a new one of key with a default value.
    template <class Match>
    Value& FindOrInsert(u32 hash, Match&& match, const Key& key)
    {
        if ((m_uCount + 1) * 2 > m_kSlots.size())
            Grow(m_uCount + 1);
        u32 at = Home(hash);
        for (;; at = (at + 1) & m_uMask) {
            Slot& slot = m_kSlots[at];
            if (!slot.m_bUsed)
                break;
            if (slot.m_uHash == hash && match(slot.m_kKey))
                return slot.m_kValue;
        }
        Slot& slot = m_kSlots[at];
        slot.m_kKey = key;
        slot.m_uHash = hash;
        slot.m_bUsed = true;
        ++m_uCount;
        return slot.m_kValue;
    }

    // Removes the matching entry; false when there is none. Later entries of its run move back into the gap, so
    // no look-up ever has to step over a removed slot.
    template <class Match>
    bool Erase(u32 hash, Match&& match)
    {
        if (m_uCount == 0)
            return false;
        u32 hole = Home(hash);
        for (;; hole = (hole + 1) & m_uMask) {
            const Slot& slot = m_kSlots[hole];
            if (!slot.m_bUsed)
                return false;
            if (slot.m_uHash == hash && match(slot.m_kKey))
                break;
        }
        for (u32 next = (hole + 1) & m_uMask; m_kSlots[next].m_bUsed; next = (next + 1) & m_uMask) {
            const u32 home = Home(m_kSlots[next].m_uHash);
            // The entry at next may fill the hole only when its home is not in (hole, next], cyclically.
            const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (stays)
                continue;
            m_kSlots[hole] = std::move(m_kSlots[next]);
            hole = next;
        }
        m_kSlots[hole] = Slot();
        --m_uCount;
        return true;
    }

    // Room for count entries without growing.
    void Reserve(u32 count)
    {
        if (count * 2 > m_kSlots.size())
            Grow(count);
    }

    // Drops every entry (their keys and values are released) and keeps the block.
    void Clear()
    {
        if (m_uCount == 0)
            return;
        for (Slot& slot : m_kSlots) {
            if (slot.m_bUsed)
                slot = Slot();
        }
        m_uCount = 0;
    }

    template <class Call>
    void ForEach(Call&& call) const
    {
        for (const Slot& slot : m_kSlots) {
            if (slot.m_bUsed)
                call(slot.m_kKey, slot.m_kValue);
        }
    }

    // Spreads the bits of a weak hash (addresses, the label hash of short names) over the table.
    static u32 Mix(u64 value)
    {
        value ^= value >> 33;
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        return static_cast<u32>(value);
    }

private:
    u32 Home(u32 hash) const { return Mix(hash) & m_uMask; }

    void Grow(u32 count)
    {
        u32 size = 16;
        while (size < count * 2)
            size *= 2;
        std::vector<Slot, ZrScriptStlAllocator<Slot>> old(size);
        old.swap(m_kSlots);
        m_uMask = size - 1;
        for (Slot& slot : old) {
            if (!slot.m_bUsed)
                continue;
            u32 at = Home(slot.m_uHash);
            while (m_kSlots[at].m_bUsed)
                at = (at + 1) & m_uMask;
            m_kSlots[at] = std::move(slot);
        }
    }

    std::vector<Slot, ZrScriptStlAllocator<Slot>> m_kSlots;
    u32 m_uMask = 0;
    u32 m_uCount = 0;
};
