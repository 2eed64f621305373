// ZrPersonAnimationComponent: animates a person through the entity's controller manager. Callers ask for an
// animation by label or set a character state; the component finds the record of the animation database for the
// owner's target, gender and state, plays its steps (blends, priorities, frequencies, start frames), fires the
// step's tags, and at the end restarts the character state's animation. Four states: the database's animations, the
// drag, the drop and the exit marker. Main thread only.
#pragma once

#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrIds.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "data/ZrPlayerData.h"
#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

#include <string>
#include <utility>
#include <vector>

class ZrComponentsTarget;
class ZrEngineControllerManager;
class ZrEntity;
class ZrFsmStateBase;
class ZrSceneObject;
class ZrUpdateContext;

// What the look-up needs of the owner, which the world's person entities describe (this layer cannot see them).
struct ZrPersonAnimationOwner
{
    bool m_bAgent = false; // an AI agent: the look-up needs one
    ZrLabel8 m_kVisualMode;
    ZrLabel8 m_kEntityLabel;
    std::vector<ZrLabel8> m_kGroups;
    bool m_bPerson = false;
    ZrLabel8 m_kGender; // "Men", "Women", "Kids"
    ZrLabel8 m_kWalkStyle;
    bool m_bHighHeel = false;
    bool m_bRootMotion = false; // the owner's AI walks by root motion
};

class ZrPersonAnimationComponent : public ZrFsmComponent, public ZrAnimationTagListener
{
public:
    // The game module's fixed class index.
    static constexpr u32 CLASS_INDEX = CLASS_INDEX_ZrPersonAnimationComponent;
    static constexpr f32 NO_TIME = 3.4028235e38f;
    static constexpr f32 NO_TAG_TIME = -3.4028235e38f;

    // The record's flag bits.
    enum EFlag : u32
    {
        FLAG_STANCE = 0x1,
        FLAG_SIDE_MOVEMENT = 0x2,
        FLAG_BACKWARD_MOVEMENT = 0x4,
        FLAG_TURN = 0x8,
        FLAG_FORCED = 0x10,
        FLAG_RANDOM = 0x20,
        FLAG_UP_BODY = 0x40,
        FLAG_IDLE_ACTION = 0x80,
        FLAG_STATE_NOT_STOPPABLE = 0x100,
        FLAG_FALL = 0x200,
        FLAG_KICK_BALL = 0x400,
        FLAG_KICK_BALL_FOOT = 0x800,
        FLAG_KICK_BALL_CHEST = 0x1000,
        FLAG_KICK_BALL_HEAD = 0x2000,
        FLAG_KICK_BALL_HAND = 0x4000,
        FLAG_CONTROL_BALL = 0x8000,
        FLAG_CONTROL_BALL_FOOT = 0x10000,
        FLAG_CONTROL_BALL_CHEST = 0x20000,
        FLAG_SAVE_BALL = 0x40000,
        FLAG_SAVE_BALL_CROSS = 0x80000,
        FLAG_RANDOM_SEQUENCE = 0x100000,
    };

    // Fills the owner's description; false when the owner is none the look-up can use.
    using OwnerQuery = bool (*)(const ZrComponentsTarget* owner, ZrPersonAnimationOwner& out);
    // Set once at start by the world layer (tests set their own).
    // A new owner query drops the gender query, which must answer as it does.
    static void SetOwnerQuery(OwnerQuery query)
    {
        s_pfnOwnerQuery = query;
        s_pfnGenderQuery = nullptr;
    }
    static OwnerQuery GetOwnerQuery() { return s_pfnOwnerQuery; }
    // The owner's gender alone ("Men", "Women", "Kids"); false when the owner query would give no person. The gender
    // tests ask it on every arrival distance, where the whole description (its group labels copied) costs.
    using GenderQuery = bool (*)(const ZrComponentsTarget* owner, ZrLabel8& gender);
    static void SetGenderQuery(GenderQuery query) { s_pfnGenderQuery = query; }

    // Hands a sound to the owner's sound component: whether a player was found and handled.
    enum ESound : u32
    {
        SOUND_START = 0,    // starts the named player unless it plays
        SOUND_END = 1,      // stops the named player; "sound_all" stops every one
        SOUND_STOP_ALL = 2, // stops every player (a lift)
    };
    using SoundHandler = bool (*)(ZrComponentsTarget* owner, u32 sound, const char* name);
    static void SetSoundHandler(SoundHandler handler) { s_pfnSoundHandler = handler; }
    static SoundHandler GetSoundHandler() { return s_pfnSoundHandler; }

    // The person AI's side of an animation, filled by the game: the end of an animation (natural: true after a
    // normal end, false after a failed start) answers whether the AI took over; each action of a fired tag is handed
    // over with its labels. Without them no AI takes over and tag actions are only recorded.
    using EndHandler = bool (*)(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation, bool naturalEnd);
    using TagActionHandler = void (*)(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation,
                                      const ZrIds::TagEntry& action);
    static void SetEndHandler(EndHandler handler) { s_pfnEndHandler = handler; }
    static EndHandler GetEndHandler() { return s_pfnEndHandler; }
    static void SetTagActionHandler(TagActionHandler handler) { s_pfnTagActionHandler = handler; }
    static TagActionHandler GetTagActionHandler() { return s_pfnTagActionHandler; }

    ZrPersonAnimationComponent();
    ~ZrPersonAnimationComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPersonAnimationComponent* FindIn(const ZrComponentsTarget* entity);

    // The four states.
    static const ZrFsmStateBase& XmlLoadedState();
    static const ZrFsmStateBase& DragState();
    static const ZrFsmStateBase& DropState();
    static const ZrFsmStateBase& NeverState();

    //--- component
    void Update(ZrUpdateContext& context) override;
    bool OnActivate() override { return Activate(); }
    bool OnDeactivate(bool) override { return Deactivate(); }
    // The entity's controller manager (made when missing), the database, the character state's animation.
    bool Activate();
    bool Deactivate();
    bool IsActive() const { return m_kManager.Get() != nullptr; }
    virtual bool Restart();
    // The script's "Restart": the object's own Restart.
    void ScriptRestartMethod();
    // "GetBlendWeight" for scripts, which cannot fill an output argument: the weight, or -1 when no entry of that
    // label plays.
    f32 ScriptGetBlendWeight(ZrLabel8 info) const;
    virtual f32 GetFsmParameter(ZrLabel8 label) const;
    // Restart, then the other's time, face switch and mood.
    void RestartFrom(const ZrPersonAnimationComponent& other);
    bool HandleTag(ZrEngineSequenceDataTag* tag, u32 reserved) override { return OnAnimationTag(tag, reserved); }
    bool OnAnimationTag(ZrEngineSequenceDataTag* tag, u32 reserved);

    //--- states and look-up
    // Stores the state unless "keep_same_state", then replays the state's animation.
    bool SetCharacterState(ZrLabel8 state);
    // Stores the state unless "keep_same_state" and plays nothing (the AI's "set_action_state" at an animation's end,
    // after which the state's animation follows).
    void StoreCharacterState(ZrLabel8 state);
    ZrLabel8 GetCharacterState() const { return m_kCharacterState; }
    bool PlayAnimation(ZrLabel8 animation, ZrLabel8 object);
    bool PlayAnimationAs(ZrLabel8 animation, ZrLabel8 state, ZrLabel8 object);
    const ZrIds::AnimationRecord* FindAnimation(ZrLabel8 animation, ZrLabel8 state, ZrLabel8 object,
                                                ZrLabel8& variant) const;
    bool PlayAnimationRecord(ZrLabel8 animation, ZrLabel8 variant, const ZrIds::AnimationRecord* record);
    bool StartAnimation(ZrLabel8 animation, ZrLabel8 variant, const ZrIds::AnimationRecord* record);
    bool RestartCharacterState();
    ZrLabel8 GetActionStateAnimation(ZrLabel8 state) const;
    ZrRefPtr<ZrEngineSequenceData> LoadSequenceData(const ZrPath& path);
    // How long the animation (with its variant) plays from its first step to its end, in the character state, at
    // its motions' own pace: 0 when the database lacks it or none of its motions loads.
    f32 GetAnimationLength(ZrLabel8 animation, ZrLabel8 variant) const;
    // The same for a record: each step's first motion of the variant (else the generic one), loaded through the
    // engine application's sequence manager; 0 without the record, the manager or any motion.
    static f32 GetRecordLength(const ZrIds::AnimationRecord* record, ZrLabel8 variant);
    void StopAllSequences(f32 blend);
    void ClearAnimation();
    void RequestExit();
    bool IsBusy() const;
    // The player a portrait shows with this component (its portrait hands him over); none at first.
    void SetPlayer(const ZrPlayerData& player) { m_kPlayer = player; }
    const ZrPlayerData& GetPlayer() const { return m_kPlayer; }
    bool MustFinishFirst(ZrLabel8 animation) const;

    //--- steps
    void PrepareSteps();
    bool RunStep();
    void AdvanceStep();
    bool UpdateXmlLoadedState();
    void OnStepEnd();
    void OnAnimationEnd();
    // The end handler's answer: whether the AI took over (false without handler or owner).
    bool TellAnimationEnd(bool naturalEnd);
    bool IsFirstStep() const { return m_uStep == 0; }
    bool IsLastStep() const;
    bool IsCompleteSequenceStep() const;
    bool IsRepeatSequenceStep() const;
    u32 GetStepIndex() const { return m_uStep; }
    const ZrIds::AnimationStep* GetCurrentStep() const;

    //--- queries
    ZrEngineControllerManager* GetControllerManager() const { return m_kManager.Get(); }
    ZrEngineControllerSequence* GetActiveSequence() const;
    ZrEngineControllerSequence* GetLoopedSequence() const { return m_kLooped.Get(); }
    ZrEngineControllerSequence* GetOneShotSequence() const { return m_kOneShot.Get(); }
    f32 GetActiveSequenceEndTime() const;
    f32 GetSequenceTagTime(const ZrEngineControllerSequence* sequence, const char* tag, f32 time) const;
    f32 GetActiveSequenceTagTime(const char* tag, f32 time) const;
    f32 GetActiveSequenceTagTime(const char* tag) const { return GetActiveSequenceTagTime(tag, m_fTime); }
    // The "touchball" style key's time on the component's clock; -3.4028235e38 without the key.
    f32 GetEventTime(const char* tag) const { return GetActiveSequenceTagTime(tag, m_fTime); }
    f32 GetTime() const { return m_fTime; }
    ZrLabel8 GetCurrentAnimation() const { return m_kAnimation; }
    ZrLabel8 GetCurrentVariant() const { return m_kVariant; }
    const ZrIds::AnimationRecord* GetCurrentRecord() const { return m_pRecord; }
    ZrLabel8 GetPreviousAnimation() const { return m_kPreviousAnimation; }
    ZrLabel8 GetObjectLabel() const { return m_kObjectLabel; }
    f32 GetAnimationDuration() const;
    f32 GetAnimationEndTime() const { return GetEndTime(); }
    bool IsTurnAllowed() const { return m_bTurnAllowed; }

    //--- locomotion
    bool PlayStance() { return PlayGait("STANCE"); }
    bool PlayReady();
    bool PlayWalk() { return PlayGait("WALK"); }
    bool PlaySlowRun() { return PlayGait("SLOWRUN"); }
    bool PlayRun() { return PlayGait("RUN"); }
    bool PlaySprint() { return Play("SPRINT"); }
    bool PlayTurn45StanceSlowRunLeft() { return Play("TURN45LEFTSTANCESLOWRUN"); }
    bool PlayTurn45StanceSlowRunRight() { return Play("TURN45RIGHTSTANCESLOWRUN"); }
    bool PlayTurn90StanceSlowRunLeft() { return Play("TURN90LEFTSTANCESLOWRUN"); }
    bool PlayTurn90StanceSlowRunRight() { return Play("TURN90RIGHTSTANCESLOWRUN"); }
    bool PlayTurn90(bool left) { return PlayAs(left ? "TURN90LEFT" : "TURN90RIGHT", "standing"); }
    bool PlayTurn180(bool left) { return PlayAs(left ? "TURN180LEFT" : "TURN180RIGHT", "standing"); }
    bool PlayTurn180StanceSlowRun(bool left)
    {
        return Play(left ? "TURN180LEFTSTANCESLOWRUN" : "TURN180RIGHTSTANCESLOWRUN");
    }
    bool PlayTurn90BackwardRunSide(bool left)
    {
        return Play(left ? "TURN90BACKWARDRUNSIDELEFT" : "TURN90BACKWARDRUNSIDERIGHT");
    }
    bool PlayTurn90ForwardRunSide(bool left)
    {
        return Play(left ? "TURN90FORWARDRUNSIDELEFT" : "TURN90FORWARDRUNSIDERIGHT");
    }
    bool PlayTurn90RunSideBackward(bool left)
    {
        return PlayAs("TURN90RUNSIDEBACKWARD", left ? "running_side_left" : "running_side_right");
    }
    bool PlayTurn90RunSideForward(bool left)
    {
        return PlayAs("TURN90RUNSIDEFORWARD", left ? "running_side_left" : "running_side_right");
    }
    bool PlayTurn180ForwardToBackward(bool flag)
    {
        return Play(flag ? "TURN180FORWARDTOBACKWARD_RIGHT" : "TURN180FORWARDTOBACKWARD_LEFT");
    }
    bool PlayTurn180BackwardToForward(bool flag)
    {
        return Play(flag ? "TURN180BACKWARDTOFORWARD_LEFT" : "TURN180BACKWARDTOFORWARD_RIGHT");
    }
    bool PlayMexicanWave();
    // Plays the database's speed of the character state... the callers' name for a locomotion play by label.
    bool PlayAnimationForSpeed(ZrLabel8 animation) { return PlayAnimation(animation, ZrLabel8()); }

    void SetObjectLabel(ZrLabel8 label) { m_kObjectLabel = label; }
    void SetWithBall(bool on) { m_kObjectLabel = ZrLabel8(on ? "ball" : "none"); }
    void SetWithBallInHands(bool on) { m_kObjectLabel = ZrLabel8(on ? "ball_in_hands" : "none"); }
    void SetBallInHands(bool on) { SetWithBallInHands(on); }
    void SetWalkParameter(f32 value);
    f32 GetWalkParameter() const { return m_fWalk; }
    void SetActiveSequenceFrequency(f32 frequency);
    void SetFrequency(f32 frequency) { SetActiveSequenceFrequency(frequency); }
    f32 GetActionStateSpeed(ZrLabel8 state, bool useBall) const;
    static f32 GetCharacterBaseFrequency();
    static f32 GetActionBlendTime();

    //--- flag predicates (false without record)
    bool HasFlag(u32 mask) const { return ZrIds::HasFlag(m_pRecord, mask) || (m_uFlagsSet & mask) != 0; }
    bool IsStanding() const { return m_iStandingOverride >= 0 ? m_iStandingOverride != 0 : HasFlag(FLAG_STANCE); }
    bool IsMovingSideways() const { return HasFlag(FLAG_SIDE_MOVEMENT); }
    bool IsMovingBackward() const { return HasFlag(FLAG_BACKWARD_MOVEMENT); }
    bool IsMovingSidewaysOrBackward() const { return HasFlag(FLAG_SIDE_MOVEMENT | FLAG_BACKWARD_MOVEMENT); }
    bool IsTurning() const { return m_iTurningOverride >= 0 ? m_iTurningOverride != 0 : HasFlag(FLAG_TURN); }
    bool IsPreviousTurning() const { return ZrIds::HasFlag(m_pPreviousRecord, FLAG_TURN); }
    bool IsTurningOrFinishingTurn() const;
    bool IsRandom() const { return HasFlag(FLAG_RANDOM); }
    bool IsActing() const { return HasFlag(FLAG_IDLE_ACTION); }
    bool IsStateNotStoppable() const { return HasFlag(FLAG_STATE_NOT_STOPPABLE); }
    bool IsFalling() const { return HasFlag(FLAG_FALL); }
    bool IsKickingBall() const { return HasFlag(FLAG_KICK_BALL); }
    bool IsKickingBallFoot() const { return HasFlag(FLAG_KICK_BALL_FOOT); }
    bool IsKickingBallWithFoot() const { return IsKickingBallFoot(); }
    bool IsKickingBallChest() const { return HasFlag(FLAG_KICK_BALL_CHEST); }
    bool IsKickingBallHead() const { return HasFlag(FLAG_KICK_BALL_HEAD); }
    bool IsKickingBallHand() const { return HasFlag(FLAG_KICK_BALL_HAND); }
    bool IsControllingBall() const { return HasFlag(FLAG_CONTROL_BALL); }
    bool IsControllingBallFoot() const { return HasFlag(FLAG_CONTROL_BALL_FOOT); }
    bool IsControllingBallChest() const { return HasFlag(FLAG_CONTROL_BALL_CHEST); }
    bool IsSavingBall() const { return HasFlag(FLAG_SAVE_BALL); }
    bool IsSavingBallCross() const { return HasFlag(FLAG_SAVE_BALL_CROSS); }
    bool IsRandomSequence() const { return HasFlag(FLAG_RANDOM_SEQUENCE); }
    bool IsTurning45() const;
    bool IsTurning90Left() const { return m_kAnimation == ZrLabel8("TURN90LEFT"); }
    bool IsTurning90Right() const { return m_kAnimation == ZrLabel8("TURN90RIGHT"); }
    bool IsTurning180() const;
    bool IsStepping() const;
    bool IsDoingMexicanWave() const { return m_kAnimation == ZrLabel8("MEXICANWAVE"); }
    bool IsInMoodStance() const { return m_kAnimation == ZrLabel8("MOODSTANCE"); }
    bool IsClaiming() const { return m_kUpBodyAnimation == ZrLabel8("CLAIM"); }
    // The animation played over the upper body ("TALK", say); the empty label for none.
    ZrLabel8 GetUpBodyAnimation() const { return m_kUpBodyAnimation; }
    // Its motion while it plays (the variant's own file where the record has one); null before the first.
    ZrEngineControllerSequence* GetUpBodySequence() const { return m_kOverlay.Get(); }
    // A looped upper-body animation ends only when asked: this blends it out.
    void StopUpBodyAnimation();
    bool IsSitting() const;
    bool IsMale() const;
    bool IsFemale() const;
    bool IsKid() const;

    //--- sequences and weights
    static bool IsSequenceRunning(const ZrEngineControllerSequence* sequence);
    static bool IsSequenceStarting(const ZrEngineControllerSequence* sequence);
    static bool IsSequenceEnding(const ZrEngineControllerSequence* sequence);
    static bool IsSequenceStopped(const ZrEngineControllerSequence* sequence);
    bool IsLoopedSequenceAnimating() const { return IsSequenceRunning(m_kLooped.Get()); }
    static void StopSequence(ZrEngineControllerSequence* sequence, f32 easeOut);
    static void SetSequenceWeight(ZrEngineControllerSequence* sequence, f32 weight);
    bool SetEntryWeight(ZrLabel8 info, f32 weight);
    bool GetEntryWeight(ZrLabel8 info, f32& weight) const;
    bool SetBlendWeight(ZrLabel8 info, f32 weight) { return SetEntryWeight(info, weight); }
    bool GetBlendWeight(ZrLabel8 info, f32& weight) const { return GetEntryWeight(info, weight); }

    //--- head and face
    // Radians; 3.4028235e38 for one angle leaves that pair of weights as they are.
    void SetHeadRotation(f32 horizontal, f32 vertical);
    bool SetupHeadRotation();
    bool EnsureHeadSequences();
    void StopHeadRotation();
    // The person AI sets it while he has something to look at.
    void SetHeadRotationActive(bool active) { m_bHeadRotationActive = active; }
    bool IsHeadRotationActive() const { return m_bHeadRotationActive; }
    // 0 up, 1 down, 2 left, 3 right.
    ZrEngineControllerSequence* GetHeadSequence(u32 direction) const
    {
        return direction < 4 ? m_kHead[direction].Get() : nullptr;
    }
    // One angle's pair of targets before normalisation (left and right, or up and down).
    static void HeadTargets(f32 angle, f32 max, f32& first, f32& second);
    // The largest head angle the layers take, sideways or up and down (radians, from the settings).
    static f32 GetHeadMaxAngle(bool horizontal);
    ZrEngineControllerSequence* ActivateStepSequence(const ZrIds::AnimationStep& step, ZrLabel8 variant);
    bool SetMood(u32 index);
    u32 GetMood() const { return m_uMood; }
    bool PlayFaceExpression();
    void EnableFaceExpression();
    void DisableFaceExpression();
    void StopFaceSequence(f32 easeOut);
    ZrEngineControllerSequence* GetFaceSequence() const { return m_kFace.Get(); }
    static ZrLabel8 GetMoodLabel(u32 index);

    //--- drag and drop
    bool StartDrag();
    bool Drop();
    bool Land();
    // The current step's "animated_object" entry played on the object entity's own controller manager, in step with
    // this person's active sequence; false (nothing started) without step, entry, data or manager.
    bool AttachAnimatedObject(ZrEntity* object);
    // An up-body animation looked up for the character state "standing" and no object; false without record.
    bool PlayUpBodyStanding(ZrLabel8 animation);
    // 1 when the database holds a "JUMP" for this person in his character state and he is free to start it, else 0.
    f32 GetJumpAbility() const;
    bool PlayDragSequence(bool lift);
    bool PlayDropSequence(bool fall);
    bool UpdateDragState();
    bool UpdateDropState();
    bool UpdateNeverState() { return true; }
    bool IsHeadRotationAllowed() const { return m_bHeadRotationAllowed; }
    bool IsFacialExpressionEnabled() const { return m_bFacialExpressionEnabled; }
    // The blend of the last drag or drop sequence started.
    f32 GetLastDragBlend() const { return m_fLastBlend; }
    // The tags fired, in order (the person AI carries out their actions).
    const std::vector<std::string>& GetFiredTags() const { return m_kFiredTags; }

    //--- the callers' task states: 0 none, 1 "drag the character", 2 "drop the character", 3 "xml loaded state"
    enum ETaskState : u32
    {
        TASK_STATE_NONE = 0,
        TASK_STATE_DRAG = 1,
        TASK_STATE_DROP = 2,
        TASK_STATE_XML_LOADED = 3,
    };
    u32 GetTaskState() const;

    //--- for tests only: answers the predicates give whatever plays (-1 clears)
    void SetStanding(bool on) { m_iStandingOverride = on ? 1 : 0; }
    void SetTurning(bool on) { m_iTurningOverride = on ? 1 : 0; }
    void SetBusy(bool on) { m_iBusyOverride = on ? 1 : 0; }
    // Flags that hold beside the playing record's (the players' tests stand a person in a ball action); 0 none.
    void SetFlagsSet(u32 mask) { m_uFlagsSet = mask; }
    void SetTaskState(u32 state) { m_iTaskStateOverride = i32(state); }
    // The last request of PlayAnimation (its labels and the count of requests), whatever it answered.
    ZrLabel8 GetPlayedFirst() const { return m_kPlayedFirst; }
    ZrLabel8 GetPlayedSecond() const { return m_kPlayedSecond; }
    u32 GetPlayCount() const { return m_uPlayCount; }
    u32 GetCharacterStateRestarts() const { return m_uCharacterStateRestarts; }
    u32 GetGaitPlayCount() const { return m_uGaitPlays; }

    //--- the gaits the club's chickens ask by number
    enum EGaitAnimation : u32
    {
        GAIT_ANIMATION_WALK = 0,
        GAIT_ANIMATION_SLOW_RUN = 1,
        GAIT_ANIMATION_RUN = 2,
        GAIT_ANIMATION_STANCE = 13,
        GAIT_ANIMATION_NONE = 0xFFFFFFFF,
    };
    // The gait of the current animation label.
    u32 GetCurrentGaitAnimation() const;

    //--- the bake scenes: the frame of the playing animation
    // Moves the active sequence to the frame (key time); true when the pose is ready.
    bool ShowFrame(f32 frame);
    f32 GetShownFrame() const { return m_fShownFrame; }
    // The speed frequency of the person's gaits, already within its limit: the "Speed" parameter.
    void SetAnimationSpeedFrequency(f32 frequency) { m_fSpeed = frequency; }
    // Whether the gaits' root motion moves the entity (a cumulative controller manager, when the skeleton has
    // "Bip01 NonAccum", made at the activation); the person's AI decides, by this call or, where it is attached after
    // the animation, through the owner's description at the activation.
    void SetRootMotion(bool on);
    // Whether the playing manager is cumulative, so that the gaits move the entity.
    bool MovesByRootMotion() const;
    // The travel of the root motion his AI dropped since the last call (zero without a manager); see
    // ZrEngineControllerManager::TakeDroppedTravel.
    ZrVec3 TakeDroppedRootTravel();
    bool HasRootMotion() const { return m_bRootMotion; }
    f32 GetAnimationSpeedFrequency() const { return m_fSpeed; }

    //--- a visual-mode switch
    // This component goes on where the replaced one was: character state, object, parameters, face and mood.
    void TakeOverState(const ZrPersonAnimationComponent& other);
    ZrSceneObject* GetBoundModel() const { return m_pBoundModel; }
    u32 GetBindCount() const { return m_uBinds; }
    bool DropModel();
    bool BindModel(ZrSceneObject* model);

    //--- the random state (drawn at the first random choice; tests set it)
    u32 GetRandomState() const { return u32(m_kRandom.m_iState); }
    void SetRandomState(u32 state)
    {
        m_kRandom.m_iState = i32(state);
        m_bRandomSeeded = true;
    }

private:
    struct Started
    {
        ZrRefPtr<ZrEngineSequenceData> m_kData;
        ZrRefPtr<ZrEngineControllerSequence> m_kSequence;
        const ZrIds::SequenceEntry* m_pEntry = nullptr;
    };
    using Collected = std::vector<std::pair<ZrRefPtr<ZrEngineSequenceData>, const ZrIds::SequenceEntry*>>;

    bool PlayGait(const char* animation)
    {
        ++m_uGaitPlays;
        return Play(animation);
    }
    bool Play(const char* animation) { return PlayAnimation(ZrLabel8(animation), ZrLabel8()); }
    bool PlayAs(const char* animation, const char* state)
    {
        return PlayAnimationAs(ZrLabel8(animation), ZrLabel8(state), ZrLabel8());
    }
    bool DescribeOwner(ZrPersonAnimationOwner& out) const;
    // Whether the owner is a person of that gender.
    bool HasGender(ZrLabel8 gender) const;
    ZrLabel8 ResolveVariantLabel(ZrLabel8 variant) const;
    Collected CollectStepSequences(const ZrIds::AnimationStep& step, ZrLabel8 variant, bool highHeels);
    Collected CollectStepSequences(const ZrIds::AnimationStep& step, ZrLabel8 variant);
    bool PlayUpBodyAnimation(ZrLabel8 animation, ZrLabel8 variant, const ZrIds::AnimationRecord* record);
    void StopOverlay(f32 blend);
    void BuildTagTimeline(const ZrIds::AnimationStep& step);
    void FireDueTags();
    void FireRemainingTags();
    void FireTagActions(const std::string& tag);
    void EnterFsm(const ZrFsmStateBase& state, f32 start, f32 end, bool keepPrevious = false);
    void SetStateEnd(f32 end);
    // The seed is drawn from RANDOMIZER_MATCH on the main thread at the first random choice, so a person who never
    // chooses draws nothing (a component outside a seeded game logs nothing).
    u32 NextRandom()
    {
        if (!m_bRandomSeeded) {
            m_kRandom.m_iState = i32(g_kRandomizerMatch.Draw() ^ 0x075BD924u);
            m_bRandomSeeded = true;
        }
        return m_kRandom.Next();
    }
    static f32 Setting(const char* key, f32 fallback);
    // For keys registered as uint: reading them as float fails with an error line on every call.
    static u32 SettingUint(const char* key, u32 fallback);

    static OwnerQuery s_pfnOwnerQuery;
    static GenderQuery s_pfnGenderQuery;
    static SoundHandler s_pfnSoundHandler;
    static EndHandler s_pfnEndHandler;
    static TagActionHandler s_pfnTagActionHandler;

    ZrRefPtr<ZrEngineControllerManager> m_kManager;
    ZrRefPtr<ZrEngineControllerSequence> m_kLooped;
    ZrRefPtr<ZrEngineControllerSequence> m_kOneShot;
    ZrRefPtr<ZrEngineControllerSequence> m_kOverlay;
    f32 m_fOverlayStop = NO_TIME;
    f32 m_fTime = 0.0f;
    f32 m_fFrameStep = 0.0f;
    f32 m_fSpeed = 0.0f;
    f32 m_fWalk = 0.0f;
    bool m_bTurnAllowed = true;
    ZrLabel8 m_kCharacterState;
    ZrLabel8 m_kObjectLabel;
    ZrRandUint m_kRandom;
    bool m_bRandomSeeded = false;
    bool m_bReportedNoSequences = false; // the missing sequence manager's log line is written once
    ZrLabel8 m_kAnimation, m_kVariant;
    const ZrIds::AnimationRecord* m_pRecord = nullptr;
    ZrLabel8 m_kPreviousAnimation, m_kPreviousVariant;
    const ZrIds::AnimationRecord* m_pPreviousRecord = nullptr;
    u32 m_uStep = 0;
    std::vector<f32> m_kStepDurations;
    std::vector<std::pair<std::string, f32>> m_kTimeline; // by descending time
    f32 m_fNextTagTime = NO_TIME;
    std::vector<Started> m_kBase, m_kLayers;
    bool m_bResumeAtNextStep = false;
    ZrLabel8 m_kUpBodyAnimation, m_kUpBodyVariant;
    ZrRefPtr<ZrEngineControllerSequence> m_kHead[4];
    const ZrIds::AnimationStep* m_pHeadStep = nullptr;
    ZrRefPtr<ZrEngineControllerSequence> m_kFace;
    const ZrIds::AnimationRecord* m_pFaceRecord = nullptr;
    bool m_bHeadRotationActive = false;
    bool m_bHeadRotationAllowed = true;
    bool m_bFacialExpressionEnabled = true;
    u32 m_uMood = 3;
    f32 m_fShownFrame = 0.0f;
    f32 m_fLastBlend = 0.0f;
    std::vector<std::string> m_kFiredTags;
    i32 m_iStandingOverride = -1, m_iTurningOverride = -1, m_iBusyOverride = -1, m_iTaskStateOverride = -1;
    u32 m_uFlagsSet = 0;
    ZrPlayerData m_kPlayer;
    ZrLabel8 m_kPlayedFirst, m_kPlayedSecond;
    u32 m_uPlayCount = 0;
    u32 m_uCharacterStateRestarts = 0;
    u32 m_uGaitPlays = 0;
    ZrSceneObject* m_pBoundModel = nullptr;
    u32 m_uBinds = 0;
    bool m_bRootMotion = false;
};
