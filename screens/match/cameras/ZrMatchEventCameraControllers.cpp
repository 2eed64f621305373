// The event match cameras: their placements, the celebration's follow and the booking's held view.
#include "screens/match/cameras/ZrMatchEventCameraControllers.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

namespace
{
constexpr u16 EVENT_CAMERA_FLAGS = 7;
constexpr f32 EVENT_CAMERA_PI = 3.14159265f;

ZR_SETTING_VEC3(s_kPenaltyTranslation, "ZR_MATCH_PENALTY_CAMERA_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f,
                0.0f, 0.0f);
ZR_SETTING_VEC3(s_kPenaltyLookAt, "ZR_MATCH_PENALTY_CAMERA_LOOKAT_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f,
                0.0f, 0.0f);
ZR_SETTING_FLOAT(s_fPenaltyFov, "ZR_MATCH_PENALTY_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_VEC3(s_kCelebrationMin, "ZR_MATCH_CELEBRATION_CAMERA_MIN_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f,
                0.0f, 0.0f);
ZR_SETTING_VEC3(s_kCelebrationMax, "ZR_MATCH_CELEBRATION_CAMERA_MAX_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f,
                0.0f, 0.0f);
ZR_SETTING_FLOAT(s_fCelebrationFov, "ZR_MATCH_CELEBRATION_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_VEC3(s_kBookMin, "ZR_MATCH_BOOK_CAMERA_MIN_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_VEC3(s_kBookMax, "ZR_MATCH_BOOK_CAMERA_MAX_TRANSLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(s_fBookFov, "ZR_MATCH_BOOK_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(s_fBookFixedLookAt, "ZR_FLOAT_MATCH_BOOK_CAMERA_CONTROLLER_TIME_TO_FIXED_LOOK_AT",
                 ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_VEC3(s_kSubstitutionPosition, "ZR_MATCH_SUBSTITUTION_CAMERA_POSITION_TRANSLATION",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_VEC3(s_kSubstitutionLookAt, "ZR_MATCH_SUBSTITUTION_CAMERA_LOOKAT_TRANSLATION", ZrSettings::CATEGORY_TUNABLE,
                0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(s_fSubstitutionFov, "ZR_MATCH_SUBSTITUTION_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE, 30.0f);
} // namespace

using namespace ZrMatchCameraMath;

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchEventCameraController, "ZrMatchEventCameraController", ZrMatchCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchEventCameraController, EVENT_CAMERA_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPenaltyCameraController, "ZrMatchPenaltyCameraController",
                             ZrMatchEventCameraController, RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPenaltyCameraController,
                             EVENT_CAMERA_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCelebrationCameraController, "ZrMatchCelebrationCameraController",
                             ZrMatchEventCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCelebrationCameraController, EVENT_CAMERA_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchBookCameraController, "ZrMatchBookCameraController", ZrMatchEventCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchBookCameraController, EVENT_CAMERA_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchSubstitutionCameraController, "ZrMatchSubstitutionCameraController",
                             ZrMatchEventCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchSubstitutionCameraController, EVENT_CAMERA_FLAGS, nullptr)

void ZrMatchEventCameraController::Place(const ZrVec3& position, const ZrVec3& lookAt, f32 fovDegrees)
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    camera->SetTranslation(position);
    m_vPositionTarget = position;
    camera->LookAt(lookAt);
    m_vLookAtTarget = lookAt;
    m_fFieldOfView = fovDegrees;
    camera->SetVerticalFov(fovDegrees * EVENT_CAMERA_PI / 180.0f);
}

ZrEntity* ZrMatchEventCameraController::ResolveSubject(ZrPlayerEntity* named, bool& onPitch) const
{
    if (!named) {
        onPitch = m_bSubjectOnPitch;
        return m_pSubject;
    }
    const ZrPlayerTasksComponent* tasks = named->GetTasksComponent();
    onPitch = !tasks || !tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_OFF));
    return named;
}

//-----------------------------------------------------------------------------
// Penalty (5)
//-----------------------------------------------------------------------------

void ZrMatchPenaltyCameraController::OnActivated()
{
    ZrMatchCameraController::OnActivated();
    const ZrMatchActivity* match = GetMatchActivity();
    const ZrTeamComponent* team = match ? match->GetUserTeam() : nullptr;
    const ZrMatchCameraPitch& pitch = GetPitch();
    const bool first = team && !team->GetSideFlag() && match->GetMatchState() == 25;
    const ZrVec3& goal = first ? pitch.m_vGoal1 : pitch.m_vGoal2;
    const f32 a = first ? pitch.m_vDirection1.m_fX : pitch.m_vDirection2.m_fX;
    const ZrVec3& t = s_kPenaltyTranslation;
    Place(ZrVec3(goal.m_fX + t.m_fX * a, goal.m_fY + t.m_fY, goal.m_fZ + t.m_fZ), Add(goal, s_kPenaltyLookAt),
          s_fPenaltyFov);
}

//-----------------------------------------------------------------------------
// Celebration (6)
//-----------------------------------------------------------------------------

void ZrMatchCelebrationCameraController::ComputePositionTarget(ZrVec3& out)
{
    if (m_pFollowed)
        out = Add(m_pFollowed->GetTranslation(), m_vOffset);
}

void ZrMatchCelebrationCameraController::OnActivated()
{
    ZrCamera* camera = GetCamera();
    const ZrMatchActivity* match = GetMatchActivity();
    bool onPitch = true;
    ZrEntity* subject = ResolveSubject(match ? match->GetCelebrationPlayer() : nullptr, onPitch);
    if (!subject || !camera)
        return;
    m_pFollowed = subject;
    SetTarget(m_pFollowed->GetSceneObject());
    m_vLookAtTarget = m_pFollowed->GetTranslation();
    const ZrVec3& min = s_kCelebrationMin;
    const ZrVec3& max = s_kCelebrationMax;
    const f32 x = RandomRange(min.m_fX, max.m_fX, true);
    const f32 y = RandomRange(min.m_fY, max.m_fY, true);
    const f32 z = RandomRange(min.m_fZ, max.m_fZ, false);
    m_vOffset = ZrVec3(x, y, z);
    ZrVec3 p = camera->GetTranslation();
    ComputePositionTarget(p);
    camera->SetTranslation(p);
    ZrMatchCameraController::OnActivated();
    camera->SetVerticalFov(s_fCelebrationFov * EVENT_CAMERA_PI / 180.0f);
}

void ZrMatchCelebrationCameraController::OnDeactivated()
{
    m_pFollowed = nullptr;
    ZrMatchCameraController::OnDeactivated();
}

//-----------------------------------------------------------------------------
// Book (7)
//-----------------------------------------------------------------------------

void ZrMatchBookCameraController::ComputeFocalPointTarget(ZrVec3& out)
{
    ZrSceneObject* target = GetTarget();
    ZrEntity* entity = target ? target->GetEntity() : nullptr;
    out = entity ? entity->GetTranslation() : m_vLookPoint;
}

void ZrMatchBookCameraController::OnActivated()
{
    ZrMatchCameraController::OnActivated();
    const ZrMatchActivity* match = GetMatchActivity();
    bool onPitch = true;
    ZrEntity* subject = ResolveSubject(match ? match->GetBookedPlayer() : nullptr, onPitch);
    if (!subject)
        return;
    m_bFollowing = onPitch;
    m_fFollowElapsed = 0.0f;
    if (m_bFollowing) {
        m_vLookPoint = subject->GetTranslation();
        const ZrVec3& min = s_kBookMin;
        const ZrVec3& max = s_kBookMax;
        const f32 x = RandomRange(min.m_fX, max.m_fX, true);
        const f32 y = RandomRange(min.m_fY, max.m_fY, true);
        const f32 z = RandomRange(min.m_fZ, max.m_fZ, false);
        m_vShotPosition = Add(m_vLookPoint, ZrVec3(x, y, z));
    }
    // A player already off the pitch gets the previous booking's shot.
    Place(m_vShotPosition, m_vLookPoint, s_fBookFov);
    SetTarget(m_bFollowing ? subject->GetSceneObject() : nullptr);
}

void ZrMatchBookCameraController::Update(ZrUpdateContext& context)
{
    if (m_bFollowing) {
        m_fFollowElapsed += context.GetUpdateTimeDelta();
        if (m_fFollowElapsed >= s_fBookFixedLookAt) {
            m_vLookPoint = m_vLookAtTarget;
            SetTarget(nullptr);
            m_bFollowing = false;
        }
    }
    ZrMatchCameraController::Update(context);
}

//-----------------------------------------------------------------------------
// Substitution (8)
//-----------------------------------------------------------------------------

void ZrMatchSubstitutionCameraController::OnActivated()
{
    ZrMatchCameraController::OnActivated();
    const ZrMatchCameraPitch& pitch = GetPitch();
    const ZrVec3 p(pitch.m_vCentre.m_fX, pitch.m_fMinY, 0.0f);
    Place(Add(p, s_kSubstitutionPosition), Add(p, s_kSubstitutionLookAt), s_fSubstitutionFov);
}
