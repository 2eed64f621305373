// EnD3D10TextureData: the Direct3D 10 renderer data behind a texture: a 2D texture and the view draws sample it
// through. A rendered texture's is also a render target (its buffer's render-target data, so groups draw into it);
// a source texture's is immutable, made from its pixel data's levels.
#pragma once

#include "engine/frame/EnTexture.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10Renderer;
class EnPixelData;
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
    // Null (the texture keeps none) for a format the device cannot sample: 32-bit RGBA or BGRA (handed over red
    // first) and DXT1, 3 and 5 are taken, with every level of face 0.
    static EnD3D10SourceTextureData* Create(EnTexture* texture, const EnPixelData& pixels, ID3D10Device* device);

private:
    using EnD3D10TextureData::EnD3D10TextureData;
};

class EnD3D10RenderedTextureData : public EnD3D10TextureData
{
public:
    // Null when the format of the texture's preferences or a device object cannot be had; the texture's buffer gets
    // the render-target data.
    static EnD3D10RenderedTextureData* Create(EnRenderedTexture* texture, EnD3D10Renderer* renderer);

private:
    using EnD3D10TextureData::EnD3D10TextureData;
};
