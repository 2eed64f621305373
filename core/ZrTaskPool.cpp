// ZrTaskPool: pooled objects and spare nodes on two lock-free stacks.
#include "core/ZrTaskPool.h"

ZrTaskNode* ZrTaskPool::AllocNode(void* object)
{
    ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kSpareNodes.Pop());
    if (!node)
        node = static_cast<ZrTaskNode*>(ZrAllocator::Alloc(sizeof(ZrTaskNode), alignof(ZrTaskNode)));
    if (!node)
        return nullptr;
    // A thread whose pop lost the race may still read the link; its stale value only fails that pop's swap.
    __atomic_store_n(&node->m_pNext, nullptr, __ATOMIC_RELAXED);
    node->m_pObject = object;
    return node;
}

void ZrTaskPool::FreeNode(ZrTaskNode* node)
{
    if (!node)
        return;
    node->m_pObject = nullptr;
    m_kSpareNodes.Push(node);
}

void* ZrTaskPool::Pop()
{
    ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kObjects.Pop());
    if (!node)
        return nullptr;
    m_iCount.fetch_sub(1);
    void* object = node->m_pObject;
    FreeNode(node);
    return object;
}

bool ZrTaskPool::Push(void* object)
{
    if (m_uCapacity != UNLIMITED && static_cast<u32>(m_iCount.load()) >= m_uCapacity)
        return false;
    ZrTaskNode* node = AllocNode(object);
    if (!node)
        return false;
    m_iCount.fetch_add(1);
    m_kObjects.Push(node);
    return true;
}

void ZrTaskPool::Destroy(void (*destroy)(void*))
{
    for (ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kObjects.TakeAll()); node;) {
        ZrTaskNode* next = node->m_pNext;
        m_iCount.fetch_sub(1);
        if (destroy)
            destroy(node->m_pObject);
        ZrAllocator::Free(node);
        node = next;
    }
    for (ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kSpareNodes.TakeAll()); node;) {
        ZrTaskNode* next = node->m_pNext;
        ZrAllocator::Free(node);
        node = next;
    }
}
