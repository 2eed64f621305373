// EnD3D10Pass and EnD3D10Shader: programs and constant maps of a pass, its texture slots by semantic, the bind-point
// tables from the pixel program's reflection, binding, and the shader's walk over its passes.
//
// Sections: the pass's programs and maps; textures; binding; the shader.
#include "engine/d3d10/EnD3D10Pass.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10DataStream.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10MeshMaterialBinding.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"

#include <strings.h>

namespace
{
struct NamedKind
{
    const char* m_pcName;
    u16 m_uKind;
};
// The effect textures and shadow maps a sampler may be named after.
const NamedKind OBJECT_TEXTURES[] = {
    {"ProjectedShadow", EnD3D10Pass::OBJECT_PROJECTED_SHADOW},
    {"ProjectedLight", EnD3D10Pass::OBJECT_PROJECTED_LIGHT},
    {"EnvironmentMap", EnD3D10Pass::OBJECT_ENVIRONMENT_MAP},
    {"FogMap", EnD3D10Pass::OBJECT_FOG_MAP},
    {"DirShadow", EnD3D10Pass::OBJECT_DIRECTIONAL_SHADOW},
    {"PointShadow", EnD3D10Pass::OBJECT_POINT_SHADOW},
    {"SpotShadow", EnD3D10Pass::OBJECT_SPOT_SHADOW},
    {"PSSMShadow", EnD3D10Pass::OBJECT_PSSM_SHADOW},
};

bool NamesEqual(const EnFixedString& k, const char* pc)
{
    return !k.IsNull() && pc && strcasecmp(k.GetString(), pc) == 0;
}

u32 StageOf(const EnD3D10ShaderProgram* pk)
{
    switch (pk->GetProgramType()) {
    case EnGPUProgram::PROGRAM_VERTEX: return EnD3D10Pass::STAGE_VERTEX;
    case EnGPUProgram::PROGRAM_PIXEL: return EnD3D10Pass::STAGE_PIXEL;
    case EnGPUProgram::PROGRAM_GEOMETRY: return EnD3D10Pass::STAGE_GEOMETRY;
    default: return EnD3D10Pass::STAGE_COUNT;
    }
}

u32 ProgramTypeOf(u32 eStage)
{
    return eStage == EnD3D10Pass::STAGE_PIXEL      ? EnGPUProgram::PROGRAM_PIXEL
           : eStage == EnD3D10Pass::STAGE_GEOMETRY ? EnGPUProgram::PROGRAM_GEOMETRY
                                                   : EnGPUProgram::PROGRAM_VERTEX;
}

// The stage of a program type as the material system numbers them.
u32 StageOfProgramType(u32 uProgramType)
{
    return uProgramType == EnGPUProgram::PROGRAM_PIXEL      ? EnD3D10Pass::STAGE_PIXEL
           : uProgramType == EnGPUProgram::PROGRAM_GEOMETRY ? EnD3D10Pass::STAGE_GEOMETRY
           : uProgramType == EnGPUProgram::PROGRAM_VERTEX   ? EnD3D10Pass::STAGE_VERTEX
                                                            : EnD3D10Pass::STAGE_COUNT;
}

// Rendered and source textures hold views; cube maps and dynamic textures have none yet and bind as none.
ID3D10ShaderResourceView* ViewOf(const EnTexture* pkTexture)
{
    return EnD3D10TextureData::ViewOf(pkTexture);
}
} // namespace

//-----------------------------------------------------------------------------
// The pass's programs and maps
//-----------------------------------------------------------------------------

EnD3D10Pass::EnD3D10Pass()
{
    for (u32 i = 0; i < TEXTURE_SLOTS; ++i)
        m_auTextureRemap[i] = NO_REMAP, m_auSamplerRemap[i] = u8(i);
}

EnD3D10Pass::~EnD3D10Pass()
{
    for (EnD3D10ShaderProgram*& pk : m_apkPrograms)
        if (pk) {
            pk->DecRefCount();
            pk = nullptr;
        }
    ReleaseConstantMaps();
}

void EnD3D10Pass::ReleaseConstantMaps()
{
    for (std::vector<EnD3D10ShaderConstantMap*>& kMaps : m_akMaps) {
        for (EnD3D10ShaderConstantMap* pk : kMaps)
            if (pk)
                pk->DecRefCount();
        kMaps.clear();
    }
}

bool EnD3D10Pass::SetProgram(EnD3D10ShaderProgram* pkProgram)
{
    if (!pkProgram)
        return false;
    const u32 eStage = StageOf(pkProgram);
    if (eStage >= STAGE_COUNT)
        return false;
    pkProgram->IncRefCount();
    if (m_apkPrograms[eStage])
        m_apkPrograms[eStage]->DecRefCount();
    m_apkPrograms[eStage] = pkProgram;
    m_bMapsLinked = false;
    if (eStage == STAGE_PIXEL)
        m_bRemapBuilt = false;
    return true;
}

EnD3D10ShaderConstantMap* EnD3D10Pass::GetConstantMap(u32 eStage, u32 uIndex)
{
    if (eStage >= STAGE_COUNT || uIndex >= EnD3D10ShaderConstantBufferSet::SLOTS)
        return nullptr;
    std::vector<EnD3D10ShaderConstantMap*>& kMaps = m_akMaps[eStage];
    if (uIndex >= kMaps.size())
        kMaps.resize(uIndex + 1, nullptr);
    if (!kMaps[uIndex]) {
        kMaps[uIndex] = new EnD3D10ShaderConstantMap(ProgramTypeOf(eStage), nullptr);
        kMaps[uIndex]->IncRefCount();
        m_bMapsLinked = false;
    }
    return kMaps[uIndex];
}

//-----------------------------------------------------------------------------
// Textures
//-----------------------------------------------------------------------------

bool EnD3D10Pass::AddTexture(u32& uSlot, const char* pcSemantic, const char* pcTextureName, u32 uObjectIndex)
{
    if (m_uTextureCount >= TEXTURE_SLOTS) {
        uSlot = NO_SLOT;
        return false;
    }
    uSlot = m_uTextureCount++;
    m_akSamplerNames[uSlot] = EnFixedString(pcTextureName ? pcTextureName : "");
    m_akTextureNames[uSlot] = m_akSamplerNames[uSlot];
    if (m_uSamplerCount <= uSlot)
        m_uSamplerCount = uSlot + 1;
    m_bRemapBuilt = false;
    u32 uMap = 0;
    if (pcSemantic && EnTexturingProperty::GetMapIndexFromName(pcSemantic, uMap)) {
        if (uMap < EnTexturingProperty::DECAL_BASE)
            m_auMapCodes[uSlot] = MAP_CODE_STANDARD + (uMap << 20);
        else
            m_auMapCodes[uSlot] = (uMap == EnTexturingProperty::DECAL_BASE ? MAP_CODE_DECAL : MAP_CODE_SHADER) +
                                  (uObjectIndex & 0xFFFF);
        return true;
    }
    for (const NamedKind& k : OBJECT_TEXTURES)
        if (pcSemantic && strcasecmp(pcSemantic, k.m_pcName) == 0) {
            m_auObjectCodes[uSlot] = u16(k.m_uKind << 8 | (uObjectIndex & 0xFF));
            return true;
        }
    return true; // an unknown semantic keeps only its sampler's name
}

void EnD3D10Pass::SetTexture(u32 uSlot, EnTexture* pkTexture)
{
    if (uSlot < TEXTURE_SLOTS)
        m_aspTextures[uSlot] = pkTexture;
}

void EnD3D10Pass::BuildRemapTables()
{
    for (u32 i = 0; i < TEXTURE_SLOTS; ++i)
        m_auTextureRemap[i] = NO_REMAP, m_auSamplerRemap[i] = u8(i);
    m_bRemapBuilt = true;
    EnD3D10ShaderProgram* pkPixel = m_apkPrograms[STAGE_PIXEL];
    ID3D10ShaderReflection* pkReflection = pkPixel ? pkPixel->GetReflection() : nullptr;
    D3D10_SHADER_DESC kShader{};
    if (!pkReflection || FAILED(pkReflection->GetDesc(&kShader)))
        return;
    for (u32 r = 0; r < kShader.BoundResources; ++r) {
        D3D10_SHADER_INPUT_BIND_DESC kBind{};
        if (FAILED(pkReflection->GetResourceBindingDesc(r, &kBind)) || !kBind.Name)
            continue;
        const bool bSampler = kBind.Type == D3D10_SIT_SAMPLER;
        if (!bSampler && kBind.Type != D3D10_SIT_TEXTURE)
            continue;
        u8 uFound = NO_REMAP;
        const EnFixedString* pkNames = bSampler ? m_akSamplerNames : m_akTextureNames;
        const u32 uCount = bSampler ? m_uSamplerCount : m_uTextureCount;
        for (u32 i = 0; i < uCount; ++i)
            if (NamesEqual(pkNames[i], kBind.Name)) {
                uFound = u8(i);
                break;
            }
        u8* puTable = bSampler ? m_auSamplerRemap : m_auTextureRemap;
        for (u32 b = kBind.BindPoint; b < kBind.BindPoint + (kBind.BindCount ? kBind.BindCount : 1) && b < TEXTURE_SLOTS;
             ++b)
            puTable[b] = uFound;
    }
}

//-----------------------------------------------------------------------------
// Binding
//-----------------------------------------------------------------------------

void EnD3D10Pass::SetupShaderPrograms(ID3D10Device* pkDevice)
{
    if (!pkDevice)
        return;
    auto* pkVertex = static_cast<EnD3D10VertexShader*>(m_apkPrograms[STAGE_VERTEX]);
    auto* pkGeometry = static_cast<EnD3D10GeometryShader*>(m_apkPrograms[STAGE_GEOMETRY]);
    auto* pkPixel = static_cast<EnD3D10PixelShader*>(m_apkPrograms[STAGE_PIXEL]);
    pkDevice->VSSetShader(pkVertex && pkVertex->IsReady() ? pkVertex->GetShaderObject() : nullptr);
    pkDevice->GSSetShader(pkGeometry && pkGeometry->IsReady() ? pkGeometry->GetShaderObject() : nullptr);
    pkDevice->PSSetShader(pkPixel && pkPixel->IsReady() ? pkPixel->GetShaderObject() : nullptr);
}

u32 EnD3D10Pass::SetupShaderConstants(const EnD3D10GeometryContext& kContext, EnD3D10ShaderConstantBufferSet& kSet)
{
    if (!m_bMapsLinked) {
        for (u32 s = 0; s < STAGE_COUNT; ++s)
            for (EnD3D10ShaderConstantMap* pk : m_akMaps[s])
                if (pk && m_apkPrograms[s] && !pk->SetupFromReflection(m_apkPrograms[s]) &&
                    pk->GetEntryCount() != 0)
                    EnD3D10Error::ReportError(EnD3D10Error::MAP_SHADER_CONSTANTS, "%s", "");
        m_bMapsLinked = true;
    }
    if (!m_apkPrograms[STAGE_VERTEX])
        EnD3D10Error::ReportError(EnD3D10Error::MISSING_SHADER, "%s", "");
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        if (!m_apkPrograms[s])
            continue;
        for (EnD3D10ShaderConstantMap* pk : m_akMaps[s])
            if (pk) {
                pk->UpdateConstants(kContext);
                pk->BindConstantBuffer(kSet, m_apkPrograms[s]);
            }
    }
    return 0;
}

void EnD3D10Pass::SetupTextures(EnD3D10DeviceState* pkState)
{
    if (!pkState)
        return;
    if (!m_bRemapBuilt)
        BuildRemapTables();
    ID3D10ShaderResourceView* apkViews[TEXTURE_SLOTS] = {};
    if (m_apkPrograms[STAGE_PIXEL])
        for (u32 b = 0; b < TEXTURE_SLOTS; ++b)
            if (m_auTextureRemap[b] != NO_REMAP && m_aspTextures[m_auTextureRemap[b]])
                apkViews[b] = ViewOf(m_aspTextures[m_auTextureRemap[b]]);
    pkState->SetShaderResources(EnD3D10DeviceState::STAGE_PIXEL, 0, TEXTURE_SLOTS, apkViews);
    ID3D10ShaderResourceView* apkNone[TEXTURE_SLOTS] = {};
    pkState->SetShaderResources(EnD3D10DeviceState::STAGE_VERTEX, 0, TEXTURE_SLOTS, apkNone);
}

EnD3D10RenderStateGroup* EnD3D10Pass::GetRenderStateGroup(bool bCreate)
{
    if (!m_spStates && bCreate)
        m_spStates = new EnD3D10RenderStateGroup();
    return m_spStates;
}

bool EnD3D10Pass::SetStreamOutput(const u32* puIds, u16 uCount, bool bAppend)
{
    if (uCount > D3D10_SO_BUFFER_SLOT_COUNT || (uCount && !puIds))
        return false;
    m_kStreamOutputIds.assign(puIds, puIds + uCount);
    m_bStreamOutputAppend = bAppend;
    return true;
}

u32 EnD3D10Pass::ApplyPass(EnD3D10RenderStateManager* pkStates, EnD3D10DeviceState* pkState)
{
    if (!m_bRemapBuilt)
        BuildRemapTables();
    if (m_spStates) {
        m_spStates->SetSamplerRemap(EnD3D10RenderStateManager::STAGE_PIXEL, m_auSamplerRemap);
        if (pkStates)
            pkStates->ApplyRenderStateGroup(m_spStates);
    }
    SetupTextures(pkState);
    return 0;
}

//-----------------------------------------------------------------------------
// The shader
//-----------------------------------------------------------------------------

u32 EnD3D10Shader::PreProcessPipeline(void* pvCall)
{
    if (!IsInitialized())
        return 0xFFFFFFFFu;
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    EnD3D10RenderStateManager* pkStates = pkRenderer ? pkRenderer->GetRenderStateManager() : nullptr;
    if (!pkStates)
        return 0;
    auto* pkCall = static_cast<EnD3D10RenderCall*>(pvCall);
    if (m_bUsePropertyState && pkCall && pkCall->m_kContext.m_pkProperties)
        pkStates->ApplyPropertyState(pkCall->m_kContext.m_pkProperties);
    if (EnD3D10RenderStateGroup* pkGroup = GetRenderStateGroup())
        pkStates->ApplyRenderStateGroup(pkGroup);
    return 0;
}

u32 EnD3D10Shader::SetupRenderingPass(void* pvCall)
{
    EnD3D10Pass* pkPass = GetCurrentPass();
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    ID3D10Device* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkPass || !pkDevice)
        return 0xFFFFFFFFu;
    const u32 uTargets = pkPass->GetStreamOutputCount();
    if (uTargets == 0) {
        pkDevice->SOSetTargets(0, nullptr, nullptr);
    } else {
        auto* pkCall = static_cast<EnD3D10RenderCall*>(pvCall);
        EnMesh* pkMesh = pkCall ? pkCall->m_kContext.m_pkMesh : nullptr;
        ID3D10Buffer* apkBuffers[D3D10_SO_BUFFER_SLOT_COUNT] = {};
        UINT auOffsets[D3D10_SO_BUFFER_SLOT_COUNT] = {};
        const bool bAppend = pkMesh && pkPass->GetStreamOutputAppends() && !pkMesh->IsStreamOutputResetPending();
        bool bBound = pkMesh != nullptr;
        for (u32 i = 0; i < uTargets && bBound; ++i) {
            EnD3D10DataStream* pkStream = nullptr;
            for (const EnMesh::StreamOutputTarget& k : pkMesh->GetStreamOutputTargets())
                if (k.m_uId == pkPass->GetStreamOutputId(i))
                    pkStream = EnDynamicCast<EnD3D10DataStream>(k.m_spStream.Get());
            if (pkStream)
                pkStream->UpdateBuffer(false);
            apkBuffers[i] = pkStream ? pkStream->GetBuffer() : nullptr;
            auOffsets[i] = bAppend ? 0xFFFFFFFFu : 0u;
            bBound = apkBuffers[i] != nullptr;
        }
        if (!bBound) {
            EnD3D10Error::ReportWarning(
                "EnD3D10Shader::SetupRenderingPass(): Error: Failed to bind one or more Stream Output targets.\n");
            return 0xFFFFFFFFu;
        }
        if (!bAppend)
            pkMesh->ClearStreamOutputReset();
        pkDevice->SOSetTargets(uTargets, apkBuffers, auOffsets);
    }
    return pkPass->ApplyPass(pkRenderer->GetRenderStateManager(), pkRenderer->GetDeviceState());
}

u32 EnD3D10Shader::SetupShaderPrograms(void* pvCall)
{
    EnD3D10Pass* pkPass = GetCurrentPass();
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    auto* pkCall = static_cast<EnD3D10RenderCall*>(pvCall);
    if (!pkPass || !pkRenderer || !pkCall)
        return 0xFFFFFFFFu;
    pkPass->SetupShaderPrograms(pkRenderer->GetD3DDevice());
    for (u32 s = 0; s < EnD3D10Pass::STAGE_COUNT; ++s)
        if (EnD3D10ShaderProgram* pkProgram = pkPass->GetProgram(s))
            for (EnD3D10ShaderConstantMap* pk : m_akWideMaps[s]) {
                pk->UpdateConstants(pkCall->m_kContext);
                pk->BindConstantBuffer(pkCall->m_kConstants, pkProgram);
            }
    return pkPass->SetupShaderConstants(pkCall->m_kContext, pkCall->m_kConstants);
}

bool EnD3D10Shader::AddShaderWideConstantMap(u32 eStage, EnD3D10ShaderConstantMap* pkMap)
{
    if (eStage >= EnD3D10Pass::STAGE_COUNT || !pkMap || pkMap->GetProgramType() != ProgramTypeOf(eStage))
        return false;
    pkMap->IncRefCount();
    m_akWideMaps[eStage].push_back(pkMap);
    return true;
}

EnD3D10Shader::~EnD3D10Shader()
{
    for (EnD3D10Pass* pk : m_kPasses)
        pk->DecRefCount();
    m_kPasses.clear();
    for (std::vector<EnD3D10ShaderConstantMap*>& kMaps : m_akWideMaps) {
        for (EnD3D10ShaderConstantMap* pk : kMaps)
            pk->DecRefCount();
        kMaps.clear();
    }
}

u32 EnD3D10Shader::FirstPass()
{
    m_uCurrentPass = m_kPasses.empty() ? NO_PASS : 0;
    return u32(m_kPasses.size());
}

u32 EnD3D10Shader::NextPass()
{
    if (m_uCurrentPass == NO_PASS)
        return 0;
    if (++m_uCurrentPass >= m_kPasses.size()) {
        m_uCurrentPass = NO_PASS;
        return 0;
    }
    return u32(m_kPasses.size()) - m_uCurrentPass;
}

bool EnD3D10Shader::AppendRenderPass(u32& uPass)
{
    auto* pk = new EnD3D10Pass();
    pk->IncRefCount();
    m_kPasses.push_back(pk);
    uPass = u32(m_kPasses.size() - 1);
    return true;
}

bool EnD3D10Shader::SetAlphaOverride(u32 uPass, bool bAlphaBlend, bool bKeepSource, u32 uSource,
                                     bool bKeepDestination, u32 uDestination)
{
    EnD3D10Pass* pkPass = GetPass(uPass);
    EnD3D10RenderStateGroup* pkGroup = pkPass ? pkPass->GetRenderStateGroup(true) : nullptr;
    if (!pkGroup)
        return false;
    for (u32 i = 0; i < 8; ++i)
        pkGroup->SetBlendEnable(i, bAlphaBlend);
    if (!bAlphaBlend)
        return true;
    EnD3D10Pass* pkPrevious = uPass ? GetPass(uPass - 1) : nullptr;
    const EnD3D10RenderStateGroup* pkPreviousGroup = pkPrevious ? pkPrevious->GetRenderStateGroup(false) : nullptr;
    D3D10_BLEND eBlend = D3D10_BLEND_ONE;
    if (!bKeepSource)
        pkGroup->SetSrcBlend(EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(uSource));
    else if (pkPreviousGroup && pkPreviousGroup->GetSrcBlend(eBlend))
        pkGroup->SetSrcBlend(eBlend);
    else
        pkGroup->ClearSrcBlend();
    if (!bKeepDestination)
        pkGroup->SetDestBlend(EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(uDestination));
    else if (pkPreviousGroup && pkPreviousGroup->GetDestBlend(eBlend))
        pkGroup->SetDestBlend(eBlend);
    else
        pkGroup->ClearDestBlend();
    pkGroup->SetBlendOp(D3D10_BLEND_OP_ADD);
    return true;
}

bool EnD3D10Shader::SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType)
{
    EnD3D10Pass* pkPass = GetPass(uPass);
    auto* pkD3D10 = pkProgram && pkProgram->GetRTTI()->IsKindOf(&EnD3D10ShaderProgram::ms_RTTI)
                        ? static_cast<EnD3D10ShaderProgram*>(pkProgram)
                        : nullptr;
    if (!pkPass || !pkD3D10)
        return false;
    uProgramType = pkD3D10->GetProgramType();
    return pkPass->SetProgram(pkD3D10);
}

EnShaderConstantMap* EnD3D10Shader::GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap)
{
    EnD3D10Pass* pkPass = GetPass(uPass);
    return pkPass ? pkPass->GetConstantMap(StageOfProgramType(uProgramType), uMap) : nullptr;
}

bool EnD3D10Shader::AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char* pcVariable,
                                         u32 uObjectIndex)
{
    EnD3D10Pass* pkPass = GetPass(uPass);
    return pkPass && pkPass->AddTexture(uSampler, pcSemantic, pcVariable, uObjectIndex);
}

bool EnD3D10Shader::GetTopology(u32 uPrimitiveType, bool bAdjacency, D3D10_PRIMITIVE_TOPOLOGY& eOut)
{
    // The adjacency forms are 10 (line list) to 13 (triangle strip).
    switch (uPrimitiveType) {
    case 0: eOut = bAdjacency ? D3D10_PRIMITIVE_TOPOLOGY(12) : D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST; return true;
    case 1: eOut = bAdjacency ? D3D10_PRIMITIVE_TOPOLOGY(13) : D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP; return true;
    case 2: eOut = bAdjacency ? D3D10_PRIMITIVE_TOPOLOGY(10) : D3D10_PRIMITIVE_TOPOLOGY_LINELIST; return true;
    case 3: eOut = bAdjacency ? D3D10_PRIMITIVE_TOPOLOGY(11) : D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP; return true;
    case 5: eOut = D3D10_PRIMITIVE_TOPOLOGY_POINTLIST; return true;
    default: return false;
    }
}

bool EnD3D10Shader::SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance)
{
    EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject);
    auto* pkInstance = static_cast<EnMaterialInstance*>(pvMaterialInstance);
    if (!pkMesh || !pkInstance)
        return false;
    pkInstance->UpdateSemanticAdapterTable(pkMesh);
    const EnSemanticAdapterTable& kTable =
        pkInstance->GetCachedShader() == this ? pkInstance->GetSemanticAdapterTable() : GetSemanticAdapterTable();
    EnPointer<EnD3D10MeshMaterialBinding> spBinding = EnD3D10MeshMaterialBinding::Create(pkMesh, kTable);
    if (!spBinding)
        return false;
    RetainGeometryBinding(spBinding.Get());
    pkInstance->SetGeometryBinding(spBinding.Get());
    return true;
}

void EnD3D10Shader::RetainGeometryBinding(void* pvBinding)
{
    if (pvBinding)
        static_cast<EnRefObject*>(pvBinding)->IncRefCount();
}

void EnD3D10Shader::ReleaseGeometryBinding(void* pvBinding)
{
    if (pvBinding)
        static_cast<EnRefObject*>(pvBinding)->DecRefCount();
}

namespace
{
// The stream's buffer, created or refreshed from its system copy; null when it has none.
ID3D10Buffer* StreamBuffer(EnDataStreamRef* pkRef)
{
    auto* pkStream = pkRef ? EnDynamicCast<EnD3D10DataStream>(pkRef->GetDataStream()) : nullptr;
    if (!pkStream)
        return nullptr;
    pkStream->UpdateBuffer(false);
    return pkStream->GetBuffer();
}

u32 FirstElement(const EnDataStreamRef* pkRef, u32 uSubmesh)
{
    const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(uSubmesh);
    return pkRegion ? pkRegion->m_uStart : 0;
}
} // namespace

u32 EnD3D10Shader::SetupSubmeshGeometry(EnMesh* pkMesh, EnD3D10MeshMaterialBinding* pkBinding, u32 uSubmesh)
{
    constexpr u32 FAIL = 0xFFFFFFFFu;
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    ID3D10Device* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    EnD3D10Pass* pkPass = GetCurrentPass();
    if (!pkMesh || !pkBinding || !pkDevice || !pkPass)
        return FAIL;

    // A mesh drawn from stream output draws what its streams hold from their starts, without indices.
    const bool bFromStreamOutput = pkMesh->IsDrawnFromStreamOutput();
    if (EnDataStreamRef* pkIndex = bFromStreamOutput ? nullptr : pkBinding->GetIndexStream()) {
        EnDataStream* pkData = pkIndex->GetDataStream();
        if (!pkData || !(pkData->GetAccessMask() & EnDataStream::ACCESS_GPU_READ) || pkData->GetElementDescCount() == 0)
            return FAIL;
        const u32 uFormat = EnD3D10SystemDesc::GetDXGIFormatForElement(pkData->GetElements().GetAt(0).m_uFormat);
        if (uFormat == 0 || !(pkRenderer->QueryFormatSupport(uFormat) & D3D10_FORMAT_SUPPORT_IA_INDEX_BUFFER))
            return FAIL;
        ID3D10Buffer* pkBuffer = StreamBuffer(pkIndex);
        if (!pkBuffer)
            return FAIL;
        pkDevice->IASetIndexBuffer(pkBuffer, DXGI_FORMAT(uFormat), pkData->GetStride() * FirstElement(pkIndex, uSubmesh));
    }

    ID3D10Buffer* apkBuffers[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT auStrides[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT auOffsets[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    u32 uBound = 0;
    for (u32 uSlot = 0; uSlot < pkBinding->GetSlotCount() && uSlot < D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;
         ++uSlot) {
        EnDataStreamRef* pkRef = pkMesh->GetStreamRefAt(pkBinding->GetSlotStreams()[uSlot]);
        EnDataStream* pkData = pkRef ? pkRef->GetDataStream() : nullptr;
        if (!pkData || !(pkData->GetAccessMask() & EnDataStream::ACCESS_GPU_READ))
            continue;
        apkBuffers[uBound] = StreamBuffer(pkRef);
        auStrides[uBound] = pkData->GetStride();
        auOffsets[uBound] = bFromStreamOutput ? 0 : pkData->GetStride() * FirstElement(pkRef, uSubmesh);
        ++uBound;
    }
    if (uBound)
        pkDevice->IASetVertexBuffers(0, uBound, apkBuffers, auStrides, auOffsets);

    D3D10_PRIMITIVE_TOPOLOGY eTopology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    if (!GetTopology(pkMesh->GetPrimitiveType(), false, eTopology))
        return FAIL;
    pkDevice->IASetPrimitiveTopology(eTopology);

    auto* pkVertex = static_cast<EnD3D10VertexShader*>(pkPass->GetProgram(EnD3D10Pass::STAGE_VERTEX));
    ID3D10Blob* pkCode = pkVertex ? pkVertex->GetByteCode() : nullptr;
    if (!pkCode)
        return FAIL;
    ID3D10InputLayout* pkLayout = pkBinding->GetInputLayout(pkCode->GetBufferPointer(), u32(pkCode->GetBufferSize()));
    if (!pkLayout)
        return FAIL;
    pkDevice->IASetInputLayout(pkLayout);
    return 0;
}
