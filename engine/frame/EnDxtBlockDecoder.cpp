// EnDxtBlockDecoder: the colour and alpha block routines and the walk over levels and faces, which consumes one
// whole block for every partial block at the right and bottom edges.
#include "engine/frame/EnDxtBlockDecoder.h"

#include "engine/frame/EnPixelData.h"

#include <cstring>

EnDxtBlockDecoder::EnDxtBlockDecoder()
{
    for (u32 b = 0; b < 256; ++b) {
        m_auNibbles[b][0] = u8((b & 0xF) * 17);
        m_auNibbles[b][1] = u8((b >> 4) * 17);
    }
}

void EnDxtBlockDecoder::Endpoints(const u8* p, u8 auC0[3], u8 auC1[3])
{
    const u32 c0 = u32(p[0]) | (u32(p[1]) << 8);
    const u32 c1 = u32(p[2]) | (u32(p[3]) << 8);
    auC0[0] = u8((c0 >> 11) << 3);
    auC0[1] = u8(((c0 >> 5) & 0x3F) << 2);
    auC0[2] = u8((c0 & 0x1F) << 3);
    auC1[0] = u8((c1 >> 11) << 3);
    auC1[1] = u8(((c1 >> 5) & 0x3F) << 2);
    auC1[2] = u8((c1 & 0x1F) << 3);
}

void EnDxtBlockDecoder::FourColour(const u8* p, u8 auOut[64])
{
    u8 c[4][3];
    Endpoints(p, c[0], c[1]);
    for (u32 i = 0; i < 3; ++i) {
        c[2][i] = u8((2 * c[0][i] + c[1][i]) / 3);
        c[3][i] = u8((c[0][i] + 2 * c[1][i]) / 3);
    }
    for (u32 t = 0; t < 16; ++t) {
        const u32 uIndex = (p[4 + t / 4] >> (2 * (t % 4))) & 3;
        std::memcpy(auOut + 4 * t, c[uIndex], 3);
    }
}

void EnDxtBlockDecoder::DecodeDxt1(const u8* p, u8 auOut[64]) const
{
    u8 c[4][4];
    Endpoints(p, c[0], c[1]);
    c[0][3] = c[1][3] = c[2][3] = c[3][3] = 255;
    const u32 c0 = u32(p[0]) | (u32(p[1]) << 8);
    const u32 c1 = u32(p[2]) | (u32(p[3]) << 8);
    for (u32 i = 0; i < 3; ++i) {
        if (c0 > c1) {
            c[2][i] = u8((2 * c[0][i] + c[1][i]) / 3);
            c[3][i] = u8((c[0][i] + 2 * c[1][i]) / 3);
        } else {
            c[2][i] = u8((c[0][i] + c[1][i]) / 2);
            c[3][i] = c[2][i];
        }
    }
    if (c0 <= c1)
        c[3][3] = 0;
    for (u32 t = 0; t < 16; ++t) {
        const u32 uIndex = (p[4 + t / 4] >> (2 * (t % 4))) & 3;
        std::memcpy(auOut + 4 * t, c[uIndex], 4);
    }
}

void EnDxtBlockDecoder::ExplicitAlpha(const u8* p, u8 auOut[64]) const
{
    for (u32 i = 0; i < 8; ++i) {
        auOut[4 * (2 * i) + 3] = m_auNibbles[p[i]][0];
        auOut[4 * (2 * i + 1) + 3] = m_auNibbles[p[i]][1];
    }
}

void EnDxtBlockDecoder::InterpolatedAlpha(const u8* p, u8 auOut[64])
{
    const u32 a0 = p[0], a1 = p[1];
    u8 a[8] = {u8(a0), u8(a1)};
    if (a0 > a1) {
        for (u32 i = 1; i < 7; ++i)
            a[i + 1] = u8(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (u32 i = 1; i < 5; ++i)
            a[i + 1] = u8(((5 - i) * a0 + i * a1) / 5);
        a[6] = 0;
        a[7] = 255;
    }
    u64 uBits = 0;
    for (u32 i = 0; i < 6; ++i)
        uBits |= u64(p[2 + i]) << (8 * i);
    for (u32 t = 0; t < 16; ++t)
        auOut[4 * t + 3] = a[(uBits >> (3 * t)) & 7];
}

void EnDxtBlockDecoder::DecodeDxt3(const u8* p, u8 auOut[64]) const
{
    ExplicitAlpha(p, auOut);
    FourColour(p + 8, auOut);
}

void EnDxtBlockDecoder::DecodeDxt5(const u8* p, u8 auOut[64]) const
{
    InterpolatedAlpha(p, auOut);
    FourColour(p + 8, auOut);
}

EnPixelData* EnDxtBlockDecoder::Decompress(const EnPixelData& kSource)
{
    const u32 eKind = kSource.GetPixelFormat().m_eFormat;
    if (eKind != EnPixelFormat::FORMAT_DXT1 && eKind != EnPixelFormat::FORMAT_DXT3 &&
        eKind != EnPixelFormat::FORMAT_DXT5)
        return nullptr;
    if (!kSource.GetStorageBlock() || kSource.GetNumMipmapLevels() == 0)
        return nullptr;
    const u32 uBlockBytes = eKind == EnPixelFormat::FORMAT_DXT1 ? 8 : 16;
    auto* pkOut = new EnPixelData(kSource.GetWidth(0), kSource.GetHeight(0), EnPixelFormat::RGBA32,
                                  kSource.GetNumMipmapLevels(), kSource.GetNumFaces());
    u8 auBlock[64];
    for (u32 f = 0; f < kSource.GetNumFaces(); ++f) {
        for (u32 l = 0; l < kSource.GetNumMipmapLevels(); ++l) {
            const u8* pSrc = kSource.GetPixels(l, f);
            u8* pDst = pkOut->GetPixels(l, f);
            const u32 uW = kSource.GetWidth(l), uH = kSource.GetHeight(l);
            const u64 uNeed = u64((uW + 3) / 4) * ((uH + 3) / 4) * uBlockBytes;
            if (!pSrc || !pDst || uNeed > kSource.GetSizeInBytes(l) || pkOut->GetWidth(l) != uW ||
                pkOut->GetHeight(l) != uH) {
                delete pkOut;
                return nullptr;
            }
            const u32 uPitch = uW * 4;
            for (u32 by = 0; by < uH; by += 4) {
                const u32 uRows = uH - by < 4 ? uH - by : 4;
                for (u32 bx = 0; bx < uW; bx += 4) {
                    const u32 uCols = uW - bx < 4 ? uW - bx : 4;
                    if (eKind == EnPixelFormat::FORMAT_DXT1)
                        DecodeDxt1(pSrc, auBlock);
                    else if (eKind == EnPixelFormat::FORMAT_DXT3)
                        DecodeDxt3(pSrc, auBlock);
                    else
                        DecodeDxt5(pSrc, auBlock);
                    pSrc += uBlockBytes;
                    for (u32 r = 0; r < uRows; ++r)
                        std::memcpy(pDst + size_t(by + r) * uPitch + size_t(bx) * 4, auBlock + 16 * r, 4 * uCols);
                }
            }
        }
    }
    return pkOut;
}
