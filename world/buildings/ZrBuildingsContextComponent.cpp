// ZrBuildingsContextComponent: the open and close requests counted per building and source, the focus and the
// buildings held on the camera's behalf.
#include "world/buildings/ZrBuildingsContextComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/ZrGameClassIndex.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/ZrGameEvents.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <algorithm>

ZR_SETTING_BOOL(g_bBuildingsContextOpenByHovering,
                "ZR_GAME_BUILDINGS_CONTEXT_COMPONENT_OPEN_BUILDINGS_BY_HOVERING_WITH_SELECTED_PLAYERS",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fBuildingsContextClampingRadius, "ZR_GAME_BUILDINGS_CONTEXT_COMPONENT_CLAMPING_RADIUS",
                 ZrSettings::CATEGORY_TUNABLE, 15.0f);
ZR_SETTING_FLOAT(g_fBuildingsContextOpenCloseThreshold,
                 "ZR_GAME_BUILDINGS_CONTEXT_COMPONENT_THRESHOLD_BETWEEN_OPEN_CLOSE_SPHERES",
                 ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fBuildingsContextHighlightDelay, "ZR_GAME_BUILDINGS_CONTEXT_COMPONENT_HIGHLIGHT_ACTIVATE_DELAY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fBuildingsContextInterpolationTime, "ZR_GAME_FLOAT_BUILDINGS_CONTEXT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fBuildingsContextDefaultZoomDistance,
                 "ZR_GAME_FLOAT_BUILDINGS_CONTEXT_DEFAULT_INTERPOLATION_ZOOM_DISTANCE", ZrSettings::CATEGORY_TUNABLE,
                 30.0f);
ZR_SETTING_FLOAT(g_fBuildingsContextLookAtThreshold, "ZR_GAME_FLOAT_BUILDINGS_CONTEXT_THRESHOLD_FOR_CAMERA_LOOKAT",
                 ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fBuildingsContextDistanceThreshold,
                 "ZR_GAME_FLOAT_BUILDINGS_CONTEXT_CAMERA_BUILDING_DISTANCE_THRESHOLD", ZrSettings::CATEGORY_TUNABLE,
                 0.1f);
ZR_SETTING_FLOAT(g_fBuildingsContextDistanceRadiusPercentage,
                 "ZR_GAME_FLOAT_BUILDINGS_CONTEXT_CAMERA_BUILDING_DISTANCE_RADIUS_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 40.0f);

namespace
{
const ZrLabel8 SOURCE_CONTEXT("Context");

void BuildBuildingsContext(ZrRttiGenericClass* type)
{
    using C = ZrBuildingsContextComponent;
    ZrRttiRegisterMethod<C, &C::Focus>(type, "Focus");
    ZrRttiRegisterMethod<C, &C::Unfocus>(type, "Unfocus");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingsContextComponent, "ZrBuildingsContextComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingsContextComponent, 6, BuildBuildingsContext)

ZrBuildingsContextComponent::ZrBuildingsContextComponent() = default;

ZrBuildingsContextComponent::~ZrBuildingsContextComponent()
{
    Subscribe(false);
}

ZrBuildingsContextComponent* ZrBuildingsContextComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrBuildingsContextComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrBuildingsContextComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    m_kZoom = new ZrBuildingZoomCameraController();
    GetCamera();
    Subscribe(true);
    return true;
}

bool ZrBuildingsContextComponent::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    m_kFocused = nullptr;
    m_kHeld.clear();
    m_kOpenRequests.clear();
    m_kCloseRequests.clear();
    if (m_kZoom) {
        ZrCamera* camera = dynamic_cast<ZrCamera*>(m_kZoom->GetOwner());
        if (!bulk && camera)
            camera->DetachComponent(m_kZoom.Get());
        m_kZoom = nullptr;
    }
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrBuildingsContextComponent::Subscribe(bool on)
{
    // Clicks come from the cursor picker's list with the picker's context mask.
    constexpr u32 CLICK_MASK = 33;
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (on && input && !m_pClickInput) {
        input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Subscribe(CLICK_MASK, &OnClickNotification, this);
        m_pClickInput = input;
    } else if (!on && m_pClickInput) {
        if (m_pClickInput == input)
            input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Unsubscribe(&OnClickNotification, this);
        m_pClickInput = nullptr;
    }
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || m_bSubscribed == on)
        return;
    const ZrEventDelegate open{this, &OnOpenRequestEvent};
    const ZrEventDelegate close{this, &OnCloseRequestEvent};
    if (on) {
        events->Subscribe(&g_kEventGameOpenBuildingRequest, open);
        events->Subscribe(&g_kEventGameCloseBuildingRequest, close);
    } else {
        events->Unsubscribe(&g_kEventGameOpenBuildingRequest, open);
        events->Unsubscribe(&g_kEventGameCloseBuildingRequest, close);
        // The delegates name this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = on;
}

void ZrBuildingsContextComponent::OnClickNotification(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrBuildingsContextComponent*>(user)->OnObjectClicked(object);
}

void ZrBuildingsContextComponent::OnObjectClicked(ZrObject* object)
{
    ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(object);
    if (building && building != m_kFocused.Get() && IsOpenable(building))
        Focus(building);
}

void ZrBuildingsContextComponent::OnOpenRequestEvent(void* object, const ZrEventMessage& message)
{
    static_cast<ZrBuildingsContextComponent*>(object)->OnOpenRequest(ZrBuildingEntity::DynamicCast(message),
                                                                     message.GetParameter());
}

void ZrBuildingsContextComponent::OnCloseRequestEvent(void* object, const ZrEventMessage& message)
{
    static_cast<ZrBuildingsContextComponent*>(object)->OnCloseRequest(ZrBuildingEntity::DynamicCast(message),
                                                                      message.GetParameter());
}

ZrCamera* ZrBuildingsContextComponent::GetCamera() const
{
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    // The screen attaches this component before its level has a camera: the zoom controller joins it when it comes.
    if (camera && m_kZoom && !m_kZoom->GetOwner())
        camera->AttachComponent(m_kZoom.Get());
    return camera;
}

ZrGroundOrbitCameraController* ZrBuildingsContextComponent::FindGroundOrbit() const
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return nullptr;
    return static_cast<ZrGroundOrbitCameraController*>(ZrComponentsTarget::FindInComponentArray(
        camera->GetComponents(), ZrGroundOrbitCameraController::GetStaticRtti()));
}

//-----------------------------------------------------------------------------
// Requests: closing wins
//-----------------------------------------------------------------------------

bool ZrBuildingsContextComponent::HasSource(const RequestMap& map, const ZrBuildingEntity* building, u32 source)
{
    if (!building)
        return false;
    const auto found = map.find(building->m_uObjectId);
    return found != map.end() && found->second.m_kSources.count(source) != 0;
}

bool ZrBuildingsContextComponent::HasOpenRequest(const ZrBuildingEntity* building, u32 source) const
{
    return HasSource(m_kOpenRequests, building, source);
}

bool ZrBuildingsContextComponent::HasCloseRequest(const ZrBuildingEntity* building, u32 source) const
{
    return HasSource(m_kCloseRequests, building, source);
}

void ZrBuildingsContextComponent::OnOpenRequest(ZrBuildingEntity* building, u32 source)
{
    if (!building)
        return;
    const u32 id = building->m_uObjectId;
    const auto closing = m_kCloseRequests.find(id);
    if (closing != m_kCloseRequests.end() && closing->second.m_kSources.erase(source) != 0) {
        // The source withdraws its own close request.
        if (closing->second.m_kSources.empty()) {
            m_kCloseRequests.erase(closing);
            building->SetBuildingOpen(true);
        }
        return;
    }
    Requests& opening = m_kOpenRequests[id];
    opening.m_kBuilding = building;
    if (!opening.m_kSources.insert(source).second)
        return;
    if (closing == m_kCloseRequests.end())
        building->SetBuildingOpen(true);
}

void ZrBuildingsContextComponent::OnCloseRequest(ZrBuildingEntity* building, u32 source)
{
    if (!building)
        return;
    const u32 id = building->m_uObjectId;
    const auto opening = m_kOpenRequests.find(id);
    if (opening != m_kOpenRequests.end() && opening->second.m_kSources.erase(source) != 0) {
        if (opening->second.m_kSources.empty()) {
            m_kOpenRequests.erase(opening);
            building->SetBuildingOpen(false);
        }
        return;
    }
    Requests& closing = m_kCloseRequests[id];
    closing.m_kBuilding = building;
    if (!closing.m_kSources.insert(source).second)
        return;
    building->SetBuildingOpen(false);
}

void ZrBuildingsContextComponent::PostRequest(bool open, ZrBuildingEntity* building, u32 source)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(open ? &g_kEventGameOpenBuildingRequest : &g_kEventGameCloseBuildingRequest, building);
    message.SetPriority(0);
    message.SetParameter(source);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

//-----------------------------------------------------------------------------
// Openable buildings and the focus
//-----------------------------------------------------------------------------

bool ZrBuildingsContextComponent::IsOpenable(const ZrBuildingEntity* building) const
{
    if (!building || !ZrTagList::HasTag(building->GetTags(), ZrLabel8("Interactable")))
        return false;
    if (ZrTagList::HasTag(building->GetTags(), ZrLabel8("AlwaysOpenable")))
        return true;
    // The training exercises name no buildings yet: only the building activities decide here.
    const ZrBuildingActivityManager* activities = static_cast<const ZrBuildingActivityManager*>(
        GetOwner() ? GetOwner()->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()) : nullptr);
    if (!activities)
        return true;
    if (activities->HasBuilding(building->GetLabel()) && !activities->IsAnyActivityAvailable(building->GetLabel()))
        return false;
    return !activities->IsChangingActivity();
}

bool ZrBuildingsContextComponent::Focus(ZrObject* object)
{
    ZrCamera* camera = GetCamera();
    ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(object);
    if (!camera || !building || building == m_kFocused.Get())
        return true;
    if (m_kFocused)
        PostRequest(false, m_kFocused.Get(), SOURCE_CONTEXT.m_uValue);
    PostRequest(true, building, SOURCE_CONTEXT.m_uValue);
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (orbit && camera->GetActiveController() == orbit) {
        StartOrbitFocus(orbit, building);
    } else if (m_kZoom) {
        m_kZoom->SetInterpolationTimes(g_fBuildingsContextInterpolationTime, g_fBuildingsContextInterpolationTime);
        m_kZoom->SetTargetObject(building);
        camera->SetActiveController(m_kZoom.Get());
    }
    m_kFocused = building;
    return true;
}

void ZrBuildingsContextComponent::StartOrbitFocus(ZrGroundOrbitCameraController* orbit, ZrBuildingEntity* building)
{
    f32 zoom = g_fBuildingsContextDefaultZoomDistance;
    ZrSceneObject* focal = nullptr;
    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (building->GetLabel().m_uValue != 0 && interpreter) {
        focal = dynamic_cast<ZrSceneObject*>(
            interpreter->GetObjectTaggedAs(ZrLabel8("CameraFocalTarget"), building->GetLabel()));
        if (focal && focal->GetSceneGraphRoot())
            zoom = focal->GetSceneGraphRoot()->GetLocalScale();
    }
    orbit->SetTarget(building);
    if (focal)
        orbit->FocusOnObject(focal, zoom, g_fBuildingsContextInterpolationTime, true);
}

void ZrBuildingsContextComponent::Unfocus()
{
    if (!m_kFocused)
        return;
    PostRequest(false, m_kFocused.Get(), SOURCE_CONTEXT.m_uValue);
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (orbit && orbit->GetTarget() == m_kFocused.Get())
        orbit->SetTarget(nullptr);
    m_kFocused = nullptr;
}

void ZrBuildingsContextComponent::Update(ZrUpdateContext&)
{
    if (!m_kFocused)
        return;
    ZrCamera* camera = GetCamera();
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    ZrCameraController* active = camera ? camera->GetActiveController() : nullptr;
    if (!orbit) {
        Unfocus();
    } else if (active == orbit) {
        // The user's wheel and the focus lock come with the club-grounds input: the target alone keeps the focus.
        if (orbit->GetTarget() != m_kFocused.Get())
            Unfocus();
    } else if (m_kZoom && active == m_kZoom.Get()) {
        if (!m_kZoom->IsFinished())
            return;
        // Hand the camera back to the orbit controller where the flight ended.
        ZrVec3 focal = m_kZoom->GetPositionTarget();
        focal.m_fZ -= orbit->GetHeightAboveFocal(orbit->GetHeightForZoom(orbit->GetZoomDistance()));
        orbit->SetGroundFocalPoint(focal);
        camera->SetActiveController(orbit);
        // The building keeps its focus and its open request: only the orbit camera takes it over.
        ZrSceneObject* target = m_kZoom->GetTarget();
        if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(target ? target->GetEntity() : nullptr))
            StartOrbitFocus(orbit, building);
    } else {
        Unfocus();
    }
}

//-----------------------------------------------------------------------------
// Buildings held on the camera's behalf
//-----------------------------------------------------------------------------

bool ZrBuildingsContextComponent::IsHeld(const ZrBuildingEntity* building) const
{
    return std::any_of(m_kHeld.begin(), m_kHeld.end(),
                       [building](const ZrRefPtr<ZrBuildingEntity>& held) { return held.Get() == building; });
}

bool ZrBuildingsContextComponent::ReleaseBuilding(ZrBuildingEntity* building)
{
    const auto found = std::find_if(m_kHeld.begin(), m_kHeld.end(),
                                    [building](const ZrRefPtr<ZrBuildingEntity>& held) { return held.Get() == building; });
    if (found == m_kHeld.end())
        return false;
    m_kHeld.erase(found);
    return true;
}

void ZrBuildingsContextComponent::RestoreBuilding(ZrBuildingEntity* building)
{
    if (building && !IsHeld(building))
        m_kHeld.push_back(ZrRefPtr<ZrBuildingEntity>(building));
}
