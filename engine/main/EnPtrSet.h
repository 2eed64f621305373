// EnPtrSet: a packed, growable array of raw pointers or plain values with 32-bit sizes; entries lie from index 0 and
// the set holds no references (EnRefArray is its counted twin).
#pragma once

#include "core/ZrAssert.h"
#include "platform/ZrTypes.h"
#include "engine/main/EnMemAllocator.h"

#include <cstring>
#include <type_traits>

template <class T>
class EnPtrSet
{
    static_assert(std::is_trivially_copyable<T>::value, "entries are moved as bytes");

public:
    EnPtrSet() = default;
    ~EnPtrSet() { EnMemAlignedFree(m_pData); }
    EnPtrSet(const EnPtrSet&) = delete;
    EnPtrSet& operator=(const EnPtrSet&) = delete;

    u32 GetCount() const { return m_uCount; }
    u32 GetCapacity() const { return m_uCapacity; }
    const T* GetData() const { return m_pData; }
    T GetAt(u32 index) const
    {
        ZR_ASSERT(index < m_uCount);
        return m_pData[index];
    }
    void SetAt(u32 index, T value)
    {
        ZR_ASSERT(index < m_uCount);
        m_pData[index] = value;
    }

    // Appended at the end; the capacity doubles when full (1 from 0). The entry's index, -1 when no memory was given.
    i32 Add(T value)
    {
        if (m_uCount == m_uCapacity && !Reallocate(m_uCapacity == 0 ? 1 : m_uCapacity * 2))
            return -1;
        m_pData[m_uCount] = value;
        return static_cast<i32>(m_uCount++);
    }

    // The index of the first entry equal to value, or -1.
    i32 Find(T value) const
    {
        for (u32 i = 0; i < m_uCount; ++i)
            if (m_pData[i] == value)
                return static_cast<i32>(i);
        return -1;
    }

    // The last entry takes the removed one's place.
    void RemoveAtSwap(u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        m_pData[index] = m_pData[--m_uCount];
    }

    // Entries go, the block stays for reuse.
    void RemoveAll() { m_uCount = 0; }

    // Capacity becomes max(count, entries held) when that differs from it; the entries stay. False (nothing
    // changed) when no memory was given.
    bool Reserve(u32 count) { return Reallocate(count < m_uCount ? m_uCount : count); }

    // Capacity becomes exactly count; entries at and beyond it are dropped. False (nothing changed) when no memory
    // was given.
    bool Resize(u32 count)
    {
        const u32 kept = count < m_uCount ? count : m_uCount;
        if (!Reallocate(count, kept))
            return false;
        m_uCount = kept;
        return true;
    }

private:
    static constexpr size_t ALIGNMENT = alignof(T) > EN_MEM_RAW_ALIGNMENT ? alignof(T) : EN_MEM_RAW_ALIGNMENT;

    bool Reallocate(u32 capacity) { return Reallocate(capacity, m_uCount); }
    // A block of capacity entries holding the first kept ones.
    bool Reallocate(u32 capacity, u32 kept)
    {
        if (capacity == m_uCapacity)
            return true;
        T* data = nullptr;
        if (capacity) {
            // Raw blocks are only 4-aligned: pointers need their own alignment.
            data = static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * size_t(capacity), ALIGNMENT));
            if (!data)
                return false;
        }
        if (kept)
            std::memcpy(static_cast<void*>(data), m_pData, sizeof(T) * size_t(kept));
        EnMemAlignedFree(m_pData);
        m_pData = data;
        m_uCapacity = capacity;
        return true;
    }

    T* m_pData = nullptr;
    u32 m_uCapacity = 0;
    u32 m_uCount = 0;
};
