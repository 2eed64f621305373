// EnGeometryFragments: the standard library's geometry fragments: transforms of the normal frame, skinning,
// projection, view vector, reflection and the clipping-plane test.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/fragments/EnFragmentText.h"
#include "engine/material/fragments/EnStandardFragments.h"

#define EN_PROJECT_DESCRIPTION                                                                                         \
    EN_FRAME("This fragment is responsible for applying the view projection transform\n"                               \
             "    to the input world position.")

// The blend of four bone matrices shared by both skinning blocks, at the block's indentation.
#define EN_SKIN_BLEND(indent)                                                                                          \
    "\n" indent "// TransformSkinnedPosition *********************************************"                         \
    "\n" indent "// Transform the skinned position into world space"                                               \
    "\n" indent "// Composite the skinning transform which will take the vertex"                                   \
    "\n" indent "// and normal to world space."                                                                    \
    "\n" indent "float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];"                      \
    "\n" indent "BONEMATRIX_TYPE ShortSkinBoneTransform;"                                                          \
    "\n" indent "ShortSkinBoneTransform  = Bones[BlendIndices[0]] * BlendWeights[0];"                              \
    "\n" indent "ShortSkinBoneTransform += Bones[BlendIndices[1]] * BlendWeights[1];"                              \
    "\n" indent "ShortSkinBoneTransform += Bones[BlendIndices[2]] * BlendWeights[2];"                              \
    "\n" indent "ShortSkinBoneTransform += Bones[BlendIndices[3]] * fWeight3;"

void CreateFragmentTransformNBT(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "TransformNBT",
        EN_FRAME("This fragment is responsible for applying the world transform to the\n"
                 "    normal, binormal, and tangent."),
        {EN_FR("float3", "Normal", "Normal", "Local"), EN_FR("float3", "Binormal", "Binormal", "Local"),
         EN_FR("float3", "Tangent", "Tangent", "Local"), EN_FR("float4x4", "World", "WorldMatrix", "")},
        4,
        {EN_FR("float3", "WorldNrm", "Normal", "World"), EN_FR("float3", "WorldBinormal", "Normal", "World"),
         EN_FR("float3", "WorldTangent", "Normal", "World")},
        3,
        {EN_BLOCK_A("// Transform the normal into world space for lighting\n"
                    "    WorldNrm      = mul( Normal, (float3x3)World );\n"
                    "    WorldBinormal = mul( Binormal, (float3x3)World );\n"
                    "    WorldTangent  = mul( Tangent, (float3x3)World );\n"
                    "    \n"
                    "    // Should not need to normalize here since we will normalize in the pixel \n"
                    "    // shader due to linear interpolation across triangle not preserving\n"
                    "    // normality.")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWorldToTangent(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "WorldToTangent",
        EN_FRAME("This fragment is responsible for transforming a vector from world space\n"
                 "    to tangent space."),
        {EN_FR("float3", "VectorIn", "", "World"), EN_FR("float3", "WorldNormalIn", "Normal", "World"),
         EN_FR("float3", "WorldBinormalIn", "Binormal", "World"), EN_FR("float3", "WorldTangentIn", "Tangent", "World")},
        4,
        {EN_FR("float3", "VectorOut", "", "Tangent")},
        1,
        {EN_BLOCK_A("float3x3 xForm = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);\n"
                    "    VectorOut = mul(xForm, VectorIn.xyz);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentTransformSkinnedPosition(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "TransformSkinnedPosition",
        EN_FRAME("This fragment is responsible for applying the view projection and skinning\n"
                 "    transform to the input position. Additionally, this fragment applies the\n"
                 "    computed world transform to the input position. The weighted world\n"
                 "    transform defined by the blend weights is output because it is needed\n"
                 "    to transform normals or for other calculations as the new world matrix."),
        {EN_FR("float3", "Position", "Position", "Local"), EN_FR("int4", "BlendIndices", "BlendIndices", ""),
         EN_FR("float3", "BlendWeights", "BlendWeight", "Local"),
         EN_FRN("BONEMATRIX_TYPE", "Bones", "SkinBoneMatrix", "World", 30)},
        4,
        {EN_FR("float4", "WorldPos", "Position", "World"), EN_FR("float4x4", "SkinBoneTransform", "WorldMatrix", "")},
        2,
        {{EN_LANGUAGE_HLSL_CG, "D3D10/DX9/Xenon", EN_TARGETS_A,
          EN_SKIN_BLEND("    ") "\n    SkinBoneTransform[0] = float4(ShortSkinBoneTransform[0], 0.0f);"
                                "\n    SkinBoneTransform[1] = float4(ShortSkinBoneTransform[1], 0.0f);"
                                "\n    SkinBoneTransform[2] = float4(ShortSkinBoneTransform[2], 0.0f);"
                                "\n    SkinBoneTransform[3] = float4(ShortSkinBoneTransform[3], 1.0f);"
                                "\n    "
                                "\n    // Transform into world space."
                                "\n    WorldPos.xyz = mul(float4(Position, 1.0), ShortSkinBoneTransform);"
                                "\n    WorldPos.w = 1.0;"
                                "\n    "},
         {"Cg", "PS3", EN_TARGETS_A,
          EN_SKIN_BLEND("      ") "\n      SkinBoneTransform = transpose(float4x4(ShortSkinBoneTransform[0],"
                                  "\n          ShortSkinBoneTransform[1], ShortSkinBoneTransform[2],"
                                  "\n          float4(0.0, 0.0, 0.0, 1.0)));"
                                  "\n      "
                                  "\n      // Transform into world space."
                                  "\n      WorldPos.xyz = mul(ShortSkinBoneTransform, float4(Position, 1.0));"
                                  "\n      WorldPos.w = 1.0;"
                                  "\n    "}},
        2};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentProjectPositionWorldToProj(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "ProjectPositionWorldToProj", EN_PROJECT_DESCRIPTION,
        {EN_FR("float4", "WorldPosition", "Position", "World"), EN_FR("float4x4", "ViewProjection", "ViewProjMatrix", "")},
        2,
        {EN_FR("float4", "ProjPos", "Position", "Proj")},
        1,
        {EN_BLOCK_A("ProjPos = mul(WorldPosition, ViewProjection);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentProjectPositionWorldToViewToProj(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "ProjectPositionWorldToViewToProj", EN_PROJECT_DESCRIPTION,
        {EN_FR("float4", "WorldPosition", "Position", "World"), EN_FR("float4x4", "ViewTransform", "ViewMatrix", ""),
         EN_FR("float4x4", "ProjTransform", "ProjMatrix", "")},
        3,
        {EN_FR("float4", "ViewPos", "Position", "View"), EN_FR("float4", "ProjPos", "Position", "Proj")},
        2,
        {EN_BLOCK_A("ViewPos = mul(WorldPosition, ViewTransform);\n"
                    "    ProjPos = mul(ViewPos, ProjTransform);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentCalculateViewVector(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "CalculateViewVector",
        EN_FRAME("This fragment is responsible for calculating the camera view vector."),
        {EN_FR("float4", "WorldPos", "Position", "World"),
         EN_FRD("float3", "CameraPos", "CameraPosition", "World", "(0.0, 0.0, 0.0)")},
        2,
        {EN_FR("float3", "WorldViewVector", "ViewVector", "World")},
        1,
        {EN_BLOCK_A("WorldViewVector = CameraPos - WorldPos;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentWorldReflect(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "WorldReflect",
        EN_FRAME("This fragment is responsible for computing a reflection vector.\n"
                 "    The WorldViewVector is negated because the HLSL reflect function\n"
                 "    expects a world-to-camera vector, rather than a camera-to-world vector."),
        {EN_FR("float3", "WorldNrm", "Normal", "World"), EN_FR("float3", "WorldViewVector", "ViewVector", "World"),
         EN_FRD("bool", "NormalizeNormal", "NormalizeNormal", "", "(true)")},
        3,
        {EN_FR("float3", "WorldReflect", "", "")},
        1,
        {EN_BLOCK_A("if (NormalizeNormal)\n"
                    "        WorldNrm = normalize(WorldNrm);\n"
                    "    WorldReflect = reflect(-WorldViewVector, WorldNrm);")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

void CreateFragmentClippingPlaneTest(EnMaterialNodeLibrary* pkLibrary)
{
    static const EnFragmentText k = {
        "Vertex/Pixel", "ClippingPlaneTest",
        EN_FRAME("This fragment is responsible for testing a position against a clipping\n"
                 "    plane. The result is:\n"
                 "        1.0 on the positive side of the plane,\n"
                 "        0.0 on the negative side of the plane,\n"
                 "        0.0 on the plane itself.\n"
                 "    When InvertClip is true, the two results are swapped, so that a\n"
                 "    position on the plane gives 1.0.\n"
                 "    The plane holds the points X for which\n"
                 "        X * normal = plane_constant\n"
                 "    WorldClipPlane has the form of the engine's plane type EnPlane:\n"
                 "        (normal.x, normal.y, normal.z, plane_constant)\n"
                 "    in world space."),
        {EN_FR("float4", "WorldPos", "Position", "World"),
         EN_FRD("float4", "WorldClipPlane", "ClippingPlane", "World", "(1.0, 0.0, 0.0, 0.0)"),
         EN_FRD("bool", "InvertClip", "InvertClip", "", "(false)")},
        3,
        {EN_FR("float", "Scalar", "Scale", "World")},
        1,
        {EN_BLOCK_A("float fDistance = dot(WorldClipPlane.xyz, WorldPos.xyz) - WorldClipPlane.w;\n"
                    "    if (InvertClip)\n"
                    "        Scalar = fDistance > 0.0 ? 0.0 : 1.0;\n"
                    "    else\n"
                    "        Scalar = fDistance > 0.0 ? 1.0 : 0.0;")},
        1};
    EnAddFragmentNode(pkLibrary, k);
}

#undef EN_PROJECT_DESCRIPTION
#undef EN_SKIN_BLEND
