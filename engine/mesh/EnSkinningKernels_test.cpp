// EnSkinningKernels tests: the half conversions at their edges, bone matrices, and every one of the sixty vertex
// loops over a table of weights, layouts and bone matrices.
#include "engine/main/EnColor.h"
#include "engine/mesh/EnSkinningKernels.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace EnSkinningKernelsTests
{
namespace
{
using Kernel = EnSkinningKernel;

TEST(EnSkinningKernelsTest, HalfConversionsKeepTheirEdges)
{
    struct Row
    {
        f32 fValue;
        u16 uHalf;
    };
    const Row ROWS[] = {
        {1.0f, 0x3C00},          {-1.0f, 0xBC00},         {std::ldexp(1.0f, -14), 0x0400},
        {-std::ldexp(1.0f, -14), 0x8400}, {std::ldexp(1.0f, -15), 0x0000}, {1.000732421875f, 0x3C00},
        {65504.0f, 0x7BFF},      {-0.0f, 0x0000},         {0.0f, 0x0000},
        // Past the largest half the sign would be hit: the largest half of the sign instead.
        {131072.0f, 0x7BFF},     {65536.0f, 0x7BFF},      {-131072.0f, 0xFBFF},
        {INFINITY, 0x7BFF},      {-INFINITY, 0xFBFF},
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(EnFloatToHalf(r.fValue), r.uHalf) << r.fValue;
    EXPECT_EQ(EnHalfToFloat(0x0001), std::ldexp(1.0f, -15) * (1.0f + std::ldexp(1.0f, -10)));
    EXPECT_EQ(EnHalfToFloat(0x7C00), 65536.0f);
    EXPECT_EQ(EnHalfToFloat(0x0000), 0.0f);
    EXPECT_EQ(EnHalfToFloat(0x3C00), 1.0f);
}

TEST(EnSkinningKernelsTest, BoneMatricesFromTransforms)
{
    EnTransform k;
    k.m_kRotate.MakeZRotation(0.5f);
    k.m_kTranslate = EnPoint3(1.0f, -2.0f, 3.0f);
    k.m_fScale = 2.5f;
    const EnBoneMatrix m = EnBoneMatrix::FromTransform(k);
    const f32 afT[3] = {1.0f, -2.0f, 3.0f};
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(m.m_afRow[r][c], k.m_kRotate.m_afEntry[r][c] * 2.5f);
        EXPECT_EQ(m.m_afRow[r][3], afT[r]);
    }
    // The translation is added after the rounded three-term sum.
    const EnPoint3 p(0.1f, 0.2f, 0.3f);
    const EnPoint3 q = m.TransformPoint(p);
    const f32 fSum = m.m_afRow[0][0] * 0.1f + m.m_afRow[0][1] * 0.2f + m.m_afRow[0][2] * 0.3f;
    EXPECT_EQ(q.m_fX, fSum + 1.0f);
}

// Streams of one vertex in every layout a loop reads.
struct Layouts
{
    u32 m_uKey;
    u32 m_uFrames;
};

void PutHalves(std::vector<u8>& k, std::initializer_list<f32> kValues)
{
    for (f32 f : kValues) {
        const u16 u = EnFloatToHalf(f);
        k.insert(k.end(), reinterpret_cast<const u8*>(&u), reinterpret_cast<const u8*>(&u) + 2);
    }
}

void PutFloats(std::vector<u8>& k, std::initializer_list<f32> kValues)
{
    for (f32 f : kValues)
        k.insert(k.end(), reinterpret_cast<const u8*>(&f), reinterpret_cast<const u8*>(&f) + 4);
}

EnPoint3 ReadVector(const std::vector<u8>& k, bool bHalf)
{
    if (bHalf) {
        u16 au[3];
        std::memcpy(au, k.data(), 6);
        return EnPoint3(EnHalfToFloat(au[0]), EnHalfToFloat(au[1]), EnHalfToFloat(au[2]));
    }
    f32 af[3];
    std::memcpy(af, k.data(), 12);
    return EnPoint3(af[0], af[1], af[2]);
}

TEST(EnSkinningKernelsTest, EveryLoopBlendsFourBonesByItsLayouts)
{
    EnTestEngineScope kEngine;
    // Bones 0-2 the identity, bone 3 a move of 2 along x (the zero row: every matrix zero). A vertex then moves by
    // w3 · 2 along x, w3 = 1 - w0 - w1 - w2 whatever a fourth weight holds.
    struct Row
    {
        const char* m_pcName;
        f32 m_afWeights[4];
        bool m_bZero;
        f32 m_fMoveX;
    };
    const Row ROWS[] = {
        {"weights (1, 0, 0)", {1.0f, 0.0f, 0.0f, 0.0f}, false, 0.0f},
        {"weights (0.5, 0.5, 0.5): w3 = -0.5", {0.5f, 0.5f, 0.5f, 0.0f}, false, -1.0f},
        {"four weights (0.25, 0.25, 0.25, 0.9): w3 = 0.25", {0.25f, 0.25f, 0.25f, 0.9f}, false, 0.5f},
        {"zero matrices collapse the normal", {1.0f, 0.0f, 0.0f, 0.0f}, true, 0.0f},
    };
    const Kernel::EFamily FAMILIES[] = {Kernel::FAMILY_P, Kernel::FAMILY_PN16, Kernel::FAMILY_PN32,
                                        Kernel::FAMILY_PNBT16, Kernel::FAMILY_PNBT32};
    const u32 FRAMES[] = {0, 1, 1, 3, 3};
    u32 uRoutines = 0;
    for (u32 f = 0; f < 5; ++f) {
        EnSkinningKernel* pkKernel = EnSkinningKernel::Create(FAMILIES[f]);
        ASSERT_TRUE(pkKernel);
        const u32* puKeys = EnSkinningKernel::GetKeys(FAMILIES[f]);
        for (u32 k = 0; k < EnSkinningKernel::KEYS_PER_FAMILY; ++k, ++uRoutines) {
            const u32 uKey = puKeys[k];
            const bool bHalfWeights = (uKey & 0x30) == 0x10;
            const bool bFourWeights = (uKey & 0x3) == 0x2;
            const bool bWide = (uKey & 0xC) == 0x8;
            const bool bHalfPos = (uKey & 0x1C0) == 0x80;
            const bool bHalfFrames = (uKey & 0xE00) == 0x400;
            for (const Row& r : ROWS) {
                SCOPED_TRACE(testing::Message() << pkKernel->GetName().GetString() << " key 0x" << std::hex << uKey
                                                << ": " << r.m_pcName);
                EnBoneMatrix akBones[4];
                for (u32 b = 0; b < 4; ++b)
                    akBones[b] = r.m_bZero ? EnBoneMatrix{} : EnBoneMatrix::Identity();
                if (!r.m_bZero)
                    akBones[3].m_afRow[0][3] = 2.0f;
                std::vector<u8> kWeights, kIndices, kPos, kOut;
                if (bHalfWeights)
                    PutHalves(kWeights, {r.m_afWeights[0], r.m_afWeights[1], r.m_afWeights[2], r.m_afWeights[3]});
                else if (bFourWeights)
                    PutFloats(kWeights, {r.m_afWeights[0], r.m_afWeights[1], r.m_afWeights[2], r.m_afWeights[3]});
                else
                    PutFloats(kWeights, {r.m_afWeights[0], r.m_afWeights[1], r.m_afWeights[2]});
                if (bWide) {
                    const u16 au[4] = {0, 1, 2, 3};
                    kIndices.assign(reinterpret_cast<const u8*>(au), reinterpret_cast<const u8*>(au) + 8);
                } else {
                    kIndices = {0, 1, 2, 3};
                }
                if (bHalfPos)
                    PutHalves(kPos, {1.0f, 0.5f, 2.0f, 1.0f});
                else
                    PutFloats(kPos, {1.0f, 0.5f, 2.0f});
                kOut.assign(kPos.size(), 0xEE);
                // Frame vectors in and out; the fourth half of each output is marked and must stay.
                std::vector<u8> akIn[3], akOut[3];
                for (u32 i = 0; i < FRAMES[f]; ++i) {
                    if (bHalfFrames)
                        PutHalves(akIn[i], {0.0f, 0.0f, 3.0f, 1.0f});
                    else
                        PutFloats(akIn[i], {0.0f, 0.0f, 3.0f});
                    akOut[i].assign(akIn[i].size(), 0xCD);
                }
                const u32 uInputs = 5 + FRAMES[f], uOutputs = 1 + FRAMES[f];
                EnSluiceBlock kBlock;
                kBlock.SetRanges(u16(uInputs), u16(uOutputs), false);
                u32 uKeyValue = uKey;
                auto Set = [&kBlock](u32 i, void* pv, u32 uCount, u32 uStride) {
                    kBlock.GetRange(i) = EnSluiceRange{static_cast<u8*>(pv), 0, uCount, uStride};
                };
                Set(0, &uKeyValue, 1, 4);
                Set(1, akBones, 4, 48);
                Set(2, kWeights.data(), 1, u32(kWeights.size()));
                Set(3, kIndices.data(), 1, u32(kIndices.size()));
                Set(4, kPos.data(), 1, u32(kPos.size()));
                for (u32 i = 0; i < FRAMES[f]; ++i)
                    Set(5 + i, akIn[i].data(), 1, u32(akIn[i].size()));
                Set(uInputs, kOut.data(), 1, u32(kOut.size()));
                for (u32 i = 0; i < FRAMES[f]; ++i)
                    Set(uInputs + 1 + i, akOut[i].data(), 1, u32(akOut[i].size()));
                kBlock.m_uCount = 1;
                pkKernel->Execute(kBlock);

                const EnPoint3 p = ReadVector(kOut, bHalfPos);
                const EnPoint3 kExpected = r.m_bZero ? EnPoint3(0.0f, 0.0f, 0.0f)
                                                     : EnPoint3(1.0f + r.m_fMoveX, 0.5f, 2.0f);
                EXPECT_EQ(p, kExpected);
                if (!bHalfPos && !r.m_bZero && r.m_fMoveX == 0.0f) {
                    EXPECT_EQ(std::memcmp(kOut.data(), kPos.data(), 12), 0) << "bind positions exactly";
                }
                if (bHalfPos) {
                    EXPECT_EQ(kOut[6] | (kOut[7] << 8), 0xEEEE) << "the fourth half is kept";
                }
                for (u32 i = 0; i < FRAMES[f]; ++i) {
                    const EnPoint3 n = ReadVector(akOut[i], bHalfFrames);
                    EXPECT_EQ(n, r.m_bZero ? EnPoint3(0.0f, 0.0f, 0.0f) : EnPoint3(0.0f, 0.0f, 1.0f)) << "frame " << i;
                    if (bHalfFrames) {
                        EXPECT_EQ(akOut[i][6] | (akOut[i][7] << 8), 0xCDCD) << "the fourth half is kept";
                    }
                }
            }
        }
        delete pkKernel;
    }
    EXPECT_EQ(uRoutines, 60u);
}

TEST(EnSkinningKernelsTest, KeysChooseTheirLoopsAndOthersWriteNothing)
{
    EnTestEngineScope kEngine;
    struct Row
    {
        Kernel::EFamily m_eFamily;
        u32 m_uKey;
        bool m_bAccepted;
    };
    const Row ROWS[] = {
        {Kernel::FAMILY_P, 0x925, true},
        // The positions-only family disregards the normal field: an 8-byte bind normal still skins positions.
        {Kernel::FAMILY_P, 0x525, true},
        {Kernel::FAMILY_P, 0x495, false},  // three 16-bit weights have no loop
        {Kernel::FAMILY_PN16, 0x925, false}, // 32-bit positions
        {Kernel::FAMILY_PN32, 0x525, true},
        {Kernel::FAMILY_PN32, 0x325, false}, // a bind normal of another size
        {Kernel::FAMILY_PNBT16, 0x4AA, true},
        {Kernel::FAMILY_PNBT32, 0x965, false}, // bind positions of another size
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(Kernel::Accepts(r.m_eFamily, r.m_uKey), r.m_bAccepted) << r.m_eFamily << " 0x" << std::hex << r.m_uKey;

    // A key without a loop, and a block of no elements, leave the outputs as they were.
    EnSkinningKernelPN32 kKernel;
    for (u32 uKey : {0x495u, 0x925u}) {
        EnBoneMatrix kBone = EnBoneMatrix::Identity();
        f32 afW[3] = {1, 0, 0}, afP[3] = {1, 2, 3}, afN[3] = {0, 0, 1}, afOut[3] = {7, 7, 7}, afNOut[3] = {7, 7, 7};
        u8 auI[4] = {};
        EnSluiceBlock kBlock;
        kBlock.SetRanges(6, 2, false);
        u32 uValue = uKey;
        kBlock.GetRange(0) = {reinterpret_cast<u8*>(&uValue), 0, 1, 4};
        kBlock.GetRange(1) = {reinterpret_cast<u8*>(&kBone), 0, 1, 48};
        kBlock.GetRange(2) = {reinterpret_cast<u8*>(afW), 0, 1, 12};
        kBlock.GetRange(3) = {auI, 0, 1, 4};
        kBlock.GetRange(4) = {reinterpret_cast<u8*>(afP), 0, 1, 12};
        kBlock.GetRange(5) = {reinterpret_cast<u8*>(afN), 0, 1, 12};
        kBlock.GetRange(6) = {reinterpret_cast<u8*>(afOut), 0, uKey == 0x925u ? 0u : 1u, 12};
        kBlock.GetRange(7) = {reinterpret_cast<u8*>(afNOut), 0, uKey == 0x925u ? 0u : 1u, 12};
        kKernel.Execute(kBlock);
        EXPECT_EQ(afOut[0], 7.0f) << std::hex << uKey;
        EXPECT_EQ(afNOut[2], 7.0f) << std::hex << uKey;
    }
}
} // namespace
} // namespace EnSkinningKernelsTests
