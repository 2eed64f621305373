// ZrMatchPlayerStatisticalManager and ZrMatchPlayerRatingsManager tests: batches over the action log, what each
// kind counts, the assist chain, goals for the players on the pitch, and the ratings computed from the counts.
#include "match/ZrMatchPlayerStatisticalManager.h"

#include "core/ZrSettings.h"
#include "match/ZrMatchPlayerRatingsManager.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestMatchLevel.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const char* const ALL_STATISTICS[] = {"ScoredGoal", "ScoredOwnGoal", "Assist", "TouchBeforeAssist",
                                      "TwoTouchBeforeAssist", "GoalsScored", "GoalsConceeded",
                                      "ShotOnTargetFromOutBox", "ShotOffTargetFromOutBox", "PassSuccessful",
                                      "PassUnsuccessful", "PassInterception", "CrossUnsuccessful",
                                      "CrossInterception", "TackleSuccessful", "TackleUnsuccessful", "Foul",
                                      "PenaltyMissed", "PenaltyShootoutPenaltyMissed",
                                      "PenaltyShootoutPenaltySaved", "YellowCard", "RedCard"};

struct Changed
{
    std::vector<u32> m_kKeys;
    u32 m_uUpdates = 0;
    static void OnChanged(void* object, ZrPlayerMatchStatistics*, u32 key, u32)
    {
        static_cast<Changed*>(object)->m_kKeys.push_back(key);
    }
    static void OnUpdated(void* object) { ++static_cast<Changed*>(object)->m_uUpdates; }
};

class MatchStatisticsTest : public testing::Test, protected ZrTestMatchLevel
{
protected:
    void SetUp() override
    {
        m_kTable = new ZrPlayerRatingTable();
        for (const char* statistic : ALL_STATISTICS)
            m_kTable->AddEntry(statistic);
        ZrPlayerRatingTable::SetInstance(m_kTable.Get());
        m_kActions = new ZrMatchActionManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kActions.Get()));
        // Home: keeper, defender, midfielder, attacker and a substitute on the bench; away: keeper and attacker.
        m_akHome = {Player(0, 0), Player(0, 1), Player(0, 2), Player(0, 3), Player(0, 4)};
        m_akAway = {Player(1, 0), Player(1, 3)};
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        ZrPlayerRatingTable::SetInstance(nullptr);
    }
    ZrPlayerEntity* Player(u32 team, u32 line)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        player->SetTeam(team);
        player->SetLine(line);
        m_kActivity->GetTeam(team).m_kPlayers.push_back(player);
        return player.Get();
    }
    void AttachManagers()
    {
        m_kStatistics = new ZrMatchPlayerStatisticalManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kStatistics.Get()));
        m_kRatings = new ZrMatchPlayerRatingsManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kRatings.Get()));
    }
    void Log(u32 kind, f32 time, ZrPlayerEntity* player, bool successful = true)
    {
        // Ten metres a second apart, so no touch is taken for the one before it.
        m_kActions->AddAction(ZrMatchAction(player, time, kind, ZrVec2(time * 10.0f, 0.0f), successful));
    }
    u32 Count(ZrPlayerEntity* player, const char* statistic)
    {
        const ZrPlayerMatchStatistics* record = m_kStatistics->FindPlayerStatistics(player);
        return record ? record->GetCount(statistic) : 0;
    }

    ZrRefPtr<ZrPlayerRatingTable> m_kTable;
    ZrRefPtr<ZrMatchActionManager> m_kActions;
    ZrRefPtr<ZrMatchPlayerStatisticalManager> m_kStatistics;
    ZrRefPtr<ZrMatchPlayerRatingsManager> m_kRatings;
    std::vector<ZrPlayerEntity*> m_akHome;
    std::vector<ZrPlayerEntity*> m_akAway;
};
} // namespace

TEST_F(MatchStatisticsTest, RecordsCoverLinesZeroToFourAndASubstituteHasNotPlayed)
{
    Player(0, 5);
    AttachManagers();
    ASSERT_EQ(m_kStatistics->GetTeamStatistics(true).size(), 5u);
    ASSERT_EQ(m_kStatistics->GetTeamStatistics(false).size(), 2u);
    EXPECT_EQ(m_kStatistics->FindPlayerStatistics(m_akHome[0])->m_fStartTime, 0.0f);
    EXPECT_EQ(m_kStatistics->FindPlayerStatistics(m_akHome[4])->m_fStartTime, ZrPlayerMatchStatistics::NEVER);
    EXPECT_EQ(m_kStatistics->FindPlayerStatistics(m_akHome[4])->m_fEndTime, ZrPlayerMatchStatistics::NEVER);
    EXPECT_EQ(m_kRatings->GetPlayerRating(m_akHome[1]), 6.0f);
}

TEST_F(MatchStatisticsTest, ABatchCountsTheNewRecordsButNeverTheOldestAndAlwaysNotifies)
{
    AttachManagers();
    Changed heard;
    m_kStatistics->SubscribeStatisticChanged(&heard, &Changed::OnChanged);
    m_kStatistics->SubscribeUpdated(&heard, &Changed::OnUpdated);
    Log(3, 1.0f, m_akHome[1]);          // the oldest: where counting starts
    Log(3, 2.0f, m_akHome[2]);          // waits in the log
    Log(12, 3.0f, m_akAway[1], false);  // an unsuccessful tackle
    EXPECT_EQ(heard.m_uUpdates, 0u);
    Log(34, 4.0f, m_akAway[1]);         // a foul ends play: the batch
    EXPECT_EQ(heard.m_uUpdates, 1u);
    EXPECT_EQ(Count(m_akHome[1], "PassSuccessful"), 0u);
    EXPECT_EQ(Count(m_akHome[2], "PassSuccessful"), 1u);
    EXPECT_EQ(Count(m_akAway[1], "TackleUnsuccessful"), 1u);
    EXPECT_EQ(Count(m_akAway[1], "Foul"), 1u);
    // Newest first: the foul, the tackle, then the pass.
    ASSERT_EQ(heard.m_kKeys.size(), 3u);
    EXPECT_EQ(heard.m_kKeys[0], ZrLabel8("Foul").m_uValue);
    EXPECT_EQ(heard.m_kKeys[2], ZrLabel8("PassSuccessful").m_uValue);

    // A batch with nothing new still notifies; nothing is counted twice.
    Log(22, 5.0f, nullptr);
    EXPECT_EQ(heard.m_uUpdates, 2u);
    EXPECT_EQ(Count(m_akAway[1], "Foul"), 1u);
    m_kStatistics->UnsubscribeStatisticChanged(&heard, &Changed::OnChanged);
    m_kStatistics->UnsubscribeUpdated(&heard, &Changed::OnUpdated);
}

TEST_F(MatchStatisticsTest, ABatchEndedByAnOfficialsEventDoesNotStopTheCounting)
{
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    Log(42, 1.0f, nullptr);  // the officials' event has no player: counting resumes from it
    Log(25, 1.5f, m_akHome[0]); // play restarts before each pass (the log refuses a pass while play is stopped)
    Log(3, 2.0f, m_akHome[1]);
    Log(33, 3.0f, nullptr);
    Log(26, 3.5f, m_akHome[0]);
    Log(3, 4.0f, m_akHome[2]);
    Log(34, 5.0f, m_akAway[1]);
    EXPECT_EQ(Count(m_akHome[1], "PassSuccessful"), 1u);
    EXPECT_EQ(Count(m_akHome[2], "PassSuccessful"), 1u);
    EXPECT_EQ(Count(m_akAway[1], "Foul"), 1u);
}

TEST_F(MatchStatisticsTest, AStatisticTheTableDoesNotNameIsNeverCounted)
{
    m_kTable = new ZrPlayerRatingTable();
    m_kTable->AddEntry("ScoredGoal");
    m_kTable->AddEntry("Assist");
    ZrPlayerRatingTable::SetInstance(m_kTable.Get());
    AttachManagers();
    Changed heard;
    m_kStatistics->SubscribeStatisticChanged(&heard, &Changed::OnChanged);
    Log(11, 0.0f, m_akHome[0]);
    Log(3, 1.0f, m_akHome[1]);
    Log(33, 2.0f, nullptr);
    EXPECT_TRUE(heard.m_kKeys.empty());
    EXPECT_EQ(Count(m_akHome[1], "PassSuccessful"), 0u);
    m_kStatistics->UnsubscribeStatisticChanged(&heard, &Changed::OnChanged);
}

TEST_F(MatchStatisticsTest, AGoalCreditsTheAssistChainAndThePlayersOnThePitch)
{
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    Log(39, 3000.0f, m_akHome[4]);   // the substitute comes on at 3000
    Log(3, 3001.0f, m_akHome[1]);    // two touches before the assist
    Log(3, 3002.0f, m_akHome[2]);    // one touch before
    Log(11, 3003.0f, m_akHome[2]);   // the same player again: skipped, his slot stays open
    Log(3, 3004.0f, m_akHome[4]);    // the assist
    Log(0, 3005.0f, m_akHome[3]);    // the scorer's own shot is not an assist
    Log(36, 3005.0f, m_akHome[3]);
    EXPECT_EQ(Count(m_akHome[3], "ScoredGoal"), 1u);
    EXPECT_EQ(Count(m_akHome[4], "Assist"), 1u);
    EXPECT_EQ(Count(m_akHome[2], "TouchBeforeAssist"), 1u);
    EXPECT_EQ(Count(m_akHome[1], "TwoTouchBeforeAssist"), 1u);
    for (ZrPlayerEntity* player : m_akHome)
        EXPECT_EQ(Count(player, "GoalsScored"), 1u);
    for (ZrPlayerEntity* player : m_akAway)
        EXPECT_EQ(Count(player, "GoalsConceeded"), 1u);
}

TEST_F(MatchStatisticsTest, AnOpponentsTouchEmptiesASlotAndAnOwnGoalCountsForTheOtherTeam)
{
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    Log(3, 10.0f, m_akHome[1]);
    Log(11, 11.0f, m_akAway[0]);    // closes the assist slot empty
    Log(3, 12.0f, m_akHome[2]);     // touch before the assist
    Log(36, 13.0f, m_akHome[3]);
    // Walking back from the goal: the assist, then the opponent's touch empties the second slot, and the team mate
    // before him takes the third.
    EXPECT_EQ(Count(m_akHome[2], "Assist"), 1u);
    EXPECT_EQ(Count(m_akHome[2], "TouchBeforeAssist"), 0u);
    EXPECT_EQ(Count(m_akHome[1], "TouchBeforeAssist"), 0u);
    EXPECT_EQ(Count(m_akHome[1], "TwoTouchBeforeAssist"), 1u);
    Log(36, 20.0f, m_akAway[1], false);
    EXPECT_EQ(Count(m_akAway[1], "ScoredOwnGoal"), 1u);
    EXPECT_EQ(Count(m_akHome[0], "GoalsScored"), 2u);
    EXPECT_EQ(Count(m_akAway[0], "GoalsConceeded"), 2u);
    // The substitute never came on.
    EXPECT_EQ(Count(m_akHome[4], "GoalsScored"), 0u);
}

TEST_F(MatchStatisticsTest, InterceptionsCardsTimesAndTheShootout)
{
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    Log(3, 10.0f, m_akHome[1], false);
    Log(11, 12.0f, m_akAway[1]);    // first ball action of the other team: the interceptor
    Log(38, 20.0f, m_akAway[1]);
    Log(40, 30.0f, m_akHome[2]);
    EXPECT_EQ(Count(m_akHome[1], "PassUnsuccessful"), 1u);
    EXPECT_EQ(Count(m_akAway[1], "PassInterception"), 1u);
    EXPECT_EQ(Count(m_akAway[1], "RedCard"), 1u);
    EXPECT_EQ(m_kStatistics->FindPlayerStatistics(m_akAway[1])->m_fEndTime, 20.0f);
    EXPECT_EQ(m_kStatistics->FindPlayerStatistics(m_akHome[2])->m_fEndTime, 30.0f);

    Log(27, 40.0f, m_akHome[3], false);
    Log(33, 41.0f, nullptr);
    EXPECT_EQ(Count(m_akHome[3], "PenaltyMissed"), 1u);
    Log(44, 50.0f, nullptr);
    EXPECT_TRUE(m_kStatistics->IsShootout());
    Log(27, 51.0f, m_akHome[3], false);
    Log(36, 52.0f, m_akAway[0]);    // counts nothing in the shoot-out (and leaves the other side's kick missed)
    Log(45, 53.0f, nullptr);
    EXPECT_EQ(Count(m_akHome[3], "PenaltyShootoutPenaltyMissed"), 1u);
    EXPECT_EQ(Count(m_akAway[0], "PenaltyShootoutPenaltySaved"), 1u);
    EXPECT_EQ(Count(m_akAway[0], "ScoredGoal"), 0u);
    EXPECT_EQ(Count(m_akAway[0], "GoalsScored"), 0u);
}

TEST_F(MatchStatisticsTest, RatingsScaleTheScoreToNinetyMinutesAddACleanSheetAndClamp)
{
    m_kTable->AddRange("ScoredGoal", "Attacker", 1, 1, 1.0f);
    m_kTable->AddRange("ScoredGoal", "Attacker", 2, 99, 0.5f);
    m_kTable->AddRange("GoalsConceeded", "Defender", 0, 0, 1.0f);
    m_kTable->AddRange("YellowCard", "Midfielder", 1, 1, 2.5f);
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    m_kActivity->SetMatchTime(90 * 60);
    Log(22, 1.0f, nullptr);
    // Full match, score 0, clean sheet: 6 + 1.
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[1]), 7.0f);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[0]), 6.0f);

    // Two goals: 1.0 + 0.5; the away side scored nothing still, the defender keeps his clean sheet.
    Log(36, 100.0f, m_akHome[3]);
    Log(36, 200.0f, m_akHome[3]);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[3]), 7.5f);
    // 2.5 over 45 minutes: 6 + 2 x 2.5 = 11, clamped.
    m_kActivity->SetMatchTime(45 * 60);
    Log(37, 300.0f, m_akHome[2]);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[2]), 10.0f);
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYER_RATING_CLAMPING_BETWEEN_1_AND_10", false);
    m_kRatings->UpdateRatings();
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[2]), 11.0f);
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYER_RATING_CLAMPING_BETWEEN_1_AND_10", true);
    // The substitute never came on: 6.0; a player of neither team: 0.
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[4]), 6.0f);
    ZrRefPtr<ZrPlayerEntity> stranger(new ZrPlayerEntity());
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(stranger.Get()), 0.0f);
}

TEST_F(MatchStatisticsTest, ALateSubstituteIsScaledFromTheMinimumAndALeaverKeepsHisRating)
{
    m_kTable->AddRange("ScoredGoal", "Midfielder", 1, 1, 1.0f);
    m_kTable->AddRange("GoalsConceeded", "Midfielder", 0, 0, 0.9f);
    m_kTable->AddRange("YellowCard", "Attacker", 1, 1, -1.0f);
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    m_akHome[4]->SetLine(2);
    Log(39, 80.0f * 60.0f, m_akHome[4]);
    m_kActivity->SetMatchTime(90 * 60);
    Log(36, 85.0f * 60.0f, m_akHome[4]);
    // 10 minutes count as 30: factor 3; the clean sheet scaled by 30 / 90.
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[4]), 6.0f + 3.0f + 0.3f);

    Log(37, 86.0f * 60.0f, m_akHome[3]);
    const f32 before = m_kRatings->GetPlayerRating(m_akHome[3]);
    EXPECT_FLOAT_EQ(before, 5.0f);
    // Gone off (line 5): he keeps his rating, and those after him are still updated.
    m_akHome[3]->SetLine(5);
    m_kActivity->GetTeam(1).m_uScore = 1;
    m_kRatings->UpdateRatings();
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[3]), before);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[4]), 9.0f);
}

TEST_F(MatchStatisticsTest, WithoutATableOrAnActionLogNothingCountsAndRatingsStayAtSix)
{
    ZrPlayerRatingTable::SetInstance(nullptr);
    m_kLevel->DetachComponent(m_kActions.Get());
    AttachManagers();
    ZrRefPtr<ZrMatchActionManager> late(new ZrMatchActionManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(late.Get()));
    late->AddAction(ZrMatchAction(m_akHome[3], 0.0f, 11, ZrVec2(0.0f, 0.0f), true));
    late->AddAction(ZrMatchAction(m_akHome[3], 1.0f, 36, ZrVec2(0.0f, 0.0f), true));
    EXPECT_EQ(Count(m_akHome[3], "ScoredGoal"), 0u);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[3]), 6.0f);
}

// The zone variants on the stadium pitch, as the acting player's team sees it: the box it attacks, its own box, a
// pass ending more than 10 m nearer the goal line it attacks, and a lost pass ending in its first 36 per cent.
TEST_F(MatchStatisticsTest, ShotsPassesTacklesAndFoulsCountTheirZonesForTheActingTeam)
{
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ASSERT_TRUE(documents.IsReady());
    ASSERT_TRUE(ZrTestLoadBigPitch(files));
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(ZrLabel8("BigPitch"));
    ASSERT_NE(pitch, nullptr);
    // Home attacks the side-1 goal line, away the side-0 one.
    const ZrVec3 line0 = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3 line1 = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const f32 towards1 = line1.m_fX > line0.m_fX ? 1.0f : -1.0f;
    ZrTeamComponent* home = m_kActivity->GetTeamComponent(0);
    ZrTeamComponent* away = m_kActivity->GetTeamComponent(1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    home->SetupEnds(line1, line0, ZrVec3(towards1, 0.0f, 0.0f), true);
    away->SetupEnds(line0, line1, ZrVec3(-towards1, 0.0f, 0.0f), false);
    const char* const ZONES[] = {"ShotOnTargetFromInBox", "ShotOnTargetFromOutBox", "ShotOffTargetFromInBox",
                                 "PassSuccessful", "PassSuccessfulForward", "PassSuccessfulInAttackingBox",
                                 "PassUnsuccessful", "PassUnsuccessfulInDefensiveArea", "TackleSuccessful",
                                 "TackleSuccessfulInDefensiveBox", "TackleUnsuccessfulInDefensiveBox", "Foul",
                                 "FoulInBox"};
    for (const char* statistic : ZONES)
        m_kTable->AddEntry(statistic);
    AttachManagers();
    // x along the length towards the goal line home attacks: 45 m is in that box, -46 m in home's own. Each ball
    // action ends where the next one starts and succeeds when a team mate plays next, as the log closes them.
    auto at = [towards1](f32 x, f32 y) { return ZrVec2(towards1 * x, y); };
    auto log = [this](u32 kind, f32 time, ZrPlayerEntity* player, const ZrVec2& from) {
        m_kActions->AddAction(ZrMatchAction(player, time, kind, from, true));
    };
    ZrPlayerEntity* striker = m_akHome[3];
    ZrPlayerEntity* midfielder = m_akHome[2];
    ZrPlayerEntity* defender = m_akHome[1];
    ZrPlayerEntity* opponent = m_akAway[1];
    log(3, 1.0f, defender, at(0, 0));       // the oldest, never counted
    log(0, 2.0f, striker, at(45, 0));       // on target from the box it attacks (a team mate plays next)
    log(0, 3.0f, midfielder, at(20, 0));    // on target from outside
    log(1, 4.0f, striker, at(46, 5));       // off target from the box (the keeper catches next)
    log(15, 5.0f, m_akAway[0], at(50, 0));
    log(3, 6.0f, defender, at(-10, 0));     // to 10.5 m: 20.5 m nearer the goal line it attacks
    log(3, 7.0f, midfielder, at(10.5f, 0)); // to 20 m: only 9.5 m nearer
    log(3, 8.0f, striker, at(20, 0));       // forward into the box it attacks
    log(3, 9.0f, defender, at(44, 2));      // lost at -20 m: 32.5 m from home's own line, below 36 per cent
    log(12, 10.0f, opponent, at(-20, 0));   // the opponent's tackle, outside both boxes
    log(12, 11.0f, defender, at(-46, 0));   // a lost tackle in home's own box
    log(9, 12.0f, midfielder, at(-40, 0));  // a clearance
    log(34, 13.0f, defender, at(-47, 3));   // a foul in his own box ends play: the batch
    const struct
    {
        ZrPlayerEntity* m_pPlayer;
        const char* m_pStatistic;
        u32 m_uCount;
    } rows[] = {
        {striker, "ShotOnTargetFromInBox", 1},           {striker, "ShotOffTargetFromInBox", 1},
        {striker, "ShotOnTargetFromOutBox", 0},          {midfielder, "ShotOnTargetFromOutBox", 1},
        {midfielder, "ShotOnTargetFromInBox", 0},        {striker, "PassSuccessful", 1},
        {striker, "PassSuccessfulForward", 1},           {striker, "PassSuccessfulInAttackingBox", 1},
        {midfielder, "PassSuccessful", 1},               {midfielder, "PassSuccessfulForward", 0},
        {midfielder, "PassSuccessfulInAttackingBox", 0}, {defender, "PassSuccessful", 1},
        {defender, "PassSuccessfulForward", 1},          {defender, "PassUnsuccessful", 1},
        {defender, "PassUnsuccessfulInDefensiveArea", 1}, {defender, "TackleUnsuccessful", 1},
        {defender, "TackleUnsuccessfulInDefensiveBox", 1}, {defender, "TackleSuccessfulInDefensiveBox", 0},
        {opponent, "TackleSuccessful", 1},               {opponent, "TackleSuccessfulInDefensiveBox", 0},
        {defender, "Foul", 1},
        {defender, "FoulInBox", 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Count(row.m_pPlayer, row.m_pStatistic), row.m_uCount) << row.m_pStatistic;
    ZrPitchUtility::DestroyInstance();
}

// Without a minimum the first half-minute counts as one minute (factor 90); a player on the bench when a statistic is
// counted for him gains nothing from it.
TEST_F(MatchStatisticsTest, WithoutAMinimumHalfAMinuteIsOneMinuteAndTheBenchGainsNothing)
{
    const u32 minimum = ZrSettings::GetUintUnsafe("ZR_GAME_PLAYER_RATING_MATCH_MINIMUM_MATCH_TIME_IN_MINUTES_FOR_CALCULATION");
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYER_RATING_MATCH_MINIMUM_MATCH_TIME_IN_MINUTES_FOR_CALCULATION", 0);
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYER_RATING_CLAMPING_BETWEEN_1_AND_10", false);
    m_kTable->AddRange("YellowCard", "Attacker", 1, 1, 0.01f);
    m_kTable->AddRange("YellowCard", "Midfielder", 1, 1, 0.01f);
    AttachManagers();
    Log(11, 0.0f, m_akHome[0]);
    m_kActivity->SetMatchClock(30.0f);
    Log(37, 20.0f, m_akHome[3]);
    EXPECT_NEAR(m_kRatings->GetPlayerRating(m_akHome[3]), 6.0f + 90.0f * 0.01f, 1e-5f);
    // The substitute is booked on the bench (line 4): no score, and he keeps 6.0 once he comes on.
    Log(37, 25.0f, m_akHome[4]);
    m_akHome[4]->SetLine(2);
    Log(39, 28.0f, m_akHome[4]);
    EXPECT_FLOAT_EQ(m_kRatings->GetPlayerRating(m_akHome[4]), 6.0f);
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYER_RATING_CLAMPING_BETWEEN_1_AND_10", true);
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYER_RATING_MATCH_MINIMUM_MATCH_TIME_IN_MINUTES_FOR_CALCULATION", minimum);
}
