// EnShaderFactory: the instance, callbacks, error reports and global constants; empty shader and library slots.
#include "engine/material/shader/EnShaderFactory.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnShader.h"

#include <cstdarg>
#include <cstdio>

EnShaderFactory* EnShaderFactory::ms_pkInstance = nullptr;

EnShaderFactory::EnShaderFactory() = default;

EnShaderFactory::~EnShaderFactory()
{
    if (ms_pkInstance) {
        ms_pkInstance->RemoveAllShaders();
        ms_pkInstance->RemoveAllLibraries();
    }
    // One release per entry: the factory's own registration goes; later registrants keep theirs.
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const auto* item = m_kConstants.GetBucketHead(b); item; item = item->m_pkNext) {
            EnFixedString::DecRef(item->m_kKey);
            EnDropRef(item->m_kValue);
        }
    m_kConstants.RemoveAll();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

EnShader* EnShaderFactory::RetrieveShader(const char*, u32, bool) { return nullptr; }
EnShader* EnShaderFactory::FindShader(const char*, u32) { return nullptr; }
bool EnShaderFactory::ReleaseShader(EnShader*) { return false; }
bool EnShaderFactory::ReleaseShaderByName(const char*, u32) { return false; }
void EnShaderFactory::InsertShader(EnShader*, u32) {}
void EnShaderFactory::RemoveShader(const char*, u32) {}
void EnShaderFactory::RemoveAllShaders() {}
bool EnShaderFactory::IsDefaultImplementation(EnShader*) { return false; }
void EnShaderFactory::InsertLibrary(EnShaderLibraryBase*) {}
EnShaderLibraryBase* EnShaderFactory::FindLibrary(const char*) { return nullptr; }
void EnShaderFactory::RemoveLibrary(const char*) {}
void EnShaderFactory::RemoveAllLibraries() {}
EnShaderLibraryBase* EnShaderFactory::GetFirstLibrary() { return nullptr; }
EnShaderLibraryBase* EnShaderFactory::GetNextLibrary() { return nullptr; }

bool EnShaderFactory::SetClassCreateCallback(ClassCreateCallback pfnCallback)
{
    if (!ms_pkInstance)
        return false;
    ms_pkInstance->m_pfnClassCreate = pfnCallback;
    return true;
}

bool EnShaderFactory::SetErrorCallback(ErrorCallback pfnCallback)
{
    if (!ms_pkInstance)
        return false;
    ms_pkInstance->m_pfnError = pfnCallback;
    return true;
}

u32 EnShaderFactory::ReportError(u32 uCode, bool bRecoverable, const char* pcFormat, ...)
{
    if (!ms_pkInstance || !pcFormat)
        return 0;
    char acMessage[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, pcFormat);
    const int iWritten = std::vsnprintf(acMessage, sizeof(acMessage), pcFormat, args);
    va_end(args);
    if (iWritten < 0)
        acMessage[0] = 0;
    return ms_pkInstance->m_pfnError ? ms_pkInstance->m_pfnError(acMessage, uCode, bRecoverable) : 0;
}

bool EnShaderFactory::LoadAndRegisterShaderLibrary(const char* pcLibraryFile, u32 uDirectoryCount,
                                                   const char* const* ppcDirectories, bool bRecurse)
{
    if (!ms_pkInstance)
        return false;
    if (!ms_pkInstance->m_pfnClassCreate) {
        ReportError(1, false, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }
    EnShaderLibraryBase* pkLibrary = nullptr;
    if (!ms_pkInstance->m_pfnClassCreate(pcLibraryFile, EnRenderer::GetRenderer(), uDirectoryCount, ppcDirectories,
                                         bRecurse, pkLibrary))
        return false;
    if (pkLibrary)
        ms_pkInstance->InsertLibrary(pkLibrary);
    return true;
}

void EnShaderFactory::ReleaseAllShaders()
{
    if (ms_pkInstance)
        ms_pkInstance->RemoveAllShaders();
}

void EnShaderFactory::UnloadAllLibraries()
{
    if (ms_pkInstance)
        ms_pkInstance->RemoveAllLibraries();
}

EnGlobalConstantEntry* EnShaderFactory::FindConstant(const char* pcHandle) const
{
    EnGlobalConstantEntry* pkEntry = nullptr;
    if (!pcHandle || !m_kConstants.GetAt(pcHandle, pkEntry))
        return nullptr;
    return pkEntry;
}

bool EnShaderFactory::RegisterGlobalConstant(const EnFixedString& kKey, u32 uType, u32 uDataSize, const void* pvData)
{
    if (!ms_pkInstance || kKey.IsNull())
        return false;
    if (EnGlobalConstantEntry* pkEntry = ms_pkInstance->FindConstant(kKey.GetString())) {
        if (pkEntry->GetType() != uType)
            return false;
        EnAddRef(pkEntry);
        return true;
    }
    EnGlobalConstantEntry* pkEntry = new EnGlobalConstantEntry(kKey, uType);
    if (!pkEntry->SetData(uDataSize, pvData)) {
        delete pkEntry;
        return false;
    }
    EnAddRef(pkEntry);
    EnFixedString::IncRef(kKey.GetString());
    ms_pkInstance->m_kConstants.SetAt(kKey.GetString(), pkEntry);
    return true;
}

bool EnShaderFactory::ReleaseGlobalConstant(const EnFixedString& kKey)
{
    if (!ms_pkInstance)
        return false;
    EnGlobalConstantEntry* pkEntry = ms_pkInstance->FindConstant(kKey.GetString());
    if (!pkEntry)
        return false;
    if (pkEntry->GetRefCount() == 1) {
        ms_pkInstance->m_kConstants.RemoveAt(kKey.GetString());
        EnFixedString::DecRef(kKey.GetString());
    }
    EnDropRef(pkEntry);
    return true;
}

bool EnShaderFactory::RetrieveGlobalConstant(const EnFixedString& kKey, u32& uDataSize, u8*& pkData)
{
    EnGlobalConstantEntry* pkEntry = GetGlobalConstantEntry(kKey);
    if (!pkEntry)
        return false;
    uDataSize = pkEntry->GetDataSize();
    pkData = pkEntry->GetData();
    return true;
}

bool EnShaderFactory::UpdateGlobalConstant(const EnFixedString& kKey, u32 uDataSize, const void* pvData)
{
    EnGlobalConstantEntry* pkEntry = GetGlobalConstantEntry(kKey);
    return pkEntry && pkEntry->SetData(uDataSize, pvData);
}

EnGlobalConstantEntry* EnShaderFactory::GetGlobalConstantEntry(const EnFixedString& kKey)
{
    return ms_pkInstance ? ms_pkInstance->FindConstant(kKey.GetString()) : nullptr;
}
