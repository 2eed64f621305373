// EnD3D10TextureData: rendered textures' device texture, their buffer's render-target data and the sampled view.
#include "engine/d3d10/EnD3D10TextureData.h"

#include "engine/d3d10/EnD3D10BufferData.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/frame/EnRenderedTexture.h"

EnD3D10RenderedTextureData* EnD3D10RenderedTextureData::Create(EnRenderedTexture* texture, EnD3D10Renderer* renderer)
{
    ID3D10Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!texture || !device || !texture->GetBuffer())
        return nullptr;
    const EnPixelFormat* format = renderer->FindClosestPixelFormat(texture->GetFormatPreferences());
    const u32 dxgi = format ? EnD3D10SystemDesc::GetDXGIFormat(*format) : u32(DXGI_FORMAT_UNKNOWN);
    const u32 support = renderer->QueryFormatSupport(dxgi);
    // Only formats the device renders into and samples (compressed preferences become plain colour).
    const u32 chosen = (support & D3D10_FORMAT_SUPPORT_RENDER_TARGET) ? dxgi : u32(DXGI_FORMAT_R8G8B8A8_UNORM);
    const u32 w = texture->GetWidth(), h = texture->GetHeight();
    D3D10_TEXTURE2D_DESC desc{w, h, 1, 1, DXGI_FORMAT(chosen), {1, 0}, D3D10_USAGE_DEFAULT,
                              D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0, 0};
    ID3D10Texture2D* made = nullptr;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &made)) || !made)
        return nullptr;
    EnD3D10RenderedTextureData* data = new EnD3D10RenderedTextureData(w, h);
    data->m_pTexture = made;
    En2DBuffer* buffer = texture->GetBuffer();
    if (FAILED(device->CreateShaderResourceView(made, nullptr, &data->m_pView)) ||
        !EnD3D10RenderTargetBufferData::Create(made, buffer, nullptr)) {
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

ID3D10ShaderResourceView* EnD3D10RenderedTextureData::ViewOf(const EnTexture* texture)
{
    const auto* data = texture ? dynamic_cast<const EnD3D10RenderedTextureData*>(texture->GetRendererData()) : nullptr;
    return data ? data->m_pView : nullptr;
}

EnD3D10RenderedTextureData::~EnD3D10RenderedTextureData()
{
    if (m_pView)
        m_pView->Release();
    if (m_pTexture)
        m_pTexture->Release();
}
