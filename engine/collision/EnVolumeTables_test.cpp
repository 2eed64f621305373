// The whole dispatch tables end to end: every pair of the five volumes and every volume against a moving triangle,
// seeded random moving pairs against a brute-force sampler of the exact distance; then the triangle routines' own
// cases.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnPairTests.h"
#include "engine/collision/EnSquaredDistance.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
EnPoint3 Vec(f32 x, f32 y, f32 z) { return EnPoint3(x, y, z); }

// A shape at one time for the sampler: a core (point, segment, box or triangle) with a radius, or a half-space.
struct Shape
{
    enum EKind
    {
        SEGMENT,
        BOX,
        TRIANGLE,
        HALFSPACE
    } eKind = SEGMENT;
    EnLineSegment kSegment;
    EnOrientedBox kBox;
    EnPoint3 akVertex[3];
    EnPlane kPlane;
    f32 fRadius = 0.0f;
};

// The shapes of a volume moved by kVelocity * fTime and grown by fGrow (a union gives one shape per child).
void Shapes(const EnBoundingVolume& kVolume, const EnPoint3& kVelocity, f32 fTime, f32 fGrow,
            std::vector<Shape>& kOut)
{
    const EnPoint3 kMove = kVelocity * fTime;
    Shape k;
    switch (kVolume.Type()) {
    case EnBoundingVolume::TYPE_SPHERE: {
        const EnSphereBV& kSphere = static_cast<const EnSphereBV&>(kVolume);
        k.kSegment = EnLineSegment{kSphere.m_kCenter + kMove, EnPoint3::ZERO};
        k.fRadius = kSphere.m_fRadius + fGrow;
        break;
    }
    case EnBoundingVolume::TYPE_CAPSULE: {
        const EnCapsuleBV& kCapsule = static_cast<const EnCapsuleBV&>(kVolume);
        k.kSegment = EnLineSegment{kCapsule.m_kSegmentOrigin + kMove, kCapsule.m_kSegmentDirection};
        k.fRadius = kCapsule.m_fRadius + fGrow;
        break;
    }
    case EnBoundingVolume::TYPE_BOX: {
        k.eKind = Shape::BOX;
        k.kBox = static_cast<const EnBoxBV&>(kVolume).GetBox();
        k.kBox.m_kCenter += kMove;
        for (f32& f : k.kBox.m_afExtent)
            f = std::max(0.0f, f + fGrow);
        break;
    }
    case EnBoundingVolume::TYPE_HALFSPACE: {
        k.eKind = Shape::HALFSPACE;
        k.kPlane = static_cast<const EnHalfSpaceBV&>(kVolume).m_kPlane;
        k.kPlane.m_fConstant += k.kPlane.m_kNormal.Dot(kMove) - fGrow;
        break;
    }
    case EnBoundingVolume::TYPE_UNION: {
        const EnUnionBV& kUnion = static_cast<const EnUnionBV&>(kVolume);
        for (u32 i = 0; i < kUnion.GetSize(); ++i)
            Shapes(*kUnion.GetBoundingVolume(i), kVelocity, fTime, fGrow, kOut);
        return;
    }
    }
    kOut.push_back(k);
}

// The twelve edges of a box.
std::array<EnLineSegment, 12> Edges(const EnOrientedBox& kBox)
{
    std::array<EnLineSegment, 12> kEdges;
    u32 uEdge = 0;
    for (u32 i = 0; i < 3; ++i) {
        const u32 j = (i + 1) % 3;
        const u32 k = (i + 2) % 3;
        for (f32 sj : {-1.0f, 1.0f})
            for (f32 sk : {-1.0f, 1.0f})
                kEdges[uEdge++] = EnLineSegment{
                    kBox.m_kCenter - kBox.m_akAxis[i] * kBox.m_afExtent[i] +
                        kBox.m_akAxis[j] * (sj * kBox.m_afExtent[j]) + kBox.m_akAxis[k] * (sk * kBox.m_afExtent[k]),
                    kBox.m_akAxis[i] * (2.0f * kBox.m_afExtent[i])};
    }
    return kEdges;
}

// The greatest signed distance n . x - d over a shape's core.
f32 Reach(const EnPlane& kPlane, const Shape& k)
{
    switch (k.eKind) {
    case Shape::SEGMENT:
        return std::max(kPlane.Distance(k.kSegment.m_kOrigin), kPlane.Distance(k.kSegment.GetPoint(1.0f)));
    case Shape::BOX: {
        f32 f = kPlane.Distance(k.kBox.m_kCenter);
        for (u32 i = 0; i < 3; ++i)
            f += k.kBox.m_afExtent[i] * std::fabs(kPlane.m_kNormal.Dot(k.kBox.m_akAxis[i]));
        return f;
    }
    case Shape::TRIANGLE:
        return std::max({kPlane.Distance(k.akVertex[0]), kPlane.Distance(k.akVertex[1]),
                         kPlane.Distance(k.akVertex[2])});
    case Shape::HALFSPACE:
        break;
    }
    return 0.0f;
}

// The exact gap between two shapes' surfaces (at most 0 when they meet).
f32 ShapeGap(const Shape& a, const Shape& b)
{
    if (b.eKind == Shape::HALFSPACE && a.eKind != Shape::HALFSPACE)
        return ShapeGap(b, a);
    if (a.eKind == Shape::HALFSPACE) {
        if (b.eKind != Shape::HALFSPACE)
            return -Reach(a.kPlane, b) - b.fRadius;
        // Half-spaces that are not opposite always meet.
        if (a.kPlane.m_kNormal.Dot(b.kPlane.m_kNormal) > -0.999999f)
            return -1.0f;
        return a.kPlane.m_fConstant + b.kPlane.m_fConstant;
    }
    if (a.eKind > b.eKind)
        return ShapeGap(b, a);
    f32 s = 0.0f, u = 0.0f, v = 0.0f, afB[3];
    f32 d2 = 0.0f;
    const EnEdgeTriangle kTriangle =
        EnEdgeTriangle::FromVertices(b.akVertex[0], b.akVertex[1], b.akVertex[2]);
    // From a segment, the distance is measured again between the two closest points the parameters give: the
    // squared sum cancels and is noisy near 0.
    if (a.eKind == Shape::SEGMENT && b.eKind == Shape::SEGMENT) {
        EnSquaredDistance::SegmentSegment(a.kSegment, b.kSegment, &s, &u);
        d2 = (a.kSegment.GetPoint(s) - b.kSegment.GetPoint(u)).SqrLength();
    } else if (a.eKind == Shape::SEGMENT && b.eKind == Shape::BOX) {
        d2 = EnSquaredDistance::SegmentBox(a.kSegment, b.kBox, &s, afB);
        d2 = (a.kSegment.GetPoint(s) - (b.kBox.m_kCenter + b.kBox.m_akAxis[0] * afB[0] +
                                         b.kBox.m_akAxis[1] * afB[1] + b.kBox.m_akAxis[2] * afB[2]))
                 .SqrLength();
    } else if (a.eKind == Shape::SEGMENT) {
        EnSquaredDistance::SegmentTriangle(a.kSegment, kTriangle, &s, &u, &v);
        d2 = (a.kSegment.GetPoint(s) - (kTriangle.m_kOrigin + kTriangle.m_kEdge0 * u + kTriangle.m_kEdge1 * v))
                 .SqrLength();
    } else if (b.eKind == Shape::BOX) {
        // Two convex solids meet, or come closest, along an edge of one of them.
        d2 = FLT_MAX;
        for (const EnLineSegment& k : Edges(a.kBox))
            d2 = std::min(d2, EnSquaredDistance::SegmentBox(k, b.kBox, &s, afB));
        for (const EnLineSegment& k : Edges(b.kBox))
            d2 = std::min(d2, EnSquaredDistance::SegmentBox(k, a.kBox, &s, afB));
    } else {
        d2 = FLT_MAX;
        for (const EnLineSegment& k : Edges(a.kBox))
            d2 = std::min(d2, EnSquaredDistance::SegmentTriangle(k, kTriangle, &s, &u, &v));
        for (u32 i = 0; i < 3; ++i)
            d2 = std::min(d2, EnSquaredDistance::SegmentBox(
                                  EnLineSegment{b.akVertex[i], b.akVertex[(i + 1) % 3] - b.akVertex[i]}, a.kBox, &s,
                                  afB));
    }
    // A sum that cancels can come out a little below 0.
    return std::sqrt(std::max(0.0f, d2)) - a.fRadius - b.fRadius;
}

// What one random pair holds: two volumes, or a volume and a triangle.
struct Pair
{
    std::unique_ptr<EnBoundingVolume> pkA;
    std::unique_ptr<EnBoundingVolume> pkB; // null for a triangle
    EnPoint3 akVertex[3];
    EnPoint3 kVelocityA, kVelocityB;

    // The shapes at time 0 grown by fGrow; each sample moves them.
    void Prepare(f32 fGrow, std::vector<Shape>& kA, std::vector<Shape>& kB) const
    {
        kA.clear();
        kB.clear();
        Shapes(*pkA, EnPoint3::ZERO, 0.0f, pkB ? 0.5f * fGrow : fGrow, kA);
        if (pkB) {
            Shapes(*pkB, EnPoint3::ZERO, 0.0f, 0.5f * fGrow, kB);
        } else {
            Shape k;
            k.eKind = Shape::TRIANGLE;
            for (u32 i = 0; i < 3; ++i)
                k.akVertex[i] = akVertex[i];
            kB.push_back(k);
        }
    }
    static void Move(Shape& k, const EnPoint3& kMove)
    {
        k.kSegment.m_kOrigin += kMove;
        k.kBox.m_kCenter += kMove;
        for (EnPoint3& kVertex : k.akVertex)
            kVertex += kMove;
        k.kPlane.m_fConstant += k.kPlane.m_kNormal.Dot(kMove);
    }
    // The first of 2,000 samples over [0, t] from sample iFrom on where the shapes grown by fGrow meet; -1 when
    // none.
    f32 SampledFirstContact(f32 fSpan, f32 fGrow, int iFrom = 0) const
    {
        std::vector<Shape> kA, kB;
        Prepare(fGrow, kA, kB);
        for (int i = iFrom; i <= 2000; ++i) {
            const f32 fSample = fSpan * f32(i) / 2000.0f;
            f32 fBest = FLT_MAX;
            for (Shape a : kA) {
                Move(a, kVelocityA * fSample);
                for (Shape b : kB) {
                    Move(b, kVelocityB * fSample);
                    fBest = std::min(fBest, ShapeGap(a, b));
                }
            }
            if (fBest <= 0.0f)
                return fSample;
        }
        return -1.0f;
    }
    // How far the point lies outside the farther of the two volumes at the time.
    f32 PointGap(const EnPoint3& kPoint, f32 fTime) const
    {
        std::vector<Shape> kA, kB;
        Prepare(0.0f, kA, kB);
        Shape kProbe;
        kProbe.kSegment = EnLineSegment{kPoint, EnPoint3::ZERO};
        auto Side = [&](std::vector<Shape>& kShapes, const EnPoint3& kVelocity) {
            f32 fBest = FLT_MAX;
            for (Shape& k : kShapes) {
                Move(k, kVelocity * fTime);
                fBest = std::min(fBest, ShapeGap(kProbe, k));
            }
            return fBest;
        };
        return std::max(Side(kA, kVelocityA), Side(kB, kVelocityB));
    }
    bool Test(f32 fSpan, bool bMirror) const
    {
        if (!pkB)
            return EnBoundingVolume::TestTriangle(fSpan, pkA.get(), kVelocityA, akVertex[0], akVertex[1],
                                                  akVertex[2], kVelocityB);
        return bMirror ? EnBoundingVolume::Test(fSpan, pkB.get(), kVelocityB, pkA.get(), kVelocityA)
                       : EnBoundingVolume::Test(fSpan, pkA.get(), kVelocityA, pkB.get(), kVelocityB);
    }
    bool Find(f32 fSpan, f32& fTime, EnPoint3& kPoint, EnPoint3& kNormalA, EnPoint3& kNormalB) const
    {
        if (!pkB)
            return EnBoundingVolume::FindTriangle(fSpan, pkA.get(), kVelocityA, akVertex[0], akVertex[1],
                                                  akVertex[2], kVelocityB, fTime, kPoint, true, kNormalA, kNormalB);
        return EnBoundingVolume::Find(fSpan, pkA.get(), kVelocityA, pkB.get(), kVelocityB, fTime, kPoint, true,
                                      kNormalA, kNormalB);
    }
};

// The boxes of a volume: itself, or a union's boxes.
void Boxes(EnBoundingVolume* pk, std::vector<EnBoundingVolume*>& kOut)
{
    if (pk->Type() == EnBoundingVolume::TYPE_BOX)
        kOut.push_back(pk);
    if (pk->Type() == EnBoundingVolume::TYPE_UNION)
        for (u32 i = 0; i < static_cast<EnUnionBV*>(pk)->GetSize(); ++i)
            Boxes(static_cast<EnUnionBV*>(pk)->GetBoundingVolume(i), kOut);
}

// Pinned by the written rule: a box against a triangle is tested on thirteen fixed axes without the relative velocity's, so
// a pair whose box passes them can test true without ever meeting.
bool PinnedBoxTriangleTest(const Pair& k, f32 fSpan)
{
    std::vector<EnBoundingVolume*> kBoxes;
    Boxes(k.pkA.get(), kBoxes);
    for (EnBoundingVolume* pkBox : kBoxes)
        if (!k.pkB && TestBoxTriangle(fSpan, pkBox, k.kVelocityA, k.akVertex[0], k.akVertex[1], k.akVertex[2],
                                      k.kVelocityB))
            return true;
    return false;
}

// Pinned by the written rules: a box pair's (or a box and triangle's) find takes the latest entry time without re-checking
// the other axes, so a child pair that never meets can give a union an earlier contact.
bool PinnedBoxFind(const Pair& k, f32 fSpan, f32 fTime)
{
    std::vector<EnBoundingVolume*> kBoxesA, kBoxesB;
    Boxes(k.pkA.get(), kBoxesA);
    if (k.pkB)
        Boxes(k.pkB.get(), kBoxesB);
    for (EnBoundingVolume* pkA : kBoxesA) {
        f32 fFound = -1.0f;
        EnPoint3 kPoint, kNormalA, kNormalB;
        if (!k.pkB) {
            if (FindBoxTriangle(fSpan, pkA, k.kVelocityA, k.akVertex[0], k.akVertex[1], k.akVertex[2], k.kVelocityB,
                                fFound, kPoint, false, kNormalA, kNormalB) &&
                fFound == fTime)
                return true;
            continue;
        }
        // Either order: a union hands its child first.
        for (EnBoundingVolume* pkB : kBoxesB) {
            if (TestBoxBox(fSpan, pkA, k.kVelocityA, pkB, k.kVelocityB))
                continue;
            if (FindBoxBox(fSpan, pkA, k.kVelocityA, pkB, k.kVelocityB, fFound, kPoint, false, kNormalA, kNormalB) &&
                fFound == fTime)
                return true;
            if (FindBoxBox(fSpan, pkB, k.kVelocityB, pkA, k.kVelocityA, fFound, kPoint, false, kNormalA, kNormalB) &&
                fFound == fTime)
                return true;
        }
    }
    return false;
}

class EnVolumeTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    EnPoint3 Point(f32 fRange)
    {
        std::uniform_real_distribution<f32> k(-fRange, fRange);
        return Vec(k(m_kRandom), k(m_kRandom), k(m_kRandom));
    }
    f32 Size() { return std::uniform_real_distribution<f32>(0.3f, 1.5f)(m_kRandom); }
    EnPoint3 Direction()
    {
        EnPoint3 k = Point(1.0f);
        return k.Normalize() > 0.0f ? k : Vec(1, 0, 0);
    }
    EnBoundingVolume* Volume(i32 iType)
    {
        switch (iType) {
        case EnBoundingVolume::TYPE_SPHERE:
            return new EnSphereBV(Point(3.0f), Size());
        case EnBoundingVolume::TYPE_BOX: {
            EnOrientedBox kBox;
            kBox.m_kCenter = Point(3.0f);
            kBox.m_akAxis[0] = Direction();
            kBox.m_akAxis[1] = kBox.m_akAxis[0].Cross(Direction());
            if (kBox.m_akAxis[1].Normalize() == 0.0f)
                kBox.m_akAxis[1] = Vec(0, 1, 0);
            kBox.m_akAxis[2] = kBox.m_akAxis[0].Cross(kBox.m_akAxis[1]);
            for (f32& f : kBox.m_afExtent)
                f = Size();
            EnBoxBV* pk = new EnBoxBV;
            pk->SetBox(kBox);
            return pk;
        }
        case EnBoundingVolume::TYPE_CAPSULE: {
            EnCapsuleBV* pk = new EnCapsuleBV;
            pk->m_kCenter = Point(3.0f);
            pk->m_kAxis = Direction();
            pk->m_fRadius = Size() * 0.7f;
            pk->m_fExtent = pk->m_fRadius + Size();
            pk->UpdateSegment();
            return pk;
        }
        case EnBoundingVolume::TYPE_UNION: {
            EnUnionBV* pk = new EnUnionBV;
            pk->AddBoundingVolume(Volume(EnBoundingVolume::TYPE_SPHERE));
            pk->AddBoundingVolume(Volume(EnBoundingVolume::TYPE_BOX));
            return pk;
        }
        case EnBoundingVolume::TYPE_HALFSPACE: {
            // Upward or downward planes, so that two half-spaces can also be opposite.
            EnHalfSpaceBV* pk = new EnHalfSpaceBV;
            const bool bUp = std::uniform_int_distribution<int>(0, 1)(m_kRandom) == 0;
            pk->m_kPlane = EnPlane(bUp ? Vec(0, 1, 0) : Vec(0, -1, 0), Point(4.0f).m_fX);
            if (std::uniform_int_distribution<int>(0, 3)(m_kRandom) == 0)
                pk->m_kPlane.m_kNormal = Direction();
            return pk;
        }
        }
        return nullptr;
    }

    std::mt19937 m_kRandom{138};
    EnTestEngineScope m_kEngine;
};

const i32 TYPES[] = {EnBoundingVolume::TYPE_SPHERE, EnBoundingVolume::TYPE_BOX, EnBoundingVolume::TYPE_CAPSULE,
                     EnBoundingVolume::TYPE_UNION, EnBoundingVolume::TYPE_HALFSPACE};
const char* Name(i32 iType)
{
    switch (iType) {
    case EnBoundingVolume::TYPE_SPHERE:
        return "sphere";
    case EnBoundingVolume::TYPE_BOX:
        return "box";
    case EnBoundingVolume::TYPE_CAPSULE:
        return "capsule";
    case EnBoundingVolume::TYPE_UNION:
        return "union";
    case EnBoundingVolume::TYPE_HALFSPACE:
        return "half-space";
    }
    return "triangle";
}
} // namespace

TEST_F(EnVolumeTablesTest, EveryPairAgreesWithASamplerOfTheExactDistance)
{
    const f32 fSpan = 1.0f;
    for (u32 uA = 0; uA < 5; ++uA) {
        // The second of each unordered pair, then the triangle (-1).
        for (i32 iB = i32(uA); iB <= 5; ++iB) {
            const i32 iTypeA = TYPES[uA];
            const i32 iTypeB = iB < 5 ? TYPES[iB] : -1;
            const std::string kName = std::string(Name(iTypeA)) + " against " + Name(iTypeB);
            int iCount = 0;
            int iContacts = 0;
            for (int i = 0; i < 1000; ++i) {
                Pair k;
                k.pkA.reset(Volume(iTypeA));
                if (iTypeB >= 0)
                    k.pkB.reset(Volume(iTypeB));
                else
                    for (EnPoint3& kVertex : k.akVertex)
                        kVertex = Point(3.0f);
                k.kVelocityA = i % 7 == 0 ? EnPoint3::ZERO : Point(4.0f);
                k.kVelocityB = i % 11 == 0 ? EnPoint3::ZERO : Point(4.0f);
                // Near-grazing pairs are left to the routines' tolerances. Each later search starts where the
                // shapes grown more first met.
                auto Index = [&](f32 f) { return f < 0.0f ? 2001 : int(f / fSpan * 2000.0f + 0.5f); };
                const f32 fLoose = k.SampledFirstContact(fSpan, 0.02f);
                const f32 fEarly = k.SampledFirstContact(fSpan, 2e-3f, Index(fLoose));
                const f32 fSampled = k.SampledFirstContact(fSpan, 0.0f, Index(fEarly));
                const f32 fLate = k.SampledFirstContact(fSpan, -2e-3f, Index(fSampled));
                if ((fLoose < 0.0f) != (k.SampledFirstContact(fSpan, -0.02f, Index(fLate)) < 0.0f))
                    continue;
                ++iCount;
                const bool bExpected = fSampled >= 0.0f;
                iContacts += bExpected;
                const bool bTest = k.Test(fSpan, false);
                if (bTest && !bExpected && PinnedBoxTriangleTest(k, fSpan))
                    continue;
                EXPECT_EQ(bTest, bExpected) << kName << " " << i;
                if (k.pkB) {
                    EXPECT_EQ(k.Test(fSpan, true), bTest) << kName << " " << i << ": Test(a, b) is Test(b, a)";
                }
                f32 fTime = -1.0f;
                EnPoint3 kPoint, kNormalA, kNormalB;
                const bool bFind = k.Find(fSpan, fTime, kPoint, kNormalA, kNormalB);
                if (!bExpected)
                    continue;
                EXPECT_TRUE(bFind) << kName << " " << i;
                if (!bFind)
                    continue;
                // Where the first contact is ill-conditioned (a grazing approach) the time is only as sure as the
                // gap: it lies between the first contacts of the shapes grown and shrunk by 2e-3.
                if (fTime < fEarly - 1e-3f * fSpan && PinnedBoxFind(k, fSpan, fTime))
                    continue;
                EXPECT_GE(fTime, fEarly - 1e-3f * fSpan) << kName << " " << i;
                EXPECT_LE(fTime, (fLate < 0.0f ? fSpan : fLate) + 1e-3f * fSpan) << kName << " " << i;
                // A contact after the start lies on (within 1e-3 of) both volumes at its time.
                if (fEarly > 0.0f) {
                    EXPECT_LE(k.PointGap(kPoint, fTime), 1e-3f) << kName << " " << i;
                }
            }
            EXPECT_GT(iCount, 800) << kName;
            EXPECT_GT(iContacts, 50) << kName;
            EXPECT_LT(iContacts, iCount - 50) << kName;
        }
    }
}

TEST_F(EnVolumeTablesTest, BoxAgainstTriangleCases)
{
    EnBoxBV kBox; // unit extents at the origin
    const EnPoint3 kZero = EnPoint3::ZERO;
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalBox, kNormalTriangle;

    // The centre in the triangle's plane inside it, at rest: time 0, midway between the centre and the centroid.
    const EnPoint3 a0 = Vec(-1, -1, 0), a1 = Vec(3, -1, 0), a2 = Vec(-1, 3, 0);
    EXPECT_TRUE(TestBoxTriangle(1.0f, &kBox, kZero, a0, a1, a2, kZero));
    ASSERT_TRUE(FindBoxTriangle(1.0f, &kBox, kZero, a0, a1, a2, kZero, fTime, kPoint, true, kNormalBox,
                                kNormalTriangle));
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_NEAR((kPoint - Vec(1.0f / 6.0f, 1.0f / 6.0f, 0)).Length(), 0.0f, 1e-6f);
    EXPECT_EQ(kNormalTriangle, Vec(0, 0, 1)) << "N / |N| in the winding order";
    EXPECT_EQ(kNormalBox, -kNormalTriangle);

    // Beyond the face x = 1 and moving away: both false.
    const EnPoint3 b0 = Vec(3, -1, -1), b1 = Vec(3, 1, -1), b2 = Vec(3, 0, 1);
    EXPECT_FALSE(TestBoxTriangle(1.0f, &kBox, kZero, b0, b1, b2, Vec(1, 0, 0)));
    EXPECT_FALSE(FindBoxTriangle(1.0f, &kBox, kZero, b0, b1, b2, Vec(1, 0, 0), fTime, kPoint, true, kNormalBox,
                                 kNormalTriangle));

    // Approaching the face x = 1 with vertex 1 leading: its entry time and its place then.
    const EnPoint3 c0 = Vec(4, -0.5f, 0), c1 = Vec(3, 0, 0.2f), c2 = Vec(4.3f, 0.6f, 0.5f);
    ASSERT_TRUE(FindBoxTriangle(2.0f, &kBox, kZero, c0, c1, c2, Vec(-2, 0, 0), fTime, kPoint, false, kNormalBox,
                                kNormalTriangle));
    EXPECT_NEAR(fTime, 1.0f, 1e-6f);
    EXPECT_NEAR((kPoint - Vec(1, 0, 0.2f)).Length(), 0.0f, 1e-6f);

    // The plane reaching a corner first: that corner at the contact time.
    const EnPoint3 d0 = Vec(6, 0, 0), d1 = Vec(0, 6, 0), d2 = Vec(0, 0, 6);
    ASSERT_TRUE(FindBoxTriangle(1.0f, &kBox, Vec(1, 1, 1), d0, d1, d2, kZero, fTime, kPoint, true, kNormalBox,
                                kNormalTriangle));
    EXPECT_NEAR(fTime, 1.0f, 1e-5f);
    EXPECT_NEAR((kPoint - Vec(2, 2, 2)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR((kNormalTriangle - Vec(1, 1, 1) * (1.0f / std::sqrt(3.0f))).Length(), 0.0f, 1e-6f);

    // A degenerate triangle (N of length at most 1e-6) gives zero normals.
    ASSERT_TRUE(FindBoxTriangle(1.0f, &kBox, kZero, Vec(0, 0, 0), Vec(0.5f, 0, 0), Vec(1, 0, 0), kZero, fTime,
                                kPoint, true, kNormalBox, kNormalTriangle));
    EXPECT_EQ(kNormalTriangle, kZero);
    EXPECT_EQ(kNormalBox, kZero);

    // Two axes with equal entry times: the lower code (here the box's face, axis A0) keeps the contact, and its
    // point is the vertex nearest that face.
    const EnPoint3 e0 = Vec(3, 0, 0), e1 = Vec(4, 1, 0), e2 = Vec(4, 0, 1);
    ASSERT_TRUE(FindBoxTriangle(1.0f, &kBox, kZero, e0, e1, e2, Vec(-2, 0, 0), fTime, kPoint, false, kNormalBox,
                                kNormalTriangle));
    EXPECT_NEAR(fTime, 1.0f, 1e-6f);
    EXPECT_NEAR((kPoint - Vec(1, 0, 0)).Length(), 0.0f, 1e-6f);
}

TEST_F(EnVolumeTablesTest, SpheresCapsulesUnionsAndHalfSpacesAgainstTriangles)
{
    const EnPoint3 kZero = EnPoint3::ZERO;
    const EnPoint3 t0 = Vec(-2, -2, 0), t1 = Vec(4, -2, 0), t2 = Vec(-2, 4, 0);
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalVolume, kNormalTriangle;

    // A sphere at rest over a triangle at rest: the point distance decides; the find gives up without motion.
    EnSphereBV kSphere(Vec(0, 0, 1.5f), 1.0f);
    EXPECT_FALSE(TestSphereTriangle(1.0f, &kSphere, kZero, t0, t1, t2, kZero));
    EXPECT_FALSE(FindSphereTriangle(1.0f, &kSphere, kZero, t0, t1, t2, kZero, fTime, kPoint, true, kNormalVolume,
                                    kNormalTriangle));
    // Falling onto it: first contact at 0.5, the point on the face below, the normals the face's.
    ASSERT_TRUE(FindSphereTriangle(1.0f, &kSphere, Vec(0, 0, -1), t0, t1, t2, kZero, fTime, kPoint, true,
                                   kNormalVolume, kNormalTriangle));
    EXPECT_NEAR(fTime, 0.5f, 1e-3f);
    EXPECT_NEAR((kPoint - Vec(0, 0, 0)).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(kNormalVolume, Vec(0, 0, -1));
    EXPECT_EQ(kNormalTriangle, -kNormalVolume);
    // Overlapping now: time 0 and the closest point.
    kSphere.m_kCenter = Vec(0, 0, 0.5f);
    ASSERT_TRUE(FindSphereTriangle(1.0f, &kSphere, kZero, t0, t1, t2, kZero, fTime, kPoint, false, kNormalVolume,
                                   kNormalTriangle));
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_EQ(kPoint, Vec(0, 0, 0));

    // A capsule moving parallel to the plane, away from it, is rejected; lowered onto it, it meets.
    EnCapsuleBV kCapsule;
    kCapsule.m_kCenter = Vec(0, 0, 3);
    kCapsule.m_kAxis = Vec(1, 0, 0);
    kCapsule.m_fExtent = 2.0f;
    kCapsule.SetRadius(0.5f);
    EXPECT_FALSE(TestCapsuleTriangle(1.0f, &kCapsule, Vec(5, 0, 1), t0, t1, t2, kZero));
    EXPECT_TRUE(TestCapsuleTriangle(1.0f, &kCapsule, Vec(0, 0, -3), t0, t1, t2, kZero));
    ASSERT_TRUE(FindCapsuleTriangle(1.0f, &kCapsule, Vec(0, 0, -5), t0, t1, t2, kZero, fTime, kPoint, true,
                                    kNormalVolume, kNormalTriangle));
    EXPECT_NEAR(fTime, 0.5f, 1e-3f);

    // A union reports its child that met.
    EnUnionBV kUnion;
    kUnion.AddBoundingVolume(new EnSphereBV(Vec(20, 0, 0), 1.0f));
    kUnion.AddBoundingVolume(new EnSphereBV(Vec(0, 0, 3), 1.0f));
    EXPECT_TRUE(EnBoundingVolume::TestTriangle(1.0f, &kUnion, Vec(0, 0, -4), t0, t1, t2, kZero));
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    ASSERT_TRUE(EnBoundingVolume::FindTriangle(1.0f, &kUnion, Vec(0, 0, -4), t0, t1, t2, kZero, fTime, kPoint, true,
                                               kNormalVolume, kNormalTriangle));
    EXPECT_NEAR(fTime, 0.5f, 1e-3f);

    // A half-space y >= 1 and a triangle below whose vertices 0 and 1 are equally close: vertex 0 at the contact.
    EnHalfSpaceBV kHalfSpace;
    kHalfSpace.m_kPlane = EnPlane(Vec(0, 1, 0), 1.0f);
    const EnPoint3 h0 = Vec(0, -1, 0), h1 = Vec(2, -1, 0), h2 = Vec(1, -3, 0);
    EXPECT_FALSE(TestHalfSpaceTriangle(1.0f, &kHalfSpace, kZero, h0, h1, h2, Vec(0, 1, 0)));
    EXPECT_TRUE(TestHalfSpaceTriangle(2.0f, &kHalfSpace, kZero, h0, h1, h2, Vec(0, 1, 0)));
    ASSERT_TRUE(FindHalfSpaceTriangle(4.0f, &kHalfSpace, kZero, h0, h1, h2, Vec(0, 1, 0), fTime, kPoint, true,
                                      kNormalVolume, kNormalTriangle));
    EXPECT_EQ(fTime, 2.0f);
    EXPECT_EQ(kPoint, Vec(0, 1, 0));
    EXPECT_EQ(kNormalTriangle, Vec(0, 1, 0));
    EXPECT_EQ(kNormalVolume, Vec(0, -1, 0));
}
