// ZrTestExerciseComponent: the test tree's exercise, made by class name from a test definitions file. Its loop only
// runs the rounds that are due; every player it is given joins it (in one role, the empty one unless set), and its
// start position is kept. Its class is defined once, in the training tests.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrTrainingExerciseComponent.h"

class ZrTestExerciseComponent : public ZrTrainingExerciseComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void Update(ZrUpdateContext&) override { UpdateRounds(); }
    void SetStartPosition(const ZrVec3& position, const ZrVec3&) override
    {
        m_vStart = position;
        m_bStarted = true;
    }
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8) override { return AddParticipant(player); }
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity*) const override { return m_kRole; }
    void SetRole(ZrLabel8 role) { m_kRole = role; }

    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    bool m_bStarted = false;
    ZrLabel8 m_kRole;
};
