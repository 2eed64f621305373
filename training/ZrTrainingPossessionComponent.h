// ZrTrainingPossessionComponent: the possession exercise's component, in least form: a training exercise whose
// players join it in their roles and have their rounds, and the target it holds for the player training tasks (where
// the exercise wants the player, and its kind), cleared by its reset.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <map>

class ZrTrainingPossessionComponent : public ZrTrainingExerciseComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The code a reset leaves.
    static constexpr u32 CODE_NONE = 5;

    ZrTrainingPossessionComponent();

    // The rounds that are due; the scripted moves are not run yet.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // A player already in it is refused; a new one joins in the role, a defender dressed in the scrimmage vest by
    // the owner training activity.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // The role he joined in, the empty label for a non-participant.
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
    const ZrVec3& GetStartPosition() const { return m_vStartPosition; }

    // No target: x, y and z at the largest float and code 5.
    void Reset();
    void SetTarget(const ZrVec3& position, u32 code);
    // False when x lies within a float epsilon of the largest float.
    bool HasTarget() const;
    // With a target: writes it and its code and answers true; otherwise answers false and writes nothing.
    bool GetTarget(ZrVec3& position, u32& code) const;

private:
    // Keyed by pointer only for lookup: nothing iterates it, so its order never shows.
    std::map<const ZrPlayerBaseEntity*, ZrLabel8> m_kRoles;
    ZrVec3 m_vStartPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vStartDirection{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vTargetPosition;
    u32 m_uTargetCode = CODE_NONE;
};
