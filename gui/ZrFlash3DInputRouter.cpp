// ZrFlash3DInputRouter: the 3D router's members, joypad clicks and its routing checks.
#include "gui/ZrFlash3DInputRouter.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlash3DInputRouter, "ZrFlash3DInputRouter", ZrRefObject, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlash3DInputRouter, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrFlash3DInputRouter::ZrFlash3DInputRouter(ZrCamera* camera, ZrSceneGraphNode* targetNode, u32 width, u32 height,
                                           ZrLabel8 pickGroup)
    : m_uWidth(width), m_uHeight(height), m_pCamera(camera), m_pTargetNode(targetNode), m_uPickGroup(pickGroup)
{
}

bool ZrFlash3DInputRouter::ProcessInput(EnGFxMovie*)
{
    // Without a camera or a target node nothing can be cast; with them, the pick onto the movies' models comes with
    // those movies.
    return false;
}

void ZrFlash3DInputRouter::SetJoypadClicks(bool clicks)
{
    if (ZrGuiCursorInputHandler* handler = GetHandler())
        handler->m_bJoypadClicks = clicks;
}
