// ZrFacesManager_bench: a match's 22 faces (head mesh and face texture each) synthesised with an empty cache, against
// loading the same 22 from the cache folder afterwards (a second start); the synthesis should stay within 40 times the
// cached load. The mean head, modes and mean texture are the ones zrfaces writes into the build tree.
// Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=ZrFaces.
#include "app/ZrEsfManager.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrString.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "scene/ZrMeshCollection.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "world/ZrFaceModelFiles.h"
#include "world/ZrFacesManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 FACES = 22;

ZrPath PathOf(const std::filesystem::path& path)
{
    ZrString16 text;
    text.FromUtf8(path.string().c_str());
    return ZrPath(text);
}

struct FacesBench
{
    std::filesystem::path m_kCache;
    ZrPath m_kMeanEsf, m_kShapes, m_kTextures, m_kMeanTexture;
    std::vector<ZrPath> m_kFaces;
    bool m_bReady = false;
};

// The build tree's morph model and 22 face coordinate files of its counts, written once into the scratch folder.
const FacesBench& GetBench()
{
    static FacesBench s_kBench = [] {
        ZrTestStartSceneFramework();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrEsfManager::Create();
        ZrTextureManager::Create();
        FacesBench bench;
        const std::filesystem::path data = BTV_GAMEDATA_BUILD_DIR;
        const std::filesystem::path scratch = std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "faces_bench";
        bench.m_kCache = scratch / "Cache";
        std::filesystem::create_directories(scratch);
        bench.m_kMeanEsf = PathOf(data / "Character/Player/Common/Models/KitModels.esf");
        bench.m_kShapes = PathOf(data / "Art/Faces/Head.egm");
        bench.m_kTextures = PathOf(data / "Art/Faces/Head.egt");
        bench.m_kMeanTexture = PathOf(data / "Art/Faces/HeadMean.tga");
        ZrFacesManager counts;
        ZrRefPtr<ZrFaceShapeModes> shapes = counts.LoadFaceShapeModes(bench.m_kShapes);
        ZrRefPtr<ZrFaceTextureModes> textures = counts.LoadFaceTextureModes(bench.m_kTextures);
        if (!shapes || !textures)
            return bench;
        u32 state = 22;
        for (u32 face = 0; face < FACES; ++face) {
            ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords());
            coords->m_uGeometryVersion = shapes->m_uGeometryVersion;
            coords->m_uTextureVersion = textures->m_uTextureVersion;
            const size_t sizes[] = {shapes->GetSymmetric().size(), shapes->GetAsymmetric().size(),
                                    textures->GetSymmetric().size(), textures->GetAsymmetric().size()};
            for (u32 kind = 0; kind < ZrFaceCoords::KIND_COUNT; ++kind)
                for (size_t i = 0; i < sizes[kind]; ++i) {
                    state = state * 1664525u + 1013904223u;
                    coords->m_akCoefficients[kind].push_back(i16(i32((state >> 8) % 2001u) - 1000));
                }
            const std::vector<u8> bytes = coords->Write();
            const std::filesystem::path file = scratch / ("Face" + std::to_string(face) + ".fg");
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            bench.m_kFaces.push_back(PathOf(file));
        }
        bench.m_bReady = true;
        return bench;
    }();
    return s_kBench;
}

// A second start: no document, texture or record is held, only the files remain.
void ForgetEverything()
{
    ZrTextureManager::Destroy();
    ZrEsfManager::OnRendererDestroyed();
    ZrTextureManager::Create();
}

bool MakeFaces(const FacesBench& bench, ZrFacesManager& manager)
{
    bool all = true;
    for (const ZrPath& face : bench.m_kFaces) {
        all = manager.CreateFaceMesh(ZrString8("L0_PlayerHead"), bench.m_kMeanEsf, bench.m_kShapes, face, 0) && all;
        all = manager.CreateFaceTexture(bench.m_kMeanTexture, bench.m_kTextures, face, 0) && all;
    }
    return all;
}

void ZrFacesSynthesisWithAnEmptyCache(benchmark::State& state)
{
    const FacesBench& bench = GetBench();
    if (!bench.m_bReady) {
        state.SkipWithError("the build tree has no faces: build zrfaces's files first");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(bench.m_kCache);
        ForgetEverything();
        // The mean head is read before the faces, as a loaded level holds it.
        ZrRefPtr<ZrEsf> mean = ZrEsfManager::Find(bench.m_kMeanEsf);
        ZrFacesManager manager;
        manager.SetOutputFolder(PathOf(bench.m_kCache));
        state.ResumeTiming();
        if (!MakeFaces(bench, manager) || manager.GetSynthesisedMeshCount() != FACES)
            state.SkipWithError("a face was not synthesised");
    }
    state.SetItemsProcessed(state.iterations() * FACES);
}
BENCHMARK(ZrFacesSynthesisWithAnEmptyCache)->Unit(benchmark::kMillisecond);

void ZrFacesLoadedFromTheCache(benchmark::State& state)
{
    const FacesBench& bench = GetBench();
    if (!bench.m_bReady) {
        state.SkipWithError("the build tree has no faces: build zrfaces's files first");
        return;
    }
    std::filesystem::remove_all(bench.m_kCache);
    ForgetEverything();
    {
        ZrFacesManager first;
        first.SetOutputFolder(PathOf(bench.m_kCache));
        MakeFaces(bench, first);
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetEverything();
        ZrRefPtr<ZrEsf> mean = ZrEsfManager::Find(bench.m_kMeanEsf);
        ZrFacesManager manager;
        manager.SetOutputFolder(PathOf(bench.m_kCache));
        state.ResumeTiming();
        if (!MakeFaces(bench, manager) || manager.GetSynthesisedMeshCount() != 0)
            state.SkipWithError("a face was synthesised again");
    }
    state.SetItemsProcessed(state.iterations() * FACES);
}
BENCHMARK(ZrFacesLoadedFromTheCache)->Unit(benchmark::kMillisecond);
} // namespace
