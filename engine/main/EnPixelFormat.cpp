// EnPixelFormat: the standard records, mask recognition, comparison and the two stream forms.
#include "engine/main/EnPixelFormat.h"

#include "engine/main/EnStream.h"

#include <bit>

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

namespace
{
EnPixelFormat Layout(u32 eFormat, u8 uBits, Channel k0, Channel k1 = EMPTY, Channel k2 = EMPTY, Channel k3 = EMPTY)
{
    EnPixelFormat k;
    const Channel ak[4] = {k0, k1, k2, k3};
    k.Define(1, uBits, 0, eFormat, 0, EnPixelFormat::NO_HINT, 0, ak);
    return k;
}
constexpr Channel Float(u32 uMeaning, u8 uBits, u32 uRep) { return Channel{uMeaning, uRep, uBits, 1}; }
constexpr Channel PADDING8{EnPixelFormat::COMP_PADDING, EnPixelFormat::REP_UNKNOWN, 8, 0};
constexpr Channel COMPRESSED{EnPixelFormat::COMP_COMPRESSED, EnPixelFormat::REP_COMPRESSED, 0, 0};
} // namespace

const EnPixelFormat EnPixelFormat::RGBA32 = Layout(FORMAT_RGBA, 32, Plain(R, 8), Plain(G, 8), Plain(B, 8), Plain(A, 8));
const EnPixelFormat EnPixelFormat::BGRA32 = Layout(FORMAT_RGBA, 32, Plain(B, 8), Plain(G, 8), Plain(R, 8), Plain(A, 8));
const EnPixelFormat EnPixelFormat::ARGB32 = Layout(FORMAT_RGBA, 32, Plain(A, 8), Plain(R, 8), Plain(G, 8), Plain(B, 8));
const EnPixelFormat EnPixelFormat::BGRX32 = Layout(FORMAT_RGB, 32, Plain(B, 8), Plain(G, 8), Plain(R, 8), PADDING8);
const EnPixelFormat EnPixelFormat::BGR24 = Layout(FORMAT_RGB, 24, Plain(B, 8), Plain(G, 8), Plain(R, 8));
const EnPixelFormat EnPixelFormat::BGR565 = Layout(FORMAT_RGB, 16, Plain(B, 5), Plain(G, 6), Plain(R, 5));
const EnPixelFormat EnPixelFormat::BGRA5551 = Layout(FORMAT_RGBA, 16, Plain(B, 5), Plain(G, 5), Plain(R, 5), Plain(A, 1));
const EnPixelFormat EnPixelFormat::RGBA5551 = Layout(FORMAT_RGBA, 16, Plain(R, 5), Plain(G, 5), Plain(B, 5), Plain(A, 1));
const EnPixelFormat EnPixelFormat::BGRA4444 = Layout(FORMAT_RGBA, 16, Plain(B, 4), Plain(G, 4), Plain(R, 4), Plain(A, 4));
const EnPixelFormat EnPixelFormat::A8 = Layout(FORMAT_ONE_CHANNEL, 8, Plain(A, 8));
const EnPixelFormat EnPixelFormat::L8 = Layout(FORMAT_ONE_CHANNEL, 8, Plain(EnPixelFormat::COMP_LUMA, 8));
const EnPixelFormat EnPixelFormat::PAL8 = Layout(FORMAT_PAL, 8, Channel{COMP_INDEX, REP_INDEX, 8, 0});
const EnPixelFormat EnPixelFormat::BUMP16 =
    Layout(FORMAT_BUMP, 16, Signed(COMP_OFFSET_U, 8), Signed(COMP_OFFSET_V, 8));
const EnPixelFormat EnPixelFormat::BUMPLUMA32 = Layout(FORMAT_BUMPLUMA, 32, Signed(COMP_OFFSET_U, 8),
                                                       Signed(COMP_OFFSET_V, 8), Plain(COMP_LUMA, 8), PADDING8);
const EnPixelFormat EnPixelFormat::R16F = Layout(FORMAT_ONE_CHANNEL, 16, Float(R, 16, REP_HALF));
const EnPixelFormat EnPixelFormat::RG16F = Layout(FORMAT_TWO_CHANNEL, 32, Float(R, 16, REP_HALF), Float(G, 16, REP_HALF));
const EnPixelFormat EnPixelFormat::RGBA16F = Layout(FORMAT_RGBA, 64, Float(R, 16, REP_HALF),
                                                    Float(G, 16, REP_HALF), Float(B, 16, REP_HALF),
                                                    Float(A, 16, REP_HALF));
const EnPixelFormat EnPixelFormat::R32F = Layout(FORMAT_ONE_CHANNEL, 32, Float(R, 32, REP_FLOAT));
const EnPixelFormat EnPixelFormat::RG32F = Layout(FORMAT_TWO_CHANNEL, 64, Float(R, 32, REP_FLOAT), Float(G, 32, REP_FLOAT));
const EnPixelFormat EnPixelFormat::RGBA32F = Layout(FORMAT_RGBA, 128, Float(R, 32, REP_FLOAT),
                                                    Float(G, 32, REP_FLOAT), Float(B, 32, REP_FLOAT),
                                                    Float(A, 32, REP_FLOAT));
const EnPixelFormat EnPixelFormat::DXT1 = Layout(FORMAT_DXT1, 0, COMPRESSED);
const EnPixelFormat EnPixelFormat::DXT3 = Layout(FORMAT_DXT3, 0, COMPRESSED);
const EnPixelFormat EnPixelFormat::DXT5 = Layout(FORMAT_DXT5, 0, COMPRESSED);

u32 EnPixelFormat::GetMask(u32 uComponent) const
{
    u32 uShift = 0;
    for (const Channel& k : m_akChannels) {
        if (k.m_uMeaning == COMP_EMPTY)
            break;
        if (k.m_uMeaning == uComponent)
            return k.m_uBits >= 32 ? 0xFFFFFFFFu << uShift : ((1u << k.m_uBits) - 1) << uShift;
        uShift += k.m_uBits;
        if (uShift >= 32)
            break;
    }
    return 0;
}

u32 EnPixelFormat::GetBits(u32 uComponent) const
{
    for (const Channel& k : m_akChannels)
        if (k.m_uMeaning == uComponent)
            return k.m_uBits;
    return 0;
}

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
