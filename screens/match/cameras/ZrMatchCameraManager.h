// ZrMatchCameraManager: the level component that owns the match cameras: it creates the eight controllers on the
// level's active camera, chooses the active one from the match activity's state code and the user's kind, cuts
// between them through a transition (it posts ZR_GAME_MATCH_TRANSITION; the screen applies the pending kind at the
// break movie's switch point), and handles replays. Headless (no camera) a transition still starts and ends by those
// two calls and a switch fails without moving anything.
#pragma once

#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrCamera;
class ZrEventMessage;
class ZrGuiMatchRadar;
class ZrLevel;
class ZrMatchCameraController;

// The camera kinds: 1-4 the user's cameras, 5-8 the event cameras.
enum EZrMatchCameraKind : u32
{
    MATCH_CAMERA_NONE = 0,
    MATCH_CAMERA_BROADCAST_VERTICAL = 1,
    MATCH_CAMERA_BROADCAST_HORIZONTAL = 2,
    MATCH_CAMERA_FAR_HORIZONTAL = 3,
    MATCH_CAMERA_BROADCAST = 4,
    MATCH_CAMERA_PENALTY = 5,
    MATCH_CAMERA_CELEBRATION = 6,
    MATCH_CAMERA_BOOK = 7,
    MATCH_CAMERA_SUBSTITUTION = 8,
};

class ZrMatchCameraManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The user's camera kinds, which the screen's four camera triggers select.
    static constexpr u32 FIRST_CAMERA_MODE = 1;
    static constexpr u32 LAST_CAMERA_MODE = 4;
    // The match activity's state at the previous update before any was seen.
    static constexpr u32 NO_MATCH_STATE = 47;

    // Creates the radar, not running.
    ZrMatchCameraManager();
    // Detaches the radar when it is attached.
    ~ZrMatchCameraManager() override;

    static ZrMatchCameraManager* FindInLevel(const ZrComponentsTarget* level);

    // Subscribes to the replay loop restarts.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Per sub-step: the penalty and celebration timers, then the reaction to a new state code.
    void Update(ZrUpdateContext& context) override;

    bool IsFreeCamera() const { return m_bFreeCamera; }
    void SetFreeCamera(bool free) { m_bFreeCamera = free; }
    // On: back to the last user camera. Off: the flag only (the screen switches its free camera).
    void ToggleFreeCamera();
    // The commands interface reads it; the screen sets it.
    bool IsCommandsCamera() const { return m_bCommandsCamera; }
    void SetCommandsCamera(bool commands) { m_bCommandsCamera = commands; }

    // The user's choice among kinds 1 to 4: with controllers it is SwitchTo (mode, false) and its result; without
    // (headless) the choice is kept and true returned. Other kinds are refused.
    bool SetCameraMode(u32 mode);
    u32 GetCameraMode() const { return m_uCameraMode; }
    // The active controller's mode flips between automatic and user.
    void ToggleCameraMode();

    // The level's active camera goes to the stadium's default camera point ("<root>_Camera_Default" under the root
    // of the scene object tagged "stadium") and looks at the pitch's centre; no controller of the camera moves it
    // on. False when the level has no camera; false (logged) when no stadium carries that point: the camera stays.
    bool PlaceAtStadiumDefault(ZrLevel* level);

    // One controller of each kind on the level's active camera, in the order 4, 3, 1, 2, 5, 6, 7, 8 (the order of
    // their random draws), then the radar attached to the level when ZR_BOOL_MATCH_CAMERA_RADAR_SHOW allows it.
    // Without a camera one line is logged; created once.
    void CreateControllers();
    bool HasControllers() const { return m_bControllersCreated; }
    // The camera's controller of that kind; null for 0, above 8 or when none is attached.
    ZrMatchCameraController* GetController(u32 kind) const;

    static bool IsUserCameraKind(u32 kind) { return kind >= 1 && kind <= 4; }
    bool IsUserCameraCurrent() const { return IsUserCameraKind(m_uCurrentKind); }
    // False while an event camera (5-8) is current.
    bool IsPlayCameraActive() const { return m_uCurrentKind < 5 || m_uCurrentKind > 8; }

    // Stores the pending kind and posts ZR_GAME_MATCH_TRANSITION; the transition runs until ApplyPendingTransition.
    void RequestTransition(u32 kind);
    void RequestDefaultTransition();
    // Switches to the pending kind (forced) when one is set; ends the transition.
    void ApplyPendingTransition();
    bool IsTransitionRunning() const { return m_bTransitionRunning; }
    u32 GetPendingKind() const { return m_uPendingKind; }

    // False without a level, camera or controller of the kind; the same kind without force changes nothing.
    bool SwitchTo(u32 kind, bool force);
    bool SwitchToDefault(bool force);
    bool SwitchToLastUserCamera();
    bool ReapplyCurrent();
    // The replay takes the default kind's controller (the broadcast one when the default is no user kind) in
    // automatic mode; it activates nothing itself. False without a level.
    bool BeginReplay();
    bool EndReplay();
    // Handler of ZR_ENGINE_MATCH_REPLAY_LOOP_RESTART: the first restart reapplies the current camera, each later
    // one of a goal replay shows the next user camera.
    void OnReplayLoopRestart();

    // The radar's running flag, when ZR_BOOL_MATCH_CAMERA_RADAR_SHOW allows it; a switch hides it while it changes.
    void SetRadarVisible(bool visible);
    // The match's windows shown or hidden: the radar, a part of the HUD, is drawn only with them.
    void SetRadarHudShown(bool shown);
    ZrGuiMatchRadar* GetRadar() const { return m_kRadar.Get(); }

    u32 GetCurrentKind() const { return m_uCurrentKind; }
    u32 GetLastUserKind() const { return m_uLastUserKind; }
    u32 GetReplaySavedKind() const { return m_uReplaySavedKind; }
    u32 GetLastMatchState() const { return m_uLastMatchState; }
    bool IsPenaltyResetPending() const { return m_bPenaltyResetPending; }
    bool IsCelebrationPending() const { return m_bCelebrationPending; }
    bool IsReplayLocked() const { return m_bReplayLock; }
    // ZR_MATCH_CAMERA_DEFAULT.
    static u32 GetDefaultKind();

private:
    static void OnReplayLoopRestartEvent(void* object, const ZrEventMessage& message);
    void OnNewMatchState(u32 state);
    ZrCamera* GetCamera() const;

    ZrRefPtr<ZrGuiMatchRadar> m_kRadar;
    u32 m_uCameraMode = 3;
    u32 m_uLastUserKind = MATCH_CAMERA_NONE;
    u32 m_uCurrentKind = MATCH_CAMERA_NONE;
    u32 m_uReplaySavedKind = MATCH_CAMERA_NONE;
    u32 m_uPendingKind = MATCH_CAMERA_NONE;
    u32 m_uLastMatchState = NO_MATCH_STATE;
    bool m_bPenaltyResetPending = false;
    f32 m_fPenaltyResetElapsed = 0.0f;
    bool m_bCelebrationPending = false;
    f32 m_fCelebrationElapsed = 0.0f;
    bool m_bReplayLock = false;
    bool m_bFreeCamera = false;
    bool m_bCommandsCamera = true;
    bool m_bTransitionRunning = false;
    bool m_bControllersCreated = false;
    bool m_bSubscribed = false;
};
