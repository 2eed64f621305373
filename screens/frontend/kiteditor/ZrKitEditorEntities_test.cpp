// ZrKitEditorEntities tests: the footballer's idle pauses and its view requests.
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include "core/ZrRefPtr.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using E = ZrKitEditorPlayerEntity;
constexpr f32 TWO_PI = 6.28318530718f;

class KitEditorPlayerEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kPlayer = new E();
    }

    ZrRefPtr<E> m_kPlayer;
};
} // namespace

TEST_F(KitEditorPlayerEntityTest, APauseLiesBetweenTheSettingsByTheDrawnNumber)
{
    for (i32 state : {1, 9999, 10000, 123456789, 2147483646}) {
        m_kPlayer->m_kRandom.m_iState = state;
        ZrRandUint same(state);
        const u32 r = same.Next();
        const f32 expected = 2.0f + static_cast<f32>(r % 10000) * 3.0f / 10000.0f;
        EXPECT_FLOAT_EQ(m_kPlayer->StartIdlePause(), expected) << state;
        EXPECT_FLOAT_EQ(m_kPlayer->m_fPauseTimer, expected);
        EXPECT_GE(m_kPlayer->m_fPauseTimer, 2.0f);
        EXPECT_LT(m_kPlayer->m_fPauseTimer, 5.0f);
        EXPECT_EQ(m_kPlayer->m_kRandom.m_iState, same.m_iState);
    }
}

TEST_F(KitEditorPlayerEntityTest, ANewPlayerIsAtRestAndTheCurrentKindDoesNothing)
{
    E& p = *m_kPlayer;
    EXPECT_EQ(p.m_uFlags, 0u);
    EXPECT_EQ(p.m_uViewKind, 0u);
    p.m_fAngle = -1.0f;
    p.RotateTo(0);
    EXPECT_EQ(p.m_uFlags, 0u);
    EXPECT_EQ(p.m_fAngle, -1.0f);
    p.RotateTo(E::VIEW_BACK);
    const u32 flags = p.m_uFlags;
    const f32 angle = p.m_fAngle, target = p.m_fTargetAngle;
    p.RotateTo(E::VIEW_BACK);
    EXPECT_EQ(p.m_uFlags, flags);
    EXPECT_EQ(p.m_fAngle, angle);
    EXPECT_EQ(p.m_fTargetAngle, target);
}

TEST_F(KitEditorPlayerEntityTest, FrontAfterBackReturnsToTheAngleHeldBefore)
{
    E& p = *m_kPlayer;
    p.m_fAngle = 1.0f + TWO_PI; // wrapped into [0, 2 pi) first
    p.RotateTo(E::VIEW_BACK);
    EXPECT_NEAR(p.m_fAngle, 1.0f, 1e-5f);
    EXPECT_NEAR(p.m_fTargetAngle, 3.1415f, 1e-6f);
    EXPECT_EQ(p.m_uFlags, E::FLAG_TURNING_TO_VIEW);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f, 1e-5f);

    // Arrived at the back view.
    p.m_fAngle = p.m_fTargetAngle;
    p.m_uFlags = 0;
    p.RotateTo(0);
    // Turning positively past the back view: the target lies one turn on.
    EXPECT_NEAR(p.m_fTargetAngle, 1.0f + TWO_PI, 1e-5f);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f, 1e-5f);
    EXPECT_EQ(p.m_uFlags, E::FLAG_TURNING_TO_VIEW);

    // Side while still turning to the front: kind 0 takes the front's target as the free angle again (the same
    // angle one turn on); from the back view the side lies one turn on too.
    p.RotateTo(E::VIEW_SIDE);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f + TWO_PI, 1e-5f);
    EXPECT_NEAR(p.m_fTargetAngle, 1.57075f + TWO_PI, 1e-5f);
}

TEST_F(KitEditorPlayerEntityTest, TurningNegativelyKeepsTheAngleAboveTheTarget)
{
    struct Case
    {
        f32 m_fAngle;
        f32 m_fSpeed;
        u32 m_uKind;
        f32 m_fAngleAfter;
        f32 m_fTargetAfter;
        u32 m_uFlagsAfter;
    };
    const Case cases[] = {
        {1.0f, -2.0f, E::VIEW_SIDE, 1.0f + TWO_PI, 1.57075f, E::FLAG_TURNING_TO_VIEW | E::FLAG_TURNING_NEGATIVE},
        {2.0f, -2.0f, E::VIEW_SIDE, 2.0f, 1.57075f, E::FLAG_TURNING_TO_VIEW | E::FLAG_TURNING_NEGATIVE},
        {2.0f, 2.0f, E::VIEW_SIDE, 2.0f, 1.57075f + TWO_PI, E::FLAG_TURNING_TO_VIEW},
        {1.0f, 0.0f, E::VIEW_BACK, 1.0f, 3.1415f, E::FLAG_TURNING_TO_VIEW},
    };
    for (const Case& c : cases) {
        ZrRefPtr<E> player = new E();
        player->m_fAngle = c.m_fAngle;
        player->m_fSpeed = c.m_fSpeed;
        player->m_uFlags = E::FLAG_BRAKING_TO_VIEW | E::FLAG_TURNING_NEGATIVE;
        player->RotateTo(c.m_uKind);
        EXPECT_NEAR(player->m_fAngle, c.m_fAngleAfter, 1e-5f) << c.m_fAngle << " " << c.m_fSpeed;
        EXPECT_NEAR(player->m_fTargetAngle, c.m_fTargetAfter, 1e-5f) << c.m_fAngle << " " << c.m_fSpeed;
        EXPECT_EQ(player->m_uFlags, c.m_uFlagsAfter) << c.m_fAngle << " " << c.m_fSpeed;
    }
}
