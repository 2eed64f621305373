// EnInterpController, EnSingleInterpController: the bases of the controllers that ask interpolators for values and
// write them into their target; a controller sequence may bind one and then push values into it instead.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/main/EnTimeController.h"

class EnInterpController : public EnTimeController
{
    EN_DECLARE_RTTI(EnInterpController)

public:
    // Not manager controlled until a sequence binds it.
    EnInterpController();

    bool IsManagerControlled() const { return (m_uFlags & FLAG_MANAGER_CONTROLLED) != 0; }
    void SetManagerControlled(bool b)
    {
        m_uFlags = u16(b ? (m_uFlags | FLAG_MANAGER_CONTROLLED) : (m_uFlags & ~FLAG_MANAGER_CONTROLLED));
    }
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

// One interpolator (or none: a controller without one changes nothing).
class EnSingleInterpController : public EnInterpController
{
    EN_DECLARE_RTTI(EnSingleInterpController)
    EN_DECLARE_STREAM

public:
    EnInterpolator* GetInterpolator() const { return m_spInterpolator; }
    // Replaces the interpolator as it is: callers ask InterpolatorIsCorrectType first.
    void SetInterpolator(EnInterpolator* pkInterpolator) { m_spInterpolator = pkInterpolator; }
    // Whether the controller can take the interpolator's value type.
    virtual bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator) const = 0;
    // Whether an object can be this controller's target.
    virtual bool IsRequiredTargetType(EnObjectNET* pkTarget) const = 0;
    bool HasRequiredTargetType() const override { return IsRequiredTargetType(m_pkTarget); }
    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    // The base copy, then the interpolator cloned once per cloning.
    void CopyMembers(EnSingleInterpController* pkClone, EnCloningProcess& kProcess);

    EnPointer<EnInterpolator> m_spInterpolator;
};
