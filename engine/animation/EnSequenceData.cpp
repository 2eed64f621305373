// EnSequenceData: the name and key times of a sequence, streamed, cloned and compared.
#include "engine/animation/EnSequenceData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>

EnObject* EnSequenceData::CreateObject(const char* const*, u32)
{
    return new EnSequenceData;
}

EnObject* EnSequenceData::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSequenceData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnSequenceData::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
}

EnSequenceData::EnSequenceData(const EnFixedString& kName, f32 fBeginKeyTime, f32 fEndKeyTime)
    : m_kName(kName), m_fBeginKeyTime(fBeginKeyTime), m_fEndKeyTime(fEndKeyTime)
{
}

void EnSequenceData::SetKeyTimes(f32 fBegin, f32 fEnd)
{
    m_fBeginKeyTime = fBegin;
    m_fEndKeyTime = fEnd;
}

f32 EnSequenceData::GetLength() const
{
    const f32 fLength = m_fEndKeyTime - m_fBeginKeyTime;
    // A file's times are outside input: a player never runs over a length it cannot reach.
    return std::isfinite(fLength) && fLength > 0.0f ? fLength : 0.0f;
}

void EnSequenceData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnSequenceData*>(pkClone);
    pk->m_kName = m_kName;
    pk->m_fBeginKeyTime = m_fBeginKeyTime;
    pk->m_fEndKeyTime = m_fEndKeyTime;
}

void EnSequenceData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadFixedString(m_kName);
    kStream.Read(m_fBeginKeyTime);
    kStream.Read(m_fEndKeyTime);
}

void EnSequenceData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnSequenceData::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterName(m_kName);
    return true;
}

void EnSequenceData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
    kStream.Write(m_fBeginKeyTime);
    kStream.Write(m_fEndKeyTime);
}

bool EnSequenceData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSequenceData*>(pkOther);
    return m_kName == pk->m_kName && m_fBeginKeyTime == pk->m_fBeginKeyTime && m_fEndKeyTime == pk->m_fEndKeyTime;
}

void EnSequenceData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSequenceData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kName", m_kName));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fBeginKeyTime", m_fBeginKeyTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fEndKeyTime", m_fEndKeyTime));
}
