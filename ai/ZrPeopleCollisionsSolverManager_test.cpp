// ZrPeopleCollisionsSolverManager tests: blocked spots, reservations and their release, and the free-spot search
// over a walkable triangle of the path graph.
#include "ai/ZrPeopleCollisionsSolverManager.h"

#include "ai/ZrPath3DManager.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPathGraphFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PeopleCollisionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
        // One walkable triangle (0,0), (100,0), (0,100), linked round.
        ZrPath3DManager::Get()->LoadGraph(ZrMakeFixtureGraph({{0, 0, 0x2}, {100, 0, 0x2}, {0, 100, 0x2}},
                                                             {{0, 1, 1.0f}, {1, 2, 1.0f}, {2, 0, 1.0f}}),
                                          ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
        m_kSolver = new ZrPeopleCollisionsSolverManager();
        m_kA = new ZrEntity();
        m_kB = new ZrEntity();
    }
    void TearDown() override { ZrPath3DManager::Destroy(); }

    ZrRefPtr<ZrPeopleCollisionsSolverManager> m_kSolver;
    ZrRefPtr<ZrEntity> m_kA, m_kB;
    const ZrVec3 m_vNowhere{-1000.0f, -1000.0f, 0.0f};
};

TEST_F(PeopleCollisionsTest, BlockedSpotsAndReservations)
{
    const ZrVec3 spot(10.0f, 10.0f, 0.0f), near(10.5f, 10.5f, 0.0f), far(12.0f, 10.0f, 0.0f);
    // Off the surface is blocked with no reservation at all.
    EXPECT_TRUE(m_kSolver->IsPositionBlocked(ZrVec3(80.0f, 80.0f, 0.0f), m_vNowhere, nullptr));
    EXPECT_FALSE(m_kSolver->IsPositionBlocked(spot, m_vNowhere, nullptr));
    ASSERT_TRUE(m_kSolver->Reserve(m_kA.Get(), spot));
    // The same spot twice fails, whoever asks.
    EXPECT_FALSE(m_kSolver->Reserve(m_kB.Get(), spot));
    EXPECT_FALSE(m_kSolver->Reserve(m_kA.Get(), spot));
    EXPECT_TRUE(m_kSolver->IsPositionBlocked(near, m_vNowhere, m_kB.Get()));
    EXPECT_FALSE(m_kSolver->IsPositionBlocked(far, m_vNowhere, m_kB.Get()));
    // An owner never blocks itself; the ignored position is skipped too.
    EXPECT_FALSE(m_kSolver->IsPositionBlocked(near, m_vNowhere, m_kA.Get()));
    EXPECT_FALSE(m_kSolver->IsPositionBlocked(near, spot, m_kB.Get()));

    // Moving to a new spot gives the old one up and keeps the new.
    ASSERT_TRUE(m_kSolver->Reserve(m_kA.Get(), far));
    m_kSolver->ReleaseOtherReservation(m_kA.Get(), far);
    EXPECT_EQ(m_kSolver->GetReservationCount(), 1u);
    EXPECT_FALSE(m_kSolver->IsPositionBlocked(near, m_vNowhere, m_kB.Get()));
    EXPECT_TRUE(m_kSolver->IsPositionBlocked(far, m_vNowhere, m_kB.Get()));
    m_kSolver->ReleaseOtherReservation(m_kA.Get(), far);
    EXPECT_EQ(m_kSolver->GetReservationCount(), 1u);
    m_kSolver->ReleaseReservation(m_kB.Get());
    EXPECT_EQ(m_kSolver->GetReservationCount(), 1u);
    m_kSolver->ReleaseReservation(m_kA.Get());
    EXPECT_EQ(m_kSolver->GetReservationCount(), 0u);
}

TEST_F(PeopleCollisionsTest, TheFreeSpotSearchTurnsInStepsAndStopsAtTheFirstFreePoint)
{
    const ZrVec3 centre(20.0f, 20.0f, 0.0f);
    const f32 step = 0.31415927f;
    auto onCircle = [&](u32 k) {
        return ZrVec3(centre.m_fX + 5.0f * std::cos(step * f32(k)), centre.m_fY + 5.0f * std::sin(step * f32(k)), 0.0f);
    };
    // The first candidate (18 degrees on) is taken by B; the second is free.
    ASSERT_TRUE(m_kSolver->Reserve(m_kB.Get(), onCircle(1)));
    ZrVec3 position = onCircle(0);
    ASSERT_TRUE(m_kSolver->FindFreePositionAround(centre, position, m_kA.Get()));
    EXPECT_NEAR(position.m_fX, onCircle(2).m_fX, 1e-3f);
    EXPECT_NEAR(position.m_fY, onCircle(2).m_fY, 1e-3f);
    // A's own reservation does not stop it.
    ASSERT_TRUE(m_kSolver->Reserve(m_kA.Get(), onCircle(2)));
    position = onCircle(0);
    ASSERT_TRUE(m_kSolver->FindFreePositionAround(centre, position, m_kA.Get()));
    EXPECT_NEAR(position.m_fX, onCircle(2).m_fX, 1e-3f);
    // Every point of the circle taken by B: false, the position unchanged.
    m_kSolver->ReleaseReservation(m_kA.Get());
    for (u32 k = 0; k < 20; ++k)
        m_kSolver->Reserve(m_kB.Get(), onCircle(k));
    position = onCircle(0);
    EXPECT_FALSE(m_kSolver->FindFreePositionAround(centre, position, m_kA.Get()));
    EXPECT_FLOAT_EQ(position.m_fX, onCircle(0).m_fX);
    // Off the surface (the circle round a corner of the triangle), only the points inside count.
    ZrRefPtr<ZrPeopleCollisionsSolverManager> empty(new ZrPeopleCollisionsSolverManager());
    position = ZrVec3(3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(empty->FindFreePositionAround(ZrVec3(0.0f, 0.0f, 0.0f), position, nullptr));
    EXPECT_GT(position.m_fX, 0.0f);
    EXPECT_GT(position.m_fY, 0.0f);
}
} // namespace
