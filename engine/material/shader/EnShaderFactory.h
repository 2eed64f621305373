// EnShaderFactory: the process-wide registry through which the engine finds shaders that are not generated (from
// shader libraries loaded through the game's callback), the global shader constants, and the error report of the
// shader system. The renderers derive their factories from it; the base supplies empty shader and library slots.
#pragma once

#include "engine/main/EnPtrMap.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"

class EnRenderer;
class EnShader;
class EnShaderLibraryBase;

class EnShaderFactory : public EnRefObject
{
public:
    static constexpr u32 BUCKET_COUNT = 37;
    static constexpr u32 MESSAGE_BUFFER_SIZE = 2048;

    // (library file or null, renderer, directory count, directories, recurse, out library) -> success.
    using ClassCreateCallback = bool (*)(const char* pcLibraryFile, EnRenderer* pkRenderer, u32 uDirectoryCount,
                                         const char* const* ppcDirectories, bool bRecurse,
                                         EnShaderLibraryBase*& pkLibrary);
    // (message, error code, recoverable) -> the caller's answer.
    using ErrorCallback = u32 (*)(const char* pcMessage, u32 uCode, bool bRecoverable);

    EnShaderFactory();
    ~EnShaderFactory() override;
    EnShaderFactory(const EnShaderFactory&) = delete;
    EnShaderFactory& operator=(const EnShaderFactory&) = delete;

    virtual EnShader* RetrieveShader(const char* pcName, u32 uImplementation, bool bReportFailure);
    virtual EnShader* FindShader(const char* pcName, u32 uImplementation);
    virtual bool ReleaseShader(EnShader* pkShader);
    virtual bool ReleaseShaderByName(const char* pcName, u32 uImplementation);
    virtual void InsertShader(EnShader* pkShader, u32 uImplementation);
    virtual void RemoveShader(const char* pcName, u32 uImplementation);
    virtual void RemoveAllShaders();
    virtual bool IsDefaultImplementation(EnShader* pkShader);
    virtual void InsertLibrary(EnShaderLibraryBase* pkLibrary);
    virtual EnShaderLibraryBase* FindLibrary(const char* pcName);
    virtual void RemoveLibrary(const char* pcName);
    virtual void RemoveAllLibraries();
    virtual EnShaderLibraryBase* GetFirstLibrary();
    virtual EnShaderLibraryBase* GetNextLibrary();

    // The process-wide instance: the renderer's factory creation sets it when none is set.
    static EnShaderFactory* GetInstance() { return ms_pkInstance; }
    static void SetInstance(EnShaderFactory* pkFactory) { ms_pkInstance = pkFactory; }
    static bool SetClassCreateCallback(ClassCreateCallback pfnCallback);
    static bool SetErrorCallback(ErrorCallback pfnCallback);
    // Formats at most 2047 characters; the error callback's answer, or 0 without a callback or an instance. Foreign
    // texts go through "%s".
    static u32 ReportError(u32 uCode, bool bRecoverable, const char* pcFormat, ...)
        __attribute__((format(printf, 3, 4)));
    static bool LoadAndRegisterShaderLibrary(const char* pcLibraryFile, u32 uDirectoryCount,
                                             const char* const* ppcDirectories, bool bRecurse);
    static void ReleaseAllShaders();
    static void UnloadAllLibraries();

    // Global constants; each false or null without an instance.
    static bool RegisterGlobalConstant(const EnFixedString& kKey, u32 uType, u32 uDataSize, const void* pvData);
    static bool ReleaseGlobalConstant(const EnFixedString& kKey);
    static bool RetrieveGlobalConstant(const EnFixedString& kKey, u32& uDataSize, u8*& pkData);
    static bool UpdateGlobalConstant(const EnFixedString& kKey, u32 uDataSize, const void* pvData);
    // No reference added.
    static EnGlobalConstantEntry* GetGlobalConstantEntry(const EnFixedString& kKey);

    u32 GetGlobalConstantCount() const { return m_kConstants.GetCount(); }

protected:
    // A factory taking over from another keeps its library-creation and error callbacks.
    void CopyCallbacksFrom(const EnShaderFactory& kOther)
    {
        m_pfnClassCreate = kOther.m_pfnClassCreate;
        m_pfnError = kOther.m_pfnError;
    }

private:
    EnGlobalConstantEntry* FindConstant(const char* pcHandle) const;

    // Keys are interned handles holding one reference each.
    EnPtrMap<const char*, EnGlobalConstantEntry*> m_kConstants{BUCKET_COUNT};
    ClassCreateCallback m_pfnClassCreate = nullptr;
    void* m_pvUnused = nullptr;
    ErrorCallback m_pfnError = nullptr;

    static EnShaderFactory* ms_pkInstance;
};
