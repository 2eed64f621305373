// ZrTrainingShotsComponent: the shooters' and keepers' queues, the coach's place and passes, and the shot rounds.
#include "training/ZrTrainingShotsComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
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

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingShotsComponent, "ZrTrainingShotsComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingShotsComponent, 6, nullptr)

namespace
{
using namespace ZrTrainingDrills;
using ZrMatchVector::AddScaled;


const ZrLabel8 SHOTS_SHOT_DONE("ShotEventShotDone");
const ZrLabel8 PASS_DONE("ShotEventPassDone");
const ZrLabel8 COACH_BALL_RECEIVED("ShotEventCoachBallReceived");
const ZrLabel8 COACH_PASS_DONE("ShotEventCoachPassDone");
const ZrLabel8 SLALOM_DONE("ShotEventSlalomDone");
const ZrLabel8 TAKE_SHOT("TakeShot");

} // namespace

ZrTrainingShotsComponent::ZrTrainingShotsComponent()
{
    SetName(ZrString8("TrainingShotsComponent"));
}

ZrTrainingShotsComponent::~ZrTrainingShotsComponent() = default;

//-----------------------------------------------------------------------------
// Set-up and the coach
//-----------------------------------------------------------------------------
void ZrTrainingShotsComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    DeterminePitch(position);
    SetGoalNearestTo(position);
    m_vDirection = ZrMatchVector::Unit(direction);
    m_vToGoal = ZrVec3(-m_vDirection.m_fX, -m_vDirection.m_fY, -m_vDirection.m_fZ);
    const ZrVec3 s(m_vToGoal.m_fY, -m_vToGoal.m_fX, 0.0f);
    m_vBallSpot = position;
    m_vCoachPosition =
        AddScaled(AddScaled(position, m_vToGoal, g_fTrainingShotsCoachPositionX), s, -g_fTrainingShotsCoachPositionY);
    if (GetExerciseLevel() == LEVEL_HARD)
        m_vBallSpot = AddScaled(m_vBallSpot, s, 0.2f);
    if (!m_spBall)
        m_spBall = MakeBall(m_vBallSpot);
    LayBall();
    if (!GetCoach())
        CreateCoach(ZrPath::FromSetting("ZR_TRAINING_SHOTS_COACH_MODEL_PATH", g_kTrainingShotsCoachModelPath,
                                        u"Character\\Npcs\\TechnicalCoach.xml"),
                    m_vCoachPosition, 0, ZrLabel8());
    PlaceCoach();
}

ZrRefPtr<ZrBallEntity> ZrTrainingShotsComponent::MakeBall(const ZrVec3& position)
{
    return CreateBall(ZrPath(), true, position);
}

void ZrTrainingShotsComponent::LayBall()
{
    if (!m_spBall)
        return;
    m_spBall->SetOwnerPlayer(nullptr);
    const ZrVec3 s(m_vToGoal.m_fY, -m_vToGoal.m_fX, 0.0f);
    // Beside the coach on the light level (he passes it), on the spot otherwise.
    ZrVec3 at = GetExerciseLevel() == LEVEL_LIGHT ? AddScaled(m_vCoachPosition, s, 1.0f) : m_vBallSpot;
    at.m_fZ = (GetExerciseLevel() == LEVEL_LIGHT ? m_vCoachPosition.m_fZ : m_vBallSpot.m_fZ) + m_spBall->GetRadius();
    m_spBall->Teleport(at);
    m_bBallReady = true;
}

void ZrTrainingShotsComponent::PlaceCoach()
{
    ZrPersonEntity* coach = GetCoach();
    if (!coach)
        return;
    if (auto* footballer = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent())) {
        // The ball he works with, not at his feet until he is to pass it.
        footballer->SetBall(m_spBall.Get());
        footballer->SetBallAttachment(ZrLabel8());
        if (ZrPersonAnimationComponent* animation = footballer->GetAnimationComponent())
            animation->SetWithBall(false);
    }
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coach)) {
        const ZrVec3 s(m_vToGoal.m_fY, -m_vToGoal.m_fX, 0.0f);
        ai->MoveToPoint(m_vCoachPosition, s, true, true, ai->GetUrgency(m_vCoachPosition), 0);
    }
    m_uCoachState = 1;
}

bool ZrTrainingShotsComponent::SetCoach(ZrPersonEntity* coach)
{
    ZrPersonEntity* old = GetCoach();
    if (old && coach)
        return false;
    if (coach) {
        if (auto* staff = ZrRttiKindCast<ZrCoachEntity>(coach))
            staff->SetCoachType(0);
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()))
            ai->SetExerciseComponent(this);
    } else if (old) {
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(old->GetAiComponent())) {
            ai->SetTargetToLookAt(nullptr);
            ai->SetBall(nullptr);
            ai->SetExerciseComponent(nullptr);
        }
        OnPause();
    }
    HoldCoach(coach);
    m_uCoachState = 1;
    PlaceCoach();
    return true;
}

bool ZrTrainingShotsComponent::OnTargetDetach(bool bulk)
{
    if (m_spBall) {
        for (ZrEntity* player : {static_cast<ZrEntity*>(m_kShooter.Get()), static_cast<ZrEntity*>(m_kGoalkeeper.Get())})
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(player); ai && ai->GetBall() == m_spBall.Get())
                ai->SetBall(nullptr);
        m_spBall->LeavePhysicsScene();
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_spBall.Get());
        m_spBall = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// Queues and players
//-----------------------------------------------------------------------------
std::vector<ZrPlayerBaseEntity*> ZrTrainingShotsComponent::GetShooters() const
{
    return QueuePlayers(m_aShooters);
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingShotsComponent::GetGoalkeepers() const
{
    return QueuePlayers(m_aGoalkeepers);
}

bool ZrTrainingShotsComponent::CanRun() const
{
    return m_kShooter || !m_aShooters.empty();
}

void ZrTrainingShotsComponent::LineUpShooters()
{
    const ZrVec3 s(m_vToGoal.m_fY, -m_vToGoal.m_fX, 0.0f);
    PlaceQueue(QueuePlayers(m_aShooters), AddScaled(m_vBallSpot, m_vToGoal, -g_fTrainingShotsQueuePlayerDist), s, m_vToGoal,
               !m_kShooter, false);
    TakeNextGoalkeeper();
}

void ZrTrainingShotsComponent::LineUpGoalkeepers()
{
    // The exercise direction crossed with up.
    const ZrVec3 cross(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
    const ZrVec3 start =
        AddScaled(AddScaled(GetGoalPosition(), m_vDirection, 1.0f), cross, -g_fTrainingShotsQueueGoalieDist);
    PlaceQueue(QueuePlayers(m_aGoalkeepers), start, ZrVec3(-cross.m_fX, -cross.m_fY, 0.0f), m_vDirection, false, false);
}

void ZrTrainingShotsComponent::TakeNextGoalkeeper()
{
    if (m_kGoalkeeper || m_aGoalkeepers.empty())
        return;
    m_kGoalkeeper = m_aGoalkeepers.front();
    m_aGoalkeepers.erase(m_aGoalkeepers.begin());
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
        ai->SetBall(m_spBall.Get());
    SendPlayerTo(GetGoalPosition(), m_kGoalkeeper.Get(), m_vDirection, false);
    m_uGoalkeeperState = 1;
}

bool ZrTrainingShotsComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!m_spBall || !player || IsParticipant(player))
        return false;
    const f32 now = GetLevelClock();
    if (player->IsGoalkeeper()) {
        AddParticipantAt(player, CanRun() ? now : FLT_MAX);
        m_aGoalkeepers.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        LineUpGoalkeepers();
    } else {
        // The first shooter lets the exercise run: every round timer starts now.
        if (!CanRun())
            ResetRoundTimers();
        AddParticipantAt(player, now);
        m_aShooters.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        LineUpShooters();
    }
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    RollInjuryRisk(player);
    return true;
}

ZrLabel8 ZrTrainingShotsComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    if (!player || !IsParticipant(player))
        return ZrLabel8();
    return player->IsGoalkeeper() ? GOALKEEPING : TAKE_SHOT;
}

void ZrTrainingShotsComponent::ReturnShooter()
{
    ZrPlayerBaseEntity* shooter = m_kShooter.Get();
    if (!shooter)
        return;
    m_aShooters.push_back(m_kShooter);
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(shooter))
        tasks->SetNoTraining();
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(shooter))
        ai->GoWait(true);
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(shooter))
        ai->SetBall(nullptr);
    m_kShooter = nullptr;
    m_uShooterState = 1;
}

void ZrTrainingShotsComponent::ReturnGoalkeeper()
{
    ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get();
    if (!keeper)
        return;
    m_aGoalkeepers.push_back(m_kGoalkeeper);
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(keeper))
        tasks->SetNoTraining();
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(keeper))
        ai->GoWait(true);
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(keeper))
        ai->SetBall(nullptr);
    m_kGoalkeeper = nullptr;
    m_uGoalkeeperState = 0;
}

bool ZrTrainingShotsComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return true;
    if (player->IsGoalkeeper()) {
        if (m_kGoalkeeper.Get() == player) {
            if (m_spBall)
                m_spBall->SetOwnerPlayer(nullptr);
            ReturnGoalkeeper();
        }
        QueueErase(m_aGoalkeepers, player);
    } else {
        if (m_kShooter.Get() == player) {
            if (m_bBallReady) {
                m_kShooter = nullptr;
                m_uShooterState = 1;
            } else {
                OnPause();
            }
        }
        QueueErase(m_aShooters, player);
        if (!CanRun()) {
            OnPause();
            StopRoundTimers();
        }
    }
    LineUpShooters();
    LineUpGoalkeepers();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

//-----------------------------------------------------------------------------
// Rounds
//-----------------------------------------------------------------------------
f32 ZrTrainingShotsComponent::GetRoundLength() const
{
    return g_fTrainingShotsSecondsToWaitAfterShot * (GetExerciseLevel() == LEVEL_HARD ? 2.0f : 1.0f);
}

ZrVec3 ZrTrainingShotsComponent::DrawPointNearCoach()
{
    ZrRandUint& random = GetRandom();
    const u32 r1 = random.Next();
    const u32 r2 = random.Next();
    const f32 a = f32(r1 % 6) * 0.1f + (GetExerciseLevel() == LEVEL_HARD ? g_fShotsExerciseOffset : 0.0f);
    const f32 b = f32(r2 % 6) * 0.05f + 0.25f;
    const ZrVec3 s(m_vToGoal.m_fY, -m_vToGoal.m_fX, 0.0f);
    return AddScaled(AddScaled(m_vCoachPosition, m_vToGoal, a), s, b * g_fTrainingShotsCoachPositionY);
}

void ZrTrainingShotsComponent::StoreShot(const ZrVec3& target, bool success)
{
    m_vShotTarget = target;
    m_bShotSuccess = success;
}

bool ZrTrainingShotsComponent::StartRound()
{
    if (!m_kShooter) {
        m_uShooterState = 1;
        return false;
    }
    ZrPlayerBaseEntity* shooter = m_kShooter.Get();
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(shooter))
        ai->SetBall(m_spBall.Get());
    if (ZrPersonAiComponent* coach = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
        coach->SetTargetToLookAt(m_spBall.Get());
    ZrPlayerTrainingTasksComponent* tasks = DrillTasks(shooter);
    // Away from the light level the shooter has the ball at his feet to pass it to the coach.
    if (tasks && GetExerciseLevel() != LEVEL_LIGHT && m_spBall)
        tasks->TakeBall(m_spBall.Get());
    const ZrVec3 pole = AddScaled(m_vBallSpot, m_vToGoal, g_fTrainingShotsFirstPoleDistance);
    if (tasks && tasks->SetShots(i32(GetExerciseLevel()), m_vCoachPosition, pole, GetGoalPosition(), m_vDirection))
        if (ZrPlayerTrainingTasksComponent* keeper = DrillTasks(m_kGoalkeeper.Get()))
            keeper->SetShotsGoalkeeper(i32(GetExerciseLevel()), GetGoalPosition(), m_vDirection);
    m_fRoundStartTime = GetLevelClock();
    m_bBallReady = false;
    ++m_uRounds;
    return true;
}

bool ZrTrainingShotsComponent::IsRoundOver() const
{
    if (m_fRoundStartTime == FLT_MAX || !(GetLevelClock() - m_fRoundStartTime > GetRoundLength()))
        return false;
    const ZrPlayerAiComponent* keeper = m_kGoalkeeper ? ZrPlayerAiComponent::FindIn(m_kGoalkeeper.Get()) : nullptr;
    return !keeper || !keeper->IsInKickState();
}

void ZrTrainingShotsComponent::Update(ZrUpdateContext&)
{
    if (IsPaused() || GetParticipants().empty() || !GetCoach())
        return;
    UpdateRounds();
    if (m_bBallReady) {
        if (m_uGoalkeeperState == 0 && m_uShooterState == 0 && m_uCoachState == 0)
            StartRound();
        return;
    }
    if (!IsRoundOver())
        return;
    ZrPlayerBaseEntity* shooter = m_kShooter.Get();
    ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get();
    const ZrPlayerTrainingTasksComponent* shooterTasks = DrillTasks(shooter);
    const ZrPlayerTrainingTasksComponent* keeperTasks = DrillTasks(keeper);
    const bool shooterFailed = shooterTasks && shooterTasks->IsCriticalFailure();
    const bool keeperFailed = keeperTasks && keeperTasks->IsCriticalFailure();
    PauseExercise();
    bool reported = false;
    if (shooterFailed)
        reported = SendExerciseFailure(shooter);
    else if (keeperFailed)
        reported = SendExerciseFailure(keeper);
    if (!reported)
        RestartExercise();
}

void ZrTrainingShotsComponent::OnPause()
{
    LayBall();
    m_fRoundStartTime = FLT_MAX;
    m_vShotTarget = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_bShotSuccess = false;
    ReturnShooter();
    ReturnGoalkeeper();
    PlaceCoach();
}

void ZrTrainingShotsComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LineUpShooters();
}

ZrCoachAiComponent* ZrTrainingShotsComponent::GetCoachAi() const
{
    ZrPersonEntity* coach = GetCoach();
    auto* ai = coach ? ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()) : nullptr;
    if (coach && !ai)
        ZR_LOG_WARNING("The coach %s of the shots exercise has no coach AI: his passes are played at once\n",
                       coach->GetDebugName().CStr());
    return ai;
}

void ZrTrainingShotsComponent::CoachPassesToShooter()
{
    m_uCoachState = 1;
    ZrCoachAiComponent* coach = GetCoachAi();
    if (!coach || !m_kShooter || !m_spBall) {
        PlayCoachPass();
        return;
    }
    coach->SetBall(m_spBall.Get());
    coach->SetBallAttachment(ZrLabel8("ball"));
    if (ZrPersonAnimationComponent* animation = coach->GetAnimationComponent()) {
        animation->SetWithBall(true);
        animation->StoreCharacterState(ZrLabel8("standing"));
    }
    if (!coach->RequestKick(false, m_kShooter.Get(), ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), ZrPersonAiComponent::SPEED_NONE,
                            0))
        PlayCoachPass();
}

void ZrTrainingShotsComponent::PlayCoachPass()
{
    m_uCoachState = 1;
    if (!m_kShooter)
        return;
    // His kick is over: the ball leaves his feet, and the shooter's tasks play it.
    if (ZrCoachAiComponent* coach = GetCoach() ? ZrRttiKindCast<ZrCoachAiComponent>(GetCoach()->GetAiComponent())
                                               : nullptr) {
        if (coach->IsInKickState() || coach->GetBallAttachment() == ZrLabel8("ball")) {
            if (ZrPersonAnimationComponent* animation = coach->GetAnimationComponent())
                animation->SetWithBall(false);
            coach->ReleaseBallAndContinue();
        }
    }
    m_uGoalkeeperState = 0;
    ++m_uCoachPasses;
    ZrPlayerTrainingTasksComponent* tasks = DrillTasks(m_kShooter.Get());
    if (!tasks)
        return;
    tasks->KickBall(DrawPointNearCoach(), 0.0f, 1.0f, false, true);
    if (GetExerciseLevel() != LEVEL_HARD && tasks->OnExerciseCommand(false))
        m_uShooterState = 1;
}

bool ZrTrainingShotsComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    ZrPersonEntity* coach = GetCoach();
    if (event == READY) {
        if (coach && entity == static_cast<ZrEntity*>(coach)) {
            m_uCoachState = 0;
            if (GetParticipants().empty()) {
                SetCoachIdle();
            } else {
                if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coach))
                    ai->GoWait(false);
                if (!m_kGoalkeeper)
                    LineUpShooters();
            }
            return true;
        }
        if (!player)
            return false;
        if (player->IsGoalkeeper()) {
            if (m_kGoalkeeper.Get() == player)
                m_uGoalkeeperState = 0;
            return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
        }
        if (m_kShooter.Get() == player) {
            m_uShooterState = 0;
            return true;
        }
        if (!m_kShooter && !m_aShooters.empty() && m_aShooters.front().Get() == player) {
            m_kShooter = m_aShooters.front();
            m_aShooters.erase(m_aShooters.begin());
            m_uShooterState = 0;
            TakeNextGoalkeeper();
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
    }
    if (event == SHOTS_SHOT_DONE) {
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get())) {
            ai->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), GetLevelClock());
            m_uGoalkeeperState = 1;
        }
        const ZrPlayerTrainingTasksComponent* tasks = DrillTasks(m_kShooter.Get());
        if (player && player == m_kShooter.Get() && tasks && tasks->IsCriticalFailure())
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
                ai->RunAnimation("FALLFORWARD", ZrLabel8("tackle"), true);
        return true;
    }
    if (event == PASS_DONE) {
        m_uCoachState = 1;
        if (m_kGoalkeeper)
            m_uGoalkeeperState = 1;
        // The light level's coach has the ball beside him and passes it; medium he plays the shooter's pass back
        // first time, hard he controls it first.
        const u32 level = GetExerciseLevel();
        if (level == LEVEL_LIGHT) {
            CoachPassesToShooter();
        } else if (level == LEVEL_MEDIUM || level == LEVEL_HARD) {
            ZrCoachAiComponent* coach = GetCoachAi();
            if (coach)
                coach->SetBall(m_spBall.Get());
            const ZrVec3 unset(FLT_MAX, FLT_MAX, FLT_MAX);
            const bool waits = coach && (level == LEVEL_MEDIUM
                                             ? coach->RequestKick(true, m_kShooter.Get(), unset,
                                                                  ZrPersonAiComponent::SPEED_NONE, 0)
                                             : coach->RequestWaitBall(unset));
            if (!waits)
                PlayCoachPass();
        }
        return true;
    }
    if (event == COACH_BALL_RECEIVED) {
        if (m_spBall)
            m_spBall->Teleport(m_spBall->GetTranslation());
        CoachPassesToShooter();
        return true;
    }
    if (event == COACH_PASS_DONE) {
        PlayCoachPass();
        return true;
    }
    if (event == SLALOM_DONE) {
        if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(m_kShooter.Get()); tasks && tasks->OnExerciseCommand(false))
            m_uShooterState = 1;
        return true;
    }
    // The keeper's knock-away of a ball he declines is not made yet: the ball runs on.
    if (event == BALL_COLLISION)
        return true;
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}
