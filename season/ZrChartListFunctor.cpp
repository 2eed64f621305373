// ZrChartListFunctor: the league-table criteria over SquadsGroups counters and the direct matches of a group.
#include "season/ZrChartListFunctor.h"

#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "db/ZrIntroSort.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataWrapper.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
// Registered without enumerator names: scripts pass the numbers.
ZrRttiEnumeratorType s_kOrderingCriteriaType("ZrChartFunctor::OrderingCriteria", 4, RTTI_MODULE_DATABASE, 73);

void BuildChartFunctor(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrChartFunctor, &ZrChartFunctor::SetCriteriaNumber>(type, "SetCriteria");
}

void BuildChartListFunctor(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrChartListFunctor, &ZrChartListFunctor::AddChartRule>(type, "AddChartRules");
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrChartFunctor, "ZrChartFunctor", 74, 0, BuildChartFunctor)
ZR_DATA_DEFINE_VALUE_CLASS(ZrChartListFunctor, "ZrChartListFunctor", 75, 0, BuildChartListFunctor)

namespace
{
using Standing = ZrSquadsGroupsDataTable;
using Matches = ZrCalendarMatchesDataTable;

ZrChartFunctor::EVerdict ByValue(i32 a, i32 b)
{
    if (a == b)
        return ZrChartFunctor::VERDICT_EQUAL;
    return a < b ? ZrChartFunctor::VERDICT_BEFORE : ZrChartFunctor::VERDICT_NOT_BEFORE;
}

// The group's first match of home against away; 0 when there is none.
u32 FindDirectMatch(const ZrDbRowRef& group, const ZrDbRowRef& home, const ZrDbRowRef& away)
{
    ZrDbRowVector rows;
    ZrDataTable::SelectEqualIn(Matches::GetBound(), Matches::COLUMN_GROUP, ZrDataKey::Row(group), &rows);
    for (const ZrDbRowRef& row : rows)
        if (Matches::GetSquadHome(row.m_uRecord).m_uRecord == home.m_uRecord &&
            Matches::GetSquadAway(row.m_uRecord).m_uRecord == away.m_uRecord)
            return row.m_uRecord;
    return 0;
}

u32 Played(u32 row)
{
    return u32(Standing::GetWin(row)) + Standing::GetDraw(row) + Standing::GetLose(row);
}
} // namespace

ZrChartFunctor::EVerdict ZrChartFunctor::Judge(u32 a, u32 b) const
{
    switch (m_eCriteria) {
    case CRITERIA_POINTS:
        return ByValue(Standing::GetPoint(a), Standing::GetPoint(b));
    case CRITERIA_GOALS_SCORED:
        return ByValue(Standing::GetGoalsScored(a), Standing::GetGoalsScored(b));
    case CRITERIA_WINS:
        return ByValue(Standing::GetWin(a), Standing::GetWin(b));
    case CRITERIA_GOAL_DIFFERENCE:
        return ByValue(i32(Standing::GetGoalsScored(a)) - Standing::GetGoalsTaken(a),
                       i32(Standing::GetGoalsScored(b)) - Standing::GetGoalsTaken(b));
    case CRITERIA_GOALS_TAKEN:
        return ByValue(Standing::GetGoalsTaken(a), Standing::GetGoalsTaken(b));
    case CRITERIA_POINTS_PER_MATCH: {
        if (Standing::GetPoint(a) == Standing::GetPoint(b) && Played(a) == Played(b))
            return VERDICT_EQUAL;
        f32 pa = Played(a) ? f32(Standing::GetPoint(a)) / f32(Played(a)) : 1.0f;
        f32 pb = Played(b) ? f32(Standing::GetPoint(b)) / f32(Played(b)) : 1.0f;
        return pa < pb ? VERDICT_BEFORE : VERDICT_NOT_BEFORE;
    }
    case CRITERIA_DIRECT_WINS: {
        ZrDbRowRef squadA = Standing::GetSquad(a), squadB = Standing::GetSquad(b);
        u32 first = FindDirectMatch(m_kGroup, squadA, squadB);
        u32 second = FindDirectMatch(m_kGroup, squadB, squadA);
        if (!first || !second)
            return VERDICT_NOT_BEFORE;
        if (!ZrCalendarMatchData(first).IsPlayed() || !ZrCalendarMatchData(second).IsPlayed())
            return VERDICT_EQUAL;
        i32 winsA = (Matches::GetHomeScore(first) > Matches::GetAwayScore(first)) +
                    (Matches::GetAwayScore(second) > Matches::GetHomeScore(second));
        i32 winsB = (Matches::GetAwayScore(first) > Matches::GetHomeScore(first)) +
                    (Matches::GetHomeScore(second) > Matches::GetAwayScore(second));
        return ByValue(winsA, winsB);
    }
    case CRITERIA_TIE_DECIDED_LATE: {
        // The tie that starts with a at home; a single match with b at home is the same tie seen from the other
        // side, else a home side through on penalties would never rank above the side it beat.
        u32 first = FindDirectMatch(m_kGroup, Standing::GetSquad(a), Standing::GetSquad(b));
        if (!first) {
            const u32 other = FindDirectMatch(m_kGroup, Standing::GetSquad(b), Standing::GetSquad(a));
            if (!other)
                return VERDICT_NOT_BEFORE;
            switch (ZrCalendarMatchData(other).GetResult()) {
            case ZrCalendarMatchData::RESULT_HOME_WIN_AWAY_GOALS:
            case ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES:
                return VERDICT_BEFORE;
            case ZrCalendarMatchData::RESULT_AWAY_WIN_AWAY_GOALS:
            case ZrCalendarMatchData::RESULT_AWAY_WIN_PENALTIES:
                return VERDICT_NOT_BEFORE;
            default:
                return VERDICT_EQUAL;
            }
        }
        switch (ZrCalendarMatchData(first).GetResult()) {
        case ZrCalendarMatchData::RESULT_AWAY_WIN_AWAY_GOALS:
        case ZrCalendarMatchData::RESULT_AWAY_WIN_PENALTIES:
            return VERDICT_BEFORE;
        case ZrCalendarMatchData::RESULT_HOME_WIN_AWAY_GOALS:
        case ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES:
            return VERDICT_NOT_BEFORE;
        default:
            return VERDICT_EQUAL;
        }
    }
    }
    // An unknown number from a script: no opinion, the next rule decides.
    return VERDICT_EQUAL;
}

void ZrChartListFunctor::AddChartRules(ZrChartFunctor rule)
{
    if (rule.m_eCriteria == ZrChartFunctor::CRITERIA_POINTS_PER_MATCH) {
        if (!m_vRules.empty() && m_vRules.front().m_eCriteria == ZrChartFunctor::CRITERIA_POINTS)
            m_vRules.erase(m_vRules.begin());
        m_vRules.insert(m_vRules.begin(), rule);
        return;
    }
    rule.m_kGroup = m_kGroup;
    m_vRules.push_back(rule);
}

bool ZrChartListFunctor::Compare(u32 a, u32 b) const
{
    for (const ZrChartFunctor& rule : m_vRules) {
        ZrChartFunctor::EVerdict verdict = rule.Judge(a, b);
        if (verdict != ZrChartFunctor::VERDICT_EQUAL)
            return verdict == ZrChartFunctor::VERDICT_BEFORE;
    }
    return false;
}

void ZrChartListFunctor::Sort(std::vector<ZrSquadGroupData>* rows) const
{
    ZrIntroSort(rows->data(), u32(rows->size()),
                [this](const ZrSquadGroupData& a, const ZrSquadGroupData& b) {
                    return Compare(a.GetRecord(), b.GetRecord());
                });
}

void ZrChartListFunctor::Sort(ZrDbRowVector* rows) const
{
    ZrIntroSort(rows->data(), u32(rows->size()),
                [this](const ZrDbRowRef& a, const ZrDbRowRef& b) { return Compare(a.m_uRecord, b.m_uRecord); });
}
