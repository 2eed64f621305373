// Zr4thOfficialAiComponent: the fourth official's person AI. It adds the "going to a position" task state that walks
// him along a list of path points at the request's gait (turning him to a look-at point at the path's end), the
// "playing an animation" state that holds his board up for as long as the motion lasts, and tells his tasks when a
// request of his ends (then the queued request, else "wait"). His animation component plays his gait, his stance and,
// over his upper body, the board's motion. Game time only.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"

#include <cfloat>

#include <vector>

class ZrComponentsTarget;
class ZrFsmStateBase;

class Zr4thOfficialAiComponent : public ZrPersonAiComponent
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

    Zr4thOfficialAiComponent() = default;
    static Zr4thOfficialAiComponent* FindIn(const ZrComponentsTarget* entity);

    static const ZrFsmStateBase& GoingToPositionState();

    static const ZrFsmStateBase& PlayingAnimationState();

    // A forced request of "going to a position" along the points at the speed index (13 walks); at the path's end he
    // turns to face the look-at point when one is given (its x set). Its answer.
    bool GoToPositions(const std::vector<ZrVec3>& points, u32 speedIndex,
                       const ZrVec3& lookAt = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    bool IsGoingToPosition() const;

    // How long an animation of his plays when its motion cannot tell (the board's motion lasts as long).
    static constexpr f32 ANIMATION_LENGTH = 1.5f;
    static constexpr f32 ANIMATION_END_TOLERANCE = 1e-4f;
    // A forced request: he stops where he is (a walk is dropped, without its end telling his tasks), stands and plays
    // the animation; its end, once its motion's length of game time has passed (ZrRefereeAiComponent::SignalLengthOf,
    // ANIMATION_LENGTH without a motion), tells his tasks.
    bool PlayAnimation(ZrLabel8 animation);
    bool IsPlayingAnimation() const;

    // His tasks are told (their animation-ended operation); then the queued request, else "wait".
    void OnStateFinished(bool suppressFollowUp) override;

private:
    bool RunGoingToPosition();
    bool RunPlayingAnimation();
};
