// Triangle walks over lists and strips, with and without indices, and what they skip.
#include "engine/collision/EnTriangleWalk.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
class Collector : public EnTriangleVisitor
{
public:
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        m_kTriangles.push_back({i0, i1, i2});
        return m_kTriangles.size() < m_uStopAfter;
    }
    std::vector<std::array<u32, 3>> m_kTriangles;
    size_t m_uStopAfter = 1000;
};

class EnTriangleWalkTest : public ::testing::Test
{
protected:
    // A mesh of six positions and, unless the format is 0, the indices in that format.
    static EnPointer<EnMesh> Mesh(u32 uPrimitive, u32 uFormat, const std::vector<u32>& kIndices)
    {
        EnPointer<EnMesh> sp = new EnMesh;
        sp->SetName("Bench seat");
        sp->SetPrimitiveType(uPrimitive);
        const std::vector<f32> kPositions(18, 0.0f);
        sp->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 6, 0x11, EnDataStream::USAGE_VERTEX,
                      kPositions.data());
        if (uFormat == EnDataStreamElement::F_UINT16_1) {
            std::vector<u16> k(kIndices.begin(), kIndices.end());
            sp->AddStream("INDEX", 0, uFormat, u32(k.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX, k.data());
        } else if (uFormat == EnDataStreamElement::F_UINT32_1) {
            sp->AddStream("INDEX", 0, uFormat, u32(kIndices.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX,
                          kIndices.data());
        } else if (uFormat != 0) {
            std::vector<u8> k(kIndices.begin(), kIndices.end());
            sp->AddStream("INDEX", 0, uFormat, u32(k.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX, k.data());
        }
        return sp;
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnTriangleWalkTest, ListsAndStripsInEveryIndexLayout)
{
    using T = std::array<u32, 3>;
    // A strip of five: three triangles, the second with its first two vertices exchanged.
    for (u32 uFormat : {EnDataStreamElement::F_UINT16_1, EnDataStreamElement::F_UINT32_1}) {
        Collector kStrip;
        EXPECT_TRUE(EnCollisionForEachMeshTriangle(Mesh(EnMesh::PRIMITIVE_TRISTRIPS, uFormat, {0, 1, 2, 3, 4}),
                                                   kStrip, true));
        EXPECT_EQ(kStrip.m_kTriangles, (std::vector<T>{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}})) << uFormat;
    }
    // Without indices the positions form the triangles in order.
    Collector kPlain;
    EXPECT_TRUE(EnCollisionForEachMeshTriangle(Mesh(EnMesh::PRIMITIVE_TRIANGLES, 0, {}), kPlain, true));
    EXPECT_EQ(kPlain.m_kTriangles, (std::vector<T>{{0, 1, 2}, {3, 4, 5}}));
    // A triangle repeating an index is skipped.
    Collector kList;
    EXPECT_TRUE(EnCollisionForEachMeshTriangle(
        Mesh(EnMesh::PRIMITIVE_TRIANGLES, EnDataStreamElement::F_UINT16_1, {0, 1, 1, 3, 4, 5}), kList, true));
    EXPECT_EQ(kList.m_kTriangles, (std::vector<T>{{3, 4, 5}}));
    // Eight-bit indices and other primitive types are not walked.
    Collector kNone;
    EXPECT_FALSE(EnCollisionForEachMeshTriangle(
        Mesh(EnMesh::PRIMITIVE_TRIANGLES, EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 1, false),
             {0, 1, 2}),
        kNone, true));
    EXPECT_FALSE(EnCollisionForEachMeshTriangle(Mesh(EnMesh::PRIMITIVE_LINES, 0, {}), kNone, true));
    EXPECT_TRUE(kNone.m_kTriangles.empty());
    // A visit answering false stops the walk when asked to.
    Collector kStopping;
    kStopping.m_uStopAfter = 1;
    EXPECT_FALSE(EnCollisionForEachMeshTriangle(Mesh(EnMesh::PRIMITIVE_TRIANGLES, 0, {}), kStopping, true));
    EXPECT_EQ(kStopping.m_kTriangles.size(), 1u);
    Collector kGoingOn;
    kGoingOn.m_uStopAfter = 1;
    EXPECT_TRUE(EnCollisionForEachMeshTriangle(Mesh(EnMesh::PRIMITIVE_TRIANGLES, 0, {}), kGoingOn, false));
    EXPECT_EQ(kGoingOn.m_kTriangles.size(), 2u);
}

// A damaged index stream: a triangle naming a vertex past the mesh's is skipped, with one warning for the mesh.
TEST_F(EnTriangleWalkTest, AnIndexPastTheVerticesIsSkippedWithOneWarning)
{
    Collector kList;
    const u32 uWarnings = ZrTestCountLog(ZrLogger::WARNING, "\"Bench seat\" has 2 triangles naming a vertex past");
    EXPECT_TRUE(EnCollisionForEachMeshTriangle(
        Mesh(EnMesh::PRIMITIVE_TRIANGLES, EnDataStreamElement::F_UINT16_1, {0, 1, 9, 3, 4, 5, 60000, 1, 2}), kList,
        true));
    EXPECT_EQ(kList.m_kTriangles, (std::vector<std::array<u32, 3>>{{3, 4, 5}}));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "\"Bench seat\" has 2 triangles naming a vertex past"), uWarnings + 1);
}
