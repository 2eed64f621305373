// ZrVirtualCameraManager tests: attached, the level renders through the virtual camera, which starts where the active
// camera stands and takes its enabled flag, and the main view culls with the manager's process from the camera the
// flag names; attaching or detaching twice logs and changes nothing; detached, every flag is as before; without a
// level nothing switches and one line says why; the controllers, set or read from the description's "controller"
// children, go on the virtual camera in order, and a child that cannot be made fails the load; with the flag set the
// scene is culled from the level's camera wherever the virtual camera looks.
#include "screens/match/cameras/ZrVirtualCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrActivity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class VirtualCameraManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetTranslation(ZrVec3(3.0f, -40.0f, 12.0f));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kManager = new ZrVirtualCameraManager();
        // A scene in the main view makes the view.
        m_spScene = new EnNode;
        m_kLevel->AddToRenderViews(m_spScene);
        ASSERT_NE(m_kLevel->GetMainRenderView(), nullptr);
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kLevel->RemoveFromRenderViews(m_spScene);
    }
    static bool Enabled(const ZrCamera* camera) { return camera->IsRunning(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrVirtualCameraManager> m_kManager;
    EnPointer<EnNode> m_spScene;
};
} // namespace

TEST_F(VirtualCameraManagerTest, AttachedTheVirtualCameraRendersFromWhereTheActiveOneStood)
{
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    ZrCamera* virtualCamera = m_kManager->GetVirtualCamera();
    EXPECT_EQ(virtualCamera->GetName(), ZrString8("VirtualCamera"));
    EXPECT_EQ(virtualCamera->GetActivity(), m_kLevel->GetMainActivity()) << "its controllers update in both states";
    EXPECT_EQ(m_kManager->GetCullingProcess()->GetCullingCamera(), virtualCamera);
    EnCullingProcess* before = m_kLevel->GetMainRenderView()->GetCullingProcess();

    ASSERT_TRUE(m_kManager->AttachVirtualCamera());
    EXPECT_TRUE(m_kManager->IsAttached());
    EXPECT_EQ(m_kLevel->GetOverrideCamera(), virtualCamera);
    EXPECT_EQ(m_kLevel->GetRenderCamera(), virtualCamera);
    EXPECT_EQ(virtualCamera->GetTranslation().m_fY, -40.0f);
    EXPECT_EQ(virtualCamera->GetTranslation().m_fZ, 12.0f);
    EXPECT_TRUE(Enabled(virtualCamera));
    EXPECT_FALSE(Enabled(m_kCamera.Get()));
    EXPECT_EQ(m_kLevel->GetMainRenderView()->GetCullingProcess(), m_kManager->GetCullingProcess());
    // Culling from the level's camera while the virtual one renders, then back.
    m_kManager->SetCullFromLevelCamera(true);
    EXPECT_EQ(m_kManager->GetCullingProcess()->GetCullingCamera(), m_kCamera.Get());
    m_kManager->SetCullFromLevelCamera(false);
    EXPECT_EQ(m_kManager->GetCullingProcess()->GetCullingCamera(), virtualCamera);

    // Twice: one line, nothing changed.
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kManager->AttachVirtualCamera());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "the virtual camera is already attached"), 1u);
    EXPECT_EQ(m_kLevel->GetOverrideCamera(), virtualCamera);
    EXPECT_TRUE(Enabled(virtualCamera));

    ASSERT_TRUE(m_kManager->DetachVirtualCamera());
    EXPECT_EQ(m_kLevel->GetOverrideCamera(), nullptr);
    EXPECT_EQ(m_kLevel->GetRenderCamera(), m_kCamera.Get());
    EXPECT_TRUE(Enabled(m_kCamera.Get()));
    EXPECT_FALSE(Enabled(virtualCamera));
    EXPECT_EQ(m_kLevel->GetMainRenderView()->GetCullingProcess(), before);
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kManager->DetachVirtualCamera());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "the virtual camera is not attached"), 1u);
    EXPECT_TRUE(Enabled(m_kCamera.Get()));

    // Detached from the level, the virtual camera leaves its main activity.
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
    EXPECT_EQ(virtualCamera->GetActivity(), nullptr);
}

TEST_F(VirtualCameraManagerTest, AfterAttachAndDetachTheActiveCamerasEnabledFlagIsAsBefore)
{
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    for (const bool enabled : {true, false}) {
        m_kCamera->SetRunning(enabled);
        ASSERT_TRUE(m_kManager->AttachVirtualCamera());
        EXPECT_EQ(Enabled(m_kManager->GetVirtualCamera()), enabled);
        EXPECT_FALSE(Enabled(m_kCamera.Get()));
        ASSERT_TRUE(m_kManager->DetachVirtualCamera());
        EXPECT_EQ(Enabled(m_kCamera.Get()), enabled);
        EXPECT_FALSE(Enabled(m_kManager->GetVirtualCamera()));
    }
}

TEST_F(VirtualCameraManagerTest, WithoutALevelNothingSwitchesAndOneLineSaysWhy)
{
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kManager->AttachVirtualCamera());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "ZrVirtualCameraManager::Update - no level attached"), 1u);
    EXPECT_FALSE(m_kManager->IsAttached());

    // A level always keeps an active camera (a null one is not taken), so its other line is not reached here.
    m_kLevel->SetActiveCamera(nullptr);
    EXPECT_EQ(m_kLevel->GetActiveCamera(), m_kCamera.Get());
}

TEST_F(VirtualCameraManagerTest, TheControllersGoOnTheVirtualCameraInOrder)
{
    ZrRefPtr<ZrCameraController> controllers[] = {new ZrCameraController(), new ZrCameraController()};
    ASSERT_TRUE(m_kManager->SetControllers(controllers, 2));
    EXPECT_EQ(controllers[0]->GetOwner(), m_kManager->GetVirtualCamera());
    EXPECT_EQ(controllers[1]->GetOwner(), m_kManager->GetVirtualCamera());
    // Set again, the earlier ones go.
    ASSERT_TRUE(m_kManager->SetControllers(controllers + 1, 1));
    EXPECT_EQ(controllers[0]->GetOwner(), nullptr);
    EXPECT_EQ(controllers[1]->GetOwner(), m_kManager->GetVirtualCamera());
    m_kManager->GetVirtualCamera()->DetachAllComponents(false);
}

namespace
{
bool LoadVirtualCameraDescriptor(ZrVirtualCameraManager::Descriptor& descriptor, const std::string& xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return false;
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}
} // namespace

TEST_F(VirtualCameraManagerTest, TheDescriptionsControllerChildrenBecomeTheVirtualCamerasControllers)
{
    ZrVirtualCameraManager::Descriptor descriptor;
    ASSERT_TRUE(LoadVirtualCameraDescriptor(descriptor, R"(<component class="ZrVirtualCameraManager">
  <controller class="ZrCameraController" name="First"/>
  <other class="ZrCameraController"/>
  <controller class="ZrCameraController" name="Second"/>
</component>)"));
    ASSERT_EQ(descriptor.m_kControllers.size(), 2u) << "only the children named controller";
    ASSERT_TRUE(m_kManager->StreamInit(&descriptor, nullptr));
    EXPECT_EQ(descriptor.m_kControllers[0]->GetOwner(), m_kManager->GetVirtualCamera());
    EXPECT_EQ(descriptor.m_kControllers[1]->GetOwner(), m_kManager->GetVirtualCamera());
    m_kManager->GetVirtualCamera()->DetachAllComponents(false);

    // A child that cannot be made fails the load.
    ZrVirtualCameraManager::Descriptor bad;
    EXPECT_FALSE(LoadVirtualCameraDescriptor(bad, R"(<component class="ZrVirtualCameraManager">
  <controller class="NoSuchCameraController"/>
</component>)"));
}

namespace
{
// A mesh of radius 1 at (x, 0, 0) under the node.
void VirtualCameraTestMesh(EnNode* parent, f32 x, const char* name)
{
    EnMesh* mesh = new EnMesh;
    mesh->SetName(name);
    EnBound bound;
    bound.m_kCenter = EnPoint3(0.0f, 0.0f, 0.0f);
    bound.m_fRadius = 1.0f;
    mesh->SetModelBound(bound);
    EnTransform local;
    local.m_kTranslate = EnPoint3(x, 0.0f, 0.0f);
    mesh->SetLocalTransform(local);
    parent->AttachChild(mesh);
}
} // namespace

// With the flag set the scene is culled as the level's camera sees it, wherever the virtual camera looks: the level
// camera looks along +x from the origin, the virtual one is turned to look along -x; the culling keeps the mesh ahead
// of the level camera with the flag and the one ahead of the virtual camera without it.
TEST_F(VirtualCameraManagerTest, WithTheFlagTheSceneIsCulledAsTheLevelCameraSeesIt)
{
    m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kCamera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    ZrCamera::SetPerspective(m_kCamera.Get(), 0.8f, 16.0f / 9.0f, 0.5f, 100.0f);
    EnPointer<EnNode> root(new EnNode);
    VirtualCameraTestMesh(root, 10.0f, "ahead");
    VirtualCameraTestMesh(root, -10.0f, "behind");
    EnPointer<EnUpdateProcess> update(new EnUpdateProcess);
    root->UpdateWithProcess(*update);
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    ASSERT_TRUE(m_kManager->AttachVirtualCamera());
    ZrCamera* virtualCamera = m_kManager->GetVirtualCamera();
    ZrCamera::SetPerspective(virtualCamera, 0.8f, 16.0f / 9.0f, 0.5f, 100.0f);
    virtualCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    virtualCamera->LookAt(ZrVec3(-10.0f, 0.0f, 0.0f));
    for (ZrCamera* camera : {m_kCamera.Get(), virtualCamera})
        camera->GetEnCamera()->UpdateWorldData();
    const auto cull = [&] {
        EnCullingProcess::VisibleArray visible(0, 16);
        m_kManager->GetCullingProcess()->Cull(virtualCamera->GetEnCamera(), root, &visible);
        std::string names;
        for (u32 i = 0; i < visible.GetSize(); ++i)
            if (EnAVObject* object = visible.GetAt(i))
                names += std::string(names.empty() ? "" : " ") + object->GetName().GetString();
        return names;
    };
    m_kManager->SetCullFromLevelCamera(true);
    EXPECT_EQ(cull(), "ahead");
    m_kManager->SetCullFromLevelCamera(false);
    EXPECT_EQ(cull(), "behind");
    EXPECT_TRUE(m_kManager->DetachVirtualCamera());
}
