// ZrEngineControllerSequence: the game's wrapper of one playing engine sequence (EnControllerSequence), made and
// owned by a ZrEngineControllerManager: plain reads and writes of the engine sequence, weight, deactivation and
// reactivation told to the manager and its replay interface, and the sound tags of its data's text keys, which fire
// once per pass. ZrEngineSequenceData wraps one engine sequence data; ZrEngineSequenceDataTag is one sound key.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnSequenceData.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class EnTextKey;
class ZrEngineControllerManager;
class ZrEngineControllerSequence;
class ZrUpdateContext;

// The data a sequence plays: a counted reference to one engine sequence data. Counted: the sequence manager caches
// it by file.
class ZrEngineSequenceData : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Over a keyframe file's sequence, held.
    explicit ZrEngineSequenceData(EnSequenceData* sequence);
    ~ZrEngineSequenceData() override;

    // The duration in key time; 0 for data without a playable length.
    f32 GetLength() const { return m_fLength; }
    ZrString8 GetName() const;
    // The duration over the data's own frequency: one pass in seconds.
    f32 GetTimeRatio() const;
    // The data's text keys and their count; null and 0 without keys.
    const EnTextKey* GetTextKeys(u32& count) const;
    // The time of the first text key of that name; -3.4028235e38 when there is none.
    f32 GetTextKeyTime(const char* name) const;
    EnSequenceData* GetEngineSequence() const { return m_spSequence; }

private:
    EnPointer<EnSequenceData> m_spSequence;
    f32 m_fLength = 0.0f;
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

    // The engine's states.
    static constexpr u32 STATE_INACTIVE = EnControllerSequence::INACTIVE;
    static constexpr u32 STATE_RUNNING = EnControllerSequence::ANIMATING;
    static constexpr f32 UNSET_TIME = EnControllerSequence::UNSET;

    // By the manager only: the engine sequence held and advanced to the manager's time without evaluation, its
    // data wrapped, its sound tags armed at that time.
    ZrEngineControllerSequence(EnControllerSequence* sequence, ZrEngineControllerManager* manager, f32 time);
    ~ZrEngineControllerSequence() override;

    //--- plain reads and writes of the engine sequence (no lock)
    EnControllerSequence* GetEngineSequence() const { return m_spSequence; }
    ZrEngineControllerManager* GetManager() const { return m_pManager; }
    const ZrEngineSequenceData* GetSequenceData() const { return m_kData.Get(); }
    // The data name's label handle: equal names, equal handles.
    u32 GetNameHandle() const { return m_kName.m_uValue; }
    u32 GetState() const;
    i32 GetId() const;
    bool IsLooped() const;
    i32 GetPriority() const;
    f32 GetWeight() const;
    // The duration in key time; 0 without an engine sequence.
    f32 GetLength() const;
    // The duration over the frequency: one pass in seconds (0 at frequency 0).
    f32 GetTimeRatio() const;
    f32 GetFrequency() const;
    f32 GetOffset() const;
    f32 GetEaseStartTime() const;
    f32 GetEaseEndTime() const;
    f32 GetStartFrame() const;
    f32 GetLastTime() const;
    f32 GetUnboundedScaledTime() const;
    f32 GetLastScaledTime() const;
    // The key time the last evaluation reached; 0 before the first.
    f32 GetCurrentTime() const;
    void SetFrequency(f32 frequency);
    void SetOffset(f32 offset);
    void SetLastTime(f32 time);
    void SetUnboundedScaledTime(f32 time);
    void SetLastScaledTime(f32 time);
    void SetEaseEndTime(f32 time);
    void SetStartFrame(f32 frame);
    void ReleaseTimeSyncSequence();
    // Advances the engine clock without evaluating.
    void AdvanceTime(f32 time);

    // Stores the weight, 0 when negative; recorded while the manager's replay interface records.
    void SetWeight(f32 weight);
    // The update time, at or after the time, at which the sequence next reaches a key of that name;
    // -3.4028235e38 while the offset is unset or when there is none.
    f32 GetTextKeyTime(const char* name, f32 time) const;
    // Whether the engine deactivated the sequence.
    bool Deactivate(f32 easeOutTime, bool asTransition, bool holdCurrentFrame);
    // Activates this wrapper again on the manager (with a new activation id); whether the engine accepted. A start
    // frame of -3.4028235e38 resumes from the last scaled time; a frequency of -1 keeps the sequence's.
    bool Reactivate(ZrEngineControllerManager* manager, i32 priority, f32 weight, f32 easeInTime, f32 frequency,
                    f32 startFrame, bool blendIn, bool keepTimes);

    //--- sound tags
    void BuildSequenceData();
    // One armed tag per sound key of the data, in key order, at key time / frequency, armed at the time.
    void BuildTags(f32 managerTime);
    // Fires the due tags to the manager's listeners, each at most once an update.
    void UpdateTags(ZrUpdateContext& context);
    u32 GetTagCount() const { return u32(m_kTags.size()); }
    ZrEngineSequenceDataTag* GetTagAt(u32 index) const { return index < m_kTags.size() ? m_kTags[index].Get() : nullptr; }
    // The armed sound-end tags go to the manager's listeners: the sounds started stop.
    void FirePendingEndTags();
    // Tells the manager once and fires the pending end tags; the engine sequence stays for late reads.
    void Detach();
    void ReleaseEngineSequence();

private:
    EnPointer<EnControllerSequence> m_spSequence;
    ZrRefPtr<ZrEngineSequenceData> m_kData;
    ZrEngineControllerManager* m_pManager; // not owned: null once detached
    std::vector<ZrRefPtr<ZrEngineSequenceDataTag>> m_kTags;
    ZrLabel8 m_kName;
};
