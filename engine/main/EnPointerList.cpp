// EnPointerList: the shared list-node pool, guarded by one lock that records its owner thread and depth.
#include "engine/main/EnPointerList.h"

#include <cstring>
#include <mutex>
#include <thread>

namespace
{
struct PoolNode
{
    PoolNode* m_pkNext;
    void* m_pvPrev;
    void* m_pvElement;
};
static_assert(sizeof(PoolNode) == sizeof(EnListNode<EnRefObject>));

struct Pool
{
    std::recursive_mutex m_kLock;
    std::thread::id m_kOwner;
    u32 m_uDepth = 0;
    PoolNode* m_pkFree = nullptr;
    PoolNode* m_pkBlocks = nullptr;
    u32 m_uBlocks = 0;
    u32 m_uFree = 0;

    void Lock()
    {
        m_kLock.lock();
        m_kOwner = std::this_thread::get_id();
        ++m_uDepth;
    }
    void Unlock()
    {
        if (--m_uDepth == 0)
            m_kOwner = std::thread::id();
        m_kLock.unlock();
    }
};

Pool& ThePool()
{
    static Pool s_kPool;
    return s_kPool;
}
} // namespace

void* EnListNodePool::Take()
{
    Pool& k = ThePool();
    k.Lock();
    if (!k.m_pkFree) {
        auto* pkBlock = static_cast<PoolNode*>(EnMemAlignedMalloc(sizeof(PoolNode) * BLOCK_NODES, alignof(PoolNode)));
        pkBlock[0].m_pkNext = k.m_pkBlocks;
        k.m_pkBlocks = pkBlock;
        ++k.m_uBlocks;
        for (u32 i = 1; i < BLOCK_NODES; ++i)
            pkBlock[i].m_pkNext = i + 1 < BLOCK_NODES ? &pkBlock[i + 1] : nullptr;
        k.m_pkFree = &pkBlock[1];
        k.m_uFree += BLOCK_NODES - 1;
    }
    PoolNode* pkNode = k.m_pkFree;
    k.m_pkFree = pkNode->m_pkNext;
    --k.m_uFree;
    k.Unlock();
    std::memset(pkNode, 0, sizeof *pkNode);
    return pkNode;
}

void EnListNodePool::Give(void* pvNode)
{
    if (!pvNode)
        return;
    Pool& k = ThePool();
    k.Lock();
    auto* pkNode = static_cast<PoolNode*>(pvNode);
    pkNode->m_pkNext = k.m_pkFree;
    k.m_pkFree = pkNode;
    ++k.m_uFree;
    k.Unlock();
}

void EnListNodePool::Teardown()
{
    Pool& k = ThePool();
    k.Lock();
    while (PoolNode* pkBlock = k.m_pkBlocks) {
        k.m_pkBlocks = pkBlock->m_pkNext;
        EnMemAlignedFree(pkBlock);
    }
    k.m_pkFree = nullptr;
    k.m_uBlocks = 0;
    k.m_uFree = 0;
    k.Unlock();
}

u32 EnListNodePool::GetBlockCount()
{
    return ThePool().m_uBlocks;
}

u32 EnListNodePool::GetFreeCount()
{
    return ThePool().m_uFree;
}
