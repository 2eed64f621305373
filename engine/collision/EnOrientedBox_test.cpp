// Box values: comparison, stream form, the axis-aligned set-up, fitting to points and to meshes, and the library's
// creation callbacks.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnOrientedBox.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
EnPoint3 Pt(f32 x, f32 y, f32 z) { return EnPoint3(x, y, z); }

class EnOrientedBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    // Whether every point lies in the box within a float's rounding.
    static bool Encloses(const EnOrientedBox& kBox, const std::vector<EnPoint3>& kPoints)
    {
        for (const EnPoint3& k : kPoints)
            for (u32 i = 0; i < 3; ++i)
                if (std::fabs((k - kBox.m_kCenter).Dot(kBox.m_akAxis[i])) > kBox.m_afExtent[i] + 1e-4f)
                    return false;
        return true;
    }
    // A mesh of float3 positions in one region.
    static EnPointer<EnMesh> Mesh(const std::vector<EnPoint3>& kPoints, u32 uFormat)
    {
        EnPointer<EnMesh> sp = new EnMesh;
        sp->AddStream("POSITION", 0, uFormat, u32(kPoints.size()), 0x11, EnDataStream::USAGE_VERTEX,
                      uFormat == EnDataStreamElement::F_FLOAT32_3 ? kPoints.data() : nullptr);
        return sp;
    }

    EnTestEngineScope m_kEngine;
};

std::vector<EnPoint3> RandomPoints(u32 uCount, u32 uSeed)
{
    std::mt19937 rng(uSeed);
    std::uniform_real_distribution<f32> k(-3.0f, 3.0f);
    std::vector<EnPoint3> kPoints;
    for (u32 i = 0; i < uCount; ++i)
        kPoints.push_back(Pt(k(rng), 0.3f * k(rng), 2.0f * k(rng) + k(rng)));
    return kPoints;
}
} // namespace

TEST_F(EnOrientedBoxTest, SetFromMinMaxOnlyWhenASpanIsEmpty)
{
    EnOrientedBox kBox;
    kBox.m_kCenter = Pt(5, 5, 5);
    kBox.m_akAxis[0] = Pt(0, 1, 0);
    EXPECT_FALSE(kBox.SetFromMinMax(0, 1, 0, 2, 0, 3));
    EXPECT_EQ(kBox.m_akAxis[0], Pt(0, 1, 0)) << "untouched when every span is open";
    // min = max on x, max < min on y.
    ASSERT_TRUE(kBox.SetFromMinMax(1, 1, 3, 2, 0, 4));
    EXPECT_EQ(kBox.m_akAxis[0], Pt(1, 0, 0));
    EXPECT_EQ(kBox.m_akAxis[1], Pt(0, 1, 0));
    EXPECT_EQ(kBox.m_akAxis[2], Pt(0, 0, 1));
    EXPECT_EQ(kBox.m_afExtent[0], 0.1f);
    EXPECT_EQ(kBox.m_afExtent[1], 0.1f);
    EXPECT_EQ(kBox.m_afExtent[2], 2.0f);
    EXPECT_EQ(kBox.m_kCenter, Pt(5, 5, 5)) << "the centre is not touched";
}

TEST_F(EnOrientedBoxTest, FitPointsFlatEqualAndGeneral)
{
    // Flat on z = 2: world axes, extent 2 of 0.1, the centre at the mean (not the middle of the spans).
    const std::vector<EnPoint3> kFlat = {Pt(0, 0, 2), Pt(4, 0, 2), Pt(0, 1, 2), Pt(0, 2, 2)};
    EnOrientedBox kBox;
    kBox.FitPoints(u16(kFlat.size()), kFlat.data());
    EXPECT_EQ(kBox.m_akAxis[0], Pt(1, 0, 0));
    EXPECT_EQ(kBox.m_akAxis[2], Pt(0, 0, 1));
    EXPECT_EQ(kBox.m_afExtent[0], 2.0f);
    EXPECT_EQ(kBox.m_afExtent[1], 1.0f);
    EXPECT_EQ(kBox.m_afExtent[2], 0.1f);
    EXPECT_EQ(kBox.m_kCenter, Pt(1, 0.75f, 2));

    const EnPoint3 akSame[2] = {Pt(1, 2, 3), Pt(1, 2, 3)};
    kBox.FitPoints(2, akSame);
    for (f32 f : kBox.m_afExtent)
        EXPECT_EQ(f, 0.1f);

    // A general cloud: orthonormal right-handed axes that enclose every point, tighter than the world box along
    // the cloud's long direction.
    const std::vector<EnPoint3> kCloud = RandomPoints(200, 3);
    kBox.FitPoints(u16(kCloud.size()), kCloud.data());
    EXPECT_TRUE(Encloses(kBox, kCloud));
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(kBox.m_akAxis[i].Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(kBox.m_akAxis[i].Dot(kBox.m_akAxis[(i + 1) % 3]), 0.0f, 1e-5f);
    }
    EXPECT_GT(kBox.m_akAxis[0].Cross(kBox.m_akAxis[1]).Dot(kBox.m_akAxis[2]), 0.99f);
}

TEST_F(EnOrientedBoxTest, EqualityComparesAllFifteenFloats)
{
    EnOrientedBox kBox;
    kBox.m_kCenter = Pt(1.25f, -7.5f, 3.0e-5f);
    EnOrientedBox kOther = kBox;
    EXPECT_TRUE(kOther == kBox);
    // Float i of the fifteen: the centre, the three axes, the extents.
    auto Component = [](EnOrientedBox& k, u32 i) -> f32& {
        if (i >= 12)
            return k.m_afExtent[i - 12];
        EnPoint3& kPoint = i < 3 ? k.m_kCenter : k.m_akAxis[i / 3 - 1];
        return i % 3 == 0 ? kPoint.m_fX : (i % 3 == 1 ? kPoint.m_fY : kPoint.m_fZ);
    };
    for (u32 i = 0; i < 15; ++i) {
        kOther = kBox;
        Component(kOther, i) += 0.5f;
        EXPECT_TRUE(kOther != kBox) << i;
    }
}

TEST_F(EnOrientedBoxTest, MeshesGetABoxAboveTwentyFiveVertices)
{
    EXPECT_EQ(EnCollisionTryCreateMeshBox(nullptr), nullptr);
    EnPointer<EnNode> spNode = new EnNode;
    EXPECT_EQ(EnCollisionTryCreateMeshBox(spNode), nullptr) << "not a mesh";
    for (u32 uCount : {25u, 26u}) {
        const std::vector<EnPoint3> kPoints = RandomPoints(uCount, uCount);
        EnPointer<EnMesh> sp = Mesh(kPoints, EnDataStreamElement::F_FLOAT32_3);
        std::unique_ptr<EnBoundingVolume> pkBox(EnCollisionTryCreateMeshBox(sp));
        ASSERT_EQ(pkBox != nullptr, uCount == 26) << uCount;
        if (!pkBox)
            continue;
        ASSERT_EQ(pkBox->Type(), EnBoundingVolume::TYPE_BOX);
        EnOrientedBox kFitted;
        kFitted.FitPoints(u16(uCount), kPoints.data());
        EXPECT_TRUE(static_cast<EnBoxBV*>(pkBox.get())->GetBox() == kFitted)
            << "the mesh's positions fit as the same points do";
    }
}

// Mended: a mesh whose positions are not three floats, or that has none, made a box by reading past its stream.
TEST_F(EnOrientedBoxTest, AMeshWithoutFloatPositionsMakesNoBox)
{
    EnOrientedBox kBox;
    kBox.m_kCenter = Pt(1, 2, 3);
    EnPointer<EnMesh> spHalf = Mesh(RandomPoints(40, 1), EnDataStreamElement::F_FLOAT16_4);
    EXPECT_FALSE(kBox.FitMeshPositions(spHalf));
    EnPointer<EnMesh> spEmpty = new EnMesh;
    EXPECT_FALSE(kBox.FitMeshPositions(spEmpty));
    EnPointer<EnMesh> spNone = Mesh({}, EnDataStreamElement::F_FLOAT32_3);
    EXPECT_FALSE(kBox.FitMeshPositions(spNone));
    EXPECT_EQ(kBox.m_kCenter, Pt(1, 2, 3));
}

TEST_F(EnOrientedBoxTest, TheCreationCallbacksLiveWhileTheLibraryRuns)
{
    const EnBound kBound(Pt(1, 2, 3), 4.0f);
    std::unique_ptr<EnBoundingVolume> pkSphere(EnBoundingVolume::CreateSphere(kBound));
    ASSERT_TRUE(pkSphere);
    EnSphereBV kExpected(Pt(1, 2, 3), 4.0f);
    EXPECT_TRUE(pkSphere->IsEqual(&kExpected));
    EnBoundingVolume* pkTemporary = EnBoundingVolume::CreateTempSphere(kBound);
    EXPECT_EQ(EnBoundingVolume::CreateTempSphere(EnBound(Pt(0, 0, 0), 1.0f)), pkTemporary) << "one shared volume";
    EXPECT_EQ(EnCollisionCreateBoxFromPoints(0x10000, &kBound.m_kCenter), nullptr) << "no points in the low bits";
    EXPECT_EQ(EnCollisionCreateBoxFromPoints(1, nullptr), nullptr);
    std::unique_ptr<EnBoundingVolume> pkBox(EnBoundingVolume::ms_pfnCreateBoxFromPoints(1, &kBound.m_kCenter));
    ASSERT_TRUE(pkBox);
    EXPECT_EQ(static_cast<EnBoxBV*>(pkBox.get())->m_kCenter, Pt(1, 2, 3));

    EnCollisionSDM::Shutdown();
    EXPECT_EQ(EnBoundingVolume::CreateSphere(kBound), nullptr);
    EXPECT_EQ(EnBoundingVolume::CreateTempSphere(kBound), nullptr);
    EXPECT_EQ(EnBoundingVolume::CreateBoxFromMesh(nullptr), nullptr);
    EXPECT_EQ(EnBoundingVolume::ms_pfnCreateBoxFromPoints, nullptr);
    EnCollisionSDM::Init();
}
