// EnMorphWeightsController: the target mesh's weights stream and modifier, the update from the interpolators, the
// batches of pushed weights, the pose objects of one target's weight, streams and clones.
#include "engine/animation/EnMorphWeightsController.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnGeomMorpherController.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnNormalShareStreams.h"
#include "engine/main/EnGeometry.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <cctype>
#include <cfloat>
#include <cstdio>

namespace
{
const char* const MORPH_WEIGHTS = "MORPHWEIGHTS";

bool MorphNamesMatch(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

EnDataStream* MorphWeightsOf(const EnMesh& k)
{
    EnDataStreamRef* pkRef = k.FindStreamBySemantic(EnFixedString(MORPH_WEIGHTS), 0);
    return pkRef ? pkRef->GetDataStream() : nullptr;
}
} // namespace

EnObject* EnMorphWeightsController::CreateObject(const char* const*, u32)
{
    return new EnMorphWeightsController;
}

EnMorphWeightsController::EnMorphWeightsController(u32 uTargets)
{
    SizeArrays(uTargets);
}

void EnMorphWeightsController::SizeArrays(u32 uTargets)
{
    m_uNumTargets = uTargets;
    m_kInterpolators.assign(uTargets, nullptr);
    m_kNames.assign(uTargets, EnFixedString());
    m_kPushedWeights.assign(uTargets, 0.0f);
}

void EnMorphWeightsController::SetTargetName(u16 uIndex, const EnFixedString& kName)
{
    if (uIndex >= m_kNames.size())
        m_kNames.resize(size_t(uIndex) + 1);
    m_kNames[uIndex] = kName;
}

EnObject* EnMorphWeightsController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnMorphWeightsController(m_uNumTargets);
    EnTimeController::CopyMembers(pk, kProcess);
    pk->m_kInterpolators.resize(m_kInterpolators.size());
    for (size_t i = 0; i < m_kInterpolators.size(); ++i)
        if (m_kInterpolators[i])
            pk->m_kInterpolators[i] = static_cast<EnInterpolator*>(m_kInterpolators[i]->CreateSharedClone(kProcess));
    pk->m_kNames = m_kNames;
    return pk;
}

void EnMorphWeightsController::ProcessClone(EnCloningProcess& kProcess)
{
    EnTimeController::ProcessClone(kProcess);
    for (EnPointer<EnInterpolator>& sp : m_kInterpolators)
        if (sp)
            sp->ProcessClone(kProcess);
}

void EnMorphWeightsController::SetTarget(EnObjectNET* pkTarget)
{
    ClearTargetCache();
    auto* pkMesh = EnDynamicCast<EnMesh>(pkTarget);
    if (pkMesh) {
        EnDataStream* pkWeights = MorphWeightsOf(*pkMesh);
        if (pkWeights && pkWeights->GetCount() != m_uNumTargets) {
            pkMesh = nullptr; // a stream of another size is refused
        } else {
            m_pkWeights = pkWeights;
            m_pkModifier = static_cast<EnMorphMeshModifier*>(
                pkMesh->GetModifierByType(&EnClassRecords::EnMorphMeshModifier));
        }
    }
    EnTimeController::SetTarget(pkMesh);
}

void EnMorphWeightsController::ClearTargetCache()
{
    m_pkWeights = nullptr;
    m_pkModifier = nullptr;
}

bool EnMorphWeightsController::HasRequiredTargetType() const
{
    auto* pkMesh = EnDynamicCast<EnMesh>(m_pkTarget);
    return pkMesh && MorphWeightsOf(*pkMesh);
}

bool EnMorphWeightsController::FindTargetCache()
{
    if (m_pkWeights && m_pkModifier)
        return true;
    auto* pkMesh = EnDynamicCast<EnMesh>(m_pkTarget);
    if (!pkMesh)
        return false;
    EnDataStream* pkWeights = MorphWeightsOf(*pkMesh);
    if (!pkWeights || pkWeights->GetCount() != m_uNumTargets)
        return false;
    m_pkWeights = pkWeights;
    m_pkModifier =
        static_cast<EnMorphMeshModifier*>(pkMesh->GetModifierByType(&EnClassRecords::EnMorphMeshModifier));
    return m_pkModifier != nullptr;
}

void EnMorphWeightsController::BeginWrite()
{
    m_pkModifier->SetFlags(u8(m_pkModifier->GetFlags() | EnMorphMeshModifier::NEEDS_UPDATE));
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_ANY};
    m_pkModifier->CompleteTasks(static_cast<EnMesh*>(m_pkTarget), kPair);
}

void EnMorphWeightsController::Update(f32 fTime)
{
    if (IsManagerControlled() || !FindTargetCache())
        return;
    const bool bBaseTarget = (m_pkModifier->GetFlags() & EnMorphMeshModifier::RELATIVE_TARGETS) != 0;
    if (SkipUpdate(fTime) && !(m_pkModifier->GetFlags() & EnMorphMeshModifier::ALWAYS_UPDATE))
        return;
    BeginWrite();
    auto* pf = static_cast<f32*>(m_pkWeights->Lock(EnDataStream::LOCK_WRITE));
    if (!pf)
        return;
    for (u32 i = 0; i < m_uNumTargets; ++i) {
        f32 f = 0.0f;
        if (bBaseTarget && i == 0)
            pf[0] = 1.0f;
        else if (i < m_kInterpolators.size() && m_kInterpolators[i] &&
                 m_kInterpolators[i]->Update(m_fLastScaledTime, m_pkTarget, f))
            pf[i] = f;
    }
    m_pkWeights->Unlock(EnDataStream::LOCK_WRITE);
}

bool EnMorphWeightsController::UpdateValue(f32 fTime, f32 fValue, u16 uIndex)
{
    if (!FindTargetCache() || uIndex >= m_kPushedWeights.size())
        return true;
    m_kPushedWeights[uIndex] = fValue;
    if (fTime != m_fLastPushedTime) {
        m_fLastPushedTime = fTime;
        m_uFlushIndex = uIndex == 0 ? u16(m_uNumTargets - 1) : u16(0);
    }
    if (uIndex != m_uFlushIndex)
        return true;
    if (m_pkModifier->GetFlags() & EnMorphMeshModifier::RELATIVE_TARGETS)
        m_kPushedWeights[0] = 1.0f;
    BeginWrite();
    if (auto* pf = static_cast<f32*>(m_pkWeights->Lock(EnDataStream::LOCK_WRITE))) {
        for (u32 i = 0; i < m_uNumTargets; ++i)
            pf[i] = m_kPushedWeights[i];
        m_pkWeights->Unlock(EnDataStream::LOCK_WRITE);
    }
    m_fLastPushedTime = -3.4028235e38f;
    m_uFlushIndex = INVALID_INDEX;
    return true;
}

const char* EnMorphWeightsController::GetInterpolatorID(u16 uIndex) const
{
    return uIndex < m_kNames.size() ? m_kNames[uIndex].GetString() : nullptr;
}

u16 EnMorphWeightsController::GetInterpolatorIndex(const EnFixedString& kID) const
{
    if (kID.IsNull())
        return INVALID_INDEX;
    for (size_t i = 0; i < m_kNames.size(); ++i)
        if (m_kNames[i].GetString() && MorphNamesMatch(m_kNames[i].GetString(), kID.GetString()))
            return u16(i);
    return INVALID_INDEX;
}

EnInterpolator* EnMorphWeightsController::GetInterpolator(u16 uIndex) const
{
    return uIndex < m_kInterpolators.size() ? m_kInterpolators[uIndex].Get() : nullptr;
}

void EnMorphWeightsController::SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex)
{
    if (uIndex >= m_kInterpolators.size())
        m_kInterpolators.resize(size_t(uIndex) + 1);
    m_kInterpolators[uIndex] = pkInterpolator;
}

void EnMorphWeightsController::ResetTimeExtrema()
{
    if (IsManagerControlled())
        return;
    f32 fLo = FLT_MAX, fHi = -FLT_MAX;
    for (const EnPointer<EnInterpolator>& sp : m_kInterpolators) {
        if (!sp)
            continue;
        f32 fBegin = FLT_MAX, fEnd = -FLT_MAX;
        sp->GetActiveTimeRange(fBegin, fEnd);
        fLo = fBegin < fLo ? fBegin : fLo;
        fHi = fEnd > fHi ? fEnd : fHi;
    }
    SetKeyTimes(fLo, fHi);
}

void EnMorphWeightsController::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    for (const EnPointer<EnInterpolator>& sp : m_kInterpolators)
        if (sp)
            sp->GuaranteeTimeRange(fStart, fEnd);
}

f32 EnMorphWeightsController::CurrentWeight(u16 uIndex) const
{
    EnDataStream* pkWeights = m_pkWeights;
    if (!pkWeights) {
        auto* pkMesh = EnDynamicCast<EnMesh>(m_pkTarget);
        pkWeights = pkMesh ? MorphWeightsOf(*pkMesh) : nullptr;
    }
    if (!pkWeights || uIndex >= pkWeights->GetCount())
        return 0.0f;
    const auto* pf = static_cast<const f32*>(pkWeights->Lock(EnDataStream::LOCK_READ));
    const f32 f = pf ? pf[uIndex] : 0.0f;
    if (pf)
        pkWeights->Unlock(EnDataStream::LOCK_READ);
    return f;
}

EnEvaluator* EnMorphWeightsController::CreatePoseEvaluator(u16 uIndex)
{
    return new EnConstFloatEvaluator(CurrentWeight(uIndex));
}

EnInterpolator* EnMorphWeightsController::CreatePoseInterpolator(u16 uIndex)
{
    return new EnFloatInterpolator(CurrentWeight(uIndex));
}

void EnMorphWeightsController::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex)
{
    if (auto* pk = EnDynamicCast<EnFloatInterpolator>(pkInterpolator))
        pk->SetPoseValue(CurrentWeight(uIndex));
}

EnBlendInterpolator* EnMorphWeightsController::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                       f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendFloatInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnMorphWeightsController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void EnMorphWeightsController::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
    u32 uTargets = 0;
    kStream.Read(uTargets);
    if (!kStream.CheckCount16(uTargets, "morph weight targets"))
        return;
    SizeArrays(uTargets);
    u32 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckCount16(uCount, "morph weight interpolators") || !kStream.CheckRoom(u64(uCount) * 4, "morph links"))
        return;
    m_kInterpolators.clear();
    for (u32 i = 0; i < uCount; ++i)
        m_kInterpolators.emplace_back(EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject()));
    kStream.Read(uCount);
    if (!kStream.CheckCount16(uCount, "morph weight names") || !kStream.CheckRoom(u64(uCount) * 4, "morph names"))
        return;
    m_kNames.assign(uCount, EnFixedString());
    for (u32 i = 0; i < uCount; ++i)
        kStream.LoadFixedString(m_kNames[i]);
}

void EnMorphWeightsController::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
    if (EnDynamicCast<EnMesh>(m_pkTarget))
        ClearTargetCache();
}

bool EnMorphWeightsController::RegisterStreamables(EnStream& kStream)
{
    if (!EnTimeController::RegisterStreamables(kStream))
        return false;
    for (const EnPointer<EnInterpolator>& sp : m_kInterpolators)
        if (sp)
            sp->RegisterStreamables(kStream);
    for (const EnFixedString& k : m_kNames)
        kStream.RegisterFixedString(k);
    return true;
}

void EnMorphWeightsController::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
    kStream.Write(m_uNumTargets);
    kStream.Write(u32(m_kInterpolators.size()));
    for (const EnPointer<EnInterpolator>& sp : m_kInterpolators)
        kStream.SaveLinkID(sp);
    kStream.Write(u32(m_kNames.size()));
    for (const EnFixedString& k : m_kNames)
        kStream.SaveSharedString(k);
}

bool EnMorphWeightsController::IsEqual(EnObject* pkOther)
{
    if (!EnTimeController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnMorphWeightsController*>(pkOther);
    if (m_uNumTargets != pk->m_uNumTargets || m_kInterpolators.size() != pk->m_kInterpolators.size() ||
        m_kNames.size() != pk->m_kNames.size())
        return false;
    for (size_t i = 0; i < m_kInterpolators.size(); ++i) {
        EnInterpolator* a = m_kInterpolators[i];
        EnInterpolator* b = pk->m_kInterpolators[i];
        if (!a != !b || (a && !a->IsEqual(b)))
            return false;
    }
    for (size_t i = 0; i < m_kNames.size(); ++i)
        if (!(m_kNames[i] == pk->m_kNames[i]))
            return false;
    return true;
}

void EnMorphWeightsController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMorphWeightsController"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Modifier ", m_pkModifier));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Weights Stream ", m_pkWeights));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Num Targets ", u32(m_kInterpolators.size())));
    for (size_t i = 0; i < m_kInterpolators.size(); ++i) {
        char ac[24];
        std::snprintf(ac, sizeof(ac), "Interpolator %d", i32(i));
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(ac, m_kInterpolators[i].Get()));
        std::snprintf(ac, sizeof(ac), "Name %d", i32(i));
        EnAppendViewerString(*pkStrings, EnViewerStringText(ac, i < m_kNames.size() ? m_kNames[i].GetString() : "NULL"));
    }
}

//-----------------------------------------------------------------------------
// conversion of older files' geometry morph controllers
//-----------------------------------------------------------------------------

void EnMorphWeightsController::ConvertLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    // Meshes hold their morphs from this version on.
    if (kStream.GetFileVersion() >= EnStreamVersion(20, 3, 0, 10))
        return;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        if (EnObject* pk = kTopObjects.GetAt(i))
            ConvertGeomMorpherControllers(pk, &kStream);
}

void EnMorphWeightsController::ConvertGeomMorpherControllers(EnObject* pkObject, const EnStream* pkStream)
{
    if (auto* pkMesh = EnDynamicCast<EnMesh>(pkObject)) {
        for (EnTimeController* pk = pkMesh->GetControllers(); pk;) {
            EnTimeController* pkNext = pk->GetNext();
            if (auto* pkOld = EnDynamicCast<EnGeomMorpherController>(pk)) {
                EnPointer<EnTimeController> spKeep(pkOld);
                ConvertGeomMorpherController(pkOld, pkMesh, pkStream);
            }
            pk = pkNext;
        }
    }
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            if (EnAVObject* pkChild = pkNode->GetAt(i))
                ConvertGeomMorpherControllers(pkChild, pkStream);
}

void EnMorphWeightsController::ConvertGeomMorpherController(EnGeomMorpherController* pkOld, EnMesh* pkMesh,
                                                            const EnStream* pkStream)
{
    if (!pkOld || !pkMesh)
        return;
    EnPointer<EnTimeController> spKeep(pkOld);
    const EnPointer<EnObjectNET> kOldTarget(pkOld->GetTarget());
    pkOld->ForgetTarget();
    pkMesh->RemoveController(pkOld);
    EnMorphData* pkData = pkOld->GetMorphData();
    const u32 uTargets = pkData ? pkData->GetNumTargets() : 0;
    if (uTargets == 0 || uTargets > 0xFFFF)
        return; // nothing to morph
    const u32 uVertices = pkData->GetNumVertsPerTarget();

    EnPointer<EnMorphMeshModifier> spModifier = new EnMorphMeshModifier(u16(uTargets));
    u8 uFlags = 0;
    const char* pcBase = "POSITION";
    const char* pcNormal = "NORMAL";
    // A skinned mesh made from geometry whose skin is partitioned holds each partition's vertices in turn.
    const EnSkinPartition::Partition* pkPartitions = nullptr;
    u32 uPartitions = 0, uOutVertices = uVertices;
    if (auto* pkSkin = static_cast<EnSkinningMeshModifier*>(
            pkMesh->GetModifierByType(&EnClassRecords::EnSkinningMeshModifier))) {
        uFlags |= EnMorphMeshModifier::BIND_POSE_STREAMS;
        if (pkSkin->IsSoftware())
            uFlags |= EnMorphMeshModifier::POST_UPDATE;
        pcBase = "POSITION_BP";
        pcNormal = "NORMAL_BP";
        // The geometry the mesh was made from: the controller's own target while that is still there, else the
        // load's map of replaced objects, which holds it until the load's clean-up.
        const EnGeometry* pkGeometry = EnDynamicCast<EnGeometry>(kOldTarget.Get());
        if (!pkGeometry && pkStream)
            pkGeometry = EnLegacyGeometryConverter::FindReplacedGeometry(*pkStream, pkMesh);
        const EnSkinInstance* pkInstance = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
        const EnSkinPartition* pkPartition = pkInstance ? pkInstance->GetSkinPartition() : nullptr;
        if (pkPartition && pkPartition->GetPartitions() && pkPartition->GetPartitionCount() > 0) {
            pkPartitions = pkPartition->GetPartitions();
            uPartitions = pkPartition->GetPartitionCount();
            uOutVertices = 0;
            for (u32 p = 0; p < uPartitions; ++p)
                uOutVertices += pkPartitions[p].m_uVertices;
        }
    }
    const EnFixedString kBase(pcBase);
    const EnFixedString kTarget = EnMorphMeshModifier::GetTargetName(kBase);
    const u8 uTargetAccess = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC;
    std::vector<f32> kWeights(uTargets, 0.0f);
    for (u32 i = 0; i < uTargets; ++i) {
        const EnMorphData::MorphTarget* pkTarget = pkData->GetTarget(i);
        // A target short of vertices is padded with zeros: no stream reads past its array.
        std::vector<EnPoint3> kVertices(uVertices, EnPoint3(0.0f, 0.0f, 0.0f));
        for (u32 v = 0; pkTarget && v < uVertices && v < pkTarget->m_kVertices.size(); ++v)
            kVertices[v] = pkTarget->m_kVertices[v];
        if (pkPartitions) {
            EnDataStreamRef* pkRef = pkMesh->AddStream(kTarget, i, EnDataStreamElement::F_FLOAT32_3, uOutVertices,
                                                       uTargetAccess, EnDataStream::USAGE_VERTEX, nullptr, false, false);
            EnLegacyGeometryConverter::CopyVertexAttribute(pkRef, uOutVertices, kVertices.data(), sizeof(EnPoint3),
                                                           u16(uVertices < 0xFFFF ? uVertices : 0xFFFF),
                                                           pkPartitions, uPartitions);
        } else {
            pkMesh->AddStream(kTarget, i, EnDataStreamElement::F_FLOAT32_3, uVertices, uTargetAccess,
                              EnDataStream::USAGE_VERTEX, kVertices.data());
        }
        if (const EnGeomMorpherController::Item* pkItem = pkOld->GetItem(i))
            kWeights[i] = pkItem->m_fWeight;
    }
    pkMesh->AddStream(EnFixedString("MORPHWEIGHTS"), 0, EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, 1, false), uTargets,
                      EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE,
                      EnDataStream::USAGE_USER, kWeights.data());
    const bool bNormals = (pkOld->GetMorpherFlags() & 0x0001) &&
                          BuildNormalShareStreams(pkMesh, kBase, 0, EnFixedString(pcNormal), 0);
    if (pkOld->GetAlwaysUpdate())
        uFlags |= EnMorphMeshModifier::ALWAYS_UPDATE;
    if (pkOld->IsActive())
        uFlags |= EnMorphMeshModifier::NEEDS_UPDATE;
    if (pkData->GetTargetFlag())
        uFlags |= EnMorphMeshModifier::RELATIVE_TARGETS;
    if (bNormals)
        uFlags |= EnMorphMeshModifier::UPDATE_NORMALS;
    spModifier->SetFlags(uFlags);
    spModifier->AddElement(kBase, 0);
    // A mesh already holding seven modifiers refuses it; the weights controller is made all the same.
    pkMesh->AddModifierAt(0, spModifier, true);

    EnPointer<EnMorphWeightsController> spNew = new EnMorphWeightsController(uTargets);
    const u16 uInterpolators = pkOld->GetInterpolatorCount();
    for (u16 i = 0; i < uInterpolators && i < uTargets; ++i) {
        spNew->SetInterpolator(pkOld->GetInterpolator(i), i);
        spNew->SetTargetName(i, pkData->GetTarget(i)->m_kName);
    }
    spNew->SetFlags(u16((spNew->GetFlags() & ~0x001F) | (pkOld->GetFlags() & 0x001F)));
    spNew->SetFrequency(pkOld->GetFrequency());
    spNew->SetPhase(pkOld->GetPhase());
    spNew->SetKeyTimes(pkOld->GetLoKeyTime(), pkOld->GetHiKeyTime());
    spNew->SetTarget(pkMesh);
    spNew->ResetTimeExtrema();
}
