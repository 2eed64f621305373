// ZrMatchSlowMotionManager: the slow-motion bar that giving commands spends, its refill while play runs normally,
// and slow motion on and off (the screen's logic paused while it is on). It is attached to the match screen itself.
// The match camera's slow-motion mode and the post-processing effect join with their classes.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

class ZrLevel;
class ZrMatchActivity;

class ZrMatchSlowMotionManager : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchSlowMotionManager();
    ~ZrMatchSlowMotionManager() override;

    // The level whose match activity the manager reads; the screen sets it before attaching.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Refreshes whether slow motion may be used and refills the bar while it may and is off.
    void Update(ZrUpdateContext& context) override;

    f32 GetBar() const { return m_fBar; }
    void SetBar(f32 bar) { m_fBar = bar; }
    static f32 GetBarMaximum();
    bool IsActive() const { return m_bActive; }
    bool IsAllowed() const { return m_bAllowed; }
    void SetAllowed(bool allowed) { m_bAllowed = allowed; }

    // On: pauses the screen's logic once; off: lifts it. Each does nothing when already in that state.
    void StartSlowMotion();
    void StopSlowMotion();

private:
    void SetOwnerLogicPause(bool pause);
    // The level's match activity; while attached, one the level takes after the manager is found then (the match
    // screen attaches its managers before its level has the activity).
    ZrMatchActivity* FindActivity();

    ZrLevel* m_pLevel = nullptr;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    bool m_bActive = false;
    bool m_bAllowed = false;
    f32 m_fBar;
};
