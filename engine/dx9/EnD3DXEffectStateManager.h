// EnD3DXEffectStateManager: the engine's ID3DXEffectStateManager: an effect pass's states, textures and shaders go
// through the renderer's render-state cache (only changes reach the device), its constants into the shader-constant
// cache, and the highest texture stage bound is kept for the effect shader's unbinding.
#pragma once

#include "platform/d3d9/ZrD3DXEffect.h"

#include <atomic>

class EnDX9Renderer;
class EnDX9RenderStateCache;

class EnD3DXEffectStateManager final : public ID3DXEffectStateManager, public ZrD3DXConstantStamps
{
public:
    // The process-wide manager; made on the renderer's cache and device when there is none (null without them).
    static EnD3DXEffectStateManager* GetInstance(EnDX9Renderer* renderer);
    static EnD3DXEffectStateManager* PeekInstance() { return ms_pkInstance; }

    void ResetHighestTextureStage() { m_iHighestTextureStage = -1; }
    i32 GetHighestTextureStage() const { return m_iHighestTextureStage; }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    u32 AddRef() override;
    u32 Release() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetNPatchMode(float segments) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    // The shader-constant cache's stamps (0 without the cache).
    u64 GetConstantStamp(u32 bank) const override;

private:
    EnD3DXEffectStateManager(EnDX9RenderStateCache* cache, IDirect3DDevice9* device);
    ~EnD3DXEffectStateManager() override;

    static EnD3DXEffectStateManager* ms_pkInstance;
    i32 m_iHighestTextureStage = -1;
    std::atomic<u32> m_uReferenceCount{0};
    EnDX9RenderStateCache* m_pkCache;
    IDirect3DDevice9* m_pkDevice;
};
