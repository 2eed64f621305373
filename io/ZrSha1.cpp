// ZrSha1: the SHA-1 compression function with the standard padding and 64-bit bit length.
#include "io/ZrSha1.h"

#include <cstring>

namespace
{
inline u32 Rotl(u32 value, u32 bits)
{
    return (value << bits) | (value >> (32 - bits));
}
} // namespace

ZrSha1::ZrSha1()
{
    Reset();
}

void ZrSha1::Reset()
{
    m_auState[0] = 0x67452301u;
    m_auState[1] = 0xEFCDAB89u;
    m_auState[2] = 0x98BADCFEu;
    m_auState[3] = 0x10325476u;
    m_auState[4] = 0xC3D2E1F0u;
    m_uTotalBytes = 0;
    m_uBuffered = 0;
}

void ZrSha1::ProcessBlock(const u8* block)
{
    u32 w[80];
    for (u32 i = 0; i < 16; ++i)
        w[i] = (u32(block[4 * i]) << 24) | (u32(block[4 * i + 1]) << 16) | (u32(block[4 * i + 2]) << 8) |
               u32(block[4 * i + 3]);
    for (u32 i = 16; i < 80; ++i)
        w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    u32 a = m_auState[0], b = m_auState[1], c = m_auState[2], d = m_auState[3], e = m_auState[4];
    for (u32 i = 0; i < 80; ++i) {
        u32 f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        u32 t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    m_auState[0] += a;
    m_auState[1] += b;
    m_auState[2] += c;
    m_auState[3] += d;
    m_auState[4] += e;
}

void ZrSha1::Update(const void* data, u64 count)
{
    const u8* bytes = static_cast<const u8*>(data);
    m_uTotalBytes += count;
    if (m_uBuffered > 0) {
        u64 take = BLOCK_SIZE - m_uBuffered;
        if (take > count)
            take = count;
        std::memcpy(m_aBlock + m_uBuffered, bytes, take);
        m_uBuffered += u32(take);
        bytes += take;
        count -= take;
        if (m_uBuffered < BLOCK_SIZE)
            return;
        ProcessBlock(m_aBlock);
        m_uBuffered = 0;
    }
    while (count >= BLOCK_SIZE) {
        ProcessBlock(bytes);
        bytes += BLOCK_SIZE;
        count -= BLOCK_SIZE;
    }
    if (count > 0) {
        std::memcpy(m_aBlock, bytes, count);
        m_uBuffered = u32(count);
    }
}

void ZrSha1::Finish(u32 digest[DIGEST_WORDS])
{
    u64 bitLength = m_uTotalBytes * 8;
    m_aBlock[m_uBuffered++] = 0x80;
    if (m_uBuffered > BLOCK_SIZE - 8) {
        std::memset(m_aBlock + m_uBuffered, 0, BLOCK_SIZE - m_uBuffered);
        ProcessBlock(m_aBlock);
        m_uBuffered = 0;
    }
    std::memset(m_aBlock + m_uBuffered, 0, BLOCK_SIZE - 8 - m_uBuffered);
    for (u32 i = 0; i < 8; ++i)
        m_aBlock[BLOCK_SIZE - 1 - i] = u8(bitLength >> (8 * i));
    ProcessBlock(m_aBlock);
    m_uBuffered = 0;
    for (u32 i = 0; i < DIGEST_WORDS; ++i)
        digest[i] = m_auState[i];
}

void ZrSha1::Compute(const void* data, u64 count, u32 digest[DIGEST_WORDS])
{
    ZrSha1 sha;
    sha.Update(data, count);
    sha.Finish(digest);
}
