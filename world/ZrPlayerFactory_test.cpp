// ZrPlayerFactory tests: two club-grounds players in one task context chain their tasks (the second's creation tasks
// come before the first's set-up, the second's set-up after the first's), the tasks run in that order where no
// scheduler runs, the last counted player is announced once with the dress pool emptied, a stream that made no
// player is still uncounted and announced, and the car's lights follow the hour.
#include "world/ZrPlayerFactory.h"

#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "data/ZrPlayerData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrParameterTable.h"
#include "tests/ZrPlayersLoadedCounter.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class PlayerFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        // Where no scheduler runs, ending a workflow runs it here.
        m_bHadScheduler = ZrTaskScheduler::Get() != nullptr;
        if (m_bHadScheduler)
            ZrTaskScheduler::Shutdown();
        if (!ZrEventsManager::Instance())
            ZrEventsManager::Create();
        ZrPlayerFactory::CreateJobLists();
        m_kEvents.Subscribe(true);
    }
    void TearDown() override
    {
        m_kEvents.Subscribe(false);
        ZrPlayerFactory::DestroyPendingJobs();
        if (m_bHadScheduler)
            ZrTaskScheduler::Start();
    }
    bool m_bHadScheduler = false;
    // Streams that do not exist: every creation leaves its handler empty (the factory logs why).
    void AddPlaygroundPlayer(ZrTaskContext* context)
    {
        const ZrPath none(u"Character\\Player\\Common\\XML\\NoSuchStream.xml");
        ZrPlayerFactory::SetupPlaygroundPlayerCreationTasks(ZrLabel8("PlaygroundPlayer"), none, nullptr, none,
                                                            nullptr, none, nullptr, ZrPlayerData(), nullptr,
                                                            context);
    }
    ZrPlayersLoadedCounter m_kEvents;
};

bool DependsOn(const ZrTask* task, const ZrTask* on)
{
    for (u32 i = 0; i < task->GetDependencyCount(); ++i)
        if (task->GetDependency(i) == on)
            return true;
    return false;
}
} // namespace

TEST_F(PlayerFactoryTest, TwoPlayersInOneContextChainTheirTasksAndAreAnnouncedOnce)
{
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    context->SetRunsInlineWithoutScheduler(true);
    ZrTaskWorkflow* workflow = context->BeginWorkflow();
    ZrPlayerFactory::BeginPlayersLoading();
    ZrPlayerFactory::BeginPlayersLoading();
    AddPlaygroundPlayer(context.Get());
    ZrTask* firstSetup = context->GetCurrentTask();
    AddPlaygroundPlayer(context.Get());
    ZrTask* secondSetup = context->GetCurrentTask();
    ASSERT_EQ(workflow->GetTaskCount(), 8u) << "three creation tasks and a set-up task each";
    EXPECT_EQ(firstSetup->GetAffinityMask(), u32(ZrTask::AFFINITY_MAIN_THREAD));
    for (u32 i = 0; i < 3; ++i) {
        ZrTask* first = workflow->GetTask(i);
        ZrTask* second = workflow->GetTask(4 + i);
        EXPECT_EQ(second->GetAffinityMask(), u32(ZrTask::AFFINITY_WORKERS));
        EXPECT_TRUE(DependsOn(firstSetup, first)) << i;
        EXPECT_TRUE(DependsOn(firstSetup, second)) << "the second's creation " << i << " before the first set-up";
    }
    EXPECT_TRUE(DependsOn(secondSetup, firstSetup)) << "the second set-up waits for the first";
    EXPECT_EQ(ZrPlayerFactory::GetPendingSetupJobCount(), 2u);

    // Some dress variants were drawn: the last player's finish empties the pool.
    ZrPlayerFactory::DrawDressVariant(6);
    ASSERT_GT(ZrPlayerFactory::GetDressVariantsLeft(), 0u);
    // No scheduler runs here: ending the workflow runs its tasks in their order, on this thread.
    firstSetup->AddRef();
    secondSetup->AddRef();
    context->EndWorkflow();
    EXPECT_EQ(firstSetup->GetState(), u32(ZrTask::STATE_DONE));
    EXPECT_EQ(secondSetup->GetState(), u32(ZrTask::STATE_DONE));
    firstSetup->Release();
    secondSetup->Release();
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    // Mend: no stream made a player, yet both were uncounted and announced.
    EXPECT_EQ(m_kEvents.m_uSingles, 2u);
    EXPECT_EQ(m_kEvents.m_kSinglesAtEachAll, std::vector<u32>{2u}) << "once, after both";
    EXPECT_EQ(m_kEvents.m_iPriority, 2147483646);
    EXPECT_EQ(ZrPlayerFactory::GetPlayersLoading(), 0);
    EXPECT_EQ(ZrPlayerFactory::GetDressVariantsLeft(), 0u);
    // The jobs stay until the factory's reset.
    EXPECT_EQ(ZrPlayerFactory::GetPendingSetupJobCount(), 2u);
    ZrPlayerFactory::DestroyPendingJobs();
    EXPECT_EQ(ZrPlayerFactory::GetPendingSetupJobCount(), 0u);
}

TEST_F(PlayerFactoryTest, TheCarsLightsBurnAtNight)
{
    const struct
    {
        u32 m_uHour;
        bool m_bOn;
    } rows[] = {{18, false}, {19, true}, {5, true}, {6, false}, {12, false}, {0, true}, {23, true}};
    for (const auto& row : rows)
        EXPECT_EQ(ZrPlayerFactory::AreLightsOnAt(row.m_uHour), row.m_bOn) << row.m_uHour;
}

TEST_F(PlayerFactoryTest, ScriptsSeeTheTwoTaskBuildingFunctionsAndTheMatchPlayersVariables)
{
    const ZrRttiGenericClass* type = ZrPlayerFactory::GetStaticRtti();
    std::vector<std::string> names;
    for (u32 i = 0; i < type->m_uStaticFunctionCount; ++i)
        names.push_back(type->m_pStaticFunctions[i].m_pName);
    EXPECT_EQ(names, (std::vector<std::string>{"SetupPlaygroundPlayerCreationTasks", "SetupMatchPlayerCreationTasks",
                                               "FillMatchPlayerParameters"}));
}

// A match player without a row cannot be dressed by the collections: no variables, false (his creation function
// then takes the plain footballer); no table, false.
TEST_F(PlayerFactoryTest, AMatchPlayerWithoutARowGetsNoKitVariables)
{
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    EXPECT_FALSE(ZrPlayerFactory::FillMatchPlayerParameters(table.Get(), ZrLabel8("MatchPlayer"), ZrPlayerData(),
                                                            nullptr));
    ZrString16 value;
    EXPECT_FALSE(table->GetParam(ZrString8("teamKit"), &value, nullptr));
    EXPECT_FALSE(table->GetParam(ZrString8("goalkeeperKit"), &value, nullptr));
    EXPECT_FALSE(ZrPlayerFactory::FillMatchPlayerParameters(nullptr, ZrLabel8("MatchPlayer"), ZrPlayerData(), nullptr));
}
