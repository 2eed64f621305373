// ZrFlashManager: the Flash player's manager (movies, viewports, the player's per-step work). Headless no player
// exists: creation succeeds, and the set-up, the per-step updates and the between-screens clean-up are counted.
#pragma once

#include "core/ZrTypes.h"

class ZrCamera;

class ZrFlashManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrFlashManager* Get() { return s_pInstance; }

    void Setup() { ++m_uSetupCount; }
    void Update() { ++m_uUpdateCount; }
    // Drops what the player kept of the last screen.
    void CleanupBetweenScreens() { ++m_uCleanupCount; }
    // The camera that places the world-space movies; not held: its screen clears it before the camera goes.
    void SetCamera(ZrCamera* camera) { m_pCamera = camera; }
    ZrCamera* GetCamera() const { return m_pCamera; }

    u32 GetSetupCount() const { return m_uSetupCount; }
    u32 GetUpdateCount() const { return m_uUpdateCount; }
    u32 GetCleanupCount() const { return m_uCleanupCount; }

private:
    ZrCamera* m_pCamera = nullptr;
    u32 m_uSetupCount = 0;
    u32 m_uUpdateCount = 0;
    u32 m_uCleanupCount = 0;

    static ZrFlashManager* s_pInstance;
};
