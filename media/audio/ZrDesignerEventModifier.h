// ZrDesignerEventModifier: fades the volume of one event (all its instances) linearly over milliseconds;
// ZrAttachedParameterConfig and ZrAttachedParameter tie an event parameter of a playing instance to a value of the
// game: a float at a fixed address, or a function of three fixed arguments.
#pragma once

#include "core/ZrPerfTimer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventManager.h"

#include <memory>

namespace ZrSound
{
class EventParameter;
} // namespace ZrSound

class ZrDesignerEvent;
class ZrDesignerEventInstance;
class ZrDesignerEventParameter;

struct ZrDesignerEventFade
{
    enum EDirection : u32
    {
        DIRECTION_NONE = 0,
        DIRECTION_RISING = 1,
        DIRECTION_FALLING = 2,
    };
    void Start(EDirection direction, u32 durationMs, f32 maximum);
    // Computes the value; false once the fade has ended (its last value stands).
    bool Step();

    u32 m_eDirection = DIRECTION_NONE;
    std::unique_ptr<ZrIntervalTimer> m_kTimer;
    f32 m_fMaximum = 0.0f;
    f32 m_fValue = 0.0f;
};

class ZrDesignerEventModifier : public ZrAudioUpdatable
{
public:
    static constexpr u32 ACTIVE_VOLUME = 2;

    explicit ZrDesignerEventModifier(ZrDesignerEvent* target) : m_pTarget(target) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void FadeVolumeIn(u32 durationMs, f32 maximum);
    void FadeVolumeOut(u32 durationMs, f32 maximum);
    void Update(ZrUpdateContext& context) override;

    bool IsIdle() const { return m_bIdle; }
    u32 GetActive() const { return m_uActive; }
    ZrDesignerEventFade& GetVolumeFade() { return m_kVolumeFade; }

    ZrString8 m_strName;

private:
    ZrDesignerEvent* m_pTarget = nullptr;
    u32 m_uActive = 0;
    bool m_bIdle = true;
    ZrDesignerEventFade m_kVolumeFade;
};

class ZrAttachedParameterConfig : public ZrRefObject
{
public:
    using ValueFunction = f32 (*)(u32, u32, u32);
    enum EValueMode : u32
    {
        VALUE_MODE_PLAIN = 1,
        VALUE_MODE_FRACTION = 2,
    };

    ZrAttachedParameterConfig() = default;
    ZrAttachedParameterConfig(const ZrAttachedParameterConfig& other);
    // Copies the values as the copy does; the reference count stays this object's.
    ZrAttachedParameterConfig& operator=(const ZrAttachedParameterConfig& other);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool HasSource() const { return m_pSeekSpeedSource || m_pValueSource || m_pVelocitySource; }

    u32 m_uValueMode = VALUE_MODE_PLAIN;
    const f32* m_pSeekSpeedSource = nullptr;
    ValueFunction m_pSeekSpeedFunction = nullptr;
    const f32* m_pValueSource = nullptr;
    ValueFunction m_pValueFunction = nullptr;
    const f32* m_pVelocitySource = nullptr;
    ValueFunction m_pVelocityFunction = nullptr;
    u32 m_auArguments[3] = {0, 0, 0};
    bool m_bContinuous = false;
    ZrString8 m_strName;
};

class ZrAttachedParameter : public ZrRefObject
{
public:
    ZrAttachedParameter(ZrDesignerEventParameter* parameter, const ZrAttachedParameterConfig& config);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Sources always; functions only when first (the instance has just started) or continuous.
    void Apply(ZrDesignerEventInstance* instance, bool first)
    {
        // Most parameters follow one value source: after the first update of a handle that is one store.
        if (!first && m_pSteadyValueSource && instance && instance->GetHandleSerial() == m_uResolvedSerial) {
            if (m_pResolved)
                ApplyValue(m_pResolved, *m_pSteadyValueSource);
            return;
        }
        ApplyInFull(instance, first);
    }
    const ZrAttachedParameterConfig& GetConfig() const { return m_kConfig; }

private:
    void ApplyInFull(ZrDesignerEventInstance* instance, bool first);
    void ApplyValue(ZrSound::EventParameter* parameter, f32 value);
    ZrSound::EventParameter* Resolve(ZrDesignerEventInstance* instance);
    ZrRefPtr<ZrDesignerEventParameter> m_kParameter;
    // The instance's parameter, looked up again only when the instance holds another handle. Beside the parameter,
    // so that the update's first reads share one cache line.
    ZrSound::EventParameter* m_pResolved = nullptr;
    u64 m_uResolvedSerial = 0;
    // The value source when it is all that Apply does after the start (a parameter, no other source, functions
    // only at the start), else null; and the value mode. Copied from the configuration, which does not change after
    // construction, so that the update reads them beside the parameter.
    const f32* m_pSteadyValueSource = nullptr;
    u32 m_uValueMode = 0;
    // Held in place, not by reference: the update reads it for every player.
    ZrAttachedParameterConfig m_kConfig;
};
