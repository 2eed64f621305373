// EnDdsImageFileReader: the header fields in file order, each checked before use, and the data size it promises
// checked against the bytes there are.
#include "engine/frame/EnDdsImageFileReader.h"

#include <cstring>

namespace
{
constexpr u32 FLAGS_REQUIRED = 0x1007; // caps, height, width, pixel format
constexpr u32 FLAG_DEPTH = 0x800000;
constexpr u32 PF_ALPHA = 0x1;
constexpr u32 PF_FOURCC = 0x4;
constexpr u32 PF_RGB = 0x40;
constexpr u32 CAPS_COMPLEX = 0x8;
constexpr u32 CAPS_TEXTURE = 0x1000;
constexpr u32 CAPS_MIPMAP = 0x400000;
constexpr u32 CAPS2_CUBEMAP = 0x200;
constexpr u32 CAPS2_ALL_FACES = 0xFC00;
constexpr u32 CAPS2_VOLUME = 0x200000;

constexpr u32 FourCC(char a, char b, char c, char d)
{
    return u32(u8(a)) | (u32(u8(b)) << 8) | (u32(u8(c)) << 16) | (u32(u8(d)) << 24);
}

u32 Swap32(u32 u)
{
    return (u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) | (u << 24);
}

// Reads 32-bit little-endian fields (swapped when the file is) from a buffer whose length was checked once.
class FieldReader
{
public:
    FieldReader(const u8* pData, bool bSwap) : m_pData(pData), m_bSwap(bSwap) {}
    u32 At(u32 uOffset) const
    {
        u32 u;
        std::memcpy(&u, m_pData + uOffset, 4);
        return m_bSwap ? Swap32(u) : u;
    }

private:
    const u8* m_pData;
    bool m_bSwap;
};

// The floating-point codes of the format: bits per texel and channels.
struct FloatCode
{
    u32 m_uCode;
    u8 m_uBits;
    bool m_bAlpha;
};
constexpr FloatCode FLOAT_CODES[] = {{111, 16, false}, {112, 32, false}, {113, 64, true},
                                     {114, 32, false}, {115, 64, false}, {116, 128, true}};

bool SelectFourCC(u32 uCode, EnPixelFormat& kFormat)
{
    if (uCode == FourCC('D', 'X', 'T', '1') || uCode == FourCC('D', 'X', 'T', '3') ||
        uCode == FourCC('D', 'X', 'T', '5')) {
        const u32 eFormat = uCode == FourCC('D', 'X', 'T', '1')   ? EnPixelFormat::FORMAT_DXT1
                            : uCode == FourCC('D', 'X', 'T', '3') ? EnPixelFormat::FORMAT_DXT3
                                                                  : EnPixelFormat::FORMAT_DXT5;
        kFormat.FromMasks(eFormat, 0, 0, 0, 0, 0);
        return true;
    }
    for (const FloatCode& k : FLOAT_CODES) {
        if (k.m_uCode == uCode) {
            kFormat = EnPixelFormat(k.m_bAlpha ? EnPixelFormat::FORMAT_RGBA : EnPixelFormat::FORMAT_RGB,
                                    EnPixelFormat::COMP_RED, EnPixelFormat::REP_UNKNOWN, k.m_uBits);
            return true;
        }
    }
    return false;
}
} // namespace

bool EnDdsImageFileReader::CanReadFile(const char* pcFileName)
{
    if (!pcFileName)
        return false;
    const size_t n = std::strlen(pcFileName);
    if (n < 4)
        return false;
    const char* pc = pcFileName + n - 4;
    return pc[0] == '.' && (pc[1] | 0x20) == 'd' && (pc[2] | 0x20) == 'd' && (pc[3] | 0x20) == 's';
}

bool EnDdsImageFileReader::ReadHeader(const u8* pData, u64 uSize, EnDdsHeader& kHeader)
{
    if (!pData || uSize < DATA_OFFSET)
        return false;
    u32 uMagic;
    std::memcpy(&uMagic, pData, 4);
    bool bSwap = false;
    if (uMagic != MAGIC) {
        if (Swap32(uMagic) != MAGIC)
            return false;
        bSwap = true;
    }
    const FieldReader k(pData, bSwap);
    if (k.At(4) != HEADER_SIZE || (k.At(8) & FLAGS_REQUIRED) != FLAGS_REQUIRED)
        return false;
    const u32 uHeight = k.At(12);
    const u32 uWidth = k.At(16);
    if ((k.At(8) & FLAG_DEPTH) && k.At(24) != 0)
        return false;
    if (uWidth == 0 || uHeight == 0 || uWidth > MAX_SIDE || uHeight > MAX_SIDE)
        return false;
    const u32 uMipCount = k.At(28);

    const u32 uPfFlags = k.At(80);
    EnDdsHeader kNew;
    kNew.m_bByteSwapped = bSwap;
    kNew.m_uFourCC = k.At(84);
    EnPixelFormat& kFile = kNew.m_kShape.m_kFormat;
    if (uPfFlags & PF_FOURCC) {
        if (!SelectFourCC(kNew.m_uFourCC, kFile))
            return false;
        kNew.m_kOutputFormat = kFile;
    } else if (uPfFlags & PF_RGB) {
        kNew.m_uBitCount = k.At(88);
        for (u32 i = 0; i < 4; ++i)
            kNew.m_auMasks[i] = k.At(92 + 4 * i);
        if (!(uPfFlags & PF_ALPHA))
            kNew.m_auMasks[3] = 0;
        const u32 uBits = kNew.m_uBitCount;
        if (uBits != 16 && uBits != 24 && uBits != 32)
            return false;
        // A mask wider than the texel would describe bits the file does not have.
        for (u32 uMask : kNew.m_auMasks)
            if (uBits < 32 && (uMask >> uBits) != 0)
                return false;
        kFile.FromChannelMasks(u8(uBits), kNew.m_auMasks[0], kNew.m_auMasks[1], kNew.m_auMasks[2],
                               kNew.m_auMasks[3]);
        const bool bRgba = uBits == 32 || (uBits == 16 && kNew.m_auMasks[3] != 0);
        if (bRgba)
            kNew.m_kOutputFormat.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        else
            kNew.m_kOutputFormat.FromMasks(EnPixelFormat::FORMAT_RGB, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    } else {
        return false;
    }

    const u32 uCaps1 = k.At(108);
    const u32 uCaps2 = k.At(112);
    if (!(uCaps1 & (CAPS_COMPLEX | CAPS_TEXTURE | CAPS_MIPMAP)) || (uCaps2 & CAPS2_VOLUME))
        return false;
    u32 uFaces = 1;
    if (uCaps2 & CAPS2_CUBEMAP) {
        if ((uCaps2 & CAPS2_ALL_FACES) != CAPS2_ALL_FACES)
            return false;
        uFaces = 6;
    }
    const u32 uFullChain = EnPixelFormat::GetNumMipmapLevels(uWidth, uHeight);
    u32 uLevels = 1;
    if ((uCaps1 & CAPS_COMPLEX) && (uCaps1 & CAPS_MIPMAP) && uMipCount != 1) {
        if (uMipCount > uFullChain)
            return false;
        uLevels = uMipCount == 0 ? uFullChain : uMipCount;
        kNew.m_bMipmapped = true;
    }
    kNew.m_kShape.m_uWidth = uWidth;
    kNew.m_kShape.m_uHeight = uHeight;
    kNew.m_kShape.m_uLevels = uLevels;
    kNew.m_kShape.m_uFaces = uFaces;
    kHeader = kNew;
    return true;
}

EnSourceTexture* EnDdsImageFileReader::ReadFile(const u8* pData, u64 uSize, const EnTexture::FormatPreferences& kPrefs)
{
    EnDdsHeader kHeader;
    if (!ReadHeader(pData, uSize, kHeader))
        return nullptr;
    const u64 uImage = EnSourceTexture::GetImageSize(kHeader.m_kShape);
    if (uImage == 0 || uImage > uSize - DATA_OFFSET)
        return nullptr;
    return EnSourceTexture::Create(kHeader.m_kShape, pData + DATA_OFFSET, uImage, kPrefs);
}
