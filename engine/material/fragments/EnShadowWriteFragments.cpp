// EnShadowWriteFragments: the depth-writing fragments of the shadow-write libraries and the three library creators.
// Their texts are stored with their own spacing, blank lines of eight, seven and twelve blanks included.
#include "engine/material/fragments/EnShadowWriteFragments.h"

#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"

#define EN_WRITE_DESCRIPTION EN_FRAME("This fragment writes projected depth to all color component outputs.")
#define EN_BLOCK_B(text) {EN_LANGUAGE_HLSL_CG, "D3D10/DX9/Xenon", EN_TARGETS_P, text}
#define EN_WRITE_OUTPUT {EN_FR("float4", "OutputColor", "Color", "")}, 1
#define EN_PS3_ALL_ONE "\n        OutputColor.xyzw = 1.0f;\n    "
#define EN_BIAS_LINES                                                                                                  \
    "\n    // Bias by a constant and by the depth's slope in screen space."                                            \
    "\n    Depth += ConstDepthBias;"                                                                                   \
    "\n    Depth += SlopeDepthBias * (abs(ddx(Depth)) + abs(ddy(Depth)));"                                             \
    "\n    // The biased depth goes to x; the other channels are unused."                                              \
    "\n    OutputColor.x = Depth;"                                                                                     \
    "\n    OutputColor.yzw = 1.0f;"                                                                                    \
    "\n    "
#define EN_MOMENTS                                                                                                     \
    "\n            "                                                                                                   \
    "\n    OutputColor.x = Depth;"                                                                                     \
    "\n    OutputColor.y = Depth * Depth;"                                                                             \
    "\n    OutputColor.zw = 1.0;"                                                                                      \
    "\n    "
#define EN_DIVIDE "\n    float Depth = WorldPosProjected.z / WorldPosProjected.w;"

void CreateFragmentWriteDepthToColorDistance(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "WriteDepthToColor",
        EN_WRITE_DESCRIPTION,
        {EN_FR("float3", "WorldViewVector", "ViewVector", "World")},
        1,
        EN_WRITE_OUTPUT,
        {EN_BLOCK_B(EN_FRAME("float Depth = dot(WorldViewVector, WorldViewVector);\n"
                             "    OutputColor.x = sqrt(Depth);\n"
                             "    OutputColor.yzw = 1.0f;")),
         {EN_LANGUAGE_HLSL_CG, "PS3", EN_TARGETS_P, EN_PS3_ALL_ONE}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWriteDepthToColorBiased(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "WriteDepthToColor",
        EN_WRITE_DESCRIPTION,
        {EN_FR("float4", "WorldPosProjected", "Position", "Proj"), EN_FR("float", "ConstDepthBias", "", ""),
         EN_FR("float", "SlopeDepthBias", "", "")},
        3,
        EN_WRITE_OUTPUT,
        {EN_BLOCK_B("\n        " EN_DIVIDE "    " EN_BIAS_LINES),
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_3_0", "\n       " EN_PS3_ALL_ONE}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWriteDepthToColorBiasedWithView(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "WriteDepthToColor",
        EN_WRITE_DESCRIPTION,
        {EN_FR("float4", "WorldPosProjected", "Position", "Proj"),
         EN_FR("float3", "WorldViewVector", "ViewVector", "World"), EN_FR("float", "ConstDepthBias", "", ""),
         EN_FR("float", "SlopeDepthBias", "", "")},
        4,
        EN_WRITE_OUTPUT,
        {EN_BLOCK_B(EN_DIVIDE EN_BIAS_LINES), {EN_LANGUAGE_HLSL_CG, "PS3", EN_TARGETS_P, EN_PS3_ALL_ONE}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWriteVSMDepthToColorRescaled(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "WriteVSMDepthToColor",
        EN_WRITE_DESCRIPTION,
        {EN_FR("float4", "WorldPosProjected", "Position", "Proj")},
        1,
        EN_WRITE_OUTPUT,
        {EN_BLOCK_B(EN_DIVIDE EN_MOMENTS),
         {EN_LANGUAGE_HLSL_CG, "PS3", "ps_3_0",
          EN_DIVIDE "\n    "
                    "\n    // Rescale Depth from (-1.0)-(1.0) to (0.0)-(1.0)"
                    "\n    Depth = (Depth * 0.5) + 0.5;" EN_MOMENTS}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWriteVSMDepthToColor(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel",
        "WriteVSMDepthToColor",
        EN_WRITE_DESCRIPTION,
        {EN_FR("float4", "WorldPosProjected", "Position", "Proj"),
         EN_FR("float3", "WorldViewVector", "ViewVector", "World")},
        2,
        EN_WRITE_OUTPUT,
        {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_P, EN_DIVIDE EN_MOMENTS}},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTeeFloat4(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel",
        "TeeFloat4",
        EN_FRAME("This fragment splits and passes through a single float4 input into two \n"
                 "    float4 outputs."),
        {EN_FR("float4", "Input", "", "")},
        1,
        {EN_FR("float4", "Output1", "", ""), EN_FR("float4", "Output2", "", "")},
        2,
        {EN_BLOCK_A("Output1 = Input;\n"
                    "    Output2 = Input;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTeeFloat4SixBlank(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel",
        "TeeFloat4",
        "\n      This fragment splits and passes through a single float4 input into two"
        "\n      float4 outputs."
        "\n    ",
        {EN_FR("float4", "Input", "", "")},
        1,
        {EN_FR("float4", "Output1", "", ""), EN_FR("float4", "Output2", "", "")},
        2,
        {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_A,
          "\n      Output1 = Input;"
          "\n      Output2 = Input;"
          "\n    "}},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

EnMaterialNodeLibrary* CreatePointShadowWriteLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(2);
    CreateFragmentWriteDepthToColorDistance(pkLibrary);
    CreateFragmentTeeFloat4(pkLibrary);
    return pkLibrary;
}

EnMaterialNodeLibrary* CreateSpotShadowWriteLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(3);
    CreateFragmentWriteDepthToColorBiased(pkLibrary);
    CreateFragmentWriteVSMDepthToColorRescaled(pkLibrary);
    CreateFragmentTeeFloat4SixBlank(pkLibrary);
    return pkLibrary;
}

EnMaterialNodeLibrary* CreateDirectionalShadowWriteLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(3);
    CreateFragmentWriteDepthToColorBiasedWithView(pkLibrary);
    CreateFragmentWriteVSMDepthToColor(pkLibrary);
    CreateFragmentTeeFloat4(pkLibrary);
    return pkLibrary;
}

#undef EN_WRITE_DESCRIPTION
#undef EN_BLOCK_B
#undef EN_WRITE_OUTPUT
#undef EN_PS3_ALL_ONE
#undef EN_BIAS_LINES
#undef EN_MOMENTS
#undef EN_DIVIDE
