// ZrPersonAnimationComponent: the component that plays a person's animations and reports its pose. Its least form,
// until the animation sequences land: it plays nothing and reports no pose of its own; the pose it is told (by the
// sequences once they land, by tests now) is what it reports.
#pragma once

#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "scene/ZrFsmComponent.h"

class ZrSceneObject;

class ZrPersonAnimationComponent : public ZrFsmComponent
{
public:
    // The game module's fixed class index.
    static constexpr u32 CLASS_INDEX = CLASS_INDEX_ZrPersonAnimationComponent;

    ZrPersonAnimationComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPersonAnimationComponent* FindIn(const ZrComponentsTarget* entity);

    // Whether the person rests in a standing pose: false while nothing plays.
    bool IsStanding() const { return m_bStanding; }
    void SetStanding(bool standing) { m_bStanding = standing; }
    // Whether an animation of its own keeps the person from taking requests (set by the sequences once they land,
    // by tests now).
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    // Whether the person is playing a turn on the spot.
    bool IsTurning() const { return m_bTurning; }
    void SetTurning(bool turning) { m_bTurning = turning; }
    // The task state of the person's animation: 0 none, 1 "drag the character", 2 "drop the character", 3 "xml
    // loaded state".
    enum ETaskState : u32
    {
        TASK_STATE_NONE = 0,
        TASK_STATE_DRAG = 1,
        TASK_STATE_DROP = 2,
        TASK_STATE_XML_LOADED = 3,
    };
    u32 GetTaskState() const { return m_eTaskState; }
    void SetTaskState(u32 state) { m_eTaskState = state; }
    // Plays the animation of the two labels (the bake scenes' poses); kept until the sequences play it.
    void PlayAnimation(ZrLabel8 first, ZrLabel8 second)
    {
        m_kPlayedFirst = first;
        m_kPlayedSecond = second;
        ++m_uPlayCount;
    }
    ZrLabel8 GetPlayedFirst() const { return m_kPlayedFirst; }
    ZrLabel8 GetPlayedSecond() const { return m_kPlayedSecond; }
    u32 GetPlayCount() const { return m_uPlayCount; }
    // Shows the frame of the playing animation; true when the pose is ready (at once in this form).
    bool ShowFrame(f32 frame)
    {
        m_fShownFrame = frame;
        return true;
    }
    f32 GetShownFrame() const { return m_fShownFrame; }
    // The character state ("keep_same_state" keeps the state and restarts its sequence, counted until the sequences
    // land).
    void SetCharacterState(ZrLabel8 state)
    {
        if (state != ZrLabel8("keep_same_state"))
            m_kCharacterState = state;
        ++m_uCharacterStateRestarts;
    }
    ZrLabel8 GetCharacterState() const { return m_kCharacterState; }
    u32 GetCharacterStateRestarts() const { return m_uCharacterStateRestarts; }
    // The gait animations; each play is counted and becomes the current one until the sequences play them.
    enum EGaitAnimation : u32
    {
        GAIT_ANIMATION_WALK = 0,
        GAIT_ANIMATION_SLOW_RUN = 1,
        GAIT_ANIMATION_RUN = 2,
        GAIT_ANIMATION_STANCE = 13,
        GAIT_ANIMATION_NONE = 0xFFFFFFFF,
    };
    bool PlayWalk() { return PlayGait(GAIT_ANIMATION_WALK); }
    bool PlaySlowRun() { return PlayGait(GAIT_ANIMATION_SLOW_RUN); }
    bool PlayRun() { return PlayGait(GAIT_ANIMATION_RUN); }
    bool PlayStance() { return PlayGait(GAIT_ANIMATION_STANCE); }
    u32 GetCurrentGaitAnimation() const { return m_uGaitAnimation; }
    u32 GetGaitPlayCount() const { return m_uGaitPlays; }
    // The speed frequency of the person's gaits, already within its limit.
    void SetAnimationSpeedFrequency(f32 frequency) { m_fSpeedFrequency = frequency; }
    f32 GetAnimationSpeedFrequency() const { return m_fSpeedFrequency; }

    //--- a visual-mode switch
    // This component goes on where the replaced one was: pose, playing labels and frame, character state, speed.
    void TakeOverState(const ZrPersonAnimationComponent& other);
    // The model whose skeleton it animates (not counted: the entity holds its scene object); null until bound.
    ZrSceneObject* GetBoundModel() const { return m_pBoundModel; }
    u32 GetBindCount() const { return m_uBinds; }
    // Forgets the model it was bound to; true (nothing of its own to undo in this form).
    bool DropModel();
    // False for no model.
    bool BindModel(ZrSceneObject* model);

private:
    bool PlayGait(u32 gait)
    {
        m_uGaitAnimation = gait;
        ++m_uGaitPlays;
        return true;
    }

    u32 m_uGaitAnimation = GAIT_ANIMATION_NONE;
    u32 m_uGaitPlays = 0;
    bool m_bStanding = false;
    bool m_bTurning = false;
    bool m_bBusy = false;
    u32 m_eTaskState = TASK_STATE_NONE;
    ZrLabel8 m_kPlayedFirst;
    ZrLabel8 m_kPlayedSecond;
    u32 m_uPlayCount = 0;
    f32 m_fShownFrame = 0.0f;
    ZrLabel8 m_kCharacterState;
    u32 m_uCharacterStateRestarts = 0;
    f32 m_fSpeedFrequency = 0.0f;
    ZrSceneObject* m_pBoundModel = nullptr;
    u32 m_uBinds = 0;
};
