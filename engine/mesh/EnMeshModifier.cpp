// EnMeshModifier: the sync-point lists every modifier keeps, with their stream record, copy and comparison.
#include "engine/mesh/EnMeshModifier.h"

#include "engine/main/EnStream.h"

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
} // namespace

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
    return m_kSubmitPoints == pk->m_kSubmitPoints && m_kCompletePoints == pk->m_kCompletePoints;
}

void EnMeshModifier::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnMeshModifier*>(pkClone);
    pk->m_kSubmitPoints = m_kSubmitPoints;
    pk->m_kCompletePoints = m_kCompletePoints;
}
