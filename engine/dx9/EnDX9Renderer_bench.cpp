// EnDX9Renderer_bench: one Direct3D 9 renderer frame on the OpenGL device (begin, bind and clear the default group,
// end, display) against the same frame in plain OpenGL (clear, blit, swap), 1280 x 720, offscreen. Run by hand.
#include "engine/dx9/EnDX9Renderer.h"

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
struct GlRenderer
{
    GlRenderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrPlatformVideoStart();
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("bench", 0, 0, 1280, 720);
        ZrPlatformSetOpenGLWindows(false);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 1280;
        p.m_uHeight = 720;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (m_spRenderer)
            m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
    }
    ~GlRenderer()
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    EnTestEngineScope m_kEngine;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
};

void BM_DX9RendererFrameOnGL(benchmark::State& state)
{
    GlRenderer gl;
    if (!gl.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnDX9Renderer* r = gl.m_spRenderer;
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingRenderTargetGroup(r->GetDefaultRenderTargetGroup(), EnRenderer::CLEAR_ALL);
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
}
BENCHMARK(BM_DX9RendererFrameOnGL)->Unit(benchmark::kMicrosecond);

void BM_PlainGLFrame(benchmark::State& state)
{
    GlRenderer gl;
    if (!gl.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    for (auto _ : state)
        ZrD3D9RunPlainGLFrame(gl.m_spRenderer->GetD3DDevice(), 0xFFFF7F00u);
}
BENCHMARK(BM_PlainGLFrame)->Unit(benchmark::kMicrosecond);
} // namespace
