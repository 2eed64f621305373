// ZrBakeDeviceFixture: a test's own folder with the Direct3D 9 (or Direct3D 10) renderer manager started on the
// OpenGL device in an offscreen window (or on the recording device), the texture manager, the texture utilities and the bake manager,
// and the two layer pictures the bake tests draw: a solid red texture and a mask whose left half is opaque white.
#pragma once

#include "app/ZrRendererConfigWin32.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestDdsPicture.h"

#include <cstdlib>
#include <vector>

class ZrBakeDeviceFixture : public ZrTempFolderFixture
{
protected:
    void TearDown() override
    {
        Stop();
        ZrTempFolderFixture::TearDown();
    }

    // False when there is no video for the GL device (the test skips).
    bool Start(bool gl, ZrRendererConfig::ERendererType type = ZrRendererConfig::RENDERER_TYPE_DX9,
               u32 width = 320, u32 height = 240)
    {
        ZrTestStartSceneFramework();
        ZrRendererManager::Destroy();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = type;
        m_kConfig->m_uWidth = width;
        m_kConfig->m_uHeight = height;
        m_kConfig->m_fAspectRatio = f32(width) / f32(height);
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_kShadersPath = ZrPath(u"NoShadersHere");
        m_kConfig->m_strAdapterName = ZrString16(u"Recording device \\\\.\\DISPLAY1");
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_bVideo = ZrPlatformVideoStart();
            if (!m_bVideo)
                return false;
            ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
            EnDX9Renderer::ChooseDevice();
            m_pWindow = ZrPlatformCreateWindow("bake", 0, 0, width, height);
            ZrPlatformSetOpenGLWindows(false);
            ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
            if (!m_pWindow)
                return false;
            m_kConfig->m_hWindow = m_pWindow;
        }
        if (!ZrRendererManager::Create(m_kConfig.Get()))
            return false;
        ZrTextureManager::Create();
        ZrTextureUtils::Create();
        ZrTextureBakerManager::Create();
        WriteLayerPictures();
        return ZrTextureBakerManager::Get() != nullptr;
    }

    void Stop()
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
        m_pWindow = nullptr;
        if (m_bVideo)
            ZrPlatformVideoStop();
        m_bVideo = false;
    }

    // "Textures/Red.dds" (16 x 16 opaque red) and "Textures/Mask.dds" (16 x 16, left half opaque white, right half
    // transparent black).
    void WriteLayerPictures()
    {
        std::vector<u8> red(16 * 16 * 4), mask(16 * 16 * 4);
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x) {
                u8* r = &red[(y * 16 + x) * 4];
                r[0] = 255, r[1] = 0, r[2] = 0, r[3] = 255;
                u8* m = &mask[(y * 16 + x) * 4];
                const u8 v = x < 8 ? 255 : 0;
                m[0] = v, m[1] = v, m[2] = v, m[3] = v;
            }
        ASSERT_TRUE(ZrTestSaveDds(Work() / "Textures" / "Red.dds", 16, 16, 1, red.data()));
        ASSERT_TRUE(ZrTestSaveDds(Work() / "Textures" / "Mask.dds", 16, 16, 1, mask.data()));
    }

    // Channel c (0 red, 1 green, 2 blue, 3 alpha) of a BGRA32 level's texel.
    static u8 Texel(const EnPixelData* data, u32 level, u32 x, u32 y, u32 c)
    {
        static const u32 ORDER[4] = {2, 1, 0, 3};
        return data->GetPixels(level, 0)[(size_t(y) * data->GetWidth(level) + x) * 4 + ORDER[c]];
    }

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    ZrPlatformWindow* m_pWindow = nullptr;
    bool m_bVideo = false;
};
