// ZrAssistantRefereeAiComponent: an assistant referee's person AI. It adds the "going to a position" task state that
// walks him along a list of path points (forward gaits turn him to the point, sideways gaits keep him facing across
// the pitch), the two movement requests his tasks use (GoToPosition, SetLocomotion) and his signals, which his
// animation component plays (arm signals over his upper body, turns on his whole body) for as long as their motions
// last; when a signal ends his tasks are told. Game time only.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"

class ZrComponentsTarget;
class ZrEntity;
class ZrFsmStateBase;
class ZrUpdateContext;

// The assistant's and fourth official's attach (their entities' AttachToObject): with an object, the object is put
// where the official stands (its root takes his world transform as its local one), he gets a place component and his
// AI attaches him to it (true); with none, his AI lets him go from the object he hangs on (DetachFromObject(none,
// true)) and its answer is returned. False without an AI or an owner.
bool AttachOfficial(ZrEntity* object, ZrPersonAiComponent* ai);

class ZrAssistantRefereeAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

protected:
    // Upper-body motions play on his animation component; others are recorded
    // (ZrRefereeAiComponent::PlaysOverUpperBody).
    bool UsesXmlAnimation(ZrLabel8 animation) const override;

public:
    // The match places its people itself: no root motion, and "wait" leaves the animation to his steps.
    bool WalksByRootMotion() const override { return false; }
    bool UpdateWait() override { return true; }

    // How long a signal plays when its motion cannot tell (the referee's signals likewise).
    static constexpr f32 SIGNAL_LENGTH = 1.5f;

    ZrAssistantRefereeAiComponent() = default;
    static ZrAssistantRefereeAiComponent* FindIn(const ZrComponentsTarget* entity);

    static const ZrFsmStateBase& GoingToPositionState();
    static const ZrFsmStateBase& SignalState();

    // Mode 13 walks. A running "going to a position" takes the mode and the one point, the queued request dropped
    // (true); otherwise a forced request of the state, whose answer is returned.
    bool GoToPosition(const ZrVec3& point, u32 mode);
    // The gait of the mode (0-6, 10-12, 13 standing): true at once when it already plays; else started, and the
    // request's speed index becomes the mode. Backward modes (7-9) false; modes above 13 true without change.
    bool SetLocomotion(u32 mode);
    // The gait's name ("walking", "running_side_left", "standing"...).
    ZrLabel8 GetLocomotionName() const { return m_kLocomotion; }

    // He stops and plays the arm signal (the second label its variant) over his standing body, or a turn on his whole
    // body, for as long as its motion lasts, else for SIGNAL_LENGTH.
    void PlaySignal(ZrLabel8 animation, ZrLabel8 variant);
    // The person AI's wait: nothing when he already waits.
    void Wait();
    // His body turned towards the point by at most the limit (a turn on the spot, done within the call).
    void TurnTowards(const ZrVec3& point, f32 limit);
    f32 GetSignedAngleTo(const ZrVec3& point) const;
    // The signal playing, else the gait's animation while he goes somewhere, else "STANCE".
    ZrLabel8 GetCurrentAnimation() const;
    bool IsStanding() const;
    // A turn animation playing, or the person AI's turning in place.
    bool IsBusyTurning() const;
    bool IsGoingToPosition() const;
    bool IsSignalling() const;
    ZrLabel8 GetSignal() const { return m_kSignal; }
    ZrLabel8 GetSignalVariant() const { return m_kSignalVariant; }
    u32 GetSignalCount() const { return m_uSignals; }
    // How long the signal playing (or the last one) lasts.
    f32 GetSignalLength() const { return m_fSignalLength; }

    // The tasks are told that the signal ended (OnAnimationEnded); then the queued request, else "wait".
    void OnStateFinished(bool suppressFollowUp) override;
    void Update(ZrUpdateContext& context) override;

private:
    bool RunGoingToPosition();
    bool RunSignal();
    // The end of a request that is no signal: the queued request, else "wait" (the tasks are not told: a run to
    // the signal's place is no signal).
    void FinishMove();

    ZrLabel8 m_kLocomotion = ZrLabel8("standing");
    ZrLabel8 m_kSignal;
    ZrLabel8 m_kSignalVariant;
    u32 m_uSignals = 0;
    f32 m_fSignalLength = SIGNAL_LENGTH;
};
