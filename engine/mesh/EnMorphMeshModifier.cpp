// EnMorphMeshModifier: elements, requirements, the per-element blend tasks and the scene-file record.
#include "engine/mesh/EnMorphMeshModifier.h"

#include "engine/main/EnColor.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshBounds.h"
#include "engine/mesh/EnMorphingKernel.h"
#include "engine/mesh/EnSkinningKernels.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
using MorphElement = EnDataStreamElement;

bool IsMorphFormat(u32 uFormat, u32 uRendererId)
{
    return uFormat == MorphElement::F_FLOAT32_3 || uFormat == MorphElement::F_FLOAT16_4 ||
           (uRendererId == 5 && uFormat == MorphElement::GetFormat(MorphElement::T_FLOAT16, 3, false));
}

// The stream and field of a semantic, or false.
bool FindMorphField(const EnMesh* pkMesh, const EnFixedString& kName, u32 uIndex, EnDataStream*& pkStream,
                    EnDataStreamElement& kElement)
{
    EnDataStreamRef* pkRef = nullptr;
    if (!pkMesh->FindStreamRefAndElementBySemantic(kName, uIndex, 0, pkRef, kElement))
        return false;
    pkStream = pkRef->GetDataStream();
    return pkStream && pkStream->GetStride();
}

// Made at each use: the engine's string pool may restart between uses (a held handle would outlive it).
EnFixedString MorphNormalName(bool bBindPose)
{
    return EnFixedString(bBindPose ? "NORMAL_BP" : "NORMAL");
}
EnFixedString MorphPositionName(bool bBindPose)
{
    return EnFixedString(bBindPose ? "POSITION_BP" : "POSITION");
}
} // namespace

EnObject* EnMorphMeshModifier::CreateObject(const char* const*, u32)
{
    return new EnMorphMeshModifier(0);
}

EnMorphMeshModifier::EnMorphMeshModifier(u16 uTargets) : m_uTargets(uTargets)
{
}

EnMorphMeshModifier::~EnMorphMeshModifier()
{
    Detach(m_pkMesh);
    for (Element* pk : m_kElements)
        delete pk;
}

u32 EnMorphMeshModifier::AddElement(const EnFixedString& kSemantic, u32 uIndex)
{
    if (m_kElements.size() >= MAX_ELEMENTS)
        return REFUSED;
    auto* pk = new Element;
    pk->m_kSemantic = kSemantic;
    pk->m_uIndex = uIndex;
    pk->m_bNormalize = !kSemantic.IsNull() && kSemantic == MorphNormalName(false);
    m_kElements.push_back(pk);
    return u32(m_kElements.size() - 1);
}

EnFixedString EnMorphMeshModifier::GetTargetName(const EnFixedString& kSemantic)
{
    char acName[128];
    std::snprintf(acName, sizeof acName, "MORPH_%s", kSemantic.IsNull() ? "" : kSemantic.GetString());
    return EnFixedString(acName);
}

i32 EnMorphMeshModifier::MaxSemanticIndex(const EnMesh* pkMesh, const EnFixedString& kName)
{
    i32 iMax = -1;
    for (u32 r = 0; pkMesh && r < pkMesh->GetStreamRefCount(); ++r)
        iMax = std::max(iMax, pkMesh->GetStreamRefAt(r)->GetMaxSemanticIndex(kName));
    return iMax;
}

bool EnMorphMeshModifier::UpdateSyncPoints(EnMesh*)
{
    for (u16 u : {SYNC_UPDATE, SYNC_POST_UPDATE, SYNC_VISIBLE})
        RemoveSubmitSyncPoint(u);
    for (u16 u : {SYNC_VISIBLE, SYNC_RENDER})
        RemoveCompleteSyncPoint(u);
    AddSubmitSyncPoint((m_uFlags & ALWAYS_UPDATE) ? SYNC_UPDATE : (m_uFlags & POST_UPDATE) ? SYNC_POST_UPDATE
                                                                                          : SYNC_VISIBLE);
    AddCompleteSyncPoint((m_uFlags & POST_UPDATE) ? SYNC_VISIBLE : SYNC_RENDER);
    return true;
}

//-----------------------------------------------------------------------------
// requirements
//-----------------------------------------------------------------------------

bool EnMorphMeshModifier::AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId)
{
    if (!pkMesh)
        return false;
    using S = EnDataStream;
    EnDataStream* pkStream = nullptr;
    EnDataStreamElement kElement;
    if (!FindMorphField(pkMesh, EnFixedString("MORPHWEIGHTS"), 0, pkStream, kElement) ||
        pkStream->GetAccessMask() == 0 || pkStream->GetCount() < m_uTargets ||
        kElement.m_uFormat != MorphElement::GetFormat(MorphElement::T_FLOAT32, 1, false))
        return false;
    if (m_uFlags & UPDATE_NORMALS) {
        // The diagnostics are built and go nowhere, as the requirement check only answers.
        char acDiagnostic[256];
        const bool bBindPose = (m_uFlags & BIND_POSE_STREAMS) != 0;
        auto Has = [&](const EnFixedString& kName, u8 uAccess, const char* pcText) {
            if (FindMorphField(pkMesh, kName, 0, pkStream, kElement) &&
                (pkStream->GetAccessMask() & uAccess) == uAccess)
                return true;
            std::snprintf(acDiagnostic, sizeof acDiagnostic, pcText, kName.GetString());
            return false;
        };
        const char* pcRead = "EnMorphMeshModifier: The %s data stream must exist and be CPU readable data if normals "
                             "are to be recomputed.\n";
        const char* pcWrite = "EnMorphMeshModifier: The %s data stream must exist and be CPU readable and writable if "
                              "normals are to be recomputed.\n";
        if (!Has(EnFixedString("INDEX"), S::ACCESS_CPU_READ, pcRead) ||
            !Has(MorphPositionName(bBindPose), S::ACCESS_CPU_READ, pcRead) ||
            !Has(MorphNormalName(bBindPose), S::ACCESS_CPU_READ | S::ACCESS_CPU_WRITE_MUTABLE, pcWrite))
            return false;
    }
    for (const Element* pk : m_kElements) {
        if (!FindMorphField(pkMesh, pk->m_kSemantic, pk->m_uIndex, pkStream, kElement) ||
            !IsMorphFormat(kElement.m_uFormat, uRendererId) ||
            !(pkStream->GetAccessMask() & (S::ACCESS_CPU_WRITE_MUTABLE | S::ACCESS_CPU_WRITE_VOLATILE)))
            return false;
        const EnFixedString kTarget = GetTargetName(pk->m_kSemantic);
        const i32 iMax = MaxSemanticIndex(pkMesh, kTarget);
        if (iMax == -1 || u32(iMax) + 1 != m_uTargets || m_uTargets > (uRendererId == 5 ? 20u : 32u))
            return false;
        u32 uFormat = 0;
        for (u32 t = 0; t < m_uTargets; ++t) {
            if (!FindMorphField(pkMesh, kTarget, t, pkStream, kElement))
                return false;
            if (t == 0 && !IsMorphFormat(kElement.m_uFormat, uRendererId))
                return false;
            if (t == 0)
                uFormat = kElement.m_uFormat;
            else if (kElement.m_uFormat != uFormat)
                return false;
        }
    }
    return true;
}

void EnMorphMeshModifier::CollectRequirements(EnStreamRequirementSets& kSets)
{
    using E = MorphElement;
    const u32 r = kSets.GetRendererId();
    const u32 s = r == 4 ? 2 : 0;
    const u32 F16_3 = E::GetFormat(E::T_FLOAT16, 3, false);
    const u32 uA = kSets.NewSet();
    const u32 uWeights = kSets.AddRequirement(uA, EnFixedString("MORPHWEIGHTS"), 0, 0, 3, 3, 5,
                                              E::GetFormat(E::T_FLOAT32, 1, false));
    u32 c = 4;
    const bool bNormals = (m_uFlags & UPDATE_NORMALS) != 0;
    const bool bBindPose = (m_uFlags & BIND_POSE_STREAMS) != 0;
    u32 uB = EnStreamRequirementSets::NONE_INDEX;
    EnStreamRequirement* pkPosition = nullptr;
    EnStreamRequirement* pkNormal = nullptr;
    auto SetFormats = [&](EnStreamRequirement* pk) {
        pk->m_kFormats = {E::F_FLOAT32_3, E::F_FLOAT16_4};
        if (r == 1 || r == 5)
            pk->m_kFormats.push_back(F16_3);
    };
    if (bNormals) {
        const u32 uPos = r == 4 ? 2 : 5, uNrm = r == 4 ? 2 : 6, uShareIndex = r == 4 ? 5 : 7, uShareGroup = r == 4 ? 6 : 8;
        c = r == 4 ? 7 : 9;
        const u32 uIndex = kSets.AddRequirement(uA, EnFixedString("INDEX"), 0, 1, 4, 0, 1, 0);
        const u32 uP = kSets.AddRequirement(uA, MorphPositionName(bBindPose), 0, s, uPos, 1, 5, 0);
        const u32 uN = kSets.AddRequirement(uA, MorphNormalName(bBindPose), 0, s, uNrm, 1, 5, 0);
        pkPosition = kSets.GetRequirement(uA, uP);
        pkNormal = kSets.GetRequirement(uA, uN);
        uB = kSets.NewSet();
        for (u32 u : {uIndex, uP, uN, uWeights})
            if (EnStreamRequirement* pk = kSets.GetRequirement(uA, u))
                kSets.AddRequirementToSet(uB, pk);
        kSets.AddRequirement(uB, EnFixedString("NORMALSHAREINDEX"), 0, 1, uShareIndex, 1, 1, E::F_UINT32_1);
        kSets.AddRequirement(uB, EnFixedString("NORMALSHAREGROUP"), 0, 1, uShareGroup, 3, 1, E::F_UINT32_1);
    }
    auto Add = [&](const EnFixedString& kName, u32 uIndex, u32 uStreamId, u8 uAccess) {
        const u32 uAt = kSets.AddRequirement(uA, kName, uIndex, s, uStreamId, 1, uAccess, E::F_FLOAT32_3);
        if (EnStreamRequirement* pk = kSets.GetRequirement(uA, uAt)) {
            SetFormats(pk);
            if (bNormals)
                kSets.AddRequirementToSet(uB, pk);
        }
    };
    for (const Element* pk : m_kElements) {
        EnStreamRequirement* pkMade = nullptr;
        if (pk->m_uIndex == 0 && pk->m_kSemantic == MorphPositionName(bBindPose))
            pkMade = pkPosition;
        else if (pk->m_uIndex == 0 && pk->m_kSemantic == MorphNormalName(bBindPose))
            pkMade = pkNormal;
        if (pkMade) {
            SetFormats(pkMade);
            pkMade->m_uSharing = s;
        } else {
            Add(pk->m_kSemantic, pk->m_uIndex, r == 4 ? 2 : c, (m_uFlags & POST_UPDATE) ? 4 : 8);
            if (r != 4)
                ++c;
        }
        const EnFixedString kTarget = GetTargetName(pk->m_kSemantic);
        for (u32 t = 0; t < m_uTargets; ++t) {
            Add(kTarget, t, r == 4 ? 1 : c, 1);
            if (r != 4)
                ++c;
        }
    }
}

//-----------------------------------------------------------------------------
// attaching
//-----------------------------------------------------------------------------

bool EnMorphMeshModifier::Attach(EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    if (m_pkWeights)
        Detach(pkMesh);
    EnDataStream* pkStream = nullptr;
    EnDataStreamElement kElement;
    // The attach is checked by the requirements; a mesh that lacks the streams leaves the modifier detached.
    if (!FindMorphField(pkMesh, EnFixedString("MORPHWEIGHTS"), 0, pkStream, kElement))
        return false;
    UpdateSyncPoints(pkMesh);
    m_pkMesh = pkMesh;
    m_pkWeights = new EnSluiceStream(nullptr, u16(pkStream->GetStride()), pkStream->GetCount(), true);
    m_pkWeights->SetBaseOffset(kElement.m_uOffset);
    for (Element* pk : m_kElements) {
        EnDataStream* pkOut = nullptr;
        EnDataStreamElement kOut;
        if (!FindMorphField(pkMesh, pk->m_kSemantic, pk->m_uIndex, pkOut, kOut))
            continue;
        const EnFixedString kTarget = GetTargetName(pk->m_kSemantic);
        EnDataStream* pkFirst = nullptr;
        EnDataStreamElement kFirst;
        if (!FindMorphField(pkMesh, kTarget, 0, pkFirst, kFirst))
            continue;
        pk->m_spTask = EnSluiceTask::Create(u16(m_uTargets + 2), 1);
        if (!pk->m_spTask)
            continue;
        pk->m_pkKernel = new EnMorphingKernel;
        pk->m_spTask->SetKernel(pk->m_pkKernel);
        pk->m_pkOutput = new EnSluiceStream(nullptr, u16(pkOut->GetStride()), pkOut->GetCount(), false);
        pk->m_pkOutput->SetBaseOffset(kOut.m_uOffset);
        pk->m_spTask->AddOutput(pk->m_pkOutput);
        for (u32 t = 0; t < m_uTargets; ++t) {
            EnDataStream* pkT = nullptr;
            EnDataStreamElement kT;
            FindMorphField(pkMesh, kTarget, t, pkT, kT);
            auto* pkInput = new EnSluiceStream(nullptr, u16(pkT ? pkT->GetStride() : 0), pkT ? pkT->GetCount() : 0,
                                               false);
            pkInput->SetBaseOffset(pkT ? kT.m_uOffset : 0);
            pk->m_spTask->AddInput(pkInput);
            pk->m_kTargets.push_back(pkInput);
        }
        pk->m_spTask->AddInput(m_pkWeights);
        auto Size = [](u32 uFormat) { return EnDataStreamElement::GetComponentSize(uFormat) == 4; };
        pk->m_uParameter = (Size(kOut.m_uFormat) ? EnMorphingKernel::OUTPUT_32 : EnMorphingKernel::OUTPUT_16) |
                           (Size(kFirst.m_uFormat) ? EnMorphingKernel::TARGETS_32 : EnMorphingKernel::TARGETS_16) |
                           (pk->m_bNormalize ? EnMorphingKernel::NORMALIZE : 0);
        pk->m_pkParameter = new EnSluiceStream(&pk->m_uParameter, sizeof(u32), 1, true);
        pk->m_spTask->AddInput(pk->m_pkParameter);
        // The streams are fixed from here: the pool cuts the task's lists to their counts once prepared.
        pk->m_spTask->SetCompact(true);
    }
    m_uFlags &= u8(~(NEEDS_UPDATE | TASKS_OUTSTANDING));
    return true;
}

void EnMorphMeshModifier::Release(Element& k)
{
    UnlockElement(k);
    k.m_spTask = nullptr;
    delete k.m_pkKernel;
    k.m_pkKernel = nullptr;
    delete k.m_pkOutput;
    k.m_pkOutput = nullptr;
    delete k.m_pkParameter;
    k.m_pkParameter = nullptr;
    for (EnSluiceStream* pk : k.m_kTargets)
        delete pk;
    k.m_kTargets.clear();
}

bool EnMorphMeshModifier::Detach(EnMesh* pkMesh)
{
    // Nothing may still run over the streams and kernels that go.
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    if (m_uFlags & TASKS_OUTSTANDING)
        CompleteTasks(pkMesh, kAll);
    ClearSyncPoints();
    for (Element* pk : m_kElements)
        Release(*pk);
    if (m_pkLockedWeights) {
        m_pkLockedWeights->Unlock(EnDataStream::LOCK_READ);
        m_pkLockedWeights = nullptr;
    }
    delete m_pkWeights;
    m_pkWeights = nullptr;
    m_pkMesh = nullptr;
    return true;
}

//-----------------------------------------------------------------------------
// each frame
//-----------------------------------------------------------------------------

bool EnMorphMeshModifier::LockElement(EnMesh* pkMesh, Element& k)
{
    const u32 uCount = k.m_pkOutput->GetElementCount();
    auto Lock = [&](EnDataStream* pkStream, u8 uLock, EnSluiceStream* pkSluice) {
        void* pv = pkStream ? pkStream->Lock(uLock) : nullptr;
        if (!pv)
            return false;
        k.m_kLocked.push_back(pkStream);
        // A stream shorter than the output since the attach would be read past its end.
        if (pkStream->GetCount() < uCount)
            return false;
        pkSluice->SetData(pv);
        return true;
    };
    const EnFixedString kTarget = GetTargetName(k.m_kSemantic);
    for (u32 t = 0; t < k.m_kTargets.size(); ++t) {
        EnDataStream* pk = nullptr;
        EnDataStreamElement kE;
        FindMorphField(pkMesh, kTarget, t, pk, kE);
        if (!Lock(pk, EnDataStream::LOCK_READ, k.m_kTargets[t])) {
            UnlockElement(k);
            return false;
        }
    }
    EnDataStream* pkOut = nullptr;
    EnDataStreamElement kE;
    FindMorphField(pkMesh, k.m_kSemantic, k.m_uIndex, pkOut, kE);
    if (!Lock(pkOut, EnDataStream::LOCK_WRITE, k.m_pkOutput)) {
        UnlockElement(k);
        return false;
    }
    return true;
}

void EnMorphMeshModifier::UnlockElement(Element& k)
{
    for (u32 i = 0; i < k.m_kLocked.size(); ++i)
        k.m_kLocked[i]->Unlock(i + 1 == k.m_kLocked.size() && i == k.m_kTargets.size() ? EnDataStream::LOCK_WRITE
                                                                                        : EnDataStream::LOCK_READ);
    k.m_kLocked.clear();
}

bool EnMorphMeshModifier::SubmitTasks(EnMesh* pkMesh, EnSyncPair&, EnSluiceTaskGroupMap* pkManager)
{
    if (!(m_uFlags & NEEDS_UPDATE) || !pkMesh || !m_pkWeights)
        return false;
    const std::vector<u16>& kSubmit = GetSubmitSyncPoints();
    const std::vector<u16>& kComplete = GetCompleteSyncPoints();
    if (kSubmit.empty() || kComplete.empty())
        return false;
    if (m_uFlags & TASKS_OUTSTANDING) {
        EnSyncPair kPair{kSubmit[0], kComplete[0], nullptr};
        CompleteTasks(pkMesh, kPair);
    }
    if (!m_pkLockedWeights) {
        EnDataStream* pkWeights = nullptr;
        EnDataStreamElement kE;
        FindMorphField(pkMesh, EnFixedString("MORPHWEIGHTS"), 0, pkWeights, kE);
        void* pv = pkWeights ? pkWeights->Lock(EnDataStream::LOCK_READ) : nullptr;
        if (!pv)
            return false;
        m_pkLockedWeights = pkWeights;
        m_pkWeights->SetData(pv);
    }
    const u32 uKey = EnSluiceMakeGroupKey(kSubmit[0], kComplete[0]);
    for (Element* pk : m_kElements) {
        if (!pk->m_spTask || !pkManager || !LockElement(pkMesh, *pk))
            continue;
        pk->m_pkBatch = pkManager->AddTask(pk->m_spTask, uKey, kSubmit[0] == SYNC_POST_UPDATE);
        if (!pk->m_pkBatch)
            UnlockElement(*pk);
    }
    m_uFlags = u8((m_uFlags & ~NEEDS_UPDATE) | TASKS_OUTSTANDING);
    return true;
}

bool EnMorphMeshModifier::CompleteTasks(EnMesh* pkMesh, EnSyncPair&)
{
    if (!(m_uFlags & TASKS_OUTSTANDING))
        return true;
    for (Element* pk : m_kElements) {
        if (pk->m_pkBatch) {
            if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
                pkScheduler->Wait(pk->m_pkBatch, EnSluiceScheduler::WAIT_FOREVER);
            pk->m_pkBatch->Release();
            pk->m_pkBatch = nullptr;
        }
        UnlockElement(*pk);
    }
    if (m_pkLockedWeights) {
        m_pkLockedWeights->Unlock(EnDataStream::LOCK_READ);
        m_pkLockedWeights = nullptr;
    }
    if ((m_uFlags & UPDATE_NORMALS) && (pkMesh || m_pkMesh))
        RecomputeNormals(pkMesh ? pkMesh : m_pkMesh);
    m_uFlags &= u8(~TASKS_OUTSTANDING);
    return true;
}

void EnMorphMeshModifier::RecomputeNormals(EnMesh* pkMesh)
{
    const bool bBindPose = (m_uFlags & BIND_POSE_STREAMS) != 0;
    // Every submesh whose region the positions' stream holds, not only the first.
    EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(MorphPositionName(bBindPose), 0);
    for (u32 s = 0; pkRef && s < pkMesh->GetSubmeshCount(); ++s)
        if (pkRef->GetRegionForSubmesh(s))
            EnRecomputeNormals(pkMesh, MorphPositionName(bBindPose), 0, MorphNormalName(bBindPose), 0, s, false);
}

bool EnMorphMeshModifier::QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const
{
    if (kOption.IsNull() || kOption != EnFixedString("MORPHING"))
        return false;
    bValue = false;
    return true;
}

void EnMorphMeshModifier::ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
{
    bSelective = true;
    bTransforms = false;
    bRigid = true;
}

//-----------------------------------------------------------------------------
// bound
//-----------------------------------------------------------------------------

bool EnMorphMeshModifier::ComputeMorphedBound(EnMesh* pkMesh)
{
    const EnFixedString kPosition = MorphPositionName(false);
    bool bHas = false;
    for (const Element* pk : m_kElements)
        bHas |= pk->m_kSemantic == kPosition;
    if (!pkMesh || !bHas)
        return false;
    const EnFixedString kTarget = GetTargetName(kPosition);
    EnDataStreamElementLock kBase(pkMesh, kTarget, 0, 0, EnDataStream::LOCK_READ);
    EnDataStream* pkBase = kBase.GetDataStream();
    if (!kBase.DataIsLocked() || !pkBase || !pkBase->GetStride())
        return false;
    const u32 uStride = pkBase->GetStride();
    const u32 n = pkBase->GetCount();
    u32 uBaseStride = 0;
    const u8* pBase = kBase.ElementAt(0, uBaseStride);
    if (!pBase)
        return false;
    auto Bound = [&](EnBound& k, const u8* p) {
        if (uStride == 8)
            EnComputeBoundFromHalfPoints(k, n, reinterpret_cast<const u16*>(p), uStride);
        else
            EnComputeBoundFromPoints(k, n, reinterpret_cast<const f32*>(p), uStride);
    };
    EnBound kRunning;
    Bound(kRunning, pBase);
    std::vector<u8> kScratch;
    if (m_uFlags & RELATIVE_TARGETS)
        kScratch.resize(size_t(n) * uStride);
    for (u32 t = 1; t < m_uTargets; ++t) {
        EnDataStreamElementLock kLock(pkMesh, kTarget, t, 0, EnDataStream::LOCK_READ);
        EnDataStream* pkT = kLock.GetDataStream();
        if (!kLock.DataIsLocked() || !pkT || pkT->GetStride() != uStride || pkT->GetCount() < n)
            continue;
        u32 uIgnored = 0;
        const u8* p = kLock.ElementAt(0, uIgnored);
        if (!p)
            continue;
        if (m_uFlags & RELATIVE_TARGETS) {
            for (u32 v = 0; v < n; ++v) {
                const u8* a = pBase + size_t(v) * uStride;
                const u8* b = p + size_t(v) * uStride;
                u8* o = kScratch.data() + size_t(v) * uStride;
                if (uStride == 8) {
                    u16 au[4], bu[4];
                    std::memcpy(au, a, 8);
                    std::memcpy(bu, b, 8);
                    for (u32 c = 0; c < 4; ++c)
                        au[c] = EnFloatToHalf(EnHalfToFloat(bu[c]) + EnHalfToFloat(au[c]));
                    std::memcpy(o, au, 8);
                } else {
                    f32 af[3], bf[3];
                    std::memcpy(af, a, 12);
                    std::memcpy(bf, b, 12);
                    for (u32 c = 0; c < 3; ++c)
                        af[c] = bf[c] + af[c];
                    std::memcpy(o, af, 12);
                }
            }
            p = kScratch.data();
        }
        EnBound kBound;
        Bound(kBound, p);
        kRunning.Merge(kBound);
    }
    pkMesh->SetModelBound(kRunning);
    return true;
}

//-----------------------------------------------------------------------------
// scene file
//-----------------------------------------------------------------------------

void EnMorphMeshModifier::StreamLoad(EnStream& kStream)
{
    EnMeshModifier::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.Read(m_uTargets);
    u32 uCount = 0;
    kStream.Read(uCount);
    // Each element record is three u32; a count past 32 or past the bytes left is refused.
    if (uCount > MAX_ELEMENTS || !kStream.CheckRoom(u64(uCount) * 12, "morph element count"))
        return;
    for (u32 i = 0; i < uCount; ++i) {
        EnFixedString kSemantic;
        kStream.LoadFixedString(kSemantic);
        u32 uIndex = 0, uNormalize = 0;
        kStream.Read(uIndex);
        kStream.Read(uNormalize);
        const u32 u = AddElement(kSemantic, uIndex);
        if (u != REFUSED)
            m_kElements[u]->m_bNormalize = uNormalize != 0;
    }
}

bool EnMorphMeshModifier::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    for (const Element* pk : m_kElements)
        kStream.RegisterFixedString(pk->m_kSemantic);
    return true;
}

void EnMorphMeshModifier::StreamSave(EnStream& kStream)
{
    EnMeshModifier::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_uTargets);
    kStream.Write(u32(m_kElements.size()));
    for (const Element* pk : m_kElements) {
        kStream.SaveSharedString(pk->m_kSemantic);
        kStream.Write(pk->m_uIndex);
        kStream.Write(u32(pk->m_bNormalize ? 1 : 0));
    }
}

bool EnMorphMeshModifier::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnMorphMeshModifier>(pkOther);
    constexpr u8 STORED = RELATIVE_TARGETS | UPDATE_NORMALS | ALWAYS_UPDATE;
    if (!pk || !EnMeshModifier::IsEqual(pkOther) || (m_uFlags & STORED) != (pk->m_uFlags & STORED) ||
        m_uTargets != pk->m_uTargets || m_kElements.size() != pk->m_kElements.size())
        return false;
    for (u32 i = 0; i < m_kElements.size(); ++i) {
        const Element& a = *m_kElements[i];
        const Element& b = *pk->m_kElements[i];
        if (a.m_kSemantic != b.m_kSemantic || a.m_uIndex != b.m_uIndex || a.m_bNormalize != b.m_bNormalize)
            return false;
    }
    return true;
}

EnObject* EnMorphMeshModifier::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnMorphMeshModifier(0);
    EnMeshModifier::CopyMembers(pkClone, kProcess);
    pkClone->m_uFlags = m_uFlags;
    pkClone->m_uTargets = m_uTargets;
    for (const Element* pk : m_kElements) {
        const u32 u = pkClone->AddElement(pk->m_kSemantic, pk->m_uIndex);
        pkClone->m_kElements[u]->m_bNormalize = pk->m_bNormalize;
    }
    return pkClone;
}

void EnMorphMeshModifier::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMeshModifier::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMorphMeshModifier"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("RelativeTargets", (m_uFlags & RELATIVE_TARGETS) != 0));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("UpdateNormals", (m_uFlags & UPDATE_NORMALS) != 0));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("AlwaysUpdate", (m_uFlags & ALWAYS_UPDATE) != 0));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("NumTargets", m_uTargets));
    for (u32 i = 0; i < m_kElements.size(); ++i) {
        char acLabel[64];
        std::snprintf(acLabel, sizeof acLabel, "Morphed Semantic %d", i32(i));
        EnAppendViewerString(*pkStrings, EnViewerStringText(acLabel, m_kElements[i]->m_kSemantic.IsNull()
                                                                         ? nullptr
                                                                         : m_kElements[i]->m_kSemantic.GetString()));
        std::snprintf(acLabel, sizeof acLabel, "Morphed Semantic Index %d", i32(i));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt(acLabel, m_kElements[i]->m_uIndex));
    }
}
