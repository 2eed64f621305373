// ZrTrainingBombPassingComponent: the queue behind the machine, the two throwers and the drawn pass scenes.
#include "training/minigames/ZrTrainingBombPassingComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrString.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{
const ZrLabel8 g_kPassingReady("EventPlayerReady");
const ZrLabel8 g_kPassingScenes[] = {ZrLabel8("BOMBPASSING"), ZrLabel8("BOMBPASSING2"), ZrLabel8("BOMBPASSINGFAIL")};
const ZrLabel8 g_kPassingSequences[] = {ZrLabel8("generic_sequence"), ZrLabel8("succeed_sequence"),
                                        ZrLabel8("fail_sequence")};
const char* const g_apPassingNodes[] = {"D_Bip01_Ground_01", "D_Bip01_Ground_02"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingBombPassingComponent, "ZrTrainingBombPassingComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingBombPassingComponent,
                             6, nullptr)

ZrTrainingBombPassingComponent::ZrTrainingBombPassingComponent()
{
    SetName(ZrString8("TrainingBombPassingComponent"));
}

ZrTrainingBombPassingComponent::~ZrTrainingBombPassingComponent() = default;

bool ZrTrainingBombPassingComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    for (ZrEntity* object : FindLocationObjects("BombPassingMachine")) {
        for (u32 i = 0; i < 2; ++i) {
            m_aSpots[i] = Spot();
            GetNodeTransform(object, g_apPassingNodes[i], m_aSpots[i].m_vPosition, m_aSpots[i].m_vDirection);
        }
        m_pMachine = static_cast<ZrSimpleAnimationComponent*>(
            object->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti()));
    }
    return true;
}

void ZrTrainingBombPassingComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
}

ZrTrainingBombPassingComponent::Spot* ZrTrainingBombPassingComponent::FindSpotOf(const ZrPlayerBaseEntity* player)
{
    for (Spot& spot : m_aSpots)
        if (player && spot.m_pPlayer == player)
            return &spot;
    return nullptr;
}

void ZrTrainingBombPassingComponent::LineUpQueue()
{
    const ZrVec3 side(-m_vDirection.m_fY, m_vDirection.m_fX, 0.0f);
    PlaceQueue(m_kQueue, ZrMatchVector::AddScaled(m_vStart, m_vDirection, -9.0f), side, m_vDirection, false, false);
}

bool ZrTrainingBombPassingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipantAt(player, FLT_MAX);
    m_kQueue.push_back(player);
    LineUpQueue();
    RollInjuryRisk(player);
    return true;
}

void ZrTrainingBombPassingComponent::TakeSpot(u32 i)
{
    if (m_kQueue.empty())
        return;
    ZrPlayerBaseEntity* player = m_kQueue.front();
    m_kQueue.erase(m_kQueue.begin());
    m_aSpots[i].m_pPlayer = player;
    m_aSpots[i].m_bArrived = false;
    SendPlayerTo(m_aSpots[i].m_vPosition, player, m_aSpots[i].m_vDirection, false);
    LineUpQueue();
}

void ZrTrainingBombPassingComponent::LeaveSpot(Spot& spot)
{
    if (!spot.m_pPlayer)
        return;
    m_kQueue.push_back(spot.m_pPlayer);
    spot.m_pPlayer = nullptr;
    spot.m_bArrived = false;
}

void ZrTrainingBombPassingComponent::StartPass()
{
    for (Spot& spot : m_aSpots) {
        HoldForExercise(spot.m_pPlayer, spot.m_vPosition, spot.m_vDirection);
        for (const Participant& participant : GetParticipants())
            if (participant.first == spot.m_pPlayer && participant.second == FLT_MAX)
                StartRoundTimer(spot.m_pPlayer);
    }
    const ZrLabel8 scene = g_kPassingScenes[GetRandom().Next() % 3];
    static const char* const roles[] = {"player1", "player2"};
    for (u32 i = 0; i < 2; ++i)
        if (ZrPersonAiComponent* ai = m_aSpots[i].m_pPlayer ? ZrPersonAiComponent::FindIn(m_aSpots[i].m_pPlayer)
                                                            : nullptr)
            ai->RunAnimation(scene, ZrLabel8(roles[i]), true);
}

bool ZrTrainingBombPassingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == g_kPassingReady && player) {
        if (Spot* spot = FindSpotOf(player)) {
            spot->m_bArrived = true;
            if (m_aSpots[0].m_bArrived && m_aSpots[1].m_bArrived)
                StartPass();
            return true;
        }
        if (!m_kQueue.empty() && m_kQueue.front() == player) {
            if (!m_aSpots[0].m_pPlayer)
                TakeSpot(0);
            else if (!m_aSpots[1].m_pPlayer)
                TakeSpot(1);
            return true;
        }
    }
    for (const ZrLabel8& scene : g_kPassingScenes)
        if (event == scene) {
            if (Spot* spot = FindSpotOf(player)) {
                LeaveSpot(*spot);
                if (!m_aSpots[0].m_pPlayer && !m_aSpots[1].m_pPlayer)
                    TakeSpot(0);
            }
            return true;
        }
    for (const ZrLabel8& sequence : g_kPassingSequences)
        if (event == sequence) {
            if (m_pMachine && m_pMachine->GetSequences().count(sequence.m_uValue)) {
                m_pMachine->StopSequence();
                m_pMachine->StartSequence(sequence);
            }
            return true;
        }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

bool ZrTrainingBombPassingComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    if (Spot* spot = FindSpotOf(player)) {
        for (Spot& thrower : m_aSpots)
            if (ZrPersonAiComponent* ai = thrower.m_pPlayer ? ZrPersonAiComponent::FindIn(thrower.m_pPlayer) : nullptr)
                ai->StopCurrentState(0);
        spot->m_pPlayer = nullptr;
        spot->m_bArrived = false;
        for (Spot& other : m_aSpots)
            LeaveSpot(other);
        if (m_pMachine)
            m_pMachine->StopSequence();
    }
    m_kQueue.erase(std::remove(m_kQueue.begin(), m_kQueue.end(), player), m_kQueue.end());
    LineUpQueue();
    if (stop && started)
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->StopCurrentState(0);
    // One player left with a spot free cannot pass: no round falls due for him.
    if ((!m_aSpots[0].m_pPlayer || !m_aSpots[1].m_pPlayer) && m_kQueue.size() == 1)
        StopRoundTimer(m_kQueue.front());
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrTrainingBombPassingComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}
