// EnTgaImageFileReader: the header with its bounds, the colour map, run-length decoding with runs that cross row
// ends, and the row expanders into the output format.
#include "engine/frame/EnTgaImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"

#include <cstring>

namespace
{
u32 Le16(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8);
}

// A1R5G5B5 to R, G, B; the alpha bit is dropped.
void Expand5551(u8 lo, u8 hi, u8* pOut)
{
    pOut[0] = u8((hi & 0x7C) << 1);
    pOut[1] = u8(((lo >> 2) & 0x38) | (hi << 6));
    pOut[2] = u8(lo << 3);
}
} // namespace

bool EnTgaImageFileReader::CanReadFile(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".tga") || ExtensionIs(pcExtension, ".targa");
}

bool EnTgaImageFileReader::ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                                      bool& bMipmapped, u32& uFaces)
{
    LockScope kGuard(m_kLock);
    if (!ReadExact(kFile, m_auHeader, sizeof(m_auHeader)) || !Skip(kFile, m_auHeader[0]))
        return false;
    const u32 uType = m_auHeader[2];
    m_uMapFirst = Le16(m_auHeader + 3);
    m_uMapLength = Le16(m_auHeader + 5);
    m_uMapEntryBits = m_auHeader[7];
    m_uWidth = Le16(m_auHeader + 12);
    m_uHeight = Le16(m_auHeader + 14);
    m_uDepth = m_auHeader[16];
    m_bBottomUp = (m_auHeader[17] & 0x20) == 0;
    if (uType != 1 && uType != 2 && uType != 3 && uType != 9 && uType != 10 && uType != 11)
        return false;
    if (m_uWidth == 0 || m_uHeight == 0 || m_uWidth > MAX_SIDE || m_uHeight > MAX_SIDE)
        return false;
    m_bRle = uType >= 9;
    m_bMapped = (uType & 3) == 1;
    m_bAlpha = (m_bMapped ? m_uMapEntryBits : m_uDepth) == 32;
    if (m_bMapped) {
        // Indices must fit the palettised output: 8 bits, or 4 bits into exactly 16 entries, unencoded, from index
        // 0 and an even width so rows fill whole bytes.
        const bool bFour = m_uDepth == 4 && m_uMapLength == 16 && !m_bRle && m_uMapFirst == 0 && m_uWidth % 2 == 0;
        if (m_uDepth != 8 && !bFour)
            return false;
        if (m_uMapLength == 16)
            m_kFormat = m_bAlpha ? EnPixelFormat::PALA4 : EnPixelFormat::PAL4;
        else
            m_kFormat = m_bAlpha ? EnPixelFormat::PALA8 : EnPixelFormat::PAL8;
        if (m_uMapLength == 16 && m_uDepth == 8) // an 8-bit index does not fit a 4-bit format
            m_kFormat = m_bAlpha ? EnPixelFormat::PALA8 : EnPixelFormat::PAL8;
    } else {
        if (m_uDepth != 8 && m_uDepth != 15 && m_uDepth != 16 && m_uDepth != 24 && m_uDepth != 32)
            return false;
        m_kFormat = m_bAlpha ? EnPixelFormat::RGBA32 : EnPixelFormat::RGB24;
    }
    m_uBytesPerPixel = m_uDepth == 4 ? 0 : (m_uDepth + 7) / 8;
    m_uRunLeft = 0;
    m_bRun = false;
    uWidth = m_uWidth;
    uHeight = m_uHeight;
    kFormat = m_kFormat;
    bMipmapped = false;
    uFaces = 1;
    return true;
}

bool EnTgaImageFileReader::Take(EnByteStream& kFile, u8* pDst, u32 uCount)
{
    while (uCount > 0) {
        if (m_uInputAt == m_uInputEnd) {
            // Large reads go straight to the destination; small ones refill the buffer.
            if (uCount >= INPUT_CHUNK)
                return ReadExact(kFile, pDst, uCount);
            if (m_kInput.size() < INPUT_CHUNK)
                m_kInput.resize(INPUT_CHUNK);
            m_uInputAt = 0;
            m_uInputEnd = kFile.Read(m_kInput.data(), INPUT_CHUNK);
            if (m_uInputEnd == 0)
                return false;
        }
        const u32 uTake = uCount < m_uInputEnd - m_uInputAt ? uCount : m_uInputEnd - m_uInputAt;
        std::memcpy(pDst, m_kInput.data() + m_uInputAt, uTake);
        m_uInputAt += uTake;
        pDst += uTake;
        uCount -= uTake;
    }
    return true;
}

bool EnTgaImageFileReader::ReadRow(EnByteStream& kFile, u8* puRow)
{
    if (!m_bRle)
        return Take(kFile, puRow, m_uBytesPerPixel ? m_uWidth * m_uBytesPerPixel : m_uWidth / 2);
    const u32 uBpp = m_uBytesPerPixel;
    for (u32 x = 0; x < m_uWidth;) {
        if (m_uRunLeft == 0) {
            u8 h = 0;
            if (m_uInputAt < m_uInputEnd)
                h = m_kInput[m_uInputAt++];
            else if (!Take(kFile, &h, 1))
                return false;
            m_bRun = (h & 0x80) != 0;
            m_uRunLeft = (h & 0x7F) + 1u;
            if (m_bRun && !Take(kFile, m_auRunPixel, uBpp))
                return false;
        }
        u32 uTake = m_uWidth - x < m_uRunLeft ? m_uWidth - x : m_uRunLeft;
        u8* pOut = puRow + size_t(x) * uBpp;
        if (m_bRun) {
            if (uBpp == 4) {
                for (u32 i = 0; i < uTake; ++i)
                    std::memcpy(pOut + 4 * i, m_auRunPixel, 4);
            } else {
                for (u32 i = 0; i < uTake; ++i)
                    for (u32 b = 0; b < uBpp; ++b)
                        pOut[i * uBpp + b] = m_auRunPixel[b];
            }
        } else if (!Take(kFile, pOut, uTake * uBpp)) {
            return false;
        }
        x += uTake;
        m_uRunLeft -= uTake;
    }
    return true;
}

void EnTgaImageFileReader::ExpandRow(const u8* p, u8* pDst) const
{
    const u32 w = m_uWidth;
    if (m_bMapped) {
        if (m_uDepth == 4) {
            std::memcpy(pDst, p, w / 2);
            return;
        }
        // Indices below the first entry clamp to 0; those past the map reach the padding.
        for (u32 x = 0; x < w; ++x)
            pDst[x] = p[x] >= m_uMapFirst ? u8(p[x] - m_uMapFirst) : 0;
        return;
    }
    switch (m_uDepth) {
    case 8:
        for (u32 x = 0; x < w; ++x)
            pDst[3 * x] = pDst[3 * x + 1] = pDst[3 * x + 2] = p[x];
        break;
    case 15:
    case 16:
        for (u32 x = 0; x < w; ++x)
            Expand5551(p[2 * x], p[2 * x + 1], pDst + 3 * x);
        break;
    case 24:
        for (u32 x = 0; x < w; ++x) {
            pDst[3 * x] = p[3 * x + 2];
            pDst[3 * x + 1] = p[3 * x + 1];
            pDst[3 * x + 2] = p[3 * x];
        }
        break;
    default:
        // B, G, R, A to R, G, B, A on whole words, which the compiler vectorises.
        for (u32 x = 0; x < w; ++x) {
            u32 v;
            std::memcpy(&v, p + 4 * x, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(pDst + 4 * x, &v, 4);
        }
        break;
    }
}

EnPixelData* EnTgaImageFileReader::ReadFile(EnByteStream& kFile, EnPixelData* pkReuse)
{
    LockScope kGuard(m_kLock);
    u32 w, h, uFaces;
    EnPixelFormat kFormat;
    bool bMip;
    if (!ReadHeader(kFile, w, h, kFormat, bMip, uFaces))
        return nullptr;
    const bool bHasMap = m_auHeader[1] != 0;
    if (m_bMapped && !bHasMap)
        return nullptr;
    u32 uMapEntries = 0;
    if (bHasMap) {
        if (m_uMapFirst + m_uMapLength >= MAX_MAP_END)
            return nullptr;
        const u32 uBits = m_uMapEntryBits;
        if (uBits != 8 && uBits != 15 && uBits != 16 && uBits != 24 && uBits != 32)
            return nullptr;
        const u32 uEntryBytes = (uBits + 7) / 8;
        std::vector<u8> kRaw(size_t(m_uMapLength) * uEntryBytes);
        if (!ReadExact(kFile, kRaw.data(), kRaw.size()))
            return nullptr;
        if (m_kMap.size() < size_t(m_uMapLength) * 4)
            m_kMap.resize(size_t(m_uMapLength) * 4);
        for (u32 i = 0; i < m_uMapLength; ++i) {
            const u8* p = kRaw.data() + size_t(i) * uEntryBytes;
            u8* q = m_kMap.data() + size_t(i) * 4;
            q[3] = 255;
            if (uBits == 8) {
                q[0] = q[1] = q[2] = p[0];
            } else if (uBits <= 16) {
                Expand5551(p[0], p[1], q);
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                if (uBits == 32)
                    q[3] = p[3];
            }
        }
        uMapEntries = m_uMapLength;
    }
    // The fewest bytes the pixels can take: raw rows, or packets of at most 128 pixels each.
    const u64 uTexels = u64(w) * h;
    const u64 uLeast = m_bRle ? (uTexels + 127) / 128 * (1 + m_uBytesPerPixel)
                              : (m_uBytesPerPixel ? uTexels * m_uBytesPerPixel : uTexels / 2);
    if (!HasAtLeast(kFile, uLeast))
        return nullptr;
    EnPixelData* pk = ReuseOrCreate(pkReuse, w, h, kFormat);
    if (m_bMapped)
        pk->SetPalette(CreatePadded(m_bAlpha, m_kMap.data(), uMapEntries, m_uDepth == 4 ? 16 : 256));
    const u32 uPitch = m_uDepth == 4 ? w / 2 : w * pk->GetBytesPerPixel();
    const size_t uRowBytes = m_uBytesPerPixel ? size_t(w) * m_uBytesPerPixel : w / 2;
    if (m_kRow.size() < uRowBytes)
        m_kRow.resize(uRowBytes);
    u8* puPixels = pk->GetPixels(0);
    m_uInputAt = m_uInputEnd = 0;
    m_uRunLeft = 0;
    for (u32 r = 0; r < h; ++r) {
        if (!ReadRow(kFile, m_kRow.data())) {
            if (pk != pkReuse)
                delete pk;
            return nullptr;
        }
        const u32 y = m_bBottomUp ? h - 1 - r : r;
        ExpandRow(m_kRow.data(), puPixels + size_t(y) * uPitch);
    }
    if (pk == pkReuse)
        pk->MarkAsChanged();
    return pk;
}
