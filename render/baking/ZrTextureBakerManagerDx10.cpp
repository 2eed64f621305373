// ZrTextureBakerManagerDx10: the read-backs through the renderer's staging copies and the missing cube-map export.
#include "render/baking/ZrTextureBakerManagerDx10.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnPixelFormat.h"
#include "render/ZrBakingOptions.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
bool IsPowerOfTwoLevelSide(u32 value)
{
    return value && (value & (value - 1)) == 0;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureBakerManagerDx10, "ZrTextureBakerManagerDx10", ZrTextureBakerManager,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureBakerManagerDx10, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

bool ZrTextureBakerManagerDx10::ReadBuffer(En2DBuffer* buffer, u8* dst, u32 width, u32 height,
                                           const EnPixelFormat& format)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer || !buffer || !dst || buffer->GetWidth() < width || buffer->GetHeight() < height)
        return false;
    std::vector<u8> bytes;
    const u32 stride = buffer->GetWidth() * 4;
    if (!renderer->ReadRenderTexture(buffer, bytes) || bytes.size() < size_t(stride) * buffer->GetHeight())
        return false;
    for (u32 y = 0; y < height; ++y)
        std::memcpy(dst + size_t(y) * width * 4, bytes.data() + size_t(y) * stride, size_t(width) * 4);
    // Direct3D 10 targets hold red first; the bakes' pixel data may want blue first.
    const En2DBuffer::RendererData* data = buffer->GetRendererData();
    const EnPixelFormat* source = data ? data->GetPixelFormat() : nullptr;
    if (source && source->GetMask(EnPixelFormat::COMP_RED) != format.GetMask(EnPixelFormat::COMP_RED) &&
        source->GetMask(EnPixelFormat::COMP_RED) == format.GetMask(EnPixelFormat::COMP_BLUE))
        for (size_t i = 0; i < size_t(width) * height; ++i)
            std::swap(dst[i * 4], dst[i * 4 + 2]);
    return true;
}

bool ZrTextureBakerManagerDx10::ReadLevel(EnRenderedTexture* target, EnPixelData* out, u32 level)
{
    const u32 index = GetCurrentFirstLevel() + level;
    if (!target || !out || index >= GetLevelCount() || level >= out->GetNumMipmapLevels() ||
        out->GetBytesPerPixel() != 4)
        return false;
    const u32 w = out->GetWidth(level), h = out->GetHeight(level);
    if (!IsPowerOfTwoLevelSide(w) || !IsPowerOfTwoLevelSide(h) || w > ZrBakingOptions::GetMaxWidth() ||
        h > ZrBakingOptions::GetMaxHeight())
        return false;
    return ReadBuffer(target->GetBuffer(), out->GetPixels(level, 0), w, h, out->GetPixelFormat());
}

bool ZrTextureBakerManagerDx10::ReadRenderedTexture(EnRenderedTexture* texture, EnPixelData* out)
{
    if (!texture || !out || out->GetWidth(0) != texture->GetWidth() || out->GetHeight(0) != texture->GetHeight() ||
        out->GetBytesPerPixel() != 4)
        return false;
    if (EnRenderedCubeMap* cube = EnDynamicCast<EnRenderedCubeMap>(texture)) {
        if (out->GetNumFaces() != 6)
            return false;
        for (u32 face = 0; face < 6; ++face)
            if (!ReadBuffer(cube->GetFaceBuffer(face), out->GetPixels(0, face), out->GetWidth(0), out->GetHeight(0),
                            out->GetPixelFormat()))
                return false;
        return true;
    }
    return ReadBuffer(texture->GetBuffer(), out->GetPixels(0, 0), out->GetWidth(0), out->GetHeight(0),
                      out->GetPixelFormat());
}

bool ZrTextureBakerManagerDx10::ExportRenderedCubemap(EnRenderedCubeMap*, const ZrPath&)
{
    ZR_LOG_WARNING("ZrTextureBakerManagerDx10::ExportRenderedCubemap not implemented yet\n");
    return false;
}
