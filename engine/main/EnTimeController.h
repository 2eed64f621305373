// EnTimeController: the abstract base of everything that animates an engine object; controllers of one target form a
// chain through their next references.
#pragma once

#include "engine/main/EnObject.h"

class EnObjectNET;

class EnTimeController : public EnObject
{
    EN_DECLARE_RTTI(EnTimeController)
    EN_DECLARE_STREAM

public:
    enum : u16
    {
        FLAG_APP_INIT = 0x0001,
        FLAG_CYCLE_MASK = 0x0006,
        FLAG_ACTIVE = 0x0008,
        FLAG_BACKWARDS = 0x0010,
        FLAG_LOADED = 0x0040,
        FLAG_BIT7 = 0x0080,
        DEFAULT_FLAGS = 0x004C,
    };

    EnTimeController();
    ~EnTimeController() override;

    virtual void Start(f32 fTime);
    virtual void Stop();
    // Each concrete controller updates its target.
    virtual void Update(f32 fTime) = 0;
    // Leaves the old target's chain and joins the new one's.
    virtual void SetTarget(EnObjectNET* pkTarget);
    // A controller answering false is left out of the saved chain.
    virtual bool IsStreamable() const { return true; }
    // Whether the controller moves its target (the scene graph then cannot treat it as rigid).
    virtual bool IsTransformController() const { return false; }

    EnTimeController* GetNext() const { return m_spNext; }
    void SetNext(EnTimeController* pkNext) { m_spNext = pkNext; }
    EnObjectNET* GetTarget() const { return m_pkTarget; }
    u16 GetFlags() const { return m_uFlags; }
    bool IsActive() const { return (m_uFlags & FLAG_ACTIVE) != 0; }
    // The first streamable controller of the chain after this one.
    EnTimeController* GetNextStreamable() const;

    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

    u16 m_uFlags = DEFAULT_FLAGS;
    f32 m_fFrequency = 1.0f;
    f32 m_fPhase = 0.0f;
    f32 m_fLoKeyTime;
    f32 m_fHiKeyTime;
    f32 m_fStartTime;
    f32 m_fLastTime;
    f32 m_fScaledTime = 0.0f;
    EnObjectNET* m_pkTarget = nullptr; // not counted
    EnPointer<EnTimeController> m_spNext;
};
