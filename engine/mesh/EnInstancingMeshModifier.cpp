// EnInstancingMeshModifier: instance nodes, the culling task and the scene-file record of instanced meshes.
#include "engine/mesh/EnInstancingMeshModifier.h"

#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshHWInstance.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr u32 INSTANCE_RECORD_BYTES = 48;

bool HasTransformStream(const EnMesh* pkMesh, const char* pcName, u8 uAccess)
{
    const EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(pcName, 0, EnDataStreamElement::F_FLOAT32_4);
    const EnDataStream* pk = pkRef ? pkRef->GetDataStream() : nullptr;
    return pk && (pk->GetAccessMask() & uAccess);
}
} // namespace

EnObject* EnInstancingMeshModifier::CreateObject(const char* const*, u32)
{
    return new EnInstancingMeshModifier;
}

EnInstancingMeshModifier::~EnInstancingMeshModifier()
{
    // The nodes go with the modifier: one held only by its parent is destroyed by the detach.
    const std::vector<EnMeshHWInstance*> kNodes = m_kInstanceNodes;
    m_kInstanceNodes.clear();
    for (EnMeshHWInstance* pk : kNodes) {
        pk->SetMasterMesh(nullptr);
        if (EnNode* pkParent = EnDynamicCast<EnNode>(pk->GetParent()))
            pkParent->DetachChild(pk);
    }
    if (m_pkCullingBatch) {
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Wait(m_pkCullingBatch, EnSluiceScheduler::WAIT_FOREVER);
        m_pkCullingBatch->Release();
        m_pkCullingBatch = nullptr;
    }
    ReleaseCulling();
}

//-----------------------------------------------------------------------------
// instances
//-----------------------------------------------------------------------------

void EnInstancingMeshModifier::AddInstance(EnMeshHWInstance* pkNode)
{
    if (!m_pkTargetMesh || !pkNode ||
        EnInstancingUtilities::GetActiveInstanceCount(m_pkTargetMesh) >=
            EnInstancingUtilities::GetMaxInstanceCount(m_pkTargetMesh))
        return;
    m_kInstanceNodes.push_back(pkNode);
    pkNode->SetMasterMesh(m_pkTargetMesh);
    m_bUseInstanceNodes = true;
    EnInstancingUtilities::SetActiveInstanceCount(m_pkTargetMesh, u32(m_kInstanceNodes.size()));
}

void EnInstancingMeshModifier::RemoveInstance(EnMeshHWInstance* pkNode)
{
    auto it = std::find(m_kInstanceNodes.begin(), m_kInstanceNodes.end(), pkNode);
    if (!m_pkTargetMesh || !pkNode || it == m_kInstanceNodes.end())
        return;
    pkNode->SetMasterMesh(nullptr);
    *it = m_kInstanceNodes.back();
    m_kInstanceNodes.pop_back();
    if (m_kInstanceNodes.empty())
        m_bUseInstanceNodes = false;
    EnInstancingUtilities::SetActiveInstanceCount(m_pkTargetMesh, u32(m_kInstanceNodes.size()));
}

void EnInstancingMeshModifier::BindTransformStreams()
{
    EnMesh* pk = m_pkTargetMesh;
    if (!pk)
        return;
    EnDataStreamRef* pkVisible = pk->FindStreamBySemantic("INSTANCETRANSFORMS", 0);
    if (!m_bPerInstanceCulling) {
        pk->SetSourceTransformsRef(pkVisible);
        pk->SetVisibleTransformsRef(pkVisible);
        return;
    }
    pk->SetSourceTransformsRef(pk->FindStreamBySemantic("TRANSFORMS", 0));
    if (pkVisible) {
        pk->SetVisibleTransformsRef(pkVisible);
        return;
    }
    const u32 uPerBatch = EnInstancingUtilities::GetInstancesPerBatch(pk);
    const u32 uMax = EnInstancingUtilities::GetMaxInstanceCount(pk);
    if (EnInstancingUtilities::CreateVisibleTransformsStream(pk, uMax))
        EnInstancingUtilities::BindTransformRegions(pk, "INSTANCETRANSFORMS", pk->GetSubmeshCount(), uPerBatch, uMax);
}

void EnInstancingMeshModifier::WriteNodeTransforms(EnMesh* pkMesh, bool bComputeBound)
{
    if (m_kInstanceNodes.empty() || !m_bInstanceNodesDirty || !pkMesh)
        return;
    EnDataStreamRef* pkRef = pkMesh->GetSourceTransformsRef();
    EnDataStream* pkStream = pkRef ? pkRef->GetDataStream() : nullptr;
    auto* pu = pkStream && pkStream->GetStride() == INSTANCE_RECORD_BYTES
                   ? static_cast<u8*>(pkStream->Lock(EnDataStream::LOCK_WRITE))
                   : nullptr;
    if (!pu)
        return;
    EnBound kResult;
    const u32 n = std::min(u32(m_kInstanceNodes.size()), pkStream->GetCount());
    for (u32 k = 0; k < n; ++k) {
        const EnTransform& kWorld = m_kInstanceNodes[k]->GetWorldTransform();
        f32 af[12];
        EnInstancingUtilities::PackInstanceTransform(kWorld, af);
        std::memcpy(pu + size_t(k) * INSTANCE_RECORD_BYTES, af, sizeof af);
        if (k < m_afInstanceScales.size())
            m_afInstanceScales[k] = kWorld.m_fScale;
        if (bComputeBound) {
            EnBound kNode;
            kNode.Transform(pkMesh->GetModelBound(), kWorld);
            if (k == 0)
                kResult = kNode;
            else if (kNode.m_fRadius != 0.0f)
                kResult.Merge(kNode);
        }
    }
    pkStream->Unlock(EnDataStream::LOCK_WRITE);
    if (bComputeBound)
        pkMesh->SetWorldBound(kResult);
    m_bInstanceNodesDirty = false;
    pkMesh->UpdateCachedPrimitiveCount();
}

//-----------------------------------------------------------------------------
// the modifier
//-----------------------------------------------------------------------------

bool EnInstancingMeshModifier::AreRequirementsMet(EnMesh* pkMesh, u32)
{
    using S = EnDataStream;
    if (!pkMesh || !pkMesh->GetInstancingEnabled())
        return false;
    if (m_bPerInstanceCulling)
        return HasTransformStream(pkMesh, "TRANSFORMS", S::ACCESS_CPU_READ | S::ACCESS_CPU_WRITE_MUTABLE) &&
               (!pkMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0) ||
                HasTransformStream(pkMesh, "INSTANCETRANSFORMS", S::ACCESS_CPU_WRITE_VOLATILE | S::ACCESS_GPU_READ));
    return HasTransformStream(pkMesh, "INSTANCETRANSFORMS", S::ACCESS_CPU_WRITE_MUTABLE | S::ACCESS_GPU_READ);
}

void EnInstancingMeshModifier::CollectRequirements(EnStreamRequirementSets& kSets)
{
    const u32 uSet = kSets.NewSet();
    const u32 F = EnDataStreamElement::F_FLOAT32_4;
    for (u32 i = 0; m_bPerInstanceCulling && i < 3; ++i)
        kSets.AddRequirement(uSet, "TRANSFORMS", i, 2, 0, EnDataStream::USAGE_USER, 0x05, F);
    for (u32 i = 0; i < 3; ++i)
        kSets.AddRequirement(uSet, "INSTANCETRANSFORMS", i, 0, 1, EnDataStream::USAGE_VERTEX,
                             m_bPerInstanceCulling ? 0x18 : 0x14, F);
}

bool EnInstancingMeshModifier::Attach(EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    AddSubmitSyncPoint(SYNC_UPDATE);
    AddSubmitSyncPoint(SYNC_VISIBLE);
    AddCompleteSyncPoint(SYNC_RENDER);
    m_pkTargetMesh = pkMesh;
    BindTransformStreams();
    if (!m_bPerInstanceCulling)
        return true;
    EnDataStreamRef* pkSource = pkMesh->GetSourceTransformsRef();
    EnDataStreamRef* pkVisible = pkMesh->GetVisibleTransformsRef();
    if (!pkSource || !pkSource->GetDataStream() || !pkVisible || !pkVisible->GetDataStream())
        return false;
    ReleaseCulling();
    const u32 A = EnInstancingUtilities::GetActiveInstanceCount(pkMesh);
    const u32 uSlots = pkSource->GetDataStream()->GetCount();
    const u16 uStride = u16(pkSource->GetDataStream()->GetStride());
    m_spCullingTask = EnSluiceTask::Create(5, 2);
    if (!m_spCullingTask)
        return false;
    m_pkCullingKernel = new EnInstanceCullingKernel;
    m_spCullingTask->SetKernel(m_pkCullingKernel);
    m_afInstanceScales.assign(uSlots, 1.0f);
    m_apkStreams[0] = new EnSluiceStream(nullptr, uStride, A, true);
    m_apkStreams[1] = new EnSluiceStream(nullptr, uStride, 0, false);
    m_apkStreams[2] = new EnSluiceStream(nullptr, uStride, A, false);
    m_apkStreams[3] = new EnSluiceStream(&m_kBound, 16, 1, true);
    m_apkStreams[4] = new EnSluiceStream(m_akFrustumPlanes, 16, 6, true);
    m_apkStreams[5] = new EnSluiceStream(&m_uiVisibleCount, 4, 1, true);
    m_apkStreams[6] = new EnSluiceStream(m_afInstanceScales.data(), 4, uSlots, false);
    m_spCullingTask->AddOutput(m_apkStreams[0]);
    m_spCullingTask->AddOutput(m_apkStreams[1]);
    for (u32 i = 2; i < 7; ++i)
        m_spCullingTask->AddInput(m_apkStreams[i]);
    return true;
}

void EnInstancingMeshModifier::ReleaseCulling()
{
    UnlockCullingStreams();
    m_spCullingTask = nullptr;
    delete m_pkCullingKernel;
    m_pkCullingKernel = nullptr;
    for (EnSluiceStream*& pk : m_apkStreams) {
        delete pk;
        pk = nullptr;
    }
    m_afInstanceScales.clear();
}

void EnInstancingMeshModifier::UnlockCullingStreams()
{
    if (m_pkLockedSource)
        m_pkLockedSource->Unlock(EnDataStream::LOCK_READ);
    if (m_pkLockedVisible)
        m_pkLockedVisible->Unlock(EnDataStream::LOCK_WRITE);
    m_pkLockedSource = m_pkLockedVisible = nullptr;
}

bool EnInstancingMeshModifier::Detach(EnMesh* pkMesh)
{
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    CompleteTasks(pkMesh, kAll);
    ClearSyncPoints();
    if (m_bPerInstanceCulling)
        ReleaseCulling();
    return true;
}

bool EnInstancingMeshModifier::SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager)
{
    if (!pkMesh)
        return false;
    if (m_pkCullingBatch) {
        EnSyncPair kPrevious{SYNC_VISIBLE, SYNC_RENDER, nullptr};
        CompleteTasks(pkMesh, kPrevious);
    }
    if (kPair.m_uSubmit == SYNC_UPDATE) {
        if (m_bUseInstanceNodes)
            WriteNodeTransforms(pkMesh, !m_bStaticBounds);
        else if (!m_bStaticBounds)
            EnInstancingUtilities::ComputeWorldBound(pkMesh);
        return false;
    }
    if (kPair.m_uSubmit != SYNC_VISIBLE || !m_bPerInstanceCulling || !m_spCullingTask || !pkManager)
        return false;
    const u32 A = EnInstancingUtilities::GetActiveInstanceCount(pkMesh);
    if (A == 0) {
        EnInstancingUtilities::SetVisibleInstanceCount(pkMesh, 0);
        return false;
    }
    EnDataStream* pkSource = pkMesh->GetSourceTransformsRef()->GetDataStream();
    EnDataStream* pkVisible = pkMesh->GetVisibleTransformsRef()->GetDataStream();
    // Both hold at least the active count: the kernels write up to A records into the visible stream.
    if (!pkSource || !pkVisible || pkSource->GetCount() < A || pkVisible->GetCount() < A)
        return false;
    void* pvSource = pkSource->Lock(EnDataStream::LOCK_READ);
    void* pvVisible = pvSource ? pkVisible->Lock(EnDataStream::LOCK_WRITE) : nullptr;
    if (!pvVisible) {
        if (pvSource)
            pkSource->Unlock(EnDataStream::LOCK_READ);
        return false;
    }
    m_pkLockedSource = pkSource;
    m_pkLockedVisible = pkVisible;
    m_apkStreams[0]->SetData(pvVisible);
    m_apkStreams[0]->SetElementCount(A);
    m_apkStreams[2]->SetData(pvSource);
    m_apkStreams[2]->SetElementCount(A);
    m_apkStreams[6]->SetElementCount(A);
    const EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get();
    EnInstanceCullingKernel::SplitTask(m_spCullingTask, A, pkScheduler ? pkScheduler->GetWorkerCount() : 0);
    m_uiVisibleCount.store(0);
    m_kBound = pkMesh->GetModelBound();
    if (const auto* pkProcess = static_cast<const EnCullingProcess*>(kPair.m_pvProcess))
        for (u32 p = 0; p < 6; ++p) {
            const EnPlane& k = pkProcess->GetPlanes().GetPlane(p);
            m_akFrustumPlanes[p][0] = k.m_kNormal.m_fX;
            m_akFrustumPlanes[p][1] = k.m_kNormal.m_fY;
            m_akFrustumPlanes[p][2] = k.m_kNormal.m_fZ;
            m_akFrustumPlanes[p][3] = k.m_fConstant;
        }
    if (m_kVisibleScratch.size() < size_t(A) * INSTANCE_RECORD_BYTES)
        m_kVisibleScratch.resize(size_t(A) * INSTANCE_RECORD_BYTES);
    m_apkStreams[1]->SetData(m_kVisibleScratch.data());
    m_apkStreams[1]->SetElementCount(A);
    m_pkCullingBatch = pkManager->AddTask(m_spCullingTask, EnSluiceMakeGroupKey(SYNC_VISIBLE, SYNC_RENDER), false);
    if (!m_pkCullingBatch) {
        UnlockCullingStreams();
        return false;
    }
    return true;
}

bool EnInstancingMeshModifier::CompleteTasks(EnMesh* pkMesh, EnSyncPair&)
{
    if (m_pkCullingBatch) {
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Wait(m_pkCullingBatch, EnSluiceScheduler::WAIT_FOREVER);
        m_pkCullingBatch->Release();
        m_pkCullingBatch = nullptr;
        UnlockCullingStreams();
        EnInstancingUtilities::SetVisibleInstanceCount(pkMesh ? pkMesh : m_pkTargetMesh, m_uiVisibleCount.load());
    }
    return true;
}

bool EnInstancingMeshModifier::QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const
{
    if (kOption.IsNull() || kOption != EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_INSTANCED))
        return false;
    bValue = true;
    return true;
}

void EnInstancingMeshModifier::ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
{
    if (m_bStaticBounds && !m_bUseInstanceNodes)
        return;
    bSelective = true;
    bTransforms = true;
    bRigid = false;
}

void EnInstancingMeshModifier::OnRemovedFromMesh(EnMesh* pkMesh)
{
    if (!pkMesh || pkMesh != m_pkTargetMesh)
        return;
    // A node outliving the mesh would follow its master mesh's address when it goes; and the nodes, no longer
    // instances of anything, leave the list, which would otherwise keep them after they are destroyed.
    for (EnMeshHWInstance* pk : m_kInstanceNodes)
        pk->SetMasterMesh(nullptr);
    m_kInstanceNodes.clear();
    m_bUseInstanceNodes = false;
    m_pkTargetMesh = nullptr;
}

//-----------------------------------------------------------------------------
// scene file
//-----------------------------------------------------------------------------

void EnInstancingMeshModifier::StreamLoad(EnStream& kStream)
{
    EnMeshModifier::StreamLoad(kStream);
    m_bUseInstanceNodes = kStream.ReadBool();
    m_bPerInstanceCulling = kStream.ReadBool();
    m_bStaticBounds = kStream.ReadBool();
    kStream.ReadLinkID();
    if (m_bStaticBounds)
        kStream.ReadBound(m_kBound);
    m_uLoadedNodes = 0;
    if (m_bUseInstanceNodes) {
        m_bInstanceNodesDirty = true;
        u32 uCount = 0;
        kStream.Read(uCount);
        if (!kStream.CheckRoom(u64(uCount) * 4, "instance node count"))
            return;
        m_uLoadedNodes = uCount;
        for (u32 i = 0; i < uCount; ++i)
            kStream.ReadLinkID();
    }
}

void EnInstancingMeshModifier::StreamLink(EnStream& kStream)
{
    EnMeshModifier::StreamLink(kStream);
    m_pkTargetMesh = EnDynamicCast<EnMesh>(kStream.ResolveLinkID());
    for (u32 i = 0; i < m_uLoadedNodes; ++i)
        if (auto* pk = EnDynamicCast<EnMeshHWInstance>(kStream.ResolveLinkID())) {
            m_kInstanceNodes.push_back(pk);
            pk->SetMasterMesh(m_pkTargetMesh);
        }
    BindTransformStreams();
}

void EnInstancingMeshModifier::PostLinkObject(EnStream& kStream)
{
    EnMeshModifier::PostLinkObject(kStream);
    if (m_bUseInstanceNodes && m_pkTargetMesh) {
        // The nodes resolved before the mesh had this modifier listed: their modifier is set again now.
        for (EnMeshHWInstance* pk : m_kInstanceNodes)
            pk->SetMasterMesh(m_pkTargetMesh);
        EnInstancingUtilities::SetActiveInstanceCount(m_pkTargetMesh, u32(m_kInstanceNodes.size()));
    }
}

void EnInstancingMeshModifier::StreamSave(EnStream& kStream)
{
    EnMeshModifier::StreamSave(kStream);
    kStream.WriteBool(m_bUseInstanceNodes);
    kStream.WriteBool(m_bPerInstanceCulling);
    kStream.WriteBool(m_bStaticBounds);
    kStream.SaveLinkID(m_pkTargetMesh);
    if (m_bStaticBounds)
        kStream.WriteBound(m_kBound);
    if (m_bUseInstanceNodes) {
        kStream.Write(u32(m_kInstanceNodes.size()));
        for (EnMeshHWInstance* pk : m_kInstanceNodes)
            kStream.SaveLinkID(pk);
    }
}

bool EnInstancingMeshModifier::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnInstancingMeshModifier>(pkOther);
    if (!pk || !EnMeshModifier::IsEqual(pkOther) || m_bUseInstanceNodes != pk->m_bUseInstanceNodes ||
        m_bPerInstanceCulling != pk->m_bPerInstanceCulling || m_bStaticBounds != pk->m_bStaticBounds ||
        m_kInstanceNodes.size() != pk->m_kInstanceNodes.size())
        return false;
    for (u32 i = 0; i < m_kInstanceNodes.size(); ++i)
        if (!m_kInstanceNodes[i]->IsEqual(pk->m_kInstanceNodes[i]))
            return false;
    return true;
}

EnObject* EnInstancingMeshModifier::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnInstancingMeshModifier;
    EnMeshModifier::CopyMembers(pkClone, kProcess);
    pkClone->m_bUseInstanceNodes = m_bUseInstanceNodes;
    pkClone->m_bPerInstanceCulling = m_bPerInstanceCulling;
    pkClone->m_bStaticBounds = m_bStaticBounds;
    pkClone->m_kBound = m_kBound;
    return pkClone;
}

void EnInstancingMeshModifier::ProcessClone(EnCloningProcess& kProcess)
{
    EnMeshModifier::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnInstancingMeshModifier>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    auto* pkMesh = EnDynamicCast<EnMesh>(m_pkTargetMesh ? kProcess.FindClone(m_pkTargetMesh) : nullptr);
    pkClone->m_pkTargetMesh = pkMesh ? pkMesh : m_pkTargetMesh;
    pkClone->BindTransformStreams();
    if (!m_bUseInstanceNodes)
        return;
    EnInstancingUtilities::SetActiveInstanceCount(pkClone->m_pkTargetMesh, 0);
    m_bInstanceNodesDirty = true;
    for (EnMeshHWInstance* pk : m_kInstanceNodes)
        if (auto* pkNode = EnDynamicCast<EnMeshHWInstance>(kProcess.FindClone(pk)))
            pkClone->AddInstance(pkNode);
}

void EnInstancingMeshModifier::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMeshModifier::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnInstancingMeshModifier"));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("Use Instance Nodes", m_bUseInstanceNodes));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("Per Instance Culling", m_bPerInstanceCulling));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("Static Bounds", m_bStaticBounds));
    EnAppendViewerString(*pkStrings,
                         EnViewerStringInt("Max Instances", i32(EnInstancingUtilities::GetMaxInstanceCount(m_pkTargetMesh))));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("Active Instances",
                                                       i32(EnInstancingUtilities::GetActiveInstanceCount(m_pkTargetMesh))));
    for (u32 i = 0; m_bUseInstanceNodes && i < m_kInstanceNodes.size(); ++i) {
        char acLabel[64];
        std::snprintf(acLabel, sizeof acLabel, "Instance node[%d]", i32(i));
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(acLabel, m_kInstanceNodes[i]));
    }
}
