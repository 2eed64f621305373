// The distance routines against their region rules and against a brute-force sampler.
#include "engine/collision/EnSquaredDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>

namespace
{
EnPoint3 V(f32 x, f32 y, f32 z) { return EnPoint3(x, y, z); }

// The smallest squared distance over a grid of samples (double precision for the reference).
double SampledSegmentSegment(const EnLineSegment& a, const EnLineSegment& b)
{
    double best = DBL_MAX;
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 400; ++j) {
            const EnPoint3 d = a.GetPoint(i / 400.0f) - b.GetPoint(j / 400.0f);
            best = std::min(best, double(d.m_fX) * d.m_fX + double(d.m_fY) * d.m_fY + double(d.m_fZ) * d.m_fZ);
        }
    return best;
}

double SampledSegmentParallelogram(const EnLineSegment& a, const EnParallelogram& q)
{
    double best = DBL_MAX;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j)
            for (int k = 0; k <= 40; ++k) {
                const EnPoint3 d = a.GetPoint(i / 40.0f) - (q.m_kOrigin + q.m_kEdge0 * (j / 40.0f) +
                                                           q.m_kEdge1 * (k / 40.0f));
                best = std::min(best, double(d.SqrLength()));
            }
    return best;
}

EnPoint3 RandomPoint(std::mt19937& rng, f32 fRange)
{
    std::uniform_real_distribution<f32> kDistribution(-fRange, fRange);
    return V(kDistribution(rng), kDistribution(rng), kDistribution(rng));
}
} // namespace

TEST(EnSquaredDistance, PointSegmentClampsToTheEnds)
{
    const EnLineSegment kSegment{V(0, 0, 0), V(2, 0, 0)};
    struct Case
    {
        const char* pcName;
        EnPoint3 kPoint;
        f32 fDistance;
        f32 fS;
    };
    const Case akCases[] = {
        {"before the origin", V(-1, 1, 0), 2.0f, 0.0f},
        {"inside", V(1, 3, 0), 9.0f, 0.5f},
        // The projection u = |D|^2 exactly takes the end branch.
        {"projection exactly at the end", V(2, 0, 1), 1.0f, 1.0f},
        {"beyond the end", V(4, 0, 0), 4.0f, 1.0f},
    };
    for (const Case& k : akCases) {
        f32 fS = -1.0f;
        EXPECT_FLOAT_EQ(EnSquaredDistance::PointSegment(k.kPoint, kSegment, &fS), k.fDistance) << k.pcName;
        EXPECT_EQ(fS, k.fS) << k.pcName;
    }
    f32 fS = -1.0f;
    EXPECT_FLOAT_EQ(EnSquaredDistance::PointSegment(V(0, 3, 4), EnLineSegment{V(0, 0, 0), V(0, 0, 0)}, &fS), 25.0f);
    EXPECT_EQ(fS, 0.0f) << "a zero-length segment takes the s = 0 branch";
}

TEST(EnSquaredDistance, SegmentSegmentCases)
{
    struct Case
    {
        const char* pcName;
        EnLineSegment kA;
        EnLineSegment kB;
        f32 fDistance;
        f32 fS0;
        f32 fS1;
    };
    const Case akCases[] = {
        {"crossing", {V(-1, 0, 0), V(2, 0, 0)}, {V(0, -1, 1), V(0, 2, 0)}, 1.0f, 0.5f, 0.5f},
        {"end to end", {V(0, 0, 0), V(1, 0, 0)}, {V(2, 0, 0), V(0, 1, 0)}, 1.0f, 1.0f, 0.0f},
        {"parallel overlapping", {V(0, 0, 0), V(2, 0, 0)}, {V(1, 1, 0), V(2, 0, 0)}, 1.0f, 0.5f, 0.0f},
        {"parallel opposite", {V(0, 0, 0), V(2, 0, 0)}, {V(3, 1, 0), V(-2, 0, 0)}, 1.0f, 1.0f, 0.5f},
        {"parallel apart", {V(0, 0, 0), V(1, 0, 0)}, {V(3, 0, 0), V(1, 0, 0)}, 4.0f, 1.0f, 0.0f},
        // A point against a segment, either way round, is the point-segment distance.
        {"first of zero length", {V(1, 2, 0), V(0, 0, 0)}, {V(0, 0, 0), V(2, 0, 0)}, 4.0f, 0.0f, 0.5f},
        {"second of zero length", {V(0, 0, 0), V(2, 0, 0)}, {V(1, 2, 0), V(0, 0, 0)}, 4.0f, 0.5f, 0.0f},
        {"both of zero length", {V(0, 0, 0), V(0, 0, 0)}, {V(0, 3, 4), V(0, 0, 0)}, 25.0f, 0.0f, 0.0f},
    };
    for (const Case& k : akCases) {
        f32 fS0 = -1.0f;
        f32 fS1 = -1.0f;
        EXPECT_NEAR(EnSquaredDistance::SegmentSegment(k.kA, k.kB, &fS0, &fS1), k.fDistance, 1e-5f) << k.pcName;
        EXPECT_NEAR(fS0, k.fS0, 1e-6f) << k.pcName;
        EXPECT_NEAR(fS1, k.fS1, 1e-6f) << k.pcName;
    }
}

TEST(EnSquaredDistance, SegmentSegmentAgreesWithASampledMinimum)
{
    std::mt19937 rng(17);
    for (int i = 0; i < 200; ++i) {
        const EnLineSegment kA{RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        EnLineSegment kB{RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        if (i % 5 == 0)
            kB.m_kDirection = kA.m_kDirection * (i % 10 == 0 ? 0.5f : -1.5f);
        f32 fS0 = 0.0f;
        f32 fS1 = 0.0f;
        const f32 fDistance = EnSquaredDistance::SegmentSegment(kA, kB, &fS0, &fS1);
        const double fSampled = SampledSegmentSegment(kA, kB);
        EXPECT_LE(fDistance, fSampled + 1e-4) << i;
        EXPECT_GE(fDistance, fSampled - 0.02 * (1.0 + fSampled)) << i;
        ASSERT_TRUE(fS0 >= 0.0f && fS0 <= 1.0f && fS1 >= 0.0f && fS1 <= 1.0f) << i;
        const EnPoint3 kGap = kA.GetPoint(fS0) - kB.GetPoint(fS1);
        EXPECT_NEAR(kGap.SqrLength(), fDistance, 1e-4f * (1.0f + fDistance)) << i;
    }
}

TEST(EnSquaredDistance, PointParallelogramCases)
{
    const EnParallelogram kSquare{V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)};
    const EnParallelogram kSkewed{V(0, 0, 0), V(2, 0, 0), V(1, 2, 0)};
    const EnParallelogram kFlat{V(1, 0, 0), V(1, 0, 0), V(3, 0, 0)};
    const EnParallelogram kPoint{V(1, 0, 0), V(0, 0, 0), V(0, 0, 0)};
    struct Case
    {
        const char* pcName;
        const EnParallelogram& kShape;
        EnPoint3 kPoint;
        f32 fDistance;
        f32 fP0;
        f32 fP1;
    };
    const Case akCases[] = {
        {"inside, in the plane", kSquare, V(0.5f, 1.5f, 0), 0.0f, 0.25f, 0.75f},
        {"above the face", kSquare, V(1, 1, 3), 9.0f, 0.5f, 0.5f},
        {"beyond the corner O + E0 + E1", kSquare, V(3, 4, 0), 5.0f, 1.0f, 1.0f},
        {"beside edge t = 0", kSquare, V(1, -2, 0), 4.0f, 0.5f, 0.0f},
        {"skewed, inside", kSkewed, V(1.5f, 1, 0), 0.0f, 0.5f, 0.5f},
        // Parallel edges: the point-segment answer along the longer edge (E1), the other parameter 0.
        {"parallel edges", kFlat, V(2.5f, 1, 0), 1.0f, 0.0f, 0.5f},
        {"two zero-length edges", kPoint, V(1, 3, 4), 25.0f, 0.0f, 0.0f},
    };
    for (const Case& k : akCases) {
        f32 fP0 = -1.0f;
        f32 fP1 = -1.0f;
        EXPECT_NEAR(EnSquaredDistance::PointParallelogram(k.kPoint, k.kShape, &fP0, &fP1), k.fDistance, 1e-5f)
            << k.pcName;
        EXPECT_NEAR(fP0, k.fP0, 1e-6f) << k.pcName;
        EXPECT_NEAR(fP1, k.fP1, 1e-6f) << k.pcName;
    }
}

TEST(EnSquaredDistance, SegmentParallelogramCases)
{
    const EnParallelogram kSquare{V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)};
    struct Case
    {
        const char* pcName;
        EnLineSegment kSegment;
        f32 fDistance;
    };
    const Case akCases[] = {
        {"piercing the face", {V(1, 1, -1), V(0, 0, 2)}, 0.0f},
        {"above, pointing down", {V(1, 1, 3), V(0, 0, -1)}, 4.0f},
        {"parallel above", {V(-1, 1, 2), V(4, 0, 0)}, 4.0f},
        {"beside an edge", {V(3, -1, 0), V(0, 4, 0)}, 1.0f},
        {"of zero length", {V(1, 1, 2), V(0, 0, 0)}, 4.0f},
    };
    for (const Case& k : akCases) {
        f32 fS = -1.0f;
        f32 fP0 = -1.0f;
        f32 fP1 = -1.0f;
        EXPECT_NEAR(EnSquaredDistance::SegmentParallelogram(k.kSegment, kSquare, &fS, &fP0, &fP1), k.fDistance,
                    1e-5f)
            << k.pcName;
    }
    std::mt19937 rng(29);
    for (int i = 0; i < 60; ++i) {
        const EnLineSegment kSegment{RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        const EnParallelogram kShape{RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        f32 fS = 0.0f;
        f32 fP0 = 0.0f;
        f32 fP1 = 0.0f;
        const f32 fDistance = EnSquaredDistance::SegmentParallelogram(kSegment, kShape, &fS, &fP0, &fP1);
        const double fSampled = SampledSegmentParallelogram(kSegment, kShape);
        EXPECT_LE(fDistance, fSampled + 1e-4) << i;
        EXPECT_GE(fDistance, fSampled - 0.1 * (0.1 + fSampled)) << i;
        const EnPoint3 kGap =
            kSegment.GetPoint(fS) - (kShape.m_kOrigin + kShape.m_kEdge0 * fP0 + kShape.m_kEdge1 * fP1);
        EXPECT_NEAR(kGap.SqrLength(), fDistance, 1e-3f * (1.0f + fDistance)) << i;
    }
}

TEST(EnSquaredDistance, PointAndSegmentAgainstABox)
{
    EnOrientedBox kBox;
    kBox.m_afExtent[0] = 2.0f;
    kBox.m_afExtent[2] = 0.5f;
    f32 afB[3] = {};
    EXPECT_EQ(EnSquaredDistance::PointBox(V(0.5f, -0.25f, 0.125f), kBox, afB), 0.0f);
    EXPECT_EQ(afB[0], 0.5f) << "a point inside keeps its own box coordinates";
    EXPECT_EQ(afB[1], -0.25f);
    EXPECT_EQ(afB[2], 0.125f);
    EXPECT_FLOAT_EQ(EnSquaredDistance::PointBox(V(3, 3, 0), kBox, afB), 5.0f);
    // The line passes the box beyond the segment's end: the end point's distance and s = 1.
    f32 fS = -1.0f;
    EXPECT_FLOAT_EQ(EnSquaredDistance::SegmentBox(EnLineSegment{V(-10, 3, 0), V(5, -1, 0)}, kBox, &fS, afB),
                    EnSquaredDistance::PointBox(V(-5, 2, 0), kBox, afB));
    EXPECT_EQ(fS, 1.0f);
    EXPECT_EQ(EnSquaredDistance::SegmentBox(EnLineSegment{V(-10, 0.5f, 0.25f), V(20, 0, 0)}, kBox, &fS, afB), 0.0f);

    // Random segments, of every orientation class, against a sampled minimum.
    std::mt19937 rng(61);
    for (int i = 0; i < 400; ++i) {
        EnOrientedBox kTurned;
        EnPoint3 kAxis0 = RandomPoint(rng, 1.0f);
        EnPoint3 kAxis1 = RandomPoint(rng, 1.0f);
        kAxis0.Normalize();
        kAxis1 = kAxis1 - kAxis0 * kAxis0.Dot(kAxis1);
        kAxis1.Normalize();
        if (i % 4 != 0) {
            kTurned.m_akAxis[0] = kAxis0;
            kTurned.m_akAxis[1] = kAxis1;
            kTurned.m_akAxis[2] = kAxis0.Cross(kAxis1);
        }
        kTurned.m_kCenter = RandomPoint(rng, 1.0f);
        std::uniform_real_distribution<f32> kSize(0.0f, 1.5f);
        for (f32& f : kTurned.m_afExtent)
            f = kSize(rng);
        EnLineSegment kSegment{RandomPoint(rng, 3.0f), RandomPoint(rng, 3.0f)};
        // Directions with zero box components (on world-aligned boxes) reach the one- and two-zero cases.
        if (i % 4 == 0 && i % 8 == 0)
            kSegment.m_kDirection.m_fZ = 0.0f;
        if (i % 4 == 0 && i % 12 == 0)
            kSegment.m_kDirection.m_fY = 0.0f;
        if (i % 40 == 0)
            kSegment.m_kDirection = EnPoint3::ZERO;
        f32 fS = 0.0f;
        f32 afB[3] = {};
        const f32 fDistance = EnSquaredDistance::SegmentBox(kSegment, kTurned, &fS, afB);
        double fSampled = DBL_MAX;
        for (int j = 0; j <= 4000; ++j) {
            f32 afPoint[3];
            fSampled = std::min(fSampled, double(EnSquaredDistance::PointBox(kSegment.GetPoint(j / 4000.0f), kTurned,
                                                                             afPoint)));
        }
        EXPECT_LE(fDistance, fSampled + 1e-4) << i;
        EXPECT_GE(fDistance, fSampled - 0.01 * (0.1 + fSampled)) << i;
        // The reported points are that far apart.
        const EnPoint3 kBoxPoint = kTurned.m_kCenter + kTurned.m_akAxis[0] * afB[0] + kTurned.m_akAxis[1] * afB[1] +
                                   kTurned.m_akAxis[2] * afB[2];
        EXPECT_NEAR((kSegment.GetPoint(fS) - kBoxPoint).SqrLength(), fDistance, 1e-3f * (1.0f + fDistance)) << i;
    }
}

namespace
{
// The smallest squared distance from a point to a triangle over a grid of its parameters.
double SampledPointTriangle(const EnPoint3& kPoint, const EnEdgeTriangle& kTriangle)
{
    double best = DBL_MAX;
    for (int i = 0; i <= 200; ++i)
        for (int j = 0; i + j <= 200; ++j) {
            const EnPoint3 d = kTriangle.m_kOrigin + kTriangle.m_kEdge0 * (i / 200.0f) +
                               kTriangle.m_kEdge1 * (j / 200.0f) - kPoint;
            best = std::min(best, double(d.SqrLength()));
        }
    return best;
}
} // namespace

TEST(EnSquaredDistance, TrianglesAgainstPointsSegmentsAndParallelograms)
{
    // A segment piercing the triangle gives exactly 0, with its crossing's parameters.
    const EnEdgeTriangle kTriangle{V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)};
    f32 s = -1.0f, t0 = -1.0f, t1 = -1.0f;
    EXPECT_EQ(EnSquaredDistance::SegmentTriangle(EnLineSegment{V(0.5f, 0.5f, -1), V(0, 0, 4)}, kTriangle, &s, &t0,
                                                 &t1),
              0.0f);
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(t0, 0.25f);
    EXPECT_FLOAT_EQ(t1, 0.25f);
    // Parallel above the face: the end points and edges are the candidates.
    EXPECT_FLOAT_EQ(EnSquaredDistance::SegmentTriangle(EnLineSegment{V(0.2f, 0.2f, 3), V(0.5f, 0, 0)}, kTriangle,
                                                       &s, &t0, &t1),
                    9.0f);
    // A point beyond the far edge's middle.
    EXPECT_FLOAT_EQ(EnSquaredDistance::PointTriangle(V(2, 2, 0), kTriangle, &t0, &t1), 2.0f);
    EXPECT_FLOAT_EQ(t0, 0.5f);
    EXPECT_FLOAT_EQ(t1, 0.5f);

    std::mt19937 rng(29);
    for (int i = 0; i < 300; ++i) {
        const EnEdgeTriangle kRandom{RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        const EnPoint3 kPoint = RandomPoint(rng, 3.0f);
        const f32 fPoint = EnSquaredDistance::PointTriangle(kPoint, kRandom, &t0, &t1);
        const double fSampled = SampledPointTriangle(kPoint, kRandom);
        EXPECT_NEAR(fPoint, fSampled, 1e-4 * (1.0 + fSampled) + 2e-3 * std::sqrt(fSampled)) << i;
        EXPECT_NEAR((kRandom.m_kOrigin + kRandom.m_kEdge0 * t0 + kRandom.m_kEdge1 * t1 - kPoint).SqrLength(), fPoint,
                    1e-4f * (1.0f + fPoint))
            << i;

        // Segments and parallelograms against the exact point distance along them.
        const EnLineSegment kSegment{RandomPoint(rng, 3.0f), RandomPoint(rng, 2.0f)};
        f32 fBest = FLT_MAX;
        for (int k = 0; k <= 2000; ++k)
            fBest = std::min(fBest, EnSquaredDistance::PointTriangle(kSegment.GetPoint(k / 2000.0f), kRandom, &t0,
                                                                     &t1));
        const f32 fSegment = EnSquaredDistance::SegmentTriangle(kSegment, kRandom, &s, &t0, &t1);
        EXPECT_LE(fSegment, fBest + 1e-4f * (1.0f + fBest)) << i;
        EXPECT_GE(fSegment, fBest - 2e-3f * (1.0f + std::sqrt(fBest))) << i;
        const EnPoint3 kGap = kSegment.GetPoint(s) - (kRandom.m_kOrigin + kRandom.m_kEdge0 * t0 + kRandom.m_kEdge1 * t1);
        EXPECT_NEAR(kGap.SqrLength(), fSegment, 1e-3f * (1.0f + fSegment)) << i;

        const EnParallelogram kSide{RandomPoint(rng, 3.0f), RandomPoint(rng, 2.0f), RandomPoint(rng, 2.0f)};
        f32 p0 = 0.0f, p1 = 0.0f, a = 0.0f, b = 0.0f;
        const f32 fBoth = EnSquaredDistance::TriangleParallelogram(kRandom, kSide, &t0, &t1, &p0, &p1);
        fBest = FLT_MAX;
        for (int k = 0; k <= 200; ++k)
            fBest = std::min(fBest, EnSquaredDistance::SegmentTriangle(
                                        EnLineSegment{kSide.m_kOrigin + kSide.m_kEdge1 * (k / 200.0f), kSide.m_kEdge0},
                                        kRandom, &s, &a, &b));
        EXPECT_LE(fBoth, fBest + 1e-4f * (1.0f + fBest)) << i;
        EXPECT_GE(fBoth, fBest - 2e-2f * (1.0f + std::sqrt(fBest))) << i;
    }
}
