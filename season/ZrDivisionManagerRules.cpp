// ZrDivisionManager's competition rules and content check: what happens when a round is completed, as the
// CompetitionsRules rows say, and the checks that keep bad rows from dividing by zero or reading past a table.
#include "season/ZrDivisionManager.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
using RuleRows = ZrCompetitionsRulesDataTable;
using RuleGroups = ZrGroupsDataTable;
using RuleRounds = ZrRoundsDataTable;
using RuleStandings = ZrSquadsGroupsDataTable;
using RuleTransfers = ZrSquadsTransfersDataTable;

ZrDateDifference RuleDays(u32 days)
{
    ZrDateDifference d;
    d.m_iSeconds = i64(days) * 86400;
    return d;
}

ZrDbRowRef DivisionOfRuleGroup(const ZrDbRowRef& group)
{
    if (group.IsEmpty())
        return {0, 0};
    const ZrDbRowRef round = RuleGroups::GetRound(group.m_uRecord);
    return round.IsEmpty() ? ZrDbRowRef{0, 0} : RuleRounds::GetDivision(round.m_uRecord);
}

void PlanTransfer(const ZrDbRowRef& squad, const ZrDbRowRef& from, const ZrDbRowRef& to)
{
    RuleTransfers* table = RuleTransfers::GetBound();
    const ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef{0, 0};
    if (row.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivisionManager: no room for another squad transfer\n");
        return;
    }
    // The wrapper completes the squad's run-time set-up on first use.
    const ZrSquadData wrapped(squad.m_uRecord);
    RuleTransfers::SetSquad(row.m_uRecord, wrapped.GetRow());
    RuleTransfers::SetGroupFrom(row.m_uRecord, from);
    RuleTransfers::SetGroupTo(row.m_uRecord, to);
}

void PlanTransferOf(const ZrSquadGroupData& entry, const ZrDbRowRef& to)
{
    PlanTransfer(RuleStandings::GetSquad(entry.GetRecord()), RuleStandings::GetGroup(entry.GetRecord()), to);
}

bool UsesGenericSlices(const ZrStringBase8& name)
{
    return std::strcmp(name.CStr(), "CreateGenericSquadTransfersAcrossGroupsFromDbRule") == 0 || std::strcmp(name.CStr(), "EndOfBaseChampionshipFromDb") == 0;
}

bool GroupHasMatch(const ZrDbRowRef& calendar, const ZrDbRowRef& group)
{
    ZrDbRowVector matches;
    ZrCalendarMatchesDataTable::SelectByCalendar(calendar, &matches);
    for (const ZrDbRowRef& m : matches)
        if (ZrCalendarMatchesDataTable::GetGroup(m.m_uRecord).m_uRecord == group.m_uRecord)
            return true;
    return false;
}

std::string GroupText(const ZrDbRowRef& group)
{
    return group.IsEmpty() ? std::string("(none)") : std::string(ZrToUtf8(RuleGroups::GetName(group.m_uRecord)).CStr());
}
} // namespace

bool ZrDivisionManager::SchedulesNextRound(const ZrStringBase8& name)
{
    return std::strcmp(name.CStr(), "MoveToRoundFromDbRule") == 0 ||
           std::strcmp(name.CStr(), "GenerateRoundFixturesFromDbRule") == 0 ||
           std::strcmp(name.CStr(), "EndOfBaseChampionshipFromDb") == 0;
}

//-----------------------------------------------------------------------------
// League tables
//-----------------------------------------------------------------------------

bool ZrDivisionManager::BuildChart(ZrMatchSimulator* simulator, const ZrDbRowRef& group,
                                   std::vector<ZrSquadGroupData>* chart, ZrDivision** division) const
{
    chart->clear();
    ZrDivision* owner = DivisionOfSimulator(simulator);
    if (division)
        *division = owner;
    if (!owner) {
        ZR_LOG_ERROR("ZrDivisionManager: a rule ran without its division\n");
        return false;
    }
    if (group.IsEmpty())
        return true;
    ZrDivisionData::GetSquadGroups(group, owner->m_kDivisionData, owner->m_uiYear, chart);
    if (simulator)
        simulator->OrderChart(owner, chart, false);
    return true;
}

void ZrDivisionManager::Promote(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    const u32 record = rule.GetRecord();
    const ZrDbRowRef target = RuleRows::GetGroupPromotion(record);
    const u32 count = RuleRows::GetHowManyToPromote(record);
    if (count == 0 || target.IsEmpty())
        return;
    std::vector<ZrSquadGroupData> chart;
    ZrDivision* division = nullptr;
    const ZrDbRowRef from = RuleRows::GetGroupFrom(record);
    if (!BuildChart(simulator, from, &chart, &division))
        return;
    // A tie without a match would pick its winner by chance.
    if (chart.size() == 2 && !GroupHasMatch(division->GetCalendar(), from)) {
        ZR_LOG_ERROR("ZrDivisionManager: division %s: group %s played no match; no squad advances from it\n",
                     division->m_szDivisionLabel.CStr(), GroupText(from).c_str());
        return;
    }
    // The best-placed entry is last.
    for (u32 i = 0; i < count && i < chart.size(); ++i)
        PlanTransferOf(chart[chart.size() - 1 - i], target);
}

void ZrDivisionManager::Relegate(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    const u32 record = rule.GetRecord();
    const ZrDbRowRef target = RuleRows::GetGroupRelegate(record);
    const u32 count = RuleRows::GetHowManyToRelegate(record);
    if (count == 0 || target.IsEmpty())
        return;
    std::vector<ZrSquadGroupData> chart;
    if (!BuildChart(simulator, RuleRows::GetGroupFrom(record), &chart, nullptr))
        return;
    for (u32 i = 0; i < count && i < chart.size(); ++i)
        PlanTransferOf(chart[i], target);
}

//-----------------------------------------------------------------------------
// Rule methods
//-----------------------------------------------------------------------------

void ZrDivisionManager::GenerateRoundFixturesFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    ZrDivision* division = DivisionOfSimulator(simulator);
    if (!division)
        return;
    const u32 record = rule.GetRecord();
    division->GenerateRoundFixtures(RuleRows::GetRoundTo(record), RuleDays(RuleRows::GetDaysBetweenLegs(record)),
                                    RuleDays(RuleRows::GetDaysBetweenMatches(record)));
}

void ZrDivisionManager::MoveToRoundFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    ZrDivision* division = DivisionOfSimulator(simulator);
    if (!division)
        return;
    const u32 record = rule.GetRecord();
    const ZrDbRowRef next = RuleRows::GetRoundTo(record);
    const ZrDbRowRef active = division->m_kDivisionData.GetActiveRound();
    if (!active.IsEmpty())
        RuleRounds::SetActiveRound(active.m_uRecord, false);
    if (!next.IsEmpty())
        RuleRounds::SetActiveRound(next.m_uRecord, true);

    RuleTransfers* transfers = RuleTransfers::GetBound();
    RuleStandings* standings = RuleStandings::GetBound();
    ZrDbRowVector applied;
    for (u32 i = 0; transfers && standings && i < transfers->GetRowCount(); ++i) {
        const ZrDbRowRef transfer = transfers->GetRowAt(i);
        if (transfer.IsEmpty())
            continue;
        const ZrDbRowRef to = RuleTransfers::GetGroupTo(transfer.m_uRecord);
        const ZrDbRowRef toDivision = DivisionOfRuleGroup(to);
        if (toDivision.IsEmpty() ||
            toDivision.m_uRecord != DivisionOfRuleGroup(RuleTransfers::GetGroupFrom(transfer.m_uRecord)).m_uRecord)
            continue;
        const ZrDbRowRef row = standings->CreateRow();
        if (row.IsEmpty()) {
            ZR_LOG_ERROR("ZrDivisionManager::MoveToRoundFromDbRule: no room for another standing\n");
            break;
        }
        RuleStandings::SetSquad(row.m_uRecord, RuleTransfers::GetSquad(transfer.m_uRecord));
        RuleStandings::SetGroup(row.m_uRecord, to);
        RuleStandings::SetYear(row.m_uRecord, division->m_uiYear);
        applied.push_back(transfer);
    }
    for (const ZrDbRowRef& transfer : applied)
        transfers->DeleteRow(transfer);
    division->GenerateRoundFixtures(next, RuleDays(RuleRows::GetDaysBetweenLegs(record)),
                                    RuleDays(RuleRows::GetDaysBetweenMatches(record)));
}

void ZrDivisionManager::CreateGenericSquadTransfersAcrossGroupsFromDbRule(ZrMatchSimulator* simulator,
                                                                          const ZrCompetitionRuleData& rule)
{
    const u32 record = rule.GetRecord();
    const u32 k = RuleRows::GetHowManyToPromote(record);
    ZrDbRowVector targets, sources;
    ZrDivisionData::GetGroupsOfRound(RuleRows::GetRoundTo(record), &targets);
    ZrDivisionData::GetGroupsOfRound(RuleRows::GetRoundFrom(record), &sources);
    if (targets.empty() || sources.empty())
        return;
    const u32 perGroup =
        u32(RuleGroups::GetTotSquads(targets[0].m_uRecord)) * u32(targets.size()) / u32(sources.size());
    std::vector<ZrSquadGroupData> collected;
    for (const ZrDbRowRef& source : sources) {
        std::vector<ZrSquadGroupData> chart;
        if (!BuildChart(simulator, source, &chart, nullptr))
            return;
        std::vector<ZrSquadGroupData> slice;
        const i64 s = i64(chart.size());
        for (i64 j = s - i64(k) - 1; j >= s - i64(k) - i64(perGroup) && j >= 0; --j)
            slice.push_back(chart[size_t(j)]);
        collected.insert(collected.begin(), slice.begin(), slice.end());
    }
    const size_t K = collected.size();
    for (size_t i = 0; i < targets.size() && i < K; ++i) {
        PlanTransferOf(collected[i], targets[i]);
        if (K - 1 - i != i)
            PlanTransferOf(collected[K - 1 - i], targets[i]);
    }
}

void ZrDivisionManager::MoveRandomTeamToGroupFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    ZrDivision* division = DivisionOfSimulator(simulator);
    if (!division)
        return;
    const u32 record = rule.GetRecord();
    const ZrDbRowRef from = RuleRows::GetGroupFrom(record);
    ZrDbRowVector rows;
    ZrDataQuery(RuleStandings::GetBound())
        .Equal(RuleStandings::COLUMN_GROUP, from)
        .EqualYear(RuleStandings::COLUMN_YEAR, division->m_uiYear)
        .Select(&rows);
    std::vector<ZrDbRowRef> squads;
    for (const ZrDbRowRef& row : rows)
        squads.push_back(RuleStandings::GetSquad(row.m_uRecord));
    ZrShuffleRandom::Shuffle(squads.data(), static_cast<u32>(squads.size()));
    const u32 count = RuleRows::GetHowManyToPromote(record);
    for (u32 i = 0; i < count && i < squads.size(); ++i)
        PlanTransfer(squads[i], from, RuleRows::GetGroupPromotion(record));
}

bool ZrDivisionManager::EndOfBaseChampionshipFromDb(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    RelegateAndPromoteClubsFromDbRule(simulator, rule);
    CreateGenericSquadTransfersAcrossGroupsFromDbRule(simulator, rule);
    MoveToRoundFromDbRule(simulator, rule);
    return true;
}

void ZrDivisionManager::RelegateAndPromoteClubsFromDbRule(ZrMatchSimulator* simulator,
                                                          const ZrCompetitionRuleData& rule)
{
    Promote(simulator, rule);
    Relegate(simulator, rule);
}

void ZrDivisionManager::MoveBestTeamToGroupFromDbRule(ZrMatchSimulator* simulator, const ZrCompetitionRuleData& rule)
{
    Promote(simulator, rule);
}

void ZrDivisionManager::NoRule(ZrMatchSimulator*, const ZrCompetitionRuleData&) {}

//-----------------------------------------------------------------------------
// Content check
//-----------------------------------------------------------------------------

u32 ZrDivisionManager::CheckContent() const
{
    u32 problems = 0;
    std::set<std::string> labels;
    for (const ZrRefPtr<ZrDivision>& division : m_kDivisions) {
        const u32 d = division->m_kDivisionData.GetRecord();
        if (!d)
            continue;
        const char* label = division->m_szDivisionLabel.CStr();
        if (!labels.insert(label).second) {
            ZR_LOG_ERROR("ZrDivisionManager: division %s: its label is not unique\n", label);
            ++problems;
        }
        if (!IsValidScriptName(ZrDivisionsDataTable::GetScriptName(d))) {
            ZR_LOG_ERROR("ZrDivisionManager: division %s: script name \"%s\" is not a bare .lua file name\n", label,
                         ZrToUtf8(ZrDivisionsDataTable::GetScriptName(d)).CStr());
            ++problems;
        }
        problems += ZrDivision::CheckCupContent(division->m_kDivisionData);
        std::vector<ZrRoundData> rounds;
        division->m_kDivisionData.GetRounds(&rounds);
        for (size_t r = 0; r < rounds.size(); ++r) {
            const ZrDbRowRef round = rounds[r].GetRow();
            const std::string roundName = ZrToUtf8(RuleRounds::GetName(round.m_uRecord)).CStr();
            ZrDbRowVector groups;
            ZrDivisionData::GetGroupsOfRound(round, &groups);
            for (const ZrDbRowRef& group : groups) {
                if (RuleGroups::GetTotSquads(group.m_uRecord) == 0) {
                    ZR_LOG_ERROR("ZrDivisionManager: division %s: group %s of round %s holds 0 squads\n", label,
                                 GroupText(group).c_str(), roundName.c_str());
                    ++problems;
                }
            }
            ZrDbRowVector rules;
            ZrDataQuery(RuleRows::GetBound()).Equal(RuleRows::COLUMN_ROUND_FROM, round).Select(&rules);
            bool schedules = false;
            for (const ZrDbRowRef& row : rules) {
                const u32 rule = row.m_uRecord;
                const ZrString8 name = RuleRows::GetRuleType(rule);
                if (!FindRule(name)) {
                    ZR_LOG_ERROR("ZrDivisionManager: division %s: round %s: unknown rule \"%s\"\n", label,
                                 roundName.c_str(), name.CStr());
                    ++problems;
                    continue;
                }
                schedules = schedules || SchedulesNextRound(name);
                const ZrDbRowRef from = RuleRows::GetGroupFrom(rule);
                const u32 size = from.IsEmpty() ? 0 : RuleGroups::GetTotSquads(from.m_uRecord);
                const bool promotes = std::strcmp(name.CStr(), "RelegateAndPromoteClubsFromDbRule") == 0 ||
                                      std::strcmp(name.CStr(), "EndOfBaseChampionshipFromDb") == 0 ||
                                      std::strcmp(name.CStr(), "MoveBestTeamToGroupFromDbRule") == 0 ||
                                      std::strcmp(name.CStr(), "MoveRandomTeamToGroupFromDbRule") == 0;
                const bool relegates =
                    std::strcmp(name.CStr(), "RelegateAndPromoteClubsFromDbRule") == 0 || std::strcmp(name.CStr(), "EndOfBaseChampionshipFromDb") == 0;
                const u32 promote =
                    promotes && !RuleRows::GetGroupPromotion(rule).IsEmpty() ? RuleRows::GetHowManyToPromote(rule) : 0;
                const u32 relegate =
                    relegates && !RuleRows::GetGroupRelegate(rule).IsEmpty() ? RuleRows::GetHowManyToRelegate(rule) : 0;
                if (promote + relegate > size) {
                    ZR_LOG_ERROR("ZrDivisionManager: division %s: rule %u moves %u up and %u down from group %s of "
                                 "%u squads\n",
                                 label, u32(RuleRows::GetPriority(rule)), promote, relegate, GroupText(from).c_str(),
                                 size);
                    ++problems;
                }
                if (UsesGenericSlices(name)) {
                    ZrDbRowVector targets, sources;
                    ZrDivisionData::GetGroupsOfRound(RuleRows::GetRoundTo(rule), &targets);
                    ZrDivisionData::GetGroupsOfRound(RuleRows::GetRoundFrom(rule), &sources);
                    const u32 perGroup = targets.empty() || sources.empty()
                                             ? 0
                                             : u32(RuleGroups::GetTotSquads(targets[0].m_uRecord)) *
                                                   u32(targets.size()) / u32(sources.size());
                    const u32 slice = perGroup + RuleRows::GetHowManyToPromote(rule);
                    for (const ZrDbRowRef& source : sources) {
                        if (slice > RuleGroups::GetTotSquads(source.m_uRecord)) {
                            ZR_LOG_ERROR("ZrDivisionManager: division %s: rule %u takes %u squads of group %s of %u\n",
                                         label, u32(RuleRows::GetPriority(rule)), slice, GroupText(source).c_str(),
                                         u32(RuleGroups::GetTotSquads(source.m_uRecord)));
                            ++problems;
                        }
                    }
                }
                if (SchedulesNextRound(name)) {
                    // The next round is written by ScheduleRound: each group needs a match day.
                    const ZrDbRowRef next = RuleRows::GetRoundTo(rule);
                    ZrDbRowVector nextGroups;
                    ZrDivisionData::GetGroupsOfRound(next, &nextGroups);
                    const u32 perGroupMatches =
                        nextGroups.empty() ? 0 : RuleRounds::GetTotMatch(next.m_uRecord) / u32(nextGroups.size());
                    for (const ZrDbRowRef& group : nextGroups) {
                        const u32 n = RuleGroups::GetTotSquads(group.m_uRecord);
                        if (n < 2 || perGroupMatches < n / 2) {
                            ZR_LOG_ERROR("ZrDivisionManager: division %s: group %s of %u squads cannot be scheduled "
                                         "with %u matches\n",
                                         label, GroupText(group).c_str(), n, perGroupMatches);
                            ++problems;
                        }
                    }
                    if (next.IsEmpty() || nextGroups.empty()) {
                        ZR_LOG_ERROR("ZrDivisionManager: division %s: rule %u schedules a round without groups\n",
                                     label, u32(RuleRows::GetPriority(rule)));
                        ++problems;
                    }
                }
            }
            if (r + 1 < rounds.size() && !schedules) {
                ZR_LOG_ERROR("ZrDivisionManager: division %s: round %s has no rule that schedules the next round\n",
                             label, roundName.c_str());
                ++problems;
            }
        }
    }
    if (GetFirstLeagueDivision().IsEmpty()) {
        ZR_LOG_ERROR("ZrDivisionManager: no division of type 0 for single matches\n");
        ++problems;
    }
    return problems;
}
