// ZrBuildingActivityManager tests: the definitions file and its refused children, vice codes and world-effect labels,
// today's activity from the BuildingActivity rows, initialising, and a change refused while another one loads.
#include "club/ZrBuildingActivityManager.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrSettings.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSystem.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
const char* const FILE_TEXT = R"(<GameplaySpecs>
  <Building Name="Clubhouse">
    <Activity Name="WineCellar" IsAvailable="true" IsActive="true" Vice="Vice_Alcohol"/>
    <Activity Name="Quiz" IsAvailable="false" IsActive="true" Vice="Vice_Ego"/>
    <Picture Name="x"/>
    <Activity Name="Broken" Vice="Vice_Food"/>
  </Building>
  <Building Name="GamesRoom">
    <Activity Name="CardTable" IsAvailable="false" Vice="Vice_Gambling"/>
    <Activity Name="Darts" IsAvailable="false" Vice="Vice_Darts"/>
  </Building>
</GameplaySpecs>)";

class BuildingActivityManagerTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestDataWorld::SetUp();
        m_pProviders = new ZrTestProviderScope;
        m_pProviders->m_pGame->m_kDate = ZrDate(2013, 9, 14, 10);
        m_kManager = new ZrBuildingActivityManager;
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kManager.Release();
        delete m_pProviders;
        ZrSettings::SetBoolUnsafe("ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_ACTIVITIES_AVAILABLE", false);
        ZrTestDataWorld::TearDown();
    }

    bool Load(const std::string& text)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        const std::u16string name = u"Activities" + std::u16string(1, char16_t(u'A' + m_uLoads++)) + u".xml";
        m_kFiles.Set(name, text);
        return m_kManager->LoadDefinitions(ZrPath(name.c_str()));
    }
    // Runs the main thread's share of the tasks until the context's work is done.
    static void RunUntilDone(ZrTaskContext* context)
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskJobSlot* slot = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
        while (!context->IsDone())
            if (!scheduler->RunTasks(slot, 3))
                ZrSleep(0);
        scheduler->DestroyJobSlot(slot);
    }
    u32 Warnings(const char* text) const { return ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, text); }
    static ZrLabel8 L(const char* name) { return ZrLabel8(name); }

    ZrMemoryXmlFiles m_kFiles;
    ZrTestProviderScope* m_pProviders = nullptr;
    ZrRefPtr<ZrBuildingActivityManager> m_kManager;
    u32 m_uMark = 0;
    u32 m_uLoads = 0;
    ZrUpdateContext m_kUpdate;
};
} // namespace

TEST_F(BuildingActivityManagerTest, TheDefinitionsSkipWrongChildrenAndCodeTheVices)
{
    EXPECT_FALSE(Load(FILE_TEXT));
    EXPECT_EQ(Warnings("Only expecting an <Activity> node."), 1u);
    EXPECT_EQ(m_kManager->GetBuildingCount(), 2u);
    const ZrBuildingActivityManager::Activity* cellar = m_kManager->FindActivity(L("Clubhouse"), L("WineCellar"));
    ASSERT_TRUE(cellar);
    EXPECT_TRUE(cellar->m_bAvailable && cellar->m_bActive);
    EXPECT_EQ(cellar->m_uVice, 65u);
    EXPECT_FALSE(m_kManager->FindActivity(L("Clubhouse"), L("Broken")));
    ASSERT_TRUE(m_kManager->FindActivity(L("GamesRoom"), L("Darts")));
    EXPECT_EQ(m_kManager->FindActivity(L("GamesRoom"), L("Darts"))->m_uVice, 0u);
    struct Case
    {
        const char16_t* m_pText;
        u32 m_uCode;
    };
    const Case cases[] = {{u"Vice_Food", 64},  {u"Vice_Alcohol", 65}, {u"Vice_Sex", 66}, {u"Vice_Party", 67},
                          {u"Vice_Gambling", 68}, {u"Vice_Ego", 69}, {u"vice_Food", 0}, {u"Food", 0},
                          {u"Vice_", 0},      {u"Vice_Foods", 0},    {u"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZrBuildingActivityManager::GetViceCode(ZrConstString16(c.m_pText)), c.m_uCode);
    EXPECT_TRUE(m_kManager->IsViceAvailable(65));
    EXPECT_FALSE(m_kManager->IsViceAvailable(68));
    EXPECT_TRUE(m_kManager->IsAnyActivityAvailable(L("Clubhouse")));
    EXPECT_FALSE(m_kManager->IsAnyActivityAvailable(L("GamesRoom")));
}

TEST_F(BuildingActivityManagerTest, WorldEffectLabelsAreTheNameWithTheirSuffix)
{
    EXPECT_EQ(ZrBuildingActivityManager::MakeWorldEffectLabel(ZrConstString16(u"WineCellar"), true).m_uValue,
              ZrLabel8("WineCellarActivated").m_uValue);
    EXPECT_EQ(ZrBuildingActivityManager::MakeWorldEffectLabel(ZrConstString16(u"WineCellar"), false).m_uValue,
              ZrLabel8("WineCellarDeactivated").m_uValue);
}

TEST_F(BuildingActivityManagerTest, OnlyARowOfTodayGivesACurrentActivity)
{
    ASSERT_FALSE(Load(FILE_TEXT));
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, 0u);
    ZrLabel8 byScript = L("x");
    m_kManager->ScriptGetCurrentActivity(L("Nowhere"), byScript);
    EXPECT_EQ(byScript.m_uValue, 0u);

    EXPECT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("WineCellar"), nullptr));
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, L("WineCellar").m_uValue);
    EXPECT_EQ(ZrBuildingActivityDataTable::GetBound()->GetLiveRowCount(), 1u);
    m_pProviders->m_pGame->m_kDate = ZrDate(2013, 9, 15, 9);
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, 0u);
    // A change writes the same row again, dated today.
    EXPECT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("Quiz"), nullptr));
    EXPECT_EQ(ZrBuildingActivityDataTable::GetBound()->GetLiveRowCount(), 1u);
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, L("Quiz").m_uValue);
    m_kManager->DeactivateActivity(L("Clubhouse"));
    EXPECT_EQ(ZrBuildingActivityDataTable::GetBound()->GetLiveRowCount(), 0u);
}

TEST_F(BuildingActivityManagerTest, ChangesTellTheGameDirectorWithTheirWorldEffect)
{
    ASSERT_FALSE(Load(FILE_TEXT));
    ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
    gomap.Clear();
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext);
    EXPECT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("WineCellar"), context.Get()));
    EXPECT_EQ(m_kManager->GetTaskContext(), context.Get());
    m_kManager->DeactivateActivity(L("Clubhouse"));
    // Nothing runs: no second message.
    m_kManager->DeactivateActivity(L("Clubhouse"));
    ASSERT_EQ(gomap.GetSentMessages().size(), 2u);
    struct Row
    {
        const char* m_pMessage;
        u32 m_uAttributes;
    };
    const Row rows[] = {{"BuildingActivityActivated", 4}, {"BuildingActivityDeactivated", 3}};
    for (const Row& row : rows) {
        const ZrGomapMessageManager::Message* sent = gomap.FindLast(L(row.m_pMessage));
        ASSERT_TRUE(sent) << row.m_pMessage;
        EXPECT_EQ(sent->m_pSender, m_kManager.Get());
        ASSERT_EQ(sent->m_kAttributes.size(), row.m_uAttributes) << row.m_pMessage;
        EXPECT_EQ(sent->m_kAttributes[0].m_kName.m_uValue, L("Building").m_uValue);
        EXPECT_EQ(sent->m_kAttributes[0].m_uValue, L("Clubhouse").m_uValue);
        EXPECT_EQ(sent->m_kAttributes[1].m_uValue, L("WineCellar").m_uValue);
        EXPECT_EQ(sent->m_kAttributes[2].m_kName.m_uValue, L("BuildingActivityActivatedWorldEffect").m_uValue);
        EXPECT_EQ(sent->m_kAttributes[2].m_uValue, L("WineCellarActivated").m_uValue);
    }
    EXPECT_EQ(gomap.FindLast(L("BuildingActivityActivated"))->m_kAttributes[3].m_uValue,
              reinterpret_cast<u64>(context.Get()));
    // Detaching ends the pending loads.
    EXPECT_EQ(m_kManager->GetPendingLoadCount(), 1u);
    m_kManager->OnTargetDetach(false);
    EXPECT_EQ(m_kManager->GetPendingLoadCount(), 0u);
    EXPECT_EQ(m_kManager->GetTaskContext(), nullptr);
    gomap.Clear();
}

TEST_F(BuildingActivityManagerTest, InitialisingStartsTheAvailableActiveActivities)
{
    for (const bool all : {false, true}) {
        ZrSettings::SetBoolUnsafe("ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_ACTIVITIES_AVAILABLE", all);
        m_kManager = new ZrBuildingActivityManager;
        ASSERT_FALSE(Load(FILE_TEXT));
        m_kManager->Initialise(nullptr);
        // Buildings and activities go in label order; the first active one that is available starts.
        const u32 first = std::min(L("WineCellar").m_uValue, L("Quiz").m_uValue);
        EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, all ? first : L("WineCellar").m_uValue);
        EXPECT_EQ(m_kManager->GetCurrentActivity(L("GamesRoom")).m_uValue, 0u);
        for (const char* activity : {"WineCellar", "Quiz"})
            EXPECT_EQ(m_kManager->IsActivityAvailable(L("Clubhouse"), L(activity)), all || activity[0] == 'W');
        for (const char* activity : {"CardTable", "Darts"})
            EXPECT_EQ(m_kManager->IsActivityAvailable(L("GamesRoom"), L(activity)), all);
        m_kManager->DeactivateActivity(L("Clubhouse"));
    }
}

TEST_F(BuildingActivityManagerTest, InitialisingMakesTheActivitiesTheUpgradesUnlockedAvailable)
{
    ASSERT_FALSE(Load(FILE_TEXT));
    ZrEnvironmentActivityDataTable* unlocked = ZrEnvironmentActivityDataTable::GetBound();
    ASSERT_NE(unlocked, nullptr);
    const ZrDbRowRef row = unlocked->CreateRow();
    ASSERT_FALSE(row.IsEmpty());
    ZrEnvironmentActivityDataTable::SetActivityHash(row.m_uRecord, L("CardTable").m_uValue);
    m_kManager->Initialise(nullptr);
    EXPECT_TRUE(m_kManager->IsActivityAvailable(L("GamesRoom"), L("CardTable")));
    EXPECT_FALSE(m_kManager->IsActivityAvailable(L("GamesRoom"), L("Darts")));
    // Available but not active: nothing starts.
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("GamesRoom")).m_uValue, 0u);
    m_kManager->DeactivateActivity(L("Clubhouse"));
}

TEST_F(BuildingActivityManagerTest, ASecondChangeDuringALoadIsRefused)
{
    ASSERT_FALSE(Load(FILE_TEXT));
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_TRUE(scheduler);
    ZrRefPtr<ZrTaskContext> loading(new ZrTaskContext);
    ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(false);
    loading->SetWorkflowGroup(group);
    // A main-thread task runs only when this thread runs it: the load stays under way until then.
    ZrTask* task = ZrTask::Create();
    task->SetAffinityMask(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    ZrTaskWorkflow* workflow = loading->BeginWorkflow();
    workflow->AddRef();
    workflow->AddTask(task);
    loading->EndWorkflow();
    ASSERT_FALSE(loading->IsDone());

    EXPECT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("WineCellar"), loading.Get()));
    EXPECT_FALSE(m_kManager->SetActivity(L("Clubhouse"), L("Quiz"), nullptr));
    EXPECT_EQ(Warnings("Can't enable a new building activity during the loading of another one!"), 1u);
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, L("WineCellar").m_uValue);
    // Another building may change meanwhile.
    EXPECT_TRUE(m_kManager->SetActivity(L("GamesRoom"), L("CardTable"), nullptr));

    ZrTaskJobSlot* slot = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    while (workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
        if (!scheduler->RunTasks(slot, 3))
            ZrSleep(0);
    scheduler->DestroyJobSlot(slot);
    group->Poll();
    ASSERT_TRUE(loading->IsDone());
    // The finished load is forgotten.
    EXPECT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("Quiz"), nullptr));
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, L("Quiz").m_uValue);
    loading->SetWorkflowGroup(nullptr);
    group->Release();
    workflow->Release();
    task->Release();
}

TEST_F(BuildingActivityManagerTest, TheBundledFileGivesOneActivityPerVice)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) +
                           "/Scripts/Gameplay/BuildingActivities/BuildingActivityDefinitions.xml",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    ASSERT_TRUE(Load(bytes.str()));
    EXPECT_EQ(m_kManager->GetBuildingCount(), 6u);
    ZrSettings::SetBoolUnsafe("ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_ACTIVITIES_AVAILABLE", true);
    m_kManager->Initialise(nullptr);
    for (u32 vice = 64; vice <= 69; ++vice) {
        std::vector<ZrLabel8> labels;
        EXPECT_TRUE(m_kManager->GetAvailableActivities(vice, labels)) << vice;
        EXPECT_EQ(labels.size(), 1u) << vice;
    }
}

namespace
{
// Collects the data of the collision requests delivered.
struct CollisionRequests
{
    static void OnRequest(void* object, const ZrEventMessage& message)
    {
        static_cast<CollisionRequests*>(object)->m_vData.push_back(message.GetData());
    }
    std::vector<void*> m_vData;
};
} // namespace

// In a level, a change takes the activity's scene instance out of the level, enables it on a worker and attaches it
// again on the main thread with the building's collision request, then resolves the agents' world effect; without a
// task context the three steps run at once. Deactivating resolves the "Deactivated" effect.
TEST_F(BuildingActivityManagerTest, AChangeInALevelLoadsItsSceneInThreeTasks)
{
    ZrTestEventsScope events;
    CollisionRequests requests;
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameRequestCollisionOnNavmesh,
                                           ZrEventDelegate{&requests, &CollisionRequests::OnRequest});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
    ASSERT_TRUE(level->AttachComponent(setups.Get()));
    ASSERT_TRUE(level->AttachComponent(m_kManager.Get()));
    ASSERT_FALSE(Load(FILE_TEXT));
    ZrRefPtr<ZrSceneInstance> cellar(new ZrSceneInstance());
    cellar->SetName(ZrString8("WineCellar"));
    ASSERT_TRUE(level->AttachSceneInstance(cellar.Get(), nullptr, nullptr));
    ZrRefPtr<ZrSceneObject> building(new ZrSceneObject());
    building->SetName(ZrString8("Clubhouse"));
    ASSERT_TRUE(level->AttachEntity(building.Get()));

    ZrRefPtr<ZrTaskContext> loading(new ZrTaskContext);
    ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(false);
    loading->SetWorkflowGroup(group);
    ASSERT_TRUE(m_kManager->SetActivity(L("Clubhouse"), L("WineCellar"), loading.Get()));
    EXPECT_EQ(level->FindSceneInstance(L("WineCellar")), nullptr);
    const u32 affinities[] = {ZrTask::AFFINITY_WORKERS, ZrTask::AFFINITY_MAIN_THREAD, ZrTask::AFFINITY_MAIN_THREAD};
    for (u32 i = 0; i < 3; ++i) {
        ZrTask* task = m_kManager->GetLoadTask(L("Clubhouse"), i);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetAffinityMask(), affinities[i]);
        EXPECT_EQ(task->GetDependencyCount(), i == 0 ? 0u : 1u);
        if (i > 0) {
            EXPECT_EQ(task->GetDependency(0), m_kManager->GetLoadTask(L("Clubhouse"), i - 1));
        }
    }
    EXPECT_FALSE(m_kManager->SetActivity(L("Clubhouse"), L("Quiz"), nullptr));
    EXPECT_TRUE(setups->GetResolvedEvents().empty());

    RunUntilDone(loading.Get());
    EXPECT_EQ(level->FindSceneInstance(L("WineCellar")), cellar.Get());
    EXPECT_EQ(setups->GetResolvedEvents(), std::vector<ZrLabel8>{L("WineCellarActivated")});
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(requests.m_vData, std::vector<void*>{building.Get()});

    // Finished: the next change goes ahead, at once without a context.
    m_kManager->DeactivateActivity(L("Clubhouse"));
    EXPECT_TRUE(m_kManager->SetActivity(L("GamesRoom"), L("CardTable"), nullptr));
    EXPECT_EQ(setups->GetResolvedEvents(),
              (std::vector<ZrLabel8>{L("WineCellarActivated"), L("WineCellarDeactivated"), L("CardTableActivated")}));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(requests.m_vData.size(), 2u);

    level->DetachAllComponents(false);
    loading->SetWorkflowGroup(nullptr);
    group->Release();
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameRequestCollisionOnNavmesh,
                                             ZrEventDelegate{&requests, &CollisionRequests::OnRequest});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
}

// The user's change from the request to the camera's return: the zoom camera flies to the building, which is asked to
// close (and taken from the buildings context while it holds it), the activity changes in three tasks once the
// building is closed, and the orbit camera, the interfaces and the input come back when the load has finished.
TEST_F(BuildingActivityManagerTest, AUserChangeZoomsInClosesTheBuildingLoadsAndZoomsOut)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrTestEventsScope events;
    const bool madeInput = ZrGameInputState::Create();
    const u32 mask = ZrInputChannel::GetGlobalMask();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ASSERT_TRUE(camera->AttachToActivity(level->GetMainActivity()));
    level->SetActiveCamera(camera.Get());
    camera->SetTranslation(ZrVec3(0.0f, -80.0f, 40.0f));
    camera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrGroundOrbitCameraController> orbit(new ZrGroundOrbitCameraController());
    ASSERT_TRUE(camera->AttachComponent(orbit.Get()));
    ASSERT_TRUE(camera->SetActiveController(orbit.Get()));
    ZrRefPtr<ZrStatisticsTracker> statistics(new ZrStatisticsTracker());
    ZrRefPtr<ZrPlaygroundGuiManager> gui(new ZrPlaygroundGuiManager());
    ZrRefPtr<ZrBuildingsContextComponent> buildings(new ZrBuildingsContextComponent());
    for (ZrComponent* component : {static_cast<ZrComponent*>(statistics.Get()), static_cast<ZrComponent*>(gui.Get()),
                                   static_cast<ZrComponent*>(buildings.Get()),
                                   static_cast<ZrComponent*>(m_kManager.Get())})
        ASSERT_TRUE(level->AttachComponent(component));
    ASSERT_TRUE(gui->Initialize(level.Get()));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ASSERT_FALSE(Load(FILE_TEXT));

    ZrRefPtr<ZrBuildingEntity> clubhouse(new ZrBuildingEntity());
    ZrRefPtr<ZrBuildingModel> model(new ZrBuildingModel());
    ASSERT_TRUE(clubhouse->SetSceneObject(model.Get()));
    clubhouse->SetName(ZrString8("Clubhouse"));
    // The zoom camera finds the focal target by the label of the building's scene object.
    model->SetName(ZrString8("Clubhouse"));
    ZrTagList tags;
    ZrTagList::Parse(tags, ZrConstString16(u"Interactable"));
    clubhouse->SetTags(tags);
    ASSERT_TRUE(clubhouse->AttachToActivity(level->GetMainActivity()));
    ZrRefPtr<ZrSceneObject> focal(new ZrSceneObject());
    focal->SetName(ZrString8("ClubhouseFocal"));
    ZrTagList::Parse(tags, ZrConstString16(u"CameraFocalTarget=Clubhouse"));
    focal->SetTags(tags);
    focal->SetSceneGraph(new ZrSceneGraph());
    focal->GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(20.0f, 10.0f, 0.0f));
    focal->GetSceneGraphRoot()->SetLocalScale(8.0f);
    level->GetGameplayInterpreter()->RegisterObject(focal.Get(), nullptr);
    model->StepState();
    ASSERT_EQ(model->GetState(), u32(ZrBuildingModel::STATE_CLOSED));
    // The camera holds the building open as it comes near.
    buildings->RestoreBuilding(clubhouse.Get());
    EXPECT_TRUE(buildings->IsOpenable(clubhouse.Get()));

    ZrBuildingZoomCameraController* zoom = m_kManager->GetZoomCamera();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetOwner(), camera.Get());
    // A building the level does not hold is refused before anything changes.
    EXPECT_FALSE(m_kManager->RequestActivityChange(L("Nowhere"), L("WineCellar")));
    EXPECT_FALSE(m_kManager->IsChangingActivity());
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), mask);
    EXPECT_EQ(camera->GetActiveController(), orbit.Get());
    ASSERT_TRUE(m_kManager->RequestActivityChange(L("Clubhouse"), L("WineCellar")));
    EXPECT_TRUE(m_kManager->IsChangingActivity());
    EXPECT_EQ(camera->GetActiveController(), zoom);
    EXPECT_EQ(statistics->GetStat(ZrString8("ZR_STAT_ACTIVITIES_CHANGED")), 1);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0u);
    EXPECT_FALSE(gui->GetHud()->AreMoviesVisible());
    // While a building changes, no activity building can be opened.
    EXPECT_FALSE(buildings->IsOpenable(clubhouse.Get()));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_TRUE(buildings->HasCloseRequest(clubhouse.Get(), L("ActivityChange").m_uValue));

    // Until the camera arrives only the HUD goes.
    m_kManager->Update(m_kUpdate);
    EXPECT_FALSE(gui->GetHud()->IsVisible());
    EXPECT_EQ(m_kManager->GetPendingLoadCount(), 0u);
    for (u32 i = 0; i < 40 && !zoom->IsFinished(); ++i) {
        m_kUpdate.SetUpdateTimeDelta(0.25f);
        zoom->Update(m_kUpdate);
    }
    ASSERT_TRUE(zoom->IsFinished());
    // Taken from the buildings context first: asked to close again, and waited for.
    m_kManager->Update(m_kUpdate);
    EXPECT_FALSE(buildings->IsHeld(clubhouse.Get()));
    EXPECT_EQ(m_kManager->GetPendingLoadCount(), 0u);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    // Closed: the change loads.
    m_kManager->Update(m_kUpdate);
    EXPECT_EQ(m_kManager->GetPendingLoadCount(), 1u);
    EXPECT_EQ(m_kManager->GetCurrentActivity(L("Clubhouse")).m_uValue, L("WineCellar").m_uValue);
    ZrTaskContext* loading = m_kManager->GetTaskContext();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->GetWorkflowGroup(), nullptr);
    EXPECT_FALSE(m_kManager->RequestActivityChange(L("Clubhouse"), L("Quiz")));
    EXPECT_EQ(Warnings("Can't enable a new building activity during the loading of another one!"), 1u);

    RunUntilDone(loading);
    m_kManager->Update(m_kUpdate);
    EXPECT_FALSE(m_kManager->IsChangingActivity());
    EXPECT_EQ(m_kManager->GetTaskContext(), nullptr);
    EXPECT_EQ(camera->GetActiveController(), orbit.Get());
    EXPECT_TRUE(gui->GetHud()->IsVisible());
    EXPECT_TRUE(gui->GetHud()->AreMoviesVisible());
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), mask);
    EXPECT_TRUE(buildings->IsHeld(clubhouse.Get()));
    // The change's close request is withdrawn: the building opens again.
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_FALSE(buildings->HasCloseRequest(clubhouse.Get(), L("ActivityChange").m_uValue));
    EXPECT_EQ(model->GetRequestedState(), u32(ZrBuildingModel::STATE_OPENING));

    level->GetGameplayInterpreter()->UnregisterObject(focal.Get(), nullptr);
    clubhouse->DetachFromActivity(false);
    level->DetachAllComponents(false);
    EXPECT_EQ(zoom->GetOwner(), nullptr);
    camera->DetachAllComponents(false);
    camera->DetachFromActivity(false);
    if (madeInput)
        ZrGameInputState::Destroy();
}
