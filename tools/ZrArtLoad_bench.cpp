// ZrArtLoad_bench: the club grounds' generated scenes and the textures they name, read from the build tree's data
// folder and made into engine objects (scene files by the engine stream, textures by the DDS reader), against a warm
// read of the same files' bytes. Bar: loading within 3 times the read.
// Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=ZrArtLoad.
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/ZrToolFiles.h"

#include <benchmark/benchmark.h>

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
} // namespace
