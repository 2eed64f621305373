// EnDX9ShaderFactory: the Direct3D 9 shader factory: a process-wide singleton that caches every shader it hands out
// under name + implementation (a best implementation also under -1), owns the shader libraries, binds shaders to
// the renderer and forwards the program directories to the program factory. Also the Direct3D 9 library's start-up
// and shut-down, which make and unmake the library's process-wide objects in a fixed order.
#pragma once

#include "engine/main/EnCriticalSection.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <string>
#include <vector>

class EnDX9Renderer;
class EnShaderLibraryBase;

class EnDX9ShaderFactory : public EnShaderFactory
{
public:
    static constexpr u32 SHADER_BUCKETS = 59;
    static constexpr u32 LIBRARY_BUCKETS = 37;
    // Keys are "%s%d" of name and implementation, at most 259 characters.
    static constexpr u32 KEY_SIZE = 260;
    static constexpr u32 BEST_IMPLEMENTATION = 0xFFFFFFFFu;

    // The singleton, made when missing (and made the engine's factory when there is none).
    static EnDX9ShaderFactory* CreateShaderFactory();
    static EnDX9ShaderFactory* GetShaderFactory() { return ms_pkFactory; }
    static void DestroyShaderFactory();

    ~EnDX9ShaderFactory() override;

    // Null without a renderer; an empty name is reported whatever reportErrors says.
    EnShader* RetrieveShader(const char* pcName, u32 uImplementation, bool bReportErrors) override;
    EnShader* FindShader(const char* pcName, u32 uImplementation) override;
    // Only the cached instance of its own key; the first library that accepts it releases it.
    bool ReleaseShader(EnShader* pkShader) override;
    bool ReleaseShaderByName(const char* pcName, u32 uImplementation) override;
    void InsertShader(EnShader* pkShader, u32 uImplementation) override;
    void RemoveShader(const char* pcName, u32 uImplementation) override;
    void RemoveAllShaders() override;
    bool IsDefaultImplementation(EnShader* pkShader) override { return IsBestImplementation(pkShader); }
    static bool IsBestImplementation(const EnShader* pkShader);
    void InsertLibrary(EnShaderLibraryBase* pkLibrary) override;
    EnShaderLibraryBase* FindLibrary(const char* pcName) override;
    // Only when nothing but this factory holds the library.
    void RemoveLibrary(const char* pcName) override;
    void RemoveAllLibraries() override;
    EnShaderLibraryBase* GetFirstLibrary() override;
    EnShaderLibraryBase* GetNextLibrary() override;

    // Version tokens: 0xFFFE0000 vertex, 0xFFFD0000 geometry, 0xFFFF0000 pixel, combined with major << 8 | minor.
    static u32 GetMajorVersion(u32 uVersion) { return (uVersion >> 8) & 0xFF; }
    static u32 GetMinorVersion(u32 uVersion) { return uVersion & 0xFF; }
    static u32 CreateVertexShaderVersion(u32 uMajor, u32 uMinor) { return 0xFFFE0000u | (uMajor << 8) | uMinor; }
    static u32 CreateGeometryShaderVersion(u32 uMajor, u32 uMinor) { return 0xFFFD0000u | (uMajor << 8) | uMinor; }
    static u32 CreatePixelShaderVersion(u32 uMajor, u32 uMinor) { return 0xFFFF0000u | (uMajor << 8) | uMinor; }
    static const char* GetPlatformName() { return "DX9"; }

    // The program factory's directories; null (and nothing) without it. The iterator is a position.
    const char* GetFirstProgramDirectory(u32& uIterator);
    const char* GetNextProgramDirectory(u32& uIterator);
    void AddProgramDirectory(const char* pcPath);
    void RemoveProgramDirectory(const char* pcPath);
    void RemoveAllProgramDirectories();

    // Makes this the engine's factory first; each library that takes a renderer is handed it.
    void SetRenderer(EnDX9Renderer* pkRenderer);
    EnDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // After a device reset: every cached shader that is not initialised initialises again.
    void ReinitializeShaders();
    // False when already the engine's factory; otherwise takes the previous factory's libraries.
    bool MakeActive();
    u32 GetShaderCount() const;
    u32 GetLibraryCount() const;

    // The library's start-up (once; later calls do nothing) and shut-down (only after a start-up).
    static bool LibraryStartup();
    static void LibraryShutdown();
    static bool IsLibraryStarted() { return ms_bStarted; }
    // h = h x 33 + character over the unsigned characters, modulo the bucket count.
    static u32 HashKey(const char* pcKey, u32 uBuckets);

private:
    EnDX9ShaderFactory();
    struct ShaderItem
    {
        std::string m_strKey;
        EnShader* m_pkShader; // not referenced
    };
    struct LibraryItem
    {
        std::string m_strName;
        EnShaderLibraryBase* m_pkLibrary; // referenced
    };
    static bool MakeKey(const char* pcName, u32 uImplementation, char (&acKey)[KEY_SIZE]);
    EnShader* FindKey(const char* pcKey) const;
    void EraseKey(const char* pcKey);
    void EraseLibrary(u32 uBucket, u32 uItem);

    EnDX9Renderer* m_pkRenderer = nullptr;
    std::vector<std::vector<ShaderItem>> m_kShaders;
    // Bucket and item of the next library of an iteration.
    u32 m_uCursorBucket = 0;
    u32 m_uCursorItem = 0;
    std::vector<std::vector<LibraryItem>> m_kLibraries;
    EnCriticalSection m_kLock;

    static EnDX9ShaderFactory* ms_pkFactory;
    static bool ms_bStarted;
};
