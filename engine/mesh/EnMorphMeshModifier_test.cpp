// EnMorphMeshModifier tests: the morphing kernel's variants at their edges, the normal recomputation's walkers and
// formats (the second submesh mended), the modifier's elements, requirements, submissions through the task pool (0
// and 2 workers alike), morphed bounds and its record.
#include "engine/main/EnColor.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshBounds.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "engine/mesh/EnMorphingKernel.h"
#include "engine/mesh/EnSkinningKernels.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestSluiceScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <vector>

namespace EnMorphMeshModifierTests
{
namespace
{
using Element = EnDataStreamElement;
using Morph = EnMorphMeshModifier;
const u32 F32_1 = Element::GetFormat(Element::T_FLOAT32, 1, false);
const u32 F16_3 = Element::GetFormat(Element::T_FLOAT16, 3, false);

//-----------------------------------------------------------------------------
// the kernel on hand-made blocks
//-----------------------------------------------------------------------------

class EnMorphingKernelTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Runs the kernel over one block: targets (each of its vertices' bytes), weights, parameter; output in place.
void RunKernel(std::vector<std::vector<u8>>& kTargets, u32 uTargetStride, std::vector<f32> kWeights, u32 uParameter,
               std::vector<u8>& kOut, u32 uOutStride)
{
    const u32 uCount = u32(kOut.size() / uOutStride);
    const u16 uInputs = u16(kTargets.size() + 2);
    EnSluiceBlock kBlock;
    kBlock.SetRanges(uInputs, 1, false);
    for (u32 t = 0; t < kTargets.size(); ++t)
        kBlock.GetRange(t) = {kTargets[t].data(), 0, uCount, uTargetStride};
    kBlock.GetRange(uInputs - 2) = {reinterpret_cast<u8*>(kWeights.data()), 0, u32(kWeights.size()), 4};
    kBlock.GetRange(uInputs - 1) = {reinterpret_cast<u8*>(&uParameter), 0, 1, 4};
    kBlock.GetRange(uInputs) = {kOut.data(), 0, uCount, uOutStride};
    kBlock.m_uCount = uCount;
    EnMorphingKernel kKernel;
    kKernel.Execute(kBlock);
}

std::vector<u8> Floats(std::initializer_list<f32> k)
{
    std::vector<u8> kBytes(k.size() * 4);
    std::memcpy(kBytes.data(), k.begin(), kBytes.size());
    return kBytes;
}

std::vector<f32> AsFloats(const std::vector<u8>& k)
{
    std::vector<f32> kOut(k.size() / 4);
    std::memcpy(kOut.data(), k.data(), k.size());
    return kOut;
}

TEST_F(EnMorphingKernelTest, WeightsOutsideTheBandAreActive)
{
    struct Row
    {
        f32 fWeight;
        bool bActive;
    };
    const Row ROWS[] = {{0.001f, true}, {-0.001f, true}, {0.0009f, false}, {-0.0009f, false}, {0.0f, false},
                        {NAN, false},   {1.0f, true}};
    for (const Row& r : ROWS) {
        std::vector<std::vector<u8>> kTargets = {Floats({1000.0f, 2000.0f, -3000.0f})};
        std::vector<u8> kOut = Floats({7.0f, 7.0f, 7.0f});
        RunKernel(kTargets, 12, {r.fWeight}, 10, kOut, 12);
        const std::vector<f32> k = AsFloats(kOut);
        if (r.bActive)
            EXPECT_EQ(k[0], r.fWeight * 1000.0f) << r.fWeight;
        else
            EXPECT_EQ(k, (std::vector<f32>{0.0f, 0.0f, 0.0f})) << r.fWeight;
    }
}

TEST_F(EnMorphingKernelTest, SumsInTargetOrderAndNormalises)
{
    std::vector<std::vector<u8>> kTargets = {Floats({1, 0, 0, 0, 2, 0}), Floats({0, 3, 0, 0, 0, 4})};
    std::vector<u8> kOut(24, 0);
    RunKernel(kTargets, 12, {0.5f, 2.0f}, 10, kOut, 12);
    EXPECT_EQ(AsFloats(kOut), (std::vector<f32>{0.5f, 6.0f, 0.0f, 0.0f, 1.0f, 8.0f}));
    // The fast whole-unit normalisation: unit vectors within the table's precision.
    RunKernel(kTargets, 12, {0.5f, 2.0f}, 26, kOut, 12);
    const std::vector<f32> k = AsFloats(kOut);
    for (u32 v = 0; v < 2; ++v)
        EXPECT_NEAR(std::sqrt(k[v * 3] * k[v * 3] + k[v * 3 + 1] * k[v * 3 + 1] + k[v * 3 + 2] * k[v * 3 + 2]), 1.0f,
                    0.01f);
    // A zero blend stays zero under both normalisations.
    RunKernel(kTargets, 12, {0.0f, 0.0f}, 26, kOut, 12);
    EXPECT_EQ(AsFloats(kOut), std::vector<f32>(6, 0.0f));
    std::vector<u8> kHalves(12, 0xFF);
    std::vector<std::vector<u8>> kTiny = {Floats({1e-5f, 1e-5f, 1e-5f, 0, 0, 0})};
    RunKernel(kTiny, 12, {1.0f, 0.0f}, 25, kHalves, 6);
    EXPECT_EQ(kHalves, std::vector<u8>(12, 0)) << "below 2^-14: 16-bit zeros, normalised to zero";
}

TEST_F(EnMorphingKernelTest, HalfTargetsAndOutputsKeepTheirEdges)
{
    // 0x8000 reads as -2^-15 in a 16-bit target.
    std::vector<std::vector<u8>> kTargets = {{0x00, 0x80, 0x00, 0x3C, 0x00, 0x00}};
    std::vector<u8> kOut(12, 0);
    RunKernel(kTargets, 6, {1.0f}, 6, kOut, 12);
    EXPECT_EQ(AsFloats(kOut), (std::vector<f32>{-std::ldexp(1.0f, -15), 1.0f, 0.0f}));
    // A 32-bit blend of 1e-5 is written as the 16-bit 0; an F_FLOAT16_4 output keeps its fourth half.
    std::vector<std::vector<u8>> kFloat = {Floats({1e-5f, 2.0f, -1.0f})};
    std::vector<u8> kHalf4 = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x34, 0x12};
    RunKernel(kFloat, 12, {1.0f}, 9, kHalf4, 8);
    u16 au[4];
    std::memcpy(au, kHalf4.data(), 8);
    EXPECT_EQ(au[0], 0);
    EXPECT_EQ(au[1], EnFloatToHalf(2.0f));
    EXPECT_EQ(au[2], EnFloatToHalf(-1.0f));
    EXPECT_EQ(au[3], 0x1234);
}

TEST_F(EnMorphingKernelTest, AParameterOutsideTheTableWritesNothing)
{
    for (u32 uParameter : {0u, 1u, 11u, 27u, 0xFFFFFFFFu}) {
        std::vector<std::vector<u8>> kTargets = {Floats({1, 2, 3})};
        std::vector<u8> kOut = Floats({7, 8, 9});
        RunKernel(kTargets, 12, {1.0f}, uParameter, kOut, 12);
        EXPECT_EQ(AsFloats(kOut), (std::vector<f32>{7, 8, 9})) << uParameter;
    }
}

//-----------------------------------------------------------------------------
// normal recomputation
//-----------------------------------------------------------------------------

class EnRecomputeNormalsTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

struct NormalMesh
{
    EnPointer<EnMesh> m_spMesh = new EnMesh;
};

// Positions (and normals of the format), a triangle list or strip, indices of the format (0: none).
EnMesh* MakeNormalMesh(NormalMesh& k, const std::vector<f32>& kPositions, u32 uNormalFormat, u32 uPrimitive,
                       const std::vector<u32>& kIndices, u32 uIndexFormat)
{
    EnMesh* pk = k.m_spMesh;
    pk->SetPrimitiveType(uPrimitive);
    const u32 uVertices = u32(kPositions.size() / 3);
    pk->AddStream("POSITION", 0, Element::F_FLOAT32_3, uVertices, 0x15, EnDataStream::USAGE_VERTEX,
                  kPositions.data(), true);
    std::vector<u8> kNormals(size_t(uVertices) * Element::SizeOfFormat(uNormalFormat), 0x55);
    pk->AddStream("NORMAL", 0, uNormalFormat, uVertices, 0x15, EnDataStream::USAGE_VERTEX, kNormals.data(), true);
    if (uIndexFormat == Element::F_UINT16_1) {
        std::vector<u16> k16(kIndices.begin(), kIndices.end());
        pk->AddStream("INDEX", 0, uIndexFormat, u32(k16.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX, k16.data(),
                      true);
    } else if (uIndexFormat == Element::F_UINT32_1) {
        pk->AddStream("INDEX", 0, uIndexFormat, u32(kIndices.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX,
                      kIndices.data(), true);
    } else if (uIndexFormat) {
        std::vector<u8> k8(kIndices.begin(), kIndices.end());
        pk->AddStream("INDEX", 0, uIndexFormat, u32(k8.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX, k8.data(),
                      true);
    }
    return pk;
}

std::vector<f32> ReadNormals(EnMesh* pk)
{
    EnDataStreamElementLock kLock(pk, "NORMAL", 0, 0, EnDataStream::LOCK_READ);
    const EnDataStream* pkStream = kLock.GetDataStream();
    std::vector<f32> kOut;
    const u8* p = static_cast<const u8*>(const_cast<EnDataStream*>(pkStream)->Lock(EnDataStream::LOCK_READ));
    const_cast<EnDataStream*>(pkStream)->Unlock(EnDataStream::LOCK_READ);
    for (u32 v = 0; v < pkStream->GetCount(); ++v) {
        const u8* q = p + size_t(v) * pkStream->GetStride();
        if (kLock.GetElement().m_uFormat == Element::F_FLOAT32_3) {
            f32 af[3];
            std::memcpy(af, q, 12);
            kOut.insert(kOut.end(), af, af + 3);
        } else {
            u16 au[3];
            std::memcpy(au, q, 6);
            for (u16 u : au)
                kOut.push_back(EnHalfToFloat(u));
        }
    }
    return kOut;
}

// A unit square in z = 0 split in two triangles, and a fifth vertex no triangle uses.
const std::vector<f32> SQUARE = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 5};

TEST_F(EnRecomputeNormalsTest, WalkersFormatsAndEdges)
{
    struct Row
    {
        const char* pcName;
        u32 uPrimitive;
        std::vector<u32> kIndices;
        u32 uIndexFormat;
        u32 uNormalFormat;
        std::vector<f32> kExpected;
    };
    const std::vector<f32> UP = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    const std::vector<f32> ZERO(15, 0.0f);
    const Row ROWS[] = {
        {"list 16", EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 2, 0, 2, 3}, Element::F_UINT16_1, Element::F_FLOAT32_3, UP},
        {"list 32", EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 2, 0, 2, 3}, Element::F_UINT32_1, Element::F_FLOAT32_3, UP},
        {"half normals", EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 2, 0, 2, 3}, Element::F_UINT16_1, Element::F_FLOAT16_4,
         UP},
        // A strip of four: (0, 1, 3) and then (3, 1, 2) by the odd-triangle order, both facing up.
        {"strip", EnMesh::PRIMITIVE_TRISTRIPS, {0, 1, 3, 2}, Element::F_UINT16_1, Element::F_FLOAT32_3, UP},
        {"degenerate only", EnMesh::PRIMITIVE_TRIANGLES, {0, 0, 2, 1, 2, 2}, Element::F_UINT16_1,
         Element::F_FLOAT32_3, ZERO},
        {"8-bit indices", EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 2}, Element::GetFormat(Element::T_UINT8, 1, false),
         Element::F_FLOAT32_3, ZERO},
        {"lines", EnMesh::PRIMITIVE_LINES, {0, 1, 2}, Element::F_UINT16_1, Element::F_FLOAT32_3, ZERO},
        {"index past the vertices", EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 9}, Element::F_UINT16_1,
         Element::F_FLOAT32_3, ZERO},
    };
    for (const Row& r : ROWS) {
        NormalMesh k;
        EnMesh* pk = MakeNormalMesh(k, SQUARE, r.uNormalFormat, r.uPrimitive, r.kIndices, r.uIndexFormat);
        EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 0, false)) << r.pcName;
        EXPECT_EQ(ReadNormals(pk), r.kExpected) << r.pcName;
    }
}

TEST_F(EnRecomputeNormalsTest, StripOrderSharingAndHalfSums)
{
    // Without indices a strip of four walks (0, 1, 2) and (2, 1, 3): a zigzag whose faces both face up.
    {
        NormalMesh k;
        EnMesh* pk = MakeNormalMesh(k, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, Element::F_FLOAT32_3,
                                    EnMesh::PRIMITIVE_TRISTRIPS, {}, 0);
        EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 0, false));
        EXPECT_EQ(ReadNormals(pk), (std::vector<f32>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    }
    // Sharing needs both streams: with the index stream alone vertex 4 is left alone.
    for (bool bGroup : {false, true}) {
        NormalMesh k;
        EnMesh* pk = MakeNormalMesh(k, SQUARE, Element::F_FLOAT32_3, EnMesh::PRIMITIVE_TRIANGLES, {0, 1, 2},
                                    Element::F_UINT16_1);
        const std::vector<u32> kShareIndex = {0, 2, 2, 2, 2};
        const std::vector<u32> kGroup = {1, 4, 0};
        pk->AddStream("NORMALSHAREINDEX", 0, Element::F_UINT32_1, 5, 0x11, EnDataStream::USAGE_VERTEX,
                      kShareIndex.data(), true);
        if (bGroup)
            pk->AddStream("NORMALSHAREGROUP", 0, Element::F_UINT32_1, 3, 0x01, EnDataStream::USAGE_USER,
                          kGroup.data(), true);
        EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 0, false));
        const std::vector<f32> kAll = ReadNormals(pk);
        const std::vector<f32> k4(kAll.begin() + 12, kAll.end());
        EXPECT_EQ(k4, bGroup ? (std::vector<f32>{0, 0, 1}) : (std::vector<f32>{0, 0, 0})) << bGroup;
    }
    // 16-bit sums are truncated after every face: three faces of one tilted normal on vertex 0.
    {
        NormalMesh k;
        const std::vector<f32> kFan = {0, 0, 0, 1, 0, 0.3f, 0, 1, 0.1f, -1, 0, 0.7f, 0, -1, 0.2f};
        EnMesh* pk = MakeNormalMesh(k, kFan, Element::F_FLOAT16_4, EnMesh::PRIMITIVE_TRIANGLES,
                                    {0, 1, 2, 0, 2, 3, 0, 3, 4}, Element::F_UINT16_1);
        EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 0, false));
        u16 au[3] = {0, 0, 0};
        for (u32 f = 0; f < 3; ++f) {
            const u32 a = 0, b = f + 1, c = f + 2;
            EnPoint3 p0(kFan[a * 3], kFan[a * 3 + 1], kFan[a * 3 + 2]), p1(kFan[b * 3], kFan[b * 3 + 1], kFan[b * 3 + 2]),
                p2(kFan[c * 3], kFan[c * 3 + 1], kFan[c * 3 + 2]);
            EnPoint3 n;
            EnPoint3::UnitCross(p1 - p0, p2 - p0, n);
            EnAddToHalf(au[0], n.m_fX);
            EnAddToHalf(au[1], n.m_fY);
            EnAddToHalf(au[2], n.m_fZ);
        }
        f32 x = EnHalfToFloat(au[0]), y = EnHalfToFloat(au[1]), z = EnHalfToFloat(au[2]);
        EnNormalizeExactly(x, y, z);
        const std::vector<f32> kGot = ReadNormals(pk);
        EXPECT_EQ(kGot[0], EnHalfToFloat(EnFloatToHalf(x)));
        EXPECT_EQ(kGot[1], EnHalfToFloat(EnFloatToHalf(y)));
        EXPECT_EQ(kGot[2], EnHalfToFloat(EnFloatToHalf(z)));
    }
}

TEST_F(EnRecomputeNormalsTest, ASecondSubmeshFromVertexFourGetsItsOwnNormals)
{
    // Submesh 0: vertices 0-3 in z = 0 facing up; submesh 1: vertices 4-7 in x = 0 facing +x. Indices name the
    // streams' elements; the region start is added once.
    NormalMesh k;
    const std::vector<f32> kPositions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1};
    EnMesh* pk = MakeNormalMesh(k, kPositions, Element::F_FLOAT32_3, EnMesh::PRIMITIVE_TRIANGLES,
                                {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, Element::F_UINT16_1);
    pk->SetSubmeshCount(2);
    for (const char* pc : {"POSITION", "NORMAL", "INDEX"}) {
        EnDataStreamRef* pkRef = pk->FindStreamBySemantic(pc, 0);
        const bool bIndex = std::strcmp(pc, "INDEX") == 0;
        pkRef->GetDataStream()->GetRegions().clear();
        pkRef->GetDataStream()->AddRegion({0, bIndex ? 6u : 4u});
        pkRef->GetDataStream()->AddRegion({bIndex ? 6u : 4u, bIndex ? 6u : 4u});
        pkRef->SetRegionIndexForSubmesh(0, 0);
        pkRef->SetRegionIndexForSubmesh(1, 1);
    }
    EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 1, false));
    const std::vector<f32> kAfterOne = ReadNormals(pk);
    for (u32 v = 4; v < 8; ++v)
        EXPECT_EQ(std::vector<f32>(kAfterOne.begin() + v * 3, kAfterOne.begin() + v * 3 + 3),
                  (std::vector<f32>{1, 0, 0}))
            << v;
    EXPECT_NE(kAfterOne[0], 0.0f) << "submesh 0's normals are not touched (still the fill)";
    EXPECT_TRUE(EnRecomputeNormals(pk, "POSITION", 0, "NORMAL", 0, 0, false));
    const std::vector<f32> kBoth = ReadNormals(pk);
    for (u32 v = 0; v < 4; ++v)
        EXPECT_EQ(std::vector<f32>(kBoth.begin() + v * 3, kBoth.begin() + v * 3 + 3), (std::vector<f32>{0, 0, 1}))
            << v;
    EXPECT_FALSE(EnRecomputeNormals(pk, "POSITION", 0, "NOSUCH", 0, 0, false));
}

//-----------------------------------------------------------------------------
// the modifier
//-----------------------------------------------------------------------------

class EnMorphMeshModifierTest : public testing::Test
{
protected:
    EnMorphMeshModifierTest() { EXPECT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(2)); }
    EnTestSluiceScope m_kSluice;
    EnTestMeshScope m_kMesh;
    EnCullingProcess::VisibleArray m_kVisible;
};

struct MorphOptions
{
    u32 m_uTargets = 2;
    u32 m_uVertices = 4;
    u32 m_uOutput = Element::F_FLOAT32_3;
    u32 m_uTarget = Element::F_FLOAT32_3;
    // The format of the last target, 0 for the same.
    u32 m_uLastTarget = 0;
    bool m_bNormals = false;
};

// A quad in z = 0 whose target t is the quad raised by t × 0.5 m, weights all 0, with "INDEX" and normals when
// asked (and then NORMAL morphed too).
EnPointer<EnMesh> MakeMorphed(const MorphOptions& o)
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    const u32 n = o.m_uVertices;
    auto Bytes = [&](u32 uFormat, f32 fZ, bool bNormal) {
        const u32 uSize = Element::SizeOfFormat(uFormat);
        std::vector<u8> k(size_t(n) * uSize, 0);
        for (u32 v = 0; v < n; ++v) {
            const f32 af[3] = {bNormal ? 0.0f : f32(v & 1), bNormal ? 0.0f : f32((v >> 1) & 1), bNormal ? 1.0f : fZ};
            if (Element::GetComponentSize(uFormat) == 4)
                std::memcpy(&k[size_t(v) * uSize], af, 12);
            else
                for (u32 c = 0; c < 3; ++c) {
                    const u16 u = EnFloatToHalf(af[c]);
                    std::memcpy(&k[size_t(v) * uSize + c * 2], &u, 2);
                }
        }
        return k;
    };
    spMesh->AddStream("POSITION", 0, o.m_uOutput, n, 0x15, EnDataStream::USAGE_VERTEX, Bytes(o.m_uOutput, 0, false).data(),
                      true);
    for (u32 t = 0; t < o.m_uTargets; ++t) {
        const u32 uFormat = (t + 1 == o.m_uTargets && o.m_uLastTarget) ? o.m_uLastTarget : o.m_uTarget;
        spMesh->AddStream("MORPH_POSITION", t, uFormat, n, 0x11, EnDataStream::USAGE_VERTEX,
                          Bytes(uFormat, 0.5f * f32(t), false).data(), true);
        if (o.m_bNormals)
            spMesh->AddStream("MORPH_NORMAL", t, uFormat, n, 0x11, EnDataStream::USAGE_VERTEX,
                              Bytes(uFormat, 0, true).data(), true);
    }
    const std::vector<f32> kWeights(o.m_uTargets, 0.0f);
    spMesh->AddStream("MORPHWEIGHTS", 0, F32_1, o.m_uTargets, 0x05, EnDataStream::USAGE_USER, kWeights.data(), true);
    if (o.m_bNormals) {
        spMesh->AddStream("NORMAL", 0, o.m_uOutput, n, 0x15, EnDataStream::USAGE_VERTEX,
                          Bytes(o.m_uOutput, 0, true).data(), true);
        const std::vector<u16> kIndices = {0, 1, 3, 0, 3, 2};
        spMesh->AddStream("INDEX", 0, Element::F_UINT16_1, 6, 0x11, EnDataStream::USAGE_VERTEX_INDEX, kIndices.data(),
                          true);
    }
    return spMesh;
}

void SetWeights(EnMesh* pk, std::initializer_list<f32> k)
{
    EnDataStreamRef* pkRef = pk->FindStreamBySemantic("MORPHWEIGHTS", 0);
    auto* pf = static_cast<f32*>(pkRef->GetDataStream()->Lock(EnDataStream::LOCK_WRITE));
    std::memcpy(pf, k.begin(), k.size() * sizeof(f32));
    pkRef->GetDataStream()->Unlock(EnDataStream::LOCK_WRITE);
}

std::vector<u8> ReadBytes(EnMesh* pk, const char* pcName)
{
    EnDataStream* pkStream = pk->FindStreamBySemantic(pcName, 0)->GetDataStream();
    const u8* p = static_cast<const u8*>(pkStream->Lock(EnDataStream::LOCK_READ));
    std::vector<u8> k(p, p + pkStream->GetSize());
    pkStream->Unlock(EnDataStream::LOCK_READ);
    return k;
}

// The culling pass submits at SyncVisible; the render point completes.
void RunVisibleFrame(EnMesh* pk, EnCullingProcess::VisibleArray& kVisible)
{
    EnMeshCullingProcess kCulling(&kVisible);
    pk->OnVisible(kCulling);
    kCulling.PostProcess();
    EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
    pk->CompleteModifiers(kRender);
}

TEST_F(EnMorphMeshModifierTest, ElementsAndSyncPoints)
{
    EnPointer<Morph> spMorph = new Morph(2);
    for (u32 i = 0; i < 32; ++i)
        EXPECT_EQ(spMorph->AddElement(i ? "TEXCOORD" : "NORMAL", i), i);
    EXPECT_EQ(spMorph->AddElement("POSITION", 0), Morph::REFUSED);
    EXPECT_EQ(spMorph->GetElementCount(), 32u);
    EXPECT_TRUE(spMorph->GetElementNormalize(0));
    EXPECT_FALSE(spMorph->GetElementNormalize(1));
    struct Row
    {
        u8 uFlags;
        u16 uSubmit, uComplete;
    };
    const Row ROWS[] = {{0, Morph::SYNC_VISIBLE, Morph::SYNC_RENDER},
                        {Morph::ALWAYS_UPDATE, Morph::SYNC_UPDATE, Morph::SYNC_RENDER},
                        {Morph::POST_UPDATE, Morph::SYNC_POST_UPDATE, Morph::SYNC_VISIBLE},
                        {Morph::ALWAYS_UPDATE | Morph::POST_UPDATE, Morph::SYNC_UPDATE, Morph::SYNC_VISIBLE}};
    for (const Row& r : ROWS) {
        spMorph->SetFlags(r.uFlags);
        spMorph->UpdateSyncPoints(nullptr);
        EXPECT_EQ(spMorph->GetSubmitSyncPoints(), std::vector<u16>{r.uSubmit}) << int(r.uFlags);
        EXPECT_EQ(spMorph->GetCompleteSyncPoints(), std::vector<u16>{r.uComplete}) << int(r.uFlags);
    }
    bool bValue = true;
    EXPECT_TRUE(spMorph->QueryMaterialOption("MORPHING", bValue));
    EXPECT_FALSE(bValue);
}

TEST_F(EnMorphMeshModifierTest, RequirementsPerFormatTargetsAndRenderer)
{
    struct Row
    {
        const char* pcName;
        MorphOptions o;
        u16 uTargets;
        u32 uRendererId;
        bool bMet;
    };
    MorphOptions kTwoFormats;
    kTwoFormats.m_uLastTarget = Element::F_FLOAT16_4;
    MorphOptions k21;
    k21.m_uTargets = 21;
    MorphOptions kHalf3Out;
    kHalf3Out.m_uOutput = F16_3;
    MorphOptions kHalf3Targets;
    kHalf3Targets.m_uTarget = F16_3;
    MorphOptions kHalf4;
    kHalf4.m_uOutput = kHalf4.m_uTarget = Element::F_FLOAT16_4;
    const Row ROWS[] = {
        {"plain", MorphOptions(), 2, 2, true},
        {"two target formats", kTwoFormats, 2, 2, false},
        {"21 targets without a renderer", k21, 21, 5, false},
        {"21 targets on Direct3D 9", k21, 21, 2, true},
        {"F_FLOAT16_3 output on 2", kHalf3Out, 2, 2, false},
        {"F_FLOAT16_3 output on 3", kHalf3Out, 2, 3, false},
        {"F_FLOAT16_3 output without a renderer", kHalf3Out, 2, 5, true},
        {"F_FLOAT16_3 targets on 3", kHalf3Targets, 2, 3, false},
        {"F_FLOAT16_4 both", kHalf4, 2, 3, true},
        {"fewer targets than the streams", MorphOptions(), 1, 2, false},
        {"more targets than the streams", MorphOptions(), 3, 2, false},
    };
    for (const Row& r : ROWS) {
        EnPointer<EnMesh> spMesh = MakeMorphed(r.o);
        EnPointer<Morph> spMorph = new Morph(r.uTargets);
        spMorph->AddElement("POSITION", 0);
        EXPECT_EQ(spMorph->AreRequirementsMet(spMesh, r.uRendererId), r.bMet) << r.pcName;
    }
    // Normal targets whose largest index n has n + 1 other than the targets; recomputation needs its streams.
    MorphOptions kNormals;
    kNormals.m_bNormals = true;
    EnPointer<EnMesh> spMesh = MakeMorphed(kNormals);
    EnPointer<Morph> spMorph = new Morph(2);
    spMorph->AddElement("NORMAL", 0);
    spMorph->SetFlags(Morph::UPDATE_NORMALS);
    EXPECT_TRUE(spMorph->AreRequirementsMet(spMesh, 2));
    const std::vector<f32> kThird(4 * 3, 0.0f);
    spMesh->AddStream("MORPH_NORMAL", 2, Element::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX, kThird.data(), true);
    EXPECT_FALSE(spMorph->AreRequirementsMet(spMesh, 2));
    EnPointer<EnMesh> spPlain = MakeMorphed(MorphOptions());
    spMorph = new Morph(2);
    spMorph->AddElement("POSITION", 0);
    spMorph->SetFlags(Morph::UPDATE_NORMALS);
    EXPECT_FALSE(spMorph->AreRequirementsMet(spPlain, 2)) << "no INDEX nor NORMAL";
}

TEST_F(EnMorphMeshModifierTest, SubmissionsNeedAnUpdateAndBlendOnThePool)
{
    EnPointer<EnMesh> spMesh = MakeMorphed(MorphOptions());
    EnPointer<Morph> spMorph = new Morph(2);
    spMorph->AddElement("POSITION", 0);
    ASSERT_TRUE(spMesh->AddModifierAt(0, spMorph, true));
    ASSERT_TRUE(spMesh->IsModifierEnabled(0));
    EXPECT_EQ(spMorph->GetElementParameter(0), 10u);
    ASSERT_NE(spMorph->GetElementTask(0), nullptr);
    EXPECT_TRUE(spMorph->GetElementTask(0)->HasFlags(EnSluiceTask::FLAG_COMPACT));
    const std::vector<u8> kBefore = ReadBytes(spMesh, "POSITION");
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    EnSyncPair kPair{Morph::SYNC_VISIBLE, Morph::SYNC_RENDER, nullptr};
    EXPECT_FALSE(spMorph->SubmitTasks(spMesh, kPair, &kMap)) << "without needs update";
    RunVisibleFrame(spMesh, m_kVisible);
    EXPECT_EQ(ReadBytes(spMesh, "POSITION"), kBefore);
    // Weight 1 on the target raised by 0.5 m.
    SetWeights(spMesh, {0.0f, 1.0f});
    spMorph->SetFlags(spMorph->GetFlags() | Morph::NEEDS_UPDATE);
    RunVisibleFrame(spMesh, m_kVisible);
    EXPECT_FALSE(spMorph->GetFlags() & (Morph::NEEDS_UPDATE | Morph::TASKS_OUTSTANDING));
    const std::vector<f32> k = AsFloats(ReadBytes(spMesh, "POSITION"));
    EXPECT_EQ(k, (std::vector<f32>{0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f, 1, 1, 0.5f}));
    // A submission while tasks are outstanding completes them first.
    spMorph->SetFlags(spMorph->GetFlags() | Morph::NEEDS_UPDATE);
    EXPECT_TRUE(spMorph->SubmitTasks(spMesh, kPair, &kMap));
    spMorph->SetFlags(spMorph->GetFlags() | Morph::NEEDS_UPDATE);
    EXPECT_TRUE(spMorph->SubmitTasks(spMesh, kPair, &kMap));
    kMap.CompleteGroups(EnSluiceMakeGroupKey(Morph::SYNC_VISIBLE, Morph::SYNC_RENDER), EnSluiceTaskGroupMap::EXACT);
    EXPECT_TRUE(spMorph->CompleteTasks(spMesh, kPair));
    EXPECT_TRUE(spMesh->RemoveModifier(spMorph));
    EXPECT_TRUE(spMorph->GetSubmitSyncPoints().empty());
}

TEST_F(EnMorphMeshModifierTest, NoWorkersAndTwoMorphAndRecomputeAlike)
{
    auto Run = [this](u32 uWorkers) {
        EXPECT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(uWorkers));
        std::vector<u8> kAll;
        for (u32 i = 0; i < 8; ++i) {
            MorphOptions o;
            o.m_uTargets = 3;
            o.m_uVertices = 4;
            o.m_bNormals = true;
            o.m_uOutput = o.m_uTarget = (i % 2) ? Element::F_FLOAT16_4 : Element::F_FLOAT32_3;
            EnPointer<EnMesh> spMesh = MakeMorphed(o);
            EnPointer<Morph> spMorph = new Morph(3);
            spMorph->AddElement("POSITION", 0);
            spMorph->AddElement("NORMAL", 0);
            spMorph->SetFlags(Morph::UPDATE_NORMALS);
            EXPECT_TRUE(spMesh->AddModifierAt(0, spMorph, true));
            SetWeights(spMesh, {0.25f * f32(i), 0.7f, -0.3f});
            spMorph->SetFlags(spMorph->GetFlags() | Morph::NEEDS_UPDATE);
            RunVisibleFrame(spMesh, m_kVisible);
            for (const char* pc : {"POSITION", "NORMAL"}) {
                const std::vector<u8> k = ReadBytes(spMesh, pc);
                kAll.insert(kAll.end(), k.begin(), k.end());
            }
            if (i == 0) {
                const std::vector<f32> kNormals = AsFloats(ReadBytes(spMesh, "NORMAL"));
                EXPECT_EQ(std::vector<f32>(kNormals.begin(), kNormals.begin() + 3), (std::vector<f32>{0, 0, 1}))
                    << "recomputed from the flat quad";
            }
        }
        return kAll;
    };
    const std::vector<u8> kSerial = Run(0);
    EXPECT_EQ(Run(2), kSerial);
}

TEST_F(EnMorphMeshModifierTest, RelativeTargetsMergeTheirBounds)
{
    MorphOptions o;
    o.m_uTargets = 3;
    EnPointer<EnMesh> spMesh = MakeMorphed(o);
    EnPointer<Morph> spMorph = new Morph(3);
    EXPECT_FALSE(spMorph->ComputeMorphedBound(spMesh)) << "no position element";
    spMorph->AddElement("POSITION", 0);
    spMorph->SetFlags(Morph::RELATIVE_TARGETS);
    ASSERT_TRUE(spMorph->ComputeMorphedBound(spMesh));
    // Target t holds the quad at z = t × 0.5: relative shapes are base + target, x and y doubled.
    auto Quad = [](f32 fXY, f32 fZ) {
        return std::vector<f32>{0, 0, fZ, fXY, 0, fZ, 0, fXY, fZ, fXY, fXY, fZ};
    };
    auto Merged = [](const std::vector<std::vector<f32>>& kShapes) {
        EnBound kRunning;
        EnComputeBoundFromPoints(kRunning, 4, kShapes[0].data(), 12);
        for (u32 i = 1; i < kShapes.size(); ++i) {
            EnBound k;
            EnComputeBoundFromPoints(k, 4, kShapes[i].data(), 12);
            kRunning.Merge(k);
        }
        return kRunning;
    };
    const EnBound kRelative = Merged({Quad(1, 0), Quad(2, 0.5f), Quad(2, 1)});
    EXPECT_EQ(spMesh->GetModelBound().m_kCenter, kRelative.m_kCenter);
    EXPECT_EQ(spMesh->GetModelBound().m_fRadius, kRelative.m_fRadius);
    spMorph->SetFlags(0);
    ASSERT_TRUE(spMorph->ComputeMorphedBound(spMesh));
    const EnBound kAbsolute = Merged({Quad(1, 0), Quad(1, 0.5f), Quad(1, 1)});
    EXPECT_EQ(spMesh->GetModelBound().m_kCenter, kAbsolute.m_kCenter);
    EXPECT_EQ(spMesh->GetModelBound().m_fRadius, kAbsolute.m_fRadius);
}

TEST_F(EnMorphMeshModifierTest, TheRecordSurvivesASaveAndALoad)
{
    EnPointer<EnMesh> spMesh = MakeMorphed(MorphOptions());
    EnPointer<Morph> spMorph = new Morph(2);
    spMorph->AddElement("POSITION", 0);
    spMorph->SetElementNormalize(spMorph->AddElement("NORMAL", 1), false);
    spMorph->SetFlags(Morph::RELATIVE_TARGETS | Morph::ALWAYS_UPDATE);
    ASSERT_TRUE(spMesh->AddModifierAt(0, spMorph, false));
    const std::vector<u8> kFile = EnSaveObjects({spMesh});
    EnWriteFuzzSeed("morphed-quad", kFile);
    // Every cut of the file fails its load cleanly (counts are checked against the bytes left).
    for (size_t n = 0; n < kFile.size(); n += 3)
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.begin() + std::ptrdiff_t(n))), 0u) << n;
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkMesh = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkMesh);
    auto* pkMorph = EnDynamicCast<Morph>(pkMesh->GetModifierAt(0));
    ASSERT_TRUE(pkMorph);
    EXPECT_TRUE(pkMorph->IsEqual(spMorph));
    EXPECT_EQ(pkMorph->GetElementCount(), 2u);
    EXPECT_FALSE(pkMorph->GetElementNormalize(1)) << "the stored value over the semantic's";
    EnCloningProcess kProcess;
    EnPointer<EnObject> spClone = spMorph->CreateClone(kProcess);
    EXPECT_TRUE(spMorph->IsEqual(spClone));
    EnPointer<Morph> spOther = new Morph(3);
    EXPECT_FALSE(spMorph->IsEqual(spOther));
}
} // namespace
} // namespace EnMorphMeshModifierTests
