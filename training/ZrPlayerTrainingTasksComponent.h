// ZrPlayerTrainingTasksComponent: the machine of a footballer's training tasks. An exercise gives a player a task
// by entering one of its states; the component turns it into requests to the player's AI (go to a point, follow a
// path), waits for the AI's report that the movement ended, and reports the moments that matter to the exercise as
// event labels. It also rolls the player's skills on its own generator, seeded from one draw of RANDOMIZER_GAME
// when it is made, for critical failures.
#pragma once

#include "ai/ZrPathGraph.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPersonAiComponent;
class ZrPlayerEntity;
class ZrTrainingExerciseComponent;
class ZrUpdateContext;

class ZrPlayerTrainingTasksComponent : public ZrFsmComponent
{
public:
    // The task's phase: 0 start, 2 first movement running, 3 waiting for the decisive moment, 1 finished.
    enum EStep : i32
    {
        STEP_START = 0,
        STEP_FINISHED = 1,
        STEP_FIRST_MOVEMENT = 2,
        STEP_WAITING = 3,
    };

    ZrPlayerTrainingTasksComponent();
    ~ZrPlayerTrainingTasksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerTrainingTasksComponent* FindIn(const ZrComponentsTarget* entity);

    //--- the states, one static object each, compared by identity
    static const ZrFsmStateBase& NoTrainingState();
    static const ZrFsmStateBase& MovingToPointState();
    static const ZrFsmStateBase& TrainingCornerKickState();
    static const ZrFsmStateBase& TrainingShotsState();
    static const ZrFsmStateBase& TrainingPassesState();
    static const ZrFsmStateBase& TrainingPossessionState();
    static const ZrFsmStateBase& TrainingMatchState();
    static const ZrFsmStateBase& ControlledByExerciseState();

    //--- enter-state operations of the exercises; each drops the running task and answers true
    bool SetNoTraining();
    // Point and direction are kept as given.
    bool SetControlledByExercise(bool goalkeeper, const ZrVec3& point, const ZrVec3& direction);
    // Mode 0 walks to the target, 1 follows it once as a path and goes back to 0, 2 and 3 slow-run (3 always as a
    // path), 4 runs.
    bool SetMoveToPoint(const ZrVec3& target, const ZrVec3& facing, i32 mode);
    bool SetFollowPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& facing);
    bool SetTrainingMatch();
    // "training passes": the point and the unit direction to face; kind 1 calls for the ball; the flag is kept as
    // the role.
    bool SetPasses(i32 kind, const ZrVec3& point, const ZrVec3& direction, bool flag);
    // Only in "training passes" at step 3: the point moves the distance along the direction. Whether it moved.
    bool ShiftPassPoint(f32 distance);

    //--- "training corner kick" and "training shots"
    // What a kick computation gives: the point, the power ratio and the peak height above the higher end (0: along
    // the ground).
    struct KickRecord
    {
        ZrVec3 m_vTarget{0.0f, 0.0f, 0.0f};
        f32 m_fPowerRatio = 1.0f;
        f32 m_fMaxHeight = 0.0f;
    };
    // The slalom of the shots' poles: its start, its last point and the point beyond it that passes it.
    struct Slalom
    {
        ZrVec3 m_vStart;
        ZrVec3 m_vLast;
        ZrVec3 m_vBeyond;
    };
    // The path point is the ball (taker) or the start (receiver, goalkeeper); the point the corner's aim or the
    // point defended. The goalkeeper flag wins over the taker's role.
    bool SetCornerKickTaker(const ZrVec3& pathPoint, const ZrVec3& point, const ZrVec3& direction);
    bool SetCornerKickReceiver(const ZrVec3& pathPoint, const ZrVec3& point, const ZrVec3& direction);
    bool SetCornerKickGoalkeeper(const ZrVec3& pathPoint, const ZrVec3& point, const ZrVec3& direction);
    // Kind 0 shoots only, 1 is passed the ball first, 2 runs the slalom between pass and shot.
    bool SetShots(i32 kind, const ZrVec3& passTarget, const ZrVec3& firstPole, const ZrVec3& point,
                  const ZrVec3& direction);
    bool SetShotsGoalkeeper(i32 kind, const ZrVec3& point, const ZrVec3& direction);
    // The taker at step 3 kicks the free kick of the sub-mode's kind; whether the AI took it.
    bool StartCornerKick();
    // The exercise's go signal: the header's preparation in "training corner kick", the shot in "training shots".
    bool OnExerciseCommand(bool flag);
    // A receiver in step 1 goes back to step 3; at step 3 with done clear his reaction is rolled once on
    // aerial_ability (ZR_PLAYER_CORNER_BASE_DELAY, and 0.01 s a point the roll exceeds the skill; a critical roll
    // fells him), and once the ball has flown that long the AI is asked to meet it at the point. Whether it asked.
    bool PrepareCornerHeader(bool waitForBall);
    // The taker's kick moment: the corner computed for the point and the ball kicked from the record whether or not
    // that succeeded; he waits, step 1, "CornerKickEventKickDone".
    void FinishCornerKick();
    // The corner for the point: a failure rolls the critical failure. The record aims at the point, lofted to the
    // corner's ideal height; it fails without the ball or the exercise's pitch.
    bool ComputeCornerKick(const ZrVec3& point, KickRecord& record);
    // The ball the player plays with kicked from the record.
    bool KickBallFromRecord(const KickRecord& record, bool lob);
    // A shot at the goal of the point (the goal's centre, the direction out of it) by the match's shot formulas on
    // his finishing, against the keeper (null: none); a header or volley when notFootKick. False (the record aiming
    // at the point) without the ball or the pitch.
    bool ComputeShotAtGoal(const ZrVec3& point, const ZrEntity* goalkeeper, bool notFootKick, KickRecord& record);
    // The exercise's go signal in "training shots": at step 2 with done clear he shoots at the point at once.
    bool StartShot();
    // From the first pole against the direction: start the offset beyond it, the last point the poles' span beyond
    // that, the beyond point half a metre further.
    static Slalom ComputeSlalom(const ZrVec3& firstPole, const ZrVec3& direction);

    // The ball the player plays with (his player AI's) kicked towards the point through the pass calculation's
    // kick: along the ground when maxHeight is not above 0, else lofted to peak maxHeight above the higher of the
    // ball and the point; the horizontal speed scaled by the power ratio. The ball is let go of and records him as
    // its last toucher; his AI holds it no more; done is set (he walks back to his point). Whether the kick was made
    // (false without a ball or a simulator).
    bool KickBall(const ZrVec3& target, f32 maxHeight, f32 powerRatio, bool lob, bool flag);
    // A keeper knocks the ball away: after a save from a cross ball 7 m along the exercise's direction (the second
    // point), else the ball's last movement reversed and mirrored about that direction, ZR_TRAINING_DEFLECTION_POWER
    // metres out; along the ground at full power. False (one line) without the direction or without a ball.
    bool DeflectBall();
    // Where the ball at p, last at previous, is knocked along the unit direction d.
    static ZrVec3 ComputeDeflectionTarget(const ZrVec3& p, const ZrVec3& previous, const ZrVec3& d, bool fromCross);
    // Only in "training passes" at step 3: he goes to meet the ball at the point (facing it along the direction);
    // until he takes the ball or kicks it he neither walks back nor calls for it. Whether the AI took the request.
    bool MeetBall(const ZrVec3& point);
    // He takes the ball: its owner, his AI's ball held at the feet; done is cleared. "PassingEventBallReceived" is
    // not sent here.
    bool TakeBall(ZrBallEntity* ball);

    //--- the update and the AI's reports
    // Keeps the step's time and length, then runs the state's routine.
    void Update(ZrUpdateContext& context) override;
    // Start hook: "no training".
    bool OnStart();
    // Back to "no training" at time 0 with the generator at its seed.
    void Reset() override;
    // The AI's report of a training moment (a movement it ran ended, its script callback).
    void OnTrainingTaskCallback();
    void OnMovementDone();
    // The AI's "RunAnimationOnTrainingObjectCallback" and its special form ("generic_sequence" for the empty label).
    bool SendAnimationEvent(ZrLabel8 animation);

    //--- reports to the exercise
    // The exercise component the player is assigned to in his training activity; null when he is in none.
    ZrTrainingExerciseComponent* FindExerciseComponent() const;
    // Its OnExerciseEvent with the owner player; false without one (the event is dropped).
    bool SendEventToExercise(ZrLabel8 event);
    bool SendPlayerReady() { return SendEventToExercise(ZrLabel8("EventPlayerReady")); }

    //--- rolls on the player's skills (percentages)
    // The next draw modulo 100 at or above ZR_PLAYER_CRITICAL_FAILURE_LIMIT.
    bool RollCriticalFailure();
    // The skill roll: a success when the truncated skill exceeds the roll; otherwise the critical failure flag is set
    // when the roll reaches ZR_PLAYER_CRITICAL_FAILURE_LIMIT. True on success.
    bool RollSkill(f32 skillPercent);
    // The skill roll on passing (7) and on marking (8); true on success.
    bool RollPassingFailure();
    bool RollMarkingFailure();

    //--- the task's fields
    const std::vector<ZrVec3>& GetPoints() const { return m_kPoints; }
    const std::vector<ZrPathNode::Point>& GetPath() const { return m_kPath; }
    i32 GetKind() const { return m_iKind; }
    ZrLabel8 GetAction() const { return m_kAction; }
    i32 GetSubMode() const { return m_iSubMode; }
    bool GetRole() const { return m_bRole; }
    i32 GetStep() const { return m_iStep; }
    bool IsDone() const { return m_bDone; }
    bool IsMeetingBall() const { return m_bMeetingBall; }
    bool IsCriticalFailure() const { return m_bCriticalFailure; }
    bool IsGoalkeeper() const { return m_bGoalkeeper; }
    bool IsInterceptSet() const { return m_bIntercept; }
    f32 GetReactionTimer() const { return m_fReactionTimer; }
    f32 GetNow() const { return m_fNow; }
    f32 GetStepLength() const { return m_fStepLength; }
    u32 GetSeed() const { return m_uSeed; }
    ZrRandUint& GetRandom() { return m_kRandom; }

private:
    // What every enter-state operation does first: the old state becomes the previous one and the task's fields
    // start again.
    void EnterTrainingState(const ZrFsmStateBase& state);
    ZrPlayerEntity* GetOwnerPlayer() const;
    ZrPersonAiComponent* GetAi() const;
    bool UpdateMovingToPoint();
    bool UpdatePasses();
    bool UpdateCornerKick();
    bool UpdateShots();
    bool UpdateCornerTaker(ZrPersonAiComponent& ai);
    bool UpdateCornerReceiver(ZrPersonAiComponent& ai);
    bool UpdateCornerGoalkeeper(ZrPersonAiComponent& ai);
    bool EnterCornerKick(const ZrVec3& pathPoint, const ZrVec3& point, const ZrVec3& direction);
    void LookAtBall(ZrPersonAiComponent& ai) const;
    // The AI's report in "training passes", by the AI's state.
    void OnPassesCallback();
    // The AI's report in "training corner kick" and "training shots".
    void OnSetPieceCallback();
    // The AI's strike of the ball in "training shots": the passer's pass, or the shot at goal.
    void OnShotsStrike();
    // The ball moments the exercise hears of a player it drives: a keeper's punch, catch or miss, a field player's
    // strike ("EventShotDone"). False for any other state of his AI.
    bool ReactToBallMoment();
    // The corner keeper's ends of his saves: each ends with him ready again.
    void OnCornerGoalkeeperCallback();

    std::vector<ZrVec3> m_kPoints;
    i32 m_iKind = 0;
    ZrLabel8 m_kAction;
    i32 m_iSubMode = 0;
    bool m_bRole = false;
    f32 m_fNow = 0.0f;
    f32 m_fStepLength = 0.0f;
    ZrRandUint m_kRandom;
    u32 m_uSeed = 0;
    i32 m_iStep = STEP_FINISHED;
    bool m_bIntercept = false;
    bool m_bDone = false;
    // Going to meet the ball: neither walking back nor calling for it until he takes it or kicks.
    bool m_bMeetingBall = false;
    std::vector<ZrPathNode::Point> m_kPath;
    bool m_bCriticalFailure = false;
    bool m_bGoalkeeper = true;
    f32 m_fReactionTimer = 0.0f;
};
