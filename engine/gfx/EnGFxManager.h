// EnGFxManager: sets the player up (loader and its states, the renderer over the engine renderer), keeps the
// overlay, 3D and texture movie lists, advances them on the bridge clock, feeds them input and draws them from its
// overlay click and texture step. The bridge clock is the engine application's, injectable for tests.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/gfx/EnGFxLock.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "engine/main/EnRefObject.h"
#include "platform/flash/ZrFxLoader.h"

#include <vector>

class EnGFxManager;
class EnRenderer;

// Draws the 3D movies and the overlays over the current target (the HUD pass).
class EnGFxOverlayClick : public EnRenderClick
{
public:
    explicit EnGFxOverlayClick(EnGFxManager* manager) : m_pkManager(manager) {}
    const EnRTTI* GetRTTI() const override;
    u32 GetNumObjectsDrawn() const override { return 1; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return m_fRenderTime; }
    void PerformRendering(u32 frameId) override;

    f32 m_fRenderTime = 0.0f;
    EnGFxManager* m_pkManager;
};

// Draws every texture movie into its texture and runs the overlays' pre-pass, before the scene.
class EnGFxTextureStep : public EnRenderStep
{
public:
    explicit EnGFxTextureStep(EnGFxManager* manager);
    const EnRTTI* GetRTTI() const override;
    bool SetOutputRenderTargetGroup(EnRenderTargetGroup*) override { return false; }
    EnRenderTargetGroup* GetOutputRenderTargetGroup() const override { return nullptr; }
    u32 GetNumObjectsDrawn() const override { return 0; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return m_fRenderTime; }
    void Render() override { PerformRendering(); }
    void PerformRendering();

    EnGFxManager* m_pkManager;
    f32 m_fRenderTime = 0.0f;
};

class EnGFxManager : public EnRefObject
{
public:
    using TimeSource = u32 (*)(void* context);

    EnGFxManager();
    ~EnGFxManager() override;

    // Makes the renderer and installs the loader's file opener (over path, when given), log, render configuration
    // and statistics; false when the renderer cannot be made.
    bool Initialize(EnRenderer* engineRenderer, const char* path, bool useLock, ZrFxRenderer* playerRenderer);

    // False for a movie in no list (true for null).
    bool RemoveMovie(EnGFxMovie* movie);
    void ReleaseAllMovies();
    // Time in milliseconds of the bridge clock; 0 = now.
    void Advance(u32 time);
    bool ProcessInput();

    EnGFxOverlayClick* GetOverlayClick();
    EnGFxTextureStep* GetTextureStep();
    void RenderOverlays();
    void RenderTextureMovies();
    ZrFxRenderTarget* CreateFrameTarget(void* group);
    void SetCurrentTarget(ZrFxRenderTarget* target);
    void OnDeviceReset(bool before);

    // The bridge clock: the engine application's real milliseconds; tests and fixed-step runs give their own.
    static void SetTimeSource(TimeSource source, void* context);
    static TimeSource GetTimeSource();
    static u32 GetTime();

    void Lock() { if (m_bUseLock) m_kLock.Lock(); }
    void Unlock() { if (m_bUseLock) m_kLock.Unlock(); }
    EnGFxLock& GetLock() { return m_kLock; }
    ZrFxLoader* GetLoader() const { return m_pkLoader; }
    EnGFxRenderer* GetRenderer() const { return m_spRenderer; }

    bool m_bEnabled = true;
    EnGFxMovie* m_pkFocusMovie = nullptr;
    char m_acPath[260] = {};
    ZrFxLoader* m_pkLoader = nullptr;
    EnGFxRenderer* m_spRenderer = nullptr;
    ZrFxRenderConfig* m_pkRenderConfig = nullptr;
    ZrFxRenderStats* m_pkRenderStats = nullptr;
    u32 m_uiLastPadKey = 0;
    bool m_bUseLock = false;
    bool m_bWireframe = false;
    std::vector<EnGFxMovie*> m_kOverlayMovies;
    std::vector<EnGFxMovie3D*> m_k3DMovies;
    std::vector<EnGFxMovie*> m_kTextureMovies;
    EnGFxOverlayClick* m_spOverlayClick = nullptr;
    EnGFxTextureStep* m_spTextureStep = nullptr;
    f32 m_fAdvanceTime = 0.0f, m_fTextureTime = 0.0f, m_fOverlayTime = 0.0f;
    ZrFxRenderTarget* m_pkCurrentTarget = nullptr;
    ZrFxRenderTarget* m_pkFrameTarget = nullptr;
    void* m_pkFrameTargetGroup = nullptr;

    // The order the click draws the 3D movies in: higher priority first, then farther first, else list order.
    std::vector<EnGFxMovie3D*> Sort3DMovies() const;

private:
    EnGFxLock m_kLock;
};
