// ZrPersonEntity: the person's reflection, its gender and walk style, and the making and attaching of its
// components.
#include "world/ZrPersonEntity.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrComponent.h"

namespace
{
constexpr u16 PERSON_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

const ZrLabel8 MEN("Men");
const ZrLabel8 WOMEN("Women");
const ZrLabel8 KIDS("Kids");
const ZrLabel8 PEOPLE("People");
const ZrLabel8 NORMAL("normal");
const ZrLabel8 CONGA_LINE("congaline");

// An attached component, or one already attached here, counts as attached.
bool AttachOnce(ZrPersonEntity* person, ZrComponent* component)
{
    if (!component || component->GetOwner() == person)
        return true;
    return person->AttachComponent(component);
}

void BuildPerson(ZrRttiGenericClass* type)
{
    using C = ZrPersonEntity;
    ZrRttiRegisterMethod<C, &C::GetGenderType>(type, "GetGenderType");
    ZrRttiRegisterMethod<C, &C::SetGenderType>(type, "SetGenderType");
    ZrRttiRegisterMethod<C, &C::SetHighHeel>(type, "SetHighHeel");
    ZrRttiRegisterMethod<C, &C::IsCongaLine>(type, "IsCongaLine");
    ZrRttiRegisterMethod<C, &C::SetIsCongaLine>(type, "SetIsCongaLine");
    ZrRttiRegisterMethod<C, &C::GetAiComponent>(type, "GetAiComponent");
    ZrRttiRegisterMethod<C, &C::GetAnimationComponent>(type, "GetAnimationComponent");
    ZrRttiRegisterMethod<C, &C::GetDataComponent>(type, "GetDataComponent");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonEntity, "ZrPersonEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPersonEntity, PERSON_FLAGS, BuildPerson)

ZrPersonEntity::ZrPersonEntity() : m_kWalkStyle(NORMAL)
{
    AddGroupLabel(PEOPLE);
    SetGenderType(MEN);
}

ZrPersonEntity::~ZrPersonEntity() = default;

ZrPersonEntity* ZrPersonEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPersonEntity*>(object);
}

bool ZrPersonEntity::SetGenderType(ZrLabel8 gender)
{
    if (gender != MEN && gender != WOMEN && gender != KIDS) {
        ZR_LOG_ERROR("%s", "No valid gender type passed");
        return false;
    }
    RemoveGroupLabel(m_kGender);
    m_kGender = gender;
    AddGroupLabel(gender);
    return true;
}

bool ZrPersonEntity::SetHighHeel(bool on)
{
    if (m_kGender != WOMEN)
        return false;
    m_bHighHeel = on;
    return true;
}

bool ZrPersonEntity::IsCongaLine() const
{
    return m_kWalkStyle == CONGA_LINE;
}

void ZrPersonEntity::SetIsCongaLine(bool on)
{
    if (on)
        m_kWalkStyle = CONGA_LINE;
    else if (m_kWalkStyle == CONGA_LINE)
        m_kWalkStyle = NORMAL;
}

bool ZrPersonEntity::PostCreate()
{
    CreateComponents();
    return AttachComponents();
}

ZrRefPtr<ZrPersonAiComponent> ZrPersonEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrPersonAiComponent());
}

ZrRefPtr<ZrPersonAnimationComponent> ZrPersonEntity::CreateAnimationComponent()
{
    return ZrRefPtr<ZrPersonAnimationComponent>(new ZrPersonAnimationComponent());
}

ZrRefPtr<ZrEntityComponent> ZrPersonEntity::CreateDataComponent()
{
    return ZrRefPtr<ZrEntityComponent>();
}

void ZrPersonEntity::CreateComponents()
{
    if (!m_kAiComponent)
        m_kAiComponent = CreateAiComponent();
    if (!m_kAnimationComponent)
        m_kAnimationComponent = CreateAnimationComponent();
    if (!m_kDataComponent)
        m_kDataComponent = CreateDataComponent();
}

bool ZrPersonEntity::AttachComponents()
{
    // Each is tried whatever the others answer.
    const bool ai = AttachOnce(this, m_kAiComponent.Get());
    const bool animation = AttachOnce(this, m_kAnimationComponent.Get());
    const bool data = AttachOnce(this, m_kDataComponent.Get());
    return ai && animation && data;
}
