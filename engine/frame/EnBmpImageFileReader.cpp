// EnBmpImageFileReader: the header with its bounds, the colour table, row padding, bottom-up rows and the byte
// swap of true-colour texels.
#include "engine/frame/EnBmpImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"

#include <cstring>
#include <vector>

namespace
{
u32 Le16(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8);
}

u32 Le32(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
} // namespace

bool EnBmpImageFileReader::CanReadFile(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".bmp");
}

bool EnBmpImageFileReader::ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                                      bool& bMipmapped, u32& uFaces)
{
    LockScope kGuard(m_kLock);
    u8 au[FILE_HEADER_SIZE + INFO_HEADER_SIZE];
    if (!ReadExact(kFile, au, sizeof(au)) || Le16(au) != MAGIC)
        return false;
    m_uDataOffset = Le32(au + 10);
    const u32 uInfoSize = Le32(au + 14);
    const i32 iWidth = i32(Le32(au + 18));
    const i32 iHeight = i32(Le32(au + 22));
    m_uBits = Le16(au + 28);
    const u32 uCompression = Le32(au + 30);
    m_uColoursUsed = Le32(au + 46);
    // Older, shorter info headers lay their fields out differently.
    if (uInfoSize < INFO_HEADER_SIZE || uInfoSize > 1024)
        return false;
    switch (m_uBits) {
    case 4:
        m_kFormat = EnPixelFormat::PAL4;
        break;
    case 8:
        m_kFormat = EnPixelFormat::PAL8;
        break;
    case 24:
        m_kFormat = EnPixelFormat::RGB24;
        break;
    case 32:
        m_kFormat = EnPixelFormat::RGBA32;
        break;
    default:
        return false;
    }
    // Run-length and embedded JPEG or PNG data cannot be read as rows.
    if (uCompression != 0 && uCompression != 3)
        return false;
    // Larger info headers (which hold the bit-field masks first) are read whole.
    std::vector<u8> kExtra(uInfoSize - INFO_HEADER_SIZE);
    if (!ReadExact(kFile, kExtra.data(), kExtra.size()))
        return false;
    m_uHeaderBytes = FILE_HEADER_SIZE + uInfoSize;
    if (uCompression == 3) {
        // Bit fields: only the standard 32-bit layout reads as stored.
        u8 auMasks[12];
        if (kExtra.size() >= sizeof(auMasks)) {
            std::memcpy(auMasks, kExtra.data(), sizeof(auMasks));
        } else {
            if (!ReadExact(kFile, auMasks, sizeof(auMasks)))
                return false;
            m_uHeaderBytes += sizeof(auMasks);
        }
        if (m_uBits != 32 || Le32(auMasks) != 0xFF0000 || Le32(auMasks + 4) != 0xFF00 || Le32(auMasks + 8) != 0xFF)
            return false;
    }
    if (iWidth <= 0 || iHeight == 0 || iHeight == INT32_MIN)
        return false;
    m_uWidth = u32(iWidth);
    m_uHeight = iHeight < 0 ? u32(-iHeight) : u32(iHeight);
    if (m_uWidth > MAX_SIDE || m_uHeight > MAX_SIDE)
        return false;
    m_bBottomUp = iHeight >= 0;
    if (m_uColoursUsed == 0 && m_uBits <= 8)
        m_uColoursUsed = 1u << m_uBits;
    uWidth = m_uWidth;
    uHeight = m_uHeight;
    kFormat = m_kFormat;
    bMipmapped = false;
    uFaces = 1;
    return true;
}

EnPixelData* EnBmpImageFileReader::ReadFile(EnByteStream& kFile, EnPixelData* pkReuse)
{
    LockScope kGuard(m_kLock);
    u32 w, h, uFaces;
    EnPixelFormat kFormat;
    bool bMip;
    if (!ReadHeader(kFile, w, h, kFormat, bMip, uFaces))
        return nullptr;
    if ((m_uBits == 8 && m_uColoursUsed > 256) || (m_uBits == 4 && m_uColoursUsed > 16) || m_uColoursUsed > 256)
        return nullptr;
    // 4-bit rows of odd width hold one nibble more than 4-bit pixel data has room for.
    if (m_uBits == 4 && w % 2 != 0)
        return nullptr;
    std::vector<u8> kTable(size_t(m_uColoursUsed) * 4);
    if (!ReadExact(kFile, kTable.data(), kTable.size()))
        return nullptr;
    const u64 uBefore = u64(m_uHeaderBytes) + kTable.size();
    if (m_uDataOffset > uBefore && !Skip(kFile, m_uDataOffset - uBefore))
        return nullptr;
    const u32 uRow = m_uBits == 4 ? w / 2 : w * (m_uBits / 8);
    const u32 uPadding = (4 - uRow % 4) % 4;
    if (!HasAtLeast(kFile, u64(uRow) * h + u64(uPadding) * (h - 1)))
        return nullptr;
    EnPixelData* pk = ReuseOrCreate(pkReuse, w, h, kFormat);
    if (m_uBits <= 8) {
        for (u32 i = 0; i < m_uColoursUsed; ++i) {
            u8* q = kTable.data() + 4 * size_t(i);
            std::swap(q[0], q[2]);
            q[3] = 255;
        }
        pk->SetPalette(CreatePadded(false, kTable.data(), m_uColoursUsed, 256));
    }
    u8* puPixels = pk->GetPixels(0);
    bool bOk = true;
    if (!m_bBottomUp && uPadding == 0) {
        bOk = ReadExact(kFile, puPixels, u64(uRow) * h);
    } else {
        for (u32 r = 0; r < h && bOk; ++r) {
            const u32 y = m_bBottomUp ? h - 1 - r : r;
            bOk = ReadExact(kFile, puPixels + size_t(y) * uRow, uRow) && (r + 1 == h || Skip(kFile, uPadding));
        }
    }
    if (!bOk) {
        if (pk != pkReuse)
            delete pk;
        return nullptr;
    }
    if (m_uBits >= 24) {
        const u32 uStep = m_uBits / 8;
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
            std::swap(puPixels[i * uStep], puPixels[i * uStep + 2]);
    }
    if (pk == pkReuse)
        pk->MarkAsChanged();
    return pk;
}
