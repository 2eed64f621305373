// The sphere, capsule and union routines and their dispatch, against their rules and a brute-force time sampler.
#include "engine/collision/EnPairTests.h"

#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnContactTimeFinder.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
EnPoint3 P(f32 x, f32 y, f32 z) { return EnPoint3(x, y, z); }

EnCapsuleBV* MakeCapsule(const EnPoint3& kCenter, const EnPoint3& kAxis, f32 fExtent, f32 fRadius)
{
    EnCapsuleBV* pk = new EnCapsuleBV;
    pk->m_kCenter = kCenter;
    pk->m_kAxis = kAxis;
    pk->m_fExtent = fExtent;
    pk->SetRadius(fRadius);
    return pk;
}

class EnPairTestsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    EnTestEngineScope m_kEngine;
};

// The exact gap between the two volumes' surfaces at time fTime (negative when overlapping).
f32 Gap(const EnBoundingVolume& kA, const EnPoint3& kVA, const EnBoundingVolume& kB, const EnPoint3& kVB, f32 fTime)
{
    auto Core = [&](const EnBoundingVolume& k, const EnPoint3& kV, f32& fRadius) {
        if (k.Type() == EnBoundingVolume::TYPE_SPHERE) {
            const EnSphereBV& kSphere = static_cast<const EnSphereBV&>(k);
            fRadius = kSphere.m_fRadius;
            return EnLineSegment{kSphere.m_kCenter + kV * fTime, EnPoint3::ZERO};
        }
        const EnCapsuleBV& kCapsule = static_cast<const EnCapsuleBV&>(k);
        fRadius = kCapsule.m_fRadius;
        return EnLineSegment{kCapsule.m_kSegmentOrigin + kV * fTime, kCapsule.m_kSegmentDirection};
    };
    f32 fRadiusA = 0.0f;
    f32 fRadiusB = 0.0f;
    const EnLineSegment kCoreA = Core(kA, kVA, fRadiusA);
    const EnLineSegment kCoreB = Core(kB, kVB, fRadiusB);
    f32 s0 = 0.0f;
    f32 s1 = 0.0f;
    return std::sqrt(EnSquaredDistance::SegmentSegment(kCoreA, kCoreB, &s0, &s1)) - fRadiusA - fRadiusB;
}

// The first of 2,000 time samples over [0, t] with a gap below the tolerance; -1 when none.
f32 SampledFirstContact(const EnBoundingVolume& kA, const EnPoint3& kVA, const EnBoundingVolume& kB,
                        const EnPoint3& kVB, f32 fTime, f32 fTolerance)
{
    for (int i = 0; i <= 2000; ++i) {
        const f32 fSample = fTime * f32(i) / 2000.0f;
        if (Gap(kA, kVA, kB, kVB, fSample) <= fTolerance)
            return fSample;
    }
    return -1.0f;
}
} // namespace

TEST_F(EnPairTestsTest, SphereSphereCases)
{
    struct Case
    {
        const char* pcName;
        EnPoint3 kCenterA, kVelocityA, kCenterB, kVelocityB;
        f32 fSpan;
        bool bTest;
        f32 fTime;
        EnPoint3 kPoint, kNormalA;
    };
    const Case akCases[] = {
        {"touching at rest", P(0, 0, 0), P(0, 0, 0), P(2, 0, 0), P(0, 0, 0), 1.0f, true, 0.0f, P(1, 0, 0),
         P(1, 0, 0)},
        // Equal speeds count B as the slower: the point lies on B's surface facing A.
        {"overlapping at rest", P(0, 0, 0), P(0, 0, 0), P(1.5f, 0, 0), P(0, 0, 0), 1.0f, true, 0.0f,
         P(0.5f, 0, 0), P(1, 0, 0)},
        {"overlapping, B moving away", P(0, 0, 0), P(0, 0, 0), P(1.5f, 0, 0), P(1, 0, 0), 1.0f, true, 0.0f,
         P(1, 0, 0), P(1, 0, 0)},
        {"approaching, meeting at 1", P(0, 0, 0), P(1, 0, 0), P(6, 0, 0), P(-1, 0, 0), 2.0f, true, 2.0f,
         P(3, 0, 0), P(1, 0, 0)},
        {"approaching, meeting after the span", P(0, 0, 0), P(1, 0, 0), P(6, 0, 0), P(-1, 0, 0), 1.5f, false, 0.0f,
         P(0, 0, 0), P(0, 0, 0)},
        {"passing by", P(0, 0, 0), P(0, 0, 0), P(-5, 3, 0), P(1, 0, 0), 10.0f, false, 0.0f, P(0, 0, 0),
         P(0, 0, 0)},
        {"at rest apart", P(0, 0, 0), P(0, 0, 0), P(3, 0, 0), P(0, 0, 0), 10.0f, false, 0.0f, P(0, 0, 0),
         P(0, 0, 0)},
        {"coincident, approaching", P(0, 0, 0), P(1, 0, 0), P(0, 0, 0), P(0, 1, 0), 1.0f, true, 0.0f, P(0, 0, 0),
         P(1, 0, 0)},
    };
    for (const Case& k : akCases) {
        EnSphereBV kA(k.kCenterA, 1.0f);
        EnSphereBV kB(k.kCenterB, 1.0f);
        EXPECT_EQ(TestSphereSphere(k.fSpan, &kA, k.kVelocityA, &kB, k.kVelocityB), k.bTest) << k.pcName;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kNormalA, kNormalB;
        const bool bFind =
            FindSphereSphere(k.fSpan, &kA, k.kVelocityA, &kB, k.kVelocityB, fTime, kPoint, true, kNormalA, kNormalB);
        ASSERT_EQ(bFind, k.bTest) << k.pcName;
        if (!bFind)
            continue;
        EXPECT_NEAR(fTime, k.fTime, 1e-5f) << k.pcName;
        EXPECT_NEAR((kPoint - k.kPoint).Length(), 0.0f, 1e-5f) << k.pcName;
        EXPECT_NEAR((kNormalA - k.kNormalA).Length(), 0.0f, 1e-5f) << k.pcName;
        EXPECT_EQ(kNormalB, -kNormalA) << k.pcName;
    }
}

TEST_F(EnPairTestsTest, CapsuleCoreAndEquality)
{
    std::unique_ptr<EnCapsuleBV> pkCapsule(MakeCapsule(P(0, 0, 0), P(0, 1, 0), 3.0f, 1.0f));
    EXPECT_EQ(pkCapsule->m_kSegmentOrigin, P(0, -2, 0));
    EXPECT_EQ(pkCapsule->m_kSegmentOrigin + pkCapsule->m_kSegmentDirection, P(0, 2, 0));
    std::unique_ptr<EnCapsuleBV> pkOpposite(MakeCapsule(P(0, 0, 0), P(0, -1, 0), 3.0f, 1.0f));
    EXPECT_FALSE(pkCapsule->IsEqual(pkOpposite.get())) << "opposite axes give different core segments";
    std::unique_ptr<EnBoundingVolume> pkClone(pkCapsule->Clone());
    EXPECT_TRUE(pkCapsule->IsEqual(pkClone.get()));

    // A default capsule is a unit sphere: its core has zero length.
    EnCapsuleBV kDefault;
    EXPECT_EQ(kDefault.m_kSegmentDirection, EnPoint3::ZERO);
    EnSphereBV kSphere(P(2, 0, 0), 1.0f);
    EXPECT_TRUE(TestCapsuleSphere(1.0f, &kDefault, EnPoint3::ZERO, &kSphere, EnPoint3::ZERO));
    kSphere.m_kCenter = P(2.01f, 0, 0);
    EXPECT_FALSE(TestCapsuleSphere(1.0f, &kDefault, EnPoint3::ZERO, &kSphere, EnPoint3::ZERO));
}

TEST_F(EnPairTestsTest, CapsuleCases)
{
    struct Case
    {
        const char* pcName;
        EnPoint3 kVelocityCapsule;
        EnPoint3 kSphereCenter, kVelocitySphere;
        f32 fSpan;
        bool bTest;
    };
    // A capsule along y from (0, -2, 0) to (0, 2, 0), radius 1; spheres of radius 0.5.
    const Case akCases[] = {
        {"beside the core at rest", P(0, 0, 0), P(1.5f, 1, 0), P(0, 0, 0), 1.0f, true},
        {"beyond the cap at rest", P(0, 0, 0), P(0, 3.6f, 0), P(0, 0, 0), 1.0f, false},
        // The whole path is measured: a fast sphere crossing between two samples still meets.
        {"passing through between samples", P(0, 0, 0), P(-50, 0, 0), P(100, 0, 0), 1.0f, true},
        {"passing beside", P(0, 0, 0), P(-50, 0, 2), P(100, 0, 0), 1.0f, false},
        {"both moving, the capsule catching up", P(3, 0, 0), P(2, 0, 0), P(1, 0, 0), 1.0f, true},
        {"moving together apart", P(1, 0, 0), P(2, 0, 0), P(1, 0, 0), 5.0f, false},
        {"zero span, moving", P(0, 0, 0), P(1.5f, 0, 0), P(-1, 0, 0), 0.0f, true},
    };
    for (const Case& k : akCases) {
        std::unique_ptr<EnCapsuleBV> pkCapsule(MakeCapsule(P(0, 0, 0), P(0, 1, 0), 3.0f, 1.0f));
        EnSphereBV kSphere(k.kSphereCenter, 0.5f);
        EXPECT_EQ(TestCapsuleSphere(k.fSpan, pkCapsule.get(), k.kVelocityCapsule, &kSphere, k.kVelocitySphere),
                  k.bTest)
            << k.pcName;
    }

    // Parallel capsules at rest at exactly rA + rB.
    std::unique_ptr<EnCapsuleBV> pkA(MakeCapsule(P(0, 0, 0), P(0, 1, 0), 3.0f, 1.0f));
    std::unique_ptr<EnCapsuleBV> pkB(MakeCapsule(P(1.5f, 0, 0), P(0, 1, 0), 3.0f, 0.5f));
    EXPECT_TRUE(TestCapsuleCapsule(1.0f, pkA.get(), EnPoint3::ZERO, pkB.get(), EnPoint3::ZERO));
    pkB->m_kCenter = P(1.51f, 0, 0);
    pkB->UpdateSegment();
    EXPECT_FALSE(TestCapsuleCapsule(1.0f, pkA.get(), EnPoint3::ZERO, pkB.get(), EnPoint3::ZERO));
    // Swept: B crosses A within the span, and misses it when the span is too short.
    pkB->m_kCenter = P(10, 0, 0);
    pkB->UpdateSegment();
    EXPECT_TRUE(TestCapsuleCapsule(1.0f, pkA.get(), EnPoint3::ZERO, pkB.get(), P(-20, 0, 0)));
    EXPECT_FALSE(TestCapsuleCapsule(0.4f, pkA.get(), EnPoint3::ZERO, pkB.get(), P(-20, 0, 0)));
}

TEST_F(EnPairTestsTest, ContactTimeFinderStates)
{
    std::unique_ptr<EnCapsuleBV> pkCapsule(MakeCapsule(P(0, 0, 0), P(0, 1, 0), 3.0f, 1.0f));
    struct Case
    {
        const char* pcName;
        EnPoint3 kSphereCenter, kVelocityCapsule, kVelocitySphere;
        f32 fSpan;
        i32 iState;
        f32 fTime;
    };
    const Case akCases[] = {
        {"overlapping deeper than eps", P(1, 0, 0), P(0, 0, 0), P(0, 0, 0), 1.0f, 3, 0.0f},
        // f(0) = 0 exactly: within [0, 1.1920929e-7].
        {"touching at 0", P(1.5f, 0, 0), P(0, 0, 0), P(1, 0, 0), 1.0f, 2, 0.0f},
        {"equal velocities apart", P(3, 0, 0), P(1, 0, 0), P(1, 0, 0), 10.0f, 1, EnContactTimeFinder::MAX},
        {"moving apart", P(3, 0, 0), P(0, 0, 0), P(1, 0, 0), 10.0f, 1, EnContactTimeFinder::MAX},
        {"first contact after the span", P(3.5f, 0, 0), P(0, 0, 0), P(-1, 0, 0), 1.0f, 1, EnContactTimeFinder::MAX},
        {"first contact within the span", P(3.5f, 0, 0), P(0, 0, 0), P(-1, 0, 0), 3.0f, 2, 2.0f},
        {"passing at a distance", P(-5, 0, 3), P(0, 0, 0), P(1, 0, 0), 10.0f, 1, EnContactTimeFinder::MAX},
    };
    for (const Case& k : akCases) {
        EnSphereBV kSphere(k.kSphereCenter, 0.5f);
        EnCapsuleSphereContactFinder kFinder(*pkCapsule, kSphere, k.fSpan);
        kFinder.Search(k.kVelocityCapsule, k.kVelocitySphere);
        EXPECT_EQ(kFinder.GetState(), k.iState) << k.pcName;
        EXPECT_NEAR(kFinder.GetContactTime(), k.fTime, 1e-3f * (1.0f + k.fTime)) << k.pcName;
    }

    // The sphere centre exactly on the core at time 0.
    EnSphereBV kOnCore(P(0, 1, 0), 0.5f);
    EnCapsuleSphereContactFinder kFinder(*pkCapsule, kOnCore, 1.0f);
    kFinder.Search(EnPoint3::ZERO, EnPoint3::ZERO);
    EXPECT_EQ(kFinder.GetState(), EnContactTimeFinder::STATE_INTERSECTING);
    EXPECT_EQ(kFinder.GetContactNormal(), P(0, 0, 1));
    EXPECT_EQ(kFinder.GetContactPoint(), P(0, 1, 0));
}

TEST_F(EnPairTestsTest, RandomMovingPairsAgreeWithASampler)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<f32> kCoordinate(-4.0f, 4.0f);
    std::uniform_real_distribution<f32> kSize(0.2f, 1.5f);
    auto Point = [&]() { return P(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng)); };
    auto Volume = [&](bool bCapsule) -> EnBoundingVolume* {
        if (!bCapsule)
            return new EnSphereBV(Point(), kSize(rng));
        EnPoint3 kAxis = Point();
        kAxis.Normalize();
        const f32 fRadius = kSize(rng);
        return MakeCapsule(Point(), kAxis, fRadius + kSize(rng), fRadius);
    };
    const f32 fSpan = 1.0f;
    for (int iPair = 0; iPair < 3; ++iPair) {
        const bool bCapsuleA = iPair >= 1;
        const bool bCapsuleB = iPair >= 2;
        int iAgree = 0;
        int iCount = 0;
        for (int i = 0; i < 300; ++i) {
            std::unique_ptr<EnBoundingVolume> pkA(Volume(bCapsuleA));
            std::unique_ptr<EnBoundingVolume> pkB(Volume(bCapsuleB));
            const EnPoint3 kVA = i % 7 == 0 ? EnPoint3::ZERO : Point();
            const EnPoint3 kVB = Point();
            const f32 fGapNow = Gap(*pkA, kVA, *pkB, kVB, 0.0f);
            const f32 fSampled = SampledFirstContact(*pkA, kVA, *pkB, kVB, fSpan, 0.0f);
            // Near-grazing pairs are left to the routines' tolerances.
            const f32 fLoose = SampledFirstContact(*pkA, kVA, *pkB, kVB, fSpan, 0.02f);
            const f32 fStrict = SampledFirstContact(*pkA, kVA, *pkB, kVB, fSpan, -0.02f);
            if ((fLoose < 0.0f) != (fStrict < 0.0f))
                continue;
            ++iCount;
            const bool bExpected = fSampled >= 0.0f || fGapNow <= 0.0f;
            const bool bTest = EnBoundingVolume::Test(fSpan, pkA.get(), kVA, pkB.get(), kVB);
            const bool bMirror = EnBoundingVolume::Test(fSpan, pkB.get(), kVB, pkA.get(), kVA);
            EXPECT_EQ(bTest, bMirror) << iPair << " " << i;
            EXPECT_EQ(bTest, bExpected) << iPair << " " << i;
            iAgree += bTest == bExpected;
            f32 fTime = -1.0f;
            EnPoint3 kPoint, kNormalA, kNormalB;
            const bool bFind = EnBoundingVolume::Find(fSpan, pkA.get(), kVA, pkB.get(), kVB, fTime, kPoint, true,
                                                      kNormalA, kNormalB);
            if (!bExpected || !bFind)
                continue;
            EXPECT_NEAR(fTime, fSampled, 2e-3f * fSpan + 1e-3f) << iPair << " " << i;
        }
        EXPECT_GT(iCount, 200);
        EXPECT_EQ(iAgree, iCount);
    }
}

TEST_F(EnPairTestsTest, DispatchMirrorsAndUnionsRememberTheChild)
{
    // Sphere against capsule runs the capsule-sphere routine with the volumes and the normals exchanged.
    EnSphereBV kSphere(P(3, 0, 0), 1.0f);
    std::unique_ptr<EnCapsuleBV> pkCapsule(MakeCapsule(P(0, 0, 0), P(0, 1, 0), 3.0f, 1.0f));
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalSphere, kNormalCapsule;
    ASSERT_TRUE(EnBoundingVolume::Find(2.0f, &kSphere, P(-1, 0, 0), pkCapsule.get(), EnPoint3::ZERO, fTime, kPoint,
                                       true, kNormalSphere, kNormalCapsule));
    EXPECT_NEAR(fTime, 1.0f, 2e-3f);
    EXPECT_NEAR((kNormalSphere - P(-1, 0, 0)).Length(), 0.0f, 1e-3f) << "the sphere's normal comes first";
    EXPECT_EQ(kNormalCapsule, -kNormalSphere);

    // Children meeting at 0.3 and 0.1: the find reports 0.1 and that child.
    EnUnionBV kUnion;
    kUnion.AddBoundingVolume(new EnSphereBV(P(-4.3f, 0, 0), 1.0f));
    kUnion.AddBoundingVolume(new EnSphereBV(P(-4.1f, 0, 0), 1.0f));
    EnSphereBV kTarget(P(0, 0, 0), 1.0f);
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, &kTarget, EnPoint3::ZERO, &kUnion, P(7, 0, 0), fTime, kPoint, true,
                                       kNormalSphere, kNormalCapsule));
    EXPECT_NEAR(fTime, 2.1f / 7.0f, 1e-5f);
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    EXPECT_TRUE(EnBoundingVolume::Test(1.0f, &kTarget, EnPoint3::ZERO, &kUnion, P(7, 0, 0)));
    EXPECT_EQ(kUnion.GetHitIndex(), 0u) << "the test stops at the first child that meets";

    // Two unions: both indices name the children hit.
    EnUnionBV kOther;
    kOther.AddBoundingVolume(new EnSphereBV(P(50, 0, 0), 1.0f));
    kOther.AddBoundingVolume(new EnSphereBV(P(0, 0, 0), 1.0f));
    EXPECT_TRUE(EnBoundingVolume::Test(1.0f, &kUnion, P(7, 0, 0), &kOther, EnPoint3::ZERO));
    EXPECT_EQ(kUnion.GetHitIndex(), 0u);
    EXPECT_EQ(kOther.GetHitIndex(), 1u);
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, &kOther, EnPoint3::ZERO, &kUnion, P(7, 0, 0), fTime, kPoint, false,
                                       kNormalSphere, kNormalCapsule));
    EXPECT_NEAR(fTime, 2.1f / 7.0f, 1e-5f);
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    EXPECT_EQ(kOther.GetHitIndex(), 1u);
}

namespace
{
EnHalfSpaceBV* MakeHalfSpace(const EnPoint3& kNormal, f32 fConstant)
{
    EnHalfSpaceBV* pk = new EnHalfSpaceBV;
    pk->m_kPlane = EnPlane(kNormal, fConstant);
    return pk;
}
} // namespace

TEST_F(EnPairTestsTest, HalfSpaceAgainstSpheresAndCapsules)
{
    // y >= 0.
    std::unique_ptr<EnHalfSpaceBV> pkGround(MakeHalfSpace(P(0, 1, 0), 0.0f));
    struct Case
    {
        const char* pcName;
        EnPoint3 kCenter, kVelocity;
        f32 fSpan;
        bool bHit;
        f32 fTime;
        EnPoint3 kPoint;
    };
    // Spheres of radius 1 below the ground's plane.
    const Case akSpheres[] = {
        {"touching from outside", P(0, -1, 0), P(0, 0, 0), 1.0f, true, 0.0f, P(0, 0, 0)},
        {"inside", P(2, 3, 0), P(0, 0, 0), 1.0f, true, 0.0f, P(2, 0, 0)},
        {"moving parallel", P(0, -2, 0), P(5, 0, 0), 100.0f, false, 0.0f, P(0, 0, 0)},
        {"rising into it", P(0, -3, 0), P(0, 4, 0), 1.0f, true, 0.5f, P(0, 0, 0)},
        {"rising too slowly", P(0, -3, 0), P(0, 1, 0), 1.0f, false, 0.0f, P(0, 0, 0)},
    };
    for (const Case& k : akSpheres) {
        EnSphereBV kSphere(k.kCenter, 1.0f);
        EXPECT_EQ(EnBoundingVolume::Test(k.fSpan, &kSphere, k.kVelocity, pkGround.get(), EnPoint3::ZERO), k.bHit)
            << k.pcName;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kNormalSphere, kNormalGround;
        ASSERT_EQ(EnBoundingVolume::Find(k.fSpan, &kSphere, k.kVelocity, pkGround.get(), EnPoint3::ZERO, fTime,
                                         kPoint, true, kNormalSphere, kNormalGround),
                  k.bHit)
            << k.pcName;
        if (!k.bHit)
            continue;
        EXPECT_NEAR(fTime, k.fTime, 1e-6f) << k.pcName;
        EXPECT_NEAR((kPoint - k.kPoint).Length(), 0.0f, 1e-6f) << k.pcName;
        EXPECT_EQ(kNormalSphere, P(0, 1, 0)) << k.pcName;
        EXPECT_EQ(kNormalGround, P(0, -1, 0)) << k.pcName;
    }

    // Capsules of radius 0.5 and extent 1.5 (core of length 2).
    struct CapsuleCase
    {
        const char* pcName;
        EnPoint3 kCenter, kAxis, kVelocity;
        bool bHit;
        f32 fTime;
        EnPoint3 kPoint;
    };
    const CapsuleCase akCapsules[] = {
        {"core crossing the plane", P(0, 0.5f, 0), P(0, 1, 0), P(0, 0, 0), true, 0.0f, P(0, 0, 0)},
        // Both ends inside: the centre's sphere answers, the centre projected onto the plane.
        {"both ends inside", P(0, 1.25f, 0), P(0, 1, 0), P(0, 0, 0), true, 0.0f, P(0, 0, 0)},
        {"only the upper end within the radius", P(0, -1.5f, 0), P(0, -1, 0), P(0, 0, 0), true, 0.0f,
         P(0, 0, 0)},
        {"upright, rising", P(0, -3.5f, 0), P(0, 1, 0), P(0, 2, 0), true, 1.0f, P(0, 0, 0)},
        {"lying, rising: the middle meets", P(0, -2.5f, 0), P(1, 0, 0), P(0, 4, 0), true, 0.5f, P(0, 0, 0)},
        {"lying, falling", P(0, -2.5f, 0), P(1, 0, 0), P(0, -1, 0), false, 0.0f, P(0, 0, 0)},
    };
    for (const CapsuleCase& k : akCapsules) {
        std::unique_ptr<EnCapsuleBV> pkCapsule(MakeCapsule(k.kCenter, k.kAxis, 1.5f, 0.5f));
        EXPECT_EQ(EnBoundingVolume::Test(2.0f, pkGround.get(), EnPoint3::ZERO, pkCapsule.get(), k.kVelocity), k.bHit)
            << k.pcName;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kNormalGround, kNormalCapsule;
        ASSERT_EQ(EnBoundingVolume::Find(2.0f, pkGround.get(), EnPoint3::ZERO, pkCapsule.get(), k.kVelocity, fTime,
                                         kPoint, true, kNormalGround, kNormalCapsule),
                  k.bHit)
            << k.pcName;
        if (!k.bHit)
            continue;
        EXPECT_NEAR(fTime, k.fTime, 1e-6f) << k.pcName;
        EXPECT_NEAR((kPoint - k.kPoint).Length(), 0.0f, 1e-6f) << k.pcName;
        EXPECT_EQ(kNormalCapsule, P(0, 1, 0)) << k.pcName;
    }
}

TEST_F(EnPairTestsTest, HalfSpaceAgainstBoxesAndHalfSpaces)
{
    std::unique_ptr<EnHalfSpaceBV> pkGround(MakeHalfSpace(P(0, 1, 0), 0.0f));
    // A unit box turned 45 degrees about z: a corner leads; axis 2 lies in the plane (|p2| <= 0.001).
    EnBoxBV kBox;
    const f32 h = std::sqrt(0.5f);
    kBox.m_akAxis[0] = P(h, h, 0);
    kBox.m_akAxis[1] = P(-h, h, 0);
    kBox.m_kCenter = P(0, -3, 0);
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalGround, kNormalBox;
    ASSERT_TRUE(EnBoundingVolume::Find(2.0f, pkGround.get(), EnPoint3::ZERO, &kBox, P(0, 2, 0), fTime, kPoint, true,
                                       kNormalGround, kNormalBox));
    const f32 fReach = 2.0f * h; // the box's projected radius along y
    EXPECT_NEAR(fTime, (3.0f - fReach) / 2.0f, 1e-6f);
    // The middle of the leading edge along axis 2.
    EXPECT_NEAR((kPoint - P(0, 0, 0)).Length(), 0.0f, 1e-5f);
    EXPECT_EQ(kNormalGround, P(0, -1, 0));
    EXPECT_EQ(kNormalBox, kPoint - kBox.m_kCenter) << "the box's normal is not normalised";
    EXPECT_TRUE(TestHalfSpaceBox(2.0f, pkGround.get(), EnPoint3::ZERO, &kBox, P(0, 2, 0)));
    EXPECT_FALSE(TestHalfSpaceBox(0.5f, pkGround.get(), EnPoint3::ZERO, &kBox, P(0, 2, 0)));
    kBox.m_kCenter = P(0, -fReach, 0);
    EXPECT_TRUE(TestHalfSpaceBox(0.0f, pkGround.get(), EnPoint3::ZERO, &kBox, EnPoint3::ZERO)) << "touching";

    // y >= 1 against y <= 2 and y <= 0.
    struct Case
    {
        const char* pcName;
        f32 fConstantB;
        EnPoint3 kVelocityB;
        f32 fSpan;
        bool bHit;
        f32 fTime;
    };
    const Case akCases[] = {
        {"y >= 1 and y <= 2", -2.0f, P(0, 0, 0), 1.0f, true, 0.0f},
        {"y >= 1 and y <= 0", 0.0f, P(0, 0, 0), 1.0f, false, 0.0f},
        {"y <= 0 rising by 1 in the span", 0.0f, P(0, 1, 0), 1.0f, true, 1.0f},
        {"y <= 0 rising by less", 0.0f, P(0, 0.9f, 0), 1.0f, false, 0.0f},
    };
    std::unique_ptr<EnHalfSpaceBV> pkAbove(MakeHalfSpace(P(0, 1, 0), 1.0f));
    for (const Case& k : akCases) {
        std::unique_ptr<EnHalfSpaceBV> pkBelow(MakeHalfSpace(P(0, -1, 0), k.fConstantB));
        EXPECT_EQ(EnBoundingVolume::Test(k.fSpan, pkAbove.get(), EnPoint3::ZERO, pkBelow.get(), k.kVelocityB),
                  k.bHit)
            << k.pcName;
        ASSERT_EQ(EnBoundingVolume::Find(k.fSpan, pkAbove.get(), EnPoint3::ZERO, pkBelow.get(), k.kVelocityB, fTime,
                                         kPoint, true, kNormalGround, kNormalBox),
                  k.bHit)
            << k.pcName;
        if (k.bHit) {
            EXPECT_NEAR(fTime, k.fTime, 1e-6f) << k.pcName;
        }
    }
    // Planes that are not opposite always overlap, at a point on both.
    std::unique_ptr<EnHalfSpaceBV> pkWall(MakeHalfSpace(P(1, 0, 0), 2.0f));
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, pkAbove.get(), EnPoint3::ZERO, pkWall.get(), EnPoint3::ZERO, fTime,
                                       kPoint, true, kNormalGround, kNormalBox));
    EXPECT_NEAR((kPoint - P(2, 1, 0)).Length(), 0.0f, 1e-6f);

    // Pinned by the written rule: cloning re-normalises the plane, loading (a plain member copy here) does not.
    std::unique_ptr<EnHalfSpaceBV> pkLong(MakeHalfSpace(P(0, 2, 0), 4.0f));
    std::unique_ptr<EnBoundingVolume> pkClone(pkLong->Clone());
    EXPECT_FALSE(pkLong->IsEqual(pkClone.get()));
    EXPECT_EQ(static_cast<EnHalfSpaceBV*>(pkClone.get())->m_kPlane, EnPlane(P(0, 1, 0), 2.0f));

    // Half-spaces in unions: only the box child reaches the ground.
    EnUnionBV kUnion;
    kUnion.AddBoundingVolume(new EnSphereBV(P(0, -5, 0), 1.0f));
    EnBoxBV* pkChildBox = new EnBoxBV;
    pkChildBox->m_kCenter = P(5, -0.5f, 0);
    kUnion.AddBoundingVolume(pkChildBox);
    EXPECT_TRUE(EnBoundingVolume::Test(1.0f, pkGround.get(), EnPoint3::ZERO, &kUnion, EnPoint3::ZERO));
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    kUnion.SetHitIndex(0);
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, pkGround.get(), EnPoint3::ZERO, &kUnion, EnPoint3::ZERO, fTime, kPoint,
                                       true, kNormalGround, kNormalBox));
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    EXPECT_EQ(kNormalGround, P(0, -1, 0));
}

namespace
{
EnBoxBV MakeBox(const EnPoint3& kCenter, f32 e0, f32 e1, f32 e2)
{
    EnBoxBV kBox;
    kBox.m_kCenter = kCenter;
    kBox.m_afExtent[0] = e0;
    kBox.m_afExtent[1] = e1;
    kBox.m_afExtent[2] = e2;
    return kBox;
}

// Exact overlap of two world-aligned boxes at one time.
bool AlignedOverlap(const EnBoxBV& k0, const EnPoint3& kV0, const EnBoxBV& k1, const EnPoint3& kV1, f32 fTime)
{
    const EnPoint3 kD = (k1.m_kCenter + kV1 * fTime) - (k0.m_kCenter + kV0 * fTime);
    return std::fabs(kD.m_fX) <= k0.m_afExtent[0] + k1.m_afExtent[0] &&
           std::fabs(kD.m_fY) <= k0.m_afExtent[1] + k1.m_afExtent[1] &&
           std::fabs(kD.m_fZ) <= k0.m_afExtent[2] + k1.m_afExtent[2];
}
} // namespace

TEST_F(EnPairTestsTest, BoxBoxSeparatingAxes)
{
    struct Case
    {
        const char* pcName;
        EnBoxBV kBox0;
        EnPoint3 kVelocity0;
        EnBoxBV kBox1;
        EnPoint3 kVelocity1;
        bool bTest;
    };
    const Case akCases[] = {
        {"identical at rest", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0),
         true},
        {"faces touching at rest", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), MakeBox(P(2, 0, 0), 1, 1, 1),
         P(0, 0, 0), true},
        {"beyond A0 moving away", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), MakeBox(P(3, 0, 0), 1, 1, 1),
         P(1, 0, 0), false},
        {"approaching along A0, touching at half the span", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0),
         MakeBox(P(4, 0, 0), 1, 1, 1), P(-4, 0, 0), true},
        {"approaching, too short a span", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), MakeBox(P(4, 0, 0), 1, 1, 1),
         P(-1, 0, 0), false},
        // Every box axis passes; W x A2 separates (pinned by the written rule).
        {"(-3, 8, 0) to (8, -3, 0)", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), MakeBox(P(-3, 8, 0), 1, 1, 1),
         P(11, -11, 0), false},
        {"degenerate point box passing through", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0),
         MakeBox(P(-5, 0.5f, 0), 0, 0, 0), P(10, 0, 0), true},
        {"flat boxes crossing", MakeBox(P(0, 0, 0), 1, 0, 1), P(0, 0, 0), MakeBox(P(0, 0, 0), 0, 1, 1), P(0, 0, 0),
         true},
        {"both moving together apart", MakeBox(P(0, 0, 0), 1, 1, 1), P(3, 1, 0), MakeBox(P(2.5f, 0, 0), 1, 1, 1),
         P(3, 1, 0), false},
    };
    for (const Case& k : akCases) {
        EnBoxBV kBox0 = k.kBox0;
        EnBoxBV kBox1 = k.kBox1;
        EXPECT_EQ(EnBoundingVolume::Test(1.0f, &kBox0, k.kVelocity0, &kBox1, k.kVelocity1), k.bTest) << k.pcName;
        EXPECT_EQ(EnBoundingVolume::Test(1.0f, &kBox1, k.kVelocity1, &kBox0, k.kVelocity0), k.bTest) << k.pcName;
    }

    // A box turned 45 degrees about z, its corner short of a face and then reaching it.
    EnBoxBV kTurned = MakeBox(P(0, 2.5f, 0), 1, 1, 1);
    const f32 h = std::sqrt(0.5f);
    kTurned.m_akAxis[0] = P(h, h, 0);
    kTurned.m_akAxis[1] = P(-h, h, 0);
    EnBoxBV kFloor = MakeBox(P(0, 0, 0), 1, 1, 1);
    EXPECT_FALSE(EnBoundingVolume::Test(1.0f, &kFloor, EnPoint3::ZERO, &kTurned, EnPoint3::ZERO))
        << "the corner is 0.0858 above the face";
    EXPECT_TRUE(EnBoundingVolume::Test(1.0f, &kFloor, EnPoint3::ZERO, &kTurned, P(0, -0.1f, 0)));

    // Random world-aligned moving pairs against a sampled overlap in time.
    std::mt19937 rng(53);
    std::uniform_real_distribution<f32> kCoordinate(-4.0f, 4.0f);
    std::uniform_real_distribution<f32> kSize(0.0f, 1.5f);
    int iChecked = 0;
    for (int i = 0; i < 1000; ++i) {
        const EnBoxBV k0 = MakeBox(P(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng)), kSize(rng), kSize(rng),
                                   kSize(rng));
        const EnBoxBV k1 = MakeBox(P(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng)), kSize(rng), kSize(rng),
                                   kSize(rng));
        const EnPoint3 kV0 = i % 5 == 0 ? EnPoint3::ZERO : P(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng));
        const EnPoint3 kV1 = P(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng));
        bool bSampled = false;
        for (int iSample = 0; iSample <= 2000 && !bSampled; ++iSample)
            bSampled = AlignedOverlap(k0, kV0, k1, kV1, iSample / 2000.0f);
        // Grazing pairs that the samples could miss are left out: a slightly grown pair must agree too.
        EnBoxBV kGrown0 = k0;
        for (f32& f : kGrown0.m_afExtent)
            f += 0.01f;
        bool bGrown = false;
        for (int iSample = 0; iSample <= 2000 && !bGrown; ++iSample)
            bGrown = AlignedOverlap(kGrown0, kV0, k1, kV1, iSample / 2000.0f);
        if (bGrown != bSampled)
            continue;
        ++iChecked;
        EnBoxBV kA = k0;
        EnBoxBV kB = k1;
        ASSERT_EQ(EnBoundingVolume::Test(1.0f, &kA, kV0, &kB, kV1), bSampled) << i;
    }
    EXPECT_GT(iChecked, 900);
}

TEST_F(EnPairTestsTest, BoxFeatureNormals)
{
    EnBoxBV kBox;
    kBox.m_akAxis[0] = P(2, 0, 0); // unnormalised on purpose: one axis comes back as it is
    struct Case
    {
        const char* pcName;
        i32 aiSign[3];
        EnPoint3 kDirection;
        EnPoint3 kNormal;
    };
    const f32 fEdge0 = 2.0f / std::sqrt(5.0f);
    const f32 fEdge1 = 1.0f / std::sqrt(5.0f);
    const Case akCases[] = {
        {"one axis, free direction", {1, 0, 0}, P(0, 0, 0), P(2, 0, 0)},
        {"an edge, free direction", {1, -1, 0}, P(0, 0, 0), P(fEdge0, -fEdge1, 0)},
        {"direction perpendicular to axis 0", {1, -1, 0}, P(0, 1, 0), P(0, -1, 0)},
        {"all signs 0", {0, 0, 0}, P(1, 1, 1), P(0, 0, 0)},
        {"a corner, free direction", {1, 1, 1}, P(0, 0, 0), P(2, 1, 1) / std::sqrt(6.0f)},
    };
    for (const Case& k : akCases) {
        const EnPoint3 kNormal = kBox.GetFeatureNormal(k.aiSign[0], k.aiSign[1], k.aiSign[2], k.kDirection);
        EXPECT_NEAR((kNormal - k.kNormal).Length(), 0.0f, 1e-6f) << k.pcName;
    }
}

TEST_F(EnPairTestsTest, BoxSphereCases)
{
    struct Case
    {
        const char* pcName;
        EnPoint3 kCenter;
        f32 fRadius;
        EnPoint3 kVelocityBox, kVelocitySphere;
        bool bTest;
    };
    // A box of extents (2, 1, 1) at the origin.
    const Case akCases[] = {
        {"centre exactly on a face, radius 0", P(2, 0, 0), 0.0f, P(0, 0, 0), P(5, 0, 0), true},
        {"centre inside, moving away fast", P(0, 0, 0), 0.0f, P(0, 0, 0), P(100, 0, 0), true},
        {"touching at rest", P(3, 0, 0), 1.0f, P(0, 0, 0), P(0, 0, 0), true},
        {"apart at rest", P(3.01f, 0, 0), 1.0f, P(0, 0, 0), P(0, 0, 0), false},
        {"equal velocities apart", P(4, 0, 0), 1.0f, P(1, 2, 3), P(1, 2, 3), false},
        {"passing through between the ends", P(-10, 0, 0), 0.5f, P(0, 0, 0), P(20, 0, 0), true},
        {"passing beside", P(-10, 2, 0), 0.5f, P(0, 0, 0), P(20, 0, 0), false},
        {"the box catching up", P(4, 0, 0), 0.5f, P(3, 0, 0), P(1, 0, 0), true},
    };
    for (const Case& k : akCases) {
        EnBoxBV kBox = MakeBox(P(0, 0, 0), 2, 1, 1);
        EnSphereBV kSphere(k.kCenter, k.fRadius);
        EXPECT_EQ(EnBoundingVolume::Test(1.0f, &kBox, k.kVelocityBox, &kSphere, k.kVelocitySphere), k.bTest)
            << k.pcName;
        EXPECT_EQ(EnBoundingVolume::Test(1.0f, &kSphere, k.kVelocitySphere, &kBox, k.kVelocityBox), k.bTest)
            << k.pcName;
    }
}

TEST_F(EnPairTestsTest, BoxBoxFirstContact)
{
    struct Case
    {
        const char* pcName;
        EnBoxBV kBox1;
        EnPoint3 kVelocity1;
        bool bFind;
        f32 fTime;
        EnPoint3 kPoint, kNormal0;
    };
    const Case akCases[] = {
        // The centres coincide: the normal falls back to (1, 0, 0).
        {"identical at rest", MakeBox(P(0, 0, 0), 1, 1, 1), P(0, 0, 0), true, 0.0f, P(0, 0, 0), P(1, 0, 0)},
        {"overlapping at rest", MakeBox(P(0, 1, 0), 1, 1, 1), P(0, 0, 0), true, 0.0f, P(0, 0.5f, 0), P(0, 1, 0)},
        {"beyond A0 moving away", MakeBox(P(3, 0, 0), 1, 1, 1), P(1, 0, 0), false, 0.0f, P(0, 0, 0), P(0, 0, 0)},
        // Touching at half the span: the centre of box 1's touching face, normal 0 = A0.
        {"approaching along A0", MakeBox(P(4, 0, 0), 1, 1, 1), P(-4, 0, 0), true, 0.5f, P(1, 0, 0), P(1, 0, 0)},
        {"approaching along -B1", MakeBox(P(0, -4, 0), 1, 1, 1), P(0, 4, 0), true, 0.5f, P(0, -1, 0),
         P(0, -1, 0)},
        // Pinned by the written rule: A1 enters last at 6/11 and the other axes are not re-checked. Box 1's face centre
        // (3, 1, 0) is clear of box 0, so the probe snaps it onto box 0's nearest faces.
        {"(-3, 8, 0) to (8, -3, 0)", MakeBox(P(-3, 8, 0), 1, 1, 1), P(11, -11, 0), true, 6.0f / 11.0f, P(1, 1, 0),
         P(0, 1, 0)},
    };
    for (const Case& k : akCases) {
        EnBoxBV kBox0 = MakeBox(P(0, 0, 0), 1, 1, 1);
        EnBoxBV kBox1 = k.kBox1;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kNormal0, kNormal1;
        ASSERT_EQ(EnBoundingVolume::Find(1.0f, &kBox0, EnPoint3::ZERO, &kBox1, k.kVelocity1, fTime, kPoint, true,
                                         kNormal0, kNormal1),
                  k.bFind)
            << k.pcName;
        if (!k.bFind)
            continue;
        EXPECT_NEAR(fTime, k.fTime, 1e-6f) << k.pcName;
        EXPECT_NEAR((kPoint - k.kPoint).Length(), 0.0f, 1e-5f) << k.pcName;
        EXPECT_EQ(kNormal0, k.kNormal0) << k.pcName;
        EXPECT_EQ(kNormal1, -kNormal0) << k.pcName;
    }
    // The (-3, 8, 0) case: the test rejects what the find reports (pinned by the written rule).
    EnBoxBV kBox0 = MakeBox(P(0, 0, 0), 1, 1, 1);
    EnBoxBV kBox1 = MakeBox(P(-3, 8, 0), 1, 1, 1);
    EXPECT_FALSE(EnBoundingVolume::Test(1.0f, &kBox0, EnPoint3::ZERO, &kBox1, P(11, -11, 0)));

    // Entry times closer than 1.1920929e-7 go to the lower code: a box approaching along the diagonal enters A0
    // and A1 at once.
    kBox1 = MakeBox(P(4, 4, 0), 1, 1, 1);
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormal0, kNormal1;
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, &kBox0, EnPoint3::ZERO, &kBox1, P(-4, -4, 0), fTime, kPoint, true,
                                       kNormal0, kNormal1));
    EXPECT_NEAR(fTime, 0.5f, 1e-6f);
    EXPECT_EQ(kNormal0, P(1, 0, 0));

    // A box turned 45 degrees about z falls with its lowest edge onto box 0's top face.
    EnBoxBV kTurned = MakeBox(P(0, 4, 0), 1, 1, 1);
    const f32 h = std::sqrt(0.5f);
    kTurned.m_akAxis[0] = P(h, h, 0);
    kTurned.m_akAxis[1] = P(-h, h, 0);
    kTurned.m_akAxis[2] = P(0, 0, 1);
    ASSERT_TRUE(EnBoundingVolume::Find(1.0f, &kBox0, EnPoint3::ZERO, &kTurned, P(0, -4, 0), fTime, kPoint, true,
                                       kNormal0, kNormal1));
    EXPECT_NEAR(fTime, (3.0f - 2.0f * h) / 4.0f, 1e-5f);
    EXPECT_NEAR(kPoint.m_fY, 1.0f, 1e-5f) << "the corner edge meets the top face";
    EXPECT_NEAR(kNormal0.Length(), 1.0f, 1e-6f);
}

TEST_F(EnPairTestsTest, BoxSphereFirstContact)
{
    EnBoxBV kBox = MakeBox(P(0, 0, 0), 2, 1, 1);
    // Approaching face 0 from +x: contact when the centre is 1 from the face, at time 1.
    EnSphereBV kSphere(P(5, 0.5f, 0), 1.0f);
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kNormalSphere, kNormalBox;
    ASSERT_TRUE(EnBoundingVolume::Find(3.0f, &kSphere, P(-2, 0, 0), &kBox, EnPoint3::ZERO, fTime, kPoint, true,
                                       kNormalSphere, kNormalBox));
    EXPECT_NEAR(fTime, 1.0f, 1e-3f);
    EXPECT_NEAR((kPoint - P(2, 0.5f, 0)).Length(), 0.0f, 1e-3f);
    // The sphere's normal comes first although the box routine makes them the other way round.
    EXPECT_NEAR((kNormalBox - P(1, 0, 0)).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(kNormalSphere, -kNormalBox) << "normal 1 is exactly the negation of normal 0";

    // Missing within the span: false, and the time is still written.
    fTime = -1.0f;
    EXPECT_FALSE(EnBoundingVolume::Find(0.5f, &kSphere, P(-2, 0, 0), &kBox, EnPoint3::ZERO, fTime, kPoint, true,
                                        kNormalSphere, kNormalBox));
    EXPECT_EQ(fTime, EnContactTimeFinder::MAX);

    // Overlapping at 0 with the sphere faster: the point is the box's closest point, the normal towards the sphere.
    EnSphereBV kInside(P(2.5f, 0, 0), 1.0f);
    ASSERT_TRUE(FindBoxSphere(1.0f, &kBox, EnPoint3::ZERO, &kInside, P(1, 0, 0), fTime, kPoint, true, kNormalBox,
                              kNormalSphere));
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_NEAR((kPoint - P(2, 0, 0)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((kNormalBox - P(1, 0, 0)).Length(), 0.0f, 1e-6f);
}
