// ZrArray: a growable array in allocator memory; PushBack reports an exhausted allocator instead of failing hard.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrAssert.h"
#include "platform/ZrTypes.h"

#include <new>

// FIRST is the capacity of the first allocation; later ones double it.
template <typename T, u32 FIRST = 8>
class ZrArray
{
public:
    ZrArray() = default;
    ZrArray(const ZrArray&) = delete;
    ZrArray& operator=(const ZrArray&) = delete;
    ~ZrArray()
    {
        Clear();
        ZrAllocator::Free(m_pItems);
    }

    // False when the allocator has nothing; the array is unchanged then.
    bool PushBack(const T& item)
    {
        if (m_uCount == m_uCapacity && !Grow())
            return false;
        new (&m_pItems[m_uCount]) T(item);
        ++m_uCount;
        return true;
    }
    // Removes the item at index; the later items move down one place, keeping their order.
    void RemoveAt(u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        for (u32 i = index; i + 1 < m_uCount; ++i)
            m_pItems[i] = static_cast<T&&>(m_pItems[i + 1]);
        m_pItems[--m_uCount].~T();
    }
    void Clear()
    {
        for (u32 i = 0; i < m_uCount; ++i)
            m_pItems[i].~T();
        m_uCount = 0;
    }
    u32 Count() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }
    T& operator[](u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        return m_pItems[index];
    }
    const T& operator[](u32 index) const
    {
        ZR_ASSERT(index < m_uCount);
        return m_pItems[index];
    }

private:
    bool Grow()
    {
        u32 capacity = m_uCapacity ? m_uCapacity * 2 : FIRST;
        T* items = static_cast<T*>(ZrAllocator::Alloc(capacity * u32(sizeof(T)), alignof(T) < 4 ? 4 : alignof(T)));
        if (!items)
            return false;
        for (u32 i = 0; i < m_uCount; ++i) {
            new (&items[i]) T(m_pItems[i]);
            m_pItems[i].~T();
        }
        ZrAllocator::Free(m_pItems);
        m_pItems = items;
        m_uCapacity = capacity;
        return true;
    }

    T* m_pItems = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
};
