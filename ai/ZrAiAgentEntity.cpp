// ZrAiAgentEntity: the agent's reflection, its own components, groups, planner set-up and messages.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrComponent.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrPriorityCollection.h"

#include <algorithm>

namespace
{
// Not copied or assigned through its descriptor, as no entity is.
constexpr u16 AGENT_ENTITY_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

const ZrLabel8 GROUP_AGENT("Agent");
constexpr u32 EFFECT_KIND_AGENT = 2;
constexpr u32 EFFECT_KIND_PLACE = 3;

// The script methods, in registration order, as far as the agent has them ("GetGomapMessageManager" waits for
// the message manager's reflection).
void BuildAiAgentEntity(ZrRttiGenericClass* type)
{
    using A = ZrAiAgentEntity;
    ZrRttiRegisterMethod<A, &A::IsInGroup>(type, "IsInGroup");
    ZrRttiRegisterMethod<A, &A::GetGomapComponent>(type, "GetGomapComponent");
    ZrRttiRegisterMethod<A, &A::InitialiseGomap>(type, "InitialiseGomap");
    ZrRttiRegisterMethod<A, &A::InitialiseIdleGomap>(type, "InitialiseIdleGomap");
    ZrRttiRegisterMethod<A, &A::SetGomapSchedule>(type, "SetGomapSchedule");
    ZrRttiRegisterMethod<A, &A::AddGomapEffect>(type, "AddGomapEffect");
    ZrRttiRegisterMethod<A, &A::AddPlaceEffect>(type, "AddPlaceEffect");
    ZrRttiRegisterMethod<A, &A::AddGroupLabel>(type, "AddGroupLabel");
    ZrRttiRegisterMethod<A, &A::GetGomap>(type, "GetGomap");
    ZrRttiRegisterMethod<A, &A::GetIdleGomap>(type, "GetIdleGomap");
    ZrRttiRegisterMethod<A, &A::SendGomapMessage>(type, "SendGomapMessage");
    ZrRttiRegisterMethod<A, &A::SendGomapMessageWithData>(type, "SendGomapMessageWithData");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentEntity, "ZrAiAgentEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentEntity,
                             AGENT_ENTITY_FLAGS, BuildAiAgentEntity)

ZrAiAgentEntity::ZrAiAgentEntity()
{
    AddGroupLabel(GROUP_AGENT);
}

ZrAiAgentEntity* ZrAiAgentEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrAiAgentEntity*>(object);
}

//-----------------------------------------------------------------------------
// Own components
//-----------------------------------------------------------------------------

void ZrAiAgentEntity::CreateOwnComponents()
{
    if (!m_kPathFindingComponent)
        CreatePathFindingComponent();
    if (!m_kGomapComponent)
        CreateGomapComponent();
}

bool ZrAiAgentEntity::AttachOwnComponents()
{
    bool ok = true;
    ZrComponent* const parts[] = {m_kPathFindingComponent.Get(), m_kGomapComponent.Get()};
    for (ZrComponent* component : parts) {
        if (!component || component->GetOwner() == this)
            continue;
        // At the end of the update order.
        ok = AttachComponent(component, GetComponents().Size()) && ok;
    }
    return ok;
}

void ZrAiAgentEntity::OnPlaceChanged(ZrLabel8)
{
}

void ZrAiAgentEntity::CreatePathFindingComponent()
{
    m_kPathFindingComponent = new ZrPathFindingComponent();
}

void ZrAiAgentEntity::CreateGomapComponent()
{
    m_kGomapComponent = new ZrGomapComponent();
}

//-----------------------------------------------------------------------------
// Groups
//-----------------------------------------------------------------------------

bool ZrAiAgentEntity::IsInGroup(ZrLabel8 group) const
{
    return std::find(m_aGroupLabels.begin(), m_aGroupLabels.end(), group) != m_aGroupLabels.end();
}

void ZrAiAgentEntity::AddGroupLabel(ZrLabel8 group)
{
    m_aGroupLabels.push_back(group);
}

bool ZrAiAgentEntity::RemoveGroupLabel(ZrLabel8 group)
{
    const auto found = std::find(m_aGroupLabels.begin(), m_aGroupLabels.end(), group);
    if (found == m_aGroupLabels.end())
        return false;
    m_aGroupLabels.erase(found);
    return true;
}

//-----------------------------------------------------------------------------
// Planners
//-----------------------------------------------------------------------------

ZrGomapComponent* ZrAiAgentEntity::GetGomapComponent() const
{
    return m_kGomapComponent ? m_kGomapComponent.Get() : ZrGomapComponent::FindIn(this);
}

ZrGomap* ZrAiAgentEntity::GetGomap() const
{
    const ZrGomapComponent* component = GetGomapComponent();
    return component ? component->GetMainGomap() : nullptr;
}

ZrGomap* ZrAiAgentEntity::GetIdleGomap() const
{
    const ZrGomapComponent* component = GetGomapComponent();
    return component ? component->GetIdleGomap() : nullptr;
}

void ZrAiAgentEntity::InitialiseOne(ZrGomap* gomap, ZrLabel8 behaviour)
{
    // The level's clock comes with the planner runtime; until then the set-up starts at the epoch.
    gomap->Initialise(ZrDate(), this, 0.0f, behaviour);
}

void ZrAiAgentEntity::InitialiseGomap(ZrLabel8 behaviour)
{
    ZrGomap* gomap = GetGomap();
    if (!gomap || (gomap->HasBehaviour() && gomap->GetBehaviourLabel() == behaviour))
        return;
    InitialiseOne(gomap, behaviour);
    GetGomapComponent()->CheckContent();
}

void ZrAiAgentEntity::InitialiseIdleGomap(ZrLabel8 behaviour)
{
    ZrGomap* gomap = GetIdleGomap();
    if (!gomap || (gomap->HasBehaviour() && gomap->GetBehaviourLabel() == behaviour))
        return;
    InitialiseOne(gomap, behaviour);
}

void ZrAiAgentEntity::SetGomapSchedule(ZrLabel8 schedule)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->SetSchedule(schedule);
}

void ZrAiAgentEntity::AddGomapEffect(ZrLabel8 effect, bool flag)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->AddStatusEffect(effect, flag, EFFECT_KIND_AGENT);
}

void ZrAiAgentEntity::AddPlaceEffect(ZrLabel8 effect, bool flag)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->AddStatusEffect(effect, flag, EFFECT_KIND_PLACE);
}

ZrLevel* ZrAiAgentEntity::GetAgentLevel() const
{
    const ZrActivity* activity = GetActivity();
    return activity ? activity->GetLevel() : nullptr;
}

ZrGomapMessageManager* ZrAiAgentEntity::GetGomapMessageManager() const
{
    return &ZrGomapMessageManager::Get();
}

bool ZrAiAgentEntity::SendGomapMessage(ZrLabel8 receiver, ZrLabel8 message)
{
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    return SendGomapMessageWithData(receiver, message, data.Get());
}

bool ZrAiAgentEntity::SendGomapMessageWithData(ZrLabel8 receiver, ZrLabel8 message, ZrGomapAttributesMap* data)
{
    ZrGomapMessageManager* manager = GetGomapMessageManager();
    const ZrLevel* level = GetAgentLevel();
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    const ZrObject* target = interpreter ? interpreter->GetLevelObject(receiver) : nullptr;
    if (!manager || !target)
        return false;
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    return manager->DeliverToGomaps(target, this, message, held.Get());
}

void ZrAiAgentEntity::ResetAt(const ZrVec3& position)
{
    SetTranslation(position);
    if (ZrGomapComponent* gomaps = GetGomapComponent())
        gomaps->Reset();
    SetVisible(true);
}
