// EnDevImageConverter: the full converter.
// Sections: reader list and reading; which conversions exist; the conversion pipeline (byte order, DXT, mipmaps);
// native formats, mipmap generation and level files; bump maps; platform formats; the per-texel conversion routines
// (palettes shorter than their index width are padded with opaque black; mask-driven channel transfer with the 3-bit
// alpha rule).
#include "engine/frame/EnDevImageConverter.h"

#include "engine/frame/EnBmpImageFileReader.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSgiImageFileReader.h"
#include "engine/frame/EnTgaImageFileReader.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnPixelFormat.h"

#include <bit>
#include <cstring>
#include <vector>

EnChannelMasks::EnChannelMasks(const EnPixelFormat& k)
{
    const u32 auComponents[4] = {EnPixelFormat::COMP_RED, EnPixelFormat::COMP_GREEN, EnPixelFormat::COMP_BLUE,
                                 EnPixelFormat::COMP_ALPHA};
    for (u32 c = 0; c < 4; ++c) {
        m_auMask[c] = k.GetMask(auComponents[c]);
        m_auShift[c] = m_auMask[c] ? k.GetShift(auComponents[c]) : 0;
        m_auBits[c] = u32(std::popcount(m_auMask[c]));
        m_auLoss[c] = m_auBits[c] >= 8 ? 0 : 8 - m_auBits[c];
    }
}

namespace
{
enum ERoutine
{
    ROUTINE_NONE,
    ROUTINE_INDEX_COPY,    // palettised to palettised of the other alpha kind
    ROUTINE_PALETTE_TEXEL, // palettised to true colour
    ROUTINE_CHANNELS,      // true colour to true colour by masks
};

bool IsPalette(const EnPixelFormat& k)
{
    return k.m_eFormat == EnPixelFormat::FORMAT_PAL || k.m_eFormat == EnPixelFormat::FORMAT_PALALPHA;
}

bool IsColour(const EnPixelFormat& k)
{
    return k.m_eFormat == EnPixelFormat::FORMAT_RGB || k.m_eFormat == EnPixelFormat::FORMAT_RGBA;
}

ERoutine Choose(const EnPixelFormat& d, const EnPixelFormat& s)
{
    const u32 uDBits = d.m_uBitsPerPixel;
    if (IsPalette(s)) {
        const bool bFour = s.m_uBitsPerPixel == 4;
        if (IsColour(d) && (uDBits == 24 || uDBits == 32 || (!bFour && uDBits == 16)))
            return ROUTINE_PALETTE_TEXEL;
        if (IsPalette(d) && d.m_eFormat != s.m_eFormat && d.m_uBitsPerPixel == s.m_uBitsPerPixel)
            return ROUTINE_INDEX_COPY;
        return ROUTINE_NONE;
    }
    if (IsColour(s) && IsColour(d) && (s.m_uBitsPerPixel == 16 || s.m_uBitsPerPixel == 24 || s.m_uBitsPerPixel == 32) &&
        (uDBits == 16 || uDBits == 24 || uDBits == 32))
        return ROUTINE_CHANNELS;
    return ROUTINE_NONE;
}

u32 ReadTexel(const u8* p, u32 uBytes)
{
    u32 u = 0;
    for (u32 b = 0; b < uBytes; ++b)
        u |= u32(p[b]) << (8 * b);
    return u;
}

void WriteTexel(u8* p, u32 uBytes, u32 u)
{
    for (u32 b = 0; b < uBytes; ++b)
        p[b] = u8(u >> (8 * b));
}

u32 Pack(const EnChannelMasks& d, const u8 auValues[4])
{
    u32 u = 0;
    for (u32 c = 0; c < 4; ++c)
        if (d.m_auMask[c])
            u |= ((u32(auValues[c]) >> d.m_auLoss[c]) << d.m_auShift[c]) & d.m_auMask[c];
    return u;
}

// Where every channel is eight bits on whole bytes on both sides (3 or 4 bytes a texel), each destination byte is one
// source byte (aiFrom) or a constant (auConst: 255 for a channel the source lacks, 0 for bits of no channel); the
// channel formulas give the same bytes. False for any other pair.
bool ByteShuffle(const EnChannelMasks& d, const EnChannelMasks& s, u32 uDBytes, u32 uSBytes, i32 aiFrom[4],
                 u8 auConst[4])
{
    if ((uDBytes != 3 && uDBytes != 4) || (uSBytes != 3 && uSBytes != 4))
        return false;
    for (u32 k = 0; k < 4; ++k) {
        aiFrom[k] = -1;
        auConst[k] = 0;
    }
    bool abClaimed[4] = {false, false, false, false};
    for (u32 c = 0; c < 4; ++c) {
        if (!d.m_auMask[c])
            continue;
        const u32 uByte = d.m_auShift[c] / 8;
        if (d.m_auMask[c] != 0xFFu << d.m_auShift[c] || d.m_auShift[c] % 8 != 0 || uByte >= uDBytes ||
            abClaimed[uByte])
            return false;
        abClaimed[uByte] = true;
        if (!s.m_auMask[c]) {
            auConst[uByte] = 255;
            continue;
        }
        if (s.m_auMask[c] != 0xFFu << s.m_auShift[c] || s.m_auShift[c] % 8 != 0 || s.m_auShift[c] / 8 >= uSBytes)
            return false;
        aiFrom[uByte] = i32(s.m_auShift[c] / 8);
    }
    return true;
}

template <u32 D>
void ShuffleTexels(u8* pD, const u8* pS, u32 uSBytes, u64 uTexels, const i32 aiFrom[4], const u8 auConst[4])
{
    for (u64 t = 0; t < uTexels; ++t, pD += D, pS += uSBytes)
        for (u32 k = 0; k < D; ++k)
            pD[k] = aiFrom[k] >= 0 ? pS[aiFrom[k]] : auConst[k];
}

// The palette's entries, padded with opaque black to the index width.
std::vector<u8> PaddedEntries(const EnPalette& k, u32 uIndexBits)
{
    const u32 uNeed = 1u << uIndexBits;
    const u32 uCount = k.GetNumEntries() > uNeed ? k.GetNumEntries() : uNeed;
    std::vector<u8> kOut(size_t(uCount) * 4, 0);
    for (u32 i = 0; i < uCount; ++i)
        kOut[4 * size_t(i) + 3] = 255;
    if (k.GetNumEntries())
        std::memcpy(kOut.data(), k.GetEntries(), size_t(k.GetNumEntries()) * 4);
    return kOut;
}
} // namespace

bool EnDevImageConverter::ConvertPixelDataFormat(EnPixelData& kDest, const EnPixelData& kSource, i32 iLevel)
{
    if (kDest.GetWidth(0) != kSource.GetWidth(0) || kDest.GetHeight(0) != kSource.GetHeight(0) ||
        kDest.GetNumFaces() != kSource.GetNumFaces() || !kDest.GetStorageBlock() || !kSource.GetStorageBlock())
        return false;
    u32 uFirst, uLast;
    if (iLevel < 0) {
        if (kDest.GetNumMipmapLevels() < kSource.GetNumMipmapLevels() || kSource.GetNumMipmapLevels() == 0)
            return false;
        uFirst = 0;
        uLast = kSource.GetNumMipmapLevels() - 1;
    } else {
        if (u32(iLevel) >= kSource.GetNumMipmapLevels() || u32(iLevel) >= kDest.GetNumMipmapLevels())
            return false;
        uFirst = uLast = u32(iLevel);
    }
    const EnPixelFormat& d = kDest.GetPixelFormat();
    const EnPixelFormat& s = kSource.GetPixelFormat();
    auto* pkSrcPalette = EnDynamicCast<EnPalette>(kSource.GetPalette());
    if (d == s) {
        for (u32 f = 0; f < kSource.GetNumFaces(); ++f)
            for (u32 l = uFirst; l <= uLast; ++l) {
                if (kDest.GetSizeInBytes(l) != kSource.GetSizeInBytes(l))
                    return false;
                std::memcpy(kDest.GetPixels(l, f), kSource.GetPixels(l, f), kSource.GetSizeInBytes(l));
            }
        if (pkSrcPalette) {
            if (auto* pkDestPalette = EnDynamicCast<EnPalette>(kDest.GetPalette()))
                *pkDestPalette = *pkSrcPalette;
            else
                kDest.SetPalette(new EnPalette(*pkSrcPalette));
        }
        return true;
    }
    const u32 eDest = d.m_eFormat;
    if (eDest == EnPixelFormat::FORMAT_DXT1 || eDest == EnPixelFormat::FORMAT_DXT3 ||
        eDest == EnPixelFormat::FORMAT_DXT5)
        return false;
    const EnChannelMasks kD(d), kS(s);
    if (d.m_uBitsPerPixel == 24 &&
        !(kD.m_auMask[1] == 0xFF00 && (kD.m_auMask[0] == 0xFF || kD.m_auMask[0] == 0xFF0000)))
        return false;
    const ERoutine eRoutine = Choose(d, s);
    if (eRoutine == ROUTINE_NONE || (IsPalette(s) && !pkSrcPalette))
        return false;
    const u32 uDBytes = d.m_uBitsPerPixel / 8, uSBytes = s.m_uBitsPerPixel / 8;
    for (u32 f = 0; f < kSource.GetNumFaces(); ++f) {
        for (u32 l = uFirst; l <= uLast; ++l) {
            const u8* pS = kSource.GetPixels(l, f);
            u8* pD = kDest.GetPixels(l, f);
            const u32 w = kSource.GetWidth(l), h = kSource.GetHeight(l);
            if (kDest.GetWidth(l) != w || kDest.GetHeight(l) != h)
                return false;
            const u64 uTexels = u64(w) * h;
            if (eRoutine == ROUTINE_INDEX_COPY) {
                if (kDest.GetSizeInBytes(l) != kSource.GetSizeInBytes(l))
                    return false;
                std::memcpy(pD, pS, kSource.GetSizeInBytes(l));
                continue;
            }
            if (kDest.GetSizeInBytes(l) < uTexels * uDBytes)
                return false;
            if (eRoutine == ROUTINE_PALETTE_TEXEL) {
                const bool bFour = s.m_uBitsPerPixel == 4;
                const std::vector<u8> kEntries = PaddedEntries(*pkSrcPalette, bFour ? 4 : 8);
                const bool bAlpha = s.m_eFormat == EnPixelFormat::FORMAT_PALALPHA;
                // One destination texel per index, built once per level.
                u32 auTable[256];
                for (u32 i = 0; i < (bFour ? 16u : 256u); ++i) {
                    const u8* e = kEntries.data() + 4 * size_t(i);
                    const u8 auV[4] = {e[0], e[1], e[2], bAlpha ? e[3] : u8(255)};
                    auTable[i] = Pack(kD, auV);
                }
                for (u64 t = 0; t < uTexels; ++t) {
                    u32 uIndex;
                    if (bFour) {
                        // Two indices a byte, high nibble first; a lone texel takes the high nibble.
                        const u64 uByte = t / 2;
                        if (uByte >= kSource.GetSizeInBytes(l)) {
                            uIndex = 0;
                        } else {
                            uIndex = (t % 2 == 0) ? (pS[uByte] >> 4) : (pS[uByte] & 0xF);
                        }
                    } else {
                        uIndex = pS[t];
                    }
                    WriteTexel(pD + t * uDBytes, uDBytes, auTable[uIndex]);
                }
                continue;
            }
            // Channel transfer; alpha all ones when the source has none. Eight-bit channels move as bytes: the
            // textures a day's screens load are mostly such, and texel by texel through the masks they took a
            // few percent of a headless season.
            i32 aiFrom[4];
            u8 auConst[4];
            if (ByteShuffle(kD, kS, uDBytes, uSBytes, aiFrom, auConst)) {
                if (uDBytes == 4)
                    ShuffleTexels<4>(pD, pS, uSBytes, uTexels, aiFrom, auConst);
                else
                    ShuffleTexels<3>(pD, pS, uSBytes, uTexels, aiFrom, auConst);
                continue;
            }
            const bool bBgra4443 = d == EnPixelFormat::BGRA4443_BE;
            for (u64 t = 0; t < uTexels; ++t) {
                const u32 uTexel = ReadTexel(pS + t * uSBytes, uSBytes);
                u8 auV[4];
                for (u32 c = 0; c < 4; ++c)
                    auV[c] = kS.m_auMask[c] ? u8(((uTexel & kS.m_auMask[c]) >> kS.m_auShift[c]) << kS.m_auLoss[c])
                                            : u8(255);
                if (bBgra4443 && uSBytes == 2 && kS.m_auMask[3] && auV[3] != 0)
                    auV[3] = kS.m_auBits[3] > 1 ? u8(auV[3] & 0xE0) : u8(0xE0);
                WriteTexel(pD + t * uDBytes, uDBytes, Pack(kD, auV));
            }
        }
    }
    if (eRoutine == ROUTINE_INDEX_COPY) {
        const bool bToAlpha = d.m_eFormat == EnPixelFormat::FORMAT_PALALPHA;
        std::vector<u8> kEntries = PaddedEntries(*pkSrcPalette, s.m_uBitsPerPixel == 4 ? 4 : 8);
        const u32 uCount = u32(kEntries.size() / 4);
        if (bToAlpha)
            for (u32 i = 0; i < uCount; ++i)
                kEntries[4 * size_t(i) + 3] = 255;
        kDest.SetPalette(new EnPalette(bToAlpha, uCount, kEntries.data()));
    }
    return true;
}

//-----------------------------------------------------------------------------
// Reader list and reading
//-----------------------------------------------------------------------------

namespace
{
using F = EnPixelFormat;

bool IsDxt(const EnPixelFormat& k)
{
    return k.m_eFormat == F::FORMAT_DXT1 || k.m_eFormat == F::FORMAT_DXT3 || k.m_eFormat == F::FORMAT_DXT5;
}

bool IsBumpKind(const EnPixelFormat& k)
{
    return k.m_eFormat == F::FORMAT_BUMP || k.m_eFormat == F::FORMAT_BUMPLUMA ||
           k.m_eFormat == F::FORMAT_BUMPLUMA_PLATFORM;
}

bool IsColourOrBumpKind(const EnPixelFormat& k)
{
    return IsColour(k) || IsBumpKind(k);
}

bool Is16To32(const EnPixelFormat& k)
{
    return k.m_uBitsPerPixel == 16 || k.m_uBitsPerPixel == 24 || k.m_uBitsPerPixel == 32;
}

const EnPixelFormat* OwnDxt(const EnPixelFormat& k)
{
    if (k.m_eFormat == F::FORMAT_DXT1)
        return &F::DXT1;
    if (k.m_eFormat == F::FORMAT_DXT3)
        return &F::DXT3;
    if (k.m_eFormat == F::FORMAT_DXT5)
        return &F::DXT5;
    return nullptr;
}

// A copy of the name with its separators standardised.
void Normalized(const char* pcName, char (&ac)[EN_MAX_PATH])
{
    ac[0] = 0;
    if (!pcName)
        return;
    std::strncpy(ac, pcName, EN_MAX_PATH - 1);
    ac[EN_MAX_PATH - 1] = 0;
    EnStandardizeFilePath(ac);
}
} // namespace

EnDevImageConverter::EnDevImageConverter()
{
    AddReader(new EnBmpImageFileReader);
    AddReader(new EnDdsImageFileReader);
    AddReader(new EnSgiImageFileReader);
    AddReader(new EnTgaImageFileReader);
    AddReader(new EnEsfImageFileReader);
}

EnDevImageConverter::~EnDevImageConverter()
{
    for (EnImageFileReader* pk : m_kReaders)
        delete pk;
    m_kReaders.clear();
}

void EnDevImageConverter::AddReader(EnImageFileReader* pkReader)
{
    if (pkReader)
        m_kReaders.push_front(pkReader);
}

bool EnDevImageConverter::CanReadImageFile(const char* pcFileName)
{
    char acName[EN_MAX_PATH], acExt[EnFilename::PART];
    Normalized(pcFileName, acName);
    GetExtension(acName, acExt, sizeof(acExt));
    for (EnImageFileReader* pk : m_kReaders) {
        if (!pk->CanReadFile(acExt))
            continue;
        EnByteStream* pkFile = OpenFile(acName);
        delete pkFile;
        return pkFile != nullptr;
    }
    return false;
}

bool EnDevImageConverter::ReadImageFileInfo(const char* pcFileName, EnPixelFormat& kFormat, bool& bMipmapped,
                                            u32& uWidth, u32& uHeight, u32& uFaces)
{
    char acName[EN_MAX_PATH], acExt[EnFilename::PART];
    Normalized(pcFileName, acName);
    GetExtension(acName, acExt, sizeof(acExt));
    for (EnImageFileReader* pk : m_kReaders) {
        if (!pk->CanReadFile(acExt))
            continue;
        EnByteStream* pkFile = OpenFile(acName);
        if (!pkFile)
            return false;
        const bool b = pk->ReadHeader(*pkFile, uWidth, uHeight, kFormat, bMipmapped, uFaces);
        delete pkFile;
        if (b)
            return true;
    }
    return false;
}

EnPixelData* EnDevImageConverter::ReadImageFile(const char* pcFileName, EnPixelData* pkReuse)
{
    char acName[EN_MAX_PATH], acExt[EnFilename::PART];
    Normalized(pcFileName, acName);
    GetExtension(acName, acExt, sizeof(acExt));
    for (EnImageFileReader* pk : m_kReaders) {
        if (!pk->CanReadFile(acExt))
            continue;
        EnByteStream* pkFile = OpenFile(acName);
        if (!pkFile)
            return nullptr;
        EnPixelData* pkData = pk->ReadFile(*pkFile, pkReuse);
        delete pkFile;
        if (pkData)
            return pkData;
    }
    return nullptr;
}

EnPixelData* EnDevImageConverter::ReadImageMemory(const char* pcFileName, const u8* pData, u32 uSize,
                                                 EnPixelData* pkReuse)
{
    char acName[EN_MAX_PATH], acExt[EnFilename::PART];
    Normalized(pcFileName, acName);
    GetExtension(acName, acExt, sizeof(acExt));
    if (!pData)
        return nullptr;
    for (EnImageFileReader* pk : m_kReaders) {
        if (!pk->CanReadFile(acExt))
            continue;
        EnMemoryByteStream kFile(pData, uSize);
        if (EnPixelData* pkData = pk->ReadFile(kFile, pkReuse))
            return pkData;
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// Which conversions exist
//-----------------------------------------------------------------------------

bool EnDevImageConverter::CanConvertPixelData(const EnPixelFormat& S, const EnPixelFormat& D) const
{
    if (S == D)
        return true;
    if (IsDxt(D))
        return false;
    if (S == F::RGB24 && D == F::BGR565_BE)
        return true;
    if (S.m_eFormat == F::FORMAT_RGBA && (S.m_uBitsPerPixel == 16 || S.m_uBitsPerPixel == 32) && D == F::BGRA4443_BE)
        return true;
    if (S.Matches(D, F::TEST_LAYOUT | F::TEST_EXTRA | F::TEST_HINT | F::TEST_FORMAT)) {
        if (S.IsLittleEndian() != D.IsLittleEndian() && S.m_uTiling == D.m_uTiling)
            return true;
        if ((S.m_uTiling == 0 && D.m_uTiling == 3) || (S.m_uTiling == 3 && D.m_uTiling == 0))
            return true;
        if (S.m_uTiling != D.m_uTiling)
            return false;
    }
    if (S.IsLittleEndian() != D.IsLittleEndian())
        return false;
    if (D.m_uBitsPerPixel == 24) {
        const u32 uRed = D.GetMask(F::COMP_RED);
        if (!(D.GetMask(F::COMP_GREEN) == 0xFF00 && (uRed == 0xFF || uRed == 0xFF0000)))
            return false;
    }
    if (IsPalette(S)) {
        if (S.m_uBitsPerPixel == 4) {
            if (IsColour(D))
                return D.m_uBitsPerPixel == 24 || D.m_uBitsPerPixel == 32;
            return D == F::PAL4 || D == F::PALA4;
        }
        if (IsColour(D))
            return Is16To32(D);
        return D == F::PAL8 || D == F::PALA8;
    }
    if (S == F::RGB24 || S == F::RGBA32 || IsDxt(S))
        return IsColourOrBumpKind(D) && Is16To32(D);
    if (S == F::BUMP16 || S == F::BUMPLUMA32 || S == F::BUMPLUMA32_PLATFORM)
        return IsBumpKind(D) && Is16To32(D);
    if (S == F::RGBA5551 || S == F::BGRA5551) {
        const u32 r = D.GetMask(F::COMP_RED), b = D.GetMask(F::COMP_BLUE);
        return D.m_uBitsPerPixel == 16 && D.GetMask(F::COMP_ALPHA) == 0x8000 && D.GetMask(F::COMP_GREEN) == 0x3E0 &&
               ((r == 0x1F && b == 0x7C00) || (r == 0x7C00 && b == 0x1F));
    }
    auto bIs32 = [](const EnPixelFormat& k) { return k == F::BGRA32 || k == F::ARGB32 || k == F::RGBA32; };
    return bIs32(S) && bIs32(D);
}

//-----------------------------------------------------------------------------
// The conversion pipeline
//-----------------------------------------------------------------------------

EnPixelData* EnDevImageConverter::ConvertPixelData(EnPixelData& kSource, const EnPixelFormat& kF,
                                                   EnPixelData* pkDest, bool bMipmap)
{
    const EnPixelFormat& kS = kSource.GetPixelFormat();
    // Byte order: the two big-endian 16-bit targets take their channels as they are unless a channel straddles a
    // byte; otherwise formats that differ in byte order only are swapped.
    bool bSwap = false;
    if ((kS == F::RGB24 && kF == F::BGR565_BE) ||
        (kS.m_eFormat == F::FORMAT_RGBA && (kS.m_uBitsPerPixel == 16 || kS.m_uBitsPerPixel == 32) &&
         kF == F::BGRA4443_BE)) {
        u32 uSum = 0;
        for (const EnPixelFormat::Channel& k : kS.m_akChannels) {
            uSum += k.m_uBits;
            if (uSum > 8)
                bSwap = true;
            if (uSum == 8)
                uSum = 0;
        }
    } else if (kS.IsLittleEndian() != kF.IsLittleEndian()) {
        if (!kS.Matches(kF, F::TEST_LAYOUT | F::TEST_EXTRA | F::TEST_HINT | F::TEST_FORMAT))
            return nullptr;
        bSwap = true;
    }
    // The data worked on: the source, the caller's destination, or a temporary of ours (count 0, deleted when
    // replaced) that becomes the caller's when returned.
    struct Working
    {
        EnPixelData* pk;
        const EnPixelData* pkSource;
        const EnPixelData* pkDest;
        bool bOwn = false;
        void Set(EnPixelData* pkNew)
        {
            if (bOwn && pk != pkNew)
                delete pk;
            pk = pkNew;
            bOwn = pkNew != pkSource && pkNew != pkDest;
        }
        EnPixelData* Take()
        {
            bOwn = false;
            return pk;
        }
        ~Working()
        {
            if (bOwn)
                delete pk;
        }
    } kWork{&kSource, &kSource, pkDest};
    if (bSwap) {
        if (pkDest != &kSource)
            kWork.Set(new EnPixelData(kSource));
        if (!kWork.pk->SwapEndianness())
            return nullptr;
    }
    if (IsDxt(kWork.pk->GetPixelFormat()) && kWork.pk->GetPixelFormat().m_eFormat != kF.m_eFormat) {
        EnPixelData* pk = m_kDecoder.Decompress(*kWork.pk);
        if (!pk)
            return nullptr;
        kWork.Set(pk);
    }
    if (bMipmap && kWork.pk->GetNumMipmapLevels() < 2) {
        const u32 w = kWork.pk->GetWidth(0), h = kWork.pk->GetHeight(0);
        const bool bPowers = w && h && (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
        if (bPowers && IsColourOrBumpKind(kF)) {
            if (EnPixelData* pk = GenerateMipmapLevels(*kWork.pk, pkDest))
                kWork.Set(pk);
        }
    }
    if (pkDest && pkDest->GetPixelFormat() == kF && (pkDest->GetNumMipmapLevels() > 1 || !bMipmap) &&
        (pkDest == kWork.pk || ConvertPixelDataFormat(*pkDest, *kWork.pk, -1)))
        return pkDest;
    // Already in the asked format with nothing to fill: the working data itself (the source, or its swapped,
    // decompressed or mipmapped form).
    if (!pkDest && kWork.pk->GetPixelFormat() == kF)
        return kWork.Take();
    if (IsBumpKind(kF)) {
        if (EnPixelData* pk = ConvertToBumpMap(*kWork.pk, kF))
            kWork.Set(pk);
    }
    EnPixelData* pkOut = new EnPixelData(kWork.pk->GetWidth(0), kWork.pk->GetHeight(0), kF,
                                         kWork.pk->GetNumMipmapLevels(), kWork.pk->GetNumFaces());
    if (pkOut->GetNumMipmapLevels() != kWork.pk->GetNumMipmapLevels() ||
        !ConvertPixelDataFormat(*pkOut, *kWork.pk, -1)) {
        delete pkOut;
        return nullptr;
    }
    return pkOut;
}

//-----------------------------------------------------------------------------
// Native formats, mipmap generation and level files
//-----------------------------------------------------------------------------

bool EnDevImageConverter::IsNativeAlphaFormat(const EnPixelFormat& k)
{
    return k == F::PALA4 || k == F::PALA8 || k == F::RGBA32;
}

bool EnDevImageConverter::IsNativeOpaqueFormat(const EnPixelFormat& k)
{
    return k == F::PAL4 || k == F::PAL8 || k == F::RGB24;
}

bool EnDevImageConverter::IsNativeFormat(const EnPixelFormat& k)
{
    return IsNativeAlphaFormat(k) || IsNativeOpaqueFormat(k);
}

EnPixelData* EnDevImageConverter::GenerateMipmapLevels(EnPixelData& kSource, EnPixelData* pkDest)
{
    const EnPixelFormat* pkOut = IsNativeOpaqueFormat(kSource.GetPixelFormat())  ? &F::RGB24
                                 : IsNativeAlphaFormat(kSource.GetPixelFormat()) ? &F::RGBA32
                                                                                 : nullptr;
    if (!pkOut || !kSource.GetStorageBlock())
        return nullptr;
    EnPixelData* pk = pkDest;
    if (!(pkDest && pkDest->GetPixelFormat() == *pkOut && pkDest->GetNumMipmapLevels() >= 2 &&
          pkDest->GetNumFaces() == kSource.GetNumFaces() && pkDest->GetWidth(0) == kSource.GetWidth(0) &&
          pkDest->GetHeight(0) == kSource.GetHeight(0)))
        pk = new EnPixelData(kSource.GetWidth(0), kSource.GetHeight(0), *pkOut, 0, kSource.GetNumFaces());
    if (pk != &kSource && !ConvertPixelDataFormat(*pk, kSource, 0)) {
        if (pk != pkDest)
            delete pk;
        return nullptr;
    }
    const u32 uBytes = pkOut->m_uBitsPerPixel / 8;
    for (u32 f = 0; f < pk->GetNumFaces(); ++f) {
        for (u32 l = 1; l < pk->GetNumMipmapLevels(); ++l) {
            const u32 pw = pk->GetWidth(l - 1), ph = pk->GetHeight(l - 1);
            const u32 w = pk->GetWidth(l), h = pk->GetHeight(l);
            const u8* pP = pk->GetPixels(l - 1, f);
            u8* pD = pk->GetPixels(l, f);
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x)
                    for (u32 c = 0; c < uBytes; ++c) {
                        u32 uSum;
                        if (pw == 1) {
                            uSum = (pP[(size_t(2 * y) * pw) * uBytes + c] + pP[(size_t(2 * y + 1) * pw) * uBytes + c]) >> 1;
                        } else if (ph == 1) {
                            uSum = (pP[size_t(2 * x) * uBytes + c] + pP[size_t(2 * x + 1) * uBytes + c]) >> 1;
                        } else {
                            const size_t r0 = size_t(2 * y) * pw, r1 = r0 + pw;
                            uSum = (pP[(r0 + 2 * x) * uBytes + c] + pP[(r0 + 2 * x + 1) * uBytes + c] +
                                    pP[(r1 + 2 * x) * uBytes + c] + pP[(r1 + 2 * x + 1) * uBytes + c]) >> 2;
                        }
                        pD[(size_t(y) * w + x) * uBytes + c] = u8(uSum);
                    }
        }
    }
    pk->MarkAsChanged();
    return pk;
}

EnPixelData* EnDevImageConverter::ReadMipmapLevelFiles(const char* const* ppcNames, u32 uCount, EnPixelData* pkFirst)
{
    if (!ppcNames || uCount == 0 || !ppcNames[0])
        return nullptr;
    EnPixelFormat kFormat;
    bool bMip;
    u32 w, h, uFaces;
    if (!ReadImageFileInfo(ppcNames[0], kFormat, bMip, w, h, uFaces) || uFaces != 1)
        return nullptr;
    EnPixelData* pk = new EnPixelData(w, h, kFormat, uCount, 1);
    bool bOk = pk->GetNumMipmapLevels() == uCount && pk->GetStorageBlock();
    EnObject* pkPalette = nullptr;
    for (u32 l = 0; l < uCount && bOk; ++l) {
        if (!ppcNames[l]) {
            bOk = false;
            break;
        }
        EnPointer<EnPixelData> spLevel(l == 0 && pkFirst ? pkFirst : ReadImageFile(ppcNames[l], nullptr));
        if (!spLevel || !spLevel->GetStorageBlock() || spLevel->GetSizeInBytes(0) != pk->GetSizeInBytes(l)) {
            bOk = false;
            break;
        }
        std::memcpy(pk->GetPixels(l, 0), spLevel->GetPixels(0, 0), pk->GetSizeInBytes(l));
        if (l == 0 && spLevel->GetPalette())
            pkPalette = spLevel->GetPalette()->Clone();
    }
    if (!bOk) {
        delete pk;
        return nullptr;
    }
    if (IsPalette(kFormat))
        pk->SetPalette(pkPalette);
    else if (pkPalette)
        delete pkPalette;
    return pk;
}

//-----------------------------------------------------------------------------
// Bump maps
//-----------------------------------------------------------------------------

EnPixelData* EnDevImageConverter::ConvertToBumpMap(const EnPixelData& kS, const EnPixelFormat& kR)
{
    const bool bRgba = kS.GetPixelFormat() == F::RGBA32;
    if ((!bRgba && kS.GetPixelFormat() != F::RGB24) || !kS.GetStorageBlock())
        return nullptr;
    const EnPixelFormat* pkOut;
    if (kR == F::BUMPLUMA32_PLATFORM)
        pkOut = &F::BUMPLUMA32_PLATFORM;
    else if (bRgba || kR == F::BUMPLUMA32)
        pkOut = &F::BUMPLUMA32;
    else
        pkOut = &F::BUMP16;
    const u32 uLevels = kS.GetNumMipmapLevels();
    EnPixelData* pk = new EnPixelData(kS.GetWidth(0), kS.GetHeight(0), *pkOut, uLevels, 1);
    if (pk->GetNumMipmapLevels() != uLevels || !pk->GetStorageBlock()) {
        delete pk;
        return nullptr;
    }
    const u32 uIn = bRgba ? 4 : 3;
    const u32 uOut = pkOut == &F::BUMP16 ? 2 : 4;
    for (u32 l = 0; l < uLevels; ++l) {
        const u32 w = kS.GetWidth(l), h = kS.GetHeight(l);
        const u8* pS = kS.GetPixels(l, 0);
        u8* pD = pk->GetPixels(l, 0);
        auto Height = [&](u32 x, u32 y) { return i32(pS[(size_t(y) * w + x) * uIn]); };
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                u8* q = pD + (size_t(y) * w + x) * uOut;
                const i32 i = Height(x, y);
                if (uOut == 4) {
                    q[2] = bRgba ? pS[(size_t(y) * w + x) * uIn + 3] : u8(255);
                    q[3] = u8(i);
                }
                if (w == 1)
                    q[0] = 0;
                else
                    q[0] = u8(x + 1 < w ? Height(x + 1, y) - i : i - Height(x - 1, y));
                if (h == 1)
                    q[1] = 0;
                else
                    q[1] = u8(y + 1 < h ? Height(x, y + 1) - i : i - Height(x, y - 1));
                if (pkOut == &F::BUMPLUMA32_PLATFORM) {
                    const u8 a0 = q[0], a1 = q[1], a3 = q[3];
                    q[0] = a3;
                    q[1] = 255;
                    q[2] = u8(a1 - 128);
                    q[3] = u8(a0 - 128);
                }
            }
    }
    return pk;
}

//-----------------------------------------------------------------------------
// Platform formats
//-----------------------------------------------------------------------------

const EnPixelFormat* EnDevImageConverter::GetPlatformFormat(u32 eTarget, const EnTexture::FormatPreferences& kP,
                                                            const EnPixelFormat& A, const EnPixelFormat& B) const
{
    const u32 eLayout = kP.m_ePixelLayout;
    const u32 eAlpha = kP.m_eAlphaFmt;
    const bool NONE = eAlpha == EnTexture::ALPHA_FORMAT_NONE, BINARY = eAlpha == EnTexture::ALPHA_FORMAT_BINARY,
               SMOOTH = eAlpha == EnTexture::ALPHA_FORMAT_SMOOTH, DEFAULT = eAlpha == EnTexture::ALPHA_FORMAT_DEFAULT;
    const bool bBPal = IsPalette(B);
    const bool bBHasAlphaChannel = B.m_eFormat == F::FORMAT_PALALPHA || (!bBPal && B.GetBits(F::COMP_ALPHA) > 0);
    if (eTarget == TARGET_ANY)
        return ((bBPal || B.m_uBitsPerPixel == 16) && eLayout == EnTexture::LAYOUT_BUMPMAP) ? &F::RGBA32 : &B;
    if (eTarget != TARGET_PALETTED_BE && eTarget != TARGET_CONSOLE_LE && eTarget != TARGET_CONSOLE_BE &&
        eTarget != TARGET_DX9 && eTarget != TARGET_D3D10)
        return nullptr;
    const bool bAHas = A.m_eFormat == F::FORMAT_PALALPHA || (!IsPalette(A) && A.GetBits(F::COMP_ALPHA) > 0) ||
                       ((eTarget == TARGET_PALETTED_BE || eTarget == TARGET_CONSOLE_LE) && IsDxt(A));
    const EnPixelFormat* pkBDxt = OwnDxt(B);
    const bool bPC = eTarget == TARGET_DX9 || eTarget == TARGET_D3D10;
    const bool bDX9 = eTarget == TARGET_DX9;
    switch (eLayout) {
    case EnTexture::LAYOUT_PALETTE_8:
    case EnTexture::LAYOUT_PALETTE_4:
        if (eTarget == TARGET_PALETTED_BE) {
            if (eLayout == EnTexture::LAYOUT_PALETTE_8)
                return bAHas ? &F::PALA8 : &F::PAL8;
            return bAHas ? &F::PALA4 : &F::PAL4;
        }
        if (eTarget == TARGET_CONSOLE_LE)
            return bAHas ? &F::DXT5 : &F::DXT1;
        return SMOOTH ? &F::DXT5 : &F::DXT1;
    case EnTexture::LAYOUT_COLOR_16:
        if (bDX9)
            return BINARY ? &F::BGRA5551 : SMOOTH ? &F::BGRA4444 : &F::BGR565;
        if (eTarget == TARGET_D3D10)
            return BINARY ? &F::BGRA5551 : &F::BGR565;
        if (eTarget == TARGET_CONSOLE_LE)
            return bAHas ? &F::BGRA4444 : &F::BGR565;
        if (eTarget == TARGET_CONSOLE_BE)
            return (bAHas || IsDxt(A)) ? &F::BGRA4444 : &F::BGR565;
        return bAHas ? &F::BGRA4443_BE : &F::BGR565_BE;
    case EnTexture::LAYOUT_COLOR_32:
        if (bDX9)
            return NONE ? &F::BGRX32 : &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_LE)
            return &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::ARGB32;
        return &F::RGBA32;
    case EnTexture::LAYOUT_COMPRESSED:
        if (eTarget == TARGET_PALETTED_BE)
            return B == F::DXT1 ? &F::DXT1 : &F::RGBA32;
        if (pkBDxt)
            return pkBDxt;
        if (eTarget == TARGET_CONSOLE_LE)
            return bAHas ? &F::DXT5 : &F::DXT1;
        return SMOOTH ? &F::DXT5 : &F::DXT1;
    case EnTexture::LAYOUT_BUMPMAP:
        return eTarget == TARGET_PALETTED_BE ? &F::BUMPLUMA32_PLATFORM : &F::BUMPLUMA32;
    case EnTexture::LAYOUT_SINGLE_8:
        if (bPC)
            return NONE ? &F::L8 : &F::A8;
        if (eTarget == TARGET_CONSOLE_LE)
            return &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::ARGB32;
        return bAHas ? &F::I8A8 : &F::I8;
    case EnTexture::LAYOUT_SINGLE_16:
    case EnTexture::LAYOUT_SINGLE_32:
    case EnTexture::LAYOUT_DOUBLE_32:
    case EnTexture::LAYOUT_DOUBLE_64:
        if (bPC) {
            if (eLayout == EnTexture::LAYOUT_SINGLE_16)
                return &F::R16F;
            if (eLayout == EnTexture::LAYOUT_SINGLE_32)
                return &F::R32F;
            return eLayout == EnTexture::LAYOUT_DOUBLE_32 ? &F::RG16F : &F::RG32F;
        }
        if (eTarget == TARGET_CONSOLE_LE)
            return &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::ARGB32;
        return eLayout == EnTexture::LAYOUT_SINGLE_16 ? &F::I8A8 : &F::RGBA32;
    case EnTexture::LAYOUT_FLOAT_32:
        if (bDX9)
            return &F::RGBA16F;
        if (eTarget == TARGET_CONSOLE_LE)
            return &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::RGBA16F_BE;
        return &F::RGBA32;
    case EnTexture::LAYOUT_FLOAT_64:
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::RGBA16F_BE;
        return eTarget == TARGET_PALETTED_BE ? &F::RGBA32 : &F::RGBA16F;
    case EnTexture::LAYOUT_FLOAT_128:
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::RGBA32F_BE;
        return eTarget == TARGET_PALETTED_BE ? &F::RGBA32 : &F::RGBA32F;
    case EnTexture::LAYOUT_SINGLE_4:
        if (bPC)
            return &B;
        if (eTarget == TARGET_CONSOLE_LE)
            return &F::BGRA32;
        if (eTarget == TARGET_CONSOLE_BE)
            return &F::ARGB32;
        return bAHas ? &F::I4A4 : &F::I4;
    default:
        break;
    }
    // LAYOUT_DEFAULT (and layouts no table names): follow the source image.
    const u32 uBits = B.m_uBitsPerPixel;
    if (bPC) {
        if (pkBDxt)
            return pkBDxt;
        if (bBPal)
            return SMOOTH ? &F::DXT5 : &F::DXT1;
        if (uBits == 16) {
            if (BINARY)
                return &F::BGRA5551;
            if (bDX9 && (SMOOTH || (DEFAULT && bBHasAlphaChannel)))
                return &F::BGRA4444;
            return &F::BGR565;
        }
        if (uBits == 32) {
            if (!bDX9)
                return &F::RGBA32;
            if (NONE)
                return &F::BGRX32;
            if (BINARY || SMOOTH)
                return &F::BGRA32;
            if (B.m_eFormat == F::FORMAT_RGB)
                return &F::BGRX32;
            return B.m_eFormat == F::FORMAT_RGBA ? &F::BGRA32 : &B;
        }
        return &B;
    }
    if (eTarget == TARGET_CONSOLE_LE) {
        if (bBPal || pkBDxt)
            return pkBDxt ? pkBDxt : bAHas ? &F::DXT5 : &F::DXT1;
        if (uBits == 16)
            return bAHas ? &F::BGRA4444 : &F::BGR565;
        if (uBits == 64)
            return &F::RGBA16F;
        if (uBits == 128)
            return &F::RGBA32F;
        return &F::BGRA32;
    }
    if (eTarget == TARGET_CONSOLE_BE) {
        if (bBPal || pkBDxt)
            return pkBDxt ? pkBDxt : SMOOTH ? &F::DXT5 : &F::DXT1;
        if (uBits == 16) {
            if (NONE)
                return &F::BGR565;
            if (BINARY || SMOOTH)
                return &F::BGRA4444;
            return bBHasAlphaChannel ? &F::BGRA4444 : &F::BGR565;
        }
        if (B == F::RGBA16F || B == F::RGBA16F_BE)
            return &F::RGBA16F_BE;
        if (B == F::RGBA32F || B == F::RGBA32F_BE)
            return &F::RGBA32F_BE;
        return &F::ARGB32;
    }
    // TARGET_PALETTED_BE
    if (pkBDxt)
        return B == F::DXT1 ? &F::DXT1 : &F::RGBA32;
    if (bBPal) {
        if (uBits == 4)
            return bAHas ? &F::PALA4 : &F::PAL4;
        return bAHas ? &F::PALA8 : &F::PAL8;
    }
    if (uBits == 16)
        return bAHas ? &F::BGRA4443_BE : &F::BGR565_BE;
    if (B.m_eFormat == F::FORMAT_ONE_CHANNEL && uBits == 4)
        return bAHas ? &F::I4A4 : &F::I4;
    if (B.m_eFormat == F::FORMAT_ONE_CHANNEL && uBits == 8)
        return bAHas ? &F::I8A8 : &F::I8;
    return &F::RGBA32;
}

EnPixelData* EnDevImageConverter::ConvertToPlatformFormat(u32 eTarget, const EnTexture::FormatPreferences& kPrefs,
                                                          EnPixelData& kData, const EnPixelFormat& kSource)
{
    const EnPixelFormat* pkF = GetPlatformFormat(eTarget, kPrefs, kData.GetPixelFormat(), kSource);
    if (!pkF)
        return nullptr;
    if (pkF == &kData.GetPixelFormat() || *pkF == kData.GetPixelFormat())
        return &kData;
    if (!CanConvertPixelData(kData.GetPixelFormat(), *pkF))
        return nullptr;
    EnPixelData* pk = new EnPixelData(kData.GetWidth(0), kData.GetHeight(0), *pkF, kData.GetNumMipmapLevels(),
                                      kData.GetNumFaces());
    if (!ConvertPixelDataFormat(*pk, kData, -1)) {
        delete pk;
        return nullptr;
    }
    return pk;
}
