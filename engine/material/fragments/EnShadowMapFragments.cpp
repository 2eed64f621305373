// EnShadowMapFragments: the standard library's shadow-map read fragments: for one light and pixel the visibility
// ShadowOut from the light's map, plain, filtered (PCF) or by variance (VSM), for directional, spot and point lights.
//
// The texts are assembled from shared statement groups below; each group is written at four blanks and a nesting
// of four more per level.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

#define EN_SHADOW_DESCRIPTION EN_FRAME("This fragment is responsible for calculating the Shadow coefficient.")

#define EN_SHADOW_INPUTS_DIRECTIONAL                                                                                   \
    EN_FR("float4", "WorldPos", "Position", "World"), EN_FRD("int", "LightType", "LightType", "", "(0)"),              \
        EN_FR("sampler2D", "ShadowMap", "Texture", ""), EN_FRD("float2", "ShadowMapSize", "", "", "(512,512)"),        \
        EN_FR("float4x4", "WorldToLightProjMat", "", "")
#define EN_SHADOW_VIEWPORT EN_FRD("float4", "ShadowMapViewport", "", "", "(1,1,0,0)")
#define EN_SHADOW_VSM_POWER EN_FRD("float2", "ShadowVSMPowerEpsilon", "", "", "(10.0, 0.001)")
#define EN_SHADOW_INPUTS_SPOT                                                                                          \
    EN_FR("float4", "WorldPos", "Position", "World"), EN_FRD("int", "LightType", "LightType", "", "(0)"),              \
        EN_FR("sampler2D", "ShadowMap", "Texture", ""), EN_FRD("float2", "ShadowMapSize", "", "", "(512,512)"),        \
        EN_FRD("float3", "LightDirection", "LightDirection", "", "(1.0, 0.0, 0.0)"),                                   \
        EN_FR("float3", "LightPos", "Position", "Light"), EN_FRD("float", "CosOfCutoff", "", "", "(0.0)"),             \
        EN_FR("float4x4", "WorldToLightProjMat", "", "")
#define EN_SHADOW_OUTPUT {EN_FR("float", "ShadowOut", "Shadow", "")}, 1

//-----------------------------------------------------------------------------
// directional pieces
//-----------------------------------------------------------------------------

#define EN_DIRECTIONAL_ONLY                                                                                            \
    "\n    if (LightType != 0)"                                                                                        \
    "\n    {"                                                                                                          \
    "\n        // This fragment only supports directional lights."                                                     \
    "\n        ShadowOut = 0.0;"                                                                                       \
    "\n    }"                                                                                                          \
    "\n    else"                                                                                                       \
    "\n    {"
#define EN_DIRECTIONAL_PROJECTION                                                                                      \
    "\n        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);"                                              \
    "\n        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);"                         \
    "\n        ShadowTexC.y = 1.0f - ShadowTexC.y;"                                                                    \
    "\n        float LightSpaceDepth = saturate(LightProjPos.z / LightProjPos.w);"
// PS3 maps z like x and y and reads with the three-component coordinate.
#define EN_DIRECTIONAL_PROJECTION_PS3                                                                                  \
    "\n        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);"                                              \
    "\n        float3 ShadowTexC = 0.5 * LightProjPos.xyz / LightProjPos.w + float3(0.5, 0.5, 0.5);"                   \
    "\n        ShadowTexC.y = 1.0f - ShadowTexC.y;"
// Outside the slice's region counts as lit; the map is still read at ShadowTexC.
#define EN_REGION_TEST(coord)                                                                                          \
    "\n        float2 ShadowTest = (" coord " + ShadowMapViewport.zw) * ShadowMapViewport.xy;"                         \
    "\n        float2 ShadowRegion = abs(saturate(ShadowTest) - ShadowTest);"                                          \
    "\n        bool OutsideRegion = ShadowRegion.x > 0.00001 || ShadowRegion.y > 0.00001;"
#define EN_CLOSE "\n    }"

//-----------------------------------------------------------------------------
// spot pieces
//-----------------------------------------------------------------------------

#define EN_SPOT_ONLY                                                                                                   \
    "\n    if (LightType != 2)"                                                                                        \
    "\n    {"                                                                                                          \
    "\n        // This version only supports spotlights."                                                              \
    "\n        ShadowOut = 1.0;"                                                                                       \
    "\n    }"                                                                                                          \
    "\n    else"                                                                                                       \
    "\n    {"                                                                                                          \
    "\n        float3 LightToWorldPos = normalize(WorldPos.xyz - LightPos);"                                           \
    "\n        if (dot(LightDirection, LightToWorldPos) <= CosOfCutoff)"                                               \
    "\n        {"                                                                                                      \
    "\n            // Outside of the light cone is shadowed completely"                                                \
    "\n            ShadowOut = 0.0;"                                                                                   \
    "\n        }"                                                                                                      \
    "\n        else"                                                                                                   \
    "\n        {"
#define EN_SPOT_PROJECTION(zMapping)                                                                                   \
    "\n            float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);"                                          \
    "\n            float3 ShadowTexC = LightProjPos.xyz / LightProjPos.w;"                                             \
    "\n            ShadowTexC.xy = 0.5 * ShadowTexC.xy + float2(0.5, 0.5);" zMapping                                   \
    "\n            ShadowTexC.y = 1.0f - ShadowTexC.y;"                                                                \
    "\n            float LightSpaceDepth = clamp(ShadowTexC.z, 0.0, 1.0);"
#define EN_PS3_Z "\n            ShadowTexC.z = 0.5 * ShadowTexC.z + 0.5;"
#define EN_SPOT_CLOSE                                                                                                  \
    "\n        }"                                                                                                      \
    "\n    }"

//-----------------------------------------------------------------------------
// variance test, at a given indentation
//-----------------------------------------------------------------------------

#define EN_VARIANCE(in, depth, condition)                                                                              \
    "\n" in "float4 ShadowLookup = tex2D(ShadowMap, ShadowTexC.xy);"                                                   \
    "\n" in "// Filtered z"                                                                                            \
    "\n" in "float Mean = ShadowLookup.r;"                                                                             \
    "\n" in "// Filtered z-squared"                                                                                    \
    "\n" in "float MeanSquared = ShadowLookup.g;"                                                                      \
    "\n" in "// Standard shadow map comparison"                                                                        \
    "\n" in "if (" condition ")"                                                                                       \
    "\n" in "{"                                                                                                        \
    "\n" in "    ShadowOut = 1.0;"                                                                                     \
    "\n" in "}"                                                                                                        \
    "\n" in "else"                                                                                                     \
    "\n" in "{"                                                                                                        \
    "\n" in "    float Variance = min(1.0, max(0.0, MeanSquared - (Mean * Mean) + ShadowVSMPowerEpsilon.y));"         \
    "\n" in "    float Delta = " depth " - Mean;"                                                                      \
    "\n" in "    float PMax = Variance / (Variance + Delta * Delta);"                                                  \
    "\n" in "    ShadowOut = pow(PMax, ShadowVSMPowerEpsilon.x);"                                                      \
    "\n" in "}"

//-----------------------------------------------------------------------------
// filters, at a given indentation
//-----------------------------------------------------------------------------

// One lit test of a sample: 1.0 when the pixel is no deeper than the stored depth.
#define EN_LIT(coord) "((tex2D(ShadowMap, " coord ").r >= LightSpaceDepth) ? 1.0 : 0.0)"

// 2x2: four samples blended by the fractions of the texel position, which the caller computes first.
#define EN_FILTER_2X2(in, fraction)                                                                                    \
    "\n" in "float TexelStep = 1.0 / ShadowMapSize.x;"                                                                 \
    "\n" in "float2 Fraction = frac(" fraction ");"                                                                    \
    "\n" in "float SampleA = " EN_LIT("ShadowTexC.xy") ";"                                                             \
    "\n" in "float SampleB = " EN_LIT("ShadowTexC.xy + float2(TexelStep, 0.0)") ";"                                    \
    "\n" in "float SampleC = " EN_LIT("ShadowTexC.xy + float2(0.0, TexelStep)") ";"                                    \
    "\n" in "float SampleE = " EN_LIT("ShadowTexC.xy + float2(TexelStep, TexelStep)") ";"                              \
    "\n" in "// lerp between the shadow values to calculate our light amount"                                          \
    "\n" in "ShadowOut = lerp(lerp(SampleA, SampleB, Fraction.x), lerp(SampleC, SampleE, Fraction.x), Fraction.y);"

// PS3: per-axis steps, the three-component coordinate, and the red channel taken as the lit value.
#define EN_FILTER_2X2_PS3(in)                                                                                          \
    "\n" in "float2 TexelStep = float2(1.0 / ShadowMapSize.x, 1.0 / ShadowMapSize.y);"                                 \
    "\n" in "float2 Fraction = frac(ShadowTexC.xy * ShadowMapSize);"                                                   \
    "\n" in "float SampleA = tex2D(ShadowMap, ShadowTexC).r;"                                                          \
    "\n" in "float SampleB = tex2D(ShadowMap, ShadowTexC + float3(TexelStep.x, 0.0, 0.0)).r;"                          \
    "\n" in "float SampleC = tex2D(ShadowMap, ShadowTexC + float3(0.0, TexelStep.y, 0.0)).r;"                          \
    "\n" in "float SampleE = tex2D(ShadowMap, ShadowTexC + float3(TexelStep.x, TexelStep.y, 0.0)).r;"                  \
    "\n" in "// lerp between the shadow values to calculate our light amount"                                          \
    "\n" in "ShadowOut = lerp(lerp(SampleA, SampleB, Fraction.x), lerp(SampleC, SampleE, Fraction.x), Fraction.y);"

#define EN_FILTER_ROW(in, j, offset)                                                                                   \
    "\n" in "Row.x = " EN_LIT("ShadowTexC.xy + float2(0.0, " offset ")") ";"                                           \
    "\n" in "Row.y = " EN_LIT("ShadowTexC.xy + float2(TexelStep, " offset ")") ";"                                     \
    "\n" in "Row.z = " EN_LIT("ShadowTexC.xy + float2(2.0 * TexelStep, " offset ")") ";"                               \
    "\n" in "Row.w = " EN_LIT("ShadowTexC.xy + float2(3.0 * TexelStep, " offset ")") ";"                               \
    "\n" in "Numerator += RowWeights." j " * dot(ColWeights, Row);"                                                    \
    "\n" in "Denominator += RowWeights." j " * dot(ColWeights, float4(1.0, 1.0, 1.0, 1.0));"

// 4x4: sixteen samples from ShadowTexC on, edge columns and rows weighted by the fractions; the weights sum to 9.
#define EN_FILTER_4X4(in)                                                                                              \
    "\n" in "float2 Fraction = frac(ShadowTexC.xy * ShadowMapSize);"                                                   \
    "\n" in "float4 ColWeights = float4(1.0 - Fraction.x, 1.0, 1.0, Fraction.x);"                                      \
    "\n" in "float4 RowWeights = float4(1.0 - Fraction.y, 1.0, 1.0, Fraction.y);"                                      \
    "\n" in "float Numerator = 0.0;"                                                                                   \
    "\n" in "float Denominator = 0.0;"                                                                                 \
    "\n" in "float4 Row;"                                                                                              \
    "\n" in "// The loop over the four rows is unrolled by hand:"                                                      \
    "\n" in "// for (int j = 0; j < 4; j++)"                                                                           \
    "\n" in "// {"                                                                                                     \
    "\n" in "//     Row = the four lit tests at ShadowTexC + (i * TexelStep, j * TexelStep);"                          \
    "\n" in "//     Numerator += RowWeights[j] * dot(ColWeights, Row);"                                                \
    "\n" in "//     Denominator += RowWeights[j] * dot(ColWeights, float4(1.0, 1.0, 1.0, 1.0));"                       \
    "\n" in "// }" EN_FILTER_ROW(in, "x", "0.0") EN_FILTER_ROW(in, "y", "TexelStep")                                   \
        EN_FILTER_ROW(in, "z", "2.0 * TexelStep") EN_FILTER_ROW(in, "w", "3.0 * TexelStep")                            \
    "\n" in "// lerp between the shadow values to calculate our light amount"                                          \
    "\n" in "ShadowOut = Numerator / Denominator;"

#define EN_LIT_IF_OUTSIDE                                                                                              \
    "\n        if (OutsideRegion)"                                                                                     \
    "\n        {"                                                                                                      \
    "\n            ShadowOut = 1.0;"                                                                                   \
    "\n        }"                                                                                                      \
    "\n        else"                                                                                                   \
    "\n        {"
#define EN_BIAS_COMMENT "\n            //LightSpaceDepth -= 0.0005;"
#define EN_END_OUTSIDE "\n        }"
#define EN_TEXT(body) body "\n    "

void CreateFragmentShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "ShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_DIRECTIONAL, EN_SHADOW_VIEWPORT},
        6,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_P,
          EN_TEXT(EN_DIRECTIONAL_ONLY EN_DIRECTIONAL_PROJECTION EN_REGION_TEST("ShadowTexC")
                  "\n        float ShadowLookup = tex2D(ShadowMap, ShadowTexC).r;"
                  "\n        // Standard shadow map comparison"
                  "\n        if (ShadowLookup >= LightSpaceDepth || OutsideRegion)"
                  "\n            ShadowOut = 1.0;"
                  "\n        else"
                  "\n            ShadowOut = 0.0;" EN_CLOSE)}},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentVSMShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "VSMShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_DIRECTIONAL, EN_SHADOW_VSM_POWER, EN_SHADOW_VIEWPORT},
        7,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_P,
          EN_TEXT(EN_DIRECTIONAL_ONLY EN_DIRECTIONAL_PROJECTION EN_REGION_TEST("ShadowTexC")
                      EN_VARIANCE("        ", "LightSpaceDepth", "LightSpaceDepth <= Mean || OutsideRegion") EN_CLOSE)}},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentPCFShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "PCFShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_DIRECTIONAL, EN_SHADOW_VIEWPORT},
        6,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, "DX9", "ps_2_0",
          EN_TEXT(EN_DIRECTIONAL_ONLY EN_DIRECTIONAL_PROJECTION EN_REGION_TEST("ShadowTexC") EN_LIT_IF_OUTSIDE
                      EN_BIAS_COMMENT EN_FILTER_2X2("            ", "ShadowTexC.xy * ShadowMapSize") EN_END_OUTSIDE
                          EN_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_2_0",
          EN_TEXT(EN_DIRECTIONAL_ONLY EN_DIRECTIONAL_PROJECTION_PS3 EN_REGION_TEST("ShadowTexC.xy") EN_LIT_IF_OUTSIDE
                      EN_FILTER_2X2_PS3("            ") EN_END_OUTSIDE EN_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "DX9/D3D10/Xenon", "ps_3_0/ps_4_0",
          EN_TEXT(EN_DIRECTIONAL_ONLY EN_DIRECTIONAL_PROJECTION EN_REGION_TEST("ShadowTexC") EN_LIT_IF_OUTSIDE
                      EN_BIAS_COMMENT "\n            float TexelStep = 1.0 / ShadowMapSize.x;" EN_FILTER_4X4(
                          "            ") EN_END_OUTSIDE EN_CLOSE)}},
        3};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentSpotShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "SpotShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_SPOT},
        8,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, "D3D10/DX9/Xenon", EN_TARGETS_P,
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION("") "\n            float ShadowLookup = tex2D(ShadowMap, ShadowTexC.xy).r;"
                                                    "\n            // Standard shadow map comparison"
                                                    "\n            if (ShadowLookup < LightSpaceDepth)"
                                                    "\n                ShadowOut = 0.0;"
                                                    "\n            else"
                                                    "\n                ShadowOut = 1.0;" EN_SPOT_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_3_0",
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION(EN_PS3_Z) "\n            ShadowOut = tex2D(ShadowMap, ShadowTexC.xy).r;"
                      EN_SPOT_CLOSE)}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentSpotVSMShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "SpotVSMShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_SPOT, EN_SHADOW_VSM_POWER},
        9,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, "D3D10/DX9/Xenon", EN_TARGETS_P,
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION("")
                      EN_VARIANCE("            ", "LightSpaceDepth", "LightSpaceDepth <= Mean") EN_SPOT_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_3_0",
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION(EN_PS3_Z)
                      EN_VARIANCE("            ", "LightSpaceDepth", "LightSpaceDepth <= Mean") EN_SPOT_CLOSE)}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentSpotPCFShadowMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "SpotPCFShadowMap",
        EN_SHADOW_DESCRIPTION,
        {EN_SHADOW_INPUTS_SPOT},
        8,
        EN_SHADOW_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, "DX9", "ps_2_0",
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION("")
                      EN_FILTER_2X2("            ", "ShadowTexC.xy * ShadowMapSize.x") EN_SPOT_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "DX9/D3D10/Xenon", "ps_3_0/ps_4_0",
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION("") "\n            float TexelStep = 1.0 / ShadowMapSize.x;"
                                                    "\n            // The kernel covers one texel before the pixel and "
                                                    "two after it."
                                                    "\n            ShadowTexC.xy -= float2(TexelStep, TexelStep);"
                      EN_FILTER_4X4("            ") EN_SPOT_CLOSE)},
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_3_0",
          EN_TEXT(EN_SPOT_ONLY EN_SPOT_PROJECTION(EN_PS3_Z) EN_FILTER_2X2_PS3("            ") EN_SPOT_CLOSE)}},
        3};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentShadowCubeMap(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "ShadowCubeMap",
        EN_SHADOW_DESCRIPTION,
        {EN_FR("float4", "WorldPos", "Position", "World"), EN_FRD("int", "LightType", "LightType", "", "(0)"),
         EN_FR("samplerCUBE", "ShadowMap", "Texture", ""), EN_FRD("float2", "ShadowMapSize", "", "", "(512,512)"),
         EN_FR("float3", "LightPos", "Position", "Light"), EN_FRD("float", "ShadowBias", "", "", "(0.0005)")},
        6,
        EN_SHADOW_OUTPUT,
        {EN_BLOCK_P("if (LightType == 0 || LightType == 2)\n"
                    "    {\n"
                    "        // This version only supports point lights.\n"
                    "        ShadowOut = 1.0;\n"
                    "    }\n"
                    "    else\n"
                    "    {\n"
                    "        float3 ViewVector = WorldPos.xyz - LightPos;\n"
                    "        ViewVector.z = -ViewVector.z;\n"
                    "        float fDepth = length(ViewVector) * ShadowBias;\n"
                    "        float ShadowLookup = texCUBE(ShadowMap, normalize(ViewVector)).r;\n"
                    "        if (ShadowLookup == 0.0 || ShadowLookup > fDepth)\n"
                    "            ShadowOut = 1.0;\n"
                    "        else\n"
                    "            ShadowOut = 0.0;\n"
                    "    }")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#undef EN_SHADOW_DESCRIPTION
#undef EN_SHADOW_INPUTS_DIRECTIONAL
#undef EN_SHADOW_VIEWPORT
#undef EN_SHADOW_VSM_POWER
#undef EN_SHADOW_INPUTS_SPOT
#undef EN_SHADOW_OUTPUT
#undef EN_DIRECTIONAL_ONLY
#undef EN_DIRECTIONAL_PROJECTION
#undef EN_DIRECTIONAL_PROJECTION_PS3
#undef EN_REGION_TEST
#undef EN_CLOSE
#undef EN_SPOT_ONLY
#undef EN_SPOT_PROJECTION
#undef EN_PS3_Z
#undef EN_SPOT_CLOSE
#undef EN_VARIANCE
#undef EN_LIT
#undef EN_FILTER_2X2
#undef EN_FILTER_2X2_PS3
#undef EN_FILTER_ROW
#undef EN_FILTER_4X4
#undef EN_LIT_IF_OUTSIDE
#undef EN_BIAS_COMMENT
#undef EN_END_OUTSIDE
#undef EN_TEXT
