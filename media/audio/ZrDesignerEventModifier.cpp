// ZrDesignerEventModifier: linear volume fades over an interval timer; the attached parameters' value rules.
#include "media/audio/ZrDesignerEventModifier.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEvent.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventModifier, "ZrDesignerEventModifier", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventModifier, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAttachedParameterConfig, "ZrAttachedParameterConfig", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAttachedParameterConfig, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAttachedParameter, "ZrAttachedParameter", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAttachedParameter, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

void ZrDesignerEventFade::Start(EDirection direction, u32 durationMs, f32 maximum)
{
    if (!m_kTimer)
        m_kTimer = std::make_unique<ZrIntervalTimer>();
    m_fMaximum = maximum;
    m_eDirection = direction;
    m_kTimer->Start(false, durationMs);
    Step();
}

bool ZrDesignerEventFade::Step()
{
    if (m_eDirection == DIRECTION_NONE || !m_kTimer)
        return false;
    const bool elapsed = m_kTimer->HasElapsed();
    const f32 progress = elapsed ? 1.0f : m_kTimer->GetProgress();
    m_fValue = m_eDirection == DIRECTION_RISING ? progress * m_fMaximum : (1.0f - progress) * m_fMaximum;
    if (elapsed)
        m_eDirection = DIRECTION_NONE;
    return !elapsed;
}

void ZrDesignerEventModifier::FadeVolumeIn(u32 durationMs, f32 maximum)
{
    m_uActive |= ACTIVE_VOLUME;
    m_kVolumeFade.Start(ZrDesignerEventFade::DIRECTION_RISING, durationMs, maximum);
}

void ZrDesignerEventModifier::FadeVolumeOut(u32 durationMs, f32 maximum)
{
    m_uActive |= ACTIVE_VOLUME;
    m_kVolumeFade.Start(ZrDesignerEventFade::DIRECTION_FALLING, durationMs, maximum);
}

void ZrDesignerEventModifier::Update(ZrUpdateContext&)
{
    if (m_uActive & ACTIVE_VOLUME) {
        // The ending step applies its value too: a fade ends exactly at its end value.
        const bool running = m_kVolumeFade.Step();
        if (m_pTarget)
            m_pTarget->SetVolume(m_kVolumeFade.m_fValue);
        if (!running)
            m_uActive &= ~ACTIVE_VOLUME;
    }
    m_bIdle = m_uActive == 0;
}

ZrAttachedParameterConfig::ZrAttachedParameterConfig(const ZrAttachedParameterConfig& other)
    : ZrRefObject(),
      m_uValueMode(other.m_uValueMode),
      m_pSeekSpeedSource(other.m_pSeekSpeedSource),
      m_pSeekSpeedFunction(other.m_pSeekSpeedFunction),
      m_pValueSource(other.m_pValueSource),
      m_pValueFunction(other.m_pValueFunction),
      m_pVelocitySource(other.m_pVelocitySource),
      m_pVelocityFunction(other.m_pVelocityFunction),
      m_bContinuous(other.m_bContinuous),
      m_strName(other.m_strName)
{
    for (u32 i = 0; i < 3; ++i)
        m_auArguments[i] = other.m_auArguments[i];
    // One form only: sources, else functions.
    if (HasSource()) {
        m_pSeekSpeedFunction = nullptr;
        m_pValueFunction = nullptr;
        m_pVelocityFunction = nullptr;
    }
}

ZrAttachedParameterConfig& ZrAttachedParameterConfig::operator=(const ZrAttachedParameterConfig& other)
{
    if (this != &other) {
        m_uValueMode = other.m_uValueMode;
        m_pSeekSpeedSource = other.m_pSeekSpeedSource;
        m_pSeekSpeedFunction = other.m_pSeekSpeedFunction;
        m_pValueSource = other.m_pValueSource;
        m_pValueFunction = other.m_pValueFunction;
        m_pVelocitySource = other.m_pVelocitySource;
        m_pVelocityFunction = other.m_pVelocityFunction;
        m_bContinuous = other.m_bContinuous;
        m_strName = other.m_strName;
        for (u32 i = 0; i < 3; ++i)
            m_auArguments[i] = other.m_auArguments[i];
        if (HasSource()) {
            m_pSeekSpeedFunction = nullptr;
            m_pValueFunction = nullptr;
            m_pVelocityFunction = nullptr;
        }
    }
    return *this;
}

ZrAttachedParameter::ZrAttachedParameter(ZrDesignerEventParameter* parameter, const ZrAttachedParameterConfig& config)
    : m_kParameter(parameter), m_kConfig(config)
{
    const bool functions = m_kConfig.m_pSeekSpeedFunction || m_kConfig.m_pValueFunction || m_kConfig.m_pVelocityFunction;
    const bool valueSourceOnly = m_kParameter && m_kConfig.m_pValueSource && !m_kConfig.m_pSeekSpeedSource &&
                                 !m_kConfig.m_pVelocitySource && !(functions && m_kConfig.m_bContinuous);
    m_pSteadyValueSource = valueSourceOnly ? m_kConfig.m_pValueSource : nullptr;
    m_uValueMode = m_kConfig.m_uValueMode;
}

ZrSound::EventParameter* ZrAttachedParameter::Resolve(ZrDesignerEventInstance* instance)
{
    const u64 serial = instance->GetHandleSerial();
    if (serial != m_uResolvedSerial) {
        m_pResolved = serial ? m_kParameter->Resolve(instance) : nullptr;
        m_uResolvedSerial = serial;
    }
    return m_pResolved;
}

void ZrAttachedParameter::ApplyValue(ZrSound::EventParameter* parameter, f32 value)
{
    if (m_uValueMode == ZrAttachedParameterConfig::VALUE_MODE_FRACTION)
        parameter->setValue(value * m_kParameter->GetMaximum());
    else if (m_uValueMode == ZrAttachedParameterConfig::VALUE_MODE_PLAIN)
        parameter->setValue(value);
}

void ZrAttachedParameter::ApplyInFull(ZrDesignerEventInstance* instance, bool first)
{
    if (!m_kParameter || !instance)
        return;
    ZrSound::EventParameter* parameter = Resolve(instance);
    if (!parameter)
        return;
    const ZrAttachedParameterConfig& config = m_kConfig;
    if (config.m_pSeekSpeedSource)
        parameter->setSeekSpeed(*config.m_pSeekSpeedSource);
    if (config.m_pValueSource)
        ApplyValue(parameter, *config.m_pValueSource);
    if (config.m_pVelocitySource)
        parameter->setVelocity(*config.m_pVelocitySource);
    if (first || config.m_bContinuous) {
        const u32* a = config.m_auArguments;
        if (config.m_pSeekSpeedFunction)
            parameter->setSeekSpeed(config.m_pSeekSpeedFunction(a[0], a[1], a[2]));
        if (config.m_pValueFunction)
            ApplyValue(parameter, config.m_pValueFunction(a[0], a[1], a[2]));
        if (config.m_pVelocityFunction)
            parameter->setVelocity(config.m_pVelocityFunction(a[0], a[1], a[2]));
    }
}
