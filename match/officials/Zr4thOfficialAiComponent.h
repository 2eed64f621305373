// Zr4thOfficialAiComponent: the fourth official's person AI. It adds the "going to a position" task state that walks
// him along a list of path points at the request's gait, and tells his tasks when a request of his ends (then the
// queued request, else "wait"). Game time only.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrVec3.h"

#include <vector>

class ZrComponentsTarget;
class ZrFsmStateBase;

class Zr4thOfficialAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The match places its people itself: no root motion, and "wait" leaves the animation to the match's tasks.
    bool WalksByRootMotion() const override { return false; }
    bool UpdateWait() override { return true; }

    Zr4thOfficialAiComponent() = default;
    static Zr4thOfficialAiComponent* FindIn(const ZrComponentsTarget* entity);

    static const ZrFsmStateBase& GoingToPositionState();

    // A forced request of "going to a position" along the points at the speed index (13 walks); its answer.
    bool GoToPositions(const std::vector<ZrVec3>& points, u32 speedIndex);
    bool IsGoingToPosition() const;

    // His tasks are told (their animation-ended operation); then the queued request, else "wait".
    void OnStateFinished(bool suppressFollowUp) override;

private:
    bool RunGoingToPosition();
};
