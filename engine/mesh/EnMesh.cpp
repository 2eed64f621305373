// EnMesh: stream references and their lookups, primitive counts, modifiers, the mesh's stream record, cloning,
// equality, and the element lock.
#include "engine/mesh/EnMesh.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include <algorithm>

namespace
{
const char* const PRIMITIVE_NAMES[6] = {"PRIMITIVE_TRIANGLES", "PRIMITIVE_TRISTRIPS", "PRIMITIVE_LINES",
                                        "PRIMITIVE_LINESTRIPS", "PRIMITIVE_QUADS", "PRIMITIVE_POINTS"};
} // namespace

//-----------------------------------------------------------------------------
// EnDataStreamRef
//-----------------------------------------------------------------------------

void EnDataStreamRef::SetDataStream(EnDataStream* pkStream)
{
    if (pkStream == m_spStream.Get())
        return;
    if (!pkStream) {
        m_kSemantics.clear();
    } else {
        const u32 uNew = pkStream->GetElementDescCount();
        const u32 uOld = m_spStream ? m_spStream->GetElementDescCount() : 0;
        if (uNew != 0 && uNew != uOld)
            m_kSemantics.resize(uNew);
    }
    m_spStream = pkStream;
}

void EnDataStreamRef::SetSubmeshCount(u32 uCount, u16 uFill)
{
    if (uCount != m_kRegionMap.size())
        m_kRegionMap.resize(uCount, uFill);
}

void EnDataStreamRef::SetRegionIndexForSubmesh(u32 uSubmesh, u16 uRegion)
{
    if (uSubmesh >= m_kRegionMap.size())
        m_kRegionMap.resize(uSubmesh + 1, NO_REGION);
    m_kRegionMap[uSubmesh] = uRegion;
}

const EnDataStream::Region* EnDataStreamRef::GetRegionForSubmesh(u32 uSubmesh) const
{
    const u16 uRegion = GetRegionIndexForSubmesh(uSubmesh);
    if (!m_spStream || uRegion == NO_REGION || uRegion >= m_spStream->GetRegionCount())
        return nullptr;
    return &m_spStream->GetRegion(uRegion);
}

u32 EnDataStreamRef::BindRegionToSubmesh(u32 uSubmesh, const EnDataStream::Region& kRegion)
{
    if (uSubmesh >= m_kRegionMap.size())
        m_kRegionMap.resize(uSubmesh + 1, NO_REGION);
    if (!m_spStream)
        return NO_REGION;
    std::vector<EnDataStream::Region>& kRegions = m_spStream->GetRegions();
    u32 uFound = u32(kRegions.size());
    for (u32 i = 0; i < kRegions.size(); ++i)
        if (kRegions[i] == kRegion)
            uFound = i;
    if (uFound == kRegions.size())
        kRegions.push_back(kRegion);
    m_kRegionMap[uSubmesh] = u16(uFound);
    return uFound;
}

void EnDataStreamRef::BindSemanticToElementDescAt(u32 uElement, const EnFixedString& kName, u32 uIndex)
{
    if (uElement >= m_kSemantics.size())
        return;
    m_kSemantics[uElement].m_kName = kName;
    m_kSemantics[uElement].m_uIndex = uIndex;
}

i32 EnDataStreamRef::FindSemantic(const EnFixedString& kName, u32 uIndex) const
{
    for (u32 i = 0; i < m_kSemantics.size(); ++i)
        if (m_kSemantics[i].m_kName == kName && m_kSemantics[i].m_uIndex == uIndex)
            return i32(i);
    return -1;
}

u32 EnDataStreamRef::CountSemantic(const EnFixedString& kName) const
{
    u32 uCount = 0;
    for (const Semantic& k : m_kSemantics)
        uCount += k.m_kName == kName ? 1 : 0;
    return uCount;
}

i32 EnDataStreamRef::GetMaxSemanticIndex(const EnFixedString& kName) const
{
    i32 iMax = -1;
    for (const Semantic& k : m_kSemantics)
        if (k.m_kName == kName && i32(k.m_uIndex) > iMax)
            iMax = i32(k.m_uIndex);
    return iMax;
}

bool EnDataStreamRef::IsEqual(const EnDataStreamRef* pkOther) const
{
    if (!pkOther || m_bPerInstance != pkOther->m_bPerInstance)
        return false;
    EnDataStream* pkA = m_spStream;
    EnDataStream* pkB = pkOther->m_spStream;
    if ((pkA == nullptr) != (pkB == nullptr))
        return false;
    if (pkA && pkA != pkB && !pkA->IsEqual(pkB))
        return false;
    if (m_kRegionMap != pkOther->m_kRegionMap)
        return false;
    if (!pkA)
        return true;
    if (m_kSemantics.size() != pkOther->m_kSemantics.size())
        return false;
    for (size_t i = 0; i < m_kSemantics.size(); ++i)
        if (m_kSemantics[i].m_kName != pkOther->m_kSemantics[i].m_kName ||
            m_kSemantics[i].m_uIndex != pkOther->m_kSemantics[i].m_uIndex)
            return false;
    return true;
}

void EnDataStreamRef::Load(EnStream& kStream)
{
    m_spStream = EnDynamicCast<EnDataStream>(kStream.ReadLinkedObject());
    m_bPerInstance = kStream.ReadBool();
    u16 uMap = 0;
    kStream.Read(uMap);
    if (!kStream.CheckRoom(u64(uMap) * 2, "stream reference region map"))
        return;
    m_kRegionMap.resize(uMap);
    if (uMap)
        kStream.ReadArray(m_kRegionMap.data(), uMap);
    u32 uSemantics = 0;
    kStream.Read(uSemantics);
    if (!kStream.CheckRoom(u64(uSemantics) * 8, "stream reference semantics"))
        return;
    m_kSemantics.resize(uSemantics);
    for (Semantic& k : m_kSemantics) {
        kStream.LoadSharedString(k.m_kName);
        kStream.Read(k.m_uIndex);
    }
}

void EnDataStreamRef::Save(EnStream& kStream) const
{
    kStream.SaveLinkID(m_spStream);
    kStream.WriteBool(m_bPerInstance);
    kStream.Write(u16(m_kRegionMap.size()));
    if (!m_kRegionMap.empty())
        kStream.WriteArray(m_kRegionMap.data(), u32(m_kRegionMap.size()));
    kStream.Write(u32(m_kSemantics.size()));
    for (const Semantic& k : m_kSemantics) {
        kStream.SaveSharedString(k.m_kName);
        kStream.Write(k.m_uIndex);
    }
}

//-----------------------------------------------------------------------------
// EnMesh
//-----------------------------------------------------------------------------

EnObject* EnMesh::CreateObject(const char* const*, u32)
{
    return new EnMesh;
}

EnMesh::~EnMesh()
{
    for (u32 i = m_uModifierCount; i-- > 0;)
        RemoveModifierAt(i);
    RemoveAllStreamRefs();
}

const char* EnMesh::GetPrimitiveTypeName(u32 uType)
{
    return uType < 6 ? PRIMITIVE_NAMES[uType] : "";
}

u32 EnMesh::GetInstancedDrawCount() const
{
    const EnDataStreamRef* pkInstances =
        m_bInstancing ? FindStreamBySemantic("INSTANCETRANSFORMS", 0) : nullptr;
    if (!pkInstances)
        return 0;
    u32 uCount = 0;
    for (u32 i = 0; i < m_uSubmeshes; ++i) {
        const EnDataStream::Region* pkRegion = pkInstances->GetRegionForSubmesh(i);
        uCount += pkRegion && pkRegion->m_uCount != 0;
    }
    return uCount;
}

u32 EnMesh::GetSubmeshInstanceCount(u32 uSubmesh) const
{
    const EnDataStreamRef* pkInstances =
        m_bInstancing ? FindStreamBySemantic("INSTANCETRANSFORMS", 0) : nullptr;
    if (!pkInstances)
        return 1;
    const EnDataStream::Region* pkRegion = pkInstances->GetRegionForSubmesh(uSubmesh);
    return pkRegion ? pkRegion->m_uCount : 0;
}

void EnMesh::SetSubmeshCount(u16 uCount)
{
    m_uSubmeshes = uCount;
    for (EnDataStreamRef* pk : m_kRefs)
        pk->SetSubmeshCount(uCount, 0);
    m_uCachedPrimitives = UNCOMPUTED;
}

//-----------------------------------------------------------------------------
// Stream references
//-----------------------------------------------------------------------------

EnDataStreamRef* EnMesh::AddStreamRef(EnDataStream* pkStream, const EnFixedString& kSemantic, u32 uIndex,
                                      bool bPerInstance)
{
    auto* pkRef = new EnDataStreamRef;
    pkRef->SetSubmeshCount(m_uSubmeshes, 0);
    pkRef->SetDataStream(pkStream);
    pkRef->BindSemanticToElementDescAt(0, kSemantic, uIndex);
    pkRef->SetPerInstance(bPerInstance);
    m_kRefs.push_back(pkRef);
    m_uCachedPrimitives = UNCOMPUTED;
    return pkRef;
}

EnDataStreamRef* EnMesh::AddStream(const EnFixedString& kSemantic, u32 uIndex, u32 uFormat, u32 uCount, u8 uAccess,
                                   u32 uUsage, const void* pvSource, bool bForceTool, bool bDefaultRegion)
{
    EnDataStream* pkStream = EnDataStream::CreateSingleElementDataStream(uFormat, uCount, uAccess, uUsage, pvSource,
                                                                         bDefaultRegion, bForceTool);
    if (!pkStream)
        return nullptr;
    EnDataStreamRef* pkRef = AddStreamRef(pkStream, kSemantic, uIndex, false);
    if (bDefaultRegion)
        pkRef->SetRegionIndexForSubmesh(0, 0);
    return pkRef;
}

EnDataStreamRef* EnMesh::AddStreamRefCopy(const EnDataStreamRef* pkSource)
{
    if (!pkSource)
        return nullptr;
    auto* pkRef = new EnDataStreamRef(*pkSource);
    pkRef->m_kRegionMap.assign(m_uSubmeshes, 0);
    m_kRefs.push_back(pkRef);
    m_uCachedPrimitives = UNCOMPUTED;
    return pkRef;
}

void EnMesh::RemoveStreamRef(EnDataStreamRef* pkRef)
{
    auto it = std::find(m_kRefs.begin(), m_kRefs.end(), pkRef);
    if (it == m_kRefs.end())
        return;
    if (m_pkSourceTransformsRef == pkRef)
        m_pkSourceTransformsRef = nullptr;
    if (m_pkVisibleTransformsRef == pkRef)
        m_pkVisibleTransformsRef = nullptr;
    delete pkRef;
    m_kRefs.erase(it);
    m_uCachedPrimitives = UNCOMPUTED;
}

void EnMesh::RemoveAllStreamRefs()
{
    for (EnDataStreamRef* pk : m_kRefs)
        delete pk;
    m_kRefs.clear();
    m_pkSourceTransformsRef = m_pkVisibleTransformsRef = nullptr;
    m_uCachedPrimitives = UNCOMPUTED;
}

bool EnMesh::FindStreamAndElementBySemantic(const EnFixedString& kName, u32 uIndex, i32& iRef, i32& iElement) const
{
    for (u32 r = 0; r < m_kRefs.size(); ++r) {
        const i32 i = m_kRefs[r]->FindSemantic(kName, uIndex);
        if (i >= 0) {
            iRef = i32(r);
            iElement = i;
            return true;
        }
    }
    iRef = -1;
    iElement = -1;
    return false;
}

bool EnMesh::FindStreamRefAndElementBySemantic(const EnFixedString& kName, u32 uIndex, u32 uFormat,
                                               EnDataStreamRef*& pkRef, EnDataStreamElement& kElement) const
{
    for (EnDataStreamRef* pk : m_kRefs) {
        for (u32 e = 0; e < pk->m_kSemantics.size(); ++e) {
            const EnDataStreamRef::Semantic& k = pk->m_kSemantics[e];
            if (k.m_kName != kName || k.m_uIndex != uIndex)
                continue;
            EnDataStream* pkStream = pk->GetDataStream();
            const EnDataStreamElement kFound = pkStream && e < pkStream->GetElementDescCount()
                                                   ? pkStream->GetElements().GetAt(e)
                                                   : EnDataStreamElement();
            if (uFormat != 0 && kFound.m_uFormat != uFormat)
                continue;
            pkRef = pk;
            kElement = kFound;
            return true;
        }
    }
    pkRef = nullptr;
    return false;
}

EnDataStreamRef* EnMesh::FindStreamBySemantic(const EnFixedString& kName, u32 uIndex, u32 uFormat) const
{
    EnDataStreamRef* pkRef = nullptr;
    EnDataStreamElement kElement;
    FindStreamRefAndElementBySemantic(kName, uIndex, uFormat, pkRef, kElement);
    return pkRef;
}

u32 EnMesh::GetCount(u32 uSubmesh, const EnFixedString& kName, u32 uIndex) const
{
    const EnDataStreamRef* pkRef = FindStreamBySemantic(kName, uIndex);
    const EnDataStream::Region* pkRegion = pkRef ? pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
    return pkRegion ? pkRegion->m_uCount : 0;
}

u32 EnMesh::GetElementCount(u32 uSubmesh, const EnFixedString& kName, u32 uIndex) const
{
    i32 iRef = -1, iElement = -1;
    if (!FindStreamAndElementBySemantic(kName, uIndex, iRef, iElement))
        return 0;
    const EnDataStreamRef* pkRef = GetStreamRefAt(u32(iRef));
    const EnDataStream::Region* pkRegion = pkRef ? pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
    return pkRegion ? pkRegion->m_uCount : 0;
}

EnDataStreamRef* EnMesh::FindFirstVertexStreamRef(i32* piPosition) const
{
    for (u32 r = 0; r < m_kRefs.size(); ++r) {
        EnDataStream* pkStream = m_kRefs[r]->GetDataStream();
        if (pkStream && pkStream->GetUsage() == EnDataStream::USAGE_VERTEX && !m_kRefs[r]->IsPerInstance()) {
            if (piPosition)
                *piPosition = i32(r);
            return m_kRefs[r];
        }
    }
    if (piPosition)
        *piPosition = -1;
    return nullptr;
}

u32 EnMesh::GetVertexCount(u32 uSubmesh) const
{
    const EnDataStreamRef* pkRef = FindFirstVertexStreamRef();
    const EnDataStream::Region* pkRegion = pkRef ? pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
    return pkRegion ? pkRegion->m_uCount : 0;
}

u32 EnMesh::GetTotalVertexCount() const
{
    const EnDataStreamRef* pkRef = FindFirstVertexStreamRef();
    if (!pkRef)
        return 0;
    std::vector<u16> kSeen;
    u32 uTotal = 0;
    for (u32 s = 0; s < m_uSubmeshes; ++s) {
        const u16 uRegion = pkRef->GetRegionIndexForSubmesh(s);
        const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(s);
        if (!pkRegion)
            continue;
        bool bSeen = false;
        for (u16 u : kSeen)
            bSeen = bSeen || u == uRegion;
        if (bSeen)
            continue;
        kSeen.push_back(uRegion);
        uTotal += pkRegion->m_uCount;
    }
    return uTotal;
}

bool EnMesh::ContainsData(const EnFixedString& kName, u32 uIndex) const
{
    i32 iRef, iElement;
    return FindStreamAndElementBySemantic(kName, uIndex, iRef, iElement);
}

u32 EnMesh::GetSemanticCount(const EnFixedString& kName) const
{
    u32 uCount = 0;
    for (const EnDataStreamRef* pk : m_kRefs)
        uCount += pk->CountSemantic(kName);
    return uCount;
}

//-----------------------------------------------------------------------------
// Primitives
//-----------------------------------------------------------------------------

u32 EnMesh::ComputePrimitiveCount(u32 n) const
{
    switch (m_ePrimitive) {
    case PRIMITIVE_TRIANGLES: return n / 3;
    case PRIMITIVE_TRISTRIPS: return n >= 2 ? n - 2 : 0;
    case PRIMITIVE_LINES: return n / 2;
    case PRIMITIVE_LINESTRIPS: return n >= 1 ? n - 1 : 0;
    case PRIMITIVE_QUADS: return n / 4;
    case PRIMITIVE_POINTS: return n;
    default: return 0;
    }
}

void EnMesh::UpdateCachedPrimitiveCount()
{
    u32 n = GetCount(0, EnRenderObject::GetCommonSemantic(16), 0);
    if (n == 0)
        n = GetCount(0, EnRenderObject::GetCommonSemantic(1), 0);
    m_uCachedPrimitives = n ? ComputePrimitiveCount(n) : 0;
}

u32 EnMesh::GetPrimitiveCount()
{
    if (m_uCachedPrimitives == UNCOMPUTED)
        UpdateCachedPrimitiveCount();
    return m_uCachedPrimitives;
}

//-----------------------------------------------------------------------------
// Modifiers
//-----------------------------------------------------------------------------

i32 EnMesh::FindModifier(const EnMeshModifier* pkModifier) const
{
    for (u32 i = 0; pkModifier && i < m_uModifierCount; ++i)
        if (m_aspModifiers[i].Get() == pkModifier)
            return i32(i);
    return -1;
}

void EnMesh::RenderImmediate(EnRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
    CompleteModifiers(kPair);
    pkRenderer->SetCurrentRenderObject(this);
    pkRenderer->Do_RenderMesh(this);
}

void EnMesh::CompleteModifier(u32 i)
{
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_ANY, nullptr};
    m_aspModifiers[i]->CompleteTasks(this, kPair);
}

std::atomic<u32> EnMesh::ms_uModifierListChanges{0};

bool EnMesh::AddModifierAt(u32 uPosition, EnMeshModifier* pkModifier, bool bAttach)
{
    if (!pkModifier || m_uModifierCount >= MAX_MODIFIERS || uPosition > m_uModifierCount)
        return false;
    ms_uModifierListChanges.fetch_add(1, std::memory_order_relaxed);
    for (u32 i = m_uModifierCount; i > uPosition; --i) {
        m_aspModifiers[i] = m_aspModifiers[i - 1];
        if (m_uEnabled & (1u << (i - 1)))
            m_uEnabled |= u8(1u << i);
        else
            m_uEnabled &= u8(~(1u << i));
    }
    ++m_uModifierCount;
    m_aspModifiers[uPosition] = pkModifier;
    m_uEnabled &= u8(~(1u << uPosition));
    pkModifier->OnListedByMesh(this);
    if (bAttach && pkModifier->AreRequirementsMet(this) && pkModifier->Attach(this))
        m_uEnabled |= u8(1u << uPosition);
    return true;
}

bool EnMesh::AttachModifier(EnMeshModifier* pkModifier)
{
    const i32 i = FindModifier(pkModifier);
    if (i < 0)
        return false;
    if (m_uEnabled & (1u << i))
        return true;
    if (!pkModifier->AreRequirementsMet(this) || !pkModifier->Attach(this))
        return false;
    m_uEnabled |= u8(1u << i);
    return true;
}

bool EnMesh::DetachModifier(EnMeshModifier* pkModifier)
{
    const i32 i = FindModifier(pkModifier);
    if (i < 0)
        return false;
    if (!(m_uEnabled & (1u << i)))
        return true;
    CompleteModifier(u32(i));
    if (!pkModifier->Detach(this))
        return false;
    m_uEnabled &= u8(~(1u << i));
    return true;
}

bool EnMesh::RemoveModifierAt(u32 uPosition)
{
    if (uPosition >= m_uModifierCount)
        return false;
    ms_uModifierListChanges.fetch_add(1, std::memory_order_relaxed);
    EnPointer<EnMeshModifier> spHeld = m_aspModifiers[uPosition];
    if (m_uEnabled & (1u << uPosition)) {
        CompleteModifier(uPosition);
        spHeld->Detach(this);
    }
    for (u32 i = uPosition; i + 1 < m_uModifierCount; ++i) {
        m_aspModifiers[i] = m_aspModifiers[i + 1];
        if (m_uEnabled & (1u << (i + 1)))
            m_uEnabled |= u8(1u << i);
        else
            m_uEnabled &= u8(~(1u << i));
    }
    --m_uModifierCount;
    m_aspModifiers[m_uModifierCount].Release();
    m_uEnabled &= u8(~(1u << m_uModifierCount));
    // Listed there once more, the modifier is still held by this mesh.
    if (FindModifier(spHeld) < 0)
        spHeld->OnRemovedFromMesh(this);
    return true;
}

bool EnMesh::RemoveModifier(EnMeshModifier* pkModifier)
{
    const i32 i = FindModifier(pkModifier);
    return i >= 0 && RemoveModifierAt(u32(i));
}

EnMeshModifier* EnMesh::GetModifierByType(const EnRTTI* pkRTTI) const
{
    for (u32 i = 0; i < m_uModifierCount; ++i)
        if (m_aspModifiers[i] && m_aspModifiers[i]->GetRTTI()->IsKindOf(pkRTTI))
            return m_aspModifiers[i];
    return nullptr;
}

//-----------------------------------------------------------------------------
// Scene-graph passes
//-----------------------------------------------------------------------------

void EnMesh::CompleteModifiers(EnSyncPair& kPair)
{
    for (u32 i = 0; i < m_uModifierCount; ++i)
        if ((m_uEnabled & (1u << i)) && m_aspModifiers[i]->HasSubmitSyncPoint(kPair.m_uSubmit) &&
            m_aspModifiers[i]->HasCompleteSyncPoint(kPair.m_uComplete))
            m_aspModifiers[i]->CompleteTasks(this, kPair);
}

bool EnMesh::SubmitModifiers(EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager)
{
    bool bAny = false;
    for (u32 i = 0; i < m_uModifierCount; ++i)
        if ((m_uEnabled & (1u << i)) && m_aspModifiers[i]->HasSubmitSyncPoint(kPair.m_uSubmit) &&
            m_aspModifiers[i]->HasCompleteSyncPoint(kPair.m_uComplete))
            bAny |= m_aspModifiers[i]->SubmitTasks(this, kPair, pkManager);
    if (bAny && pkManager)
        pkManager->SubmitGroups(EnSyncPairKey(kPair), EnSyncPairMask(kPair));
    return bAny;
}

void EnMesh::CompleteUpdateModifiers()
{
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        if (!(m_uEnabled & (1u << i)))
            continue;
        EnMeshModifier* pk = m_aspModifiers[i];
        for (u16 uPoint : {EnMeshModifier::SYNC_UPDATE, EnMeshModifier::SYNC_POST_UPDATE})
            if (pk->HasCompleteSyncPoint(uPoint)) {
                EnSyncPair kPair{EnMeshModifier::SYNC_ANY, uPoint, nullptr};
                pk->CompleteTasks(this, kPair);
            }
    }
}

void EnMesh::SubmitUpdateModifiers(EnUpdateProcess& kProcess)
{
    if (!kProcess.GetRTTI()->IsKindOf(&EnMeshUpdateProcess::ms_RTTI))
        return;
    auto& kMeshProcess = static_cast<EnMeshUpdateProcess&>(kProcess);
    if (!kMeshProcess.GetSubmitModifiers())
        return;
    EnSluiceTaskGroupMap* pkManager = kMeshProcess.GetWorkflowManager();
    bool abAny[2] = {false, false};
    const u16 auPoints[2] = {EnMeshModifier::SYNC_UPDATE, EnMeshModifier::SYNC_POST_UPDATE};
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        if (!(m_uEnabled & (1u << i)))
            continue;
        for (u32 p = 0; p < 2; ++p)
            if (m_aspModifiers[i]->HasSubmitSyncPoint(auPoints[p])) {
                EnSyncPair kPair{auPoints[p], EnMeshModifier::SYNC_ANY, &kProcess};
                abAny[p] |= m_aspModifiers[i]->SubmitTasks(this, kPair, pkManager);
            }
    }
    for (u32 p = 0; p < 2; ++p)
        if (abAny[p])
            pkManager->SubmitGroups(EnSluiceMakeGroupKey(auPoints[p], EnMeshModifier::SYNC_ANY), 0xFFFF0000u);
}

void EnMesh::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    CompleteUpdateModifiers();
    if (kProcess.GetUpdateControllers())
        UpdateObjectControllers(kProcess.GetTime(), true);
    SubmitUpdateModifiers(kProcess);
    UpdateWorldData();
    UpdateWorldBound();
}

void EnMesh::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    CompleteUpdateModifiers();
    UpdateObjectControllers(kProcess.GetTime(), GetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS));
    SubmitUpdateModifiers(kProcess);
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS)) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void EnMesh::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    EnMesh::UpdateSelectedDownwardPass(kProcess);
}

void EnMesh::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid)
{
    EnRenderObject::SetSelectiveUpdateFlags(bSelective, bTransforms, bRigid);
    bool bTransformsResult = GetFlag(FLAG_SELECTIVE_TRANSFORMS);
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        bool bSel = false, bTrans = false, bRig = true;
        m_aspModifiers[i]->ContributeUpdateFlags(bSel, bTrans, bRig);
        bSelective |= bSel;
        bTransformsResult |= bTrans;
        bRigid &= bRig;
    }
    SetFlag(FLAG_SELECTIVE_UPDATE, bSelective);
    SetFlag(FLAG_SELECTIVE_TRANSFORMS, bSelective && bTransformsResult);
}

void EnMesh::UpdateWorldBound()
{
    if (!m_bInstancing)
        m_kWorldBound.Transform(m_kModelBound, m_kWorld);
}

void EnMesh::OnVisible(EnCullingProcess& kProcess)
{
    if (EnCullingProcess::VisibleArray* pkVisible = kProcess.GetVisibleSet())
        pkVisible->Add(this);
    if (!m_uEnabled)
        return;
    EnSyncPair kComplete{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, &kProcess};
    CompleteModifiers(kComplete);
    if (!kProcess.GetRTTI()->IsKindOf(&EnMeshCullingProcess::ms_RTTI))
        return;
    auto& kMeshProcess = static_cast<EnMeshCullingProcess&>(kProcess);
    if (!kMeshProcess.GetSubmitModifiers())
        return;
    EnSyncPair kSubmit{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, &kProcess};
    SubmitModifiers(kSubmit, kMeshProcess.GetWorkflowManager());
}

void EnMesh::PostLinkObject(EnStream& kStream)
{
    EnRenderObject::PostLinkObject(kStream);
    if (m_bInstancing)
        EnInstancingUtilities::RefreshInstancing(this);
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        m_aspModifiers[i]->OnListedByMesh(this);
        AttachModifier(m_aspModifiers[i]);
    }
    UpdateCachedPrimitiveCount();
}

//-----------------------------------------------------------------------------
// Stream record
//-----------------------------------------------------------------------------

void EnMesh::StreamLoad(EnStream& kStream)
{
    EnRenderObject::StreamLoad(kStream);
    kStream.Read(m_ePrimitive);
    kStream.Read(m_uSubmeshes);
    m_bInstancing = kStream.ReadBool();
    kStream.ReadBound(m_kModelBound);
    u32 uRefs = 0;
    kStream.Read(uRefs);
    // Each reference takes at least 11 bytes.
    if (!kStream.CheckRoom(u64(uRefs) * 11, "mesh stream references"))
        return;
    for (u32 i = 0; i < uRefs && !kStream.HasFailed(); ++i) {
        auto* pkRef = new EnDataStreamRef;
        pkRef->Load(kStream);
        m_kRefs.push_back(pkRef);
    }
    kStream.ReadMultipleLinkIDs();
}

void EnMesh::StreamLink(EnStream& kStream)
{
    EnRenderObject::StreamLink(kStream);
    const u32 uModifiers = kStream.GetNextLinkCount();
    for (u32 i = 0; i < uModifiers; ++i)
        if (EnMeshModifier* pk = EnDynamicCast<EnMeshModifier>(kStream.ResolveLinkID()))
            AddModifierAt(m_uModifierCount, pk, false);
}

bool EnMesh::RegisterStreamables(EnStream& kStream)
{
    if (!EnRenderObject::RegisterStreamables(kStream))
        return false;
    for (EnDataStreamRef* pk : m_kRefs) {
        EnDataStream* pkStream = pk->GetDataStream();
        if (!pkStream || !pkStream->GetStreamable())
            continue;
        pkStream->RegisterStreamables(kStream);
        for (u32 e = 0; e < pk->GetElementDescCount(); ++e)
            kStream.RegisterFixedString(pk->GetSemanticAt(e).m_kName);
    }
    for (u32 i = 0; i < m_uModifierCount; ++i)
        m_aspModifiers[i]->RegisterStreamables(kStream);
    return true;
}

void EnMesh::StreamSave(EnStream& kStream)
{
    EnRenderObject::StreamSave(kStream);
    kStream.Write(m_ePrimitive);
    kStream.Write(m_uSubmeshes);
    kStream.WriteBool(m_bInstancing);
    kStream.WriteBound(m_kModelBound);
    u32 uSaved = 0;
    for (const EnDataStreamRef* pk : m_kRefs)
        uSaved += pk->GetDataStream() && pk->GetDataStream()->GetStreamable() ? 1 : 0;
    kStream.Write(uSaved);
    for (const EnDataStreamRef* pk : m_kRefs)
        if (pk->GetDataStream() && pk->GetDataStream()->GetStreamable())
            pk->Save(kStream);
    kStream.Write(u32(m_uModifierCount));
    for (u32 i = 0; i < m_uModifierCount; ++i)
        kStream.SaveLinkID(m_aspModifiers[i]);
}

bool EnMesh::IsEqual(EnObject* pkOther)
{
    if (!EnRenderObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnMesh*>(pkOther);
    if (m_ePrimitive != pk->m_ePrimitive || m_uSubmeshes != pk->m_uSubmeshes || m_bInstancing != pk->m_bInstancing ||
        m_uFurtherFlags != pk->m_uFurtherFlags || m_kRefs.size() != pk->m_kRefs.size() ||
        m_kModelBound != pk->m_kModelBound || m_uModifierCount != pk->m_uModifierCount)
        return false;
    for (size_t i = 0; i < m_kRefs.size(); ++i)
        if (!m_kRefs[i]->IsEqual(pk->m_kRefs[i]))
            return false;
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        EnMeshModifier* pkA = m_aspModifiers[i];
        EnMeshModifier* pkB = pk->m_aspModifiers[i];
        if ((pkA == nullptr) != (pkB == nullptr) || (pkA && !pkA->IsEqual(pkB)))
            return false;
    }
    return true;
}

void EnMesh::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnRenderObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMesh"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Primitive Type", GetPrimitiveTypeName(m_ePrimitive)));
}

//-----------------------------------------------------------------------------
// Cloning
//-----------------------------------------------------------------------------

EnObject* EnMesh::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnMesh;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnMesh::CopyMembers(EnObject* pkObject, EnCloningProcess& kProcess)
{
    EnRenderObject::CopyMembers(pkObject, kProcess);
    auto* pk = static_cast<EnMesh*>(pkObject);
    pk->m_ePrimitive = m_ePrimitive;
    pk->m_uSubmeshes = m_uSubmeshes;
    for (const EnDataStreamRef* pkRef : m_kRefs) {
        auto* pkCopy = new EnDataStreamRef(*pkRef);
        if (EnDataStream* pkStream = pkRef->GetDataStream())
            pkCopy->m_spStream = static_cast<EnDataStream*>(pkStream->CreateClone(kProcess));
        pk->m_kRefs.push_back(pkCopy);
    }
    pk->m_bInstancing = m_bInstancing;
    pk->m_kModelBound = m_kModelBound;
    pk->m_uFurtherFlags = m_uFurtherFlags;
    for (u32 i = 0; i < m_uModifierCount; ++i)
        m_aspModifiers[i]->CreateSharedClone(kProcess);
}

void EnMesh::ProcessClone(EnCloningProcess& kProcess)
{
    EnRenderObject::ProcessClone(kProcess);
    EnMesh* pkClone = EnDynamicCast<EnMesh>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        EnMeshModifier* pkModifier = m_aspModifiers[i];
        // The clone map answers by address: anything found there must be a modifier to take the modifier's place.
        EnObject* pkFound = kProcess.FindClone(pkModifier);
        auto* pkModClone = EnDynamicCast<EnMeshModifier>(pkFound);
        if (pkFound && !pkModClone) {
            ZR_LOG_WARNING("EnMesh: the clone of a modifier is no modifier; the clone shares the modifier\n");
        }
        EnMeshModifier* pkListed = pkModClone ? pkModClone : pkModifier;
        // Listed before its links are mapped, the clone knows its mesh's ancestors, so it never takes a hold on the
        // cloned tree (which nothing owns yet) only to drop it.
        const u32 uAt = pkClone->m_uModifierCount;
        const bool bListed = pkClone->AddModifierAt(uAt, pkListed, false);
        pkModifier->ProcessClone(kProcess);
        if (bListed && pkListed->AreRequirementsMet(pkClone) && pkListed->Attach(pkClone))
            pkClone->m_uEnabled |= u8(1u << uAt);
    }
}

//-----------------------------------------------------------------------------
// EnDataStreamElementLock
//-----------------------------------------------------------------------------

EnDataStreamElementLock::EnDataStreamElementLock(const EnMesh* pkMesh, const EnFixedString& kName, u32 uIndex,
                                                 u32 uFormat, u8 uLock)
{
    if (!pkMesh || !pkMesh->FindStreamRefAndElementBySemantic(kName, uIndex, uFormat, m_pkRef, m_kElement))
        return;
    m_uSubmeshes = pkMesh->GetSubmeshCount();
    m_uLock = uLock;
    if (EnDataStream* pkStream = m_pkRef->GetDataStream())
        m_puData = static_cast<u8*>(pkStream->Lock(uLock));
}

EnDataStreamElementLock::~EnDataStreamElementLock()
{
    if (m_puData && m_pkRef && m_pkRef->GetDataStream())
        m_pkRef->GetDataStream()->Unlock(m_uLock);
    m_puData = nullptr;
    m_pkRef = nullptr;
}

u8* EnDataStreamElementLock::ElementAt(u32 uSubmesh, u32& uStride) const
{
    uStride = 0;
    const EnDataStream::Region* pkRegion = m_pkRef ? m_pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
    if (!m_puData || !pkRegion)
        return nullptr;
    EnDataStream* pkStream = m_pkRef->GetDataStream();
    uStride = pkStream->GetStride();
    // A region or field reaching past the stream's data is no region.
    const u64 uEnd = (u64(pkRegion->m_uStart) + pkRegion->m_uCount) * uStride;
    if (uEnd > pkStream->GetSize() || u64(m_kElement.m_uOffset) + EnDataStreamElement::SizeOfFormat(m_kElement.m_uFormat) > uStride) {
        uStride = 0;
        return nullptr;
    }
    return m_puData + size_t(pkRegion->m_uStart) * uStride + m_kElement.m_uOffset;
}

u32 EnDataStreamElementLock::GetCount(u32 uSubmesh) const
{
    const EnDataStream::Region* pkRegion = m_pkRef ? m_pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
    return pkRegion ? pkRegion->m_uCount : 0;
}

void EnDataStreamElementLock::SetCount(u32 uSubmesh, u32 uCount)
{
    EnDataStream* pkStream = m_pkRef ? m_pkRef->GetDataStream() : nullptr;
    const u16 uRegion = m_pkRef ? m_pkRef->GetRegionIndexForSubmesh(uSubmesh) : EnDataStreamRef::NO_REGION;
    if (m_puData && pkStream && uRegion < pkStream->GetRegionCount())
        pkStream->GetRegions()[uRegion].m_uCount = uCount;
}

bool EnMesh::RequiresMaterialOption(const EnFixedString& kOption) const
{
    for (u32 i = 0; i < m_uModifierCount; ++i) {
        bool bValue = false;
        if ((m_uEnabled & (1u << i)) && m_aspModifiers[i]->QueryMaterialOption(kOption, bValue))
            return bValue;
    }
    return false;
}
