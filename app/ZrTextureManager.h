// ZrTextureManager: the process-wide texture cache: a texture path is loaded once, from its ".dds" file or else its
// texture-only ".esf" file, and shared while anyone holds it; textures loaded for the end of a load wait in a list.
#pragma once

#include "app/ZrTexture.h"
#include "core/ZrMemCachedResourceManager.h"
#include "core/ZrMutex.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <vector>

class ZrTaskContext;

class ZrTextureManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Bit flags; the value 1 has no name.
    enum LoadTextureFlags : u32
    {
        LT_SILENT = 2,         // no log line when the file is missing
        LT_FLUSH_END_LOAD = 4, // kept in the end-of-load list until FlushEndOfLoad
        LT_STREAM_IS_ESF = 8,  // set by the loader: the texture came from a scene file
        LT_STREAM_IS_DDS = 16, // set by the loader: the texture came from a ".dds" file
    };

    // A second Create keeps the first instance.
    static bool Create();
    static void Destroy();
    static ZrTextureManager* Instance() { return s_pInstance; }
    static bool IsInitialized() { return s_pInstance != nullptr; }

    // The cached texture of the path, loaded on first request; null (logged unless LT_SILENT) when neither file
    // opens. The task context is for background work and may be null.
    ZrRefPtr<ZrTexture> LoadTexture(const ZrPath& path, u32 flags, ZrTaskContext* context = nullptr);
    // The same from an open stream (a ".dds" file unless the flags say LT_STREAM_IS_ESF), cached under the path.
    ZrRefPtr<ZrTexture> LoadTexture(const ZrPath& path, ZrStream* stream, u32 flags, ZrTaskContext* context);
    ZrRefPtr<ZrTexture> GetCachedTexture(const ZrPath& path);
    // Enters a texture made elsewhere (a bake's placeholder) under the path; the one cached already wins.
    ZrRefPtr<ZrTexture> RegisterTexture(const ZrPath& path, ZrTexture* texture) { return m_kCache.Insert(path, texture); }
    bool IsTextureCached(const ZrPath& path) { return m_kCache.Contains(path); }
    void Forget(const ZrPath& path) { m_kCache.Remove(path); }
    void SetMaxUsedMemory(i32 bytes) { m_kCache.SetMaxUsedMemory(bytes); }
    // Enters every texture of the end-of-load list into the cache and empties the list.
    void FlushEndOfLoad();
    u32 GetEndOfLoadCount();

    // Textures whose pixel data changed after the renderer made their data (bakes finishing on any thread); the
    // next update on the rendering thread makes their renderer data again. The number rebuilt.
    void QueueRendererDataUpdate(ZrTexture* texture);
    u32 UpdateRendererData();
    u32 GetQueuedUpdateCount();

    // The script form of LoadTexture.
    ZrTexture* ScriptLoadTexture(const ZrPath& path, u32 flags);

private:
    struct Request
    {
        u32 m_uFlags;
        ZrStream* m_pStream; // an open stream to read instead of the file, or null
    };
    class Cache : public ZrMemCachedResourceManager<ZrTexture>
    {
    public:
        explicit Cache(ZrTextureManager& owner) : m_kOwner(owner) {}
        i32 GetSize(ZrTexture* texture) override { return i32(texture->GetEstimatedSize() & 0x7FFFFFFF); }
        ZrRefPtr<ZrTexture> Load(const ZrPath& path, void* request) override
        {
            return m_kOwner.LoadFromDisk(path, *static_cast<Request*>(request));
        }

    private:
        ZrTextureManager& m_kOwner;
    };
    struct Pending
    {
        ZrPath m_kPath;
        ZrRefPtr<ZrTexture> m_kTexture;
    };

    ZrTextureManager() : m_kCache(*this) {}
    ~ZrTextureManager() override;

    ZrRefPtr<ZrTexture> LoadFromDisk(const ZrPath& path, Request& request);

    Cache m_kCache;
    ZrMutex m_kEndOfLoadLock;
    std::vector<Pending, ZrScriptStlAllocator<Pending>> m_kEndOfLoad;
    ZrMutex m_kUpdateLock;
    std::vector<ZrRefPtr<ZrTexture>> m_kRendererUpdates;

    static ZrTextureManager* s_pInstance;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrTextureManager::LoadTextureFlags);
