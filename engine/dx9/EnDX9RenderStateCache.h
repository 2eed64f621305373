// EnDX9RenderStateCache: the one path of every Direct3D 9 state change: it remembers what the device was last sent
// (render, stage and sampler states, textures, shaders, declaration) and calls the device only on a real change;
// it turns the engine's properties into render states and keeps the baseline every frame starts from.
#pragma once

#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnRefObject.h"
#include "platform/d3d9/ZrD3D9.h"

#include <algorithm>
#include <unordered_map>

class EnAlphaProperty;
class EnFogProperty;
class EnMaterialProperty;
class EnPropertyState;
class EnStencilProperty;
class EnZBufferProperty;
class EnColor;

class EnDX9RenderStateCache : public EnRefObject
{
public:
    static constexpr u32 UNSET = 0x7FFFFFFF;
    static constexpr u32 STAGES = 16;
    static constexpr u32 SAMPLERS = 16;
    struct Pair
    {
        u32 m_uCurrent = UNSET;
        u32 m_uSaved = UNSET;
    };
    // A material property's Direct3D copy, hung on the property and rebuilt when its revision moves on.
    struct MaterialRecord
    {
        D3DMATERIAL9 m_kMaterial{};
        u32 m_uRevision = 0;
    };

    // The device is referenced; stage and sampler counts bound the baseline.
    static EnDX9RenderStateCache* Create(IDirect3DDevice9* device, const D3DCAPS9& caps, bool hasDepthBuffer);
    ~EnDX9RenderStateCache() override;
    void UpdateCaps(const D3DCAPS9& caps, bool hasDepthBuffer);

    void SetRenderState(D3DRENDERSTATETYPE state, u32 value);
    u32 GetRenderState(D3DRENDERSTATETYPE state) const { return m_akRender[state].m_uCurrent; }
    void SetTextureStageState(u32 stage, D3DTEXTURESTAGESTATETYPE type, u32 value);
    void SetSamplerState(u32 sampler, D3DSAMPLERSTATETYPE type, u32 value);
    void SetTexture(u32 stage, IDirect3DBaseTexture9* texture);
    void SetVertexShader(IDirect3DVertexShader9* shader);
    void SetPixelShader(IDirect3DPixelShader9* shader);
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    // An FVF in place of the declaration (effects set them): sent when a declaration was set since the last one or
    // the FVF differs; 0 sends nothing.
    void SetFVF(u32 fvf);
    u32 GetLastFVF() const { return m_uLastFVF; }
    void ForgetTexture(IDirect3DBaseTexture9* texture);
    void ForgetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);

    void ApplyPropertyState(const EnPropertyState& state);
    void ApplyAlpha(const EnAlphaProperty& alpha);
    void ApplyZBuffer(const EnZBufferProperty& zbuffer);
    void ApplyStencil(const EnStencilProperty& stencil);
    void ApplyFog(const EnFogProperty& fog);
    // Sends SetMaterial only for another property or a property edited since its copy was made.
    void ApplyMaterial(const EnMaterialProperty& material);
    // Frees the property's record; the cache's current material forgets it.
    void ReleaseMaterialRecord(const EnMaterialProperty& material);
    const MaterialRecord* GetCurrentMaterialRecord() const { return m_pkMaterialRecord; }
    void UpdateNormalizeNormals(f32 uniformScale);

    void InitRenderStates();
    void SaveRenderStates();
    void RestoreRenderStates();
    void InvalidateShaderCache();

    // The Direct3D blend factor of an alpha property's blend function (ONE for one outside the table).
    static u32 GetAlphaBlendFactor(u32 function);
    // 0xFF000000 | r << 16 | g << 8 | b, each channel the low 8 bits of trunc(c x 255).
    static u32 PackColor(f32 r, f32 g, f32 b);

    // Camera depth range and fog limits, set by the renderer.
    void SetCameraRange(f32 nearPlane, f32 farPlane)
    {
        m_fCameraNear = nearPlane;
        m_fCameraFar = farPlane;
        m_fCameraRange = farPlane - nearPlane;
    }
    f32 GetCameraNear() const { return m_fCameraNear; }
    f32 GetCameraFar() const { return m_fCameraFar; }
    f32 GetCameraRange() const { return m_fCameraRange; }
    void SetMaxFogValue(f32 value);
    f32 GetMaxFogValue() const { return m_fMaxFogValue; }
    f32 GetFogMaxComplement() const { return m_fFogMaxComplement; }
    u32 GetLeftRightSwap() const { return m_uLeftRightSwap; }
    void SetLeftRightSwap(u32 swap) { m_uLeftRightSwap = swap; }
    bool IsTableFogUsable() const { return (m_uFlags & 1) != 0; }
    u32 GetFogColorPacked() const { return m_uFogColorPacked; }
    u32 GetVertexBlend(u32 index) const { return index < 5 ? m_auVertexBlend[index] : 0; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }

    // What the state sets, stage blocks and passes compare against: the cached value (UNSET when never sent) and
    // the previous-value slot a saved state restores from.
    Pair* GetRenderStatePair(D3DRENDERSTATETYPE state)
    {
        return u32(state) < ZR_D3D_RENDER_STATE_COUNT ? &m_akRender[state] : nullptr;
    }
    u32 GetTextureStageState(u32 stage, D3DTEXTURESTAGESTATETYPE type) const
    {
        return stage < STAGES && u32(type) < ZR_D3D_STAGE_STATE_COUNT
                   ? m_akStage[stage * ZR_D3D_STAGE_STATE_COUNT + type].m_uCurrent
                   : UNSET;
    }
    u32 GetSamplerState(u32 sampler, D3DSAMPLERSTATETYPE type) const
    {
        return sampler < SAMPLERS && u32(type) < ZR_D3D_SAMPLER_STATE_COUNT
                   ? m_akSampler[sampler * ZR_D3D_SAMPLER_STATE_COUNT + type].m_uCurrent
                   : UNSET;
    }
    IDirect3DBaseTexture9* GetTexture(u32 stage) const { return stage < STAGES ? m_apkTextures[stage] : nullptr; }
    IDirect3DVertexShader9* GetVertexShader() const { return m_pkVertexShader; }
    IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    // Null also when no declaration was ever set (see IsVertexDeclarationSet).
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkDeclaration; }
    bool IsVertexDeclarationSet() const { return m_bDeclarationValid; }
    // Fixed-function stages and samplers of the device.
    u32 GetStageCount() const { return m_uStages; }
    u32 GetSamplerCount() const { return m_uSamplers; }
    // Every stage from the first mark on holds no texture, COLOROP and ALPHAOP DISABLE and no texture transform;
    // every sampler from the second holds no texture. A change to a stage or texture above a mark raises it.
    u32 GetLiveStageCount() const { return m_uLiveStages; }
    u32 GetLiveTextureCount() const { return m_uLiveTextures; }
    // After the stages and samplers from uFirst on were disabled and emptied.
    void LowerLiveMarks(u32 uFirst)
    {
        m_uLiveStages = std::min(m_uLiveStages, uFirst);
        m_uLiveTextures = std::min(m_uLiveTextures, uFirst);
    }
    // The constants of the next draw; the draw commits them once.
    EnDX9ShaderConstantCache* GetShaderConstantCache() const { return m_pkConstants; }
    void CommitShaderConstants()
    {
        if (m_pkConstants)
            m_pkConstants->Commit(m_pkDevice);
    }

private:
    EnDX9RenderStateCache() = default;

    u32 m_uFlags = 0;
    u32 m_auVertexBlend[5] = {D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS, D3DVBF_3WEIGHTS};
    f32 m_fCameraNear = 0.0f, m_fCameraFar = 0.0f, m_fCameraRange = 0.0f;
    f32 m_fFogMaxComplement = 0.0f;
    f32 m_fMaxFogValue = 1.0f;
    f32 m_afFogColor[3] = {};
    u32 m_uFogColorPacked = 0;
    u32 m_uLeftRightSwap = 0;
    MaterialRecord* TakeMaterialRecord(const EnMaterialProperty& material, bool& refreshed);

    const MaterialRecord* m_pkMaterialRecord = nullptr;
    bool m_bMaterialDirty = true;
    // Every record made, so that the cache's end unhooks them from their properties.
    std::unordered_map<const EnMaterialProperty*, MaterialRecord*> m_kMaterialRecords;
    // A material given up on a loading thread purges its record there while the renderer draws: the records, the
    // map and the current record are changed only under this lock.
    EnCriticalSection m_kMaterialLock;
    u32 m_uZEnableDefault = 1;
    u32 m_uStages = 8;
    u32 m_uSamplers = 16;
    Pair m_akRender[ZR_D3D_RENDER_STATE_COUNT];
    Pair m_akStage[STAGES * ZR_D3D_STAGE_STATE_COUNT];
    Pair m_akSampler[SAMPLERS * ZR_D3D_SAMPLER_STATE_COUNT];
    IDirect3DBaseTexture9* m_apkTextures[STAGES] = {};
    u32 m_uLiveStages = STAGES;
    u32 m_uLiveTextures = STAGES;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    bool m_bDeclarationValid = false;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    u32 m_uLastFVF = 0;
    D3DCAPS9 m_kCaps{};
    IDirect3DDevice9* m_pkDevice = nullptr;
    EnDX9ShaderConstantCache* m_pkConstants = nullptr;
};
