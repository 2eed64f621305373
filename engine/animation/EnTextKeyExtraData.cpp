// EnTextKeyExtraData: streamed, cloned, compared and described; a stored key count is checked against the bytes left.
#include "engine/animation/EnTextKeyExtraData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>

EnObject* EnTextKeyExtraData::CreateObject(const char* const*, u32)
{
    return new EnTextKeyExtraData;
}

EnObject* EnTextKeyExtraData::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnTextKeyExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnTextKeyExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void EnTextKeyExtraData::StreamLink(EnStream& kStream)
{
    EnExtraData::StreamLink(kStream);
}

void EnTextKeyExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnTextKeyExtraData*>(pkClone)->m_kKeys = m_kKeys;
}

void EnTextKeyExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    m_kKeys.clear();
    u32 uCount = 0;
    kStream.Read(uCount);
    // Each key holds at least its time and a four-byte text reference or length.
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uCount) * 8, "text key count"))
        return;
    m_kKeys.resize(uCount);
    for (EnTextKey& k : m_kKeys) {
        f32 fTime = 0.0f;
        kStream.Read(fTime);
        EnFixedString kText;
        kStream.LoadFixedString(kText);
        if (kStream.HasFailed()) {
            m_kKeys.clear();
            return;
        }
        k = EnTextKey(fTime, kText);
    }
}

bool EnTextKeyExtraData::RegisterStreamables(EnStream& kStream)
{
    if (!EnExtraData::RegisterStreamables(kStream))
        return false;
    for (const EnTextKey& k : m_kKeys)
        kStream.RegisterName(k.GetText());
    return true;
}

void EnTextKeyExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(u32(m_kKeys.size()));
    for (const EnTextKey& k : m_kKeys) {
        kStream.Write(k.GetTime());
        kStream.SaveSharedString(k.GetText());
    }
}

bool EnTextKeyExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    const auto* pk = static_cast<EnTextKeyExtraData*>(pkOther);
    if (pk->m_kKeys.size() != m_kKeys.size())
        return false;
    for (size_t i = 0; i < m_kKeys.size(); ++i)
        if (m_kKeys[i].GetTime() != pk->m_kKeys[i].GetTime() || m_kKeys[i].GetText() != pk->m_kKeys[i].GetText())
            return false;
    return true;
}

void EnTextKeyExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTextKeyExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumKeys", u32(m_kKeys.size())));
    for (const EnTextKey& k : m_kKeys) {
        char* pcTime = EnViewerStringFloat("Time", k.GetTime());
        char* pcText = EnViewerStringText("Text", k.GetText());
        char ac[1024];
        std::snprintf(ac, sizeof ac, "%s : %s", pcTime, pcText);
        EnMemFree(pcTime);
        EnMemFree(pcText);
        EnAppendViewerString(*pkStrings, EnViewerStringText("TextKey", ac));
    }
}
