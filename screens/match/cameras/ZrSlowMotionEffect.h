// ZrSlowMotionEffect: the full-screen effect of slow motion. It keeps a decaying accumulation of past frames (the
// stills: they follow the picture fast while the camera moves, slowly while it stands) and blurs the picture
// radially from the screen centre in several passes, each sampling farther than the one before. Its strength (the
// amount) eases toward its target at a bounded speed. It changes what is shown only, never the match.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "render/ZrPostProcessingClick.h"
#include "render/ZrPostProcessingEffect.h"
#include "scene/ZrDescriptor.h"
#include "platform/ZrTypes.h"

#include <vector>

class EnMaterial;
class EnRenderedTexture;
class ZrErrorContext;
class ZrGameStream;
class ZrUpdateContext;

class ZrSlowMotionEffect : public ZrPostProcessingEffect
{
public:
    // One blur pass's constants: its sample distance and the amount easing toward its target.
    class StepConstants : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        StepConstants(f32 sampleDistance, f32 amount);
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
        // Moves the current amount toward the target by the bounded speed over the step.
        void Update(ZrUpdateContext& context) override;
        void Advance(f32 seconds);
        void SetTargetAmount(f32 amount) { m_fTargetAmount = amount; }
        f32 GetTargetAmount() const { return m_fTargetAmount; }
        f32 GetCurrentAmount() const { return m_fCurrentAmount; }
        f32 GetSampleDistance() const { return m_fSampleDistance; }

    private:
        f32 m_fSampleDistance;
        f32 m_fTargetAmount;
        f32 m_fCurrentAmount;
    };

    // The accumulation's constant: how much of the new frame enters the stills.
    class AccumulationConstants : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
        // With the context's camera (its render camera when it has none); without either the camera stands.
        void Update(ZrUpdateContext& context) override;
        void Advance(const ZrVec3& camera, f32 seconds);
        f32 GetTimeDecay() const { return m_fTimeDecay; }
        bool IsFirstFrame() const { return m_bFirstFrame; }

    private:
        bool m_bFirstFrame = true;
        f32 m_fTimeDecay = 1.0f;
        ZrVec3 m_vLastCamera{0.0f, 0.0f, 0.0f};
    };

    // Its one field, the amount the effect starts with; stored only when unlike the full strength.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        f32 m_fAmount = 1.0f;
    };

    ZrSlowMotionEffect();
    ~ZrSlowMotionEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base's values, then the descriptor's amount.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // The strength from 0 (sharp) to 1; every pass eases toward it.
    void SetAmount(f32 amount);
    f32 GetAmount() const { return m_fAmount; }
    // Once per frame with whether slow motion runs: eases in from the sharp picture once the passes exist, eases out
    // after it, and switches itself off once out, so that the sharp picture costs no passes.
    void Follow(bool slowMotion);
    // The base's reasons, or a step count or radius setting unlike the last build's.
    bool NeedsRebuild() { return IsDirty(); }
    void ReleaseResources() override;

    // "SlowMotionRadius" followed by the radius in decimal.
    static ZrString8 BlurMaterialName(u32 radius);
    u32 GetStepCount() const { return m_uSteps; }
    u32 GetRadius() const { return m_uRadius; }
    EnRenderTargetGroup* GetTargetA() const { return m_aTargets[0].m_spGroup; }
    EnRenderTargetGroup* GetTargetB() const { return m_aTargets[1].m_spGroup; }
    EnRenderTargetGroup* GetStillTarget() const { return m_aTargets[2].m_spGroup; }
    EnMaterial* GetBlurMaterial() const { return m_spBlur; }
    EnMaterial* GetAccumulationMaterial() const { return m_spAccumulate; }
    const std::vector<ZrRefPtr<StepConstants>>& GetStepConstants() const { return m_aSteps; }
    AccumulationConstants* GetAccumulationConstants() const { return m_spAccumulation.Get(); }

protected:
    // Null without a source or when a target cannot be made (logged); else target A, where the scene must draw.
    EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override;
    bool IsDirtyInternal() override;

private:
    struct Target
    {
        EnPointer<EnRenderedTexture> m_spTexture;
        EnPointer<EnRenderTargetGroup> m_spGroup;
    };
    bool MakeTarget(Target& target, u32 width, u32 height);

    EnPointer<EnMaterial> m_spBlur;
    EnPointer<EnMaterial> m_spAccumulate;
    std::vector<ZrRefPtr<StepConstants>> m_aSteps;
    ZrRefPtr<AccumulationConstants> m_spAccumulation;
    Target m_aTargets[3];
    u32 m_uSteps = 0;
    u32 m_uRadius = 0;
    f32 m_fAmount = 1.0f;
};
