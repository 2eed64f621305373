// EnStandardFragments_test: the standard fragment library against a transcription of its tables (stage, resources,
// blocks), its quoted descriptions and bodies, the block choice, the written calls, and the syntax gate of every
// fragment alone in a program.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/fragments/EnStandardFragments.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrShaderGate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// ---- the transcription: "type Variable (Semantic/Label) = default xN" per resource, "; " between them ----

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

struct Resource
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

std::vector<Resource> ParseResources(const char* pc)
{
    std::vector<Resource> kResources;
    for (const std::string& k : Split(pc, "; ")) {
        Resource r;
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

void ExpectResource(const EnMaterialResource* pk, const Resource& r, const std::string& kWhere)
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
        const std::vector<Resource> kInputs = ParseResources(row.pcInputs);
        const std::vector<Resource> kOutputs = ParseResources(row.pcOutputs);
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
