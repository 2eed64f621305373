// EnStandardFragments: the generators of the standard fragment library, one per fragment; each builds its node from
// literal data and appends it to the library. The standard material's library assembly calls them in a fixed order;
// the blur and shadow-write libraries call the ones they share.
//
// Sections: geometry; texturing; lighting, fog and final colour; arithmetic and transforms; shadow maps;
// parallel-split shadows; the six kept beside the blur library's fragments; the library order and lookup.
#pragma once

class EnMaterialNodeLibrary;

using EnFragmentGenerator = void (*)(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// geometry
//-----------------------------------------------------------------------------
// In EnGeometryFragments.cpp.
void CreateFragmentTransformNBT(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWorldToTangent(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTransformSkinnedPosition(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentProjectPositionWorldToProj(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentProjectPositionWorldToViewToProj(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCalculateViewVector(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWorldReflect(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentClippingPlaneTest(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// texturing
//-----------------------------------------------------------------------------
// In EnTexturingFragments.cpp.
void CreateFragmentCalculateNormalFromColor(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCalculateParallaxOffset(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCalculateBumpOffset(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentOffsetUVFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentOffsetUVFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentOffsetUVFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentProjectTextureCoordinates(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTextureRGBSample(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTextureRGBASample(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTextureRGBProjectSample(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTextureRGBCubeSample(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// lighting, fog and final colour
//-----------------------------------------------------------------------------
// In EnLightingFragments.cpp.
void CreateFragmentLight(EnMaterialNodeLibrary* pkLibrary);
// Name kept as registered: it starts with a digit, so no program can call it.
void CreateFragment9thOrderSphericalHarmonicLighting(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentComputeShadingCoefficients(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCalculateFog(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentApplyFog(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentApplyAlphaTest(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSplitColorAndOpacity(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSplitRGBA(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCompositeFinalRGBColor(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentCompositeFinalRGBAColor(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// arithmetic and transforms
//-----------------------------------------------------------------------------
// In EnArithmeticFragments.cpp.
void CreateFragmentAddFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentAddFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentAddFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentAddFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentScaleFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentScaleFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentScaleFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSaturateFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSaturateFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSaturateFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSaturateFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentLerpFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentLerpFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentLerpFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentLerpFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentNormalizeFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyScalarSatAddFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentMultiplyAddFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentFloat4ToFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentFloat3ToFloat(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentConstructInstanceTransform(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTransformNormal(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// shadow maps
//-----------------------------------------------------------------------------
// In EnShadowMapFragments.cpp.
void CreateFragmentShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentVSMShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPCFShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSpotShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSpotVSMShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentSpotPCFShadowMap(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentShadowCubeMap(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// parallel-split shadows
//-----------------------------------------------------------------------------
// In EnPSSMFragments.cpp.
void CreateFragmentPSSMCamDistance(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPSSMCamDistanceWithTransition(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPSSMChooseSliceArray(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPSSMChooseSlice(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPSSMTransform(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentPSSMTransform2(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// kept beside the blur library's fragments
//-----------------------------------------------------------------------------
// In EnVSMBlurFragments.cpp, which holds them too.
void CreateFragmentTransformPosition(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentTexTransformApply(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentNormalizeFloat4(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentNormalizeFloat2(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentFloatToFloat3(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentFloatToFloat4(EnMaterialNodeLibrary* pkLibrary);

//-----------------------------------------------------------------------------
// the library order and lookup
//-----------------------------------------------------------------------------
// In EnStandardFragments.cpp.
class EnStandardFragments
{
public:
    static constexpr unsigned LIBRARY_VERSION = 4;
    static constexpr unsigned FRAGMENT_COUNT = 74;

    // The fragment names in library order; null past the end.
    static const char* GetName(unsigned uIndex);
    // The generator of the fragment at that place, or null.
    static EnFragmentGenerator GetGenerator(unsigned uIndex);
    // The generator of a standard fragment by name (also "TeeFloat4", the four-space form the point and
    // directional shadow-write libraries hold); null for other names.
    static EnFragmentGenerator Find(const char* pcName);
};
