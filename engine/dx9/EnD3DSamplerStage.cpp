// EnD3DSamplerStage: stage-state blocks, the stage's Apply (states, texture, transform kinds), its pool and the
// disabling of unused stages.
#include "engine/dx9/EnD3DSamplerStage.h"

#include "engine/dx9/EnD3DObjectPool.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <algorithm>
#include <cstring>

EnDX9Renderer* EnD3DSamplerStage::ms_pkRenderer = nullptr;
IDirect3DDevice9* EnD3DSamplerStage::ms_pkDevice = nullptr;
EnDX9RenderStateCache* EnD3DSamplerStage::ms_pkRenderState = nullptr;

namespace
{
constexpr u32 SAMPLER_TABLE[EnD3DStageStateBlock::SAMPLER_SLOT_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0};
constexpr u32 CAPS_NONPOW2_FULL = 0x8;
constexpr u32 CAPS_NONPOW2_CONDITIONAL = 0x4;
constexpr u32 VALUE_MATRIX4 = 9;

EnD3DObjectPool<EnD3DSamplerStage>* g_pkStagePool = nullptr;
EnD3DObjectPool<EnD3DStageStateBlock>* g_pkBlockPool = nullptr;

// Moves one membership between the two counted lists.
void SetMember(u8& uList, u32& uPlain, u32& uSaved, bool bSave)
{
    if (uList == EnD3DStageStateBlock::LIST_PLAIN)
        --uPlain;
    else if (uList == EnD3DStageStateBlock::LIST_SAVED)
        --uSaved;
    uList = bSave ? EnD3DStageStateBlock::LIST_SAVED : EnD3DStageStateBlock::LIST_PLAIN;
    ++(bSave ? uSaved : uPlain);
}
} // namespace

//-----------------------------------------------------------------------------
// Stage-state blocks
//-----------------------------------------------------------------------------

u32 EnD3DStageStateBlock::SamplerStateOfSlot(u32 uSlot)
{
    return uSlot < SAMPLER_SLOT_COUNT ? SAMPLER_TABLE[uSlot] : 0;
}

void EnD3DStageStateBlock::SetTextureStageState(u32 uState, u32 uValue, bool bSave)
{
    if (uState >= STAGE_STATE_COUNT)
        return;
    m_auStage[uState] = uValue;
    SetMember(m_auStageList[uState], m_uStagePlain, m_uStageSaved, bSave);
    m_uStageBits |= u64(1) << uState;
}

bool EnD3DStageStateBlock::GetTextureStageState(u32 uState, u32& uValue, bool& bSave) const
{
    if (uState >= STAGE_STATE_COUNT || m_auStageList[uState] == LIST_NONE)
        return false;
    uValue = m_auStage[uState];
    bSave = m_auStageList[uState] == LIST_SAVED;
    return true;
}

void EnD3DStageStateBlock::SetSamplerState(u32 uSlot, u32 uValue, bool bSave)
{
    if (uSlot >= SAMPLER_SLOT_COUNT)
        return;
    m_auSampler[uSlot] = uValue;
    SetMember(m_auSamplerList[uSlot], m_uSamplerPlain, m_uSamplerSaved, bSave);
    // Slot 13 names no sampler state: never sent.
    if (SAMPLER_TABLE[uSlot] != 0)
        m_uSamplerBits |= u32(1) << uSlot;
}

bool EnD3DStageStateBlock::GetSamplerState(u32 uSlot, u32& uValue, bool& bSave) const
{
    if (uSlot >= SAMPLER_SLOT_COUNT || m_auSamplerList[uSlot] == LIST_NONE)
        return false;
    uValue = m_auSampler[uSlot];
    bSave = m_auSamplerList[uSlot] == LIST_SAVED;
    return true;
}

void EnD3DStageStateBlock::ClearTextureStageStates()
{
    std::memset(m_auStageList, 0, sizeof(m_auStageList));
    m_uStagePlain = m_uStageSaved = 0;
    m_uStageBits = 0;
}

void EnD3DStageStateBlock::ClearSamplerStates()
{
    std::memset(m_auSamplerList, 0, sizeof(m_auSamplerList));
    m_uSamplerPlain = m_uSamplerSaved = 0;
    m_uSamplerBits = 0;
}

void EnD3DStageStateBlock::Apply(u32 uStage) const
{
    EnDX9RenderStateCache* pkCache = EnD3DSamplerStage::GetRenderer()
                                         ? EnD3DSamplerStage::GetRenderer()->GetRenderStateCache()
                                         : nullptr;
    if (!pkCache)
        return;
    if (uStage < pkCache->GetStageCount())
        for (u64 bits = m_uStageBits; bits; bits &= bits - 1) {
            const u32 s = u32(__builtin_ctzll(bits));
            pkCache->SetTextureStageState(uStage, D3DTEXTURESTAGESTATETYPE(s), m_auStage[s]);
        }
    for (u32 bits = m_uSamplerBits; bits; bits &= bits - 1) {
        const u32 i = u32(__builtin_ctz(bits));
        pkCache->SetSamplerState(uStage, D3DSAMPLERSTATETYPE(SAMPLER_TABLE[i]), m_auSampler[i]);
    }
}

//-----------------------------------------------------------------------------
// Pools and statics
//-----------------------------------------------------------------------------

void EnD3DSamplerStage::CreatePool()
{
    if (!g_pkBlockPool)
        g_pkBlockPool = new EnD3DObjectPool<EnD3DStageStateBlock>(8, false);
    if (!g_pkStagePool)
        g_pkStagePool = new EnD3DObjectPool<EnD3DSamplerStage>(8, true);
}

void EnD3DSamplerStage::DestroyPool()
{
    delete g_pkStagePool;
    g_pkStagePool = nullptr;
    delete g_pkBlockPool;
    g_pkBlockPool = nullptr;
}

void EnD3DSamplerStage::SetRenderer(EnDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkOld = ms_pkDevice;
    EnDX9Renderer* pkOldRenderer = ms_pkRenderer;
    ms_pkRenderer = pkRenderer;
    ms_pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderStateCache() : nullptr;
    if (ms_pkDevice)
        ms_pkDevice->AddRef();
    if (pkOld) {
        if (pkOldRenderer)
            EnDX9Renderer::ReleaseThrough(pkOldRenderer, pkOld, EnDX9Renderer::RELEASE_DEVICE);
        else
            pkOld->Release();
    }
}

EnD3DSamplerStage* EnD3DSamplerStage::Create()
{
    CreatePool();
    EnD3DSamplerStage* pk = g_pkStagePool->Take();
    pk->m_uPooled = 1;
    pk->IncRefCount();
    return pk;
}

EnD3DSamplerStage::EnD3DSamplerStage()
{
    if (!g_pkBlockPool)
        g_pkBlockPool = new EnD3DObjectPool<EnD3DStageStateBlock>(8, false);
    m_pkBlock = g_pkBlockPool->Take();
    m_pkBlock->m_uPooled = 1;
}

EnD3DSamplerStage::~EnD3DSamplerStage()
{
    Clear();
    if (m_pkBlock && g_pkBlockPool && g_pkBlockPool->Owns(m_pkBlock))
        g_pkBlockPool->Give(m_pkBlock);
    m_pkBlock = nullptr;
}

void EnD3DSamplerStage::Clear()
{
    m_pkTexture = nullptr;
    if (m_pkBlock) {
        m_pkBlock->ClearTextureStageStates();
        m_pkBlock->ClearSamplerStates();
    }
    SetGlobalTransform(EnFixedString());
    m_uSourceFlags = m_uTransformFlags = 0;
    m_uEffectSelector = 0;
    m_uUseTransform = 0;
    m_uStage = 0;
}

void EnD3DSamplerStage::DeleteThis()
{
    if (m_uPooled && g_pkStagePool && g_pkStagePool->Owns(this)) {
        Clear();
        g_pkStagePool->Give(this);
        return;
    }
    delete this;
}

bool EnD3DSamplerStage::SetGlobalTransform(const EnFixedString& kName)
{
    if (!m_kGlobalTransform.IsNull())
        EnShaderFactory::ReleaseGlobalConstant(m_kGlobalTransform);
    m_kGlobalTransform = EnFixedString();
    m_pkGlobalTransform = nullptr;
    if (kName.IsNull())
        return true;
    if (!EnShaderFactory::RegisterGlobalConstant(kName, VALUE_MATRIX4, 64, nullptr))
        return false;
    m_kGlobalTransform = kName;
    m_pkGlobalTransform = EnShaderFactory::GetGlobalConstantEntry(kName);
    return true;
}

//-----------------------------------------------------------------------------
// Helpers
//-----------------------------------------------------------------------------

void EnD3DSamplerStage::SetClampMode(u32 uMode)
{
    m_pkBlock->SetSamplerState(SLOT_ADDRESSU, EnDX9Renderer::GetClampAddress(uMode, 0), false);
    m_pkBlock->SetSamplerState(SLOT_ADDRESSV, EnDX9Renderer::GetClampAddress(uMode, 1), false);
}

void EnD3DSamplerStage::SetFilterMode(u32 uMode)
{
    m_pkBlock->SetSamplerState(SLOT_MAGFILTER, EnDX9Renderer::GetFilter(uMode, EnDX9Renderer::FILTER_MAG), false);
    m_pkBlock->SetSamplerState(SLOT_MINFILTER, EnDX9Renderer::GetFilter(uMode, EnDX9Renderer::FILTER_MIN), false);
    m_pkBlock->SetSamplerState(SLOT_MIPFILTER, EnDX9Renderer::GetFilter(uMode, EnDX9Renderer::FILTER_MIP), false);
}

void EnD3DSamplerStage::SetMaxAnisotropy(u32 uMaximum)
{
    const u32 uDevice = ms_pkRenderer ? ms_pkRenderer->GetDeviceMaxAnisotropy() : 1;
    m_pkBlock->SetSamplerState(SLOT_MAXANISOTROPY, uMaximum < uDevice ? uMaximum : uDevice, false);
}

//-----------------------------------------------------------------------------
// Apply
//-----------------------------------------------------------------------------

const f32* EnD3DSamplerStage::TransformSource() const
{
    const u32 uSource = m_uTransformFlags >> 28;
    if (uSource == TRANSFORM_SOURCE_GLOBAL)
        return m_pkGlobalTransform && m_pkGlobalTransform->GetDataSize() >= 64
                   ? reinterpret_cast<const f32*>(m_pkGlobalTransform->GetData())
                   : nullptr;
    if (uSource == TRANSFORM_SOURCE_OWN || uSource == TRANSFORM_SOURCE_OWN_PLAIN)
        return m_afOwnTransform;
    return nullptr;
}

bool EnD3DSamplerStage::Apply()
{
    EnDX9RenderStateCache* pkCache = ms_pkRenderState;
    if (!pkCache || !ms_pkRenderer)
        return true;
    m_pkBlock->Apply(m_uStage);
    const bool bFixed = m_uStage < pkCache->GetStageCount();
    if (bFixed) {
        u32 uIndex = m_uStage;
        bool bSaved = false;
        m_pkBlock->GetTextureStageState(D3DTSS_TEXCOORDINDEX, uIndex, bSaved);
        pkCache->SetTextureStageState(m_uStage, D3DTSS_TEXCOORDINDEX, uIndex);
    }
    if (!m_pkTexture)
        return true;
    EnDX9TextureDataManager* pkManager = ms_pkRenderer->GetTextureDataManager();
    bool bChanged = false, bMipmapped = true, bNotPowerOfTwo = false;
    IDirect3DBaseTexture9* pkD3D =
        pkManager ? pkManager->PrepareTexture(m_pkTexture, bChanged, bMipmapped, bNotPowerOfTwo) : nullptr;
    if (!pkD3D)
        return true;
    pkCache->SetTexture(m_uStage, pkD3D);
    if (!bMipmapped && pkCache->GetSamplerState(m_uStage, D3DSAMP_MIPFILTER) != 0)
        pkCache->SetSamplerState(m_uStage, D3DSAMP_MIPFILTER, 0);
    const u32 uCaps = ms_pkRenderer->GetFlags();
    if (bNotPowerOfTwo && !(uCaps & CAPS_NONPOW2_FULL) && (uCaps & CAPS_NONPOW2_CONDITIONAL)) {
        pkCache->SetSamplerState(m_uStage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        pkCache->SetSamplerState(m_uStage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        for (u32 s = D3DRS_WRAP0; s <= D3DRS_WRAP0 + 7; ++s)
            if (pkCache->GetRenderState(D3DRENDERSTATETYPE(s)) != 0 &&
                pkCache->GetRenderState(D3DRENDERSTATETYPE(s)) != EnDX9RenderStateCache::UNSET)
                pkCache->SetRenderState(D3DRENDERSTATETYPE(s), 0);
        for (u32 s = D3DRS_WRAP8; s <= D3DRS_WRAP8 + 7; ++s)
            if (pkCache->GetRenderState(D3DRENDERSTATETYPE(s)) != 0 &&
                pkCache->GetRenderState(D3DRENDERSTATETYPE(s)) != EnDX9RenderStateCache::UNSET)
                pkCache->SetRenderState(D3DRENDERSTATETYPE(s), 0);
    }
    if (!bFixed)
        return true;
    if (!m_uUseTransform) {
        pkCache->SetTextureStageState(m_uStage, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        return true;
    }
    const f32* pfSource = TransformSource();
    if (!pfSource)
        return true;
    const u32 uSource = m_uTransformFlags >> 28, uKind = m_uTransformFlags & 0x0FFFFFFFu;
    const D3DTRANSFORMSTATETYPE eState = D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + m_uStage);
    if (uKind == 0 || uSource == TRANSFORM_SOURCE_OWN_PLAIN) {
        ms_pkDevice->SetTransform(eState, reinterpret_cast<const D3DMATRIX*>(pfSource));
        return true;
    }
    if (uKind > 6)
        return true;
    // The camera's world matrix takes camera-space coordinates to world space before M.
    const f32* V = &ms_pkRenderer->GetInverseViewMatrix()._11;
    const f32* M = pfSource;
    f32 R[16] = {};
    if (uKind == 4) {
        R[1 * 4 + 1] = 0.5f, R[2 * 4 + 0] = 0.5f, R[3 * 4 + 0] = 0.5f, R[3 * 4 + 1] = 0.5f;
    } else {
        // Over the 3x3 parts only: the camera position goes through M's rotation, then M's translation once.
        for (u32 i = 0; i < 3; ++i)
            for (u32 j = 0; j < 3; ++j)
                for (u32 k = 0; k < 3; ++k)
                    R[i * 4 + j] += V[i * 4 + k] * M[k * 4 + j];
        for (u32 j = 0; j < 3; ++j) {
            if (uKind == 1 || uKind == 2) {
                for (u32 k = 0; k < 3; ++k)
                    R[12 + j] += V[12 + k] * M[k * 4 + j];
                R[12 + j] += M[12 + j];
            } else {
                R[12 + j] = M[12 + j];
            }
        }
    }
    ms_pkDevice->SetTransform(eState, reinterpret_cast<const D3DMATRIX*>(R));
    return true;
}

void EnD3DSamplerStage::DisableStages(u32 uFirst)
{
    EnDX9RenderStateCache* pkCache = ms_pkRenderState;
    if (!pkCache)
        return;
    // Stages and samplers from the cache's high-water marks on are disabled and empty already.
    const u32 uStages = std::min(pkCache->GetStageCount(), pkCache->GetLiveStageCount());
    const u32 uSamplers = std::min(pkCache->GetSamplerCount(), pkCache->GetLiveTextureCount());
    u32 s = uFirst;
    for (; s < uStages; ++s) {
        pkCache->SetTexture(s, nullptr);
        pkCache->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
        pkCache->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        if (pkCache->GetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS) != 0)
            pkCache->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    }
    for (; s < uSamplers; ++s)
        pkCache->SetTexture(s, nullptr);
    pkCache->LowerLiveMarks(uFirst);
}
