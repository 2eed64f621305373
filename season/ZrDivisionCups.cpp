// ZrDivisionCups: the cup draws of a division's season (national cup, continental cup, four-squad stage) and the
// check of the cup content those draws rely on. Sections: 1. settings  2. entrants and orders  3. draws
// 4. content check.
#include "season/ZrDivision.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <algorithm>

//-----------------------------------------------------------------------------
// 1. Settings
//-----------------------------------------------------------------------------

ZR_SETTING_UINT(g_uSimulationGameTimerStartYear, "ZR_SIMULATION_GAME_TIMER_START_YEAR", ZrSettings::CATEGORY_TUNABLE,
                2013);
ZR_SETTING_UINT(g_uSimulationDivisionToPlay, "ZR_SIMULATION_DIVISION_TO_PLAY", ZrSettings::CATEGORY_TUNABLE, 0);

namespace
{
using CupMatches = ZrCalendarMatchesDataTable;

// The draw slot K of a two-feeder national cup goes to the group at position s_auCupGroupIndex[K].
ZR_SETTING_UINT(s_uCupGroupIndex1, "ZR_DATA_GROUP_INDEX_1", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uCupGroupIndex2, "ZR_DATA_GROUP_INDEX_2", ZrSettings::CATEGORY_TUNABLE, 14);
ZR_SETTING_UINT(s_uCupGroupIndex3, "ZR_DATA_GROUP_INDEX_3", ZrSettings::CATEGORY_TUNABLE, 10);
ZR_SETTING_UINT(s_uCupGroupIndex4, "ZR_DATA_GROUP_INDEX_4", ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_UINT(s_uCupGroupIndex5, "ZR_DATA_GROUP_INDEX_5", ZrSettings::CATEGORY_TUNABLE, 4);
ZR_SETTING_UINT(s_uCupGroupIndex6, "ZR_DATA_GROUP_INDEX_6", ZrSettings::CATEGORY_TUNABLE, 8);
ZR_SETTING_UINT(s_uCupGroupIndex7, "ZR_DATA_GROUP_INDEX_7", ZrSettings::CATEGORY_TUNABLE, 12);
ZR_SETTING_UINT(s_uCupGroupIndex8, "ZR_DATA_GROUP_INDEX_8", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(s_uCupGroupIndex9, "ZR_DATA_GROUP_INDEX_9", ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UINT(s_uCupGroupIndex10, "ZR_DATA_GROUP_INDEX_10", ZrSettings::CATEGORY_TUNABLE, 13);
ZR_SETTING_UINT(s_uCupGroupIndex11, "ZR_DATA_GROUP_INDEX_11", ZrSettings::CATEGORY_TUNABLE, 9);
ZR_SETTING_UINT(s_uCupGroupIndex12, "ZR_DATA_GROUP_INDEX_12", ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_UINT(s_uCupGroupIndex13, "ZR_DATA_GROUP_INDEX_13", ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_UINT(s_uCupGroupIndex14, "ZR_DATA_GROUP_INDEX_14", ZrSettings::CATEGORY_TUNABLE, 11);
ZR_SETTING_UINT(s_uCupGroupIndex15, "ZR_DATA_GROUP_INDEX_15", ZrSettings::CATEGORY_TUNABLE, 15);
ZR_SETTING_UINT(s_uCupGroupIndex16, "ZR_DATA_GROUP_INDEX_16", ZrSettings::CATEGORY_TUNABLE, 1);

constexpr u32 CUP_DRAW_SLOTS = 16;
constexpr u32 CUP_CONTINENTAL_DIVISION_TO_PLAY = 3;
constexpr i64 CUP_SECONDS_PER_WEEK = 604800;

// Read at each draw, so that a changed setting counts from the next season on.
void ReadCupGroupIndex(u32 out[CUP_DRAW_SLOTS])
{
    const u32* const values[CUP_DRAW_SLOTS] = {
        &s_uCupGroupIndex1,  &s_uCupGroupIndex2,  &s_uCupGroupIndex3,  &s_uCupGroupIndex4,
        &s_uCupGroupIndex5,  &s_uCupGroupIndex6,  &s_uCupGroupIndex7,  &s_uCupGroupIndex8,
        &s_uCupGroupIndex9,  &s_uCupGroupIndex10, &s_uCupGroupIndex11, &s_uCupGroupIndex12,
        &s_uCupGroupIndex13, &s_uCupGroupIndex14, &s_uCupGroupIndex15, &s_uCupGroupIndex16,
    };
    for (u32 k = 0; k < CUP_DRAW_SLOTS; ++k)
        out[k] = *values[k];
}

ZrDate CupDatePlusWeeks(const ZrDate& date, u32 weeks)
{
    ZrDate out = date;
    ZrDateDifference difference;
    difference.m_iSeconds = i64(weeks) * CUP_SECONDS_PER_WEEK;
    out.AddDifference(difference);
    return out;
}

// A squad's membership of a group for the year.
void PutSquadInGroup(const ZrSquadData& squad, const ZrDbRowRef& group, u32 year)
{
    ZrDataTable* table = ZrSquadsGroupsDataTable::GetBound();
    ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
    if (row.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision: no room for another squad group\n");
        return;
    }
    ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, year);
    ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, squad.GetRow());
    ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, group);
    ZrSquadsGroupsDataTable::SetAveragePerformance(row.m_uRecord, 0.0f);
}

ZrDbRowRef CreateCupMatch(const ZrDate& date, u8 day, const ZrDbRowRef& group, const ZrDbRowRef& calendar,
                          const ZrSquadData& home, const ZrSquadData& away)
{
    ZrDataTable* table = ZrCalendarMatchesDataTable::GetBound();
    ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
    if (row.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision: no room for another cup match\n");
        return row;
    }
    CupMatches::SetDate(row.m_uRecord, date);
    CupMatches::SetDay(row.m_uRecord, day);
    CupMatches::SetGroup(row.m_uRecord, group);
    CupMatches::SetCalendar(row.m_uRecord, calendar);
    CupMatches::SetSquadHome(row.m_uRecord, home.GetRow());
    CupMatches::SetSquadAway(row.m_uRecord, away.GetRow());
    return row;
}

// A knock-out tie of one leg on day 1.
void CreateCupTie(const ZrDate& date, const ZrDbRowRef& group, const ZrDbRowRef& calendar, const ZrSquadData& home,
                  const ZrSquadData& away)
{
    ZrDbRowRef row = CreateCupMatch(date, 1, group, calendar, home, away);
    if (row.IsEmpty())
        return;
    CupMatches::SetOtherLeg(row.m_uRecord, row);
    CupMatches::SetLeg(row.m_uRecord, 1);
    CupMatches::SetCouldGoToExtraTime(row.m_uRecord, true);
}
} // namespace

//-----------------------------------------------------------------------------
// 2. Entrants and orders
//-----------------------------------------------------------------------------

ZrDbRowRef ZrDivision::FindCup(const ZrDivisionData& division)
{
    const ZrDataTable* cups = ZrCupsDataTable::GetBound();
    if (!cups || !division.GetRecord())
        return {0, 0};
    const ZrString16 name = LocalizeText(ZrDivisionsDataTable::GetName(division.GetRecord()));
    for (u32 slot = 0, n = cups->GetRowCount(); slot < n; ++slot) {
        ZrDbRowRef row = cups->GetRowAt(slot);
        if (!row.IsEmpty() && ZrSameText(ZrCupsDataTable::GetName(row.m_uRecord), name))
            return row;
    }
    return {0, 0};
}

void ZrDivision::GetCupEntrantDivisions(const ZrDbRowRef& cup, std::vector<ZrDivisionData>* out)
{
    out->clear();
    if (cup.IsEmpty())
        return;
    ZrDbRowVector rows;
    ZrDataQuery(ZrDivisionsCupsDataTable::GetBound())
        .Equal(ZrDivisionsCupsDataTable::COLUMN_CUP, cup)
        .OrderBy(ZrDivisionsCupsDataTable::COLUMN_OBJECTIVE_IMPORTANCE, true)
        .OrderBy(ZrDivisionsCupsDataTable::COLUMN_TEAMS_PER_DIVISION, true)
        .Select(&rows);
    for (const ZrDbRowRef& row : rows) {
        const ZrDbRowRef division = ZrDivisionsCupsDataTable::GetDivision(row.m_uRecord);
        if (!division.IsEmpty())
            out->push_back(ZrDivisionData(division.m_uRecord));
    }
}

void ZrDivision::GetRoundGroups(const ZrDbRowRef& round, ZrDbRowVector* out)
{
    out->clear();
    if (round.IsEmpty())
        return;
    ZrDataQuery(ZrGroupsDataTable::GetBound())
        .Equal(ZrGroupsDataTable::COLUMN_ROUND, round)
        .OrderBy(ZrGroupsDataTable::COLUMN_OBJECTIVE_IMPORTANCE, true)
        .Select(out);
}

bool ZrDivision::UsesInitialCupOrder(u32 year)
{
    return year == g_uSimulationGameTimerStartYear || g_uSimulationDivisionToPlay != 0;
}

void ZrDivision::GetFeederOrder(const ZrDivisionData& feeder, u32 year, std::vector<ZrSquadData>* out)
{
    out->clear();
    if (UsesInitialCupOrder(year))
        feeder.GetSquadsByRating(out);
    else
        feeder.GetChartSquads(year - 1, out, this);
}

//-----------------------------------------------------------------------------
// 3. Draws
//-----------------------------------------------------------------------------

void ZrDivision::InitCup(const ZrDate& date)
{
    const u32 year = date.GetYear();
    const ZrDbRowRef cup = FindCup(m_kDivisionData);
    std::vector<ZrDivisionData> feeders;
    GetCupEntrantDivisions(cup, &feeders);
    if (feeders.empty())
        return; // nothing to draw; the content check names the missing rows
    const bool twoFeeders = feeders.size() >= 2;

    std::vector<ZrSquadData> first, second;
    GetFeederOrder(feeders[0], year, &first);
    if (twoFeeders)
        GetFeederOrder(feeders[1], year, &second);

    const u32 seeds = ZrCupsDataTable::GetSeeds(cup.m_uRecord);
    std::vector<ZrSquadData> seeded = first, pot;
    if (twoFeeders) {
        const size_t fromSecond = seeds > first.size() ? std::min<size_t>(seeds - first.size(), second.size()) : 0;
        seeded.insert(seeded.end(), second.begin(), second.begin() + fromSecond);
        const size_t potSize = std::min<size_t>(ZrCupsDataTable::GetRandomPot(cup.m_uRecord), second.size() - fromSecond);
        pot.assign(second.begin() + fromSecond, second.begin() + fromSecond + potSize);
        ZrShuffleRandom::Shuffle(pot.data(), u32(pot.size()));
    } else {
        ZrShuffleRandom::Shuffle(seeded.data(), u32(seeded.size()));
    }

    std::vector<ZrRoundData> rounds;
    m_kDivisionData.GetRounds(&rounds);
    ZrDbRowVector round0, round1;
    if (!rounds.empty())
        GetRoundGroups(rounds[0].GetRow(), &round0);
    if (rounds.size() > 1)
        GetRoundGroups(rounds[1].GetRow(), &round1);
    u32 index[CUP_DRAW_SLOTS];
    ReadCupGroupIndex(index);

    // Content that does not fit the draw loses the slots it cannot fill; nothing is read past a list.
    u32 skipped = 0;
    for (u32 k = 0; k < round0.size(); ++k) {
        const u32 slot = twoFeeders ? (k < CUP_DRAW_SLOTS ? index[k] : ~0u) : k;
        const bool fits = seeds > k && k < seeded.size() && seeds - 1 - k < seeded.size() && seeds - 1 - k != k &&
                          slot < round0.size() &&
                          (!twoFeeders || slot < round1.size());
        if (!fits) {
            ++skipped;
            continue;
        }
        const ZrSquadData& weak = seeded[seeds - 1 - k];
        const ZrSquadData& strong = seeded[k];
        const ZrDbRowRef& group0 = round0[slot];
        PutSquadInGroup(weak, group0, year);
        if (twoFeeders) {
            if (k < pot.size()) {
                PutSquadInGroup(pot[k], group0, year);
                CreateCupTie(date, group0, m_kCalendar, pot[k], weak);
            }
            PutSquadInGroup(strong, round1[slot], year);
        } else {
            PutSquadInGroup(strong, group0, year);
            CreateCupTie(date, group0, m_kCalendar, strong, weak);
        }
    }
    if (skipped)
        ZR_LOG_ERROR("ZrDivision::InitCup: %s: %u of %u draw slots do not fit the cup's content and stay empty\n",
                     m_szDivisionLabel.CStr(), skipped, u32(round0.size()));
    if (m_pkMatchSimulator)
        m_pkMatchSimulator->Enable();
}

void ZrDivision::InitEuroCup(const ZrDate& date)
{
    const u32 year = date.GetYear();
    const ZrDbRowRef cup = FindCup(m_kDivisionData);
    std::vector<ZrDivisionData> feeders;
    GetCupEntrantDivisions(cup, &feeders);
    if (feeders.empty())
        return;
    const u32 seeds = ZrCupsDataTable::GetSeeds(cup.m_uRecord);

    ZrDbRowVector entered;
    ZrDataQuery(ZrDivisionsSquadsDataTable::GetBound())
        .Equal(ZrDivisionsSquadsDataTable::COLUMN_DIVISION, m_kDivisionData.GetRow())
        .Select(&entered);
    for (const ZrDbRowRef& row : entered)
        if (ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            ZrDivisionsSquadsDataTable::SetActive(row.m_uRecord, false);

    std::vector<ZrSquadData> entrants;
    for (const ZrDivisionData& feeder : feeders) {
        std::vector<ZrSquadData> pool;
        if (ZrDivisionsDataTable::GetGameDivision(feeder.GetRecord()) == 1) {
            GetFeederOrder(feeder, year, &pool);
        } else {
            ZrDivisionData::CollectFilteredRows(feeder, &pool);
            ZrShuffleRandom::Shuffle(pool.data(), u32(pool.size()));
        }
        const ZrDbRowRef link = ZrDataQuery(ZrDivisionsCupsDataTable::GetBound())
                                    .Equal(ZrDivisionsCupsDataTable::COLUMN_CUP, cup)
                                    .Equal(ZrDivisionsCupsDataTable::COLUMN_DIVISION, feeder.GetRow())
                                    .First();
        if (link.IsEmpty())
            continue;
        const size_t take = std::min<size_t>(ZrDivisionsCupsDataTable::GetTeamsPerDivision(link.m_uRecord), pool.size());
        entrants.insert(entrants.end(), pool.begin(), pool.begin() + take);
    }
    if (g_uSimulationDivisionToPlay == CUP_CONTINENTAL_DIVISION_TO_PLAY && !entrants.empty()) {
        const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
        const ZrSquadData squad = user.IsNull() ? ZrSquadData() : user.GetSquad();
        if (!squad.IsNull()) {
            // A user's squad that qualified already moves to the front rather than playing in two groups.
            auto found = std::find_if(entrants.begin(), entrants.end(),
                                      [&](const ZrSquadData& s) { return s.GetRecord() == squad.GetRecord(); });
            if (found != entrants.end())
                std::swap(*found, entrants[0]);
            else
                entrants[0] = squad;
        }
    }

    // Three pots, each shuffled in place.
    const size_t pot1 = std::min<size_t>(seeds, entrants.size());
    const size_t pot2 = std::min<size_t>(2 * size_t(seeds), entrants.size());
    ZrShuffleRandom::Shuffle(entrants.data(), u32(pot1));
    ZrShuffleRandom::Shuffle(entrants.data() + pot1, u32(pot2 - pot1));
    ZrShuffleRandom::Shuffle(entrants.data() + pot2, u32(entrants.size() - pot2));

    const u32 total = std::min<u32>(ZrDivisionsDataTable::GetTotSquads(m_kDivisionData.GetRecord()),
                                    u32(entrants.size()));
    for (u32 t = 0; t < total; ++t) {
        ZrDbRowRef row = ZrDataQuery(ZrDivisionsSquadsDataTable::GetBound())
                             .Equal(ZrDivisionsSquadsDataTable::COLUMN_DIVISION, m_kDivisionData.GetRow())
                             .Equal(ZrDivisionsSquadsDataTable::COLUMN_SQUAD, entrants[t].GetRow())
                             .First();
        if (row.IsEmpty()) {
            ZrDataTable* table = ZrDivisionsSquadsDataTable::GetBound();
            row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
            if (row.IsEmpty()) {
                ZR_LOG_ERROR("ZrDivision::InitEuroCup: %s: no room for another entrant\n", m_szDivisionLabel.CStr());
                break;
            }
            ZrDivisionsSquadsDataTable::SetDivision(row.m_uRecord, m_kDivisionData.GetRow());
            ZrDivisionsSquadsDataTable::SetSquad(row.m_uRecord, entrants[t].GetRow());
        }
        ZrDivisionsSquadsDataTable::SetActive(row.m_uRecord, true);
    }

    std::vector<ZrRoundData> rounds;
    m_kDivisionData.GetRounds(&rounds);
    ZrDbRowVector groups;
    if (!rounds.empty())
        GetRoundGroups(rounds[0].GetRow(), &groups);
    u32 skipped = 0;
    for (u32 i = 0; i < groups.size(); ++i) {
        if (i >= seeds || 2 * size_t(seeds) + i >= entrants.size()) {
            ++skipped;
            continue;
        }
        const ZrSquadData& a = entrants[i];
        const ZrSquadData& b = entrants[seeds + i];
        const ZrSquadData& c = entrants[2 * seeds + i];
        PutSquadInGroup(a, groups[i], year);
        PutSquadInGroup(b, groups[i], year);
        PutSquadInGroup(c, groups[i], year);
        ScheduleEuroCupGroup(groups[i], date, a, b, c);
    }
    if (skipped)
        ZR_LOG_ERROR("ZrDivision::InitEuroCup: %s: %u of %u groups find no entrant in each pot and stay empty\n",
                     m_szDivisionLabel.CStr(), skipped, u32(groups.size()));
    if (m_pkMatchSimulator)
        m_pkMatchSimulator->Enable();
}

void ZrDivision::ScheduleEuroCupGroup(const ZrDbRowRef& group, const ZrDate& date, const ZrSquadData& a,
                                      const ZrSquadData& b, const ZrSquadData& c)
{
    // Three pairs of matches; a pair's second match comes two weeks after its first, the next pair three weeks
    // after that.
    const ZrSquadData* const pairs[3][2][2] = {
        {{&a, &c}, {&c, &b}},
        {{&b, &a}, {&c, &a}},
        {{&b, &c}, {&a, &b}},
    };
    u32 week = 0;
    u8 day = 1;
    for (const auto& pair : pairs) {
        ZrDbRowRef legs[2];
        for (u32 leg = 0; leg < 2; ++leg) {
            legs[leg] = CreateCupMatch(CupDatePlusWeeks(date, week), day++, group, m_kCalendar, *pair[leg][0],
                                       *pair[leg][1]);
            week += leg == 0 ? 2 : 3;
            if (!legs[leg].IsEmpty()) {
                CupMatches::SetLeg(legs[leg].m_uRecord, u8(leg + 1));
                CupMatches::SetCouldGoToExtraTime(legs[leg].m_uRecord, false);
            }
        }
        if (legs[0].IsEmpty() || legs[1].IsEmpty())
            continue;
        CupMatches::SetOtherLeg(legs[0].m_uRecord, legs[1]);
        CupMatches::SetOtherLeg(legs[1].m_uRecord, legs[0]);
    }
}

void ZrDivision::ComputeCup(const ZrDate& date)
{
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(m_kDivisionData, &squads);
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(m_kDivisionData.GetActiveRound(), &groups);
    if (squads.size() < 4 || groups.size() < 2) {
        ZR_LOG_ERROR("ZrDivision::ComputeCup: %s: %u active squads and %u groups; the stage needs 4 and 2\n",
                     m_szDivisionLabel.CStr(), u32(squads.size()), u32(groups.size()));
        return;
    }
    const u32 year = date.GetYear();
    for (u32 k = 0; k < 2; ++k) {
        CreateCupMatch(date, 1, groups[k], m_kCalendar, squads[2 * k], squads[2 * k + 1]);
        PutSquadInGroup(squads[2 * k], groups[k], year);
        PutSquadInGroup(squads[2 * k + 1], groups[k], year);
    }
}

//-----------------------------------------------------------------------------
// 4. Content check
//-----------------------------------------------------------------------------

u32 ZrDivision::CheckCupContent(const ZrDivisionData& division)
{
    const u32 record = division.GetRecord();
    if (!record)
        return 0;
    const u8 type = ZrDivisionsDataTable::GetDivisionType(record);
    if (type != ZrDivisionData::TYPE_NATIONAL_CUP && type != ZrDivisionData::TYPE_EUROPEAN_CUP)
        return 0;
    const ZrString8 label = ZrDivisionsDataTable::GetLabel(record);
    const char* name = label.CStr();
    const ZrDbRowRef cup = FindCup(division);
    if (cup.IsEmpty()) {
        const ZrString8 localised = ZrNarrow(LocalizeText(ZrDivisionsDataTable::GetName(record)));
        ZR_LOG_ERROR("Content: division %s: no Cups row is named \"%s\"\n", name, localised.CStr());
        return 1;
    }
    std::vector<ZrDivisionData> feeders;
    GetCupEntrantDivisions(cup, &feeders);
    if (feeders.empty()) {
        ZR_LOG_ERROR("Content: division %s: no DivisionsCups row sends squads into its cup\n", name);
        return 1;
    }
    const u32 seeds = ZrCupsDataTable::GetSeeds(cup.m_uRecord);
    const u32 randomPot = ZrCupsDataTable::GetRandomPot(cup.m_uRecord);
    std::vector<ZrRoundData> rounds;
    division.GetRounds(&rounds);
    ZrDbRowVector round0, round1;
    if (!rounds.empty())
        GetRoundGroups(rounds[0].GetRow(), &round0);
    if (rounds.size() > 1)
        GetRoundGroups(rounds[1].GetRow(), &round1);
    const u32 groups0 = u32(round0.size());
    u32 problems = 0;
    if (groups0 == 0) {
        ZR_LOG_ERROR("Content: division %s: its first round has no group to draw into\n", name);
        ++problems;
    }

    if (type == ZrDivisionData::TYPE_NATIONAL_CUP) {
        std::vector<ZrSquadData> first, second;
        ZrDivisionData::CollectFilteredRows(feeders[0], &first);
        const bool twoFeeders = feeders.size() >= 2;
        if (groups0 > CUP_DRAW_SLOTS) {
            ZR_LOG_ERROR("Content: division %s: %u first-round groups, the draw has room for %u\n", name, groups0,
                         CUP_DRAW_SLOTS);
            ++problems;
        }
        if (seeds < 2 * groups0) {
            ZR_LOG_ERROR("Content: division %s: cup %u seeds cannot fill %u first-round groups with two squads each\n",
                         name, seeds, groups0);
            ++problems;
        }
        if (!twoFeeders) {
            if (first.size() < seeds) {
                ZR_LOG_ERROR("Content: division %s: its feeder has %u active squads, short of the cup's %u seeds\n",
                             name, u32(first.size()), seeds);
                ++problems;
            }
        } else {
            ZrDivisionData::CollectFilteredRows(feeders[1], &second);
            if (first.size() > seeds) {
                ZR_LOG_ERROR("Content: division %s: its first feeder's %u squads exceed the cup's %u seeds\n", name,
                             u32(first.size()), seeds);
                ++problems;
            } else if (second.size() < seeds - first.size() + randomPot) {
                ZR_LOG_ERROR("Content: division %s: its second feeder has %u squads, short of the %u the seeds and "
                             "the random pot take\n",
                             name, u32(second.size()), u32(seeds - first.size() + randomPot));
                ++problems;
            }
            if (rounds.size() < 2) {
                ZR_LOG_ERROR("Content: division %s: a cup of two feeders needs a second round\n", name);
                ++problems;
            }
            u32 index[CUP_DRAW_SLOTS];
            ReadCupGroupIndex(index);
            for (u32 k = 0; k < groups0 && k < CUP_DRAW_SLOTS; ++k) {
                if (index[k] >= groups0 || index[k] >= round1.size()) {
                    ZR_LOG_ERROR("Content: division %s: ZR_DATA_GROUP_INDEX_%u is %u, beyond the %u and %u groups "
                                 "of its first two rounds\n",
                                 name, k + 1, index[k], groups0, u32(round1.size()));
                    ++problems;
                    continue;
                }
                // Two slots drawn into one group leave another without its tie.
                for (u32 j = 0; j < k; ++j)
                    if (index[j] == index[k]) {
                        ZR_LOG_ERROR("Content: division %s: ZR_DATA_GROUP_INDEX_%u names group %u, as "
                                     "ZR_DATA_GROUP_INDEX_%u does\n",
                                     name, k + 1, index[k], j + 1);
                        ++problems;
                        break;
                    }
            }
        }
        return problems;
    }

    // The continental cup: each feeder's pool, the entrants the division holds and one entrant per pot and group.
    u32 entrants = 0;
    for (const ZrDivisionData& feeder : feeders) {
        std::vector<ZrSquadData> pool;
        ZrDivisionData::CollectFilteredRows(feeder, &pool);
        const ZrDbRowRef link = ZrDataQuery(ZrDivisionsCupsDataTable::GetBound())
                                    .Equal(ZrDivisionsCupsDataTable::COLUMN_CUP, cup)
                                    .Equal(ZrDivisionsCupsDataTable::COLUMN_DIVISION, feeder.GetRow())
                                    .First();
        const u32 wanted = link.IsEmpty() ? 0 : ZrDivisionsCupsDataTable::GetTeamsPerDivision(link.m_uRecord);
        if (pool.size() < wanted) {
            ZR_LOG_ERROR("Content: division %s: feeder %s has %u active squads, short of the %u it sends\n", name,
                         ZrDivisionsDataTable::GetLabel(feeder.GetRecord()).CStr(), u32(pool.size()), wanted);
            ++problems;
        }
        entrants += std::min<u32>(wanted, u32(pool.size()));
    }
    const u32 total = ZrDivisionsDataTable::GetTotSquads(record);
    if (entrants < total) {
        ZR_LOG_ERROR("Content: division %s: %u entrants, short of its %u squads\n", name, entrants, total);
        ++problems;
    }
    if (groups0 > seeds || entrants < 2 * seeds + groups0) {
        ZR_LOG_ERROR("Content: division %s: %u entrants and %u seeds cannot give each of %u groups one squad of "
                     "each pot\n",
                     name, entrants, seeds, groups0);
        ++problems;
    }
    return problems;
}
