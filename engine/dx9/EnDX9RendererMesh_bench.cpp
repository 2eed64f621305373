// EnDX9RendererMesh_bench: 1,000 meshes of two sub-meshes drawn through Do_RenderMesh with the fixed-function
// default shader on the recording device, against a loop making the same device calls directly; and the lit boxes
// scene's frame on the OpenGL device (1280 x 720, offscreen) against a clear plus one textured quad. Run by hand.
#include "engine/dx9/EnDX9Renderer.h"

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9MeshMaterialBinding.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr u32 MESHES = 1000;
constexpr u8 BENCH_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

// A renderer on the recording device with 1,000 two-part meshes bound to the default shader.
struct RecordingMeshes
{
    RecordingMeshes()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (!m_spRenderer)
            return;
        m_spRenderer->UseFallbackDefaultMaterial();
        const f32 positions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        const u16 indices[9] = {0, 1, 2, 1, 3, 2, 0, 1, 3};
        for (u32 i = 0; i < MESHES; ++i) {
            EnPointer<EnMesh> mesh = new EnMesh;
            mesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 4, BENCH_ACCESS,
                            EnDataStream::USAGE_VERTEX, positions);
            EnDataStreamRef* index = mesh->AddStream(EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1, 9,
                                                     BENCH_ACCESS, EnDataStream::USAGE_VERTEX_INDEX, indices);
            mesh->SetSubmeshCount(2);
            index->BindRegionToSubmesh(0, {0, 3});
            index->BindRegionToSubmesh(1, {3, 6});
            EnTransform world;
            world.m_kTranslate = EnPoint3(f32(i % 32), f32(i / 32), 0.0f);
            mesh->SetWorldTransform(world);
            m_kMeshes.push_back(mesh);
        }
    }
    ~RecordingMeshes()
    {
        m_kMeshes.clear();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    std::vector<EnPointer<EnMesh>> m_kMeshes;
};

void BM_DX9RenderMeshDefaultShader(benchmark::State& state)
{
    RecordingMeshes scene;
    EnDX9Renderer* r = scene.m_spRenderer;
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        for (EnMesh* mesh : scene.m_kMeshes)
            mesh->RenderImmediate(r);
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * MESHES);
}
BENCHMARK(BM_DX9RenderMeshDefaultShader)->Unit(benchmark::kMicrosecond);

// The calls each mesh's draw sends once the states have settled: declaration, indices, stream, world transform and
// the two draws; the reference makes them straight on the device.
void BM_DX9RenderMeshDirectDeviceCalls(benchmark::State& state)
{
    RecordingMeshes scene;
    EnDX9Renderer* r = scene.m_spRenderer;
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    struct Direct
    {
        IDirect3DVertexDeclaration9* m_pkDeclaration;
        IDirect3DVertexBuffer9* m_pkVertices;
        IDirect3DIndexBuffer9* m_pkIndices;
        D3DMATRIX m_kWorld;
    };
    std::vector<Direct> direct;
    std::vector<EnPointer<EnDX9MeshMaterialBinding>> bindings;
    for (EnMesh* mesh : scene.m_kMeshes) {
        // The first draw binds each mesh to the default shader; the reference reuses what it made.
        mesh->RenderImmediate(r);
        void* found = nullptr;
        r->GetRenderObjectShader(mesh, found);
        auto* binding = static_cast<EnDX9MeshMaterialBinding*>(found);
        if (!binding) {
            state.SkipWithError("no binding");
            return;
        }
        bindings.emplace_back(binding);
        auto* vertices = static_cast<EnDX9DataStream*>(mesh->GetStreamRefAt(0)->GetDataStream());
        auto* indices = static_cast<EnDX9DataStream*>(mesh->GetStreamRefAt(1)->GetDataStream());
        vertices->UpdateFromSystemCopy(false);
        indices->UpdateFromSystemCopy(false);
        r->SetMeshWorldTransform(mesh->GetWorldTransform(), false);
        direct.push_back({binding->GetVertexDeclaration(), vertices->GetVertexBuffer(), indices->GetIndexBuffer(),
                          r->GetWorldMatrix()});
    }
    IDirect3DDevice9* device = r->GetD3DDevice();
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        for (const Direct& d : direct) {
            device->SetVertexDeclaration(d.m_pkDeclaration);
            device->SetTransform(D3DTS_WORLD, &d.m_kWorld);
            device->SetIndices(d.m_pkIndices);
            device->SetStreamSource(0, d.m_pkVertices, 0, 12);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1);
            device->SetIndices(d.m_pkIndices);
            device->SetStreamSource(0, d.m_pkVertices, 0, 12);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2);
        }
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * MESHES);
}
BENCHMARK(BM_DX9RenderMeshDirectDeviceCalls)->Unit(benchmark::kMicrosecond);

//-----------------------------------------------------------------------------
// the lit boxes scene on the OpenGL device
//-----------------------------------------------------------------------------

struct GlScene
{
    GlScene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrPlatformVideoStart();
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("bench", 0, 0, 1280, 720);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 1280;
        p.m_uHeight = 720;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (m_spRenderer)
            m_spRenderer->UseFallbackDefaultMaterial();
    }
    ~GlScene()
    {
        m_spFrame = nullptr;
        m_spRoot = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    // The generated scene and a frame of one 3D view click, as the drawing test sees it.
    bool Load()
    {
        EnStream stream;
        if (!stream.LoadFile(BTV_ESF_DIR "/LitBoxes.esf") || stream.GetObjectCount() != 1)
            return false;
        m_spRoot = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
        if (!m_spRoot)
            return false;
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        EnPointer<EnCamera> camera = new EnCamera;
        camera->SetTranslate(EnPoint3(0.0f, -7.0f, 1.6f));
        const f32 c = std::cos(0.15f), s = std::sin(0.15f);
        camera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, c, s, 0.0f, -s, c, 0.0f));
        camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 50.0f, false));
        camera->UpdateWithProcess(*process);
        EnPointer<En3DRenderView> view = new En3DRenderView(camera);
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }
    EnTestEngineScope m_kEngine;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnRenderFrame> m_spFrame;
};

void BM_DX9LitBoxesFrameOnGL(benchmark::State& state)
{
    GlScene gl;
    if (!gl.m_spRenderer || !gl.Load()) {
        state.SkipWithError("no OpenGL renderer or scene");
        return;
    }
    for (auto _ : state) {
        gl.m_spFrame->Draw();
        gl.m_spFrame->Display();
    }
}
BENCHMARK(BM_DX9LitBoxesFrameOnGL)->Unit(benchmark::kMicrosecond);

void BM_DX9ClearAndTexturedQuadOnGL(benchmark::State& state)
{
    GlScene gl;
    if (!gl.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnDX9Renderer* r = gl.m_spRenderer;
    IDirect3DDevice9* device = r->GetD3DDevice();
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, EnDX9Renderer::GetManagedPool(), &texture, nullptr);
    struct Vertex
    {
        f32 x, y, z, w;
        u32 color;
        f32 u, v;
    };
    const Vertex quad[4] = {{320, 180, 0, 1, 0xFFFFFFFF, 0, 0},
                            {960, 180, 0, 1, 0xFFFFFFFF, 1, 0},
                            {320, 540, 0, 1, 0xFFFFFFFF, 0, 1},
                            {960, 540, 0, 1, 0xFFFFFFFF, 1, 1}};
    for (auto _ : state) {
        r->BeginFrame();
        r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    if (texture)
        texture->Release();
}
BENCHMARK(BM_DX9ClearAndTexturedQuadOnGL)->Unit(benchmark::kMicrosecond);
} // namespace
