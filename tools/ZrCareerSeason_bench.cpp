// ZrCareerSeason_bench: the default world's first season as a career (btv --new-career --seasons 1, headless, seed 1,
// its own empty home) against the same season played by the season engine alone (the division manager from the
// season's start through the transfer window to the next season's start), in one run. Counters: the processor time
// of each, "cpu_career_vs_engine" (goal: at most 3) and the career days per processor second. Slow: about a minute.
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrLogCapture.h"
#include "tools/ZrBenchWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
double ProcessSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The career in its own process, as scripts/run starts it; false with the reason when it did not end well.
bool RunCareer(double* seconds, u32* days, std::string* why)
{
    const std::filesystem::path work = std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "career_season_bench";
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    std::filesystem::create_directories(work / "home");
    std::filesystem::create_directories(work / "runtime");
    const std::string home = (work / "home").string();
    const std::string output = (work / "summary.txt").string();
    i32 code = -1;
    if (!ZrPlatformRunProcess({BTV_PROGRAM, "-w", BTV_GAMEDATA_BUILD_DIR, "--new-career", "--seasons", "1"},
                              BTV_WORLD_DIR "/..",
                              {"HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_RUNTIME_DIR=" + (work / "runtime").string(),
                               "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=dummy"},
                              output.c_str(), &code, seconds)) {
        *why = "btv could not be started";
        return false;
    }
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    std::smatch found;
    const std::string summary = text.str();
    if (code != 0 || !std::regex_search(summary, found, std::regex("Days played in this run: ([0-9]+)"))) {
        *why = "the career ended with " + std::to_string(code) + " and no summary";
        return false;
    }
    *days = u32(std::stoul(found[1]));
    return true;
}

void BM_CareerSeasonAgainstEngine(benchmark::State& state)
{
    ZrFormationInformation boxes;
    if (!ZrBenchStartSeasonData(&boxes)) {
        state.SkipWithError("the game's configuration or pitch boxes did not load");
        return;
    }
    double career = 0.0;
    double engine = 0.0;
    u32 days = 0;
    for (auto _ : state) {
        std::string why;
        if (!RunCareer(&career, &days, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.PauseTiming();
        const bool loaded = ZrBenchLoadWorld(1, boxes);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the default world did not load");
            return;
        }
        ZrRefPtr<ZrDivisionManager> manager = ZrBenchNewManager();
        const double start = ProcessSeconds();
        const bool played = ZrBenchPlaySeasonAndTurn(manager.Get());
        engine = ProcessSeconds() - start;
        manager->ClearDivisions();
        if (!played) {
            std::fprintf(stderr, "%s", ZrTestLogText(ZrLogger::ERROR).c_str());
            state.SkipWithError("the season did not start");
            return;
        }
    }
    state.counters["career_cpu_s"] = career;
    state.counters["engine_cpu_s"] = engine;
    state.counters["career_days"] = days;
    state.counters["career_days_per_cpu_s"] = career > 0.0 ? days / career : 0.0;
    state.counters["cpu_career_vs_engine"] = engine > 0.0 ? career / engine : 0.0;
}
BENCHMARK(BM_CareerSeasonAgainstEngine)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
