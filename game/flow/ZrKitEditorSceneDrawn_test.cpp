// The main menu's kit scene drawn on the OpenGL device offscreen: its footballer, loaded as the menu loads it and
// dressed by the bundled kit script, faces a camera under an ambient light of 1.0 alone. The shirt's template is
// the kit's red key everywhere and its material's ambient is white, so Direct3D 9's lighting gives the front of the
// shirt exactly the code's first colour (as 5-6-5 reads it back); a change of that colour shows in the next frame
// without a script run, and the footballer is not drawn before the menu shows it. The scene's logo shows its movie's
// drawing on the chosen shape's slab.
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "gui/ZrFlashManager.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrKitEditorMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrKitSceneShot.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
        m_kShot.Drop();
        if (m_kLogo && m_kLogo->GetLogoComponent() && m_kLogo->GetLogoComponent()->GetOwner())
            m_kLogo->DetachComponent(m_kLogo->GetLogoComponent());
        m_kLogo = nullptr;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_SHAPE_MODELS", ZrString8(""));
        if (m_kPlayer && m_kPlayer->GetKitEditorComponent() && m_kPlayer->GetKitEditorComponent()->GetOwner())
            m_kPlayer->DetachComponent(m_kPlayer->GetKitEditorComponent());
        m_kPlayer = nullptr;
        m_kScene = nullptr;
        ZrKitSceneShot::ReleaseScriptObjects();
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        m_kRenderer.Drop();
        ZrTempFolderFixture::TearDown();
    }

    // The kit scene as the main menu loads it, and its footballer or its logo attached as the menu's level
    // attaches them.
    bool LoadPlayer()
    {
        m_kScene = ZrKitSceneShot::LoadKitScene();
        m_kPlayer = ZrKitSceneShot::FindInScene<ZrKitEditorPlayerEntity>(m_kScene.Get(), "ZrKitEditorPlayerEntity");
        return m_kPlayer && m_kPlayer->AttachToLevel();
    }
    bool LoadLogo()
    {
        m_kScene = ZrKitSceneShot::LoadKitScene();
        m_kLogo = ZrKitSceneShot::FindInScene<ZrKitEditorLogoEntity>(m_kScene.Get(), "ZrKitEditorLogoEntity");
        return m_kLogo && m_kLogo->AttachToLevel();
    }
    ZrModel* Model() const { return ZrRttiKindCast<ZrModel>(m_kPlayer->GetSceneObject()); }
    ZrKitEditorPlayerEntityComponent* Kit() const { return m_kPlayer->GetKitEditorComponent(); }
    void Update()
    {
        ZrUpdateContext context;
        Kit()->Update(context);
    }

    bool Frame() { return m_kShot.Frame(Model()); }
    // The screen's middle pixel of one frame, 0..255 a channel.
    void Shoot(const char* name, int rgb[3])
    {
        EnPointer<EnPixelData> shot(m_kShot.Shoot(name));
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
    ZrKitSceneShot m_kShot{m_kRenderer};
    std::optional<EnTestMaterialScope> m_kMaterials;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrKitEditorLogoEntity> m_kLogo;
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

// The logo's movie draws the logo into its texture, which the shown shape's slab wears: under the ambient light of
// 1.0 the slab's centre is the logo's base colour (its field), and a new base colour shows once the movie has drawn
// again. Past the crest's border the slab is cut away. The other shapes' slabs are hidden.
TEST_F(ZrKitEditorSceneDrawnTest, TheShownLogoShapesCentreIsTheLogosBaseColour)
{
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // The bundled font map, which the language's settings name in the game.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ASSERT_TRUE(ZrFlashManager::Create(m_kRenderer.Get()));
    // The shape meshes as the bundled settings name them: one for each of the sixteen shapes a code holds.
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_SHAPE_MODELS",
                                 ZrString8("L0_LogoShield\nL0_LogoRound\nL0_LogoSquare\nL0_LogoDiamond\nL0_LogoPennant\n"
                                           "L0_LogoHexagon\nL0_LogoCrest\nL0_LogoBanner\nL0_LogoOval\nL0_LogoTriangle\n"
                                           "L0_LogoOctagon\nL0_LogoArch\nL0_LogoBadge\nL0_LogoStar\nL0_LogoScroll\n"
                                           "L0_LogoTower"));
    ASSERT_TRUE(LoadLogo());
    ZrKitEditorLogoEntityComponent* logo = m_kLogo->GetLogoComponent();
    ASSERT_TRUE(logo);
    ASSERT_TRUE(logo->LoadMovie());
    ZrModel* model = ZrRttiKindCast<ZrModel>(m_kLogo->GetSceneObject());
    ASSERT_TRUE(model);
    const std::vector<ZrString8>& shapes = logo->GetShapeNames();
    // Every shape a code's four bits name has its slab (a club's crest past the slabs was drawn nowhere).
    ASSERT_EQ(shapes.size(), 16u);
    for (const ZrString8& name : shapes)
        EXPECT_NE(model->GetMeshByName(name), nullptr) << name.CStr();
    ZrMesh* shown = model->GetMeshByName(shapes[2]);
    ASSERT_TRUE(shown) << "the scene's logo has its shape meshes";

    LogoCode code;
    code.SetShapeIndex(2);
    code.SetLogoColor(0, ZrColorAlpha(0.0f, 1.0f, 0.0f, 1.0f));
    code.SetLogoColor(1, ZrColorAlpha(1.0f, 1.0f, 1.0f, 1.0f));
    code.SetLogoColor(2, ZrColorAlpha(0.0f, 0.0f, 1.0f, 1.0f));
    code.SetValueToBuffer(LogoCode::OUTLINE_BIT, 4, LogoCode::NO_OUTLINE);
    logo->SetLogoGenerationCode(code);
    for (u32 i = 0; i < shapes.size(); ++i) {
        ZrMesh* mesh = model->GetMeshByName(shapes[i]);
        ASSERT_TRUE(mesh) << shapes[i].CStr();
        EXPECT_EQ(mesh->IsVisible(), i == 2) << shapes[i].CStr();
    }
    logo->RequestShow(true);
    ZrUpdateContext context;
    logo->Update(context);
    logo->Update(context);
    ASSERT_TRUE(m_kShot.Frame(model, shapes[2].CStr(), ZrFlashManager::Get()->GetBridge()->GetTextureStep()));

    // The frame's first step draws the texture movies, as the game's frame does; then the slab, on a grey clear.
    const ZrColorAlpha clear(0.5f, 0.5f, 0.5f, 1.0f);
    auto shoot = [&](const char* name, const ZrColorAlpha& want) {
        ZrFlashManager::Get()->Update(false);
        EnPointer<EnPixelData> shot(m_kShot.Shoot(name, EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
        ASSERT_TRUE(shot);
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2, HEIGHT / 2, want));
        // The slab is 0.5 m, 307 pixels of 1.63 mm; the crest fills it but for 16 of the texture's 512 pixels on
        // each side (144 pixels from the centre). Shape 2, the square, keeps the field within 0.06 of the crest's
        // width from its edge (127 pixels from the centre stay field), then the border in colour 2 follows.
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + 110, HEIGHT / 2, want)) << "the field";
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + 135, HEIGHT / 2, code.GetLogoColor(2)))
            << "the border";
        // Past the border the texture is transparent and the slab is cut away there: an opaque texture showed the
        // crest on a black square.
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + 149, HEIGHT / 2, clear)) << "cut away";
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 - 149, HEIGHT / 2, clear)) << "cut away";
    };
    shoot("kit_scene_logo_green", code.GetLogoColor(0));

    code.SetLogoColor(0, ZrColorAlpha(1.0f, 0.0f, 1.0f, 1.0f));
    logo->SetLogoGenerationCode(code);
    logo->Update(context);
    shoot("kit_scene_logo_magenta", code.GetLogoColor(0));

    // Shape 1, the round crest: its slab shows the circle, the field at the centre, the border 135 pixels from it
    // on both axes, and the texture transparent (the slab cut away) at the square's corners past the circle, which
    // the square's border covered (the crest was drawn as a rectangle narrowed by its shape).
    code.SetShapeIndex(1);
    logo->SetLogoGenerationCode(code);
    logo->Update(context);
    ZrFlashManager::Get()->Update(false);
    {
        EnPointer<EnPixelData> shot(m_kShot.Shoot("kit_scene_logo_round", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
        ASSERT_TRUE(shot);
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2, HEIGHT / 2, code.GetLogoColor(0)));
        for (const i32 d : {-135, 135}) {
            EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + d, HEIGHT / 2, code.GetLogoColor(2)))
                << "the border across, " << d;
            EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2, HEIGHT / 2 + d, code.GetLogoColor(2)))
                << "the border up and down, " << d;
        }
        // 120 pixels along both axes: 170 from the centre, outside the circle of 144 but inside the square.
        for (const i32 dx : {-120, 120})
            for (const i32 dy : {-120, 120})
                EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + dx, HEIGHT / 2 + dy, clear))
                    << "the corner " << dx << " " << dy << " is cut away";
        // 80 pixels along both axes: 113 from the centre, inside the field's circle of 127.
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, WIDTH / 2 + 80, HEIGHT / 2 + 80, code.GetLogoColor(0)));
    }
    code.SetShapeIndex(2);
    logo->SetLogoGenerationCode(code);
    logo->Update(context);

    // Turned a quarter (as the crest page turns it), the slab shows its edge to the camera: the edge wears the
    // texture's outermost strip, which is transparent, so nothing of it is drawn (a thick slab's edge wore the
    // crest's border, a coloured bar beside the turning crest).
    EnPointer<EnNode> root(EnDynamicCast<EnNode>(model->GetSceneGraphRoot()->GetEngineObject()));
    ASSERT_TRUE(root);
    const EnMatrix3 facing = root->GetRotate();
    EnMatrix3 quarter;
    quarter.MakeZRotation(0.5f * 3.14159265f);
    root->SetRotate(facing * quarter);
    ZrFlashManager::Get()->Update(false);
    EnPointer<EnPixelData> edge(m_kShot.Shoot("kit_scene_logo_edge", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
    ASSERT_TRUE(edge);
    u32 drawn = 0;
    for (u32 y = HEIGHT / 2 - 140; y <= HEIGHT / 2 + 140; y += 4)
        for (u32 x = WIDTH / 2 - 60; x <= WIDTH / 2 + 60; ++x)
            drawn += ZrKitSceneShot::Near(m_kRenderer, edge, x, y, clear) ? 0 : 1;
    EXPECT_EQ(drawn, 0u) << "the slab's edge is drawn";
    root->SetRotate(facing);
}


// The transition effect's sheet fills the menu's view wherever the menu's camera frames the kit (34.5 degrees high,
// the framed point at 62 % of the width; the player's middle from 5.5 m, the logo from 2.5 m, a sock from 2.2 m) in
// a 4:3 and a 16:9 view: while the effect plays every pixel is the sheet's colour, in front of the stand; before and
// after the play the sheet is hidden and the stand shows under the framed point.
TEST_F(ZrKitEditorSceneDrawnTest, TheTransitionSheetFillsTheMenusViewOnlyWhileTheEffectPlays)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    const bool ownSequences = !ZrSequenceManager::Instance();
    if (ownSequences)
        ZrSequenceManager::Create();
    m_kScene = ZrKitSceneShot::LoadKitScene();
    ASSERT_TRUE(m_kScene);
    ZrRefPtr<ZrKitEditorTransitionEffectEntity> effect(ZrKitSceneShot::FindInScene<ZrKitEditorTransitionEffectEntity>(
        m_kScene.Get(), "ZrKitEditorTransitionEffectEntity"));
    ASSERT_TRUE(effect);
    ASSERT_TRUE(effect->AttachToLevel());
    ASSERT_TRUE(effect->GetSequenceData()) << "the generated keyframe file";
    ZrEntity* stand = nullptr;
    for (const auto& object : m_kScene->GetModuleElements())
        if (auto* entity = ZrRttiKindCast<ZrEntity>(object.Get()); entity && entity->GetName() == ZrConstString8("KitStand"))
            stand = entity;
    ASSERT_TRUE(stand && stand->AttachToLevel());
    ZrSceneGraphNode* sheetRoot = effect->GetSceneGraphRoot();
    ZrSceneGraphNode* standRoot = stand->GetSceneGraphRoot();
    ASSERT_TRUE(sheetRoot && standRoot);
    EnPointer<EnNode> sheet(EnDynamicCast<EnNode>(sheetRoot->GetEngineObject()));
    EnPointer<EnNode> base(EnDynamicCast<EnNode>(standRoot->GetEngineObject()));
    ASSERT_TRUE(sheet && base);
    ASSERT_NE(sheet->GetObjectByName(EnFixedString("L0_KitTransitionSheet")), nullptr);

    // Both models under an ambient light of 1.0: the sheet shows its material's ambient colour exactly.
    EnPointer<EnAmbientLight> light(new EnAmbientLight);
    light->SetAmbientColor(EnColor(1.0f, 1.0f, 1.0f));
    light->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
    light->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    base->AttachChild(light);
    light->AttachAffectedNode(base);
    light->AttachAffectedNode(sheet);
    const ZrColorAlpha sheetColour(0.08f, 0.2f, 0.36f, 1.0f);
    const ZrColorAlpha standColour(0.62f, 0.64f, 0.68f, 1.0f);

    struct Framing
    {
        const char* m_pName;
        EnPoint3 m_kTarget;
        f32 m_fDepth;
        f32 m_fAspect;
    };
    const Framing FRAMINGS[] = {
        {"player", EnPoint3(0.0f, 0.0f, 0.9f), 5.5f, 4.0f / 3.0f},
        {"player_wide", EnPoint3(0.0f, 0.0f, 0.9f), 5.5f, 16.0f / 9.0f},
        {"logo", EnPoint3(0.0f, 0.0f, 0.25f), 2.5f, 16.0f / 9.0f},
        {"sock", EnPoint3(0.1f, 0.0f, 0.0f), 2.2f, 4.0f / 3.0f},
    };
    const f32 top = std::tan(0.5f * 34.5f * 3.14159265f / 180.0f);
    auto shoot = [&](const Framing& framing, const char* when) -> EnPointer<EnPixelData> {
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        for (EnNode* root : {base.Get(), sheet.Get()}) {
            root->UpdateWithProcess(*process);
            root->UpdateProperties();
            root->UpdateEffects();
        }
        // The framed point lies 0.24 of the half width right of the middle, as the menu's screen position 0.62.
        const f32 right = top * framing.m_fAspect;
        const EnPoint3 eye = framing.m_kTarget + EnPoint3(-0.24f * right * framing.m_fDepth, -framing.m_fDepth, 0.0f);
        EnPointer<EnCamera> camera = new EnCamera;
        camera->SetTranslate(eye);
        camera->SetViewFrustum(EnFrustum(-right, right, top, -top, 1.0f, 1000.0f, false));
        camera->UpdateWithProcess(*process);
        EXPECT_TRUE(camera->LookAtWorldPoint(eye + EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)));
        camera->UpdateWithProcess(*process);
        EnPointer<En3DRenderView> view =
            new En3DRenderView(camera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(base);
        view->AppendScene(sheet);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        EnPointer<EnRenderFrame> frame = new EnRenderFrame;
        frame->AppendRenderStep(step);
        m_kRenderer.Get()->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        frame->Draw();
        EnPointer<EnPixelData> shot(m_kRenderer.Get()->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot(
                (std::string(dir) + "/kit_transition_" + framing.m_pName + "_" + when + ".png").c_str(), 1);
        frame->Display();
        return shot;
    };
    // The stand's top under the framed point of the near framings: the sock's and the logo's.
    auto standShows = [&](const char* when) {
        for (const Framing& framing : {FRAMINGS[2], FRAMINGS[3]}) {
            EnPointer<EnPixelData> shot = shoot(framing, when);
            ASSERT_TRUE(shot);
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(m_kRenderer.Project(EnPoint3(framing.m_kTarget.m_fX, -0.3f, -0.02f), x, y));
            EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, u32(x), u32(y), standColour))
                << framing.m_pName << " " << when;
        }
    };

    EXPECT_FALSE(effect->IsVisible()) << "hidden until played";
    standShows("before");
    effect->Play();
    ASSERT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsVisible());
    for (const Framing& framing : FRAMINGS) {
        EnPointer<EnPixelData> shot = shoot(framing, "playing");
        ASSERT_TRUE(shot);
        u32 covered = 0;
        for (u32 y = 0; y < HEIGHT; ++y)
            for (u32 x = 0; x < WIDTH; ++x)
                covered += ZrKitSceneShot::Near(m_kRenderer, shot, x, y, sheetColour) ? 1 : 0;
        EXPECT_EQ(covered, WIDTH * HEIGHT) << framing.m_pName;
    }
    ZrUpdateContext context;
    for (u32 i = 0; i < 3 && effect->IsPlaying(); ++i) {
        context.SetUpdateTimeDelta(0.5f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.5f);
        effect->OnUpdate(context);
    }
    ASSERT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsVisible()) << "hidden again at the end";
    standShows("after");

    base->DetachChild(light);
    effect->DetachFromLevel(false);
    effect = nullptr;
    if (ownSequences)
        ZrSequenceManager::Destroy();
}
