// ZrThread: start behind the platform's start gate, the entry's registry bookkeeping, joins and the thread index.
#include "core/ZrThread.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrThreadRegistry.h"
#include "core/ZrThreadSystem.h"

#include <cstring>

namespace
{
thread_local u32 t_uThreadIndex = 0;
std::atomic<u32> s_uIndexCounter{0};
} // namespace

u32 ZrThread::GetCurrentThreadIndex()
{
    u32 index = t_uThreadIndex;
    if (index == 0) {
        u32 value;
        // The counter value 0xFFFFFFFF would give index 0, which means "none".
        do {
            value = s_uIndexCounter.fetch_add(1);
        } while (value == 0xFFFFFFFFu);
        index = value + 1;
        t_uThreadIndex = index;
    }
    return index;
}

void* ZrThread::operator new(size_t size)
{
    return ZrAllocator::AllocNoFail(size, ZrAllocator::OBJECT_ALIGNMENT);
}

void* ZrThread::operator new(size_t size, std::align_val_t alignment)
{
    return ZrAllocator::AllocNoFail(size, static_cast<size_t>(alignment));
}

void ZrThread::operator delete(void* p)
{
    ZrAllocator::Free(p);
}

void ZrThread::operator delete(void* p, std::align_val_t)
{
    ZrAllocator::Free(p);
}

ZrThread::ZrThread(const char* name, u32 stackSize)
    : m_uStackSize(stackSize), m_uAffinityMask(ZrThreadSystem::GetProcessAffinityMask())
{
    if (!name)
        name = "";
    size_t length = std::strlen(name);
    m_pName = static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(length + 1), 1));
    if (m_pName)
        std::memcpy(m_pName, name, length + 1);
}

ZrThread::~ZrThread()
{
    if (m_kHandle.m_bCreated)
        ZrPlatformThreadJoinAndClose(&m_kHandle);
    m_kFinished.ReleaseWaitEvent();
    m_kStopRequest.ReleaseWaitEvent();
    ZrAllocator::Free(m_pName);
    m_pName = nullptr;
}

void ZrThread::Release()
{
    if (m_iRefCount.fetch_sub(1) == 1)
        delete this;
}

bool ZrThread::Start()
{
    if (!ZrThreadSystem::IsRunning()) {
        ZR_LOG_ERROR("ZrThread::Start: thread '%s' started outside the thread system\n", GetName());
        return false;
    }
    if (m_kHandle.m_bCreated) {
        ZR_LOG_ERROR("ZrThread::Start: thread '%s' has already been started\n", GetName());
        return false;
    }
    m_uState.store(STATE_START_REQUESTED);
    // The new thread owns a reference from here on, so a caller may drop its own right after Start.
    m_iRefCount.fetch_add(1);
    if (!ZrPlatformThreadCreateSuspended(&m_kHandle, Entry, this, m_uStackSize)) {
        m_iRefCount.fetch_sub(1);
        m_uState.store(STATE_CREATED);
        return false;
    }
    ZrPlatformThreadSetAffinityMask(&m_kHandle, m_uAffinityMask);
    ZrPlatformThreadSetName(&m_kHandle, GetName());
    ZrPlatformThreadResume(&m_kHandle);
    return true;
}

u32 ZrThread::Entry(void* argument)
{
    ZrThread* thread = static_cast<ZrThread*>(argument);
    u32 old = thread->m_uState.exchange(STATE_RUNNING);
    bool run = old == STATE_START_REQUESTED;

    u32 index = GetCurrentThreadIndex();
    thread->m_uIndex.store(index);
    ZrThreadRegistry* registry = ZrThreadSystem::GetRegistry();
    bool registered = false;
    if (registry) {
        ZrMutexScope scope(registry->GetMutex());
        registered = registry->Add(index, thread);
    }
    // The registry's reference takes over from the one Start took; it cannot be the last.
    if (registered)
        thread->m_iRefCount.fetch_sub(1);
    ZrThreadSystem::CallThreadHooks(false, thread);

    if (run)
        thread->Run();

    thread->m_uState.store(STATE_FINISHED);
    thread->m_uIndex.store(0);

    // Drop the thread's own reference unless it is the last: the last must outlive this thread.
    i32 count = thread->m_iRefCount.load();
    bool last = false;
    for (;;) {
        if (count <= 1) {
            last = true;
            break;
        }
        if (thread->m_iRefCount.compare_exchange_weak(count, count - 1))
            break;
    }
    if (registered) {
        ZrMutexScope scope(registry->GetMutex());
        registry->Remove(index);
    }
    // Nobody else holds the thread: it waits in the deferred slot and is released from another thread.
    if (last)
        ZrThreadSystem::DeferRelease(thread);

    ZrThreadSystem::CallThreadHooks(true, thread);
    thread->m_kFinished.Release(1);
    return 0;
}

bool ZrThread::TryJoin(u32 timeoutMs)
{
    if (ZrProcess::IsExiting())
        return true;
    AddRef();
    if (!m_kFinished.Acquire(timeoutMs)) {
        Release();
        return false;
    }
    m_kFinished.Release(1);
    Release();
    return true;
}

void ZrThread::RequestStop()
{
    m_uState.fetch_or(STATE_STOP_REQUESTED);
    m_kStopRequest.Release(1);
}

bool ZrThread::WaitForStopRequest(u32 timeoutMs)
{
    if (!m_kStopRequest.Acquire(timeoutMs))
        return false;
    m_kStopRequest.Release(1);
    return true;
}

void ZrThread::SetAffinityMask(u32 mask)
{
    m_uAffinityMask = mask & ZrThreadSystem::GetProcessAffinityMask();
    if (m_kHandle.m_bCreated && m_uState.load() != STATE_FINISHED)
        ZrPlatformThreadSetAffinityMask(&m_kHandle, m_uAffinityMask);
}
