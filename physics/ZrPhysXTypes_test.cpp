// The value conversions between the game and the physics SDK.
#include "physics/ZrPhysXTypes.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ZrPhysXTypesTest, ATransformCrossesWithItsRotationAndTranslationAndComesBackWithScaleOne)
{
    ZrMat3 rotation;
    rotation.FromEulerXYZ(0.3f, -1.1f, 2.0f);
    const ZrTransform transform(rotation, ZrVec3(1.5f, -2.0f, 7.25f), 2.0f);
    const NxMat34 pose = ZrPhysXTypes::ToNxMat34(transform);
    EXPECT_EQ(pose.t.x, 1.5f);
    EXPECT_EQ(pose.t.z, 7.25f);
    const ZrTransform back = ZrPhysXTypes::ToZrTransform(pose);
    EXPECT_EQ(back.m_fScale, 1.0f);
    EXPECT_EQ(std::memcmp(&back.m_mRotation, &transform.m_mRotation, sizeof(f32) * 9), 0);
    EXPECT_EQ(back.m_vTranslation.m_fX, 1.5f);
    EXPECT_EQ(back.m_vTranslation.m_fY, -2.0f);
    EXPECT_EQ(back.m_vTranslation.m_fZ, 7.25f);

    const ZrMat3 counted(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const NxMat33 sdk = ZrPhysXTypes::ToNxMat33(counted);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(sdk.m[i], f32(i + 1)) << "no transposition";
    const ZrMat3 again = ZrPhysXTypes::ToZrMat3(sdk);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(again[i], f32(i + 1));
}

TEST(ZrPhysXTypesTest, QuaternionsVectorsAndPlanesCopyTheirParts)
{
    const NxQuat identity = ZrPhysXTypes::ToNxQuat(ZrQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(identity.x, 0.0f);
    EXPECT_EQ(identity.y, 0.0f);
    EXPECT_EQ(identity.z, 0.0f);
    EXPECT_EQ(identity.w, 1.0f);
    const ZrQuaternion q = ZrPhysXTypes::ToZrQuaternion(NxQuat{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(q.m_fW, 0.4f);
    EXPECT_EQ(q.m_fX, 0.1f);
    EXPECT_EQ(q.m_fZ, 0.3f);
    const ZrVec3 v = ZrPhysXTypes::ToZrVec3(ZrPhysXTypes::ToNxVec3(ZrVec3(1.0f, -2.0f, 3.5f)));
    EXPECT_EQ(v.m_fY, -2.0f);
    const ZrPlane plane = ZrPhysXTypes::ToZrPlane(NxPlane{{0.0f, 0.0f, 1.0f}, -2.5f});
    EXPECT_EQ(plane.m_vNormal.m_fZ, 1.0f);
    EXPECT_EQ(plane.m_fConstant, -2.5f) << "same sign";
}
