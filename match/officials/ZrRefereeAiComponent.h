// ZrRefereeAiComponent: the referee's locomotion. He runs to the points his tasks give (MoveTo) while facing the
// play: forward, sideways with his body turned by limited steps, or backward, turning round first with the
// turn-around animation when he was running forward away from the point. This component moves the referee itself at
// the move type's pace while his animation component plays the gait, the turn and the stance; his signals play over
// his upper body for as long as their motions last, and his tasks are told when one ends; game time only.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"

#include <vector>

class ZrComponentsTarget;
class ZrEntity;
class ZrUpdateContext;

class ZrRefereeAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

protected:
    // His signals play over his upper body; whatever else he asks for is recorded (his own steps play his gaits).
    bool UsesXmlAnimation(ZrLabel8 animation) const override;

public:
    // The match places its people itself: no root motion, and "wait" leaves the animation to the steps below.
    bool WalksByRootMotion() const override { return false; }
    bool UpdateWait() override { return true; }

    // The person AI's move types.
    enum EMoveType : u32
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
    // The turn-around animation's length in seconds.
    static constexpr f32 TURN_LENGTH = 0.8f;

    ZrRefereeAiComponent() = default;
    static ZrRefereeAiComponent* FindIn(const ZrComponentsTarget* entity);

    // STANCE walks. A running "going to a position" takes the new type and the one point; otherwise it starts
    // (after the signal playing, if any). True.
    bool MoveTo(const ZrVec3& point, u32 moveType);
    // One movement step towards the path's first point; the point is dropped once reached, and the task ends with
    // the path (he waits).
    void StepAlongPath(f32 deltaTime);
    void Update(ZrUpdateContext& context) override;

    bool IsGoingToPosition() const { return m_bGoing; }
    u32 GetMoveType() const { return m_uMoveType; }
    const std::vector<ZrVec3>& GetPath() const { return m_kPath; }
    bool IsTurning() const { return m_bTurning; }
    // The locomotion animation of the last step ("WALK", "RUN_BACKWARD"...); none while turning or standing.
    ZrLabel8 GetLocomotionAnimation() const { return m_kLocomotion; }
    u32 GetTurnsStarted() const { return m_uTurns; }

    // The angle from the referee's forward direction to the point on the ground, about the up axis, in -pi..pi.
    f32 AngleTo(const ZrVec3& point) const;
    // The angle from an entity's forward direction to the point on the ground (0 without an entity).
    static f32 AngleFrom(const ZrEntity* entity, const ZrVec3& point);
    // One step of an official towards the point at the move type's pace: forward types turn him to it, sideways
    // types turn him so that he moves sideways to it (left up to RUN_SIDE_LEFT, right above); backward types take
    // no step. True once the point is reached (within the arrival radius).
    static bool StepOfficial(ZrEntity* entity, const ZrVec3& target, u32 moveType, f32 deltaTime);
    // The body turned towards the point by at most the limit.
    void TurnTowards(const ZrVec3& point, f32 limit);

    // Whether an official's animation of that name plays over his upper body: his animation component finds it in the
    // database for his state as an upper-body one. The three officials' AIs take the database's road for these only:
    // their own state machines hold their requests, so a whole-body one is theirs to play.
    static bool PlaysOverUpperBody(const ZrPersonAiComponent& official, ZrLabel8 animation);
    // The official's animation component plays the gait of the move type (STANCE and above: the stance) unless it
    // plays it already; nothing without a component.
    static void PlayGaitOf(ZrPersonAiComponent& official, u32 moveType);

    //--- signals and waiting (the tasks' run-animation requests)
    // How long a signal plays when its motion cannot tell.
    static constexpr f32 SIGNAL_LENGTH = 1.5f;
    // How long the official's signal (with its variant) lasts: its motion's length as his animation would play it,
    // else as the database's people's man plays it standing, else SIGNAL_LENGTH.
    static f32 SignalLengthOf(const ZrPersonAiComponent& official, ZrLabel8 animation, ZrLabel8 variant);
    // He stops and plays the animation for as long as its motion lasts (else SIGNAL_LENGTH); at its end his tasks
    // are told (OnAnimationEnded).
    void PlayAnimation(ZrLabel8 animation);
    // He stops moving and signalling and stands: the "wait" state.
    void Wait();
    bool IsWaiting() const override { return !m_bGoing && !m_bAnimating && !m_bTurning; }
    bool IsPlayingAnimation() const { return m_bAnimating; }
    // How many signals he has started (each PlayAnimation counts once).
    u32 GetSignalCount() const { return m_uSignals; }
    // How long the signal playing (or the last one) lasts.
    f32 GetSignalLength() const { return m_fSignalLength; }
    // The signal playing, else the locomotion, else "STANCE".
    ZrLabel8 GetCurrentAnimation() const;

private:
    // The body turned about the up axis by the angle, clamped to the limit (the mid-movement limit for steps).
    void TurnBy(f32 angle, f32 limit);
    void SideStep(const ZrVec3& target);
    // False while the turn-around runs (no step is taken).
    bool BackwardStep(const ZrVec3& target, f32 deltaTime);
    bool IsForwardLocomotion() const;

    std::vector<ZrVec3> m_kPath;
    u32 m_uMoveType = WALK;
    bool m_bGoing = false;
    bool m_bTurning = false;
    f32 m_fTurnPlayed = 0.0f;
    u32 m_uTurns = 0;
    ZrLabel8 m_kLocomotion;
    bool m_bAnimating = false;
    f32 m_fAnimationLeft = 0.0f;
    f32 m_fSignalLength = SIGNAL_LENGTH;
    ZrLabel8 m_kAnimation;
    u32 m_uSignals = 0;
};
