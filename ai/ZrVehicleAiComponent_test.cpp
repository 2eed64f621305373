// ZrVehicleAiComponent tests: a new current path pushes the old one into the previous record, no path keeps the
// target, and a queued path neither touches the current one nor refreshes the animation.
#include "ai/ZrVehicleAiComponent.h"

#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using V = ZrVehicleAiComponent;

V::Path MakePath(std::initializer_list<f32> xs)
{
    V::Path path;
    for (f32 x : xs)
        path.push_back({ZrVec3(x, 2.0f, 0.0f)});
    return path;
}

bool SamePoint(const ZrVec3& a, const ZrVec3& b)
{
    return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ;
}
} // namespace

TEST(VehicleAiPaths, ACurrentPathMovesTheOldOneBackAndNoPathKeepsTheTarget)
{
    ZrStartObjectModelForTests();
    V vehicle;
    int first = 0, second = 0;
    vehicle.SetSegmentTime(2.5f);
    const V::Path road = MakePath({1.0f, 4.0f, 9.0f});
    V::PathRecord& current = vehicle.SetCurrentPath(&first, &road, 1);
    EXPECT_EQ(&current, &vehicle.GetCurrentPathRecord());
    EXPECT_EQ(current.m_vPoints.size(), 3u);
    EXPECT_TRUE(SamePoint(current.m_kTarget, ZrVec3(9.0f, 2.0f, 0.0f)));
    EXPECT_EQ(current.m_iLevel, V::PATH_SET_LEVEL);
    EXPECT_EQ(current.m_uFlag, 1u);
    EXPECT_EQ(vehicle.GetCurrentData(), &first);
    EXPECT_EQ(vehicle.GetElapsedTime(), 2.5f);
    EXPECT_EQ(vehicle.GetLastTurnTime(), 2.5f);

    vehicle.SetCurrentPath(&second, nullptr, 0);
    EXPECT_TRUE(vehicle.GetCurrentPathRecord().m_vPoints.empty());
    EXPECT_TRUE(SamePoint(vehicle.GetCurrentPathRecord().m_kTarget, ZrVec3(9.0f, 2.0f, 0.0f))) << "the target stays";
    EXPECT_EQ(vehicle.GetCurrentPathRecord().m_uFlag, 0u);
    EXPECT_EQ(vehicle.GetPreviousPathRecord().m_vPoints.size(), 3u);
    EXPECT_EQ(vehicle.GetPreviousPathRecord().m_uFlag, 1u);
    EXPECT_EQ(vehicle.GetPreviousData(), &first);
    EXPECT_EQ(vehicle.GetCurrentData(), &second);
    EXPECT_EQ(vehicle.GetAnimationRefreshCount(), 2u);
}

TEST(VehicleAiPaths, AQueuedPathLeavesTheCurrentOneAndTheAnimation)
{
    ZrStartObjectModelForTests();
    V vehicle;
    int data = 0;
    const V::Path road = MakePath({3.0f, 5.0f});
    vehicle.SetCurrentPath(nullptr, &road, 1);
    const V::Path detour = MakePath({7.0f});
    V::PathRecord& queued = vehicle.SetQueuedPath(&detour, &data, 2);
    EXPECT_EQ(&queued, &vehicle.GetQueuedPathRecord());
    EXPECT_TRUE(SamePoint(queued.m_kTarget, ZrVec3(7.0f, 2.0f, 0.0f)));
    EXPECT_EQ(queued.m_iLevel, V::PATH_SET_LEVEL);
    EXPECT_EQ(queued.m_iCounter, 0);
    EXPECT_EQ(vehicle.GetQueuedData(), &data);
    EXPECT_EQ(vehicle.GetCurrentPathRecord().m_vPoints.size(), 2u);
    EXPECT_EQ(vehicle.GetAnimationRefreshCount(), 1u);
    // Clearing the queue (no path, no data, flag 0) keeps its target, as the request's clearing does.
    vehicle.SetQueuedPath(nullptr, nullptr, 0);
    EXPECT_TRUE(vehicle.GetQueuedPathRecord().m_vPoints.empty());
    EXPECT_EQ(vehicle.GetQueuedData(), nullptr);
}
