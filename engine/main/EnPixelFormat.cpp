// EnPixelFormat: the standard records, mask recognition, comparison and the two stream forms.
#include "engine/main/EnPixelFormat.h"

#include "engine/main/EnStream.h"

#include <bit>
#include <initializer_list>

namespace
{
using Channel = EnPixelFormat::Channel;

constexpr Channel EMPTY{EnPixelFormat::COMP_EMPTY, EnPixelFormat::REP_UNKNOWN, 0, 0};

constexpr Channel Plain(u32 uMeaning, u8 uBits)
{
    return Channel{uMeaning, EnPixelFormat::REP_NORM_INT, uBits, 0};
}

constexpr Channel Signed(u32 uMeaning, u8 uBits)
{
    return Channel{uMeaning, EnPixelFormat::REP_NORM_INT, uBits, 1};
}

// A recognised combination of format, bits per pixel and masks; masks are ignored where the flag says so.
struct Standard
{
    u32 m_eFormat;
    u8 m_uBitsPerPixel;
    bool m_bAnyMasks;
    u32 m_auMasks[4];
    Channel m_akChannels[4];
};

constexpr u32 R = EnPixelFormat::COMP_RED, G = EnPixelFormat::COMP_GREEN, B = EnPixelFormat::COMP_BLUE,
              A = EnPixelFormat::COMP_ALPHA;

// First match wins: the 32-bit colour rows list the swapped order before the catch-all.
const Standard STANDARDS[] = {
    {0, 24, false, {0xFF, 0xFF00, 0xFF0000, 0}, {Plain(R, 8), Plain(G, 8), Plain(B, 8), EMPTY}},
    {0, 24, false, {0xFF0000, 0xFF00, 0xFF, 0}, {Plain(B, 8), Plain(G, 8), Plain(R, 8), EMPTY}},
    {0, 16, false, {0xF800, 0x07E0, 0x001F, 0}, {Plain(B, 5), Plain(G, 6), Plain(R, 5), EMPTY}},
    {1, 32, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {Plain(B, 8), Plain(G, 8), Plain(R, 8), Plain(A, 8)}},
    {1, 32, true, {}, {Plain(R, 8), Plain(G, 8), Plain(B, 8), Plain(A, 8)}},
    {1, 16, false, {0x001F, 0x03E0, 0x7C00, 0x8000}, {Plain(R, 5), Plain(G, 5), Plain(B, 5), Plain(A, 1)}},
    {1, 16, false, {0x7C00, 0x03E0, 0x001F, 0x8000}, {Plain(B, 5), Plain(G, 5), Plain(R, 5), Plain(A, 1)}},
    {1, 16, false, {0x0F00, 0x00F0, 0x000F, 0xF000}, {Plain(B, 4), Plain(G, 4), Plain(R, 4), Plain(A, 4)}},
    {2, 8, true, {}, {Channel{EnPixelFormat::COMP_INDEX, EnPixelFormat::REP_INDEX, 8, 0}, EMPTY, EMPTY, EMPTY}},
    {3, 8, true, {}, {Channel{EnPixelFormat::COMP_INDEX, EnPixelFormat::REP_INDEX, 8, 0}, EMPTY, EMPTY, EMPTY}},
    {4, 0, true, {}, {Channel{EnPixelFormat::COMP_COMPRESSED, EnPixelFormat::REP_COMPRESSED, 0, 0}, EMPTY, EMPTY, EMPTY}},
    {5, 0, true, {}, {Channel{EnPixelFormat::COMP_COMPRESSED, EnPixelFormat::REP_COMPRESSED, 0, 0}, EMPTY, EMPTY, EMPTY}},
    {6, 0, true, {}, {Channel{EnPixelFormat::COMP_COMPRESSED, EnPixelFormat::REP_COMPRESSED, 0, 0}, EMPTY, EMPTY, EMPTY}},
    {8, 16, true, {}, {Signed(EnPixelFormat::COMP_OFFSET_U, 8), Signed(EnPixelFormat::COMP_OFFSET_V, 8), EMPTY, EMPTY}},
    {9, 32, true, {},
     {Signed(EnPixelFormat::COMP_OFFSET_U, 8), Signed(EnPixelFormat::COMP_OFFSET_V, 8),
      Channel{EnPixelFormat::COMP_LUMA, EnPixelFormat::REP_UNKNOWN, 8, 0},
      Channel{EnPixelFormat::COMP_PADDING, EnPixelFormat::REP_UNKNOWN, 8, 0}}},
};

// Files up to this version store masks; the extra byte arrived with the second.
constexpr u32 LAST_MASK_LAYOUT = EnStreamVersion(10, 2, 0, 2);
constexpr u32 FIRST_WITH_EXTRA_BYTE = EnStreamVersion(20, 3, 0, 4);
} // namespace

EnPixelFormat::EnPixelFormat()
{
    m_akChannels[0] = Channel{COMP_INDEX, REP_INDEX, 8, 0};
}

EnPixelFormat::EnPixelFormat(u32 eFormat, u32 uMeaning, u32 uConvention, u8 uBits)
    : m_uBitsPerPixel(uBits), m_eFormat(eFormat)
{
    m_akChannels[0] = Channel{uMeaning, uConvention, uBits, 0};
}

void EnPixelFormat::Define(u8 uFlags, u8 uBitsPerPixel, u8 uExtra, u32 eFormat, u32 uTiling, i32 iHint,
                           u32 uExtraData, const Channel akChannels[MAX_CHANNELS])
{
    m_uFlags = uFlags;
    m_uBitsPerPixel = uBitsPerPixel;
    m_uExtra = uExtra;
    m_eFormat = eFormat;
    m_uTiling = uTiling;
    m_iRendererHint = iHint;
    m_uExtraData = uExtraData;
    for (u32 i = 0; i < MAX_CHANNELS; ++i)
        m_akChannels[i] = akChannels[i];
}

void EnPixelFormat::FromMasks(u32 eFormat, u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha)
{
    m_uFlags = 1;
    m_uBitsPerPixel = uBitsPerPixel;
    m_uExtra = 0;
    m_eFormat = eFormat;
    m_iRendererHint = NO_HINT;
    m_uTiling = 0;
    m_uExtraData = 0;
    const u32 auMasks[4] = {uRed, uGreen, uBlue, uAlpha};
    for (const Standard& k : STANDARDS) {
        if (k.m_eFormat != eFormat || k.m_uBitsPerPixel != uBitsPerPixel)
            continue;
        if (!k.m_bAnyMasks && (auMasks[0] != k.m_auMasks[0] || auMasks[1] != k.m_auMasks[1] ||
                               auMasks[2] != k.m_auMasks[2] || auMasks[3] != k.m_auMasks[3]))
            continue;
        for (u32 i = 0; i < MAX_CHANNELS; ++i)
            m_akChannels[i] = k.m_akChannels[i];
        return;
    }
    m_eFormat = FORMAT_UNKNOWN;
}

void EnPixelFormat::FromChannelMasks(u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha)
{
    *this = EnPixelFormat();
    m_uFlags |= 1;
    m_uBitsPerPixel = uBitsPerPixel;
    m_iRendererHint = NO_HINT;
    m_uTiling = 0;
    struct Mask
    {
        u32 m_uMask;
        u32 m_uMeaning;
    };
    Mask akMasks[4] = {{uRed, COMP_RED}, {uGreen, COMP_GREEN}, {uBlue, COMP_BLUE}, {uAlpha, COMP_ALPHA}};
    // Three entries: a plain insertion sort keeps equal masks in red, green, blue order.
    for (u32 i = 1; i < 3; ++i)
        for (u32 j = i; j > 0 && akMasks[j].m_uMask < akMasks[j - 1].m_uMask; --j)
            std::swap(akMasks[j], akMasks[j - 1]);
    u32 uNext = 0;
    for (const Mask& k : akMasks)
        if (k.m_uMask)
            m_akChannels[uNext++] = Plain(k.m_uMeaning, u8(std::popcount(k.m_uMask)));
    for (; uNext < MAX_CHANNELS; ++uNext)
        m_akChannels[uNext] = EMPTY;
    m_eFormat = uAlpha ? FORMAT_RGBA : FORMAT_RGB;
}

bool EnPixelFormat::GetChannel(u32 uIndex, u32& uMeaning, u32& uConvention, u8& uBits, bool& bSigned) const
{
    if (uIndex >= MAX_CHANNELS)
        return false;
    const Channel& k = m_akChannels[uIndex];
    uMeaning = k.m_uMeaning;
    uConvention = k.m_uConvention;
    uBits = k.m_uBits;
    bSigned = k.m_uSigned != 0;
    return k.m_uMeaning != COMP_EMPTY;
}

u32 EnPixelFormat::GetChannelCount() const
{
    for (u32 i = 0; i < MAX_CHANNELS; ++i)
        if (m_akChannels[i].m_uMeaning == COMP_EMPTY)
            return i;
    return MAX_CHANNELS;
}

bool EnPixelFormat::operator!=(const EnPixelFormat& k) const
{
    if (m_eFormat != k.m_eFormat || m_uFlags != k.m_uFlags || m_uTiling != k.m_uTiling ||
        m_uBitsPerPixel != k.m_uBitsPerPixel)
        return true;
    if (m_iRendererHint != k.m_iRendererHint && m_iRendererHint != NO_HINT && k.m_iRendererHint != NO_HINT)
        return true;
    for (u32 i = 0; i < MAX_CHANNELS; ++i)
        if (!(m_akChannels[i] == k.m_akChannels[i]))
            return true;
    return false;
}

EnPixelFormat EnPixelFormat::CreateFromMasks(u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha)
{
    EnPixelFormat k;
    k.FromChannelMasks(uBitsPerPixel, uRed, uGreen, uBlue, uAlpha);
    return k;
}

namespace
{
// The bits of the channels before the first one of that meaning; false when there is none.
bool FindChannel(const EnPixelFormat& k, u32 uComponent, u32& uBefore, u32& uBits)
{
    uBefore = 0;
    for (const EnPixelFormat::Channel& c : k.m_akChannels) {
        if (c.m_uMeaning == uComponent) {
            uBits = c.m_uBits;
            return true;
        }
        uBefore += c.m_uBits;
    }
    return false;
}
} // namespace

u32 EnPixelFormat::GetMask(u32 uComponent) const
{
    u32 uBefore = 0, uBits = 0;
    if (!FindChannel(*this, uComponent, uBefore, uBits) || uBits == 0 || uBefore >= 32)
        return 0;
    const u32 uMask = (uBits >= 32 ? 0xFFFFFFFFu : ((1u << uBits) - 1)) << uBefore;
    if (IsLittleEndian() || m_uBitsPerPixel == 0 || m_uBitsPerPixel > 32)
        return uMask;
    return __builtin_bswap32(uMask) >> (32 - m_uBitsPerPixel);
}

u32 EnPixelFormat::GetShift(u32 uComponent) const
{
    u32 uBefore = 0, uBits = 0;
    if (!FindChannel(*this, uComponent, uBefore, uBits))
        return 0;
    if (IsLittleEndian())
        return uBefore;
    if (m_uBitsPerPixel == 16)
        return uBefore < 8 ? uBefore + 8 : uBefore - 8;
    return m_uBitsPerPixel >= uBits + uBefore ? m_uBitsPerPixel - uBits - uBefore : 0;
}

u32 EnPixelFormat::GetBits(u32 uComponent) const
{
    u32 uBefore = 0, uBits = 0;
    return FindChannel(*this, uComponent, uBefore, uBits) ? uBits : 0;
}

bool EnPixelFormat::Matches(const EnPixelFormat& k, u32 uMask) const
{
    if ((uMask & TEST_FORMAT) && m_eFormat != k.m_eFormat)
        return false;
    if ((uMask & TEST_FLAG0) && ((m_uFlags ^ k.m_uFlags) & 1))
        return false;
    if ((uMask & TEST_TILING) && m_uTiling != k.m_uTiling)
        return false;
    if ((uMask & TEST_EXTRA) && m_uExtra != k.m_uExtra)
        return false;
    if ((uMask & TEST_HINT) && m_iRendererHint != k.m_iRendererHint && m_iRendererHint != NO_HINT &&
        k.m_iRendererHint != NO_HINT)
        return false;
    if (uMask & TEST_LAYOUT) {
        if (((m_uFlags ^ k.m_uFlags) & 0xFE) || m_uBitsPerPixel != k.m_uBitsPerPixel)
            return false;
        for (u32 i = 0; i < MAX_CHANNELS; ++i)
            if (!(m_akChannels[i] == k.m_akChannels[i]))
                return false;
    }
    return true;
}

u32 EnPixelFormat::GetNumMipmapLevels(u32 uWidth, u32 uHeight)
{
    if (uWidth == 0 || uHeight == 0)
        return 0;
    auto Levels = [](u32 u) {
        u32 n = 1;
        for (; u > 1; u /= 2)
            ++n;
        return n;
    };
    const u32 uW = Levels(uWidth), uH = Levels(uHeight);
    return uW > uH ? uW : uH;
}

void EnPixelFormat::LoadBinary(EnStream& kStream)
{
    const u32 V = kStream.GetFileVersion();
    if (V <= LAST_MASK_LAYOUT) {
        u32 eFormat = 0, uBits = 0, auMasks[4] = {}, uDropped = 0;
        kStream.Read(eFormat);
        kStream.ReadArray(auMasks, 4);
        kStream.Read(uBits);
        for (u32 i = 0; i < 3; ++i)
            kStream.Read(uDropped);
        FromMasks(eFormat, u8(uBits), auMasks[0], auMasks[1], auMasks[2], auMasks[3]);
        return;
    }
    kStream.Read(m_eFormat);
    kStream.Read(m_uBitsPerPixel);
    kStream.Read(m_iRendererHint);
    kStream.Read(m_uExtraData);
    kStream.Read(m_uFlags);
    kStream.Read(m_uTiling);
    m_uExtra = 0;
    if (V >= FIRST_WITH_EXTRA_BYTE)
        m_uExtra = kStream.ReadBool() ? 1 : 0;
    for (Channel& k : m_akChannels) {
        kStream.Read(k.m_uMeaning);
        kStream.Read(k.m_uConvention);
        kStream.Read(k.m_uBits);
        kStream.Read(k.m_uSigned);
        // Older files have no sign: offsets and the signed conventions are.
        if (V < FIRST_WITH_EXTRA_BYTE)
            k.m_uSigned = (k.m_uMeaning >= 5 && k.m_uMeaning <= 8) || k.m_uConvention == 1 || k.m_uConvention == 2;
    }
}

void EnPixelFormat::SaveBinary(EnStream& kStream) const
{
    kStream.Write(m_eFormat);
    kStream.Write(m_uBitsPerPixel);
    kStream.Write(m_iRendererHint);
    kStream.Write(m_uExtraData);
    kStream.Write(m_uFlags);
    kStream.Write(m_uTiling);
    kStream.Write(m_uExtra);
    for (const Channel& k : m_akChannels) {
        kStream.Write(k.m_uMeaning);
        kStream.Write(k.m_uConvention);
        kStream.Write(k.m_uBits);
        kStream.Write(k.m_uSigned);
    }
}

//-----------------------------------------------------------------------------
// The process-wide formats
//-----------------------------------------------------------------------------

namespace
{
using P = EnPixelFormat;

EnPixelFormat Make(u32 eFormat, u8 uBits, bool bLittle, std::initializer_list<Channel> kChannels)
{
    Channel akChannels[P::MAX_CHANNELS] = {EMPTY, EMPTY, EMPTY, EMPTY};
    u32 i = 0;
    for (const Channel& k : kChannels)
        akChannels[i++] = k;
    EnPixelFormat k;
    k.Define(bLittle ? 1 : 0, uBits, 0, eFormat, 0, P::NO_HINT, 0, akChannels);
    return k;
}

EnPixelFormat Standard(u32 eFormat, u8 uBits, u32 uR, u32 uG, u32 uB, u32 uA)
{
    EnPixelFormat k;
    k.FromMasks(eFormat, uBits, uR, uG, uB, uA);
    return k;
}

constexpr Channel C(u32 uMeaning, u8 uBits, u32 uRep = P::REP_NORM_INT, u8 uSigned = 0)
{
    return Channel{uMeaning, uRep, uBits, uSigned};
}
constexpr Channel F(u32 uMeaning)
{
    return Channel{uMeaning, P::REP_FLOAT, 32, 1};
}
constexpr Channel H(u32 uMeaning)
{
    return Channel{uMeaning, P::REP_HALF, 16, 1};
}
constexpr Channel INDEX4{P::COMP_INDEX, P::REP_INDEX, 4, 0};
constexpr Channel INDEX8{P::COMP_INDEX, P::REP_INDEX, 8, 0};
constexpr Channel BLOCK{P::COMP_COMPRESSED, P::REP_COMPRESSED, 0, 0};
constexpr Channel PAD8{P::COMP_PADDING, P::REP_UNKNOWN, 8, 0};
} // namespace

const EnPixelFormat EnPixelFormat::PAL4 = Make(FORMAT_PAL, 4, true, {INDEX4});
const EnPixelFormat EnPixelFormat::PALA4 = Make(FORMAT_PALALPHA, 4, true, {INDEX4});
const EnPixelFormat EnPixelFormat::PAL8 = Make(FORMAT_PAL, 8, true, {INDEX8});
const EnPixelFormat EnPixelFormat::PALA8 = Make(FORMAT_PALALPHA, 8, true, {INDEX8});
const EnPixelFormat EnPixelFormat::RGBA32 = Make(FORMAT_RGBA, 32, true, {C(R, 8), C(G, 8), C(B, 8), C(A, 8)});
const EnPixelFormat EnPixelFormat::RGB24 = Make(FORMAT_RGB, 24, true, {C(R, 8), C(G, 8), C(B, 8)});
const EnPixelFormat EnPixelFormat::RGBA5551 = Make(FORMAT_RGBA, 16, true, {C(R, 5), C(G, 5), C(B, 5), C(A, 1)});
const EnPixelFormat EnPixelFormat::BGRA5551 = Make(FORMAT_RGBA, 16, true, {C(B, 5), C(G, 5), C(R, 5), C(A, 1)});
const EnPixelFormat EnPixelFormat::BGRA4443 = Make(FORMAT_RGBA, 16, true, {C(B, 4), C(G, 4), C(R, 4), C(A, 3)});
// The bump layouts are those the old mask form maps to, so that old and new records compare equal.
const EnPixelFormat EnPixelFormat::BUMP16 = Standard(FORMAT_BUMP, 16, 0, 0, 0, 0);
const EnPixelFormat EnPixelFormat::BUMPLUMA32 = Standard(FORMAT_BUMPLUMA, 32, 0, 0, 0, 0);
const EnPixelFormat EnPixelFormat::BUMPLUMA32_PLATFORM =
    Make(FORMAT_BUMPLUMA_PLATFORM, 32, true,
         {C(COMP_OFFSET_U, 8, REP_NORM_INT, 1), C(COMP_OFFSET_V, 8, REP_NORM_INT, 1), C(COMP_LUMA, 8), PAD8});
const EnPixelFormat EnPixelFormat::DXT1 = Make(FORMAT_DXT1, 0, true, {BLOCK});
const EnPixelFormat EnPixelFormat::DXT3 = Make(FORMAT_DXT3, 0, true, {BLOCK});
const EnPixelFormat EnPixelFormat::DXT5 = Make(FORMAT_DXT5, 0, true, {BLOCK});
const EnPixelFormat EnPixelFormat::RGBA32F = Make(FORMAT_RGBA, 128, true, {F(R), F(G), F(B), F(A)});
const EnPixelFormat EnPixelFormat::RGBA16F = Make(FORMAT_RGBA, 64, true, {H(R), H(G), H(B), H(A)});
const EnPixelFormat EnPixelFormat::RG32F = Make(FORMAT_TWO_CHANNEL, 64, true, {F(R), F(G)});
const EnPixelFormat EnPixelFormat::RG16F = Make(FORMAT_TWO_CHANNEL, 32, true, {H(R), H(G)});
const EnPixelFormat EnPixelFormat::R32F = Make(FORMAT_ONE_CHANNEL, 32, true, {F(R)});
const EnPixelFormat EnPixelFormat::R16F = Make(FORMAT_ONE_CHANNEL, 16, true, {H(R)});
const EnPixelFormat EnPixelFormat::RGBA32F_BE = Make(FORMAT_RGBA, 128, false, {F(R), F(G), F(B), F(A)});
const EnPixelFormat EnPixelFormat::RGBA16F_BE = Make(FORMAT_RGBA, 64, false, {H(R), H(G), H(B), H(A)});
const EnPixelFormat EnPixelFormat::R32F_BE = Make(FORMAT_ONE_CHANNEL, 32, false, {F(R)});
const EnPixelFormat EnPixelFormat::RG16F_BE = Make(FORMAT_TWO_CHANNEL, 32, false, {H(R), H(G)});
const EnPixelFormat EnPixelFormat::RG32F_BE = Make(FORMAT_TWO_CHANNEL, 64, false, {F(R), F(G)});
const EnPixelFormat EnPixelFormat::R16F_BE = Make(FORMAT_ONE_CHANNEL, 16, false, {H(R)});
const EnPixelFormat EnPixelFormat::RGBA32_BE = Make(FORMAT_RGBA, 32, false, {C(R, 8), C(G, 8), C(B, 8), C(A, 8)});
const EnPixelFormat EnPixelFormat::RGBA5551_BE = Make(FORMAT_RGBA, 16, false, {C(R, 5), C(G, 5), C(B, 5), C(A, 1)});
const EnPixelFormat EnPixelFormat::BGRA5551_BE = Make(FORMAT_RGBA, 16, false, {C(B, 5), C(G, 5), C(R, 5), C(A, 1)});
const EnPixelFormat EnPixelFormat::BGR565_BE = Make(FORMAT_RGB, 16, false, {C(B, 5), C(G, 6), C(R, 5)});
const EnPixelFormat EnPixelFormat::BGRA4444_BE = Make(FORMAT_RGBA, 16, false, {C(B, 4), C(G, 4), C(R, 4), C(A, 4)});
const EnPixelFormat EnPixelFormat::BGRA4443_BE = Make(FORMAT_RGBA, 16, false, {C(B, 4), C(G, 4), C(R, 4), C(A, 3)});
const EnPixelFormat EnPixelFormat::BGR565 = Make(FORMAT_RGB, 16, true, {C(B, 5), C(G, 6), C(R, 5)});
const EnPixelFormat EnPixelFormat::BGR24 = Make(FORMAT_RGB, 24, true, {C(B, 8), C(G, 8), C(R, 8)});
const EnPixelFormat EnPixelFormat::BGRA4444 = Make(FORMAT_RGBA, 16, true, {C(B, 4), C(G, 4), C(R, 4), C(A, 4)});
const EnPixelFormat EnPixelFormat::BGRA32 = Make(FORMAT_RGBA, 32, true, {C(B, 8), C(G, 8), C(R, 8), C(A, 8)});
const EnPixelFormat EnPixelFormat::ARGB32 = Make(FORMAT_RGBA, 32, true, {C(A, 8), C(R, 8), C(G, 8), C(B, 8)});
const EnPixelFormat EnPixelFormat::BGRX32 = Make(FORMAT_RGB, 32, true, {C(B, 8), C(G, 8), C(R, 8), PAD8});
const EnPixelFormat EnPixelFormat::L8 = Make(FORMAT_ONE_CHANNEL, 8, true, {C(COMP_LUMA, 8)});
const EnPixelFormat EnPixelFormat::I8 = Make(FORMAT_ONE_CHANNEL, 8, true, {C(COMP_INTENSITY, 8)});
const EnPixelFormat EnPixelFormat::A8 = Make(FORMAT_ONE_CHANNEL, 8, true, {C(A, 8)});
const EnPixelFormat EnPixelFormat::I8A8 = Make(FORMAT_TWO_CHANNEL, 16, true, {C(COMP_INTENSITY, 8), C(A, 8)});
const EnPixelFormat EnPixelFormat::I4 = Make(FORMAT_ONE_CHANNEL, 4, true, {C(COMP_INTENSITY, 4)});
const EnPixelFormat EnPixelFormat::I4A4 = Make(FORMAT_TWO_CHANNEL, 8, true, {C(COMP_INTENSITY, 4), C(A, 4)});

const EnPixelFormat* const* EnPixelFormat::GetStaticFormats(u32& uCount)
{
    static const EnPixelFormat* const FORMATS[] = {
        &PAL4,       &PALA4,       &PAL8,        &PALA8,       &RGBA32,      &RGB24,      &RGBA5551,
        &BGRA5551,   &BGRA4443,    &BUMP16,      &BUMPLUMA32,  &BUMPLUMA32_PLATFORM,    &DXT1,
        &DXT3,       &DXT5,        &RGBA32F,     &RGBA16F,     &RG32F,       &RG16F,      &R32F,
        &R16F,       &RGBA32F_BE,  &RGBA16F_BE,  &R32F_BE,     &RG16F_BE,    &RG32F_BE,   &R16F_BE,
        &RGBA32_BE,  &RGBA5551_BE, &BGRA5551_BE, &BGR565_BE,   &BGRA4444_BE, &BGRA4443_BE, &BGR565,
        &BGR24,      &BGRA4444,    &BGRA32,      &ARGB32,      &BGRX32,      &L8,         &I8,
        &A8,         &I8A8,        &I4,          &I4A4,
    };
    uCount = u32(sizeof(FORMATS) / sizeof(FORMATS[0]));
    return FORMATS;
}
