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
