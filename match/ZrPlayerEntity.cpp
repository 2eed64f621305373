// ZrPlayerEntity: the role tests by the line of the formation role.
#include "match/ZrPlayerEntity.h"

#include "app/ZrGameClassIndex.h"
#include "data/ZrFormationData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerEntity, "ZrPlayerEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerEntity,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallEntity, "ZrBallEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrBallEntity, 6,
                             nullptr)

ZrPlayerEntity::ZrPlayerEntity()
{
    for (f32& skill : m_afMatchSkills)
        skill = 0.0f;
}

ZrPlayerEntity* ZrPlayerEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPlayerEntity*>(object);
}

bool ZrPlayerEntity::IsPlayerOnPitch(const ZrPlayerEntity* player)
{
    return player && player->m_uMatchState <= LAST_ON_PITCH_STATE;
}

// Role 0 is no role: in no line.
bool ZrPlayerEntity::IsGoalkeeper() const
{
    return m_uRole != 0 && ZrFormationData::GetLineOfRole(m_uRole) == ZrMatchTypes::GOAL;
}

bool ZrPlayerEntity::IsDefence() const
{
    return m_uRole != 0 && ZrFormationData::GetLineOfRole(m_uRole) == ZrMatchTypes::DEFENDER;
}

bool ZrPlayerEntity::IsMidfield() const
{
    return m_uRole != 0 && ZrFormationData::GetLineOfRole(m_uRole) == ZrMatchTypes::MIDFIELDER;
}

bool ZrPlayerEntity::IsAttack() const
{
    return m_uRole != 0 && ZrFormationData::GetLineOfRole(m_uRole) == ZrMatchTypes::ATTACKER;
}

u32 ZrPlayerEntity::GetLine() const
{
    if (m_uLine != LINE_UNSET)
        return m_uLine;
    if (m_uMatchState == BENCH_STATE)
        return LINE_BENCH;
    if (m_uMatchState > LAST_ON_PITCH_STATE || m_uRole == 0)
        return LINE_OFF;
    switch (ZrFormationData::GetLineOfRole(m_uRole)) {
    case ZrMatchTypes::GOAL:
        return 0;
    case ZrMatchTypes::DEFENDER:
        return 1;
    case ZrMatchTypes::MIDFIELDER:
        return 2;
    case ZrMatchTypes::ATTACKER:
        return LINE_ATTACKER;
    default:
        return LINE_OFF;
    }
}
