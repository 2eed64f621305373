// EnDynamicTexture: a texture whose pixels the application writes at run time: created through the current
// renderer, which makes the device texture, then locked, written row by row and unlocked. Never streamed.
#pragma once

#include "engine/frame/EnTexture.h"

class EnDynamicTexture : public EnTexture
{
    EN_DECLARE_RTTI(EnDynamicTexture)

public:
    // Null without a renderer, for sides that are 0 or not powers of two when the renderer cannot take them, and
    // when the renderer cannot make the device texture.
    static EnDynamicTexture* Create(u32 uWidth, u32 uHeight, const FormatPreferences& kPrefs, bool bFlag);

    // The pixels and the row pitch in bytes; null (pitch 0) when the renderer cannot lock them.
    void* Lock(i32& iPitch);
    bool Unlock();

    // The device's size once its data exist, else the size asked for.
    u32 GetWidth() const override;
    u32 GetHeight() const override;
    bool GetFlag() const { return m_bFlag; }

private:
    EnDynamicTexture(u32 uWidth, u32 uHeight) : m_uWidth(uWidth), m_uHeight(uHeight) {}

    u32 m_uWidth;
    u32 m_uHeight;
    bool m_bFlag = false; // given at creation and handed to the renderer with the texture
};
