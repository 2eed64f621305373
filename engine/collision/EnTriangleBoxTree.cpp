// Triangle box trees: building, world boxes, moving boxes, tree queries and leaf triangle contacts.
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/collision/EnPick.h"

#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnPairTests.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnMatrix3.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr f32 kThird = 0.33333334f;
constexpr f32 kLargest = 3.4028235e38f;

EnBoxBV AsVolume(const EnOrientedBox& kBox)
{
    EnBoxBV kVolume;
    kVolume.SetBox(kBox);
    return kVolume;
}

const EnTransform& WorldOf(EnAVObject* pkScene)
{
    return pkScene ? pkScene->GetWorldTransform() : EnTransform::IDENTITY;
}

// Per axis the min and max of the offsets start at 0; the centre moves to the middle of the spans.
void FitAlongAxes(EnOrientedBox& kBox, const EnPoint3& kMean, const EnPoint3* pkPoints, u32 uCount)
{
    f32 afMin[3] = {0.0f, 0.0f, 0.0f};
    f32 afMax[3] = {0.0f, 0.0f, 0.0f};
    for (u32 u = 0; u < uCount; ++u) {
        const EnPoint3 d = pkPoints[u] - kMean;
        for (u32 i = 0; i < 3; ++i) {
            const f32 q = kBox.m_akAxis[i].Dot(d);
            if (q < afMin[i])
                afMin[i] = q;
            else if (q > afMax[i])
                afMax[i] = q;
        }
    }
    kBox.m_kCenter = kMean;
    for (u32 i = 0; i < 3; ++i) {
        kBox.m_afExtent[i] = (afMax[i] - afMin[i]) * 0.5f;
        kBox.m_kCenter += kBox.m_akAxis[i] * ((afMax[i] + afMin[i]) * 0.5f);
    }
}
} // namespace

//-----------------------------------------------------------------------------
// Nodes: building and world boxes
//-----------------------------------------------------------------------------

EnTriangleBoxTreeNode::~EnTriangleBoxTreeNode()
{
    delete m_pkChild0;
    delete m_pkChild1;
}

void EnTriangleBoxTreeNode::Build(EnTriangleBoxTree* pkOwner, u16 uCount, const u16* puIndices,
                                  const EnPoint3* pkPositions, EnPoint3* pkVertices, i32 iThreshold)
{
    std::vector<f32> kAreas(uCount);
    std::vector<EnPoint3> kCentroids(uCount);
    std::vector<i32> kIn(uCount), kOut(uCount);
    for (u32 j = 0; j < uCount; ++j) {
        const EnPoint3& p0 = pkPositions[puIndices[3 * j]];
        const EnPoint3& p1 = pkPositions[puIndices[3 * j + 1]];
        const EnPoint3& p2 = pkPositions[puIndices[3 * j + 2]];
        kAreas[j] = 0.5f * (p1 - p0).Cross(p2 - p0).Length();
        kCentroids[j] = (p0 + p1 + p2) * kThird;
        kIn[j] = i32(j);
    }
    BuildRange(pkOwner, puIndices, pkPositions, pkVertices, kAreas.data(), kCentroids.data(), 0, i32(uCount) - 1,
               kIn.data(), kOut.data(), iThreshold, 0);
    m_uStamp = 0;
}

void EnTriangleBoxTreeNode::BuildRange(EnTriangleBoxTree* pkOwner, const u16* puIndices, const EnPoint3* pkPositions,
                                       EnPoint3* pkVertices, const f32* pfAreas, const EnPoint3* pkCentroids,
                                       i32 iFirst, i32 iLast, i32* piIn, i32* piOut, i32 iThreshold,
                                       i32 iDepth)
{
    EnTriangleBoxTreeNode* pkNode = this;
    pkNode->FitBox(pkOwner, puIndices, pkPositions, pfAreas, pkCentroids, iFirst, iLast, piIn);
    if (iLast - iFirst < iThreshold)
        return;
    // The right halves in this loop, the left ones by recursion; the two permutations swap roles per level.
    for (;;) {
        i32 iLeftEnd = 0, iRightStart = 0;
        pkNode->Partition(pkCentroids, iFirst, iLast, piIn, iLeftEnd, iRightStart, piOut,
                          iDepth >= BALANCED_DEPTH);
        if (iFirst < iLeftEnd) {
            pkNode->m_pkChild0 = new EnTriangleBoxTreeNode(pkOwner);
            pkNode->m_pkChild0->BuildRange(pkOwner, puIndices, pkPositions, pkVertices, pfAreas, pkCentroids, iFirst,
                                           iLeftEnd, piOut, piIn, iThreshold, iDepth + 1);
        } else {
            pkNode->m_pkChild0 =
                new EnTriangleBoxTreeLeaf(pkOwner, puIndices, pkPositions, pkVertices, u16(piOut[iFirst] & 0xffff));
        }
        if (iRightStart == iLast) {
            pkNode->m_pkChild1 =
                new EnTriangleBoxTreeLeaf(pkOwner, puIndices, pkPositions, pkVertices, u16(piOut[iLast] & 0xffff));
            return;
        }
        EnTriangleBoxTreeNode* pkRight = new EnTriangleBoxTreeNode(pkOwner);
        pkNode->m_pkChild1 = pkRight;
        pkRight->FitBox(pkOwner, puIndices, pkPositions, pfAreas, pkCentroids, iRightStart, iLast, piOut);
        if (iLast - iRightStart < iThreshold)
            return;
        pkNode = pkRight;
        iFirst = iRightStart;
        ++iDepth;
        std::swap(piIn, piOut);
    }
}

void EnTriangleBoxTreeNode::FitBox(EnTriangleBoxTree* pkOwner, const u16* puIndices, const EnPoint3* pkPositions,
                                   const f32* pfAreas, const EnPoint3* pkCentroids, i32 iFirst, i32 iLast,
                                   const i32* piPermutation)
{
    f32 W = 0.0f;
    EnPoint3 S;
    f32 M[3][3] = {};
    auto AddOuter = [&M](const EnPoint3& v, f32 w) {
        const f32 a[3] = {v.m_fX, v.m_fY, v.m_fZ};
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                M[r][c] += w * a[r] * a[c];
    };
    for (i32 i = iFirst; i <= iLast; ++i) {
        const i32 k = piPermutation[i];
        const f32 w = pfAreas[k];
        W += w;
        S += pkCentroids[k] * w;
        AddOuter(pkCentroids[k], w);
        for (u32 v = 0; v < 3; ++v)
            AddOuter(pkPositions[puIndices[3 * k + v]], w);
    }
    EnOrientedBox kBox;
    EnPoint3 kMean;
    // A range of zero area keeps the world axes around the mean of its vertices.
    bool bAxes = W > 0.0f;
    if (bAxes) {
        f32 g = 1.0f / W;
        kMean = S * g;
        g *= 0.25f;
        const f32 mu[3] = {kMean.m_fX, kMean.m_fY, kMean.m_fZ};
        EnMatrix3 kCov;
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                kCov.m_afEntry[r][c] = g * M[r][c] - mu[r] * mu[c];
        f32 afValues[3];
        EnMatrix3 kVectors;
        bAxes = kCov.EigenSolve(afValues, kVectors);
        if (bAxes) {
            kBox.m_akAxis[0] = kVectors.GetRow(0);
            kBox.m_akAxis[1] = kVectors.GetRow(1);
            kBox.m_akAxis[0].Normalize();
            kBox.m_akAxis[1].Normalize();
            kBox.m_akAxis[2] = kBox.m_akAxis[0].Cross(kBox.m_akAxis[1]);
        }
    } else {
        for (i32 i = iFirst; i <= iLast; ++i)
            for (u32 v = 0; v < 3; ++v)
                kMean += pkPositions[puIndices[3 * piPermutation[i] + v]];
        kMean = kMean * (1.0f / f32(3 * (iLast - iFirst + 1)));
    }
    std::vector<EnPoint3> kPoints;
    kPoints.reserve(size_t(3 * (iLast - iFirst + 1)));
    for (i32 i = iFirst; i <= iLast; ++i)
        for (u32 v = 0; v < 3; ++v)
            kPoints.push_back(pkPositions[puIndices[3 * piPermutation[i] + v]]);
    FitAlongAxes(kBox, kMean, kPoints.data(), u32(kPoints.size()));
    m_kModelBox = kBox;
    m_kWorldBox = kBox;
    m_pkOwner = pkOwner;
}

void EnTriangleBoxTreeNode::Partition(const EnPoint3* pkCentroids, i32 iFirst, i32 iLast, const i32* piIn,
                                      i32& iLeftEnd, i32& iRightStart, i32* piOut, bool bHalves) const
{
    const i32 iMiddle = (iFirst + iLast) / 2;
    for (u32 k = 0; k < 3 && !bHalves; ++k) {
        iLeftEnd = iFirst - 1;
        iRightStart = iLast + 1;
        for (i32 i = iFirst; i <= iLast; ++i) {
            const i32 t = piIn[i];
            const f32 s = m_kModelBox.m_akAxis[k].Dot(pkCentroids[t] - m_kModelBox.m_kCenter);
            if (s > 0.0f || (s == 0.0f && i <= iMiddle))
                piOut[++iLeftEnd] = t;
            else
                piOut[--iRightStart] = t;
        }
        if (iLeftEnd >= iFirst && iRightStart <= iLast)
            return;
    }
    iLeftEnd = iMiddle;
    iRightStart = iMiddle + 1;
    for (i32 i = iFirst; i <= iLast; ++i)
        piOut[i] = piIn[i];
}

void EnTriangleBoxTreeNode::UpdateWorldBox(const EnTransform& kTransform)
{
    m_kWorldBox.m_kCenter = kTransform.TransformPoint(m_kModelBox.m_kCenter);
    for (u32 i = 0; i < 3; ++i) {
        m_kWorldBox.m_akAxis[i] = kTransform.m_kRotate * m_kModelBox.m_akAxis[i];
        m_kWorldBox.m_afExtent[i] = kTransform.m_fScale * m_kModelBox.m_afExtent[i];
    }
}

void EnTriangleBoxTreeNode::Refresh(EnAVObject* pkScene, u32 uStamp)
{
    if (uStamp == m_uStamp)
        return;
    UpdateWorldBox(WorldOf(pkScene));
    m_uStamp = uStamp;
}

EnTriangleBoxTreeLeaf::EnTriangleBoxTreeLeaf(EnTriangleBoxTree* pkOwner, const u16* puIndices,
                                             const EnPoint3* pkPositions, EnPoint3* pkVertices, u16 uTriangle)
    : EnTriangleBoxTreeNode(pkOwner)
{
    const u32 u = 3u * uTriangle;
    const EnPoint3 p[3] = {pkPositions[puIndices[u]], pkPositions[puIndices[u + 1]], pkPositions[puIndices[u + 2]]};
    for (u32 v = 0; v < 3; ++v)
        m_apkVertex[v] = &pkVertices[puIndices[u + v]];
    const EnPoint3 c = (p[0] + p[1] + p[2]) * kThird;
    EnOrientedBox kBox;
    kBox.m_akAxis[0] = p[1] - p[0];
    kBox.m_akAxis[0].Normalize();
    const EnPoint3 e = p[2] - p[0];
    kBox.m_akAxis[1] = e - kBox.m_akAxis[0] * e.Dot(kBox.m_akAxis[0]);
    kBox.m_akAxis[1].Normalize();
    kBox.m_akAxis[2] = kBox.m_akAxis[0].Cross(kBox.m_akAxis[1]);
    FitAlongAxes(kBox, c, p, 3);
    m_kModelBox = kBox;
    m_kWorldBox = kBox;
}

//-----------------------------------------------------------------------------
// Moving boxes
//-----------------------------------------------------------------------------

bool EnTriangleBoxTreeNode::BoxesOverlap(const EnTriangleBoxTreeNode* pkOther) const
{
    EnBoxBV k0 = AsVolume(m_kWorldBox);
    EnBoxBV k1 = AsVolume(pkOther->m_kWorldBox);
    return TestBoxBox(m_pkOwner->m_fTime, &k0, m_pkOwner->m_kVelocity, &k1, pkOther->m_pkOwner->m_kVelocity);
}

bool EnTriangleBoxTreeNode::FindBoxContactPoint(const EnTriangleBoxTreeNode* pkOther, f32& fTime,
                                                EnPoint3& kPoint) const
{
    EnBoxBV k0 = AsVolume(m_kWorldBox);
    EnBoxBV k1 = AsVolume(pkOther->m_kWorldBox);
    f32 fContact = 0.0f;
    EnPoint3 kAt, kN0, kN1;
    if (!FindBoxBox(m_pkOwner->m_fTime, &k0, m_pkOwner->m_kVelocity, &k1, pkOther->m_pkOwner->m_kVelocity, fContact,
                    kAt, false, kN0, kN1))
        return false;
    fTime = fContact;
    kPoint = kAt;
    return true;
}

void EnTriangleBoxTreeNode::GetBoxNormal(const EnPoint3& kPoint, EnPoint3& kNormal) const
{
    const EnOrientedBox& k = m_kWorldBox;
    EnPoint3 kShape(k.m_afExtent[0], k.m_afExtent[1], k.m_afExtent[2]);
    kShape.Normalize();
    if (kShape.m_fX <= 0.0001f) {
        kNormal = k.m_akAxis[0];
    } else if (kShape.m_fY <= 0.0001f) {
        kNormal = k.m_akAxis[1];
    } else if (kShape.m_fZ <= 0.0001f) {
        kNormal = k.m_akAxis[2];
    } else {
        const EnPoint3 d = kPoint - k.m_kCenter;
        kNormal = EnPoint3::ZERO;
        for (u32 i = 0; i < 3; ++i)
            kNormal += k.m_akAxis[i] * (k.m_akAxis[i].Dot(d) / (k.m_afExtent[i] * k.m_afExtent[i]));
        kNormal.Normalize();
    }
}

bool EnTriangleBoxTreeNode::RayHitsBox(const EnPoint3& kOrigin, const EnPoint3& kDirection) const
{
    f32 fNear = -kLargest;
    f32 fFar = kLargest;
    for (u32 i = 0; i < 3; ++i) {
        const f32 e = std::fabs(m_kWorldBox.m_afExtent[i]);
        const f32 o = m_kWorldBox.m_akAxis[i].Dot(kDirection);
        const f32 m = m_kWorldBox.m_akAxis[i].Dot(m_kWorldBox.m_kCenter - kOrigin);
        if (std::fabs(o) > 0.0000001f) {
            const f32 fInverse = 1.0f / o;
            f32 t1 = (m - e) * fInverse;
            f32 t2 = (m + e) * fInverse;
            if (t1 > t2)
                std::swap(t1, t2);
            if (t1 > fNear)
                fNear = t1;
            if (t2 < fFar)
                fFar = t2;
            if (fNear > fFar || fFar < 0.0f)
                return false;
        } else if (e < std::fabs(m)) {
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Tree queries
//-----------------------------------------------------------------------------

i32 EnTriangleBoxTreeNode::ReportIntersection(EnIntersectionRecord& kRecord)
{
    auto Data = [&kRecord](u32 u) {
        EnCollisionData* pkData = EnCollisionData::Of(kRecord.m_apkReported[u]);
        return pkData ? pkData : EnCollisionData::Of(kRecord.m_apkObject[u]);
    };
    EnCollisionData* pkData0 = Data(0);
    EnCollisionData* pkData1 = Data(1);
    i32 iAnswer0 = 0, iAnswer1 = 0;
    if (pkData0 && pkData0->GetCollideCallback())
        iAnswer0 = pkData0->GetCollideCallback()(kRecord);
    if (pkData1 && pkData1->GetCollideCallback()) {
        std::swap(kRecord.m_apkReported[0], kRecord.m_apkReported[1]);
        std::swap(kRecord.m_akNormal[0], kRecord.m_akNormal[1]);
        iAnswer1 = pkData1->GetCollideCallback()(kRecord);
    }
    if (iAnswer0 == 2 || iAnswer1 == 2)
        return 2;
    return iAnswer0 != 0 || iAnswer1 != 0 ? 1 : 0;
}

bool EnTriangleBoxTreeNode::TestIntersect(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                          i32 iDepth0, i32 iDepth1, u32 uStamp0, u32 uStamp1)
{
    if (!pkOther)
        return false;
    Refresh(pkScene0, uStamp0);
    pkOther->Refresh(pkScene1, uStamp1);
    if (!BoxesOverlap(pkOther))
        return false;
    if (iDepth0 == 0 || iDepth1 == 0 || !HasChildren())
        return true;
    EnTriangleBoxTreeNode* apkMine[2] = {m_pkChild0, m_pkChild1};
    if (pkOther->IsLeaf() || !pkOther->HasChildren()) {
        // A childless interior node on the other side is treated like a leaf there.
        for (EnTriangleBoxTreeNode* pkChild : apkMine)
            if (pkChild && pkChild->TestIntersect(pkOther, pkScene0, pkScene1, iDepth0 - 1, iDepth1, uStamp0, uStamp1))
                return true;
        return false;
    }
    EnTriangleBoxTreeNode* apkTheirs[2] = {pkOther->m_pkChild0, pkOther->m_pkChild1};
    for (EnTriangleBoxTreeNode* pkChild : apkMine)
        for (EnTriangleBoxTreeNode* pkTheirs : apkTheirs)
            if (pkChild && pkChild->TestIntersect(pkTheirs, pkScene0, pkScene1, iDepth0 - 1, iDepth1 - 1, uStamp0,
                                                  uStamp1))
                return true;
    return false;
}

bool EnTriangleBoxTreeLeaf::TestIntersect(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                          i32 iDepth0, i32 iDepth1, u32 uStamp0, u32 uStamp1)
{
    if (!pkOther)
        return false;
    Refresh(pkScene0, uStamp0);
    pkOther->Refresh(pkScene1, uStamp1);
    if (!BoxesOverlap(pkOther))
        return false;
    if (pkOther->IsLeaf() || iDepth1 == 0 || !pkOther->HasChildren())
        return true;
    return TestIntersect(pkOther->GetChild0(), pkScene0, pkScene1, iDepth0, iDepth1 - 1, uStamp0, uStamp1) ||
           TestIntersect(pkOther->GetChild1(), pkScene0, pkScene1, iDepth0, iDepth1 - 1, uStamp0, uStamp1);
}

i32 EnTriangleBoxTreeNode::FindBoxContact(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0,
                                          EnAVObject* pkReported1, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                          bool& bFound)
{
    EnIntersectionRecord kRecord;
    kRecord.m_apkReported[0] = pkReported0;
    kRecord.m_apkReported[1] = pkReported1;
    kRecord.m_apkObject[0] = pkScene0;
    kRecord.m_apkObject[1] = pkScene1;
    if (m_pkOwner->m_kVelocity == EnPoint3::ZERO && pkOther->m_pkOwner->m_kVelocity == EnPoint3::ZERO) {
        kRecord.m_fTime = 0.0f;
        kRecord.m_kPoint = (m_kWorldBox.m_kCenter + pkOther->m_kWorldBox.m_kCenter) * 0.5f;
    } else if (!FindBoxContactPoint(pkOther, kRecord.m_fTime, kRecord.m_kPoint)) {
        return 0;
    }
    bFound = true;
    GetBoxNormal(kRecord.m_kPoint, kRecord.m_akNormal[0]);
    pkOther->GetBoxNormal(kRecord.m_kPoint, kRecord.m_akNormal[1]);
    return ReportIntersection(kRecord);
}

i32 EnTriangleBoxTreeNode::FindIntersections(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0,
                                             EnAVObject* pkReported1, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                             i32 iDepth0, i32 iDepth1, u32 uStamp0, u32 uStamp1, bool& bFound)
{
    if (!pkOther)
        return 0;
    Refresh(pkScene0, uStamp0);
    pkOther->Refresh(pkScene1, uStamp1);
    if (!BoxesOverlap(pkOther))
        return 0;
    if (iDepth0 == 0 || iDepth1 == 0 || !HasChildren())
        return FindBoxContact(pkOther, pkReported0, pkReported1, pkScene0, pkScene1, bFound);
    for (EnTriangleBoxTreeNode* pkChild : {m_pkChild0, m_pkChild1}) {
        const i32 iAnswer = pkChild->FindIntersections(pkOther, pkReported0, pkReported1, pkScene0, pkScene1,
                                                       iDepth0 - 1, iDepth1, uStamp0, uStamp1, bFound);
        if (iAnswer > 0)
            return iAnswer;
    }
    return 0;
}

i32 EnTriangleBoxTreeLeaf::FindIntersections(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0,
                                             EnAVObject* pkReported1, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                             i32 iDepth0, i32 iDepth1, u32 uStamp0, u32 uStamp1, bool& bFound)
{
    if (!pkOther)
        return 0;
    Refresh(pkScene0, uStamp0);
    pkOther->Refresh(pkScene1, uStamp1);
    if (!BoxesOverlap(pkOther))
        return 0;
    if (pkOther->IsLeaf()) {
        if (iDepth0 < 0 && iDepth1 < 0)
            return FindTriangleContact(static_cast<EnTriangleBoxTreeLeaf*>(pkOther), pkReported0, pkReported1,
                                       pkScene0, pkScene1, bFound);
        return FindBoxContact(pkOther, pkReported0, pkReported1, pkScene0, pkScene1, bFound);
    }
    if (iDepth1 == 0 || !pkOther->HasChildren())
        return FindBoxContact(pkOther, pkReported0, pkReported1, pkScene0, pkScene1, bFound);
    for (EnTriangleBoxTreeNode* pkChild : {pkOther->GetChild0(), pkOther->GetChild1()}) {
        const i32 iAnswer = FindIntersections(pkChild, pkReported0, pkReported1, pkScene0, pkScene1, iDepth0,
                                              iDepth1 - 1, uStamp0, uStamp1, bFound);
        if (iAnswer > 0)
            return iAnswer;
    }
    return 0;
}

i32 EnTriangleBoxTreeLeaf::FindTriangleContact(EnTriangleBoxTreeLeaf* pkOther, EnAVObject* pkReported0,
                                               EnAVObject* pkReported1, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                               bool& bFound)
{
    EnIntersectionRecord kRecord;
    kRecord.m_apkReported[0] = pkReported0;
    kRecord.m_apkReported[1] = pkReported1;
    kRecord.m_apkObject[0] = pkScene0;
    kRecord.m_apkObject[1] = pkScene1;
    if (!FindContactTime(pkOther, kRecord.m_fTime, kRecord.m_kPoint))
        return 0;
    bFound = true;
    kRecord.m_appkTriangle[0] = m_apkVertex;
    kRecord.m_appkTriangle[1] = pkOther->m_apkVertex;
    GetBoxNormal(kRecord.m_kPoint, kRecord.m_akNormal[0]);
    pkOther->GetBoxNormal(kRecord.m_kPoint, kRecord.m_akNormal[1]);
    return ReportIntersection(kRecord);
}

//-----------------------------------------------------------------------------
// Leaf triangles
//-----------------------------------------------------------------------------

bool EnTriangleBoxTreeLeaf::FindContactTime(const EnTriangleBoxTreeLeaf* pkOther, f32& fTime, EnPoint3& kPoint) const
{
    const EnPoint3& V0 = m_pkOwner->m_kVelocity;
    const EnPoint3& V1 = pkOther->m_pkOwner->m_kVelocity;
    const f32 T = m_pkOwner->m_fTime;
    f32 fTime0 = kLargest, fTime1 = kLargest;
    EnPoint3 kPoint0, kPoint1;
    const bool bHit0 = EnSweptTriangle::FirstContact(m_apkVertex, pkOther->m_apkVertex, V0 - V1, T, fTime0, kPoint0);
    const bool bHit1 = EnSweptTriangle::FirstContact(pkOther->m_apkVertex, m_apkVertex, V1 - V0, T, fTime1, kPoint1);
    if (!bHit0 && !bHit1)
        return false;
    if (bHit0 && (!bHit1 || fTime0 <= fTime1)) {
        fTime = fTime0;
        kPoint = kPoint0 + V1 * fTime0;
    } else {
        fTime = fTime1;
        kPoint = kPoint1 + V0 * fTime1;
    }
    return true;
}

bool EnSweptTriangle::FirstContact(const EnPoint3* const* ppkA, const EnPoint3* const* ppkB, const EnPoint3& kW,
                                   f32 fT, f32& fBestTime, EnPoint3& kBestPoint)
{
    const EnPoint3 n = (*ppkB[1] - *ppkB[0]).Cross(*ppkB[2] - *ppkB[0]);
    // A triangle of no area has no face to meet (its plane and weights are undefined).
    if (n == EnPoint3::ZERO)
        return false;
    const f32 k = n.Dot(*ppkB[0]);
    bool bHit = EdgeFirstContact(*ppkA[0], *ppkA[1], ppkB, n, k, kW, fT, fBestTime, kBestPoint);
    bHit = EdgeFirstContact(*ppkA[0], *ppkA[2], ppkB, n, k, kW, fT, fBestTime, kBestPoint) || bHit;
    bHit = EdgeFirstContact(*ppkA[1], *ppkA[2], ppkB, n, k, kW, fT, fBestTime, kBestPoint) || bHit;
    return bHit;
}

bool EnSweptTriangle::EdgeFirstContact(const EnPoint3& kP, const EnPoint3& kQ, const EnPoint3* const* ppkB,
                                       const EnPoint3& kN, f32 fK, const EnPoint3& kW, f32 fT, f32& fBestTime,
                                       EnPoint3& kBestPoint)
{
    f32 tA = 0.0f, tB = 0.0f;
    EnPoint3 kA, kB;
    if (!EdgePlaneChord(fT, kN, fK, kW, kP, kQ, tA, kA, tB, kB))
        return false;
    f32 a[3], b[3];
    Barycentric(*ppkB[0], *ppkB[1], *ppkB[2], kA, a);
    Barycentric(*ppkB[0], *ppkB[1], *ppkB[2], kB, b);
    if (a[0] >= 0.0f && a[1] >= 0.0f && a[2] >= 0.0f) {
        if (tA < fBestTime) {
            fBestTime = tA;
            kBestPoint = kA;
        }
        return true;
    }
    // Every edge line the chord's start lies outside of is tried: the chord may enter through any of them.
    bool bEnters = false;
    f32 fEntry = 0.0f;
    f32 fEntryG = 0.0f;
    for (u32 i = 0; i < 3; ++i) {
        if (a[i] >= 0.0f)
            continue;
        if (b[i] < 0.0f)
            return false;
        const f32 g = a[i] / (a[i] - b[i]);
        const u32 j = (i + 1) % 3;
        const u32 m = (i + 2) % 3;
        if ((1.0f - g) * a[j] + g * b[j] < 0.0f || (1.0f - g) * a[m] + g * b[m] < 0.0f)
            continue;
        const f32 tc = (1.0f - g) * tA + g * tB;
        if (!bEnters || tc < fEntry) {
            bEnters = true;
            fEntry = tc;
            fEntryG = g;
        }
    }
    if (!bEnters)
        return false;
    if (fEntry < fBestTime) {
        fBestTime = fEntry;
        kBestPoint = kA * (1.0f - fEntryG) + kB * fEntryG;
    }
    return true;
}

bool EnSweptTriangle::EdgePlaneChord(f32 fT, const EnPoint3& kN, f32 fK, const EnPoint3& kW, const EnPoint3& kP,
                                     const EnPoint3& kQ, f32& fTimeA, EnPoint3& kPointA, f32& fTimeB,
                                     EnPoint3& kPointB)
{
    const EnPoint3 kPT = kP + kW * fT;
    const EnPoint3 kQT = kQ + kW * fT;
    const f32 dP0 = kN.Dot(kP) - fK;
    const f32 dQ0 = kN.Dot(kQ) - fK;
    const f32 dPT = kN.Dot(kPT) - fK;
    const f32 dQT = kN.Dot(kQT) - fK;
    u32 uFound = 0;
    // Records a crossing; true once the second end is known.
    auto Add = [&](f32 t, const EnPoint3& p) {
        if (uFound == 0) {
            fTimeA = t;
            kPointA = p;
            uFound = 1;
            return false;
        }
        fTimeB = t;
        kPointB = p;
        if (fTimeB < fTimeA) {
            std::swap(fTimeA, fTimeB);
            std::swap(kPointA, kPointB);
        }
        uFound = 2;
        return true;
    };
    auto Both = [&](f32 t0, const EnPoint3& p0, f32 t1, const EnPoint3& p1) {
        fTimeA = t0;
        kPointA = p0;
        fTimeB = t1;
        kPointB = p1;
        return true;
    };
    if (dP0 * dQ0 <= 0.0f) {
        if (dP0 == 0.0f && dQ0 == 0.0f)
            return Both(0.0f, kP, 0.0f, kQ);
        const f32 f = dP0 / (dP0 - dQ0);
        if (Add(0.0f, kP * (1.0f - f) + kQ * f))
            return true;
    }
    if (dP0 * dPT <= 0.0f) {
        if (dP0 == 0.0f && dPT == 0.0f)
            return Both(0.0f, kP, fT, kPT);
        const f32 t = dP0 * fT / (dP0 - dPT);
        if (Add(t, kP + kW * t))
            return true;
    }
    if (dQ0 * dQT <= 0.0f) {
        if (dQ0 == 0.0f && dQT == 0.0f)
            return Both(0.0f, kQ, fT, kQT);
        const f32 t = dQ0 * fT / (dQ0 - dQT);
        if (Add(t, kQ + kW * t))
            return true;
    }
    if (dPT * dQT <= 0.0f) {
        if (dPT == 0.0f && dQT == 0.0f)
            return Both(fT, kPT, fT, kQT);
        const f32 f = dPT / (dPT - dQT);
        if (Add(fT, kP * (1.0f - f) + kQ * f + kW * fT))
            return true;
    }
    if (uFound == 0)
        return false;
    fTimeB = fTimeA;
    kPointB = kPointA;
    return true;
}

void EnSweptTriangle::Barycentric(const EnPoint3& kB0, const EnPoint3& kB1, const EnPoint3& kB2,
                                  const EnPoint3& kPoint, f32 afWeight[3])
{
    const EnPoint3 e0 = kB0 - kB2;
    const EnPoint3 e1 = kB1 - kB2;
    const EnPoint3 w = kPoint - kB2;
    const f32 a00 = e0.Dot(e0), a01 = e0.Dot(e1), a11 = e1.Dot(e1);
    const f32 r0 = e0.Dot(w), r1 = e1.Dot(w);
    const f32 fInverse = 1.0f / (a00 * a11 - a01 * a01);
    afWeight[0] = (a11 * r0 - a01 * r1) * fInverse;
    afWeight[1] = (a00 * r1 - a01 * r0) * fInverse;
    afWeight[2] = 1.0f - afWeight[0] - afWeight[1];
}

//-----------------------------------------------------------------------------
// The tree object
//-----------------------------------------------------------------------------

EnTriangleBoxTree::EnTriangleBoxTree(u16 uCount, const u16* puIndices, const EnPoint3* pkPositions,
                                     EnPoint3* pkVertices, i32 iThreshold)
{
    if (uCount < 2) {
        m_pkRoot = new EnTriangleBoxTreeLeaf(this, puIndices, pkPositions, pkVertices, 0);
    } else {
        m_pkRoot = new EnTriangleBoxTreeNode(this);
        m_pkRoot->Build(this, uCount, puIndices, pkPositions, pkVertices, iThreshold);
    }
}

EnTriangleBoxTree::~EnTriangleBoxTree()
{
    delete m_pkRoot;
}

void EnTriangleBoxTree::SetWorldTransform(const EnTransform& kTransform)
{
    if (kTransform == m_kWorld)
        return;
    m_kWorld = kTransform;
    ++m_uStamp;
    m_bTransformChanged = true;
}

bool EnTriangleBoxTree::TestIntersect(EnTriangleBoxTree* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                      i32 iDepth0, i32 iDepth1)
{
    if (!pkOther || pkOther == this)
        return false;
    return m_pkRoot->TestIntersect(pkOther->m_pkRoot, pkScene0, pkScene1, iDepth0, iDepth1, m_uStamp,
                                   pkOther->m_uStamp);
}

i32 EnTriangleBoxTree::FindIntersections(EnTriangleBoxTree* pkOther, EnAVObject* pkReported0,
                                         EnAVObject* pkReported1, EnAVObject* pkScene0, EnAVObject* pkScene1,
                                         i32 iDepth0, i32 iDepth1, bool& bFound)
{
    if (!pkOther || pkOther == this)
        return 0;
    return m_pkRoot->FindIntersections(pkOther->m_pkRoot, pkReported0, pkReported1, pkScene0, pkScene1, iDepth0,
                                       iDepth1, m_uStamp, pkOther->m_uStamp, bFound);
}

i32 EnTriangleBoxTree::FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick,
                                    bool& bFound, EnAVObject* pkScene)
{
    return m_pkRoot->FindPickHits(kOrigin, kDirection, kPick, bFound, pkScene, m_uStamp);
}

i32 EnTriangleBoxTreeNode::FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick,
                                        bool& bFound, EnAVObject* pkScene, u32 uStamp)
{
    Refresh(pkScene, uStamp);
    if (!RayHitsBox(kOrigin, kDirection))
        return 0;
    for (EnTriangleBoxTreeNode* pkChild : {m_pkChild0, m_pkChild1}) {
        const i32 iAnswer = pkChild ? pkChild->FindPickHits(kOrigin, kDirection, kPick, bFound, pkScene, uStamp) : 0;
        if (iAnswer > 0)
            return iAnswer;
    }
    return 0;
}

i32 EnTriangleBoxTreeLeaf::FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick,
                                        bool& bFound, EnAVObject* pkScene, u32 uStamp)
{
    Refresh(pkScene, uStamp);
    EnPoint3 kPoint;
    f32 fT = 0.0f, fU = 0.0f, fV = 0.0f;
    bFound = EnRayTriangleIntersect(kOrigin, kDirection, *m_apkVertex[0], *m_apkVertex[1], *m_apkVertex[2],
                                    kPick.m_bCullBackFaces, kPoint, fT, fU, fV);
    if (!bFound)
        return 0;
    EnPickHit* pkHit = kPick.AddHit(pkScene);
    pkHit->m_kPoint = kPoint;
    pkHit->m_fDistance = fT;
    if (kPick.m_bReturnNormal) {
        EnPoint3 kNormal = (*m_apkVertex[1] - *m_apkVertex[0]).Cross(*m_apkVertex[2] - *m_apkVertex[0]);
        kNormal.Normalize();
        pkHit->m_kNormal = kNormal;
    }
    return 0;
}
