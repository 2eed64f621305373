// The main menu's kit scene drawn on the OpenGL device offscreen: its footballer, loaded as the menu loads it and
// dressed by the bundled kit script, faces a camera under an ambient light of 1.0 alone. The shirt's template is
// the kit's red key everywhere and its material's ambient is white, so Direct3D 9's lighting gives the front of the
// shirt exactly the code's first colour (as 5-6-5 reads it back); a change of that colour shows in the next frame
// without a script run, and the footballer is not drawn before the menu shows it.
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrKitEditorMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;
using Deferred = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;

constexpr u32 WIDTH = 640, HEIGHT = 480;

class ZrKitEditorSceneDrawnTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kMaterials.emplace();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTempFolderFixture::SetUp();
        std::filesystem::current_path(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ZrEsfManager::Create();
        ZrEnKitEditorMaterial::Release();
        ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
    }
    void TearDown() override
    {
        m_spFrame = nullptr;
        m_spCamera = nullptr;
        if (m_spRoot && m_spAmbient)
            m_spRoot->DetachChild(m_spAmbient);
        m_spAmbient = nullptr;
        m_spRoot = nullptr;
        if (m_kPlayer && m_kPlayer->GetKitEditorComponent() && m_kPlayer->GetKitEditorComponent()->GetOwner())
            m_kPlayer->DetachComponent(m_kPlayer->GetKitEditorComponent());
        m_kPlayer = nullptr;
        m_kScene = nullptr;
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        m_kRenderer.Drop();
        ZrTempFolderFixture::TearDown();
    }

    // The kit scene as the main menu loads it, and its footballer attached as the menu's level attaches it.
    bool LoadPlayer()
    {
        ZrStringBase16 path;
        if (!ZrSettings::GetValue64("ZR_KIT_EDITOR_SCENE_PATH", ZrSettings::RIGHTS_MASK, &path))
            return false;
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        if (!stream.Load(ZrPath(ZrString16(path)), false))
            return false;
        m_kScene = stream.GetScene();
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrKitEditorPlayerEntity"));
        m_kPlayer = static_cast<ZrKitEditorPlayerEntity*>(m_kScene ? m_kScene->FindObjectOfType(type) : nullptr);
        return m_kPlayer && m_kPlayer->AttachToLevel();
    }
    ZrModel* Model() const { return ZrRttiKindCast<ZrModel>(m_kPlayer->GetSceneObject()); }
    ZrKitEditorPlayerEntityComponent* Kit() const { return m_kPlayer->GetKitEditorComponent(); }
    void Update()
    {
        ZrUpdateContext context;
        Kit()->Update(context);
    }

    // The footballer's graph under an ambient light of 1.0 alone, and a camera 2.6 m before the shirt's centre on
    // the side the model faces (its local -y), looking at that centre, which the screen's middle then shows.
    bool Frame()
    {
        ZrSceneGraphNode* root = Model() ? Model()->GetSceneGraphRoot() : nullptr;
        m_spRoot = root ? EnDynamicCast<EnNode>(root->GetEngineObject()) : nullptr;
        ZrMesh* shirt = Model() ? Model()->GetMeshByName(ZrString8("L0_PlayerShortTShirt")) : nullptr;
        if (!m_spRoot || !shirt)
            return false;
        // The far level of detail is the model's to switch; only the near one is seen here.
        for (const char* far : {"L1_PlayerShortTShirt", "L1_PlayerShorts", "L1_LongSocks", "L1_PlayerShoes",
                                "L1_PlayerSkin", "L1_PlayerHead", "L1_PlayerHair"})
            if (EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(far)))
                object->SetAppCulled(true);
        m_spAmbient = new EnAmbientLight;
        m_spAmbient->SetAmbientColor(EnColor(1.0f, 1.0f, 1.0f));
        m_spAmbient->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
        m_spAmbient->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
        m_spRoot->AttachChild(m_spAmbient);
        m_spAmbient->AttachAffectedNode(m_spRoot);
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        EnAVObject* chest = shirt->GetEngineObject();
        const EnPoint3 centre = chest->GetWorldBound().m_kCenter;
        const EnPoint3 front = m_spRoot->GetWorldRotate() * EnPoint3(0.0f, -1.0f, 0.0f);
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(centre + front * 2.6f);
        m_spCamera->SetViewFrustum(EnFrustum(-0.2f, 0.2f, 0.15f, -0.15f, 1.0f, 100.0f, false));
        m_spCamera->UpdateWithProcess(*process);
        if (!m_spCamera->LookAtWorldPoint(centre, EnPoint3(0.0f, 0.0f, 1.0f)))
            return false;
        m_spCamera->UpdateWithProcess(*process);
        EnPointer<En3DRenderView> view =
            new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }
    // The screen's middle pixel of one frame (saved as NAME.png under $BTV_DX9_SHOT_DIR when set), 0..255 a channel.
    void Shoot(const char* name, int rgb[3])
    {
        m_spRoot->UpdateProperties();
        m_kRenderer.Get()->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        m_spFrame->Draw();
        EnPointer<EnPixelData> shot(m_kRenderer.Get()->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        m_spFrame->Display();
        ASSERT_TRUE(shot);
        for (u32 c = 0; c < 3; ++c)
            rgb[c] = m_kRenderer.Channel(shot, WIDTH / 2, HEIGHT / 2, c);
    }
    static ::testing::AssertionResult Near(const int got[3], const ZrColorAlpha& want)
    {
        const f32 w[3] = {want.GetR(), want.GetG(), want.GetB()};
        for (u32 c = 0; c < 3; ++c)
            if (std::abs(f32(got[c]) - 255.0f * w[c]) > 3.0f)
                return ::testing::AssertionFailure() << "pixel " << got[0] << " " << got[1] << " " << got[2]
                                                     << ", colour " << 255.0f * w[0] << " " << 255.0f * w[1]
                                                     << " " << 255.0f * w[2];
        return ::testing::AssertionSuccess();
    }

    EnOffscreenRenderer m_kRenderer;
    std::optional<EnTestMaterialScope> m_kMaterials;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnAmbientLight> m_spAmbient;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnRenderFrame> m_spFrame;
};
} // namespace

TEST_F(ZrKitEditorSceneDrawnTest, TheShirtsFrontShowsTheCodesFirstColourAndANewColourInTheNextFrame)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadPlayer());
    ASSERT_TRUE(Kit());
    ASSERT_TRUE(Frame());
    // Just attached, the footballer is hidden until the menu asks for it and its kit is whole: nothing is drawn.
    Update();
    int pixel[3];
    Shoot("kit_scene_hidden", pixel);
    EXPECT_TRUE(Near(pixel, ZrColorAlpha(0.0f, 0.0f, 0.0f, 1.0f))) << "the clear colour";
    Kit()->RequestShow(true);
    // A striped kit first, whole, then the plain one in pure red: its pattern runs the kit script again.
    Code striped;
    striped.SetPattern(0, 1, 1);
    striped.SetShirtColor(0, ZrColorAlpha(0.0f, 1.0f, 0.0f, 1.0f));
    Kit()->SetGenerationCode(striped);
    for (u32 i = 0; i < 4; ++i)
        Update();
    Code plain = striped;
    plain.SetPattern(0, 1, 0);
    plain.SetShirtColor(0, ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f));
    Kit()->ClearScriptCalls();
    Kit()->SetGenerationCode(plain);
    EXPECT_FALSE(Kit()->GetScriptCalls().empty()) << "the pattern ran the script";
    for (u32 i = 0; i < 4; ++i)
        Update();
    for (u32 group = 0; group < Deferred::GROUP_COUNT; ++group)
        ASSERT_EQ(Kit()->GetDeferredData().GetReadyMask(group), Deferred::COMPLETE) << group;
    ASSERT_EQ(Kit()->GetVisibilityState(), ZrKitEditorPlayerEntityComponent::VISIBILITY_SHOWN);

    Shoot("kit_scene_red", pixel);
    EXPECT_TRUE(Near(pixel, plain.GetShirtColor(0))) << "the red shirt";
    EXPECT_TRUE(Near(pixel, ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f)));

    Code blue = plain;
    blue.SetShirtColor(0, ZrColorAlpha(0.0f, 0.0f, 1.0f, 1.0f));
    Kit()->ClearScriptCalls();
    Kit()->SetGenerationCode(blue);
    EXPECT_TRUE(Kit()->GetScriptCalls().empty()) << "a colour alone runs no script";
    Shoot("kit_scene_blue", pixel);
    EXPECT_TRUE(Near(pixel, ZrColorAlpha(0.0f, 0.0f, 1.0f, 1.0f))) << "the blue shirt, in the next frame";
}
