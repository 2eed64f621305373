// EnMeshScreenElements tests: polygons, handles and indices, stream growth (refused past the u16 counts), rectangles
// and texture coordinates with and without the all-streams lock, the record across versions and clones; the
// screen-filling view's quad and properties.
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMesh2DRenderView.h"
#include "engine/mesh/EnMeshScreenElements.h"
#include "engine/mesh/EnMeshScreenFillingRenderView.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace EnMeshScreenElementsTests
{
namespace
{
using Screen = EnMeshScreenElements;

class EnMeshScreenElementsTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

std::vector<u16> Indices(Screen* pk)
{
    EnDataStream* pkStream = pk->GetIndexStream();
    const auto* pu = static_cast<const u16*>(pkStream->Lock(EnDataStream::LOCK_READ));
    std::vector<u16> k(pu, pu + pk->GetIndexCountInUse());
    pkStream->Unlock(EnDataStream::LOCK_READ);
    return k;
}

std::vector<f32> Floats(EnDataStream* pkStream, u32 uFirst, u32 uCount)
{
    const auto* pf = static_cast<const f32*>(pkStream->Lock(EnDataStream::LOCK_READ));
    std::vector<f32> k(pf + uFirst, pf + uFirst + uCount);
    pkStream->Unlock(EnDataStream::LOCK_READ);
    return k;
}

TEST_F(EnMeshScreenElementsTest, InsertGivesHandlesRecordsAndIndices)
{
    EnPointer<Screen> spScreen = new Screen(false, false, 1);
    struct Row
    {
        u16 uVertices, uTriangles;
        std::vector<u32> kList;
        i32 iHandle;
        Screen::Polygon kRecord;
        std::vector<u16> kNewIndices;
    };
    const Row ROWS[] = {
        {4, 0, {}, 0, {4, 0, 2, 0}, {0, 1, 2, 0, 2, 3}},
        {4, 0, {}, 1, {4, 4, 2, 6}, {4, 5, 6, 4, 6, 7}},
        {3, 1, {0, 2, 1}, 2, {3, 8, 1, 12}, {8, 10, 9}},
        {2, 0, {}, -1, {}, {}},
        {3, 1, {}, -1, {}, {}},
    };
    u32 uIndices = 0;
    for (const Row& r : ROWS) {
        const i32 i = spScreen->Insert(r.uVertices, r.uTriangles, r.kList.empty() ? nullptr : r.kList.data());
        EXPECT_EQ(i, r.iHandle) << r.uVertices;
        if (i < 0)
            continue;
        const Screen::Polygon* pk = spScreen->GetPolygon(i);
        ASSERT_TRUE(pk);
        EXPECT_EQ(std::memcmp(pk, &r.kRecord, sizeof *pk), 0) << i;
        const std::vector<u16> kAll = Indices(spScreen);
        EXPECT_EQ(std::vector<u16>(kAll.begin() + uIndices, kAll.end()), r.kNewIndices) << i;
        uIndices = u32(kAll.size());
        if (i == 0) {
            EXPECT_EQ(spScreen->GetVertexCountInUse(), 4u);
            EXPECT_EQ(spScreen->GetIndexCountInUse(), 6u);
            EXPECT_EQ(spScreen->GetPrimitiveCount(), 2u);
        }
    }
    EXPECT_TRUE(spScreen->IsValid(2));
    EXPECT_FALSE(spScreen->IsValid(-1));
    EXPECT_FALSE(spScreen->IsValid(i32(spScreen->GetMaxPolygonCount())));
}

TEST_F(EnMeshScreenElementsTest, GrowthFollowsTheStepAndStopsAtTheCountsWidth)
{
    // Capacity 4, step 4, 8 needed: 4 + 4 × (trunc(1 + 0.5) + 1) = 12.
    EnPointer<Screen> spScreen = new Screen(true, true, 2, 1, 1, 4, 4, 2, 2);
    ASSERT_GE(spScreen->Insert(4), 0);
    ASSERT_TRUE(spScreen->SetRectangle(0, 0.25f, 0.5f, 0.25f, 0.25f));
    ASSERT_GE(spScreen->Insert(4), 0);
    EXPECT_EQ(spScreen->GetMaxVertexCount(), 12u);
    EXPECT_EQ(spScreen->GetPositionStream()->GetCount(), 12u);
    EXPECT_EQ(spScreen->GetTexCoordStream(1)->GetCount(), 12u);
    EXPECT_EQ(Floats(spScreen->GetPositionStream(), 0, 3), (std::vector<f32>{0.25f, 0.5f, 0}))
        << "kept through the growth";
    EXPECT_EQ(Floats(spScreen->GetNormalStream(), 0, 3), (std::vector<f32>{0, 0, -1}));
    // A polygon that takes the vertices past 65,535 is refused and changes nothing.
    const u32 uWarnings = ZrTestCountLog(ZrLogger::WARNING, "passes 65,535");
    ASSERT_GE(spScreen->Insert(16000), 0);
    const u32 uVertices = spScreen->GetVertexCountInUse(), uIndices = spScreen->GetIndexCountInUse();
    const u16 uPolygons = spScreen->GetPolygonCount();
    const u32 uCapacity = spScreen->GetMaxIndexCount();
    // 16,000 more vertices would fit; their 47,994 indices would not.
    EXPECT_EQ(spScreen->Insert(16000), -1);
    EXPECT_EQ(spScreen->Insert(65535), -1);
    EXPECT_EQ(spScreen->GetVertexCountInUse(), uVertices);
    EXPECT_EQ(spScreen->GetIndexCountInUse(), uIndices);
    EXPECT_EQ(spScreen->GetPolygonCount(), uPolygons);
    EXPECT_EQ(spScreen->GetMaxIndexCount(), uCapacity);
    EXPECT_GE(spScreen->GetIndexStream()->GetCount(), uIndices);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "passes 65,535"), uWarnings + 2);
}

TEST_F(EnMeshScreenElementsTest, RectanglesAndTexturesWithAndWithoutTheLockAll)
{
    EnPointer<Screen> spScreen = new Screen(false, false, 1, 2, 1, 8, 4, 4, 2);
    const i32 iTriangle = spScreen->Insert(3);
    const i32 iQuad = spScreen->Insert(4);
    EXPECT_FALSE(spScreen->SetRectangle(iTriangle, 0, 0, 1, 1));
    EXPECT_FALSE(spScreen->SetRectangle(7, 0, 0, 1, 1));
    ASSERT_TRUE(spScreen->SetRectangle(iQuad, 0, 0, 1, 1));
    EXPECT_TRUE(spScreen->IsBoundOutOfDate());
    EXPECT_EQ(Floats(spScreen->GetPositionStream(), 9, 12), (std::vector<f32>{0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
    EXPECT_FALSE(spScreen->SetTextures(iQuad, 1, 0, 0, 1, 1)) << "the set count itself";
    EXPECT_FALSE(spScreen->SetTextureArray(iQuad, 0, nullptr));
    spScreen->LockAllStreams(EnDataStream::LOCK_WRITE);
    EXPECT_TRUE(spScreen->SetRectangle(iQuad, 0.5f, 0.5f, 0.25f, 0.25f));
    spScreen->UnlockAllStreams();
    EXPECT_TRUE(spScreen->SetTextures(iQuad, 0, 0.1f, 0.2f, 0.3f, 0.4f)) << "through a fresh lock";
    EXPECT_EQ(Floats(spScreen->GetTexCoordStream(0), 6, 8),
              (std::vector<f32>{0.1f, 0.2f, 0.1f, 0.4f, 0.3f, 0.4f, 0.3f, 0.2f}));
    EXPECT_EQ(Floats(spScreen->GetPositionStream(), 9, 3), (std::vector<f32>{0.5f, 0.5f, 0}));
    spScreen->UpdateBound();
    EXPECT_FALSE(spScreen->IsBoundOutOfDate());
}

TEST_F(EnMeshScreenElementsTest, TheRecordAcrossVersionsAndClones)
{
    EnPointer<Screen> spScreen = new Screen(false, true, 1, 2, 1, 4, 4, 2, 2,
                                            EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE |
                                                EnDataStream::ACCESS_GPU_READ,
                                            true);
    EXPECT_EQ(spScreen->GetColorFormat(), EnDataStreamElement::F_NORMUINT8_4_BGRA);
    ASSERT_EQ(spScreen->Insert(4), 0);
    spScreen->SetRectangle(0, 0.1f, 0.1f, 0.2f, 0.2f);
    const std::vector<u8> kFile = EnSaveObjects({spScreen});
    EnWriteFuzzSeed("screen-elements-quad", kFile);
    // Every cut of the file fails its load cleanly (counts are checked against the bytes left).
    for (size_t n = 0; n < kFile.size(); n += 3)
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.begin() + std::ptrdiff_t(n))), 0u) << n;
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<Screen>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(spScreen));
    EXPECT_TRUE(pkLoaded->GetColorStream()) << "the flags are refreshed at the link";
    EXPECT_EQ(pkLoaded->GetNumTextureSets(), 1u);
    EnCloningProcess kProcess;
    EnPointer<EnObject> spClone = spScreen->CreateClone(kProcess);
    auto* pkClone = EnDynamicCast<Screen>(spClone.Get());
    ASSERT_TRUE(pkClone);
    EXPECT_EQ(pkClone->GetColorFormat(), EnDataStreamElement::F_NORMUINT8_4_BGRA);
    EXPECT_TRUE(pkClone->GetColorStream());
    EXPECT_TRUE(spScreen->IsEqual(pkClone));
}

// The colour format joined the record at 20.4.0.12: the same record written as 20.4.0.11 (four bytes shorter) loads
// with the default format instead of the forced one it was saved with.
TEST_F(EnMeshScreenElementsTest, AFileBeforeTheColourFormatFieldKeepsTheDefault)
{
    EnPointer<Screen> spScreen = new Screen(false, true, 0, 2, 1, 4, 4, 2, 2, 0x15, true);
    spScreen->RemoveAllStreamRefs();
    ASSERT_EQ(spScreen->GetColorFormat(), EnDataStreamElement::F_NORMUINT8_4_BGRA);
    // Without a renderer the default is four floats.
    const u32 uDefault = EnDataStreamElement::F_FLOAT32_4;
    std::vector<u8> kFile = EnSaveObjects({spScreen});
    ASSERT_FALSE(kFile.empty());
    const std::vector<u8> kFormat = EnBytes().Put(u32(EnDataStreamElement::F_NORMUINT8_4_BGRA)).m_k;
    const auto itFormat = std::find_end(kFile.begin(), kFile.end(), kFormat.begin(), kFormat.end());
    ASSERT_NE(itFormat, kFile.end());
    const size_t uEnd = size_t(itFormat - kFile.begin()) + 4;
    // The object's size field: the only u32 that reaches from just past the empty string table and groups (16
    // bytes on) to the record's end.
    size_t uSizeAt = 0;
    for (size_t p = 0; p + 4 < 128 && !uSizeAt; ++p) {
        u32 v = 0;
        std::memcpy(&v, &kFile[p], 4);
        if (v && p + 16 + v == uEnd)
            uSizeAt = p;
    }
    ASSERT_NE(uSizeAt, 0u);
    u32 uSize = 0;
    std::memcpy(&uSize, &kFile[uSizeAt], 4);
    uSize -= 4;
    std::memcpy(&kFile[uSizeAt], &uSize, 4);
    kFile.erase(itFormat, itFormat + 4);
    // The version follows the header line.
    const size_t uVersionAt = size_t(std::find(kFile.begin(), kFile.end(), u8('\n')) - kFile.begin()) + 1;
    u32 uVersion = 0;
    std::memcpy(&uVersion, &kFile[uVersionAt], 4);
    ASSERT_EQ(uVersion, EnStream::CURRENT_VERSION);
    uVersion = EnStreamVersion(20, 4, 0, 11);
    std::memcpy(&kFile[uVersionAt], &uVersion, 4);

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<Screen>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetColorFormat(), uDefault);
    EXPECT_EQ(pkLoaded->GetMaxPolygonCount(), 2u);
}

TEST_F(EnMeshScreenElementsTest, TheScreenFillingViewDrawsOneScreenElementQuad)
{
    EnPointer<EnScreenFillingRenderView> spView = EnScreenFillingRenderView::Create();
    auto* pkView = static_cast<EnMeshScreenFillingRenderView*>(spView.Get());
    ASSERT_TRUE(pkView);
    Screen* pkQuad = pkView->GetScreenQuad();
    ASSERT_TRUE(pkQuad);
    EXPECT_EQ(pkView->GetScreenFillingQuad(), pkQuad);
    EXPECT_EQ(pkQuad->GetPolygonCount(), 1u);
    EXPECT_EQ(Floats(pkQuad->GetPositionStream(), 0, 12), (std::vector<f32>{0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(Floats(pkQuad->GetTexCoordStream(0), 0, 8), (std::vector<f32>{0, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Indices(pkQuad), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    EXPECT_FALSE(pkQuad->GetNormalStream());
    EXPECT_FALSE(pkQuad->GetColorStream());
    // Two properties of one type: the later first.
    EnPointer<EnAlphaProperty> spFirst = new EnAlphaProperty, spSecond = new EnAlphaProperty;
    pkView->AttachProperty(spFirst);
    pkView->AttachProperty(spSecond);
    EXPECT_EQ(pkView->GetProperty(EnProperty::ALPHA), spSecond.Get());
    EXPECT_FALSE(pkView->RemoveProperty(EnProperty::STENCIL));
    pkView->CalculatePVGeometry();
    pkView->CalculatePVGeometry();
    const std::vector<EnRenderObject*>& kGeometry = pkView->GetPVGeometry(u32(-1));
    EXPECT_GE(kGeometry.size(), 1u);
    for (EnRenderObject* pk : kGeometry)
        EXPECT_EQ(pk, pkQuad);
}
// The 2D view gathers its meshes in the order they were appended, every time it is asked.
TEST_F(EnMeshScreenElementsTest, The2DViewGathersItsMeshesInOrder)
{
    EnPointer<EnMesh2DRenderView> spView = new EnMesh2DRenderView;
    EXPECT_STREQ(spView->GetRTTI()->GetName(), "EnMesh2DRenderView");
    EnPointer<Screen> spA = new Screen(false, false, 0), spB = new Screen(false, false, 0);
    spView->AppendScreenElements(spB);
    spView->AppendScreenElements(spA);
    spView->AppendScreenElements(nullptr);
    EXPECT_EQ(spView->GetPVGeometry(u32(-1)), (std::vector<EnRenderObject*>{spB.Get(), spA.Get()}));
    EXPECT_EQ(spView->GetPVGeometry(u32(-1)).size(), 2u);
    EXPECT_TRUE(spView->RemoveScreenElements(spB));
    EXPECT_FALSE(spView->RemoveScreenElements(spB));
    EXPECT_EQ(spView->GetPVGeometry(u32(-1)), (std::vector<EnRenderObject*>{spA.Get()}));
}

} // namespace
} // namespace EnMeshScreenElementsTests
