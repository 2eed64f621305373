// EnSluiceScheduler: submission, waiting, the submit thread's passes, completion notices, worker-count changes and
// the library's start and stop.
#include "engine/sluice/EnSluiceScheduler.h"

#include "core/ZrLogger.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "platform/ZrPlatformThread.h"
#include "platform/ZrPlatformTime.h"


EnSluiceScheduler* EnSluiceScheduler::ms_pkScheduler = nullptr;

namespace
{
u64 (*s_pfnCounter)() = &EnGetPerformanceCounter64;
bool s_bStarted = false;

u32 s_uRegistrations = 0;
EnLibraryRegistration s_kRegistration(s_uRegistrations, "EnSluice", &EnSluiceStartup, &EnSluiceShutdown, "EnMain");

bool IsPending(u32 state)
{
    return state == EnSluiceBatch::STATE_SUBMITTED || state == EnSluiceBatch::STATE_EXECUTING;
}

} // namespace

// A waiter without a deadline first runs queued jobs of its own batch (instead of idling while the workers wake); a
// waiter with a deadline runs none (one could outlast it). Then it yields for its first rounds (most batches end
// within them) and naps: yielding for a long batch kept a core busy doing nothing (a few percent of a career's
// processor time went to waits for scene loads).
void EnSluiceScheduler::WaitRound(EnSluiceBatch* batch, u32* rounds, bool forever)
{
    constexpr u32 YIELD_ROUNDS = 64;
    constexpr u32 NAP_MICROSECONDS = 50;
    // The key is read only once the batch executes: the submit thread sets it before.
    if (forever && batch->GetState() == EnSluiceBatch::STATE_EXECUTING && m_pkWorkers &&
        m_pkWorkers->HelpWith(batch->GetKey()))
        return;
    if (*rounds < YIELD_ROUNDS) {
        ++*rounds;
        ZrPlatformThreadYield();
    } else {
        ZrPlatformSleepMicroseconds(NAP_MICROSECONDS);
    }
}

//-----------------------------------------------------------------------------
// the submit thread
//-----------------------------------------------------------------------------

EnSluiceSubmitter::EnSluiceSubmitter(EnSluiceScheduler* scheduler) : m_pkScheduler(scheduler)
{
    for (auto& queue : m_apkQueues)
        queue = nullptr;
}

void EnSluiceSubmitter::MoveSubmissions()
{
    EnSluiceBatch* taken[EnSluiceScheduler::BATCHES_PER_PASS];
    u32 count = 0;
    EnSluiceScheduler* s = m_pkScheduler;
    s->m_kLock.Enter();
    while (count < EnSluiceScheduler::BATCHES_PER_PASS && !s->m_pkSubmissions->IsEmpty())
        taken[count++] = s->m_pkSubmissions->Pop();
    // Counted before the lock is left: whoever sees the queue empty sees these batches in flight.
    m_uInFlight.fetch_add(count, std::memory_order_acq_rel);
    s->m_kLock.Leave();
    while (count-- > 0) {
        EnSluiceBatch* batch = taken[count];
        batch->ResetTasks();
        batch->SetState(EnSluiceBatch::STATE_SUBMITTED);
        m_apkQueues[batch->GetPriority()]->Push(batch);
        m_uQueued.fetch_add(1, std::memory_order_acq_rel);
    }
}

// A stop request ends the pass: what is still queued is cancelled, not started.
void EnSluiceSubmitter::ProcessQueues()
{
    for (u32 p = PRIORITY_COUNT; p-- > 0;) {
        EnSluiceRing<EnSluiceBatch*>* queue = m_apkQueues[p];
        for (u32 n = queue->GetSize(); n > 0; --n) {
            if (m_pkScheduler->GetState() != EnSluiceScheduler::STATE_RUNNING)
                return;
            EnSluiceBatch* batch = queue->Pop();
            m_uQueued.fetch_sub(1, std::memory_order_acq_rel);
            m_pkScheduler->ProcessBatch(batch);
            m_uInFlight.fetch_sub(1, std::memory_order_acq_rel);
        }
    }
}

void EnSluiceSubmitter::CancelQueues()
{
    for (u32 p = PRIORITY_COUNT; p-- > 0;)
        while (!m_apkQueues[p]->IsEmpty()) {
            EnSluiceScheduler::Cancel(m_apkQueues[p]->Pop());
            m_uQueued.fetch_sub(1, std::memory_order_acq_rel);
            m_uInFlight.fetch_sub(1, std::memory_order_acq_rel);
        }
}

u32 EnSluiceSubmitter::ThreadProcedure(EnOsThread*)
{
    for (auto& queue : m_apkQueues)
        queue = EnNew<EnSluiceRing<EnSluiceBatch*>>(1u);
    EnSluiceScheduler* s = m_pkScheduler;
    while (s->GetState() == EnSluiceScheduler::STATE_RUNNING) {
        s->DrainSignals();
        s->HandleNotices();
        MoveSubmissions();
        ProcessQueues();
        // Anything submitted after the drain has signalled, so the wait below returns at once for it.
        if (s->GetState() == EnSluiceScheduler::STATE_RUNNING && !s->HasSubmissions())
            s->WaitForSignal();
    }
    // The workers still run: every dispatched batch is seen to its completion, so its tasks are unlocked by the
    // thread that locked them and it is handed back whole.
    s->HandleNotices();
    while (s->m_uDispatched.load(std::memory_order_seq_cst) != 0) {
        s->WaitForSignal();
        s->HandleNotices();
    }
    CancelQueues();
    s->m_kLock.Enter();
    while (!s->m_pkSubmissions->IsEmpty())
        EnSluiceScheduler::Cancel(s->m_pkSubmissions->Pop());
    s->m_kLock.Leave();
    for (auto& queue : m_apkQueues) {
        EnDelete(queue);
        queue = nullptr;
    }
    return 0;
}

//-----------------------------------------------------------------------------
// the scheduler
//-----------------------------------------------------------------------------

EnSluiceScheduler::EnSluiceScheduler(u32 budget) : m_uBudget(budget)
{
}

EnSluiceScheduler::~EnSluiceScheduler()
{
    StopSubmitThread();
    Stop();
}

void EnSluiceScheduler::SetCallbacks(EnWorkerCountCallback count, EnSubmitAffinityCallback submit,
                                     EnWorkerAffinityCallback worker)
{
    m_pfnWorkerCount = count;
    m_pfnSubmitAffinity = submit;
    m_pfnWorkerAffinity = worker;
}

void EnSluiceScheduler::SetCounter(u64 (*counter)())
{
    s_pfnCounter = counter ? counter : &EnGetPerformanceCounter64;
}

u32 EnSluiceScheduler::DefaultWorkerCount() const
{
    if (m_pfnWorkerCount)
        return m_pfnWorkerCount(EnGetHostDescription());
    const EnHostDescription* host = EnGetHostDescription();
    return host ? host->GetDefaultWorkerCount() : 0;
}

void EnSluiceScheduler::Signal()
{
    m_iSignals.fetch_add(1, std::memory_order_acq_rel);
    m_kSignal.Release();
}

void EnSluiceScheduler::DrainSignals()
{
    while (m_kSignal.Acquire(0))
        m_iSignals.fetch_sub(1, std::memory_order_acq_rel);
}

void EnSluiceScheduler::WaitForSignal()
{
    // The submitter waits for the next submission, seldom within a spin's microseconds: it sleeps at once.
    m_kSignal.AcquireWithoutSpin();
    m_iSignals.fetch_sub(1, std::memory_order_acq_rel);
}

bool EnSluiceScheduler::HasSubmissions()
{
    m_kLock.Enter();
    const bool any = m_pkSubmissions && !m_pkSubmissions->IsEmpty();
    m_kLock.Leave();
    return any;
}

u32 EnSluiceScheduler::GetPendingWorkCount()
{
    m_kLock.Enter();
    const u32 queued = m_pkSubmissions ? m_pkSubmissions->GetSize() : 0;
    m_kLock.Leave();
    return queued + m_uDispatched.load(std::memory_order_acquire);
}

void EnSluiceScheduler::CreateNotices(u32 count)
{
    for (u32 i = 0; i < count; ++i)
        m_kFreeNotices.Push(EnNew<Notice>());
}

bool EnSluiceScheduler::Init()
{
    const EnStartupOptions* options = EnGetStartupOptions();
    const bool parallel = options ? options->m_bParallelExecution : true;
    u32 count = parallel ? DefaultWorkerCount() : 0;
    if (!parallel || count == 0) {
        m_kLock.Enter();
        m_bParallel.store(false, std::memory_order_release);
        m_kLock.Leave();
        return false;
    }
    m_pkWorkers = new EnSluiceWorkerPool(this, m_pfnWorkerAffinity);
    m_pkWorkers->CreateWorkers(count);
    m_pkSubmissions = EnNew<EnSluiceRing<EnSluiceBatch*>>(SUBMISSION_CAPACITY);
    CreateNotices(m_uBudget / 16 > 1 ? m_uBudget / 16 : 1);
    return true;
}

void EnSluiceScheduler::StartSubmitter()
{
    m_uState.store(STATE_RUNNING, std::memory_order_release);
    if (!IsParallel())
        return;
    m_pkSubmitter = new EnSluiceSubmitter(this);
    m_pkSubmitThread = EnOsThread::Create(m_pkSubmitter);
    if (!m_pkSubmitThread) {
        ZR_LOG_ERROR("EnSluiceScheduler: the submit thread could not be started\n");
        delete m_pkSubmitter;
        m_pkSubmitter = nullptr;
        return;
    }
    m_pkSubmitThread->SetPriority(SUBMIT_PRIORITY);
    EnAffinity affinity = {-1, ~0u};
    if (m_pfnSubmitAffinity)
        m_pfnSubmitAffinity(&affinity);
    m_pkSubmitThread->SetProcessor(affinity.m_iProcessor);
    m_pkSubmitThread->SetAffinity(affinity);
    m_pkSubmitThread->SetName(SUBMIT_THREAD_NAME);
    m_pkSubmitThread->Resume();
}

u32 EnSluiceScheduler::StartSubmitThread()
{
    if (GetState() == STATE_RUNNING)
        return STATE_RUNNING;
    StartSubmitter();
    return STATE_RUNNING;
}

u32 EnSluiceScheduler::StopSubmitThread()
{
    m_kLock.Enter();
    if (GetState() == STATE_RUNNING)
        m_uState.store(STATE_STOPPING, std::memory_order_seq_cst);
    m_kLock.Leave();
    Signal();
    if (m_pkSubmitThread) {
        m_pkSubmitThread->WaitForCompletion();
        m_kLock.Enter();
        delete m_pkSubmitThread;
        delete m_pkSubmitter;
        m_pkSubmitThread = nullptr;
        m_pkSubmitter = nullptr;
        m_kLock.Leave();
    }
    m_uState.store(STATE_STOPPED, std::memory_order_release);
    DrainSignals();
    return GetState();
}

bool EnSluiceScheduler::Stop()
{
    m_kLock.Enter();
    EnSluiceRing<EnSluiceBatch*>* submissions = m_pkSubmissions;
    m_pkSubmissions = nullptr;
    m_kLock.Leave();
    if (submissions) {
        while (!submissions->IsEmpty())
            Cancel(submissions->Pop());
        EnDelete(submissions);
    }
    delete m_pkWorkers;
    m_pkWorkers = nullptr;
    while (Notice* notice = static_cast<Notice*>(m_kFreeNotices.Pop()))
        EnDelete(notice);
    while (Notice* notice = static_cast<Notice*>(m_kCompletions.Pop()))
        EnDelete(notice);
    m_uDispatched.store(0, std::memory_order_release);
    DrainSignals();
    return true;
}

void EnSluiceScheduler::Cancel(EnSluiceBatch* batch)
{
    batch->SetState(EnSluiceBatch::STATE_CANCELLED);
    batch->Reset();
    batch->Release();
}

bool EnSluiceScheduler::Submit(EnSluiceBatch* batch, u32 priority)
{
    if (!batch)
        return true;
    if (priority > MAX_PRIORITY) {
        ZR_LOG_ERROR("EnSluiceScheduler: priority %u taken as %u\n", priority, MAX_PRIORITY);
        priority = MAX_PRIORITY;
    }
    batch->SetPriority(priority);
    batch->SetState(EnSluiceBatch::STATE_SUBMITTED);
    batch->AddRef();
    m_kLock.Enter();
    const bool queued = IsParallel() && m_pkSubmissions;
    if (queued)
        m_pkSubmissions->Push(batch);
    m_kLock.Leave();
    if (queued)
        Signal();
    else
        ExecuteSerially(batch);
    return true;
}

bool EnSluiceScheduler::SubmitAndWait(EnSluiceBatch* batch, u32 priority)
{
    if (!batch)
        return true;
    if (priority > MAX_PRIORITY) {
        ZR_LOG_ERROR("EnSluiceScheduler: priority %u taken as %u\n", priority, MAX_PRIORITY);
        priority = MAX_PRIORITY;
    }
    batch->SetPriority(priority);
    batch->SetState(EnSluiceBatch::STATE_SUBMITTED);
    batch->AddRef();
    // Counted dispatched under the lock, as a taken submission is: a switch to serial execution then waits for it.
    m_kLock.Enter();
    const bool taken = IsParallel() && m_pkSubmissions && m_pkWorkers && GetState() == STATE_RUNNING;
    if (taken)
        m_uDispatched.fetch_add(1, std::memory_order_acq_rel);
    const bool queued = !taken && IsParallel() && m_pkSubmissions;
    if (queued)
        m_pkSubmissions->Push(batch);
    m_kLock.Leave();
    if (taken) {
        RunTaken(batch);
        return true;
    }
    if (!queued) {
        ExecuteSerially(batch);
        return true;
    }
    Signal();
    return Wait(batch, WAIT_FOREVER);
}

bool EnSluiceScheduler::Wait(EnSluiceBatch* batch, u32 timeoutMicroseconds)
{
    // Still held in its group: the group goes first (and is waited for there).
    if (batch && batch->GetState() == EnSluiceBatch::STATE_IDLE && batch->GetHolder())
        batch->GetHolder()->CompleteGroups(batch->GetHolderKey(), EnSluiceTaskGroupMap::EXACT);
    if (!batch || !IsPending(batch->GetState()))
        return true;
    if (timeoutMicroseconds == 0)
        return false;
    u32 rounds = 0;
    if (timeoutMicroseconds == WAIT_FOREVER) {
        // Not yet taken by the submit thread: its waiter does that thread's work, so that neither the batch's start
        // nor its end waits for the submit thread to wake.
        if (batch->GetState() == EnSluiceBatch::STATE_SUBMITTED && TakeSubmission(batch)) {
            RunTaken(batch);
            return true;
        }
        while (IsPending(batch->GetState()))
            WaitRound(batch, &rounds, true);
        return true;
    }
    // The whole 64-bit count: its low 32 bits wrap within minutes.
    const u64 deadline = s_pfnCounter() + EN_PERFORMANCE_FREQUENCY * u64(timeoutMicroseconds) / 1000000u;
    for (;;) {
        if (!IsPending(batch->GetState()))
            return true;
        if (s_pfnCounter() >= deadline)
            return false;
        WaitRound(batch, &rounds, false);
    }
}

bool EnSluiceScheduler::TakeSubmission(EnSluiceBatch* batch)
{
    bool taken = false;
    m_kLock.Enter();
    // While the batch is still among the submissions, no switch to serial execution has passed its wait for them,
    // so the workers stay until the batch is counted done.
    if (m_pkSubmissions && m_pkWorkers && GetState() == STATE_RUNNING) {
        for (u32 n = m_pkSubmissions->GetSize(); n > 0; --n) {
            EnSluiceBatch* queued = m_pkSubmissions->Pop();
            if (!taken && queued == batch)
                taken = true;
            else
                m_pkSubmissions->Push(queued);
        }
        // Counted before the lock is left: whoever sees the submissions without it sees it dispatched.
        if (taken)
            m_uDispatched.fetch_add(1, std::memory_order_acq_rel);
    }
    m_kLock.Leave();
    return taken;
}

void EnSluiceScheduler::RunTaken(EnSluiceBatch* batch)
{
    batch->ResetTasks();
    batch->Prepare();
    EnSluiceAnalyzer::Analyze(batch);
    batch->SetState(EnSluiceBatch::STATE_EXECUTING);
    constexpr u32 CHUNK = 32;
    EnSluiceJob* chunk[CHUNK];
    u32 pending = 0;
    batch->ClearDispatched();
    const u32 key = batch->GetKey();
    for (u32 i = 0; i < batch->GetTaskCount(); ++i) {
        EnSluiceTask* task = batch->GetTask(i);
        if (!task->IsEnabled() || task->GetStage() == EnSluiceTask::COMPLETION_STAGE)
            continue;
        const EnSluiceJobList& jobs = task->GetJobList();
        for (u32 j = 0; j < jobs.GetCount(); ++j) {
            EnSluiceJob* job = jobs.GetJob(j);
            job->m_bDone.store(false, std::memory_order_relaxed);
            job->m_pkBatch = batch;
            job->m_uBatchKey = key;
            job->m_uStage = task->GetStage();
            batch->AddDispatched(job);
            chunk[pending++] = job;
            if (pending == CHUNK) {
                m_pkWorkers->EnqueueAll(chunk, pending);
                pending = 0;
            }
        }
    }
    m_pkWorkers->EnqueueAll(chunk, pending);
    // This thread runs what it can of its own batch, then waits for the jobs the workers took: spinning first, as
    // they are running already and a yield on a busy machine gives the processor away for a whole time slice.
    constexpr u32 SPIN_POLLS = 4096;
    u32 rounds = 0, polls = 0, first = 0;
    for (;;) {
        if (m_pkWorkers->HelpWith(key))
            continue;
        while (first < batch->GetDispatchedCount() && batch->GetDispatched(first)->IsDone())
            ++first;
        if (first == batch->GetDispatchedCount())
            break;
        if (polls < SPIN_POLLS) {
            ++polls;
            ZrPlatformSpinPause();
        } else {
            WaitRound(batch, &rounds, false);
        }
    }
    // The completion task's no-op jobs run here, last, instead of being queued: on a worker they would only tell
    // the submit thread, which this thread stands in for.
    for (u32 i = 0; i < batch->GetTaskCount(); ++i) {
        EnSluiceTask* task = batch->GetTask(i);
        if (task->IsEnabled() && task->GetStage() == EnSluiceTask::COMPLETION_STAGE)
            for (u32 j = 0; j < task->GetJobList().GetCount(); ++j)
                task->GetJobList().GetJob(j)->Execute();
    }
    batch->FinishTasks();
    batch->SetState(EnSluiceBatch::STATE_COMPLETE);
    // Only a stopping submit thread waits for the dispatched count to reach 0, so a running one is not woken (each
    // waited batch woke the idle thread for nothing). Both sides are sequentially consistent: either this thread
    // sees the stop or the stopping submit thread sees the count.
    m_uDispatched.fetch_sub(1, std::memory_order_seq_cst);
    if (m_uState.load(std::memory_order_seq_cst) != STATE_RUNNING)
        Signal();
    batch->Release();
}

void EnSluiceScheduler::NotifyCompletion(EnSluiceBatch* batch)
{
    Notice* notice = static_cast<Notice*>(m_kFreeNotices.Pop());
    if (!notice)
        notice = EnNew<Notice>();
    notice->m_pkBatch = batch;
    m_kCompletions.Push(notice);
    Signal();
}

void EnSluiceScheduler::HandleNotices()
{
    while (Notice* notice = static_cast<Notice*>(m_kCompletions.Pop())) {
        EnSluiceBatch* batch = notice->m_pkBatch;
        m_kFreeNotices.Push(notice);
        batch->FinishTasks();
        batch->SetState(EnSluiceBatch::STATE_COMPLETE);
        m_uDispatched.fetch_sub(1, std::memory_order_acq_rel);
        batch->Release();
    }
}

// The scheduler's reference is kept until the completion is noticed: a client that drops its batch while the
// workers still run it must not have it reset under them.
void EnSluiceScheduler::ProcessBatch(EnSluiceBatch* batch)
{
    const u32 state = batch->GetState();
    if (state == EnSluiceBatch::STATE_SUBMITTED) {
        batch->Prepare();
        EnSluiceAnalyzer::Analyze(batch);
        batch->SetState(EnSluiceBatch::STATE_EXECUTING);
    } else if (state != EnSluiceBatch::STATE_EXECUTING) {
        batch->Release();
        return;
    }
    DispatchJobs(batch);
}

void EnSluiceScheduler::DispatchJobs(EnSluiceBatch* batch)
{
    m_uDispatched.fetch_add(1, std::memory_order_acq_rel);
    batch->ClearDispatched();
    for (u32 i = 0; i < batch->GetTaskCount(); ++i) {
        EnSluiceTask* task = batch->GetTask(i);
        if (!task->IsEnabled())
            continue;
        const EnSluiceJobList& jobs = task->GetJobList();
        for (u32 j = 0; j < jobs.GetCount(); ++j) {
            EnSluiceJob* job = jobs.GetJob(j);
            job->m_bDone.store(false, std::memory_order_relaxed);
            job->m_pkBatch = batch;
            job->m_uBatchKey = batch->GetKey();
            job->m_uStage = task->GetStage();
            m_pkWorkers->Enqueue(job);
            batch->AddDispatched(job);
        }
    }
}

void EnSluiceScheduler::ExecuteSerially(EnSluiceBatch* batch)
{
    batch->Prepare();
    EnSluiceAnalyzer::Analyze(batch);
    batch->SetState(EnSluiceBatch::STATE_EXECUTING);
    batch->ExecuteAll();
    batch->Release();
}

u32 EnSluiceScheduler::GetWorkerCount() const
{
    return m_pkWorkers ? m_pkWorkers->GetWorkerCount() : 0;
}

bool EnSluiceScheduler::SetParallel(bool parallel)
{
    if (parallel == IsParallel())
        return true;
    if (GetState() == STATE_RUNNING && m_pkWorkers) {
        if (parallel)
            return false;
        return SetWorkerCount(0);
    }
    if (parallel)
        return SetWorkerCount(DefaultWorkerCount());
    m_kLock.Enter();
    m_bParallel.store(false, std::memory_order_release);
    m_kLock.Leave();
    return true;
}

bool EnSluiceScheduler::SetWorkerCount(u32 count)
{
    ZrMutexScope control(m_kControl);
    if (count > EnSluiceWorkerPool::MAX_WORKERS)
        count = EnSluiceWorkerPool::MAX_WORKERS;
    const u32 current = GetWorkerCount();
    if (count == current)
        return true;
    if (current == 0) {
        m_pkWorkers = new EnSluiceWorkerPool(this, m_pfnWorkerAffinity);
        m_pkWorkers->CreateWorkers(count);
        m_kLock.Enter();
        m_pkSubmissions = EnNew<EnSluiceRing<EnSluiceBatch*>>(SUBMISSION_CAPACITY);
        m_bParallel.store(true, std::memory_order_release);
        m_kLock.Leave();
        CreateNotices(32);
        StartSubmitter();
        return true;
    }
    if (count == 0) {
        m_kLock.Enter();
        m_bParallel.store(false, std::memory_order_release);
        m_kLock.Leave();
        // Batches submitted before the switch still run threaded, to their end. The places are read in the order a
        // batch passes them (submissions, submit thread, workers): read the other way, a batch taken from the
        // submissions between two reads is seen in neither, and the stopping submit thread cancels it.
        for (;;) {
            const bool submitted = HasSubmissions();
            const bool submitterIdle =
                !m_pkSubmitter || (m_pkSubmitter->GetInFlight() == 0 && m_pkSubmitter->AreQueuesEmpty());
            if (!submitted && submitterIdle && m_uDispatched.load(std::memory_order_acquire) == 0)
                break;
            ZrPlatformThreadYield();
        }
        m_pkWorkers->WaitUntilIdle();
        StopSubmitThread();
        Stop();
        return true;
    }
    return m_pkWorkers->Resize(count);
}

//-----------------------------------------------------------------------------
// the library
//-----------------------------------------------------------------------------

void EnSluiceStartup()
{
    if (s_bStarted)
        return;
    s_bStarted = true;
    EnSluicePools::Create();
    EnSluiceScheduler* scheduler = new EnSluiceScheduler(EnSluiceScheduler::NOTICE_BUDGET);
    EnSluiceScheduler::SetInstance(scheduler);
    const EnStartupOptions* options = EnGetStartupOptions();
    if (options) {
        scheduler->SetParallel(options->m_bParallelExecution);
        scheduler->SetCallbacks(options->m_pfnWorkerCount, options->m_pfnSubmitAffinity, options->m_pfnWorkerAffinity);
    }
    scheduler->Init();
    scheduler->StartSubmitThread();
}

// The threads stop before the pools go, so batches still queued are cancelled into live pools.
void EnSluiceShutdown()
{
    if (!s_bStarted)
        return;
    EnSluiceScheduler* scheduler = EnSluiceScheduler::Get();
    scheduler->StopSubmitThread();
    scheduler->Stop();
    EnSluiceScheduler::SetInstance(nullptr);
    delete scheduler;
    EnSluicePools::Destroy();
    s_bStarted = false;
}

bool EnSluiceIsStarted()
{
    return s_bStarted;
}
