// ZrMatchTestScreen benchmark (by hand): headless, on the build's default world, 20 skipped match days of one career
// (the first starts the career on the user's first match; each next one loads the latest save, which places it on
// the user's next match; every day loads, fades in, skips, saves and ends) against the same 20 days played through
// the season's simulation alone: the user's match of the day, then the other clubs' matches up to the end of that
// day, as the match day plays them. The goal: a match day at most 10x the simulation of its match. The simulation
// runs after the match days and takes their days; both sides must leave the same number of played calendar matches,
// else the benchmark fails.
#include "app/ZrEngineApplication.h"
#include "app/ZrGameTimer.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserSquadData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrTestHeadlessRun.h"
#include "tests/ZrTestMatchDay.h"
#include "tests/ZrTestProviders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr u32 MATCH_DAYS = 20;
constexpr u32 SEASON_YEAR = 2013;
const std::string kBenchWorld = std::string(BTV_BENCH_SCRATCH_DIR) + "/gamedata";
// The data folder a career runs in (btv -w): the sources' files with the generated scenes, forests and textures the
// grounds load.
const std::string kBenchData = BTV_GAMEDATA_BUILD_DIR;

struct Season
{
    std::unique_ptr<ZrTestProviderScope> m_kProviders;
    // The day of the user's first match.
    ZrDate m_kFirstMatch;
};

// The calendar matches the match days left played and the days they lived (none before they ran or when they
// failed).
u32 s_uPlayedByScreens = 0;
std::vector<ZrDate> s_kScreenDays;

// Which step of the start failed, with the errors logged since it began: in a run of every benchmark an earlier
// one may have left the system in a state this one cannot start from.
bool RefuseStart(const char* step, u32 since)
{
    std::fprintf(stderr, "match day benchmark: %s\n%s", step, ZrTestLogTextAfter(ZrLogger::ERROR, since).c_str());
    return false;
}

// The system once, its saves in a scratch home; then a fresh world with its season and the user's matches.
bool StartWorld(Season* season)
{
    ZrTestStartHeadlessSystem(BTV_BENCH_SCRATCH_DIR, "match_bench_home", kBenchData);
    // The stadiums' physics needs the manager the game makes at start-up; it lives for the process.
    static ZrTestPhysicsScope s_kPhysics;
    if (!s_kPhysics.Start())
        return RefuseStart("the physics manager did not start", ZrLogger::GetSequence(ZrLogger::s_pSingleton));
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    // As the program runs without a display: frames nobody looks at are not drawn.
    ZrEngineApplication::SetSkipsUnwatchedFrames(true);
    // Set at every start: another benchmark of the run may have set the system up with its own settings.
    ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, true);
    ZrSettings::SetUint("ZR_MATCH_CROWD_NUMBER", ZrSettings::RIGHTS_CONFIG, 0);
    // The club-grounds benchmark simulates the match days between its days; here they are played as match days.
    ZrSettings::SetBool("ZR_GAME_PLAYGROUND_SKIP_MATCHES", ZrSettings::RIGHTS_CONFIG, false);
    ZrTestSeedEveryGenerator(1);
    if (!ZrTestLoadGameDatabases(kBenchWorld))
        return RefuseStart("the world's databases did not load", since);
    season->m_kProviders.reset();
    season->m_kProviders = std::make_unique<ZrTestProviderScope>();
    season->m_kProviders->m_pGame->m_kDate = ZrDate(SEASON_YEAR, 7, 1, 10, 0);
    season->m_kProviders->m_pGame->m_iSeasonYear = SEASON_YEAR;
    std::vector<u32> matches;
    if (ZrTestStartMatchCareer(SEASON_YEAR, &matches) == 0)
        return RefuseStart("no career started on the world's season", since);
    bool found = false;
    for (u32 match : matches) {
        const ZrDate date = ZrCalendarMatchesDataTable::GetDate(match);
        if (!found || date < season->m_kFirstMatch)
            season->m_kFirstMatch = date;
        found = true;
    }
    return found || RefuseStart("the user's club has no match in the season", since);
}

// The user's unplayed match of the day; 0 for none.
u32 UserMatchOn(const ZrDate& day)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrDbRowVector rows;
    if (!user.IsNull())
        user.GetSeasonMatches(SEASON_YEAR, &rows);
    for (const ZrDbRowRef& row : rows)
        if (ZrCalendarMatchesDataTable::GetDate(row.m_uRecord).IsSameDay(day) &&
            !ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            return row.m_uRecord;
    return 0;
}

u32 CountPlayedMatches()
{
    const ZrCalendarMatchesDataTable* table = ZrCalendarMatchesDataTable::GetBound();
    u32 played = 0;
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            ++played;
    }
    return played;
}

void BM_MatchDaySkipped(benchmark::State& state)
{
    Season season;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartWorld(&season)) {
            state.SkipWithError("the default world could not be loaded");
            return;
        }
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        s_kScreenDays.clear();
        state.ResumeTiming();
        for (u32 i = 0; i < MATCH_DAYS; ++i) {
            ZrRefPtr<ZrTestDayMatchScreen> screen(new ZrTestDayMatchScreen());
            // The first day starts the career on its first match; each next one goes on from the latest save.
            if (i > 0)
                screen->m_iSaveSlot = ZrSaveGameHelper::Instance()->FindSaveSlot(true);
            else
                season.m_kProviders->m_pGame->m_kDate = season.m_kFirstMatch;
            screen->m_kDay = season.m_kFirstMatch;
            screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
            screen->BeginLoad(nullptr);
            u32 match = 0;
            if (ZrGameTimer* timer = screen->GetGameTimer()) {
                season.m_kProviders->m_pGame->m_kDate = timer->GetDate();
                s_kScreenDays.push_back(timer->GetDate());
                match = UserMatchOn(timer->GetDate());
            }
            screen->StartRunning();
            screen->OnSwitchCompleted();
            ZrUpdateContext context;
            // The skip begins some frames before the match is written: the day ends only once it is played.
            for (u32 step = 0; step < 40 && !(match && ZrCalendarMatchData(match).IsPlayed()); ++step)
                screen->Frame(context);
            for (u32 step = 0; step < 4; ++step)
                screen->Frame(context);
            const bool played = match && ZrCalendarMatchData(match).IsPlayed();
            screen->BeginUnload(true);
            if (!played) {
                state.SkipWithError("a match day did not play the user's match");
                s_kScreenDays.clear();
                return;
            }
        }
        state.PauseTiming();
        s_uPlayedByScreens = CountPlayedMatches();
        state.ResumeTiming();
    }
    state.counters["match_days"] = benchmark::Counter(f64(MATCH_DAYS) * f64(state.iterations()));
    state.counters["played_matches"] = s_uPlayedByScreens;
}
BENCHMARK(BM_MatchDaySkipped)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatchSimulatedBySeasonEngine(benchmark::State& state)
{
    Season season;
    u32 played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartWorld(&season)) {
            state.SkipWithError("the default world could not be loaded");
            return;
        }
        const ZrDate first = season.m_kFirstMatch;
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        timer->SetStartDate(first);
        timer->SetDate(first);
        time->SetGameTimer(timer.Get());
        level->AttachComponent(time.Get());
        ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
        level->AttachComponent(simulation.Get());
        state.ResumeTiming();
        // The days the match days lived (when they ran first in this run), else each on the user's next unplayed
        // match. A day whose user match is not the user's here (a cup tie the draws gave another club) plays the
        // other matches up to the end of that day, as the match day does.
        for (u32 i = 0; i < MATCH_DAYS; ++i) {
            ZrDate day = first;
            if (i < s_kScreenDays.size())
                day = s_kScreenDays[i];
            else if (i > 0 && !time->FindUserMatchDate(timer->GetDate(), &day))
                break;
            timer->SetDate(day);
            season.m_kProviders->m_pGame->m_kDate = day;
            if (const u32 match = UserMatchOn(day))
                simulation->SimulateUserMatch(match, 0);
            else
                simulation->UpdateSimulationUntil(day, true);
        }
        state.PauseTiming();
        played = CountPlayedMatches();
        level->DetachAllComponents(false);
        ZrTestDispatchEvents();
        state.ResumeTiming();
    }
    // Run after the match days (the run's order), it checks that both sides played the same matches.
    if (!s_kScreenDays.empty() && s_uPlayedByScreens != played) {
        state.SkipWithError("the match days and the simulation did not play the same number of matches");
        return;
    }
    state.counters["match_days"] = benchmark::Counter(f64(MATCH_DAYS) * f64(state.iterations()));
    state.counters["played_matches"] = played;
}
BENCHMARK(BM_MatchSimulatedBySeasonEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
