// EnVSMBlurFragments: the fragment texts of the blur material's library.
//
// Sections: block sets and family macros; the fragments; the library order; the six the standard library shares.
#include "engine/material/EnVSMBlurFragments.h"

#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnStandardFragments.h"

#include <cstring>

namespace
{
//-----------------------------------------------------------------------------
// block sets and family macros
//-----------------------------------------------------------------------------

// Block set A serves vertex and pixel programs, set P pixel programs only (EnFragmentText.h).
#define EN_LANGUAGE EN_LANGUAGE_HLSL_CG
#define EN_PLATFORMS EN_PLATFORMS_ALL
#define EN_CODE_A(text) {EN_BLOCK_A(text)}, 1
#define EN_CODE_P(text) {EN_BLOCK_P(text)}, 1
#define EN_RES(type, variable) {type, variable, "", "", nullptr, 1}
#define EN_RES_SL(type, variable, semantic, label) {type, variable, semantic, label, nullptr, 1}
#define EN_RES_DEF(type, variable, semantic, defaultText) {type, variable, semantic, "", defaultText, 1}

// Two operands of one type and an output of that type.
#define EN_BINARY(name, type, verb, statement)                                                                         \
    {"Pixel/Vertex", name, "This fragment is responsible for " verb " two " type "'s.",                                \
     {EN_RES(type, "V1"), EN_RES(type, "V2")}, 2, {EN_RES(type, "Output")}, 1, EN_CODE_A(statement)}
#define EN_SCALE(name, type)                                                                                           \
    {"Pixel/Vertex", name, "This fragment is responsible for scaling a " type " by a constant.",                       \
     {EN_RES(type, "V1"), EN_RES("float", "Scale")}, 2, {EN_RES(type, "Output")}, 1,                                   \
     EN_CODE_A("Output = Scale * V1;")}
#define EN_SATURATE(name, type)                                                                                        \
    {"Pixel/Vertex", name, "This fragment is responsible for saturating a " type ".", {EN_RES(type, "V1")}, 1,         \
     {EN_RES(type, "Output")}, 1, EN_CODE_A("Output = saturate(V1);")}
#define EN_LERP(name, type)                                                                                            \
    {"Pixel/Vertex", name, "This fragment is responsible for linearly interpolating two " type "'s.",                 \
     {EN_RES(type, "V1"), EN_RES(type, "V2"), EN_RES_DEF("float", "LerpAmount", "", "(0.5)")}, 3,                     \
     {EN_RES(type, "Output")}, 1, EN_CODE_A("Output = lerp(V1, V2, LerpAmount);")}
#define EN_NORMALIZE(name, type)                                                                                       \
    {"Vertex/Pixel", name, EN_FRAME("This fragment is responsible for normalizing a " type "."),                       \
     {EN_RES(type, "VectorIn")}, 1, {EN_RES(type, "VectorOut")}, 1, EN_CODE_A("VectorOut = normalize(VectorIn);")}

// The sampler inputs every texture fragment shares.
#define EN_SAMPLE_INPUTS(coordType, samplerType)                                                                       \
    {EN_RES_SL(coordType, "TexCoord", "TexCoord", ""), EN_RES_SL(samplerType, "Sampler", "Texture", ""),               \
     EN_RES_DEF("bool", "Saturate", "", "(false)")},                                                                   \
        3, {EN_RES_SL("float4", "ColorOut", "Color", "")}, 1

// One guarded pair of taps of the separable blur along axis (x or y).
#define EN_BLUR_PAIR(count, axis)                                                                                      \
    "\n    if (" #count ".0 <= KernelSize)"                                                                            \
    "\n    {"                                                                                                          \
    "\n        fTotalColor += tex2D(Sampler, vTexCoord) * fBlurWeight * fInvTotalWeights;"                             \
    "\n        vTexCoord." axis " += fInvTexSize;"                                                                     \
    "\n        fBlurWeight -= sign(i + 1.0 - fHalfBlurKernelSize) * 4.0;"                                              \
    "\n        fTotalColor += tex2D(Sampler, vTexCoord) * fBlurWeight * fInvTotalWeights;"                             \
    "\n        vTexCoord." axis " += fInvTexSize;"                                                                     \
    "\n        fBlurWeight -= sign(i + 2.0 - fHalfBlurKernelSize) * 4.0;"                                              \
    "\n        i += 2.0;"                                                                                              \
    "\n    }"

// Weights start at 2 and change by 4 after each tap, up before the middle and down after it; each tap is scaled by
// 1 / N^2. Taps come in pairs, so an odd kernel size leaves its last tap out.
#define EN_BLUR_CODE(axis)                                                                                             \
    "\n    float fInvTexSize = 1.0 / MapSize." axis ";"                                                                \
    "\n    float fHalfBlurKernelSize = KernelSize * 0.5;"                                                              \
    "\n    float fInvTotalWeights = 1.0 / (KernelSize * KernelSize);"                                                  \
    "\n    float fBlurWeight = 2.0;"                                                                                   \
    "\n    float4 fTotalColor = float4(0.0, 0.0, 0.0, 0.0);"                                                           \
    "\n    float i = 0.0;"                                                                                             \
    "\n    float2 vTexCoord = TexCoord;"                                                                               \
    "\n    vTexCoord." axis " -= fInvTexSize * fHalfBlurKernelSize;" EN_BLUR_PAIR(2, axis) EN_BLUR_PAIR(4, axis)        \
        EN_BLUR_PAIR(6, axis) EN_BLUR_PAIR(8, axis) EN_BLUR_PAIR(10, axis) EN_BLUR_PAIR(12, axis)                      \
            EN_BLUR_PAIR(14, axis) EN_BLUR_PAIR(16, axis) "\n    ColorOut = fTotalColor;"                              \
                                                          "\n    "

#define EN_BLUR_FRAGMENT(name, axisName, axis)                                                                         \
    {"Pixel", name, "This fragment is responsible for blurring a texture along the " axisName " axis.",               \
     {EN_RES_SL("float2", "TexCoord", "TexCoord", ""), EN_RES_SL("sampler2D", "Sampler", "Texture", ""),               \
      EN_RES_DEF("bool", "Saturate", "", "(false)"), EN_RES_SL("float2", "MapSize", "TexSizeBase", ""),                \
      EN_RES("float", "KernelSize")},                                                                                  \
     5, {EN_RES_SL("float4", "ColorOut", "Color", "")}, 1,                                                             \
     {{EN_LANGUAGE, EN_PLATFORMS, "ps_2_0/vs_4_0/ps_4_0", EN_BLUR_CODE(axis)}}, 1}

//-----------------------------------------------------------------------------
// the fragments
//-----------------------------------------------------------------------------

const EnFragmentText OWN_FRAGMENTS[EnVSMBlurFragments::OWN_COUNT] = {
    // The standard library's: its texts are kept as that library gives them.
    {"Vertex/Pixel", "TransformPosition",
     EN_FRAME("This fragment is responsible for applying the view projection transform\n"
              "    to the input position. Additionally, this fragment applies the world \n"
              "    transform to the input position."),
     {EN_RES_SL("float3", "Position", "Position", "Local"), EN_RES_SL("float4x4", "World", "WorldMatrix", "")}, 2,
     {EN_RES_SL("float4", "WorldPos", "Position", "World")}, 1,
     EN_CODE_A("// Transform the position into world space for lighting, and projected \n"
               "    // space for display\n"
               "    WorldPos = mul( float4(Position, 1.0f), World );")},
    {"Vertex/Pixel", "TransformSkinnedPosition",
     "This fragment is responsible for transforming a skinned position from local space into world space.",
     {EN_RES_SL("float3", "Position", "Position", "Local"), EN_RES_SL("int4", "BlendIndices", "BlendIndices", ""),
      EN_RES_SL("float4", "BlendWeights", "BlendWeight", "Local"),
      {"BONEMATRIX_TYPE", "Bones", "SkinBoneMatrix", "World", nullptr, 30}},
     4,
     {EN_RES_SL("float4", "WorldPos", "Position", "World"), EN_RES_SL("float4x4", "SkinBoneTransform", "WorldMatrix", "")},
     2,
     {{EN_LANGUAGE, "D3D10/DX9/Xenon", EN_TARGETS_A,
       "\n    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];"
       "\n    float4x3 matSkinned = Bones[BlendIndices[0]] * BlendWeights[0];"
       "\n    matSkinned += Bones[BlendIndices[1]] * BlendWeights[1];"
       "\n    matSkinned += Bones[BlendIndices[2]] * BlendWeights[2];"
       "\n    matSkinned += Bones[BlendIndices[3]] * fWeight3;"
       "\n    WorldPos = float4(mul(float4(Position, 1.0), matSkinned), 1.0);"
       "\n    SkinBoneTransform[0] = float4(matSkinned[0], 0.0);"
       "\n    SkinBoneTransform[1] = float4(matSkinned[1], 0.0);"
       "\n    SkinBoneTransform[2] = float4(matSkinned[2], 0.0);"
       "\n    SkinBoneTransform[3] = float4(matSkinned[3], 1.0);"
       "\n    "},
      {"Cg", "PS3", EN_TARGETS_A,
       "\n    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];"
       "\n    float3x4 matSkinned = Bones[BlendIndices[0]] * BlendWeights[0];"
       "\n    matSkinned += Bones[BlendIndices[1]] * BlendWeights[1];"
       "\n    matSkinned += Bones[BlendIndices[2]] * BlendWeights[2];"
       "\n    matSkinned += Bones[BlendIndices[3]] * fWeight3;"
       "\n    WorldPos = float4(mul(matSkinned, float4(Position, 1.0)), 1.0);"
       "\n    SkinBoneTransform = transpose(float4x4(matSkinned[0], matSkinned[1], matSkinned[2],"
       "\n        float4(0.0, 0.0, 0.0, 1.0)));"
       "\n    "}},
     2},
    {"Vertex/Pixel", "ProjectPositionWorldToProj",
     "This fragment is responsible for projecting a world-space position into projection space.",
     {EN_RES_SL("float4", "WorldPosition", "Position", "World"),
      EN_RES_SL("float4x4", "ViewProjection", "ViewProjMatrix", "")},
     2, {EN_RES_SL("float4", "ProjPos", "Position", "Proj")}, 1,
     EN_CODE_A("ProjPos = mul(WorldPosition, ViewProjection);")},
    {"Vertex/Pixel", "ProjectPositionWorldToViewToProj",
     "This fragment is responsible for projecting a world-space position into view space and then into projection "
     "space.",
     {EN_RES_SL("float4", "WorldPosition", "Position", "World"), EN_RES_SL("float4x4", "ViewTransform", "ViewMatrix", ""),
      EN_RES_SL("float4x4", "ProjTransform", "ProjMatrix", "")},
     3,
     {EN_RES_SL("float4", "ViewPos", "Position", "View"), EN_RES_SL("float4", "ProjPos", "Position", "Proj")}, 2,
     EN_CODE_A("ViewPos = mul(WorldPosition, ViewTransform);\n    ProjPos = mul(ViewPos, ProjTransform);")},
    EN_BINARY("AddFloat4", "float4", "adding", "Output = V1 + V2;"),
    EN_BINARY("AddFloat3", "float3", "adding", "Output = V1 + V2;"),
    EN_BINARY("AddFloat2", "float2", "adding", "Output = V1 + V2;"),
    EN_BINARY("AddFloat", "float", "adding", "Output = V1 + V2;"),
    EN_BINARY("MultiplyFloat4", "float4", "multiplying", "Output = V1 * V2;"),
    EN_BINARY("MultiplyFloat3", "float3", "multiplying", "Output = V1 * V2;"),
    EN_BINARY("MultiplyFloat2", "float2", "multiplying", "Output = V1 * V2;"),
    EN_BINARY("MultiplyFloat", "float", "multiplying", "Output = V1 * V2;"),
    EN_SCALE("ScaleFloat4", "float4"),
    EN_SCALE("ScaleFloat3", "float3"),
    EN_SCALE("ScaleFloat2", "float2"),
    EN_SATURATE("SaturateFloat4", "float4"),
    EN_SATURATE("SaturateFloat3", "float3"),
    EN_SATURATE("SaturateFloat2", "float2"),
    EN_SATURATE("SaturateFloat", "float"),
    EN_LERP("LerpFloat4", "float4"),
    EN_LERP("LerpFloat3", "float3"),
    EN_NORMALIZE("NormalizeFloat4", "float4"),
    EN_NORMALIZE("NormalizeFloat2", "float2"),
    {"Vertex/Pixel", "FloatToFloat3",
     EN_FRAME("This fragment implements the operation:\n"
              "    Output = float3(Input, Input, Input);"),
     {EN_RES_DEF("float", "Input", "", "(1.0)")}, 1, {EN_RES_SL("float3", "Output", "Color", "")}, 1,
     EN_CODE_P("Output = Input.rrr;")},
    {"Vertex/Pixel", "FloatToFloat4",
     EN_FRAME("This fragment implements the operation:\n"
              "    Output = float4(Input, Input, Input, Input);"),
     {EN_RES_DEF("float", "Input", "", "(1.0)")}, 1, {EN_RES_SL("float4", "Output", "Color", "")}, 1,
     EN_CODE_P("Output = Input.rrrr;")},
    {"Pixel", "BlurColor", "This fragment is responsible for writing the projected depth into every colour channel.",
     {EN_RES_SL("float4", "WorldPosProjected", "Position", "Proj")}, 1, {EN_RES_SL("float4", "OutputColor", "Color", "")},
     1, EN_CODE_P("float Depth = WorldPosProjected.z / WorldPosProjected.w;\n    OutputColor = Depth;")},
    {"Pixel", "WriteDepthToColor",
     "This fragment is responsible for writing the projected depth into every colour channel.",
     {EN_RES_SL("float4", "WorldPosProjected", "Position", "Proj"),
      EN_RES_SL("float3", "WorldViewVector", "ViewVector", "World")},
     2, {EN_RES_SL("float4", "OutputColor", "Color", "")}, 1,
     EN_CODE_P("float Depth = WorldPosProjected.z / WorldPosProjected.w;\n    OutputColor = Depth;")},
    {"Pixel", "WriteVSMDepthToColor",
     "This fragment is responsible for writing the projected depth and its square for a variance shadow map.",
     {EN_RES_SL("float4", "WorldPosProjected", "Position", "Proj"),
      EN_RES_SL("float3", "WorldViewVector", "ViewVector", "World")},
     2, {EN_RES_SL("float4", "OutputColor", "Color", "")}, 1,
     EN_CODE_P("float Depth = WorldPosProjected.z / WorldPosProjected.w;\n"
               "    OutputColor = float4(Depth, Depth * Depth, 1.0, 1.0);")},
    {"Pixel", "TextureRGBASample", "This fragment is responsible for sampling a texture.",
     EN_SAMPLE_INPUTS("float2", "sampler2D"),
     EN_CODE_P("ColorOut = tex2D(Sampler, TexCoord);\n    if (Saturate)\n    {\n        ColorOut = saturate(ColorOut);\n"
               "    }")},
    {"Pixel", "TextureRGBProjectSample", "This fragment is responsible for sampling a texture with projection.",
     EN_SAMPLE_INPUTS("float3", "sampler2D"),
     EN_CODE_P("ColorOut.a = 1.0;\n    ColorOut.rgb = tex2Dproj(Sampler, TexCoord.xyzz).rgb;\n    if (Saturate)\n    {\n"
               "        ColorOut.rgb = saturate(ColorOut.rgb);\n    }")},
    {"Pixel", "TextureRGBCubeSample", "This fragment is responsible for sampling a cube map.",
     EN_SAMPLE_INPUTS("float3", "samplerCUBE"),
     EN_CODE_P("ColorOut.a = 1.0;\n    ColorOut.rgb = texCUBE(Sampler, TexCoord).rgb;\n    if (Saturate)\n    {\n"
               "        ColorOut.rgb = saturate(ColorOut.rgb);\n    }")},
    {"Pixel", "TextureRGBSample", "This fragment is responsible for sampling the colour of a texture.",
     EN_SAMPLE_INPUTS("float2", "sampler2D"),
     EN_CODE_P("ColorOut.a = 1.0;\n    ColorOut.rgb = tex2D(Sampler, TexCoord).rgb;\n    if (Saturate)\n    {\n"
               "        ColorOut.rgb = saturate(ColorOut.rgb);\n    }")},
    {"Vertex/Pixel", "TexTransformApply",
     EN_FRAME("This fragment is responsible for applying a transform to the input set\n"
              "    of texture coordinates."),
     {EN_RES_SL("float2", "TexCoord", "TexCoord", ""), EN_RES_SL("float4x4", "TexTransform", "TexTransform", "")}, 2,
     {EN_RES_SL("float2", "TexCoordOut", "TexCoord", "")}, 1,
     EN_CODE_A("\n    TexCoordOut = mul(float4(TexCoord.x, TexCoord.y, 0.0, 1.0), TexTransform);")},
    EN_BLUR_FRAGMENT("HorzBlurSample", "horizontal", "x"),
    EN_BLUR_FRAGMENT("VertBlurSample", "vertical", "y"),
};

//-----------------------------------------------------------------------------
// the library order
//-----------------------------------------------------------------------------

struct NodeEntry
{
    const char* m_pcName;
    bool m_bShared;
};
const NodeEntry NODE_ORDER[EnVSMBlurFragments::NODE_COUNT] = {
    {"TransformPosition", false},
    {"TransformSkinnedPosition", false},
    {"ProjectPositionWorldToProj", false},
    {"ProjectPositionWorldToViewToProj", false},
    {"CalculateViewVector", true},
    {"AddFloat4", false},
    {"AddFloat3", false},
    {"AddFloat2", false},
    {"AddFloat", false},
    {"MultiplyFloat4", false},
    {"MultiplyFloat3", false},
    {"MultiplyFloat2", false},
    {"MultiplyFloat", false},
    {"ScaleFloat4", false},
    {"ScaleFloat3", false},
    {"ScaleFloat2", false},
    {"SaturateFloat4", false},
    {"SaturateFloat3", false},
    {"SaturateFloat2", false},
    {"SaturateFloat", false},
    {"LerpFloat4", false},
    {"LerpFloat3", false},
    {"LerpFloat2", true},
    {"LerpFloat", true},
    {"NormalizeFloat4", false},
    {"NormalizeFloat2", false},
    {"NormalizeFloat3", true},
    {"MultiplyAddFloat3", true},
    {"FloatToFloat3", false},
    {"FloatToFloat4", false},
    {"Float4ToFloat", true},
    {"Float3ToFloat", true},
    {"BlurColor", false},
    {"WriteDepthToColor", false},
    {"WriteVSMDepthToColor", false},
    {"TeeFloat4", true},
    {"TextureRGBASample", false},
    {"TextureRGBProjectSample", false},
    {"TextureRGBCubeSample", false},
    {"TextureRGBSample", false},
    {"TexTransformApply", false},
    {"ProjectTextureCoordinates", true},
    {"HorzBlurSample", false},
    {"VertBlurSample", false},
};
} // namespace

const char* EnVSMBlurFragments::GetNodeName(u32 index)
{
    return index < NODE_COUNT ? NODE_ORDER[index].m_pcName : nullptr;
}

bool EnVSMBlurFragments::IsShared(u32 index)
{
    return index < NODE_COUNT && NODE_ORDER[index].m_bShared;
}

const EnFragmentText* EnVSMBlurFragments::Find(const char* name)
{
    if (!name)
        return nullptr;
    for (const EnFragmentText& k : OWN_FRAGMENTS)
        if (std::strcmp(k.m_pcName, name) == 0)
            return &k;
    return nullptr;
}

const EnFragmentText& EnVSMBlurFragments::GetOwn(u32 index)
{
    return OWN_FRAGMENTS[index < OWN_COUNT ? index : 0];
}

//-----------------------------------------------------------------------------
// the six the standard library shares
//-----------------------------------------------------------------------------

namespace
{
void AddOwn(EnMaterialNodeLibrary* pkLibrary, const char* pcName)
{
    pkLibrary->AddNode(EnBuildFragmentNode(*EnVSMBlurFragments::Find(pcName)));
}
} // namespace

void CreateFragmentTransformPosition(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "TransformPosition");
}

void CreateFragmentTexTransformApply(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "TexTransformApply");
}

void CreateFragmentNormalizeFloat4(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "NormalizeFloat4");
}

void CreateFragmentNormalizeFloat2(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "NormalizeFloat2");
}

void CreateFragmentFloatToFloat3(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "FloatToFloat3");
}

void CreateFragmentFloatToFloat4(EnMaterialNodeLibrary* pkLibrary)
{
    AddOwn(pkLibrary, "FloatToFloat4");
}
