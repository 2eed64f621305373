// ZrThreadSystem: start and shutdown of multi-threaded mode, listeners and hooks, the deferred thread release.
#include "core/ZrThreadSystem.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrThread.h"
#include "core/ZrThreadRegistry.h"
#include "core/ZrWaitEvent.h"
#include "platform/ZrPlatformThread.h"

#include <atomic>
#include <new>

namespace
{
std::atomic<u32> s_eState{ZrThreadSystem::STATE_CONSTRUCTED};
std::atomic<u32> s_uAffinityMask{0};
std::atomic<u32> s_uProcessorCount{0};
// Until the thread system starts only the main thread runs, so one try before sleeping is enough.
std::atomic<u32> s_uSpinCount{1};
std::atomic<ZrThreadRegistry*> s_pRegistry{nullptr};
ZrThread* s_pDeferred = nullptr; // guarded by the registry mutex

ZrThreadSystem::ThreadModeListener s_apListeners[ZrThreadSystem::MAX_LISTENERS];
u32 s_uListenerCount = 0;
ZrThreadSystem::ThreadHook s_apHooks[ZrThreadSystem::MAX_HOOKS];
u32 s_uHookCount = 0;

template <typename T>
bool AppendItem(T* array, u32* count, u32 capacity, T item, const char* what)
{
    if (!item)
        return false;
    if (*count >= capacity) {
        ZR_LOG_ERROR("ZrThreadSystem: no room for another %s\n", what);
        return false;
    }
    array[(*count)++] = item;
    return true;
}

template <typename T>
bool Remove(T* array, u32* count, T item)
{
    for (u32 i = *count; i-- > 0;) {
        if (array[i] == item) {
            for (u32 j = i + 1; j < *count; ++j)
                array[j - 1] = array[j];
            --*count;
            return true;
        }
    }
    return false;
}

bool StartWith(u32 mask)
{
    if (s_eState.load() == ZrThreadSystem::STATE_RUNNING || s_eState.load() == ZrThreadSystem::STATE_STARTING) {
        ZR_LOG_ERROR("ZrThreadSystem::Start: already started\n");
        return false;
    }
    s_eState.store(ZrThreadSystem::STATE_STARTING);
    s_uAffinityMask.store(mask);
    u32 count = ZrThreadSystem::ProcessorCountFromMask(mask);
    s_uProcessorCount.store(count);
    s_uSpinCount.store(count < 2 ? 1 : 2000);

    if (!ZrWaitEventCache::Create()) {
        ZR_LOG_ERROR("ZrThreadSystem::Start: cannot create the wait-event cache\n");
        s_eState.store(ZrThreadSystem::STATE_STOPPED);
        return false;
    }
    void* memory = ZrAllocator::Alloc(sizeof(ZrThreadRegistry), alignof(ZrThreadRegistry));
    if (!memory) {
        ZR_LOG_ERROR("ZrThreadSystem::Start: cannot create the thread registry\n");
        ZrWaitEventCache::Destroy();
        s_eState.store(ZrThreadSystem::STATE_STOPPED);
        return false;
    }
    s_pRegistry.store(new (memory) ZrThreadRegistry);
    s_pDeferred = nullptr;

    s_eState.store(ZrThreadSystem::STATE_RUNNING);
    for (u32 i = 0; i < s_uListenerCount; ++i)
        s_apListeners[i](false);
    return true;
}
} // namespace

bool ZrThreadSystem::AddThreadModeListener(ThreadModeListener listener)
{
    return AppendItem(s_apListeners, &s_uListenerCount, MAX_LISTENERS, listener, "thread-mode listener");
}

bool ZrThreadSystem::RemoveThreadModeListener(ThreadModeListener listener)
{
    return Remove(s_apListeners, &s_uListenerCount, listener);
}

bool ZrThreadSystem::AddThreadHook(ThreadHook hook)
{
    return AppendItem(s_apHooks, &s_uHookCount, MAX_HOOKS, hook, "thread hook");
}

bool ZrThreadSystem::RemoveThreadHook(ThreadHook hook)
{
    return Remove(s_apHooks, &s_uHookCount, hook);
}

bool ZrThreadSystem::Start()
{
    u32 mask = 0;
    if (!ZrPlatformGetProcessAffinityMask(&mask))
        mask = 1;
    // Applying the mask that was read pins the process to the processors the count speaks of.
    ZrPlatformSetProcessAffinityMask(mask);
    return StartWith(mask);
}

bool ZrThreadSystem::StartWithAffinityMask(u32 mask)
{
    return StartWith(mask);
}

void ZrThreadSystem::Shutdown()
{
    if (s_eState.load() != STATE_RUNNING)
        return;
    // The deferred thread goes first: its release joins an OS thread that may still be in the tail of
    // its entry (thread hooks, allocator frees), which must not outlive the listeners' locks.
    ZrThreadRegistry* registry = s_pRegistry.load();
    ZrThread* deferred = nullptr;
    if (registry) {
        ZrMutexScope scope(registry->GetMutex());
        deferred = s_pDeferred;
        s_pDeferred = nullptr;
    }
    if (deferred)
        deferred->Release();

    for (u32 i = s_uListenerCount; i-- > 0;)
        s_apListeners[i](true);
    s_eState.store(STATE_STOPPING);

    s_pRegistry.store(nullptr);
    if (registry) {
        registry->~ZrThreadRegistry();
        ZrAllocator::Free(registry);
    }
    ZrWaitEventCache::Destroy();
    s_eState.store(STATE_STOPPED);
}

u32 ZrThreadSystem::GetState()
{
    return s_eState.load();
}

u32 ZrThreadSystem::GetProcessAffinityMask()
{
    return s_uAffinityMask.load(std::memory_order_relaxed);
}

u32 ZrThreadSystem::GetProcessorCount()
{
    return s_uProcessorCount.load(std::memory_order_relaxed);
}

u32 ZrThreadSystem::GetSpinCount()
{
    return s_uSpinCount.load(std::memory_order_relaxed);
}

ZrThreadRegistry* ZrThreadSystem::GetRegistry()
{
    return s_pRegistry.load();
}

u32 ZrThreadSystem::ProcessorCountFromMask(u32 mask)
{
    u32 count = 0;
    while (mask) {
        ++count;
        mask >>= 1;
    }
    return count;
}

void ZrThreadSystem::DeferRelease(ZrThread* thread)
{
    ZrThreadRegistry* registry = s_pRegistry.load();
    ZrThread* previous = nullptr;
    if (registry) {
        ZrMutexScope scope(registry->GetMutex());
        previous = s_pDeferred;
        s_pDeferred = thread;
    } else {
        previous = thread;
    }
    // Outside the lock: the release joins the previous thread, which never takes the registry lock again.
    if (previous)
        previous->Release();
}

void ZrThreadSystem::CallThreadHooks(bool ending, ZrThread* thread)
{
    if (!ending) {
        for (u32 i = 0; i < s_uHookCount; ++i)
            s_apHooks[i](false, thread);
    } else {
        for (u32 i = s_uHookCount; i-- > 0;)
            s_apHooks[i](true, thread);
    }
}
