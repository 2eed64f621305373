// ZrTransitionEffect: the base of the effects that change one picture into another without a cut; its users start
// it, call its update hook each step (and its per-frame hook every frame) and hear its end through the finished
// list.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrDelegateList.h"

class ZrUpdateContext;

class ZrTransitionEffect : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual bool IsRunning() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Update(ZrUpdateContext& context) = 0;
    // Every frame, running or not, before the step's update; nothing by default.
    virtual void UpdatePerFrame(ZrUpdateContext& context) { (void)context; }

    // Each called with its object alone when the effect has finished.
    ZrDelegateList m_kFinished;

protected:
    void NotifyFinished() { m_kFinished.Invoke0(); }
};
