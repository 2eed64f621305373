// EnRenderedTexture: a texture whose contents are produced by rendering: it owns the 2D buffer of its size from
// which render target groups are built; the renderer makes its device data.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnTexture.h"

class EnRenderer;

class EnRenderedTexture : public EnTexture
{
    EN_DECLARE_RTTI(EnRenderedTexture)

public:
    // Null without a renderer, for sides that are 0 or not powers of two unless the renderer reports 0x08 or 0x04,
    // and when the renderer cannot make the device data.
    static EnRenderedTexture* Create(u32 width, u32 height, EnRenderer* renderer, const FormatPreferences& prefs,
                                     u32 flags = 0);
    static EnRenderedTexture* Create(u32 width, u32 height, EnRenderer* renderer, u32 flags = 0);

    // The buffer's size, 0 without one.
    u32 GetWidth() const override;
    u32 GetHeight() const override;
    En2DBuffer* GetBuffer() const { return m_spBuffer; }

protected:
    EnRenderedTexture() = default;

    EnPointer<En2DBuffer> m_spBuffer;
};
