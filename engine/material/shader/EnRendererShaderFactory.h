// EnRendererShaderFactory: what both renderers' shader factories share: the cache of every shader handed out under
// name + implementation (a best implementation also under -1), the shader libraries that make them, retrieval under
// the renderer's and the factory's locks, the hand-over from a previous factory, and the shader-version words.
#pragma once

#include "engine/main/EnCriticalSection.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <string>
#include <vector>

class EnRenderer;
class EnShaderLibraryBase;

class EnRendererShaderFactory : public EnShaderFactory
{
public:
    static constexpr u32 SHADER_BUCKETS = 59;
    static constexpr u32 LIBRARY_BUCKETS = 37;
    // Keys are "%s%d" of name and implementation, at most 259 characters.
    static constexpr u32 KEY_SIZE = 260;
    static constexpr u32 BEST_IMPLEMENTATION = 0xFFFFFFFFu;

    ~EnRendererShaderFactory() override;

    // Null without a renderer; an empty name is reported whatever reportErrors says. The cache is read and written
    // under the factory's lock, so loading threads may retrieve at once.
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

    // False when already the engine's factory; otherwise takes the previous factory's callbacks and libraries.
    bool MakeActive();
    // After a device reset: every cached shader that is not initialised initialises again (nothing without a
    // renderer).
    void ReinitializeShaders();
    u32 GetShaderCount() const;
    u32 GetLibraryCount() const;
    // h = h x 33 + character over the unsigned characters, modulo the bucket count.
    static u32 HashKey(const char* pcKey, u32 uBuckets);

protected:
    EnRendererShaderFactory();
    // Makes this the engine's factory first (when asked); each library is handed a new renderer.
    void SetFactoryRenderer(EnRenderer* pkRenderer, bool bMakeActive = true);
    EnRenderer* GetFactoryRenderer() const { return m_pkFactoryRenderer; }
    // Every cached shader once (a best implementation sits under two keys).
    template <class Function>
    void ForEachCachedShader(Function kFunction) const
    {
        std::vector<EnShader*> kSeen;
        for (const std::vector<ShaderItem>& kBucket : m_kShaders)
            for (const ShaderItem& kItem : kBucket) {
                bool bSeen = false;
                for (EnShader* pk : kSeen)
                    bSeen = bSeen || pk == kItem.m_pkShader;
                if (!bSeen) {
                    kSeen.push_back(kItem.m_pkShader);
                    kFunction(kItem.m_pkShader);
                }
            }
    }

private:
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

    EnRenderer* m_pkFactoryRenderer = nullptr;
    std::vector<std::vector<ShaderItem>> m_kShaders;
    // Bucket and item of the next library of an iteration.
    u32 m_uCursorBucket = 0;
    u32 m_uCursorItem = 0;
    std::vector<std::vector<LibraryItem>> m_kLibraries;
    EnCriticalSection m_kLock;
};
