// EnD3DXEffectStateManager: the engine's state manager for D3DX effects.
#include "engine/dx9/EnD3DXEffectStateManager.h"

#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"

#include <algorithm>
#include <new>

EnD3DXEffectStateManager* EnD3DXEffectStateManager::ms_pkInstance = nullptr;

EnD3DXEffectStateManager* EnD3DXEffectStateManager::GetInstance(EnDX9Renderer* renderer)
{
    if (ms_pkInstance)
        return ms_pkInstance;
    if (!renderer || !renderer->GetRenderStateCache() || !renderer->GetD3DDevice())
        return nullptr;
    ms_pkInstance = new (std::nothrow) EnD3DXEffectStateManager(renderer->GetRenderStateCache(),
                                                                  renderer->GetD3DDevice());
    return ms_pkInstance;
}

EnD3DXEffectStateManager::EnD3DXEffectStateManager(EnDX9RenderStateCache* cache, IDirect3DDevice9* device)
    : m_pkCache(cache), m_pkDevice(device)
{
    m_pkDevice->AddRef();
}

EnD3DXEffectStateManager::~EnD3DXEffectStateManager()
{
    m_pkDevice->Release();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

HRESULT EnD3DXEffectStateManager::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_ID3DXEffectStateManager) {
        *object = static_cast<ID3DXEffectStateManager*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == IID_ZrD3DXConstantStamps) {
        *object = static_cast<ZrD3DXConstantStamps*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

u32 EnD3DXEffectStateManager::AddRef()
{
    return ++m_uReferenceCount;
}

u32 EnD3DXEffectStateManager::Release()
{
    const u32 left = --m_uReferenceCount;
    if (left == 0)
        delete this;
    return left;
}

HRESULT EnD3DXEffectStateManager::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    return m_pkDevice->SetTransform(state, matrix);
}

HRESULT EnD3DXEffectStateManager::SetMaterial(const D3DMATERIAL9* material)
{
    return m_pkDevice->SetMaterial(material);
}

HRESULT EnD3DXEffectStateManager::SetLight(DWORD index, const D3DLIGHT9* light)
{
    return m_pkDevice->SetLight(index, light);
}

HRESULT EnD3DXEffectStateManager::LightEnable(DWORD index, BOOL enable)
{
    return m_pkDevice->LightEnable(index, enable);
}

HRESULT EnD3DXEffectStateManager::SetNPatchMode(float segments)
{
    return m_pkDevice->SetNPatchMode(segments);
}

HRESULT EnD3DXEffectStateManager::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    m_pkCache->SetRenderState(state, value);
    return S_OK;
}

// Vertex-texture samplers (257-260) lie past the cache's 16 stages: they go to the device uncached and do not
// count as a texture stage the effect shader unbinds.
HRESULT EnD3DXEffectStateManager::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= EnDX9RenderStateCache::STAGES) {
        m_pkCache->GetDevice()->SetTexture(stage, texture);
        return S_OK;
    }
    m_pkCache->SetTexture(stage, texture);
    m_iHighestTextureStage = std::max(m_iHighestTextureStage, i32(stage));
    return S_OK;
}

HRESULT EnD3DXEffectStateManager::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= EnDX9RenderStateCache::STAGES)
        m_pkCache->GetDevice()->SetTextureStageState(stage, type, value);
    else
        m_pkCache->SetTextureStageState(stage, type, value);
    return S_OK;
}

HRESULT EnD3DXEffectStateManager::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= EnDX9RenderStateCache::SAMPLERS)
        m_pkCache->GetDevice()->SetSamplerState(sampler, type, value);
    else
        m_pkCache->SetSamplerState(sampler, type, value);
    return S_OK;
}

HRESULT EnD3DXEffectStateManager::SetFVF(DWORD fvf)
{
    m_pkCache->SetFVF(fvf);
    return S_OK;
}

HRESULT EnD3DXEffectStateManager::SetVertexShader(IDirect3DVertexShader9* shader)
{
    m_pkCache->SetVertexShader(shader);
    return S_OK;
}

HRESULT EnD3DXEffectStateManager::SetPixelShader(IDirect3DPixelShader9* shader)
{
    m_pkCache->SetPixelShader(shader);
    return S_OK;
}

// Constants land in the constant cache, which the next commit sends; one past the bank writes nothing.
HRESULT EnD3DXEffectStateManager::SetVertexShaderConstantF(UINT start, const float* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetVertexShaderConstantF(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT EnD3DXEffectStateManager::SetVertexShaderConstantI(UINT start, const int* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetVertexShaderConstantI(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT EnD3DXEffectStateManager::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetVertexShaderConstantB(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT EnD3DXEffectStateManager::SetPixelShaderConstantF(UINT start, const float* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetPixelShaderConstantF(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT EnD3DXEffectStateManager::SetPixelShaderConstantI(UINT start, const int* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetPixelShaderConstantI(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT EnD3DXEffectStateManager::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants && constants->SetPixelShaderConstantB(start, data, count) ? S_OK : D3DERR_INVALIDCALL;
}

u64 EnD3DXEffectStateManager::GetConstantStamp(u32 bank) const
{
    const EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    return constants ? constants->GetStamp(bank) : 0;
}
