// ZrTaskScheduler tests: ordering, validation, affinity, the pump, cancellation, one processor, pools and determinism.
#include "core/ZrTaskSchedulerTestSupport.h"
#include "platform/ZrSanitizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr u32 MAIN = ZrTaskScheduler::MAIN_THREAD_KIND_MASK;

class ZrTaskSchedulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZrTestStartScheduler(0));
        m_pScheduler = ZrTaskScheduler::Get();
        ASSERT_NE(m_pScheduler, nullptr);
    }
    void TearDown() override { ZrTestStopScheduler(); }

    // Pumps the main-thread slot until the workflow is no longer pending.
    void PumpUntilFinished(ZrTaskWorkflow* workflow)
    {
        ZrTaskJobSlot* slot = m_pScheduler->CreateJobSlot(MAIN);
        while (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
            if (!m_pScheduler->RunTasks(slot, 3))
                ZrSleep(0);
        m_pScheduler->DestroyJobSlot(slot);
    }

    ZrTaskScheduler* m_pScheduler = nullptr;
};

// Tasks that are released (and so recycled) when the test ends.
struct TaskSet
{
    std::vector<ZrTask*> m_vTasks;
    std::vector<std::unique_ptr<ZrTestRecordJob>> m_vJobs;
    ~TaskSet()
    {
        for (ZrTask* task : m_vTasks)
            task->Release();
    }
    ZrTask* Add(std::atomic<i32>* sequence, u32 affinity = ZrTask::AFFINITY_DEFAULT)
    {
        m_vJobs.push_back(std::make_unique<ZrTestRecordJob>());
        m_vJobs.back()->m_pSequence = sequence;
        ZrTask* task = ZrTask::Create();
        task->SetJob(m_vJobs.back().get());
        task->SetAffinityMask(affinity);
        m_vTasks.push_back(task);
        return task;
    }
    ZrTestRecordJob& Job(size_t i) { return *m_vJobs[i]; }
};
} // namespace

TEST(ZrTaskSchedulerWorkerCountTest, AtLeastOneWorker)
{
    struct Row
    {
        u32 processors;
        u32 workers;
    };
    const Row rows[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {8, 7}, {32, 31}};
    for (const Row& r : rows)
        EXPECT_EQ(ZrTaskScheduler::GetWorkerCountFor(r.processors), r.workers) << r.processors;
}

TEST(ZrTaskSchedulerStartTest, RefusedWithoutThreadSystemAndOneProcessorStillRunsWorkerTasks)
{
    ZrLogger::Create();
    EXPECT_FALSE(ZrTaskScheduler::Start());
    EXPECT_EQ(ZrTaskScheduler::Get(), nullptr);

    // A single processor, injected: the worker-only task must still finish.
    ASSERT_TRUE(ZrTestStartScheduler(1));
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->GetWorkerCount(), 1u);
    {
        TaskSet set;
        ZrTask* task = set.Add(nullptr, ZrTask::AFFINITY_WORKERS);
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
        ASSERT_TRUE(scheduler->SubmitWorkflow(workflow));
        EXPECT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_DONE);
        EXPECT_EQ(set.Job(0).m_iRuns.load(), 1);
        EXPECT_NE(set.Job(0).m_uThread.load(), ZrThread::GetCurrentThreadIndex());
        workflow->Release();
    }
    ZrTestStopScheduler();
    EXPECT_EQ(ZrTaskScheduler::Get(), nullptr);
}

TEST_F(ZrTaskSchedulerTest, DependentTaskNeverRunsBeforeItsDependency)
{
    for (int round = 0; round < 50; ++round) {
        std::atomic<i32> sequence{0};
        TaskSet set;
        ZrTask* a = set.Add(&sequence);
        set.Job(0).m_uSleepMs = round % 5 == 0 ? 2 : 0;
        // B comes first in the array so that a scan reaches it before A.
        ZrTask* b = set.Add(&sequence);
        ASSERT_TRUE(b->AddDependency(a));
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        workflow->AddTask(b);
        workflow->AddTask(a);
        ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
        ASSERT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_DONE);
        EXPECT_EQ(set.Job(0).m_iOrder.load(), 0) << round;
        EXPECT_EQ(set.Job(1).m_iOrder.load(), 1) << round;
        EXPECT_EQ(a->GetState(), ZrTask::STATE_DONE);
        workflow->Release();
    }
}

TEST_F(ZrTaskSchedulerTest, PredecessorWorkflowFinishesFirst)
{
    std::atomic<i32> sequence{0};
    TaskSet set;
    ZrTask* first = set.Add(&sequence);
    set.Job(0).m_uSleepMs = 5;
    ZrTask* second = set.Add(&sequence);
    ZrTaskWorkflow* w1 = ZrTaskWorkflow::CreateWithTask(first);
    ZrTaskWorkflow* w2 = ZrTaskWorkflow::CreateWithTask(second);
    ASSERT_TRUE(w2->AddPredecessor(w1));
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(w2));
    ZrSleep(10);
    EXPECT_EQ(set.Job(1).m_iRuns.load(), 0); // w1 was not even submitted yet
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(w1));
    EXPECT_EQ(w2->Wait(), ZrTaskWorkflow::STATE_DONE);
    EXPECT_EQ(set.Job(0).m_iOrder.load(), 0);
    EXPECT_EQ(set.Job(1).m_iOrder.load(), 1);
    w2->Release();
    w1->Release();
}

TEST_F(ZrTaskSchedulerTest, InvalidWorkflowsAreRefusedAndNothingIsQueued)
{
    enum EShape
    {
        SELF,
        MUTUAL,
        CYCLE_BEHIND_FIRST, // a -> b -> c -> b: a is on no cycle, but its walk meets one
        FOREIGN,
    };
    struct Row
    {
        EShape shape;
        const char* message;
    };
    const Row rows[] = {
        {SELF, "Detected a cyclic dependency in a task workflow\n"},
        {MUTUAL, "Detected a cyclic dependency in a task workflow\n"},
        {CYCLE_BEHIND_FIRST, "Detected a cyclic dependency in a task workflow\n"},
        {FOREIGN, "Detected a dependency to a task not belonging to the same workflow\n"},
    };
    for (const Row& r : rows) {
        TaskSet set;
        ZrTask* a = set.Add(nullptr);
        ZrTask* b = set.Add(nullptr);
        ZrTask* c = set.Add(nullptr);
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        workflow->AddTask(a);
        workflow->AddTask(b);
        switch (r.shape) {
        case SELF:
            a->AddDependency(a);
            break;
        case MUTUAL:
            a->AddDependency(b);
            b->AddDependency(a);
            break;
        case CYCLE_BEHIND_FIRST:
            workflow->AddTask(c);
            a->AddDependency(b);
            b->AddDependency(c);
            c->AddDependency(b);
            break;
        case FOREIGN:
            b->AddDependency(c);
            break;
        }
        u32 before = ZrTestCountLog(ZrLogger::ERROR, r.message);
        u32 refusedBefore = ZrTestCountLog(ZrLogger::ERROR, "Cannot to submit a workflow. Ignored\n");
        EXPECT_FALSE(m_pScheduler->SubmitWorkflow(workflow)) << r.shape;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, r.message), before + 1) << r.shape;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot to submit a workflow. Ignored\n"), refusedBefore + 1);
        EXPECT_NE(workflow->GetState(), ZrTaskWorkflow::STATE_PENDING);
        EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
        EXPECT_EQ(workflow->GetRefCount(), 1); // no queue holds it
        workflow->Release();
    }
}

TEST_F(ZrTaskSchedulerTest, PendingWorkflowCannotBeSubmittedAgainAndEmptyOneIsDoneAtOnce)
{
    TaskSet set;
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(set.Add(nullptr, MAIN));
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    const char* busy = "Cannot submit a workflow which is being executed. Ignored\n";
    EXPECT_FALSE(m_pScheduler->SubmitWorkflow(workflow));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, busy), 1u);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 1);
    EXPECT_EQ(workflow->GetRefCount(), 2); // the caller's and the queue's
    EXPECT_TRUE(m_pScheduler->CancelWorkflow(workflow));
    workflow->Release();

    ZrTaskWorkflow* empty = ZrTaskWorkflow::Create();
    EXPECT_TRUE(m_pScheduler->SubmitWorkflow(empty));
    EXPECT_EQ(empty->GetState(), ZrTaskWorkflow::STATE_DONE);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Empty workflow submitted. Performance issue\n"), 1u);
    EXPECT_EQ(empty->GetRefCount(), 1);
    empty->Release();
}

TEST_F(ZrTaskSchedulerTest, MainThreadTasksRunOnlyInThePump)
{
    ZrTaskJobSlot* slot = m_pScheduler->CreateJobSlot(MAIN);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(m_pScheduler->RunTasks(slot, 3)); // nothing runnable

    TaskSet set;
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    for (int i = 0; i < 8; ++i)
        workflow->AddTask(set.Add(nullptr, i % 2 ? MAIN : ZrTask::AFFINITY_WORKERS));
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    ZrSleep(20);
    for (int i = 1; i < 8; i += 2)
        EXPECT_EQ(set.Job(i).m_iRuns.load(), 0) << i;
    while (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
        if (!m_pScheduler->RunTasks(slot, 3))
            ZrSleep(0);
    u32 self = ZrThread::GetCurrentThreadIndex();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(set.Job(i).m_iRuns.load(), 1) << i;
        if (i % 2)
            EXPECT_EQ(set.Job(i).m_uThread.load(), self) << i;
        else
            EXPECT_NE(set.Job(i).m_uThread.load(), self) << i;
    }
    workflow->Release();
    m_pScheduler->DestroyJobSlot(slot);
}

TEST_F(ZrTaskSchedulerTest, WhileOnlyMainThreadWorkWaitsEachFinishedTaskCostsTheWorkersAboutOnePassEach)
{
    // A main-thread task waits unpumped, so the workers park with work pending and every finished worker task wakes
    // them in turn: each should look over the queues about once, not again for every other worker looking at once.
    TaskSet set;
    ZrTaskWorkflow* waiting = ZrTaskWorkflow::Create();
    waiting->AddTask(set.Add(nullptr, MAIN));
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(waiting));
    const u64 workers = m_pScheduler->GetWorkerCount();
    const u64 before = m_pScheduler->GetPickPassCount();
    constexpr u32 ROUNDS = 100;
    constexpr u32 TASKS = 4;
    for (u32 round = 0; round < ROUNDS; ++round) {
        TaskSet work;
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        for (u32 i = 0; i < TASKS; ++i)
            workflow->AddTask(work.Add(nullptr, ZrTask::AFFINITY_WORKERS));
        ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
        while (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
            ZrSleep(0);
        workflow->Release();
    }
    const u64 passes = m_pScheduler->GetPickPassCount() - before;
    // Measured: about 1.2 passes per finished task and worker; each worker looking again while the others looked
    // gave 3 to 8 times as many.
    // Under the thread sanitizer the slowed threads overlap far more often, and the count says nothing of the pick.
    if (!ZR_TSAN)
        EXPECT_LE(passes, ROUNDS * (TASKS + workers) * 2) << workers << " workers";
    EXPECT_EQ(set.Job(0).m_iRuns.load(), 0);
    PumpUntilFinished(waiting);
    EXPECT_EQ(set.Job(0).m_iRuns.load(), 1);
    waiting->Release();
}

TEST_F(ZrTaskSchedulerTest, PumpRunsAtLeastOneTaskAndStopsWhenTheSliceIsUsed)
{
    ZrTaskJobSlot* slot = m_pScheduler->CreateJobSlot(MAIN);
    TaskSet set;
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    for (int i = 0; i < 6; ++i) {
        workflow->AddTask(set.Add(nullptr, MAIN));
        set.Job(i).m_uSleepMs = 4;
    }
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    // A slice of 0 ms: exactly one task, and the slice counts as used.
    EXPECT_TRUE(m_pScheduler->RunTasks(slot, 0));
    i32 ran = 0;
    for (int i = 0; i < 6; ++i)
        ran += set.Job(i).m_iRuns.load();
    EXPECT_EQ(ran, 1);
    // 6 ms: one task of at least 4 ms does not use it up, a second always does.
    EXPECT_TRUE(m_pScheduler->RunTasks(slot, 6));
    ran = 0;
    for (int i = 0; i < 6; ++i)
        ran += set.Job(i).m_iRuns.load();
    EXPECT_GE(ran, 2);
    EXPECT_LE(ran, 3);
    // A long slice runs the rest and then finds nothing.
    EXPECT_FALSE(m_pScheduler->RunTasks(slot, 100000));
    EXPECT_EQ(workflow->GetState(), ZrTaskWorkflow::STATE_DONE);
    workflow->Release();
    m_pScheduler->DestroyJobSlot(slot);
}

TEST_F(ZrTaskSchedulerTest, CancelSucceedsWhileEveryTaskIsPending)
{
    TaskSet set;
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    for (int i = 0; i < 4; ++i)
        workflow->AddTask(set.Add(nullptr, MAIN)); // no pump: they stay pending
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 4);
    EXPECT_TRUE(m_pScheduler->CancelWorkflow(workflow));
    EXPECT_EQ(workflow->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    EXPECT_EQ(workflow->GetRefCount(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(workflow->GetTask(i)->GetState(), ZrTask::STATE_CANCELLED);
    // Nothing runs afterwards, not even in a pump; a second cancel finds nothing.
    ZrTaskJobSlot* slot = m_pScheduler->CreateJobSlot(MAIN);
    EXPECT_FALSE(m_pScheduler->RunTasks(slot, 3));
    m_pScheduler->DestroyJobSlot(slot);
    EXPECT_FALSE(m_pScheduler->CancelWorkflow(workflow));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set.Job(i).m_iRuns.load(), 0);

    // Once finished, it can be submitted again after its tasks are reset.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(workflow->GetTask(i)->Reset());
        workflow->GetTask(i)->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
    }
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    EXPECT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_DONE);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set.Job(i).m_iRuns.load(), 1);
    workflow->Release();
}

TEST_F(ZrTaskSchedulerTest, CancelFailsWhileATaskRunsAndWaitsForIt)
{
    std::atomic<bool> gate{false};
    TaskSet set;
    ZrTask* running = set.Add(nullptr, ZrTask::AFFINITY_WORKERS);
    set.Job(0).m_pGate = &gate;
    ZrTask* after = set.Add(nullptr, ZrTask::AFFINITY_WORKERS);
    after->AddDependency(running);
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    workflow->AddTask(running);
    workflow->AddTask(after);
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
    while (!set.Job(0).m_bStarted.load())
        ZrSleep(0);
    // The gate opens once the cancel has marked the waiting task: opened earlier, the running task could end first
    // on a busy machine and let the waiting one run.
    std::thread opener([&] {
        for (u32 i = 0; i < 60000 && after->GetState() != ZrTask::STATE_CANCELLED; ++i)
            ZrSleep(1);
        gate.store(true);
    });
    EXPECT_FALSE(m_pScheduler->CancelWorkflow(workflow));
    EXPECT_TRUE(gate.load()); // it waited for the running task
    EXPECT_EQ(running->GetState(), ZrTask::STATE_DONE);
    EXPECT_EQ(after->GetState(), ZrTask::STATE_CANCELLED);
    EXPECT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_CANCELLED);
    opener.join();
    // The last running task took it out of its queue.
    for (int i = 0; i < 1000 && workflow->GetRefCount() != 1; ++i)
        ZrSleep(1);
    EXPECT_EQ(workflow->GetRefCount(), 1);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    EXPECT_EQ(set.Job(1).m_iRuns.load(), 0);
    workflow->Release();
}

// A cancel that meets the last running task as it finishes leaves the workflow to that task: had both taken it out
// of its queue, the task's worker would look for the queue node for ever and shutdown would wait for that worker.
TEST_F(ZrTaskSchedulerTest, CancelMeetingTheLastTaskAsItFinishesLeavesTheWorkflowToIt)
{
    for (u32 round = 0; round < 10000; ++round) {
        ZrTestRecordJob job;
        ZrTask* task = ZrTask::Create();
        task->SetJob(&job);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
        ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
        for (u32 spins = 0; !job.m_bStarted.load(); ++spins) {
            if (spins < 4096)
                __builtin_ia32_pause();
            else
                ZrSleep(0);
        }
        // The task has started: the workflow is never removed at once, and it ends.
        ASSERT_FALSE(m_pScheduler->CancelWorkflow(workflow)) << round;
        const u32 state = workflow->Wait();
        ASSERT_TRUE(state == ZrTaskWorkflow::STATE_DONE || state == ZrTaskWorkflow::STATE_CANCELLED) << round;
        for (u32 i = 0; i < 5000 && workflow->GetRefCount() != 1; ++i)
            ZrSleep(1);
        ASSERT_EQ(workflow->GetRefCount(), 1) << round;
        EXPECT_EQ(job.m_iRuns.load(), 1);
        workflow->Release();
        task->Release();
    }
}

TEST_F(ZrTaskSchedulerTest, WorkflowAfterACancelledPredecessorIsCancelled)
{
    TaskSet set;
    ZrTaskWorkflow* first = ZrTaskWorkflow::CreateWithTask(set.Add(nullptr, MAIN));
    ZrTaskWorkflow* second = ZrTaskWorkflow::CreateWithTask(set.Add(nullptr, ZrTask::AFFINITY_WORKERS));
    second->AddPredecessor(first);
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(first));
    ASSERT_TRUE(m_pScheduler->SubmitWorkflow(second));
    EXPECT_TRUE(m_pScheduler->CancelWorkflow(first));
    // Waiting on it returns instead of sleeping for ever.
    EXPECT_EQ(second->Wait(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_EQ(set.Job(1).m_iRuns.load(), 0);
    for (int i = 0; i < 1000 && second->GetRefCount() != 1; ++i)
        ZrSleep(1);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    second->Release();
    first->Release();
}

TEST_F(ZrTaskSchedulerTest, CancelAllEmptiesEveryQueue)
{
    TaskSet set;
    std::vector<ZrTaskWorkflow*> workflows;
    for (int i = 0; i < 5; ++i) {
        workflows.push_back(ZrTaskWorkflow::CreateWithTask(set.Add(nullptr, MAIN)));
        ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflows.back()));
    }
    m_pScheduler->CancelAll();
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    for (ZrTaskWorkflow* w : workflows) {
        EXPECT_EQ(w->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
        EXPECT_EQ(w->GetRefCount(), 1);
        w->Release();
    }
}

TEST_F(ZrTaskSchedulerTest, ReleasedObjectsAreRecycled)
{
    ZrTask* task = ZrTask::Create();
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
    task->Release();
    EXPECT_EQ(task->GetRefCount(), 1); // the workflow's
    i32 tasks = ZrTask::GetPoolCount();
    i32 workflows = ZrTaskWorkflow::GetPoolCount();
    workflow->Release();
    EXPECT_EQ(ZrTask::GetPoolCount(), tasks + 1);
    EXPECT_EQ(ZrTaskWorkflow::GetPoolCount(), workflows + 1);
    EXPECT_EQ(task->GetState(), ZrTask::STATE_FREE);
    ZrTask* again = ZrTask::Create();
    EXPECT_EQ(ZrTask::GetPoolCount(), tasks); // taken from the pool
    EXPECT_EQ(again->GetState(), ZrTask::STATE_NEW);
    EXPECT_EQ(again->GetAffinityMask(), ZrTask::AFFINITY_DEFAULT);
    EXPECT_EQ(again->GetDependencyCount(), 0u);
    EXPECT_EQ(again->GetJob(), nullptr);
    again->Release();
}

TEST_F(ZrTaskSchedulerTest, ManySubmittersAllFinish)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 200;
    std::atomic<i32> ran{0};
    struct CountJob : public ZrTaskJob
    {
        std::atomic<i32>* m_pRan;
        void Invoke() override { m_pRan->fetch_add(1); }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            CountJob job;
            job.m_pRan = &ran;
            for (int r = 0; r < ROUNDS; ++r) {
                ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
                ZrTask* prev = nullptr;
                for (int i = 0; i < 3; ++i) {
                    ZrTask* task = ZrTask::Create();
                    task->SetJob(&job);
                    if (prev)
                        task->AddDependency(prev);
                    workflow->AddTask(task);
                    task->Release();
                    prev = task;
                }
                if (!m_pScheduler->SubmitWorkflow(workflow) || workflow->Wait() != ZrTaskWorkflow::STATE_DONE)
                    ADD_FAILURE();
                workflow->Release();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ran.load(), THREADS * ROUNDS * 3);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
}

namespace
{
// A seeded graph of tasks: each value mixes the values of its dependencies, so the result depends only on the order
// the dependencies impose, not on which thread ran what.
struct MixJob : public ZrTaskJob
{
    u64 m_uValue = 0;
    u64 m_uSeed = 0;
    std::vector<MixJob*> m_vInputs;
    void Invoke() override
    {
        u64 v = m_uSeed;
        for (MixJob* input : m_vInputs)
            v = (v ^ input->m_uValue) * 0x100000001B3ull + 0x9E37;
        m_uValue = v;
    }
};

std::vector<u64> RunSeededGraph(u32 mask, u32 seed)
{
    std::vector<u64> values;
    if (!ZrTestStartScheduler(mask))
        return values;
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    constexpr int COUNT = 200;
    std::vector<std::unique_ptr<MixJob>> jobs;
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    std::vector<ZrTask*> tasks;
    u32 state = seed;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < COUNT; ++i) {
        jobs.push_back(std::make_unique<MixJob>());
        jobs.back()->m_uSeed = next();
        ZrTask* task = ZrTask::Create();
        task->SetJob(jobs.back().get());
        for (int d = 0; i > 0 && d < 3; ++d) {
            int input = static_cast<int>(next() % static_cast<u32>(i));
            jobs.back()->m_vInputs.push_back(jobs[input].get());
            task->AddDependency(tasks[input]);
        }
        tasks.push_back(task);
    }
    // Added in a shuffled order so that the scan order differs from the creation order.
    for (int i = 0; i < COUNT; ++i)
        workflow->AddTask(tasks[(i * 7919) % COUNT]);
    if (scheduler->SubmitWorkflow(workflow) && workflow->Wait() == ZrTaskWorkflow::STATE_DONE)
        for (auto& job : jobs)
            values.push_back(job->m_uValue);
    workflow->Release();
    for (ZrTask* task : tasks)
        task->Release();
    ZrTestStopScheduler();
    return values;
}
} // namespace

TEST(ZrTaskSchedulerDeterminismTest, OneAndManyWorkersGiveTheSameResults)
{
    const u32 seeds[] = {1, 77, 123456};
    for (u32 seed : seeds) {
        std::vector<u64> one = RunSeededGraph(1, seed);
        std::vector<u64> many = RunSeededGraph(0, seed);
        ASSERT_EQ(one.size(), 200u) << seed;
        EXPECT_EQ(one, many) << seed;
    }
}
