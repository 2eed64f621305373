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
#include "data/ZrSimulationConfig.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrTestDataImages.h"
#include "tools/ZrBenchWorld.h"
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
    ZrRefPtr<ZrXmlNode> config = ZrBenchXml("Scripts/Simulation/Configuration.xml");
    ZrRefPtr<ZrXmlNode> boxesRoot = ZrBenchXml("Scripts/Formation/FormationBoxes.xml");
    ZrFormationInformation boxes;
    if (!config || !ZrSimulationConfig::Instance()->LoadRoot(config.Get()) || !boxesRoot ||
        !boxes.ParseRoot(boxesRoot.Get())) {
        state.SkipWithError("the game's configuration or pitch boxes did not load");
        return;
    }
    static ZrBenchWorldImages s_akWorlds[3];
    static const bool s_bMade = ZrBenchMakeWorld(SCALES[0], boxes, &s_akWorlds[0]) &&
                                ZrBenchMakeWorld(SCALES[1], boxes, &s_akWorlds[1]) &&
                                ZrBenchMakeWorld(SCALES[2], boxes, &s_akWorlds[2]);
    if (!s_bMade) {
        state.SkipWithError("a world could not be made");
        return;
    }
    double totals[3] = {0, 0, 0};
    u32 squads[3] = {0, 0, 0};
    for (auto _ : state) {
        for (u32 w = 0; w < 3; ++w) {
            state.PauseTiming();
            if (!ZrBenchLoadAndBind(s_akWorlds[w]))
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
