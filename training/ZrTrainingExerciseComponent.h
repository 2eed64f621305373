// ZrTrainingExerciseComponent: the abstract base of every training exercise, an activity component that the exercise
// manager creates by class name and attaches to the training activity. It knows its exercise's type and level, set
// right after creation, and the placed exercise it runs; at attach it takes its type's name label and dressing mode
// from the definitions and its start position from the scene. It keeps its participants with the level clock's
// time of each one's last round and runs their training rounds through the career managers. Each exercise
// implements its own loop, start position and players.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "training/ZrTrainingExerciseDefinition.h"

#include <cfloat>
#include <utility>
#include <vector>

class ZrActivity;
class ZrBallEntity;
class ZrEntity;
class ZrLevel;
class ZrPersonEntity;
class ZrPhysicsContactPair;
class ZrPhysicsObject;
class ZrPhysicsScene;
class ZrPlayerBaseEntity;
class ZrPlayerEntity;
class ZrTrainingExercise;
class ZrUpdateContext;

class ZrTrainingExerciseComponent : public ZrActivityComponent
{
public:
    // A participant and the level clock's time (seconds) of his last round.
    using Participant = std::pair<ZrPlayerBaseEntity*, f32>;

    ZrTrainingExerciseComponent();
    ~ZrTrainingExerciseComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override = 0;
    // Takes the type's name label and dressing mode from the definitions and the start position from the scene's
    // "TrainingExerciseStartPosition"; without the exercise or its definition both stay as they are.
    bool OnTargetAttach() override;
    virtual void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) = 0;
    virtual bool IsCoachRequired() const { return false; }
    // Exercises with a coach take him; the base takes none (false).
    virtual bool SetCoach(ZrPersonEntity*) { return false; }
    virtual bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) = 0;
    // Stop set: the whole exercise goes, and the player's current action stops with it (ignored here). Drops his
    // pending injury, takes off a scrimmage or super-training kit, takes him out of the participants and out of any
    // training task. True.
    virtual bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop);
    // The empty label; exercises answer the role labels of the player.
    virtual ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const;
    // Shows or hides what the exercise draws.
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    // OnPause, then paused.
    virtual void PauseExercise();
    virtual void RestartExercise() { m_bPaused = false; }
    bool IsPaused() const { return m_bPaused; }
    // "EventPlayerReadyInQueue" stretches a player (true); anything else is the exercise's (false here).
    virtual bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event);
    virtual void OnPause() {}
    // A contact of the listened scene: players and balls of the exercise raise its events ("EventPlayerPlayerCollision"
    // for the pair's first player, "EventPlayerBallCollision" unless the player carries the ball,
    // "EventBallGoalCollision" for the first participant when a ball meets "Posts01" or "Posts02"); a player in
    // "GoalBody" is pushed out of the goal while the exercise has one.
    virtual void OnContact(const ZrPhysicsContactPair& pair);

    // The kit its players wear (a ZrPlayerMeshCollection::DressingMode), the standard training uniform by default.
    u32 GetDressingMode() const { return m_uDressingMode; }
    u32 GetExerciseDressingMode() const { return m_uDressingMode; }
    void SetDressingMode(u32 mode) { m_uDressingMode = mode; }
    // The exercise type's name label (the training data's exercise name), the empty label before attach.
    ZrLabel8 GetExerciseLabel() const { return m_kExerciseLabel; }
    void SetExerciseLabel(ZrLabel8 label) { m_kExerciseLabel = label; }

    u32 GetExerciseType() const { return m_uExerciseType; }
    void SetExerciseType(u32 type) { m_uExerciseType = type; }
    u32 GetExerciseLevel() const { return m_uExerciseLevel; }
    void SetExerciseLevel(u32 level) { m_uExerciseLevel = level; }
    // Not counted: the exercise holds the component.
    ZrTrainingExercise* GetTrainingExercise() const { return m_pExercise; }
    void SetTrainingExercise(ZrTrainingExercise* exercise) { m_pExercise = exercise; }

    //--- participants and rounds
    bool IsParticipant(const ZrPlayerBaseEntity* player) const;
    // In the order they joined, so that every walk is the same in every run.
    const std::vector<Participant>& GetParticipants() const { return m_kParticipants; }
    // One training round for the player by the training data's entry of the exercise label, his role and the level:
    // an injury confirmed, the trained-last-day mark, the energy cost and the skill changes through the level's
    // career managers. True when an injury was confirmed; false without an entry.
    bool UpdateExerciseRound(ZrPlayerBaseEntity* player);
    // A round for every participant whose last round is more than ZR_TRAINING_LOOP_EXERCISES_ROUND_UPDATE seconds
    // of the level clock old (strictly), who then has it now.
    void UpdateRounds();
    // No round falls due until the timers are reset.
    void StopRoundTimers();
    void ResetRoundTimers();
    // A pending injury of the player, confirmed by a draw from 1 to 100 below
    // ZR_TRAINING_INJURY_CONFIRMATION_PERCENTAGE; false without the injury manager or a pending injury.
    bool ConfirmInjury(ZrPlayerBaseEntity* player);
    // Roll an injury risk of this exercise for the player (the bonus in per cent raises the chance), drop his pending
    // injury; nothing without the manager.
    void RollInjuryRisk(ZrPlayerBaseEntity* player, f32 bonus = 0.0f);
    void ClearPendingInjury(ZrPlayerBaseEntity* player);
    // The level clock (game seconds) of the level the owner activity runs in; 0 without one.
    f32 GetLevelClock() const;
    // The seconds the players have moved for since the attach: the level clock's steps each over the time factor of
    // its update (a paused clock, a factor of 0 or a jump of the clock adds nothing). The mini-games whose rounds are spans of what the
    // players do on the pitch time them on it, so that a round lasts as long for a runner at the club grounds'
    // speed of the calendar as at any other; the training rounds keep the level clock.
    f32 GetMotionClock() const { return m_fMotionClock; }
    // The level of the owner activity; null while not attached.
    ZrLevel* FindOwnerLevel() const;
    // The player's training tasks go to the position facing the direction, in the mode of the urgency of the
    // distance: 4 beyond ZR_MID_URG_MAX_DIST, beyond ZR_LOW_URG_MAX_DIST 2 (3 when ready), else 0 (1 when ready).
    void SendPlayerTo(const ZrVec3& position, ZrPlayerBaseEntity* player, const ZrVec3& direction, bool ready);
    // The component's own generator, seeded from one draw of RANDOMIZER_GAME at its first use.
    ZrRandUint& GetRandom();

    //--- queues, pitch and goal
    // Nothing while paused or for an empty queue. A lone player of a single queue is ready at once
    // ("EventPlayerReady"); else the i-th player goes to start + step * i facing the direction, ready when run is
    // set or when he already stands within ZR_EXERCISE_DISTANCE_TO_CONSIDER_READY_IN_QUEUE of his place.
    void PlaceQueue(const std::vector<ZrPlayerBaseEntity*>& queue, const ZrVec3& start, const ZrVec3& step,
                    const ZrVec3& direction, bool single, bool run);
    // The direction is normalised.
    void SetGoal(const ZrVec3& position, const ZrVec3& direction);
    // The goal of the pitch of the pitch label nearer to the point (the second only when nearer by at least
    // FLT_EPSILON squared metres); nothing without the pitch utility or the pitch.
    void SetGoalNearestTo(const ZrVec3& point);
    // None before the first SetGoal, nor while x is the largest float.
    bool HasGoal() const { return m_bGoalSet && m_kGoalPosition.m_fX != FLT_MAX; }
    const ZrVec3& GetGoalPosition() const { return m_kGoalPosition; }
    const ZrVec3& GetGoalDirection() const { return m_kGoalDirection; }
    // "BigPitch" for a position on the big pitch, else "SmallPitch" on the small one, else "GoaliePitch".
    void DeterminePitch(const ZrVec3& position);
    ZrLabel8 GetPitchLabel() const { return m_kPitchLabel; }

    //--- dress, failure, place, coach
    // The owner training activity dresses the player in the scrimmage vest of the standard training uniform.
    void DressForTraining(ZrPlayerBaseEntity* player);
    // The player's gomaps get "ExerciseFailure" at once; false when no planner of his took it.
    bool SendExerciseFailure(ZrPlayerBaseEntity* player);
    // The entity's place is the exercise's scene root, or none without a scene.
    void PlaceInExercise(ZrEntity* entity);
    // A ball of the description (the ball module's own for the empty path) in the owner activity: free, it is
    // physical on the exercise's pitch with ZR_PRIORITY_BALL_FREE, else controlled with ZR_PRIORITY_BALL_CONTROLLED;
    // teleported to the position and placed in the exercise. Null (with the ball's own line) when it cannot be made.
    virtual ZrRefPtr<ZrBallEntity> CreateBall(const ZrPath& description, bool free, const ZrVec3& position);
    // The balls the exercise made and still holds.
    bool OwnsBall(const ZrBallEntity* ball) const;
    // The ball leaves the exercise and, when it is still there, the owner activity.
    void RemoveBall(ZrBallEntity* ball);
    void RemoveAllBalls();

    //--- contacts
    // Once: the physics scene of the entity's first physical actor in one reports its contacts to OnContact; false
    // when a scene is heard already or the entity has no such actor.
    bool ListenToContacts(ZrEntity* entity);
    ZrPhysicsScene* GetContactSource() const { return m_kContactSource.Get(); }
    // The player's physical actors that are in no scene join the heard one, so that their contacts reach the
    // exercise; they leave it with him (RemovePlayer).
    void AddPlayerToContacts(ZrPlayerBaseEntity* player);
    // The player stands out of the goal frame by the pair's deepest point: along its patch's normal on the ground,
    // turned away from the frame, as deep as the point; his height stays.
    void PushOutOfGoal(ZrPlayerEntity& player, const ZrPhysicsContactPair& pair);
    // The coach of the description file, made in the user squad's kit colours ("Color01", "Color02"), attached to
    // the owner activity, placed in the exercise at the position with the value stored as his coach type, and serving
    // this exercise; false (one line) when he cannot be made or attached. A set-up label is not read yet (no
    // exercise names one).
    virtual bool CreateCoach(const ZrPath& description, const ZrVec3& position, u32 value, ZrLabel8 setup);
    // A coach whose AI does not play "COACHIDLE" yet starts it.
    void SetCoachIdle();
    ZrPersonEntity* GetCoach() const { return m_kCoach.Get(); }

    // The exercise's type definition at its location; null without the exercise, the manager or the definition.
    const ZrTrainingExerciseDefinition::TypeDefinition* FindTypeDefinition() const;

    //--- the location's objects, spots and finished therapies
    // The exercise root's children whose name holds the fragment, in the root's order; none without an exercise.
    std::vector<ZrEntity*> FindLocationObjects(const char* fragment) const;
    // The world position and forward of the object's node of that name; without the node (false) the object's own.
    static bool GetNodeTransform(const ZrEntity* object, const char* node, ZrVec3& position, ZrVec3& direction);
    // The value of the object's "name=value" tag as a label; the empty label without one.
    static ZrLabel8 GetTagParameter(const ZrEntity* object, const char* name);
    // A player whose goal is reached leaves through his planner: unless it already shows "TherapyFinished", it gets
    // the library's "PlayerEndPerformExerciseModifier", the attribute "TherapyFinished" and a replan. False without
    // a planner or when it was finished already.
    bool FinishTherapy(ZrPlayerBaseEntity* player);
    // The player's training tasks stop moving him and let the exercise drive him at the point facing the direction,
    // so that the ends of the animations it plays on him reach it.
    static void HoldForExercise(ZrPlayerBaseEntity* player, const ZrVec3& point, const ZrVec3& direction);
    // Sets a boolean attribute on the player's planner; false without one.
    static bool SetPlannerAttribute(ZrPlayerBaseEntity* player, ZrLabel8 name, bool value);

    bool OnTargetDetach(bool bulk) override;

protected:
    // A ball made for the exercise joins its balls (CreateBall does it for the balls it makes).
    void KeepBall(ZrBallEntity* ball);
    static void OnSceneContact(void* self, void* scene, void* record);
    // The oldest last round of the participants, after every change of theirs.
    void RecountEarliestRound();
    // The actors the player brought into the heard scene leave it.
    void RemovePlayerFromContacts(ZrPlayerBaseEntity* player);
    // Brings the motion clock up to the level clock, at the factor of now; a mini-game timed on it calls this first
    // in each update.
    void AdvanceMotionClock();
    // The chicken entity of ZR_PUNISHMENT_CHICKEN_MODEL_PATH created and initialised through the entity factory; null
    // when it cannot be made (the factory names why).
    virtual ZrRefPtr<ZrPersonEntity> CreateChicken();

    // Holds the person as the coach (null lets the coach go, without detaching him).
    void HoldCoach(ZrPersonEntity* coach);
    // A player joins the participants with his last round now; false when he is one already or null.
    bool AddParticipant(ZrPlayerBaseEntity* player);
    // As AddParticipant, with that time of the last round (FLT_MAX: no round due until the timer is set).
    bool AddParticipantAt(ZrPlayerBaseEntity* player, f32 lastRound);
    // The player's last round is now; false for a non-participant.
    bool StartRoundTimer(ZrPlayerBaseEntity* player);
    // The player gets no round until his timer starts again; false for a non-participant.
    bool StopRoundTimer(ZrPlayerBaseEntity* player);

private:
    u32 m_uExerciseType = 59;
    std::vector<Participant> m_kParticipants;
    // The oldest of their last rounds (FLT_MAX without a timer running), so that an update with no round due asks
    // nobody.
    f32 m_fEarliestRound = FLT_MAX;
    // The owner activity the attach found (not counted: it holds the exercise); trusted only while still the owner.
    ZrActivity* m_pOwnerActivity = nullptr;
    bool m_bPaused = false;
    bool m_bVisible = true;
    ZrRandUint m_kRandom;
    bool m_bRandomSeeded = false;
    u32 m_uExerciseLevel = 0;
    ZrLabel8 m_kExerciseLabel;
    ZrTrainingExercise* m_pExercise = nullptr;
    u32 m_uDressingMode = 7;
    ZrLabel8 m_kPitchLabel;
    ZrVec3 m_kGoalPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kGoalDirection{0.0f, 0.0f, 0.0f};
    bool m_bGoalSet = false;
    ZrRefPtr<ZrPersonEntity> m_kCoach;
    std::vector<ZrRefPtr<ZrBallEntity>> m_kBalls;
    ZrRefPtr<ZrPhysicsScene> m_kContactSource;
    // The actors a player brought into the heard scene, with him.
    std::vector<std::pair<ZrPlayerBaseEntity*, ZrRefPtr<ZrPhysicsObject>>> m_kContactActors;
    f32 m_fMotionClock = 0.0f;
    f32 m_fMotionLevelClock = 0.0f;
    u32 m_uMotionJumpCount = 0;
};
