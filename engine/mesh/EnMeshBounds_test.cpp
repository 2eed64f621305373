// EnMeshBounds tests: spheres of points, a mesh's model bound over submesh regions that do not start at 0, the
// stream requirement test by access and format, and a region lock past the stream's regions.
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshBounds.h"
#include "tests/EnTestMeshScope.h"

#include <gtest/gtest.h>

namespace EnMeshBoundsTests
{
namespace
{
using Element = EnDataStreamElement;

class EnMeshBoundsTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

EnFixedString Position()
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(1));
}

TEST_F(EnMeshBoundsTest, SpheresOfPoints)
{
    struct Row
    {
        const char* m_pcName;
        std::vector<f32> m_kPoints;
        EnBound m_kBound;
    };
    const Row ROWS[] = {
        {"none", {}, EnBound(EnPoint3(0, 0, 0), 0.0f)},
        {"one", {1, 2, 3}, EnBound(EnPoint3(1, 2, 3), 0.0f)},
        {"two", {0, 0, 0, 2, 0, 0}, EnBound(EnPoint3(1, 0, 0), 1.0f)},
    };
    for (const Row& r : ROWS) {
        EnBound k(EnPoint3(9, 9, 9), 9.0f);
        EnComputeBoundFromPoints(k, u32(r.m_kPoints.size() / 3), r.m_kPoints.data(), 12);
        EXPECT_EQ(k, r.m_kBound) << r.m_pcName;
    }
}

TEST_F(EnMeshBoundsTest, TheModelBoundTakesEachSubmeshsOwnRegion)
{
    // Submesh 0 holds points 0-1, submesh 1 points 2-3: its region starts at 2 and is counted from there once.
    const f32 POINTS[12] = {0, 0, 0, 2, 0, 0, 10, 0, 0, 12, 0, 0};
    EnPointer<EnMesh> spMesh = new EnMesh;
    spMesh->SetSubmeshCount(2);
    EnDataStreamRef* pkRef = spMesh->AddStream(Position(), 0, Element::F_FLOAT32_3, 4, 0x11,
                                               EnDataStream::USAGE_VERTEX, POINTS, false, false);
    ASSERT_TRUE(pkRef);
    pkRef->BindRegionToSubmesh(0, {0, 2});
    pkRef->BindRegionToSubmesh(1, {2, 2});
    EnComputeModelBound(spMesh, false);
    EXPECT_EQ(spMesh->GetModelBound().m_kCenter, EnPoint3(6, 0, 0));
    EXPECT_EQ(spMesh->GetModelBound().m_fRadius, 6.0f);

    // Positions in F_FLOAT16_4 leave the bound as it was.
    EnPointer<EnMesh> spHalf = new EnMesh;
    const u16 HALVES[4] = {0x3C00, 0, 0, 0x3C00};
    spHalf->AddStream(Position(), 0, Element::F_FLOAT16_4, 1, 0x11, EnDataStream::USAGE_VERTEX, HALVES);
    spHalf->SetModelBound(EnBound(EnPoint3(5, 5, 5), 5.0f));
    EnComputeModelBound(spHalf, false);
    EXPECT_EQ(spHalf->GetModelBound(), EnBound(EnPoint3(5, 5, 5), 5.0f));

    // A region lock past the stream's regions is no lock.
    EnDataStream* pkStream = pkRef->GetDataStream();
    EXPECT_TRUE(pkStream->LockRegion(1, EnDataStream::LOCK_READ));
    pkStream->Unlock(EnDataStream::LOCK_READ);
    EXPECT_EQ(pkStream->LockRegion(pkStream->GetRegionCount(), EnDataStream::LOCK_READ), nullptr);
}

TEST_F(EnMeshBoundsTest, RequirementsByAccessAndFormat)
{
    struct Row
    {
        u8 m_uStream;
        u8 m_uRequest;
        bool m_bMet;
    };
    const Row ROWS[] = {
        {0x18, 0x05, false}, // volatile against read and mutable
        {0x05, 0x05, true},
        {0x05, 0x0C, true}, // either write bit
        {0x18, 0x0C, true},
        {0x13, 0x0C, false}, // static only
        {0x11, 0x10, true},
        {0x05, 0x10, false},
    };
    for (const Row& r : ROWS) {
        EnPointer<EnMesh> spMesh = new EnMesh;
        const f32 POINT[3] = {};
        spMesh->AddStream(Position(), 0, Element::F_FLOAT32_3, 1, r.m_uStream, EnDataStream::USAGE_VERTEX, POINT);
        ASSERT_EQ(spMesh->GetStreamRefCount(), 1u);
        EXPECT_EQ(EnCheckStreamRequirement(nullptr, spMesh, Position(), 0, {Element::F_FLOAT32_3}, r.m_uRequest),
                  r.m_bMet)
            << std::hex << u32(r.m_uStream) << " for " << u32(r.m_uRequest);
        EXPECT_FALSE(EnCheckStreamRequirement(nullptr, spMesh, Position(), 0, {Element::F_FLOAT16_4}, r.m_uRequest));
        EXPECT_FALSE(EnCheckStreamRequirement(nullptr, spMesh, Position(), 1, {Element::F_FLOAT32_3}, r.m_uRequest));
        EXPECT_FALSE(EnCheckStreamRequirement(nullptr, spMesh, Position(), 0, nullptr, 0, r.m_uRequest));
    }
}
} // namespace
} // namespace EnMeshBoundsTests
