// ZrAiAgentEntity: the agent entity's reflection and its group labels.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrGomapComponent.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

namespace
{
// Not copied or assigned through its descriptor, as no entity is.
constexpr u16 AGENT_ENTITY_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentEntity, "ZrAiAgentEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentEntity,
                             AGENT_ENTITY_FLAGS, nullptr)

ZrAiAgentEntity* ZrAiAgentEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrAiAgentEntity*>(object);
}

bool ZrAiAgentEntity::IsInGroup(ZrLabel8 group) const
{
    return std::any_of(m_kGroups.begin(), m_kGroups.end(), [&](ZrLabel8 g) { return g.m_uValue == group.m_uValue; });
}

void ZrAiAgentEntity::AddGroupLabel(ZrLabel8 group)
{
    if (!IsInGroup(group))
        m_kGroups.push_back(group);
}

void ZrAiAgentEntity::RemoveGroupLabel(ZrLabel8 group)
{
    m_kGroups.erase(std::remove(m_kGroups.begin(), m_kGroups.end(), group), m_kGroups.end());
}

ZrGomap* ZrAiAgentEntity::GetGomap() const
{
    return ZrGomapComponent::FindMainGomap(this);
}

ZrGomapComponent* ZrAiAgentEntity::GetGomapComponent() const
{
    return ZrGomapComponent::FindIn(this);
}
