#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTransform.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>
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
        // Every other round places mesh 1 by a turn, a scale and a shift: its leaves read the placed vertices
        // and its boxes are placed by the scene object's transform.
        EnTransform kPlace;
        if (uRound % 2 == 1) {
            kPlace.m_kRotate.MakeRotation(0.4f + 0.1f * f32(uRound), 0.0f, 0.6f, 0.8f);
            kPlace.m_kTranslate = EnPoint3(0.3f, -0.2f, 0.1f);
            kPlace.m_fScale = 1.25f;
        }
        std::vector<EnPoint3> kWorld1;
        for (const EnPoint3& kPoint : k1.kPositions)
            kWorld1.push_back(kPlace.TransformPoint(kPoint));
        m_spB->SetWorldTransform(kPlace);
        EnTriangleBoxTree kTree1(u16(k1.kIndices.size() / 3), k1.kIndices.data(), k1.kPositions.data(),
                                 kWorld1.data(), 1);
        kTree1.SetWorldTransform(kPlace);
        kTree0.m_fTime = kTree1.m_fTime = 0.5f;
        kTree0.m_kVelocity = EnPoint3(kSpeed(kRandom), kSpeed(kRandom), kSpeed(kRandom));
        kTree1.m_kVelocity = uRound % 4 == 0 ? EnPoint3::ZERO : EnPoint3(kSpeed(kRandom), kSpeed(kRandom), -4.0f);

        std::map<PairKey, Contact> kExpected;
        for (size_t a = 0; a < k0.kIndices.size() / 3; ++a) {
            EnTriangleBoxTreeLeaf kLeaf0(&kTree0, k0.kIndices.data(), k0.kPositions.data(), k0.kPositions.data(),
                                         u16(a));
            for (size_t b = 0; b < k1.kIndices.size() / 3; ++b) {
                EnTriangleBoxTreeLeaf kLeaf1(&kTree1, k1.kIndices.data(), k1.kPositions.data(), kWorld1.data(),
                                             u16(b));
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
        if (!kExpected.empty()) {
            EXPECT_TRUE(kTree0.TestIntersect(&kTree1, m_spA, m_spB, -1, -1));
        }
        if (iThreshold > 1) {
            // Childless nodes report their boxes' contact instead of triangles.
            if (!kExpected.empty()) {
                EXPECT_TRUE(bFound);
            }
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

namespace
{
// A mesh of the given triangles (three positions each, no shared vertices) and its tree.
struct TreeOf
{
    TreeOf(std::vector<EnPoint3> kTriangles, i32 iThreshold = 1) : kPositions(std::move(kTriangles))
    {
        for (size_t u = 0; u < kPositions.size(); ++u)
            kIndices.push_back(u16(u));
        pkTree = new EnTriangleBoxTree(u16(kIndices.size() / 3), kIndices.data(), kPositions.data(),
                                       kPositions.data(), iThreshold);
    }
    ~TreeOf() { delete pkTree; }
    TreeOf(const TreeOf&) = delete;
    TreeOf& operator=(const TreeOf&) = delete;
    EnTriangleBoxTreeLeaf* Leaf() const { return static_cast<EnTriangleBoxTreeLeaf*>(pkTree->m_pkRoot); }

    std::vector<EnPoint3> kPositions;
    std::vector<u16> kIndices;
    EnTriangleBoxTree* pkTree = nullptr;
};

// A node of a given world box, for the box routines.
struct BoxNode : EnTriangleBoxTreeNode
{
    BoxNode(EnTriangleBoxTree* pkOwner, const EnPoint3& kCentre, f32 fExtent, f32 fAngleZ = 0.0f)
        : EnTriangleBoxTreeNode(pkOwner)
    {
        EnMatrix3 kRotate;
        kRotate.MakeZRotation(fAngleZ);
        m_kWorldBox.m_kCenter = kCentre;
        for (u32 i = 0; i < 3; ++i) {
            m_kWorldBox.m_akAxis[i] = kRotate.GetColumn(i);
            m_kWorldBox.m_afExtent[i] = fExtent;
        }
    }
};

const std::vector<EnPoint3> kFloor = {EnPoint3(-5, -5, 0), EnPoint3(5, -5, 0), EnPoint3(0, 5, 0)};
} // namespace

TEST_F(EnTriangleBoxTreeTest, TreeObjectKeepsItsStampAndBuildsLeavesAndSplits)
{
    TreeOf kOne(kFloor);
    EXPECT_TRUE(kOne.pkTree->m_pkRoot->IsLeaf());
    EnTransform kMoved;
    kMoved.m_kTranslate = EnPoint3(1, 2, 3);
    kOne.pkTree->SetWorldTransform(kMoved);
    kOne.pkTree->SetWorldTransform(kMoved);
    EXPECT_EQ(kOne.pkTree->m_uStamp, 1u);
    EXPECT_TRUE(kOne.pkTree->m_bTransformChanged);
    // Against itself: false without visiting (the root's world box keeps its unplaced stamp 0).
    bool bFound = false;
    EXPECT_FALSE(kOne.pkTree->TestIntersect(kOne.pkTree, m_spA, m_spA, -1, -1));
    EXPECT_EQ(kOne.pkTree->FindIntersections(kOne.pkTree, m_spA, m_spA, m_spA, m_spA, -1, -1, bFound), 0);
    EXPECT_FALSE(bFound);
    EXPECT_TRUE(s_kRecords.empty());

    // Two triangles sharing their centroid (1, 1, 0): divided by position, the first going left.
    TreeOf kTwo({EnPoint3(0, 0, 0), EnPoint3(3, 0, 0), EnPoint3(0, 3, 0), EnPoint3(2, 2, 0), EnPoint3(-1, 2, 0),
                 EnPoint3(2, -1, 0)});
    const EnTriangleBoxTreeNode* pkRoot = kTwo.pkTree->m_pkRoot;
    ASSERT_FALSE(pkRoot->IsLeaf());
    ASSERT_TRUE(pkRoot->GetChild0() && pkRoot->GetChild0()->IsLeaf());
    ASSERT_TRUE(pkRoot->GetChild1() && pkRoot->GetChild1()->IsLeaf());
    EXPECT_EQ(static_cast<const EnTriangleBoxTreeLeaf*>(pkRoot->GetChild0())->GetVertices()[0], &kTwo.kPositions[0]);
    EXPECT_EQ(static_cast<const EnTriangleBoxTreeLeaf*>(pkRoot->GetChild1())->GetVertices()[0], &kTwo.kPositions[3]);
    // A threshold above the count keeps the root without children.
    TreeOf kKept(kTwo.kPositions, 2);
    EXPECT_FALSE(kKept.pkTree->m_pkRoot->IsLeaf());
    EXPECT_FALSE(kKept.pkTree->m_pkRoot->HasChildren());

    // Flat leaf boxes: the third axis is the normal; a zero first edge gives a zero first axis.
    EnPoint3 kNormal;
    kOne.Leaf()->GetBoxNormal(EnPoint3(7, 7, 7), kNormal);
    EXPECT_EQ(kNormal, EnPoint3(0, 0, 1));
    TreeOf kDegenerate({EnPoint3(1, 1, 1), EnPoint3(1, 1, 1), EnPoint3(2, 1, 1)});
    EXPECT_EQ(kDegenerate.Leaf()->GetModelBox().m_akAxis[0], EnPoint3::ZERO);
}

TEST_F(EnTriangleBoxTreeTest, MovingBoxesMeetAtTheClosingTimeAndRaysHitFromInside)
{
    TreeOf kOwner0(kFloor), kOwner1(kFloor);
    kOwner0.pkTree->m_fTime = 1.0f;
    kOwner1.pkTree->m_kVelocity = EnPoint3(-10, 0, 0);
    BoxNode kBox0(kOwner0.pkTree, EnPoint3(0, 0, 0), 1.0f);
    BoxNode kBox1(kOwner1.pkTree, EnPoint3(5, 0.5f, 0), 1.0f);
    EXPECT_TRUE(kBox0.BoxesOverlap(&kBox1));
    f32 fTime = -1.0f;
    EnPoint3 kPoint;
    ASSERT_TRUE(kBox0.FindBoxContactPoint(&kBox1, fTime, kPoint));
    EXPECT_NEAR(fTime, 0.3f, 1e-6f);
    // The other box's face reaches box 0's face x = 1.
    EXPECT_NEAR(kPoint.m_fX, 1.0f, 1e-5f);
    // Too slow to close the gap, or moving away: no contact.
    kOwner1.pkTree->m_kVelocity = EnPoint3(-2, 0, 0);
    EXPECT_FALSE(kBox0.BoxesOverlap(&kBox1));
    EXPECT_FALSE(kBox0.FindBoxContactPoint(&kBox1, fTime, kPoint));
    kOwner1.pkTree->m_kVelocity = EnPoint3(10, 0, 0);
    EXPECT_FALSE(kBox0.BoxesOverlap(&kBox1));

    // Equal orientations: the parallel cross axes are zero and never separate.
    kOwner1.pkTree->m_kVelocity = EnPoint3::ZERO;
    BoxNode kTurned0(kOwner0.pkTree, EnPoint3(0, 0, 0), 1.0f, 0.7f);
    BoxNode kTurned1(kOwner1.pkTree, EnPoint3(1.2f, 1.2f, 0), 1.0f, 0.7f);
    BoxNode kTurnedFar(kOwner1.pkTree, EnPoint3(3, 3, 0), 1.0f, 0.7f);
    EXPECT_TRUE(kTurned0.BoxesOverlap(&kTurned1));
    EXPECT_FALSE(kTurned0.BoxesOverlap(&kTurnedFar));

    EXPECT_TRUE(kBox0.RayHitsBox(EnPoint3(0.5f, 0, 0), EnPoint3(0, 1, 0)));
    EXPECT_TRUE(kBox0.RayHitsBox(EnPoint3(-4, 0, 0), EnPoint3(1, 0, 0)));
    EXPECT_FALSE(kBox0.RayHitsBox(EnPoint3(-4, 0, 0), EnPoint3(-1, 0, 0)));
    EXPECT_FALSE(kBox0.RayHitsBox(EnPoint3(-4, 3, 0), EnPoint3(1, 0, 0)));
}

TEST_F(EnTriangleBoxTreeTest, LeafTrianglesMeetAtTheirFirstContact)
{
    // A small triangle over the floor's middle, its lowest vertex 1 above it.
    const std::vector<EnPoint3> kAbove = {EnPoint3(0, 0, 1), EnPoint3(0.5f, 0, 2), EnPoint3(0, 0.5f, 2)};
    TreeOf kA(kFloor), kB(kAbove);
    kA.pkTree->m_fTime = 1.0f;
    f32 fTime = 0.0f;
    EnPoint3 kPoint;
    // No motion, or moving apart: nothing.
    EXPECT_FALSE(kA.Leaf()->FindContactTime(kB.Leaf(), fTime, kPoint));
    kB.pkTree->m_kVelocity = EnPoint3(0, 0, 3);
    EXPECT_FALSE(kA.Leaf()->FindContactTime(kB.Leaf(), fTime, kPoint));

    // Both moving by (1, 0, 0), B also down by 2: the vertex lands at 0.5 where the floor has moved to.
    kA.pkTree->m_kVelocity = EnPoint3(1, 0, 0);
    kB.pkTree->m_kVelocity = EnPoint3(1, 0, -2);
    ASSERT_TRUE(kA.Leaf()->FindContactTime(kB.Leaf(), fTime, kPoint));
    EXPECT_FLOAT_EQ(fTime, 0.5f);
    EXPECT_NEAR(kPoint.m_fX, 0.5f, 1e-6f);
    EXPECT_NEAR(kPoint.m_fY, 0.0f, 1e-6f);
    EXPECT_NEAR(kPoint.m_fZ, 0.0f, 1e-6f);

    // A vertex already in the floor at 0: time 0.
    TreeOf kTouching({EnPoint3(0, 0, 0), EnPoint3(0.5f, 0, 1), EnPoint3(0, 0.5f, 1)});
    kA.pkTree->m_kVelocity = EnPoint3::ZERO;
    ASSERT_TRUE(kA.Leaf()->FindContactTime(kTouching.Leaf(), fTime, kPoint));
    EXPECT_EQ(fTime, 0.0f);

    // An edge in the floor's plane for the whole span: the chord at 0 along the edge itself.
    TreeOf kLying({EnPoint3(0, 0, 0), EnPoint3(1, 0, 0), EnPoint3(0, 0, 1)});
    kLying.pkTree->m_kVelocity = EnPoint3(0, 1, 0);
    const EnPoint3 n(0, 0, 100);
    f32 fTimeA = -1.0f, fTimeB = -1.0f;
    EnPoint3 kPointA, kPointB;
    ASSERT_TRUE(EnSweptTriangle::EdgePlaneChord(1.0f, n, 0.0f, EnPoint3(0, 1, 0), EnPoint3(0, 0, 0),
                                                EnPoint3(1, 0, 0), fTimeA, kPointA, fTimeB, kPointB));
    EXPECT_EQ(fTimeA, 0.0f);
    EXPECT_EQ(fTimeB, 0.0f);
    EXPECT_EQ(kPointA, EnPoint3(0, 0, 0));
    EXPECT_EQ(kPointB, EnPoint3(1, 0, 0));
    ASSERT_TRUE(kA.Leaf()->FindContactTime(kLying.Leaf(), fTime, kPoint));
    EXPECT_EQ(fTime, 0.0f);

    // Two triangles linked at rest, each piercing the other: both directions meet at 0 and leaf 0's edges give the point.
    TreeOf kCrossing({EnPoint3(-1, 0, -1), EnPoint3(1, 0, -1), EnPoint3(0, 0, 1)});
    TreeOf kPierced({EnPoint3(0.1f, -1, 0.5f), EnPoint3(0.1f, 1, 0.5f), EnPoint3(2, 0, 0.5f)});
    kCrossing.pkTree->m_fTime = 1.0f;
    f32 fTime0 = 3.4028235e38f;
    EnPoint3 kPoint0;
    ASSERT_TRUE(EnSweptTriangle::FirstContact(kCrossing.Leaf()->GetVertices(), kPierced.Leaf()->GetVertices(),
                                              EnPoint3::ZERO, 1.0f, fTime0, kPoint0));
    f32 fTime1 = 3.4028235e38f;
    EnPoint3 kPoint1;
    ASSERT_TRUE(EnSweptTriangle::FirstContact(kPierced.Leaf()->GetVertices(), kCrossing.Leaf()->GetVertices(),
                                              EnPoint3::ZERO, 1.0f, fTime1, kPoint1));
    ASSERT_EQ(fTime0, fTime1);
    ASSERT_NE(kPoint0, kPoint1);
    ASSERT_TRUE(kCrossing.Leaf()->FindContactTime(kPierced.Leaf(), fTime, kPoint));
    EXPECT_EQ(kPoint, kPoint0);
}

TEST_F(EnTriangleBoxTreeTest, ChordEnteringThroughAnotherEdgeThanItsFirstOutsideOneIsFound)
{
    // The chord from (3, -1) to (0.2, 0.2) starts outside two edge lines; the first one's crossing lies outside
    // the triangle, the third edge's (y = 0) at (2/3, 0) is where it enters.
    const EnPoint3 kB[3] = {EnPoint3(0, 0, 0), EnPoint3(1, 0, 0), EnPoint3(0, 1, 0)};
    const EnPoint3* apkB[3] = {&kB[0], &kB[1], &kB[2]};
    f32 fBest = 3.4028235e38f;
    EnPoint3 kBest;
    ASSERT_TRUE(EnSweptTriangle::EdgeFirstContact(EnPoint3(3, -1, -1), EnPoint3(3, -1, 1), apkB, EnPoint3(0, 0, 1),
                                                  0.0f, EnPoint3(-2.8f, 1.2f, 0), 1.0f, fBest, kBest));
    EXPECT_NEAR(fBest, 5.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(kBest.m_fX, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(kBest.m_fY, 0.0f, 1e-5f);
    // A chord outside across one edge line at both ends misses.
    fBest = 3.4028235e38f;
    EXPECT_FALSE(EnSweptTriangle::EdgeFirstContact(EnPoint3(3, -1, -1), EnPoint3(3, -1, 1), apkB,
                                                   EnPoint3(0, 0, 1), 0.0f, EnPoint3(-2.8f, 0.5f, 0), 1.0f, fBest,
                                                   kBest));
}

TEST_F(EnTriangleBoxTreeTest, TreeQueriesStopOnACallbackAndDecideOnRootBoxesAtDepthZero)
{
    std::mt19937 kRandom(7);
    Mesh k0 = RandomMesh(kRandom, EnPoint3(0, 0, 0), 4);
    Mesh k1 = RandomMesh(kRandom, EnPoint3(0.5f, 0.5f, 0.2f), 4);
    EnTriangleBoxTree kTree0(u16(k0.kIndices.size() / 3), k0.kIndices.data(), k0.kPositions.data(),
                             k0.kPositions.data(), 1);
    EnTriangleBoxTree kTree1(u16(k1.kIndices.size() / 3), k1.kIndices.data(), k1.kPositions.data(),
                             k1.kPositions.data(), 1);
    kTree0.m_fTime = 1.0f;

    // Static and overlapping at depth 0: one box contact at 0, midway between the root centres.
    bool bFound = false;
    EXPECT_EQ(kTree0.FindIntersections(&kTree1, m_spA, m_spB, m_spA, m_spB, 0, 0, bFound), 0);
    EXPECT_TRUE(bFound);
    ASSERT_EQ(s_kRecords.size(), 1u);
    EXPECT_EQ(s_kRecords[0].m_fTime, 0.0f);
    EXPECT_EQ(s_kRecords[0].m_kPoint,
              (kTree0.m_pkRoot->GetWorldBox().m_kCenter + kTree1.m_pkRoot->GetWorldBox().m_kCenter) * 0.5f);
    EXPECT_EQ(s_kRecords[0].m_appkTriangle[0], nullptr);
    EXPECT_TRUE(kTree0.TestIntersect(&kTree1, m_spA, m_spB, 0, 0));

    // Answers 0 go on over every pair; 1 or 2 stop at the first and are returned.
    s_kRecords.clear();
    EXPECT_EQ(kTree0.FindIntersections(&kTree1, m_spA, m_spB, m_spA, m_spB, -1, -1, bFound), 0);
    ASSERT_GT(s_kRecords.size(), 1u);
    for (i32 iAnswer : {1, 2}) {
        s_kRecords.clear();
        s_iAnswer = iAnswer;
        EXPECT_EQ(kTree0.FindIntersections(&kTree1, m_spA, m_spB, m_spA, m_spB, -1, -1, bFound), iAnswer);
        EXPECT_EQ(s_kRecords.size(), 1u);
    }

    // Placed far away (a new stamp refreshes the world boxes): false, 0, no callback, found unchanged.
    EnPointer<EnNode> spFar = new EnNode;
    EnTransform kFar;
    kFar.m_kTranslate = EnPoint3(100, 0, 0);
    spFar->SetWorldTransform(kFar);
    kTree1.SetWorldTransform(kFar);
    s_kRecords.clear();
    bFound = false;
    EXPECT_FALSE(kTree0.TestIntersect(&kTree1, m_spA, spFar, -1, -1));
    EXPECT_EQ(kTree0.FindIntersections(&kTree1, m_spA, m_spB, m_spA, spFar, -1, -1, bFound), 0);
    EXPECT_FALSE(bFound);
    EXPECT_TRUE(s_kRecords.empty());
    EXPECT_EQ(kTree1.m_pkRoot->GetWorldBox().m_kCenter, kTree1.m_pkRoot->GetModelBox().m_kCenter + kFar.m_kTranslate);
}

namespace
{
// The deepest leaf's level (the root is level 1) and the leaves' triangles' first vertices.
u32 DepthOf(const EnTriangleBoxTreeNode* pkNode, std::vector<const EnPoint3*>& kLeaves)
{
    if (!pkNode)
        return 0;
    if (pkNode->IsLeaf()) {
        kLeaves.push_back(static_cast<const EnTriangleBoxTreeLeaf*>(pkNode)->GetVertices()[0]);
        return 1;
    }
    return 1 + std::max(DepthOf(pkNode->GetChild0(), kLeaves), DepthOf(pkNode->GetChild1(), kLeaves));
}
} // namespace

TEST_F(EnTriangleBoxTreeTest, AMeshWhoseSplitsCutOneTriangleFromTheRestKeepsABoundedDepth)
{
    // Slivers at x = +-2^k: each split by position cuts the farthest one from the rest, which would make the tree
    // (and its build's and queries' recursion) as deep as the triangle count.
    for (f32 fSide : {1.0f, -1.0f}) {
        std::vector<EnPoint3> kTriangles;
        for (i32 k = -40; k <= 40; ++k) {
            const f32 x = fSide * std::ldexp(1.0f, k);
            const f32 e = std::fabs(x) * 1e-6f;
            for (const EnPoint3& p : {EnPoint3(x, 0, 0), EnPoint3(x, e, 0), EnPoint3(x, 0, e)})
                kTriangles.push_back(p);
        }
        TreeOf kTree(kTriangles);
        std::vector<const EnPoint3*> kLeaves;
        const u32 uDepth = DepthOf(kTree.pkTree->m_pkRoot, kLeaves);
        // Every triangle is in one leaf.
        std::sort(kLeaves.begin(), kLeaves.end());
        EXPECT_EQ(std::unique(kLeaves.begin(), kLeaves.end()) - kLeaves.begin(), 81) << fSide;
        EXPECT_EQ(kLeaves.size(), 81u) << fSide;
        // The positional splits go one against the rest down to the bound, then halves.
        EXPECT_GE(uDepth, u32(EnTriangleBoxTreeNode::BALANCED_DEPTH)) << fSide;
        EXPECT_LE(uDepth, u32(EnTriangleBoxTreeNode::BALANCED_DEPTH) + 8) << fSide;
    }
}

namespace
{
// An upright eight-sided post with caps, as the stadium scenes' goal posts are made (a ring vertex at every 45
// degrees, the first twice), in world positions.
Mesh Post(const EnPoint3& c, f32 fRadius, f32 fHeight)
{
    Mesh k;
    for (f32 z : {-0.5f * fHeight, 0.5f * fHeight})
        for (u32 i = 0; i <= 8; ++i) {
            const f32 a = 6.2831855f * f32(i) / 8.0f;
            k.kPositions.push_back(c + EnPoint3(fRadius * std::cos(a), fRadius * std::sin(a), z));
        }
    for (u16 i = 0; i < 8; ++i)
        for (u16 u : {i, u16(i + 1), u16(i + 10), i, u16(i + 10), u16(i + 9)})
            k.kIndices.push_back(u);
    for (u32 uEnd = 0; uEnd < 2; ++uEnd) {
        const u16 uHub = u16(k.kPositions.size());
        k.kPositions.push_back(c + EnPoint3(0, 0, uEnd ? 0.5f * fHeight : -0.5f * fHeight));
        for (u32 i = 0; i <= 8; ++i)
            k.kPositions.push_back(k.kPositions[uEnd * 9 + i]);
        for (u16 i = 0; i < 8; ++i)
            for (u16 u : {uHub, u16(uHub + (uEnd ? 1 : 2) + i), u16(uHub + (uEnd ? 2 : 1) + i)})
                k.kIndices.push_back(u);
    }
    return k;
}

// A cube of half size h about the origin: eight corners, twelve triangles.
Mesh Cube(f32 h)
{
    Mesh k;
    for (u32 i = 0; i < 8; ++i)
        k.kPositions.push_back(EnPoint3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
    k.kIndices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return k;
}
} // namespace

TEST_F(EnTriangleBoxTreeTest, ACubeMovingSquarelyOntoAPostsFlatSideMeetsItOnTimeInTheTree)
{
    // A half-metre cube turned squarely to each flat side of an eight-sided post and moving along that side's
    // normal: its face and the side are parallel, their flat leaf boxes meet face to face, and the rounding of
    // the near-zero axes this makes must not separate them. The tree's first contact is the walk's, on time.
    const EnPoint3 kAxis(-52.56f, -3.66f, 1.22f);
    Mesh kPost = Post(kAxis, 0.06f, 2.44f);
    EnTriangleBoxTree kPostTree(u16(kPost.kIndices.size() / 3), kPost.kIndices.data(), kPost.kPositions.data(),
                                kPost.kPositions.data(), 1);
    const f32 fHalf = 0.25f, fGap = 0.1f, fSpeed = 10.0f, fStep = 1.0f / 25.0f;
    const f32 fFace = 0.06f * 0.92387953f;
    for (u32 uSide = 0; uSide < 8; ++uSide)
        for (f32 fHeight : {0.0f, 0.7f}) {
            const f32 fAngle = 0.39269908f + 0.78539816f * f32(uSide);
            const EnPoint3 n(std::cos(fAngle), std::sin(fAngle), 0.0f);
            Mesh kCube = Cube(fHalf);
            EnTransform kPlace;
            kPlace.m_kRotate.FromColumns(n, EnPoint3(-n.m_fY, n.m_fX, 0.0f), EnPoint3(0, 0, 1));
            kPlace.m_kTranslate = kAxis + n * (fFace + fHalf + fGap) + EnPoint3(0, 0, fHeight);
            std::vector<EnPoint3> kWorld;
            for (const EnPoint3& kPoint : kCube.kPositions)
                kWorld.push_back(kPlace.TransformPoint(kPoint));
            m_spA->SetWorldTransform(kPlace);
            EnTriangleBoxTree kCubeTree(12, kCube.kIndices.data(), kCube.kPositions.data(), kWorld.data(), 1);
            kCubeTree.SetWorldTransform(kPlace);
            kCubeTree.m_fTime = kPostTree.m_fTime = fStep;
            kCubeTree.m_kVelocity = n * -fSpeed;

            std::map<PairKey, Contact> kWalk;
            f32 fWalk = 1e9f;
            for (u16 a = 0; a < 12; ++a)
                for (u16 b = 0; b < u16(kPost.kIndices.size() / 3); ++b) {
                    EnTriangleBoxTreeLeaf kLeaf0(&kCubeTree, kCube.kIndices.data(), kCube.kPositions.data(),
                                                 kWorld.data(), a);
                    EnTriangleBoxTreeLeaf kLeaf1(&kPostTree, kPost.kIndices.data(), kPost.kPositions.data(),
                                                 kPost.kPositions.data(), b);
                    Contact kContact{};
                    if (kLeaf0.FindContactTime(&kLeaf1, kContact.fTime, kContact.kPoint)) {
                        kWalk[{KeyOf(kLeaf0.GetVertices()), KeyOf(kLeaf1.GetVertices())}] = kContact;
                        fWalk = std::min(fWalk, kContact.fTime);
                    }
                }
            EXPECT_NEAR(fWalk, fGap / fSpeed, 1e-3f * fStep) << uSide << " " << fHeight;

            s_kReported.clear();
            bool bFound = false;
            kCubeTree.FindIntersections(&kPostTree, m_spA, m_spB, m_spA, m_spB, -1, -1, bFound);
            EXPECT_TRUE(bFound) << uSide << " " << fHeight;
            // Every pair of the walk, the first touch among them, reported at its time.
            EXPECT_EQ(s_kReported.size(), kWalk.size()) << uSide << " " << fHeight;
            for (const auto& kPair : kWalk) {
                auto it = s_kReported.find(kPair.first);
                ASSERT_NE(it, s_kReported.end()) << uSide << " " << fHeight << " at " << kPair.second.fTime;
                EXPECT_EQ(it->second.fTime, kPair.second.fTime);
            }
        }
}
