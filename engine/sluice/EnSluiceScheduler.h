// EnSluiceScheduler: the one scheduler of the engine's task pool. Clients submit batches with a priority and wait
// for them; a submit thread prepares and analyses them and queues their jobs for the workers, or, with threaded
// execution off, a batch runs on the submitting thread before Submit returns.
#pragma once

#include "core/ZrLockFreeStack.h"
#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "engine/main/EnSystem.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceWorkerPool.h"

class EnSluiceScheduler;

// The submit thread's procedure: four priority queues, 3 served first.
class EnSluiceSubmitter : public EnOsThreadProcedure
{
public:
    EN_DECLARE_ENGINE_NEW
    static constexpr u32 PRIORITY_COUNT = 4;

    explicit EnSluiceSubmitter(EnSluiceScheduler* scheduler);
    ~EnSluiceSubmitter() override = default;
    u32 ThreadProcedure(EnOsThread* thread) override;

    u32 GetInFlight() const { return m_uInFlight.load(std::memory_order_acquire); }
    bool AreQueuesEmpty() const { return m_uQueued.load(std::memory_order_acquire) == 0; }

private:
    // Moves up to BATCHES_PER_PASS submissions into the priority queues, the last taken first.
    void MoveSubmissions();
    void ProcessQueues();
    // Every batch still queued is cancelled.
    void CancelQueues();

    EnSluiceRing<EnSluiceBatch*>* m_apkQueues[PRIORITY_COUNT];
    EnSluiceScheduler* m_pkScheduler;
    std::atomic<u32> m_uInFlight{0};
    std::atomic<u32> m_uQueued{0};
};

class EnSluiceScheduler
{
public:
    EN_DECLARE_ENGINE_NEW
    enum EState : u32
    {
        STATE_STOPPED = 0,
        STATE_STOPPING = 1,
        STATE_RUNNING = 2,
    };
    static constexpr u32 NOTICE_BUDGET = 512;
    static constexpr u32 MAX_PRIORITY = 3;
    static constexpr u32 BATCHES_PER_PASS = 8;
    static constexpr u32 SUBMISSION_CAPACITY = 100;
    static constexpr u32 WAIT_FOREVER = ~0u;
    static constexpr u32 SUBMIT_PRIORITY = EnOsThread::PRIORITY_HIGHEST;
    static constexpr const char* SUBMIT_THREAD_NAME = "Sluice: Submit Thread";

    explicit EnSluiceScheduler(u32 budget = NOTICE_BUDGET);
    ~EnSluiceScheduler();
    EnSluiceScheduler(const EnSluiceScheduler&) = delete;
    EnSluiceScheduler& operator=(const EnSluiceScheduler&) = delete;

    // The library's scheduler; null while the library does not run.
    static EnSluiceScheduler* Get() { return ms_pkScheduler; }

    // Always true; null is ignored. Priorities above 3 are taken as 3, with one line.
    bool Submit(EnSluiceBatch* batch, u32 priority);
    // Submit and Wait without a limit in one: the batch's jobs go to the workers from this thread, which runs them
    // alongside, and the submit thread is not woken for it (unless it has not started or is stopping).
    bool SubmitAndWait(EnSluiceBatch* batch, u32 priority);
    // Whether the batch left the submitted and executing states within the timeout (microseconds; 0 only looks,
    // WAIT_FOREVER has no limit).
    bool Wait(EnSluiceBatch* batch, u32 timeoutMicroseconds);
    // Turning threaded execution on while running is refused (false); off stops the workers.
    bool SetParallel(bool parallel);
    bool IsParallel() const { return m_bParallel.load(std::memory_order_acquire); }
    // 0 finishes the queued batches, then stops the submit thread and the workers.
    bool SetWorkerCount(u32 count);
    u32 GetWorkerCount() const;
    // From a worker: the batch's completion job ran.
    void NotifyCompletion(EnSluiceBatch* batch);

    // Start-up: reads the options and creates the workers; false when execution is serial.
    bool Init();
    u32 StartSubmitThread();
    u32 StopSubmitThread();
    // Stops and deletes the workers and the submission queue; queued submissions are cancelled.
    bool Stop();

    u32 GetState() const { return m_uState.load(std::memory_order_acquire); }
    // Batches submitted and not yet taken, plus batches dispatched and not yet complete.
    u32 GetPendingWorkCount();
    // Held while submitting; a holder keeps the submit thread from taking submissions.
    ZrRecursiveLock& GetLock() { return m_kLock; }
    EnSluiceWorkerPool* GetWorkerPool() const { return m_pkWorkers; }
    EnSluiceSubmitter* GetSubmitter() const { return m_pkSubmitter; }

    void SetCallbacks(EnWorkerCountCallback count, EnSubmitAffinityCallback submit, EnWorkerAffinityCallback worker);
    // The counter timed waits read (performance counter ticks); null restores the engine's.
    static void SetCounter(u64 (*counter)());

    static void SetInstance(EnSluiceScheduler* scheduler) { ms_pkScheduler = scheduler; }

private:
    friend class EnSluiceSubmitter;

    struct Notice
    {
        ZrLockFreeNode m_kLink;
        EnSluiceBatch* m_pkBatch;
    };

    void Signal();
    // Consumes every pending signal without waiting.
    void DrainSignals();
    void WaitForSignal();
    void StartSubmitter();
    void CreateNotices(u32 count);
    void HandleNotices();
    void ProcessBatch(EnSluiceBatch* batch);
    void DispatchJobs(EnSluiceBatch* batch);
    void ExecuteSerially(EnSluiceBatch* batch);
    static void Cancel(EnSluiceBatch* batch);
    u32 DefaultWorkerCount() const;
    bool HasSubmissions();
    // One round of a wait for the batch, with or without a deadline.
    void WaitRound(EnSluiceBatch* batch, u32* rounds, bool forever);
    // Takes the batch out of the submissions when the submit thread has not taken it yet; counted as dispatched.
    bool TakeSubmission(EnSluiceBatch* batch);
    // The submit thread's work for a batch taken by its waiter, done on the waiter's thread: prepare, queue the jobs
    // for the workers, run them alongside, then finish and complete the batch.
    void RunTaken(EnSluiceBatch* batch);

    ZrLockFreeStack m_kFreeNotices;
    ZrLockFreeStack m_kCompletions;
    ZrRecursiveLock m_kLock;
    std::atomic<u32> m_uState{STATE_STOPPED};
    u32 m_uBudget;
    EnSluiceWorkerPool* m_pkWorkers = nullptr;
    EnOsThread* m_pkSubmitThread = nullptr;
    EnSluiceSubmitter* m_pkSubmitter = nullptr;
    // A signal only wakes the submit thread: it drains them all before it looks for work, so none is lost.
    ZrSemaphore m_kSignal;
    std::atomic<i32> m_iSignals{0};
    EnSluiceRing<EnSluiceBatch*>* m_pkSubmissions = nullptr;
    std::atomic<bool> m_bParallel{true};
    // Batches whose jobs went to the workers and whose completion was not yet noticed.
    std::atomic<u32> m_uDispatched{0};
    // One change of the worker count at a time.
    ZrMutex m_kControl;
    EnWorkerCountCallback m_pfnWorkerCount = nullptr;
    EnSubmitAffinityCallback m_pfnSubmitAffinity = nullptr;
    EnWorkerAffinityCallback m_pfnWorkerAffinity = nullptr;

    static EnSluiceScheduler* ms_pkScheduler;
};

// The library's start and stop, registered as "EnSluice" after "EnMain".
void EnSluiceStartup();
void EnSluiceShutdown();
bool EnSluiceIsStarted();
