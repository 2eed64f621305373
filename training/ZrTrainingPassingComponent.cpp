// ZrTrainingPassingComponent: the passing exercise's pairs and their rounds.
#include "training/ZrTrainingPassingComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrPlayerTrainingTasksComponent.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPassingComponent, "ZrTrainingPassingComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPassingComponent, 6, nullptr)

namespace
{
const u32 LEVEL_MEDIUM = 1;
// The pairs' passers call for the ball.
const i32 PAIR_PASSER_KIND = 1;

// 0, +1, -1, +2, -2, ...
f32 RowOffset(u32 k)
{
    return (k % 2 == 1) ? f32((k + 1) / 2) : -f32(k / 2);
}
} // namespace

ZrTrainingPassingComponent::ZrTrainingPassingComponent()
{
    SetName(ZrString8("TrainingPassingComponent"));
}

ZrTrainingPassingComponent::~ZrTrainingPassingComponent() = default;

void ZrTrainingPassingComponent::Update(ZrUpdateContext&)
{
    if (IsPaused() || GetParticipants().empty())
        return;
    UpdateRounds();
}

void ZrTrainingPassingComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_kStartPosition = position;
    const f32 length = std::sqrt(direction.SquaredLength());
    m_kStartDirection = length > 0.0f ? ZrVec3{direction.m_fX / length, direction.m_fY / length,
                                               direction.m_fZ / length}
                                      : direction;
    DeterminePitch(position);
}

ZrVec3 ZrTrainingPassingComponent::GetPairPlace(u32 k) const
{
    const ZrVec3& d = m_kStartDirection;
    // S = D x up.
    const ZrVec3 s{d.m_fY, -d.m_fX, 0.0f};
    const f32 back = GetExerciseLevel() == LEVEL_MEDIUM ? 0.0f : -0.5f * g_fTrainingPassingPairPlayersDist;
    const f32 side = RowOffset(k) * g_fTrainingPassingPairSideDist;
    return ZrVec3{m_kStartPosition.m_fX + d.m_fX * back + s.m_fX * side,
                  m_kStartPosition.m_fY + d.m_fY * back + s.m_fY * side,
                  m_kStartPosition.m_fZ + d.m_fZ * back + s.m_fZ * side};
}

bool ZrTrainingPassingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipantAt(player, FLT_MAX);
    JoinPair(player);
    return true;
}

void ZrTrainingPassingComponent::JoinPair(ZrPlayerBaseEntity* player)
{
    u32 k = 0;
    for (; k < m_kPairs.size(); ++k)
        if (!m_kPairs[k].m_pFirst || !m_kPairs[k].m_pSecond)
            break;
    if (k == m_kPairs.size())
        m_kPairs.emplace_back();
    Pair& pair = m_kPairs[k];
    if (pair.m_pFirst) {
        pair.m_pSecond = player;
        pair.m_uSecondState = 1;
    } else {
        pair.m_pFirst = player;
        pair.m_uFirstState = 1;
    }
    PlacePair(k);
}

void ZrTrainingPassingComponent::PlacePair(u32 k)
{
    Pair& pair = m_kPairs[k];
    const ZrVec3 place = GetPairPlace(k);
    const ZrVec3& d = m_kStartDirection;
    pair.m_kSpot = place;
    // Both through their tasks' passes state: each walks to his place, reports ready there and calls for the ball.
    const auto send = [](ZrPlayerBaseEntity* player, const ZrVec3& at, const ZrVec3& facing) {
        const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
        if (ZrPlayerTrainingTasksComponent* tasks = footballer ? footballer->GetTrainingTasksComponent() : nullptr)
            tasks->SetPasses(PAIR_PASSER_KIND, at, facing, false);
    };
    if (pair.m_pFirst) {
        send(pair.m_pFirst, place, d);
        pair.m_uFirstState = 1;
    }
    if (pair.m_pSecond) {
        const f32 along = g_fTrainingPassingPairPlayersDist;
        const ZrVec3 second{place.m_fX + d.m_fX * along, place.m_fY + d.m_fY * along, place.m_fZ + d.m_fZ * along};
        send(pair.m_pSecond, second, ZrVec3{-d.m_fX, -d.m_fY, -d.m_fZ});
        pair.m_uSecondState = 1;
    }
}

void ZrTrainingPassingComponent::ResetPair(Pair& pair)
{
    pair.m_bStarted = false;
    pair.m_uFirstState = 0;
    pair.m_uSecondState = 0;
}

ZrTrainingPassingComponent::Pair* ZrTrainingPassingComponent::FindPair(const ZrPlayerBaseEntity* player, bool* first)
{
    for (Pair& pair : m_kPairs)
        if (player && (pair.m_pFirst == player || pair.m_pSecond == player)) {
            *first = pair.m_pFirst == player;
            return &pair;
        }
    return nullptr;
}

bool ZrTrainingPassingComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    bool first = false;
    if (Pair* pair = FindPair(player, &first)) {
        ResetPair(*pair);
        (first ? pair->m_pFirst : pair->m_pSecond) = nullptr;
        (first ? pair->m_uFirstState : pair->m_uSecondState) = 1;
        // The players of incomplete pairs join anew, so the pairs close up from the front.
        std::vector<ZrPlayerBaseEntity*> rejoin;
        std::vector<Pair> kept;
        for (const Pair& p : m_kPairs)
            if (p.m_pFirst && p.m_pSecond)
                kept.push_back(p);
            else {
                if (p.m_pFirst)
                    rejoin.push_back(p.m_pFirst);
                if (p.m_pSecond)
                    rejoin.push_back(p.m_pSecond);
            }
        m_kPairs = kept;
        for (ZrPlayerBaseEntity* again : rejoin)
            JoinPair(again);
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingPassingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    if (event != ZrLabel8(ZrString8("EventPlayerReady")))
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    bool first = false;
    Pair* pair = FindPair(player, &first);
    if (!pair)
        return false;
    (first ? pair->m_uFirstState : pair->m_uSecondState) = 0;
    if (!pair->m_pFirst || !pair->m_pSecond || pair->m_uFirstState != 0 || pair->m_uSecondState != 0)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, ZrLabel8(ZrString8("EventPlayerReadyInQueue")));
    // A round timer already running keeps its time.
    for (ZrPlayerBaseEntity* member : {pair->m_pFirst, pair->m_pSecond})
        for (const Participant& participant : GetParticipants())
            if (participant.first == member && participant.second == FLT_MAX)
                StartRoundTimer(member);
    pair->m_bStarted = true;
    pair->m_uFirstState = GetExerciseLevel() == LEVEL_MEDIUM ? 2 : 1;
    pair->m_uSecondState = 1;
    return true;
}

void ZrTrainingPassingComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    for (u32 k = 0; k < m_kPairs.size(); ++k) {
        ResetPair(m_kPairs[k]);
        PlacePair(k);
    }
}

void ZrTrainingPassingComponent::OnPause()
{
    for (Pair& pair : m_kPairs)
        ResetPair(pair);
}
