// Normal-sharing stream tests: lone vertices point at their submesh's empty group, exact matches of position and
// normal form one group in order, a match of position alone does not, and a mesh without normals is left alone.
#include "engine/animation/EnNormalShareStreams.h"

#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Element = EnDataStreamElement;

std::vector<u32> ReadShare(EnMesh* pk, const char* pcName)
{
    EnDataStreamRef* pkRef = pk->FindStreamBySemantic(EnFixedString(pcName), 0);
    if (!pkRef)
        return {};
    EnDataStream* pkStream = pkRef->GetDataStream();
    const auto* pu = static_cast<const u32*>(pkStream->Lock(EnDataStream::LOCK_READ));
    std::vector<u32> k(pu, pu + pkStream->GetCount());
    pkStream->Unlock(EnDataStream::LOCK_READ);
    return k;
}
} // namespace

TEST(EnNormalShareStreamsTest, EqualPositionsAndNormalsShareAGroupOfTheirSubmesh)
{
    EnTestEngineScope kEngine;
    const struct
    {
        const char* m_pcName;
        std::vector<f32> m_kPositions, m_kNormals;
        std::vector<u32> m_kIndex, m_kGroup;
    } CASES[] = {
        {"all different", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}, {0, 0, 0}, {0}},
        {"three equal after a lone one",
         {5, 5, 5, 1, 2, 3, 1, 2, 3, 1, 2, 3},
         {0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0},
         {0, 1, 1, 1},
         {0, 3, 1, 2, 3}},
        {"equal positions, different normals", {1, 2, 3, 1, 2, 3}, {0, 1, 0, 1, 0, 0}, {0, 0}, {0}},
        {"two pairs", {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
         {1, 4, 1, 4}, {0, 2, 0, 2, 2, 1, 3}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.m_pcName);
        EnPointer<EnMesh> sp = new EnMesh;
        sp->SetSubmeshCount(1);
        const u32 n = u32(c.m_kPositions.size() / 3);
        sp->AddStream(EnFixedString("POSITION"), 0, Element::F_FLOAT32_3, n, 0x15, EnDataStream::USAGE_VERTEX,
                      c.m_kPositions.data(), true);
        EXPECT_FALSE(BuildNormalShareStreams(sp, EnFixedString("POSITION"), 0, EnFixedString("NORMAL"), 0))
            << "no normals";
        EXPECT_EQ(sp->FindStreamBySemantic(EnFixedString("NORMALSHAREINDEX"), 0), nullptr);
        sp->AddStream(EnFixedString("NORMAL"), 0, Element::F_FLOAT32_3, n, 0x15, EnDataStream::USAGE_VERTEX,
                      c.m_kNormals.data(), true);
        // Twice: the second replaces the first's streams.
        for (u32 uRun = 0; uRun < 2; ++uRun)
            ASSERT_TRUE(BuildNormalShareStreams(sp, EnFixedString("POSITION"), 0, EnFixedString("NORMAL"), 0));
        EXPECT_EQ(ReadShare(sp, "NORMALSHAREINDEX"), c.m_kIndex);
        EXPECT_EQ(ReadShare(sp, "NORMALSHAREGROUP"), c.m_kGroup);
        u32 uShareStreams = 0;
        for (u32 i = 0; i < sp->GetStreamRefCount(); ++i)
            uShareStreams += sp->GetStreamRefAt(i)->FindSemantic(EnFixedString("NORMALSHAREINDEX"), 0) >= 0 ||
                             sp->GetStreamRefAt(i)->FindSemantic(EnFixedString("NORMALSHAREGROUP"), 0) >= 0;
        EXPECT_EQ(uShareStreams, 2u);
        const EnDataStream::Region* pkRegion =
            sp->FindStreamBySemantic(EnFixedString("NORMALSHAREGROUP"), 0)->GetRegionForSubmesh(0);
        ASSERT_TRUE(pkRegion);
        EXPECT_EQ(pkRegion->m_uCount, u32(c.m_kGroup.size()));
    }
}
