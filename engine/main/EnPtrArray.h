// EnPtrArray: indexed arrays with 16-bit sizes that keep empty slots (child indices stay stable): EnPtrArray holds raw
// pointers, EnObjectArray counted references.
#pragma once

#include "core/ZrAssert.h"
#include "core/ZrLogger.h"
#include "engine/main/EnPointerArray.h"

constexpr i32 EN_ARRAY_NO_INDEX = -1;
constexpr u32 EN_ARRAY_MAX_CAPACITY = 0xFFFF;

// The capacity after one growth step, cut to the 16-bit limit; false with one line when the array is already full.
inline bool EnArrayNextCapacity(u16 capacity, u16 growBy, const char* className, u32* out)
{
    u32 next = u32(capacity) + growBy;
    if (next > EN_ARRAY_MAX_CAPACITY) {
        if (capacity == EN_ARRAY_MAX_CAPACITY) {
            ZR_LOG_ERROR("%s: cannot hold more than %u entries\n", className, EN_ARRAY_MAX_CAPACITY);
            return false;
        }
        next = EN_ARRAY_MAX_CAPACITY;
    }
    *out = next;
    return true;
}

// Raw pointers; the array owns nothing it points to.
template <class T>
class EnPtrArray
{
public:
    explicit EnPtrArray(u32 capacity = 0, u32 growBy = 1) { SetGrowBy(growBy); SetSize(capacity); }
    virtual ~EnPtrArray() { SetSize(0); }
    EnPtrArray(const EnPtrArray&) = delete;
    EnPtrArray& operator=(const EnPtrArray&) = delete;

    u32 GetCapacity() const { return m_uCapacity; }
    // One past the highest slot written and not cut off.
    u32 GetSize() const { return m_uSize; }
    u32 GetEffectiveSize() const { return m_uNonNull; }
    u32 GetGrowBy() const { return m_uGrowBy; }
    void SetGrowBy(u32 growBy) { m_uGrowBy = static_cast<u16>(growBy == 0 ? 1 : (growBy > 0xFFFF ? 0xFFFF : growBy)); }
    T* GetAt(u32 index) const { return index < m_uSize ? m_ppkData[index] : nullptr; }

    // Slots at and above capacity are cleared and the used size cut to it; the survivors move to new storage.
    void SetSize(u32 capacity)
    {
        ZR_ASSERT(capacity <= EN_ARRAY_MAX_CAPACITY);
        if (capacity == m_uCapacity)
            return;
        for (u32 i = capacity; i < m_uSize; ++i)
            if (m_ppkData[i]) {
                m_ppkData[i] = nullptr;
                --m_uNonNull;
            }
        if (m_uSize > capacity)
            m_uSize = static_cast<u16>(capacity);
        T** data = nullptr;
        if (capacity != 0) {
            data = static_cast<T**>(EnMemAlignedMalloc(size_t(capacity) * sizeof(T*), alignof(T*)));
            for (u32 i = 0; i < capacity; ++i)
                data[i] = i < m_uSize ? m_ppkData[i] : nullptr;
        }
        EnMemAlignedFree(m_ppkData);
        m_ppkData = data;
        m_uCapacity = static_cast<u16>(capacity);
    }

    // The caller grows the capacity first when index is not below it.
    u32 SetAt(u32 index, T* element)
    {
        ZR_ASSERT(index < m_uCapacity);
        if (index < m_uSize) {
            if (!m_ppkData[index] && element)
                ++m_uNonNull;
            else if (m_ppkData[index] && !element)
                --m_uNonNull;
        } else {
            m_uSize = static_cast<u16>(index + 1);
            if (element)
                ++m_uNonNull;
        }
        m_ppkData[index] = element;
        return index;
    }

    // Appends at the used size, growing by the grow step when full; -1 when the array cannot grow further.
    i32 Add(T* element)
    {
        if (m_uSize >= m_uCapacity && !Grow())
            return EN_ARRAY_NO_INDEX;
        return static_cast<i32>(SetAt(m_uSize, element));
    }

    // Null is refused with -1; otherwise the lowest empty slot below the used size, else an append.
    i32 AddFirstEmpty(T* element)
    {
        if (!element)
            return EN_ARRAY_NO_INDEX;
        for (u32 i = 0; i < m_uSize; ++i)
            if (!m_ppkData[i])
                return static_cast<i32>(SetAt(i, element));
        return Add(element);
    }

    // Empties a slot; the used size drops by one only when it was the last slot.
    T* RemoveAt(u32 index)
    {
        if (index >= m_uSize)
            return nullptr;
        T* element = m_ppkData[index];
        m_ppkData[index] = nullptr;
        if (element)
            --m_uNonNull;
        if (index + 1 == m_uSize)
            --m_uSize;
        return element;
    }

    void RemoveAll()
    {
        for (u32 i = 0; i < m_uSize; ++i)
            m_ppkData[i] = nullptr;
        m_uSize = m_uNonNull = 0;
    }

protected:
    bool Grow()
    {
        u32 capacity = 0;
        if (!EnArrayNextCapacity(m_uCapacity, m_uGrowBy, "EnPtrArray", &capacity))
            return false;
        SetSize(capacity);
        return true;
    }

    T** m_ppkData = nullptr;
    u16 m_uCapacity = 0;
    u16 m_uSize = 0;
    u16 m_uNonNull = 0;
    u16 m_uGrowBy = 1;
};

// The same slots holding counted references, stored in a counted pointer block.
template <class T>
class EnObjectArray
{
public:
    explicit EnObjectArray(u32 capacity = 0, u32 growBy = 1) { SetGrowBy(growBy); SetSize(capacity); }
    virtual ~EnObjectArray() { SetSize(0); }
    EnObjectArray(const EnObjectArray&) = delete;
    EnObjectArray& operator=(const EnObjectArray&) = delete;

    u32 GetCapacity() const { return m_uCapacity; }
    u32 GetSize() const { return m_uSize; }
    u32 GetEffectiveSize() const { return m_uNonNull; }
    u32 GetGrowBy() const { return m_uGrowBy; }
    void SetGrowBy(u32 growBy) { m_uGrowBy = static_cast<u16>(growBy == 0 ? 1 : (growBy > 0xFFFF ? 0xFFFF : growBy)); }
    T* GetAt(u32 index) const { return index < m_uSize ? static_cast<T*>(m_ppkData[index]) : nullptr; }
    // Where the entries lie, for a prefetch ahead of reading them (null while the array holds no block).
    const void* GetEntries() const { return m_ppkData; }

    // Cut-off entries are dropped; the copied ones are referenced by the new block and dropped with the old.
    void SetSize(u32 capacity)
    {
        ZR_ASSERT(capacity <= EN_ARRAY_MAX_CAPACITY);
        if (capacity == m_uCapacity)
            return;
        for (u32 i = capacity; i < m_uSize; ++i)
            if (m_ppkData[i]) {
                EnRefObject* object = m_ppkData[i];
                m_ppkData[i] = nullptr;
                --m_uNonNull;
                EnDropRef(object);
            }
        if (m_uSize > capacity)
            m_uSize = static_cast<u16>(capacity);
        EnRefObject** data = nullptr;
        if (capacity != 0) {
            data = EnPointerArrayNew(capacity);
            for (u32 i = 0; i < m_uSize; ++i) {
                data[i] = m_ppkData[i];
                EnAddRef(data[i]);
            }
        }
        EnPointerArrayDelete(m_ppkData);
        m_ppkData = data;
        m_uCapacity = static_cast<u16>(capacity);
    }

    // The caller grows the capacity first when index is not below it. The previous occupant is dropped.
    u32 SetAt(u32 index, T* element)
    {
        ZR_ASSERT(index < m_uCapacity);
        EnRefObject* old = nullptr;
        if (index < m_uSize) {
            old = m_ppkData[index];
            if (!old && element)
                ++m_uNonNull;
            else if (old && !element)
                --m_uNonNull;
        } else {
            m_uSize = static_cast<u16>(index + 1);
            if (element)
                ++m_uNonNull;
        }
        if (old == element)
            return index;
        m_ppkData[index] = element;
        EnAddRef(element);
        EnDropRef(old);
        return index;
    }

    i32 Add(T* element)
    {
        if (m_uSize >= m_uCapacity && !Grow())
            return EN_ARRAY_NO_INDEX;
        return static_cast<i32>(SetAt(m_uSize, element));
    }

    i32 AddFirstEmpty(T* element)
    {
        if (!element)
            return EN_ARRAY_NO_INDEX;
        for (u32 i = 0; i < m_uSize; ++i)
            if (!m_ppkData[i])
                return static_cast<i32>(SetAt(i, element));
        return Add(element);
    }

    // The occupant as a reference (null for an index at or beyond the used size); the array's reference is dropped.
    EnPointer<T> RemoveAt(u32 index)
    {
        if (index >= m_uSize)
            return EnPointer<T>();
        EnPointer<T> element(static_cast<T*>(m_ppkData[index]));
        EnRefObject* old = m_ppkData[index];
        m_ppkData[index] = nullptr;
        if (old)
            --m_uNonNull;
        if (index + 1 == m_uSize)
            --m_uSize;
        EnDropRef(old);
        return element;
    }

    // Drops every entry below the used size; the capacity stays.
    void RemoveAll()
    {
        for (u32 i = 0; i < m_uSize; ++i) {
            EnRefObject* old = m_ppkData[i];
            m_ppkData[i] = nullptr;
            EnDropRef(old);
        }
        m_uSize = m_uNonNull = 0;
    }

private:
    bool Grow()
    {
        u32 capacity = 0;
        if (!EnArrayNextCapacity(m_uCapacity, m_uGrowBy, "EnObjectArray", &capacity))
            return false;
        SetSize(capacity);
        return true;
    }

    EnRefObject** m_ppkData = nullptr;
    u16 m_uCapacity = 0;
    u16 m_uSize = 0;
    u16 m_uNonNull = 0;
    u16 m_uGrowBy = 1;
};
