// ZrPersonsContextComponent: the followed person, his highlight and the building he is in.
#include "world/ZrPersonsContextComponent.h"

#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "world/ZrPlaceComponent.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <climits>

namespace
{
// The source of the building requests, spelt as the buildings context knows it.
const ZrLabel8 SOURCE_PERSON_CONTEXT("PersonConext");
constexpr u32 HIGHLIGHT_STYLE = 6;
constexpr u32 CHARACTER_LABEL_ICON = 4;

void BuildPersonsContext(ZrRttiGenericClass* type)
{
    using C = ZrPersonsContextComponent;
    ZrRttiRegisterMethod<C, &C::GetCurrentContextPerson>(type, "GetCurrentContextPerson");
    // Scripts and toasts name the person alone.
    ZrRttiRegisterMethod<C, &C::SelectPerson>(type, "SetContextPerson");
    ZrRttiRegisterMethod<C, &C::ClearContextPerson>(type, "ClearContextPerson");
}

void Post(ZrEventId* id, ZrRttiVirtualObject* data, i32 priority, u32 parameter)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(id, data);
    message.SetPriority(priority);
    message.SetParameter(parameter);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonsContextComponent, "ZrPersonsContextComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPersonsContextComponent, 6, BuildPersonsContext)

ZrPersonsContextComponent::ZrPersonsContextComponent() = default;
ZrPersonsContextComponent::~ZrPersonsContextComponent() = default;

ZrPersonsContextComponent* ZrPersonsContextComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrPersonsContextComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrGroundOrbitCameraController* ZrPersonsContextComponent::FindGroundOrbit() const
{
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera)
        return nullptr;
    return static_cast<ZrGroundOrbitCameraController*>(ZrComponentsTarget::FindInComponentArray(
        camera->GetComponents(), ZrGroundOrbitCameraController::GetStaticRtti()));
}

bool ZrPersonsContextComponent::SetContextPerson(ZrEntity* person, bool highlight)
{
    // Only a person with a planner hears that the camera follows him.
    if (!person || !ZrGomapComponent::FindIn(person))
        return false;
    ZrGomapMessageManager::Get().DeliverToGomaps(person, this, ZrLabel8("CameraRequestsFollow"),
                                                 ZrRefPtr<ZrGomapAttributesMap>(new ZrGomapAttributesMap()).Get());
    ZrLevel* level = GetLevel();
    const auto* drag = static_cast<const ZrDragAndDropComponent*>(
        level ? level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()) : nullptr);
    if (drag && drag->IsCandidateOrCarried(person))
        return false;
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (!orbit)
        return false;
    const ZrRefPtr<ZrEntity> keep(person);
    ClearContextPerson();
    orbit->SetTarget(person);
    orbit->StartInterpolation(nullptr, nullptr, g_fGameFloatPersonsContextInterpolationZoomDistance,
                              g_fGameFloatPersonsContextInterpolationTime, false, false, false);
    if (highlight)
        Post(&g_kEventGameHighlightEffectRequest, person, INT_MAX, HIGHLIGHT_STYLE);
    m_kPerson = person;
    // The label stays over him until the context is cleared.
    if (g_bGameEnableCharacterLabel)
        if (const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person))
            if (ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons())
                icons->ShowCharacterLabel(person, true);
    return true;
}

bool ZrPersonsContextComponent::SelectPerson(ZrObject* person)
{
    return SetContextPerson(dynamic_cast<ZrEntity*>(person), false);
}

bool ZrPersonsContextComponent::ClearContextPerson()
{
    if (!m_kPerson)
        return true;
    const ZrRefPtr<ZrEntity> person = m_kPerson;
    if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person.Get()))
        player->RemoveIcon(CHARACTER_LABEL_ICON);
    Post(&g_kEventGameHighlightEffectRemoval, person.Get(), INT_MIN, HIGHLIGHT_STYLE);
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (orbit && orbit->GetTarget() == person.Get())
        orbit->SetTarget(nullptr);
    LeaveBuilding();
    m_kPerson = nullptr;
    return true;
}

void ZrPersonsContextComponent::LeaveBuilding()
{
    if (m_kBuilding.m_uValue == 0)
        return;
    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(interpreter ? interpreter->GetLevelObject(m_kBuilding)
                                                                               : nullptr)) {
        Post(&g_kEventGameCloseBuildingRequest, building, 0, SOURCE_PERSON_CONTEXT.m_uValue);
        m_kBuilding = ZrLabel8();
    }
}

void ZrPersonsContextComponent::Update(ZrUpdateContext&)
{
    if (!m_kPerson)
        return;
    const ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(m_kPerson.Get());
    ZrObject* where = place ? place->GetPlace() : nullptr;
    if (!where) {
        LeaveBuilding();
    } else if (where->GetLabel().m_uValue != m_kBuilding.m_uValue) {
        if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(where)) {
            Post(&g_kEventGameOpenBuildingRequest, building, 0, SOURCE_PERSON_CONTEXT.m_uValue);
            m_kBuilding = building->GetLabel();
        }
    }
    const ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (orbit && orbit->GetTarget() != m_kPerson.Get())
        ClearContextPerson();
}
