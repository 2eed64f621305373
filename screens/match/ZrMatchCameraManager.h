// ZrMatchCameraManager: the match's cameras as the match screen drives them: the free-camera and commands-camera
// flags, the camera mode, and the transition that hides a change of the screen's state (it posts
// ZR_GAME_MATCH_TRANSITION and is finished by the screen). Headless it has no camera to move: a transition starts and
// ends by those two calls, and the controllers are created when the match cameras land.
#pragma once

#include "scene/ZrComponent.h"

class ZrLevel;

class ZrMatchCameraManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Camera modes: vertical rail, horizontal rail, broadcast, broadcast rail.
    static constexpr u32 FIRST_CAMERA_MODE = 1;
    static constexpr u32 LAST_CAMERA_MODE = 4;

    ZrMatchCameraManager();

    static ZrMatchCameraManager* FindInLevel(const ZrComponentsTarget* level);

    bool IsFreeCamera() const { return m_bFreeCamera; }
    void SetFreeCamera(bool free) { m_bFreeCamera = free; }
    void ToggleFreeCamera() { m_bFreeCamera = !m_bFreeCamera; }
    bool IsCommandsCamera() const { return m_bCommandsCamera; }
    void SetCommandsCamera(bool commands) { m_bCommandsCamera = commands; }

    // Accepts modes 1 to 4.
    bool SetCameraMode(u32 mode);
    u32 GetCameraMode() const { return m_uCameraMode; }
    // Steps through the four modes.
    void ToggleCameraMode();

    // The level's active camera goes to the stadium's default camera point ("<root>_Camera_Default" under the root
    // of the scene object tagged "stadium") and looks at the pitch's centre; no controller of the camera moves it
    // on. False when the level has no camera; false (logged) when no stadium carries that point: the camera stays.
    bool PlaceAtStadiumDefault(ZrLevel* level);

    void CreateMatchCameraControllers() { m_bControllersCreated = true; }
    bool HasMatchCameraControllers() const { return m_bControllersCreated; }
    // Posts ZR_GAME_MATCH_TRANSITION; the transition runs until FinishTransition.
    void StartTransition();
    void FinishTransition() { m_bTransitionRunning = false; }
    bool IsTransitionRunning() const { return m_bTransitionRunning; }
    void ReturnToMatchCameras() { ++m_uReturns; }
    u32 GetReturnCount() const { return m_uReturns; }

private:
    u32 m_uCameraMode = 3;
    u32 m_uReturns = 0;
    bool m_bFreeCamera = false;
    bool m_bCommandsCamera = true;
    bool m_bTransitionRunning = false;
    bool m_bControllersCreated = false;
};
