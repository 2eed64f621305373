// CGrassRI: the grass render interface over the kit's grass: blades drawn cell by cell from pooled vertex buffers
// and one shared index buffer with "Grass.hlsl"'s grass technique, and the terrain technique that draws engine
// meshes into the grass map. Main thread only (device calls); name kept as the kit's.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "platform/treekit/ZrTreeKitRI.h"

// The blade vertex: 44 bytes (the grass generator fills it).
struct ZrTreesGrassVertex
{
    f32 m_afPosition[3]; // root x, y and ground height
    f32 m_fWidth;
    f32 m_afTexCoord[2];
    f32 m_fHeight;
    f32 m_afPerturbation[2];
    u8 m_auTintA[3];
    u8 m_uCorner;        // 0, 64, 128, 192
    u8 m_auTintB[3];
    u8 m_uTop;           // 255 for corners 0 and 1
};
static_assert(sizeof(ZrTreesGrassVertex) == 44, "the declared grass layout");

// The terrain vertex: five groups of four floats (80 bytes).
struct ZrTreesTerrainVertex
{
    f32 m_afPosition[4] = {0, 0, 0, 1}; // map texels x, y; world z; 1
    f32 m_afNormal[4] = {};
    f32 m_afColourA[4] = {};
    f32 m_afHeight[4] = {};             // base, range
    f32 m_afColourB[4] = {};
};
static_assert(sizeof(ZrTreesTerrainVertex) == 80, "the declared terrain layout");

class CGrassRI : public ZrTreeKit::CGrass
{
public:
    struct SRenderInfo
    {
        ZrTreeKit::CBasicFixedString<1024> m_kShaderPath; // joined to "Grass.hlsl" without a separator
        f32 m_fTerrainMatchTop = 0.25f, m_fTerrainMatchBottom = 1.0f;
        f32 m_afAmbient[4] = {1, 1, 1, 1};
        f32 m_afDiffuse[4] = {1, 1, 1, 1};
        f32 m_afSpecular[4] = {1, 1, 1, 1};
        f32 m_fLightScalar = 1.0f;
    };
    struct SRenderStats
    {
        u32 m_uBinds = 0, m_uDraws = 0, m_uTriangles = 0, m_uRenders = 0;
    };
    // The forest's light: ambient and diffuse colours (RGBA).
    struct SLighting
    {
        f32 m_afAmbient[4] = {1, 1, 1, 1};
        f32 m_afDiffuse[4] = {1, 1, 1, 1};
    };

    CGrassRI();
    ~CGrassRI() override;

    void SetShaderLoader(ZrTreeKit::CShaderLoader* loader) { m_pShaderLoader = loader; }
    void SetRenderInfo(const SRenderInfo& info) { m_kRenderInfo = info; }
    const SRenderInfo& GetRenderInfo() const { return m_kRenderInfo; }

    bool Init(const char* texture, int rows, int columns, float cellSize) override;
    bool InitShader();
    ZrTreeKit::CGeometryBufferRI* NewVbo();
    ZrTreeKit::CGeometryBufferRI* NewEngineTerrainVbo(u32 vertices, u16 indices);
    void Cull(const ZrTreeKit::CView& view, ZrTreeKit::CGrassCullResults& results) override;
    bool Render(SRenderStats& stats, const ZrTreeKit::CGrassCullResults& cells, const f32* sunDirection,
                const SLighting& lighting);
    bool RenderEngineTerrain(ZrTreeKit::CGeometryBufferRI* terrain, f32 step);
    // The terrain technique's world-to-clip matrix: the map view's projection times view.
    void SetTerrainViewProjection(const ZrTreeKit::Mat4& matrix) { m_kTerrainViewProjection = matrix; }

    size_t GetPoolSize() const { return m_aPool.size(); }
    size_t GetPoolCapacity() const { return m_aPool.capacity(); }
    u32 GetIndexCount() const { return m_kIndices.NumIndices(); }
    const ZrTreeKit::Mat4& GetBillboard() const { return m_kBillboard; }
    const ZrTreeKit::Mat4& GetModelView() const { return m_kModelView; }
    bool HasGrassTexture() const { return m_pGrassTexture != nullptr; }
    void SetUseTexture(bool use) { m_bUseTexture = use; }
    bool IsGrassTechniqueLoaded() const { return m_kGrassTechnique.IsLoaded(); }

private:
    void PushToPool(ZrTreeKit::CGeometryBufferRI* buffer);
    bool BuildIndexBuffer(u32 blades);

    IDirect3DBaseTexture9* m_pGrassTexture = nullptr;
    IDirect3DBaseTexture9* m_pWhiteTexture = nullptr;
    ZrTreeKit::CShaderLoader* m_pShaderLoader = nullptr;
    ZrTreeKit::CShaderTechniqueDirectX9 m_kGrassTechnique, m_kTerrainTechnique;
    ZrTreeKit::SShaderConstant m_kSampler, m_kBillboardConstant, m_kInfoConstant, m_kLightDirConstant,
        m_kAmbientConstant, m_kDiffuseConstant, m_kModelViewConstant, m_kStepConstant, m_kTerrainViewConstant;
    ZrTreeKit::CArray<ZrTreeKit::CGeometryBufferRI*> m_aPool;
    ZrTreeKit::CGeometryBufferRI m_kIndices{false, true};
    ZrTreeKit::Mat4 m_kModelView, m_kBillboard, m_kTerrainViewProjection;
    bool m_bUseTexture = true;
    SRenderInfo m_kRenderInfo;
};
