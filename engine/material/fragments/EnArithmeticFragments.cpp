// EnArithmeticFragments: the standard library's small operations: addition, multiplication, scaling, saturation and
// interpolation per type, normalisation, colour combining, conversions, and the instance and normal transforms.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

// The families differ only in type, wording and statement; the single-float members say "two floats" or "a float".
#define EN_TWO(type) "two " type "'s."
#define EN_TWO_FLOATS "two floats."
#define EN_BINARY_FRAGMENT(Name, type, verb, plural, statement)                                                        \
    void CreateFragment##Name(EnMaterialNodeLibrary* pkLibrary)                                                        \
    {                                                                                                                  \
        static const EnFragmentText k = {"Pixel/Vertex",                                                               \
                                         #Name,                                                                        \
                                         EN_FRAME("This fragment is responsible for " verb " " plural),                \
                                         {EN_FR(type, "V1", "", ""), EN_FR(type, "V2", "", "")},                       \
                                         2,                                                                            \
                                         {EN_FR(type, "Output", "", "")},                                              \
                                         1,                                                                            \
                                         {EN_BLOCK_A(statement)},                                                      \
                                         1};                                                                           \
        EnAddFragmentNode(pkLibrary, k);                                                                               \
    }
#define EN_SCALE_FRAGMENT(Name, type)                                                                                  \
    void CreateFragment##Name(EnMaterialNodeLibrary* pkLibrary)                                                        \
    {                                                                                                                  \
        static const EnFragmentText k = {"Pixel/Vertex",                                                               \
                                         #Name,                                                                        \
                                         EN_FRAME("This fragment is responsible for scaling a " type                   \
                                                  " by a constant."),                                                  \
                                         {EN_FR(type, "V1", "", ""), EN_FR("float", "Scale", "", "")},                 \
                                         2,                                                                            \
                                         {EN_FR(type, "Output", "", "")},                                              \
                                         1,                                                                            \
                                         {EN_BLOCK_A("Output = Scale * V1;")},                                         \
                                         1};                                                                           \
        EnAddFragmentNode(pkLibrary, k);                                                                               \
    }
#define EN_SATURATE_FRAGMENT(Name, type)                                                                               \
    void CreateFragment##Name(EnMaterialNodeLibrary* pkLibrary)                                                        \
    {                                                                                                                  \
        static const EnFragmentText k = {"Pixel/Vertex",                                                               \
                                         #Name,                                                                        \
                                         EN_FRAME("This fragment is responsible for saturating a " type "."),          \
                                         {EN_FR(type, "V1", "", "")},                                                  \
                                         1,                                                                            \
                                         {EN_FR(type, "Output", "", "")},                                              \
                                         1,                                                                            \
                                         {EN_BLOCK_A("Output = saturate(V1);")},                                       \
                                         1};                                                                           \
        EnAddFragmentNode(pkLibrary, k);                                                                               \
    }
#define EN_LERP_FRAGMENT(Name, type, plural)                                                                           \
    void CreateFragment##Name(EnMaterialNodeLibrary* pkLibrary)                                                        \
    {                                                                                                                  \
        static const EnFragmentText k = {                                                                              \
            "Pixel/Vertex",                                                                                            \
            #Name,                                                                                                     \
            EN_FRAME("This fragment is responsible for linearly interpolating " plural),                               \
            {EN_FR(type, "V1", "", ""), EN_FR(type, "V2", "", ""), EN_FRD("float", "LerpAmount", "", "", "(0.5)")},    \
            3,                                                                                                         \
            {EN_FR(type, "Output", "", "")},                                                                           \
            1,                                                                                                         \
            {EN_BLOCK_A("Output = lerp(V1, V2, LerpAmount);")},                                                        \
            1};                                                                                                        \
        EnAddFragmentNode(pkLibrary, k);                                                                               \
    }
#define EN_TO_FLOAT_FRAGMENT(Name, type, defaultText)                                                                  \
    void CreateFragment##Name(EnMaterialNodeLibrary* pkLibrary)                                                        \
    {                                                                                                                  \
        static const EnFragmentText k = {"Vertex/Pixel",                                                               \
                                         #Name,                                                                        \
                                         EN_FRAME("This fragment implements the operation:\n"                          \
                                                  "    Output = Input.r;"),                                            \
                                         {EN_FRD(type, "Input", "", "", defaultText)},                                 \
                                         1,                                                                            \
                                         {EN_FR("float", "Output", "Color", "")},                                      \
                                         1,                                                                            \
                                         {EN_BLOCK_P("Output = Input.r;")},                                            \
                                         1};                                                                           \
        EnAddFragmentNode(pkLibrary, k);                                                                               \
    }

EN_BINARY_FRAGMENT(AddFloat4, "float4", "adding", EN_TWO("float4"), "Output = V1 + V2;")
EN_BINARY_FRAGMENT(AddFloat3, "float3", "adding", EN_TWO("float3"), "Output = V1 + V2;")
EN_BINARY_FRAGMENT(AddFloat2, "float2", "adding", EN_TWO("float2"), "Output = V1 + V2;")
EN_BINARY_FRAGMENT(AddFloat, "float", "adding", EN_TWO_FLOATS, "Output = V1 + V2;")
EN_BINARY_FRAGMENT(MultiplyFloat4, "float4", "multiplying", EN_TWO("float4"), "Output = V1 * V2;")
EN_BINARY_FRAGMENT(MultiplyFloat3, "float3", "multiplying", EN_TWO("float3"), "Output = V1 * V2;")
EN_BINARY_FRAGMENT(MultiplyFloat2, "float2", "multiplying", EN_TWO("float2"), "Output = V1 * V2;")
EN_BINARY_FRAGMENT(MultiplyFloat, "float", "multiplying", EN_TWO_FLOATS, "Output = V1 * V2;")
EN_SCALE_FRAGMENT(ScaleFloat4, "float4")
EN_SCALE_FRAGMENT(ScaleFloat3, "float3")
EN_SCALE_FRAGMENT(ScaleFloat2, "float2")
EN_SATURATE_FRAGMENT(SaturateFloat4, "float4")
EN_SATURATE_FRAGMENT(SaturateFloat3, "float3")
EN_SATURATE_FRAGMENT(SaturateFloat2, "float2")
EN_SATURATE_FRAGMENT(SaturateFloat, "float")
EN_LERP_FRAGMENT(LerpFloat4, "float4", EN_TWO("float4"))
EN_LERP_FRAGMENT(LerpFloat3, "float3", EN_TWO("float3"))
EN_LERP_FRAGMENT(LerpFloat2, "float2", EN_TWO("float2"))
EN_LERP_FRAGMENT(LerpFloat, "float", EN_TWO_FLOATS)
EN_TO_FLOAT_FRAGMENT(Float4ToFloat, "float4", "(1.0, 1.0, 1.0, 1.0)")
EN_TO_FLOAT_FRAGMENT(Float3ToFloat, "float3", "(1.0, 1.0, 1.0)")

void CreateFragmentNormalizeFloat3(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {"Vertex/Pixel",
                                     "NormalizeFloat3",
                                     EN_FRAME("This fragment is responsible for normalizing a float3."),
                                     {EN_FR("float3", "VectorIn", "", "")},
                                     1,
                                     {EN_FR("float3", "VectorOut", "", "")},
                                     1,
                                     {EN_BLOCK_A("VectorOut = normalize(VectorIn);")},
                                     1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentMultiplyScalarSatAddFloat3(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Pixel", "MultiplyScalarSatAddFloat3",
        EN_FRAME("This fragment is responsible for accumulating into the current color by\n"
                 "    multiplying the sampled texture color with the current color. The alpha\n"
                 "    channel of the input passes through unchanged. The scalar is added to the\n"
                 "    sampled color value and the sum is clamped to the range [0.0, 1.0]."),
        {EN_FRD("float3", "V1", "Color", "", "(1.0, 1.0, 1.0)"), EN_FRD("float3", "V2", "Color", "", "(1.0, 1.0, 1.0)"),
         EN_FRD("float", "Scalar", "Scalar", "", "(0.0)")},
        3,
        {EN_FR("float3", "Output", "Color", "")},
        1,
        {EN_BLOCK_P("Output = V1 * saturate(V2.rgb + Scalar.rrr);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentMultiplyAddFloat3(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "MultiplyAddFloat3",
        EN_FRAME("This fragment implements the equation:\n"
                 "    Output = (V1 * V2) + V3"),
        {EN_FRD("float3", "V1", "Color", "", "(1.0, 1.0, 1.0)"), EN_FRD("float3", "V2", "Color", "", "(1.0, 1.0, 1.0)"),
         EN_FRD("float3", "V3", "Scalar", "", "(1.0, 1.0, 1.0)")},
        3,
        {EN_FR("float3", "Output", "Color", "")},
        1,
        {EN_BLOCK_P("Output = (V1 * V2) + V3;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#define EN_INSTANCE_ROW(row, a, b, c)                                                                                  \
    "\n    InstanceWorld._" row "1 = " a ";"                                                                           \
    "\n    InstanceWorld._" row "2 = " b ";"                                                                           \
    "\n    InstanceWorld._" row "3 = " c ";"

void CreateFragmentConstructInstanceTransform(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "ConstructInstanceTransform",
        EN_FRAME("This fragment is reponsible for creating the world-instance transform.\n"
                 "    This is a 4x4 transform that is constructed from 3 float4 objects. It \n"
                 "    assumes the the last column in the matrix should be (0, 0, 0, 1)."),
        {EN_FR("float4", "Position1", "", ""), EN_FR("float4", "Position2", "", ""),
         EN_FR("float4", "Position3", "", "")},
        3,
        {EN_FR("float4x4", "InstanceWorld", "Position", "World")},
        1,
        {{EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_A,
          "\n    // Build instance world transform matrix." EN_INSTANCE_ROW("1", "Position1.x", "Position1.y",
                                                                           "Position1.z") "\n    InstanceWorld._14 = 0.0;"
              EN_INSTANCE_ROW("2", "Position2.x", "Position2.y", "Position2.z") "\n    InstanceWorld._24 = 0.0;"
                  EN_INSTANCE_ROW("3", "Position3.x", "Position3.y", "Position3.z") "\n    InstanceWorld._34 = 0.0;"
                      EN_INSTANCE_ROW("4", "Position1.w", "Position2.w", "Position3.w") "\n    InstanceWorld._44 = 1.0;"
                                                                                         "\n    "}},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTransformNormal(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "TransformNormal",
        EN_FRAME("This fragment is responsible for applying the world transform to the\n"
                 "    normal."),
        {EN_FR("float3", "Normal", "Normal", "Local"), EN_FR("float4x4", "World", "WorldMatrix", "")},
        2,
        {EN_FR("float3", "WorldNrm", "Normal", "World")},
        1,
        {EN_BLOCK_A("// Transform the normal into world space for lighting\n"
                    "    WorldNrm = mul( Normal, (float3x3)World );\n"
                    "    \n"
                    "    // Should not need to normalize here since we will normalize in the pixel \n"
                    "    // shader due to linear interpolation across triangle not preserving\n"
                    "    // normality.")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#undef EN_TWO
#undef EN_TWO_FLOATS
#undef EN_BINARY_FRAGMENT
#undef EN_SCALE_FRAGMENT
#undef EN_SATURATE_FRAGMENT
#undef EN_LERP_FRAGMENT
#undef EN_TO_FLOAT_FRAGMENT
#undef EN_INSTANCE_ROW
