// EnSkyFragments: the fragment texts of the sky and atmosphere libraries and their two builders.
//
// Sections: block set and scale function; the sky library; the atmosphere library; builders.
#include "engine/frame/EnSkyFragments.h"

#include "engine/material/EnMaterialNode.h"

namespace
{
//-----------------------------------------------------------------------------
// block set and scale function
//-----------------------------------------------------------------------------

#define EN_SKY_TARGETS "vs_1_1/ps_2_0/vs_3_0/ps_3_0/vs_4_0/ps_4_0"
#define EN_SKY_CODE(text) {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_SKY_TARGETS, EN_FRAME(text)}}, 1
#define EN_R(type, variable) EN_FR(type, variable, "", "")
// scale(c) without its depth factor, written out with its constants wherever a block uses it.
#define EN_SCALE_EXP(x) "exp(-0.00287 + " x " * (0.459 + " x " * (3.83 + " x " * (-6.80 + " x " * 5.25))))"

//-----------------------------------------------------------------------------
// the sky library
//-----------------------------------------------------------------------------

#define EN_VIEW_VECTOR(description)                                                                                   \
    {"Vertex", "CalcViewVector", description,                                                                          \
     {EN_FR("float3", "CameraPos", "Position", ""), EN_R("float3", "WorldPos")}, 2,                                    \
     {EN_FR("float3", "ViewVector", "Position", "World")}, 1, EN_SKY_CODE("ViewVector = normalize(WorldPos - CameraPos);")}

#define EN_BLEND(name, verb, defaultText, statement)                                                                  \
    {"Pixel", name, "This fragment " verb " two values, weighted by the modifier.",                                   \
     {EN_R("float4", "ValueA"), EN_R("float4", "ValueB"), EN_FRD("float", "Modifier", "", "", defaultText)}, 3,        \
     {EN_R("float4", "OutValue")}, 1, EN_SKY_CODE(statement)}

const EnFragmentText SKY_TEXTS[EnSkyFragments::SKY_COUNT] = {
    {"Vertex", "TransformPosition", "This fragment transforms a position by a 4x4 matrix.",
     {EN_FR("float3", "OriginalPos", "Position", "Local"), EN_R("float4x4", "TransformMatrix")}, 2,
     {EN_FR("float4", "TransformPos", "Position", "World")}, 1,
     EN_SKY_CODE("TransformPos = mul(float4(OriginalPos, 1.0), TransformMatrix);")},
    {"Vertex", "TransformDirection", "This fragment transforms a direction by the rotation part of a matrix.",
     {EN_FR("float3", "OriginalDir", "", "Local"), EN_R("float4x4", "TransformMatrix")}, 2,
     {EN_FR("float3", "TransformDir", "", "World")}, 1,
     EN_SKY_CODE("TransformDir = mul(OriginalDir, (float3x3)TransformMatrix);")},
    {"Pixel", "DestroyDepthInformation",
     "This fragment replaces the projected depth, so the far plane never clips the sky.",
     {EN_R("float4", "posProjectedIn")}, 1, {EN_R("float4", "posProjectedOut")}, 1,
     EN_SKY_CODE("posProjectedOut = float4(posProjectedIn.x, posProjectedIn.y, 0.5, posProjectedIn.w);")},
    EN_VIEW_VECTOR("This fragment calculates the unit vector from the camera to a world position."),
    EN_VIEW_VECTOR("This fragment calculates the unit vector from the camera to a world  position."),
    {"Pixel", "SampleCubeMap", "This fragment samples a cube map in the direction opposite the dome normal.",
     {EN_FR("samplerCUBE", "Sampler", "Texture", ""), EN_R("float3", "SamplePoint")}, 2, {EN_R("float4", "OutColor")},
     1, EN_SKY_CODE("OutColor = texCUBE(Sampler, normalize(-SamplePoint));")},
    {"Pixel", "SampleOrientedCubeMap",
     "This fragment samples a cube map whose y and z axes are swapped against the world's.",
     {EN_FR("samplerCUBE", "Sampler", "Texture", ""), EN_R("float3", "SamplePoint")}, 2, {EN_R("float4", "OutColor")},
     1,
     EN_SKY_CODE("float3 vDirection = -SamplePoint;\n"
                 "    OutColor = texCUBE(Sampler, normalize(float3(vDirection.x, vDirection.z, vDirection.y)));")},
    EN_BLEND("BlendValueMultiply", "multiplies", "(1)", "OutValue = ValueA * ValueB * Modifier;"),
    EN_BLEND("BlendValueAdd", "adds", "(1)", "OutValue = ValueA + ValueB * Modifier;"),
    EN_BLEND("BlendValueInterpolate", "interpolates", "(0.5)", "OutValue = ValueA + (ValueB - ValueA) * Modifier;"),
    {"Pixel", "ExtractAlphaValue", "This fragment spreads the alpha of a value over all four components.",
     {EN_R("float4", "Value")}, 1, {EN_R("float4", "OutValue")}, 1, EN_SKY_CODE("OutValue = Value.aaaa;")},
    // The cosine is clamped: a normal a little past unit length would give asin and pow no value.
    {"Pixel", "CalcHorizonBias",
     "This fragment calculates a factor that runs from the horizon to the zenith, shaped by an exponent and a bias.",
     {EN_R("float3", "Normal"), EN_R("float3", "UpVector"), EN_R("float", "Exponent"), EN_R("float", "HorizonBias")},
     4, {EN_R("float4", "OutValue")}, 1,
     EN_SKY_CODE("float fCos = clamp(dot(normalize(-Normal), UpVector), -1.0, 1.0);\n"
                 "    float fAngle = asin(fCos);\n"
                 "    float fValue = fAngle + (pow(1.0 - fCos, Exponent) - fAngle) * HorizonBias;\n"
                 "    OutValue = float4(fValue, fValue, fValue, fValue);")},
};

//-----------------------------------------------------------------------------
// the atmosphere library
//-----------------------------------------------------------------------------

#define EN_SPLIT(name, input, a, b, c, d, statement)                                                                  \
    {"Vertex/Pixel", name, "This fragment splits a packed atmosphere constant into its four values.",                 \
     {EN_R("float4", input)}, 1, {EN_R("float", a), EN_R("float", b), EN_R("float", c), EN_R("float", d)}, 4,          \
     EN_SKY_CODE(statement)}

// The view vector is unitized again: interpolated across a pixel program's triangle it is shorter than 1, which
// would shorten the path and the samples.
const EnFragmentText ATMOSPHERE_TEXTS[EnSkyFragments::ATMOSPHERE_COUNT] = {
    EN_SPLIT("SplitAtmosphericScatteringConsts", "scAtmosphericScatteringConsts", "fKm4PI", "fKr4PI", "fKmESun",
             "fKrESun",
             "fKrESun = scAtmosphericScatteringConsts.x;\n    fKmESun = scAtmosphericScatteringConsts.y;\n"
             "    fKr4PI = scAtmosphericScatteringConsts.z;\n    fKm4PI = scAtmosphericScatteringConsts.w;"),
    EN_SPLIT("SplitPlanetDimensions", "scPlanetDimensions", "fOuterRadius", "fOuterRadius2", "fInnerRadius",
             "fInnerRadius2",
             "fOuterRadius = scPlanetDimensions.x;\n    fOuterRadius2 = scPlanetDimensions.y;\n"
             "    fInnerRadius = scPlanetDimensions.z;\n    fInnerRadius2 = scPlanetDimensions.w;"),
    EN_SPLIT("SplitAtmosphericScaleDepth", "scAtmosphericScaleDepth", "fScale", "fScaleDepth", "fScaleOverScaleDepth",
             "fSunSizeMultiplier",
             "fScale = scAtmosphericScaleDepth.x;\n    fScaleDepth = scAtmosphericScaleDepth.y;\n"
             "    fScaleOverScaleDepth = scAtmosphericScaleDepth.z;\n"
             "    fSunSizeMultiplier = scAtmosphericScaleDepth.w;"),
    EN_SPLIT("SplitFrameData", "scFrameData", "fPhaseConstant", "fPhaseConstant2", "fCameraHeight", "fCameraHeight2",
             "fPhaseConstant = scFrameData.x;\n    fPhaseConstant2 = scFrameData.y;\n"
             "    fCameraHeight = scFrameData.z;\n    fCameraHeight2 = scFrameData.w;"),
    {"Pixel", "CalcPathThroughAtmosphere",
     "This fragment calculates the path from a camera on the planet surface to the outer edge of the atmosphere.",
     {EN_R("float3", "WorldView"), EN_R("float3", "upVector"), EN_R("float", "RA"), EN_R("float", "RA2"),
      EN_R("float", "RE"), EN_R("float", "RE2")},
     6, {EN_R("float3", "CameraPos"), EN_R("float", "fCameraHeight"), EN_R("float", "fFar"), EN_R("float", "fNear")}, 4,
     EN_SKY_CODE("float fCos = dot(normalize(WorldView), -upVector);\n"
                 "    float fB = -2.0 * RE * fCos;\n"
                 "    fFar = ((2.0 * RE * fCos) + sqrt(fB * fB - 4.0 * (RE2 - RA2))) / 2.0;\n"
                 "    fNear = 0.0;\n"
                 "    fCameraHeight = RE;\n"
                 "    CameraPos = upVector * fCameraHeight;")},
    {"Vertex/Pixel", "CalcAtmosphericScatteringValues",
     "This fragment integrates the Rayleigh and Mie in-scattering along the view ray in five segments.",
     {EN_R("float3", "CameraPos"), EN_R("float3", "WorldView"), EN_R("float", "fNear"), EN_R("float", "fFar"),
      EN_R("float", "fG"), EN_R("float", "fG2"), EN_R("float", "fCameraHeight"), EN_R("float", "fCameraHeight2"),
      EN_R("float", "fScale"), EN_R("float", "fScaleDepth"), EN_R("float", "fScaleOverScaleDepth"),
      EN_R("float", "fSunSizeMultiplier"), EN_R("float", "fOuterRadius"), EN_R("float", "fOuterRadius2"),
      EN_R("float", "fInnerRadius"), EN_R("float", "fInnerRadius2"), EN_R("float", "fKm4PI"), EN_R("float", "fKr4PI"),
      EN_R("float", "fKmESun"), EN_R("float", "fKrESun"), EN_R("int", "nSamples"), EN_R("float", "fSamples"),
      EN_R("float3", "RGBInvWavelength4"), EN_R("float3", "SunDirection")},
     24, {EN_R("float3", "RayleighRGBScattering"), EN_R("float3", "MieRGBScattering")}, 2,
     EN_SKY_CODE("float3 vRay = normalize(WorldView);\n"
                 "    float3 vStart = CameraPos + vRay * fNear;\n"
                 "    float fHeight = length(vStart);\n"
                 "    float fDepth = exp(fScaleOverScaleDepth * (fInnerRadius - fCameraHeight));\n"
                 "    float fX = 1.0 - dot(vRay, vStart) / fHeight;\n"
                 "    float fStartOffset = fDepth * (fScaleDepth * " EN_SCALE_EXP("fX") ");\n"
                 "    float fSegment = fFar / fSamples;\n"
                 "    float fScaledSegment = fSegment * fScale;\n"
                 "    float3 vStep = vRay * fSegment;\n"
                 "    float3 vPoint = vStart + vStep * 0.5;\n"
                 "    float3 vColor = float3(0.0, 0.0, 0.0);\n"
                 "    for (int i = 0; i < 5; i++)\n"
                 "    {\n"
                 "        float fPointHeight = length(vPoint);\n"
                 "        float fPointDepth = exp(fScaleOverScaleDepth * (fInnerRadius - fPointHeight));\n"
                 "        float fLight = 1.0 - dot(-SunDirection, vPoint) / fPointHeight;\n"
                 "        float fCamera = 1.0 - dot(vRay, vPoint) / fPointHeight;\n"
                 "        float fScatter = fStartOffset + fPointDepth * (fScaleDepth * " EN_SCALE_EXP("fLight")
                 " - fScaleDepth * " EN_SCALE_EXP("fCamera") ");\n"
                 "        float3 vAttenuation = exp(-fScatter * (RGBInvWavelength4 * fKr4PI + fKm4PI));\n"
                 "        vColor += vAttenuation * (fPointDepth * fScaledSegment);\n"
                 "        vPoint += vStep;\n"
                 "    }\n"
                 "    MieRGBScattering = vColor * fKmESun;\n"
                 "    RayleighRGBScattering = vColor * RGBInvWavelength4 * fKrESun;")},
    {"Pixel", "CalcAtmosphericColor", "This fragment applies the Rayleigh and Mie phase functions.",
     {EN_R("float3", "WorldView"), EN_R("float3", "SunDirection"), EN_R("float3", "RayleighRGBScattering"),
      EN_R("float3", "MieRGBScattering"), EN_R("float", "g"), EN_R("float", "g2"), EN_R("float", "fSunSizeMultiplier")},
     7, {EN_R("float3", "result")}, 1,
     EN_SKY_CODE("float fCos = dot(SunDirection, WorldView) / length(WorldView);\n"
                 "    float fRayleighPhase = 0.75 * (1.0 + fCos * fCos);\n"
                 "    float fMiePhase = 1.5 * ((1.0 - g2) / (2.0 + g2)) * (fSunSizeMultiplier * fCos * fCos) /\n"
                 "        pow(1.0 + g2 - 2.0 * g * fCos, 1.5);\n"
                 "    result = fRayleighPhase * RayleighRGBScattering + fMiePhase * MieRGBScattering;")},
    {"Pixel", "HDRToneMapping", "This fragment maps a high-dynamic-range colour into 0 to 1 by exposure.",
     {EN_R("float3", "inColor"), EN_R("float", "HDRExposure")}, 2, {EN_R("float4", "outColor")}, 1,
     EN_SKY_CODE("outColor = float4(1.0 - exp(-inColor * g_HDRExposure), 1.0);")},
    {"Pixel", "CalcOpticalDepth", "This fragment calculates the scaled optical depth for one angle.",
     {EN_R("float", "fCos"), EN_R("float", "fScaleDepth")}, 2, {EN_R("float3", "depth")}, 1,
     EN_SKY_CODE("float fX = 1.0 - fCos;\n"
                 "    float fDepth = fScaleDepth * " EN_SCALE_EXP("fX") ";\n"
                 "    depth = float3(fDepth, fDepth, fDepth);")},
};

//-----------------------------------------------------------------------------
// builders
//-----------------------------------------------------------------------------

EnMaterialNodeLibrary* Build(const EnFragmentText* pkTexts, u32 uCount)
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnSkyFragments::LIBRARY_VERSION));
    for (u32 i = 0; i < uCount; ++i)
        EnAddFragmentNode(pkLibrary, pkTexts[i]);
    return pkLibrary;
}
} // namespace

EnMaterialNodeLibrary* EnSkyFragments::CreateSkyLibrary()
{
    return Build(SKY_TEXTS, SKY_COUNT);
}

EnMaterialNodeLibrary* EnSkyFragments::CreateAtmosphereLibrary()
{
    return Build(ATMOSPHERE_TEXTS, ATMOSPHERE_COUNT);
}

const EnFragmentText& EnSkyFragments::GetSkyText(u32 uIndex)
{
    return SKY_TEXTS[uIndex < SKY_COUNT ? uIndex : 0];
}

const EnFragmentText& EnSkyFragments::GetAtmosphereText(u32 uIndex)
{
    return ATMOSPHERE_TEXTS[uIndex < ATMOSPHERE_COUNT ? uIndex : 0];
}
