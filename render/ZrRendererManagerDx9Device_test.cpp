// ZrRendererManagerDx9 over the Direct3D 9 renderer: start-up order and its failures, recreation answers, resizing,
// render targets and saved surfaces, shader libraries, the gamma ramp and the 2D canvas, on the recording device and
// offscreen on the OpenGL device (pixels read back).
#include "render/ZrRendererManagerDx9.h"

#include "core/ZrLogger.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "engine/frame/EnPixelData.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrBakingCanvasDx9.h"
#include "render/ZrGammaCorrectionClick.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
class ZrRendererManagerDx9DeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrRendererManager::Destroy();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = 640;
        m_kConfig->m_uHeight = 480;
        m_kConfig->m_fAspectRatio = 4.0f / 3.0f;
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_kShadersPath = ZrPath(u"NoShadersHere");
        m_kConfig->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1");
        m_kFolder = std::filesystem::temp_directory_path() / ("btv_rman_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_kFolder);
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrRendererManager::Destroy();
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        ZrSettings::SetFloatUnsafe("ZR_RENDERER_BRIGHTNESS", 0.5f);
        std::error_code ignored;
        std::filesystem::remove_all(m_kFolder, ignored);
    }
    ZrRendererManagerDx9* Start()
    {
        return ZrRendererManager::Create(m_kConfig.Get()) ? ZrRendererManagerDx9::Get() : nullptr;
    }
    std::string Log(u32 level) const { return ZrTestLogTextAfter(level, m_uMark); }
    ZrPath Path(const char* name) const
    {
        return ZrPath(ZrString16().FromUtf8((m_kFolder / name).string().c_str()));
    }

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    std::filesystem::path m_kFolder;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrRendererManagerDx9DeviceTest, StartsTheDirect3D9RendererWithItsFrameAndCanvas)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    EnDX9Renderer* renderer = manager->GetDX9Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer, EnDX9Renderer::GetDX9Renderer());
    EXPECT_EQ(renderer->GetDefaultRenderTargetGroup()->GetWidth(0), 640u);
    EXPECT_EQ(renderer->GetDefaultRenderTargetGroup()->GetHeight(0), 480u);
    EXPECT_EQ(manager->GetFrame()->GetRenderSteps().GetCount(), u32(ZrRendererManager::PASS_COUNT));
    EXPECT_NE(dynamic_cast<ZrBakingCanvasDx9*>(ZrBakingCanvas::GetInstance()), nullptr);
    // The shader folder does not exist: nothing to load, and no "Gamma" material for the correction click.
    EXPECT_EQ(manager->GetGammaClick(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "could not create gamma correction material"), 1u);
    // A frame runs through the device.
    manager->RenderFrame();
    manager->DisplayFrame();
    EXPECT_GE(ZrD3D9CountCalls(renderer->GetD3DDevice(), ZR_D3D9_CALL_CLEAR), 1u);
    EXPECT_GE(ZrD3D9CountCalls(renderer->GetD3DDevice(), ZR_D3D9_CALL_PRESENT), 1u);
}

TEST_F(ZrRendererManagerDx9DeviceTest, WithoutTheShaderCompilerThereIsNoRenderer)
{
    ZrD3D9GetHooks().m_bCompilerAbsent = true;
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(ZrRendererManager::Get(), nullptr);
    EXPECT_EQ(EnRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Cannot load D3DCOMPILER_DLL_W\n"), 1u);
}

TEST_F(ZrRendererManagerDx9DeviceTest, AFailedDeviceCreationIsReported)
{
    ZrD3D9GetHooks().m_uFailCreateDevice = 100;
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Cannot create the renderer\n"), 1u);
}

TEST_F(ZrRendererManagerDx9DeviceTest, RecreationAnswersAndResizing)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    EnRenderTargetGroup* group = manager->GetDX9Renderer()->GetDefaultRenderTargetGroup();
    // Answer 2: the new size.
    ASSERT_TRUE(manager->Resize(800, 600));
    EXPECT_EQ(group->GetWidth(0), 800u);
    EXPECT_EQ(group->GetHeight(0), 600u);
    EXPECT_EQ(m_kConfig->m_uWidth, 800u);
    // Answer 1: the reset fails, the old state comes back, and so does the old size.
    ZrD3D9GetHooks().m_uFailReset = 1;
    EXPECT_FALSE(manager->Resize(1024, 768));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Cannot recreate the renderer at 1024x768\n"), 1u);
    EXPECT_EQ(m_kConfig->m_uWidth, 800u);
    EXPECT_EQ(m_kConfig->m_uHeight, 600u);
    EXPECT_EQ(group->GetWidth(0), 800u);
    EXPECT_EQ(manager->GetStoredWidth(), 800u);
    // Answer 0: neither state can be set.
    ZrD3D9GetHooks().m_uFailReset = 2;
    EXPECT_FALSE(manager->Resize(1024, 768));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark,
                                  "Cannot recreate the renderer at 1024x768. Cannot restore the previous state! ***\n"),
              1u);
    // The device works again once resets do.
    ZrD3D9GetHooks().m_uFailReset = 0;
    EXPECT_TRUE(manager->Resize(640, 480));
    EXPECT_EQ(group->GetWidth(0), 640u);
    manager->RenderFrame();
    manager->DisplayFrame();
}

TEST_F(ZrRendererManagerDx9DeviceTest, RenderTargetsAndSavedSurfaces)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    EnPointer<En2DBuffer> target(manager->CreateRenderTarget(64, 32, EnDX9Renderer::FB_A8R8G8B8, 0));
    ASSERT_NE(target.Get(), nullptr);
    EXPECT_EQ(target->GetWidth(), 64u);
    EXPECT_EQ(target->GetHeight(), 32u);
    ASSERT_NE(EnDX92DBufferData::Of(target), nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(D3D_OK, EnDX92DBufferData::Of(target)->GetSurface()->GetDesc(&desc));
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Usage & D3DUSAGE_RENDERTARGET, u32(D3DUSAGE_RENDERTARGET));

    // Kind 3 is no image format.
    EXPECT_FALSE(manager->SaveSurface(target, Path("target.bmp"), 3));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark,
                                  "ZrRendererManagerDx9::SaveSurface error - unsupported image format\n"),
              1u);
    struct Row
    {
        u32 m_uKind;
        const char* m_pcName;
        const char* m_pcMagic;
    };
    for (const Row& row : {Row{1, "target.png", "\x89PNG"}, Row{2, "target.jpg", "\xFF\xD8\xFF"}}) {
        ASSERT_TRUE(manager->SaveSurface(target, Path(row.m_pcName), row.m_uKind)) << row.m_pcName;
        std::ifstream file(m_kFolder / row.m_pcName, std::ios::binary);
        std::string head(std::strlen(row.m_pcMagic), '\0');
        file.read(head.data(), std::streamsize(head.size()));
        EXPECT_EQ(head, row.m_pcMagic) << row.m_pcName;
    }
    EXPECT_FALSE(manager->SaveSurface(nullptr, Path("none.png"), 1));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark,
                                  "ZrRendererManagerDx9::SaveOffscreenScreenshot error - D3DXSaveSurfaceToFile failed\n"),
              1u);
}

TEST_F(ZrRendererManagerDx9DeviceTest, FullScreenBrightnessSetsTheRampAndWindowedNeedsNoClick)
{
    m_kConfig->m_bFullscreen = true;
    m_kConfig->m_uRefreshRate = 60;
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    IDirect3DDevice9* device = manager->GetDX9Renderer()->GetD3DDevice();
    struct Row
    {
        f32 m_fBrightness;
        u16 m_auEntries[3]; // entries 0, 1 and 255
    };
    const Row rows[] = {{1.0f, {65535, 65535, 65535}}, {0.0f, {0, 0, 0}}, {0.5f, {0, 256, 65280}}};
    for (const Row& row : rows) {
        manager->SetBrightness(row.m_fBrightness);
        D3DGAMMARAMP ramp{};
        device->GetGammaRamp(0, &ramp);
        EXPECT_EQ(ramp.red[0], row.m_auEntries[0]) << row.m_fBrightness;
        EXPECT_EQ(ramp.green[1], row.m_auEntries[1]) << row.m_fBrightness;
        EXPECT_EQ(ramp.blue[255], row.m_auEntries[2]) << row.m_fBrightness;
    }
    // Windowed: no ramp is set, and without a correction click there is nothing to switch.
    m_kConfig->m_bFullscreen = false;
    manager->SetBrightness(1.0f);
    D3DGAMMARAMP ramp{};
    device->GetGammaRamp(0, &ramp);
    EXPECT_EQ(ramp.red[255], 65280);
    EXPECT_TRUE(manager->ApplyGamma());
}

TEST_F(ZrRendererManagerDx9DeviceTest, ShaderLibrariesNeedAnEffectFile)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    // No folder: nothing to load.
    EXPECT_TRUE(manager->LoadShaderLibraries(Path("absent")));
    // A folder without an effect file.
    std::filesystem::create_directories(m_kFolder / "Empty");
    std::ofstream(m_kFolder / "Empty" / "notes.txt") << "no effect\n";
    EXPECT_FALSE(manager->LoadShaderLibraries(Path("Empty")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Error loading FX shaders from "), 1u);
    // One in a folder below, found by recursing.
    std::filesystem::create_directories(m_kFolder / "Shaders" / "Post");
    std::ofstream(m_kFolder / "Shaders" / "Post" / "Gamma.FX") << "technique Gamma { pass P0 { } }\n";
    ASSERT_TRUE(manager->LoadShaderLibraries(Path("Shaders")));
    ASSERT_NE(EnShaderFactory::GetInstance(), nullptr);
    EXPECT_NE(ZrRendererManagerDx9::GetEffectLibrary(), nullptr);
    manager->ReleaseShaders();
    EXPECT_EQ(ZrRendererManagerDx9::GetEffectLibrary(), nullptr);
    // No folder at all: no effect file.
    EnShaderLibraryBase* library = nullptr;
    EXPECT_FALSE(ZrRendererManagerDx9::CreateShaderLibrary(nullptr, manager->GetRenderer(), 0, nullptr, false, library));
    EXPECT_EQ(library, nullptr);
}

TEST_F(ZrRendererManagerDx9DeviceTest, CanvasCountsTransformAndLostDevice)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    auto* canvas = dynamic_cast<ZrBakingCanvasDx9*>(ZrBakingCanvas::GetInstance());
    ASSERT_NE(canvas, nullptr);
    EnDX9Renderer* renderer = manager->GetDX9Renderer();
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    const ZrBakingCanvas::ColoredVertex v[5] = {
        {0, 0, 0, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 1}};
    ASSERT_TRUE(canvas->Begin());
    const u32 draws = ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW);
    EXPECT_FALSE(canvas->DrawColored(ZrBakingCanvas::LINE_LIST, 5, v));
    EXPECT_EQ(canvas->GetError(), u32(ZrBakingCanvas::ERROR_BAD_COUNT));
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW), draws);
    ZrBakingCanvas::ClearError(canvas);
    ASSERT_TRUE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
    ZrD3D9CallRecord calls[1];
    ASSERT_EQ(ZrD3D9GetCalls(device, calls, 1), 1u);
    EXPECT_EQ(calls[0].m_eCall, u32(ZR_D3D9_CALL_DRAW));
    EXPECT_EQ(calls[0].m_uA, u32(D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(calls[0].m_uB, 1u);
    EXPECT_NE(calls[0].m_kStates.m_pVertexShader, nullptr);
    EXPECT_NE(calls[0].m_kStates.m_pPixelShader, nullptr);
    // Without a camera: 0 to 1 across the 640 x 480 target onto clip space, with the half-pixel shift.
    const f32* m = canvas->GetTransform();
    const f32 expected[16] = {2, 0, 0, -1.0f - 1.0f / 640.0f, 0, -2, 0, 1.0f + 1.0f / 480.0f, 0, 0, 0, 0, 0, 0, 0, 1};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    // Indexed: an index past the vertices is refused before the device sees it.
    const u32 indices[3] = {0, 1, 7};
    EXPECT_FALSE(canvas->DrawColoredIndexed(ZrBakingCanvas::TRIANGLE_LIST, 5, 3, v, indices));
    ZrBakingCanvas::ClearError(canvas);
    const u32 good[3] = {0, 1, 2};
    EXPECT_TRUE(canvas->DrawColoredIndexed(ZrBakingCanvas::TRIANGLE_LIST, 5, 3, v, good));
    // A lost device: status 6, nothing drawn.
    ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICELOST;
    const u32 before = ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW);
    EXPECT_FALSE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
    EXPECT_EQ(canvas->GetError(), u32(ZrBakingCanvas::ERROR_DEVICE_LOST));
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW), before);
    ZrD3D9GetHooks().m_hrCooperativeLevel = D3D_OK;
    // A pass without alpha writes masks the alpha channel while it draws and gives it back at its end.
    ASSERT_TRUE(canvas->SetAlphaWrite(false));
    ASSERT_TRUE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
    DWORD mask = 0;
    ASSERT_EQ(device->GetRenderState(D3DRS_COLORWRITEENABLE, &mask), D3D_OK);
    EXPECT_EQ(mask, 0x7u);
    EXPECT_TRUE(canvas->End());
    ASSERT_EQ(device->GetRenderState(D3DRS_COLORWRITEENABLE, &mask), D3D_OK);
    EXPECT_EQ(mask, 0xFu);
    EXPECT_TRUE(renderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(renderer->EndFrame());
}

// The canvas sets its transform through the constant cache: a mesh's write of the value the register held before
// the canvas drew still reaches the device.
TEST_F(ZrRendererManagerDx9DeviceTest, AMeshsConstantAfterTheCanvasReachesTheDevice)
{
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    auto* canvas = dynamic_cast<ZrBakingCanvasDx9*>(ZrBakingCanvas::GetInstance());
    ASSERT_NE(canvas, nullptr);
    EnDX9Renderer* renderer = manager->GetDX9Renderer();
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    EnDX9RenderStateCache* cache = renderer->GetRenderStateCache();
    EnDX9ShaderConstantCache* constants = cache->GetShaderConstantCache();
    ASSERT_NE(constants, nullptr);
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    const ZrBakingCanvas::ColoredVertex v[3] = {{0, 0, 0, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 1}};
    // The vertex float calls since the clear, as (start, count).
    auto vertexFloatCalls = [&] {
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
        std::vector<std::pair<u32, u32>> out;
        for (const ZrD3D9CallRecord& r : calls)
            if (r.m_eCall == ZR_D3D9_CALL_SET_CONSTANTS && r.m_uA == EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT)
                out.emplace_back(r.m_uB, r.m_uC);
        return out;
    };
    ASSERT_TRUE(canvas->Begin());
    ZrD3D9ClearCalls(device);
    ASSERT_TRUE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
    // The transform's four registers.
    std::vector<std::pair<u32, u32>> calls = vertexFloatCalls();
    ASSERT_FALSE(calls.empty());
    const u32 reg = calls.back().first + calls.back().second - 4;
    const f32* canvasValue = static_cast<const f32*>(constants->GetRegister(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT, reg));
    EXPECT_EQ(0, std::memcmp(canvasValue, canvas->GetTransform(), 16 * sizeof(f32)));
    // A mesh's matrix in those registers, then the canvas again, then the mesh's same matrix.
    f32 mesh[16] = {};
    mesh[0] = mesh[5] = mesh[10] = mesh[15] = 0.5f;
    for (u32 round = 0; round < 2; ++round) {
        ZrD3D9ClearCalls(device);
        ASSERT_TRUE(constants->SetVertexShaderConstantF(reg, mesh, 4));
        cache->CommitShaderConstants();
        calls = vertexFloatCalls();
        ASSERT_EQ(calls.size(), 1u) << round;
        EXPECT_LE(calls[0].first, reg) << round;
        EXPECT_GE(calls[0].first + calls[0].second, reg + 4) << round;
        ZrD3D9ClearCalls(device);
        ASSERT_TRUE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
        EXPECT_FALSE(vertexFloatCalls().empty()) << round;
    }
    // Equal writes with nothing between them stay in the cache.
    ZrD3D9ClearCalls(device);
    ASSERT_TRUE(canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 3, v));
    EXPECT_TRUE(vertexFloatCalls().empty());
    EXPECT_TRUE(canvas->End());
    EXPECT_TRUE(renderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(renderer->EndFrame());
}

//-----------------------------------------------------------------------------
// offscreen on the OpenGL device
//-----------------------------------------------------------------------------
namespace
{
// A HUD click drawing one colored quad over (0.25, 0.25)-(0.75, 0.75) through the canvas.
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
        m_bDrawn = canvas && canvas->Begin() && canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 4, quad) &&
                   canvas->End();
    }
    bool m_bDrawn = false;
};

bool Near(u8 a, u8 b) { return (a > b ? a - b : b - a) <= 2; }
} // namespace

TEST_F(ZrRendererManagerDx9DeviceTest, OffscreenWindowClearsToTheBackgroundAndDrawsTheCanvasQuad)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
    ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
    ZrPlatformWindow* window = ZrPlatformCreateWindow("manager", 0, 0, 640, 480);
    ZrPlatformSetOpenGLWindows(false);
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
    ASSERT_NE(window, nullptr);
    ZrSettings::SetRgb("ZR_RENDERER_MANAGER_BACKGROUND_COLOR", ZrSettings::RIGHTS_CONFIG, ZrColor(0.25f, 0.5f, 0.75f));
    m_kConfig->m_hWindow = window;
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    EnDX9Renderer* renderer = manager->GetDX9Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer->GetDriverDescription()).find("OpenGL"), std::string::npos);

    // The clear alone.
    manager->RenderFrame();
    EnPointer<EnPixelData> shot(renderer->TakeScreenShot(nullptr, nullptr));
    ASSERT_NE(shot.Get(), nullptr);
    ASSERT_EQ(shot->GetWidth(), 640u);
    const u8 clear[3] = {63, 127, 191};
    u32 wrong = 0;
    for (u32 i = 0; i < 640 * 480; ++i) {
        const u8* p = shot->GetPixels() + i * 4;
        if (!Near(p[2], clear[0]) || !Near(p[1], clear[1]) || !Near(p[0], clear[2]))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    manager->DisplayFrame();

    // The red quad in the HUD slot.
    EnPointer<CanvasQuadClick> click(new CanvasQuadClick());
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->AddClick(click);
    manager->RenderFrame();
    EXPECT_TRUE(click->m_bDrawn) << ZrBakingCanvas::GetInstance()->GetError();
    shot = renderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_NE(shot.Get(), nullptr);
    struct Probe
    {
        u32 m_uX, m_uY;
        u8 m_uR, m_uG, m_uB;
    };
    const Probe probes[] = {{320, 240, 255, 0, 0}, {10, 10, 63, 127, 191},  {170, 130, 255, 0, 0},
                            {470, 350, 255, 0, 0}, {150, 240, 63, 127, 191}, {490, 240, 63, 127, 191},
                            {320, 110, 63, 127, 191}, {320, 370, 63, 127, 191}};
    for (const Probe& probe : probes) {
        const u8* p = shot->GetPixels() + (probe.m_uY * 640 + probe.m_uX) * 4;
        EXPECT_TRUE(Near(p[2], probe.m_uR) && Near(p[1], probe.m_uG) && Near(p[0], probe.m_uB))
            << probe.m_uX << "," << probe.m_uY << ": " << u32(p[2]) << " " << u32(p[1]) << " " << u32(p[0]);
    }
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        EXPECT_TRUE(manager->SaveSurface(renderer->GetDefaultBackBuffer(),
                                         ZrPath(ZrString16().FromUtf8((std::string(dir) + "/manager_quad.png").c_str())),
                                         1));
    }
    manager->DisplayFrame();
    manager->GetRenderPass(ZrRendererManager::PASS_HUD)->RemoveClick(click);
    ZrSettings::SetRgb("ZR_RENDERER_MANAGER_BACKGROUND_COLOR", ZrSettings::RIGHTS_CONFIG, ZrColor(1.0f, 1.0f, 1.0f));
    ZrRendererManager::Destroy();
    EnDX9Renderer::ShutdownDirect3D();
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
}

TEST_F(ZrRendererManagerDx9DeviceTest, TheWindowedCorrectionClickCarriesTheOffsetAndIsOffInFullScreen)
{
    m_kConfig->m_kShadersPath = ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Shaders"));
    ZrRendererManagerDx9* manager = Start();
    ASSERT_NE(manager, nullptr);
    auto* click = dynamic_cast<ZrGammaCorrectionClick*>(manager->GetGammaClick());
    ASSERT_NE(click, nullptr) << Log(ZrLogger::ERROR);
    EXPECT_STREQ(click->GetName(), "Windowed gamma correction click");
    ZrRenderPass* pass = manager->GetRenderPass(ZrRendererManager::PASS_COLOR_CORRECTION);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->GetClickCount(), 1u);
    // Windowed at start: on, at the default brightness's offset 0.
    EXPECT_TRUE(click->GetActive());
    EXPECT_FLOAT_EQ(click->m_fGamma, 0.0f);
    const struct
    {
        f32 m_fBrightness;
        f32 m_fOffset;
    } rows[] = {{0.75f, 0.5f}, {0.25f, -0.5f}, {1.0f, 1.0f}};
    for (const auto& row : rows) {
        manager->SetBrightness(row.m_fBrightness);
        EXPECT_TRUE(click->GetActive());
        EXPECT_FLOAT_EQ(click->m_fGamma, row.m_fOffset);
    }
    // Full screen: the ramp does it and the click is off.
    m_kConfig->m_bFullscreen = true;
    EXPECT_TRUE(manager->ApplyGamma());
    EXPECT_FALSE(click->GetActive());
    // A new default frame replaces the click rather than adding a second.
    manager->CreateDefaultFrame();
    EXPECT_NE(manager->GetGammaClick(), nullptr);
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_COLOR_CORRECTION)->GetClickCount(), 1u);
}
