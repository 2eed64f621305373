// ZrTextureBakerManagerDx10: the Direct3D 10 bake manager: read-backs copy a render target through a staging
// texture (the renderer's ReadRenderTexture) and take the bake's top-left corner; cube maps are not exported.
#pragma once

#include "render/baking/ZrTextureBakerManager.h"

class ZrTextureBakerManagerDx10 : public ZrTextureBakerManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrTextureBakerManagerDx10() = default;
    ~ZrTextureBakerManagerDx10() override = default;

    bool ReadRenderedTexture(EnRenderedTexture* texture, EnPixelData* out) override;
    // Warns "ZrTextureBakerManagerDx10::ExportRenderedCubemap not implemented yet" and fails.
    bool ExportRenderedCubemap(EnRenderedCubeMap* cube, const ZrPath& path) override;
    bool ReadLevel(EnRenderedTexture* target, EnPixelData* out, u32 level) override;

    // The buffer's top-left width x height of 4-byte pixels into dst in the format's channel order; false when it
    // is smaller or cannot be read.
    static bool ReadBuffer(En2DBuffer* buffer, u8* dst, u32 width, u32 height, const EnPixelFormat& format);
};
