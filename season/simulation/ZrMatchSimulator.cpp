// ZrMatchSimulator: the simulator's state, its random source and the ordering of league tables through the
// division's script.
#include "season/simulation/ZrMatchSimulator.h"

#include "core/ZrLogger.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "db/ZrWeightedPicker.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptObject.h"
#include "season/ZrChartListFunctor.h"
#include "season/ZrDivision.h"
#include "season/simulation/ZrMatchSimulatorSettings.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchSimulator, "ZrMatchSimulator", ZrRefObject, RTTI_MODULE_DATABASE, 66,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             nullptr)

ZrMatchSimulator::ZrMatchSimulator(ZrDivision* division, bool simulateUserMatches)
    : m_pkDivision(division), m_bEnabled(true), m_bSimulateUserMatches(simulateUserMatches), m_bUserMatch(false),
      m_bExtraTime(false)
{
    m_kPoisson.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
    m_kPoisson.SetMean(1.0f);
    ZrDivisionData::SetChartOrder(&ZrMatchSimulator::OrderChartOfDivision);
}

void ZrMatchSimulator::OrderChartOfDivision(std::vector<ZrSquadGroupData>* records, const void* division, u32 flag)
{
    if (records->empty())
        return;
    ZrDivision* live = static_cast<ZrDivision*>(const_cast<void*>(division));
    ZrRefPtr<ZrDivision> passing;
    if (!live) {
        const ZrDivisionData data = records->front().GetDivision();
        if (data.IsNull())
            return;
        passing = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        passing->Init(ZrDivision::GetScriptPathOf(data), data.GetRow(), false);
        live = passing.Get();
    }
    if (live->m_pkMatchSimulator)
        live->m_pkMatchSimulator->OrderChart(live, records, flag != 0);
}

ZrDivisionData ZrMatchSimulator::GetDivisionData() const
{
    return m_pkDivision ? m_pkDivision->m_kDivisionData : ZrDivisionData();
}

ZrMatchSimulator::EResult ZrMatchSimulator::CompareScores(u32 home, u32 away)
{
    if (home > away)
        return RESULT_HOME_WIN;
    return home < away ? RESULT_AWAY_WIN : RESULT_DRAW;
}

ZrMatchSimulator::EResult ZrMatchSimulator::DrawOutcome(f32 x)
{
    f32 rates[3] = {g_fSimHomeWinRate + x, g_fSimAwayWinRate - (1.0f - g_fSimDrawMult) * x,
                    g_fSimDrawRate - g_fSimDrawMult * x};
    f32 sum = 0.0f;
    for (f32& rate : rates) {
        if (rate < 0.0f)
            rate = 1.1920929e-7f;
        sum += rate;
    }
    ZrWeightedRandom picker;
    picker.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
    for (f32 rate : rates)
        picker.Add(rate / sum);
    return static_cast<EResult>(picker.Pick());
}

u32 ZrMatchSimulator::DrawPenaltyGoalCount(u32 recorded)
{
    m_kPoisson.SetMean(g_fSimAveragePenaltyMatch * 0.5f);
    for (i32 n = static_cast<i32>(g_uSimMaxIteration);;) {
        --n;
        u32 k = recorded + static_cast<u32>(m_kPoisson.DrawInt());
        if (n < 0)
            return recorded;
        if (k <= g_uSimMax3dMatchGoalsDifference)
            return k;
    }
}

void ZrMatchSimulator::DrawGoalCounts(EResult* result, f32 mean, GoalCounts* counts, f32 d)
{
    const u32 cap = g_uSimMax3dMatchGoalsDifference;
    const u32 hg = counts->m_uHomeGoals, ag = counts->m_uAwayGoals;
    const u32 hp = counts->m_uHomePenalties, ap = counts->m_uAwayPenalties;
    const f32 m = g_fSimGoalDifferenceMultiplier * d;
    u32 HP = DrawPenaltyGoalCount(hp), AP = DrawPenaltyGoalCount(ap);
    i32 n = static_cast<i32>(g_uSimMaxIteration);
    const f32 homeMean = mean + m > 0.1f ? mean + m : 0.1f;
    const f32 awayMean = mean - m > 0.1f ? mean - m : 0.1f;
    auto poisson = [this](f32 mu) {
        m_kPoisson.SetMean(mu);
        return static_cast<u32>(m_kPoisson.DrawInt());
    };
    u32 H = hg + poisson(homeMean);
    u32 A = ag + poisson(awayMean);
    const f32 penaltyMean = g_fSimAveragePenaltyMatch * 0.5f;

    if (*result == RESULT_DRAW) {
        // The away mean is still set.
        H = hg + static_cast<u32>(m_kPoisson.DrawInt());
        A = ag + static_cast<u32>(m_kPoisson.DrawInt());
        while (!(A + AP <= cap && H + HP == A + AP)) {
            --n;
            H = hg + poisson(homeMean);
            A = ag + poisson(awayMean);
            HP = hp + poisson(penaltyMean);
            AP = ap + poisson(penaltyMean);
            if (n < 0) {
                *result = CompareScores(H + HP, A + AP);
                break;
            }
        }
    } else {
        auto agrees = [&]() {
            const u32 home = H + HP, away = A + AP;
            const bool order = *result == RESULT_HOME_WIN ? home > away : home < away;
            return order && home + away <= g_uSimMaxGoalsMatch;
        };
        // Recorded penalty goals above the cap would make "redraw while above the cap" endless: after as many
        // draws as the score gets, the recorded count stands.
        auto penalties = [&](u32 recorded) {
            m_kPoisson.SetMean(penaltyMean);
            for (u32 i = 0; i < g_uSimMaxIteration; ++i) {
                u32 k = recorded + static_cast<u32>(m_kPoisson.DrawInt());
                if (k <= cap)
                    return k;
            }
            return recorded;
        };
        while (!agrees()) {
            --n;
            H = hg + poisson(homeMean);
            A = ag + poisson(awayMean);
            HP = penalties(hp);
            AP = penalties(ap);
            if (n < 0) {
                *result = CompareScores(H + HP, A + AP);
                break;
            }
        }
    }
    counts->m_uHomeGoals = H - hg;
    counts->m_uAwayGoals = A - ag;
    counts->m_uHomePenalties = HP - hp;
    counts->m_uAwayPenalties = AP - ap;
}

bool ZrMatchSimulator::NeedsExtraTime(const ZrDbRowRef& match, u32 home, u32 away, EResult* result)
{
    using Matches = ZrCalendarMatchesDataTable;
    if (match.IsEmpty() || !Matches::GetCouldGoToExtraTime(match.m_uRecord))
        return false;
    const ZrDbRowRef other = Matches::GetOtherLeg(match.m_uRecord);
    if (other.IsEmpty() || other.m_uRecord == match.m_uRecord)
        return home == away;
    if (Matches::GetLeg(match.m_uRecord) == 1)
        return false;
    // In the first leg this match's away side was at home.
    const u32 firstHome = Matches::GetHomeScore(other.m_uRecord), firstAway = Matches::GetAwayScore(other.m_uRecord);
    if (home + firstAway != away + firstHome)
        return false;
    if (away == firstAway)
        return true;
    *result = firstAway < away ? RESULT_AWAY_WIN : RESULT_HOME_WIN;
    return false;
}

bool ZrMatchSimulator::OrderChart(ZrDivision* division, std::vector<ZrSquadGroupData>* chart, bool perMatch) const
{
    if (chart->empty() || !division)
        return false;
    ZrRefPtr<ZrScriptObject> script = division->GetScript();
    if (!script)
        return false;
    ZrChartListFunctor functor;
    functor.m_kGroup = ZrSquadsGroupsDataTable::GetGroup(chart->front().GetRecord());
    ZrChartListFunctor* raw = &functor;
    ZrRttiArg arg;
    ZrRttiArg::SetResult(ZrRttiType<ZrChartListFunctor*>::Get(), &arg, &raw);
    ZrRttiArg none;
    if (!script->CallFunction("OrderChart", &arg, 1, ZrRttiType<void>::Get(), &none))
        return false;
    if (perMatch)
        functor.AddChartRules(ZrChartFunctor(ZrChartFunctor::CRITERIA_POINTS_PER_MATCH));
    functor.Sort(chart);
    return true;
}

u8 ZrMatchSimulator::GetSquadPosition(ZrDivision* division, const ZrSquadData& squad) const
{
    if (!division || !squad.GetRecord())
        return 0;
    ZrDbRowVector rows;
    ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
        .Equal(ZrSquadsGroupsDataTable::COLUMN_SQUAD, squad.GetRow())
        .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, division->m_uiYear)
        .Select(&rows);
    if (rows.empty())
        return 0;
    ZrDbRowRef group = ZrSquadsGroupsDataTable::GetGroup(rows.back().m_uRecord);
    std::vector<ZrSquadGroupData> chart;
    ZrDivisionData::GetSquadGroups(group, division->m_kDivisionData, division->m_uiYear, &chart);
    if (group.IsEmpty() || !OrderChart(division, &chart, true))
        return 0;
    for (u32 i = 0; i < chart.size(); ++i)
        if (ZrSquadsGroupsDataTable::GetSquad(chart[i].GetRecord()).m_uRecord == squad.GetRecord())
            return static_cast<u8>(chart.size() - i);
    return 0;
}
