// The pass calculation: the records, the shared terms (tables of cases with values worked out from the formulas),
// the boundary distances and angles of the ratings, the searches' thresholds and filters, and placed open-play
// situations on the big pitch in which every search names only team-mates on the pitch, the same on a second run.
#include "match/passing/ZrPassCalculation.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "core/ZrRefPtr.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace ZrPassTerms;

constexpr f32 DEGREE = 0.017453292f;

// Both sides on the big pitch, side 0 attacking +x; the user's formation (passing type 1, mentality 2) for side 0;
// open play with the ball at the centre spot. Players are placed as each test needs them.
class PassCalculationTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_kFormation = AddFormation(1, Places442());
        m_kTeams[0]->SetFormation(m_kFormation);
        SetPassingType(1);
        SetMentality(2);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kBall->SetTranslation(ZrVec3(0.5f, 0.0f, 0.11f));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        m_kMatch = nullptr;
        ZrPitchUtility::DestroyInstance();
        ZrTestDataWorld::TearDown();
    }
    void SetPassingType(i8 type) { m_kFormation.SetPassingType(type); }
    void SetMentality(i8 mentality)
    {
        ZrFormationsSettingsDataTable::SetMentalityType(m_kFormation.GetRecord(), mentality);
    }
    // A player of the side and line at the point, facing the angle (degrees from +x); his nearest opponent kept 50 m
    // away unless a test says otherwise.
    ZrPlayerEntity* Add(u32 side, u32 line, const ZrVec3& at, f32 degrees)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        player->SetRole(line == 0 ? 0u : line == 1 ? 4u : line == 2 ? 10u : 13u);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        Place(player.Get(), at, degrees);
        player->GetPositionComponent()->SetNearestOpponent(nullptr, 50.0f);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    static void Place(ZrPlayerEntity* player, const ZrVec3& at, f32 degrees)
    {
        player->SetTranslation(at);
        // The entity turns clockwise for a positive angle: the degrees here run counter-clockwise from +x.
        player->SetRotationAngle(-degrees * DEGREE, 0.0f, 0.0f, 1.0f);
    }
    ZrTeamComponent& Team(u32 side) { return *m_kTeams[side]; }
    static ZrPlayerAiComponent& Ai(ZrPlayerEntity* player) { return *ZrPlayerEntity::GetPlayerAiComponent(player); }
    // Each side's last-line player for the terms that measure depth.
    void SetLastLines(ZrPlayerEntity* own, ZrPlayerEntity* their)
    {
        Team(0).SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, own);
        Team(1).SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, their);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrFormationData m_kFormation;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
};
} // namespace

TEST_F(PassCalculationTest, ANewCalculationHoldsThirteenEmptyRecordsAndThePlayerOwnsOne)
{
    ZrPassCalculation calculation;
    for (u32 record = 0; record < ZrPassCalculation::RECORD_COUNT; ++record) {
        EXPECT_EQ(calculation.GetCandidate(record).m_pkReceiver, nullptr) << record;
        EXPECT_FALSE(calculation.GetCandidate(record).m_vTarget.IsSet()) << record;
        EXPECT_FALSE(calculation.GetCandidate(record).m_bTargetIsPosition) << record;
    }
    EXPECT_EQ(&calculation.GetCandidate(99), &calculation.GetCandidate(0)) << "beyond the records: record 0";
    ZrPlayerEntity* player = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_NE(player->GetPassCalculation(), nullptr);
    EXPECT_EQ(ZrPassCalculation::FindIn(player), player->GetPassCalculation());
    // Facing 90 degrees turns the forward vector to +y.
    Place(player, ZrVec3(0.0f, 0.0f, 0.0f), 90.0f);
    EXPECT_NEAR(player->GetForward().m_fY, 1.0f, 1e-4f);
}

TEST_F(PassCalculationTest, TheReceiverStateTermsRejectAWaitingReceiverWhateverFollows)
{
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(10.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_TRUE(Ai(receiver).PlayAction("SLOWRUN", 1));
    f32 score = 100.0f;
    ApplyReceiverStateTerms(receiver, score);
    EXPECT_FLOAT_EQ(score, 125.0f) << "a slow run adds 25";
    receiver->GetTasksComponent()->ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_WAIT_PASS), false);
    score = 100.0f;
    ApplyReceiverStateTerms(receiver, score);
    EXPECT_FLOAT_EQ(score, REJECT) << "waiting for a pass rejects, the slow run's +25 not added";
}

TEST_F(PassCalculationTest, ThePassAngleLaddersAndTheBackwardPassAnimation)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    struct Row
    {
        bool m_bFree;
        f32 m_fDegrees;
        f32 m_fLength;
        f32 m_fExpected;
    };
    // Start 42; L1 with the free flag, L2 (minus |x| times 100 or 50 in radians) and the short turned pass without.
    const Row rows[] = {
        {true, 20.0f, 99.9f, 42.0f + 160.0f},
        {true, 45.0f, 99.9f, 42.0f + 80.0f},
        {true, 70.0f, 99.9f, 42.0f - 40.0f},
        {true, 85.0f, 99.9f, REJECT},
        {false, 40.0f, 99.9f, 42.0f + 150.0f},
        {false, 70.0f, 99.9f, 42.0f - 70.0f * DEGREE * 50.0f},
        {false, 100.0f, 99.9f, 42.0f - 100.0f * DEGREE * 100.0f},
        {false, 160.0f, 5.0f, 42.0f - 75.0f},
    };
    for (const Row& row : rows) {
        f32 score = 42.0f;
        ScorePassAngle(score, row.m_bFree, passer, row.m_fDegrees * DEGREE, row.m_fLength);
        EXPECT_NEAR(score, row.m_fExpected, 1e-3f) << row.m_fDegrees << " degrees, free " << row.m_bFree;
    }
    ASSERT_TRUE(Ai(passer).PlayAction("PASS_BACKWARD"));
    for (const Row& row : rows) {
        f32 score = 42.0f;
        ScorePassAngle(score, row.m_bFree, passer, row.m_fDegrees * DEGREE, row.m_fLength);
        EXPECT_FLOAT_EQ(score, 42.0f) << "the backward pass animation leaves the score, " << row.m_fDegrees;
    }
}

TEST_F(PassCalculationTest, TheReceiverFacingTermSetsMinusFortyBetweenEightyAndOneHundredFiftyDegrees)
{
    ZrPlayerEntity* player = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    struct Row
    {
        f32 m_fDegrees;
        f32 m_fDistance;
        f32 m_fExpected;
    };
    const Row rows[] = {
        {20.0f, 20.0f, 7.0f + 50.0f + 80.0f}, {45.0f, 20.0f, 7.0f + 50.0f + 40.0f},
        {70.0f, 20.0f, 7.0f + 50.0f - 20.0f}, {81.0f, 20.0f, -40.0f},
        {149.0f, 5.0f, -40.0f},              {160.0f, 5.0f, 7.0f + 50.0f - 10.0f},
        {160.0f, 20.0f, -40.0f},
    };
    for (const Row& row : rows) {
        f32 score = 7.0f;
        ScoreReceiverFacing(player, score, row.m_fDegrees * DEGREE, row.m_fDistance);
        EXPECT_FLOAT_EQ(score, row.m_fExpected) << row.m_fDegrees << " degrees at " << row.m_fDistance;
    }
    // A turn animation takes back the +50.
    ASSERT_TRUE(Ai(player).PlayAction("TURN90LEFT"));
    f32 score = 7.0f;
    ScoreReceiverFacing(player, score, 20.0f * DEGREE, 20.0f);
    EXPECT_FLOAT_EQ(score, 87.0f);
}

TEST_F(PassCalculationTest, TheTargetDepthAboveNinetyOnlyAddsFifty)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 3, ZrVec3(25.0f, 5.0f, 0.0f), 180.0f);
    ZrPlayerEntity* ownLast = Add(0, 1, ZrVec3(-30.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* theirLast = Add(1, 1, ZrVec3(30.0f, 0.0f, 0.0f), 180.0f);
    SetLastLines(ownLast, theirLast);
    // An opponent on the lane and at the point: no lane or marker term applies above 90.
    Add(1, 2, ZrVec3(29.0f, 0.3f, 0.0f), 180.0f);
    const ZrVec3 point(29.5f, 0.0f, 0.0f);
    EXPECT_NEAR(TargetDepth(Frame(Team(0)), point), 99.1667f, 1e-3f);
    f32 score = 10.0f;
    ScoreTargetDepth(Team(0), passer, receiver, score, point);
    EXPECT_FLOAT_EQ(score, 60.0f);
}

TEST_F(PassCalculationTest, TheCounterPassRunnersCountOpponentsAheadOfReceiverAgainstPasser)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(10.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 3, ZrVec3(0.0f, 10.0f, 0.0f), 0.0f);
    struct Row
    {
        u32 m_uBetween; // nearer the goal than the receiver only
        u32 m_uAhead;   // nearer the goal than both
        f32 m_fExpected;
    };
    const Row rows[] = {{4, 1, 200.0f + 100.0f}, {3, 0, 200.0f}, {2, 2, 200.0f}, {1, 0, 150.0f}, {0, 3, REJECT}};
    for (const Row& row : rows) {
        m_kMatch->DetachAllComponents(false);
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(passer, 0));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(receiver, 0));
        for (u32 i = 0; i < row.m_uBetween; ++i)
            Add(1, 2, ZrVec3(5.0f, -20.0f + 4.0f * f32(i), 0.0f), 180.0f);
        for (u32 i = 0; i < row.m_uAhead; ++i)
            Add(1, 2, ZrVec3(40.0f, -20.0f + 4.0f * f32(i), 0.0f), 180.0f);
        // Benched opponents never count.
        Add(1, ZrPlayerEntity::LINE_BENCH, ZrVec3(5.0f, 30.0f, 0.0f), 0.0f);
        f32 score = 200.0f;
        ScoreCounterPassRunners(passer, score, receiver, Team(0));
        EXPECT_FLOAT_EQ(score, row.m_fExpected) << row.m_uBetween << " between, " << row.m_uAhead << " ahead";
    }
}

TEST_F(PassCalculationTest, ThePassLengthTermByLengthAndByTheReceiversZone)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(-30.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(-10.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_EQ(Frame(Team(0)).Zone(receiver->GetTranslation()), 4u);
    struct Row
    {
        bool m_bLead;
        f32 m_fLength;
        f32 m_fExpected;
    };
    // Far from the goal (squared distance over 450): by length without the lead flag, by the receiver's zone with
    // it; passing type 1 adds nothing more.
    const Row rows[] = {
        {false, 3.0f, 10.0f - 500.0f}, {false, 6.0f, 10.0f - 250.0f}, {false, 10.0f, 10.0f + 100.0f},
        {false, 20.0f, 10.0f + 160.0f}, {false, 40.0f, 10.0f + 100.0f}, {false, 70.0f, -50.0f},
        {true, 3.0f, 10.0f - 10.0f},    {true, 10.0f, 10.0f + 200.0f},  {true, 20.0f, 10.0f + 80.0f},
        {true, 30.0f, 10.0f + 50.0f},   {true, 40.0f, REJECT},
    };
    for (const Row& row : rows) {
        f32 score = 10.0f;
        ScorePassLength(passer, row.m_bLead, score, row.m_fLength, receiver, Team(0));
        EXPECT_FLOAT_EQ(score, row.m_fExpected) << "lead " << row.m_bLead << ", length " << row.m_fLength;
    }
    // Passing type 0 in open play: +50 under 12 m, minus 10 L over 20 m.
    SetPassingType(0);
    f32 score = 10.0f;
    ScorePassLength(passer, false, score, 10.0f, receiver, Team(0));
    EXPECT_FLOAT_EQ(score, 160.0f);
    score = 10.0f;
    ScorePassLength(passer, false, score, 25.0f, receiver, Team(0));
    EXPECT_FLOAT_EQ(score, 10.0f + 160.0f - 250.0f);
}

TEST_F(PassCalculationTest, TheLeadPassNearTheGoalAndTheBoundariesOfTheEntryRatings)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 3, ZrVec3(10.0f, 5.0f, 0.0f), 0.0f);
    // Under 15 m from the ball the lead pass is worth exactly 0.
    EXPECT_FLOAT_EQ(ZrPassCalculation::RateLeadPassTowardGoal(passer, receiver, ZrVec3(14.0f, 5.0f, 0.0f), Team(0)),
                    0.0f);
    // The near-goal pass to a receiver more than 15 m out and beyond 95 % of the passer's way.
    Place(passer, ZrVec3(40.0f, 0.0f, 0.0f), 104.0f);
    Place(receiver, ZrVec3(37.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(
        ZrPassCalculation::RatePassNearGoal(passer, receiver, ZrVec3(37.4f, 10.0f, 0.0f), Team(0)), REJECT);
    // The counter pass more than 40 m across.
    Place(passer, ZrVec3(0.0f, -30.0f, 0.0f), 0.0f);
    Place(receiver, ZrVec3(15.0f, 15.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ZrPassCalculation::RateCounterPass(passer, receiver, ZrVec3(20.0f, 15.0f, 0.0f), Team(0)), REJECT);
}

TEST_F(PassCalculationTest, TheSpaceCellsBehindNearOrFarRateZeroAndAGoalkeeperPlaysNone)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    Add(0, 3, ZrVec3(20.0f, 10.0f, 0.0f), 0.0f);
    Add(0, 3, ZrVec3(45.0f, -5.0f, 0.0f), 0.0f);
    const ZrVec3 cells[] = {ZrVec3(-10.0f, 0.0f, 0.0f), ZrVec3(6.0f, 0.0f, 0.0f), ZrVec3(51.0f, -5.0f, 0.0f)};
    for (const ZrVec3& cell : cells)
        EXPECT_FLOAT_EQ(ZrPassCalculation::RatePassIntoSpace(passer, cell, Team(0)), 0.0f) << cell.m_fX;
    // The divisor of the goal distance stays finite for a point level with the goal centre.
    EXPECT_TRUE(std::isfinite(ZrPassCalculation::RatePassIntoSpace(passer, ZrVec3(52.5f, 0.0f, 0.0f), Team(0))));
    // A goalkeeper: every cell is a stop (0) or rejected, and the record stays empty.
    passer->SetLine(0);
    passer->SetRole(0);
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 id("BigPitch");
    const f32 x0 = pitches->GetPitchFloatA(id);
    const f32 y0 = pitches->GetPitchFloatG(id);
    const f32 column = std::fabs(pitches->GetPitchFloatB(id) - x0) / 18.0f;
    const f32 row = std::fabs(pitches->GetPitchFloatH(id) - y0) / 9.0f;
    for (u32 r = 0; r < 9; ++r) {
        for (u32 c = 0; c < 18; ++c) {
            const ZrVec3 centre(x0 + (f32(c) + 0.5f) * column, y0 + (f32(r) + 0.5f) * row, 0.0f);
            const f32 score = ZrPassCalculation::RatePassIntoSpace(passer, centre, Team(0));
            EXPECT_TRUE(score == 0.0f || score == REJECT) << r << ", " << c << ": " << score;
        }
    }
    passer->GetPassCalculation()->ChoosePassIntoSpace(passer, Team(0));
    EXPECT_EQ(passer->GetPassCalculation()->GetCandidate(ZrPassCalculation::RECORD_INTO_SPACE).m_pkReceiver, nullptr);
}

TEST_F(PassCalculationTest, TheForwardPassOutsideThePitchOrOutOfRangeKeepsItsStartingScore)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 3, ZrVec3(25.0f, 30.0f, 0.0f), 0.0f);
    struct Row
    {
        i8 m_iType;
        ZrVec3 m_kPasser;
        ZrVec3 m_kTarget;
        f32 m_fExpected;
        const char* m_pWhat;
    };
    const Row rows[] = {
        {1, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(30.0f, 40.0f, 0.0f), 50.0f, "outside, passing type 1"},
        {0, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(30.0f, 40.0f, 0.0f), 0.0f, "outside, passing type 0"},
        {1, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(20.0f, 0.0f, 0.0f), 50.0f, "under 30 m"},
        {2, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(29.9f, 0.0f, 0.0f), 0.0f, "under 30 m, passing type 2"},
        {1, ZrVec3(-40.0f, 0.0f, 0.0f), ZrVec3(35.0f, 0.0f, 0.0f), 50.0f, "beyond 70 m"},
        {1, ZrVec3(20.0f, 0.0f, 0.0f), ZrVec3(10.0f, 0.0f, 0.0f), REJECT, "not nearer the goal"},
    };
    for (const Row& row : rows) {
        SetPassingType(row.m_iType);
        Place(passer, row.m_kPasser, 0.0f);
        EXPECT_FLOAT_EQ(ZrPassCalculation::RateForwardPass(passer, receiver, row.m_kTarget, Team(0)), row.m_fExpected)
            << row.m_pWhat;
    }
}

TEST_F(PassCalculationTest, ThePassToFeetEndsAtThirtyFiveMetresAndAtThirtyInAThrowIn)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(36.0f, 0.0f, 0.0f), 180.0f);
    struct Row
    {
        u32 m_uState;
        f32 m_fTarget; // the receiver one metre beyond, facing the passer
        bool m_bRejected;
    };
    const Row rows[] = {{4, 35.0f, false}, {4, 35.01f, true}, {4, 31.0f, false}, {29, 31.0f, true}, {29, 30.0f, false}};
    for (const Row& row : rows) {
        m_kMatch->SetMatchState(row.m_uState);
        Place(receiver, ZrVec3(row.m_fTarget + 1.0f, 0.0f, 0.0f), 180.0f);
        const f32 score =
            ZrPassCalculation::RatePassToFeet(passer, receiver, ZrVec3(row.m_fTarget, 0.0f, 0.0f), Team(0));
        EXPECT_EQ(score == REJECT, row.m_bRejected) << row.m_uState << ", " << row.m_fTarget << ": " << score;
    }
}

TEST_F(PassCalculationTest, TheOptionRatingsBoundaryDistances)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(10.0f, 0.0f, 0.0f), 180.0f);
    // Forward option: 50 m rated, 50.01 rejected (the receiver 12 m short of the point, facing it).
    Place(passer, ZrVec3(-30.0f, 0.0f, 0.0f), 0.0f);
    Place(receiver, ZrVec3(8.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_NE(ZrPassCalculation::RateForwardPassOption(passer, receiver, ZrVec3(20.0f, 0.0f, 0.0f), Team(0)), REJECT);
    EXPECT_EQ(ZrPassCalculation::RateForwardPassOption(passer, receiver, ZrVec3(20.01f, 0.0f, 0.0f), Team(0)), REJECT);
    // Close pass: 35 rated, 35.01 and 1.99 rejected (the receiver half a metre beyond, facing the passer).
    struct Row
    {
        f32 m_fLength;
        bool m_bRejected;
    };
    Place(passer, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    const Row close[] = {{35.0f, false}, {35.01f, true}, {20.0f, false}, {2.5f, false}, {1.99f, true}};
    for (const Row& row : close) {
        Place(receiver, ZrVec3(row.m_fLength + 0.5f, 0.0f, 0.0f), 180.0f);
        const f32 score =
            ZrPassCalculation::RateClosePass(passer, receiver, ZrVec3(row.m_fLength, 0.0f, 0.0f), Team(0), 0.0f);
        EXPECT_EQ(score == REJECT, row.m_bRejected) << "close " << row.m_fLength << ": " << score;
    }
    // Back pass: 30 rated, 30.01 and 3.99 rejected (the passer facing his own goal, the receiver facing him).
    Place(passer, ZrVec3(0.0f, 0.0f, 0.0f), 180.0f);
    const Row back[] = {{30.0f, false}, {30.01f, true}, {10.0f, false}, {4.0f, false}, {3.99f, true}};
    for (const Row& row : back) {
        Place(receiver, ZrVec3(-row.m_fLength - 0.5f, 0.0f, 0.0f), 0.0f);
        const f32 score =
            ZrPassCalculation::RateBackPass(passer, receiver, ZrVec3(-row.m_fLength, 0.0f, 0.0f), Team(0));
        EXPECT_EQ(score == REJECT, row.m_bRejected) << "back " << row.m_fLength << ": " << score;
    }
}

TEST_F(PassCalculationTest, TheFirstTimePassNeedsAContactPlanAndScoresZeroOutsideThePitch)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(10.0f, 30.0f, 0.0f), 90.0f);
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    const ZrVec3 outside(10.0f, 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(ZrPassCalculation::RateFirstTimePass(calculation, passer, receiver, outside, Team(0)), REJECT)
        << "no contact plan";
    Ai(passer).GetContactPlan().m_vContactPoint = ZrVec3(0.5f, 0.0f, 0.2f);
    Ai(passer).GetContactPlan().m_fContactTime = 1.0f;
    EXPECT_FLOAT_EQ(ZrPassCalculation::RateFirstTimePass(calculation, passer, receiver, outside, Team(0)), 0.0f);
}

TEST_F(PassCalculationTest, ThePassAlongTheFacingKeepsSixtyDegreesOfTheGivenDirection)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 30.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    const ZrVec3 facing(1.0f, 0.0f, 0.0f);
    struct Row
    {
        f32 m_fDegrees;
        bool m_bRejected;
    };
    const Row rows[] = {{0.0f, false}, {59.9f, false}, {60.1f, true}, {-60.1f, true}, {90.0f, true}};
    for (const Row& row : rows) {
        const ZrVec3 x(12.0f * std::cos(row.m_fDegrees * DEGREE), 12.0f * std::sin(row.m_fDegrees * DEGREE), 0.0f);
        // The receiver 2 m short of the point, facing it.
        Place(receiver, ZrVec3(x.m_fX * 10.0f / 12.0f, x.m_fY * 10.0f / 12.0f, 0.0f), row.m_fDegrees);
        const f32 score = ZrPassCalculation::RatePassAlongFacing(passer, receiver, x, Team(0), facing);
        EXPECT_EQ(score == REJECT, row.m_bRejected) << row.m_fDegrees << ": " << score;
    }
}

TEST_F(PassCalculationTest, TheSwitchAndWidePassesRejectShortAndSameWingPasses)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, -25.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    struct Row
    {
        ZrVec3 m_kPasser;
        ZrVec3 m_kTarget;
        const char* m_pWhat;
    };
    const Row switches[] = {
        {ZrVec3(0.0f, -25.0f, 0.0f), ZrVec3(25.0f, 15.0f, 0.0f), "under 50 m away"},
        {ZrVec3(0.0f, -10.0f, 0.0f), ZrVec3(55.0f, 10.0f, 0.0f), "under 30 m across"},
    };
    for (const Row& row : switches) {
        Place(passer, row.m_kPasser, 0.0f);
        Place(receiver, ZrVec3(row.m_kTarget.m_fX - 3.0f, row.m_kTarget.m_fY, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ZrPassCalculation::RateSwitchPass(passer, receiver, row.m_kTarget, Team(0)), REJECT)
            << row.m_pWhat;
    }
    const Row wides[] = {
        {ZrVec3(0.0f, 25.0f, 0.0f), ZrVec3(30.0f, -25.0f, 0.0f), "wing to wing, 50 across"},
        {ZrVec3(0.0f, 25.0f, 0.0f), ZrVec3(30.0f, 22.0f, 0.0f), "one wing, 3 across"},
        {ZrVec3(0.0f, 5.0f, 0.0f), ZrVec3(20.0f, 20.0f, 0.0f), "from the middle band, 15 across"},
    };
    for (const Row& row : wides) {
        Place(passer, row.m_kPasser, 0.0f);
        Place(receiver, ZrVec3(row.m_kTarget.m_fX - 3.0f, row.m_kTarget.m_fY, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ZrPassCalculation::RateWidePass(passer, receiver, row.m_kTarget, Team(0)), REJECT)
            << row.m_pWhat;
    }
}

TEST_F(PassCalculationTest, TheSearchesThresholdsFollowTimeStateAndPlace)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    // The must-close pass: 100 less the whole points of 120 a second.
    EXPECT_FLOAT_EQ(ZrPassCalculation::MustClosePassThreshold(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(ZrPassCalculation::MustClosePassThreshold(0.5f), 40.0f);
    EXPECT_FLOAT_EQ(ZrPassCalculation::MustClosePassThreshold(1.0f), -20.0f);
    // The close pass outside open play and training starts at 0, in training at -999.9.
    m_kMatch->SetMatchState(10);
    EXPECT_FLOAT_EQ(ZrPassCalculation::ClosePassThreshold(passer, Team(0), 0.0f), 0.0f);
    m_kMatch->SetMatchState(45);
    EXPECT_FLOAT_EQ(ZrPassCalculation::ClosePassThreshold(passer, Team(0), 0.0f), REJECT);
    EXPECT_FLOAT_EQ(ZrPassCalculation::BackPassThreshold(passer, Team(0), 0.0f), REJECT);
    m_kMatch->SetMatchState(4);
    // Open play, zone 3 or 4, facing the attacked goal, unpressed: 500 x 0.9.
    EXPECT_FLOAT_EQ(ZrPassCalculation::ClosePassThreshold(passer, Team(0), 0.0f), 450.0f);
    // The wide pass from the centre line adds (30 - 0) squared, doubled outside zones 0 and 1; 30 m out adds none.
    const f32 centre = ZrPassCalculation::WidePassThreshold(passer, Team(0));
    Place(passer, ZrVec3(0.0f, 31.0f, 0.0f), 0.0f);
    const f32 wing = ZrPassCalculation::WidePassThreshold(passer, Team(0));
    EXPECT_FLOAT_EQ(centre - wing, 1800.0f);
    EXPECT_FLOAT_EQ(wing, 300.0f) << "100, +50 for the open lane, doubled";
}

TEST_F(PassCalculationTest, TheFilterSkipsThePasserTheBenchAndGoalkeepersWhereAsked)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* keeper = Add(0, 0, ZrVec3(-50.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* mate = Add(0, 3, ZrVec3(20.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(ZrPassCalculation::IsEligible(passer, passer, true));
    EXPECT_FALSE(ZrPassCalculation::IsEligible(nullptr, passer, true));
    EXPECT_TRUE(ZrPassCalculation::IsEligible(mate, passer, false));
    EXPECT_TRUE(ZrPassCalculation::IsEligible(keeper, passer, true));
    EXPECT_FALSE(ZrPassCalculation::IsEligible(keeper, passer, false));
    for (const u32 line : {4u, 5u, 6u}) {
        mate->SetLine(line);
        EXPECT_FALSE(ZrPassCalculation::IsEligible(mate, passer, true)) << line;
    }
}

namespace
{
// Every search of an on-ball decision, in one call.
void RunAllSearches(ZrPlayerEntity* passer, ZrTeamComponent& team, f32 time)
{
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    const ZrPlayerEntity* last = passer->GetTasksComponent()->GetLastPasser();
    calculation.ChoosePassNearGoal(passer, team);
    calculation.ChooseLeadPassTowardGoal(passer, team);
    calculation.ChoosePassIntoSpace(passer, team);
    calculation.ChooseCounterPass(passer, team, time);
    calculation.ChoosePassToFeet(passer, team, time > 0.0f);
    calculation.ChooseForwardPass(passer, team);
    calculation.FindForwardPass(passer, team);
    calculation.FindSwitchPass(passer, team, last, time);
    calculation.FindBackPass(passer, team, last, time);
    calculation.FindFirstTimePass(passer, team, last);
    calculation.FindWidePass(passer, team);
    // The four searches of the shared record last: the close pass keeps it.
    calculation.FindPassAlongFacing(passer, team, passer->GetForward(), time);
    calculation.FindSafeClosePass(passer, team, last, time);
    calculation.FindMustClosePass(passer, team, last, time);
    calculation.FindClosePass(passer, team, last, time);
}
} // namespace

TEST_F(PassCalculationTest, ATeamOfBenchedPlayersLeavesEveryRecordEmpty)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    for (u32 i = 0; i < 5; ++i)
        Add(0, ZrPlayerEntity::LINE_BENCH, ZrVec3(5.0f + 5.0f * f32(i), 3.0f, 0.0f), 180.0f);
    Add(1, 2, ZrVec3(20.0f, 20.0f, 0.0f), 180.0f);
    Team(0).SetCounterAttackOrdered(true);
    Ai(passer).GetContactPlan().m_vContactPoint = ZrVec3(0.5f, 0.0f, 0.2f);
    Ai(passer).GetContactPlan().m_fContactTime = 0.5f;
    RunAllSearches(passer, Team(0), 0.5f);
    for (u32 record = 0; record < ZrPassCalculation::RECORD_COUNT; ++record) {
        // The space search names the nearest player of the side, who may sit on the bench: none beats its threshold.
        EXPECT_EQ(passer->GetPassCalculation()->GetCandidate(record).m_pkReceiver, nullptr) << record;
    }
}

TEST_F(PassCalculationTest, TheCounterPassNeedsTheCounterAttackFlag)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    Add(0, 3, ZrVec3(-10.0f, 20.0f, 0.0f), 0.0f);
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    calculation.ChooseCounterPass(passer, Team(0), 2.0f);
    EXPECT_EQ(calculation.GetCandidate(ZrPassCalculation::RECORD_COUNTER).m_pkReceiver, nullptr);
    EXPECT_FALSE(calculation.GetCandidate(ZrPassCalculation::RECORD_COUNTER).m_bTargetIsPosition);
}

namespace
{
// A small deterministic generator for the placed situations.
struct Lcg
{
    u32 m_uState;
    f32 Next(f32 lo, f32 hi)
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return lo + (hi - lo) * f32(m_uState >> 8) / f32(1u << 24);
    }
};

struct Snapshot
{
    const ZrPlayerEntity* m_apReceivers[ZrPassCalculation::RECORD_COUNT];
    ZrVec3 m_akTargets[ZrPassCalculation::RECORD_COUNT];
};

Snapshot Take(const ZrPassCalculation& calculation)
{
    Snapshot s;
    for (u32 r = 0; r < ZrPassCalculation::RECORD_COUNT; ++r) {
        s.m_apReceivers[r] = calculation.GetCandidate(r).m_pkReceiver;
        s.m_akTargets[r] = calculation.GetCandidate(r).m_vTarget;
    }
    return s;
}
} // namespace

TEST_F(PassCalculationTest, FiftyPlacedSituationsNameOnlyTeamMatesOnThePitchTheSameEachRun)
{
    std::vector<ZrPlayerEntity*> sides[2];
    for (u32 side = 0; side < 2; ++side) {
        for (u32 i = 0; i < 11; ++i) {
            const u32 line = i == 0 ? 0u : i < 5 ? 1u : i < 9 ? 2u : 3u;
            sides[side].push_back(Add(side, line, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f));
        }
    }
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 id("BigPitch");
    u32 named = 0;
    u32 fromBox = 0;
    u32 keeperForward = 0;
    u32 firstTime = 0;
    bool kept[ZrPassCalculation::RECORD_COUNT] = {};
    Lcg random{169u};
    for (u32 situation = 0; situation < 50; ++situation) {
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < 11; ++i) {
                ZrPlayerEntity* player = sides[side][i];
                const f32 x = i == 0 ? (side == 0 ? -50.0f : 50.0f) : random.Next(-50.0f, 50.0f);
                Place(player, ZrVec3(x, random.Next(-32.0f, 32.0f), 0.0f), random.Next(-180.0f, 180.0f));
                player->GetPositionComponent()->SetNearestOpponent(nullptr, random.Next(2.0f, 20.0f));
            }
        }
        SetLastLines(sides[0][1], sides[1][1]);
        Team(0).SetCounterAttackOrdered(situation % 3 == 0);
        // Every fifth situation the goalkeeper has the ball; every seventh the passer stands in the attacked box.
        ZrPlayerEntity* passer = sides[0][situation % 5 == 0 ? 0 : 5 + situation % 6];
        if (situation % 7 == 3)
            Place(passer, ZrVec3(45.0f, random.Next(-10.0f, 10.0f), 0.0f), 0.0f);
        Ai(passer).GetContactPlan().m_vContactPoint = ZrVec3(passer->GetTranslation().m_fX + 0.5f,
                                                               passer->GetTranslation().m_fY, 0.2f);
        Ai(passer).GetContactPlan().m_fContactTime = 0.4f;
        m_kBall->SetTranslation(passer->GetTranslation());
        const f32 time = random.Next(0.0f, 1.5f);
        ZrPassCalculation& calculation = *passer->GetPassCalculation();
        RunAllSearches(passer, Team(0), time);
        const Snapshot first = Take(calculation);
        EXPECT_EQ(first.m_apReceivers[0], nullptr);
        for (u32 r = 1; r < ZrPassCalculation::RECORD_COUNT; ++r) {
            const ZrPlayerEntity* receiver = first.m_apReceivers[r];
            if (!receiver)
                continue;
            ++named;
            kept[r] = true;
            EXPECT_NE(receiver, passer) << situation << ", record " << r;
            EXPECT_EQ(receiver->GetTasksComponent()->GetTeam(), &Team(0)) << situation << ", record " << r;
            EXPECT_LE(receiver->GetLine(), 3u) << situation << ", record " << r;
        }
        // The forward option from inside the attacked box names only team-mates in that box.
        if (pitches->GetPitchZone(id, Team(0).GetSideFlag(), passer->GetTranslation()) == 0) {
            ++fromBox;
            const ZrPlayerEntity* r = first.m_apReceivers[ZrPassCalculation::RECORD_FORWARD_OPTION];
            if (r) {
                EXPECT_EQ(pitches->GetPitchZone(id, Team(0).GetSideFlag(), r->GetTranslation()), 0u) << situation;
            }
        }
        // The goalkeeper's forward pass goes 50 m or more.
        if (passer->GetLine() == 0) {
            ++keeperForward;
            const ZrPlayerEntity* r = first.m_apReceivers[ZrPassCalculation::RECORD_FORWARD];
            if (r) {
                EXPECT_GE(Distance(r->GetTranslation(), passer->GetTranslation()), 50.0f) << situation;
            }
        }
        // A second run gives the same records.
        RunAllSearches(passer, Team(0), time);
        const Snapshot second = Take(calculation);
        for (u32 r = 0; r < ZrPassCalculation::RECORD_COUNT; ++r) {
            EXPECT_EQ(second.m_apReceivers[r], first.m_apReceivers[r]) << situation << ", record " << r;
            if (first.m_apReceivers[r]) {
                EXPECT_FLOAT_EQ(second.m_akTargets[r].m_fX, first.m_akTargets[r].m_fX) << situation << ", " << r;
                EXPECT_FLOAT_EQ(second.m_akTargets[r].m_fY, first.m_akTargets[r].m_fY) << situation << ", " << r;
            }
        }
        // Placing anew clears the searches' records but the counter, space, lead and near-goal ones.
        calculation.ClearCandidates();
        for (u32 r = 0; r < ZrPassCalculation::RECORD_COUNT; ++r) {
            const bool keeps = r == 0 || r == 6 || r == 10 || r == 11 || r == 12;
            EXPECT_EQ(calculation.GetCandidate(r).m_pkReceiver, keeps ? first.m_apReceivers[r] : nullptr) << r;
        }
        // A first-time pass the situation offers is gone while the passer turns.
        if (first.m_apReceivers[ZrPassCalculation::RECORD_FIRST_TIME]) {
            ++firstTime;
            ASSERT_TRUE(Ai(passer).PlayAction("TURN180LEFT"));
            calculation.FindFirstTimePass(passer, Team(0), nullptr);
            EXPECT_EQ(calculation.GetCandidate(ZrPassCalculation::RECORD_FIRST_TIME).m_pkReceiver, nullptr)
                << situation;
            Ai(passer).Reset();
        }
    }
    EXPECT_GT(firstTime, 0u);
    EXPECT_GT(named, 20u) << "the situations name receivers";
    EXPECT_GT(fromBox, 0u);
    EXPECT_GT(keeperForward, 0u);
    std::string records;
    for (u32 r = 0; r < ZrPassCalculation::RECORD_COUNT; ++r)
        records += kept[r] ? "1" : "0";
    RecordProperty("records_named", records);
}

TEST_F(PassCalculationTest, OfEqualScoresTheTeamMateMetFirstKeepsTheRecord)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    // Two team-mates on one spot with one facing score alike at every candidate.
    ZrPlayerEntity* first = Add(0, 2, ZrVec3(25.0f, 5.0f, 0.0f), 180.0f);
    ZrPlayerEntity* second = Add(0, 2, ZrVec3(25.0f, 5.0f, 0.0f), 180.0f);
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    calculation.FindSafeClosePass(passer, Team(0), nullptr, 0.0f);
    const ZrPassCalculation::PassCandidate& record = calculation.GetCandidate(ZrPassCalculation::RECORD_CLOSE);
    ASSERT_NE(record.m_pkReceiver, nullptr);
    EXPECT_EQ(record.m_pkReceiver, first);
    EXPECT_FLOAT_EQ(ZrPassCalculation::RateSafeClosePass(passer, first, record.m_vTarget, Team(0)),
                    ZrPassCalculation::RateSafeClosePass(passer, second, record.m_vTarget, Team(0)));
}

TEST_F(PassCalculationTest, ARecordedPassIsPlayedToTheReceiverItNames)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(25.0f, 5.0f, 0.0f), 180.0f);
    Add(1, 2, ZrVec3(-20.0f, 25.0f, 0.0f), 0.0f);
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    calculation.FindSafeClosePass(passer, Team(0), nullptr, 0.0f);
    const ZrPassCalculation::PassCandidate& record = calculation.GetCandidate(ZrPassCalculation::RECORD_CLOSE);
    ASSERT_EQ(record.m_pkReceiver, receiver);
    // He holds the ball at his feet through his animation.
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(passer->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
    passer->SetVisualMode(ZrLabel8("Match"), true);
    animation->SetObjectLabel(ZrLabel8("ball"));
    ZrPlayerTasksComponent& tasks = *passer->GetTasksComponent();
    tasks.ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CONTROL_BALL), false);
    tasks.SetPassCandidate(record.m_pkReceiver, record.m_vTarget, record.m_bTargetIsPosition, 11);
    EXPECT_TRUE(tasks.StartPassWithoutTurning());
    EXPECT_EQ(receiver->GetTasksComponent()->GetLastPasser(), passer);
    EXPECT_EQ(Team(0).GetLastPasser(), passer) << "the side remembers its latest passer";
    // The return pass to him now costs 75 in the ratings that ask for it.
    f32 score = 0.0f;
    ScoreReturnPassPenalty(passer, score, Team(0));
    EXPECT_FLOAT_EQ(score, -75.0f);
    m_kMatch->SetMatchState(45);
    score = 0.0f;
    ScoreReturnPassPenalty(passer, score, Team(0));
    EXPECT_FLOAT_EQ(score, 0.0f) << "not in training";
}

TEST_F(PassCalculationTest, APasserInATurnPlansNoFirstTimePass)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    Add(0, 2, ZrVec3(20.0f, 0.0f, 0.0f), 0.0f);
    Ai(passer).GetContactPlan().m_vContactPoint = ZrVec3(0.5f, 0.0f, 0.2f);
    Ai(passer).GetContactPlan().m_fContactTime = 0.4f;
    ZrPassCalculation& calculation = *passer->GetPassCalculation();
    for (const char* turn : {"TURN90LEFT", "TURN90RIGHT", "TURN180LEFT", "TURN180RIGHT"}) {
        ASSERT_TRUE(Ai(passer).PlayAction(turn));
        calculation.FindFirstTimePass(passer, Team(0), nullptr);
        EXPECT_EQ(calculation.GetCandidate(ZrPassCalculation::RECORD_FIRST_TIME).m_pkReceiver, nullptr) << turn;
    }
}

TEST_F(PassCalculationTest, TheMustClosePassOutsideThePitchReturnsItsPartialScore)
{
    ZrPlayerEntity* passer = Add(0, 2, ZrVec3(0.0f, 30.0f, 0.0f), 90.0f);
    ZrPlayerEntity* receiver = Add(0, 2, ZrVec3(0.0f, 33.0f, 0.0f), 90.0f);
    struct Row
    {
        u32 m_uState;
        f32 m_fX; // the point 5 m beyond the touch line, ahead of the passer or behind him
        f32 m_fExpected;
    };
    // Passing type 1: -50 for a backward pass; a throw-in (29) adds 100 for a pass under 25 m.
    const Row rows[] = {{4, 2.0f, 0.0f}, {4, -10.0f, -50.0f}, {29, 2.0f, 100.0f}, {29, -10.0f, 50.0f}};
    for (const Row& row : rows) {
        m_kMatch->SetMatchState(row.m_uState);
        const ZrVec3 x(row.m_fX, 39.0f, 0.0f);
        EXPECT_FLOAT_EQ(ZrPassCalculation::RateMustClosePass(passer, receiver, x, Team(0)), row.m_fExpected)
            << row.m_uState << ", " << row.m_fX;
    }
}
