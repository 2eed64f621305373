// ZrCompetitionGenerator: the rows of a generated competition, its default rules and its first round.
#include "season/ZrCompetitionGenerator.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataTables.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivision.h"

namespace
{
constexpr u32 MAX_ROUNDS = 7;

u8 WholeDays(const ZrDateDifference& gap)
{
    return static_cast<u8>(gap.m_iSeconds / 60 / 60 / 24);
}

void DeleteRows(ZrDataTable* table, std::vector<ZrDbRowRef>* rows)
{
    for (const ZrDbRowRef& row : *rows)
        if (table && !row.IsEmpty())
            table->DeleteRow(row);
    rows->clear();
}
} // namespace

ZrCompetitionGenerator::ZrCompetitionGenerator()
    : m_pGeneratedDivision(nullptr), m_bTwoLegs(true), m_uSquadCount(0), m_uBenchSize(0), m_uSubstitutions(0),
      m_kScriptFolder(u".\\Scripts\\Simulation\\")
{
}

ZrCompetitionGenerator::~ZrCompetitionGenerator()
{
    ZrRefObject::Release(m_pGeneratedDivision);
}

void ZrCompetitionGenerator::AddRoundSpec(const ZrString16& name, u8 squads)
{
    m_vRoundSpecs.push_back({name, squads, 0});
}

void ZrCompetitionGenerator::AddGroupSpec(const ZrString16& name, u8 round)
{
    m_vGroupSpecs.push_back({name, round});
    if (round >= 1 && round <= m_vRoundSpecs.size())
        ++m_vRoundSpecs[round - 1].m_uGroups;
}

void ZrCompetitionGenerator::AddSquad(const ZrSquadData& squad)
{
    m_vSquads.push_back(squad);
}

void ZrCompetitionGenerator::AddRule(u8 roundFrom, u8 roundTo, u8 groupFrom, u8 howManyToPromote, u8 promotionGroup,
                                     u8 daysBetweenMatches, u8 daysBetweenLegs, const ZrString8& ruleType)
{
    m_vRuleSpecs.push_back({roundFrom, roundTo, groupFrom, howManyToPromote, promotionGroup, 1, 1, daysBetweenMatches,
                            daysBetweenLegs, ruleType});
}

bool ZrCompetitionGenerator::AddDefaultRules()
{
    const u8 matchDays = WholeDays(m_kMatchDayGap), roundDays = WholeDays(m_kRoundGap);
    const u32 rounds = static_cast<u32>(m_vRoundSpecs.size());
    u32 k0 = 1;
    for (u32 r = 1; r < rounds; ++r) {
        const RoundSpec& here = m_vRoundSpecs[r - 1];
        const RoundSpec& next = m_vRoundSpecs[r];
        // CheckDescription keeps both counts above 0 and the next round's at most this one's.
        const u32 perTarget = here.m_uGroups / next.m_uGroups;
        for (u32 j = 0; j < here.m_uGroups; ++j)
            AddRule(u8(r), u8(r + 1), u8(k0 + j), u8(next.m_uSquads / here.m_uGroups),
                    u8(k0 + here.m_uGroups + j / perTarget), matchDays, roundDays,
                    ZrString8("MoveBestTeamToGroupFromDbRule"));
        AddRule(u8(r), u8(r + 1), 1, 1, 1, matchDays, roundDays, ZrString8("MoveToRoundFromDbRule"));
        k0 += here.m_uGroups;
    }
    AddRule(u8(rounds), 1, 1, 1, 1, 1, 1, ZrString8("NoRule"));
    return true;
}

bool ZrCompetitionGenerator::CheckDescription() const
{
    const u32 rounds = static_cast<u32>(m_vRoundSpecs.size());
    const char* problem = nullptr;
    if (rounds == 0 || m_vGroupSpecs.empty())
        problem = "no rounds or no groups";
    else if (rounds > MAX_ROUNDS || m_vGroupSpecs.size() != (1u << rounds) - 1)
        problem = "the group count is not 2^rounds - 1";
    else if (m_uSquadCount < 2 || m_vSquads.size() != m_uSquadCount)
        problem = "fewer than 2 squads, or not as many as the squad count";
    for (u32 r = 0; !problem && r < rounds; ++r) {
        const RoundSpec& spec = m_vRoundSpecs[r];
        if (spec.m_uGroups == 0 || spec.m_uSquads < spec.m_uGroups)
            problem = "a round without groups or with fewer squads than groups";
        else if (r + 1 < rounds && m_vRoundSpecs[r + 1].m_uGroups > spec.m_uGroups)
            problem = "a later round has more groups than an earlier one";
    }
    for (const GroupSpec& group : m_vGroupSpecs)
        if (!problem && (group.m_uRound == 0 || group.m_uRound > rounds))
            problem = "a group names no round";
    if (problem) {
        ZR_LOG_ERROR("ZrCompetitionGenerator::Generate: %s: %s\n", ZrToUtf8(m_strName).CStr(), problem);
        return false;
    }
    return true;
}

bool ZrCompetitionGenerator::Generate(ZrRefPtr<ZrDivision>* out)
{
    if (m_pGeneratedDivision) {
        *out = m_pGeneratedDivision;
        return true;
    }
    out->Release();
    if (!CheckDescription())
        return false;
    ZrDivisionsDataTable* divisions = ZrDivisionsDataTable::GetBound();
    ZrRoundsDataTable* rounds = ZrRoundsDataTable::GetBound();
    ZrGroupsDataTable* groups = ZrGroupsDataTable::GetBound();
    ZrCompetitionsRulesDataTable* rules = ZrCompetitionsRulesDataTable::GetBound();
    ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
    ZrSquadsGroupsDataTable* standings = ZrSquadsGroupsDataTable::GetBound();
    if (!divisions || !rounds || !groups || !rules || !members || !standings) {
        ZR_LOG_ERROR("ZrCompetitionGenerator::Generate: the game database is not loaded\n");
        return false;
    }
    for (u32 i = 0; i < divisions->GetRowCount(); ++i) {
        const ZrDbRowRef row = divisions->GetRowAt(i);
        if (!row.IsEmpty() && ZrDivisionsDataTable::GetName(row.m_uRecord) == m_strName) {
            ZR_LOG_ERROR("ZrCompetitionGenerator::Generate: a competition named %s exists already\n",
                         ZrToUtf8(m_strName).CStr());
            return false;
        }
    }
    m_vRuleSpecs.clear();
    AddDefaultRules();

    // Division.
    m_kDivisionRow = divisions->CreateRow();
    if (m_kDivisionRow.IsEmpty()) {
        ZR_LOG_ERROR("ZrCompetitionGenerator::Generate: no room for another competition\n");
        return false;
    }
    const u32 d = m_kDivisionRow.m_uRecord;
    ZrString8 label;
    label.FromString16(m_strName);
    ZrDivisionsDataTable::SetObjectiveImportance(d, 1.0f);
    ZrDivisionsDataTable::SetNation(d, m_kNation);
    ZrDivisionsDataTable::SetLabel(d, label);
    ZrDivisionsDataTable::SetName(d, m_strName);
    ZrDivisionsDataTable::SetInterfaceName(d, m_strInterfaceName);
    ZrDivisionsDataTable::SetDivisionType(d, 0);
    ZrDivisionsDataTable::SetScriptName(d, ZrString16(u"defaultGenerator.lua"));
    ZrDivisionsDataTable::SetGameDivision(d, 1);
    ZrDivisionsDataTable::SetTotBench(d, m_uBenchSize);
    ZrDivisionsDataTable::SetTotSquads(d, m_uSquadCount);
    ZrDivisionsDataTable::SetTotSubstitution(d, m_uSubstitutions);

    bool ok = true;
    auto create = [&ok](ZrDataTable* table, std::vector<ZrDbRowRef>* list) {
        const ZrDbRowRef row = ok ? table->CreateRow() : ZrDbRowRef{0, 0};
        if (row.IsEmpty())
            ok = false;
        else
            list->push_back(row);
        return row.m_uRecord;
    };
    for (size_t j = 0; j < m_vRoundSpecs.size() && ok; ++j) {
        const RoundSpec& spec = m_vRoundSpecs[j];
        const u32 r = create(rounds, &m_vRounds);
        if (!r)
            break;
        const u32 t = spec.m_uSquads / spec.m_uGroups;
        // 16-bit like the column: a round of 20 squads plays 380 matches.
        const u16 matches = static_cast<u16>(u32(spec.m_uGroups) * t * (t - 1));
        ZrRoundsDataTable::SetActiveRound(r, j == 0);
        ZrRoundsDataTable::SetName(r, spec.m_strName);
        ZrRoundsDataTable::SetInterfaceName(r, ZrString16());
        ZrRoundsDataTable::SetDivision(r, m_kDivisionRow);
        ZrRoundsDataTable::SetTotMatch(r, m_bTwoLegs ? matches : static_cast<u16>(matches / 2));
        // The match days, so that a two-legged tie is judged over both legs and the season's end is known.
        ZrRoundsDataTable::SetTotFixtures(r, static_cast<u8>((t - 1 + t % 2) * (m_bTwoLegs ? 2 : 1)));
        // Later rounds come first in no look-up that orders by importance.
        ZrRoundsDataTable::SetObjectiveImportance(r, 1.0f - f32(j) / f32(m_vRoundSpecs.size()));
    }
    for (size_t j = 0; j < m_vGroupSpecs.size() && ok; ++j) {
        const GroupSpec& spec = m_vGroupSpecs[j];
        const u32 g = create(groups, &m_vGroups);
        if (!g)
            break;
        const RoundSpec& round = m_vRoundSpecs[spec.m_uRound - 1];
        ZrGroupsDataTable::SetName(g, spec.m_strName);
        ZrGroupsDataTable::SetRound(g, m_vRounds[spec.m_uRound - 1]);
        ZrGroupsDataTable::SetTotSquads(g, u8(round.m_uSquads / round.m_uGroups));
    }
    const u32 base = rules->GetLiveRowCount();
    auto groupAt = [this](u8 position) {
        return position >= 1 && position <= m_vGroups.size() ? m_vGroups[position - 1] : ZrDbRowRef{0, 0};
    };
    auto roundAt = [this](u8 position) {
        return position >= 1 && position <= m_vRounds.size() ? m_vRounds[position - 1] : ZrDbRowRef{0, 0};
    };
    for (size_t j = 0; j < m_vRuleSpecs.size() && ok; ++j) {
        const RuleSpec& spec = m_vRuleSpecs[j];
        const u32 rule = create(rules, &m_vRules);
        if (!rule)
            break;
        using R = ZrCompetitionsRulesDataTable;
        R::SetGroupFrom(rule, groupAt(spec.m_uGroupFrom));
        R::SetGroupPromotion(rule, groupAt(spec.m_uPromotionGroup));
        R::SetGroupRelegate(rule, groupAt(spec.m_uRelegationGroup));
        R::SetPriority(rule, u8(base + 1 + j));
        R::SetRoundFrom(rule, roundAt(spec.m_uRoundFrom));
        R::SetRoundTo(rule, roundAt(spec.m_uRoundTo));
        R::SetRuleType(rule, spec.m_strRuleType);
        R::SetDaysBetweenMatches(rule, spec.m_uDaysBetweenMatches);
        R::SetDaysBetweenLegs(rule, spec.m_uDaysBetweenLegs);
        R::SetHowManyToPromote(rule, spec.m_uHowManyToPromote);
        R::SetHowManyToRelegate(rule, spec.m_uHowManyToRelegate);
    }
    for (size_t i = 0; i < m_vSquads.size() && ok; ++i) {
        const u32 member = create(members, &m_vDivisionSquads);
        if (!member)
            break;
        ZrDivisionsSquadsDataTable::SetDivision(member, m_kDivisionRow);
        ZrDivisionsSquadsDataTable::SetSquad(member, m_vSquads[i].GetRow());
        ZrDivisionsSquadsDataTable::SetActive(member, true);
    }
    std::vector<ZrSquadData> dealt = m_vSquads;
    ZrShuffleRandom::Shuffle(dealt.data(), static_cast<u32>(dealt.size()));
    const RoundSpec& first = m_vRoundSpecs[0];
    const u32 perGroup = first.m_uSquads / first.m_uGroups;
    const u32 year = m_kStartDate.GetYear();
    for (size_t i = 0; i < dealt.size() && ok; ++i) {
        const u32 groupIndex = u32(i) / perGroup;
        if (groupIndex >= first.m_uGroups)
            break; // more squads than the first round holds: the rest wait outside
        const u32 row = create(standings, &m_vSquadGroups);
        if (!row)
            break;
        using S = ZrSquadsGroupsDataTable;
        S::SetGroup(row, m_vGroups[groupIndex]);
        S::SetSquad(row, dealt[i].GetRow());
        S::SetYear(row, year);
        S::SetAveragePerformance(row, 0.0f);
        S::SetLastPerformance(row, 0.0f);
        S::SetDraw(row, 0);
        S::SetGoalsScored(row, 0);
        S::SetGoalsTaken(row, 0);
        S::SetLose(row, 0);
        S::SetPoint(row, 0);
        S::SetWin(row, 0);
    }
    if (!ok) {
        ZR_LOG_ERROR("ZrCompetitionGenerator::Generate: %s: the game database is full\n", ZrToUtf8(m_strName).CStr());
        Undo();
        return false;
    }

    ZrDivision* division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
    ZrRefObject::AddRef(division);
    m_pGeneratedDivision = division;
    ZrPath script = m_kScriptFolder;
    script.AppendText(ZrString16(u"defaultGenerator.lua"));
    division->Init(script, m_kDivisionRow, false);
    if (!division->StartGeneratedSeason(*this)) {
        Undo();
        return false;
    }
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    for (const ZrSquadData& squad : m_vSquads) {
        if (!user.IsNull() && squad.GetRecord() == user.GetSquad().GetRecord()) {
            // Two passes, as the squad's data asks: the second sees the values the first computed.
            user.RecomputeAfterCompetitionChange();
            user.RecomputeAfterCompetitionChange();
            break;
        }
    }
    *out = division;
    return true;
}

void ZrCompetitionGenerator::DeleteGeneratedRows()
{
    if (m_pGeneratedDivision) {
        // The season's calendar would otherwise point at deleted rows.
        const ZrDbRowRef calendar = m_pGeneratedDivision->GetCalendar();
        if (!calendar.IsEmpty() && ZrCalendarsDataTable::GetBound()) {
            ZrCalendarMatchData::DeleteCalendarMatches(calendar);
            ZrCalendarsDataTable::GetBound()->DeleteRow(calendar);
        }
    }
    if (!m_kDivisionRow.IsEmpty() && ZrCalendarsDataTable::GetBound()) {
        ZrDbRowVector calendars;
        ZrDataTable::SelectEqualIn(ZrCalendarsDataTable::GetBound(), ZrCalendarsDataTable::COLUMN_DIVISION,
                                   ZrDataKey::Row(m_kDivisionRow), &calendars);
        for (const ZrDbRowRef& calendar : calendars) {
            ZrCalendarMatchData::DeleteCalendarMatches(calendar);
            ZrCalendarsDataTable::GetBound()->DeleteRow(calendar);
        }
    }
    DeleteRows(ZrSquadsGroupsDataTable::GetBound(), &m_vSquadGroups);
    DeleteRows(ZrDivisionsSquadsDataTable::GetBound(), &m_vDivisionSquads);
    DeleteRows(ZrCompetitionsRulesDataTable::GetBound(), &m_vRules);
    DeleteRows(ZrGroupsDataTable::GetBound(), &m_vGroups);
    DeleteRows(ZrRoundsDataTable::GetBound(), &m_vRounds);
    if (!m_kDivisionRow.IsEmpty() && ZrDivisionsDataTable::GetBound())
        ZrDivisionsDataTable::GetBound()->DeleteRow(m_kDivisionRow);
    m_kDivisionRow = {0, 0};
    ZrRefObject::Release(m_pGeneratedDivision);
    m_pGeneratedDivision = nullptr;
}

void ZrCompetitionGenerator::Undo()
{
    m_vRoundSpecs.clear();
    m_vGroupSpecs.clear();
    m_vRuleSpecs.clear();
    m_vSquads.clear();
    m_bTwoLegs = true;
    m_uSquadCount = 0;
    m_uBenchSize = 0;
    m_uSubstitutions = 0;
    DeleteGeneratedRows();
}
