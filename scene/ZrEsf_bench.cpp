// ZrEsf_bench: one scene file of 10,000 nodes, written by EnStream into a temporary folder, loaded through ZrEsf::Read
// over the game's file system against EnStream from the same bytes in memory (the hooked path should stay within 1.3
// times the memory path); and fake-path registration and look-up against an uncontended std::unordered_map.
// Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=ZrEsf.
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "scene/ZrEngineFilesLoader.h"
#include "scene/ZrEsf.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr u32 NODE_COUNT = 10000;

struct SceneFile
{
    std::vector<u8> m_kBytes;
    ZrPath m_kPath;
};

const SceneFile& GetSceneFile()
{
    static SceneFile s_kFile = [] {
        ZrTestStartSceneFramework();
        SceneFile file;
        std::vector<EnNode*> nodes;
        EnPointer<EnNode> root(new EnNode);
        nodes.push_back(root);
        for (u32 i = 1; i < NODE_COUNT; ++i) {
            EnNode* node = new EnNode;
            char name[32];
            std::snprintf(name, sizeof name, "node%u", i);
            node->SetName(name);
            node->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
            nodes[(i - 1) / 8]->AttachChild(node);
            nodes.push_back(node);
        }
        EnStream saver;
        saver.AddTopObject(root);
        u8* bytes = nullptr;
        u32 size = 0;
        saver.SaveToMemory(bytes, size);
        file.m_kBytes.assign(bytes, bytes + size);
        EnMemFree(bytes);
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "btv_esf_bench.esf";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.m_kBytes.data()), size);
        ZrString16 text;
        text.FromUtf8(path.string().c_str());
        file.m_kPath = ZrPath(text);
        return file;
    }();
    return s_kFile;
}

void ZrEsfReadThroughTheFileSystem(benchmark::State& state)
{
    const SceneFile& file = GetSceneFile();
    EnStream engine;
    for (auto _ : state) {
        ZrRefPtr<ZrFileStream> stream(new ZrFileStream(file.m_kPath, ZrFileStream::READ_ONLY));
        ZrRefPtr<ZrEsf> esf(new ZrEsf(file.m_kPath));
        benchmark::DoNotOptimize(ZrEsf::Read(stream.Get(), esf.Get(), &engine));
    }
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(ZrEsfReadThroughTheFileSystem)->Unit(benchmark::kMillisecond);

// The parts of the hooked path: the engine stream over the wrapper alone (no first update), and ZrEsf::Read over a
// stream in memory (no file system).
void ZrEsfPartEnStreamThroughTheWrapper(benchmark::State& state)
{
    const SceneFile& file = GetSceneFile();
    EnStream engine;
    for (auto _ : state) {
        ZrRefPtr<ZrFileStream> stream(new ZrFileStream(file.m_kPath, ZrFileStream::READ_ONLY));
        ZrEnStreamFile wrapper(stream.Get());
        benchmark::DoNotOptimize(engine.LoadFromStream(&wrapper));
        engine.Reset();
    }
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(ZrEsfPartEnStreamThroughTheWrapper)->Unit(benchmark::kMillisecond);

void ZrEsfPartReadFromAMemoryStream(benchmark::State& state)
{
    const SceneFile& file = GetSceneFile();
    EnStream engine;
    for (auto _ : state) {
        ZrRefPtr<ZrMemStream> stream(new ZrMemStream(file.m_kBytes.data(), file.m_kBytes.size()));
        ZrRefPtr<ZrEsf> esf(new ZrEsf(file.m_kPath));
        benchmark::DoNotOptimize(ZrEsf::Read(stream.Get(), esf.Get(), &engine));
    }
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(ZrEsfPartReadFromAMemoryStream)->Unit(benchmark::kMillisecond);

// The reference: the same bytes loaded by the engine stream from memory.
void ZrEsfReferenceEnStreamFromMemory(benchmark::State& state)
{
    const SceneFile& file = GetSceneFile();
    EnStream engine;
    for (auto _ : state) {
        EnMemoryByteStream memory(file.m_kBytes.data(), u32(file.m_kBytes.size()));
        benchmark::DoNotOptimize(engine.LoadFromStream(&memory));
        engine.Reset();
    }
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(ZrEsfReferenceEnStreamFromMemory)->Unit(benchmark::kMillisecond);

// The same reference followed by the first update that ZrEsf::Read gives every loaded scene.
void ZrEsfReferenceFromMemoryWithTheFirstUpdate(benchmark::State& state)
{
    const SceneFile& file = GetSceneFile();
    EnStream engine;
    for (auto _ : state) {
        EnMemoryByteStream memory(file.m_kBytes.data(), u32(file.m_kBytes.size()));
        benchmark::DoNotOptimize(engine.LoadFromStream(&memory));
        ZrRefPtr<ZrEsf> esf(new ZrEsf(file.m_kPath));
        esf->AddObject(engine.GetObjectAt(0));
        engine.Reset();
        ZrEsf::UpdateLoadedObjects(esf.Get());
    }
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(ZrEsfReferenceFromMemoryWithTheFirstUpdate)->Unit(benchmark::kMillisecond);

void ZrEsfFakePathRegisterAndFind(benchmark::State& state)
{
    GetSceneFile();
    ZrEngineFilesLoader* loader = ZrEngineFilesLoader::Instance();
    ZrRefPtr<ZrStream> stream(new ZrMemStream("x", 1));
    for (auto _ : state) {
        const char* path = loader->RegisterStream(stream.Get());
        benchmark::DoNotOptimize(loader->FindStream(ZrString8(path)));
        loader->UnregisterStream(path);
    }
}
BENCHMARK(ZrEsfFakePathRegisterAndFind);

// The reference: an uncontended std::unordered_map insert, find and erase of a key of the same form.
void ZrEsfReferenceUnorderedMap(benchmark::State& state)
{
    std::unordered_map<std::string, void*> table;
    u32 counter = 0;
    for (auto _ : state) {
        char path[40];
        std::snprintf(path, sizeof path, "ZrEngineFilesLoader:%08X", ++counter);
        auto inserted = table.emplace(path, &table);
        benchmark::DoNotOptimize(table.find(inserted.first->first));
        table.erase(inserted.first);
    }
}
BENCHMARK(ZrEsfReferenceUnorderedMap);
} // namespace
