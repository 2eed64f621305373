// ZrTestDdsPicture: small DDS pictures of given RGBA texels for the texture, bake and presentation tests, written
// through the texture utilities' one DDS writer as the game writes its own.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "engine/frame/EnPixelData.h"
#include "render/baking/ZrTextureUtils.h"

#include <cstring>
#include <filesystem>
#include <system_error>

// rgba holds faces * width * height texels (R, G, B, A), face after face; null makes them all 0. One level; the
// folder is made when missing. False when the writer refuses.
inline bool ZrTestSaveDds(const std::filesystem::path& path, u32 width, u32 height, u32 faces, const u8* rgba)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    EnPointer<EnPixelData> data(new EnPixelData(width, height, EnPixelFormat::RGBA32, 1, faces));
    const size_t face = size_t(width) * height * 4;
    for (u32 f = 0; f < faces; ++f) {
        if (rgba)
            std::memcpy(data->GetPixels(0, f), rgba + f * face, face);
        else
            std::memset(data->GetPixels(0, f), 0, face);
    }
    ZrString16 text;
    text.FromUtf8(path.string().c_str());
    return ZrTextureUtils::SaveTexture(ZrPath(text), data);
}
