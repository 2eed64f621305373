// ZrRendererManagerDx9 creation-argument tests over the recording device: the adapter choice and its rewritten name,
// multisampling corrections, full-screen modes at the desktop's size, windowed sizes beyond the desktop, the queries,
// and the brightness ramp.
#include "render/ZrRendererManagerDx9.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/config/ZrVideoSystem.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrDx9CreationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = 640;
        m_kConfig->m_uHeight = 480;
        m_kConfig->m_fAspectRatio = 4.0f / 3.0f;
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_uFrameBufferBpp = 32;
        m_kConfig->m_uDepthBufferBpp = 24;
        m_kConfig->m_uStencilBufferBpp = 8;
        m_kConfig->m_uRefreshRate = 60;
        m_kConfig->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1");
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    bool Prepare() { return ZrRendererManagerDx9::PrepareCreationParameters(m_kParameters, *m_kConfig); }
    std::string Log(u32 level) const { return ZrTestLogTextAfter(level, m_uMark); }

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    ZrDx9CreationParameters m_kParameters;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrDx9CreationTest, AnUnknownAdapterNameBecomesTheFirstAdaptersNames)
{
    m_kConfig->m_strAdapterName = ZrString16(u"Unknown");
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(0u, m_kParameters.pkAdapterDesc->GetOrdinal());
    EXPECT_TRUE(m_kConfig->m_strAdapterName == ZrString16(u"Recording device \\\\.\\DISPLAY1"));
    // A matching name is kept as it is.
    m_kConfig->m_strAdapterName = ZrString16(u"[Recording device] on \\\\.\\DISPLAY1");
    ASSERT_TRUE(Prepare());
    EXPECT_TRUE(m_kConfig->m_strAdapterName == ZrString16(u"[Recording device] on \\\\.\\DISPLAY1"));
    EXPECT_EQ(0u, ZrRendererManagerDx9::FindSystemAdapter(m_kConfig->m_strAdapterName));
    EXPECT_EQ(1u, ZrRendererManagerDx9::FindSystemAdapter(ZrString16(u"")));
    ZrString16 description, device;
    ASSERT_TRUE(ZrRendererManagerDx9::GetSystemAdapterNames(0, description, device));
    EXPECT_TRUE(description == ZrString16(u"Recording device"));
    EXPECT_FALSE(ZrRendererManagerDx9::GetSystemAdapterNames(1, description, device));
    // A profiling tool's adapter is refused.
    m_kConfig->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1 PerfHUD");
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(1u, ZrTestCountIn(Log(ZrLogger::ERROR), "NVPerfHUD is not supported in shipping builds"));
}

TEST_F(ZrDx9CreationTest, MultisamplingIsLimitedThenSwitchedOff)
{
    ZrD3D9GetHooks().m_uMaxMultisample = 8;
    m_kConfig->m_uMultiSamplesCount = 32;
    m_kConfig->m_uMultiSamplesQualityHint = 200;
    ASSERT_TRUE(Prepare());
    // 16 samples is more than the device does: off, with the warning, and the discard swap effect.
    EXPECT_EQ(0u, m_kConfig->m_uMultiSamplesCount);
    EXPECT_EQ(1u, m_kParameters.eSwapEffect);
    EXPECT_EQ(0u, m_kParameters.uiFrameBufferMode);
    EXPECT_EQ(1u, ZrTestCountIn(Log(ZrLogger::WARNING), "The requested multisampling mode is not supported. "
                                                         "Multisampling will be disabled"));
    // On a device that does 16 samples, 32 are stored as 16.
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9GetHooks().m_uMaxMultisample = 16;
    m_kConfig->m_uMultiSamplesCount = 32;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(16u, m_kConfig->m_uMultiSamplesCount);
    EXPECT_EQ(15u << 16 | m_kConfig->m_uMultiSamplesQualityHint, m_kParameters.uiFrameBufferMode);
    // Four samples the device does: kept, the quality below the levels it reports.
    m_kConfig->m_uMultiSamplesCount = 4;
    m_kConfig->m_uMultiSamplesQualityHint = 200;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(4u, m_kConfig->m_uMultiSamplesCount);
    EXPECT_LT(m_kConfig->m_uMultiSamplesQualityHint, 200u);
    EXPECT_EQ(0u, m_kParameters.eSwapEffect);
    EXPECT_EQ((3u << 16) | m_kConfig->m_uMultiSamplesQualityHint, m_kParameters.uiFrameBufferMode);
    // Flags: stencil wanted, vertical sync off.
    EXPECT_EQ(ZrDx9CreationParameters::USE_STENCIL, m_kParameters.uiUseFlags);
    EXPECT_EQ(0u, m_kParameters.uiPresentationInterval);
    EXPECT_EQ(u32(D3DFMT_D24S8), m_kParameters.eDepthStencilFormat);
    EXPECT_EQ(D3DFMT_X8R8G8B8, m_kParameters.eDisplayFormat);
}

TEST_F(ZrDx9CreationTest, FullScreenAtTheDesktopSizeNeedsAModeOfItsShape)
{
    struct Row
    {
        u32 m_uDesktopWidth, m_uDesktopHeight;
        bool m_bFound;
        u32 m_uWidth, m_uHeight;
    };
    const Row rows[] = {{2560, 1080, false, 0, 0},
                        {1280, 1024, true, 1280, 1024},
                        {1024, 768, true, 1024, 768},
                        {1920, 1080, true, 1920, 1080},
                        {1080, 1920, false, 0, 0}};
    for (const Row& row : rows) {
        ZrD3D9GetHooks().m_uDesktopWidth = row.m_uDesktopWidth;
        ZrD3D9GetHooks().m_uDesktopHeight = row.m_uDesktopHeight;
        m_kConfig->m_bFullscreen = true;
        m_kConfig->m_uWidth = m_kConfig->m_uHeight = ZrRendererConfig::DESKTOP_SIZE;
        m_kConfig->m_uRefreshRate = 70;
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(row.m_bFound, Prepare()) << row.m_uDesktopWidth;
        EXPECT_EQ(row.m_bFound ? 0u : 1u, ZrTestCountIn(Log(ZrLogger::ERROR), "Unable to find a suitable display mode."))
            << row.m_uDesktopWidth;
        if (row.m_bFound) {
            EXPECT_EQ(row.m_uWidth, m_kConfig->m_uWidth);
            EXPECT_EQ(row.m_uHeight, m_kConfig->m_uHeight);
            EXPECT_EQ(75u, m_kConfig->m_uRefreshRate); // of 60 and 75, the nearer to 70 and the first on a tie
            EXPECT_EQ(ZrDx9CreationParameters::USE_FULLSCREEN | ZrDx9CreationParameters::USE_STENCIL,
                      m_kParameters.uiUseFlags);
        }
    }
}

TEST_F(ZrDx9CreationTest, WindowedBeyondTheDesktopFallsBackToTheDefaults)
{
    ZrD3D9GetHooks().m_uDesktopWidth = 1680;
    ZrD3D9GetHooks().m_uDesktopHeight = 1050;
    m_kConfig->m_uWidth = 1920;
    m_kConfig->m_uHeight = 1080;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(800u, m_kConfig->m_uWidth);
    EXPECT_EQ(600u, m_kConfig->m_uHeight);
    EXPECT_EQ(0u, m_kParameters.uiRefreshRate);
    // A size that fits stays.
    m_kConfig->m_uWidth = 1280;
    m_kConfig->m_uHeight = 720;
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(1280u, m_kConfig->m_uWidth);
    // An explicit full-screen mode the adapter lacks is refused with its figures.
    m_kConfig->m_bFullscreen = true;
    m_kConfig->m_uWidth = 1000;
    m_kConfig->m_uHeight = 700;
    m_kConfig->m_uRefreshRate = 60;
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(1u, ZrTestCountIn(Log(ZrLogger::ERROR), "Cannot initialize the requested display mode $ 1000x700@60Hz "
                                                       "- 32 bpp"));
}

TEST_F(ZrDx9CreationTest, DisplayFormatsModesAndWideScreens)
{
    EXPECT_EQ(D3DFMT_R8G8B8, ZrRendererManagerDx9::GetDisplayFormat(1));
    EXPECT_EQ(D3DFMT_X4R4G4B4, ZrRendererManagerDx9::GetDisplayFormat(11));
    EXPECT_EQ(D3DFMT_R16F, ZrRendererManagerDx9::GetDisplayFormat(12));
    EXPECT_EQ(D3DFMT_A32B32G32R32F, ZrRendererManagerDx9::GetDisplayFormat(17));
    EXPECT_EQ(D3DFMT_UNKNOWN, ZrRendererManagerDx9::GetDisplayFormat(18));
    EXPECT_EQ(D3DFMT_UNKNOWN, ZrRendererManagerDx9::GetDisplayFormat(0));
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    EXPECT_EQ(1u, ZrRendererManagerDx9::GetSystemAdapterCount());
    const u32 modes = ZrRendererManagerDx9::GetDisplayModeCount(0);
    ASSERT_GT(modes, 0u);
    ZrDx9DisplayMode mode;
    ASSERT_TRUE(ZrRendererManagerDx9::GetDisplayMode(0, 0, mode));
    EXPECT_GT(mode.m_uWidth, 0u);
    EXPECT_FALSE(ZrRendererManagerDx9::GetDisplayMode(0, modes, mode));
    // Without a renderer, an adapter beyond the list has nothing to read.
    EXPECT_EQ(0u, ZrRendererManagerDx9::GetDisplayModeCount(5));
    EXPECT_EQ(0u, ZrRendererManagerDx9::GetCurrentAdapterIndex());
    const u32 wide[][3] = {{1280, 1024, 1}, {1920, 1080, 1}, {1700, 900, 1}, {2560, 1080, 0}, {1024, 1024, 0},
                           {0, 0, 0}};
    for (const auto& row : wide) {
        ZrDx9DisplayMode m;
        m.m_uWidth = row[0];
        m.m_uHeight = row[1];
        EXPECT_EQ(row[2] != 0, ZrRendererManagerDx9::IsWideScreenMode(m)) << row[0] << "x" << row[1];
    }
}

TEST_F(ZrDx9CreationTest, BrightnessRamps)
{
    struct Row
    {
        f32 m_fBrightness;
        u16 m_uFirst, m_uSecond, m_uLast;
    };
    const Row rows[] = {{1.0f, 65535, 65535, 65535}, {0.0f, 0, 0, 0}, {0.5f, 0, 256, 65280}};
    for (const Row& row : rows) {
        D3DGAMMARAMP ramp{};
        ZrRendererManagerDx9::BuildGammaRamp(ZrRendererManagerDx9::GetBrightnessOffset(row.m_fBrightness), ramp);
        EXPECT_EQ(row.m_uFirst, ramp.red[0]) << row.m_fBrightness;
        EXPECT_EQ(row.m_uSecond, ramp.green[1]) << row.m_fBrightness;
        EXPECT_EQ(row.m_uLast, ramp.blue[255]) << row.m_fBrightness;
        for (u32 i = 0; i < 256; ++i) {
            const i64 want = row.m_fBrightness == 0.5f ? 256 * i64(i) : row.m_uFirst;
            EXPECT_EQ(want, ramp.red[i]) << i;
            EXPECT_EQ(ramp.red[i], ramp.green[i]);
            EXPECT_EQ(ramp.red[i], ramp.blue[i]);
        }
    }
}
