// EnDevImageConverter: routine choice by format pair, the palette routines (palettes shorter than their index
// width are padded with opaque black) and the mask-driven channel transfer with the 3-bit alpha rule.
#include "engine/frame/EnDevImageConverter.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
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
            // Channel transfer; alpha all ones when the source has none.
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
