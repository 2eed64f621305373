// EnD3D10Renderer_bench: one Direct3D 10 renderer frame on the OpenGL device (begin, bind and clear the default
// group, end, present), 1280 x 720, offscreen; the reference is BM_DX9RendererFrameOnGL, the same frame through the
// Direct3D 9 renderer in the same run. Run by hand.
#include "engine/d3d10/EnD3D10Renderer.h"

#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
struct GlD3D10Renderer
{
    GlD3D10Renderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        ZrPlatformSetOpenGLWindows(true);
        m_pWindow = m_bVideo ? ZrPlatformCreateWindow("bench", 0, 0, 1280, 720) : nullptr;
        ZrPlatformSetOpenGLWindows(false);
        if (!m_pWindow)
            return;
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
        m_kLibrary.Start();
        EnD3D10Renderer::CreationParameters p;
        p.m_bCreateDefaultSwapChain = true;
        p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
        p.m_kSwapChainDesc.BufferDesc.Width = 1280;
        p.m_kSwapChainDesc.BufferDesc.Height = 720;
        p.m_kSwapChainDesc.OutputWindow = m_pWindow;
        p.m_kSwapChainDesc.Windowed = 1;
        if (EnD3D10Renderer::Create(p, m_spRenderer)) {
            m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
            m_spRenderer->SetPresentInterval(0);
        }
    }
    ~GlD3D10Renderer()
    {
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnD3D10Renderer> m_spRenderer;
};

void BM_D3D10RendererFrameOnGL(benchmark::State& state)
{
    GlD3D10Renderer gl;
    if (!gl.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnD3D10Renderer* r = gl.m_spRenderer;
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
}
BENCHMARK(BM_D3D10RendererFrameOnGL)->Unit(benchmark::kMicrosecond);
} // namespace
