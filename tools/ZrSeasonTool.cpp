// ZrSeasonTool: the zrseason command; plays whole seasons of a generated world and prints how they went, so that the
// season engine's faults and the bundled configuration's realism can be checked again after any change.
//
// zrseason DESCRIPTION.xml SEED... [--scale K]
// For each seed: the world of the description at K times its nations (zrworld's images, made in memory), its 2013
// season played day by day as the career plays it, the transfer window and the start of the 2014 season. Prints per
// seed the matches played, the CPU time per match, the statistics rows per match, the cup ties left unplayed, the
// squads with a shirt number twice and the error lines logged; then the realism table of the first leagues, pooled
// over the seeds, with the simulator's bundled settings (gamedata/Settings/Btv/Application/Simulation.xml). Exits 1
// when a season did not finish or a check failed.
// With --save-at MM-DD each season is played a second time, saved on that day (the Main image and the season
// record) and loaded into a fresh database, and the Main images after the window and at the next season's start are
// compared with the uninterrupted run's.
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "season/ZrSeasonRecord.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataImages.h"
#include "tools/ZrBenchWorld.h"
#include "tools/ZrToolFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Matches = ZrCalendarMatchesDataTable;
using Stats = ZrMatchesStatisticsDataTable;
using Standings = ZrSquadsGroupsDataTable;

constexpr u32 YEAR = 2013;
const char* const SEED_SETTINGS[] = {"RANDOMIZER_BTV",    "RANDOMIZER_GAME", "RANDOMIZER_MATCH",
                                     "RANDOMIZER_ENGINE", "RANDOMIZER_GAMEPLAY", "RANDOMIZER_SIMULATION",
                                     "RANDOMIZER_DATA",   "RANDOMIZER_AI",   "RANDOMIZER_SCRIPT",
                                     "RANDOMIZER_SHUFFLE"};

// The first leagues' figures of one or more seasons.
struct Realism
{
    u64 m_uMatches = 0;
    u64 m_uGoals = 0;
    u64 m_uHomeWins = 0;
    u64 m_uDraws = 0;
    u64 m_uYellows = 0;
    u64 m_uDismissals = 0;
    u64 m_uInjuries = 0;
    f64 m_fChampionPointsPerMatch = 0.0;
    u32 m_uLeagues = 0;

    void Add(const Realism& o)
    {
        m_uMatches += o.m_uMatches;
        m_uGoals += o.m_uGoals;
        m_uHomeWins += o.m_uHomeWins;
        m_uDraws += o.m_uDraws;
        m_uYellows += o.m_uYellows;
        m_uDismissals += o.m_uDismissals;
        m_uInjuries += o.m_uInjuries;
        m_fChampionPointsPerMatch += o.m_fChampionPointsPerMatch;
        m_uLeagues += o.m_uLeagues;
    }
};

struct SeasonReport
{
    u32 m_uPlayed = 0;
    u32 m_uUnplayed = 0;
    u64 m_uStatisticsRows = 0;
    f64 m_fCpuSeconds = 0.0;
    u32 m_uUnplayedTies = 0;
    u32 m_uSharedShirts = 0;
    u32 m_uErrors = 0;
    bool m_bFinished = false;
    bool m_bNextSeason = false;
    Realism m_kRealism;
    std::string m_strEndImage;
    std::string m_strWindowImage;
    std::string m_strNextImage;
};

std::string MainImage()
{
    ZrMemStream image;
    if (!ZrDataDatabase::Instance()->GetMainDb()->Save(&image))
        return std::string();
    return std::string(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetSize()));
}

// Saves the Main image and the season record, then loads both into a fresh database and manager, as a game saved
// and loaded again does; false when a step fails.
bool SaveAndLoad(const ZrBenchWorldImages& images, ZrRefPtr<ZrDivisionManager>* manager)
{
    ZrMemStream record;
    if (!ZrSeasonRecord::Save(**manager, &record))
        return false;
    ZrBenchWorldImages saved = images;
    saved.m_astrBytes[ZrDataSchema::DATABASE_MAIN] = MainImage();
    const std::string recordBytes(reinterpret_cast<const char*>(record.GetData()), size_t(record.GetSize()));
    (*manager)->ClearDivisions();
    *manager = nullptr;
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    if (!ZrBenchLoadAndBind(saved))
        return false;
    *manager = ZrBenchNewManager();
    ZrMemStream back(recordBytes.data(), recordBytes.size());
    return ZrSeasonRecord::Load(manager->Get(), &back);
}

f64 CpuSeconds()
{
    return f64(std::clock()) / f64(CLOCKS_PER_SEC);
}

// Each nation's league of the highest importance.
std::set<u32> FirstLeagues(const ZrDivisionManager& manager)
{
    std::map<u32, u32> best;
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        const u32 d = manager.GetDivisionAt(i)->m_kDivisionData.GetRecord();
        if (!d || ZrDivisionsDataTable::GetDivisionType(d) != ZrDivision::TYPE_LEAGUE)
            continue;
        const u32 nation = ZrDivisionsDataTable::GetNation(d).m_uRecord;
        auto at = best.find(nation);
        if (at == best.end() || ZrDivisionsDataTable::GetObjectiveImportance(d) >
                                    ZrDivisionsDataTable::GetObjectiveImportance(at->second))
            best[nation] = d;
    }
    std::set<u32> out;
    for (const auto& [nation, division] : best)
        out.insert(division);
    return out;
}

void MeasureLeague(const ZrDivision& division, Realism* realism)
{
    ZrDbRowVector matches;
    Matches::SelectByCalendar(division.GetCalendar(), &matches);
    for (const ZrDbRowRef& m : matches) {
        if (!ZrCalendarMatchData(m.m_uRecord).IsPlayed())
            continue;
        const u32 h = Matches::GetHomeScore(m.m_uRecord), a = Matches::GetAwayScore(m.m_uRecord);
        ++realism->m_uMatches;
        realism->m_uGoals += h + a;
        realism->m_uHomeWins += h > a;
        realism->m_uDraws += h == a;
        ZrDbRowVector stats;
        ZrCalendarMatchData(m.m_uRecord).GetStatistics(&stats);
        std::map<u32, u32> bookings;
        for (const ZrDbRowRef& s : stats) {
            switch (Stats::GetAction(s.m_uRecord)) {
            case ZrCalendarMatchData::ACTION_YELLOW_CARD:
                ++realism->m_uYellows;
                // A second booking is a dismissal.
                if (++bookings[Stats::GetPlayer(s.m_uRecord).m_uRecord] == 2)
                    ++realism->m_uDismissals;
                break;
            case ZrCalendarMatchData::ACTION_RED_CARD:
                ++realism->m_uDismissals;
                break;
            case ZrCalendarMatchData::ACTION_INJURY:
                ++realism->m_uInjuries;
                break;
            default:
                break;
            }
        }
    }
    ZrDbRowVector standings;
    ZrDataQuery(Standings::GetBound()).EqualYear(Standings::COLUMN_YEAR, YEAR).Select(&standings);
    u32 bestPoints = 0, bestGames = 1;
    for (const ZrDbRowRef& s : standings) {
        const ZrDbRowRef group = Standings::GetGroup(s.m_uRecord);
        const ZrDbRowRef round = group.IsEmpty() ? ZrDbRowRef{0, 0} : ZrGroupsDataTable::GetRound(group.m_uRecord);
        if (round.IsEmpty() ||
            ZrRoundsDataTable::GetDivision(round.m_uRecord).m_uRecord != division.m_kDivisionData.GetRecord())
            continue;
        const u32 games = Standings::GetWin(s.m_uRecord) + Standings::GetDraw(s.m_uRecord) +
                          Standings::GetLose(s.m_uRecord);
        if (Standings::GetPoint(s.m_uRecord) > bestPoints) {
            bestPoints = Standings::GetPoint(s.m_uRecord);
            bestGames = games ? games : 1;
        }
    }
    realism->m_fChampionPointsPerMatch += f64(bestPoints) / f64(bestGames);
    ++realism->m_uLeagues;
}

// Ties of two squads in a round that was reached (one of its groups holds squads) that got no match.
u32 CountUnplayedTies(const ZrDivisionManager& manager)
{
    u32 unplayed = 0;
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        const ZrDivision* division = manager.GetDivisionAt(i);
        const u32 d = division->m_kDivisionData.GetRecord();
        const u8 type = d ? ZrDivisionsDataTable::GetDivisionType(d) : 0;
        if (type != ZrDivisionData::TYPE_NATIONAL_CUP && type != ZrDivisionData::TYPE_EUROPEAN_CUP)
            continue;
        ZrDbRowVector matches;
        Matches::SelectByCalendar(division->GetCalendar(), &matches);
        std::map<u32, u32> matchesOfGroup;
        for (const ZrDbRowRef& m : matches)
            ++matchesOfGroup[Matches::GetGroup(m.m_uRecord).m_uRecord];
        std::vector<ZrRoundData> rounds;
        division->m_kDivisionData.GetRounds(&rounds);
        for (const ZrRoundData& round : rounds) {
            ZrDbRowVector groups;
            ZrDivisionData::GetGroupsOfRound(round.GetRow(), &groups);
            for (const ZrDbRowRef& group : groups) {
                const u32 squads = ZrDataQuery(Standings::GetBound())
                                       .Equal(Standings::COLUMN_GROUP, group)
                                       .EqualYear(Standings::COLUMN_YEAR, YEAR)
                                       .Count();
                if (squads >= 2 && matchesOfGroup[group.m_uRecord] == 0) {
                    std::printf("  unplayed: %s, round %s, group %s (%u squads)\n", division->m_szDivisionLabel.CStr(),
                                ZrToUtf8(ZrRoundsDataTable::GetName(round.GetRecord())).CStr(),
                                ZrToUtf8(ZrGroupsDataTable::GetName(group.m_uRecord)).CStr(), squads);
                    ++unplayed;
                }
            }
        }
    }
    return unplayed;
}

u32 CountSharedShirts()
{
    ZrDataTable* squads = ZrSquadsDataTable::GetBound();
    u32 shared = 0;
    for (u32 i = 0; i < squads->GetRowCount(); ++i) {
        const ZrDbRowRef row = squads->GetRowAt(i);
        if (row.IsEmpty())
            continue;
        ZrPlayerList players;
        ZrSquadData(row.m_uRecord).GetPlayers(players);
        std::set<u32> numbers;
        bool twice = false;
        for (const ZrPlayerData& p : players)
            twice = !numbers.insert(p.GetShirtNumber()).second || twice;
        shared += twice;
    }
    return shared;
}

bool PlaySeason(const ZrBenchWorldImages& images, const ZrDate* saveAt, SeasonReport* report)
{
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    if (!ZrBenchLoadAndBind(images))
        return false;
    ZrRandomizer::SeedAll();
    const u32 errorsBefore = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrDivisionManager> manager = ZrBenchNewManager();
    const f64 start = CpuSeconds();
    if (!manager->StartSeason(YEAR))
        return false;
    ZrDate day(YEAR, 7, 1);
    const ZrDate window(YEAR + 1, 6, 30);
    while (day < window && !ZrBenchSeasonFinished(*manager)) {
        if (saveAt && day.IsSameDay(*saveAt) && !SaveAndLoad(images, &manager)) {
            std::fprintf(stderr, "zrseason: the season saved half-way did not load\n");
            return false;
        }
        ZrBenchPlayDay(manager.Get(), &day);
    }
    f64 seconds = CpuSeconds() - start;
    report->m_bFinished = ZrBenchSeasonFinished(*manager);

    const std::set<u32> firstLeagues = FirstLeagues(*manager);
    for (u32 i = 0; i < manager->GetDivisionCount(); ++i) {
        const ZrDivision* division = manager->GetDivisionAt(i);
        ZrDbRowVector matches;
        Matches::SelectByCalendar(division->GetCalendar(), &matches);
        for (const ZrDbRowRef& m : matches) {
            const bool played = ZrCalendarMatchData(m.m_uRecord).IsPlayed();
            report->m_uPlayed += played;
            report->m_uUnplayed += !played;
            if (!played) {
                const ZrDate date = Matches::GetDate(m.m_uRecord);
                std::printf("  unplayed: %s, match of %04u-%02u-%02u\n", division->m_szDivisionLabel.CStr(),
                            date.GetYear(), u32(date.GetMonth()), date.GetMonthDay());
            }
        }
        if (firstLeagues.count(division->m_kDivisionData.GetRecord()))
            MeasureLeague(*division, &report->m_kRealism);
    }
    report->m_uStatisticsRows = Stats::GetBound()->GetLiveRowCount();
    report->m_uUnplayedTies = CountUnplayedTies(*manager);

    // The window and the next season's start.
    report->m_strEndImage = MainImage();
    const f64 windowStart = CpuSeconds();
    ZrBenchRunWindow(window, YEAR);
    manager->ApplySquadTransfers(YEAR);
    seconds += CpuSeconds() - windowStart;
    report->m_strWindowImage = MainImage();
    const f64 nextStart = CpuSeconds();
    report->m_bNextSeason = manager->StartSeason(YEAR + 1);
    seconds += CpuSeconds() - nextStart;
    report->m_strNextImage = MainImage();
    report->m_fCpuSeconds = seconds;
    report->m_uSharedShirts = CountSharedShirts();
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, errorsBefore);
    for (char c : errors)
        report->m_uErrors += c == '\n';
    if (!errors.empty())
        std::printf("  errors logged (last lines):\n%s", errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0)
                                                                .c_str());
    manager->ClearDivisions();
    return true;
}

void PrintRealism(const Realism& r)
{
    const f64 n = r.m_uMatches ? f64(r.m_uMatches) : 1.0;
    std::printf("realism of the first leagues (%llu matches, %u league seasons)\n", (unsigned long long)r.m_uMatches,
                r.m_uLeagues);
    std::printf("  %-32s %8s   %s\n", "figure", "value", "real top leagues");
    std::printf("  %-32s %8.2f   2.5-3.0\n", "goals per match", f64(r.m_uGoals) / n);
    std::printf("  %-32s %7.1f%%   43-47%%\n", "home wins", 100.0 * f64(r.m_uHomeWins) / n);
    std::printf("  %-32s %7.1f%%   22-28%%\n", "draws", 100.0 * f64(r.m_uDraws) / n);
    std::printf("  %-32s %8.2f   3-4.5\n", "yellow cards per match", f64(r.m_uYellows) / n);
    std::printf("  %-32s %8.2f   0.1-0.2\n", "dismissals per match", f64(r.m_uDismissals) / n);
    std::printf("  %-32s %8.2f   0.3-1.0\n", "injuries per match", f64(r.m_uInjuries) / n);
    std::printf("  %-32s %8.2f   2.0-2.5\n", "champion's points per match",
                r.m_uLeagues ? r.m_fChampionPointsPerMatch / f64(r.m_uLeagues) : 0.0);
}

bool ParseNumber(const char* text, u32* value)
{
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || v > 0x7FFFFFFFull || text[0] == '-')
        return false;
    *value = u32(v);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    ZrDate saveAt;
    bool resume = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--save-at") != 0)
            continue;
        u32 month = 0, day = 0;
        if (std::sscanf(argv[i + 1], "%u-%u", &month, &day) != 2 || month < 1 || month > 12 || day < 1 || day > 31) {
            std::fprintf(stderr, "zrseason: --save-at takes MM-DD\n");
            return 2;
        }
        saveAt = ZrDate(month >= 7 ? YEAR : YEAR + 1, month, day);
        resume = true;
        for (int k = i; k + 2 < argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
        break;
    }
    u32 scale = 1;
    if (argc >= 4 && std::strcmp(argv[argc - 2], "--scale") == 0) {
        if (!ParseNumber(argv[argc - 1], &scale) || scale == 0) {
            std::fprintf(stderr, "zrseason: the scale must be a whole number from 1\n");
            return 2;
        }
        argc -= 2;
    }
    std::vector<u32> seeds;
    for (int i = 2; i < argc; ++i) {
        u32 seed = 0;
        if (!ParseNumber(argv[i], &seed)) {
            std::fprintf(stderr, "zrseason: %s is no seed\n", argv[i]);
            return 2;
        }
        seeds.push_back(seed);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: zrseason DESCRIPTION.xml SEED... [--scale K] [--save-at MM-DD]\n");
        return 2;
    }
    ZrTestStartDataModel();
    // The simulator's tuning as the game bundles it.
    ZrString16 tuning;
    tuning.FromUtf8(BTV_WORLD_DIR "/../Settings/Btv/Application/Simulation.xml");
    if (!ZrSettingsLoader::Load(ZrPath(tuning), ZrSettings::RIGHTS_CONFIG)) {
        std::fprintf(stderr, "zrseason: the bundled simulation settings did not load\n");
        return 1;
    }
    ZrFormationInformation boxes;
    if (!ZrBenchLoadSimulationData(&boxes)) {
        std::fprintf(stderr, "zrseason: the game's configuration or pitch boxes did not load\n");
        return 1;
    }
    std::string description;
    if (!ZrToolReadFile(argv[1], &description) || description.empty()) {
        std::fprintf(stderr, "zrseason: cannot read %s\n", argv[1]);
        return 1;
    }
    Realism pooled;
    bool sound = true;
    for (u32 seed : seeds) {
        for (const char* setting : SEED_SETTINGS)
            ZrSettings::SetInt(setting, 1, i32(seed));
        ZrBenchWorldImages images;
        if (!ZrBenchMakeWorld(scale, boxes, &images, seed, description)) {
            std::fprintf(stderr, "zrseason: the world of seed %u was not made\n", seed);
            return 1;
        }
        SeasonReport report;
        if (!PlaySeason(images, nullptr, &report)) {
            std::fprintf(stderr, "zrseason: the season of seed %u did not start\n", seed);
            return 1;
        }
        const f64 matches = report.m_uPlayed ? f64(report.m_uPlayed) : 1.0;
        std::printf("seed %u, scale %u: %u matches played, %u unplayed, %s, next season %s\n", seed, scale,
                    report.m_uPlayed, report.m_uUnplayed, report.m_bFinished ? "finished" : "NOT FINISHED",
                    report.m_bNextSeason ? "started" : "NOT STARTED");
        std::printf("  %.1f us CPU per match (window and season change included), %.1f statistics rows per match\n",
                    report.m_fCpuSeconds * 1e6 / matches, f64(report.m_uStatisticsRows) / matches);
        std::printf("  %u unplayed cup ties, %u squads with a shirt number twice, %u error lines\n",
                    report.m_uUnplayedTies, report.m_uSharedShirts, report.m_uErrors);
        sound = sound && report.m_bFinished && report.m_bNextSeason && report.m_uUnplayed == 0 &&
                report.m_uUnplayedTies == 0 && report.m_uSharedShirts == 0 && report.m_uErrors == 0;
        pooled.Add(report.m_kRealism);
        if (resume) {
            SeasonReport resumed;
            const bool played = PlaySeason(images, &saveAt, &resumed);
            const bool end = played && resumed.m_strEndImage == report.m_strEndImage;
            const bool window = played && resumed.m_strWindowImage == report.m_strWindowImage;
            const bool next = played && resumed.m_strNextImage == report.m_strNextImage;
            std::printf("  saved on %02u-%02u and loaded: Main image at the season's end %s, after the window %s, at "
                        "the next season's start %s\n",
                        u32(saveAt.GetMonth()), saveAt.GetMonthDay(), end ? "identical" : "DIFFERENT",
                        window ? "identical" : "DIFFERENT", next ? "identical" : "DIFFERENT");
            sound = sound && end && window && next;
        }
    }
    PrintRealism(pooled);
    return sound ? 0 : 1;
}
