// EnGPUProgramCache: maps, cache file format, loading, saving and appending of program records.
#include "engine/material/EnGPUProgramCache.h"

#include "core/ZrLogger.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnPath.h"

#include <cctype>
#include <cstring>
#include <string>

const char EnGPUProgramCache::HEADER_TEXT[24] = "EnGPUProgram Cache File";

namespace
{
constexpr u32 FOUR = 4;
// The least bytes one stored uniform takes: five empty-length strings and four values.
constexpr u32 MIN_UNIFORM_BYTES = 9 * 4;

// Closes (deletes) a file object on every path.
class FileCloser
{
public:
    explicit FileCloser(EnFile* pkFile) : m_pkFile(pkFile) {}
    ~FileCloser() { Close(); }
    void Close()
    {
        delete m_pkFile;
        m_pkFile = nullptr;
    }
    EnFile* Get() const { return m_pkFile; }

private:
    EnFile* m_pkFile;
};

EnFile* OpenFile(const char* pcPath, u32 uMode)
{
    EnFile* pkFile = EnFile::Create(pcPath, uMode, EnGPUProgramCache::FILE_BUFFER_SIZE);
    if (pkFile && !pkFile->IsGood()) {
        delete pkFile;
        return nullptr;
    }
    return pkFile;
}
} // namespace

EnGPUProgramCache::EnGPUProgramCache(u32 uVersion, bool bAutoWrite, bool bLocked)
    : m_uVersion(uVersion), m_bAutoWrite(bAutoWrite), m_bLocked(bLocked)
{
    m_kValidProfiles.reserve(10);
}

EnGPUProgramCache::~EnGPUProgramCache() { ReleaseMaps(); }

void EnGPUProgramCache::ReleaseMaps()
{
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const auto* item = m_kPrograms.GetBucketHead(b); item; item = item->m_pkNext) {
            EnDropRef(item->m_kValue);
            EnFixedString::DecRef(item->m_kKey);
        }
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const auto* item = m_kFailures.GetBucketHead(b); item; item = item->m_pkNext)
            EnFixedString::DecRef(item->m_kKey);
    m_kPrograms.RemoveAll();
    m_kFailures.RemoveAll();
}

EnGPUProgram* EnGPUProgramCache::FindCachedProgram(const char* pcName, UniformArray& kUniforms, bool& bFailed)
{
    const EnFixedString kName(pcName);
    bFailed = false;
    CacheEntry* pkEntry = nullptr;
    if (m_kPrograms.GetAt(kName.GetString(), pkEntry) && pkEntry) {
        const u32 uCount = pkEntry->m_kUniforms.GetCount();
        if (kUniforms.GetCapacity() < uCount)
            kUniforms.Reserve(uCount);
        for (u32 i = 0; i < uCount; ++i)
            kUniforms.Add(pkEntry->m_kUniforms.GetAt(i));
        return pkEntry->m_spProgram;
    }
    bool bValue = false;
    if (m_kFailures.GetAt(kName.GetString(), bValue))
        bFailed = bValue;
    return nullptr;
}

EnGPUProgram* EnGPUProgramCache::GenerateProgram(const char*, const char*, UniformArray&) { return nullptr; }

EnGPUProgramCache::CacheEntry* EnGPUProgramCache::AddCachedProgram(const char* pcName, EnGPUProgram* pkProgram,
                                                                   const UniformArray* pkUniforms)
{
    const EnFixedString kName(pcName);
    CacheEntry* pkEntry = nullptr;
    if (m_kPrograms.GetAt(kName.GetString(), pkEntry) && pkEntry)
        return pkEntry;
    pkEntry = new CacheEntry();
    pkEntry->m_spProgram = pkProgram;
    if (pkUniforms)
        for (u32 i = 0; i < pkUniforms->GetCount(); ++i)
            pkEntry->m_kUniforms.Add(pkUniforms->GetAt(i));
    EnAddRef(pkEntry);
    EnFixedString::IncRef(kName.GetString());
    m_kPrograms.SetAt(kName.GetString(), pkEntry);
    return pkEntry;
}

void EnGPUProgramCache::AddValidProfile(const char* pcProfile) { m_kValidProfiles.emplace_back(pcProfile); }

void EnGPUProgramCache::SetFailure(const char* pcHandle)
{
    bool bOld = false;
    if (!m_kFailures.GetAt(pcHandle, bOld))
        EnFixedString::IncRef(pcHandle);
    m_kFailures.SetAt(pcHandle, true);
}

bool EnGPUProgramCache::SetWorkingDirectory(const char* pcDirectory)
{
    const EnFixedString kOld = m_kWorkingDirectory;
    if (pcDirectory && EnIsRelativePath(pcDirectory)) {
        char acJoined[EN_MAX_PATH];
        if (EnMakeAbsolutePath(acJoined, sizeof(acJoined), pcDirectory, "") == 0 || acJoined[0] == 0)
            return false;
        m_kWorkingDirectory = acJoined;
    } else {
        m_kWorkingDirectory = pcDirectory;
    }
    if (m_kWorkingDirectory != kOld)
        UpdateCacheFilePath();
    return true;
}

void EnGPUProgramCache::SetFileName(const char* pcName)
{
    const EnFixedString kOld = m_kFileName;
    m_kFileName = pcName;
    if (m_kFileName != kOld)
        UpdateCacheFilePath();
}

bool EnGPUProgramCache::IsUnsafeFileName(const char* pcName)
{
    if (!pcName)
        return false;
    return std::strpbrk(pcName, "/\\:%") != nullptr || std::strstr(pcName, "..") != nullptr;
}

EnGPUProgram* EnGPUProgramCache::StoreGeneratedProgram(const char* pcName, EnGPUProgram* pkProgram,
                                                       const UniformArray& kUniforms)
{
    CacheEntry* pkEntry = new CacheEntry();
    EnPointer<CacheEntry> spEntry = pkEntry;
    pkEntry->m_spProgram = pkProgram;
    for (u32 i = 0; i < kUniforms.GetCount(); ++i)
        pkEntry->m_kUniforms.Add(kUniforms.GetAt(i));
    if (GetAutoWrite())
        AppendEntry(pkEntry, pcName);
    return AddCachedProgram(pcName, pkProgram, &kUniforms)->m_spProgram;
}

std::string EnGPUProgramCache::SafeName(const char* pcName)
{
    std::string k = pcName ? pcName : "";
    for (char& c : k)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
            c = '_';
    if (k.find("..") != std::string::npos)
        for (char& c : k)
            if (c == '.')
                c = '_';
    return k.empty() ? std::string("_") : k;
}

void EnGPUProgramCache::UpdateCacheFilePath()
{
    if (m_kWorkingDirectory.IsNull() || m_kFileName.IsNull()) {
        m_kCacheFilePath = nullptr;
        m_bLoaded = false;
        return;
    }
    // The file name carries the material's name: it must not reach outside the working directory.
    if (IsUnsafeFileName(m_kFileName)) {
        ZR_LOG_WARNING("EnGPUProgramCache::UpdateCacheFilePath: the file name \"%s\" is refused\n",
                       m_kFileName.GetString());
        m_kCacheFilePath = nullptr;
        m_bLoaded = false;
        return;
    }
    char acPath[EN_MAX_PATH];
    EnFixedString kPath;
    if (EnMakeAbsolutePath(acPath, sizeof(acPath), m_kFileName, m_kWorkingDirectory) != 0)
        kPath = acPath;
    if (kPath != m_kCacheFilePath) {
        m_kCacheFilePath = kPath;
        Clear();
    }
}

bool EnGPUProgramCache::Clear()
{
    ReleaseMaps();
    m_bLoaded = false;
    return true;
}

bool EnGPUProgramCache::EnsureWorkingDirectory()
{
    if (m_kWorkingDirectory.IsNull())
        return false;
    return EnFile::DirectoryExists(m_kWorkingDirectory) || EnFile::CreateDirectoryRecursive(m_kWorkingDirectory);
}

u32 EnGPUProgramCache::BytesLeft(EnFile* pkFile)
{
    const u32 uSize = pkFile->GetFileSize();
    const u32 uPosition = pkFile->GetPosition();
    return uSize > uPosition ? uSize - uPosition : 0;
}

bool EnGPUProgramCache::WriteU32(EnFile* pkFile, u32 uValue) { return pkFile->Write(&uValue, 4, &FOUR, 1) == 4; }

bool EnGPUProgramCache::ReadU32(EnFile* pkFile, u32& uValue)
{
    uValue = 0;
    return BytesLeft(pkFile) >= 4 && pkFile->Read(&uValue, 4, &FOUR, 1) == 4;
}

bool EnGPUProgramCache::WriteString(EnFile* pkFile, const char* pcText)
{
    if (!pcText)
        return WriteU32(pkFile, 0);
    const u32 uLength = static_cast<u32>(std::strlen(pcText)) + 1;
    return WriteU32(pkFile, uLength) && pkFile->Write(pcText, uLength) == uLength;
}

bool EnGPUProgramCache::ReadString(EnFile* pkFile, char* pcBuffer, u32 uBufferSize)
{
    if (!pcBuffer || uBufferSize == 0)
        return false;
    pcBuffer[0] = 0;
    u32 uLength = 0;
    if (!ReadU32(pkFile, uLength))
        return false;
    if (uLength > uBufferSize || uLength > BytesLeft(pkFile))
        return false;
    if (uLength == 0)
        return true;
    if (pkFile->Read(pcBuffer, uLength) != uLength)
        return false;
    pcBuffer[uLength - 1] = 0;
    return true;
}

bool EnGPUProgramCache::Load()
{
    if (!EnsureWorkingDirectory() || m_kCacheFilePath.IsNull())
        return false;
    if (m_bLoaded)
        return true;
    FileCloser kFile(OpenFile(m_kCacheFilePath, EnFile::READ_ONLY));
    EnFile* pkFile = kFile.Get();
    if (!pkFile)
        return false;
    char acHeader[sizeof(HEADER_TEXT)] = {};
    if (pkFile->Read(acHeader, sizeof(acHeader)) != sizeof(acHeader)) {
        ZR_LOG_WARNING("EnGPUProgramCache::Load: %s is too short\n", m_kCacheFilePath.GetString());
        return false;
    }
    acHeader[sizeof(acHeader) - 1] = 0;
    if (!EnFixedString(HEADER_TEXT).EqualsNoCase(acHeader)) {
        ZR_LOG_WARNING("EnGPUProgramCache::Load: %s is not a program cache\n", m_kCacheFilePath.GetString());
        return false;
    }
    u8 uFlag = 0;
    u32 uFormat = 0;
    if (pkFile->Read(&uFlag, 1) != 1 || !ReadU32(pkFile, uFormat))
        return false;
    if (uFormat < FILE_FORMAT_VERSION) {
        kFile.Close();
        Save();
        return false;
    }
    const char* apcExpected[3] = {GetPlatformName(), GetShadingLanguage(), GetShaderProfile().GetString()};
    for (const char* pcExpected : apcExpected) {
        char acText[STRING_BUFFER_SIZE];
        if (!ReadString(pkFile, acText, sizeof(acText)) || !EnFixedString(pcExpected).EqualsNoCase(acText))
            return false;
    }
    bool bAnyStale = false;
    while (pkFile->GetPosition() < pkFile->GetFileSize()) {
        bool bStale = false;
        if (!ReadEntry(pkFile, bStale)) {
            // Appends land behind the torn record and would never be read: keep what was read, drop the rest.
            ZR_LOG_WARNING("EnGPUProgramCache::Load: a torn record in %s; the file is rewritten\n",
                           m_kCacheFilePath.GetString());
            kFile.Close();
            Save();
            return false;
        }
        bAnyStale = bAnyStale || bStale;
    }
    kFile.Close();
    m_bLoaded = true;
    if (bAnyStale)
        Save();
    return true;
}

bool EnGPUProgramCache::Save()
{
    if (!EnsureWorkingDirectory() || m_kCacheFilePath.IsNull())
        return false;
    FileCloser kFile(OpenFile(m_kCacheFilePath, EnFile::WRITE_ONLY));
    EnFile* pkFile = kFile.Get();
    if (!pkFile)
        return false;
    const u8 uFlag = 1;
    pkFile->Write(HEADER_TEXT, sizeof(HEADER_TEXT));
    pkFile->Write(&uFlag, 1);
    WriteU32(pkFile, FILE_FORMAT_VERSION);
    WriteString(pkFile, GetPlatformName());
    WriteString(pkFile, GetShadingLanguage());
    WriteString(pkFile, GetShaderProfile());
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const auto* item = m_kPrograms.GetBucketHead(b); item; item = item->m_pkNext)
            WriteEntry(pkFile, item->m_kValue, item->m_kKey);
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const auto* item = m_kFailures.GetBucketHead(b); item; item = item->m_pkNext)
            WriteEntry(pkFile, nullptr, item->m_kKey);
    const bool bGood = pkFile->Flush() && pkFile->IsGood();
    if (!bGood)
        ZR_LOG_WARNING("EnGPUProgramCache::Save: %s could not be written\n", m_kCacheFilePath.GetString());
    return bGood;
}

bool EnGPUProgramCache::AppendEntry(CacheEntry* pkEntry, const char* pcName)
{
    if (m_kCacheFilePath.IsNull())
        return false;
    {
        FileCloser kProbe(OpenFile(m_kCacheFilePath, EnFile::READ_ONLY));
        if (!kProbe.Get()) {
            kProbe.Close();
            if (!Save())
                return false;
        }
    }
    FileCloser kFile(OpenFile(m_kCacheFilePath, EnFile::APPEND_ONLY));
    if (!kFile.Get())
        return false;
    const bool bWritten = WriteEntry(kFile.Get(), pkEntry, pcName) && kFile.Get()->Flush();
    kFile.Close();
    return bWritten;
}

bool EnGPUProgramCache::WriteEntry(EnFile* pkFile, CacheEntry* pkEntry, const char* pcName)
{
    WriteU32(pkFile, m_uVersion);
    WriteString(pkFile, pcName);
    const u8 uFailed = pkEntry ? 0 : 1;
    pkFile->Write(&uFailed, 1);
    if (!pkEntry)
        return pkFile->IsGood();
    if (!WriteProgramData(pkFile, pkEntry->m_spProgram))
        return false;
    const u32 uCount = pkEntry->m_kUniforms.GetCount();
    WriteU32(pkFile, uCount);
    for (u32 i = 0; i < uCount; ++i) {
        const EnMaterialResource* pkResource = pkEntry->m_kUniforms.GetAt(i);
        WriteString(pkFile, pkResource->GetType());
        WriteString(pkFile, pkResource->GetSemantic());
        WriteString(pkFile, pkResource->GetLabel());
        WriteString(pkFile, pkResource->GetVariable());
        WriteString(pkFile, pkResource->GetDefaultValue());
        WriteU32(pkFile, pkResource->GetCount());
        WriteU32(pkFile, pkResource->GetSource());
        WriteU32(pkFile, pkResource->GetExtraData());
        WriteU32(pkFile, pkResource->GetObjectType());
    }
    return pkFile->IsGood();
}

bool EnGPUProgramCache::ReadUniform(EnFile* pkFile, bool bSkip, CacheEntry* pkEntry)
{
    char aacText[5][STRING_BUFFER_SIZE];
    for (auto& acText : aacText)
        if (!ReadString(pkFile, acText, sizeof(acText)))
            return false;
    u32 auValues[4];
    for (u32& uValue : auValues)
        if (!ReadU32(pkFile, uValue))
            return false;
    if (bSkip || !pkEntry)
        return true;
    EnMaterialResource* pkResource = new EnMaterialResource();
    pkResource->SetType(aacText[0]);
    pkResource->SetSemantic(aacText[1]);
    pkResource->SetLabel(aacText[2]);
    pkResource->SetVariable(aacText[3]);
    pkResource->SetDefaultValue(aacText[4]);
    pkResource->SetCount(auValues[0]);
    pkResource->SetSource(auValues[1]);
    pkResource->SetExtraData(auValues[2]);
    pkResource->SetObjectType(auValues[3]);
    pkEntry->m_kUniforms.Add(pkResource);
    return true;
}

bool EnGPUProgramCache::ReadEntry(EnFile* pkFile, bool& bStale)
{
    u32 uVersion = 0;
    char acName[STRING_BUFFER_SIZE];
    if (!ReadU32(pkFile, uVersion) || !ReadString(pkFile, acName, sizeof(acName)))
        return false;
    const EnFixedString kName(acName);
    bool bSkip = false;
    if (uVersion != m_uVersion) {
        bStale = true;
        bSkip = true;
    }
    CacheEntry* pkExisting = nullptr;
    if (m_kPrograms.GetAt(kName.GetString(), pkExisting))
        bSkip = true;
    u8 uFailed = 0;
    if (BytesLeft(pkFile) < 1 || pkFile->Read(&uFailed, 1) != 1)
        return false;
    if (uFailed == 1) {
        SetFailure(kName.GetString());
        return true;
    }
    EnPointer<EnGPUProgram> spProgram;
    if (!ReadProgramData(pkFile, kName, spProgram, bSkip))
        return false;
    EnPointer<CacheEntry> spEntry;
    if (!bSkip) {
        spEntry = new CacheEntry();
        spEntry->m_spProgram = spProgram;
    }
    u32 uCount = 0;
    if (!ReadU32(pkFile, uCount) || uCount > BytesLeft(pkFile) / MIN_UNIFORM_BYTES)
        return false;
    if (spEntry)
        spEntry->m_kUniforms.Reserve(uCount);
    for (u32 i = 0; i < uCount; ++i)
        if (!ReadUniform(pkFile, bSkip, spEntry))
            return false;
    if (spEntry && spEntry->m_spProgram) {
        EnAddRef(static_cast<CacheEntry*>(spEntry));
        EnFixedString::IncRef(kName.GetString());
        m_kPrograms.SetAt(kName.GetString(), spEntry);
    }
    return true;
}

void EnGPUProgramCache::MarkProgramFailed(const char* pcName)
{
    const EnFixedString kName(pcName);
    SetFailure(kName.GetString());
    if (m_bAutoWrite)
        AppendEntry(nullptr, kName);
}

bool EnGPUProgramCache::RemoveUnusedUniforms(const EnGPUProgram* pkProgram, UniformArray& kUniforms)
{
    bool abUsed[UNIFORM_MARK_LIMIT];
    const u32 uCount = kUniforms.GetCount();
    const u32 uVariables = pkProgram ? pkProgram->GetVariableCount() : 0;
    for (u32 i = 0; i < uCount && i < UNIFORM_MARK_LIMIT; ++i) {
        abUsed[i] = false;
        const char* pcVariable = kUniforms.GetAt(i)->GetVariable();
        for (u32 v = 0; v < uVariables && pcVariable; ++v) {
            const char* pcName = pkProgram->GetVariableName(v);
            if (pcName && std::strcmp(pcName, pcVariable) == 0) {
                abUsed[i] = true;
                break;
            }
        }
    }
    // Removal keeps the order of the kept uniforms; those past the mark table count as used.
    UniformArray kKept;
    kKept.Reserve(uCount);
    for (u32 i = 0; i < uCount; ++i)
        if (i >= UNIFORM_MARK_LIMIT || abUsed[i])
            kKept.Add(kUniforms.GetAt(i));
    kUniforms.RemoveAll();
    for (u32 i = 0; i < kKept.GetCount(); ++i)
        kUniforms.Add(kKept.GetAt(i));
    return true;
}
