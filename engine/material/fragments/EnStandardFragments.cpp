// EnStandardFragments: the order of the standard fragment library and the lookup of its generators by name.
#include "engine/material/fragments/EnStandardFragments.h"

#include "engine/material/fragments/EnShadowWriteFragments.h"

#include <cstring>

namespace
{
struct GeneratorEntry
{
    const char* m_pcName;
    EnFragmentGenerator m_pfnGenerator;
};

#define EN_ENTRY(Name) {#Name, &CreateFragment##Name}
const GeneratorEntry LIBRARY_ORDER[EnStandardFragments::FRAGMENT_COUNT] = {
    EN_ENTRY(TransformNormal),
    EN_ENTRY(TransformNBT),
    EN_ENTRY(TransformPosition),
    EN_ENTRY(WorldToTangent),
    EN_ENTRY(TransformSkinnedPosition),
    EN_ENTRY(ProjectPositionWorldToProj),
    EN_ENTRY(ProjectPositionWorldToViewToProj),
    EN_ENTRY(9thOrderSphericalHarmonicLighting),
    EN_ENTRY(CalculateNormalFromColor),
    EN_ENTRY(CalculateParallaxOffset),
    EN_ENTRY(CalculateBumpOffset),
    EN_ENTRY(OffsetUVFloat2),
    EN_ENTRY(OffsetUVFloat3),
    EN_ENTRY(OffsetUVFloat4),
    EN_ENTRY(TexTransformApply),
    EN_ENTRY(ProjectTextureCoordinates),
    EN_ENTRY(TextureRGBSample),
    EN_ENTRY(TextureRGBASample),
    EN_ENTRY(TextureRGBProjectSample),
    EN_ENTRY(TextureRGBCubeSample),
    EN_ENTRY(CalculateFog),
    EN_ENTRY(WorldReflect),
    EN_ENTRY(CalculateViewVector),
    EN_ENTRY(ClippingPlaneTest),
    EN_ENTRY(Light),
    EN_ENTRY(ApplyFog),
    EN_ENTRY(ApplyAlphaTest),
    EN_ENTRY(ComputeShadingCoefficients),
    EN_ENTRY(SplitColorAndOpacity),
    EN_ENTRY(SplitRGBA),
    EN_ENTRY(CompositeFinalRGBColor),
    EN_ENTRY(CompositeFinalRGBAColor),
    EN_ENTRY(AddFloat4),
    EN_ENTRY(AddFloat3),
    EN_ENTRY(AddFloat2),
    EN_ENTRY(AddFloat),
    EN_ENTRY(MultiplyFloat4),
    EN_ENTRY(MultiplyFloat3),
    EN_ENTRY(MultiplyFloat2),
    EN_ENTRY(MultiplyFloat),
    EN_ENTRY(ScaleFloat4),
    EN_ENTRY(ScaleFloat3),
    EN_ENTRY(ScaleFloat2),
    EN_ENTRY(SaturateFloat4),
    EN_ENTRY(SaturateFloat3),
    EN_ENTRY(SaturateFloat2),
    EN_ENTRY(SaturateFloat),
    EN_ENTRY(LerpFloat4),
    EN_ENTRY(LerpFloat3),
    EN_ENTRY(LerpFloat2),
    EN_ENTRY(LerpFloat),
    EN_ENTRY(NormalizeFloat4),
    EN_ENTRY(NormalizeFloat3),
    EN_ENTRY(NormalizeFloat2),
    EN_ENTRY(MultiplyScalarSatAddFloat3),
    EN_ENTRY(MultiplyAddFloat3),
    EN_ENTRY(FloatToFloat3),
    EN_ENTRY(FloatToFloat4),
    EN_ENTRY(Float4ToFloat),
    EN_ENTRY(Float3ToFloat),
    EN_ENTRY(ShadowMap),
    EN_ENTRY(VSMShadowMap),
    EN_ENTRY(PSSMCamDistance),
    EN_ENTRY(PSSMCamDistanceWithTransition),
    EN_ENTRY(PSSMChooseSliceArray),
    EN_ENTRY(PSSMChooseSlice),
    EN_ENTRY(PSSMTransform),
    EN_ENTRY(PSSMTransform2),
    EN_ENTRY(PCFShadowMap),
    EN_ENTRY(SpotShadowMap),
    EN_ENTRY(SpotVSMShadowMap),
    EN_ENTRY(ShadowCubeMap),
    EN_ENTRY(SpotPCFShadowMap),
    EN_ENTRY(ConstructInstanceTransform),
};
#undef EN_ENTRY
} // namespace

const char* EnStandardFragments::GetName(unsigned uIndex)
{
    return uIndex < FRAGMENT_COUNT ? LIBRARY_ORDER[uIndex].m_pcName : nullptr;
}

EnFragmentGenerator EnStandardFragments::GetGenerator(unsigned uIndex)
{
    return uIndex < FRAGMENT_COUNT ? LIBRARY_ORDER[uIndex].m_pfnGenerator : nullptr;
}

EnFragmentGenerator EnStandardFragments::Find(const char* pcName)
{
    if (!pcName)
        return nullptr;
    for (const GeneratorEntry& k : LIBRARY_ORDER)
        if (std::strcmp(k.m_pcName, pcName) == 0)
            return k.m_pfnGenerator;
    if (std::strcmp(pcName, "TeeFloat4") == 0)
        return &CreateFragmentTeeFloat4;
    return nullptr;
}
