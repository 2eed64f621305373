// ZrEsfManager: the process-wide cache of engine scene files: a file read once is shared while anyone holds it;
// pooled engine streams read them. ZrEsfTexturePolicy answers the textures a scene file names.
#pragma once

#include "core/ZrLockFreeStack.h"
#include "core/ZrMemCachedResourceManager.h"
#include "core/ZrPath.h"
#include "engine/main/EnStreamTexturePalette.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrEsf.h"

class EnStream;
class ZrStream;

// Answers the textures named in scene files through the texture manager (silently: a scene's missing texture logs
// nothing here). A name the manager finds no file for is answered none, and the engine stream keeps the texture the
// file describes. The background variant answers at once with a texture whose picture a worker reads
// (ZrTextureManager::LoadTextureAsync); without a texture manager nothing is answered.
class ZrEsfTexturePolicy : public EnStreamTexturePalette
{
public:
    explicit ZrEsfTexturePolicy(bool background = false) : m_bBackground(background) {}
    EnObject* GetTexture(const char* pcName, EnObject* pkRequester) override;
    bool IsBackground() const { return m_bBackground; }
    // The path a texture name stands for: relative names go under the external texture folder when it is set;
    // an empty name has none (invalid path).
    static ZrPath ResolveTexturePath(const char* name, const ZrPath& folder);

private:
    bool m_bBackground;
};

class ZrEsfManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 POOL_COUNT = 3;

    // The single instance; a second Create keeps the first.
    static bool Create();
    static void Destroy();
    static ZrEsfManager* Instance() { return s_pInstance; }

    // The cached document of the path, loaded on first request; null (logged) when it cannot be read.
    static ZrRefPtr<ZrEsf> Find(const ZrPath& path);
    // Enters an object built in memory as if read from the path. inserted is false when the path was cached: out
    // then holds the cached document.
    static void LoadCached(const ZrPath& path, EnObject* object, ZrRefPtr<ZrEsf>& out, bool& inserted);
    // Reads a scene file from an open stream with a stream of pool 0.
    static bool LoadFromStream(ZrEsf* esf, ZrStream* stream);

    // The renderer is about to go, or one comes after documents were read without one: every cached document is
    // dropped, since its meshes' buffers belong to that renderer's device (a later renderer would draw them blank)
    // or to none. Holders keep theirs; the next Find reads anew.
    static void OnRendererDestroyed();

    // A stream of the pool (made on demand) and its return; pool 0 carries the texture policy.
    EnStream* AcquireStream(u32 pool);
    void ReleaseStream(u32 pool, EnStream* stream);

    const ZrPath& GetExternalTextureFolder() const { return m_kExternalTextureFolder; }
    void SetExternalTextureFolder(const ZrPath& folder) { m_kExternalTextureFolder = folder; }
    u32 GetCachedCount() { return m_kCache.GetEntryCount(); }
    // The cache's size counts the engine objects of its documents (a document without objects counts one): the
    // budget keeps that many, evicting the least recently used documents nobody holds.
    u32 GetCachedObjectCount() const { return u32(m_kCache.GetUsedMemory()); }
    void SetCacheBudget(u32 objects) { m_kCache.SetMaxUsedMemory(i32(objects < u32(INT32_MAX) ? objects : INT32_MAX)); }

private:
    // Deletes every pooled stream.
    void ReleasePools();
    class Cache : public ZrMemCachedResourceManager<ZrEsf>
    {
    public:
        i32 GetSize(ZrEsf* esf) override;
        ZrRefPtr<ZrEsf> Load(const ZrPath& path, void* context) override;
    };

    ZrEsfManager();
    ~ZrEsfManager();

    Cache m_kCache;
    ZrPath m_kExternalTextureFolder;
    ZrLockFreeStack m_akPools[POOL_COUNT];

    static ZrEsfManager* s_pInstance;
};
