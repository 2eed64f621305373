// ZrPickResults tests of mesh picking: crossings on shared edges and strips, front-only, the nearest approach, meshes
// that cannot be read, the bounding sphere before the triangles, the mesh branch of the pick walk, and which meshes a
// collision object keeps.
#include "scene/ZrPickResults.h"

#include "core/ZrLogger.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class MeshPickTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};

EnFixedString Semantic(u32 index)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(index));
}
constexpr u32 POSITION = 1, NORMAL = 2, INDEX = 16;

// A stream that keeps the engine's lock rule, as a renderer's stream does (tool streams lock for anyone).
class RendererStream : public EnDataStream
{
public:
    RendererStream(u8 access, const std::vector<f32>& values) : EnDataStream(access, USAGE_VERTEX), m_kData(values)
    {
        EnDataStreamElementSet set;
        set.AddElement(EnDataStreamElement::F_FLOAT32_3);
        m_kElements = set;
        m_uSize = u32(values.size() * sizeof(f32));
        AddRegion({0, u32(values.size() / 3)});
    }
    void Resize(u32) override {}
    void Allocate() override {}
    void* LockImpl(u8) override
    {
        m_uLocked = 1;
        return m_kData.data();
    }
    void UnlockImpl(u8) override { m_uLocked = 0; }

    std::vector<f32> m_kData;
};

// Positions (and indices when given) in CPU-readable tool streams, with readable normals.
EnMesh* MakeMesh(const std::vector<f32>& positions, const std::vector<u16>& indices = {},
                 u32 primitive = EnMesh::PRIMITIVE_TRIANGLES)
{
    EnMesh* mesh = new EnMesh;
    mesh->SetPrimitiveType(primitive);
    const u32 vertices = u32(positions.size() / 3);
    mesh->AddStream(Semantic(POSITION), 0, EnDataStreamElement::F_FLOAT32_3, vertices, 0x11,
                    EnDataStream::USAGE_VERTEX, positions.data());
    const std::vector<f32> up(positions.size(), 1.0f);
    mesh->AddStream(Semantic(NORMAL), 0, EnDataStreamElement::F_FLOAT32_3, vertices, 0x11,
                    EnDataStream::USAGE_VERTEX, up.data());
    if (!indices.empty())
        mesh->AddStream(Semantic(INDEX), 0, EnDataStreamElement::F_UINT16_1, u32(indices.size()), 0x11,
                        EnDataStream::USAGE_VERTEX_INDEX, indices.data());
    return mesh;
}

// The unit square at z = 0 as two triangles sharing the edge from (1, 0) to (0, 1).
const std::vector<f32> SQUARE = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
const std::vector<u16> SQUARE_INDICES = {0, 1, 2, 2, 1, 3};
const EnPoint3 DOWN(0.0f, 0.0f, -1.0f);
} // namespace

TEST_F(MeshPickTest, CrossingsApproachesAndFrontOnly)
{
    EnPointer<EnMesh> mesh = MakeMesh(SQUARE, SQUARE_INDICES);
    struct Row
    {
        const char* what;
        EnPoint3 origin;
        u32 approach;
        bool frontOnly;
        bool found;
        f32 distance;
        bool approximate;
    };
    const Row rows[] = {
        {"shared edge", EnPoint3(0.5f, 0.5f, 1.0f), 0, true, true, 1.0f, false},
        {"corner", EnPoint3(0.0f, 0.0f, 2.0f), 0, true, true, 2.0f, false},
        {"on the plane, front only", EnPoint3(0.5f, 0.5f, 0.0f), 0, true, false, 0.0f, false},
        {"behind the origin", EnPoint3(0.5f, 0.5f, -1.0f), 0, false, true, -1.0f, false},
        {"beside, crossings only", EnPoint3(2.0f, 0.5f, 1.0f), 0, true, false, 0.0f, false},
        // The border point (1, 0.5, 0) lies 1 from the ray line: squared distance 1.
        {"beside, approach", EnPoint3(2.0f, 0.5f, 1.0f), ZrPickResults::APPROACH, true, true, 1.0f, true},
    };
    for (const Row& r : rows) {
        ZrPickHit hit;
        bool failed = true;
        EXPECT_EQ(ZrCollisionUtils::FindRayMeshIntersects(r.origin, DOWN, *mesh, r.approach, r.frontOnly, hit,
                                                          &failed),
                  r.found)
            << r.what;
        EXPECT_FALSE(failed) << r.what;
        if (!r.found)
            continue;
        EXPECT_FLOAT_EQ(hit.m_fDistance, r.distance) << r.what;
        EXPECT_EQ(hit.m_bApproximate, r.approximate) << r.what;
    }

    // Placed at (10, 0, 0) with scale 2: distances and points are the world's.
    EnTransform world;
    world.m_kTranslate = EnPoint3(10.0f, 0.0f, 0.0f);
    world.m_fScale = 2.0f;
    mesh->SetWorldTransform(world);
    ZrPickHit hit;
    ASSERT_TRUE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(11.0f, 1.0f, 3.0f), DOWN, *mesh, 0, true, hit));
    EXPECT_FLOAT_EQ(hit.m_fDistance, 3.0f);
    EXPECT_FLOAT_EQ(hit.m_kPoint.m_fX, 11.0f);
    EXPECT_FLOAT_EQ(hit.m_kPoint.m_fZ, 0.0f);
}

// A crossing ray is tested against the mesh's bounding sphere before its triangles: within the sphere every answer
// is the triangles', a ray clear of it (or only behind its origin) misses without a walk, an empty sphere is never
// trusted and the nearest approach ignores it.
TEST_F(MeshPickTest, TheBoundingSphereComesBeforeTheTriangles)
{
    EnPointer<EnMesh> mesh = MakeMesh(SQUARE, SQUARE_INDICES);
    struct Row
    {
        const char* what;
        EnBound bound;
        EnPoint3 origin;
        EnPoint3 direction;
        u32 approach;
        bool frontOnly;
        bool found;
    };
    const EnBound square(EnPoint3(0.5f, 0.5f, 0.0f), 0.7072f);
    const EnBound elsewhere(EnPoint3(5.0f, 5.0f, 0.0f), 0.5f);
    const Row rows[] = {
        {"inside the sphere", square, EnPoint3(0.5f, 0.5f, 1.0f), DOWN, 0, true, true},
        {"the sphere's edge, a corner", square, EnPoint3(0.0f, 0.0f, 2.0f), DOWN, 0, true, true},
        {"beside", square, EnPoint3(2.0f, 0.5f, 1.0f), DOWN, 0, true, false},
        {"only behind the origin, front only", square, EnPoint3(0.5f, 0.5f, 1.0f), EnPoint3(0, 0, 1), 0, true, false},
        {"behind the origin counts otherwise", square, EnPoint3(0.5f, 0.5f, 1.0f), EnPoint3(0, 0, 1), 0, false, true},
        {"a sphere elsewhere is trusted", elsewhere, EnPoint3(0.5f, 0.5f, 1.0f), DOWN, 0, true, false},
        {"an empty sphere is not", EnBound(), EnPoint3(0.5f, 0.5f, 1.0f), DOWN, 0, true, true},
        {"the approach ignores it", elsewhere, EnPoint3(2.0f, 0.5f, 1.0f), DOWN, ZrPickResults::APPROACH, true, true},
    };
    for (const Row& r : rows) {
        mesh->SetModelBound(r.bound);
        ZrPickHit hit;
        bool failed = true;
        EXPECT_EQ(ZrCollisionUtils::FindRayMeshIntersects(r.origin, r.direction, *mesh, r.approach, r.frontOnly, hit,
                                                          &failed),
                  r.found)
            << r.what;
        EXPECT_FALSE(failed) << r.what << ": a miss lets the walk go on";
    }
}

TEST_F(MeshPickTest, ALaterCrossingBeatsAnEarlierApproach)
{
    // A triangle beside the ray near the origin, then one under the ray far below.
    const std::vector<f32> positions = {1, 0, 0, 2, 0, 0, 1, 1, 0, -1, -1, -10, 3, -1, -10, -1, 3, -10};
    EnPointer<EnMesh> mesh = MakeMesh(positions);
    ZrPickHit hit;
    ASSERT_TRUE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.5f, 0.5f, 1.0f), DOWN, *mesh,
                                                        ZrPickResults::APPROACH, true, hit));
    EXPECT_FALSE(hit.m_bApproximate);
    EXPECT_FLOAT_EQ(hit.m_fDistance, 11.0f);

    // The same square as a strip: triangles (0, 1, 2) and (2, 1, 3).
    EnPointer<EnMesh> strip = MakeMesh(SQUARE, {}, EnMesh::PRIMITIVE_TRISTRIPS);
    ASSERT_TRUE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.9f, 0.9f, 1.0f), DOWN, *strip, 0, true, hit));
    EXPECT_FLOAT_EQ(hit.m_fDistance, 1.0f);
}

TEST_F(MeshPickTest, MeshesThatCannotBeReadFail)
{
    ZrPickHit hit;
    bool failed = false;
    // Two vertices give no triangle, in either mode.
    EnPointer<EnMesh> pair = MakeMesh({0, 0, 0, 1, 0, 0});
    for (u32 approach : {0u, ZrPickResults::APPROACH}) {
        EXPECT_FALSE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0, 0, 1), DOWN, *pair, approach, true, hit,
                                                             &failed));
        EXPECT_TRUE(failed);
    }
    // An index beyond the positions ends the walk instead of reading past them.
    EnPointer<EnMesh> damaged = MakeMesh(SQUARE, {0, 1, 9});
    failed = false;
    EXPECT_FALSE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.1f, 0.1f, 1), DOWN, *damaged, 0, true, hit,
                                                         &failed));
    EXPECT_TRUE(failed);

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EnPointer<EnMesh> lines = MakeMesh(SQUARE, {}, EnMesh::PRIMITIVE_LINES);
    EXPECT_FALSE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.1f, 0.1f, 1), DOWN, *lines, 0, true, hit, &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "because its primitive type is not triangles or tristrips"),
              1u);

    // Positions only the GPU may read: the references and their semantics are listed, then the reason.
    EnPointer<EnMesh> hidden = new EnMesh;
    hidden->AddStreamRef(new RendererStream(0x10, SQUARE), Semantic(POSITION), 0);
    EXPECT_FALSE(ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.1f, 0.1f, 1), DOWN, *hidden, 0, true, hit,
                                                         &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "StreamRef 0 - access=0x10\n\tElement 0 - semantic=\"POSITION\""),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "Geometry for EnPick operation is missing. May need to ensure that CPU_READ is "
                                  "specified for POSITION"),
              1u);
}

TEST_F(MeshPickTest, ReadableNormalsDecideWhichMeshesAreKept)
{
    struct Row
    {
        const char* what;
        u32 format;
        u8 access;
        bool readable;
    };
    const Row rows[] = {
        {"three floats, CPU read", EnDataStreamElement::F_FLOAT32_3, 0x11, true},
        {"half floats", EnDataStreamElement::F_FLOAT16_4, 0x11, false},
        {"GPU read only", EnDataStreamElement::F_FLOAT32_3, 0x10, false},
    };
    for (const Row& r : rows) {
        EnPointer<EnMesh> mesh = new EnMesh;
        mesh->AddStream(Semantic(NORMAL), 0, r.format, 3, r.access, EnDataStream::USAGE_VERTEX, nullptr);
        EXPECT_EQ(ZrCollisionUtils::HasReadableNormals(mesh), r.readable) << r.what;
    }
    EnPointer<EnMesh> bare = new EnMesh;
    EXPECT_FALSE(ZrCollisionUtils::HasReadableNormals(bare));

    EnNode* root = new EnNode;
    root->AttachChild(MakeMesh(SQUARE, SQUARE_INDICES));
    EnMesh* unreadable = new EnMesh;
    unreadable->AddStream(Semantic(NORMAL), 0, EnDataStreamElement::F_FLOAT32_3, 3, 0x10, EnDataStream::USAGE_VERTEX,
                          nullptr);
    root->AttachChild(unreadable);
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    ZrCollisionObject* collision = graph->GetCollisionObject(true);
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->GetElementCount(), 1u);
    EXPECT_EQ(collision->GetElement(0)->m_pMesh, root->GetAt(0));
}

TEST_F(MeshPickTest, AMissedMeshNoLongerHidesALaterHit)
{
    // A square far to the side, then a box under the ray.
    EnNode* root = new EnNode;
    EnMesh* square = MakeMesh(SQUARE, SQUARE_INDICES);
    square->SetTranslate(EnPoint3(50.0f, 0.0f, 0.0f));
    root->AttachChild(square);
    EnNode* boxed = new EnNode;
    EnCollisionData* data = new EnCollisionData(boxed);
    data->SetModelABV(new EnBoxBV);
    root->AttachChild(boxed);
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    ZrUpdateContext context;
    graph->Update(context);
    ASSERT_NE(graph->GetCollisionObject(true), nullptr);
    ASSERT_EQ(graph->GetCollisionObject(false)->GetElementCount(), 2u);

    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    EXPECT_TRUE(graph->Pick(ZrVec3(0.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), results, nullptr));
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_FLOAT_EQ(results.GetHit(0).m_fDistance, 4.0f);

    // Over the square the mesh is the hit.
    ZrPickResults both(ZrPickResults::PICK_ALL_SORTED);
    EXPECT_TRUE(graph->Pick(ZrVec3(50.5f, 0.5f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), both, nullptr));
    ASSERT_EQ(both.GetCount(), 1u);
    EXPECT_EQ(both.GetHit(0).m_pElement->m_pMesh, square);

    // A mesh without a triangle ends the walk: the box after it is not tested.
    EnNode* second = new EnNode;
    second->AttachChild(MakeMesh({0, 0, 0, 1, 0, 0}));
    EnNode* secondBox = new EnNode;
    (new EnCollisionData(secondBox))->SetModelABV(new EnBoxBV);
    second->AttachChild(secondBox);
    ZrRefPtr<ZrSceneGraph> broken(new ZrSceneGraph(second));
    broken->Update(context);
    broken->GetCollisionObject(true);
    ZrPickResults none(ZrPickResults::PICK_ALL_SORTED);
    EXPECT_FALSE(broken->Pick(ZrVec3(0.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), none, nullptr));
    EXPECT_EQ(none.GetCount(), 0u);
}
