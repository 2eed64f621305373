// EnSluiceBatch: the tasks a client submits together, with the analysis that orders them into stages by their data
// dependencies. Batches come from the library's pool and go back to it with their last reference.
#pragma once

#include "engine/main/EnRefArray.h"
#include "engine/sluice/EnSluiceTask.h"

class EnSluiceTaskGroupMap;

class EnSluiceBatch
{
public:
    enum EState : u32
    {
        STATE_IDLE = 0,
        STATE_SUBMITTED = 1,
        STATE_EXECUTING = 2,
        STATE_COMPLETE = 3,
        STATE_CANCELLED = 4,
    };

    EnSluiceBatch() = default;
    virtual ~EnSluiceBatch() = default;
    EnSluiceBatch(const EnSluiceBatch&) = delete;
    EnSluiceBatch& operator=(const EnSluiceBatch&) = delete;

    // From the pool, idle, with one reference for the caller; null with one line when the library does not run.
    static EnSluiceBatch* Create();
    void AddRef() { m_uRefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last reference resets the batch and gives it back to the pool.
    void Release();
    u32 GetRefCount() const { return m_uRefCount.load(std::memory_order_relaxed); }

    // A task from the pool with room for the streams, owned by the batch. A completion task runs the no-op kernel
    // after every other task of the batch.
    EnSluiceTask* AddTask(u32 inputCapacity, u32 outputCapacity, bool completion = false);
    void AddExistingTask(EnSluiceTask* task);

    // Run when the batch is queued: tasks that are neither analysed nor reset lose their jobs.
    void ResetTasks();
    // Finds or adds the completion task, keys every task with its id and prepares them.
    void Prepare();
    // By stage, ascending.
    void SortTasks();
    // Every block on the calling thread, then Finish and the complete state.
    void ExecuteAll();
    void FinishTasks();
    // Drops every task.
    void Reset();

    u32 GetState() const { return m_uState.load(std::memory_order_acquire); }
    void SetState(u32 state) { m_uState.store(state, std::memory_order_release); }
    u32 GetPriority() const { return m_uPriority; }
    void SetPriority(u32 priority) { m_uPriority = priority; }
    u32 GetKey() const { return m_uKey; }
    u32 GetTaskCount() const { return m_kTasks.GetCount(); }
    EnSluiceTask* GetTask(u32 index) const { return m_kTasks.GetAt(index); }
    EnSluiceTask* GetCompletionTask() const;

    // Jobs handed to the workers by the last dispatch.
    void ClearDispatched() { m_kDispatched.Clear(); }
    void AddDispatched(EnSluiceJob* job) { m_kDispatched.Add(job); }
    u32 GetDispatchedCount() const { return m_kDispatched.GetCount(); }
    EnSluiceJob* GetDispatched(u32 index) const { return m_kDispatched[index]; }

    // The group map that holds the batch unsubmitted, and its group's key (main thread only): a wait on the batch
    // submits that group first, so a held batch is never taken as done before it ran.
    EnSluiceTaskGroupMap* GetHolder() const { return m_pkHolder; }
    u32 GetHolderKey() const { return m_uHolderKey; }
    void SetHolder(EnSluiceTaskGroupMap* holder, u32 key)
    {
        m_pkHolder = holder;
        m_uHolderKey = key;
    }

private:
    void SortRange(i32 first, i32 last);

    EnRefArray<EnSluiceTask> m_kTasks;
    EnSluiceArray<EnSluiceJob*> m_kDispatched;
    u32 m_uKey = 0;
    i32 m_iResetWord = -1;
    std::atomic<u32> m_uState{STATE_IDLE};
    u32 m_uTaskResetWord = 0;
    std::atomic<u32> m_uRefCount{0};
    u32 m_uPriority = 0;
    EnSluiceTaskGroupMap* m_pkHolder = nullptr;
    u32 m_uHolderKey = 0;
};

// Orders a batch's tasks into stages: a task runs one stage after the latest writer of its inputs.
class EnSluiceAnalyzer
{
public:
    static void Analyze(EnSluiceBatch* batch);
    static void ComputeStage(EnSluiceTask* task);
};
