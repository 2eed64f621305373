// ZrEngineControllerSequence: the engine sequence's wrapper, its data's wrapper and the sound tags of its text keys.
#include "animation/ZrEngineControllerSequence.h"

#include "animation/ZrEngineControllerManager.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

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
constexpr f32 UNSET_TIME = EnControllerSequence::UNSET;
// A tag fires once the time has passed its instant by this much (2^-23).
constexpr f32 TAG_EPSILON = 1.1920929e-07f;

// A file's duration is outside input: a player never runs over a length it cannot reach.
f32 PlayableLength(f32 duration)
{
    return std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
}
} // namespace

ZrEngineSequenceData::ZrEngineSequenceData(EnSequenceData* sequence)
    : m_spSequence(sequence), m_fLength(sequence ? PlayableLength(sequence->GetDuration()) : 0.0f)
{
}

ZrEngineSequenceData::~ZrEngineSequenceData() = default;

ZrString8 ZrEngineSequenceData::GetName() const
{
    const char* name = m_spSequence ? m_spSequence->GetName().GetString() : nullptr;
    return ZrString8(name ? name : "");
}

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

//-----------------------------------------------------------------------------
// the sequence
//-----------------------------------------------------------------------------

ZrEngineControllerSequence::ZrEngineControllerSequence(EnControllerSequence* sequence,
                                                       ZrEngineControllerManager* manager, f32 time)
    : m_spSequence(sequence), m_pManager(manager)
{
    BuildSequenceData();
    if (m_kData)
        m_kName = ZrLabel8(m_kData->GetName().CStr());
    if (m_spSequence)
        m_spSequence->Update(time, 0, false);
    BuildTags(time);
}

ZrEngineControllerSequence::~ZrEngineControllerSequence()
{
    ReleaseEngineSequence();
    m_kData = nullptr;
}

u32 ZrEngineControllerSequence::GetState() const { return m_spSequence ? m_spSequence->GetState() : STATE_INACTIVE; }
i32 ZrEngineControllerSequence::GetId() const { return m_spSequence ? m_spSequence->GetActivationID() : 0; }
bool ZrEngineControllerSequence::IsLooped() const
{
    return m_spSequence && m_spSequence->GetCycleType() == EnSequenceData::LOOP;
}
i32 ZrEngineControllerSequence::GetPriority() const { return m_spSequence ? m_spSequence->GetPriority() : 0; }
f32 ZrEngineControllerSequence::GetWeight() const { return m_spSequence ? m_spSequence->GetWeight() : 0.0f; }
f32 ZrEngineControllerSequence::GetLength() const
{
    return m_spSequence ? PlayableLength(m_spSequence->GetDuration()) : 0.0f;
}
f32 ZrEngineControllerSequence::GetTimeRatio() const
{
    const f32 frequency = GetFrequency();
    return frequency != 0.0f ? GetLength() / frequency : 0.0f;
}
f32 ZrEngineControllerSequence::GetFrequency() const { return m_spSequence ? m_spSequence->GetFrequency() : 1.0f; }
f32 ZrEngineControllerSequence::GetOffset() const { return m_spSequence ? m_spSequence->GetOffset() : UNSET_TIME; }
f32 ZrEngineControllerSequence::GetEaseStartTime() const
{
    return m_spSequence ? m_spSequence->GetEaseStartTime() : UNSET_TIME;
}
f32 ZrEngineControllerSequence::GetEaseEndTime() const
{
    return m_spSequence ? m_spSequence->GetEaseEndTime() : UNSET_TIME;
}
f32 ZrEngineControllerSequence::GetStartFrame() const
{
    return m_spSequence ? m_spSequence->GetStartFrame() : UNSET_TIME;
}
f32 ZrEngineControllerSequence::GetLastTime() const { return m_spSequence ? m_spSequence->GetLastTime() : UNSET_TIME; }
f32 ZrEngineControllerSequence::GetUnboundedScaledTime() const
{
    return m_spSequence ? m_spSequence->GetUnboundedScaledTime() : UNSET_TIME;
}
f32 ZrEngineControllerSequence::GetLastScaledTime() const
{
    return m_spSequence ? m_spSequence->GetLastScaledTime() : UNSET_TIME;
}
f32 ZrEngineControllerSequence::GetCurrentTime() const
{
    const f32 time = GetLastScaledTime();
    return time == UNSET_TIME ? 0.0f : time;
}

void ZrEngineControllerSequence::SetFrequency(f32 frequency)
{
    if (m_spSequence)
        m_spSequence->SetFrequency(frequency);
}
void ZrEngineControllerSequence::SetOffset(f32 offset)
{
    if (m_spSequence)
        m_spSequence->SetOffset(offset);
}
void ZrEngineControllerSequence::SetLastTime(f32 time)
{
    if (m_spSequence)
        m_spSequence->SetLastTime(time);
}
void ZrEngineControllerSequence::SetUnboundedScaledTime(f32 time)
{
    if (m_spSequence)
        m_spSequence->SetUnboundedScaledTime(time);
}
void ZrEngineControllerSequence::SetLastScaledTime(f32 time)
{
    if (m_spSequence)
        m_spSequence->SetLastScaledTime(time);
}
void ZrEngineControllerSequence::SetEaseEndTime(f32 time)
{
    if (m_spSequence)
        m_spSequence->SetEaseEndTime(time);
}
void ZrEngineControllerSequence::SetStartFrame(f32 frame)
{
    if (m_spSequence)
        m_spSequence->SetStartFrame(frame);
}
void ZrEngineControllerSequence::ReleaseTimeSyncSequence()
{
    if (m_spSequence)
        m_spSequence->ReleaseTimeSyncPartner();
}
void ZrEngineControllerSequence::AdvanceTime(f32 time)
{
    if (m_spSequence)
        m_spSequence->Update(time, 0, false);
}

void ZrEngineControllerSequence::SetWeight(f32 weight)
{
    if (!m_spSequence)
        return;
    m_spSequence->SetWeight(weight);
    ZrAnimationReplayInterface* replay = m_pManager ? m_pManager->GetRecordingInterface() : nullptr;
    if (!replay)
        return;
    m_pManager->SyncTime();
    replay->RecordWeight(GetId(), m_spSequence->GetWeight(), m_pManager->GetTime());
}

f32 ZrEngineControllerSequence::GetTextKeyTime(const char* name, f32 time) const
{
    if (!m_spSequence || !name || m_spSequence->GetOffset() == UNSET_TIME)
        return UNSET_TIME;
    EnPointer<EnTextKeyExactFilter> filter = new EnTextKeyExactFilter(EnFixedString(name));
    return m_spSequence->GetTimeOfNextKey(filter, time);
}

bool ZrEngineControllerSequence::Deactivate(f32 easeOutTime, bool asTransition, bool holdCurrentFrame)
{
    if (!m_spSequence)
        return false;
    if (m_spSequence->GetState() != EnControllerSequence::ANIMATING && m_pManager)
        m_pManager->OnSequenceDeactivated(m_spSequence);
    if (!m_spSequence->Deactivate(easeOutTime, asTransition, holdCurrentFrame, true))
        return false;
    if (m_pManager) {
        m_pManager->SyncTime();
        if (ZrAnimationReplayInterface* replay = m_pManager->GetRecordingInterface())
            replay->RecordDeactivation(GetId(), m_pManager->GetTime(), easeOutTime, asTransition, holdCurrentFrame);
    }
    return true;
}

bool ZrEngineControllerSequence::Reactivate(ZrEngineControllerManager* manager, i32 priority, f32 weight,
                                            f32 easeInTime, f32 frequency, f32 startFrame, bool blendIn,
                                            bool keepTimes)
{
    if (!m_spSequence)
        return false;
    f32 kept[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    if (keepTimes) {
        kept[0] = GetLastTime(), kept[1] = GetUnboundedScaledTime(), kept[2] = GetLastScaledTime();
        kept[3] = GetOffset(), kept[4] = GetEaseEndTime(), kept[5] = GetStartFrame();
    }
    m_pManager = manager;
    if (m_pManager)
        m_pManager->OnSequenceDeactivated(m_spSequence);
    if (frequency != -1.0f)
        m_spSequence->SetFrequency(frequency);
    if (startFrame == UNSET_TIME)
        startFrame = m_spSequence->GetLastScaledTime();
    // Once the manager's update has retired the stopped engine sequence, activating it again would leave it outside
    // the engine's update and blend: a fresh one of the same data takes its place.
    const bool retired = m_spSequence->GetState() == EnControllerSequence::INACTIVE &&
                         (!m_spSequence->GetOwner() || !m_spSequence->GetSequenceData());
    if (retired) {
        EnControllerSequence* fresh = m_pManager && m_kData ? m_pManager->RestartRetired(
                                                                  this, m_kData->GetEngineSequence(), priority, weight,
                                                                  easeInTime, m_spSequence->GetFrequency(), startFrame,
                                                                  blendIn)
                                                            : nullptr;
        if (!fresh)
            return false;
        m_spSequence = fresh;
    } else if (!m_spSequence->Activate(priority, weight, easeInTime, nullptr, startFrame, blendIn, true)) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SyncTime();
        m_spSequence->SetActivationID(i32(m_pManager->NextActivationId()));
        m_spSequence->Update(m_pManager->GetTime(), 0, false);
        if (ZrAnimationReplayInterface* replay = m_pManager->GetRecordingInterface())
            replay->RecordReactivation(GetId(), m_pManager->GetTime(), priority, weight, easeInTime, frequency,
                                       startFrame, blendIn, keepTimes, kept);
    }
    return true;
}

void ZrEngineControllerSequence::BuildSequenceData()
{
    EnSequenceData* data = m_spSequence ? m_spSequence->GetSequenceData() : nullptr;
    m_kData = data ? ZrRefPtr<ZrEngineSequenceData>(new ZrEngineSequenceData(data)) : nullptr;
}

void ZrEngineControllerSequence::BuildTags(f32 managerTime)
{
    m_kTags.clear();
    u32 count = 0;
    const EnTextKey* keys = m_kData ? m_kData->GetTextKeys(count) : nullptr;
    const f32 frequency = GetFrequency();
    if (!keys || frequency == 0.0f)
        return;
    const f32 factor = 1.0f / frequency;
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

void ZrEngineControllerSequence::UpdateTags(ZrUpdateContext& context)
{
    if (!m_kData || !m_spSequence)
        return;
    const f32 now = context.GetUpdateTime();
    // A clamped sequence's single pass is over.
    if (!IsLooped() && m_spSequence->GetDuration() + m_spSequence->GetEaseStartTime() < now)
        return;
    const u32 state = m_spSequence->GetState();
    if (state == EnControllerSequence::EASINGOUT || state == EnControllerSequence::TRANSSOURCE ||
        state == EnControllerSequence::MORPHSOURCE)
        return;
    // Held: a listener may drop this sequence.
    ZrRefPtr<ZrEngineControllerSequence> self(this);
    const std::vector<ZrRefPtr<ZrEngineSequenceDataTag>> tags = m_kTags;
    for (const ZrRefPtr<ZrEngineSequenceDataTag>& tag : tags) {
        if (!tag->IsArmed() || !(now - tag->GetAbsoluteTime() >= TAG_EPSILON))
            continue;
        if (m_pManager)
            m_pManager->DispatchTag(tag.Get());
        tag->SetPasses(tag->GetPasses() + 1);
    }
}

void ZrEngineControllerSequence::FirePendingEndTags()
{
    if (!m_pManager)
        return;
    const std::vector<ZrRefPtr<ZrEngineSequenceDataTag>> tags = m_kTags;
    for (const ZrRefPtr<ZrEngineSequenceDataTag>& tag : tags)
        if (tag->IsArmed() && tag->GetType() == ZrEngineSequenceDataTag::TAG_SOUND_END)
            m_pManager->DispatchTag(tag.Get());
}

void ZrEngineControllerSequence::Detach()
{
    if (m_pManager) {
        m_pManager->OnSequenceDeactivated(m_spSequence);
        FirePendingEndTags();
    }
    m_pManager = nullptr;
}

void ZrEngineControllerSequence::ReleaseEngineSequence()
{
    if (m_pManager)
        m_pManager->OnSequenceDeactivated(m_spSequence);
    FirePendingEndTags();
    m_pManager = nullptr;
    m_spSequence = nullptr;
    m_kTags.clear();
}
