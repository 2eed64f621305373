// ZrEngineControllerSequence: the least form's name, data and state, and the state changes it reports.
#include "animation/ZrEngineControllerSequence.h"

#include "engine/animation/EnSequenceData.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerSequence, "ZrEngineControllerSequence", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerSequence, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineSequenceData, "ZrEngineSequenceData", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEngineSequenceData, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// A file's duration is outside input: a player never runs over a length it cannot reach.
f32 PlayableLength(f32 duration)
{
    return std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
}
} // namespace

ZrEngineSequenceData::ZrEngineSequenceData(EnSequenceData* sequence)
    : m_pEngineData(sequence), m_strName(sequence && sequence->GetName().GetString() ? sequence->GetName().GetString() : ""),
      m_spSequence(sequence), m_fLength(sequence ? PlayableLength(sequence->GetDuration()) : 0.0f)
{
}

ZrEngineSequenceData::~ZrEngineSequenceData() = default;

ZrEngineControllerSequence::ZrEngineControllerSequence(const char* name, const ZrEngineSequenceData* data)
    : m_kName(name), m_pData(data)
{
}

ZrEngineControllerSequence::~ZrEngineControllerSequence() = default;

void ZrEngineControllerSequence::HoldData(ZrEngineSequenceData* data)
{
    m_kHeldData = data;
    m_pData = data;
}

void ZrEngineControllerSequence::SetState(u32 state)
{
    if (state == m_uState)
        return;
    m_uState = state;
    if (m_pCallback)
        m_pCallback->ActivationChanged(this, state);
}
