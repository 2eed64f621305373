// ZrLightningComponent: switches the light of its owner's scene object off and on at random intervals (light
// average +- variance / 2 lit, dark average +- variance / 2 dark), which gives the flashes of a storm. Its random
// state is its own, seeded from the game generator at construction.
#pragma once

#include "core/ZrRandomizer.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class EnLight;

class ZrLightningComponent : public ZrComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The optional children "light" and "dark", each with the float attributes "average" and "variance"; a
        // failed attribute read fails the load, a missing child keeps 1 +- 0.
        bool StreamLoad(ZrGameStream& stream) override;
        // A child only where it differs from 1 +- 0.
        bool StreamSave(ZrGameStream& stream) override;

        f32 Prop_GetLightAverage() const { return m_fLightAverage; }
        void Prop_SetLightAverage(f32 value) { m_fLightAverage = value; }
        f32 Prop_GetLightVariance() const { return m_fLightVariance; }
        void Prop_SetLightVariance(f32 value) { m_fLightVariance = value; }
        f32 Prop_GetDarkAverage() const { return m_fDarkAverage; }
        void Prop_SetDarkAverage(f32 value) { m_fDarkAverage = value; }
        f32 Prop_GetDarkVariance() const { return m_fDarkVariance; }
        void Prop_SetDarkVariance(f32 value) { m_fDarkVariance = value; }

        f32 m_fLightAverage = 1.0f;
        f32 m_fLightVariance = 0.0f;
        f32 m_fDarkAverage = 1.0f;
        f32 m_fDarkVariance = 0.0f;
    };

    // Mixed into the game generator's next number to seed the component's own state.
    static constexpr u32 SEED_MASK = 0x075BD924u;
    // Intervals shorter than this are taken as this, so that no schedule switches without end.
    static constexpr f32 MIN_INTERVAL = 0.001f;
    // At most this many switches in one update; the rest of the schedule waits for the next.
    static constexpr u32 MAX_SWITCHES_PER_UPDATE = 64;

    ZrLightningComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Without an engine light on the owner's scene object nothing happens.
    void Update(ZrUpdateContext& context) override;

    // The light of the owner's scene object when it is a dynamic effect holding an engine light; else null.
    EnLight* FindLight() const;
    f32 GetNextSwitchTime() const { return m_fNextSwitchTime; }
    f32 GetRememberedIntensity() const { return m_fRememberedIntensity; }
    ZrRandUint& GetRandom() { return m_kRandom; }
    void SetIntervals(f32 lightAverage, f32 lightVariance, f32 darkAverage, f32 darkVariance);

private:
    f32 m_fLightAverage = 1.0f;
    f32 m_fLightVariance = 0.0f;
    f32 m_fDarkAverage = 1.0f;
    f32 m_fDarkVariance = 0.0f;
    // Seconds of the update clock; below 0 until the first update schedules it.
    f32 m_fNextSwitchTime = -1.0f;
    // A light that starts dark comes on at full intensity.
    f32 m_fRememberedIntensity = 1.0f;
    ZrRandUint m_kRandom;
};
