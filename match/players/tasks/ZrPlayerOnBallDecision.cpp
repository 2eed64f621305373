// ZrPlayerTasksComponent: the on-ball decision: the entry, the role cascades (default and goalkeeper, defender,
// midfielder, forward), the decision after control, the ball about to leave the pitch and the candidate finders
// over the pass calculation's records.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"
#include "platform/ZrTypes.h"

#include <cfloat>
#include <cmath>

namespace
{
using namespace ZrPlayerTargetFrames;

constexpr f32 ONBALL_DEGREE = 0.017453292f;
// The two close searches that share the close record are told apart by their own bits.
constexpr u32 SEARCH_MUST_CLOSE = ZrPassCalculation::RECORD_COUNT;
constexpr u32 SEARCH_SAFE_CLOSE = ZrPassCalculation::RECORD_COUNT + 1;
// The ball counts as on the pitch within this margin outside its lines.
constexpr f32 PITCH_MARGIN = 0.18f;

bool IsTrick(const ZrPlayerAiComponent* ai)
{
    return ai && ai->GetCurrentAction() == ZrLabel8("DRIBBLINGTRICK");
}

// The AI keeps one locomotion: the upper body's is read from the same action.
bool IsSprinting(const ZrPlayerAiComponent* ai)
{
    return ai && ai->GetCurrentAction() == ZrLabel8("SPRINT");
}

bool IsInHands(const ZrPlayerAiComponent* ai)
{
    return ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallInHandsLabel();
}

bool IsAtFeet(const ZrPlayerAiComponent* ai)
{
    return ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
}

f32 Distance2D(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsDefenderRole(i32 role)
{
    return role >= 1 && role <= 6;
}

bool IsMidfielderRole(i32 role)
{
    return role >= 7 && role <= 11;
}

bool IsForwardRole(i32 role)
{
    return role >= 12 && role <= 14;
}
} // namespace

u32 ZrPlayerTasksComponent::GetPitchZoneOf(const ZrVec3& point) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return 4;
    return frame.Zone(point);
}

bool ZrPlayerTasksComponent::IsBusyWithOrder() const
{
    // The off-side trap, fake-run and warm-up orders keep no flag yet: only the last order names them, and it
    // stays after the order is done.
    return m_bRunOrder || m_bPassOrdered || m_bOrderPassToTarget || m_bOrderShootAtPosition ||
           IsTimerSet(TIMER_HOLD_UP);
}

//-----------------------------------------------------------------------------
// The finders
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::TakeCandidate(u32 record, u32 kind)
{
    const ZrPassCalculation* calculation = m_pPlayer ? m_pPlayer->GetPassCalculation() : nullptr;
    if (!calculation)
        return false;
    const ZrPassCalculation::PassCandidate& found = calculation->GetCandidate(record);
    if (!found.m_pkReceiver)
        return false;
    SetPassCandidate(found.m_pkReceiver, found.m_vTarget, found.m_bTargetIsPosition, kind);
    return true;
}

bool ZrPlayerTasksComponent::TryFinderThen(bool found, bool (ZrPlayerTasksComponent::*start)())
{
    return found && (this->*start)();
}

// Each finder: refused while busy with an order, its own preconditions, then its evaluation and its record.
#define ZR_FINDER_FRAME()                                                                                           \
    if (IsBusyWithOrder() || !m_pPlayer || !m_pTeam)                                                                \
        return false;                                                                                               \
    ZrPassCalculation* calculation = m_pPlayer->GetPassCalculation();                                              \
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);                               \
    if (!calculation)                                                                                               \
        return false;                                                                                               \
    (void)ai

bool ZrPlayerTasksComponent::FindPassKind0A()
{
    ZR_FINDER_FRAME();
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_NEAR_GOAL;
    calculation->ChoosePassNearGoal(m_pPlayer, *m_pTeam);
    return TakeCandidate(ZrPassCalculation::RECORD_NEAR_GOAL, PASS_KIND_0);
}

bool ZrPlayerTasksComponent::FindPassKind0B()
{
    ZR_FINDER_FRAME();
    if (IsTrick(ai) || IsSprinting(ai) || IsInHands(ai))
        return false;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!pitches || !ball ||
        !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), PITCH_MARGIN))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_FORWARD_OPTION;
    calculation->FindForwardPass(m_pPlayer, *m_pTeam);
    return TakeCandidate(ZrPassCalculation::RECORD_FORWARD_OPTION, PASS_KIND_0);
}

bool ZrPlayerTasksComponent::FindClosePass()
{
    ZR_FINDER_FRAME();
    if (IsTrick(ai) || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_CLOSE;
    calculation->FindClosePass(m_pPlayer, *m_pTeam, m_pLastPasser, m_fTime - GetTimeEntered());
    return TakeCandidate(ZrPassCalculation::RECORD_CLOSE, PASS_KIND_CLOSE);
}

bool ZrPlayerTasksComponent::FindBackPass()
{
    ZR_FINDER_FRAME();
    if (IsTrick(ai) || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_BACK;
    calculation->FindBackPass(m_pPlayer, *m_pTeam, m_pLastPasser, m_fTime - GetTimeEntered());
    return TakeCandidate(ZrPassCalculation::RECORD_BACK, PASS_KIND_BACK);
}

bool ZrPlayerTasksComponent::FindLongBall()
{
    ZR_FINDER_FRAME();
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || !frame.IsBigPitch())
        return false;
    const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
    if (owner && owner != m_pPlayer)
        return false;
    if (!owner) {
        ZrVec3 reception = frame.Ball();
        f32 time = 0.0f;
        if (!GetBallTarget(reception, time))
            reception = frame.Ball();
        if (Distance2D(reception, m_vPosition) > 8.0f)
            return false;
    }
    const ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent();
    const ZrVec3 ahead = position ? ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f) : m_vPosition;
    const u32 state = frame.m_uState;
    if (state == 4 && (IsAtFeet(ai) || IsInHands(ai))) {
        if (frame.Zone(ahead) > 2)
            return false;
        m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_WIDE;
        calculation->FindWidePass(m_pPlayer, *m_pTeam);
        const ZrPassCalculation::PassCandidate& found = calculation->GetCandidate(ZrPassCalculation::RECORD_WIDE);
        if (!found.m_pkReceiver || !IsFacingPoint(found.m_vTarget, 120.0f * ONBALL_DEGREE))
            return false;
        const f32 dx = std::fabs(found.m_vTarget.m_fX - ahead.m_fX);
        const f32 dy = std::fabs(found.m_vTarget.m_fY - ahead.m_fY);
        if (dx > dy)
            return false;
        // The attacked goal line taken at the pitch centre's y: the long ball goes at least twice as far as the
        // target lies from it.
        const ZrVec3 goalLine(m_pTeam->GetAttackedGoal().m_fX, frame.Centre().m_fY, 0.0f);
        const f32 toTarget = Distance2D(found.m_vTarget, m_vPosition);
        if (toTarget < 2.0f * Distance2D(found.m_vTarget, goalLine))
            return false;
        const bool lofted = m_pTeam->IsPassLaneBlocked(m_pPlayer, found.m_vTarget, 1.0f, 0.0f) || toTarget > 25.0f;
        return TakeCandidate(ZrPassCalculation::RECORD_WIDE, lofted ? PASS_KIND_LONG_LOFTED : PASS_KIND_LONG_LOW);
    }
    if (state != 4 && state != 24 && state != 28)
        return false;
    ZrVec3 point;
    f32 time = 0.0f;
    if (!GetMeetingPoint(point, time) || !IsFacingPoint(point, 60.0f * ONBALL_DEGREE) || point.m_fZ > 1.4f ||
        frame.Zone(point) > 2)
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_WIDE;
    calculation->FindWidePass(m_pPlayer, *m_pTeam);
    const ZrPassCalculation::PassCandidate& found = calculation->GetCandidate(ZrPassCalculation::RECORD_WIDE);
    if (!found.m_pkReceiver || !IsFacingPoint(found.m_vTarget, 120.0f * ONBALL_DEGREE))
        return false;
    return TakeCandidate(ZrPassCalculation::RECORD_WIDE, PASS_KIND_LONG_LOFTED);
}

bool ZrPlayerTasksComponent::FindTurningPass()
{
    ZR_FINDER_FRAME();
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_FIRST_TIME;
    calculation->FindFirstTimePass(m_pPlayer, *m_pTeam, m_pLastPasser);
    return TakeCandidate(ZrPassCalculation::RECORD_FIRST_TIME, PASS_KIND_TURNING);
}

bool ZrPlayerTasksComponent::FindPassKind6()
{
    ZR_FINDER_FRAME();
    if (IsTrick(ai) || IsSprinting(ai) || IsInHands(ai))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_FORWARD;
    calculation->ChooseForwardPass(m_pPlayer, *m_pTeam);
    return TakeCandidate(ZrPassCalculation::RECORD_FORWARD, PASS_KIND_6);
}

bool ZrPlayerTasksComponent::FindPassKind7()
{
    ZR_FINDER_FRAME();
    if (IsTrick(ai) || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_TO_FEET;
    calculation->ChoosePassToFeet(m_pPlayer, *m_pTeam, IsAtFeet(ai));
    return TakeCandidate(ZrPassCalculation::RECORD_TO_FEET, PASS_KIND_7);
}

bool ZrPlayerTasksComponent::FindSwitchPass()
{
    ZR_FINDER_FRAME();
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || !frame.IsBigPitch() || IsTrick(ai) || IsSprinting(ai))
        return false;
    if (m_pLastPasser && std::fabs(m_pLastPasser->GetTranslation().m_fY - m_vPosition.m_fY) > 32.0f)
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_SWITCH;
    calculation->FindSwitchPass(m_pPlayer, *m_pTeam, m_pLastPasser, m_fTime - GetTimeEntered());
    return TakeCandidate(ZrPassCalculation::RECORD_SWITCH, PASS_KIND_SWITCH);
}

bool ZrPlayerTasksComponent::FindMustClosePass()
{
    ZR_FINDER_FRAME();
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_bRotated || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << SEARCH_MUST_CLOSE;
    calculation->FindMustClosePass(m_pPlayer, *m_pTeam, m_pLastPasser, m_fTime - GetTimeEntered());
    if (TakeCandidate(ZrPassCalculation::RECORD_CLOSE, PASS_KIND_MUST_CLOSE))
        return true;
    // Always accepted: to the predicted point of the nearest team-mate, a metre inside the pitch.
    ZrPlayerEntity* mate = m_pTeam->FindNearestPlayer(m_vPosition, m_pPlayer);
    if (!mate)
        return false;
    ZrVec3 point = ZrPlayerPositionComponent::GetTargetPosition(*mate, 1.0f);
    frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, point, 1.0f);
    SetPassCandidate(mate, ZrVec3(point.m_fX, point.m_fY, 0.0f), true, PASS_KIND_MUST_CLOSE);
    return true;
}

bool ZrPlayerTasksComponent::FindMustClosePassAlt()
{
    ZR_FINDER_FRAME();
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_bRotated || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << SEARCH_SAFE_CLOSE;
    calculation->FindSafeClosePass(m_pPlayer, *m_pTeam, m_pLastPasser, m_fTime - GetTimeEntered());
    if (TakeCandidate(ZrPassCalculation::RECORD_CLOSE, PASS_KIND_MUST_CLOSE))
        return true;
    ZrPlayerEntity* mate = m_pTeam->FindNearestPlayer(m_vPosition, m_pPlayer);
    if (!mate)
        return false;
    ZrVec3 point = ZrPlayerPositionComponent::GetTargetPosition(*mate, 1.0f);
    frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, point, 1.0f);
    SetPassCandidate(mate, ZrVec3(point.m_fX, point.m_fY, 0.0f), true, PASS_KIND_MUST_CLOSE);
    return true;
}

bool ZrPlayerTasksComponent::FindPassTowardsGoal()
{
    ZR_FINDER_FRAME();
    if (!IsFacingPoint(m_pTeam->GetAttackedGoal(), 45.0f * ONBALL_DEGREE) || IsTrick(ai) || IsSprinting(ai) ||
        IsTurningOrTurnAction())
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_INTO_SPACE;
    calculation->ChoosePassIntoSpace(m_pPlayer, *m_pTeam);
    const ZrPassCalculation::PassCandidate& found = calculation->GetCandidate(ZrPassCalculation::RECORD_INTO_SPACE);
    if (!found.m_pkReceiver || !IsFacingPoint(found.m_vTarget, 60.0f * ONBALL_DEGREE) ||
        !IsFacingPoint(*found.m_pkReceiver, found.m_vTarget, 60.0f * ONBALL_DEGREE))
        return false;
    return TakeCandidate(ZrPassCalculation::RECORD_INTO_SPACE, PASS_KIND_TOWARDS_GOAL);
}

bool ZrPlayerTasksComponent::FindRestartPass()
{
    ZR_FINDER_FRAME();
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_LEAD_TOWARD_GOAL;
    calculation->ChooseLeadPassTowardGoal(m_pPlayer, *m_pTeam);
    return TakeCandidate(ZrPassCalculation::RECORD_LEAD_TOWARD_GOAL, PASS_KIND_RESTART);
}

bool ZrPlayerTasksComponent::FindCounterPass()
{
    ZR_FINDER_FRAME();
    if (!m_pTeam->IsCounterAttackOrdered() || IsTrick(ai) || IsSprinting(ai))
        return false;
    m_uAskedSearches |= 1u << ZrPassCalculation::RECORD_COUNTER;
    calculation->ChooseCounterPass(m_pPlayer, *m_pTeam, m_fTime - GetTimeEntered());
    return TakeCandidate(ZrPassCalculation::RECORD_COUNTER, PASS_KIND_COUNTER);
}

#undef ZR_FINDER_FRAME

//-----------------------------------------------------------------------------
// The starts the cascade ends in
//-----------------------------------------------------------------------------

//-----------------------------------------------------------------------------
// The entry and the cascades
//-----------------------------------------------------------------------------

ZrVec3 ZrPlayerTasksComponent::GetLookAheadPoint() const
{
    if (!m_pPlayer)
        return m_vPosition;
    const ZrVec3 forward = m_pPlayer->GetForward();
    const f32 length = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
    const ZrVec3 way =
        length > 0.0f ? ZrVec3(forward.m_fX / length, forward.m_fY / length, 0.0f) : ZrVec3(1.0f, 0.0f, 0.0f);
    return ZrVec3(m_vPosition.m_fX + 40.0f * way.m_fX, m_vPosition.m_fY + 40.0f * way.m_fY, 0.0f);
}

void ZrPlayerTasksComponent::DecideWithBall()
{
    if (!m_pPlayer)
        return;
    if (m_bPassOrdered) {
        if (!ChoosePass(false))
            ClearTargetFlags();
        return;
    }
    const i32 role = RoleOf(m_pPlayer);
    // A challenged carrier takes the duel towards the look-ahead point.
    if ((IsDefenderRole(role) || IsMidfielderRole(role) || IsForwardRole(role)) &&
        TryDribbleAgainstChallenger(GetLookAheadPoint()))
        return;
    if (IsDefenderRole(role))
        DecideWithBallDefender();
    else if (IsMidfielderRole(role))
        DecideWithBallMidfielder();
    else if (IsForwardRole(role))
        DecideWithBallForward();
    else
        DecideWithBallDefault();
}

bool ZrPlayerTasksComponent::DecideWithBallDefault()
{
    using namespace ZrMatchPlayerStates;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    if (IsInHands(ai)) {
        if (FindGoalkeeperRelease() && KickFromHands())
            return true;
        ChangeTask(Task(TASK_HOLDING_BALL), false);
        return true;
    }
    const ZrLabel8 locomotion = ai->GetCurrentAction();
    if (locomotion == ZrLabel8("SPRINT") || locomotion == ZrLabel8("RUN")) {
        RequestMove(m_vMoveTarget, locomotion == ZrLabel8("SPRINT") ? 2u : 1u, false);
        return true;
    }
    if (DecideBeforeLeavingPitch())
        return true;
    if (TryFinderThen(FindPassKind0B(), &ZrPlayerTasksComponent::StartPass))
        return true;
    if (IsOpponentClosingIn(1.5f) && ClearBall())
        return true;
    if (TryFinderThen(FindClosePass(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindCounterPass(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindPassKind7(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindPassKind6(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindPassTowardsGoal(), &ZrPlayerTasksComponent::StartPassWithoutTurning))
        return true;
    if (ShouldDribble())
        return CarryBall();
    return ClearBall();
}

bool ZrPlayerTasksComponent::DecideWithBallDefender()
{
    using namespace ZrMatchPlayerStates;
    if (DecideBeforeLeavingPitch() || TryShot())
        return true;
    if (TryFinderThen(FindCounterPass(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindPassKind0A(), &ZrPlayerTasksComponent::StartPassDirect))
        return true;
    if (ShouldAttackDribble()) {
        ++m_uAttackDribbleReports;
        ReportMatchAction(11, false);
        return true;
    }
    const u32 zone = GetPitchZoneOf(m_vPosition);
    if (zone <= 1) {
        if (FindLongBall())
            return StartLongBall();
        if (FindClosePass())
            return StartPass();
    } else {
        if (ShouldTurnUpField())
            return RunUpField();
        if (FindClosePass())
            return StartPass();
        if (m_uOptionCycle == 0) {
            if (FindPassKind0B())
                return StartPass();
            if (FindPassTowardsGoal() && StartPassWithoutTurning())
                return true;
            ++m_uOptionCycle;
        } else if (m_uOptionCycle == 1) {
            if (FindPassKind7() || FindPassKind6())
                return StartPass();
            m_uOptionCycle = 0;
        } else {
            m_uOptionCycle = 0;
        }
    }
    if (IsDangerClose()) {
        if (ClearBall())
            return true;
    } else if (IsInFsmState(Task(TASK_PASS_THE_BALL))) {
        return false;
    }
    return ShouldDribble() ? CarryBall() : CarryAndHold();
}

bool ZrPlayerTasksComponent::DecideWithBallMidfielder()
{
    using namespace ZrMatchPlayerStates;
    if (DecideBeforeLeavingPitch())
        return true;
    if (ShouldTurnUpField())
        return RunUpField();
    if (TryShot())
        return true;
    if (TryFinderThen(FindCounterPass(), &ZrPlayerTasksComponent::StartPass) ||
        TryFinderThen(FindPassKind0A(), &ZrPlayerTasksComponent::StartPassDirect))
        return true;
    if (ShouldAttackDribble()) {
        ++m_uAttackDribbleReports;
        ReportMatchAction(11, false);
        return true;
    }
    // Group 3's danger test: a clearance that starts ends the decision; in no danger an ongoing pass does too.
    // 1 ended (with the result in out), 0 goes on.
    bool result = false;
    const auto dangerTest = [this, &result]() -> bool {
        if (IsDangerClose()) {
            if (ClearBall()) {
                result = true;
                return true;
            }
            m_uOptionCycle = 0;
            return false;
        }
        if (IsInFsmState(Task(TASK_PASS_THE_BALL)))
            return true;
        m_uOptionCycle = 0;
        return false;
    };
    const u32 zone = GetPitchZoneOf(m_vPosition);
    if (zone <= 2) {
        if (FindPassKind0B())
            return StartPass();
        if (FindLongBall())
            return StartLongBall();
        if (FindClosePass())
            return StartPass();
    } else if (zone <= 4) {
        switch (m_uOptionCycle) {
        case 0:
            if (FindPassKind0B() || FindBackPass())
                return StartPass();
            ++m_uOptionCycle;
            break;
        case 1:
            if (FindClosePass() || FindPassKind7())
                return StartPass();
            ++m_uOptionCycle;
            break;
        case 2:
            if (FindPassTowardsGoal() && StartPassWithoutTurning())
                return true;
            if (FindPassKind6())
                return StartPass();
            ++m_uOptionCycle;
            break;
        case 3:
            if (FindSwitchPass())
                return StartPass();
            if (dangerTest())
                return result;
            break;
        default:
            m_uOptionCycle = 0;
            break;
        }
    } else {
        switch (m_uOptionCycle) {
        case 0:
            if (IsFacingPoint(m_pTeam ? m_pTeam->GetAttackedGoal() : m_vPosition, 90.0f * ONBALL_DEGREE)) {
                if (FindBackPass())
                    return StartPass();
            } else if (FindPassKind0B()) {
                return StartPass();
            }
            if (FindPassTowardsGoal() && StartPassWithoutTurning())
                return true;
            ++m_uOptionCycle;
            break;
        case 1:
            if (FindClosePass() || FindPassKind7())
                return StartPass();
            ++m_uOptionCycle;
            break;
        case 2:
            if (FindPassKind6())
                return StartPass();
            if (dangerTest())
                return result;
            break;
        default:
            m_uOptionCycle = 0;
            break;
        }
    }
    if (ShouldDribble() || zone <= 2)
        return CarryBall();
    if (zone <= 4 && IsInAttackingMood())
        return CarryBall();
    return CarryAndHold();
}

bool ZrPlayerTasksComponent::DecideWithBallForward()
{
    using namespace ZrMatchPlayerStates;
    if (DecideBeforeLeavingPitch())
        return true;
    if (ShouldTurnUpField())
        return RunUpField();
    if (TryShot())
        return true;
    if (TryFinderThen(FindPassKind0A(), &ZrPlayerTasksComponent::StartPassDirect))
        return true;
    if (ShouldAttackDribble()) {
        ++m_uAttackDribbleReports;
        ReportMatchAction(11, false);
        return true;
    }
    if (TryFinderThen(FindCounterPass(), &ZrPlayerTasksComponent::StartPass))
        return true;
    const u32 zone = GetPitchZoneOf(m_vPosition);
    if (zone <= 2) {
        if (FindPassKind0B())
            return StartPass();
        if (FindLongBall())
            return StartLongBall();
        if (FindClosePass())
            return StartPass();
    } else if (zone <= 6) {
        if (m_uOptionCycle == 0) {
            if (FindPassKind0B() || FindBackPass())
                return StartPass();
            ++m_uOptionCycle;
        } else if (m_uOptionCycle == 1) {
            if (FindClosePass() || FindPassKind7())
                return StartPass();
            m_uOptionCycle = 0;
        } else {
            m_uOptionCycle = 0;
        }
    } else if (FindPassKind0B() || FindPassKind7()) {
        return StartPass();
    }
    if (ShouldDribble())
        return CarryBall();
    if (m_pTeam && !IsFacingPoint(m_pTeam->GetAttackedGoal(), 90.0f * ONBALL_DEGREE) &&
        IsFacingPoint(m_pTeam->GetOwnGoal(), 90.0f * ONBALL_DEGREE)) {
        ChangeTask(Task(TASK_ORDER_HOLD), false);
        return true;
    }
    return CarryBall();
}

void ZrPlayerTasksComponent::DecideAfterControl()
{
    using namespace ZrMatchPlayerStates;
    if (m_pPlayer && m_pPlayer->IsGoalkeeper()) {
        DecideWithBallDefault();
        return;
    }
    if (FindPassKind7() || FindBackPass() || FindClosePass()) {
        StartPass();
        return;
    }
    if (FindPassTowardsGoal() && StartPassWithoutTurning())
        return;
    ChangeTask(Task(TASK_ORDER_HOLD), false);
}

bool ZrPlayerTasksComponent::DecideBeforeLeavingPitch()
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return false;
    if ((!frame.IsBigPitch() && frame.m_uState == 45) || frame.m_uState == 29 || m_bAttackGoalOrder)
        return false;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    const bool controlling = animation && animation->IsControllingBall();
    f32 s = 0.0f;
    GetGaitFactor(s);
    if (m_bSlowApproach && controlling)
        s = 0.4f;
    ZrVec3 reception;
    f32 time = 0.0f;
    if (!GetBallTarget(reception, time) || time > m_fTime + 3.0f)
        return false;
    const bool atFeet = IsAtFeet(ai);
    const ZrVec3 from = atFeet ? frame.Ball() : reception;
    const ZrVec3 forward = m_pPlayer->GetForward();
    const f32 norm = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
    const f32 ahead = norm > 0.0f ? (1.5f * s + 1.5f) / norm : 0.0f;
    const ZrVec3 test(from.m_fX + forward.m_fX * ahead, from.m_fY + forward.m_fY * ahead, 0.0f);
    if (frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, test, PITCH_MARGIN))
        return false;
    if (m_iSpeedIndex > 2)
        m_iSpeedIndex = 2;
    if (m_bSlowApproach && controlling)
        return false;
    if (atFeet) {
        if (IsTrick(ai) || (animation && (animation->IsTurning() || animation->IsKickingBall())))
            return false;
        if ((FindLongBall() && StartLongBall()) ||
            TryFinderThen(FindPassKind0B(), &ZrPlayerTasksComponent::StartPass) ||
            TryFinderThen(FindClosePass(), &ZrPlayerTasksComponent::StartPass) ||
            TryFinderThen(FindCounterPass(), &ZrPlayerTasksComponent::StartPass) ||
            TryFinderThen(FindPassKind7(), &ZrPlayerTasksComponent::StartPass) ||
            TryFinderThen(FindPassKind6(), &ZrPlayerTasksComponent::StartPass) ||
            TryFinderThen(FindPassTowardsGoal(), &ZrPlayerTasksComponent::StartPassWithoutTurning))
            return true;
        m_vBallPoint = frame.Ball();
        if (m_pTeam)
            m_pTeam->SetReceiver(m_pPlayer);
        return false;
    }
    if (TryShot() || (FindLongBall() && StartLongBall()) || (FindTurningPass() && ChoosePass(false)) ||
        (ShouldClear() && ClearBall()))
        return true;
    // Beyond a goal line: a cross at the attacked goal, a clearance at the own; over a touch line nothing.
    const f32 attacked = frame.Length(m_pTeam->GetAttackedGoal());
    const f32 own = frame.Length(m_pTeam->GetOwnGoal());
    const f32 x = frame.Length(test);
    const bool beyondAttacked = attacked > own ? x > attacked : x < attacked;
    const bool beyondOwn = attacked > own ? x < own : x > own;
    if (beyondAttacked)
        return CrossIntoBox();
    if (beyondOwn)
        return ClearBall();
    return false;
}

void ZrPlayerTasksComponent::DecideOnArrival()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || !m_pMatchActivity)
        return;
    ZrVec3 reception;
    f32 time = 0.0f;
    const bool planned = GetBallTarget(reception, time);
    if (DecideBeforeLeavingPitch())
        return;
    const u32 state = m_pMatchActivity->GetMatchState();
    if (m_pMatchActivity->IsReducedMode() && state == 45) {
        if (IsFacingPassTarget(reception) && IsMoving()) {
            if (FindTurningPass() && ChoosePass(false))
                return;
            RequestMove(reception, u32(m_iSpeedIndex), false);
            m_bSlowApproach = true;
            ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
        }
        return;
    }
    if (!planned) {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
        if (ai && ai->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)))
            GoForBall();
        return;
    }
    if (!IsFacingPassTarget(reception)) {
        // Out of a kick-off the first-time pass puts the ball in play.
        if (m_pMatchActivity->GetPreviousState() == 3) {
            m_pMatchActivity->ChangeMatchStateChecked(4);
            if (FindMustClosePass() && StartFirstTimePass())
                return;
        }
        if (ShouldClear())
            ClearBall();
        return;
    }
    if (TryShot() || (FindLongBall() && StartLongBall()) || (FindTurningPass() && ChoosePass(false)))
        return;
    if (ShouldClear())
        ClearBall();
}
