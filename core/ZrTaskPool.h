// ZrTaskPool: lock-free recycling of the task system's objects and list nodes, plus the small pointer array they use.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrLockFreeStack.h"
#include "platform/ZrTypes.h"

#include <atomic>

// A 2-word list record {next, object}: queue entries, worker lists, slot lists and pooled objects.
struct ZrTaskNode
{
    ZrTaskNode* m_pNext;
    void* m_pObject;
};

class ZrTaskPool
{
public:
    static constexpr u32 UNLIMITED = 0xFFFFFFFFu;

    constexpr ZrTaskPool() = default;
    ZrTaskPool(const ZrTaskPool&) = delete;
    ZrTaskPool& operator=(const ZrTaskPool&) = delete;

    // A node from the spare stack or the allocator; null only when memory runs out.
    ZrTaskNode* AllocNode(void* object);
    void FreeNode(ZrTaskNode* node);

    // A pooled object, or null when the pool is empty.
    void* Pop();
    // False when the pool is full or no node can be had: the caller then frees the object itself.
    bool Push(void* object);

    // Hands every pooled object to destroy and frees every node; the pool stays usable.
    void Destroy(void (*destroy)(void*));
    i32 GetCount() const { return m_iCount.load(); }

private:
    ZrLockFreeStack m_kSpareNodes;
    ZrLockFreeStack m_kObjects;
    u32 m_uCapacity = UNLIMITED;
    std::atomic<i32> m_iCount{0};
};

// Pointer array with count and capacity; the capacity grows to the next power of two, at least 4, and is kept
// by Clear. Trivial members only, so that pooled objects can embed it.
template <class T>
struct ZrTaskPointerArray
{
    T** m_ppData;
    u32 m_uCount;
    u32 m_uCapacity;

    void Init()
    {
        m_ppData = nullptr;
        m_uCount = 0;
        m_uCapacity = 0;
    }
    bool Push(T* item)
    {
        if (m_uCount == m_uCapacity) {
            u32 capacity = 4;
            while (capacity <= m_uCount)
                capacity *= 2;
            void* data = ZrAllocator::Realloc(m_ppData, capacity * static_cast<u32>(sizeof(T*)), alignof(T*));
            if (!data)
                return false;
            m_ppData = static_cast<T**>(data);
            m_uCapacity = capacity;
        }
        m_ppData[m_uCount++] = item;
        return true;
    }
    void Clear() { m_uCount = 0; }
    void Free()
    {
        ZrAllocator::Free(m_ppData);
        Init();
    }
    // The last element takes the place of the removed one.
    void SwapRemove(u32 index)
    {
        m_ppData[index] = m_ppData[m_uCount - 1];
        --m_uCount;
    }
};
