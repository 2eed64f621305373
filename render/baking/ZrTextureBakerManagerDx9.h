// ZrTextureBakerManagerDx9: the Direct3D 9 bake manager: read-backs copy render targets into a system-memory
// texture of the largest bake with its whole chain of levels (a temporary one for other sizes and cube maps).
#pragma once

#include "platform/d3d9/ZrD3D9.h"
#include "render/baking/ZrTextureBakerManager.h"

class ZrTextureBakerManagerDx9 : public ZrTextureBakerManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrTextureBakerManagerDx9() = default;
    ~ZrTextureBakerManagerDx9() override;

    bool ReadRenderedTexture(EnRenderedTexture* texture, EnPixelData* out) override;
    bool ExportRenderedCubemap(EnRenderedCubeMap* cube, const ZrPath& path) override;
    // The level targets, then the system-memory texture (A8R8G8B8, every level).
    bool Initialize() override;
    bool ReadLevel(EnRenderedTexture* target, EnPixelData* out, u32 level) override;
    bool ReadCubeFaces(En2DBuffer* const faces[6], EnPixelData* out) override;

    IDirect3DTexture9* GetSystemMemoryTexture() const { return m_pSysMem; }

private:
    // The render target's surface into the system-memory surface of the same size, then its rows into dst.
    static bool CopySurface(IDirect3DDevice9* device, IDirect3DSurface9* source, IDirect3DSurface9* sysmem, u8* dst,
                            u32 width, u32 height);
    // A buffer's surface into dst through the level of the system-memory texture of its size, else a temporary one.
    bool ReadBuffer(En2DBuffer* buffer, u8* dst, u32 width, u32 height, bool cube);

    IDirect3DTexture9* m_pSysMem = nullptr;
};
