// EnGPUProgramCache: the renderer-independent cache of compiled programs of one program type: program name to
// program and used uniforms, the names that failed, and the cache file that keeps both between runs. The renderers'
// caches compile, name their platform, language and profile, and read and write the program payload.
#pragma once

#include "engine/main/EnPtrMap.h"
#include "engine/main/EnRefArray.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnGPUProgram.h"
#include "engine/material/EnMaterialNode.h"

#include <string>
#include <vector>

class EnFile;

class EnGPUProgramCache : public EnRefObject
{
public:
    static constexpr const EnRTTI ms_RTTI{"EnGPUProgramCache", nullptr};

    static constexpr u32 FILE_FORMAT_VERSION = 7;
    static constexpr u32 FILE_BUFFER_SIZE = 32768;
    static constexpr u32 STRING_BUFFER_SIZE = 512;
    static constexpr u32 BUCKET_COUNT = 37;
    static constexpr u32 UNIFORM_MARK_LIMIT = 1024;
    static constexpr u32 LAST_SEMANTIC_INDEX = 13;
    static const char HEADER_TEXT[24];

    class CacheEntry : public EnRefObject
    {
    public:
        EnPointer<EnGPUProgram> m_spProgram;
        EnRefArray<EnMaterialResource> m_kUniforms;
    };

    using UniformArray = EnRefArray<EnMaterialResource>;

    EnGPUProgramCache(u32 uVersion, bool bAutoWrite, bool bLocked);
    ~EnGPUProgramCache() override;
    EnGPUProgramCache(const EnGPUProgramCache&) = delete;
    EnGPUProgramCache& operator=(const EnGPUProgramCache&) = delete;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // The cached program (no reference handed out) with its uniforms appended to kUniforms; none otherwise, with
    // bFailed telling whether the name is known to fail.
    virtual EnGPUProgram* FindCachedProgram(const char* pcName, UniformArray& kUniforms, bool& bFailed);
    virtual EnGPUProgram* GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms);
    virtual const std::vector<EnFixedString>& GetValidProfiles() const { return m_kValidProfiles; }
    virtual const EnFixedString& GetShaderProfile() const { return m_kShaderProfile; }
    virtual const EnFixedString& GetWorkingDirectory() const { return m_kWorkingDirectory; }
    // A relative directory is made absolute against the current directory now.
    virtual bool SetWorkingDirectory(const char* pcDirectory);
    virtual const char* GetShadingLanguage() const = 0;
    virtual const char* GetPlatformName() const = 0;
    virtual u32 GetLastSemanticIndex() const { return LAST_SEMANTIC_INDEX; }
    virtual bool Load();
    virtual bool Save();
    virtual bool Clear();
    virtual bool IsLoaded() const { return m_bLoaded; }
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void MarkProgramFailed(const char* pcName);
    virtual bool RemoveUnusedUniforms(const EnGPUProgram* pkProgram, UniformArray& kUniforms);
    virtual void UpdateCacheFilePath();
    virtual bool AppendEntry(CacheEntry* pkEntry, const char* pcName);
    virtual bool WriteEntry(EnFile* pkFile, CacheEntry* pkEntry, const char* pcName);
    virtual bool ReadEntry(EnFile* pkFile, bool& bStale);
    virtual bool WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram) = 0;
    // Consumes exactly the payload's bytes, also when skipping; may hand out no program.
    virtual bool ReadProgramData(EnFile* pkFile, const char* pcName, EnPointer<EnGPUProgram>& spProgram,
                                 bool bSkip) = 0;

    bool EnsureWorkingDirectory();
    static bool WriteString(EnFile* pkFile, const char* pcText);
    // Fails when the stored length exceeds the buffer or the bytes left; the text is always terminated.
    static bool ReadString(EnFile* pkFile, char* pcBuffer, u32 uBufferSize);
    static bool WriteU32(EnFile* pkFile, u32 uValue);
    static bool ReadU32(EnFile* pkFile, u32& uValue);
    static u32 BytesLeft(EnFile* pkFile);
    // A file name that could leave the working directory or expand an environment reference.
    static bool IsUnsafeFileName(const char* pcName);
    // A name as one file-name component: only [A-Za-z0-9_.-] (others become '_', and no ".." survives); "_" for
    // none.
    static std::string SafeName(const char* pcName);

    void SetFileName(const char* pcName);
    const EnFixedString& GetFileName() const { return m_kFileName; }
    const EnFixedString& GetCacheFilePath() const { return m_kCacheFilePath; }
    void SetShaderProfile(const char* pcProfile) { m_kShaderProfile = pcProfile; }
    u32 GetVersion() const { return m_uVersion; }
    bool GetAutoWrite() const { return m_bAutoWrite; }
    u32 GetProgramCount() const { return m_kPrograms.GetCount(); }
    u32 GetFailureCount() const { return m_kFailures.GetCount(); }

protected:
    // Stores a new entry under the name unless one is there; the entry is answered either way.
    CacheEntry* AddCachedProgram(const char* pcName, EnGPUProgram* pkProgram, const UniformArray* pkUniforms);
    // A newly generated program with its uniforms: appended to the file when auto-writing, then stored.
    EnGPUProgram* StoreGeneratedProgram(const char* pcName, EnGPUProgram* pkProgram, const UniformArray& kUniforms);
    void AddValidProfile(const char* pcProfile);

private:
    void SetFailure(const char* pcHandle);
    void ReleaseMaps();
    bool ReadUniform(EnFile* pkFile, bool bSkip, CacheEntry* pkEntry);

    // Keys are interned handles holding one reference each.
    EnPtrMap<const char*, CacheEntry*> m_kPrograms{BUCKET_COUNT};
    EnPtrMap<const char*, bool> m_kFailures{BUCKET_COUNT};
    EnFixedString m_kFileName;
    EnFixedString m_kWorkingDirectory;
    EnFixedString m_kCacheFilePath;
    EnFixedString m_kShaderProfile;
    std::vector<EnFixedString> m_kValidProfiles;
    u32 m_uVersion;
    bool m_bAutoWrite;
    bool m_bLoaded = false;
    bool m_bLocked;
};
