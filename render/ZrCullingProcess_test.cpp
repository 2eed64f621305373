// ZrCullingProcess tests: the exclude mask built from the camera's visibility bits, hidden subtrees skipped ahead of
// the frustum test, the renderer manager's scene view culled by it, and the overlay click in the HUD slot.
#include "render/ZrCullingProcess.h"

#include "app/ZrRendererManager.h"
#include "core/ZrRefPtr.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrRenderClick.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ZrCullingProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrNodeVisibility::ResetForTests();
        // Looking down +x from the origin.
        m_spCamera = new EnCamera;
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
        m_spCamera->UpdateWorldData();
        m_spRoot = new EnNode;
    }
    void TearDown() override { ZrNodeVisibility::ResetForTests(); }

    void Update()
    {
        EnPointer<EnUpdateProcess> process(new EnUpdateProcess);
        m_spRoot->UpdateWithProcess(*process);
    }

    // A mesh of radius 1 at (x, y, 0) under the node.
    EnMesh* AddMesh(EnNode* parent, f32 x, f32 y, const char* name)
    {
        EnMesh* mesh = new EnMesh;
        mesh->SetName(name);
        EnBound bound;
        bound.m_kCenter = EnPoint3(0.0f, 0.0f, 0.0f);
        bound.m_fRadius = 1.0f;
        mesh->SetModelBound(bound);
        EnTransform local;
        local.m_kTranslate = EnPoint3(x, y, 0.0f);
        mesh->SetLocalTransform(local);
        parent->AttachChild(mesh);
        return mesh;
    }
    static void Hide(EnAVObject* object, u8 bits)
    {
        const u8 visibility = ZrSceneGraphNode::VisibilityFromFlags(object->GetFlags());
        object->SetFlags(ZrSceneGraphNode::FlagsWithVisibility(object->GetFlags(), u8(visibility & ~bits)));
    }
    std::vector<std::string> Cull(ZrCullingProcess& culling)
    {
        Update();
        EnCullingProcess::VisibleArray visible(0, 16);
        culling.Cull(m_spCamera, m_spRoot, &visible);
        std::vector<std::string> names;
        for (u32 i = 0; i < visible.GetSize(); ++i)
            if (EnAVObject* object = visible.GetAt(i))
                names.push_back(object->GetName().GetString());
        std::sort(names.begin(), names.end());
        return names;
    }

    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnNode> m_spRoot;
};

TEST_F(ZrCullingProcessTest, TheExcludeMaskHoldsTheCameraBitsInTheFlagsLayout)
{
    // The start mask: the app-culled bit (flags bit 0) and the camera bit (flags bit 15).
    EXPECT_EQ(ZrRendererManager::BuildExcludeMask(), 0x8001u);
    // A context for cameras adds its hidden bit; one for shadows only does not.
    const u8 camera = ZrNodeVisibility::AllocateVisibilityContext(true, false);
    const u8 shadows = ZrNodeVisibility::AllocateVisibilityContext(false, true);
    ASSERT_EQ(camera, 0x10u);
    ASSERT_EQ(shadows, 0x08u);
    EXPECT_EQ(ZrRendererManager::BuildExcludeMask(), 0xA001u);
    // Round trip: a node hidden through the camera context carries exactly that bit of the mask.
    EnPointer<EnNode> node(new EnNode);
    Hide(node, camera);
    EXPECT_EQ(node->GetFlags() & ZrRendererManager::BuildExcludeMask(), 0x2000u);
    EXPECT_FALSE(ZrSceneGraphNode::VisibilityFromFlags(node->GetFlags()) & camera);
}

TEST_F(ZrCullingProcessTest, HiddenObjectsAndTheirSubtreesAreSkippedAndTheFrustumStillCulls)
{
    const u8 camera = ZrNodeVisibility::AllocateVisibilityContext(true, false);
    const u8 shadows = ZrNodeVisibility::AllocateVisibilityContext(false, true);
    AddMesh(m_spRoot, 10.0f, 0.0f, "front");
    AddMesh(m_spRoot, -10.0f, 0.0f, "behind");
    EnMesh* hidden = AddMesh(m_spRoot, 12.0f, 0.0f, "hidden");
    EnNode* group = new EnNode;
    group->SetName("group");
    m_spRoot->AttachChild(group);
    AddMesh(group, 14.0f, 1.0f, "in group");
    EnMesh* shadowOnly = AddMesh(m_spRoot, 16.0f, 0.0f, "shadow hidden");

    ZrCullingProcess culling(nullptr, ZrRendererManager::BuildExcludeMask());
    EXPECT_EQ(Cull(culling), (std::vector<std::string>{"front", "hidden", "in group", "shadow hidden"}))
        << "nothing hidden yet: only the frustum culls";

    Hide(hidden, camera);
    Hide(group, camera);
    Hide(shadowOnly, shadows);
    // Hidden from cameras: the mesh and the whole group go; hidden from shadows only stays in a camera view.
    EXPECT_EQ(Cull(culling), (std::vector<std::string>{"front", "shadow hidden"}));

    // Without the mask the engine's culling alone draws the hidden ones again.
    culling.SetExcludeMask(0);
    EXPECT_EQ(Cull(culling).size(), 4u);
}

TEST_F(ZrCullingProcessTest, TheSceneViewIsCulledByTheManagersProcessAndTheOverlayClickSitsInTheHudSlot)
{
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 320;
    config->m_uHeight = 240;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrRendererManager* manager = ZrRendererManager::Get();
    ASSERT_TRUE(manager->GetCullingProcess());

    AddMesh(m_spRoot, 10.0f, 0.0f, "front");
    AddMesh(m_spRoot, -10.0f, 0.0f, "behind");
    EnMesh* hidden = AddMesh(m_spRoot, 12.0f, 0.0f, "hidden");
    Update();
    EnPointer<En3DRenderView> view(new En3DRenderView(m_spCamera));
    view->AppendScene(m_spRoot);
    manager->SetSceneView(view);
    EXPECT_EQ(view->GetCullingProcess(), manager->GetCullingProcess());
    // A context handed out after the manager started counts from the next frame on.
    const u8 camera = ZrNodeVisibility::AllocateVisibilityContext(true, false);
    Hide(hidden, camera);
    manager->RenderFrame();
    EXPECT_EQ(manager->GetCullingProcess()->GetExcludeMask(), ZrRendererManager::BuildExcludeMask());
    const std::vector<EnRenderObject*>& drawn = view->GetPVGeometry(u32(-1));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_STREQ(drawn[0]->GetName().GetString(), "front");
    manager->SetSceneView(nullptr);

    {
        ZrRefPtr<ZrOverlayRenderClick> overlay(new ZrOverlayRenderClick(m_spCamera, "Overlay models"));
        EXPECT_EQ(overlay.Get()->GetStep(), ZrRenderClick::STEP_HUD);
        ASSERT_TRUE(overlay.Get()->GetView());
        EXPECT_STREQ(overlay.Get()->GetView()->GetName().GetString(), "Overlay models");
        EXPECT_EQ(overlay.Get()->GetView()->GetCamera(), m_spCamera);
        ASSERT_TRUE(overlay.Get()->GetCullingProcess());
        EXPECT_EQ(overlay.Get()->GetCullingProcess()->GetExcludeMask(), ZrRendererManager::BuildExcludeMask());
        overlay.Get()->GetView()->AppendScene(m_spRoot);
        ZrRenderPass* hud = manager->GetRenderPass(ZrRendererManager::PASS_HUD);
        const u32 before = hud->GetClickCount();
        overlay.Get()->AttachToRenderer(manager);
        EXPECT_EQ(hud->GetClickCount(), before + 1);
        manager->RenderFrame();
        const std::vector<EnRenderObject*>& models = overlay.Get()->GetView()->GetPVGeometry(u32(-1));
        ASSERT_EQ(models.size(), 1u);
        EXPECT_STREQ(models[0]->GetName().GetString(), "front");
        overlay.Get()->DetachFromRenderer(manager);
        EXPECT_EQ(hud->GetClickCount(), before);
    }
    ZrRendererManager::Destroy();
}
} // namespace
