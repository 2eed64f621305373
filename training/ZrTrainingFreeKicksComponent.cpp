// ZrTrainingFreeKicksComponent: the takers' and keepers' queues, the kicks and their rounds.
#include "training/ZrTrainingFreeKicksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPitchUtility.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrTrainingDrills.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingFreeKicksComponent, "ZrTrainingFreeKicksComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingFreeKicksComponent, 6,
                             nullptr)

namespace
{
using namespace ZrTrainingDrills;
using ZrMatchVector::AddScaled;
using KickRecord = ZrPlayerTrainingTasksComponent::KickRecord;

constexpr u32 SKILL_STRENGTH = 0;
constexpr u32 SKILL_FREE_KICK = 5;

const ZrLabel8 FREE_KICK_SHOT_DONE("EventShotDone");

} // namespace

ZrTrainingFreeKicksComponent::ZrTrainingFreeKicksComponent()
{
    SetName(ZrString8("TrainingFreeKicksComponent"));
}

ZrTrainingFreeKicksComponent::~ZrTrainingFreeKicksComponent() = default;

//-----------------------------------------------------------------------------
// Set-up and queues
//-----------------------------------------------------------------------------
void ZrTrainingFreeKicksComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vBallSpot = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    DeterminePitch(position);
    SetGoalNearestTo(position);
    if (!m_spBall)
        m_spBall = MakeBall(position);
    LayBall();
}

ZrRefPtr<ZrBallEntity> ZrTrainingFreeKicksComponent::MakeBall(const ZrVec3& position)
{
    return CreateBall(ZrPath(), true, position);
}

void ZrTrainingFreeKicksComponent::LayBall()
{
    if (!m_spBall)
        return;
    m_spBall->SetOwnerPlayer(nullptr);
    ZrVec3 at = m_vBallSpot;
    at.m_fZ += m_spBall->GetRadius();
    m_spBall->Teleport(at);
    m_bBallReady = true;
}

bool ZrTrainingFreeKicksComponent::OnTargetDetach(bool bulk)
{
    if (m_spBall) {
        for (ZrEntity* player : {static_cast<ZrEntity*>(m_kTaker.Get()), static_cast<ZrEntity*>(m_kGoalkeeper.Get())})
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(player); ai && ai->GetBall() == m_spBall.Get())
                ai->SetBall(nullptr);
        m_spBall->LeavePhysicsScene();
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_spBall.Get());
        m_spBall = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingFreeKicksComponent::GetTakers() const
{
    return QueuePlayers(m_aTakers);
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingFreeKicksComponent::GetGoalkeepers() const
{
    return QueuePlayers(m_aGoalkeepers);
}

bool ZrTrainingFreeKicksComponent::IsGoalkeeperOfExercise(const ZrPlayerBaseEntity* player) const
{
    return player && (m_kGoalkeeper.Get() == player || QueueHolds(m_aGoalkeepers, player));
}

ZrLabel8 ZrTrainingFreeKicksComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    return IsGoalkeeperOfExercise(player) ? GOALKEEPING : TAKER;
}

bool ZrTrainingFreeKicksComponent::CanRun() const
{
    return m_kTaker || !m_aTakers.empty();
}

ZrVec3 ZrTrainingFreeKicksComponent::GetGoalkeepersQueueStart() const
{
    const ZrVec3& d = GetGoalDirection();
    const ZrVec3 n(d.m_fY, -d.m_fX, 0.0f);
    return AddScaled(AddScaled(GetGoalPosition(), d, g_fTrainingFreeKickQueueDirectionDist), n,
                     -g_fTrainingFreeKickQueueGoalieDist);
}

void ZrTrainingFreeKicksComponent::LineUpTakers()
{
    const ZrVec3& d = m_vDirection;
    const ZrVec3 n(d.m_fY, -d.m_fX, 0.0f);
    const f32 a = m_bPenaltyMode ? g_fTrainingFreeKickPenaltyQueueDirectionDist : g_fTrainingFreeKickQueueDirectionDist;
    const f32 b = m_bPenaltyMode ? g_fTrainingFreeKickPenaltyQueuePlayerDist : g_fTrainingFreeKickQueuePlayerDist;
    PlaceQueue(QueuePlayers(m_aTakers), AddScaled(AddScaled(m_vBallSpot, d, a), n, -b), ZrVec3(-n.m_fX, -n.m_fY, 0.0f),
               ZrVec3(-d.m_fX, -d.m_fY, -d.m_fZ), !m_kTaker, false);
}

void ZrTrainingFreeKicksComponent::LineUpGoalkeepers()
{
    const ZrVec3& d = GetGoalDirection();
    const ZrVec3 n(d.m_fY, -d.m_fX, 0.0f);
    PlaceQueue(QueuePlayers(m_aGoalkeepers), GetGoalkeepersQueueStart(), ZrVec3(-n.m_fX, -n.m_fY, 0.0f), n, false, false);
}

//-----------------------------------------------------------------------------
// Players
//-----------------------------------------------------------------------------
bool ZrTrainingFreeKicksComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role)
{
    if (!m_spBall || !player || IsParticipant(player))
        return false;
    const f32 now = GetLevelClock();
    if (role == GOALKEEPING) {
        AddParticipantAt(player, CanRun() ? now : FLT_MAX);
        m_aGoalkeepers.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
            ai->SetBall(m_spBall.Get());
        LineUpGoalkeepers();
    } else {
        if (!CanRun())
            ResetRoundTimers();
        AddParticipantAt(player, now);
        m_aTakers.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
            ai->SetBall(m_spBall.Get());
        LineUpTakers();
    }
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    RollInjuryRisk(player);
    return true;
}

void ZrTrainingFreeKicksComponent::ReturnTaker()
{
    ZrPlayerBaseEntity* taker = m_kTaker.Get();
    if (!taker)
        return;
    m_aTakers.push_back(m_kTaker);
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(taker))
        tasks->SetNoTraining();
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(taker))
        ai->GoWait(true);
    m_kTaker = nullptr;
    m_uTakerState = 1;
}

void ZrTrainingFreeKicksComponent::ReturnGoalkeeper()
{
    ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get();
    if (!keeper)
        return;
    m_aGoalkeepers.push_back(m_kGoalkeeper);
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(keeper))
        tasks->SetNoTraining();
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(keeper))
        ai->GoWait(true);
    m_kGoalkeeper = nullptr;
    m_uGoalkeeperState = 0;
}

bool ZrTrainingFreeKicksComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return true;
    if (IsGoalkeeperOfExercise(player)) {
        if (m_kGoalkeeper.Get() == player) {
            if (m_spBall)
                m_spBall->SetOwnerPlayer(nullptr);
            ReturnGoalkeeper();
        }
        QueueErase(m_aGoalkeepers, player);
    } else {
        if (m_kTaker.Get() == player) {
            if (m_bBallReady) {
                m_kTaker = nullptr;
                m_uTakerState = 1;
            } else {
                OnPause();
            }
        }
        QueueErase(m_aTakers, player);
        if (!CanRun()) {
            OnPause();
            StopRoundTimers();
        }
    }
    LineUpTakers();
    LineUpGoalkeepers();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

//-----------------------------------------------------------------------------
// Kicks and rounds
//-----------------------------------------------------------------------------
void ZrTrainingFreeKicksComponent::TakeTaker(ZrPlayerBaseEntity* player)
{
    m_kTaker = m_aTakers.front();
    m_aTakers.erase(m_aTakers.begin());
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetBall(m_spBall.Get());
    // The run-up's length by how his free-kick skill compares with his strength.
    m_uShotKind = ZrMatchFormulas::CompareSkills(player->GetAttributePercent(SKILL_FREE_KICK),
                                                 player->GetAttributePercent(SKILL_STRENGTH));
    const ZrVec3 ball = m_spBall ? m_spBall->GetTranslation() : m_vBallSpot;
    const ZrVec3& g = GetGoalPosition();
    const ZrVec3 toGoal = ZrMatchVector::Unit(ZrVec3(g.m_fX - ball.m_fX, g.m_fY - ball.m_fY, 0.0f));
    ZrVec3 start;
    ZrVec3 facing;
    ZrMatchFormulas::GetSetPieceRunUp(
        ball, m_bPenaltyMode ? ZrMatchFormulas::SET_PIECE_PENALTY : ZrMatchFormulas::SET_PIECE_FREE_KICK,
        m_uShotKind, g, toGoal, player->IsRightFooted(), start, facing);
    const ZrVec3 look = ZrMatchVector::Unit(ZrVec3(facing.m_fX - start.m_fX, facing.m_fY - start.m_fY, 0.0f));
    SendPlayerTo(start, player, look, true);
    m_uTakerState = 1;
    TakeNextGoalkeeper();
}

void ZrTrainingFreeKicksComponent::TakeNextGoalkeeper()
{
    if (m_kGoalkeeper || m_aGoalkeepers.empty())
        return;
    m_kGoalkeeper = m_aGoalkeepers.front();
    m_aGoalkeepers.erase(m_aGoalkeepers.begin());
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
        ai->SetBall(m_spBall.Get());
    // Straight out of the goal for a penalty, towards the ball for a free kick.
    const ZrVec3& g = GetGoalPosition();
    const ZrVec3 facing = m_bPenaltyMode ? GetGoalDirection()
                                         : ZrMatchVector::Unit(ZrVec3(m_vBallSpot.m_fX - g.m_fX,
                                                                      m_vBallSpot.m_fY - g.m_fY, 0.0f));
    SendPlayerTo(g, m_kGoalkeeper.Get(), facing, false);
    m_uGoalkeeperState = 1;
}

void ZrTrainingFreeKicksComponent::StartKick()
{
    m_uTakerState = 1;
    ZrPlayerBaseEntity* taker = m_kTaker.Get();
    if (!taker)
        return;
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(taker))
        tasks->SetControlledByExercise(false, GetGoalPosition(), GetGoalDirection());
    ZrPlayerAiComponent* ai = DrillPlayerAi(taker);
    if (!ai || !ai->RequestFreeKick(i32(m_uShotKind), taker->IsRightFooted()))
        return;
    if (ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get()) {
        if (ZrPersonAiComponent* person = ZrPersonAiComponent::FindIn(keeper))
            person->RunAnimation(READY_TO_SAVE, ZrLabel8());
        if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(keeper))
            tasks->SetControlledByExercise(true, GetGoalPosition(), GetGoalDirection());
    }
    m_fRoundStartTime = GetLevelClock();
    m_bBallReady = false;
}

bool ZrTrainingFreeKicksComponent::ComputeShot(ZrPlayerBaseEntity* taker, KickRecord& record)
{
    const ZrVec3& g = GetGoalPosition();
    record.m_vTarget = g;
    record.m_fPowerRatio = 1.0f;
    record.m_fMaxHeight = 0.0f;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && pitches->IsInitialized() ? pitches->FindPitch(GetPitchLabel()) : nullptr;
    if (!pitch || !taker)
        return false;
    const ZrVec3 ball = m_spBall ? m_spBall->GetTranslation() : m_vBallSpot;
    const f32 skill = taker->GetAttributePercent(SKILL_FREE_KICK);
    const ZrVec3 toGoal = ZrMatchVector::Unit(ZrVec3(g.m_fX - ball.m_fX, g.m_fY - ball.m_fY, 0.0f));
    const ZrVec3 aim =
        ZrMatchFormulas::GetPenaltyAim(g, toGoal, pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH], skill, true);
    ZrMatchFormulas::Deviation deviation;
    ZrMatchFormulas::Kick kick;
    if (m_bPenaltyMode) {
        deviation = ZrMatchFormulas::DeviatePenalty(aim, ball, skill);
        kick = ZrMatchFormulas::GetPenaltyPower(deviation);
    } else {
        deviation = ZrMatchFormulas::DeviateFreeKick(aim, ball, skill);
        kick = ZrMatchFormulas::GetFreeKickPower(deviation, skill, taker->GetAttributePercent(SKILL_STRENGTH));
    }
    record.m_vTarget = kick.m_kTarget;
    record.m_fPowerRatio = kick.m_fPower;
    record.m_fMaxHeight = kick.m_fMinHeight;
    return deviation.m_bSuccess;
}

void ZrTrainingFreeKicksComponent::OnShotDone(ZrPlayerBaseEntity* player)
{
    ++m_uShots;
    KickRecord record;
    const bool success = ComputeShot(player, record);
    m_vShotTarget = record.m_vTarget;
    ZrPlayerTrainingTasksComponent* tasks = DrillTasks(player);
    if (tasks)
        tasks->KickBallFromRecord(record, true);
    if (ZrPlayerAiComponent* keeper = DrillPlayerAi(m_kGoalkeeper.Get())) {
        keeper->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), GetLevelClock());
        m_uGoalkeeperState = 1;
    }
    // A failed shot fells him only when his critical roll hits too.
    if (!success && tasks && tasks->RollCriticalFailure())
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
            ai->RunAnimation("FALLBACKWARD", ZrLabel8("tackle"), true);
}

void ZrTrainingFreeKicksComponent::Update(ZrUpdateContext&)
{
    if (IsPaused() || GetParticipants().empty())
        return;
    UpdateRounds();
    if (m_bBallReady) {
        if (m_uTakerState == 0 && m_uGoalkeeperState == 0)
            StartKick();
        return;
    }
    if (m_fRoundStartTime == FLT_MAX ||
        !(GetLevelClock() - m_fRoundStartTime > g_fTrainingFreeKickSecondsToWaitAfterShot))
        return;
    const ZrPlayerAiComponent* keeperAi = DrillPlayerAi(m_kGoalkeeper.Get());
    if (keeperAi && keeperAi->IsInKickState())
        return;
    ZrPlayerBaseEntity* taker = m_kTaker.Get();
    ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get();
    const ZrPlayerTrainingTasksComponent* takerTasks = DrillTasks(taker);
    const ZrPlayerTrainingTasksComponent* keeperTasks = DrillTasks(keeper);
    const bool takerFailed = takerTasks && takerTasks->IsCriticalFailure();
    const bool keeperFailed = keeperTasks && keeperTasks->IsCriticalFailure();
    PauseExercise();
    bool reported = false;
    if (takerFailed)
        reported = SendExerciseFailure(taker);
    else if (keeperFailed)
        reported = SendExerciseFailure(keeper);
    if (!reported)
        RestartExercise();
}

void ZrTrainingFreeKicksComponent::OnPause()
{
    LayBall();
    m_fRoundStartTime = FLT_MAX;
    m_vShotTarget = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_uShotKind = 0;
    ReturnTaker();
    ReturnGoalkeeper();
}

void ZrTrainingFreeKicksComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LineUpTakers();
    LineUpGoalkeepers();
}

bool ZrTrainingFreeKicksComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == READY) {
        if (!player)
            return false;
        if (IsGoalkeeperOfExercise(player)) {
            if (m_kGoalkeeper.Get() == player) {
                m_uGoalkeeperState = 0;
                return true;
            }
            return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
        }
        if (m_kTaker.Get() == player) {
            m_uTakerState = 0;
            return true;
        }
        if (!m_kTaker && !m_aTakers.empty() && m_aTakers.front().Get() == player) {
            TakeTaker(player);
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
    }
    if (event == FREE_KICK_SHOT_DONE) {
        if (player && player == m_kTaker.Get())
            OnShotDone(player);
        return true;
    }
    // The keeper's knock-away of a ball he declines is not made yet: the ball runs on.
    if (event == BALL_COLLISION)
        return true;
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}
