// ZrPersonEntity: the person's reflection, its gender and walk style, the exclamation mark, the outdoor meshes and
// the making and attaching of its components.
#include "world/ZrPersonEntity.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrComponent.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrHighlightComponent.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "world/ZrPersonAnimationHooks.h"
#include "world/ZrPersonDataComponent.h"

#include <algorithm>

namespace
{
constexpr u16 PERSON_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

const ZrLabel8 MEN("Men");
const ZrLabel8 WOMEN("Women");
const ZrLabel8 KIDS("Kids");
const ZrLabel8 PEOPLE("People");
const ZrLabel8 NORMAL("normal");
const ZrLabel8 CONGA_LINE("congaline");
const ZrLabel8 KEEP_SAME_STATE("keep_same_state");

// The person animation's look-up and sounds go through the world's persons and the audio layer.
const bool s_bAnimationHooks = (ZrInstallPersonAnimationHooks(), true);

// In LOD order.
const char* const OUTDOOR_MESH_NAMES[] = {"L0_RainJacket", "L1_RainJacket", "L2_RainJacket", "L3_RainJacket"};
// The mesh visibility bit the outdoor meshes are shown and hidden by.
constexpr u8 OUTDOOR_VISIBILITY_BIT = 0x80;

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
    ZrRttiRegisterMethod<C, &C::SetExclamationMarkVisibility>(type, "SetExclamationMarkVisibility");
    ZrRttiRegisterMethod<C, &C::ChangeOutdoorMeshesVisibility>(type, "ChangeOutdoorMeshesVisibility");
}

ZrMesh* FindMeshByName(const ZrModel* model, const char* name)
{
    for (ZrMesh* mesh : model->GetMeshes()) {
        if (mesh && mesh->GetName() == ZrString8(name))
            return mesh;
    }
    return nullptr;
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
    else
        return;
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->SetCharacterState(KEEP_SAME_STATE);
}

ZrPersonAiComponent* ZrPersonEntity::GetAiComponent() const
{
    return ZrRttiKindCast<ZrPersonAiComponent>(m_kAiComponent.Get());
}

ZrPersonAnimationComponent* ZrPersonEntity::GetAnimationComponent() const
{
    return ZrRttiKindCast<ZrPersonAnimationComponent>(m_kAnimationComponent.Get());
}

bool ZrPersonEntity::IsVisualModeChangeDeferred() const
{
    const ZrPersonAiComponent* ai = GetAiComponent();
    return ai && ai->IsCurrentStateLocked();
}

void ZrPersonEntity::SetEmittanceGlow(f32 level)
{
    auto* highlight = static_cast<ZrHighlightComponent*>(GetComponentByRtti(ZrHighlightComponent::GetStaticRtti()));
    if (!highlight)
        return;
    const f32 glow = g_fEmittanceMaxValue * level;
    highlight->SetColour(ZrVec3(glow, glow, glow));
}

ZrPersonDataComponent* ZrPersonEntity::GetDataComponent() const
{
    return ZrRttiKindCast<ZrPersonDataComponent>(m_kDataComponent.Get());
}

//-----------------------------------------------------------------------------
// Exclamation mark and outdoor meshes
//-----------------------------------------------------------------------------

void ZrPersonEntity::SetExclamationMarkInterface(ZrGuiInterfacePlayerIcons* icons)
{
    m_kExclamationMarkInterface = icons;
}

void ZrPersonEntity::SetExclamationMarkVisibility(bool visible)
{
    ZrGuiInterfacePlayerIcons* icons = m_kExclamationMarkInterface.Get();
    if (!icons || m_bExclamationMarkVisible == visible)
        return;
    m_bExclamationMarkVisible = visible;
    if (visible)
        icons->ShowIssueIcon(this, EXCLAMATION_ICON_KIND);
    else
        icons->RemoveIcon(this, EXCLAMATION_ICON_SLOT, false);
}

void ZrPersonEntity::CollectOutdoorMeshes()
{
    m_aOutdoorMeshes.clear();
    const ZrModel* model = ZrRttiKindCast<ZrModel>(GetSceneObject());
    if (!model)
        return;
    for (const char* name : OUTDOOR_MESH_NAMES) {
        if (ZrMesh* mesh = FindMeshByName(model, name))
            m_aOutdoorMeshes.push_back(mesh);
    }
}

void ZrPersonEntity::ChangeOutdoorMeshesVisibility(bool visible)
{
    for (ZrMesh* mesh : m_aOutdoorMeshes)
        mesh->SetVisibilityBits(OUTDOOR_VISIBILITY_BIT, visible);
}

//-----------------------------------------------------------------------------
// Data, place and animation
//-----------------------------------------------------------------------------

void ZrPersonEntity::CopyPersonFrom(ZrPersonEntity* other)
{
    if (!other)
        return;
    ZrPersonDataComponent* mine = GetDataComponent();
    ZrPersonDataComponent* theirs = other->GetDataComponent();
    if (mine && theirs) {
        if (theirs->Resolve())
            mine->SetRow(theirs->GetRow());
        else
            mine->SetIdentifier(theirs->GetIdentifier());
    }
    ZrGomapComponent* gomaps = GetGomapComponent();
    const ZrGomapComponent* otherGomaps = other->GetGomapComponent();
    if (gomaps && otherGomaps)
        gomaps->SetMainGomap(otherGomaps->GetMainGomap());
}

void ZrPersonEntity::Teleport(f32 x, f32 y, f32 z)
{
    SetTranslation(ZrVec3(x, y, z));
}

void ZrPersonEntity::SetAnimationSpeedFrequency(f32 frequency)
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation)
        return;
    const f32 limit = g_fAnimationSpeedFrequencyLimit;
    animation->SetAnimationSpeedFrequency(std::clamp(frequency, -limit, limit));
}

//-----------------------------------------------------------------------------
// Components and level
//-----------------------------------------------------------------------------

bool ZrPersonEntity::PostCreate()
{
    CreateComponents();
    const bool attached = AttachComponents();
    SetUpDefaultVisualMode();
    return attached;
}

bool ZrPersonEntity::AttachToLevel()
{
    const bool attached = ZrAiAgentEntity::AttachToLevel();
    ZrLevel* level = GetAgentLevel();
    ZrComponent* found = level ? level->GetComponentByRtti(ZrCommonGuiManager::GetStaticRtti()) : nullptr;
    if (auto* gui = static_cast<ZrCommonGuiManager*>(found))
        SetExclamationMarkInterface(gui->GetPlayerIcons());
    CollectOutdoorMeshes();
    return attached;
}

bool ZrPersonEntity::DetachFromLevel(bool value)
{
    m_aOutdoorMeshes.clear();
    return ZrAiAgentEntity::DetachFromLevel(value);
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
    return ZrRefPtr<ZrEntityComponent>(new ZrPersonDataComponent());
}

ZrRefPtr<ZrEntityComponent> ZrPersonEntity::CreateExtraComponent()
{
    return ZrRefPtr<ZrEntityComponent>();
}

void ZrPersonEntity::CreateComponents()
{
    if (!m_kAiComponent)
        m_kAiComponent = CreateAiComponent().Get();
    if (!m_kAnimationComponent)
        m_kAnimationComponent = CreateAnimationComponent().Get();
    if (!m_kDataComponent)
        m_kDataComponent = CreateDataComponent();
    if (!m_kExtraComponent)
        m_kExtraComponent = CreateExtraComponent();
    CollectOutdoorMeshes();
}

bool ZrPersonEntity::AttachOnce(ZrComponent* component)
{
    if (!component || component->GetOwner() == this)
        return true;
    return AttachComponent(component);
}

bool ZrPersonEntity::AttachComponents()
{
    // Each is tried whatever the others answer.
    const bool ai = AttachOnce(m_kAiComponent.Get());
    const bool animation = AttachOnce(m_kAnimationComponent.Get());
    const bool data = AttachOnce(m_kDataComponent.Get());
    const bool extra = AttachOnce(m_kExtraComponent.Get());
    return ai && animation && data && extra;
}
