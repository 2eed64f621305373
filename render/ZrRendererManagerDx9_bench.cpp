// ZrRendererManagerDx9_bench: a whole manager frame on the OpenGL device offscreen at 1280 x 720 (eight slots, an
// empty scene, the windowed brightness click on, one canvas quad in the HUD slot) against a reference frame of a clear
// and one full-screen textured quad in raw device calls on the same device, in wall time. Run by hand; the bar is the
// manager frame at most 1.5x the reference.
#include "render/ZrRendererManagerDx9.h"

#include "app/ZrRendererConfigWin32.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "scene/ZrBakingCanvas.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr u32 MANAGER_WIDTH = 1280;
constexpr u32 MANAGER_HEIGHT = 720;

class CanvasQuadClick : public EnRenderClick
{
public:
    u32 GetNumObjectsDrawn() const override { return 1; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return 0.0f; }
    void PerformRendering(u32) override
    {
        ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
        const ZrBakingCanvas::ColoredVertex quad[4] = {{0.25f, 0.25f, 0, 1, 0, 0, 1},
                                                       {0.75f, 0.25f, 0, 1, 0, 0, 1},
                                                       {0.25f, 0.75f, 0, 1, 0, 0, 1},
                                                       {0.75f, 0.75f, 0, 1, 0, 0, 1}};
        if (canvas && canvas->Begin()) {
            canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 4, quad);
            canvas->End();
        }
    }
};

// The manager started windowed on the GL device with the game's shader folder, so the brightness click exists.
struct ManagerBench
{
    ManagerBench()
    {
        ZrTestStartSceneFramework();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrD3D9ResetHooks();
        ZrPlatformVideoStart();
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("manager bench", 0, 0, MANAGER_WIDTH, MANAGER_HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return;
        m_spConfig = new ZrRendererConfigWin32();
        m_spConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_spConfig->m_uWidth = MANAGER_WIDTH;
        m_spConfig->m_uHeight = MANAGER_HEIGHT;
        m_spConfig->m_fAspectRatio = 16.0f / 9.0f;
        m_spConfig->m_bFullscreen = false;
        m_spConfig->m_kShadersPath = ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_BUILD_DIR "/Shaders"));
        m_spConfig->m_hWindow = m_pWindow;
        if (ZrRendererManager::Create(m_spConfig.Get()))
            m_pkManager = ZrRendererManagerDx9::Get();
    }
    ~ManagerBench()
    {
        ZrRendererManager::Destroy();
        EnDX9Renderer::ShutdownDirect3D();
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    ZrPlatformWindow* m_pWindow = nullptr;
    ZrRefPtr<ZrRendererConfigWin32> m_spConfig;
    ZrRendererManagerDx9* m_pkManager = nullptr;
};

void BM_RendererManagerFrameOnGL(benchmark::State& state)
{
    ManagerBench k;
    if (!k.m_pkManager || !k.m_pkManager->GetGammaClick()) {
        state.SkipWithError("no OpenGL renderer manager with its brightness click");
        return;
    }
    k.m_pkManager->SetBrightness(0.6f);
    EnPointer<CanvasQuadClick> click(new CanvasQuadClick());
    k.m_pkManager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(click);
    // The first frame compiles the programs.
    k.m_pkManager->RenderFrame();
    k.m_pkManager->DisplayFrame();
    for (auto _ : state) {
        k.m_pkManager->RenderFrame();
        k.m_pkManager->DisplayFrame();
    }
    k.m_pkManager->GetRenderPass(ZrRendererManager::PASS_HUD)->RemoveClick(click);
}
BENCHMARK(BM_RendererManagerFrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the manager's device.
void BM_RendererManagerReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    ManagerBench k;
    EnDX9Renderer* renderer = k.m_pkManager ? k.m_pkManager->GetDX9Renderer() : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    EnBenchReferenceQuad reference(renderer->GetD3DDevice(), MANAGER_WIDTH, MANAGER_HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        reference.Frame();
}
BENCHMARK(BM_RendererManagerReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
