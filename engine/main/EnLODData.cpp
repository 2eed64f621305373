// EnLODData: the object part of every level-of-detail chooser and the range and screen-size choices.
#include "engine/main/EnLODData.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>

void EnLODData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
}

void EnLODData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnLODData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnLODData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
}

// The concrete choosers compare their own fields; the base has none.
bool EnLODData::IsEqual(EnObject*)
{
    return true;
}

void EnLODData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLODData"));
}

//-----------------------------------------------------------------------------
// EnRangeLODData
//-----------------------------------------------------------------------------

EnObject* EnRangeLODData::CreateObject(const char* const*, u32)
{
    return new EnRangeLODData;
}

EnRangeLODData::~EnRangeLODData()
{
    EnMemAlignedFree(m_pkRanges);
}

void EnRangeLODData::SetNumRanges(u32 n)
{
    Range* pkNew = nullptr;
    if (n) {
        pkNew = static_cast<Range*>(EnMemAlignedMalloc(sizeof(Range) * size_t(n), alignof(Range)));
        for (u32 i = 0; i < n; ++i)
            pkNew[i] = i < m_uRanges ? m_pkRanges[i] : Range();
    }
    EnMemAlignedFree(m_pkRanges);
    m_pkRanges = pkNew;
    m_uRanges = n;
}

void EnRangeLODData::SetRange(u32 i, f32 fNear, f32 fFar)
{
    if (i >= m_uRanges)
        return;
    m_pkRanges[i].m_fNear = m_pkRanges[i].m_fWorldNear = fNear;
    m_pkRanges[i].m_fFar = m_pkRanges[i].m_fWorldFar = fFar;
}

void EnRangeLODData::CopyInto(EnRangeLODData* pk) const
{
    pk->m_kCenter = m_kCenter;
    pk->SetNumRanges(m_uRanges);
    for (u32 i = 0; i < m_uRanges; ++i)
        pk->m_pkRanges[i] = m_pkRanges[i];
}

EnObject* EnRangeLODData::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnRangeLODData;
    EnObject::CopyMembers(pk, kProcess);
    CopyInto(pk);
    pk->m_kWorldCenter = m_kWorldCenter;
    return pk;
}

EnLODData* EnRangeLODData::Duplicate()
{
    auto* pk = new EnRangeLODData;
    CopyInto(pk);
    return pk;
}

i32 EnRangeLODData::GetLODLevel(EnCamera* pkCamera, EnLODNode*)
{
    if (m_uRanges == 0 || !pkCamera)
        return -1;
    const EnPoint3 kAxis = pkCamera->GetWorldDirection();
    const f32 d = std::fabs(kAxis.Dot(m_kWorldCenter - pkCamera->GetWorldLocation())) * pkCamera->GetLODAdjust();
    for (u32 i = 0; i < m_uRanges; ++i)
        if (m_pkRanges[i].m_fWorldNear <= d && d < m_pkRanges[i].m_fWorldFar)
            return i32(i);
    return -1;
}

void EnRangeLODData::UpdateWorldData(EnLODNode* pkNode)
{
    const EnTransform& kWorld = pkNode->GetWorldTransform();
    m_kWorldCenter = kWorld.TransformPoint(m_kCenter);
    for (u32 i = 0; i < m_uRanges; ++i) {
        m_pkRanges[i].m_fWorldNear = m_pkRanges[i].m_fNear * kWorld.m_fScale;
        m_pkRanges[i].m_fWorldFar = m_pkRanges[i].m_fFar * kWorld.m_fScale;
    }
}

i32 EnRangeLODData::GetLODIndex(i32 iLevel)
{
    const i32 iLast = i32(m_uRanges) - 1;
    return iLevel < -1 ? -1 : (iLevel > iLast ? iLast : iLevel);
}

void EnRangeLODData::StreamLoad(EnStream& kStream)
{
    EnLODData::StreamLoad(kStream);
    kStream.ReadPoint3(m_kCenter);
    u32 n = 0;
    kStream.Read(n);
    if (!kStream.CheckRoom(u64(n) * 8, "LOD range count"))
        return;
    SetNumRanges(n);
    for (u32 i = 0; i < n; ++i) {
        f32 fNear = 0.0f, fFar = 0.0f;
        kStream.Read(fNear);
        kStream.Read(fFar);
        SetRange(i, fNear, fFar);
    }
}

void EnRangeLODData::StreamLink(EnStream& kStream)
{
    EnLODData::StreamLink(kStream);
}

bool EnRangeLODData::RegisterStreamables(EnStream& kStream)
{
    return EnLODData::RegisterStreamables(kStream);
}

void EnRangeLODData::StreamSave(EnStream& kStream)
{
    EnLODData::StreamSave(kStream);
    kStream.WritePoint3(m_kCenter);
    kStream.Write(m_uRanges);
    for (u32 i = 0; i < m_uRanges; ++i) {
        kStream.Write(m_pkRanges[i].m_fNear);
        kStream.Write(m_pkRanges[i].m_fFar);
    }
}

bool EnRangeLODData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnRangeLODData*>(pkOther);
    if (m_uRanges != pk->m_uRanges)
        return false;
    for (u32 i = 0; i < m_uRanges; ++i)
        if (m_pkRanges[i].m_fNear != pk->m_pkRanges[i].m_fNear || m_pkRanges[i].m_fFar != pk->m_pkRanges[i].m_fFar)
            return false;
    return true;
}

void EnRangeLODData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRangeLODData"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kCenter", m_kCenter));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kWorldCenter", m_kWorldCenter));
    for (u32 i = 0; i < m_uRanges; ++i) {
        char ac[96];
        EnSprintf(ac, sizeof ac, "range[%u] = %g   %g", i, double(m_pkRanges[i].m_fNear), double(m_pkRanges[i].m_fFar));
        EnAppendViewerString(*pkStrings, EnViewerPlainString(ac));
    }
}

//-----------------------------------------------------------------------------
// EnScreenLODData
//-----------------------------------------------------------------------------

EnObject* EnScreenLODData::CreateObject(const char* const*, u32)
{
    return new EnScreenLODData;
}

EnScreenLODData::~EnScreenLODData()
{
    EnMemFree(m_pfProportions);
}

void EnScreenLODData::SetNumProportions(u32 n)
{
    f32* pfNew = EnNewPlainArray<f32>(n);
    for (u32 i = 0; i < n; ++i)
        pfNew[i] = i < m_uProportions ? m_pfProportions[i] : 0.0f;
    EnMemFree(m_pfProportions);
    m_pfProportions = pfNew;
    m_uProportions = n;
}

EnLODData* EnScreenLODData::Duplicate()
{
    auto* pk = new EnScreenLODData;
    pk->m_kBound = m_kBound;
    pk->SetNumProportions(m_uProportions);
    for (u32 i = 0; i < m_uProportions; ++i)
        pk->m_pfProportions[i] = m_pfProportions[i];
    return pk;
}

EnObject* EnScreenLODData::CreateClone(EnCloningProcess& kProcess)
{
    EnLODData* pk = Duplicate();
    EnObject::CopyMembers(pk, kProcess);
    return pk;
}

i32 EnScreenLODData::GetLODLevel(EnCamera* pkCamera, EnLODNode*)
{
    if (!pkCamera)
        return 0;
    const f32 D = (m_kWorldBound.m_kCenter - pkCamera->GetWorldLocation()).Length();
    f32 r = m_kWorldBound.m_fRadius;
    if (r > D || D <= 1e-6f)
        return 0;
    const EnFrustum& k = pkCamera->GetViewFrustum();
    if (!k.m_bOrtho)
        r /= D;
    const f32 sy = 2.0f / (k.m_fTop - k.m_fBottom), sx = 2.0f / (k.m_fRight - k.m_fLeft);
    const f32 p = r * (sy > sx ? sy : sx) * pkCamera->GetLODAdjust();
    if (m_uProportions == 0)
        return 0;
    for (u32 i = 0; i < m_uProportions; ++i)
        if (m_pfProportions[i] <= p)
            return i32(i);
    return i32(m_uProportions);
}

void EnScreenLODData::UpdateWorldData(EnLODNode* pkNode)
{
    if (m_kBound.m_fRadius != 0.0f) {
        m_kWorldBound.Transform(m_kBound, pkNode->GetWorldTransform());
        return;
    }
    m_kWorldBound.m_fRadius = 0.0f;
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        if (EnAVObject* pkChild = pkNode->GetAt(i))
            m_kWorldBound.Merge(pkChild->GetWorldBound());
    m_kBound.Transform(m_kWorldBound, pkNode->GetWorldTransform().Invert());
}

i32 EnScreenLODData::GetLODIndex(i32 iLevel)
{
    return iLevel < 0 ? 0 : (iLevel > i32(m_uProportions) ? i32(m_uProportions) : iLevel);
}

void EnScreenLODData::StreamLoad(EnStream& kStream)
{
    EnLODData::StreamLoad(kStream);
    kStream.ReadBound(m_kBound);
    if (kStream.GetFileVersion() < EnStreamVersion(20, 4, 0, 13)) {
        EnBound kDropped;
        kStream.ReadBound(kDropped);
    }
    u32 n = 0;
    kStream.Read(n);
    if (!kStream.CheckRoom(u64(n) * 4, "LOD proportion count"))
        return;
    SetNumProportions(n);
    if (n)
        kStream.ReadArray(m_pfProportions, n);
}

void EnScreenLODData::StreamLink(EnStream& kStream)
{
    EnLODData::StreamLink(kStream);
}

bool EnScreenLODData::RegisterStreamables(EnStream& kStream)
{
    return EnLODData::RegisterStreamables(kStream);
}

void EnScreenLODData::StreamSave(EnStream& kStream)
{
    EnLODData::StreamSave(kStream);
    kStream.WriteBound(m_kBound);
    kStream.Write(m_uProportions);
    if (m_uProportions)
        kStream.WriteArray(m_pfProportions, m_uProportions);
}

bool EnScreenLODData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnScreenLODData*>(pkOther);
    if (m_kBound != pk->m_kBound || m_uProportions != pk->m_uProportions)
        return false;
    for (u32 i = 0; i < m_uProportions; ++i)
        if (m_pfProportions[i] != pk->m_pfProportions[i])
            return false;
    return true;
}

void EnScreenLODData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnScreenLODData"));
    EnAppendViewerString(*pkStrings, EnViewerStringBound("Bound", m_kBound));
    EnAppendViewerString(*pkStrings, EnViewerStringBound("World Bound", m_kWorldBound));
    for (u32 i = 0; i < m_uProportions; ++i) {
        char ac[64];
        EnSprintf(ac, sizeof ac, "Proportion[%u] = %g", i, double(m_pfProportions[i]));
        EnAppendViewerString(*pkStrings, EnViewerPlainString(ac));
    }
}
