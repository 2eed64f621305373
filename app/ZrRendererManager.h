// ZrRendererManager: the one object through which the application draws a frame: it owns the engine frame cut into
// eight named render passes that screens, levels and effects fill with their clicks, renders and presents it once per
// application frame, keeps the screen size, renders at a multiple of it when super sampling, and saves screenshots.
// The device-specific managers derive from it.
#pragma once

#include "app/ZrRendererConfigWin32.h"
#include "core/ZrArray.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrCullingProcess;
struct ZrTaskJobSlot;

// A named render step of the frame with its own click list; a disabled pass keeps its clicks out of the frame.
class ZrRenderPass : public EnClickRenderStep
{
public:
    explicit ZrRenderPass(const char* name) { SetName(name); }
    EnRenderClickList& GetRenderClicks() override { return m_kClicks; }
    bool IsEnabled() const { return GetActive(); }
    void SetEnabled(bool enabled) { SetActive(enabled); }
    void AddClick(EnRenderClick* click) { m_kClicks.AddTail(click); }
    bool RemoveClick(EnRenderClick* click) { return m_kClicks.Remove(click) != nullptr; }
    u32 GetClickCount() const { return m_kClicks.GetCount(); }
    // The target the pass draws into; its last click (when it has one) gets it too, and so does every click that
    // drew into the previous target.
    void SetOutputTarget(EnRenderTargetGroup* target)
    {
        for (auto* node = m_kClicks.GetHeadPos(); node && m_spTarget; node = node->m_pkNext)
            if (node->m_pkElement->GetRenderTargetGroup() == m_spTarget)
                node->m_pkElement->SetRenderTargetGroup(target);
        m_spTarget = target;
        SetOutputRenderTargetGroup(target);
    }
    EnRenderTargetGroup* GetOutputTarget() const { return m_spTarget; }
    // A click without a target of its own draws into the pass's: one added after the target was set (the sky's, the
    // trees' at the front) would otherwise bind the back buffer in the middle of the pass.
    void RenderClickList(EnRenderClickList& clicks) override
    {
        for (auto* node = clicks.GetHeadPos(); node && m_spTarget; node = node->m_pkNext)
            if (!node->m_pkElement->GetRenderTargetGroup())
                node->m_pkElement->SetRenderTargetGroup(m_spTarget);
        EnClickRenderStep::RenderClickList(clicks);
    }

    EnRenderClick* m_pkCurrentClick = nullptr;

private:
    EnRenderClickList m_kClicks;
    EnPointer<EnRenderTargetGroup> m_spTarget;
};

class ZrRendererManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPass : u32
    {
        PASS_PRE_PROCESS = 0,
        PASS_BACKGROUND = 1,
        PASS_OPAQUE = 2,
        PASS_TRANSPARENT = 3,
        PASS_POST_PROCESS = 4,
        PASS_UNFILTERED = 5,
        PASS_HUD = 6,
        PASS_COLOR_CORRECTION = 7,
        PASS_COUNT = 8,
    };
    enum EScreenshotFormat : u32
    {
        SCREENSHOT_PNG = 1,
        SCREENSHOT_JPEG = 2,
    };

    // A manager for a renderer kind (1 and 2; the device layer registers its own).
    using Factory = ZrRendererManager* (*)();
    static void RegisterFactory(u32 rendererKind, Factory factory);
    // The registered factory, or null.
    static Factory GetFactory(u32 rendererKind);

    // Makes the manager for the configuration's renderer kind and starts it; a second call warns and keeps the first.
    static bool Create(ZrRendererConfigWin32* config);
    static void Destroy();
    static ZrRendererManager* Get() { return s_pInstance; }

    ~ZrRendererManager() override;

    // Begin, queued clicks, the render tasks' main-thread share, every enabled pass, end.
    void RenderFrame();
    // The super-sampled target copied down first, then the frame presented.
    void DisplayFrame();
    // A frame nobody looks at: the renderer's frame begins and ends (its deferred releases run), the queued clicks
    // join their passes and the render tasks run (bakes draw their own frames), but no pass is drawn and no target
    // filled.
    void RunUndrawnFrame();
    u64 GetUndrawnFrameCount() const { return m_uUndrawnFrames; }
    // A click whose rendering also advances what the game reads (a fade): an undrawn frame runs it too, while it is
    // active in an enabled pass, as a drawn frame would. Held until removed.
    void AddUndrawnFrameClick(EnRenderClick* click);
    void RemoveUndrawnFrameClick(EnRenderClick* click);

    ZrRenderPass* GetRenderPass(u32 index) const { return index < PASS_COUNT ? m_apkPasses[index] : nullptr; }
    EnRenderFrame* GetFrame() const { return m_pkFrame; }
    // The 3D view the opaque scene click draws (a level's main view while it renders); null takes it out. A view
    // without a culling process gets the manager's.
    void SetSceneView(En3DRenderView* view);
    // The object-flag bits of nodes hidden from cameras (the node visibility bits the camera mask selects, in the
    // flags' layout); the manager's views and slot views skip objects carrying any of them.
    static u16 BuildExcludeMask();
    // The frustum and exclude-mask culling of the manager's views; its mask is rebuilt every frame.
    ZrCullingProcess* GetCullingProcess() const { return m_pkCulling; }
    EnRenderer* GetRenderer() const { return m_pkRenderer; }
    EnRenderTargetGroup* GetRenderTargetGroup() const { return m_pkTargetGroup; }

    // A zero size is refused (logged); the same size answers true at once.
    bool Resize(u32 width, u32 height);
    bool SetScreenSize(ZrRendererConfigWin32* config);
    u32 GetStoredWidth() const { return m_uScreenWidth; }
    // The display's width over its height.
    f32 GetAspectRatio() const { return m_fAspectRatio; }
    u32 GetStoredHeight() const { return m_uScreenHeight; }
    // The height times the aspect ratio, rounded.
    u32 GetScreenWidth() const;
    f32 GetHorizontalScale() const;
    bool IsSuperSampling() const { return m_bSuperSampling; }

    //-----------------------------------------------------------------------------
    // adapters and display modes, for the video settings page: one adapter per display, named by the renderer
    //-----------------------------------------------------------------------------
    // (adapter name) and the display (display name); its modes are the display's full-screen modes, then a fixed
    // list of window sizes (800 x 600 to 1920 x 1080) without the full-screen flag, as a display may list one mode.
    // Without a display (the recording device) one adapter with a 1920 x 1080 desktop and four full-screen modes.
    struct DisplayMode
    {
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        bool m_bFullScreen = false;
    };
    static constexpr u32 NO_ADAPTER = 0xFFFFFFFFu;
    virtual u32 GetAdapterCount();
    virtual u32 GetCurrentAdapter() { return 0; }
    // The adapter whose adapter name, one space and display name make text; NO_ADAPTER when none.
    u32 FindAdapter(const ZrStringBase16& text);
    virtual bool GetAdapterNames(u32 adapter, ZrString16& adapterName, ZrString16& displayName);
    virtual u32 GetModeCount(u32 adapter);
    virtual bool GetMode(u32 adapter, u32 index, DisplayMode& mode);
    // A mode with a size, no larger than the device's largest target.
    virtual bool IsModeUsable(const DisplayMode& mode) const;
    // The adapter's desktop size (the display's registry mode); false when unknown.
    virtual bool GetDesktopSize(u32 adapter, u32& width, u32& height);
    // The window sizes offered after the display's own modes.
    static const DisplayMode* GetWindowSizes(u32& count);

    void SetBrightness(f32 brightness);
    f32 GetBrightness() const { return m_fBrightness; }
    bool SaveScreenshot(const ZrPath& path, u32 format);

    //-----------------------------------------------------------------------------
    // what the device managers fill (the base answers neutrally)
    //-----------------------------------------------------------------------------
    // The shader libraries of a folder; true when there is nothing to load.
    virtual bool LoadShaderLibraries(const ZrPath&) { return true; }
    virtual void ReleaseShaders() {}
    // An off-screen render target of an engine frame-buffer format and multisample code; null on failure.
    virtual En2DBuffer* CreateRenderTarget(u32, u32, u32, u32) { return nullptr; }
    // A new device for the configuration, keeping the renderer.
    virtual bool RecreateRenderer(ZrRendererConfigWin32*) { return false; }
    // Kind 1 PNG, 2 JPEG.
    virtual bool SaveSurface(En2DBuffer*, const ZrPath&, u32) { return false; }
    // The eight passes with the background and scene clicks; the device managers add their own after it.
    virtual void CreateDefaultFrame() { BuildFrame(); }
    // Brightness to the display (ramp or correction click) from the stored brightness.
    virtual bool ApplyGamma() { return true; }
    ZrRendererConfigWin32* GetConfig() const { return m_kConfig.Get(); }

    // Any thread: the click enters (or leaves) the pass at the start of the next frame.
    void QueueRenderClick(EnRenderClick* click, u32 pass);
    void QueueRemoveRenderClick(EnRenderClick* click, u32 pass);
    // Moves the queued clicks into the frame and releases the render task procedure (before Destroy).
    void ReleaseTasks();
    // Between screens: drops the queued clicks and takes every click that entered through the queue out of its pass
    // (the frame's own clicks stay). Main thread.
    void ClearRenderObjects();
    // Clicks that entered through the queue and are still registered, and the queued ones.
    u32 GetRegisteredClickCount() const { return m_kRegistered.Count(); }
    u32 GetQueuedClickCount() const { return m_kQueue.Count(); }
    // Names what the next draws belong to (frame captures show it); the last name stays readable.
    void SetRenderMarker(const char* name) { m_pcRenderMarker = name; }
    const char* GetRenderMarker() const { return m_pcRenderMarker; }

protected:
    ZrRendererManager();

    // The device part.
    virtual EnRenderer* CreateRenderer(ZrRendererConfigWin32* config) = 0;
    virtual bool CreateDeviceObjects(ZrRendererConfigWin32*) { return true; }
    virtual void PrepareFrame() {}
    virtual bool BeginFrame() { return m_pkRenderer && m_pkRenderer->BeginFrame(); }
    virtual void EndFrame() {}
    virtual bool ResetDevice(u32 width, u32 height) = 0;
    virtual void MeasureVideoMemory() {}
    virtual void CopySuperSampledTarget(EnRenderTargetGroup* source) = 0;
    // format: 0 and 1 as given, anything else as JPEG.
    virtual bool SaveBackBuffer(const ZrPath& path, u32 format) = 0;
    virtual bool SaveSuperSampledTarget(const ZrPath& path, u32 format) = 0;
    virtual bool Finish() { return true; }

    // Renderer, configuration, video memory, shader libraries, default frame, 2D canvas, gamma, super sampling.
    bool Start(ZrRendererConfigWin32* config);
    void BuildFrame();
    // The texture manager's background loads, finished before a frame draws.
    void FinishBackgroundTextures();
    void SetupSuperSampling();
    void FlushQueues();
    // Every click that drew into from draws into to.
    void RetargetRenderSteps(EnRenderTargetGroup* from, EnRenderTargetGroup* to);

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    EnRenderer* m_pkRenderer = nullptr;
    EnRenderFrame* m_pkFrame = nullptr;
    u64 m_uUndrawnFrames = 0;
    std::vector<EnPointer<EnRenderClick>> m_kUndrawnFrameClicks;
    EnViewRenderClick* m_pkSceneClick = nullptr; // held by the opaque pass
    ZrCullingProcess* m_pkCulling = nullptr;      // counted
    ZrRenderPass* m_apkPasses[PASS_COUNT] = {};
    EnRenderTargetGroup* m_pkTargetGroup = nullptr; // the renderer's default, or the super-sampled one
    ZrTaskJobSlot* m_pRenderTasks = nullptr;
    f32 m_fBrightness;
    u32 m_uScreenWidth = 0;
    u32 m_uScreenHeight = 0;
    f32 m_fAspectRatio = 1.0f;
    bool m_bDeviceReady = true;
    bool m_bSuperSampling = false;
    const char* m_pcRenderMarker = nullptr;

private:
    struct QueuedClick
    {
        EnRenderClick* m_pkClick; // holds a reference
        u32 m_uPass;
        bool m_bAdd;
    };
    // Drops one registration of the click in the pass, when it has one.
    void Unregister(EnRenderClick* click, u32 pass);

    ZrMutex m_kQueueLock;
    ZrArray<QueuedClick, 16> m_kQueue;
    // The clicks the queue brought into the passes, each holding a reference; main thread.
    ZrArray<QueuedClick, 16> m_kRegistered;

    static ZrRendererManager* s_pInstance;
};
