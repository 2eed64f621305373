#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/main/EnNode.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <vector>

namespace
{
using TriangleKey = std::array<const EnPoint3*, 3>;
struct Contact
{
    f32 fTime;
    EnPoint3 kPoint;
};
using PairKey = std::pair<TriangleKey, TriangleKey>;

std::map<PairKey, Contact> s_kReported;
std::vector<EnIntersectionRecord> s_kRecords;
i32 s_iAnswer = 0;

TriangleKey KeyOf(const EnPoint3* const* ppk)
{
    return {ppk[0], ppk[1], ppk[2]};
}

// Only side 0 answers; it records the pair the first time it is called for it.
i32 Collect(EnIntersectionRecord& kRecord)
{
    s_kRecords.push_back(kRecord);
    if (kRecord.m_appkTriangle[0] && kRecord.m_appkTriangle[1])
        s_kReported[{KeyOf(kRecord.m_appkTriangle[0]), KeyOf(kRecord.m_appkTriangle[1])}] =
            Contact{kRecord.m_fTime, kRecord.m_kPoint};
    return s_iAnswer;
}

struct Mesh
{
    std::vector<EnPoint3> kPositions;
    std::vector<u16> kIndices;
};

// Triangles of shared vertices on a jittered grid patch, folded a little, around a centre.
Mesh RandomMesh(std::mt19937& kRandom, const EnPoint3& kCentre, u32 uSide)
{
    std::uniform_real_distribution<f32> kJitter(-0.3f, 0.3f);
    Mesh k;
    for (u32 y = 0; y <= uSide; ++y)
        for (u32 x = 0; x <= uSide; ++x)
            k.kPositions.push_back(kCentre + EnPoint3(f32(x) + kJitter(kRandom), f32(y) + kJitter(kRandom),
                                                      2.0f * kJitter(kRandom)));
    for (u32 y = 0; y < uSide; ++y)
        for (u32 x = 0; x < uSide; ++x) {
            const u16 a = u16(y * (uSide + 1) + x), b = u16(a + 1), c = u16(a + uSide + 1), d = u16(c + 1);
            for (u16 u : {a, b, d, a, d, c})
                k.kIndices.push_back(u);
        }
    return k;
}

class EnTriangleBoxTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kReported.clear();
        s_kRecords.clear();
        s_iAnswer = 0;
        m_spA = new EnNode;
        m_spB = new EnNode;
        (new EnCollisionData(m_spA))->SetCollideCallback(&Collect);
        new EnCollisionData(m_spB);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spA;
    EnPointer<EnNode> m_spB;
};
} // namespace

TEST_F(EnTriangleBoxTreeTest, TreeSearchReportsExactlyThePairsOfTheBruteForceWalk)
{
    std::mt19937 kRandom(2027);
    std::uniform_real_distribution<f32> kSpeed(-6.0f, 6.0f);
    u32 uTotal = 0;
    for (u32 uRound = 0; uRound < 24; ++uRound) {
        Mesh k0 = RandomMesh(kRandom, EnPoint3(0.0f, 0.0f, 0.0f), 5);
        Mesh k1 = RandomMesh(kRandom, EnPoint3(kSpeed(kRandom) * 0.3f, kSpeed(kRandom) * 0.3f, 1.0f), 4);
        const i32 iThreshold = uRound % 3 == 2 ? 3 : 1;
        EnTriangleBoxTree kTree0(u16(k0.kIndices.size() / 3), k0.kIndices.data(), k0.kPositions.data(),
                                 k0.kPositions.data(), iThreshold);
        EnTriangleBoxTree kTree1(u16(k1.kIndices.size() / 3), k1.kIndices.data(), k1.kPositions.data(),
                                 k1.kPositions.data(), 1);
        kTree0.m_fTime = kTree1.m_fTime = 0.5f;
        kTree0.m_kVelocity = EnPoint3(kSpeed(kRandom), kSpeed(kRandom), kSpeed(kRandom));
        kTree1.m_kVelocity = uRound % 4 == 0 ? EnPoint3::ZERO : EnPoint3(kSpeed(kRandom), kSpeed(kRandom), -4.0f);

        std::map<PairKey, Contact> kExpected;
        for (size_t a = 0; a < k0.kIndices.size() / 3; ++a) {
            EnTriangleBoxTreeLeaf kLeaf0(&kTree0, k0.kIndices.data(), k0.kPositions.data(), k0.kPositions.data(),
                                         u16(a));
            for (size_t b = 0; b < k1.kIndices.size() / 3; ++b) {
                EnTriangleBoxTreeLeaf kLeaf1(&kTree1, k1.kIndices.data(), k1.kPositions.data(),
                                             k1.kPositions.data(), u16(b));
                Contact kContact{};
                if (kLeaf0.FindContactTime(&kLeaf1, kContact.fTime, kContact.kPoint))
                    kExpected[{KeyOf(kLeaf0.GetVertices()), KeyOf(kLeaf1.GetVertices())}] = kContact;
            }
        }
        s_kReported.clear();
        s_kRecords.clear();
        bool bFound = false;
        EXPECT_EQ(kTree0.FindIntersections(&kTree1, m_spA, m_spB, m_spA, m_spB, -1, -1, bFound), 0);
        // The box test is conservative: it may pass where no triangles meet, never the reverse.
        if (!kExpected.empty())
            EXPECT_TRUE(kTree0.TestIntersect(&kTree1, m_spA, m_spB, -1, -1));
        if (iThreshold > 1) {
            // Childless nodes report their boxes' contact instead of triangles.
            if (!kExpected.empty())
                EXPECT_TRUE(bFound);
            continue;
        }
        EXPECT_EQ(bFound, !kExpected.empty());
        EXPECT_EQ(s_kRecords.size(), kExpected.size());
        ASSERT_EQ(s_kReported.size(), kExpected.size()) << "round " << uRound;
        for (const auto& kPair : kExpected) {
            auto it = s_kReported.find(kPair.first);
            ASSERT_NE(it, s_kReported.end()) << "round " << uRound;
            EXPECT_EQ(it->second.fTime, kPair.second.fTime);
            EXPECT_EQ(it->second.kPoint, kPair.second.kPoint);
        }
        uTotal += u32(kExpected.size());
    }
    // The rounds must meet often enough to mean something.
    EXPECT_GT(uTotal, 50u);
}
