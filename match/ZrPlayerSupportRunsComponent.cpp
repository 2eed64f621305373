// ZrPlayerSupportRunsComponent: the candidate grid's placement, the threshold and the selection of a support run.
#include "match/ZrPlayerSupportRunsComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerSupportRunsComponent, "ZrPlayerSupportRunsComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerSupportRunsComponent, 6, nullptr)

namespace
{
// The placement families by formation position.
enum EFamily : u32
{
    FAMILY_CENTRE_BACKS = 0,
    FAMILY_FULL_BACKS,
    FAMILY_CENTRAL_MIDFIELDERS,
    FAMILY_WIDE_PLAYERS,
    FAMILY_FORWARDS,
    FAMILY_COUNT,
    FAMILY_NONE = FAMILY_COUNT,
};

EFamily FamilyOf(u32 role)
{
    switch (role) {
    case 1: // WINGBACK
    case 2: // FULLBACK
        return FAMILY_FULL_BACKS;
    case 4: // CENTREBACKOF2
    case 5: // CENTREBACKOF3
    case 6: // SWEEPER
        return FAMILY_CENTRE_BACKS;
    case 7: // WINGER
    case 8: // WIDEMIDFIELD
        return FAMILY_WIDE_PLAYERS;
    case 9:
    case 10:
    case 11:
        return FAMILY_CENTRAL_MIDFIELDERS;
    case 12:
    case 13:
    case 14:
        return FAMILY_FORWARDS;
    default: // GOALKEEPER, CENTREBACKOF1
        return FAMILY_NONE;
    }
}

constexpr f32 SMALL_RADII[FAMILY_COUNT][4] = {
    {1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 2.0f, 3.0f, 4.0f},
    {1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 2.5f, 5.0f, 10.0f}};
// On the big pitch: with the ball short of the last defender (gain below 0) the wide rings, else the near ones.
constexpr f32 BIG_RADII_NEAR[FAMILY_COUNT][4] = {
    {2.0f, 4.0f, 6.0f, 8.0f}, {2.0f, 4.0f, 6.0f, 8.0f}, {2.0f, 4.0f, 8.0f, 16.0f},
    {2.0f, 4.0f, 8.0f, 16.0f}, {2.0f, 4.0f, 8.0f, 16.0f}};
constexpr f32 BIG_RADII_SHORT[FAMILY_COUNT][4] = {
    {2.0f, 4.0f, 6.0f, 8.0f}, {2.0f, 4.0f, 6.0f, 8.0f}, {10.0f, 20.0f, 30.0f, 40.0f},
    {10.0f, 25.0f, 40.0f, 50.0f}, {10.0f, 25.0f, 40.0f, 50.0f}};
constexpr f32 WEIGHTS[FAMILY_COUNT][4] = {
    {0.67f, 0.67f, 0.5f, 0.33f}, {0.67f, 0.67f, 0.5f, 0.33f}, {1.0f, 1.0f, 1.0f, 1.0f},
    {0.9f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr f32 FORWARD_STEP[FAMILY_COUNT] = {0.67f, 1.0f, 1.0f, 1.0f, 0.8f};
constexpr f32 SIDE_STEP_AHEAD[FAMILY_COUNT] = {0.5f, 0.5f, 0.67f, 0.67f, 1.0f};
constexpr f32 SIDE_STEP_SHORT[FAMILY_COUNT] = {0.1f, 0.05f, 0.1f, 0.1f, 0.1f};
// The base multiplier of each column (direction) by family.
constexpr f32 COLUMN_MULTIPLIER[8][FAMILY_COUNT] = {
    {95.0f, 180.0f, 180.0f, 220.0f, 250.0f}, {95.0f, 150.0f, 150.0f, 180.0f, 220.0f},
    {95.0f, 150.0f, 150.0f, 180.0f, 220.0f}, {99.0f, 99.0f, 100.0f, 95.0f, 95.0f},
    {99.0f, 99.0f, 100.0f, 95.0f, 95.0f},    {110.0f, 90.0f, 100.0f, 90.0f, 90.0f},
    {110.0f, 90.0f, 100.0f, 90.0f, 90.0f},   {110.0f, 90.0f, 100.0f, 90.0f, 90.0f}};
// The column's offset (along the length, across) in forward and sideways steps of the ring's radius.
constexpr f32 COLUMN_OFFSET[8][2] = {{1.0f, 0.0f},  {0.8f, 1.0f},  {0.8f, -1.0f}, {0.0f, 1.0f},
                                     {0.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, 0.0f}, {-1.0f, -1.0f}};
constexpr f32 DEG_22_5 = 0.3926991f;
constexpr f32 DEG_45 = 0.7853982f;
constexpr f32 DEG_90 = 1.5707964f;

f32 SupportPlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// How far the point lies beyond the opponents' last-line player towards the attacked goal along the length, less
// 0.125 of its distance from him; 0 without such a player.
f32 GainBeyondLastDefender(const ZrTeamComponent* team, const ZrVec3& point)
{
    const ZrTeamComponent* opponent = team ? team->GetOpponent() : nullptr;
    const ZrPlayerEntity* last = opponent ? opponent->GetSecondLastDefender() : nullptr;
    if (!last)
        return 0.0f;
    const ZrVec3 at = last->GetTranslation();
    const f32 towards = team->GetAttackedGoal().m_fX >= at.m_fX ? 1.0f : -1.0f;
    return (point.m_fX - at.m_fX) * towards - 0.125f * SupportPlaneDistance(point, at);
}
} // namespace

ZrPlayerSupportRunsComponent::ZrPlayerSupportRunsComponent()
{
    for (u32 r = 0; r < RING_COUNT; ++r) {
        for (u32 c = 0; c < COLUMN_COUNT; ++c) {
            m_avCandidates[r][c] = ZrVec3(0.0f, 0.0f, 0.0f);
            m_afScores[r][c] = UNFIT_SCORE;
            m_auKinds[r][c] = 0;
        }
        m_afRingRadius[r] = 0.0f;
        m_afRingWeight[r] = 0.0f;
    }
}

ZrPlayerSupportRunsComponent::~ZrPlayerSupportRunsComponent() = default;

ZrPlayerSupportRunsComponent* ZrPlayerSupportRunsComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerSupportRunsComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerSupportRunsComponent::Reset()
{
    ++m_uResets;
    ClearSelection();
    m_pvRunTarget = nullptr;
    m_pfRunScore = nullptr;
    m_uSelectedColumn = NO_CELL;
    m_uSelectedRing = NO_CELL;
    m_uColumn = 0;
    m_uRing = 0;
    for (u32 r = 0; r < RING_COUNT; ++r) {
        for (u32 c = 0; c < COLUMN_COUNT; ++c) {
            m_avCandidates[r][c] = ZrVec3(0.0f, 0.0f, 0.0f);
            m_afScores[r][c] = UNFIT_SCORE;
            m_auKinds[r][c] = 0;
        }
        m_afRingRadius[r] = 0.0f;
        m_afRingWeight[r] = 0.0f;
    }
}

void ZrPlayerSupportRunsComponent::ClearSelection()
{
    m_bRunSelected = false;
    m_fThreshold = MINIMUM_THRESHOLD;
}

bool ZrPlayerSupportRunsComponent::GetRunTarget(ZrVec3& out) const
{
    if (!m_bRunSelected || !m_pvRunTarget)
        return false;
    out = ZrVec3(m_pvRunTarget->m_fX, m_pvRunTarget->m_fY, 0.0f);
    return true;
}

void ZrPlayerSupportRunsComponent::UpdateCandidate(ZrTeamComponent* team, ZrPlayerEntity* player)
{
    if (!team || !player)
        return;
    const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    if (tasks && tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_WAIT_RECEIVE)))
        return;
    const EFamily family = FamilyOf(player->GetRole());
    if (family == FAMILY_NONE)
        return;
    const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
    const f32 gain = GainBeyondLastDefender(team, ball ? ball->GetTranslation() : player->GetTranslation());
    const bool big = m_pMatch && m_pMatch->GetPitchId() == ZrPitchNames::g_kLabelBigPitch;
    const f32(&radii)[4] = !big ? SMALL_RADII[family] : gain < 0.0f ? BIG_RADII_SHORT[family] : BIG_RADII_NEAR[family];
    for (u32 r = 0; r < RING_COUNT; ++r) {
        m_afRingRadius[r] = radii[r];
        m_afRingWeight[r] = WEIGHTS[family][r];
    }
    f32 dx = FORWARD_STEP[family];
    f32 dy = gain >= 0.0f ? SIDE_STEP_AHEAD[family] : SIDE_STEP_SHORT[family];
    if (!team->GetSideFlag()) {
        dx = -dx;
        dy = -dy;
    }
    const u32 r = m_uRing;
    const u32 c = m_uColumn;
    const f32 radius = m_afRingRadius[r];
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 point(at.m_fX + COLUMN_OFFSET[c][0] * radius * dx, at.m_fY + COLUMN_OFFSET[c][1] * radius * dy,
                       at.m_fZ);
    u8 kind = m_auKinds[r][c];
    const f32 score = ScoreCandidate(team, player, m_afRingWeight[r] * COLUMN_MULTIPLIER[c][family], point, kind);
    m_avCandidates[r][c] = point;
    m_afScores[r][c] = score;
    m_auKinds[r][c] = kind;
    // Settled: the column moves on when the ring counter wraps, so 32 placements visit every cell.
    m_uRing = (m_uRing + 1) % RING_COUNT;
    if (m_uRing == 0)
        m_uColumn = (m_uColumn + 1) % COLUMN_COUNT;
    f32 threshold;
    if (m_bRunSelected && m_pvRunTarget) {
        threshold = ScoreCandidate(team, player, 0.0f, *m_pvRunTarget, m_uRunKind);
    } else {
        u8 ignored = 0;
        threshold = ScoreCandidate(team, player, 0.0f, at, ignored);
    }
    m_fThreshold = std::max(threshold, MINIMUM_THRESHOLD);
}

void ZrPlayerSupportRunsComponent::UpdateSelection()
{
    if (m_uRing != 0)
        return;
    f32 t = m_fThreshold;
    if (m_bRunSelected) {
        if (m_fSelectedScore > t)
            t = m_fSelectedScore * 1.05f;
        if (m_pfRunScore && t * 0.3f > *m_pfRunScore)
            t = *m_pfRunScore;
    }
    bool allWeak = true;
    for (u32 r = 0; r < RING_COUNT; ++r) {
        for (u32 c = 0; c < COLUMN_COUNT; ++c) {
            const f32 score = m_afScores[r][c];
            if (score > t) {
                m_bRunSelected = true;
                m_pvRunTarget = &m_avCandidates[r][c];
                m_pfRunScore = &m_afScores[r][c];
                m_fSelectedScore = t = score;
                m_uRunKind = m_auKinds[r][c];
                m_uSelectedColumn = c;
                m_uSelectedRing = r;
            }
            if (score > t * 0.3f)
                allWeak = false;
        }
    }
    m_fThreshold = t;
    if (allWeak)
        ClearSelection();
}

f32 ZrPlayerSupportRunsComponent::ScoreCandidate(ZrTeamComponent* team, ZrPlayerEntity* player, f32 base,
                                                 const ZrVec3& point, u8& kind) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = m_pMatch ? m_pMatch->GetPitchId() : ZrLabel8();
    const ZrPitchInfo* info = pitches ? pitches->FindPitch(pitch) : nullptr;
    if (!team || !player || !info || !ZrPitchUtility::IsInsidePitch(*info, point, 0.18f))
        return EXCLUDED_SCORE;
    // The focus: the team's ball player, else its designated player, else the ball.
    ZrPlayerEntity* focusPlayer = ZrPlayerTasksComponent::GetBallPlayer(team);
    if (!focusPlayer)
        focusPlayer = team->GetReceiver();
    const ZrBallEntity* ball = m_pMatch->GetBall();
    const ZrVec3 focus = focusPlayer ? focusPlayer->GetTranslation()
                         : ball      ? ball->GetTranslation()
                                     : player->GetTranslation();
    const u32 zone = pitches->GetPitchZone(pitch, team->GetSideFlag(), point);
    const f32 nearest = zone == 0 ? 1.0f : zone == 1 ? 2.5f : 5.0f;
    if (SupportPlaneDistance(focus, point) < nearest)
        return EXCLUDED_SCORE;
    kind = 0;
    f32 s = base;
    const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    if (!m_bRunSelected && tasks)
        s -= 5.0f * SupportPlaneDistance(tasks->GetMoveTarget(), point);
    // The facing checks of the orientation term.
    const ZrPlayerTasksComponent* focusTasks = focusPlayer ? focusPlayer->GetTasksComponent() : nullptr;
    if (focusTasks) {
        if (focusTasks->IsFacingPoint(point, DEG_22_5))
            s += 100.0f;
        else if (focusTasks->IsFacingPoint(point, DEG_45))
            s += 50.0f;
    }
    if (tasks && !tasks->IsFacingPoint(point, DEG_90))
        s -= 50.0f;
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 d(point.m_fX - at.m_fX, point.m_fY - at.m_fY, point.m_fZ - at.m_fZ);
    if (d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ < 1.0f)
        s -= 10.0f;
    if (!ZrPitchUtility::IsInsidePitch(*info, point, -5.0f))
        s -= 100.0f;
    if (team->IsOffsidePosition(point)) {
        if (!ZrPassTerms::IsInAttackingMood(player))
            return UNFIT_SCORE;
        if (!team->IsInPossession())
            s -= 125.0f;
    }
    return s;
}
