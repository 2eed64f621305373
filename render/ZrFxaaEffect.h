// ZrFxaaEffect: the anti-aliasing post-processing effect: one pass of fast approximate anti-aliasing over an
// intermediate texture the size of the output, with the material its quality setting names ("FXAA_Low",
// "FXAA_Medium", "FXAA_High"); quality 0 adds no pass.
#pragma once

#include "render/ZrPostProcessingClick.h"
#include "render/ZrPostProcessingEffect.h"

class EnMaterial;
class EnRenderedTexture;

class ZrFxaaEffect : public ZrPostProcessingEffect
{
public:
    // Sets "avScreenSizeInv" from the target size and the three FXAA tuning constants from their settings, read at
    // every call.
    class Constants : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
    };

    ZrFxaaEffect();
    ~ZrFxaaEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The clicks, then the texture's renderer data, the texture, its group and the material; without a renderer
    // only the clicks (one line).
    void ReleaseResources() override;

    EnRenderedTexture* GetIntermediateTexture() const;
    EnRenderTargetGroup* GetIntermediateGroup() const;
    EnMaterial* GetMaterial() const;
    u32 GetQuality() const;

protected:
    EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override;
    // The quality setting differs from the one of the last build.
    bool IsDirtyInternal() override;

private:
    struct State;
    State* m_pState;
};
