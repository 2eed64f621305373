// EnSgiImageFileReader: the big-endian header, the offset and length tables of encoded files with every row bounded
// by the bytes read, row decoding that stops at the row's width, and the spreading of grey and alpha channels.
#include "engine/frame/EnSgiImageFileReader.h"

#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"

#include <cstring>
#include <vector>

namespace
{
u32 Be16(const u8* p)
{
    return (u32(p[0]) << 8) | p[1];
}

u32 Be32(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3];
}

// Decodes one encoded row of uSize bytes; false when a packet runs past them.
bool DecodeRow(const u8* p, u64 uSize, u32 uBpc, u32 uWidth, u8* pDst, u32 uStride)
{
    u64 i = 0;
    u32 uStored = 0;
    auto Next = [&](u32& v) {
        if (i + uBpc > uSize)
            return false;
        v = uBpc == 1 ? p[i] : Be16(p + i);
        i += uBpc;
        return true;
    };
    while (uStored < uWidth) {
        u32 h;
        if (!Next(h))
            return true; // the row's bytes end: the rest stays black
        const u32 n = h & 0x7F;
        if (n == 0)
            break;
        if (h & 0x80) {
            for (u32 k = 0; k < n; ++k) {
                u32 v;
                if (!Next(v))
                    return false;
                if (uStored < uWidth)
                    pDst[size_t(uStored++) * uStride] = u8(uBpc == 1 ? v : v >> 8);
            }
        } else {
            u32 v;
            if (!Next(v))
                return false;
            for (u32 k = 0; k < n && uStored < uWidth; ++k)
                pDst[size_t(uStored++) * uStride] = u8(uBpc == 1 ? v : v >> 8);
        }
    }
    return true;
}

// Reads in pieces so that a short file fails before a large allocation.
bool ReadGrowing(EnByteStream& kFile, std::vector<u8>& k, u64 uSize)
{
    k.clear();
    for (u64 uRead = 0; uRead < uSize;) {
        const u64 uChunk = uSize - uRead < (u64(1) << 20) ? uSize - uRead : (u64(1) << 20);
        k.resize(size_t(uRead + uChunk));
        if (kFile.Read(k.data() + uRead, u32(uChunk)) != u32(uChunk))
            return false;
        uRead += uChunk;
    }
    return true;
}
} // namespace

bool EnSgiImageFileReader::CanReadFile(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".sgi") || ExtensionIs(pcExtension, ".rgb") ||
           ExtensionIs(pcExtension, ".rgba") || ExtensionIs(pcExtension, ".int") || ExtensionIs(pcExtension, ".inta");
}

bool EnSgiImageFileReader::ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                                      bool& bMipmapped, u32& uFaces)
{
    LockScope kGuard(m_kLock);
    u8 au[HEADER_SIZE];
    if (!ReadExact(kFile, au, sizeof(au)) || Be16(au) != MAGIC)
        return false;
    const u32 uStorage = au[2];
    m_uBytesPerChannel = au[3];
    m_uX = Be16(au + 6);
    m_uY = Be16(au + 8);
    m_uZ = Be16(au + 10);
    if (uStorage > 1 || m_uZ == 0 || m_uZ > 4 || (m_uBytesPerChannel != 1 && m_uBytesPerChannel != 2))
        return false;
    if (m_uX == 0 || m_uY == 0 || m_uX > MAX_SIDE || m_uY > MAX_SIDE)
        return false;
    m_bRle = uStorage == 1;
    m_kFormat = (m_uZ == 2 || m_uZ == 4) ? EnPixelFormat::RGBA32 : EnPixelFormat::RGB24;
    uWidth = m_uX;
    uHeight = m_uY;
    kFormat = m_kFormat;
    bMipmapped = false;
    uFaces = 1;
    return true;
}

EnPixelData* EnSgiImageFileReader::ReadFile(EnByteStream& kFile, EnPixelData* pkReuse)
{
    LockScope kGuard(m_kLock);
    u32 w, h, uFaces;
    EnPixelFormat kFormat;
    bool bMip;
    if (!ReadHeader(kFile, w, h, kFormat, bMip, uFaces))
        return nullptr;
    const u32 uRows = m_uY * m_uZ;
    std::vector<u8> kTables, kData;
    u64 uSize = u64(m_uBytesPerChannel) * m_uX * m_uZ * m_uY;
    if (m_bRle) {
        if (!ReadGrowing(kFile, kTables, u64(uRows) * 8))
            return nullptr;
        uSize = 0;
        for (u32 i = 0; i < uRows; ++i)
            uSize += Be32(kTables.data() + 4 * (size_t(uRows) + i));
    }
    if (uSize > MAX_DATA_BYTES || !ReadGrowing(kFile, kData, uSize))
        return nullptr;
    const u64 uBase = u64(HEADER_SIZE) + u64(uRows) * 8;
    EnPixelData* pk = ReuseOrCreate(pkReuse, w, h, kFormat);
    u8* puPixels = pk->GetPixels(0);
    const u32 uStride = pk->GetBytesPerPixel();
    std::memset(puPixels, 0, pk->GetSizeInBytes(0));
    for (u32 c = 0; c < m_uZ; ++c) {
        for (u32 r = 0; r < m_uY; ++r) {
            u8* pDst = puPixels + size_t(m_uY - 1 - r) * m_uX * uStride + c;
            const u32 uEntry = c * m_uY + r;
            if (m_bRle) {
                const u64 uOffset = Be32(kTables.data() + 4 * size_t(uEntry));
                const u64 uLength = Be32(kTables.data() + 4 * (size_t(uRows) + uEntry));
                // Every row must lie within the bytes read.
                if (uOffset < uBase || uOffset - uBase + uLength > kData.size() ||
                    !DecodeRow(kData.data() + (uOffset - uBase), uLength, m_uBytesPerChannel, m_uX, pDst, uStride)) {
                    if (pk != pkReuse)
                        delete pk;
                    return nullptr;
                }
            } else {
                const u8* p = kData.data() + size_t(uEntry) * m_uX * m_uBytesPerChannel;
                for (u32 x = 0; x < m_uX; ++x)
                    pDst[size_t(x) * uStride] = p[size_t(x) * m_uBytesPerChannel];
            }
        }
    }
    if (m_uZ <= 2) {
        for (size_t t = 0, n = size_t(m_uX) * m_uY; t < n; ++t) {
            u8* q = puPixels + t * uStride;
            if (m_uZ == 2) {
                q[3] = q[1];
            }
            q[1] = q[2] = q[0];
        }
    }
    if (pk == pkReuse)
        pk->MarkAsChanged();
    return pk;
}
