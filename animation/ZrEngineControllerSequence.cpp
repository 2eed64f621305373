// ZrEngineControllerSequence: the least form's name, data and state, the state changes it reports, and the sound tags
// of its data's text keys.
#include "animation/ZrEngineControllerSequence.h"

#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cmath>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerSequence, "ZrEngineControllerSequence", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerSequence, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineSequenceData, "ZrEngineSequenceData", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEngineSequenceData, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineSequenceDataTag, "ZrEngineSequenceDataTag", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEngineSequenceDataTag, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// The unset time of the engine animation: the most negative finite float.
constexpr f32 UNSET_TIME = -3.4028235e38f;
// A tag fires once the time has passed its instant by this much (2^-23).
constexpr f32 TAG_EPSILON = 1.1920929e-07f;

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

f32 ZrEngineSequenceData::GetTimeRatio() const
{
    const f32 frequency = m_spSequence ? m_spSequence->GetFrequency() : 1.0f;
    return frequency != 0.0f ? m_fLength / frequency : 0.0f;
}

const EnTextKey* ZrEngineSequenceData::GetTextKeys(u32& count) const
{
    const EnTextKeyExtraData* keys = m_spSequence ? m_spSequence->GetTextKeys() : nullptr;
    count = keys ? keys->GetKeyCount() : 0;
    return count ? keys->GetKeys() : nullptr;
}

f32 ZrEngineSequenceData::GetTextKeyTime(const char* name) const
{
    if (!m_spSequence || !name)
        return UNSET_TIME;
    return m_spSequence->GetTextKeyTime(EnFixedString(name));
}

//-----------------------------------------------------------------------------
// tags
//-----------------------------------------------------------------------------

bool ZrEngineSequenceDataTag::IsSoundKey(const char* keyName)
{
    const char* underscore = keyName ? std::strchr(keyName, '_') : nullptr;
    return underscore && underscore - keyName == 5 && std::strncmp(keyName, "sound", 5) == 0;
}

ZrEngineSequenceDataTag::ZrEngineSequenceDataTag(ZrEngineControllerSequence* owner, const char* keyName, f32 time)
    : m_fTime(time), m_pOwner(owner)
{
    const char* name = keyName ? keyName : "";
    if (std::strcmp(name, "start") == 0 || std::strcmp(name, "end") == 0) {
        m_eType = name[0] == 's' ? TAG_START : TAG_END;
        m_strName = name;
        m_bUnrecognised = false;
        return;
    }
    if (!IsSoundKey(name))
        return;
    const size_t length = std::strlen(name);
    // "sound_kick_end" ends the sound "sound_kick" started.
    if (length >= 4 && std::strcmp(name + length - 4, "_end") == 0) {
        m_eType = TAG_SOUND_END;
        m_strName = ZrString8(name, u32(length - 4));
    } else {
        m_eType = TAG_SOUND;
        m_strName = name;
    }
    m_bUnrecognised = false;
}

ZrEngineSequenceDataTag::~ZrEngineSequenceDataTag() = default;

void ZrEngineSequenceDataTag::Arm(f32 startTime)
{
    m_fStartTime = startTime;
    m_uPasses = 0;
    m_bArmed = true;
}

f32 ZrEngineSequenceDataTag::GetAbsoluteTime() const
{
    const f32 pass = m_pOwner ? m_pOwner->GetTimeRatio() : 0.0f;
    return m_fTime + m_fOffset + m_fStartTime + pass * f32(m_uPasses);
}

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

f32 ZrEngineControllerSequence::GetTimeRatio() const
{
    return m_fFrequency != 0.0f ? GetLength() / m_fFrequency : 0.0f;
}

void ZrEngineControllerSequence::BuildTags(f32 managerTime)
{
    m_kTags.clear();
    m_fEaseStartTime = managerTime;
    u32 count = 0;
    const EnTextKey* keys = m_pData ? m_pData->GetTextKeys(count) : nullptr;
    if (!keys || m_fFrequency == 0.0f)
        return;
    const f32 factor = 1.0f / m_fFrequency;
    for (u32 i = 0; i < count; ++i) {
        const char* name = keys[i].GetText();
        if (!ZrEngineSequenceDataTag::IsSoundKey(name))
            continue;
        ZrRefPtr<ZrEngineSequenceDataTag> tag(new ZrEngineSequenceDataTag(this, name, keys[i].GetTime() * factor));
        if (!tag->IsRecognised())
            continue;
        tag->Arm(managerTime);
        m_kTags.push_back(tag);
    }
}

void ZrEngineControllerSequence::CollectDueTags(f32 now, std::vector<ZrEngineSequenceDataTag*>& due)
{
    if (!m_pData)
        return;
    const EnSequenceData* engine = m_pData->GetEngineSequence();
    const bool looped = !engine || engine->GetCycleType() == EnSequenceData::LOOP;
    // A clamped sequence's single pass is over.
    if (!looped && GetLength() + m_fEaseStartTime < now)
        return;
    for (const ZrRefPtr<ZrEngineSequenceDataTag>& tag : m_kTags) {
        if (!tag->IsArmed() || !(now - tag->GetAbsoluteTime() >= TAG_EPSILON))
            continue;
        due.push_back(tag.Get());
        tag->SetPasses(tag->GetPasses() + 1);
    }
}

void ZrEngineControllerSequence::CollectPendingEndTags(std::vector<ZrEngineSequenceDataTag*>& pending) const
{
    for (const ZrRefPtr<ZrEngineSequenceDataTag>& tag : m_kTags)
        if (tag->IsArmed() && tag->GetType() == ZrEngineSequenceDataTag::TAG_SOUND_END)
            pending.push_back(tag.Get());
}

void ZrEngineControllerSequence::SetState(u32 state)
{
    if (state == m_uState)
        return;
    m_uState = state;
    if (m_pCallback)
        m_pCallback->ActivationChanged(this, state);
}
