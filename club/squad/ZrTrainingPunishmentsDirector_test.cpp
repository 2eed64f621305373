// ZrTrainingPunishmentsDirector_test: violations and their rows, the strictness of the rules they break, the arrival
// check, the exercise states with their grading, and the director as the club's punishment source.
#include "club/squad/ZrTrainingPunishmentsDirector.h"

#include "ai/ZrGomap.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataTables.h"
#include "match/ZrPlayerEntity.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"
#include "screens/club/ZrClubPlayerState.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSquadTestClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
using D = ZrTrainingPunishmentsDirector;
constexpr u32 PUNISHMENT_EXERCISE = 7;

class PunishmentsTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        MakeRoster(4, {});
        AttachSquad();
        GenerateAll();
        Attach(m_kExercises);
        m_kExercises->MarkPunishmentExercise(PUNISHMENT_EXERCISE);
        Attach(m_kPunishments);
    }
    u32 ViolationsRow(u32 i) const
    {
        ZrDbRowVector rows;
        ZrPlayerViolationsDataTable::SelectByPlayer(ZrDbRowRef::FromRecord(m_kPlayers[i]), &rows);
        return rows.empty() ? 0 : rows.front().m_uRecord;
    }
    // The player's daily rows in creation order.
    std::vector<u32> DailyRows(u32 i) const
    {
        std::vector<u32> out;
        ZrDataTable* table = m_pData->GetPlayerDailyViolationsTable();
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
            const ZrDbRowRef row = table->GetRowAt(slot);
            if (row.m_uRecord && ZrPlayerDailyViolationsDataTable::GetPlayer(row.m_uRecord).m_uRecord == m_kPlayers[i])
                out.push_back(row.m_uRecord);
        }
        return out;
    }
    // A punishment exercise of the given game minutes for the player, started and ended by their events.
    void Serve(ZrPlayerBaseEntity* player, f32 minutes)
    {
        m_kPunishments->OnExerciseStarted(player, PUNISHMENT_EXERCISE);
        m_kPunishments->Advance(minutes * 60.0f);
        m_kPunishments->OnExerciseEnded(player, PUNISHMENT_EXERCISE);
    }

    ZrRefPtr<ZrTrainingExerciseManager> m_kExercises;
    ZrRefPtr<ZrTrainingPunishmentsDirector> m_kPunishments;
};
} // namespace

TEST_F(PunishmentsTest, AViolationCountsItsRuleAndWritesAnUnpunishedDailyRow)
{
    Game()->m_kDate = ZrDate(2031, 8, 12, 9, 0);
    m_kPunishments->SetViolation(SquadEntity(0), D::Violations(D::RESPECTOFTHETEAM | D::LATENESS));
    const u32 row = ViolationsRow(0);
    ASSERT_NE(row, 0u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotViolations(row), 1u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetRespectOfTheTeam(row), 0u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetLateness(row), 0u);
    const std::vector<u32> daily = DailyRows(0);
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetViolatedRule(daily[0]), 5u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetPunishment(daily[0]), D::UNPUNISHED);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetDay(daily[0]), 12u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetDayIndex(daily[0]), ZrDate(2031, 8, 12).Date()) << "the whole date's day";
    m_kPunishments->SetViolation(SquadEntity(0), D::LATENESS);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetLateness(row), 1u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotViolations(row), 2u);
    EXPECT_EQ(m_kPunishments->GetViolations(SquadEntity(0)), 5u);
    EXPECT_TRUE(m_kPunishments->IsGuilty(SquadEntity(0), D::RESPECTOFTHETEAM));
    EXPECT_FALSE(m_kPunishments->IsGuilty(SquadEntity(0), D::NOCARE));
    // A null player changes nothing.
    m_kPunishments->SetViolation(nullptr, D::NOCARE);
    EXPECT_FALSE(m_kPunishments->IsGuilty(nullptr, D::NOCARE));
}

// Each violation reads the training rule it breaks: one line naming the player, the rule and its strictness, the level
// kept on his record; the manager's rules of a match or of free time do not count, and an addiction breaks no rule.
TEST_F(PunishmentsTest, AViolationLogsTheStrictnessOfTheTrainingRuleItBreaks)
{
    using B = ZrBehaviorData;
    using Rules = ZrInterfaceTrainingGroundRules;
    const B behavior;
    behavior.ResetRules();
    struct Row
    {
        D::Violations m_eBits;
        i32 m_eKind;
        const char* m_pRule;
        u32 m_uLevel;
    };
    const Row rows[] = {
        {D::VIOLENTBEHAVIOUR, B::BADBEHA_TYPE_VIOLENCE, "violence", 3},
        {D::RESPECTOFTHETEAM, B::BADBEHA_TYPE_NORESPECT, "respect", 1},
        {D::NOCARE, B::BADBEHA_TYPE_NOCARE, "carelessness", 0},
        {D::LATENESS, B::BADBEHA_TYPE_LATENESS, "lateness", 2},
    };
    for (const Row& row : rows) {
        behavior.SetTrainingRule(Rules::EncodeRuleValue(row.m_uLevel), row.m_eKind);
        // The match's and free time's rules of the kind say otherwise.
        for (i32 activity : {B::BADBEHA_ACTIVITY_MATCH, B::BADBEHA_ACTIVITY_FREE})
            behavior.SetRule(activity, row.m_eKind, Rules::EncodeRuleValue(3 - row.m_uLevel));
    }
    ZrPlayersDataTable::SetFirstName(m_kPlayers[1], ZrString16(u"Oskar"));
    ZrPlayersDataTable::SetSurname(m_kPlayers[1], ZrString16(u"Vellmar"));
    const std::string name = "Oskar Vellmar";
    for (const Row& row : rows) {
        ZrPlayerBaseEntity* player = SquadEntity(1);
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kPunishments->SetViolation(player, row.m_eBits);
        const std::string line = name + " broke the " + row.m_pRule + " rule, punished at " +
                                 Rules::GetStrictnessTextKey(i32(row.m_uLevel)) + "\n";
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, line), 1u) << ZrTestLogTextAfter(ZrLogger::WARNING, start);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, " broke the "), 1u) << "one line a rule";
        EXPECT_EQ(m_kPunishments->FindRecord(player)->m_auRuleLevels[row.m_eKind], row.m_uLevel) << row.m_pRule;
    }

    // Two rules broken at once: a line each. An addiction alone: none, and no level kept.
    u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kPunishments->SetViolation(SquadEntity(2), D::Violations(D::LATENESS | D::VIOLENTBEHAVIOUR | D::PARTYADDICTION));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, " broke the "), 2u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start,
                                  std::string(SquadEntity(2)->GetName().CStr()) + " broke the lateness rule"),
              1u)
        << "a player without a name is told by his entity's";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "lateness rule, punished at ZR_GUI_STRICTNESS_NORMAL"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "violence rule, punished at ZR_GUI_STRICTNESS_STRICT"), 1u);
    start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kPunishments->SetViolation(SquadEntity(3), D::PARTYADDICTION);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, " broke the "), 0u);
    for (u8 level : m_kPunishments->FindRecord(SquadEntity(3))->m_auRuleLevels)
        EXPECT_EQ(level, 0u);

    // A stricter rule confirmed later is what the next violation reads; the rows it writes are the same either way.
    behavior.SetTrainingRule(Rules::EncodeRuleValue(3), B::BADBEHA_TYPE_LATENESS);
    start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kPunishments->SetViolation(SquadEntity(1), D::LATENESS);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "lateness rule, punished at ZR_GUI_STRICTNESS_STRICT"), 1u);
    EXPECT_EQ(m_kPunishments->FindRecord(SquadEntity(1))->m_auRuleLevels[B::BADBEHA_TYPE_LATENESS], 3u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetLateness(ViolationsRow(1)), 2u);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotViolations(ViolationsRow(1)), 5u);
}

TEST_F(PunishmentsTest, ClearingRemovesOnlyTheGivenBits)
{
    ZrPlayerBaseEntity* player = SquadEntity(1);
    m_kPunishments->SetViolation(player, D::RESPECTOFTHETEAM);
    m_kPunishments->ClearViolation(player, D::Violations(D::RESPECTOFTHETEAM | D::LATENESS));
    EXPECT_EQ(m_kPunishments->GetViolations(player), 0u);
    EXPECT_EQ(m_kPunishments->FindRecord(player), nullptr);
    m_kPunishments->SetViolation(player, D::Violations(D::NOCARE | D::VIOLENTBEHAVIOUR));
    m_kPunishments->ClearViolation(player, D::Violations(D::NOCARE | D::LATENESS));
    EXPECT_EQ(m_kPunishments->GetViolations(player), u32(D::VIOLENTBEHAVIOUR));
    // No shared bit: nothing changes.
    m_kPunishments->ClearViolation(player, D::LATENESS);
    EXPECT_EQ(m_kPunishments->GetViolations(player), u32(D::VIOLENTBEHAVIOUR));
}

TEST_F(PunishmentsTest, ArrivingAtTheLimitIsOnTimeAndNotArrivingIsLate)
{
    const ZrDate arrivals[] = {ZrDate(2031, 8, 12, 10, 15, 59), ZrDate(2031, 8, 12, 10, 16), ZrDate(2031, 8, 12, 8, 0)};
    for (u32 i = 0; i < 3; ++i) {
        Game()->m_kDate = arrivals[i];
        m_kPunishments->SetTimeOfArrival(SquadEntity(i));
    }
    // A second arrival the same day changes nothing.
    Game()->m_kDate = ZrDate(2031, 8, 12, 11, 0);
    m_kPunishments->SetTimeOfArrival(SquadEntity(2));
    EXPECT_TRUE(m_kPunishments->GetTimeOfArrival(SquadEntity(2)) == arrivals[2]);
    EXPECT_TRUE(m_kPunishments->GetTimeOfArrival(SquadEntity(3)) == ZrDate::FromPacked(0));
    m_kPunishments->PerformTimeOfArrivalCheck();
    const bool late[] = {false, true, false, true};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(m_kPunishments->IsGuilty(SquadEntity(i), D::LATENESS), late[i]) << i;
}

TEST_F(PunishmentsTest, AnEndedExerciseGradesTheOldestViolationByTheTimeServed)
{
    ZrRefPtr<ZrToastManager> toasts;
    Attach(toasts);
    struct Row
    {
        f32 m_fMinutes;
        u8 m_uPunishment;
        bool m_bToast;
    };
    // The reference is 4 x 20 minutes; the punishment is served after 40.
    const Row rows[] = {{50.0f, 1, true}, {60.0f, 2, true}, {30.0f, 0, false}};
    for (u32 i = 0; i < std::size(rows); ++i) {
        ZrPlayerBaseEntity* player = SquadEntity(i);
        m_kPunishments->SetViolation(player, D::NOCARE);
        const u32 before = toasts->GetLogCount();
        Serve(player, rows[i].m_fMinutes);
        EXPECT_EQ(m_kPunishments->GetExerciseState(player), D::EXERCISE_ENDED) << i;
        EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetPunishment(DailyRows(i)[0]), rows[i].m_uPunishment) << i;
        EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotPunished(ViolationsRow(i)), 1u) << i;
        EXPECT_EQ(toasts->GetLogCount() - before, rows[i].m_bToast ? 1u : 0u) << i;
    }
}

TEST_F(PunishmentsTest, ExerciseStatesChangeOnlyOnceAndAnEndWithoutStartGradesNothing)
{
    ZrPlayerBaseEntity* player = SquadEntity(0);
    m_kPunishments->SetViolation(player, D::RESPECTOFTHETEAM);
    m_kPunishments->OnExerciseEnded(player, PUNISHMENT_EXERCISE);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetPunishment(DailyRows(0)[0]), D::UNPUNISHED);
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotPunished(ViolationsRow(0)), 0u);

    ZrPlayerBaseEntity* other = SquadEntity(1);
    m_kPunishments->OnExerciseStarted(other, PUNISHMENT_EXERCISE);
    EXPECT_TRUE(m_kPunishments->IsPerformingPunishment(other));
    m_kPunishments->Advance(600.0f);
    m_kPunishments->OnSelectedForDragging(other, PUNISHMENT_EXERCISE);
    EXPECT_EQ(m_kPunishments->GetExerciseState(other), D::EXERCISE_PAUSED);
    EXPECT_FLOAT_EQ(m_kPunishments->FindRecord(other)->m_fPerformedTime, 600.0f);
    m_kPunishments->SetExerciseState(other, D::EXERCISE_PAUSED);
    EXPECT_FLOAT_EQ(m_kPunishments->FindRecord(other)->m_fPerformedTime, 600.0f);
    // A paused exercise started again resumes.
    m_kPunishments->OnExerciseStarted(other, PUNISHMENT_EXERCISE);
    EXPECT_EQ(m_kPunishments->GetExerciseState(other), D::EXERCISE_RESUMED);
    // Exercises that punish nothing are not the director's.
    m_kPunishments->OnExerciseEnded(other, PUNISHMENT_EXERCISE + 1);
    EXPECT_EQ(m_kPunishments->GetExerciseState(other), D::EXERCISE_RESUMED);
    EXPECT_EQ(m_kPunishments->GetExerciseState(SquadEntity(3)), D::EXERCISE_ENDED);
}

TEST_F(PunishmentsTest, AStartedPunishmentDropsTheAddictionModifiersOfThePlayersGoals)
{
    // The director drives its own planner with its behaviour and schedule; no definition names the behaviour, so
    // the planner's stack stays empty and the director keeps the label.
    EXPECT_EQ(m_kPunishments->GetGomapBehaviourLabel().m_uValue, ZrLabel8("PunishmentsDirectorBehaviour").m_uValue);
    EXPECT_EQ(m_kPunishments->GetGomap()->GetScheduleLabel().m_uValue,
              ZrLabel8("AudioDirectorNormalSchedule").m_uValue);
    ZrPlayerBaseEntity* player = SquadEntity(0);
    ZrGomap* gomap = player->GetGomap();
    ASSERT_NE(gomap, nullptr);
    for (const char* group : {"Addictions", "Weather"}) {
        ZrRefPtr<ZrTimedModifier> modifier(new ZrTimedModifierMulAdd());
        modifier->m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
        modifier->AddGroup(ZrLabel8(group));
        gomap->GetGoalModifiers().AddModifier(ZrLabel8("GoToBar"), modifier.Get(), false);
    }
    // Paused and resumed segments leave the goals alone; only a start drops the group.
    m_kPunishments->SetExerciseState(player, D::EXERCISE_PAUSED);
    EXPECT_EQ(gomap->GetGoalModifiers().FindGoal(ZrLabel8("GoToBar"))->GetCount(), 2u);
    m_kPunishments->OnExerciseStarted(player, PUNISHMENT_EXERCISE);
    const ZrTimedModifiersCollection* left = gomap->GetGoalModifiers().FindGoal(ZrLabel8("GoToBar"));
    ASSERT_EQ(left->GetCount(), 1u);
    EXPECT_TRUE(left->GetAt(0)->HasGroup(ZrLabel8("Weather")));
    // A player whose planner holds the status performs an exercise.
    EXPECT_FALSE(player->IsPerformingExercise());
    gomap->SetStatusEffect(ZrLabel8("PerformingExercise"));
    EXPECT_TRUE(player->IsPerformingExercise());
}

TEST_F(PunishmentsTest, TheOldestUnpunishedViolationIsTheFirstMade)
{
    ZrPlayerBaseEntity* player = SquadEntity(2);
    Game()->m_kDate = ZrDate(2032, 3, 30, 9, 0);
    m_kPunishments->SetViolation(player, D::NOCARE);
    Game()->m_kDate = ZrDate(2032, 4, 2, 9, 0);
    m_kPunishments->SetViolation(player, D::LATENESS);
    D::RecordPunishment(m_kPlayers[2], 1.0f);
    const std::vector<u32> daily = DailyRows(2);
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetDay(daily[0]), 30u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetPunishment(daily[0]), 2u);
    EXPECT_EQ(ZrPlayerDailyViolationsDataTable::GetPunishment(daily[1]), D::UNPUNISHED);
    D::RecordPunishment(m_kPlayers[2], 0.5f);
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    D::RecordPunishment(m_kPlayers[2], 0.5f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "No unpunished violation found"), 1u);
    // Only the marked rows count as punished.
    EXPECT_EQ(ZrPlayerViolationsDataTable::GetTotPunished(ViolationsRow(2)), 2u);
}

TEST_F(PunishmentsTest, ExerciseEventsReachTheDirectorAndItAnswersTheClubsPunishmentQuestions)
{
    ZrPlayerBaseEntity* player = SquadEntity(3);
    ZrEventMessage started(&g_kEventGamePersonStartedExercise, player);
    started.SetParameter(PUNISHMENT_EXERCISE);
    ZrEventsManager::Instance()->PostMessage(started);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kPunishments->GetExerciseState(player), D::EXERCISE_STARTED);

    ZrClubPlayerState state;
    state.SetPunishmentSource(m_kPunishments.Get());
    ZrUserPlayerData punished(UserPlayer(3));
    ZrUserPlayerData free(UserPlayer(0));
    EXPECT_TRUE(state.HasPunishmentEntry(&punished));
    EXPECT_TRUE(state.IsPunished(&punished));
    EXPECT_FALSE(state.HasPunishmentEntry(&free));
    ZrArray<ZrUserPlayerData*> guilty;
    ZrArray<ZrUserPlayerData*> innocent;
    state.ListPunishedTeammates(&free, &guilty, &innocent);
    EXPECT_EQ(guilty.Count() + innocent.Count(), 1u);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestExerciseComponent, "ZrTestExerciseComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, 0x0541, 6, nullptr)

namespace
{
std::string ReadGameFile(const char* relative)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
} // namespace

// Punished past his time, a player in a long run (whose entry can injure) risks an injury there once each extra
// period, with the chance raised by 100 per cent: a roll that always hits; a player in no exercise risks nothing.
TEST_F(PunishmentsTest, AnOverPunishedPlayerRisksAnInjuryInHisExerciseEachExtraPeriod)
{
    const bool ownDocuments = ZrXmlDocManager::GetInstance() == nullptr;
    ASSERT_TRUE(!ownDocuments || ZrXmlDocManager::Create());
    {
        ZrMemoryXmlFiles files;
        files.Set(u"InjuriesInfo.xml", ReadGameFile("/Scripts/Injuries/InjuriesInfo.xml"));
        files.Set(u"TrainingInfo.xml", ReadGameFile("/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml"));
        const bool ownData = ZrTrainingExerciseData::Instance() == nullptr;
        if (ownData)
            ZrTrainingExerciseData::CreateInstance();
        ZrTrainingExerciseData::Instance()->Clear();
        ASSERT_TRUE(ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
        ZrRefPtr<ZrInjuryManager> injuries;
        Attach(injuries);
        ASSERT_TRUE(injuries->AreDefinitionsLoaded());
        injuries->SetFitPlayers(20);

        ZrRefPtr<ZrTrainingActivity> training(new ZrTrainingActivity());
        ASSERT_TRUE(m_kLevel->AttachActivity(training.Get()));
        ZrRefPtr<ZrTestExerciseComponent> run(new ZrTestExerciseComponent());
        run->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN);
        run->SetExerciseLabel(ZrLabel8("LongRun"));
        ASSERT_TRUE(training->AttachComponent(run.Get()));
        ZrRefPtr<ZrPlayerEntity> runners[2];
        for (u32 i = 0; i < 2; ++i) {
            runners[i] = new ZrPlayerEntity();
            ASSERT_TRUE(runners[i]->BuildComponents());
            runners[i]->GetDataComponent()->SetPlayerData(ZrPlayerData(m_kPlayers[i]));
            ASSERT_TRUE(training->AttachEntity(runners[i].Get()));
            m_kPunishments->SetViolation(runners[i].Get(), D::NOCARE);
            m_kPunishments->OnExerciseStarted(runners[i].Get(), PUNISHMENT_EXERCISE);
        }
        ASSERT_TRUE(training->MovePlayerToExercise(runners[0].Get(), run.Get()));

        const f32 punishment = f32(ZrSettings::GetUintUnsafe("ZR_TRAINING_PUNISHMENTS_PUNISHMENT_TIME_MINUTES")) * 60.0f;
        const f32 onHold =
            f32(ZrSettings::GetUintUnsafe("ZR_TRAINING_PUNISHMENTS_PUNISHMENT_ON_HOLD_TIME_MINUTES")) * 60.0f;
        const f32 extra =
            f32(ZrSettings::GetUintUnsafe("ZR_TRAINING_PUNISHMENTS_OVERPUNISHMENT_EXTRA_TIME_MINUTES")) * 60.0f;
        m_kPunishments->Advance(punishment + 1.0f);
        m_kPunishments->Advance(onHold + 1.0f);
        ASSERT_NE(m_kPunishments->FindRecord(runners[0].Get())->m_uStatus & D::STATUS_OVER_PUNISHED, 0u);
        EXPECT_FALSE(injuries->HasPendingInjury(runners[0].Get())) << "not before the extra period";
        m_kPunishments->Advance(extra + onHold);
        EXPECT_TRUE(injuries->HasPendingInjury(runners[0].Get()));
        EXPECT_FALSE(injuries->HasPendingInjury(runners[1].Get())) << "in no exercise";
        // Each extra period rolls again once nothing waits for him.
        injuries->RemovePendingInjuries(runners[0].Get());
        m_kPunishments->Advance(extra * 0.5f);
        EXPECT_FALSE(injuries->HasPendingInjury(runners[0].Get())) << "within the period";
        m_kPunishments->Advance(extra * 0.5f);
        EXPECT_TRUE(injuries->HasPendingInjury(runners[0].Get()));

        for (ZrRefPtr<ZrPlayerEntity>& runner : runners)
            EXPECT_TRUE(training->DetachEntity(runner.Get()));
        ASSERT_TRUE(training->DetachComponent(run.Get()));
        m_kLevel->DetachActivity(training.Get());
        ASSERT_TRUE(m_kLevel->DetachComponent(injuries.Get()));
        if (ownData)
            ZrTrainingExerciseData::DestroyInstance();
        else
            ZrTrainingExerciseData::Instance()->Clear();
    }
    if (ownDocuments)
        ZrXmlDocManager::Destroy();
}
