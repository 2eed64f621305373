// EnSkyDrawing_bench: the environment's sky click (dome, default atmosphere) on the OpenGL device offscreen at
// 1280 x 720, scattering per vertex and per pixel, against a reference frame of a clear and one full-screen textured
// quad drawn straight on the device, in wall time (llvmpipe draws on its own threads). Run by hand; the bar is the
// per-vertex sky at most 3x the reference.
#include "engine/dx9/EnDX9Renderer.h"

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/frame/EnEnvironment.h"
#include "engine/frame/EnSkyDome.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/EnTestMaterialScope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;

EnMatrix3 SkyLook(f32 fHeading, f32 fPitch)
{
    const f32 h = fHeading * 3.1415927f / 180.0f, p = fPitch * 3.1415927f / 180.0f;
    EnMatrix3 k;
    k.FromColumns(EnPoint3(std::cos(p) * std::cos(h), std::cos(p) * std::sin(h), std::sin(p)),
                  EnPoint3(-std::sin(p) * std::cos(h), -std::sin(p) * std::sin(h), std::cos(p)),
                  EnPoint3(std::sin(h), -std::cos(h), 0.0f));
    return k;
}

struct SkyBench
{
    explicit SkyBench(u32 uMode)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrD3D9ResetHooks();
        ZrPlatformVideoStart();
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("sky bench", 0, 0, WIDTH, HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return;
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = WIDTH;
        p.m_uHeight = HEIGHT;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (!m_spRenderer)
            return;
        if (!EnShaderFactory::GetInstance()) {
            m_pkFactory = new EnShaderFactory();
            m_pkFactory->IncRefCount();
            EnShaderFactory::SetInstance(m_pkFactory);
        }
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        if (uMode == 0xFFFFFFFFu)
            return;
        m_spEnvironment = new EnEnvironment;
        m_spEnvironment->CreateAtmosphere();
        EnPointer<EnSkyDome> spDome(new EnSkyDome);
        spDome->SetAtmosphericCalculationMode(uMode);
        spDome->SetAtmosphere(m_spEnvironment->GetAtmosphere());
        m_spEnvironment->SetSky(spDome);
        m_spEnvironment->CreateDefaultFogProperty();
        EnPointer<EnDirectionalLight> spSun(new EnDirectionalLight);
        spSun->SetRotate(SkyLook(180.0f, -20.0f));
        m_spEnvironment->SetSunLight(spSun);
        m_spCamera = new EnCamera;
        m_spCamera->SetRotate(SkyLook(180.0f, 30.0f));
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100000.0f, false));
        EnPointer<EnUpdateProcess> spProcess(new EnUpdateProcess);
        m_spEnvironment->UpdateWithProcess(*spProcess);
        m_spEnvironment->UpdateProperties();
        m_spEnvironment->UpdateEffects();
        m_spCamera->UpdateWithProcess(*spProcess);
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        spStep->GetRenderClicks().AddTail(m_spEnvironment->CreateSkyRenderClick(m_spCamera));
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(spStep);
    }
    ~SkyBench()
    {
        m_spFrame = nullptr;
        m_spEnvironment = nullptr;
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
        if (m_pkFactory) {
            EnShaderFactory::SetInstance(nullptr);
            m_pkFactory->DecRefCount();
        }
    }
    EnTestMaterialScope m_kScope;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnShaderFactory* m_pkFactory = nullptr;
    bool m_bOwnTables = false;
    EnPointer<EnEnvironment> m_spEnvironment;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnRenderFrame> m_spFrame;
};

void RunSky(benchmark::State& state, u32 uMode)
{
    SkyBench k(uMode);
    if (!k.m_spFrame) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    // The first frame generates and compiles the programs.
    k.m_spFrame->Draw();
    k.m_spFrame->Display();
    for (auto _ : state) {
        k.m_spFrame->Draw();
        k.m_spFrame->Display();
    }
}

void BM_SkyClickPerVertexOnGL(benchmark::State& state)
{
    RunSky(state, EnSkyMaterial::MODE_PER_VERTEX);
}
BENCHMARK(BM_SkyClickPerVertexOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SkyClickPerPixelOnGL(benchmark::State& state)
{
    RunSky(state, EnSkyMaterial::MODE_PER_PIXEL);
}
BENCHMARK(BM_SkyClickPerPixelOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame of the renderer that only clears: what every frame costs before it draws.
void BM_SkyReferenceClearOnlyOnGL(benchmark::State& state)
{
    SkyBench k(0xFFFFFFFFu);
    if (!k.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnDX9Renderer* r = k.m_spRenderer;
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingRenderTargetGroup(r->GetDefaultRenderTargetGroup(), EnRenderer::CLEAR_ALL);
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
}
BENCHMARK(BM_SkyReferenceClearOnlyOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the device.
void BM_SkyReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    SkyBench k(0xFFFFFFFFu);
    if (!k.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnBenchReferenceQuad kReference(k.m_spRenderer->GetD3DDevice(), WIDTH, HEIGHT);
    if (!kReference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        kReference.Frame();
}
BENCHMARK(BM_SkyReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
