// EnExtraData: name streaming, cloning and comparison of extra data.
#include "engine/main/EnExtraData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"


// ---- EnExtraData ----

EnObject* EnExtraData::CreateObject(const char* const*, u32)
{
    return new EnExtraData;
}

EnObject* EnExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnExtraData* pkClone = new EnExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    static_cast<EnExtraData*>(pkClone)->m_kName = m_kName;
}

void EnExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
}

void EnExtraData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadFixedString(m_kName);
}

void EnExtraData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnExtraData::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void EnExtraData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
}

bool EnExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther) && static_cast<EnExtraData*>(pkOther)->m_kName == m_kName;
}

void EnExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_pcName", m_kName));
}

// ---- EnStringExtraData ----

EnObject* EnStringExtraData::CreateObject(const char* const*, u32)
{
    return new EnStringExtraData;
}

EnObject* EnStringExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnStringExtraData* pkClone = new EnStringExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnStringExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnStringExtraData*>(pkClone)->m_kString = m_kString;
}

void EnStringExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void EnStringExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.LoadFixedString(m_kString);
}

void EnStringExtraData::StreamLink(EnStream& kStream)
{
    EnExtraData::StreamLink(kStream);
}

bool EnStringExtraData::RegisterStreamables(EnStream& kStream)
{
    if (!EnExtraData::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kString);
    return true;
}

void EnStringExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.SaveSharedString(m_kString);
}

// The name is not compared: the holder finds extra data by it.
bool EnStringExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnStringExtraData*>(pkOther)->m_kString == m_kString;
}

void EnStringExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnStringExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kString", m_kString));
}

// ---- EnVertWeightsExtraData ----

EnObject* EnVertWeightsExtraData::CreateObject(const char* const*, u32)
{
    return new EnVertWeightsExtraData;
}

EnObject* EnVertWeightsExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnVertWeightsExtraData* pkClone = new EnVertWeightsExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnVertWeightsExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
}

void EnVertWeightsExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void EnVertWeightsExtraData::StreamLoad(EnStream&)
{
}

void EnVertWeightsExtraData::StreamLink(EnStream&)
{
}

bool EnVertWeightsExtraData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnVertWeightsExtraData::StreamSave(EnStream&)
{
}

bool EnVertWeightsExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther);
}

void EnVertWeightsExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnVertWeightsExtraData"));
}
