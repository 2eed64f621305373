// ZrPlayerTasksComponent: running to the ball: the touch of a tackling player, the loose-ball run's entry, the slide
// to intercept and the states "run to the ball", "receive the ball" and "miss the ball".
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ai/ZrBallContactPlan.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <cmath>
#include <vector>

namespace
{
constexpr f32 TACKLE_TOUCH_MARGIN = 0.5f;
constexpr f32 TACKLE_TOUCH_AFTER_KICK = 0.2f;
// A free ball slower than this, this near him, is walked up to when no contact is planned.
constexpr f32 LYING_BALL_SPEED = 0.25f;
constexpr f32 LYING_BALL_DISTANCE = 1.5f;
} // namespace

bool ZrPlayerTasksComponent::TryTackleTouch()
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ai || !ball)
        return false;
    const ZrLabel8 action = ai->GetCurrentAction();
    if (action != ZrLabel8("TACKLE") && action != ZrLabel8("DEFENSIVETACKLE") &&
        action != ZrLabel8("DEFENSIVETORUNTACKLE"))
        return false;
    const f32 d = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    if (d < StepDisplacement() + TACKLE_TOUCH_MARGIN && ball->GetTimeSinceKick() > TACKLE_TOUCH_AFTER_KICK) {
        // The gait the tackle runs on: the AI's while one plays under it, else the run's speed index.
        const u32 playing = ai->GetAnimationSpeedIndex();
        const u32 speed = playing < 4 ? playing : u32(m_iSpeedIndex < 0 ? 0 : m_iSpeedIndex);
        m_fLastTacklePower = speed == 3 ? 4.5f : speed == 2 ? 3.0f : speed == 1 ? 2.5f : 1.5f;
        TouchBall(m_fLastTacklePower);
        ReactToArrivingBall();
    }
    return true;
}

bool ZrPlayerTasksComponent::GetBallTarget(ZrVec3& point, f32& time) const
{
    if (GetMeetingPoint(point, time))
        return true;
    // Else where his side's race expects him to meet it.
    std::vector<ZrTeamComponent::Interceptor> entries;
    if (!m_pTeam || !m_pTeam->GetInterceptors(entries))
        return false;
    for (const ZrTeamComponent::Interceptor& entry : entries)
        if (entry.m_pPlayer == m_pPlayer) {
            point = entry.m_kPoint;
            time = entry.m_fTime;
            return true;
        }
    return false;
}

bool ZrPlayerTasksComponent::GoForBall()
{
    using namespace ZrMatchPlayerStates;
    ++m_uGoForBall;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !m_pPlayer || !m_pTeam || !pitches)
        return false;
    const f32 sinceKick = ball->GetTimeSinceKick();
    const bool orderRun = IsInFsmState(Task(TASK_ORDER_RUN));
    if ((IsInFsmState(Task(TASK_WAIT_RECEIVE)) || GetNextFsmState() == &Task(TASK_WAIT_RECEIVE)) && sinceKick < 0.1f)
        RequestMove(ball->GetPlayerVector(), 0, true);
    // Just kicked: his side may still be passing it to someone else.
    if ((sinceKick < 0.2f && !m_pTeam->IsInPossession()) || sinceKick < 0.1f)
        return false;
    if (ShouldLeaveBall() && !orderRun) {
        RequestMove(m_vMoveTarget, 2, true);
        ChangeTask(Task(TASK_LEAVE_THE_BALL), false);
        return true;
    }
    if (IsInFsmState(Task(TASK_FALLING)))
        return false;
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const bool side = m_pTeam->GetSideFlag();
    ZrVec3 target;
    f32 time = 0.0f;
    bool careful = false;
    if (m_pMatchActivity->GetMatchState() == 45) {
        if (!GetBallTarget(target, time))
            target = ball->GetTranslation();
        careful = true;
    } else {
        if (!GetBallTarget(target, time))
            return false;
        const f32 mine = time - m_fTime;
        const u32 zone = pitches->GetPitchZone(pitch, side, target);
        const ZrTeamComponent* other = m_pTeam->GetOpponent();
        const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
        const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
        for (u32 i = 0; other && !m_pTeam->IsInPossession() && i < other->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* opponent = other->GetPlayer(i);
            const ZrPlayerTasksComponent* tasks = opponent ? opponent->GetTasksComponent() : nullptr;
            ZrVec3 theirPoint;
            f32 theirTime = 0.0f;
            if (!tasks || !tasks->GetBallTarget(theirPoint, theirTime))
                continue;
            const f32 theirs = theirTime - m_fTime;
            if (zone >= 5) {
                if (theirs < mine)
                    return false;
            } else if (opponent == marked && target.m_fZ < g_fPlayerHeadingBallLimit) {
                // His own man he challenges when clearly first, else leaves to the race.
                if (0.9f * theirs < mine && !orderRun)
                    return DecideChallengeReception(mine);
            } else if (0.95f * theirs < mine) {
                return false;
            }
        }
        if (IsBallLeftToOthers() && m_pTeam->GetReceiver() != m_pPlayer)
            return false;
        if (zone <= 2)
            RaiseSpeedIndex();
        const ZrPlayerEntity* nearest = other ? other->FindNearestPlayer(target, nullptr) : nullptr;
        const f32 own = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), target);
        if (IsOpponentClosingIn(0.67f) ||
            (nearest && ZrPitchUtility::DistanceXY(nearest->GetTranslation(), target) < 1.2f * own))
            m_iSpeedIndex = 2;
        if (own < 1.5f)
            m_iSpeedIndex = 1;
        careful = !CanRunOntoBall();
    }
    // The careful approach runs no harder than a slow run.
    const i32 speed = careful && m_iSpeedIndex > 1 ? 1 : m_iSpeedIndex;
    if (!RequestBallRun(target, u32(speed < 0 ? 0 : speed), careful))
        return true;
    m_bSlowApproach = careful;
    if (!orderRun && !IsInFsmState(Task(TASK_RUN_TO_THE_BALL)))
        ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    return true;
}

bool ZrPlayerTasksComponent::DecideChallengeReception(f32 time)
{
    (void)time;
    ++m_uChallengeReception;
    return false;
}

bool ZrPlayerTasksComponent::RunMissTheBall()
{
    if (m_fTime >= m_fMissBallEndTime)
        ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::ShouldLeaveBall() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !ai || !pitches || !m_pTeam)
        return false;
    const ZrPlayerEntity* last = ball->GetLastToucher();
    if (!last || last->GetTeam() == m_pPlayer->GetTeam())
        return false;
    const ZrBallContactPlan& plan = ai->GetContactPlan();
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    if (!plan.m_vContactPoint.IsSet() || plan.m_fContactTime < 0.0f ||
        !pitches->IsInsidePitch(pitch, ball->GetTranslation(), 0.18f))
        return false;
    // Sooner when an opponent is about to win it; by the zone of the meeting point.
    f32 ahead = IsOpponentClosingIn(0.5f) ? 0.5f : IsOpponentClosingIn(1.0f) ? 0.33f : 0.25f;
    const u32 zone = pitches->GetPitchZone(pitch, m_pTeam->GetSideFlag(), plan.m_vContactPoint);
    if (zone == 0 || zone == 7)
        ahead -= 0.25f;
    else if (zone >= 2 && zone <= 5)
        ahead += 0.25f;
    const f32 time = ball->GetClock() + ahead;
    ZrMotionRecord record;
    u32 index = 0;
    if (!ball->GetTrajectoryRecordAtTime(time, index, record) || plan.m_fContactTime < time)
        return false;
    f32 g = 0.4f;
    GetGaitFactor(g);
    const ZrVec3 f = m_pPlayer->GetForward();
    const ZrVec3 p(record.m_kPosition.m_fX + f.m_fX * g, record.m_kPosition.m_fY + f.m_fY * g,
                   record.m_kPosition.m_fZ);
    // A ball going out through the goal mouth is never left.
    if (1.2f * std::fabs(p.m_fY - pitches->GetPitchCenterY(pitch)) < 3.47f && p.m_fZ < 2.26f)
        return false;
    return !pitches->IsInsidePitch(pitch, p, 0.0f);
}

bool ZrPlayerTasksComponent::CanRunOntoBall() const
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !ai || !m_pTeam || !pitches)
        return false;
    ZrVec3 point = ai->GetContactPlan().m_vContactPoint;
    if (point.IsSet()) {
        if (point.m_fZ > g_fPlayerFootKickBallLimit)
            return false;
    } else {
        point = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    }
    constexpr f32 QUARTER = 0.78539816f;
    const ZrVec3& ownGoal = m_pTeam->GetOwnGoal();
    if (IsFacingPoint(ownGoal, QUARTER) && ZrPitchUtility::DistanceXY(point, ownGoal) <= 8.0f)
        return false;
    // An opponent who goes for the same ball from in front of him.
    const ZrTeamComponent* other = m_pTeam->GetOpponent();
    const ZrPlayerEntity* rival = other ? other->FindNearestPlayer(point, nullptr) : nullptr;
    if (rival && IsFacingPoint(rival->GetTranslation(), QUARTER)) {
        const f32 d = ZrPitchUtility::DistanceXY(rival->GetTranslation(), point);
        const ZrPlayerTasksComponent* tasks = rival->GetTasksComponent();
        const bool going = tasks && (tasks->IsInFsmState(Task(TASK_RUN_TO_THE_BALL)) ||
                                     tasks->IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)) ||
                                     tasks->IsInFsmState(Task(TASK_RECEIVE_THE_BALL)) ||
                                     tasks->IsInFsmState(Task(TASK_CLEAR)) || tasks->IsInFsmState(Task(TASK_SHOOT)));
        if (d > 1.5f && d < 5.0f && IsFacingPoint(*rival, point, QUARTER) && going)
            return false;
    }
    f32 g = 0.4f;
    GetGaitFactor(g);
    const f32 ahead = (g + 1.0f) * 1.5f + 1.5f;
    const ZrVec3& b = ball->GetTranslation();
    const ZrVec3 f = m_pPlayer->GetForward();
    const ZrVec3 look(b.m_fX + f.m_fX * ahead, b.m_fY + f.m_fY * ahead, 0.0f);
    return pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), look, 0.18f);
}

bool ZrPlayerTasksComponent::IsLyingBallNearby() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || ball->GetOwnerPlayer() || ai->GetContactPlan().HasAction())
        return false;
    const ZrVec3& b = ball->GetTranslation();
    return ball->GetSpeed() < LYING_BALL_SPEED && b.m_fZ < g_fPlayerFootCatchBallLimit &&
           ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), b) < LYING_BALL_DISTANCE;
}

bool ZrPlayerTasksComponent::RunRunToTheBall()
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    if (m_pTeam && m_pTeam->GetReceiver() == m_pPlayer && ChaseEndangeredPass())
        return true;
    // Out of play only the set-piece taker goes on.
    const u32 state = m_pMatchActivity->GetMatchState();
    const bool taker = m_pTeam && m_pTeam->GetRestartTaker() == m_pPlayer;
    if (state != 4 && state != 32 && !taker) {
        ChooseDefaultTask(false);
        return true;
    }
    if (TryTackleTouch())
        return true;
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (owner) {
        // Whoever has it, the run is over; a team-mate's ball frees his designation.
        if (owner->GetTeam() == m_pPlayer->GetTeam() && owner != m_pPlayer && m_pTeam &&
            m_pTeam->GetReceiver() == m_pPlayer)
            m_pTeam->SetReceiver(nullptr);
        ChooseDefaultTask(false);
        return true;
    }
    // A free ball: an opponent there no later than he is may be challenged.
    ZrVec3 mine;
    f32 arrival = 0.0f;
    const ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (other && GetMeetingPoint(mine, arrival)) {
        for (u32 i = 0; i < other->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* opponent = other->GetPlayer(i);
            const ZrPlayerTasksComponent* tasks = opponent ? opponent->GetTasksComponent() : nullptr;
            ZrVec3 theirs;
            f32 time = 0.0f;
            if (tasks && tasks->GetMeetingPoint(theirs, time) && time <= arrival &&
                DecideChallengeReception(arrival - m_fTime))
                return true;
        }
    }
    if (DecideSlidingIntercept())
        return true;
    if (ShouldLeaveBall()) {
        RequestMove(m_vMoveTarget, 2, true);
        if (m_pTeam && m_pTeam->GetReceiver() == m_pPlayer)
            m_pTeam->SetReceiver(nullptr);
        ChangeTask(Task(TASK_LEAVE_THE_BALL), false);
        return true;
    }
    // The reach check: a free ball come within the reach of his gait is his first touch.
    if (ReactToArrivingBall())
        return true;
    // Towards where he meets the ball, one gait harder each update.
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrVec3 point = ai && ai->GetContactPlan().m_vContactPoint.IsSet() ? ai->GetContactPlan().m_vContactPoint
                                                                             : ball->GetTranslation();
    RaiseSpeedIndex();
    m_bSlowApproach = !CanRunOntoBall();
    // A ball lying still close by that no contact is planned for is walked up to: on a run he stops steering at his
    // gait's arrival distance, beyond his reach, so he passed by it and circled it for good.
    if (IsLyingBallNearby()) {
        m_iSpeedIndex = 0;
        m_bSlowApproach = false;
    }
    RequestBallRun(point, u32(m_bSlowApproach && m_iSpeedIndex > 1 ? 1 : m_iSpeedIndex), m_bSlowApproach);
    return true;
}

bool ZrPlayerTasksComponent::TryInterceptOnPath()
{
    ++m_uInterceptOnPath;
    return m_bInterceptOnPath;
}

bool ZrPlayerTasksComponent::DecideSlidingIntercept()
{
    using namespace ZrMatchPlayerStates;
    constexpr f32 QUARTER = 0.78539816f;
    if (!TryInterceptOnPath())
        return false;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !ai || !m_pTeam || !pitches || m_pTeam->GetReceiver() == m_pPlayer ||
        m_pMatchActivity->GetMatchState() != 4)
        return false;
    if (ai->GetCurrentAction() == ZrLabel8("SLIDINGTACKLE"))
        return true;
    if (ball->GetTranslation().m_fZ > g_fPlayerChestCatchBallLimit || m_iSpeedIndex < 2)
        return false;
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    const ZrVec3& at = m_pPlayer->GetTranslation();
    if (marked && ZrPitchUtility::SquaredDistanceXY(at, marked->GetTranslation()) > 64.0f)
        return false;
    ZrVec3 point;
    f32 time = 0.0f;
    if (!GetMeetingPoint(point, time))
        return false;
    const f32 arrival = time - m_fTime;
    const f32 sinceKick = ball->GetTimeSinceKick();
    if (sinceKick < 0.33f && arrival < 0.67f)
        return false;
    const f32 distance = ZrPitchUtility::DistanceXY(at, point);
    if (m_pTeam->IsInPossession())
        return false;
    // A rival going for the same ball about as soon and as near: the designated team-mate, else the opponent
    // nearest the point.
    const ZrPlayerEntity* designated = m_pTeam->GetReceiver();
    const ZrTeamComponent* other = m_pTeam->GetOpponent();
    const ZrPlayerEntity* rival = designated ? designated : other ? other->FindNearestPlayer(point, nullptr) : nullptr;
    const ZrPlayerTasksComponent* rivalTasks = rival ? rival->GetTasksComponent() : nullptr;
    ZrVec3 rivalPoint;
    f32 rivalTime = 0.0f;
    if (!rivalTasks || !rivalTasks->GetMeetingPoint(rivalPoint, rivalTime) || rivalTime < time - 0.2f)
        return false;
    const f32 rivalDistance = ZrPitchUtility::DistanceXY(rival->GetTranslation(), rivalPoint);
    if (designated) {
        if (std::fabs(rivalDistance - distance) > 3.0f || !rivalTasks->IsInFsmState(Task(TASK_RUN_TO_THE_BALL)))
            return false;
    } else if (std::fabs(rivalDistance - distance) > 1.5f || !IsFacingPoint(rival->GetTranslation(), QUARTER) ||
               !(rivalTasks->IsInFsmState(Task(TASK_RUN_TO_THE_BALL)) ||
                 rivalTasks->IsInFsmState(Task(TASK_SHOOT)))) {
        return false;
    }
    // Far forward only attackers slide, in the middle in an attacking mood, before the own box only defenders.
    const u32 zone = pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(), at);
    const u32 line = m_pPlayer->GetLine();
    const bool allowed = zone <= 2   ? line == ZrPlayerEntity::LINE_ATTACKER
                         : zone <= 4 ? IsInAttackingMood()
                         : zone == 5 ? line == 1
                                     : true;
    if (!allowed || distance > 5.0f || point.m_fZ > 0.5f || !IsFacingPoint(point, QUARTER))
        return false;
    ZrVec3 slide;
    if (arrival > 0.3f && arrival < 0.67f && distance > 1.5f && distance < 3.0f) {
        slide = point;
    } else {
        // On the ball itself: low, not running away from him, within 0.8 m, not just kicked.
        const ZrVec3& b = ball->GetTranslation();
        if (b.m_fZ >= 0.25f || ball->IsBehind(at) || ZrPitchUtility::SquaredDistanceXY(at, b) >= 0.64f ||
            sinceKick <= 0.15f)
            return false;
        slide = b;
    }
    m_vSlideTarget = slide;
    ai->RequestSlideTackle(slide, u32(m_iSpeedIndex));
    ChangeTask(Task(TASK_WAIT_SLIDING_INTERCEPT), false);
    return true;
}

bool ZrPlayerTasksComponent::RunReceiveTheBall()
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !ai || !m_pTeam || !pitches) {
        ChooseDefaultTask(false);
        return true;
    }
    const auto dropDesignation = [this] {
        if (m_pTeam->GetReceiver() == m_pPlayer)
            m_pTeam->SetReceiver(nullptr);
    };
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (!(animation && animation->IsControllingBall())) {
        if (m_pTeam->GetReceiver() == m_pPlayer && ChaseEndangeredPass())
            return true;
        if (ball->GetOwnerPlayer()) {
            if (!m_pTeam->IsInPossession())
                dropDesignation();
            ChooseDefaultTask(false);
            return true;
        }
    }
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state != 4 && state != 32 && m_pTeam->GetRestartTaker() != m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    const ZrBallContactPlan& plan = ai->GetContactPlan();
    if (plan.m_vContactPoint.IsSet() && plan.m_fContactTime >= 0.0f) {
        m_vMoveTarget = plan.m_vContactPoint;
        if (IsHeaderAnimation())
            return true;
        // Deep in his own box a team-mate clearly sooner to the ball takes over.
        if (pitches->GetPitchZone(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(), plan.m_vContactPoint) == 7) {
            const f32 mine = plan.m_fContactTime - m_fTime;
            for (u32 i = 0; i < m_pTeam->GetPlayerCount(); ++i) {
                const ZrPlayerEntity* mate = m_pTeam->GetPlayer(i);
                const ZrPlayerTasksComponent* tasks = mate && mate != m_pPlayer ? mate->GetTasksComponent() : nullptr;
                ZrVec3 point;
                f32 time = 0.0f;
                if (tasks && !ball->IsBehind(mate->GetTranslation()) && tasks->GetBallTarget(point, time) &&
                    time - m_fTime < 0.9f * mine) {
                    dropDesignation();
                    ChooseDefaultTask(false);
                    return true;
                }
            }
        }
    } else {
        if (ai->IsInFsmState(Ai(AI_READY_POSE))) {
            dropDesignation();
            ChooseDefaultTask(false);
            return true;
        }
        ZrVec3 point;
        f32 time = 0.0f;
        if (!GetBallTarget(point, time))
            return true;
    }
    const bool resting = ai->IsInFsmState(Ai(AI_READY_POSE)) ||
                         ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
                         ai->IsInFsmState(ZrPersonAiComponent::WaitState());
    if (AllowsBallAction(GetLocomotion()) || (!resting && !ai->IsCurrentStateLocked())) {
        if (!m_pPlayer->IsGoalkeeper())
            PrepareReception();
        return true;
    }
    // A ball movement plays: a busy AI meets the ball; a fast ball beyond his reach he takes on the move.
    if (ai->IsCurrentStateLocked())
        ReactToArrivingBall();
    const ZrLabel8 locomotion = GetLocomotion();
    if (ball->GetSpeed() > 1.0f && StepDisplacement() > ReachDistance(locomotion) &&
        (ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)) || ai->IsInFsmState(Ai(AI_WAITING_THE_BALL))) &&
        locomotion != ZrLabel8("STANCE"))
        TakePossession();
    ChooseDefaultTask(false);
    return true;
}

bool ZrPlayerTasksComponent::PrepareReception()
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai)
        return false;
    const ZrBallContactPlan& plan = ai->GetContactPlan();
    if (!plan.m_vContactPoint.IsSet() || plan.m_fContactTime < 0.0f)
        return false;
    // A low ball already at a standing receiver's feet is pushed on and run after.
    const f32 distance = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    if (StepDisplacement() + 0.25f > distance && ball->GetTranslation().m_fZ < g_fPlayerFootCatchBallLimit &&
        (ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)) || ai->IsInFsmState(Ai(AI_WAITING_THE_BALL))) &&
        GetLocomotion() == ZrLabel8("STANCE")) {
        TouchBall(0.25f);
        if (RequestMove(plan.m_vContactPoint, u32(m_iSpeedIndex < 0 ? 0 : m_iSpeedIndex), true)) {
            m_bSlowApproach = false;
            ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
        }
        return true;
    }
    return false;
}
