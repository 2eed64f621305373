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
    // A new texture of the path, cached at once, whose file is read on a worker. Until the load is finished it shows
    // the given engine texture (with none, a 1 x 1 white one the finished load fills in place, so every user of it
    // sees the picture); its estimated size is the file's size (a negative size: 1). An entry cached already wins and
    // is answered instead. Reads are silent, as LT_SILENT. Null only when no texture can be made.
    ZrRefPtr<ZrTexture> LoadTextureAsync(const ZrPath& path, EnTexture* shownUntilLoaded, i64 fileSize);
    // Main (rendering) thread: waits for every background load asked so far (running any a worker has not begun
    // here) and puts each picture into its texture. The renderer's frame calls it first, so what a frame draws never
    // depends on how fast the workers were. The number finished.
    u32 FinishBackgroundLoads();
    u32 GetBackgroundLoadCount();
    // The size of the file a load of the path reads (".dds", else ".esf"); -1 when neither opens.
    static i64 GetTextureFileSize(const ZrPath& path);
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
    // A reference a worker lets go of (a bake's end) that may be a texture's last: an engine texture's renderer data
    // goes only on the rendering thread, so the next update there (or the manager's end) releases it.
    void ReleaseOnRenderingThread(ZrRefPtr<ZrTexture>& texture);
    u32 GetQueuedReleaseCount();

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

    // One background load: the worker reads the file into a texture of its own; the finish moves its picture into
    // the cached texture's engine texture on the rendering thread.
    struct BackgroundLoad;

    ZrTextureManager() : m_kCache(*this) {}
    ~ZrTextureManager() override;

    ZrRefPtr<ZrTexture> LoadFromDisk(const ZrPath& path, Request& request);

    Cache m_kCache;
    ZrMutex m_kEndOfLoadLock;
    std::vector<Pending, ZrScriptStlAllocator<Pending>> m_kEndOfLoad;
    ZrMutex m_kUpdateLock;
    std::vector<ZrRefPtr<ZrTexture>> m_kRendererUpdates;
    std::vector<ZrRefPtr<ZrTexture>> m_kRendererReleases; // under m_kUpdateLock too
    ZrMutex m_kBackgroundLock;
    std::vector<BackgroundLoad*> m_kBackgroundLoads;

    static ZrTextureManager* s_pInstance;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrTextureManager::LoadTextureFlags);
