// EnD3D10TextureData: the Direct3D 10 renderer data behind a rendered texture: a 2D texture that is both a render
// target (its buffer's render-target data, so groups draw into it) and a shader resource (the view draws sample).
#pragma once

#include "engine/frame/EnTexture.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10Renderer;
class EnRenderedTexture;

class EnD3D10RenderedTextureData : public EnTexture::RendererData
{
public:
    // Null when the format of the texture's preferences or a device object cannot be had; the texture's buffer gets
    // the render-target data.
    static EnD3D10RenderedTextureData* Create(EnRenderedTexture* texture, EnD3D10Renderer* renderer);
    // The view a draw samples a texture through: null for a texture without this renderer's data.
    static ID3D10ShaderResourceView* ViewOf(const EnTexture* texture);
    ~EnD3D10RenderedTextureData() override;

    ID3D10Texture2D* GetTexture() const { return m_pTexture; }
    ID3D10ShaderResourceView* GetView() const { return m_pView; }

private:
    EnD3D10RenderedTextureData(u32 width, u32 height) : RendererData(width, height) {}
    ID3D10Texture2D* m_pTexture = nullptr;
    ID3D10ShaderResourceView* m_pView = nullptr;
};
