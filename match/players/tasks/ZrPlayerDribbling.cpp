// ZrPlayerTasksComponent: running and dribbling with the ball: the dribble wish, the dribble by skill, whether he
// dribbles, the carry, the hold and the turn and run up-field.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"
#include "platform/ZrTypes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
using namespace ZrPlayerTargetFrames;

constexpr f32 DRIBBLE_PI = 3.14159265f;
constexpr f32 DRIBBLE_DEGREE = DRIBBLE_PI / 180.0f;

// The player's attributes the dribble draws on.
constexpr u32 DRIBBLE_ATTRIBUTE_DRIBBLING = 6;
constexpr u32 DRIBBLE_ATTRIBUTE_DECISIONS = 12;
constexpr u32 DRIBBLE_ATTRIBUTE_AGILITY = 14;
constexpr u32 DRIBBLE_ATTRIBUTE_FLAIR = 18;

constexpr u32 DRIBBLE_LINE_GOAL = 0;
constexpr u32 DRIBBLE_LINE_ATTACKER = 3;

f32 DribblePlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return std::sqrt(dx * dx + dy * dy);
}

// The point the distance from the player along the unit way to the target (the target itself at no length).
ZrVec3 DribbleTowards(const ZrVec3& from, const ZrVec3& to, f32 distance)
{
    const f32 d = DribblePlaneDistance(from, to);
    if (!(d > 0.0f))
        return ZrVec3(to.m_fX, to.m_fY, 0.0f);
    return ZrVec3(from.m_fX + (to.m_fX - from.m_fX) / d * distance, from.m_fY + (to.m_fY - from.m_fY) / d * distance,
                  0.0f);
}

bool DribbleIsTrick(const ZrPlayerAiComponent* ai)
{
    return ai && ai->GetCurrentAction() == ZrLabel8("DRIBBLINGTRICK");
}
} // namespace

bool ZrPlayerTasksComponent::UpdateDribbleWish()
{
    if (!m_pPlayer || !m_pTeam)
        return false;
    const i32 role = RoleOf(m_pPlayer);
    const ZrVec3& attacked = m_pTeam->GetAttackedGoal();
    // 1. The pressure clears a wish, active or not.
    f32 pressure = -1.0f;
    if (m_pTeam->IsInPossession()) {
        if (IsFacingPoint(attacked, 90.0f * DRIBBLE_DEGREE))
            pressure = 0.33f;
    } else if (role == 1 || role == 7) {
        pressure = 0.33f;
    } else if (role == 2) {
        pressure = 1.25f;
    } else if (role >= 3 && role <= 6) {
        pressure = 1.5f;
    } else if (role == 8) {
        pressure = 0.5f;
    } else if ((role >= 9 && role <= 11) || role > 14) {
        pressure = 0.67f;
    }
    if (pressure > 0.0f && IsOpponentClosingIn(pressure)) {
        ClearDribbleWish();
        return false;
    }
    // 2. An active wish holds.
    if (HasDribbleWish())
        return true;
    // 3. The chance and radius by the zone a second ahead.
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    const u32 zone = GetPitchZoneOf(ahead);
    f32 a = 1.75f;
    f32 b = 14.0f;
    const bool early = GetBallControlTime() < g_fGameMatchOnballDribbleTime;
    if (zone == 0) {
        a = 1.2f;
        b = 1.5f;
    } else if (zone <= 2) {
        a = 1.75f;
    } else if (zone <= 5) {
        a = early ? 1.1189f : 1.67f;
    } else if (zone == 6) {
        a = early ? 0.665f : 1.33f;
        b = 5.0f;
    } else {
        a = early ? 0.475f : 0.95f;
        b = 5.0f;
    }
    // 4. Room before him, and the mood.
    ZrPlayerEntity* near = nullptr;
    if (!FindGoalSideOpponentNear(ahead, 2.0f * b, near))
        a *= 2.5f;
    else if (FindGoalSideOpponentNear(ahead, b, near))
        a *= 0.75f;
    if (!IsInAttackingMood())
        a *= 0.75f;
    // 5. The role's factor and wish length.
    f32 length = g_fGameMatchIwanttodribbleMidTime;
    switch (role) {
    case 0:
        ClearDribbleWish();
        return false;
    case 1:
    case 7:
        a *= 1.67f;
        length = g_fGameMatchIwanttodribbleLongTime;
        break;
    case 2:
        a *= 1.5f;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        a *= 1.33f;
        length = g_fGameMatchIwanttodribbleShortTime;
        break;
    case 8:
        a *= 1.5f;
        length = g_fGameMatchIwanttodribbleLongTime;
        break;
    case 12:
    case 13:
    case 14:
        a *= 1.75f;
        length = g_fGameMatchIwanttodribbleShortTime;
        break;
    default:
        a *= 1.75f;
        break;
    }
    // 6. The facing of the attacked goal by the zone.
    const f32 g = std::fabs(GetPlaneAngleToPoint(*m_pPlayer, attacked));
    if (zone <= 1) {
        if (g < DRIBBLE_PI / 6.0f)
            a *= 1.8f;
        if (g < DRIBBLE_PI / 3.0f)
            a *= 1.5f;
        if (g > 2.0f * DRIBBLE_PI / 3.0f)
            a *= 0.75f;
    } else if (zone <= 4) {
        if (g < DRIBBLE_PI / 6.0f)
            a *= 1.5f;
        if (g < DRIBBLE_PI / 3.0f)
            a *= 1.25f;
        if (g > 2.0f * DRIBBLE_PI / 3.0f)
            a *= 0.5f;
    } else {
        if (g < DRIBBLE_PI / 6.0f)
            a *= 1.25f;
        if (g > 2.0f * DRIBBLE_PI / 3.0f)
            a *= 0.25f;
    }
    // 7. The wish counts from the next decision.
    if (ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DRIBBLING, a))
        ArmTimer(TIMER_DRIBBLE, length);
    return false;
}

bool ZrPlayerTasksComponent::DribbleBySkill()
{
    if (!m_pPlayer || !m_pTeam)
        return false;
    f32 f = 1.0f;
    if (!IsInAttackingMood()) {
        switch (m_pPlayer->GetLine()) {
        case DRIBBLE_LINE_GOAL:
            return false;
        case LINE_DEFENDER:
            f = 0.67f;
            break;
        case DRIBBLE_LINE_ATTACKER:
            f = 0.8f;
            break;
        default:
            break;
        }
    }
    if (IsOpponentClosingIn(1.0f))
        f *= 0.8f;
    else if (IsOpponentClosingIn(0.5f))
        f *= 0.67f;
    const ZrPlayerEntity* last = m_pTeam->GetDeepestDefender();
    if (last == m_pPlayer)
        f *= 1.1f;
    if (last) {
        const f32 d = std::min(std::fabs(last->GetTranslation().m_fX - m_vPosition.m_fX), 10.0f);
        f += (10.0f - d) * 0.02f;
    }
    if (ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_AGILITY, f) &&
        ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DRIBBLING, f))
        return true;
    return ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_AGILITY, f) &&
           ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_FLAIR, f);
}

bool ZrPlayerTasksComponent::ShouldDribble()
{
    if (!m_pPlayer || !m_pTeam || !m_pMatchActivity)
        return false;
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const ZrVec3& attacked = m_pTeam->GetAttackedGoal();
    // 1. How deep he stands in his side's shape, while their last man is nearer our target than our first.
    const ZrPlayerEntity* first = m_pTeam->GetMostAdvancedPlayer();
    const ZrPlayerEntity* last = m_pTeam->GetDeepestDefender();
    const ZrPlayerEntity* theirLast = opponents ? opponents->GetDeepestDefender() : nullptr;
    if (first && last && theirLast &&
        std::fabs(theirLast->GetTranslation().m_fX - attacked.m_fX) <
            std::fabs(first->GetTranslation().m_fX - attacked.m_fX)) {
        const f32 span = std::fabs(first->GetTranslation().m_fX - last->GetTranslation().m_fX);
        if (span > 0.0f) {
            const f32 p = 100.0f * std::fabs(first->GetTranslation().m_fX - m_vPosition.m_fX) / span;
            if (p < g_fGameMatchDebugDribbleMyTeamPercentageLimit && g_fGameMatchDebugDribbleBothTeamPercentageLimit > 25.0f)
                return false;
            if (p > g_fGameMatchDebugDribbleDefenderPercentageLimit && IsOpponentAhead(1.0f))
                return false;
        }
    }
    // 2. Not in a training match's state 45.
    if (m_pMatchActivity->IsReducedMode() && m_pMatchActivity->GetMatchState() == 45)
        return false;
    // 3. Facing away with a man before him and no skill to go past.
    if (!IsFacingPoint(attacked, 90.0f * DRIBBLE_DEGREE) && IsOpponentAhead(1.0f) &&
        !ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DRIBBLING, 1.0f))
        return false;
    // 4. A wish or the skill.
    if (UpdateDribbleWish() || DribbleBySkill())
        return true;
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    const u32 zone = GetPitchZoneOf(ahead);
    // 5. Not in attacking mood: the room ahead by the zone, then the skill by the line.
    if (!IsInAttackingMood()) {
        f32 test = 2.0f;
        f32 factor = 0.5f;
        if (zone <= 3) {
            test = 0.25f;
            factor = 1.0f;
        } else if (zone <= 5) {
            test = 0.5f;
            factor = 0.8f;
        } else if (zone == 6) {
            test = 1.0f;
            factor = 0.6f;
        }
        if (IsOpponentAhead(test))
            return false;
        const u32 line = m_pPlayer->GetLine();
        if (line == DRIBBLE_LINE_GOAL) {
            if (IsOpponentAhead(2.5f))
                return false;
            ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DECISIONS, 0.0f);
            return false;
        }
        if (line == LINE_DEFENDER || line == LINE_MIDFIELDER || line == DRIBBLE_LINE_ATTACKER) {
            const ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent();
            const ZrVec3 target = position && position->HasTarget() ? position->GetTarget() : ahead;
            if (DribblePlaneDistance(target, ahead) > 10.0f * factor)
                factor *= 0.8f;
            if (line == LINE_DEFENDER && !IsInAttackingMood())
                factor *= 0.8f;
        }
        return ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DECISIONS, factor);
    }
    // 6. In attacking mood.
    ZrPlayerEntity* goalSide = nullptr;
    if (!FindGoalSideOpponentNear(m_vPosition, 5.0f, goalSide))
        return !FindClosePass();
    if (IsFacingPoint(goalSide->GetTranslation(), DRIBBLE_PI / 3.0f))
        return false;
    if (FindClosePass()) {
        const u32 targetZone = GetPitchZoneOf(GetPassStartTarget());
        if (targetZone <= 2) {
            if (!ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DECISIONS, 1.0f) && !UpdateDribbleWish())
                return false;
        } else if (targetZone <= 5) {
            if (!UpdateDribbleWish())
                return false;
        } else {
            return false;
        }
    }
    if (zone <= 1)
        return true;
    f32 test = 2.0f;
    if (zone <= 3)
        test = 0.5f;
    else if (zone <= 5)
        test = 1.0f;
    else if (zone == 6)
        test = 1.5f;
    if (!IsOpponentAhead(test))
        return true;
    return ZrTeamComponent::SkillCheck(m_pPlayer, DRIBBLE_ATTRIBUTE_DECISIONS, 1.0f);
}

void ZrPlayerTasksComponent::SetMoveTargetIfChanged(const ZrVec3& point)
{
    const ZrVec3 ground(point.m_fX, point.m_fY, 0.0f);
    if (m_pPlayer) {
        const ZrVec3 at = m_pPlayer->GetTranslation();
        const f32 current = DribblePlaneDistance(at, m_vMoveTarget);
        if (current >= 5.0f && DribblePlaneDistance(at, ground) > 0.0f) {
            const f32 ax = m_vMoveTarget.m_fX - at.m_fX, ay = m_vMoveTarget.m_fY - at.m_fY;
            const f32 bx = ground.m_fX - at.m_fX, by = ground.m_fY - at.m_fY;
            const f32 angle = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
            if (angle <= 3.0f * DRIBBLE_PI / 32.0f)
                return;
        }
    }
    m_vPreviousMoveTarget = m_vMoveTarget;
    m_vMoveTarget = ground;
}

ZrVec3 ZrPlayerTasksComponent::GetAttackPoint() const
{
    return m_pTeam ? m_pTeam->GetAttackedGoal() : m_vPosition;
}

bool ZrPlayerTasksComponent::CarryBall()
{
    if (!m_pPlayer)
        return false;
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    // 1. Not while turning or in a trick.
    if (IsTurningOrTurnAction())
        return false;
    // 2. A leg started less than 2.5 s ago keeps its start.
    if (m_fDribbleTurnTime == FLT_MAX || !(m_fTime - m_fDribbleTurnTime < 2.5f))
        m_fDribbleTurnTime = m_fTime;
    // 3. The carry is reported.
    ReportMatchAction(11, false);
    if (!ai)
        return true;
    // 4. Sprinting with the ball he runs on 40 m along his facing.
    if (ai->GetSpeedIndex() == 3 && ai->GetBallAttachment() == BallLabel()) {
        const ZrVec3 forward = m_pPlayer->GetForward();
        const f32 norm = std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY);
        if (norm > 0.0f) {
            const ZrVec3 point(m_vPosition.m_fX + forward.m_fX / norm * 40.0f,
                               m_vPosition.m_fY + forward.m_fY / norm * 40.0f, 0.0f);
            m_vPreviousMoveTarget = m_vMoveTarget;
            m_vMoveTarget = point;
            RequestMove(point, 2, false);
        }
        return true;
    }
    // 5. Otherwise 20 m towards the attack point.
    if (DribbleIsTrick(ai))
        return true;
    SetMoveTargetIfChanged(DribbleTowards(m_vPosition, GetAttackPoint(), 20.0f));
    const bool sprinting = ai->GetCurrentAction() == ZrLabel8("SPRINT");
    const u32 mode = sprinting || (!IsOpponentAhead(1.0f) && IsOpponentCloseBehind(1.0f)) ? 2u : 1u;
    RequestMove(m_vMoveTarget, mode, false);
    return true;
}

bool ZrPlayerTasksComponent::CarryAndHold()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer)
        return false;
    CarryBall();
    if (!IsInFsmState(Task(TASK_HOLD_BALL)))
        ChangeTask(Task(TASK_HOLD_BALL), false);
    return true;
}

bool ZrPlayerTasksComponent::HoldBall()
{
    using namespace ZrMatchPlayerStates;
    ChangeTask(Task(TASK_HOLDING_BALL), false);
    return true;
}

bool ZrPlayerTasksComponent::ShouldTurnUpField()
{
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    // 1. Within the band of the attacked goal's width (the box's), his gait added.
    f32 gait = 0.0f;
    GetGaitFactor(gait);
    const f32 across = std::fabs(frame.Width(m_vPosition) - frame.Width(m_pTeam->GetAttackedGoal()));
    if (across + gait > 0.35f * std::fabs(frame.m_pPitch->m_afDimensions[ZrPitchInfo::BOX_WIDTH]))
        return false;
    // 2. Not out of a kick-off, nor late on the ball.
    if (frame.m_pMatch->GetPreviousState() == 3 || GetBallControlTime() > g_fGameMatchOnballTurnupfieldTime)
        return false;
    // 3. In attacking mood he turns.
    if (IsInAttackingMood())
        return true;
    // 4. Not from the attacked box.
    if (frame.Zone(m_vPosition) == 0)
        return false;
    // 5. By the counter-attack.
    if (!m_pTeam->IsCounterAttackOrdered()) {
        ZrVec3 line = m_vPosition;
        frame.SetLength(line, frame.Length(m_pTeam->GetAttackedGoal()));
        if (std::fabs(GetPlaneAngleToPoint(*m_pPlayer, line)) < DRIBBLE_PI / 3.0f)
            return false;
        return !IsOpponentCloseGoalSide(1.0f);
    }
    return !FindCounterPass();
}

bool ZrPlayerTasksComponent::RunUpField()
{
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    ZrVec3 target(m_vPosition.m_fX, m_vPosition.m_fY, 0.0f);
    frame.SetLength(target, frame.Length(target) + 20.0f * frame.AttackSign());
    frame.m_pPitches->MoveInside(frame.m_kPitchId, target, 2.0f);
    m_vPreviousMoveTarget = m_vMoveTarget;
    m_vMoveTarget = ZrVec3(target.m_fX, target.m_fY, 0.0f);
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    u32 mode = 0;
    if (ai && ai->GetSpeedIndex() == 3 && ai->GetBallAttachment() == BallLabel())
        mode = 2;
    else if (IsOpponentClosingIn(0.67f) || (ai && ai->GetCurrentAction() == ZrLabel8("RUN")))
        mode = 1;
    RequestMove(m_vMoveTarget, mode, false);
    return true;
}
