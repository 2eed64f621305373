// EnOffscreenRenderer: a Direct3D 9 renderer on the OpenGL device (or the recording one) in a hidden window of the
// platform's video layer, for drawing tests that read pixels back; everything it started is stopped when it goes.
#pragma once

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnTransform.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

#include <cmath>
#include <cstdlib>
#include <string>

class EnOffscreenRenderer
{
public:
    EnOffscreenRenderer()
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        m_bHadDriver = driver != nullptr;
        m_strDriver = driver ? driver : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The driver goes back too: a later window of the process would otherwise start on the offscreen one.
    ~EnOffscreenRenderer()
    {
        Drop();
        if (m_bHadDriver)
            setenv("SDL_VIDEODRIVER", m_strDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    EnOffscreenRenderer(const EnOffscreenRenderer&) = delete;
    EnOffscreenRenderer& operator=(const EnOffscreenRenderer&) = delete;

    // False when there is no video (the test skips) or the device cannot be made.
    bool Make(u32 uWidth, u32 uHeight, bool bGl = true)
    {
        Drop();
        m_uWidth = uWidth;
        m_uHeight = uHeight;
        m_bVideo = ZrPlatformVideoStart();
        if (!m_bVideo)
            return false;
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER,
                                   ZrConstString8(bGl ? "gl" : "recording"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("offscreen", 0, 0, uWidth, uHeight);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return false;
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = uWidth;
        p.m_uHeight = uHeight;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = reinterpret_cast<HWND>(m_pWindow);
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        return m_spRenderer != nullptr;
    }

    // Draws with a renderer another owner started (the renderer manager's, say) on a back buffer of that size;
    // dropping it lets the renderer go without stopping anything.
    // (An offscreen renderer that made its own device keeps it: adopting is for one that made nothing.)
    void Adopt(EnDX9Renderer* pkRenderer, u32 uWidth, u32 uHeight)
    {
        if (m_pWindow || m_bVideo)
            return;
        m_spRenderer = pkRenderer;
        m_uWidth = uWidth;
        m_uHeight = uHeight;
        m_bAdopted = true;
    }

    void Drop()
    {
        m_spRenderer = nullptr;
        if (m_bAdopted) {
            m_bAdopted = false;
            return;
        }
        EnDX9Renderer::ShutdownDirect3D();
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        m_pWindow = nullptr;
        if (m_bVideo)
            ZrPlatformVideoStop();
        m_bVideo = false;
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }

    EnDX9Renderer* Get() const { return m_spRenderer; }

    // The screen position of a world point through the renderer's last view and projection (row vectors); false
    // behind the camera.
    bool Project(const EnPoint3& kPoint, f32& fX, f32& fY) const
    {
        const D3DMATRIX& v = m_spRenderer->GetViewMatrix();
        const D3DMATRIX& r = m_spRenderer->GetProjectionMatrix();
        const f32 in[4] = {kPoint.m_fX, kPoint.m_fY, kPoint.m_fZ, 1.0f};
        f32 eye[4] = {}, clip[4] = {};
        for (u32 c = 0; c < 4; ++c)
            for (u32 k = 0; k < 4; ++k)
                eye[c] += in[k] * v.m[k][c];
        for (u32 c = 0; c < 4; ++c)
            for (u32 k = 0; k < 4; ++k)
                clip[c] += eye[k] * r.m[k][c];
        if (clip[3] <= 0.0f)
            return false;
        fX = (clip[0] / clip[3] * 0.5f + 0.5f) * f32(m_uWidth);
        fY = (0.5f - clip[1] / clip[3] * 0.5f) * f32(m_uHeight);
        return true;
    }

    // Channel c (0 red, 1 green, 2 blue) of a screenshot's pixel: the back buffer holds B, G, R, X bytes.
    u8 Channel(const EnPixelData* pkShot, u32 uX, u32 uY, u32 c) const
    {
        return pkShot->GetPixels()[(size_t(uY) * m_uWidth + uX) * 4 + 2 - c];
    }

    // The mean of each channel (0..255) over the screen pixels of a steps x steps grid of points of a parallelogram,
    // in the space of the transform; answers how many of the points lay on the screen (only those count).
    u32 MeanOver(const EnPixelData* pkShot, const EnPoint3& kOrigin, const EnPoint3& kU, const EnPoint3& kV,
                 u32 uSteps, f32 afOut[3], const EnTransform& kSpace = EnTransform()) const
    {
        f64 sum[3] = {};
        u32 count = 0;
        for (u32 i = 0; i < uSteps; ++i)
            for (u32 j = 0; j < uSteps; ++j) {
                const EnPoint3 p =
                    kSpace.TransformPoint(kOrigin + kU * ((i + 0.5f) / uSteps) + kV * ((j + 0.5f) / uSteps));
                f32 x = 0.0f, y = 0.0f;
                if (!Project(p, x, y) || x < 0.0f || y < 0.0f || x >= f32(m_uWidth) || y >= f32(m_uHeight))
                    continue;
                for (u32 c = 0; c < 3; ++c)
                    sum[c] += Channel(pkShot, u32(x), u32(y), c);
                ++count;
            }
        for (u32 c = 0; c < 3; ++c)
            afOut[c] = count ? f32(sum[c] / count) : 0.0f;
        return count;
    }

    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }

private:
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    bool m_bVideo = false;
    bool m_bHadDriver = false;
    std::string m_strDriver;
    bool m_bAdopted = false;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
