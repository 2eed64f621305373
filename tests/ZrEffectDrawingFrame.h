// ZrEffectDrawingFrame: what the drawing tests of post-processing effects share: a black and white picture as the
// scene's texture, the scene blitted into what the effect answers as its input, then the effect's clicks as the
// post-processing stage draws them, and the frame read back (saved as a PNG under BTV_DX9_SHOT_DIR when it is set).
#pragma once

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnRefObject.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "platform/ZrTypes.h"
#include "render/ZrPostProcessingClick.h"
#include "render/ZrPostProcessingEffect.h"

#include <cstddef>
#include <cstdlib>
#include <string>

class ZrEffectDrawingFrame
{
public:
    // A width x height picture, white where bWhite(x, y) and black elsewhere, as an uncompressed texture without
    // mipmaps; pixels keeps the picture the texture was made from.
    template <class White>
    static EnSourceTexture* MakePattern(EnPointer<EnPixelData>& pixels, u32 uWidth, u32 uHeight, White bWhite)
    {
        pixels = new EnPixelData(uWidth, uHeight, EnPixelFormat::RGBA32, 1, 1);
        for (u32 y = 0; y < uHeight; ++y)
            for (u32 x = 0; x < uWidth; ++x) {
                u8* p = pixels->GetPixels(0) + (size_t(y) * uWidth + x) * 4;
                p[0] = p[1] = p[2] = bWhite(x, y) ? 255 : 0;
                p[3] = 255;
            }
        const EnTexture::FormatPreferences prefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                                 EnTexture::MIPMAP_NO};
        return EnSourceTexture::Create(pixels, prefs);
    }

    // Begins the frame: the scene into the effect's input for output (the frame when null), then every click of the
    // effect its validator lets draw. False when the effect answers no input or the frame does not begin.
    bool DrawEffect(EnDX9Renderer* pkRenderer, ZrPostProcessingEffect& kEffect, EnSourceTexture* pkScene,
                    EnRenderTargetGroup* pkOutput = nullptr)
    {
        m_spScene = pkScene;
        EnRenderTargetGroup* input =
            kEffect.UpdateClicks(pkOutput ? pkOutput : pkRenderer->GetDefaultRenderTargetGroup());
        m_spSceneClick = new ZrPostProcessingClick("Scene", EnSingleShaderMaterial::Create("Blit", false), 1.0f, 1.0f);
        m_spSceneClick->SetTexture(0, m_spScene);
        m_spSceneClick->SetRenderTargetGroup(input);
        if (!input || !pkRenderer->BeginFrame())
            return false;
        m_spSceneClick->Render(1);
        for (u32 i = 0; i < kEffect.GetClickCount(); ++i) {
            EnRenderClick* click = kEffect.GetClick(i);
            if (!click->GetValidator() || click->GetValidator()->ValidateClick(click, 1))
                click->Render(1);
        }
        return true;
    }

    // Ends a begun frame: back on the frame's own group when the last click drew elsewhere, the frame read back (and
    // saved as shot), then ended and displayed.
    static EnPointer<EnPixelData> Finish(EnDX9Renderer* pkRenderer, const char* pcShot)
    {
        if (pkRenderer->GetCurrentRenderTargetGroup() != pkRenderer->GetDefaultRenderTargetGroup()) {
            pkRenderer->EndUsingRenderTargetGroup();
            pkRenderer->BeginUsingDefaultRenderTargetGroup(0);
        }
        EnPointer<EnPixelData> pixels = pkRenderer->TakeScreenShot(nullptr, nullptr);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            pkRenderer->SaveScreenShot((std::string(dir) + "/" + pcShot).c_str(), 1);
        pkRenderer->EndUsingRenderTargetGroup();
        pkRenderer->EndFrame();
        pkRenderer->DisplayFrame();
        return pixels;
    }

private:
    EnPointer<EnSourceTexture> m_spScene;
    EnPointer<ZrPostProcessingClick> m_spSceneClick;
};
