// The generated small stadium's west goal in a collision set: a half-metre cube moving out of the goal mouth onto
// the left post, onto its leading edge or squarely onto a flat side, meets it at the analytic first contact, on the
// post's surface, the two sides' normals facing each other; moving away it meets nothing.
#include "tools/esf/ZrEsfArtFixture.h"

#include "engine/collision/EnCollisionTraversal.h"
#include "engine/main/EnMatrix3.h"
#include "engine/mesh/EnMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
std::vector<EnIntersectionRecord> s_kContacts;

i32 RecordContact(EnIntersectionRecord& kRecord)
{
    s_kContacts.push_back(kRecord);
    return 0;
}

class ZrEsfGoalCollisionTest : public ZrEsfArtFixture
{
protected:
    // A cube of half size h about the origin: eight corners, twelve triangles.
    static EnMesh* Cube(f32 h)
    {
        std::vector<EnPoint3> kCorners;
        for (u32 i = 0; i < 8; ++i)
            kCorners.push_back(EnPoint3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
        const std::vector<u16> kIndices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        EnMesh* pk = new EnMesh;
        pk->SetName("TestCube");
        pk->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 8, 0x11, EnDataStream::USAGE_VERTEX,
                      kCorners.data());
        pk->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, u32(kIndices.size()), 0x11,
                      EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
        return pk;
    }

    // The world positions of the mesh's vertices.
    static std::vector<EnPoint3> WorldVertices(const EnMesh* pkMesh)
    {
        std::vector<EnPoint3> k;
        EnDataStreamElementLock kLock(pkMesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                      EnDataStream::LOCK_READ);
        u32 uStride = 0;
        const u8* pu = kLock.ElementAt(0, uStride);
        for (u32 i = 0; pu && i < kLock.GetCount(0); ++i) {
            EnPoint3 p;
            std::memcpy(&p.m_fX, pu + size_t(i) * uStride, sizeof(f32) * 3);
            k.push_back(pkMesh->GetWorldTransform().TransformPoint(p));
        }
        return k;
    }
};
} // namespace

TEST_F(ZrEsfGoalCollisionTest, ACubeMovingOntoTheWestGoalsLeftPostMeetsItAtTheAnalyticFirstContact)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(u"Level\\Stadiums\\Scenes\\Stadium_Small.esf"));
    ASSERT_TRUE(esf);
    EnNode* pkFrame = nullptr;
    for (u32 i = 0; i < esf->GetObjectCount() && !pkFrame; ++i)
        if (EnNode* pkTop = EnDynamicCast<EnNode>(esf->GetObjectAt(i))) {
            pkTop->Update(0.0f, false);
            pkFrame = EnDynamicCast<EnNode>(pkTop->GetObjectByName(EnFixedString("Pitch_WestGoalFrame")));
        }
    ASSERT_TRUE(pkFrame);
    EnMesh* pkPost = EnDynamicCast<EnMesh>(pkFrame->GetObjectByName(EnFixedString("Pitch_WestPostLeft")));
    ASSERT_TRUE(pkPost);
    // The posts and the bar test their triangles.
    EnCollisionCreateMeshCollisionData(pkFrame, EnCollisionData::USE_TRI);
    ASSERT_TRUE(EnCollisionData::Of(pkPost));
    EXPECT_EQ(EnCollisionData::Of(pkPost)->GetCollisionMode(), u32(EnCollisionData::USE_TRI));

    // The post's axis and the side facing into the goal mouth between its ring vertices at 45 and 90 degrees.
    const std::vector<EnPoint3> kVertices = WorldVertices(pkPost);
    ASSERT_GE(kVertices.size(), 16u);
    f32 fLow = kVertices[0].m_fZ, fHigh = kVertices[0].m_fZ;
    for (const EnPoint3& p : kVertices) {
        fLow = std::min(fLow, p.m_fZ);
        fHigh = std::max(fHigh, p.m_fZ);
    }
    std::vector<EnPoint3> kRing;
    EnPoint3 kAxis;
    for (const EnPoint3& p : kVertices)
        if (p.m_fZ == fLow)
            kRing.push_back(p);
    // The middle of the ring's extent (its vertices stand at every 45 degrees, one of them twice, with the cap's hub).
    EnPoint3 kMin = kRing[0], kMax = kRing[0];
    for (const EnPoint3& p : kRing) {
        kMin = EnPoint3(std::min(kMin.m_fX, p.m_fX), std::min(kMin.m_fY, p.m_fY), p.m_fZ);
        kMax = EnPoint3(std::max(kMax.m_fX, p.m_fX), std::max(kMax.m_fY, p.m_fY), p.m_fZ);
    }
    kAxis = (kMin + kMax) * 0.5f;
    // The post's ring has a vertex at 90 degrees: its vertical edge leads towards the goal mouth.
    f32 fLead = -1.0f;
    for (const EnPoint3& p : kRing)
        fLead = std::max(fLead, p.m_fY - kAxis.m_fY);
    ASSERT_GT(fLead, 0.05f);
    // The post's surface: the greatest reach of a point along the eight side normals is the face's distance.
    const f32 fFace = fLead * 0.92387953f;
    auto OffSurface = [&](const EnPoint3& p) {
        f32 fReach = -1e9f;
        for (u32 k = 0; k < 8; ++k) {
            const f32 a = 0.39269908f + 0.78539816f * f32(k);
            const EnPoint3 n(std::cos(a), std::sin(a), 0.0f);
            fReach = std::max(fReach, (p - kAxis).Dot(n));
        }
        return std::fabs(fReach - fFace);
    };

    // The cube 0.1 m off the post in the goal mouth, at the post's middle height, moving onto it: first onto the
    // vertical edge at 90 degrees, then turned squarely to the flat side at 67.5 degrees, face to face.
    struct Approach
    {
        f32 fAngle;
        f32 fReach;  // of the post along the direction: the edge's or the side's distance from the axis
        bool bSquare;
    };
    const Approach akApproaches[] = {{1.5707964f, fLead, false}, {1.1780972f, fFace, true}};
    const f32 fHalf = 0.25f, fGap = 0.1f, fSpeed = 10.0f, fStep = 1.0f / 25.0f;
    for (const Approach& kApproach : akApproaches) {
        SCOPED_TRACE(kApproach.bSquare ? "face to face" : "onto the edge");
        const EnPoint3 kNormal(std::cos(kApproach.fAngle), std::sin(kApproach.fAngle), 0.0f);
        EnPointer<EnMesh> spCube = Cube(fHalf);
        EnMatrix3 kTurn;
        kTurn.FromColumns(EnPoint3(kNormal.m_fY, -kNormal.m_fX, 0.0f), kNormal, EnPoint3(0, 0, 1));
        spCube->SetRotate(kTurn);
        EnPoint3 kStart = kAxis + kNormal * (kApproach.fReach + fHalf + fGap);
        kStart.m_fZ = 0.5f * (fLow + fHigh);
        spCube->SetTranslate(kStart);
        spCube->Update(0.0f, false);
        EnCollisionData* pkCubeData = new EnCollisionData(spCube);
        pkCubeData->SetCollisionMode(EnCollisionData::USE_OBB);
        pkCubeData->SetPropagationMode(EnCollisionData::PROPAGATE_NEVER);
        pkCubeData->SetCollideCallback(&RecordContact);

        EnCollisionSet kSet;
        kSet.AddActive(spCube);
        kSet.AddPassive(pkFrame);

        s_kContacts.clear();
        pkCubeData->SetWorldVelocity(kNormal * -fSpeed);
        kSet.FindCollisions(fStep);
        ASSERT_FALSE(s_kContacts.empty());
        // Every triangle pair that touches within the step is reported at its own first touch; the first of all
        // is the cube's face reaching the post.
        f32 fFirst = s_kContacts[0].m_fTime;
        for (const EnIntersectionRecord& k : s_kContacts)
            fFirst = std::min(fFirst, k.m_fTime);
        EXPECT_NEAR(fFirst, fGap / fSpeed, 1e-3f * fStep);
        u32 uFirstContacts = 0, uSquareContacts = 0;
        for (const EnIntersectionRecord& k : s_kContacts) {
            EXPECT_EQ(k.m_apkReported[0], spCube.Get());
            EXPECT_EQ(k.m_apkReported[1], pkFrame);
            EXPECT_EQ(k.m_apkObject[1], pkPost);
            if (k.m_fTime > fFirst + 1e-3f * fStep)
                continue;
            EXPECT_LT(OffSurface(k.m_kPoint), 1e-3f);
            // The cube's leading face (its side faces touch along their shared edges too) against the post: at
            // the edge its sides look back 22.5 degrees off; squarely to a side, that side looks straight back and
            // its two neighbours, touched along the side's edges at the same time, 45 degrees off.
            if (k.m_akNormal[0].Dot(kNormal) < -0.99999f) {
                const f32 fFacing = k.m_akNormal[0].Dot(k.m_akNormal[1]);
                EXPECT_LT(fFacing, kApproach.bSquare ? -0.7f : -0.92f);
                uSquareContacts += fFacing < -0.99999f;
                ++uFirstContacts;
            }
        }
        EXPECT_GT(uFirstContacts, 0u);
        if (kApproach.bSquare) {
            EXPECT_GT(uSquareContacts, 0u);
        }

        // Moving away: nothing.
        s_kContacts.clear();
        pkCubeData->SetWorldVelocity(kNormal * fSpeed);
        kSet.FindCollisions(fStep);
        EXPECT_TRUE(s_kContacts.empty());
    }
}
