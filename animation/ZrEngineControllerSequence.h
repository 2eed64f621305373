// ZrEngineControllerSequence: one animation sequence of an entity's controller manager, as the manager's users see it:
// its interned name, its state (0 inactive, 1 running) and its sequence data. Least form until the engine sequences
// land: tests and the manager's owner fill it; the activation callback hears its state changes.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

class ZrEngineControllerSequence;

// The data a sequence plays: the engine's sequence-data object, known by its identity and its name.
struct ZrEngineSequenceData
{
    const void* m_pEngineData = nullptr;
    ZrString8 m_strName;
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

    // The interned name's handle: equal names, equal handles.
    u32 GetNameHandle() const { return m_kName.m_uValue; }
    const ZrEngineSequenceData* GetSequenceData() const { return m_pData; }
    u32 GetState() const { return m_uState; }
    // Tells the callback, when one listens.
    void SetState(u32 state);
    void SetActivationCallback(ZrSequenceActivationCallback* callback) { m_pCallback = callback; }

private:
    ZrLabel8 m_kName;
    const ZrEngineSequenceData* m_pData; // not owned
    u32 m_uState = STATE_INACTIVE;
    ZrSequenceActivationCallback* m_pCallback = nullptr;
};
