// ZrArtLoad_bench: the club grounds' generated scenes and the textures they name, read from the build tree's data
// folder and made into engine objects (scene files by the engine stream, textures by the DDS reader), against a warm
// read of the same files' bytes. Bar: loading within 3 times the read. The data folder is the file system's current
// folder, as in the game, so that a scene's texture names resolve where the game finds them.
// Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=ZrArtLoad.
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "io/ZrFileSystem.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/ZrToolFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every scene file of the club grounds (each LOD level is a node of the same file): the grounds, their grass, the
// sentence board, the buildings' active files and every version of the upgradable pieces.
const char* const SCENES[] = {"Level/Playground_Riverside/Scenes/Riverside.esf",
                              "Level/Playground_Riverside/Scenes/RiversideGrass.esf",
                              "Level/Playground_Riverside/Scenes/DialogueSentences.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/Clubhouse.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/Canteen.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/Lounge.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/Terrace.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/GamesRoom.esf",
                              "Level/Playground_Riverside/Scenes/Buildings/MediaRoom.esf",
                              "Level/Playground_Riverside/Scenes/Upgrades/Gymnasium_Shed.esf",
                              "Level/Playground_Riverside/Scenes/Upgrades/Gymnasium_Hall.esf",
                              "Level/Playground_Riverside/Scenes/Upgrades/MainStand_Benches.esf",
                              "Level/Playground_Riverside/Scenes/Upgrades/MainStand_Roofed.esf"};

std::string DataPath(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return std::string(BTV_GAMEDATA_BUILD_DIR) + "/" + name;
}

void CollectTextures(EnAVObject* object, std::set<std::string>& names)
{
    if (!object)
        return;
    if (auto* texturing = static_cast<EnTexturingProperty*>(object->GetProperty(EnProperty::TEXTURING)))
        if (EnTexturingProperty::Map* base = texturing->GetMap(EnTexturingProperty::BASE_INDEX))
            if (auto* texture = EnDynamicCast<EnSourceTexture>(base->GetTexture()))
                names.insert(texture->GetFileName().GetString());
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            CollectTextures(node->GetAt(i), names);
}

// The scene files, then the textures they name.
const std::vector<std::string>& Files(std::vector<bool>* isScene = nullptr)
{
    static std::vector<bool> s_kIsScene;
    static const std::vector<std::string> s_kFiles = [] {
        ZrTestStartSceneFramework();
        EnSourceTexture::ms_bPreloadRendererData = false;
        ZrString16 folder;
        folder.FromUtf8(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::SetCurrentDir(ZrPath(folder), true);
        std::vector<std::string> files;
        std::set<std::string> textures;
        for (const char* scene : SCENES) {
            files.push_back(DataPath(scene));
            s_kIsScene.push_back(true);
            std::string bytes;
            EnStream stream;
            if (ZrToolReadFile(files.back().c_str(), &bytes) &&
                stream.LoadFromMemory(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size())))
                for (u32 i = 0; i < stream.GetObjectCount(); ++i)
                    CollectTextures(EnDynamicCast<EnAVObject>(stream.GetObjectAt(i)), textures);
        }
        for (const std::string& texture : textures) {
            files.push_back(DataPath(texture));
            s_kIsScene.push_back(false);
        }
        return files;
    }();
    if (isScene)
        *isScene = s_kIsScene;
    return s_kFiles;
}

void BM_ZrArtLoad_ReadBytes(benchmark::State& state)
{
    const std::vector<std::string>& files = Files();
    u64 total = 0;
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::string bytes;
            if (!ZrToolReadFile(file.c_str(), &bytes)) {
                state.SkipWithError("a generated file is missing: build btv_world_images first");
                return;
            }
            total += bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(i64(total));
}
BENCHMARK(BM_ZrArtLoad_ReadBytes);

void BM_ZrArtLoad_LoadObjects(benchmark::State& state)
{
    std::vector<bool> isScene;
    const std::vector<std::string>& files = Files(&isScene);
    u64 total = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            std::string bytes;
            if (!ZrToolReadFile(files[i].c_str(), &bytes)) {
                state.SkipWithError("a generated file is missing: build btv_world_images first");
                return;
            }
            total += bytes.size();
            if (isScene[i]) {
                EnStream stream;
                if (!stream.LoadFromMemory(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()))) {
                    state.SkipWithError("a scene file does not load");
                    return;
                }
                benchmark::DoNotOptimize(stream.GetObjectCount());
            } else {
                EnPointer<EnSourceTexture> texture(EnDdsImageFileReader::ReadFile(
                    reinterpret_cast<const u8*>(bytes.data()), bytes.size(), EnTexture::FormatPreferences()));
                if (!texture) {
                    state.SkipWithError("a texture does not read");
                    return;
                }
                benchmark::DoNotOptimize(texture.Get());
            }
        }
    }
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(i64(total));
}
BENCHMARK(BM_ZrArtLoad_LoadObjects);

// One file read and made into its object, its load's seconds added to the scenes' or the textures' sum; false when
// it does not read or load.
bool LoadOne(const std::string& file, bool scene, f64& scenes, f64& textures)
{
    std::string bytes;
    if (!ZrToolReadFile(file.c_str(), &bytes))
        return false;
    const auto start = std::chrono::steady_clock::now();
    bool loaded = false;
    if (scene) {
        EnStream stream;
        loaded = stream.LoadFromMemory(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()));
        benchmark::DoNotOptimize(stream.GetObjectCount());
    } else {
        EnPointer<EnSourceTexture> texture(EnDdsImageFileReader::ReadFile(
            reinterpret_cast<const u8*>(bytes.data()), bytes.size(), EnTexture::FormatPreferences()));
        loaded = texture != nullptr;
        benchmark::DoNotOptimize(texture.Get());
    }
    (scene ? scenes : textures) += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    return loaded;
}

// Both sides alternated each iteration, so that a loaded machine slows both alike: the ratio of their summed times is
// the figure against the bar. The load's own time (after each file's read, the stream's objects made and released)
// is split between the scenes and the textures.
void BM_ZrArtLoadAgainstReadBytes(benchmark::State& state)
{
    std::vector<bool> isScene;
    const std::vector<std::string>& files = Files(&isScene);
    f64 read = 0.0, load = 0.0, scenes = 0.0, textures = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            std::string bytes;
            if (!ZrToolReadFile(file.c_str(), &bytes)) {
                state.SkipWithError("a generated file is missing: build btv_world_images first");
                return;
            }
            benchmark::DoNotOptimize(bytes.data());
        }
        auto middle = std::chrono::steady_clock::now();
        for (size_t i = 0; i < files.size(); ++i)
            if (!LoadOne(files[i], isScene[i], scenes, textures)) {
                state.SkipWithError("a scene file or a texture does not load");
                return;
            }
        auto end = std::chrono::steady_clock::now();
        read += std::chrono::duration<f64>(middle - start).count();
        load += std::chrono::duration<f64>(end - middle).count();
    }
    const f64 n = f64(state.iterations());
    state.counters["read_ms"] = read * 1e3 / n;
    state.counters["load_ms"] = load * 1e3 / n;
    state.counters["scenes_ms"] = scenes * 1e3 / n;
    state.counters["textures_ms"] = textures * 1e3 / n;
    state.counters["load_vs_read"] = read > 0.0 ? load / read : 0.0;
}
BENCHMARK(BM_ZrArtLoadAgainstReadBytes)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
