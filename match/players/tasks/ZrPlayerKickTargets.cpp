// ZrPlayerTasksComponent: where a pass receiver will meet the ball, the player's own meeting point with it, and his
// playing skill.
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
#include "match/helpers/ZrMatchPositioning.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 RECEIVER_FACING_GOAL = 1.0471976f;
constexpr f32 TOWARD_GOAL = 0.25f;
constexpr f32 SEARCH_END = 15.0f;
constexpr f32 DEGREES_PER_RADIAN = 57.29578f;

ZrVec3 FlatUnit(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY);
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, 0.0f) : ZrVec3(0.0f, 0.0f, 0.0f);
}

// The vector turned about the vertical by the angle.
ZrVec3 Turned(const ZrVec3& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return ZrVec3(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c, 0.0f);
}

bool OneOf(ZrLabel8 label, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (label == ZrLabel8(name))
            return true;
    return false;
}
} // namespace

f32 ZrPlayerTasksComponent::ReceptionStep(const ZrPlayerEntity& receiver, ZrVec3& direction)
{
    direction = FlatUnit(receiver.GetForward());
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&receiver);
    const ZrLabel8 action = ai ? ai->GetCurrentAction() : ZrLabel8();
    const u32 gait = ai ? ai->GetAnimationSpeedIndex() : ZrPersonAiComponent::SPEED_NONE;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(&receiver);
    if (action == ZrLabel8("STANCE") || (animation && animation->IsStanding()))
        return 0.33f;
    if (action == ZrLabel8("WALK") || (action == ZrLabel8("JUMP") && gait == 0))
        return 0.5f;
    if (action == ZrLabel8("SLOWRUN") || (action == ZrLabel8("JUMP") && gait == 1))
        return 0.8f;
    if (action == ZrLabel8("RUN") || (action == ZrLabel8("JUMP") && gait == 2))
        return 1.2f;
    if (action == ZrLabel8("SPRINT") || (action == ZrLabel8("JUMP") && gait == 3))
        return 1.5f;
    if (action == ZrLabel8("WALKBACKWARD"))
        return 0.0f;
    if (action == ZrLabel8("SLOWRUNBACKWARD"))
        return -0.2f;
    if (action == ZrLabel8("RUNBACKWARD"))
        return -0.4f;
    // Sideways steps: a left step turns the way by -pi/2.
    if (OneOf(action, {"WALKSIDELEFT", "WALKSIDERIGHT"})) {
        direction = Turned(direction, action == ZrLabel8("WALKSIDELEFT") ? -HALF_PI : HALF_PI);
        return 0.2f;
    }
    if (OneOf(action, {"SLOWRUNSIDELEFT", "SLOWRUNSIDERIGHT", "RUNSIDELEFT", "RUNSIDERIGHT"})) {
        const bool left = action == ZrLabel8("SLOWRUNSIDELEFT") || action == ZrLabel8("RUNSIDELEFT");
        direction = Turned(direction, left ? -HALF_PI : HALF_PI);
        return 0.5f;
    }
    const bool withBall = ai && ai->GetBallAttachment() == ZrLabel8("ball");
    if (!withBall && OneOf(action, {"TURN90LEFT", "TURN90RIGHT"})) {
        direction = Turned(direction, action == ZrLabel8("TURN90LEFT") ? -HALF_PI : HALF_PI);
        return 0.4f;
    }
    if (OneOf(action, {"TURN180LEFT", "TURN180RIGHT", "TURN180RIGHTSTANCESLOWRUN", "TURN180LEFTSTANCESLOWRUN",
                       "TURN90LEFTSTANCESLOWRUN", "TURN90RIGHTSTANCESLOWRUN", "TURN90RIGHTSTANCEWALK",
                       "TURN90LEFTSTANCEWALK", "TURN180STANCEWALK", "TURN180FORWARDTOBACKWARD_RIGHT",
                       "TURN180FORWARDTOBACKWARD_LEFT", "DEFENSIVEWALL", "VOLLEY_KICK_FORWARD", "TACKLE",
                       "DEFENSIVETACKLE", "DEFENSIVETORUNTACKLE", "WALKINJUREDONPITCH", "SLOWRUNINJUREDONPITCH"}) ||
        (animation && animation->IsFalling()))
        return 0.4f;
    return 0.33f;
}

void ZrPlayerTasksComponent::PredictReceptionPoint(const ZrPlayerEntity& receiver, ZrVec3& out, f32& angle) const
{
    angle = 0.0f;
    ZrVec3 direction;
    f32 s = ReceptionStep(receiver, direction);
    const ZrVec3 at = receiver.GetTranslation();
    ZrVec3 base = at;
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(&receiver);
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(receiver, 1.0f);
    if (receiver.IsGoalkeeper() && animation && animation->IsSavingBall()) {
        base = ahead;
        s = 0.0f;
    }
    const ZrVec3 p0(base.m_fX + s * direction.m_fX, base.m_fY + s * direction.m_fY, 0.0f);
    const ZrVec3 goal = m_pTeam ? m_pTeam->GetAttackedGoal() : ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 u = FlatUnit(ZrVec3(goal.m_fX - ahead.m_fX, goal.m_fY - ahead.m_fY, 0.0f));
    ZrVec3 result = p0;
    const u32 state = m_pMatchActivity ? m_pMatchActivity->GetMatchState() : 4;
    if (IsFacingPoint(receiver, goal, RECEIVER_FACING_GOAL) && state != 3) {
        // Along his run while no opponent gets there first.
        const ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
        const ZrPlayerTasksComponent* tasks = receiver.GetTasksComponent();
        const bool pressed = IsOpponentClosingIn(1.0f);
        ZrVec3 q = p0;
        for (f32 k = 2.0f; k < SEARCH_END; k += 2.0f) {
            f32 t = k + s;
            if (!pressed)
                t *= 0.5f;
            const ZrVec3 p(at.m_fX + t * direction.m_fX, at.m_fY + t * direction.m_fY, 0.0f);
            result = p;
            const ZrPlayerEntity* nearest = other ? other->FindNearestPlayer(p, m_pPlayer) : nullptr;
            if (nearest) {
                const ZrVec3 m = ZrPlayerPositionComponent::GetTargetPosition(*nearest, 1.0f);
                const f32 counted = IsFacingPoint(receiver, m, HALF_PI) ? t : 0.0f;
                if (0.9f * ZrPitchUtility::DistanceXY(p, m) < ZrPitchUtility::DistanceXY(p, at) + counted) {
                    result = q;
                    break;
                }
            }
            q = p;
            if (tasks && tasks->IsOpponentClosingIn(0.5f))
                break;
        }
    }
    result = ZrVec3(result.m_fX + TOWARD_GOAL * u.m_fX, result.m_fY + TOWARD_GOAL * u.m_fY, 0.0f);
    if (s > 0.4f && m_pPlayer) {
        // At the point, between the way back to the passer a second ahead and the way to the attacked goal.
        const ZrVec3 passer = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
        const ZrVec3 a = FlatUnit(ZrVec3(passer.m_fX - result.m_fX, passer.m_fY - result.m_fY, 0.0f));
        const ZrVec3 b = FlatUnit(ZrVec3(goal.m_fX - result.m_fX, goal.m_fY - result.m_fY, 0.0f));
        const f32 c = a.m_fX * b.m_fX + a.m_fY * b.m_fY;
        angle = std::acos(c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c) * DEGREES_PER_RADIAN;
    }
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (pitches && m_pMatchActivity && !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), result, 0.18f))
        pitches->MoveInside(m_pMatchActivity->GetPitchId(), result, 1.0f);
    out = result;
}

bool ZrPlayerTasksComponent::GetMeetingPoint(ZrVec3& point, f32& time) const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (ball && m_pPlayer && ball->GetOwnerPlayer() == m_pPlayer) {
        point = ball->GetTranslation();
        time = m_fTime;
        return true;
    }
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !ai->GetContactPlan().m_vContactPoint.IsSet() || ai->GetContactPlan().m_fContactTime < 0.0f)
        return false;
    point = ai->GetContactPlan().m_vContactPoint;
    time = ai->GetContactPlan().m_fContactTime;
    return true;
}

f32 ZrPlayerTasksComponent::GetPlayingSkill5() const
{
    if (!m_pPlayer)
        return 85.0f;
    const u32 line = m_pPlayer->GetLine();
    if (line == ZrPlayerEntity::LINE_BENCH || line == ZrPlayerEntity::LINE_OFF || line == 6)
        return 0.0f;
    return ZrTeamComponent::GetPlayingAttribute(m_pPlayer, 5);
}

void ZrPlayerTasksComponent::SpendEnergy(f32 amount)
{
    constexpr u32 ATTRIBUTE_STAMINA = 2;
    ZrPlayerDataComponent* data = m_pPlayer ? m_pPlayer->GetDataComponent() : nullptr;
    if (!data)
        return;
    data->SetEnergy(ZrMatchPositioning::GetEnergyAfterPlay(
        m_pPlayer->GetEnergy(), m_pPlayer->GetAttributeValue(ATTRIBUTE_STAMINA), amount, m_pPlayer->GetLine() == 0));
}

void ZrPlayerTasksComponent::SetMarkAssignment(ZrPlayerEntity* marked, f32 x, f32 y, f32 z, f32 weight)
{
    if (ZrPlayerMarkingComponent* marking = m_pPlayer ? m_pPlayer->GetMarkingComponent() : nullptr)
        marking->SetMarkedAttacker(marked, ZrVec3(x, y, z), weight);
}
