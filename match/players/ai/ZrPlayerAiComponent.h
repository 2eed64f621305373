// ZrPlayerAiComponent: a footballer's execution layer in the match and in training: the requests that enter its AI
// states, the callbacks that report back to his tasks, the movement states and the locomotion steps that choose his
// gaits and turns. The steps turn him and pick what plays; in a match the playing gait then carries him at the
// animation data's speed (his root motion is dropped: the match places its players). The animations it asks for are
// kept as its current animation request.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "match/players/ai/ZrBallContactPlan.h"
#include "match/players/ai/ZrBasicPlayerAiComponent.h"

#include "animation/ZrIds.h"

#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPersonAnimationComponent;

class ZrPlayerAiComponent : public ZrBasicPlayerAiComponent
{
public:
    ZrPlayerAiComponent();
    ~ZrPlayerAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerAiComponent* FindIn(const ZrComponentsTarget* entity);

    ZrEntity* GetBall() const { return m_pBall; }
    void SetBall(ZrEntity* ball) { m_pBall = ball; }
    // "STUMBLE", "STUMBLEBACKWARD" and the like; the null label while none plays.
    ZrLabel8 GetCurrentAnimationState() const { return m_kAnimationState; }
    void SetCurrentAnimationState(ZrLabel8 state) { m_kAnimationState = state; }
    // Back to "wait"; the claim over and the pitch "BigPitch".
    void Reset() override;
    // Whether the current AI state is one of the receive states or one of the kick states.
    bool IsInReceiveState() const;
    bool IsInKickState() const;
    // Whether the player lets the ball deflect off his body; least form: he always does, until the AI's states
    // say otherwise (a leave-the-ball choice, a dummy).
    bool AgreesToDeflect(const ZrEntity* ball) const { return ball != nullptr; }
    ZrLabel8 GetPitchType() const { return m_kPitchType; }
    void SetPitchType(ZrLabel8 type) { m_kPitchType = type; }

    //--- the speed indexes: their labels and gaits
    // "walking" to "running_side_right", "standing" for 13; null past it.
    static const char* GetSpeedLabel(u32 speedIndex);
    // "WALK" to "RUNSIDERIGHT"; null for 13 and past it.
    static const char* GetGaitAnimation(u32 speedIndex);
    // 13 for a label not in the table.
    static u32 FindSpeedIndex(ZrLabel8 label);

    //--- requests
    bool RequestReadyPose();
    // Nothing happens while busy and already continuing.
    bool RequestContinue();
    // Speed 13 walks. Forced while already going: the path replaced, the speed set, mode 0, the queued state
    // dropped.
    bool RequestGoToPosition(const ZrVec3& position, u32 speedIndex, bool force);
    // The path replaced, the speed set and mode 0, the queued state dropped; then one step of the state.
    void RetargetAndStep(const ZrVec3& position, u32 speedIndex);
    // "waiting the ball" (speed 13), "going to take the ball", "going to take the ball and stop movement" (forced
    // only with the flag), the position as the state's target. In the state already: a new position re-targets it,
    // a new speed is stored and clears the next plan time (the stop state only when forced). Whether it was taken.
    bool RequestWaitBall(const ZrVec3& position);
    bool RequestTakeBall(const ZrVec3& position, u32 speedIndex);
    bool RequestTakeBallAndStop(bool force, const ZrVec3& position, u32 speedIndex);
    // Wait and kind 0/1 "waiting the ball and passing it", wait and 2/3 "... doing a shot", no wait "passing the
    // ball" or "doing a shot". In one of those four states it switches in place and keeps the start time; the same
    // target entity is no re-plan. Whether it was taken.
    bool RequestKick(bool wait, ZrEntity* target, const ZrVec3& position, u32 speedIndex, u32 kind);
    bool RequestThrowIn(const ZrVec3& position);
    // Radius in the parameter, the target in the target position, the centre the first path point, mode the next
    // point of the round.
    bool RequestMoveAroundPoint(const ZrVec3& centre, const ZrVec3& target, f32 radius, u32 speedIndex);
    // Speed 1 (the slow injured run) with the slow-run flag, else 0; the plain flag plays without the "hand" variant.
    bool RequestInjuredGoTo(const ZrVec3& position, bool slowRun, bool plain, bool force);
    bool RequestCelebrationRun(const ZrVec3& position);
    bool RequestRunOnTheSpot();
    // Plays "CLAIM" unless the ball is in his hands or he jumps, falls, controls, kicks or saves; false then.
    bool Claim();
    bool IsClaimRunning() const { return m_bClaimRunning; }
    // In a match reports a touch of kind 1, detail 5 to the tasks; with a true answer or outside a match the state
    // finishes.
    void ThrowInCallback();

    //--- the state machine's rules
    bool MustCompleteCurrentState() const override;
    // Match: the tasks are told. Training: his training tasks hear the end (a position he went to reports itself
    // on arrival), then, unless they asked for something new, the queued state, else "continuing with speed and
    // direction". Free: the person's.
    void OnStateFinished(bool suppressFollowUp) override;
    void OnStateEntered() override;
    void Update(ZrUpdateContext& context) override;
    // The state handlers run by hand (tests, RetargetAndStep).
    void StepCurrentState() { RunCurrentFsmState(); }
    // Times the tasks were told a state ended (the tasks' reaction grows with the AI-finished reactions).
    u32 GetFinishedReports() const { return m_uFinishedReports; }

    //--- the current animation request
    // The action asked for last (gait, turn, pose); the null label for none.
    ZrLabel8 GetCurrentAction() const { return m_kCurrentAction; }
    // Its text; empty for none.
    const char* GetCurrentActionName() const { return m_pCurrentActionName; }
    const char* GetCurrentVariant() const { return m_pCurrentVariant; }
    // The gait's speed index the request plays; 13 while it plays no gait.
    u32 GetAnimationSpeedIndex() const { return m_uAnimationSpeed; }
    // Whether the request is a turn animation that still plays (a turn without a playing animation component ends
    // when its step turns the owner).
    bool IsTurnAnimationRunning() const { return m_bTurnRunning; }
    // The turn's played fraction the step reads (1 without an animation component).
    void SetTurnPlayedFraction(f32 fraction) { m_fTurnPlayed = fraction; }
    // "ball" at the feet, "ball_in_hands", or the null label: the animation component's object, else the kept one.
    ZrLabel8 GetBallAttachment() const;
    void SetBallAttachment(ZrLabel8 label) { m_kBallAttachment = label; }
    // The playing action has ended (the animation component's end of a one-shot): a turn is over, a celebration
    // done.
    void OnActionFinished();
    // A turn is over: the turn's label gives way to the gait he kept, or the stance.
    void EndTurnAction();
    // The point "moving around a point" heads for now.
    const ZrVec3& GetRoundPoint() const { return m_kRoundPoint; }

    //--- locomotion
    // Plays the gait of 0 to 12 unless it plays already; 3 not while turning; true when it started one.
    bool SetGait(u32 speedIndex);
    // Plays the action through the animation component when there is one and keeps it as the request.
    // The name is static text.
    bool PlayAction(const char* action, u32 gaitSpeed = SPEED_NONE);
    // 0 walk, 1 slow run, 2 run by the squared distance, with the 0.5 m hysteresis of the current gait; the current
    // index (13 as 0) while no gait plays.
    u32 SpeedIndexByDistance(f32 squaredDistance) const;
    // 0 far, 1 middle, 2 near, 3 at the point, by the mode's pair of distances; a mode above 17 is never far.
    u32 DistanceBand(const ZrVec3& point, u32 mode) const;
    // Turns towards the point (a 180 degree turn first when allowed and it lies behind); true on arrival.
    bool MoveTowards(const ZrVec3& point, u32 speedIndex, bool allowTurn180);
    // With the ball at the feet: small angles turn within the with-ball limit, a sprinter drops to "RUN" first,
    // then a 45, 90 or 180 degree turn (stance-slow-run variants when standing and far). Preference 0 by the angle,
    // 1 left, 2 right. True on arrival.
    bool MoveWithBallTowards(const ZrVec3& point, u32 speedIndex, u32 turnPreference);
    // Backing towards the point (speeds 7 to 9): turned so that it lies behind him, at the middle turn limit (at
    // once without rotation animations); nothing while standing or locked. True on arrival.
    bool MoveBackwardTowards(u32 speedIndex, const ZrVec3& point);
    // Side-stepping (speeds 4 to 6 left, 10 to 12 right): turned so that the point lies at that side. True on
    // arrival.
    bool MoveSideways(const ZrVec3& point, u32 speedIndex);
    // The dot product of the owner's forward with the way to the point is negative.
    bool IsBehind(const ZrVec3& point) const;
    // The ball point below; false (the point untouched) without an owner.
    bool GetBallPoint(ZrVec3& out) const;
    // In the going, taking, passing and shooting states the request's speed index; otherwise the playing gait's
    // (13 for none).
    u32 GetSpeedIndex() const;
    // In those states an index 0 to 13 is stored (the next plan time cleared when it changed) and true; otherwise
    // false.
    bool SetSpeedIndex(u32 index);

    //--- the ball contact plan
    // Where, when and with which animation of the action the player meets the ball; false (the plan untouched)
    // without a ball, with an owned ball or without a fitting entry. Waiting for the ball faces against its travel;
    // a non-zero direction is the facing at the strike; without allowHigh no head, and unless waiting no chest.
    bool ComputeContactPlan(bool waiting, ZrLabel8 action, u32 speedIndex, u32 approachSpeedIndex,
                            const ZrVec3& direction, bool allowHigh, ZrBallContactPlan& out) const;
    // One record (its position at its time; the largest float for no time limit) against the candidates in order.
    bool TestContactCandidates(const std::vector<const ZrIds::BallAnimation*>& candidates, const ZrVec3& ballDirection,
                               const ZrVec3& position, const ZrVec3& facing, f32 time, f32 speed, bool waiting,
                               ZrBallContactPlan& out, f32& pinDistance) const;
    // The ball's flight ends at rest and the ball has reached its limit.
    bool IsBallStopped() const;
    bool IsContactPlanStillValid(const ZrBallContactPlan& plan) const;
    bool IsContactPlanValid() const { return IsContactPlanStillValid(m_kContactPlan); }
    // The receiving and kick states' movement and start: the plan kept while valid, else planned again at most
    // every recomputation delay; the walk to its standing point; the contact state entered ("hooking the ball"
    // when receiving, else "hitting the ball") once the touch is due within half a frame after the lead time.
    void ApproachBall(ZrLabel8 action, bool waiting, bool receiving, u32 speedIndex, u32 approachSpeedIndex,
                      bool trajectoryReady, const ZrVec3& direction, const ZrVec3& target);
    // The kick animation of the group for a ball met at the contact and sent to the target (unset: straight
    // ahead): of the entries whose input cone holds where the flight came from (not tested from the feet or without
    // records) and whose output cone holds the target, the one whose target distance covers the kick most tightly;
    // else the last one only the input cone refused. "use_favourite_foot" becomes the player's foot.
    bool ChooseKickAnimation(ZrLabel8 speed, ZrLabel8 action, ZrLabel8 group, bool fromFeet, const ZrVec3& contact,
                             const ZrVec3& target, ZrLabel8& animation, ZrLabel8& side) const;
    // The entry of the (speed, action) list named by the animation whose side is the favourite foot, the side, or
    // none for "generic".
    static bool FindBallDataEntry(ZrLabel8 action, ZrLabel8 speed, ZrLabel8 animation, ZrLabel8 side,
                                  ZrIds::BallAnimation& out);
    //--- saves
    // The save animation of the entries for a ball met at the save point within the time, approached from the
    // direction: of the entries reaching its height on its side, the reachable one nearest the keeper's middle,
    // else the best of those too late or too low; its standing point and basis go into the plan. A catch (box check)
    // must stand and end inside a penalty box. True for a reachable choice; "Empty list in the save animations!"
    // (the plan unreachable) when no entry fits.
    bool ChooseSaveAnimation(const std::vector<const ZrIds::BallAnimation*>& entries, const ZrVec3& savePoint,
                             f32 time, bool boxCheck, const ZrVec3& approach, ZrBallContactPlan& plan) const;
    // Where along the ball's flight the keeper meets it with the save of the label: at the given save point (unset:
    // every component the largest float), else at the record nearest where the flight passes his front point, else
    // (an easy ball, or one that ends in a goal area while there is time) the first record inside a box he can take;
    // a smother (normal false, or no flight) at the ball. forceResult answers true for any plan made.
    bool PlanSave(const ZrVec3& savePoint, bool normal, ZrLabel8 label, bool forceResult,
                  ZrBallContactPlan& out) const;
    // The step of "doing a save" (normal: the keeper's "READYTOSAVE" pose) and "doing a save from a cross ball"
    // ("READY"): the pose held until the start time; the plan kept and refreshed while reachable, else planned with
    // the result forced; the save animation played and the contact state entered when the touch is due; otherwise
    // the walk to the standing point, or the pose held there.
    void SaveStep(ZrLabel8 label, bool normal, bool trajectoryReady, f32 startTime, const ZrVec3& savePoint);
    bool RequestReadyToSavePose(bool force);
    // Entered directly (queued while busy): the save point (unset for none) and the time the save may start.
    bool RequestSave(const ZrVec3& savePoint, f32 startTime);
    bool RequestCrossSave(bool catchIt, f32 startTime);
    bool RequestSmotherSave();
    // The smother's run: the ready-to-save pose near the contact, else a sprint, turning towards it.
    void SmotherRun();

    //--- tackles
    // "doing a tackle" at the point (mode 1: approach it first; defensive: the tackle that runs on); refused while
    // he holds the ball. Entered at once, or queued while busy; in place when already current.
    bool RequestTackle(const ZrVec3& position, bool defensive, i32 mode);
    // "doing a slide tackle" at the point with the approach speed.
    bool RequestSlideTackle(const ZrVec3& position, u32 speedIndex);
    // The duel's two states against the opponent: "doing a tackle-challenge" for the marker, "doing a dribbling" for
    // the carrier (towards the position).
    bool RequestTackleChallenge(ZrEntity* opponent, bool force);
    bool RequestDribble(ZrEntity* opponent, bool force, const ZrVec3& position);
    // Starts the animation action (static text: a fall, a stumble, a jump) as the current request, recorded as the
    // person's last animation with the follow-up label. Refused (false) for an empty label.
    using ZrPersonAiComponent::RunAnimation;
    bool RunAnimation(const char* label, ZrLabel8 followUp, bool flag);
    ZrLabel8 GetAnimationFollowUp() const { return m_kAnimationFollowUp; }
    // He lets the ball go: no longer its owner, and neither his state nor his animation carries it at his feet or
    // in his hands (an animation still holding it would take a ball another player won back at the next tick).
    void ReleaseBall();
    // He lets the ball go (ReleaseBall) and goes on with his speed and direction.
    void ReleaseBallAndContinue();
    // His contact with the ball is over, as a touch or a miss: nothing armed or running, the touch kept as done.
    void EndBallContact(bool touched);
    // The outcome the defender's touch carried out last (0 none).
    i32 GetLastDuelOutcome() const { return m_iLastDuelOutcome; }
    void ResetLastDuelOutcome() { m_iLastDuelOutcome = 0; }
    // The distance from the target at which a slide starts, by the approach speed's label.
    static f32 GetSlideTackleDistance(ZrLabel8 speed);
    // The free kick's run-up and foot: mode 0 short, 1 medium, 2 long (any other short with the right foot).
    static const char* ChooseFreeKickVariant(i32 mode, bool rightFoot);
    const ZrBallContactPlan& GetContactPlan() const { return m_kContactPlan; }
    ZrBallContactPlan& GetContactPlan() { return m_kContactPlan; }

    //--- the contact states and the touch
    // The ball-touch report: only in "hitting the ball", "hooking the ball" and the tackles (else false). The kind
    // and detail by the state and the one before it; the contact animation's frequency back to the base one; in a
    // match the tasks are told and a false answer keeps the state; otherwise not busy, the state finished and
    // entered again. True.
    bool OnBallTouchCallback();
    // The report only while the ball is at his feet (false otherwise).
    bool OnBallTouchWithBallCheckCallback();
    // Enters "hitting the ball" (hit) or "hooking the ball" at once, without the entry hook: touch time 0, busy, the
    // current state the previous one, the start stamped; the state data stays the starting state's.
    void EnterContactState(bool hit);
    // The plan of a kick by a player who holds the ball: reachable, no standing point, no times, facing the
    // contact; the plan refresh on, no turning in place.
    void SetPlanDirect(ZrLabel8 action, const ZrVec3& contact, ZrLabel8 group, ZrLabel8 speed,
                       const ZrMat3& orientation);
    void SetPlanDirectForTackle(const ZrVec3& point, f32 time, u32 index);
    // A set contact point, an index with bits other than all set, and reachable.
    bool HasReachablePlan() const;
    // Mode 2 the plan's basis, 1 at once to the ball, 0 at once to the contact point (when set).
    void FaceContact();
    // Where the ball sits at his feet, each coordinate rounded to 0.01: while a contact animation with a ball-data
    // entry plays, its pin turned by the plan's basis (the entry's height range's middle), else his root.
    ZrVec3 GetBallPoint() const;
    // The ball-data entry of the playing contact animation: the plan's action and speed, then "standing".
    bool GetCurrentBallDataEntry(ZrIds::BallAnimation& out) const;
    // The ball within the hit reach of the ball point (a save: of the middle between root and ball point) and not
    // above the reach in height nor the database's highest pin.
    bool CanHitBall() const;
    // Moves him so that the ball point meets the plan's contact at the touch, by the share of the time gone.
    void AlignToContact();
    // The game time of the playing contact animation's "touchball" key: the animation component's, else (no
    // sequence plays) its start plus its entry's lead time; minus the largest float without either.
    f32 GetTouchKeyTime() const;
    // Whether the contact animation of the kind plays: the animation component's flags when it plays, else until
    // its end is reported (OnActionFinished).
    bool IsContactAnimationRunning(bool kick, bool save) const;
    // For a kick or control plan: the target within the playing entry's output cone (apex the contact, else the
    // ball point) and its target distance; true for other plans or without an entry.
    bool IsTargetInKickCone(const ZrVec3& target) const;
    // The target brought onto the cone's edge (as far as it lies, at most the reach) or within the reach, its
    // height kept; true when it needed no change.
    bool ClampKickTarget(const ZrVec3& target, ZrVec3& out) const;
    ZrLabel8 GetCurrentVariantLabel() const { return m_kCurrentVariant; }
    // The frequency the contact animation plays at (the base one unless the touch was rescaled).
    f32 GetContactFrequency() const { return m_fContactFrequency; }
    // Forced: speed 13, the run-up (0 short, 1 medium, 2 long) as mode, the foot (true: right) as flag.
    bool RequestFreeKick(i32 runUp, bool rightFoot);
    bool RequestGoalKick(bool rightFoot);

    //--- the planned ball contact and the kick targets
    // The node's translation on the 0.01 grid (halves go down); the out vector.
    ZrVec3& GetRoundedPosition(ZrVec3& out) const;
    // Signed, in [-pi, pi], from his forward to the match ball; 0 without a ball.
    f32 GetAngleToBall() const;
    // False (outputs untouched) while the contact point is unset.
    bool GetContactPoint(ZrVec3& point, f32& time) const;
    bool GetBallContact(ZrBallContact& out) const;
    // Contact point set, a trajectory index and active.
    bool IsContactValid() const { return HasReachablePlan(); }
    bool IsContactPending() const { return m_bContactArmed && IsContactValid(); }
    bool IsContactArmed() const { return m_bContactArmed; }
    bool IsContactDone() const { return m_bContactDone; }
    void SetContactArmed(bool armed) { m_bContactArmed = armed; }
    // A match ball and a contact accepted as reachable.
    bool HasReachableContact() const { return m_pBall != nullptr && HasReachablePlan(); }
    // Two trajectory points on, when the contact is pending, no control or kick plays and point i + 2 exists; the
    // ball target point follows unless he stands within the foot-catch limit of it.
    bool AdvanceContactAlongTrajectory();
    // Only in the three receive states before the hook: the target point, the state timer 0.
    bool SetReceiveTarget(const ZrVec3& point);
    // Only in the four kick states: the point with no target player.
    bool SetTargetPoint(const ZrVec3& point);
    // Only in the four kick states: the player with the point unset; a null player is logged and refused.
    bool SetTargetPass(ZrEntity* player);
    // In the four kick states and "hitting the ball", a set target point.
    bool GetTargetPoint(ZrVec3& out) const;
    void SetTackleContact(const ZrVec3& point, f32 time, u32 trajectoryIndex);
    void SetKickContact(ZrLabel8 action, const ZrVec3& point, ZrLabel8 bodyPart, u32 sideWord,
                        const ZrMat3& orientation);
    // The tackler's side of a finished challenge against the state's target player: the action logged (kind 12),
    // the second timer 0, the ball nudged by the duel's outcome; a tackle point over 0.9 from the carrier logged.
    // Nothing without a match or a player target.
    void ResolveTackleChallenge();
    // Counted from 0 by the receive states.
    f32 GetStateTimer() const { return m_fStateTimer; }
    void SetStateTimer(f32 value) { m_fStateTimer = value; }
    f32 GetTackleTimer() const { return m_fTackleTimer; }
    void SetTackleTimer(f32 value) { m_fTackleTimer = value; }
    // The training hooks: to the player's training tasks when he has them.
    void TrainingTaskCallback();
    void RunAnimationOnTrainingObjectCallback();
    void RunSpecialAnimationOnTrainingObjectCallback(const ZrLabel8& animation);
    // The training object's animation label last asked for, and how many times (the exercises read it).
    ZrLabel8 GetTrainingObjectAnimation() const { return m_kTrainingObjectAnimation; }
    u32 GetTrainingCallbacks() const { return m_uTrainingCallbacks; }

private:
    bool RunReadyPose();
    bool RunGoingToAPosition();
    bool RunMovingAroundAPoint();
    bool RunGoingToAPositionInjured();
    bool RunMovingToAPointCelebrating();
    bool RunRunningOnTheSpot();
    bool RunNothing() { return true; }
    bool RunReceiving();
    bool RunTackle();
    bool RunSlideTackle();
    bool RunTackleChallenge();
    // The challenger's approach before a tackle is due: in front of the carrier he blocks the way to the point
    // ahead of him, else he chases a point ahead and beside him. The tackle point is the chase point when set.
    void ApproachDuel(const ZrPlayerEntity& opponent, const ZrVec3* tacklePoint);
    bool RunDribbling();
    // Busy off and on to "continuing with speed and direction".
    void EndDuelState();
    bool RunSave();
    bool RunCrossSave();
    // The dribbler's step: towards the trick's point once its time has come (running), else the dribble's point
    // (at its speed, running for a run), on along his facing once there.
    void StepDribble(i32 kind, f32 trickTime, const ZrVec3& trickPoint);
    bool RunSmother();
    bool RunReadyToSavePose();
    // Entered at once, or queued while busy; the data replaced in place when the state is current.
    bool RequestDirect(u32 state, const PersonStateData& data);
    bool RunKicking();
    bool RunHooking();
    bool RunHitting();
    bool RunSetPieceKick();
    bool RunThrowIn();
    // Plays a contact animation (the entry's name and side) and keeps it as the request.
    bool PlayContactAnimation(ZrLabel8 animation, ZrLabel8 variant);
    // The contact's touch key falls on the planned contact: the frequency scaled by the time left to the key over
    // the time left to the contact.
    void FitTouchToContact();
    void RestoreBaseFrequency();
    bool IsAfterSave() const;
    // The playing contact's entry as the stand-ins for its skeleton and sequence read it: the current one, else
    // the one of no side (a dive's variant is its side).
    bool FindPlayingEntry(ZrIds::BallAnimation& out) const;
    f32 RunningSpeedWithBall() const;
    // The tackle animation has started: its touch read from its key (busy only).
    void StartTackleAnimation();
    // At the touch: the touch time 0 and the report.
    void WaitForTackleTouch();
    static void BindStates();

    bool PlayTurn(const char* turn);
    bool RequestBallState(u32 state, const ZrVec3& position, u32 speedIndex, bool force, bool inPlace);
    // A turn the animation component stopped playing ends; else its played share follows the clock.
    void FollowPlayingTurn();
    // After the state's step: the playing gait moves the owner (match only, not in an idle state).
    void AdvanceByGait();
    bool IsSprinting() const { return m_uAnimationSpeed == 3; }
    bool IsStanding() const;
    // A gait of the request plays (no turn).
    bool IsLocomotionActive() const;
    bool HasBallAtFeet() const;
    bool HasBallInHands() const;
    ZrPersonAnimationComponent* GetAnimation() const;

    // Not counted: the ball belongs to the match.
    ZrEntity* m_pBall = nullptr;
    ZrLabel8 m_kAnimationState;
    ZrLabel8 m_kPitchType;
    ZrLabel8 m_kCurrentAction;
    ZrLabel8 m_kAnimationFollowUp;
    const char* m_pCurrentActionName = "";
    // The variant of the tackle asked for last ("forward", "left", ...); empty for none.
    const char* m_pCurrentVariant = "";
    ZrLabel8 m_kBallAttachment;
    u32 m_uAnimationSpeed = SPEED_NONE;
    bool m_bTurnRunning = false;
    f32 m_fTurnPlayed = 1.0f;
    f32 m_fTurnStarted = 0.0f;
    f32 m_fCelebrationStarted = 0.0f;
    bool m_bTurnAnimated = false;
    f32 m_fTurnDuration = 0.0f;
    bool m_bClaimRunning = false;
    bool m_bCelebrationPlaying = false;
    ZrVec3 m_kRoundPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    u32 m_uFinishedReports = 0;
    ZrBallContactPlan m_kContactPlan;
    ZrLabel8 m_kCurrentVariant;
    bool m_bContactRunning = false;
    f32 m_fContactStart = 0.0f;
    f32 m_fContactFrequency = 1.0f;
    // When the ready pose of an early arrival began; minus the largest float while none.
    f32 m_fReadyStartTime = -3.4028235e38f;
    bool m_bContactArmed = false;
    bool m_bContactDone = false;
    f32 m_fStateTimer = 0.0f;
    f32 m_fTackleTimer = 0.0f;
    ZrLabel8 m_kTrainingObjectAnimation;
    u32 m_uTrainingCallbacks = 0;
    i32 m_iLastDuelOutcome = 0;
};
