// ZrCalendarMatchData: a CalendarMatches row: whether the match was played, who won it over two legs and penalties,
// and the reports its MatchesStatistics rows give (goals, substitutions, line-ups, minutes played).
#include "data/ZrCalendarMatchData.h"

#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"

#include <algorithm>

ZR_DATA_DEFINE_VALUE_CLASS(ZrCalendarMatchData, "ZrCalendarMatchData", 31, 0, nullptr)

namespace
{
using Table = ZrCalendarMatchesDataTable;
using Stats = ZrMatchesStatisticsDataTable;


bool HasValue(u32 record, u32 position)
{
    const ZrDataTable* table = Table::GetBound();
    const ZrDbColumn* column = table ? table->GetColumn(position) : nullptr;
    return column && !ZrDataTable::IsNullCell(column, record);
}

// uTime of the player's last rating row, read as a fraction; 0 without one.
f32 RatingOf(const ZrDbRowVector& statistics, const ZrDbRowRef& player)
{
    f32 rating = 0.0f;
    for (const ZrDbRowRef& row : statistics)
        if (Stats::GetAction(row.m_uRecord) == ZrCalendarMatchData::ACTION_RATING &&
            Stats::GetPlayer(row.m_uRecord).m_uRecord == player.m_uRecord)
            rating = Stats::GetTime(row.m_uRecord) / 100.0f;
    return rating;
}

u32 PositionCode(const ZrDbRowRef& player)
{
    const ZrPlayerDataVolatile* v = player.IsEmpty() ? nullptr : ZrPlayersDataTable::GetPlayerDataVolatile(player.m_uRecord);
    return v ? static_cast<u32>(v->m_eMatchRole) : 0;
}
} // namespace

bool ZrCalendarMatchData::IsPlayed() const
{
    return m_pkRecord && HasValue(m_pkRecord, Table::COLUMN_HOME_SCORE) && HasValue(m_pkRecord, Table::COLUMN_AWAY_SCORE);
}

ZrCalendarMatchData::EResult ZrCalendarMatchData::GetResult() const
{
    if (!IsPlayed())
        return RESULT_NOT_PLAYED;
    u32 home = Table::GetHomeScore(m_pkRecord), away = Table::GetAwayScore(m_pkRecord);
    u32 homePenalties = Table::GetHomePenalty(m_pkRecord), awayPenalties = Table::GetAwayPenalty(m_pkRecord);

    // A two-legged tie: a round of two match days and another leg named.
    ZrCalendarMatchData other;
    ZrDbRowRef calendar = Table::GetCalendar(m_pkRecord);
    ZrDbRowRef otherLeg = Table::GetOtherLeg(m_pkRecord);
    if (!calendar.IsEmpty() && !otherLeg.IsEmpty() && otherLeg.m_uRecord != m_pkRecord &&
        ZrCalendarsDataTable::GetBound()) {
        ZrDivisionData division(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord);
        u8 dayInRound = 0;
        ZrDbRowRef round = division.GetRoundOfDay(Table::GetDay(m_pkRecord), &dayInRound);
        if (!round.IsEmpty() && ZrRoundsDataTable::GetTotFixtures(round.m_uRecord) == 2)
            other = ZrCalendarMatchData(otherLeg.m_uRecord);
    }
    if (!other.IsNull()) {
        if (!other.IsPlayed())
            return RESULT_NOT_PLAYED;
        home += Table::GetAwayScore(other.m_pkRecord);
        away += Table::GetHomeScore(other.m_pkRecord);
        homePenalties += Table::GetAwayPenalty(other.m_pkRecord);
        awayPenalties += Table::GetHomePenalty(other.m_pkRecord);
    }
    if (home != away)
        return home > away ? RESULT_HOME_WIN : RESULT_AWAY_WIN;
    if (!other.IsNull()) {
        u32 homeAwayGoals = Table::GetAwayScore(other.m_pkRecord);
        u32 awayAwayGoals = Table::GetAwayScore(m_pkRecord);
        if (homeAwayGoals != awayAwayGoals)
            return homeAwayGoals > awayAwayGoals ? RESULT_HOME_WIN_AWAY_GOALS : RESULT_AWAY_WIN_AWAY_GOALS;
    }
    if (homePenalties == awayPenalties)
        return RESULT_DRAW;
    return homePenalties > awayPenalties ? RESULT_HOME_WIN_PENALTIES : RESULT_AWAY_WIN_PENALTIES;
}

ZrSquadData ZrCalendarMatchData::GetWinner() const
{
    if (!m_pkRecord)
        return ZrSquadData();
    EResult result = GetResult();
    bool away = result == RESULT_AWAY_WIN || result == RESULT_AWAY_WIN_AWAY_GOALS || result == RESULT_AWAY_WIN_PENALTIES;
    return ZrSquadData((away ? Table::GetSquadAway(m_pkRecord) : Table::GetSquadHome(m_pkRecord)).m_uRecord);
}

ZrSquadData ZrCalendarMatchData::GetLoser() const
{
    if (!m_pkRecord)
        return ZrSquadData();
    u32 winner = GetWinner().GetRecord();
    u32 home = Table::GetSquadHome(m_pkRecord).m_uRecord;
    return ZrSquadData(winner == home ? Table::GetSquadAway(m_pkRecord).m_uRecord : home);
}

void ZrCalendarMatchData::GetStatistics(ZrDbRowVector* out) const
{
    out->clear();
    if (!m_pkRecord)
        return;
    ZrDataQuery(Stats::GetBound())
        .Equal(Stats::COLUMN_CALENDAR_MATCH, GetRow())
        .OrderBy(Stats::COLUMN_TIME, false)
        .OrderBy(Stats::COLUMN_ACTION, false)
        .Select(out);
}

void ZrCalendarMatchData::GetGoals(std::vector<Goal>* out) const
{
    out->clear();
    ZrDbRowVector statistics;
    GetStatistics(&statistics);
    for (size_t i = 0; i < statistics.size(); ++i) {
        u32 row = statistics[i].m_uRecord;
        u16 action = Stats::GetAction(row);
        if (action != ACTION_GOAL && action != ACTION_PENALTY_GOAL)
            continue;
        Goal goal{action == ACTION_PENALTY_GOAL ? u8(1) : u8(0), Stats::GetTime(row), Stats::GetPlayer(row),
                  Stats::GetPlayer(row)};
        if (action == ACTION_GOAL) {
            for (size_t j = 0; j < statistics.size(); ++j) {
                u32 other = statistics[j].m_uRecord;
                if (j != i && Stats::GetAction(other) == ACTION_ASSIST && Stats::GetTime(other) == goal.m_uMinute)
                    goal.m_kAssistant = Stats::GetPlayer(other);
            }
        }
        out->push_back(goal);
    }
}

void ZrCalendarMatchData::GetSubstitutions(const ZrDbRowVector& statistics, std::vector<Substitution>* out)
{
    out->clear();
    ZrDbRowVector outs, ins;
    for (const ZrDbRowRef& row : statistics) {
        u16 action = Stats::GetAction(row.m_uRecord);
        if (action == ACTION_SUBSTITUTED_OUT)
            outs.push_back(row);
        else if (action == ACTION_SUBSTITUTED_IN)
            ins.push_back(row);
    }
    // Only complete pairs: an "in" row without its "out" has no player to replace.
    size_t pairs = std::min(outs.size(), ins.size());
    for (size_t k = 0; k < pairs; ++k) {
        ZrDbRowRef playerIn = Stats::GetPlayer(ins[k].m_uRecord);
        out->push_back({Stats::GetTime(ins[k].m_uRecord), Stats::GetPlayer(outs[k].m_uRecord), playerIn,
                        RatingOf(statistics, playerIn)});
    }
}

void ZrCalendarMatchData::GetSquadPlayers(const ZrDbRowRef& squad, ZrDbRowVector* out) const
{
    out->clear();
    ZrDbRowVector statistics;
    GetStatistics(&statistics);
    for (const ZrDbRowRef& row : statistics) {
        u16 action = Stats::GetAction(row.m_uRecord);
        if (Stats::GetSquad(row.m_uRecord).m_uRecord == squad.m_uRecord && (action == ACTION_STARTER || action == ACTION_BENCH))
            out->push_back(Stats::GetPlayer(row.m_uRecord));
    }
}

void ZrCalendarMatchData::GetLineup(const ZrDbRowRef& squad, const ZrDbRowVector& statistics,
                                    std::vector<LineupEntry>* out)
{
    out->clear();
    ZrDbRowVector starters;
    for (const ZrDbRowRef& row : statistics)
        if (Stats::GetSquad(row.m_uRecord).m_uRecord == squad.m_uRecord && Stats::GetAction(row.m_uRecord) == ACTION_STARTER)
            starters.push_back(Stats::GetPlayer(row.m_uRecord));
    for (const ZrDbRowRef& player : starters)
        if (PositionCode(player) == GOALKEEPER_POSITION)
            out->push_back({player, RatingOf(statistics, player)});
    static const u32 kLines[] = {1, 2, 3}, kSeconds[] = {4, 0, 8}, kThirds[] = {16, 0, 32};
    for (u32 line : kLines)
        for (u32 second : kSeconds)
            for (u32 third : kThirds)
                for (const ZrDbRowRef& player : starters) {
                    u32 code = PositionCode(player);
                    if (code != GOALKEEPER_POSITION && (code & 3) == line && (code & 12) == second &&
                        (code & 48) == third)
                        out->push_back({player, RatingOf(statistics, player)});
                }
}

void ZrCalendarMatchData::GetMinutesPlayed(const std::vector<LineupEntry>& lineup, u8* minutes, f32* rating,
                                           const std::vector<Substitution>& substitutions, const ZrDbRowRef& player)
{
    for (const LineupEntry& entry : lineup) {
        if (entry.m_kPlayer.m_uRecord != player.m_uRecord)
            continue;
        *minutes = FULL_MATCH_MINUTES;
        *rating = entry.m_fRating;
        for (const Substitution& s : substitutions)
            if (s.m_kPlayerOut.m_uRecord == player.m_uRecord)
                *minutes = s.m_uMinute;
        return;
    }
    bool found = false;
    for (const Substitution& s : substitutions) {
        if (s.m_kPlayerIn.m_uRecord != player.m_uRecord)
            continue;
        found = true;
        if (s.m_uMinute <= FULL_MATCH_MINUTES) {
            *minutes = static_cast<u8>(FULL_MATCH_MINUTES - s.m_uMinute);
            *rating = s.m_fRatingIn;
            return;
        }
        // Extra time: a fixed share, and a later entry of the same player may still say more.
        *minutes = EXTRA_TIME_MINUTES;
        *rating = s.m_fRatingIn;
    }
    if (!found) {
        *minutes = 0;
        *rating = 0.0f;
    }
}

bool ZrCalendarMatchData::DeleteCalendarMatches(const ZrDbRowRef& calendar)
{
    Table* matches = Table::GetBound();
    Stats* statistics = Stats::GetBound();
    if (!matches || !statistics || calendar.IsEmpty())
        return false;
    ZrDbRowVector rows;
    Table::SelectByCalendar(calendar, &rows);
    for (size_t i = rows.size(); i-- > 0;)
        Stats::DeleteByCalendarMatch(rows[i]);
    Table::DeleteByCalendar(calendar);
    return true;
}

void ZrCalendarMatchData::FromRecords(const ZrDbRowVector& rows, std::vector<ZrCalendarMatchData>* out)
{
    AssignWrappersFromRows<ZrCalendarMatchData>(rows, *out);
}

bool ZrCalendarMatchData::IsLaterThan(const ZrCalendarMatchData& other) const
{
    if (IsNull() || other.IsNull() || !ZrCalendarMatchesDataTable::GetBound())
        return false;
    return ZrCalendarMatchesDataTable::GetDate(m_pkRecord).m_uDate >
           ZrCalendarMatchesDataTable::GetDate(other.m_pkRecord).m_uDate;
}
