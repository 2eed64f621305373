// ZrPssmConfiguration: the level's description of a sun's split shadow maps (slice count, lambda, custom far plane,
// transition band and a depth-bias multiplier per slice), read from a shadow generator's "pssm" element. Instances
// share their descriptor's engine configuration, so edits through the descriptor reach the live one.
#pragma once

#include "app/ZrObject.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrEnPSSMConfiguration.h"

class ZrPssmConfiguration : public ZrObject
{
public:
    // More distinct slices than this are refused (the click generator keeps 16 slice records).
    static constexpr u32 MAX_SLICES = 8;
    static constexpr f32 DEFAULT_TRANSITION_SIZE_CONSTANT = 300.0f;
    static constexpr f32 DEFAULT_TRANSITION_SIZE_MULTIPLIER = 0.0f;
    static constexpr f32 DEFAULT_TRANSITION_NOISE_SCALE = 1.0f;

    class Descriptor : public ZrDescriptor
    {
    public:
        // One slice, transitions off until an instance adopts it.
        Descriptor();
        ~Descriptor() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        f32 Prop_GetCustomFarDistance() const;
        void Prop_SetCustomFarDistance(f32 distance);
        u16 Prop_GetSliceCount() const { return m_spConfiguration->GetSliceCount(); }
        // Clamped to 255 (the engine's count is a byte).
        void Prop_SetSliceCount(u16 count);
        f32 Prop_GetSliceLambda() const { return m_spConfiguration->GetLambda(); }
        void Prop_SetSliceLambda(f32 lambda);
        f32 Prop_GetSliceTransitionSizeConstant() const { return m_spConfiguration->GetTransitionSizeConstant(); }
        void Prop_SetSliceTransitionSizeConstant(f32 value) { m_spConfiguration->SetTransitionSizeConstant(value); }
        f32 Prop_GetSliceTransitionSizeMultiplier() const
        {
            return m_spConfiguration->GetTransitionSizeMultiplier();
        }
        void Prop_SetSliceTransitionSizeMultiplier(f32 value) { m_spConfiguration->SetTransitionSizeMultiplier(value); }
        f32 Prop_GetSliceTransitionNoiseScale() const { return m_spConfiguration->GetTransitionNoiseScale(); }
        void Prop_SetSliceTransitionNoiseScale(f32 value) { m_spConfiguration->SetTransitionNoiseScale(value); }

        EnPointer<ZrEnPSSMConfiguration> m_spConfiguration;
    };

    ZrPssmConfiguration();
    ~ZrPssmConfiguration() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Adopts the descriptor's engine configuration and enables its slice transitions.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrEnPSSMConfiguration* GetEngineConfiguration() const { return m_spConfiguration; }

private:
    EnPointer<ZrEnPSSMConfiguration> m_spConfiguration;
};
