// ZrPersonAiComponent: the agent behaviour of a person of the club world. Until the agents' planner lands it keeps
// what it was asked (interactions, the mood state, stopping the current state), so the career's requests can be
// read back; a person without the component skips the step that needs it.
#pragma once

#include "animation/ZrIds.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "scene/ZrFsmComponent.h"

#include <cfloat>
#include <vector>

class ZrEntity;
class ZrGomapSchedule;
class ZrPersonAnimationComponent;
class ZrSceneObject;
class ZrUpdateContext;

class ZrPersonAiComponent : public ZrFsmComponent
{
public:
    ZrPersonAiComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPersonAiComponent* FindIn(const ZrComponentsTarget* entity);

    //--- the AI state machine: current, previous and queued state with the parameters of each request
    // The speed indexes (SpeedName): 0 walking to 12 running side right; 13 none.
    static constexpr u32 SPEED_NONE = 13;
    struct PersonStateData
    {
        std::vector<ZrVec3> m_kPath;
        // Unset (every component FLT_MAX) for none.
        ZrVec3 m_kTargetPosition = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
        i32 m_iMode = 0;
        // Not owned.
        ZrEntity* m_pTargetEntity = nullptr;
        u32 m_uSpeedIndex = SPEED_NONE;
        u32 m_uFlag = 0;
        f32 m_fParameter = 0.0f;
    };
    // The idle states every person has; neither must be completed before another replaces it.
    static const ZrFsmStateBase& WaitState();
    static const ZrFsmStateBase& UserControlledState();
    // Enters now or queues: forced and not busy, now; the current state need not be completed and not busy, now
    // (both drop the queued state); forced and busy, queued; otherwise a queued state refuses a busy component
    // unless it is "wait" or "user controlled", a queued state of an idle one is entered first, then the request
    // is queued. Whether it was taken.
    bool RequestState(const ZrFsmStateBase& state, const PersonStateData& data, bool force);
    // Switches at once: the data becomes the current one (the old one the previous), the start time is stamped and
    // the entry hook runs.
    void EnterStateNow(const ZrFsmStateBase& state, const PersonStateData& data);
    void QueueState(const ZrFsmStateBase& state, const PersonStateData& data);
    // False when none is queued.
    bool EnterQueuedState();
    void DropQueuedState() { ClearNextFsmState(); }
    // The entry hook: touch time 0, not busy, next plan time -1, plan refresh on, not turning.
    virtual void OnStateEntered();
    // True for every state but "wait" and "user controlled".
    virtual bool MustCompleteCurrentState() const;
    // The state's end: the queued state, else "wait"; the argument suppresses the follow-up.
    virtual void OnStateFinished(bool suppressFollowUp);
    PersonStateData& GetStateData() { return m_kStateData; }
    const PersonStateData& GetStateData() const { return m_kStateData; }
    const PersonStateData& GetPreviousStateData() const { return m_kPreviousStateData; }
    const PersonStateData& GetQueuedStateData() const { return m_kQueuedStateData; }

    //--- the step: its time and frame time, then the current state's handler
    void Update(ZrUpdateContext& context) override;
    // The times of the step without running it (tests and callers that step by hand).
    void SetStepTimes(f32 gameTime, f32 frameTime)
    {
        m_fGameTime = gameTime;
        m_fFrameTime = frameTime;
    }
    f32 GetGameTime() const { return m_fGameTime; }
    f32 GetFrameTime() const { return m_fFrameTime; }
    // An amount given per reference step scaled to this step: value x frame time x the reference steps a second.
    f32 ScaleByFrameTime(f32 value) const;
    // The signed angle from the owner's forward direction to the point, positive to the left; 0 without an owner.
    f32 GetSignedAngleToPoint(const ZrVec3& point) const;
    // The owner's translation; the origin without an entity owner.
    ZrVec3 GetOwnerPosition() const;
    // The arrival radius of a speed index: the walking, slow-running or running one of its class.
    virtual f32 GetArrivalRadius(u32 speedIndex) const;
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

    // Runs the interaction with its parameter label ("MOODCHANGE" with the animation, say).
    void RunInteraction(ZrLabel8 interaction, ZrLabel8 parameter);
    void StopCurrentState(u32 value);
    void SetMoodState(u32 state) { m_uMoodState = state; }
    // Plays the animation in its state (a presentation's pose, say).
    void RunAnimation(ZrLabel8 animation, ZrLabel8 state)
    {
        m_kLastAnimation = animation;
        m_kLastAnimationState = state;
        ++m_uAnimations;
    }
    ZrLabel8 GetLastAnimation() const { return m_kLastAnimation; }
    ZrLabel8 GetLastAnimationState() const { return m_kLastAnimationState; }
    u32 GetAnimationCount() const { return m_uAnimations; }
    // Whether the person is busy with an action of its own (the planner sets it once it lands, tests now).
    bool IsBusy() const { return m_bBusy; }
    // A locked state defers the agent's visual-mode changes (set by the planner once it lands, by tests now).
    bool IsCurrentStateLocked() const { return m_bStateLocked; }
    void SetCurrentStateLocked(bool locked) { m_bStateLocked = locked; }
    void SetBusy(bool busy) { m_bBusy = busy; }

    //--- the drag and drop: lifted, then put down on a point of the path graph to walk on from
    // The person's animation lifts him and hangs him from the cursor.
    void StartCarried();
    // The person's animation falls and lands.
    void SetDropPoint(f32 height, u32 navmeshIndex);
    bool IsCarried() const { return m_bCarried; }
    f32 GetDropHeight() const { return m_fDropHeight; }
    u32 GetDropNavmeshIndex() const { return m_uDropNavmeshIndex; }

    //--- the person animation's hand-off (through the world's hooks)
    // An animation ended (natural) or failed to start (counted only). At a natural end the post-conditions this form
    // knows run in list order: "set_action_state" stores its character state in the animation, "switch_to_animation"
    // is left to the animation to play; whether any ran, so that the AI took over.
    bool OnXmlAnimationEnd(ZrPersonAnimationComponent& animation, bool naturalEnd);
    // One action of a fired tag; this form keeps the last few (held objects, chairs and saved transforms land with
    // the planner).
    void OnAnimationEvent(const ZrIds::TagEntry& action);
    const std::vector<ZrIds::TagEntry>& GetAnimationEvents() const { return m_kAnimationEvents; }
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
    bool GoDialogue();
    void SetRefusesDialogueState(bool refuses) { m_bRefusesDialogueState = refuses; }
    bool IsInDialogueState() const { return m_bInDialogue; }
    void LeaveDialogue() { m_bInDialogue = false; }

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
    // Where icons over the person stand: the head position from the agent's AI component when it has one, else the
    // entity's translation (the origin for null).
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

private:
    PersonStateData m_kStateData;
    PersonStateData m_kPreviousStateData;
    PersonStateData m_kQueuedStateData;
    f32 m_fGameTime = 0.0f;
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
    bool m_bInDialogue = false;
    bool m_bCarried = false;
    bool m_bBusy = false;
    bool m_bStateLocked = false;
    f32 m_fDropHeight = 0.0f;
    u32 m_uDropNavmeshIndex = 0xFFFF;
    ZrSceneObject* m_pSkeletonModel = nullptr;
    u32 m_uTakeOvers = 0;
    u32 m_uWaitRestarts = 0;
    u32 m_uGaitState = 0;
    std::vector<ZrIds::TagEntry> m_kAnimationEvents;
    u32 m_uAnimationEnds = 0;
    u32 m_uFailedAnimations = 0;
};
