// EnSluiceWorkerPool: the task pool's worker threads and their job queue. Jobs are queued in stage order by the
// submit thread alone; a worker starts a job only when no other worker still runs an earlier stage of its batch.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "engine/main/EnOsThread.h"
#include "engine/sluice/EnSluiceArray.h"

#include <atomic>

class EnSluiceJob;
class EnSluiceScheduler;
class EnSluiceWorkerPool;

using EnSluiceWorkerAffinity = void (*)(u32 worker, u32 workerCount, EnAffinity* affinity);

class EnSluiceWorker : public EnOsThreadProcedure
{
public:
    EN_DECLARE_ENGINE_NEW
    EnSluiceWorker(EnSluiceWorkerPool* pool, u32 index) : m_pkPool(pool), m_uIndex(index) {}
    u32 ThreadProcedure(EnOsThread* thread) override;

    u32 GetIndex() const { return m_uIndex; }
    void RequestStop() { m_bStop.store(true, std::memory_order_release); }

private:
    EnSluiceWorkerPool* m_pkPool;
    u32 m_uIndex;
    std::atomic<bool> m_bStop{false};
};

class EnSluiceWorkerPool
{
public:
    EN_DECLARE_ENGINE_NEW
    // The running entries are sized once for this many workers, so that no worker reads a table being replaced.
    static constexpr u32 MAX_WORKERS = 64;
    static constexpr u32 JOB_QUEUE_CAPACITY = 128;
    static constexpr u32 WORKER_PRIORITY = EnOsThread::PRIORITY_HIGHEST;

    EnSluiceWorkerPool(EnSluiceScheduler* scheduler, EnSluiceWorkerAffinity affinity);
    // Stops the workers that still run, then waits for each thread.
    virtual ~EnSluiceWorkerPool();
    EnSluiceWorkerPool(const EnSluiceWorkerPool&) = delete;
    EnSluiceWorkerPool& operator=(const EnSluiceWorkerPool&) = delete;

    // At most MAX_WORKERS; false when a thread could not be made.
    bool CreateWorkers(u32 count);
    // Waits (yielding) while the queue is full. Only the submit thread queues, and a waiter for the batch it took.
    void Enqueue(EnSluiceJob* job);
    // Queues the jobs in order under one lock and wakes the workers for them at once, as room allows.
    void EnqueueAll(EnSluiceJob* const* jobs, u32 count);
    // The next job for the worker, or null when woken without one; waits out earlier stages of its batch.
    EnSluiceJob* NextJob(EnSluiceWorker* worker);
    // Workers leave from the highest index or join at the next one until there are count; 0 is refused.
    bool Resize(u32 count);
    // Every worker stops after its current job; the threads end.
    void StopAll();
    // Runs the first queued job of the batch of the key on the calling thread, so that a thread waiting for its
    // batch works instead of idling while the workers wake; false when none can start now or another thread helps
    // already.
    bool HelpWith(u32 key);
    // No job queued, no worker running one and no thread helping.
    bool IsIdle() const;
    void WaitUntilIdle() const;

    u32 GetWorkerCount() const { return m_uWorkerCount.load(std::memory_order_acquire); }
    // The index of the worker in slot (slots follow the indexes).
    u32 GetWorkerIndex(u32 slot) const { return m_kWorkers[slot]->GetIndex(); }
    u32 GetQueuedCount() const { return m_uQueued.load(std::memory_order_acquire); }
    // Indexes of the workers that left by a resize, in leaving order.
    const EnSluiceArray<u32>& GetLeftIndexes() const { return m_kLeft; }

private:
    friend class EnSluiceWorker;

    // Made suspended; count is the pool's size once it has joined.
    bool StartWorker(u32 index, u32 count);
    void Park();
    void ReleaseParked(u32 count);
    void WaitUntilUnparked() const;
    void RemoveWorker();
    bool AddWorker();
    void GiveJobSignal(u32 count = 1);
    void FinishJob(EnSluiceWorker* worker);
    bool EarlierStageRuns(u32 worker, u32 key, u32 stage) const;

    EnSluiceScheduler* m_pkScheduler;
    EnSluiceWorkerAffinity m_pfnAffinity;
    ZrRecursiveLock m_kLock;
    EnSluiceArray<EnSluiceWorker*> m_kWorkers;
    EnSluiceArray<EnOsThread*> m_kThreads;
    std::atomic<u32> m_uWorkerCount{0};
    EnSluiceRing<EnSluiceJob*> m_kJobs{JOB_QUEUE_CAPACITY};
    std::atomic<u32> m_uQueued{0};
    ZrSemaphore m_kJobSignal;
    std::atomic<i32> m_iJobSignals{0};
    ZrSemaphore m_kParkSignal;
    ZrSemaphore m_kExitSignal;
    std::atomic<u32> m_uParked{0};
    // One entry a worker, then the helping thread's.
    static constexpr u32 HELPER_SLOT = MAX_WORKERS;
    std::atomic<u32> m_auRunningKey[MAX_WORKERS + 1] = {};
    std::atomic<u32> m_auRunningStage[MAX_WORKERS + 1] = {};
    std::atomic<bool> m_bHelping{false};
    std::atomic<i32> m_iLeaving{-1};
    std::atomic<bool> m_bResizing{false};
    EnSluiceArray<u32> m_kLeft;
};
