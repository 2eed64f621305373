// EnPointerList: the shared list-node pool, guarded by one lock that records its owner thread and depth.
#include "engine/main/EnPointerList.h"

#include "core/ZrMutex.h"
#include "engine/main/EnObjectArena.h"

#include <cstring>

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
    ZrRecursiveLock m_kLock; // records its owner thread and depth
    PoolNode* m_pkFree = nullptr;
    PoolNode* m_pkBlocks = nullptr;
    u32 m_uBlocks = 0;
    u32 m_uFree = 0;
};

Pool& ThePool()
{
    static Pool s_kPool;
    return s_kPool;
}
} // namespace

void* EnListNodePool::Take()
{
    // The lists a large load makes keep their nodes in its arena (see EnObjectArena), without the pool's lock.
    if (void* pvNode = EnObjectArena::TakeForThread(sizeof(PoolNode))) {
        std::memset(pvNode, 0, sizeof(PoolNode));
        return pvNode;
    }
    Pool& k = ThePool();
    k.m_kLock.Enter();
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
    k.m_kLock.Leave();
    std::memset(pkNode, 0, sizeof *pkNode);
    return pkNode;
}

void EnListNodePool::Give(void* pvNode)
{
    if (!pvNode || EnObjectArena::Give(pvNode, sizeof(PoolNode)))
        return;
    Pool& k = ThePool();
    k.m_kLock.Enter();
    auto* pkNode = static_cast<PoolNode*>(pvNode);
    pkNode->m_pkNext = k.m_pkFree;
    k.m_pkFree = pkNode;
    ++k.m_uFree;
    k.m_kLock.Leave();
}

void EnListNodePool::Teardown()
{
    Pool& k = ThePool();
    k.m_kLock.Enter();
    while (PoolNode* pkBlock = k.m_pkBlocks) {
        k.m_pkBlocks = pkBlock->m_pkNext;
        EnMemAlignedFree(pkBlock);
    }
    k.m_pkFree = nullptr;
    k.m_uBlocks = 0;
    k.m_uFree = 0;
    k.m_kLock.Leave();
}

u32 EnListNodePool::GetBlockCount()
{
    return ThePool().m_uBlocks;
}

u32 EnListNodePool::GetFreeCount()
{
    return ThePool().m_uFree;
}
