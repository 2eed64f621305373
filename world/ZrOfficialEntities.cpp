// ZrOfficialEntities: the reflection and names of the three match officials, their match AI and task components
// made at post-creation, and the objects they hold.
#include "world/ZrOfficialEntities.h"

#include "app/ZrGameClassIndex.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrComponent.h"

namespace
{
constexpr u16 OFFICIAL_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

// The held object taken or dropped through the official's AI; the official keeps it only when the AI agreed.
bool SetHeld(ZrPersonAiComponent* ai, ZrRefPtr<ZrEntity>& held, ZrEntity* object)
{
    if (!ai)
        return false;
    if (object) {
        if (held || !ai->TakeHandObject(object))
            return false;
        held = object;
        return true;
    }
    if (!held || !ai->DropHandObject())
        return false;
    held = nullptr;
    return true;
}

// An attached component, or one already attached to the official, counts as attached.
bool AttachTask(ZrPersonEntity& official, ZrEntityComponent* task)
{
    return !task || task->GetOwner() == &official || official.AttachComponent(task);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefereeEntity, "ZrRefereeEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrRefereeEntity, OFFICIAL_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAssistantRefereeEntity, "ZrAssistantRefereeEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAssistantRefereeEntity, OFFICIAL_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr4thOfficialEntity, "Zr4thOfficialEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_Zr4thOfficialEntity, OFFICIAL_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Referee
//-----------------------------------------------------------------------------

ZrRefereeEntity::ZrRefereeEntity()
{
    SetName(ZrString8("Referee"));
}

ZrRefereeEntity::~ZrRefereeEntity() = default;

ZrRefereeEntity* ZrRefereeEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrRefereeEntity>(object);
}

ZrRefereeAiComponent* ZrRefereeEntity::GetRefereeAiComponent() const
{
    return ZrRefereeAiComponent::FindIn(this);
}

ZrRefPtr<ZrPersonAiComponent> ZrRefereeEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrRefereeAiComponent());
}

ZrRefPtr<ZrEntityComponent> ZrRefereeEntity::CreateTaskComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrRefTaskComponent());
}

void ZrRefereeEntity::CreateComponents()
{
    ZrPersonEntity::CreateComponents();
    if (!m_kTaskComponent)
        m_kTaskComponent = CreateTaskComponent();
}

bool ZrRefereeEntity::AttachComponents()
{
    const bool person = ZrPersonEntity::AttachComponents();
    return AttachTask(*this, m_kTaskComponent.Get()) && person;
}

//-----------------------------------------------------------------------------
// Assistant referee
//-----------------------------------------------------------------------------

ZrAssistantRefereeEntity::ZrAssistantRefereeEntity()
{
    SetName(ZrString8("AssistantReferee"));
}

ZrAssistantRefereeEntity::~ZrAssistantRefereeEntity() = default;

ZrAssistantRefereeEntity* ZrAssistantRefereeEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrAssistantRefereeEntity>(object);
}

ZrAssistantRefereeAiComponent* ZrAssistantRefereeEntity::GetAssistantRefereeAiComponent() const
{
    return ZrAssistantRefereeAiComponent::FindIn(this);
}

bool ZrAssistantRefereeEntity::SetHeldObject(ZrEntity* object)
{
    return SetHeld(GetAssistantRefereeAiComponent(), m_kHeldObject, object);
}

bool ZrAssistantRefereeEntity::AttachToObject(ZrEntity* object)
{
    return AttachOfficial(object, GetAssistantRefereeAiComponent());
}

ZrRefPtr<ZrPersonAiComponent> ZrAssistantRefereeEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrAssistantRefereeAiComponent());
}

ZrRefPtr<ZrEntityComponent> ZrAssistantRefereeEntity::CreateTaskComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrAssistRefTaskComponent());
}

void ZrAssistantRefereeEntity::CreateComponents()
{
    ZrPersonEntity::CreateComponents();
    if (!m_kTaskComponent)
        m_kTaskComponent = CreateTaskComponent();
}

bool ZrAssistantRefereeEntity::AttachComponents()
{
    const bool person = ZrPersonEntity::AttachComponents();
    return AttachTask(*this, m_kTaskComponent.Get()) && person;
}

//-----------------------------------------------------------------------------
// Fourth official
//-----------------------------------------------------------------------------

Zr4thOfficialEntity::Zr4thOfficialEntity()
{
    SetName(ZrString8("4thOfficial"));
}

Zr4thOfficialEntity::~Zr4thOfficialEntity() = default;

Zr4thOfficialEntity* Zr4thOfficialEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<Zr4thOfficialEntity>(object);
}

Zr4thOfficialAiComponent* Zr4thOfficialEntity::Get4thOfficialAiComponent() const
{
    return Zr4thOfficialAiComponent::FindIn(this);
}

bool Zr4thOfficialEntity::SetHeldObject(ZrEntity* object)
{
    return SetHeld(Get4thOfficialAiComponent(), m_kHeldObject, object);
}

bool Zr4thOfficialEntity::AttachToObject(ZrEntity* object)
{
    return AttachOfficial(object, Get4thOfficialAiComponent());
}

ZrRefPtr<ZrPersonAiComponent> Zr4thOfficialEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new Zr4thOfficialAiComponent());
}

ZrRefPtr<ZrEntityComponent> Zr4thOfficialEntity::CreateTaskComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrForthOffTaskComponent());
}

void Zr4thOfficialEntity::CreateComponents()
{
    ZrPersonEntity::CreateComponents();
    if (!m_kTaskComponent)
        m_kTaskComponent = CreateTaskComponent();
}

bool Zr4thOfficialEntity::AttachComponents()
{
    const bool person = ZrPersonEntity::AttachComponents();
    return AttachTask(*this, m_kTaskComponent.Get()) && person;
}
