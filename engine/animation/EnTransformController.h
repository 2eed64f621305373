// EnTransformController: the single-interpolator controller that moves its target: each valid part of its
// interpolator's transform goes into the target's local transform. Files of older versions name it
// "EnKeyframeController".
#pragma once

#include "engine/animation/EnInterpController.h"

class EnTransformController : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnTransformController)

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // Changes only the target's local translation, rotation and scale; its world data waits for the next update.
    void Update(f32 fTime) override;
    bool IsTransformController() const override { return true; }
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;
    // The target's current transform as a constant evaluator, a pose interpolator or an interpolator's pose.
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;
};
