// EnDX9TextureDataManager: the one entry through which stages, effects and shaders turn an engine texture into a
// Direct3D texture, creating the renderer data on first use, and the texture precache queue that loader threads
// fill and the rendering thread drains at frame start.
#pragma once

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnTexture.h"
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
    // Moves the queue into the reused array under the renderer and precache locks, then precaches outside them.
    void PerformTexturePrecache();
    u32 GetQueuedTextureCount();
    u32 GetPrecacheArrayCapacity() const { return u32(m_kArray.size()); }

private:
    struct Entry
    {
        EnPointer<EnTexture> m_spTexture;
        EnPointer<EnPixelData> m_spPixels;
    };

    EnDX9Renderer* m_pkRenderer;
    IDirect3DDevice9* m_pkDevice;
    std::vector<Entry> m_kQueue; // under the precache lock
    std::vector<Entry> m_kArray; // the rendering thread's
};
