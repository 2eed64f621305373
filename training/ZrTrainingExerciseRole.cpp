// ZrTrainingExerciseRole: the role's descriptor and the role numbers.
#include "training/ZrTrainingExerciseRole.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExercise.h"

namespace
{
void BuildRole(ZrRttiGenericClass* type)
{
    using R = ZrTrainingExerciseRole;
    ZrRttiRegisterMethod<R, &R::GetTrainingExerciseRoleLabel>(type, "GetTrainingExerciseRoleLabel");
    ZrRttiRegisterMethod<R, &R::GetTrainingExercise>(type, "GetTrainingExercise");
    // Where a player of the role walks to before he joins the exercise.
    ZrRttiRegisterMethod<R, &R::GetHotSpot>(type, "GetHotSpot");
}

struct RoleName
{
    const char* m_pName;
    u32 m_uIndex;
};
const RoleName ROLE_NAMES[] = {
    {"", ZrTrainingExerciseRole::ROLE_NONE},
    {"AttackCornerKick", ZrTrainingExerciseRole::ROLE_ATTACK_CORNER_KICK},
    {"Taker", ZrTrainingExerciseRole::ROLE_TAKER},
    {"Defend", ZrTrainingExerciseRole::ROLE_DEFEND},
    {"Attack", ZrTrainingExerciseRole::ROLE_ATTACK},
    {"Home", ZrTrainingExerciseRole::ROLE_HOME},
    {"Away", ZrTrainingExerciseRole::ROLE_AWAY},
    {"TakeShot", ZrTrainingExerciseRole::ROLE_TAKE_SHOT},
    {"GoalKeeping", ZrTrainingExerciseRole::ROLE_GOALKEEPING},
    {"Goalkeeping", ZrTrainingExerciseRole::ROLE_GOALKEEPING},
};
} // namespace

// Roles live in their exercise's map; scripts only read them.
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrTrainingExerciseRole, "ZrTrainingExerciseRole", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTrainingExerciseRole, 0, BuildRole)

u32 ZrTrainingExerciseRole::GetRoleIndex(ZrLabel8 label)
{
    for (const RoleName& role : ROLE_NAMES)
        if (label == ZrLabel8(role.m_pName))
            return role.m_uIndex;
    ZR_LOG_WARNING("ZrTrainingExerciseRole unknown role\n");
    return ROLE_UNKNOWN;
}
