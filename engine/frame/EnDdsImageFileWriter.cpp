// EnDdsImageFileWriter: the DDS header fields the reader checks, then the levels of each face; blocks from libsquish.
#include "engine/frame/EnDdsImageFileWriter.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnFile.h"

#include <squish.h>

#include <cstring>

namespace EnDdsWriterLocal
{
constexpr u32 HEADER = 128;
constexpr u32 MAX_SIDE = 16384;

constexpr u32 WriterFourCC(char a, char b, char c, char d)
{
    return u32(u8(a)) | u32(u8(b)) << 8 | u32(u8(c)) << 16 | u32(u8(d)) << 24;
}

void Put(std::vector<u8>& out, u32 offset, u32 value)
{
    std::memcpy(out.data() + offset, &value, 4);
}

u64 StoredLevelSize(u32 stored, u32 w, u32 h)
{
    if (stored == EnDdsImageFileWriter::STORED_BGRA32)
        return u64(w) * h * 4;
    const u64 blocks = u64((w + 3) / 4) * ((h + 3) / 4);
    return blocks * (stored == EnDdsImageFileWriter::STORED_DXT1 ? 8 : 16);
}
} // namespace EnDdsWriterLocal

using namespace EnDdsWriterLocal;

std::vector<u8> EnDdsImageFileWriter::BuildUncompressed(u32 width, u32 height, u32 faces, const u8* pixels)
{
    if (width == 0 || height == 0 || (faces != 1 && faces != 6) || width > MAX_SIDE || height > MAX_SIDE)
        return {};
    const u64 bytes = u64(width) * height * 4 * faces;
    std::vector<u8> out(HEADER + bytes, 0);
    Put(out, 0, 0x20534444); // "DDS "
    Put(out, 4, 124);
    Put(out, 8, 0x1007 | 0x8); // caps, height, width, pixel format, pitch
    Put(out, 12, height);
    Put(out, 16, width);
    Put(out, 20, width * 4);
    Put(out, 76, 32);
    Put(out, 80, 0x41); // RGB with alpha
    Put(out, 88, 32);
    Put(out, 92, 0xFF0000);
    Put(out, 96, 0xFF00);
    Put(out, 100, 0xFF);
    Put(out, 104, 0xFF000000);
    Put(out, 108, faces == 6 ? 0x1000 | 0x8 : 0x1000); // texture, complex for a cube
    Put(out, 112, faces == 6 ? 0x200 | 0xFC00 : 0);    // cube map with all six faces
    if (pixels)
        std::memcpy(out.data() + HEADER, pixels, bytes);
    return out;
}

std::vector<u8> EnDdsImageFileWriter::Build(const EnPixelData& image, u32 stored, bool fast)
{
    const u32 w = image.GetWidth(0), h = image.GetHeight(0);
    const u32 faces = image.GetNumFaces(), levels = image.GetNumMipmapLevels();
    if (image.GetPixelFormat() != EnPixelFormat::RGBA32 || !image.GetStorageBlock() || stored > STORED_DXT5 ||
        w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE || (faces != 1 && faces != 6) || levels == 0)
        return {};
    u64 total = 0;
    for (u32 l = 0; l < levels; ++l)
        total += StoredLevelSize(stored, image.GetWidth(l), image.GetHeight(l));
    std::vector<u8> out(HEADER + total * faces, 0);
    const bool compressed = stored != STORED_BGRA32;
    u32 flags = 0x1007; // caps, height, width, pixel format
    flags |= compressed ? 0x80000 : 0x8; // linear size or pitch
    if (levels > 1)
        flags |= 0x20000;
    Put(out, 0, 0x20534444);
    Put(out, 4, 124);
    Put(out, 8, flags);
    Put(out, 12, h);
    Put(out, 16, w);
    Put(out, 20, compressed ? u32(StoredLevelSize(stored, w, h)) : w * 4);
    Put(out, 28, levels > 1 ? levels : 0);
    Put(out, 76, 32);
    if (compressed) {
        static constexpr u32 CODES[4] = {0, WriterFourCC('D', 'X', 'T', '1'), WriterFourCC('D', 'X', 'T', '3'),
                                         WriterFourCC('D', 'X', 'T', '5')};
        Put(out, 80, 0x4);
        Put(out, 84, CODES[stored]);
    } else {
        Put(out, 80, 0x41);
        Put(out, 88, 32);
        Put(out, 92, 0xFF0000);
        Put(out, 96, 0xFF00);
        Put(out, 100, 0xFF);
        Put(out, 104, 0xFF000000);
    }
    u32 caps = 0x1000;
    if (levels > 1)
        caps |= 0x400008;
    if (faces == 6)
        caps |= 0x8;
    Put(out, 108, caps);
    Put(out, 112, faces == 6 ? 0x200 | 0xFC00 : 0);
    static constexpr int SQUISH_FLAGS[4] = {0, squish::kDxt1, squish::kDxt3, squish::kDxt5};
    u8* at = out.data() + HEADER;
    for (u32 f = 0; f < faces; ++f)
        for (u32 l = 0; l < levels; ++l) {
            const u32 lw = image.GetWidth(l), lh = image.GetHeight(l);
            const u8* src = image.GetPixels(l, f);
            if (compressed) {
                squish::CompressImage(src, int(lw), int(lh), at, SQUISH_FLAGS[stored] |
                                                                  (fast ? squish::kColourRangeFit : squish::kColourClusterFit));
            } else {
                for (u64 t = 0, n = u64(lw) * lh; t < n; ++t) {
                    at[4 * t + 0] = src[4 * t + 2];
                    at[4 * t + 1] = src[4 * t + 1];
                    at[4 * t + 2] = src[4 * t + 0];
                    at[4 * t + 3] = src[4 * t + 3];
                }
            }
            at += StoredLevelSize(stored, lw, lh);
        }
    return out;
}

bool EnDdsImageFileWriter::WriteFile(const char* path, const EnPixelData& image, u32 stored)
{
    const std::vector<u8> bytes = Build(image, stored);
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        ZR_LOG_ERROR("EnDdsImageFileWriter::WriteFile> %s: the image cannot be stored\n", path ? path : "");
        return false;
    }
    EnFile* file = EnFile::Create(path, EnFile::WRITE_ONLY, 0x8000);
    bool ok = file && file->IsGood() && file->Write(bytes.data(), u32(bytes.size())) == bytes.size() && file->Flush();
    delete file;
    if (!ok)
        ZR_LOG_ERROR("EnDdsImageFileWriter::WriteFile> cannot write %s\n", path ? path : "");
    return ok;
}
