// ZrPlayerReactionSet tests: match-time weights, the default-formation gate, the captain's silence, punishment of
// innocents and teammates, the decay without input, needs thresholds, training values by day and night, tiredness,
// category means, the reaction log's addressing and the hourly cycles whatever the updates' lengths.
#include "data/ZrPlayerReactionSet.h"

#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerReactions.h"
#include "data/ZrUserPlayerData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestProviders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
class PlayerReactionSetTest : public ZrTestDataWorld
{
protected:
    ZrUserPlayerData NewUserPlayer()
    {
        ZrPlayerData player(AddPlayer(++m_uIds));
        ZrPlayersDataTable::SetPerson(player.GetRecord(), m_pData->GetPersonsTable()->CreateRow());
        return player.GetUserPlayerData();
    }
    ZrPlayerReactionSet* Set() { return ZrPlayerReactionSet::Instance(); }

    u32 m_uIds = 0;
    ZrTestProviderScope m_kProviders;
};
} // namespace

TEST_F(PlayerReactionSetTest, TheSetHoldsSixReactionsAndFixedCategorySizes)
{
    ASSERT_NE(Set(), nullptr);
    const u32 kinds[] = {1, 3, 5, 8, 9, 10};
    for (u32 kind : kinds) {
        ASSERT_NE(Set()->GetReaction(kind), nullptr) << kind;
        EXPECT_EQ(Set()->GetReaction(kind)->m_uKind, kind);
    }
    EXPECT_EQ(Set()->GetReaction(0), nullptr);
    EXPECT_EQ(Set()->GetReaction(13), nullptr);
    EXPECT_EQ(Set()->GetCategoryMemberCount(0), 2.0f);
    EXPECT_EQ(Set()->GetCategoryMemberCount(1), 2.0f);
    EXPECT_EQ(Set()->GetCategoryMemberCount(2), 3.0f);
}

TEST_F(PlayerReactionSetTest, EventsWeighByTheMatchClockWithoutLimit)
{
    struct Row
    {
        f32 m_fClock;
        bool m_bRising;
        f32 m_fWeight;
    };
    const Row rows[] = {{0.0f, true, 0.5f},     {2700.0f, true, 1.0f},  {5400.0f, true, 1.5f},
                        {0.0f, false, 1.5f},    {5400.0f, false, 0.5f}, {8100.0f, true, 2.0f},
                        {8100.0f, false, 0.0f}};
    for (const Row& row : rows) {
        m_kProviders.m_pGame->m_fMatchClock = row.m_fClock;
        EXPECT_FLOAT_EQ(ZrPlayerReactionSet::WeightByMatchTime(1.0f, row.m_bRising), row.m_fWeight)
            << row.m_fClock << " " << row.m_bRising;
    }
}

TEST_F(PlayerReactionSetTest, APlayerOutsideTheDefaultFormationGetsNoFactOnAMatchDay)
{
    ZrUserPlayerData user = NewUserPlayer();
    m_kProviders.m_pGame->m_bMatchDay = true;
    m_kProviders.m_pGame->m_bMatchInProgress = true;
    Set()->OnYellowCard(user);
    Set()->OnGoalScored(user, true, false);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), 0.0f);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_LONG), 0.0f);
    // The event code is recorded all the same.
    EXPECT_EQ(user.GetState()->m_iLastFactCode, 5);

    // Off a match day the same card reaches him: -0.15 x 1.5 at kick-off, emotionality 0 gives the factor 1.
    m_kProviders.m_pGame->m_bMatchDay = false;
    Set()->OnYellowCard(user);
    EXPECT_FLOAT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), -0.225f);
    EXPECT_FLOAT_EQ(user.GetFact(ZrUserPlayerData::TERM_LONG), -0.0225f);
    EXPECT_FLOAT_EQ(user.GetState()->GetReactionLog(1, 0, 0), -0.225f);
}

TEST_F(PlayerReactionSetTest, FactValuesStayInTheMoodRange)
{
    ZrUserPlayerData user = NewUserPlayer();
    for (int i = 0; i < 20; ++i)
        Set()->ApplyFact(user, 0.9f);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), 1.0f);
    EXPECT_LE(user.GetFact(ZrUserPlayerData::TERM_LONG), 1.0f);
    for (int i = 0; i < 40; ++i)
        Set()->ApplyFact(user, -3.0f);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), -1.0f);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_LONG), -1.0f);
}

TEST_F(PlayerReactionSetTest, TheHourlyFactIsZeroOutsideARunningMatchAndStillApplied)
{
    ZrUserPlayerData user = NewUserPlayer();
    user.GetState()->SetReactionLog(1, 0, 0, 0.7f);
    m_kProviders.m_pGame->m_bMatchDay = false;
    Set()->GetReaction(ZrPlayerReaction::KIND_FACT)->ComputeHourReaction(user);
    // ApplyFact ran with 0 and logged it.
    EXPECT_EQ(user.GetState()->GetReactionLog(1, 0, 0), 0.0f);
    EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), 0.0f);
}

TEST_F(PlayerReactionSetTest, APunishedInnocentLosesHalfAPointPerHour)
{
    ZrUserPlayerData user = NewUserPlayer();
    m_kProviders.m_pGame->m_bPlaygroundDay = true;
    m_kProviders.m_pPlayers->m_kPunished.insert(user.GetRecord());
    user.GetState()->m_kDate = ZrDate(2031, 8, 1, 8, 0);
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 9, 0);
    Set()->UpdatePlayer(user);
    // Emotionality 0 gives the factor 1.
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), -0.5f);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_LONG), -0.05f);
    EXPECT_EQ(user.GetState()->m_kDate, m_kProviders.m_pGame->m_kDate);
}

TEST_F(PlayerReactionSetTest, GuiltyTeammatesCountOnlyForAPunishedPlayer)
{
    ZrUserPlayerData user = NewUserPlayer();
    ZrUserPlayerData guilty = NewUserPlayer();
    ZrUserPlayerData innocent = NewUserPlayer();
    guilty.SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_FREE, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE, 0.0f);
    m_kProviders.m_pPlayers->m_vTeammates = {&user, &guilty, &innocent};
    m_kProviders.m_pPlayers->m_kPunished = {guilty.GetRecord(), innocent.GetRecord()};
    m_kProviders.m_pGame->m_bPlaygroundDay = true;
    user.GetState()->m_fElapsedHours = 2.0f;
    auto* punishment = Set()->GetReaction(ZrPlayerReaction::KIND_PUNISHMENT);

    // Not punished himself: only the innocent teammate counts, -0.025 an hour.
    user.GetState()->m_kDate = ZrDate(2031, 8, 1, 8, 0);
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 10, 0);
    user.GetState()->m_fElapsedHours = 2.0f;
    punishment->ComputeHourReaction(user);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), -0.05f);

    // Punished and innocent himself: -0.5, the guilty one's squad value +0.005 x his multiplier, -0.025.
    user.SetPunishment(ZrUserPlayerData::TERM_SHORT, 0.0f);
    m_kProviders.m_pPlayers->m_kPunished.insert(user.GetRecord());
    user.GetState()->m_fElapsedHours = 1.0f;
    punishment->ComputeHourReaction(user);
    const f32 guiltyValue = 0.005f * ZrPunishmentReaction::GetImportanceMultiplier(guilty);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), -0.5f + guiltyValue - 0.025f);
}

TEST_F(PlayerReactionSetTest, WithoutInputPunishmentStepsBackAndRestsNearZero)
{
    ZrUserPlayerData user = NewUserPlayer();
    user.SetPunishment(ZrUserPlayerData::TERM_SHORT, 0.0123f);
    user.SetPunishment(ZrUserPlayerData::TERM_LONG, -0.0123f);
    Set()->ApplyPunishment(user, 0.0f);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0073f);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_LONG), -0.0118f);
    for (int i = 0; i < 100; ++i)
        Set()->ApplyPunishment(user, 0.0f);
    EXPECT_LE(std::fabs(user.GetPunishment(ZrUserPlayerData::TERM_SHORT)), 0.005f);
    EXPECT_LE(std::fabs(user.GetPunishment(ZrUserPlayerData::TERM_LONG)), 0.005f);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0023f);
}

TEST_F(PlayerReactionSetTest, AViceAtTheThresholdIsADesire)
{
    struct Row
    {
        i32 m_iStrongest;
        i32 m_iWeakest;
        f32 m_fChange; // of fNeedsShort in one hour by day, emotionality 0
    };
    const Row rows[] = {
        {100, -150, 0.75f * 150.0f * 0.01f * 0.5f}, // at the threshold: desire of the weakest
        {101, -150, 0.75f * 1.01f},               // above it: addiction
        {100, -100, 0.0f},                        // neither
    };
    for (const Row& row : rows) {
        ZrUserPlayerData user = NewUserPlayer();
        m_kProviders.m_pGame->m_bPlaygroundDay = true;
        m_kProviders.m_pPlayers->m_iStrongest = row.m_iStrongest;
        m_kProviders.m_pPlayers->m_fStrongestTrend = 1.0f;
        m_kProviders.m_pPlayers->m_iWeakest = row.m_iWeakest;
        user.GetState()->m_fElapsedHours = 1.0f;
        Set()->GetReaction(ZrPlayerReaction::KIND_NEEDS)->ComputeHourReaction(user);
        EXPECT_FLOAT_EQ(user.GetNeeds(ZrUserPlayerData::TERM_SHORT), row.m_fChange) << row.m_iStrongest;
    }
}

TEST_F(PlayerReactionSetTest, NeedsAreNotClamped)
{
    ZrUserPlayerData user = NewUserPlayer();
    m_kProviders.m_pGame->m_bPlaygroundDay = true;
    m_kProviders.m_pPlayers->m_iStrongest = 400;
    m_kProviders.m_pPlayers->m_fStrongestTrend = 1.0f;
    user.GetState()->m_fElapsedHours = 1.0f;
    for (int i = 0; i < 3; ++i)
        Set()->GetReaction(ZrPlayerReaction::KIND_NEEDS)->ComputeHourReaction(user);
    EXPECT_GT(user.GetNeeds(ZrUserPlayerData::TERM_SHORT), 1.0f);
}

TEST_F(PlayerReactionSetTest, AtNightTheLowAndMediumCapsAreIgnoredAndTheHardCapHolds)
{
    struct Row
    {
        i32 m_iIntensity;
        bool m_bNight;
        f32 m_fCurrent;
        f32 m_fValue;
    };
    const Row rows[] = {
        {0, false, 1.0f, 0.0f},   {0, true, 1.0f, 0.15f},  {1, false, 0.5f, 0.0f}, {1, true, 0.5f, 0.05f},
        {2, false, -1.0f, 0.0f},  {3, true, -1.0f, 0.0f},  {2, true, 0.0f, -0.1f}, {4, false, 0.0f, 0.0f},
        {0, false, 0.9f, 0.15f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ZrTrainingIntensityReaction::GetIntensityValue(row.m_iIntensity, row.m_bNight, row.m_fCurrent),
                        row.m_fValue)
            << row.m_iIntensity << " " << row.m_bNight << " " << row.m_fCurrent;
}

TEST_F(PlayerReactionSetTest, EnergyOfHalfAPointCountsAsTired)
{
    ZrUserPlayerData user = NewUserPlayer();
    user.SetTactics(ZrUserPlayerData::TERM_LONG, -0.5f);
    user.SetEnergy(0.5f);
    // Below the tired band: +0.15 an hour, emotionality factor 1.
    EXPECT_FLOAT_EQ(ZrTacticsReaction::ComputeTacticsValue(user, 1.0f, 0), 0.15f);
    user.SetEnergy(0.6f);
    EXPECT_NE(ZrTacticsReaction::ComputeTacticsValue(user, 1.0f, 0), 0.15f);
}

TEST_F(PlayerReactionSetTest, PhysiotherapyGivesItsValuePlusTheEnergyModifier)
{
    const i32 types[] = {20, 21};
    for (i32 type : types) {
        ZrUserPlayerData user = NewUserPlayer();
        user.SetEnergy(80.0f); // above the high threshold of 70: +0.05
        user.SetTrainerTrainIntensity(0.0f);
        user.AddTrainerInput(0, type, 3);
        m_kProviders.m_pGame->m_bPlaygroundDay = true;
        user.GetState()->m_kDate = ZrDate(2031, 8, 1, 9, 0);
        m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 10, 0);
        user.GetState()->m_fElapsedHours = 1.0f;
        Set()->GetReaction(ZrPlayerReaction::KIND_TRAINING_INTENSITY)->ComputeHourReaction(user);
        // 0.05 + 0.05, damped by openness 0.
        EXPECT_FLOAT_EQ(user.GetTrainerTrainIntensity(), 0.1f) << type;
    }
}

TEST_F(PlayerReactionSetTest, ACategoryPointIsTheMeanOverItsFixedMembers)
{
    ZrUserPlayerData user = NewUserPlayer();
    user.SetFact(ZrUserPlayerData::TERM_SHORT, 0.6f);
    user.SetFact(ZrUserPlayerData::TERM_LONG, 0.6f);
    Set()->UpdatePlayer(user);
    // M[1] = 0.6, A[1] = 0: P[1] = (1.2, 0); the tactics member and kind 13 stay at (0, 0).
    const ZrVec2 point = user.GetState()->m_avMacroStatePoints[2];
    EXPECT_FLOAT_EQ(point.m_fX, 1.2f / 3.0f);
    EXPECT_FLOAT_EQ(point.m_fY, 0.0f);
    Set()->UpdatePlayer(user);
    EXPECT_FLOAT_EQ(user.GetState()->m_avPreviousMacroStatePoints[2].m_fX, 1.2f / 3.0f);
}

TEST_F(PlayerReactionSetTest, TheReactionLogIsAddressedByKindTermAndPart)
{
    struct Row
    {
        u32 m_uKind, m_uTerm, m_uPart, m_uIndex;
    };
    const Row rows[] = {{0, 1, 1, 7}, {1, 1, 0, 9}, {2, 0, 1, 11}, {3, 1, 0, 19}, {4, 1, 0, 16}, {5, 0, 0, 20},
                        {6, 0, 0, 24}, {8, 1, 0, 23}, {10, 0, 0, 27}, {11, 0, 0, 28}, {12, 0, 0, 29}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrUserPlayerState::GetReactionLogIndex(row.m_uKind, row.m_uTerm, row.m_uPart), row.m_uIndex)
            << row.m_uKind;
    ZrUserPlayerState state;
    state.m_afReactionLog[9] = 0.25f;
    EXPECT_EQ(state.GetReactionLog(1, 1, 0), 0.25f);
    state.SetReactionLog(12, 0, 0, 0.5f);
    EXPECT_EQ(state.GetReactionLog(12, 0, 0), 0.0f);
}

TEST_F(PlayerReactionSetTest, SelfConfidenceMovesAValueWithinZeroToOne)
{
    ZrUserPlayerData user = NewUserPlayer();
    const u32 person = ZrPlayersDataTable::GetPerson(user.GetPlayerRecord()).m_uRecord;
    ZrPersonsDataTable::SetOpenness(person, -100);
    ZrPersonsDataTable::SetNeuroticism(person, -100); // self-confidence 1, limited to 0.9
    const struct
    {
        f32 m_fIn;
        f32 m_fOut;
    } rows[] = {{0.0f, 0.18f}, {0.5f, 0.68f}, {0.9f, 1.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(ZrPlayerReactionSet::AdjustByPersonality(user, row.m_fIn), row.m_fOut) << row.m_fIn;
    ZrPersonsDataTable::SetOpenness(person, 100);
    ZrPersonsDataTable::SetNeuroticism(person, 100);
    EXPECT_EQ(ZrPlayerReactionSet::AdjustByPersonality(user, 0.1f), 0.0f);
}

TEST_F(PlayerReactionSetTest, AnUnpunishedOffenceWeighsItsImportanceTwice)
{
    ZrUserPlayerData user = NewUserPlayer();
    ZrUserPlayerData offender = NewUserPlayer();
    offender.SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_FREE, ZrBehaviorData::BADBEHA_TYPE_NORESPECT, 1.0f);
    const f32 m = ZrPunishmentReaction::GetImportanceMultiplier(offender);
    ASSERT_NE(m, 1.0f);
    Set()->OnUnpunishedBehaviourSeen(user, offender);
    EXPECT_FLOAT_EQ(user.GetPunishment(ZrUserPlayerData::TERM_SHORT), -0.15f * m * m);

    // Escaping punishment clears the offender's type.
    Set()->OnPunishmentAvoided(offender);
    EXPECT_FLOAT_EQ(offender.GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.15f * m);
    EXPECT_EQ(offender.GetBadBehavior().m_eType, ZrBehaviorData::BADBEHA_TYPE_NONE);
}

// A window's frames and a machine's load split a day's game hours into updates of any length: the cycles give the
// same values for the same hours whatever the split, and a part of a cycle's time waits for the rest.
TEST_F(PlayerReactionSetTest, TheSameGameHoursGiveTheSameValuesHoweverTheUpdatesSplitThem)
{
    const ZrDate start(2031, 8, 1, 9, 0);
    const i64 day = 5 * 3600 + 1900;
    struct Split
    {
        const char* m_pName;
        i64 m_iStep; // game seconds between updates; a jump covers the rest at once
        i64 m_iJumpAt;
    };
    const Split splits[] = {{"one jump", day, 0}, {"frames of 0.8 s", 1, day}, {"steps of 7 s", 7, day},
                            {"37 minutes", 37 * 60, day}, {"a skip after 333 s", 1, 333}};
    struct Result
    {
        f32 m_fIntensity, m_fCondition, m_fPunishmentShort, m_fPunishmentLong, m_fNeeds;
        ZrDate m_kDate;
    };
    std::vector<Result> results;
    m_kProviders.m_pGame->m_bPlaygroundDay = true;
    m_kProviders.m_pPlayers->m_iStrongest = 150;
    m_kProviders.m_pPlayers->m_fStrongestTrend = 1.0f;
    for (const Split& split : splits) {
        ZrUserPlayerData user = NewUserPlayer();
        m_kProviders.m_pPlayers->m_kPunished = {user.GetRecord()};
        user.SetTrainerTrainIntensity(0.3f);
        user.SetTrainerTrainCondition(-0.2f);
        user.AddTrainerInput(0, 0, 1);
        user.GetState()->m_kDate = start;
        for (i64 at = 0; at < day;) {
            at = at >= split.m_iJumpAt ? day : std::min(day, at + split.m_iStep);
            m_kProviders.m_pGame->m_kDate = start;
            m_kProviders.m_pGame->m_kDate.AddDifference(ZrDateDifference(at));
            Set()->UpdatePlayer(user);
            // Frames of 0.8 s read in whole seconds see some seconds twice.
            if (split.m_iStep == 1)
                Set()->UpdatePlayer(user);
        }
        results.push_back({user.GetTrainerTrainIntensity(), user.GetTrainerTrainCondition(),
                           user.GetPunishment(ZrUserPlayerData::TERM_SHORT),
                           user.GetPunishment(ZrUserPlayerData::TERM_LONG), user.GetNeeds(ZrUserPlayerData::TERM_SHORT),
                           user.GetState()->m_kDate});
    }
    ZrDate lastCycle = start;
    lastCycle.AddDifference(ZrDateDifference(day / ZrPlayerReactionSet::CYCLE_SECONDS * ZrPlayerReactionSet::CYCLE_SECONDS));
    ASSERT_LT(lastCycle, m_kProviders.m_pGame->m_kDate);
    // The hours moved the values; the last minutes wait for the rest of their cycle.
    EXPECT_NE(results[0].m_fIntensity, 0.3f);
    EXPECT_NE(results[0].m_fPunishmentShort, 0.0f);
    EXPECT_NE(results[0].m_fNeeds, 0.0f);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(splits[i].m_pName);
        EXPECT_EQ(results[i].m_fIntensity, results[0].m_fIntensity);
        EXPECT_EQ(results[i].m_fCondition, results[0].m_fCondition);
        EXPECT_EQ(results[i].m_fPunishmentShort, results[0].m_fPunishmentShort);
        EXPECT_EQ(results[i].m_fPunishmentLong, results[0].m_fPunishmentLong);
        EXPECT_EQ(results[i].m_fNeeds, results[0].m_fNeeds);
        EXPECT_EQ(results[i].m_kDate, lastCycle);
    }
}

TEST_F(PlayerReactionSetTest, AClockSetBackOrALongBreakLeavesNoHoursBehind)
{
    ZrUserPlayerData user = NewUserPlayer();
    m_kProviders.m_pGame->m_bPlaygroundDay = true;
    user.SetTrainerTrainIntensity(0.0f);
    // Set back: no cycle, and the hours count again from the earlier date.
    user.GetState()->m_kDate = ZrDate(2031, 8, 1, 12, 0);
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 9, 0);
    Set()->UpdatePlayer(user);
    EXPECT_EQ(user.GetTrainerTrainIntensity(), 0.0f);
    EXPECT_EQ(user.GetState()->m_kDate, ZrDate(2031, 8, 1, 9, 0));
    // Within a cycle's time an event's change still shows in the points, the previous points stay the cycle's.
    user.SetFact(ZrUserPlayerData::TERM_SHORT, 0.6f);
    user.SetFact(ZrUserPlayerData::TERM_LONG, 0.6f);
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 9, 4, 59);
    Set()->UpdatePlayer(user);
    Set()->UpdatePlayer(user);
    EXPECT_EQ(user.GetTrainerTrainIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(user.GetState()->m_avMacroStatePoints[2].m_fX, 1.2f / 3.0f);
    EXPECT_EQ(user.GetState()->m_avPreviousMacroStatePoints[2].m_fX, 0.0f);
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 8, 1, 9, 5);
    Set()->UpdatePlayer(user);
    EXPECT_NE(user.GetTrainerTrainIntensity(), 0.0f);
    EXPECT_EQ(user.GetState()->m_kDate, ZrDate(2031, 8, 1, 9, 5));
    // Two months away (a record never set since 1970, the turn of a season): one update runs the last week's cycles
    // and ends at the date.
    m_kProviders.m_pGame->m_kDate = ZrDate(2031, 10, 1, 10, 0);
    Set()->UpdatePlayer(user);
    EXPECT_EQ(user.GetState()->m_kDate, ZrDate(2031, 10, 1, 10, 0));
}
