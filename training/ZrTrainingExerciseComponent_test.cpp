// ZrTrainingExerciseComponent tests: an exercise made by the exercise manager from its definition takes its type's
// label, kit and start position at attach; its participants' training rounds fall every 200 s of the level clock and
// change skills, energy and the trained-last-day mark through the career managers as the shipped training data's
// entry gives; injuries are confirmed by the setting's share of draws; stopped timers run no round.
#include "training/ZrTrainingExerciseComponent.h"

#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
    const char* methods[] = {"IsCoachRequired",  "RestartExercise",  "PauseExercise",
                             "UpdateExerciseRound", "GetExerciseLabel", "GetExerciseDressingMode"};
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
