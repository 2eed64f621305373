// EnSkinningKernels: bone matrices and their kernel; the sixty vertex loops (five families of twelve layouts), one
// body specialised per layout at build time; the float-to-half rule.
#include "engine/mesh/EnSkinningKernels.h"

#include "engine/main/EnColor.h"

#include <array>
#include <bit>
#include <cstring>

//-----------------------------------------------------------------------------
// bone matrices
//-----------------------------------------------------------------------------

EnBoneMatrix EnBoneMatrix::FromTransform(const EnTransform& k)
{
    EnBoneMatrix m;
    const f32 afT[3] = {k.m_kTranslate.m_fX, k.m_kTranslate.m_fY, k.m_kTranslate.m_fZ};
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            m.m_afRow[r][c] = k.m_kRotate.m_afEntry[r][c] * k.m_fScale;
        m.m_afRow[r][3] = afT[r];
    }
    return m;
}

EnBoneMatrix EnBoneMatrix::Identity()
{
    return FromTransform(EnTransform());
}

EnBoneMatrix EnBoneMatrix::Scale(f32 fWeight) const
{
    EnBoneMatrix m;
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 4; ++c)
            m.m_afRow[r][c] = m_afRow[r][c] * fWeight;
    return m;
}

void EnBoneMatrix::Add(const EnBoneMatrix& k)
{
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 4; ++c)
            m_afRow[r][c] = m_afRow[r][c] + k.m_afRow[r][c];
}

EnPoint3 EnBoneMatrix::TransformPoint(const EnPoint3& p) const
{
    f32 af[3];
    for (u32 r = 0; r < 3; ++r) {
        const f32 fSum = m_afRow[r][0] * p.m_fX + m_afRow[r][1] * p.m_fY + m_afRow[r][2] * p.m_fZ;
        af[r] = fSum + m_afRow[r][3];
    }
    return EnPoint3(af[0], af[1], af[2]);
}

bool EnBoneMatrix::operator==(const EnBoneMatrix& k) const
{
    return std::memcmp(m_afRow, k.m_afRow, sizeof m_afRow) == 0;
}

u16 EnFloatToHalf(f32 f)
{
    const u32 uBits = std::bit_cast<u32>(f);
    const u32 uMagnitude = uBits & 0x7FFFFFFFu;
    const u16 uSign = u16((uBits >> 16) & 0x8000u);
    // Below 2^-14 no half is written but +0.
    if (uMagnitude < 0x38800000u)
        return 0;
    // 65,536 and more would carry the exponent into the sign bit: the largest half of the sign instead.
    if (uMagnitude >= 0x47800000u)
        return u16(uSign | 0x7BFFu);
    return u16(((((uBits >> 23) + 16u) << 10) | ((uBits >> 13) & 0x3FFu) | uSign) & 0xFFFFu);
}

void EnCalculateBoneMatricesKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkFixed = kBlock.GetInput(0).GetElements<EnBoneMatrixFixedInput>();
    const auto* ppkWorld = kBlock.GetInput(1).GetElements<const EnTransform*>();
    const auto* pkSkinToBone = kBlock.GetInput(2).GetElements<EnTransform>();
    auto* pkOut = kBlock.GetOutput(0).GetElements<EnBoneMatrix>();
    const u32 uCount = kBlock.GetOutput(0).m_uCount;
    if (!pkFixed || !ppkWorld || !pkSkinToBone || !pkOut)
        return;
    const EnTransform kFixed = pkFixed->m_kTransform;
    for (u32 e = 0; e < uCount; ++e)
        pkOut[e] = EnBoneMatrix::FromTransform((kFixed * *ppkWorld[e]) * pkSkinToBone[e]);
}

//-----------------------------------------------------------------------------
// vertex loops
//-----------------------------------------------------------------------------

namespace
{
using Key = EnSkinningKernelKey;

f32 ReadHalf(const u8* pu)
{
    u16 u;
    std::memcpy(&u, pu, 2);
    return EnHalfToFloat(u);
}

f32 ReadFloat(const u8* pu)
{
    f32 f;
    std::memcpy(&f, pu, 4);
    return f;
}

template <bool HALF>
EnPoint3 ReadVector(const u8* pu)
{
    if constexpr (HALF)
        return EnPoint3(ReadHalf(pu), ReadHalf(pu + 2), ReadHalf(pu + 4));
    else
        return EnPoint3(ReadFloat(pu), ReadFloat(pu + 4), ReadFloat(pu + 8));
}

// A half element's fourth half is left as it was.
template <bool HALF>
void WriteVector(u8* pu, const EnPoint3& p)
{
    if constexpr (HALF) {
        const u16 au[3] = {EnFloatToHalf(p.m_fX), EnFloatToHalf(p.m_fY), EnFloatToHalf(p.m_fZ)};
        std::memcpy(pu, au, sizeof au);
    } else {
        const f32 af[3] = {p.m_fX, p.m_fY, p.m_fZ};
        std::memcpy(pu, af, sizeof af);
    }
}

EnPoint3 Rotate(const EnBoneMatrix& m, const EnPoint3& n)
{
    EnPoint3 v;
    v.m_fX = m.m_afRow[0][0] * n.m_fX + m.m_afRow[0][1] * n.m_fY + m.m_afRow[0][2] * n.m_fZ;
    v.m_fY = m.m_afRow[1][0] * n.m_fX + m.m_afRow[1][1] * n.m_fY + m.m_afRow[1][2] * n.m_fZ;
    v.m_fZ = m.m_afRow[2][0] * n.m_fX + m.m_afRow[2][1] * n.m_fY + m.m_afRow[2][2] * n.m_fZ;
    v.Normalize();
    return v;
}

// One body for every layout: KEY fixes weights, indices, positions and frame vectors; FRAMES is 0, 1 or 3.
template <u32 KEY, u32 FRAMES>
void SkinLoop(const EnSluiceBlock& kBlock)
{
    constexpr bool HALF_WEIGHTS = (KEY & 0x30) == Key::WEIGHT_16;
    constexpr u32 WEIGHT_STEP = HALF_WEIGHTS ? 8 : ((KEY & 0x3) == Key::WEIGHTS_3 ? 12 : 16);
    constexpr bool WIDE_INDICES = (KEY & 0xC) == Key::INDEX_16;
    constexpr u32 INDEX_STEP = WIDE_INDICES ? 8 : 4;
    constexpr bool HALF_POSITIONS = (KEY & Key::POSITION_MASK) == Key::POSITION_16;
    constexpr u32 POSITION_STEP = HALF_POSITIONS ? 8 : 12;
    constexpr bool HALF_FRAMES = (KEY & Key::NORMAL_MASK) == Key::NORMAL_16;
    constexpr u32 FRAME_STEP = HALF_FRAMES ? 8 : 12;

    const EnBoneMatrix* pkBones = kBlock.GetInput(1).GetElements<EnBoneMatrix>();
    const u32 uBones = kBlock.GetInput(1).m_uCount;
    const u8* puWeights = kBlock.GetInput(2).GetElements<u8>();
    const u8* puIndices = kBlock.GetInput(3).GetElements<u8>();
    const u8* puPositions = kBlock.GetInput(4).GetElements<u8>();
    u8* puOut = kBlock.GetOutput(0).GetElements<u8>();
    const u8* apuFramesIn[3] = {};
    u8* apuFramesOut[3] = {};
    for (u32 f = 0; f < FRAMES; ++f) {
        apuFramesIn[f] = kBlock.GetInput(5 + f).GetElements<u8>();
        apuFramesOut[f] = kBlock.GetOutput(1 + f).GetElements<u8>();
        if (!apuFramesIn[f] || !apuFramesOut[f])
            return;
    }
    if (!pkBones || !puWeights || !puIndices || !puPositions || !puOut)
        return;
    const u32 uCount = kBlock.GetOutput(0).m_uCount;
    for (u32 e = 0; e < uCount; ++e) {
        const u8* puW = puWeights + size_t(e) * WEIGHT_STEP;
        f32 af[4];
        for (u32 k = 0; k < 3; ++k)
            af[k] = HALF_WEIGHTS ? ReadHalf(puW + 2 * k) : ReadFloat(puW + 4 * k);
        af[3] = 1.0f - af[0] - af[1] - af[2];
        u32 au[4];
        const u8* puI = puIndices + size_t(e) * INDEX_STEP;
        for (u32 k = 0; k < 4; ++k) {
            if constexpr (WIDE_INDICES) {
                u16 u;
                std::memcpy(&u, puI + 2 * k, 2);
                au[k] = u;
            } else {
                au[k] = puI[k];
            }
        }
        // Checked against the bone count when the modifier attached; a stream changed since leaves the vertex.
        if (au[0] >= uBones || au[1] >= uBones || au[2] >= uBones || au[3] >= uBones)
            continue;
        EnBoneMatrix m = pkBones[au[0]].Scale(af[0]);
        for (u32 k = 1; k < 4; ++k)
            m.Add(pkBones[au[k]].Scale(af[k]));
        const EnPoint3 p = ReadVector<HALF_POSITIONS>(puPositions + size_t(e) * POSITION_STEP);
        WriteVector<HALF_POSITIONS>(puOut + size_t(e) * POSITION_STEP, m.TransformPoint(p));
        for (u32 f = 0; f < FRAMES; ++f) {
            const EnPoint3 n = ReadVector<HALF_FRAMES>(apuFramesIn[f] + size_t(e) * FRAME_STEP);
            WriteVector<HALF_FRAMES>(apuFramesOut[f] + size_t(e) * FRAME_STEP, Rotate(m, n));
        }
    }
}

using SkinLoopFn = void (*)(const EnSluiceBlock&);
constexpr u32 BLENDS[6] = {0x16, 0x1A, 0x25, 0x26, 0x29, 0x2A};

template <u32 HIGH, u32 FRAMES>
constexpr std::array<SkinLoopFn, 6> LoopRow()
{
    return {&SkinLoop<HIGH | 0x16, FRAMES>, &SkinLoop<HIGH | 0x1A, FRAMES>, &SkinLoop<HIGH | 0x25, FRAMES>,
            &SkinLoop<HIGH | 0x26, FRAMES>, &SkinLoop<HIGH | 0x29, FRAMES>, &SkinLoop<HIGH | 0x2A, FRAMES>};
}

struct KernelFamily
{
    u32 m_auHigh[2];
    std::array<SkinLoopFn, 6> m_akLoops[2];
    u32 m_auKeys[EnSkinningKernel::KEYS_PER_FAMILY];
};

constexpr KernelFamily MakeKernelFamily(u32 uHigh0, u32 uHigh1, std::array<SkinLoopFn, 6> k0, std::array<SkinLoopFn, 6> k1)
{
    KernelFamily k{{uHigh0, uHigh1}, {k0, k1}, {}};
    for (u32 h = 0; h < 2; ++h)
        for (u32 b = 0; b < 6; ++b)
            k.m_auKeys[h * 6 + b] = k.m_auHigh[h] | BLENDS[b];
    return k;
}

const KernelFamily KERNEL_FAMILIES[EnSkinningKernel::FAMILY_COUNT] = {
    MakeKernelFamily(0x880, 0x900, LoopRow<0x880, 0>(), LoopRow<0x900, 0>()),
    MakeKernelFamily(0x480, 0x880, LoopRow<0x480, 1>(), LoopRow<0x880, 1>()),
    MakeKernelFamily(0x500, 0x900, LoopRow<0x500, 1>(), LoopRow<0x900, 1>()),
    MakeKernelFamily(0x480, 0x880, LoopRow<0x480, 3>(), LoopRow<0x880, 3>()),
    MakeKernelFamily(0x500, 0x900, LoopRow<0x500, 3>(), LoopRow<0x900, 3>()),
};

SkinLoopFn FindLoop(EnSkinningKernel::EFamily eFamily, u32 uKey)
{
    const KernelFamily& k = KERNEL_FAMILIES[eFamily];
    // The positions-only family writes no frame vectors: the normal field of the key does not choose its loop.
    const u32 uMask = eFamily == EnSkinningKernel::FAMILY_P ? ~Key::NORMAL_MASK : ~0u;
    for (u32 h = 0; h < 2; ++h) {
        if ((uKey & ~Key::BLEND_MASK & uMask) != (k.m_auHigh[h] & uMask))
            continue;
        for (u32 b = 0; b < 6; ++b)
            if ((uKey & Key::BLEND_MASK) == BLENDS[b])
                return k.m_akLoops[h][b];
    }
    return nullptr;
}
} // namespace

const u32* EnSkinningKernel::GetKeys(EFamily eFamily)
{
    return KERNEL_FAMILIES[eFamily].m_auKeys;
}

bool EnSkinningKernel::Accepts(EFamily eFamily, u32 uKey)
{
    return eFamily < FAMILY_COUNT && FindLoop(eFamily, uKey) != nullptr;
}

EnSkinningKernel* EnSkinningKernel::Create(EFamily eFamily)
{
    switch (eFamily) {
    case FAMILY_P:
        return new EnSkinningKernelP;
    case FAMILY_PN16:
        return new EnSkinningKernelPN16;
    case FAMILY_PN32:
        return new EnSkinningKernelPN32;
    case FAMILY_PNBT16:
        return new EnSkinningKernelPNBT16;
    case FAMILY_PNBT32:
        return new EnSkinningKernelPNBT32;
    default:
        return nullptr;
    }
}

void EnSkinningKernel::Execute(const EnSluiceBlock& kBlock)
{
    const u32* puKey = kBlock.GetInput(0).GetElements<u32>();
    if (!puKey)
        return;
    if (SkinLoopFn pfn = FindLoop(m_eFamily, *puKey))
        pfn(kBlock);
}
