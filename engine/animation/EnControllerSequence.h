// EnControllerSequence: one playing instance of a sequence's data inside a controller manager: the key time it has
// reached from the manager's update time (frequency, offset, start frame, loop or clamp), its ease and blend states
// with their weight factors, and the "morph:" synchronisation with a partner. Made and recycled by its manager.
#pragma once

#include "engine/animation/EnPoseBuffer.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnObject.h"

#include <vector>

class EnControllerManager;
class EnControllerSequence;

namespace EnClassRecords
{
inline constexpr EnRTTI EnControllerSequence{"EnControllerSequence", &EnObject};
} // namespace EnClassRecords

// Told when a sequence changes state.
class EnSequenceStateListener
{
public:
    virtual ~EnSequenceStateListener() = default;
    virtual void OnStateChanged(EnControllerSequence* pkSequence, u32 uState) = 0;
};

class EnControllerSequence : public EnObject
{
    EN_DECLARE_RTTI(EnControllerSequence)

public:
    enum EState : u32
    {
        INACTIVE = 0,
        ANIMATING = 1,
        EASINGIN = 2,
        EASINGOUT = 3,
        TRANSSOURCE = 4, // blend source
        TRANSDEST = 5,   // blend target
        MORPHSOURCE = 6, // sync source
    };
    // The most negative finite float: a time that is not set.
    static constexpr f32 UNSET = -3.4028235e38f;

    // Takes duration, cycle type and frequency from the data.
    explicit EnControllerSequence(EnSequenceData* pkData = nullptr);
    ~EnControllerSequence() override;

    // From the inactive state only; false with a partner that would close a chain or whose "morph:" keys differ.
    bool Activate(i32 iPriority, f32 fWeight, f32 fEaseInTime, EnControllerSequence* pkTimeSyncPartner,
                  f32 fStartTime, bool bBlendIn, bool bNotify);
    bool Deactivate(f32 fEaseOutTime, bool bAsTransition, bool bHoldCurrentFrame, bool bNotify);
    // Advances the state machine and, when asked, the key time it evaluates at.
    void Update(f32 fTime, u16 usLOD, bool bEvaluate);

    // Through the owner: the destination fades in (held at its start frame) while this one fades out frozen.
    EnControllerSequence* StartBlend(EnSequenceData* pkDestination, f32 fDuration, f32 fDestStartTime, i32 iPriority,
                                     f32 fSourceWeight, f32 fDestWeight, EnControllerSequence* pkDestTimeSync,
                                     f32 fDestFrequency);
    // Through the owner: the destination fades in keeping the "morph:" keys of both aligned; null when they differ.
    EnControllerSequence* StartMorph(EnSequenceData* pkDestination, f32 fDuration, i32 iPriority, f32 fSourceWeight,
                                     f32 fDestWeight, f32 fDestFrequency);
    f32 ComputeScaledTime(f32 fTime, bool bStore);
    f32 GetTimeOfNextKey(const EnTextKeyFilter* pkFilter, f32 fTime);
    f32 FindSyncedTime(EnControllerSequence* pkOther, f32 fOtherTime);
    bool CanSyncTo(const EnControllerSequence* pkOther) const;
    void ResetForPool();

    // Listeners of this activation; the manager copies its data's registrations in.
    void AddStateListener(EnSequenceStateListener* pkListener);
    void RemoveStateListener(EnSequenceStateListener* pkListener);
    u32 GetStateListenerCount() const { return u32(m_kListeners.size()); }

    u32 GetState() const { return m_eState; }
    i32 GetActivationID() const { return m_iActivationID; }
    void SetActivationID(i32 i) { m_iActivationID = i; }
    EnControllerManager* GetOwner() const { return m_pkOwner; }
    void SetOwner(EnControllerManager* pk) { m_pkOwner = pk; }
    EnSequenceData* GetSequenceData() const { return m_spSeqData; }
    EnTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    EnPoseBuffer* GetPoseBuffer() const { return m_spPoseBuffer; }
    void SetPoseBuffer(EnPoseBuffer* pk) { m_spPoseBuffer = pk; }
    EnScratchPad* GetScratchPad() const { return m_spScratchPad; }
    void SetScratchPad(EnScratchPad* pk) { m_spScratchPad = pk; }
    EnControllerSequence* GetTimeSyncPartner() const { return m_spPartner; }
    void ReleaseTimeSyncPartner() { m_spPartner = nullptr; }
    i32 GetPriority() const { return m_iPriority; }
    f32 GetWeight() const { return m_fWeight; }
    void SetWeight(f32 f) { m_fWeight = f < 0.0f ? 0.0f : f; }
    f32 GetTransitionSpinner() const { return m_fTransSpinner; }
    f32 GetEaseSpinner() const { return m_fEaseSpinner; }
    f32 GetDuration() const { return m_fDuration; }
    u32 GetCycleType() const { return m_uCycleType; }
    f32 GetFrequency() const { return m_fFrequency; }
    void SetFrequency(f32 f) { m_fFrequency = f; }
    f32 GetLastTime() const { return m_fLastTime; }
    void SetLastTime(f32 f) { m_fLastTime = f; }
    f32 GetUnboundedScaledTime() const { return m_fUnboundedTime; }
    void SetUnboundedScaledTime(f32 f) { m_fUnboundedTime = f; }
    f32 GetLastScaledTime() const { return m_fLastScaledTime; }
    void SetLastScaledTime(f32 f) { m_fLastScaledTime = f; }
    f32 GetOffset() const { return m_fOffset; }
    void SetOffset(f32 f) { m_fOffset = f; }
    f32 GetEaseStartTime() const { return m_fEaseStart; }
    f32 GetEaseEndTime() const { return m_fEaseEnd; }
    void SetEaseEndTime(f32 f) { m_fEaseEnd = f; }
    f32 GetStartFrame() const { return m_fStartFrame; }
    void SetStartFrame(f32 f) { m_fStartFrame = f; }
    bool GetHoldStartFrame() const { return m_bHoldStartFrame; }
    // The manager's restart of a sequence it turns over to a blend.
    void RestartPlaying(i32 iPriority, f32 fWeight);
    void SetState(u32 u) { m_eState = u; }

private:
    friend class EnControllerManager;
    void Notify();

    i32 m_iActivationID = 0;
    EnControllerManager* m_pkOwner = nullptr;
    EnPointer<EnPoseBuffer> m_spPoseBuffer;
    EnPointer<EnScratchPad> m_spScratchPad;
    EnPointer<EnSequenceData> m_spSeqData;
    EnPointer<EnTextKeyExtraData> m_spTextKeys;
    i32 m_iPriority = 0;
    f32 m_fWeight = 1.0f;
    f32 m_fTransSpinner = 0.0f;
    f32 m_fEaseSpinner = 0.0f;
    f32 m_fDuration = 0.0f;
    u32 m_uCycleType = EnSequenceData::LOOP;
    f32 m_fFrequency = 1.0f;
    f32 m_fLastTime = UNSET;
    f32 m_fUnboundedTime = UNSET;
    f32 m_fLastScaledTime = UNSET;
    u32 m_eState = INACTIVE;
    f32 m_fOffset = UNSET;
    f32 m_fEaseStart = UNSET;
    f32 m_fEaseEnd = UNSET;
    f32 m_fStartFrame = UNSET;
    bool m_bHoldStartFrame = false;
    EnPointer<EnControllerSequence> m_spPartner;
    std::vector<EnSequenceStateListener*> m_kListeners;
};
