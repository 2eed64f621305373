// ZrDesignerEventReverb: a reverb zone of the sound system that scripts switch on and off through the audio object's
// mute and pause. It holds the zone's properties (the generic preset at construction) and, when one is given, the
// sound system's reverb; nothing in the program makes one yet, so the switches touch a reverb only when held.
#pragma once

#include "core/ZrString.h"
#include "media/audio/ZrAudioObject.h"

namespace ZrSound
{
class EventReverb;
} // namespace ZrSound

// The reverb's parameters in the sound system's order.
struct ZrDesignerEventReverbProperties
{
    static constexpr u32 FLAGS_MASK = 0xFFF;

    i32 m_iEnvironment = 0;
    f32 m_fEnvSize = 7.5f;
    f32 m_fEnvDiffusion = 1.0f;
    i32 m_iRoom = -1000;
    i32 m_iRoomHF = -100;
    i32 m_iRoomLF = 0;
    f32 m_fDecayTime = 1.49f;
    f32 m_fDecayHFRatio = 0.83f;
    f32 m_fDecayLFRatio = 1.0f;
    i32 m_iReflections = -2602;
    f32 m_fReflectionsDelay = 0.007f;
    f32 m_afReflectionsPan[3] = {0.0f, 0.0f, 0.0f};
    i32 m_iReverb = 200;
    f32 m_fReverbDelay = 0.011f;
    f32 m_afReverbPan[3] = {0.0f, 0.0f, 0.0f};
    f32 m_fEchoTime = 0.25f;
    f32 m_fEchoDepth = 0.0f;
    f32 m_fModulationTime = 0.25f;
    f32 m_fModulationDepth = 0.0f;
    f32 m_fAirAbsorptionHF = -5.0f;
    f32 m_fHFReference = 5000.0f;
    f32 m_fLFReference = 250.0f;
    f32 m_fRoomRolloffFactor = 0.0f;
    f32 m_fDiffusion = 100.0f;
    f32 m_fDensity = 100.0f;
    // The twelve flag bits 0x1 to 0x800 only.
    u32 m_uFlags = 0x3F;

    // A copy of the other's fields that keeps only the twelve flag bits.
    static ZrDesignerEventReverbProperties From(const ZrDesignerEventReverbProperties& other);
};

class ZrDesignerEventReverb : public ZrAudioObject
{
public:
    enum EState : u32
    {
        STATE_ENABLED = 0x1,
        STATE_SECOND_CONDITION = 0x2,
    };

    ZrDesignerEventReverb();
    ~ZrDesignerEventReverb() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Pausing clears the enabled bit, resuming sets it; the held reverb is active while both bits are set.
    void SetPaused(bool paused) override;
    void SetMuted(bool muted) override { SetPaused(muted); }
    // Mended: the paused state (enabled bit clear), not the enabled bit itself.
    bool IsPaused() const override { return (m_uState & STATE_ENABLED) == 0; }
    bool IsMuted() const override { return IsPaused(); }

    // Takes the sound system's reverb (its user data becomes this object); released with the object.
    void SetReverb(ZrSound::EventReverb* reverb);
    ZrSound::EventReverb* GetReverb() const { return m_pReverb; }
    void SetSecondCondition(bool on);
    u32 GetState() const { return m_uState; }
    const ZrDesignerEventReverbProperties& GetProperties() const { return m_kProperties; }

    ZrString8 m_strName;

private:
    void ApplyActive();

    ZrSound::EventReverb* m_pReverb = nullptr;
    ZrDesignerEventReverbProperties m_kProperties;
    u32 m_uState = 0;
};
