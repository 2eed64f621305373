// EnSluiceArray: the task pool's growable arrays and rings of plain values (pointer, capacity, count) in engine
// memory; they grow and shrink only where the pool asks, never per run.
#pragma once

#include "core/ZrAssert.h"
#include "engine/main/EnMemAllocator.h"

#include <cstring>
#include <type_traits>

template <class T>
class EnSluiceArray
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    EnSluiceArray() = default;
    ~EnSluiceArray() { EnMemAlignedFree(m_pData); }
    EnSluiceArray(const EnSluiceArray&) = delete;
    EnSluiceArray& operator=(const EnSluiceArray&) = delete;

    u32 GetCount() const { return m_uCount; }
    u32 GetCapacity() const { return m_uCapacity; }
    T& operator[](u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        return m_pData[index];
    }
    const T& operator[](u32 index) const
    {
        ZR_ASSERT(index < m_uCount);
        return m_pData[index];
    }

    // Capacity at least capacity; entries stay.
    void Reserve(u32 capacity)
    {
        if (capacity > m_uCapacity)
            Reallocate(capacity);
    }
    // Capacity exactly the count.
    void Compact()
    {
        if (m_uCapacity != m_uCount)
            Reallocate(m_uCount);
    }
    void Add(const T& value)
    {
        if (m_uCount == m_uCapacity)
            Reallocate(m_uCapacity < 4 ? 4 : m_uCapacity * 2);
        m_pData[m_uCount++] = value;
    }
    T RemoveLast()
    {
        ZR_ASSERT(m_uCount > 0);
        return m_pData[--m_uCount];
    }
    // The last entry moves into the hole.
    void RemoveAtSwap(u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        m_pData[index] = m_pData[--m_uCount];
    }
    // Index of the first entry equal to value, or -1.
    i32 Find(const T& value) const
    {
        for (u32 i = 0; i < m_uCount; ++i)
            if (m_pData[i] == value)
                return static_cast<i32>(i);
        return -1;
    }
    // Grows to count when needed; new entries are zeroed.
    void SetCount(u32 count)
    {
        Reserve(count);
        if (count > m_uCount)
            std::memset(static_cast<void*>(m_pData + m_uCount), 0, sizeof(T) * (count - m_uCount));
        m_uCount = count;
    }
    void Clear() { m_uCount = 0; }
    void Free()
    {
        EnMemAlignedFree(m_pData);
        m_pData = nullptr;
        m_uCapacity = m_uCount = 0;
    }

private:
    void Reallocate(u32 capacity)
    {
        T* data = capacity ? static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * capacity, alignof(T))) : nullptr;
        if (m_uCount)
            std::memcpy(static_cast<void*>(data), m_pData, sizeof(T) * m_uCount);
        EnMemAlignedFree(m_pData);
        m_pData = data;
        m_uCapacity = capacity;
    }

    T* m_pData = nullptr;
    u32 m_uCapacity = 0;
    u32 m_uCount = 0;
};

// A first-in first-out ring: head -1 when empty, tail the next free slot; a full ring doubles, its entries copied in
// order to the start of the new storage.
template <class T>
class EnSluiceRing
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    explicit EnSluiceRing(u32 capacity) : m_uCapacity(capacity ? capacity : 1)
    {
        m_pData = static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * m_uCapacity, alignof(T)));
    }
    ~EnSluiceRing() { EnMemAlignedFree(m_pData); }
    EnSluiceRing(const EnSluiceRing&) = delete;
    EnSluiceRing& operator=(const EnSluiceRing&) = delete;

    bool IsEmpty() const { return m_iHead < 0; }
    u32 GetCapacity() const { return m_uCapacity; }
    u32 GetSize() const
    {
        if (m_iHead < 0)
            return 0;
        const u32 head = static_cast<u32>(m_iHead);
        return head < m_uTail ? m_uTail - head : m_uCapacity - head + m_uTail;
    }

    void Push(const T& value)
    {
        if (m_iHead < 0) {
            m_pData[0] = value;
            m_iHead = 0;
            m_uTail = 1 % m_uCapacity;
            return;
        }
        if (static_cast<u32>(m_iHead) == m_uTail)
            Grow();
        m_pData[m_uTail] = value;
        m_uTail = (m_uTail + 1) % m_uCapacity;
    }
    // The head entry, left in the ring; the ring must not be empty.
    const T& Front() const
    {
        ZR_ASSERT(m_iHead >= 0);
        return m_pData[m_iHead];
    }
    // The head entry; the ring must not be empty.
    T Pop()
    {
        ZR_ASSERT(m_iHead >= 0);
        const u32 head = static_cast<u32>(m_iHead);
        T value = m_pData[head];
        std::memset(static_cast<void*>(m_pData + head), 0, sizeof(T));
        const u32 next = (head + 1) % m_uCapacity;
        if (next == m_uTail) {
            m_iHead = -1;
            m_uTail = 0;
        } else {
            m_iHead = static_cast<i32>(next);
        }
        return value;
    }

private:
    void Grow()
    {
        const u32 size = m_uCapacity; // full
        T* data = static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * size * 2, alignof(T)));
        const u32 head = static_cast<u32>(m_iHead);
        for (u32 i = 0; i < size; ++i)
            data[i] = m_pData[(head + i) % size];
        EnMemAlignedFree(m_pData);
        m_pData = data;
        m_uCapacity = size * 2;
        m_iHead = 0;
        m_uTail = size;
    }

    T* m_pData;
    u32 m_uCapacity;
    i32 m_iHead = -1;
    u32 m_uTail = 0;
};
