// EnDdsImageFileReader: the header fields in file order, each checked before use, and the data size it promises
// checked against the bytes there are.
#include "engine/frame/EnDdsImageFileReader.h"

#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"

#include <bit>
#include <cstring>
#include <vector>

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

bool EnDdsImageFileReader::IsDdsFileName(const char* pcFileName)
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

bool EnDdsImageFileReader::CanReadFile(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".dds");
}

u8 EnDdsImageFileReader::Replicate(u32 uValue, u32 uBits)
{
    if (uBits == 0)
        return 0;
    u32 uOut = 0;
    for (i32 iPos = 8 - i32(uBits); iPos > -i32(uBits); iPos -= i32(uBits))
        uOut |= iPos >= 0 ? (uValue << iPos) : (uValue >> -iPos);
    return u8(uOut);
}

bool EnDdsImageFileReader::ReadDecodableHeader(EnByteStream& kFile, EnDdsHeader& kHeader)
{
    u8 au[DATA_OFFSET];
    if (!ReadExact(kFile, au, sizeof(au)) || !ReadHeader(au, sizeof(au), kHeader))
        return false;
    if (kHeader.m_uFourCC != 0 && kHeader.m_uBitCount == 0)
        return true;
    // Channels are widened to 8 bits; wider ones would lose their meaning.
    for (u32 uMask : kHeader.m_auMasks)
        if (std::popcount(uMask) > 8)
            return false;
    return true;
}

bool EnDdsImageFileReader::ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                                      bool& bMipmapped, u32& uFaces)
{
    EnDdsHeader k;
    if (!ReadDecodableHeader(kFile, k))
        return false;
    uWidth = k.m_kShape.m_uWidth;
    uHeight = k.m_kShape.m_uHeight;
    kFormat = k.m_kOutputFormat;
    bMipmapped = k.m_bMipmapped;
    uFaces = k.m_kShape.m_uFaces;
    return true;
}

namespace
{
void SwapElements(u8* p, u64 uBytes, u32 uElement)
{
    if (uElement < 2)
        return;
    for (u64 i = 0; i + uElement <= uBytes; i += uElement)
        for (u32 a = 0, b = uElement - 1; a < b; ++a, --b)
            std::swap(p[i + a], p[i + b]);
}
} // namespace

EnPixelData* EnDdsImageFileReader::ReadFile(EnByteStream& kFile, EnPixelData* pkReuse)
{
    EnDdsHeader kHeader;
    if (!ReadDecodableHeader(kFile, kHeader))
        return nullptr;
    const EnSourceTexture::Shape& kShape = kHeader.m_kShape;
    const bool bRaw = kHeader.m_uBitCount == 0; // DXT or floating point: stored as the output wants
    const u32 uFileBpp = bRaw ? 0 : kHeader.m_uBitCount / 8;
    // The bytes the file must hold, in 64 bits, checked before the pixel data are made.
    u64 uTotal = 0;
    if (bRaw) {
        uTotal = EnSourceTexture::GetImageSize(kShape);
    } else {
        u32 w = kShape.m_uWidth, h = kShape.m_uHeight;
        for (u32 l = 0; l < kShape.m_uLevels; ++l) {
            uTotal += u64(w) * h * uFileBpp;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
        uTotal *= kShape.m_uFaces;
    }
    if (uTotal == 0 || uTotal > MAX_IMAGE_BYTES)
        return nullptr;
    // Read in pieces so that a short file fails before a large allocation.
    std::vector<u8> kData;
    for (u64 uRead = 0; uRead < uTotal;) {
        const u64 uChunk = uTotal - uRead < (u64(1) << 20) ? uTotal - uRead : (u64(1) << 20);
        kData.resize(size_t(uRead + uChunk));
        if (!ReadExact(kFile, kData.data() + uRead, uChunk))
            return nullptr;
        uRead += uChunk;
    }
    if (kHeader.m_bByteSwapped) {
        // Texels of 16 and 32 bits and float components are elements; 24-bit texels and DXT blocks stay as stored.
        u32 uElement = uFileBpp == 3 ? 0 : uFileBpp;
        if (bRaw && kHeader.m_uFourCC >= 111 && kHeader.m_uFourCC <= 116)
            uElement = kHeader.m_uFourCC <= 113 ? 2 : 4;
        SwapElements(kData.data(), kData.size(), uElement);
    }
    EnPixelData* pk = pkReuse;
    if (!pk || pk->GetWidth(0) != kShape.m_uWidth || pk->GetHeight(0) != kShape.m_uHeight ||
        !(pk->GetPixelFormat() == kHeader.m_kOutputFormat) || pk->GetNumMipmapLevels() != kShape.m_uLevels ||
        pk->GetNumFaces() != kShape.m_uFaces || !pk->GetPixels(0))
        pk = new EnPixelData(kShape.m_uWidth, kShape.m_uHeight, kHeader.m_kOutputFormat, kShape.m_uLevels,
                             kShape.m_uFaces);
    const u8* pSrc = kData.data();
    const u32* auMasks = kHeader.m_auMasks;
    u32 auShift[4], auBits[4];
    for (u32 c = 0; c < 4; ++c) {
        auShift[c] = auMasks[c] ? u32(std::countr_zero(auMasks[c])) : 0;
        auBits[c] = u32(std::popcount(auMasks[c]));
    }
    const bool bAlphaOut = pk->GetBytesPerPixel() == 4;
    for (u32 f = 0; f < kShape.m_uFaces; ++f) {
        for (u32 l = 0; l < kShape.m_uLevels; ++l) {
            u8* pDst = pk->GetPixels(l, f);
            const u32 w = pk->GetWidth(l), h = pk->GetHeight(l);
            if (bRaw) {
                const u64 uSize = EnSourceTexture::GetLevelSize(kShape, l);
                if (uSize > pk->GetSizeInBytes(l)) {
                    if (pk != pkReuse)
                        delete pk;
                    return nullptr;
                }
                std::memcpy(pDst, pSrc, size_t(uSize));
                pSrc += uSize;
                continue;
            }
            for (u64 t = 0, n = u64(w) * h; t < n; ++t, pSrc += uFileBpp) {
                u32 uTexel = 0;
                for (u32 b = 0; b < uFileBpp; ++b)
                    uTexel |= u32(pSrc[b]) << (8 * b);
                u8* q = pDst + t * (bAlphaOut ? 4 : 3);
                for (u32 c = 0; c < 3; ++c)
                    q[c] = Replicate((uTexel & auMasks[c]) >> auShift[c], auBits[c]);
                if (bAlphaOut)
                    q[3] = auMasks[3] ? Replicate((uTexel & auMasks[3]) >> auShift[3], auBits[3]) : 255;
            }
        }
    }
    if (pk == pkReuse)
        pk->MarkAsChanged();
    return pk;
}
