// ZrSquadRatings_bench: squad ratings and line-ups over the default world at 1, 2 and 4 times its nations, in one
// run. For every squad, with empty caches: ComputeRating for the four criteria and AssignLineUpByCost with its
// current formation. Counters give the cost per squad at each scale and "total_4x_vs_1x", the whole work at 4x
// against 1x; the goal is at most 4.5 (players come through the squad index, so a squad's cost does not grow).
#include "core/ZrLogger.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "season/ZrSimulationConfig.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrTestDataImages.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr u32 SCALES[] = {1, 2, 4};

struct Images
{
    std::string m_astrBytes[ZrDataSchema::DATABASE_COUNT];
};

std::string ReadGameFile(const std::string& name)
{
    std::ifstream in(std::string(BTV_WORLD_DIR) + "/../" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool LoadXml(const std::string& name, ZrRefPtr<ZrXmlNode>* root)
{
    const std::string bytes = ReadGameFile(name);
    u32 line = 0;
    *root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
    return root->Get() != nullptr;
}

// The world as zrworld makes it at the scale.
Images MakeWorld(u32 scale, const ZrFormationInformation& boxes)
{
    Images images;
    const std::string text = ReadGameFile("World/Default.xml");
    ZrWorldDescription description;
    ZrWorld world;
    ZrWorldGenerator generator(description, 1, &boxes);
    generator.SetSimulationConfig(ZrSimulationConfig::Instance());
    if (!description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())) || !description.Scale(scale) ||
        !generator.Generate(&world) || !ZrWorldWriter::ChooseCaptains(&world, ZrDate(description.m_uYear, 7, 1)))
        std::abort();
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    if (!ZrWorldWriter::Write(world, dbs))
        std::abort();
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        ZrMemStream stream;
        dbs[d]->Save(&stream);
        images.m_astrBytes[d].assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
        ZrDb::Destroy(dbs[d]);
    }
    return images;
}

bool LoadAndBind(const Images& images)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrMemStream formation(images.m_astrBytes[0].data(), images.m_astrBytes[0].size());
    ZrMemStream training(images.m_astrBytes[1].data(), images.m_astrBytes[1].size());
    ZrMemStream main(images.m_astrBytes[2].data(), images.m_astrBytes[2].size());
    u32 version = 0;
    return data->LoadFormationDb(&formation, version) && data->BindFormationTables() &&
           data->LoadTrainDb(&training, version) && data->BindTrainTables() && data->LoadMainDb(&main, version) &&
           data->BindMainTables();
}

// Seconds for the work over every squad; the squad count out.
double RateEverySquad(u32* squadCount)
{
    ZrDataCacheRegistry::Flush();
    ZrDataTable* squads = ZrSquadsDataTable::GetBound();
    auto start = std::chrono::steady_clock::now();
    u32 count = 0;
    for (u32 slot = 0; slot < squads->GetRowCount(); ++slot) {
        const u32 record = squads->GetRowAt(slot).m_uRecord;
        if (!record)
            continue;
        const ZrSquadData squad(record);
        for (u32 c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(squad.ComputeRating(c, true, true));
        ZrPlayerList players, lineUp;
        squad.GetPlayers(players);
        benchmark::DoNotOptimize(ZrSquadData::AssignLineUpByCost(players, squad.GetCurrentFormation(), lineUp));
        squad.ClearTakenFlags();
        ++count;
    }
    *squadCount = count;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SquadRatingsByScale(benchmark::State& state)
{
    ZrTestStartDataModel();
    ZrRefPtr<ZrXmlNode> config, boxesRoot;
    ZrFormationInformation boxes;
    if (!LoadXml("Scripts/Simulation/Configuration.xml", &config) ||
        !ZrSimulationConfig::Instance()->LoadRoot(config.Get()) ||
        !LoadXml("Scripts/Formation/FormationBoxes.xml", &boxesRoot) || !boxes.ParseRoot(boxesRoot.Get())) {
        state.SkipWithError("the game's configuration or pitch boxes did not load");
        return;
    }
    static Images s_akWorlds[3] = {MakeWorld(SCALES[0], boxes), MakeWorld(SCALES[1], boxes),
                                   MakeWorld(SCALES[2], boxes)};
    double totals[3] = {0, 0, 0};
    u32 squads[3] = {0, 0, 0};
    for (auto _ : state) {
        for (u32 w = 0; w < 3; ++w) {
            state.PauseTiming();
            if (!LoadAndBind(s_akWorlds[w]))
                state.SkipWithError("a world did not load and bind");
            state.ResumeTiming();
            totals[w] += RateEverySquad(&squads[w]);
        }
    }
    const double iterations = double(state.iterations());
    for (u32 w = 0; w < 3; ++w) {
        state.counters["squads_" + std::to_string(SCALES[w]) + "x"] = squads[w];
        state.counters["per_squad_us_" + std::to_string(SCALES[w]) + "x"] =
            totals[w] * 1e6 / iterations / double(squads[w] ? squads[w] : 1);
    }
    state.counters["total_4x_vs_1x"] = totals[2] / totals[0];
}
BENCHMARK(BM_SquadRatingsByScale)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
