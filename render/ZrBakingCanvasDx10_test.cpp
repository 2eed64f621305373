// ZrBakingCanvasDx10 tests: the canvas made for the Direct3D 10 renderer; on the recording device the rings, the
// refused allocation, the modes written into the render-state manager's working descriptions (and refused ones
// leaving them), the count check and the draws' device calls; on the OpenGL device a strip and a blended quad read
// back against their computed colours, and source and dynamic textures sampled through their views.
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnPixelFormat.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "render/ZrBakingCanvasDx10.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr u32 CANVAS_W = 64, CANVAS_H = 32;

class ZrBakingCanvasDx10Test : public testing::Test
{
protected:
    void TearDown() override
    {
        ZrBakingCanvas::DestroyInstance();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        if (m_pkWindow)
            ZrPlatformDestroyWindow(m_pkWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    // The renderer with a CANVAS_W x CANVAS_H chain (in the offscreen window on GL) and the canvas made for it.
    bool Start(bool gl)
    {
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_bVideo = ZrPlatformVideoStart();
            if (!m_bVideo)
                return false;
            ZrPlatformSetOpenGLWindows(true);
            m_pkWindow = ZrPlatformCreateWindow("d3d10 canvas", 0, 0, CANVAS_W, CANVAS_H);
            ZrPlatformSetOpenGLWindows(false);
            if (!m_pkWindow)
                return false;
            ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
        }
        m_kLibrary.Start();
        EnD3D10Renderer::CreationParameters p;
        p.m_bCreateDefaultSwapChain = true;
        p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
        p.m_kSwapChainDesc.BufferDesc.Width = CANVAS_W;
        p.m_kSwapChainDesc.BufferDesc.Height = CANVAS_H;
        p.m_kSwapChainDesc.SampleDesc = {1, 0};
        p.m_kSwapChainDesc.Windowed = 1;
        if (m_pkWindow) {
            p.m_kSwapChainDesc.OutputWindow = m_pkWindow;
            p.m_bAssociateWindow = true;
        }
        if (!EnD3D10Renderer::Create(p, m_spRenderer) || !m_spRenderer || !ZrBakingCanvas::CreateInstance())
            return false;
        m_pkCanvas = dynamic_cast<ZrBakingCanvasDx10*>(ZrBakingCanvas::GetInstance());
        return m_pkCanvas != nullptr;
    }
    EnD3D10RenderStateManager* Manager() const { return m_spRenderer->GetRenderStateManager(); }

    EnTestEngineScope m_kEngine;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    ZrBakingCanvasDx10* m_pkCanvas = nullptr;
    bool m_bVideo = false;
    ZrTestD3D10Library m_kLibrary;
    ZrPlatformWindow* m_pkWindow = nullptr;
};

// The device's draws since the last clear of its call ring: (kind << 16) | count.
std::vector<u32> CanvasDraws(ID3D10Device* device)
{
    std::vector<ZrD3D10CallRecord> records(ZR_D3D10_CALL_RING);
    const u32 n = ZrD3D10GetCalls(device, records.data(), ZR_D3D10_CALL_RING);
    std::vector<u32> draws;
    for (u32 i = 0; i < n; ++i)
        if (records[i].m_eCall == ZR_D3D10_CALL_DRAW)
            draws.push_back(records[i].m_uA << 16 | records[i].m_uB);
    return draws;
}

void SaveCanvasShot(const EnPixelData* shot, const char* name)
{
    const char* dir = std::getenv("BTV_TEST_PICTURES");
    if (!dir)
        return;
    std::vector<uint8_t> rgba(shot->GetPixels(), shot->GetPixels() + size_t(CANVAS_W) * CANVAS_H * 4);
    ZrTestPng::Write(std::string(dir) + "/" + name, CANVAS_W, CANVAS_H, rgba);
}
} // namespace

TEST_F(ZrBakingCanvasDx10Test, RingsRestartFlipTheirHalfAndRefuseABlockLargerThanThemselves)
{
    ASSERT_TRUE(Start(false));
    using C = ZrBakingCanvasDx10;
    ZrBakingCanvas::ColoredVertex* first = m_pkCanvas->AllocateColoredVertices(60000);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(60001u, m_pkCanvas->GetRingPosition(C::RING_COLORED));
    EXPECT_FALSE(m_pkCanvas->GetRingHalf(C::RING_COLORED));
    ZrBakingCanvas::ColoredVertex* second = m_pkCanvas->AllocateColoredVertices(60000);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first, second) << "the second block starts again after the ring's first entry";
    EXPECT_EQ(60001u, m_pkCanvas->GetRingPosition(C::RING_COLORED));
    EXPECT_TRUE(m_pkCanvas->GetRingHalf(C::RING_COLORED));
    // The other rings are apart.
    EXPECT_EQ(0u, m_pkCanvas->GetRingPosition(C::RING_TEXTURED));
    EXPECT_NE(nullptr, m_pkCanvas->AllocateIndices(10));
    EXPECT_EQ(11u, m_pkCanvas->GetRingPosition(C::RING_INDICES));
    // The largest block that fits beside its zeroed entry, then one that would run past the ring.
    EXPECT_NE(nullptr, m_pkCanvas->AllocateTexturedVertices(C::RING_ENTRIES - 1));
    EXPECT_EQ(0u, m_pkCanvas->GetError());
    EXPECT_EQ(nullptr, m_pkCanvas->AllocateTexturedVertices(C::RING_ENTRIES));
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_BAD_COUNT), m_pkCanvas->GetError());
}

TEST_F(ZrBakingCanvasDx10Test, ModesReachTheWorkingDescriptionsRefusedOnesLeaveThemAndEndGivesThemBack)
{
    ASSERT_TRUE(Start(false));
    const D3D10_RASTERIZER_DESC rasterBefore = Manager()->GetRasterizerDesc();
    const D3D10_DEPTH_STENCIL_DESC depthBefore = Manager()->GetDepthStencilDesc();
    EXPECT_FALSE(m_pkCanvas->SetFillMode(1));
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_NOT_DRAWING), m_pkCanvas->GetError());
    ASSERT_TRUE(m_pkCanvas->Begin());
    // The default 2D state: blending source alpha over inverse source alpha, depth less-or-equal, no culling.
    EXPECT_TRUE(Manager()->GetBlendDesc().BlendEnable[0]);
    EXPECT_EQ(D3D10_BLEND_SRC_ALPHA, Manager()->GetBlendDesc().SrcBlend);
    EXPECT_EQ(D3D10_BLEND_INV_SRC_ALPHA, Manager()->GetBlendDesc().DestBlend);
    EXPECT_EQ(D3D10_COMPARISON_LESS_EQUAL, Manager()->GetDepthStencilDesc().DepthFunc);
    EXPECT_EQ(D3D10_CULL_NONE, Manager()->GetRasterizerDesc().CullMode);

    EXPECT_TRUE(m_pkCanvas->SetFillMode(1));
    EXPECT_EQ(D3D10_FILL_WIREFRAME, Manager()->GetRasterizerDesc().FillMode);
    EXPECT_TRUE(m_pkCanvas->SetDepthMode(1));
    EXPECT_TRUE(Manager()->GetDepthStencilDesc().DepthEnable);
    EXPECT_EQ(D3D10_DEPTH_WRITE_MASK_ZERO, Manager()->GetDepthStencilDesc().DepthWriteMask);
    const D3D10_RASTERIZER_DESC raster = Manager()->GetRasterizerDesc();
    const D3D10_DEPTH_STENCIL_DESC depth = Manager()->GetDepthStencilDesc();
    EXPECT_FALSE(m_pkCanvas->SetFillMode(2));
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_BAD_ARGUMENT), m_pkCanvas->GetError());
    ZrBakingCanvas::ClearError(m_pkCanvas);
    EXPECT_FALSE(m_pkCanvas->SetDepthMode(3));
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_BAD_ARGUMENT), m_pkCanvas->GetError());
    EXPECT_EQ(0, std::memcmp(&raster, &Manager()->GetRasterizerDesc(), sizeof raster));
    EXPECT_EQ(0, std::memcmp(&depth, &Manager()->GetDepthStencilDesc(), sizeof depth));
    EXPECT_EQ(1u, m_pkCanvas->GetDeviceState().m_uFillMode);
    EXPECT_TRUE(m_pkCanvas->SetDepthMode(2));
    EXPECT_FALSE(Manager()->GetDepthStencilDesc().DepthEnable);

    ASSERT_TRUE(m_pkCanvas->End());
    EXPECT_EQ(0, std::memcmp(&rasterBefore, &Manager()->GetRasterizerDesc(), sizeof rasterBefore));
    EXPECT_EQ(0, std::memcmp(&depthBefore, &Manager()->GetDepthStencilDesc(), sizeof depthBefore));
    EXPECT_FALSE(m_pkCanvas->End());
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_NOT_BEGUN), m_pkCanvas->GetError());
}

TEST_F(ZrBakingCanvasDx10Test, OnTheRecordingDeviceCheckedDrawsReachTheDeviceWithTheCallersCounts)
{
    ASSERT_TRUE(Start(false));
    ID3D10Device* device = m_spRenderer->GetD3DDevice();
    ZrBakingCanvas::ColoredVertex* colored = m_pkCanvas->AllocateColoredVertices(6);
    ZrBakingCanvas::TexturedVertex* textured = m_pkCanvas->AllocateTexturedVertices(4);
    u32* indices = m_pkCanvas->AllocateIndices(6);
    ASSERT_TRUE(colored && textured && indices);
    const u32 quad[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices, quad, sizeof quad);
    ZrD3D10ClearCalls(device);
    ASSERT_TRUE(m_pkCanvas->Begin());
    struct Row
    {
        const char* name;
        bool result;
        u32 error;
        std::vector<u32> draws; // (indexed << 16) | count
    };
    const Row rows[] = {
        {"line list of 5", false, ZrBakingCanvas::ERROR_BAD_COUNT, {}},
        {"strip of 3", true, 0, {3}},
        {"count 0", true, 0, {}},
        {"line strip of 1", true, 0, {}},
        {"textured strip of 4", true, 0, {4}},
        {"indexed list of 6", true, 0, {1u << 16 | 6}},
        {"an index past the vertices", false, ZrBakingCanvas::ERROR_BAD_ARGUMENT, {}},
    };
    for (const Row& row : rows) {
        ZrBakingCanvas::ClearError(m_pkCanvas);
        ZrD3D10ClearCalls(device);
        const std::string name = row.name;
        bool result = false;
        if (name == "line list of 5")
            result = m_pkCanvas->DrawColored(ZrBakingCanvas::LINE_LIST, 5, colored);
        else if (name == "strip of 3")
            result = m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, colored);
        else if (name == "count 0")
            result = m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_LIST, 0, colored);
        else if (name == "line strip of 1")
            result = m_pkCanvas->DrawColored(ZrBakingCanvas::LINE_STRIP, 1, colored);
        else if (name == "textured strip of 4")
            result = m_pkCanvas->DrawTextured(ZrBakingCanvas::TRIANGLE_STRIP, 4, textured, nullptr);
        else if (name == "indexed list of 6")
            result = m_pkCanvas->DrawColoredIndexed(ZrBakingCanvas::TRIANGLE_LIST, 4, 6, colored, indices);
        else
            result = m_pkCanvas->DrawColoredIndexed(ZrBakingCanvas::TRIANGLE_LIST, 3, 6, colored, indices);
        EXPECT_EQ(row.result, result) << row.name;
        EXPECT_EQ(row.error, m_pkCanvas->GetError()) << row.name;
        EXPECT_EQ(row.draws, CanvasDraws(device)) << row.name;
    }
    // A draw larger than the device buffers so far grows them.
    ZrBakingCanvas::ColoredVertex* many = m_pkCanvas->AllocateColoredVertices(3000);
    ASSERT_NE(nullptr, many);
    ZrD3D10ClearCalls(device);
    EXPECT_TRUE(m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_LIST, 3000, many));
    EXPECT_EQ(std::vector<u32>{3000}, CanvasDraws(device));
    EXPECT_TRUE(m_pkCanvas->End());
    EXPECT_FALSE(m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, colored));
    EXPECT_EQ(u32(ZrBakingCanvas::ERROR_NOT_DRAWING), m_pkCanvas->GetError());
}

// On the OpenGL device: a red strip of three vertices over the target's left half (its centre pixel red), a green
// quad at alpha 0.5 over the right half blended over the clear, and a pixel outside both keeping the clear.
TEST_F(ZrBakingCanvasDx10Test, OnTheOpenGLDeviceAStripAndABlendedQuadReadTheirComputedColours)
{
    if (!Start(true))
        GTEST_SKIP() << "no OpenGL window";
    EnD3D10Renderer* r = m_spRenderer;
    r->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.25f, 1.0f));
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    // The whole target as the viewport, as the bakes set it (Direct3D 10 keeps the viewport across targets).
    const EnRectF whole{0.0f, 1.0f, 1.0f, 0.0f};
    r->SetScreenSpaceCameraData(&whole);
    ASSERT_TRUE(m_pkCanvas->Begin());
    ASSERT_TRUE(m_pkCanvas->SetCamera(nullptr));
    ZrBakingCanvas::ColoredVertex* strip = m_pkCanvas->AllocateColoredVertices(3);
    ASSERT_NE(nullptr, strip);
    // (0, 0), (0.5, 0), (0, 1): the triangle below the diagonal of the left half's top-left corner.
    strip[0] = {0.0f, 0.0f, 0.0f, 1, 0, 0, 1};
    strip[1] = {0.5f, 0.0f, 0.0f, 1, 0, 0, 1};
    strip[2] = {0.0f, 1.0f, 0.0f, 1, 0, 0, 1};
    EXPECT_TRUE(m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, strip));
    ZrBakingCanvas::ColoredVertex* quad = m_pkCanvas->AllocateColoredVertices(4);
    ASSERT_NE(nullptr, quad);
    quad[0] = {0.5f, 0.0f, 0.0f, 0, 1, 0, 0.5f};
    quad[1] = {1.0f, 0.0f, 0.0f, 0, 1, 0, 0.5f};
    quad[2] = {0.5f, 1.0f, 0.0f, 0, 1, 0, 0.5f};
    quad[3] = {1.0f, 1.0f, 0.0f, 0, 1, 0, 0.5f};
    EXPECT_TRUE(m_pkCanvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 4, quad));
    EXPECT_TRUE(m_pkCanvas->End());
    EXPECT_EQ(0u, m_pkCanvas->GetError());
    EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
    r->EndUsingRenderTargetGroup();
    r->EndFrame();
    r->DisplayFrame();
    ASSERT_NE(nullptr, shot);
    SaveCanvasShot(shot, "d3d10_canvas.png");
    const u8* px = shot->GetPixels();
    auto at = [&](u32 x, u32 y) { return px + (size_t(y) * CANVAS_W + x) * 4; };
    struct Probe
    {
        u32 x, y;
        u8 r, g, b;
    };
    // Green at 0.5 over the clear (0, 0, 64): (0, 128, 32) within a step of rounding.
    const Probe probes[] = {{8, 8, 255, 0, 0},   {2, 28, 255, 0, 0},  {40, 16, 0, 128, 32},
                            {63, 31, 0, 128, 32}, {31, 30, 0, 0, 64}, {24, 20, 0, 0, 64}};
    for (const Probe& p : probes) {
        const u8* c = at(p.x, p.y);
        EXPECT_NEAR(c[0], p.r, 1) << p.x << "," << p.y;
        EXPECT_NEAR(c[1], p.g, 1) << p.x << "," << p.y;
        EXPECT_NEAR(c[2], p.b, 1) << p.x << "," << p.y;
    }
    // The strip covers exactly the pixels whose centres lie below its diagonal: half the left half's 32 x 32.
    u32 red = 0;
    for (u32 y = 0; y < CANVAS_H; ++y)
        for (u32 x = 0; x < CANVAS_W / 2; ++x)
            red += at(x, y)[0] > 128;
    EXPECT_NEAR(double(red), 32.0 * 32.0 / 2.0, 32.0);
    delete shot;
}

// A source texture of two texels (red, green) drawn as a textured quad over the whole target: the left half red, the
// right half green, tinted by the vertices' colour; made from another thread, its data waits for the next frame.
TEST_F(ZrBakingCanvasDx10Test, OnTheOpenGLDeviceASourceTextureIsSampledThroughItsView)
{
    if (!Start(true))
        GTEST_SKIP() << "no OpenGL window";
    EnD3D10Renderer* r = m_spRenderer;
    EnPointer<EnPixelData> texels = new EnPixelData(2, 1, EnPixelFormat::RGBA32, 1, 1);
    const u8 rgba[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::memcpy(texels->GetPixels(), rgba, sizeof rgba);
    EnPointer<EnSourceTexture> texture = EnSourceTexture::Create(texels, EnTexture::FormatPreferences());
    ASSERT_TRUE(texture);
    ASSERT_NE(nullptr, EnD3D10TextureData::ViewOf(texture)) << "made at once on the renderer's thread";
    EnPointer<EnPixelData> other = new EnPixelData(4, 4, EnPixelFormat::BGRA32, 1, 1);
    EnPointer<EnSourceTexture> fromWorker;
    std::thread([&] { fromWorker = EnSourceTexture::Create(other, EnTexture::FormatPreferences()); }).join();
    ASSERT_TRUE(fromWorker);
    EXPECT_EQ(nullptr, EnD3D10TextureData::ViewOf(fromWorker));
    EXPECT_EQ(1u, r->GetPendingTextureCount());

    ASSERT_TRUE(r->BeginFrame());
    EXPECT_NE(nullptr, EnD3D10TextureData::ViewOf(fromWorker)) << "made at the frame's start";
    EXPECT_EQ(0u, r->GetPendingTextureCount());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    const EnRectF whole{0.0f, 1.0f, 1.0f, 0.0f};
    r->SetScreenSpaceCameraData(&whole);
    ASSERT_TRUE(m_pkCanvas->Begin());
    ZrBakingCanvas::TexturedVertex* quad = m_pkCanvas->AllocateTexturedVertices(4);
    ASSERT_NE(nullptr, quad);
    quad[0] = {0, 0, 0, 1, 1, 1, 1, 0, 0};
    quad[1] = {1, 0, 0, 1, 1, 1, 1, 1, 0};
    quad[2] = {0, 1, 0, 1, 0.5f, 1, 1, 0, 1};
    quad[3] = {1, 1, 0, 1, 0.5f, 1, 1, 1, 1};
    EXPECT_TRUE(m_pkCanvas->DrawTextured(ZrBakingCanvas::TRIANGLE_STRIP, 4, quad, texture));
    EXPECT_TRUE(m_pkCanvas->End());
    EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
    r->EndUsingRenderTargetGroup();
    r->EndFrame();
    r->DisplayFrame();
    ASSERT_NE(nullptr, shot);
    SaveCanvasShot(shot, "d3d10_canvas_textured.png");
    const u8* px = shot->GetPixels();
    const auto at = [&](u32 x, u32 y) { return px + (size_t(y) * CANVAS_W + x) * 4; };
    // Linear filtering between the two texel centres (x 16 and 48); clamped outside them. The green tint falls from
    // 1 at the top to 0.5 at the bottom.
    EXPECT_NEAR(at(4, 0)[0], 255, 1);
    EXPECT_NEAR(at(4, 0)[1], 0, 1);
    EXPECT_NEAR(at(60, 0)[0], 0, 1);
    EXPECT_NEAR(at(60, 0)[1], 255.0 * (1.0 - 0.5 * 0.5 / CANVAS_H), 1);
    EXPECT_NEAR(at(60, CANVAS_H - 1)[1], 255.0 * (0.5 + 0.5 * 0.5 / CANVAS_H), 2);
    EXPECT_NEAR(at(32, 16)[0], 255.0 * (16.5 / 32.0 * 0 + (1 - 16.5 / 32.0) * 1), 2);
    delete shot;
}

// A dynamic texture filled without alpha (its format has none) draws opaque through alpha blending, and an L8 source
// texture samples as grey: each quad over half the target reads its texels' colours.
TEST_F(ZrBakingCanvasDx10Test, OnTheOpenGLDeviceADynamicAndALuminanceTextureDrawAsOnDirect3D9)
{
    if (!Start(true))
        GTEST_SKIP() << "no OpenGL window";
    EnD3D10Renderer* r = m_spRenderer;
    EnPointer<EnDynamicTexture> dynamic =
        EnDynamicTexture::Create(2, 1, EnTexture::FormatPreferences(), false);
    ASSERT_TRUE(dynamic);
    ASSERT_NE(nullptr, EnD3D10TextureData::ViewOf(dynamic));
    EXPECT_EQ(0u, EnD3D10DynamicTextureData::GetPixelFormat().GetMask(EnPixelFormat::COMP_ALPHA));
    i32 pitch = 0;
    u8* bytes = static_cast<u8*>(dynamic->Lock(pitch));
    ASSERT_NE(nullptr, bytes);
    ASSERT_GE(pitch, 8);
    i32 second = 0;
    EXPECT_EQ(nullptr, dynamic->Lock(second)) << "one lock at a time";
    const u8 texels[8] = {255, 0, 0, 0, 0, 0, 255, 0}; // red, blue; no alpha written
    std::memcpy(bytes, texels, sizeof texels);
    EXPECT_TRUE(dynamic->Unlock());
    EXPECT_FALSE(dynamic->Unlock());
    EnPointer<EnPixelData> grey = new EnPixelData(2, 1, EnPixelFormat::L8, 1, 1);
    grey->GetPixels()[0] = 64;
    grey->GetPixels()[1] = 192;
    EnPointer<EnSourceTexture> luminance = EnSourceTexture::Create(grey, EnTexture::FormatPreferences());
    ASSERT_TRUE(luminance);
    ASSERT_NE(nullptr, EnD3D10TextureData::ViewOf(luminance));

    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    const EnRectF whole{0.0f, 1.0f, 1.0f, 0.0f};
    r->SetScreenSpaceCameraData(&whole);
    ASSERT_TRUE(m_pkCanvas->Begin());
    const auto quad = [&](f32 top, f32 bottom, EnTexture* texture) {
        ZrBakingCanvas::TexturedVertex* v = m_pkCanvas->AllocateTexturedVertices(4);
        v[0] = {0, top, 0, 1, 1, 1, 1, 0, 0};
        v[1] = {1, top, 0, 1, 1, 1, 1, 1, 0};
        v[2] = {0, bottom, 0, 1, 1, 1, 1, 0, 1};
        v[3] = {1, bottom, 0, 1, 1, 1, 1, 1, 1};
        return m_pkCanvas->DrawTextured(ZrBakingCanvas::TRIANGLE_STRIP, 4, v, texture);
    };
    EXPECT_TRUE(quad(0.0f, 0.5f, dynamic));
    EXPECT_TRUE(quad(0.5f, 1.0f, luminance));
    EXPECT_TRUE(m_pkCanvas->End());
    EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
    r->EndUsingRenderTargetGroup();
    r->EndFrame();
    r->DisplayFrame();
    ASSERT_NE(nullptr, shot);
    SaveCanvasShot(shot, "d3d10_canvas_dynamic.png");
    const u8* px = shot->GetPixels();
    const auto at = [&](u32 x, u32 y) { return px + (size_t(y) * CANVAS_W + x) * 4; };
    EXPECT_NEAR(at(2, 4)[0], 255, 1);
    EXPECT_NEAR(at(2, 4)[2], 0, 1);
    EXPECT_NEAR(at(61, 4)[2], 255, 1);
    EXPECT_NEAR(at(61, 4)[0], 0, 1);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(at(2, 28)[c], 64, 1) << c;
        EXPECT_NEAR(at(61, 28)[c], 192, 1) << c;
    }
    delete shot;
}
