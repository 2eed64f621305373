// EnSluicePool: the task pool's object pools: objects are made in blocks that double in size and are only handed
// out and taken back; none is freed before the pool goes at library shutdown.
#pragma once

#include "core/ZrMutex.h"
#include "engine/sluice/EnSluiceArray.h"

#include <new>

template <class T>
class EnSluicePool
{
public:
    explicit EnSluicePool(u32 initialGrowth) : m_uGrowth(initialGrowth ? initialGrowth : 1), m_uInitialGrowth(m_uGrowth)
    {
    }
    // Destroys every object made, handed out or not.
    ~EnSluicePool()
    {
        for (u32 b = 0; b < m_kBlocks.GetCount(); ++b) {
            T* block = m_kBlocks[b].m_pObjects;
            for (u32 i = 0; i < m_kBlocks[b].m_uCount; ++i)
                block[i].~T();
            EnMemAlignedFree(block);
        }
    }
    EnSluicePool(const EnSluicePool&) = delete;
    EnSluicePool& operator=(const EnSluicePool&) = delete;

    T* Take()
    {
        m_kLock.Enter();
        if (m_kFree.GetCount() == 0) {
            const u32 count = m_uGrowth;
            T* block = static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * count, alignof(T)));
            m_kFree.Reserve(count);
            for (u32 i = 0; i < count; ++i)
                m_kFree.Add(::new (static_cast<void*>(block + i)) T());
            m_kBlocks.Add(Block{block, count});
            m_uCreated += count;
            m_uGrowth *= 2;
        }
        T* object = m_kFree.RemoveLast();
        m_kLock.Leave();
        return object;
    }
    void Give(T* object)
    {
        m_kLock.Enter();
        m_kFree.Add(object);
        m_kLock.Leave();
    }

    // Held by the job building, which takes many objects in a row.
    ZrRecursiveLock& GetLock() { return m_kLock; }
    u32 GetFreeCount() const { return m_kFree.GetCount(); }
    u32 GetCreatedCount() const { return m_uCreated; }
    u32 GetInitialGrowth() const { return m_uInitialGrowth; }

private:
    struct Block
    {
        T* m_pObjects;
        u32 m_uCount;
    };

    EnSluiceArray<T*> m_kFree;
    EnSluiceArray<Block> m_kBlocks;
    u32 m_uGrowth;
    u32 m_uInitialGrowth;
    u32 m_uCreated = 0;
    ZrRecursiveLock m_kLock;
};
