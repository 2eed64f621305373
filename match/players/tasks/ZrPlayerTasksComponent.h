// ZrPlayerTasksComponent: the decision layer of a footballer in a 3D match: a machine of task states (Part of the
// match player states' table) that ticks 25 times a second of update time, keeps the player's bookkeeping straight
// each tick (position, clock, ball attachment, collision body, timed flags) and runs the current task's handler,
// which asks his AI component for what he does. Handlers of the states not built yet run nothing.
#pragma once

#include "core/ZrUpdateRateGate.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

#include <cfloat>

class ZrBallEntity;
class ZrMatchActivity;
class ZrPlayerAiComponent;
class ZrPlayerEntity;
class ZrTeamComponent;
class ZrUpdateContext;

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
    // The ball's attachment labels ("ball", "ball_in_hands"), hashed once: every tick compares with them.
    static const ZrLabel8& BallLabel();
    static const ZrLabel8& BallInHandsLabel();
    // The player has the ball attached at his feet or in his hands.
    static bool HoldsBall(const ZrPlayerEntity* player);

    //--- the frame
    // One frame: the delta kept, then at most one tick of the 25 a second (none outside a match; "null task" runs
    // only its handler).
    void Update(ZrUpdateContext& context) override;
    // The tick alone at the given clock (the gate passed).
    void Tick(f32 time);
    // True for a ZrPlayerEntity owner; else "%s can be attached only to ZrPlayerEntity" with the owner's class.
    bool OnTargetAttach() override;
    // The match drops the context (the entity leaves its level).
    void DropMatchContext();
    // The match (only of exactly ZrMatchActivity's class), the player and his team; the per-match counters and
    // score anew, then the default task, then the attacking mood off with no mood mark running.
    void SetMatchContext(ZrMatchActivity* activity, ZrPlayerEntity* player, ZrTeamComponent* team);
    ZrMatchActivity* GetMatchActivity() const { return m_pMatchActivity; }
    ZrPlayerEntity* GetPlayer() const { return m_pPlayer; }
    // The state becomes current at the clock (its handler first runs at the next tick); "subbed off" and "sent
    // off" take the player off the lines and rebuild his team's marking; the user flag posts its event on a change.
    // The previous state.
    const ZrFsmStateBase* ChangeTask(const ZrFsmStateBase& state, bool userCommand);
    // The task of his line: "is in goal", "control ball" with the ball, "attack" or "marking" by possession, "is on
    // bench", "in training"; 5 and 6 keep the task; others "null task". A falling player falls first.
    void ChooseDefaultTask(bool userCommand);
    void ReturnToNullTask() { ChangeTask(NullTaskState(), false); }
    // Every per-task field back to its default (the random draws start again), then the default task.
    void Reset() override;
    bool IsBusyWithUninterruptibleAction() const;
    // The player's collision shapes on or off (contact skin 0.4 when on).
    void SetCollisionBodyActive(bool active);
    bool IsCollisionBodyActive() const { return m_bCollisionBodyActive; }
    void EndAttackGoalOrder();
    void EndMarkOrder();
    void ClearTargetFlags()
    {
        m_bOrderShootAtPosition = false;
        m_bOrderPassToTarget = false;
        m_bPassOrdered = false;
    }
    void StartBallControlTime();
    void StopBallControlTime()
    {
        m_bBallControlTimeRunning = false;
        m_fBallControlStartTime = 0.0f;
    }
    bool IsBallControlTimeRunning() const { return m_bBallControlTimeRunning; }
    // Seconds on the clock since the control time started; 0 while it does not run.
    f32 GetBallControlTime() const { return m_bBallControlTimeRunning ? m_fTime - m_fBallControlStartTime : 0.0f; }

    //--- the execution layer's reports (the AI-finished and ball-touch reactions grow them)
    // The player AI's state is done: counted; on the bench, walking to a seat or back from a withdrawn substitution
    // the bench stage moves on (a sit-down's end also chooses the next bench task); a celebration's end in state 23
    // gives the match back its previous state and the default task; a struck pass or quick pass waits for its ball
    // (`AfterOwnPass`), a struck clearance and the end of "hold ball" give the player his default task.
    // The other rows of the table grow here. A row that does not end the reaction goes on to the common ending:
    // the AI enters its queued state, else continues with its speed and direction.
    void OnAiStateFinished();
    u32 GetAiFinishedReports() const { return m_uAiFinishedReports; }
    // A touch of the kind (0 a control, 1 a kick with its kind, 2 a tackle with 7 standing or 6 sliding, 3 and 4 a
    // save) and detail decides what the contact does; true lets the AI finish its state.
    bool OnBallTouched(u32 kind, u32 detail);
    u32 GetLastTouchKind() const { return m_uLastTouchKind; }
    u32 GetLastTouchDetail() const { return m_uLastTouchDetail; }
    // Touch reports heard since the match context.
    u32 GetTouchReports() const { return m_uTouchReports; }
    // A coded message to the tasks (the match's contacts send 16, a deflection off a goalkeeper, and 20, off another
    // player); least form: the last code and the count, for the task states to act on.
    void Notify(u32 code)
    {
        m_uLastNotifyCode = code;
        ++m_uNotifyCount;
    }
    u32 GetLastNotifyCode() const { return m_uLastNotifyCode; }
    u32 GetNotifyCount() const { return m_uNotifyCount; }

    //--- off-ball target adjustments (each changes the target in place, or leaves it when its conditions fail)
    // The width squeezed towards the ball's side, then scaled by the target's depth.
    void AdjustTargetForBallWidth(ZrVec3& target) const;
    // A midfielder keeps 0.15 of the opponent's defence line's distance from the attacked goal away from it.
    void AdjustTargetForOpponentDefence(ZrVec3& target) const;
    // Restarts: 18 m from a goal whose box holds the ball, 10 m from the ball (the other side of it when the own
    // side's point is off the pitch); on the training pitches the own goal's width and 5 m in state 45.
    void AdjustTargetForRestartDistance(ZrVec3& target) const;
    // Corners keep 5 m inside the pitch.
    void AdjustTargetForCorner(ZrVec3& target) const;
    // Near the ball in play, a step towards the attacked goal's penalty spot.
    void AdjustTargetTowardSpot(ZrVec3& target) const;
    // The defensive line for the ball while the team does not have it.
    void AdjustTargetForBall(ZrVec3& target) const;
    // A defender stays inside his half; the last centre-back and a sweeper hold the line off the ball, the others
    // keep level with the last centre-back's move target and room from their nearest team-mate (length only).
    void AdjustTargetForLastManSafety(ZrVec3& target) const;
    // Close to the carrier he faces and walks into, the player stays where he is.
    void AdjustTargetForBallCarrier(ZrVec3& target) const;
    // The last man and the last centre-back, both goal side of the ball, keep a metre from each other.
    void AdjustTargetForLastPair(ZrVec3& target) const;
    // 3 m from the move target of the team-mate nearest to the target.
    void AdjustTargetForTeammates(ZrVec3& target) const;
    // Goal side of a marked opponent within 15 m of the own goal.
    void AdjustTargetGoalSide(ZrVec3& target) const;
    // Defenders and unmarking midfielders without the ball keep between the team's lines.
    void AdjustTargetForLines(ZrVec3& target) const;
    // Without a sweeper and the ball, the defence steps up to the deepest opponent in the own half (forward only).
    void AdjustTargetForLineStep(ZrVec3& target) const;
    // Wide players, midfielders and forwards go towards the penalty spot in the attacking third; a lane stays free
    // in front of a direct free kick.
    void AdjustTargetForAttackingThird(ZrVec3& target) const;
    // The marker of the carrier stays between him and the own goal.
    void AdjustTargetForMarkedBallPlayer(ZrVec3& target) const;
    // The holding midfielder guards the space in front of the last centre-back (of the defence line in
    // possession); the other midfielders without the ball keep in front of the defence while it is behind them.
    void AdjustTargetForHoldingMidfield(ZrVec3& target) const;
    // Defenders spread between their neighbours in width, or keep a depth-grown spacing from a lone one.
    void AdjustTargetForDefenderSpacing(ZrVec3& target) const;
    // Attackers keep apart from each other's move targets (a drop behind a more advanced one, towards the deeper of
    // the ball and the opponent's last man otherwise) and close on the ball near the goal; every line is then
    // pulled back onside, at least a stride from the player.
    void AdjustTargetForForwardSpacing(ZrVec3& target) const;
    // In the opponent's box: moving, he keeps a near move target; standing, a draw sends him away from the ball, away
    // from the goal or half-way to the ball (the tasks' draws advance).
    void AdjustTargetInOpponentBox(ZrVec3& target);
    // Defenders hold a line by the reference's depth (the carrier, the meeting point of the opponent's designated
    // player with a free ball, else the ball); with the own goalkeeper holding the ball they step out (speed index 2).
    void AdjustTargetForHoldingLine(ZrVec3& target);
    // The target chains' offside rule: a target offside for the player by the team's test widened by the bias is
    // brought the margin onside of the line (or the ball, whichever is further); with the onside run kept, only when
    // his own position is offside too (by its own bias) or the ball is out of play. True when it was made onside
    // (the bias can find a target offside that already lies the margin short of the line).
    bool PullTargetOnside(ZrVec3& target, f32 bias, f32 margin, bool keepOnsideRun = false, f32 ownBias = 0.0f) const;
    // The gait level towards the target (0 walk to 3 sprint): by how far the play is from it, raised for defenders
    // and midfielders without the ball, lowered for centre-backs with it; by distance alone in "fake run" and for a
    // goalkeeper, and a slow run near the target outside open play. The support runs' and the current gait's floors
    // come with the moving step.
    i32 ChooseMoveGait(const ZrVec3& target) const;

    //--- moving to a target
    // The signed angle from his facing to the point, with the 30 degrees of a sideways gait taken off (wrapped into
    // -pi..pi).
    f32 GetMovementAngleToPoint(const ZrVec3& point) const;
    // The start/keep-moving hysteresis of running facing the target; while it holds the look-at point becomes the
    // target. Always true.
    bool ShouldMoveToTarget(const ZrVec3& target, ZrVec3& lookAt);
    // The target and look-at point become a movement request (gait, forwards, sideways or backwards), or a stop and
    // a turn to the ball on arrival; throttled by the next-move and next-turn marks. Always true.
    bool MoveToTarget(const ZrVec3& target, const ZrVec3& lookAt);
    bool IsMoveTargetReached() const { return m_bMoveTargetReached; }
    bool IsMovingToTarget() const { return m_bMoving; }
    const ZrVec3& GetLookAt() const { return m_vLookAt; }
    f32 GetRunReplanTime() const { return m_fRunReplanTime; }
    // The facing he asked for last (a look-at point's side changes it at most every 0.19 s).
    f32 GetLookAngle() const { return m_fLookAngle; }

    //--- the target chains (each ends with MoveToTarget, or stops without a move)
    bool UpdateTacticalPosition();
    bool UpdateMarkingPosition();
    bool UpdateDefensivePosition(ZrVec3 target, const ZrVec3& lookAt);
    // The team's ball player: the ball's owner of that team, else its designated player while he goes for the ball.
    static ZrPlayerEntity* GetBallPlayer(const ZrTeamComponent* team);
    // Moves issued by the chains and the moving step (tests count them).
    u32 GetMoveRequests() const { return m_uMoveRequests; }

    //--- "attack" and "marking"
    bool Attack();
    bool Marking();
    void GoToKickOffPosition();
    // A kick-off taker standing at his place: after a goal (state 23) the kick-off is set up (state 8) once
    // nobody of either side still celebrates; waiting for the kick-off (state 2), one farther than 0.8 m from his
    // formation point walks back to it facing the ball. True when he was sent.
    bool StartKickOff();
    void GoToRestartPosition();
    void UpdateCoverPosition();
    bool DecideMarkingPosition();
    bool UpdateManMarkingPosition(ZrVec3 target);
    bool IsManMarkingActive() const;
    ZrVec3 GetRestartMarkingPoint() const;
    bool UpdateSpecialMarkingPosition();
    // The restart rules forbid his present position.
    bool IsTargetForbidden() const;
    // A midfielder's zonal point more than a third of the defence line's depth off it comes half-way to it.
    void AdjustMidfielderToDefenceLine(ZrVec3& target) const;
    bool IsHoldPosition() const { return m_bHoldPosition; }
    void SetHoldPosition(bool on) { m_bHoldPosition = on; }
    bool IsPassIncoming() const { return m_bPassIncoming; }
    void SetPassIncoming(bool on) { m_bPassIncoming = on; }
    // The team's analysis picks who reacts to a kicked ball; "attack" and "marking" send him for a free one.
    bool IsReactingToKickedBall() const { return m_bReactingToKickedBall; }
    void SetReactingToKickedBall(bool on) { m_bReactingToKickedBall = on; }

    //--- covering an intercept point, the ordered runs and the offside trap
    // "cover intercept point": the team-mate on the ball who is at least as near his meeting point as the player is
    // covered from the goal side at the cover distance; near it and standing, the contact plan takes over.
    bool CoverInterceptPoint();
    // 1.75 with the meeting point in zone 6 or 7, else a fifth of its distance to the own goal; no more than the
    // player's distance to it nor 3.5, and at least 1.75 (the last bound wins).
    static f32 ComputeCoverDistance(bool nearOwnGoal, f32 meetingToOwnGoal, f32 playerToMeeting);
    // The team-mate the last cover update covered (null when none).
    ZrPlayerEntity* GetCoveredTeamMate() const { return m_pCoveredTeamMate; }
    // The execution layer's planned contact: a header, an ordered pass or a set contact flag miss the ball (the
    // time kept), else the player covers the intercept point; nothing without a plan.
    void OnBallContactPlanned(f32 time);
    // One gait slower towards the move target, then the default task (least form: the default task).
    void SlowDownAndFinish();
    // The gait of an ordered run: 2 when turned 22.5 degrees or more from the point, or someone stands near the
    // probe point on the way; else 3 (a sprint).
    u32 GetOrderRunSpeed(const ZrVec3& point) const;
    // "order run": outside play or off the pitch the default task; with the ball a shot on the way, else the run to
    // the run point; without it an offside position (bias -3) ends the run unless the team counter-attacks, else a
    // sprint to the run point.
    bool UpdateOrderRun();
    const ZrVec3& GetRunPoint() const { return m_vRunPoint; }
    bool IsRunOrder() const { return m_bRunOrder; }
    // "pass the ball": a free ball no pass can still reach (out of play, none ordered) gives his default task; with
    // the ball a thrower stands beyond the touch line, a pass from the hands is aimed first, a ball gone from him
    // sends him on, and an open shot is taken unless the pass was ordered; a throw-in's target stays 2 m inside;
    // once no kick can start he passes again on a refreshed plan, else goes after the ball.
    bool RunPassTheBall();
    // The pass still has a way to go: ordered, an uninterruptible action, outside open play, or the ball on the
    // pitch.
    bool IsPassPending() const;
    // "clear": a ball over a line or play stopped ends it; an idle AI clears at once in danger, else goes for the
    // ball; a team-mate meeting a low ball first takes it over (a high one is contested), so does an opponent
    // meeting it first; a meeting point beyond 25 m or no contact under way ends it; a waiting AI strikes it.
    bool Clear();
    // "wait receive": in play, with the ball free or passed to a point, a receiver 3 m or more from his stored ball
    // point moves to meet it (5 m short of a ball nearer it, by the attacked goal unless the point is his own ball);
    // otherwise the default task.
    bool WaitReceive();
    // "wait pass": the passer waits while his pass is free in his side's possession and the short wait runs; then
    // he heads for the attacked goal at his own width and finishes.
    bool WaitPass();
    // The end of the passer's kick: open play after a throw-in, then "wait pass" for a pass to a team-mate, else
    // his default task. True when the AI-finished reaction goes on to its common ending (the wait for the pass).
    bool AfterOwnPass();
    // The entry to "wait receive": left alone in the busy states and while the ball is free; else the point and its
    // own-ball flag are stored and he moves to it, or stops when near it or near the ball.
    void WaitForPass(const ZrVec3& point, bool ownBall);
    // The passer's pass has left him: his receiver (another player) learns who passed and is designated, then
    // receives it (a pass to his feet or after a throw-in, or a low pass to a point along the ball's path that he
    // faces) or goes for the ball; the side's other support runs stop.
    void NotifyPassReceiver();
    bool IsPassToFeet() const { return !m_bTargetIsPosition; }
    // In his own half, in play, his team without the ball and "order off side trap" current: the opponents' most
    // advanced player (a metre on towards the attacked goal) lies no more than 1.5 m deeper than the player and no
    // farther beyond him than that point is from the team's midfield line.
    bool IsOffsideTrapOn() const;
    // "order off side trap": while the trap is on, a player more than 0.5 m deeper than the line steps up 20 m
    // along the length towards it (kind 2); else the default task.
    bool UpdateOffsideTrap();
    // "order hold": without a hold-up order, the default task.
    bool OrderHold();

    //--- the clock and the draws
    f32 GetTime() const { return m_fTime; }
    f32 GetDeltaTime() const { return m_fDeltaTime; }
    f32 GetResetTime() const { return m_fResetTime; }
    const ZrUpdateRateGate& GetUpdateGate() const { return m_kUpdateTicker; }
    u32 GetTickCount() const { return m_uTicks; }
    i32 GetRandomSeed() const { return m_iRandomSeed; }
    // The next minimal-standard draw, mod 100.
    i32 RandomPercent();
    i32 GetMatchScore() const { return m_iMatchScore; }
    // The task states' own counts of a match (passes, fouls, tackles and the like), 0 from SetMatchContext; an
    // index beyond them reads 0 and counts nothing.
    static constexpr u32 MATCH_COUNTERS = 8;
    i32 GetMatchCounter(u32 index) const { return index < MATCH_COUNTERS ? m_aiMatchCounters[index] : 0; }
    void AddMatchCounter(u32 index, i32 count)
    {
        if (index < MATCH_COUNTERS)
            m_aiMatchCounters[index] += count;
    }
    void AddMatchScore(i32 points) { m_iMatchScore += points; }
    bool IsUserCommandActive() const { return m_bUserCommandActive; }
    void SetAttackGoalOrder(bool on) { m_bAttackGoalOrder = on; }
    void SetMarkOrder(bool on) { m_bMarkOrder = on; }
    i32 GetSpeedIndex() const { return m_iSpeedIndex; }
    void SetSpeedIndex(i32 index) { m_iSpeedIndex = index; }
    const ZrVec3& GetPosition() const { return m_vPosition; }
    const ZrVec3& GetLastPosition() const { return m_vLastPosition; }
    // The pitch-plane speed between the last two ticks (0 before a second tick).
    f32 GetPresentSpeed() const { return m_fPresentSpeed; }
    const ZrVec3& GetMoveTarget() const { return m_vMoveTarget; }
    ZrPlayerEntity* GetNearestTeamMate() const { return m_pNearestTeamMate; }

    //--- the timed flags, in the order the tick clears them: each runs until its deadline on the clock (FLT_MAX
    // idle) and clears at the first tick after it
    enum ETimer : u32
    {
        TIMER_DRIBBLE,
        TIMER_WAIT,
        TIMER_HOLD_UP,
        TIMER_HOLD_POSITION,
        TIMER_WAIT_CARD,
        TIMER_RECEIVE,
        // An integer count rather than a flag.
        TIMER_SPEED_STEPS,
        TIMER_SUB_DELAY,
        TIMER_REACH,
        TIMER_FALL_PENDING,
        TIMER_COUNT
    };
    // The flag (1, or the value) until now + duration.
    void ArmTimer(ETimer timer, f32 duration, i32 value = 1);
    void ClearTimer(ETimer timer);
    i32 GetTimerValue(ETimer timer) const { return timer < TIMER_COUNT ? m_aiTimed[timer] : 0; }
    bool IsTimerSet(ETimer timer) const { return GetTimerValue(timer) != 0; }
    f32 GetTimerEnd(ETimer timer) const { return timer < TIMER_COUNT ? m_afTimedEnd[timer] : FLT_MAX; }
    // The fall waits for play (state 4) and lapses at its deadline.
    void RequestFall(f32 duration) { ArmTimer(TIMER_FALL_PENDING, duration); }

    //--- the task utilities
    // Keeps the target (true) when the point lies within 0.5 m of it (squared 0.25), unforced, while the player
    // stands inside the pitch grown by 0.18 m; else the target becomes the point on the ground (false).
    bool MoveTo(const ZrVec3& point, bool force);
    const ZrVec3& GetPreviousMoveTarget() const { return m_vPreviousMoveTarget; }
    // A walk or slow run of less than 0.5 m he need not turn for is skipped; a sprint from standing or a control
    // runs; an injured player takes the injured walk (a walk asks the slow injured run). False when skipped or
    // refused.
    bool RequestMove(const ZrVec3& point, u32 speedIndex, bool setTarget);
    // Refused while he turns with the ball at his feet; the point on the ground.
    bool RequestGoToPosition(const ZrVec3& point, u32 speedIndex, bool force);
    // The ball-contact family's take-ball members: refused in match state 21; the ball reference refreshed, then
    // the execution layer's request (its plan guard and the ball-interaction check are not built).
    bool RequestTakeBall(u32 speedIndex, const ZrVec3& point);
    bool RequestTakeBallAndStop(bool force, u32 speedIndex, const ZrVec3& point);
    // The run to a free ball: the normal run takes the ball, the careful approach takes it and stops; the point
    // becomes the move target when the request is taken.
    bool RequestBallRun(const ZrVec3& point, u32 speedIndex, bool careful);
    // Outside open play the forced "wait", in it the ready pose; refused while a free ball is met or a save runs.
    bool RequestReadyPoseOrWait();
    // The match action log's kind of a kick of kind 0 to 7 (passes 0 to 2, a shot 3).
    u32 KickActionKind(u32 kickKind) const;
    // An action's end on target: beyond the pitch shrunk by 0.1 m, less than 3.47 m across from the goal centre
    // line, below 2.26 m.
    bool IsEndPointOnTarget(const ZrVec3& end) const;
    // By the gait: walking 0.5, slow running 1.0, running 2.0, sprinting 3.3, standing 0.2; else 0.4 and false.
    bool GetGaitFactor(f32& out) const;
    // The injury state of the speed steps (0 none) and its plain-walk flag.
    void SetInjuryState(i32 state, bool plainWalk)
    {
        m_iInjuryState = state;
        m_bInjuryPlainWalk = plainWalk;
    }
    void SetRunOrder(bool on) { m_bRunOrder = on; }
    // The kick's pass kind (3 and 4 are long balls).
    void SetPassKind(u32 kind) { m_uPassKind = kind; }
    bool IsPassOrdered() const { return m_bPassOrdered; }
    void SetPassOrdered(bool ordered) { m_bPassOrdered = ordered; }

    //--- the reach estimates (how soon an opponent can reach the player or a point)
    // The closing speed by the pitch zone (0 to 7) of the player's side: the closing-in query's column, or the
    // ahead, behind and goal-side queries' (zone 6 differs); 5 outside the table.
    static f32 ZoneClosingSpeed(u32 zone, bool closingIn);
    // True on a pitch other than "BigPitch": the estimates then compare with 0.8 and no zone is used.
    bool IsOnTrainingPitch() const;
    // The limit the estimates compare a distance with: t times the zone speed of the player's position one second
    // ahead, or 0.8 on a training pitch.
    f32 ReachLimit(f32 seconds, bool closingIn) const;
    // The opponent nearest to the player's position one second ahead, both put half their forward vector times
    // their gait factor ahead, is nearer than the limit (half the distance when he waits to tackle, 0.8 of it for
    // a goalkeeper or defender).
    bool IsOpponentClosingIn(f32 seconds) const;
    // An active opponent (line not bench, off or out of the pitch) nearer the point on the pitch plane than the
    // radius.
    bool IsOpponentNearPoint(const ZrVec3& point, f32 radius) const;
    // The opponent (no goalkeeper, none falling, getting up or protesting) nearest in 3D to the point one metre
    // towards the attacked goal, skipping those more than half a metre farther from the attacked goal line than
    // it; true, with him in out, when his distance is at most the radius (out untouched otherwise).
    bool FindGoalSideOpponentNear(const ZrVec3& point, f32 radius, ZrPlayerEntity*& out) const;
    // 3 sprinting, 2 running, 1 slow running, else 0.
    u32 GetGaitIndex() const;
    // The class for the distance (3 beyond 25 m, 2 beyond 14 m, 1 beyond 8 m), never below the current one.
    i32 GetSpeedClassForDistance(const ZrVec3& point) const;
    // The AI's action is a walk (forward, sideways or backwards).
    bool IsWalking() const;
    // A turn animation runs or the AI's action is a dribbling trick or a 90 or 180 degree turn.
    bool IsTurningOrTurnAction() const;
    // The point p, seen from the player, turned by 10 degrees less the angle (the other way for an angle not above
    // the float epsilon); its distance kept.
    void RotateOffsetTowardPlayer(ZrVec3& point, f32 angle) const;
    // The point on the ground lies closer than 0.25 m, or less than the angle off the player's facing (equal to
    // either bound is not facing). False without a player.
    bool IsFacingPoint(const ZrVec3& point, f32 maxAngle) const;
    // The signed angle on the pitch plane from his facing to the point (-pi to pi).
    static f32 GetPlaneAngleToPoint(const ZrPlayerEntity& player, const ZrVec3& point);
    static bool IsFacingPoint(const ZrPlayerEntity& player, const ZrVec3& point, f32 maxAngle);
    // Facing within 33.75 degrees.
    bool IsFacingPassTarget(const ZrVec3& point) const;
    // An active opponent he sees within 120 degrees nearer than the ahead limit (3 m more when the opponent does not
    // see him within 60 degrees).
    bool IsOpponentAhead(f32 seconds) const;
    // The same for the opponents outside his view of 110 degrees.
    bool IsOpponentCloseBehind(f32 seconds) const;
    // The same for the opponents 60 degrees or more off the way to the attacked goal, seen from him, and not farther
    // from that goal than he is.
    bool IsOpponentCloseGoalSide(f32 seconds) const;
    // An opponent's point a second ahead near his own by the zone's share of his distance to the ball (5 when he
    // owns it) and his gait factor.
    bool IsOpponentNearPredictedPosition() const;
    // A turn animation, a dribbling trick, or the AI busy.
    bool IsBusyTurning() const;
    // A dribbling trick or turn action (or the AI busy) that is not a plain walk or slow run, nor a side or backward
    // step below a run.
    bool IsInTurnAction() const;

    //--- the speed steps and the pass scatter
    // The wanted speed class of this tick (0 walk to 3 sprint), stored and returned; the rules run first to last.
    // The ball-and-line rule of open play, for the states without a rule of their own: the ball point's distance
    // against its zone's band (14 m in zones 0 to 2, 8 m in 3 and 4, 5 m in 5 to 7) gives class 2 beyond the band,
    // 1 beyond half of it, else 0; at most 1 when he, the ball point or his target lies within 5 m of a goal line;
    // one more in attacking mood while his side has the ball; the ball's owner at most 1.
    i32 ChooseSpeedClass();
    // One step of the AI's speed index towards the wanted class: a sprint drops when the class is lower or the turn
    // to the target is 67.5 degrees or more; outside the pitch, facing away with the ball or receiving it nothing
    // changes; otherwise one gait up or down.
    void StepSpeedTowardClass();
    // The pass target scattered by the distance squared over 250 and the lack of skill (attribute 7, or attribute 4
    // with the alternate flag): two draws of -49 to 50; none for a player who passes his attribute-7 check unforced.
    void ApplyPassInaccuracy(f32& x, f32& y, f32 distance, bool force, bool alternate);

    //--- the lines and the side's named players
    // Whether the player's line is outnumbered at the length coordinate x: team-mates (not the focus player, no
    // goalkeeper, none off the pitch) deeper than his goal-line distance h (plus 5 m in attacking mood) by more than
    // d, against opponents deeper than h plus c, with c and d a quarter of x's distance to his side's most advanced
    // and deepest players (at least 5 m) weighted by his position role; the margin the role needs decides.
    bool IsLineOutnumbered(f32 x);
    // The same with the mood given (the pass ratings pass the one held, drawing nothing).
    bool IsLineOutnumbered(f32 x, bool attackingMood) const;
    // The player becomes his side's focus player; the opposing side's is cleared.
    void SetTeamFocusPlayer(ZrPlayerEntity* player);
    // With the flag set and the player already his side's designated player (the receiver), this component;
    // otherwise the side designates him and his own tasks component is returned (null without one).
    ZrPlayerTasksComponent* GetTasksOfPlayer(ZrPlayerEntity* player, bool flag);

    //--- the first touch
    // The way a receiving player's first touch takes the ball, a unit vector on the pitch plane, or
    // ZrVec3::Unset() for none: none at state 2, for the first set-piece taker just after state 3, for a player not
    // designated or turning, for a ball faster than 30 or within 5 m of the reception point, or a point he does not
    // face within 60 degrees. Near the pitch's edge (6.45 m) along the length; with the ball moving away, along its
    // travel; otherwise by his facing of the attacked goal and his attacking mood: back towards the ball when his
    // marker is close, else towards the goal (its centre from zone 0, else the goal line level with it). The
    // reception point is kept (GetBallPoint): the team's estimate for him, else the ball's target, else the ball.
    ZrVec3 GetFirstTouchDirection();
    const ZrVec3& GetBallPoint() const { return m_vBallPoint; }

    //--- the attacking mood: the decision holds for its mark (long, mid or short), then the mood mode decides again
    bool IsInAttackingMood();
    bool GetAttackingMood() const { return m_bAttackingMood; }
    void SetAttackingMood(bool on) { m_bAttackingMood = on; }
    i32 GetMoodMode() const { return m_iMoodMode; }
    void SetMoodMode(i32 mode) { m_iMoodMode = mode; }
    // The mark is the reach timer (FLT_MAX while none runs); the tick ends it after its deadline.
    f32 GetMoodMarkEnd() const { return GetTimerEnd(TIMER_REACH); }
    bool IsMoodMarkRunning() const { return IsTimerSet(TIMER_REACH); }
    void StartMoodMark(f32 duration) { ArmTimer(TIMER_REACH, duration); }

    //--- the incident draws
    // The outcome of a fall that ends, drawn from the tasks' generator: nothing when incidents are off; else 91 in
    // 100 unforced a protest (2 in 5 of them) or no incident, the rest and every forced one an injury of the head,
    // body or leg (a lasting one 4 in 100, or whenever forced, while his side has 8 or more playing). In match state
    // 4 every delay is the short one, a lasting injury's too. The two flags are the match's; the action log's report
    // of the injury waits for its kinds.
    struct FallOutcome
    {
        ZrLabel8 m_kLabel;
        // The delay the label holds the player.
        f32 m_fDuration = 0.0f;
    };
    FallOutcome DrawFallOutcome(bool noIncidents, bool forceInjury);
    // 0 none, 3 a lasting injury (the fall states set the others); its deadline on the clock (FLT_MAX without).
    i32 GetIncidentState() const { return m_iIncidentState; }
    f32 GetIncidentEnd() const { return m_fIncidentEnd; }
    bool IsLegInjured() const { return m_bLegInjured; }
    // Raised by 1000 by a lasting injury.
    i32 GetFirstInjuryValue() const { return m_iFirstInjuryValue; }
    f32 GetFallPendingDuration() const { return m_fFallPendingDuration; }

    // The team the player plays for; none until the team places him.
    ZrTeamComponent* GetTeam() const { return m_pTeam; }
    void SetTeam(ZrTeamComponent* team) { m_pTeam = team; }

    //--- what the officials ask of the player whose ball went out (the last toucher or the owner)
    // The state the ball leaving the pitch at the position gives: over a touch line, or less than 0.18 m beyond a
    // goal line, a throw-in (10); over a goal line between the posts and under the bar a goal (8 when his side
    // scores, 9 for an own goal, which leaves him desperate; counted, registered with him as the scorer and
    // celebrated by the scoring side; answering 23); over a goal line elsewhere a corner (13) when this player's side
    // defends that goal, else a goal
    // kick (11), after his shot (previous state 30) with his despair. The side that restarts gets the possession
    // flag. 46 (an error) without a team or pitch.
    virtual u32 DecideBallOut(ZrMatchActivity& match, const ZrVec3& position);
    // The officials caught the player offside: play stops (12).
    virtual void CommitOffside(ZrMatchActivity& match);
    // The state the officials applied after the decision.
    virtual void OnBallOutDecided(u32 state) { m_uLastBallOutState = state; }
    u32 GetLastBallOutState() const { return m_uLastBallOutState; }
    // His shoot-out kick stopped on the pitch: both sides end their players' actions, his side loses the ball (and
    // its receiver) to the other.
    void OnBallDead();

    //--- stoppages and restarts (ZrPlayerRestarts.cpp)
    // The officials caught this player offside at the point: play stops for the other side's indirect free kick
    // (12), once; a second report in state 12 changes nothing.
    void OnOffside(const ZrVec3& point);
    // This player fouled at the point (only in open play, not while the restart is being positioned): by the
    // pitch zone of the point back inside by 3 m, a free kick (14, 15) or a penalty (16) for the other side.
    void OnFoul(const ZrVec3& point);
    void GiveBallToOpponents();
    void ResetTeamsForRestart();
    // Nothing while off, sent off, protesting, getting up, falling or saving; else he stops where he is.
    void StopForRestart();
    bool IsRestartTaker() const;
    // The running orders end (run, hold position, keep possession and the target flags).
    void ClearOrders()
    {
        ClearTargetFlags();
        m_bRunOrder = false;
        m_bHoldPosition = false;
        m_bKeepPossession = false;
    }
    // The claim gesture, when the AI plays it, makes the task "Claim". Always false.
    bool ClaimDecision();
    // Every defender of the other side who is neither falling nor claiming claims offside.
    void DefendersClaimOffside();
    // (c x + s y, -s x + c y, z).
    static ZrVec3 RotateAboutVertical(const ZrVec3& v, f32 angle);
    // Whether the player stands where the restart of the current match state wants him.
    bool IsReadyForRestart();
    // The team places him for the restart: his formation target, the taker to his spot, the others kept away
    // from the ball, then put there at once facing the ball.
    void PlaceForRestart(bool isTaker);
    // The taker walks to his spot (the run-up's start by the restart's kind, behind the ball against his side's
    // attack; a thrower behind the line) and waits there ("ready to do restart"); with ZR_STOP_SETPIECE_TAKER set,
    // or for anyone else, the default task.
    void TakeRestart();
    // A defender at a direct free kick: whether he joins the wall ("wall").
    bool JoinWall();
    // The wall a direct free kick needs at distance d from the own goal point with a of it along the length.
    static u32 WallSize(f32 d, f32 a);
    void SetWallStance()
    {
        m_bWallStance = true;
        m_fWallJumpTime = FLT_MAX;
    }
    bool IsInWallStance() const { return m_bWallStance; }
    // Whether a sliding tackle on the ball's owner wins the ball.
    bool TackleWinsBall();
    // The injury level: 3 is a serious injury.
    i32 GetInjuryLevel() const { return m_iInjuryLevel; }
    void SetInjuryLevel(i32 level) { m_iInjuryLevel = level; }

    //--- substitutions and sending off (ZrPlayerSubstitutions.cpp); the fourth official calls the first three
    // On the substitute: up from the bench to wait by the halfway line for the player to replace ("sub on soon").
    void PrepareSubOn(ZrPlayerEntity* toReplace, u32 pair);
    // On the outgoing player: a wall he stands in is dissolved; he walks off after the sub delay ("sub off").
    void StartSubOff(ZrPlayerEntity* substitute);
    // On the substitute: back to the bench ("Sub Cancelled").
    void CancelSubstitution();
    // On the substitute, when the outgoing player has left: onto the pitch towards the point ("sub on").
    void StartSubOn(const ZrVec3& point);
    ZrPlayerEntity* GetPlayerToReplace() const { return m_pPlayerToReplace; }
    ZrPlayerEntity* GetSubstitute() const { return m_pSubstitute; }
    i32 GetBenchStage() const { return m_iBenchStage; }
    void SetBenchStage(i32 stage) { m_iBenchStage = stage; }
    i32 GetBenchSeatIndex() const { return m_iBenchSeatIndex; }
    // The outgoing player's gait to his exit: a sprint beyond 18 m facing it, a run beyond 8 m, a slow run beyond
    // 5 m (3, 2, 1); -1 once he has arrived. A pending fall allows only the slow run.
    static i32 SubOffSpeedIndex(f32 distance, bool facing, bool fallPending);
    //--- the bench and the warm-up (ZrPlayerBench.cpp)
    // The second touch line's centre (the pitch centre less half the width): its y on "BigPitch", its x elsewhere.
    static f32 SecondTouchLineValue(const ZrMatchActivity& match);
    // The side's first free seat reserved (its index and place kept); nothing without one.
    void ReserveBenchSeat(bool home);
    // His reserved seat freed when it is taken (an index beyond 9 counts as free).
    void ReleaseBenchSeat();
    const ZrVec3& GetBenchSeatPosition() const { return m_vBenchSeatPosition; }
    // Seated at once on his seat (a reserved one, else the first free one, else the last stored place).
    bool PlaceOnBench();
    // The move target's y; its reached bookkeeping starts again when it moves more than 0.5 m.
    void SetMoveTargetY(f32 y);
    // Up from the bench for the warm-up ("stand up for warm up"), the seat freed.
    void StartWarmUp(bool ordered);
    // In minutes 20 and 55 one draw in 1800, in minutes 30 and 75 one in 1500; no draw in other minutes.
    bool ShouldStartBenchWarmUp();
    // The x offset of warm-up run step: home +distance on odd steps, -distance on even ones; away mirrored.
    static f32 WarmUpRunOffset(u32 step, bool home);
    i32 GetWarmUpStep() const { return m_iWarmUpStep; }
    void SetWarmUpStep(i32 step) { m_iWarmUpStep = step; }
    bool RunSitOnBench();
    bool RunIsOnBench();
    bool RunStandUpForWarmUp();
    bool RunStartWarmUp();
    bool RunWarmUp();
    bool RunStopWarmUp();
    bool RunCelebrating();
    bool RunDesperate();
    // The handlers of "sub on soon", "sub off", "sub on", "subbed off", "Sub Cancelled" and "off".
    bool RunSubOnSoon();
    bool RunSubOff();
    bool RunSubOn();
    bool RunSubbedOff();
    bool RunSubCancelled();
    // "sent off": he waits for the card shown, then once leaves his side one short (line off, marking and collision
    // body dropped, no set piece of his side), protests and walks off ("protest", then "off").
    bool RunSentOff();
    bool RunOff();
    // "wall": to his slot 10.5 m from the ball towards the goal point 2.5 m to the ball's side, then "wait wall";
    // not in the wall, the default task.
    bool RunWall();
    // "wait wall": once standing he turns to the ball, takes the stance within 5.6 degrees of it and jumps at the
    // jump time.
    bool RunWaitWall();
    // The wall slot's point for his place in his team's wall; false when he is not in it.
    bool GetWallSlotPoint(ZrVec3& out) const;
    // When the wall jumps (FLT_MAX until known): the kicker's contact less the anticipation.
    void SetWallJumpTime(f32 time) { m_fWallJumpTime = time; }
    f32 GetWallJumpTime() const { return m_fWallJumpTime; }
    // "ready to do restart": the taker walks to his spot, then waits there.
    bool RunReadyToDoRestart();
    // The second "ready to do restart": the taker waits at his spot and kicks once he may.
    bool RunReadyToDoRestartWait();
    // The run-up class by the taker's distance to the ball: 0 short, 1 middle, 2 long.
    static u32 RunUpClass(f32 distance);
    u32 GetRunUpClass() const { return m_uRunUpClass; }
    // Both sides stand ready and the officials' out-of-play delay is over: the taker may kick.
    bool IsRestartKickAllowed() const;
    // The taker at his spot: the run-up class, then the shot or the pass of the restart by the match state, struck
    // through the pass calculation's kicks; true when the ball was kicked (the restart is closed).
    bool PrepareRestartKick();
    // The pass of a taker who plays it: up to 50 m long over a blocked ground lane beyond 8 m, else on the ground;
    // beyond 50 m always long. The receiver is the team-mate nearest to the target.
    bool RestartPass();
    // The kick-off's ground pass to the team-mate nearest to the taker, a little ahead of him.
    bool KickoffPass();
    // The kick-off taker: whistled, named the taker, the ball on the centre spot, his body off; he walks 0.8 m
    // behind the ball facing it and waits in "ready to do kickoff".
    void TakeKickOff();
    // "ready to do kickoff": once at his point and both sides ready in state 2, the kick-off (code 3, the pass, the
    // clock started); not there yet and standing, he walks on; in state 4 his default task.
    bool RunReadyToDoKickoff();
    // At his point: within 0.3 m, or within 1.1 m standing and facing the ball within 80 degrees.
    bool IsReadyForKickOffPass() const;
    // Code 3, the kick-off pass and the period clock; true when the ball was kicked.
    bool StrikeKickOff();
    // Whether the taker of a direct free kick or a penalty shoots: ordered to, or in range and not ordered to pass.
    bool IsRestartShot() const;
    // Without a pass found: where the restart goes by the state (the penalty spot from a corner, the centre from a
    // goal kick, else 10 m ahead of the ball), and the team-mate nearest to a point as the receiver.
    ZrVec3 DefaultRestartAim(u32 state, const ZrVec3& ball) const;
    void AimAtNearestMate(const ZrVec3& point);

    // The card level: 0 none, 1 one yellow card, 2 a second yellow card, 3 a red card (the referee sets it).
    u32 GetCardLevel() const { return m_uCardLevel; }
    // The first of a second yellow's two cards shown to him: he waits on ("wait for card", the card wait started
    // afresh) for the red that follows.
    void ReactToFirstCard();
    void SetCardLevel(u32 level) { m_uCardLevel = level; }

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
    // A pass to the player or the point (sprint speed, "order pass the ball"); at a set piece other than a penalty
    // the set-piece pass; a player off the pitch is passed to where he stands; just kicked: the default task.
    void OrderPass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint);
    // The taker's pass target for his restart (his task stays; the user command is on).
    void OrderSetPiecePass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint);
    void OrderShoot() { Give(ORDER_SHOOT); }
    // The shot ordered at the point (the zero point: at goal); the restart taker's state reads it.
    void OrderShootAt(const ZrVec3& point);
    void OrderHoldUpBall() { Give(ORDER_HOLD_UP_BALL); }
    void OrderAttackGoal() { Give(ORDER_ATTACK_GOAL); }
    void OrderClear() { Give(ORDER_CLEAR); }
    // Ignored while waiting for a tackle challenge. From a command the point stands; otherwise a point nearer than
    // his gait factor + 3 m is moved out to that distance. Then "order run".
    void OrderRun(const ZrVec3& point, bool fromCommand);
    void OrderRunIntoBox() { Give(ORDER_RUN_INTO_BOX); }
    void OrderRunForward() { Give(ORDER_RUN_FORWARD); }
    void OrderTackle() { Give(ORDER_TACKLE); }
    void OrderRushBallCarrier() { Give(ORDER_RUSH_BALL_CARRIER); }
    void OrderMark(ZrPlayerEntity* marked) { Give(ORDER_MARK, marked); }
    void OrderHoldPosition() { Give(ORDER_HOLD_POSITION); }
    // He stops, takes his default task and the team keeps the ball.
    void OrderKeepPossession();
    // "order off side trap" made current as the user's command.
    void OrderOffsideTrap();
    // "order pass the ball": the man on the ball plays the ordered pass; without the ball, his default task.
    bool RunOrderPassTheBall();
    // Free kicks, goal kicks, corners, throw-ins and penalties.
    static bool IsSetPieceState(u32 state);
    // The ball free, last touched by him and kicked.
    bool IsJustKicked() const;
    bool IsKeepPossessionOrdered() const { return m_bKeepPossession; }
    bool IsOrderPassToTarget() const { return m_bOrderPassToTarget; }
    bool IsOrderShootAtPosition() const { return m_bOrderShootAtPosition; }
    // Only on the bench ("is on bench"): up for the warm-up, as ordered.
    void OrderWarmUp();
    // Only while warming up: the runs end sooner (SitDownWarmUpStep).
    void OrderSitDown();
    // The warm-up step a sit-down order leaves: 3, 5 and 7 become 8, 4 and 6 become 7, 8 and 9 stay, any other 7.
    static i32 SitDownWarmUpStep(i32 step);
    const Order& GetLastOrder() const { return m_kLastOrder; }
    // The user's orders the duels read.
    bool HasTackleOrder() const { return m_kLastOrder.m_eKind == ORDER_TACKLE; }
    bool HasAttackGoalOrder() const { return m_bAttackGoalOrder; }
    // Orders given since the last reset.
    u32 GetOrderCount() const { return m_uOrderCount; }
    // The team's release of its players (least forms: the task states that run actions grow them): the current
    // action ends and the action flags go back to clear; each counted since the last reset.
    void EndCurrentAction() { ++m_uEndActionCount; }
    void ResetActionFlags() { ++m_uActionFlagResets; }
    u32 GetEndActionCount() const { return m_uEndActionCount; }
    u32 GetActionFlagResets() const { return m_uActionFlagResets; }

    //--- who marks the player (kept by the markers' components)
    ZrPlayerEntity* GetMarkedBy() const { return m_pMarkedBy; }
    void SetMarkedBy(ZrPlayerEntity* marker) { m_pMarkedBy = marker; }
    ZrPlayerEntity* GetLastMarker() const { return m_pLastMarker; }
    void SetLastMarker(ZrPlayerEntity* marker) { m_pLastMarker = marker; }
    // The time under the present marker starts again.
    void RestartMarkingTimer()
    {
        m_fMarkerChangeTime = m_fTime;
        ++m_uMarkingTimerRestarts;
    }
    // How long the present marker has marked him.
    f32 GetTimeSinceMark() const { return m_fTime - m_fMarkerChangeTime; }
    // The minutes' energy spent by the energy rule on his stamina (a goalkeeper's own rate).
    void SpendEnergy(f32 amount);
    // His marking component marks the player (none clears it) from the point with the weight.
    void SetMarkAssignment(ZrPlayerEntity* marked, f32 x, f32 y, f32 z, f32 weight);
    u32 GetMarkingTimerRestarts() const { return m_uMarkingTimerRestarts; }


    //--- going for the ball and taking it: the pass candidate, the pass starts and the pass choice
    // The candidate the on-ball decision writes (the receiver, the point, whether the pass goes to the point, the
    // kind); the kind is the pass kind above.
    void SetPassCandidate(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint, u32 kind)
    {
        m_pTargetPlayer = receiver;
        m_vTargetPosition = point;
        m_bTargetIsPosition = toPoint;
        m_uPassKind = kind;
    }
    ZrPlayerEntity* GetTargetPlayer() const { return m_pTargetPlayer; }
    const ZrVec3& GetTargetPosition() const { return m_vTargetPosition; }
    bool IsTargetPosition() const { return m_bTargetIsPosition; }
    u32 GetPassKind() const { return m_uPassKind; }
    // Whether the last pass or header was lofted.
    bool IsLoftedPass() const { return m_bLoftedPass; }
    // On a receiver: the player whose pass he is to receive, the point it comes to and whether it goes to the point.
    ZrPlayerEntity* GetLastPasser() const { return m_pLastPasser; }
    void SetLastPasser(ZrPlayerEntity* passer) { m_pLastPasser = passer; }
    const ZrVec3& GetIncomingPassPoint() const { return m_vIncomingPassPoint; }
    bool IsIncomingPassToPoint() const { return m_bIncomingPassToPoint; }
    // The receiver is told a pass comes to the point (his own position for a pass to the feet).
    void ExpectPass(ZrPlayerEntity* passer, const ZrVec3& point, bool toPoint);
    bool IsBallStruck() const { return m_bBallStruck; }
    void SetBallStruck(bool struck) { m_bBallStruck = struck; }
    // The locomotion is a walk, a jump or a run.
    bool IsMoving() const;
    // True when he faces the point well enough to kick (80 degrees, a goalkeeper 30 degrees or exactly it);
    // otherwise a turn is asked for (a walk for a goalkeeper, a run otherwise) unless one plays already, and false.
    bool TurnTowardsPoint(const ZrVec3& point);
    // Towards the player's position a second ahead; false without one.
    bool TurnTowardsPlayer(const ZrPlayerEntity* player);
    // The candidate's point, else its receiver's position a second ahead (unset without either).
    ZrVec3 GetPassStartTarget() const;
    // The starts of the candidate; true when the pass choice started a kick. With the ball he turns first (the task
    // becomes "turn pass the ball" until he faces the target); a ball still coming must be faced within the pass
    // facing test.
    bool StartPass();
    bool StartPassWithoutTurning();
    bool StartPassDirect();
    bool StartFirstTimePass();
    // The candidate as one pass request: low or lofted, to the feet or to the kick point, after the ball is under
    // control or first time; true when the AI took it and the task switched ("pass the ball", "quick pass the
    // ball"), the ordered flag passed on as the user-command flag.
    bool ChoosePass(bool ordered);
    // With the ball, 3 m towards the target; a ball still coming: 3 m from his reception point towards a target
    // farther than it, else the candidate's point.
    ZrVec3 KickDirectionPoint() const;
    // A pass across the pitch between defenders (half the width difference beyond the length difference).
    bool IsCrossPitchPass() const;
    // The thirteen pass requests: the guarded ones refuse while the attack-goal order runs.
    bool PassLowToPlayer(bool ordered);
    bool PassLowToPlayerQuickState(bool ordered);
    bool PassLowToPlayerAnyway(bool ordered);
    bool PassLoftedToPlayer(bool ordered);
    bool PassLoftedToPlayerQuickState(bool ordered);
    bool PassFirstTimeLowToPlayer(bool ordered);
    bool PassFirstTimeLoftedToPlayer(bool ordered);
    bool PassLowToPoint(const ZrVec3& point, bool ordered);
    bool PassLowToPointQuickState(const ZrVec3& point, bool ordered);
    bool PassLoftedToPoint(const ZrVec3& point, bool ordered);
    bool PassLoftedToPointQuickState(const ZrVec3& point, bool ordered);
    bool PassFirstTimeLowToPoint(const ZrVec3& point, bool ordered);
    bool PassFirstTimeLoftedToPoint(const ZrVec3& point, bool ordered);
    //--- the on-ball decision: a role's cascade of options, tried in turn until one starts something
    // The pass kinds the finders write (9, 10 and 14 unused).
    enum EPassKind : u32
    {
        PASS_KIND_0 = 0,
        PASS_KIND_CLOSE = 1,
        PASS_KIND_BACK = 2,
        PASS_KIND_LONG_LOFTED = 3,
        PASS_KIND_LONG_LOW = 4,
        PASS_KIND_TURNING = 5,
        PASS_KIND_6 = 6,
        PASS_KIND_7 = 7,
        PASS_KIND_SWITCH = 8,
        PASS_KIND_MUST_CLOSE = 11,
        PASS_KIND_TOWARDS_GOAL = 12,
        PASS_KIND_RESTART = 13,
        PASS_KIND_COUNTER = 15
    };
    // The entry: an ordered pass at once (a failed one clears the order), else the role's procedure.
    void DecideWithBall();
    bool DecideWithBallDefault();
    bool DecideWithBallDefender();
    bool DecideWithBallMidfielder();
    bool DecideWithBallForward();
    // "control ball" under the keep-possession order: to feet, back, close, towards goal, else "order hold".
    void DecideAfterControl();
    // The first-time decision of a player reaching a loose ball (the quick header is not built yet); out of a
    // kick-off, not facing his reception point, play starts (state 4) and a must-close pass is played first time.
    void DecideOnArrival();
    // A ball about to leave the pitch; true when it was dealt with.
    bool DecideBeforeLeavingPitch();
    // Any order or special flag: every finder refuses while it holds.
    bool IsBusyWithOrder() const;
    // The finders: true when the pass calculation named a receiver (the candidate then holds it and its kind).
    bool FindPassKind0A();
    bool FindPassKind0B();
    bool FindClosePass();
    bool FindBackPass();
    bool FindLongBall();
    bool FindTurningPass();
    bool FindPassKind6();
    bool FindPassKind7();
    bool FindSwitchPass();
    bool FindMustClosePass();
    bool FindMustClosePassAlt();
    bool FindPassTowardsGoal();
    bool FindRestartPass();
    bool FindCounterPass();
    // The searches the finders asked of the pass calculation since the mark was cleared: bit r for the record r,
    // bits 13 and 14 for the must-close and safe-close searches (the benchmark replays them).
    u32 GetAskedSearches() const { return m_uAskedSearches; }
    void ClearAskedSearches() { m_uAskedSearches = 0; }
    u32 GetOptionCycle() const { return m_uOptionCycle; }
    void SetOptionCycle(u32 cycle) { m_uOptionCycle = cycle; }
    f32 GetDribbleTurnTime() const { return m_fDribbleTurnTime; }
    // The pitch zone (0 the attacked box to 7 the own box) of the point for his side; 4 without a pitch.
    u32 GetPitchZoneOf(const ZrVec3& point) const;
    //--- running and dribbling with the ball
    // The dribble wish is the dribble timer: a pressure test by his side's mood and role clears it (false); an
    // active wish is true; otherwise a new wish may form by zone, room, role and facing (one skill draw), counting
    // from the next decision (false now). A goalkeeper never forms one.
    bool UpdateDribbleWish();
    void ClearDribbleWish() { ClearTimer(TIMER_DRIBBLE); }
    bool HasDribbleWish() const { return IsTimerSet(TIMER_DRIBBLE); }
    // The skill to take a man on: attributes 14 and 6, or 14 and 18, by line, pressure and the last defender.
    bool DribbleBySkill();
    // Whether he keeps the ball and runs with it instead of passing.
    bool ShouldDribble();
    // The attacking dribble past the defence; true when it started a run. The director's corridor counts are a
    // least form (false: no run started).
    bool ShouldAttackDribble() const { return false; }
    // The point becomes the movement target (the old one the previous) unless the current target is at least 5 m
    // away and within 16.875 degrees of the way to the new point.
    void SetMoveTargetIfChanged(const ZrVec3& point);
    // A turn up-field: near the attacked goal's width band, early on the ball, by mood, zone and counter-attack.
    bool ShouldTurnUpField();
    // The run 20 m towards the attacked goal line, kept 2 m inside the pitch.
    bool RunUpField();
    // The point he carries the ball towards: the goal his side attacks (the carry runs 20 m along the way to it).
    ZrVec3 GetAttackPoint() const;
    // The carry (action 11 reported, the run with the ball asked): sprinting with the ball 40 m ahead, else 20 m
    // towards the attack point; false while turning or in a trick. The task stays (it decides again each update); a
    // leg started less than 2.5 s ago keeps its start.
    bool CarryBall();
    // The carry, then "hold ball" (kept while he holds already).
    bool CarryAndHold();
    // "holding ball".
    bool HoldBall();

    //--- clearances, long balls and crosses
    // Whether the danger near his own goal calls for a clearance.
    bool IsDangerClose();
    // Whether he clears the ball coming to him instead of playing on.
    bool ShouldClear();
    // The clearance: on a small pitch a low pass to the nearest team-mate (else the centre), on the big pitch a
    // lofted pass to the clearance target and "clear" (speed index 3); true while he turns or performs a trick.
    bool ClearBall();
    // The clearance target from the base point: 50 m away inside the pitch, else 50 - f (f his distance from the
    // pitch's length axis, at most 18 m), in the direction that takes the ball farthest from his own goal.
    ZrVec3 ClearanceTarget(const ZrVec3& base) const;
    // A shot from here starts "shoot"; false otherwise.
    bool TryShot();
    // The long ball after FindLongBall (kind 4 low, else lofted) and the cross into the attacked box.
    bool StartLongBall();
    bool CrossIntoBox();
    // The goalkeeper with the ball in his hands: a release target once he has held it long enough (a team-mate
    // outside both boxes grown by 2.5 m, else after the full wait the one nearest the attacking line), and the kick
    // from the hands (low to one within 32 m on a free lane, else lofted; a turn first when not facing him).
    bool FindGoalkeeperRelease();
    bool KickFromHands();
    // "holding ball": the release when it finds a target, else back into his box shrunk by 3 m, then facing the
    // pitch centre; without the ball in his hands his default task.
    bool RunHoldingBall();
    // After the ball has left him, a run on to the point 5 m ahead at his locomotion's speed mode ("SPRINT" 3 to
    // "WALK" 0); any other locomotion stops him. True when the run was asked for.
    bool RunOnAfterLosingBall();
    // The on-ball actions reported by the cascade (action 11, the attacking dribble) since the last reset.
    u32 GetAttackDribbleReports() const { return m_uAttackDribbleReports; }
    // The request the pass choice made last: its operation's name (empty before one) and its point.
    const char* GetLastPassRequest() const { return m_pLastPassRequest; }
    const ZrVec3& GetLastPassRequestPoint() const { return m_vLastPassRequestPoint; }

    //--- touching the ball
    // A push-touch's power: at most 1.5 times the ball's speed (6 m/s at least), halved under 10 m/s and again
    // under 4 m/s.
    static f32 PushTouchPower(f32 power, f32 ballSpeed);
    // The receiving touch's power by the locomotion, in front of or behind the ball.
    static f32 ReceiveTouchPower(ZrLabel8 locomotion, bool behindBall);
    // A header strikes once the clock is within 0.1 s of its contact event (at once without one).
    static bool IsHeaderContactDue(f32 eventTime, f32 now);
    // A clearing header's apex: the draw's offset of -0.5 to 0.475 m on the distance's share and the ball height.
    static f32 ClearingHeaderHeight(i32 draw, f32 distance, f32 ballHeight);
    bool IsHeaderAnimation() const;
    bool IsJumpAction() const;
    bool IsStumbling() const;
    // The locomotion the AI plays ("STANCE", "WALK", ... "SPRINT"; a turn or an action otherwise).
    ZrLabel8 GetLocomotion() const;
    // With the ball at his feet, whether the current locomotion lets a ball action towards the target gait start.
    bool AllowsBallAction(ZrLabel8 target) const;
    // How far a touch may go to a team-mate: 5 m, less while he controls it on the chest standing or walking.
    f32 TouchPassReach() const;
    // A clearance's touch power by the speed index, gentler for a bouncing ball.
    f32 ClearanceTouchPower() const;
    // Where the ball sits at his feet.
    ZrVec3 GetPlayerBallPoint() const;
    // The length of the ball's last measured step.
    f32 StepDisplacement() const;
    // The ball pushed on with the power (a header strikes instead); true when touched. A stumbling player does not
    // touch.
    bool TouchBall(f32 power);
    // The stumbler's push of the ball he has just let go: the touch without the stumbling refusal, and he stays in
    // his stumble (no move, no task change); true when pushed.
    bool StumblePush(f32 power);
    // The first touch of a receiver (always false: its effect is the touch and the state).
    bool ReceiveTouch();
    f32 GetLastReceivePower() const { return m_fLastReceivePower; }
    // The header at its contact event; whether the ball was struck.
    bool HeaderTouch(f32 power);
    // The match state after the first kick of a restart.
    void CloseRestart();
    // The ball becomes his and his animation carries it.
    void ReceiveBall();
    // Touches he made (pushes and headers) since the match context.
    u32 GetTouchCount() const { return m_uTouchCount; }
    // The action of the kind into the match's action log (on the big pitch, with a log), from the ball to the end
    // point (the stored target, his move target for kind 11, the target player, else the ball).
    void ReportMatchAction(u32 kind, bool onTarget);
    // Whether the referee may end the period with the ball at his feet: he keeps it, with no kick under way, in his
    // own half (his side is not on the attack).
    bool AllowsWhistle() const;

    //--- the team's ball interaction (who of a side plays the free ball)
    // A team-mate gets there first: he leaves the ball ("away from the ball") unless he already misses it or covers
    // the intercept point.
    void OnOtherPlayerFirst(ZrPlayerEntity* first);
    // An opponent won the contest at one spot: the contact two points on along the flight; a header "miss the
    // ball" (the winner's time kept), else "cover intercept point".
    void OnBallContestLost(f32 winnerContactTime);
    ZrPlayerEntity* GetFirstOnBall() const { return m_pFirstOnBall; }
    f32 GetContestWinnerTime() const { return m_fContestWinnerTime; }
    u32 GetContestsLost() const { return m_uContestsLost; }

    //--- the touch reports and the first touch
    // The reach of a ball arriving at him by the locomotion: sprinting 1.1 m, running 1.0, walking 0.8, else 0.9.
    static f32 ReachDistance(ZrLabel8 locomotion);
    // The ball within the reach plus its step of his ball point or of him.
    bool IsBallInHitReach() const;
    // The kick of the kind at the power towards the stored target (the receiver, the point, else ahead), lofted
    // after a lofted request; the action logged by its kind. False without a ball or a refused kick.
    bool ExecuteKick(u32 kind, f32 power);
    u32 GetKickCount() const { return m_uKicks; }
    u32 GetLastKickKind() const { return m_uLastKickKind; }
    f32 GetLastKickPower() const { return m_fLastKickPower; }
    // The ball arriving at him: by its height a header strikes, the chest or thigh takes it, or the feet; out of
    // reach he only nearly missed it. True lets the AI finish its state.
    bool ReactToArrivingBall();
    // The ball becomes his in open play and at a kick-off by his animation and the time since the kick; his team
    // gets possession and the take is logged.
    bool TakePossession();
    // What the last arriving ball met: nothing yet, a header, the possession asked for, the ball received by a
    // controlling animation, a push-touch, the receiving touch.
    enum EFirstTouch : u32
    {
        FIRST_TOUCH_NONE,
        FIRST_TOUCH_HEADER,
        FIRST_TOUCH_TAKEN,
        FIRST_TOUCH_RECEIVED,
        FIRST_TOUCH_PUSHED,
        FIRST_TOUCH_RECEIVE_TOUCH
    };
    EFirstTouch GetLastFirstTouch() const { return m_eFirstTouch; }
    // The first touch's body part of the last arriving ball: 0 none, 1 the feet, 2 the thigh or chest, 3 the head.
    u32 GetLastBodyPart() const { return m_uLastBodyPart; }
    // The frames "reacting to quick turn" waits before the loose-ball run.
    void SetQuickTurnFrames(i32 frames) { m_iQuickTurnFrames = frames; }
    i32 GetQuickTurnFrames() const { return m_iQuickTurnFrames; }
    // Open play, his side in possession and its pass free and under way for more than 0.67 s: whether an opponent
    // is nearer its target than the team-mate nearest to it (and nearer the own goal line than him), by a tenth, or
    // a quarter when he does not face the target; never far forward, nor in the middle in an attacking mood. An
    // endangered pass he goes for unless he runs to the ball already.
    bool ChaseEndangeredPass();
    // Unless falling, the run to where he meets the ball and "receive the ball"; false when refused.
    bool StartReceiving();
    // Before a pass arrives: a low ball already at a standing receiver's feet is pushed on (power 0.25) and run
    // after; true when it acted.
    bool PrepareReception();
    // How often the loose-ball run was asked for.
    u32 GetGoForBallCount() const { return m_uGoForBall; }
    // Whether he sets off for a loose ball: not just after a kick, a ball to leave run out, not falling; with a
    // target he meets it at, unless an opponent gets there first (near his own goal any earlier one, elsewhere
    // clearly earlier; his own man he challenges) or it is left to others; harder in the attacking third, gentler
    // with an opponent near and close to it; careful when he may not run onto it. True when the update was
    // handled, also when the run was refused.
    bool GoForBall();
    // A free ball inside the goal lines for a player on his feet: the decision of GoForBall.
    bool GoForLooseBall();
    // Where and when he meets the ball: his meeting point, else his entry in his side's race.
    bool GetBallTarget(ZrVec3& point, f32& time) const;
    // Whether he challenges an opponent about to receive, given his own arrival in seconds from now (least form
    // until the marking follow, the goal-side decision, the cover and the clearance land: counts the asks and does
    // not act).
    bool DecideChallengeReception(f32 time);
    u32 GetChallengeReceptionCount() const { return m_uChallengeReception; }
    // Whether he leaves a loose ball to others: busy on the ground or tackling, injured, a goalkeeper, not in his
    // side's race, or a team-mate quicker by the race time (grown 0.2 s and 0.4 s more when the point lies beyond 60
    // and 120 degrees of his facing) without a larger second measure, equal times going to the smaller measure.
    bool IsBallLeftToOthers() const;
    static f32 RaceTime(const ZrPlayerEntity& player, const ZrVec3& point, f32 time);
    // Whether an opponent in his side's race clearly reaches the ball first: much nearer his point, or sooner by
    // 0.1 s while the player needs more than a third of a second (each 0.67 s later when not facing his point
    // within 45 degrees); opponents far beyond the player's own distance are not compared.
    bool IsOpponentFirstToBall() const;
    //--- kick targets and small queries
    // Where the receiver is expected to take a pass: ahead along his movement by his gait, a look-ahead along his
    // run when he faces the attacked goal within 60 degrees, then 0.25 m towards that goal, inside the pitch; the
    // angle to goal in degrees for a running receiver, else 0.
    void PredictReceptionPoint(const ZrPlayerEntity& receiver, ZrVec3& out, f32& angle) const;
    // The receiver's step ahead by his gait (0.33 standing) and its direction.
    static f32 ReceptionStep(const ZrPlayerEntity& receiver, ZrVec3& direction);
    // Owning the ball: the ball and the clock; otherwise the AI's planned contact, false without one.
    bool GetMeetingPoint(ZrVec3& point, f32& time) const;
    // 0 for a substitute, one off or sent off; else his attribute 5 (85 without a player).
    f32 GetPlayingSkill5() const;
    // The careful approach mode of the run to the ball.
    bool IsSlowApproach() const { return m_bSlowApproach; }
    void SetSlowApproach(bool on) { m_bSlowApproach = on; }
    // While a tackle plays, the ball within its step plus 0.5 m and kicked more than 0.2 s ago is pushed on with the
    // locomotion's power (sprinting 4.5, running 3, slow running 2.5, else 1.5), then the arriving ball is met; true
    // when a tackle plays (the update is done).
    bool TryTackleTouch();
    f32 GetLastTacklePower() const { return m_fLastTacklePower; }
    // Whether he lets a ball an opponent played last run out: its predicted point a quarter second on (half a
    // second with an opponent about to win it, a third within a second; a quarter less in the boxes, more in the
    // middle zones), moved by his gait along his facing, lies outside the pitch and not in the goal mouth.
    bool ShouldLeaveBall() const;
    // Whether he may run onto the ball in the normal run: a ball he meets no higher than the foot kick limit, not
    // near his own goal while he faces it, no opponent going for it from in front of him, and room on the pitch
    // ahead of the ball by his gait; otherwise he approaches carefully.
    bool CanRunOntoBall() const;
    // Whether the free ball lies still (slower than 0.25 m/s, below the foot's catch height) within 1.5 m of him
    // and his AI plans no contact with it: the run then walks up to it.
    bool IsLyingBallNearby() const;
    // One gait harder in the run to the ball, at most 3.
    void RaiseSpeedIndex()
    {
        if (m_iSpeedIndex < 3)
            ++m_iSpeedIndex;
    }
    // "miss the ball" lasts until its end on the clock.
    void SetMissBallEndTime(f32 time) { m_fMissBallEndTime = time; }
    // Whether he slides in to intercept: with an intercept on the path, in open play, not designated, a low ball
    // he faces within 5 m, a rival going for it as soon and as near, and his zone allowing it by line and mood; the
    // planned slide 0.3 to 0.67 s and 1.5 to 3 m ahead, or on the ball itself within 0.8 m. True once he waits
    // for the slide ("wait sliding intercept"), or at once when a slide already plays.
    bool DecideSlidingIntercept();
    const ZrVec3& GetSlideTarget() const { return m_vSlideTarget; }
    // Whether he intercepts the ball on its path (least form until the off-ball run decisions land: counts the
    // asks and gives the answer set here, false by default).
    bool TryInterceptOnPath();
    void SetInterceptOnPathAnswer(bool answer) { m_bInterceptOnPath = answer; }
    u32 GetInterceptOnPathCount() const { return m_uInterceptOnPath; }

    //--- the goalkeeper in his goal
    enum EShotClass : u32
    {
        SHOT_HARMLESS = 0,
        SHOT_EASY,
        SHOT_ON_TARGET,
        SHOT_DIFFICULT,
        SHOT_WIDE,
    };
    enum EGoalkeeperDecision : u32
    {
        GK_HOLD_POSITION = 0,
        GK_ADVANCE,
        GK_SAVE,
        GK_CROSS_SAVE,
        GK_SMOTHER,
        GK_CLEAR,
        GK_RUN_TO_BALL,
    };
    // "is in goal": in open play and the shoot-out's kicks the keeper's decision, otherwise his place in goal.
    bool RunIsInGoal();
    // "save" and "smother save" keep while the decision holds, else the default task and the new decision.
    bool RunSave();
    bool RunSmotherSave();
    // "cross save" keeps while the decision holds and asks for the movement again when it has ended untouched.
    bool RunCrossSave();
    // An opponent's ball in the box: smothered within 10 m of the goal point (or of the keeper with a clear run),
    // advanced at with a clear run, else held; a flagged shot on target whose end lies in the box is saved; any
    // other free ball goes to the loose-ball and race steps.
    EGoalkeeperDecision DecideGoalkeeperAction() const;
    // A free ball without a save: the loose ball his side leaves to him is run to or cleared; a flight ending in
    // his part of the pitch that he heads the race for (or meets near his goal) is met with a cross save unless an
    // opponent with a clear run gets there first (advance) or a nearer one does (hold).
    EGoalkeeperDecision DecideGoalkeeperOnFreeBall(EShotClass shot) const;
    // The last reachable record's position, else the ball's.
    static ZrVec3 PredictedBallPoint(const ZrBallEntity& ball);
    // The ball in flight by its predicted end and where its line crosses the keeper's goal line.
    EShotClass ClassifyShot() const;
    // No opponent but a goalkeeper within 2 m of the corridor from behind the player's ball to the goal he attacks.
    bool IsRunClearToGoal(const ZrPlayerEntity* player) const;
    // The positioning formula's place in goal for the ball; not on the line, stepped up to 5 m towards the ball.
    ZrVec3 ComputeGoalkeeperPosition(bool stayOnLine) const;
    bool PositionInGoal(bool stayOnLine);
    bool StartSave();
    bool StartSmotherSave();
    // The cross save with the keeper's catch answer and his reaction delay on the ball's clock.
    bool StartCrossSave();
    // The ball's clock plus the keeper's reaction delay (close shot within 11 m, else a seen ball); 0 without a flight.
    f32 ComputeSaveStartTime() const;
    void DispatchGoalkeeperDecision(EGoalkeeperDecision decision);
    // The save's touch: the shot's flag cleared; caught, the ball in his hands (action 15); else parried (action 16)
    // and back to his default task. Always over.
    bool IsSaveOver(bool caught);
    // A parried ball: over the bar when it comes high, else mirrored back out of the goal, at 0.3 of its speed.
    void DeflectBall();
    // His side has the ball, both sides' orders stop and play is held (state 6).
    void TakeBallInHands();
    // At his feet in open play he controls it and his side has it.
    void TakeBallAtFeet();
    // With the ball in his hands beyond his box shrunk by 0.2 m, he and the ball are moved back to that line (a
    // keeper may not carry it out). True when he was moved.
    bool KeepHolderInBox();
    // In the held state: his side has it and he holds it for the release.
    void DistributeFromHands();
    // His run to a loose ball, or a clearance when the ball lies at the pitch's edge ahead of him.
    bool GoalkeeperGoToBall();
    // The ball in his hands is taken for his side (false: the caller goes on); at his feet he controls it (true).
    bool HandleKeeperBallLabel();
    u32 GetSaveCount() const { return m_uSaves; }
    f32 GetSaveValue() const { return m_fSaveValue; }

    //--- shooting
    // The corridor's origin behind the ball at his feet (3 m beyond 25 m from the goal, else 1.5 m); false without
    // the ball at his feet.
    bool GetShotOrigin(ZrVec3& origin) const;
    // The shot flags (0 or 64 by the origin's side, 8 for a keeper who is not set, 4 without blockers, the men on's
    // low bits, 0x30) and the blockers in the corridor (the keeper never one).
    u32 ComputeShotFlags(const ZrVec3& origin, u32& blockers) const;
    // The evaluator's least form: a free corridor from within 25 m of the goal.
    bool IsClearToShoot(bool headerShot) const;
    // The execution layer's shot at the goal (or the ordered point) and "shoot"; false when refused.
    bool GoToShoot(bool keepQueued);
    bool RunShoot();
    // The strike at the kick's touch: the aim by the keeper's place, its deviation by finishing, its power, the kick
    // as a shot; the action 0 and the bookkeeping.
    bool ExecuteShot();
    // A penalty's shot (the match's or the shoot-out's) at the goal point of the attacked goal.
    bool ExecutePenaltyKick(const ZrVec3& goalPoint, f32 goalWidth, bool inBox);
    // The shot struck from his feet: the ball let go, his touch, the kick, the shot's report.
    bool StrikeShot(ZrBallEntity* ball, const ZrVec3& target, f32 minHeight, f32 power);
    void AfterKick(bool kicked);
    const ZrVec3& GetLastShotTarget() const { return m_vLastShotTarget; }
    f32 GetShotCheckTime() const { return m_fShotCheckTime; }

    //--- standing tackles and dribbling duels
    // "wait tackle": the carrier's ball poked from his ball point, his escape, the challenge at the contact (the
    // ball struck away, the carrier falling or stumbling) and the foul roll with its margin by his line.
    bool WaitTackle();
    // "wait dribbling": the dribbler of a duel stops at the touch line, falls, or shoots or clears on the way.
    bool WaitDribbling();
    // "wait tackle-challenge (match)": the marker of a duel leaves when the challenge is over.
    bool WaitTackleChallenge();
    // With the ball at his feet, the point the look-ahead distance along his way (his move target while he turns)
    // lies outside the pitch.
    bool IsDribbleLeavingPitch() const;
    // Open play: the marker of the opposing carrier whom the match's duel tracks challenges him once the duel judges
    // the moment right (his team's danger is its marking's score of the carrier): his execution layer takes the
    // challenge, the duel starts and he goes to "wait tackle-challenge (match)". False when nothing started.
    bool TryChallengeCarrier();
    // The carrier whom the match's duel challenges takes the dribble towards the look-ahead point and goes to "wait
    // dribbling"; false when he is not challenged, when the dribble would leave the pitch at once, or when his
    // execution layer refuses.
    bool TryDribbleAgainstChallenger(const ZrVec3& lookAhead);
    // The on-ball decision's look-ahead point: 40 m along his way.
    ZrVec3 GetLookAheadPoint() const;
    // The match's duel is running with this player as its defender, respectively its attacker.
    bool IsDuelDefender() const;
    bool IsDuelAttacker() const;
    // The carrier fouled by this player: his count and flag, the officials' foul and whistle, "fouling", the
    // match score down by one and the victim kept.
    void CommitFoul(ZrPlayerEntity* victim);
    // The player falls (the backward fall after a header) and goes to "falling"; false without an AI.
    static bool StartFall(ZrPlayerEntity* player, bool backward);
    //--- sliding tackles
    // "wait sliding tackle": the approach yields to a nearer team-mate on the carrier and gives up without one; in
    // a tackle action the contact: a carrier who holds the ball is fouled, a miss can bring the nearest opponent
    // down.
    bool WaitSlidingTackle();
    // "wait sliding intercept": the slide at a loose ball; its owner, if any, loses it without a foul.
    bool WaitSlidingIntercept();
    // The ball struck 45 degrees off the slide's forward, 10 to 19.9 m, along the ground; the ball changes sides.
    void SlideStrike();
    // The carrier cannot be slid at: turning or tricking, or controlling the ball off his feet (not in "order
    // hold").
    static bool IsBallPlayerUnavailable(const ZrPlayerTasksComponent& carrier);
    // The carrier's line: to his pass target, to the goal he shoots at, else his forward; without him (or while he
    // turns) from the ball to the own goal's centre.
    ZrVec3 GetCarrierLine(const ZrPlayerEntity* carrier) const;
    //--- falls, stumbles and fouls
    // "jump", "stumbling", "falling", "getting up", "fouling".
    bool RunJump();
    bool RunStumbling();
    bool RunFalling();
    bool RunGettingUp();
    bool RunFouling();
    // The referee books him for his foul: the card shown, the card wait, the match score down by five, play held
    // for the card (state 17) and "wait for card".
    void TakeCardForFoul(bool yellow);
    // The player leaves the match hurt: his line becomes the left-hurt one, his side chooses its set-piece takers
    // again (its user's choices kept) and the opposing side rebuilds its marking.
    void LeaveMatch();
    // The line of a player who has left the pitch hurt.
    static constexpr u32 LINE_LEFT_HURT = 6;
    //--- the card and the tackled wait: "wait for card", "getting a card", "protest", "wait tackled"
    bool RunWaitForCard();
    bool RunGettingACard();
    bool RunProtest();
    bool RunWaitTackled();
    // No gait plays, or the execution layer is in none of its going states.
    static bool IsStandingStill(const ZrPlayerAiComponent* ai);
    // The push a stumbling player gives the ball at his feet, by his gait.
    static f32 StumblePushPower(ZrLabel8 gait);
    // Where players who leave the match for good go.
    static ZrVec3 OffPitchPoint() { return ZrVec3(10.0f, 50.0f, 0.0f); }
    u32 GetFoulsCommitted() const { return m_uFoulsCommitted; }
    void SetIncidentState(i32 state) { m_iIncidentState = state; }
    u32 GetFoulsSuffered() const { return m_uFoulsSuffered; }
    bool IsFouled() const { return m_bFouled; }
    void SetFouled(bool fouled) { m_bFouled = fouled; }
    ZrPlayerEntity* GetFoulVictim() const { return m_pFoulVictim; }

private:
    // The AI-finished table's row for the current task; false for a row that ends without the common ending.
    bool ReactToAiStateFinished();
    // His ordered run's move ended: at the point the order is over and his own game takes him (and the ball) on.
    void ReactToOrderRunFinished();
    // The common ending, unless the reaction already gave the AI another state than the finished one.
    void FinishAiStateCommonly(const ZrFsmStateBase* finished, f32 entered);
    // The push-touch after the refusals; the stumble's push leaves his movement and his task alone.
    bool PushBallOn(f32 power, bool stumble);
    // "run to the ball": out of play, or once anyone has the ball, the run ends; a tackle's touch, a ball to leave
    // run out, else the run towards the meeting point one gait harder, careful when he may not run onto it.
    bool RunRunToTheBall();
    bool RunReactingToQuickTurn();
    // "control ball not feet": the ball out of the pitch ends it, owning it leads to "control ball"; the AI at
    // rest or the opponent he marks winning it ends it.
    bool RunControlBallNotFeet();
    // "receive the ball": an endangered pass chased, a ball won by anyone or out of play ends it; towards the
    // meeting point, left to a team-mate clearly sooner in his own box; a ball action prepares the reception, a ball
    // movement meets the ball, then the state ends.
    bool RunReceiveTheBall();
    bool RunMissTheBall();
    // One pass request: refused while guarded and the attack-goal order runs; the AI's kick (a first-time one waits
    // for the ball), then the follow-up (a quick state, or the receiver told and "pass the ball").
    bool RequestPass(const char* name, bool guarded, bool firstTime, bool lofted, bool toPlayer, const ZrVec3& point,
                     bool quickState, bool ordered);
    // "control ball": without the ball the default task; outside open play nothing; while the control plays a turn
    // away from a touch line ahead; then his side takes possession and he decides.
    bool RunControlBall();
    // "turn pass the ball": a turn towards the target beyond 80 degrees, else "control ball" and the decision.
    bool RunTurnPassTheBall();
    // "hold ball": outside open play the default task; the hold reported, a goalkeeper facing the pitch centre
    // first, then the decision.
    bool RunHoldBall();
    // "dribble ball": to the ball's target while it is free; while he carries it only a duel is taken.
    bool RunDribbleBall();
    bool RunsNothing() { return true; }
    // The zonal finish of a man-marker outside open play or while his close marking is off; he looks at the point
    // given, else the ball.
    bool DecideMarkingPositionZonal(ZrVec3 target, const ZrVec3* lookAt = nullptr);
    // The speed class of match states 4 and 5 (before the common caps).
    i32 OpenPlaySpeedClass();
    static void BindStates();
    // The per-task fields of the frame back to their defaults (the context, clock, seed and user flag stay).
    void ResetTaskFields();
    // The ball the animation carries against the match ball's owner, repaired.
    void CheckBallAttachment();

    ZrMatchActivity* m_pMatchActivity = nullptr;
    // The shot's re-check clock and its last target.
    f32 m_fShotCheckTime = 0.0f;
    ZrVec3 m_vLastShotTarget = ZrVec3(0.0f, 0.0f, 0.0f);
    // The planned save's start on the ball's clock; 0 without one.
    f32 m_fSaveValue = 0.0f;
    ZrPlayerEntity* m_pPlayer = nullptr;
    f32 m_fTime = 0.0f;
    f32 m_fDeltaTime = 0.0f;
    f32 m_fResetTime = 0.0f;
    i32 m_iMatchScore = 500;
    ZrUpdateRateGate m_kUpdateTicker;
    u32 m_uTicks = 0;
    ZrVec3 m_vPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vLastPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bHasLastPosition = false;
    f32 m_fPresentSpeed = 0.0f;
    ZrVec3 m_vMoveTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    ZrVec3 m_vPreviousMoveTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    bool m_bUserCommandActive = false;
    bool m_bAttackGoalOrder = false;
    bool m_bMarkOrder = false;
    bool m_bCollisionBodyActive = true;
    ZrPlayerEntity* m_pNearestTeamMate = nullptr;
    bool m_bOrderShootAtPosition = false;
    bool m_bOrderPassToTarget = false;
    bool m_bPassOrdered = false;
    bool m_bBallControlTimeRunning = false;
    f32 m_fBallControlStartTime = 0.0f;
    i32 m_iSpeedIndex = 1;
    i32 m_iRandomSeed = 0;
    i32 m_iRandomState = 0;
    i32 m_aiTimed[TIMER_COUNT] = {};
    f32 m_afTimedEnd[TIMER_COUNT];
    u32 m_uAiFinishedReports = 0;
    u32 m_uLastTouchKind = 0;
    u32 m_uLastTouchDetail = 0;
    u32 m_uTouchReports = 0;
    u32 m_uLastNotifyCode = 0;
    u32 m_uNotifyCount = 0;
    ZrVec3 m_vBallReference = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fLastGoToTime = 0.0f;
    bool m_bMoveTargetReached = false;
    f32 m_fMoveTargetMark = 0.0f;
    i32 m_iInjuryState = 0;
    bool m_bInjuryPlainWalk = false;
    bool m_bRunOrder = false;
    ZrVec3 m_vRunPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrPlayerEntity* m_pCoveredTeamMate = nullptr;
    bool m_bBallPointOwn = false;
    u32 m_uPassKind = 0;
    bool m_bAttackingMood = false;
    i32 m_iMoodMode = 7;
    // "ZR_GAME_MATCH_USER_COMMAND_ON" once, without a change of task.
    void PostUserCommandOn();
    // The orders end, then the pass ordered to the point (its nearest team-mate the receiver) or to the player.
    void SetPassOrderFlags(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint);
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
    i32 m_iIncidentState = 0;
    f32 m_fIncidentEnd = FLT_MAX;
    bool m_bLegInjured = false;
    i32 m_iFirstInjuryValue = 0;
    f32 m_fFallPendingDuration = 0.0f;
    u32 m_uLastBallOutState = 46;
    u32 m_uCardLevel = 0;
    i32 m_iPendingOrderIndex = -1;
    // Not owned: players belong to the match.
    ZrPlayerEntity* m_pMarkedBy = nullptr;
    i32 m_aiMatchCounters[MATCH_COUNTERS] = {};
    ZrVec3 m_vBallPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrPlayerEntity* m_pLastMarker = nullptr;
    f32 m_fMarkerChangeTime = 0.0f;
    u32 m_uMarkingTimerRestarts = 0;
    Order m_kLastOrder;
    u32 m_uOrderCount = 0;
    u32 m_uEndActionCount = 0;
    u32 m_uActionFlagResets = 0;
    // The pass candidate and the receiving side of a pass (not owned: players belong to the match).
    ZrPlayerEntity* m_pTargetPlayer = nullptr;
    ZrVec3 m_vTargetPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bTargetIsPosition = false;
    bool m_bLoftedPass = false;
    bool m_bBallStruck = false;
    u32 m_uSaves = 0;
    ZrPlayerEntity* m_pLastPasser = nullptr;
    ZrVec3 m_vIncomingPassPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bIncomingPassToPoint = false;
    const char* m_pLastPassRequest = "";
    ZrVec3 m_vLastPassRequestPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fLastReceivePower = 0.0f;
    u32 m_uTouchCount = 0;
    u32 m_uKicks = 0;
    u32 m_uLastKickKind = 0;
    f32 m_fLastKickPower = 0.0f;
    u32 m_uLastBodyPart = 0;
    i32 m_iQuickTurnFrames = 0;
    u32 m_uGoForBall = 0;
    u32 m_uChallengeReception = 0;
    f32 m_fMissBallEndTime = 0.0f;
    ZrVec3 m_vSlideTarget = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bInterceptOnPath = false;
    u32 m_uInterceptOnPath = 0;
    EFirstTouch m_eFirstTouch = FIRST_TOUCH_NONE;
    bool m_bSlowApproach = false;
    f32 m_fLastTacklePower = 0.0f;
    // Moving to a target.
    ZrVec3 m_vLookAt = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fLookAngle = 0.0f;
    f32 m_fRunReplanTime = 0.0f;
    bool m_bMoving = false;
    u32 m_uMoveRequests = 0;
    u32 m_uLastMoveKind = 0;
    bool m_bHoldPosition = false;
    bool m_bPassIncoming = false;
    bool m_bReactingToKickedBall = false;
    bool m_bKeepPossession = false;
    ZrPlayerEntity* m_pFirstOnBall = nullptr;
    f32 m_fContestWinnerTime = -1.0f;
    // The wall (stance flag, jump time), the injury level and the substitution's partners and stages.
    bool m_bWallStance = false;
    f32 m_fWallJumpTime = FLT_MAX;
    u32 m_uRunUpClass = 0;
    i32 m_iInjuryLevel = 0;
    ZrPlayerEntity* m_pPlayerToReplace = nullptr;
    ZrPlayerEntity* m_pSubstitute = nullptr;
    f32 m_fEnterPitchTime = FLT_MAX;
    i32 m_iBenchStage = 0;
    i32 m_iBenchSeatIndex = -1;
    ZrVec3 m_vBenchSeatPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bNoReplacedLogged = false;
    bool m_bSentOffDone = false;
    bool m_bWarmUpRunning = false;
    i32 m_iWarmUpStep = 0;
    ZrVec3 m_vWarmUpStart = ZrVec3(0.0f, 0.0f, 0.0f);
    // Facing away from the pitch centre along the width, from the seat.
    ZrVec3 BenchFacing() const;
    // The sit-down accepted: back on the bench after the bench or a withdrawn substitution, else off.
    void AfterSitDown();
    void WalkToWarmUpLine(u32 speed);
    // The goal-line centre of his side's end (home the lower end).
    ZrVec3 WarmUpGoalLine() const;
    u32 m_uContestsLost = 0;
    // The on-ball decision.
    u32 m_uOptionCycle = 0;
    f32 m_fDribbleTurnTime = FLT_MAX;
    u32 m_uAttackDribbleReports = 0;
    u32 m_uAskedSearches = 0;
    // Runs one finder's evaluation and copies a named receiver into the candidate.
    bool TakeCandidate(u32 record, u32 kind);
    bool TryFinderThen(bool found, bool (ZrPlayerTasksComponent::*start)());
    // Standing tackles (the victim is not owned).
    u32 m_uFoulsSuffered = 0;
    bool m_bFouled = false;
    ZrPlayerEntity* m_pFoulVictim = nullptr;
    u32 m_uFoulsCommitted = 0;
    f32 m_fFallTime = 0.0f;
};
