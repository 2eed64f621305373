// ZrTreesRender_bench: on the recording device, the three tree clicks drawing a forest of 2,000 instances of the
// broad, slim and bush models (serial culling, the camera moving every frame), against the same count of engine
// meshes (one per instance, each of the broad tree's triangle count) drawn one by one in a frame whose camera moves
// the same way. Run by hand; the bar is 1.5 times the reference.
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnCamera.h"
#include "engine/mesh/EnMesh.h"
#include "platform/treekit/ZrTreeKit.h"
#include "render/trees/ZrTreesForest.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesRenderClick.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestTreeShaders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr u32 TREES_BENCH_INSTANCES = 2000;
constexpr u32 TREES_BENCH_SIZE = 256;

// The camera at frame n: 2 m up, walking along +x through the wood and turning slowly.
void PlaceCamera(EnCamera& camera, u32 frame)
{
    const f32 t = f32(frame % 512);
    const f32 a = 0.002f * t;
    const f32 c = std::cos(a), s = std::sin(a);
    camera.SetTranslate(EnPoint3(-60.0f + 0.25f * t, 0, 2));
    // Columns: direction, up, right.
    camera.SetRotate(EnMatrix3(c, 0, s, s, 0, -c, 0, 1, 0));
    camera.SetViewFrustum(EnFrustum(-1, 1, 0.75f, -0.75f, 1, 2000, false));
    camera.UpdateWorldData();
}

// The three models beside a forest file of 2,000 instances on a 400 m × 400 m square, in a scratch folder.
std::string WriteForest()
{
    const std::string dir = std::string(BTV_BENCH_SCRATCH_DIR) + "/ZrTreesBenchForest/";
    std::system(("mkdir -p '" + dir + "'").c_str());
    for (const char* name : {"Broad.srt", "BroadBark.dds", "BroadLeaf.dds", "BroadBillboard.dds", "Slim.srt",
                             "SlimBark.dds", "SlimLeaf.dds", "SlimBillboard.dds", "Bush.srt", "BushLeaf.dds",
                             "BushBillboard.dds"}) {
        const std::string bytes = ZrTestReadFileBytes(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Forests/Club/" + name);
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        if (!f || bytes.empty())
            return std::string();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string text;
    const char* models[3] = {"Broad.srt", "Slim.srt", "Bush.srt"};
    u32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return f32(seed >> 8) / f32(1u << 24);
    };
    for (u32 m = 0; m < 3; ++m) {
        const u32 count = TREES_BENCH_INSTANCES / 3 + (m < TREES_BENCH_INSTANCES % 3 ? 1 : 0);
        text += std::string(models[m]) + "\n" + std::to_string(count) + "\n";
        for (u32 i = 0; i < count; ++i) {
            char line[96];
            std::snprintf(line, sizeof(line), "%.2f %.2f 0 %.3f %.2f\n", next() * 400 - 200, next() * 400 - 200,
                          next() * 6.283f, 0.8f + 0.4f * next());
            text += line;
        }
    }
    FILE* f = std::fopen((dir + "Bench.stf").c_str(), "wb");
    if (!f)
        return std::string();
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return dir + "Bench.stf";
}

void BM_TreesClicksForestOf2000(benchmark::State& state)
{
    ZrLogger::Create();
    ZrTestStartSceneFramework();
    if (!ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::Create();
    ZrMemoryXmlFiles files;
    files.Set(u"trees_bench.xml", "<params><settings name=\"ZR_TREES_MULTI-THREADED\" value=\"false\"/>"
                                  "<quality quality=\"0\"><v name=\"ZR_TREES_SETTING_LOD_SCALE\" value=\"1\"/>"
                                  "</quality></params>");
    EnOffscreenRenderer recording;
    if (!recording.Make(TREES_BENCH_SIZE, TREES_BENCH_SIZE, false)) {
        state.SkipWithError("no recording renderer");
        return;
    }
    const std::string forestFile = WriteForest();
    ZrTreesManager::CreateInstance();
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    manager->LoadConfiguration(ZrPath(u"trees_bench.xml"));
    if (forestFile.empty() || !manager->InitGraphics()) {
        state.SkipWithError("no forest or no tree graphics");
        ZrTreesManager::DestroyInstance();
        return;
    }
    ZrTestShippedTreeShaders shaders;
    ZrTreeKit::CShaderLoader* installed = ZrTreeKit::GetShaderLoader();
    ZrTreeKit::SetShaderLoader(&shaders);
    ZrString16 path;
    path.FromUtf8(forestFile.c_str());
    ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
    const bool loaded = forest->LoadForestFile(ZrPath(path));
    ZrTreeKit::SetShaderLoader(installed);
    if (!loaded || !forest->AreShadersLoaded()) {
        state.SkipWithError("the forest or its shaders did not load");
        manager->ReleaseGraphics();
        ZrTreesManager::DestroyInstance();
        return;
    }
    EnPointer<EnCamera> camera = new EnCamera;
    PlaceCamera(*camera, 0);
    manager->SetCamera(camera);
    EnDX9Renderer* renderer = recording.Get();
    u32 frame = 0;
    for (auto _ : state) {
        PlaceCamera(*camera, ++frame);
        renderer->BeginFrame();
        renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        manager->GetTreesClick()->Render(frame);
        manager->GetGrassClick()->Render(frame);
        manager->GetTransparentClick()->Render(frame);
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }
    state.counters["visible"] = f32(forest->GetMainCull().GetInstanceCount());
    state.SetItemsProcessed(state.iterations() * TREES_BENCH_INSTANCES);
    manager->ReleaseGraphics();
    forest = nullptr;
    ZrTreesManager::DestroyInstance();
}
BENCHMARK(BM_TreesClicksForestOf2000)->Unit(benchmark::kMicrosecond);

// The reference: 2,000 engine meshes of 96 triangles (the broad tree's trunk and cards), one per instance, on the
// same square, drawn one by one with the default material while the camera moves.
void BM_TreesReferenceEngineMeshesOf2000(benchmark::State& state)
{
    ZrLogger::Create();
    ZrTestStartSceneFramework();
    EnOffscreenRenderer recording;
    if (!recording.Make(TREES_BENCH_SIZE, TREES_BENCH_SIZE, false)) {
        state.SkipWithError("no recording renderer");
        return;
    }
    EnDX9Renderer* renderer = recording.Get();
    renderer->UseFallbackDefaultMaterial();
    constexpr u32 QUADS = 48;
    std::vector<f32> positions;
    std::vector<u16> indices;
    for (u32 q = 0; q < QUADS; ++q) {
        const f32 x = f32(q % 8), z = f32(q / 8);
        const f32 corners[12] = {x, 0, z, x + 1, 0, z, x + 1, 0, z + 1, x, 0, z + 1};
        positions.insert(positions.end(), corners, corners + 12);
        const u16 base = u16(q * 4);
        const u16 quad[6] = {base, u16(base + 1), u16(base + 2), base, u16(base + 2), u16(base + 3)};
        indices.insert(indices.end(), quad, quad + 6);
    }
    constexpr u8 ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    std::vector<EnPointer<EnMesh>> meshes;
    u32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return f32(seed >> 8) / f32(1u << 24);
    };
    for (u32 i = 0; i < TREES_BENCH_INSTANCES; ++i) {
        EnPointer<EnMesh> mesh = new EnMesh;
        mesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, QUADS * 4, ACCESS,
                        EnDataStream::USAGE_VERTEX, positions.data());
        mesh->AddStream(EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1, QUADS * 6, ACCESS,
                        EnDataStream::USAGE_VERTEX_INDEX, indices.data());
        EnTransform world;
        world.m_kTranslate = EnPoint3(next() * 400 - 200, next() * 400 - 200, 0);
        mesh->SetWorldTransform(world);
        meshes.push_back(mesh);
    }
    EnPointer<EnCamera> camera = new EnCamera;
    const EnRectF port{0, 1, 1, 0};
    u32 frame = 0;
    for (auto _ : state) {
        PlaceCamera(*camera, ++frame);
        renderer->BeginFrame();
        renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        renderer->SetCameraData(camera->GetWorldLocation(), camera->GetWorldDirection(), camera->GetWorldUpVector(),
                                camera->GetWorldRightVector(), camera->GetViewFrustum(), port);
        for (EnMesh* mesh : meshes)
            mesh->RenderImmediate(renderer);
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * TREES_BENCH_INSTANCES);
}
BENCHMARK(BM_TreesReferenceEngineMeshesOf2000)->Unit(benchmark::kMicrosecond);
} // namespace
