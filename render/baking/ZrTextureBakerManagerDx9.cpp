// ZrTextureBakerManagerDx9: the system-memory read-backs of render targets and the cube-map export.
#include "render/baking/ZrTextureBakerManagerDx9.h"

#include "core/ZrLogger.h"
#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "render/ZrBakingOptions.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

namespace
{
bool IsPowerOfTwoSide(u32 value)
{
    return value && (value & (value - 1)) == 0;
}

IDirect3DDevice9* CurrentDevice()
{
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    return renderer ? renderer->GetD3DDevice() : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureBakerManagerDx9, "ZrTextureBakerManagerDx9", ZrTextureBakerManager,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureBakerManagerDx9, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrTextureBakerManagerDx9::~ZrTextureBakerManagerDx9()
{
    if (m_pSysMem)
        m_pSysMem->Release();
}

bool ZrTextureBakerManagerDx9::Initialize()
{
    if (m_pSysMem)
        return true;
    if (!ZrTextureBakerManager::Initialize())
        return false;
    const u32 w = ZrBakingOptions::GetMaxWidth(), h = ZrBakingOptions::GetMaxHeight();
    IDirect3DDevice9* device = CurrentDevice();
    if (!device || FAILED(device->CreateTexture(w, h, GetLevelCount(), 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                &m_pSysMem, nullptr))) {
        m_pSysMem = nullptr;
        ZR_LOG_ERROR("ZrTextureBakerManager: cannot create a %ux%u sysmem texture\n", w, h);
        return false;
    }
    return true;
}

bool ZrTextureBakerManagerDx9::CopySurface(IDirect3DDevice9* device, IDirect3DSurface9* source,
                                           IDirect3DSurface9* sysmem, u8* dst, u32 width, u32 height)
{
    D3DSURFACE_DESC desc;
    if (!source || !sysmem || FAILED(sysmem->GetDesc(&desc)) || desc.Width < width || desc.Height < height ||
        FAILED(device->GetRenderTargetData(source, sysmem)))
        return false;
    D3DLOCKED_RECT locked;
    if (FAILED(sysmem->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return false;
    for (u32 y = 0; y < height; ++y)
        std::memcpy(dst + size_t(y) * width * 4, static_cast<const u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch),
                    size_t(width) * 4);
    sysmem->UnlockRect();
    return true;
}

bool ZrTextureBakerManagerDx9::ReadLevel(EnRenderedTexture* target, EnPixelData* out, u32 level)
{
    IDirect3DDevice9* device = CurrentDevice();
    const u32 index = GetCurrentFirstLevel() + level;
    if (!device || !m_pSysMem || !target || !out || index >= GetLevelCount() || level >= out->GetNumMipmapLevels())
        return false;
    const u32 w = out->GetWidth(level), h = out->GetHeight(level);
    if (!IsPowerOfTwoSide(w) || !IsPowerOfTwoSide(h) || w > ZrBakingOptions::GetMaxWidth() ||
        h > ZrBakingOptions::GetMaxHeight())
        return false;
    const EnDX92DBufferData* data = EnDX92DBufferData::Of(target->GetBuffer());
    IDirect3DSurface9* level_ = nullptr;
    if (!data || FAILED(m_pSysMem->GetSurfaceLevel(index, &level_)))
        return false;
    const bool ok = CopySurface(device, data->GetSurface(), level_, out->GetPixels(level, 0), w, h);
    level_->Release();
    return ok;
}

bool ZrTextureBakerManagerDx9::ReadBuffer(En2DBuffer* buffer, u8* dst, u32 width, u32 height, bool cube)
{
    IDirect3DDevice9* device = CurrentDevice();
    const EnDX92DBufferData* data = EnDX92DBufferData::Of(buffer);
    if (!device || !data || !data->GetSurface())
        return false;
    IDirect3DSurface9* surface = nullptr;
    IDirect3DTexture9* temporary = nullptr;
    if (!cube && m_pSysMem)
        for (u32 l = 0; l < m_pSysMem->GetLevelCount() && !surface; ++l) {
            D3DSURFACE_DESC desc;
            if (SUCCEEDED(m_pSysMem->GetLevelDesc(l, &desc)) && desc.Width == width && desc.Height == height &&
                FAILED(m_pSysMem->GetSurfaceLevel(l, &surface)))
                surface = nullptr;
        }
    if (!surface) {
        D3DSURFACE_DESC desc;
        data->GetSurface()->GetDesc(&desc);
        if (FAILED(device->CreateTexture(width, height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, &temporary, nullptr)) ||
            FAILED(temporary->GetSurfaceLevel(0, &surface))) {
            if (temporary)
                temporary->Release();
            ZR_LOG_ERROR("ZrTextureBakerManager: cannot create a %ux%u sysmem texture\n", width, height);
            return false;
        }
    }
    const bool ok = CopySurface(device, data->GetSurface(), surface, dst, width, height);
    surface->Release();
    if (temporary)
        temporary->Release();
    return ok;
}

bool ZrTextureBakerManagerDx9::ReadRenderedTexture(EnRenderedTexture* texture, EnPixelData* out)
{
    if (!texture || !out || out->GetWidth(0) != texture->GetWidth() || out->GetHeight(0) != texture->GetHeight())
        return false;
    if (EnRenderedCubeMap* cube = EnDynamicCast<EnRenderedCubeMap>(texture)) {
        if (out->GetNumFaces() != 6)
            return false;
        for (u32 face = 0; face < 6; ++face)
            if (!ReadBuffer(cube->GetFaceBuffer(face), out->GetPixels(0, face), out->GetWidth(0), out->GetHeight(0),
                            true))
                return false;
        return true;
    }
    return ReadBuffer(texture->GetBuffer(), out->GetPixels(0, 0), out->GetWidth(0), out->GetHeight(0), false);
}

bool ZrTextureBakerManagerDx9::ReadCubeFaces(En2DBuffer* const faces[6], EnPixelData* out)
{
    if (!CurrentDevice())
        return ZrTextureBakerManager::ReadCubeFaces(faces, out);
    if (!out || out->GetNumFaces() != 6)
        return false;
    for (u32 face = 0; face < 6; ++face)
        if (!faces[face] || faces[face]->GetWidth() != out->GetWidth(0) ||
            faces[face]->GetHeight() != out->GetHeight(0) ||
            !ReadBuffer(faces[face], out->GetPixels(0, face), out->GetWidth(0), out->GetHeight(0), true))
            return false;
    return true;
}

bool ZrTextureBakerManagerDx9::ExportRenderedCubemap(EnRenderedCubeMap* cube, const ZrPath& path)
{
    if (!EnDX9Renderer::GetDX9Renderer()) {
        ZR_LOG_ERROR("ZrTextureBakerManagerDx9::ExportRenderedCubemap error: the current renderer is not a "
                     "EnDX9Renderer\n");
        return false;
    }
    if (!CurrentDevice()) {
        ZR_LOG_ERROR("ZrTextureBakerManagerDx9::ExportRenderedCubemap error: cannot retrieve a Direct3D device from "
                     "the current renderer\n");
        return false;
    }
    if (!cube || !cube->GetFaceBuffer(0)) {
        ZR_LOG_ERROR("ZrTextureBakerManagerDx9::ExportRenderedCubemap error: QueryInterface failed\n");
        return false;
    }
    En2DBuffer* faces[6];
    for (u32 face = 0; face < 6; ++face)
        faces[face] = cube->GetFaceBuffer(face);
    return ExportCubeFaces(faces, path);
}
