// ZrBuildingModel: the scene object of a club building; runs the building's state machine (closed, opening, opened,
// closing, inside) in its update, and shows its building's internal objects in every state but closed. In its least
// form the model has no walls, roofs or interiors yet, so nothing fades and every transition completes on the next
// update; the parts and interiors grow with the building parts.
#pragma once

#include "scene/ZrModel.h"

class ZrBuildingModel : public ZrModel
{
public:
    enum EState : u32
    {
        STATE_NONE = 0, // a model that has not run an update yet
        STATE_CLOSED = 1,
        STATE_OPENING = 2,
        STATE_OPENED = 3,
        STATE_CLOSING = 4,
        STATE_INSIDE = 5,
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- script methods
    // Requests OPENING (true) or CLOSING (false).
    void SetOpened(bool opened) { m_uRequestedState = opened ? STATE_OPENING : STATE_CLOSING; }
    // Requests INSIDE (true) or OPENED (false).
    void SetInside(bool inside) { m_uRequestedState = inside ? STATE_INSIDE : STATE_OPENED; }
    u32 GetState() const { return m_uCurrentState; }

    // The building entity writes its requests here directly.
    void SetRequestedState(u32 state) { m_uRequestedState = state; }
    u32 GetRequestedState() const { return m_uRequestedState; }

    // One step of the state machine, then the model's own update.
    void Update(ZrUpdateContext& context) override;
    // The state machine alone (no level of detail): what Update runs first.
    void StepState();

private:
    // True while a wall or roof still fades; none exist in the least form.
    bool IsAnyPartFading() const { return false; }

    u32 m_uCurrentState = STATE_NONE;
    u32 m_uRequestedState = STATE_CLOSED;
};
