// ZrMeshBoundaryComponent tests: outlines of triangle lists and strips (shared edges removed, an edge of three
// triangles kept once), the meshes skipped with their messages, the walk of the owner's graph, and the nearest outline
// point to the cursor: against a dense search on screen, behind the camera, and with the ray parallel to the segment;
// the drop point of a target the pointer is over (on its mesh, or snapped to its outline) and of none elsewhere.
#include "world/ZrMeshBoundaryComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace
{
using Element = EnDataStreamElement;

// A mesh of the given points and indices (16-bit unless wide).
EnPointer<EnMesh> MakeMesh(const std::vector<f32>& points, const std::vector<u32>& indices, u32 primitive,
                           bool wide = false)
{
    EnPointer<EnMesh> mesh = new EnMesh;
    mesh->SetPrimitiveType(primitive);
    mesh->AddStream("POSITION", 0, Element::F_FLOAT32_3, u32(points.size() / 3), 0x11, EnDataStream::USAGE_VERTEX,
                    points.data(), true);
    if (wide) {
        mesh->AddStream("INDEX", 0, Element::F_UINT32_1, u32(indices.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX,
                        indices.data(), true);
    } else {
        std::vector<u16> narrow(indices.begin(), indices.end());
        mesh->AddStream("INDEX", 0, Element::F_UINT16_1, u32(narrow.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX,
                        narrow.data(), true);
    }
    return mesh;
}

// A square of side 10 around the origin at z = 0: 0 (-5,-5), 1 (5,-5), 2 (5,5), 3 (-5,5).
const std::vector<f32> SQUARE = {-5, -5, 0, 5, -5, 0, 5, 5, 0, -5, 5, 0};

// The segments of the record as sorted pairs of vertex positions' x, y.
std::set<std::pair<std::pair<f32, f32>, std::pair<f32, f32>>> Edges(const ZrMeshBoundaryComponent::MeshRecord& record)
{
    std::set<std::pair<std::pair<f32, f32>, std::pair<f32, f32>>> edges;
    for (const auto& segment : record.m_kSegments) {
        auto a = std::make_pair(segment.m_afPoints[0], segment.m_afPoints[1]);
        auto b = std::make_pair(segment.m_afPoints[3], segment.m_afPoints[4]);
        edges.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    return edges;
}

class MeshBoundaryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
        m_kCamera->SetViewport(0.0f, 1.0f, 1.0f, 0.0f);
        Look(ZrVec3(0.0f, -20.0f, 20.0f), ZrVec3(0.0f, 0.0f, 0.0f));
        m_kBoundary = new ZrMeshBoundaryComponent();
    }
    void Look(const ZrVec3& from, const ZrVec3& at)
    {
        m_kCamera->SetTranslation(from);
        m_kCamera->LookAt(at);
    }
    // The outline of one mesh under a bare node.
    void Extract(EnMesh* mesh)
    {
        EnPointer<EnNode> node = new EnNode;
        node->AttachChild(mesh);
        m_kBoundary->ExtractOutlines(node);
    }
    // Where the world point shows in the camera's viewport, y downwards.
    bool Screen(const ZrVec3& p, f32& x, f32& y)
    {
        m_kCamera->WorldPointToScreenPoint(p, x, y);
        if (x == FLT_MAX)
            return false;
        y = 1.0f - y;
        return true;
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrMeshBoundaryComponent> m_kBoundary;
};
} // namespace

// Each row is a mesh and the outline it must leave.
TEST_F(MeshBoundaryTest, OutlinesKeepTheEdgesOfOneTriangleForListsAndStrips)
{
    struct Row
    {
        const char* m_pName;
        std::vector<f32> m_kPoints;
        std::vector<u32> m_kIndices;
        u32 m_uPrimitive;
        std::vector<std::pair<u32, u32>> m_kOutline;
    };
    // A strip over two rows of three: 0 (0,0) 1 (0,1) 2 (1,0) 3 (1,1) 4 (2,0) 5 (2,1).
    const std::vector<f32> strip = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
    const std::vector<f32> fan = {0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, 0};
    const Row rows[] = {
        {"quad", SQUARE, {0, 1, 2, 0, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}},
        {"strip", strip, {0, 1, 2, 3, 4, 5}, EnMesh::PRIMITIVE_TRISTRIPS, {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}}},
        {"lone triangle and a stray index", SQUARE, {0, 1, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES, {{0, 1}, {1, 2}, {0, 2}}},
        // Three triangles on the edge 0-1: one pair goes, one segment stays.
        {"edge of three", fan, {0, 1, 2, 0, 1, 3, 1, 0, 4}, EnMesh::PRIMITIVE_TRIANGLES,
         {{0, 1}, {1, 2}, {0, 2}, {1, 3}, {0, 3}, {0, 4}, {1, 4}}},
        {"strip of two indices", strip, {0, 1}, EnMesh::PRIMITIVE_TRISTRIPS, {}},
    };
    for (const Row& row : rows) {
        EnPointer<EnMesh> mesh = MakeMesh(row.m_kPoints, row.m_kIndices, row.m_uPrimitive);
        Extract(mesh);
        ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 1u) << row.m_pName;
        const ZrMeshBoundaryComponent::MeshRecord& record = *m_kBoundary->GetMeshRecords()[0];
        EXPECT_EQ(record.m_spMesh.Get(), mesh.Get());
        EXPECT_EQ(record.m_kSegments.size(), row.m_kOutline.size()) << row.m_pName;
        std::set<std::pair<std::pair<f32, f32>, std::pair<f32, f32>>> expected;
        for (const auto& [a, b] : row.m_kOutline) {
            auto pa = std::make_pair(row.m_kPoints[a * 3], row.m_kPoints[a * 3 + 1]);
            auto pb = std::make_pair(row.m_kPoints[b * 3], row.m_kPoints[b * 3 + 1]);
            expected.insert(pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa));
        }
        EXPECT_EQ(Edges(record), expected) << row.m_pName;
        // Each segment runs from the smaller index to the larger.
        for (const auto& segment : record.m_kSegments)
            EXPECT_FALSE(segment.m_afPoints[0] == segment.m_afPoints[3] && segment.m_afPoints[1] == segment.m_afPoints[4]);
    }
}

// The outline in the order the definitions give: every edge key sorted, equal pairs removed, each key left a segment
// from the smaller index to the larger; indices beyond the points are no segment.
std::vector<std::array<f32, 6>> SortedScanOutline(const std::vector<f32>& points, const std::vector<u32>& indices,
                                                  u32 primitive)
{
    std::vector<u32> keys;
    auto Key = [](u32 a, u32 b) { return a < b ? (a << 16) | b : (b << 16) | a; };
    const size_t count = indices.size();
    const size_t step = primitive == EnMesh::PRIMITIVE_TRIANGLES ? 3 : 1;
    for (size_t i = 0; i + 2 < count; i += step) {
        keys.push_back(Key(indices[i + 1], indices[i]));
        keys.push_back(Key(indices[i + 2], indices[i + 1]));
        keys.push_back(Key(indices[i], indices[i + 2]));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::array<f32, 6>> outline;
    const u32 vertices = u32(points.size() / 3);
    for (size_t k = 0; k < keys.size();) {
        if (k + 1 < keys.size() && keys[k] == keys[k + 1]) {
            k += 2;
            continue;
        }
        const u32 a = keys[k] >> 16, b = keys[k] & 0xFFFF;
        ++k;
        if (a < vertices && b < vertices)
            outline.push_back({points[a * 3], points[a * 3 + 1], points[a * 3 + 2], points[b * 3], points[b * 3 + 1],
                               points[b * 3 + 2]});
    }
    return outline;
}

// However its indices are spread (a few vertices, or indices far apart), a mesh's segments are those of the sorted
// scan, in its order, to the bit; repeated use of one component gives the same again.
TEST_F(MeshBoundaryTest, TheOutlineIsTheSortedScansInItsOrderForDenseAndSparseIndices)
{
    struct Row
    {
        const char* m_pName;
        u32 m_uVertices;  // points made
        u32 m_uSpread;    // indices drawn below this (some beyond the points when larger)
        u32 m_uIndices;
        u32 m_uPrimitive;
    };
    const Row rows[] = {
        {"few vertices, many triangles (edges of three and more)", 12, 12, 300, EnMesh::PRIMITIVE_TRIANGLES},
        {"a strip over few vertices with repeats", 40, 40, 200, EnMesh::PRIMITIVE_TRISTRIPS},
        {"indices beyond the points", 30, 45, 240, EnMesh::PRIMITIVE_TRIANGLES},
        {"indices far apart", 65536, 65536, 600, EnMesh::PRIMITIVE_TRIANGLES},
        {"a strip far apart", 65536, 65536, 400, EnMesh::PRIMITIVE_TRISTRIPS},
        {"a grid's size", 117, 117, 576, EnMesh::PRIMITIVE_TRIANGLES},
    };
    u32 seed = 12345;
    auto Next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Row& row : rows) {
        std::vector<f32> points(size_t(row.m_uVertices) * 3);
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = f32(i % 97) * 0.25f - f32(i % 13);
        std::vector<u32> indices(row.m_uIndices);
        for (u32& index : indices)
            // Half of them from a small set, so that edges repeat even when the spread is wide.
            index = (Next() & 1) ? Next() % row.m_uSpread : Next() % 8;
        const std::vector<std::array<f32, 6>> expected = SortedScanOutline(points, indices, row.m_uPrimitive);
        EnPointer<EnMesh> mesh = MakeMesh(points, indices, row.m_uPrimitive);
        for (u32 pass = 0; pass < 2; ++pass) {
            Extract(mesh);
            ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 1u) << row.m_pName;
            const auto& segments = m_kBoundary->GetMeshRecords()[0]->m_kSegments;
            ASSERT_EQ(segments.size(), expected.size()) << row.m_pName;
            for (size_t i = 0; i < segments.size(); ++i)
                for (u32 c = 0; c < 6; ++c)
                    ASSERT_EQ(segments[i].m_afPoints[c], expected[i][c]) << row.m_pName << " segment " << i;
        }
        EXPECT_FALSE(expected.empty()) << row.m_pName;
    }
}

// Unusable meshes are skipped with their message; the others of the graph still get theirs, last child first.
TEST_F(MeshBoundaryTest, UnusableMeshesAreSkippedWithTheirMessageAndTheRestOfTheGraphIsWalkedLastChildFirst)
{
    struct Row
    {
        const char* m_pName;
        EnPointer<EnMesh> m_spMesh;
        const char* m_pMessage;
        u32 m_uLevel;
    };
    EnPointer<EnMesh> noIndex = MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES);
    noIndex->RemoveStreamRef(noIndex->FindStreamBySemantic("INDEX", 0));
    EnPointer<EnMesh> noPosition = MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES);
    noPosition->RemoveStreamRef(noPosition->FindStreamBySemantic("POSITION", 0));
    EnPointer<EnMesh> empty = MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES);
    empty->FindStreamBySemantic("INDEX", 0)->GetDataStream()->GetRegions()[0].m_uCount = 0;
    const Row rows[] = {
        {"32-bit indices", MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES, true),
         "ZrMeshBoundaryComponent error: unsupported INDEX format.The only format currently supported is F_UINT16_1\n",
         ZrLogger::ERROR},
        {"points", MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_POINTS),
         "ZrMeshBoundaryComponent error: unsupported INDEX element type.The only types currently supported are "
         "PRIMITIVE_TRIANGLES andPRIMITIVE_TRISTRIPS\n",
         ZrLogger::ERROR},
        {"no index", noIndex, "ZrMeshBoundaryComponent error: the mesh does not have an INDEX stream\n",
         ZrLogger::ERROR},
        {"no position", noPosition, "ZrMeshBoundaryComponent error: could not lock the POSITION stream\n",
         ZrLogger::ERROR},
    };
    for (const Row& row : rows) {
        EnPointer<EnNode> node = new EnNode;
        EnPointer<EnMesh> good = MakeMesh(SQUARE, {0, 1, 2, 0, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES);
        EnPointer<EnMesh> later = MakeMesh(SQUARE, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES);
        EnPointer<EnNode> inner = new EnNode;
        inner->AttachChild(later);
        node->AttachChild(good);
        node->AttachChild(row.m_spMesh);
        node->AttachChild(inner);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kBoundary->ExtractOutlines(node);
        EXPECT_EQ(ZrTestCountLogAfter(row.m_uLevel, mark, row.m_pMessage), 1u) << row.m_pName;
        ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 2u) << row.m_pName;
        EXPECT_EQ(m_kBoundary->GetMeshRecords()[0]->m_spMesh.Get(), later.Get());
        EXPECT_EQ(m_kBoundary->GetMeshRecords()[1]->m_spMesh.Get(), good.Get());
    }
    // An empty index region warns and leaves the mesh a record without segments.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Extract(empty);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ZrMeshBoundaryComponent warning: empty INDEX stream\n"), 1u);
    ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 1u);
    EXPECT_TRUE(m_kBoundary->GetMeshRecords()[0]->m_kSegments.empty());
    // An index beyond the positions is no segment.
    Extract(MakeMesh(SQUARE, {0, 1, 9}, EnMesh::PRIMITIVE_TRIANGLES));
    ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 1u);
    EXPECT_EQ(m_kBoundary->GetMeshRecords()[0]->m_kSegments.size(), 1u);
}

// The answer is the outline point whose projection is nearest the cursor: checked against a dense walk of every
// edge on screen, for cursors around the square and a moved mesh.
TEST_F(MeshBoundaryTest, TheNearestOutlinePointOnScreenIsTheAnswerWithinAPixel)
{
    EnPointer<EnMesh> mesh = MakeMesh(SQUARE, {0, 1, 2, 0, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES);
    EnTransform world;
    world.m_kTranslate = EnPoint3(2.0f, 1.0f, 0.0f);
    world.m_fScale = 1.5f;
    mesh->SetWorldTransform(world);
    Extract(mesh);
    const ZrVec3 corners[4] = {{-5.5f, -6.5f, 0}, {9.5f, -6.5f, 0}, {9.5f, 8.5f, 0}, {-5.5f, 8.5f, 0}};
    const f32 cursors[][2] = {{0.5f, 0.1f}, {0.95f, 0.5f}, {0.05f, 0.7f}, {0.5f, 0.95f}, {0.9f, 0.9f}, {0.52f, 0.45f}};
    for (const auto& cursor : cursors) {
        ZrVec3 point;
        ASSERT_TRUE(m_kBoundary->FindClosestBoundaryPoint(cursor[0], cursor[1], m_kCamera.Get(), point));
        // On the outline: on the ground and on one of the square's sides.
        EXPECT_NEAR(point.m_fZ, 0.0f, 1e-4f);
        const bool onSide = std::fabs(point.m_fX + 5.5f) < 1e-3f || std::fabs(point.m_fX - 9.5f) < 1e-3f ||
                            std::fabs(point.m_fY + 6.5f) < 1e-3f || std::fabs(point.m_fY - 8.5f) < 1e-3f;
        EXPECT_TRUE(onSide) << point.m_fX << " " << point.m_fY;
        f32 best = FLT_MAX, bx = 0.0f, by = 0.0f;
        for (u32 side = 0; side < 4; ++side) {
            const ZrVec3& a = corners[side];
            const ZrVec3& b = corners[(side + 1) % 4];
            for (u32 k = 0; k <= 20000; ++k) {
                const f32 t = f32(k) / 20000.0f;
                f32 sx, sy;
                ASSERT_TRUE(Screen(ZrVec3(a.m_fX + t * (b.m_fX - a.m_fX), a.m_fY + t * (b.m_fY - a.m_fY), 0.0f), sx, sy));
                const f32 d = (sx - cursor[0]) * (sx - cursor[0]) + (sy - cursor[1]) * (sy - cursor[1]);
                if (d < best) {
                    best = d;
                    bx = sx;
                    by = sy;
                }
            }
        }
        f32 px, py;
        ASSERT_TRUE(Screen(point, px, py));
        // One pixel of a 1280 x 720 window.
        EXPECT_NEAR(px, bx, 1.0f / 1280.0f) << cursor[0] << " " << cursor[1];
        EXPECT_NEAR(py, by, 1.0f / 720.0f) << cursor[0] << " " << cursor[1];
    }
}

// A segment with an end behind the camera is never the answer; with no other there is none.
TEST_F(MeshBoundaryTest, SegmentsWithAnEndBehindTheCameraAreIgnored)
{
    Look(ZrVec3(0.0f, 0.0f, 2.0f), ZrVec3(0.0f, 10.0f, 0.0f));
    // The triangle's edges 0-1 and 1-2 reach behind the eye; 0-2 lies wholly in front.
    const std::vector<f32> points = {-1, 5, 0, 0, -5, 0, 1, 5, 0};
    Extract(MakeMesh(points, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES));
    ZrVec3 point;
    ASSERT_TRUE(m_kBoundary->FindClosestBoundaryPoint(0.05f, 0.95f, m_kCamera.Get(), point));
    EXPECT_NEAR(point.m_fY, 5.0f, 1e-4f);
    // Every edge has an end behind: none answers, and the point is left as it was.
    Extract(MakeMesh({0, -5, 0, 1, -5, 0, 0, -6, 0}, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES));
    point = ZrVec3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(m_kBoundary->FindClosestBoundaryPoint(0.5f, 0.5f, m_kCamera.Get(), point));
    EXPECT_EQ(point.m_fX, 7.0f);
    // No records, no camera: no answer.
    ZrRefPtr<ZrMeshBoundaryComponent> none(new ZrMeshBoundaryComponent());
    EXPECT_FALSE(none->FindClosestBoundaryPoint(0.5f, 0.5f, m_kCamera.Get(), point));
    EXPECT_FALSE(m_kBoundary->FindClosestBoundaryPoint(0.5f, 0.5f, nullptr, point));
}

// The camera looks along the segment: in plan view its ray is parallel to it, and the segment point under the
// cursor on screen answers instead of a division without a finite result.
TEST_F(MeshBoundaryTest, ARayParallelToTheSegmentInPlanViewAnswersTheSegmentPoint)
{
    Look(ZrVec3(0.0f, -20.0f, 10.0f), ZrVec3(0.0f, 0.0f, 0.0f));
    // A thin sliver whose long edges run along y at x = 0 and x = 0.001.
    const std::vector<f32> points = {0, -5, 0, 0, 5, 0, 0.001f, 5, 0};
    Extract(MakeMesh(points, {0, 1, 2}, EnMesh::PRIMITIVE_TRIANGLES));
    f32 ax, ay, bx, by;
    ASSERT_TRUE(Screen(ZrVec3(0, -5, 0), ax, ay));
    ASSERT_TRUE(Screen(ZrVec3(0, 5, 0), bx, by));
    // A cursor left of the segment, level with its middle on screen.
    const f32 cx = 0.3f, cy = 0.5f * (ay + by);
    ZrVec3 point;
    ASSERT_TRUE(m_kBoundary->FindClosestBoundaryPoint(cx, cy, m_kCamera.Get(), point));
    EXPECT_TRUE(std::isfinite(point.m_fX) && std::isfinite(point.m_fY) && std::isfinite(point.m_fZ));
    const f32 t = ((cx - ax) * (bx - ax) + (cy - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    EXPECT_NEAR(point.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(point.m_fY, -5.0f + 10.0f * t, 1e-3f);
    EXPECT_NEAR(point.m_fZ, 0.0f, 1e-6f);
}

// On an entity the attach extracts its model's outline; the level's search finds the nearest of its entities'
// boundaries, and a level's own boundary keeps answering the ground plane.
TEST_F(MeshBoundaryTest, AnEntitysBoundaryIsExtractedAtAttachAndFoundThroughItsLevel)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrEntity> area(new ZrEntity());
    area->SetName(ZrString8("ExerciseArea"));
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(area->SetSceneObject(model.Get()));
    EnNode* root = EnDynamicCast<EnNode>(model->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_NE(root, nullptr);
    EnPointer<EnMesh> mesh = MakeMesh(SQUARE, {0, 1, 2, 0, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES);
    root->AttachChild(mesh);
    ASSERT_TRUE(area->AttachComponent(m_kBoundary.Get()));
    ASSERT_EQ(m_kBoundary->GetMeshRecords().size(), 1u);
    EXPECT_EQ(m_kBoundary->GetMeshRecords()[0]->m_kSegments.size(), 4u);
    ZrVec3 point;
    EXPECT_FALSE(ZrMeshBoundaryComponent::FindClosestInLevel(level.Get(), m_kCamera.Get(), 0.5f, 0.05f, point));
    ASSERT_TRUE(area->AttachToActivity(level->GetMainActivity()));
    ASSERT_TRUE(ZrMeshBoundaryComponent::FindClosestInLevel(level.Get(), m_kCamera.Get(), 0.5f, 0.05f, point));
    EXPECT_NEAR(point.m_fY, 5.0f, 1e-3f);
    EXPECT_EQ(ZrMeshBoundaryComponent::FindInLevel(level.Get()), nullptr);
    area->DetachFromActivity(false);
    area->DetachAllComponents(false);
}

// The pointer over the area: on its mesh the drop lands where the ray meets it; off the mesh but within the area's
// footprint (its bounding sphere's radius about the centre, in its plane) it snaps to the outline point nearest the
// cursor; beyond the footprint, behind the area on screen (where the sphere still shows) and in the sky, no target
// answers.
TEST_F(MeshBoundaryTest, APointerOverTheTargetLandsOnItsMeshOrSnapsToItsOutlineAndElsewhereNothingAnswers)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrEntity> area(new ZrEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(area->SetSceneObject(model.Get()));
    EnNode* root = EnDynamicCast<EnNode>(model->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_NE(root, nullptr);
    EnPointer<EnMesh> mesh = MakeMesh(SQUARE, {0, 1, 2, 0, 2, 3}, EnMesh::PRIMITIVE_TRIANGLES);
    mesh->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 5.0f * std::sqrt(2.0f)));
    root->AttachChild(mesh);
    root->Update(0.0f);
    ASSERT_TRUE(area->AttachComponent(m_kBoundary.Get()));
    ASSERT_TRUE(area->AttachToActivity(level->GetMainActivity()));

    f32 x = 0.0f, y = 0.0f;
    ZrVec3 point;
    // On the mesh: (1, 2) on the square.
    ASSERT_TRUE(Screen(ZrVec3(1.0f, 2.0f, 0.0f), x, y));
    EXPECT_TRUE(m_kBoundary->IsPointedAt(m_kCamera.Get(), x, y));
    ASSERT_TRUE(ZrMeshBoundaryComponent::FindDropPointInLevel(level.Get(), m_kCamera.Get(), x, y, point));
    EXPECT_NEAR(point.m_fX, 1.0f, 1e-3f);
    EXPECT_NEAR(point.m_fY, 2.0f, 1e-3f);
    EXPECT_NEAR(point.m_fZ, 0.0f, 1e-3f);
    // Off the mesh beyond its right side, within the footprint (radius 5 * sqrt 2): the snap lands on x = 5.
    ASSERT_TRUE(Screen(ZrVec3(6.0f, 0.5f, 0.0f), x, y));
    EXPECT_TRUE(m_kBoundary->IsPointedAt(m_kCamera.Get(), x, y));
    ASSERT_TRUE(ZrMeshBoundaryComponent::FindDropPointInLevel(level.Get(), m_kCamera.Get(), x, y, point));
    ZrVec3 snapped;
    ASSERT_TRUE(m_kBoundary->FindClosestBoundaryPoint(x, y, m_kCamera.Get(), snapped));
    EXPECT_NEAR(point.m_fX, 5.0f, 1e-3f);
    EXPECT_NEAR(point.m_fX, snapped.m_fX, 1e-5f);
    EXPECT_NEAR(point.m_fY, snapped.m_fY, 1e-5f);
    // Far to the side of the area, just beyond its footprint behind it (inside the sphere's silhouette), and the sky.
    ASSERT_TRUE(Screen(ZrVec3(0.0f, 7.3f, 0.0f), x, y));
    for (const std::array<f32, 2>& cursor :
         {std::array<f32, 2>{0.98f, 0.5f}, std::array<f32, 2>{x, y}, std::array<f32, 2>{0.5f, 0.01f}}) {
        EXPECT_FALSE(m_kBoundary->IsPointedAt(m_kCamera.Get(), cursor[0], cursor[1])) << cursor[0] << " " << cursor[1];
        EXPECT_FALSE(ZrMeshBoundaryComponent::FindDropPointInLevel(level.Get(), m_kCamera.Get(), cursor[0], cursor[1],
                                                                   point));
    }
    area->DetachFromActivity(false);
    area->DetachAllComponents(false);
}
