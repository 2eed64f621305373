// ZrBuildingsContextComponent: the open and close requests counted per building and source, the focus, the hover and
// the buildings held on the camera's behalf.
#include "world/buildings/ZrBuildingsContextComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "club/ZrBuildingActivityManager.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "club/toasts/ZrToast.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/collision/EnBoundingVolume.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiArg.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "training/ZrTrainingExerciseManager.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <algorithm>
#include <cmath>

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
const ZrLabel8 SOURCE_COLLISION("Collision");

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
    FollowActivities(false);
    Subscribe(false);
    LeaveCollisionGroup();
}

void ZrBuildingsContextComponent::LeaveCollisionGroup()
{
    for (const ZrRefPtr<ZrSceneObject>& model : m_kCollidees)
        ZrCollisionGroup::RemoveCollidee(model.Get(), &m_kCollisionGroup);
    m_kCollidees.clear();
    if (m_kCameraCollider)
        ZrCollisionGroup::RemoveCollider(m_kCameraCollider.Get(), &m_kCollisionGroup);
    m_kCameraCollider = nullptr;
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
    FollowActivities(true);
    return true;
}

bool ZrBuildingsContextComponent::OnTargetDetach(bool bulk)
{
    FollowActivities(false);
    Subscribe(false);
    LeaveCollisionGroup();
    m_kFocused = nullptr;
    m_kHovered = nullptr;
    m_bHighlightPending = false;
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
        input->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY)
            .Subscribe(CLICK_MASK, &OnEnterNotification, this);
        input->GetEventList(ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY)
            .Subscribe(CLICK_MASK, &OnLeaveNotification, this);
        m_pClickInput = input;
    } else if (!on && m_pClickInput) {
        if (m_pClickInput == input) {
            input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Unsubscribe(&OnClickNotification, this);
            input->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY).Unsubscribe(&OnEnterNotification, this);
            input->GetEventList(ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY).Unsubscribe(&OnLeaveNotification, this);
        }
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

void ZrBuildingsContextComponent::OnEnterNotification(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrBuildingsContextComponent*>(user)->OnCursorEnter(object);
}

void ZrBuildingsContextComponent::OnLeaveNotification(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrBuildingsContextComponent*>(user)->OnCursorLeave(object);
}

namespace
{
// Buildings of other classes (subclasses too) raise no hover.
ZrBuildingEntity* AsExactBuilding(ZrObject* object)
{
    return object && object->GetRtti() == ZrBuildingEntity::GetStaticRtti() ? ZrBuildingEntity::DynamicCast(object)
                                                                             : nullptr;
}

void RaiseNow(ZrEventId* id)
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->DispatchMessage(ZrEventMessage(id, nullptr));
}
} // namespace

void ZrBuildingsContextComponent::OnCursorEnter(ZrObject* object)
{
    ZrBuildingEntity* building = AsExactBuilding(object);
    if (!building)
        return;
    RaiseNow(&g_kEventGameEventMouseOverBuilding);
    m_kHovered = building;
    if (g_bBuildingsContextOpenByHovering && IsOpenable(building) && IsDraggingPeople()) {
        m_bHighlightPending = true;
        m_fHighlightTimer = g_fBuildingsContextHighlightDelay;
    }
}

void ZrBuildingsContextComponent::OnCursorLeave(ZrObject* object)
{
    ZrBuildingEntity* building = AsExactBuilding(object);
    if (!building)
        return;
    if (building == m_kHovered.Get()) {
        m_kHovered = nullptr;
        m_bHighlightPending = false;
    }
    RaiseNow(&g_kEventGameEventMouseOutBuilding);
}

bool ZrBuildingsContextComponent::IsDraggingPeople() const
{
    ZrObject* drag = ZrToastAction::FindLevelComponent(GetLevel(), "ZrDragAndDropComponent");
    ZrRttiArg answer;
    return drag && ZrToastAction::CallMethod(drag, "IsDragging", nullptr, 0, &answer) &&
           answer.GetType() == ZrRttiType<bool>::Get() && *static_cast<const bool*>(ZrRttiArg::GetData(&answer));
}

//-----------------------------------------------------------------------------
// Buildings entering and leaving the level
//-----------------------------------------------------------------------------

void ZrBuildingsContextComponent::FollowActivities(bool on)
{
    if (on) {
        ZrLevel* level = GetLevel();
        if (!level || m_pFollowedLevel)
            return;
        m_pFollowedLevel = level;
        level->GetActivityAttachedDelegates().Add(ZrDelegate(this, &OnActivityAttached));
        level->GetActivityDetachedDelegates().Add(ZrDelegate(this, &OnActivityDetached));
        level->GetActivities().ForEachLive([this](ZrObject* object) {
            if (auto* activity = dynamic_cast<ZrActivity*>(object))
                FollowActivity(activity, true);
        });
        return;
    }
    while (!m_kFollowedActivities.empty())
        FollowActivity(m_kFollowedActivities.back(), false);
    if (m_pFollowedLevel) {
        m_pFollowedLevel->GetActivityAttachedDelegates().Remove(ZrDelegate(this, &OnActivityAttached));
        m_pFollowedLevel->GetActivityDetachedDelegates().Remove(ZrDelegate(this, &OnActivityDetached));
        m_pFollowedLevel = nullptr;
    }
}

void ZrBuildingsContextComponent::FollowActivity(ZrActivity* activity, bool on)
{
    const auto found = std::find(m_kFollowedActivities.begin(), m_kFollowedActivities.end(), activity);
    if (on == (found != m_kFollowedActivities.end()))
        return;
    if (on) {
        activity->m_kEntityAttached.Add(ZrDelegate(this, &OnEntityAttached));
        activity->m_kEntityDetaching.Add(ZrDelegate(this, &OnEntityDetaching));
        m_kFollowedActivities.push_back(activity);
    } else {
        activity->m_kEntityAttached.Remove(ZrDelegate(this, &OnEntityAttached));
        activity->m_kEntityDetaching.Remove(ZrDelegate(this, &OnEntityDetaching));
        m_kFollowedActivities.erase(found);
    }
}

void ZrBuildingsContextComponent::OnActivityAttached(void* self, void* activity, void*)
{
    if (auto* followed = dynamic_cast<ZrActivity*>(static_cast<ZrObject*>(activity)))
        static_cast<ZrBuildingsContextComponent*>(self)->FollowActivity(followed, true);
}

void ZrBuildingsContextComponent::OnActivityDetached(void* self, void* activity, void*)
{
    if (auto* followed = dynamic_cast<ZrActivity*>(static_cast<ZrObject*>(activity)))
        static_cast<ZrBuildingsContextComponent*>(self)->FollowActivity(followed, false);
}

void ZrBuildingsContextComponent::OnEntityAttached(void* self, void* entity, void*)
{
    if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(static_cast<ZrObject*>(entity)))
        static_cast<ZrBuildingsContextComponent*>(self)->OnBuildingAttached(building);
}

void ZrBuildingsContextComponent::OnBuildingAttached(ZrBuildingEntity* building)
{
    ZrSceneObject* model = building->GetSceneObject();
    ZrSceneGraph* graph = model ? model->GetSceneGraph() : nullptr;
    if (!graph || !graph->GetCollisionObject(true))
        return;
    const bool known = std::any_of(m_kCollidees.begin(), m_kCollidees.end(),
                                   [model](const ZrRefPtr<ZrSceneObject>& held) { return held.Get() == model; });
    if (known)
        return;
    ZrCollisionGroup::AddCollidee(model, &m_kCollisionGroup);
    m_kCollidees.emplace_back(model);
}

void ZrBuildingsContextComponent::OnEntityDetaching(void* self, void* entity, void*)
{
    if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(static_cast<ZrObject*>(entity)))
        static_cast<ZrBuildingsContextComponent*>(self)->OnBuildingDetached(building);
}

void ZrBuildingsContextComponent::OnBuildingDetached(ZrBuildingEntity* building)
{
    // Keeps the building alive while the lists let it go.
    const ZrRefPtr<ZrBuildingEntity> keep(building);
    if (building == m_kHovered.Get()) {
        m_kHovered = nullptr;
        m_bHighlightPending = false;
    }
    if (building == m_kFocused.Get())
        Unfocus();
    ReleaseBuilding(building);
    ZrSceneObject* model = building->GetSceneObject();
    const auto collidee = std::find_if(m_kCollidees.begin(), m_kCollidees.end(),
                                       [model](const ZrRefPtr<ZrSceneObject>& held) { return held.Get() == model; });
    if (model && collidee != m_kCollidees.end()) {
        ZrCollisionGroup::RemoveCollidee(model, &m_kCollisionGroup);
        m_kCollidees.erase(collidee);
    }
    m_kOpenRequests.erase(building->m_uObjectId);
    m_kCloseRequests.erase(building->m_uObjectId);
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
    const ZrTrainingExerciseManager* training = ZrTrainingExerciseManager::FindInLevel(GetOwner());
    if (training && training->IsTrainingBuilding(building->GetLabel()) &&
        !training->HasAvailableExercise(building->GetLabel()))
        return false;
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
        // User input may cut the flight short.
        orbit->FocusOnObject(focal, zoom, g_fBuildingsContextInterpolationTime, false);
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

void ZrBuildingsContextComponent::Update(ZrUpdateContext& context)
{
    HighlightStep(context.GetUpdateTimeDelta());
    FocusStep();
    ProximityStep(context.GetUpdateTimeDelta());
}

void ZrBuildingsContextComponent::HighlightStep(f32 delta)
{
    if (!m_bHighlightPending)
        return;
    const ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    const ZrCameraScrollingHelper* scrolling = orbit ? orbit->GetScrollingHelper() : nullptr;
    if (!orbit || (scrolling && scrolling->IsScrolling()) || !IsDraggingPeople()) {
        m_fHighlightTimer = g_fBuildingsContextHighlightDelay;
        return;
    }
    m_fHighlightTimer = std::min(std::max(m_fHighlightTimer - delta, 0.0f), f32(g_fBuildingsContextHighlightDelay));
    if (m_fHighlightTimer > 0.0f)
        return;
    m_bHighlightPending = false;
    Focus(m_kHovered.Get());
}

void ZrBuildingsContextComponent::FocusStep()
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

void ZrBuildingsContextComponent::ProximityStep(f32 delta)
{
    if (!m_kHeld.empty()) {
        const std::vector<ZrBuildingEntity*> near = QueryNearBuildings(true, delta);
        for (auto held = m_kHeld.begin(); held != m_kHeld.end();) {
            ZrBuildingEntity* building = held->Get();
            if (building->GetOpenState() != ZrBuildingEntity::OPEN_STATE_INSIDE &&
                std::find(near.begin(), near.end(), building) == near.end()) {
                PostRequest(false, building, SOURCE_COLLISION.m_uValue);
                held = m_kHeld.erase(held);
            } else {
                ++held;
            }
        }
    }
    for (ZrBuildingEntity* building : QueryNearBuildings(false, delta)) {
        if (building->GetOpenState() == ZrBuildingEntity::OPEN_STATE_INSIDE || IsHeld(building) ||
            !IsOpenable(building))
            continue;
        PostRequest(true, building, SOURCE_COLLISION.m_uValue);
        m_kHeld.emplace_back(building);
    }
}

std::vector<ZrBuildingEntity*> ZrBuildingsContextComponent::QueryNearBuildings(bool hysteresis, f32 delta)
{
    std::vector<ZrBuildingEntity*> near;
    ZrCamera* camera = m_kFocused ? nullptr : GetCamera();
    ZrSceneObject* eye = camera ? camera->GetSceneObject() : nullptr;
    ZrSceneGraph* graph = eye ? eye->GetSceneGraph() : nullptr;
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(false) : nullptr;
    if (!collision)
        return near;
    if (eye != m_kCameraCollider.Get()) {
        if (m_kCameraCollider)
            ZrCollisionGroup::RemoveCollider(m_kCameraCollider.Get(), &m_kCollisionGroup);
        ZrCollisionGroup::AddCollider(eye, &m_kCollisionGroup);
        m_kCameraCollider = eye;
    }
    // The camera's sphere is widened for the test alone.
    EnSphereBV* sphere = nullptr;
    if (collision->GetElementCount() != 0) {
        const ZrCollisionObject::VolumeList& volumes = ZrCollisionObject::GetVolumes(collision->GetElement(0), false);
        ZrBoundingVolume* volume = volumes.empty() ? nullptr : volumes[0].Get();
        if (volume && volume->GetRtti() == ZrSphereBoundingVolume::GetStaticRtti())
            sphere = static_cast<ZrSphereBoundingVolume*>(volume)->GetSphere();
    }
    const f32 radius = sphere ? sphere->m_fRadius : 0.0f;
    if (sphere) {
        sphere->m_fRadius = g_fBuildingsContextClampingRadius;
        ZrCollisionObject::RefreshWorldVolumes(collision);
    }
    ZrCollisionGroup::IntersectionList contacts;
    ZrCollisionGroup::TestCollisions(&m_kCollisionGroup, delta, contacts);
    if (sphere) {
        sphere->m_fRadius = radius;
        ZrCollisionObject::RefreshWorldVolumes(collision);
    }

    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    const ZrVec3 eyePosition = camera->GetTranslation();
    const ZrVec3 view = camera->GetWorldDirection();
    for (const ZrCollisionGroup::Intersection& contact : contacts) {
        const u32 side = contact.m_apSceneObject[0] == eye ? 1u : 0u;
        if (contact.m_apSceneObject[1 - side] != eye)
            continue;
        const ZrCollisionObject::Element* element = contact.m_apElement[side];
        if (element && ZrCollisionObject::HasGroup(element, ZrLabel8("Collidable")))
            continue;
        ZrSceneObject* other = contact.m_apSceneObject[side];
        ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(other ? other->GetEntity() : nullptr);
        if (!building || building->GetLabel().m_uValue == 0 || !interpreter ||
            std::find(near.begin(), near.end(), building) != near.end())
            continue;
        auto* focal = dynamic_cast<ZrSceneObject*>(
            interpreter->GetObjectTaggedAs(ZrLabel8("CameraFocalTarget"), building->GetLabel()));
        if (!focal || !focal->GetSceneGraphRoot())
            continue;
        // The orbit camera's offset from its focal point at the building's zoom distance.
        const f32 zoom = focal->GetSceneGraphRoot()->GetLocalScale();
        const f32 offsetX = -(g_fGroundOrbitCameraMinCameraGroundDistanceFromFocalPoint + zoom);
        const f32 offsetZ = zoom * zoom / g_fGroundOrbitCameraCurvatureModifier + g_fGroundOrbitCameraMinCameraHeight;
        f32 reach = offsetX * offsetX + offsetZ * offsetZ;
        if (hysteresis)
            reach += g_fBuildingsContextOpenCloseThreshold * g_fBuildingsContextOpenCloseThreshold;
        const ZrVec3 position = building->GetTranslation();
        ZrVec3 d(position.m_fX - eyePosition.m_fX, position.m_fY - eyePosition.m_fY, position.m_fZ - eyePosition.m_fZ);
        const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
        if (length > 0.0f) {
            const ZrVec3 u(d.m_fX / length, d.m_fY / length, d.m_fZ / length);
            if (view.m_fX * u.m_fX + view.m_fY * u.m_fY + view.m_fZ * u.m_fZ < g_fBuildingsContextLookAtThreshold) {
                const f32 extra = g_fBuildingsContextDistanceRadiusPercentage * zoom / 100.0f;
                d.m_fX += extra * u.m_fX;
                d.m_fY += extra * u.m_fY;
            }
        }
        d.m_fZ = offsetZ;
        const f32 tolerance = g_fBuildingsContextDistanceThreshold * g_fBuildingsContextDistanceThreshold;
        if (d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ <= tolerance + reach)
            near.push_back(building);
    }
    return near;
}
