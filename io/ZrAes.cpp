// ZrAes: FIPS-197 key expansion and block rounds; the round tables are built at compile time from the S-boxes.
#include "io/ZrAes.h"

#include "core/ZrLogger.h"

#include <cstring>

namespace
{
constexpr u8 SBOX[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

struct ZrAesTables
{
    u8 inv[256];
    u32 te[4][256];
    u32 td[4][256];
};

constexpr u8 XTime(u8 x)
{
    return u8((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

constexpr u8 Mul(u8 a, u8 b)
{
    u8 result = 0;
    while (b) {
        if (b & 1)
            result ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return result;
}

constexpr u32 Ror8(u32 value)
{
    return (value >> 8) | (value << 24);
}

constexpr ZrAesTables BuildTables()
{
    ZrAesTables t{};
    for (u32 i = 0; i < 256; ++i)
        t.inv[SBOX[i]] = u8(i);
    for (u32 i = 0; i < 256; ++i) {
        u8 s = SBOX[i];
        u32 e = (u32(Mul(s, 2)) << 24) | (u32(s) << 16) | (u32(s) << 8) | u32(Mul(s, 3));
        u8 v = t.inv[i];
        u32 d = (u32(Mul(v, 14)) << 24) | (u32(Mul(v, 9)) << 16) | (u32(Mul(v, 13)) << 8) | u32(Mul(v, 11));
        for (u32 k = 0; k < 4; ++k) {
            t.te[k][i] = e;
            t.td[k][i] = d;
            e = Ror8(e);
            d = Ror8(d);
        }
    }
    return t;
}

constexpr ZrAesTables TABLES = BuildTables();
constexpr u32 RCON[10] = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000,
                          0x20000000, 0x40000000, 0x80000000, 0x1b000000, 0x36000000};

static_assert(TABLES.inv[0x63] == 0x00 && TABLES.inv[0x16] == 0xff, "inverse S-box");
static_assert(TABLES.te[0][0] == 0xc66363a5u && TABLES.td[0][0] == 0x51f4a750u, "round tables");

inline u32 LoadBe(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

inline void StoreBe(u8* p, u32 v)
{
    p[0] = u8(v >> 24);
    p[1] = u8(v >> 16);
    p[2] = u8(v >> 8);
    p[3] = u8(v);
}

inline u32 SubWord(u32 w)
{
    return (u32(SBOX[w >> 24]) << 24) | (u32(SBOX[(w >> 16) & 0xff]) << 16) | (u32(SBOX[(w >> 8) & 0xff]) << 8) |
           u32(SBOX[w & 0xff]);
}

// InvMixColumns of one word, through the decryption tables applied to S-box output.
inline u32 InvMixWord(u32 w)
{
    return TABLES.td[0][SBOX[w >> 24]] ^ TABLES.td[1][SBOX[(w >> 16) & 0xff]] ^ TABLES.td[2][SBOX[(w >> 8) & 0xff]] ^
           TABLES.td[3][SBOX[w & 0xff]];
}
} // namespace

ZrAes::ZrAes()
    : m_uRounds(0)
{
    std::memset(m_auEncKeys, 0, sizeof(m_auEncKeys));
    std::memset(m_auDecKeys, 0, sizeof(m_auDecKeys));
}

bool ZrAes::SetKey(const void* key, u32 keyBytes)
{
    m_uRounds = 0;
    if (!key || (keyBytes != 16 && keyBytes != 24 && keyBytes != 32)) {
        ZR_LOG_ERROR("ZrAes: key of %u bytes refused (16, 24 or 32 expected)\n", keyBytes);
        return false;
    }
    const u8* bytes = static_cast<const u8*>(key);
    u32 nk = keyBytes / 4;
    u32 rounds = nk + 6;
    u32 total = 4 * (rounds + 1);
    for (u32 i = 0; i < nk; ++i)
        m_auEncKeys[i] = LoadBe(bytes + 4 * i);
    for (u32 i = nk; i < total; ++i) {
        u32 temp = m_auEncKeys[i - 1];
        if (i % nk == 0)
            temp = SubWord((temp << 8) | (temp >> 24)) ^ RCON[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = SubWord(temp);
        m_auEncKeys[i] = m_auEncKeys[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, the inner ones through InvMixColumns.
    for (u32 r = 0; r <= rounds; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            u32 w = m_auEncKeys[4 * (rounds - r) + c];
            m_auDecKeys[4 * r + c] = (r == 0 || r == rounds) ? w : InvMixWord(w);
        }
    }
    m_uRounds = rounds;
    return true;
}

void ZrAes::EncryptBlock(const u8* in, u8* out) const
{
    if (m_uRounds == 0) {
        std::memmove(out, in, BLOCK_SIZE);
        return;
    }
    const u32* rk = m_auEncKeys;
    u32 s0 = LoadBe(in) ^ rk[0], s1 = LoadBe(in + 4) ^ rk[1], s2 = LoadBe(in + 8) ^ rk[2],
        s3 = LoadBe(in + 12) ^ rk[3];
    const auto& te = TABLES.te;
    for (u32 r = 1; r < m_uRounds; ++r) {
        rk += 4;
        u32 t0 = te[0][s0 >> 24] ^ te[1][(s1 >> 16) & 0xff] ^ te[2][(s2 >> 8) & 0xff] ^ te[3][s3 & 0xff] ^ rk[0];
        u32 t1 = te[0][s1 >> 24] ^ te[1][(s2 >> 16) & 0xff] ^ te[2][(s3 >> 8) & 0xff] ^ te[3][s0 & 0xff] ^ rk[1];
        u32 t2 = te[0][s2 >> 24] ^ te[1][(s3 >> 16) & 0xff] ^ te[2][(s0 >> 8) & 0xff] ^ te[3][s1 & 0xff] ^ rk[2];
        u32 t3 = te[0][s3 >> 24] ^ te[1][(s0 >> 16) & 0xff] ^ te[2][(s1 >> 8) & 0xff] ^ te[3][s2 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    auto last = [](u32 a, u32 b, u32 c, u32 d, u32 key) {
        return ((u32(SBOX[a >> 24]) << 24) | (u32(SBOX[(b >> 16) & 0xff]) << 16) | (u32(SBOX[(c >> 8) & 0xff]) << 8) |
                u32(SBOX[d & 0xff])) ^
               key;
    };
    StoreBe(out, last(s0, s1, s2, s3, rk[0]));
    StoreBe(out + 4, last(s1, s2, s3, s0, rk[1]));
    StoreBe(out + 8, last(s2, s3, s0, s1, rk[2]));
    StoreBe(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void ZrAes::DecryptBlock(const u8* in, u8* out) const
{
    if (m_uRounds == 0) {
        std::memmove(out, in, BLOCK_SIZE);
        return;
    }
    const u32* rk = m_auDecKeys;
    u32 s0 = LoadBe(in) ^ rk[0], s1 = LoadBe(in + 4) ^ rk[1], s2 = LoadBe(in + 8) ^ rk[2],
        s3 = LoadBe(in + 12) ^ rk[3];
    const auto& td = TABLES.td;
    for (u32 r = 1; r < m_uRounds; ++r) {
        rk += 4;
        u32 t0 = td[0][s0 >> 24] ^ td[1][(s3 >> 16) & 0xff] ^ td[2][(s2 >> 8) & 0xff] ^ td[3][s1 & 0xff] ^ rk[0];
        u32 t1 = td[0][s1 >> 24] ^ td[1][(s0 >> 16) & 0xff] ^ td[2][(s3 >> 8) & 0xff] ^ td[3][s2 & 0xff] ^ rk[1];
        u32 t2 = td[0][s2 >> 24] ^ td[1][(s1 >> 16) & 0xff] ^ td[2][(s0 >> 8) & 0xff] ^ td[3][s3 & 0xff] ^ rk[2];
        u32 t3 = td[0][s3 >> 24] ^ td[1][(s2 >> 16) & 0xff] ^ td[2][(s1 >> 8) & 0xff] ^ td[3][s0 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const u8* inv = TABLES.inv;
    auto last = [inv](u32 a, u32 b, u32 c, u32 d, u32 key) {
        return ((u32(inv[a >> 24]) << 24) | (u32(inv[(b >> 16) & 0xff]) << 16) | (u32(inv[(c >> 8) & 0xff]) << 8) |
                u32(inv[d & 0xff])) ^
               key;
    };
    StoreBe(out, last(s0, s3, s2, s1, rk[0]));
    StoreBe(out + 4, last(s1, s0, s3, s2, rk[1]));
    StoreBe(out + 8, last(s2, s1, s0, s3, rk[2]));
    StoreBe(out + 12, last(s3, s2, s1, s0, rk[3]));
}
