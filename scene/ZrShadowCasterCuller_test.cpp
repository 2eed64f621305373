// ZrShadowCasterCuller tests: the plane set of an orthographic camera lit from above, the parallel side planes it
// keeps, and the culling step with its mask.
#include "scene/ZrShadowCasterCuller.h"

#include "engine/mesh/EnMesh.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
class ShadowCasterCullerTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};

// A camera at the origin looking along x (up y, right z) and a box of view from x = 1 to 10, |y|, |z| <= 1.
const EnFrustum VIEW(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);

EnMesh* ObjectAt(f32 x, f32 y, f32 z, u16 flags = 0)
{
    EnMesh* mesh = new EnMesh;
    mesh->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.5f));
    EnTransform world;
    world.m_kTranslate = EnPoint3(x, y, z);
    mesh->SetWorldTransform(world);
    mesh->UpdateWorldBound();
    mesh->SetFlags(flags);
    return mesh;
}
} // namespace

TEST_F(ShadowCasterCullerTest, LightFromAboveKeepsCastersOverTheView)
{
    EnPointer<EnCamera> camera = new EnCamera;
    ZrShadowCasterCuller::VisibleArray visible(0, 4);
    ZrShadowCasterCuller culler(0x0800, &visible);
    EXPECT_EQ(culler.GetCasterPlanes().size(), ZrShadowCasterCuller::RESERVED_PLANES);
    culler.BuildCasterVolume(EnPoint3(0.0f, -1.0f, 0.0f), *camera, VIEW, EnPoint3(5.0f, 0.0f, 0.0f));

    // The top plane faces away from the light; the sides, parallel to it, stay: four edges of the top plane give
    // silhouette planes, then bottom, right, left, far and near follow.
    const std::vector<EnPlane>& planes = culler.GetCasterPlanes();
    ASSERT_EQ(planes.size(), 9u);
    EXPECT_EQ(planes[4].m_kNormal, EnPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(planes[5].m_kNormal, EnPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(planes[6].m_kNormal, EnPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(planes[8].m_kNormal, EnPoint3(1.0f, 0.0f, 0.0f));
    for (const EnPlane& plane : planes)
        EXPECT_GT(plane.Distance(EnPoint3(5.0f, 0.0f, 0.0f)), 0.0f);

    struct Row
    {
        const char* what;
        EnPoint3 at;
        u16 flags;
        bool kept;
    };
    const Row rows[] = {
        {"inside", EnPoint3(5.0f, 0.0f, 0.0f), 0, true},
        {"far above, throwing its shadow in", EnPoint3(5.0f, 50.0f, 0.0f), 0, true},
        {"below", EnPoint3(5.0f, -5.0f, 0.0f), 0, false},
        {"beyond the far plane", EnPoint3(20.0f, 0.0f, 0.0f), 0, false},
        {"beside", EnPoint3(5.0f, 0.0f, 3.0f), 0, false},
        {"touching the near plane", EnPoint3(0.6f, 0.0f, 0.0f), 0, true},
        {"masked", EnPoint3(5.0f, 0.0f, 0.0f), 0x0800, false},
    };
    for (const Row& r : rows) {
        EnPointer<EnMesh> object = ObjectAt(r.at.m_fX, r.at.m_fY, r.at.m_fZ, r.flags);
        const u32 before = visible.GetSize();
        culler.ProcessObject(object);
        EXPECT_EQ(visible.GetSize() == before + 1, r.kept) << r.what;
        visible.SetSize(0);
    }
}

// A list culled in one pass keeps exactly what culling each scene alone keeps, in list order (a node's children
// after it), and leaves the process's own visible set and camera as they were.
TEST_F(ShadowCasterCullerTest, AListCulledInOnePassKeepsWhatEachSceneAloneKeeps)
{
    EnPointer<EnCamera> camera = new EnCamera;
    ZrShadowCasterCuller::VisibleArray own(0, 4);
    ZrShadowCasterCuller culler(0x0800, &own);
    culler.BuildCasterVolume(EnPoint3(0.0f, -1.0f, 0.0f), *camera, VIEW, EnPoint3(5.0f, 0.0f, 0.0f));

    std::vector<EnPointer<EnAVObject>> keep;
    EnPtrList<EnAVObject> scenes;
    const EnPoint3 places[] = {{5.0f, 0.0f, 0.0f},  {5.0f, -5.0f, 0.0f}, {5.0f, 50.0f, 0.0f},
                               {20.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, {5.0f, 0.0f, 3.0f}};
    for (u32 i = 0; i < 6; ++i) {
        EnPointer<EnMesh> object = ObjectAt(places[i].m_fX, places[i].m_fY, places[i].m_fZ, i == 4 ? 0x0800 : 0);
        keep.emplace_back(object.Get());
        scenes.AddTail(object);
    }
    // A node holding one caster inside and one below the view.
    EnPointer<EnNode> group = new EnNode;
    for (f32 y : {0.0f, -6.0f}) {
        EnMesh* child = ObjectAt(0.0f, 0.0f, 0.0f);
        child->SetTranslate(EnPoint3(3.0f, y, 0.0f));
        group->AttachChild(child);
    }
    group->Update(0.0f);
    keep.emplace_back(group.Get());
    scenes.AddTail(group);

    std::vector<EnAVObject*> alone;
    for (auto* position = scenes.GetHeadPos(); position; position = position->m_pkNext) {
        ZrShadowCasterCuller::VisibleArray one(0, 4);
        culler.Process(camera, position->m_pkElement, &one);
        for (u32 i = 0; i < one.GetSize(); ++i)
            alone.push_back(one.GetAt(i));
    }
    ASSERT_EQ(alone.size(), 3u) << "inside, above, and the group's inner caster";

    ZrShadowCasterCuller::VisibleArray together(0, 4);
    culler.ProcessList(camera, scenes, together);
    ASSERT_EQ(together.GetSize(), alone.size());
    for (u32 i = 0; i < together.GetSize(); ++i)
        EXPECT_EQ(together.GetAt(i), alone[i]) << i;
    EXPECT_EQ(culler.GetVisibleSet(), &own);
    EXPECT_EQ(culler.GetCamera(), nullptr);
    EXPECT_EQ(own.GetSize(), 0u);

    // No camera, nothing culled.
    ZrShadowCasterCuller::VisibleArray none(0, 4);
    culler.ProcessList(nullptr, scenes, none);
    EXPECT_EQ(none.GetSize(), 0u);
    scenes.RemoveAll();
}

// A light's list may name a caster below a hidden node (a building's inner nodes, listed apart from its hidden root):
// the caster stays out whether the list or the caster alone is culled, whichever ancestor carries the mask, and is
// back once no ancestor does; flags of ancestors outside the mask hide nothing.
TEST_F(ShadowCasterCullerTest, ACasterBelowAMaskedNodeIsLeftOutWhereverTheListStarts)
{
    EnPointer<EnCamera> camera = new EnCamera;
    ZrShadowCasterCuller culler(0x0800);
    culler.BuildCasterVolume(EnPoint3(0.0f, -1.0f, 0.0f), *camera, VIEW, EnPoint3(5.0f, 0.0f, 0.0f));

    // root > middle > caster, the caster inside the view.
    EnPointer<EnNode> root = new EnNode;
    EnNode* middle = new EnNode;
    root->AttachChild(middle);
    EnMesh* caster = ObjectAt(0.0f, 0.0f, 0.0f);
    caster->SetTranslate(EnPoint3(5.0f, 0.0f, 0.0f));
    middle->AttachChild(caster);
    root->Update(0.0f);

    struct Row
    {
        const char* what;
        u16 rootFlags, middleFlags;
        bool kept;
    };
    const Row rows[] = {
        {"nothing masked", 0, 0, true},
        {"its parent masked", 0, 0x0800, false},
        {"its grandparent masked", 0x0800, 0, false},
        {"both masked", 0x0800, 0x0800, false},
        {"flags outside the mask", 0x0400, 0x0400, true},
        {"shown again", 0, 0, true},
    };
    for (const Row& r : rows) {
        // The nodes keep their own flags (they are nodes).
        root->SetFlags(u16((root->GetFlags() & ~0x0C00) | r.rootFlags));
        middle->SetFlags(u16((middle->GetFlags() & ~0x0C00) | r.middleFlags));
        EXPECT_EQ(culler.IsMaskedAbove(caster), !r.kept) << r.what;
        for (EnAVObject* start : {static_cast<EnAVObject*>(caster), static_cast<EnAVObject*>(middle)}) {
            const bool fromCaster = start == caster;
            EnPtrList<EnAVObject> scenes;
            scenes.AddTail(start);
            ZrShadowCasterCuller::VisibleArray listed(0, 4), alone(0, 4);
            culler.ProcessList(camera, scenes, listed);
            culler.Process(camera, start, &alone);
            // Culled from the middle node, a masked middle node is skipped by its own flags.
            EXPECT_EQ(listed.GetSize(), r.kept ? 1u : 0u) << r.what << (fromCaster ? " from the caster" : "");
            EXPECT_EQ(alone.GetSize(), r.kept ? 1u : 0u) << r.what << (fromCaster ? " from the caster" : "");
            if (r.kept && listed.GetSize() == 1) {
                EXPECT_EQ(listed.GetAt(0), caster) << r.what;
            }
            scenes.RemoveAll();
        }
    }
    EXPECT_FALSE(culler.IsMaskedAbove(root)) << "a node without parents";
    EXPECT_FALSE(culler.IsMaskedAbove(nullptr));
}
