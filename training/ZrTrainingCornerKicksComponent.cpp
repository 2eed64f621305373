// ZrTrainingCornerKicksComponent: the takers', keepers' and attackers' lines, the corners and their end.
#include "training/ZrTrainingCornerKicksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/settings/ZrNeighbourFeatureSettings.h"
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
#include "training/ZrTrainingExerciseSettings.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingCornerKicksComponent, "ZrTrainingCornerKicksComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingCornerKicksComponent,
                             6, nullptr)

namespace
{
using namespace ZrTrainingDrills;
using ZrMatchVector::AddScaled;

// 2^-23: the ball is out once past the box by at least this.
constexpr f32 OUT_MARGIN = 1.1920929e-07f;
constexpr u32 ATTACKER_READY = 0;
constexpr u32 ATTACKER_GOING = 1;
constexpr u32 ATTACKER_WALKING = 4;
constexpr u32 KEEPER_READY = 0;
constexpr u32 KEEPER_GOING = 1;
constexpr u32 KEEPER_REACTING = 3;

const ZrLabel8 KICK_DONE("CornerKickEventKickDone");
const ZrLabel8 CORNER_SHOT_DONE("CornerKickEventShotDone");
const ZrLabel8 CROSS_SAVE("CornerKickEventGoalieCrossSave");
const ZrLabel8 INTERCEPTION("CornerKickEventInterceptionPointSet");
const ZrLabel8 ATTACKER("AttackCornerKick");

// The attackers' places along D and F, the eleventh and later on i + 10 along D.
const f32 PLACES[10][2] = {{8.0f, 2.0f},    {8.0f, -5.0f}, {8.0f, 7.0f},  {4.5f, -5.0f}, {5.5f, -11.0f},
                           {13.0f, 1.0f},   {4.5f, 7.0f},  {13.0f, 6.0f}, {13.0f, -3.5f}, {19.0f, 2.5f}};

// Training tasks "no training", the person AI waiting, looking at nothing.
void Stand(ZrPlayerBaseEntity* player)
{
    if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(player))
        tasks->SetNoTraining();
    if (ZrPersonAiComponent* ai = player ? ZrPersonAiComponent::FindIn(player) : nullptr) {
        ai->GoWait(true);
        ai->SetTargetToLookAt(nullptr);
    }
}

bool Failed(ZrEntity* player)
{
    const ZrPlayerTrainingTasksComponent* tasks = DrillTasks(player);
    return tasks && tasks->IsCriticalFailure();
}
} // namespace

ZrTrainingCornerKicksComponent::ZrTrainingCornerKicksComponent()
{
    SetName(ZrString8("TrainingCornerKicksComponent"));
}

ZrTrainingCornerKicksComponent::~ZrTrainingCornerKicksComponent() = default;

//-----------------------------------------------------------------------------
// Set-up and lines
//-----------------------------------------------------------------------------
void ZrTrainingCornerKicksComponent::SetStartPosition(const ZrVec3& position, const ZrVec3&)
{
    DeterminePitch(position);
    SetGoalNearestTo(position);
    m_vSpot = position;
    const ZrVec3& g = GetGoalPosition();
    m_vToGoal = ZrMatchVector::Unit(ZrVec3(g.m_fX - position.m_fX, g.m_fY - position.m_fY, g.m_fZ - position.m_fZ));
    if (!m_spBall)
        m_spBall = MakeBall(position);
    if (m_spBall) {
        m_spBall->Teleport(ZrVec3(m_vSpot.m_fX, m_vSpot.m_fY, m_vSpot.m_fZ + m_spBall->GetRadius()));
        m_bBallPlaced = true;
    }
}

ZrRefPtr<ZrBallEntity> ZrTrainingCornerKicksComponent::MakeBall(const ZrVec3& position)
{
    return CreateBall(ZrPath(), true, position);
}

bool ZrTrainingCornerKicksComponent::OnTargetDetach(bool bulk)
{
    if (m_spBall) {
        for (ZrPlayerBaseEntity* player : {m_kTaker.Get(), m_kGoalkeeper.Get()})
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(player); ai && ai->GetBall() == m_spBall.Get())
                ai->SetBall(nullptr);
        for (Attacker& attacker : m_aAttackers)
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(attacker.first.Get()); ai && ai->GetBall() == m_spBall.Get())
                ai->SetBall(nullptr);
        m_spBall->LeavePhysicsScene();
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_spBall.Get());
        m_spBall = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingCornerKicksComponent::GetTakerQueue() const
{
    return QueuePlayers(m_aTakerQueue);
}

std::vector<ZrPlayerBaseEntity*> ZrTrainingCornerKicksComponent::GetGoalkeeperQueue() const
{
    return QueuePlayers(m_aGoalkeeperQueue);
}

bool ZrTrainingCornerKicksComponent::HasTaker() const
{
    return m_kTaker || !m_aTakerQueue.empty();
}

ZrLabel8 ZrTrainingCornerKicksComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    if (player && (m_kGoalkeeper.Get() == player || QueueHolds(m_aGoalkeeperQueue, player)))
        return GOALKEEPING;
    if (player && (m_kTaker.Get() == player || QueueHolds(m_aTakerQueue, player)))
        return TAKER;
    return ATTACKER;
}

ZrTrainingCornerKicksComponent::Attacker* ZrTrainingCornerKicksComponent::FindAttacker(
    const ZrPlayerBaseEntity* player)
{
    for (Attacker& attacker : m_aAttackers)
        if (player && attacker.first.Get() == player)
            return &attacker;
    return nullptr;
}

void ZrTrainingCornerKicksComponent::LineUpTakers()
{
    const ZrVec3& d = GetGoalDirection();
    const f32 q = g_fTrainingCornerKickQueuePlayerDist;
    PlaceQueue(QueuePlayers(m_aTakerQueue), AddScaled(AddScaled(m_vSpot, d, -q), m_vToGoal, q), m_vToGoal, d, !m_kTaker,
               true);
}

void ZrTrainingCornerKicksComponent::LineUpGoalkeepers()
{
    const ZrVec3 start = AddScaled(AddScaled(GetGoalPosition(), GetGoalDirection(), -0.5f), m_vToGoal,
                                   g_fTrainingCornerKickQueueGoalieDist);
    PlaceQueue(QueuePlayers(m_aGoalkeeperQueue), start, m_vToGoal,
               ZrVec3(-m_vToGoal.m_fX, -m_vToGoal.m_fY, -m_vToGoal.m_fZ), false, true);
}

ZrVec3 ZrTrainingCornerKicksComponent::GetAttackerPlace(u32 i) const
{
    const f32 a = i < 10 ? PLACES[i][0] : f32(i) + 10.0f;
    const f32 b = i < 10 ? PLACES[i][1] : 2.5f;
    return AddScaled(AddScaled(GetGoalPosition(), GetGoalDirection(), a), m_vToGoal, b);
}

void ZrTrainingCornerKicksComponent::PlaceAttackers()
{
    if (IsPaused())
        return;
    for (u32 i = 0; i < m_aAttackers.size(); ++i) {
        Attacker& attacker = m_aAttackers[i];
        if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(attacker.first.Get()))
            tasks->SetCornerKickReceiver(GetAttackerPlace(i), GetGoalPosition(), GetGoalDirection());
        attacker.second = ATTACKER_WALKING;
    }
}

void ZrTrainingCornerKicksComponent::TakeNextGoalkeeper()
{
    if (m_kGoalkeeper || m_aGoalkeeperQueue.empty())
        return;
    m_kGoalkeeper = m_aGoalkeeperQueue.front();
    m_aGoalkeeperQueue.erase(m_aGoalkeeperQueue.begin());
    ZrPlayerBaseEntity* keeper = m_kGoalkeeper.Get();
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(keeper)) {
        ai->SetBall(m_spBall.Get());
        ai->SetTargetToLookAt(m_spBall.Get());
    }
    // On his line a step out of the goal's centre, facing the corner.
    const ZrVec3 spot = AddScaled(GetGoalPosition(), GetGoalDirection(), 0.5f);
    SendPlayerTo(spot, keeper, ZrMatchVector::Unit(ZrVec3(m_vSpot.m_fX - spot.m_fX, m_vSpot.m_fY - spot.m_fY, 0.0f)),
                 false);
    m_eGoalkeeperState = KEEPER_GOING;
}

//-----------------------------------------------------------------------------
// Players
//-----------------------------------------------------------------------------
bool ZrTrainingCornerKicksComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role)
{
    if (!m_spBall || !player || IsParticipant(player) || !(role == TAKER || role == ATTACKER || role == GOALKEEPING))
        return false;
    const f32 now = GetLevelClock();
    if (role == GOALKEEPING) {
        AddParticipantAt(player, HasTaker() ? now : FLT_MAX);
        m_aGoalkeeperQueue.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        LineUpGoalkeepers();
    } else if (role == ATTACKER) {
        AddParticipantAt(player, HasTaker() ? now : FLT_MAX);
        m_aAttackers.emplace_back(ZrRefPtr<ZrPlayerBaseEntity>(player), ATTACKER_GOING);
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(player); ai && !ai->GetBall())
            ai->SetBall(m_spBall.Get());
        PlaceAttackers();
    } else {
        // The first taker lets the corners run: everybody's rounds start with him.
        if (!HasTaker())
            ResetRoundTimers();
        AddParticipantAt(player, now);
        m_aTakerQueue.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        LineUpTakers();
    }
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    RollInjuryRisk(player);
    return true;
}

bool ZrTrainingCornerKicksComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return true;
    if (m_kGoalkeeper.Get() == player || QueueHolds(m_aGoalkeeperQueue, player)) {
        if (m_kGoalkeeper.Get() == player) {
            if (m_spBall)
                m_spBall->SetOwnerPlayer(nullptr);
            m_aGoalkeeperQueue.push_back(m_kGoalkeeper);
            Stand(player);
            m_kGoalkeeper = nullptr;
            m_eGoalkeeperState = KEEPER_READY;
        }
        QueueErase(m_aGoalkeeperQueue, player);
    } else if (m_kTaker.Get() == player || QueueHolds(m_aTakerQueue, player)) {
        if (m_kTaker.Get() == player) {
            if (m_bBallPlaced)
                OnPause();
            else
                m_kTaker = nullptr;
        }
        QueueErase(m_aTakerQueue, player);
        if (!HasTaker()) {
            OnPause();
            StopRoundTimers();
        }
        LineUpTakers();
        LineUpGoalkeepers();
        PlaceAttackers();
    } else {
        m_aAttackers.erase(std::remove_if(m_aAttackers.begin(), m_aAttackers.end(),
                                          [player](const Attacker& a) { return a.first.Get() == player; }),
                           m_aAttackers.end());
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

//-----------------------------------------------------------------------------
// Corners
//-----------------------------------------------------------------------------
bool ZrTrainingCornerKicksComponent::IsBallOutOfBox() const
{
    if (!m_spBall)
        return false;
    const ZrVec3 at = m_spBall->GetTranslation();
    const f32 box = g_fExerciseBoxSideLength;
    return std::fabs(at.m_fX - m_vSpot.m_fX) - box > OUT_MARGIN ||
           std::fabs(at.m_fY - m_vSpot.m_fY) - 2.0f * box > OUT_MARGIN;
}

bool ZrTrainingCornerKicksComponent::StartCorner()
{
    if (!m_bBallPlaced || m_eGoalkeeperState != KEEPER_READY || m_bWaitingForTaker || !m_kTaker)
        return false;
    for (const Attacker& attacker : m_aAttackers)
        if (attacker.second != ATTACKER_READY)
            return false;
    ZrPlayerTrainingTasksComponent* taker = DrillTasks(m_kTaker.Get());
    if (!taker || !taker->StartCornerKick())
        return false;
    if (ZrPlayerTrainingTasksComponent* keeper = DrillTasks(m_kGoalkeeper.Get()))
        keeper->SetCornerKickGoalkeeper(m_kGoalkeeper->GetTranslation(), m_vSpot, GetGoalDirection());
    m_bBallPlaced = false;
    m_fShotTime = GetLevelClock();
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kTaker.Get()))
        ai->SetTargetToLookAt(m_spBall.Get());
    for (Attacker& attacker : m_aAttackers)
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(attacker.first.Get())) {
            ai->SetBall(m_spBall.Get());
            ai->SetTargetToLookAt(m_spBall.Get());
        }
    m_bWaitingForTaker = 1;
    ++m_uCorners;
    return true;
}

void ZrTrainingCornerKicksComponent::Update(ZrUpdateContext&)
{
    if (IsPaused() || GetParticipants().empty())
        return;
    UpdateRounds();
    if (m_bBallPlaced) {
        StartCorner();
        return;
    }
    const f32 end = m_fShotTime + g_fTrainingCornerKickSecondsToWaitAfterShot;
    const bool over = IsBallOutOfBox() || (m_fShotTime != FLT_MAX && GetLevelClock() >= end);
    if (!over)
        return;
    // The culprit: the taker, else the first attacker, else the keeper who failed.
    ZrPlayerBaseEntity* culprit = nullptr;
    if (Failed(m_kTaker.Get()))
        culprit = m_kTaker.Get();
    for (const Attacker& attacker : m_aAttackers)
        if (!culprit && Failed(attacker.first.Get()))
            culprit = attacker.first.Get();
    if (!culprit && Failed(m_kGoalkeeper.Get()))
        culprit = m_kGoalkeeper.Get();
    const ZrRefPtr<ZrPlayerBaseEntity> reported(culprit);
    PauseExercise();
    if (!reported || !SendExerciseFailure(reported.Get()))
        RestartExercise();
}

void ZrTrainingCornerKicksComponent::ResetAttackers()
{
    // They stand where the ball found them until the next corner places them.
    for (Attacker& attacker : m_aAttackers)
        attacker.second = ATTACKER_READY;
}

void ZrTrainingCornerKicksComponent::AttackersGoForTheBall()
{
    for (Attacker& attacker : m_aAttackers)
        if (attacker.second == ATTACKER_READY) {
            if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(attacker.first.Get()))
                tasks->OnExerciseCommand(true);
            attacker.second = ATTACKER_GOING;
        }
}

void ZrTrainingCornerKicksComponent::OnPause()
{
    if (m_spBall) {
        m_spBall->SetOwnerPlayer(nullptr);
        m_spBall->Teleport(ZrVec3(m_vSpot.m_fX, m_vSpot.m_fY, m_vSpot.m_fZ + m_spBall->GetRadius()));
    }
    m_fShotTime = FLT_MAX;
    m_bBallPlaced = m_spBall.Get() != nullptr;
    if (m_kTaker) {
        m_aTakerQueue.push_back(m_kTaker);
        Stand(m_kTaker.Get());
        m_kTaker = nullptr;
    }
    m_bWaitingForTaker = 1;
    if (m_kGoalkeeper) {
        m_aGoalkeeperQueue.push_back(m_kGoalkeeper);
        Stand(m_kGoalkeeper.Get());
        m_kGoalkeeper = nullptr;
    }
    m_eGoalkeeperState = KEEPER_READY;
    for (Attacker& attacker : m_aAttackers)
        Stand(attacker.first.Get());
}

void ZrTrainingCornerKicksComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LineUpTakers();
    LineUpGoalkeepers();
    PlaceAttackers();
}

bool ZrTrainingCornerKicksComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == READY) {
        if (!player)
            return false;
        if (m_kGoalkeeper.Get() == player) {
            m_eGoalkeeperState = KEEPER_READY;
            return true;
        }
        if (QueueHolds(m_aGoalkeeperQueue, player))
            return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
        if (m_kTaker.Get() == player) {
            m_bWaitingForTaker = 0;
            return true;
        }
        if (Attacker* attacker = FindAttacker(player)) {
            attacker->second = ATTACKER_READY;
            return true;
        }
        if (!m_kTaker && !m_aTakerQueue.empty() && m_aTakerQueue.front().Get() == player) {
            m_kTaker = m_aTakerQueue.front();
            m_aTakerQueue.erase(m_aTakerQueue.begin());
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
                ai->SetBall(m_spBall.Get());
            if (ZrPlayerTrainingTasksComponent* tasks = DrillTasks(player))
                tasks->SetCornerKickTaker(m_vSpot, GetGoalPosition(), GetGoalDirection());
            m_bWaitingForTaker = 1;
            TakeNextGoalkeeper();
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, READY_IN_QUEUE);
    }
    if (event == KICK_DONE) {
        ++m_uKicks;
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get())) {
            ai->RequestCrossSave(false, GetLevelClock());
            m_eGoalkeeperState = KEEPER_REACTING;
        }
        m_bWaitingForTaker = 0;
        AttackersGoForTheBall();
        if (Failed(m_kTaker.Get()))
            if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kTaker.Get()))
                ai->RunAnimation("FALLBACKWARD", ZrLabel8("tackle"), true);
        return true;
    }
    if (event == CROSS_SAVE) {
        ResetAttackers();
        return true;
    }
    if (event == PUNCH_SAVE) {
        AttackersGoForTheBall();
        return true;
    }
    if (event == CORNER_SHOT_DONE) {
        m_fShotTime = GetLevelClock();
        ResetAttackers();
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kGoalkeeper.Get()))
            ai->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), GetLevelClock());
        return true;
    }
    // The contact times that decide who meets the ball first are not compared yet.
    if (event == INTERCEPTION)
        return true;
    if (event == BALL_COLLISION) {
        if (player && m_kGoalkeeper.Get() == player)
            AttackersGoForTheBall();
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}
