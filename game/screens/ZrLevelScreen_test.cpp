// ZrLevelScreen_test: the followed entities and the level camera's follow controllers, the camera controllers, the
// perspective kept through a change of window shape, the free camera and the navigation mesh's anchor.
#include "game/screens/ZrLevelScreen.h"

#include "ai/ZrDirector.h"
#include "ai/ZrPath3DManager.h"
#include "tests/ZrPathGraphFixtures.h"
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie3D.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace
{
class ZrTestDrawn : public EnRenderObject
{
};

ZrRefPtr<ZrEntity> NamedFollowable(const char* name)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    entity->SetName(ZrString8(name));
    return entity;
}

// A 1280 x 720 renderer configuration.
ZrRefPtr<ZrRendererConfigWin32> WideConfig()
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 1280;
    config->m_uHeight = 720;
    config->m_fAspectRatio = 16.0f / 9.0f;
    return config;
}

// A screen with a loaded level and an active camera.
class LevelScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_kScreen = new ZrLevelScreen();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ASSERT_TRUE(m_kScreen->Load(nullptr));
        m_kCamera = new ZrCamera();
        m_kScreen->GetLevel()->SetActiveCamera(m_kCamera.Get());
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kScreen->Unload(true);
        m_kScreen = nullptr;
        m_kCamera = nullptr;
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_pEvents.reset();
    }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrRefPtr<ZrLevelScreen> m_kScreen;
    ZrRefPtr<ZrCamera> m_kCamera;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(LevelScreenTest, FollowedEntitiesAndTheFollowControllers)
{
    ZrRefPtr<ZrFollowCameraController> follow(new ZrFollowCameraController());
    ASSERT_TRUE(m_kScreen->AddCameraController(follow.Get()));
    ZrLevelScreen* screen = m_kScreen.Get();
    ZrRefPtr<ZrEntity> c = NamedFollowable("C"), a = NamedFollowable("A"), b = NamedFollowable("B");
    EXPECT_EQ(screen->FollowNextEntity(1, nullptr, nullptr), nullptr);
    screen->AddFollowableEntity(c.Get(), false);
    screen->AddFollowableEntity(a.Get(), false);
    screen->AddFollowableEntity(b.Get(), true);
    screen->AddFollowableEntity(a.Get(), true);
    ASSERT_EQ(screen->GetFollowableCount(), 3u);
    EXPECT_EQ(screen->GetFollowable(0), a.Get());
    // Nothing followed: +1 starts after the first.
    EXPECT_EQ(screen->FollowNextEntity(1, nullptr, nullptr), b.Get());
    EXPECT_EQ(follow->GetTarget(), b.Get());
    EXPECT_EQ(screen->FollowNextEntity(1, nullptr, nullptr), c.Get());
    EXPECT_EQ(screen->FollowNextEntity(1, nullptr, nullptr), a.Get());
    EXPECT_EQ(screen->FollowNextEntity(-1, nullptr, nullptr), c.Get());
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(screen->FollowNextEntity(1, nullptr, ZrEntity::GetStaticRtti()), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot find a followable entity\n"), 1u);
    EXPECT_EQ(screen->FollowNextEntity(1, ZrEntity::GetStaticRtti(), nullptr), a.Get());

    // Stopping keeps the last one, which the follow camera takes again; an entity that can no longer be followed
    // stays listed.
    screen->SetFollowedEntity(nullptr);
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);
    EXPECT_EQ(follow->GetTarget(), nullptr);
    screen->SetFreeCamera(false);
    EXPECT_EQ(screen->GetFollowedEntity(), a.Get());
    EXPECT_EQ(follow->GetTarget(), a.Get());
    screen->SetFollowedEntity(b.Get());
    ZrEventMessage message(&g_kEventEngineEntityCannotBeFollowed, b.Get());
    ZrEventsManager::Instance()->PostMessage(message);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);
    EXPECT_TRUE(screen->IsFollowable(b.Get()));

    screen->SetFollowedEntity(c.Get());
    EXPECT_TRUE(screen->RemoveFollowableEntity(c.Get()));
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);
    EXPECT_FALSE(screen->RemoveFollowableEntity(c.Get()));
}

TEST_F(LevelScreenTest, CameraControllersJoinAndTakeTurnsOnTheActiveCamera)
{
    ZrRefPtr<ZrCameraController> first(new ZrCameraController());
    ZrRefPtr<ZrCameraController> second(new ZrCameraController());
    EXPECT_FALSE(m_kScreen->AddCameraController(nullptr));
    ASSERT_TRUE(m_kScreen->AddCameraController(first.Get()));
    ASSERT_TRUE(m_kScreen->AddCameraController(second.Get()));
    EXPECT_EQ(m_kScreen->GetActiveCameraController(), first.Get());
    EXPECT_EQ(m_kScreen->ActivateNextCameraController(), second.Get());
    EXPECT_EQ(m_kScreen->ActivateNextCameraController(), first.Get());
    EXPECT_TRUE(m_kScreen->RemoveCameraController(second.Get()));
    EXPECT_EQ(m_kScreen->ActivateNextCameraController(), first.Get());

    // No ground-orbit controller: the camera is not freed and the follow state stays.
    m_kScreen->SetFreeCamera(true);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark,
                                  "Cannot free the camera: no ZrGroundOrbitCameraController found\n"),
              1u);
    EXPECT_EQ(m_kScreen->GetActiveCameraController(), first.Get());

    // Without a camera every camera operation refuses with its line.
    ZrRefPtr<ZrLevelScreen> bare(new ZrLevelScreen());
    EXPECT_EQ(bare->GetActiveCamera(), nullptr);
    EXPECT_EQ(bare->GetActiveCameraController(), nullptr);
    EXPECT_FALSE(bare->AddCameraController(second.Get()));
    EXPECT_FALSE(bare->RemoveCameraController(second.Get()));
    EXPECT_EQ(bare->ActivateNextCameraController(), nullptr);
    bare->SetFollowedEntity(NamedFollowable("Lonely").Get());
    EXPECT_EQ(bare->GetFollowableCount(), 0u);
    EXPECT_EQ(Errors("Cannot add a camera controller: no active camera\n"), 1u);
    EXPECT_EQ(Errors("Cannot remove a camera controller: no active camera\n"), 1u);
    EXPECT_EQ(Errors("Cannot activate a camera controller: no active camera\n"), 1u);
    EXPECT_EQ(Errors("Cannot enable a free camera: no active camera\n"), 1u);
}

TEST_F(LevelScreenTest, ThePerspectiveKeepsItsVerticalFieldOfViewThroughAChangeOfWindowShape)
{
    ZrRefPtr<ZrRendererConfigWin32> config = WideConfig();
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ASSERT_TRUE(m_kScreen->Activate());
    const f32 halfHeight = std::tan(34.5f * 3.1415927f / 180.0f * 0.5f);
    EnFrustum frustum = m_kCamera->GetFrustum();
    EXPECT_FLOAT_EQ(frustum.m_fTop, halfHeight);
    EXPECT_FLOAT_EQ(frustum.m_fBottom, -halfHeight);
    EXPECT_FLOAT_EQ(frustum.m_fRight, halfHeight * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(frustum.m_fNear, 1.5f);
    EXPECT_FLOAT_EQ(frustum.m_fFar, 1000.0f);
    EXPECT_FALSE(frustum.m_bOrtho);

    config->m_fAspectRatio = 4.0f / 3.0f;
    ASSERT_TRUE(ZrRendererManager::Get()->SetScreenSize(config.Get()));
    ZrUpdateContext context;
    m_kScreen->Update(context);
    frustum = m_kCamera->GetFrustum();
    EXPECT_FLOAT_EQ(frustum.m_fTop, halfHeight);
    EXPECT_FLOAT_EQ(frustum.m_fRight, halfHeight * 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(frustum.m_fFar, 1000.0f);
    EXPECT_EQ(context.GetCamera(), nullptr);
    ZrRendererManager::Destroy();
}

// The level joins the renderer when the screen initialises; each step hands the level camera to the sound listener
// (marked changed only when it changes) and to the world-space movies; the unload takes it back from both.
TEST_F(LevelScreenTest, TheLevelRendersAndTheListenerAndTheMoviesFollowItsCamera)
{
    ZrRefPtr<ZrRendererConfigWin32> config = WideConfig();
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrDesignerEventManager::CreateInstance();
    // Without a fonts configuration Create answers false, but the manager stands, which is all this test needs.
    const bool madeFlash = !ZrFlashManager::Get();
    if (madeFlash)
        ZrFlashManager::Create();
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ZrFlashManager* flash = ZrFlashManager::Get();
    ASSERT_TRUE(audio && flash);

    ZrRefPtr<ZrLevelScreen> screen(new ZrLevelScreen());
    ASSERT_TRUE(screen->Load(nullptr));
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    screen->GetLevel()->SetActiveCamera(camera.Get());
    ASSERT_TRUE(screen->Initialize());
    EXPECT_TRUE(screen->GetLevel()->IsRendering());

    // A 3D movie on a model of the level is placed from the level's camera by the screen's update (the movie read
    // from a file of the test's own).
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("btv_level_movie_" + std::to_string(::getpid()) + ".gfx");
    std::ofstream(file) << "<movie width=\"100\" height=\"100\" fps=\"10\"><style name=\"S\" fill=\"#FF0000\"/>"
                           "<node name=\"Plane\" kind=\"Shape\" w=\"100\" h=\"100\" style=\"S\"/></movie>";
    ZrFlashMovie3D* movie = flash->Create3DMovie(ZrPath(ZrString16().FromUtf8(file.string().c_str())));
    std::filesystem::remove(file);
    ASSERT_NE(movie, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    ZrRefPtr<ZrModel> model(new ZrModel());
    EnNode* root = new EnNode;
    model->SetSceneGraph(new ZrSceneGraph(root));
    root->SetTranslate(EnPoint3(0.0f, 10.0f, 0.0f));
    movie->SetModel(model.Get());
    movie->SetVisible(true);
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(std::memcmp(movie->GetBridgeMovie3D()->m_kView3D, identity, sizeof identity), 0);

    audio->SetListenerChanged(false);
    ZrUpdateContext context;
    screen->Update(context);
    EXPECT_NE(std::memcmp(movie->GetBridgeMovie3D()->m_kView3D, identity, sizeof identity), 0)
        << "the movie was not placed";
    movie->SetModel(nullptr);
    flash->DestroyMovie(movie);
    EXPECT_EQ(audio->GetListenerCamera(), camera.Get());
    EXPECT_TRUE(audio->IsListenerChanged());
    EXPECT_EQ(flash->GetCamera(), camera.Get());
    audio->SetListenerChanged(false);
    screen->Update(context);
    EXPECT_FALSE(audio->IsListenerChanged());

    screen->Unload(true);
    EXPECT_EQ(audio->GetListenerCamera(), nullptr);
    EXPECT_TRUE(audio->IsListenerChanged());
    EXPECT_EQ(flash->GetCamera(), nullptr);

    // The interface switch turns the HUD and unfiltered passes off together, then on again.
    ZrRendererManager* renderer = ZrRendererManager::Get();
    for (bool expected : {false, true}) {
        ZrEngineApplication::ToggleInterfaceRendering();
        EXPECT_EQ(renderer->GetRenderPass(ZrRendererManager::PASS_HUD)->IsEnabled(), expected);
        EXPECT_EQ(renderer->GetRenderPass(ZrRendererManager::PASS_UNFILTERED)->IsEnabled(), expected);
    }
    if (madeFlash)
        ZrFlashManager::Destroy();
    ZrRendererManager::Destroy();
}

TEST_F(LevelScreenTest, TheNavigationMeshNeedsItsAnchorAndAReadableFile)
{
    const bool made = ZrPath3DManager::Get() == nullptr;
    ASSERT_TRUE(ZrPath3DManager::Create());
    ZrRefPtr<ZrEntity> anchor = NamedFollowable("NavMesh_Anchor");
    ASSERT_TRUE(m_kScreen->GetLevel()->Attach(anchor.Get()));
    EXPECT_FALSE(m_kScreen->InitializeNavmesh(ZrString8("NavMesh_Elsewhere"), ZrPath(u"Level\\NavMesh.nav")));
    EXPECT_EQ(Errors("Cannot find the anchor object for the navmesh: \"NavMesh_Elsewhere\"\n"), 1u);
    EXPECT_FALSE(m_kScreen->InitializeNavmesh(ZrString8("NavMesh_Anchor"), ZrPath(u"Level\\NoSuchNavMesh.nav")));
    EXPECT_EQ(Errors("Cannot initialize the navmesh: Level\\NoSuchNavMesh.nav\n"), 1u);
    // A whole graph file loads at the anchor; a cut copy fails the same way (its reader says why) and leaves no path
    // finder behind.
    const std::string whole = ZrPathGraphBytes(ZrFixtureGymGrid());
    for (const bool cut : {false, true}) {
        const std::string file = ::testing::TempDir() + (cut ? "CutMesh" : "Mesh");
        FILE* out = std::fopen((file + ".bin").c_str(), "wb");
        ASSERT_TRUE(out);
        const std::string bytes = cut ? whole.substr(0, whole.size() / 2) : whole;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        ZrString16 wide;
        wide.FromString8(ZrConstString8(file.c_str()));
        EXPECT_EQ(m_kScreen->InitializeNavmesh(ZrString8("NavMesh_Anchor"), ZrPath(wide)), !cut);
        EXPECT_EQ(ZrPath3DManager::Get()->IsInitialised(), !cut);
    }
    EXPECT_EQ(Errors("Cannot initialize the navmesh: "), 2u);
    EXPECT_EQ(Errors("ZrPathGraph Stream seems corrupted (file: "), 1u);
    if (made)
        ZrPath3DManager::Destroy();
}

// A light that joins or leaves an object marks its root; before the next frame the level carries the change down to
// the drawn nodes and clears the mark. Unmarked roots are left alone.
TEST_F(LevelScreenTest, BeforeRenderingAChangedLightReachesTheDrawnNodes)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    object->SetSceneGraph(graph.Get());
    EnNode* root = static_cast<EnNode*>(graph->GetRootNode()->GetEngineObject());
    EnNode* arm = new EnNode;
    root->AttachChild(arm);
    ZrTestDrawn* drawn = new ZrTestDrawn;
    arm->AttachChild(drawn);
    ZrLevel* level = m_kScreen->GetLevel();
    ASSERT_TRUE(level->AttachEntity(object.Get()));
    const auto lights = [drawn] { return drawn->GetEffectState() ? drawn->GetEffectState()->GetEffectCount() : 0u; };
    EXPECT_EQ(lights(), 0u);

    EnPointer<EnDirectionalLight> light(new EnDirectionalLight);
    arm->AttachEffect(light);
    EXPECT_TRUE(arm->GetEffectsChanged());
    EXPECT_TRUE(root->GetEffectsChanged());
    EXPECT_EQ(lights(), 0u) << "nothing moves before the frame";
    m_kScreen->PreRender();
    EXPECT_FALSE(root->GetEffectsChanged());
    EXPECT_EQ(lights(), 1u);

    // An unmarked root is not walked: a state set by hand stays until the next change.
    drawn->SetEffectState(nullptr);
    m_kScreen->PreRender();
    EXPECT_EQ(lights(), 0u);
    arm->DetachEffect(light);
    EXPECT_TRUE(root->GetEffectsChanged());
    m_kScreen->PreRender();
    EXPECT_EQ(lights(), 0u);
    EXPECT_FALSE(root->GetEffectsChanged());
    ASSERT_TRUE(level->DetachEntity(object.Get()));
}

// A director of the screen's level finds the screen as its level screen and plans only while the screen runs: not
// while it is loading or paused.
TEST_F(LevelScreenTest, ADirectorOfTheLevelPlansOnlyWhileItsScreenRuns)
{
    // The screens' classes, as the game registers them: the director knows the level screen's class by its name.
    ZrRttiManager::InitModule(RTTI_MODULE_SCREENS);
    ASSERT_NE(ZrRttiManager::GetRttiByName("ZrLevelScreen"), nullptr);
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    ZrRefPtr<ZrDirector> director(new ZrDirector("ScreenDirector"));
    director->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kScreen->GetLevel()->AttachComponent(director.Get()));
    EXPECT_EQ(director->GetLevelScreen(), m_kScreen.Get());
    ZrUpdateContext context;
    const struct
    {
        ZrScreen::ScreenState m_eState;
        u32 m_uUpdates;
    } steps[] = {{ZrScreen::LOADING, 0}, {ZrScreen::LOADED, 0}, {ZrScreen::RUNNING, 1}, {ZrScreen::PAUSED, 1},
                 {ZrScreen::RUNNING, 2}};
    for (const auto& step : steps) {
        m_kScreen->SetState(step.m_eState);
        director->Update(context);
        EXPECT_EQ(director->GetGomapUpdateCount(), step.m_uUpdates) << u32(step.m_eState);
    }
    m_kScreen->GetLevel()->DetachComponent(director.Get());
}
