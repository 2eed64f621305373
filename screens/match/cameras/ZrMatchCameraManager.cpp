// ZrMatchCameraManager: the controllers, the cuts by the match state, transitions and replays.
#include "screens/match/cameras/ZrMatchCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchCameraController.h"
#include "screens/match/cameras/ZrMatchEventCameraControllers.h"
#include "screens/match/cameras/ZrMatchUserCameraControllers.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "screens/match/hud/ZrGuiMatchRadar.h"
#include "core/ZrSettings.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCameraManager, "ZrMatchCameraManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCameraManager, 6, nullptr)

namespace
{
// The controller class of each kind, 1 to 8.
ZrRttiVirtualClass* CameraControllerClass(u32 kind)
{
    switch (kind) {
    case MATCH_CAMERA_BROADCAST_VERTICAL: return ZrMatchBroadcastVerticalCameraController::GetStaticRtti();
    case MATCH_CAMERA_BROADCAST_HORIZONTAL: return ZrMatchBroadcastHorizontalCameraController::GetStaticRtti();
    case MATCH_CAMERA_FAR_HORIZONTAL: return ZrMatchFarHorizontalCameraController::GetStaticRtti();
    case MATCH_CAMERA_BROADCAST: return ZrMatchBroadcastCameraController::GetStaticRtti();
    case MATCH_CAMERA_PENALTY: return ZrMatchPenaltyCameraController::GetStaticRtti();
    case MATCH_CAMERA_CELEBRATION: return ZrMatchCelebrationCameraController::GetStaticRtti();
    case MATCH_CAMERA_BOOK: return ZrMatchBookCameraController::GetStaticRtti();
    case MATCH_CAMERA_SUBSTITUTION: return ZrMatchSubstitutionCameraController::GetStaticRtti();
    default: return nullptr;
    }
}

bool IsCameraGoalState(u32 state)
{
    return state == 1 || state == 8 || state == 9 || state == 23;
}

// The match's focus: the ball the cameras follow.
ZrSceneObject* CameraFollowTarget(ZrMatchActivity* match)
{
    ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    return ball ? ball->GetSceneObject() : nullptr;
}
} // namespace

ZrMatchCameraManager::ZrMatchCameraManager() : m_kRadar(new ZrGuiMatchRadar())
{
    SetName(ZrString8("MatchCameraManager"));
    m_kRadar->SetRunning(false);
}

ZrMatchCameraManager::~ZrMatchCameraManager()
{
    if (ZrComponentsTarget* owner = m_kRadar ? m_kRadar->GetOwner() : nullptr)
        owner->DetachComponent(m_kRadar.Get());
}

void ZrMatchCameraManager::SetRadarHudShown(bool shown)
{
    if (m_kRadar)
        m_kRadar->SetHudShown(shown);
}

void ZrMatchCameraManager::SetRadarVisible(bool visible)
{
    if (g_bBoolMatchCameraRadarShow && m_kRadar) {
        m_kRadar->SetRunning(visible);
        m_kRadar->SetMovieShown(visible);
    }
}

ZrMatchCameraManager* ZrMatchCameraManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchCameraManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

u32 ZrMatchCameraManager::GetDefaultKind()
{
    return ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT");
}

bool ZrMatchCameraManager::OnTargetAttach()
{
    if (!m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            events->Subscribe(&g_kEventEngineMatchReplayLoopRestart, ZrEventDelegate{this, &OnReplayLoopRestartEvent});
            m_bSubscribed = true;
        }
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchCameraManager::OnTargetDetach(bool bulk)
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventEngineMatchReplayLoopRestart,
                                ZrEventDelegate{this, &OnReplayLoopRestartEvent});
        m_bSubscribed = false;
    }
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchCameraManager::OnReplayLoopRestartEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchCameraManager*>(object)->OnReplayLoopRestart();
}

ZrCamera* ZrMatchCameraManager::GetCamera() const
{
    ZrLevel* level = GetLevel();
    return level ? level->GetActiveCamera() : nullptr;
}

void ZrMatchCameraManager::ToggleFreeCamera()
{
    if (m_bFreeCamera) {
        SwitchToLastUserCamera();
        m_bFreeCamera = false;
        return;
    }
    m_bFreeCamera = true;
}

bool ZrMatchCameraManager::SetCameraMode(u32 mode)
{
    if (!IsUserCameraKind(mode))
        return false;
    if (m_bControllersCreated && !SwitchTo(mode, false))
        return false;
    m_uCameraMode = mode;
    return true;
}

void ZrMatchCameraManager::ToggleCameraMode()
{
    ZrCamera* camera = GetCamera();
    ZrCameraController* active = camera ? camera->GetActiveController() : nullptr;
    if (!active || !ZrRttiClass::IsKindOf(active->GetRtti(), ZrMatchCameraController::GetStaticRtti()))
        return;
    ZrMatchCameraController* controller = static_cast<ZrMatchCameraController*>(active);
    const bool automatic = controller->GetMode() == ZrMatchCameraController::MODE_AUTOMATIC;
    controller->PopMode();
    controller->PushMode(automatic ? ZrMatchCameraController::MODE_USER : ZrMatchCameraController::MODE_AUTOMATIC);
}

void ZrMatchCameraManager::CreateControllers()
{
    if (m_bControllersCreated)
        return;
    ZrCamera* camera = GetCamera();
    if (!camera) {
        ZR_LOG_WARNING("%s", "Cannot add a camera controller: no active camera\n");
        return;
    }
    ZrLevel* level = GetLevel();
    // The creation order is the order of the controllers' draws from the match generator.
    ZrRefPtr<ZrMatchCameraController> controllers[] = {
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchBroadcastCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchFarHorizontalCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchBroadcastVerticalCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchBroadcastHorizontalCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchPenaltyCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchCelebrationCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchBookCameraController()),
        ZrRefPtr<ZrMatchCameraController>(new ZrMatchSubstitutionCameraController()),
    };
    ZrCameraController* active = camera->GetActiveController();
    for (auto& controller : controllers) {
        controller->SetLevel(level);
        camera->AttachComponent(controller.Get(), 0);
    }
    // A camera without a controller makes the first attached one active; the match chooses its camera itself.
    if (!active && camera->GetActiveController())
        camera->SetActiveController(nullptr);
    m_bControllersCreated = true;
    if (g_bBoolMatchCameraRadarShow && level && m_kRadar && !m_kRadar->GetOwner())
        level->AttachComponent(m_kRadar.Get());
}

ZrMatchCameraController* ZrMatchCameraManager::GetController(u32 kind) const
{
    ZrRttiVirtualClass* type = CameraControllerClass(kind);
    ZrCamera* camera = GetCamera();
    if (!type || !camera)
        return nullptr;
    return static_cast<ZrMatchCameraController*>(camera->GetComponentByRtti(type));
}

void ZrMatchCameraManager::RequestTransition(u32 kind)
{
    m_uPendingKind = kind;
    m_bTransitionRunning = true;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !events->PostMessage(ZrEventMessage(&g_kEventGameMatchTransition, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrMatchCameraManager::RequestDefaultTransition()
{
    RequestTransition(GetDefaultKind());
}

void ZrMatchCameraManager::ApplyPendingTransition()
{
    m_bTransitionRunning = false;
    if (m_uPendingKind == MATCH_CAMERA_NONE)
        return;
    const u32 kind = m_uPendingKind;
    m_uPendingKind = MATCH_CAMERA_NONE;
    SwitchTo(kind, true);
}

bool ZrMatchCameraManager::SwitchTo(u32 kind, bool force)
{
    if (!force && kind == m_uCurrentKind)
        return true;
    ZrLevel* level = GetLevel();
    if (!level)
        return false;
    SetRadarVisible(false);
    ZrCamera* camera = GetCamera();
    ZrMatchCameraController* controller = camera ? GetController(kind) : nullptr;
    if (!controller)
        return false;
    SetRadarVisible(true);
    ZrCameraController* active = camera->GetActiveController();
    ZrMatchCameraController* previous =
        active && ZrRttiClass::IsKindOf(active->GetRtti(), ZrMatchCameraController::GetStaticRtti())
            ? static_cast<ZrMatchCameraController*>(active)
            : nullptr;
    if (IsUserCameraKind(m_uCurrentKind))
        m_uLastUserKind = m_uCurrentKind;
    controller->SetTarget(CameraFollowTarget(ZrMatchActivity::FindInLevel(level)));
    if (previous && previous->GetMode() != controller->GetMode()) {
        controller->PopMode();
        controller->PushMode(previous->GetMode());
    }
    camera->SetActiveController(controller);
    m_uCurrentKind = kind;
    return true;
}

bool ZrMatchCameraManager::SwitchToDefault(bool force)
{
    return SwitchTo(GetDefaultKind(), force);
}

bool ZrMatchCameraManager::SwitchToLastUserCamera()
{
    return SwitchTo(m_uLastUserKind, true);
}

bool ZrMatchCameraManager::ReapplyCurrent()
{
    return SwitchTo(m_uCurrentKind, true);
}

bool ZrMatchCameraManager::BeginReplay()
{
    if (!GetLevel())
        return false;
    m_uReplaySavedKind = m_uCurrentKind;
    m_uCurrentKind = GetDefaultKind();
    ZrMatchCameraController* controller = GetController(m_uCurrentKind);
    if (!controller || !IsUserCameraKind(m_uCurrentKind))
        controller = GetController(MATCH_CAMERA_BROADCAST);
    if (controller)
        controller->PushMode(ZrMatchCameraController::MODE_AUTOMATIC);
    return true;
}

bool ZrMatchCameraManager::EndReplay()
{
    m_bReplayLock = false;
    if (m_uReplaySavedKind != MATCH_CAMERA_NONE) {
        SwitchTo(m_uReplaySavedKind, true);
        m_uReplaySavedKind = MATCH_CAMERA_NONE;
    }
    return true;
}

void ZrMatchCameraManager::OnReplayLoopRestart()
{
    if (!m_bReplayLock) {
        m_bReplayLock = true;
        ReapplyCurrent();
        return;
    }
    if (IsCameraGoalState(m_uLastMatchState)) {
        const u32 next = m_uCurrentKind + 1;
        SwitchTo(IsUserCameraKind(next) ? next : u32(MATCH_CAMERA_BROADCAST_VERTICAL), true);
        return;
    }
    ReapplyCurrent();
}

void ZrMatchCameraManager::Update(ZrUpdateContext& context)
{
    if (!GetLevel())
        return;
    const f32 dt = context.GetUpdateTimeDelta();
    if (m_bPenaltyResetPending) {
        m_fPenaltyResetElapsed += dt;
        if (m_fPenaltyResetElapsed >= g_fFloatMatchPenaltyCameraResetDelay) {
            SwitchToDefault(true);
            m_fPenaltyResetElapsed = 0.0f;
            m_bPenaltyResetPending = false;
        }
    }
    if (m_bCelebrationPending) {
        m_fCelebrationElapsed += dt;
        if (m_fCelebrationElapsed >= g_fFloatMatchCelebrationCameraActivationDelay) {
            if (!m_bReplayLock && IsCameraGoalState(m_uLastMatchState))
                SwitchTo(MATCH_CAMERA_CELEBRATION, true);
            m_fCelebrationElapsed = 0.0f;
            m_bCelebrationPending = false;
        }
    }
    ZrMatchActivity* match = ZrMatchActivity::FindInLevel(GetLevel());
    if (!match || !match->IsRunning())
        return;
    const u32 state = match->GetMatchState();
    if (state == m_uLastMatchState)
        return;
    OnNewMatchState(state);
}

void ZrMatchCameraManager::OnNewMatchState(u32 state)
{
    const u32 last = m_uLastMatchState;
    switch (state) {
    case 1:
    case 2:
        if (!IsUserCameraCurrent())
            RequestDefaultTransition();
        break;
    case 4:
        if (last == 25) {
            m_bPenaltyResetPending = true;
            m_fPenaltyResetElapsed = 0.0f;
        }
        break;
    case 8:
    case 9:
    case 23:
        if (!m_bCelebrationPending && m_uCurrentKind != MATCH_CAMERA_CELEBRATION) {
            m_bCelebrationPending = true;
            m_fCelebrationElapsed = 0.0f;
            m_bPenaltyResetPending = false;
        }
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        if (!IsUserCameraCurrent())
            SwitchToDefault(true);
        break;
    case 17: SwitchTo(MATCH_CAMERA_BOOK, true); break;
    case 21: RequestTransition(MATCH_CAMERA_SUBSTITUTION); break;
    case 24:
    case 26:
    case 27:
    case 28:
    case 29:
        // The focus entity's two hold flags are not kept by the match yet: taken as clear.
        RequestDefaultTransition();
        break;
    case 25:
    case 39: RequestTransition(MATCH_CAMERA_PENALTY); break;
    case 34:
    case 35:
    case 36:
    case 37:
    case 42: {
        m_bPenaltyResetPending = false;
        m_bCelebrationPending = false;
        SwitchToDefault(false);
        ZrCamera* camera = GetCamera();
        ZrCameraController* active = camera ? camera->GetActiveController() : nullptr;
        if (active &&
            ZrRttiClass::IsKindOf(active->GetRtti(), ZrTargetObjectInterpolationCameraController::GetStaticRtti()))
            static_cast<ZrTargetObjectInterpolationCameraController*>(active)->SetTarget(
                CameraFollowTarget(ZrMatchActivity::FindInLevel(GetLevel())));
        break;
    }
    default: break;
    }
    m_uLastMatchState = state;
}

bool ZrMatchCameraManager::PlaceAtStadiumDefault(ZrLevel* level)
{
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera)
        return false;
    const ZrLabel8 tag("stadium");
    const ZrSceneGraphNode* point = nullptr;
    for (u32 i = 0; i < level->GetSceneObjectCount() && !point; ++i) {
        ZrSceneObject* object = level->GetSceneObject(i);
        ZrEntity* entity = object ? object->GetEntity() : nullptr;
        const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
        if (!entity || !root || !ZrTagList::HasTag(entity->GetTags(), tag))
            continue;
        point = object->GetSceneGraphNode(ZrString8(root->GetName()) + "_Camera_Default");
    }
    if (!point) {
        ZR_LOG_WARNING("%s", "The stadium has no default camera point: the match camera stays where it is\n");
        return false;
    }
    // The slow-motion controller, active as the camera's first, would carry the camera back over the centre spot.
    camera->SetActiveController(nullptr);
    camera->SetTranslation(point->GetWorldTranslation());
    camera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    return true;
}
