// EnTransformData: the three channels streamed, compared, completed and cut in the order rotation, position, scale.
#include "engine/animation/EnTransformData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

using Key = EnAnimationKey;

EnObject* EnTransformData::CreateObject(const char* const*, u32)
{
    return new EnTransformData;
}

EnTransformData::~EnTransformData()
{
    m_kRot.Clear(Key::ROTATION_KEY);
    m_kPos.Clear(Key::POINT3_KEY);
    m_kScale.Clear(Key::FLOAT_KEY);
}

void EnTransformData::ReplaceRotKeys(EnRotKey* pk, u32 uCount, u32 eType)
{
    m_kRot.Replace(Key::ROTATION_KEY, pk, uCount, eType);
}
void EnTransformData::ReplacePosKeys(EnPosKey* pk, u32 uCount, u32 eType)
{
    m_kPos.Replace(Key::POINT3_KEY, pk, uCount, eType);
}
void EnTransformData::ReplaceScaleKeys(EnFloatKey* pk, u32 uCount, u32 eType)
{
    m_kScale.Replace(Key::FLOAT_KEY, pk, uCount, eType);
}

void EnTransformData::GuaranteeKeys(f32 fStart, f32 fEnd)
{
    m_kRot.GuaranteeKeys(Key::ROTATION_KEY, fStart, fEnd);
    m_kPos.GuaranteeKeys(Key::POINT3_KEY, fStart, fEnd);
    m_kScale.GuaranteeKeys(Key::FLOAT_KEY, fStart, fEnd);
}

EnPointer<EnTransformData> EnTransformData::GetSegmentData(f32 fStart, f32 fEnd)
{
    EnPointer<EnObject> spCopy = CreateDeepCopy();
    auto* pkCopy = static_cast<EnTransformData*>(spCopy.Get());
    if (pkCopy) {
        m_kRot.CopyRangeInto(Key::ROTATION_KEY, fStart, fEnd, pkCopy->m_kRot);
        m_kPos.CopyRangeInto(Key::POINT3_KEY, fStart, fEnd, pkCopy->m_kPos);
        m_kScale.CopyRangeInto(Key::FLOAT_KEY, fStart, fEnd, pkCopy->m_kScale);
    }
    return pkCopy;
}

void EnTransformData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    if (m_kRot.Load(kStream, Key::ROTATION_KEY) && m_kPos.Load(kStream, Key::POINT3_KEY))
        m_kScale.Load(kStream, Key::FLOAT_KEY);
}

void EnTransformData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnTransformData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnTransformData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    m_kRot.Save(kStream, Key::ROTATION_KEY);
    m_kPos.Save(kStream, Key::POINT3_KEY);
    m_kScale.Save(kStream, Key::FLOAT_KEY);
}

bool EnTransformData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTransformData*>(pkOther);
    return m_kRot.IsEqual(Key::ROTATION_KEY, pk->m_kRot) && m_kPos.IsEqual(Key::POINT3_KEY, pk->m_kPos) &&
           m_kScale.IsEqual(Key::FLOAT_KEY, pk->m_kScale);
}

void EnTransformData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTransformData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumRotKeys", GetNumRotKeys()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumPosKeys", GetNumPosKeys()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumScaleKeys", GetNumScaleKeys()));
}
