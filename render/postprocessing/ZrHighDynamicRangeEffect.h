// ZrHighDynamicRangeEffect: the high-dynamic-range post-processing effect. The scene renders into a full-size
// (floating-point with tone mapping) texture; a chain of half-size log-luminance downscales measures its brightness,
// two 1 x 1 textures adapt it over time in turn, a bright pass and a second chain of downscales feed a Gaussian bloom
// of two to four layers, and the last passes tone-map the scene into the output and add the bloom.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/material/EnMaterial.h"
#include "render/ZrPostProcessingClick.h"
#include "render/ZrPostProcessingEffect.h"
#include "scene/ZrSampleKernel.h"

#include <vector>

class EnRenderer;

class ZrHighDynamicRangeEffect : public ZrPostProcessingEffect
{
public:
    // The settings that shape the build; a change rebuilds the chain.
    struct Settings
    {
        bool m_bBloom = false;
        f32 m_fBlurSigma = 0.0f;
        u32 m_uDownscaleCount = 0;
        u32 m_uLayerCount = 0;
        bool m_bToneMapping = true;
        bool m_bSquareTextures = false;

        // By the bloom quality; false with one line for a quality above 3.
        static bool Read(Settings& out);
        bool operator==(const Settings& other) const;
        bool operator!=(const Settings& other) const { return !(*this == other); }
    };

    // One level of a downscale chain: its texture, the bloom blur's second texture of the same size, and the group
    // drawing into the first.
    class RenderTarget : public ZrRefObject
    {
    public:
        EnPointer<EnRenderedTexture> m_spTexture;
        EnPointer<EnRenderedTexture> m_spSecondTexture;
        EnPointer<EnRenderTargetGroup> m_spGroup;
    };

    // Draws its click on even frames (flag true) or odd ones (false).
    class FrameParityValidator : public EnRenderClickValidator
    {
    public:
        explicit FrameParityValidator(bool even) : m_bEven(even) {}
        bool ValidateClick(EnRenderClick* click, u32 frameId) override;
        bool IsEven() const { return m_bEven; }

    private:
        bool m_bEven;
    };

    class LumWeightsSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
    };
    class BrightThresholdSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
    };
    class LumMinSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
    };
    // The exposure constants and, in texture slot 1, the adapted luminance of the frame's parity.
    class ExposureSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        ExposureSetter(EnRenderedTexture* even, EnRenderedTexture* odd) : m_pEven(even), m_pOdd(odd) {}
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;

    private:
        EnRenderedTexture* m_pEven;
        EnRenderedTexture* m_pOdd;
    };
    // The adaptation limits: the frame time times the settings, or the whole luminance range right after a reset.
    class AdaptationSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
        void Update(ZrUpdateContext& context) override;
        void Reset() override { m_bGradual = false; }
        bool IsGradual() const { return m_bGradual; }

    private:
        f32 m_fTimeStep = 0.0f;
        bool m_bGradual = true;
    };
    // The blend factor and, per layer, the scale of the screen coordinates that covers the layer's texture.
    class BloomCompositeSetter : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        static constexpr u32 MAX_LAYERS = 4;
        struct Layer
        {
            f32 m_fScaleU;
            f32 m_fScaleV;
            char m_acName[16];
        };
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
        // Layer n (1 to 4) in texture slot n with constant "fShader<n>Scale"; false with four layers already.
        bool AddLayer(ZrPostProcessingClick* click, EnTexture* texture, f32 scaleU, f32 scaleV);
        u32 GetLayerCount() const { return m_uLayers; }
        const Layer& GetLayer(u32 index) const { return m_akLayers[index]; }

    private:
        Layer m_akLayers[MAX_LAYERS] = {};
        u32 m_uLayers = 0;
    };

    class Impl;

    ZrHighDynamicRangeEffect();
    ~ZrHighDynamicRangeEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The clicks, then every texture's renderer data and the textures, materials, depth buffer and scene group.
    void ReleaseResources() override;
    // Whether the current build tone-maps (the sky asks it).
    bool IsToneMappingEnabled() const;
    Impl* GetImpl() const { return m_pImpl; }

protected:
    EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override;
    bool IsDirtyInternal() override;

private:
    Impl* m_pImpl;
};

class ZrHighDynamicRangeEffect::Impl
{
public:
    enum EMaterial : u32
    {
        MATERIAL_BRIGHT,
        MATERIAL_TONEMAPPED_BRIGHT,
        MATERIAL_BLOOM_DOWNSCALE,
        MATERIAL_BLUR,
        MATERIAL_BLOOM_COMPOSITE,
        MATERIAL_BLIT,
        MATERIAL_TONEMAPPING,
        MATERIAL_FIRST_LUMINANCE,
        MATERIAL_LUMINANCE_DOWNSCALE,
        MATERIAL_ADAPTATION,
        MATERIAL_COUNT
    };

    explicit Impl(ZrHighDynamicRangeEffect* effect) : m_pEffect(effect) {}

    bool Configure();
    bool LoadMaterials();
    // An empty texture slot gets a new texture; then a one-buffer group with the depth buffer (a compatible new one
    // without).
    bool CreateRenderTarget(EnPointer<EnRenderedTexture>& texture, EnPointer<EnRenderTargetGroup>& group, u32 width,
                            u32 height, u32 layout, EnDepthStencilBuffer* depthStencil);
    bool AddDownscaleStep(bool luminance, u32 minimumSide);
    bool CreateAdaptLuminanceClicks();
    bool CreateBloomBlurClicks();
    bool CreateFinalClicks();
    // 0 is the smallest bloom target; null with one line past the largest.
    RenderTarget* GetLowestTexture(u32 index) const;
    EnRenderTargetGroup* Build(EnRenderTargetGroup* output);
    void Release();

    EnPointer<EnRenderTargetGroup> m_kSceneGroup;
    EnPointer<EnRenderedTexture> m_kSceneTexture;
    std::vector<ZrRefPtr<RenderTarget>> m_aBloomTargets;
    std::vector<ZrRefPtr<RenderTarget>> m_aLuminanceTargets;
    EnPointer<EnRenderedTexture> m_akAdaptedLuminance[2];
    EnPointer<EnMaterial> m_akMaterials[MATERIAL_COUNT];
    EnRenderer* m_pRenderer = nullptr;
    EnRenderTargetGroup* m_pOutput = nullptr;
    EnPointer<EnDepthStencilBuffer> m_kDepthStencil;
    std::vector<ZrRefPtr<ZrSampleKernel>> m_aKernels;
    // The groups of the adaptation and blur passes' own targets (the clicks do not hold theirs).
    std::vector<EnPointer<EnRenderTargetGroup>> m_aTemporaryGroups;
    Settings m_kSettings;
    u32 m_uBlurRadius = 0;
    u32 m_uBloomLayers = 0;
    ZrHighDynamicRangeEffect* m_pEffect;
};
