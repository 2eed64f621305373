// ZrSquadGroupData and ZrMatchStatisticData: a squad's standing in one group and season (SquadsGroups row) and one
// event of one player in one match (MatchesStatistics row), with the tally of a match's events per side.
#include "data/ZrSquadGroupData.h"

#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrSimulationConfig.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrSquadGroupData, "ZrSquadGroupData", 3, 0, nullptr)
ZR_DATA_DEFINE_VALUE_CLASS(ZrMatchStatisticData, "ZrMatchStatisticData", 4, 0, nullptr)

ZrSquadData::MatchPerformance ZrSquadData::s_pMatchPerformance = &ZrSquadData::GetMatchPerformanceFromStatistics;

namespace
{
using Groups = ZrSquadsGroupsDataTable;
using Stats = ZrMatchesStatisticsDataTable;

bool NamesGroup(u32 record)
{
    const ZrDataTable* table = Groups::GetBound();
    return table && Groups::GetGroup(record).m_uRecord != 0 &&
           !ZrDataTable::IsNullCell(table->GetColumn(Groups::COLUMN_GROUP), record);
}

ZrDbRowRef NewGroupRow(u32 squad, u32 year, const ZrDbRowRef* group)
{
    Groups* table = Groups::GetBound();
    ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
    if (row.IsEmpty())
        return row;
    Groups::SetYear(row.m_uRecord, year);
    if (group)
        Groups::SetGroup(row.m_uRecord, *group);
    Groups::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
    return row;
}

void GroupsOfRound(const ZrDbRowRef& round, ZrDbRowVector* groups)
{
    groups->clear();
    if (!round.IsEmpty())
        ZrRoundsDataTable::GetGroupsOfRound(round, groups);
}
} // namespace

//-----------------------------------------------------------------------------
// ZrSquadGroupData
//-----------------------------------------------------------------------------

void ZrSquadGroupData::SetPoint(u8 value) const { Groups::SetPoint(m_pkRecord, value); }
void ZrSquadGroupData::SetWin(u8 value) const { Groups::SetWin(m_pkRecord, value); }
void ZrSquadGroupData::SetLose(u8 value) const { Groups::SetLose(m_pkRecord, value); }
void ZrSquadGroupData::SetDraw(u8 value) const { Groups::SetDraw(m_pkRecord, value); }
void ZrSquadGroupData::SetGoalsTaken(u8 value) const { Groups::SetGoalsTaken(m_pkRecord, value); }
void ZrSquadGroupData::SetGoalsScored(u8 value) const { Groups::SetGoalsScored(m_pkRecord, value); }
void ZrSquadGroupData::SetLastPerformance(f32 value) const { Groups::SetLastPerformance(m_pkRecord, value); }
void ZrSquadGroupData::SetAveragePerformance(f32 value) const { Groups::SetAveragePerformance(m_pkRecord, value); }

bool ZrSquadGroupData::HasGroup() const
{
    return m_pkRecord && NamesGroup(m_pkRecord);
}

ZrDivisionData ZrSquadGroupData::GetDivision() const
{
    if (!HasGroup())
        return ZrDivisionData();
    ZrDbRowRef round = ZrGroupsDataTable::GetRound(Groups::GetGroup(m_pkRecord).m_uRecord);
    return round.IsEmpty() ? ZrDivisionData() : ZrDivisionData(ZrRoundsDataTable::GetDivision(round.m_uRecord).m_uRecord);
}

void ZrSquadGroupData::GetOrCreate(const ZrDbRowRef& group, u32 year, const ZrSquadData& squad, ZrSquadGroupData* out)
{
    ZrDbRowRef found = ZrDataQuery(Groups::GetBound())
                           .Equal(Groups::COLUMN_SQUAD, squad.GetRow())
                           .Equal(Groups::COLUMN_GROUP, group)
                           .EqualYear(Groups::COLUMN_YEAR, year)
                           .First();
    // Several matching rows are an earlier fault; adding another at every call would only grow it.
    if (!found.IsEmpty()) {
        *out = ZrSquadGroupData(found.m_uRecord);
        return;
    }
    ZrDbRowRef row = NewGroupRow(squad.GetRecord(), year, &group);
    *out = ZrSquadGroupData(row.m_uRecord);
    if (row.IsEmpty())
        return;
    out->SetDraw(0);
    out->SetGoalsScored(0);
    out->SetGoalsTaken(0);
    out->SetLose(0);
    out->SetPoint(0);
    out->SetWin(0);
}

bool ZrSquadGroupData::InitForDivision(const ZrDivisionData& division, u32 year)
{
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(division, &squads);
    ZrDbRowVector groups;
    GroupsOfRound(division.GetActiveRound(), &groups);
    if (groups.size() > 1)
        return true;
    for (const ZrSquadData& squad : squads) {
        squad.ResetGroupPerformances(year);
        squad.HealAllPlayers();
        if (groups.size() == 1) {
            ZrSquadGroupData row;
            GetOrCreate(groups[0], year, squad, &row);
        }
    }
    return true;
}

bool ZrSquadGroupData::DeleteOfDivision(u32 year, const ZrDivisionData& division)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    Groups* table = Groups::GetBound();
    if (!data || !data->IsMainDbLoaded() || !table)
        return false;
    std::vector<ZrRoundData> rounds;
    division.GetRounds(&rounds);
    ZrDbRowVector entries;
    if (!division.IsNull())
        ZrDivisionsSquadsDataTable::SelectByDivision(division.GetRow(), &entries);
    for (const ZrRoundData& round : rounds) {
        ZrDbRowVector groups;
        GroupsOfRound(round.GetRow(), &groups);
        for (const ZrDbRowRef& group : groups) {
            for (const ZrDbRowRef& entry : entries) {
                ZrDbRowVector rows;
                ZrDataQuery(table)
                    .Equal(Groups::COLUMN_SQUAD, ZrDivisionsSquadsDataTable::GetSquad(entry.m_uRecord))
                    .Equal(Groups::COLUMN_GROUP, group)
                    .EqualYear(Groups::COLUMN_YEAR, year)
                    .Select(&rows);
                for (const ZrDbRowRef& row : rows)
                    table->DeleteRow(row);
            }
        }
    }
    return true;
}

void ZrSquadGroupData::AssignFromRows(const ZrDbRowVector& rows, std::vector<ZrSquadGroupData>* out)
{
    AssignWrappersFromRows<ZrSquadGroupData>(rows, *out);
}

//-----------------------------------------------------------------------------
// ZrSquadData's group rows
//-----------------------------------------------------------------------------

void ZrSquadData::GetOrCreateSquadGroup(ZrSquadGroupData* out, u32 year, const ZrDivisionData* division) const
{
    *out = ZrSquadGroupData();
    const bool general = !division || division->IsNull();
    const u64 key = u64(m_pkRecord) << 32 | (general ? 0u : division->GetRecord());
    const bool scoped = m_pkRecord && ZrSquadGroupRowsScope::IsOpen();
    if (scoped) {
        const ZrSquadGroupRow* kept = ZrSquadGroupRowsScope::Find(key);
        if (kept && kept->m_uYear == year) {
            *out = ZrSquadGroupData(kept->m_uRecord);
            return;
        }
    }
    const auto found = [&](const ZrDbRowRef& row) {
        *out = ZrSquadGroupData(row.m_uRecord);
        if (scoped)
            ZrSquadGroupRowsScope::Keep(key, ZrSquadGroupRow{year, row.m_uRecord});
    };
    ZrDbRowVector rows;
    if (m_pkRecord)
        Groups::SelectBySquad(GetRow(), &rows);
    if (general) {
        for (const ZrDbRowRef& row : rows) {
            if (!NamesGroup(row.m_uRecord)) {
                found(row);
                return;
            }
        }
        *out = ZrSquadGroupData(NewGroupRow(m_pkRecord, year, nullptr).m_uRecord);
        return;
    }
    ZrDbRowRef active = division->GetActiveRound();
    for (const ZrDbRowRef& row : rows) {
        if (!NamesGroup(row.m_uRecord) || (Groups::GetYear(row.m_uRecord) & 0xFFFF) != (year & 0xFFFF))
            continue;
        ZrDbRowRef round = ZrGroupsDataTable::GetRound(Groups::GetGroup(row.m_uRecord).m_uRecord);
        if (!active.IsEmpty() && round.m_uRecord == active.m_uRecord) {
            found(row);
            return;
        }
    }
    if (ZrDivisionsDataTable::GetDivisionType(division->GetRecord()) != ZrDivisionData::TYPE_LEAGUE) {
        GetOrCreateSquadGroup(out, year, nullptr);
        return;
    }
    ZrDbRowVector groups;
    GroupsOfRound(active, &groups);
    for (const ZrDbRowRef& group : groups)
        *out = ZrSquadGroupData(NewGroupRow(m_pkRecord, year, &group).m_uRecord);
}

void ZrSquadData::GetDivisions(std::vector<ZrDivisionData>* out) const
{
    out->clear();
    ZrDbRowVector rows;
    if (m_pkRecord)
        ZrDivisionsSquadsDataTable::SelectBySquad(GetRow(), &rows);
    for (const ZrDbRowRef& row : rows)
        if (ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            out->push_back(ZrDivisionData(ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord).m_uRecord));
}

void ZrSquadData::GetDivisionsOfType(std::vector<ZrDivisionData>* out, u32 type) const
{
    if (type > ZrDivisionData::TYPE_EUROPEAN_CUP)
        return;
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    for (const ZrDivisionData& d : divisions)
        if (!d.IsNull() && ZrDivisionsDataTable::GetDivisionType(d.GetRecord()) == type)
            out->push_back(d);
}

ZrDivisionData ZrSquadData::GetLeague() const
{
    std::vector<ZrDivisionData> leagues;
    GetDivisionsOfType(&leagues, ZrDivisionData::TYPE_LEAGUE);
    return leagues.empty() ? ZrDivisionData() : leagues[0];
}

void ZrSquadData::ResetGroupPerformances(u32 year) const
{
    ZrPlayerList players;
    GetPlayers(players);
    // The last of the four criteria stays, as the rows have one column for them all.
    for (const ZrPlayerData& p : players) {
        f32 rating = p.GetBestRoleRating(ZrSimulationConfig::CRITERION_TRIBUNE);
        p.SetLastPerformance(rating);
        p.SetOverallPerformance(rating);
    }
    ZrSquadGroupData row;
    GetOrCreateSquadGroup(&row, year, nullptr);
    if (!row.IsNull()) {
        row.SetLastPerformance(0.0f);
        row.SetAveragePerformance(0.0f);
    }
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    for (const ZrDivisionData& d : divisions) {
        GetOrCreateSquadGroup(&row, year, &d);
        if (!row.IsNull()) {
            row.SetLastPerformance(0.0f);
            row.SetAveragePerformance(0.0f);
        }
    }
}

void ZrSquadData::GetMatchPerformanceFromStatistics(const ZrDbRowRef& calendarMatch, const ZrPlayerData& player,
                                                    u8* minutes, f32* rating)
{
    ZrCalendarMatchData match(calendarMatch.m_uRecord);
    ZrDbRowVector statistics;
    match.GetStatistics(&statistics);
    std::vector<ZrCalendarMatchData::LineupEntry> lineup;
    std::vector<ZrCalendarMatchData::Substitution> substitutions;
    ZrCalendarMatchData::GetLineup(ZrPlayersDataTable::GetSquad(player.GetRecord()), statistics, &lineup);
    ZrCalendarMatchData::GetSubstitutions(statistics, &substitutions);
    ZrCalendarMatchData::GetMinutesPlayed(lineup, minutes, rating, substitutions, player.GetRow());
}

void ZrSquadData::RecordMatchPerformance(const ZrDbRowRef& calendarMatch, const ZrDivisionData& division) const
{
    if (calendarMatch.IsEmpty())
        return;
    // A match day of 0 would divide the running average by zero: it counts as the first.
    u32 n = ZrCalendarMatchesDataTable::GetDay(calendarMatch.m_uRecord);
    n = n ? n : 1;
    ZrDbRowRef calendar = ZrCalendarMatchesDataTable::GetCalendar(calendarMatch.m_uRecord);
    u32 year = calendar.IsEmpty() ? 0 : ZrCalendarsDataTable::GetYear(calendar.m_uRecord);

    f32 sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ZrPlayerList players;
    GetPlayers(players);
    // The match's statistics, line-up and substitutions are the same for every player: read once, not per player.
    const bool fromStatistics = s_pMatchPerformance == &ZrSquadData::GetMatchPerformanceFromStatistics;
    std::vector<ZrCalendarMatchData::LineupEntry> lineup;
    std::vector<ZrCalendarMatchData::Substitution> substitutions;
    if (fromStatistics) {
        ZrDbRowVector statistics;
        ZrCalendarMatchData(calendarMatch.m_uRecord).GetStatistics(&statistics);
        ZrCalendarMatchData::GetLineup(GetRow(), statistics, &lineup);
        ZrCalendarMatchData::GetSubstitutions(statistics, &substitutions);
    }
    for (const ZrPlayerData& p : players) {
        u8 minutes = 0;
        f32 r = 0.0f;
        if (fromStatistics)
            ZrCalendarMatchData::GetMinutesPlayed(lineup, &minutes, &r, substitutions, p.GetRow());
        else if (s_pMatchPerformance)
            s_pMatchPerformance(calendarMatch, p, &minutes, &r);
        if (minutes == 0)
            continue;
        f32 best = p.GetBestRoleRating(0);
        f32 w = minutes / 96.0f;
        p.SetLastPerformance(r);
        p.UpdateOverallPerformance(r);
        sums[0] += w * r;
        for (u32 i = 1; i < 4; ++i) {
            // Without a rating for criterion 0 the criteria cannot be compared: the match rating stands.
            f32 ratio = best > 0.0f ? p.GetBestRoleRating(i) / best : 1.0f;
            f32 x = ratio * r;
            p.SetLastPerformance(x);
            p.UpdateOverallPerformance(x);
            sums[i] += w * x;
        }
        p.UpdateMatchRating(r * 10.0f, division.GetRecord(), year);
    }
    for (u32 i = 0; i < 4; ++i) {
        f32 v = sums[i] / 11.0f;
        ZrSquadGroupData row;
        GetOrCreateSquadGroup(&row, year, nullptr);
        if (!row.IsNull()) {
            row.SetLastPerformance(v);
            row.SetAveragePerformance(v);
        }
        GetOrCreateSquadGroup(&row, year, &division);
        if (!row.IsNull()) {
            f32 a = ZrSquadsGroupsDataTable::GetAveragePerformance(row.GetRecord());
            row.SetLastPerformance(v);
            row.SetAveragePerformance((f32(n - 1) * a + v) / f32(n));
        }
    }
}

//-----------------------------------------------------------------------------
// ZrMatchStatisticData
//-----------------------------------------------------------------------------

void ZrMatchStatisticData::Create(const ZrDbRowRef& player, const ZrDbRowRef& match, u8 time, u16 action,
                                  ZrMatchStatisticData* out)
{
    Stats* table = Stats::GetBound();
    ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
    *out = ZrMatchStatisticData(row.m_uRecord);
    if (row.IsEmpty())
        return;
    Stats::SetPlayer(row.m_uRecord, player);
    Stats::SetSquad(row.m_uRecord,
                    player.IsEmpty() ? ZrDbRowRef{0, 0} : ZrPlayersDataTable::GetSquad(player.m_uRecord));
    Stats::SetCalendarMatch(row.m_uRecord, match);
    Stats::SetTime(row.m_uRecord, time);
    Stats::SetAction(row.m_uRecord, action);
}

void ZrMatchStatisticData::Delete() const
{
    if (Stats* table = Stats::GetBound())
        table->DeleteRow(GetRow());
}

void ZrMatchStatisticData::SetTime(u8 time) const
{
    Stats::SetTime(m_pkRecord, time);
}

void ZrMatchStatisticData::Find(const ZrDbRowRef& match, const ZrDbRowRef& player, u16 action,
                                ZrMatchStatisticData* out)
{
    *out = ZrMatchStatisticData(ZrDataQuery(Stats::GetBound())
                                    .Equal(Stats::COLUMN_CALENDAR_MATCH, match)
                                    .Equal(Stats::COLUMN_PLAYER, player)
                                    .EqualUint(Stats::COLUMN_ACTION, action)
                                    .First()
                                    .m_uRecord);
}

void ZrMatchStatisticData::Tally(const std::vector<ZrMatchStatisticData>& rows, const ZrSquadData& home,
                                 u8 counters[COUNTERS])
{
    using Match = ZrCalendarMatchData;
    for (const ZrMatchStatisticData& row : rows) {
        if (row.IsNull())
            continue;
        u32 record = row.GetRecord();
        u8 action = static_cast<u8>(Stats::GetAction(record));
        u8 time = Stats::GetTime(record);
        bool isHome = Stats::GetSquad(record).m_uRecord == home.GetRecord();
        ZrDbRowRef player = Stats::GetPlayer(record);
        ZrPlayerDataVolatile* v = player.IsEmpty() ? nullptr : ZrPlayersDataTable::GetPlayerDataVolatile(player.m_uRecord);

        u32 pair = 0;
        switch (action) {
        case Match::ACTION_GOAL:
            pair = PAIR_GOALS;
            break;
        case Match::ACTION_OWN_GOAL:
            // Counted for the other side.
            pair = PAIR_GOALS;
            isHome = !isHome;
            break;
        case Match::ACTION_YELLOW_CARD:
            pair = PAIR_YELLOW_CARDS;
            if (v) {
                v->m_eCardState = (v->m_eCardState + 1) % 4;
                if (v->m_bBooked)
                    v->m_uExitMinute = time;
                v->m_bBooked = 1;
            }
            break;
        case Match::ACTION_RED_CARD:
            pair = PAIR_RED_CARDS;
            if (v) {
                v->m_uExitMinute = time;
                v->m_eCardState = 3;
            }
            break;
        case Match::ACTION_ASSIST:
            pair = PAIR_ASSISTS;
            break;
        case Match::ACTION_PENALTY_GOAL:
            pair = PAIR_PENALTY_GOALS;
            break;
        case Match::ACTION_INJURY:
            pair = PAIR_INJURIES;
            if (v) {
                v->SetInjured();
                v->m_uExitMinute = time;
            }
            break;
        case Match::ACTION_STARTER:
            if (v)
                v->SetUsed(true);
            break;
        case Match::ACTION_SUBSTITUTED_OUT:
            if (v) {
                v->m_uFlags |= ZrPlayerDataVolatile::FLAG_SUBSTITUTED;
                v->m_uExitMinute = time;
            }
            break;
        case Match::ACTION_SUBSTITUTED_IN:
            pair = PAIR_SUBSTITUTIONS_IN;
            if (v)
                v->m_uEntryMinute = time;
            break;
        case Match::ACTION_SHOOT_OUT:
            pair = PAIR_SHOOT_OUT;
            break;
        default:
            break;
        }
        if (pair)
            ++counters[isHome ? HomeCounter(ECounterPair(pair)) : AwayCounter(ECounterPair(pair))];
    }
}
