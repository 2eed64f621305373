// EnStandardFragments_test: the standard fragment library against a transcription of its tables (stage, resources,
// blocks), its quoted descriptions and bodies, the block choice, the written calls, and the syntax gate of every
// fragment alone in a program, and the numbers the tables give, executed on the OpenGL device.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/fragments/EnStandardFragments.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrShaderGate.h"
#include "tests/ZrShaderRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//-----------------------------------------------------------------------------
// the transcription: "type Variable (Semantic/Label) = default xN" per resource, "; " between them
//-----------------------------------------------------------------------------

struct FragmentRow
{
    const char* pcName;
    const char* pcStage;
    const char* pcInputs;
    const char* pcOutputs;
    // "A", "P", "S" or "language, platform, target" per block, "; " between them.
    const char* pcBlocks;
};

const FragmentRow ROWS[] = {
    {"TransformNBT", "Vertex/Pixel",
     "float3 Normal (Normal/Local); float3 Binormal (Binormal/Local); "
     "float3 Tangent (Tangent/Local); float4x4 World (WorldMatrix/-)",
     "float3 WorldNrm (Normal/World); float3 WorldBinormal (Normal/World); "
     "float3 WorldTangent (Normal/World)",
     "A"},
    {"WorldToTangent", "Vertex/Pixel",
     "float3 VectorIn (-/World); float3 WorldNormalIn (Normal/World); "
     "float3 WorldBinormalIn (Binormal/World); float3 WorldTangentIn (Tangent/World)",
     "float3 VectorOut (-/Tangent)",
     "A"},
    {"TransformSkinnedPosition", "Vertex/Pixel",
     "float3 Position (Position/Local); int4 BlendIndices (BlendIndices/-); "
     "float3 BlendWeights (BlendWeight/Local); BONEMATRIX_TYPE Bones (SkinBoneMatrix/World) x30",
     "float4 WorldPos (Position/World); float4x4 SkinBoneTransform (WorldMatrix/-)",
     "hlsl/Cg, D3D10/DX9/Xenon, vs_1_1/ps_2_0/vs_4_0/ps_4_0; Cg, PS3, vs_1_1/ps_2_0/vs_4_0/ps_4_0"},
    {"ProjectPositionWorldToProj", "Vertex/Pixel",
     "float4 WorldPosition (Position/World); float4x4 ViewProjection (ViewProjMatrix/-)",
     "float4 ProjPos (Position/Proj)",
     "A"},
    {"ProjectPositionWorldToViewToProj", "Vertex/Pixel",
     "float4 WorldPosition (Position/World); float4x4 ViewTransform (ViewMatrix/-); "
     "float4x4 ProjTransform (ProjMatrix/-)",
     "float4 ViewPos (Position/View); float4 ProjPos (Position/Proj)",
     "A"},
    {"CalculateViewVector", "Vertex/Pixel",
     "float4 WorldPos (Position/World); float3 CameraPos (CameraPosition/World) = (0.0, 0.0, 0.0)",
     "float3 WorldViewVector (ViewVector/World)",
     "A"},
    {"WorldReflect", "Vertex/Pixel",
     "float3 WorldNrm (Normal/World); float3 WorldViewVector (ViewVector/World); "
     "bool NormalizeNormal (NormalizeNormal/-) = (true)",
     "float3 WorldReflect (-/-)",
     "A"},
    {"ClippingPlaneTest", "Vertex/Pixel",
     "float4 WorldPos (Position/World); "
     "float4 WorldClipPlane (ClippingPlane/World) = (1.0, 0.0, 0.0, 0.0); "
     "bool InvertClip (InvertClip/-) = (false)",
     "float Scalar (Scale/World)",
     "A"},
    {"CalculateNormalFromColor", "Pixel",
     "float4 NormalMap (Color/-); float3 WorldNormalIn (Normal/World); "
     "float3 WorldBinormalIn (Binormal/World); float3 WorldTangentIn (Tangent/World); "
     "int NormalMapType (NormalMapType/-) = (0)",
     "float3 WorldNormalOut (Normal/World)",
     "P"},
    {"CalculateParallaxOffset", "Pixel",
     "float2 TexCoord (TexCoord/-); float2 Height (Color/-); "
     "float OffsetScale (ParallaxOffsetScale/-) = (0.05); "
     "float3 TangentSpaceEyeVec (ViewVector/Tangent) = (1.0, 0.0, 0.0)",
     "float2 ParallaxOffsetUV (TexCoord/-)",
     "P"},
    {"CalculateBumpOffset", "Pixel",
     "float2 DuDv (Color/-); float4 BumpMatrix (BumpMatrix/-) = (1.0, 1.0, 1.0, 1.0)",
     "float2 BumpOffset (UVSet/-)",
     "P"},
    {"OffsetUVFloat2", "Vertex/Pixel",
     "float2 TexCoordIn (TexCoord/-); float2 TexCoordOffset (TexCoord/-)",
     "float2 TexCoordOut (UVSet/-)",
     "A"},
    {"OffsetUVFloat3", "Vertex/Pixel",
     "float3 TexCoordIn (TexCoord/-); float2 TexCoordOffset (TexCoord/-)",
     "float3 TexCoordOut (UVSet/-)",
     "A"},
    {"OffsetUVFloat4", "Vertex/Pixel",
     "float4 TexCoordIn (TexCoord/-); float2 TexCoordOffset (TexCoord/-)",
     "float4 TexCoordOut (UVSet/-)",
     "A"},
    {"ProjectTextureCoordinates", "Vertex/Pixel",
     "float3 TexCoord (TexCoord/-); float4x4 TexTransform (TexTransform/-)",
     "float4 TexCoordOut (TexCoord/-)",
     "A"},
    {"TextureRGBSample", "Pixel",
     "float2 TexCoord (TexCoord/-); sampler2D Sampler (Texture/-); bool Saturate (-/-) = (true)",
     "float3 ColorOut (Color/-)",
     "P"},
    {"TextureRGBASample", "Pixel",
     "float2 TexCoord (TexCoord/-); sampler2D Sampler (Texture/-); bool Saturate (-/-) = (true)",
     "float4 ColorOut (Color/-)",
     "P"},
    {"TextureRGBProjectSample", "Pixel",
     "float3 TexCoord (TexCoord/-); sampler2D Sampler (Texture/-); bool Saturate (-/-) = (true)",
     "float3 ColorOut (Color/-)",
     "P"},
    {"TextureRGBCubeSample", "Pixel",
     "float3 TexCoord (TexCoord/-); samplerCUBE Sampler (Texture/-); bool Saturate (-/-) = (true)",
     "float3 ColorOut (Color/-)",
     "P"},
    {"Light", "Vertex/Pixel",
     "float4 WorldPos (Position/World); float3 WorldNrm (Normal/World); "
     "int LightType (LightType/-) = (0); bool SpecularEnable (Specularity/-) = (false); "
     "float Shadow (Shadow/-) = (1.0); float3 WorldViewVector (ViewVector/World) = (0.0, 0.0, 0.0); "
     "float4 LightPos (LightPos/World) = (0.0, 0.0, 0.0, 0.0); "
     "float3 LightAmbient (LightAmbient/-) = (1.0, 1.0, 1.0); "
     "float3 LightDiffuse (LightDiffuse/-) = (1.0, 1.0, 1.0); "
     "float3 LightSpecular (LightSpecular/-) = (1.0, 1.0, 1.0); "
     "float3 LightAttenuation (LightAttenuation/-) = (0.0, 1.0, 0.0); "
     "float3 LightSpotAttenuation (LightSpotAttenuation/-) = (-1.0, -1.0, 0.0); "
     "float3 LightDirection (LightDirection/-) = (1.0, 0.0, 0.0); "
     "float4 SpecularPower (Color/Specular) = (1.0, 1.0, 1.0, 1.0); "
     "float3 AmbientAccum (Color/Ambient) = (0.0, 0.0, 0.0); "
     "float3 DiffuseAccum (Color/Diffuse) = (0.0, 0.0, 0.0); "
     "float3 SpecularAccum (Color/Specular) = (0.0, 0.0, 0.0)",
     "float3 AmbientAccumOut (Color/Ambient); float3 DiffuseAccumOut (Color/Diffuse); "
     "float3 SpecularAccumOut (Color/Specular)",
     "A"},
    {"9thOrderSphericalHarmonicLighting", "Vertex/Pixel",
     "float3 WorldNormal (Normal/World); float3 SHCoefficients (SHCoefficients/-) x9",
     "float4 DiffuseColorOut (Color/-)",
     "A"},
    {"ComputeShadingCoefficients", "Pixel/Vertex",
     "float3 MatEmissive (Color/-) = (0.0, 0.0, 0.0); float3 MatDiffuse (Color/-) = (0.0, 0.0, 0.0); "
     "float3 MatAmbient (Color/-) = (0.0, 0.0, 0.0); float3 MatSpecular (Color/-) = (0.0, 0.0, 0.0); "
     "float3 LightSpecularAccum (Color/-) = (0.0, 0.0, 0.0); "
     "float3 LightDiffuseAccum (Color/-) = (0.0, 0.0, 0.0); "
     "float3 LightAmbientAccum (Color/-) = (0.0, 0.0, 0.0); bool Saturate (-/-) = (true)",
     "float3 Diffuse (Color/-); float3 Specular (Color/-)",
     "A"},
    {"CalculateFog", "Vertex/Pixel",
     "int FogType (FogType/-); float FogDensity (FogDensity/-) = (1.0); "
     "float4 ViewPosition (Position/View) = (0.0, 0.0, 0.0, 0.0); "
     "bool FogRange (FogRange/-) = (false); float2 FogStartEnd (FogStartEnd/-) = (0.0, 1.0)",
     "float FogOut (Fog/-)",
     "A"},
    {"ApplyFog", "Pixel/Vertex",
     "float3 UnfoggedColor (Color/-) = (0.0, 0.0, 0.0); float3 FogColor (Color/-) = (0.0, 0.0, 0.0); "
     "float FogAmount (Fog/-) = (1.0)",
     "float3 FoggedColor (Color/-)",
     "A"},
    {"ApplyAlphaTest", "Vertex",
     "float AlphaTestValue (Alpha/-) = (1.0); "
     "float3 AlphaTestFunction (Function/-) = (0.0, 0.0, 0.0); float AlphaTestRef (Fog/-) = (0.0)",
     "",
     "P"},
    {"SplitColorAndOpacity", "Pixel/Vertex",
     "float4 ColorAndOpacity (Color/-) = (1.0, 1.0, 1.0, 1.0)",
     "float3 Color (Color/-); float Opacity (Opacity/-)",
     "A"},
    {"SplitRGBA", "Pixel/Vertex",
     "float4 ColorAndOpacity (Color/-) = (1.0, 1.0, 1.0, 1.0)",
     "float Red (-/-); float Green (-/-); float Blue (-/-); float Alpha (Opacity/-)",
     "A"},
    {"CompositeFinalRGBColor", "Pixel/Vertex",
     "float3 DiffuseColor (Color/-) = (0.0, 0.0, 0.0); "
     "float3 SpecularColor (Color/-) = (0.0, 0.0, 0.0)",
     "float3 OutputColor (Color/-)",
     "A"},
    {"CompositeFinalRGBAColor", "Pixel/Vertex",
     "float3 FinalColor (Color/-) = (0.0, 0.0, 0.0); float FinalOpacity (Color/-) = (1.0)",
     "float4 OutputColor (Color/-)",
     "A"},
    {"AddFloat4", "Pixel/Vertex",
     "float4 V1 (-/-); float4 V2 (-/-)",
     "float4 Output (-/-)",
     "A"},
    {"AddFloat3", "Pixel/Vertex",
     "float3 V1 (-/-); float3 V2 (-/-)",
     "float3 Output (-/-)",
     "A"},
    {"AddFloat2", "Pixel/Vertex",
     "float2 V1 (-/-); float2 V2 (-/-)",
     "float2 Output (-/-)",
     "A"},
    {"AddFloat", "Pixel/Vertex",
     "float V1 (-/-); float V2 (-/-)",
     "float Output (-/-)",
     "A"},
    {"MultiplyFloat4", "Pixel/Vertex",
     "float4 V1 (-/-); float4 V2 (-/-)",
     "float4 Output (-/-)",
     "A"},
    {"MultiplyFloat3", "Pixel/Vertex",
     "float3 V1 (-/-); float3 V2 (-/-)",
     "float3 Output (-/-)",
     "A"},
    {"MultiplyFloat2", "Pixel/Vertex",
     "float2 V1 (-/-); float2 V2 (-/-)",
     "float2 Output (-/-)",
     "A"},
    {"MultiplyFloat", "Pixel/Vertex",
     "float V1 (-/-); float V2 (-/-)",
     "float Output (-/-)",
     "A"},
    {"ScaleFloat4", "Pixel/Vertex",
     "float4 V1 (-/-); float Scale (-/-)",
     "float4 Output (-/-)",
     "A"},
    {"ScaleFloat3", "Pixel/Vertex",
     "float3 V1 (-/-); float Scale (-/-)",
     "float3 Output (-/-)",
     "A"},
    {"ScaleFloat2", "Pixel/Vertex",
     "float2 V1 (-/-); float Scale (-/-)",
     "float2 Output (-/-)",
     "A"},
    {"SaturateFloat4", "Pixel/Vertex",
     "float4 V1 (-/-)",
     "float4 Output (-/-)",
     "A"},
    {"SaturateFloat3", "Pixel/Vertex",
     "float3 V1 (-/-)",
     "float3 Output (-/-)",
     "A"},
    {"SaturateFloat2", "Pixel/Vertex",
     "float2 V1 (-/-)",
     "float2 Output (-/-)",
     "A"},
    {"SaturateFloat", "Pixel/Vertex",
     "float V1 (-/-)",
     "float Output (-/-)",
     "A"},
    {"LerpFloat4", "Pixel/Vertex",
     "float4 V1 (-/-); float4 V2 (-/-); float LerpAmount (-/-) = (0.5)",
     "float4 Output (-/-)",
     "A"},
    {"LerpFloat3", "Pixel/Vertex",
     "float3 V1 (-/-); float3 V2 (-/-); float LerpAmount (-/-) = (0.5)",
     "float3 Output (-/-)",
     "A"},
    {"LerpFloat2", "Pixel/Vertex",
     "float2 V1 (-/-); float2 V2 (-/-); float LerpAmount (-/-) = (0.5)",
     "float2 Output (-/-)",
     "A"},
    {"LerpFloat", "Pixel/Vertex",
     "float V1 (-/-); float V2 (-/-); float LerpAmount (-/-) = (0.5)",
     "float Output (-/-)",
     "A"},
    {"NormalizeFloat3", "Vertex/Pixel",
     "float3 VectorIn (-/-)",
     "float3 VectorOut (-/-)",
     "A"},
    {"MultiplyScalarSatAddFloat3", "Pixel",
     "float3 V1 (Color/-) = (1.0, 1.0, 1.0); float3 V2 (Color/-) = (1.0, 1.0, 1.0); "
     "float Scalar (Scalar/-) = (0.0)",
     "float3 Output (Color/-)",
     "P"},
    {"MultiplyAddFloat3", "Vertex/Pixel",
     "float3 V1 (Color/-) = (1.0, 1.0, 1.0); float3 V2 (Color/-) = (1.0, 1.0, 1.0); "
     "float3 V3 (Scalar/-) = (1.0, 1.0, 1.0)",
     "float3 Output (Color/-)",
     "P"},
    {"Float4ToFloat", "Vertex/Pixel",
     "float4 Input (-/-) = (1.0, 1.0, 1.0, 1.0)",
     "float Output (Color/-)",
     "P"},
    {"Float3ToFloat", "Vertex/Pixel",
     "float3 Input (-/-) = (1.0, 1.0, 1.0)",
     "float Output (Color/-)",
     "P"},
    {"ConstructInstanceTransform", "Vertex/Pixel",
     "float4 Position1 (-/-); float4 Position2 (-/-); float4 Position3 (-/-)",
     "float4x4 InstanceWorld (Position/World)",
     "A"},
    {"TransformNormal", "Vertex/Pixel",
     "float3 Normal (Normal/Local); float4x4 World (WorldMatrix/-)",
     "float3 WorldNrm (Normal/World)",
     "A"},
    {"ShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float4x4 WorldToLightProjMat (-/-); float4 ShadowMapViewport (-/-) = (1,1,0,0)",
     "float ShadowOut (Shadow/-)",
     "P"},
    {"VSMShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float4x4 WorldToLightProjMat (-/-); float2 ShadowVSMPowerEpsilon (-/-) = (10.0, 0.001); "
     "float4 ShadowMapViewport (-/-) = (1,1,0,0)",
     "float ShadowOut (Shadow/-)",
     "P"},
    {"PCFShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float4x4 WorldToLightProjMat (-/-); float4 ShadowMapViewport (-/-) = (1,1,0,0)",
     "float ShadowOut (Shadow/-)",
     "hlsl/Cg, DX9, ps_2_0; hlsl/Cg, PS3, ps_2_0; hlsl/Cg, DX9/D3D10/Xenon, ps_3_0/ps_4_0"},
    {"SpotShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float3 LightDirection (LightDirection/-) = (1.0, 0.0, 0.0); float3 LightPos (Position/Light); "
     "float CosOfCutoff (-/-) = (0.0); float4x4 WorldToLightProjMat (-/-)",
     "float ShadowOut (Shadow/-)",
     "hlsl/Cg, D3D10/DX9/Xenon, ps_2_0/ps_4_0; hlsl/Cg, PS3, ps_3_0"},
    {"SpotVSMShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float3 LightDirection (LightDirection/-) = (1.0, 0.0, 0.0); float3 LightPos (Position/Light); "
     "float CosOfCutoff (-/-) = (0.0); float4x4 WorldToLightProjMat (-/-); "
     "float2 ShadowVSMPowerEpsilon (-/-) = (10.0, 0.001)",
     "float ShadowOut (Shadow/-)",
     "hlsl/Cg, D3D10/DX9/Xenon, ps_2_0/ps_4_0; hlsl/Cg, PS3, ps_3_0"},
    {"SpotPCFShadowMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "sampler2D ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float3 LightDirection (LightDirection/-) = (1.0, 0.0, 0.0); float3 LightPos (Position/Light); "
     "float CosOfCutoff (-/-) = (0.0); float4x4 WorldToLightProjMat (-/-)",
     "float ShadowOut (Shadow/-)",
     "hlsl/Cg, DX9, ps_2_0; hlsl/Cg, DX9/D3D10/Xenon, ps_3_0/ps_4_0; hlsl/Cg, PS3, ps_3_0"},
    {"ShadowCubeMap", "Pixel",
     "float4 WorldPos (Position/World); int LightType (LightType/-) = (0); "
     "samplerCUBE ShadowMap (Texture/-); float2 ShadowMapSize (-/-) = (512,512); "
     "float3 LightPos (Position/Light); float ShadowBias (-/-) = (0.0005)",
     "float ShadowOut (Shadow/-)",
     "P"},
    {"PSSMCamDistance", "Pixel",
     "float4 WorldPos (-/-); float3 EyeDirection (-/-); float3 EyePos (-/-)",
     "float CamDistance (-/-)",
     "S"},
    {"PSSMCamDistanceWithTransition", "Pixel",
     "float4 WorldPos (-/-); float3 EyeDirection (-/-); float3 EyePos (-/-); "
     "float4x4 TransitionViewProj (-/-); sampler2D TransitionNoise (-/-); "
     "float TransitionSizeConstant (-/-) = (80.0); float TransitionSizeMultiplier (-/-) = (0.0)",
     "float CamDistance (-/-)",
     "S"},
    {"PSSMChooseSliceArray", "Pixel",
     "float CamDistance (-/-); float4 SplitDistances (-/-); int SplitDistancesIndex (-/-)",
     "float SliceToUse (-/-)",
     "S"},
    {"PSSMChooseSlice", "Pixel",
     "float CamDistance (-/-); float4 SplitDistances (-/-)",
     "float SliceToUse (-/-)",
     "S"},
    {"PSSMTransform", "Pixel",
     "float4x4 SplitMatrices (-/-); float4 ShadowMapViewports (-/-); float SliceToUse (-/-)",
     "float4x4 WorldToLightProjMat (-/-); float4 ShadowMapViewport (-/-)",
     "S"},
    {"PSSMTransform2", "Pixel",
     "sampler SplitMatrices (-/-); sampler ShadowMapViewports (-/-); float SliceToUse (-/-)",
     "float4x4 WorldToLightProjMat (-/-); float4 ShadowMapViewport (-/-)",
     "S"},
    {"TransformPosition", "Vertex/Pixel",
     "float3 Position (Position/Local); float4x4 World (WorldMatrix/-)",
     "float4 WorldPos (Position/World)",
     "A"},
    {"TexTransformApply", "Vertex/Pixel",
     "float2 TexCoord (TexCoord/-); float4x4 TexTransform (TexTransform/-)",
     "float2 TexCoordOut (TexCoord/-)",
     "A"},
    {"NormalizeFloat4", "Vertex/Pixel",
     "float4 VectorIn (-/-)",
     "float4 VectorOut (-/-)",
     "A"},
    {"NormalizeFloat2", "Vertex/Pixel",
     "float2 VectorIn (-/-)",
     "float2 VectorOut (-/-)",
     "A"},
    {"FloatToFloat3", "Vertex/Pixel",
     "float Input (-/-) = (1.0)",
     "float3 Output (Color/-)",
     "P"},
    {"FloatToFloat4", "Vertex/Pixel",
     "float Input (-/-) = (1.0)",
     "float4 Output (Color/-)",
     "P"},
};

const char LIBRARY_ORDER[] =
    "TransformNormal, TransformNBT, TransformPosition, WorldToTangent, TransformSkinnedPosition, "
    "ProjectPositionWorldToProj, ProjectPositionWorldToViewToProj, 9thOrderSphericalHarmonicLighting, "
    "CalculateNormalFromColor, CalculateParallaxOffset, CalculateBumpOffset, OffsetUVFloat2, OffsetUVFloat3, "
    "OffsetUVFloat4, TexTransformApply, ProjectTextureCoordinates, TextureRGBSample, TextureRGBASample, "
    "TextureRGBProjectSample, TextureRGBCubeSample, CalculateFog, WorldReflect, CalculateViewVector, "
    "ClippingPlaneTest, Light, ApplyFog, ApplyAlphaTest, ComputeShadingCoefficients, SplitColorAndOpacity, "
    "SplitRGBA, CompositeFinalRGBColor, CompositeFinalRGBAColor, AddFloat4, AddFloat3, AddFloat2, AddFloat, "
    "MultiplyFloat4, MultiplyFloat3, MultiplyFloat2, MultiplyFloat, ScaleFloat4, ScaleFloat3, ScaleFloat2, "
    "SaturateFloat4, SaturateFloat3, SaturateFloat2, SaturateFloat, LerpFloat4, LerpFloat3, LerpFloat2, "
    "LerpFloat, NormalizeFloat4, NormalizeFloat3, NormalizeFloat2, MultiplyScalarSatAddFloat3, "
    "MultiplyAddFloat3, FloatToFloat3, FloatToFloat4, Float4ToFloat, Float3ToFloat, ShadowMap, VSMShadowMap, "
    "PSSMCamDistance, PSSMCamDistanceWithTransition, PSSMChooseSliceArray, PSSMChooseSlice, PSSMTransform, "
    "PSSMTransform2, PCFShadowMap, SpotShadowMap, SpotVSMShadowMap, ShadowCubeMap, SpotPCFShadowMap, "
    "ConstructInstanceTransform";

struct ResourceRow
{
    std::string kType, kVariable, kSemantic, kLabel, kDefault;
    bool bHasDefault = false;
    u32 uCount = 1;
};

struct Block
{
    std::string kLanguage, kPlatform, kTarget;
};

std::vector<std::string> Split(const std::string& k, const std::string& kBy)
{
    std::vector<std::string> kParts;
    if (k.empty())
        return kParts;
    size_t uFrom = 0;
    for (size_t uAt = k.find(kBy); uAt != std::string::npos; uAt = k.find(kBy, uFrom)) {
        kParts.push_back(k.substr(uFrom, uAt - uFrom));
        uFrom = uAt + kBy.size();
    }
    kParts.push_back(k.substr(uFrom));
    return kParts;
}

std::vector<ResourceRow> ParseResources(const char* pc)
{
    std::vector<ResourceRow> kResources;
    for (const std::string& k : Split(pc, "; ")) {
        ResourceRow r;
        const size_t uSpace = k.find(' ');
        const size_t uOpen = k.find(" (");
        const size_t uSlash = k.find('/', uOpen);
        const size_t uClose = k.find(')', uSlash);
        r.kType = k.substr(0, uSpace);
        r.kVariable = k.substr(uSpace + 1, uOpen - uSpace - 1);
        r.kSemantic = k.substr(uOpen + 2, uSlash - uOpen - 2);
        r.kLabel = k.substr(uSlash + 1, uClose - uSlash - 1);
        if (r.kSemantic == "-")
            r.kSemantic.clear();
        if (r.kLabel == "-")
            r.kLabel.clear();
        std::string kRest = k.substr(uClose + 1);
        const size_t uCount = kRest.find(" x");
        if (uCount != std::string::npos) {
            r.uCount = u32(std::stoul(kRest.substr(uCount + 2)));
            kRest = kRest.substr(0, uCount);
        }
        if (kRest.rfind(" = ", 0) == 0) {
            r.bHasDefault = true;
            r.kDefault = kRest.substr(3);
        }
        kResources.push_back(r);
    }
    return kResources;
}

std::vector<Block> ParseBlocks(const char* pc)
{
    std::vector<Block> kBlocks;
    for (const std::string& k : Split(pc, "; ")) {
        if (k == "A")
            kBlocks.push_back({"hlsl/Cg", "D3D10/DX9/Xenon/PS3", "vs_1_1/ps_2_0/vs_4_0/ps_4_0"});
        else if (k == "P")
            kBlocks.push_back({"hlsl/Cg", "D3D10/DX9/Xenon/PS3", "ps_2_0/ps_4_0"});
        else if (k == "S")
            kBlocks.push_back({"hlsl/Cg", "DX9/D3D10/Xenon/PS3", "ps_2_0/ps_3_0/ps_4_0"});
        else {
            const std::vector<std::string> kParts = Split(k, ", ");
            kBlocks.push_back({kParts.at(0), kParts.at(1), kParts.at(2)});
        }
    }
    return kBlocks;
}

std::string Text(const char* pc)
{
    return pc ? pc : "";
}

EnMaterialFragmentNode* AsFragment(EnMaterialNode* pk)
{
    return pk && pk->GetRTTI() == &EnMaterialFragmentNode::ms_RTTI ? static_cast<EnMaterialFragmentNode*>(pk) : nullptr;
}

void ExpectResource(const EnMaterialResource* pk, const ResourceRow& r, const std::string& kWhere)
{
    ASSERT_NE(pk, nullptr) << kWhere;
    EXPECT_EQ(Text(pk->GetType()), r.kType) << kWhere;
    EXPECT_EQ(Text(pk->GetVariable()), r.kVariable) << kWhere;
    EXPECT_EQ(Text(pk->GetSemantic()), r.kSemantic) << kWhere;
    EXPECT_EQ(Text(pk->GetLabel()), r.kLabel) << kWhere;
    EXPECT_EQ(Text(pk->GetDefaultValue()), r.kDefault) << kWhere;
    EXPECT_EQ(pk->GetDefaultValue().IsNull(), !r.bHasDefault) << kWhere;
    EXPECT_EQ(pk->GetCount(), r.uCount) << kWhere;
}

// Every description and code text opens with a line break and ends with a line break and four blanks.
bool Framed(const char* pc)
{
    const std::string k = Text(pc);
    return k.size() >= 6 && k[0] == '\n' && k.compare(k.size() - 5, 5, "\n    ") == 0;
}

class EnStandardFragmentsTest : public testing::Test
{
protected:
    void SetUp() override { m_spLibrary = EnStandardMaterial::CreateNodeLibrary(); }
    EnMaterialFragmentNode* Node(const char* pcName) const
    {
        return AsFragment(m_spLibrary->GetFragmentNode(EnFixedString(pcName), false));
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnMaterialNodeLibrary> m_spLibrary;
};

// The accepted targets of a program cache, most preferred first.
struct Targets
{
    Targets(std::initializer_list<const char*> kList)
    {
        for (const char* pc : kList)
            m_k.Add(pc);
    }
    const EnPtrArray<const char>* operator&() const { return &m_k; }
    EnPtrArray<const char> m_k;
};
} // namespace

TEST_F(EnStandardFragmentsTest, TheLibraryHoldsTheTranscribedFragmentsInOrder)
{
    EXPECT_EQ(m_spLibrary->GetVersion(), 4);
    const std::vector<std::string> kOrder = Split(LIBRARY_ORDER, ", ");
    ASSERT_EQ(kOrder.size(), 74u);
    ASSERT_EQ(m_spLibrary->GetNodeCount(), 74u);
    ASSERT_EQ(std::size(ROWS), 74u);
    for (u32 i = 0; i < 74; ++i) {
        EXPECT_EQ(Text(m_spLibrary->GetNodeAt(i)->GetName()), kOrder[i]) << i;
        EXPECT_EQ(Text(EnStandardFragments::GetName(i)), kOrder[i]) << i;
    }
    EXPECT_EQ(EnStandardFragments::GetName(74), nullptr);
    for (const FragmentRow& row : ROWS) {
        const EnMaterialFragmentNode* pkNode = Node(row.pcName);
        ASSERT_NE(pkNode, nullptr) << row.pcName;
        EXPECT_EQ(Text(pkNode->GetType()), row.pcStage) << row.pcName;
        EXPECT_TRUE(Framed(pkNode->GetDescription())) << row.pcName;
        const std::vector<ResourceRow> kInputs = ParseResources(row.pcInputs);
        const std::vector<ResourceRow> kOutputs = ParseResources(row.pcOutputs);
        ASSERT_EQ(pkNode->GetInputCount(), kInputs.size()) << row.pcName;
        ASSERT_EQ(pkNode->GetOutputCount(), kOutputs.size()) << row.pcName;
        for (u32 r = 0; r < kInputs.size(); ++r)
            ExpectResource(pkNode->GetInputResource(r), kInputs[r], std::string(row.pcName) + " in " + kInputs[r].kVariable);
        for (u32 r = 0; r < kOutputs.size(); ++r)
            ExpectResource(pkNode->GetOutputResource(r), kOutputs[r],
                           std::string(row.pcName) + " out " + kOutputs[r].kVariable);
        const std::vector<Block> kBlocks = ParseBlocks(row.pcBlocks);
        ASSERT_EQ(pkNode->GetCodeBlockCount(), kBlocks.size()) << row.pcName;
        for (u32 b = 0; b < kBlocks.size(); ++b) {
            const EnMaterialCodeBlock* pkBlock = pkNode->GetCodeBlockAt(b);
            EXPECT_EQ(Text(pkBlock->GetLanguage()), kBlocks[b].kLanguage) << row.pcName << " block " << b;
            EXPECT_EQ(Text(pkBlock->GetPlatform()), kBlocks[b].kPlatform) << row.pcName << " block " << b;
            EXPECT_EQ(Text(pkBlock->GetTarget()), kBlocks[b].kTarget) << row.pcName << " block " << b;
            EXPECT_TRUE(Framed(pkBlock->GetText())) << row.pcName << " block " << b;
        }
    }
    // A lookup by name finds a library node; every generator adds one node.
    EXPECT_EQ(EnStandardFragments::Find("NoSuchFragment"), nullptr);
    EnPointer<EnMaterialNodeLibrary> spOne(new EnMaterialNodeLibrary(1));
    EnStandardFragments::Find("Light")(spOne);
    ASSERT_EQ(spOne->GetNodeCount(), 1u);
    EXPECT_STREQ(spOne->GetNodeAt(0)->GetName(), "Light");
}

namespace
{
// Texts the tables quote, without their framing; block -1 is the description. Lines inside carry "\n" and the
// indentation shown; the framing (a line break and the indentation first, a line break and four blanks last) is
// added by the test.
struct QuotedText
{
    const char* pcName;
    int iBlock;
    const char* pcText;
    const char* pcIndent;
};

const QuotedText QUOTED[] = {
    {"TransformNBT", -1, "This fragment is responsible for applying the world transform to the\n    normal, binormal, and tangent.", "    "},
    {"WorldToTangent", -1, "This fragment is responsible for transforming a vector from world space\n    to tangent space.", "    "},
    {"WorldToTangent", 0, "float3x3 xForm = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);\n    VectorOut = mul(xForm, VectorIn.xyz);", "    "},
    {"ProjectPositionWorldToProj", -1, "This fragment is responsible for applying the view projection transform\n    to the input world position.", "    "},
    {"ProjectPositionWorldToProj", 0, "ProjPos = mul(WorldPosition, ViewProjection);", "    "},
    {"ProjectPositionWorldToViewToProj", -1, "This fragment is responsible for applying the view projection transform\n    to the input world position.", "    "},
    {"ProjectPositionWorldToViewToProj", 0, "ViewPos = mul(WorldPosition, ViewTransform);\n    ProjPos = mul(ViewPos, ProjTransform);", "    "},
    {"CalculateViewVector", -1, "This fragment is responsible for calculating the camera view vector.", "    "},
    {"CalculateViewVector", 0, "WorldViewVector = CameraPos - WorldPos;", "    "},
    {"WorldReflect", 0, "if (NormalizeNormal)\n        WorldNrm = normalize(WorldNrm);\n    WorldReflect = reflect(-WorldViewVector, WorldNrm);", "    "},
    {"ClippingPlaneTest", 0, "float fDistance = dot(WorldClipPlane.xyz, WorldPos.xyz) - WorldClipPlane.w;\n    if (InvertClip)\n        Scalar = fDistance > 0.0 ? 0.0 : 1.0;\n    else\n        Scalar = fDistance > 0.0 ? 1.0 : 0.0;", "    "},
    {"CalculateParallaxOffset", -1, "This fragment is responsible for calculating the UV offset to apply\n    as a result of a parallax map.", "    "},
    {"CalculateBumpOffset", -1, "This fragment is responsible for calculating the UV offset to apply\n    as a result of a bump map.", "    "},
    {"CalculateBumpOffset", 0, "BumpOffset.x = DuDv.x * BumpMatrix[0] + DuDv.y * BumpMatrix[2];\n    BumpOffset.y = DuDv.x * BumpMatrix[1] + DuDv.y * BumpMatrix[3];", "    "},
    {"OffsetUVFloat2", -1, "This fragment is responsible for applying a UV offset to a texture\n    coordinate set.", "    "},
    {"OffsetUVFloat3", -1, "This fragment is responsible for applying a UV offset to a texture\n    coordinate set.", "    "},
    {"OffsetUVFloat4", -1, "This fragment is responsible for applying a UV offset to a texture\n    coordinate set.", "    "},
    {"OffsetUVFloat2", 0, "TexCoordOut = TexCoordIn + TexCoordOffset;", "    "},
    {"OffsetUVFloat3", 0, "TexCoordOut = TexCoordIn + float3(TexCoordOffset.x, TexCoordOffset.y, 0.0);", "    "},
    {"OffsetUVFloat4", 0, "TexCoordOut = TexCoordIn + \n        float4(TexCoordOffset.x, TexCoordOffset.y, 0.0, 0.0);", "    "},
    {"ProjectTextureCoordinates", -1, "This fragment is responsible for applying a projection to the input set\n    of texture coordinates.", "    "},
    {"ProjectTextureCoordinates", 0, "TexCoordOut = mul(float4(TexCoord, 1.0), TexTransform);", "    "},
    {"TextureRGBSample", -1, "This fragment is responsible for sampling a texture and returning its value\n    as a RGB value.", "    "},
    {"TextureRGBCubeSample", -1, "This fragment is responsible for sampling a texture and returning its value\n    as a RGB value.", "    "},
    {"TextureRGBASample", -1, "This fragment is responsible for sampling a texture and returning its value\n    as a RGB value and an A value.", "    "},
    {"TextureRGBProjectSample", -1, "This fragment is responsible for sampling a texture and returning its value\n    as a RGB value and an A value.", "    "},
    {"TextureRGBSample", 0, "ColorOut.rgb = tex2D(Sampler, TexCoord).rgb;\n    if (Saturate)\n    {\n        ColorOut.rgb = saturate(ColorOut.rgb);\n    }", "    "},
    {"TextureRGBASample", 0, "ColorOut = tex2D(Sampler, TexCoord);\n    if (Saturate)\n    {\n        ColorOut = saturate(ColorOut);\n    }", "    "},
    {"9thOrderSphericalHarmonicLighting", -1, "This fragment is responsible for generating the diffuse \n    lighting environment as compressed in spherical harmonics.", "    "},
    {"ApplyFog", -1, "This fragment is responsible for applying the fog based on the \n    calculations in the vertex shader.", "    "},
    {"ApplyFog", 0, "FoggedColor = lerp(FogColor, UnfoggedColor, FogAmount);", "    "},
    {"ApplyAlphaTest", -1, "This fragment is responsible for alpha testing based on the alpha\n    reference value and alpha test function.", "    "},
    {"SplitColorAndOpacity", -1, "Separate a float4 into a float3 and a float.", "    "},
    {"SplitColorAndOpacity", 0, "Color.rgb = ColorAndOpacity.rgb;\n    Opacity = ColorAndOpacity.a;", "    "},
    {"SplitRGBA", -1, "Separate a float4 into 4 floats.", "    "},
    {"CompositeFinalRGBColor", -1, "This fragment is responsible for computing the final RGB color.", "    "},
    {"CompositeFinalRGBColor", 0, "OutputColor.rgb = DiffuseColor.rgb + SpecularColor.rgb;", "    "},
    {"CompositeFinalRGBAColor", -1, "This fragment is responsible for computing the final RGBA color.", "    "},
    {"CompositeFinalRGBAColor", 0, "OutputColor.rgb = FinalColor.rgb;\n    OutputColor.a = saturate(FinalOpacity);", "    "},
    {"AddFloat4", -1, "This fragment is responsible for adding two float4's.", "    "},
    {"AddFloat", -1, "This fragment is responsible for adding two floats.", "    "},
    {"AddFloat2", 0, "Output = V1 + V2;", "    "},
    {"MultiplyFloat3", 0, "Output = V1 * V2;", "    "},
    {"ScaleFloat3", 0, "Output = Scale * V1;", "    "},
    {"SaturateFloat2", 0, "Output = saturate(V1);", "    "},
    {"LerpFloat", 0, "Output = lerp(V1, V2, LerpAmount);", "    "},
    {"NormalizeFloat3", 0, "VectorOut = normalize(VectorIn);", "    "},
    {"MultiplyScalarSatAddFloat3", 0, "Output = V1 * saturate(V2.rgb + Scalar.rrr);", "    "},
    {"MultiplyAddFloat3", -1, "This fragment implements the equation:\n    Output = (V1 * V2) + V3", "    "},
    {"MultiplyAddFloat3", 0, "Output = (V1 * V2) + V3;", "    "},
    {"Float4ToFloat", -1, "This fragment implements the operation:\n    Output = Input.r;", "    "},
    {"Float3ToFloat", -1, "This fragment implements the operation:\n    Output = Input.r;", "    "},
    {"Float3ToFloat", 0, "Output = Input.r;", "    "},
    {"ConstructInstanceTransform", -1, "This fragment is reponsible for creating the world-instance transform.\n    This is a 4x4 transform that is constructed from 3 float4 objects. It \n    assumes the the last column in the matrix should be (0, 0, 0, 1).", "    "},
    {"TransformNormal", -1, "This fragment is responsible for applying the world transform to the\n    normal.", "    "},
    {"ShadowMap", -1, "This fragment is responsible for calculating the Shadow coefficient.", "    "},
    {"SpotPCFShadowMap", -1, "This fragment is responsible for calculating the Shadow coefficient.", "    "},
    {"ShadowCubeMap", -1, "This fragment is responsible for calculating the Shadow coefficient.", "    "},
    {"PSSMCamDistance", -1, "Calculates the squared distance of the current pixel from the camera, in world space", "        "},
    {"PSSMCamDistance", 0, "float3 ViewDirection = WorldPos - EyePos;\n        CamDistance = abs(dot(ViewDirection, EyeDirection));", "        "},
    {"PSSMCamDistanceWithTransition", -1, "Calculates the squared distance of the current pixel from the camera, in world space.\n        It will also add a pseudo random noise factor, to create a screen-door type transition.", "        "},
    {"PSSMChooseSliceArray", -1, "Calculates the number of entries in the given SplitDistances array item (a float4) that are smaller\n        than the given camera distance.", "        "},
    {"PSSMChooseSliceArray", 0, "SliceToUse = dot((SplitDistances[SplitDistancesIndex] < CamDistance), float4(1,1,1,1));", "        "},
    {"PSSMChooseSlice", -1, "Calculates the number of entries in the given SplitDistances parameter that are smaller\n        than the given camera distance.", "        "},
    {"PSSMChooseSlice", 0, "SliceToUse = dot((SplitDistances < CamDistance), float4(1,1,1,1));", "        "},
    {"PSSMTransform", -1, "Selects the appropriate shadow map projection matrix and viewport for the given PSSM Slice.", "        "},
    {"PSSMTransform2", -1, "Selects the appropriate shadow map projection matrix and viewport for the given PSSM Slice.", "        "},
    {"PSSMTransform", 0, "WorldToLightProjMat = SplitMatrices[SliceToUse];\n        ShadowMapViewport = ShadowMapViewports[SliceToUse];", "        "},
    {"FloatToFloat3", -1, "This fragment implements the operation:\n    Output = float3(Input, Input, Input);", "    "},
    {"FloatToFloat3", 0, "Output = Input.rrr;", "    "},
    {"FloatToFloat4", -1, "This fragment implements the operation:\n    Output = float4(Input, Input, Input, Input);", "    "},
    {"FloatToFloat4", 0, "Output = Input.rrrr;", "    "},
    {"NormalizeFloat4", -1, "This fragment is responsible for normalizing a float4.", "    "},
    {"NormalizeFloat2", -1, "This fragment is responsible for normalizing a float2.", "    "},
    {"NormalizeFloat2", 0, "VectorOut = normalize(VectorIn);", "    "},
    {"TexTransformApply", -1, "This fragment is responsible for applying a transform to the input set\n    of texture coordinates.", "    "},
    {"TexTransformApply", 0, "\n    TexCoordOut = mul(float4(TexCoord.x, TexCoord.y, 0.0, 1.0), TexTransform);", "    "},
    {"TransformPosition", -1, "This fragment is responsible for applying the view projection transform\n    to the input position. Additionally, this fragment applies the world \n    transform to the input position.", "    "},
    {"TransformPosition", 0, "// Transform the position into world space for lighting, and projected \n    // space for display\n    WorldPos = mul( float4(Position, 1.0f), World );", "    "},
};
} // namespace

TEST_F(EnStandardFragmentsTest, QuotedDescriptionsAndBodiesAreStoredAsPrinted)
{
    for (const QuotedText& q : QUOTED) {
        const EnMaterialFragmentNode* pkNode = Node(q.pcName);
        ASSERT_NE(pkNode, nullptr) << q.pcName;
        const std::string kExpected = std::string("\n") + q.pcIndent + q.pcText + "\n    ";
        if (q.iBlock < 0)
            EXPECT_EQ(Text(pkNode->GetDescription()), kExpected) << q.pcName;
        else
            EXPECT_EQ(Text(pkNode->GetCodeBlockAt(u32(q.iBlock))->GetText()), kExpected) << q.pcName << " " << q.iBlock;
    }
    // Bodies given by their mathematics keep the comment lines the tables name.
    const struct
    {
        const char* pcName;
        u32 uBlock;
        const char* pcLine;
    } LINES[] = {
        {"TransformNBT", 0, "\n    // Transform the normal into world space for lighting\n"},
        {"TransformNBT", 0, "\n    WorldTangent  = mul( Tangent, (float3x3)World );\n"},
        {"TransformSkinnedPosition", 0, "\n    // TransformSkinnedPosition *********************************************\n"},
        {"TransformSkinnedPosition", 0, "\n    // Transform into world space.\n"},
        {"TransformSkinnedPosition", 1, "\n      // and normal to world space.\n"},
        {"CalculateParallaxOffset", 0, "\n    // Calculate offset scaling constant bias.\n"},
        {"CalculateParallaxOffset", 0, "\n    // Calculate offset\n"},
        {"CalculateParallaxOffset", 0, "\n    // Get texcoord.\n"},
        {"TextureRGBProjectSample", 0, "\n    float4 ProjTexCoord = TexCoord.xyzz;\n    ColorOut.rgb = tex2Dproj(Sampler, ProjTexCoord).rgb;\n"},
        {"TextureRGBCubeSample", 0, "\n    ColorOut.rgb = texCUBE(Sampler, TexCoord).rgb;\n"},
        {"ConstructInstanceTransform", 0, "\n    // Build instance world transform matrix.\n    InstanceWorld._11 = Position1.x;\n"},
        {"ConstructInstanceTransform", 0, "\n    InstanceWorld._44 = 1.0;\n"},
        {"TransformNormal", 0, "\n    // Transform the normal into world space for lighting\n    WorldNrm = mul( Normal, (float3x3)World );\n"},
        {"ShadowMap", 0, "// This fragment only supports directional lights."},
        {"SpotShadowMap", 0, "// This version only supports spotlights."},
        {"SpotShadowMap", 0, "// Outside of the light cone is shadowed completely"},
        {"ShadowCubeMap", 0, "// This version only supports point lights."},
        {"VSMShadowMap", 0, "// Filtered z-squared"},
        {"PCFShadowMap", 0, "//LightSpaceDepth -= 0.0005;"},
        {"PCFShadowMap", 2, "//LightSpaceDepth -= 0.0005;"},
        {"PCFShadowMap", 2, "// lerp between the shadow values to calculate our light amount"},
        {"PSSMCamDistanceWithTransition", 0, "\n        // Work out our random screen-door noise value\n"},
    };
    for (const auto& l : LINES)
        EXPECT_NE(Text(Node(l.pcName)->GetCodeBlockAt(l.uBlock)->GetText()).find(l.pcLine), std::string::npos)
            << l.pcName << ": " << l.pcLine;
    // The PSSM texts indent by eight blanks, "PSSMTransform2"'s code by six.
    EXPECT_EQ(Text(Node("PSSMTransform2")->GetCodeBlockAt(0)->GetText()).substr(0, 8), "\n      /");
}

TEST_F(EnStandardFragmentsTest, BlocksAreChosenByPlatformLanguageAndTarget)
{
    const EnMaterialFragmentNode* pkSkin = Node("TransformSkinnedPosition");
    ASSERT_EQ(pkSkin->GetInputCount(), 4u);
    ASSERT_EQ(pkSkin->GetOutputCount(), 2u);
    ASSERT_EQ(pkSkin->GetCodeBlockCount(), 2u);
    EXPECT_EQ(pkSkin->GetInputResource(3)->GetCount(), 30u);
    EXPECT_STREQ(pkSkin->GetInputResource(3)->GetType(), "BONEMATRIX_TYPE");
    const Targets kVertex{"vs_1_1"};
    for (const char* pcPlatform : {"DX9", "D3D10", "Xenon"})
        EXPECT_EQ(pkSkin->GetCodeBlock("hlsl", pcPlatform, &kVertex), pkSkin->GetCodeBlockAt(0)) << pcPlatform;
    EXPECT_EQ(pkSkin->GetCodeBlock("Cg", "PS3", &kVertex), pkSkin->GetCodeBlockAt(1));

    const struct
    {
        const char* pcName;
        const char* pcPlatform;
        const char* pcTarget;
        int iBlock; // -1: none
    } CASES[] = {
        {"PCFShadowMap", "DX9", "ps_2_0", 0},     {"PCFShadowMap", "D3D10", "ps_4_0", 2},
        {"PCFShadowMap", "PS3", "ps_2_0", 1},     {"PCFShadowMap", "D3D10", "ps_2_0", -1},
        {"SpotPCFShadowMap", "DX9", "ps_2_0", 0}, {"SpotPCFShadowMap", "DX9", "ps_3_0", 1},
        {"SpotPCFShadowMap", "PS3", "ps_3_0", 2}, {"SpotShadowMap", "PS3", "ps_3_0", 1},
        {"SpotShadowMap", "D3D10", "ps_4_0", 0},  {"ShadowMap", "DX9", "vs_1_1", -1},
    };
    for (const auto& c : CASES) {
        const EnMaterialFragmentNode* pkNode = Node(c.pcName);
        const Targets kTargets{c.pcTarget};
        const EnMaterialCodeBlock* pkExpected = c.iBlock < 0 ? nullptr : pkNode->GetCodeBlockAt(u32(c.iBlock));
        EXPECT_EQ(pkNode->GetCodeBlock("hlsl", c.pcPlatform, &kTargets), pkExpected)
            << c.pcName << " " << c.pcPlatform << " " << c.pcTarget;
    }
}

namespace
{
//-----------------------------------------------------------------------------
// programs of one fragment
//-----------------------------------------------------------------------------

// One fragment in a graph of its own: every input fed by a uniform of its type and count (or by a constant of the
// case), its first vector output (or the named one) and a probe passed through to the program's outputs.
struct FragmentProgram
{
    FragmentProgram(const EnMaterialFragmentNode* pkLibraryNode, const char* pcPlatform, const char* pcTarget,
                    u32 uProgramType, const char* pcOutput = nullptr)
        : m_kTargets{pcTarget},
          m_spGraph(new EnMaterialNodeGraph(EnFixedString(pcPlatform), EnFixedString("hlsl"), &m_kTargets))
    {
        const char* pcKind = uProgramType == 0 ? "Vertex" : "Pixel";
        m_pkInputs = new EnMaterialResourceProducerNode(EnFixedString("Inputs"), EnFixedString(pcKind));
        m_pkUniforms = new EnMaterialResourceProducerNode(EnFixedString("Uniforms"), EnFixedString("Uniform"));
        m_pkStatics = new EnMaterialResourceProducerNode(EnFixedString("Statics"), EnFixedString("Static"));
        m_pkOutputs = new EnMaterialResourceConsumerNode(EnFixedString("Outputs"), EnFixedString(pcKind));
        m_pkNode = AsFragment(pkLibraryNode->Clone());
        for (EnMaterialNode* pk : {static_cast<EnMaterialNode*>(m_pkInputs), static_cast<EnMaterialNode*>(m_pkUniforms),
                                   static_cast<EnMaterialNode*>(m_pkStatics), static_cast<EnMaterialNode*>(m_pkNode),
                                   static_cast<EnMaterialNode*>(m_pkOutputs)})
            m_spGraph->AddNode(pk);
        const EnFixedString kNone;
        EnMaterialResource* pkProbeIn =
            m_pkInputs->AddOutputResource(EnFixedString("float4"), EnFixedString("TexCoord"), kNone, EnFixedString("Probe"));
        EnMaterialResource* pkProbeOut =
            m_pkOutputs->AddInputResource(EnFixedString("float4"), EnFixedString("Color"), kNone, EnFixedString("Probe"));
        m_spGraph->Connect(pkProbeIn, pkProbeOut);
        for (u32 i = 0; i < m_pkNode->GetOutputCount(); ++i) {
            EnMaterialResource* pkOut = m_pkNode->GetOutputResource(i);
            const std::string kType = Text(pkOut->GetType());
            if (pcOutput && Text(pkOut->GetVariable()) != pcOutput)
                continue;
            if (!pcOutput && kType != "float" && kType.rfind("float", 0) == 0 && kType.size() > 6)
                continue; // matrices stay temporaries
            m_kResultType = kType;
            EnMaterialResource* pkResult = m_pkOutputs->AddInputResource(pkOut->GetType(), EnFixedString("Color"), kNone,
                                                                         EnFixedString("Result"));
            m_spGraph->Connect(pkOut, pkResult);
            break;
        }
    }
    // Feeds an input with a constant of its type (the value text in parentheses) instead of a uniform.
    void SetConstant(const char* pcVariable, const char* pcValue)
    {
        m_kConstants.push_back({pcVariable, pcValue});
    }
    // A different array length for an input the text indexes, as the graph builders set it on their copies.
    void SetCount(const char* pcVariable, u32 uCount)
    {
        if (EnMaterialResource* pk = m_pkNode->GetInputResourceByVariableName(EnFixedString(pcVariable)))
            pk->SetCount(uCount);
    }
    // With bDefaults an input that is no constant of the case and has a default stays unconnected, so the call
    // passes its default.
    std::string Write(bool bDefaults = false)
    {
        const EnFixedString kNone;
        for (u32 i = 0; i < m_pkNode->GetInputCount(); ++i) {
            EnMaterialResource* pkIn = m_pkNode->GetInputResource(i);
            const std::string kVariable = Text(pkIn->GetVariable());
            EnMaterialResource* pkSource = nullptr;
            for (const auto& c : m_kConstants)
                if (c.first == kVariable)
                    pkSource = m_pkStatics->AddOutputConstant(pkIn->GetType(), EnFixedString(c.second.c_str()));
            if (!pkSource && bDefaults && !Text(pkIn->GetDefaultValue()).empty())
                continue;
            if (!pkSource)
                pkSource = m_pkUniforms->AddOutputResource(pkIn->GetType(), kNone, kNone,
                                                           EnFixedString(("g_" + kVariable).c_str()), pkIn->GetCount(),
                                                           EnMaterialResource::SOURCE_ATTRIBUTE);
            m_spGraph->Connect(pkSource, pkIn);
        }
        EnString kText;
        EnRefArray<EnMaterialResource> kUniforms;
        m_spGraph->Evaluate(kText, "Gate", 0, kUniforms);
        return Text(kText.GetText());
    }

    Targets m_kTargets;
    EnPointer<EnMaterialNodeGraph> m_spGraph;
    EnMaterialResourceProducerNode* m_pkInputs;
    EnMaterialResourceProducerNode* m_pkUniforms;
    EnMaterialResourceProducerNode* m_pkStatics;
    EnMaterialResourceConsumerNode* m_pkOutputs;
    EnMaterialFragmentNode* m_pkNode;
    std::vector<std::pair<std::string, std::string>> m_kConstants;
    std::string m_kResultType;
};

// Inputs the texts index: the graph builders give their copies array lengths.
void SetArrayCounts(FragmentProgram& k)
{
    const std::string kName = Text(k.m_pkNode->GetName());
    if (kName == "PSSMChooseSliceArray")
        k.SetCount("SplitDistances", 2);
    if (kName == "PSSMTransform") {
        k.SetCount("SplitMatrices", 4);
        k.SetCount("ShadowMapViewports", 4);
    }
}

bool BlockIsGated(const EnMaterialCodeBlock* pkBlock)
{
    const std::string kLanguage = Text(pkBlock->GetLanguage()), kPlatform = Text(pkBlock->GetPlatform());
    return kLanguage.find("hlsl") != std::string::npos &&
           (kPlatform.find("DX9") != std::string::npos || kPlatform.find("D3D10") != std::string::npos);
}
} // namespace

TEST_F(EnStandardFragmentsTest, EveryHlslBlockPassesTheGateAloneInAProgram)
{
    u32 uGated = 0;
    for (u32 i = 0; i < m_spLibrary->GetNodeCount(); ++i) {
        const EnMaterialFragmentNode* pkNode = AsFragment(m_spLibrary->GetNodeAt(i));
        const std::string kName = Text(pkNode->GetName());
        // Its name starts with a digit: no program can define or call it. No step inserts it.
        if (kName == "9thOrderSphericalHarmonicLighting")
            continue;
        for (u32 b = 0; b < pkNode->GetCodeBlockCount(); ++b) {
            const EnMaterialCodeBlock* pkBlock = pkNode->GetCodeBlockAt(b);
            if (!BlockIsGated(pkBlock))
                continue;
            // Each target the block suits, on the first Direct3D platform that selects this very block.
            for (const std::string& kTarget : Split(Text(pkBlock->GetTarget()), "/")) {
                const u32 uType = kTarget[0] == 'v' ? 0 : 1;
                const char* pcPlatform = nullptr;
                for (const char* pc : {"DX9", "D3D10"}) {
                    const Targets kOne{kTarget.c_str()};
                    if (pkNode->GetCodeBlock("hlsl", pc, &kOne) == pkBlock) {
                        pcPlatform = pc;
                        break;
                    }
                }
                if (!pcPlatform)
                    continue;
                FragmentProgram kProgram(pkNode, pcPlatform, kTarget.c_str(), uType);
                SetArrayCounts(kProgram);
                const std::string kText = kProgram.Write();
                ASSERT_FALSE(kText.empty()) << kName;
                EXPECT_NE(kText.find("void " + kName + "("), std::string::npos) << kName;
                EnShaderCompiler::Result kResult;
                EXPECT_TRUE(ZrShaderGate(kText.c_str(), uType, kResult))
                    << kName << " block " << b << " " << pcPlatform << " " << kTarget << "\n"
                    << kResult.m_kLog << "\n"
                    << kText;
                ++uGated;
            }
        }
    }
    EXPECT_GT(uGated, 100u);
}

TEST_F(EnStandardFragmentsTest, WrittenCallsUseDefaultsAndTableOrder)
{
    // An unconnected LerpAmount is its type applied to the default text.
    FragmentProgram kLerp(Node("LerpFloat2"), "DX9", "ps_2_0", 1);
    kLerp.m_pkNode->GetInputResource(2)->SetDefaultValue(EnFixedString("(0.5)"));
    EnPointer<EnMaterialResource> spUnlinked;
    {
        // Feed V1 and V2 only.
        const EnFixedString kNone;
        for (const char* pc : {"V1", "V2"})
            kLerp.m_spGraph->Connect(kLerp.m_pkUniforms->AddOutputResource(EnFixedString("float2"), kNone, kNone,
                                                                          EnFixedString((std::string("g_") + pc).c_str())),
                                     kLerp.m_pkNode->GetInputResourceByVariableName(EnFixedString(pc)));
        EnString kText;
        EnRefArray<EnMaterialResource> kUniforms;
        ASSERT_TRUE(kLerp.m_spGraph->Evaluate(kText, "Lerp", 1, kUniforms));
        EXPECT_NE(Text(kText.GetText()).find("LerpFloat2(g_V1, g_V2, float(0.5)"), std::string::npos) << kText.GetText();
    }
    // The generated function takes the inputs in table order, then the outputs.
    FragmentProgram kProject(Node("ProjectPositionWorldToViewToProj"), "DX9", "vs_1_1", 0);
    const std::string kText = kProject.Write();
    EXPECT_NE(kText.find("void ProjectPositionWorldToViewToProj(float4 WorldPosition,\n    float4x4 ViewTransform,\n    "
                         "float4x4 ProjTransform,\n    out float4 ViewPos,\n    out float4 ProjPos)"),
              std::string::npos)
        << kText;
}

namespace
{
//-----------------------------------------------------------------------------
// numbers the tables give: inputs, the expected output and a tolerance
//-----------------------------------------------------------------------------

struct NumericCase
{
    const char* pcFragment;
    const char* pcConstants; // "Variable=value text; ..." (the rest are uniforms)
    const char* pcOutput;    // a variable, or "Variable[row]" of a matrix output
    float afExpected[4];
    u32 uComponents;
    float fTolerance;
    const char* pcUniforms = nullptr; // "Variable=registers, ...; ..." for inputs fed by uniforms on the device
    const char* pcTextures = nullptr; // "Variable=fixture; ..." for samplers fed by textures on the device
    const char* pcTarget = nullptr;   // the block's target when not ps_2_0 or vs_1_1
};

const NumericCase NUMERIC_CASES[] = {
    {"CalculateFog", "FogType=(3); FogStartEnd=(10.0, 110.0); ViewPosition=(0.0, 0.0, 60.0, 1.0); FogRange=(false)",
     "FogOut", {0.5f}, 1, 1e-5f},
    {"CalculateFog", "FogType=(3); FogStartEnd=(10.0, 110.0); ViewPosition=(0.0, 0.0, 5.0, 1.0); FogRange=(false)",
     "FogOut", {1.0f}, 1, 1e-5f},
    {"CalculateFog", "FogType=(3); FogStartEnd=(10.0, 110.0); ViewPosition=(0.0, 0.0, 200.0, 1.0); FogRange=(false)",
     "FogOut", {0.0f}, 1, 1e-5f},
    {"CalculateFog", "FogType=(3); FogStartEnd=(0.0, 2.0); ViewPosition=(0.0, 0.0, 0.0, 1.0); FogRange=(true)", "FogOut",
     {0.5f}, 1, 1e-5f},
    {"PSSMChooseSlice", "SplitDistances=(10, 30, 80, 200); CamDistance=(45)", "SliceToUse", {2.0f}, 1, 0.0f},
    {"PSSMChooseSlice", "SplitDistances=(10, 30, 80, 200); CamDistance=(10)", "SliceToUse", {0.0f}, 1, 0.0f},
    {"PSSMChooseSlice", "SplitDistances=(10, 30, 80, 200); CamDistance=(500)", "SliceToUse", {4.0f}, 1, 0.0f},
    {"PSSMCamDistance", "EyePos=(0, 0, 0); EyeDirection=(0, 0, 1); WorldPos=(3, 4, -12, 1)", "CamDistance", {12.0f}, 1,
     1e-5f},
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1)", "DiffuseAccumOut", {1.0f, 1.0f, 1.0f}, 3, 1e-5f},
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1)", "AmbientAccumOut", {1.0f, 1.0f, 1.0f}, 3, 1e-5f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(1); LightPos=(4, 0, 0, 1)", "DiffuseAccumOut",
     {0.25f, 0.25f, 0.25f}, 3, 1e-5f},
    {"MultiplyScalarSatAddFloat3", "V1=(1, 1, 1); V2=(0.6, 0.2, 1.0); Scalar=(0.5)", "Output", {1.0f, 0.7f, 1.0f}, 3,
     1e-5f},
    {"ScaleFloat3", "V1=(1, 2, 3); Scale=(2)", "Output", {2.0f, 4.0f, 6.0f}, 3, 0.0f},
    {"CalculateBumpOffset", "DuDv=(0.25, 0.5)", "BumpOffset", {0.75f, 0.75f}, 2, 1e-6f},
    {"ClippingPlaneTest", "WorldPos=(2, 0, 0, 1); InvertClip=(false)", "Scalar", {1.0f}, 1, 0.0f},
    {"ClippingPlaneTest", "WorldPos=(0, 5, 0, 1); InvertClip=(false)", "Scalar", {0.0f}, 1, 0.0f},
    {"ClippingPlaneTest", "WorldPos=(0, 5, 0, 1); InvertClip=(true)", "Scalar", {1.0f}, 1, 0.0f},
    {"CalculateParallaxOffset", "TexCoord=(0.3, 0.7); Height=(0.5, 0.5)", "ParallaxOffsetUV", {0.3f, 0.7f}, 2, 1e-6f},
    {"CalculateParallaxOffset", "TexCoord=(0.0, 0.0); Height=(1.0, 1.0); TangentSpaceEyeVec=(1.0, 2.0, 0.0)",
     "ParallaxOffsetUV", {0.025f, 0.05f}, 2, 1e-6f},
    {"CompositeFinalRGBAColor", "FinalColor=(2.0, 0.5, 0.0); FinalOpacity=(1.5)", "OutputColor", {2.0f, 0.5f, 0.0f, 1.0f},
     4, 1e-6f},
    {"ComputeShadingCoefficients", "MatEmissive=(1, 1, 1); MatAmbient=(1, 1, 1); LightAmbientAccum=(1, 1, 1); "
     "Saturate=(false)", "Diffuse", {2.0f, 2.0f, 2.0f}, 3, 1e-6f},
    {"ApplyFog", "UnfoggedColor=(1, 0, 0); FogColor=(0, 0, 1); FogAmount=(0.0)", "FoggedColor", {0.0f, 0.0f, 1.0f}, 3,
     0.0f},
    {"Float3ToFloat", "Input=(0.25, 2, 3)", "Output", {0.25f}, 1, 0.0f},
    {"ProjectTextureCoordinates", "TexCoord=(0.5, 0.25, 2.0); TexTransform=(1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1)",
     "TexCoordOut", {0.5f, 0.25f, 2.0f, 1.0f}, 4, 1e-6f},
    {"TransformNormal", "Normal=(1, 0, 0); World=(2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1)", "WorldNrm", {2.0f, 0.0f, 0.0f}, 3,
     1e-6f},
    {"PSSMTransform", "SliceToUse=(2)", "ShadowMapViewport", {0.25f, 0.5f, 0.75f, 1.0f}, 4, 0.0f,
     "ShadowMapViewports=0,0,0,0, 1,1,1,1, 0.25,0.5,0.75,1, 3,3,3,3"},
    // The matrix uniform's registers are its columns: element 2 translates by (5, 6, 7).
    {"PSSMTransform", "SliceToUse=(2)", "WorldToLightProjMat[3]", {5.0f, 6.0f, 7.0f, 1.0f}, 4, 0.0f,
     "SplitMatrices=1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1, 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1, "
     "1,0,0,5, 0,1,0,6, 0,0,1,7, 0,0,0,1, 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1"},
    // The slice from a uniform, as the renderer's programs compute it.
    {"PSSMTransform", "", "ShadowMapViewport", {0.25f, 0.5f, 0.75f, 1.0f}, 4, 0.0f,
     "SliceToUse=2; ShadowMapViewports=0,0,0,0, 1,1,1,1, 0.25,0.5,0.75,1, 3,3,3,3"},
    {"PSSMChooseSliceArray", "SplitDistancesIndex=(1); CamDistance=(900)", "SliceToUse", {2.0f}, 1, 0.0f,
     "SplitDistances=10,30,80,200, 400,800,1600,3200"},
    {"PSSMChooseSliceArray", "SplitDistancesIndex=(0); CamDistance=(900)", "SliceToUse", {4.0f}, 1, 0.0f,
     "SplitDistances=10,30,80,200, 400,800,1600,3200"},
    {"ClippingPlaneTest", "WorldPos=(0, 3, 0, 1); InvertClip=(false)", "Scalar", {0.0f}, 1, 0.0f},
    {"MultiplyScalarSatAddFloat3", "", "Output", {1.0f, 1.0f, 1.0f}, 3, 0.0f},
    {"Float3ToFloat", "", "Output", {1.0f}, 1, 0.0f},
    {"Float4ToFloat", "", "Output", {1.0f}, 1, 0.0f},
    {"Float4ToFloat", "Input=(0.75, 2, 3, 4)", "Output", {0.75f}, 1, 0.0f},
    {"ConstructInstanceTransform", "Position1=(1, 0, 0, 5); Position2=(0, 1, 0, 6); Position3=(0, 0, 1, 7)",
     "InstanceWorld[3]", {5.0f, 6.0f, 7.0f, 1.0f}, 4, 0.0f},
    {"ConstructInstanceTransform", "Position1=(1, 0, 0, 5); Position2=(0, 1, 0, 6); Position3=(0, 0, 1, 7)",
     "InstanceWorld[1]", {0.0f, 1.0f, 0.0f, 0.0f}, 4, 0.0f},
    {"CompositeFinalRGBAColor", "FinalColor=(0.25, 0.5, 0.75); FinalOpacity=(-0.5)", "OutputColor",
     {0.25f, 0.5f, 0.75f, 0.0f}, 4, 0.0f},
    {"OffsetUVFloat4", "TexCoordIn=(0.125, 0.25, 0.375, 0.5); TexCoordOffset=(1.0, 2.0)", "TexCoordOut",
     {1.125f, 2.25f, 0.375f, 0.5f}, 4, 0.0f},
    {"CalculateNormalFromColor", "NormalMap=(0.3, 0.5, 0.7, 0.5); WorldNormalIn=(0, 0, 2); WorldBinormalIn=(0, 1, 0); "
     "WorldTangentIn=(1, 0, 0)", "WorldNormalOut", {0.0f, 0.0f, 1.0f}, 3, 1e-6f},
    {"CalculateNormalFromColor", "NormalMap=(0.9, 0.5, 0.1, 1.0); WorldNormalIn=(0, 0, 1); WorldBinormalIn=(0, 1, 0); "
     "WorldTangentIn=(3, 0, 0); NormalMapType=(2)", "WorldNormalOut", {1.0f, 0.0f, 0.0f}, 3, 1e-6f},
    // A directional light: Shadow 0 removes every part; a surface facing away keeps the ambient part only.
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1); Shadow=(0.0)", "DiffuseAccumOut", {0.0f, 0.0f, 0.0f}, 3,
     0.0f},
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1); Shadow=(0.0)", "AmbientAccumOut", {0.0f, 0.0f, 0.0f}, 3,
     0.0f},
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1); SpecularEnable=(true); WorldViewVector=(-1, 0, 0)",
     "SpecularAccumOut", {1.0f, 1.0f, 1.0f}, 3, 1e-5f},
    {"Light", "WorldNrm=(-1, 0, 0); WorldPos=(0, 0, 0, 1); SpecularEnable=(true); WorldViewVector=(-1, 0, 0); "
     "Shadow=(0.0)", "SpecularAccumOut", {0.0f, 0.0f, 0.0f}, 3, 0.0f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); SpecularEnable=(true); WorldViewVector=(1, 0, 0)",
     "DiffuseAccumOut", {0.0f, 0.0f, 0.0f}, 3, 0.0f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); SpecularEnable=(true); WorldViewVector=(1, 0, 0)",
     "SpecularAccumOut", {0.0f, 0.0f, 0.0f}, 3, 0.0f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1)", "AmbientAccumOut", {1.0f, 1.0f, 1.0f}, 3, 0.0f},
    // A spot light with the default triple applies no cone; with (1.0, 0.5, 2) the cone and its power apply.
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(0, 1, 0)", "DiffuseAccumOut", {0.25f, 0.25f, 0.25f}, 3, 1e-5f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(0, 1, 0); LightSpotAttenuation=(1.0, 0.5, 2.0)", "DiffuseAccumOut", {0.0f, 0.0f, 0.0f}, 3, 0.0f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(-0.70710678, 0.70710678, 0); LightSpotAttenuation=(1.0, 0.5, 2.0)", "DiffuseAccumOut",
     {0.0428932f, 0.0428932f, 0.0428932f}, 3, 1e-5f},
    // The default triple exactly behind the light (cos = -1) still applies no cone (the range x - y is 0 there).
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(1, 0, 0)", "DiffuseAccumOut", {0.25f, 0.25f, 0.25f}, 3, 1e-5f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(1, 0, 0); LightSpotAttenuation=(-1.0, -1.0, 3.0)", "AmbientAccumOut", {0.25f, 0.25f, 0.25f}, 3,
     1e-5f},
    // Lower than -1 disables the cone too; an inner and outer cone of one angle is a hard edge.
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(1, 0, 0); LightSpotAttenuation=(-2.0, -2.0, 1.0)", "DiffuseAccumOut", {0.25f, 0.25f, 0.25f}, 3,
     1e-5f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(-1, 0, 0); LightSpotAttenuation=(0.5, 0.5, 1.0)", "DiffuseAccumOut", {0.25f, 0.25f, 0.25f}, 3,
     1e-5f},
    {"Light", "WorldNrm=(1, 0, 0); WorldPos=(0, 0, 0, 1); LightType=(2); LightPos=(4, 0, 0, 1); "
     "LightDirection=(0, 1, 0); LightSpotAttenuation=(0.5, 0.5, 1.0)", "DiffuseAccumOut", {0.0f, 0.0f, 0.0f}, 3, 0.0f},
};
} // namespace

namespace
{
//-----------------------------------------------------------------------------
// cases that sample textures: fixtures, and the fragments' formulas computed here on the CPU
//-----------------------------------------------------------------------------

struct Float4
{
    float x, y, z, w;
};

// The fixtures by name: texel values chosen so that neighbours differ and no sample sits on a texel edge.
ZrShaderRun::Texture Fixture(const std::string& kName)
{
    ZrShaderRun::Texture k;
    auto Fill = [&k](D3DFORMAT eFormat, u32 uSide, bool bCube, auto Texel) {
        k.m_eFormat = eFormat;
        k.m_uWidth = k.m_uHeight = uSide;
        k.m_bCube = bCube;
        for (u32 f = 0; f < (bCube ? 6u : 1u); ++f)
            for (u32 y = 0; y < uSide; ++y)
                for (u32 x = 0; x < uSide; ++x)
                    for (float v : Texel(f, x, y))
                        k.m_kTexels.push_back(v);
    };
    if (kName == "Depth4")
        Fill(D3DFMT_R32F, 4, false, [](u32, u32 x, u32 y) { return std::vector<float>{0.1f + 0.05f * float(x + 4 * y)}; });
    else if (kName == "Depth8")
        Fill(D3DFMT_R32F, 8, false,
             [](u32, u32 x, u32 y) { return std::vector<float>{0.05f + float((x * 3 + y * 5) % 7) / 7.0f}; });
    else if (kName == "Moments4")
        Fill(D3DFMT_G32R32F, 4, false, [](u32, u32 x, u32 y) {
            const float fMean = 0.3f + 0.02f * float(x);
            return std::vector<float>{fMean, fMean * fMean + 0.01f * float(y + 1)};
        });
    else if (kName == "Colours4")
        Fill(D3DFMT_A32B32G32R32F, 4, false, [](u32, u32 x, u32 y) {
            return std::vector<float>{0.5f * float(x) - 0.5f, 0.25f * float(y) + 0.125f, 2.0f, 0.5f + 0.1f * float(x)};
        });
    else if (kName == "Bytes2")
        Fill(D3DFMT_A8R8G8B8, 2, false, [](u32, u32 x, u32 y) {
            const u32 i = x + 2 * y;
            return std::vector<float>{i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.2f, i == 2 ? 1.0f : 0.4f,
                                      float(51 * (i + 1)) / 255.0f};
        });
    else if (kName == "Noise4") {
        Fill(D3DFMT_R32F, 4, false, [](u32, u32 x, u32 y) { return std::vector<float>{float((x * 7 + y * 3) % 16) / 16.0f}; });
        k.m_uAddress = D3DTADDRESS_WRAP;
    } else if (kName == "CubeDepth")
        Fill(D3DFMT_R32F, 1, true, [](u32 f, u32, u32) {
            const float a[6] = {0.4f, 0.6f, 0.0f, 0.8f, 0.9f, 0.2f};
            return std::vector<float>{a[f]};
        });
    else if (kName == "CubeColours")
        Fill(D3DFMT_A32B32G32R32F, 1, true, [](u32 f, u32, u32) {
            return std::vector<float>{0.1f * float(f), 1.0f - 0.1f * float(f), 1.5f, 1.0f};
        });
    else
        ADD_FAILURE() << "no fixture " << kName;
    return k;
}

// Point sampling as the device does it: the texel holding (u, v), clamped or wrapped to the texture.
Float4 Sample(const ZrShaderRun::Texture& k, float u, float v, u32 uFace = 0)
{
    auto Index = [&k](float t, u32 uSize) {
        if (k.m_uAddress == D3DTADDRESS_WRAP)
            t -= std::floor(t);
        const i32 i = i32(std::floor(t * float(uSize)));
        return u32(std::clamp(i, 0, i32(uSize) - 1));
    };
    const u32 uComponents = ZrShaderRun::Components(k.m_eFormat);
    const size_t uAt =
        ((size_t(uFace) * k.m_uHeight + Index(v, k.m_uHeight)) * k.m_uWidth + Index(u, k.m_uWidth)) * uComponents;
    float a[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    for (u32 c = 0; c < uComponents; ++c)
        a[c] = k.m_kTexels[uAt + c];
    if (k.m_eFormat == D3DFMT_A8R8G8B8)
        for (float& f : a)
            f = std::round(f * 255.0f) / 255.0f;
    return {a[0], a[1], a[2], a[3]};
}

// The face a direction selects (its largest axis) and its 1 x 1 texel.
Float4 SampleCube(const ZrShaderRun::Texture& k, float x, float y, float z)
{
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    const u32 uFace = (ax >= ay && ax >= az) ? (x > 0 ? 0 : 1) : (ay >= az ? (y > 0 ? 2 : 3) : (z > 0 ? 4 : 5));
    return Sample(k, 0.5f, 0.5f, uFace);
}

// Keeps generated texts for the table's rows.
const char* Keep(const std::string& k)
{
    static std::deque<std::string> s_kTexts;
    s_kTexts.push_back(k);
    return s_kTexts.back().c_str();
}

std::string Number(float f)
{
    char ac[32];
    std::snprintf(ac, sizeof(ac), "%.9g", double(f));
    std::string k = ac;
    if (k.find_first_of(".e") == std::string::npos)
        k += ".0";
    return k;
}

// One shadow-map read: the map coordinate (u, v) the fragment must land on, the pixel's depth in the light's
// projection and its w; the world position is found by inverting the projection (x, y) / w * 0.5 + 0.5, y flipped.
struct ShadowRead
{
    const char* pcFragment;
    const char* pcTarget;
    const char* pcFixture;
    float fU, fV, fDepth;
    float fW = 1.0f;
    i32 iLightType = 0;
    Float4 kViewport = {1.0f, 1.0f, 0.0f, 0.0f};
    float afVSM[2] = {10.0f, 0.001f};
    bool bInsideCone = true;
};

bool IsSpot(const ShadowRead& r)
{
    return std::string(r.pcFragment).rfind("Spot", 0) == 0;
}
bool IsVSM(const ShadowRead& r)
{
    return std::string(r.pcFragment).find("VSM") != std::string::npos;
}
bool IsPCF(const ShadowRead& r)
{
    return std::string(r.pcFragment).find("PCF") != std::string::npos;
}

float Lit(const ZrShaderRun::Texture& k, float u, float v, float fDepth)
{
    return Sample(k, u, v).x >= fDepth ? 1.0f : 0.0f;
}

// The four-by-four kernel of the ps_3_0 blocks from (u, v) on, its edges weighted by the fractions.
float Kernel4x4(const ZrShaderRun::Texture& k, float u, float v, float fDepth, float fSize)
{
    const float fStep = 1.0f / fSize;
    const float fx = u * fSize - std::floor(u * fSize), fy = v * fSize - std::floor(v * fSize);
    const float afCol[4] = {1.0f - fx, 1.0f, 1.0f, fx}, afRow[4] = {1.0f - fy, 1.0f, 1.0f, fy};
    float fNumerator = 0.0f, fDenominator = 0.0f;
    for (u32 j = 0; j < 4; ++j)
        for (u32 i = 0; i < 4; ++i) {
            fNumerator += afRow[j] * afCol[i] * Lit(k, u + float(i) * fStep, v + float(j) * fStep, fDepth);
            fDenominator += afRow[j] * afCol[i];
        }
    return fNumerator / fDenominator;
}

float ExpectedShadow(const ShadowRead& r)
{
    const ZrShaderRun::Texture k = Fixture(r.pcFixture);
    const bool bSpot = IsSpot(r);
    if (bSpot ? r.iLightType != 2 : r.iLightType != 0)
        return bSpot ? 1.0f : 0.0f;
    if (bSpot && !r.bInsideCone)
        return 0.0f;
    const float fDepth = std::clamp(r.fDepth, 0.0f, 1.0f);
    float u = r.fU, v = r.fV;
    if (!bSpot) {
        const float tx = (u + r.kViewport.z) * r.kViewport.x, ty = (v + r.kViewport.w) * r.kViewport.y;
        const bool bOutside = std::fabs(std::clamp(tx, 0.0f, 1.0f) - tx) > 0.00001f ||
                              std::fabs(std::clamp(ty, 0.0f, 1.0f) - ty) > 0.00001f;
        if (bOutside)
            return 1.0f;
    }
    const float fSize = float(k.m_uWidth);
    if (IsVSM(r)) {
        const Float4 m = Sample(k, u, v);
        if (fDepth <= m.x)
            return 1.0f;
        const float fVariance = std::min(1.0f, std::max(0.0f, m.y - m.x * m.x + r.afVSM[1]));
        const float fDelta = fDepth - m.x;
        return std::pow(fVariance / (fVariance + fDelta * fDelta), r.afVSM[0]);
    }
    if (!IsPCF(r))
        return Lit(k, u, v, fDepth);
    if (std::string(r.pcTarget) == "ps_3_0") {
        if (bSpot) {
            u -= 1.0f / fSize;
            v -= 1.0f / fSize;
        }
        return Kernel4x4(k, u, v, fDepth, fSize);
    }
    const float fStep = 1.0f / fSize;
    const float fx = u * fSize - std::floor(u * fSize), fy = v * fSize - std::floor(v * fSize);
    const float a = Lit(k, u, v, fDepth), b = Lit(k, u + fStep, v, fDepth), c = Lit(k, u, v + fStep, fDepth),
                e = Lit(k, u + fStep, v + fStep, fDepth);
    const float fTop = a + (b - a) * fx, fBottom = c + (e - c) * fx;
    return fTop + (fBottom - fTop) * fy;
}

NumericCase ShadowCase(const ShadowRead& r)
{
    const float x = (2.0f * r.fU - 1.0f) * r.fW, y = (1.0f - 2.0f * r.fV) * r.fW, z = r.fDepth * r.fW;
    const std::string kSize = "(" + Number(float(Fixture(r.pcFixture).m_uWidth)) + ", " +
                              Number(float(Fixture(r.pcFixture).m_uWidth)) + ")";
    std::string k = "WorldPos=(" + Number(x) + ", " + Number(y) + ", " + Number(z) + ", 1.0); LightType=(" +
                    std::to_string(r.iLightType) + "); ShadowMapSize=" + kSize +
                    "; WorldToLightProjMat=(1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0," + Number(r.fW) + ")";
    if (IsSpot(r))
        k += "; LightPos=(" + Number(x) + ", " + Number(y) + ", " + Number(z - 1.0f) + "); LightDirection=(0, 0, " +
             (r.bInsideCone ? "1" : "-1") + "); CosOfCutoff=(0.5)";
    else
        k += "; ShadowMapViewport=(" + Number(r.kViewport.x) + ", " + Number(r.kViewport.y) + ", " +
             Number(r.kViewport.z) + ", " + Number(r.kViewport.w) + ")";
    if (IsVSM(r))
        k += "; ShadowVSMPowerEpsilon=(" + Number(r.afVSM[0]) + ", " + Number(r.afVSM[1]) + ")";
    return {r.pcFragment, Keep(k), "ShadowOut", {ExpectedShadow(r)}, 1, 1e-4f, nullptr,
            Keep(std::string("ShadowMap=") + r.pcFixture), r.pcTarget};
}

// The cube read of a point light: ShadowOut 1 where the stored depth is 0 or beyond length · bias.
NumericCase CubeCase(Float4 kWorld, Float4 kLight, float fBias, i32 iLightType)
{
    const ZrShaderRun::Texture k = Fixture("CubeDepth");
    const float x = kWorld.x - kLight.x, y = kWorld.y - kLight.y, z = -(kWorld.z - kLight.z);
    const float fDepth = std::sqrt(x * x + y * y + z * z) * fBias;
    const float fStored = SampleCube(k, x, y, z).x;
    const float fExpected =
        (iLightType == 0 || iLightType == 2) ? 1.0f : ((fStored == 0.0f || fStored > fDepth) ? 1.0f : 0.0f);
    const std::string kConstants = "WorldPos=(" + Number(kWorld.x) + ", " + Number(kWorld.y) + ", " +
                                   Number(kWorld.z) + ", 1.0); LightPos=(" + Number(kLight.x) + ", " +
                                   Number(kLight.y) + ", " + Number(kLight.z) + "); ShadowBias=(" + Number(fBias) +
                                   "); LightType=(" + std::to_string(iLightType) + ")";
    return {"ShadowCubeMap", Keep(kConstants), "ShadowOut", {fExpected}, 1, 0.0f, nullptr, "ShadowMap=CubeDepth"};
}

// A sample of the four texture fragments; a three-component coordinate of the projected one is divided by its z.
NumericCase SampleCase(const char* pcFragment, const char* pcFixture, Float4 kCoord, bool bSaturate)
{
    const ZrShaderRun::Texture k = Fixture(pcFixture);
    const std::string kName = pcFragment;
    Float4 c;
    std::string kCoordText;
    if (kName == "TextureRGBCubeSample") {
        c = SampleCube(k, kCoord.x, kCoord.y, kCoord.z);
        kCoordText = Number(kCoord.x) + ", " + Number(kCoord.y) + ", " + Number(kCoord.z);
    } else if (kName == "TextureRGBProjectSample") {
        c = Sample(k, kCoord.x / kCoord.z, kCoord.y / kCoord.z);
        kCoordText = Number(kCoord.x) + ", " + Number(kCoord.y) + ", " + Number(kCoord.z);
    } else {
        c = Sample(k, kCoord.x, kCoord.y);
        kCoordText = Number(kCoord.x) + ", " + Number(kCoord.y);
    }
    const bool bAlpha = kName == "TextureRGBASample";
    float a[4] = {c.x, c.y, c.z, c.w};
    for (float& f : a)
        if (bSaturate)
            f = std::clamp(f, 0.0f, 1.0f);
    const std::string kConstants = "TexCoord=(" + kCoordText + "); Saturate=(" + (bSaturate ? "true" : "false") + ")";
    return {pcFragment, Keep(kConstants), "ColorOut", {a[0], a[1], a[2], a[3]}, bAlpha ? 4u : 3u,
            k.m_eFormat == D3DFMT_A8R8G8B8 ? 0.5f / 255.0f : 1e-6f, nullptr,
            Keep(std::string("Sampler=") + pcFixture)};
}

// The screen-door noise of the transition: the noise texel at the first two of mul(WorldPos, TransitionViewProj)
// (a diagonal scale here, the map wrapping), times the constant plus multiplier · distance, added to the distance.
NumericCase NoiseCase(Float4 kWorld, float fScale, float fConstant, float fMultiplier)
{
    const ZrShaderRun::Texture k = Fixture("Noise4");
    const float fDistance = std::fabs(kWorld.z);
    const float fNoise = Sample(k, kWorld.x * fScale, kWorld.y * fScale).x * (fConstant + fMultiplier * fDistance);
    const std::string kConstants = "WorldPos=(" + Number(kWorld.x) + ", " + Number(kWorld.y) + ", " +
                                   Number(kWorld.z) + ", 1.0); EyePos=(0, 0, 0); EyeDirection=(0, 0, 1); "
                                   "TransitionViewProj=(" + Number(fScale) + ",0,0,0, 0," + Number(fScale) +
                                   ",0,0, 0,0,1,0, 0,0,0,1); TransitionSizeConstant=(" + Number(fConstant) +
                                   "); TransitionSizeMultiplier=(" + Number(fMultiplier) + ")";
    return {"PSSMCamDistanceWithTransition", Keep(kConstants), "CamDistance", {fDistance + fNoise}, 1, 1e-4f, nullptr,
            "TransitionNoise=Noise4"};
}

const std::vector<NumericCase>& TextureCases()
{
    static const std::vector<NumericCase> s_k = [] {
        std::vector<NumericCase> k;
        // Directional reads: lit, shadowed, outside the slice's region, a projection of w 2, another light type.
        const ShadowRead aReads[] = {
            {"ShadowMap", "ps_2_0", "Depth4", 0.375f, 0.625f, 0.5f},  // texel (1, 2) = 0.55: lit
            {"ShadowMap", "ps_2_0", "Depth4", 0.375f, 0.375f, 0.5f},  // texel (1, 1) = 0.35: shadowed
            {"ShadowMap", "ps_2_0", "Depth4", 0.625f, 0.375f, 0.5f, 1.0f, 0, {1.0f, 1.0f, 0.5f, 0.0f}}, // outside
            {"ShadowMap", "ps_2_0", "Depth4", 0.875f, 0.125f, 0.2f, 2.0f},
            {"ShadowMap", "ps_2_0", "Depth4", 0.375f, 0.625f, 0.5f, 1.0f, 1},
            {"VSMShadowMap", "ps_2_0", "Moments4", 0.375f, 0.625f, 0.25f},
            {"VSMShadowMap", "ps_2_0", "Moments4", 0.375f, 0.625f, 0.6f, 1.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.001f}},
            {"VSMShadowMap", "ps_2_0", "Moments4", 0.875f, 0.125f, 0.5f, 1.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 0.002f}},
            {"VSMShadowMap", "ps_2_0", "Moments4", 0.875f, 0.125f, 0.5f, 1.0f, 0, {2.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 0.002f}},
            {"PCFShadowMap", "ps_2_0", "Depth8", 0.3f, 0.45f, 0.5f},
            {"PCFShadowMap", "ps_2_0", "Depth8", 0.55f, 0.2f, 0.4f},
            {"PCFShadowMap", "ps_3_0", "Depth8", 0.3f, 0.45f, 0.5f},
            {"PCFShadowMap", "ps_3_0", "Depth8", 0.1f, 0.3f, 0.6f},
            {"PCFShadowMap", "ps_3_0", "Depth8", 0.3f, 0.45f, 0.5f, 1.0f, 0, {1.0f, 1.0f, 0.0f, -0.6f}},
            // Spot reads: inside the cone as the directional ones, outside it shadowed, another light type lit.
            {"SpotShadowMap", "ps_2_0", "Depth4", 0.375f, 0.625f, 0.5f, 1.0f, 2},
            {"SpotShadowMap", "ps_2_0", "Depth4", 0.375f, 0.375f, 0.5f, 1.0f, 2},
            {"SpotShadowMap", "ps_2_0", "Depth4", 0.375f, 0.625f, 0.5f, 1.0f, 2, {1.0f, 1.0f, 0.0f, 0.0f},
             {10.0f, 0.001f}, false},
            {"SpotShadowMap", "ps_2_0", "Depth4", 0.375f, 0.375f, 0.5f, 1.0f, 0},
            {"SpotVSMShadowMap", "ps_2_0", "Moments4", 0.625f, 0.875f, 0.45f, 1.0f, 2, {1.0f, 1.0f, 0.0f, 0.0f},
             {3.0f, 0.001f}},
            {"SpotVSMShadowMap", "ps_2_0", "Moments4", 0.625f, 0.875f, 0.3f, 1.0f, 2},
            {"SpotPCFShadowMap", "ps_2_0", "Depth8", 0.3f, 0.45f, 0.5f, 1.0f, 2},
            {"SpotPCFShadowMap", "ps_3_0", "Depth8", 0.3f, 0.45f, 0.5f, 1.0f, 2},
            {"SpotPCFShadowMap", "ps_3_0", "Depth8", 0.55f, 0.7f, 0.45f, 2.0f, 2},
        };
        for (const ShadowRead& r : aReads)
            k.push_back(ShadowCase(r));
        // Point lights: +x (0.4 against 0.5: shadowed), -x (0.6: lit), +y (stored 0: lit), z mirrored (-z 0.2: shadowed).
        k.push_back(CubeCase({5.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.1f, 1));
        k.push_back(CubeCase({-5.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.1f, 1));
        k.push_back(CubeCase({1.0f, 7.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 2.0f, 0.0f}, 0.1f, 1));
        k.push_back(CubeCase({0.0f, 1.0f, 5.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.1f, 1));
        k.push_back(CubeCase({0.0f, 0.0f, -5.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.1f, 1));
        k.push_back(CubeCase({5.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.1f, 2));
        // Samples: float texels above 1 and below 0 saturated or not, an 8-bit texture's channel order.
        k.push_back(SampleCase("TextureRGBSample", "Colours4", {0.125f, 0.625f, 0.0f, 0.0f}, true));
        k.push_back(SampleCase("TextureRGBSample", "Colours4", {0.125f, 0.625f, 0.0f, 0.0f}, false));
        k.push_back(SampleCase("TextureRGBASample", "Colours4", {0.875f, 0.375f, 0.0f, 0.0f}, false));
        k.push_back(SampleCase("TextureRGBASample", "Bytes2", {0.75f, 0.25f, 0.0f, 0.0f}, true));
        k.push_back(SampleCase("TextureRGBASample", "Bytes2", {0.25f, 0.75f, 0.0f, 0.0f}, true));
        k.push_back(SampleCase("TextureRGBProjectSample", "Colours4", {1.25f, 0.25f, 2.0f, 0.0f}, false));
        k.push_back(SampleCase("TextureRGBProjectSample", "Colours4", {0.1f, 0.35f, 0.5f, 0.0f}, true));
        k.push_back(SampleCase("TextureRGBCubeSample", "CubeColours", {0.2f, -3.0f, 1.0f, 0.0f}, false));
        k.push_back(SampleCase("TextureRGBCubeSample", "CubeColours", {0.2f, 0.5f, -3.0f, 0.0f}, true));
        // The noise: inside the map, and wrapped from beyond it.
        k.push_back(NoiseCase({3.0f, 4.0f, -12.0f, 1.0f}, 0.1f, 80.0f, 0.0f));
        k.push_back(NoiseCase({13.0f, 6.0f, 20.0f, 1.0f}, 0.1f, 10.0f, 0.5f));
        return k;
    }();
    return s_k;
}

std::vector<ZrShaderRun::Texture> CaseTextures(const NumericCase& c)
{
    std::vector<ZrShaderRun::Texture> kTextures;
    if (!c.pcTextures)
        return kTextures;
    for (const std::string& kPair : Split(c.pcTextures, "; ")) {
        const size_t uAt = kPair.find('=');
        ZrShaderRun::Texture k = Fixture(kPair.substr(uAt + 1));
        k.m_kName = "g_" + kPair.substr(0, uAt);
        kTextures.push_back(k);
    }
    return kTextures;
}

// The alpha test: discarded where the function's comparisons say so, the pixel kept otherwise.
struct AlphaTestCase
{
    float fValue;
    float afFunction[3];
    float fRef;
};

bool AlphaTestKeeps(const AlphaTestCase& c)
{
    const float fDelta = c.fValue - c.fRef;
    const float fEqual = fDelta == 0.0f ? -1.0f : 0.0f;
    return !(-fDelta * c.afFunction[0] < 0.0f || fDelta * c.afFunction[1] < 0.0f || fEqual * c.afFunction[2] < 0.0f);
}

const AlphaTestCase ALPHA_TEST_CASES[] = {
    {0.8f, {1, 0, 0}, 0.5f}, {0.3f, {1, 0, 0}, 0.5f}, {0.5f, {1, 0, 0}, 0.5f}, {0.3f, {0, 1, 0}, 0.5f},
    {0.8f, {0, 1, 0}, 0.5f}, {0.5f, {0, 0, 1}, 0.5f}, {0.6f, {0, 0, 1}, 0.5f}, {0.9f, {0, 0, 0}, 0.1f},
    {0.5f, {1, 1, 0}, 0.5f}, {0.5f, {1, 1, 1}, 0.5f},
};
} // namespace

namespace
{
bool CaseIsPixel(const EnMaterialFragmentNode* pkNode)
{
    return Text(pkNode->GetCodeBlockAt(0)->GetTarget()).find("vs_") == std::string::npos;
}

std::string OutputVariable(const NumericCase& c)
{
    const std::string kOutput = c.pcOutput;
    return kOutput.substr(0, kOutput.find('['));
}

// What the entry reads of the result: the output itself, or the row of a matrix output, with the type read.
std::string OutputRead(const NumericCase& c, std::string& kType)
{
    const std::string kOutput = c.pcOutput;
    const size_t uAt = kOutput.find('[');
    if (uAt == std::string::npos)
        return "o.Result";
    kType = "float" + kType.substr(kType.size() - 1); // a row of floatRxC has C components
    return "o.Result" + kOutput.substr(uAt);
}

// The case's uniforms, each a list of numbers, as registers of "g_" + variable.
std::vector<ZrShaderRun::Uniform> CaseUniforms(const NumericCase& c)
{
    std::vector<ZrShaderRun::Uniform> kUniforms;
    if (!c.pcUniforms)
        return kUniforms;
    for (const std::string& kPair : Split(c.pcUniforms, "; ")) {
        const size_t uAt = kPair.find('=');
        ZrShaderRun::Uniform k{"g_" + kPair.substr(0, uAt), {}};
        for (const std::string& kNumber : Split(kPair.substr(uAt + 1), ","))
            k.m_kRegisters.push_back(std::stof(kNumber));
        kUniforms.push_back(k);
    }
    return kUniforms;
}

// The case's fragment in a program of its stage, its constants set; null (with a failure) for a faulty row.
std::unique_ptr<FragmentProgram> CaseProgram(const EnMaterialFragmentNode* pkNode, const NumericCase& c)
{
    const bool bPixel = CaseIsPixel(pkNode);
    const std::string kOutput = OutputVariable(c);
    std::unique_ptr<FragmentProgram> spProgram(
        new FragmentProgram(pkNode, "DX9", c.pcTarget ? c.pcTarget : bPixel ? "ps_2_0" : "vs_1_1", bPixel ? 1 : 0,
                            kOutput.c_str()));
    SetArrayCounts(*spProgram);
    for (const std::string& kPair : Split(c.pcConstants, "; ")) {
        if (kPair.empty())
            continue;
        const size_t uAt = kPair.find('=');
        if (kPair.find('(') == std::string::npos ||
            !spProgram->m_pkNode->GetInputResourceByVariableName(EnFixedString(kPair.substr(0, uAt).c_str()))) {
            ADD_FAILURE() << c.pcFragment << " " << kPair;
            return nullptr;
        }
        spProgram->SetConstant(kPair.substr(0, uAt).c_str(), kPair.substr(uAt + 1).c_str());
    }
    if (spProgram->m_kResultType.empty()) {
        ADD_FAILURE() << c.pcFragment << " has no output " << kOutput;
        return nullptr;
    }
    return spProgram;
}

// The generated Main stays as written; an entry around it widens the result to the four floats of the target. A
// vertex fragment hands its result to the pixel program, which writes it unchanged.
std::string Widened(const std::string& kType, const char* pcFrom)
{
    static const char* const SWIZZLES[] = {"x", "xy", "xyz", ""};
    const char cLast = kType.empty() ? '1' : kType.back();
    const u32 uComponents = (cLast >= '2' && cLast <= '4') ? u32(cLast - '0') : 1;
    const std::string kSwizzle = SWIZZLES[uComponents - 1];
    return "    float4 r = float4(0.0, 0.0, 0.0, 0.0);\n    r" + (kSwizzle.empty() ? "" : "." + kSwizzle) + " = " + pcFrom +
           ";\n";
}

const char* const PASS_VERTEX = "float4 Main(float4 Pos : POSITION) : POSITION { return Pos; }\n";
const char* const PASS_PIXEL = "float4 Main(float4 Value : TEXCOORD0) : COLOR0 { return Value; }\n";
} // namespace

// Each case executes on the OpenGL device: the fragment computes with the case's constants and its other inputs at
// their defaults (uniforms of value 0 where it has none) into a four-float target, or into the 8-bit encoding
// where float targets are missing; both are checked here.
class EnStandardFragmentsRunTest : public EnStandardFragmentsTest, public ::testing::WithParamInterface<bool>
{
};

namespace
{
// Runs one case on the open device; false (with failures added) when it did not run.
bool RunCase(ZrShaderRun& kRun, const EnMaterialFragmentNode* pkNode, const NumericCase& c)
{
    std::unique_ptr<FragmentProgram> spProgram = CaseProgram(pkNode, c);
    if (!spProgram) {
        ADD_FAILURE() << c.pcFragment;
        return false;
    }
    const std::string kWhere = std::string(c.pcFragment) + " " + c.pcConstants + " -> " + c.pcOutput +
                               (c.pcTextures ? std::string(" with ") + c.pcTextures : "") +
                               (c.pcTarget ? std::string(" ") + c.pcTarget : "");
    const std::string kGraph = spProgram->Write(true);
    const std::string kIn = "    Input In;\n    In.Probe = float4(0.0, 0.0, 0.0, 0.0);\n    Output o = Main(In);\n";
    float afOut[4] = {};
    bool bRan;
    std::string kText, kType = spProgram->m_kResultType;
    const std::string kRead = OutputRead(c, kType);
    if (CaseIsPixel(pkNode)) {
        kText = kGraph + "\nfloat4 Run(float4 Unread : TEXCOORD0) : COLOR0\n{\n" + kIn + Widened(kType, kRead.c_str()) +
                "    return r;\n}\n";
        bRan = kRun.Run(PASS_VERTEX, "Main", kText, "Run", afOut, CaseUniforms(c), CaseTextures(c));
    } else {
        kText = kGraph + "\nvoid Run(float4 Pos : POSITION, out float4 oPos : POSITION, out float4 oValue : "
                         "TEXCOORD0)\n{\n" +
                kIn + Widened(kType, kRead.c_str()) + "    oPos = Pos;\n    oValue = r;\n}\n";
        bRan = kRun.Run(kText, "Run", PASS_PIXEL, "Main", afOut, CaseUniforms(c));
    }
    EXPECT_TRUE(bRan) << kWhere << "\n" << kRun.Why() << "\n" << kText;
    if (!bRan)
        return false;
    EXPECT_TRUE(kRun.Kept()) << kWhere;
    for (u32 i = 0; i < c.uComponents; ++i)
        EXPECT_NEAR(afOut[i], c.afExpected[i], c.fTolerance) << kWhere << " component " << i;
    return true;
}
} // namespace

TEST_P(EnStandardFragmentsRunTest, NumericCasesRunOnTheOpenGLDevice)
{
    ZrShaderRun kRun;
    if (!kRun.Open(GetParam())) {
        if (kRun.NoContext())
            GTEST_SKIP() << "no OpenGL context: " << kRun.Why();
        FAIL() << kRun.Why();
    }
    EXPECT_TRUE(kRun.Encoded() || !GetParam());
    u32 uRun = 0, uNumbers = 0;
    for (const NumericCase& c : NUMERIC_CASES) {
        if (c.uComponents == 0)
            continue; // a row without a number: written and gated only
        ++uNumbers;
        const EnMaterialFragmentNode* pkNode = Node(c.pcFragment);
        ASSERT_NE(pkNode, nullptr) << c.pcFragment;
        uRun += RunCase(kRun, pkNode, c) ? 1 : 0;
    }
    EXPECT_EQ(uRun, uNumbers);
}

// The fragments that sample: shadow maps plain, by variance and filtered, cube shadows, the four samples and the
// transition noise, each against the fragment's formula computed here from the same texels.
TEST_P(EnStandardFragmentsRunTest, TextureCasesRunOnTheOpenGLDevice)
{
    ZrShaderRun kRun;
    if (!kRun.Open(GetParam())) {
        if (kRun.NoContext())
            GTEST_SKIP() << "no OpenGL context: " << kRun.Why();
        FAIL() << kRun.Why();
    }
    u32 uRun = 0, uLit = 0, uShadowed = 0, uBetween = 0;
    for (const NumericCase& c : TextureCases()) {
        const EnMaterialFragmentNode* pkNode = Node(c.pcFragment);
        ASSERT_NE(pkNode, nullptr) << c.pcFragment;
        uRun += RunCase(kRun, pkNode, c) ? 1 : 0;
        if (std::string(c.pcOutput) == "ShadowOut")
            (c.afExpected[0] == 1.0f ? uLit : c.afExpected[0] == 0.0f ? uShadowed : uBetween) += 1;
    }
    EXPECT_EQ(uRun, TextureCases().size());
    // The table reaches every outcome of the reads.
    EXPECT_GT(uLit, 0u);
    EXPECT_GT(uShadowed, 0u);
    EXPECT_GT(uBetween, 3u);
}

// "ApplyAlphaTest" writes nothing: a discarded pixel keeps the target's clear colour, a kept one the entry's colour.
TEST_P(EnStandardFragmentsRunTest, TheAlphaTestDiscardsAsItsFunctionSays)
{
    ZrShaderRun kRun;
    if (!kRun.Open(GetParam())) {
        if (kRun.NoContext())
            GTEST_SKIP() << "no OpenGL context: " << kRun.Why();
        FAIL() << kRun.Why();
    }
    const EnMaterialFragmentNode* pkNode = Node("ApplyAlphaTest");
    ASSERT_NE(pkNode, nullptr);
    u32 uKept = 0, uDiscarded = 0;
    for (const AlphaTestCase& c : ALPHA_TEST_CASES) {
        FragmentProgram kProgram(pkNode, "DX9", "ps_2_0", 1);
        kProgram.SetConstant("AlphaTestValue", Keep("(" + Number(c.fValue) + ")"));
        kProgram.SetConstant("AlphaTestFunction", Keep("(" + Number(c.afFunction[0]) + ", " + Number(c.afFunction[1]) +
                                                       ", " + Number(c.afFunction[2]) + ")"));
        kProgram.SetConstant("AlphaTestRef", Keep("(" + Number(c.fRef) + ")"));
        const std::string kText = kProgram.Write(true) +
                                  "\nfloat4 Run(float4 Unread : TEXCOORD0) : COLOR0\n{\n    Input In;\n"
                                  "    In.Probe = float4(0.0, 0.0, 0.0, 0.0);\n    Output o = Main(In);\n"
                                  "    return float4(0.25, 0.5, 0.75, 1.0) + o.Probe;\n}\n";
        float afOut[4] = {};
        ASSERT_TRUE(kRun.Run(PASS_VERTEX, "Main", kText, "Run", afOut)) << kRun.Why() << "\n" << kText;
        const bool bKeeps = AlphaTestKeeps(c);
        EXPECT_EQ(kRun.Kept(), bKeeps) << c.fValue << " (" << c.afFunction[0] << ", " << c.afFunction[1] << ", "
                                       << c.afFunction[2] << ") " << c.fRef;
        if (bKeeps && kRun.Kept()) {
            for (u32 i = 0; i < 4; ++i) {
                EXPECT_EQ(afOut[i], (i + 1) * 0.25f) << i;
            }
        }
        (bKeeps ? uKept : uDiscarded) += 1;
    }
    EXPECT_GT(uKept, 3u);
    EXPECT_GT(uDiscarded, 3u);
}

INSTANTIATE_TEST_SUITE_P(Targets, EnStandardFragmentsRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& k) { return k.param ? "Encoded" : "Float"; });

// The table's programs, their inputs fed by uniforms as the gate test feeds them, pass the gate.
TEST_F(EnStandardFragmentsTest, NumericCasesWriteProgramsThatPassTheGate)
{
    std::vector<NumericCase> kCases(std::begin(NUMERIC_CASES), std::end(NUMERIC_CASES));
    kCases.insert(kCases.end(), TextureCases().begin(), TextureCases().end());
    for (const NumericCase& c : kCases) {
        const EnMaterialFragmentNode* pkNode = Node(c.pcFragment);
        ASSERT_NE(pkNode, nullptr) << c.pcFragment;
        std::unique_ptr<FragmentProgram> spProgram = CaseProgram(pkNode, c);
        ASSERT_TRUE(spProgram) << c.pcFragment;
        const std::string kText = spProgram->Write();
        EnShaderCompiler::Result kResult;
        EXPECT_TRUE(ZrShaderGate(kText.c_str(), CaseIsPixel(pkNode) ? 1 : 0, kResult))
            << c.pcFragment << "\n" << kResult.m_kLog << kText;
        EXPECT_LE(c.uComponents, 4u);
        EXPECT_GE(c.fTolerance, 0.0f);
    }
}
