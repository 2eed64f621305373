// ZrTaskContext tests: nested begin and end, switching, groups, linking, waiting, and cancelling on destruction.
#include "rtti/ZrTaskContext.h"

#include "core/ZrSystem.h"
#include "core/ZrTaskSchedulerTestSupport.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr u32 MAIN = ZrTaskScheduler::MAIN_THREAD_KIND_MASK;

class ZrTaskContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrRttiTestStartSystem();
        m_pScheduler = ZrTaskScheduler::Get();
        ASSERT_NE(m_pScheduler, nullptr);
        m_pContext = new ZrTaskContext();
        ZrRefObject::AddRef(m_pContext);
    }
    void TearDown() override
    {
        ZrRefObject::Release(m_pContext);
        for (ZrTask* task : m_vTasks)
            task->Release();
        EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 0);
    }

    ZrTask* MakeTask(u32 affinity, ZrTaskJob* job = nullptr)
    {
        ZrTask* task = ZrTask::Create();
        task->SetAffinityMask(affinity);
        task->SetJob(job);
        m_vTasks.push_back(task);
        return task;
    }

    void Pump(ZrTaskWorkflow* workflow)
    {
        ZrTaskJobSlot* slot = m_pScheduler->CreateJobSlot(MAIN);
        while (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
            if (!m_pScheduler->RunTasks(slot, 3))
                ZrSleep(0);
        m_pScheduler->DestroyJobSlot(slot);
    }

    ZrTaskScheduler* m_pScheduler = nullptr;
    ZrTaskContext* m_pContext = nullptr;
    std::vector<ZrTask*> m_vTasks;
};
} // namespace

TEST_F(ZrTaskContextTest, DescriptorIsTheCoreModulesClass126)
{
    ZrRttiVirtualClass* rtti = ZrTaskContext::GetStaticRtti();
    ASSERT_NE(rtti, nullptr);
    EXPECT_EQ(rtti->GetTypeId(), 126u << 8);
    EXPECT_EQ(m_pContext->GetRtti(), rtti);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTaskContext"), rtti);
}

TEST_F(ZrTaskContextTest, NestedBeginsSubmitOnceAtTheOutermostEnd)
{
    ZrTaskWorkflow* outer = m_pContext->BeginWorkflow();
    ASSERT_NE(outer, nullptr);
    outer->AddRef();
    ZrTaskWorkflow* inner = m_pContext->BeginWorkflow();
    EXPECT_EQ(inner, outer); // one workflow is filled
    inner->AddTask(MakeTask(MAIN));
    EXPECT_EQ(m_pContext->GetSavedWorkflowCount(), 2u);

    m_pContext->EndWorkflow();
    EXPECT_EQ(outer->GetState(), ZrTaskWorkflow::STATE_NEW); // the nested end submits nothing
    EXPECT_EQ(m_pContext->GetCurrentWorkflow(), outer);

    m_pContext->EndWorkflow();
    EXPECT_EQ(outer->GetState(), ZrTaskWorkflow::STATE_PENDING);
    EXPECT_EQ(m_pContext->GetCurrentWorkflow(), nullptr);
    EXPECT_EQ(m_pContext->GetSavedWorkflowCount(), 0u);
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 1);

    // An end without a begin does nothing.
    m_pContext->EndWorkflow();
    EXPECT_EQ(m_pScheduler->GetPendingTaskCount(), 1);
    EXPECT_EQ(outer->GetState(), ZrTaskWorkflow::STATE_PENDING);

    Pump(outer);
    EXPECT_EQ(outer->GetState(), ZrTaskWorkflow::STATE_DONE);
    for (int i = 0; i < 1000 && outer->GetRefCount() != 1; ++i)
        ZrSleep(1);
    EXPECT_EQ(outer->GetRefCount(), 1); // the context kept no reference
    outer->Release();
}

TEST_F(ZrTaskContextTest, SwitchedWorkflowIsSubmittedAtItsEndAndTheOldOneComesBack)
{
    ZrTaskWorkflow* own = m_pContext->BeginWorkflow();
    own->AddRef();
    own->AddTask(MakeTask(ZrTask::AFFINITY_WORKERS));
    ZrTaskWorkflow* other = ZrTaskWorkflow::CreateWithTask(MakeTask(ZrTask::AFFINITY_WORKERS));
    m_pContext->SwitchWorkflow(other);
    EXPECT_EQ(m_pContext->GetCurrentWorkflow(), other);
    m_pContext->EndWorkflow();
    EXPECT_EQ(m_pContext->GetCurrentWorkflow(), own);
    EXPECT_NE(other->GetState(), ZrTaskWorkflow::STATE_NEW);
    EXPECT_EQ(own->GetState(), ZrTaskWorkflow::STATE_NEW);
    m_pContext->Wait();
    EXPECT_EQ(other->Wait(), ZrTaskWorkflow::STATE_DONE);
    m_pContext->EndWorkflow();
    EXPECT_EQ(m_pContext->GetCurrentWorkflow(), nullptr);
    EXPECT_EQ(own->Wait(), ZrTaskWorkflow::STATE_DONE);
    EXPECT_TRUE(m_pContext->IsDone());
    other->Release();
    own->Release();
}

TEST_F(ZrTaskContextTest, GroupHoldsTheSubmittedWorkflowUntilPolledDone)
{
    ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(false);
    m_pContext->SetWorkflowGroup(group);
    EXPECT_EQ(group->GetRefCount(), 2);
    m_pContext->SetWorkflowGroup(group); // the same pointer changes nothing
    EXPECT_EQ(group->GetRefCount(), 2);

    ZrTaskWorkflow* workflow = m_pContext->BeginWorkflow();
    workflow->AddRef();
    workflow->AddTask(MakeTask(MAIN));
    m_pContext->EndWorkflow();
    ASSERT_EQ(group->GetInFlightCount(), 1u);
    EXPECT_EQ(group->GetInFlight(0), workflow);
    EXPECT_FALSE(m_pContext->IsDone());

    Pump(workflow);
    EXPECT_TRUE(group->Poll());
    ASSERT_EQ(group->GetFinishedCount(), 1u);
    EXPECT_EQ(group->GetFinished(0), workflow);
    EXPECT_TRUE(m_pContext->IsDone());

    m_pContext->SetWorkflowGroup(nullptr);
    EXPECT_EQ(group->GetRefCount(), 1);
    group->Release();
    workflow->Release();
}

TEST_F(ZrTaskContextTest, LinkTaskAddsOnlyTheDependenciesItHas)
{
    ZrTask* a = MakeTask(MAIN);
    ZrTask* b = MakeTask(MAIN);
    m_pContext->LinkTask(a, b);
    EXPECT_EQ(a->GetDependencyCount(), 0u);
    EXPECT_EQ(b->GetDependencyCount(), 0u);

    ZrTask* prerequisite = MakeTask(MAIN);
    ZrTask* current = MakeTask(MAIN);
    m_pContext->SetPrerequisiteTask(prerequisite);
    m_pContext->SetCurrentTask(current);
    EXPECT_EQ(prerequisite->GetRefCount(), 2);
    m_pContext->LinkTask(a, b);
    ASSERT_EQ(a->GetDependencyCount(), 1u);
    EXPECT_EQ(a->GetDependency(0), prerequisite);
    ASSERT_EQ(current->GetDependencyCount(), 1u);
    EXPECT_EQ(current->GetDependency(0), b);

    // The following workflow waits for the current one, never for itself.
    ZrTaskWorkflow* following = ZrTaskWorkflow::Create();
    m_pContext->SetFollowingWorkflow(following);
    m_pContext->LinkTask(nullptr, nullptr);
    EXPECT_EQ(following->GetPredecessorCount(), 0u); // no current workflow yet
    ZrTaskWorkflow* workflow = m_pContext->BeginWorkflow();
    m_pContext->LinkTask(nullptr, nullptr);
    ASSERT_EQ(following->GetPredecessorCount(), 1u);
    EXPECT_EQ(following->GetPredecessor(0), workflow);
    m_pContext->SwitchWorkflow(following);
    m_pContext->LinkTask(nullptr, nullptr);
    EXPECT_EQ(following->GetPredecessorCount(), 1u);

    m_pContext->SetPrerequisiteTask(nullptr);
    EXPECT_EQ(prerequisite->GetRefCount(), 1);
    // Both workflows are empty: the ends submit them as done at once.
    m_pContext->EndWorkflow();
    m_pContext->EndWorkflow();
    EXPECT_EQ(following->GetState(), ZrTaskWorkflow::STATE_DONE);
    following->Release();
}

TEST_F(ZrTaskContextTest, DestroyingWaitsForRunningTasksAndCancelsPendingOnes)
{
    // Once as the context's current workflow (submitted by hand), once through its group.
    for (bool throughGroup : {false, true}) {
        ZrTaskContext* context = new ZrTaskContext();
        ZrRefObject::AddRef(context);
        ZrTaskWorkflowGroup* group = nullptr;
        if (throughGroup) {
            group = ZrTaskWorkflowGroup::Create(true);
            context->SetWorkflowGroup(group);
        }
        std::atomic<bool> gate{false};
        ZrTestRecordJob running;
        running.m_pGate = &gate;
        ZrTestRecordJob later;
        ZrTaskWorkflow* workflow = throughGroup ? ZrTaskWorkflow::Create() : context->BeginWorkflow();
        if (!throughGroup)
            workflow->AddRef();
        ZrTask* first = MakeTask(ZrTask::AFFINITY_WORKERS, &running);
        ZrTask* second = MakeTask(ZrTask::AFFINITY_WORKERS, &later);
        second->AddDependency(first);
        workflow->AddTask(first);
        workflow->AddTask(second);
        if (throughGroup) {
            context->SwitchWorkflow(workflow);
            context->EndWorkflow();
            ASSERT_EQ(group->GetInFlightCount(), 1u);
        } else {
            ASSERT_TRUE(m_pScheduler->SubmitWorkflow(workflow));
        }
        while (!running.m_bStarted.load())
            ZrSleep(0);
        EXPECT_FALSE(context->IsDone());
        // The gate opens once the release has marked the waiting task: opened earlier, the running task could end
        // first on a busy machine and let the waiting one run.
        std::thread opener([&] {
            for (u32 i = 0; i < 60000 && second->GetState() != ZrTask::STATE_CANCELLED; ++i)
                ZrSleep(1);
            gate.store(true);
        });
        ZrRefObject::Release(context);
        EXPECT_TRUE(gate.load()) << throughGroup; // it waited for the running task
        EXPECT_EQ(first->GetState(), ZrTask::STATE_DONE);
        EXPECT_EQ(second->GetState(), ZrTask::STATE_CANCELLED);
        EXPECT_EQ(later.m_iRuns.load(), 0);
        EXPECT_EQ(workflow->GetState(), ZrTaskWorkflow::STATE_CANCELLED);
        opener.join();
        if (group) {
            EXPECT_TRUE(group->Poll());
            group->Release();
        }
        for (int i = 0; i < 1000 && workflow->GetRefCount() != 1; ++i)
            ZrSleep(1);
        EXPECT_EQ(workflow->GetRefCount(), 1) << throughGroup;
        workflow->Release();
    }
}
