// ZrSimulationComponent_bench: one season of the default world played from the club world (the component attached to
// a club level starts it; each day runs its day step, the user's match of a match day is recorded and the day's end
// and start events are delivered), against the landed division manager driven directly with the same season calls
// (the season start, a simulation step per day, the user's match processed by its division's simulator and the rest
// of the day played). The two runs alternate in one run, each from a freshly loaded world. Counter
// "club_vs_direct" is the ratio of their times (goal: at most 1.5: the component adds bookkeeping, not work);
// "user_matches" and "days" say what a season held.
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"
#include "tools/ZrBenchWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

namespace
{
using Matches = ZrCalendarMatchesDataTable;
constexpr i64 DAY = 86400;
constexpr i64 WEEK = 7 * DAY;

ZrDate Shifted(ZrDate date, i64 seconds)
{
    date.AddDifference(ZrDateDifference(seconds));
    return date;
}

ZrDate StartOfDay(const ZrDate& date)
{
    return ZrDate::FromPacked(static_cast<u64>(date.Date()) << ZrDate::INDEX_SHIFT);
}

void Dispatch()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->ApplyPendingSubscriptions();
    events->DispatchQueuedMessages();
}

void Deliver(ZrEventId* id)
{
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(id, nullptr));
    Dispatch();
}

// The world's first active squad of a first league becomes the user's club, as a career's first load makes it.
u32 ChooseUserSquad()
{
    ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
    for (u32 slot = 0; members && slot < members->GetRowCount(); ++slot) {
        const ZrDbRowRef row = members->GetRowAt(slot);
        const ZrDbRowRef division =
            row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
        if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1 &&
            ZrDivisionsDataTable::GetGameDivision(division.m_uRecord) &&
            ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            return ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
    }
    return 0;
}

// The dates (day numbers) of the user's matches of the season.
std::set<u32> UserMatchDays(const ZrUserSquadData& user, u32 year)
{
    ZrDbRowVector rows;
    user.GetSeasonMatches(year, &rows);
    std::set<u32> days;
    for (const ZrDbRowRef& row : rows)
        days.insert(Matches::GetDate(row.m_uRecord).Date());
    return days;
}

struct SeasonRun
{
    double m_fSeconds = 0.0;
    u32 m_uUserMatches = 0;
    u32 m_uDays = 0;
};

// A fresh world with its user's club; the game state's date is the season's first of July.
bool LoadCareer(const ZrFormationInformation& boxes, ZrTestProviderScope* providers, u32* squad)
{
    ZrRandomizer::SeedAll();
    if (!ZrBenchLoadWorld(1, boxes))
        return false;
    *squad = ChooseUserSquad();
    if (!*squad)
        return false;
    const ZrUserSquadData user = ZrSquadData(*squad).GetUserSquadData();
    if (user.IsNull())
        return false;
    user.Setup(true);
    providers->m_pGame->m_kDate = ZrDate(2013, 7, 1, 10, 0);
    providers->m_pGame->m_iSeasonYear = 2013;
    return true;
}

// The club world: a level with its game timer, time management, calendar and the simulation component.
bool PlayFromClubWorld(const ZrFormationInformation& boxes, SeasonRun* run)
{
    ZrTestProviderScope providers;
    u32 squad = 0;
    if (!LoadCareer(boxes, &providers, &squad))
        return false;
    const ZrUserSquadData user = ZrSquadData(squad).GetUserSquadData();
    ZrRefPtr<ZrLevel> level = new ZrLevel();
    ZrRefPtr<ZrGameTimer> timer = new ZrGameTimer();
    ZrRefPtr<ZrTimeManagementComponent> time = new ZrTimeManagementComponent();
    time->SetGameTimer(timer.Get());
    ZrRefPtr<ZrScheduledEventManager> calendar = new ZrScheduledEventManager();
    if (!level->AttachComponent(time.Get()) || !level->AttachComponent(calendar.Get()))
        return false;
    auto setDate = [&](const ZrDate& date) {
        timer->SetStartDate(date);
        timer->SetDate(date);
        timer->GetDate();
        providers.m_pGame->m_kDate = date;
        providers.m_pGame->m_iSeasonYear = timer->GetSeasonYear();
    };
    setDate(ZrDate(2013, 7, 1, 10, 0));
    ZrRefPtr<ZrSimulationComponent> simulation = new ZrSimulationComponent();
    simulation->m_spCompetitionManager = ZrBenchNewManager().Detach();

    const auto start = std::chrono::steady_clock::now();
    bool ok = level->AttachComponent(simulation.Get());
    Dispatch();
    simulation->AddFixtureEvents();
    const u32 year = u32(timer->GetSeasonYear());
    const ZrDate last = timer->GetLastSeasonDate();
    for (ZrDate day = StartOfDay(timer->GetFirstSeasonDate()); !(last < day); day = Shifted(day, DAY)) {
        setDate(Shifted(day, 12 * 3600));
        simulation->UpdateSimulation(day);
        // Asked every day: a knockout round drawn on the way adds fixtures.
        if (UserMatchDays(user, year).count(day.Date())) {
            simulation->ProcessUserMatchOfTheDay();
            Deliver(&g_kEventGameEndOfMatchDay);
            ++run->m_uUserMatches;
        } else {
            Deliver(&g_kEventGameEndOfPlaygroundDay);
        }
        Deliver(&g_kEventGameStartOfPlaygroundDay);
        ++run->m_uDays;
    }
    simulation->SimulateUntilLastSeasonDate();
    run->m_fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    level->DetachAllComponents(false);
    Dispatch();
    return ok && run->m_uUserMatches > 0;
}

// The same season with the division manager alone, in the order the component calls it.
bool PlayDirect(const ZrFormationInformation& boxes, SeasonRun* run)
{
    ZrTestProviderScope providers;
    u32 squad = 0;
    if (!LoadCareer(boxes, &providers, &squad))
        return false;
    const ZrSquadData user(squad);
    ZrRefPtr<ZrDivisionManager> manager = ZrBenchNewManager();

    const auto start = std::chrono::steady_clock::now();
    constexpr u32 year = 2013;
    manager->ApplySquadTransfers(year - 1);
    bool ok = manager->StartSeason(year);
    ZrDbRowVector matches;
    user.GetUserSquadData().GetSeasonMatches(year, &matches);
    // The season is played for the division of the user's next match, from a week before its first match there.
    ZrDivisionData league;
    if (matches.empty() || !user.GetDivisionOfNextMatch(&league))
        return false;
    ZrDate first;
    for (const ZrDbRowRef& row : matches) {
        const ZrDbRowRef calendar = Matches::GetCalendar(row.m_uRecord);
        if (ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord == league.GetRecord()) {
            first = Shifted(Matches::GetDate(row.m_uRecord), -WEEK);
            break;
        }
    }
    ZrDate last;
    manager->ComputeLastSeasonDate(user, first, last);
    // The national cup of the user's nation, drawn as the club world draws it.
    ZrDbRowVector cups;
    ZrDivisionsDataTable* divisions = ZrDivisionsDataTable::GetBound();
    for (u32 slot = 0; slot < divisions->GetRowCount(); ++slot) {
        const ZrDbRowRef row = divisions->GetRowAt(slot);
        if (!row.IsEmpty() && ZrDivisionsDataTable::GetNation(row.m_uRecord).m_uRecord == user.GetNation().m_uRecord &&
            ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) == ZrDivision::TYPE_GAME_OVER)
            cups.push_back(row);
    }
    if (cups.size() >= 2) {
        std::vector<ZrSquadData> squads;
        ZrDivisionData::CollectFilteredRows(ZrDivisionData(cups[0].m_uRecord), &squads);
        if (!squads.empty())
            ZrShuffleRandom::Shuffle(squads.data(), u32(squads.size()));
        manager->GenerateCompetition(user, squads, first);
    }
    do {
        manager->SimulateMatchesBefore(first);
    } while (manager->ApplyRulesOfCompletedRounds());
    for (ZrDate day = StartOfDay(Shifted(first, -DAY)); !(last < day); day = Shifted(day, DAY)) {
        manager->SimulationStep(day);
        manager->ApplyRulesOfCompletedRounds();
        // Asked every day, as in the club world.
        matches.clear();
        user.GetUserSquadData().GetSeasonMatches(year, &matches);
        const bool matchDay = std::any_of(matches.begin(), matches.end(), [&](const ZrDbRowRef& row) {
            return Matches::GetDate(row.m_uRecord).Date() == day.Date();
        });
        if (matchDay) {
            for (const ZrDbRowRef& row : matches) {
                if (Matches::GetDate(row.m_uRecord).Date() != day.Date())
                    continue;
                const ZrDbRowRef calendar = Matches::GetCalendar(row.m_uRecord);
                ZrDivision* division = manager->FindDivision(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord));
                if (division && division->GetMatchSimulator()) {
                    ZrMatchSimulator::UserMatchSummary summary;
                    summary.m_kMatch = row;
                    summary.m_kHome = ZrSquadData(Matches::GetSquadHome(row.m_uRecord).m_uRecord);
                    summary.m_kAway = ZrSquadData(Matches::GetSquadAway(row.m_uRecord).m_uRecord);
                    summary.m_kDate = Matches::GetDate(row.m_uRecord);
                    summary.m_uDay = Matches::GetDay(row.m_uRecord);
                    division->GetMatchSimulator()->ProcessUserMatch(summary, false);
                }
            }
            do {
                manager->SimulateMatchesBefore(Shifted(day, DAY));
            } while (manager->ApplyRulesOfCompletedRounds());
            ++run->m_uUserMatches;
        }
        ++run->m_uDays;
    }
    do {
        manager->SimulateMatchesBefore(last);
    } while (manager->ApplyRulesOfCompletedRounds());
    run->m_fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    manager->ClearDivisions();
    return ok && run->m_uUserMatches > 0;
}

void BM_SeasonFromClubWorld(benchmark::State& state)
{
    ZrStartObjectModelForTests();
    ZrTestStartDataModel();
    // After the start: a scope that made the manager would destroy the running system's one at its end, and every
    // benchmark after this one would find none.
    ZrTestEventsScope events;
    ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 20130);
    // Fixed seeds (a seed setting left alone draws from the clock): both drives play the same season.
    std::vector<i32> savedSeeds;
    u32 index = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext(), ++index) {
        if (!r->GetSeedSetting())
            continue;
        savedSeeds.push_back(*r->GetSeedSetting());
        *r->GetSeedSetting() = static_cast<i32>(20131 + index);
    }
    const ZrString16 savedScript = ZrSettings::GetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT");
    ZrString16 aging;
    aging.FromUtf8(BTV_WORLD_DIR "/../Scripts/TransferMarket/PlayerAging.lua");
    ZrSettings::SetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT", aging);
    ZrFormationInformation boxes;
    ZrRefPtr<ZrXmlNode> config = ZrBenchXml("Scripts/Simulation/Configuration.xml");
    ZrRefPtr<ZrXmlNode> boxesRoot = ZrBenchXml("Scripts/Formation/FormationBoxes.xml");
    if (!config || !ZrSimulationConfig::Instance()->LoadRoot(config.Get()) || !boxesRoot ||
        !boxes.ParseRoot(boxesRoot.Get())) {
        state.SkipWithError("the game's configuration or pitch boxes did not load");
        return;
    }
    // The user's fixtures become events of the list the events folder names.
    ZrXmlScheduledEventManager::LuaScheduledEventSpecification spec;
    spec.m_strListName = ZrString16(u"UserMatches");
    spec.m_strEventName = ZrString16(u"UserMatch");
    spec.m_strScriptName = ZrString16(u"Match.lua");
    spec.m_strScriptFunction = ZrString16(u"OnUserMatch");
    spec.m_strTargetType = ZrString16(u"Entity");
    ZrXmlScheduledEventManager::Instance().AddSpecification(spec);

    SeasonRun club, direct;
    for (auto _ : state) {
        // Alternating, so that a change of the machine's load falls on both.
        for (u32 round = 0; round < 4; ++round) {
            const bool ok = round % 2 ? PlayFromClubWorld(boxes, &club) : PlayDirect(boxes, &direct);
            if (!ok) {
                state.SkipWithError("a season did not play");
                break;
            }
        }
    }
    ZrXmlScheduledEventManager::Instance().Clear();
    size_t k = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
        if (r->GetSeedSetting() && k < savedSeeds.size())
            *r->GetSeedSetting() = savedSeeds[k++];
    ZrSettings::SetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT", savedScript);
    state.counters["club_s"] = club.m_fSeconds / 2.0 / double(state.iterations());
    state.counters["direct_s"] = direct.m_fSeconds / 2.0 / double(state.iterations());
    state.counters["club_vs_direct"] = direct.m_fSeconds > 0.0 ? club.m_fSeconds / direct.m_fSeconds : 0.0;
    state.counters["user_matches"] = club.m_uUserMatches / 2.0 / double(state.iterations());
    state.counters["user_matches_direct"] = direct.m_uUserMatches / 2.0 / double(state.iterations());
    state.counters["days"] = club.m_uDays / 2.0 / double(state.iterations());
}
BENCHMARK(BM_SeasonFromClubWorld)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
