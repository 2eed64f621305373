// CGrassRI: blade and terrain drawing of the grass through the Direct3D 9 device interface. Render states go to the
// device directly: the trees render state's interface is not bound here.
#include "render/trees/CGrassRI.h"

#include "platform/d3d9/ZrD3D9.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace ZrTreeKit;

namespace
{
const D3DVERTEXELEMENT9 GRASS_FORMAT[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 24, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {0, 36, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {0, 40, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 4},
    D3DDECL_END()};
const D3DVERTEXELEMENT9 TERRAIN_FORMAT[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {0, 64, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    D3DDECL_END()};

// Through the trees render state when installed (it also follows a mirrored view), else on the device.
void SetCull(IDirect3DDevice9* device, DWORD mode)
{
    if (CRenderState* state = GetRenderStateInterface())
        state->SetFaceCulling(mode);
    else if (device)
        device->SetRenderState(D3DRS_CULLMODE, mode);
}
} // namespace

CGrassRI::CGrassRI() = default;

CGrassRI::~CGrassRI()
{
    for (size_t i = 0; i < GetCellCount(); ++i) {
        delete static_cast<CGeometryBufferRI*>(GetCell(i)->m_pBuffer);
        GetCell(i)->m_pBuffer = nullptr;
    }
    for (CGeometryBufferRI* buffer : m_aPool)
        delete buffer;
    if (m_pGrassTexture)
        m_pGrassTexture->Release();
    if (m_pWhiteTexture)
        m_pWhiteTexture->Release();
}

void CGrassRI::PushToPool(CGeometryBufferRI* buffer)
{
    if (!buffer)
        return;
    if (m_aPool.size() == m_aPool.capacity())
        m_aPool.reserve(2 * (m_aPool.capacity() > 8 ? m_aPool.capacity() : 8) + 1);
    m_aPool.push_back(buffer);
}

bool CGrassRI::Init(const char* texture, int rows, int columns, float cellSize)
{
    bool ok = true;
    IDirect3DDevice9* device = GetDevice();
    if (m_pGrassTexture) {
        m_pGrassTexture->Release();
        m_pGrassTexture = nullptr;
    }
    if (CTextureLoader* loader = GetTextureLoader())
        if (texture && *texture && (m_pGrassTexture = loader->Load(texture)) != nullptr)
            m_pGrassTexture->AddRef();
    if (!m_pWhiteTexture) {
        m_pWhiteTexture = CreateWhiteTexture(device);
        ok = m_pWhiteTexture != nullptr;
    }
    if (!m_kGrassTechnique.IsLoaded() || !m_kTerrainTechnique.IsLoaded())
        ok = InitShader() && ok;
    if (m_aPool.empty() && GetCellCount() == 0) {
        for (u32 i = 0; i < GetMaxVisibleCells(); ++i) {
            CGeometryBufferRI* buffer = NewVbo();
            if (!buffer) {
                ok = false;
                break;
            }
            PushToPool(buffer);
        }
        ok = BuildIndexBuffer(GetMaxBladesPerCell()) && ok;
    }
    // A second initialisation: the cells' buffers go back to the pool (the kit's cells are rebuilt by the cull).
    for (size_t i = 0; i < GetCellCount(); ++i) {
        PushToPool(static_cast<CGeometryBufferRI*>(GetCell(i)->m_pBuffer));
        GetCell(i)->m_pBuffer = nullptr;
        GetCell(i)->m_uBlades = 0;
    }
    return CGrass::Init(texture, rows, columns, cellSize) && ok;
}

bool CGrassRI::InitShader()
{
    if (!m_pShaderLoader) {
        ReportError("CGrassRI::InitShader, no shader loader was passed in from CForestRI");
        return false;
    }
    CBasicFixedString<1100> path;
    char joined[1100];
    std::snprintf(joined, sizeof(joined), "%sGrass.hlsl", m_kRenderInfo.m_kShaderPath.c_str());
    path.Set(joined);
    if (!m_kGrassTechnique.Load(path.c_str(), "GrassVertex", "GrassPixel", m_pShaderLoader) ||
        !m_kTerrainTechnique.Load(path.c_str(), "EngineTerrainVertex", "EngineTerrainPixel", m_pShaderLoader)) {
        ReportError("CGrassRI::InitShader, technique 'Grass' failed to load");
        return false;
    }
    bool ok = m_kGrassTechnique.GetConstant("samGrassBlades", m_kSampler);
    ok = m_kGrassTechnique.GetConstant("g_mGrassUnitBillboard", m_kBillboardConstant) && ok;
    ok = m_kGrassTechnique.GetConstant("g_vGrassInfo", m_kInfoConstant) && ok;
    ok = m_kGrassTechnique.GetConstant("g_vLightDir", m_kLightDirConstant) && ok;
    ok = m_kGrassTechnique.GetConstant("g_vMaterialAmbient", m_kAmbientConstant) && ok;
    ok = m_kGrassTechnique.GetConstant("g_vMaterialDiffuse", m_kDiffuseConstant) && ok;
    ok = m_kGrassTechnique.GetConstant("g_mModelView", m_kModelViewConstant) && ok;
    ok = m_kTerrainTechnique.GetConstant("g_fEngineTerrainStep", m_kStepConstant) && ok;
    ok = m_kTerrainTechnique.GetConstant("g_mModelView", m_kTerrainViewConstant) && ok;
    return ok;
}

CGeometryBufferRI* CGrassRI::NewVbo()
{
    CGeometryBufferRI* buffer = new CGeometryBufferRI(true, true);
    const u32 vertices = 4 * (GetMaxBladesPerCell() ? GetMaxBladesPerCell() : 1);
    CArray<ZrTreesGrassVertex> zeroed; // "CGrassRI::NewVbo"
    zeroed.resize(vertices, ZrTreesGrassVertex{});
    if (!buffer->SetVertexFormat(GRASS_FORMAT, sizeof(ZrTreesGrassVertex)) ||
        !buffer->AppendVertices(zeroed.data(), vertices) || !buffer->EndVertices()) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

CGeometryBufferRI* CGrassRI::NewEngineTerrainVbo(u32 vertices, u16 indices)
{
    CGeometryBufferRI* buffer = new CGeometryBufferRI(false, false);
    CArray<ZrTreesTerrainVertex> zeroVertices; // "CGrassRI::NewEngineTerrainVbo Vertices"
    zeroVertices.resize(vertices);
    CArray<u16> zeroIndices; // "CGrassRI::NewEngineTerrainVbo Indices"
    zeroIndices.resize(indices, u16(0));
    if (!buffer->SetVertexFormat(TERRAIN_FORMAT, sizeof(ZrTreesTerrainVertex)) ||
        !buffer->AppendVertices(zeroVertices.data(), vertices) || !buffer->EndVertices() ||
        !buffer->AppendIndices(zeroIndices.data(), indices) || !buffer->EndIndices()) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

bool CGrassRI::BuildIndexBuffer(u32 blades)
{
    if (blades == 0 || m_kIndices.NumIndices() >= 6 * blades)
        return true;
    CArray<u32> indices;
    indices.reserve(6 * size_t(blades));
    for (u32 i = 0; i < blades; ++i) {
        const u32 quad[6] = {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3};
        for (u32 k : quad)
            indices.push_back(k);
    }
    m_kIndices.ClearIndices();
    return m_kIndices.AppendIndices(indices.data(), u32(indices.size())) && m_kIndices.EndIndices();
}

void CGrassRI::Cull(const CView& view, CGrassCullResults& results)
{
    CGrass::Cull(view, results);
    for (void* buffer : results.m_aReleasedBuffers)
        PushToPool(static_cast<CGeometryBufferRI*>(buffer));
    results.m_aReleasedBuffers.clear();
    for (SGrassCell* cell : results.m_aNewlyVisible) {
        if (!m_aPool.empty()) {
            cell->m_pBuffer = m_aPool[m_aPool.size() - 1];
            m_aPool.resize(m_aPool.size() - 1);
        } else {
            cell->m_pBuffer = NewVbo();
        }
        cell->m_uBlades = 0;
    }

    // The unit corners (sideways, height) tilted back by 0.75 of the camera's pitch, then turned to its azimuth.
    const Mat4& v = view.GetView();
    const float fx = v.m[2], fy = v.m[6], fz = v.m[10]; // the view's forward axis in world space
    const float azimuth = std::atan2(fy, fx);
    const float pitch = std::asin(fz < -1 ? -1.0f : (fz > 1 ? 1.0f : fz));
    const float tilt = -0.75f * pitch, ct = std::cos(tilt), st = std::sin(tilt);
    const float ca = std::cos(azimuth), sa = std::sin(azimuth);
    Mat4 tiltM, turnM;
    const float t[16] = {ct, 0, -st, 0, 0, 1, 0, 0, st, 0, ct, 0, 0, 0, 0, 1};
    const float r[16] = {ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(tiltM.m, t, sizeof(t));
    std::memcpy(turnM.m, r, sizeof(r));
    Mat4 corners;
    const float c[16] = {0, 0.5f, 1, 0, 0, -0.5f, 1, 0, 0, -0.5f, 0, 0, 0, 0.5f, 0, 0};
    std::memcpy(corners.m, c, sizeof(c));
    m_kBillboard = Multiply(corners, Multiply(tiltM, turnM));
    m_kModelView = view.GetComposite();
}

bool CGrassRI::Render(SRenderStats& stats, const CGrassCullResults& cells, const f32* sunDirection,
                      const SLighting& lighting)
{
    if (cells.m_aVisible.empty())
        return true;
    IDirect3DDevice9* device = GetDevice();
    SetCull(device, D3DCULL_NONE);
    bool begun = m_kGrassTechnique.Bind();
    if (begun) {
        const float light[4] = {-sunDirection[0], -sunDirection[1], -sunDirection[2], 0};
        CShaderTechniqueDirectX9::SetFloat4(m_kLightDirConstant, light);
        IDirect3DBaseTexture9* texture = m_bUseTexture && m_pGrassTexture ? m_pGrassTexture : m_pWhiteTexture;
        begun = CShaderTechniqueDirectX9::SetTexture(m_kSampler, texture);
        CShaderTechniqueDirectX9::SetMatrix(m_kBillboardConstant, m_kBillboard);
        const float info[4] = {GetFadeStart(), GetFadeEnd() - GetFadeStart(), m_kRenderInfo.m_fTerrainMatchTop,
                               m_kRenderInfo.m_fTerrainMatchBottom};
        CShaderTechniqueDirectX9::SetFloat4(m_kInfoConstant, info);
        CShaderTechniqueDirectX9::SetMatrix(m_kModelViewConstant, m_kModelView);
        float ambient[4], diffuse[4];
        for (int k = 0; k < 4; ++k) {
            ambient[k] = m_kRenderInfo.m_afAmbient[k] * lighting.m_afAmbient[k];
            diffuse[k] = m_kRenderInfo.m_afDiffuse[k] * lighting.m_afDiffuse[k] * m_kRenderInfo.m_fLightScalar;
        }
        CShaderTechniqueDirectX9::SetFloat4(m_kAmbientConstant, ambient);
        CShaderTechniqueDirectX9::SetFloat4(m_kDiffuseConstant, diffuse);
    }
    if (!begun) {
        ReportError("CGrassRI::Render, BeginRender() failed");
        return false;
    }
    bool ok = true;
    bool formatSet = false;
    for (SGrassCell* cell : cells.m_aVisible) {
        const CGeometryBufferRI* buffer = static_cast<const CGeometryBufferRI*>(cell->m_pBuffer);
        if (!buffer)
            continue;
        if (!formatSet) {
            ok = buffer->EnableFormat() && m_kIndices.BindIndexBuffer() && ok;
            formatSet = true;
        }
        if (!buffer->BindVertexBuffer(0)) {
            ReportError("CGrassRI::Render, BindVertexBuffer() failed");
            ok = false;
            continue;
        }
        if (cell->m_uBlades > 0) {
            ok = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * cell->m_uBlades, 0,
                                              2 * cell->m_uBlades) == D3D_OK && ok;
            ++stats.m_uBinds;
            ++stats.m_uDraws;
            stats.m_uTriangles += 2 * cell->m_uBlades;
        }
        buffer->UnbindVertexBuffer(0);
    }
    CShaderTechniqueDirectX9::UnBind();
    m_kIndices.UnbindIndexBuffer();
    if (ok)
        ++stats.m_uRenders;
    return ok;
}

bool CGrassRI::RenderEngineTerrain(CGeometryBufferRI* terrain, f32 step)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !terrain)
        return false;
    SetCull(device, D3DCULL_CW);
    if (!m_kTerrainTechnique.Bind())
        return false;
    const float values[4] = {step, 0, 0, 0};
    bool ok = CShaderTechniqueDirectX9::SetFloat4(m_kStepConstant, values);
    ok = CShaderTechniqueDirectX9::SetMatrix(m_kTerrainViewConstant, m_kTerrainViewProjection) && ok;
    ok = terrain->EnableFormat() && terrain->BindVertexBuffer(0) && terrain->BindIndexBuffer() && ok;
    const u32 indices = terrain->NumIndices();
    bool drawn = false;
    if (ok && indices > 0)
        drawn = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, terrain->NumVertices(), 0, indices / 3) == D3D_OK;
    terrain->UnbindVertexBuffer(0);
    terrain->UnbindIndexBuffer();
    CShaderTechniqueDirectX9::UnBind();
    return ok && drawn;
}
