// ZrIconUtilities tests: the activity and statistic frames (their tables, the warnings, a changed setting read at the
// next call), the view-distance scale at, between and beyond its two distances, the frustum factor of an
// icon with a reference height, the untouched icon of an empty range, and the rotation that faces the camera.
#include "screens/training/ZrIconUtilities.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
class IconUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
        m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kCamera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
        m_kIcon = new ZrEntity();
        ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
        body->SetSceneGraph(new ZrSceneGraph());
        ASSERT_TRUE(m_kIcon->SetSceneObject(body.Get()));
    }
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrEntity> m_kIcon;
};
} // namespace

TEST_F(IconUtilitiesTest, TheScaleGrowsWithTheDepthBetweenTheTwoDistancesAndIsClampedOutside)
{
    struct Row
    {
        f32 m_fDepth;
        f32 m_fScale;
    };
    // near 10, far 30, factors 0.1 to 0.3: scale = (0.1 + 0.2 t) dc.
    const Row rows[] = {{5.0f, 1.0f}, {10.0f, 1.0f}, {20.0f, 4.0f}, {30.0f, 9.0f}, {50.0f, 9.0f}};
    for (const Row& row : rows) {
        m_kIcon->SetTranslation(ZrVec3(row.m_fDepth, 3.0f, 1.0f));
        const f32 scale = ZrIconUtilities::ScaleIconByViewDistance(m_kIcon.Get(), m_kCamera.Get(), 10.0f, 30.0f, 0.1f, 0.3f);
        EXPECT_NEAR(scale, row.m_fScale, 1e-4f) << row.m_fDepth;
        EXPECT_NEAR(m_kIcon->GetScale(), row.m_fScale, 1e-4f) << row.m_fDepth;
    }
    // A reference height multiplies by the frustum's height over it: 0.6 / 0.3.
    m_kIcon->SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
    EXPECT_NEAR(ZrIconUtilities::ScaleIconByViewDistance(m_kIcon.Get(), m_kCamera.Get(), 10.0f, 30.0f, 0.1f, 0.3f, 0.3f),
                8.0f, 1e-4f);
    // An empty range answers 1 and leaves the icon alone.
    m_kIcon->SetScale(2.5f);
    EXPECT_EQ(ZrIconUtilities::ScaleIconByViewDistance(m_kIcon.Get(), m_kCamera.Get(), 30.0f, 30.0f, 0.1f, 0.3f), 1.0f);
    EXPECT_NEAR(m_kIcon->GetScale(), 2.5f, 1e-6f);
    EXPECT_EQ(ZrIconUtilities::LowTwoBits(0x17u), 3u);
}

TEST_F(IconUtilitiesTest, AFacingIconsAxesAreUpCrossBackTheViewDirectionAndTheUpRemainder)
{
    m_kCamera->LookAt(ZrVec3(10.0f, 10.0f, -5.0f));
    ZrIconUtilities::FaceCamera(m_kCamera.Get(), m_kIcon.Get());
    const ZrMat3 r = m_kIcon->GetRotation();
    const ZrVec3 dir = m_kCamera->GetWorldDirection();
    const ZrVec3 up = m_kCamera->GetWorldUp();
    for (u32 i = 0; i < 3; ++i) {
        const ZrVec3 row = r.GetRow(i);
        const f32 d[3] = {dir.m_fX, dir.m_fY, dir.m_fZ};
        const f32 u[3] = {up.m_fX, up.m_fY, up.m_fZ};
        EXPECT_NEAR(row.m_fY, d[i], 1e-4f) << "second column: the view direction";
        EXPECT_NEAR(row.m_fZ, u[i], 1e-4f) << "third column: the camera's up (already square to the view)";
    }
    // The first column is square to both.
    const ZrVec3 first(r.GetRow(0).m_fX, r.GetRow(1).m_fX, r.GetRow(2).m_fX);
    EXPECT_NEAR(first.m_fX * dir.m_fX + first.m_fY * dir.m_fY + first.m_fZ * dir.m_fZ, 0.0f, 1e-4f);
    EXPECT_NEAR(first.m_fX * up.m_fX + first.m_fY * up.m_fY + first.m_fZ * up.m_fZ, 0.0f, 1e-4f);
    // It is up x (-dir), the camera's right: the icon's face is not mirrored.
    const ZrVec3 right(up.m_fZ * dir.m_fY - up.m_fY * dir.m_fZ, up.m_fX * dir.m_fZ - up.m_fZ * dir.m_fX,
                       up.m_fY * dir.m_fX - up.m_fX * dir.m_fY);
    EXPECT_NEAR(first.m_fX, right.m_fX, 1e-4f);
    EXPECT_NEAR(first.m_fY, right.m_fY, 1e-4f);
    EXPECT_NEAR(first.m_fZ, right.m_fZ, 1e-4f);
}

TEST(IconFramesTest, ActivitiesAndStatisticsGiveTheirSettingsFramesAndOthersZeroWithOneWarning)
{
    ZrLogger::Create();
    const u32 activities[][2] = {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {16, 20}, {20, 26}, {21, 46}};
    for (const auto& row : activities)
        EXPECT_EQ(ZrIconUtilities::ActivityToMultiIconIndex(row[0]), row[1]) << row[0];
    const u32 stats[][3] = {{0, 128, 39},  {1, 126, 37},  {2, 127, 38},  {3, 123, 31},  {4, 115, 21},  {5, 120, 36},
                            {6, 118, 25},  {7, 124, 32},  {8, 122, 43},  {9, 119, 27},  {10, 130, 13}, {11, 125, 33},
                            {12, 116, 24}, {13, 121, 44}, {14, 117, 42}, {15, 129, 41}, {19, 45, 45}};
    for (const auto& row : stats) {
        EXPECT_EQ(ZrIconUtilities::PlayerStatToMultiIconIndex(row[0], true), row[1]) << row[0];
        EXPECT_EQ(ZrIconUtilities::PlayerStatToMultiIconIndex(row[0], false), row[2]) << row[0];
    }
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrIconUtilities::ActivityToMultiIconIndex(13), 0u);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before),
                            "ZrIconUtilities::ActivityToMultiIconIndex: Given acivity type value has no corresponding icon."),
              1u);
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    for (u32 kind : {16u, 17u, 18u, 20u})
        EXPECT_EQ(ZrIconUtilities::PlayerStatToMultiIconIndex(kind, false), 0u);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before),
                            "ZrIconUtilities::PlayerStatToMultiIconIndex: Given player stat value has no corresponding icon."),
              4u);
    // A frame is read at each call.
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_INJURY_ICON", ZrSettings::RIGHTS_CONFIG, 77));
    EXPECT_EQ(ZrIconUtilities::ActivityToMultiIconIndex(21), 77u);
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_INJURY_ICON", ZrSettings::RIGHTS_CONFIG, 46));
    EXPECT_EQ(ZrIconUtilities::LowTwoBits(6), 2u);
    // The skills manager's player panel reads its frames here.
    EXPECT_EQ(ZrSkillsManager::GetStatIconFrameFunction(), &ZrIconUtilities::PlayerStatToMultiIconIndex);
    EXPECT_EQ(ZrIconUtilities::LowTwoBits(0xFFu), 3u);
}
