// ZrDbLoadWorkers: the loading thread works through a run's jobs itself and the workers only help, so a busy or
// small machine never makes a load slower than on one thread. A job is claimed by a compare-and-swap on one word
// that holds the run's number, its job count and its next job, so a worker that wakes late finds nothing left and
// touches no finished run. Workers and a loading thread that waits for the last jobs sleep instead of spinning: a
// spinning thread takes the processor from the very thread that holds the work when other programs keep every core
// busy.
#include "db/ZrDbLoadWorkers.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"

#include <atomic>
#include <bit>
#include <chrono>

namespace
{
// How long a worker looks for a new run before it sleeps, and a waiting loading thread for its last jobs: about the
// gap between the runs of one load and the end of a short job, short enough not to hold a processor for long that
// another thread needs.
constexpr auto IDLE_SPIN_TIME = std::chrono::microseconds(40);
constexpr auto FINISH_SPIN_TIME = std::chrono::microseconds(20);

// Runs stay on the calling thread for up to 2^MAX_BACKOFF - 1 runs after runs that waited long for a worker.
constexpr u32 MAX_BACKOFF = 6;
// A run waited long when its wait for the workers' last jobs took more than twice its own work plus this.
constexpr auto WAIT_SLACK = std::chrono::microseconds(20);

// Each helper a run wakes has about this many of its jobs to do.
constexpr u32 JOBS_PER_HELPER = 4;

// The claim word: the run's number, its job count and its next unclaimed job. The count travels in the word, so
// a claim is checked against the count of the run it claims from: a worker that read one run's word and the next
// run's count could otherwise claim a job past the end of a finished run and call the next run's job, or count it
// done, while that run's caller sets the run up.
constexpr u32 JOB_BITS = 22;
constexpr u64 JOB_MASK = (u64(1) << JOB_BITS) - 1;
constexpr u32 RUN_SHIFT = 2 * JOB_BITS;
constexpr u64 RUN_MASK = (u64(1) << (64 - RUN_SHIFT)) - 1;
// Runs of more jobs than the word holds stay on the calling thread.
constexpr u32 MAX_SHARED_JOBS = static_cast<u32>(JOB_MASK);

inline u32 NextJob(u64 word)
{
    return static_cast<u32>(word & JOB_MASK);
}
inline u32 JobCount(u64 word)
{
    return static_cast<u32>((word >> JOB_BITS) & JOB_MASK);
}
inline u64 RunOf(u64 word)
{
    return word >> RUN_SHIFT;
}
inline bool HasUnclaimedJob(u64 word)
{
    return NextJob(word) < JobCount(word);
}

// Spins until done() or the time is up; true when done() held. It yields between looks: on an idle processor that
// returns at once, on a busy one it lets the thread that holds the work (often the loading thread itself) run.
template <class Done>
bool SpinFor(std::chrono::microseconds time, Done done)
{
    auto until = std::chrono::steady_clock::now() + time;
    for (u32 spin = 1;; ++spin) {
        if (done())
            return true;
        if (spin % 8 == 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            ZrPlatformThreadYield();
        } else
            ZrPlatformSpinPause();
    }
}

class LoadWorker : public ZrThread
{
public:
    explicit LoadWorker(u32 slot) : ZrThread("ZrDbLoadWorker", 65536), m_uSlot(slot) {}
    void Run() override;
    // Wakes the worker when it sleeps; a system call only then.
    void Wake()
    {
        if (m_bSleeping.exchange(false))
            m_kWake.Release();
    }

private:
    // Workers wake one another in a chain, so that the loading thread makes one wake-up call, not one per worker.
    void WakeNext();

    ZrSemaphore m_kWake;
    std::atomic<bool> m_bSleeping{false};
    u32 m_uSlot;
};

struct Pool
{
    ZrMutex m_kLock; // one run at a time, and the workers' start and stop
    LoadWorker* m_apWorkers[ZrDbLoadWorkers::MAX_WORKERS] = {};
    std::atomic<u32> m_uWorkerCount{0};
    bool m_bListening = false;
    bool m_bStartFailed = false;
    std::atomic<u32> m_uLimit{ZrDbLoadWorkers::MAX_WORKERS};
    std::atomic<u32> m_uSharedFrom{ZrDbLoadWorkers::SHARED_FROM};
    // The run's number, job count and next unclaimed job (see JOB_BITS); a claim succeeds only on the word it
    // read, so the claimed job is one of that run's, and the run cannot end before it does.
    std::atomic<u64> m_uClaim{0};
    std::atomic<ZrDbLoadWorkers::Job> m_pJob{nullptr};
    std::atomic<void*> m_pContext{nullptr};
    // Workers the run wants: each one that joins wakes the next.
    std::atomic<u32> m_uHelpers{0};
    std::atomic<u32> m_uDone{0};
    // The loading thread sleeps on m_kFinished once it announced it here; the finisher of the last job wakes it.
    std::atomic<bool> m_bCallerWaiting{false};
    ZrSemaphore m_kFinished;
    // With the lock held: runs left to do on the calling thread alone, and how often in a row a run waited long.
    u32 m_uSkipRuns = 0;
    u32 m_uBackoff = 0;
};

Pool s_kPool;

// Claims and does jobs of the run numbered run until none is left; true when it did one.
bool WorkOn(u64 run)
{
    Pool& p = s_kPool;
    bool worked = false;
    u64 word = p.m_uClaim.load(std::memory_order_acquire);
    for (;;) {
        if (RunOf(word) != run || !HasUnclaimedJob(word))
            return worked;
        if (!p.m_uClaim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        // Claimed: the run cannot end before this job does, so its fields are still this run's.
        p.m_pJob.load(std::memory_order_relaxed)(p.m_pContext.load(std::memory_order_relaxed), NextJob(word));
        worked = true;
        if (p.m_uDone.fetch_add(1, std::memory_order_acq_rel) + 1 == JobCount(word) &&
            p.m_bCallerWaiting.exchange(false))
            p.m_kFinished.Release();
        word = p.m_uClaim.load(std::memory_order_acquire);
    }
}

void LoadWorker::Run()
{
    Pool& p = s_kPool;
    for (;;) {
        bool worked = false;
        bool stop = SpinFor(IDLE_SPIN_TIME, [&] {
            if (IsStopRequested())
                return true;
            u64 word = p.m_uClaim.load(std::memory_order_acquire);
            if (HasUnclaimedJob(word)) {
                WakeNext();
                worked = WorkOn(RunOf(word));
            }
            return worked;
        });
        if (stop && IsStopRequested())
            return;
        if (worked)
            continue;
        // Announce the sleep, then look once more: a run opened in between is not missed, since either this
        // look sees it or its opener sees the flag and gives a unit.
        m_bSleeping.store(true);
        u64 word = p.m_uClaim.load();
        if (IsStopRequested() || HasUnclaimedJob(word)) {
            if (!m_bSleeping.exchange(false))
                m_kWake.Acquire(); // a waker took the flag: its unit is this one's
            continue;
        }
        // Loads come seconds apart: an idle worker sleeps at once.
        m_kWake.AcquireWithoutSpin();
        WakeNext();
    }
}

void LoadWorker::WakeNext()
{
    Pool& p = s_kPool;
    u32 next = m_uSlot + 1;
    if (next < p.m_uHelpers.load(std::memory_order_relaxed) && next < p.m_uWorkerCount.load())
        p.m_apWorkers[next]->Wake();
}

void OnThreadMode(bool leaving)
{
    if (leaving)
        ZrDbLoadWorkers::Stop();
}

// With the pool's lock held: true when at least one worker runs. One fewer than the processors the loading thread
// may use, which is the first of them; the workers run where it may run.
bool StartWorkers()
{
    Pool& p = s_kPool;
    if (p.m_uWorkerCount.load() > 0)
        return true;
    if (p.m_bStartFailed)
        return false;
    u32 mask = ZrPlatformGetCurrentThreadAffinityMask() & ZrThreadSystem::GetProcessAffinityMask();
    u32 processors = mask ? static_cast<u32>(std::popcount(mask)) : ZrThreadSystem::GetProcessorCount();
    u32 wanted = processors > 1 ? processors - 1 : 0;
    u32 limit = p.m_uLimit.load();
    wanted = wanted < limit ? wanted : limit;
    if (wanted == 0)
        return false;
    if (!p.m_bListening)
        p.m_bListening = ZrThreadSystem::AddThreadModeListener(&OnThreadMode);
    u32 count = 0;
    for (; count < wanted; ++count) {
        LoadWorker* worker = new LoadWorker(count);
        worker->AddRef();
        if (mask)
            worker->SetAffinityMask(mask);
        p.m_apWorkers[count] = worker;
        if (!worker->Start()) {
            p.m_apWorkers[count] = nullptr;
            worker->Release();
            break;
        }
        // A started worker may look at the count at once; the ones after it are not there yet.
        p.m_uWorkerCount.store(count + 1);
    }
    if (count == 0) {
        // Loads run on their own thread from now on.
        ZR_LOG_WARNING("ZrDbLoadWorkers: no worker thread could start; loads use one thread\n");
        p.m_bStartFailed = true;
        return false;
    }
    return true;
}

// Waits until every job of a run of count jobs is done: a short spin, then a sleep until the last one ends.
void WaitForJobs(u32 count)
{
    Pool& p = s_kPool;
    if (SpinFor(FINISH_SPIN_TIME, [&] { return p.m_uDone.load(std::memory_order_acquire) >= count; }))
        return;
    while (p.m_uDone.load(std::memory_order_acquire) < count) {
        p.m_bCallerWaiting.store(true);
        if (p.m_uDone.load() >= count) {
            if (!p.m_bCallerWaiting.exchange(false))
                p.m_kFinished.Acquire(); // the finisher took the flag: its unit is this one's
            return;
        }
        // Woken by the finisher of this run, or by a late one of an earlier run: the loop looks again.
        p.m_kFinished.Acquire();
    }
}
} // namespace

void ZrDbLoadWorkers::Run(Job job, void* context, u32 count)
{
    Pool& p = s_kPool;
    u32 limit = p.m_uLimit.load();
    if (count >= p.m_uSharedFrom.load() && count <= MAX_SHARED_JOBS && limit > 0 && ZrThreadSystem::IsRunning() &&
        p.m_kLock.Lock(0)) {
        if (StartWorkers() && p.m_uSkipRuns == 0) {
            u32 workers = p.m_uWorkerCount.load();
            workers = workers < limit ? workers : limit;
            u32 helpers = (count + JOBS_PER_HELPER - 1) / JOBS_PER_HELPER - 1;
            helpers = helpers == 0 ? 1 : helpers < workers ? helpers : workers;
            p.m_pJob.store(job, std::memory_order_relaxed);
            p.m_pContext.store(context, std::memory_order_relaxed);
            p.m_uHelpers.store(helpers, std::memory_order_relaxed);
            p.m_uDone.store(0, std::memory_order_relaxed);
            u64 run = (RunOf(p.m_uClaim.load()) + 1) & RUN_MASK;
            p.m_uClaim.store((run << RUN_SHIFT) | (u64(count) << JOB_BITS));
            p.m_apWorkers[0]->Wake();
            auto start = std::chrono::steady_clock::now();
            WorkOn(run);
            auto own = std::chrono::steady_clock::now();
            WaitForJobs(count);
            auto end = std::chrono::steady_clock::now();
            // A worker that lost its processor inside a job (other programs keep every core busy) holds the run
            // up for as long as the system keeps it off: the next runs stay on this thread, more of them each time
            // it happens again, so that a busy machine never makes loads slower than one thread would.
            if (end - own > 2 * (own - start) + WAIT_SLACK) {
                p.m_uBackoff = p.m_uBackoff < MAX_BACKOFF ? p.m_uBackoff + 1 : MAX_BACKOFF;
                p.m_uSkipRuns = (1u << p.m_uBackoff) - 1;
            } else
                p.m_uBackoff = 0;
            p.m_kLock.Unlock();
            return;
        }
        if (p.m_uSkipRuns > 0)
            --p.m_uSkipRuns;
        // The lock stays held while the run goes on here, as a shared run holds it: a run from inside one of its
        // jobs then stays on its own thread too, instead of being shared while this one is still going on.
        for (u32 i = 0; i < count; ++i)
            job(context, i);
        p.m_kLock.Unlock();
        return;
    }
    for (u32 i = 0; i < count; ++i)
        job(context, i);
}

void ZrDbLoadWorkers::WakeUp(u32 jobs)
{
    Pool& p = s_kPool;
    u32 limit = p.m_uLimit.load();
    if (limit == 0 || jobs < p.m_uSharedFrom.load() || !ZrThreadSystem::IsRunning() || !p.m_kLock.Lock(0))
        return;
    if (p.m_uSkipRuns == 0 && StartWorkers()) {
        u32 workers = p.m_uWorkerCount.load();
        workers = workers < limit ? workers : limit;
        u32 helpers = (jobs + JOBS_PER_HELPER - 1) / JOBS_PER_HELPER - 1;
        helpers = helpers == 0 ? 1 : helpers;
        p.m_uHelpers.store(helpers < workers ? helpers : workers, std::memory_order_relaxed);
        p.m_apWorkers[0]->Wake();
    }
    p.m_kLock.Unlock();
}

void ZrDbLoadWorkers::Stop()
{
    Pool& p = s_kPool;
    p.m_kLock.Lock();
    u32 workers = p.m_uWorkerCount.exchange(0);
    for (u32 i = 0; i < workers; ++i) {
        LoadWorker* worker = p.m_apWorkers[i];
        worker->RequestStop();
        worker->Wake();
        worker->Join();
    }
    for (u32 i = 0; i < workers; ++i) {
        p.m_apWorkers[i]->Release();
        p.m_apWorkers[i] = nullptr;
    }
    p.m_bStartFailed = false;
    // The waits that kept runs on the calling thread were those workers'; the next ones start without that past.
    p.m_uSkipRuns = 0;
    p.m_uBackoff = 0;
    p.m_kLock.Unlock();
}

u32 ZrDbLoadWorkers::GetWorkerCount()
{
    return s_kPool.m_uWorkerCount.load();
}

void ZrDbLoadWorkers::SetWorkerLimit(u32 limit)
{
    s_kPool.m_uLimit.store(limit < MAX_WORKERS ? limit : MAX_WORKERS);
}

void ZrDbLoadWorkers::SetSharedFrom(u32 jobs)
{
    s_kPool.m_uSharedFrom.store(jobs < 2 ? 2 : jobs);
}
