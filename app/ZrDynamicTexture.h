// ZrDynamicTexture: the game's handle on an engine texture whose pixels the program rewrites at run time (video
// frames, say); without a texture when its size was 0 or the engine could not make one.
#pragma once

#include "engine/frame/EnDynamicTexture.h"
#include "rtti/ZrRefObject.h"

class ZrDynamicTexture : public ZrRefObject
{
public:
    // 32-bit colour, no alpha, no mipmaps. Users test GetTexture after construction.
    explicit ZrDynamicTexture(u32 width = 0, u32 height = 0);
    ~ZrDynamicTexture() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    EnDynamicTexture* GetTexture() const { return m_spTexture; }
    EnTexture::RendererData* GetRendererData() const;
    // The device texture's format (the 32-bit colour asked for when the renderer keeps no format); null without a
    // texture.
    const EnPixelFormat* GetPixelFormat() const;
    // Null (pitch 0) without a texture.
    void* Lock(i32& pitch);
    void Unlock();

private:
    EnPointer<EnDynamicTexture> m_spTexture;
};
