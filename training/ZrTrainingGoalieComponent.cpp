// ZrTrainingGoalieComponent: the goalkeepers' queue and turns, the coach's spot and his shots.
#include "training/ZrTrainingGoalieComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrStaffEntities.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingGoalieComponent, "ZrTrainingGoalieComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingGoalieComponent, 6, nullptr)

namespace
{
using namespace ZrTrainingDrills;
using ZrMatchVector::AddScaled;

// 2^-23: a wait is over once it has passed by at least this.
constexpr f32 DUE_MARGIN = 1.1920929e-07f;
// The coach coaches the goalkeepers.
constexpr u32 GOALKEEPING_COACH = 3;
// He faces the goal turned by -pi/8, watching the keeper from the side.
constexpr f32 COACH_TURN = -0.3926991f;

const ZrLabel8 COACH_SHOT_DONE("GoalkeeperTrainingEventCoachShotDone");
const ZrLabel8 TRAINING("GOALIETRAINING");
const ZrLabel8 TRAINING_READY("GOALIETRAININGREADY");
const ZrLabel8 TRAINING_KICK("GOALIETRAININGKICK");
const ZrLabel8 ALTERNATE("alternate");

ZrPersonAiComponent* PersonAi(ZrEntity* person)
{
    return person ? ZrPersonAiComponent::FindIn(person) : nullptr;
}

bool IsPlaying(const ZrPersonAiComponent* ai, ZrLabel8 animation)
{
    return ai && ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState()) &&
           ai->GetStateData().m_kAnimation == animation;
}

bool IsSet(const ZrVec3& v)
{
    return v.m_fX != FLT_MAX;
}
} // namespace

ZrTrainingGoalieComponent::ZrTrainingGoalieComponent()
{
    SetName(ZrString8("TrainingGoalieComponent"));
}

ZrTrainingGoalieComponent::~ZrTrainingGoalieComponent() = default;

//-----------------------------------------------------------------------------
// Set-up, players and coach
//-----------------------------------------------------------------------------
void ZrTrainingGoalieComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    DeterminePitch(position);
    const ZrVec3& f = m_vDirection;
    const ZrVec3 s(f.m_fY, -f.m_fX, 0.0f);
    const u32 level = GetExerciseLevel();
    if (level == LEVEL_LIGHT)
        m_vCoachSpot = AddScaled(position, s, g_fTrainingGoalieCoachDistEasy);
    else if (level == LEVEL_MEDIUM)
        m_vCoachSpot = AddScaled(AddScaled(position, f, g_fTrainingGoalieCoachDistMid), s,
                                 g_fTrainingGoalieCoachSideDistMid);
    else
        m_vCoachSpot = AddScaled(position, s, g_fTrainingGoalieCoachDistHard);
    if (level == LEVEL_MEDIUM) {
        m_vCoachFacing = ZrVec3(-f.m_fX, -f.m_fY, -f.m_fZ);
    } else {
        SetGoalNearestTo(position);
        const ZrVec3& d = GetGoalDirection();
        const f32 c = std::cos(COACH_TURN);
        const f32 n = std::sin(COACH_TURN);
        const ZrVec3 back(-d.m_fX, -d.m_fY, -d.m_fZ);
        m_vCoachFacing = ZrVec3(back.m_fX * c + back.m_fY * n, -back.m_fX * n + back.m_fY * c, back.m_fZ);
        if (!m_spBall)
            m_spBall = CreateBall(ZrPath(), true, AddScaled(m_vCoachSpot, f, -0.5f));
        if (m_spBall) {
            ZrVec3 at = AddScaled(m_vCoachSpot, f, -0.5f);
            at.m_fZ = m_vCoachSpot.m_fZ + m_spBall->GetRadius();
            m_spBall->Teleport(at);
        }
    }
    if (!GetCoach())
        CreateCoach(ZrPath::FromSetting("ZR_TRAINING_GOALIE_COACH_MODEL_PATH", g_kTrainingGoalieCoachModelPath,
                                        u"Character\\Npcs\\GoalkeepingCoach.xml"),
                    m_vCoachSpot, GOALKEEPING_COACH, ZrLabel8());
    SendCoachToSpot();
}

bool ZrTrainingGoalieComponent::IsGoalkeeperEntity(const ZrEntity* entity) const
{
    return entity && m_kGoalkeeper && static_cast<const ZrEntity*>(m_kGoalkeeper.Get()) == entity;
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingGoalieComponent::GetQueue() const
{
    std::vector<ZrPlayerBaseEntity*> queue;
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_aQueue)
        queue.push_back(player.Get());
    return queue;
}

bool ZrTrainingGoalieComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player) || !player->IsGoalkeeper())
        return false;
    AddParticipant(player);
    m_aQueue.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
    LineUpQueue();
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    RollInjuryRisk(player);
    return true;
}

bool ZrTrainingGoalieComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return true;
    if (IsGoalkeeperEntity(player))
        OnPause();
    m_aQueue.erase(std::remove_if(m_aQueue.begin(), m_aQueue.end(),
                                  [player](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; }),
                   m_aQueue.end());
    LineUpQueue();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingGoalieComponent::SetCoach(ZrPersonEntity* coach)
{
    ZrPersonEntity* old = GetCoach();
    if (old && coach)
        return false;
    if (coach) {
        if (auto* staff = ZrRttiKindCast<ZrCoachEntity>(coach))
            staff->SetCoachType(GOALKEEPING_COACH);
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()))
            ai->SetExerciseComponent(this);
    } else if (old) {
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(old->GetAiComponent()))
            ai->SetExerciseComponent(nullptr);
        OnPause();
    }
    HoldCoach(coach);
    m_bWaitingForCoach = 1;
    SendCoachToSpot();
    return true;
}

void ZrTrainingGoalieComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LineUpQueue();
}

bool ZrTrainingGoalieComponent::OnTargetDetach(bool bulk)
{
    if (m_spBall) {
        for (ZrEntity* person : {static_cast<ZrEntity*>(m_kGoalkeeper.Get()), static_cast<ZrEntity*>(GetCoach())})
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(person); ai && ai->GetBall() == m_spBall.Get())
                ai->SetBall(nullptr);
        m_spBall->LeavePhysicsScene();
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_spBall.Get());
        m_spBall = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// Queue, keeper and coach
//-----------------------------------------------------------------------------
ZrVec3 ZrTrainingGoalieComponent::GoalSide() const
{
    // D x up.
    const ZrVec3& d = GetGoalDirection();
    return ZrVec3(d.m_fY, -d.m_fX, 0.0f);
}

void ZrTrainingGoalieComponent::LineUpQueue()
{
    const f32 q = g_fTrainingGoalieQueueDist;
    ZrVec3 start;
    ZrVec3 step;
    if (GetExerciseLevel() == LEVEL_MEDIUM) {
        step = ZrVec3(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
        start = AddScaled(m_vStart, step, q);
    } else {
        step = GoalSide();
        start = AddScaled(AddScaled(GetGoalPosition(), GetGoalDirection(), q), step, q);
    }
    PlaceQueue(GetQueue(), start, step, ZrVec3(-step.m_fX, -step.m_fY, 0.0f), !m_kGoalkeeper, true);
}

void ZrTrainingGoalieComponent::ChooseNextGoalkeeper()
{
    if (m_kGoalkeeper || m_aQueue.empty())
        return;
    m_kGoalkeeper = m_aQueue.front();
    m_aQueue.erase(m_aQueue.begin());
    m_bWaitingForGoalkeeper = 1;
    // Face to face with the coach on the medium level.
    if (GetExerciseLevel() == LEVEL_MEDIUM)
        SetGoal(m_vStart, m_vDirection);
    SendPlayerTo(GetGoalPosition(), m_kGoalkeeper.Get(), GetGoalDirection(), false);
}

void ZrTrainingGoalieComponent::SendCoachToSpot()
{
    ZrPersonEntity* coach = GetCoach();
    if (!coach)
        return;
    if (ZrPersonAiComponent* ai = PersonAi(coach)) {
        if (IsSet(m_vCoachSpot))
            ai->MoveToPoint(m_vCoachSpot, m_vCoachFacing, true, true, ai->GetUrgency(m_vCoachSpot), 0);
        ai->SetTargetToLookAt(nullptr);
    }
    m_bWaitingForCoach = 1;
}

bool ZrTrainingGoalieComponent::StartTurn()
{
    ZrPersonEntity* coach = GetCoach();
    if (!m_kGoalkeeper || !coach) {
        m_bWaitingForGoalkeeper = m_kGoalkeeper ? m_bWaitingForGoalkeeper : 1;
        m_bWaitingForCoach = coach ? m_bWaitingForCoach : 1;
        return false;
    }
    const f32 now = GetLevelClock();
    if (GetExerciseLevel() != LEVEL_MEDIUM) {
        if (ZrPersonAiComponent* ai = PersonAi(coach))
            ai->RunAnimation(TRAINING_KICK, ZrLabel8());
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
            ai->SetBall(m_spBall.Get());
        m_fTurnStartTime = now;
        m_fNextShotTime = FLT_MAX;
        m_bWaitingForGoalkeeper = 1;
        m_bWaitingForCoach = 1;
        m_bTurnRunning = true;
        return true;
    }
    ZrPersonAiComponent* keeper = PersonAi(m_kGoalkeeper.Get());
    if (IsPlaying(keeper, TRAINING) || !keeper || !keeper->RunAnimation(TRAINING, ZrLabel8()))
        return false;
    m_bWaitingForGoalkeeper = 0;
    if (ZrPersonAiComponent* ai = PersonAi(coach))
        ai->RunAnimation(TRAINING, ZrLabel8());
    if (!m_spBall) {
        ZrVec3 at = m_kGoalkeeper->GetTranslation();
        if (const ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
            ai->GetRoundedPosition(at);
        m_spBall = CreateBall(ZrPath(), false, at);
    }
    for (ZrEntity* person : {static_cast<ZrEntity*>(m_kGoalkeeper.Get()), static_cast<ZrEntity*>(coach)})
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(person))
            ai->SetBall(m_spBall.Get());
    if (m_spBall)
        m_spBall->SetOwnerPlayer(m_kGoalkeeper.Get());
    m_fTurnStartTime = now;
    m_fNextShotTime = now;
    m_bWaitingForGoalkeeper = 1;
    m_bWaitingForCoach = 1;
    m_bTurnRunning = true;
    return true;
}

bool ZrTrainingGoalieComponent::IsTurnOver() const
{
    return (!m_aQueue.empty() || GetExerciseLevel() == LEVEL_HARD) &&
           GetLevelClock() - m_fTurnStartTime - g_fTrainingGoalieLength >= DUE_MARGIN;
}

void ZrTrainingGoalieComponent::HoldBallAtCoach()
{
    ZrPersonEntity* coach = GetCoach();
    if (!m_spBall || !coach)
        return;
    ZrVec3 at = coach->GetTranslation();
    if (const ZrPlayerAiComponent* ai = DrillPlayerAi(coach))
        ai->GetRoundedPosition(at);
    m_spBall->Teleport(at);
}

void ZrTrainingGoalieComponent::ResetBall()
{
    if (!m_spBall)
        return;
    if (GetExerciseLevel() == LEVEL_MEDIUM) {
        for (ZrEntity* person : {static_cast<ZrEntity*>(m_kGoalkeeper.Get()), static_cast<ZrEntity*>(GetCoach())})
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(person))
                ai->SetBall(nullptr);
        m_spBall->LeavePhysicsScene();
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_spBall.Get());
        m_spBall = nullptr;
        return;
    }
    // Let go and laid on the ground beside the coach's spot.
    m_spBall->SetOwnerPlayer(nullptr);
    if (IsSet(m_vCoachSpot)) {
        ZrVec3 at = AddScaled(m_vCoachSpot, ZrVec3(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f), 1.0f);
        at.m_fZ = m_vCoachSpot.m_fZ + m_spBall->GetRadius();
        m_spBall->Teleport(at);
    }
}

void ZrTrainingGoalieComponent::OnPause()
{
    ResetBall();
    m_bTurnRunning = false;
    m_bShotPending = false;
    m_fTurnStartTime = 0.0f;
    m_fNextShotTime = 0.0f;
    if (ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get()) {
        m_aQueue.push_back(m_kGoalkeeper);
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(keeper))
            tasks->SetNoTraining();
        if (ZrPersonAiComponent* ai = PersonAi(keeper))
            ai->GoWait(true);
        m_kGoalkeeper = nullptr;
    }
    m_bWaitingForGoalkeeper = 1;
    SendCoachToSpot();
}

//-----------------------------------------------------------------------------
// The update, the events and the shot
//-----------------------------------------------------------------------------
void ZrTrainingGoalieComponent::Update(ZrUpdateContext&)
{
    ZrPersonEntity* coach = GetCoach();
    if (IsPaused() || GetParticipants().empty() || !coach)
        return;
    UpdateRounds();
    const f32 now = GetLevelClock();
    const u32 level = GetExerciseLevel();
    if (!m_bTurnRunning) {
        if (!m_bWaitingForGoalkeeper && !m_bWaitingForCoach && StartTurn() && level != LEVEL_MEDIUM)
            m_bShotPending = true;
        return;
    }
    if (level == LEVEL_MEDIUM) {
        if (!IsTurnOver()) {
            if (now - m_fNextShotTime - g_fTrainingGoalieMidLevelAnimationSwitch < DUE_MARGIN)
                return;
            ZrPersonAiComponent* keeper = PersonAi(m_kGoalkeeper.Get());
            ZrPersonAiComponent* trainer = PersonAi(coach);
            if (!m_kGoalkeeper || !keeper || !trainer) {
                OnPause();
                return;
            }
            const ZrLabel8 variant = keeper->GetStateData().m_kSpecial == ALTERNATE ? ZrLabel8() : ALTERNATE;
            keeper->RunAnimation(TRAINING, variant);
            trainer->RunAnimation(TRAINING, variant);
            m_fNextShotTime = now;
            return;
        }
        if (IsPlaying(PersonAi(m_kGoalkeeper.Get()), TRAINING_READY)) {
            OnPause();
            RestartExercise();
            return;
        }
        for (ZrEntity* person : {static_cast<ZrEntity*>(m_kGoalkeeper.Get()), static_cast<ZrEntity*>(coach)})
            if (ZrPersonAiComponent* ai = PersonAi(person))
                ai->GoWait(false);
        return;
    }
    if (IsTurnOver()) {
        OnPause();
        RestartExercise();
        return;
    }
    if (m_bShotPending) {
        HoldBallAtCoach();
        return;
    }
    // The light level arms the next shot once the coach's kick animation reaches its strike.
    if (level != LEVEL_LIGHT || !(now > m_fNextShotTime))
        return;
    m_fNextShotTime = FLT_MAX;
    m_bShotPending = true;
    if (m_spBall)
        m_spBall->SetOwnerPlayer(nullptr);
    if (m_kGoalkeeper) {
        SendPlayerTo(GetGoalPosition(), m_kGoalkeeper.Get(), GetGoalDirection(), false);
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
            ai->RequestReadyToSavePose(false);
    }
}

void ZrTrainingGoalieComponent::Shoot()
{
    const f32 now = GetLevelClock();
    ZrRandUint& random = GetRandom();
    const ZrVec3& g = GetGoalPosition();
    ZrVec3 target = g;
    if (GetExerciseLevel() == LEVEL_HARD) {
        m_fTurnStartTime = now + g_fTrainingGoalieSecondsToWaitAfterShot - g_fTrainingGoalieLength;
        if (ZrPersonAiComponent* ai = PersonAi(GetCoach()))
            ai->GoWait(false);
        // up x D.
        const ZrVec3 side(-GetGoalDirection().m_fY, GetGoalDirection().m_fX, 0.0f);
        const f32 x = g_fTrainingGoalieHardLevelShotX;
        target = AddScaled(g, side, random.Next() % 2 == 0 ? x : -x);
        target.m_fZ = g.m_fZ + g_fTrainingGoalieHardLevelShotZ;
    } else {
        const ZrPersonAiComponent* coach = PersonAi(GetCoach());
        const ZrPersonAnimationComponent* animation = coach ? coach->GetAnimationComponent() : nullptr;
        // Without the key the time is the lowest float: the next shot is armed at the next update.
        m_fNextShotTime = animation ? animation->GetActiveSequenceTagTime("ShotStart") : -FLT_MAX;
        target.m_fZ =
            g.m_fZ + (random.Next() % 2 == 0 ? g_fTrainingGoalieLightLevelShotZ1 : g_fTrainingGoalieLightLevelShotZ2);
    }
    m_vShotTarget = target;
    ++m_uShots;
    if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(m_kGoalkeeper.Get()))
        tasks->KickBall(target, 0.0f, g_fTrainingGoalieShotPower, false, true);
    // The keeper saves through his match AI's save.
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
        ai->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), now);
}

bool ZrTrainingGoalieComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPersonEntity* coach = GetCoach();
    const bool fromCoach = entity && coach && entity == static_cast<ZrEntity*>(coach);
    const u32 level = GetExerciseLevel();
    if (event == READY) {
        if (IsGoalkeeperEntity(entity)) {
            if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(entity))
                tasks->SetControlledByExercise(true, GetGoalPosition(), GetGoalDirection());
            ZrPersonAiComponent* ai = PersonAi(entity);
            if (level == LEVEL_MEDIUM) {
                if (ai)
                    ai->RunAnimation(TRAINING_READY, ZrLabel8());
                m_bWaitingForGoalkeeper = 1;
            } else {
                if (ai)
                    ai->RunAnimation(READY_TO_SAVE, ZrLabel8());
                m_bWaitingForGoalkeeper = 0;
            }
            return true;
        }
        if (fromCoach) {
            m_bWaitingForCoach = 0;
            if (m_kGoalkeeper && !m_bWaitingForGoalkeeper) {
                if (StartTurn() && level != LEVEL_MEDIUM)
                    m_bShotPending = true;
            } else if (GetParticipants().empty()) {
                SetCoachIdle();
            } else {
                if (ZrPersonAiComponent* ai = PersonAi(coach))
                    ai->GoWait(false);
                if (!m_kGoalkeeper)
                    ChooseNextGoalkeeper();
            }
            return true;
        }
        if (m_kGoalkeeper || !coach)
            return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
        ChooseNextGoalkeeper();
        return true;
    }
    if (event == TRAINING_READY) {
        if (!coach) {
            OnPause();
            return true;
        }
        if (m_bWaitingForCoach)
            m_bWaitingForGoalkeeper = 0;
        else if (IsGoalkeeperEntity(entity))
            StartTurn();
        return true;
    }
    if (event == COACH_SHOT_DONE) {
        if (!m_kGoalkeeper) {
            OnPause();
            return true;
        }
        if (m_bShotPending) {
            m_bShotPending = false;
            Shoot();
        }
        return true;
    }
    // A ball his AI lets off his body is knocked away by his tasks.
    if (event == BALL_COLLISION) {
        const ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get());
        ZrPlayerTrainingTasksComponent* tasks =
            m_kGoalkeeper ? ZrPlayerTrainingTasksComponent::FindIn(m_kGoalkeeper.Get()) : nullptr;
        if (ai && tasks && ai->AgreesToDeflect(ai->GetBall()))
            tasks->DeflectBall();
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}
