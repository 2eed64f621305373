// EnMorphData: the target record of engine files (names by table from 20.1.0.1, legacy weights in between) with
// every count checked against the bytes left before anything is allocated.
#include "engine/animation/EnMorphData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

EnObject* EnMorphData::CreateObject(const char* const*, u32)
{
    return new EnMorphData;
}

void EnMorphData::SetTargets(u32 uTargets, u32 uVertices)
{
    m_uiNumVertsPerTarget = uVertices;
    m_kTargets.assign(uTargets, MorphTarget());
    for (MorphTarget& k : m_kTargets)
        k.m_kVertices.assign(uVertices, EnPoint3::ZERO);
}

void EnMorphData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u32 uTargets = 0, uVertices = 0;
    kStream.Read(uTargets);
    kStream.Read(uVertices);
    u8 uFlag = 0;
    kStream.Read(uFlag);
    m_bTargetFlag = uFlag == 1;
    const u32 V = kStream.GetFileVersion();
    const bool bWeights = V >= EnStreamVersion(10, 1, 0, 104) && V < EnStreamVersion(20, 1, 0, 3);
    // Each target holds at least its vertices, its weight and its name's index or length.
    const u64 uPerTarget = u64(uVertices) * 12 + (bWeights ? 4 : 0) + 4;
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uTargets) * uPerTarget, "morph targets"))
        return;
    SetTargets(uTargets, uVertices);
    for (MorphTarget& k : m_kTargets) {
        kStream.LoadFixedString(k.m_kName);
        if (bWeights)
            kStream.Read(k.m_fLegacyWeight);
        if (kStream.HasFailed() || !kStream.CheckRoom(u64(uVertices) * 12, "morph target vertices"))
            return;
        if (uVertices) // targets of no vertices read nothing (and have no storage to read into)
            kStream.ReadArray(reinterpret_cast<f32*>(k.m_kVertices.data()), uVertices * 3);
    }
}

void EnMorphData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnMorphData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnMorphData::StreamSave(EnStream&)
{
    // Never written: morph data of older files is converted, new files carry morph modifiers.
}

bool EnMorphData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    const auto* pk = static_cast<const EnMorphData*>(pkOther);
    return m_kTargets.size() == pk->m_kTargets.size() && m_uiNumVertsPerTarget == pk->m_uiNumVertsPerTarget &&
           m_bTargetFlag == pk->m_bTargetFlag;
}

void EnMorphData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMorphData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumTargets", GetNumTargets()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    EnAppendViewerString(*pkStrings, EnViewerTitleString("MorphTargets"));
    for (const MorphTarget& k : m_kTargets)
        EnAppendViewerString(*pkStrings, EnViewerStringText("m_pcName", k.m_kName.GetString()));
}
