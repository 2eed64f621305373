// EnTexturingFragments: the standard library's texturing fragments: normals from a normal map, parallax and bump
// offsets, offset and projected coordinates, and plain, projected and cube-map samples.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

#define EN_OFFSET_DESCRIPTION                                                                                          \
    EN_FRAME("This fragment is responsible for applying a UV offset to a texture\n"                                     \
             "    coordinate set.")
#define EN_RGB_DESCRIPTION                                                                                             \
    EN_FRAME("This fragment is responsible for sampling a texture and returning its value\n"                            \
             "    as a RGB value.")
#define EN_RGBA_DESCRIPTION                                                                                            \
    EN_FRAME("This fragment is responsible for sampling a texture and returning its value\n"                            \
             "    as a RGB value and an A value.")
#define EN_SAMPLE_INPUTS(coordType, samplerType)                                                                       \
    {EN_FR(coordType, "TexCoord", "TexCoord", ""), EN_FR(samplerType, "Sampler", "Texture", ""),                       \
     EN_FRD("bool", "Saturate", "", "", "(true)")},                                                                    \
        3
#define EN_SATURATE_RGB                                                                                                \
    "\n    if (Saturate)"                                                                                              \
    "\n    {"                                                                                                          \
    "\n        ColorOut.rgb = saturate(ColorOut.rgb);"                                                                 \
    "\n    }"

void CreateFragmentCalculateNormalFromColor(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "CalculateNormalFromColor",
        EN_FRAME("This fragment is responsible for sampling a normal map to generate the\n"
                 "    new world-space normal.\n"
                 "    \n"
                 "    The normal map type must be a DXT5 image (ag = normal.xy, z is calculated)"),
        {EN_FR("float4", "NormalMap", "Color", ""), EN_FR("float3", "WorldNormalIn", "Normal", "World"),
         EN_FR("float3", "WorldBinormalIn", "Binormal", "World"), EN_FR("float3", "WorldTangentIn", "Tangent", "World"),
         EN_FRD("int", "NormalMapType", "NormalMapType", "", "(0)")},
        5,
        {EN_FR("float3", "WorldNormalOut", "Normal", "World")},
        1,
        {EN_BLOCK_P("NormalMap = NormalMap * 2.0 - 1.0;\n"
                    "    \n"
                    "    // The tangent-space x is stored in alpha, y in green; z is rebuilt.\n"
                    "    NormalMap.rg = NormalMap.ag;\n"
                    "    NormalMap.b = sqrt(1.0 - NormalMap.r * NormalMap.r - NormalMap.g * NormalMap.g);\n"
                    "    \n"
                    "    float3x3 xForm = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);\n"
                    "    xForm = transpose(xForm);\n"
                    "    WorldNormalOut = mul(xForm, NormalMap.rgb);\n"
                    "    WorldNormalOut = normalize(WorldNormalOut);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCalculateParallaxOffset(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "CalculateParallaxOffset",
        EN_FRAME("This fragment is responsible for calculating the UV offset to apply\n"
                 "    as a result of a parallax map."),
        {EN_FR("float2", "TexCoord", "TexCoord", ""), EN_FR("float2", "Height", "Color", ""),
         EN_FRD("float", "OffsetScale", "ParallaxOffsetScale", "", "(0.05)"),
         EN_FRD("float3", "TangentSpaceEyeVec", "ViewVector", "Tangent", "(1.0, 0.0, 0.0)")},
        4,
        {EN_FR("float2", "ParallaxOffsetUV", "TexCoord", "")},
        1,
        {EN_BLOCK_P("// Calculate offset scaling constant bias.\n"
                    "    float2 Bias = float2(OffsetScale, OffsetScale) * -0.5;\n"
                    "    \n"
                    "    // Calculate offset\n"
                    "    float2 Offset = Height.rg * OffsetScale + Bias;\n"
                    "    \n"
                    "    // Get texcoord.\n"
                    "    ParallaxOffsetUV = TexCoord + Offset * TangentSpaceEyeVec.xy;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCalculateBumpOffset(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "CalculateBumpOffset",
        EN_FRAME("This fragment is responsible for calculating the UV offset to apply\n"
                 "    as a result of a bump map."),
        {EN_FR("float2", "DuDv", "Color", ""), EN_FRD("float4", "BumpMatrix", "BumpMatrix", "", "(1.0, 1.0, 1.0, 1.0)")},
        2,
        {EN_FR("float2", "BumpOffset", "UVSet", "")},
        1,
        {EN_BLOCK_P("BumpOffset.x = DuDv.x * BumpMatrix[0] + DuDv.y * BumpMatrix[2];\n"
                    "    BumpOffset.y = DuDv.x * BumpMatrix[1] + DuDv.y * BumpMatrix[3];")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentOffsetUVFloat2(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "OffsetUVFloat2", EN_OFFSET_DESCRIPTION,
        {EN_FR("float2", "TexCoordIn", "TexCoord", ""), EN_FR("float2", "TexCoordOffset", "TexCoord", "")},
        2,
        {EN_FR("float2", "TexCoordOut", "UVSet", "")},
        1,
        {EN_BLOCK_A("TexCoordOut = TexCoordIn + TexCoordOffset;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentOffsetUVFloat3(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "OffsetUVFloat3", EN_OFFSET_DESCRIPTION,
        {EN_FR("float3", "TexCoordIn", "TexCoord", ""), EN_FR("float2", "TexCoordOffset", "TexCoord", "")},
        2,
        {EN_FR("float3", "TexCoordOut", "UVSet", "")},
        1,
        {EN_BLOCK_A("TexCoordOut = TexCoordIn + float3(TexCoordOffset.x, TexCoordOffset.y, 0.0);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentOffsetUVFloat4(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "OffsetUVFloat4", EN_OFFSET_DESCRIPTION,
        {EN_FR("float4", "TexCoordIn", "TexCoord", ""), EN_FR("float2", "TexCoordOffset", "TexCoord", "")},
        2,
        {EN_FR("float4", "TexCoordOut", "UVSet", "")},
        1,
        {EN_BLOCK_A("TexCoordOut = TexCoordIn + \n"
                    "        float4(TexCoordOffset.x, TexCoordOffset.y, 0.0, 0.0);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentProjectTextureCoordinates(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "ProjectTextureCoordinates",
        EN_FRAME("This fragment is responsible for applying a projection to the input set\n"
                 "    of texture coordinates."),
        {EN_FR("float3", "TexCoord", "TexCoord", ""), EN_FR("float4x4", "TexTransform", "TexTransform", "")},
        2,
        {EN_FR("float4", "TexCoordOut", "TexCoord", "")},
        1,
        {EN_BLOCK_A("TexCoordOut = mul(float4(TexCoord, 1.0), TexTransform);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTextureRGBSample(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "TextureRGBSample", EN_RGB_DESCRIPTION, EN_SAMPLE_INPUTS("float2", "sampler2D"),
        {EN_FR("float3", "ColorOut", "Color", "")},
        1,
        {EN_BLOCK_P("ColorOut.rgb = tex2D(Sampler, TexCoord).rgb;" EN_SATURATE_RGB)},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTextureRGBASample(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "TextureRGBASample", EN_RGBA_DESCRIPTION, EN_SAMPLE_INPUTS("float2", "sampler2D"),
        {EN_FR("float4", "ColorOut", "Color", "")},
        1,
        {EN_BLOCK_P("ColorOut = tex2D(Sampler, TexCoord);\n"
                    "    if (Saturate)\n"
                    "    {\n"
                    "        ColorOut = saturate(ColorOut);\n"
                    "    }")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTextureRGBProjectSample(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "TextureRGBProjectSample", EN_RGBA_DESCRIPTION, EN_SAMPLE_INPUTS("float3", "sampler2D"),
        {EN_FR("float3", "ColorOut", "Color", "")},
        1,
        {EN_BLOCK_P("float4 ProjTexCoord = TexCoord.xyzz;\n"
                    "    ColorOut.rgb = tex2Dproj(Sampler, ProjTexCoord).rgb;" EN_SATURATE_RGB)},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTextureRGBCubeSample(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "TextureRGBCubeSample", EN_RGB_DESCRIPTION, EN_SAMPLE_INPUTS("float3", "samplerCUBE"),
        {EN_FR("float3", "ColorOut", "Color", "")},
        1,
        {EN_BLOCK_P("ColorOut.rgb = texCUBE(Sampler, TexCoord).rgb;" EN_SATURATE_RGB)},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#undef EN_OFFSET_DESCRIPTION
#undef EN_RGB_DESCRIPTION
#undef EN_RGBA_DESCRIPTION
#undef EN_SAMPLE_INPUTS
#undef EN_SATURATE_RGB
