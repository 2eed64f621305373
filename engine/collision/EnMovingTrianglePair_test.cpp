// Moving triangle pairs: the interval rules, the sort, the contact features and a sampler of the exact distance.
#include "engine/collision/EnMovingTrianglePair.h"
#include "engine/collision/EnSquaredDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

namespace
{
EnPoint3 T3(f32 x, f32 y, f32 z) { return EnPoint3(x, y, z); }

struct Triangles
{
    EnPoint3 akA[3];
    EnPoint3 akB[3];
    EnPoint3 kVelocityA, kVelocityB;

    bool Find(f32 fSpan, f32& fTime, EnPoint3& kPoint, EnPoint3& kNormalA, EnPoint3& kNormalB,
              u32* puLastAxis = nullptr) const
    {
        const EnPoint3* apkA[3] = {&akA[0], &akA[1], &akA[2]};
        const EnPoint3* apkB[3] = {&akB[0], &akB[1], &akB[2]};
        EnMovingTrianglePair kPair;
        kPair.Setup(apkA, kVelocityA, apkB, kVelocityB);
        const bool b = kPair.FindIntersection(fSpan, fTime, kPoint, true, kNormalA, kNormalB);
        if (puLastAxis)
            *puLastAxis = kPair.GetLastAxis();
        return b;
    }
    // The exact distance at a time: two triangles come closest (or meet) along an edge of one of them.
    f32 Gap(f32 fTime) const
    {
        EnPoint3 a[3], b[3];
        for (u32 i = 0; i < 3; ++i) {
            a[i] = akA[i] + kVelocityA * fTime;
            b[i] = akB[i] + kVelocityB * fTime;
        }
        const EnEdgeTriangle kA = EnEdgeTriangle::FromVertices(a[0], a[1], a[2]);
        const EnEdgeTriangle kB = EnEdgeTriangle::FromVertices(b[0], b[1], b[2]);
        f32 fBest = FLT_MAX;
        f32 s = 0.0f, u = 0.0f, v = 0.0f;
        for (u32 i = 0; i < 3; ++i) {
            const EnLineSegment kEdgeA{a[i], a[(i + 1) % 3] - a[i]};
            EnSquaredDistance::SegmentTriangle(kEdgeA, kB, &s, &u, &v);
            fBest = std::min(fBest, (kEdgeA.GetPoint(s) - (kB.m_kOrigin + kB.m_kEdge0 * u + kB.m_kEdge1 * v)).Length());
            const EnLineSegment kEdgeB{b[i], b[(i + 1) % 3] - b[i]};
            EnSquaredDistance::SegmentTriangle(kEdgeB, kA, &s, &u, &v);
            fBest = std::min(fBest, (kEdgeB.GetPoint(s) - (kA.m_kOrigin + kA.m_kEdge0 * u + kA.m_kEdge1 * v)).Length());
        }
        return fBest;
    }
    f32 SampledFirstContact(f32 fSpan, f32 fTolerance) const
    {
        for (int i = 0; i <= 2000; ++i)
            if (Gap(fSpan * f32(i) / 2000.0f) <= fTolerance)
                return fSpan * f32(i) / 2000.0f;
        return -1.0f;
    }
};
} // namespace

TEST(EnMovingTrianglePairTest, SortAndIntervalRules)
{
    f32 af[3];
    i32 ai[3];
    EnMovingTrianglePair::SortProjections(1, 1, 0, af, ai);
    EXPECT_EQ(af[0], 0.0f);
    EXPECT_EQ(af[1], 1.0f);
    EXPECT_EQ(af[2], 1.0f);
    EXPECT_EQ(ai[0], 2);
    EXPECT_EQ(ai[1], 0);
    EXPECT_EQ(ai[2], 1);

    // a.max = b.min counts as overlapping: no update.
    const EnPoint3 a0 = T3(0, 0, 0), a1 = T3(1, 0, 0), a2 = T3(0, 1, 0);
    const EnPoint3 kZero = EnPoint3::ZERO;
    const EnPoint3* apkA[3] = {&a0, &a1, &a2};
    EnMovingTrianglePair kPair;
    kPair.Setup(apkA, kZero, apkA, kZero);
    const f32 afA[3] = {0, 1, 2}, afB[3] = {2, 3, 4};
    const i32 aiOrder[3] = {0, 1, 2};
    EXPECT_TRUE(kPair.UpdateInterval(8, afA, aiOrder, afB, aiOrder, 0.0f));
    EXPECT_EQ(kPair.GetLastAxis(), 0u);
}

TEST(EnMovingTrianglePairTest, ContactTimesPointsAndNormals)
{
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalA, kNormalB;
    u32 uAxis = 99;
    // Overlapping on every axis at 0: time 0, lastAxis 0, the smaller triangle's centroid (A's on a tie).
    Triangles kCrossing{{T3(-1, -1, 0), T3(2, -1, 0), T3(-1, 2, 0)},
                        {T3(0, 0, -0.5f), T3(0.5f, 0, 0.5f), T3(0, 0.5f, 0.5f)},
                        EnPoint3::ZERO,
                        EnPoint3::ZERO};
    ASSERT_TRUE(kCrossing.Find(1.0f, fTime, kPoint, kNormalA, kNormalB, &uAxis));
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_EQ(uAxis, 0u);
    EXPECT_NEAR((kPoint - (kCrossing.akB[0] + kCrossing.akB[1] + kCrossing.akB[2]) * (1.0f / 3.0f)).Length(), 0.0f,
                1e-6f);
    Triangles kSame{{T3(0, 0, 0), T3(1, 0, 0), T3(0, 1, 0)}, {T3(0, 0, 0), T3(1, 0, 0), T3(0, 1, 0)},
                    EnPoint3::ZERO, EnPoint3::ZERO};
    ASSERT_TRUE(kSame.Find(1.0f, fTime, kPoint, kNormalA, kNormalB));
    EXPECT_NEAR((kPoint - T3(1.0f / 3.0f, 1.0f / 3.0f, 0)).Length(), 0.0f, 1e-6f) << "A's on a tie";

    // B's vertex falling onto A's face, touching exactly at T: t = T on A's normal, the vertex is the point.
    Triangles kFalling{{T3(-2, -2, 0), T3(4, -2, 0), T3(-2, 4, 0)},
                       {T3(0, 0, 2), T3(1, 0, 3), T3(0, 1, 3)},
                       EnPoint3::ZERO,
                       T3(0, 0, -1)};
    ASSERT_TRUE(kFalling.Find(2.0f, fTime, kPoint, kNormalA, kNormalB, &uAxis));
    EXPECT_EQ(fTime, 2.0f);
    EXPECT_EQ(uAxis, u32(EnMovingTrianglePair::AXIS_NORMAL_A));
    EXPECT_EQ(kPoint, T3(0, 0, 0));
    EXPECT_EQ(kNormalA, T3(0, 0, 1));
    EXPECT_FALSE(kFalling.Find(1.9f, fTime, kPoint, kNormalA, kNormalB));
    // Moving away while apart: false.
    kFalling.kVelocityB = T3(0, 0, 1);
    EXPECT_FALSE(kFalling.Find(5.0f, fTime, kPoint, kNormalA, kNormalB));

    // Parallel planes, B coming down along A's normal: carried to A's plane; its first vertex inside A is the point.
    Triangles kParallel{{T3(0, 0, 0), T3(4, 0, 0), T3(0, 4, 0)},
                        {T3(1, 1, 2), T3(6, 1, 2), T3(1, 6, 2)},
                        EnPoint3::ZERO,
                        T3(0, 0, -4)};
    ASSERT_TRUE(kParallel.Find(1.0f, fTime, kPoint, kNormalA, kNormalB, &uAxis));
    EXPECT_NEAR(fTime, 0.5f, 1e-6f);
    EXPECT_EQ(uAxis, u32(EnMovingTrianglePair::AXIS_NORMAL_A));
    EXPECT_NEAR((kPoint - T3(1, 1, 0)).Length(), 0.0f, 1e-6f);

    // A zero-area triangle gives a zero normal.
    Triangles kFlat{{T3(0, 0, 0), T3(1, 0, 0), T3(2, 0, 0)},
                    {T3(0.5f, -1, 0), T3(0.5f, 1, 0), T3(0.5f, 0, 1)},
                    EnPoint3::ZERO,
                    EnPoint3::ZERO};
    if (kFlat.Find(1.0f, fTime, kPoint, kNormalA, kNormalB)) {
        EXPECT_EQ(kNormalA, EnPoint3::ZERO);
    }
}

TEST(EnMovingTrianglePairTest, RandomPairsAgreeWithASampler)
{
    std::mt19937 rng(130);
    std::uniform_real_distribution<f32> k(-2.0f, 2.0f);
    auto Point = [&]() { return T3(k(rng), k(rng), k(rng)); };
    int iCount = 0, iContacts = 0, iExact = 0;
    for (int i = 0; i < 600; ++i) {
        Triangles kPair;
        for (u32 j = 0; j < 3; ++j) {
            kPair.akA[j] = Point();
            kPair.akB[j] = Point() + T3(2.5f, 0, 0);
        }
        kPair.kVelocityA = i % 5 == 0 ? EnPoint3::ZERO : Point();
        kPair.kVelocityB = Point() * 2.0f;
        const f32 fSampled = kPair.SampledFirstContact(1.0f, 1e-4f);
        if ((kPair.SampledFirstContact(1.0f, 0.01f) < 0.0f) != (fSampled < 0.0f))
            continue;
        ++iCount;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kNormalA, kNormalB;
        const bool bFind = kPair.Find(1.0f, fTime, kPoint, kNormalA, kNormalB);
        // An axis that separates over the whole span proves no contact. Pinned by the written rule: the intervals' exits
        // are not tracked, so a pair whose intervals overlap at different times is found too, at the latest entry,
        // which is never later than a real first contact.
        if (!bFind) {
            EXPECT_LT(fSampled, 0.0f) << i;
            continue;
        }
        if (fSampled < 0.0f)
            continue;
        ++iContacts;
        EXPECT_LE(fTime, fSampled + 2e-3f) << i;
        iExact += std::fabs(fTime - fSampled) <= 2e-3f;
    }
    // Most real contacts are found at their time.
    EXPECT_GT(iExact, iContacts * 8 / 10);
    EXPECT_GT(iCount, 500);
    EXPECT_GT(iContacts, 50);
}
