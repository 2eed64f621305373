// ZrEngineControllerSequence: one animation sequence of an entity's controller manager, as the manager's users see it:
// its interned name, its state (0 inactive, 1 running), its sequence data and the time played, and the sound tags its
// data's text keys give, which fire once per pass. Least form until the engine sequences land: it moves nothing, but
// its time runs over its data's length; the activation callback hears its state changes.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/animation/EnSequenceData.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class EnTextKey;
class ZrEngineControllerSequence;

// The data a sequence plays: the engine's sequence-data object, known by its identity and its name, and the length
// its players run over. Counted: the sequence manager caches it by file.
class ZrEngineSequenceData : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrEngineSequenceData(const void* engineData, const ZrString8& name, f32 length = 0.0f)
        : m_pEngineData(engineData), m_strName(name), m_fLength(length)
    {
    }
    // Over a keyframe file's sequence, held: its name and length.
    explicit ZrEngineSequenceData(EnSequenceData* sequence);
    ~ZrEngineSequenceData() override;

    // Seconds; 0 for data without a length.
    f32 GetLength() const { return m_fLength; }
    ZrString8 GetName() const { return m_strName; }
    // The length of one pass at the data's own frequency; the length without engine data.
    f32 GetTimeRatio() const;
    // The data's text keys and their count; null and 0 without engine data or keys.
    const EnTextKey* GetTextKeys(u32& count) const;
    // The time of the first text key of that name; -3.4028235e38 when there is none.
    f32 GetTextKeyTime(const char* name) const;
    EnSequenceData* GetEngineSequence() const { return m_spSequence; }

    const void* m_pEngineData = nullptr;
    ZrString8 m_strName;

private:
    EnPointer<EnSequenceData> m_spSequence;
    f32 m_fLength = 0.0f;
};

// What the engine tells when a sequence's state changes.
class ZrSequenceActivationCallback
{
public:
    virtual ~ZrSequenceActivationCallback() = default;
    virtual void ActivationChanged(ZrEngineControllerSequence* sequence, u32 newState) = 0;
};

// One sound text key of a playing sequence: armed at the manager time of the activation, it fires once per pass of
// the sequence. Keys "start" and "end" are recognised too; every other name is not.
class ZrEngineSequenceDataTag : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETagType : u32 { TAG_START = 0, TAG_END = 1, TAG_SOUND = 2, TAG_SOUND_END = 3 };

    // The time is the key's, already divided by the sequence's frequency.
    ZrEngineSequenceDataTag(ZrEngineControllerSequence* owner, const char* keyName, f32 time);
    ~ZrEngineSequenceDataTag() override;

    // A name with an underscore whose part before the first one is "sound".
    static bool IsSoundKey(const char* keyName);

    const ZrString8& GetName() const { return m_strName; }
    ETagType GetType() const { return m_eType; }
    bool IsRecognised() const { return !m_bUnrecognised; }
    bool IsArmed() const { return m_bArmed; }
    f32 GetTime() const { return m_fTime; }
    u32 GetPasses() const { return m_uPasses; }
    // Sets the start time, no passes yet, armed.
    void Arm(f32 startTime);
    void SetPasses(u32 passes) { m_uPasses = passes; }
    // time + offset + start time + one pass of the owner per pass fired.
    f32 GetAbsoluteTime() const;
    ZrEngineControllerSequence* GetOwner() const { return m_pOwner; }

private:
    ETagType m_eType = TAG_START;
    f32 m_fTime = 0.0f;
    f32 m_fOffset = 0.0f;
    f32 m_fStartTime = 0.0f;
    ZrString8 m_strName;
    u32 m_uPasses = 0;
    bool m_bUnrecognised = true;
    bool m_bArmed = false;
    ZrEngineControllerSequence* m_pOwner; // not owned: the owner holds its tags
};

// Hears the sound tags of a manager's sequences; true when it handled the tag (the later listeners are not asked).
class ZrAnimationTagListener
{
public:
    virtual ~ZrAnimationTagListener() = default;
    virtual bool HandleTag(ZrEngineSequenceDataTag* tag, u32 reserved) = 0;
};

class ZrEngineControllerSequence : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 STATE_INACTIVE = 0;
    static constexpr u32 STATE_RUNNING = 1;

    ZrEngineControllerSequence(const char* name, const ZrEngineSequenceData* data);
    ~ZrEngineControllerSequence() override;

    // The interned name's handle: equal names, equal handles.
    u32 GetNameHandle() const { return m_kName.m_uValue; }
    const ZrEngineSequenceData* GetSequenceData() const { return m_pData; }
    u32 GetState() const { return m_uState; }
    // Tells the callback, when one listens.
    void SetState(u32 state);
    void SetActivationCallback(ZrSequenceActivationCallback* callback) { m_pCallback = callback; }

    // Seconds played since the activation, times the frequency; the manager advances it while running.
    f32 GetCurrentTime() const { return m_fCurrentTime; }
    void SetCurrentTime(f32 time) { m_fCurrentTime = time; }
    f32 GetFrequency() const { return m_fFrequency; }
    void SetFrequency(f32 frequency) { m_fFrequency = frequency; }
    // The data's length; 0 without data.
    f32 GetLength() const { return m_pData ? m_pData->GetLength() : 0.0f; }
    // Held when the manager made the sequence from counted data: the data lives as long as the sequence.
    void HoldData(ZrEngineSequenceData* data);
    // The length of one pass in seconds: the data's length over the frequency (0 at frequency 0).
    f32 GetTimeRatio() const;

    //--- sound tags
    // One armed tag per sound key of the data, in key order, at key time / frequency; the time is the manager's,
    // which is also when the single pass of a clamped sequence starts. Without data, none.
    void BuildTags(f32 managerTime);
    u32 GetTagCount() const { return u32(m_kTags.size()); }
    ZrEngineSequenceDataTag* GetTagAt(u32 index) const { return index < m_kTags.size() ? m_kTags[index].Get() : nullptr; }
    // The armed tags whose instant the time has passed by 2^-23 or more, each at most once, in order; each counts a
    // pass. Nothing after a clamped sequence's single pass.
    void CollectDueTags(f32 now, std::vector<ZrEngineSequenceDataTag*>& due);
    // The armed sound-end tags, whose sounds must stop when the sequence goes.
    void CollectPendingEndTags(std::vector<ZrEngineSequenceDataTag*>& pending) const;

private:
    ZrLabel8 m_kName;
    const ZrEngineSequenceData* m_pData; // not owned, unless held below
    ZrRefPtr<ZrEngineSequenceData> m_kHeldData;
    f32 m_fCurrentTime = 0.0f;
    f32 m_fFrequency = 1.0f;
    u32 m_uState = STATE_INACTIVE;
    ZrSequenceActivationCallback* m_pCallback = nullptr;
    std::vector<ZrRefPtr<ZrEngineSequenceDataTag>> m_kTags;
    f32 m_fEaseStartTime = 0.0f;
};
