// EnScreenGeometry tests: element slots and the pool, polygons' property states, textures, the camera, and the
// additional geometry data's block groups and accessors.
#include "engine/main/EnAdditionalGeometryData.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnScreenGeometry.h"
#include "engine/main/EnTexturingProperty.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnScreenGeometryTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

f32* ScreenFloats(u32 n, f32 fBase)
{
    f32* pf = EnNewPlainArray<f32>(n);
    for (u32 i = 0; i < n; ++i)
        pf[i] = fBase + f32(i);
    return pf;
}
} // namespace

TEST_F(EnScreenGeometryTest, EmptyElementSlotsStayNull)
{
    EnPointer<EnScreenGeometryData> sp(new EnScreenGeometryData);
    sp->SetPixelAccurate(true);
    sp->SetElement(0, 2, 1, ScreenFloats(4, 0), nullptr, ScreenFloats(4, 10));
    sp->SetElement(1, 0, 0, nullptr, nullptr, nullptr);
    sp->SetElement(2, 3, 0, ScreenFloats(6, 5), nullptr, nullptr);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnScreenGeometryData>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetElementSlots(), 3u);
    EXPECT_EQ(pk->GetElement(1), nullptr);
    EXPECT_TRUE(pk->IsEqual(sp));
    EXPECT_TRUE(EnHasViewerLine(pk, "Num Elements = 2"));

    // A null slot before an element is compared: [null, A] differs from [B, null] of the same counts.
    EnPointer<EnScreenGeometryData> spA(new EnScreenGeometryData);
    spA->SetElement(0, 0, 0, nullptr, nullptr, nullptr);
    spA->SetElement(1, 1, 0, ScreenFloats(2, 0), nullptr, nullptr);
    EnPointer<EnScreenGeometryData> spB(new EnScreenGeometryData);
    spB->SetElement(0, 1, 0, ScreenFloats(2, 0), nullptr, nullptr);
    spB->SetElement(1, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(spA->IsEqual(spB));
}

TEST_F(EnScreenGeometryTest, FreshPoolAllocatesBlocksOfEightThenSixteen)
{
    EnScreenElementPool::Destroy();
    EnScreenElementPool::Create();
    {
        EnPointer<EnScreenGeometryData> sp(new EnScreenGeometryData);
        for (u32 i = 0; i < 9; ++i)
            sp->SetElement(i, 1, 0, ScreenFloats(2, f32(i)), nullptr, nullptr);
        u32 auSizes[4] = {};
        ASSERT_EQ(EnScreenElementPool::GetBlockSizes(auSizes, 4), 2u);
        EXPECT_EQ(auSizes[0], 8u);
        EXPECT_EQ(auSizes[1], 16u);
    }
    // The elements went back to the pool: taking nine again allocates nothing.
    EnPointer<EnScreenGeometryData> sp(new EnScreenGeometryData);
    for (u32 i = 0; i < 9; ++i)
        sp->SetElement(i, 1, 0, ScreenFloats(2, f32(i)), nullptr, nullptr);
    u32 auSizes[4] = {};
    EXPECT_EQ(EnScreenElementPool::GetBlockSizes(auSizes, 4), 2u);
}

TEST_F(EnScreenGeometryTest, PolygonPropertiesByTypeAndIdentity)
{
    EnPointer<EnScreenPolygon> sp(new EnScreenPolygon);
    EnPoint3* pkVertex = EnNewPlainArray<EnPoint3>(3);
    for (u32 i = 0; i < 3; ++i)
        pkVertex[i] = EnPoint3(f32(i), 1, 0);
    sp->SetVertices(3, pkVertex, nullptr, nullptr);
    EnAlphaProperty* pkAlpha = new EnAlphaProperty;
    EnTexturingProperty* pkTexturing = new EnTexturingProperty;
    sp->GetPropertyState()->SetProperty(pkAlpha);
    sp->GetPropertyState()->SetProperty(pkTexturing);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnScreenPolygon>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_NE(EnDynamicCast<EnAlphaProperty>(pk->GetPropertyState()->GetProperty(0)), nullptr);
    EXPECT_NE(EnDynamicCast<EnTexturingProperty>(pk->GetPropertyState()->GetProperty(8)), nullptr);
    // Twelve link ids follow the vertex part.
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Put(u8(0)).Put(u8(0)).Put(u32(12))));
    // Loaded properties are other objects, equal in value: the polygons differ.
    EXPECT_FALSE(pk->IsEqual(sp));

    EnPointer<EnObject> spClone(sp->Clone());
    auto* pkClone = static_cast<EnScreenPolygon*>(spClone.Get());
    EXPECT_EQ(pkClone->GetVertexCount(), 0);
    EXPECT_EQ(pkClone->GetPropertyState()->GetProperty(0), pkAlpha);
}

TEST_F(EnScreenGeometryTest, TexturesCompareEveryRectangleValue)
{
    EnPointer<EnScreenTexture> spA(new EnScreenTexture);
    EnPointer<EnScreenTexture> spB(new EnScreenTexture);
    EnScreenTexture::ScreenRect k;
    for (u16 i = 0; i < 6; ++i)
        k.m_auValues[i] = u16(i + 1);
    spA->AddRect(k);
    spA->AddRect(k);
    k.m_auValues[3] = 99;
    spB->AddRect(spA->GetRect(0));
    spB->AddRect(k);
    EXPECT_FALSE(spA->IsEqual(spB));
    EnPointer<EnObject> spBack;
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spB})));
        spBack = kStream.GetObjectAt(0);
    }
    EXPECT_TRUE(spBack->IsEqual(spB));
}

TEST_F(EnScreenGeometryTest, LoadedCameraHasEmptyLists)
{
    EnPointer<EnScreenSpaceCamera> sp(new EnScreenSpaceCamera);
    EXPECT_TRUE(sp->GetViewFrustum().m_bOrtho);
    sp->GetPolygons().Add(new EnScreenPolygon);
    EnPointer<EnObject> spClone(sp->Clone());
    EXPECT_EQ(static_cast<EnScreenSpaceCamera*>(spClone.Get())->GetPolygons().GetEffectiveSize(), 1u);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp})));
    auto* pk = EnDynamicCast<EnScreenSpaceCamera>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetPolygons().GetEffectiveSize(), 0u);
    EXPECT_EQ(pk->GetTextures().GetEffectiveSize(), 0u);
    EXPECT_TRUE(pk->IsEqual(sp));
}

//-----------------------------------------------------------------------------
// additional geometry data
//-----------------------------------------------------------------------------

namespace
{
EnAdditionalGeometryData* AdditionalData(u16 uVertices, std::initializer_list<EnAdditionalGeometryData::DataStream> k,
                                         u32 uBlockSize)
{
    auto* pk = new EnAdditionalGeometryData;
    pk->SetVertexCount(uVertices);
    pk->SetDataStreamCount(u32(k.size()));
    u32 i = 0;
    for (const auto& s : k)
        *pk->GetDataStream(i++) = s;
    EnAdditionalGeometryData::DataBlock* pkBlock = pk->SetDataBlock(0, uBlockSize);
    for (u32 b = 0; b < uBlockSize; ++b)
        pkBlock->m_puData[b] = u8(b * 7);
    return pk;
}
} // namespace

TEST_F(EnScreenGeometryTest, AdditionalDataWritesGroupsOfComponentSizes)
{
    const u16 N = 5;
    struct Case
    {
        const char* pcWhat;
        EnAdditionalGeometryData::DataStream a, b;
        u32 uBlock;
        std::vector<u32> kSizes;
    };
    const Case CASES[] = {
        {"float3 then ubyte4", {2, 3, 12, 12 * N, 12, 0, 0}, {2, 28, 4, 4 * N, 4, 0, 12 * N}, 16 * N,
         {4, 4, 4, 1, 1, 1, 1}},
        {"interleaved", {2, 3, 12, 20 * N, 20, 0, 0}, {2, 2, 8, 20 * N, 20, 0, 12}, 20 * N, {4, 4, 4, 4, 4}},
    };
    for (const Case& c : CASES) {
        EnPointer<EnAdditionalGeometryData> sp(AdditionalData(N, {c.a, c.b}, c.uBlock));
        const std::vector<u8> kFile = EnSaveObjects({sp});
        // Block size, one group at offset 0, its component sizes; the bytes follow.
        EnBytes kRun;
        kRun.Put(c.uBlock).Put(u32(1)).Put(u32(0)).Put(u32(c.kSizes.size()));
        for (u32 u : c.kSizes)
            kRun.Put(u);
        kRun.Put(u8(0)).Put(u8(7));
        EXPECT_TRUE(EnContainsBytes(kFile, kRun)) << c.pcWhat;
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(sp)) << c.pcWhat;
    }
}

TEST_F(EnScreenGeometryTest, AdditionalDataAccessors)
{
    const u16 N = 4;
    EnPointer<EnAdditionalGeometryData> sp(AdditionalData(
        N, {{0x05, 1, 4, 4 * N, 4, 0, 0}, {2, 1, 4, 4 * N, 4, 1, 0}, {2, 1, 4, 4 * N, 4, 0, 4 * N - 4}}, 4 * N));
    bool bKeep = false;
    u16 uConsistency = 0;
    ASSERT_TRUE(sp->GetKeep(0, bKeep));
    EXPECT_TRUE(bKeep);
    ASSERT_TRUE(sp->GetConsistency(0, uConsistency));
    EXPECT_EQ(uConsistency, 0x8000);
    EXPECT_FALSE(sp->GetKeep(3, bKeep));
    void* pv = nullptr;
    u32 uType, uTotal, uUnit, uStride;
    u16 uCount;
    EXPECT_TRUE(sp->GetDataStream(0, pv, uType, uCount, uTotal, uUnit, uStride));
    // Block index equal to the block count, and a stream whose bytes pass its block.
    EXPECT_FALSE(sp->GetDataStream(1, pv, uType, uCount, uTotal, uUnit, uStride));
    EXPECT_FALSE(sp->GetDataStream(2, pv, uType, uCount, uTotal, uUnit, uStride));
    EXPECT_EQ(sp->GetDataStreamsInUse(), 3u);
    EXPECT_TRUE(sp->RemoveDataBlock(0, true));
    EXPECT_EQ(sp->GetDataStreamsInUse(), 1u);
    // A block no stream points to is written with no groups and reloads with its size.
    EnPointer<EnAdditionalGeometryData> spLone(AdditionalData(N, {}, 8));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spLone}))) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnAdditionalGeometryData>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetDataBlock(0)->m_uSize, 8u);
}

TEST_F(EnScreenGeometryTest, DamagedScreenAndAdditionalDataFail)
{
    auto Additional = [](u32 uOffset, u32 uComponentSize) {
        EnEsfBuilder b;
        b.U16(2).U32(0).U32(1).U8(1).U32(8).U32(1).U32(uOffset).U32(1).U32(uComponentSize);
        for (u32 i = 0; i < 2 * uComponentSize; ++i)
            b.U8(0);
        return b.m_kBytes;
    };
    auto Elements = [](u16 uCapacity, u16 uCount) {
        EnEsfBuilder b;
        b.U32(0).U16(0).U8(0).U8(0).U8(0).U16(0).U8(0).F32(0).F32(0).F32(0).F32(0).U8(0).U16(0).U32(0xFFFFFFFF);
        b.U16(0).U32(0).U8(0).U16(0).U16(uCapacity);
        for (u32 i = 0; i < 5u * uCapacity; ++i)
            b.U16(0);
        b.U16(1).U16(uCount).U16(0).U16(0).U16(0).U16(0);
        return b.m_kBytes;
    };
    struct Case
    {
        const char* pcWhat;
        const char* pcClass;
        std::vector<u8> kBody;
    };
    const Case CASES[] = {
        {"group past its block", "EnAdditionalGeometryData", Additional(4, 4)},
        {"component size 3", "EnAdditionalGeometryData", Additional(0, 3)},
        {"polygon count above capacity", "EnScreenElementsData", Elements(2, 3)},
    };
    for (const Case& c : CASES) {
        std::string kReason;
        EXPECT_EQ(EnLoadError(EnEsfBuilder::File(0x14060000, {{c.pcClass, c.kBody}}), &kReason),
                  u32(EnStream::ERROR_DAMAGED))
            << c.pcWhat << ": " << kReason;
    }
    // The same records within their bounds load.
    for (const auto& k : {Additional(0, 4), Elements(3, 3)}) {
        EnStream kStream;
        EXPECT_TRUE(EnLoadObjects(
            kStream, EnEsfBuilder::File(0x14060000, {{k.size() > 60 ? "EnScreenElementsData" : "EnAdditionalGeometryData", k}})))
            << kStream.GetLastErrorMessage();
    }
}
