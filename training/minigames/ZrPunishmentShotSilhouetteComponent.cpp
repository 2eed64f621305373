// ZrPunishmentShotSilhouetteComponent: the silhouettes' rise and fall, the queue and the series of shots.
#include "training/minigames/ZrPunishmentShotSilhouetteComponent.h"
#include "training/minigames/ZrMiniGameReport.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraphNode.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"

#include <algorithm>

ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteBallsCount, "ZR_PUNISHMENT_SHOTSILHOUETTE_BALLS_COUNT",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteBallDist, "ZR_PUNISHMENT_SHOTSILHOUETTE_BALL_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 1.75f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteBallSideDist, "ZR_PUNISHMENT_SHOTSILHOUETTE_BALL_SIDE_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteQueueDirectionDist, "ZR_PUNISHMENT_SHOTSILHOUETTE_QUEUE_DIRECTION_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteQueuePlayerDist, "ZR_PUNISHMENT_SHOTSILHOUETTE_QUEUE_PLAYER_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteShotMinZ, "ZR_PUNISHMENT_SHOTSILHOUETTE_SHOT_MIN_Z",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteMinRotation, "ZR_PUNISHMENT_SHOTSILHOUETTE_MIN_ROTATION",
                 ZrSettings::CATEGORY_TUNABLE, 1.57f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteMaxRotation, "ZR_PUNISHMENT_SHOTSILHOUETTE_MAX_ROTATION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteAnimationLength, "ZR_PUNISHMENT_SHOTSILHOUETTE_ANIMATION_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fPunishmentShotSilhouetteStayingUpTimeDuration,
                 "ZR_PUNISHMENT_SHOTSILHOUETTE_STAYING_UP_TIME_DURATION", ZrSettings::CATEGORY_TUNABLE, 15.0f);

namespace
{
const ZrLabel8 g_kSilhouetteReady("EventPlayerReady");
const ZrLabel8 g_kSilhouetteReadyInQueue("EventPlayerReadyInQueue");
const ZrLabel8 g_kSilhouetteShotDone("EventShotDone");
const ZrLabel8 g_kSilhouetteDisappointed("DISAPPOINTED");
const char* const g_apSilhouetteNodes[] = {"D_Target01", "D_Target02", "D_Target03", "D_Target04", "D_Target05"};
constexpr f32 g_fSilhouetteTimeTolerance = 1.1920929e-7f;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentShotSilhouetteComponent, "ZrPunishmentShotSilhouetteComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPunishmentShotSilhouetteComponent, 6, nullptr)

ZrPunishmentShotSilhouetteComponent::ZrPunishmentShotSilhouetteComponent()
{
    SetName(ZrString8("PunishmentShotSilhouetteComponent"));
}

ZrPunishmentShotSilhouetteComponent::~ZrPunishmentShotSilhouetteComponent() = default;

ZrVec3 ZrPunishmentShotSilhouetteComponent::Facing() const
{
    // Without a goal the layout would collapse onto the spot: the exercise's own direction stands in.
    const ZrVec3& goal = GetGoalDirection();
    return HasGoal() && goal.SquaredLength() > 0.0f ? goal : m_vDirection;
}

ZrVec3 ZrPunishmentShotSilhouetteComponent::Side() const
{
    const ZrVec3 g = Facing();
    return ZrVec3(g.m_fY, -g.m_fX, 0.0f);
}

i32 ZrPunishmentShotSilhouetteComponent::DrawTarget()
{
    if (m_kTargets.empty())
        return NO_TARGET;
    return i32(GetRandom().Next() % u32(m_kTargets.size()));
}

void ZrPunishmentShotSilhouetteComponent::SetTargetAngle(i32 target, f32 angle)
{
    if (target < 0 || u32(target) >= m_kTargets.size())
        return;
    Target& entry = m_kTargets[u32(target)];
    entry.m_fAngle = angle;
    if (entry.m_pNode) {
        ZrMat3 rotation;
        rotation.RotX(angle);
        entry.m_pNode->SetLocalRotation(rotation);
    }
}

void ZrPunishmentShotSilhouetteComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    DeterminePitch(position);
    SetGoalNearestTo(position);
    m_vShooterSpot = ZrMatchVector::AddScaled(ZrMatchVector::AddScaled(position, Facing(),
                                                                       g_fPunishmentShotSilhouetteBallDist),
                                              Side(), g_fPunishmentShotSilhouetteBallSideDist);
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (ZrRefPtr<ZrBallEntity>& ball : m_kBalls)
        if (activity && ball) {
            ball->LeavePhysicsScene();
            activity->DetachEntity(ball.Get());
        }
    m_kBalls.clear();
    m_kTargets.clear();
    const std::vector<ZrEntity*> ranges = FindLocationObjects("ShootingTargets");
    if (!ranges.empty())
        for (const char* name : g_apSilhouetteNodes) {
            ZrSceneGraphNode* node = ranges.front()->GetSceneGraphNode(ZrString8(name));
            if (!node)
                continue;
            Target target;
            target.m_pNode = node;
            ZrVec3 facing;
            GetNodeTransform(ranges.front(), name, target.m_vPosition, facing);
            m_kTargets.push_back(target);
            SetTargetAngle(i32(m_kTargets.size() - 1), g_fPunishmentShotSilhouetteMinRotation);
        }
    m_fTargetStateStart = GetMotionClock();
    m_iCurrentTarget = DrawTarget();
    m_uTargetState = TARGET_RISING;
    for (u32 i = 0; f32(i) < g_fPunishmentShotSilhouetteBallsCount; ++i) {
        ZrRefPtr<ZrBallEntity> ball = CreateBall(ZrPath(), true, m_vStart);
        if (!ball)
            break;
        m_kBalls.push_back(ball);
    }
    ResetBalls();
}

void ZrPunishmentShotSilhouetteComponent::ResetBalls()
{
    m_uNextBall = 0;
    const ZrVec3 s = Side();
    for (size_t i = 0; i < m_kBalls.size(); ++i) {
        ZrBallEntity* ball = m_kBalls[i].Get();
        ZrVec3 at = ZrMatchVector::AddScaled(m_vStart, s, -f32(i));
        at.m_fZ = m_vStart.m_fZ + ball->GetRadius();
        ball->ResetAndTeleport(at);
        ball->SetVisible(i == 0 && IsVisible());
    }
}

void ZrPunishmentShotSilhouetteComponent::LineUpQueue()
{
    const ZrVec3 g = Facing();
    const ZrVec3 s = Side();
    const ZrVec3 origin = ZrMatchVector::AddScaled(
        ZrMatchVector::AddScaled(m_vStart, g, g_fPunishmentShotSilhouetteQueueDirectionDist), s,
        -g_fPunishmentShotSilhouetteQueuePlayerDist);
    PlaceQueue(m_kQueue, origin, s, ZrVec3(-g.m_fX, -g.m_fY, -g.m_fZ), !m_pShooter, true);
}

bool ZrPunishmentShotSilhouetteComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipant(player);
    m_kQueue.push_back(player);
    LineUpQueue();
    if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    RollInjuryRisk(player);
    return true;
}

void ZrPunishmentShotSilhouetteComponent::OnPause()
{
    ResetBalls();
    if (ZrPlayerBaseEntity* shooter = m_pShooter) {
        m_kQueue.push_back(shooter);
        if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(shooter))
            ai->SetBall(nullptr);
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(shooter))
            tasks->SetNoTraining();
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(shooter))
            ai->GoWait(true);
        m_pShooter = nullptr;
    }
}

void ZrPunishmentShotSilhouetteComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LineUpQueue();
}

void ZrPunishmentShotSilhouetteComponent::EndSeries()
{
    OnPause();
    RestartExercise();
}

void ZrPunishmentShotSilhouetteComponent::SetVisible(bool visible)
{
    ZrTrainingExerciseComponent::SetVisible(visible);
    for (ZrRefPtr<ZrBallEntity>& ball : m_kBalls)
        ball->SetVisible(false);
    if (m_pShooter && m_uNextBall < m_kBalls.size())
        m_kBalls[m_uNextBall]->SetVisible(visible);
}

bool ZrPunishmentShotSilhouetteComponent::SetHeld(ZrPlayerBaseEntity* player, bool held)
{
    if (!player || !IsParticipant(player))
        return false;
    if (held) {
        m_pHeld = player;
    } else if (m_pHeld == player) {
        m_pHeld = nullptr;
    }
    m_iHandTarget = NO_TARGET;
    return true;
}

bool ZrPunishmentShotSilhouetteComponent::SetHandTarget(i32 target)
{
    if (target != NO_TARGET && (target < 0 || u32(target) >= m_kTargets.size()))
        return false;
    m_iHandTarget = target;
    return true;
}

bool ZrPunishmentShotSilhouetteComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (player == m_pHeld) {
        m_pHeld = nullptr;
        m_iHandTarget = NO_TARGET;
    }
    if (player == m_pShooter)
        OnPause();
    m_kQueue.erase(std::remove(m_kQueue.begin(), m_kQueue.end(), player), m_kQueue.end());
    if (!m_pShooter && m_kQueue.empty())
        OnPause();
    LineUpQueue();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrPunishmentShotSilhouetteComponent::SendShooterToSpot()
{
    const ZrVec3 facing(m_vStart.m_fX - m_vShooterSpot.m_fX, m_vStart.m_fY - m_vShooterSpot.m_fY, 0.0f);
    SendPlayerTo(m_vShooterSpot, m_pShooter, ZrMatchVector::Unit(facing), true);
}

bool ZrPunishmentShotSilhouetteComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == g_kSilhouetteReady) {
        if (player && player == m_pShooter) {
            if (m_uNextBall >= m_kBalls.size()) {
                EndSeries();
                return true;
            }
            ZrBallEntity* ball = m_kBalls[m_uNextBall].Get();
            ball->ResetAndTeleport(ZrVec3(m_vStart.m_fX, m_vStart.m_fY, m_vStart.m_fZ + ball->GetRadius()));
            ball->SetVisible(IsVisible());
            if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(player))
                ai->SetBall(ball);
            if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
                if (tasks->SetShots(0, m_vStart, m_vStart, GetGoalPosition(), Facing()))
                    tasks->OnExerciseCommand(true);
            return true;
        }
        if (!m_pShooter && player && !m_kQueue.empty() && m_kQueue.front() == player) {
            m_pShooter = player;
            m_kQueue.erase(m_kQueue.begin());
            SendShooterToSpot();
            LineUpQueue();
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, g_kSilhouetteReadyInQueue);
    }
    if (event == g_kSilhouetteShotDone) {
        if (!m_pShooter)
            return true;
        const i32 drawn = DrawTarget();
        const i32 target = m_pShooter == m_pHeld && m_iHandTarget >= 0 && u32(m_iHandTarget) < m_kTargets.size()
                               ? m_iHandTarget
                               : drawn;
        m_vAim = target != NO_TARGET ? m_kTargets[u32(target)].m_vPosition : GetGoalPosition();
        m_vAim.m_fZ = f32(GetRandom().Next() % 10) * 0.1f + g_fPunishmentShotSilhouetteShotMinZ;
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(m_pShooter))
            tasks->KickBall(m_vAim, 0.0f, 1.0f, false, true);
        ZrMiniGameReport::Say(GetLevelClock(), "exercise %08x: player %u%s shoots ball %u of %u at silhouette %d",
                              unsigned(GetExerciseLabel().m_uValue), ZrMiniGameReport::PlayerId(m_pShooter),
                              m_pShooter == m_pHeld ? " (held)" : "", m_uNextBall + 1, unsigned(m_kBalls.size()),
                              int(target));
        ++m_uNextBall;
        if (m_uNextBall >= m_kBalls.size()) {
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(m_pShooter))
                ai->RunAnimation(g_kSilhouetteDisappointed, ZrLabel8());
        } else {
            SendShooterToSpot();
        }
        return true;
    }
    if (event == g_kSilhouetteDisappointed) {
        EndSeries();
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrPunishmentShotSilhouetteComponent::Update(ZrUpdateContext&)
{
    // The silhouettes rise, stand and fall for the shooter's eyes: at the club grounds' speed of the calendar a
    // silhouette would stand for less than one shot.
    AdvanceMotionClock();
    const f32 now = GetMotionClock();
    const f32 length = g_fPunishmentShotSilhouetteAnimationLength;
    const f32 up = g_fPunishmentShotSilhouetteStayingUpTimeDuration;
    const f32 lying = g_fPunishmentShotSilhouetteMinRotation;
    const f32 risen = g_fPunishmentShotSilhouetteMaxRotation;
    f32 t = now - m_fTargetStateStart;
    if (m_uTargetState == TARGET_RISING && t >= length - g_fSilhouetteTimeTolerance) {
        m_uTargetState = TARGET_UP;
        m_fTargetStateStart = now;
        // Standing while up, whatever step the rise ended on.
        SetTargetAngle(m_iCurrentTarget, risen);
    } else if (m_uTargetState == TARGET_UP && t >= up - g_fSilhouetteTimeTolerance) {
        m_uTargetState = TARGET_FALLING;
        m_fTargetStateStart = now;
    } else if (m_uTargetState == TARGET_FALLING && t >= length - g_fSilhouetteTimeTolerance) {
        m_fTargetStateStart = now;
        SetTargetAngle(m_iCurrentTarget, lying);
        m_uTargetState = TARGET_RISING;
        m_iCurrentTarget = DrawTarget();
    }
    t = now - m_fTargetStateStart;
    if (m_uTargetState != TARGET_UP) {
        const f32 h = length > 0.0f ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
        SetTargetAngle(m_iCurrentTarget, m_uTargetState == TARGET_RISING ? lying + (risen - lying) * h
                                                                         : risen + (lying - risen) * h);
    }
    if (!GetParticipants().empty())
        UpdateRounds();
}

bool ZrPunishmentShotSilhouetteComponent::OnTargetDetach(bool bulk)
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (ZrRefPtr<ZrBallEntity>& ball : m_kBalls) {
        if (m_pShooter)
            if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(m_pShooter); ai && ai->GetBall() == ball.Get())
                ai->SetBall(nullptr);
        ball->LeavePhysicsScene();
        if (activity)
            activity->DetachEntity(ball.Get());
    }
    m_kBalls.clear();
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}
