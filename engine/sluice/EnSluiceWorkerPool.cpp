// EnSluiceWorkerPool: workers, the job queue with its stage check, and parking the workers while the pool resizes.
#include "engine/sluice/EnSluiceWorkerPool.h"

#include "core/ZrLogger.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTask.h"
#include "platform/ZrPlatformThread.h"

u32 EnSluiceWorker::ThreadProcedure(EnOsThread*)
{
    EnSluiceWorkerPool* pool = m_pkPool;
    while (!m_bStop.load(std::memory_order_acquire)) {
        if (pool->m_bResizing.load(std::memory_order_acquire)) {
            pool->m_uParked.fetch_add(1, std::memory_order_acq_rel);
            pool->m_kParkSignal.Acquire();
            pool->m_uParked.fetch_sub(1, std::memory_order_acq_rel);
            if (pool->m_iLeaving.load(std::memory_order_acquire) == static_cast<i32>(m_uIndex)) {
                pool->m_kExitSignal.Release();
                return 0;
            }
            continue;
        }
        EnSluiceJob* job = pool->NextJob(this);
        if (!job)
            continue;
        // The completion job is the batch's last: once it is noticed the job may serve another batch.
        EnSluiceBatch* batch = job->GetBatch();
        const bool completion = job->GetStage() == EnSluiceTask::COMPLETION_STAGE;
        job->Execute();
        if (completion)
            pool->m_pkScheduler->NotifyCompletion(batch);
        pool->FinishJob(this);
    }
    return 0;
}

EnSluiceWorkerPool::EnSluiceWorkerPool(EnSluiceScheduler* scheduler, EnSluiceWorkerAffinity affinity)
    : m_pkScheduler(scheduler), m_pfnAffinity(affinity)
{
}

EnSluiceWorkerPool::~EnSluiceWorkerPool()
{
    StopAll();
    for (u32 i = 0; i < m_kThreads.GetCount(); ++i)
        delete m_kThreads[i];
    for (u32 i = 0; i < m_kWorkers.GetCount(); ++i)
        delete m_kWorkers[i];
}

bool EnSluiceWorkerPool::StartWorker(u32 index, u32 count)
{
    EnSluiceWorker* worker = new EnSluiceWorker(this, index);
    EnOsThread* thread = EnOsThread::Create(worker);
    if (!thread) {
        ZR_LOG_ERROR("EnSluiceWorkerPool: worker %u could not be started\n", index);
        delete worker;
        return false;
    }
    thread->SetPriority(WORKER_PRIORITY);
    EnAffinity affinity = {-1, ~0u};
    if (m_pfnAffinity)
        m_pfnAffinity(index, count, &affinity);
    thread->SetProcessor(affinity.m_iProcessor);
    thread->SetAffinity(affinity);
    thread->SetName("Sluice: Worker");
    m_auRunningKey[index].store(0, std::memory_order_relaxed);
    m_auRunningStage[index].store(0, std::memory_order_relaxed);
    m_kWorkers.Add(worker);
    m_kThreads.Add(thread);
    return true;
}

bool EnSluiceWorkerPool::CreateWorkers(u32 count)
{
    if (count > MAX_WORKERS)
        count = MAX_WORKERS;
    bool ok = true;
    for (u32 i = 0; i < count && ok; ++i)
        if ((ok = StartWorker(i, count)))
            m_uWorkerCount.store(i + 1, std::memory_order_release);
    for (u32 i = 0; i < m_kThreads.GetCount(); ++i)
        m_kThreads[i]->Resume();
    return ok;
}

void EnSluiceWorkerPool::GiveJobSignal(u32 count)
{
    m_iJobSignals.fetch_add(i32(count), std::memory_order_acq_rel);
    m_kJobSignal.Release(count);
}

void EnSluiceWorkerPool::Enqueue(EnSluiceJob* job)
{
    while (m_uQueued.load(std::memory_order_acquire) >= JOB_QUEUE_CAPACITY)
        ZrPlatformThreadYield();
    m_kLock.Enter();
    m_kJobs.Push(job);
    m_uQueued.fetch_add(1, std::memory_order_acq_rel);
    m_kLock.Leave();
    GiveJobSignal();
}

// One signal for many jobs: a signal a job woke the workers, who then raced the next signal for the semaphore's word.
void EnSluiceWorkerPool::EnqueueAll(EnSluiceJob* const* jobs, u32 count)
{
    while (count > 0) {
        u32 queued = 0;
        m_kLock.Enter();
        while (queued < count && m_uQueued.load(std::memory_order_relaxed) < JOB_QUEUE_CAPACITY) {
            m_kJobs.Push(jobs[queued++]);
            m_uQueued.fetch_add(1, std::memory_order_acq_rel);
        }
        m_kLock.Leave();
        if (queued)
            GiveJobSignal(queued);
        else
            ZrPlatformThreadYield();
        jobs += queued;
        count -= queued;
    }
}

bool EnSluiceWorkerPool::EarlierStageRuns(u32 worker, u32 key, u32 stage) const
{
    const u32 count = m_uWorkerCount.load(std::memory_order_acquire);
    const auto Earlier = [&](u32 i) {
        return i != worker && m_auRunningKey[i].load(std::memory_order_acquire) == key &&
               m_auRunningStage[i].load(std::memory_order_acquire) < stage;
    };
    for (u32 i = 0; i < count && i < MAX_WORKERS; ++i)
        if (Earlier(i))
            return true;
    return Earlier(HELPER_SLOT);
}

bool EnSluiceWorkerPool::HelpWith(u32 key)
{
    if (key == 0 || m_bHelping.exchange(true, std::memory_order_acq_rel))
        return false;
    EnSluiceJob* job = nullptr;
    m_kLock.Enter();
    // The batch's first queued job, taken only when no earlier stage of its batch still runs (the helper never
    // waits for a worker's job); the other jobs keep their order. Only the first: a worker ends its job without
    // this lock, so a later job could pass the stage check that the first one failed a moment before, and run
    // ahead of a stage still queued.
    bool first = true;
    for (u32 n = m_kJobs.GetSize(); n > 0; --n) {
        EnSluiceJob* queued = m_kJobs.Pop();
        if (first && queued->GetBatchKey() == key) {
            first = false;
            if (!EarlierStageRuns(HELPER_SLOT, key, queued->GetStage())) {
                job = queued;
                continue;
            }
        }
        m_kJobs.Push(queued);
    }
    if (job) {
        m_uQueued.fetch_sub(1, std::memory_order_acq_rel);
        m_auRunningKey[HELPER_SLOT].store(key, std::memory_order_release);
        m_auRunningStage[HELPER_SLOT].store(job->GetStage(), std::memory_order_release);
    }
    m_kLock.Leave();
    if (job) {
        // The job's signal stays given: the worker it wakes finds no job and waits again.
        EnSluiceBatch* batch = job->GetBatch();
        const bool completion = job->GetStage() == EnSluiceTask::COMPLETION_STAGE;
        job->Execute();
        if (completion)
            m_pkScheduler->NotifyCompletion(batch);
        m_auRunningStage[HELPER_SLOT].store(0, std::memory_order_release);
        m_auRunningKey[HELPER_SLOT].store(0, std::memory_order_release);
    }
    m_bHelping.store(false, std::memory_order_release);
    return job != nullptr;
}

// Jobs leave the queue in the order they were queued, stage by stage: a job taken after the last job of an earlier
// stage only has to wait for the workers that still run one.
EnSluiceJob* EnSluiceWorkerPool::NextJob(EnSluiceWorker* worker)
{
    // An idle worker sleeps at once: a match's batches come a frame apart, far beyond a spin's microseconds.
    m_kJobSignal.AcquireWithoutSpin();
    m_iJobSignals.fetch_sub(1, std::memory_order_acq_rel);
    const u32 index = worker->GetIndex();
    EnSluiceJob* job = nullptr;
    m_kLock.Enter();
    if (!m_kJobs.IsEmpty()) {
        job = m_kJobs.Pop();
        m_uQueued.fetch_sub(1, std::memory_order_acq_rel);
        m_auRunningKey[index].store(job->GetBatchKey(), std::memory_order_release);
        m_auRunningStage[index].store(job->GetStage(), std::memory_order_release);
    }
    m_kLock.Leave();
    if (job)
        while (EarlierStageRuns(index, job->GetBatchKey(), job->GetStage()))
            ZrPlatformThreadYield();
    return job;
}

void EnSluiceWorkerPool::FinishJob(EnSluiceWorker* worker)
{
    const u32 index = worker->GetIndex();
    m_auRunningStage[index].store(0, std::memory_order_release);
    m_auRunningKey[index].store(0, std::memory_order_release);
}

bool EnSluiceWorkerPool::IsIdle() const
{
    if (m_uQueued.load(std::memory_order_acquire) != 0)
        return false;
    const u32 count = m_uWorkerCount.load(std::memory_order_acquire);
    for (u32 i = 0; i < count; ++i)
        if (m_auRunningKey[i].load(std::memory_order_acquire) != 0)
            return false;
    return !m_bHelping.load(std::memory_order_acquire);
}

void EnSluiceWorkerPool::WaitUntilIdle() const
{
    while (!IsIdle())
        ZrPlatformThreadYield();
}

// Idle workers wait for a job signal: one is given whenever none is pending, until every worker has seen the flag.
void EnSluiceWorkerPool::Park()
{
    m_bResizing.store(true, std::memory_order_release);
    while (m_uParked.load(std::memory_order_acquire) < m_uWorkerCount.load(std::memory_order_acquire)) {
        if (m_iJobSignals.load(std::memory_order_acquire) <= 0)
            GiveJobSignal();
        ZrPlatformThreadYield();
    }
}

void EnSluiceWorkerPool::ReleaseParked(u32 count)
{
    if (count)
        m_kParkSignal.Release(count);
}

// A released worker still counts as parked until it has taken its signal: the next resize must not start on that
// count, or it would take a running worker for a parked one (and a leaving one would go on running jobs that the
// stage check no longer sees).
void EnSluiceWorkerPool::WaitUntilUnparked() const
{
    while (m_uParked.load(std::memory_order_acquire) != 0)
        ZrPlatformThreadYield();
}

void EnSluiceWorkerPool::RemoveWorker()
{
    Park();
    const u32 parked = m_uWorkerCount.load(std::memory_order_acquire);
    const u32 index = parked - 1;
    EnSluiceWorker* worker = m_kWorkers.RemoveLast();
    EnOsThread* thread = m_kThreads.RemoveLast();
    m_iLeaving.store(static_cast<i32>(index), std::memory_order_release);
    m_uWorkerCount.store(index, std::memory_order_release);
    m_bResizing.store(false, std::memory_order_release);
    ReleaseParked(parked);
    m_kExitSignal.Acquire();
    WaitUntilUnparked();
    m_iLeaving.store(-1, std::memory_order_release);
    while (thread->GetStatus() != EnOsThread::STATUS_COMPLETE)
        ZrPlatformThreadYield();
    delete thread;
    delete worker;
    m_kLeft.Add(index);
}

// The new worker starts only after the others were let go, so that it never parks for a resize already over.
bool EnSluiceWorkerPool::AddWorker()
{
    Park();
    const u32 parked = m_uWorkerCount.load(std::memory_order_acquire);
    const bool started = StartWorker(parked, parked + 1);
    if (started)
        m_uWorkerCount.store(parked + 1, std::memory_order_release);
    m_bResizing.store(false, std::memory_order_release);
    ReleaseParked(parked);
    WaitUntilUnparked();
    if (started)
        m_kThreads[m_kThreads.GetCount() - 1]->Resume();
    return started;
}

bool EnSluiceWorkerPool::Resize(u32 count)
{
    if (count == 0)
        return false;
    if (count > MAX_WORKERS)
        count = MAX_WORKERS;
    while (GetWorkerCount() > count)
        RemoveWorker();
    while (GetWorkerCount() < count)
        if (!AddWorker())
            return false;
    return true;
}

void EnSluiceWorkerPool::StopAll()
{
    const u32 count = m_kWorkers.GetCount();
    if (count == 0)
        return;
    for (u32 i = 0; i < count; ++i)
        m_kWorkers[i]->RequestStop();
    for (u32 i = 0; i <= count; ++i)
        GiveJobSignal();
    for (u32 i = 0; i < count; ++i)
        m_kThreads[i]->WaitForCompletion();
}
