// EnLightingFragments: the standard library's lighting, fog and final-colour fragments: one light's contribution,
// the spherical-harmonics term, shading coefficients, fog, the alpha test and the splitting and composing of colour.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

void CreateFragmentLight(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "Light",
        EN_FRAME("This fragment is responsible for accumulating the effect of a light\n"
                 "    on the current pixel.\n"
                 "    \n"
                 "    LightType can be one of three values:\n"
                 "        0 - Directional\n"
                 "        1 - Point \n"
                 "        2 - Spot\n"
                 "    \n"
                 "    Note that LightType must be a compile-time variable,\n"
                 "    not a runtime constant/uniform variable on most Shader Model 2.0 cards.\n"
                 "    \n"
                 "    The compiler will optimize out any constants that aren't used.\n"
                 "    \n"
                 "    Attenuation is defined as (const, linear, quad, range).\n"
                 "    Range is not implemented at this time.\n"
                 "    \n"
                 "    SpotAttenuation is stored as (cos(theta/2), cos(phi/2), falloff)\n"
                 "    theta is the angle of the inner cone and phi is the angle of the outer\n"
                 "    cone in the traditional DX manner. The engine only allows setting of\n"
                 "    phi, so cos(theta/2) will typically be cos(0) or 1. To disable spot\n"
                 "    effects entirely, set cos(theta/2) and cos(phi/2) to -1 or lower."),
        {EN_FR("float4", "WorldPos", "Position", "World"), EN_FR("float3", "WorldNrm", "Normal", "World"),
         EN_FRD("int", "LightType", "LightType", "", "(0)"),
         EN_FRD("bool", "SpecularEnable", "Specularity", "", "(false)"),
         EN_FRD("float", "Shadow", "Shadow", "", "(1.0)"),
         EN_FRD("float3", "WorldViewVector", "ViewVector", "World", "(0.0, 0.0, 0.0)"),
         EN_FRD("float4", "LightPos", "LightPos", "World", "(0.0, 0.0, 0.0, 0.0)"),
         EN_FRD("float3", "LightAmbient", "LightAmbient", "", "(1.0, 1.0, 1.0)"),
         EN_FRD("float3", "LightDiffuse", "LightDiffuse", "", "(1.0, 1.0, 1.0)"),
         EN_FRD("float3", "LightSpecular", "LightSpecular", "", "(1.0, 1.0, 1.0)"),
         EN_FRD("float3", "LightAttenuation", "LightAttenuation", "", "(0.0, 1.0, 0.0)"),
         EN_FRD("float3", "LightSpotAttenuation", "LightSpotAttenuation", "", "(-1.0, -1.0, 0.0)"),
         EN_FRD("float3", "LightDirection", "LightDirection", "", "(1.0, 0.0, 0.0)"),
         EN_FRD("float4", "SpecularPower", "Color", "Specular", "(1.0, 1.0, 1.0, 1.0)"),
         EN_FRD("float3", "AmbientAccum", "Color", "Ambient", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "DiffuseAccum", "Color", "Diffuse", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "SpecularAccum", "Color", "Specular", "(0.0, 0.0, 0.0)")},
        17,
        {EN_FR("float3", "AmbientAccumOut", "Color", "Ambient"), EN_FR("float3", "DiffuseAccumOut", "Color", "Diffuse"),
         EN_FR("float3", "SpecularAccumOut", "Color", "Specular")},
        3,
        {EN_BLOCK_A("// Get the world space light vector.\n"
                    "    float3 LightVector;\n"
                    "    float DistanceToLight = 0.0;\n"
                    "    float DistanceToLightSquared = 0.0;\n"
                    "    \n"
                    "    if (LightType == 0)\n"
                    "    {\n"
                    "        LightVector = -LightDirection;\n"
                    "    }\n"
                    "    else\n"
                    "    {\n"
                    "        LightVector = LightPos.xyz - WorldPos.xyz;\n"
                    "        DistanceToLightSquared = dot(LightVector, LightVector);\n"
                    "        DistanceToLight = length(LightVector);\n"
                    "        LightVector = normalize(LightVector);\n"
                    "    }\n"
                    "    \n"
                    "    // Take N dot L as intensity.\n"
                    "    float LightNDotL = dot(LightVector, WorldNrm);\n"
                    "    float LightIntensity = max(0, LightNDotL);\n"
                    "    \n"
                    "    float Attenuate = Shadow;\n"
                    "    \n"
                    "    if (LightType != 0)\n"
                    "    {\n"
                    "        // Attenuate Here; the range term is not used.\n"
                    "        Attenuate = LightAttenuation.x +\n"
                    "            LightAttenuation.y * DistanceToLight +\n"
                    "            LightAttenuation.z * DistanceToLightSquared;\n"
                    "        Attenuate = max(1.0, Attenuate);\n"
                    "        Attenuate = Shadow / Attenuate;\n"
                    "    \n"
                    "        if (LightType == 2)\n"
                    "        {\n"
                    "            // Get intensity as cosine of light vector and direction.\n"
                    "            float CosAlpha = dot(-LightVector, LightDirection);\n"
                    "    \n"
                    "            // Factor in inner and outer cone angles. An inner cone of -1 or lower\n"
                    "            // holds every direction: no cone, and no 0/0 where the range is 0.\n"
                    "            float SpotRange = max(LightSpotAttenuation.x - LightSpotAttenuation.y, 0.00001);\n"
                    "            CosAlpha = saturate((CosAlpha - LightSpotAttenuation.y) / SpotRange);\n"
                    "            CosAlpha = (LightSpotAttenuation.x <= -1.0) ? 1.0 : CosAlpha;\n"
                    "    \n"
                    "            // Power to falloff. Two selects, one before and one after the\n"
                    "            // power: some cards carry a NaN of the power through one select.\n"
                    "            bool CosAlphaNotPositive = (CosAlpha <= 0.0);\n"
                    "            CosAlpha = CosAlphaNotPositive ? 1.0 : CosAlpha;\n"
                    "            CosAlpha = pow(CosAlpha, LightSpotAttenuation.z);\n"
                    "            CosAlpha = CosAlphaNotPositive ? 0.0 : CosAlpha;\n"
                    "    \n"
                    "            // Multiply the spot attenuation into the overall attenuation.\n"
                    "            Attenuate *= CosAlpha;\n"
                    "        }\n"
                    "    }\n"
                    "    \n"
                    "    // Determine the interaction of diffuse color of light and material.\n"
                    "    // Scale by the attenuated intensity.\n"
                    "    DiffuseAccumOut = DiffuseAccum;\n"
                    "    DiffuseAccumOut.rgb += LightDiffuse.rgb * LightIntensity * Attenuate;\n"
                    "    \n"
                    "    // Determine ambient contribution - Is affected by shadow\n"
                    "    AmbientAccumOut = AmbientAccum;\n"
                    "    AmbientAccumOut.rgb += LightAmbient.rgb * Attenuate;\n"
                    "    \n"
                    "    SpecularAccumOut = SpecularAccum;\n"
                    "    if (SpecularEnable)\n"
                    "    {\n"
                    "        // Get the half vector.\n"
                    "        float3 LightHalfVector = normalize(LightVector + WorldViewVector);\n"
                    "    \n"
                    "        // Determine specular intensity.\n"
                    "        float LightNDotH = max(0.00001f, dot(WorldNrm, LightHalfVector));\n"
                    "        float LightSpecIntensity = pow(LightNDotH, SpecularPower.x);\n"
                    "    \n"
                    "        // A select, never a branch on N dot L, which compilers translated wrongly.\n"
                    "        float LightFacing = (LightNDotL > 0.0) ? 1.0 : 0.0;\n"
                    "        LightSpecIntensity = LightSpecIntensity * Attenuate * LightFacing;\n"
                    "    \n"
                    "        // Add the specular contribution.\n"
                    "        SpecularAccumOut.rgb += LightSpecIntensity * LightSpecular.rgb;\n"
                    "    }")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragment9thOrderSphericalHarmonicLighting(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "9thOrderSphericalHarmonicLighting",
        EN_FRAME("This fragment is responsible for generating the diffuse \n"
                 "    lighting environment as compressed in spherical harmonics."),
        {EN_FR("float3", "WorldNormal", "Normal", "World"), EN_FRN("float3", "SHCoefficients", "SHCoefficients", "", 9)},
        2,
        {EN_FR("float4", "DiffuseColorOut", "Color", "")},
        1,
        {EN_BLOCK_A("float3 SHColor = SHCoefficients[0];\n"
                    "    SHColor += SHCoefficients[1] * WorldNormal.x;\n"
                    "    SHColor += SHCoefficients[2] * WorldNormal.y;\n"
                    "    SHColor += SHCoefficients[3] * WorldNormal.z;\n"
                    "    SHColor += SHCoefficients[4] * WorldNormal.x * WorldNormal.z;\n"
                    "    SHColor += SHCoefficients[5] * WorldNormal.y * WorldNormal.z;\n"
                    "    SHColor += SHCoefficients[6] * WorldNormal.x * WorldNormal.y;\n"
                    "    SHColor += SHCoefficients[7] * (3.0 * WorldNormal.z * WorldNormal.z - 1.0);\n"
                    "    SHColor += SHCoefficients[8] * \n"
                    "        (WorldNormal.x * WorldNormal.x - WorldNormal.y * WorldNormal.y);\n"
                    "    // The environment is opaque.\n"
                    "    DiffuseColorOut = float4(SHColor, 1.0);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentComputeShadingCoefficients(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "ComputeShadingCoefficients",
        EN_FRAME("This fragment is responsible for computing the coefficients for the \n"
                 "    following equations:\n"
                 "    \n"
                 "    Kdiffuse = MatEmissive + \n"
                 "        MatAmbient * Summation(0...N){LightAmbientContribution[N]} + \n"
                 "        MatDiffuse * Summation(0..N){LightDiffuseContribution[N]}\n"
                 "    \n"
                 "    Kspecular = MatSpecular * Summation(0..N){LightSpecularContribution[N]}"),
        {EN_FRD("float3", "MatEmissive", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "MatDiffuse", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "MatAmbient", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "MatSpecular", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "LightSpecularAccum", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "LightDiffuseAccum", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "LightAmbientAccum", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("bool", "Saturate", "", "", "(true)")},
        8,
        {EN_FR("float3", "Diffuse", "Color", ""), EN_FR("float3", "Specular", "Color", "")},
        2,
        {EN_BLOCK_A("Diffuse = MatEmissive + MatAmbient * LightAmbientAccum + \n"
                    "        MatDiffuse * LightDiffuseAccum;\n"
                    "    Specular = MatSpecular * LightSpecularAccum;\n"
                    "    \n"
                    "    if (Saturate)\n"
                    "    {\n"
                    "        Diffuse = saturate(Diffuse);\n"
                    "        Specular = saturate(Specular);\n"
                    "    }")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCalculateFog(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "CalculateFog",
        EN_FRAME("This fragment is responsible for handling fogging calculations.\n"
                 "    FogType can be one of 4 values:\n"
                 "    \n"
                 "        NONE   - 0\n"
                 "        EXP    - 1\n"
                 "        EXP2   - 2\n"
                 "        LINEAR - 3"),
        {EN_FR("int", "FogType", "FogType", ""), EN_FRD("float", "FogDensity", "FogDensity", "", "(1.0)"),
         EN_FRD("float4", "ViewPosition", "Position", "View", "(0.0, 0.0, 0.0, 0.0)"),
         EN_FRD("bool", "FogRange", "FogRange", "", "(false)"),
         EN_FRD("float2", "FogStartEnd", "FogStartEnd", "", "(0.0, 1.0)")},
        5,
        {EN_FR("float", "FogOut", "Fog", "")},
        1,
        {EN_BLOCK_A("float d;\n"
                    "    if (FogRange)\n"
                    "    {\n"
                    "        d = length(ViewPosition);\n"
                    "    }\n"
                    "    else\n"
                    "    {\n"
                    "        d = ViewPosition.z;\n"
                    "    }\n"
                    "    \n"
                    "    if (FogType == 0) // NONE\n"
                    "    {\n"
                    "        FogOut = 1.0;\n"
                    "    }\n"
                    "    else if (FogType == 1) // EXP\n"
                    "    {\n"
                    "        FogOut = 1.0 / exp( d * FogDensity);\n"
                    "    }\n"
                    "    else if (FogType == 2) // EXP2\n"
                    "    {\n"
                    "        FogOut = 1.0 / exp( pow( d * FogDensity, 2));\n"
                    "    }\n"
                    "    else // LINEAR\n"
                    "    {\n"
                    "        FogOut = saturate( (FogStartEnd.y - d) / \n"
                    "            (FogStartEnd.y - FogStartEnd.x));\n"
                    "    }")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentApplyFog(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "ApplyFog",
        EN_FRAME("This fragment is responsible for applying the fog based on the \n"
                 "    calculations in the vertex shader."),
        {EN_FRD("float3", "UnfoggedColor", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "FogColor", "Color", "", "(0.0, 0.0, 0.0)"), EN_FRD("float", "FogAmount", "Fog", "", "(1.0)")},
        3,
        {EN_FR("float3", "FoggedColor", "Color", "")},
        1,
        {EN_BLOCK_A("FoggedColor = lerp(FogColor, UnfoggedColor, FogAmount);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentApplyAlphaTest(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex", "ApplyAlphaTest",
        EN_FRAME("This fragment is responsible for alpha testing based on the alpha\n"
                 "    reference value and alpha test function."),
        {EN_FRD("float", "AlphaTestValue", "Alpha", "", "(1.0)"),
         EN_FRD("float3", "AlphaTestFunction", "Function", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float", "AlphaTestRef", "Fog", "", "(0.0)")},
        3,
        {},
        0,
        {EN_BLOCK_P("float AlphaTestDelta = AlphaTestValue - AlphaTestRef;\n"
                    "    \n"
                    "    // Discard when the value is greater than the reference.\n"
                    "    clip(-AlphaTestDelta * AlphaTestFunction.x);\n"
                    "    \n"
                    "    // Discard when the value is less than the reference.\n"
                    "    clip(AlphaTestDelta * AlphaTestFunction.y);\n"
                    "    \n"
                    "    // Discard when the value equals the reference.\n"
                    "    float AlphaTestEqual = (AlphaTestDelta == 0.0) ? -1.0 : 0.0;\n"
                    "    clip(AlphaTestEqual * AlphaTestFunction.z);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentSplitColorAndOpacity(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "SplitColorAndOpacity", EN_FRAME("Separate a float4 into a float3 and a float."),
        {EN_FRD("float4", "ColorAndOpacity", "Color", "", "(1.0, 1.0, 1.0, 1.0)")},
        1,
        {EN_FR("float3", "Color", "Color", ""), EN_FR("float", "Opacity", "Opacity", "")},
        2,
        {EN_BLOCK_A("Color.rgb = ColorAndOpacity.rgb;\n"
                    "    Opacity = ColorAndOpacity.a;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentSplitRGBA(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "SplitRGBA", EN_FRAME("Separate a float4 into 4 floats."),
        {EN_FRD("float4", "ColorAndOpacity", "Color", "", "(1.0, 1.0, 1.0, 1.0)")},
        1,
        {EN_FR("float", "Red", "", ""), EN_FR("float", "Green", "", ""), EN_FR("float", "Blue", "", ""),
         EN_FR("float", "Alpha", "Opacity", "")},
        4,
        {EN_BLOCK_A("Red = ColorAndOpacity.r;\n"
                    "    Green = ColorAndOpacity.g;\n"
                    "    Blue = ColorAndOpacity.b;\n"
                    "    Alpha = ColorAndOpacity.a;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCompositeFinalRGBColor(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "CompositeFinalRGBColor",
        EN_FRAME("This fragment is responsible for computing the final RGB color."),
        {EN_FRD("float3", "DiffuseColor", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float3", "SpecularColor", "Color", "", "(0.0, 0.0, 0.0)")},
        2,
        {EN_FR("float3", "OutputColor", "Color", "")},
        1,
        {EN_BLOCK_A("OutputColor.rgb = DiffuseColor.rgb + SpecularColor.rgb;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCompositeFinalRGBAColor(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel/Vertex", "CompositeFinalRGBAColor",
        EN_FRAME("This fragment is responsible for computing the final RGBA color."),
        {EN_FRD("float3", "FinalColor", "Color", "", "(0.0, 0.0, 0.0)"),
         EN_FRD("float", "FinalOpacity", "Color", "", "(1.0)")},
        2,
        {EN_FR("float4", "OutputColor", "Color", "")},
        1,
        {EN_BLOCK_A("OutputColor.rgb = FinalColor.rgb;\n"
                    "    OutputColor.a = saturate(FinalOpacity);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}
