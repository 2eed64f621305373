// EnOsThread: the thread wrapper the task pool runs its threads on. A thread is created suspended; suspending a
// thread that already runs is not supported (nothing in the program does it).
#pragma once

#include "engine/main/EnMemAllocator.h"
#include "platform/ZrPlatformThread.h"

#include <atomic>

class EnOsThread;

// The work a thread runs.
class EnOsThreadProcedure
{
public:
    virtual ~EnOsThreadProcedure() = default;
    // Returns the thread's 32-bit result.
    virtual u32 ThreadProcedure(EnOsThread* thread) = 0;
};

// The two-word affinity record the start-up options' callbacks fill: a processor choice and an affinity mask.
struct EnAffinity
{
    i32 m_iProcessor;
    u32 m_uMask;
};

class EnOsThread
{
public:
    EN_DECLARE_ENGINE_NEW

    enum EStatus : u32
    {
        STATUS_RUNNING = 0,
        STATUS_SUSPENDED = 1,
        STATUS_COMPLETE = 2,
    };
    enum EPriority : u32
    {
        PRIORITY_IDLE = 0,
        PRIORITY_LOWEST = 1,
        PRIORITY_BELOW_NORMAL = 2,
        PRIORITY_NORMAL = 3,
        PRIORITY_ABOVE_NORMAL = 4,
        PRIORITY_HIGHEST = 5,
        PRIORITY_TIME_CRITICAL = 6,
    };
    static constexpr u32 DEFAULT_STACK_SIZE = ~0u;
    static constexpr i32 NO_THREAD = -1;

    // A suspended thread that will run procedure; null (wrapper deleted) when the system refuses the thread.
    static EnOsThread* Create(EnOsThreadProcedure* procedure, u32 stackSize = DEFAULT_STACK_SIZE);
    // Waits for a running thread; a thread that never ran is released without running its procedure.
    virtual ~EnOsThread();

    // True at once when unchanged; false for values above 6 or when the system refuses.
    bool SetPriority(u32 priority);
    // The previous suspend count, or -1 (nothing changed) without a thread or for a thread that already runs.
    i32 Suspend();
    // The previous suspend count; the thread runs once it reaches 0. -1 without a thread.
    i32 Resume();
    // Only for a running thread: waits for its end and answers true; otherwise false at once.
    bool WaitForCompletion();
    // The mask, limited to the process's, becomes the thread's; whether the system accepted it.
    bool SetAffinity(const EnAffinity& affinity);
    // A copy in engine memory; the system never sees it.
    void SetName(const char* name);

    u32 GetStatus() const { return m_eStatus.load(std::memory_order_acquire); }
    u32 GetPriority() const { return m_uPriority; }
    u32 GetReturnValue() const { return m_uReturnValue.load(std::memory_order_acquire); }
    u32 GetAffinityMask() const { return m_uAffinityMask; }
    i32 GetProcessor() const { return m_iProcessor; }
    void SetProcessor(i32 processor) { m_iProcessor = processor; }
    const char* GetName() const { return m_pcName; }
    // The wrapper of the calling thread, null on threads the engine did not start.
    static EnOsThread* GetCurrent();

private:
    EnOsThread(EnOsThreadProcedure* procedure, u32 stackSize);
    bool Start();
    static u32 Entry(void* argument);

    i32 m_iProcessor = -1;
    u32 m_uAffinityMask = ~0u;
    u32 m_uStackSize;
    EnOsThreadProcedure* m_pkProcedure;
    u32 m_uPriority = PRIORITY_NORMAL;
    std::atomic<u32> m_eStatus{STATUS_SUSPENDED};
    std::atomic<u32> m_uReturnValue{~0u};
    ZrPlatformThread m_kThread;
    char* m_pcName = nullptr;
    // The start gate stays closed while this is above 0.
    i32 m_iSuspendCount = 0;
    // Set when a never-resumed wrapper goes: the gate opens and the procedure is skipped.
    std::atomic<bool> m_bCancelled{false};
};
