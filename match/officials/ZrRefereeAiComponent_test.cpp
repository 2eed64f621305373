// ZrRefereeAiComponent tests, at fixed steps: STANCE walks, a new MoveTo takes over the running one, the steps
// reach the point; sideways steps keep the point at his side; sent backward to a point behind him while running
// forward he turns round first, then steps back with his back to the point.
#include "match/officials/ZrRefereeAiComponent.h"

#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr f32 PI = 3.14159265f;

class RefereeAiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kReferee = new ZrRefereeEntity();
        ASSERT_TRUE(m_kReferee->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kAi = new ZrRefereeAiComponent();
        ASSERT_TRUE(m_kReferee->AttachComponent(m_kAi.Get()));
        ASSERT_EQ(ZrRefereeAiComponent::FindIn(m_kReferee.Get()), m_kAi.Get());
    }
    void TearDown() override { m_kReferee->DetachAllComponents(false); }

    void Steps(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            m_kAi->StepAlongPath(0.02f);
    }
    ZrVec3 At() const { return m_kReferee->GetTranslation(); }

    ZrRefPtr<ZrRefereeEntity> m_kReferee;
    ZrRefPtr<ZrRefereeAiComponent> m_kAi;
};
} // namespace

TEST_F(RefereeAiTest, StanceWalksAndANewPointTakesOverTheRunningMove)
{
    EXPECT_TRUE(m_kAi->MoveTo(ZrVec3(5.0f, 0.0f, 0.0f), ZrRefereeAiComponent::STANCE));
    EXPECT_EQ(m_kAi->GetMoveType(), u32(ZrRefereeAiComponent::WALK));
    Steps(1);
    EXPECT_EQ(m_kAi->GetLocomotionAnimation(), ZrLabel8("WALK"));
    EXPECT_NEAR(At().m_fX, 1.4f * 0.02f, 1e-4f) << "a walking pace";
    EXPECT_TRUE(m_kAi->MoveTo(ZrVec3(0.0f, 6.0f, 0.0f), ZrRefereeAiComponent::SPRINT));
    ASSERT_EQ(m_kAi->GetPath().size(), 1u);
    EXPECT_EQ(m_kAi->GetPath()[0].m_fY, 6.0f);
    EXPECT_EQ(m_kAi->GetMoveType(), u32(ZrRefereeAiComponent::SPRINT));
    for (u32 i = 0; i < 500 && m_kAi->IsGoingToPosition(); ++i)
        Steps(1);
    EXPECT_FALSE(m_kAi->IsGoingToPosition());
    EXPECT_TRUE(m_kAi->GetPath().empty());
    EXPECT_NEAR(At().m_fY, 6.0f, 0.31f);
    EXPECT_NEAR(std::fabs(m_kAi->AngleTo(ZrVec3(0.0f, 100.0f, 0.0f))), 0.0f, 0.05f) << "he faced the point";
}

TEST_F(RefereeAiTest, SidewaysStepsKeepThePointAtHisSide)
{
    // The point on his left: he steps left without turning.
    m_kAi->MoveTo(ZrVec3(0.0f, 10.0f, 0.0f), ZrRefereeAiComponent::WALK_SIDE_LEFT);
    Steps(10);
    EXPECT_NEAR(m_kAi->AngleTo(ZrVec3(0.0f, 10.0f, 0.0f)), PI / 2.0f, 0.02f);
    EXPECT_EQ(m_kAi->GetLocomotionAnimation(), ZrLabel8("WALKSIDELEFT"));
    EXPECT_GT(At().m_fY, 0.2f);
    // Stepping right to the same point: he turns round by limited steps until it lies on his right.
    m_kAi->MoveTo(ZrVec3(0.0f, 10.0f, 0.0f), ZrRefereeAiComponent::RUN_SIDE_RIGHT);
    Steps(1);
    EXPECT_NEAR(std::fabs(m_kAi->AngleTo(ZrVec3(0.0f, 10.0f, 0.0f)) - PI / 2.0f), 0.3926991f, 0.05f)
        << "one limited turn";
    Steps(30);
    EXPECT_NEAR(m_kAi->AngleTo(ZrVec3(0.0f, 10.0f, 0.0f)), -PI / 2.0f, 0.05f);
}

TEST_F(RefereeAiTest, SentBackwardToAPointBehindHimHeTurnsRoundFirstThenStepsBack)
{
    m_kAi->MoveTo(ZrVec3(30.0f, 0.0f, 0.0f), ZrRefereeAiComponent::RUN);
    Steps(10);
    ASSERT_EQ(m_kAi->GetLocomotionAnimation(), ZrLabel8("RUN"));
    const ZrVec3 turnedAt = At();
    m_kAi->MoveTo(ZrVec3(-20.0f, 0.0f, 0.0f), ZrRefereeAiComponent::RUN_BACKWARD);
    Steps(1);
    EXPECT_TRUE(m_kAi->IsTurning());
    EXPECT_EQ(m_kAi->GetTurnsStarted(), 1u);
    EXPECT_TRUE(m_kAi->GetLastAnimation() == ZrLabel8("TURN180FORWARDTOBACKWARD_RIGHT") ||
                m_kAi->GetLastAnimation() == ZrLabel8("TURN180FORWARDTOBACKWARD_LEFT"));
    // No step while the turn plays, and it plays at least half its length.
    const u32 half = u32(ZrRefereeAiComponent::TURN_LENGTH * 0.5f / 0.02f);
    Steps(half - 2);
    EXPECT_TRUE(m_kAi->IsTurning());
    EXPECT_EQ(At().m_fX, turnedAt.m_fX);
    Steps(4);
    EXPECT_FALSE(m_kAi->IsTurning());
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("keep_same_state"));
    Steps(10);
    EXPECT_EQ(m_kAi->GetLocomotionAnimation(), ZrLabel8("RUNBACKWARD"));
    EXPECT_LT(At().m_fX, turnedAt.m_fX) << "stepping back towards the point";
    EXPECT_NEAR(std::fabs(m_kAi->AngleTo(ZrVec3(-20.0f, 0.0f, 0.0f))), PI, 0.05f) << "his back to the point";
    EXPECT_EQ(m_kAi->GetTurnsStarted(), 1u);

    // Standing, he steps backward at once.
    for (u32 i = 0; i < 2000 && m_kAi->IsGoingToPosition(); ++i)
        Steps(1);
    m_kAi->MoveTo(ZrVec3(-25.0f, 0.0f, 0.0f), ZrRefereeAiComponent::WALK_BACKWARD);
    Steps(1);
    EXPECT_FALSE(m_kAi->IsTurning());
    EXPECT_EQ(m_kAi->GetTurnsStarted(), 1u);
}
