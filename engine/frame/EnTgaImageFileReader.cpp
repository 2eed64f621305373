// EnTgaImageFileReader: the header with its bounds, the colour map, and decoding (plain rows, or run-length packets
// whose runs cross row ends) straight into the output format from the pixel bytes held in one span.
#include "engine/frame/EnTgaImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnMemoryByteStream.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

// One file pixel to one output pixel, per depth: IN bytes read, OUT bytes written.
struct GreyPixel
{
    static constexpr u32 IN = 1, OUT = 3;
    void operator()(const u8* p, u8* q) const { q[0] = q[1] = q[2] = p[0]; }
};

struct Pixel5551
{
    static constexpr u32 IN = 2, OUT = 3;
    void operator()(const u8* p, u8* q) const { Expand5551(p[0], p[1], q); }
};

struct BgrPixel
{
    static constexpr u32 IN = 3, OUT = 3;
    void operator()(const u8* p, u8* q) const
    {
        q[0] = p[2];
        q[1] = p[1];
        q[2] = p[0];
    }
};

// B, G, R, A to R, G, B, A on a whole word: rotating by 16 bits brings R down and B up; G and A stay.
u32 Swizzle(u32 v)
{
    return (v & 0xFF00FF00u) | (((v << 16) | (v >> 16)) & 0x00FF00FFu);
}

struct BgraPixel
{
    static constexpr u32 IN = 4, OUT = 4;
    void operator()(const u8* p, u8* q) const
    {
        u32 v;
        std::memcpy(&v, p, 4);
        v = Swizzle(v);
        std::memcpy(q, &v, 4);
    }
};

// Indices below the first entry clamp to 0; those past the map reach the padding.
struct IndexPixel
{
    static constexpr u32 IN = 1, OUT = 1;
    u32 m_uFirst;
    void operator()(const u8* p, u8* q) const { q[0] = p[0] >= m_uFirst ? u8(p[0] - m_uFirst) : 0; }
};

template <class Op>
void ConvertPixels(const Op& kOp, const u8* __restrict p, u8* __restrict q, u32 n)
{
    for (u32 i = 0; i < n; ++i)
        kOp(p + size_t(i) * Op::IN, q + size_t(i) * Op::OUT);
}

template <u32 OUT>
void FillPixels(u8* __restrict q, const u8* puPixel, u32 n)
{
    if constexpr (OUT == 1) {
        std::memset(q, puPixel[0], n);
    } else if constexpr (OUT == 4) {
        u32 v;
        std::memcpy(&v, puPixel, 4);
        for (u32 i = 0; i < n; ++i)
            std::memcpy(q + size_t(i) * 4, &v, 4);
    } else {
        const u8 a = puPixel[0], b = puPixel[1], c = puPixel[2];
        for (u32 i = 0; i < n; ++i) {
            q[3 * size_t(i)] = a;
            q[3 * size_t(i) + 1] = b;
            q[3 * size_t(i) + 2] = c;
        }
    }
}

// Four 32-bit pixels at once: fixed-size blocks the compiler turns into vector loads and stores. The rotation by 16
// bits is written as swapped 16-bit halves, which become two word shuffles instead of shifts and copies.
void ConvertFour(const u8* p, u8* q)
{
    // All loads before all stores, so no aliasing question keeps the compiler from whole-vector work.
    u16 auHalves[8], auSwapped[8];
    std::memcpy(auHalves, p, 16);
    for (u32 i = 0; i < 8; ++i)
        auSwapped[i] = auHalves[i ^ 1];
    u32 auKeep[4], auMoved[4];
    std::memcpy(auKeep, auHalves, 16);
    std::memcpy(auMoved, auSwapped, 16);
    for (u32 i = 0; i < 4; ++i)
        auKeep[i] = (auKeep[i] & 0xFF00FF00u) | (auMoved[i] & 0x00FF00FFu);
    std::memcpy(q, auKeep, 16);
}

void FillFour(u8* __restrict q, u32 v)
{
    for (u32 i = 0; i < 4; ++i)
        std::memcpy(q + 4 * i, &v, 4);
}

// A packet of 32-bit pixels lying inside its row with room to spare, in blocks of four that may write past the
// packet (never past the row: later packets of the row overwrite them) and read past it (never past the bytes). At
// least four blocks are always done, so the common short packets take no data-dependent branch. False, consuming
// nothing past the header, when the packet does not fit so; the caller then decodes it exactly.
bool FastPacket(const BgraPixel& kOp, u8 uHead, const u8*& p, const u8* pEnd, u8* puRow, u32& x, u32 w)
{
    constexpr u32 LEAST_BLOCKS = 4;
    const u32 n = (uHead & 0x7Fu) + 1u;
    const u32 uBlocks = std::max(LEAST_BLOCKS, (n + 3) / 4);
    if (x + uBlocks * 4 > w)
        return false;
    u8* q = puRow + size_t(x) * 4;
    if (uHead & 0x80) {
        if (pEnd - p < 4)
            return false;
        u8 au[4];
        kOp(p, au);
        u32 v;
        std::memcpy(&v, au, 4);
        for (u32 b = 0; b < LEAST_BLOCKS; ++b)
            FillFour(q + 16 * b, v);
        for (u32 b = LEAST_BLOCKS; b < uBlocks; ++b)
            FillFour(q + 16 * size_t(b), v);
        p += 4;
    } else {
        if (size_t(pEnd - p) < size_t(uBlocks) * 16)
            return false;
        for (u32 b = 0; b < LEAST_BLOCKS; ++b)
            ConvertFour(p + 16 * b, q + 16 * b);
        for (u32 b = LEAST_BLOCKS; b < uBlocks; ++b)
            ConvertFour(p + 16 * size_t(b), q + 16 * size_t(b));
        p += size_t(n) * 4;
    }
    x += n;
    return true;
}

// The packets of a row that need no check of their own: 16 pixels at most, starting 16 or more pixels before the
// row's end, with a header and 64 pixel bytes left. Each writes four blocks (past the packet, never past the row:
// later packets of the row overwrite them) and, raw, reads four; only the packet's kind is tested. Returns the
// position in the row after them; the caller decodes the rest.
u32 FastPackets(const u8*& pAt, const u8* pEnd, u8* puRow, u32 x, u32 w)
{
    constexpr u32 PIXELS = 16;
    constexpr size_t BYTES = 1 + PIXELS * 4;
    if (w < PIXELS || size_t(pEnd - pAt) < BYTES)
        return x;
    const u8* p = pAt;
    const u8* const pLast = pEnd - BYTES;
    const u32 xLast = w - PIXELS;
    while (x <= xLast && p <= pLast) {
        const u8 uHead = *p;
        const u32 n = (uHead & 0x7Fu) + 1u;
        if (n > PIXELS)
            break;
        u8* q = puRow + size_t(x) * 4;
        if (uHead & 0x80) {
            u32 v;
            std::memcpy(&v, p + 1, 4);
            v = Swizzle(v);
            for (u32 b = 0; b < 4; ++b)
                FillFour(q + 16 * b, v);
            p += 5;
        } else {
            for (u32 b = 0; b < 4; ++b)
                ConvertFour(p + 1 + 16 * b, q + 16 * b);
            p += 1 + size_t(n) * 4;
        }
        x += n;
    }
    pAt = p;
    return x;
}

// Rows in file order into their output rows; a run's state carries over from one row to the next. Every packet
// header, run pixel and raw stretch is bounded by the bytes left.
template <class Op>
bool DecodeRows(const Op& kOp, bool bRle, const u8*& pAt, const u8* pEnd, u32 w, u32 h, bool bBottomUp, u8* puPixels,
                size_t uPitch)
{
    // The position works in a local: the output's bytes could alias the caller's pointer, which would then be
    // reloaded after every store.
    const u8* p = pAt;
    u32 uRunLeft = 0;
    bool bRun = false;
    u8 auRun[4] = {};
    for (u32 r = 0; r < h; ++r) {
        u8* puRow = puPixels + size_t(bBottomUp ? h - 1 - r : r) * uPitch;
        if (!bRle) {
            if (size_t(pEnd - p) < size_t(w) * Op::IN)
                return false;
            ConvertPixels(kOp, p, puRow, w);
            p += size_t(w) * Op::IN;
            continue;
        }
        for (u32 x = 0; x < w;) {
            if constexpr (std::is_same_v<Op, BgraPixel>) {
                if (uRunLeft == 0) {
                    x = FastPackets(p, pEnd, puRow, x, w);
                    if (x >= w)
                        break;
                }
            }
            if (uRunLeft == 0) {
                if (p == pEnd)
                    return false;
                const u8 uHead = *p++;
                if constexpr (std::is_same_v<Op, BgraPixel>) {
                    if (FastPacket(kOp, uHead, p, pEnd, puRow, x, w))
                        continue;
                }
                bRun = (uHead & 0x80) != 0;
                uRunLeft = (uHead & 0x7Fu) + 1u;
                if (bRun) {
                    if (size_t(pEnd - p) < Op::IN)
                        return false;
                    kOp(p, auRun);
                    p += Op::IN;
                }
            }
            const u32 n = std::min(w - x, uRunLeft);
            u8* puOut = puRow + size_t(x) * Op::OUT;
            if (bRun) {
                FillPixels<Op::OUT>(puOut, auRun, n);
            } else {
                if (size_t(pEnd - p) < size_t(n) * Op::IN)
                    return false;
                ConvertPixels(kOp, p, puOut, n);
                p += size_t(n) * Op::IN;
            }
            x += n;
            uRunLeft -= n;
        }
    }
    pAt = p;
    return true;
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
    uWidth = m_uWidth;
    uHeight = m_uHeight;
    kFormat = m_kFormat;
    bMipmapped = false;
    uFaces = 1;
    return true;
}

void EnTgaImageFileReader::LoadPixelBytes(EnByteStream& kFile, u64 uMost, const u8*& pBegin, const u8*& pEnd)
{
    if (auto* pkMemory = dynamic_cast<EnMemoryByteStream*>(&kFile)) {
        const u32 uAt = pkMemory->GetOffset(), uEnd = pkMemory->GetEnd();
        const u64 uLeft = uAt < uEnd ? uEnd - uAt : 0;
        pBegin = pkMemory->GetBuffer() + uAt;
        pEnd = pBegin + std::min(uLeft, uMost);
        return;
    }
    // A file that knows its size is read in one call; other streams grow the buffer until they end.
    u64 uKnown = 0;
    if (auto* pkFile = dynamic_cast<EnFile*>(&kFile)) {
        const u64 uSize = pkFile->GetFileSize(), uAt = pkFile->GetPosition();
        uKnown = uSize > uAt ? std::min(uSize - uAt, uMost) : 0;
    }
    u64 uHave = 0;
    while (uHave < uMost && (uKnown == 0 || uHave < uKnown)) {
        const u64 uWant = uHave == 0 && uKnown ? uKnown : std::max<u64>(uHave, 1u << 16);
        const u32 uChunk = u32(std::min<u64>({uWant, uMost - uHave, 1u << 30}));
        if (m_kInput.size() < uHave + uChunk)
            m_kInput.resize(size_t(uHave + uChunk));
        const u32 uGot = kFile.Read(m_kInput.data() + uHave, uChunk);
        uHave += uGot;
        if (uGot < uChunk)
            break;
    }
    pBegin = m_kInput.data();
    pEnd = pBegin + uHave;
}

bool EnTgaImageFileReader::Decode(const u8*& p, const u8* pEnd, u8* puPixels, size_t uPitch) const
{
    const u32 w = m_uWidth, h = m_uHeight;
    if (m_bMapped) {
        if (m_uDepth == 4) {
            // Unencoded only: whole rows of packed indices.
            for (u32 r = 0; r < h; ++r) {
                if (size_t(pEnd - p) < w / 2)
                    return false;
                std::memcpy(puPixels + size_t(m_bBottomUp ? h - 1 - r : r) * uPitch, p, w / 2);
                p += w / 2;
            }
            return true;
        }
        return DecodeRows(IndexPixel{m_uMapFirst}, m_bRle, p, pEnd, w, h, m_bBottomUp, puPixels, uPitch);
    }
    switch (m_uDepth) {
    case 8:
        return DecodeRows(GreyPixel{}, m_bRle, p, pEnd, w, h, m_bBottomUp, puPixels, uPitch);
    case 15:
    case 16:
        return DecodeRows(Pixel5551{}, m_bRle, p, pEnd, w, h, m_bBottomUp, puPixels, uPitch);
    case 24:
        return DecodeRows(BgrPixel{}, m_bRle, p, pEnd, w, h, m_bBottomUp, puPixels, uPitch);
    default:
        return DecodeRows(BgraPixel{}, m_bRle, p, pEnd, w, h, m_bBottomUp, puPixels, uPitch);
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
    // The most the pixels can take: raw rows, or a one-pixel packet per pixel.
    const u64 uMost = m_bRle ? uTexels * (1 + m_uBytesPerPixel) : uLeast;
    const u8 *pBegin, *pEnd;
    LoadPixelBytes(kFile, uMost, pBegin, pEnd);
    const u8* p = pBegin;
    const bool bRead = Decode(p, pEnd, pk->GetPixels(0), uPitch);
    // A large file's buffer is not kept for the next one.
    if (m_kInput.size() > (1u << 20))
        std::vector<u8>().swap(m_kInput);
    if (!bRead) {
        if (pk != pkReuse)
            delete pk;
        return nullptr;
    }
    // A borrowed span moves its stream past the bytes decoded (a seek to the very end would not apply).
    if (auto* pkMemory = dynamic_cast<EnMemoryByteStream*>(&kFile); pkMemory && p > pBegin) {
        u8 uLast;
        pkMemory->SeekRelative(i32(p - pBegin - 1));
        pkMemory->ReadPlain(&uLast, 1);
    }
    if (pk == pkReuse)
        pk->MarkAsChanged();
    return pk;
}
