// ZrPostProcessingEffect: the base of full-screen effects (anti-aliasing, HDR): an enabled flag, a changed flag and
// two lists of render clicks. The post-processing manager chains effects by handing each the target it must draw
// into and taking back the target it reads from.
#pragma once

#include "app/ZrObject.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"

#include <vector>

class ZrPostProcessingEffect : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Forwarded to each click of the first list by the effects that need it; nothing here.
    virtual void Update(f32 value);
    // Drops what the last chaining gave the clicks.
    virtual void Reset();
    // The screen size was set; true when it differs from the configured one.
    virtual void Notify(bool sizeChanged);
    virtual bool NeedsRebuild();
    // Enabled: the last click draws into target and the effect answers its input target; disabled: answers target,
    // so the chain passes over it. Both clear the changed flag.
    virtual EnRenderTargetGroup* SetOutputTarget(EnRenderTargetGroup* target);

    bool IsEnabled() const { return m_bEnabled; }
    // A change marks the effect changed, so the manager rebuilds its chain.
    void SetEnabled(bool enabled);
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

    // The clicks numbered over both lists, the first list first.
    u32 GetClickCount() const { return u32(m_kClicks[0].size() + m_kClicks[1].size()); }
    EnRenderClick* GetClick(u32 index) const;
    void AddClick(EnRenderClick* click, u32 list = 0);
    // The target the first click reads (the scene or the previous effect draws into it).
    EnRenderTargetGroup* GetInputTarget() const { return m_spInput; }
    void SetInputTarget(EnRenderTargetGroup* target) { m_spInput = target; }

private:
    std::vector<EnPointer<EnRenderClick>> m_kClicks[2];
    EnPointer<EnRenderTargetGroup> m_spInput;
    bool m_bEnabled = true;
    bool m_bChanged = true;
};
