// EnAnimationSDM: registration of the animation library with the static data manager and the scene-file loader.
#include "engine/animation/EnAnimationSDM.h"

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTransformData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnStream.h"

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
    {"EnSequenceData", &EnSequenceData::CreateObject},   {"EnFloatData", &EnFloatData::CreateObject},
    {"EnPosData", &EnPosData::CreateObject},             {"EnRotData", &EnRotData::CreateObject},
    {"EnColorData", &EnColorData::CreateObject},         {"EnBoolData", &EnBoolData::CreateObject},
    {"EnVisData", &EnBoolData::CreateObject},            {"EnTransformData", &EnTransformData::CreateObject},
    {"EnKeyframeData", &EnTransformData::CreateObject},
    {"EnTransformInterpolator", &EnTransformInterpolator::CreateObject},
    {"EnQuaternionInterpolator", &EnQuaternionInterpolator::CreateObject},
    {"EnPoint3Interpolator", &EnPoint3Interpolator::CreateObject},
    {"EnFloatInterpolator", &EnFloatInterpolator::CreateObject},
    {"EnColorInterpolator", &EnColorInterpolator::CreateObject},
    {"EnBoolInterpolator", &EnBoolInterpolator::CreateObject},
    {"EnBoolTimelineInterpolator", &EnBoolTimelineInterpolator::CreateObject},
    {"EnBSplineData", &EnBSplineData::CreateObject},
    {"EnBSplineBasisData", &EnBSplineBasisData::CreateObject},
    {"EnBlendTransformInterpolator", &EnBlendTransformInterpolator::CreateObject},
    {"EnBlendQuaternionInterpolator", &EnBlendQuaternionInterpolator::CreateObject},
    {"EnBlendPoint3Interpolator", &EnBlendPoint3Interpolator::CreateObject},
    {"EnBlendFloatInterpolator", &EnBlendFloatInterpolator::CreateObject},
    {"EnBlendColorInterpolator", &EnBlendColorInterpolator::CreateObject},
    {"EnBlendBoolInterpolator", &EnBlendBoolInterpolator::CreateObject},
};
} // namespace

EnAnimationSDM::EnAnimationSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnAnimation", &EnAnimationSDM::Init, &EnAnimationSDM::Shutdown, "EnMain");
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
}

void EnAnimationSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    for (const char* pcName : TRANSFORM_NAMES)
        EnStream::UnregisterCreateFunction(pcName);
    for (const auto& kClass : CLASSES)
        EnStream::UnregisterCreateFunction(kClass.m_pcName);
    s_bInitialized = false;
}

bool EnAnimationSDM::IsInitialized()
{
    return s_bInitialized;
}
