// ZrGuiGameFixture: GUI tests in game mode on the OpenGL device offscreen: the Flash manager draws through the
// device, the input events manager picks and the GUI manager's overlay router feeds the picked movie from a mouse
// the test holds; Game() gives the test driver that road, Frame() draws the overlays in a "HUD" pass and returns the
// picture (saved under $BTV_FLASH_SHOT_DIR when set).
#pragma once

#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnInputSystem.h"
#include "gui/ZrGuiManager.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrGuiHeldInput.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ZrGuiGameFixture : public ZrGuiLayoutFixture
{
protected:
    // The back buffer's size (the offscreen window's).
    explicit ZrGuiGameFixture(u32 width = WIDTH, u32 height = HEIGHT) : m_uWidth(width), m_uHeight(height) {}
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        // The OpenGL device on an offscreen window, and the Flash manager drawing through it.
        ZrFlashManager::Destroy();
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(ZrPlatformVideoStart());
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
        ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
        m_pWindow = ZrPlatformCreateWindow("gui", 0, 0, m_uWidth, m_uHeight);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        ASSERT_NE(m_pWindow, nullptr);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = m_uWidth;
        p.m_uHeight = m_uHeight;
        p.m_pkDeviceWindow = m_pWindow;
        p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
        ASSERT_TRUE(ZrFlashManager::Create(m_spRenderer));
        // The input chain: the input events manager picks, the GUI manager's overlay router feeds the picked movie.
        ASSERT_TRUE(ZrInputEventsManager::Create());
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_spInput = new ZrGuiHeldInputSystem();
        ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(m_spInput.Get(), 0, 0);
    }
    void TearDown() override
    {
        ZrGuiManager::Destroy();
        ZrInputEventsManager::Destroy();
        ZrGameInputState::Destroy();
        ZrFlashManager::Destroy();
        m_spInput = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrGuiLayoutFixture::TearDown();
    }
    // The game's side of the driver: the cursor handler's pointer, the held button and the wheel, then one pass of
    // the input events manager, the Flash manager and the GUI manager, as the game's update runs them.
    ZrFxTestDriver::GameMode Game()
    {
        ZrFxTestDriver::GameMode game;
        game.m_fnSetMouse = [this](f32 x, f32 y, bool down) {
            ZrGuiCursorInputHandler* handler = ZrGuiManager::Get()->GetOverlayInputRouter()->GetHandler();
            handler->m_fMouseX = x;
            handler->m_fMouseY = y;
            m_kPointer.m_bLeftPressed = down && !m_kPointer.m_bLeftDown;
            m_kPointer.m_bLeftReleased = !down && m_kPointer.m_bLeftDown;
            m_kPointer.m_bLeftDown = down;
            m_kPointer.m_fX = x;
            m_kPointer.m_fY = y;
            m_spInput->Mouse()->Hold(down);
        };
        game.m_fnWheel = [this](f32 delta) { m_spInput->Mouse()->Turn(static_cast<i32>(delta * 120.0f)); };
        game.m_fnStep = [this]() { Pass(); };
        return game;
    }
    void Pass()
    {
        ZrInputEventsManager::Instance()->Step(m_kPointer);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_spInput->Mouse()->Turn(0);
        m_spInput->Mouse()->StorePreviousState();
    }
    // One frame: the overlay click in a "HUD" pass over a cleared back buffer; the picture before display.
    EnPointer<EnPixelData> Frame(const char* shot)
    {
        m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                              EnRenderer::CLEAR_ALL));
        EnPointer<ZrRenderPass> hud(new ZrRenderPass("HUD"));
        hud->AddClick(ZrFlashManager::Get()->GetBridge()->GetOverlayClick());
        hud->Render();
        EnPointer<EnPixelData> picture(m_spRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR")) {
            EXPECT_TRUE(m_spRenderer->SaveScreenShot((std::string(dir) + "/" + shot).c_str(), 1));
        }
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return picture;
    }
    static ::testing::AssertionResult PixelIs(const EnPixelData* picture, u32 x, u32 y, u32 rgb)
    {
        if (!picture)
            return ::testing::AssertionFailure() << "no picture";
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        const int want[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
        const int got[3] = {p[2], p[1], p[0]};
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 2)
                return ::testing::AssertionFailure() << x << "," << y << " is " << got[0] << " " << got[1] << " "
                                                     << got[2];
        return ::testing::AssertionSuccess();
    }

    static constexpr u32 WIDTH = 1024, HEIGHT = 576;
    u32 m_uWidth, m_uHeight;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<ZrGuiHeldInputSystem> m_spInput;
    ZrInputEventsManager::Input m_kPointer;
};
