// ZrImpostorSet tests of the quads and passes: a leaf group's mesh (four vertices and six indices an instance, the
// corner coordinates and slots, the shader constants and the empty base map); the weights of the soft frustum
// border; instance-tree nodes taken whole; the split of the hierarchy over the passes; the slot grid and the slot
// objects' binding; the renderer data on the recording device, which the first update after it is ready attaches
// (an update before only warns); the link of the impostor root; the pass clicks in the owning level; a pass over
// no node or a weightless one sets up no camera.
#include "render/postprocessing/ZrImpostorSet.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrThreadSystem.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrRenderClick.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrImpostorTestNodes.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <set>

namespace
{
using Set = ZrImpostorSet;

// Planes far away on every side but the first, which is x = 0 facing +x.
Set::RootCamera HalfSpaceCamera(const EnPoint3& position = EnPoint3(0, 0, 0))
{
    Set::RootCamera camera;
    camera.m_kPosition = position;
    camera.m_akPlanes[0] = EnPlane(EnPoint3(1, 0, 0), 0.0f);
    const EnPoint3 normals[5] = {{-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (u32 i = 0; i < 5; ++i)
        camera.m_akPlanes[i + 1] = EnPlane(normals[i], -1000.0f);
    return camera;
}

Set::InstanceRecord RecordAt(f32 x, f32 y = 0.0f, f32 z = 0.0f)
{
    Set::InstanceRecord record;
    record.m_afPosition[0] = x;
    record.m_afPosition[1] = y;
    record.m_afPosition[2] = z;
    return record;
}

class ZrImpostorSetPassesTest : public testing::Test
{
protected:
    ZrImpostorSetPassesTest()
    {
        if (!s_bSeeded) {
            ZrRandomizer::SeedAll();
            s_bSeeded = true;
        }
    }
    ~ZrImpostorSetPassesTest() override
    {
        ZrSettings::SetFloatUnsafe("ZR_IMPOSTOR_SET_REPRESENTATIVE_FRUSTUM_BORDER", 5.0f);
    }
    // An initialised set of the given passes and slots (pass targets 64 x 32).
    static ZrRefPtr<Set> MakeSet(u32 passes, u32 slots)
    {
        ZrRefPtr<Set> set(new Set());
        ZrRefPtr<Set::Descriptor> description(new Set::Descriptor());
        description->m_uTextureCount = passes;
        description->m_uTextureWidth = 64;
        description->m_uTextureHeight = 32;
        description->m_uSlotsCount = slots;
        description->m_kBoxExtent = ZrVec3(0.5f, 0.5f, 0.5f);
        EXPECT_TRUE(set->StreamInit(description.Get(), nullptr));
        return set;
    }

    // Runs the renderer's job queue (when there is a task system) until the set's renderer data is ready.
    static void RunRendererJobs(Set* set)
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        if (!scheduler)
            return;
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        for (u32 round = 0; !set->IsRendererDataReady() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
    }

    EnTestEngineScope m_kEngine;
    static bool s_bSeeded;
};
bool ZrImpostorSetPassesTest::s_bSeeded = false;
} // namespace

TEST_F(ZrImpostorSetPassesTest, ALeafGroupMeshHasAQuadAnInstanceWithCornersSlotsConstantsAndAnEmptyBaseMap)
{
    EnPointer<EnNode> root(ZrMakeImpostorGroupNode(3, 0.0f));
    std::vector<ZrRefPtr<Set::LeafGroup>> leaves;
    ASSERT_TRUE(Set::BuildFromRoot(root, 4, leaves));
    ASSERT_EQ(leaves.size(), 1u);
    EnMesh* mesh = leaves[0]->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName().GetString(), "Impostor mesh");
    EXPECT_EQ(mesh->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRIANGLES));
    EXPECT_EQ(mesh->GetVertexCount(0), 12u);
    EXPECT_EQ(mesh->GetCount(0, EnFixedString("INDEX"), 0), 18u);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 6u);

    // One stream of position and (u, v, slot): every corner of instance q at its position, one slot per quad.
    EnDataStreamRef* vertices = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices, mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 0));
    EnDataStream* stream = vertices->GetDataStream();
    ASSERT_EQ(stream->GetStride(), 24u);
    const auto* v = static_cast<const f32*>(stream->Lock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ));
    ASSERT_NE(v, nullptr);
    const f32 corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (u32 q = 0; q < 3; ++q) {
        const f32 slot = v[q * 24 + 5];
        EXPECT_EQ(slot, std::floor(slot));
        EXPECT_GE(slot, 0.0f);
        EXPECT_LT(slot, 4.0f);
        for (u32 k = 0; k < 4; ++k) {
            const f32* vertex = v + (q * 4 + k) * 6;
            EXPECT_FLOAT_EQ(vertex[0], f32(q)) << q << " " << k;
            EXPECT_FLOAT_EQ(vertex[1], 0.0f);
            EXPECT_FLOAT_EQ(vertex[3], corners[k][0]);
            EXPECT_FLOAT_EQ(vertex[4], corners[k][1]);
            EXPECT_EQ(vertex[5], slot);
        }
    }
    stream->Unlock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ);
    EnDataStream* index = mesh->FindStreamBySemantic(EnFixedString("INDEX"), 0)->GetDataStream();
    const auto* i = static_cast<const u16*>(index->Lock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ));
    ASSERT_NE(i, nullptr);
    const std::vector<u16> second(i + 6, i + 12);
    EXPECT_EQ(second, (std::vector<u16>{4, 6, 5, 5, 6, 7}));
    index->Unlock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ);

    // The bound and the group's sphere: the bounds' centre and the farthest instance.
    EXPECT_FLOAT_EQ(mesh->GetModelBound().m_kCenter.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(mesh->GetModelBound().m_fRadius, 1.0f);
    EXPECT_FLOAT_EQ(leaves[0]->m_fRadius, 1.0f);
    for (const char* name : {"avQuadOffsetTL", "avQuadOffsetTR", "avQuadOffsetBL", "avQuadOffsetBR", "fSlots"}) {
        auto* floats = EnDynamicCast<EnFloatsExtraData>(mesh->GetExtraData(EnFixedString(name)));
        ASSERT_NE(floats, nullptr) << name;
        EXPECT_EQ(floats->GetSize(), 2u) << name;
    }
    auto* texturing = EnDynamicCast<EnTexturingProperty>(mesh->GetProperty(EnProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    ASSERT_NE(texturing->GetMap(0), nullptr);
    EXPECT_EQ(texturing->GetMap(0)->GetTexture(), nullptr);

    // The corner offsets the shader adds: TL (a, b), TR (c, b), BL (a, d), BR (c, d).
    leaves[0]->SetQuadOffsets(1, 2, 3, 4);
    const f32 expected[4][2] = {{1, 2}, {3, 2}, {1, 4}, {3, 4}};
    const char* const names[4] = {"avQuadOffsetTL", "avQuadOffsetTR", "avQuadOffsetBL", "avQuadOffsetBR"};
    for (u32 k = 0; k < 4; ++k) {
        auto* floats = EnDynamicCast<EnFloatsExtraData>(mesh->GetExtraData(EnFixedString(names[k])));
        EXPECT_EQ(floats->GetValue(0), expected[k][0]) << names[k];
        EXPECT_EQ(floats->GetValue(1), expected[k][1]) << names[k];
    }
}

TEST_F(ZrImpostorSetPassesTest, TheFrustumBorderWeighsInstancesFromVisibleToInvisible)
{
    const struct
    {
        f32 m_fBorder, m_fX, m_fTotal;
    } rows[] = {
        {5.0f, 1.0f, 1.0f},   // inside
        {5.0f, 0.0f, 1.0f},   // on the plane: still visible
        {5.0f, -2.5f, 0.5f},  // half the border outside
        {5.0f, -5.0f, 0.0f},  // the border's end: 1e-9, skipped
        {5.0f, -40.0f, 0.0f}, // far outside
        {0.0f, 0.0f, 0.0f},   // no border: on the plane is invisible
        {0.0f, 0.25f, 1.0f},  // no border: strictly inside
    };
    const Set::RootCamera camera = HalfSpaceCamera();
    for (const auto& row : rows) {
        ZrSettings::SetFloatUnsafe("ZR_IMPOSTOR_SET_REPRESENTATIVE_FRUSTUM_BORDER", row.m_fBorder);
        Set::InstanceRecord target;
        Set::WeightedAccumulator accumulator;
        accumulator.Start(&target);
        Set::AccumulateWeighted(RecordAt(row.m_fX), camera.m_akPlanes, accumulator, 1.0f, 1e-9f);
        EXPECT_NEAR(accumulator.m_fTotal, row.m_fTotal, 1e-6f) << row.m_fBorder << " " << row.m_fX;
        accumulator.Finish();
        EXPECT_FLOAT_EQ(target.m_afPosition[0], row.m_fTotal > 0.0f ? row.m_fX : 0.0f);
    }
}

TEST_F(ZrImpostorSetPassesTest, FarInstanceTreeNodesAreTakenWholeAndNearOnesInstanceByInstance)
{
    // Fifty instances along x from 10: the tree splits into runs of 25.
    std::vector<Set::InstanceRecord> records;
    for (u32 i = 0; i < 50; ++i)
        records.push_back(RecordAt(10.0f + f32(i), f32(i % 2), f32(i % 3)));
    std::unique_ptr<Set::InstanceTree> tree = Set::InstanceTree::Build(records, 0, 50, 20);
    ASSERT_FALSE(tree->IsLeaf());
    const struct
    {
        EnPoint3 m_kCamera;
        u32 m_uTaken;
        f32 m_fTotal;
        const char* m_pWhy;
    } rows[] = {
        // Each node's box is about 25 x 1 x 2; the root's 50 x 1 x 2.
        {EnPoint3(-1000, 0, 0), 50, 50.0f, "the root is far for its size: taken whole with the weight times 50"},
        {EnPoint3(35, 0.5f, 1), 50, 50.0f, "inside the group: every instance on its own"},
    };
    for (const auto& row : rows) {
        Set::InstanceRecord target;
        Set::WeightedAccumulator accumulator;
        accumulator.Start(&target);
        EXPECT_EQ(Set::Select(tree.get(), records, accumulator, HalfSpaceCamera(row.m_kCamera)), row.m_uTaken)
            << row.m_pWhy;
        EXPECT_NEAR(accumulator.m_fTotal, row.m_fTotal, 1e-3f) << row.m_pWhy;
        accumulator.Finish();
        EXPECT_NEAR(target.m_afPosition[0], 34.5f, 1e-3f) << row.m_pWhy;
    }
    // A flat box is taken whole unless the camera stands on its representative.
    std::vector<Set::InstanceRecord> flat{RecordAt(1, 0, 0), RecordAt(3, 0, 0)};
    std::unique_ptr<Set::InstanceTree> line = Set::InstanceTree::Build(flat, 0, 2, 20);
    EXPECT_EQ(line->m_fVolume, 0.0f);
    Set::InstanceRecord target;
    Set::WeightedAccumulator accumulator;
    accumulator.Start(&target);
    EXPECT_EQ(Set::Select(line.get(), flat, accumulator, HalfSpaceCamera(EnPoint3(2, 0, 0))), 2u);
    EXPECT_NEAR(accumulator.m_fTotal, 2.0f, 1e-6f);
}

TEST_F(ZrImpostorSetPassesTest, ANodesMetricAndCullFlagFollowItsWeightDistanceAndSphere)
{
    EnPointer<EnNode> root(ZrMakeImpostorGroupNode(3, 10.0f));
    std::vector<ZrRefPtr<Set::LeafGroup>> leaves;
    ZrRefPtr<Set::Node> group = Set::BuildFromRoot(root, 1, leaves);
    ASSERT_TRUE(group);
    // Camera at the origin; the three instances at x 10, 11, 12 are visible: weight 3, sphere about 11 radius 1.
    group->Update(HalfSpaceCamera());
    EXPECT_FLOAT_EQ(group->m_fTotalWeight, 3.0f);
    EXPECT_FLOAT_EQ(group->m_kRepresentative.m_afPosition[0], 11.0f);
    EXPECT_FLOAT_EQ(group->m_fMetric, 11.0f / (1.0f * 3.0f));
    EXPECT_FALSE(group->m_bCulled);
    // Turned away: x <= -20 is inside. Every instance is beyond the border, the group culled, the metric maximal.
    Set::RootCamera away = HalfSpaceCamera();
    away.m_akPlanes[0] = EnPlane(EnPoint3(-1, 0, 0), 20.0f);
    group->Update(away);
    EXPECT_EQ(group->m_fTotalWeight, 0.0f);
    EXPECT_EQ(group->m_kRepresentative.m_afPosition[0], 0.0f);
    EXPECT_EQ(group->m_fMetric, FLT_MAX);
    EXPECT_TRUE(group->m_bCulled);
}

TEST_F(ZrImpostorSetPassesTest, PassesRefineTheNodeWhoseChildrenHaveTheLeastMeanMetric)
{
    // A root over A and B, each over two leaf groups.
    auto leaf = [](f32 metric) {
        ZrRefPtr<Set::Node> node(new Set::LeafGroup());
        node->m_fMetric = metric;
        return node;
    };
    ZrRefPtr<Set::InternalNode> a(new Set::InternalNode()), b(new Set::InternalNode()), root(new Set::InternalNode());
    ZrRefPtr<Set::Node> a1 = leaf(1.0f), a2 = leaf(2.0f), b1 = leaf(5.0f), b2 = leaf(6.0f);
    a->m_kChildren = {a1, a2};
    b->m_kChildren = {b1, b2};
    root->m_kChildren = {ZrRefPtr<Set::Node>(a.Get()), ZrRefPtr<Set::Node>(b.Get())};
    a->m_fMetric = 4.0f;
    b->m_fMetric = 3.0f;
    using List = std::vector<Set::Node*>;
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 1), (List{root.Get()}));
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 2), (List{a.Get(), b.Get()}));
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 3), (List{b.Get(), a1.Get(), a2.Get()})) << "A's children mean 1.5";
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 4), (List{a1.Get(), a2.Get(), b1.Get(), b2.Get()}));
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 9), (List{a1.Get(), a2.Get(), b1.Get(), b2.Get()})) << "leaves stay";
    // A culled node is never split but still takes a pass.
    a->m_bCulled = true;
    EXPECT_EQ(Set::SplitForPasses(root.Get(), 4), (List{a.Get(), b1.Get(), b2.Get()}));
    EXPECT_TRUE(Set::SplitForPasses(nullptr, 4).empty());
}

TEST_F(ZrImpostorSetPassesTest, SlotsLayARowMajorSquareGridAndEveryPassClickGetsEachSlotView)
{
    ZrRefPtr<Set> set = MakeSet(2, 1);
    ASSERT_EQ(set->GetPassCount(), 2u);
    EXPECT_EQ(set->GetSlotCount(), 1u) << "the description's slots";
    set->SetSlotCount(5);
    EXPECT_EQ(set->GetSlotGridSize(), 3u);
    ASSERT_EQ(set->GetSlotCount(), 5u);
    const EnRectF& four = set->GetSlotView(4)->m_kRect;
    EXPECT_FLOAT_EQ(four.m_fLeft, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(four.m_fRight, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(four.m_fTop, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(four.m_fBottom, 1.0f / 3.0f);
    const EnRectF& two = set->GetSlotView(2)->m_kRect;
    EXPECT_FLOAT_EQ(two.m_fLeft, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(two.m_fBottom, 0.0f);
    EXPECT_EQ(set->GetSlotView(0)->m_uExcludeMask, ZrRendererManager::BuildExcludeMask());
    for (u32 p = 0; p < 2; ++p) {
        Set::PassClick* click = set->GetPassClick(p);
        ASSERT_EQ(click->m_kSlotViews.size(), 5u);
        EXPECT_EQ(click->GetViews().GetCount(), 5u);
        EXPECT_EQ(click->m_kSlotViews[4].Get(), set->GetSlotView(4));
        EXPECT_FALSE(click->GetActive()) << "no target yet";
    }
    // The pass clicks clear colour, depth and stencil to transparent magenta, their own colour.
    Set::PassClick* click = set->GetPassClick(0);
    EXPECT_EQ(click->GetClearMode(), u32(EnRenderer::CLEAR_ALL));
    EXPECT_FALSE(click->GetUseRendererBackgroundColor());
    EXPECT_EQ(click->GetBackgroundColor().m_fA, 0.0f);
    EXPECT_EQ(click->GetBackgroundColor().m_fR, 1.0f);
    EXPECT_EQ(click->GetBackgroundColor().m_fB, 1.0f);
    // A smaller count keeps the views it does not lay out.
    set->SetSlotCount(2);
    EXPECT_EQ(set->GetSlotGridSize(), 2u);
    EXPECT_EQ(set->GetSlotCount(), 5u);
    EXPECT_FLOAT_EQ(set->GetSlotView(1)->m_kRect.m_fLeft, 0.5f);

    // A node bound to a slot view by pointer resolves to it; a name binding does not answer a pointer.
    EnPointer<EnNode> node = new EnNode();
    ZrRenderClick::SetRenderView(node, set->GetSlotView(3));
    EXPECT_EQ(ZrRenderClick::GetRenderView(node), set->GetSlotView(3));
    EnFixedString name;
    EXPECT_FALSE(ZrRenderClick::GetRenderViewName(node, name));
    ZrRenderClick::SetRenderViewName(node, "Main");
    EXPECT_EQ(ZrRenderClick::GetRenderView(node), nullptr);
    ZrRenderClick::SetRenderView(node, nullptr);
    EXPECT_EQ(node->GetExtraData(EnFixedString("RenderView")), nullptr);
}

TEST_F(ZrImpostorSetPassesTest, TheRendererDataIsMadeOnTheRenderersQueueAndAttachedByTheFirstUpdateAfter)
{
    EnOffscreenRenderer offscreen;
    if (!offscreen.Make(64, 64, false))
        GTEST_SKIP() << "no video";
    bool ownThreads = false, ownScheduler = false;
    if (!ZrThreadSystem::IsRunning()) {
        ASSERT_TRUE(ZrThreadSystem::Start());
        ownThreads = true;
    }
    if (!ZrTaskScheduler::Get()) {
        ASSERT_TRUE(ZrTaskScheduler::Start());
        ownScheduler = true;
    }
    {
        ZrRefPtr<Set> set = MakeSet(3, 1);
        EnPointer<EnNode> root(ZrMakeImpostorGroupNode(3, 0.0f));
        ASSERT_TRUE(set->Build(root, set->GetSlotCount()));
        EXPECT_EQ(set->GetLeafGroups()[0]->GetMesh()->GetParent(), root.Get()) << "the meshes join the root";
        EXPECT_EQ(set->GetPass(2)->m_spRoot.Get(), root.Get());
        EXPECT_FALSE(set->IsRendererDataReady());
        EnPointer<EnCamera> camera = new EnCamera();
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        set->UpdateWithCamera(camera);
        set->UpdateWithCamera(camera);
        EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before),
                                "ZrImpostorSet::Update error - the renderer data initialization has not been "
                                "completed"),
                  2u);
        EXPECT_EQ(set->GetPassClick(0)->m_spMainCamera.Get(), nullptr) << "nothing else happens";
        EXPECT_FALSE(set->IsRendererDataAttached());

        RunRendererJobs(set.Get());
        ASSERT_TRUE(set->IsRendererDataReady());
        const Set::RendererData& data = set->GetRendererData();
        ASSERT_EQ(data.m_kTargets.size(), 3u);
        std::set<const EnRenderTargetGroup*> groups;
        for (const Set::RendererData::Target& target : data.m_kTargets) {
            ASSERT_TRUE(target.m_spTexture);
            EXPECT_EQ(target.m_spTexture->GetWidth(), 64u);
            EXPECT_EQ(target.m_spTexture->GetHeight(), 32u);
            ASSERT_TRUE(target.m_spGroup);
            EXPECT_EQ(target.m_spGroup->GetBuffer(0), target.m_spTexture->GetBuffer());
            EXPECT_NE(target.m_spGroup->GetDepthStencilBuffer(), nullptr);
            groups.insert(target.m_spGroup.Get());
        }
        EXPECT_EQ(groups.size(), 3u);
        ASSERT_TRUE(data.m_spMaterial);
        EXPECT_STREQ(data.m_spMaterial->GetName().GetString(), "RenderImpostor");

        set->UpdateWithCamera(camera);
        EXPECT_TRUE(set->IsRendererDataAttached());
        for (u32 p = 0; p < 3; ++p) {
            EXPECT_TRUE(set->GetPassClick(p)->GetActive()) << p;
            EXPECT_EQ(set->GetPassClick(p)->GetRenderTargetGroup(), data.m_kTargets[p].m_spGroup.Get());
            EXPECT_EQ(set->GetPassClick(p)->m_spMainCamera.Get(), camera.Get());
        }
        EnMesh* mesh = set->GetLeafGroups()[0]->GetMesh();
        EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(mesh), data.m_spMaterial.Get());
        auto* slots = EnDynamicCast<EnFloatsExtraData>(mesh->GetExtraData(EnFixedString("fSlots")));
        EXPECT_EQ(slots->GetValue(0), 1.0f);
        EXPECT_EQ(slots->GetValue(1), 1.0f);
        // The one leaf group takes the first pass and shows its texture; the others have nothing to draw.
        EXPECT_EQ(set->GetPass(0)->m_kNode.Get(), static_cast<Set::Node*>(set->GetLeafGroups()[0].Get()));
        EXPECT_EQ(set->GetLeafGroups()[0]->GetTexture(), data.m_kTargets[0].m_spTexture.Get());
        EXPECT_EQ(set->GetPass(1)->m_kNode.Get(), nullptr);
    }
    if (ownScheduler)
        ZrTaskScheduler::Shutdown();
    if (ownThreads)
        ZrThreadSystem::Shutdown();
}

TEST_F(ZrImpostorSetPassesTest, WithoutARendererTheDataLogsItsFailureAndTheClicksStayInactive)
{
    ASSERT_EQ(EnRenderer::GetRenderer(), nullptr);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<Set> set = MakeSet(2, 1);
    RunRendererJobs(set.Get());
    EXPECT_TRUE(set->IsRendererDataReady());
    EXPECT_TRUE(set->GetRendererData().m_kTargets.empty());
    set->UpdateWithCamera(nullptr);
    EXPECT_TRUE(set->IsRendererDataAttached());
    EXPECT_FALSE(set->GetPassClick(0)->GetActive());
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before),
                            "Error creating impostor depth stencil surface"),
              1u);
    const std::string warnings = ZrTestLogTextAfter(ZrLogger::WARNING, before);
    EXPECT_EQ(ZrTestCountIn(warnings, "no render target group for click 0"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "no render target group for click 1"), 1u);
}

TEST_F(ZrImpostorSetPassesTest, ALinkedSceneObjectOrEntityBecomesTheRootAndSlotObjectsAreBoundToTheirViews)
{
    ZrRefPtr<Set> set = MakeSet(1, 1);
    // A scene object whose engine root holds three markers.
    ZrRefPtr<ZrSceneObject> crowd(new ZrSceneObject());
    crowd->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
    auto* engineRoot = EnDynamicCast<EnNode>(crowd->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_NE(engineRoot, nullptr);
    for (u32 i = 0; i < 3; ++i) {
        EnNode* marker = new EnNode();
        marker->SetTranslate(EnPoint3(f32(i), 0.0f, 0.0f));
        engineRoot->AttachChild(marker);
    }
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ASSERT_TRUE(entity->SetSceneObject(crowd.Get()));
    ASSERT_TRUE(set->LinkImpostorRoot(entity.Get())) << "an entity's model";
    EXPECT_EQ(set->GetImpostorRoot(), engineRoot);
    ASSERT_EQ(set->GetLeafGroups().size(), 1u);
    EXPECT_EQ(set->GetLeafGroups()[0]->m_kInstances.size(), 3u);
    EXPECT_EQ(engineRoot->GetChildCount(), 1u) << "the markers give way to the one mesh";
    EXPECT_EQ(set->GetPass(0)->m_spRoot.Get(), engineRoot);

    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrSceneObject> bare(new ZrSceneObject());
    EXPECT_FALSE(set->LinkImpostorRoot(bare.Get()));
    EXPECT_FALSE(set->LinkImpostorRoot(nullptr));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "has no scene node"), 2u);

    // Slot objects 0 to 4 grow the grid to 3 x 3; each object's engine root names its slot's view.
    std::vector<ZrRefPtr<ZrSceneObject>> slotObjects;
    for (u32 slot = 0; slot < 5; ++slot) {
        slotObjects.emplace_back(new ZrSceneObject());
        slotObjects.back()->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
        ASSERT_TRUE(set->AddSlotObject(slot, slotObjects.back().Get()));
    }
    EXPECT_EQ(set->GetSlotCount(), 5u);
    EXPECT_EQ(set->GetSlotGridSize(), 3u);
    for (u32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(ZrRenderClick::GetRenderView(slotObjects[slot]->GetSceneGraphRoot()->GetEngineObject()),
                  set->GetSlotView(slot))
            << slot;
    EXPECT_FALSE(set->AddSlotObject(7, bare.Get())) << "no engine node: nothing grows";
    EXPECT_EQ(set->GetSlotCount(), 5u);
}

// A slot object the set's level holds already leaves the main view for its slot's view at once; one added before
// its level takes it goes straight to its slot's view; detached, either leaves every view.
TEST_F(ZrImpostorSetPassesTest, ASlotObjectTheLevelHoldsAlreadyMovesToItsSlotsView)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<Set> set = MakeSet(1, 1);
    ASSERT_TRUE(level->AttachComponent(set.Get()));
    ZrRefPtr<ZrSceneObject> early(new ZrSceneObject()), late(new ZrSceneObject());
    for (ZrSceneObject* object : {early.Get(), late.Get()})
        object->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
    EnAVObject* earlyNode = early->GetSceneGraphRoot()->GetEngineObject();
    EnAVObject* lateNode = late->GetSceneGraphRoot()->GetEngineObject();

    ASSERT_TRUE(level->AttachEntity(late.Get()));
    ASSERT_NE(level->GetMainRenderView(), nullptr);
    EXPECT_TRUE(level->GetMainRenderView()->HasScene(lateNode));
    ASSERT_TRUE(set->AddSlotObject(1, late.Get()));
    EXPECT_FALSE(level->GetMainRenderView()->HasScene(lateNode));
    EXPECT_TRUE(set->GetSlotView(1)->HasScene(lateNode));

    ASSERT_TRUE(set->AddSlotObject(0, early.Get()));
    EXPECT_FALSE(set->GetSlotView(0)->HasScene(earlyNode)) << "not in the level yet";
    ASSERT_TRUE(level->AttachEntity(early.Get()));
    EXPECT_TRUE(set->GetSlotView(0)->HasScene(earlyNode));
    EXPECT_FALSE(level->GetMainRenderView()->HasScene(earlyNode));

    ASSERT_TRUE(level->DetachEntity(early.Get()));
    ASSERT_TRUE(level->DetachEntity(late.Get()));
    EXPECT_FALSE(set->GetSlotView(0)->HasScene(earlyNode));
    EXPECT_FALSE(set->GetSlotView(1)->HasScene(lateNode));
    level->DetachAllComponents(false);
}

TEST_F(ZrImpostorSetPassesTest, ThePassClicksJoinAndLeaveTheOwningLevelAndAnUpdateTakesTheContextsCamera)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    const u32 clicksBefore = level->GetRenderClickCount();
    ZrRefPtr<Set> set = MakeSet(3, 1);
    ASSERT_TRUE(level->AttachComponent(set.Get()));
    EXPECT_EQ(level->GetRenderClickCount(), clicksBefore + 3);
    for (u32 p = 0; p < 3; ++p) {
        auto* step = dynamic_cast<ZrStepRenderClick*>(set->GetPassRenderClick(p));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->GetStep(), ZrRenderClick::STEP_PRE_PROCESS) << "drawn before the scene, in frame slot 0";
        EXPECT_EQ(step->GetClick(), static_cast<EnRenderClick*>(set->GetPassClick(p)));
    }

    // The update's camera becomes every pass click's main camera.
    RunRendererJobs(set.Get());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ZrUpdateContext context;
    context.SetCamera(camera.Get());
    set->Update(context);
    for (u32 p = 0; p < 3; ++p)
        EXPECT_EQ(set->GetPassClick(p)->m_spMainCamera.Get(), camera->GetEnCamera()) << p;

    ASSERT_TRUE(level->DetachComponent(set.Get()));
    EXPECT_EQ(level->GetRenderClickCount(), clicksBefore);
}

TEST_F(ZrImpostorSetPassesTest, OnTheRecordingDeviceAPassDrawsEachSlotIntoItsCellOfItsTargetAndAPassWithoutANodeNothing)
{
    EnOffscreenRenderer offscreen;
    if (!offscreen.Make(64, 64, false))
        GTEST_SKIP() << "no video";
    ZrRefPtr<Set> set = MakeSet(2, 2);
    RunRendererJobs(set.Get());
    EnPointer<EnNode> root(ZrMakeImpostorGroupNode(3, -1.0f));
    ASSERT_TRUE(set->Build(root, set->GetSlotCount()));
    // Any two meshes stand for the slot objects.
    const f32 centre[3] = {0, 0, 0};
    EnPointer<EnNode> slots[2];
    for (u32 s = 0; s < 2; ++s) {
        slots[s] = new EnNode();
        slots[s]->AttachChild(Set::BuildImpostorMesh({RecordAt(0.0f)}, centre, 1));
        slots[s]->Update(0.0f);
        slots[s]->UpdateProperties();
        slots[s]->UpdateEffects();
        set->GetSlotView(s)->AppendScene(slots[s]);
    }
    root->Update(0.0f);
    // Looking along +y from y = -10 at the markers.
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.0f));
    camera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 50.0f, false));
    camera->Update(0.0f);
    set->UpdateWithCamera(camera);
    ASSERT_NE(set->GetPass(0)->m_kNode.Get(), nullptr);
    ASSERT_EQ(set->GetPass(1)->m_kNode.Get(), nullptr) << "one leaf group, two passes";

    IDirect3DDevice9* device = offscreen.Get()->GetD3DDevice();
    struct Drawn
    {
        u32 m_uTargets = 0, m_uDraws = 0;
        std::vector<std::array<u32, 4>> m_kViewports;
    };
    auto draw = [&](u32 pass) {
        ZrD3D9ClearCalls(device);
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(set->GetPassClick(pass));
        EnPointer<EnRenderFrame> frame = new EnRenderFrame;
        frame->AppendRenderStep(step);
        frame->Draw();
        frame->Display();
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(device, calls.data(), u32(calls.size()));
        Drawn out;
        for (u32 i = 0; i < n; ++i) {
            out.m_uTargets += calls[i].m_eCall == ZR_D3D9_CALL_SET_RENDER_TARGET ? 1 : 0;
            out.m_uDraws += calls[i].m_eCall == ZR_D3D9_CALL_DRAW ? 1 : 0;
            if (calls[i].m_eCall == ZR_D3D9_CALL_SET_VIEWPORT)
                out.m_kViewports.push_back({calls[i].m_uA, calls[i].m_uB, calls[i].m_uC, calls[i].m_uD});
        }
        return out;
    };
    const Drawn first = draw(0);
    EXPECT_GE(first.m_uTargets, 1u) << "the pass binds its target";
    EXPECT_EQ(first.m_uDraws, 2u) << "each slot's object once";
    // The 64 x 32 target in a 2 x 2 grid: slot 0 bottom left, slot 1 bottom right (row 0 at the bottom).
    const std::array<u32, 4> cell0{0, 16, 32, 16}, cell1{32, 16, 32, 16};
    EXPECT_NE(std::find(first.m_kViewports.begin(), first.m_kViewports.end(), cell0), first.m_kViewports.end());
    EXPECT_NE(std::find(first.m_kViewports.begin(), first.m_kViewports.end(), cell1), first.m_kViewports.end());
    EXPECT_EQ(draw(1).m_uDraws, 0u) << "a pass without a node draws nothing";
}

// The pass camera sees the slot box exactly filling its target, as the main camera sees the box at the
// representative placement, whether the main frustum is centred or not; the quad offsets carry the pivot's clip
// position to the corners of that rectangle.
TEST_F(ZrImpostorSetPassesTest, ThePassFrustumFitsTheSlotBoxForCentredAndOffCentreMainFrusta)
{
    const EnFrustum frusta[] = {EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f, false),
                                EnFrustum(-0.2f, 0.6f, 0.5f, -0.1f, 1.0f, 100.0f, false)};
    for (const EnFrustum& frustum : frusta) {
        SCOPED_TRACE(frustum.m_fLeft);
        ZrRefPtr<Set::Pass> pass(new Set::Pass());
        const f32 extent[3] = {0.5f, 0.4f, 0.75f}, middle[3] = {0.0f, 0.0f, 0.25f};
        for (u32 k = 0; k < 8; ++k)
            pass->m_akSlotBoxPoints[k] = EnPoint3(middle[0] + ((k & 1) ? extent[0] : -extent[0]),
                                                  middle[1] + ((k & 2) ? extent[1] : -extent[1]),
                                                  middle[2] + ((k & 4) ? extent[2] : -extent[2]));
        pass->m_akSlotBoxPoints[8] = EnPoint3(0, 0, 0);
        ZrRefPtr<Set::LeafGroup> group(new Set::LeafGroup());
        const f32 zero[2] = {0, 0};
        for (u32 i = 0; i < 4; ++i)
            group->m_aspQuadOffsets[i] = new EnFloatsExtraData(2, zero);
        group->m_kRepresentative = RecordAt(3.0f, 4.0f, -1.0f);
        group->m_fTotalWeight = 1.0f;
        pass->m_kNode = group.Get();

        EnPointer<EnCamera> main = new EnCamera;
        main->SetTranslate(EnPoint3(0.5f, -12.0f, 1.0f));
        main->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
        main->SetViewFrustum(frustum);
        main->Update(0.0f);
        ASSERT_TRUE(Set::Pass::SetupCamera(pass.Get(), main));
        auto clipOf = [](const EnCamera* camera, const EnPoint3& p, f32* clip) {
            const f32* m = camera->GetWorldToCameraMatrix();
            for (u32 r = 0; r < 4; ++r)
                clip[r] = m[r * 4] * p.m_fX + m[r * 4 + 1] * p.m_fY + m[r * 4 + 2] * p.m_fZ + m[r * 4 + 3];
        };
        f32 passMin[2] = {FLT_MAX, FLT_MAX}, passMax[2] = {-FLT_MAX, -FLT_MAX};
        f32 mainMin[2] = {FLT_MAX, FLT_MAX};
        for (u32 k = 0; k < 8; ++k) {
            f32 clip[4];
            clipOf(pass->m_spCamera, pass->m_akSlotBoxPoints[k], clip);
            ASSERT_GT(clip[3], 0.0f);
            for (u32 c = 0; c < 2; ++c) {
                passMin[c] = std::min(passMin[c], clip[c] / clip[3]);
                passMax[c] = std::max(passMax[c], clip[c] / clip[3]);
            }
            clipOf(main, pass->m_kWorld.TransformPoint(pass->m_akSlotBoxPoints[k]), clip);
            for (u32 c = 0; c < 2; ++c)
                mainMin[c] = std::min(mainMin[c], clip[c] / clip[3]);
        }
        for (u32 c = 0; c < 2; ++c) {
            EXPECT_NEAR(passMin[c], -1.0f, 1e-4f) << c;
            EXPECT_NEAR(passMax[c], 1.0f, 1e-4f) << c;
        }
        // The pivot moved by the top-left offset lands on the rectangle's least x and y.
        f32 pivot[4];
        clipOf(main, pass->m_kWorld.TransformPoint(EnPoint3(0, 0, 0)), pivot);
        const EnFloatsExtraData* tl = group->m_aspQuadOffsets[0];
        EXPECT_NEAR((pivot[0] + tl->GetValue(0)) / pivot[3], mainMin[0], 1e-5f);
        EXPECT_NEAR((pivot[1] + tl->GetValue(1)) / pivot[3], mainMin[1], 1e-5f);
    }
}

// A pass without a node, or over a node that carries no weight (none of its instances seen), sets up no camera, so
// it renders nothing.
TEST_F(ZrImpostorSetPassesTest, APassWithoutANodeOrOverANodeWithoutWeightSetsUpNoCamera)
{
    ZrRefPtr<Set::Pass> pass(new Set::Pass());
    EnPointer<EnCamera> main = new EnCamera;
    main->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    main->Update(0.0f);
    EXPECT_FALSE(Set::Pass::SetupCamera(pass.Get(), main));
    ZrRefPtr<Set::LeafGroup> group(new Set::LeafGroup());
    pass->m_kNode = group.Get();
    EXPECT_EQ(group->m_fTotalWeight, 0.0f);
    EXPECT_FALSE(Set::Pass::SetupCamera(pass.Get(), main));
}
