// ZrTreesGrassGenerator: turns the level's grass pieces into the grass map (N × N packed texels drawn from above in
// up to four passes and read back), then places blades cell by cell by sampling the map, on the main thread or on
// the trees culling threads, and draws the visible cells. One per trees manager, registered when initialised.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"
#include "render/trees/CGrassRI.h"
#include "render/trees/ZrTreesGrassTexel.h"
#include "scene/ZrDescriptor.h"

#include <functional>
#include <utility>
#include <vector>

class ZrTreesGrassPiece;
class IDirect3DTexture9;

class ZrTreesGrassGenerator : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    };

    // What SampleGrassMap answers: height in world units, tints 0..255, density, size and type in [0, 1].
    struct SSample
    {
        f32 m_fHeight = 0;
        f32 m_afTintA[3] = {}, m_afTintB[3] = {};
        f32 m_fDensity = 0, m_fSize = 0, m_fType = 0;
    };
    // The pixels of one pass, N × N 4-byte pixels in row order with red, green and blue at the given shifts.
    using ReadBack = std::function<bool(u32 size, std::vector<u32>& pixels)>;

    ZrTreesGrassGenerator();
    ~ZrTreesGrassGenerator() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The base initialisation, then registration with the trees manager.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Same-named pieces replace each other; an extents piece goes to the front of its list.
    void AddPiece(ZrTreesGrassPiece* piece);
    bool HasPendingPieces();
    u32 GetPendingCount(bool fromTexture);
    ZrTreesGrassPiece* GetPendingPiece(bool fromTexture, u32 index);
    // Builds the map once every pending piece is ready; true (also when it waits).
    bool UpdateGrassMap();
    // The forest's shader loader and its first tree model (the grass wind's leader; may be null).
    bool SetupGrass(ZrTreeKit::CShaderLoader* loader, const ZrTreeKit::CCore* leader);
    bool RebuildGrass(ZrTreeKit::CShaderLoader* loader, const ZrTreeKit::CCore* leader);
    void Cull(const ZrTreeKit::CView& view);
    bool PopulatePending();
    bool Render(const CGrassRI::SLighting& lighting);
    // One frame of the grass click: the render interface set up once (a failed set-up is not retried), the map
    // built once its pieces are ready, the wind advanced, the cells culled by the view and the visible ones drawn
    // under the trees' light material. False when nothing could be drawn.
    bool RenderFrame(const ZrTreeKit::CView& view, ZrTreeKit::CShaderLoader* loader, f32 seconds);
    bool IsReady() const { return m_bMapReady && m_bInitialised; }
    void AdvanceWind(f32 seconds);
    CGrassRI& GetGrassRI() { return m_kGrassRI; }
    const ZrTreeKit::CGrassCullResults& GetCulledCells() const { return m_kCulledCells; }
    const CGrassRI::SRenderStats& GetRenderStats() const { return m_kStats; }

    bool SampleGrassMap(f32 x, f32 y, f32 reach, bool check, SSample& out) const;
    // Column, row and the row counted from the bottom (l); false when outside the map.
    bool WorldToMapTexel(f32 x, f32 y, i32& column, i32& row, i32& fromBottom) const;
    bool RenderEngineModelsToTexture(u32 mask);

    // The mesh a piece feeds to the map (null with one line when it has none or cannot be read); with the extents
    // flag the mesh's world bounds and transform become the map's.
    // A mesh whose streams the CPU cannot all read is replaced by a copy whose streams it can (one line when the
    // copy fails and the mesh itself is used).
    EnMesh* BuildAuxiliaryMesh(EnMesh* mesh, bool extents);
    // Null (one line) when a lock fails or the meshes do not fit 16-bit indices.
    ZrTreeKit::CGeometryBufferRI* BuildTerrainBuffer(const std::vector<EnMesh*>& meshes, u32 slot);
    // One pass's pixels into the records (step 0 to 3).
    void DecodePass(u32 step, const std::vector<u32>& pixels);
    void ClearGrassMap();
    // The N × N map (reallocated when N changed, so passes and look-ups stay within it) and its map view.
    void AllocateGrassMap(u32 size);
    // Blade placement of one cell into the buffer; the cell's blade count.
    u32 PopulateCell(const f32* bounds, std::vector<ZrTreesGrassVertex>& blades);
    static void PopulateCellTask(void* generator, void* blades, void* cell, const f32* bounds);
    // Pre-fills V vertices: normal perturbations drawn per blade from a generator seeded with 0, corners and flags.
    void PrefillBladeBuffer(std::vector<ZrTreesGrassVertex>& blades, u32 vertices) const;

    const ZrTreesGrassTexel* GetGrassMap() const { return m_pkGrassMap; }
    u32 GetGrassMapSize() const { return m_uiGrassMapSize; }
    const EnPoint3& GetMin() const { return m_kMin; }
    const EnPoint3& GetMax() const { return m_kMax; }
    const EnPoint3& GetExtent() const { return m_kExtent; }
    u32 GetCachedMeshCount(bool fromTexture) const
    {
        return u32((fromTexture ? m_kTextureMeshes : m_kPlainMeshes).size());
    }
    EnMesh* GetCachedMesh(bool fromTexture, u32 label) const;
    u32 GetBladeBufferCount() const { return u32(m_akBladeBuffers.size()); }
    // Tests take the pixels in place of the device's read-back.
    void SetReadBack(ReadBack readBack) { m_fnReadBack = std::move(readBack); }
    bool IsInitialised() const { return m_bInitialised; }

private:
    void Populate();
    bool DeviceReadBack(u32 size, std::vector<u32>& pixels);
    void ReleaseTargets();
    void WriteCell(ZrTreeKit::SGrassCell* cell, const std::vector<ZrTreesGrassVertex>& blades);
    // Pieces handed to the map are detached from the trees manager's level.
    bool BuildPass(bool fromTexture);
    // The mesh's name, type, submeshes, bounds and world transform over its four grass streams, each one the CPU
    // cannot read copied into one it can; null when a copy fails.
    EnMesh* CopyReadableMesh(EnMesh* mesh);
    static u32 NameLabel(const ZrTreesGrassPiece* piece);

    CGrassRI m_kGrassRI;
    ZrTreesGrassTexel* m_pkGrassMap = nullptr;
    u32 m_uiGrassMapSize = 0;
    EnPoint3 m_kMin, m_kMax, m_kExtent;
    f32 m_fHalfTexelX = 0, m_fHalfTexelY = 0;
    f32 m_fTexelsPerUnitX = 0, m_fTexelsPerUnitY = 0;
    EnTransform m_kWorldTransform, m_kNormalTransform;
    ZrTreeKit::Mat4 m_kMapViewProjection;
    f32 m_fAtlasCellU = 1, m_fAtlasCellV = 1;
    std::vector<ZrRefPtr<ZrTreesGrassPiece>> m_akTexturePieces, m_akPlainPieces;
    // By name label, in the order the pieces first came.
    std::vector<std::pair<u32, EnPointer<EnMesh>>> m_kTextureMeshes, m_kPlainMeshes;
    // The last readable copy made, held until the cache takes it (or the next copy replaces it).
    EnPointer<EnMesh> m_spReadableCopy;
    ZrMutex m_kLock;
    ZrTreeKit::CGrassCullResults m_kCulledCells;
    std::vector<std::vector<ZrTreesGrassVertex>> m_akBladeBuffers;
    std::vector<ZrTreeKit::SGrassCell*> m_apSlotCells;
    IDirect3DTexture9* m_pRenderedTexture = nullptr;
    ZrTreeKit::CGeometryBufferRI* m_pkTerrainBuffer = nullptr;
    u32 m_uRenderedSize = 0;
    ReadBack m_fnReadBack;
    CGrassRI::SRenderStats m_kStats;
    u32 m_uMaxBladesPerCell = 0;
    bool m_bInitialised = false;
    bool m_bCellsCulled = false, m_bPopulated = false;
    bool m_bMapReady = false;
    bool m_bSetupTried = false;
};
