// EnPrimitiveIndexLock tests and the small engine utilities beside it: primitive walks over strips and triangle
// lists, element counts by semantic, locks that give nothing back, pointer-list appends and point division.
#include "engine/main/EnPoint3.h"
#include "engine/main/EnPointerList.h"
#include "engine/mesh/EnPrimitiveIndexLock.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr u32 PL_POSITION = 1, PL_NORMAL = 2, PL_INDEX = 16;

class EnPrimitiveIndexLockTest : public testing::Test
{
protected:
    EnPrimitiveIndexLockTest()
    {
        if (!EnMeshSDM::IsInitialized()) {
            EnMeshSDM::Init();
            m_bStartedMesh = true;
        }
    }
    ~EnPrimitiveIndexLockTest() override
    {
        if (m_bStartedMesh)
            EnMeshSDM::Shutdown();
    }
    EnTestEngineScope m_kEngine;
    bool m_bStartedMesh = false;
};

EnFixedString PlSemantic(u32 uIndex) { return EnFixedString(EnRenderObject::GetCommonSemantic(uIndex)); }

// A one-field 16-bit index stream that counts its unlocks; it refuses CPU reads when asked to.
class PlCountingIndexStream : public EnDataStream
{
public:
    explicit PlCountingIndexStream(bool bRefuse)
        : EnDataStream(ACCESS_CPU_READ | ACCESS_GPU_READ, USAGE_VERTEX_INDEX), m_bRefuse(bRefuse), m_kData(12)
    {
        m_kElements.AddElement(EnDataStreamElement::F_UINT16_1);
        m_uSize = 12;
    }
    void Resize(u32 uSize) override { m_kData.resize(uSize); }
    void Allocate() override {}
    void* LockImpl(u8) override
    {
        if (m_bRefuse)
            return nullptr;
        m_uLocked = 1;
        return m_kData.data();
    }
    void UnlockImpl(u8) override
    {
        m_uLocked = 0;
        ++m_uUnlocks;
    }
    bool m_bRefuse;
    std::vector<u8> m_kData;
    u32 m_uUnlocks = 0;
};

// The primitives a walk visits, each as its indices.
std::vector<std::vector<u16>> PlWalk(const EnPrimitiveIndexLock& kLock)
{
    std::vector<std::vector<u16>> k;
    EnPrimitiveIndexCursor kAt = kLock.Begin(0);
    const EnPrimitiveIndexCursor kEnd = kLock.End(0);
    for (u32 uGuard = 0; kAt != kEnd && uGuard < 100; ++uGuard, kAt.Advance()) {
        std::vector<u16> kPrimitive;
        for (u32 i = 0; i < kAt.m_uIndicesPerPrimitive; ++i)
            kPrimitive.push_back(kAt.GetIndex(i));
        k.push_back(kPrimitive);
    }
    return k;
}
} // namespace

TEST_F(EnPrimitiveIndexLockTest, StripAndTriangleRegionsOfSixIndices)
{
    const u16 indices[] = {0, 1, 2, 3, 4, 5};
    struct Row
    {
        u32 uType;
        u32 uEndOffset; // indices from the begin cursor
        std::vector<std::vector<u16>> kPrimitives;
    };
    const Row rows[] = {
        {EnMesh::PRIMITIVE_TRISTRIPS, 4, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}}},
        {EnMesh::PRIMITIVE_TRIANGLES, 6, {{0, 1, 2}, {3, 4, 5}}},
        {EnMesh::PRIMITIVE_LINES, 6, {{0, 1}, {2, 3}, {4, 5}}},
        {EnMesh::PRIMITIVE_LINESTRIPS, 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {EnMesh::PRIMITIVE_POINTS, 6, {{0}, {1}, {2}, {3}, {4}, {5}}},
    };
    for (const Row& row : rows) {
        EnPointer<EnMesh> spMesh = new EnMesh;
        spMesh->SetPrimitiveType(row.uType);
        spMesh->AddStream(PlSemantic(PL_INDEX), 0, EnDataStreamElement::F_UINT16_1, 6, 0x11,
                          EnDataStream::USAGE_VERTEX_INDEX, indices);
        EnPrimitiveIndexLock kLock(spMesh, EnDataStream::LOCK_READ);
        ASSERT_TRUE(kLock.IndexBufferLocked()) << row.uType;
        EXPECT_EQ(kLock.End(0).m_puAddress - kLock.Begin(0).m_puAddress, ptrdiff_t(row.uEndOffset * 2)) << row.uType;
        EXPECT_EQ(kLock.Begin(0).m_uIndexBytes, 2u);
        EXPECT_EQ(PlWalk(kLock), row.kPrimitives) << row.uType;
    }
}

TEST_F(EnPrimitiveIndexLockTest, ShapesOfEveryPrimitiveType)
{
    struct Row
    {
        u32 uType, uPer, uStep;
        bool bAlternating;
    };
    const Row rows[] = {{0, 3, 3, false}, {1, 3, 1, true},  {2, 2, 2, false}, {3, 2, 1, false},
                        {4, 4, 4, false}, {5, 1, 1, false}, {6, 0, 0, false}, {99, 0, 0, false}};
    for (const Row& row : rows) {
        u32 uPer = 7, uStep = 7;
        bool bAlternating = true;
        EnPrimitiveIndexLock::GetPrimitiveShape(row.uType, uPer, uStep, bAlternating);
        EXPECT_EQ(uPer, row.uPer) << row.uType;
        EXPECT_EQ(uStep, row.uStep) << row.uType;
        EXPECT_EQ(bAlternating, row.bAlternating) << row.uType;
    }
}

TEST_F(EnPrimitiveIndexLockTest, LocksThatGiveNothingBackCallNoUnlock)
{
    // Refused: nothing was locked.
    EnPointer<PlCountingIndexStream> spRefusing = new PlCountingIndexStream(true);
    EnPointer<EnMesh> spMesh = new EnMesh;
    spMesh->AddStreamRef(spRefusing, PlSemantic(PL_INDEX), 0);
    {
        EnPrimitiveIndexLock kLock(spMesh, EnDataStream::LOCK_READ);
        EXPECT_FALSE(kLock.IndexBufferLocked());
        EXPECT_EQ(kLock.Begin(0).m_puAddress, nullptr);
    }
    EXPECT_EQ(spRefusing->m_uUnlocks, 0u);

    // Locked, then unlocked behind the lock's back: the stream is no longer marked locked.
    EnPointer<PlCountingIndexStream> spStream = new PlCountingIndexStream(false);
    EnPointer<EnMesh> spOther = new EnMesh;
    spOther->AddStreamRef(spStream, PlSemantic(PL_INDEX), 0);
    {
        EnPrimitiveIndexLock kLock(spOther, EnDataStream::LOCK_READ);
        ASSERT_TRUE(kLock.IndexBufferLocked());
        spStream->Unlock(EnDataStream::LOCK_READ);
    }
    EXPECT_EQ(spStream->m_uUnlocks, 1u);
    {
        EnPrimitiveIndexLock kLock(spOther, EnDataStream::LOCK_READ);
        EXPECT_TRUE(spStream->IsLocked());
    }
    EXPECT_FALSE(spStream->IsLocked());
    EXPECT_EQ(spStream->m_uUnlocks, 2u);

    // No mesh, or a mesh without indices.
    EnPrimitiveIndexLock kNone(nullptr, EnDataStream::LOCK_READ);
    EXPECT_FALSE(kNone.IndexBufferLocked());
}

TEST_F(EnPrimitiveIndexLockTest, ElementCountBySemantic)
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    spMesh->SetSubmeshCount(2);
    EnDataStreamRef* pkRef = spMesh->AddStream(PlSemantic(PL_POSITION), 0, EnDataStreamElement::F_FLOAT32_3, 30,
                                               0x11, EnDataStream::USAGE_VERTEX, nullptr);
    pkRef->BindRegionToSubmesh(1, {10, 20});
    EXPECT_EQ(spMesh->GetElementCount(0, PlSemantic(PL_POSITION), 0), 30u);
    EXPECT_EQ(spMesh->GetElementCount(1, PlSemantic(PL_POSITION), 0), 20u);
    EXPECT_EQ(spMesh->GetElementCount(0, PlSemantic(PL_NORMAL), 0), 0u);
    EXPECT_EQ(spMesh->GetElementCount(0, PlSemantic(PL_POSITION), 1), 0u);
}

TEST_F(EnPrimitiveIndexLockTest, PushBackLinksHeadAndTail)
{
    int a = 1, b = 2;
    EnPtrList<int> kList;
    EnPtrList<int>::Node* pkFirst = kList.PushBack(&a);
    EXPECT_EQ(kList.GetHeadPos(), pkFirst);
    EXPECT_EQ(kList.GetTailPos(), pkFirst);
    EXPECT_EQ(kList.GetCount(), 1u);
    EXPECT_EQ(pkFirst->m_pkNext, nullptr);
    EXPECT_EQ(pkFirst->m_pkPrev, nullptr);
    EnPtrList<int>::Node* pkSecond = kList.PushBack(&b);
    EXPECT_EQ(pkFirst->m_pkNext, pkSecond);
    EXPECT_EQ(pkSecond->m_pkPrev, pkFirst);
    EXPECT_EQ(pkSecond->m_pkNext, nullptr);
    EXPECT_EQ(kList.GetHeadPos(), pkFirst);
    EXPECT_EQ(kList.GetTailPos(), pkSecond);
    EXPECT_EQ(kList.GetCount(), 2u);
    EXPECT_EQ(pkSecond->m_pkElement, &b);
}

TEST(EnPoint3Utilities, DivisionMultipliesByOneReciprocalAndAddInPlace)
{
    const EnPoint3 k = EnPoint3(1, 2, 3) / 4.0f;
    EXPECT_EQ(k, EnPoint3(0.25f, 0.5f, 0.75f));
    // By 3 the reciprocal's rounding shows: 1/3 rounded once, then multiplied.
    volatile f32 fThree = 3.0f;
    const f32 fInv = 1.0f / fThree;
    const EnPoint3 kThird = EnPoint3(10, 7, 5) / fThree;
    EXPECT_EQ(kThird.m_fX, 10.0f * fInv);
    EXPECT_EQ(kThird.m_fY, 7.0f * fInv);
    EXPECT_EQ(kThird.m_fZ, 5.0f * fInv);
    EnPoint3 kSum(1, 2, 3);
    EnPoint3& kRef = (kSum += EnPoint3(0.5f, -2, 4));
    EXPECT_EQ(&kRef, &kSum);
    EXPECT_EQ(kSum, EnPoint3(1.5f, 0, 7));
}
