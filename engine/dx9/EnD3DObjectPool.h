// EnD3DObjectPool: free lists for the objects the shaders rebuild every draw (state sets, their nodes, stage blocks,
// stages, passes): blocks that double in size and live until the pool is destroyed, so drawing stops allocating
// once warm.
#pragma once

#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnMemAllocator.h"

#include <new>
#include <vector>

template <class T>
class EnD3DObjectPool
{
public:
    // A locked pool guards taking and giving back with its own critical section.
    EnD3DObjectPool(u32 uFirstBlock, bool bLocked) : m_uNextBlock(uFirstBlock ? uFirstBlock : 1), m_bLocked(bLocked) {}
    ~EnD3DObjectPool()
    {
        for (const Block& k : m_kBlocks) {
            for (u32 i = 0; i < k.m_uCount; ++i)
                k.m_pkObjects[i].~T();
            EnMemAlignedFree(k.m_pkObjects);
        }
    }
    EnD3DObjectPool(const EnD3DObjectPool&) = delete;
    EnD3DObjectPool& operator=(const EnD3DObjectPool&) = delete;

    // A constructed object from the free list; a new block of the next size when none is free.
    T* Take()
    {
        Guard kGuard(*this);
        if (m_kFree.empty()) {
            const u32 uCount = m_uNextBlock;
            T* pk = static_cast<T*>(EnMemAlignedMalloc(sizeof(T) * uCount, alignof(T)));
            for (u32 i = 0; i < uCount; ++i)
                m_kFree.push_back(new (pk + i) T());
            m_kBlocks.push_back({pk, uCount});
            m_uNextBlock *= 2;
        }
        T* pk = m_kFree.back();
        m_kFree.pop_back();
        return pk;
    }
    // The caller has cleared the object's contents.
    void Give(T* pk)
    {
        Guard kGuard(*this);
        m_kFree.push_back(pk);
    }
    u32 GetFreeCount() const { return u32(m_kFree.size()); }
    u32 GetBlockCount() const { return u32(m_kBlocks.size()); }
    // Whether the object lives in one of this pool's blocks.
    bool Owns(const T* pk) const
    {
        for (const Block& k : m_kBlocks)
            if (pk >= k.m_pkObjects && pk < k.m_pkObjects + k.m_uCount)
                return true;
        return false;
    }

private:
    struct Block
    {
        T* m_pkObjects;
        u32 m_uCount;
    };
    struct Guard
    {
        explicit Guard(EnD3DObjectPool& k) : m_k(k)
        {
            if (m_k.m_bLocked)
                m_k.m_kLock.Lock();
        }
        ~Guard()
        {
            if (m_k.m_bLocked)
                m_k.m_kLock.Unlock();
        }
        EnD3DObjectPool& m_k;
    };

    std::vector<T*> m_kFree;
    std::vector<Block> m_kBlocks;
    u32 m_uNextBlock;
    bool m_bLocked;
    EnCriticalSection m_kLock;
};
