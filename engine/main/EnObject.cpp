// EnObject: class-record queries, cloning, the base stream steps, viewer strings and the engine's base path.
#include "engine/main/EnObject.h"

#include "engine/main/EnFile.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
EnCloningProcess::ECopyType s_eDefaultCopyType = EnCloningProcess::COPY_NONE;
char s_acBasePath[260] = {};
} // namespace

//-----------------------------------------------------------------------------
// viewer-string arrays
//-----------------------------------------------------------------------------

void EnFreeViewerStrings(EnViewerStringArray& kStrings)
{
    for (u32 i = 0; i < kStrings.GetSize(); ++i)
        EnMemFree(kStrings.GetAt(i));
    kStrings.RemoveAll();
}

void EnAppendViewerString(EnViewerStringArray& kStrings, char* pcText)
{
    if (kStrings.Add(pcText) < 0)
        EnMemFree(pcText);
}

//-----------------------------------------------------------------------------
// EnCloningProcess
//-----------------------------------------------------------------------------

EnCloningProcess::EnCloningProcess(u32 uBuckets)
    : m_kCloneMap(uBuckets), m_kProcessMap(uBuckets), m_eCopyType(s_eDefaultCopyType)
{
}

EnCloningProcess::EnCloningProcess(ECopyType eCopyType, char cAppend, u32 uBuckets)
    : m_kCloneMap(uBuckets), m_kProcessMap(uBuckets), m_eCopyType(eCopyType), m_cAppendChar(cAppend)
{
}

void EnCloningProcess::SetDefaultCopyType(ECopyType eCopyType)
{
    s_eDefaultCopyType = eCopyType;
}

EnCloningProcess::ECopyType EnCloningProcess::GetDefaultCopyType()
{
    return s_eDefaultCopyType;
}

EnObject* EnCloningProcess::FindClone(EnObject* pkSource) const
{
    EnObject* pkClone = nullptr;
    return m_kCloneMap.GetAt(pkSource, pkClone) ? pkClone : nullptr;
}

bool EnCloningProcess::IsProcessed(EnObject* pkObject) const
{
    bool bMark = false;
    return m_kProcessMap.GetAt(pkObject, bMark) && bMark;
}

//-----------------------------------------------------------------------------
// EnObject
//-----------------------------------------------------------------------------

EnObject* EnObject::CreateClone(EnCloningProcess&)
{
    return this;
}

void EnObject::StreamLoad(EnStream& kStream)
{
    if (kStream.GetFileVersion() <= EnStreamVersion(10, 1, 0, 113))
        AcceptLegacyLink(kStream.ReadLinkedObject());
}

void EnObject::StreamLink(EnStream&)
{
}

bool EnObject::RegisterStreamables(EnStream& kStream)
{
    return kStream.RegisterObject(this);
}

bool EnObject::IsEqual(EnObject* pkOther)
{
    if (!pkOther)
        return false;
    const char* pcMine = GetRTTI()->GetName();
    const char* pcTheirs = pkOther->GetRTTI()->GetName();
    return pcMine && pcTheirs && std::strcmp(pcMine, pcTheirs) == 0;
}

void EnObject::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnObject"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("this", this));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiRefCount", GetRefCount()));
}

void EnObject::ProcessClone(EnCloningProcess& kProcess)
{
    kProcess.m_kProcessMap.SetAt(this, true);
}

bool EnObject::GetStreamableRTTIName(char* pcBuffer, u32 uSize) const
{
    return GetRTTI()->CopyName(pcBuffer, uSize);
}

void EnObject::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    kProcess.m_kCloneMap.SetAt(this, pkClone);
}

EnObject* EnObject::Clone()
{
    EnCloningProcess kProcess(37);
    return CloneWithProcess(kProcess);
}

EnObject* EnObject::CloneWithProcess(EnCloningProcess& kProcess)
{
    EnObject* pkClone = CreateClone(kProcess);
    ProcessClone(kProcess);
    return pkClone;
}

EnObject* EnObject::CreateSharedClone(EnCloningProcess& kProcess)
{
    if (EnObject* pkClone = kProcess.FindClone(this))
        return pkClone;
    return CreateClone(kProcess);
}

EnPointer<EnObject> EnObject::CreateDeepCopy()
{
    EnStream kStream;
    kStream.AddTopObject(this);
    u8* puBuffer = nullptr;
    u32 uSize = 0;
    EnPointer<EnObject> spCopy;
    if (kStream.SaveToMemory(puBuffer, uSize)) {
        kStream.Reset();
        if (kStream.LoadFromMemory(puBuffer, uSize))
            spCopy = kStream.GetObjectAt(0);
    }
    EnMemFree(puBuffer);
    return spCopy;
}

EnObject* EnObject::IsKindOf(const EnRTTI* pkRTTI, EnObject* pkObject)
{
    if (!pkRTTI || !pkObject)
        return nullptr;
    for (const EnRTTI* pk = pkObject->GetRTTI(); pk; pk = pk->GetBaseRTTI())
        if (pk == pkRTTI)
            return pkObject;
    return nullptr;
}

//-----------------------------------------------------------------------------
// process-wide helpers
//-----------------------------------------------------------------------------

i32 EnSprintf(char* pcBuffer, u32 uSize, const char* pcFormat, ...)
{
    if (!pcBuffer || uSize == 0)
        return 0;
    pcBuffer[0] = '\0';
    va_list args;
    va_start(args, pcFormat);
    i32 iResult = std::vsnprintf(pcBuffer, uSize, pcFormat, args);
    va_end(args);
    return iResult < 0 ? 0 : (u32(iResult) >= uSize ? i32(uSize - 1) : iResult);
}

void EnSetBasePath(const char* pcPath)
{
    if (!pcPath || !pcPath[0]) {
        s_acBasePath[0] = '\0';
        return;
    }
    char acWork[sizeof s_acBasePath];
    bool bRooted = pcPath[0] == '/' || pcPath[0] == '\\' ||
                   (((pcPath[0] | 0x20) >= 'a' && (pcPath[0] | 0x20) <= 'z') && pcPath[1] == ':');
    acWork[0] = '\0';
    if (!bRooted && EnFile::GetCurrentDirectory(sizeof acWork, acWork) != 0)
        EnStrcat(acWork, sizeof acWork, "\\");
    EnStrcat(acWork, sizeof acWork, pcPath);
    // Slashes become backslashes; repeated backslashes collapse after the first two characters.
    u32 uOut = 0;
    for (u32 i = 0; acWork[i]; ++i) {
        char c = acWork[i] == '/' ? '\\' : acWork[i];
        if (c == '\\' && uOut >= 2 && s_acBasePath[uOut - 1] == '\\')
            continue;
        s_acBasePath[uOut++] = c;
    }
    s_acBasePath[uOut] = '\0';
}

const char* EnGetBasePath()
{
    return s_acBasePath[0] ? s_acBasePath : nullptr;
}
