// The older particle controllers of scene files of older engine versions: a controller of one named older modifier,
// the emitter controller with its birth-rate and visibility interpolators, reset-on-loop and update. They load,
// link, save and compare; they drive nothing (the conversion after the load puts current controllers in their
// place, and a newer file holding them keeps them idle).
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnTimeController.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnPSysEmitterCtlr{"EnPSysEmitterCtlr", &EnPSysModifierCtlr};
inline constexpr EnRTTI EnPSysModifierActiveCtlr{"EnPSysModifierActiveCtlr", &EnPSysModifierBoolCtlr};
inline constexpr EnRTTI EnPSysResetOnLoopCtlr{"EnPSysResetOnLoopCtlr", &EnTimeController};
inline constexpr EnRTTI EnPSysUpdateCtlr{"EnPSysUpdateCtlr", &EnTimeController};
#define EN_PSYS_FLOAT_CTLR_RECORD(name) inline constexpr EnRTTI name{#name, &EnPSysModifierFloatCtlr};
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysAirFieldAirFrictionCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysAirFieldInheritVelocityCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysAirFieldSpreadCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterDeclinationCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterDeclinationVarCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterInitialRadiusCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterLifeSpanCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterPlanarAngleCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterPlanarAngleVarCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysEmitterSpeedCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysFieldAttenuationCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysFieldMagnitudeCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysFieldMaxDistanceCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysGravityStrengthCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysInitialRotAngleCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysInitialRotAngleVarCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysInitialRotSpeedCtlr)
EN_PSYS_FLOAT_CTLR_RECORD(EnPSysInitialRotSpeedVarCtlr)
#undef EN_PSYS_FLOAT_CTLR_RECORD
} // namespace EnClassRecords

class EnPSysModifierCtlr : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnPSysModifierCtlr)
    EN_DECLARE_STREAM

public:
    const EnFixedString& GetModifierName() const { return m_kModifierName; }
    void SetModifierName(const EnFixedString& k) { m_kModifierName = k; }

    // Idle: the conversion replaces it.
    void Update(f32) override {}
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;
    EnEvaluator* CreatePoseEvaluator(u16) override { return nullptr; }
    EnInterpolator* CreatePoseInterpolator(u16) override { return nullptr; }
    void SynchronizePoseInterpolator(EnInterpolator*, u16) override {}
    EnBlendInterpolator* CreateBlendInterpolator(u16, bool, f32, u8) const override { return nullptr; }

protected:
    void CopyModifierCtlrMembers(EnPSysModifierCtlr* pkClone, EnCloningProcess& kProcess);

    EnFixedString m_kModifierName;
};

class EnPSysModifierFloatCtlr : public EnPSysModifierCtlr
{
    EN_DECLARE_RTTI(EnPSysModifierFloatCtlr)

public:
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
};

class EnPSysModifierBoolCtlr : public EnPSysModifierCtlr
{
    EN_DECLARE_RTTI(EnPSysModifierBoolCtlr)

public:
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
};

#define EN_DECLARE_PSYS_CTLR(className, baseName)                                                                  \
    class className : public baseName                                                                              \
    {                                                                                                              \
        EN_DECLARE_RTTI(className)                                                                                 \
                                                                                                                   \
    public:                                                                                                        \
        static EnObject* CreateObject(const char* const*, u32);                                                    \
        EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                \
    };

EN_DECLARE_PSYS_CTLR(EnPSysAirFieldAirFrictionCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysAirFieldInheritVelocityCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysAirFieldSpreadCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterDeclinationCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterDeclinationVarCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterInitialRadiusCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterLifeSpanCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterPlanarAngleCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterPlanarAngleVarCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysEmitterSpeedCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysFieldAttenuationCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysFieldMagnitudeCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysFieldMaxDistanceCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysGravityStrengthCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysInitialRotAngleCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysInitialRotAngleVarCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysInitialRotSpeedCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysInitialRotSpeedVarCtlr, EnPSysModifierFloatCtlr)
EN_DECLARE_PSYS_CTLR(EnPSysModifierActiveCtlr, EnPSysModifierBoolCtlr)

#undef EN_DECLARE_PSYS_CTLR

// The birth rate (interpolator 0) and the emitter's visibility (interpolator 1) of the emitter of the name.
class EnPSysEmitterCtlr : public EnPSysModifierCtlr
{
    EN_DECLARE_RTTI(EnPSysEmitterCtlr)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    u16 GetInterpolatorCount() const override { return 2; }
    u16 GetInterpolatorIndex(const EnFixedString& kID) const override;
    EnInterpolator* GetInterpolator(u16 uIndex = 0) const override;
    void SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex = 0) override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;

private:
    EnPointer<EnInterpolator> m_spVisibility;
};

class EnPSysResetOnLoopCtlr : public EnTimeController
{
    EN_DECLARE_RTTI(EnPSysResetOnLoopCtlr)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void Update(f32) override {}
    bool HasRequiredTargetType() const override;
};

class EnPSysUpdateCtlr : public EnTimeController
{
    EN_DECLARE_RTTI(EnPSysUpdateCtlr)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void Update(f32) override {}
    bool HasRequiredTargetType() const override;
    // It joins its target's chain at the end, so that it runs after every other controller there.
    void SetTarget(EnObjectNET* pkTarget) override;
};
