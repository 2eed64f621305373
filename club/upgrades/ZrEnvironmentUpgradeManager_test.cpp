// ZrEnvironmentUpgradeManager tests: scores and levels, the offer, punishment steps across attaches, the versions
// standing after InitialiseScene, the sequence's states (no fades without a transition component, the click, the
// empty scan), the two mends (version-0 items play once, an earned upgrade survives a save) and the toast focus.
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "club/upgrades/ZrPlaygroundUpgradeSequence.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Sequence = ZrPlaygroundUpgradeSequence;

// Gymnasium versions 1 (inactive), 2 and 3; a stand with 1 and 2. The goals branch: level 1 scores 10 and unlocks
// a sauna and two main-pitch exercises (and one at the small pitch, which no test level has); level 2 applies the gymnasium's next version (0); level 3 applies stand version 2. Food has three steps, the first with
// a running-track punishment exercise.
const char* const UPGRADE_DEFINITIONS = R"(<GameplaySpecs>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM" Object="Gym">
    <Version Number="1" SceneInstance="Gym_V1" IsActive="0"/>
    <Version Number="2" SceneInstance="Gym_V2" IsActive="1"/>
    <Version Number="3" SceneInstance="Gym_V3" IsActive="1"/>
    <Version Number="4" SceneInstance="Gym_V4"/>
  </Upgrade>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_STAND" Object="Stand">
    <Version Number="1" SceneInstance="Stand_V1" IsActive="1"/>
    <Version Number="2" SceneInstance="Stand_V2"/>
  </Upgrade>
  <ChallengeUpgradeBranch Type="GOALS_UPGRADE_BRANCH">
    <Level Number="1" ScoreValue="10">
      <ActivityApplicable Name="Sauna" Building="Gym" BuildingTextSetting="ZR_GYM" PopUp="false"/>
      <ExercisesApplicable Location="LOCATION_CATEGORY_MAIN_PITCH">
        <Exercise Type="EXERCISE_TYPE_SHOTS"/><Exercise Type="EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG"/>
      </ExercisesApplicable>
      <ExercisesApplicable Location="LOCATION_CATEGORY_SMALL_PITCH"><Exercise Type="EXERCISE_TYPE_SHOTS"/></ExercisesApplicable>
    </Level>
    <Level Number="2" ScoreValue="20"><UpgradeApplicable Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM" Number="0"/></Level>
    <Level Number="3" ScoreValue="30"><UpgradeApplicable Type="ENVIRONMENT_UPGRADE_TYPE_STAND" Number="2"/></Level>
    <Level Number="4" ScoreValue="5"><UpgradeChoice Type="ENVIRONMENT_UPGRADE_TYPE_STAND" Number="1"/></Level>
  </ChallengeUpgradeBranch>
  <Vice Type="Food">
    <PunishmentIndex Number="0">
      <ExercisesApplicable Location="LOCATION_CATEGORY_RUNNING_TRACK"><Exercise Type="EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG"/></ExercisesApplicable>
    </PunishmentIndex>
    <PunishmentIndex Number="1"/><PunishmentIndex Number="2"/>
  </Vice>
</GameplaySpecs>)";

const char* const UPGRADE_INSTANCES = R"(<stream>
  <object class="ZrSceneInstance" name="Gym_V1" scene_path="Piece.xml"/>
  <object class="ZrSceneInstance" name="Gym_V2" scene_path="Piece.xml"/>
  <object class="ZrSceneInstance" name="Gym_V3" scene_path="Piece.xml"/>
  <object class="ZrSceneInstance" name="Stand_V1" scene_path="Piece.xml"/>
  <object class="ZrSceneInstance" name="Stand_V2" scene_path="Piece.xml"/>
</stream>)";

class EnvironmentUpgradeManagerTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        ZrTestDataWorld::SetUp();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kFiles.Set(u"EnvironmentUpgradeDefinitions.xml", UPGRADE_DEFINITIONS);
        m_kFiles.Set(u"Piece.xml", "<object class=\"ZrLinkGroup\" name=\"Seat\"/>");
        m_kFiles.Set(u"Instances.xml", UPGRADE_INSTANCES);
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kOrbit = new ZrGroundOrbitCameraController();
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
        ASSERT_TRUE(m_kStream.Load(ZrPath(u"Instances.xml"), false)) << m_kStream.GetLastErrorMessage().CStr();
        for (const char* name : {"Gym_V1", "Gym_V2", "Gym_V3", "Stand_V1", "Stand_V2"}) {
            auto* instance = static_cast<ZrSceneInstance*>(m_kStream.GetScene()->FindObjectByName(ZrString8(name)));
            ASSERT_NE(instance, nullptr) << name;
            ASSERT_TRUE(instance->Disable());
            ASSERT_TRUE(m_kLevel->AttachSceneInstance(instance, nullptr, nullptr));
        }
        // The version-1 gymnasium stands enabled from the level's document, as a surplus piece would.
        ASSERT_TRUE(Instance("Gym_V1")->Enable());
        m_kManager = Attach();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kCamera->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        g_bGameBoolEnvironmentUpgradeDeactivateInterface = false;
        ZrTestDataWorld::TearDown();
    }

    ZrRefPtr<ZrEnvironmentUpgradeManager> Attach()
    {
        ZrRefPtr<ZrEnvironmentUpgradeManager> manager(new ZrEnvironmentUpgradeManager());
        EXPECT_TRUE(m_kLevel->AttachComponent(manager.Get()));
        return manager;
    }
    // What a save and a load carry: the reflected arrays (the rows stay in the database).
    void ReattachLikeALoad()
    {
        ZrRefPtr<ZrEnvironmentUpgradeManager> old = m_kManager;
        ASSERT_TRUE(m_kLevel->DetachComponent(old.Get()));
        m_kManager = new ZrEnvironmentUpgradeManager();
        std::memcpy(m_kManager->m_uCurrentLevel, old->m_uCurrentLevel, sizeof(old->m_uCurrentLevel));
        std::memcpy(m_kManager->m_uCurrentUpgradeLevel, old->m_uCurrentUpgradeLevel, sizeof(old->m_uCurrentLevel));
        std::memcpy(m_kManager->m_uLevelScore, old->m_uLevelScore, sizeof(old->m_uLevelScore));
        std::memcpy(m_kManager->m_uTotalScore, old->m_uTotalScore, sizeof(old->m_uTotalScore));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    ZrSceneInstance* Instance(const char* name) const { return m_kLevel->FindSceneInstance(ZrLabel8(name)); }
    bool Enabled(const char* name) const { return Instance(name)->GetActiveModule() != nullptr; }
    Sequence* Seq() const { return m_kManager->GetSequence(); }
    // Steps the manager until the sequence is idle or the steps run out; answers the states passed, in order.
    std::vector<std::string> Run(u32 steps, f32 dt = 1.0f)
    {
        std::vector<std::string> states;
        for (u32 i = 0; i < steps && !Seq()->IsIdle(); ++i) {
            m_kContext.SetUpdateTimeDelta(dt);
            m_kManager->Update(m_kContext);
            const char* name = Seq()->IsIdle() ? "idle" : Seq()->GetState()->m_pName;
            if (states.empty() || states.back() != name)
                states.emplace_back(name);
        }
        return states;
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrGameStream m_kStream;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGroundOrbitCameraController> m_kOrbit;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
    ZrRefPtr<ZrEnvironmentUpgradeManager> m_kManager;
    ZrUpdateContext m_kContext;
    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(EnvironmentUpgradeManagerTest, ScoresRiseOneLevelPerCheckAndUnlockTheLevel)
{
    // The gymnasium offers the sauna, locked: the unlock makes it available and, as no activity runs there, starts it.
    ZrRefPtr<ZrBuildingActivityManager> activities(new ZrBuildingActivityManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(activities.Get()));
    m_kFiles.Set(u"Activities.xml", R"(<GameplaySpecs><Building Name="Gym">
      <Activity Name="Sauna" IsAvailable="false" Vice="Vice_Party"/>
      <Activity Name="Quiz" IsAvailable="true" Vice="Vice_Ego"/></Building></GameplaySpecs>)");
    ASSERT_TRUE(activities->LoadDefinitions(ZrPath(u"Activities.xml")));
    EXPECT_FALSE(ZrEnvironmentUpgradeManager::IsActivityUnlocked(ZrLabel8("Sauna")));
    m_kManager->AddScore(GOALS_UPGRADE_BRANCH, 2.9f);
    EXPECT_EQ(m_kManager->m_uLevelScore[GOALS_UPGRADE_BRANCH], 2u);
    EXPECT_EQ(m_kManager->m_uTotalScore[GOALS_UPGRADE_BRANCH], 2u);
    EXPECT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 0u);

    // Three times the next level's score: one level per check.
    m_kManager->AddScore(GOALS_UPGRADE_BRANCH, 28.0f);
    m_kManager->CheckLevelUp(GOALS_UPGRADE_BRANCH);
    EXPECT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 1u);
    EXPECT_EQ(m_kManager->m_uLevelScore[GOALS_UPGRADE_BRANCH], 20u);
    EXPECT_EQ(ZrEnvironmentActivityDataTable::GetBound()->GetLiveRowCount(), 1u);
    EXPECT_TRUE(ZrEnvironmentUpgradeManager::IsActivityUnlocked(ZrLabel8("Sauna")));
    EXPECT_TRUE(activities->IsActivityAvailable(ZrLabel8("Gym"), ZrLabel8("Sauna")));
    // No game runs here, so no day holds the row: the started load shows the sauna's start.
    EXPECT_EQ(activities->GetPendingLoadCount(), 1u);
    EXPECT_NE(activities->GetLoadTask(ZrLabel8("Gym"), 0), nullptr);
    m_kManager->CheckLevelUp(GOALS_UPGRADE_BRANCH);
    EXPECT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 2u);
    EXPECT_EQ(m_kManager->m_uLevelScore[GOALS_UPGRADE_BRANCH], 0u);
    EXPECT_EQ(m_kManager->m_uTotalScore[GOALS_UPGRADE_BRANCH], 30u);
    // Level 2 applies an upgrade: the interface is offered for the branch.
    EXPECT_EQ(m_kGui->m_uOpenBuildingUpgradeCalls, 1u);
    EXPECT_EQ(m_kGui->m_uLastUpgradeBranch, u32(GOALS_UPGRADE_BRANCH));

    // The script method credits through reflection; an undefined next level changes nothing.
    ZrRttiArg args[2];
    args[0].Set<f32>(ZrRttiType<f32>::Get(), 7.5f);
    args[1].Set<u32>(ZrRttiType<u32>::Get(), GOALS_UPGRADE_BRANCH);
    ASSERT_TRUE(ZrToastAction::CallMethod(m_kManager.Get(), "LevelScoreIncreaseHandler", args, 2));
    EXPECT_EQ(m_kManager->m_uLevelScore[GOALS_UPGRADE_BRANCH], 7u);
    m_kManager->AddNextLevelScore(CLEAN_SHEET_UPGRADE_BRANCH);
    EXPECT_EQ(m_kManager->m_uTotalScore[CLEAN_SHEET_UPGRADE_BRANCH], 0u);
    m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 255;
    m_kManager->AddNextLevelScore(GOALS_UPGRADE_BRANCH);
    EXPECT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 255u);
    EXPECT_FALSE(m_kManager->IsUpgradePending());
}

TEST_F(EnvironmentUpgradeManagerTest, WithTheInterfaceOffAReachedLevelCountsItsUpgradeLevel)
{
    g_bGameBoolEnvironmentUpgradeDeactivateInterface = true;
    m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 3;
    m_kManager->AddNextLevelScore(GOALS_UPGRADE_BRANCH);
    EXPECT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 4u);
    EXPECT_EQ(m_kManager->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 4u);
    EXPECT_EQ(m_kGui->m_uOpenBuildingUpgradeCalls, 0u);
    // Choices only: nothing pending.
    EXPECT_FALSE(m_kManager->IsUpgradePending());
    std::vector<const ZrEnvironmentUpgradeDefinitions::UpgradeItem*> choices;
    m_kManager->CollectOpenChoices(GOALS_UPGRADE_BRANCH, 4, choices);
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(EnvironmentUpgradeManagerTest, BadBehaviourStepsOncePerAttachAndRepeats)
{
    std::vector<u32> indices;
    for (u32 attach = 0; attach < 4; ++attach) {
        ZrRttiArg arg;
        arg.Set<u32>(ZrRttiType<u32>::Get(), 64);
        ASSERT_TRUE(ZrToastAction::CallMethod(m_kManager.Get(), "OnBadBehaviourEvent", &arg, 1));
        ZrToastAction::CallMethod(m_kManager.Get(), "OnBadBehaviourEvent", &arg, 1);
        indices.push_back(m_kManager->m_uCurrentVicePunishmentIndex[0]);
        // The level loaded again: a new manager with the reflected index.
        const u8 index = m_kManager->m_uCurrentVicePunishmentIndex[0];
        ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
        m_kManager = new ZrEnvironmentUpgradeManager();
        m_kManager->m_uCurrentVicePunishmentIndex[0] = index;
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    EXPECT_EQ(indices, (std::vector<u32>{1, 2, 0, 1}));
}

TEST_F(EnvironmentUpgradeManagerTest, InitialisingStandsTheFirstActiveVersionAndSwitchesTheRestOff)
{
    ASSERT_TRUE(Enabled("Gym_V1"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(m_kManager->InitialiseScene());
    EXPECT_FALSE(Enabled("Gym_V1"));
    EXPECT_TRUE(Enabled("Gym_V2"));
    EXPECT_FALSE(Enabled("Gym_V3"));
    EXPECT_TRUE(Enabled("Stand_V1"));
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM), 2u);
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_STAND), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Part of the scene (environment upgrade) is needing to be disabled when initialising."),
              1u);
    // Nothing was earned: no scan.
    EXPECT_TRUE(Seq()->IsIdle());
}

TEST_F(EnvironmentUpgradeManagerTest, AVersionZeroItemPlaysTheNextVersionOnceWithoutFades)
{
    ASSERT_TRUE(m_kManager->InitialiseScene());
    m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 1;
    m_kManager->AddNextLevelScore(GOALS_UPGRADE_BRANCH);
    ASSERT_TRUE(m_kManager->IsUpgradePending());
    m_kManager->StartPendingUpgrades();
    EXPECT_TRUE(Seq()->IsInputLocked());
    EXPECT_FALSE(m_kGui->m_bInputEnabled);
    // No screen-transition component: the swap follows the wait at once, and the next scan finds nothing.
    EXPECT_EQ(Run(40), (std::vector<std::string>{"STATE_WAIT_STARTUP_UPGRADE", "STATE_STARTUP_UPGRADE",
                                                 "STATE_UPGRADE_TRANSITION", "STATE_WAIT_PERFORM_UPGRADE",
                                                 "STATE_PERFORM_UPGRADE", "STATE_POST_PERFORM_UPGRADE",
                                                 "STATE_SETUP_NEXT_UPGRADE", "STATE_END", "idle"}));
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM), 3u);
    EXPECT_FALSE(Enabled("Gym_V2"));
    EXPECT_TRUE(Enabled("Gym_V3"));
    EXPECT_FALSE(Seq()->IsInputLocked());
    EXPECT_TRUE(m_kGui->m_bInputEnabled);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kOrbit.Get());

    // Played once: a second scan ends at once, and a load does not play it again towards version 4.
    Seq()->StartScan();
    EXPECT_EQ(Run(5), (std::vector<std::string>{"STATE_END", "idle"}));
    ReattachLikeALoad();
    ASSERT_TRUE(m_kManager->InitialiseScene());
    EXPECT_TRUE(Seq()->IsIdle());
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM), 3u);
}

TEST_F(EnvironmentUpgradeManagerTest, AClickOnTheUpgradedObjectEndsTheWait)
{
    ASSERT_TRUE(m_kManager->InitialiseScene());
    const auto* level3 = m_kManager->GetDefinitions().FindLevelDefinition(GOALS_UPGRADE_BRANCH, 3);
    m_kManager->ApplyUpgrade(GOALS_UPGRADE_BRANCH, &level3->m_kUpgradeItems[0], 3);
    EXPECT_EQ(m_kManager->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 3u);
    Run(3, 0.5f);
    ASSERT_EQ(Seq()->GetState(), &Sequence::STATE_WAIT_PERFORM_UPGRADE);
    ZrRefPtr<ZrSceneObject> other(new ZrSceneObject());
    other->SetName(ZrString8("Gym"));
    Seq()->OnEntityClicked(other.Get());
    Seq()->OnEntityClicked(nullptr);
    EXPECT_EQ(Seq()->GetState(), &Sequence::STATE_WAIT_PERFORM_UPGRADE);
    ZrRefPtr<ZrSceneObject> stand(new ZrSceneObject());
    stand->SetName(ZrString8("Stand"));
    Seq()->OnEntityClicked(stand.Get());
    EXPECT_EQ(Seq()->GetState(), &Sequence::STATE_PERFORM_UPGRADE);
    Run(10, 0.5f);
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_STAND), 2u);
    EXPECT_TRUE(Enabled("Stand_V2"));
    EXPECT_FALSE(Enabled("Stand_V1"));
}

TEST_F(EnvironmentUpgradeManagerTest, WithoutAClickTheWaitEndsAfterItsTime)
{
    ASSERT_TRUE(m_kManager->InitialiseScene());
    const auto* level3 = m_kManager->GetDefinitions().FindLevelDefinition(GOALS_UPGRADE_BRANCH, 3);
    m_kManager->ApplyUpgrade(GOALS_UPGRADE_BRANCH, &level3->m_kUpgradeItems[0], 3);
    Run(2, 0.5f);
    ASSERT_EQ(Seq()->GetState(), &Sequence::STATE_WAIT_PERFORM_UPGRADE);
    Run(20, 0.5f); // 10 s: the deadline, not past it
    EXPECT_EQ(Seq()->GetState(), &Sequence::STATE_WAIT_PERFORM_UPGRADE);
    Run(1, 0.5f);
    EXPECT_EQ(Seq()->GetState(), &Sequence::STATE_PERFORM_UPGRADE);
}

TEST_F(EnvironmentUpgradeManagerTest, AnEmptyScanRestoresCameraAndInput)
{
    m_kCamera->SetActiveController(nullptr);
    Seq()->StartScan();
    EXPECT_TRUE(Seq()->IsInputLocked());
    EXPECT_EQ(Run(5), (std::vector<std::string>{"STATE_END", "idle"}));
    EXPECT_FALSE(Seq()->IsInputLocked());
    EXPECT_TRUE(m_kGui->m_bInputEnabled);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kOrbit.Get());
}

TEST_F(EnvironmentUpgradeManagerTest, AnUpgradeEarnedBeforeASaveIsPlayedAfterTheLoad)
{
    ASSERT_TRUE(m_kManager->InitialiseScene());
    m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 2;
    m_kManager->AddNextLevelScore(GOALS_UPGRADE_BRANCH);
    ASSERT_EQ(m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 3u);
    ReattachLikeALoad();
    EXPECT_FALSE(m_kManager->IsUpgradePending());
    ASSERT_TRUE(m_kManager->InitialiseScene());
    EXPECT_FALSE(Seq()->IsIdle());
    Run(40);
    EXPECT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_STAND), 2u);
    // A second load finds nothing left to play.
    ReattachLikeALoad();
    ASSERT_TRUE(m_kManager->InitialiseScene());
    EXPECT_TRUE(Seq()->IsIdle());
}

TEST_F(EnvironmentUpgradeManagerTest, AClickedMoveCameraToastFocusesTheGroundOrbitOverTheToastTime)
{
    ZrRefPtr<ZrToastManager> toasts(new ZrToastManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    ZrRefPtr<ZrSceneObject> stadium(new ZrSceneObject());
    stadium->SetName(ZrString8("Stadium"));
    ASSERT_TRUE(m_kLevel->AttachEntity(stadium.Get()));
    ZrFocusObjectToastAction focus(toasts.Get(), ZrString8("Stadium"));
    focus.Execute();
    EXPECT_TRUE(m_kOrbit->IsRunning());
    EXPECT_FLOAT_EQ(m_kOrbit->GetInterpolationTotalTime(), 4.0f);
    EXPECT_EQ(m_kOrbit->GetTargetSceneObject(), stadium.Get());
    ASSERT_TRUE(m_kLevel->DetachEntity(stadium.Get()));
}

TEST_F(EnvironmentUpgradeManagerTest, AReachedLevelAndAPunishmentStepMakeTheirLocationsExercisesAvailable)
{
    using Types = ZrTrainingExercisesDataTypes;
    using Training = ZrTrainingExerciseManager;
    ZrRefPtr<ZrToastManager> toasts(new ZrToastManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    ZrToast definition;
    definition.m_strText = ZrString16(u"New punishment at the %1");
    toasts->InsertDefinition(ZrConstString16(u"PunishmentExerciseAvailable"), definition);
    ZrSettings::SetString16Value("ZR_TEST_RUNNING_TRACK", ZrSettings::RIGHTS_CONFIG, ZrConstString16(u"running track"));
    ZrRefPtr<Training> training(new Training());
    training->AddDefinition(Training::Location{Types::LOCATION_CATEGORY_MAIN_PITCH, ZrString8(),
                                             {{Types::EXERCISE_TYPE_SHOTS, false}}});
    training->AddDefinition(Training::Location{Types::LOCATION_CATEGORY_RUNNING_TRACK, ZrString8("ZR_TEST_RUNNING_TRACK"),
                                             {{Types::EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG, false}}});
    ASSERT_TRUE(m_kLevel->AttachComponent(training.Get()));

    // Level 1: the main pitch's shots become available with their row; the exercise the pitch lacks and the
    // location the level lacks are passed over.
    m_kManager->AddNextLevelScore(GOALS_UPGRADE_BRANCH);
    EXPECT_TRUE(training->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_SHOTS)
                    ->m_bAvailable);
    ZrEnvironmentExerciseDataTable* rows = ZrEnvironmentExerciseDataTable::GetBound();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetLiveRowCount(), 1u);
    const ZrDbRowRef row = rows->GetRowAt(0);
    EXPECT_EQ(ZrEnvironmentExerciseDataTable::GetExerciseType(row.m_uRecord), u32(Types::EXERCISE_TYPE_SHOTS));
    EXPECT_EQ(ZrEnvironmentExerciseDataTable::GetLocationCategory(row.m_uRecord), u32(Types::LOCATION_CATEGORY_MAIN_PITCH));

    // A food misbehaviour: the running track's punishment exercise, a toast naming the place that opens it, no row.
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), 64);
    ASSERT_TRUE(ZrToastAction::CallMethod(m_kManager.Get(), "OnBadBehaviourEvent", &arg, 1));
    EXPECT_TRUE(training->GetDefinition(Types::LOCATION_CATEGORY_RUNNING_TRACK)
                    ->GetTypeDefinition(Types::EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG)
                    ->m_bAvailable);
    EXPECT_EQ(rows->GetLiveRowCount(), 1u);
    ASSERT_EQ(toasts->GetLogCount(), 1u);
    const ZrToast* toast = toasts->FindToast(1);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->m_strText == ZrString16(u"New punishment at the running track"));
    m_kLevel->DetachComponent(training.Get());
    m_kLevel->DetachComponent(toasts.Get());
}

// The level that unlocks a type at a location: branches in order, then their levels in order, then each unlock of a
// level; the position counts from the branch's first level. A type no unlock names there, or a location none names,
// answers nothing.
TEST_F(EnvironmentUpgradeManagerTest, TheFirstLevelWhoseUnlocksNameTheTypeAtTheLocationUnlocksIt)
{
    using Defs = ZrEnvironmentUpgradeDefinitions;
    const auto unlock = [](u32 category, std::vector<u32> types) {
        Defs::ExerciseUnlock u;
        u.m_uLocationCategory = category;
        u.m_kExerciseTypes = std::move(types);
        return u;
    };
    Defs::LevelDefinition first, second, other;
    first.m_kExerciseUnlocks = {unlock(1, {5, 7})};
    second.m_kExerciseUnlocks = {unlock(1, {9}), unlock(3, {5})};
    other.m_kExerciseUnlocks = {unlock(1, {9, 11})};
    auto& levels = m_kManager->GetDefinitions().m_kBranchLevels;
    levels.clear();
    levels[4] = {other};
    levels[2] = {first, second};
    const struct
    {
        u32 m_uCategory, m_uType;
        bool m_bFound;
        u32 m_uBranch, m_uLevel;
    } cases[] = {
        {1, 5, true, 2, 0}, {1, 7, true, 2, 0}, {1, 9, true, 2, 1},  {3, 5, true, 2, 1},
        {1, 11, true, 4, 0}, {1, 6, false, 0, 0}, {0, 5, false, 0, 0}, {3, 7, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << c.m_uCategory << ", type " << c.m_uType);
        u32 branch = 99, level = 99;
        ASSERT_EQ(m_kManager->FindUnlockingUpgrade(c.m_uCategory, c.m_uType, branch, level), c.m_bFound);
        if (c.m_bFound) {
            EXPECT_EQ(branch, c.m_uBranch);
            EXPECT_EQ(level, c.m_uLevel);
        }
    }
}
