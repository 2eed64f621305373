// ZrFlash3DInputRouter: the input router of the 3D and activator interfaces: the overlay router's handler fed with
// pointer positions found through the 3D scene (a camera's ray onto the model that shows the movie). The GUI manager
// creates one with its overlay router; its joypad-clicks flag is switched off while a modal interface is open.
//
// Least form: the movies drawn on models and into textures have not landed, so ProcessInput routes nothing yet; it
// answers false without a camera or a target node, as the full router does.
#pragma once

#include "core/ZrLabel.h"
#include "gui/ZrGuiCursorInterface.h"

class ZrCamera;
class ZrSceneGraphNode;

class ZrFlash3DInputRouter : public ZrGuiOverlayInputRouter
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrFlash3DInputRouter(ZrCamera* camera, ZrSceneGraphNode* targetNode, u32 width, u32 height, ZrLabel8 pickGroup);

    bool ProcessInput(EnGFxMovie* movie) override;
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

private:
    u32 m_uWidth;
    u32 m_uHeight;
    ZrCamera* m_pCamera;
    ZrSceneGraphNode* m_pTargetNode;
    ZrLabel8 m_uPickGroup;
};
