// EnCollisionData: the volumes' ownership and placement, stream form, clone and comparison, and the library's
// registration.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/collision/EnTriangleWalk.h"

#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;

// Files before 20.3.0.5 number the modes plainly.
u32 ConvertOldCollisionMode(u32 uOld)
{
    switch (uOld) {
    case 0:
        return EnCollisionData::USE_OBB;
    case 1:
        return EnCollisionData::USE_TRI;
    case 2:
        return EnCollisionData::USE_ABV;
    case 4:
        return EnCollisionData::USE_ENBOUND;
    default:
        return EnCollisionData::NOTEST;
    }
}
} // namespace

EnCollisionData::EnCollisionData(EnAVObject* pkSceneObject) : EnCollisionObject(pkSceneObject)
{
}

EnCollisionData::~EnCollisionData()
{
    delete m_pkModelABV;
    delete m_pkWorldABV;
    delete m_pkTriangleTree;
}

EnObject* EnCollisionData::CreateObject(const char* const*, u32)
{
    return new EnCollisionData;
}

EnCollisionData* EnCollisionData::Of(EnAVObject* pkObject)
{
    return pkObject ? static_cast<EnCollisionData*>(EnObject::IsKindOf(&ms_RTTI, pkObject->GetCollisionObject()))
                    : nullptr;
}

void EnCollisionData::SetModelABV(EnBoundingVolume* pkVolume)
{
    delete m_pkModelABV;
    delete m_pkWorldABV;
    m_pkModelABV = pkVolume;
    m_pkWorldABV = pkVolume ? pkVolume->Create() : nullptr;
    if (m_pkWorldABV && m_pkSceneObject)
        m_pkWorldABV->UpdateWorldData(m_pkModelABV, m_pkSceneObject->GetWorldTransform());
}

EnBoundingVolume* EnCollisionData::ReleaseModelABV()
{
    EnBoundingVolume* pkVolume = m_pkModelABV;
    m_pkModelABV = nullptr;
    delete m_pkWorldABV;
    m_pkWorldABV = nullptr;
    return pkVolume;
}

void EnCollisionData::UpdateWorldData()
{
    if (m_pkModelABV && m_pkWorldABV && m_pkSceneObject)
        m_pkWorldABV->UpdateWorldData(m_pkModelABV, m_pkSceneObject->GetWorldTransform());
    m_bWorldVerticesDirty = true;
}

i32 EnCollisionData::ReportIntersection(EnIntersectionRecord& kRecord, u32 ePropagation0, u32 ePropagation1)
{
    auto Propagates = [](u32 e) { return e == PROPAGATE_ON_SUCCESS || e == PROPAGATE_ON_FAILURE; };
    if (!m_bReportAlways && (Propagates(ePropagation0) || Propagates(ePropagation1)))
        return 0;
    // The shape's own data's callback, else the reported object's.
    auto Side = [](EnIntersectionRecord& k) {
        EnCollisionData* pkData = Of(k.m_apkObject[0]);
        CollideCallback pfn = pkData ? pkData->GetCollideCallback() : nullptr;
        if (!pfn) {
            EnCollisionData* pkReported = Of(k.m_apkReported[0]);
            pfn = pkReported ? pkReported->GetCollideCallback() : nullptr;
        }
        return pfn ? pfn(k) : 0;
    };
    auto Exchange = [](EnIntersectionRecord& k) {
        std::swap(k.m_apkReported[0], k.m_apkReported[1]);
        std::swap(k.m_apkObject[0], k.m_apkObject[1]);
        std::swap(k.m_akNormal[0], k.m_akNormal[1]);
        std::swap(k.m_appkTriangle[0], k.m_appkTriangle[1]);
    };
    const i32 iA = Side(kRecord);
    Exchange(kRecord);
    const i32 iB = Side(kRecord);
    Exchange(kRecord);
    if (iA == 0 && iB == 0)
        return 0;
    return iA == 1 || iB == 1 ? 1 : 2;
}

u32 EnCollisionCountMeshTriangles(const EnMesh* pkMesh)
{
    if (!pkMesh)
        return 0;
    EnMesh* pkCounted = const_cast<EnMesh*>(pkMesh);
    u32 uCount = 0;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount(); ++uSubmesh) {
        if (uSubmesh == 0) {
            uCount += pkCounted->GetPrimitiveCount();
            continue;
        }
        u32 uElements = pkMesh->GetCount(uSubmesh, EnFixedString("INDEX"), 0);
        if (uElements == 0)
            uElements = pkMesh->GetCount(uSubmesh, EnFixedString("POSITION"), 0);
        uCount += pkMesh->ComputePrimitiveCount(uElements);
    }
    return uCount;
}

void EnCollisionData::CreateWorldVertices()
{
    const EnMesh* pkMesh = EnDynamicCast<EnMesh>(m_pkSceneObject);
    if (!m_kWorldVertices.empty() || !pkMesh || m_bVerticesRefused)
        return;
    const u32 uVertices = pkMesh->GetTotalVertexCount();
    if (uVertices == 0)
        return;
    // The count and the tree's indices are 16-bit: a larger mesh would overrun them.
    if (uVertices > 0xFFFF) {
        ZR_LOG_WARNING("EnCollisionData: the mesh \"%s\" has %u vertices, more than 65,535; it gets no world "
                       "vertices and no triangle tree\n",
                       pkMesh->GetName() ? static_cast<const char*>(pkMesh->GetName()) : "", uVertices);
        // Once per mesh: later asks (every step's tree request) stay silent.
        m_bVerticesRefused = true;
        return;
    }
    m_usWorldVertexCount = u16(uVertices);
    m_kWorldVertices.assign(uVertices, EnPoint3::ZERO);
    m_bWorldVerticesDirty = true;
    const u32 ePrimitive = pkMesh->GetPrimitiveType();
    const u32 uTriangles = ePrimitive == EnMesh::PRIMITIVE_TRIANGLES || ePrimitive == EnMesh::PRIMITIVE_TRISTRIPS
                               ? EnCollisionCountMeshTriangles(pkMesh)
                               : 0;
    m_usTriangleCount = u16(uTriangles > 0xFFFF ? 0xFFFF : uTriangles);
}

void EnCollisionData::UpdateWorldVertices()
{
    const EnMesh* pkMesh = EnDynamicCast<EnMesh>(m_pkSceneObject);
    if (m_kWorldVertices.empty() || !m_bWorldVerticesDirty || !pkMesh)
        return;
    EnDataStreamElementLock kLock(pkMesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                  EnDataStream::LOCK_READ);
    const EnTransform& kWorld = m_pkSceneObject->GetWorldTransform();
    // Every submesh's region in order; only what the array holds is written.
    u32 uNext = 0;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount() && kLock.DataIsLocked(); ++uSubmesh) {
        u32 uStride = 0;
        const u8* pu = kLock.ElementAt(uSubmesh, uStride);
        const u32 uCount = kLock.GetCount(uSubmesh);
        for (u32 i = 0; pu && i < uCount && uNext < m_kWorldVertices.size(); ++i) {
            EnPoint3 kPoint;
            std::memcpy(&kPoint.m_fX, pu + size_t(i) * uStride, sizeof(f32) * 3);
            m_kWorldVertices[uNext++] = kWorld.TransformPoint(kPoint);
        }
    }
    m_bWorldVerticesDirty = false;
}

namespace
{
// Keeps every walked triangle's indices as 16-bit values (the world vertices' count bounds them).
class EnTriangleIndexCollector : public EnTriangleVisitor
{
public:
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        if (m_kIndices.size() / 3 >= 0xFFFF)
            return false;
        m_kIndices.push_back(u16(i0));
        m_kIndices.push_back(u16(i1));
        m_kIndices.push_back(u16(i2));
        return true;
    }
    std::vector<u16> m_kIndices;
};
} // namespace

void EnCollisionData::CreateTriangleTree(i32 iThreshold)
{
    const EnMesh* pkMesh = EnDynamicCast<EnMesh>(m_pkSceneObject);
    if (m_pkTriangleTree || !pkMesh)
        return;
    m_iTreeThreshold = iThreshold;
    if (m_kWorldVertices.empty()) {
        CreateWorldVertices();
        UpdateWorldVertices();
    }
    m_pkTriangleTree = BuildTriangleTree(pkMesh, m_kWorldVertices.empty() ? nullptr : m_kWorldVertices.data(),
                                         iThreshold);
}

EnTriangleBoxTree* EnCollisionData::BuildTriangleTree(const EnMesh* pkMesh, EnPoint3* pkWorldVertices,
                                                      i32 iThreshold)
{
    if (!pkMesh || !pkWorldVertices)
        return nullptr;
    const u32 ePrimitive = pkMesh->GetPrimitiveType();
    if (ePrimitive != EnMesh::PRIMITIVE_TRIANGLES && ePrimitive != EnMesh::PRIMITIVE_TRISTRIPS)
        return nullptr;
    const u32 uVertices = pkMesh->GetTotalVertexCount();
    // The indices are kept as 16-bit values: a larger mesh would build wrong triangles.
    if (uVertices == 0 || uVertices > 0xFFFF)
        return nullptr;
    EnTriangleIndexCollector kCollector;
    EnCollisionForEachMeshTriangle(pkMesh, kCollector, false);
    if (kCollector.m_kIndices.empty())
        return nullptr;
    std::vector<EnPoint3> kPositions(uVertices, EnPoint3::ZERO);
    EnDataStreamElementLock kLock(pkMesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                  EnDataStream::LOCK_READ);
    u32 uNext = 0;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount() && kLock.DataIsLocked(); ++uSubmesh) {
        u32 uStride = 0;
        const u8* pu = kLock.ElementAt(uSubmesh, uStride);
        const u32 uCount = kLock.GetCount(uSubmesh);
        for (u32 i = 0; pu && i < uCount && uNext < uVertices; ++i)
            std::memcpy(&kPositions[uNext++].m_fX, pu + size_t(i) * uStride, sizeof(f32) * 3);
    }
    return new EnTriangleBoxTree(u16(kCollector.m_kIndices.size() / 3), kCollector.m_kIndices.data(),
                                 kPositions.data(), pkWorldVertices, iThreshold);
}

i32 EnCollisionData::FindTriangleTreeContacts(f32 fTime, EnCollisionData* pkOther, EnAVObject* pkReported0,
                                              EnAVObject* pkReported1, EnAVObject* pkOtherScene, i32 iDepth0,
                                              i32 iDepth1, bool& bFound)
{
    if (!pkOther || !m_pkTriangleTree || !pkOther->m_pkTriangleTree)
        return 0;
    EnTriangleBoxTree* apkTree[2] = {m_pkTriangleTree, pkOther->m_pkTriangleTree};
    const EnCollisionData* apkData[2] = {this, pkOther};
    EnAVObject* apkScene[2] = {m_pkSceneObject, pkOtherScene};
    for (u32 u = 0; u < 2; ++u) {
        apkTree[u]->m_fTime = fTime;
        apkTree[u]->m_kVelocity = apkData[u]->m_kWorldVelocity;
        apkTree[u]->SetWorldTransform(apkScene[u] ? apkScene[u]->GetWorldTransform() : EnTransform::IDENTITY);
    }
    return apkTree[0]->FindIntersections(apkTree[1], pkReported0, pkReported1, apkScene[0], apkScene[1], iDepth0,
                                         iDepth1, bFound);
}

char* EnCollisionData::GetCollisionModeText(const char* pcPrefix, u32 eMode)
{
    const char* pcName = "UNKNOWN!!!";
    switch (eMode) {
    case NOTEST:
        pcName = "NOTEST";
        break;
    case USE_OBB:
        pcName = "USE_OBB";
        break;
    case USE_TRI:
        pcName = "USE_TRI";
        break;
    case USE_ABV:
        pcName = "USE_ABV";
        break;
    case USE_ENBOUND:
        pcName = "USE_ENBOUND";
        break;
    }
    return EnViewerStringEnum(pcPrefix, pcName);
}

char* EnCollisionData::GetPropagationModeText(const char* pcPrefix, u32 eMode)
{
    const char* pcName = "UNKNOWN!!!";
    switch (eMode) {
    case PROPAGATE_ON_SUCCESS:
        pcName = "PROPAGATE_ON_SUCCESS";
        break;
    case PROPAGATE_ON_FAILURE:
        pcName = "PROPAGATE_ON_FAILURE";
        break;
    case PROPAGATE_ALWAYS:
        pcName = "PROPAGATE_ALWAYS";
        break;
    case PROPAGATE_NEVER:
        pcName = "PROPAGATE_NEVER";
        break;
    }
    return EnViewerStringEnum(pcPrefix, pcName);
}

EnObject* EnCollisionData::CreateClone(EnCloningProcess& kProcess)
{
    EnCollisionData* pkClone = new EnCollisionData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnCollisionData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnCollisionObject::CopyMembers(pkClone, kProcess);
    EnCollisionData* pk = static_cast<EnCollisionData*>(pkClone);
    pk->m_ePropagationMode = m_ePropagationMode;
    pk->m_eCollisionMode = m_eCollisionMode;
    pk->SetModelABV(m_pkModelABV ? m_pkModelABV->Clone() : nullptr);
}

void EnCollisionData::ProcessClone(EnCloningProcess& kProcess)
{
    EnCollisionObject::ProcessClone(kProcess);
    // The clone's mesh is whole only now: its tree is built over its own world vertices.
    if (m_pkTriangleTree)
        if (EnCollisionData* pkClone = EnDynamicCast<EnCollisionData>(kProcess.FindClone(this)))
            pkClone->CreateTriangleTree(m_iTreeThreshold);
}

void EnCollisionData::StreamLoad(EnStream& kStream)
{
    EnCollisionObject::StreamLoad(kStream);
    kStream.Read(m_ePropagationMode);
    u32 uMode = 0;
    kStream.Read(uMode);
    m_eCollisionMode = kStream.GetFileVersion() < 0x14030005u ? ConvertOldCollisionMode(uMode) : uMode;
    if (kStream.ReadBool() && !kStream.HasFailed())
        SetModelABV(EnBoundingVolume::CreateFromStream(kStream));
}

void EnCollisionData::StreamLink(EnStream& kStream)
{
    EnCollisionObject::StreamLink(kStream);
    // The world volume is placed by the next world update.
}

bool EnCollisionData::RegisterStreamables(EnStream& kStream)
{
    return EnCollisionObject::RegisterStreamables(kStream);
}

void EnCollisionData::StreamSave(EnStream& kStream)
{
    EnCollisionObject::StreamSave(kStream);
    kStream.Write(m_ePropagationMode);
    kStream.Write(m_eCollisionMode);
    kStream.WriteBool(m_pkModelABV != nullptr);
    if (m_pkModelABV)
        m_pkModelABV->SaveBinary(kStream);
}

bool EnCollisionData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther) || !EnObject::IsKindOf(&ms_RTTI, pkOther))
        return false;
    EnCollisionData* pk = static_cast<EnCollisionData*>(pkOther);
    if (pk->m_eCollisionMode != m_eCollisionMode || pk->m_ePropagationMode != m_ePropagationMode)
        return false;
    if (!pk->m_pkModelABV || !m_pkModelABV)
        return pk->m_pkModelABV == m_pkModelABV;
    return pk->m_pkModelABV->Type() == m_pkModelABV->Type();
}

void EnCollisionData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnCollisionObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnCollisionData"));
    EnAppendViewerString(*pkStrings, GetPropagationModeText("m_ePropagationMode", m_ePropagationMode));
    EnAppendViewerString(*pkStrings, GetCollisionModeText("m_eCollisionMode", m_eCollisionMode));
    if (m_pkModelABV)
        m_pkModelABV->AddViewerStrings("m_pkModelABV->Type", *pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kLocalVelocity", m_kLocalVelocity));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kWorldVelocity", m_kWorldVelocity));
}

//-----------------------------------------------------------------------------
// Library registration
//-----------------------------------------------------------------------------

EnCollisionSDM::EnCollisionSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnCollision", &EnCollisionSDM::Init, &EnCollisionSDM::Shutdown, "EnMain");
}

void EnCollisionSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    EnStream::RegisterCreateFunction("EnCollisionData", &EnCollisionData::CreateObject);
    EnBoundingVolume::FillTables();
    EnBoundingVolume::StoreCreationCallbacks();
    EnCollisionMeshPicker::Install();
}

void EnCollisionSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    EnStream::UnregisterCreateFunction("EnCollisionData");
    EnBoundingVolume::ClearTables();
    EnBoundingVolume::ClearCreationCallbacks();
    EnCollisionMeshPicker::Remove();
    s_bInitialized = false;
}

//-----------------------------------------------------------------------------
// Collision sets
//-----------------------------------------------------------------------------

void EnCollisionSet::Add(std::vector<EnCollisionSetEntry>& kList, EnAVObject* pkObject, bool bCreateData,
                         i32 iDepthLimit, i32 iSplitThreshold)
{
    if (bCreateData)
        EnCollisionCreateMeshCollisionData(pkObject, EnCollisionData::USE_OBB);
    EnCollisionSetEntry kEntry;
    kEntry.m_pkReported = pkObject;
    kEntry.m_pkNode = pkObject;
    kEntry.m_iDepthLimit = iDepthLimit;
    kEntry.m_iSplitThreshold = iSplitThreshold;
    kList.push_back(kEntry);
}

void EnCollisionSet::Remove(std::vector<EnCollisionSetEntry>& kList, EnAVObject* pkObject)
{
    for (size_t i = 0; i < kList.size(); ++i) {
        if (kList[i].m_pkNode == pkObject) {
            kList[i] = kList.back();
            kList.pop_back();
            return;
        }
    }
}

void EnCollisionSet::FindCollisions(f32 fTime)
{
    // A member whose data neither tests nor lets its children be tested takes no part.
    auto Skipped = [](const EnCollisionSetEntry& k) {
        const EnCollisionData* pk = EnCollisionData::Of(k.m_pkNode);
        return pk && pk->GetCollisionMode() == EnCollisionData::NOTEST &&
               pk->GetPropagationMode() != EnCollisionData::PROPAGATE_ALWAYS;
    };
    for (size_t i = 0; i < m_kActive.size(); ++i) {
        if (Skipped(m_kActive[i]))
            continue;
        for (size_t j = i + 1; j < m_kActive.size(); ++j)
            if (!Skipped(m_kActive[j]))
                EnCollisionTraversal::FindCollisions(fTime, m_kActive[i], m_kActive[j]);
        for (EnCollisionSetEntry& kPassive : m_kPassive)
            if (!Skipped(kPassive))
                EnCollisionTraversal::FindCollisions(fTime, m_kActive[i], kPassive);
    }
}
