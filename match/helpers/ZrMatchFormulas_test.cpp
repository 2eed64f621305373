// ZrMatchFormulas tests: the shared functions, deviation bounds and determinism, heights, powers, free kicks,
// difficulty and run-ups.
#include "match/helpers/ZrMatchFormulas.h"

#include "core/ZrRandomizer.h"
#include "match/ZrPitchUtility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ZrMatchFormulasTest : public testing::Test
{
protected:
    void SetUp() override { ZrRandomizer::SeedAll(); }
};

constexpr f32 DEGREES = 0.017453292f;
} // namespace

TEST_F(ZrMatchFormulasTest, SharedFunctions)
{
    const struct
    {
        f32 a, a0, a1, b0, b1, expected;
    } maps[] = {
        {50.0f, 0.0f, 100.0f, 0.0f, 10.0f, 5.0f},
        {150.0f, 0.0f, 100.0f, 0.0f, 10.0f, 10.0f},
        {-5.0f, 0.0f, 100.0f, 0.0f, 10.0f, 0.0f},
        // b0 > b1 clamps to [b1, b0]
        {-5.0f, 0.0f, 100.0f, 50.0f, 35.0f, 50.0f},
        {200.0f, 0.0f, 100.0f, 50.0f, 35.0f, 35.0f},
        {100.0f, 0.0f, 100.0f, 50.0f, 35.0f, 35.0f},
    };
    for (const auto& m : maps)
        EXPECT_FLOAT_EQ(ZrMatchFormulas::MapClamped(m.a, m.a0, m.a1, m.b0, m.b1), m.expected) << m.a;
    EXPECT_EQ(ZrMatchFormulas::AverageOfUniforms(0.0f), 1.0f);
    // A skill whose noise range maps to 0 always gets the largest noise.
    EXPECT_EQ(ZrMatchFormulas::SkillNoise(0.0f, 0.0f, 10.0f), 0.5f);
    for (int i = 0; i < 50; ++i) {
        const f32 n = ZrMatchFormulas::SkillNoise(80.0f, 0.0f, 10.0f);
        EXPECT_GE(n, -0.5f);
        EXPECT_LE(n, 0.5f);
    }
    const struct
    {
        f32 a, b;
        u32 expected;
    } compares[] = {{50.0f, 60.0f, 2}, {60.0f, 50.0f, 1}, {100.0f, 66.0f, 0}, {100.0f, 67.0f, 1}};
    for (const auto& c : compares)
        EXPECT_EQ(ZrMatchFormulas::CompareSkills(c.a, c.b), c.expected) << c.a << " " << c.b;
    // A skill of 100 balances to 95, so a roll of 95 fails.
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetBalancedSkill(100.0f), 95.0f);
    EXPECT_FALSE(ZrMatchFormulas::GetBalancedSkill(100.0f) > 95.0f);
    EXPECT_TRUE(ZrMatchFormulas::GetBalancedSkill(100.0f) > 94.9f);
}

TEST_F(ZrMatchFormulasTest, DeviationStaysWithinItsLimitAndRepeatsFromTheSameState)
{
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    const ZrVec3 target(20.0f, 0.0f, 1.0f);
    const i32 state = g_kRandomizerMatch.GetState();
    ZrMatchFormulas::Deviation first[20];
    for (auto& d : first) {
        d = ZrMatchFormulas::DeviateHeader(target, origin, 60.0f, false);
        const f32 yaw = std::atan2(d.m_kTarget.m_fY, d.m_kTarget.m_fX);
        EXPECT_LE(std::fabs(yaw), (d.m_bSuccess ? 7.0f : 35.0f) * DEGREES + 1e-5f);
        EXPECT_GE(d.m_kTarget.m_fZ, 0.0f);
        // On the plane through the target facing back at the origin.
        EXPECT_NEAR(d.m_kTarget.m_fX, 20.0f, 1e-3f);
    }
    g_kRandomizerMatch.SetState(state);
    for (const auto& d : first) {
        const ZrMatchFormulas::Deviation again = ZrMatchFormulas::DeviateHeader(target, origin, 60.0f, false);
        EXPECT_EQ(again.m_kTarget.m_fY, d.m_kTarget.m_fY);
        EXPECT_EQ(again.m_kTarget.m_fZ, d.m_kTarget.m_fZ);
        EXPECT_EQ(again.m_bSuccess, d.m_bSuccess);
    }
    // Downward only: never above the target.
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(ZrMatchFormulas::DeviateShot(target, origin, 40.0f, true).m_kTarget.m_fZ, 1.0f + 1e-4f);
}

TEST_F(ZrMatchFormulasTest, TargetHeightsByShotType)
{
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotTargetHeight(ZrMatchFormulas::SHOT_HEADER_STANDING, 50.0f, true), 1.8f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotTargetHeight(1025, 50.0f, false), 1.1f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotTargetHeight(513, 50.0f, true), 2.0f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotTargetHeight(1, 50.0f, true), 0.5f);
    for (int i = 0; i < 30; ++i) {
        const f32 strong = ZrMatchFormulas::GetShotTargetHeight(1025, 80.0f, true);
        EXPECT_TRUE(strong == 0.5f || strong == 2.0f) << strong;
        const f32 weak = ZrMatchFormulas::GetShotTargetHeight(1025, 50.0f, true);
        EXPECT_TRUE(weak == 0.5f || weak == 1.1f || weak == 2.0f) << weak;
    }
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetIdealLateralDistance(7.32f, true), 3.31f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetIdealLateralDistance(7.32f, false), 2.16f);
}

TEST_F(ZrMatchFormulasTest, HeadersArePushedOutOrPulledInAndCloseShotsTurnAway)
{
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    const ZrVec3 reference(1.0f, 0.0f, 0.0f);
    const struct
    {
        u32 m_uBits;
        f32 m_fDistance;
        f32 m_fExpected;
    } headers[] = {
        {ZrMatchFormulas::SHOT_HEADER_STANDING, 3.0f, 6.0f},
        {ZrMatchFormulas::SHOT_HEADER_JUMPING, 3.0f, 6.0f},
        {ZrMatchFormulas::SHOT_HEADER_JUMPING, 20.0f, 14.0f},
        {ZrMatchFormulas::SHOT_HEADER_STANDING, 20.0f, 10.0f},
        {ZrMatchFormulas::SHOT_HEADER_STANDING, 8.0f, 8.0f},
    };
    for (const auto& h : headers) {
        const ZrMatchFormulas::Kick kick = ZrMatchFormulas::GetShotPower(
            h.m_uBits, origin, ZrVec3(h.m_fDistance, 0.0f, 0.0f), ZrVec3(h.m_fDistance, 0.0f, 0.0f), 0.5f, reference,
            0.0f);
        EXPECT_FLOAT_EQ(kick.m_kTarget.m_fX, h.m_fExpected) << h.m_fDistance;
        EXPECT_FLOAT_EQ(kick.m_fPower, 1.0f + 0.33f);
        EXPECT_FLOAT_EQ(kick.m_fMinHeight, 0.3f);
    }
    const ZrMatchFormulas::Kick foot =
        ZrMatchFormulas::GetShotPower(1, origin, ZrVec3(20, 0, 1), ZrVec3(20, 0, 1), -0.25f, reference, 0.0f);
    EXPECT_FLOAT_EQ(foot.m_fPower, 1.1f - 0.25f);
    EXPECT_FLOAT_EQ(foot.m_fMinHeight, 0.0f);
    const ZrMatchFormulas::Kick high =
        ZrMatchFormulas::GetShotPower(1, origin, ZrVec3(20, 0, 3), ZrVec3(20, 0, 3), -0.25f, reference, 0.0f);
    EXPECT_FLOAT_EQ(high.m_fPower, 1.1f + 0.25f);
    // A target 1.0 ahead along the reference is turned back 1.5 beyond it.
    const ZrMatchFormulas::Kick close =
        ZrMatchFormulas::GetShotPower(1, origin, ZrVec3(1, 0, 0), ZrVec3(1, 0, 0), 0.0f, reference, 0.0f);
    EXPECT_FLOAT_EQ(close.m_kTarget.m_fX, -0.5f);
    EXPECT_FLOAT_EQ(close.m_fPower, 1.2f);
}

TEST_F(ZrMatchFormulasTest, SetPiecePowers)
{
    ZrMatchFormulas::Deviation d;
    d.m_kTarget = ZrVec3(30.0f, 0.0f, 2.0f);
    d.m_fNoise = -0.2f;
    const ZrMatchFormulas::Kick penalty = ZrMatchFormulas::GetPenaltyPower(d);
    EXPECT_FLOAT_EQ(penalty.m_fPower, 0.9f);
    EXPECT_FLOAT_EQ(penalty.m_fMinHeight, 0.0f);
    // Attribute 5 below attribute 0: power 1.1 less the noise, no minimum height.
    const ZrMatchFormulas::Kick weak = ZrMatchFormulas::GetFreeKickPower(d, 40.0f, 60.0f);
    EXPECT_FLOAT_EQ(weak.m_fPower, 0.9f);
    EXPECT_FLOAT_EQ(weak.m_fMinHeight, 0.0f);
    const ZrMatchFormulas::Kick strong = ZrMatchFormulas::GetFreeKickPower(d, 60.0f, 40.0f);
    EXPECT_FLOAT_EQ(strong.m_fPower, 1.1f);
    EXPECT_FLOAT_EQ(strong.m_fMinHeight, 2.3f);
    const ZrMatchFormulas::Kick corner = ZrMatchFormulas::GetCornerPower(d);
    EXPECT_FLOAT_EQ(corner.m_fPower, 1.0f);
    EXPECT_FLOAT_EQ(corner.m_fMinHeight, 2.6f);
}

TEST_F(ZrMatchFormulasTest, DirectFreeKicksByStrengthAndDistance)
{
    const struct
    {
        f32 m_fStrength, m_fDistance;
        bool m_bFirst, m_bSecond, m_bAllowed;
    } cases[] = {
        {74.0f, 35.0f, true, false, false}, {75.0f, 35.0f, true, false, false}, {100.0f, 35.0f, true, false, true},
        {0.0f, 29.0f, true, false, true},   {100.0f, 40.0f, true, false, false}, {0.0f, 29.0f, false, true, true},
        {100.0f, 31.0f, false, true, false}, {100.0f, 10.0f, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZrMatchFormulas::IsDirectFreeKickAllowed(c.m_fStrength, c.m_fDistance * c.m_fDistance, c.m_bFirst,
                                                           c.m_bSecond),
                  c.m_bAllowed)
            << c.m_fStrength << " from " << c.m_fDistance;
    }
}

TEST_F(ZrMatchFormulasTest, ShotDifficulty)
{
    const struct
    {
        u32 m_uFlags;
        bool m_bPenaltyArea, m_bAttackingGoal;
        f32 m_fScore;
    } scores[] = {
        {8 | 16, false, false, 50.0f},         // keeper in goal, assist pass
        {0, false, false, -75.0f - 50.0f},      // keeper out, no assist
        {8 | 2 | 48, true, false, 50.0f},       // two markers in the area, neutral assist
        {8 | 1 | 48, false, true, 30.0f},       // one marker, attacking the goal
        {8 | 1 | 48, true, true, 15.0f},
        {8 | 48 | 64 | 4, false, false, 100.0f}, // not facing and clear on goal outside the area
        {8 | 48 | 64 | 4, true, false, 0.0f},
    };
    for (const auto& s : scores) {
        EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotDifficultyScore(s.m_uFlags, s.m_bPenaltyArea, s.m_bAttackingGoal),
                        s.m_fScore)
            << s.m_uFlags;
    }
    const struct
    {
        f32 m_fDistance;
        u32 m_uWedge;
        f32 m_fZone;
    } zones[] = {
        {8.0f, 3, 0.0f},    {17.0f, 0, 0.0f},   {26.0f, 0, 66.0f}, {35.0f, 0, 125.0f}, {37.0f, 0, 200.0f},
        {17.0f, 1, 0.0f},   {26.0f, 1, 125.0f}, {28.0f, 1, 200.0f}, {17.0f, 2, 66.0f}, {19.0f, 2, 200.0f},
        {10.0f, 3, 200.0f},
    };
    for (const auto& z : zones) {
        EXPECT_FLOAT_EQ(ZrMatchFormulas::GetZoneDifficulty(z.m_fDistance * z.m_fDistance, z.m_uWedge), z.m_fZone)
            << z.m_fDistance << " wedge " << z.m_uWedge;
    }
}

TEST_F(ZrMatchFormulasTest, RunUps)
{
    const ZrVec3 ball(10.0f, 20.0f, 0.3f);
    const ZrVec3 k(1.0f, 0.0f, 0.0f);
    const ZrVec3 target(40.0f, 20.0f, 0.0f);
    ZrVec3 start;
    ZrVec3 facing;
    // A goal kick: 5.834 along K and 4.341 aside by the foot, facing -K, whatever the length class.
    for (u32 length = 0; length < 3; ++length) {
        ZrMatchFormulas::GetSetPieceRunUp(ball, ZrMatchFormulas::SET_PIECE_GOAL_KICK, length, target, k, false, start,
                                          facing);
        EXPECT_FLOAT_EQ(start.m_fX, 15.834f);
        EXPECT_FLOAT_EQ(start.m_fY, 24.341f);
        EXPECT_FLOAT_EQ(start.m_fZ, 0.0f);
        EXPECT_FLOAT_EQ(facing.m_fX, -1.0f);
    }
    ZrMatchFormulas::GetSetPieceRunUp(ball, ZrMatchFormulas::SET_PIECE_GOAL_KICK, 1, target, k, true, start, facing);
    EXPECT_FLOAT_EQ(start.m_fY, 20.0f - 4.341f);
    // A short penalty run-up: 1.75 at 45 degrees, mirrored by the foot, facing the ball.
    const struct
    {
        bool m_bFoot;
        f32 m_fSign;
    } penalties[] = {{false, 1.0f}, {true, -1.0f}};
    for (const auto& p : penalties) {
        ZrMatchFormulas::GetSetPieceRunUp(ball, ZrMatchFormulas::SET_PIECE_PENALTY, 0, target, k, p.m_bFoot, start,
                                          facing);
        EXPECT_NEAR(start.m_fX, 10.0f + 1.75f * 0.70710678f, 1e-4f);
        EXPECT_NEAR(start.m_fY, 20.0f + p.m_fSign * 1.75f * 0.70710678f, 1e-4f);
        EXPECT_NEAR(facing.m_fX, -0.70710678f, 1e-4f);
    }
    // A long free kick straight at the target with the kicker's foot: 5.5 at 20 degrees.
    ZrMatchFormulas::GetSetPieceRunUp(ball, ZrMatchFormulas::SET_PIECE_FREE_KICK, 2, target, k, false, start,
                                      facing);
    EXPECT_NEAR(std::hypot(start.m_fX - ball.m_fX, start.m_fY - ball.m_fY), 5.5f, 1e-4f);
    EXPECT_NEAR(std::atan2(start.m_fY - ball.m_fY, start.m_fX - ball.m_fX), 20.0f * DEGREES, 1e-4f);
}

namespace
{
// A goal on x = 52.5 facing -x into the field, 7.32 wide; post 1 at +y.
ZrMatchFormulas::Goal AttackedGoal()
{
    ZrMatchFormulas::Goal goal;
    goal.m_kCentre = ZrVec3(52.5f, 0.0f, 0.0f);
    goal.m_kNormal = ZrVec3(-1.0f, 0.0f, 0.0f);
    goal.m_kPost1 = ZrVec3(52.5f, 3.66f, 0.0f);
    goal.m_kPost2 = ZrVec3(52.5f, -3.66f, 0.0f);
    goal.m_fWidth = 7.32f;
    return goal;
}
} // namespace

TEST_F(ZrMatchFormulasTest, AimsAtGoalCornersPenaltiesAndChips)
{
    const ZrMatchFormulas::Goal goal = AttackedGoal();
    // N x up = (0, 1, 0): the side flag aims toward +y, 3.31 from the centre with a ready keeper.
    const ZrVec3 left = ZrMatchFormulas::GetShotAtGoalAim(goal, 1, 50.0f, true, true, true);
    EXPECT_FLOAT_EQ(left.m_fY, 3.31f);
    EXPECT_FLOAT_EQ(left.m_fZ, 0.5f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotAtGoalAim(goal, 513, 50.0f, true, false, false).m_fY, -2.16f);

    // A keeper between the ball and the goal: aim at the side of the post he leaves more room to.
    const ZrVec3 ball(40.0f, 0.0f, 0.0f);
    const ZrVec3 aimed = ZrMatchFormulas::ChooseShotTarget(ball, ball, goal, 26.25f, ZrVec3(50.0f, -1.0f, 0.0f), 1,
                                                           50.0f, true, true);
    EXPECT_FLOAT_EQ(std::fabs(aimed.m_fY), 3.31f);
    // A keeper off the goal's wedge on the -y side with the shooter on the +y side: across the goal, middle height.
    const ZrVec3 across = ZrMatchFormulas::ChooseShotTarget(ZrVec3(40.0f, 20.0f, 0.0f), ZrVec3(40.0f, 20.0f, 0.0f),
                                                            goal, 26.25f, ZrVec3(45.0f, -20.0f, 0.0f), 1, 50.0f,
                                                            false, true);
    EXPECT_FLOAT_EQ(across.m_fY, 26.25f);
    EXPECT_FLOAT_EQ(across.m_fZ, 1.1f);

    const ZrVec3 corner = ZrMatchFormulas::GetCornerIdealTarget(goal, ZrVec3(52.5f, 34.0f, 0.0f));
    EXPECT_FLOAT_EQ(corner.m_fX, 45.0f);
    EXPECT_FLOAT_EQ(corner.m_fY, 3.0f);
    EXPECT_FLOAT_EQ(corner.m_fZ, 2.3f);
    EXPECT_FLOAT_EQ(ZrMatchFormulas::GetCornerIdealTarget(goal, ZrVec3(52.5f, -34.0f, 0.0f)).m_fY, -3.0f);

    for (int i = 0; i < 10; ++i) {
        const ZrVec3 penalty =
            ZrMatchFormulas::GetPenaltyAim(goal.m_kCentre, ZrVec3(1.0f, 0.0f, 0.0f), 7.32f, 60.0f, false);
        EXPECT_FLOAT_EQ(std::fabs(penalty.m_fY), 3.31f);
        EXPECT_FLOAT_EQ(penalty.m_fZ, 1.1f); // the shooter is not in the box: the middle height
    }

    const ZrVec3 shooter(30.0f, 0.0f, 0.0f);
    const ZrVec3 goalPoint(52.5f, 0.0f, 0.0f);
    const struct
    {
        u32 m_uKind;
        ZrVec3 m_kKeeper;
        bool m_bWedge, m_bSmothering;
        u32 m_uBits;
    } chips[] = {
        {0, {40.0f, 0.0f, 0.0f}, false, false, 1025},
        {0, {40.0f, 0.0f, 0.0f}, true, false, 1025 | 4096},
        {1, {32.0f, 0.0f, 0.0f}, true, true, 1026 | 8192},
        {1, {32.0f, 0.0f, 0.0f}, true, false, 1026}, // too near the shooter for a chip
        {3, {50.0f, 0.0f, 0.0f}, true, false, 520},  // too near his goal
        {2, {40.0f, 0.0f, 0.0f}, true, false, 260 | 4096},
    };
    for (const auto& c : chips) {
        EXPECT_EQ(ZrMatchFormulas::GetChipShotBits(c.m_uKind, shooter, c.m_kKeeper, goalPoint, c.m_bWedge,
                                                   c.m_bSmothering),
                  c.m_uBits)
            << c.m_kKeeper.m_fX;
    }
}

TEST_F(ZrMatchFormulasTest, ShotDifficultyByBoxZoneAndSkill)
{
    // Side 0's goal line at x = -52.5 facing +x; its box 16 deep and 40 wide.
    ZrPitchInfo pitch;
    pitch.m_akPoints[u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_GOAL_LINE_CENTRE] = ZrVec3(-52.5f, 0.0f, 0.0f);
    pitch.m_akPoints[u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_DIRECTION] = ZrVec3(1.0f, 0.0f, 0.0f);
    pitch.m_afDimensions[ZrPitchInfo::BOX_LENGTH] = 16.0f;
    pitch.m_afDimensions[ZrPitchInfo::BOX_WIDTH] = 40.0f;
    const u32 keeperAndAssist = 8 | 16;
    const struct
    {
        ZrVec3 m_kBall;
        u32 m_uKind;
        f32 m_fExpected;
    } cases[] = {
        {{-47.5f, 0.0f, 0.0f}, 0, 50.0f - 60.0f},          // 5 from goal, in the area: zone 0
        {{-32.5f, 0.0f, 0.0f}, 0, 50.0f + 66.0f - 60.0f},  // 20 out, central wedge
        {{-37.5f, 0.0f, 0.0f}, 2, 50.0f + 200.0f - 60.0f}, // a header just inside the box, outside the shrunk one
        {{-40.0f, 0.0f, 0.0f}, 3, 50.0f - 60.0f},          // a header well inside it: 12.5 out, zone 1
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ZrMatchFormulas::GetShotDifficulty(pitch, 0, c.m_kBall, c.m_uKind, keeperAndAssist, false,
                                                           60.0f, 0),
                        c.m_fExpected)
            << c.m_kBall.m_fX;
    }
}
