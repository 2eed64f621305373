// ZrTextureUtils: the replacement pictures, the block compressor over libsquish, the DDS and scene-file writers and
// the pixel-data swap of a live texture.
#include "render/baking/ZrTextureUtils.h"

#include "app/ZrEsfManager.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnMemAllocator.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <squish.h>

#include <cstring>

namespace
{
void SquishCompressBlock(const u8* rgba, int mask, void* block, int flags)
{
    squish::CompressMasked(rgba, mask, block, flags);
}

constexpr u32 FourCC(char a, char b, char c, char d)
{
    return u32(u8(a)) | u32(u8(b)) << 8 | u32(u8(c)) << 16 | u32(u8(d)) << 24;
}

void Put(std::vector<u8>& out, u32 offset, u32 value)
{
    std::memcpy(out.data() + offset, &value, 4);
}

// Which bytes of a source pixel are red, green, blue and alpha (4 for a constant 255).
struct SourceReader
{
    u32 m_uBytes;
    u8 m_auIndex[4];
};

bool ChooseReader(const EnPixelFormat& format, SourceReader& out, bool log = true)
{
    const u32 r = format.GetMask(EnPixelFormat::COMP_RED), g = format.GetMask(EnPixelFormat::COMP_GREEN);
    const u32 b = format.GetMask(EnPixelFormat::COMP_BLUE), a = format.GetMask(EnPixelFormat::COMP_ALPHA);
    const u32 bits = format.m_uBitsPerPixel;
    if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0)
        out = bits == 32 ? SourceReader{4, {2, 1, 0, 4}} : SourceReader{3, {0, 1, 2, 4}};
    else if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0xFF000000)
        out = {4, {2, 1, 0, 3}};
    else if (r == 0xFF && g == 0xFF00 && b == 0xFF0000 && a == 0)
        out = {3, {2, 1, 0, 4}};
    else if (r == 0xFF && g == 0xFF00 && b == 0xFF0000 && a == 0xFF000000)
        out = {4, {0, 1, 2, 3}};
    else if (r == 0xFF00 && g == 0xFF0000 && b == 0xFF000000 && a == 0xFF)
        out = {4, {1, 2, 3, 0}};
    else {
        if (log)
                ZR_LOG_ERROR("CompressPixelData failed: unsupported input pixel format with R:%08X G:%08X B:%08X A:%08X\n",
                         r, g, b, a);
        return false;
    }
    return true;
}

const char* ExtensionOf(const ZrPath& path, ZrString8& storage)
{
    storage = ZrToUtf8(path);
    const char* text = storage.CStr();
    const char* dot = std::strrchr(text, '.');
    const char* slash = std::strpbrk(dot ? dot : text, "/\\");
    return dot && !slash ? dot + 1 : "";
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? char(*a + 32) : *a;
        if (ca != *b)
            return false;
    }
    return *a == *b;
}

// Every level and face of a readable layout into RGBA32 or RGB24; null for another layout or a short source.
EnPixelData* ConvertReadable(const EnPixelData& data, bool alpha)
{
    SourceReader reader;
    const u32 pixelBytes = data.GetPixelFormat().m_uBitsPerPixel / 8;
    if (!ChooseReader(data.GetPixelFormat(), reader, false) || pixelBytes < reader.m_uBytes || !data.GetStorageBlock())
        return nullptr;
    const u32 levels = data.GetNumMipmapLevels(), faces = data.GetNumFaces(), outBytes = alpha ? 4 : 3;
    EnPixelData* out = new EnPixelData(data.GetWidth(0), data.GetHeight(0),
                                       alpha ? EnPixelFormat::RGBA32 : EnPixelFormat::RGB24, levels, faces);
    for (u32 f = 0; f < faces; ++f)
        for (u32 l = 0; l < levels; ++l) {
            const u64 texels = u64(data.GetWidth(l)) * data.GetHeight(l);
            const u8* src = data.GetPixels(l, f);
            u8* dst = out->GetPixels(l, f);
            if (!src || !dst || data.GetSizeInBytes(l) < texels * pixelBytes ||
                out->GetSizeInBytes(l) < texels * outBytes) {
                delete out;
                return nullptr;
            }
            for (u64 t = 0; t < texels; ++t)
                for (u32 c = 0; c < outBytes; ++c)
                    dst[t * outBytes + c] = reader.m_auIndex[c] < 4 ? src[t * pixelBytes + reader.m_auIndex[c]] : 255;
        }
    return out;
}

bool SaveEsf(const ZrPath& path, EnPixelData* data)
{
    const ZrString8 utf8 = ZrToUtf8(path);
    ZrEsfManager* manager = ZrEsfManager::Instance();
    EnStream* stream = manager ? manager->AcquireStream(0) : new EnStream();
    stream->AddTopObject(data);
    u8* buffer = nullptr;
    u32 size = 0;
    bool ok = stream->SaveToMemory(buffer, size);
    if (!ok)
        ZR_LOG_ERROR("ZrTextureUtils: Cannot save %s: %s\n", utf8.CStr(), stream->GetLastErrorMessage());
    else if (!ZrFileSystem::WriteFileReplacing(path, buffer, size)) {
        ZR_LOG_ERROR("ZrTextureUtils: Cannot open %s for writing\n", utf8.CStr());
        ok = false;
    }
    if (buffer)
        EnMemFree(buffer);
    stream->ClearError();
    stream->Reset();
    if (manager)
        manager->ReleaseStream(0, stream);
    else
        delete stream;
    return ok;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrTextureUtils, "ZrTextureUtils", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureUtils, 0,
                     nullptr)

ZrTextureUtils* ZrTextureUtils::s_pInstance = nullptr;
ZrTextureUtils::BlockCompressor ZrTextureUtils::ms_pfnCompressBlock = &SquishCompressBlock;

ZrTextureUtils::ZrTextureUtils()
{
    static const f32 COLOURS[REPLACEMENT_COUNT][4] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {0.7f, 0.7f, 1.0f, 1.0f}};
    for (u32 i = 0; i < REPLACEMENT_COUNT; ++i) {
        EnPixelData* data =
            new EnPixelData(REPLACEMENT_SIZE, REPLACEMENT_SIZE, EnPixelFormat::RGBA32, REPLACEMENT_LEVELS, 1);
        if (!data || !data->GetStorageBlock()) {
            ZR_LOG_FATAL("Cannot create some replacement pixel data\n");
            continue;
        }
        u8 bytes[4];
        for (u32 c = 0; c < 4; ++c)
            bytes[c] = u8(COLOURS[i][c] * 255.0f); // truncated toward zero: 0.7 gives 178
        u8* pixels = data->GetPixels(0, 0);
        for (u64 t = 0, n = data->GetFaceSize() / 4; t < n; ++t)
            std::memcpy(pixels + 4 * t, bytes, 4);
        m_aspReplacements[i] = data;
    }
}

ZrTextureUtils::~ZrTextureUtils() = default;

void ZrTextureUtils::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrTextureUtils();
}

void ZrTextureUtils::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

EnPixelData* ZrTextureUtils::GetReplacementPixelData(u32 index) const
{
    return index < REPLACEMENT_COUNT ? static_cast<EnPixelData*>(m_aspReplacements[index]) : nullptr;
}

EnTexture* ZrTextureUtils::GetDummyTexture() const
{
    if (!m_spDummy)
        m_spDummy = GetReplacementTexture(REPLACEMENT_DUMMY);
    return m_spDummy;
}

EnSourceTexture* ZrTextureUtils::GetReplacementTexture(u32 index) const
{
    EnPixelData* data = GetReplacementPixelData(index);
    return data ? EnSourceTexture::Create(data, EnTexture::FormatPreferences()) : nullptr;
}

int ZrTextureUtils::GetSquishFlags(ECompressFormat format, u32 quality)
{
    int method = 0;
    switch (format) {
    case COMPRESS_DXT1: method = squish::kDxt1; break;
    case COMPRESS_DXT3: method = squish::kDxt3; break;
    case COMPRESS_DXT5: method = squish::kDxt5; break;
    default: return 0;
    }
    const int fit = quality == 0   ? squish::kColourRangeFit
                    : quality == 1 ? squish::kColourClusterFit
                                   : squish::kColourIterativeClusterFit;
    return method | fit;
}

EnPointer<EnPixelData> ZrTextureUtils::CompressPixelData(EnPixelData* data, ECompressFormat format, u32 quality)
{
    if (!data) {
        ZR_LOG_ERROR("ZrTextureUtils::CompressPixelData has NULL pPixelData\n");
        return EnPointer<EnPixelData>();
    }
    if (format == COMPRESS_RGBA || format == COMPRESS_RGB) {
        // The layouts the block reader takes are converted here, so every bake's read-back converts.
        if (EnPixelData* converted = ConvertReadable(*data, format == COMPRESS_RGBA))
            return EnPointer<EnPixelData>(converted);
        EnImageConverter* converter = EnImageConverter::GetImageConverter();
        if (!converter)
            return EnPointer<EnPixelData>();
        const EnPixelFormat& target = format == COMPRESS_RGBA ? EnPixelFormat::RGBA32 : EnPixelFormat::RGB24;
        return EnPointer<EnPixelData>(
            converter->ConvertPixelData(*data, target, nullptr, data->GetNumMipmapLevels() > 1));
    }
    SourceReader reader;
    if (!ChooseReader(data->GetPixelFormat(), reader))
        return EnPointer<EnPixelData>();
    const u32 levels = data->GetNumMipmapLevels(), faces = data->GetNumFaces();
    if (!data->GetStorageBlock() || levels == 0 || faces == 0 || data->GetWidth(0) == 0 || data->GetHeight(0) == 0)
        return EnPointer<EnPixelData>();
    const u32 pixelBytes = data->GetPixelFormat().m_uBitsPerPixel / 8;
    if (pixelBytes < reader.m_uBytes) {
        ZR_LOG_ERROR("CompressPixelData failed: %u-bit pixels are too small for their masks\n",
                     u32(data->GetPixelFormat().m_uBitsPerPixel));
        return EnPointer<EnPixelData>();
    }
    const EnPixelFormat& target = format == COMPRESS_DXT1   ? EnPixelFormat::DXT1
                                  : format == COMPRESS_DXT3 ? EnPixelFormat::DXT3
                                                            : EnPixelFormat::DXT5;
    EnPointer<EnPixelData> out(new EnPixelData(data->GetWidth(0), data->GetHeight(0), target, levels, faces));
    if (!out->GetStorageBlock() || out->GetNumMipmapLevels() != levels)
        return EnPointer<EnPixelData>();
    const int flags = GetSquishFlags(format, quality);
    const u32 blockBytes = format == COMPRESS_DXT1 ? 8 : 16;
    // A block like the last one compresses to the same bytes: flat areas (a recorded bake's clear colour, a
    // picture's plain background) are fitted once.
    u8 lastRgba[64] = {};
    int lastMask = -1;
    const u8* lastBlock = nullptr;
    for (u32 f = 0; f < faces; ++f)
        for (u32 l = 0; l < levels; ++l) {
            const u32 w = data->GetWidth(l), h = data->GetHeight(l);
            const u64 pitch = u64(w) * pixelBytes;
            const u8* src = data->GetPixels(l, f);
            u8* dst = out->GetPixels(l, f);
            const u64 need = pitch * h, blocks = u64((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
            if (!src || !dst || data->GetSizeInBytes(l) < need || out->GetSizeInBytes(l) < blocks)
                return EnPointer<EnPixelData>();
            // A level of one colour (every recorded bake) gives each block shape the same bytes: each shape is
            // fitted once, from the block the loop below would have read.
            if (need > pixelBytes && std::memcmp(src, src + pixelBytes, need - pixelBytes) == 0) {
                u8 whole[64];
                for (u32 t = 0; t < 16; ++t)
                    for (u32 c = 0; c < 4; ++c)
                        whole[4 * t + c] = reader.m_auIndex[c] < 4 ? src[reader.m_auIndex[c]] : 255;
                int shapes[4] = {-1, -1, -1, -1};
                u8 fitted[4][16];
                for (u32 by = 0; by < h; by += 4)
                    for (u32 bx = 0; bx < w; bx += 4) {
                        const u32 cols = w - bx < 4 ? w - bx : 4, rows = h - by < 4 ? h - by : 4;
                        int mask = 0;
                        for (u32 py = 0; py < rows; ++py)
                            mask |= ((1 << cols) - 1) << (4 * py);
                        u32 shape = 0;
                        while (shapes[shape] != -1 && shapes[shape] != mask)
                            ++shape;
                        if (shapes[shape] == -1) {
                            u8 rgba[64] = {};
                            for (u32 t = 0; t < 16; ++t)
                                if (mask & (1 << t))
                                    std::memcpy(rgba + 4 * t, whole + 4 * t, 4);
                            ms_pfnCompressBlock(rgba, mask, fitted[shape], flags);
                            shapes[shape] = mask;
                        }
                        std::memcpy(dst, fitted[shape], blockBytes);
                        dst += blockBytes;
                    }
                // The shapes' bytes go with this scope: the next level's first block is fitted.
                lastBlock = nullptr;
                continue;
            }
            for (u32 by = 0; by < h; by += 4)
                for (u32 bx = 0; bx < w; bx += 4) {
                    u8 rgba[64] = {};
                    int mask = 0;
                    for (u32 py = 0; py < 4; ++py)
                        for (u32 px = 0; px < 4; ++px) {
                            const u32 x = bx + px, y = by + py;
                            if (x >= w || y >= h)
                                continue;
                            const u8* pixel = src + y * pitch + u64(x) * pixelBytes;
                            u8* at = rgba + 4 * (py * 4 + px);
                            for (u32 c = 0; c < 4; ++c)
                                at[c] = reader.m_auIndex[c] < 4 ? pixel[reader.m_auIndex[c]] : 255;
                            mask |= 1 << (py * 4 + px);
                        }
                    if (lastBlock && mask == lastMask && std::memcmp(rgba, lastRgba, sizeof(rgba)) == 0) {
                        std::memcpy(dst, lastBlock, blockBytes);
                    } else {
                        ms_pfnCompressBlock(rgba, mask, dst, flags);
                        std::memcpy(lastRgba, rgba, sizeof(rgba));
                        lastMask = mask;
                    }
                    lastBlock = dst;
                    dst += blockBytes;
                }
        }
    return out;
}

std::vector<u8> ZrTextureUtils::BuildDds(const EnPixelData& data)
{
    const u32 levels = data.GetNumMipmapLevels(), faces = data.GetNumFaces();
    if (!data.GetStorageBlock() || levels == 0 || faces == 0)
        return {};
    const EnPixelFormat& format = data.GetPixelFormat();
    u32 fourCC = 0;
    if (format == EnPixelFormat::DXT1)
        fourCC = FourCC('D', 'X', 'T', '1');
    else if (format == EnPixelFormat::DXT3)
        fourCC = FourCC('D', 'X', 'T', '3');
    else if (format == EnPixelFormat::DXT5)
        fourCC = FourCC('D', 'X', 'T', '5');
    const u64 body = data.GetTotalSize();
    std::vector<u8> out(128 + body, 0);
    Put(out, 0, FourCC('D', 'D', 'S', ' '));
    Put(out, 4, 124);
    Put(out, 8, 0x21007);
    Put(out, 12, data.GetHeight(0));
    Put(out, 16, data.GetWidth(0));
    Put(out, 28, levels);
    Put(out, 76, 32);
    Put(out, 84, fourCC);
    if (fourCC) {
        Put(out, 80, 0x4);
    } else {
        // The layout's own masks: a bake's read-back is blue first, and red-first masks would swap its red and blue.
        const u32 alpha = format.GetMask(EnPixelFormat::COMP_ALPHA);
        Put(out, 80, alpha ? 0x41 : 0x40);
        Put(out, 88, format.m_uBitsPerPixel);
        Put(out, 92, format.GetMask(EnPixelFormat::COMP_RED));
        Put(out, 96, format.GetMask(EnPixelFormat::COMP_GREEN));
        Put(out, 100, format.GetMask(EnPixelFormat::COMP_BLUE));
        Put(out, 104, alpha);
    }
    Put(out, 108, 0x401008);
    Put(out, 112, faces == 6 ? 0xFE00 : 0);
    u8* at = out.data() + 128;
    for (u32 f = 0; f < faces; ++f)
        for (u32 l = 0; l < levels; ++l) {
            const u32 size = data.GetSizeInBytes(l);
            std::memcpy(at, data.GetPixels(l, f), size);
            at += size;
        }
    return out;
}

bool ZrTextureUtils::SaveTexture(const ZrPath& path, EnPixelData* data)
{
    ZrString8 storage;
    const char* extension = ExtensionOf(path, storage);
    if (EqualsNoCase(extension, "dds")) {
        if (!data)
            return false;
        const std::vector<u8> bytes = BuildDds(*data);
        return !bytes.empty() && ZrFileSystem::WriteFileReplacing(path, bytes.data(), bytes.size());
    }
    if (EqualsNoCase(extension, "esf"))
        return data && SaveEsf(path, data);
    return false;
}

void ZrTextureUtils::SetTexturePixelData(ZrTexture* texture, EnPixelData* data)
{
    if (!texture)
        return;
    bool rebuild = false;
    EnterTextureDataLock();
    EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
    if (source && data) {
        source->SetPersistentData(nullptr);
        source->SetPixelData(data);
        rebuild = source->GetRendererData() != nullptr;
    }
    LeaveTextureDataLock();
    if (rebuild && ZrTextureManager::Instance())
        ZrTextureManager::Instance()->QueueRendererDataUpdate(texture);
}

void ZrTextureUtils::EnterTextureDataLock()
{
    EnSourceTexture::ms_kLock.Lock();
}

void ZrTextureUtils::LeaveTextureDataLock()
{
    EnSourceTexture::ms_kLock.Unlock();
}
