// EnDX9NodePool: list nodes handed out from blocks of 128, a new block when the free list is empty, freed nodes back
// on the free list, under the pool's own re-entrant lock; EnDX9NodeQueue: a first-in first-out list of such nodes,
// which the precache queues append to from loader threads and drain on the rendering thread.
#pragma once

#include "platform/ZrTypes.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

template <class T>
class EnDX9NodePool
{
public:
    static constexpr u32 BLOCK_NODES = 128;
    struct Node
    {
        T m_kValue{};
        Node* m_pkNext = nullptr;
    };

    EnDX9NodePool() = default;
    ~EnDX9NodePool() { FreeBlocks(true); }
    EnDX9NodePool(const EnDX9NodePool&) = delete;
    EnDX9NodePool& operator=(const EnDX9NodePool&) = delete;

    // A node holding T(); null only when no block can be allocated.
    Node* Take()
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
        if (!m_pkFree && !AddBlock())
            return nullptr;
        Node* pk = m_pkFree;
        m_pkFree = pk->m_pkNext;
        pk->m_pkNext = nullptr;
        --m_uFree;
        return pk;
    }
    // The node's value is reset first, dropping what it holds, outside the lock.
    void Give(Node* pk)
    {
        if (!pk)
            return;
        pk->m_kValue = T();
        std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
        pk->m_pkNext = m_pkFree;
        m_pkFree = pk;
        ++m_uFree;
    }
    // Library shut-down: every block is freed, each node's value destroyed (releasing what a node still holds).
    // While a queue still holds nodes nothing is freed (false): the blocks go when the pool does.
    bool FreeBlocks(bool bEvenInUse = false)
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
        if (!bEvenInUse && m_uFree != m_kBlocks.size() * BLOCK_NODES)
            return false;
        for (Node* pk : m_kBlocks)
            delete[] pk;
        m_kBlocks.clear();
        m_pkFree = nullptr;
        m_uFree = 0;
        return true;
    }
    u32 GetBlockCount()
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
        return u32(m_kBlocks.size());
    }
    u32 GetFreeCount()
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
        return m_uFree;
    }

private:
    bool AddBlock()
    {
        Node* pkBlock = new (std::nothrow) Node[BLOCK_NODES];
        if (!pkBlock)
            return false;
        m_kBlocks.push_back(pkBlock);
        for (u32 i = 0; i < BLOCK_NODES; ++i) {
            pkBlock[i].m_pkNext = m_pkFree;
            m_pkFree = &pkBlock[i];
        }
        m_uFree += BLOCK_NODES;
        return true;
    }

    std::recursive_mutex m_kLock;
    std::vector<Node*> m_kBlocks;
    Node* m_pkFree = nullptr;
    u32 m_uFree = 0;
};

// Not locked itself: its owner's lock guards it; nodes come from and go back to the given pool.
template <class T>
class EnDX9NodeQueue
{
public:
    using Node = typename EnDX9NodePool<T>::Node;

    explicit EnDX9NodeQueue(EnDX9NodePool<T>& kPool) : m_kPool(kPool) {}
    ~EnDX9NodeQueue() { Clear(); }
    EnDX9NodeQueue(const EnDX9NodeQueue&) = delete;
    EnDX9NodeQueue& operator=(const EnDX9NodeQueue&) = delete;

    // False when no node could be had.
    bool Append(T kValue)
    {
        Node* pk = m_kPool.Take();
        if (!pk)
            return false;
        pk->m_kValue = std::move(kValue);
        if (m_pkTail)
            m_pkTail->m_pkNext = pk;
        else
            m_pkHead = pk;
        m_pkTail = pk;
        ++m_uCount;
        return true;
    }
    // The whole chain, first entry first; the queue is empty afterwards. The caller gives each node back.
    Node* TakeAll()
    {
        Node* pk = m_pkHead;
        m_pkHead = m_pkTail = nullptr;
        m_uCount = 0;
        return pk;
    }
    void Clear()
    {
        Node* pk = TakeAll();
        while (pk) {
            Node* pkNext = pk->m_pkNext;
            m_kPool.Give(pk);
            pk = pkNext;
        }
    }
    u32 GetCount() const { return m_uCount; }
    EnDX9NodePool<T>& GetPool() { return m_kPool; }

private:
    EnDX9NodePool<T>& m_kPool;
    Node* m_pkHead = nullptr;
    Node* m_pkTail = nullptr;
    u32 m_uCount = 0;
};
