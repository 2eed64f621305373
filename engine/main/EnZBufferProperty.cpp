// EnZBufferProperty: stream, clone, comparison and viewer steps of the depth-buffer property.
#include "engine/main/EnZBufferProperty.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

EnObject* EnZBufferProperty::CreateObject(const char* const*, u32)
{
    return new EnZBufferProperty;
}

EnObject* EnZBufferProperty::CreateClone(EnCloningProcess& kProcess)
{
    EnZBufferProperty* pkClone = new EnZBufferProperty;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnZBufferProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    static_cast<EnZBufferProperty*>(pkClone)->m_uFlags = m_uFlags;
}

void EnZBufferProperty::ProcessClone(EnCloningProcess& kProcess)
{
    EnObjectNET::ProcessClone(kProcess);
}

void EnZBufferProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    if (kStream.GetFileVersion() <= EnStreamVersion(20, 1, 0, 1)) {
        u32 uFunction = 0;
        kStream.Read(uFunction);
        m_uFlags = u16((m_uFlags & ~0x3C) | ((uFunction & 0xF) << 2));
    }
}

void EnZBufferProperty::StreamLink(EnStream& kStream)
{
    EnObjectNET::StreamLink(kStream);
}

bool EnZBufferProperty::RegisterStreamables(EnStream& kStream)
{
    return EnObjectNET::RegisterStreamables(kStream);
}

void EnZBufferProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
}

bool EnZBufferProperty::IsEqual(EnObject* pkOther)
{
    return EnObjectNET::IsEqual(pkOther) && (static_cast<EnZBufferProperty*>(pkOther)->m_uFlags & 0x3F) == (m_uFlags & 0x3F);
}

void EnZBufferProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const NAMES[] = {"TEST_ALWAYS", "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                        "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnZBufferProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bZTest", GetZBufferTest()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bZWrite", GetZBufferWrite()));
    u32 uFunction = GetTestFunction();
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Test Function", uFunction < 8 ? NAMES[uFunction] : nullptr));
}
