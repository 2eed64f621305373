// EnRenderedTexture: creation under the renderer's size rules.
#include "engine/frame/EnRenderedTexture.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnColor.h"

EnRenderedTexture* EnRenderedTexture::Create(u32 width, u32 height, EnRenderer* renderer,
                                             const FormatPreferences& prefs, u32 flags)
{
    if (!renderer)
        return nullptr;
    if ((!EnIsPowerOfTwo(width) || !EnIsPowerOfTwo(height)) &&
        !(renderer->GetFlags() & (EnRenderer::CAPS_NONPOW2_TEXT | EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)))
        return nullptr;
    EnRenderedTexture* texture = new EnRenderedTexture();
    texture->m_kFormatPrefs = prefs;
    texture->m_spBuffer = En2DBuffer::Create(width, height);
    if (!renderer->CreateRenderedTextureRendererData(texture, flags)) {
        texture->DeleteThis();
        return nullptr;
    }
    return texture;
}

EnRenderedTexture* EnRenderedTexture::Create(u32 width, u32 height, EnRenderer* renderer, u32 flags)
{
    return Create(width, height, renderer, FormatPreferences(), flags);
}

u32 EnRenderedTexture::GetWidth() const
{
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

u32 EnRenderedTexture::GetHeight() const
{
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}
