// EnDynamicTexture: creation through the renderer, with its check of the sides, and locking.
#include "engine/frame/EnDynamicTexture.h"

#include "engine/frame/EnRenderer.h"

namespace
{
bool IsPowerOfTwo(u32 u)
{
    return u != 0 && (u & (u - 1)) == 0;
}
} // namespace

EnDynamicTexture* EnDynamicTexture::Create(u32 uWidth, u32 uHeight, const FormatPreferences& kPrefs, bool bFlag)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (!pkRenderer)
        return nullptr;
    if ((!IsPowerOfTwo(uWidth) || !IsPowerOfTwo(uHeight)) &&
        !(pkRenderer->GetFlags() & (EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT | EnRenderer::CAPS_NONPOW2_TEXT)))
        return nullptr;
    EnDynamicTexture* pk = new EnDynamicTexture(uWidth, uHeight);
    pk->m_kFormatPrefs = kPrefs;
    pk->m_bFlag = bFlag;
    if (!pkRenderer->CreateDynamicTextureRendererData(pk)) {
        pk->DeleteThis();
        return nullptr;
    }
    return pk;
}

void* EnDynamicTexture::Lock(i32& iPitch)
{
    iPitch = 0;
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer && m_pkRendererData ? pkRenderer->LockDynamicTexture(m_pkRendererData, iPitch) : nullptr;
}

bool EnDynamicTexture::Unlock()
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer && m_pkRendererData && pkRenderer->UnLockDynamicTexture(m_pkRendererData);
}

u32 EnDynamicTexture::GetWidth() const
{
    return m_pkRendererData ? m_pkRendererData->GetWidth() : m_uWidth;
}

u32 EnDynamicTexture::GetHeight() const
{
    return m_pkRendererData ? m_pkRendererData->GetHeight() : m_uHeight;
}
