// EnD3D10FragmentShader: the Direct3D 10 shader of a fragment material: the passes, SM4 programs and constant maps
// the material fills, and per mesh each pass slot's texture found by its map code (a texturing-property map, a
// decal or shader map) or object code (a texture effect), sampled with that map's or effect's filter, clamp and
// anisotropy.
#pragma once

#include "engine/d3d10/EnD3D10Pass.h"
#include "engine/material/EnShader.h"

class EnDynamicEffectState;
class EnPropertyState;

class EnD3D10FragmentShader : public EnD3D10Shader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10FragmentShader", &EnD3D10Shader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit EnD3D10FragmentShader(EnMaterialDescriptor* pkDescriptor);
    ~EnD3D10FragmentShader() override;

    bool IsGeneratedShader() const { return true; }
    EnShaderInstanceDescriptor* GetShaderInstanceDescriptor() override { return &m_kInstance; }

    // Every slot of every pass gets the texture its codes name for the call (null when the mesh lacks it); 0.
    u32 UpdatePipeline(void* pvCall) override;
    // How a slot's texture is sampled: the engine's filter and clamp codes and the anisotropy (nearest, clamped on
    // both axes, 1 without a map).
    struct Sampling
    {
        u32 m_uFilter = 0, m_uClamp = 0, m_uAnisotropy = 1;
    };
    // The texture of a slot's map code and object code for these properties and effects; null when absent. The
    // sampling of its map or effect goes into pkSampling when given.
    static EnTexture* ResolveSlot(u32 uMapCode, u16 uObjectCode, const EnPropertyState* pkProperties,
                                  const EnDynamicEffectState* pkEffects, Sampling* pkSampling = nullptr);

private:
    EnFragmentShaderInstanceDescriptor m_kInstance;
};

// The shader of the shadow-write materials: a fragment shader that, while the renderer's shadow cull flip is on,
// swaps the working cull mode front <-> back after the base's render states, so casters write their back faces.
class EnD3D10ShadowWriteShader : public EnD3D10FragmentShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10ShadowWriteShader", &EnD3D10FragmentShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit EnD3D10ShadowWriteShader(EnMaterialDescriptor* pkDescriptor) : EnD3D10FragmentShader(pkDescriptor) {}

    u32 PreProcessPipeline(void* pvCall) override;
    // The process-wide shadow cull flip (on after start-up).
    static void SetCullFlip(bool bOn) { ms_bCullFlip = bOn; }
    static bool GetCullFlip() { return ms_bCullFlip; }

private:
    static inline bool ms_bCullFlip = true;
};
