// ZrEngineApplication: the application as a running engine: Initialize makes the window and the engine's managers,
// RunFrame measures the frame, splits it into timed sub-steps with the time scale and runs them, Shutdown takes
// everything down again. The game's application derives from it.
#pragma once

#include "app/ZrApplication.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrScreen.h"
#include "core/ZrArray.h"
#include "core/ZrPath.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTask.h"
#include "core/ZrTaskWorkflow.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrClock.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrUpdateContext.h"

class ZrRttiGenericClass;

class ZrInputScriptPlayer;

class ZrEngineApplication : public ZrApplication
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 STEP_RING_SIZE = 100;
    static constexpr u32 LATEST_RATES_SIZE = 100;

    ZrEngineApplication();
    ~ZrEngineApplication() override;

    static ZrEngineApplication* Instance();

    void RegisterCommandLineOptions() override;
    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void OnResize(u32 width, u32 height) override;

    // Once per update step, before and after the screens.
    virtual void PreUpdate(ZrUpdateContext& context);
    virtual void PostUpdate(ZrUpdateContext& context);
    // A request to leave a screen (the current one, or one that failed to load); here: Quit.
    virtual void OnQuitRequested(ZrScreen* screen);

    // The game clock's scale; screens are told by SetTimeScale only.
    void SetTimeScale(f32 scale);
    f32 GetTimeScale() const { return m_kGameClock.GetScaleFactor(); }
    // Adds amount, snaps to the multiples of the smallest scale and keeps the result between the smallest and the
    // largest scale.
    void ChangeTimeScale(f32 amount);
    // The interface passes (HUD and unfiltered) both take the opposite of the HUD pass's enabled flag; nothing
    // without a renderer.
    static void ToggleInterfaceRendering();
    // The triggers that raise, lower and reset the scale; the input layer reports them.
    enum ETimeMultiplierTrigger : u32
    {
        TIME_MULTIPLIER_NONE = 0,
        TIME_MULTIPLIER_SUB = 1,
        TIME_MULTIPLIER_ADD = 2,
        TIME_MULTIPLIER_RESET = 3,
    };
    void HandleTimeMultiplierTrigger(ETimeMultiplierTrigger trigger);
    // Reads the three time-scale triggers: the first active one acts.
    void HandleTimeMultiplierTriggers();

    f32 GetFixedTimeStep() const { return m_fFixedTimeStep; }
    // A step that is not a positive number is refused (logged): no frame may advance by it.
    bool SetFixedTimeStep(f32 step);
    bool IsFixedTimeStepModeEnabled() const { return m_bFixedTimeStepMode; }
    // An input script plays this run (the option "--input-script").
    bool HasInputScript() const { return m_pInputScript != nullptr; }
    void EnableFixedTimeStepMode(bool enable) { m_bFixedTimeStepMode = enable; }
    void ToggleFixedTimeStepMode() { m_bFixedTimeStepMode = !m_bFixedTimeStepMode; }
    bool IsStepByStepModeEnabled() const { return m_bStepByStepMode; }
    void EnableStepByStepMode(bool enable) { m_bStepByStepMode = enable; }
    void ToggleStepByStepMode() { m_bStepByStepMode = !m_bStepByStepMode; }
    // The game screens' logic pause, told by the screen that set it. The frame stops nothing for it: both clocks,
    // the interfaces, input and drawing run on, and each screen holds its own game logic (the match activity stands
    // still in its level).
    void SetLogicPause(bool pause) { m_bLogicPause = pause; }
    bool IsLogicPaused() const { return m_bLogicPause; }

    f32 GetFrameRate() const { return m_fFrameRate; }
    f32 GetLastSecondFrameRate() const { return m_fLastSecondFrameRate; }
    f32 GetMinFrameRate() const { return m_fMinFrameRate; }
    f32 GetMaxFrameRate() const { return m_fMaxFrameRate; }
    f32 GetAverageFrameRateInLatestFrames() const;
    f32 GetMinFrameRateInLatestFrames() const;
    f32 GetMaxFrameRateInLatestFrames() const;
    f32 GetLastTotalUpdateTimeMetric() const { return m_fLastTotalUpdateTime; }
    f32 GetLastRenderTimeMetric() const { return m_fLastRenderTime; }
    bool IsAutoScreenShotEnabled() const { return m_bAutoScreenShot; }
    void EnableAutoScreenShot(bool enable) { m_bAutoScreenShot = enable; }
    void ToggleAutoScreenShot() { m_bAutoScreenShot = !m_bAutoScreenShot; }
    // "%1/%2.%3": the screenshots folder, the run's counter in 4 digits or more, "jpg" or "png".
    bool TakeScreenShot(ZrString16* pathOut);
    // The program's choice: frames nobody looks at (no display) are not drawn, unless a screenshot or a scripted
    // session asks for them.
    // Off by default, so that in-process tests of the loop keep their drawn frames.
    static void SetSkipsUnwatchedFrames(bool skips) { s_bSkipsUnwatchedFrames = skips; }
    // The job pool's worker count a test asks for in BTV_JOB_WORKERS: decimal digits alone, up to the pool's most;
    // false for anything else.
    static bool ParseJobWorkerCount(const char* text, u32* count);
    // Whether this frame is drawn: always unless the program skips unwatched frames; then with automatic
    // screenshots, or in a window that is shown (neither minimised nor hidden).
    bool DrawsFrames() const;
    bool TakeScreenShotForScript() { return TakeScreenShot(nullptr); }
    // The "HUD" and "Unfiltered" passes of the renderer manager.
    bool IsHudRenderingEnabled() const;
    void EnableHudRendering(bool enable);
    void ToggleHudRendering();

    //-----------------------------------------------------------------------------
    // screens
    //-----------------------------------------------------------------------------
    // Starts the screen's load; it joins the screen list once it reports LOADED.
    bool StartLoadingScreen(ZrScreen* screen, u32 priority);
    // Attaches the screens that finished loading (in the order their loads started) and drops failed ones.
    void UpdateLoadingScreens();
    bool HasLoadingScreens() const { return !m_kLoadingScreens.IsEmpty(); }
    bool AttachScreen(ZrScreen* screen, u32 priority);
    bool DetachScreen(ZrScreen* screen);
    void DetachAllScreens();
    bool SetScreenPriority(ZrScreen* screen, u32 priority) { return m_kScreens.SetPriority(screen, priority); }
    bool GetScreenPriority(ZrScreen* screen, u32* priority) const { return m_kScreens.GetPriority(screen, priority); }
    ZrScreen* GetScreenByRtti(const ZrRttiGenericClass* type) const;
    // One pass: UpdateStep on every running screen.
    void UpdateScreens(ZrUpdateContext& context);
    const ZrPriorityCollection& GetScreens() const { return m_kScreens; }

    const ZrClock& GetGameClock() const { return m_kGameClock; }
    const ZrClock& GetRealClock() const { return m_kRealClock; }
    ZrUpdateContext& GetUpdateContext() { return m_kUpdateContext; }
    // Script names: the game clock in seconds and its last step.
    f32 GetUpdateTime() const { return m_kGameClock.GetSeconds(); }
    f32 GetDeltaTime() const { return m_kGameClock.GetDeltaSec(); }

    // Applies a shaders sub working directory to every material on the render task procedure; an empty name switches
    // the current one to or from its "_noShadow" form. A request still running is cancelled (logged).
    void SetSubWorkingDirectoryForAllMaterials(const ZrString8& name);
    const ZrString8& GetShadersSubWorkingDirectory() const { return m_strShadersSubWorkingDirectory; }
    bool IsMaterialsWorkflowRunning() const { return m_pMaterialsWorkflow != nullptr; }

    // What the last frame did: its measured time, its step time, its sub-steps and the unscaled length of each.
    f32 GetLastFrameTime() const { return m_fLastFrameTime; }
    f32 GetLastStepTime() const { return m_fLastStepTime; }
    u32 GetLastSubStepCount() const { return m_uLastSubStepCount; }
    f32 GetLastSubStepTime() const { return m_fLastSubStepTime; }
    u64 GetFrameCount() const { return m_uFrameCount; }
    ZrRendererConfigWin32* GetRendererConfig() const { return m_kRendererConfig.Get(); }
    // ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY as a folder: a relative value under the "installation:" drive, made
    // absolute; invalid (logged) when that drive has no folder.
    static ZrPath GetBakeCacheFolder();

protected:
    // The OpenGL device was wanted and could not be made: one "btv: " line and a message box.
    static void ReportNoOpenGL();
    void UpdateFrameRateMetrics(f32 dt);
    // The step time of this frame (fixed, the ring's mean, or dt entering the ring).
    f32 ChooseStepTime(f32 dt);
    // The sub-steps a frame's time takes at the scale: each at most the sub-step limit of game time.
    static u32 CountSubSteps(f32 time, f32 scale);

    ZrRefPtr<ZrRendererConfigWin32> m_kRendererConfig;
    // The OpenGL device draws a window's pixels square: its aspect ratio follows the window's size.
    bool m_bSquarePixels = false;
    bool m_bOwnInputEvents = false;
    // The session played from "--input-script"; null without one.
    ZrInputScriptPlayer* m_pInputScript = nullptr;
    ZrPerfTimer m_kFrameTimer;
    ZrPerfTimer m_kRenderTimer;

    struct LoadingScreen
    {
        ZrRefPtr<ZrTaskContext> m_kContext;
        ZrRefPtr<ZrScreen> m_kScreen;
        u32 m_uPriority;
    };
    ZrArray<LoadingScreen, 4> m_kLoadingScreens;
    ZrPriorityCollection m_kScreens;
    ZrUpdateContext m_kUpdateContext;
    ZrClock m_kRealClock;
    ZrClock m_kGameClock; // its scale is the application's time scale

    f32 m_afStepRing[STEP_RING_SIZE] = {};
    u32 m_uStepRingHead = 0;
    u32 m_uStepRingCount = 0;
    f32 m_fStepRingSum = 0.0f;

    f32 m_fFixedTimeStep = 0.0f;
    bool m_bFixedTimeStepMode = false;
    bool m_bStepByStepMode = false;
    bool m_bLogicPause = false;

    f32 m_fFrameRate = 0.0f;
    f32 m_fLastSecondFrameRate = 0.0f;
    f32 m_fAccumulatedSeconds = 0.0f;
    f32 m_fAccumulatedFrames = 0.0f;
    f32 m_fMinFrameRate;
    f32 m_fMaxFrameRate;
    f32 m_afLatestRates[LATEST_RATES_SIZE] = {};
    u32 m_uLatestRatesHead = 0;
    u32 m_uLatestRatesCount = 0;
    f32 m_fLatestRatesSum = 0.0f;

    f32 m_fLastTotalUpdateTime = 0.0f;
    f32 m_fLastRenderTime = 0.0f;
    u32 m_uScreenshotCounter = 0;
    bool m_bAutoScreenShot = false;

    void OnShadersSubWorkingDirectoryJob();
    ZrTaskMemberJob<ZrEngineApplication> m_kMaterialsJob{this, &ZrEngineApplication::OnShadersSubWorkingDirectoryJob};
    ZrTaskWorkflow* m_pMaterialsWorkflow = nullptr;
    ZrString8 m_strShadersSubWorkingDirectory;
    ZrString8 m_strRequestedDirectory;
    bool m_bCommonMaterials = false;

    f32 m_fLastFrameTime = 0.0f;
    f32 m_fLastStepTime = 0.0f;
    u32 m_uLastSubStepCount = 0;
    f32 m_fLastSubStepTime = 0.0f;
    u64 m_uFrameCount = 0;
    static bool s_bSkipsUnwatchedFrames;
};
