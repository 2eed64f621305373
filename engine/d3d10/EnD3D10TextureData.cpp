// EnD3D10TextureData: rendered textures' device texture, their buffer's render-target data and the sampled view.
#include "engine/d3d10/EnD3D10TextureData.h"

#include "engine/d3d10/EnD3D10BufferData.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/main/EnPixelFormat.h"

#include <utility>
#include <vector>

EnD3D10RenderedTextureData* EnD3D10RenderedTextureData::Create(EnRenderedTexture* texture, EnD3D10Renderer* renderer,
                                                               u32 multiSample)
{
    ID3D10Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!texture || !device)
        return nullptr;
    // A rendered cube map draws into its six face buffers, one array slice each, and is sampled as a cube.
    EnRenderedCubeMap* cube = texture->GetRTTI()->IsKindOf(&EnRenderedCubeMap::ms_RTTI)
                                  ? static_cast<EnRenderedCubeMap*>(texture)
                                  : nullptr;
    const u32 slices = cube ? EnRenderedCubeMap::FACE_COUNT : 1;
    for (u32 i = 0; i < slices; ++i)
        if (!(cube ? cube->GetFaceBuffer(i) : texture->GetBuffer()))
            return nullptr;
    const EnPixelFormat* format = renderer->FindClosestPixelFormat(texture->GetFormatPreferences());
    const u32 dxgi = format ? EnD3D10SystemDesc::GetDXGIFormat(*format) : u32(DXGI_FORMAT_UNKNOWN);
    const u32 support = renderer->QueryFormatSupport(dxgi);
    const u32 needed = D3D10_FORMAT_SUPPORT_RENDER_TARGET | (cube ? u32(D3D10_FORMAT_SUPPORT_TEXTURECUBE) : 0u);
    // Only formats the device renders into and samples (compressed preferences become plain colour).
    const u32 chosen = (support & needed) == needed ? dxgi : u32(DXGI_FORMAT_R8G8B8A8_UNORM);
    const u32 w = texture->GetWidth(), h = texture->GetHeight();
    // The multisample word: sample count << 8 | quality; a count of 0 is one sample.
    const u32 samples = (multiSample >> 8) ? (multiSample >> 8) : 1u, quality = multiSample & 0xFF;
    D3D10_TEXTURE2D_DESC desc{w, h, 1, slices, DXGI_FORMAT(chosen), {samples, quality}, D3D10_USAGE_DEFAULT,
                              D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0,
                              cube ? u32(D3D10_RESOURCE_MISC_TEXTURECUBE) : 0u};
    ID3D10Texture2D* made = nullptr;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &made)) || !made)
        return nullptr;
    EnD3D10RenderedTextureData* data = new EnD3D10RenderedTextureData(w, h);
    data->m_pTexture = made;
    // A cube texture's default view is a cube view.
    bool made_views = SUCCEEDED(device->CreateShaderResourceView(made, nullptr, &data->m_pView));
    for (u32 i = 0; made_views && i < slices; ++i) {
        En2DBuffer* buffer = cube ? cube->GetFaceBuffer(i) : texture->GetBuffer();
        D3D10_RENDER_TARGET_VIEW_DESC face{};
        face.Format = DXGI_FORMAT(chosen);
        face.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
        face.Texture2DArray = {0, i, 1};
        made_views = EnD3D10RenderTargetBufferData::Create(made, buffer, cube ? &face : nullptr) != nullptr;
    }
    if (!made_views) {
        for (u32 i = 0; cube && i < slices; ++i)
            cube->GetFaceBuffer(i)->SetRendererData(nullptr);
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

ID3D10ShaderResourceView* EnD3D10TextureData::ViewOf(const EnTexture* texture)
{
    const auto* data = texture ? dynamic_cast<const EnD3D10TextureData*>(texture->GetRendererData()) : nullptr;
    return data ? data->m_pView : nullptr;
}

EnD3D10SourceTextureData* EnD3D10SourceTextureData::Create(EnTexture* texture, const EnPixelData& pixels,
                                                           ID3D10Device* device, u32 skip)
{
    const EnPixelFormat& format = pixels.GetPixelFormat();
    DXGI_FORMAT dxgi = DXGI_FORMAT_UNKNOWN;
    u32 blockBytes = 0; // 0: four bytes a pixel
    if (format == EnPixelFormat::RGBA32)
        dxgi = DXGI_FORMAT_R8G8B8A8_UNORM;
    else if (format == EnPixelFormat::BGRA32)
        dxgi = DXGI_FORMAT_B8G8R8A8_UNORM;
    else if (format == EnPixelFormat::DXT1)
        dxgi = DXGI_FORMAT_BC1_UNORM, blockBytes = 8;
    else if (format == EnPixelFormat::DXT3)
        dxgi = DXGI_FORMAT_BC2_UNORM, blockBytes = 16;
    else if (format == EnPixelFormat::DXT5)
        dxgi = DXGI_FORMAT_BC3_UNORM, blockBytes = 16;
    // Direct3D 10 samples no blue-first 32-bit format and no alpha, luminance or intensity byte as Direct3D 9 does:
    // those levels are handed over as red-first 32-bit pixels, read as Direct3D 9 reads them.
    enum EWiden : u32 { NONE, SWAP, ALPHA, LUMINANCE, INTENSITY };
    EWiden widen = NONE;
    if (format == EnPixelFormat::BGRA32)
        widen = SWAP;
    else if (format == EnPixelFormat::A8)
        widen = ALPHA;
    else if (format == EnPixelFormat::L8)
        widen = LUMINANCE;
    else if (format == EnPixelFormat::I8)
        widen = INTENSITY;
    if (widen != NONE)
        dxgi = DXGI_FORMAT_R8G8B8A8_UNORM, blockBytes = 0;
    const bool swap = widen != NONE;
    const u32 levels = pixels.GetNumMipmapLevels();
    // A cube map's six faces become the six slices of a cube texture, face-major as Direct3D numbers them.
    const bool cube = texture && texture->GetRTTI()->IsKindOf(&EnSourceCubeMap::ms_RTTI);
    const u32 faces = cube ? EnSourceCubeMap::FACES : 1;
    if (!texture || !device || dxgi == DXGI_FORMAT_UNKNOWN || levels == 0 || levels > 16 || !pixels.GetWidth(0) ||
        !pixels.GetHeight(0) || pixels.GetNumFaces() < faces || (cube && pixels.GetWidth(0) != pixels.GetHeight(0)))
        return nullptr;
    // The largest levels skipped, never the last.
    const u32 first = skip < levels ? skip : levels - 1, kept = levels - first;
    std::vector<std::vector<u8>> swapped(swap ? size_t(kept) * faces : 0);
    D3D10_SUBRESOURCE_DATA initial[16 * EnSourceCubeMap::FACES] = {};
    for (u32 face = 0; face < faces; ++face)
        for (u32 k = 0; k < kept; ++k) {
            const u32 l = first + k;
            const u32 w = pixels.GetWidth(l), h = pixels.GetHeight(l);
            const u32 pitch = blockBytes ? ((w + 3) / 4) * blockBytes : w * 4;
            const u32 rows = blockBytes ? (h + 3) / 4 : h;
            const u32 sourceBytes = widen == ALPHA || widen == LUMINANCE || widen == INTENSITY ? 1 : 4;
            // The level must hold what the pitch and rows say.
            const u8* from = pixels.GetPixels(l, face);
            if (!from || u64(blockBytes ? pitch : w * sourceBytes) * rows > pixels.GetSizeInBytes(l))
                return nullptr;
            const u32 sub = face * kept + k;
            initial[sub] = {from, pitch, 0};
            if (swap) {
                std::vector<u8>& to = swapped[sub];
                to.resize(size_t(pitch) * rows);
                for (size_t i = 0; i < size_t(w) * h; ++i) {
                    u8* p = &to[i * 4];
                    if (widen == SWAP) {
                        p[0] = from[i * 4 + 2], p[1] = from[i * 4 + 1], p[2] = from[i * 4], p[3] = from[i * 4 + 3];
                    } else {
                        const u8 v = from[i];
                        p[0] = p[1] = p[2] = widen == ALPHA ? 0 : v;
                        p[3] = widen == LUMINANCE ? 0xFF : v;
                    }
                }
                initial[sub].pSysMem = to.data();
            }
        }
    D3D10_TEXTURE2D_DESC desc{pixels.GetWidth(first), pixels.GetHeight(first), kept, faces, dxgi, {1, 0},
                              D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0,
                              cube ? UINT(D3D10_RESOURCE_MISC_TEXTURECUBE) : 0u};
    ID3D10Texture2D* made = nullptr;
    if (FAILED(device->CreateTexture2D(&desc, initial, &made)) || !made)
        return nullptr;
    EnD3D10SourceTextureData* data = new EnD3D10SourceTextureData(desc.Width, desc.Height);
    data->m_pTexture = made;
    if (FAILED(device->CreateShaderResourceView(made, nullptr, &data->m_pView))) {
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

EnD3D10DynamicTextureData* EnD3D10DynamicTextureData::Create(EnTexture* texture, u32 width, u32 height,
                                                             ID3D10Device* device)
{
    if (!texture || !device || !width || !height)
        return nullptr;
    // The texture shaders read, and its staging twin the CPU writes (kept between locks: a lock that writes part
    // of the picture leaves the rest as it was).
    D3D10_TEXTURE2D_DESC desc{width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                              D3D10_BIND_SHADER_RESOURCE, 0, 0};
    ID3D10Texture2D* made = nullptr;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &made)) || !made)
        return nullptr;
    EnD3D10DynamicTextureData* data = new EnD3D10DynamicTextureData(width, height);
    data->m_pTexture = made;
    desc.Usage = D3D10_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &data->m_pStaging)) || !data->m_pStaging ||
        FAILED(device->CreateShaderResourceView(made, nullptr, &data->m_pView))) {
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

const EnPixelFormat& EnD3D10DynamicTextureData::GetPixelFormat()
{
    static const EnPixelFormat s_kFormat = EnPixelFormat::CreateFromMasks(32, 0xFFu, 0xFF00u, 0xFF0000u, 0u);
    return s_kFormat;
}

void* EnD3D10DynamicTextureData::Lock(i32& pitch)
{
    pitch = 0;
    D3D10_MAPPED_TEXTURE2D mapped{};
    if (m_pMapped || !m_pTexture || !m_pStaging || FAILED(m_pStaging->Map(0, D3D10_MAP_WRITE, 0, &mapped)) ||
        !mapped.pData)
        return nullptr;
    m_pMapped = static_cast<u8*>(mapped.pData);
    m_uPitch = mapped.RowPitch;
    pitch = i32(mapped.RowPitch);
    return m_pMapped;
}

bool EnD3D10DynamicTextureData::Unlock()
{
    if (!m_pMapped)
        return false;
    for (u32 y = 0; y < m_uHeight; ++y) {
        u8* row = m_pMapped + size_t(y) * m_uPitch;
        for (u32 x = 0; x < m_uWidth; ++x)
            row[x * 4 + 3] = 0xFF;
    }
    m_pMapped = nullptr;
    m_pStaging->Unmap(0);
    // The whole staging texture, whatever part of it the lock wrote.
    ID3D10Device* device = nullptr;
    m_pTexture->GetDevice(&device);
    if (!device)
        return false;
    device->CopyResource(m_pTexture, m_pStaging);
    device->Release();
    return true;
}

EnD3D10DynamicTextureData::~EnD3D10DynamicTextureData()
{
    if (m_pStaging)
        m_pStaging->Release();
}

EnD3D10TextureData::~EnD3D10TextureData()
{
    if (m_pView)
        m_pView->Release();
    if (m_pTexture)
        m_pTexture->Release();
}
