// ZrFlashManager: the Flash player's manager (movies, viewports, the player's per-step work). Headless no player
// exists: creation succeeds, and the set-up, the per-step updates and the between-screens clean-up are counted.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTypes.h"
#include "gui/ZrGuiWidget.h"

class ZrCamera;

// A Flash viewport in the GUI tree: a movie drawn into a rectangle of the screen at a render order, a child of its
// parent's widget. Headless no player runs, so no movie plays in it; it keeps what it was given.
class ZrFlashViewport : public ZrGuiWidget
{
public:
    ZrFlashViewport(const ZrStringBase8& movie, u32 mode) : ZrGuiWidget(movie, ZrConstString8("viewport")), m_uMode(mode)
    {
    }

    const ZrString8& GetMovie() const { return GetName(); }
    u32 GetMode() const { return m_uMode; }
    // No player, no movie.
    bool HasMovie() const { return false; }
    void SetSize(u32 width, u32 height)
    {
        m_uWidth = width;
        m_uHeight = height;
    }
    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    void SetRenderOrder(u32 order) { m_uRenderOrder = order; }
    u32 GetRenderOrder() const { return m_uRenderOrder; }

private:
    u32 m_uMode;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uRenderOrder = 0;
};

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
    // A viewport for the named movie; null (logged) for an empty name. The caller sizes and places it.
    ZrRefPtr<ZrFlashViewport> CreateViewport(const ZrStringBase8& movie, u32 mode);
    u32 GetViewportCount() const { return m_uViewportCount; }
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
    u32 m_uViewportCount = 0;

    static ZrFlashManager* s_pInstance;
};
