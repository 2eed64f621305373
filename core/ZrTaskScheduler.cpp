// ZrTaskScheduler: submission and validation, picking, running, cancelling, worker wake-ups and the main-thread pump.
#include "core/ZrTaskScheduler.h"

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"

#include <new>

ZrTaskScheduler* ZrTaskScheduler::s_pSingleton = nullptr;

namespace
{
// A parked worker looks again after this many milliseconds, doubling up to the limit: a queue that another thread
// held for a moment, or a workflow whose predecessor was cancelled, must not leave runnable work asleep.
constexpr u32 PARKED_POLL_FIRST_MS = 1;
constexpr u32 PARKED_POLL_LAST_MS = 16;
// Passes of a pick while other threads held queues.
constexpr u32 PICK_ROUNDS = 32;
// Passes of CancelAll while tasks stay pending (a submitter that never stops cannot keep it for ever).
constexpr u32 CANCEL_ALL_ROUNDS = 10000;
// How long shutdown waits for a worker loop to end when joins no longer wait.
constexpr u32 SHUTDOWN_WAIT_MS = 2000;

// Pointer set for the dependency walk; without it a cycle among the dependencies of a task would never end the walk.
struct ZrTaskVisitSet
{
    ZrTask** m_ppSlots = nullptr;
    u32 m_uCapacity = 0;
    u32 m_uCount = 0;

    ~ZrTaskVisitSet() { ZrAllocator::Free(m_ppSlots); }
    void Clear()
    {
        for (u32 i = 0; i < m_uCapacity; ++i)
            m_ppSlots[i] = nullptr;
        m_uCount = 0;
    }
    static u32 Hash(ZrTask* task, u32 capacity)
    {
        u64 v = reinterpret_cast<u64>(task);
        v ^= v >> 17;
        v *= 0x9E3779B97F4A7C15ull;
        return static_cast<u32>(v >> 32) & (capacity - 1);
    }
    // True when the task was new; false when seen before or without memory (*full set).
    bool Insert(ZrTask* task, bool* full)
    {
        if ((m_uCount + 1) * 2 > m_uCapacity) {
            u32 capacity = m_uCapacity ? m_uCapacity * 2 : 32;
            ZrTask** slots = static_cast<ZrTask**>(ZrAllocator::Alloc(capacity * sizeof(ZrTask*), alignof(ZrTask*)));
            if (!slots) {
                *full = true;
                return false;
            }
            for (u32 i = 0; i < capacity; ++i)
                slots[i] = nullptr;
            for (u32 i = 0; i < m_uCapacity; ++i)
                if (m_ppSlots[i])
                    Place(slots, capacity, m_ppSlots[i]);
            ZrAllocator::Free(m_ppSlots);
            m_ppSlots = slots;
            m_uCapacity = capacity;
        }
        if (!Place(m_ppSlots, m_uCapacity, task))
            return false;
        ++m_uCount;
        return true;
    }
    static bool Place(ZrTask** slots, u32 capacity, ZrTask* task)
    {
        for (u32 i = Hash(task, capacity);; i = (i + 1) & (capacity - 1)) {
            if (slots[i] == task)
                return false;
            if (!slots[i]) {
                slots[i] = task;
                return true;
            }
        }
    }
};

enum ECheck
{
    CHECK_OK,
    CHECK_CYCLE,
    CHECK_NO_MEMORY,
};

// Depth first over the dependency arrays, last dependency first: does task depend on itself?
ECheck CheckCycle(ZrTask* task, ZrTaskVisitSet* visited, ZrTaskPointerArray<ZrTask>* stack)
{
    visited->Clear();
    stack->Clear();
    bool full = false;
    if (!stack->Push(task))
        return CHECK_NO_MEMORY;
    while (stack->m_uCount) {
        ZrTask* current = stack->m_ppData[--stack->m_uCount];
        // Pushed first to last, so the last dependency is walked first.
        for (u32 i = 0; i < current->GetDependencyCount(); ++i) {
            ZrTask* dependency = current->GetDependency(i);
            if (dependency == task)
                return CHECK_CYCLE;
            if (!visited->Insert(dependency, &full)) {
                if (full)
                    return CHECK_NO_MEMORY;
                continue;
            }
            if (!stack->Push(dependency))
                return CHECK_NO_MEMORY;
        }
    }
    return CHECK_OK;
}

void Spin(u32* rounds)
{
    if (++*rounds < 64)
        ZrPlatformSpinPause();
    else
        ZrSleep(0);
}
} // namespace

// Running tasks that a cancel waits for; each holds a reference so that it cannot be recycled meanwhile.
struct ZrTaskScheduler::WaitList
{
    ZrTaskPointerArray<ZrTask> m_kTasks;

    WaitList() { m_kTasks.Init(); }
    ~WaitList()
    {
        for (u32 i = 0; i < m_kTasks.m_uCount; ++i)
            m_kTasks.m_ppData[i]->Release();
        m_kTasks.Free();
    }
    void Add(ZrTask* task)
    {
        if (m_kTasks.Push(task))
            task->AddRef();
    }
};

//-----------------------------------------------------------------------------
// Start and shutdown
//-----------------------------------------------------------------------------

u32 ZrTaskScheduler::GetWorkerCountFor(u32 processors)
{
    // One processor still gets a worker: otherwise worker-only tasks would never run and their waiters sleep for ever.
    if (processors <= 2)
        return processors <= 1 ? 1 : 2;
    return processors - 1;
}

bool ZrTaskScheduler::Start()
{
    if (s_pSingleton)
        return true;
    if (!ZrThreadSystem::IsRunning()) {
        ZR_LOG_ERROR("ZrTaskScheduler::Start: the thread system is not running\n");
        return false;
    }
    void* memory = ZrAllocator::Alloc(sizeof(ZrTaskScheduler), alignof(ZrTaskScheduler));
    if (!memory) {
        ZR_LOG_ERROR("ZrTaskScheduler::Start: out of memory\n");
        return false;
    }
    ZrTaskScheduler* scheduler = new (memory) ZrTaskScheduler();
    u32 count = GetWorkerCountFor(ZrThreadSystem::GetProcessorCount());
    for (u32 i = 0; i < count; ++i)
        if (!scheduler->AddWorker())
            ZR_LOG_ERROR("ZrTaskScheduler::Start: cannot start worker %u\n", i);
    s_pSingleton = scheduler;
    return true;
}

void ZrTaskScheduler::Shutdown()
{
    ZrTaskScheduler* scheduler = s_pSingleton;
    if (!scheduler)
        return;
    scheduler->CancelAll();
    scheduler->UnparkAll();
    scheduler->m_kIdleWorkers.TakeAll();
    // Every worker is told first and joined after: a running worker may still wake another through its node.
    ZrTaskNode* workers = static_cast<ZrTaskNode*>(scheduler->m_kAllWorkers.TakeAll());
    for (ZrTaskNode* node = workers; node; node = node->m_pNext) {
        ZrWorkerThread* worker = static_cast<ZrWorkerThread*>(node->m_pObject);
        worker->m_bStop.store(true);
        worker->m_kWake.Release();
    }
    for (ZrTaskNode* node = workers; node; node = node->m_pNext) {
        ZrWorkerThread* worker = static_cast<ZrWorkerThread*>(node->m_pObject);
        worker->Join();
        // A join returns at once once the process is exiting; the scheduler must still outlive the worker loops.
        for (u32 waited = 0; worker->GetState() != ZrThread::STATE_FINISHED && waited < SHUTDOWN_WAIT_MS; ++waited)
            ZrSleep(1);
    }
    for (ZrTaskNode* node = workers; node;) {
        ZrTaskNode* next = node->m_pNext;
        ZrWorkerThread* worker = static_cast<ZrWorkerThread*>(node->m_pObject);
        ZrAllocator::Free(worker->m_pNode);
        worker->Release();
        ZrAllocator::Free(node);
        node = next;
    }
    for (ZrTaskNode* node = static_cast<ZrTaskNode*>(scheduler->m_kJobSlots.TakeAll()); node;) {
        ZrTaskNode* next = node->m_pNext;
        ZrAllocator::Free(node);
        node = next;
    }
    s_pSingleton = nullptr;
    // Queue nodes of workflows that are still queued (none after CancelAll unless tasks never finished) are kept.
    scheduler->m_kNodes.Destroy(nullptr);
    scheduler->~ZrTaskScheduler();
    ZrAllocator::Free(scheduler);
    ZrTask::DestroyPool();
    ZrTaskWorkflow::DestroyPool();
    ZrTaskWorkflowGroup::DestroyPools();
}

bool ZrTaskScheduler::AddWorker()
{
    void* memory = ZrAllocator::Alloc(sizeof(ZrTaskNode), alignof(ZrTaskNode));
    ZrTaskNode* all = static_cast<ZrTaskNode*>(ZrAllocator::Alloc(sizeof(ZrTaskNode), alignof(ZrTaskNode)));
    ZrWorkerThread* worker = memory && all ? new ZrWorkerThread(this) : nullptr;
    if (!worker) {
        ZrAllocator::Free(memory);
        ZrAllocator::Free(all);
        ZR_LOG_ERROR("ZrTaskScheduler::AddWorker: out of memory\n");
        return false;
    }
    worker->AddRef();
    if (!worker->Start()) {
        ZR_LOG_ERROR("ZrTaskScheduler::AddWorker: cannot start the worker thread\n");
        worker->Release();
        ZrAllocator::Free(memory);
        ZrAllocator::Free(all);
        return false;
    }
    ZrTaskNode* node = static_cast<ZrTaskNode*>(memory);
    node->m_pNext = nullptr;
    node->m_pObject = worker;
    worker->m_pNode = node;
    all->m_pNext = nullptr;
    all->m_pObject = worker;
    m_kAllWorkers.Push(all);
    m_uWorkerCount.fetch_add(1);
    m_iIdleCount.fetch_add(1);
    worker->m_bListed.store(true);
    m_kIdleWorkers.Push(node);
    if (ZrTaskNode* slotNode = m_kNodes.AllocNode(&worker->m_kSlot))
        m_kJobSlots.Push(slotNode);
    WakeOne();
    return true;
}

ZrTaskJobSlot* ZrTaskScheduler::CreateJobSlot(u32 kindMask)
{
    ZrTaskJobSlot* slot = static_cast<ZrTaskJobSlot*>(ZrAllocator::Alloc(sizeof(ZrTaskJobSlot), alignof(ZrTaskJobSlot)));
    ZrTaskNode* node = slot ? m_kNodes.AllocNode(slot) : nullptr;
    if (!node) {
        ZrAllocator::Free(slot);
        ZR_LOG_ERROR("ZrTaskScheduler::CreateJobSlot: out of memory\n");
        return nullptr;
    }
    slot->m_pScheduler = this;
    slot->m_uKindMask = kindMask & ZrTask::AFFINITY_MASK;
    slot->m_pWorkflow = nullptr;
    slot->m_pTask = nullptr;
    m_kJobSlots.Push(node);
    return slot;
}

void ZrTaskScheduler::DestroyJobSlot(ZrTaskJobSlot* slot)
{
    if (!slot)
        return;
    ZrTaskNode* found = nullptr;
    for (ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kJobSlots.TakeAll()); node;) {
        ZrTaskNode* next = node->m_pNext;
        if (!found && node->m_pObject == slot)
            found = node;
        else
            m_kJobSlots.Push(node);
        node = next;
    }
    if (!found) {
        ZR_LOG_ERROR("ZrTaskScheduler::DestroyJobSlot: unknown job slot\n");
        return;
    }
    m_kNodes.FreeNode(found);
    ZrAllocator::Free(slot);
}

//-----------------------------------------------------------------------------
// Submission
//-----------------------------------------------------------------------------

bool ZrTaskScheduler::SubmitWorkflow(ZrTaskWorkflow* workflow)
{
    if (!workflow) {
        ZR_LOG_ERROR("ZrTaskScheduler::SubmitWorkflow: null workflow\n");
        return false;
    }
    if (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING) {
        ZR_LOG_ERROR("Cannot submit a workflow which is being executed. Ignored\n");
        return false;
    }
    u32 count = workflow->GetTaskCount();
    bool valid = true;
    if (count > ZrTaskWorkflow::MAX_TASKS) {
        ZR_LOG_ERROR("Cannot submit a workflow with more than %u tasks\n", ZrTaskWorkflow::MAX_TASKS);
        valid = false;
    }
    if (valid && count) {
        ZrTaskVisitSet visited;
        ZrTaskPointerArray<ZrTask> stack;
        stack.Init();
        for (u32 i = 0; i < count && valid; ++i) {
            ZrTask* task = workflow->GetTask(i);
            ECheck check = CheckCycle(task, &visited, &stack);
            if (check == CHECK_CYCLE) {
                ZR_LOG_ERROR("Detected a cyclic dependency in a task workflow\n");
                valid = false;
                break;
            }
            if (check == CHECK_NO_MEMORY) {
                ZR_LOG_ERROR("ZrTaskScheduler::SubmitWorkflow: out of memory\n");
                valid = false;
                break;
            }
            for (u32 d = 0; d < task->GetDependencyCount(); ++d) {
                ZrTask* dependency = task->GetDependency(d);
                bool member = false;
                for (u32 j = 0; j < count && !member; ++j)
                    member = workflow->GetTask(j) == dependency;
                if (!member) {
                    ZR_LOG_ERROR("Detected a dependency to a task not belonging to the same workflow\n");
                    valid = false;
                    break;
                }
            }
            if (valid)
                task->SetState(ZrTask::STATE_PENDING);
        }
        stack.Free();
    }
    if (!valid) {
        ZR_LOG_ERROR("Cannot to submit a workflow. Ignored\n");
        return false;
    }
    u32 old = workflow->m_uState.load();
    for (;;) {
        if ((old & ZrTaskWorkflow::STATE_MASK) == ZrTaskWorkflow::STATE_PENDING) {
            ZR_LOG_ERROR("Cannot submit a workflow which is being executed. Ignored\n");
            return false;
        }
        u32 desired = ZrTaskWorkflow::STATE_PENDING | (old & ZrTaskWorkflow::PRIORITY_MASK) | count;
        if (workflow->m_uState.compare_exchange_weak(old, desired))
            break;
    }
    if (count == 0) {
        workflow->m_uState.store(ZrTaskWorkflow::STATE_DONE | (old & ZrTaskWorkflow::PRIORITY_MASK));
        ZR_LOG_WARNING("Empty workflow submitted. Performance issue\n");
        return true;
    }
    ZrTaskNode* node = m_kNodes.AllocNode(workflow);
    if (!node) {
        // Nothing was queued: give the workflow back as cancelled rather than leave it pending for ever.
        for (u32 i = 0; i < count; ++i)
            workflow->GetTask(i)->SwitchState(ZrTask::STATE_PENDING, ZrTask::STATE_CANCELLED);
        workflow->m_uState.store(ZrTaskWorkflow::STATE_CANCELLED | (old & ZrTaskWorkflow::PRIORITY_MASK));
        ZR_LOG_ERROR("ZrTaskScheduler::SubmitWorkflow: out of memory\n");
        return false;
    }
    workflow->AddRef();
    m_iPendingTasks.fetch_add(static_cast<i32>(count));
    m_akQueues[workflow->GetPriority()].Push(node);
    UnparkAll();
    WakeOne();
    return true;
}

//-----------------------------------------------------------------------------
// Waking workers
//-----------------------------------------------------------------------------

void ZrTaskScheduler::UnparkAll()
{
    for (ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kParkedWorkers.TakeAll()); node;) {
        ZrTaskNode* next = node->m_pNext;
        m_iIdleCount.fetch_add(1);
        m_kIdleWorkers.Push(node);
        node = next;
    }
}

void ZrTaskScheduler::WakeOne()
{
    ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kIdleWorkers.Pop());
    if (!node) {
        if (m_iIdleCount.load() != 0)
            return; // every worker is busy
        UnparkAll();
        node = static_cast<ZrTaskNode*>(m_kIdleWorkers.Pop());
        if (!node)
            return;
    }
    ZrWorkerThread* worker = static_cast<ZrWorkerThread*>(node->m_pObject);
    worker->m_bListed.store(false);
    worker->m_kWake.Release();
}

void ZrTaskScheduler::WakeOneIdle()
{
    ZrTaskNode* node = static_cast<ZrTaskNode*>(m_kIdleWorkers.Pop());
    if (!node)
        return;
    ZrWorkerThread* worker = static_cast<ZrWorkerThread*>(node->m_pObject);
    worker->m_bListed.store(false);
    worker->m_kWake.Release();
}

//-----------------------------------------------------------------------------
// Picking and running
//-----------------------------------------------------------------------------

// The caller holds the workflow's queue node. *removed is set when a cancelled predecessor cancelled this workflow
// and its node is to be freed (the queue's reference then released by the caller).
ZrTask* ZrTaskScheduler::FindTask(ZrTaskWorkflow* workflow, u32 kindMask, bool* removed)
{
    *removed = false;
    u32 state = workflow->m_uState.load();
    if ((state & ZrTaskWorkflow::STATE_MASK) != ZrTaskWorkflow::STATE_PENDING || (state & ZrTaskWorkflow::COUNT_MASK) == 0)
        return nullptr;
    for (u32 i = 0; i < workflow->GetPredecessorCount(); ++i) {
        u32 predecessor = workflow->GetPredecessor(i)->GetState();
        if (predecessor == ZrTaskWorkflow::STATE_CANCELLED) {
            // It would never be picked again: cancel it too, so that its waiters return.
            WaitList ignored;
            *removed = CancelHeld(workflow, &ignored);
            return nullptr;
        }
        if (predecessor != ZrTaskWorkflow::STATE_DONE)
            return nullptr;
    }
    for (u32 i = 0; i < workflow->GetTaskCount(); ++i) {
        ZrTask* task = workflow->GetTask(i);
        if (task->GetState() != ZrTask::STATE_PENDING || (task->GetAffinityMask() & kindMask) == 0)
            continue;
        bool ready = true;
        for (u32 d = 0; d < task->GetDependencyCount() && ready; ++d)
            ready = task->GetDependency(d)->GetState() == ZrTask::STATE_DONE;
        if (ready && task->SwitchState(ZrTask::STATE_PENDING, ZrTask::STATE_RUNNING))
            return task;
    }
    return nullptr;
}

bool ZrTaskScheduler::PickTask(ZrTaskJobSlot* slot, bool worker)
{
    // A pass sees nothing of a queue that another thread holds: when one was held meanwhile, look again (a few times).
    // A worker need not look again for another worker's pick: that one either takes a task and then wakes a worker
    // for what is left, or found nothing a worker can run. Otherwise each pick of a busy pool looked up to 33 times.
    const std::atomic<i32>& holdingNow = worker ? m_iOtherHolding : m_iHolding;
    const std::atomic<u32>& startsNow = worker ? m_uOtherHoldStarts : m_uHoldStarts;
    for (u32 rounds = 0; m_iPendingTasks.load() > 0; Spin(&rounds)) {
        i32 holding = holdingNow.load();
        u32 starts = startsNow.load();
        if (PickPass(slot, worker))
            return true;
        bool hidden = holding > 0 || holdingNow.load() > 0 || startsNow.load() - starts > ZrTaskWorkflow::PRIORITY_COUNT;
        if (!hidden || rounds >= PICK_ROUNDS)
            return false;
    }
    return false;
}

bool ZrTaskScheduler::PickPass(ZrTaskJobSlot* slot, bool worker)
{
    m_uPickPasses.fetch_add(1, std::memory_order_relaxed);
    for (u32 priority = 0; priority < ZrTaskWorkflow::PRIORITY_COUNT; ++priority) {
        ZrLockFreeStack& queue = m_akQueues[priority];
        ZrTask* found = nullptr;
        ZrTaskWorkflow* foundWorkflow = nullptr;
        BeginHold(worker);
        for (ZrTaskNode* node = static_cast<ZrTaskNode*>(queue.TakeAll()); node;) {
            ZrTaskNode* next = node->m_pNext;
            ZrTaskWorkflow* workflow = static_cast<ZrTaskWorkflow*>(node->m_pObject);
            if (!found) {
                bool removed = false;
                found = FindTask(workflow, slot->m_uKindMask, &removed);
                if (found)
                    foundWorkflow = workflow;
                if (removed) {
                    m_kNodes.FreeNode(node);
                    workflow->Release();
                    node = next;
                    continue;
                }
            }
            queue.Push(node);
            node = next;
        }
        EndHold(worker);
        if (found) {
            m_iPendingTasks.fetch_sub(1);
            slot->m_pWorkflow = foundWorkflow;
            slot->m_pTask = found;
            return true;
        }
    }
    return false;
}

void ZrTaskScheduler::RemoveFromQueue(ZrTaskWorkflow* workflow)
{
    ZrLockFreeStack& queue = m_akQueues[workflow->GetPriority()];
    // Another thread may hold the queue for a moment: look again until the node turns up.
    for (u32 rounds = 0;; Spin(&rounds)) {
        ZrTaskNode* found = nullptr;
        BeginHold();
        for (ZrTaskNode* node = static_cast<ZrTaskNode*>(queue.TakeAll()); node;) {
            ZrTaskNode* next = node->m_pNext;
            if (!found && node->m_pObject == workflow)
                found = node;
            else
                queue.Push(node);
            node = next;
        }
        EndHold();
        if (found) {
            m_kNodes.FreeNode(found);
            return;
        }
    }
}

void ZrTaskScheduler::RunAndFinish(ZrTaskJobSlot* slot)
{
    ZrTask* task = slot->m_pTask;
    ZrTaskWorkflow* workflow = slot->m_pWorkflow;
    if (ZrTaskJob* job = task->GetJob())
        job->Invoke();
    task->SetState(ZrTask::STATE_DONE);
    u32 old = workflow->m_uState.fetch_sub(1);
    if ((old & ZrTaskWorkflow::COUNT_MASK) == 1) {
        RemoveFromQueue(workflow);
        u32 state = workflow->m_uState.load();
        while ((state & ZrTaskWorkflow::STATE_MASK) == ZrTaskWorkflow::STATE_PENDING &&
               !workflow->m_uState.compare_exchange_weak(
                   state, ZrTaskWorkflow::STATE_DONE | (state & ~ZrTaskWorkflow::STATE_MASK))) {
        }
        workflow->Release();
    }
    slot->m_pTask = nullptr;
    slot->m_pWorkflow = nullptr;
    UnparkAll();
    WakeOne();
}

bool ZrTaskScheduler::RunTasks(ZrTaskJobSlot* slot, u32 sliceMs)
{
    if (!slot) {
        ZR_LOG_ERROR("ZrTaskScheduler::RunTasks: null job slot\n");
        return false;
    }
    u64 start = ZrPerfTimer::GetCounter();
    u64 frequency = ZrPerfTimer::GetFrequency();
    if (frequency == 0)
        frequency = 1;
    for (;;) {
        if (!PickTask(slot))
            return false;
        RunAndFinish(slot);
        u64 elapsed = (ZrPerfTimer::GetCounter() - start) * 1000 / frequency;
        if (elapsed >= sliceMs)
            return true;
    }
}

void ZrWorkerThread::Run()
{
    ZrTaskScheduler* s = m_pScheduler;
    u32 pollMs = PARKED_POLL_FIRST_MS;
    // Waits for work sleep at once: an idle pool's spins cost a headless career processor time for nothing.
    m_kWake.AcquireWithoutSpin();
    while (!m_bStop.load()) {
        while (!m_bStop.load() && s->PickTask(&m_kSlot, true)) {
            if (s->m_iPendingTasks.load() > 0) {
                s->UnparkAll();
                s->WakeOne();
            }
            s->RunAndFinish(&m_kSlot);
            pollMs = PARKED_POLL_FIRST_MS;
        }
        if (m_bStop.load())
            break;
        bool pending = s->m_iPendingTasks.load() > 0;
        if (!m_bListed.load()) {
            m_bListed.store(true);
            if (!pending) {
                s->m_kIdleWorkers.Push(m_pNode);
                // A submission that found no idle node a moment ago must not be missed.
                if (s->m_iPendingTasks.load() > 0)
                    s->WakeOne();
            } else {
                s->m_kParkedWorkers.Push(m_pNode);
                s->m_iIdleCount.fetch_sub(1);
                // Only an idle worker: waking a parked one here would have the parked workers wake each other for ever.
                s->WakeOneIdle();
            }
        }
        if (pending || s->m_iPendingTasks.load() > 0) {
            m_kWake.AcquireWithoutSpin(pollMs);
            if (pollMs < PARKED_POLL_LAST_MS)
                pollMs *= 2;
        } else {
            m_kWake.AcquireWithoutSpin();
        }
    }
}

ZrWorkerThread::ZrWorkerThread(ZrTaskScheduler* scheduler) : ZrThread("ZrWorkerThread", STACK_SIZE), m_pScheduler(scheduler)
{
    m_kSlot.m_pScheduler = scheduler;
    m_kSlot.m_uKindMask = ZrTaskScheduler::WORKER_KIND_MASK;
    m_kSlot.m_pWorkflow = nullptr;
    m_kSlot.m_pTask = nullptr;
}

//-----------------------------------------------------------------------------
// Cancellation
//-----------------------------------------------------------------------------

// The caller holds the workflow's queue node. True when no task of it runs: the caller then frees the node and
// releases the queue's reference; otherwise the last running task does.
bool ZrTaskScheduler::CancelHeld(ZrTaskWorkflow* workflow, WaitList* waitList)
{
    u32 state = workflow->m_uState.load();
    if ((state & ZrTaskWorkflow::STATE_MASK) != ZrTaskWorkflow::STATE_PENDING || (state & ZrTaskWorkflow::COUNT_MASK) == 0)
        return false; // already cancelled, or its last task is finishing it
    u32 cancelled = 0;
    for (u32 i = 0; i < workflow->GetTaskCount(); ++i) {
        ZrTask* task = workflow->GetTask(i);
        if (task->SwitchState(ZrTask::STATE_PENDING, ZrTask::STATE_CANCELLED))
            ++cancelled;
        else if (task->GetState() == ZrTask::STATE_RUNNING)
            waitList->Add(task);
    }
    m_iPendingTasks.fetch_sub(static_cast<i32>(cancelled));
    // Subtracting (rather than storing the running count) keeps the count right when a running task finishes meanwhile.
    for (;;) {
        // Nothing cancelled and the last running task finished meanwhile: that task took the count to 0, so it takes
        // the workflow out of its queue and finishes it. Removing it here too would leave that task's worker looking
        // for the node for ever, and shutdown waiting for the worker.
        if (cancelled == 0 && (state & ZrTaskWorkflow::COUNT_MASK) == 0)
            return false;
        u32 left = (state & ZrTaskWorkflow::COUNT_MASK) - cancelled;
        u32 desired = ZrTaskWorkflow::STATE_CANCELLED | (state & ZrTaskWorkflow::PRIORITY_MASK) | left;
        if (workflow->m_uState.compare_exchange_weak(state, desired))
            return left == 0;
    }
}

bool ZrTaskScheduler::CancelQueued(ZrTaskWorkflow* workflow, WaitList* waitList)
{
    ZrLockFreeStack& queue = m_akQueues[workflow->GetPriority()];
    for (u32 rounds = 0;; Spin(&rounds)) {
        bool found = false;
        bool removed = false;
        BeginHold();
        for (ZrTaskNode* node = static_cast<ZrTaskNode*>(queue.TakeAll()); node;) {
            ZrTaskNode* next = node->m_pNext;
            if (!found && node->m_pObject == workflow) {
                found = true;
                removed = CancelHeld(workflow, waitList);
                if (removed) {
                    m_kNodes.FreeNode(node);
                    node = next;
                    continue;
                }
            }
            queue.Push(node);
            node = next;
        }
        EndHold();
        if (removed)
            workflow->Release();
        if (found)
            return removed;
        // A pending workflow with unfinished tasks is queued; its node may be held by a picker for a moment.
        u32 state = workflow->m_uState.load();
        if ((state & ZrTaskWorkflow::STATE_MASK) != ZrTaskWorkflow::STATE_PENDING ||
            (state & ZrTaskWorkflow::COUNT_MASK) == 0)
            return false;
    }
}

void ZrTaskScheduler::WaitForRunning(WaitList* waitList)
{
    ZrTaskPointerArray<ZrTask>& tasks = waitList->m_kTasks;
    while (tasks.m_uCount) {
        ZrSleep(0);
        for (u32 i = tasks.m_uCount; i-- > 0;) {
            if (tasks.m_ppData[i]->GetState() != ZrTask::STATE_RUNNING) {
                tasks.m_ppData[i]->Release();
                tasks.SwapRemove(i);
            }
        }
    }
}

bool ZrTaskScheduler::CancelWorkflow(ZrTaskWorkflow* workflow)
{
    if (!workflow) {
        ZR_LOG_ERROR("ZrTaskScheduler::CancelWorkflow: null workflow\n");
        return false;
    }
    WaitList waitList;
    bool removed = CancelQueued(workflow, &waitList);
    WaitForRunning(&waitList);
    return removed;
}

void ZrTaskScheduler::CancelAll()
{
    WaitList waitList;
    // A picker may hold a queue for a moment and hide its nodes from a pass: pending tasks left after a pass
    // belong to such a workflow (or to one submitted meanwhile), so pass again.
    for (u32 rounds = 0; rounds == 0 || (m_iPendingTasks.load() > 0 && rounds < CANCEL_ALL_ROUNDS); Spin(&rounds))
        CancelAllPass(&waitList);
    WaitForRunning(&waitList);
}

void ZrTaskScheduler::CancelAllPass(WaitList* waitList)
{
    for (u32 priority = ZrTaskWorkflow::PRIORITY_COUNT; priority-- > 0;) {
        ZrLockFreeStack& queue = m_akQueues[priority];
        BeginHold();
        for (ZrTaskNode* node = static_cast<ZrTaskNode*>(queue.TakeAll()); node;) {
            ZrTaskNode* next = node->m_pNext;
            ZrTaskWorkflow* workflow = static_cast<ZrTaskWorkflow*>(node->m_pObject);
            if (CancelHeld(workflow, waitList)) {
                // Nothing of it runs, so nobody else will take it out of the queue.
                m_kNodes.FreeNode(node);
                workflow->Release();
            } else {
                queue.Push(node);
            }
            node = next;
        }
        EndHold();
    }
}

bool ZrTaskScheduler::CancelGroup(ZrTaskWorkflowGroup* group)
{
    if (!group) {
        ZR_LOG_ERROR("ZrTaskScheduler::CancelGroup: null group\n");
        return false;
    }
    WaitList waitList;
    bool all = true;
    {
        ZrTaskWorkflowGroup::Scope scope(group);
        for (u32 i = 0; i < group->m_kQueued.m_uCount; ++i)
            all = CancelQueued(group->m_kQueued.m_ppData[i], &waitList) && all;
        for (u32 i = 0; i < group->m_kInFlight.m_uCount; ++i)
            all = CancelQueued(group->m_kInFlight.m_ppData[i], &waitList) && all;
        WaitForRunning(&waitList);
    }
    return all;
}
