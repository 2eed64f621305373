// ZrDbLoadWorkers: workers join a run only while it is open, and the run's caller waits for those inside before it
// returns, so a worker that wakes late never touches a finished run. Between runs a worker spins a little before it
// sleeps: the runs of one load come close together.
#include "db/ZrDbLoadWorkers.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"

#include <atomic>
#include <chrono>

namespace
{
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The run state word: the run's number in the high 32 bits, OPEN while workers may join, and the number of workers
// inside the run in the bits below.
constexpr u64 OPEN = 1ull << 31;
constexpr u64 INSIDE_MASK = OPEN - 1;
// How long a worker spins without finding a run before it sleeps.
constexpr auto IDLE_SPIN_TIME = std::chrono::microseconds(300);

class LoadWorker : public ZrThread
{
public:
    LoadWorker() : ZrThread("ZrDbLoadWorker", 65536) {}
    void Run() override;
    // Wakes the worker when it sleeps.
    void Wake()
    {
        if (m_bSleeping.exchange(false))
            m_kWake.Release();
    }

private:
    // Joins the open run unless already done with it; true when it worked in one.
    bool JoinOpenRun();

    ZrSemaphore m_kWake;
    std::atomic<bool> m_bSleeping{false};
    u64 m_uLastRun = 0;
};

struct Pool
{
    ZrMutex m_kLock; // one run at a time, and the workers' start and stop
    LoadWorker* m_apWorkers[ZrDbLoadWorkers::MAX_WORKERS] = {};
    std::atomic<u32> m_uWorkerCount{0};
    bool m_bListening = false;
    bool m_bStartFailed = false;
    std::atomic<u64> m_uState{0};
    // The open run; written only while no worker is inside one.
    ZrDbLoadWorkers::Job m_pJob = nullptr;
    void* m_pContext = nullptr;
    u32 m_uCount = 0;
    std::atomic<u32> m_uNext{0};
    std::atomic<u32> m_uDone{0};
};

Pool s_kPool;

void RunJobs()
{
    Pool& p = s_kPool;
    for (u32 i; (i = p.m_uNext.fetch_add(1, std::memory_order_relaxed)) < p.m_uCount;) {
        p.m_pJob(p.m_pContext, i);
        p.m_uDone.fetch_add(1, std::memory_order_release);
    }
}

bool LoadWorker::JoinOpenRun()
{
    Pool& p = s_kPool;
    u64 state = p.m_uState.load(std::memory_order_acquire);
    while ((state & OPEN) && (state >> 32) != m_uLastRun) {
        if (p.m_uState.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            m_uLastRun = state >> 32;
            RunJobs();
            p.m_uState.fetch_sub(1, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void LoadWorker::Run()
{
    Pool& p = s_kPool;
    for (;;) {
        auto until = std::chrono::steady_clock::now() + IDLE_SPIN_TIME;
        for (u32 spin = 1;; ++spin) {
            if (IsStopRequested())
                return;
            if (JoinOpenRun())
                until = std::chrono::steady_clock::now() + IDLE_SPIN_TIME;
            else if (spin % 64 == 0 && std::chrono::steady_clock::now() > until)
                break;
            else
                SpinPause();
        }
        // Announce the sleep, then look once more: a run opened in between is not missed, since either this
        // look sees it or its opener sees the flag and gives a unit.
        m_bSleeping.store(true);
        u64 state = p.m_uState.load();
        if (IsStopRequested() || ((state & OPEN) && (state >> 32) != m_uLastRun)) {
            if (!m_bSleeping.exchange(false))
                m_kWake.Acquire(); // a waker took the flag: its unit is this one's
            continue;
        }
        m_kWake.Acquire();
    }
}

void OnThreadMode(bool leaving)
{
    if (leaving)
        ZrDbLoadWorkers::Stop();
}

// With the pool's lock held: true when at least one worker runs.
bool StartWorkers()
{
    Pool& p = s_kPool;
    if (p.m_uWorkerCount.load() > 0)
        return true;
    if (p.m_bStartFailed)
        return false;
    u32 processors = ZrThreadSystem::GetProcessorCount();
    u32 wanted = processors > 1 ? processors - 1 : 0;
    wanted = wanted < ZrDbLoadWorkers::MAX_WORKERS ? wanted : ZrDbLoadWorkers::MAX_WORKERS;
    if (wanted == 0)
        return false;
    if (!p.m_bListening)
        p.m_bListening = ZrThreadSystem::AddThreadModeListener(&OnThreadMode);
    u32 count = 0;
    for (; count < wanted; ++count) {
        LoadWorker* worker = new LoadWorker;
        worker->AddRef();
        if (!worker->Start()) {
            worker->Release();
            break;
        }
        p.m_apWorkers[count] = worker;
    }
    if (count == 0) {
        // Loads run on their own thread from now on.
        ZR_LOG_WARNING("ZrDbLoadWorkers: no worker thread could start; loads use one thread\n");
        p.m_bStartFailed = true;
        return false;
    }
    p.m_uWorkerCount.store(count);
    return true;
}
} // namespace

void ZrDbLoadWorkers::Run(Job job, void* context, u32 count)
{
    Pool& p = s_kPool;
    if (count > 1 && ZrThreadSystem::IsRunning() && p.m_kLock.Lock(0)) {
        if (StartWorkers()) {
            p.m_pJob = job;
            p.m_pContext = context;
            p.m_uCount = count;
            p.m_uNext.store(0, std::memory_order_relaxed);
            p.m_uDone.store(0, std::memory_order_relaxed);
            u64 run = (p.m_uState.load() >> 32) + 1;
            p.m_uState.store(run << 32 | OPEN);
            u32 workers = p.m_uWorkerCount.load();
            for (u32 i = 0; i < workers; ++i)
                p.m_apWorkers[i]->Wake();
            RunJobs();
            while (p.m_uDone.load(std::memory_order_acquire) < count)
                SpinPause();
            // Closed: nobody joins any more; those inside only find that no job is left.
            p.m_uState.fetch_and(~OPEN);
            while (p.m_uState.load(std::memory_order_acquire) & INSIDE_MASK)
                SpinPause();
            p.m_kLock.Unlock();
            return;
        }
        p.m_kLock.Unlock();
    }
    for (u32 i = 0; i < count; ++i)
        job(context, i);
}

void ZrDbLoadWorkers::WakeUp()
{
    Pool& p = s_kPool;
    if (!ZrThreadSystem::IsRunning() || !p.m_kLock.Lock(0))
        return;
    if (StartWorkers()) {
        u32 workers = p.m_uWorkerCount.load();
        for (u32 i = 0; i < workers; ++i)
            p.m_apWorkers[i]->Wake();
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
        p.m_apWorkers[i] = nullptr;
        worker->RequestStop();
        worker->Wake();
        worker->Join();
        worker->Release();
    }
    p.m_bStartFailed = false;
    p.m_kLock.Unlock();
}

u32 ZrDbLoadWorkers::GetWorkerCount()
{
    return s_kPool.m_uWorkerCount.load();
}
