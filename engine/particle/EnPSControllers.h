// The particle controllers: time controllers that drive one setting of a named force or emitter of their particle
// system from an interpolator, the emit-particles controller that makes an emitter emit at frame-independent birth
// times, and the reset-on-loop controller that empties its system when its time wraps.
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/main/EnSharedString.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnPSEmitterCtlr{"EnPSEmitterCtlr", &EnSingleInterpController};
inline constexpr EnRTTI EnPSEmitterFloatCtlr{"EnPSEmitterFloatCtlr", &EnPSEmitterCtlr};
inline constexpr EnRTTI EnPSEmitParticlesCtlr{"EnPSEmitParticlesCtlr", &EnPSEmitterCtlr};
inline constexpr EnRTTI EnPSResetOnLoopCtlr{"EnPSResetOnLoopCtlr", &EnTimeController};
inline constexpr EnRTTI EnPSGravityStrengthCtlr{"EnPSGravityStrengthCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSFieldMagnitudeCtlr{"EnPSFieldMagnitudeCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSFieldAttenuationCtlr{"EnPSFieldAttenuationCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSFieldMaxDistanceCtlr{"EnPSFieldMaxDistanceCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSAirFieldAirFrictionCtlr{"EnPSAirFieldAirFrictionCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSAirFieldInheritedVelocityCtlr{"EnPSAirFieldInheritedVelocityCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSAirFieldSpreadCtlr{"EnPSAirFieldSpreadCtlr", &EnPSForceFloatCtlr};
inline constexpr EnRTTI EnPSForceActiveCtlr{"EnPSForceActiveCtlr", &EnPSForceBoolCtlr};
inline constexpr EnRTTI EnPSEmitterSpeedCtlr{"EnPSEmitterSpeedCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterRadiusCtlr{"EnPSEmitterRadiusCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterLifeSpanCtlr{"EnPSEmitterLifeSpanCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterDeclinationCtlr{"EnPSEmitterDeclinationCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterDeclinationVarCtlr{"EnPSEmitterDeclinationVarCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterPlanarAngleCtlr{"EnPSEmitterPlanarAngleCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterPlanarAngleVarCtlr{"EnPSEmitterPlanarAngleVarCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterRotAngleCtlr{"EnPSEmitterRotAngleCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterRotAngleVarCtlr{"EnPSEmitterRotAngleVarCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterRotSpeedCtlr{"EnPSEmitterRotSpeedCtlr", &EnPSEmitterFloatCtlr};
inline constexpr EnRTTI EnPSEmitterRotSpeedVarCtlr{"EnPSEmitterRotSpeedVarCtlr", &EnPSEmitterFloatCtlr};
} // namespace EnClassRecords

class EnBoolInterpolator;
class EnFloatInterpolator;
class EnPSEmitter;
class EnPSForce;
class EnPSParticleSystem;

// A controller of one named force of its particle system's forces step.
class EnPSForceCtlr : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnPSForceCtlr)
    EN_DECLARE_STREAM

public:
    EnPSForceCtlr() = default;
    explicit EnPSForceCtlr(const EnFixedString& kName) : m_kForceName(kName) {}

    const EnFixedString& GetForceName() const { return m_kForceName; }
    void SetForceName(const EnFixedString& k);
    EnPSForce* GetForce() const { return m_pkForce; }
    // The force of the name in a particle system's forces step, or null.
    static EnPSForce* FindForceIn(EnObjectNET* pkTarget, const EnFixedString& kName);

    void SetTarget(EnObjectNET* pkTarget) override;
    void ClearTargetCache() override { m_pkForce = nullptr; }
    void PostLinkObject(EnStream& kStream) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;
    // Whether a sequence may bind this controller to the target: a particle system holding a force of the name
    // and of the class the controller drives.
    bool AcceptsTarget(EnObjectNET* pkTarget) const;
    // The class of force a concrete controller drives.
    virtual bool AcceptsForce(EnPSForce* pkForce) const = 0;

protected:
    void CopyMembers(EnPSForceCtlr* pkClone, EnCloningProcess& kProcess);

    EnFixedString m_kForceName;
    EnPSForce* m_pkForce = nullptr; // not counted: the forces step keeps the force
};

class EnPSForceFloatCtlr : public EnPSForceCtlr
{
    EN_DECLARE_RTTI(EnPSForceFloatCtlr)

public:
    using EnPSForceCtlr::EnPSForceCtlr;
    using EnInterpController::UpdateValue;
    // Both do nothing without a resolved force of the driven class (0 is read then).
    virtual f32 GetTargetFloat() const = 0;
    virtual void SetTargetFloat(f32 f) = 0;

    void Update(f32 fTime) override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

class EnPSForceBoolCtlr : public EnPSForceCtlr
{
    EN_DECLARE_RTTI(EnPSForceBoolCtlr)

public:
    using EnPSForceCtlr::EnPSForceCtlr;
    using EnInterpController::UpdateValue;
    virtual bool GetTargetBool() const = 0;
    virtual void SetTargetBool(bool b) = 0;

    void Update(f32 fTime) override;
    bool UpdateValue(f32 fTime, bool bValue, u16 uIndex) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

// A controller of one named emitter of its particle system.
class EnPSEmitterCtlr : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnPSEmitterCtlr)
    EN_DECLARE_STREAM

public:
    EnPSEmitterCtlr() = default;
    explicit EnPSEmitterCtlr(const EnFixedString& kName) : m_kEmitterName(kName) {}

    const EnFixedString& GetEmitterName() const { return m_kEmitterName; }
    void SetEmitterName(const EnFixedString& k);
    EnPSEmitter* GetEmitter() const { return m_pkEmitter; }

    void SetTarget(EnObjectNET* pkTarget) override;
    void ClearTargetCache() override { m_pkEmitter = nullptr; }
    void PostLinkObject(EnStream& kStream) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;
    bool AcceptsTarget(EnObjectNET* pkTarget) const;

protected:
    void CopyMembers(EnPSEmitterCtlr* pkClone, EnCloningProcess& kProcess);
    void Resolve();

    EnFixedString m_kEmitterName;
    EnPSEmitter* m_pkEmitter = nullptr; // not counted: the system keeps its emitters
};

class EnPSEmitterFloatCtlr : public EnPSEmitterCtlr
{
    EN_DECLARE_RTTI(EnPSEmitterFloatCtlr)

public:
    using EnPSEmitterCtlr::EnPSEmitterCtlr;
    using EnInterpController::UpdateValue;
    virtual f32 GetTargetFloat() const = 0;
    virtual void SetTargetFloat(f32 f) = 0;

    void Update(f32 fTime) override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

#define EN_DECLARE_PS_VALUE_CTLR(className, baseName, type, getName, setName, extra)                               \
    class className : public baseName                                                                              \
    {                                                                                                              \
        EN_DECLARE_RTTI(className)                                                                                 \
                                                                                                                   \
    public:                                                                                                        \
        using baseName::baseName;                                                                                  \
        static EnObject* CreateObject(const char* const*, u32);                                                    \
        EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                \
        void GetViewerStrings(EnViewerStringArray* pkStrings) override;                                            \
        type getName() const override;                                                                             \
        void setName(type v) override;                                                                             \
        extra                                                                                                      \
    };

#define EN_PS_FORCE_TEST bool AcceptsForce(EnPSForce* pkForce) const override;
#define EN_PS_NO_TEST
#define EN_DECLARE_PS_FORCE_FLOAT_CTLR(className)                                                                  \
    EN_DECLARE_PS_VALUE_CTLR(className, EnPSForceFloatCtlr, f32, GetTargetFloat, SetTargetFloat, EN_PS_FORCE_TEST)
#define EN_DECLARE_PS_EMITTER_FLOAT_CTLR(className)                                                                \
    EN_DECLARE_PS_VALUE_CTLR(className, EnPSEmitterFloatCtlr, f32, GetTargetFloat, SetTargetFloat, EN_PS_NO_TEST)

EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSGravityStrengthCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSFieldMagnitudeCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSFieldAttenuationCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSFieldMaxDistanceCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSAirFieldAirFrictionCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSAirFieldInheritedVelocityCtlr)
EN_DECLARE_PS_FORCE_FLOAT_CTLR(EnPSAirFieldSpreadCtlr)
EN_DECLARE_PS_VALUE_CTLR(EnPSForceActiveCtlr, EnPSForceBoolCtlr, bool, GetTargetBool, SetTargetBool, EN_PS_FORCE_TEST)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterSpeedCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRadiusCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterLifeSpanCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterDeclinationCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterDeclinationVarCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterPlanarAngleCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterPlanarAngleVarCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotAngleCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotAngleVarCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotSpeedCtlr)
EN_DECLARE_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotSpeedVarCtlr)

#undef EN_DECLARE_PS_VALUE_CTLR
#undef EN_PS_FORCE_TEST
#undef EN_PS_NO_TEST
#undef EN_DECLARE_PS_FORCE_FLOAT_CTLR
#undef EN_DECLARE_PS_EMITTER_FLOAT_CTLR

// Makes its emitter emit: the birth rate (index 0, particles per second) while the emitter-active switch (index 1)
// is on, every particle with the age it has at the update, so emission does not depend on the frame rate.
class EnPSEmitParticlesCtlr : public EnPSEmitterCtlr
{
    EN_DECLARE_RTTI(EnPSEmitParticlesCtlr)
    EN_DECLARE_STREAM

public:
    using EnInterpController::UpdateValue;
    EnPSEmitParticlesCtlr() = default;
    explicit EnPSEmitParticlesCtlr(const EnFixedString& kName) : EnPSEmitterCtlr(kName) {}
    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    EnInterpolator* GetEmitterActiveInterpolator() const { return m_spActive; }
    void SetEmitterActiveInterpolator(EnInterpolator* pk) { m_spActive = pk; }
    // Emits the particles born at S0 + k / B (k = 1, 2, ...) after L and not after min(S1, N), at time E.
    void EmitForSpan(f32 fE, f32 fN, f32 fL, f32 fS0, f32 fS1, f32 fB);

    void Start(f32 fTime) override;
    void Stop() override;
    void Update(f32 fTime) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    u16 GetInterpolatorCount() const override { return 2; }
    const char* GetInterpolatorID(u16 uIndex) const override;
    u16 GetInterpolatorIndex(const EnFixedString& kID) const override;
    EnInterpolator* GetInterpolator(u16 uIndex = 0) const override;
    void SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex = 0) override;
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator*, u16) override {}
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;

private:
    void EmitFromInterpolators();

    EnPointer<EnInterpolator> m_spActive;
    EnFloatInterpolator* m_pkLastBirthRate = nullptr;
    f32 m_fLastEmission = -3.4028235e38f;
    bool m_bLastActive = false;
    std::vector<f32> m_kAges;
};

// Empties its particle system each time its scaled time wraps back, and always loops.
class EnPSResetOnLoopCtlr : public EnTimeController
{
    EN_DECLARE_RTTI(EnPSResetOnLoopCtlr)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void Update(f32 fTime) override;
    bool HasRequiredTargetType() const override;

private:
    f32 m_fLastScaled = -3.4028235e38f;
};
