// EnD3DXEffect_bench: 1,000 meshes drawn with a two-pass D3DX effect through the engine's effect state manager (the
// render-state and constant caches) on the recording device, against the same meshes drawn with the two passes of
// a fixed-function shader through the render-state cache. Bar: at most 1.5x. Run by hand.
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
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
} // namespace
