// EnDX9TextureDataManager: the one entry through which stages, effects and shaders turn an engine texture into a
// Direct3D texture, creating the renderer data on first use, and the mesh and texture precache queues that loader
// threads fill and the rendering thread drains at frame start. The queues' nodes come from two process-wide node
// pools, freed at library shut-down.
#pragma once

#include "engine/dx9/EnDX9NodePool.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnTexture.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9.h"

#include <vector>

class EnDX9Renderer;

class EnDX9TextureDataManager
{
public:
    EN_DECLARE_ENGINE_NEW

    // Takes a reference to the renderer's device.
    explicit EnDX9TextureDataManager(EnDX9Renderer* pkRenderer);
    // The device reference goes through the renderer's deferred release.
    virtual ~EnDX9TextureDataManager();
    EnDX9TextureDataManager(const EnDX9TextureDataManager&) = delete;
    EnDX9TextureDataManager& operator=(const EnDX9TextureDataManager&) = delete;

    // The texture's Direct3D texture, its renderer data made on first use; null without one.
    virtual IDirect3DBaseTexture9* PrepareTexture(EnTexture* pkTexture, bool& bChanged, bool& bMipmapped,
                                                  bool& bNotPowerOfTwo);
    // Makes a source texture's renderer data now; rendered and dynamic data answer whether they hold a texture.
    virtual bool PrecacheTexture(EnTexture* pkTexture);
    // The format slot of the texture's renderer data (EnDX9Renderer::TEXFMT_NONE when unknown).
    virtual u32 GetFormat(EnTexture* pkTexture);

    // Under the precache lock: a texture (and its pixel data, possibly null) for the next frame start.
    void QueueTexture(EnTexture* pkTexture, EnPixelData* pkPixels);
    // Under the precache lock: a mesh whose static streams upload at the next frame start.
    void QueueMesh(EnMesh* pkMesh, bool bReleaseSystemMemory);
    // Under the renderer and precache locks: the meshes' static GPU streams upload their system copies and the
    // textures move into the reused array; then, outside the locks, the textures are precached.
    void PerformPrecache();
    u32 GetQueuedTextureCount();
    u32 GetQueuedMeshCount();
    u32 GetPrecacheArrayCapacity() const { return u32(m_kArray.size()); }

    struct Entry
    {
        EnPointer<EnTexture> m_spTexture;
        EnPointer<EnPixelData> m_spPixels;
    };
    struct MeshEntry
    {
        EnPointer<EnMesh> m_spMesh;
        bool m_bReleaseSystemMemory = false;
    };
    static EnDX9NodePool<Entry>& GetTextureNodePool();
    static EnDX9NodePool<MeshEntry>& GetMeshNodePool();
    // Library shut-down: the pools' blocks are freed.
    static void FreeNodePools();

private:
    EnDX9Renderer* m_pkRenderer;
    IDirect3DDevice9* m_pkDevice;
    EnDX9NodeQueue<Entry> m_kQueue;         // under the precache lock
    EnDX9NodeQueue<MeshEntry> m_kMeshQueue; // under the precache lock
    std::vector<Entry> m_kArray;            // the rendering thread's
};
