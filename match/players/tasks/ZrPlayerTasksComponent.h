// ZrPlayerTasksComponent: the machine of a footballer's match tasks. Least form: made, reset and attached with the
// player, with its "null task" and "default task" states and the two operations the player's modes call; the match
// player tasks grow it.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrPlayerTasksComponent : public ZrFsmComponent
{
public:
    ZrPlayerTasksComponent();
    ~ZrPlayerTasksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerTasksComponent* FindIn(const ZrComponentsTarget* entity);

    // The machine's states, compared by identity.
    static const ZrFsmStateBase& NullTaskState();
    static const ZrFsmStateBase& DefaultTaskState();

    // The match tasks begin (argument 0 from the player's match mode).
    void StartMatchTasks(u32 start);
    void SetNullTask();
    // The machine back to "null task" at time 0.
    void Reset() override;
    // The team the player plays for; none until the team places him.
    ZrTeamComponent* GetTeam() const { return m_pTeam; }
    void SetTeam(ZrTeamComponent* team) { m_pTeam = team; }

    //--- what the officials ask of the player whose ball went out (the last toucher or the owner)
    // The state the ball leaving the pitch at the position gives: over a touch line a throw-in (10); over a goal
    // line between the posts and under the bar a goal (8 when team 0 scores, 9 when team 1 does, counted and
    // registered, answering 23); over a goal line elsewhere a corner (13) when this player's side defends that goal,
    // else a goal kick (11). The side that restarts gets the possession flag. 46 (an error) without a team or pitch.
    virtual u32 DecideBallOut(ZrMatchActivity& match, const ZrVec3& position);
    // The officials caught the player offside: play stops (12).
    virtual void CommitOffside(ZrMatchActivity& match);
    // The state the officials applied after the decision.
    virtual void OnBallOutDecided(u32 state) { m_uLastBallOutState = state; }
    u32 GetLastBallOutState() const { return m_uLastBallOutState; }

    // The user's order waiting to be carried out; -1 for none.
    i32 GetPendingOrderIndex() const { return m_iPendingOrderIndex; }
    void SetPendingOrderIndex(i32 index) { m_iPendingOrderIndex = index; }

    //--- the orders of the team's command executors. Least form: each order replaces the one before (every order
    // first clears those running) and is kept for the task states, which carry it out as they grow.
    enum EOrder : u32
    {
        ORDER_NONE,
        ORDER_PASS,
        ORDER_SET_PIECE_PASS,
        ORDER_SHOOT,
        ORDER_SHOOT_AT,
        ORDER_HOLD_UP_BALL,
        ORDER_ATTACK_GOAL,
        ORDER_CLEAR,
        ORDER_RUN,
        ORDER_RUN_INTO_BOX,
        ORDER_RUN_FORWARD,
        ORDER_TACKLE,
        ORDER_RUSH_BALL_CARRIER,
        ORDER_MARK,
        ORDER_HOLD_POSITION,
        ORDER_KEEP_POSSESSION,
        ORDER_OFFSIDE_TRAP,
        ORDER_WARM_UP,
        ORDER_SIT_DOWN
    };
    struct Order
    {
        EOrder m_eKind = ORDER_NONE;
        // The receiver of a pass or the player to mark (not owned).
        ZrPlayerEntity* m_pTarget = nullptr;
        ZrVec3 m_kPoint = ZrVec3(0.0f, 0.0f, 0.0f);
        // A pass's to-point flag, a run's offside-free flag.
        bool m_bFlag = false;
    };
    void OrderPass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint)
    {
        Give(ORDER_PASS, receiver, point, toPoint);
    }
    void OrderSetPiecePass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint)
    {
        Give(ORDER_SET_PIECE_PASS, receiver, point, toPoint);
    }
    void OrderShoot() { Give(ORDER_SHOOT); }
    void OrderShootAt(const ZrVec3& point) { Give(ORDER_SHOOT_AT, nullptr, point); }
    void OrderHoldUpBall() { Give(ORDER_HOLD_UP_BALL); }
    void OrderAttackGoal() { Give(ORDER_ATTACK_GOAL); }
    void OrderClear() { Give(ORDER_CLEAR); }
    void OrderRun(const ZrVec3& point, bool offsideFree) { Give(ORDER_RUN, nullptr, point, offsideFree); }
    void OrderRunIntoBox() { Give(ORDER_RUN_INTO_BOX); }
    void OrderRunForward() { Give(ORDER_RUN_FORWARD); }
    void OrderTackle() { Give(ORDER_TACKLE); }
    void OrderRushBallCarrier() { Give(ORDER_RUSH_BALL_CARRIER); }
    void OrderMark(ZrPlayerEntity* marked) { Give(ORDER_MARK, marked); }
    void OrderHoldPosition() { Give(ORDER_HOLD_POSITION); }
    void OrderKeepPossession() { Give(ORDER_KEEP_POSSESSION); }
    void OrderOffsideTrap() { Give(ORDER_OFFSIDE_TRAP); }
    void OrderWarmUp() { Give(ORDER_WARM_UP); }
    void OrderSitDown() { Give(ORDER_SIT_DOWN); }
    const Order& GetLastOrder() const { return m_kLastOrder; }
    // Orders given since the last reset.
    u32 GetOrderCount() const { return m_uOrderCount; }

    //--- who marks the player (kept by the markers' components)
    ZrPlayerEntity* GetMarkedBy() const { return m_pMarkedBy; }
    void SetMarkedBy(ZrPlayerEntity* marker) { m_pMarkedBy = marker; }
    ZrPlayerEntity* GetLastMarker() const { return m_pLastMarker; }
    void SetLastMarker(ZrPlayerEntity* marker) { m_pLastMarker = marker; }
    // The time under the present marker starts again.
    void RestartMarkingTimer()
    {
        m_fMarkingTimer = 0.0f;
        ++m_uMarkingTimerRestarts;
    }
    f32 GetMarkingTimer() const { return m_fMarkingTimer; }
    u32 GetMarkingTimerRestarts() const { return m_uMarkingTimerRestarts; }

private:
    bool RunsNothing() { return true; }
    void Give(EOrder kind, ZrPlayerEntity* target = nullptr, const ZrVec3& point = ZrVec3(0.0f, 0.0f, 0.0f),
              bool flag = false)
    {
        m_kLastOrder.m_eKind = kind;
        m_kLastOrder.m_pTarget = target;
        m_kLastOrder.m_kPoint = point;
        m_kLastOrder.m_bFlag = flag;
        ++m_uOrderCount;
    }

    ZrTeamComponent* m_pTeam = nullptr;
    u32 m_uLastBallOutState = 46;
    i32 m_iPendingOrderIndex = -1;
    // Not owned: players belong to the match.
    ZrPlayerEntity* m_pMarkedBy = nullptr;
    ZrPlayerEntity* m_pLastMarker = nullptr;
    f32 m_fMarkingTimer = 0.0f;
    u32 m_uMarkingTimerRestarts = 0;
    Order m_kLastOrder;
    u32 m_uOrderCount = 0;
};
