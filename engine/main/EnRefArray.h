// EnRefArray: a packed array of counted references with 32-bit sizes; removal swaps the last entry into the hole.
#pragma once

#include "core/ZrAssert.h"
#include "engine/main/EnPointerArray.h"

template <class T>
class EnRefArray
{
public:
    EnRefArray() = default;
    ~EnRefArray() { EnPointerArrayDelete(m_ppkData); }
    EnRefArray(const EnRefArray&) = delete;
    EnRefArray& operator=(const EnRefArray&) = delete;

    u32 GetCount() const { return m_uCount; }
    u32 GetCapacity() const { return m_uCapacity; }
    T* GetAt(u32 index) const { return index < m_uCount ? static_cast<T*>(m_ppkData[index]) : nullptr; }

    // The capacity doubles when full (1 from 0); returns the new entry's index, -1 when no memory was given.
    i32 Add(T* element)
    {
        if (m_uCount == m_uCapacity && !Reserve(m_uCapacity == 0 ? 1 : m_uCapacity * 2))
            return -1;
        m_ppkData[m_uCount] = element;
        EnAddRef(element);
        return static_cast<i32>(m_uCount++);
    }

    // The last entry takes the removed one's place.
    void RemoveAtSwap(u32 index)
    {
        ZR_ASSERT(index < m_uCount);
        --m_uCount;
        EnRefObject* removed = m_ppkData[index];
        m_ppkData[index] = m_ppkData[m_uCount];
        // The moved reference keeps its count: only the removed one is dropped.
        m_ppkData[m_uCount] = nullptr;
        EnDropRef(removed);
    }

    // Exchanges two entries when both indexes are below the count.
    void SwapEntries(u32 i, u32 j)
    {
        if (i >= m_uCount || j >= m_uCount)
            return;
        EnRefObject* held = m_ppkData[i];
        m_ppkData[i] = m_ppkData[j];
        m_ppkData[j] = held;
    }

    void RemoveAll()
    {
        for (u32 i = m_uCount; i-- > 0;) {
            EnRefObject* old = m_ppkData[i];
            m_ppkData[i] = nullptr;
            EnDropRef(old);
        }
        m_uCount = 0;
    }

    // Capacity becomes max(count, entries held); false when no memory was given.
    bool Reserve(u32 capacity)
    {
        if (capacity < m_uCount)
            capacity = m_uCount;
        if (capacity == m_uCapacity)
            return true;
        EnRefObject** data = EnPointerArrayNew(capacity);
        if (!data)
            return false;
        // The references move: the old block holds nulls when it is deleted.
        for (u32 i = 0; i < m_uCount; ++i) {
            data[i] = m_ppkData[i];
            m_ppkData[i] = nullptr;
        }
        EnPointerArrayDelete(m_ppkData);
        m_ppkData = data;
        m_uCapacity = capacity;
        return true;
    }

private:
    EnRefObject** m_ppkData = nullptr;
    u32 m_uCapacity = 0;
    u32 m_uCount = 0;
};
