// ZrWaitEvent: set, reset and timed wait on the 64-bit slot word, and the lock-free cache of kernel events.
#include "core/ZrWaitEvent.h"

#include "core/ZrAllocator.h"
#include "core/ZrPerfTimer.h"
#include "platform/ZrPlatformEvent.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrPlatformThread.h"

#include <new>

namespace
{
struct EventNode
{
    ZrLockFreeNode m_kLink;
    u32 m_uHandle;
    u32 m_uHighWord;
};

u32 Handle(u64 word)
{
    return static_cast<u32>(word);
}

u32 High(u64 word)
{
    return static_cast<u32>(word >> 32);
}

// Node pages come straight from the system: Put runs while a thread waits for one of the allocator's own locks,
// possibly holding another, so calling the allocator there could wait on a lock the thread holds itself.
// A page's first node slot links the pages; the others become spare nodes.
EventNode* NodeFromNewPage(ZrLockFreeStack& pages, ZrLockFreeStack& spare)
{
    const u32 bytes = ZrPlatformGetPageSize();
    const u32 count = bytes / sizeof(EventNode);
    EventNode* page = static_cast<EventNode*>(ZrPlatformReserveMemory(bytes, false));
    if (!page || count < 2)
        return nullptr;
    pages.Push(page);
    for (u32 i = 2; i < count; ++i)
        spare.Push(&page[i]);
    return &page[1];
}

// Calls that may have found the cache, counted in the slot of the epoch they began in. Destroy waits for them: a
// thread may still be giving an event back when the thread system stops, and the node pages must not go from under
// it. Destroy moves the epoch on and waits only for the old slot, which new calls no longer enter, so a steady
// stream of calls cannot hold it up.
std::atomic<u32> s_uEpoch{0};
std::atomic<u32> s_auCallsInside[2] = {};

u32 EnterCall()
{
    for (;;) {
        const u32 epoch = s_uEpoch.load();
        s_auCallsInside[epoch & 1].fetch_add(1);
        if (s_uEpoch.load() == epoch)
            return epoch & 1;
        s_auCallsInside[epoch & 1].fetch_sub(1);
    }
}

void LeaveCall(u32 slot)
{
    s_auCallsInside[slot].fetch_sub(1);
}

u64 MakeWord(u32 handle, u32 high)
{
    return static_cast<u64>(handle) | (static_cast<u64>(high) << 32);
}

// Time-out bookkeeping shared by the waits: the remaining time shrinks by what the clock says has passed.
void Consume(u64* start, u32* remaining)
{
    u64 now = ZrGetMilliseconds();
    u64 elapsed = now - *start;
    if (elapsed < *remaining) {
        *remaining -= static_cast<u32>(elapsed);
        *start += elapsed;
    } else {
        *remaining = 0;
    }
}
} // namespace

std::atomic<ZrWaitEventCache*> ZrWaitEventCache::s_pSingleton{nullptr};

void ZrWaitEvent::Set()
{
    u64 word = m_uWord.load();
    while (!(High(word) & 1)) {
        if (Handle(word))
            ZrPlatformEventSet(Handle(word));
        if (m_uWord.compare_exchange_weak(word, MakeWord(Handle(word), High(word) + 5)))
            break;
    }
}

void ZrWaitEvent::Reset()
{
    u64 word = m_uWord.load();
    while (High(word) & 1) {
        if (Handle(word))
            ZrPlatformEventReset(Handle(word));
        if (m_uWord.compare_exchange_weak(word, MakeWord(Handle(word), High(word) + 3)))
            break;
    }
}

bool ZrWaitEvent::Wait(u32 timeoutMs)
{
    const bool forever = timeoutMs == ZR_WAIT_FOREVER;
    u64 start = forever ? 0 : ZrGetMilliseconds();
    u32 remaining = timeoutMs;
    u64 word = m_uWord.load();
    while (!(High(word) & 1)) {
        if (remaining == 0)
            return false;
        u32 handle = Handle(word);
        if (handle == 0) {
            u32 own = ZrWaitEventCache::AcquireHandle();
            if (own == 0) {
                // The platform has no event to give: sleep a little and look again rather than spin.
                ZrSleep(1);
                if (!forever)
                    Consume(&start, &remaining);
                word = m_uWord.load();
                continue;
            }
            for (;;) {
                if (m_uWord.compare_exchange_strong(word, MakeWord(own, High(word) + 4))) {
                    handle = own;
                    break;
                }
                if (Handle(word) != 0) {
                    ZrWaitEventCache::ReleaseHandle(own, 0);
                    handle = Handle(word);
                    break;
                }
                if (High(word) & 1) {
                    ZrWaitEventCache::ReleaseHandle(own, 0);
                    return true;
                }
            }
        }
        u64 before = word;
        if (!ZrPlatformEventWait(handle, remaining))
            return false;
        if (!forever)
            Consume(&start, &remaining);
        word = m_uWord.load();
        // Signalled but the word unchanged: a Set is between signalling and its swap. Looking again at once would
        // spin for as long as that thread is kept off the processor, perhaps by this one.
        if (word == before)
            ZrPlatformThreadYield();
    }
    return true;
}

void ZrWaitEvent::Release()
{
    u64 old = m_uWord.exchange(MakeWord(0, 2));
    if (Handle(old))
        ZrWaitEventCache::ReleaseHandle(Handle(old), High(old));
}

bool ZrWaitEventCache::Create()
{
    if (s_pSingleton.load())
        return true;
    void* memory = ZrAllocator::Alloc(sizeof(ZrWaitEventCache), alignof(ZrWaitEventCache));
    if (!memory)
        return false;
    ZrWaitEventCache* cache = new (memory) ZrWaitEventCache;
    cache->m_eState.store(STATE_STARTING);
    cache->m_eState.store(STATE_RUNNING);
    s_pSingleton = cache;
    return true;
}

void ZrWaitEventCache::Destroy()
{
    ZrWaitEventCache* cache = s_pSingleton.exchange(nullptr);
    if (!cache)
        return;
    cache->m_eState.store(STATE_STOPPING);
    const u32 slot = s_uEpoch.fetch_add(1) & 1;
    while (s_auCallsInside[slot].load() != 0)
        ZrPlatformThreadYield();
    for (void* p = cache->m_kCached.TakeAll(); p;) {
        EventNode* node = static_cast<EventNode*>(p);
        p = node->m_kLink.m_pNext;
        ZrPlatformEventClose(node->m_uHandle);
    }
    cache->m_kSpare.TakeAll();
    for (void* p = cache->m_kPages.TakeAll(); p;) {
        EventNode* page = static_cast<EventNode*>(p);
        p = page->m_kLink.m_pNext;
        ZrPlatformReleaseMemory(page, ZrPlatformGetPageSize());
    }
    cache->m_eState.store(STATE_STOPPED);
    cache->~ZrWaitEventCache();
    ZrAllocator::Free(cache);
}

u32 ZrWaitEventCache::Get()
{
    EventNode* node = static_cast<EventNode*>(m_kCached.Pop());
    if (!node)
        return ZrPlatformEventCreate();
    u32 handle = node->m_uHandle;
    m_kSpare.Push(node);
    // Always reset: a Set that signalled the event just before its slot was released leaves it signalled under
    // a saved high word whose bit 0 is clear, and its next slot would then wake at once and spin. Nobody else
    // holds a cached handle, so the reset can hide no wake-up.
    ZrPlatformEventReset(handle);
    return handle;
}

void ZrWaitEventCache::Put(u32 handle, u32 highWord)
{
    if (handle == 0)
        return;
    EventNode* node = static_cast<EventNode*>(m_kSpare.Pop());
    if (!node) {
        node = NodeFromNewPage(m_kPages, m_kSpare);
        if (!node) {
            ZrPlatformEventClose(handle);
            return;
        }
    }
    node->m_uHandle = handle;
    node->m_uHighWord = highWord;
    m_kCached.Push(node);
}

u32 ZrWaitEventCache::AcquireHandle()
{
    const u32 slot = EnterCall();
    ZrWaitEventCache* cache = s_pSingleton.load();
    if (!cache) {
        LeaveCall(slot);
        return ZrPlatformEventCreate();
    }
    u32 handle = cache->Get();
    LeaveCall(slot);
    return handle;
}

void ZrWaitEventCache::ReleaseHandle(u32 handle, u32 highWord)
{
    if (handle == 0)
        return;
    const u32 slot = EnterCall();
    ZrWaitEventCache* cache = s_pSingleton.load();
    if (!cache) {
        LeaveCall(slot);
        ZrPlatformEventClose(handle);
        return;
    }
    cache->Put(handle, highWord);
    LeaveCall(slot);
}
