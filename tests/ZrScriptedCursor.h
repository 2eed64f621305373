// ZrScriptedCursor: the cursor of the level tests, frame by frame: its ray meets the object from frame 10 on, a press
// at 20 released at 25 (a click), and a press at 40 moving right until its release at 60 (a drag, then a click).
#pragma once

#include "app/ZrInputEventsManager.h"
#include "scene/ZrSceneObject.h"

inline void ZrStepScriptedCursor(u32 frame, ZrSceneObject* hovered)
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    // The picker's part.
    events->GetRayHits().clear();
    if (frame >= 10) {
        ZrPickHit hit;
        hit.m_pSceneObject = hovered;
        events->GetRayHits().push_back(hit);
    }
    ZrInputEventsManager::Input input;
    input.m_fX = frame >= 40 && frame < 60 ? 100.0f + 2.0f * f32(frame - 40) : 100.0f;
    input.m_fY = 200.0f;
    input.m_bLeftPressed = frame == 20 || frame == 40;
    input.m_bLeftReleased = frame == 25 || frame == 60;
    input.m_bLeftDown = (frame >= 20 && frame < 25) || (frame >= 40 && frame < 60);
    events->Step(input);
}
