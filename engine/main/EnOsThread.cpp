// EnOsThread: "created suspended" is the platform thread's start gate with a suspend counter in front of it.
#include "engine/main/EnOsThread.h"

#include "core/ZrLogger.h"
#include "platform/ZrPlatformEngine.h"

#include <cstring>

namespace
{
// Niceness for each priority, mirroring the priority's distance from normal.
constexpr i32 NICE[7] = {15, 2, 1, 0, -1, -2, -15};

// The slot that holds each engine thread's wrapper, made on first use.
u32 ThreadSlot()
{
    static const u32 s_uSlot = [] {
        u32 slot = 0;
        if (!ZrPlatformTlsAlloc(&slot))
            ZR_LOG_FATAL("EnOsThread: no thread-local slot for the engine's threads\n");
        return slot;
    }();
    return s_uSlot;
}
} // namespace

EnOsThread::EnOsThread(EnOsThreadProcedure* procedure, u32 stackSize)
    : m_uStackSize(stackSize == DEFAULT_STACK_SIZE ? 0 : stackSize), m_pkProcedure(procedure)
{
}

EnOsThread* EnOsThread::Create(EnOsThreadProcedure* procedure, u32 stackSize)
{
    EnOsThread* thread = new EnOsThread(procedure, stackSize);
    if (!thread->Start()) {
        delete thread;
        return nullptr;
    }
    return thread;
}

bool EnOsThread::Start()
{
    if (!m_pkProcedure)
        return false;
    ThreadSlot();
    if (!ZrPlatformThreadCreateSuspended(&m_kThread, Entry, this, m_uStackSize)) {
        ZR_LOG_ERROR("EnOsThread: the system refused a new thread\n");
        return false;
    }
    m_uPriority = PRIORITY_NORMAL;
    m_iSuspendCount = 1;
    m_eStatus.store(STATUS_SUSPENDED, std::memory_order_release);
    u32 mask = 0;
    if (ZrPlatformGetProcessAffinityMask(&mask))
        m_uAffinityMask = mask;
    return true;
}

u32 EnOsThread::Entry(void* argument)
{
    EnOsThread* thread = static_cast<EnOsThread*>(argument);
    if (thread->m_bCancelled.load(std::memory_order_acquire))
        return 0;
    ZrPlatformTlsSet(ThreadSlot(), thread);
    u32 result = thread->m_pkProcedure->ThreadProcedure(thread);
    thread->m_uReturnValue.store(result, std::memory_order_release);
    thread->m_eStatus.store(STATUS_COMPLETE, std::memory_order_release);
    return result;
}

EnOsThread* EnOsThread::GetCurrent()
{
    return static_cast<EnOsThread*>(ZrPlatformTlsGet(ThreadSlot()));
}

EnOsThread::~EnOsThread()
{
    if (m_kThread.m_bCreated) {
        if (m_iSuspendCount > 0) {
            // Never ran: open the gate with the cancel flag so no thread stays blocked behind it.
            m_bCancelled.store(true, std::memory_order_release);
            ZrPlatformThreadResume(&m_kThread);
        }
        ZrPlatformThreadJoinAndClose(&m_kThread);
    }
    m_pkProcedure = nullptr;
    EnMemFree(m_pcName);
    m_pcName = nullptr;
}

bool EnOsThread::SetPriority(u32 priority)
{
    if (priority == m_uPriority)
        return true;
    if (priority > PRIORITY_TIME_CRITICAL || !ZrPlatformThreadSetNice(&m_kThread, NICE[priority]))
        return false;
    m_uPriority = priority;
    return true;
}

i32 EnOsThread::Suspend()
{
    if (!m_kThread.m_bCreated)
        return NO_THREAD;
    if (m_iSuspendCount == 0) {
        ZR_LOG_ERROR("EnOsThread::Suspend: a running thread cannot be suspended\n");
        return NO_THREAD;
    }
    m_eStatus.store(STATUS_SUSPENDED, std::memory_order_release);
    return m_iSuspendCount++;
}

i32 EnOsThread::Resume()
{
    if (!m_kThread.m_bCreated)
        return NO_THREAD;
    const i32 previous = m_iSuspendCount;
    if (previous > 1) {
        --m_iSuspendCount;
        return previous;
    }
    if (previous == 1) {
        m_iSuspendCount = 0;
        // Running before the gate opens: the thread may complete at once and must not be marked running after.
        m_eStatus.store(STATUS_RUNNING, std::memory_order_release);
        ZrPlatformThreadResume(&m_kThread);
    }
    return previous;
}

bool EnOsThread::WaitForCompletion()
{
    // A thread joined before has completed; one never resumed has nothing to wait for. A resumed thread may already
    // have marked itself complete before this call: it is joined all the same.
    if (!m_kThread.m_bCreated)
        return GetStatus() == STATUS_COMPLETE;
    if (m_iSuspendCount > 0)
        return false;
    ZrPlatformThreadJoinAndClose(&m_kThread);
    m_eStatus.store(STATUS_COMPLETE, std::memory_order_release);
    return true;
}

bool EnOsThread::SetAffinity(const EnAffinity& affinity)
{
    u32 mask = affinity.m_uMask;
    u32 process = 0;
    if (ZrPlatformGetProcessAffinityMask(&process))
        mask &= process;
    if (!ZrPlatformThreadSetAffinityMask(&m_kThread, mask))
        return false;
    m_uAffinityMask = mask;
    return true;
}

void EnOsThread::SetName(const char* name)
{
    EnMemFree(m_pcName);
    m_pcName = nullptr;
    if (!name || !*name)
        return;
    size_t length = std::strlen(name);
    m_pcName = static_cast<char*>(EnMemMalloc(length + 1));
    if (m_pcName)
        std::memcpy(m_pcName, name, length + 1);
}
