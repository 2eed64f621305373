// ZrPersonAiComponent: the AI of one person of the club world (and the base of the match's and the figures' own AI
// components): the named states "wait", "follow a path", "user controlled", "dragging and dropping", "dialogue mode"
// and "xml loaded state", the request rule (the AI transition lock queues requests), locomotion along paths with the
// database's gaits and turns, node tagging and the walk slowing where the way is held. The forward movement comes
// from the locomotion animation's root motion (the cumulative controller manager moves the entity); the AI chooses
// the gaits, turns the person and places him exactly at the end of an exact approach.
#pragma once

#include "ai/ZrMobileAiComponent.h"
#include "animation/ZrIds.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrTransform.h"

#include <cfloat>
#include <vector>

struct ZrDropPoint;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrEntity;
class ZrGomapSchedule;
class ZrTargetVolume;
class ZrPersonAnimationComponent;
class ZrSceneGraphNode;
class ZrSceneObject;
class ZrUpdateContext;
class ZrVehicleEntity;

class ZrPersonAiComponent : public ZrMobileAiComponent
{
public:
    ZrPersonAiComponent();
    ~ZrPersonAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPersonAiComponent* FindIn(const ZrComponentsTarget* entity);

    //--- the AI state machine: current, previous and queued state with the parameters of each request
    // The speed names (SpeedName): 0 walking to 12 running side right; 13 stance.
    enum SpeedName : u32
    {
        WALK = 0,
        SLOW_RUN = 1,
        RUN = 2,
        SPRINT = 3,
        WALK_SIDE_LEFT = 4,
        SLOW_RUN_SIDE_LEFT = 5,
        RUN_SIDE_LEFT = 6,
        WALK_BACKWARD = 7,
        SLOW_RUN_BACKWARD = 8,
        RUN_BACKWARD = 9,
        WALK_SIDE_RIGHT = 10,
        SLOW_RUN_SIDE_RIGHT = 11,
        RUN_SIDE_RIGHT = 12,
        STANCE = 13,
    };
    static constexpr u32 SPEED_NONE = STANCE;
    // The movement-state label of a speed ("walking" ... "standing"); "standing" beyond the table.
    static ZrLabel8 GetMovementStateLabel(u32 speed);
    // The first speed whose label matches; STANCE when none does.
    static u32 SpeedFromMovementState(ZrLabel8 label);

    // The base's record with the state flag (for "follow a path": the path came from the path finder) and the state
    // value (the drop height of "dragging and dropping").
    struct PersonStateData : public ZrMobileAiComponent::StateData
    {
        u32 m_uFlag = 0;
        f32 m_fParameter = 0.0f;
        // The animation request of "xml loaded state": its name, special label, the labels of the requests it is
        // left for only at its closing sequence, and its definition (null until prepared; the database owns it).
        ZrLabel8 m_kAnimation;
        ZrLabel8 m_kSpecial;
        std::vector<ZrLabel8> m_kNoExit;
        const ZrIds::AnimationRecord* m_pDefinition = nullptr;
        // Equal names, and equal special labels or an empty given one against "generic".
        bool MatchesAnimation(ZrLabel8 animation, ZrLabel8 special) const;
    };
    // The person's own states ("wait" and "follow a path" are the base's).
    static const ZrFsmStateBase& UserControlledState();
    static const ZrFsmStateBase& DragAndDropState();
    static const ZrFsmStateBase& DialogueModeState();
    static const ZrFsmStateBase& XmlLoadedState();
    // Whether the state is an idle one ("wait" or "user controlled").
    static bool IsStateIdle(const ZrFsmStateBase* state);
    // The request rule: with the lock clear, an immediate request or any request while not busy starts now (the
    // queued state dropped); otherwise it is queued, after a pending state is applied (lock clear) or, with the lock
    // set, refused unless the pending state is idle (an immediate request during a lock only replaces it). Whether
    // it was taken.
    bool RequestState(const ZrFsmStateBase& state, const PersonStateData& data, bool force);
    // Switches at once: the data becomes the current one (the old one the previous), the start time is stamped and
    // the entry hook runs.
    void EnterStateNow(const ZrFsmStateBase& state, const PersonStateData& data);
    void QueueState(const ZrFsmStateBase& state, const PersonStateData& data);
    // False when none is queued.
    bool EnterQueuedState();
    void DropQueuedState() { ClearNextFsmState(); }
    // The entry hook (the transition flags' reset): touch time 0, the lock clear, next plan time -1, plan refresh
    // on, not turning, not halted, wait-until time -1.
    virtual void OnStateEntered();
    // True for every state but "wait" and "user controlled".
    virtual bool MustCompleteCurrentState() const;
    // Neither "wait" nor "user controlled".
    bool IsBusy() const override;
    bool WasBusy() const override;
    // The state's end: the queued state, else "wait"; the argument suppresses the follow-up.
    virtual void OnStateFinished(bool suppressFollowUp);
    PersonStateData& GetStateData() { return m_kStateData; }
    const PersonStateData& GetStateData() const { return m_kStateData; }
    const PersonStateData& GetPreviousStateData() const { return m_kPreviousStateData; }
    const PersonStateData& GetQueuedStateData() const { return m_kQueuedStateData; }

    //--- the step: its time; a step of 0 stops there; the frame time, then the current state's handler
    void Update(ZrUpdateContext& context) override;
    // Finds the animation and path-finding components (a missing one is warned of; the person stays attached) and
    // asks the animation for root motion when this person walks by it.
    bool OnTargetAttach() override;
    // Lets the look-at target go: two people looking at each other would otherwise hold each other.
    bool OnTargetDetach(bool bulk) override;
    // Whether the locomotion animation moves this person (club-world people); the match's and the officials' AI
    // components place their people themselves.
    virtual bool WalksByRootMotion() const { return true; }
    bool GoWait(bool immediate) override;
    // Back to "wait" at once: the queued state dropped, the direction target and tolerance cleared, wait-until
    // time -1 (a level reload, a take-over).
    void Reset() override;
    bool UpdateWait() override;
    bool UpdateFollowPath() override;
    // One step along the state's path as "follow a path" takes it (the exact approach of the last point included);
    // true once the path is used up. The walk's end is the caller's.
    bool AdvanceOnPath();
    bool IsAtEndOfCurrentPath(f32 margin) const override;
    u32 GetBlockingNodeFlags() const override { return ZrPathGraph::FLAG_CURRENTLY_USED; }
    bool IsPathBlocked(f32 lookAhead, f32 lookBack) override;
    void OnPathFinished(bool keepState) override;
    void ClearGraphTaggedNodes() override;
    ZrPersonAnimationComponent* GetAnimationComponent() const;

    //--- locomotion
    bool MoveToPoint(const ZrVec3& point, const ZrVec3& finalDirection, bool usePathFinder, bool immediate, u32 speed,
                     i32 pathMode);
    // Refused (one line) for an unset point or speed beyond STANCE.
    bool GoToPoint(const ZrVec3& point, bool usePathFinder, bool immediate, u32 speed, i32 pathMode);
    bool GoToExactPoint(const ZrVec3& point, const ZrVec3& direction, bool usePathFinder, bool immediate, u32 speed,
                        i32 pathMode);
    bool FollowGivenPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection, u32 speed);
    virtual bool GoThroughPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection,
                               bool immediate, u32 speed, bool usePathFinder, i32 pathMode);
    // One step toward the first path point; true when it counts as reached.
    virtual bool MoveAlongPath(bool playAnimation);
    void PlaySpeedAnimation(u32 speed);
    virtual f32 GetArrivalDistance(u32 speed) const;
    bool IsAtPosition(const ZrVec3& point, u32 speed, f32 margin) const;
    bool IsFacingCurrentTargetToDir(f32 tolerance) const;
    bool SetTargetToDir(ZrObject* object, f32 tolerance);
    // Toward the angle (positive to the left): a turn playing goes on at its rate; within the tolerance he turns at
    // once; beyond an eighth of a turn "TURN90LEFT" or "TURN90RIGHT" plays (in the movement state, unless it is
    // "keep_same_state"); nearer he turns at once. True when he faces it.
    bool TurnToward(ZrLabel8 movement, f32 angle, f32 tolerance);
    // TurnToward the direction target's position with its tolerance; true without a target.
    bool TurnTowardTargetToDir(ZrLabel8 movement);
    bool HasTargetToDir() const { return m_pTargetDirection != nullptr; }
    bool IsHalted() const { return m_bHalted; }
    // The path came from the path finder and has more than one point.
    bool HasMultiPointPath() const;
    f32 GetWalkSpeedAdjustment() const { return m_fWalkAdjustment; }
    f32 GetWalkSpeedAdjustmentStep() const { return m_fWalkAdjustmentStep; }
    const std::vector<u32>& GetCarCheckNodes() const { return m_kCarCheckNodes; }
    // The times of the step without running it (tests and callers that step by hand).
    void SetStepTimes(f32 gameTime, f32 frameTime)
    {
        SetClock(gameTime);
        m_fFrameTime = frameTime;
    }
    f32 GetGameTime() const { return m_fClock; }
    f32 GetFrameTime() const { return m_fFrameTime; }
    // An amount given per reference step scaled to this step: value x frame time x the reference steps a second.
    f32 ScaleByFrameTime(f32 value) const;
    // The signed angle from the owner's forward direction to the point, positive to the left; 0 without an owner.
    f32 GetSignedAngleToPoint(const ZrVec3& point) const;
    // The owner's translation; the origin without an entity owner.
    ZrVec3 GetOwnerPosition() const;
    // The squared 3D distance to the point not above the squared arrival radius.
    bool IsWithinArrivalDistance(const ZrVec3& point, u32 speedIndex) const;
    bool IsTurningInPlace() const { return m_bTurning; }
    void SetTurningInPlace(bool turning) { m_bTurning = turning; }
    f32 GetTouchTime() const { return m_fTouchTime; }
    void SetTouchTime(f32 time) { m_fTouchTime = time; }
    f32 GetNextPlanTime() const { return m_fNextPlanTime; }
    void SetNextPlanTime(f32 time) { m_fNextPlanTime = time; }
    bool IsPlanRefresh() const { return m_bPlanRefresh; }
    void SetPlanRefresh(bool refresh) { m_bPlanRefresh = refresh; }

    //--- the go-to requests on volumes, objects and nodes, and the turns and queries scripts ask for
    // A point of the volume (reserved in the level's people collision solver with reserve) after the owner's first
    // reservation is let go; with faceVolume he ends facing the first column of the volume's rotation. False
    // without a level or a point.
    bool GoToTargetVolume(ZrTargetVolume* volume, bool usePathFinder, bool reserve, bool faceVolume, bool immediate,
                          u32 speed, i32 pathMode);
    // The extra look-ahead of the blocked-way check a volume's run set (0 for a walk).
    f32 GetLongRunExtraGap() const { return m_fLongRunExtraGap; }
    // To the object's position; a null object is refused with one line.
    bool GoToObject(ZrObject* object, bool usePathFinder, bool immediate, u32 speed, i32 pathMode);
    // To the named node of the level entity of the label, walking, ending facing the node's first column; false
    // when either is missing.
    bool GoToEntityNode(ZrLabel8 entity, const ZrString8& node, bool immediate);
    bool GoNearEntity(ZrLabel8 entity, bool immediate);
    bool GoToChairForServing(ZrLabel8 entity, bool immediate);
    // The walk's final direction (the current "follow a path", else the queued one) becomes the unit vector from its
    // destination to the object; false with one line when neither state is a walk.
    bool ForceFollowPathFinalDirectionByObject(ZrObject* object);
    // Turns about the vertical toward the point (the direction) by its angle clamped to plus or minus the limit.
    void ForceRotationToLookAt(const ZrVec3& point, f32 limit);
    void ForceRotationToFaceDirection(const ZrVec3& direction, f32 limit);
    // The absolute angle to the point is below the limit by more than the tolerance.
    bool IsInTargetDirection(const ZrVec3& point, f32 angle) const;
    // The animation component's answers (false without one; IsSit falls back on the seated flag).
    bool IsMale() const;
    bool IsFemale() const;
    bool IsKid() const;
    bool IsSit() const;
    bool IsActing() const;
    bool IsCurrentStateNonStoppable() const;
    bool IsPlayingXmlAnimation() const { return IsInFsmState(XmlLoadedState()); }
    // The previous animation request was "DRESSEND".
    bool IsDressingCompleted() const { return m_kPreviousStateData.m_kAnimation == ZrLabel8("DRESSEND"); }
    ZrLabel8 GetCurrentAiAnimationName() const { return m_kStateData.m_kAnimation; }
    ZrLabel8 GetCurrentAiAnimationSpecialState() const { return m_kStateData.m_kSpecial; }
    // 0 for anyone not male; else 2 beyond the middle urgency distance, 1 beyond the low one, 0 nearer.
    u32 GetUrgency(const ZrVec3& point) const;
    // The next point of a searched path (its node, position and flags), else the drop area nearest the person;
    // false for a null drop point.
    bool FillCurrentPointInfo(ZrDropPoint* out) const;
    // The scripts' name for Reset.
    void Restart() { Reset(); }

    // Starts over (Reset) as a copy of the other's machine: its clock, its current and queued states where they are
    // "follow a path" (the walk's data), "dragging and dropping" (with its animation request), "xml loaded state"
    // (the walk's data but the flag and value, with its request; a current one with a definition counts as
    // started) or "dialogue mode" (no data); any other state is not copied. Then the previous animation request.
    virtual void CopyStateFrom(const ZrPersonAiComponent& other);

    //--- the head's look-at target
    // Null clears it; the animation component is told whether one is set.
    bool SetTargetToLookAt(ZrObject* object);
    bool HasTargetToLookAt() const { return m_kLookAtTarget.Get() != nullptr; }
    ZrObject* GetTargetToLookAt() const { return m_kLookAtTarget.Get(); }
    // The head's yaw and pitch to the object (a person's head when he has a person AI, else its position); false
    // without a head node or a placed object.
    bool GetHeadAnglesTo(ZrObject* object, f32& yaw, f32& pitch) const;
    // Both head angles strictly inside the limits in absolute value.
    bool IsLookAtTargetWithinRange(ZrObject* object, f32 maxYaw, f32 maxPitch) const;
    // Measures the head angles to the target (0 and 0 without one) and turns the head's layers by what is left of
    // them, so that the head closes on the target over a few updates.
    void UpdateHeadLookAt();
    // The angles last measured from the head as it was turned.
    f32 GetHeadYaw() const { return m_fHeadYaw; }
    f32 GetHeadPitch() const { return m_fHeadPitch; }
    // The turn last handed to the animation component's head layers, from the unturned head.
    f32 GetHeadTurnYaw() const { return m_fHeadTurnYaw; }
    f32 GetHeadTurnPitch() const { return m_fHeadTurnPitch; }

    // Runs the interaction with its parameter label ("MOODCHANGE" with the animation, say): recorded, then played as
    // the animation of that name with the parameter as its special state (`RunAnimation`, not at once).
    void RunInteraction(ZrLabel8 interaction, ZrLabel8 parameter);
    virtual void StopCurrentState(u32 value);
    // The end of an animation state of a derived component: the animation component's previous state, the drag
    // time and the lock cleared, then the walk's end.
    void FinishAnimationState();
    // The visible mood (0 to 8 as the mood labels count), kept; a changed one is handed to the animation component,
    // whose mood stance and face show it.
    void SetMoodState(u32 state);
    // Plays the animation of the database: an upper-body one at once (refused while the running definition disables
    // them), a forced one started at once, any other through "xml loaded state". Where the XML animations are not
    // used (the match's people, a name the database lacks) the request is only recorded and taken.
    bool RunAnimation(ZrLabel8 animation, ZrLabel8 state, bool immediate = false);
    // A person his AI places (his root motion dropped) is carried by the travel of the database animation he plays
    // where he stands, once it has started and he walks no way to its point: his gaits and turns move him by his AI's
    // own steps, so their travel stays dropped. His update carries him; one who must stand where the motion has
    // brought him so far (an event of the motion) asks for it.
    void CarryByDroppedTravel();
    // The travel of the animation he plays next goes straight towards the point, never past it (the same length);
    // the next full-body animation asked of him lets it go.
    void SetTravelTowards(const ZrVec3& point) { m_vTravelTowards = point; }
    // Starts the XML state at once with the animation; false when it cannot be prepared.
    bool StartXmlAnimation(ZrLabel8 animation, ZrLabel8 special);
    // Resolves the current request's definition and applies its pre-conditions; false (and the state finished)
    // when none is found or they fail.
    bool PrepareXmlAnimation();
    bool UpdateXmlAnimation();
    bool IsXmlAnimationStarted() const { return m_bXmlStarted; }
    // The next request's definition is a turn.
    bool IsNextAnimationTurn() const;
    // RunAnimation, then the start waits until the next frame (the level's clock + 0.01), so that two people
    // given it in one frame start it together.
    bool RunCharacterInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, bool immediate);
    // RunAnimation, then each given entity (null: none) joins the request's interaction objects with its root's
    // local transform.
    bool RunEntityInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, ZrEntity* a, ZrEntity* b,
                                       bool immediate);
    // The same with the level's entities of those labels (empty: none).
    bool RunSceneObjectInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, ZrLabel8 a, ZrLabel8 b,
                                            bool immediate);
    struct InteractionObject
    {
        ZrRefPtr<ZrEntity> m_kEntity;
        ZrTransform m_kTransform;
    };
    const std::vector<InteractionObject>& GetInteractionObjects() const { return m_kInteractionObjects; }
    f32 GetWaitUntilTime() const { return m_fWaitUntil; }

    //--- seats and standing up
    // "SITDOWNBENCH" at the seat: when taken he first walks exactly to the node's place, turned along its first axis
    // (of the queued request when it carries the sitting down, else of the current one, and only while its path is
    // empty). A null node sits him where he stands.
    bool GoSitBench(ZrSceneGraphNode* seat, bool immediate);
    bool GoSitStaticChair(ZrLabel8 chair, bool immediate);
    bool GoSitSimpleChair(ZrLabel8 chair, bool immediate);
    bool GoSitWheelChair(ZrLabel8 chair, bool immediate);
    bool GoSitPubStool(ZrLabel8 chair, bool immediate);
    bool GoSitGuestChair(ZrLabel8 chair, bool immediate);
    bool GoSitPresidentChair(ZrLabel8 chair, bool immediate);
    // "SITDOWNSOFA", walking first to the node's place, turned along its first axis (null: where he stands).
    bool GoSitSofa(ZrSceneGraphNode* seat, bool immediate);
    // "SITDOWNLOCKERSROOMORPITCHBENCH", walking first to the node's place, turned against its first axis.
    bool GoSitLockersRoomOrPitchBench(ZrSceneGraphNode* seat, bool immediate);
    // "SITDOWNLOCKERSROOM" with the mood label as its special, at once, with the same seat point.
    bool GoSitLockersRoomOrPitchBenchWithAttitudeCheck(ZrSceneGraphNode* seat);
    // The seated mood gesture "SITLOCKERSROOMMOOD" with the mood label.
    bool DoSitLockersRoomMood(bool immediate);
    // The level's interpreter tells the chair's kind: "guest_chair" sits on it as a guest chair, "big_sofa" on the
    // sofa at the node; false for anything else and outside a level.
    bool GoSitMainOffice(ZrLabel8 entity, ZrSceneGraphNode* node, bool immediate);
    // A player's attitude as a label: "concentrated", "high_competitiveness", "low_competitiveness",
    // "high_pressure" or "low_pressure"; empty for anyone who is no player.
    ZrLabel8 GetMoodLabel() const;
    // A player's attitude change as a gesture: "MOODCHANGE"/"neutral" without a change, else "ATTITUDECHANGE" with
    // the larger axis's direction; false for anyone who is no player.
    bool AttitudeAdjust(bool immediate);
    // The pressure and competitiveness (previous and current) of the owner when he is a player; false otherwise.
    virtual bool GetAttitudeValues(f32& previousPressure, f32& previousCompetitiveness, f32& pressure,
                                   f32& competitiveness) const;
    // "REELINSUCCESSFUL" at once; when taken, the path becomes the caught object's for a "from_path" creation.
    bool DoReelIn(const ZrPath& objectPath);
    const ZrPath& GetCaughtObjectPath() const { return m_kCaughtObjectPath; }
    // The entity built from the path (only in a level), attached at the dummy and named; null when nothing is made.
    ZrEntity* CreateObjectFromPath(const ZrPath& path, ZrLabel8 dummy, const ZrString8& name);
    bool GoSitTribune(bool immediate) { return RunAnimation(ZrLabel8("SITDOWNTRIBUNE"), ZrLabel8(), immediate); }
    bool GoSitFishingChair(bool immediate)
    {
        return RunAnimation(ZrLabel8("SITDOWNFISHINGCHAIR"), ZrLabel8(), immediate);
    }
    bool DoStandUp(bool immediate) { return RunAnimation(ZrLabel8("STANDUP"), ZrLabel8(), immediate); }
    // Free hands (object label "none") or seated, else false; the level entity of the label (none: false) chosen by
    // its tags: "static_chair", "simple_chair", "wheel_chair", "pub_stool", "guest_chair", else a simple chair.
    bool GoSitOnChair(ZrLabel8 chair, bool immediate);
    ZrLabel8 GetLastAnimation() const { return m_kLastAnimation; }
    ZrLabel8 GetLastAnimationState() const { return m_kLastAnimationState; }
    u32 GetAnimationCount() const { return m_uAnimations; }
    // The AI transition lock: while set, requests queue instead of interrupting, and the agent's visual-mode
    // changes wait; every state entry clears it.
    bool IsCurrentStateLocked() const { return m_bStateLocked; }
    void SetCurrentStateLocked(bool locked) { m_bStateLocked = locked; }

    //--- the drag and drop: lifted, then put down on a point of the path graph to walk on from
    // The person's animation lifts him and hangs him from the cursor.
    void StartCarried();
    // The person's animation falls and lands.
    void SetDropPoint(f32 height, u32 navmeshIndex);
    bool IsCarried() const { return IsInFsmState(DragAndDropState()) && !m_bDropped; }
    bool UpdateDragAndDrop();
    f32 GetDropHeight() const { return m_fDropHeight; }
    u32 GetDropNavmeshIndex() const { return m_uDropNavmeshIndex; }
    // The node he claimed on landing (ZrPathFindingComponent::NO_NODE when none was near enough).
    u32 GetClaimedDropNode() const { return m_uClaimedDropNode; }

    //--- the person animation's hand-off (through the world's hooks)
    // An animation ended (natural) or failed to start. For the XML state's own request: at a natural end its
    // post-conditions run, and a switch they prepare becomes a new XML state (true: the animation plays the switch);
    // otherwise a looped one hands over to a pending state, else the lock is cleared and the state finished. For any
    // other animation (the match's people) only "set_action_state" and "switch_to_animation" count; whether any ran.
    bool OnXmlAnimationEnd(ZrPersonAnimationComponent& animation, bool naturalEnd);
    // One action of a fired tag; this form keeps the last few (held objects, chairs and saved transforms land with
    // the planner).
    void OnAnimationEvent(const ZrIds::TagEntry& action);
    const std::vector<ZrIds::TagEntry>& GetAnimationEvents() const { return m_kAnimationEvents; }

    //--- held objects, the chair and the vehicle (a keyframe event's info is its keyword, object what it acts on,
    // character_dummy the dummy, special the kind, extra_data the label to show, object_node the node; a
    // "function" names its class in object, its method in extra_data and its argument in special)
    enum EDummy : u32
    {
        DUMMY_RIGHT_HAND = 0,
        DUMMY_LEFT_HAND = 1,
        DUMMY_MAIN = 2,
        DUMMY_COUNT = 3,
    };
    // "right_hand_dummy", "left_hand_dummy", "main_dummy"; DUMMY_COUNT for any other keyword.
    static u32 DummyOfKeyword(ZrLabel8 keyword);
    // The owner's "HandleDummyR", "HandleDummyL" or "Ball" node; null for another keyword or a missing node.
    ZrSceneGraphNode* DummyNode(ZrLabel8 keyword) const;
    ZrEntity* GetHeldObject(u32 dummy) const { return dummy < DUMMY_COUNT ? m_aHeld[dummy].Get() : nullptr; }
    // The owner takes the entity as a child at the dummy (through the part node when given).
    bool AttachToPerson(ZrEntity* entity, ZrSceneGraphNode* dummy, ZrSceneGraphNode* part);
    // Detached from the owner (at the part node when given); with remove also out of its level.
    bool DetachFromPerson(ZrEntity* entity, ZrSceneGraphNode* part, bool remove);
    // The entity's level (the owner's, else its own) lets it go; false without one.
    bool RemoveFromLevel(ZrEntity* entity);
    void ReleaseHeldObject(ZrEntity* entity, bool destroy);
    void ReleaseAllHeldObjects();
    // A new entity of the animation database's object of the label, named (when the name is not empty), in the
    // owner's activity and on the dummy; null, with one line, for a label the database lacks or a file that makes
    // nothing.
    ZrEntity* CreateObjectForDummy(ZrLabel8 object, ZrLabel8 dummy, const ZrString8& name);
    // The new entity named, in the owner's activity, placed on the dummy node and attached there.
    bool AttachNewEntity(ZrEntity* entity, ZrSceneGraphNode* dummy, const ZrString8& name);
    // The entity of an entity file, made and initialised; null when the file makes none.
    static ZrRefPtr<ZrEntity> MakeEntityFromFile(const ZrPath& path);
    // The created object attached as AttachNewEntity does and kept as the last created; a failed attachment takes it
    // out of the level again and answers false (the caller logs why).
    bool KeepNewEntity(ZrEntity* entity, ZrSceneGraphNode* dummy, const ZrString8& name);
    // The entity held at the dummy, placed on it; an occupied slot's entity is taken out of the level first.
    bool HoldObject(ZrEntity* entity, ZrLabel8 dummy, ZrLabel8 label);
    // An official's flag or board in his right hand: placed on and attached to his "HandleDummyR" node when his model
    // has one (a model without hands keeps it unattached). False, changing nothing, for none or while the hand holds
    // an object.
    bool TakeHandObject(ZrEntity* entity);
    // The right hand's object let go (detached from him, left in its level); false when the hand holds nothing.
    bool DropHandObject();
    // The chair (and its part nodes, or none) the person sits on.
    void SetChair(ZrEntity* chair, ZrSceneGraphNode* bottom, ZrSceneGraphNode* top);
    ZrEntity* GetAttachedChair() const { return m_kChair.Get(); }
    void SaveChairPositions(bool parts);
    void SaveChairInfo(bool parts);
    void ApplyChairInfo(bool parts);
    void RestoreChairTransforms(bool parts);
    void ReleaseChair();
    void SavePersonTransform();
    void ApplyPersonTransform();
    const ZrTransform& GetPersonSavedTransform() const { return m_kPersonSaved; }
    void OnDetachAndClearChairCallback();
    // Everything interactive let go: the chair (restored with resetChair, else back to its saved info), the
    // temporary object, the held objects and whatever still hangs at a dummy.
    virtual void RemoveAllInteractiveObjects(bool resetChair);
    // Seated at the vehicle's seat node (its root, hidden, when the node is missing; the seat index is bounded by
    // the seats); riding it twice is one ride.
    bool AttachToVehicle(ZrEntity* vehicle, u32 seat, ZrLabel8 label);
    bool DetachFromVehicle();
    ZrVehicleEntity* GetAttachedVehicle() const;
    // The person carried by the object from where he stands: it becomes his temporary object and he follows it as a
    // child entity at its root. A person or vehicle he rode before lets him go first; attaching him twice to one
    // object is one attachment. False for none, for himself or when the object cannot take him.
    bool AttachToObject(ZrEntity* object);
    // Let go by the object (none: the one he is attached to), staying where he is; with forget the object is no
    // longer his temporary object. False, with one line, when he hangs on no such object.
    virtual bool DetachFromObject(ZrEntity* object, bool forget);
    ZrEntity* GetAttachedObject() const;
    // An animation's "function": the script method of that name registered on the named class ("ZrPersonAiComponent",
    // "ZrPlayerAiComponent" or "ZrCoachAiComponent", which this component must be), with the label as its one
    // argument when it is not empty. Nothing else is called: another class logs "Class type not specified.", an
    // unknown method "Function %s not found.". Whether a method was called.
    bool CallAnimationFunction(ZrLabel8 className, ZrLabel8 function, ZrLabel8 argument);
    // A moment of his animation told to the training exercise he is in, as the event of that name (a text key's
    // call); false outside an exercise or for an empty name.
    bool SendExerciseEvent(ZrLabel8 event);
    //--- sounds
    // The person's sound object: his sound component's when he has one, else (while the audio layer runs) the
    // definition of his age and sex bound to him; then its steps' "material" and its speech's "gender" parameters.
    void LoadSoundDefinitions();
    // Null without one; steps and speech play through it.
    ZrDesignerEventComplexPlayerConfigurator* GetSoundObject() const;
    // The "gender" parameter's value for this person.
    f32 GetSpeechGenderValue() const;
    // The person's "sound_car_parking" through the animation's sound handler; false when nothing plays it.
    bool OnParkingSoundCallback();
    ZrEntity* GetTemporaryObject() const { return m_kTemporary.Get(); }
    u32 GetAnimationEndCount() const { return m_uAnimationEnds; }
    u32 GetFailedAnimationCount() const { return m_uFailedAnimations; }

    ZrLabel8 GetLastInteraction() const { return m_kLastInteraction; }
    ZrLabel8 GetLastInteractionParameter() const { return m_kLastParameter; }
    u32 GetInteractionCount() const { return m_uInteractions; }
    u32 GetMoodState() const { return m_uMoodState; }
    u32 GetStopCount() const { return m_uStops; }

    //--- what the scenes of the press room and the dialogues ask (set by the planner once it lands, by tests now)
    // The label of the current action ("RAISEHAND" while a journalist's hand is up).
    ZrLabel8 GetCurrentActionLabel() const { return m_kCurrentAction; }
    void SetCurrentActionLabel(ZrLabel8 action) { m_kCurrentAction = action; }
    bool IsSitting() const { return m_bSitting; }
    void SetSitting(bool sitting) { m_bSitting = sitting; }
    // The "Accepted" reply to "TryDialogue", and whether the person then goes into its dialogue state.
    bool AcceptsDialogue() const { return m_bAcceptsDialogue; }
    void SetAcceptsDialogue(bool accepts) { m_bAcceptsDialogue = accepts; }
    // Enters "dialogue mode" at once, unless the person refuses it; refused while dragged or already in it.
    bool GoDialogue();
    // The same through the request rule (queued while busy).
    bool GoDialogueLite();
    // Back into "dialogue mode" after an animation: queued when he came from it and nothing else is queued.
    void OnForceToDialogueStateCallback();
    //--- the dressing animation's event methods
    // The person glows to white until the animation's action ends.
    void OnDressingEmittanceToWhiteCallback();
    // And back, until the animation's "Eout" key.
    void OnDressingEmittanceFromWhiteCallback();
    // "sound_change_clothes" through the animation's sound handler.
    void OnDressingSoundCallback();
    // The lock cleared and the walk's end kept (the caller leaves the state).
    void OnDressingAnimationEndCallback();
    void SetRefusesDialogueState(bool refuses) { m_bRefusesDialogueState = refuses; }
    bool RefusesDialogueState() const { return m_bRefusesDialogueState; }
    bool IsInDialogueState() const { return IsInFsmState(DialogueModeState()); }
    bool IsInDialogueMode() const { return IsInDialogueState(); }
    void LeaveDialogue();
    // "dialogue mode": a standing person keeps his stance (a player his mood's).
    virtual bool UpdateDialogue();

    //--- the day schedule of the person's planner (its first schedule), by label in the schedules library
    void SetDaySchedule(ZrLabel8 schedule) { m_kDaySchedule = schedule; }
    ZrLabel8 GetDaySchedule() const { return m_kDaySchedule; }
    // Null without a day schedule or when the library holds none of that name.
    const ZrGomapSchedule* GetActiveSchedule() const;

    //--- a visual-mode switch
    // This component goes on where the replaced one left off (its schedule, mood, action, posture and dialogue
    // answers); null (the replaced one was no person's AI) takes nothing.
    void TakeOverState(const ZrPersonAiComponent* other);
    u32 GetTakeOverCount() const { return m_uTakeOvers; }
    // The model whose skeleton it reads (not counted: the entity holds its scene object); binding one runs the bone
    // search and answers it (false, logged, when the model lacks a bone the person needs).
    bool BindSkeleton(ZrSceneObject* model);
    ZrSceneObject* GetSkeletonModel() const { return m_pSkeletonModel; }
    // Where the skeleton's "Bip01 Neck" (the bound model's, else the owner's model's) stands, in the frame the
    // person's translation is given in; false, out untouched, without such a bone.
    bool GetHeadPosition(ZrVec3& out) const;
    // Where icons over the person stand: his skeleton's "Bip01 Pelvis" raised by the icon height of his body
    // ("ZR_GAME_PLAYER_ICONS_HEIGHT_MALE", "_FEMALE", "_KID"), in the same frame; false, out untouched, without
    // such a bone.
    bool GetIconPosition(ZrVec3& out) const;
    // Where icons over the person stand: the icon position from the agent's AI component when it has one, else its
    // head position (a skeleton without a pelvis), else the entity's translation (the origin for null).
    static ZrVec3 HeadOrTranslation(const ZrEntity* person);
    // Starts its "wait" state over, once a new animation component plays for it.
    void RestartWaitState();

    //--- what kinds of person replace (the planner grows the person's own)
    // The skeleton's bones the person needs; true in this form.
    virtual bool FindSkeletonBones() { return true; }
    // One update's movement; true in this form, which moves nobody.
    virtual bool StepMovement(f32 argument)
    {
        (void)argument;
        return true;
    }
    // The gait the person's state data holds (0 walk, 1 slow run, 2 run, 13 stance).
    u32 GetGaitState() const { return m_uGaitState; }
    void SetGaitState(u32 gait) { m_uGaitState = gait; }
    u32 GetWaitRestarts() const { return m_uWaitRestarts; }

protected:
    // Whether RunAnimation takes the XML path for the name: an animation component and a database entry of that
    // name. The match's players and officials keep their recorded requests.
    virtual bool UsesXmlAnimation(ZrLabel8 animation) const;
    // The database's definition of the animation for the person's present situation (special resolved), or null.
    virtual const ZrIds::AnimationRecord* FindAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                                                  ZrLabel8& resolved) const;
    // The animation component starts the definition (false: it did not start).
    virtual bool StartAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                          const ZrIds::AnimationRecord* definition);
    // The animation component plays the upper-body definition over whatever plays.
    virtual bool PlayUpBodyDefinition(ZrLabel8 animation, ZrLabel8 special, const ZrIds::AnimationRecord* definition);
    // The current sequence is tagged "complete_sequence", and the time its action ends.
    virtual bool IsAnimationInCompleteSequence() const;
    virtual f32 GetAnimationActionEndTime() const;
    // The level's clock, else the component's.
    f32 GetLevelClock() const;

private:
    bool ApplyPreConditions();
    bool UpdateSingleXmlAnimation();
    bool UpdateLoopedXmlAnimation();
    // The post-conditions of the ended definition; true when they prepared a switch into data.
    bool RunPostConditions(ZrPersonAnimationComponent* animation, PersonStateData& switchTo);
    // The exact approach toward the last point; true when the person stands on it facing the direction.
    bool ExactApproach(const ZrVec3& target, f32 angle);
    // Turns at the rate of the playing turn; with moveTo also moves that fraction toward the point.
    void TurnAtAnimationRate(f32 angle, const ZrVec3* moveTo);
    void FollowHeight(const ZrVec3& target);
    void BlockedWayCheck();
    // Without root motion (no cumulative manager) the person steps along at his gait's database speed.
    void AdvanceWithoutRootMotion();
    // The travel his motions dropped so far is let go.
    void DropRootTravel();
    void TurnBy(f32 angle);
    bool HasPointSet(const ZrVec3& point) const { return point.m_fX != FLT_MAX; }

    PersonStateData m_kStateData;
    PersonStateData m_kPreviousStateData;
    PersonStateData m_kQueuedStateData;
    bool m_bHalted = false;
    bool m_bDropped = false;
    f32 m_fWaitUntil = -1.0f;
    f32 m_fTurnStart = 0.0f;
    f32 m_fLongRunExtraGap = 0.0f;
    f32 m_fWalkAdjustment = 0.0f;
    f32 m_fWalkAdjustmentStep = 0.0f;
    f32 m_fTargetTolerance = 0.0f;
    bool m_bFacingReached = false;
    ZrObject* m_pTargetDirection = nullptr; // not counted
    ZrRefPtr<ZrObject> m_kLookAtTarget;
    f32 m_fHeadYaw = 0.0f;
    f32 m_fHeadPitch = 0.0f;
    f32 m_fHeadTurnYaw = 0.0f;
    f32 m_fHeadTurnPitch = 0.0f;
    std::vector<u32> m_kCarCheckNodes;
    std::vector<ZrPathNode::Point> m_kCarCheckPoints;
    f32 m_fFrameTime = 0.0f;
    f32 m_fTouchTime = 0.0f;
    f32 m_fNextPlanTime = -1.0f;
    bool m_bPlanRefresh = true;
    bool m_bTurning = false;
    ZrLabel8 m_kDaySchedule;
    ZrLabel8 m_kLastInteraction;
    ZrLabel8 m_kLastParameter;
    ZrLabel8 m_kLastAnimation;
    ZrLabel8 m_kLastAnimationState;
    u32 m_uInteractions = 0;
    u32 m_uAnimations = 0;
    u32 m_uMoodState = 3;
    u32 m_uStops = 0;
    ZrLabel8 m_kCurrentAction;
    bool m_bSitting = false;
    bool m_bAcceptsDialogue = false;
    bool m_bRefusesDialogueState = false;
    bool m_bStateLocked = false;
    f32 m_fDropHeight = 0.0f;
    f32 m_fDragTime = 0.0f; // the fall's end time once taken, then the landing's hand-over time
    bool m_bLanded = false;  // put at the drop height since the landing began
    u32 m_uDropNavmeshIndex = 0xFFFF;
    u32 m_uClaimedDropNode = 0xFFFFFFFF;
    ZrSceneObject* m_pSkeletonModel = nullptr;
    u32 m_uTakeOvers = 0;
    u32 m_uWaitRestarts = 0;
    u32 m_uGaitState = 0;
    std::vector<ZrIds::TagEntry> m_kAnimationEvents;
    // The chair's and person's saved transforms and what the person holds or rides.
    void OnAnimationAttach(const ZrIds::TagEntry& action);
    void OnAnimationDetach(const ZrIds::TagEntry& action);
    void OnAnimationDestroy(const ZrIds::TagEntry& action);
    void OnAnimationCreate(const ZrIds::TagEntry& action);
    void TakeOutOfLevel(ZrEntity* entity);
    ZrRefPtr<ZrEntity> m_aHeld[DUMMY_COUNT];
    std::vector<InteractionObject> m_kInteractionObjects;
    ZrRefPtr<ZrEntity> m_kTemporary;
    // Holds a new object from its creation until its caller's slot takes it.
    ZrRefPtr<ZrEntity> m_kCreated;
    ZrRefPtr<ZrEntity> m_kChair;
    ZrSceneGraphNode* m_pChairBottom = nullptr;
    ZrSceneGraphNode* m_pChairTop = nullptr;
    ZrTransform m_kTopInitial;
    ZrTransform m_kTopInfo;
    ZrTransform m_kChairInitial;
    ZrTransform m_kChairInfo;
    ZrTransform m_kPersonSaved;
    u32 m_uAnimationEnds = 0;
    u32 m_uFailedAnimations = 0;
    bool m_bXmlStarted = false;
    // Where the travel of the playing animation is steered to; unset: along its own way.
    ZrVec3 m_vTravelTowards{FLT_MAX, FLT_MAX, FLT_MAX};
    ZrPath m_kCaughtObjectPath;
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kSoundObject;
    // Loaded for him, so his update runs it (a sound component runs its own).
    bool m_bOwnsSoundObject = false;
    // The seat point of a sitting request: the walk there and the final direction.
    void SetSeatPoint(ZrLabel8 animation, const ZrVec3& position, const ZrVec3& direction);
    // RunAnimation, then the seat point at the node (null: none), facing along its first axis times the sign.
    bool SitAtSeatNode(ZrLabel8 animation, ZrLabel8 state, bool immediate, ZrSceneGraphNode* seat, float facing);
};
