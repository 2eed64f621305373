// ZrTeamMarkingComponent tests: the activity makes one per side; the rating window of three goes round the
// attackers; the thresholds by state; the users' orders hold against cheaper markers; a medium attacker keeps his
// free marker; the markers stand between their attackers and the defended goal; a side with the ball marks nobody;
// the gate runs 25 evaluations a second.
#include "match/marking/ZrTeamMarkingComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Side 0 defends the goal at x = -52.5 with four outfield players; side 1 attacks it with five.
class TeamMarkingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < (side == 0 ? 4u : 5u); ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                ASSERT_TRUE(player->PostCreate());
                ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
                player->SetLine(side == 0 ? 1 : 3);
                player->SetTranslation(ZrVec3(side == 0 ? -40.0f : -20.0f, 6.0f * f32(i) - 12.0f, 0.0f));
                ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
            }
        }
        Team(0)->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), false);
        Team(1)->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), true);
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_pMarking = ZrTeamMarkingComponent::FindInActivity(m_kMatch.Get(), 0);
        ASSERT_NE(m_pMarking, nullptr);
        m_pMarking->Prepare();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrTeamComponent* Team(u32 side) const { return m_kMatch->GetTeamComponent(side); }
    ZrPlayerEntity* Defender(u32 index) const { return Team(0)->GetPlayer(index); }
    ZrPlayerEntity* Attacker(u32 index) const { return Team(1)->GetPlayer(index); }
    // The pair's defender of the attacker; null when he is not marked.
    ZrPlayerEntity* MarkerOf(const ZrPlayerEntity* attacker) const
    {
        for (const ZrTeamMarkingComponent::Pair& pair : m_pMarking->GetPairs())
            if (pair.m_pAttacker == attacker)
                return pair.m_pDefender;
        return nullptr;
    }
    void ScoreAll(f32 score)
    {
        for (u32 i = 0; i < 5; ++i)
            m_pMarking->SetScore(Attacker(i), score);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrTeamMarkingComponent* m_pMarking = nullptr;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(TeamMarkingTest, TheActivityMakesOnePerSideAndTheWindowOfThreeGoesRound)
{
    ASSERT_NE(ZrTeamMarkingComponent::FindInActivity(m_kMatch.Get(), 1), nullptr);
    ASSERT_EQ(m_pMarking->GetAttackers().size(), 5u);
    m_pMarking->Score();
    m_pMarking->Score();
    const std::vector<u32> expected = {2, 1, 1, 1, 1};
    EXPECT_EQ(m_pMarking->GetRatingCounts(), expected);
    EXPECT_EQ(m_pMarking->GetNextAttacker(), 1u);
    // Three or fewer: every one once per evaluation.
    Attacker(3)->SetLine(ZrPlayerEntity::LINE_BENCH);
    Attacker(4)->SetLine(ZrPlayerEntity::LINE_OFF);
    m_pMarking->Prepare();
    for (u32 round = 0; round < 4; ++round)
        m_pMarking->Score();
    const std::vector<u32> each = {4, 4, 4};
    EXPECT_EQ(m_pMarking->GetRatingCounts(), each);
    for (const ZrTeamMarkingComponent::Attacker& a : m_pMarking->GetAttackers()) {
        EXPECT_GE(a.m_fScore, 0.0f);
        EXPECT_LE(a.m_fScore, 1.0f);
    }
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}

TEST_F(TeamMarkingTest, TheMediumThresholdFollowsTheState)
{
    const struct
    {
        u32 m_uState;
        f32 m_fThreshold;
    } states[] = {{4, 0.3f}, {24, 0.45f}, {28, 0.45f}, {29, 0.45f}, {10, 0.6f}, {13, 0.6f}};
    for (const auto& s : states)
        EXPECT_FLOAT_EQ(m_pMarking->GetThreshold(s.m_uState), s.m_fThreshold) << s.m_uState;
    // A new medium attacker at 0.4 is marked in play, not at a corner.
    ScoreAll(0.0f);
    m_pMarking->SetScore(Attacker(2), 0.4f);
    m_pMarking->Assign();
    EXPECT_NE(MarkerOf(Attacker(2)), nullptr);
    m_pMarking->Prepare();
    ScoreAll(0.0f);
    m_pMarking->SetScore(Attacker(2), 0.4f);
    m_kMatch->SetMatchState(28);
    m_pMarking->Assign();
    EXPECT_EQ(MarkerOf(Attacker(2)), nullptr);
}

TEST_F(TeamMarkingTest, AnOrderHoldsAgainstACheaperMarkerAndAMediumAttackerKeepsHisFreeMarker)
{
    ScoreAll(0.0f);
    m_pMarking->SetScore(Attacker(0), 0.9f);
    // Defender 0 stands beside attacker 0, defender 3 far away with the order on him.
    Attacker(0)->SetTranslation(ZrVec3(-30.0f, -10.0f, 0.0f));
    Defender(0)->SetTranslation(ZrVec3(-32.0f, -10.0f, 0.0f));
    Defender(3)->SetTranslation(ZrVec3(-45.0f, 20.0f, 0.0f));
    Defender(3)->GetMarkingComponent()->SetOrder(ZrPlayerMarkingComponent::ORDER_FIRST, true, 0);
    m_pMarking->Assign();
    EXPECT_EQ(MarkerOf(Attacker(0)), Defender(3));
    ASSERT_FALSE(m_pMarking->GetPairs().empty());
    EXPECT_TRUE(m_pMarking->GetPairs()[0].m_bLocked);
    Defender(3)->GetMarkingComponent()->Clear();

    // A medium attacker keeps his marker while that one is free, though another is nearer now.
    m_pMarking->SetScore(Attacker(0), 0.0f);
    m_pMarking->SetScore(Attacker(1), 0.4f);
    Attacker(1)->SetTranslation(ZrVec3(-30.0f, 0.0f, 0.0f));
    Defender(1)->SetTranslation(ZrVec3(-32.0f, 0.0f, 0.0f));
    m_pMarking->Assign();
    ASSERT_EQ(MarkerOf(Attacker(1)), Defender(1));
    Defender(2)->SetTranslation(ZrVec3(-31.0f, 0.0f, 0.0f));
    m_pMarking->Assign();
    EXPECT_EQ(MarkerOf(Attacker(1)), Defender(1));
    // Off the pitch he is free no more.
    Defender(1)->SetLine(ZrPlayerEntity::LINE_OFF);
    m_pMarking->Assign();
    EXPECT_EQ(MarkerOf(Attacker(1)), Defender(2));
}

TEST_F(TeamMarkingTest, MarkersStandGoalSideAndASideWithTheBallMarksNobody)
{
    ScoreAll(0.0f);
    m_pMarking->SetScore(Attacker(0), 0.9f);
    Attacker(0)->SetTranslation(ZrVec3(-27.5f, 0.0f, 0.0f));
    m_pMarking->Assign();
    m_pMarking->Place();
    ZrPlayerEntity* marker = MarkerOf(Attacker(0));
    ASSERT_NE(marker, nullptr);
    const ZrPlayerMarkingComponent* marking = marker->GetMarkingComponent();
    EXPECT_EQ(marking->GetMarkedAttacker(), Attacker(0));
    // 25 m from the goal: the least distance, 1.5 m towards it.
    EXPECT_NEAR(marking->GetMarkingPoint().m_fX, -29.0f, 1e-4f);
    EXPECT_EQ(Attacker(0)->GetTasksComponent()->GetMarkedBy(), marker);

    // The gate: 25 evaluations in a second of 100 frames; none while the side has the ball.
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.01f);
    const u32 before = m_pMarking->GetEvaluations();
    for (u32 frame = 0; frame < 100; ++frame)
        m_pMarking->Update(context);
    EXPECT_EQ(m_pMarking->GetEvaluations() - before, 25u);
    Team(0)->SetInPossession(true);
    for (u32 frame = 0; frame < 100; ++frame)
        m_pMarking->Update(context);
    EXPECT_EQ(m_pMarking->GetEvaluations() - before, 25u);
    EXPECT_TRUE(m_pMarking->GetPairs().empty());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}

// The marking's tunables, each registered once under its key, a float but for the unsigned count of attackers rescored
// per update; 0.33 is read back as the float nearest to it.
TEST(TeamMarkingSettingsTest, EachTunableIsRegisteredOnceWithItsTypeAndDefault)
{
    constexpr u32 F = ZrSettings::TYPE_FLOAT;
    constexpr u32 U = ZrSettings::TYPE_UINT;
    static const ZrTestSettingRow rows[] = {
        {"ZR_MATCH_MARKING_ATTACKERS_PER_FRAME", U, 1, 3, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_HPOS_WEIGHT", F, 1, 0.1, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_VPOS_WEIGHT", F, 1, 0.2, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_PERCENTAGEFORWARD_WEIGHT", F, 1, 0.5, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_BALLCARRIER_WEIGHT", F, 1, 0.6, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_DISTANCEFROMBALL_WEIGHT", F, 1, 0.3, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_AHEADTHEBALL_WEIGHT", F, 1, 0.2, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_DISTANCEPLAYERAHEAD_WEIGHT", F, 1, 0.1, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_CLEARTOGOAL_WEIGHT", F, 1, 0.2, nullptr},
        {"ZR_MATCH_MARKING_ADJUST_CLEARTOENDLINE_WEIGHT", F, 1, 0.2, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTGROUP_POSITION_WEIGHT", F, 1, 0.4, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTGROUP_BALL_WEIGHT", F, 1, 0.3, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTGROUP_DEFENDERS_WEIGHT", F, 1, 0.3, nullptr},
        {"ZR_MATCH_MARKING_DANGEROUSNESS_TIME_SPREAD", F, 1, 0.6, nullptr},
        {"ZR_MATCH_MARKING_WEIGHTEDDISTANCE_ANGLE", F, 1, 0.75, nullptr},
        {"ZR_MATCH_MARKING_WEIGHTEDDISTANCE_DISTANCE", F, 1, 15.0, nullptr},
        {"ZR_MATCH_MARKING_WEIGHTEDDISTANCE_PENALTYIFBEHIND", F, 1, 3.0, nullptr},
        {"ZR_MATCH_MARKING_THRESHOLD_DANGEROUS", F, 1, 0.3, nullptr},
        {"ZR_MATCH_MARKING_THRESHOLD_SETPIECES", F, 1, 0.45, nullptr},
        {"ZR_MATCH_MARKING_THRESHOLD_URGENT", F, 1, 0.6, nullptr},
        {"ZR_MATCH_MARKING_LOWERBOUND_DONTTURNOFF", F, 1, 0.25, nullptr},
        {"ZR_MATCH_MARKING_IMPROVEPAIR_IMPROVEMENTFACTOR", F, 1, 0.7, nullptr},
        {"ZR_MATCH_MARKING_PRUNEPAIR_DISTANCEMAX", F, 1, 40.0, nullptr},
        {"ZR_MATCH_MARKING_PRUNEPAIR_MAXATTPERCENTAGEFORWARD", F, 1, 85.0, nullptr},
        {"ZR_MATCH_MARKING_FREEDEFENDER_PERCENTAGEFORWARDMAX", F, 1, 15.0, nullptr},
        {"ZR_MATCH_MARKING_FREEDEFENDER_WEIGHTEDDISTANCELOOSEFACTOR", F, 1, 1.2, nullptr},
        {"ZR_MATCH_MARKING_FREEDEFENDER_DISTANCETOGOALFACTOR", F, 1, 0.9, nullptr},
        {"ZR_MATCH_MARKING_FREEDEFENDER_WEIGHTEDDISTANCETIGHTFACTOR", F, 1, 0.6, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL1", F, 1, 25.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL2", F, 1, 50.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL3", F, 1, 100.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREISPLAYERAHEADTHEBALL_DISTANCELIMIT", F, 1, 5.0, nullptr},
        {"ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_PERCENTAGEFORWARDLIMIT1", F, 1, 33.0, nullptr},
        {"ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_PERCENTAGEFORWARDLIMIT2", F, 1, 66.0, nullptr},
        {"ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLD1", F, 1, 3.0, nullptr},
        {"ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLD2", F, 1, 1.5, nullptr},
        {"ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLDDEFAULT", F, 1, 6.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCORECLEARTOGOAL_CONEANGLE", F, 1, 1.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCORECLEARTOGOAL_MAXDISTANCE", F, 1, 40.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCORECLEARTOENDLINE_CONEANGLE", F, 1, 0.33, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCORECLEARTOENDLINE_MAXDISTANCE", F, 1, 15.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCELIMIT1", F, 1, 6.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCELIMIT2", F, 1, 25.0, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCEBLENDMIN", F, 1, 0.6, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCEBLENDMAX", F, 1, 1.4, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEPLAYERAHEAD_CONEANGLE", F, 1, 0.33, nullptr},
        {"ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEPLAYERAHEAD_MAXDISTANCE", F, 1, 15.0, nullptr},
        {"ZR_MATCH_MARKING_POINTTOMARK_MINDISTANCE", F, 1, 1.5, nullptr},
        {"ZR_MATCH_MARKING_POINTTOMARK_MAXDISTANCE", F, 1, 3.5, nullptr},
        {"ZR_MATCH_MARKING_ATTACKERFAR_MINDEFPERCENTAGEFORWARD", F, 1, 20.0, nullptr},
        {"ZR_MATCH_MARKING_ATTACKERFAR_MAXDIFFPERCENTAGEFORWARD", F, 1, 66.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_MAXDEFPERCENTAGEFORWARD", F, 1, 20.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_MINATTPERCENTAGEFORWARD", F, 1, 66.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_MAXPREVDEFPERCENTAGEFORWARD", F, 1, 75.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_MAXBALLPERCENTAGEFORWARD", F, 1, 66.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_DISTANCEOTHERDEFENDER", F, 1, 15.0, nullptr},
        {"ZR_MATCH_MARKING_TWODEFENDERS_ANGLEOTHERDEFENDER", F, 1, 1.0, nullptr},
        {"ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_NORMAL", F, 1, 1.0, nullptr},
        {"ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_COVERINTNOCARRIER", F, 1, 1.3, nullptr},
        {"ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_COVERINTCARRIER", F, 1, 0.7, nullptr},
    };
    ZrTestCheckSettingsTable(rows);
    f32 cone = 0.0f;
    ASSERT_TRUE(ZrSettings::GetFloat("ZR_MATCH_MARKING_ADJUSTSCORECLEARTOENDLINE_CONEANGLE", ZrSettings::RIGHTS_CONFIG,
                                     &cone));
    EXPECT_EQ(cone, 0.33f);
    EXPECT_EQ(ZrSettings::GetType("ZR_MATCH_MARKING_PRUNEPAIR_DISTANCEMAX"), u32(F));
    EXPECT_EQ(ZrSettings::GetType("ZR_MATCH_MARKING_ATTACKERS_PER_FRAME"), u32(U));
}
