// The team customisation's road walked over the menu's kit footballer drawn on the OpenGL device offscreen: the
// pages are handed the kit scene's footballer, dressed by the bundled kit script, whose bakes run on the device.
// After the shirt's layer 1 takes the stripes in the palette's red and both pages are confirmed, the shirt's front
// under an ambient light of 1.0 shows that red where the stripes' mask lies and the shirt's base colour between the
// stripes; the road then goes on through the logo and the players to a career started with the customised team.
#include "app/ZrEsfManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "io/ZrFileSystem.h"
#include "render/ZrKitEditorMaterial.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrCustomisationRoadFixture.h"
#include "tests/ZrKitSceneShot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{
constexpr u32 ROAD_WIDTH = 640, ROAD_HEIGHT = 480;
// The shirt's torso as the kit model's description builds it: a capsule of radius 0.17 m and 16 sides, its
// texture u the metres around it from local +x, vertex i at angle 2 pi i / 16; the front (local -y) is vertex 12.
constexpr f32 TORSO_RADIUS = 0.17f;
constexpr u32 TORSO_SIDES = 16;
constexpr f32 PI = 3.14159265f;

class KitCustomisationRoadDrawnTest : public ZrCustomisationRoadFixture
{
protected:
    KitCustomisationRoadDrawnTest()
    {
        // The bundled shirt group; its second pattern is 1, the stripes.
        m_pGroup = "0,1,2,3,4,5";
        m_uPattern = 1;
    }
    void PreparePlayer() override
    {
        if (!m_kRenderer.Make(ROAD_WIDTH, ROAD_HEIGHT))
            GTEST_SKIP() << "no OpenGL device";
        m_kMaterials.emplace();
        // The bakes draw through the 2D canvas, which the renderer manager makes in the game.
        m_bOwnCanvas = !ZrBakingCanvas::HasInstance();
        ASSERT_TRUE(ZrBakingCanvas::CreateInstance());
        ZrTextureManager::Create();
        ZrTextureUtils::Create();
        ZrTextureBakerManager::Create();
        ASSERT_NE(ZrTextureBakerManager::Get(), nullptr);
        std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/PlayerMeshCollection/0000.lua", std::ios::binary);
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        m_kBundled.emplace(text.str().c_str());
        std::filesystem::current_path(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ZrEsfManager::Create();
        ZrEnKitEditorMaterial::Release();
        ASSERT_TRUE(ZrEnKitEditorMaterial::Create());

        // The kit scene as the menu loads it; its footballer replaces the fixture's bare one.
        m_kKitScene = ZrKitSceneShot::LoadKitScene();
        ASSERT_TRUE(m_kKitScene);
        ZrRefPtr<ZrKitEditorPlayerEntity> player(
            ZrKitSceneShot::FindInScene<ZrKitEditorPlayerEntity>(m_kKitScene.Get(), "ZrKitEditorPlayerEntity"));
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->AttachToLevel());
        m_kPlayer->DetachComponent(m_kPlayer->GetKitEditorComponent());
        m_kPlayer = player;
        PlayerComponent()->RequestShow(true);
    }
    void TearDown() override
    {
        // The pages hold the footballer: they go before him, and he before the engine.
        m_kMenu->ShutdownSubWindows();
        for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind)
            if (m_kMenu->GetSubWindow(kind))
                m_kMenu->SetSubWindow(kind, nullptr);
        m_kPages.clear();
        m_kShot.Drop();
        if (m_kKitScene && m_kPlayer && PlayerComponent() && PlayerComponent()->GetOwner())
            m_kPlayer->DetachComponent(PlayerComponent());
        m_kPlayer = nullptr;
        m_kKitScene = nullptr;
        ZrKitSceneShot::ReleaseScriptObjects();
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        ZrTextureBakerManager::Destroy();
        ZrTextureUtils::Destroy();
        ZrTextureManager::Destroy();
        if (m_bOwnCanvas)
            ZrBakingCanvas::DestroyInstance();
        m_bOwnCanvas = false;
        m_kBundled.reset();
        m_kMaterials.reset();
        m_kRenderer.Drop();
        ZrCustomisationRoadFixture::TearDown();
    }

    // The bakes the script started run (the renderer's share here, the rest on the workers), the texture manager
    // makes their renderer data, and the footballer's deferred update puts them on.
    void FinishBakes()
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskContext* context = PlayerComponent()->GetDeferredData().GetTaskContext();
        ASSERT_TRUE(scheduler && context);
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        for (u32 round = 0; !context->IsDone() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
        ASSERT_TRUE(context->IsDone());
        ZrTextureManager::Instance()->UpdateRendererData();
        ZrUpdateContext update;
        for (u32 i = 0; i < 4; ++i)
            PlayerComponent()->Update(update);
    }

    // Whether the stripes' mask (period 32 of 256 texels across u, the first half of each period) covers u.
    static bool StripesAt(f32 u)
    {
        const f32 texel = (u - std::floor(u)) * 256.0f;
        return std::fmod(std::floor(texel) + 0.5f, 32.0f) < 16.0f;
    }
    // The torso's surface point (in the shirt's frame) at texture u on the facet around the front, at the height of
    // the shirt's centre.
    EnPoint3 TorsoPointAt(f32 u, const EnPoint3& centre) const
    {
        const f32 step = 2.0f * PI * TORSO_RADIUS / f32(TORSO_SIDES);
        const f32 at = u / step;
        const u32 i = u32(std::floor(at));
        const f32 t = at - f32(i);
        const f32 a0 = 2.0f * PI * f32(i) / f32(TORSO_SIDES), a1 = 2.0f * PI * f32(i + 1) / f32(TORSO_SIDES);
        const f32 x = TORSO_RADIUS * ((1 - t) * std::cos(a0) + t * std::cos(a1));
        const f32 y = TORSO_RADIUS * ((1 - t) * std::sin(a0) + t * std::sin(a1));
        return EnPoint3(x, y, centre.m_fZ);
    }

    void OnKitConfirmed(const ZrKitEditorPlayerEntityComponent::GenerationCode& kit) override
    {
        FinishBakes();
        ZrKitEditorPlayerEntityComponent* component = PlayerComponent();
        using Deferred = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;
        for (u32 group = 0; group < Deferred::GROUP_COUNT; ++group)
            ASSERT_EQ(component->GetDeferredData().GetReadyMask(group), Deferred::COMPLETE) << group;
        ASSERT_EQ(component->GetVisibilityState(), ZrKitEditorPlayerEntityComponent::VISIBILITY_SHOWN);
        ASSERT_TRUE(std::memcmp(component->GetGenerationCode().m_auData, kit.m_auData, KitCode::BYTES) == 0)
            << "the footballer wears the confirmed kit";
        const ZrColorAlpha stripes = kit.GetShirtColor(1), base = kit.GetShirtColor(0);
        ASSERT_GT(std::abs(stripes.GetR() - base.GetR()) + std::abs(stripes.GetG() - base.GetG()) +
                      std::abs(stripes.GetB() - base.GetB()),
                  0.3f)
            << "the club's shirt base differs from the red";

        ASSERT_TRUE(m_kShot.Frame(ZrRttiKindCast<ZrModel>(m_kPlayer->GetSceneObject())));
        EnPointer<EnPixelData> shot(m_kShot.Shoot("customised_kit_stripes"));
        ASSERT_TRUE(shot);
        // The front's centre: vertex 12's u lies on a stripe.
        const f32 front = 2.0f * PI * TORSO_RADIUS * 12.0f / f32(TORSO_SIDES);
        ASSERT_TRUE(StripesAt(front));
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, ROAD_WIDTH / 2, ROAD_HEIGHT / 2, stripes)) << "the front's centre";
        // The middles of the stripe at the front and of the gaps on either side, projected from the torso.
        const EnPoint3 centre = m_kShot.ShirtCentreLocal();
        const struct
        {
            f32 m_fTexel;
            bool m_bStripe;
        } cases[] = {{200.0f, true}, {184.0f, false}, {216.0f, false}, {168.0f, true}};
        for (const auto& c : cases) {
            const f32 u = c.m_fTexel / 256.0f;
            ASSERT_EQ(StripesAt(u), c.m_bStripe) << c.m_fTexel;
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(m_kShot.ProjectShirtPoint(TorsoPointAt(u, centre), x, y));
            ASSERT_TRUE(x >= 0.0f && x < f32(ROAD_WIDTH) && y >= 0.0f && y < f32(ROAD_HEIGHT)) << x << "," << y;
            EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, u32(x), u32(y), c.m_bStripe ? stripes : base))
                << "texel column " << c.m_fTexel;
        }
    }

    EnOffscreenRenderer m_kRenderer;
    ZrKitSceneShot m_kShot{m_kRenderer};
    std::optional<EnTestMaterialScope> m_kMaterials;
    std::optional<ZrKitEditorTestScriptScope> m_kBundled;
    ZrRefPtr<ZrScene> m_kKitScene;
    bool m_bOwnCanvas = false;
};
} // namespace

TEST_F(KitCustomisationRoadDrawnTest, TheEditedStripesShowOnTheDrawnShirtAndTheCareerStartsWithTheCustomisedTeam)
{
    WalkTheRoad();
}
