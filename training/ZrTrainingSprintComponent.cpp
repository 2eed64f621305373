// ZrTrainingSprintComponent: the waiting lines, the running line and the lines walking back.
#include "training/ZrTrainingSprintComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/settings/ZrNeighbourFeatureSettings.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <algorithm>

namespace
{
using ZrMatchVector::AddScaled;

// The person AI's speed codes.
constexpr u32 SPEED_SLOW_RUN = 1;
constexpr u32 SPEED_RUN = 2;
constexpr u32 SPEED_SPRINT = 3;

ZrPlayerTrainingTasksComponent* TasksOf(ZrPlayerBaseEntity* player)
{
    const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    return footballer ? footballer->GetTrainingTasksComponent() : nullptr;
}

ZrVec3 Negated(const ZrVec3& v)
{
    return ZrVec3(-v.m_fX, -v.m_fY, -v.m_fZ);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingSprintComponent, "ZrTrainingSprintComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingSprintComponent, 6, nullptr)

ZrTrainingSprintComponent::ZrTrainingSprintComponent()
{
    SetName(ZrString8("TrainingSprintComponent"));
}

ZrTrainingSprintComponent::~ZrTrainingSprintComponent() = default;

ZrTrainingSprintComponent::Runner* ZrTrainingSprintComponent::Find(std::vector<Runner>& runners,
                                                                   const ZrPlayerBaseEntity* player)
{
    for (Runner& runner : runners)
        if (runner.first == player)
            return &runner;
    return nullptr;
}

bool ZrTrainingSprintComponent::AllFlagged(const std::vector<Runner>& runners)
{
    return std::all_of(runners.begin(), runners.end(), [](const Runner& r) { return r.second; });
}

ZrVec3 ZrTrainingSprintComponent::Side() const
{
    // F x up with up = (0, 0, 1).
    return ZrVec3(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
}

void ZrTrainingSprintComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}

void ZrTrainingSprintComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
}

bool ZrTrainingSprintComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!AddParticipant(player))
        return false;
    const bool waiting = std::any_of(m_aLines.begin(), m_aLines.end(),
                                     [player](RunLine& line) { return Find(line.m_kRunners, player) != nullptr; });
    if (!waiting)
        PutInLine(player);
    LayOutLines();
    RollInjuryRisk(player);
    return true;
}

void ZrTrainingSprintComponent::PutInLine(ZrPlayerBaseEntity* player)
{
    const u32 limit = g_uSprintLineLimit;
    if (m_aLines.empty()) {
        for (RunLine& line : m_aComingBack) {
            if (line.m_bFull)
                continue;
            line.m_kRunners.push_back({player, false});
            line.m_bFull = line.m_kRunners.size() >= limit;
            SendComingBackAgain();
            return;
        }
        m_aLines.push_back(RunLine{{{player, false}}, limit <= 1});
        return;
    }
    for (RunLine& line : m_aLines) {
        if (line.m_bFull)
            continue;
        line.m_kRunners.push_back({player, false});
        line.m_bFull = line.m_kRunners.size() >= limit;
        return;
    }
    m_aLines.push_back(RunLine{{{player, false}}, limit <= 1});
}

void ZrTrainingSprintComponent::LayOutLines()
{
    if (IsPaused())
        return;
    const ZrVec3 side = Side();
    f32 behind = 0.0f;
    for (size_t k = 0; k < m_aLines.size(); ++k) {
        if (k == 1)
            behind = GetFirstLineGap();
        else if (k > 1)
            behind += g_fTrainingRunQueueDist;
        for (size_t j = 0; j < m_aLines[k].m_kRunners.size(); ++j) {
            Runner& runner = m_aLines[k].m_kRunners[j];
            const ZrVec3 spot =
                AddScaled(AddScaled(m_vStart, side, -f32(j) * g_fTrainingRunLinesDist), m_vDirection, -behind);
            SendPlayerTo(spot, runner.first, m_vDirection, true);
            runner.second = false;
        }
    }
}

void ZrTrainingSprintComponent::StartFrontLine()
{
    if (IsPaused() || m_aLines.empty())
        return;
    m_kRunningLine = m_aLines.front().m_kRunners;
    m_bRunningLineFull = m_aLines.front().m_bFull;
    m_aLines.erase(m_aLines.begin());
    LayOutLines();
    m_bLineRunning = true;
    // Copied: a runner's start may report back.
    const std::vector<Runner> runners = m_kRunningLine;
    for (Runner& runner : m_kRunningLine)
        runner.second = false;
    for (const Runner& runner : runners)
        StartRun(runner.first);
}

void ZrTrainingSprintComponent::StartRun(ZrPlayerBaseEntity* runner)
{
    if (ZrPlayerTrainingTasksComponent* tasks = TasksOf(runner))
        tasks->SetControlledByExercise(false, ZrVec3::Unset(), ZrVec3::Unset());
    runner->SetAnimationSpeedFrequency(runner->GetAnimationFrequency(1));
    if (ZrPlayerAiComponent* ai = ZrPlayerAiComponent::FindIn(runner))
        ai->RequestGoToPosition(AddScaled(runner->GetTranslation(), m_vDirection, GetRunLength()), SPEED_SPRINT,
                                true);
}

bool ZrTrainingSprintComponent::RemoveRunner(ZrPlayerBaseEntity* player)
{
    if (!m_bLineRunning)
        return false;
    const auto at = std::find_if(m_kRunningLine.begin(), m_kRunningLine.end(),
                                 [player](const Runner& r) { return r.first == player; });
    if (at == m_kRunningLine.end())
        return false;
    m_kRunningLine.erase(at);
    if (m_kRunningLine.empty()) {
        m_bLineRunning = false;
        // The start is free: a front line whose players all stand ready would otherwise wait for an event that
        // never comes.
        if (!m_aLines.empty() && AllFlagged(m_aLines.front().m_kRunners))
            StartFrontLine();
    } else {
        m_bRunningLineFull = false;
    }
    return true;
}

f32 ZrTrainingSprintComponent::GetRunLength() const
{
    switch (GetExerciseLevel()) {
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM: return g_fSprintMidMeters;
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD: return g_fSprintHardMeters;
    default: return g_fSprintEasyMeters;
    }
}

f32 ZrTrainingSprintComponent::GetSlowDownLength() const
{
    return g_fSprintSlowDown2Length + g_fSprintSlowDown1Length;
}

f32 ZrTrainingSprintComponent::GetFirstLineGap() const
{
    return g_fTrainingRunQueueDist;
}

bool ZrTrainingSprintComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!IsParticipant(player))
        return true;
    bool found = false;
    for (auto line = m_aLines.begin(); line != m_aLines.end() && !found; ++line) {
        const auto at = std::find_if(line->m_kRunners.begin(), line->m_kRunners.end(),
                                     [player](const Runner& r) { return r.first == player; });
        if (at == line->m_kRunners.end())
            continue;
        found = true;
        line->m_kRunners.erase(at);
        line->m_bFull = false;
        if (line->m_kRunners.empty()) {
            m_aLines.erase(line);
            LayOutLines();
        }
        break;
    }
    for (auto line = m_aComingBack.begin(); line != m_aComingBack.end() && !found; ++line) {
        const auto at = std::find_if(line->m_kRunners.begin(), line->m_kRunners.end(),
                                     [player](const Runner& r) { return r.first == player; });
        if (at == line->m_kRunners.end())
            continue;
        found = true;
        line->m_kRunners.erase(at);
        line->m_bFull = false;
        if (line->m_kRunners.empty())
            m_aComingBack.erase(line);
        break;
    }
    if (!found)
        found = RemoveRunner(player);
    if (found)
        ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    return true;
}

void ZrTrainingSprintComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    LayOutLines();
}

void ZrTrainingSprintComponent::OnPause()
{
    SendRunningLineBack();
    for (RunLine& line : m_aComingBack) {
        for (const Runner& runner : line.m_kRunners) {
            if (ZrPlayerTrainingTasksComponent* tasks = TasksOf(runner.first))
                tasks->SetNoTraining();
            if (ZrPersonAiComponent* ai = runner.first->GetAiComponent())
                ai->GoWait(true);
        }
        m_aLines.push_back(line);
    }
    m_aComingBack.clear();
}

bool ZrTrainingSprintComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event != ZrLabel8("EventPlayerReady") || !player)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        Runner* waiting = Find(m_aLines[i].m_kRunners, player);
        if (!waiting)
            continue;
        waiting->second = true;
        if (i == 0 && AllFlagged(m_aLines[0].m_kRunners) && !m_bLineRunning)
            StartFrontLine();
        else
            ZrTrainingExerciseComponent::OnExerciseEvent(entity, ZrLabel8("EventPlayerReadyInQueue"));
        return true;
    }
    for (size_t i = 0; i < m_aComingBack.size(); ++i) {
        Runner* back = Find(m_aComingBack[i].m_kRunners, player);
        if (!back)
            continue;
        back->second = true;
        if (AllFlagged(m_aComingBack[i].m_kRunners)) {
            m_aLines.push_back(m_aComingBack[i]);
            m_aComingBack.erase(m_aComingBack.begin() + std::ptrdiff_t(i));
            LayOutLines();
        }
        return true;
    }
    if (!Find(m_kRunningLine, player))
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    const ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    const ZrLabel8 state = animation ? animation->GetCharacterState() : ZrLabel8();
    if (state == ZrLabel8("slowrunning")) {
        OnRunnerFinished(player);
        return true;
    }
    const bool running = state == ZrLabel8("running");
    const f32 length = running ? g_fSprintSlowDown1Length : g_fSprintSlowDown2Length;
    if (ZrPlayerAiComponent* ai = ZrPlayerAiComponent::FindIn(player))
        ai->RequestGoToPosition(AddScaled(player->GetTranslation(), m_vDirection, length),
                                running ? SPEED_SLOW_RUN : SPEED_RUN, true);
    return true;
}

void ZrTrainingSprintComponent::OnRunnerFinished(ZrPlayerBaseEntity* runner)
{
    if (Runner* finished = Find(m_kRunningLine, runner))
        finished->second = true;
    if (!AllFlagged(m_kRunningLine))
        return;
    SendRunningLineBack();
    if (!m_aLines.empty() && m_aLines.front().m_bFull && AllFlagged(m_aLines.front().m_kRunners))
        StartFrontLine();
}

void ZrTrainingSprintComponent::GetReturnLane(ZrVec3& side, ZrVec3& offset) const
{
    const ZrTrainingExercise* exercise = GetTrainingExercise();
    const u32 slot = exercise ? exercise->GetLocationSlot() : ZrTrainingExercise::NO_SLOT;
    side = slot == 1 ? Side() : Negated(Side());
    offset = ZrVec3(side.m_fX * g_fSprintGoingBackQueueSideDist, side.m_fY * g_fSprintGoingBackQueueSideDist,
                    side.m_fZ * g_fSprintGoingBackQueueSideDist);
    // The empty slot counts as less than 2.
    if (slot >= 2 && slot != ZrTrainingExercise::NO_SLOT)
        offset = AddScaled(offset, side, g_fTrainingRunLinesDist * f32(g_uSprintLineLimit - 1));
}

void ZrTrainingSprintComponent::SendRunningLineBack()
{
    if (!m_bLineRunning)
        return;
    ZrVec3 side(0.0f, 0.0f, 0.0f);
    ZrVec3 lane(0.0f, 0.0f, 0.0f);
    GetReturnLane(side, lane);
    const f32 n = f32(m_aComingBack.size());
    const f32 total = GetRunLength() + GetSlowDownLength();
    const ZrVec3 laneStart = AddScaled(m_vStart, lane, 1.0f);
    for (size_t j = 0; j < m_kRunningLine.size(); ++j) {
        Runner& runner = m_kRunningLine[j];
        const std::vector<ZrPathNode::Point> path = {
            ZrPathNode::Point(AddScaled(laneStart, m_vDirection, total)),
            ZrPathNode::Point(AddScaled(laneStart, m_vDirection, g_fTrainingRunQueueDist)),
            ZrPathNode::Point(AddScaled(AddScaled(laneStart, side, n * g_fTrainingRunQueueDist), m_vDirection, -f32(j)))};
        if (ZrPlayerTrainingTasksComponent* tasks = TasksOf(runner.first))
            tasks->SetFollowPath(path, Negated(side));
        runner.second = false;
    }
    m_aComingBack.push_back(RunLine{m_kRunningLine, m_bRunningLineFull});
    m_kRunningLine.clear();
    m_bLineRunning = false;
}

void ZrTrainingSprintComponent::SendComingBackAgain()
{
    if (IsPaused() || m_aComingBack.empty())
        return;
    ZrVec3 side(0.0f, 0.0f, 0.0f);
    ZrVec3 lane(0.0f, 0.0f, 0.0f);
    GetReturnLane(side, lane);
    const f32 c = f32(m_aComingBack.size());
    const ZrVec3 laneStart = AddScaled(m_vStart, lane, 1.0f);
    u32 j = 0;
    for (RunLine& line : m_aComingBack) {
        for (Runner& runner : line.m_kRunners) {
            const ZrVec3 at = runner.first->GetTranslation();
            const std::vector<ZrPathNode::Point> path = {
                ZrPathNode::Point(ZrVec3(at.m_fX, laneStart.m_fY, m_vStart.m_fZ)),
                ZrPathNode::Point(
                    AddScaled(AddScaled(laneStart, side, c * g_fTrainingRunQueueDist), m_vDirection, -f32(j)))};
            if (ZrPlayerTrainingTasksComponent* tasks = TasksOf(runner.first))
                tasks->SetFollowPath(path, Negated(side));
            runner.second = false;
            ++j;
        }
    }
}
