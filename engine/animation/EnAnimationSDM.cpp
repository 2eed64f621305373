// EnAnimationSDM: registration of the animation library with the static data manager and the scene-file loader.
#include "engine/animation/EnAnimationSDM.h"

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnBoneLODController.h"
#include "engine/animation/EnBSplineEvaluators.h"
#include "engine/animation/EnBSplineInterpolators.h"
#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnExtraDataControllers.h"
#include "engine/animation/EnGeomMorpherController.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnLookAtEvaluator.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnMorphData.h"
#include "engine/animation/EnMorphWeightsController.h"
#include "engine/animation/EnPathEvaluator.h"
#include "engine/animation/EnPathInterpolator.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnStringPalette.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/animation/EnTransformData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;
// Older files name the transform controller by its former name.
const char* const TRANSFORM_NAMES[] = {"EnTransformController", "EnKeyframeController"};

// The create functions of the library's streamable classes; older names create their present classes.
const struct
{
    const char* m_pcName;
    EnCreateFunction m_pfnCreate;
} CLASSES[] = {
    {"EnSequenceData", &EnSequenceData::CreateObject},   {"EnControllerSequence", &EnSequenceData::CreateObject},
    {"EnTextKeyExtraData", &EnTextKeyExtraData::CreateObject},
    {"EnStringPalette", &EnStringPalette::CreateObject},
    {"EnFloatData", &EnFloatData::CreateObject},
    {"EnPosData", &EnPosData::CreateObject},             {"EnRotData", &EnRotData::CreateObject},
    {"EnColorData", &EnColorData::CreateObject},         {"EnBoolData", &EnBoolData::CreateObject},
    {"EnVisData", &EnBoolData::CreateObject},            {"EnTransformData", &EnTransformData::CreateObject},
    {"EnKeyframeData", &EnTransformData::CreateObject},    {"EnMorphData", &EnMorphData::CreateObject},
    {"EnPoseBinding", &EnPoseBinding::CreateObject},
    {"EnBoneLODController", &EnBoneLODController::CreateObject},
    {"EnControllerManager", &EnControllerManager::CreateObject},
    {"EnTransformInterpolator", &EnTransformInterpolator::CreateObject},
    {"EnQuaternionInterpolator", &EnQuaternionInterpolator::CreateObject},
    {"EnPoint3Interpolator", &EnPoint3Interpolator::CreateObject},
    {"EnFloatInterpolator", &EnFloatInterpolator::CreateObject},
    {"EnColorInterpolator", &EnColorInterpolator::CreateObject},
    {"EnBoolInterpolator", &EnBoolInterpolator::CreateObject},
    {"EnBoolTimelineInterpolator", &EnBoolTimelineInterpolator::CreateObject},
    {"EnBSplineData", &EnBSplineData::CreateObject},
    {"EnBSplineBasisData", &EnBSplineBasisData::CreateObject},
    {"EnBSplineTransformInterpolator", &EnBSplineTransformInterpolator::CreateObject},
    {"EnBSplineCompTransformInterpolator", &EnBSplineCompTransformInterpolator::CreateObject},
    {"EnBSplinePoint3Interpolator", &EnBSplinePoint3Interpolator::CreateObject},
    {"EnBSplineCompPoint3Interpolator", &EnBSplineCompPoint3Interpolator::CreateObject},
    {"EnBSplineFloatInterpolator", &EnBSplineFloatInterpolator::CreateObject},
    {"EnBSplineCompFloatInterpolator", &EnBSplineCompFloatInterpolator::CreateObject},
    {"EnBSplineColorInterpolator", &EnBSplineColorInterpolator::CreateObject},
    {"EnBSplineCompColorInterpolator", &EnBSplineCompColorInterpolator::CreateObject},
    {"EnBSplineTransformEvaluator", &EnBSplineTransformEvaluator::CreateObject},
    {"EnBSplineCompTransformEvaluator", &EnBSplineCompTransformEvaluator::CreateObject},
    {"EnBSplinePoint3Evaluator", &EnBSplinePoint3Evaluator::CreateObject},
    {"EnBSplineCompPoint3Evaluator", &EnBSplineCompPoint3Evaluator::CreateObject},
    {"EnBSplineFloatEvaluator", &EnBSplineFloatEvaluator::CreateObject},
    {"EnBSplineCompFloatEvaluator", &EnBSplineCompFloatEvaluator::CreateObject},
    {"EnBSplineColorEvaluator", &EnBSplineColorEvaluator::CreateObject},
    {"EnBSplineCompColorEvaluator", &EnBSplineCompColorEvaluator::CreateObject},
    {"EnLookAtInterpolator", &EnLookAtInterpolator::CreateObject},
    {"EnPathInterpolator", &EnPathInterpolator::CreateObject},
    {"EnBlendTransformInterpolator", &EnBlendTransformInterpolator::CreateObject},
    {"EnBlendQuaternionInterpolator", &EnBlendQuaternionInterpolator::CreateObject},
    {"EnBlendPoint3Interpolator", &EnBlendPoint3Interpolator::CreateObject},
    {"EnBlendFloatInterpolator", &EnBlendFloatInterpolator::CreateObject},
    {"EnBlendColorInterpolator", &EnBlendColorInterpolator::CreateObject},
    {"EnBlendBoolInterpolator", &EnBlendBoolInterpolator::CreateObject},
    {"EnTransformEvaluator", &EnTransformEvaluator::CreateObject},
    {"EnQuaternionEvaluator", &EnQuaternionEvaluator::CreateObject},
    {"EnPoint3Evaluator", &EnPoint3Evaluator::CreateObject},
    {"EnFloatEvaluator", &EnFloatEvaluator::CreateObject},
    {"EnColorEvaluator", &EnColorEvaluator::CreateObject},
    {"EnBoolEvaluator", &EnBoolEvaluator::CreateObject},
    {"EnBoolTimelineEvaluator", &EnBoolTimelineEvaluator::CreateObject},
    {"EnConstTransformEvaluator", &EnConstTransformEvaluator::CreateObject},
    {"EnConstQuaternionEvaluator", &EnConstQuaternionEvaluator::CreateObject},
    {"EnConstPoint3Evaluator", &EnConstPoint3Evaluator::CreateObject},
    {"EnConstFloatEvaluator", &EnConstFloatEvaluator::CreateObject},
    {"EnConstColorEvaluator", &EnConstColorEvaluator::CreateObject},
    {"EnConstBoolEvaluator", &EnConstBoolEvaluator::CreateObject},
    {"EnLookAtEvaluator", &EnLookAtEvaluator::CreateObject},
    {"EnPathEvaluator", &EnPathEvaluator::CreateObject},
    {"EnVisController", &EnVisController::CreateObject},
    {"EnAlphaController", &EnAlphaController::CreateObject},
    {"EnMaterialColorController", &EnMaterialColorController::CreateObject},
    {"EnLightDimmerController", &EnLightDimmerController::CreateObject},
    {"EnLightColorController", &EnLightColorController::CreateObject},
    {"EnFlipController", &EnFlipController::CreateObject},
    {"EnTextureTransformController", &EnTextureTransformController::CreateObject},
    {"EnMorphWeightsController", &EnMorphWeightsController::CreateObject},
    {"EnFloatExtraDataController", &EnFloatExtraDataController::CreateObject},
    {"EnFloatsExtraDataController", &EnFloatsExtraDataController::CreateObject},
    {"EnFloatsExtraDataPoint3Controller", &EnFloatsExtraDataPoint3Controller::CreateObject},
    {"EnColorExtraDataController", &EnColorExtraDataController::CreateObject},
    {"EnGeomMorpherController", &EnGeomMorpherController::CreateObject},
    {"EnMultiTargetTransformController", &EnMultiTargetTransformController::CreateObject},
    {"EnSkinningLODController", &EnSkinningLODController::CreateObject},
};

const char* const CONSTANT_TEXTS[EnAnimationSDM::CONSTANT_NAME_COUNT] = {
    "EnFlipController", "EnGeomMorpherController", "EnMorphWeightsController", "EnPSEmitParticlesCtlr",
    "EnTransformController", "BirthRate", "EmitterActive", " NonAccum", "start", "end", "morph:"};
EnFixedString s_akConstantNames[EnAnimationSDM::CONSTANT_NAME_COUNT];
u32 s_uNonAccumLength = 0;
u32 s_uMorphLength = 0;
} // namespace

const EnFixedString& EnAnimationSDM::GetConstantName(EConstantName eName)
{
    static const EnFixedString s_kNull;
    return eName < CONSTANT_NAME_COUNT ? s_akConstantNames[eName] : s_kNull;
}

u32 EnAnimationSDM::GetNonAccumSuffixLength()
{
    return s_uNonAccumLength;
}

u32 EnAnimationSDM::GetMorphPrefixLength()
{
    return s_uMorphLength;
}

EnAnimationSDM::EnAnimationSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnAnimation", &EnAnimationSDM::Init, &EnAnimationSDM::Shutdown,
                                        "EnMesh EnSluice EnMain");
}

void EnAnimationSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    for (const char* pcName : TRANSFORM_NAMES)
        EnStream::RegisterCreateFunction(pcName, &EnTransformController::CreateObject);
    for (const auto& kClass : CLASSES)
        EnStream::RegisterCreateFunction(kClass.m_pcName, kClass.m_pfnCreate);
    // Older files' replaced controllers are converted after each load.
    EnStream::RegisterLoadCallback(&EnMultiTargetTransformController::RemoveLoadCallback);
    EnStream::RegisterLoadCallback(&EnMorphWeightsController::ConvertLoadCallback);
    EnStream::RegisterLoadCallback(&EnBoneLODController::ConvertLoadCallback);
    for (u32 i = 0; i < CONSTANT_NAME_COUNT; ++i)
        s_akConstantNames[i] = CONSTANT_TEXTS[i];
    s_uNonAccumLength = 9;
    s_uMorphLength = 6;
}

void EnAnimationSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    for (const char* pcName : TRANSFORM_NAMES)
        EnStream::UnregisterCreateFunction(pcName);
    for (const auto& kClass : CLASSES)
        EnStream::UnregisterCreateFunction(kClass.m_pcName);
    EnStream::UnregisterLoadCallback(&EnMultiTargetTransformController::RemoveLoadCallback);
    EnStream::UnregisterLoadCallback(&EnMorphWeightsController::ConvertLoadCallback);
    EnStream::UnregisterLoadCallback(&EnBoneLODController::ConvertLoadCallback);
    for (EnFixedString& kName : s_akConstantNames)
        kName = EnFixedString();
    s_uNonAccumLength = s_uMorphLength = 0;
    s_bInitialized = false;
}

bool EnAnimationSDM::IsInitialized()
{
    return s_bInitialized;
}
