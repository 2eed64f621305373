// EnStandardMaterial: construction, descriptor generation, the cut into one pass, the vertex declaration, the
// texture-transform binding, texture map kinds and coordinates, and the services it gives the renderer base.
//
// Sections: construction; descriptor generation; the cut; programs, shaders and uniforms; the vertex declaration;
// texture map kinds and coordinates; library and services.
#include "engine/material/EnStandardMaterial.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/material/fragments/EnStandardFragments.h"
#include "engine/material/shader/EnShaderConstantMap.h"

//-----------------------------------------------------------------------------
// construction
//-----------------------------------------------------------------------------

EnStandardMaterial::EnStandardMaterial(EnMaterialNodeLibrary* library, bool bAutoCreateCaches)
    : EnStandardMaterial(library, "EnStandardMaterial", VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, bAutoCreateCaches)
{
}

EnStandardMaterial::EnStandardMaterial(EnMaterialNodeLibrary* library, const EnFixedString& name, u16 vertexVersion,
                                       u16 geometryVersion, u16 pixelVersion, bool bAutoCreateCaches)
    : EnFragmentMaterial(library, name, vertexVersion, geometryVersion, pixelVersion, bAutoCreateCaches),
      m_kDescriptorName(EnStandardMaterialDescriptor::IDENTIFIER)
{
}

//-----------------------------------------------------------------------------
// descriptor generation
//-----------------------------------------------------------------------------

bool EnStandardMaterial::GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                            EnDynamicEffectState* pkEffects, EnMaterialDescriptor& kDescriptor)
{
    if (!pkState)
        return false;
    if (kDescriptor.GetWordCount() < MATERIAL_DESCRIPTOR_WORDS) {
        ZR_LOG_ERROR("EnStandardMaterial::GenerateDescriptor: a descriptor of %u words cannot hold %u",
                     kDescriptor.GetWordCount(), MATERIAL_DESCRIPTOR_WORDS);
        return false;
    }
    using D = EnStandardMaterialDescriptor;
    // A descriptor reused for many objects keeps its identifier: no count changes.
    if (kDescriptor.GetIdentifier() != m_kDescriptorName)
        kDescriptor.SetIdentifier(m_kDescriptorName);
    D kDesc(kDescriptor);
    bool bSkinned = false, bNormals = false, bNBT = false, bColors = false, bSpecular = false;
    kDesc.DescribeTransform(pkGeometry, bSkinned);
    kDesc.DescribeNormals(pkGeometry, bSkinned, bNormals, bNBT);
    kDesc.DescribeVertexColors(pkGeometry, bColors);
    kDesc.Set(D::INPUTUVCOUNT, 0);
    kDesc.DescribeMaterialColorSource(pkGeometry, pkState, bColors);
    kDesc.DescribeSpecular(pkGeometry, pkState, bSpecular);
    kDesc.DescribeFog(pkGeometry, pkState);
    kDesc.DescribeAlphaTest(pkGeometry, pkState);
    D::MapSlots apkMaps = {};
    kDesc.DescribeTextures(pkGeometry, pkState, pkEffects, apkMaps, D::MAP_SLOT_COUNT, D::DECAL_LIMIT, D::CUSTOM_LIMIT,
                           bSpecular);
    if (pkEffects) {
        kDesc.DescribeLights(pkGeometry, pkEffects);
        kDesc.DescribeEnvironmentMap(pkGeometry, pkEffects);
        kDesc.DescribeProjectedLights(pkGeometry, pkEffects);
        kDesc.DescribeProjectedShadows(pkGeometry, pkEffects);
    }
    const bool bLights =
        kDesc.Get(D::POINTLIGHTCOUNT) != 0 || kDesc.Get(D::SPOTLIGHTCOUNT) != 0 || kDesc.Get(D::DIRLIGHTCOUNT) != 0;
    const bool bPerPixelMaps = kDesc.Get(D::NORMALMAPCOUNT) != 0 || kDesc.Get(D::PARALLAXMAPCOUNT) != 0;
    kDesc.Set(D::PERVERTEXLIGHTING,
              kDesc.Get(D::SHADOWMAPFORLIGHT) == 0 && (!bLights || (!m_bForcePerPixelLighting && !bPerPixelMaps)));
    // Without normals nothing is lit and no environment type needing normals stays; decided after the per-vertex
    // choice, which saw the lights.
    if (kDesc.Get(D::NORMAL) == 0) {
        kDesc.Set(D::POINTLIGHTCOUNT, 0);
        kDesc.Set(D::SPOTLIGHTCOUNT, 0);
        kDesc.Set(D::DIRLIGHTCOUNT, 0);
        if (kDesc.Get(D::ENVMAPTYPE) >= 3 && kDesc.Get(D::ENVMAPTYPE) <= 5)
            kDesc.Set(D::ENVMAPTYPE, 0);
    }
    return true;
}

//-----------------------------------------------------------------------------
// the cut
//-----------------------------------------------------------------------------

u32 EnStandardMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                                u32, u32& uPassCount)
{
    using M = EnStandardMaterialDescriptor;
    using V = EnStandardVertexProgramDescriptor;
    using P = EnStandardPixelProgramDescriptor;
    uPassCount = 0;
    if (!pkDescriptor || !pkPasses || !pkDescriptor->GetIdentifier().EqualsText(M::IDENTIFIER) ||
        pkDescriptor->GetWordCount() < M::WORD_COUNT)
        return ERROR_WRONG_DESCRIPTOR;
    RenderPassDescriptor& kPass = pkPasses[0];
    if (!kPass.m_pkVertexDesc || kPass.m_pkVertexDesc->GetWordCount() < V::WORD_COUNT || !kPass.m_pkPixelDesc ||
        kPass.m_pkPixelDesc->GetWordCount() < P::WORD_COUNT)
        kPass.CreateDescriptors(VERTEX_DESCRIPTOR_WORDS, GEOMETRY_DESCRIPTOR_WORDS, PIXEL_DESCRIPTOR_WORDS);
    kPass.m_uRenderStateFlag = 1;
    kPass.m_bResetObjectOffsets = 1;
    kPass.m_pkVertexDesc->SetIdentifier(EnFixedString(V::IDENTIFIER));
    kPass.m_pkPixelDesc->SetIdentifier(EnFixedString(P::IDENTIFIER));
    const M kM(*pkDescriptor);
    V kV(*kPass.m_pkVertexDesc);
    P kP(*kPass.m_pkPixelDesc);

    // Fields of the same name.
    static const struct
    {
        M::EField eFrom;
        P::EField eTo;
    } COPIED[] = {
        {M::APPLYMODE, P::APPLYMODE},
        {M::NORMALMAPTYPE, P::NORMALMAPTYPE},
        {M::PARALLAXMAPCOUNT, P::PARALLAXMAPCOUNT},
        {M::BASEMAPCOUNT, P::BASEMAPCOUNT},
        {M::NORMALMAPCOUNT, P::NORMALMAPCOUNT},
        {M::DARKMAPCOUNT, P::DARKMAPCOUNT},
        {M::DETAILMAPCOUNT, P::DETAILMAPCOUNT},
        {M::BUMPMAPCOUNT, P::BUMPMAPCOUNT},
        {M::GLOSSMAPCOUNT, P::GLOSSMAPCOUNT},
        {M::GLOWMAPCOUNT, P::GLOWMAPCOUNT},
        {M::CUSTOMMAP00COUNT, P::CUSTOMMAP00COUNT},
        {M::CUSTOMMAP01COUNT, P::CUSTOMMAP01COUNT},
        {M::CUSTOMMAP02COUNT, P::CUSTOMMAP02COUNT},
        {M::CUSTOMMAP03COUNT, P::CUSTOMMAP03COUNT},
        {M::CUSTOMMAP04COUNT, P::CUSTOMMAP04COUNT},
        {M::DECALMAPCOUNT, P::DECALMAPCOUNT},
        {M::PROJLIGHTMAPCOUNT, P::PROJLIGHTMAPCOUNT},
        {M::PROJLIGHTMAPTYPES, P::PROJLIGHTMAPTYPES},
        {M::PROJLIGHTMAPCLIPPED, P::PROJLIGHTMAPCLIPPED},
        {M::PROJSHADOWMAPCOUNT, P::PROJSHADOWMAPCOUNT},
        {M::PROJSHADOWMAPTYPES, P::PROJSHADOWMAPTYPES},
        {M::PROJSHADOWMAPCLIPPED, P::PROJSHADOWMAPCLIPPED},
        {M::AMBDIFFEMISSIVE, P::AMBDIFFEMISSIVE},
        {M::LIGHTINGMODE, P::LIGHTINGMODE},
        {M::PERVERTEXLIGHTING, P::PERVERTEXLIGHTING},
        {M::ALPHATEST, P::ALPHATEST},
    };
    for (const auto& c : COPIED)
        kP.Set(c.eTo, kM.Get(c.eFrom));
    kP.Set(P::FOGENABLED, kM.Get(M::FOGTYPE) != 0);

    const EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    if (pkShadows && pkShadows->GetActive()) {
        kP.Set(P::SHADOWMAPFORLIGHT, kM.Get(M::SHADOWMAPFORLIGHT));
        const EnShadowTechnique* pkTechnique = pkShadows->GetActiveShadowTechnique(kM.Get(M::SHADOWTECHNIQUESLOT));
        kP.Set(P::SHADOWTECHNIQUE, pkTechnique ? pkTechnique->GetTechniqueID() : 0);
        kP.Set(P::PSSMWHICHLIGHT, kM.Get(M::PSSMWHICHLIGHT));
        kP.Set(P::PSSMSLICECOUNT, kM.Get(M::PSSMSLICECOUNT));
        kP.Set(P::PSSMSLICETRANSITIONSENABLED, kM.Get(M::PSSMSLICETRANSITIONSENABLED));
    } else {
        kP.Set(P::SHADOWTECHNIQUE, 0);
    }

    u32 uPoint = kM.Get(M::POINTLIGHTCOUNT), uSpot = kM.Get(M::SPOTLIGHTCOUNT), uDir = kM.Get(M::DIRLIGHTCOUNT);
    const u32 uShadowMask = kM.Get(M::SHADOWMAPFORLIGHT);
    u32 uSpecular = kM.Get(M::SPECULAR);
    bool bPerVertex = kM.Get(M::PERVERTEXLIGHTING) != 0;
    if (kM.Get(M::APPLYMODE) == 0) {
        uPoint = uSpot = uDir = uSpecular = 0;
        bPerVertex = true;
    }
    const u32 uTotal = uPoint + uSpot + uDir;
    kP.Set(P::SPECULAR, uSpecular);
    if (!bPerVertex) {
        kP.Set(P::POINTLIGHTCOUNT, uPoint);
        kP.Set(P::SPOTLIGHTCOUNT, uSpot);
        kP.Set(P::DIRLIGHTCOUNT, uDir);
        kP.Set(P::SHADOWMAPFORLIGHT, uShadowMask);
        kP.Set(P::APPLYAMBIENT, 1);
        kP.Set(P::APPLYEMISSIVE, 1);
        if (uSpecular) {
            kV.Set(V::OUTPUTWORLDVIEW, 1);
            kP.Set(P::WORLDVIEW, 1);
        }
        if (uTotal > 0) {
            kV.Set(V::OUTPUTWORLDPOS, 1);
            kV.Set(V::OUTPUTWORLDNBT, 1);
            kP.Set(P::WORLDNORMAL, 1);
            kP.Set(P::WORLDPOSITION, 1);
            kV.Set(V::VERTEXLIGHTSONLY, 0);
        } else {
            kV.Set(V::VERTEXLIGHTSONLY, 1);
            kP.Set(P::PERVERTEXLIGHTING, 1);
        }
    } else {
        kV.Set(V::POINTLIGHTCOUNT, uPoint);
        kV.Set(V::SPOTLIGHTCOUNT, uSpot);
        kV.Set(V::DIRLIGHTCOUNT, uDir);
        kV.Set(V::SPECULAR, uSpecular);
        kP.Set(P::APPLYAMBIENT, 0);
        kP.Set(P::APPLYEMISSIVE, 0);
        kV.Set(V::VERTEXLIGHTSONLY, 1);
    }

    const bool bNormalMap = kM.Get(M::NORMALMAPCOUNT) != 0;
    const bool bParallax = kM.Get(M::PARALLAXMAPCOUNT) != 0;
    kV.Set(V::TRANSFORM, kM.Get(M::TRANSFORM));
    kV.Set(V::NORMAL, kM.Get(M::NORMAL) == 2 && !bParallax && !bNormalMap ? 1 : kM.Get(M::NORMAL));
    kV.Set(V::FOGTYPE, kM.Get(M::FOGTYPE));
    kV.Set(V::VERTEXCOLORS, kM.Get(M::VERTEXCOLORS));
    kV.Set(V::PROJLIGHTMAPCOUNT, kM.Get(M::PROJLIGHTMAPCOUNT));
    kV.Set(V::PROJSHADOWMAPCOUNT, kM.Get(M::PROJSHADOWMAPCOUNT));

    const u32 uEnvironment = kM.Get(M::ENVMAPTYPE);
    if (bNormalMap) {
        // The environment coordinates move to the pixel program, which has the perturbed normal.
        kV.Set(V::OUTPUTWORLDNBT, 1);
        kP.Set(P::WORLDNBT, 1);
        kV.Set(V::ENVMAPTYPE, 0);
        kP.Set(P::ENVMAPTYPE, uEnvironment);
        if (uEnvironment == 3 || uEnvironment == 5) {
            kV.Set(V::OUTPUTWORLDVIEW, 1);
            kP.Set(P::WORLDVIEW, 1);
        }
        // Types 1 and 2 project the world position, which the pixel program then needs too.
        if (uEnvironment == 1 || uEnvironment == 2) {
            kV.Set(V::OUTPUTWORLDPOS, 1);
            kP.Set(P::WORLDPOSITION, 1);
        }
    } else {
        kV.Set(V::ENVMAPTYPE, uEnvironment);
        kP.Set(P::ENVMAPTYPE, uEnvironment);
    }
    if (bParallax) {
        kV.Set(V::OUTPUTTANGENTVIEW, 1);
        kV.Set(V::OUTPUTWORLDNBT, 1);
        kP.Set(P::WORLDNBT, 1);
    }
    if (kP.Get(P::PROJLIGHTMAPCLIPPED) != 0 || kP.Get(P::PROJSHADOWMAPCLIPPED) != 0) {
        kV.Set(V::OUTPUTWORLDPOS, 1);
        kP.Set(P::WORLDPOSITION, 1);
    }

    // One usage per present map; the maps after the twelfth have none and read as set -1.
    int aiUVSets[MAP_KIND_COUNT];
    bool abTransformed[MAP_KIND_COUNT];
    const u32 uMaps = kM.GetTextureMapCount() < MAP_KIND_COUNT ? kM.GetTextureMapCount() : MAP_KIND_COUNT;
    for (u32 i = 0; i < MAP_KIND_COUNT; ++i) {
        aiUVSets[i] = -1;
        abTransformed[i] = false;
    }
    for (u32 i = 0; i < uMaps && i < M::USAGE_ENTRY_COUNT; ++i) {
        u32 uSet = 0;
        bool bTransformed = false;
        kM.GetMapUsage(i, uSet, bTransformed);
        aiUVSets[i] = int(uSet);
        abTransformed[i] = bTransformed;
    }
    AssignTextureCoordinates(aiUVSets, abTransformed, uMaps, kV, kP);

    kV.Set(V::AMBDIFFEMISSIVE, kM.Get(M::AMBDIFFEMISSIVE));
    kV.Set(V::LIGHTINGMODE, kM.Get(M::LIGHTINGMODE));
    kV.Set(V::APPLYMODE, kM.Get(M::APPLYMODE));
    uPassCount = 1;
    return 0;
}

//-----------------------------------------------------------------------------
// programs, shaders and uniforms
//-----------------------------------------------------------------------------

u32 EnStandardMaterial::VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram*, EnGPUProgram* pkPixel)
{
    return (pkVertex ? 0 : FAILURE_VERTEX_PROGRAM) | (pkPixel ? 0 : FAILURE_PIXEL_PROGRAM);
}

EnShader* EnStandardMaterial::CreateShader(EnMaterialDescriptor* pkDescriptor)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->CreateFragmentShader(pkDescriptor) : nullptr;
}

bool EnStandardMaterial::AddResourceToShaderConstantMap(EnShader* pkShader, EnShaderConstantMap* pkMap,
                                                        EnMaterialResource* pkResource,
                                                        EnGPUProgramDescriptor* pkVertex,
                                                        EnGPUProgramDescriptor* pkGeometry,
                                                        EnGPUProgramDescriptor* pkPixel,
                                                        const ObjectOffsetArray& kOffsets, u32 uPass, u32 uProgramType)
{
    if (!pkResource || pkResource->GetSource() != EnMaterialResource::SOURCE_PREDEFINED ||
        pkResource->GetSemantic().IsNull() || !pkResource->GetSemantic().EqualsNoCase("TexTransform"))
        return EnFragmentMaterial::AddResourceToShaderConstantMap(pkShader, pkMap, pkResource, pkVertex, pkGeometry,
                                                                  pkPixel, kOffsets, uPass, uProgramType);
    // The renderer supplies one transform per map kind; the program names one per output coordinate.
    if (!pkPixel || !pkMap || !pkPixel->GetIdentifier().EqualsText(EnStandardPixelProgramDescriptor::IDENTIFIER) ||
        pkPixel->GetWordCount() < EnStandardPixelProgramDescriptor::WORD_COUNT)
        return false;
    const EnStandardPixelProgramDescriptor kPixel(*pkPixel);
    for (u32 uKind = 0; uKind < MAP_KIND_COUNT; ++uKind) {
        if (!HasMapKind(uKind, kPixel) || GetUVSetOfMapKind(uKind, kPixel) != int(pkResource->GetExtraData()))
            continue;
        u32 uMapping = 0, uInstance = 0;
        EnFixedString kName;
        if (!GetTextureTransformMapping(uKind, uMapping, uInstance) ||
            !EnShaderConstantMap::LookUpPredefinedMappingName(uMapping, kName) || kName.IsNull())
            return false;
        return pkMap->AddPredefinedEntry(kName, uInstance, 0, pkResource->GetVariable()) == 0;
    }
    return false;
}

//-----------------------------------------------------------------------------
// the vertex declaration
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor,
                                          RenderPassDescriptor*, u32)
{
    using M = EnStandardMaterialDescriptor;
    using D = EnShaderDeclaration;
    if (!pkShader || !pkDescriptor || pkDescriptor->GetWordCount() < M::WORD_COUNT)
        return false;
    const M kM(*pkDescriptor);
    const bool bInstanced = kM.Get(M::TRANSFORM) == 3;
    EnPointer<EnShaderDeclaration> spDeclaration(D::Create(15, bInstanced ? 2 : 1));
    if (!spDeclaration)
        return false;
    const u32 uSets = kM.Get(M::INPUTUVCOUNT);
    u32 uFirstCoordinate = 0;
    if (bInstanced) {
        uFirstCoordinate = 3;
        if (uSets + 3 > 8) {
            ZR_LOG_WARNING("EnStandardMaterial::InitializeShader: an instanced object reads %u texture-coordinate "
                           "sets, at most 5 fit",
                           uSets);
            return false;
        }
    }
    constexpr u32 TYPE_FLOAT2 = 1, TYPE_FLOAT3 = 2, TYPE_FLOAT4 = 3, TYPE_COLOR = 4, TYPE_UBYTE4 = 5;
    spDeclaration->SetStandardInput(0, D::INPUT_POSITION0, TYPE_FLOAT3, 0);
    u32 uNext = 1;
    if (kM.Get(M::TRANSFORM) == 1) {
        spDeclaration->SetStandardInput(1, D::INPUT_BLENDWEIGHT, TYPE_FLOAT3, 0);
        spDeclaration->SetStandardInput(2, D::INPUT_BLENDINDICES, TYPE_UBYTE4, 0);
        uNext = 3;
    } else if (bInstanced) {
        for (u32 i = 0; i < 3; ++i)
            spDeclaration->SetStandardInput(i, D::INPUT_INSTANCE_TRANSFORM0 + i, TYPE_FLOAT4, 1);
    }
    if (kM.Get(M::NORMAL) != 0)
        spDeclaration->SetStandardInput(uNext++, D::INPUT_NORMAL, TYPE_FLOAT3, 0);
    if (kM.Get(M::VERTEXCOLORS) != 0)
        spDeclaration->SetStandardInput(uNext++, D::INPUT_COLOR, TYPE_COLOR, 0);
    for (u32 i = 0; i < uSets && i < 8; ++i)
        spDeclaration->SetStandardInput(uNext + i, D::INPUT_TEXCOORD0 + uFirstCoordinate + i, TYPE_FLOAT2, 0);
    uNext += uSets < 8 ? uSets : 8;
    if (kM.Get(M::NORMAL) == 2 && (kM.Get(M::PARALLAXMAPCOUNT) || kM.Get(M::NORMALMAPCOUNT))) {
        spDeclaration->SetStandardInput(uNext++, D::INPUT_BINORMAL, TYPE_FLOAT3, 0);
        spDeclaration->SetStandardInput(uNext++, D::INPUT_TANGENT, TYPE_FLOAT3, 0);
    }
    pkShader->SetSemanticAdapterTableFromDeclaration(spDeclaration);

    // Texture-coordinate register t + i reads the mesh's channel of the i-th used source set.
    bool abUsed[8] = {};
    const u32 uMaps = kM.GetTextureMapCount();
    for (u32 j = 0; j < uMaps && j < M::USAGE_ENTRY_COUNT; ++j) {
        u32 uSet = 0;
        bool bTransformed = false;
        kM.GetMapUsage(j, uSet, bTransformed);
        abUsed[uSet & 7] = true;
    }
    EnSemanticAdapterTable& kTable = pkShader->GetSemanticAdapterTable();
    u32 uSet = 0;
    for (u32 i = 0; i < uSets && i < 8; ++i, ++uSet) {
        while (uSet < 8 && !abUsed[uSet])
            ++uSet;
        if (uSet >= 8)
            break; // fewer used sets than declared: the rest keep the shader's default binding
        for (u32 e = 0; e < kTable.GetEntryCount(); ++e) {
            const EnSemanticAdapterTable::Entry& kEntry = kTable.GetEntry(e);
            if (kEntry.m_kGenericSemantic.EqualsText("TEXCOORD") && kEntry.m_uGenericIndex == uFirstCoordinate + i) {
                kTable.SetGenericSemantic(e, kEntry.m_kGenericSemantic, u8(uSet));
                break;
            }
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// texture map kinds and coordinates
//-----------------------------------------------------------------------------

namespace
{
using P = EnStandardPixelProgramDescriptor;
// The presence field of each one-bit kind (0-12).
const P::EField KIND_FIELDS[] = {P::PARALLAXMAPCOUNT, P::BASEMAPCOUNT,     P::NORMALMAPCOUNT,   P::DARKMAPCOUNT,
                                 P::DETAILMAPCOUNT,   P::BUMPMAPCOUNT,     P::GLOSSMAPCOUNT,    P::GLOWMAPCOUNT,
                                 P::CUSTOMMAP00COUNT, P::CUSTOMMAP01COUNT, P::CUSTOMMAP02COUNT, P::CUSTOMMAP03COUNT,
                                 P::CUSTOMMAP04COUNT};
} // namespace

bool EnStandardMaterial::HasMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel)
{
    if (uKind < MAP_DECAL00)
        return kPixel.Get(KIND_FIELDS[uKind]) != 0;
    if (uKind < MAP_KIND_COUNT)
        return kPixel.Get(P::DECALMAPCOUNT) >= uKind - MAP_DECAL00 + 1;
    return false;
}

int EnStandardMaterial::GetTextureIndexOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel)
{
    if (uKind >= MAP_KIND_COUNT)
        return -1;
    int iCount = 0;
    for (u32 k = 0; k <= uKind; ++k)
        iCount += HasMapKind(k, kPixel) ? 1 : 0;
    return iCount - 1;
}

bool EnStandardMaterial::SetMapKind(u32 uKind, bool bPresent, EnStandardPixelProgramDescriptor& kPixel)
{
    if (uKind >= MAP_KIND_COUNT)
        return false;
    if (HasMapKind(uKind, kPixel) == bPresent)
        return true;
    if (uKind < MAP_DECAL00) {
        kPixel.Set(KIND_FIELDS[uKind], bPresent ? 1 : 0);
    } else {
        // One decal more or less, whichever decal was named.
        const u32 uDecals = kPixel.Get(P::DECALMAPCOUNT);
        kPixel.Set(P::DECALMAPCOUNT, bPresent ? uDecals + 1 : uDecals - 1);
    }
    return true;
}

bool EnStandardMaterial::GetTextureNameAndIndex(u32 uTextureEnum, EnFixedString& kName, u32& uInstance)
{
    static const char* const KIND_NAMES[] = {"Parallax", "Base", "Normal", "Dark", "Detail", "Bump", "Gloss", "Glow"};
    const char* pcName = nullptr;
    uInstance = 0;
    if (uTextureEnum < MAP_CUSTOM00) {
        pcName = KIND_NAMES[uTextureEnum];
    } else if (uTextureEnum <= MAP_CUSTOM04) {
        pcName = "Shader";
        uInstance = uTextureEnum - MAP_CUSTOM00;
    } else if (uTextureEnum <= MAP_DECAL02) {
        pcName = "Decal";
        uInstance = uTextureEnum - MAP_DECAL00;
    } else if (uTextureEnum >= 23 && uTextureEnum <= 30) {
        pcName = "DirShadow";
        uInstance = uTextureEnum - 23;
    } else if (uTextureEnum >= 31 && uTextureEnum <= 38) {
        pcName = "PointShadow";
        uInstance = uTextureEnum - 31;
    } else if (uTextureEnum >= 39 && uTextureEnum <= 46) {
        pcName = "SpotShadow";
        uInstance = uTextureEnum - 39;
    } else if (uTextureEnum == 47) {
        pcName = "GreyscaleNoise";
    } else {
        return false;
    }
    kName = EnFixedString(pcName);
    return true;
}

int EnStandardMaterial::GetUVSetOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel)
{
    const int iIndex = GetTextureIndexOfMapKind(uKind, kPixel);
    return iIndex < 0 ? -1 : kPixel.GetMapOutput(u32(iIndex));
}

EnMaterialResource* EnStandardMaterial::GetTexCoordOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel,
                                                             EnMaterialResource* const* ppkCoordinates,
                                                             u32 uCoordinateCount)
{
    const int iOutput = GetUVSetOfMapKind(uKind, kPixel);
    return ppkCoordinates && iOutput >= 0 && u32(iOutput) < uCoordinateCount ? ppkCoordinates[iOutput] : nullptr;
}

bool EnStandardMaterial::AssignTextureCoordinates(const int* piUVSets, const bool* pbTransformed, u32 uCount,
                                                  EnStandardVertexProgramDescriptor& kVertex,
                                                  EnStandardPixelProgramDescriptor& kPixel)
{
    if (uCount > MAP_KIND_COUNT)
        uCount = MAP_KIND_COUNT;
    // Untransformed maps reading one source set share one output; the used sets are numbered densely upwards.
    bool abUsed[256] = {};
    int iHighest = -1;
    for (u32 i = 0; i < uCount; ++i)
        if (!pbTransformed[i] && piUVSets[i] >= 0 && piUVSets[i] < 256) {
            abUsed[piUVSets[i]] = true;
            if (piUVSets[i] > iHighest)
                iHighest = piUVSets[i];
        }
    int aiOutputOfSet[256];
    u32 uNext = 0;
    for (int s = 0; s <= iHighest; ++s)
        aiOutputOfSet[s] = abUsed[s] ? int(uNext++) : -1;
    for (u32 i = 0; i < uCount; ++i) {
        if (piUVSets[i] < 0 || piUVSets[i] >= 256)
            continue; // a map without a usage entry reads no coordinate
        const u32 uSet = u32(piUVSets[i]);
        const u32 uOutput = pbTransformed[i] ? uNext++ : u32(aiOutputOfSet[uSet]);
        kPixel.SetMapOutput(i, uOutput);
        kVertex.SetOutputSource(uOutput, uSet, pbTransformed[i]);
    }
    kVertex.Set(EnStandardVertexProgramDescriptor::OUTPUTUVCOUNT, uNext);
    return true;
}

bool EnStandardMaterial::GetTextureTransformMapping(u32 uKind, u32& uMappingId, u32& uInstance)
{
    static const u32 MAPPINGS[] = {92, 37, 88, 41, 45, 57, 49, 53};
    uInstance = 0;
    if (uKind < MAP_CUSTOM00) {
        uMappingId = MAPPINGS[uKind];
    } else if (uKind <= MAP_CUSTOM04) {
        uMappingId = 65;
        uInstance = uKind - MAP_CUSTOM00;
    } else if (uKind <= MAP_DECAL02) {
        uMappingId = 61;
        uInstance = uKind - MAP_DECAL00;
    } else {
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// library and services
//-----------------------------------------------------------------------------

EnMaterialNodeLibrary* EnStandardMaterial::CreateNodeLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnStandardFragments::LIBRARY_VERSION));
    for (unsigned i = 0; i < EnStandardFragments::FRAGMENT_COUNT; ++i)
        EnStandardFragments::GetGenerator(i)(pkLibrary);
    return pkLibrary;
}

namespace
{
EnMaterial* CreateInitialDefaultMaterial()
{
    // Names need the engine's string table; a renderer made before the engine starts has no default material.
    if (!EnSharedStringTable::Get())
        return nullptr;
    EnStandardMaterial* material = new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary());
    material->AddDefaultFallbacks();
    return material;
}

EnRefObject* MaterialBase(EnMaterial* material)
{
    return material;
}

EnRefObject* ShaderBase(EnShader* shader)
{
    return shader;
}

// Installed before any renderer can be made: the library's objects link this file into every program that links
// the library.
struct RendererServicesInstaller
{
    RendererServicesInstaller() { EnStandardMaterial::InstallRendererServices(); }
} s_kInstaller;
} // namespace

void EnStandardMaterial::InstallRendererServices()
{
    EnRenderer::MaterialServices services;
    services.m_pfnCreateInitialDefaultMaterial = &CreateInitialDefaultMaterial;
    services.m_pfnMaterialBase = &MaterialBase;
    services.m_pfnShaderBase = &ShaderBase;
    EnRenderer::SetMaterialServices(services);
}
