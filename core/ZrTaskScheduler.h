// ZrTaskScheduler: the process's task scheduler: six priority queues of workflows served by worker threads and pumped slots.
#pragma once

#include "core/ZrSemaphore.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrThread.h"

class ZrTaskScheduler;
class ZrTaskWorkflowGroup;

// The state with which one thread takes and runs tasks.
struct ZrTaskJobSlot
{
    ZrTaskScheduler* m_pScheduler;
    u32 m_uKindMask;
    ZrTaskWorkflow* m_pWorkflow;
    ZrTask* m_pTask;
};

class ZrWorkerThread : public ZrThread
{
public:
    static constexpr u32 STACK_SIZE = 131072;

    explicit ZrWorkerThread(ZrTaskScheduler* scheduler);
    void Run() override;

    ZrTaskJobSlot m_kSlot;
    ZrSemaphore m_kWake;
    ZrTaskScheduler* m_pScheduler;
    ZrTaskNode* m_pNode = nullptr;
    std::atomic<bool> m_bStop{false};
    // True while the node sits in the idle or the parked stack; a waker clears it before releasing m_kWake.
    std::atomic<bool> m_bListed{false};
};

class ZrTaskScheduler
{
public:
    static constexpr u32 WORKER_KIND_MASK = 0xFF9u;
    static constexpr u32 RENDERER_KIND_MASK = 2u;
    static constexpr u32 MAIN_THREAD_KIND_MASK = 4u;

    // Creates the scheduler and its workers; the thread system must be running. True when it runs.
    static bool Start();
    // Cancels everything, stops the workers and frees the pools.
    static void Shutdown();
    static ZrTaskScheduler* Get() { return s_pSingleton; }

    // Workers for a processor count: at least one, so that worker-only tasks always run.
    static u32 GetWorkerCountFor(u32 processors);

    bool SubmitWorkflow(ZrTaskWorkflow* workflow);
    // True when the workflow was in a queue and removed at once (no task of it was running).
    bool CancelWorkflow(ZrTaskWorkflow* workflow);
    void CancelAll();
    // True only when every workflow of the group was removed at once.
    bool CancelGroup(ZrTaskWorkflowGroup* group);

    bool AddWorker();
    ZrTaskJobSlot* CreateJobSlot(u32 kindMask);
    void DestroyJobSlot(ZrTaskJobSlot* slot);
    // Runs tasks for slot until sliceMs is used up (true) or nothing is runnable (false).
    bool RunTasks(ZrTaskJobSlot* slot, u32 sliceMs);

    u32 GetWorkerCount() const { return m_uWorkerCount.load(); }
    i32 GetPendingTaskCount() const { return m_iPendingTasks.load(); }
    // Passes of the picks over the queues since the start: what looking for work costs.
    u64 GetPickPassCount() const { return m_uPickPasses.load(std::memory_order_relaxed); }

private:
    friend class ZrWorkerThread;
    struct WaitList;

    ZrTaskScheduler() = default;

    // worker: a pool worker's pick, which looks again only for queues held by others than pool workers' picks.
    bool PickTask(ZrTaskJobSlot* slot, bool worker = false);
    bool PickPass(ZrTaskJobSlot* slot, bool worker);
    // Around every walk of a queue taken whole, so that a pick can tell that nodes were hidden from it.
    void BeginHold(bool workerPick = false)
    {
        if (!workerPick) {
            m_iOtherHolding.fetch_add(1);
            m_uOtherHoldStarts.fetch_add(1);
        }
        m_iHolding.fetch_add(1);
        m_uHoldStarts.fetch_add(1);
    }
    void EndHold(bool workerPick = false)
    {
        m_iHolding.fetch_sub(1);
        if (!workerPick)
            m_iOtherHolding.fetch_sub(1);
    }
    void RunAndFinish(ZrTaskJobSlot* slot);
    ZrTask* FindTask(ZrTaskWorkflow* workflow, u32 kindMask, bool* removed);
    bool CancelHeld(ZrTaskWorkflow* workflow, WaitList* waitList);
    bool CancelQueued(ZrTaskWorkflow* workflow, WaitList* waitList);
    void CancelAllPass(WaitList* waitList);
    void RemoveFromQueue(ZrTaskWorkflow* workflow);
    void WaitForRunning(WaitList* waitList);
    void UnparkAll();
    void WakeOne();
    void WakeOneIdle();

    ZrLockFreeStack m_kIdleWorkers;
    ZrLockFreeStack m_kParkedWorkers;
    std::atomic<i32> m_iIdleCount{0};
    ZrLockFreeStack m_kJobSlots;
    ZrLockFreeStack m_akQueues[ZrTaskWorkflow::PRIORITY_COUNT];
    std::atomic<i32> m_iPendingTasks{0};
    std::atomic<i32> m_iHolding{0};
    std::atomic<u32> m_uHoldStarts{0};
    // The holds above but those of pool workers' picks.
    std::atomic<i32> m_iOtherHolding{0};
    std::atomic<u32> m_uOtherHoldStarts{0};
    std::atomic<u64> m_uPickPasses{0};

    ZrLockFreeStack m_kAllWorkers; // every worker ever added, for shutdown
    std::atomic<u32> m_uWorkerCount{0};
    ZrTaskPool m_kNodes; // spare list nodes

    static ZrTaskScheduler* s_pSingleton;
};
