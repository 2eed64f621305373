// EnD3DXEffect_bench: 1,000 meshes drawn through the renderer's mesh entry with a two-pass effect shader on the
// recording device, against the same meshes drawn with the two passes of the fixed-function default shader (bar: at
// most 1.5x); and the same effect driven by hand through the effect state manager against two fixed-function passes
// through the render-state cache. Run by hand.
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnD3DXEffectFile.h"
#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr u32 EFFECT_MESHES = 1000;

const char* const TWO_PASS_EFFECT = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Tint = {1, 1, 1, 1};
texture BaseTexture;
sampler2D BaseSampler = sampler_state { Texture = <BaseTexture>; MinFilter = Linear; MagFilter = Linear; };
struct VsOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };
VsOut Vs(float4 Pos : POSITION, float2 UV : TEXCOORD0) { VsOut o; o.Pos = mul(Pos, WorldViewProj); o.UV = UV; return o; }
float4 PsBase(float2 UV : TEXCOORD0) : COLOR0 { return tex2D(BaseSampler, UV) * Tint; }
float4 PsAdd(float2 UV : TEXCOORD0) : COLOR0 { return Tint * 0.25; }
technique TwoPass
{
    pass Base { AlphaBlendEnable = false; ZWriteEnable = true;
        VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 PsBase(); }
    pass Add { AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; ZWriteEnable = false;
        VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 PsAdd(); }
}
)";

struct EffectScene
{
    EffectScene()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (!m_spRenderer)
            return;
        IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
        const f32 vertices[20] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
        const u16 indices[6] = {0, 1, 2, 1, 3, 2};
        void* bytes = nullptr;
        device->CreateVertexBuffer(sizeof(vertices), 0, 0, EnDX9Renderer::GetManagedPool(), &m_pVertices, nullptr);
        m_pVertices->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, vertices, sizeof(vertices));
        m_pVertices->Unlock();
        device->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, EnDX9Renderer::GetManagedPool(), &m_pIndices,
                                  nullptr);
        m_pIndices->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, indices, sizeof(indices));
        m_pIndices->Unlock();
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};
        device->CreateVertexDeclaration(elements, &m_pDeclaration);
        device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, EnDX9Renderer::GetManagedPool(), &m_pTexture, nullptr);
        for (u32 i = 0; i < EFFECT_MESHES; ++i) {
            D3DXMATRIX m{};
            m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1;
            m.m[3][0] = f32(i % 32);
            m.m[3][1] = f32(i / 32);
            m_kWorlds.push_back(m);
        }
        const std::string text = TWO_PASS_EFFECT;
        D3DXCreateEffect(device, text.data(), UINT(text.size()), nullptr, nullptr, 0, nullptr, &m_pEffect, nullptr);
        if (m_pEffect) {
            m_pEffect->SetStateManager(EnD3DXEffectStateManager::GetInstance(m_spRenderer));
            m_pEffect->SetTexture("BaseTexture", m_pTexture);
        }
    }
    ~EffectScene()
    {
        if (m_pEffect)
            m_pEffect->Release();
        for (IUnknown* p : std::initializer_list<IUnknown*>{m_pTexture, m_pDeclaration, m_pIndices, m_pVertices})
            if (p)
                p->Release();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    void Geometry(IDirect3DDevice9* device)
    {
        m_spRenderer->GetRenderStateCache()->SetVertexDeclaration(m_pDeclaration);
        device->SetIndices(m_pIndices);
        device->SetStreamSource(0, m_pVertices, 0, 20);
    }
    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    IDirect3DVertexBuffer9* m_pVertices = nullptr;
    IDirect3DIndexBuffer9* m_pIndices = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    ID3DXEffect* m_pEffect = nullptr;
    std::vector<D3DXMATRIX> m_kWorlds;
};

void BM_D3DXEffectTwoPassMeshes(benchmark::State& state)
{
    EffectScene scene;
    if (!scene.m_pEffect) {
        state.SkipWithError("no effect");
        return;
    }
    EnDX9Renderer* r = scene.m_spRenderer;
    IDirect3DDevice9* device = r->GetD3DDevice();
    EnDX9RenderStateCache* cache = r->GetRenderStateCache();
    ID3DXEffect* fx = scene.m_pEffect;
    const D3DXHANDLE wvp = fx->GetParameterByName(nullptr, "WorldViewProj");
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        for (const D3DXMATRIX& world : scene.m_kWorlds) {
            scene.Geometry(device);
            fx->SetMatrix(wvp, &world);
            UINT passes = 0;
            fx->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE);
            for (UINT p = 0; p < passes; ++p) {
                fx->BeginPass(p);
                cache->CommitShaderConstants();
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
                fx->EndPass();
            }
            fx->End();
        }
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * EFFECT_MESHES);
}
BENCHMARK(BM_D3DXEffectTwoPassMeshes)->Unit(benchmark::kMicrosecond);

// The reference: the same meshes with two fixed-function passes (states, texture, world transform) through the
// render-state cache.
void BM_D3DXEffectReferenceFixedFunctionTwoPass(benchmark::State& state)
{
    EffectScene scene;
    if (!scene.m_spRenderer) {
        state.SkipWithError("no renderer");
        return;
    }
    EnDX9Renderer* r = scene.m_spRenderer;
    IDirect3DDevice9* device = r->GetD3DDevice();
    EnDX9RenderStateCache* cache = r->GetRenderStateCache();
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        for (const D3DXMATRIX& world : scene.m_kWorlds) {
            scene.Geometry(device);
            device->SetTransform(D3DTS_WORLD, &world);
            for (u32 p = 0; p < 2; ++p) {
                cache->SetVertexShader(nullptr);
                cache->SetPixelShader(nullptr);
                cache->SetRenderState(D3DRS_ALPHABLENDENABLE, p);
                cache->SetRenderState(D3DRS_ZWRITEENABLE, 1 - p);
                if (p == 1) {
                    cache->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
                    cache->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
                }
                cache->SetTexture(0, p == 0 ? scene.m_pTexture : nullptr);
                cache->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                cache->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                cache->SetTextureStageState(0, D3DTSS_COLOROP, p == 0 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
            }
        }
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * EFFECT_MESHES);
}
BENCHMARK(BM_D3DXEffectReferenceFixedFunctionTwoPass)->Unit(benchmark::kMicrosecond);

//-----------------------------------------------------------------------------
// through the mesh entry
//-----------------------------------------------------------------------------

// Both shaders' meshes: a base and a dark map, which the default shader draws in two passes with one texture blend
// stage a pass.
const char* const TWO_PASS_MESH_EFFECT = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
texture BaseTexture < string UIName = "base"; >;
texture DarkTexture < string UIName = "dark"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseTexture>; MinFilter = Linear; MagFilter = Linear; };
sampler2D DarkSampler = sampler_state { Texture = <DarkTexture>; MinFilter = Linear; MagFilter = Linear; };
struct VsOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };
VsOut Vs(float4 Pos : POSITION, float2 UV : TEXCOORD0) { VsOut o; o.Pos = mul(Pos, WorldViewProj); o.UV = UV; return o; }
float4 PsBase(float2 UV : TEXCOORD0) : COLOR0 { return tex2D(BaseSampler, UV); }
float4 PsDark(float2 UV : TEXCOORD0) : COLOR0 { return tex2D(DarkSampler, UV); }
technique TwoPass < string shadername = "BenchTwoPass"; >
{
    pass Base { AlphaBlendEnable = false; ZWriteEnable = true;
        VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 PsBase(); }
    pass Dark { AlphaBlendEnable = true; SrcBlend = DestColor; DestBlend = Zero; ZWriteEnable = false;
        VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 PsDark(); }
}
)";

class BenchMaterial : public EnMaterial
{
public:
    BenchMaterial(EnShader* pkShader) : EnMaterial(EnFixedString("BenchEffectMaterial")), m_spShader(pkShader) {}
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return pkShader == m_spShader;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return m_spShader;
    }
    void UnloadShaders() override {}
    EnPointer<EnShader> m_spShader;
};

struct MeshScene
{
    explicit MeshScene(bool bEffect)
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        m_spConverter = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (!m_spRenderer)
            return;
        // The renderer refuses a device of one blend stage; its passes are limited to one so that the default
        // shader splits the two maps.
        EnD3DShaderPass::SetMaxSimultaneousStages(1);
        EnD3DShaderPass::SetMaxSimultaneousTextures(1);
        EnPointer<EnMaterial> spMaterial;
        if (bEffect) {
            ID3DXEffect* pkEffect = nullptr;
            const std::string text = TWO_PASS_MESH_EFFECT;
            D3DXCreateEffect(m_spRenderer->GetD3DDevice(), text.data(), UINT(text.size()), nullptr, nullptr, 0,
                             nullptr, &pkEffect, nullptr);
            if (!pkEffect)
                return;
            m_pkFile = new EnD3DXEffectFile;
            m_pkFile->SetPath("Bench.fx");
            m_pkFile->SetEffect(pkEffect, m_spRenderer->GetD3DDevice());
            EnD3DXEffectTechniqueSet* pkSet = m_pkFile->GetTechniqueSet("BenchTwoPass");
            EnShader* pkShader = pkSet ? pkSet->GetShader(m_spRenderer, 0) : nullptr;
            if (!pkShader || !pkShader->Initialize())
                return;
            spMaterial = new BenchMaterial(pkShader);
        } else {
            m_spRenderer->UseFallbackDefaultMaterial();
        }
        EnPointer<EnPixelData> spPixels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
        const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                                  EnTexture::MIPMAP_NO};
        m_spBase = EnSourceTexture::Create(spPixels, kPrefs);
        m_spDark = EnSourceTexture::Create(spPixels, kPrefs);
        EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty;
        spTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(m_spBase, 0));
        spTexturing->SetMap(EnTexturingProperty::DARK_INDEX, new EnTexturingProperty::Map(m_spDark, 0));
        m_spState = new EnPropertyState;
        m_spState->SetProperty(spTexturing);
        const f32 positions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        const f32 coordinates[8] = {0, 1, 1, 1, 0, 0, 1, 0};
        const u16 indices[6] = {0, 1, 2, 1, 3, 2};
        for (u32 i = 0; i < EFFECT_MESHES; ++i) {
            EnPointer<EnMesh> mesh = new EnMesh;
            mesh->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4,
                            MESH_ACCESS, EnDataStream::USAGE_VERTEX, positions);
            mesh->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4,
                            MESH_ACCESS, EnDataStream::USAGE_VERTEX, coordinates);
            EnDataStreamRef* index = mesh->AddStream(EnRenderObject::GetCommonSemanticName(16), 0,
                                                     EnDataStreamElement::F_UINT16_1, 6, MESH_ACCESS,
                                                     EnDataStream::USAGE_VERTEX_INDEX, indices);
            mesh->SetSubmeshCount(1);
            index->BindRegionToSubmesh(0, {0, 6});
            EnTransform world;
            world.m_kTranslate = EnPoint3(f32(i % 32), f32(i / 32), 0.0f);
            mesh->SetWorldTransform(world);
            mesh->SetPropertyState(m_spState);
            if (spMaterial)
                EnMaterialInstanceList::ApplyAndActivateMaterial(mesh, spMaterial, 0);
            m_kMeshes.push_back(mesh);
        }
        m_bReady = true;
    }
    ~MeshScene()
    {
        m_kMeshes.clear();
        m_spState = nullptr;
        m_spBase = m_spDark = nullptr;
        delete m_pkFile;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        EnImageConverter::SetImageConverter(m_spConverter);
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    // One frame of every mesh; the draws the device saw.
    u32 Frame()
    {
        EnDX9Renderer* r = m_spRenderer;
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        const u32 before = ZrD3D9CountCalls(r->GetD3DDevice(), ZR_D3D9_CALL_DRAW);
        for (EnMesh* mesh : m_kMeshes)
            mesh->RenderImmediate(r);
        const u32 draws = ZrD3D9CountCalls(r->GetD3DDevice(), ZR_D3D9_CALL_DRAW) - before;
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
        return draws;
    }
    static constexpr u8 MESH_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    EnTestEngineScope m_kEngine;
    EnPointer<EnImageConverter> m_spConverter;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnD3DXEffectFile* m_pkFile = nullptr;
    EnPointer<EnSourceTexture> m_spBase, m_spDark;
    EnPointer<EnPropertyState> m_spState;
    std::vector<EnPointer<EnMesh>> m_kMeshes;
    bool m_bOwnTables = false;
    bool m_bReady = false;
};

void RunMeshes(benchmark::State& state, bool bEffect)
{
    MeshScene scene(bEffect);
    if (!scene.m_bReady) {
        state.SkipWithError("no scene");
        return;
    }
    // Two draws a mesh, or the comparison means nothing.
    if (scene.Frame() != 2 * EFFECT_MESHES) {
        state.SkipWithError("not two passes a mesh");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Frame());
    state.SetItemsProcessed(state.iterations() * EFFECT_MESHES);
}

void BM_D3DXEffectShaderTwoPassMeshes(benchmark::State& state)
{
    RunMeshes(state, true);
}
BENCHMARK(BM_D3DXEffectShaderTwoPassMeshes)->Unit(benchmark::kMicrosecond);

// The reference: the same meshes with the fixed-function default shader's two passes.
void BM_D3DXEffectReferenceDefaultShaderTwoPassMeshes(benchmark::State& state)
{
    RunMeshes(state, false);
}
BENCHMARK(BM_D3DXEffectReferenceDefaultShaderTwoPassMeshes)->Unit(benchmark::kMicrosecond);
} // namespace
