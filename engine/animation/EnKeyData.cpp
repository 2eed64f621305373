// The single-channel key data objects: stream, equality, viewer strings and cutting to a time range.
#include "engine/animation/EnKeyData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
// Bool data of older files carry no kind: their keys are STEP keys.
constexpr u32 BOOL_KIND_VERSION = EnStreamVersion(10, 1, 0, 104);
} // namespace

#define EN_IMPLEMENT_KEY_DATA(className, content, readKind)                                                        \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObject::StreamLoad(kStream);                                                                             \
        m_kChannel.Load(kStream, EnAnimationKey::content, readKind);                                               \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { EnObject::StreamLink(kStream); }                               \
    bool className::RegisterStreamables(EnStream& kStream) { return EnObject::RegisterStreamables(kStream); }      \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObject::StreamSave(kStream);                                                                             \
        m_kChannel.Save(kStream, EnAnimationKey::content);                                                         \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnObject::IsEqual(pkOther) &&                                                                       \
               m_kChannel.IsEqual(EnAnimationKey::content, static_cast<className*>(pkOther)->m_kChannel);          \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnObject::GetViewerStrings(pkStrings);                                                                     \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumKeys", GetNumKeys()));                         \
    }                                                                                                              \
    EnPointer<className> className::GetSegmentData(f32 fStart, f32 fEnd)                                           \
    {                                                                                                              \
        EnPointer<EnObject> spCopy = CreateDeepCopy();                                                             \
        auto* pkCopy = static_cast<className*>(spCopy.Get());                                                       \
        if (pkCopy && GetNumKeys())                                                                                \
            m_kChannel.CopyRangeInto(EnAnimationKey::content, fStart, fEnd, pkCopy->m_kChannel);                   \
        return pkCopy;                                                                                             \
    }

EN_IMPLEMENT_KEY_DATA(EnFloatData, FLOAT_KEY, true)
EN_IMPLEMENT_KEY_DATA(EnPosData, POINT3_KEY, true)
EN_IMPLEMENT_KEY_DATA(EnRotData, ROTATION_KEY, true)
EN_IMPLEMENT_KEY_DATA(EnColorData, COLOR_KEY, true)
EN_IMPLEMENT_KEY_DATA(EnBoolData, BOOL_KEY, kStream.GetFileVersion() >= BOOL_KIND_VERSION)

#undef EN_IMPLEMENT_KEY_DATA
