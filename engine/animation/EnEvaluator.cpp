// EnEvaluator: the ID tag's hash and buckets, the channel bytes and their pose channel types, streams and equality.
#include "engine/animation/EnEvaluator.h"

#include "engine/animation/EnKeyChannelQueries.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"


EnEvaluator::IDTag::IDTag(const EnFixedString& kAVObjectName, const EnFixedString& kPropertyType,
                          const EnFixedString& kCtlrType, const EnFixedString& kCtlrID,
                          const EnFixedString& kEvaluatorID)
    : m_akStrings{kAVObjectName, kPropertyType, kCtlrType, kCtlrID, kEvaluatorID}
{
    ComputeBuckets();
}

bool EnEvaluator::IDTag::operator==(const IDTag& k) const
{
    for (u32 i = 0; i < 5; ++i)
        if (m_akStrings[i].GetString() != k.m_akStrings[i].GetString())
            return false;
    return true;
}

u32 EnEvaluator::IDTag::HashIDs(const EnFixedString* pk)
{
    u32 h = 0;
    for (u32 i = 0; i < 5; ++i)
        for (const char* pc = pk[i].GetString(); pc && *pc; ++pc)
            h = h * 33 + u32(i32(static_cast<signed char>(*pc)));
    return h;
}

void EnEvaluator::IDTag::ComputeBuckets()
{
    const u32 h = HashIDs(m_akStrings) & 0xFFFF;
    m_usBucket31 = u16(h % 31);
    m_usBucket127 = u16(h % 127);
}

void EnEvaluator::IDTag::Load(EnStream& kStream)
{
    for (EnFixedString& k : m_akStrings)
        kStream.LoadSharedString(k);
    ComputeBuckets();
}

void EnEvaluator::IDTag::Save(EnStream& kStream) const
{
    for (const EnFixedString& k : m_akStrings)
        kStream.SaveSharedString(k);
}

void EnEvaluator::IDTag::Register(EnStream& kStream) const
{
    for (const EnFixedString& k : m_akStrings)
        kStream.RegisterName(k);
}

u16 EnEvaluator::GetPoseChannelType(u32 i) const
{
    if ((GetFlags() & EVAL_FLAG_REFERENCED) && i == 0)
        return POSE_CHANNEL_REFERENCED;
    const u8 u = GetChannelType(i) & 0x3F;
    return u == 0 || u > 16 ? POSE_CHANNEL_INVALID : u16(1u << (u - 1));
}

void EnEvaluator::CopyEvaluatorMembers(EnEvaluator& k, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(&k, kProcess);
    k.m_kIDTag = m_kIDTag;
    for (u32 i = 0; i < 4; ++i)
        k.m_aiEvalChannelTypes[i] = m_aiEvalChannelTypes[i];
}

void EnEvaluator::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    m_kIDTag.Load(kStream);
    for (u8& u : m_aiEvalChannelTypes)
        kStream.Read(u);
}

void EnEvaluator::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnEvaluator::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    m_kIDTag.Register(kStream);
    return true;
}

void EnEvaluator::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    m_kIDTag.Save(kStream);
    for (u8 u : m_aiEvalChannelTypes)
        kStream.Write(u);
}

bool EnEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnEvaluator*>(pkOther);
    for (u32 i = 0; i < 4; ++i)
        if (m_aiEvalChannelTypes[i] != pk->m_aiEvalChannelTypes[i])
            return false;
    return m_kIDTag == pk->m_kIDTag;
}

void EnEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnEvaluator"));
    const char* const NAMES[] = {"m_kIDTag.m_kAVObjectName", "m_kIDTag.m_kPropertyType", "m_kIDTag.m_kCtlrType",
                                 "m_kIDTag.m_kCtlrID", "m_kIDTag.m_kEvaluatorID"};
    for (u32 i = 0; i < 5; ++i)
        EnAppendViewerString(*pkStrings, EnViewerStringText(NAMES[i], m_kIDTag.GetString(i)));
    const char* const BYTES[] = {"m_aiEvalChannelTypes[0]", "m_aiEvalChannelTypes[1]", "m_aiEvalChannelTypes[2]",
                                 "m_aiEvalChannelTypes[3]"};
    for (u32 i = 0; i < 4; ++i)
        EnAppendViewerString(*pkStrings, EnViewerStringChar(BYTES[i], char(m_aiEvalChannelTypes[i])));
}

EnPointer<EnEvaluator> EnEvaluator::GetSequenceEvaluator(f32, f32)
{
    return EnPointer<EnEvaluator>(static_cast<EnEvaluator*>(Clone()));
}

//-----------------------------------------------------------------------------
// key-based evaluators
//-----------------------------------------------------------------------------

void EnKeyBasedEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    EnKeyTimeRange(*this, fBegin, fEnd);
}

void EnKeyBasedEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnKeyBasedEvaluator"));
}

void* EnKeyBasedEvaluator::GetKeyAt(u32 uIndex, u16 uChannel) const
{
    return EnKeyAddress(*this, uIndex, uChannel);
}
