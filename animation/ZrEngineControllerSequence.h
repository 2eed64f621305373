// ZrEngineControllerSequence: one animation sequence of an entity's controller manager, as the manager's users see it:
// its interned name, its state (0 inactive, 1 running), its sequence data and the time played. Least form until the
// engine sequences land: it moves nothing, but its time runs over its data's length; the activation callback hears
// its state changes.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/animation/EnSequenceData.h"
#include "rtti/ZrRefObject.h"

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

private:
    ZrLabel8 m_kName;
    const ZrEngineSequenceData* m_pData; // not owned, unless held below
    ZrRefPtr<ZrEngineSequenceData> m_kHeldData;
    f32 m_fCurrentTime = 0.0f;
    f32 m_fFrequency = 1.0f;
    u32 m_uState = STATE_INACTIVE;
    ZrSequenceActivationCallback* m_pCallback = nullptr;
};
