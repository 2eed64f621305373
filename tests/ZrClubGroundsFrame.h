// ZrClubGroundsFrame: the club grounds' level document loaded the way a game screen's loader reads it (Riverside by
// day or at another hour, clear weather), or a match day's stadium, joined to a renderer manager started windowed on
// the OpenGL device offscreen (1024 x 576 unless asked otherwise, the game's shader folder of the build tree;
// Direct3D 9's unless Direct3D 10's is asked for) and to the shadows, and seen through the level's
// "RenderCheckCamera"; for the grounds' drawing test and benchmark. Everything it started is stopped when it goes.
#pragma once

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/screens/ZrBtvScreen.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchSupporterManager.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestPng.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class ZrClubGroundsFrame
{
public:
    // 16:9 within the offscreen display's desktop of 1024 x 768 (a window beyond the desktop would start at the
    // renderer's default size).
    static constexpr u32 WIDTH = 1024;
    static constexpr u32 HEIGHT = 576;
    // A match frame's size: beyond that desktop, so the OpenGL adapter is given the hooks' desktop of 1920 x 1080.
    static constexpr u32 MATCH_WIDTH = 1280;
    static constexpr u32 MATCH_HEIGHT = 720;

    class Screen : public ZrBtvScreen
    {
    };

    // The level's camera as the renderer sees it: its first rotation column is where it looks, the second up, the
    // third right; the frustum's sides are slopes at distance 1.
    struct Projection
    {
        EnPoint3 m_kEye, m_kDirection, m_kUp, m_kRight;
        EnFrustum m_kFrustum;
        u32 m_uWidth = WIDTH, m_uHeight = HEIGHT;
        // Continuous pixel coordinates; false behind the camera.
        bool Project(const EnPoint3& p, f32& x, f32& y) const
        {
            const EnPoint3 v = p - m_kEye;
            const f32 depth = v.Dot(m_kDirection);
            if (depth <= 0.0f)
                return false;
            const f32 w = m_kFrustum.m_fRight - m_kFrustum.m_fLeft, h = m_kFrustum.m_fTop - m_kFrustum.m_fBottom;
            x = (v.Dot(m_kRight) / depth - m_kFrustum.m_fLeft) / w * f32(m_uWidth);
            y = (1.0f - (v.Dot(m_kUp) / depth - m_kFrustum.m_fBottom) / h) * f32(m_uHeight);
            return true;
        }
    };

    // The data folder of the build tree becomes the current folder; the qualities of the check are set.
    ZrClubGroundsFrame()
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        // A stadium's physics needs the manager the game makes at start-up.
        m_kPhysics.Start();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_bFolder = ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true);
        ZrGameStream::Startup();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
        ZrSettings::SetUintUnsafe("ZR_SHADOW_QUALITY", 3);
        ZrSettings::SetUintUnsafe("ZR_VEGETATION_QUALITY", 3);
    }
    ~ZrClubGroundsFrame()
    {
        UnloadLevel();
        ZrRendererManager::Destroy();
        EnDX9Renderer::ShutdownDirect3D();
        // The Direct3D 10 library stays started, as in the game, for a later renderer: the engine stops it.
        if (m_bDx10) {
            ZrD3D10ResetHooks();
            ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        }
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // The loaded level goes, its components detached (before the services they hold parts of, a movie of the
    // interface manager's); the renderer stays.
    void UnloadLevel()
    {
        if (m_kScreen)
            m_kScreen->Unload(true);
        m_kScreen = nullptr;
        m_kSupporters = nullptr;
        m_pkCamera = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }

    ZrClubGroundsFrame(const ZrClubGroundsFrame&) = delete;
    ZrClubGroundsFrame& operator=(const ZrClubGroundsFrame&) = delete;

    // False without video or a renderer; on the recording device instead of the OpenGL one when asked, at another
    // size (within 1920 x 1080), through the Direct3D 10 renderer manager when asked.
    bool StartRenderer(bool gl = true, u32 width = WIDTH, u32 height = HEIGHT, bool dx10 = false)
    {
        m_bDx10 = dx10;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrD3D9ResetHooks();
        // The offscreen display's desktop is 1024 x 768: a larger window would fall back to the default size.
        ZrD3D9GetHooks().m_bGLDesktopFromHooks = width > 1024 || height > 768;
        m_uWidth = width;
        m_uHeight = height;
        m_bVideo = ZrPlatformVideoStart();
        if (!m_bVideo || !m_bFolder)
            return false;
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER,
                                   ZrConstString8(gl ? "gl" : "recording"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("club grounds", 0, 0, width, height);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return false;
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = dx10 ? ZrRendererConfig::RENDERER_TYPE_DX10 : ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = width;
        m_kConfig->m_uHeight = height;
        m_kConfig->m_fAspectRatio = f32(width) / f32(height);
        m_kConfig->m_bFullscreen = false;
        m_kConfig->m_kShadersPath = ZrTestUtf8Path(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Shaders");
        m_kConfig->m_hWindow = m_pWindow;
        if (!ZrRendererManager::Create(m_kConfig.Get()))
            return false;
        return dx10 ? EnRenderer::GetRenderer() && EnRenderer::GetRenderer()->GetRendererID() ==
                                                       EnRenderer::RENDERER_ID_D3D10
                    : ZrRendererManagerDx9::Get() != nullptr;
    }

    // The grounds at the hour (noon by default; a night hour loads the night's time document) in a weather (0 clear
    // sky, 4 storm) loaded, rendering and shadowing, the check camera active; false (the reason logged) otherwise.
    // With a database loaded, the squad's look names whose club item stands in the clubhouse.
    bool LoadGrounds(u32 hour = 12, u32 weather = 0, const ZrBtvScreen::SquadLook& squad = ZrBtvScreen::SquadLook())
    {
        m_kScreen = new Screen();
        if (!m_kScreen->Load(nullptr) || !ZrBtvScreen::LoadLevel(squad, m_kScreen.Get(), 0, 0, weather, 0, hour))
            return false;
        ZrLevel* level = m_kScreen->GetLevel();
        level->StartRendering();
        level->StartShadows();
        ZrActivity* main = level->GetMainActivity();
        ZrEntity* entity = main ? main->FindEntityByName(ZrString8("RenderCheckCamera")) : nullptr;
        if (!entity || !ZrRttiClass::IsKindOf(entity->GetRtti(), ZrCamera::GetStaticRtti()))
            return false;
        m_pkCamera = static_cast<ZrCamera*>(entity);
        level->SetActiveCamera(m_pkCamera);
        return true;
    }

    // A match day's stadium of a size (1 to 7) loaded the way the match screen loads it, rendering, seen by the level's
    // own camera from eye towards look, in a weather (0 clear sky, 3 rain, 4 storm, 5 snow); false (the reason logged)
    // otherwise. Its spectator figures are handed to the crowd's slots at once, as the match screen hands them: left
    // in the level they would stand on the centre spot.
    bool LoadStadium(u32 size, const ZrVec3& eye, const ZrVec3& look, u32 weather = 0)
    {
        m_kScreen = new Screen();
        if (!m_kScreen->Load(nullptr) ||
            !ZrBtvScreen::LoadLevel(ZrBtvScreen::SquadLook(), m_kScreen.Get(), 0, size, weather, 0, 12))
            return false;
        ZrLevel* level = m_kScreen->GetLevel();
        m_kSupporters = new ZrMatchSupporterManager();
        if (!level->AttachComponent(m_kSupporters.Get()))
            return false;
        m_kSupporters->AddTaggedEntitiesToCrowd();
        level->StartRendering();
        level->StartShadows();
        m_pkCamera = level->GetActiveCamera();
        if (!m_pkCamera)
            return false;
        // A vertical field of 45 degrees over the 16:9 frame, as the match's camera has.
        ZrCamera::SetPerspective(m_pkCamera, 0.785398f, 16.0f / 9.0f, 1.5f, 1000.0f);
        m_pkCamera->SetTranslation(eye);
        m_pkCamera->LookAt(look);
        return true;
    }

    // The grounds' check camera moved to eye, looking at look (its frustum kept); false before the grounds load.
    bool Aim(const ZrVec3& eye, const ZrVec3& look)
    {
        if (!m_pkCamera)
            return false;
        m_pkCamera->SetTranslation(eye);
        m_pkCamera->LookAt(look);
        return true;
    }

    // One update step (0.04 s unless set; the trees start, the shadows follow the camera), not drawn: a long walk
    // between two shots.
    void Update()
    {
        m_kContext.SetUpdateTimeDelta(m_fStep);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + m_fStep);
        m_kScreen->Update(m_kContext);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
    }
    // One update step, then the manager's frame.
    void Frame(bool display = true)
    {
        Update();
        ZrRendererManager::Get()->RenderFrame();
        if (display)
            ZrRendererManager::Get()->DisplayFrame();
    }

    // A level light's engine light by name.
    static EnLight* FindLight(ZrLevel* level, const char* name)
    {
        ZrSceneObject* object = level->FindEntityByName(ZrString8(name));
        if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrLight::GetStaticRtti()))
            return nullptr;
        return EnDynamicCast<EnLight>(static_cast<ZrLight*>(object)->GetEngineEffect());
    }

    // A few frames, then one read back (in Direct3D 9's B, G, R, X bytes on either renderer); saved as NAME.png under
    // $BTV_DX9_SHOT_DIR when set.
    EnPixelData* Shoot(const char* name)
    {
        return Shoot(name, [this](bool display) { Frame(display); });
    }
    // The same with the test's own step in place of Frame (step(display): one frame, displayed or not).
    template <class TStep> EnPixelData* Shoot(const char* name, TStep&& step)
    {
        for (u32 i = 0; i < 3; ++i)
            step(true);
        step(false);
        EnPixelData* shot = ReadBack(name);
        ZrRendererManager::Get()->DisplayFrame();
        return shot;
    }
    // The frame drawn so far, read back as Shoot reads it, before it is displayed.
    EnPixelData* ReadBack(const char* name) const
    {
        EnRenderer* renderer = EnRenderer::GetRenderer();
        EnPixelData* shot = renderer->TakeScreenShot(nullptr, nullptr);
        const char* dir = std::getenv("BTV_DX9_SHOT_DIR");
        if (m_bDx10 && shot) {
            // The Direct3D 10 back buffer holds R, G, B, A.
            u8* px = shot->GetPixels();
            for (size_t i = 0, n = size_t(shot->GetWidth()) * shot->GetHeight(); i < n; ++i)
                std::swap(px[i * 4], px[i * 4 + 2]);
            if (dir) {
                std::vector<uint8_t> rgba(px, px + size_t(shot->GetWidth()) * shot->GetHeight() * 4);
                for (size_t i = 0; i < rgba.size(); i += 4) {
                    std::swap(rgba[i], rgba[i + 2]);
                    rgba[i + 3] = 255;
                }
                ZrTestPng::Write(std::string(dir) + "/" + name + ".png", shot->GetWidth(), shot->GetHeight(), rgba);
            }
        } else if (dir) {
            static_cast<EnDX9Renderer*>(renderer)->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(),
                                                                  1);
        }
        return shot;
    }

    Projection CameraProjection() const { return ProjectionOf(m_pkCamera, m_uWidth, m_uHeight); }
    // Any level camera as the renderer sees it over a frame of the size.
    static Projection ProjectionOf(ZrCamera* level, u32 width, u32 height)
    {
        EnCamera* camera = level->GetEnCamera();
        Projection p;
        p.m_kEye = camera->GetWorldTranslate();
        const EnMatrix3& r = camera->GetWorldRotate();
        p.m_kDirection = EnPoint3(r.m_afEntry[0][0], r.m_afEntry[1][0], r.m_afEntry[2][0]);
        p.m_kUp = EnPoint3(r.m_afEntry[0][1], r.m_afEntry[1][1], r.m_afEntry[2][1]);
        p.m_kRight = EnPoint3(r.m_afEntry[0][2], r.m_afEntry[1][2], r.m_afEntry[2][2]);
        p.m_kFrustum = camera->GetViewFrustum();
        p.m_uWidth = width;
        p.m_uHeight = height;
        return p;
    }

    // Channel c (0 red, 1 green, 2 blue) of a screenshot's pixel: the back buffer holds B, G, R, X bytes.
    static u8 Channel(const EnPixelData* shot, u32 x, u32 y, u32 c)
    {
        return shot->GetPixels()[(size_t(y) * shot->GetWidth() + x) * 4 + 2 - c];
    }

    // A screenshot pixel's red, green and blue, 0-255 each.
    struct Rgb
    {
        f32 m_af[3];
    };
    static Rgb Pixel(const EnPixelData* shot, u32 x, u32 y)
    {
        Rgb out;
        for (u32 c = 0; c < 3; ++c)
            out.m_af[c] = Channel(shot, x, y, c);
        return out;
    }

    // Two screenshots of one size compared channel by channel: how many pixels have a channel more than tolerance
    // apart, the worst difference and its first pixel. With $BTV_DX9_SHOT_DIR set, NAME.png there shows each
    // pixel's largest difference, magnified eight times, as grey (red where it is over the tolerance).
    struct Difference
    {
        u32 m_uOver = 0, m_uWorst = 0, m_uWorstX = 0, m_uWorstY = 0;
    };
    static Difference Compare(const EnPixelData* one, const EnPixelData* other, u32 tolerance, const char* name)
    {
        Difference out;
        const u32 w = one->GetWidth(), h = one->GetHeight();
        const char* dir = std::getenv("BTV_DX9_SHOT_DIR");
        std::vector<uint8_t> picture(dir ? size_t(w) * h * 4 : 0);
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                u32 d = 0;
                for (u32 c = 0; c < 3; ++c)
                    d = std::max(d, u32(std::abs(int(Channel(one, x, y, c)) - int(Channel(other, x, y, c)))));
                out.m_uOver += d > tolerance;
                if (d > out.m_uWorst) {
                    out.m_uWorst = d;
                    out.m_uWorstX = x;
                    out.m_uWorstY = y;
                }
                if (dir) {
                    uint8_t* px = &picture[(size_t(y) * w + x) * 4];
                    const uint8_t grey = uint8_t(std::min(255u, d * 8));
                    px[0] = d > tolerance ? 255 : grey;
                    px[1] = d > tolerance ? 0 : grey;
                    px[2] = d > tolerance ? 0 : grey;
                    px[3] = 255;
                }
            }
        if (dir)
            ZrTestPng::Write(std::string(dir) + "/" + name + ".png", w, h, picture);
        return out;
    }

    // The back buffer's size.
    static u32 GetWidth() { return EnRenderer::GetRenderer()->GetDefaultRenderTargetGroup()->GetWidth(0); }
    static u32 GetHeight() { return EnRenderer::GetRenderer()->GetDefaultRenderTargetGroup()->GetHeight(0); }

    ZrLevel* GetLevel() const { return m_kScreen ? m_kScreen->GetLevel() : nullptr; }
    // The stadium's supporters, holding its figures in the crowd's slots; null before a stadium loads.
    ZrMatchSupporterManager* GetSupporters() const { return m_kSupporters.Get(); }
    // The update step of each frame from now on (a shot takes four).
    void SetStep(f32 step) { m_fStep = step; }

private:
    ZrTestPhysicsScope m_kPhysics;
    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    ZrPlatformWindow* m_pWindow = nullptr;
    bool m_bVideo = false, m_bFolder = false, m_bDx10 = false;
    u32 m_uWidth = WIDTH, m_uHeight = HEIGHT;
    f32 m_fStep = 0.04f;
    ZrRefPtr<Screen> m_kScreen;
    ZrRefPtr<ZrMatchSupporterManager> m_kSupporters;
    ZrCamera* m_pkCamera = nullptr;
    ZrUpdateContext m_kContext;
};
