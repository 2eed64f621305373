// ZrPassCalculation's kick launch solver: ground bands, the lofted solve's apex rules and spins, the feet pass and
// the volley, the apex kick's speed-ups and caps, the weather's record and its fallbacks.
#include "match/passing/ZrPassCalculation.h"

#include "core/ZrMath.h"
#include "match/ZrBallSettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using K = ZrPassCalculation;

class KickSolverTest : public testing::Test
{
protected:
    f32 V(K::EKickValue index) const { return m_kParams.m_afValues[index]; }
    // The apex a launch reaches above its start, without drag.
    static f32 Apex(const ZrVec3& velocity) { return velocity.m_fZ * velocity.m_fZ / (2.0f * K::GRAVITY); }

    ZrPitchWeather m_kParams = K::GetBuiltInKickParameters();
    ZrVec3 m_kVelocity;
    ZrVec3 m_kSpin;
};

TEST_F(KickSolverTest, AShortGroundPassIsBandOneWithoutHopAndAsAShotALoftedBall)
{
    const ZrVec3 ball(0.0f, 0.0f, 0.11f);
    const ZrVec3 target(2.0f, 0.0f, 0.0f);
    K::SolveKick(m_kParams, ball, target, 0.0f, false, m_kVelocity, m_kSpin);
    const f32 k = V(K::KICK_GROUND_BASIC_RATIO) + V(K::KICK_GROUND_INCREASING_RATIO_STEP1);
    EXPECT_FLOAT_EQ(m_kVelocity.m_fX, 2.0f * k);
    EXPECT_EQ(m_kVelocity.m_fY, 0.0f);
    EXPECT_EQ(m_kVelocity.m_fZ, 0.0f);
    // Rolling forwards along x: the spin axis is y, turned by the normal rate.
    EXPECT_NEAR(m_kSpin.m_fY, g_fBallNormalAngularRotation, 1e-5f);

    K::SolveKick(m_kParams, ball, target, 0.0f, true, m_kVelocity, m_kSpin);
    EXPECT_GT(m_kVelocity.m_fX, 0.0f);
    EXPECT_GE(Apex(m_kVelocity), 0.15f * (V(K::KICK_HIGH_INCREASING_RATIO) +
                                          (2.0f - V(K::KICK_HIGH_DISTANCE_LIMIT)) *
                                              V(K::KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR)) *
                                     (V(K::KICK_HIGH_INCREASING_RATIO) +
                                      (2.0f - V(K::KICK_HIGH_DISTANCE_LIMIT)) *
                                          V(K::KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR)) -
                                     1e-4f);
}

TEST_F(KickSolverTest, GroundBandsFollowTheDistanceTheirRatiosAndHops)
{
    struct Row
    {
        f32 m_fDistance;
        K::EKickValue m_eEnd; // the band's end, for the table's sake
        f32 m_fRatio;
        f32 m_fHop;
    };
    const f32 b = V(K::KICK_GROUND_BASIC_RATIO);
    const Row rows[] = {
        {5.0f, K::KICK_GROUND_MAX_DIST_STEP1, b + V(K::KICK_GROUND_INCREASING_RATIO_STEP1), 0.0f},
        {10.0f, K::KICK_GROUND_MAX_DIST_STEP2, b + 10.0f * V(K::KICK_GROUND_INCREASING_RATIO_STEP2),
         V(K::KICK_GROUND_BOUNCING_VALUE_STEP2)},
        // A band's end belongs to the next band.
        {V(K::KICK_GROUND_MAX_DIST_STEP2), K::KICK_GROUND_MAX_DIST_STEP3,
         b - V(K::KICK_GROUND_MAX_DIST_STEP2) * V(K::KICK_GROUND_DECREASING_RATIO_STEP3),
         V(K::KICK_GROUND_BOUNCING_VALUE_STEP3)},
        {40.0f, K::KICK_GROUND_MAX_DIST_STEP3, b - 40.0f * V(K::KICK_GROUND_DECREASING_RATIO_STEP4),
         V(K::KICK_GROUND_BOUNCING_VALUE_STEP4)},
    };
    for (const Row& row : rows) {
        const ZrVec3 d(0.0f, row.m_fDistance, 0.0f);
        K::ComputeGroundKickVelocity(d, row.m_fDistance, m_kParams, m_kVelocity, m_kSpin);
        EXPECT_FLOAT_EQ(m_kVelocity.m_fY, row.m_fDistance * row.m_fRatio) << row.m_fDistance;
        EXPECT_FLOAT_EQ(m_kVelocity.m_fZ, row.m_fHop) << row.m_fDistance;
        EXPECT_GT(m_kVelocity.m_fY, 0.0f) << "a pass goes forwards: " << row.m_fDistance;
    }
}

TEST_F(KickSolverTest, TheLoftedSolveRaisesLowApexesAndChoosesItsReachAndSpin)
{
    const ZrVec3 ball(0.0f, 0.0f, 0.0f);
    // The target above the wanted apex: raised to the target plus the extra height of its distance.
    const f32 d = 20.0f;
    K::SolveKick(m_kParams, ball, ZrVec3(d, 0.0f, 3.0f), 2.0f, true, m_kVelocity, m_kSpin);
    const f32 extra = 0.0f; // d below band 3's end and the target 0.5 or more above the ball
    const f32 h = extra + 3.0f;
    // q is 0: the reach is the distance.
    const f32 theta = std::atan(2.0f * h * d / (d * d));
    const f32 speed = std::sqrt(2.0f * K::GRAVITY * h) / std::sin(theta);
    const f32 factor = V(K::KICK_HIGH_INCREASING_RATIO) +
                       (d - V(K::KICK_HIGH_DISTANCE_LIMIT)) * V(K::KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR);
    EXPECT_NEAR(m_kVelocity.m_fZ, speed * std::sin(theta) * factor, 1e-3f);
    EXPECT_NEAR(m_kVelocity.m_fX, speed * std::cos(theta) * factor, 1e-3f);

    // A low target below a low apex: raised by the extra height below band 3.
    K::SolveKick(m_kParams, ball, ZrVec3(d, 0.0f, 0.0f), 0.3f, true, m_kVelocity, m_kSpin);
    const f32 raised = V(K::KICK_MIN_PARABOLA_HIGH_OFFSET) * d / V(K::KICK_GROUND_MAX_DIST_STEP3);
    const f32 q = 1.0f;
    const f32 reach = d + d * std::sqrt(q);
    const f32 t2 = std::atan(2.0f * raised * reach / (d * d));
    EXPECT_NEAR(m_kVelocity.m_fZ, std::sqrt(2.0f * K::GRAVITY * raised) * factor, 1e-3f) << t2;

    // Exactly 0.35 of the distance is a normal ball (spin against the roll), above it a steep one.
    const f32 apex = g_fBallAngularRotationLimitRatio * d;
    K::SolveKick(m_kParams, ball, ZrVec3(d, 0.0f, 0.0f), apex, true, m_kVelocity, m_kSpin);
    EXPECT_NEAR(m_kSpin.m_fY, g_fBallNormalAngularRotation, 1e-5f);
    K::SolveKick(m_kParams, ball, ZrVec3(d, 0.0f, 0.0f), apex + 0.01f, true, m_kVelocity, m_kSpin);
    EXPECT_NEAR(m_kSpin.m_fY, -g_fBallHighAngularRotation, 1e-5f);
}

TEST_F(KickSolverTest, ATargetStraightBelowTheBallIsKickedStraightUpToTheApex)
{
    const ZrVec3 ball(3.0f, 4.0f, 0.2f);
    K::SolveKick(m_kParams, ball, ZrVec3(3.0f, 4.0f, 0.0f), 2.2f, true, m_kVelocity, m_kSpin);
    EXPECT_TRUE(std::isfinite(m_kVelocity.m_fX) && std::isfinite(m_kVelocity.m_fZ));
    EXPECT_EQ(m_kVelocity.m_fX, 0.0f);
    EXPECT_EQ(m_kVelocity.m_fY, 0.0f);
    EXPECT_NEAR(Apex(m_kVelocity), 2.0f, 1e-4f);
    EXPECT_EQ(m_kSpin.Length(), 0.0f);
}

TEST_F(KickSolverTest, AHighBallAtTheFeetIsVolleyedALowOnePassedFromTheTargetsHeight)
{
    const ZrVec3 target(10.0f, 0.0f, 0.2f);
    EXPECT_FALSE(K::SolveFeetPass(m_kParams, ZrVec3(0.0f, 0.0f, 0.6f), target, m_kVelocity, m_kSpin));
    ASSERT_TRUE(K::SolveFeetPass(m_kParams, ZrVec3(0.0f, 0.0f, 0.4f), target, m_kVelocity, m_kSpin));
    // Started from the target's height: 10 m exactly, band 2 of the lowered base.
    const f32 b = 0.9f * V(K::KICK_GROUND_BASIC_RATIO);
    EXPECT_FLOAT_EQ(m_kVelocity.m_fX, 10.0f * (b + 10.0f * V(K::KICK_GROUND_INCREASING_RATIO_STEP2)));
    EXPECT_FLOAT_EQ(m_kVelocity.m_fZ, V(K::KICK_GROUND_BOUNCING_VALUE_STEP2));
    // Band 1 scales all three components.
    ASSERT_TRUE(K::SolveFeetPass(m_kParams, ZrVec3(0.0f, 0.0f, 0.1f), ZrVec3(3.0f, 0.0f, 0.5f), m_kVelocity,
                                 m_kSpin));
    EXPECT_FLOAT_EQ(m_kVelocity.m_fZ, 0.4f * (b + V(K::KICK_GROUND_INCREASING_RATIO_STEP1)));
}

TEST_F(KickSolverTest, AVolleyAtATargetBelowTheGroundAimsHalfTheBallsHeightDown)
{
    const ZrVec3 ball(0.0f, 0.0f, 1.2f);
    K::SolveVolley(m_kParams, ball, ZrVec3(0.5f, 0.0f, -1.0f), 10.0f, m_kVelocity, m_kSpin);
    // Direction (0.5, 0, -0.6): the ratio scales both alike.
    EXPECT_NEAR(m_kVelocity.m_fZ / m_kVelocity.m_fX, -0.6f / 0.5f, 1e-5f);
    // At 10 m/s the pace factor is 1; d = 0.78 lies in the first fifth of band 1.
    const f32 k = 1.5f * V(K::KICK_GROUND_BASIC_RATIO) + V(K::KICK_GROUND_INCREASING_RATIO_STEP1);
    EXPECT_NEAR(m_kVelocity.m_fX, 0.5f * k, 1e-5f);
    // A faster ball is struck harder: 25 m/s gives twice the ratio, 40 m/s no more than 30 does.
    K::SolveVolley(m_kParams, ball, ZrVec3(0.5f, 0.0f, -1.0f), 25.0f, m_kVelocity, m_kSpin);
    EXPECT_NEAR(m_kVelocity.m_fX, 0.5f * k * 2.0f, 1e-5f);
    ZrVec3 capped;
    K::SolveVolley(m_kParams, ball, ZrVec3(0.5f, 0.0f, -1.0f), 40.0f, capped, m_kSpin);
    K::SolveVolley(m_kParams, ball, ZrVec3(0.5f, 0.0f, -1.0f), 30.0f, m_kVelocity, m_kSpin);
    EXPECT_FLOAT_EQ(capped.m_fX, m_kVelocity.m_fX);
}

TEST_F(KickSolverTest, TheApexKickIsFasterWithAnExtraVectorAndCappedTwice)
{
    const ZrVec3 ball(0.0f, 0.0f, 0.11f);
    const ZrVec3 target(25.0f, 0.0f, 0.0f);
    ZrVec3 plain;
    ASSERT_EQ(K::SolveApexKick(m_kParams, ball, target, ZrVec3(0.0f, 0.0f, 0.0f), 4.0f, plain, m_kSpin),
              K::APEX_KICKED);
    ASSERT_EQ(K::SolveApexKick(m_kParams, ball, target, ZrVec3(0.0f, 0.1f, 0.0f), 4.0f, m_kVelocity, m_kSpin),
              K::APEX_KICKED);
    EXPECT_NEAR(m_kVelocity.Length() / plain.Length(), 1.1f, 1e-4f);
    // Not steep (4 below 0.35 x 25): backspin at the normal rate, the other way to the lofted solve's.
    EXPECT_NEAR(m_kSpin.m_fY, -g_fBallNormalAngularRotation, 1e-5f);
    ASSERT_EQ(K::SolveApexKick(m_kParams, ball, ZrVec3(10.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 4.0f,
                               m_kVelocity, m_kSpin),
              K::APEX_KICKED);
    EXPECT_NEAR(m_kSpin.m_fY, g_fBallHighAngularRotation, 1e-5f) << "steep: 4 above 0.35 x 10";

    // A very high apex: 50 m/s before the speed factor, the power limit after it.
    const f32 factor = V(K::KICK_HIGH_INCREASING_RATIO) +
                       (25.0f - V(K::KICK_HIGH_DISTANCE_LIMIT)) * V(K::KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR);
    ASSERT_EQ(K::SolveApexKick(m_kParams, ball, target, ZrVec3(0.0f, 0.1f, 0.0f), 200.0f, m_kVelocity, m_kSpin),
              K::APEX_KICKED);
    EXPECT_NEAR(m_kVelocity.Length(), std::min(50.0f * factor, g_fGameMatchKickPowerLimit), 1e-3f);
    const f32 limit = g_fGameMatchKickPowerLimit;
    g_fGameMatchKickPowerLimit = 30.0f;
    K::SolveApexKick(m_kParams, ball, target, ZrVec3(0.0f, 0.1f, 0.0f), 200.0f, m_kVelocity, m_kSpin);
    g_fGameMatchKickPowerLimit = limit;
    EXPECT_NEAR(m_kVelocity.Length(), 30.0f, 1e-3f);
}

TEST_F(KickSolverTest, TheApexKickRefusesNearTargetsAndHandsLowApexesOver)
{
    const ZrVec3 ball(0.0f, 0.0f, 0.11f);
    const ZrVec3 zero(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(K::SolveApexKick(m_kParams, ball, ZrVec3(0.2f, 0.0f, 0.0f), zero, 3.0f, m_kVelocity, m_kSpin),
              K::APEX_TOO_NEAR);
    // Straight below: refused as too near, never a division by a zero distance.
    EXPECT_EQ(K::SolveApexKick(m_kParams, ball, ZrVec3(0.0f, 0.0f, 0.0f), zero, 3.0f, m_kVelocity, m_kSpin),
              K::APEX_TOO_NEAR);
    EXPECT_EQ(K::SolveApexKick(m_kParams, ball, ZrVec3(10.0f, 0.0f, 0.0f), zero, 0.05f, m_kVelocity, m_kSpin),
              K::APEX_GROUND);
    EXPECT_EQ(K::SolveApexKick(m_kParams, ball, ZrVec3(10.0f, 0.0f, 1.5f), zero, 1.0f, m_kVelocity, m_kSpin),
              K::APEX_TARGET);
}

TEST(KickParametersTest, TheWeathersRecordElseNormalElseTheBuiltInValues)
{
    ZrPitchUtility* made = ZrPitchUtility::CreateInstance();
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_TRUE(pitches);
    // With no "normal" record, the built-in values, which equal the shipped "normal".
    pitches->LoadPitchesRoot(nullptr);
    const ZrPitchWeather* none = K::FindKickParameters(ZrWeatherNames::g_kLabelRainy);
    ASSERT_TRUE(none);
    EXPECT_EQ(none, &K::GetBuiltInKickParameters());
    EXPECT_EQ(none->m_kId, ZrWeatherNames::g_kLabelNormal);
    // No component, no weather manager: "normal".
    EXPECT_EQ(K::GetWeatherBallLabel(nullptr), ZrWeatherNames::g_kLabelNormal);
    if (made)
        ZrPitchUtility::DestroyInstance();
}
} // namespace
