// EnShadeTreeTestSupport: what the standard material's shade-tree tests and benchmark share: a program cache whose
// programs pass the syntax gate (and that records every text with its uniform list), a generation context as the
// framework makes one, queries on the node graph, the parts of a written program, and a builder of standard
// material descriptors from a readable render state.
#pragma once

#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "tests/EnTestProgramCache.h"

#include <string>
#include <vector>

//-----------------------------------------------------------------------------
// a cache of gated programs
//-----------------------------------------------------------------------------

// Compiles each text with its profile and DIRECT3D defined, as the renderers do, and keeps every uniform.
class EnGateProgramCache : public EnTestProgramCache
{
public:
    struct Program
    {
        std::string m_kName;
        std::string m_kText;
        std::vector<std::string> m_kUniforms;
        bool m_bCompiled = false;
        std::string m_kLog;
        u32 m_uRegisters = 0;
        bool m_bOverBudget = false;
    };

    // As a Direct3D 9 device refuses a program reading more constant registers than its profile has: 0 is none.
    void SetRegisterBudget(u32 uRegisters) { m_uRegisterBudget = uRegisters; }
    // Registers of the read constants: one per element of a scalar or vector, a matrix's column count (float4x3
    // three, float4x4 four); samplers apart.
    static u32 CountRegisters(const EnShaderCompiler::Result& kResult)
    {
        u32 uTotal = 0;
        for (const EnShaderCompiler::Variable& kVariable : kResult.m_kVariables) {
            if (kVariable.m_bSampler)
                continue;
            u32 uPerElement = 1;
            switch (kVariable.m_uTypeCode) {
            case 0x8B5A: case 0x8B65: case 0x8B66: uPerElement = 2; break; // mat2, mat2x3, mat2x4
            case 0x8B5B: case 0x8B67: case 0x8B68: uPerElement = 3; break; // mat3, mat3x2, mat3x4
            case 0x8B5C: case 0x8B69: case 0x8B6A: uPerElement = 4; break; // mat4, mat4x2, mat4x3
            default: break;
            }
            uTotal += uPerElement * (kVariable.m_uArraySize == 0 ? 1 : kVariable.m_uArraySize);
        }
        return uTotal;
    }
    // Names handed to GenerateProgram more than once.
    u32 CountRepeatedNames() const
    {
        u32 uRepeats = 0;
        for (size_t i = 0; i < m_kPrograms.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (m_kPrograms[j].m_kName == m_kPrograms[i].m_kName) {
                    ++uRepeats;
                    break;
                }
        return uRepeats;
    }

    EnGateProgramCache(u32 uVersion, const char* pcPlatform, const char* pcProfile, bool bCompile = true)
        : EnTestProgramCache(uVersion, false, pcProfile, false, false), m_bGate(bCompile)
    {
        SetPlatformName(pcPlatform);
        // The lower profiles whose blocks the renderers' caches accept as well.
        static const char* const LOWER[][5] = {{"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1", nullptr},
                                               {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", nullptr},
                                               {"ps_2_0", "ps_1_4", "ps_1_1", nullptr, nullptr}};
        for (const auto& kRow : LOWER)
            if (std::string(kRow[0]) == pcProfile)
                for (u32 i = 1; i < 5 && kRow[i]; ++i)
                    AddValidProfile(kRow[i]);
    }

    EnGPUProgram* GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms) override
    {
        if (!pcText)
            return nullptr;
        Program kProgram;
        kProgram.m_kName = pcName ? pcName : "";
        kProgram.m_kText = pcText;
        for (u32 i = 0; i < kUniforms.GetCount(); ++i)
            kProgram.m_kUniforms.push_back(kUniforms.GetAt(i)->GetVariable().GetString());
        kProgram.m_bCompiled = true;
        if (m_bGate) {
            static const EnShaderCompiler::Macro MACROS[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
            EnShaderCompiler::Result kResult;
            kProgram.m_bCompiled = EnShaderCompiler::Compile(pcText, "Main", GetShaderProfile(), MACROS, kResult);
            kProgram.m_kLog = kResult.m_kLog;
            if (kProgram.m_bCompiled) {
                kProgram.m_uRegisters = CountRegisters(kResult);
                if (m_uRegisterBudget != 0 && kProgram.m_uRegisters > m_uRegisterBudget) {
                    kProgram.m_bCompiled = false;
                    kProgram.m_bOverBudget = true;
                }
            }
        }
        m_kPrograms.push_back(kProgram);
        if (!kProgram.m_bCompiled) {
            MarkProgramFailed(pcName);
            return nullptr;
        }
        EnPointer<EnGPUProgram> spProgram =
            new EnTestProgram(EnShaderCompiler::GetProgramType(GetShaderProfile()), pcText);
        return AddCachedProgram(pcName, spProgram, &kUniforms)->m_spProgram;
    }

    std::vector<Program> m_kPrograms;

private:
    bool m_bGate;
    u32 m_uRegisterBudget = 0;
};

// Gives the material a vertex and a pixel cache of the platform; answers them.
struct EnShadeCaches
{
    EnPointer<EnGateProgramCache> m_spVertex;
    EnPointer<EnGateProgramCache> m_spPixel;

    EnShadeCaches(EnFragmentMaterial* pkMaterial, const char* pcPlatform, const char* pcVertexProfile,
                  const char* pcPixelProfile, bool bCompile = true)
    {
        m_spVertex = new EnGateProgramCache(pkMaterial->GetProgramVersion(0), pcPlatform, pcVertexProfile, bCompile);
        m_spPixel = new EnGateProgramCache(pkMaterial->GetProgramVersion(1), pcPlatform, pcPixelProfile, bCompile);
        pkMaterial->SetProgramCache(m_spVertex, EnFragmentMaterial::PROGRAM_VERTEX);
        pkMaterial->SetProgramCache(m_spPixel, EnFragmentMaterial::PROGRAM_PIXEL);
    }
};

//-----------------------------------------------------------------------------
// a generation context
//-----------------------------------------------------------------------------

// The context the framework gives a shade tree: a graph of the cache's platform and accepted targets.
struct EnShadeContext
{
    EnPtrArray<const char> m_kTargets;
    EnFragmentMaterial::Context m_kContext;

    explicit EnShadeContext(const EnGPUProgramCache* pkCache) : m_kTargets(4)
    {
        for (const EnFixedString& kProfile : pkCache->GetValidProfiles())
            m_kTargets.Add(kProfile.GetString());
        m_kContext.m_spGraph = new EnMaterialNodeGraph(EnFixedString(pkCache->GetPlatformName()),
                                                       EnFixedString(pkCache->GetShadingLanguage()), &m_kTargets);
    }
    ~EnShadeContext()
    {
        if (m_kContext.m_spGraph)
            m_kContext.m_spGraph->Reset();
    }
    EnShadeContext(const EnShadeContext&) = delete;
    EnShadeContext& operator=(const EnShadeContext&) = delete;

    EnMaterialNodeGraph* Graph() const { return m_kContext.m_spGraph; }
    // The graph written out; empty when it cannot be.
    std::string Text()
    {
        EnString kText;
        EnRefArray<EnMaterialResource> kUniforms;
        if (!m_kContext.m_spGraph->Evaluate(kText, "Test", 0, kUniforms))
            return "";
        return kText.GetText();
    }
};

//-----------------------------------------------------------------------------
// graph queries
//-----------------------------------------------------------------------------

inline u32 EnCountNodes(const EnMaterialNodeGraph* pkGraph, const char* pcName)
{
    u32 uCount = 0;
    for (u32 i = 0; i < pkGraph->GetNodeCount(); ++i)
        uCount += pkGraph->GetNodeAt(i)->GetName().EqualsText(pcName) ? 1 : 0;
    return uCount;
}

inline EnMaterialNode* EnFindNode(const EnMaterialNodeGraph* pkGraph, const char* pcName, u32 n = 0)
{
    return pkGraph->GetNodeByName(EnFixedString(pcName), n);
}

// What feeds the node's input of that variable: "Node.variable", "=value" for a literal, "" for nothing.
inline std::string EnFeeder(const EnMaterialNodeGraph* pkGraph, const EnMaterialNode* pkNode, const char* pcVariable)
{
    if (!pkNode)
        return "";
    for (u32 i = 0; i < pkGraph->GetLinkCount(); ++i) {
        const EnMaterialResourceLink* pkLink = pkGraph->GetLinkAt(i);
        if (pkLink->GetInputNode() != pkNode || !pkLink->GetInput()->GetVariable().EqualsText(pcVariable))
            continue;
        const EnMaterialResource* pkOutput = pkLink->GetOutput();
        if (pkOutput->GetSource() == EnMaterialResource::SOURCE_CONSTANT)
            return std::string("=") + pkOutput->GetDefaultValue().GetString();
        const char* pcName = pkLink->GetOutputNode()->GetName().GetString();
        const char* pcOutput = pkOutput->GetVariable().GetString();
        return std::string(pcName ? pcName : "") + "." + (pcOutput ? pcOutput : "");
    }
    return "";
}

// The uniform resource of that variable, or null.
inline EnMaterialResource* EnFindUniform(const EnFragmentMaterial::Context& kContext, const char* pcVariable)
{
    return kContext.m_spUniforms ? kContext.m_spUniforms->GetOutputResourceByVariableName(EnFixedString(pcVariable))
                                 : nullptr;
}

//-----------------------------------------------------------------------------
// parts of a written program
//-----------------------------------------------------------------------------

struct EnProgramMember
{
    std::string m_kType;
    std::string m_kVariable;
    std::string m_kSemantic; // with its index, "TEXCOORD3"
};

// The members of "struct Input" or "struct Output".
inline std::vector<EnProgramMember> EnStructMembers(const std::string& kText, const char* pcStruct)
{
    std::vector<EnProgramMember> kMembers;
    const std::string kHead = std::string("struct ") + pcStruct + "\n{\n";
    size_t uAt = kText.find(kHead);
    if (uAt == std::string::npos)
        return kMembers;
    uAt += kHead.size();
    const size_t uEnd = kText.find("};", uAt);
    while (uAt < uEnd) {
        const size_t uLineEnd = kText.find('\n', uAt);
        const std::string kLine = kText.substr(uAt, uLineEnd - uAt);
        uAt = uLineEnd + 1;
        const size_t uColon = kLine.find(" : ");
        if (uColon == std::string::npos)
            continue;
        const size_t uStart = kLine.find_first_not_of(' ');
        const size_t uSpace = kLine.find(' ', uStart);
        EnProgramMember kMember;
        kMember.m_kType = kLine.substr(uStart, uSpace - uStart);
        kMember.m_kVariable = kLine.substr(uSpace + 1, uColon - uSpace - 1);
        kMember.m_kSemantic = kLine.substr(uColon + 3, kLine.find(';') - uColon - 3);
        kMembers.push_back(kMember);
    }
    return kMembers;
}

// The variables the program declares as constants, in text order.
inline std::vector<std::string> EnDeclaredUniforms(const std::string& kText)
{
    std::vector<std::string> kNames;
    const char* const MARK = "// Constant variables:\n";
    size_t uAt = kText.find(MARK);
    if (uAt == std::string::npos)
        return kNames;
    uAt = kText.find('\n', kText.find('\n', uAt) + 1) + 1; // past the rule under the heading
    for (;;) {
        const size_t uLineEnd = kText.find('\n', uAt);
        if (uLineEnd == std::string::npos)
            break;
        const std::string kLine = kText.substr(uAt, uLineEnd - uAt);
        uAt = uLineEnd + 1;
        if (kLine.empty())
            continue;
        if (kLine[0] == '/')
            break;
        const size_t uSpace = kLine.find(' ');
        const size_t uEnd = kLine.find_first_of("[;", uSpace);
        kNames.push_back(kLine.substr(uSpace + 1, uEnd - uSpace - 1));
    }
    return kNames;
}

inline u32 EnTypeWidth(const std::string& kType)
{
    if (kType == "float" || kType == "int" || kType == "bool")
        return 1;
    if (kType.size() == 6 && kType.compare(0, 5, "float") == 0)
        return u32(kType[5] - '0');
    if (kType == "int4")
        return 4;
    return 0;
}

//-----------------------------------------------------------------------------
// standard material descriptors from a render state
//-----------------------------------------------------------------------------

struct EnShadeState
{
    // Bits of m_uMaps.
    static constexpr u32 PARALLAX = 1u << 0, BASE = 1u << 1, NORMALMAP = 1u << 2, DARK = 1u << 3, DETAIL = 1u << 4,
                         BUMP = 1u << 5, GLOSS = 1u << 6, GLOW = 1u << 7, CUSTOM0 = 1u << 8;
    const char* m_pcName = "";
    u32 m_uTransform = 0;
    u32 m_uNormal = 1;
    bool m_bVertexColors = false;
    u32 m_uColorMode = 0; // AMBDIFFEMISSIVE
    u32 m_uLightingMode = 1;
    bool m_bApply = true;
    bool m_bSpecular = false;
    u32 m_uFog = 0;
    // Present maps by kind (bit per kind 0-12) and the decal count.
    u32 m_uMaps = 0;
    u32 m_uDecals = 0;
    u32 m_uNormalMapType = 0;
    // UV set of each present map in kind order (sets 0-7), and transformed maps (bit per present map).
    u32 m_auSets[16] = {};
    u32 m_uTransformed = 0;
    u32 m_uEnvironment = 0;
    u32 m_uPoint = 0, m_uSpot = 0, m_uDirectional = 0;
    u32 m_uShadowMask = 0;
    u32 m_uTechniqueSlot = 0;
    bool m_bForcePerPixel = false;
    u32 m_uProjLights = 0, m_uProjLightTypes = 0, m_uProjLightClipped = 0;
    u32 m_uProjShadows = 0, m_uProjShadowTypes = 0, m_uProjShadowClipped = 0;
    u32 m_uPSSMSlices = 0, m_uPSSMLight = 0;
    bool m_bTransitions = false;
    bool m_bAlphaTest = false;
    // The pixel program needs more constant registers than ps_2_0 has: the device refuses it, and the fallbacks'
    // light split and shadow drops serve such a state there.
    bool m_bBeyondPs20 = false;

    // The descriptor as GenerateDescriptor writes such a state.
    void Write(EnMaterialDescriptor& kDescriptor) const
    {
        using M = EnStandardMaterialDescriptor;
        kDescriptor.SetIdentifier(EnFixedString(M::IDENTIFIER));
        for (u32 i = 0; i < kDescriptor.GetWordCount(); ++i)
            kDescriptor.GetWords()[i] = 0;
        M kM(kDescriptor);
        kM.Set(M::TRANSFORM, m_uTransform);
        kM.Set(M::NORMAL, m_uNormal);
        kM.Set(M::SPECULAR, m_bSpecular);
        kM.Set(M::VERTEXCOLORS, m_bVertexColors);
        kM.Set(M::AMBDIFFEMISSIVE, m_uColorMode);
        kM.Set(M::LIGHTINGMODE, m_uLightingMode);
        kM.Set(M::APPLYMODE, m_bApply);
        kM.Set(M::FOGTYPE, m_uFog);
        static const M::EField KINDS[] = {M::PARALLAXMAPCOUNT, M::BASEMAPCOUNT,     M::NORMALMAPCOUNT,
                                          M::DARKMAPCOUNT,     M::DETAILMAPCOUNT,   M::BUMPMAPCOUNT,
                                          M::GLOSSMAPCOUNT,    M::GLOWMAPCOUNT,     M::CUSTOMMAP00COUNT,
                                          M::CUSTOMMAP01COUNT, M::CUSTOMMAP02COUNT, M::CUSTOMMAP03COUNT,
                                          M::CUSTOMMAP04COUNT};
        for (u32 k = 0; k < 13; ++k)
            kM.Set(KINDS[k], (m_uMaps >> k) & 1);
        kM.Set(M::DECALMAPCOUNT, m_uDecals);
        kM.Set(M::NORMALMAPTYPE, m_uNormalMapType);
        const u32 uMaps = kM.GetTextureMapCount();
        bool abUsed[8] = {};
        for (u32 i = 0; i < uMaps && i < 12; ++i) {
            kM.SetMapUsage(i, m_auSets[i], (m_uTransformed >> i) & 1);
            abUsed[m_auSets[i] & 7] = true;
        }
        u32 uSets = 0;
        for (bool b : abUsed)
            uSets += b ? 1 : 0;
        kM.Set(M::INPUTUVCOUNT, uSets);
        kM.Set(M::ENVMAPTYPE, m_uEnvironment);
        kM.Set(M::POINTLIGHTCOUNT, m_uPoint);
        kM.Set(M::SPOTLIGHTCOUNT, m_uSpot);
        kM.Set(M::DIRLIGHTCOUNT, m_uDirectional);
        kM.Set(M::SHADOWMAPFORLIGHT, m_uShadowMask);
        kM.Set(M::SHADOWTECHNIQUESLOT, m_uTechniqueSlot);
        const bool bLights = m_uPoint + m_uSpot + m_uDirectional != 0;
        const bool bPerPixelMaps = (m_uMaps & 0x5) != 0;
        kM.Set(M::PERVERTEXLIGHTING, m_uShadowMask == 0 && (!bLights || (!m_bForcePerPixel && !bPerPixelMaps)));
        kM.Set(M::PROJLIGHTMAPCOUNT, m_uProjLights);
        kM.Set(M::PROJLIGHTMAPTYPES, m_uProjLightTypes);
        kM.Set(M::PROJLIGHTMAPCLIPPED, m_uProjLightClipped);
        kM.Set(M::PROJSHADOWMAPCOUNT, m_uProjShadows);
        kM.Set(M::PROJSHADOWMAPTYPES, m_uProjShadowTypes);
        kM.Set(M::PROJSHADOWMAPCLIPPED, m_uProjShadowClipped);
        kM.Set(M::PSSMSLICECOUNT, m_uPSSMSlices);
        kM.Set(M::PSSMWHICHLIGHT, m_uPSSMLight);
        kM.Set(M::PSSMSLICETRANSITIONSENABLED, m_bTransitions);
        kM.Set(M::ALPHATEST, m_bAlphaTest);
    }
};

// The render states of the club grounds: buildings with their maps under the sun and lamps, skinned players,
// instanced props, the pitch under fog, shadowed and projected lights.
inline std::vector<EnShadeState> EnShadeStateTable()
{
    std::vector<EnShadeState> k;
    auto Add = [&](const char* pcName) -> EnShadeState& {
        k.emplace_back();
        k.back().m_pcName = pcName;
        return k.back();
    };
    Add("rigid, no normals").m_uNormal = 0;
    {
        EnShadeState& s = Add("skinned player, three point lights per vertex, specular");
        s.m_uTransform = 1;
        s.m_uPoint = 3;
        s.m_bSpecular = true;
        s.m_uMaps = EnShadeState::BASE;
    }
    {
        EnShadeState& s = Add("instanced prop, base and dark maps, sun");
        s.m_uTransform = 3;
        s.m_uMaps = EnShadeState::BASE | EnShadeState::DARK;
        s.m_auSets[1] = 1;
        s.m_uDirectional = 1;
    }
    {
        EnShadeState& s = Add("unlit, vertex colours as emissive");
        s.m_bApply = false;
        s.m_bVertexColors = true;
        s.m_uColorMode = 1;
        s.m_uMaps = EnShadeState::BASE;
    }
    {
        EnShadeState& s = Add("vertex colours as ambient and diffuse, two spots");
        s.m_bVertexColors = true;
        s.m_uColorMode = 2;
        s.m_uSpot = 2;
    }
    {
        EnShadeState& s = Add("unlit material, lighting mode 0");
        s.m_uLightingMode = 0;
        s.m_uMaps = EnShadeState::BASE;
        s.m_uPoint = 1;
    }
    for (u32 uFog : {1u, 2u}) {
        EnShadeState& s = Add(uFog == 1 ? "pitch under fog" : "pitch under range fog");
        s.m_uFog = uFog;
        s.m_uMaps = EnShadeState::BASE | EnShadeState::DETAIL;
        s.m_uDirectional = 1;
    }
    {
        EnShadeState& s = Add("building: base, dark, decal, glow, gloss, per pixel");
        s.m_uMaps = EnShadeState::BASE | EnShadeState::DARK | EnShadeState::GLOSS | EnShadeState::GLOW;
        s.m_uDecals = 2;
        s.m_auSets[1] = 1;
        s.m_uTransformed = 1u << 4;
        s.m_bSpecular = true;
        s.m_uPoint = 2;
        s.m_uDirectional = 1;
        s.m_bForcePerPixel = true;
    }
    {
        EnShadeState& s = Add("parallax, normal and detail maps, custom map");
        s.m_uNormal = 2;
        s.m_uMaps = EnShadeState::PARALLAX | EnShadeState::BASE | EnShadeState::NORMALMAP | EnShadeState::DETAIL | EnShadeState::CUSTOM0;
        s.m_uNormalMapType = 1;
        s.m_uPoint = 1;
        s.m_bSpecular = true;
    }
    {
        EnShadeState& s = Add("bump map with environment map");
        s.m_uMaps = EnShadeState::BASE | EnShadeState::BUMP;
        s.m_uEnvironment = 1;
        s.m_uDirectional = 1;
    }
    for (u32 uEnvironment = 1; uEnvironment <= 5; ++uEnvironment) {
        for (bool bNormalMap : {false, true}) {
            EnShadeState& s = Add(bNormalMap ? "environment type with a normal map" : "environment type");
            s.m_uEnvironment = uEnvironment;
            s.m_uMaps = EnShadeState::BASE | (bNormalMap ? EnShadeState::NORMALMAP : 0);
            s.m_uNormal = bNormalMap ? 2 : 1;
            s.m_uDirectional = 1;
            s.m_bSpecular = uEnvironment == 3;
        }
    }
    // Without a pixel light nothing else brings the world position to the pixel program.
    for (u32 uEnvironment : {1u, 2u}) {
        EnShadeState& s = Add("planar environment with a normal map, no lamp");
        s.m_uEnvironment = uEnvironment;
        s.m_uMaps = EnShadeState::BASE | EnShadeState::NORMALMAP;
        s.m_uNormal = 2;
    }
    for (u32 uLights : {4u, 8u}) {
        EnShadeState& s = Add(uLights == 4 ? "four lights per vertex" : "eight lights per vertex");
        s.m_uPoint = uLights / 2;
        s.m_uSpot = uLights / 4;
        s.m_uDirectional = uLights / 4;
        s.m_bSpecular = true;
    }
    for (u32 uLights : {1u, 4u, 8u}) {
        EnShadeState& s = Add("lights per pixel");
        s.m_uPoint = (uLights + 1) / 2;
        s.m_uSpot = uLights / 4;
        s.m_uDirectional = uLights - (uLights + 1) / 2 - uLights / 4;
        s.m_bSpecular = uLights != 8;
        s.m_bForcePerPixel = true;
        s.m_bBeyondPs20 = uLights == 8;
        s.m_uMaps = EnShadeState::BASE;
    }
    for (u32 uSlot = 0; uSlot < 3; ++uSlot) {
        EnShadeState& s = Add("shadowed point, directional and spot lights");
        s.m_uPoint = 1;
        s.m_uDirectional = 1;
        s.m_uSpot = 1;
        s.m_uShadowMask = 0x7;
        s.m_uTechniqueSlot = uSlot;
        s.m_bBeyondPs20 = true;
        s.m_uMaps = EnShadeState::BASE;
    }
    for (u32 uSlices : {1u, 2u}) {
        for (bool bTransitions : {false, true}) {
            EnShadeState& s = Add("parallel-split sun");
            s.m_uPoint = 1;
            s.m_uDirectional = 2;
            s.m_uShadowMask = 0x4;
            s.m_uPSSMSlices = uSlices;
            s.m_uPSSMLight = 2;
            s.m_bTransitions = bTransitions;
            s.m_uMaps = EnShadeState::BASE;
            s.m_bBeyondPs20 = true;
        }
    }
    {
        EnShadeState& s = Add("projected lights and shadows, clipped and not");
        s.m_uMaps = EnShadeState::BASE;
        s.m_uDirectional = 1;
        s.m_uProjLights = 2;
        s.m_uProjLightTypes = 0x2;
        s.m_uProjLightClipped = 0x1;
        s.m_uProjShadows = 2;
        s.m_uProjShadowTypes = 0x1;
        s.m_uProjShadowClipped = 0x2;
    }
    {
        EnShadeState& s = Add("alpha-tested foliage");
        s.m_uMaps = EnShadeState::BASE;
        s.m_bAlphaTest = true;
        s.m_uDirectional = 1;
    }
    return k;
}
