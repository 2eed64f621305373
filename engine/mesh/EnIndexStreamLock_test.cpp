// EnIndexStreamLock tests: the index stream locked and unlocked, the first vertex stream as fallback, a refused lock
// and meshes without any stream.
#include "engine/mesh/EnIndexStreamLock.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
constexpr u32 SEMANTIC_POSITION = 1, SEMANTIC_INDEX = 16;

class EnIndexStreamLockTest : public testing::Test
{
protected:
    EnIndexStreamLockTest()
    {
        if (!EnMeshSDM::IsInitialized()) {
            EnMeshSDM::Init();
            m_bStartedMesh = true;
        }
    }
    ~EnIndexStreamLockTest() override
    {
        if (m_bStartedMesh)
            EnMeshSDM::Shutdown();
    }
    EnTestEngineScope m_kEngine;
    bool m_bStartedMesh = false;
};

EnFixedString LockSemantic(u32 uIndex)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(uIndex));
}

// A GPU-only stream with one 16-bit field: the base rule refuses a CPU read lock.
class GpuIndexStream : public EnDataStream
{
public:
    GpuIndexStream() : EnDataStream(ACCESS_GPU_READ, USAGE_VERTEX_INDEX), m_kData(12)
    {
        m_kElements.AddElement(EnDataStreamElement::F_UINT16_1);
        m_uSize = 12;
    }
    void Resize(u32 uSize) override { m_kData.resize(uSize); }
    void Allocate() override {}
    void* LockImpl(u8) override
    {
        m_uLocked = 1;
        return m_kData.data();
    }
    void UnlockImpl(u8) override { m_uLocked = 0; }
    std::vector<u8> m_kData;
};
} // namespace

TEST_F(EnIndexStreamLockTest, LocksTheIndexStreamForItsLife)
{
    const u16 indices[] = {0, 1, 2, 2, 1, 3};
    const float positions[12] = {};
    EnPointer<EnMesh> spMesh = new EnMesh;
    spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRISTRIPS);
    spMesh->AddStream(LockSemantic(SEMANTIC_POSITION), 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX, positions);
    EnDataStreamRef* pkIndexRef =
        spMesh->AddStream(LockSemantic(SEMANTIC_INDEX), 0, EnDataStreamElement::F_UINT16_1, 6, 0x11, EnDataStream::USAGE_VERTEX_INDEX, indices);
    ASSERT_NE(pkIndexRef, nullptr);
    EnDataStream* pkStream = pkIndexRef->GetDataStream();
    {
        EnIndexStreamLock kLock(spMesh, EnDataStream::LOCK_READ);
        EXPECT_TRUE(kLock.HasIndexStream());
        EXPECT_EQ(kLock.GetDataStreamRef(), pkIndexRef);
        EXPECT_EQ(kLock.GetElement().m_uFormat, EnDataStreamElement::F_UINT16_1);
        EXPECT_EQ(kLock.GetElement().m_uOffset, 0u);
        EXPECT_EQ(kLock.GetSubmeshCount(), u32(spMesh->GetSubmeshCount()));
        EXPECT_EQ(kLock.GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRISTRIPS));
        EXPECT_EQ(kLock.GetLockMask(), EnDataStream::LOCK_READ);
        ASSERT_NE(kLock.GetLockedData(), nullptr);
        EXPECT_EQ(std::memcmp(kLock.GetLockedData(), indices, sizeof(indices)), 0);
        EXPECT_TRUE(pkStream->IsLocked());
    }
    EXPECT_FALSE(pkStream->IsLocked());
}

TEST_F(EnIndexStreamLockTest, WithoutAnIndexStreamTheFirstVertexStreamStandsIn)
{
    const float positions[12] = {};
    EnPointer<EnMesh> spMesh = new EnMesh;
    // A per-instance vertex stream comes first and is passed over.
    EnDataStreamRef* pkInstanced =
        spMesh->AddStream(LockSemantic(SEMANTIC_POSITION), 1, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX, positions);
    pkInstanced->SetPerInstance(true);
    EnDataStreamRef* pkVertices =
        spMesh->AddStream(LockSemantic(SEMANTIC_POSITION), 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX, positions);
    {
        EnIndexStreamLock kLock(spMesh, EnDataStream::LOCK_READ);
        EXPECT_FALSE(kLock.HasIndexStream());
        EXPECT_EQ(kLock.GetLockedData(), nullptr);
        EXPECT_EQ(kLock.GetDataStreamRef(), pkVertices);
        EXPECT_EQ(kLock.GetElement().m_uFormat, 0xFFFFFFFFu);
        EXPECT_EQ(kLock.GetElement().m_uOffset, 0u);
        EXPECT_FALSE(pkVertices->GetDataStream()->IsLocked());
    }
    EXPECT_FALSE(pkVertices->GetDataStream()->IsLocked());
}

TEST_F(EnIndexStreamLockTest, ARefusedLockHoldsNoData)
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    EnPointer<GpuIndexStream> spStream = new GpuIndexStream;
    EnDataStreamRef* pkRef = spMesh->AddStreamRef(spStream, LockSemantic(SEMANTIC_INDEX), 0);
    {
        EnIndexStreamLock kLock(spMesh, EnDataStream::LOCK_READ);
        EXPECT_TRUE(kLock.HasIndexStream());
        EXPECT_EQ(kLock.GetDataStreamRef(), pkRef);
        EXPECT_EQ(kLock.GetElement().m_uFormat, EnDataStreamElement::F_UINT16_1);
        EXPECT_EQ(kLock.GetLockedData(), nullptr);
    }
    EXPECT_FALSE(spStream->IsLocked());
}

TEST_F(EnIndexStreamLockTest, NoStreamsOrNoMesh)
{
    EnPointer<EnMesh> spEmpty = new EnMesh;
    for (const EnMesh* pkMesh : {static_cast<const EnMesh*>(spEmpty), static_cast<const EnMesh*>(nullptr)}) {
        EnIndexStreamLock kLock(pkMesh, EnDataStream::LOCK_READ);
        EXPECT_FALSE(kLock.HasIndexStream());
        EXPECT_EQ(kLock.GetDataStreamRef(), nullptr);
        EXPECT_EQ(kLock.GetLockedData(), nullptr);
        EXPECT_EQ(kLock.GetElement().m_uFormat, 0xFFFFFFFFu);
    }
}
