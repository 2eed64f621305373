// ZrTextureBakerManager: the GPU side of baking: a chain of render targets, one per mipmap level of the largest bake,
// into which layered bakes are drawn level by level, the read-back of rendered textures into pixel data, and the
// bake cache ("Cache/Baker", "BakerCacheInfo.txt") as a cached-resource manager. One instance exists, made for the
// running renderer: ZrTextureBakerManagerDx9 or ZrTextureBakerManagerDx10.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "scene/ZrCachedResourceManager.h"

#include <vector>

class En2DBuffer;
class EnPixelData;
class EnRenderedCubeMap;
class ZrBakedTextureLoader;
class ZrTaskWorkflow;
class ZrTextureBaker;

class ZrTextureBakerManager : public ZrCachedResourceManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Renderer kinds of EnRenderer::GetRendererID.
    static constexpr u32 RENDERER_DX9 = 2;
    static constexpr u32 RENDERER_DX10 = 3;

    // The Direct3D 9 manager for renderer kind 2, the Direct3D 10 one for kind 3; none for others.
    static void Create();
    // Waits first for the bakes in flight (running the renderer's and the main thread's tasks here meanwhile): their
    // steps use the instance up to the end of their save.
    static void Destroy();
    static ZrTextureBakerManager* Get() { return s_pInstance; }

    // A baked texture's workflow from before its submission to the end of its save (a reference is kept), with the
    // loader that holds itself until then.
    static void AddBake(ZrTaskWorkflow* workflow, ZrBakedTextureLoader* loader);
    static void RemoveBake(ZrTaskWorkflow* workflow);
    // A cancelled bake never reaches its save: its loader lets go of itself here (also on each new bake and when
    // the instance goes).
    static void ReleaseCancelledBakes();
    // Reports a saved bake to the instance, when there is one.
    static void ReportSaved(const ZrStringBase16& key, const ZrPath& path);

    // floor(log2(max(ZR_BAKER_MAX_TEX_WIDTH, ZR_BAKER_MAX_TEX_HEIGHT))) + 1: 11 with the defaults.
    static u32 GetLevelCount();
    // The first level target a bake of the effective size starts at, and the levels it yields.
    static u32 GetFirstLevel(u32 width, u32 height);
    static u32 GetBakeLevelCount(u32 width, u32 height);

    // Draws the baker's layers level by level and reads the levels back; null (logged) on any failure. Runs in
    // the renderer's job queue.
    EnPointer<EnPixelData> BakeToPixelData(ZrTextureBaker* baker);
    // One level and one face of the texture's size in its read-back format; null when the read-back fails.
    EnPointer<EnPixelData> GetRenderedPixelData(EnRenderedTexture* texture);
    // The six faces of a rendered environment map, as DXT1 (uncompressed with a warning when that fails), saved at
    // the path; false when they cannot be read or written.
    bool ExportCubeFaces(En2DBuffer* const faces[6], const ZrPath& path);

    // Called when a bake was saved under its key; nothing to do for the bake cache.
    virtual void OnFileSaved(const ZrStringBase16&, const ZrPath&) {}
    virtual bool ReadRenderedTexture(EnRenderedTexture* texture, EnPixelData* out) = 0;
    virtual bool ExportRenderedCubemap(EnRenderedCubeMap* cube, const ZrPath& path) = 0;
    // Creates the level targets once; false (logged) without the 2D canvas or when a target cannot be made.
    virtual bool Initialize();
    // Level `level` of the current bake (its target) into the pixel data's level.
    virtual bool ReadLevel(EnRenderedTexture* target, EnPixelData* out, u32 level) = 0;
    // The six faces' read-back into a six-face pixel data; the base reads through the renderer.
    virtual bool ReadCubeFaces(En2DBuffer* const faces[6], EnPixelData* out);

    u32 GetTargetCount() const { return u32(m_kTargets.size()); }
    EnRenderedTexture* GetLevelTarget(u32 index) const
    {
        return index < m_kTargets.size() ? static_cast<EnRenderedTexture*>(m_kTargets[index]) : nullptr;
    }
    u32 GetCurrentFirstLevel() const { return m_uFirstLevel; }

    // Public for the reflection records; the process uses the instance Create makes.
    ZrTextureBakerManager();
    ~ZrTextureBakerManager() override;

protected:
    std::vector<EnPointer<EnRenderedTexture>> m_kTargets;
    std::vector<EnPointer<EnRenderTargetGroup>> m_kGroups;
    u32 m_uFirstLevel = 0;

private:
    bool DrawLevel(ZrTextureBaker* baker, u32 level);

    static bool HasBakesInFlight();

    static ZrTextureBakerManager* s_pInstance;
    // Guards the bakes' list and the instance against a save reporting to it.
    static ZrMutex s_kBakesLock;
    struct Bake
    {
        ZrTaskWorkflow* m_pWorkflow;
        ZrBakedTextureLoader* m_pLoader; // alive while listed: it leaves the list before its last reference goes
    };
    static std::vector<Bake> s_kBakes;
};
