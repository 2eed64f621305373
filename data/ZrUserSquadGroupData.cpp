// ZrUserSquadGroupData: the trainer's goal and importance and the match objective importance of one squad group of
// the user's club, with seventeen run-time values that rank the club against its division and its opponents; and
// the operations of ZrUserSquadData that find the group data and fill those values.
//
// Sections: 1. Settings and descriptor  2. ZrUserSquadGroupData  3. Match objective importance
//           4. ZrUserSquadData comparisons
#include "data/ZrUserSquadData.h"

#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"

//-----------------------------------------------------------------------------
// 1. Settings and descriptor
//-----------------------------------------------------------------------------
namespace
{
ZR_SETTING_FLOAT(g_fMatchObjectiveMinDaysProgress, "ZR_MATCH_OBJECTIVE_MIN_DAYS_PROGRESS", ZrSettings::CATEGORY_TUNABLE,
                 0.33f);
ZR_SETTING_FLOAT(g_fMatchObjectiveDivisionWeight, "ZR_MATCH_OBJECTIVE_DIVISION_OBJ_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.45f);
ZR_SETTING_FLOAT(g_fMatchObjectiveDerbyWeight, "ZR_MATCH_OBJECTIVE_DERBIE_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMatchObjectiveHomeWeight, "ZR_MATCH_OBJECTIVE_USER_PLAY_IN_HOME_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.05f);

u32 GroupDivisionType(const ZrDivisionData& division)
{
    return division.IsNull() ? 0 : ZrDivisionsDataTable::GetDivisionType(division.GetRecord());
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserSquadGroupData, "ZrUserSquadGroupData", 39, 0, nullptr)

ZrUserSquadGroupDataVolatile* ZrUserSquadGroupDataVolatileCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrUserSquadGroupDataVolatile), alignof(ZrUserSquadGroupDataVolatile));
    return block ? new (block) ZrUserSquadGroupDataVolatile() : nullptr;
}

void ZrUserSquadGroupDataVolatileCache::Destroy(ZrUserSquadGroupDataVolatile* values)
{
    values->~ZrUserSquadGroupDataVolatile();
    ZrAllocator::Free(values);
}

//-----------------------------------------------------------------------------
// 2. ZrUserSquadGroupData
//-----------------------------------------------------------------------------
ZrSquadGroupData ZrUserSquadGroupData::GetSquadGroup() const
{
    return m_pkRecord ? ZrSquadGroupData(ZrUserSquadsGroupsDataTable::GetSquadGroup(m_pkRecord).m_uRecord)
                      : ZrSquadGroupData();
}

f32 ZrUserSquadGroupData::GetValue(u32 i) const
{
    return m_pCompanion && i < ZrUserSquadGroupDataVolatile::VALUE_COUNT ? m_pCompanion->m_afValues[i] : 1.0f;
}

void ZrUserSquadGroupData::SetValue(u32 i, f32 value) const
{
    if (m_pCompanion && i < ZrUserSquadGroupDataVolatile::VALUE_COUNT)
        m_pCompanion->m_afValues[i] = value;
}

void ZrUserSquadGroupData::SetTrainerGoal(f32 value) const
{
    if (m_pkRecord)
        ZrUserSquadsGroupsDataTable::SetTrainerGoal(m_pkRecord, value);
}

void ZrUserSquadGroupData::SetTrainerImportance(f32 value) const
{
    if (m_pkRecord)
        ZrUserSquadsGroupsDataTable::SetTrainerImportance(m_pkRecord, value);
}

void ZrUserSquadGroupData::SetMatchObjectiveImportance(f32 value) const
{
    if (m_pkRecord)
        ZrUserSquadsGroupsDataTable::SetMatchObjectiveImportance(m_pkRecord, value);
}

f32 ZrUserSquadGroupData::GetStoredMatchObjectiveImportance() const
{
    return m_pkRecord ? ZrUserSquadsGroupsDataTable::GetMatchObjectiveImportance(m_pkRecord) : 0.0f;
}

f32 ZrUserSquadGroupData::ScoreDifference(f32 d)
{
    return ZrMath::Clamp(2.5f * d + 0.5f, 0.0f, 1.0f);
}

f32 ZrUserSquadGroupData::GetNormalisedRank() const
{
    const ZrSquadGroupData group = GetSquadGroup();
    u32 n = 2;
    if (!group.IsNull() && group.HasGroup()) {
        const ZrDivisionData division = group.GetDivision();
        n = division.IsNull() ? 0 : ZrDivisionsDataTable::GetTotSquads(division.GetRecord());
    }
    // One squad (or none) has no rank to spread: it is first.
    if (n <= 1)
        return 1.0f;
    const f32 position = GetValue(VALUE_POSITION);
    return 1.0f - (position - 1.0f) / f32(n - 1);
}

//-----------------------------------------------------------------------------
// 3. Match objective importance
//-----------------------------------------------------------------------------
f32 ZrUserSquadGroupData::ComputeMatchObjectiveImportance(const ZrDivisionData& division)
{
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (squad.IsNull() || division.IsNull() || !division.FindLastPlayedMatch(squad, &date, &day, &home, &match) ||
        match.IsNull())
        return 0.0f;
    const u32 record = match.GetRecord();
    const ZrSquadData homeSquad(ZrCalendarMatchesDataTable::GetSquadHome(record).m_uRecord);
    const ZrSquadData awaySquad(ZrCalendarMatchesDataTable::GetSquadAway(record).m_uRecord);
    // Squads without a town share none.
    const u32 town = homeSquad.GetTown().m_uRecord;
    const bool derby = town != 0 && town == awaySquad.GetTown().m_uRecord;
    const u16 days = division.GetTotalFixtures();
    // A division without match days has made no progress.
    const f32 progress = days == 0 ? 0.0f : f32(ZrCalendarMatchesDataTable::GetDay(record)) / f32(days);
    const f32 minimum = g_fMatchObjectiveMinDaysProgress;
    const f32 p = minimum < progress ? progress : minimum;
    const f32 objective = ZrDivisionsDataTable::GetObjectiveImportance(division.GetRecord());
    const bool atHome = homeSquad.GetRecord() == squad.GetRecord();
    f32 result = f32(g_fMatchObjectiveDivisionWeight) * f32(p * objective);
    result = result + (derby ? f32(g_fMatchObjectiveDerbyWeight) : 0.0f);
    result = result + (atHome ? f32(g_fMatchObjectiveHomeWeight) : 0.0f);
    return ZrMath::Clamp(result, 0.0f, 1.0f);
}

void ZrUserSquadGroupData::UpdateMatchObjectiveImportance(const ZrDivisionData* division)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return;
    const ZrUserSquadGroupData group = user.GetSquadGroupData(division);
    const ZrSquadData squad = user.GetSquad();
    f32 importance = 0.0f;
    u32 type = 10;
    ZrDivisionData last;
    const bool hasLast = squad.GetDivisionOfLastMatch(&last);
    if (!division || division->IsNull()) {
        importance = hasLast ? 0.5f : 0.0f;
    } else {
        type = GroupDivisionType(*division);
        if (type == ZrDivisionData::TYPE_MATCH) {
            importance = hasLast ? 0.5f : 0.0f;
        } else if (hasLast) {
            user.GetSquadGroupData(&last);
            importance = GroupDivisionType(last) == type ? ComputeMatchObjectiveImportance(*division) : 0.0f;
        }
    }
    group.SetMatchObjectiveImportance(importance);
    if (!division || division->IsNull())
        return;
    // Kept as the game does it: a division type compared with the number of active divisions.
    std::vector<ZrDivisionData> divisions;
    squad.GetDivisions(&divisions);
    if (type < divisions.size()) {
        const ZrDbRowRef record = division->GetUserSquadDivisionRecord();
        if (record.m_uRecord)
            ZrUserSquadsDivisionsDataTable::SetMatchObjectiveImportance(record.m_uRecord, importance);
    }
}

f32 ZrUserSquadGroupData::GetMatchObjectiveImportance(const ZrDivisionData* division) const
{
    f32 factor = 1.0f;
    f32 importance = 0.0f;
    const ZrSquadGroupData group = GetSquadGroup();
    if (group.IsNull())
        return 0.0f;
    const ZrSquadData squad(ZrSquadsGroupsDataTable::GetSquad(group.GetRecord()).m_uRecord);
    ZrDivisionData last;
    const bool hasLast = squad.GetDivisionOfLastMatch(&last);
    if (group.HasGroup()) {
        const ZrDivisionData own = group.GetDivision();
        if (hasLast && GroupDivisionType(last) != GroupDivisionType(own))
            factor = 0.0f;
        const ZrDbRowRef record = own.GetUserSquadDivisionRecord();
        importance = record.m_uRecord ? ZrUserSquadsDivisionsDataTable::GetMatchObjectiveImportance(record.m_uRecord)
                                      : 0.0f;
    } else if (!ZrUserSquadData::GetCurrent().IsNull()) {
        if (!division || division->IsNull()) {
            std::vector<ZrDivisionData> friendlies;
            ZrUserSquadData::GetCurrent().GetSquad().GetDivisionsOfType(&friendlies, ZrDivisionData::TYPE_MATCH);
            if (!friendlies.empty())
                importance = hasLast ? 0.5f : 0.0f;
        } else if (hasLast) {
            const u32 type = GroupDivisionType(last);
            if (type == ZrDivisionData::TYPE_NATIONAL_CUP || type == ZrDivisionData::TYPE_EUROPEAN_CUP) {
                const ZrDbRowRef record = last.GetUserSquadDivisionRecord();
                if (record.m_uRecord && ZrUserSquadsDivisionsDataTable::GetEndOfSeasonResult(record.m_uRecord) == 9)
                    importance = ZrUserSquadsDivisionsDataTable::GetMatchObjectiveImportance(record.m_uRecord);
            }
        }
    }
    return factor * importance;
}

//-----------------------------------------------------------------------------
// 4. ZrUserSquadData comparisons
//-----------------------------------------------------------------------------
namespace
{
f32 LastPerformanceOf(const ZrSquadData& squad, const ZrDivisionData& division)
{
    ZrSquadGroupData group;
    squad.GetOrCreateSquadGroup(&group, u32(GetCurrentSeasonYear()), &division);
    return group.IsNull() ? 0.0f : ZrSquadsGroupsDataTable::GetLastPerformance(group.GetRecord());
}

f32 AveragePerformanceOf(const ZrSquadData& squad, const ZrDivisionData& division)
{
    ZrSquadGroupData group;
    squad.GetOrCreateSquadGroup(&group, u32(GetCurrentSeasonYear()), &division);
    return group.IsNull() ? 0.0f : ZrSquadsGroupsDataTable::GetAveragePerformance(group.GetRecord());
}

// 1 + the number of other squads whose value is strictly greater than the club's.
f32 RankAmong(const std::vector<ZrSquadData>& squads, const ZrSquadData& club, f32 own, f32 (*value)(const ZrSquadData&, const void*),
              const void* context)
{
    u32 rank = 1;
    for (const ZrSquadData& other : squads) {
        if (other.GetRecord() != club.GetRecord() && value(other, context) > own)
            ++rank;
    }
    return f32(rank);
}
} // namespace

ZrUserSquadGroupData ZrUserSquadData::GetSquadGroupData(const ZrDivisionData* division) const
{
    ZrDataTable* table = ZrUserSquadsGroupsDataTable::GetBound();
    const ZrSquadData squad = GetSquad();
    if (squad.IsNull() || !table)
        return ZrUserSquadGroupData();
    ZrSquadGroupData group;
    squad.GetOrCreateSquadGroup(&group, u32(GetCurrentSeasonYear()), division && !division->IsNull() ? division : nullptr);
    if (group.IsNull())
        return ZrUserSquadGroupData();
    const u64 key = u64(1) << 32 | group.GetRecord();
    if (const u32* kept = ZrUserSquadRowsScope::Find(key))
        return ZrUserSquadGroupData(*kept);
    ZrDbRowVector rows;
    ZrUserSquadsGroupsDataTable::SelectBySquadGroup(group.GetRow(), &rows);
    if (!rows.empty()) {
        ZrUserSquadRowsScope::Keep(key, rows.back().m_uRecord);
        return ZrUserSquadGroupData(rows.back().m_uRecord);
    }
    const ZrDbRowRef row = table->CreateRow();
    if (row.IsEmpty())
        return ZrUserSquadGroupData();
    ZrUserSquadsGroupsDataTable::SetSquadGroup(row.m_uRecord, group.GetRow());
    return ZrUserSquadGroupData(row.m_uRecord);
}

void ZrUserSquadData::CompareRatings(const ZrSquadData& opponent) const
{
    const ZrUserSquadGroupData general = GetSquadGroupData(nullptr);
    const ZrSquadData squad = GetSquad();
    for (u32 i = 0; i < 4; ++i) {
        const f32 d = squad.ComputeRating(i, true, true) - opponent.ComputeRating(i, true, true);
        general.SetValue(i, 2.0f - ZrUserSquadGroupData::ScoreDifference(d));
    }
}

void ZrUserSquadData::CompareRatingsOfNext(const ZrSquadData& opponent) const
{
    const ZrUserSquadGroupData general = GetSquadGroupData(nullptr);
    const ZrSquadData squad = GetSquad();
    for (u32 i = 0; i < 4; ++i) {
        const f32 d = squad.ComputeRating(i, true, true) - opponent.ComputeRating(i, true, true);
        general.SetValue(9 + i, 2.0f - ZrUserSquadGroupData::ScoreDifference(d));
    }
}

void ZrUserSquadData::CompareWithLastOpponent(const ZrDivisionData& division) const
{
    ZrSquadData opponent;
    u8 day = 0;
    bool home = false;
    GetSquad().GetOpponentOfLastMatch(division, &opponent, &day, &home);
    CompareRatings(opponent);
}

void ZrUserSquadData::CompareWithNextOpponent(const ZrDivisionData& division) const
{
    ZrSquadData opponent;
    u8 day = 0;
    bool home = false;
    GetSquad().GetOpponentOfNextMatch(division, &opponent, &day, &home);
    CompareRatingsOfNext(opponent);
}

namespace
{
// Values first to first + 3 of the general record: the squad's last performance against the opponent's.
void ComparePerformances(const ZrUserSquadGroupData& general, const ZrSquadData& squad, const ZrSquadData& opponent,
                         const ZrDivisionData& division, u32 first)
{
    const f32 d = LastPerformanceOf(squad, division) - LastPerformanceOf(opponent, division);
    for (u32 i = first; i < first + 4; ++i)
        general.SetValue(i, 2.0f - ZrUserSquadGroupData::ScoreDifference(d));
}
} // namespace

void ZrUserSquadData::ComparePerformanceWithLastOpponent(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    ZrSquadData opponent;
    u8 day = 0;
    bool home = false;
    squad.GetOpponentOfLastMatch(division, &opponent, &day, &home);
    ComparePerformances(GetSquadGroupData(nullptr), squad, opponent, division, 4);
}

void ZrUserSquadData::ComparePerformanceWithNextOpponent(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    ZrSquadData opponent;
    u8 day = 0;
    bool home = false;
    squad.GetOpponentOfNextMatch(division, &opponent, &day, &home);
    ComparePerformances(GetSquadGroupData(nullptr), squad, opponent, division, 13);
}

void ZrUserSquadData::RateLastResult(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (squad.IsNull() || !division.FindLastPlayedMatch(squad, &date, &day, &home, &match) || match.IsNull())
        return;
    const u32 record = match.GetRecord();
    const bool atHome = ZrCalendarMatchesDataTable::GetSquadHome(record).m_uRecord == squad.GetRecord();
    const u8 own = atHome ? ZrCalendarMatchesDataTable::GetHomeScore(record) : ZrCalendarMatchesDataTable::GetAwayScore(record);
    const u8 other = atHome ? ZrCalendarMatchesDataTable::GetAwayScore(record) : ZrCalendarMatchesDataTable::GetHomeScore(record);
    const i32 difference = i8(u8(own - other));
    GetSquadGroupData(nullptr).SetValue(ZrUserSquadGroupData::VALUE_POSITION,
                                        2.0f - ZrUserPersonData::GoalDifferenceToScore(difference));
}

void ZrUserSquadData::RankByRating(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(division, &squads);
    const ZrUserSquadGroupData group = GetSquadGroupData(&division);
    for (u32 mode = 0; mode < 4; ++mode) {
        const f32 own = squad.ComputeRating(mode, true, true);
        const f32 rank = RankAmong(
            squads, squad, own,
            [](const ZrSquadData& other, const void* m) { return other.ComputeRating(*static_cast<const u32*>(m), true, true); },
            &mode);
        group.SetValue(mode, rank);
    }
}

void ZrUserSquadData::RankByAveragePerformance(const ZrDivisionData& division) const
{
    const ZrSquadData squad = GetSquad();
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(division, &squads);
    const f32 own = AveragePerformanceOf(squad, division);
    const f32 rank = RankAmong(
        squads, squad, own,
        [](const ZrSquadData& other, const void* d) { return AveragePerformanceOf(other, *static_cast<const ZrDivisionData*>(d)); },
        &division);
    const ZrUserSquadGroupData group = GetSquadGroupData(&division);
    for (u32 i = 4; i < 8; ++i)
        group.SetValue(i, rank);
}

void ZrUserSquadData::SetGroupPosition(const ZrDivisionData& division, u8 position) const
{
    GetSquadGroupData(&division).SetValue(ZrUserSquadGroupData::VALUE_POSITION, f32(position));
}

void ZrUserSquadData::UpdateMatchObjectives() const
{
    std::vector<ZrDivisionData> divisions;
    GetSquad().GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        GetSquadGroupData(&division);
        ZrUserSquadGroupData::UpdateMatchObjectiveImportance(&division);
    }
}
