// ZrTaskWorkflowGroup tests: in-flight and finished lists, flushing with a refusal part-way, waiting, clearing, cancelling.
#include "core/ZrTaskWorkflowGroup.h"

#include "core/ZrTaskSchedulerTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
constexpr u32 MAIN_KIND = ZrTaskScheduler::MAIN_THREAD_KIND_MASK;
const char* const BUSY = "Cannot submit a workflow which is being executed. Ignored\n";

class ZrTaskWorkflowGroupTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZrTestStartScheduler(0));
        m_pScheduler = ZrTaskScheduler::Get();
        m_pGroup = ZrTaskWorkflowGroup::Create(GetParam());
        ASSERT_NE(m_pGroup, nullptr);
        EXPECT_EQ(m_pGroup->IsThreadSafe(), GetParam());
    }
    void TearDown() override
    {
        if (m_pGroup)
            m_pGroup->Release();
        for (ZrTask* task : m_vTasks)
            task->Release();
        ZrTestStopScheduler();
    }

    // A workflow of one task with the given affinity (the caller holds it).
    ZrTaskWorkflow* MakeWorkflow(u32 affinity, ZrTestRecordJob* job = nullptr)
    {
        ZrTask* task = ZrTask::Create();
        task->SetAffinityMask(affinity);
        task->SetJob(job);
        m_vTasks.push_back(task);
        return ZrTaskWorkflow::CreateWithTask(task);
    }

    ZrTaskScheduler* m_pScheduler = nullptr;
    ZrTaskWorkflowGroup* m_pGroup = nullptr;
    std::vector<ZrTask*> m_vTasks;
};
} // namespace

TEST_P(ZrTaskWorkflowGroupTest, SubmittedWorkflowIsInFlightUntilPolledDone)
{
    std::atomic<bool> gate{false};
    ZrTestRecordJob job;
    job.m_pGate = &gate;
    ZrTaskWorkflow* workflow = MakeWorkflow(ZrTask::AFFINITY_WORKERS, &job);
    ASSERT_TRUE(m_pGroup->AddWorkflow(workflow));
    EXPECT_EQ(m_pGroup->GetInFlightCount(), 1u);
    EXPECT_EQ(workflow->GetRefCount(), 3); // caller, queue, group
    EXPECT_FALSE(m_pGroup->Poll());
    gate.store(true);
    while (!m_pGroup->Poll())
        ZrSleep(0);
    EXPECT_EQ(m_pGroup->GetInFlightCount(), 0u);
    ASSERT_EQ(m_pGroup->GetFinishedCount(), 1u);
    EXPECT_EQ(m_pGroup->GetFinished(0), workflow);
    EXPECT_EQ(workflow->GetState(), ZrTaskWorkflow::STATE_DONE);

    m_pGroup->Clear();
    EXPECT_EQ(m_pGroup->GetFinishedCount(), 0u);
    for (int i = 0; i < 1000 && workflow->GetRefCount() != 1; ++i)
        ZrSleep(1);
    EXPECT_EQ(workflow->GetRefCount(), 1);
    workflow->Release();
}

TEST_P(ZrTaskWorkflowGroupTest, RefusedWorkflowIsNotHeld)
{
    ZrTaskWorkflow* workflow = MakeWorkflow(ZrTask::AFFINITY_WORKERS);
    workflow->GetTask(0)->AddDependency(workflow->GetTask(0));
    EXPECT_FALSE(m_pGroup->AddWorkflow(workflow));
    EXPECT_EQ(m_pGroup->GetInFlightCount(), 0u);
    EXPECT_EQ(workflow->GetRefCount(), 1);
    EXPECT_TRUE(m_pGroup->Poll());
    workflow->Release();
}

TEST_P(ZrTaskWorkflowGroupTest, FlushRefusedPartWaySubmitsNoWorkflowTwice)
{
    ZrTaskWorkflow* first = MakeWorkflow(MAIN_KIND);
    ZrTaskWorkflow* refused = MakeWorkflow(MAIN_KIND);
    refused->GetTask(0)->AddDependency(refused->GetTask(0));
    ZrTaskWorkflow* third = MakeWorkflow(MAIN_KIND);
    ASSERT_TRUE(m_pGroup->QueueWorkflow(first));
    ASSERT_TRUE(m_pGroup->QueueWorkflow(refused));
    ASSERT_TRUE(m_pGroup->QueueWorkflow(third));
    EXPECT_EQ(m_pGroup->GetQueuedCount(), 3u);
    EXPECT_EQ(first->GetState(), ZrTaskWorkflow::STATE_NEW);

    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_FALSE(m_pGroup->Poll()) << poll;
        // The accepted one is in flight at once; the refused one and those behind it wait.
        ASSERT_EQ(m_pGroup->GetInFlightCount(), 1u) << poll;
        EXPECT_EQ(m_pGroup->GetInFlight(0), first);
        ASSERT_EQ(m_pGroup->GetQueuedCount(), 2u) << poll;
        EXPECT_EQ(m_pGroup->GetQueued(0), refused);
        EXPECT_EQ(m_pGroup->GetQueued(1), third);
        EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, BUSY), 0u) << poll;
        EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 1) << poll;
    }
    EXPECT_EQ(third->GetState(), ZrTaskWorkflow::STATE_NEW);

    // The refused and the never-submitted ones were in no queue, so not every workflow was removed.
    EXPECT_FALSE(m_pScheduler->CancelGroup(m_pGroup));
    EXPECT_EQ(first->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    m_pGroup->Clear();
    EXPECT_EQ(m_pGroup->GetQueuedCount(), 0u);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(refused->GetRefCount(), 1);
    EXPECT_EQ(third->GetRefCount(), 1);
    first->Release();
    refused->Release();
    third->Release();
}

TEST_P(ZrTaskWorkflowGroupTest, FlushSubmitsEveryQueuedWorkflowInOrder)
{
    ZrTaskWorkflow* workflows[3];
    for (ZrTaskWorkflow*& w : workflows) {
        w = MakeWorkflow(ZrTask::AFFINITY_WORKERS);
        ASSERT_TRUE(m_pGroup->QueueWorkflow(w));
    }
    m_pGroup->WaitAll();
    EXPECT_EQ(m_pGroup->GetQueuedCount(), 0u);
    EXPECT_EQ(m_pGroup->GetInFlightCount(), 0u);
    ASSERT_EQ(m_pGroup->GetFinishedCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(m_pGroup->GetFinished(i), workflows[i]);
        EXPECT_EQ(workflows[i]->GetState(), ZrTaskWorkflow::STATE_DONE);
    }
    EXPECT_TRUE(m_pGroup->Poll());
    m_pGroup->Clear();
    for (ZrTaskWorkflow* w : workflows) {
        for (int i = 0; i < 1000 && w->GetRefCount() != 1; ++i)
            ZrSleep(1);
        EXPECT_EQ(w->GetRefCount(), 1);
        w->Release();
    }
}

TEST_P(ZrTaskWorkflowGroupTest, CancelGroupRemovesPendingWorkflows)
{
    ZrTaskWorkflow* a = MakeWorkflow(MAIN_KIND);
    ZrTaskWorkflow* b = MakeWorkflow(MAIN_KIND);
    ASSERT_TRUE(m_pGroup->AddWorkflow(a));
    ASSERT_TRUE(m_pGroup->AddWorkflow(b));
    EXPECT_TRUE(m_pScheduler->CancelGroup(m_pGroup));
    EXPECT_EQ(a->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_EQ(b->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
    EXPECT_TRUE(m_pGroup->Poll());
    EXPECT_EQ(m_pGroup->GetFinishedCount(), 2u);
    a->Release();
    b->Release();
}

TEST_P(ZrTaskWorkflowGroupTest, ReleasedGroupReturnsToItsPoolEmpty)
{
    ZrTaskWorkflow* workflow = MakeWorkflow(ZrTask::AFFINITY_WORKERS);
    ASSERT_TRUE(m_pGroup->AddWorkflow(workflow));
    m_pGroup->WaitAll();
    ZrTaskWorkflowGroup* old = m_pGroup;
    m_pGroup->Release();
    m_pGroup = ZrTaskWorkflowGroup::Create(GetParam());
    EXPECT_EQ(m_pGroup, old); // recycled from the pool that matches
    EXPECT_EQ(m_pGroup->IsThreadSafe(), GetParam());
    EXPECT_EQ(m_pGroup->GetFinishedCount(), 0u);
    EXPECT_EQ(m_pGroup->GetRefCount(), 1);
    ZrTaskWorkflowGroup* other = ZrTaskWorkflowGroup::Create(!GetParam());
    EXPECT_NE(other, old);
    EXPECT_EQ(other->IsThreadSafe(), !GetParam());
    other->Release();
    for (int i = 0; i < 1000 && workflow->GetRefCount() != 1; ++i)
        ZrSleep(1);
    EXPECT_EQ(workflow->GetRefCount(), 1);
    workflow->Release();
}

INSTANTIATE_TEST_SUITE_P(LockedAndUnlocked, ZrTaskWorkflowGroupTest, testing::Bool());

TEST(ZrTaskWorkflowGroupThreadsTest, SharedGroupFromSeveralThreads)
{
    ASSERT_TRUE(ZrTestStartScheduler(0));
    ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true);
    std::atomic<i32> ran{0};
    struct CountJob : public ZrTaskJob
    {
        std::atomic<i32>* m_pRan;
        void Invoke() override { m_pRan->fetch_add(1); }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            CountJob job;
            job.m_pRan = &ran;
            for (int r = 0; r < 100; ++r) {
                ZrTask* task = ZrTask::Create();
                task->SetJob(&job);
                ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
                task->Release();
                if (r % 2)
                    group->AddWorkflow(workflow);
                else
                    group->QueueWorkflow(workflow);
                workflow->Release();
                group->Poll();
            }
            // The job lives on this stack: everything must have run before it goes.
            group->WaitAll();
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ran.load(), 400);
    EXPECT_TRUE(group->Poll());
    EXPECT_EQ(group->GetFinishedCount(), 400u);
    group->Release();
    ZrTestStopScheduler();
}
