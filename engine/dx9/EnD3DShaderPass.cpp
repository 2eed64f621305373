// EnD3DShaderPass: the pass pool, stage bookkeeping and the three pass operations the shaders call.
#include "engine/dx9/EnD3DShaderPass.h"

#include "engine/dx9/EnD3DObjectPool.h"
#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"

u32 EnD3DShaderPass::ms_uMaxStages = 2;
u32 EnD3DShaderPass::ms_uMaxTextures = 2;
u32 EnD3DShaderPass::ms_uMaxSamplers = 2;
EnDX9Renderer* EnD3DShaderPass::ms_pkRenderer = nullptr;
IDirect3DDevice9* EnD3DShaderPass::ms_pkDevice = nullptr;
EnDX9RenderStateCache* EnD3DShaderPass::ms_pkRenderState = nullptr;

namespace
{
constexpr u32 STAGE_GROW_STEP = 4;
EnD3DObjectPool<EnD3DShaderPass>* g_pkPassPool = nullptr;

template <class T>
void Hold(T*& pkSlot, T* pkNew)
{
    if (pkNew)
        pkNew->IncRefCount();
    if (pkSlot)
        pkSlot->DecRefCount();
    pkSlot = pkNew;
}
} // namespace

//-----------------------------------------------------------------------------
// Limits, renderer and pool
//-----------------------------------------------------------------------------

void EnD3DShaderPass::SetRenderer(EnDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkOld = ms_pkDevice;
    EnDX9Renderer* pkOldRenderer = ms_pkRenderer;
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderStateCache() : nullptr;
    ms_pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (ms_pkDevice)
        ms_pkDevice->AddRef();
    if (pkOld) {
        if (pkOldRenderer)
            EnDX9Renderer::ReleaseThrough(pkOldRenderer, pkOld, EnDX9Renderer::RELEASE_DEVICE);
        else
            pkOld->Release();
    }
}

void EnD3DShaderPass::CreatePassPool()
{
    if (!g_pkPassPool)
        g_pkPassPool = new EnD3DObjectPool<EnD3DShaderPass>(8, true);
}

void EnD3DShaderPass::DestroyPassPool()
{
    delete g_pkPassPool;
    g_pkPassPool = nullptr;
}

u32 EnD3DShaderPass::GetFreePassCount()
{
    return g_pkPassPool ? g_pkPassPool->GetFreeCount() : 0;
}

EnD3DShaderPass* EnD3DShaderPass::CreateNewPass()
{
    CreatePassPool();
    EnD3DShaderPass* pk = g_pkPassPool->Take();
    pk->IncRefCount();
    pk->m_bPooled = true;
    return pk;
}

EnD3DShaderPass::EnD3DShaderPass()
{
    m_kStages.reserve(ms_uMaxStages);
}

EnD3DShaderPass::~EnD3DShaderPass()
{
    ReleaseContents();
}

void EnD3DShaderPass::ReleaseContents()
{
    Hold<EnD3DShaderConstantMap>(m_pkPixelMap, nullptr);
    Hold<EnD3DShaderConstantMap>(m_pkVertexMap, nullptr);
    Hold<EnD3DPixelShader>(m_pkPixelProgram, nullptr);
    Hold<EnD3DVertexShader>(m_pkVertexProgram, nullptr);
    EnD3DRenderStateSet::Release(m_pkStateSet);
    m_pkStateSet = nullptr;
    for (std::string& k : m_akPixelText)
        k.clear();
    for (std::string& k : m_akVertexText)
        k.clear();
    for (EnD3DSamplerStage* pk : m_kStages)
        if (pk)
            pk->DecRefCount();
    m_kStages.clear();
    m_uNextStage = m_uStageCount = m_uTextureCount = 0;
}

void EnD3DShaderPass::DeleteThis()
{
    if (m_bPooled && g_pkPassPool && g_pkPassPool->Owns(this)) {
        ReleaseContents();
        g_pkPassPool->Give(this);
        return;
    }
    delete this;
}

//-----------------------------------------------------------------------------
// Stages and contents
//-----------------------------------------------------------------------------

bool EnD3DShaderPass::CanAddStages(u32 uStages, u32 uTextures) const
{
    return m_uNextStage + uStages <= ms_uMaxStages && m_uTextureCount + uTextures <= ms_uMaxTextures &&
           m_uNextStage + uTextures <= ms_uMaxTextures;
}

u32 EnD3DShaderPass::SetStage(u32 uIndex, EnD3DSamplerStage* pkStage)
{
    if (uIndex >= ms_uMaxSamplers)
        return 1;
    if (uIndex >= m_kStages.size())
        m_kStages.resize(uIndex + STAGE_GROW_STEP, nullptr);
    Hold(m_kStages[uIndex], pkStage);
    if (pkStage) {
        pkStage->SetStage(uIndex);
        if (uIndex == m_uNextStage)
            ++m_uNextStage;
        ++m_uStageCount;
        if (pkStage->GetTexture())
            ++m_uTextureCount;
    } else if (m_uNextStage > 0 && uIndex == m_uNextStage - 1) {
        --m_uNextStage;
    }
    return 0;
}

EnD3DRenderStateSet* EnD3DShaderPass::GetRenderStateSet(bool bCreate)
{
    if (!m_pkStateSet && bCreate)
        m_pkStateSet = EnD3DRenderStateSet::Create();
    return m_pkStateSet;
}

void EnD3DShaderPass::SetPixelProgram(EnD3DPixelShader* pk)
{
    Hold(m_pkPixelProgram, pk);
}
void EnD3DShaderPass::SetVertexProgram(EnD3DVertexShader* pk)
{
    Hold(m_pkVertexProgram, pk);
}
void EnD3DShaderPass::SetPixelConstantMap(EnD3DShaderConstantMap* pk)
{
    Hold(m_pkPixelMap, pk);
}
void EnD3DShaderPass::SetVertexConstantMap(EnD3DShaderConstantMap* pk)
{
    Hold(m_pkVertexMap, pk);
}

//-----------------------------------------------------------------------------
// Pass operations
//-----------------------------------------------------------------------------

u32 EnD3DShaderPass::SetupShaderPrograms(EnD3DRenderCall* pkCall)
{
    EnDX9RenderStateCache* pkCache = ms_pkRenderState;
    if (!pkCache)
        return 0;
    if (m_pkPixelProgram) {
        pkCache->SetPixelShader(m_pkPixelProgram->GetPixelShader());
        if (m_pkPixelMap)
            m_pkPixelMap->SetShaderConstants(pkCall, m_pkPixelProgram, false);
    } else if (pkCache->GetPixelShader()) {
        pkCache->SetPixelShader(nullptr);
    }
    if (m_pkVertexProgram) {
        pkCache->SetVertexShader(m_pkVertexProgram->GetVertexShader());
        if (m_pkVertexMap)
            m_pkVertexMap->SetShaderConstants(pkCall, m_pkVertexProgram, false);
        // A vertex program computes its own coordinates: only the projection flag of the stage stays.
        for (u32 i = 0; i < ms_uMaxStages; ++i) {
            pkCache->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
            u32 uFlags = 0;
            bool bSaved = false;
            const EnD3DSamplerStage* pkStage = GetStage(i);
            const bool bProjected =
                pkStage && pkStage->GetStateBlock().GetTextureStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uFlags, bSaved) &&
                (uFlags & D3DTTFF_PROJECTED);
            pkCache->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, bProjected ? u32(D3DTTFF_PROJECTED) : 0u);
        }
    } else {
        if (pkCache->GetVertexShader())
            pkCache->SetVertexShader(nullptr);
        if (pkCall && pkCall->m_pkDeclaration)
            pkCache->SetVertexDeclaration(pkCall->m_pkDeclaration);
    }
    return 0;
}

u32 EnD3DShaderPass::SetupRenderingPass(EnD3DRenderCall*)
{
    if (m_pkStateSet)
        m_pkStateSet->Apply();
    u32 uResult = 0, uApplied = 0;
    for (; uApplied < m_kStages.size() && m_kStages[uApplied]; ++uApplied)
        uResult = m_kStages[uApplied]->Apply() ? 0 : 1;
    EnD3DSamplerStage::DisableStages(uApplied);
    return uResult;
}

u32 EnD3DShaderPass::PostProcessRenderingPass(EnD3DRenderCall*)
{
    if (m_pkStateSet)
        m_pkStateSet->Restore();
    return 0;
}
