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
    enum ECycleType : u16
    {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2,
    };

    enum : u16
    {
        FLAG_APP_INIT = 0x0001,
        FLAG_CYCLE_MASK = 0x0006,
        FLAG_ACTIVE = 0x0008,
        FLAG_BACKWARDS = 0x0010,
        FLAG_MANAGER_CONTROLLED = 0x0020,
        FLAG_LOADED = 0x0040, // set by construction and every load: compare scaled times before updating
        FLAG_COMPARE_SCALED = FLAG_LOADED,
        FLAG_BIT7 = 0x0080, // forces the next update; cleared by every load
        FLAG_FORCE_UPDATE = FLAG_BIT7,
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
    // Application time to controller time: frequency, phase, then the key range by cycle type and direction.
    virtual f32 ComputeScaledTime(f32 fTime);
    // Controllers that cache data found on their target forget it here.
    virtual void ClearTargetCache() {}
    // Whether the current target is of the class the controller needs.
    virtual bool HasRequiredTargetType() const = 0;

    // The update gate: true (skip) when inactive, when the time or the scaled time has not moved, unless forced.
    bool SkipUpdate(f32 fTime);
    // Starts every controller of the object, of its properties and of its subtree.
    static void StartAnimations(EnObjectNET* pkObject, f32 fTime);

    EnTimeController* GetNext() const { return m_spNext; }
    void SetNext(EnTimeController* pkNext) { m_spNext = pkNext; }
    EnObjectNET* GetTarget() const { return m_pkTarget; }
    // The target is being destroyed: the controller keeps its chain and becomes targetless (the pointer is not
    // counted, so a controller that outlives its target would otherwise keep a dangling one).
    void ForgetTarget()
    {
        ClearTargetCache();
        m_pkTarget = nullptr;
    }
    u16 GetFlags() const { return m_uFlags; }
    bool IsActive() const { return (m_uFlags & FLAG_ACTIVE) != 0; }
    void SetFlags(u16 uFlags) { m_uFlags = uFlags; }
    ECycleType GetCycleType() const { return ECycleType((m_uFlags & FLAG_CYCLE_MASK) >> 1); }
    void SetCycleType(ECycleType e) { m_uFlags = u16((m_uFlags & ~FLAG_CYCLE_MASK) | ((u16(e) << 1) & FLAG_CYCLE_MASK)); }
    bool GetPlayBackwards() const { return (m_uFlags & FLAG_BACKWARDS) != 0; }
    void SetPlayBackwards(bool b) { m_uFlags = u16(b ? (m_uFlags | FLAG_BACKWARDS) : (m_uFlags & ~FLAG_BACKWARDS)); }
    bool IsAppInit() const { return (m_uFlags & FLAG_APP_INIT) != 0; }
    void SetAppInit(bool b) { m_uFlags = u16(b ? (m_uFlags | FLAG_APP_INIT) : (m_uFlags & ~FLAG_APP_INIT)); }
    f32 GetFrequency() const { return m_fFrequency; }
    void SetFrequency(f32 f) { m_fFrequency = f; }
    f32 GetPhase() const { return m_fPhase; }
    void SetPhase(f32 f) { m_fPhase = f; }
    f32 GetLoKeyTime() const { return m_fLoKeyTime; }
    f32 GetHiKeyTime() const { return m_fHiKeyTime; }
    void SetKeyTimes(f32 fLo, f32 fHi)
    {
        m_fLoKeyTime = fLo;
        m_fHiKeyTime = fHi;
    }
    f32 GetStartTime() const { return m_fStartTime; }
    f32 GetLastTime() const { return m_fLastTime; }
    f32 GetLastScaledTime() const { return m_fLastScaledTime; }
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
    f32 m_fLastScaledTime;
    EnObjectNET* m_pkTarget = nullptr; // not counted
    EnPointer<EnTimeController> m_spNext;
};
