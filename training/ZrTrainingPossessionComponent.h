// ZrTrainingPossessionComponent: the possession exercise's component, in least form: the target it holds for the
// player training tasks (where the exercise wants the player, and its kind), cleared by its reset.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrTrainingPossessionComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The code a reset leaves.
    static constexpr u32 CODE_NONE = 5;

    ZrTrainingPossessionComponent();

    // No target: x, y and z at the largest float and code 5.
    void Reset();
    void SetTarget(const ZrVec3& position, u32 code);
    // False when x lies within a float epsilon of the largest float.
    bool HasTarget() const;
    // With a target: writes it and its code and answers true; otherwise answers false and writes nothing.
    bool GetTarget(ZrVec3& position, u32& code) const;

private:
    ZrVec3 m_vTargetPosition;
    u32 m_uTargetCode = CODE_NONE;
};
