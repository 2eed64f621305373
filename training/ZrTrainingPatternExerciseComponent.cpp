// ZrTrainingPatternExerciseComponent: lanes, their queues and the runs.
#include "training/ZrTrainingPatternExerciseComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrString.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExerciseSettings.h"

#include <algorithm>
#include <cfloat>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPatternExerciseComponent, "ZrTrainingPatternExerciseComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingPatternExerciseComponent, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrTrainingPatternExerciseComponent::ZrTrainingPatternExerciseComponent() = default;
ZrTrainingPatternExerciseComponent::~ZrTrainingPatternExerciseComponent() = default;

void ZrTrainingPatternExerciseComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}

void ZrTrainingPatternExerciseComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    m_kLanes.clear();
    const ZrVec3 side = ZrMatchVector::Unit(ZrVec3(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f));
    const f32 length = GetCourseLength();
    for (ZrEntity* object : FindLocationObjects("TrainingExerciseStartPosition")) {
        Lane lane;
        lane.m_vStart = ZrMatchVector::AddScaled(object->GetTranslation(), direction, -GetLaneOffset());
        lane.m_vStart = ZrMatchVector::AddScaled(lane.m_vStart, side, GetLaneSideOffset());
        lane.m_vEnd = ZrMatchVector::AddScaled(lane.m_vStart, m_vDirection, length);
        m_kLanes.push_back(lane);
    }
}

f32 ZrTrainingPatternExerciseComponent::CountForLevel(f32 easy, f32 mid, f32 hard) const
{
    switch (GetExerciseLevel()) {
    case ZrTrainingDrills::LEVEL_LIGHT:
        return easy;
    case ZrTrainingDrills::LEVEL_MEDIUM:
        return mid;
    default:
        return hard;
    }
}

void ZrTrainingPatternExerciseComponent::StartRunAnimation(ZrPlayerBaseEntity* runner, ZrLabel8 animation, bool turn)
{
    ZrPersonAiComponent* ai = runner ? ZrPersonAiComponent::FindIn(runner) : nullptr;
    if (!ai)
        return;
    if (turn)
        ai->ForceRotationToFaceDirection(m_vDirection, 1.5707964f);
    ai->RunAnimation(animation, ZrLabel8());
}

ZrTrainingPatternExerciseComponent::Lane* ZrTrainingPatternExerciseComponent::FindLaneOf(
    const ZrPlayerBaseEntity* player)
{
    for (Lane& lane : m_kLanes)
        if (lane.m_pRunner == player ||
            std::find(lane.m_kQueue.begin(), lane.m_kQueue.end(), player) != lane.m_kQueue.end())
            return &lane;
    return nullptr;
}

const ZrTrainingPatternExerciseComponent::Lane* ZrTrainingPatternExerciseComponent::FindLane(
    const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrTrainingPatternExerciseComponent*>(this)->FindLaneOf(player);
}

bool ZrTrainingPatternExerciseComponent::IsRunning(const ZrPlayerBaseEntity* player) const
{
    const Lane* lane = player ? FindLane(player) : nullptr;
    return lane && lane->m_pRunner == player;
}

void ZrTrainingPatternExerciseComponent::LayOutQueue(Lane& lane)
{
    const ZrVec3 step = ZrMatchVector::AddScaled(ZrVec3(0.0f, 0.0f, 0.0f), m_vDirection, -g_fTrainingPatternQueueDist);
    PlaceQueue(lane.m_kQueue, lane.m_vStart, step, m_vDirection, false, false);
}

bool ZrTrainingPatternExerciseComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player) || m_kLanes.empty())
        return false;
    Lane* best = &m_kLanes.front();
    for (Lane& lane : m_kLanes)
        if (lane.m_kQueue.size() < best->m_kQueue.size())
            best = &lane;
    AddParticipantAt(player, FLT_MAX);
    best->m_kQueue.push_back(player);
    LayOutQueue(*best);
    return true;
}

bool ZrTrainingPatternExerciseComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (Lane* lane = FindLaneOf(player)) {
        if (lane->m_pRunner == player)
            lane->m_pRunner = nullptr;
        lane->m_kQueue.erase(std::remove(lane->m_kQueue.begin(), lane->m_kQueue.end(), player), lane->m_kQueue.end());
        lane->m_kStanding.clear();
        LayOutQueue(*lane);
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrTrainingPatternExerciseComponent::StartRun(Lane& lane)
{
    ZrPlayerBaseEntity* runner = lane.m_kQueue.front();
    lane.m_kQueue.erase(lane.m_kQueue.begin());
    // The others move up: each stands at his new place when he says so.
    lane.m_kStanding.clear();
    lane.m_pRunner = runner;
    OnRunStart(runner);
    RunToEnd(runner, lane.m_vEnd);
    LayOutQueue(lane);
}

void ZrTrainingPatternExerciseComponent::RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end)
{
    SendPlayerTo(end, runner, m_vDirection, true);
}

bool ZrTrainingPatternExerciseComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
    Lane* lane = player ? FindLaneOf(player) : nullptr;
    if (!lane)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    if (event != ZrTrainingDrills::READY)
        return true;
    if (lane->m_pRunner == player) {
        // Back to the end of his queue: he runs again when his turn comes.
        lane->m_pRunner = nullptr;
        OnRunEnd(player);
        lane->m_kQueue.push_back(player);
        const bool next = std::find(lane->m_kStanding.begin(), lane->m_kStanding.end(), lane->m_kQueue.front()) !=
                          lane->m_kStanding.end();
        if (next && lane->m_kQueue.front() != player)
            StartRun(*lane);
        else
            LayOutQueue(*lane);
        return true;
    }
    // His rounds start when he first stands at his lane.
    for (const Participant& participant : GetParticipants())
        if (participant.first == player && participant.second == FLT_MAX)
            StartRoundTimer(player);
    if (!lane->m_pRunner && lane->m_kQueue.front() == player) {
        StartRun(*lane);
        return true;
    }
    if (std::find(lane->m_kStanding.begin(), lane->m_kStanding.end(), player) == lane->m_kStanding.end())
        lane->m_kStanding.push_back(player);
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, ZrTrainingDrills::READY_IN_QUEUE);
}
