// EnPSSMFragments: the standard library's parallel-split shadow fragments: the pixel's camera distance, the choice of
// the slice and that slice's light projection and map viewport. Their texts indent by eight blanks (the code of
// "PSSMTransform2" by six) and end with a line break and four blanks.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

#define EN_FRAME8(text) "\n        " text "\n    "
#define EN_BLOCK_S(text) {EN_LANGUAGE_HLSL_CG, "DX9/D3D10/Xenon/PS3", "ps_2_0/ps_3_0/ps_4_0", text}
#define EN_PSSM_TRANSFORM_DESCRIPTION                                                                                  \
    EN_FRAME8("Selects the appropriate shadow map projection matrix and viewport for the given PSSM Slice.")
#define EN_PSSM_TRANSFORM_OUTPUTS                                                                                      \
    {EN_FR("float4x4", "WorldToLightProjMat", "", ""), EN_FR("float4", "ShadowMapViewport", "", "")}, 2

void CreateFragmentPSSMCamDistance(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMCamDistance",
        EN_FRAME8("Calculates the squared distance of the current pixel from the camera, in world space"),
        {EN_FR("float4", "WorldPos", "", ""), EN_FR("float3", "EyeDirection", "", ""), EN_FR("float3", "EyePos", "", "")},
        3,
        {EN_FR("float", "CamDistance", "", "")},
        1,
        {EN_BLOCK_S(EN_FRAME8("float3 ViewDirection = WorldPos - EyePos;\n"
                              "        CamDistance = abs(dot(ViewDirection, EyeDirection));"))},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPSSMCamDistanceWithTransition(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMCamDistanceWithTransition",
        EN_FRAME8("Calculates the squared distance of the current pixel from the camera, in world space.\n"
                  "        It will also add a pseudo random noise factor, to create a screen-door type transition."),
        {EN_FR("float4", "WorldPos", "", ""), EN_FR("float3", "EyeDirection", "", ""), EN_FR("float3", "EyePos", "", ""),
         EN_FR("float4x4", "TransitionViewProj", "", ""), EN_FR("sampler2D", "TransitionNoise", "", ""),
         EN_FRD("float", "TransitionSizeConstant", "", "", "(80.0)"),
         EN_FRD("float", "TransitionSizeMultiplier", "", "", "(0.0)")},
        7,
        {EN_FR("float", "CamDistance", "", "")},
        1,
        {EN_BLOCK_S(EN_FRAME8("// Work out our random screen-door noise value\n"
                              "        float2 ScreenPos = mul(WorldPos, TransitionViewProj).xy;\n"
                              "        \n"
                              "        float3 ViewDirection = WorldPos - EyePos;\n"
                              "        CamDistance = abs(dot(ViewDirection, EyeDirection));\n"
                              "        \n"
                              "        float TransitionSize = TransitionSizeConstant + \n"
                              "            TransitionSizeMultiplier * CamDistance;\n"
                              "        float Noise = tex2D(TransitionNoise, ScreenPos).r * TransitionSize;\n"
                              "        CamDistance = CamDistance + Noise;"))},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPSSMChooseSliceArray(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMChooseSliceArray",
        EN_FRAME8("Calculates the number of entries in the given SplitDistances array item (a float4) that are "
                  "smaller\n"
                  "        than the given camera distance."),
        {EN_FR("float", "CamDistance", "", ""), EN_FR("float4", "SplitDistances", "", ""),
         EN_FR("int", "SplitDistancesIndex", "", "")},
        3,
        {EN_FR("float", "SliceToUse", "", "")},
        1,
        {EN_BLOCK_S(EN_FRAME8(
            "SliceToUse = dot((SplitDistances[SplitDistancesIndex] < CamDistance), float4(1,1,1,1));"))},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPSSMChooseSlice(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMChooseSlice",
        EN_FRAME8("Calculates the number of entries in the given SplitDistances parameter that are smaller\n"
                  "        than the given camera distance."),
        {EN_FR("float", "CamDistance", "", ""), EN_FR("float4", "SplitDistances", "", "")},
        2,
        {EN_FR("float", "SliceToUse", "", "")},
        1,
        {EN_BLOCK_S(EN_FRAME8("SliceToUse = dot((SplitDistances < CamDistance), float4(1,1,1,1));"))},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPSSMTransform(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMTransform", EN_PSSM_TRANSFORM_DESCRIPTION,
        {EN_FR("float4x4", "SplitMatrices", "", ""), EN_FR("float4", "ShadowMapViewports", "", ""),
         EN_FR("float", "SliceToUse", "", "")},
        3, EN_PSSM_TRANSFORM_OUTPUTS,
        {EN_BLOCK_S(EN_FRAME8("WorldToLightProjMat = SplitMatrices[SliceToUse];\n"
                              "        ShadowMapViewport = ShadowMapViewports[SliceToUse];"))},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPSSMTransform2(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "PSSMTransform2", EN_PSSM_TRANSFORM_DESCRIPTION,
        {EN_FR("sampler", "SplitMatrices", "", ""), EN_FR("sampler", "ShadowMapViewports", "", ""),
         EN_FR("float", "SliceToUse", "", "")},
        3, EN_PSSM_TRANSFORM_OUTPUTS,
        {EN_BLOCK_S("\n      // Slice and row indices are the texture coordinates as they are."
                    "\n      WorldToLightProjMat[0] = tex2D(SplitMatrices, float2(SliceToUse, 0.0));"
                    "\n      WorldToLightProjMat[1] = tex2D(SplitMatrices, float2(SliceToUse, 1.0));"
                    "\n      WorldToLightProjMat[2] = tex2D(SplitMatrices, float2(SliceToUse, 2.0));"
                    "\n      WorldToLightProjMat[3] = tex2D(SplitMatrices, float2(SliceToUse, 3.0));"
                    "\n      ShadowMapViewport = tex1D(ShadowMapViewports, SliceToUse);"
                    "\n    ")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#undef EN_FRAME8
#undef EN_BLOCK_S
#undef EN_PSSM_TRANSFORM_DESCRIPTION
#undef EN_PSSM_TRANSFORM_OUTPUTS
