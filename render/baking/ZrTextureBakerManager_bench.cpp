// ZrTextureBakerManager_bench: one bordered 256 x 128 bake (9 levels drawn through the 2D canvas, each halved from
// the last, and read back) on the OpenGL device, offscreen, through the Direct3D 10 renderer manager; the reference is
// BM_BakeThroughDirect3D9, the same bake through the Direct3D 9 renderer manager in the same run. Run by hand.
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "render/baking/ZrTextureBaker.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// The renderer manager of the type on the OpenGL device in an offscreen window, with the bake manager.
struct GlBakeManager
{
    explicit GlBakeManager(ZrRendererConfig::ERendererType type)
    {
        ZrTestStartSceneFramework();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        if (!m_bVideo)
            return;
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("bake", 0, 0, 320, 240);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return;
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = type;
        m_kConfig->m_uWidth = 320;
        m_kConfig->m_uHeight = 240;
        m_kConfig->m_fAspectRatio = 4.0f / 3.0f;
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_kShadersPath = ZrPath(u"NoShadersHere");
        m_kConfig->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1");
        m_kConfig->m_hWindow = m_pWindow;
        if (!ZrRendererManager::Create(m_kConfig.Get()))
            return;
        ZrTextureManager::Create();
        ZrTextureUtils::Create();
        ZrTextureBakerManager::Create();
        m_bReady = ZrTextureBakerManager::Get() != nullptr &&
                   EnRenderer::GetRenderer()->GetRendererID() == (type == ZrRendererConfig::RENDERER_TYPE_DX10 ? 3u : 2u);
    }
    ~GlBakeManager()
    {
        ZrTextureBakerManager::Destroy();
        ZrTextureUtils::Destroy();
        ZrTextureManager::Destroy();
        ZrRendererManager::Destroy();
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    ZrPlatformWindow* m_pWindow = nullptr;
    bool m_bVideo = false;
    bool m_bReady = false;
};

void BakeThrough(benchmark::State& state, ZrRendererConfig::ERendererType type)
{
    GlBakeManager gl(type);
    if (!gl.m_bReady) {
        state.SkipWithError("no OpenGL renderer manager of the type");
        return;
    }
    ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
    baker->SetSize(256, 128);
    baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
    baker->SetBackgroundColor(0.2f, 0.4f, 0.6f, 1.0f);
    baker->SetBorderColor(0, 1, 0, 1);
    for (auto _ : state) {
        EnPointer<EnPixelData> baked = ZrTextureBakerManager::Get()->BakeToPixelData(baker.Get());
        if (!baked || baked->GetNumMipmapLevels() != 9) {
            state.SkipWithError("the bake failed");
            return;
        }
        benchmark::DoNotOptimize(baked->GetPixels());
    }
}

void BM_BakeThroughDirect3D10(benchmark::State& state)
{
    BakeThrough(state, ZrRendererConfig::RENDERER_TYPE_DX10);
}
void BM_BakeThroughDirect3D9(benchmark::State& state)
{
    BakeThrough(state, ZrRendererConfig::RENDERER_TYPE_DX9);
}
BENCHMARK(BM_BakeThroughDirect3D9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeThroughDirect3D10)->Unit(benchmark::kMillisecond);
} // namespace
