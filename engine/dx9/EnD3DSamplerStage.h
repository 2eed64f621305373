// EnD3DSamplerStage: one texture slot of a pass: its stage number, texture, texture-coordinate transform and its
// block of texture-stage and sampler states; stages and blocks are pooled. Also the disabling of stages a pass
// leaves empty.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnDX9Renderer;
class EnDX9RenderStateCache;
class EnGlobalConstantEntry;
class EnTexture;
struct IDirect3DDevice9;

// Texture-stage states 0-32 and sampler slots 0-13, each set in the plain or the saved list.
class EnD3DStageStateBlock
{
public:
    static constexpr u32 STAGE_STATE_COUNT = 33;
    static constexpr u32 SAMPLER_SLOT_COUNT = 14;
    enum EList : u8
    {
        LIST_NONE = 0,
        LIST_PLAIN = 1,
        LIST_SAVED = 2,
    };

    // Larger states and slots are ignored.
    void SetTextureStageState(u32 uState, u32 uValue, bool bSave);
    bool GetTextureStageState(u32 uState, u32& uValue, bool& bSave) const;
    void SetSamplerState(u32 uSlot, u32 uValue, bool bSave);
    bool GetSamplerState(u32 uSlot, u32& uValue, bool& bSave) const;
    void ClearTextureStageStates();
    void ClearSamplerStates();
    // Stage states below the device's fixed-function stage count, then sampler states, each only when the cache
    // holds another value.
    void Apply(u32 uStage) const;
    u32 GetTextureStageStateCount(u32 eList) const { return eList == LIST_SAVED ? m_uStageSaved : m_uStagePlain; }
    u32 GetSamplerStateCount(u32 eList) const { return eList == LIST_SAVED ? m_uSamplerSaved : m_uSamplerPlain; }
    // The Direct3D sampler state of a slot (slot 13 has none: 0).
    static u32 SamplerStateOfSlot(u32 uSlot);

    u8 m_uPooled = 0;

private:
    u32 m_auStage[STAGE_STATE_COUNT] = {};
    u8 m_auStageList[STAGE_STATE_COUNT] = {};
    u32 m_auSampler[SAMPLER_SLOT_COUNT] = {};
    u8 m_auSamplerList[SAMPLER_SLOT_COUNT] = {};
    u32 m_uStagePlain = 0, m_uStageSaved = 0, m_uSamplerPlain = 0, m_uSamplerSaved = 0;
    // One bit per listed state and slot: Apply visits only those.
    u64 m_uStageBits = 0;
    u32 m_uSamplerBits = 0;
};

class EnD3DSamplerStage : public EnRefObject
{
public:
    // Transform sources in the top four bits of the transform flags.
    static constexpr u32 TRANSFORM_SOURCE_OWN_PLAIN = 0;
    static constexpr u32 TRANSFORM_SOURCE_GLOBAL = 1;
    static constexpr u32 TRANSFORM_SOURCE_OWN = 2;
    // Sampler slots the helpers set.
    enum ESlot : u32
    {
        SLOT_ADDRESSU = 0,
        SLOT_ADDRESSV = 1,
        SLOT_MAGFILTER = 4,
        SLOT_MINFILTER = 5,
        SLOT_MIPFILTER = 6,
        SLOT_MAXANISOTROPY = 9,
    };

    // A stage from the pool, one reference held by the caller.
    static EnD3DSamplerStage* Create();
    static void CreatePool();
    static void DestroyPool();
    // The renderer (and a reference on its device) the stages apply against; null clears.
    static void SetRenderer(EnDX9Renderer* pkRenderer);
    static EnDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    // From stage uFirst: fixed-function stages get no texture and disabled colour and alpha, samplers no texture.
    static void DisableStages(u32 uFirst);

    EnD3DSamplerStage();
    ~EnD3DSamplerStage() override;
    // A pooled stage is cleared and goes back to the pool.
    void DeleteThis() override;

    u32 GetStage() const { return m_uStage; }
    void SetStage(u32 u) { m_uStage = u; }
    EnTexture* GetTexture() const { return m_pkTexture; }
    void SetTexture(EnTexture* pk) { m_pkTexture = pk; }
    u32 GetSourceFlags() const { return m_uSourceFlags; }
    void SetSourceFlags(u32 u) { m_uSourceFlags = u; }
    EnD3DStageStateBlock& GetStateBlock() { return *m_pkBlock; }
    const EnD3DStageStateBlock& GetStateBlock() const { return *m_pkBlock; }
    u32 GetTransformFlags() const { return m_uTransformFlags; }
    void SetTransformFlags(u32 u) { m_uTransformFlags = u; }
    // Holds a registration of the named global 4x4 matrix; a null name lets go.
    bool SetGlobalTransform(const EnFixedString& kName);
    const EnFixedString& GetGlobalTransformName() const { return m_kGlobalTransform; }
    // Row-major, Direct3D layout.
    f32* GetOwnTransform() { return m_afOwnTransform; }
    u16 GetEffectSelector() const { return m_uEffectSelector; }
    void SetEffectSelector(u16 u) { m_uEffectSelector = u; }
    bool GetUseTransform() const { return m_uUseTransform != 0; }
    void SetUseTransform(bool b) { m_uUseTransform = b ? 1 : 0; }
    bool IsPooled() const { return m_uPooled != 0; }

    // Clamp modes 0-3, filter modes 0-6 from the renderer's tables (plain list); anisotropy capped by the device.
    void SetClampMode(u32 uMode);
    void SetFilterMode(u32 uMode);
    void SetMaxAnisotropy(u32 uMaximum);
    // Block states, coordinate index, texture (with the mipmap and power-of-two rules), texture transform.
    bool Apply();

private:
    void Clear();
    const f32* TransformSource() const;

    u32 m_uStage = 0;
    EnTexture* m_pkTexture = nullptr;
    u32 m_uSourceFlags = 0;
    EnD3DStageStateBlock* m_pkBlock = nullptr;
    u32 m_uTransformFlags = 0;
    EnFixedString m_kGlobalTransform;
    EnGlobalConstantEntry* m_pkGlobalTransform = nullptr;
    f32 m_afOwnTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    u16 m_uEffectSelector = 0;
    u8 m_uUseTransform = 0;
    u8 m_uPooled = 0;

    static EnDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static EnDX9RenderStateCache* ms_pkRenderState;
};
