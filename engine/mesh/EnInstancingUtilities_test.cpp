// EnInstancingUtilities tests: batches and counts, packing, the world bound, switching instancing off (also at link
// time without a renderer, and for a mesh without index data), and the culling kernel at the plane's edge and over
// 10,000 instances with 0 and 2 workers alike.
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/mesh/EnInstancingMeshModifier.h"
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshHWInstance.h"
#include "engine/mesh/EnMesh.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestSluiceScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace EnInstancingUtilitiesTests
{
namespace
{
namespace U = EnInstancingUtilities;
using Element = EnDataStreamElement;

class EnInstancingUtilitiesTest : public testing::Test
{
protected:
    EnTestSluiceScope m_kSluice;
    EnTestMeshScope m_kMesh;
};

// A three-row transform stream of uSlots slots named by the semantic, its references' rows 0 to 2.
EnDataStreamRef* AddTransforms(EnMesh* pkMesh, const char* pcSemantic, u32 uSlots, u8 uAccess)
{
    EnDataStreamElementSet kElements;
    for (u32 i = 0; i < 3; ++i)
        kElements.AddElement(Element::F_FLOAT32_4);
    EnDataStream* pkStream = new EnToolDataStream(kElements, uSlots, uAccess, EnDataStream::USAGE_USER);
    EnDataStreamRef* pkRef = pkMesh->AddStreamRef(pkStream, pcSemantic, 0, true);
    pkRef->BindSemanticToElementDescAt(1, pcSemantic, 1);
    pkRef->BindSemanticToElementDescAt(2, pcSemantic, 2);
    return pkRef;
}

// A box's 36 indices over 8 corners, instanced, with uSlots transform slots split in batches over the submeshes.
EnPointer<EnMesh> MakeInstanced(u32 uSlots, u32 uSubmeshes, u32 uPerBatch, bool bCulled)
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    std::vector<f32> kCorners;
    for (u32 v = 0; v < 8; ++v)
        kCorners.insert(kCorners.end(), {f32(v & 1) - 0.5f, f32((v >> 1) & 1) - 0.5f, f32((v >> 2) & 1) - 0.5f});
    spMesh->AddStream("POSITION", 0, Element::F_FLOAT32_3, 8, 0x11, EnDataStream::USAGE_VERTEX, kCorners.data(), true);
    std::vector<u16> kIndices(36);
    for (u32 i = 0; i < 36; ++i)
        kIndices[i] = u16(i % 8);
    spMesh->AddStream("INDEX", 0, Element::F_UINT16_1, 36, 0x11, EnDataStream::USAGE_VERTEX_INDEX, kIndices.data(),
                      true);
    spMesh->SetSubmeshCount(u16(uSubmeshes));
    for (u32 r = 0; r < spMesh->GetStreamRefCount(); ++r)
        for (u32 k = 0; k < uSubmeshes; ++k)
            spMesh->GetStreamRefAt(r)->SetRegionIndexForSubmesh(k, 0);
    spMesh->SetInstancingEnabled(true);
    EnDataStreamRef* pkVisible = AddTransforms(spMesh, "INSTANCETRANSFORMS", uSlots, 0x15);
    EnDataStreamRef* pkSource = bCulled ? AddTransforms(spMesh, "TRANSFORMS", uSlots, 0x05) : pkVisible;
    spMesh->SetSourceTransformsRef(pkSource);
    spMesh->SetVisibleTransformsRef(pkVisible);
    U::BindTransformRegions(spMesh, "INSTANCETRANSFORMS", uSubmeshes, uPerBatch, uSlots);
    if (bCulled)
        U::BindTransformRegions(spMesh, "TRANSFORMS", uSubmeshes, uPerBatch, uSlots);
    return spMesh;
}

std::vector<u32> Ranges(const EnMesh* pkMesh, const EnDataStreamRef* pkRef)
{
    std::vector<u32> k;
    for (u32 s = 0; s < pkMesh->GetSubmeshCount(); ++s)
        k.push_back(pkRef->GetRegionForSubmesh(s)->m_uCount);
    return k;
}

TEST_F(EnInstancingUtilitiesTest, ActiveCountsFillFullBatchesFirst)
{
    struct Row
    {
        u32 uSlots, uSubmeshes, uPerBatch, uActive;
        std::vector<u32> kRanges;
    };
    const Row ROWS[] = {
        {12, 3, 4, 10, {4, 4, 2}}, {12, 3, 4, 12, {4, 4, 4}}, {12, 3, 4, 0, {0, 0, 0}},
        {12, 3, 4, 30, {4, 4, 4}}, {5, 1, 5, 3, {3}},         {5, 1, 5, 9, {5}},
    };
    for (const Row& r : ROWS) {
        EnPointer<EnMesh> spMesh = MakeInstanced(r.uSlots, r.uSubmeshes, r.uPerBatch, false);
        EXPECT_EQ(U::GetInstancesPerBatch(spMesh), r.uPerBatch);
        EXPECT_EQ(U::GetMaxInstanceCount(spMesh), r.uSlots);
        U::SetActiveInstanceCount(spMesh, r.uActive);
        EXPECT_EQ(Ranges(spMesh, spMesh->GetSourceTransformsRef()), r.kRanges) << r.uActive;
        EXPECT_EQ(U::GetActiveInstanceCount(spMesh), std::min(r.uActive, r.uSlots));
        EXPECT_EQ(U::GetVisibleInstanceCount(spMesh), U::GetActiveInstanceCount(spMesh)) << "one reference";
    }
    // Five visible in batches of four over three submeshes: two batches drawn.
    EnPointer<EnMesh> spCulled = MakeInstanced(12, 3, 4, true);
    U::SetActiveInstanceCount(spCulled, 12);
    U::SetVisibleInstanceCount(spCulled, 5);
    EXPECT_EQ(U::GetVisibleBatchCount(spCulled), 2u);
    EXPECT_EQ(U::GetActiveInstanceCount(spCulled), 12u);
    EXPECT_EQ(U::GetVisibleInstanceCount(spCulled), 5u);
    spCulled->SetInstancingEnabled(false);
    EXPECT_EQ(U::GetActiveInstanceCount(spCulled), 0u);
    EXPECT_EQ(U::SetActiveInstanceCount(spCulled, 3), 0u);
    EXPECT_EQ(U::GetActiveInstanceCount(nullptr), 0u);
}

TEST_F(EnInstancingUtilitiesTest, PackingAndTheWorldBound)
{
    EnTransform k;
    k.m_kRotate.MakeZRotation(0.3f);
    k.m_kTranslate = EnPoint3(1, 2, 3);
    k.m_fScale = 2.0f;
    f32 af[12];
    U::PackInstanceTransform(k, af);
    EXPECT_EQ(af[0 * 4 + 1], 2.0f * k.m_kRotate.m_afEntry[1][0]) << "columns hold the transpose";
    EXPECT_EQ(af[7], 2.0f);
    const EnTransform kBack = U::UnpackInstanceTransform(af);
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(kBack.m_kRotate.m_afEntry[r][c], 2.0f * k.m_kRotate.m_afEntry[r][c]);
    EXPECT_EQ(kBack.m_kTranslate, k.m_kTranslate);
    EXPECT_EQ(kBack.m_fScale, 1.0f);
    // Two instances at x = ±10 of a unit sphere.
    EnPointer<EnMesh> spMesh = MakeInstanced(4, 1, 4, false);
    spMesh->SetModelBound(EnBound(EnPoint3(0, 0, 0), 1.0f));
    U::SetActiveInstanceCount(spMesh, 0);
    EXPECT_FALSE(U::ComputeWorldBound(spMesh)) << "no active instance";
    EnDataStream* pkStream = spMesh->GetSourceTransformsRef()->GetDataStream();
    auto* pf = static_cast<f32*>(pkStream->Lock(EnDataStream::LOCK_WRITE));
    for (u32 i = 0; i < 2; ++i) {
        EnTransform kAt;
        kAt.m_kTranslate = EnPoint3(i ? 10.0f : -10.0f, 0, 0);
        U::PackInstanceTransform(kAt, pf + i * 12);
    }
    pkStream->Unlock(EnDataStream::LOCK_WRITE);
    U::SetActiveInstanceCount(spMesh, 2);
    ASSERT_TRUE(U::ComputeWorldBound(spMesh));
    EXPECT_EQ(spMesh->GetWorldBound().m_kCenter, EnPoint3(0, 0, 0));
    EXPECT_NEAR(spMesh->GetWorldBound().m_fRadius, 11.0f, 1e-5f);
}

TEST_F(EnInstancingUtilitiesTest, SwitchingInstancingOff)
{
    // A culled mesh loses both transform references.
    EnPointer<EnMesh> spMesh = MakeInstanced(3, 1, 3, true);
    const u32 uRefs = spMesh->GetStreamRefCount();
    ASSERT_TRUE(U::DisableInstancing(spMesh));
    EXPECT_EQ(spMesh->GetStreamRefCount(), uRefs - 2);
    EXPECT_FALSE(spMesh->FindStreamBySemantic("TRANSFORMS", 0));
    EXPECT_FALSE(spMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0));
    EXPECT_FALSE(spMesh->GetInstancingEnabled());
    EXPECT_FALSE(U::DisableInstancing(spMesh)) << "already off";
    // Linked without a renderer that instances: drawn once, as a plain mesh.
    EnPointer<EnMesh> spSaved = MakeInstanced(3, 1, 3, false);
    const std::vector<u8> kFile = EnSaveObjects({spSaved});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_FALSE(pkLoaded->GetInstancingEnabled());
    EXPECT_FALSE(pkLoaded->FindStreamBySemantic("INSTANCETRANSFORMS", 0));
    // An instanced mesh without index data is not instanceable: refused with one line, also without a renderer
    // check (mended: the stream it would draw by was left null).
    EnPointer<EnMesh> spNoIndex = MakeInstanced(3, 1, 3, false);
    spNoIndex->RemoveStreamRef(spNoIndex->FindStreamBySemantic("INDEX", 0));
    EXPECT_FALSE(U::DisableInstancing(spNoIndex));
    EXPECT_EQ(U::GetIndicesPerInstance(spNoIndex), 0u);
    const u32 uErrors = ZrTestCountLog(ZrLogger::ERROR, "without \"INDEX\"");
    const std::vector<u8> kNoIndexFile = EnSaveObjects({spNoIndex});
    EnStream kNoIndex;
    ASSERT_TRUE(EnLoadObjects(kNoIndex, kNoIndexFile)) << kNoIndex.GetLastErrorMessage();
    auto* pkNoIndex = EnDynamicCast<EnMesh>(kNoIndex.GetObjectAt(0));
    ASSERT_TRUE(pkNoIndex);
    EXPECT_FALSE(pkNoIndex->GetInstancingEnabled());
    EXPECT_FALSE(pkNoIndex->FindStreamBySemantic("INSTANCETRANSFORMS", 0));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "without \"INDEX\""), uErrors + 1);
}

// Without static bounds or instance nodes the record after the base part is the three flags and the mesh's link id
// alone, the last bytes of the object before the top-object list (count 1, id 0).
TEST_F(EnInstancingUtilitiesTest, AFlagsOnlyRecordIsThreeBytesAndOneLinkId)
{
    EnPointer<EnInstancingMeshModifier> spFlags = new EnInstancingMeshModifier;
    spFlags->SetPerInstanceCulling(true);
    const std::vector<u8> kFile = EnSaveObjects({spFlags});
    ASSERT_GT(kFile.size(), 15u);
    const std::vector<u8> kTail = EnBytes().Put(u8(0)).Put(u8(1)).Put(u8(0)).Put(u32(0xFFFFFFFF)).Put(u32(1)).Put(u32(0)).m_k;
    EXPECT_TRUE(std::equal(kTail.begin(), kTail.end(), kFile.end() - std::ptrdiff_t(kTail.size())));
    // Static bounds add the bound, sixteen bytes.
    EnPointer<EnInstancingMeshModifier> spBounds = new EnInstancingMeshModifier;
    spBounds->SetPerInstanceCulling(true);
    spBounds->SetStaticBounds(true);
    EXPECT_EQ(EnSaveObjects({spBounds}).size(), kFile.size() + 16);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnInstancingMeshModifier>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->GetPerInstanceCulling());
    EXPECT_FALSE(pkLoaded->GetStaticBounds() || pkLoaded->GetUseInstanceNodes());
    EXPECT_TRUE(pkLoaded->IsEqual(spFlags));
}

// Six planes of the box |x|, |y|, |z| <= 10, normals inward, constants -10.
const f32 BOX_PLANES[6][4] = {{1, 0, 0, -10}, {-1, 0, 0, -10}, {0, 1, 0, -10},
                              {0, -1, 0, -10}, {0, 0, 1, -10}, {0, 0, -1, -10}};

TEST_F(EnInstancingUtilitiesTest, CullingAtThePlanesEdge)
{
    struct Row
    {
        f32 fX;
        bool bVisible;
    };
    // A unit bound at x: d = x + 10 against the plane x >= -10; culled once d <= -1.
    const Row ROWS[] = {{-11.0f, false}, {-10.999f, true}, {-12.0f, false}, {0.0f, true}, {10.999f, true},
                        {11.0f, false}};
    const EnBound kBound(EnPoint3(0, 0, 0), 1.0f);
    for (const Row& r : ROWS) {
        EnTransform k;
        k.m_kTranslate = EnPoint3(r.fX, 0, 0);
        f32 af[12];
        U::PackInstanceTransform(k, af);
        EXPECT_EQ(EnInstanceCullingKernel::IsVisible(af, 1.0f, kBound, BOX_PLANES), r.bVisible) << r.fX;
    }
    // The scale grows the radius: a bound of 2 at x = -11.5 reaches in.
    EnTransform kScaled;
    kScaled.m_kTranslate = EnPoint3(-11.5f, 0, 0);
    kScaled.m_fScale = 2.0f;
    f32 af[12];
    U::PackInstanceTransform(kScaled, af);
    EXPECT_TRUE(EnInstanceCullingKernel::IsVisible(af, 2.0f, kBound, BOX_PLANES));
}

TEST_F(EnInstancingUtilitiesTest, TheKernelKeepsExactlyTheInstancesIsVisibleKeeps)
{
    // Rotations, places and scales of every kind, bounds at a plane's edge to the bit, and values that are not
    // numbers: the kernel's four-plane lanes must answer as the plain test does, record by record.
    constexpr u32 N = 4000;
    const f32 SPECIAL[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e30f, -1e30f, INFINITY, -INFINITY, NAN, 1e-39f};
    const f32 SCALES[] = {1.0f, 2.0f, 0.0f, -1.1920929e-7f, 1e-8f, INFINITY, NAN, 0.5f, -3.0f};
    std::vector<f32> kSource(size_t(N) * 12), kScales(N), kVisible(size_t(N) * 12), kScratch(size_t(N) * 12);
    u32 uSeed = 12345;
    const auto Next = [&uSeed] {
        uSeed = uSeed * 1664525u + 1013904223u;
        return uSeed >> 8;
    };
    for (u32 i = 0; i < N; ++i) {
        f32* pf = &kSource[size_t(i) * 12];
        for (u32 k = 0; k < 12; ++k)
            pf[k] = f32(i32(Next() % 4001) - 2000) / 100.0f;
        if (i % 5 == 0)
            pf[Next() % 12] = SPECIAL[Next() % std::size(SPECIAL)];
        // Translations on the box's faces, where d = -r' decides.
        if (i % 7 == 0)
            pf[3 + 4 * (Next() % 3)] = (Next() % 2 ? 10.0f : -10.0f) + (Next() % 2 ? 0.5f : -0.5f);
        kScales[i] = i % 3 == 0 ? SCALES[Next() % std::size(SCALES)] : 1.0f;
    }
    const EnBound kBound(EnPoint3(0.25f, -0.125f, 0.0f), 0.5f);
    std::atomic<u32> kCounter{0};
    EnSluiceBlock kBlock;
    kBlock.SetRanges(5, 2, false);
    const auto Range = [](void* p, u32 uCount, u32 uStride) {
        return EnSluiceRange{static_cast<u8*>(p), 0, uCount, uStride};
    };
    kBlock.GetRange(0) = Range(kSource.data(), N, 48);
    kBlock.GetRange(1) = Range(const_cast<EnBound*>(&kBound), 1, 16);
    kBlock.GetRange(2) = Range(const_cast<f32(*)[4]>(BOX_PLANES), 6, 16);
    kBlock.GetRange(3) = Range(&kCounter, 1, 4);
    kBlock.GetRange(4) = Range(kScales.data(), N, 4);
    kBlock.GetRange(5) = Range(kVisible.data(), N, 48);
    kBlock.GetRange(6) = Range(kScratch.data(), N, 48);
    EnInstanceCullingKernel kKernel;
    kKernel.Execute(kBlock);
    // Compared as bits, so that records holding NaN compare too.
    using Bits = std::array<u32, 12>;
    std::vector<Bits> kKept, kExpected;
    for (u32 i = 0; i < kCounter.load(); ++i) {
        Bits b;
        std::memcpy(b.data(), &kVisible[size_t(i) * 12], 48);
        kKept.push_back(b);
    }
    u32 uCulled = 0;
    for (u32 i = 0; i < N; ++i) {
        if (!EnInstanceCullingKernel::IsVisible(&kSource[size_t(i) * 12], kScales[i], kBound, BOX_PLANES)) {
            ++uCulled;
            continue;
        }
        Bits b;
        std::memcpy(b.data(), &kSource[size_t(i) * 12], 48);
        kExpected.push_back(b);
    }
    // Both kinds are many, so the test says something.
    EXPECT_GT(uCulled, N / 10);
    EXPECT_GT(kExpected.size(), size_t(N / 10));
    // One block writes its records in source order.
    EXPECT_EQ(kKept, kExpected);
}

// Culls n instances spread along x through one task on the pool; the visible records in the order written.
std::vector<std::array<f32, 12>> CullOnThePool(u32 n, u32& uVisible)
{
    std::vector<f32> kSource(size_t(n) * 12), kVisible(size_t(n) * 12, 0.0f), kScratch(size_t(n) * 12);
    std::vector<f32> kScales(n, 1.0f);
    for (u32 i = 0; i < n; ++i) {
        EnTransform k;
        k.m_kTranslate = EnPoint3(-30.0f + 60.0f * f32(i) / f32(n), f32(i % 7), 0);
        U::PackInstanceTransform(k, &kSource[size_t(i) * 12]);
    }
    EnBound kBound(EnPoint3(0, 0, 0), 0.5f);
    f32 afPlanes[6][4];
    std::memcpy(afPlanes, BOX_PLANES, sizeof afPlanes);
    std::atomic<u32> kCounter{0};
    EnPointer<EnSluiceTask> spTask = EnSluiceTask::Create(5, 2);
    EnInstanceCullingKernel kKernel;
    spTask->SetKernel(&kKernel);
    EnSluiceStream kOut(kVisible.data(), 48, n, false), kScratchStream(kScratch.data(), 48, n, false);
    EnSluiceStream kIn(kSource.data(), 48, n, false), kBoundStream(&kBound, 16, 1, true),
        kPlaneStream(afPlanes, 16, 6, true), kCounterStream(&kCounter, 4, 1, true),
        kScaleStream(kScales.data(), 4, n, false);
    spTask->AddOutput(&kOut);
    spTask->AddOutput(&kScratchStream);
    for (EnSluiceStream* pk : {&kIn, &kBoundStream, &kPlaneStream, &kCounterStream, &kScaleStream})
        spTask->AddInput(pk);
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    EnSluiceBatch* pkBatch = kMap.AddTask(spTask, EnSluiceMakeGroupKey(0x8030, 0x8040), false);
    EXPECT_TRUE(kMap.CompleteGroups(EnSluiceMakeGroupKey(0x8030, 0x8040), EnSluiceTaskGroupMap::EXACT));
    if (pkBatch) {
        EnSluiceScheduler::Get()->Wait(pkBatch, EnSluiceScheduler::WAIT_FOREVER);
        pkBatch->Release();
    }
    uVisible = kCounter.load();
    std::vector<std::array<f32, 12>> kRecords(uVisible);
    for (u32 i = 0; i < uVisible; ++i)
        std::memcpy(kRecords[i].data(), &kVisible[size_t(i) * 12], 48);
    return kRecords;
}

TEST_F(EnInstancingUtilitiesTest, CullingTenThousandIsTheSameMultisetWithNoWorkersAndTwo)
{
    u32 uSerial = 0, uParallel = 0;
    ASSERT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(0));
    std::vector<std::array<f32, 12>> kSerial = CullOnThePool(10000, uSerial);
    ASSERT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(2));
    std::vector<std::array<f32, 12>> kParallel = CullOnThePool(10000, uParallel);
    // x from -30 to 30 with bounds of 0.5: those with |x| < 10.5, 3,499 of them.
    EXPECT_EQ(uSerial, 3499u);
    EXPECT_EQ(uSerial, uParallel);
    std::sort(kSerial.begin(), kSerial.end());
    std::sort(kParallel.begin(), kParallel.end());
    EXPECT_EQ(kSerial, kParallel);
}

TEST_F(EnInstancingUtilitiesTest, TheDuplicatedIndexLayoutCollapsesToOneCopy)
{
    EnPointer<EnMesh> spMesh = MakeInstanced(3, 1, 3, false);
    spMesh->RemoveStreamRef(spMesh->FindStreamBySemantic("INDEX", 0));
    std::vector<u16> kCopies;
    for (u32 k = 0; k < 3; ++k)
        for (u32 i = 0; i < 36; ++i)
            kCopies.push_back(u16(i % 8 + k * 8));
    EnDataStreamRef* pkIndex = spMesh->AddStream("INDEX", 0, Element::F_UINT16_1, 108, 0x11,
                                                 EnDataStream::USAGE_VERTEX_INDEX, kCopies.data(), true, false);
    for (const EnDataStream::Region& r : {EnDataStream::Region{0, 108}, {0, 0}, {0, 0}})
        pkIndex->GetDataStream()->AddRegion(r);
    pkIndex->SetRegionIndexForSubmesh(0, 0);
    ASSERT_TRUE(U::IsDuplicatedIndexLayout(spMesh));
    // What the link does on a renderer that instances.
    ASSERT_TRUE(U::CollapseDuplicatedIndices(spMesh, pkIndex));
    U::CollapseToOneBatch(spMesh);
    EnDataStream* pkStream = spMesh->FindStreamBySemantic("INDEX", 0)->GetDataStream();
    EXPECT_EQ(pkStream->GetCount(), 36u);
    const auto* pu = static_cast<const u16*>(pkStream->Lock(EnDataStream::LOCK_READ));
    EXPECT_EQ(std::vector<u16>(pu, pu + 36), std::vector<u16>(kCopies.begin(), kCopies.begin() + 36));
    pkStream->Unlock(EnDataStream::LOCK_READ);
    EXPECT_EQ(*spMesh->FindStreamBySemantic("INDEX", 0)->GetRegionForSubmesh(0), (EnDataStream::Region{0, 36}));
    EXPECT_EQ(spMesh->GetSubmeshCount(), 1u);
    EXPECT_FALSE(U::IsDuplicatedIndexLayout(spMesh));
    EXPECT_EQ(*spMesh->GetVisibleTransformsRef()->GetRegionForSubmesh(0), (EnDataStream::Region{0, 3}));
}

//-----------------------------------------------------------------------------
// the modifier and its nodes
//-----------------------------------------------------------------------------

struct InstancedScene
{
    EnPointer<EnNode> m_spRoot = new EnNode;
    EnMesh* m_pkMesh = nullptr;
    EnPointer<EnInstancingMeshModifier> m_spModifier = new EnInstancingMeshModifier;
    std::vector<EnMeshHWInstance*> m_kNodes;
};

// A box instanced over nodes at the points, with per-instance culling, 8 slots in one batch.
void MakeScene(InstancedScene& k, const std::vector<EnPoint3>& kAt, u32 uSlots = 8)
{
    EnPointer<EnMesh> spMesh = MakeInstanced(uSlots, 1, uSlots, true);
    spMesh->SetModelBound(EnBound(EnPoint3(0, 0, 0), 0.9f));
    spMesh->RemoveStreamRef(spMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0));
    k.m_pkMesh = spMesh;
    k.m_spRoot->AttachChild(spMesh);
    k.m_spModifier->SetPerInstanceCulling(true);
    k.m_spModifier->SetTargetMesh(spMesh);
    ASSERT_TRUE(spMesh->AddModifierAt(0, k.m_spModifier, true));
    ASSERT_TRUE(spMesh->IsModifierEnabled(0));
    U::SetActiveInstanceCount(spMesh, 0);
    for (const EnPoint3& p : kAt) {
        auto* pkNode = new EnMeshHWInstance;
        pkNode->SetTranslate(p);
        k.m_spRoot->AttachChild(pkNode);
        k.m_spModifier->AddInstance(pkNode);
        k.m_kNodes.push_back(pkNode);
    }
}

// A node holds its mesh by a plain pointer that only the modifier listing it clears: a clone gets a mesh only from
// a cloned modifier that lists it, never the original's, which could go first.
TEST_F(EnInstancingUtilitiesTest, ACloneTakesItsMeshOnlyFromTheClonedModifierListingIt)
{
    InstancedScene k;
    MakeScene(k, {{1, 0, 0}, {2, 0, 0}}, 2);
    EnPointer<EnMeshHWInstance> spAlone = EnDynamicCast<EnMeshHWInstance>(k.m_kNodes[0]->Clone());
    ASSERT_TRUE(spAlone);
    EXPECT_FALSE(spAlone->GetMasterMesh()) << "no modifier lists a node cloned alone";
    EXPECT_FALSE(spAlone->GetInstancingModifier());
    EnPointer<EnNode> spWhole = EnDynamicCast<EnNode>(k.m_spRoot->Clone());
    ASSERT_TRUE(spWhole);
    EnMesh* pkMesh = nullptr;
    std::vector<EnMeshHWInstance*> kCloned;
    for (u32 i = 0; i < spWhole->GetArrayCount(); ++i) {
        if (auto* pk = EnDynamicCast<EnMesh>(spWhole->GetAt(i)))
            pkMesh = pk;
        if (auto* pk = EnDynamicCast<EnMeshHWInstance>(spWhole->GetAt(i)))
            kCloned.push_back(pk);
    }
    ASSERT_TRUE(pkMesh);
    ASSERT_NE(pkMesh, k.m_pkMesh);
    ASSERT_EQ(kCloned.size(), 2u);
    for (EnMeshHWInstance* pk : kCloned)
        EXPECT_EQ(pk->GetMasterMesh(), pkMesh);
    // The original scene goes first; the clones neither follow its mesh nor the original alone-cloned node.
    k.m_spRoot = nullptr;
    spWhole = nullptr;
    spAlone = nullptr;
}

TEST_F(EnInstancingUtilitiesTest, NodesJoinUpToTheSlotsAndLeaveLastIntoTheirPlace)
{
    InstancedScene k;
    MakeScene(k, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    EXPECT_EQ(U::GetActiveInstanceCount(k.m_pkMesh), 3u);
    EXPECT_EQ(k.m_kNodes[0]->GetMasterMesh(), k.m_pkMesh);
    EXPECT_EQ(k.m_kNodes[0]->GetInstancingModifier(), k.m_spModifier.Get());
    EXPECT_TRUE(k.m_kNodes[0]->GetAppCulled());
    EnPointer<EnMeshHWInstance> spExtra = new EnMeshHWInstance;
    k.m_spModifier->AddInstance(spExtra);
    EXPECT_FALSE(spExtra->GetMasterMesh()) << "at the maximum count";
    k.m_spModifier->RemoveInstance(k.m_kNodes[0]);
    ASSERT_EQ(k.m_spModifier->GetInstanceCount(), 2u);
    EXPECT_EQ(k.m_spModifier->GetInstance(0), k.m_kNodes[2]);
    EXPECT_EQ(k.m_spModifier->GetInstance(1), k.m_kNodes[1]);
    EXPECT_FALSE(k.m_kNodes[0]->GetMasterMesh());
    EXPECT_EQ(U::GetActiveInstanceCount(k.m_pkMesh), 2u);
    // A node without master mesh keeps its bound through updates.
    k.m_kNodes[0]->SetWorldBound(EnBound(EnPoint3(7, 7, 7), 3.0f));
    k.m_kNodes[0]->Update(1.0f);
    EXPECT_EQ(k.m_kNodes[0]->GetWorldBound().m_fRadius, 3.0f);
    bool bValue = false;
    EXPECT_TRUE(k.m_spModifier->QueryMaterialOption(
        EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_INSTANCED), bValue));
    EXPECT_TRUE(bValue);
    bValue = false;
    EXPECT_FALSE(k.m_spModifier->QueryMaterialOption(
        EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED), bValue));
    EXPECT_FALSE(bValue);
    // The record: the nodes come back listed, with their master mesh, and the active count follows them.
    const std::vector<u8> kFile = EnSaveObjects({k.m_spRoot});
    EnWriteFuzzSeed("instanced-box-nodes", kFile);
    // Every cut of the file fails its load cleanly (counts are checked against the bytes left).
    for (size_t n = 0; n < kFile.size(); n += 3)
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.begin() + std::ptrdiff_t(n))), 0u) << n;
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        auto* pkMesh = EnDynamicCast<EnMesh>(pkRoot->GetAt(0));
        ASSERT_TRUE(pkMesh);
        // Without a renderer that instances, the link switches instancing off and drops the modifier.
        EXPECT_FALSE(pkMesh->GetInstancingEnabled());
        EXPECT_FALSE(pkMesh->GetModifierByType(&EnInstancingMeshModifier::ms_RTTI));
    }
    // Switching instancing off takes the modifier away too; its nodes no longer name the mesh.
    EXPECT_TRUE(U::DisableInstancing(k.m_pkMesh));
    EXPECT_FALSE(k.m_pkMesh->GetModifierByType(&EnInstancingMeshModifier::ms_RTTI));
    EXPECT_FALSE(k.m_kNodes[1]->GetMasterMesh());
    // The mesh can go before its nodes: they outlive it cleanly.
    k.m_spRoot->DetachChild(k.m_pkMesh);
    k.m_pkMesh = nullptr;
}

TEST_F(EnInstancingUtilitiesTest, TheCulledNodeIsNotDrawn)
{
    ASSERT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(2));
    InstancedScene k;
    // The camera at the origin looks along +x: the third box stands behind it.
    MakeScene(k, {{6, 0, 0}, {9, 1, 0}, {-20, 0, 0}});
    // The slots are written at the update after the nodes' own (the mesh updates before its sibling nodes).
    k.m_spRoot->Update(1.0f);
    k.m_spRoot->Update(2.0f);
    EXPECT_NEAR(k.m_kNodes[1]->GetWorldBound().m_kCenter.m_fX, 9.0f, 1e-5f);
    EXPECT_NEAR(k.m_pkMesh->GetWorldBound().m_fRadius, 15.0f, 1.0f) << "over the three boxes";
    EnPointer<EnCamera> spCamera = new EnCamera;
    spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spCamera->Update(0.0f);
    EnCullingProcess::VisibleArray kVisible;
    EnMeshCullingProcess kCulling(&kVisible);
    kCulling.Cull(spCamera, k.m_spRoot, &kVisible);
    kCulling.PostProcess();
    EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
    k.m_pkMesh->CompleteModifiers(kRender);
    EXPECT_EQ(U::GetVisibleInstanceCount(k.m_pkMesh), 2u);
    EXPECT_EQ(U::GetVisibleBatchCount(k.m_pkMesh), 1u);
    for (u32 i = 0; i < kVisible.GetSize(); ++i)
        EXPECT_FALSE(EnDynamicCast<EnMeshHWInstance>(kVisible.GetAt(i))) << "a node is never visible itself";
    // The packed records are those of the two boxes before the camera, in either order.
    EnDataStream* pkVisible = k.m_pkMesh->GetVisibleTransformsRef()->GetDataStream();
    const auto* pf = static_cast<const f32*>(pkVisible->Lock(EnDataStream::LOCK_READ));
    std::vector<f32> kX = {pf[3], pf[12 + 3]};
    pkVisible->Unlock(EnDataStream::LOCK_READ);
    std::sort(kX.begin(), kX.end());
    EXPECT_EQ(kX, (std::vector<f32>{6.0f, 9.0f}));
    // No active instance: nothing is submitted and nothing is drawn.
    U::SetActiveInstanceCount(k.m_pkMesh, 0);
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    EnSyncPair kVisiblePair{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_RENDER, &kCulling};
    EXPECT_FALSE(k.m_spModifier->SubmitTasks(k.m_pkMesh, kVisiblePair, &kMap));
    EXPECT_EQ(U::GetVisibleInstanceCount(k.m_pkMesh), 0u);
}
} // namespace
} // namespace EnInstancingUtilitiesTests
