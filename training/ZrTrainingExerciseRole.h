// ZrTrainingExerciseRole: one role players take in a placed exercise (the taker of a corner, the keeper of a shooting
// drill ...), bound to the marker entity of its place in the exercise's scene; and the role numbers by which the
// exercise manager and the training screens order roles.
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrEntity;
class ZrRttiGenericClass;
class ZrTrainingExercise;

class ZrTrainingExerciseRole
{
public:
    // The role numbers; every label the components do not answer is ROLE_UNKNOWN.
    enum ERoleIndex : u32
    {
        ROLE_NONE = 0,
        ROLE_ATTACK_CORNER_KICK = 1,
        ROLE_TAKER = 2,
        ROLE_DEFEND = 3,
        ROLE_ATTACK = 4,
        ROLE_HOME = 5,
        ROLE_AWAY = 6,
        ROLE_TAKE_SHOT = 7,
        ROLE_GOALKEEPING = 8,
        ROLE_UNKNOWN = 9,
    };

    ZR_RTTI_DECLARE_GENERIC_CLASS();

    ZrTrainingExerciseRole() = default;
    ZrTrainingExerciseRole(ZrLabel8 label, ZrTrainingExercise* exercise, ZrEntity* hotSpot)
        : m_kLabel(label), m_pExercise(exercise), m_pHotSpot(hotSpot)
    {
    }

    ZrLabel8 GetTrainingExerciseRoleLabel() const { return m_kLabel; }
    ZrTrainingExercise* GetTrainingExercise() const { return m_pExercise; }
    ZrEntity* GetHotSpot() const { return m_pHotSpot; }

    // The empty label 0 ... "GoalKeeping" or "Goalkeeping" 8; any other label logs one warning and gives 9.
    static u32 GetRoleIndex(ZrLabel8 label);

private:
    ZrLabel8 m_kLabel;
    // Both are owned elsewhere: the exercise owns its roles, the scene its hot spots.
    ZrTrainingExercise* m_pExercise = nullptr;
    ZrEntity* m_pHotSpot = nullptr;
};
