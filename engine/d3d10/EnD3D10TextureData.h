// EnD3D10TextureData: the Direct3D 10 renderer data behind a texture: a 2D texture and the view draws sample it
// through. A rendered texture's is also a render target (its buffer's render-target data, so groups draw into it);
// a source texture's is immutable, made from its pixel data's levels.
#pragma once

#include "engine/frame/EnTexture.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10Renderer;
class EnPixelData;
class EnPixelFormat;
class EnRenderedTexture;

class EnD3D10TextureData : public EnTexture::RendererData
{
public:
    // The view a draw samples a texture through: null for a texture without this renderer's data.
    static ID3D10ShaderResourceView* ViewOf(const EnTexture* texture);
    ~EnD3D10TextureData() override;

    ID3D10Texture2D* GetTexture() const { return m_pTexture; }
    ID3D10ShaderResourceView* GetView() const { return m_pView; }

protected:
    EnD3D10TextureData(u32 width, u32 height) : RendererData(width, height) {}
    ID3D10Texture2D* m_pTexture = nullptr;
    ID3D10ShaderResourceView* m_pView = nullptr;
};

class EnD3D10SourceTextureData : public EnD3D10TextureData
{
public:
    // Null (the texture keeps none) for a format the device cannot sample: 32-bit RGBA, DXT1, 3 and 5 are taken,
    // BGRA, A8, L8 and I8 widened to red-first 32-bit pixels, with every level of face 0; a cube map's (square, six
    // faces) every level of each face, a cube texture sampled through a cube view.
    // The skip count of largest levels is left out (never the last level).
    static EnD3D10SourceTextureData* Create(EnTexture* texture, const EnPixelData& pixels, ID3D10Device* device,
                                            u32 skip = 0);

private:
    using EnD3D10TextureData::EnD3D10TextureData;
};

// A dynamic texture: red-first 32-bit pixels its writers fill between Lock and Unlock in a staging twin of the
// texture shaders read; Unlock copies the whole twin over. Writers write no alpha (the format reports none), so
// Unlock makes every pixel opaque.
class EnD3D10DynamicTextureData : public EnD3D10TextureData
{
public:
    ~EnD3D10DynamicTextureData() override;
    static EnD3D10DynamicTextureData* Create(EnTexture* texture, u32 width, u32 height, ID3D10Device* device);
    // Red, green and blue in the low three bytes, no alpha.
    static const EnPixelFormat& GetPixelFormat();
    // Null (and pitch 0) while locked already or when the map fails.
    void* Lock(i32& pitch);
    bool Unlock();

private:
    using EnD3D10TextureData::EnD3D10TextureData;
    ID3D10Texture2D* m_pStaging = nullptr;
    u8* m_pMapped = nullptr;
    u32 m_uPitch = 0;
};

class EnD3D10RenderedTextureData : public EnD3D10TextureData
{
public:
    // Null when the format of the texture's preferences or a device object cannot be had; the texture's buffer gets
    // the render-target data. The multisample word is (sample count << 8) | quality; a count of 0 is one sample.
    static EnD3D10RenderedTextureData* Create(EnRenderedTexture* texture, EnD3D10Renderer* renderer,
                                              u32 multiSample = 0x100);

private:
    using EnD3D10TextureData::EnD3D10TextureData;
};
