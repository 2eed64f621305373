// ZrEngineControllerSequence: the least form's name, data and state, and the state changes it reports.
#include "animation/ZrEngineControllerSequence.h"

#include "engine/animation/EnSequenceData.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerSequence, "ZrEngineControllerSequence", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerSequence, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineSequenceData, "ZrEngineSequenceData", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEngineSequenceData, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrEngineSequenceData::ZrEngineSequenceData(EnSequenceData* sequence)
    : m_pEngineData(sequence), m_strName(sequence && sequence->GetName().GetString() ? sequence->GetName().GetString() : ""),
      m_spSequence(sequence), m_fLength(sequence ? sequence->GetLength() : 0.0f)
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
