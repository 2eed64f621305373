// ZrScreen: one self-contained state of the program the user sees (main menu, club grounds, match, loading): its
// life cycle (load, possibly in the background; run; update per sub-step; render hooks; unload), its own clock and
// its logic pause. A screen owns components that it updates in its update step.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "rtti/ZrRttiGenericType.h"

#include <atomic>

class ZrInputManager;
class ZrTaskContext;

class ZrScreen : public ZrComponentsTarget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ScreenState : u32
    {
        CREATED = 0,
        LOADING = 1,
        LOADED = 2,
        SAVING = 3,
        RUNNING = 4,
        PAUSED = 5,
        UNLOADING = 6,
        UNLOADED = 7,
        FAILED = 8,
    };

    using ZrObject::Initialize;

    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual ScreenState GetState() const { return m_eState; }
    virtual void SetLogicPause(bool pause) { m_bLogicPause = pause; }
    virtual void OnSwitchCompleted() {}
    virtual void OnStateChanged(ScreenState) {}
    // A screen that loads in the background answers true, stays LOADING and later reports LOADED or a failure.
    virtual bool Load(ZrTaskContext* context);
    virtual bool Initialize() { return true; }
    virtual bool Activate() { return true; }
    // all: every screen of the application is being detached.
    virtual bool Unload(bool all);
    virtual void OnResize(u32, u32) {}
    virtual void OnTimeScaleChanged(f32) {}
    virtual void HandleInput(ZrInputManager*) {}
    // One pass over the components, then the update count grows.
    virtual void Update(ZrUpdateContext& context);

    void SetState(ScreenState state);
    bool IsRunning() const { return GetState() == RUNNING; }
    bool IsLogicPaused() const { return m_bLogicPause; }
    // The scripts' name of GetState.
    ScreenState GetScreenState() const { return GetState(); }
    void ToggleLogicPause() { SetLogicPause(!m_bLogicPause); }
    // CREATED only: LOADING, then Load. False (logged) in any other state.
    bool BeginLoad(ZrTaskContext* context);
    // LOADED only: Initialize, Activate, then RUNNING unless the screen moved on by itself.
    bool StartRunning();
    // UNLOADING, Unload, then UNLOADED; a failed unload stays UNLOADING.
    bool BeginUnload(bool all);
    // One sub-step of a running screen: everything it updates sees the screen's own clock.
    void UpdateStep(ZrUpdateContext& context);

    f32 GetScreenTime() const { return m_fScreenTime; }
    u32 GetUpdateCount() const { return m_uUpdateCount; }

    // Set by loading jobs on workers, read by the main thread.
    std::atomic<ScreenState> m_eState{CREATED};
    f32 m_fScreenTime = 0.0f;
    u32 m_uUpdateCount = 1;
    bool m_bLogicPause = false;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrScreen::ScreenState);
