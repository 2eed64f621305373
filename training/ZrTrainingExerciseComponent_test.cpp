// ZrTrainingExerciseComponent tests: an exercise made by the exercise manager from its definition takes its type's
// label, kit and start position at attach; its participants' training rounds fall every 200 s of the level clock and
// change skills, energy and the trained-last-day mark through the career managers as the shipped training data's
// entry gives; injuries are confirmed by the setting's share of draws; stopped timers run no round. The base lines
// queues up, finds its pitch and nearer goal, dresses, places and reports failures; passing pairs start, then train.
#include "training/ZrTrainingExerciseComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingPassingComponent.h"
#include "world/ZrPlaceComponent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

std::string ReadGameFile(const char* relative)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A squad of 16 in a club level with the three career managers, the shipped training data and an exercise manager
// whose running track holds the long run as the test exercise ("RunScene.xml": root "RunRoot" with its start
// position 3 m ahead), on a 1 x 2 grid.
class TrainingExerciseComponentTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"InjuriesInfo.xml", ReadGameFile("/Scripts/Injuries/InjuriesInfo.xml"));
        m_pFiles->Set(u"TrainingInfo.xml", ReadGameFile("/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml"));
        m_pFiles->Set(u"RunScene.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream>
  <object class="ZrEntity" name="TrainingExerciseStartPosition"><translation value="0 3 0"/><scene_object class="ZrSceneObject"/></object>
  <object class="ZrEntity" name="RunRoot"><scene_object class="ZrSceneObject"/><attachment id="TrainingExerciseStartPosition"/></object>
</stream>)");
        m_bOwnsData = ZrTrainingExerciseData::Instance() == nullptr;
        if (m_bOwnsData)
            ZrTrainingExerciseData::CreateInstance();
        ZrTrainingExerciseData::Instance()->Clear();
        ASSERT_TRUE(ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));

        MakeSquad(16);
        Attach(m_kSkills);
        Attach(m_kEnergy);
        Attach(m_kInjuries);
        ASSERT_TRUE(m_kInjuries->AreDefinitionsLoaded());
        Deliver(&g_kEventGamePlayersLoaded);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        Attach(m_kManager);

        ZrTrainingExerciseDefinition track(Types::LOCATION_CATEGORY_RUNNING_TRACK, ZrString8("ZR_TRACK"), {});
        ZrTrainingExerciseDefinition::TypeDefinition run(Types::EXERCISE_TYPE_RUN, true);
        run.m_strName = ZrString8("LongRun");
        run.m_kNameLabel = ZrLabel8(run.m_strName);
        run.m_strClass = ZrString8("ZrTestExerciseComponent");
        run.m_strDressingMode = ZrString8("SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS");
        ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
        placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
        placement.m_strXml = ZrString16(u"RunScene.xml");
        placement.m_strEntity = ZrString16(u"RunRoot");
        run.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
        track.AddTypeDefinition(Types::EXERCISE_TYPE_RUN, run);
        m_kManager->AddDefinition(track);
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 c = 1; c <= 2; ++c)
            sectors.push_back({1, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(10.0f * c, 20.0f, 0.0f), 1.0f)});
        ASSERT_TRUE(m_kManager->SetCategoryGrid(Types::LOCATION_CATEGORY_RUNNING_TRACK, sectors));
    }
    void TearDown() override
    {
        if (m_kManager)
            m_kManager->OnPhaseSkip();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
        if (m_bOwnsData)
            ZrTrainingExerciseData::DestroyInstance();
        else
            ZrTrainingExerciseData::Instance()->Clear();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    // The long run placed at the track's first slot, with its component.
    ZrTestExerciseComponent* PlaceRun()
    {
        ZrTrainingExercise* exercise = m_kManager->AddExercise(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_LIGHT,
                                                               Types::LOCATION_CATEGORY_RUNNING_TRACK, 1);
        EXPECT_NE(exercise, nullptr);
        return exercise ? ZrRttiKindCast<ZrTestExerciseComponent>(exercise->GetComponent()) : nullptr;
    }
    const ZrTrainingExerciseData::Entry* LongRun() const
    {
        return ZrTrainingExerciseData::Instance()->FindEntry(ZrLabel8("LongRun"), ZrLabel8(),
                                                             Types::EXERCISE_LEVEL_LIGHT);
    }
    ZrGameTimer* Clock() const { return m_kLevel->GetGameTimer(); }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    bool m_bOwnsData = false;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
};

// Keeps an unsigned setting for one test.
struct UintSetting
{
    UintSetting(u32& value, u32 now) : m_rValue(value), m_uOld(value) { value = now; }
    ~UintSetting() { m_rValue = m_uOld; }
    u32& m_rValue;
    u32 m_uOld;
};
} // namespace

TEST_F(TrainingExerciseComponentTest, AtAttachTheExerciseTakesItsTypesLabelKitAndStartPosition)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetOwner(), m_kTraining.Get());
    EXPECT_EQ(component->GetExerciseLabel(), ZrLabel8("LongRun"));
    EXPECT_EQ(component->GetExerciseDressingMode(),
              Types::ParseDressingMode(ZrString8("SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS")));
    EXPECT_NE(component->GetExerciseDressingMode(), 7u);
    // The start position is the root's child where the slot put the root: 3 m ahead of (10, 20, 0).
    ASSERT_TRUE(component->m_bStarted);
    EXPECT_FLOAT_EQ(component->m_vStart.m_fX, 10.0f);
    EXPECT_FLOAT_EQ(component->m_vStart.m_fY, 23.0f);
}

TEST_F(TrainingExerciseComponentTest, ALongRunRoundThroughTheExerciseChangesStaminaEnergyAndTheTrainedMark)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    const ZrTrainingExerciseData::Entry* entry = LongRun();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_kImprovements[0].m_uCode, 2u) << "stamina";
    ZrPlayerBaseEntity* runner = Entity(0);
    ASSERT_TRUE(component->AddPlayer(runner, ZrLabel8()));
    ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(0), 0);
    ZrPlayerDataComponent* data = runner->GetDataComponent();
    const f32 before = data->GetSkillValue(2);
    const f32 energyBefore = runner->GetEnergy();

    // No injury is pending, so none is confirmed.
    EXPECT_FALSE(component->UpdateExerciseRound(runner));
    // Stamina: the skills formula with the entry's amount for one round's share of the day.
    ZrSkillsManager reference;
    const f32 share = 200.0f / (120.0f * 60.0f);
    EXPECT_FLOAT_EQ(data->GetSkillValue(2),
                    reference.ComputeNewSkillValue(data->GetBaseSkillValue(2), before,
                                                   entry->m_kImprovements[0].m_fAmount * share * 0.01f));
    EXPECT_GT(data->GetSkillValue(2), before);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(0)), 1);
    // Energy: what a round of the entry's cost, built by hand, takes from a player alike.
    ZrExerciseRound byHand;
    byHand.m_bUsesEnergy = true;
    byHand.m_fEnergyCost = entry->m_fEnergy;
    m_kEnergy->ConsumeTrainingEnergy(Entity(1), byHand);
    EXPECT_LT(runner->GetEnergy(), energyBefore);
    EXPECT_FLOAT_EQ(runner->GetEnergy(), Entity(1)->GetEnergy());

    // A player without an entry (an exercise label the data do not hold) gets nothing.
    component->SetExerciseLabel(ZrLabel8("NoSuchExercise"));
    const f32 after = data->GetSkillValue(2);
    EXPECT_FALSE(component->UpdateExerciseRound(runner));
    EXPECT_EQ(data->GetSkillValue(2), after);
}

TEST_F(TrainingExerciseComponentTest, ThreePlayersGetExactlyFiveRoundsOver1010SecondsOfTheLevelClock)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    for (u32 i = 0; i < 4; ++i)
        ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(i), 0);
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(component->AddPlayer(Entity(i), ZrLabel8()));
    EXPECT_FALSE(component->AddPlayer(Entity(0), ZrLabel8())) << "once a participant";
    ASSERT_EQ(Clock()->GetTimeFactor(), 20.0f);

    // Fixed 0.04 s update steps at the club days' 20 game seconds a second, until 1,010 s of level clock.
    const f32 start = Clock()->GetSeconds();
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    u32 steps = 0;
    while (Clock()->GetSeconds() - start < 1010.0f) {
        component->Update(context);
        Clock()->Advance(0.04f);
        ++steps;
    }
    EXPECT_GE(steps, 1262u);

    // The fourth player gets the same five rounds by hand, in the exercise's order: energy, then skills.
    const ZrExerciseRound round = LongRun()->ToRound();
    for (u32 r = 0; r < 5; ++r) {
        m_kEnergy->ConsumeTrainingEnergy(Entity(3), round);
        m_kSkills->OnExerciseRoundUpdate(round, Entity(3));
    }
    const ZrPlayerDataComponent* reference = Entity(3)->GetDataComponent();
    for (u32 i = 0; i < 3; ++i) {
        const ZrPlayerDataComponent* data = Entity(i)->GetDataComponent();
        for (u32 skill = 0; skill < ZrPlayerData::SKILL_COUNT; ++skill)
            EXPECT_FLOAT_EQ(data->GetSkillValue(skill), reference->GetSkillValue(skill)) << i << " " << skill;
        EXPECT_FLOAT_EQ(Entity(i)->GetEnergy(), Entity(3)->GetEnergy()) << i;
        EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(i)), 1) << i;
    }
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(3)), 0);
}

TEST_F(TrainingExerciseComponentTest, ARoundFallsOnlyStrictlyAfterItsLengthAndNeverWhileTheTimersAreStopped)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    ASSERT_TRUE(component->AddPlayer(Entity(0), ZrLabel8()));
    const f32 joined = Clock()->GetSeconds();
    ASSERT_EQ(component->GetParticipants()[0].second, joined);
    f32 stamina = data->GetSkillValue(2);
    const struct
    {
        f32 m_fAdd;
        bool m_bRound;
    } steps[] = {{200.0f, false}, {0.5f, true}, {200.0f, false}, {1.0f, true}};
    for (const auto& step : steps) {
        Clock()->AddSeconds(step.m_fAdd);
        component->UpdateRounds();
        EXPECT_EQ(data->GetSkillValue(2) > stamina, step.m_bRound) << Clock()->GetSeconds();
        stamina = data->GetSkillValue(2);
    }
    // Stopped: no round, however long; reset: the next falls a round length after now.
    component->StopRoundTimers();
    Clock()->AddSeconds(100000.0f);
    component->UpdateRounds();
    EXPECT_EQ(data->GetSkillValue(2), stamina);
    component->ResetRoundTimers();
    Clock()->AddSeconds(150.0f);
    component->UpdateRounds();
    EXPECT_EQ(data->GetSkillValue(2), stamina);
    Clock()->AddSeconds(51.0f);
    component->UpdateRounds();
    EXPECT_GT(data->GetSkillValue(2), stamina);
    // Removed, he has no more rounds.
    EXPECT_TRUE(component->RemovePlayer(Entity(0), false));
    EXPECT_FALSE(component->IsParticipant(Entity(0)));
    stamina = data->GetSkillValue(2);
    Clock()->AddSeconds(1000.0f);
    component->UpdateRounds();
    EXPECT_EQ(data->GetSkillValue(2), stamina);
    EXPECT_TRUE(component->RemovePlayer(Entity(0), false)) << "not a participant: still true";
}

TEST_F(TrainingExerciseComponentTest, PendingInjuriesAreConfirmedByTheSettingsShareOfDraws)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    const ZrExerciseRound round = LongRun()->ToRound();
    const struct
    {
        u32 m_uPercentage;
        bool m_bConfirmed;
    } cases[] = {{1, false}, {101, true}};
    for (const auto& c : cases) {
        UintSetting percentage(g_uTrainingInjuryConfirmationPercentage, c.m_uPercentage);
        for (u32 i = 0; i < 8; ++i) {
            ZrPlayerBaseEntity* player = Entity(c.m_bConfirmed ? 8 + i : i);
            m_kInjuries->SetFitPlayers(16);
            // A bonus of 1000 % makes the roll a hit.
            ASSERT_TRUE(m_kInjuries->ComputeTrainingInjury(round, player, 1000.0f)) << i;
            ASSERT_TRUE(m_kInjuries->HasPendingInjury(player));
            EXPECT_EQ(component->ConfirmInjury(player), c.m_bConfirmed) << c.m_uPercentage << " " << i;
            EXPECT_EQ(m_kInjuries->HasPendingInjury(player), !c.m_bConfirmed) << c.m_uPercentage << " " << i;
            EXPECT_EQ(!m_kInjuries->GetPlayerInjuryInfos(player).empty(), c.m_bConfirmed) << i;
        }
    }
    // Without a pending injury nothing is confirmed; removing a player drops his pending one.
    EXPECT_FALSE(component->ConfirmInjury(Entity(15)));
    m_kInjuries->SetFitPlayers(16);
    ASSERT_TRUE(m_kInjuries->ComputeTrainingInjury(round, Entity(1), 1000.0f));
    ASSERT_TRUE(component->AddPlayer(Entity(1), ZrLabel8()));
    EXPECT_TRUE(component->RemovePlayer(Entity(1), true));
    EXPECT_FALSE(m_kInjuries->HasPendingInjury(Entity(1)));
}

TEST_F(TrainingExerciseComponentTest, APhaseSkipTakesTheExercisesPlayersOutOfItBeforeItGoes)
{
    ZrTestExerciseComponent* placed = PlaceRun();
    ASSERT_NE(placed, nullptr);
    ZrRefPtr<ZrTestExerciseComponent> component(placed);
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(m_kTraining->AttachEntity(player.Get()));
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player.Get(), component.Get()));
    ASSERT_TRUE(component->IsParticipant(player.Get()));
    m_kManager->OnPhaseSkip();
    EXPECT_EQ(m_kManager->GetExerciseCount(), 0u);
    EXPECT_EQ(component->GetOwner(), nullptr);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(player.Get()), nullptr);
    EXPECT_FALSE(component->IsParticipant(player.Get()));
    EXPECT_TRUE(m_kTraining->IsPlayerAttached(player.Get())) << "he stays in the training, in no exercise";
    EXPECT_TRUE(m_kTraining->DetachEntity(player.Get()));
}

TEST_F(TrainingExerciseComponentTest, PausingAndTheScriptMethods)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->IsPaused());
    component->PauseExercise();
    EXPECT_TRUE(component->IsPaused());
    component->RestartExercise();
    EXPECT_FALSE(component->IsPaused());
    EXPECT_FALSE(component->IsCoachRequired());
    EXPECT_FALSE(component->OnExerciseEvent(Entity(0), ZrLabel8("EventPlayerReadyInQueue"))) << "no match player";
    EXPECT_FALSE(component->OnExerciseEvent(Entity(0), ZrLabel8("EventPlayerReady")));
    const auto* type = ZrRttiAsClass(ZrTrainingExerciseComponent::GetStaticRtti());
    ASSERT_NE(type, nullptr);
    // The table's methods, then the exercise the players' training behaviour tells exercises apart by.
    const char* methods[] = {"IsCoachRequired",     "SetCoach", "RestartExercise",  "PauseExercise",
                             "UpdateExerciseRound", "SetGoal",  "GetExerciseLabel", "GetExerciseDressingMode",
                             "GetTrainingExercise"};
    ASSERT_EQ(type->m_uMethodCount, std::size(methods));
    for (u32 i = 0; i < std::size(methods); ++i)
        EXPECT_STREQ(type->m_pMethods[i].m_pName, methods[i]);
}

TEST_F(TrainingExerciseComponentTest, ALongRunRoundInjuresOnlyWithItsEntrysCausesAndBodyPartsAndNoCauseNeverInjures)
{
    const ZrTrainingExerciseData::Entry* entry = LongRun();
    ASSERT_NE(entry, nullptr);
    const ZrExerciseRound round = entry->ToRound();
    ASSERT_TRUE(round.m_bCanInjure);
    ASSERT_NE(round.m_uInjuryCauses, 0u);
    ASSERT_NE(round.m_uInjuryBodyParts, 0u);
    // A bonus of 1000 per cent makes every roll a hit; twelve fit players are kept so each may be injured.
    for (u32 i = 0; i < 12; ++i) {
        m_kInjuries->SetFitPlayers(16);
        ZrPlayerBaseEntity* player = Entity(i);
        ASSERT_TRUE(m_kInjuries->ComputeTrainingInjury(round, player, 1000.0f)) << i;
        m_kInjuries->ApplyPendingInjuries(player, true);
        const std::vector<ZrInjuryManager::InjuryInfo> infos = m_kInjuries->GetPlayerInjuryInfos(player);
        ASSERT_EQ(infos.size(), 1u) << i;
        EXPECT_NE(infos[0].m_uCause & round.m_uInjuryCauses, 0u) << i << " " << infos[0].m_uCause;
        EXPECT_EQ(infos[0].m_uCategory & ~round.m_uInjuryBodyParts, 0u) << i << " " << infos[0].m_uCategory;
    }
    // The same entry without causes injures nobody, however the roll falls.
    ZrExerciseRound noCause = round;
    noCause.m_uInjuryCauses = 0;
    for (u32 i = 12; i < 16; ++i) {
        m_kInjuries->SetFitPlayers(16);
        EXPECT_FALSE(m_kInjuries->ComputeTrainingInjury(noCause, Entity(i), 1000.0f)) << i;
        EXPECT_FALSE(m_kInjuries->HasPendingInjury(Entity(i))) << i;
    }
}

namespace
{
// Footballers of the squad's first players, attached to the training (they carry training tasks).
class ExerciseBaseOperationsTest : public TrainingExerciseComponentTest
{
protected:
    void SetUp() override
    {
        TrainingExerciseComponentTest::SetUp();
        for (u32 i = 0; i < 3; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            player->SetName(ZrString8(("Footballer" + std::to_string(i)).c_str()));
            ASSERT_TRUE(player->BuildComponents());
            player->GetDataComponent()->SetPlayerData(ZrPlayerData(m_kPlayers[i]));
            ASSERT_NE(player->GetTrainingTasksComponent(), nullptr);
            ASSERT_TRUE(m_kTraining->AttachEntity(player.Get()));
            m_kFootballers.push_back(player);
        }
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        m_kFootballers.clear();
        TrainingExerciseComponentTest::TearDown();
    }
    ZrPlayerEntity* Footballer(u32 i) const { return m_kFootballers[i].Get(); }
    ZrPlayerTrainingTasksComponent* Tasks(u32 i) const { return Footballer(i)->GetTrainingTasksComponent(); }

    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
};

// Two pitches: the big one 105 x 68 m about the origin along x, the small one 40 x 30 m about (100, 0).
const char* const g_pTwoPitches =
    "<config><pitch name=\"BigPitch\" physics_scene=\"A\" center_x=\"0\" center_y=\"0\" center_z=\"0\" width=\"68\" "
    "length=\"105\" box_width=\"40\" box_length=\"16\" six_yards_box_width=\"18\" six_yards_box_length=\"6\" "
    "goal_width=\"7\" goal_length=\"2\" goal_high=\"2.4\" center_circle_radius=\"9\"/>"
    "<pitch name=\"SmallPitch\" physics_scene=\"B\" center_x=\"100\" center_y=\"0\" center_z=\"0\" width=\"30\" "
    "length=\"40\" box_width=\"20\" box_length=\"8\" six_yards_box_width=\"10\" six_yards_box_length=\"3\" "
    "goal_width=\"5\" goal_length=\"1\" goal_high=\"2\" center_circle_radius=\"5\"/></config>";
} // namespace

TEST_F(ExerciseBaseOperationsTest, PlaceQueueSendsEachPlayerToHisPlaceReadyWhenRunOrAlreadyThere)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    const ZrVec3 start(1.0f, 0.0f, 0.0f);
    const ZrVec3 step(5.0f, 0.0f, 0.0f);
    const ZrVec3 facing(0.0f, 1.0f, 0.0f);
    // The players stand at the origin: the first place is 1 m away (ready without run), the second 6 m.
    struct Case
    {
        bool m_bPaused;
        u32 m_uPlayers;
        bool m_bSingle;
        bool m_bRun;
        i32 m_aiModes[2]; // -1: not sent
    };
    const Case cases[] = {
        {true, 2, false, true, {-1, -1}},  // paused: nothing
        {false, 0, false, true, {-1, -1}}, // empty
        {false, 1, true, false, {-1, -1}}, // a lone player of a single queue is ready at once, not sent
        {false, 1, false, false, {1, -1}}, // not single: sent, ready where he stands
        {false, 2, false, false, {1, 0}},  // the second is 6 m from his place: not ready
        {false, 2, true, true, {1, 1}},    // running: both ready
    };
    for (const Case& c : cases) {
        std::vector<ZrPlayerBaseEntity*> queue;
        for (u32 i = 0; i < 2; ++i)
            Tasks(i)->SetNoTraining();
        for (u32 i = 0; i < c.m_uPlayers; ++i)
            queue.push_back(Footballer(i));
        if (c.m_bPaused)
            component->PauseExercise();
        component->PlaceQueue(queue, start, step, facing, c.m_bSingle, c.m_bRun);
        component->RestartExercise();
        for (u32 i = 0; i < 2; ++i) {
            const bool sent = Tasks(i)->IsInFsmState(ZrPlayerTrainingTasksComponent::MovingToPointState());
            EXPECT_EQ(sent, c.m_aiModes[i] >= 0) << &c - cases << " " << i;
            if (!sent || c.m_aiModes[i] < 0)
                continue;
            EXPECT_EQ(Tasks(i)->GetSubMode(), c.m_aiModes[i]) << &c - cases << " " << i;
            ASSERT_EQ(Tasks(i)->GetPath().size(), 1u);
            EXPECT_FLOAT_EQ(Tasks(i)->GetPath()[0].m_vPosition.m_fX, 1.0f + 5.0f * f32(i));
        }
    }
}

TEST_F(ExerciseBaseOperationsTest, ThePitchAndTheNearerGoalComeFromThePitchUtility)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetPitchLabel(), ZrLabel8("BigPitch"));
    ZrRefPtr<ZrTestExerciseComponent> fresh(new ZrTestExerciseComponent());
    EXPECT_FALSE(fresh->HasGoal()) << "no goal before one is set";
    component->SetGoal(ZrVec3(1.0f, 2.0f, 0.0f), ZrVec3(0.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(component->GetGoalDirection().m_fY, 1.0f) << "normalised";
    EXPECT_TRUE(component->HasGoal());
    fresh->SetGoal(ZrVec3(FLT_MAX, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(fresh->HasGoal()) << "the largest float stands for none";

    ZrPitchUtility* made = ZrPitchUtility::CreateInstance();
    ASSERT_NE(ZrPitchUtility::Instance(), nullptr);
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(g_pTwoPitches), u32(std::strlen(g_pTwoPitches)), &line);
    ASSERT_TRUE(root && ZrPitchUtility::Instance()->LoadPitchesRoot(root.Get()));
    const struct
    {
        ZrVec3 m_kAt;
        const char* m_pPitch;
    } pitches[] = {{ZrVec3(10.0f, 5.0f, 0.0f), "BigPitch"},
                   {ZrVec3(105.0f, 2.0f, 0.0f), "SmallPitch"},
                   {ZrVec3(300.0f, 0.0f, 0.0f), "GoaliePitch"}};
    for (const auto& c : pitches) {
        component->DeterminePitch(c.m_kAt);
        EXPECT_EQ(component->GetPitchLabel(), ZrLabel8(c.m_pPitch)) << c.m_pPitch;
    }

    component->DeterminePitch(ZrVec3(0.0f, 0.0f, 0.0f));
    const ZrPitchInfo* big = ZrPitchUtility::Instance()->FindPitch(ZrLabel8("BigPitch"));
    ASSERT_NE(big, nullptr);
    for (u32 side = 0; side < 2; ++side) {
        const ZrVec3& goal = big->GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        // A point 10 m in front of that goal.
        component->SetGoalNearestTo(ZrVec3(goal.m_fX * 0.8f, 3.0f, 0.0f));
        EXPECT_FLOAT_EQ(component->GetGoalPosition().m_fX, goal.m_fX) << side;
        EXPECT_NEAR(component->GetGoalDirection().SquaredLength(), 1.0f, 1e-5f) << side;
    }
    // Midway the first goal holds: the second must be nearer.
    component->SetGoalNearestTo(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(component->GetGoalPosition().m_fX,
                    big->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE).m_fX);
    if (made)
        ZrPitchUtility::DestroyInstance();
}

TEST_F(ExerciseBaseOperationsTest, DressPlaceFailureAndTheCoach)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    // Dressed by the training activity in the scrimmage vest of the standard uniform.
    component->DressForTraining(Footballer(0));
    EXPECT_EQ(Footballer(0)->GetCurrentVisualMode(), ZrTrainingActivity::GetTrainingVestMode(true, 7, false));
    component->DressForTraining(nullptr);

    // Placed in the exercise's scene root.
    component->PlaceInExercise(Footballer(1));
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(Footballer(1));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetPlace(), component->GetTrainingExercise()->GetTrainingExerciseEntity());

    // A player without a planner does not take the failure; it is kept as sent.
    ZrGomapMessageManager::Get().Clear();
    EXPECT_FALSE(component->SendExerciseFailure(Footballer(2)));
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("ExerciseFailure"), Footballer(2)), 1u);
    EXPECT_FALSE(component->SendExerciseFailure(nullptr));

    // The base takes no coach; without one, idling does nothing.
    EXPECT_FALSE(component->SetCoach(Footballer(2)));
    EXPECT_EQ(component->GetCoach(), nullptr);
    component->SetCoachIdle();
}

TEST_F(ExerciseBaseOperationsTest, LeavingTheExerciseLetsTheBallGoAndTheAiWait)
{
    ZrTestExerciseComponent* component = PlaceRun();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Footballer(0), component));
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(Footballer(0));
    ASSERT_NE(ai, nullptr);
    ai->SetBall(Footballer(1));
    Tasks(0)->SetMoveToPoint(ZrVec3(1.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 0);
    EXPECT_TRUE(component->RemovePlayer(Footballer(0), false));
    EXPECT_FALSE(component->IsParticipant(Footballer(0)));
    EXPECT_TRUE(Tasks(0)->IsInFsmState(ZrPlayerTrainingTasksComponent::NoTrainingState()));
    // The ball is cleared only for a player with both his AI and his animation.
    EXPECT_EQ(ai->GetBall(), ZrPlayerEntity::GetPlayerAnimationComponent(Footballer(0)) ? nullptr : Footballer(1));
}

TEST_F(ExerciseBaseOperationsTest, PassingPairsStartWhenBothAreReadyAndOnlyThenTakeRounds)
{
    ZrRefPtr<ZrTrainingPassingComponent> passing(new ZrTrainingPassingComponent());
    ASSERT_TRUE(m_kTraining->AttachComponent(passing.Get()));
    passing->SetExerciseLabel(ZrLabel8("Passing"));
    passing->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(2.0f, 0.0f, 0.0f));
    for (u32 i = 0; i < 3; ++i) {
        ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(i), 0);
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Footballer(i), passing.Get()));
    }
    EXPECT_FALSE(passing->AddPlayer(Footballer(0), ZrLabel8())) << "once";
    ASSERT_EQ(passing->GetPairs().size(), 2u);
    EXPECT_EQ(passing->GetPairs()[0].m_pFirst, Footballer(0));
    EXPECT_EQ(passing->GetPairs()[0].m_pSecond, Footballer(1));
    EXPECT_EQ(passing->GetPairs()[1].m_pFirst, Footballer(2));
    EXPECT_EQ(passing->GetPairs()[1].m_pSecond, nullptr);
    // Light level: the pair is centred on the spot along D, the next row 4 m along -y (S = D x up).
    const ZrVec3 places[] = {ZrVec3(-6.0f, 0.0f, 0.0f), ZrVec3(6.0f, 0.0f, 0.0f), ZrVec3(-6.0f, -4.0f, 0.0f)};
    // Each is sent to his place in his tasks' passes state, the first of a pair facing D, the second -D, calling for
    // the ball.
    const f32 facing[] = {1.0f, -1.0f, 1.0f};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_TRUE(Tasks(i)->IsInFsmState(ZrPlayerTrainingTasksComponent::TrainingPassesState())) << i;
        EXPECT_EQ(Tasks(i)->GetKind(), 1) << i;
        ASSERT_EQ(Tasks(i)->GetPoints().size(), 2u) << i;
        EXPECT_FLOAT_EQ(Tasks(i)->GetPoints()[0].m_fX, places[i].m_fX) << i;
        EXPECT_FLOAT_EQ(Tasks(i)->GetPoints()[0].m_fY, places[i].m_fY) << i;
        EXPECT_FLOAT_EQ(Tasks(i)->GetPoints()[1].m_fX, facing[i]) << i;
    }

    ZrUpdateContext context;
    const auto run = [&](f32 seconds) {
        const f32 start = Clock()->GetSeconds();
        while (Clock()->GetSeconds() - start < seconds) {
            passing->Update(context);
            Clock()->Advance(0.04f);
        }
    };
    run(300.0f);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(i)), 0) << "no pair has started " << i;

    // The tasks report arrival; the pair starts with its second player, the lone one waits.
    EXPECT_TRUE(Tasks(0)->SendPlayerReady());
    EXPECT_FALSE(passing->GetPairs()[0].m_bStarted);
    EXPECT_TRUE(Tasks(1)->SendPlayerReady());
    EXPECT_TRUE(passing->GetPairs()[0].m_bStarted);
    Tasks(2)->SendPlayerReady();
    EXPECT_FALSE(passing->GetPairs()[1].m_bStarted);
    run(201.0f);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(0)), 1);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(1)), 1);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(2)), 0);

    // The second leaves: the lone player of the next row fills his pair.
    ASSERT_TRUE(m_kTraining->DetachEntity(Footballer(1)));
    ASSERT_EQ(passing->GetPairs().size(), 1u);
    EXPECT_EQ(passing->GetPairs()[0].m_pFirst, Footballer(0));
    EXPECT_EQ(passing->GetPairs()[0].m_pSecond, Footballer(2));
    EXPECT_FALSE(passing->IsParticipant(Footballer(1)));
    // The exercise goes before its component does.
    EXPECT_TRUE(m_kTraining->DetachEntity(Footballer(0)));
    EXPECT_TRUE(m_kTraining->DetachEntity(Footballer(2)));
    EXPECT_TRUE(passing->GetParticipants().empty());
    m_kTraining->DetachComponent(passing.Get());
}

namespace
{
// The test exercise, hearing its events in order.
class HeardExerciseComponent : public ZrTestExerciseComponent
{
public:
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override
    {
        m_kHeard.emplace_back(entity, event);
        return true;
    }
    void Keep(ZrBallEntity* ball) { KeepBall(ball); }
    std::vector<std::pair<ZrEntity*, ZrLabel8>> m_kHeard;
};

template <class T> void PutBytes(std::vector<u8>& bytes, const T& value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A report record of the two actors as the physics scene keeps it: touching, one shape pair with one patch of the
// normal holding a point of each separation.
std::vector<u8> ContactRecord(const ZrPhysicsActor* first, const ZrPhysicsActor* second, const ZrVec3& normal,
                              const std::vector<f32>& separations)
{
    std::vector<u8> bytes;
    PutBytes(bytes, first);
    PutBytes(bytes, second);
    for (u32 i = 0; i < 6; ++i)
        PutBytes(bytes, 0.0f);
    PutBytes(bytes, u32(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH | ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH));
    PutBytes(bytes, u32(1));
    PutBytes(bytes, u32(4)); // the shape pair follows its table
    PutBytes(bytes, static_cast<const ZrPhysicsShape*>(nullptr));
    PutBytes(bytes, static_cast<const ZrPhysicsShape*>(nullptr));
    PutBytes(bytes, u32(1));
    PutBytes(bytes, u32(4)); // the patch follows its table
    PutBytes(bytes, normal.m_fX);
    PutBytes(bytes, normal.m_fY);
    PutBytes(bytes, normal.m_fZ);
    PutBytes(bytes, u32(separations.size()));
    for (u32 k = 0; k < separations.size(); ++k)
        PutBytes(bytes, u32(4 * separations.size() + ZrPhysicsContactPair::POINT_BYTES * k));
    for (f32 separation : separations) {
        for (u32 i = 0; i < 3; ++i)
            PutBytes(bytes, 0.0f);
        PutBytes(bytes, separation);
        PutBytes(bytes, 0.0f);
    }
    return bytes;
}

const ZrPhysicsContactPair& AsPair(const std::vector<u8>& bytes)
{
    return *reinterpret_cast<const ZrPhysicsContactPair*>(bytes.data());
}

// Players' and balls' bodies, and the goal's frame.
class ExerciseContactsTest : public ExerciseBaseOperationsTest
{
protected:
    void SetUp() override
    {
        ExerciseBaseOperationsTest::SetUp();
        m_kExercise = new HeardExerciseComponent();
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kExercise->Keep(m_kBall.Get());
        for (u32 i = 0; i < 3; ++i)
            m_kBodies.push_back(BodyOf(Footballer(i)));
        m_kBallBody = BodyOf(m_kBall.Get());
        for (const char* tag : {"Posts01", "Posts02", "GoalBody", "Net"}) {
            ZrRefPtr<ZrPhysicsActor> frame(new ZrPhysicsActor());
            ZrTagList tags;
            ZrTagList::Append(tags, ZrString8(tag));
            frame->SetTags(tags);
            m_kFrames.push_back(frame);
        }
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPhysicsActor>& body : m_kBodies)
            body->SetTargetEntity(nullptr, nullptr);
        if (m_kBallBody)
            m_kBallBody->SetTargetEntity(nullptr, nullptr);
        m_kExercise = nullptr;
        ExerciseBaseOperationsTest::TearDown();
    }
    static ZrRefPtr<ZrPhysicsActor> BodyOf(ZrEntity* entity)
    {
        if (!entity->GetSceneGraphRoot()) {
            EXPECT_TRUE(entity->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        }
        ZrRefPtr<ZrPhysicsActor> body(new ZrPhysicsActor());
        EXPECT_TRUE(body->SetTargetEntity(entity, nullptr));
        return body;
    }
    void Contact(const ZrPhysicsActor* first, const ZrPhysicsActor* second)
    {
        m_kExercise->OnContact(AsPair(ContactRecord(first, second, ZrVec3(1.0f, 0.0f, 0.0f), {-0.1f})));
    }
    const ZrPhysicsActor* Frame(const char* tag) const
    {
        for (const ZrRefPtr<ZrPhysicsActor>& frame : m_kFrames)
            if (ZrTagList::ContainsName(frame->GetTags(), ZrString8(tag)))
                return frame.Get();
        return nullptr;
    }

    ZrRefPtr<HeardExerciseComponent> m_kExercise;
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrPhysicsActor>> m_kBodies;
    ZrRefPtr<ZrPhysicsActor> m_kBallBody;
    std::vector<ZrRefPtr<ZrPhysicsActor>> m_kFrames;
};
} // namespace

TEST_F(ExerciseContactsTest, ContactsOfItsPlayersAndBallsRaiseTheExercisesEvents)
{
    using Heard = std::vector<std::pair<ZrEntity*, ZrLabel8>>;
    const ZrLabel8 players("EventPlayerPlayerCollision"), ball("EventPlayerBallCollision"),
        goal("EventBallGoalCollision");
    // Nobody of the exercise and none of its balls: nothing, whoever touches.
    ZrRefPtr<ZrBallEntity> stray(new ZrBallEntity());
    ZrRefPtr<ZrPhysicsActor> strayBody = BodyOf(stray.Get());
    Contact(m_kBodies[0].Get(), m_kBodies[1].Get());
    Contact(strayBody.Get(), Frame("Posts01"));
    Contact(m_kBodies[2].Get(), strayBody.Get());
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());
    // Its ball on the posts before anybody joined: nothing.
    Contact(m_kBallBody.Get(), Frame("Posts01"));
    Contact(Frame("Posts02"), m_kBallBody.Get());
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());
    strayBody->SetTargetEntity(nullptr, nullptr);

    ASSERT_TRUE(m_kExercise->AddPlayer(Footballer(1), ZrLabel8()));
    ASSERT_TRUE(m_kExercise->AddPlayer(Footballer(0), ZrLabel8()));
    const struct
    {
        const char* m_pName;
        const ZrPhysicsActor* m_pFirst;
        const ZrPhysicsActor* m_pSecond;
        Heard m_kHeard;
    } cases[] = {
        {"two players: the first of the pair", m_kBodies[2].Get(), m_kBodies[0].Get(), {{Footballer(2), players}}},
        {"the same the other way", m_kBodies[0].Get(), m_kBodies[2].Get(), {{Footballer(0), players}}},
        {"a player and the ball", m_kBallBody.Get(), m_kBodies[0].Get(), {{Footballer(0), ball}}},
        {"the ball on either post: the first participant", m_kBallBody.Get(), Frame("Posts02"),
         {{Footballer(1), goal}}},
        {"the posts first", Frame("Posts01"), m_kBallBody.Get(), {{Footballer(1), goal}}},
        {"the ball in the net", m_kBallBody.Get(), Frame("Net"), {}},
        {"two balls", m_kBallBody.Get(), m_kBallBody.Get(), {}},
    };
    for (const auto& c : cases) {
        m_kExercise->m_kHeard.clear();
        Contact(c.m_pFirst, c.m_pSecond);
        EXPECT_EQ(m_kExercise->m_kHeard, c.m_kHeard) << c.m_pName;
    }

    // A player already carrying the ball, at his feet or in his hands, raises nothing on touching it.
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(Footballer(0)->AddVisualMode(ZrLabel8("Carrying"), nullptr, animation.Get(), nullptr));
    Footballer(0)->SetVisualMode(ZrLabel8("Carrying"), true);
    for (const char* held : {"ball", "ball_in_hands", "head"}) {
        animation->SetObjectLabel(ZrLabel8(held));
        m_kExercise->m_kHeard.clear();
        Contact(m_kBodies[0].Get(), m_kBallBody.Get());
        EXPECT_EQ(m_kExercise->m_kHeard.size(), std::strcmp(held, "head") == 0 ? 1u : 0u) << held;
    }
}

TEST_F(ExerciseContactsTest, APlayerInTheGoalFrameIsPushedOutByTheDeepestPointAndKeepsHisHeight)
{
    ZrPlayerEntity* player = Footballer(0);
    ASSERT_TRUE(m_kExercise->AddPlayer(player, ZrLabel8()));
    const ZrVec3 at(10.0f, 5.0f, 0.7f);
    const ZrVec3 normal(0.6f, 0.8f, 0.5f);
    const std::vector<f32> points = {-0.1f, -0.3f, -0.3f + 1e-8f, -0.2f};
    // Without a goal the exercise leaves him where he is.
    player->SetTranslation(at);
    m_kExercise->OnContact(AsPair(ContactRecord(m_kBodies[0].Get(), Frame("GoalBody"), normal, points)));
    EXPECT_EQ(player->GetTranslation().m_fX, at.m_fX);
    m_kExercise->SetGoal(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f));
    // The normal points from the pair's second body to its first: away from the frame when he is first.
    const struct
    {
        bool m_bPlayerFirst;
        f32 m_fSign;
    } cases[] = {{true, 1.0f}, {false, -1.0f}};
    for (const auto& c : cases) {
        player->SetTranslation(at);
        const std::vector<u8> record =
            c.m_bPlayerFirst ? ContactRecord(m_kBodies[0].Get(), Frame("GoalBody"), normal, points)
                             : ContactRecord(Frame("GoalBody"), m_kBodies[0].Get(), normal, points);
        m_kExercise->OnContact(AsPair(record));
        const ZrVec3 out = player->GetTranslation();
        EXPECT_NEAR(out.m_fX, at.m_fX + c.m_fSign * 0.6f * 0.3f, 1e-5f) << c.m_bPlayerFirst;
        EXPECT_NEAR(out.m_fY, at.m_fY + c.m_fSign * 0.8f * 0.3f, 1e-5f) << c.m_bPlayerFirst;
        EXPECT_EQ(out.m_fZ, at.m_fZ) << "his height stays";
    }
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());
}

TEST_F(ExerciseContactsTest, TheExerciseHearsTheScenesContactsOnceUntilItIsDetached)
{
    ZrRefPtr<ZrPhysicsScene> scene(new ZrPhysicsScene());
    ASSERT_TRUE(scene->AttachPhysicsObject(m_kBallBody.Get()));
    ZrRefPtr<ZrEntity> nothing(new ZrEntity());
    EXPECT_FALSE(m_kExercise->ListenToContacts(nothing.Get())) << "no physical body";
    EXPECT_FALSE(m_kExercise->ListenToContacts(Footballer(2))) << "a body in no scene";
    ASSERT_TRUE(m_kExercise->ListenToContacts(m_kBall.Get()));
    EXPECT_EQ(m_kExercise->GetContactSource(), scene.Get());
    EXPECT_FALSE(m_kExercise->ListenToContacts(m_kBall.Get())) << "once";
    EXPECT_EQ(scene->GetContactDelegates().GetCount(), 1u);

    // A joining player's body in no scene comes into the heard one, and leaves it with him.
    ASSERT_TRUE(m_kExercise->AddPlayer(Footballer(0), ZrLabel8()));
    m_kExercise->AddPlayerToContacts(Footballer(0));
    EXPECT_EQ(m_kBodies[0]->GetPhysicsScene(), scene.Get());
    ASSERT_TRUE(m_kExercise->AddPlayer(Footballer(1), ZrLabel8()));
    const std::vector<u8> record = ContactRecord(m_kBodies[0].Get(), m_kBodies[1].Get(), ZrVec3(1.0f, 0.0f, 0.0f), {});
    scene->GetContactDelegates().Invoke2Pointers(scene.Get(), const_cast<u8*>(record.data()));
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].first, Footballer(0));
    EXPECT_TRUE(m_kExercise->RemovePlayer(Footballer(0), false));
    EXPECT_EQ(m_kBodies[0]->GetPhysicsScene(), nullptr);

    // Attached and detached, it hears no more and lets its balls go.
    ASSERT_TRUE(m_kTraining->AttachComponent(m_kExercise.Get()));
    ASSERT_TRUE(m_kTraining->DetachComponent(m_kExercise.Get()));
    EXPECT_EQ(m_kExercise->GetContactSource(), nullptr);
    EXPECT_EQ(scene->GetContactDelegates().GetCount(), 0u);
    EXPECT_FALSE(m_kExercise->OwnsBall(m_kBall.Get()));
    scene->DetachAllPhysicsObjects();
}

TEST_F(ExerciseContactsTest, ALonePlayerOfASingleQueueIsToldHeIsReadyAndTwoAreSentToTheirPlaces)
{
    using Heard = std::vector<std::pair<ZrEntity*, ZrLabel8>>;
    const ZrVec3 start(5.0f, 0.0f, 0.0f), step(2.0f, 0.0f, 0.0f), facing(0.0f, 1.0f, 0.0f);
    m_kExercise->PlaceQueue({Footballer(0)}, start, step, facing, true, false);
    EXPECT_EQ(m_kExercise->m_kHeard, (Heard{{Footballer(0), ZrLabel8("EventPlayerReady")}}));
    m_kExercise->m_kHeard.clear();
    m_kExercise->PlaceQueue({Footballer(0), Footballer(1)}, start, step, facing, true, false);
    EXPECT_TRUE(m_kExercise->m_kHeard.empty()) << "two in the queue: sent, not ready at once";
    m_kExercise->PauseExercise();
    m_kExercise->PlaceQueue({Footballer(0)}, start, step, facing, true, false);
    EXPECT_TRUE(m_kExercise->m_kHeard.empty()) << "paused: nothing";
}
