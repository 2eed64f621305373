// ZrKitEditorPlayerEntityComponent benchmark (by hand): a shirt pattern change on the menu's footballer, baked
// through the bundled kit script and the task workflows until the deferred update has put the new shirt on, against
// the same baking sequence (the shirt's base in the red key, the layer's mask in the green key) built and baked
// directly from C++ until its texture is filled. Both run on the OpenGL device offscreen (llvmpipe), the renderer's
// share of the bake on this thread. Each iteration alternates the stripes and the hoops, so every bake is a new one.
// The bar: within 1.5 times. Run: btv_bench --benchmark_filter=KitPlayerBake
#include "app/ZrEsfManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileSystem.h"
#include "render/ZrBakingSequence.h"
#include "render/ZrKitEditorMaterial.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrKitSceneShot.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;
using Deferred = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;
// Patterns 1 and 2 of the bundled script: its stripes and hoops masks.
const char16_t* const MASKS[2] = {u"Character\\Player\\Kit\\Patterns\\Stripes.dds",
                                  u"Character\\Player\\Kit\\Patterns\\Hoops.dds"};

// The kit scene's footballer on the GL device with everything a bake needs; false (the rows report it) without.
struct KitBake
{
    bool Start()
    {
        ZrTestStartSceneFramework();
        m_kMaterials.emplace();
        ZrLibraryModule::Start(GetApplicationModule());
        if (!m_kRenderer.Make(640, 480))
            return false;
        if (!ZrBakingCanvas::HasInstance() && !ZrBakingCanvas::CreateInstance())
            return false;
        ZrTextureManager::Create();
        ZrTextureUtils::Create();
        ZrTextureBakerManager::Create();
        std::filesystem::current_path(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::ShutdownDrives();
        if (!ZrFileSystem::InitDrives())
            return false;
        ZrEsfManager::Create();
        ZrEnKitEditorMaterial::Release();
        if (!ZrEnKitEditorMaterial::Create())
            return false;
        m_kScene = ZrKitSceneShot::LoadKitScene();
        m_kPlayer = ZrKitSceneShot::FindInScene<ZrKitEditorPlayerEntity>(m_kScene.Get(), "ZrKitEditorPlayerEntity");
        if (!m_kPlayer || !m_kPlayer->AttachToLevel() || !Kit())
            return false;
        m_kContext = new ZrTaskContext();
        ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true);
        m_kContext->SetWorkflowGroup(group);
        group->Release();
        m_pRender = ZrTaskScheduler::Get() ? ZrTaskScheduler::Get()->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK)
                                           : nullptr;
        return m_pRender && Settle();
    }
    void Stop()
    {
        if (m_pRender)
            ZrTaskScheduler::Get()->DestroyJobSlot(m_pRender);
        m_pRender = nullptr;
        m_kContext = nullptr;
        if (m_kPlayer && Kit() && Kit()->GetOwner())
            m_kPlayer->DetachComponent(Kit());
        m_kPlayer = nullptr;
        m_kScene = nullptr;
        ZrKitSceneShot::ReleaseScriptObjects();
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        ZrTextureBakerManager::Destroy();
        ZrTextureUtils::Destroy();
        ZrTextureManager::Destroy();
        ZrBakingCanvas::DestroyInstance();
        m_kRenderer.Drop();
        m_kMaterials.reset();
    }
    ZrKitEditorPlayerEntityComponent* Kit() const { return m_kPlayer->GetKitEditorComponent(); }
    // The renderer's share of the context's bakes on this thread until they are done.
    bool RunBakes(ZrTaskContext* context)
    {
        for (u32 round = 0; !context->IsDone() && round < 1000000; ++round)
            if (!ZrTaskScheduler::Get()->RunTasks(m_pRender, 1))
                ZrSleep(0);
        return context->IsDone();
    }
    // The footballer's bakes done and put on: his deferred update idle again.
    bool Settle()
    {
        if (!RunBakes(Kit()->GetDeferredData().GetTaskContext()))
            return false;
        ZrTextureManager::Instance()->UpdateRendererData();
        ZrUpdateContext update;
        for (u32 i = 0; i < 8 && Kit()->GetDeferredData().GetState() != Deferred::STATE_IDLE; ++i)
            Kit()->Update(update);
        return Kit()->GetDeferredData().GetState() == Deferred::STATE_IDLE;
    }

    EnOffscreenRenderer m_kRenderer;
    std::optional<EnTestMaterialScope> m_kMaterials;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrTaskContext> m_kContext;
    ZrTaskJobSlot* m_pRender = nullptr;
};

void BM_KitPlayerBakeReference(benchmark::State& state)
{
    KitBake bench;
    if (!bench.Start()) {
        state.SkipWithError("no GL device or kit scene");
        bench.Stop();
        return;
    }
    u32 turn = 0;
    for (auto _ : state) {
        ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
        sequence->SetSize(256, 256);
        sequence->SetBackGroundColor(ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f));
        sequence->PushMaskLayer(1, ZrPath(MASKS[turn++ & 1u]), ZrColorAlpha(0.0f, 1.0f, 0.0f, 1.0f));
        sequence->Bake(bench.m_kContext.Get(), false);
        if (!bench.RunBakes(bench.m_kContext.Get())) {
            state.SkipWithError("the bake did not finish");
            break;
        }
        ZrTextureManager::Instance()->UpdateRendererData();
        benchmark::DoNotOptimize(sequence->GetTexture());
    }
    bench.Stop();
}

void BM_KitPlayerBakeScript(benchmark::State& state)
{
    KitBake bench;
    if (!bench.Start()) {
        state.SkipWithError("no GL device or kit scene");
        bench.Stop();
        return;
    }
    Code code = bench.Kit()->GetGenerationCode();
    u32 turn = 0;
    for (auto _ : state) {
        code.SetPattern(0, 1, 1 + (turn++ & 1u));
        bench.Kit()->SetGenerationCode(code);
        if (!bench.Settle()) {
            state.SkipWithError("the footballer's bake did not settle");
            break;
        }
    }
    bench.Stop();
}
} // namespace

BENCHMARK(BM_KitPlayerBakeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPlayerBakeScript)->Unit(benchmark::kMillisecond);
