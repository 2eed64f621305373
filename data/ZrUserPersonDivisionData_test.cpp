// ZrUserPersonDivisionData tests: the records per competition, position scores, the running team values, result
// reactions and happiness, the dominant deviation, and the person's result mood, mood vector and overall results.
#include "data/ZrUserPersonDivisionData.h"

#include "core/ZrSettings.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "tests/ZrTestCompetitions.h"

#include <cmath>

namespace
{
class UserPersonDivisionDataTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uSquad = AddSquad(u"Varnholm");
        m_uOther = AddSquad(u"Oskarby");
        ZrStatusData::SetCurrentDate(ZrDate(2024, 9, 1));
    }

    // A person of the squad (every trait 0, so no emotionality or confidence) and his user person.
    ZrUserPersonData AddClubPerson(u32 squad)
    {
        const ZrDbRowRef person = m_pData->GetPersonsTable()->CreateRow();
        ZrPersonsDataTable::SetSquad(person.m_uRecord, ZrDbRowRef::FromRecord(squad));
        const ZrDbRowRef user = m_pData->GetUserPersonsTable()->CreateRow();
        ZrUserPersonsDataTable::SetPerson(user.m_uRecord, person);
        return ZrUserPersonData(user.m_uRecord);
    }

    // A league the squad plays in, with a calendar of the season.
    u32 AddLeague(u32* calendar, u8 type = ZrDivisionData::TYPE_LEAGUE)
    {
        const u32 division = AddDivision(type);
        Enter(division, m_uSquad);
        Enter(division, m_uOther);
        *calendar = AddCalendar(division, 2024);
        return division;
    }

    u32 m_uSquad = 0;
    u32 m_uOther = 0;
};

u32 CountRows(ZrDataTable* table)
{
    return table->GetLiveRowCount();
}
} // namespace

TEST_F(UserPersonDivisionDataTest, RecordsAreFoundPerCompetitionAndMadeOnce)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    const ZrUserPersonData other = AddClubPerson(m_uSquad);
    const ZrDivisionData friendlies(AddDivision(ZrDivisionData::TYPE_MATCH));
    const ZrDivisionData league(AddDivision(ZrDivisionData::TYPE_LEAGUE));
    ZrDataTable* table = m_pData->GetUserPersonsDivisionsTable();

    const ZrUserPersonDivisionData general = person.GetDivisionData(nullptr);
    ASSERT_FALSE(general.IsNull());
    EXPECT_FALSE(general.HasDivision());
    EXPECT_EQ(general.GetUserPerson().GetRecord(), person.GetRecord());
    // A division of friendlies is judged in general.
    EXPECT_EQ(person.GetDivisionData(&friendlies).GetRecord(), general.GetRecord());
    EXPECT_EQ(CountRows(table), 1u);

    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    EXPECT_TRUE(record.HasDivision());
    EXPECT_EQ(record.GetDivision().GetRecord(), league.GetRecord());
    EXPECT_EQ(person.GetDivisionData(&league).GetRecord(), record.GetRecord());
    EXPECT_EQ(person.GetDivisionData(&league).GetState(), record.GetState());
    EXPECT_EQ(CountRows(table), 2u);
    // Another person judges on his own records.
    EXPECT_NE(other.GetDivisionData(&league).GetRecord(), record.GetRecord());
    EXPECT_NE(other.GetDivisionData(nullptr).GetRecord(), general.GetRecord());
    EXPECT_EQ(CountRows(table), 4u);

    const ZrUserPersonDivisionState* state = record.GetState();
    ASSERT_NE(state, nullptr);
    const f32 initial[10] = {0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0.5f};
    const f32 actual[10] = {state->m_fExpectationView,       state->m_fResultView,
                            state->m_fCalm,                  state->m_fOpponentDeviation,
                            state->m_fValueDeviation,        state->m_fSquadBehaviorDeviation,
                            state->m_fLineUpBehaviorDeviation, state->m_fPositionDeviation,
                            state->m_fResultReaction,        state->m_fResultHappiness};
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(actual[i], initial[i]) << i;
    EXPECT_TRUE(ZrUserPersonData().GetDivisionData(nullptr).IsNull());
}

TEST_F(UserPersonDivisionDataTest, InARowsScopeEachPersonFindsTheRecordsHeWouldFindWithoutIt)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    const ZrUserPersonData other = AddClubPerson(m_uSquad);
    const ZrDivisionData league(AddDivision(ZrDivisionData::TYPE_LEAGUE));
    const ZrDivisionData cup(AddDivision(ZrDivisionData::TYPE_LEAGUE));
    ZrDataTable* table = m_pData->GetUserPersonsDivisionsTable();
    const u32 general = person.GetDivisionData(nullptr).GetRecord();
    {
        ZrPersonDivisionRowsScope scope;
        // Held rows, and a row made inside the scope, are answered again without a second row.
        EXPECT_EQ(person.GetDivisionData(nullptr).GetRecord(), general);
        const u32 inLeague = person.GetDivisionData(&league).GetRecord();
        EXPECT_NE(inLeague, general);
        EXPECT_EQ(person.GetDivisionData(&league).GetRecord(), inLeague);
        EXPECT_EQ(person.GetDivisionData(nullptr).GetRecord(), general);
        EXPECT_EQ(CountRows(table), 2u);
        {
            // A nested scope shares the rows held by the outer one.
            ZrPersonDivisionRowsScope nested;
            EXPECT_EQ(person.GetDivisionData(&league).GetRecord(), inLeague);
        }
        EXPECT_NE(other.GetDivisionData(&league).GetRecord(), inLeague);
        EXPECT_EQ(CountRows(table), 3u);

        // A held row deleted meanwhile is not answered: the person gets a new record, as without a scope.
        table->DeleteRow(ZrDbRowRef::FromRecord(inLeague));
        const u32 again = person.GetDivisionData(&league).GetRecord();
        EXPECT_EQ(ZrUserPersonsDivisionsDataTable::GetUserPersons(again).m_uRecord, person.GetRecord());
        EXPECT_EQ(ZrUserPersonsDivisionsDataTable::GetDivision(again).m_uRecord, league.GetRecord());
        EXPECT_EQ(CountRows(table), 3u);
        // A held row taken by another person is not answered either.
        ZrUserPersonsDivisionsDataTable::SetUserPersons(again, other.GetRow());
        const u32 own = person.GetDivisionData(&league).GetRecord();
        EXPECT_NE(own, again);
        EXPECT_EQ(ZrUserPersonsDivisionsDataTable::GetUserPersons(own).m_uRecord, person.GetRecord());
        EXPECT_EQ(person.GetDivisionData(&cup).GetRecord(), person.GetDivisionData(&cup).GetRecord());
    }
    // After the scope every answer is the table's own.
    EXPECT_EQ(person.GetDivisionData(nullptr).GetRecord(), general);
    EXPECT_EQ(CountRows(table), 5u);
    EXPECT_EQ(ZrPersonDivisionRowsScope::Find(person.GetRecord()), nullptr);
}

TEST_F(UserPersonDivisionDataTest, ResultColumnsByKind)
{
    const ZrUserPersonDivisionData record = AddClubPerson(m_uSquad).GetDivisionData(nullptr);
    for (u32 k = 0; k < ZrUserPersonDivisionData::RESULT_KIND_COUNT; ++k)
        record.SetResult(k, 0.1f * f32(k + 1));
    EXPECT_FLOAT_EQ(ZrUserPersonsDivisionsDataTable::GetResultMatch(record.GetRecord()), 0.1f);
    EXPECT_FLOAT_EQ(ZrUserPersonsDivisionsDataTable::GetResultLeague(record.GetRecord()), 0.2f);
    EXPECT_FLOAT_EQ(ZrUserPersonsDivisionsDataTable::GetResultNationalCup(record.GetRecord()), 0.3f);
    EXPECT_FLOAT_EQ(ZrUserPersonsDivisionsDataTable::GetResultEuropeanCup(record.GetRecord()), 0.4f);
    record.SetResult(4, 0.9f);
    EXPECT_EQ(record.GetResult(4), 0.0f);
    EXPECT_FLOAT_EQ(record.GetResult(3), 0.4f);
}

TEST(UserPersonDivisionData, PositionScoresAndEvaluation)
{
    const struct
    {
        f32 m_fValue;
        u32 m_uSquads;
        f32 m_fScore;
    } scores[] = {
        {1, 20, 1.0f}, {20, 20, 0.0f}, {10, 20, 10.0f / 19.0f}, {1, 2, 1.0f}, {2, 2, 0.0f},
        // A group of one squad, or none, never divides by zero.
        {1, 1, 1.0f},  {3, 0, 1.0f},
    };
    for (const auto& c : scores) {
        const f32 score = ZrUserPersonDivisionData::PositionScore(c.m_fValue, c.m_uSquads);
        EXPECT_FLOAT_EQ(score, c.m_fScore) << c.m_fValue << " of " << c.m_uSquads;
        EXPECT_FALSE(std::isnan(score));
    }
    const struct
    {
        f32 m_fWeight, m_fRank, m_fValue, m_fResult;
    } evaluations[] = {
        {0, 0.9f, 0.4f, 0.4f}, {1, 0.9f, 0.4f, 0.9f}, {0.5f, 0.9f, 0.4f, 0.65f}, {2, 1, 0, 1}, {2, 0, 1, 0},
    };
    for (const auto& c : evaluations)
        EXPECT_FLOAT_EQ(ZrUserPersonDivisionData::EvaluateFrom(c.m_fWeight, c.m_fRank, c.m_fValue), c.m_fResult);
}

TEST_F(UserPersonDivisionDataTest, DivisionValuesAreTheRunningMeanOfTheGeneralOnesOverTheMatchDays)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    ZrUserPersonsDataTable::SetTeamAbsoluteValue(person.GetRecord(), 0.42f);
    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    const ZrUserPersonDivisionData general = person.GetDivisionData(nullptr);
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);

    // Not played there yet: both values are the person's team value.
    AddMatch(calendar, ZrDate(2024, 8, 1), 1, m_uSquad, m_uOther);
    person.UpdateDivisionTeamValues(league);
    EXPECT_FLOAT_EQ(record.GetTeamAvailableValue(), 0.42f);
    EXPECT_FLOAT_EQ(record.GetTeamTrainerValue(), 0.42f);
    person.UpdateGeneralTeamValues(league);
    EXPECT_FLOAT_EQ(general.GetTeamAvailableValue(), 0.42f);

    m_pData->GetCalendarMatchesTable()->DeleteAll();
    const f32 samples[3] = {0.6f, 0.7f, 0.8f};
    for (u8 day = 1; day <= 3; ++day) {
        AddMatch(calendar, ZrDate(2024, 8, day), day, m_uSquad, m_uOther, 1, 0);
        general.SetTeamAvailableValue(samples[day - 1]);
        general.SetTeamTrainerValue(1.0f - samples[day - 1]);
        person.UpdateDivisionTeamValues(league);
    }
    EXPECT_NEAR(record.GetTeamAvailableValue(), 0.7f, 1e-6f);
    EXPECT_NEAR(record.GetTeamTrainerValue(), 0.3f, 1e-6f);
}

TEST_F(UserPersonDivisionDataTest, ResultReactionsFollowTheLastMatchOfTheSquad)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    const struct
    {
        const char* m_pName;
        bool m_bHome;
        u8 m_uOwn, m_uTheirs;
        f32 m_fStart, m_fLeague, m_fMatch;
    } cases[] = {
        {"home win", true, 2, 0, 0.1f, 0.35f, 0.25f},
        {"win capped", true, 3, 1, 0.9f, 1.0f, 0.25f},
        {"away win", false, 2, 1, 0.0f, 0.25f, 0.25f},
        {"draw", true, 1, 1, 0.0f, 0.085f, 0.085f},
        {"away defeat", false, 0, 2, 0.0f, -0.25f, -0.25f},
        {"defeat floored", true, 0, 4, -0.9f, -1.0f, -0.25f},
    };
    for (const auto& c : cases) {
        m_pData->GetCalendarMatchesTable()->DeleteAll();
        if (c.m_bHome)
            AddMatch(calendar, ZrDate(2024, 8, 3), 1, m_uSquad, m_uOther, c.m_uOwn, c.m_uTheirs);
        else
            AddMatch(calendar, ZrDate(2024, 8, 3), 1, m_uOther, m_uSquad, c.m_uTheirs, c.m_uOwn);
        record.SetResult(ZrUserPersonDivisionData::RESULT_LEAGUE, c.m_fStart);
        record.UpdateResultReactionWithImportance(ZrUserPersonDivisionData::RESULT_LEAGUE, 1.0f);
        EXPECT_NEAR(record.GetResult(ZrUserPersonDivisionData::RESULT_LEAGUE), c.m_fLeague, 1e-6f) << c.m_pName;
        EXPECT_NEAR(record.GetState()->m_fResultReaction, c.m_fLeague, 1e-6f) << c.m_pName;
        // The match kind reacts to the match alone.
        record.SetResult(ZrUserPersonDivisionData::RESULT_MATCH, 0.5f);
        record.UpdateResultReactionWithImportance(ZrUserPersonDivisionData::RESULT_MATCH, 1.0f);
        EXPECT_NEAR(record.GetResult(ZrUserPersonDivisionData::RESULT_MATCH), c.m_fMatch, 1e-6f) << c.m_pName;
    }
    // A cup kind is not weighted by a league's result: the whole importance counts.
    record.SetResult(ZrUserPersonDivisionData::RESULT_NATIONAL_CUP, 0.0f);
    record.UpdateResultReactionWithImportance(ZrUserPersonDivisionData::RESULT_NATIONAL_CUP, 0.5f);
    EXPECT_NEAR(record.GetResult(ZrUserPersonDivisionData::RESULT_NATIONAL_CUP), -0.5f, 1e-6f);
    // No column beyond the four kinds.
    record.UpdateResultReactionWithImportance(4, 1.0f);
    EXPECT_EQ(record.GetState()->m_fResultReaction, 0.0f);
}

TEST_F(UserPersonDivisionDataTest, HappinessAndTheMoodReasonReadTheDeviations)
{
    const ZrUserPersonDivisionData record = AddClubPerson(m_uSquad).GetDivisionData(nullptr);
    ZrUserPersonDivisionState* state = record.GetState();
    ASSERT_NE(state, nullptr);
    const struct
    {
        f32 m_fReaction, m_fLineUp, m_fHappiness;
    } happiness[] = {
        {0.5f, 0.1f, 0.83f}, {0.5f, 0.0f, 0.75f}, {0.5f, -1.0f, 0.55f}, {-0.5f, 0.1f, 0.33f}, {-1.0f, 1.0f, 0.4f},
        {0.0f, 0.5f, 0.5f},
    };
    for (const auto& c : happiness) {
        state->m_fResultReaction = c.m_fReaction;
        state->m_fLineUpBehaviorDeviation = c.m_fLineUp;
        record.UpdateResultHappiness();
        EXPECT_NEAR(state->m_fResultHappiness, c.m_fHappiness, 1e-6f) << c.m_fReaction << " " << c.m_fLineUp;
    }

    const struct
    {
        f32 m_afDeviations[6];
        f32 m_fReaction;
        i32 m_iDominant, m_iReason;
    } reasons[] = {
        {{0.9f, 0.1f, 0.2f, 0.3f, 0.1f, 0.1f}, 0.5f, 0, 0},
        {{0.1f, 0.1f, 0.2f, 0.3f, 0.1f, 0.1f}, 0.5f, 3, 6},
        {{0.1f, 0.1f, 0.2f, -0.3f, 0.1f, 0.1f}, -0.5f, 3, 5},
        // A negative reaction looks for the most negative deviation.
        {{-0.9f, 0.1f, 0.2f, 0.3f, 0.1f, 0.1f}, -0.5f, 0, 0},
        {{0.1f, 0.4f, 0.4f, 0.0f, 0.0f, 0.0f}, 0.5f, 1, 2},
        {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.7f}, -0.0f, 5, 9},
    };
    for (const auto& c : reasons) {
        state->m_fCalm = c.m_afDeviations[0];
        state->m_fOpponentDeviation = c.m_afDeviations[1];
        state->m_fValueDeviation = c.m_afDeviations[2];
        state->m_fSquadBehaviorDeviation = c.m_afDeviations[3];
        state->m_fLineUpBehaviorDeviation = c.m_afDeviations[4];
        state->m_fPositionDeviation = c.m_afDeviations[5];
        state->m_fResultReaction = c.m_fReaction;
        EXPECT_EQ(record.GetDominantDeviation(), c.m_iDominant) << c.m_iReason;
        EXPECT_EQ(record.GetMoodReason(), c.m_iReason);
    }
}

TEST_F(UserPersonDivisionDataTest, DeviationsOfADivisionRecordAndTheCalmTheyLeave)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    ZrUserPersonsDataTable::SetTeamAbsoluteValue(person.GetRecord(), 0.5f);
    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    record.SetTeamAvailableValue(0.53f);
    record.SetTeamTrainerValue(0.63f);
    record.SetTeamAbsoluteBehavior(0.73f);
    record.SetTeamRelativeBehavior(0.6f);
    record.UpdateDeviationsWithRank(0.8f);
    const ZrUserPersonDivisionState* state = record.GetState();
    EXPECT_NEAR(state->m_fValueDeviation, 0.05f, 1e-6f);
    EXPECT_EQ(state->m_fOpponentDeviation, 0.0f);
    // The trainer's line-up is far from the available squad: half the behaviour gap is his.
    EXPECT_NEAR(state->m_fLineUpBehaviorDeviation, 0.1f, 1e-6f);
    EXPECT_NEAR(state->m_fSquadBehaviorDeviation, 0.1f, 1e-6f);
    EXPECT_NEAR(state->m_fPositionDeviation, 0.04f, 1e-6f);
    EXPECT_NEAR(state->m_fCalm, 0.0f, 1e-6f);

    record.SetTeamAvailableValue(0.48f);
    record.SetTeamTrainerValue(0.48f);
    record.SetTeamAbsoluteBehavior(0.48f);
    record.SetTeamRelativeBehavior(0.8f);
    record.UpdateDeviationsWithRank(0.8f);
    // Every deviation is 0 now but the calm of the update before, which is itself measured.
    EXPECT_NEAR(state->m_fValueDeviation, 0.0f, 1e-6f);
    EXPECT_NEAR(state->m_fCalm, 1.0f, 1e-5f);
    record.UpdateDeviationsWithRank(0.8f);
    EXPECT_EQ(state->m_fCalm, 0.0f);
}

TEST_F(UserPersonDivisionDataTest, ResultMoodMoodVectorAndOverallResults)
{
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    ZrUserPersonState* personState = person.GetState();
    ASSERT_NE(personState, nullptr);

    // Without a division the mean is not taken: the mood is 0, never NaN.
    personState->m_fResultMood = 0.3f;
    person.UpdateResultMood();
    EXPECT_EQ(personState->m_fResultMood, 0.0f);

    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    const ZrDivisionData cup(AddDivision(ZrDivisionData::TYPE_NATIONAL_CUP));
    Enter(cup.GetRecord(), m_uSquad);
    person.GetDivisionData(&league).GetState()->m_fResultReaction = 0.6f;
    person.GetDivisionData(&cup).GetState()->m_fResultReaction = -0.2f;
    person.GetDivisionData(nullptr).GetState()->m_fResultReaction = 0.9f;
    person.UpdateResultMood();
    EXPECT_NEAR(personState->m_fResultMood, 0.2f, 1e-6f);
    // The cup's reaction pulls the opposite way; the league explains a good mood best.
    EXPECT_EQ(person.GetResultMoodSource(), 0);
    person.GetDivisionData(nullptr).GetState()->m_fResultReaction = 0.0f;
    EXPECT_EQ(person.GetResultMoodSource(), 1);
    personState->m_fResultMood = -0.1f;
    EXPECT_EQ(person.GetResultMoodSource(), 2);
    personState->m_fResultMood = 0.2f;

    // H over the three records: general 0.3, league 0.1 - 0.05, cup 0; a = 0.35 / 3.
    ZrUserPersonDivisionState* general = person.GetDivisionData(nullptr).GetState();
    general->m_fCalm = 0.3f;
    ZrUserPersonDivisionState* inLeague = person.GetDivisionData(&league).GetState();
    inLeague->m_fOpponentDeviation = -0.1f;
    inLeague->m_fValueDeviation = 0.05f;
    personState->m_fPersonalityBias = 0.0f;
    person.UpdateMoodVector();
    const f32 d = 2.0f * 0.35f / 3.0f;
    EXPECT_NEAR(personState->m_afMoodVector[0], (1.0f - d) * 0.4f, 1e-6f);
    EXPECT_NEAR(personState->m_afMoodVector[1], d * 0.4f, 1e-6f);
    personState->m_fPersonalityBias = 0.9f;
    person.UpdateMoodVector();
    EXPECT_NEAR(personState->m_afMoodVector[0], 0.2f, 1e-6f);
    EXPECT_NEAR(personState->m_afMoodVector[1], 0.2f, 1e-6f);
    ZrSettings::SetBool("ZR_SIMULATION_SET_PLAYER_PERSONALITY_ANGLE_TO_VALUE_NEW", ZrSettings::RIGHTS_CONFIG, true);
    person.UpdateMoodVector();
    ZrSettings::SetBool("ZR_SIMULATION_SET_PLAYER_PERSONALITY_ANGLE_TO_VALUE_NEW", ZrSettings::RIGHTS_CONFIG, false);
    EXPECT_NEAR(personState->m_afMoodVector[1], 0.5f * 0.4f, 1e-6f);

    // Happiness: general reaction 0 gives 0.5, league 0.6 with no line-up deviation 0.8, cup -0.2 gives 0.4.
    person.UpdateOverallResults();
    EXPECT_NEAR(person.GetSatisfactionFactor(0), (0.5f + 0.8f + 0.4f) / 3.0f, 1e-6f);
}

TEST_F(UserPersonDivisionDataTest, TheUserClubsGroupDataGivesThePositionsAPersonExpects)
{
    const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(m_uSquad));
    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    ZrDivisionsDataTable::SetTotSquads(league.GetRecord(), 20);
    AddGroup(AddRound(league.GetRecord(), 38, 1.0f, true));
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    const ZrUserSquadGroupData group = record.GetSquadGroupData();
    ASSERT_FALSE(group.IsNull());

    const struct
    {
        f32 m_fPosition, m_fScore;
    } ranks[] = {{1, 1.0f}, {20, 0.0f}, {10, 10.0f / 19.0f}};
    for (const auto& c : ranks) {
        group.SetValue(ZrUserSquadGroupData::VALUE_POSITION, c.m_fPosition);
        EXPECT_FLOAT_EQ(ZrUserPersonDivisionData::GetPositionScore(group, ZrUserPersonDivisionData::POSITION_VALUE),
                        c.m_fScore);
        EXPECT_FLOAT_EQ(ZrUserPersonDivisionData::GetPositionScore(group, ZrUserPersonDivisionData::POSITION_VALUE),
                        group.GetNormalisedRank());
    }
    // The rating rank is what the person expects of the squad's position.
    group.SetValue(ZrUserPersonDivisionData::RATING_VALUE, 10.0f);
    record.UpdateTeamRelativeValue();
    EXPECT_FLOAT_EQ(record.GetTeamRelativeValue(), 10.0f / 19.0f);
    group.SetValue(ZrUserPersonDivisionData::NEXT_OPPONENT_VALUE, 20.0f);
    EXPECT_FLOAT_EQ(record.ComputeExpectedPosition(true), 0.0f);

    // In general the squad is compared with one opponent: two places.
    const ZrUserSquadGroupData general = person.GetDivisionData(nullptr).GetSquadGroupData();
    ASSERT_FALSE(general.IsNull());
    general.SetValue(ZrUserPersonDivisionData::PERFORMANCE_VALUE, 2.0f);
    EXPECT_EQ(ZrUserPersonDivisionData::GetPerformancePositionScore(general, 0), 0.0f);
    general.SetValue(ZrUserPersonDivisionData::PERFORMANCE_VALUE, 1.11f);
    EXPECT_NEAR(ZrUserPersonDivisionData::GetPerformancePositionScore(general, 0), 0.89f, 1e-6f);
    EXPECT_EQ(ZrUserPersonDivisionData::GetPositionScore(ZrUserSquadGroupData(), 8), 1.0f);

    // A person of another club has no group data, and no second user squad is made for his club.
    const ZrUserPersonData stranger = AddClubPerson(m_uOther);
    EXPECT_TRUE(stranger.GetDivisionData(&league).GetSquadGroupData().IsNull());
    stranger.GetDivisionData(&league).UpdateTeamRelativeValue();
    EXPECT_EQ(m_pData->GetUserSquadsTable()->GetLiveRowCount(), 1u);
}

TEST_F(UserPersonDivisionDataTest, ResultReactionsTakeTheDivisionsPlaceInTheListAsTheirKind)
{
    const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(m_uSquad));
    u32 calendar = 0;
    const ZrDivisionData league(AddLeague(&calendar));
    ZrDivisionsDataTable::SetTotSquads(league.GetRecord(), 2);
    AddGroup(AddRound(league.GetRecord(), 38, 1.0f, true));
    AddMatch(calendar, ZrDate(2024, 8, 20), 1, m_uSquad, m_uOther, 3, 0);
    ZrUserSquadsDivisionsDataTable::SetMatchObjectiveImportance(league.GetUserSquadDivisionRecord().m_uRecord, 1.0f);
    const ZrUserPersonData person = AddClubPerson(m_uSquad);
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    EXPECT_FLOAT_EQ(record.GetMatchObjectiveImportance(ZrUserPersonDivisionData::RESULT_LEAGUE), 1.0f);

    // The league is the first of the squad's divisions, so its win counts as a match result, not a league one.
    record.SetResult(ZrUserPersonDivisionData::RESULT_LEAGUE, 0.5f);
    person.UpdateResultReactions();
    EXPECT_FLOAT_EQ(record.GetResult(ZrUserPersonDivisionData::RESULT_MATCH), 0.25f);
    EXPECT_FLOAT_EQ(record.GetResult(ZrUserPersonDivisionData::RESULT_LEAGUE), 0.5f);
    person.UpdateResultMood();
    EXPECT_FLOAT_EQ(person.GetState()->m_fResultMood, 0.25f);
    // Asked for its own kind, the league adds the win to its running result.
    record.UpdateResultReaction(ZrUserPersonDivisionData::RESULT_LEAGUE);
    EXPECT_FLOAT_EQ(record.GetResult(ZrUserPersonDivisionData::RESULT_LEAGUE), 0.75f);
}
