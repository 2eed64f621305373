// EnD3DShader: initialisation against the Direct3D 9 renderer and the pass-by-pass draw protocol.
#include "engine/dx9/EnD3DShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9LightManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSCMExtraData.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"

namespace
{
EnD3DRenderCall* CallOf(void* pv)
{
    return static_cast<EnD3DRenderCall*>(pv);
}

template <class T>
void KeepRef(T*& pkSlot, T* pkNew)
{
    // Every draw sets its first pass again: the same pass keeps its count without two atomic writes.
    if (pkSlot == pkNew)
        return;
    if (pkNew)
        pkNew->IncRefCount();
    if (pkSlot)
        pkSlot->DecRefCount();
    pkSlot = pkNew;
}
} // namespace

//-----------------------------------------------------------------------------
// EnD3DShaderInterface
//-----------------------------------------------------------------------------

EnD3DShaderInterface::~EnD3DShaderInterface()
{
    SetD3DRenderer(nullptr);
}

bool EnD3DShaderInterface::Initialize()
{
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    if (!pkRenderer)
        return false;
    SetD3DRenderer(pkRenderer);
    return EnShader::Initialize();
}

void EnD3DShaderInterface::SetD3DRenderer(EnDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkOld = m_pkDevice;
    EnDX9Renderer* pkOldRenderer = m_pkRenderer;
    m_pkRenderer = pkRenderer;
    m_pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    m_pkRenderState = pkRenderer ? pkRenderer->GetRenderStateCache() : nullptr;
    if (m_pkDevice)
        m_pkDevice->AddRef();
    if (pkOld) {
        EnDX9Renderer* pkReleaser = pkRenderer ? pkRenderer : pkOldRenderer;
        if (pkReleaser)
            EnDX9Renderer::ReleaseThrough(pkReleaser, pkOld, EnDX9Renderer::RELEASE_DEVICE);
        else
            pkOld->Release();
    }
}

void EnD3DShaderInterface::RetainGeometryBinding(void* pvBinding)
{
    if (pvBinding)
        static_cast<EnRefObject*>(pvBinding)->IncRefCount();
}

void EnD3DShaderInterface::ReleaseGeometryBinding(void* pvBinding)
{
    if (pvBinding)
        static_cast<EnRefObject*>(pvBinding)->DecRefCount();
}

//-----------------------------------------------------------------------------
// EnD3DShader: contents
//-----------------------------------------------------------------------------

EnD3DShader::~EnD3DShader()
{
    // The factory forgets this very shader under its name.
    if (!GetName().IsNull() && GetName().GetString()[0])
        if (EnShaderFactory* pkFactory = EnShaderFactory::GetInstance())
            if (pkFactory->FindShader(GetName().GetString(), GetImplementation()) == this)
                pkFactory->RemoveShader(GetName().GetString(), GetImplementation());
    SetInitialized(false);
    EnD3DRenderStateSet::Release(m_pkStateSet);
    m_pkStateSet = nullptr;
    RemoveAllPasses();
    m_kPasses.clear();
    KeepRef<EnD3DShaderConstantMap>(m_pkPixelMap, nullptr);
    KeepRef<EnD3DShaderConstantMap>(m_pkVertexMap, nullptr);
}

u32 EnD3DShader::AddPass(EnD3DShaderPass* pkPass)
{
    if (m_uPassCount >= m_kPasses.size())
        m_kPasses.resize(m_uPassCount + 2, nullptr);
    KeepRef(m_kPasses[m_uPassCount], pkPass);
    return m_uPassCount++;
}

void EnD3DShader::RemoveAllPasses()
{
    for (u32 i = 0; i < m_uPassCount && i < m_kPasses.size(); ++i)
        KeepRef<EnD3DShaderPass>(m_kPasses[i], nullptr);
    KeepRef<EnD3DShaderPass>(m_pkCurrentPass, nullptr);
    m_uPassCount = 0;
    m_uCurrentPassIndex = 0;
}

EnD3DRenderStateSet* EnD3DShader::GetRenderStateSet(bool bCreate)
{
    if (!m_pkStateSet && bCreate)
        m_pkStateSet = EnD3DRenderStateSet::Create();
    return m_pkStateSet;
}

void EnD3DShader::SetPixelConstantMap(EnD3DShaderConstantMap* pk)
{
    KeepRef(m_pkPixelMap, pk);
}

void EnD3DShader::SetVertexConstantMap(EnD3DShaderConstantMap* pk)
{
    KeepRef(m_pkVertexMap, pk);
}

//-----------------------------------------------------------------------------
// EnD3DShader: the draw protocol
//-----------------------------------------------------------------------------

bool EnD3DShader::SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance)
{
    std::vector<EnD3DShaderConstantMap*> kVertex, kPixel;
    for (u32 i = 0; i < m_uPassCount; ++i) {
        kVertex.push_back(m_kPasses[i] ? m_kPasses[i]->GetVertexConstantMap() : nullptr);
        kPixel.push_back(m_kPasses[i] ? m_kPasses[i]->GetPixelConstantMap() : nullptr);
    }
    EnD3DShaderConstantMap::BuildSCMExtraData(pkObject, m_pkVertexMap, m_pkPixelMap, kVertex, kPixel);
    return BindGeometry(pkObject, pvMaterialInstance);
}

u32 EnD3DShader::PreProcessPipeline(void* pvCall)
{
    if (!IsInitialized())
        return SKIP_MESH;
    EnD3DRenderCall* pkCall = CallOf(pvCall);
    if (m_bUsesPropertyStates && m_pkRenderState && pkCall && pkCall->m_pkProperties)
        m_pkRenderState->ApplyPropertyState(*pkCall->m_pkProperties);
    EnDX9LightManager* pkLights = m_pkRenderer ? m_pkRenderer->GetLightManager() : nullptr;
    if (m_bUsesFixedFunctionLights && pkLights && pkCall) {
        u32 uTexturingFlags = 0, uVertexColorFlags = 0;
        bool bBaseTexture = false;
        if (pkCall->m_pkProperties) {
            if (auto* pkTexturing = static_cast<EnTexturingProperty*>(
                    pkCall->m_pkProperties->GetProperty(EnProperty::TEXTURING))) {
                uTexturingFlags = pkTexturing->GetFlags();
                const EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
                bBaseTexture = pkBase && pkBase->GetTexture();
            }
            if (auto* pkColors = static_cast<EnVertexColorProperty*>(
                    pkCall->m_pkProperties->GetProperty(EnProperty::VERTEX_COLOR)))
                uVertexColorFlags = pkColors->GetFlags();
        }
        pkLights->ApplyLighting(pkCall->m_pkEffects, uTexturingFlags, bBaseTexture, uVertexColorFlags);
    }
    if (m_pkStateSet)
        m_pkStateSet->Apply();
    return 0;
}

u32 EnD3DShader::FirstPass()
{
    m_uCurrentPassIndex = 0;
    KeepRef(m_pkCurrentPass, m_uPassCount ? m_kPasses[0] : nullptr);
    return m_uPassCount;
}

u32 EnD3DShader::SetupRenderingPass(void* pvCall)
{
    return m_pkCurrentPass ? m_pkCurrentPass->SetupRenderingPass(CallOf(pvCall)) : 0;
}

u32 EnD3DShader::SetupTransformations(void* pvCall)
{
    if (m_uCurrentPassIndex != 0)
        return 0;
    if (m_pkRenderState) {
        const u32 uBlend = m_pkRenderState->GetVertexBlend(0);
        m_pkRenderState->SetRenderState(D3DRS_VERTEXBLEND, uBlend);
    }
    EnD3DRenderCall* pkCall = CallOf(pvCall);
    if (m_pkRenderer && pkCall && pkCall->m_pkWorld)
        m_pkRenderer->SetModelTransform(*pkCall->m_pkWorld);
    return 0;
}

u32 EnD3DShader::SetupShaderPrograms(void* pvCall)
{
    EnD3DRenderCall* pkCall = CallOf(pvCall);
    // Most meshes carry no extra data: the cache's name is not even made for them.
    if (pkCall && pkCall->m_pkMesh && pkCall->m_pkMesh->GetExtraDataSize() != 0)
        if (auto* pkCache = EnDynamicCast<EnSCMExtraData>(
                pkCall->m_pkMesh->GetExtraData(EnD3DShaderConstantMap::GetSCMDataName())))
            for (u32 uList = 1; uList <= EnSCMExtraData::LIST_COUNT; ++uList)
                pkCache->SetCount(uList, 0);
    const u32 uResult = m_pkCurrentPass ? m_pkCurrentPass->SetupShaderPrograms(pkCall) : 0;
    if (m_pkCurrentPass) {
        if (m_pkPixelMap && m_pkCurrentPass->GetPixelProgram())
            m_pkPixelMap->SetShaderConstants(pkCall, m_pkCurrentPass->GetPixelProgram(), true);
        if (m_pkVertexMap && m_pkCurrentPass->GetVertexProgram())
            m_pkVertexMap->SetShaderConstants(pkCall, m_pkCurrentPass->GetVertexProgram(), true);
    }
    return uResult;
}

u32 EnD3DShader::PostRenderSubmesh(void* pvCall)
{
    EnD3DRenderCall* pkCall = CallOf(pvCall);
    EnMesh* pkMesh = pkCall ? pkCall->m_pkMesh : nullptr;
    if (!pkMesh || !pkMesh->GetInstancingEnabled() || !m_pkDevice)
        return 0;
    u32 uStream = 0;
    for (u32 i = 0; i < pkMesh->GetStreamRefCount(); ++i) {
        const EnDataStream* pkData = pkMesh->GetStreamRefAt(i) ? pkMesh->GetStreamRefAt(i)->GetDataStream() : nullptr;
        if (pkData && pkData->GetUsage() == EnDataStream::USAGE_VERTEX &&
            (pkData->GetAccessMask() & EnDataStream::ACCESS_GPU_READ))
            m_pkDevice->SetStreamSourceFreq(uStream++, 1);
    }
    return 0;
}

u32 EnD3DShader::NextPass()
{
    if (m_pkCurrentPass)
        m_pkCurrentPass->PostProcessRenderingPass(nullptr);
    ++m_uCurrentPassIndex;
    if (m_uCurrentPassIndex >= m_uPassCount)
        return 0;
    KeepRef(m_pkCurrentPass, m_kPasses[m_uCurrentPassIndex]);
    return m_uPassCount - m_uCurrentPassIndex;
}

u32 EnD3DShader::PostProcessPipeline(void*)
{
    if (m_pkStateSet)
        m_pkStateSet->Restore();
    return 0;
}

//-----------------------------------------------------------------------------
// Device loss and pass queries
//-----------------------------------------------------------------------------

void EnD3DShader::HandleDeviceLost()
{
    for (u32 i = 0; i < m_uPassCount; ++i) {
        if (!m_kPasses[i])
            continue;
        if (EnD3DPixelShader* pk = m_kPasses[i]->GetPixelProgram())
            pk->HandleDeviceLost();
        if (EnD3DVertexShader* pk = m_kPasses[i]->GetVertexProgram())
            pk->HandleDeviceLost();
    }
    SetInitialized(false);
}

void EnD3DShader::HandleDeviceReset()
{
    if (!m_pkRenderer)
        return;
    for (u32 i = 0; i < m_uPassCount; ++i) {
        if (!m_kPasses[i])
            continue;
        if (EnD3DPixelShader* pk = m_kPasses[i]->GetPixelProgram())
            pk->HandleDeviceReset();
        if (EnD3DVertexShader* pk = m_kPasses[i]->GetVertexProgram())
            pk->HandleDeviceReset();
    }
    SetInitialized(true);
}

bool EnD3DShader::AllPassesUseVertexPrograms() const
{
    for (u32 i = 0; i < m_uPassCount; ++i)
        if (!m_kPasses[i] || !m_kPasses[i]->GetVertexProgram())
            return false;
    return true;
}

bool EnD3DShader::AnyPassUsesVertexPrograms() const
{
    for (u32 i = 0; i < m_uPassCount; ++i)
        if (m_kPasses[i] && m_kPasses[i]->GetVertexProgram())
            return true;
    return false;
}

bool EnD3DShader::AllPassesUsePixelPrograms() const
{
    for (u32 i = 0; i < m_uPassCount; ++i)
        if (!m_kPasses[i] || !m_kPasses[i]->GetPixelProgram())
            return false;
    return true;
}

bool EnD3DShader::AnyPassUsesPixelPrograms() const
{
    for (u32 i = 0; i < m_uPassCount; ++i)
        if (m_kPasses[i] && m_kPasses[i]->GetPixelProgram())
            return true;
    return false;
}
