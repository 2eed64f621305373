// ZrPlayerTasksComponent: sliding tackles: the contact of "wait sliding tackle" (a carrier who holds the ball is
// always fouled, a miss can bring down another opponent), "wait sliding intercept" (the same contact without the
// foul) and the strike both share.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 SLIDE_REACH = 0.3f;
constexpr f32 SLIDE_CLOSE_REACH = 0.25f;
constexpr f32 SLIDE_TOUCH_AHEAD = 0.3f;
constexpr f32 SLIDE_STRIKE_ANGLE = 0.7853982f;
// A strike the player made himself is not struck again while it leaves his feet.
constexpr f32 SLIDE_RESTRIKE_GUARD = 0.3f;

bool IsSlideTackleAction(ZrLabel8 action)
{
    return action == ZrLabel8("SLIDINGTACKLE") || action == ZrLabel8("TACKLE") ||
           action == ZrLabel8("DEFENSIVETACKLE") || action == ZrLabel8("DEFENSIVETORUNTACKLE");
}

// No "touchball" key, or it lies less than 0.3 s ahead on the animation's clock.
bool IsTouchDue(const ZrPlayerEntity* player)
{
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(player);
    if (!animation)
        return true;
    const f32 key = animation->GetEventTime("touchball");
    return !(key > -FLT_MAX) || key < animation->GetTime() + SLIDE_TOUCH_AHEAD;
}

bool IsFallingPlayer(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks && tasks->IsInFsmState(Task(TASK_FALLING));
}

// A player the slide reaches lets the ball go and jumps over it when his roll passes and he may, else falls.
void BringDown(ZrPlayerEntity* player)
{
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!ai || !tasks)
        return;
    if (ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel())
        ai->ReleaseBallAndContinue();
    if (ZrTeamComponent::SkillCheck(player, 17, 0.67f) && ai->RunAnimation("JUMP", ZrLabel8(), true)) {
        tasks->ChangeTask(Task(TASK_JUMP), false);
        return;
    }
    if (ai->GetCurrentAction() != ZrLabel8("FALLFORWARDINJURED"))
        ai->RunAnimation("FALLFORWARDINJURED", ZrLabel8(), true);
    tasks->ChangeTask(Task(TASK_FALLING), false);
}
} // namespace

bool ZrPlayerTasksComponent::IsBallPlayerUnavailable(const ZrPlayerTasksComponent& carrier)
{
    if (carrier.IsInFsmState(Task(TASK_ORDER_HOLD)))
        return false;
    if (carrier.IsTurningOrTurnAction())
        return true;
    return carrier.IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET));
}

ZrVec3 ZrPlayerTasksComponent::GetCarrierLine(const ZrPlayerEntity* carrier) const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerTasksComponent* tasks = carrier ? carrier->GetTasksComponent() : nullptr;
    const auto unit = [](const ZrVec3& from, const ZrVec3& to, const ZrVec3& otherwise) {
        const ZrVec3 way(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
        const f32 length = way.Length();
        return length > 0.0f ? ZrVec3(way.m_fX / length, way.m_fY / length, 0.0f) : otherwise;
    };
    if (carrier && tasks && !tasks->IsTurningOrTurnAction()) {
        const ZrVec3 forward = carrier->GetForward();
        const ZrVec3& at = carrier->GetTranslation();
        if (tasks->IsInFsmState(Task(TASK_PASS_THE_BALL)))
            return tasks->m_pTargetPlayer ? unit(at, tasks->m_pTargetPlayer->GetTranslation(), forward) : forward;
        if (tasks->IsInFsmState(Task(TASK_SHOOT)) && tasks->m_pTeam)
            return unit(at, tasks->m_pTeam->GetAttackedGoal(), forward);
        return forward;
    }
    if (!ball || !m_pTeam)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    return unit(ball->GetTranslation(), m_pTeam->GetOwnGoal(), ZrVec3(0.0f, 0.0f, 0.0f));
}

bool ZrPlayerTasksComponent::WaitSlidingTackle()
{
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    ZrPlayerEntity* carrier = other ? GetBallPlayer(other) : nullptr;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!m_pPlayer || !ai || !ball || !m_pTeam)
        return true;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const ZrVec3& b = ball->GetTranslation();
    const ZrVec3 line = GetCarrierLine(carrier);
    const f32 dB = ZrPitchUtility::DistanceXY(at, b);
    if (!IsSlideTackleAction(ai->GetCurrentAction())) {
        // The approach: a nearer team-mate already on the carrier takes him (distances to the ball on the
        // pitch plane; the position component keeps none).
        const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
        const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
        if (marked != carrier) {
            for (u32 i = 0; i < m_pTeam->GetPlayerCount(); ++i) {
                const ZrPlayerEntity* mate = m_pTeam->GetPlayer(i);
                const ZrPlayerTasksComponent* tasks = mate ? mate->GetTasksComponent() : nullptr;
                if (!tasks || mate == m_pPlayer)
                    continue;
                if ((tasks->IsInFsmState(Task(TASK_WAIT_SLIDING_TACKLE)) ||
                     tasks->IsInFsmState(Task(TASK_WAIT_TACKLE))) &&
                    ZrPitchUtility::DistanceXY(mate->GetTranslation(), b) < dB) {
                    ChangeTask(Task(TASK_MARKING), false);
                    return true;
                }
            }
        }
        m_vSlideTarget = ZrVec3(b.m_fX + 0.5f * line.m_fX, b.m_fY + 0.5f * line.m_fY, b.m_fZ);
        if (!carrier)
            ChangeTask(Task(TASK_MARKING), false);
        // The close-down towards the tackle point needs the team's defending order, pressing and goal-side tests
        // and the defence-mode follow; until they land the approach stops here.
        return true;
    }
    // The contact.
    ZrPlayerAiComponent* carrierAi = ZrPlayerEntity::GetPlayerAiComponent(carrier);
    const bool holds = carrierAi && carrierAi->GetBallAttachment() == BallLabel();
    if (holds)
        m_vSlideTarget = ZrVec3(b.m_fX + 0.5f * dB * line.m_fX, b.m_fY + 0.5f * dB * line.m_fY, b.m_fZ);
    f32 r1 = dB;
    f32 r2 = 0.5f * ZrPitchUtility::DistanceXY(ai->GetBallPoint(), b);
    if (ZrTeamComponent::SkillCheck(carrier, 17, 1.0f)) {
        r1 *= 2.0f;
        r2 *= 2.0f;
    }
    const bool reach = r1 < SLIDE_REACH || r2 < SLIDE_REACH;
    if (reach && (IsTouchDue(m_pPlayer) || r1 < SLIDE_CLOSE_REACH)) {
        if (holds) {
            // Reaching a carrier who still holds the ball is always a foul.
            BringDown(carrier);
            CommitFoul(carrier);
        }
        SlideStrike();
        return true;
    }
    // The miss: the nearest opponent within reach is brought down.
    ZrPlayerEntity* nearest = other ? other->FindNearestPlayer(at, nullptr) : nullptr;
    if (nearest && !IsFallingPlayer(nearest)) {
        f32 dN = ZrPitchUtility::DistanceXY(at, nearest->GetTranslation());
        if (ZrTeamComponent::SkillCheck(nearest, 0, 1.0f))
            dN *= 1.6f;
        if (dN < 1.0f) {
            BringDown(nearest);
            if (!ZrTeamComponent::SkillCheck(m_pPlayer, 8, 1.5f))
                CommitFoul(nearest);
            ReportMatchAction(14, false);
            ReportMatchAction(13, false);
        }
    }
    MoveTo(m_vSlideTarget, false);
    return true;
}

bool ZrPlayerTasksComponent::WaitSlidingIntercept()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!m_pPlayer || !ai || !ball)
        return true;
    const ZrLabel8 action = ai->GetCurrentAction();
    if (!ai->IsInFsmState(Ai(AI_DOING_A_SLIDE_TACKLE)) && !IsSlideTackleAction(action) &&
        action != ZrLabel8("PANICCONTROLTACKLE")) {
        if (!TryInterceptOnPath())
            ChooseDefaultTask(false);
        return true;
    }
    const ZrVec3& b = ball->GetTranslation();
    const bool near = ZrPitchUtility::DistanceXY(ai->GetBallPoint(), b) < 0.8f ||
                      ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), b) < 0.5f;
    if (!near || !IsTouchDue(m_pPlayer))
        return true;
    if (ball->GetLastToucher() == m_pPlayer && ball->GetTimeSinceKick() < SLIDE_RESTRIKE_GUARD)
        return true;
    // The owner loses the ball with no foul.
    if (ZrPlayerEntity* owner = ball->GetOwnerPlayer(); owner && owner != m_pPlayer)
        BringDown(owner);
    SlideStrike();
    return true;
}

void ZrPlayerTasksComponent::SlideStrike()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer || !m_pTeam)
        return;
    // Struck to the side the gait leans to, a little farther with each draw.
    const ZrLabel8 gait = GetLocomotion();
    const f32 angle =
        gait == ZrLabel8("slow_run_left_side") || gait == ZrLabel8("run_left_side") ? SLIDE_STRIKE_ANGLE
                                                                                     : -SLIDE_STRIKE_ANGLE;
    const ZrVec3 f = m_pPlayer->GetForward();
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const ZrVec3 direction(f.m_fX * c - f.m_fY * s, f.m_fX * s + f.m_fY * c, 0.0f);
    const f32 k = 10.0f + 0.1f * f32(RandomPercent());
    const ZrVec3& at = m_pPlayer->GetTranslation();
    const ZrVec3 target(at.m_fX + k * direction.m_fX, at.m_fY + k * direction.m_fY, 0.0f);
    ZrTeamComponent* other = m_pTeam->GetOpponent();
    m_pTeam->UpdatePossession(m_pPlayer);
    if (other)
        other->UpdatePossession(nullptr);
    m_pTargetPlayer = nullptr;
    m_bTargetIsPosition = true;
    m_vTargetPosition = target;
    if (ZrPlayerEntity* owner = ball->GetOwnerPlayer())
        if (ZrPlayerAiComponent* ownerAi = ZrPlayerEntity::GetPlayerAiComponent(owner))
            ownerAi->ReleaseBallAndContinue();
    ball->SetLastTouchPlayer(m_pPlayer);
    if (other) {
        other->SetFocusPlayer(nullptr);
        other->SetReceiver(nullptr);
    }
    ZrPassCalculation::PassBallFromFeet(this, m_vTargetPosition, 0.67f, false);
    // A slide out of the stoppage state 32 restarts play.
    if (m_pMatchActivity->GetPreviousState() == 32) {
        m_pMatchActivity->ChangeMatchStateChecked(4);
    }
    m_pTeam->SetReceiver(m_pPlayer);
}
