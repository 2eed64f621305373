// ZrPrecipitationLayer tests: the first update at the camera untilted, a still camera resetting the tilt, a moving
// one tilting about up x movement by ANGLE_MULT x distance, a teleport keeping the tilt, and the radius descriptor.
#include "world/ZrPrecipitationLayer.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrMat3.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDescriptorLoad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PrecipitationLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
        m_kContext.SetCamera(m_kCamera.Get());
        m_kRain = new ZrEntity();
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnNode));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kRain->SetSceneObject(object.Get()));
        m_kLayer = new ZrPrecipitationLayer();
        m_kLayer->SetRadius(40.0f);
        ASSERT_TRUE(m_kRain->AttachComponent(m_kLayer.Get()));
    }
    void TearDown() override { m_kRain->DetachAllComponents(false); }

    void MoveCamera(const ZrVec3& p)
    {
        m_kCamera->SetTranslation(p);
        m_kCamera->GetEnCamera()->UpdateWorldData();
        m_kLayer->Update(m_kContext);
    }
    static bool IsIdentity(const ZrMat3& m)
    {
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                if (std::fabs(m[r * 3 + c] - (r == c ? 1.0f : 0.0f)) > 1e-6f)
                    return false;
        return true;
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrEntity> m_kRain;
    ZrRefPtr<ZrPrecipitationLayer> m_kLayer;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(PrecipitationLayerTest, TheEffectFollowsTheCameraTiltingWithItsMovementAndKeepingItsTiltOverAJump)
{
    // The first update sees a jump from the largest float: at the camera, untilted, at the radius.
    MoveCamera(ZrVec3(10.0f, 20.0f, 5.0f));
    EXPECT_TRUE(IsIdentity(m_kRain->GetRotation()));
    EXPECT_EQ(m_kRain->GetTranslation().m_fX, 10.0f);
    EXPECT_EQ(m_kRain->GetScale(), 40.0f);

    // 2 m along +x: the axis is the camera's up x movement, the angle -0.1 x 2.
    MoveCamera(ZrVec3(12.0f, 20.0f, 5.0f));
    const ZrMat3 tilted = m_kRain->GetRotation();
    ZrVec3 axis;
    m_kCamera->GetWorldUp().Cross(ZrVec3(2.0f, 0.0f, 0.0f), axis);
    axis.Unitize();
    ASSERT_NEAR(std::fabs(axis.m_fY), 1.0f, 1e-6f);
    ZrMat3 expected;
    expected.FromAxisAngle(-0.2f, axis);
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(tilted[r * 3 + c], expected[r * 3 + c], 1e-5f) << r << c;
    EXPECT_FALSE(IsIdentity(tilted));

    // Teleported 2000 units: the tilt stays for that update and the effect moves.
    MoveCamera(ZrVec3(2012.0f, 20.0f, 5.0f));
    const ZrMat3 kept = m_kRain->GetRotation();
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(kept[r * 3 + c], tilted[r * 3 + c]);
    EXPECT_EQ(m_kRain->GetTranslation().m_fX, 2012.0f);

    // Standing still resets the tilt, every update.
    for (int i = 0; i < 2; ++i) {
        MoveCamera(ZrVec3(2012.0f, 20.0f, 5.0f));
        EXPECT_TRUE(IsIdentity(m_kRain->GetRotation()));
    }
}

TEST_F(PrecipitationLayerTest, TheRadiusIsReadAsAFloatAndAFailedReadFailsTheLoad)
{
    const struct
    {
        const char* m_pAttributes;
        bool m_bLoads;
        f32 m_fRadius;
    } rows[] = {{"radius=\"25.5\"", true, 25.5f}, {"radius=\"wide\"", false, 0.0f}};
    for (const auto& row : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrPrecipitationLayer::Descriptor> descriptor =
            ZrTestLoadDescriptor<ZrPrecipitationLayer::Descriptor>(stream, row.m_pAttributes);
        ASSERT_EQ(descriptor.Get() != nullptr, row.m_bLoads) << row.m_pAttributes;
        if (!descriptor)
            continue;
        ZrPrecipitationLayer layer;
        ASSERT_TRUE(layer.StreamInit(descriptor.Get(), nullptr));
        EXPECT_EQ(layer.GetRadius(), row.m_fRadius);
    }
    // Without a camera nothing moves.
    ZrUpdateContext bare;
    m_kLayer->Update(bare);
    EXPECT_EQ(m_kLayer->GetLastCameraPosition().m_fX, 3.4028235e38f);
}
