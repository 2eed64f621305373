// ZrTrainingPossessionComponent: its players and roles, the target and its reset.
#include "training/ZrTrainingPossessionComponent.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPossessionComponent, "ZrTrainingPossessionComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPossessionComponent, 6, nullptr)

ZrTrainingPossessionComponent::ZrTrainingPossessionComponent()
{
    Reset();
}

void ZrTrainingPossessionComponent::Update(ZrUpdateContext&)
{
    UpdateRounds();
}

void ZrTrainingPossessionComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStartPosition = position;
    m_vStartDirection = direction;
}

bool ZrTrainingPossessionComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role)
{
    if (!AddParticipant(player))
        return false;
    m_kRoles[player] = role;
    // The defenders wear the scrimmage vest over the training uniform, so that the two sides tell apart.
    if (role == ZrLabel8(ZrString8("Defend")))
        DressForTraining(player);
    return true;
}

bool ZrTrainingPossessionComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    m_kRoles.erase(player);
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

ZrLabel8 ZrTrainingPossessionComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    const auto found = m_kRoles.find(player);
    return found == m_kRoles.end() ? ZrLabel8() : found->second;
}

void ZrTrainingPossessionComponent::Reset()
{
    m_vTargetPosition = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_uTargetCode = CODE_NONE;
}

void ZrTrainingPossessionComponent::SetTarget(const ZrVec3& position, u32 code)
{
    m_vTargetPosition = position;
    m_uTargetCode = code;
}

bool ZrTrainingPossessionComponent::HasTarget() const
{
    // A NaN difference compares false both ways and so counts as a target.
    const f32 d = m_vTargetPosition.m_fX - FLT_MAX;
    return !(d > -FLT_EPSILON && d < FLT_EPSILON);
}

bool ZrTrainingPossessionComponent::GetTarget(ZrVec3& position, u32& code) const
{
    if (!HasTarget())
        return false;
    position = m_vTargetPosition;
    code = m_uTargetCode;
    return true;
}
