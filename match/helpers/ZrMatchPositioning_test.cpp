// ZrMatchPositioning tests: goalkeeper positions (set pieces, in play, the bounded final step), catching, speed
// class, energy (with a settings file), quick defending lines on both sides, backup and the clear-on-goal refusals.
#include "match/helpers/ZrMatchPositioning.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "match/ZrPitchUtility.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ZrMatchPositioningTest : public testing::Test
{
protected:
    void SetUp() override { ZrRandomizer::SeedAll(); }
};

// A goal on x = 0 facing +x, 7.32 wide.
ZrMatchPositioning::Goal TestGoal()
{
    ZrMatchPositioning::Goal goal;
    goal.m_kCentre = ZrVec3(0.0f, 0.0f, 0.0f);
    goal.m_kNormal = ZrVec3(1.0f, 0.0f, 0.0f);
    goal.m_kPost1 = ZrVec3(0.0f, 3.66f, 0.0f);
    goal.m_kPost2 = ZrVec3(0.0f, -3.66f, 0.0f);
    goal.m_kFarAnchor = ZrVec3(6.0f, 0.0f, 0.0f);
    goal.m_fNearLength = 4.0f;
    goal.m_fFarLength = 40.0f;
    return goal;
}

f32 HorizontalDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}
} // namespace

TEST_F(ZrMatchPositioningTest, GoalkeeperAtSetPiecesAndBehindTheLine)
{
    const ZrMatchPositioning::Goal goal = TestGoal();
    const struct
    {
        ZrVec3 m_kBall;
        bool m_bInBox, m_bInPlay;
        ZrVec3 m_kExpected;
    } cases[] = {
        {{10.0f, 3.0f, 0.0f}, true, false, {0.0f, 0.0f, 0.0f}},    // ball in the box: the goal's centre
        {{1.0f, 20.0f, 0.0f}, false, false, {0.7f, -0.7f, 0.0f}},  // a corner: in front, toward the far post
        {{1.5f, -20.0f, 0.0f}, false, false, {0.7f, 0.7f, 0.0f}},
        {{20.0f, 10.0f, 0.0f}, false, false, {0.3f, -0.7f, 0.0f}}, // a free kick: side step away from the ball
        {{-1.0f, 2.0f, 0.0f}, false, true, {0.0f, 0.0f, 0.0f}},    // in play behind the line: the centre
        {{30.0f, 0.0f, 0.0f}, false, true, {6.0f, 0.0f, 0.0f}},    // straight in front, far: the far anchor
        {{5.0f, 0.0f, 0.0f}, false, true, {0.7f, -0.7f, 0.0f}},    // straight in front, near: the corner spot
    };
    for (const auto& c : cases) {
        const ZrVec3 k =
            ZrMatchPositioning::GetGoalkeeperPosition(c.m_kBall, goal, c.m_bInBox, true, c.m_bInPlay, false);
        EXPECT_NEAR(k.m_fX, c.m_kExpected.m_fX, 1e-5f) << c.m_kBall.m_fX << " " << c.m_kBall.m_fY;
        EXPECT_NEAR(k.m_fY, c.m_kExpected.m_fY, 1e-5f) << c.m_kBall.m_fX << " " << c.m_kBall.m_fY;
    }
}

TEST_F(ZrMatchPositioningTest, TheGoalkeepersStepNeverCarriesHimPastTheBall)
{
    const ZrMatchPositioning::Goal goal = TestGoal();
    const ZrVec3 balls[] = {{3.0f, 1.0f, 0.0f}, {4.0f, -2.0f, 0.0f}, {6.0f, 3.0f, 0.0f}, {15.0f, 5.0f, 0.0f},
                            {25.0f, -12.0f, 0.0f}};
    for (const ZrVec3& ball : balls) {
        const ZrVec3 stay = ZrMatchPositioning::GetGoalkeeperPosition(ball, goal, false, true, true, true);
        const ZrVec3 step = ZrMatchPositioning::GetGoalkeeperPosition(ball, goal, false, true, true, false);
        const f32 before = HorizontalDistance(stay, ball);
        const f32 after = HorizontalDistance(step, ball);
        if (before > 5.0f)
            EXPECT_NEAR(before - after, 5.0f, 1e-4f) << ball.m_fX;
        else
            EXPECT_FLOAT_EQ(after, before) << ball.m_fX; // within 5.0 he holds his point
        EXPECT_GE(after, 0.0f);
    }
}

TEST_F(ZrMatchPositioningTest, CatchingDelayAndDive)
{
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetMaxCatchSpeed(50.0f), 17.5f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetMaxCatchSpeed(120.0f), 25.0f);
    EXPECT_FALSE(ZrMatchPositioning::CatchesCross(70.0f));
    EXPECT_TRUE(ZrMatchPositioning::CatchesCross(70.5f));
    // A skill of 0 maps to no averaging: the largest noise, 0.5.
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetGoalkeeperActionDelay(0.0f, 0), 0.5f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetGoalkeeperActionDelay(0.0f, 1), 0.7f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetGoalkeeperActionDelay(0.0f, 2), 0.9f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetGoalkeeperActionDelay(0.0f, 7), 0.5f);
    // A chance above 100 always dives right.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ZrMatchPositioning::DivesRight(100.0f, 0.0f));
}

TEST_F(ZrMatchPositioningTest, SpeedClassToReachAPoint)
{
    const f32 speeds[3] = {1.5f, 4.0f, 6.0f};
    const struct
    {
        f32 m_fDistance;
        u32 m_uCurrent;
        bool m_bNonForward;
        u32 m_uExpected;
    } cases[] = {
        {1.0f, 0, false, 0}, {1.8f, 0, false, 0}, // walking keeps walking up to 1.3 x its speed
        {1.8f, 1, false, 1}, {4.5f, 1, false, 1}, {4.5f, 2, false, 2}, {7.0f, 2, false, 2},
        {7.0f, 3, false, 3}, {1.8f, 4, true, 0},  {1.8f, 4, false, 1}, {4.5f, 8, true, 1},
        {7.0f, 12, true, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZrMatchPositioning::GetSpeedClassToReach(c.m_fDistance, 1.0f, speeds, c.m_uCurrent, c.m_bNonForward),
                  c.m_uExpected)
            << c.m_fDistance << " from " << c.m_uCurrent;
    }
}

TEST_F(ZrMatchPositioningTest, EnergyAtBreaksAndInPlay)
{
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterPlay(100.0f, 0.0f, 45.0f, false), 50.0f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterPlay(100.0f, 1.0f, 45.0f, false), 65.0f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterPlay(100.0f, 0.0f, 45.0f, true), 70.0f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterPlay(30.0f, 0.0f, 90.0f, false), 10.0f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterBreak(50.0f, 0.5f, false), 60.0f);
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterBreak(50.0f, 1.0f, true), 100.0f);
}

TEST_F(ZrMatchPositioningTest, TheEnergyFloorComesFromTheSettingsFile)
{
    ZrLogger::Create();
    ZrSettings::CreateMutex();
    {
        // The process's document manager stays for the later tests.
        ZrTestXmlDocumentsScope documents;
        ASSERT_TRUE(documents.IsReady());
        ZrMemoryXmlFiles files;
        files.Set(u"MatchEnergy.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n<symbol "
                                      "name=\"ZR_ENERGY_IN_MATCH_MINIMUM_VALUE\" type=\"float\">20</symbol>\n"
                                      "</config>\n");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"MatchEnergy.xml"), ZrSettings::RIGHTS_CONFIG));
    }
    EXPECT_FLOAT_EQ(ZrMatchPositioning::GetEnergyAfterPlay(30.0f, 0.0f, 45.0f, false), 20.0f);
    ZrSettings::SetFloat("ZR_ENERGY_IN_MATCH_MINIMUM_VALUE", ZrSettings::RIGHTS_CONFIG, 10.0f);
}

TEST_F(ZrMatchPositioningTest, DefendingQuicklyOnEitherSide)
{
    const struct
    {
        bool m_bSide;
        ZrMatchPositioning::Lines m_kCurrent, m_kExpected;
    } cases[] = {
        // Side clear: a line 10.0 from the reference stays, one 40.0 away drops to 16.0.
        {false, {-10.0f, -30.0f, -60.0f}, {-10.0f, -25.0f, -45.0f}},
        {false, {-40.0f, -60.0f, -80.0f}, {-16.0f, -33.6f, -56.8f}},
        // Side set: each later line keeps its distance on the field side of the one before, as mirrored.
        {true, {30.0f, 50.0f, 60.0f}, {15.0f, 30.0f, 50.0f}},
        {true, {10.0f, 30.0f, 60.0f}, {10.0f, 25.0f, 45.0f}},
    };
    for (const auto& c : cases) {
        const ZrMatchPositioning::Lines lines = ZrMatchPositioning::DefendQuickly(0.0f, c.m_bSide, c.m_kCurrent);
        EXPECT_NEAR(lines.m_fDefence, c.m_kExpected.m_fDefence, 1e-4f) << c.m_kCurrent.m_fDefence;
        EXPECT_NEAR(lines.m_fMidfield, c.m_kExpected.m_fMidfield, 1e-4f) << c.m_kCurrent.m_fDefence;
        EXPECT_NEAR(lines.m_fAttack, c.m_kExpected.m_fAttack, 1e-4f) << c.m_kCurrent.m_fDefence;
    }
}

TEST_F(ZrMatchPositioningTest, BackupCountsPointsOffThePitchAsCovered)
{
    // A pitch 100 long and 60 wide about the origin, its length along x.
    ZrPitchInfo pitch;
    pitch.m_akPoints[ZrPitchInfo::POINT_CENTRE] = ZrVec3(0.0f, 0.0f, 0.0f);
    pitch.m_akPoints[u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_DIRECTION] = ZrVec3(1.0f, 0.0f, 0.0f);
    pitch.m_afDimensions[ZrPitchInfo::LENGTH] = 100.0f;
    pitch.m_afDimensions[ZrPitchInfo::WIDTH] = 60.0f;
    const ZrVec3 forward(1.0f, 0.0f, 0.0f);
    // Control points at (3, +-3) ahead of the origin.
    const ZrMatchPositioning::Mate mates[] = {
        {{3.0f, -4.0f, 0.0f}, 2}, // covers (3, -3)
        {{3.0f, 3.0f, 0.0f}, 0},  // the goalkeeper covers nothing
    };
    EXPECT_EQ(ZrMatchPositioning::GetDefendersBackup(forward, ZrVec3(0, 0, 0), mates, 2, pitch), 1u);
    EXPECT_EQ(ZrMatchPositioning::GetDefendersBackup(forward, ZrVec3(0, 0, 0), mates, 0, pitch), 0u);
    // Near the touch line one point lies off the pitch.
    EXPECT_EQ(ZrMatchPositioning::GetDefendersBackup(forward, ZrVec3(0, 28, 0), mates, 0, pitch), 1u);
    EXPECT_EQ(ZrMatchPositioning::GetDefendersBackup(forward, ZrVec3(0, -1, 0), mates, 1, pitch), 1u);
}

TEST_F(ZrMatchPositioningTest, FacingAwayOrStandingBackIsNeverClearOnGoal)
{
    const ZrVec3 position(0.0f, 0.0f, 0.0f);
    const ZrVec3 attack(10.0f, 0.0f, 0.0f);
    const f32 away = 50.0f * 0.017453292f;
    const ZrVec3 turned(std::cos(away), std::sin(away), 0.0f);
    EXPECT_FALSE(ZrMatchPositioning::MayHaveMateClearOnGoal(position, turned, attack, 90.0f));
    EXPECT_FALSE(ZrMatchPositioning::MayHaveMateClearOnGoal(position, ZrVec3(1, 0, 0), attack, 79.0f));
    EXPECT_TRUE(ZrMatchPositioning::MayHaveMateClearOnGoal(position, ZrVec3(1, 0, 0), attack, 80.0f));
}
