// ZrFlash3DInputRouter: the input router of the 3D and activator interfaces. A movie drawn as a plane of the scene
// gets the cursor as it is; a movie drawn into a texture gets the point where the camera's ray through the cursor
// hits the model that shows it, in movie pixels. ZrFlashRouterAdapter joins a router to one movie so that the bridge
// movie takes it as its input handler. The GUI manager creates one router with its overlay router.
#pragma once

#include "core/ZrLabel.h"
#include "engine/gfx/EnGFxInputHandler.h"
#include "gui/ZrGuiCursorInterface.h"
#include "scene/ZrPickResults.h"

#include <vector>

class EnAVObject;
class ZrCamera;
class ZrFlashMovie;
class ZrGuiMovieToTexture;
class ZrSceneGraphNode;

class ZrFlash3DInputRouter : public ZrGuiOverlayInputRouter
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrFlash3DInputRouter(ZrCamera* camera, ZrSceneGraphNode* targetNode, u32 width, u32 height, ZrLabel8 pickGroup);

    // The bridge movie alone: routed by the router's own target, group and size.
    bool ProcessInput(EnGFxMovie* movie) override;
    // Under the movie's lock, by the movie's GUI widget: a 3D movie takes the cursor in window pixels (false while
    // hidden); any other is routed by pick (a texture movie by its own target).
    bool ProcessMovieInput(ZrFlashMovie* movie) override;
    // False without a target node or camera; true (nothing sent) for a hidden target or no hit in the pick group.
    bool RouteByPick(ZrGuiMovieToTexture* widget, ZrFlashMovie* movie);
    // The part of RouteByPick after the ray: the first hit in the pick group, mapped into movie pixels, goes to the
    // handler; true (nothing sent) when the target is hidden or no hit is in the group.
    bool RouteHits(EnGFxMovie* movie, ZrSceneGraphNode* target, ZrLabel8 pickGroup, f32 width, f32 height,
                   const ZrPickResults& hits);

    // The camera whose view casts the ray; the interfaces give it the level's active camera. Not held.
    void SetCamera(ZrCamera* camera) { m_pCamera = camera; }
    ZrCamera* GetCamera() const { return m_pCamera; }
    void SetTargetNode(ZrSceneGraphNode* node) { m_pTargetNode = node; }
    // The handler's joypad-clicks flag (true at construction).
    bool GetJoypadClicks() const { return GetHandler() && GetHandler()->m_bJoypadClicks; }
    void SetJoypadClicks(bool clicks);
    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    ZrLabel8 GetPickGroup() const { return m_uPickGroup; }
    // What the last routed hit sent: movie pixels, and how many hits reached the handler.
    f32 GetLastX() const { return m_fLastX; }
    f32 GetLastY() const { return m_fLastY; }
    u32 GetRoutedCount() const { return m_uRouted; }

    // An input handler that serves the movie through the router (an engine reference the caller hands on).
    static EnGFxInputHandler* CreateAdapter(ZrGuiOverlayInputRouter* router, ZrFlashMovie* movie);

private:
    u32 m_uWidth;
    u32 m_uHeight;
    ZrCamera* m_pCamera;
    ZrSceneGraphNode* m_pTargetNode;
    ZrLabel8 m_uPickGroup;
    f32 m_fLastX = 0.0f;
    f32 m_fLastY = 0.0f;
    u32 m_uRouted = 0;
};

// The bridge movie's handler for one movie: every call goes to the router; a suppressed movie takes no input.
class ZrFlashRouterAdapter : public EnGFxInputHandler
{
public:
    ZrFlashRouterAdapter(ZrGuiOverlayInputRouter* router, ZrFlashMovie* movie);
    ~ZrFlashRouterAdapter() override;

    bool ProcessInput(EnGFxMovie* movie) override;
    bool ProcessKeyboard(EnGFxMovie* movie) override;
    bool ProcessGamePad(EnGFxMovie* movie) override;
    bool ProcessMouse(EnGFxMovie* movie) override;
    void SetUserFlag(bool flag) override;
    bool GetUserFlag() const override;
    ZrGuiOverlayInputRouter* GetRouter() const { return m_pRouter; }

private:
    ZrGuiOverlayInputRouter* m_pRouter; // held
    ZrFlashMovie* m_pMovie;             // not held: the movie owns its handler
};
