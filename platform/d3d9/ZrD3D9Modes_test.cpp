// ZrD3D9 display modes: the OpenGL kind lists the display's own modes (SDL's offscreen driver here) and the window
// sizes from 800 x 600 to 1920 x 1080, each once, with the desktop as SDL reports it (or the hooks' when asked); the
// recording kind keeps its fixed list and the hooks' desktop.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

namespace
{
struct Direct3D
{
    explicit Direct3D(EZrD3D9DeviceKind kind)
    {
        ZrD3D9SetDeviceKind(kind);
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    }
    ~Direct3D()
    {
        if (m_pD3D)
            m_pD3D->Release();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    IDirect3D9* m_pD3D = nullptr;
};

bool Lists(IDirect3D9* d3d, u32 width, u32 height, u32 rate)
{
    for (UINT i = 0; i < d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8); ++i) {
        D3DDISPLAYMODE mode{};
        if (d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode) == D3D_OK && mode.Width == width &&
            mode.Height == height && (rate == 0 || mode.RefreshRate == rate))
            return true;
    }
    return false;
}
} // namespace

TEST(ZrD3D9ModesTest, TheOpenGLKindListsTheDisplaysModesAndTheWindowSizes)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ZrPlatformDisplayMode listed[64];
    const u32 count = ZrPlatformGetDisplayModes(listed, 64);
    ZrPlatformDisplayMode desktop{};
    const bool hasDesktop = ZrPlatformGetDesktopMode(&desktop);
    {
        Direct3D direct3d(ZR_D3D9_DEVICE_GL);
        IDirect3D9* d3d = direct3d.m_pD3D;
        ASSERT_NE(d3d, nullptr);
        const UINT modes = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
        EXPECT_GE(modes, 10u);
        EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), modes);
        EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
        EXPECT_EQ(d3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
        // Every mode once; the format is the one asked for.
        std::set<std::tuple<u32, u32, u32>> seen;
        for (UINT i = 0; i < modes; ++i) {
            D3DDISPLAYMODE mode{};
            ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_R5G6B5, i, &mode), D3D_OK);
            EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
            EXPECT_GT(mode.RefreshRate, 0u);
            EXPECT_TRUE(seen.insert({mode.Width, mode.Height, mode.RefreshRate}).second) << mode.Width << "x" << mode.Height;
        }
        D3DDISPLAYMODE beyond{};
        EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, modes, &beyond), D3DERR_INVALIDCALL);
        for (u32 i = 0; i < count; ++i)
            EXPECT_TRUE(Lists(d3d, listed[i].m_uWidth, listed[i].m_uHeight, listed[i].m_uRefreshRate))
                << listed[i].m_uWidth << "x" << listed[i].m_uHeight;
        for (const auto& [w, h] : {std::pair<u32, u32>{800, 600}, {1280, 720}, {1680, 1050}, {1920, 1080}})
            EXPECT_TRUE(Lists(d3d, w, h, 60)) << w << "x" << h;
        EXPECT_FALSE(Lists(d3d, 1920, 1081, 0));
        D3DDISPLAYMODE current{};
        ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &current), D3D_OK);
        if (hasDesktop) {
            EXPECT_EQ(current.Width, desktop.m_uWidth);
            EXPECT_EQ(current.Height, desktop.m_uHeight);
        }
    }
    // Asked by the hooks, the OpenGL kind takes their desktop instead of the display's (for a frame larger than the
    // offscreen display's desktop).
    ZrD3D9GetHooks().m_bGLDesktopFromHooks = true;
    ZrD3D9GetHooks().m_uDesktopWidth = 1680;
    ZrD3D9GetHooks().m_uDesktopHeight = 1050;
    {
        Direct3D direct3d(ZR_D3D9_DEVICE_GL);
        IDirect3D9* d3d = direct3d.m_pD3D;
        ASSERT_NE(d3d, nullptr);
        D3DDISPLAYMODE current{};
        ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &current), D3D_OK);
        EXPECT_EQ(current.Width, 1680u);
        EXPECT_EQ(current.Height, 1050u);
        EXPECT_TRUE(Lists(d3d, 1280, 720, 60));
    }
    ZrD3D9ResetHooks();
    ZrPlatformVideoStop();
    // Without the video subsystem nothing is listed.
    EXPECT_EQ(ZrPlatformGetDisplayModes(listed, 64), 0u);
}

TEST(ZrD3D9ModesTest, TheRecordingKindKeepsItsFixedListAndTheHooksDesktop)
{
    ZrD3D9ResetHooks();
    ZrD3D9GetHooks().m_uDesktopWidth = 1680;
    ZrD3D9GetHooks().m_uDesktopHeight = 1050;
    {
        Direct3D direct3d(ZR_D3D9_DEVICE_RECORDING);
        IDirect3D9* d3d = direct3d.m_pD3D;
        ASSERT_NE(d3d, nullptr);
        EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 12u);
        EXPECT_TRUE(Lists(d3d, 640, 480, 75));
        EXPECT_FALSE(Lists(d3d, 1680, 1050, 0));
        D3DDISPLAYMODE current{};
        ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &current), D3D_OK);
        EXPECT_EQ(current.Width, 1680u);
        EXPECT_EQ(current.Height, 1050u);
    }
    ZrD3D9ResetHooks();
}
