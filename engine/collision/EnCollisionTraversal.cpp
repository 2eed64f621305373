// EnCollisionTraversal: the walk, the choice of test by mode, the prefilter and propagation; the object-pair,
// volume-triangle and triangle-triangle queries.
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnMovingTrianglePair.h"
#include "engine/collision/EnTriangleWalk.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"

#include <vector>

namespace
{
using Data = EnCollisionData;

bool IsNode(const EnAVObject* pk)
{
    return pk && pk->GetFlag(EnAVObject::FLAG_IS_NODE);
}

// Each child of the entry's node (only the active one of a switch node when switch-aware) as the first or second
// entry against the other; 1 stops.
i32 Descend(f32 fTime, EnCollisionSetEntry& kParent, EnCollisionSetEntry& kOther, bool bParentFirst,
            bool bSwitchAware)
{
    if (!IsNode(kParent.m_pkNode) || kParent.m_uLevel >= EnCollisionTraversal::MAX_LEVEL)
        return 0;
    EnNode* pkNode = static_cast<EnNode*>(kParent.m_pkNode);
    u32 uFirst = 0, uEnd = pkNode->GetArrayCount();
    if (bSwitchAware) {
        if (EnSwitchNode* pkSwitch = EnDynamicCast<EnSwitchNode>(pkNode)) {
            const i32 iIndex = pkSwitch->GetIndex();
            if (iIndex < 0 || u32(iIndex) >= uEnd)
                return 0;
            uFirst = u32(iIndex);
            uEnd = uFirst + 1;
        }
    }
    for (u32 i = uFirst; i < uEnd; ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        EnCollisionSetEntry kChild = kParent.Child(pkChild);
        const i32 iAnswer = bParentFirst ? EnCollisionTraversal::FindCollisions(fTime, kChild, kOther)
                                         : EnCollisionTraversal::FindCollisions(fTime, kOther, kChild);
        if (iAnswer == 1)
            return 1;
    }
    return 0;
}

void MakeWorldVertices(Data* pkData)
{
    if (!pkData->GetWorldVertices())
        pkData->CreateWorldVertices();
    pkData->UpdateWorldVertices();
}

i32 FindTrees(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB, bool bCreateVertices, bool& bCollided)
{
    Data* pkA = Data::Of(kA.m_pkNode);
    Data* pkB = Data::Of(kB.m_pkNode);
    if (bCreateVertices) {
        MakeWorldVertices(pkA);
        MakeWorldVertices(pkB);
    } else {
        pkA->UpdateWorldVertices();
        pkB->UpdateWorldVertices();
    }
    pkA->CreateTriangleTree(kA.m_iSplitThreshold);
    pkB->CreateTriangleTree(kB.m_iSplitThreshold);
    return pkA->FindTriangleTreeContacts(fTime, pkB, kA.m_pkReported, kB.m_pkReported, kB.m_pkNode,
                                         kA.m_iDepthLimit, kB.m_iDepthLimit, bCollided);
}

// Both data's world volumes, or a bound's temporary sphere in place of a missing one.
template <class F>
bool OnObjectVolumes(EnAVObject* pkA, EnAVObject* pkB, F&& fnVolumes, bool& bBounds)
{
    bBounds = false;
    Data* pkDataA = Data::Of(pkA);
    Data* pkDataB = Data::Of(pkB);
    if (!pkDataA || !pkDataB)
        return false;
    EnBoundingVolume* pkVolumeA = pkDataA->GetModelABV() ? pkDataA->GetWorldABV() : nullptr;
    EnBoundingVolume* pkVolumeB = pkDataB->GetModelABV() ? pkDataB->GetWorldABV() : nullptr;
    if (!pkVolumeA && !pkVolumeB) {
        bBounds = true;
        return false;
    }
    // One temporary sphere serves: only one side lacks a volume here.
    if (!pkVolumeA)
        pkVolumeA = EnBoundingVolume::CreateTempSphere(pkA->GetWorldBound());
    if (!pkVolumeB)
        pkVolumeB = EnBoundingVolume::CreateTempSphere(pkB->GetWorldBound());
    if (!pkVolumeA || !pkVolumeB)
        return false;
    return fnVolumes(pkVolumeA, pkDataA->GetWorldVelocity(), pkVolumeB, pkDataB->GetWorldVelocity());
}

// The three vertex pointers of a triangle of the world vertex array.
struct WorldTriangle
{
    void Set(const EnPoint3* pkVertices, u32 i0, u32 i1, u32 i2)
    {
        m_apk[0] = pkVertices + i0;
        m_apk[1] = pkVertices + i1;
        m_apk[2] = pkVertices + i2;
    }
    const EnPoint3* m_apk[3] = {};
};

// The state of a volume-against-mesh walk.
class EnVolumeTriangleQuery : public EnTriangleVisitor
{
public:
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        if (i0 >= m_uVertexCount || i1 >= m_uVertexCount || i2 >= m_uVertexCount)
            return true;
        m_kTriangle.Set(m_pkVertices, i0, i1, i2);
        EnPoint3 kNormalVolume, kNormalTriangle;
        if (!EnBoundingVolume::FindTriangle(m_fTime, m_pkVolume, m_kVolumeVelocity, *m_kTriangle.m_apk[0],
                                            *m_kTriangle.m_apk[1], *m_kTriangle.m_apk[2], m_kTriangleVelocity,
                                            m_pkRecord->m_fTime, m_pkRecord->m_kPoint, m_bWantNormals,
                                            kNormalVolume, kNormalTriangle))
            return true;
        const u32 uMesh = m_bMeshIsFirst ? 0 : 1;
        m_pkRecord->m_akNormal[uMesh] = kNormalTriangle;
        m_pkRecord->m_akNormal[1 - uMesh] = kNormalVolume;
        m_pkRecord->m_appkTriangle[uMesh] = m_kTriangle.m_apk;
        m_pkRecord->m_appkTriangle[1 - uMesh] = nullptr;
        *m_pbFound = true;
        const i32 iAnswer = m_pkReporter->ReportIntersection(*m_pkRecord, m_eMeshPropagation, m_eVolumePropagation);
        if (iAnswer == 1) {
            m_iResult = 1;
            return false;
        }
        if (iAnswer == 2) {
            m_iResult = 0;
            return false;
        }
        return true;
    }

    bool* m_pbFound = nullptr;
    f32 m_fTime = 0.0f;
    i32 m_iResult = 0;
    const EnPoint3* m_pkVertices = nullptr;
    u32 m_uVertexCount = 0;
    EnBoundingVolume* m_pkVolume = nullptr;
    EnPoint3 m_kVolumeVelocity;
    EnPoint3 m_kTriangleVelocity;
    u32 m_eVolumePropagation = 0;
    u32 m_eMeshPropagation = 0;
    Data* m_pkReporter = nullptr;
    EnIntersectionRecord* m_pkRecord = nullptr;
    bool m_bWantNormals = true;
    bool m_bMeshIsFirst = false;
    WorldTriangle m_kTriangle;
};

// The state of a mesh-against-mesh walk: the outer walk visits A's triangles, each walking B's.
class EnTrianglePairQuery : public EnTriangleVisitor
{
public:
    // One triangle of B against the current one of A.
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        if (i0 >= m_uVertexCountB || i1 >= m_uVertexCountB || i2 >= m_uVertexCountB)
            return true;
        m_kTriangleB.Set(m_pkVerticesB, i0, i1, i2);
        EnMovingTrianglePair kPair;
        kPair.Setup(m_kTriangleA.m_apk, m_kVelocityA, m_kTriangleB.m_apk, m_kVelocityB);
        if (!kPair.FindIntersection(m_fTime, m_pkRecord->m_fTime, m_pkRecord->m_kPoint, m_bWantNormals,
                                    m_pkRecord->m_akNormal[0], m_pkRecord->m_akNormal[1]))
            return true;
        m_pkRecord->m_appkTriangle[0] = m_kTriangleA.m_apk;
        m_pkRecord->m_appkTriangle[1] = m_kTriangleB.m_apk;
        *m_pbFound = true;
        const i32 iAnswer = m_pkReporter->ReportIntersection(*m_pkRecord, m_ePropagationA, m_ePropagationB);
        if (iAnswer == 1) {
            m_iResult = 1;
            return false;
        }
        return iAnswer != 2;
    }

    EnIntersectionRecord* m_pkRecord = nullptr;
    bool m_bWantNormals = true;
    f32 m_fTime = 0.0f;
    bool* m_pbFound = nullptr;
    i32 m_iResult = 0;
    const EnPoint3* m_pkVerticesA = nullptr;
    const EnPoint3* m_pkVerticesB = nullptr;
    u32 m_uVertexCountA = 0;
    u32 m_uVertexCountB = 0;
    EnPoint3 m_kVelocityA;
    EnPoint3 m_kVelocityB;
    u32 m_ePropagationA = 0;
    u32 m_ePropagationB = 0;
    Data* m_pkReporter = nullptr;
    WorldTriangle m_kTriangleA;
    WorldTriangle m_kTriangleB;
};

// B's triangles, walked once; each triangle of A then meets every one of them.
class EnTriangleList : public EnTriangleVisitor
{
public:
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        m_kIndices.insert(m_kIndices.end(), {i0, i1, i2});
        return true;
    }
    std::vector<u32> m_kIndices;
};

class EnTrianglePairOuter : public EnTriangleVisitor
{
public:
    EnTrianglePairOuter(EnTrianglePairQuery& kQuery, const std::vector<u32>& kB) : m_kQuery(kQuery), m_kB(kB) {}
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        if (i0 >= m_kQuery.m_uVertexCountA || i1 >= m_kQuery.m_uVertexCountA || i2 >= m_kQuery.m_uVertexCountA)
            return true;
        m_kQuery.m_kTriangleA.Set(m_kQuery.m_pkVerticesA, i0, i1, i2);
        for (size_t u = 0; u + 2 < m_kB.size(); u += 3)
            if (!m_kQuery.VisitTriangle(m_kB[u], m_kB[u + 1], m_kB[u + 2]))
                return false;
        return true;
    }

private:
    EnTrianglePairQuery& m_kQuery;
    const std::vector<u32>& m_kB;
};
} // namespace

EnCollisionSetEntry EnCollisionSetEntry::Child(EnAVObject* pkChild) const
{
    EnCollisionSetEntry k;
    k.m_pkReported = m_pkReported;
    k.m_pkNode = pkChild;
    k.m_iDepthLimit = m_iDepthLimit;
    k.m_iSplitThreshold = m_iSplitThreshold;
    k.m_uLevel = m_uLevel + 1;
    return k;
}

i32 EnCollisionTraversal::FindCollisions(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB)
{
    Data* pkA = Data::Of(kA.m_pkNode);
    Data* pkB = Data::Of(kB.m_pkNode);
    // An object without data is transparent: its children are visited in its place.
    if (!pkA || !pkB) {
        if (!pkA && IsNode(kA.m_pkNode))
            return Descend(fTime, kA, kB, true, true);
        if (!pkB && IsNode(kB.m_pkNode))
            return Descend(fTime, kB, kA, false, true);
        return 0;
    }
    auto NoTest = [](const Data* pk) {
        return pk->GetPropagationMode() == Data::PROPAGATE_ALWAYS && pk->GetCollisionMode() == Data::NOTEST;
    };
    const bool bNoTestA = NoTest(pkA), bNoTestB = NoTest(pkB);
    if (bNoTestA || bNoTestB) {
        if (bNoTestA && IsNode(kA.m_pkNode))
            return Descend(fTime, kA, kB, true, true);
        if (bNoTestB && IsNode(kB.m_pkNode))
            return Descend(fTime, kB, kA, false, true);
        return 0;
    }
    // The side that propagates on failure goes first.
    if (pkA->GetPropagationMode() != Data::PROPAGATE_ON_FAILURE &&
        pkB->GetPropagationMode() == Data::PROPAGATE_ON_FAILURE)
        return FindCollisions(fTime, kB, kA);
    bool bCollided = false;
    if (pkA->GetCollisionMode() != Data::NOTEST && pkB->GetCollisionMode() != Data::NOTEST) {
        EnIntersectionRecord kRecord;
        if (FindPair(fTime, kA, kB, kRecord, bCollided) == 1)
            return 1;
    } else {
        bCollided = true;
    }
    return Propagate(fTime, kA, kB, bCollided);
}

i32 EnCollisionTraversal::FindPair(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB,
                                   EnIntersectionRecord& kRecord, bool& bCollided)
{
    bCollided = false;
    kRecord.m_apkReported[0] = kA.m_pkReported;
    kRecord.m_apkReported[1] = kB.m_pkReported;
    kRecord.m_apkObject[0] = kA.m_pkNode;
    kRecord.m_apkObject[1] = kB.m_pkNode;
    Data* pkA = Data::Of(kA.m_pkNode);
    Data* pkB = Data::Of(kB.m_pkNode);
    if (!pkA || !pkB)
        return 0;
    const u32 uModeA = pkA->GetCollisionMode(), uModeB = pkB->GetCollisionMode();
    const u32 uCombined = uModeA == Data::NOTEST || uModeB == Data::NOTEST ? 0 : uModeA | uModeB;
    if (Prefilter(fTime, kA.m_pkNode, kB.m_pkNode, uCombined) == 0)
        return 0;
    switch (uCombined) {
    case 1:
    case 3:
        return FindTrees(fTime, kA, kB, true, bCollided);
    case 2:
        MakeWorldVertices(pkA);
        MakeWorldVertices(pkB);
        return EnCollisionFindTriangleTriangle(fTime, kA.m_pkNode, kB.m_pkNode, true, kRecord, bCollided);
    case 4:
    case 8:
    case 9:
    case 12: {
        // The pair's test first: a pair it rejects reaches no callback.
        if (!EnCollisionTestObjectVolumes(fTime, kA.m_pkNode, kB.m_pkNode))
            return 0;
        if (!EnCollisionFindObjectVolumes(fTime, kA.m_pkNode, kB.m_pkNode, kRecord.m_fTime, kRecord.m_kPoint, true,
                                          kRecord.m_akNormal[0], kRecord.m_akNormal[1]))
            return 0;
        bCollided = true;
        return pkA->ReportIntersection(kRecord, pkA->GetPropagationMode(), pkB->GetPropagationMode());
    }
    case 5:
        if (pkA->GetWorldVertices() && pkB->GetWorldVertices())
            return FindTrees(fTime, kA, kB, false, bCollided);
        return EnCollisionFindVolumeTriangles(fTime, kA.m_pkNode, kB.m_pkNode, true, kRecord, bCollided);
    case 6:
    case 10:
        return EnCollisionFindVolumeTriangles(fTime, kA.m_pkNode, kB.m_pkNode, true, kRecord, bCollided);
    default:
        return 0;
    }
}

i32 EnCollisionTraversal::Prefilter(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, u32 uCombined)
{
    Data* pkData[2] = {Data::Of(pkA), Data::Of(pkB)};
    EnAVObject* pkObject[2] = {pkA, pkB};
    if (!pkData[0] || !pkData[1])
        return 0;
    bool bSphereSet = false;
    if (uCombined == 10) {
        // A model-space sphere from the world bound of the side that uses it.
        const u32 uSide = pkData[0]->GetCollisionMode() == Data::USE_ENBOUND ? 0 : 1;
        const EnBound& kBound = pkObject[uSide]->GetWorldBound();
        const EnTransform kInverse = pkObject[uSide]->GetWorldTransform().Invert();
        EnBound kModel;
        kModel.m_kCenter = kInverse.TransformPoint(kBound.m_kCenter);
        kModel.m_fRadius = kBound.m_fRadius * kInverse.m_fScale;
        EnBoundingVolume* pkVolume = pkData[uSide]->GetModelABV();
        if (pkVolume && pkVolume->Type() == EnBoundingVolume::TYPE_SPHERE) {
            EnSphereBV* pkSphere = static_cast<EnSphereBV*>(pkVolume);
            pkSphere->m_kCenter = kModel.m_kCenter;
            pkSphere->m_fRadius = kModel.m_fRadius;
            // The world sphere follows at once, not at the next world update.
            pkData[uSide]->GetWorldABV()->UpdateWorldData(pkSphere, pkObject[uSide]->GetWorldTransform());
            bSphereSet = true;
        } else if (EnBoundingVolume* pkNew = EnBoundingVolume::CreateSphere(kModel)) {
            // Another kind of model volume is replaced by the sphere.
            pkData[uSide]->SetModelABV(pkNew);
            bSphereSet = true;
        }
    }
    if (uCombined == 0)
        return 0;
    if (uCombined == 4 || uCombined == 7 || uCombined == 11 || uCombined > 12)
        return 1;
    u32 uCount = bSphereSet ? 1 : 0;
    for (u32 u = 0; u < 2; ++u) {
        const u32 eMode = pkData[u]->GetCollisionMode();
        if (eMode == Data::USE_OBB || eMode == Data::USE_TRI) {
            if (!pkData[u]->GetModelABV())
                if (EnBoundingVolume* pkBox = EnCollisionTryCreateMeshBox(pkObject[u]))
                    pkData[u]->SetModelABV(pkBox);
            if (pkData[u]->GetModelABV())
                ++uCount;
        } else if (eMode == Data::USE_ABV && pkData[u]->GetModelABV()) {
            ++uCount;
        }
    }
    return uCount == 2 ? (EnCollisionTestObjectVolumes(fTime, pkA, pkB) ? 1 : 0) : 1;
}

bool EnCollisionTraversal::ShouldPropagate(u32 ePropagation, bool bCollided)
{
    switch (ePropagation) {
    case Data::PROPAGATE_ON_SUCCESS:
        return bCollided;
    case Data::PROPAGATE_ON_FAILURE:
        return !bCollided;
    case Data::PROPAGATE_ALWAYS:
        return true;
    default:
        return false;
    }
}

i32 EnCollisionTraversal::Propagate(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB, bool bCollided)
{
    Data* pkA = Data::Of(kA.m_pkNode);
    if (kA.m_bRecursing) {
        // B's turn: its children against A.
        Data* pkB = Data::Of(kB.m_pkNode);
        if (!IsNode(kB.m_pkNode) || !pkB)
            return 0;
        if (pkB->GetCollisionMode() != Data::NOTEST && !ShouldPropagate(pkB->GetPropagationMode(), bCollided))
            return 0;
        if (pkB->GetCollisionMode() == Data::NOTEST && pkB->GetPropagationMode() != Data::PROPAGATE_ALWAYS)
            return 0;
        return Descend(fTime, kB, kA, false, false);
    }
    if (pkA && ((pkA->GetPropagationMode() == Data::PROPAGATE_ON_SUCCESS && bCollided) ||
                (pkA->GetPropagationMode() == Data::PROPAGATE_ON_FAILURE && !bCollided)))
        return Descend(fTime, kA, kB, true, false);
    kA.m_bRecursing = true;
    const i32 iAnswer = Propagate(fTime, kA, kB, bCollided);
    kA.m_bRecursing = false;
    if (iAnswer == 1)
        return 1;
    if (!IsNode(kA.m_pkNode))
        return 0;
    if (pkA) {
        if (pkA->GetCollisionMode() != Data::NOTEST && !ShouldPropagate(pkA->GetPropagationMode(), bCollided))
            return 0;
        if (pkA->GetCollisionMode() == Data::NOTEST && pkA->GetPropagationMode() != Data::PROPAGATE_ALWAYS)
            return 0;
    }
    return Descend(fTime, kA, kB, true, false);
}

void EnCollisionCreateMeshCollisionData(EnAVObject* pkObject, u32 eMode)
{
    if (!pkObject)
        return;
    if (EnDynamicCast<EnMesh>(pkObject)) {
        if (Data::Of(pkObject))
            return;
        Data* pkData = new Data(pkObject);
        pkData->SetCollisionMode(eMode);
        pkData->SetPropagationMode(Data::PROPAGATE_NEVER);
        return;
    }
    if (!IsNode(pkObject))
        return;
    EnNode* pkNode = static_cast<EnNode*>(pkObject);
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        if (EnAVObject* pkChild = pkNode->GetAt(i))
            EnCollisionCreateMeshCollisionData(pkChild, eMode);
}

bool EnCollisionTestObjectVolumes(f32 fTime, EnAVObject* pkA, EnAVObject* pkB)
{
    bool bBounds = false;
    const bool bAnswer = OnObjectVolumes(
        pkA, pkB,
        [fTime](EnBoundingVolume* pkVA, const EnPoint3& kVelA, EnBoundingVolume* pkVB, const EnPoint3& kVelB) {
            return EnBoundingVolume::Test(fTime, pkVA, kVelA, pkVB, kVelB);
        },
        bBounds);
    if (!bBounds)
        return bAnswer;
    return EnBound::TestIntersect(fTime, pkA->GetWorldBound(), Data::Of(pkA)->GetWorldVelocity(),
                                  pkB->GetWorldBound(), Data::Of(pkB)->GetWorldVelocity());
}

bool EnCollisionFindObjectVolumes(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, f32& fContactTime, EnPoint3& kPoint,
                                  bool bWantNormals, EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    bool bBounds = false;
    const bool bAnswer = OnObjectVolumes(
        pkA, pkB,
        [&](EnBoundingVolume* pkVA, const EnPoint3& kVelA, EnBoundingVolume* pkVB, const EnPoint3& kVelB) {
            return EnBoundingVolume::Find(fTime, pkVA, kVelA, pkVB, kVelB, fContactTime, kPoint, bWantNormals,
                                          kNormalA, kNormalB);
        },
        bBounds);
    if (!bBounds)
        return bAnswer;
    return EnBound::FindIntersect(fTime, pkA->GetWorldBound(), Data::Of(pkA)->GetWorldVelocity(),
                                  pkB->GetWorldBound(), Data::Of(pkB)->GetWorldVelocity(), fContactTime, kPoint,
                                  bWantNormals, kNormalA, kNormalB);
}

i32 EnCollisionFindVolumeTriangles(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, bool bWantNormals,
                                   EnIntersectionRecord& kRecord, bool& bFound)
{
    Data* pkDataA = Data::Of(pkA);
    Data* pkDataB = Data::Of(pkB);
    if (!pkDataA || !pkDataB)
        return 0;
    const bool bMeshIsFirst =
        pkDataA->GetCollisionMode() == Data::USE_OBB || pkDataA->GetCollisionMode() == Data::USE_TRI;
    EnAVObject* pkMeshObject = bMeshIsFirst ? pkA : pkB;
    EnAVObject* pkVolumeObject = bMeshIsFirst ? pkB : pkA;
    Data* pkMesh = bMeshIsFirst ? pkDataA : pkDataB;
    Data* pkVolume = bMeshIsFirst ? pkDataB : pkDataA;
    const EnMesh* pkEngineMesh = EnDynamicCast<EnMesh>(pkMeshObject);
    if (!pkVolume->GetModelABV() || !pkVolume->GetWorldABV() || !pkEngineMesh)
        return 0;
    MakeWorldVertices(pkMesh);
    if (!pkMesh->GetWorldVertices())
        return 0;
    pkVolume->GetWorldABV()->UpdateWorldData(pkVolume->GetModelABV(), pkVolumeObject->GetWorldTransform());
    EnVolumeTriangleQuery kQuery;
    kQuery.m_pbFound = &bFound;
    kQuery.m_fTime = fTime;
    kQuery.m_pkVertices = pkMesh->GetWorldVertices();
    kQuery.m_uVertexCount = pkMesh->GetWorldVertexCount();
    kQuery.m_pkVolume = pkVolume->GetWorldABV();
    kQuery.m_kVolumeVelocity = pkVolume->GetWorldVelocity();
    kQuery.m_kTriangleVelocity = pkMesh->GetWorldVelocity();
    kQuery.m_eVolumePropagation = pkVolume->GetPropagationMode();
    kQuery.m_eMeshPropagation = pkMesh->GetPropagationMode();
    kQuery.m_pkReporter = pkMesh;
    kQuery.m_pkRecord = &kRecord;
    kQuery.m_bWantNormals = bWantNormals;
    kQuery.m_bMeshIsFirst = bMeshIsFirst;
    EnCollisionForEachMeshTriangle(pkEngineMesh, kQuery, true, pkMesh->TakeTriangleWarning());
    return kQuery.m_iResult;
}

i32 EnCollisionFindTriangleTriangle(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, bool bWantNormals,
                                    EnIntersectionRecord& kRecord, bool& bFound)
{
    Data* pkDataA = Data::Of(pkA);
    Data* pkDataB = Data::Of(pkB);
    const EnMesh* pkMeshA = EnDynamicCast<EnMesh>(pkA);
    const EnMesh* pkMeshB = EnDynamicCast<EnMesh>(pkB);
    if (!pkDataA || !pkDataB || !pkMeshA || !pkMeshB || !pkDataA->GetWorldVertices() ||
        !pkDataB->GetWorldVertices())
        return 0;
    EnTrianglePairQuery kQuery;
    kQuery.m_pkRecord = &kRecord;
    kQuery.m_bWantNormals = bWantNormals;
    kQuery.m_fTime = fTime;
    kQuery.m_pbFound = &bFound;
    kQuery.m_pkVerticesA = pkDataA->GetWorldVertices();
    kQuery.m_pkVerticesB = pkDataB->GetWorldVertices();
    kQuery.m_uVertexCountA = pkDataA->GetWorldVertexCount();
    kQuery.m_uVertexCountB = pkDataB->GetWorldVertexCount();
    kQuery.m_kVelocityA = pkDataA->GetWorldVelocity();
    kQuery.m_kVelocityB = pkDataB->GetWorldVelocity();
    kQuery.m_ePropagationA = pkDataA->GetPropagationMode();
    kQuery.m_ePropagationB = pkDataB->GetPropagationMode();
    kQuery.m_pkReporter = pkDataA;
    EnTriangleList kB;
    EnCollisionForEachMeshTriangle(pkMeshB, kB, false, pkDataB->TakeTriangleWarning());
    EnTrianglePairOuter kOuter(kQuery, kB.m_kIndices);
    EnCollisionForEachMeshTriangle(pkMeshA, kOuter, true, pkDataA->TakeTriangleWarning());
    return kQuery.m_iResult;
}
