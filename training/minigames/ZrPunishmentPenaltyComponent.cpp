// ZrPunishmentPenaltyComponent: the queue beside the spot, the kicker's walk and kick, and the ball's reset.
#include "training/minigames/ZrPunishmentPenaltyComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "world/ZrEntityFactory.h"

#include <algorithm>

ZR_SETTING_UCS2(g_kPunishmentPenaltyMedicineBallModel, "ZR_PUNISHMENT_PENALTY_MEDICINE_BALL_MODEL",
                ZrSettings::CATEGORY_TUNABLE, u"Object\\Pitch\\Common\\MedicineBall\\Model\\MedicineBall.esf");
ZR_SETTING_FLOAT(g_fPunishmentPenaltyBallDist, "ZR_PUNISHMENT_PENALTY_BALL_DIST", ZrSettings::CATEGORY_TUNABLE, 5.521f);
ZR_SETTING_FLOAT(g_fPunishmentPenaltyBallSideDist, "ZR_PUNISHMENT_PENALTY_BALL_SIDE_DIST", ZrSettings::CATEGORY_TUNABLE,
                 0.89f);
ZR_SETTING_FLOAT(g_fPunishmentPenaltyBallRadius, "ZR_PUNISHMENT_PENALTY_BALL_RADIUS", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fPunishmentPenaltyQueueDirectionDist, "ZR_PUNISHMENT_PENALTY_QUEUE_DIRECTION_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fPunishmentPenaltyQueuePlayerDist, "ZR_PUNISHMENT_PENALTY_QUEUE_PLAYER_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);

namespace
{
const ZrLabel8 g_kPenaltyReady("EventPlayerReady");
const ZrLabel8 g_kPenaltyReadyInQueue("EventPlayerReadyInQueue");
const ZrLabel8 g_kPenaltyKick("TRAININGPENALTYPUNISHMENT");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentPenaltyComponent, "ZrPunishmentPenaltyComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPunishmentPenaltyComponent, 6, nullptr)

ZrPunishmentPenaltyComponent::ZrPunishmentPenaltyComponent()
{
    SetName(ZrString8("PunishmentPenaltyComponent"));
}

ZrPunishmentPenaltyComponent::~ZrPunishmentPenaltyComponent() = default;

ZrVec3 ZrPunishmentPenaltyComponent::GetFacing() const
{
    // Without a goal the layout would collapse onto the spot: the exercise's own direction stands in.
    const ZrVec3& goal = GetGoalDirection();
    return HasGoal() && goal.SquaredLength() > 0.0f ? goal : m_vDirection;
}

ZrRefPtr<ZrEntity> ZrPunishmentPenaltyComponent::CreateMedicineBall()
{
    return ZrEntityFactory::CreateSimpleModel(ZrPath(g_kPunishmentPenaltyMedicineBallModel), ZrEntity::GetStaticRtti());
}

void ZrPunishmentPenaltyComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    DeterminePitch(position);
    SetGoalNearestTo(position);
    const ZrVec3 g = GetFacing();
    const ZrVec3 s(g.m_fY, -g.m_fX, 0.0f);
    m_vKickerSpot = ZrMatchVector::AddScaled(ZrMatchVector::AddScaled(position, g, g_fPunishmentPenaltyBallDist), s,
                                             g_fPunishmentPenaltyBallSideDist);
    if (!m_kBall) {
        ZrRefPtr<ZrEntity> ball = CreateMedicineBall();
        ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
        if (ball && activity && activity->AttachEntity(ball.Get(), g_uPriorityObject)) {
            m_kBall = ball;
            PlaceInExercise(ball.Get());
        }
    }
    ResetBall();
}

void ZrPunishmentPenaltyComponent::ResetBall()
{
    if (m_kBall)
        m_kBall->SetTranslation(ZrVec3(m_vStart.m_fX, m_vStart.m_fY, g_fPunishmentPenaltyBallRadius));
}

void ZrPunishmentPenaltyComponent::LineUpQueue()
{
    const ZrVec3 g = GetFacing();
    const ZrVec3 s(g.m_fY, -g.m_fX, 0.0f);
    const ZrVec3 origin = ZrMatchVector::AddScaled(ZrMatchVector::AddScaled(m_vStart, g,
                                                                            g_fPunishmentPenaltyQueueDirectionDist),
                                                   s, -g_fPunishmentPenaltyQueuePlayerDist);
    PlaceQueue(m_kQueue, origin, s, ZrVec3(-g.m_fX, -g.m_fY, -g.m_fZ), !m_pKicker, true);
}

bool ZrPunishmentPenaltyComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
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

void ZrPunishmentPenaltyComponent::OnPause()
{
    ResetBall();
    if (ZrPlayerBaseEntity* kicker = m_pKicker) {
        m_kQueue.push_back(kicker);
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(kicker))
            tasks->SetNoTraining();
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(kicker))
            ai->GoWait(true);
        m_pKicker = nullptr;
    }
}

bool ZrPunishmentPenaltyComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (player == m_pKicker)
        OnPause();
    m_kQueue.erase(std::remove(m_kQueue.begin(), m_kQueue.end(), player), m_kQueue.end());
    if (!m_pKicker && m_kQueue.empty())
        OnPause();
    LineUpQueue();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrPunishmentPenaltyComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == g_kPenaltyReady) {
        if (player && player == m_pKicker) {
            HoldForExercise(player, m_vKickerSpot, m_vDirection);
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
                ai->RunEntityInteractionAnimation(g_kPenaltyKick, ZrLabel8(), m_kBall.Get(), nullptr, false);
            return true;
        }
        if (!m_pKicker && player && !m_kQueue.empty() && m_kQueue.front() == player) {
            m_pKicker = player;
            m_kQueue.erase(m_kQueue.begin());
            SendPlayerTo(m_vKickerSpot, player, m_vDirection, true);
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, g_kPenaltyReadyInQueue);
    }
    if (event == g_kPenaltyKick) {
        OnPause();
        LineUpQueue();
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrPunishmentPenaltyComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}

bool ZrPunishmentPenaltyComponent::OnTargetDetach(bool bulk)
{
    if (m_kBall) {
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_kBall.Get());
        m_kBall = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}
