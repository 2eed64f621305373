// ZrPlayerPositionComponent: the component's reflection, its formation place, its target calculators, its
// positioning error and its tables.
#include "match/ZrPlayerPositionComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerPositionComponent, "ZrPlayerPositionComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerPositionComponent, 6, nullptr)

ZrPlayerPositionComponent::ZrPlayerPositionComponent() = default;

ZrPlayerPositionComponent::~ZrPlayerPositionComponent()
{
    StopFollowingReloads();
}

bool ZrPlayerPositionComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameMatchPlayerPositionsReloaded, ZrEventDelegate{this, &OnPositionsReloaded});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrPlayerPositionComponent::OnTargetDetach(bool bulk)
{
    const bool detached = ZrEntityComponent::OnTargetDetach(bulk);
    StopFollowingReloads();
    return detached;
}

void ZrPlayerPositionComponent::StopFollowingReloads()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && m_bSubscribed) {
        events->Unsubscribe(&g_kEventGameMatchPlayerPositionsReloaded, ZrEventDelegate{this, &OnPositionsReloaded});
        // The delegate names this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
}

void ZrPlayerPositionComponent::OnPositionsReloaded(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlayerPositionComponent*>(object)->ReapplyPosition();
}

ZrPlayerPositionComponent* ZrPlayerPositionComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerPositionComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerPositionComponent::Reset()
{
    m_bHasTarget = false;
    m_pNearestOpponent = nullptr;
    m_pNearestMate = nullptr;
    ++m_uResets;
}

bool ZrPlayerPositionComponent::IsAcrossValue(u32 index)
{
    // The end groups hold two x values then two y values; the points after them alternate x and y.
    return index < RESTART_OUT_X ? (index & 2) != 0 : (index & 1) != 0;
}

void ZrPlayerPositionComponent::SetPosition(i32 side, i32 adjust, u32 slot, i32 position, i32 cell, i32 line,
                                            ZrMatchActivity* match)
{
    // Players no longer playing keep their place until the team brings them back.
    if (m_iLine == LINE_LEFT_FIRST || m_iLine == LINE_LEFT_SECOND)
        return;
    m_pMatch = match;
    m_uSlot = slot;
    m_iPreviousFormationCell = m_iFormationCell;
    m_iPreviousPosition = m_iPosition;
    m_iPreviousSide = m_iSide;
    m_iPreviousLine = m_iLine;
    m_iPreviousTacticalAdjust = m_iTacticalAdjust;
    m_iFormationCell = cell;
    m_iPosition = position;
    m_iSide = side;
    m_iLine = line;
    m_bLinePlaced = true;
    m_iTacticalAdjust = adjust;

    // The manager is a component of the match's level; found once and kept.
    if (!m_pPositions)
        m_pPositions = ZrMatchPlayerPositionsManager::FindInLevel(match ? match->GetLevel() : nullptr);
    f32 filled[FORMATION_VALUE_COUNT];
    if (!m_pPositions) {
        ZR_LOG_ERROR("ZrPlayerPositionComponent: no player positions manager\n");
    } else if (position >= 0 && side >= 0 && adjust >= 0 &&
               m_pPositions->FillPlayerPositions(u32(position), u32(side), u32(adjust), filled)) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
        // Without a pitch the fractions cannot become metres: the old values stay.
        if (pitch) {
            const f32 length = pitch->m_afDimensions[ZrPitchInfo::LENGTH];
            const f32 width = pitch->m_afDimensions[ZrPitchInfo::WIDTH];
            for (u32 i = 0; i < FORMATION_VALUE_COUNT; ++i)
                m_afFormation[i] = filled[i] * (IsAcrossValue(i) ? width : length);
        } else {
            ZR_LOG_ERROR("ZrPlayerPositionComponent: no pitch for the formation data\n");
        }
    }
    m_uLastMatchState = NO_MATCH_STATE;
    if (match)
        UpdatePositioningError(match->GetMatchState());
}

void ZrPlayerPositionComponent::SetPreviousPosition(i32 position, i32 side, i32 cell, i32 line, i32 adjust)
{
    m_iPreviousPosition = position;
    m_iPreviousSide = side;
    m_iPreviousFormationCell = cell;
    m_iPreviousLine = line;
    m_iPreviousTacticalAdjust = adjust;
}

void ZrPlayerPositionComponent::RestorePreviousPosition()
{
    SetPosition(m_iPreviousSide, m_iPreviousTacticalAdjust, m_uSlot, m_iPreviousPosition, m_iPreviousFormationCell,
                m_iPreviousLine, m_pMatch);
}

void ZrPlayerPositionComponent::ReapplyPosition()
{
    SetPosition(m_iSide, m_iTacticalAdjust, m_uSlot, m_iPosition, m_iFormationCell, m_iLine, m_pMatch);
}

void ZrPlayerPositionComponent::SetPendingPosition(i32 position, i32 line, i32 side, i32 adjust,
                                                   ZrMatchActivity* match)
{
    m_pPendingMatch = match;
    m_bPending = true;
    m_iPendingPosition = position;
    m_iPendingLine = line;
    m_iPendingSide = side;
    m_iPendingAdjust = adjust;
}

bool ZrPlayerPositionComponent::ApplyPendingPosition()
{
    if (!m_bPending)
        return false;
    m_bPending = false;
    ZrMatchActivity* match = m_pPendingMatch ? m_pPendingMatch : m_pMatch;
    m_pPendingMatch = nullptr;
    SetPosition(m_iPendingSide, m_iPendingAdjust, m_uSlot, m_iPendingPosition, m_iFormationCell, m_iPendingLine,
                match);
    return true;
}

void ZrPlayerPositionComponent::UpdatePositioningError(u32 matchState)
{
    if (matchState != m_uLastMatchState) {
        if (matchState == 0 || matchState == 8 || matchState == 9)
            DrawPositioningError(g_kGameMatchMaxPositioningErrorKickoff);
        else if (matchState == 6 || (matchState >= 10 && matchState <= 16))
            DrawPositioningError(g_kGameMatchMaxPositioningError);
    }
    m_uLastMatchState = matchState;
}

f32 ZrPlayerPositionComponent::BalancedRandom(f32 n)
{
    if (std::fabs(n) <= FLT_EPSILON)
        return 1.0f;
    ZrRandUint random;
    random.SetSeed(g_kRandomizerMatch.Draw());
    const f32 whole = std::floor(n);
    f32 sum = 0.0f;
    for (f32 i = 0.0f; i < whole; i += 1.0f)
        sum += random.GetRandomFloat();
    sum += random.GetRandomFloat() * (n - whole);
    return sum / n;
}

void ZrPlayerPositionComponent::DrawPositioningError(const ZrVec3& maximum)
{
    const ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(GetOwner());
    const f32 positioning = player ? player->GetAttributePercent(ATTRIBUTE_POSITIONING) : 0.0f;
    const f32 low = g_fGameMatchMinBalancedPositioningError;
    const f32 high = g_fGameMatchMaxBalancedPositioningError;
    f32 n = low + positioning * (high - low) / 100.0f;
    n = n < low ? low : n > high ? high : n;
    // Two draws, x first: the order is part of the match's determinism.
    m_kPositioningError.m_fX = maximum.m_fX * (BalancedRandom(n) - 0.5f);
    m_kPositioningError.m_fY = maximum.m_fY * (BalancedRandom(n) - 0.5f);
}

bool ZrPlayerPositionComponent::SetSlotValue(f32 (&table)[SLOT_COUNT], u32 slot, f32 value)
{
    if (slot >= SLOT_COUNT) {
        ZR_LOG_ERROR("ZrPlayerPositionComponent: no slot %u\n", slot);
        return false;
    }
    table[slot] = value;
    return true;
}

void ZrPlayerPositionComponent::SetMateDistance(u32 slot, f32 value)
{
    SetSlotValue(m_afMateDistances, slot, value);
}

void ZrPlayerPositionComponent::SetOpponentDistance(u32 slot, f32 value)
{
    SetSlotValue(m_afOpponentDistances, slot, value);
}

void ZrPlayerPositionComponent::SetMateAngle(u32 slot, f32 value)
{
    SetSlotValue(m_afMateAngles, slot, value);
}

void ZrPlayerPositionComponent::SetOpponentAngle(u32 slot, f32 value)
{
    SetSlotValue(m_afOpponentAngles, slot, value);
}

f32 ZrPlayerPositionComponent::GetOpponentAngle(const ZrComponentsTarget* opponent) const
{
    const ZrPlayerPositionComponent* other = FindIn(opponent);
    return other && other->m_uSlot < SLOT_COUNT ? m_afOpponentAngles[other->m_uSlot] : 0.0f;
}

//--- the target

namespace
{
// Formation positions and lines the calculators name.
constexpr i32 POSITION_GOALKEEPER = 0;
constexpr i32 POSITION_WINGBACK = 1;
constexpr i32 POSITION_FULLBACK = 2;
constexpr i32 POSITION_CENTREBACK_OF_1 = 3;
constexpr i32 POSITION_CENTREBACK_OF_3 = 5;
constexpr i32 POSITION_SWEEPER = 6;
constexpr i32 POSITION_WINGER = 7;
constexpr i32 POSITION_CENTRAL_MIDFIELD_OF_1 = 9;
constexpr i32 POSITION_FORWARD_OF_2 = 13;
constexpr i32 LINE_DEFENCE = 1;
constexpr i32 ADJUST_NORMAL = 0;
constexpr i32 ADJUST_ATTACKING = 1;
constexpr i32 ADJUST_DEFENSIVE = 2;
constexpr u32 NO_TARGET_STATE = 21;
constexpr u32 LAST_MATCH_STATE = 44;

enum ECalculator : u32
{
    CALCULATOR_OPEN_PLAY,
    CALCULATOR_KICK_OFF,
    CALCULATOR_RESTART,
    CALCULATOR_THROW_IN,
    CALCULATOR_GOAL_AREA,
    CALCULATOR_CORNER,
    CALCULATOR_FREE_KICK,
    CALCULATOR_NONE,
    CALCULATOR_UNEXPECTED,
};

// The calculator of each match state 0 to 44.
constexpr ECalculator CALCULATORS[LAST_MATCH_STATE + 1] = {
    CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,    // 0-3
    CALCULATOR_OPEN_PLAY,  CALCULATOR_RESTART,    CALCULATOR_RESTART,    CALCULATOR_UNEXPECTED,  // 4-7
    CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,   CALCULATOR_THROW_IN,   CALCULATOR_RESTART,     // 8-11
    CALCULATOR_GOAL_AREA,  CALCULATOR_CORNER,     CALCULATOR_GOAL_AREA,  CALCULATOR_FREE_KICK,   // 12-15
    CALCULATOR_FREE_KICK,  CALCULATOR_FREE_KICK,  CALCULATOR_GOAL_AREA,  CALCULATOR_UNEXPECTED,  // 16-19
    CALCULATOR_UNEXPECTED, CALCULATOR_NONE,       CALCULATOR_UNEXPECTED, CALCULATOR_KICK_OFF,    // 20-23
    CALCULATOR_FREE_KICK,  CALCULATOR_FREE_KICK,  CALCULATOR_GOAL_AREA,  CALCULATOR_RESTART,     // 24-27
    CALCULATOR_CORNER,     CALCULATOR_THROW_IN,   CALCULATOR_UNEXPECTED, CALCULATOR_UNEXPECTED,  // 28-31
    CALCULATOR_THROW_IN,   CALCULATOR_UNEXPECTED, CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,    // 32-35
    CALCULATOR_KICK_OFF,   CALCULATOR_RESTART,    CALCULATOR_RESTART,    CALCULATOR_RESTART,     // 36-39
    CALCULATOR_RESTART,    CALCULATOR_RESTART,    CALCULATOR_KICK_OFF,   CALCULATOR_KICK_OFF,    // 40-43
    CALCULATOR_KICK_OFF,                                                                         // 44
};

bool IsCentreBack(i32 position)
{
    return position >= POSITION_CENTREBACK_OF_1 && position <= POSITION_CENTREBACK_OF_3;
}

ZrVec3 Lerp(const ZrVec3& from, const ZrVec3& to, f32 t)
{
    return ZrVec3(from.m_fX + t * (to.m_fX - from.m_fX), from.m_fY + t * (to.m_fY - from.m_fY),
                  from.m_fZ + t * (to.m_fZ - from.m_fZ));
}
} // namespace

struct ZrPlayerPositionComponent::TargetFrame
{
    const ZrTeamComponent* m_pTeam = nullptr;
    const ZrPitchUtility* m_pPitches = nullptr;
    const ZrPitchInfo* m_pPitch = nullptr;
    ZrLabel8 m_kPitchId;
    u32 m_uState = 0;
    bool m_bRotated = false;
    bool m_bInPossession = false;
    // The reference point in the team's frame.
    ZrVec3 m_kReference = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kCentre = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fLength = 0.0f;
    f32 m_fWidth = 0.0f;
    f32 m_fGoalLine0 = 0.0f;
    f32 m_fGoalLine1 = 0.0f;
    f32 m_fTouchLineA = 0.0f;
    f32 m_fTouchLineB = 0.0f;
};

bool ZrPlayerPositionComponent::IsPlayer(const ZrPlayerEntity* player) const
{
    return player && player->GetPositionComponent() == this;
}

void ZrPlayerPositionComponent::StepInForTaker(const ZrTeamComponent* team, i32& position, i32& side) const
{
    const ZrPlayerEntity* taker = team ? team->GetRestartTaker() : nullptr;
    const ZrPlayerPositionComponent* other = taker ? taker->GetPositionComponent() : nullptr;
    if (!other || other == this)
        return;
    if (other->m_iPosition != m_iPosition || other->m_iTacticalAdjust != m_iTacticalAdjust)
        return;
    switch (position) {
    case 4:
    case 10:
    case 13:
        position -= 1;
        side = SIDE_CENTRE;
        break;
    case 5:
    case 11:
    case 14:
        position -= 1;
        if (side == SIDE_CENTRE)
            side = other->m_iSide;
        break;
    default:
        break;
    }
}

void ZrPlayerPositionComponent::UseDefensiveMidfielderSlot(const ZrTeamComponent* team, i32& position, i32& side,
                                                           i32& adjust) const
{
    if (!team || team->HasDefensiveMidfielder() || adjust != ADJUST_NORMAL)
        return;
    const ZrPlayerEntity* designated = team->GetLineResult(ZrTeamComponent::LINE_HOLDING_MIDFIELDER);
    if (!IsPlayer(designated))
        return;
    position = POSITION_CENTRAL_MIDFIELD_OF_1;
    side = SIDE_CENTRE;
    adjust = ADJUST_DEFENSIVE;
}

bool ZrPlayerPositionComponent::CalculateTargetPosition(const ZrTeamComponent* team)
{
    TargetFrame frame;
    frame.m_pTeam = team;
    frame.m_pPitches = ZrPitchUtility::Instance();
    if (m_pMatch && frame.m_pPitches)
        frame.m_pPitch = frame.m_pPitches->FindPitch(m_pMatch->GetPitchId());
    if (!team || !frame.m_pPitch) {
        ZR_LOG_ERROR("ZrPlayerPositionComponent: no team, match or pitch for a target\n");
        return false;
    }
    frame.m_uState = m_pMatch->GetMatchState();
    ECalculator calculator = frame.m_uState <= LAST_MATCH_STATE ? CALCULATORS[frame.m_uState] : CALCULATOR_UNEXPECTED;
    if (calculator == CALCULATOR_NONE)
        return false;
    if (calculator == CALCULATOR_UNEXPECTED) {
        ZR_LOG_ERROR("Unexpected match state in ZrPlayerPositionComponent::CalculateTargetPosition %d\n",
                     i32(frame.m_uState));
        calculator = CALCULATOR_OPEN_PLAY;
    }

    const ZrPitchInfo& pitch = *frame.m_pPitch;
    frame.m_kPitchId = m_pMatch->GetPitchId();
    frame.m_bRotated = m_pMatch->IsPitchRotated();
    frame.m_bInPossession = team->IsInPossession();
    frame.m_kCentre = pitch.m_akPoints[ZrPitchInfo::POINT_CENTRE];
    frame.m_fLength = pitch.m_afDimensions[ZrPitchInfo::LENGTH];
    frame.m_fWidth = pitch.m_afDimensions[ZrPitchInfo::WIDTH];
    frame.m_fGoalLine0 = frame.m_pPitches->GetPitchFloatA(frame.m_kPitchId);
    frame.m_fGoalLine1 = frame.m_pPitches->GetPitchFloatB(frame.m_kPitchId);
    frame.m_fTouchLineA = frame.m_pPitches->GetPitchFloatH(frame.m_kPitchId);
    frame.m_fTouchLineB = frame.m_pPitches->GetPitchFloatG(frame.m_kPitchId);

    // The ball, or where a fast free ball of a full match is going; the pitch centre without a ball.
    const ZrBallEntity* ball = m_pMatch->GetBall();
    ZrVec3 reference = frame.m_kCentre;
    if (ball) {
        reference = ball->GetTranslation();
        if (!m_pMatch->IsReducedMode() && !ball->GetOwnerPlayer() && ball->GetSpeed() > 10.0f)
            reference = ball->GetPlayerVector();
    }
    if (!team->GetSideFlag())
        reference = ZrVec3(2.0f * frame.m_kCentre.m_fX - reference.m_fX, 2.0f * frame.m_kCentre.m_fY - reference.m_fY,
                           2.0f * frame.m_kCentre.m_fZ - reference.m_fZ);
    frame.m_kReference = reference;

    ZrVec3 offset(0.0f, 0.0f, 0.0f);
    bool placed = false;
    switch (calculator) {
    case CALCULATOR_KICK_OFF:
        KickOffOffset(frame, offset);
        placed = true;
        break;
    case CALCULATOR_RESTART:
        offset = frame.m_bInPossession ? ZrVec3(m_afFormation[RESTART_IN_X], m_afFormation[RESTART_IN_Y], 0.0f)
                                       : ZrVec3(m_afFormation[RESTART_OUT_X], m_afFormation[RESTART_OUT_Y], 0.0f);
        placed = true;
        break;
    case CALCULATOR_THROW_IN:
        placed = ThrowInOffset(frame, offset);
        break;
    case CALCULATOR_GOAL_AREA:
        GoalAreaOffset(frame, offset);
        placed = true;
        break;
    case CALCULATOR_CORNER:
        placed = CornerOffset(frame, offset);
        break;
    case CALCULATOR_FREE_KICK:
        placed = FreeKickOffset(frame, offset);
        break;
    default:
        break;
    }
    if (!placed)
        OpenPlayOffset(frame, frame.m_kReference, offset);

    UpdatePositioningError(frame.m_uState);
    ApplyPositioningError(frame, offset);
    const f32 sign = team->GetSideFlag() ? 1.0f : -1.0f;
    ZrVec3 target(frame.m_kCentre.m_fX + sign * offset.m_fX, frame.m_kCentre.m_fY + sign * offset.m_fY, 0.0f);
    frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, target, 1.0f);
    target.m_fZ = 0.0f;
    m_kTarget = target;
    m_bHasTarget = true;
    return true;
}

bool ZrPlayerPositionComponent::OpenPlayOffset(const TargetFrame& frame, const ZrVec3& reference, ZrVec3& out) const
{
    out = ZrVec3(0.0f, 0.0f, 0.0f);
    // A player without a place has no offset of his own: he walks to the centre (with his error).
    if (m_iPosition == POSITION_NONE)
        return true;
    const f32 goalSpan = frame.m_fGoalLine1 - frame.m_fGoalLine0;
    const f32 touchSpan = frame.m_fTouchLineB - frame.m_fTouchLineA;
    f32 e;
    f32 d;
    if (!frame.m_bRotated) {
        e = (reference.m_fX - frame.m_fGoalLine0) / goalSpan;
        d = (reference.m_fY - frame.m_fTouchLineA) / touchSpan;
    } else {
        e = (reference.m_fX - frame.m_fTouchLineA) / touchSpan;
        d = (reference.m_fY - frame.m_fGoalLine0) / goalSpan;
    }
    const bool in = frame.m_bInPossession;
    const f32 xNear = m_afFormation[in ? ATTACKING_X_NEAR : DEFENDING_X_NEAR];
    const f32 xFar = m_afFormation[in ? ATTACKING_X_FAR : DEFENDING_X_FAR];
    const f32 yA = m_afFormation[in ? ATTACKING_Y_A : DEFENDING_Y_A];
    const f32 yB = m_afFormation[in ? ATTACKING_Y_B : DEFENDING_Y_B];
    f32 along;
    f32 across;
    if (!frame.m_bRotated) {
        along = xNear + (xFar - xNear) * e;
        across = yA + (yB - yA) * d;
    } else {
        along = yA + (yB - yA) * e;
        across = xNear + (xFar - xNear) * d;
    }
    out.m_fX = along;

    const bool sweeper = frame.m_pTeam->HasSweeper();
    f32 width;
    if (in) {
        if (sweeper)
            width = IsCentreBack(m_iPosition) ? 1.1f : 1.25f;
        else if (frame.m_uState == 12 || frame.m_uState == 14 || frame.m_uState == 18 || frame.m_uState == 26)
            width = 0.8f;
        else
            width = m_iPosition == POSITION_FORWARD_OF_2 ? 0.6f : 1.1f;
    } else {
        const f32 base = sweeper && IsCentreBack(m_iPosition) ? 0.8f : m_iLine == LINE_DEFENCE ? 0.67f : 0.75f;
        width = 0.1f * out.m_fX / goalSpan + base;
    }
    out.m_fY = across * width;
    out.m_fZ = 0.0f;
    return true;
}

void ZrPlayerPositionComponent::KickOffOffset(const TargetFrame& frame, ZrVec3& out) const
{
    if (frame.m_bInPossession) {
        if (IsPlayer(frame.m_pTeam->GetKickOffTaker()))
            out = g_kGameMatchKickoffTackerPosition;
        else if (IsPlayer(frame.m_pTeam->GetKickOffReceiver()))
            out = g_kGameMatchKickoffReceiverPosition;
        else
            out = ZrVec3(m_afFormation[KICKOFF_IN_X], m_afFormation[KICKOFF_IN_Y], 0.0f);
    } else {
        out = ZrVec3(m_afFormation[KICKOFF_OUT_X], m_afFormation[KICKOFF_OUT_Y], 0.0f);
    }
    if (frame.m_bRotated) {
        const f32 x = out.m_fX;
        out.m_fX = out.m_fY;
        out.m_fY = x;
    }
}

void ZrPlayerPositionComponent::GoalAreaOffset(const TargetFrame& frame, ZrVec3& out) const
{
    const bool in = frame.m_bInPossession;
    if (!frame.m_bRotated) {
        const u32 zone = frame.m_pPitches->GetPitchZone(frame.m_kPitchId, true, frame.m_kReference);
        if (zone <= 2 && !in) {
            out = ZrVec3(m_afFormation[RESTART_OUT_X], m_afFormation[RESTART_OUT_Y], 0.0f);
            return;
        }
        if (zone >= 5 && zone <= 7 && in) {
            out = ZrVec3(m_afFormation[RESTART_IN_X], m_afFormation[RESTART_IN_Y], 0.0f);
            return;
        }
    }
    const ZrVec3& goal = frame.m_pPitch->GetSidePoint(in ? 1 : 0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    OpenPlayOffset(frame, Lerp(frame.m_kReference, goal, 0.4f), out);
}

bool ZrPlayerPositionComponent::ThrowInOffset(const TargetFrame& frame, ZrVec3& out) const
{
    if (m_iPosition == POSITION_GOALKEEPER || m_iPosition == POSITION_NONE || !m_pPositions)
        return false;
    const ZrVec3& p = frame.m_kReference;
    const bool below = frame.m_kCentre.m_fY > p.m_fY;
    const f32 along = frame.m_bRotated ? (p.m_fY - frame.m_kCentre.m_fY) / frame.m_fLength
                                       : (p.m_fX - frame.m_kCentre.m_fX) / frame.m_fLength;
    i32 position = m_iPosition;
    i32 side = m_iSide;
    i32 adjust = m_iTacticalAdjust;
    StepInForTaker(frame.m_pTeam, position, side);
    UseDefensiveMidfielderSlot(frame.m_pTeam, position, side, adjust);
    if (position == POSITION_SWEEPER)
        adjust = ADJUST_DEFENSIVE;
    else if (position == POSITION_WINGBACK || position == POSITION_FULLBACK || position == POSITION_WINGER)
        adjust = ADJUST_ATTACKING;
    f32 x = 0.0f;
    f32 y = 0.0f;
    if (position < 0 || side < 0 || adjust < 0 || m_iLine < 0 ||
        !m_pPositions->GetThrowinPosition(u32(position), u32(side), u32(m_iLine), u32(adjust), below,
                                          frame.m_bInPossession, along, &x, &y))
        return false;
    out = frame.m_bRotated ? ZrVec3(y, x, 0.0f) : ZrVec3(x, y, 0.0f);
    out.m_fX *= frame.m_fLength;
    out.m_fY *= frame.m_fWidth;
    return true;
}

bool ZrPlayerPositionComponent::CornerOffset(const TargetFrame& frame, ZrVec3& out) const
{
    if (!m_pPositions)
        return false;
    const bool below = frame.m_kCentre.m_fY > frame.m_kReference.m_fY;
    i32 position = m_iPosition;
    i32 side = m_iSide;
    i32 adjust = m_iTacticalAdjust;
    StepInForTaker(frame.m_pTeam, position, side);
    UseDefensiveMidfielderSlot(frame.m_pTeam, position, side, adjust);
    f32 x = 0.0f;
    f32 y = 0.0f;
    if (position < 0 || side < 0 || adjust < 0 ||
        !m_pPositions->GetCornerPosition(u32(position), u32(side), u32(adjust), below, frame.m_bInPossession, &x,
                                         &y))
        return false;
    out = ZrVec3(x * frame.m_fLength, y * frame.m_fWidth, 0.0f);
    return true;
}

bool ZrPlayerPositionComponent::FreeKickOffset(const TargetFrame& frame, ZrVec3& out) const
{
    if (!m_pPositions)
        return false;
    const ZrVec3& p = frame.m_kReference;
    const bool below = frame.m_kCentre.m_fY > p.m_fY;
    f32 x = 0.0f;
    f32 y = 0.0f;
    if (m_iPosition < 0 || m_iSide < 0 || m_iTacticalAdjust < 0 ||
        !m_pPositions->GetFreekickPosition(u32(m_iPosition), u32(m_iSide), u32(m_iTacticalAdjust), below,
                                           frame.m_bInPossession, &x, &y))
        return false;
    out = ZrVec3(x * frame.m_fLength, y * frame.m_fWidth, 0.0f);

    const f32 boxLength = frame.m_pPitch->m_afDimensions[ZrPitchInfo::BOX_LENGTH];
    f32 shift = 0.0f;
    bool central = false;
    if (frame.m_bInPossession) {
        const f32 line = frame.m_fGoalLine1 - boxLength;
        if (p.m_fX < line && m_iLine != LINE_DEFENCE)
            shift = p.m_fX - line;
        central = frame.m_pPitches->GetBoxFrontCornerB1(frame.m_kPitchId).m_fY < p.m_fY &&
                  p.m_fY < frame.m_pPitches->GetBoxFrontCornerA1(frame.m_kPitchId).m_fY;
    } else {
        const f32 line = frame.m_fGoalLine0 + boxLength;
        if (p.m_fX > line)
            shift = p.m_fX - line;
        central = frame.m_pPitches->GetBoxFrontCornerA0(frame.m_kPitchId).m_fY < p.m_fY &&
                  p.m_fY < frame.m_pPitches->GetBoxFrontCornerB0(frame.m_kPitchId).m_fY;
    }
    const f32 factor = central ? g_fGameMatchFreekickBallDistanceFactor : g_fGameMatchFreekickBallDistanceFactorWide;
    out.m_fX += factor * shift;
    return true;
}

void ZrPlayerPositionComponent::ApplyPositioningError(const TargetFrame& frame, ZrVec3& offset) const
{
    const u32 state = frame.m_uState;
    if (state == 4 || state == NO_TARGET_STATE || (state >= 37 && state <= 41))
        return;
    const bool kickOff = state <= 3 || state == 8 || state == 9 || state == 23;
    if (kickOff && frame.m_bInPossession &&
        (IsPlayer(frame.m_pTeam->GetKickOffTaker()) || IsPlayer(frame.m_pTeam->GetKickOffReceiver())))
        return;
    offset.m_fX += m_kPositioningError.m_fX;
    offset.m_fY += m_kPositioningError.m_fY;
    // Every other player stays in his own half at a kick-off.
    if (kickOff && offset.m_fX > -g_fGameMatchKickoffMinCentreDistance)
        offset.m_fX = -g_fGameMatchKickoffMinCentreDistance;
}

ZrVec3 ZrPlayerPositionComponent::GetTargetPosition(const ZrPlayerEntity& player, f32 seconds)
{
    const ZrVec3 position = player.GetTranslation();
    const ZrPlayerTasksComponent* tasks = player.GetTasksComponent();
    if (!tasks)
        return position;
    const ZrVec3 forward = player.GetForward();
    const ZrVec3& target = tasks->GetMoveTarget();
    f32 dx = target.m_fX - position.m_fX;
    f32 dy = target.m_fY - position.m_fY;
    const f32 d = std::sqrt(dx * dx + dy * dy);
    f32 reach = 0.6f * tasks->GetPresentSpeed() * seconds;
    if (d > 1.1920929e-7f && dx * forward.m_fX + dy * forward.m_fY >= 0.0f) {
        dx /= d;
        dy /= d;
        // He stops at the target rather than run past it.
        if (reach > d)
            reach = d;
    } else {
        const f32 f = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
        dx = f > 1.1920929e-7f ? forward.m_fX / f : 0.0f;
        dy = f > 1.1920929e-7f ? forward.m_fY / f : 0.0f;
    }
    return ZrVec3(position.m_fX + dx * reach, position.m_fY + dy * reach, position.m_fZ);
}
