// ZrDeferredRelease: engine objects given up on a thread other than the renderer's are held until the main thread
// flushes them, so renderer resources die on the renderer's thread.
#pragma once

#include "core/ZrLockFreeStack.h"
#include "platform/ZrTypes.h"

#include <atomic>

class EnRefObject;

class ZrDeferredRelease
{
public:
    // Nodes kept for reuse after a flush: ZR_DEFERRED_RELEASE_ENGINE_OBJECT_CACHE_MAX_SIZE.
    static u32 GetCacheMaxSize();

    // Made by the scene framework's start-up and destroyed by its shutdown; null outside that time.
    static void Create();
    static void Destroy();
    static ZrDeferredRelease* Instance();

    // True without a renderer, for a renderer whose objects may go on any thread, or on the renderer's thread.
    static bool CanReleaseNow();

    // Keeps one reference to object until the next Flush, unless it may be released now. Any thread.
    void Defer(EnRefObject* object);
    // Main thread: releases every held object; nodes beyond the cache size are freed.
    void Flush();
    // Main thread: releases every held object and frees every node.
    void Clear();

    // Nodes allocated now, held or cached.
    u32 GetNodeCount() const { return m_uNodeCount.load(std::memory_order_relaxed); }
    // Whether objects wait for the next Flush.
    bool HasPending() const { return !m_kPending.IsEmpty(); }

private:
    ZrDeferredRelease() = default;
    ~ZrDeferredRelease();

    struct Node
    {
        ZrLockFreeNode m_kLink; // first: the stacks own it
        EnRefObject* m_pObject;
    };
    void FreeNode(Node* node);

    std::atomic<u32> m_uNodeCount{0};
    ZrLockFreeStack m_kPending;
    ZrLockFreeStack m_kFree;
};
