// EnMeshModifier: the sync-point lists every modifier keeps, with their stream record, copy, comparison and viewer
// lines; the requirement sets; the current renderer's id.
#include "engine/mesh/EnMeshModifier.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

namespace
{
u32 AddPoint(std::vector<u16>& kPoints, u16 uPoint)
{
    for (u32 i = 0; i < kPoints.size(); ++i)
        if (kPoints[i] == uPoint)
            return i;
    kPoints.push_back(uPoint);
    return u32(kPoints.size() - 1);
}

void LoadPoints(EnStream& kStream, std::vector<u16>& kPoints)
{
    u32 uCount = 0;
    kStream.Read(uCount);
    kPoints.clear();
    if (!kStream.CheckRoom(u64(uCount) * sizeof(u16), "mesh modifier sync points"))
        return;
    kPoints.resize(uCount);
    if (uCount != 0)
        kStream.ReadArray(kPoints.data(), uCount);
}

void SavePoints(EnStream& kStream, const std::vector<u16>& kPoints)
{
    kStream.Write(u32(kPoints.size()));
    kStream.WriteArray(kPoints.data(), u32(kPoints.size()));
}

void RemovePoint(std::vector<u16>& kPoints, u16 uPoint)
{
    for (u32 i = 0; i < kPoints.size(); ++i)
        if (kPoints[i] == uPoint) {
            kPoints[i] = kPoints.back();
            kPoints.pop_back();
            return;
        }
}

bool HasPoint(const std::vector<u16>& kPoints, u16 uPoint)
{
    if (uPoint == EnMeshModifier::SYNC_ANY)
        return !kPoints.empty();
    for (u16 u : kPoints)
        if (u == uPoint)
            return true;
    return false;
}

// Renderer id without a renderer.
constexpr u32 NO_RENDERER_ID = 5;
} // namespace

u32 EnSyncPairKey(const EnSyncPair& kPair)
{
    return EnSluiceMakeGroupKey(kPair.m_uSubmit, kPair.m_uComplete);
}

u32 EnSyncPairMask(const EnSyncPair& kPair)
{
    return (kPair.m_uSubmit == EnMeshModifier::SYNC_ANY ? 0u : 0xFFFF0000u) |
           (kPair.m_uComplete == EnMeshModifier::SYNC_ANY ? 0u : 0x0000FFFFu);
}

//-----------------------------------------------------------------------------
// requirement sets
//-----------------------------------------------------------------------------

u32 EnStreamRequirementSets::NewSet()
{
    m_kSets.emplace_back();
    return u32(m_kSets.size() - 1);
}

u32 EnStreamRequirementSets::AddRequirement(u32 uSet, const EnFixedString& kSemantic, u32 uIndex, u32 uSharing,
                                            u32 uStreamId, u32 uUsage, u8 uAccess, u32 uFormat)
{
    if (uSet >= m_kSets.size())
        return NONE_INDEX;
    EnPointer<EnStreamRequirement> sp(new EnStreamRequirement);
    sp->m_kSemantic = kSemantic;
    sp->m_uSemanticIndex = uIndex;
    sp->m_uSharing = uSharing;
    sp->m_uStreamId = uStreamId;
    sp->m_uUsage = uUsage;
    sp->m_uAccess = uAccess;
    sp->m_kFormats.push_back(uFormat);
    m_kSets[uSet].push_back(sp);
    return u32(m_kSets[uSet].size() - 1);
}

u32 EnStreamRequirementSets::AddRequirementToSet(u32 uSet, EnStreamRequirement* pkRecord)
{
    if (uSet >= m_kSets.size() || !pkRecord)
        return NONE_INDEX;
    m_kSets[uSet].push_back(EnPointer<EnStreamRequirement>(pkRecord));
    return u32(m_kSets[uSet].size() - 1);
}

EnStreamRequirement* EnStreamRequirementSets::GetRequirement(u32 uSet, u32 i) const
{
    return uSet < m_kSets.size() && i < m_kSets[uSet].size() ? m_kSets[uSet][i].Get() : nullptr;
}

//-----------------------------------------------------------------------------
// the modifier
//-----------------------------------------------------------------------------

u32 EnMeshModifier::GetCurrentRendererId()
{
    const EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->GetRendererID() : NO_RENDERER_ID;
}

bool EnMeshModifier::AreRequirementsMet(EnMesh* pkMesh)
{
    return AreRequirementsMet(pkMesh, GetCurrentRendererId());
}

void EnMeshModifier::RemoveSubmitSyncPoint(u16 uPoint)
{
    RemovePoint(m_kSubmitPoints, uPoint);
}

void EnMeshModifier::RemoveCompleteSyncPoint(u16 uPoint)
{
    RemovePoint(m_kCompletePoints, uPoint);
}

bool EnMeshModifier::HasSubmitSyncPoint(u16 uPoint) const
{
    return HasPoint(m_kSubmitPoints, uPoint);
}

bool EnMeshModifier::HasCompleteSyncPoint(u16 uPoint) const
{
    return HasPoint(m_kCompletePoints, uPoint);
}

u32 EnMeshModifier::AddSubmitSyncPoint(u16 uPoint)
{
    return AddPoint(m_kSubmitPoints, uPoint);
}

u32 EnMeshModifier::AddCompleteSyncPoint(u16 uPoint)
{
    return AddPoint(m_kCompletePoints, uPoint);
}

void EnMeshModifier::ClearSyncPoints()
{
    m_kSubmitPoints.clear();
    m_kCompletePoints.clear();
}

void EnMeshModifier::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    LoadPoints(kStream, m_kSubmitPoints);
    LoadPoints(kStream, m_kCompletePoints);
}

void EnMeshModifier::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    SavePoints(kStream, m_kSubmitPoints);
    SavePoints(kStream, m_kCompletePoints);
}

bool EnMeshModifier::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnMeshModifier*>(pkOther);
    for (u16 u : m_kSubmitPoints)
        if (!pk->HasSubmitSyncPoint(u))
            return false;
    for (u16 u : m_kCompletePoints)
        if (!pk->HasCompleteSyncPoint(u))
            return false;
    return true;
}

void EnMeshModifier::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMeshModifier"));
    for (u16 u : m_kSubmitPoints)
        EnAppendViewerString(*pkStrings, EnViewerStringText("Submit Sync", EnSluiceGetSyncPointName(u)));
    for (u16 u : m_kCompletePoints)
        EnAppendViewerString(*pkStrings, EnViewerStringText("Complete Sync", EnSluiceGetSyncPointName(u)));
}

void EnMeshModifier::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnMeshModifier*>(pkClone);
    for (u16 u : m_kSubmitPoints)
        pk->AddSubmitSyncPoint(u);
    for (u16 u : m_kCompletePoints)
        pk->AddCompleteSyncPoint(u);
}
