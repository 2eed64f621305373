// ZrIds_bench: ZrIds::Create over the generated animation documents (read from memory through the document manager,
// which parses them again each time) against parsing the same documents with the XML reader alone. Bar: the load
// within 2 times the parse.
// Run by hand: build with -DBTV_BENCH=ON (after the animation data), then btv_bench --benchmark_filter=ZrIds.
#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tools/ZrToolFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Every document the load reads, by its file name, with its bytes.
const std::vector<std::pair<std::string, std::string>>& Documents()
{
    static const std::vector<std::pair<std::string, std::string>> s_kDocuments = [] {
        std::vector<std::pair<std::string, std::string>> documents;
        const std::string folder = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Scripts/Animations/";
        for (const char* name : {"AnimationsInfo.xml", "Locomotion.xml", "Ball.xml", "Goalkeeper.xml", "Actions.xml",
                                 "ActionStateInfo.xml", "ObjectsInfo.xml", "BallInteractionAnimationsData.xml"}) {
            std::string bytes;
            if (ZrToolReadFile((folder + name).c_str(), &bytes))
                documents.emplace_back(name, bytes);
        }
        return documents;
    }();
    return s_kDocuments;
}

void BM_ZrIds_ParseDocuments(benchmark::State& state)
{
    const auto& documents = Documents();
    if (documents.size() != 8) {
        state.SkipWithError("the animation documents are missing: build btv_anim_data first");
        return;
    }
    for (auto _ : state)
        for (const auto& document : documents) {
            u32 line = 0;
            ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(document.second.data()),
                                                               u32(document.second.size()), &line);
            benchmark::DoNotOptimize(root.Get());
        }
}
BENCHMARK(BM_ZrIds_ParseDocuments);

void BM_ZrIds_Create(benchmark::State& state)
{
    const auto& documents = Documents();
    if (documents.size() != 8) {
        state.SkipWithError("the animation documents are missing: build btv_anim_data first");
        return;
    }
    ZrLogger::Create();
    const bool own = ZrXmlDocManager::GetInstance() == nullptr;
    if (own)
        ZrXmlDocManager::Create();
    ZrXmlDocManager::GetInstance()->SetReload(true);
    {
        ZrMemoryXmlFiles files;
        for (const auto& document : documents)
            files.Set(std::u16string(document.first.begin(), document.first.end()), document.second);
        for (auto _ : state) {
            ZrIds ids;
            ids.Create();
            if (!ids.AreAnimationsLoaded()) {
                state.SkipWithError("the database did not load");
                break;
            }
        }
    }
    ZrXmlDocManager::GetInstance()->SetReload(false);
    ZrXmlDocManager::GetInstance()->FlushCache();
    if (own)
        ZrXmlDocManager::Destroy();
}
BENCHMARK(BM_ZrIds_Create);
} // namespace
