// ZrStripTexel: what a drawn multi-icon frame should read as: the centre texel of frame n of a strip the build
// painted (an uncompressed DDS file below the build tree's gamedata), as 0xRRGGBB; 0xFFFFFFFF when the file does not
// read.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline u32 ZrStripTexel(const std::string& path, u32 frames, u32 frame)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || frames == 0 || frame >= frames)
        return 0xFFFFFFFFu;
    EnMemoryByteStream stream(bytes.data(), static_cast<u32>(bytes.size()));
    EnDdsImageFileReader reader;
    EnPointer<EnPixelData> read(reader.ReadFile(stream, nullptr));
    if (!read)
        return 0xFFFFFFFFu;
    EnPointer<EnDevImageConverter> converter(new EnDevImageConverter);
    EnPointer<EnPixelData> rgba(converter->ConvertPixelData(*read, EnPixelFormat::RGBA32, nullptr, false));
    if (!rgba)
        return 0xFFFFFFFFu;
    const u32 w = rgba->GetWidth(), h = rgba->GetHeight();
    const u32 x = (2 * frame + 1) * w / (2 * frames), y = h / 2;
    const u8* p = rgba->GetPixels(0) + (static_cast<size_t>(y) * w + x) * 4;
    return u32(p[0]) << 16 | u32(p[1]) << 8 | p[2];
}
