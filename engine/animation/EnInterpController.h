// EnInterpController, EnSingleInterpController: the bases of the controllers that ask interpolators for values and
// write them into their target; a controller sequence may bind one and then push values into it instead. The typed
// bases (bool, float, point3) make pose interpolators, pose evaluators and blend interpolators from the target's
// current value.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnTimeController.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnBoolInterpController{"EnBoolInterpController", &EnSingleInterpController};
} // namespace EnClassRecords

class EnBlendInterpolator;
class EnControllerSequence;
class EnEvaluator;
class EnEvaluatorSPData;

class EnInterpController : public EnTimeController
{
    EN_DECLARE_RTTI(EnInterpController)

public:
    static constexpr u16 INVALID_INDEX = 0xFFFF;

    // Not manager controlled until a sequence binds it.
    EnInterpController();

    bool IsManagerControlled() const { return (m_uFlags & FLAG_MANAGER_CONTROLLED) != 0; }
    void SetManagerControlled(bool b)
    {
        m_uFlags = u16(b ? (m_uFlags | FLAG_MANAGER_CONTROLLED) : (m_uFlags & ~FLAG_MANAGER_CONTROLLED));
    }
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    virtual u16 GetInterpolatorCount() const = 0;
    virtual const char* GetInterpolatorID(u16 uIndex) const = 0;
    // INVALID_INDEX when no interpolator has the ID.
    virtual u16 GetInterpolatorIndex(const EnFixedString& kID) const = 0;
    virtual EnInterpolator* GetInterpolator(u16 uIndex) const = 0;
    virtual void SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) = 0;
    // The key times from the interpolators; nothing while manager controlled.
    virtual void ResetTimeExtrema();
    // Tells apart controllers of one class on one target (null for most).
    virtual const char* GetCtlrID() { return nullptr; }
    // A value straight from an evaluator's record (referenced pose items).
    virtual bool UpdateValueFromEvaluator(f32, EnControllerSequence*, EnEvaluator*, EnEvaluatorSPData**, u16)
    {
        return false;
    }
    // The values a sequence pushes, or the controller's own interpolator gives; false for a type not taken.
    virtual bool UpdateValue(f32, const EnQuaternion&, u16) { return false; }
    virtual bool UpdateValue(f32, const EnPoint3&, u16) { return false; }
    virtual bool UpdateValue(f32, const EnColorA&, u16) { return false; }
    virtual bool UpdateValue(f32, f32, u16) { return false; }
    virtual bool UpdateValue(f32, bool, u16) { return false; }
    // The target's current value as an evaluator, an interpolator, or written into an interpolator of the type.
    virtual EnEvaluator* CreatePoseEvaluator(u16 uIndex) = 0;
    virtual EnInterpolator* CreatePoseInterpolator(u16 uIndex) = 0;
    virtual void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) = 0;
    virtual EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                         u8 uArraySize) const = 0;
    virtual void GuaranteeTimeRange(f32 fStart, f32 fEnd) = 0;
    virtual bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const = 0;
};

// One interpolator (or none: a controller without one changes nothing).
class EnSingleInterpController : public EnInterpController
{
    EN_DECLARE_RTTI(EnSingleInterpController)
    EN_DECLARE_STREAM

public:
    u16 GetInterpolatorCount() const override { return 1; }
    const char* GetInterpolatorID(u16) const override { return nullptr; }
    // Index 0 for any ID: a sequence binds the controller whatever interpolator its tag names.
    u16 GetInterpolatorIndex(const EnFixedString&) const override { return 0; }
    EnInterpolator* GetInterpolator(u16 = 0) const override { return m_spInterpolator; }
    // Replaces the interpolator as it is: callers ask InterpolatorIsCorrectType first.
    void SetInterpolator(EnInterpolator* pkInterpolator, u16 = 0) override { m_spInterpolator = pkInterpolator; }
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    // Whether an object can be this controller's target.
    virtual bool IsRequiredTargetType(EnObjectNET* pkTarget) const = 0;
    bool HasRequiredTargetType() const override { return IsRequiredTargetType(m_pkTarget); }
    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    // The base copy, then the interpolator cloned once per cloning.
    void CopyMembers(EnSingleInterpController* pkClone, EnCloningProcess& kProcess);
    // The update flow's common steps: false when the update is skipped or the controller has no interpolator.
    bool ShouldUpdate(f32 fTime);

    EnPointer<EnInterpolator> m_spInterpolator;
};

// The typed bases: the target's value of the class's type makes the pose objects.
class EnBoolInterpController : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnBoolInterpController)

public:
    virtual bool GetTargetValue() const = 0;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
};

class EnFloatInterpController : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnFloatInterpController)

public:
    virtual f32 GetTargetValue() const = 0;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;

protected:
    // The update flow with the float path: the interpolator's value goes through UpdateValue.
    void UpdateFromInterpolator(f32 fTime);
};

class EnPoint3InterpController : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnPoint3InterpController)

public:
    virtual EnPoint3 GetTargetValue() const = 0;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;

protected:
    void UpdateFromInterpolator(f32 fTime);
};
