// ZrRendererManagerDx10 tests over the recording device: the creation arguments and their corrections (adapter and
// display names, depth format, multisampling, window), creation, the window's swap chain made again and resized,
// the operations not there yet, and the "dx10" choice running its own manager, or Direct3D 9 with one line when it
// cannot start; on the OpenGL device, the frame's clear and a resize.
#include "render/ZrRendererManagerDx10.h"

#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "engine/frame/EnPixelData.h"
#include "render/ZrBakingCanvasDx10.h"
#include "render/ZrRendererManagerDx9.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBakingCanvas.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The manager's device part, reached without the whole start.
class Dx10TestManager : public ZrRendererManagerDx10
{
public:
    bool MakeRenderer(ZrRendererConfigWin32* config)
    {
        m_pkRenderer = CreateRenderer(config);
        EnAddRef(m_pkRenderer);
        m_kConfig = config;
        if (m_pkRenderer) {
            m_pkTargetGroup = m_pkRenderer->GetDefaultRenderTargetGroup();
            EnAddRef(m_pkTargetGroup);
        }
        return m_pkRenderer != nullptr;
    }
    bool Reset(u32 width, u32 height) { return ResetDevice(width, height); }
    bool SaveBack() { return SaveBackBuffer(ZrPath(u"shot.png"), 1); }
};

class ZrRendererManagerDx10Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrD3D10ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        m_kLibrary.Start();
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX10;
        m_kConfig->m_uWidth = 800;
        m_kConfig->m_uHeight = 600;
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_uFrameBufferBpp = 32;
        m_kConfig->m_uRefreshRate = 60;
        m_kConfig->m_strAdapterName = ZrString16(u"Unknown");
        // The recording device never reaches the window: any handle stands for the application's.
        m_kConfig->m_hWindow = reinterpret_cast<ZrPlatformWindow*>(uintptr_t(0x1000));
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrRendererManager::Destroy();
        m_kParameters.spSystemDesc.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        // A manager on the OpenGL device leaves that device kind chosen for every later enumeration.
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    bool Prepare() { return ZrRendererManagerDx10::PrepareDx10CreationParameters(m_kParameters, *m_kConfig); }
    u32 Count(u32 level, const char* text) const { return ZrTestCountLogAfter(level, m_uMark, text); }

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    ZrDx10CreationParameters m_kParameters;
    u32 m_uMark = 0;
    ZrTestD3D10Library m_kLibrary;
};
} // namespace

TEST_F(ZrRendererManagerDx10Test, AnUnknownAdapterTakesTheFirstAdapterAndOutputAndKeepsTheDisplaysName)
{
    ASSERT_TRUE(Prepare());
    ASSERT_NE(nullptr, m_kParameters.pkOutputDesc);
    EXPECT_EQ(m_kParameters.spSystemDesc->GetAdapter(0), m_kParameters.pkAdapterDesc);
    EXPECT_EQ(m_kParameters.pkAdapterDesc->GetOutput(0), m_kParameters.pkOutputDesc);
    EXPECT_EQ(0u, m_kParameters.m_uAdapter);
    EXPECT_EQ(0u, m_kParameters.m_uOutput);
    EXPECT_EQ(1u, Count(ZrLogger::WARNING, "Cannot find adapter \"Unknown\". Switching to adapter"));
    EXPECT_EQ(1u, Count(ZrLogger::WARNING, "Cannot find display"));
    const ZrString16 display(m_kParameters.pkOutputDesc->GetDesc().DeviceName);
    EXPECT_TRUE(m_kConfig->m_strAdapterName == display);
    // A save stores that name.
    ASSERT_TRUE(m_kConfig->Save());
    EXPECT_TRUE(ZrSettings::GetString16Unsafe("ZR_RENDERER_ADAPTER_NAME") == display);
    // One setting names both: the display's name finds no adapter, so a later start switches (and warns) alike
    // and ends with the same name.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDx10CreationParameters again;
    ASSERT_TRUE(ZrRendererManagerDx10::PrepareDx10CreationParameters(again, *m_kConfig));
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Cannot find adapter"));
    EXPECT_TRUE(m_kConfig->m_strAdapterName == display);

    // The record describes the window's chain.
    const DXGI_SWAP_CHAIN_DESC& d = m_kParameters.m_kSwapChainDesc;
    EXPECT_EQ(800u, d.BufferDesc.Width);
    EXPECT_EQ(u32(DXGI_FORMAT_R8G8B8A8_UNORM), u32(d.BufferDesc.Format));
    EXPECT_EQ(m_kConfig->m_hWindow, d.OutputWindow);
    EXPECT_EQ(1, d.Windowed);
    EXPECT_EQ(0x60u, d.BufferUsage);
    EXPECT_TRUE(m_kParameters.m_bCreateDefaultSwapChain);
    EXPECT_TRUE(m_kParameters.m_bAssociateWindow);
    EXPECT_EQ(u32(DXGI_FORMAT_D24_UNORM_S8_UINT), m_kParameters.m_eDepthStencilFormat);
}

TEST_F(ZrRendererManagerDx10Test, DepthMultisamplingAndTheWindowAreCorrectedOrRefused)
{
    m_kConfig->m_uDepthBufferBpp = 16;
    m_kConfig->m_uStencilBufferBpp = 0;
    m_kConfig->m_uMultiSamplesCount = 0;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(24u, m_kConfig->m_uDepthBufferBpp);
    EXPECT_EQ(8u, m_kConfig->m_uStencilBufferBpp);
    EXPECT_EQ(1u, Count(ZrLogger::WARNING, "Currently only a D24S8 format is supported"));
    EXPECT_EQ(1u, m_kParameters.m_kSwapChainDesc.SampleDesc.Count) << "a count of 0 reaches the device as 1";

    // A count the device cannot do is switched off; a quality hint beyond its levels comes down.
    m_kConfig->m_uMultiSamplesCount = 3;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(1u, m_kParameters.m_kSwapChainDesc.SampleDesc.Count);
    EXPECT_EQ(1u, Count(ZrLogger::WARNING, "Multisampling will be disabled"));
    m_kConfig->m_uMultiSamplesCount = 4;
    m_kConfig->m_uMultiSamplesQualityHint = 99;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(4u, m_kParameters.m_kSwapChainDesc.SampleDesc.Count);
    EXPECT_EQ(3u, m_kConfig->m_uMultiSamplesQualityHint);

    m_kConfig->m_hWindow = nullptr;
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(1u, Count(ZrLogger::ERROR, "Cannot find a window attached to this application"));
}

TEST_F(ZrRendererManagerDx10Test, FullScreenTakesADisplayModeAndItsRefreshRate)
{
    m_kConfig->m_bFullscreen = true;
    m_kConfig->m_uWidth = 1920;
    m_kConfig->m_uHeight = 1080;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(60u, m_kConfig->m_uRefreshRate);
    EXPECT_EQ(0, m_kParameters.m_kSwapChainDesc.Windowed);
    // The desktop's size when asked for.
    m_kConfig->m_uWidth = ZrRendererConfig::DESKTOP_SIZE;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(1920u, m_kConfig->m_uWidth);
    EXPECT_EQ(1080u, m_kConfig->m_uHeight);
    m_kConfig->m_uWidth = 1000;
    m_kConfig->m_uHeight = 700;
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(1u, Count(ZrLogger::ERROR, "Cannot find a compatible 1000x700 - 32 bpp display mode"));
}

TEST_F(ZrRendererManagerDx10Test, ThePerfHudAdapterIsRefused)
{
    ZrD3D10GetHooks().m_eProfile = ZR_D3D10_PROFILE_PERFHUD;
    EnPointer<EnD3D10SystemDesc> system;
    EnD3D10SystemDesc::GetSystemDesc(system);
    ASSERT_EQ(2u, system->GetAdapterCount());
    m_kConfig->m_strAdapterName = ZrString16(system->GetAdapter(1)->GetDescription());
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(1u, Count(ZrLogger::ERROR, "NVPerfHUD is not supported in shipping builds"));
}

TEST_F(ZrRendererManagerDx10Test, TheRendererIsMadeRecreatedWithADefaultGroupAndResized)
{
    m_kConfig->m_bVertSync = false;
    Dx10TestManager test;
    ASSERT_TRUE(test.MakeRenderer(m_kConfig.Get()));
    EnD3D10Renderer* renderer = test.GetD3D10Renderer();
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(0u, renderer->GetPresentInterval());
    EXPECT_EQ(800u, renderer->GetDefaultRenderTargetGroup()->GetWidth(0));

    // The window's chain made again: a default group remains, and the manager draws into it.
    m_kConfig->m_bVertSync = true;
    ASSERT_TRUE(test.RecreateRenderer(m_kConfig.Get()));
    ASSERT_NE(nullptr, renderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(renderer->GetDefaultRenderTargetGroup(), test.GetRenderTargetGroup());
    EXPECT_EQ(1u, renderer->GetSwapChainGroupCount());
    EXPECT_EQ(1u, renderer->GetPresentInterval());
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    ASSERT_TRUE(renderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());

    ASSERT_TRUE(test.Reset(1024, 768));
    EXPECT_EQ(1024u, renderer->GetDefaultRenderTargetGroup()->GetWidth(0));
    EXPECT_EQ(800u, m_kConfig->m_uWidth) << "the configuration is not changed";

    // Not there yet for Direct3D 10.
    EXPECT_EQ(nullptr, test.CreateRenderTarget(64, 64, 2, 256));
    EXPECT_FALSE(test.SaveSurface(renderer->GetDefaultBackBuffer(), ZrPath(u"shot.png"), 1));
    EXPECT_FALSE(test.ApplyGamma());
    EXPECT_FALSE(test.SaveBack());
    EXPECT_EQ(1u, Count(ZrLogger::ERROR, "ZrRendererManagerDx10::CreateRenderTarget not implemented yet"));
    EXPECT_EQ(2u, Count(ZrLogger::ERROR, "ZrRendererManagerDx10::SaveSurface not implemented yet"));
    EXPECT_EQ(1u, Count(ZrLogger::ERROR, "ZrRendererManagerDx10::ApplyGamma not implemented yet"));
}

TEST_F(ZrRendererManagerDx10Test, TheDirect3D10ChoiceRunsItsOwnManagerAndItsCanvas)
{
    ASSERT_NE(nullptr, ZrRendererManager::GetFactory(ZrRendererConfig::RENDERER_TYPE_DX10));
    ASSERT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
    EXPECT_EQ(0u, Count(ZrLogger::WARNING, "running Direct3D 9"));
    EXPECT_EQ(nullptr, ZrRendererManagerDx9::Get());
    ASSERT_NE(nullptr, ZrRendererManagerDx10::Get());
    EXPECT_EQ(EnRenderer::RENDERER_ID_D3D10, EnRenderer::GetRenderer()->GetRendererID());
    EXPECT_NE(nullptr, dynamic_cast<ZrBakingCanvasDx10*>(ZrBakingCanvas::GetInstance()));
    ZrRendererManager::Destroy();
    EXPECT_FALSE(ZrBakingCanvas::HasInstance());
    for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
        EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
}

TEST_F(ZrRendererManagerDx10Test, WithoutTheDirect3D10ModuleTheChoiceRunsDirect3D9WithOneLine)
{
    ZrD3D10GetHooks().m_bD3D10Absent = true;
    ASSERT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
    EXPECT_EQ(1u, Count(ZrLogger::WARNING, "the Direct3D 10 renderer manager did not start; running Direct3D 9"));
    EXPECT_NE(nullptr, ZrRendererManagerDx9::Get());
    EXPECT_EQ(nullptr, ZrRendererManagerDx10::Get());
    EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_SWAP_CHAIN)) << "the Direct3D 10 renderer went with its manager";
    EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_DEVICE));
}

// On the OpenGL device in an offscreen window, the manager's frame clears to ZR_RENDERER_MANAGER_BACKGROUND_COLOR
// (read back through the renderer's screenshot, within 2/255), and a resize of the frame, as the window's resize
// asks it, resizes the window's swap chain: the next frame's screenshot has the new size and the same clear.
TEST_F(ZrRendererManagerDx10Test, OnTheOpenGLDeviceTheFrameClearsToTheBackgroundAndAResizeResizesTheChain)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!ZrPlatformVideoStart())
        GTEST_SKIP() << "no video";
    ZrPlatformSetOpenGLWindows(true);
    ZrPlatformWindow* window = ZrPlatformCreateWindow("dx10 manager", 0, 0, 640, 480);
    ZrPlatformSetOpenGLWindows(false);
    if (!window) {
        ZrPlatformVideoStop();
        GTEST_SKIP() << "no OpenGL window";
    }
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
    ZrSettings::SetRgb("ZR_RENDERER_MANAGER_BACKGROUND_COLOR", ZrSettings::RIGHTS_CONFIG, ZrColor(0.25f, 0.5f, 0.75f));
    m_kConfig->m_hWindow = window;
    m_kConfig->m_uWidth = 640;
    m_kConfig->m_uHeight = 480;
    ASSERT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
    ZrRendererManager* manager = ZrRendererManager::Get();
    ASSERT_NE(nullptr, ZrRendererManagerDx10::Get());
    EXPECT_EQ(ZR_D3D10_DEVICE_GL, ZrD3D10GetDeviceKind());
    EnRenderer* renderer = manager->GetRenderer();
    ASSERT_NE(nullptr, renderer);
    const auto CheckClear = [&](u32 width, u32 height) {
        manager->RenderFrame();
        EnPointer<EnPixelData> shot(renderer->TakeScreenShot(nullptr, nullptr));
        ASSERT_TRUE(shot);
        ASSERT_EQ(width, shot->GetWidth());
        ASSERT_EQ(height, shot->GetHeight());
        // The Direct3D 10 back buffer holds R, G, B, A.
        const u8 clear[3] = {64, 128, 191};
        u32 wrong = 0;
        for (u32 i = 0; i < width * height; ++i)
            for (u32 c = 0; c < 3; ++c)
                wrong += std::abs(int(shot->GetPixels()[i * 4 + c]) - int(clear[c])) > 2;
        EXPECT_EQ(0u, wrong) << "first pixel " << u32(shot->GetPixels()[0]) << " " << u32(shot->GetPixels()[1]) << " "
                             << u32(shot->GetPixels()[2]);
        manager->DisplayFrame();
    };
    CheckClear(640, 480);
    ASSERT_TRUE(manager->Resize(800, 450));
    CheckClear(800, 450);
    ZrSettings::SetRgb("ZR_RENDERER_MANAGER_BACKGROUND_COLOR", ZrSettings::RIGHTS_CONFIG, ZrColor(1.0f, 1.0f, 1.0f));
    ZrRendererManager::Destroy();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
}
