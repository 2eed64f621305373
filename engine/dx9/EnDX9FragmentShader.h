// EnDX9FragmentShader: the Direct3D 9 shader of a fragment material: passes, programs, constant maps and one stage
// per sampler the generated programs declare, each stage's texture found per mesh (a texturing-property map, a
// texture effect or a shadow map). EnDX9ShadowWriteShader adds the cull mode used while shadow maps are drawn.
#pragma once

#include "engine/dx9/EnD3DShader.h"

class EnD3DSamplerStage;
class EnDynamicEffectState;
class EnPropertyState;
class EnDX9Renderer;
class EnTexture;
class EnTextureEffect;

class EnDX9FragmentShader : public EnD3DShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9FragmentShader", &EnD3DShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Where a stage's texture comes from: effect selectors (high byte of the selector, number in the low byte)
    // and the texturing-property maps of the source flags (bits 20-23; bits 24-27 decal or shader map n).
    enum ESelector : u16
    {
        SELECTOR_ENVIRONMENT_MAP = 8,
        SELECTOR_PROJECTED_LIGHT = 9,
        SELECTOR_PROJECTED_SHADOW = 10,
        SELECTOR_FOG_MAP = 11,
        SELECTOR_POINT_SHADOW = 12,
        SELECTOR_DIRECTIONAL_SHADOW = 13,
        SELECTOR_SPOT_SHADOW = 14,
        SELECTOR_PSSM_SLOT = 15,
    };
    static constexpr u32 SOURCE_MAP_SHIFT = 20;
    static constexpr u32 SOURCE_LIST_SHIFT = 24;
    static constexpr u32 SOURCE_LIST_DECAL = 1;
    static constexpr u32 SOURCE_LIST_SHADER = 2;
    static constexpr u32 SOURCE_COORDINATE_SETUP = 0x10000000u;

    explicit EnDX9FragmentShader(EnMaterialDescriptor* pkDescriptor);
    ~EnDX9FragmentShader() override;

    bool IsGeneratedShader() const { return true; }
    bool EnsureInitialized() { return IsInitialized() || Initialize(); }

    //-----------------------------------------------------------------------------
    // what the fragment material fills
    //-----------------------------------------------------------------------------
    bool AcceptsGeneratedPrograms() const override { return true; }
    bool AppendRenderPass(u32& uPass) override;
    // keepSource / keepDestination leave that blend factor out of the pass's state set.
    bool SetAlphaOverride(u32 uPass, bool bAlphaBlend, bool bKeepSource, u32 uSource, bool bKeepDestination,
                          u32 uDestination) override;
    bool SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType) override;
    // Kind 0 the vertex map, 1 the pixel map, made empty when absent; null for other kinds or an invalid pass.
    EnShaderConstantMap* GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap) override;
    // A stage at the pass's next stage number, its source taken from the sampler's name and index n.
    bool AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char* pcVariable,
                              u32 uObjectIndex) override;
    EnShaderInstanceDescriptor* GetShaderInstanceDescriptor() override { return &m_kInstance; }

    //-----------------------------------------------------------------------------
    // per mesh
    //-----------------------------------------------------------------------------
    // Every stage of every pass gets its texture, filtering, clamping and anisotropy for the call.
    u32 UpdatePipeline(void* pvCall) override;
    // The stage's source for a sampler name and index; false leaves the stage without one.
    static bool ClassifySampler(const char* pcName, u32 uIndex, u32& uSourceFlags, u16& uSelector);
    // The texture a stage takes for the call's effects and properties (null when its source is missing), with the
    // filter mode, clamp mode and maximum anisotropy to use.
    static EnTexture* ResolveStage(const EnD3DSamplerStage& kStage, const EnDynamicEffectState* pkEffects,
                                   const EnPropertyState* pkProperties, u32& uFilter, u32& uClamp,
                                   u32& uAnisotropy, const EnTextureEffect** ppkEffect = nullptr);
    // The texture-coordinate generator of a texture effect's coordinate type (0 world parallel, 1 world
    // perspective, 2 sphere map, 3 specular cube map, 4 diffuse cube map): the stage's coordinate source, its
    // transform flags and its own matrix, camera space into the effect's projection; false for another type.
    static bool GenerateTextureCoordinates(const EnTextureEffect& kEffect, EnD3DSamplerStage& kStage, bool bSave,
                                           const EnDX9Renderer* pkRenderer);

private:
    EnFragmentShaderInstanceDescriptor m_kInstance;
};

class EnDX9ShadowWriteShader : public EnDX9FragmentShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9ShadowWriteShader", &EnDX9FragmentShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit EnDX9ShadowWriteShader(EnMaterialDescriptor* pkDescriptor) : EnDX9FragmentShader(pkDescriptor) {}

    // The base's answer; with the cull override on, the cull mode from the stencil draw mode and the mirroring flag.
    u32 PreProcessPipeline(void* pvCall) override;
    // The cull mode (D3DCULL) for a stencil draw mode 0-3 and the render-state cache's left-right swap.
    static u32 GetCullMode(u32 uDrawMode, bool bLeftRightSwap);
    static void SetCullOverride(bool bOn) { ms_bCullOverride = bOn; }
    static bool GetCullOverride() { return ms_bCullOverride; }

private:
    static bool ms_bCullOverride;
};
