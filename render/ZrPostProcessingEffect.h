// ZrPostProcessingEffect: the base of full-screen effects (anti-aliasing, HDR): init clicks that clear the effect's
// targets once, the post-processing clicks in drawing order, an enabled flag and a dirty flag. The post-processing
// manager drives the chain backwards: each effect is told where its result goes and answers where its input must be
// drawn.
#pragma once

#include "app/ZrObject.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "render/ZrPostProcessingClick.h"

#include <vector>

class ZrUpdateContext;

class ZrPostProcessingEffect : public ZrObject
{
public:
    // A view click with no views: drawing it only clears its target, in (0, 0, 0, 1), once after construction and
    // once after every re-arming of its validator.
    class InitClick : public EnViewRenderClick
    {
    public:
        static constexpr const EnRTTI ms_RTTI{"ZrPostProcessingEffect::InitClick", &EnClassRecords::EnViewRenderClick};

        class Validator : public EnRenderClickValidator
        {
        public:
            static constexpr const EnRTTI ms_RTTI{"ZrPostProcessingEffect::InitClick::Validator",
                                                  &EnClassRecords::EnRenderClickValidator};
            const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
            // True once, then false until armed again.
            bool ValidateClick(EnRenderClick* click, u32 frameId) override;
            void Arm() { m_bPending = true; }
            bool IsPending() const { return m_bPending; }

        private:
            bool m_bPending = true;
        };

        InitClick(EnRenderTargetGroup* group, bool clearDepth, bool clearStencil);
        const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
        Validator* GetInitValidator() const { return static_cast<Validator*>(GetValidator()); }

    private:
        EnPointer<EnRenderTargetGroup> m_spGroup;
    };

    ZrPostProcessingEffect();
    ~ZrPostProcessingEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Clears the dirty flag; enabled: the clicks built for output and the group the stage before must draw into;
    // disabled: output itself and no clicks.
    EnRenderTargetGroup* UpdateClicks(EnRenderTargetGroup* output);
    bool IsDirty();
    // Passes the context on to every click's constants setters.
    void Update(ZrUpdateContext& context);
    // Init clicks first, then the clicks; null with one line past the end.
    EnRenderClick* GetClick(u32 index) const;
    u32 GetClickCount() const { return u32(m_aInitClicks.size() + m_aClicks.size()); }
    u32 GetInitClickCount() const { return u32(m_aInitClicks.size()); }
    void AddClick(ZrPostProcessingClick* click);
    void AddInitClick(InitClick* click);
    // A new init click clearing colour, and depth and stencil when asked.
    static InitClick* CreateInitClick(EnRenderTargetGroup* group, bool clearDepth, bool clearStencil);

    // Drops every click; overrides call it first, then free their targets and materials.
    virtual void ReleaseResources();
    // Full: rebuilt at the next manager update; not full: every init click clears once more and every click's
    // setters are reset.
    virtual void Invalidate(bool full);

    bool IsEnabled() const { return m_bEnabled; }
    // A change marks the effect dirty, so the manager rebuilds its chain.
    void SetEnabled(bool enabled);
    void SetDirty() { m_bDirty = true; }

protected:
    // Builds the clicks that draw into output; answers the group the stage before must draw into (base: output).
    virtual EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output);
    // A setting that shaped the clicks changed (base: false).
    virtual bool IsDirtyInternal();

private:
    std::vector<EnPointer<ZrPostProcessingClick>> m_aClicks;
    std::vector<EnPointer<InitClick>> m_aInitClicks;
    bool m_bEnabled = false;
    bool m_bDirty = true;
};
