// ZrCareerContext: the forwarding to the statistics tracker and the keys of the match simulator's report codes.
#include "club/progress/ZrCareerContext.h"

#include "club/progress/ZrStatisticsTracker.h"
#include "season/simulation/ZrMatchSimulator.h"

namespace
{
struct ReportKey
{
    u32 m_uCode;
    const char* m_pKey;
};
const ReportKey REPORT_KEYS[] = {
    {ZrMatchSimulator::STAT_SEASON_MATCHES_PLAYED, "ZR_STAT_SEASON_MATCHES_PLAYED"},
    {ZrMatchSimulator::STAT_SCORED_GOALS, "ZR_STAT_SCORED_GOALS"},
    {ZrMatchSimulator::STAT_SEASON_MATCHES_WITH_COMMANDS, "ZR_STAT_SEASON_MATCHES_WITH_COMMANDS"},
    {ZrMatchSimulator::STAT_CLEAN_SHEETS, "ZR_STAT_CLEAN_SHEETS"},
    {ZrMatchSimulator::STAT_SEASON_VICTORIES, "ZR_STAT_SEASON_VICTORIES"},
    {ZrMatchSimulator::STAT_LEAGUE_VICTORIES, "ZR_STAT_LEAGUE_VICTORIES"},
    {ZrMatchSimulator::STAT_LEAGUE_CONSECUTIVE_VICTORIES, "ZR_STAT_LEAGUE_CONSECUTIVE_VICTORIES"},
    {ZrMatchSimulator::STAT_SEASON_LEAGUE_DEFEATS, "ZR_STAT_SEASON_LEAGUE_DEFEATS"},
};
} // namespace

ZrCareerContext& ZrCareerContext::Get()
{
    static ZrCareerContext s_kContext;
    return s_kContext;
}

void ZrCareerContext::EditStat(const ZrString8& key, f32 delta)
{
    if (m_pStatisticsTracker)
        m_pStatisticsTracker->EditStat(key, delta);
}

void ZrCareerContext::ResetStat(const ZrString8& key)
{
    if (m_pStatisticsTracker)
        m_pStatisticsTracker->ResetStat(key);
}

const char* ZrCareerContext::GetReportKey(u32 code)
{
    for (const ReportKey& row : REPORT_KEYS)
        if (row.m_uCode == code)
            return row.m_pKey;
    return nullptr;
}

void ZrCareerContext::Report(u32 code, f32 value)
{
    if (const char* key = GetReportKey(code))
        EditStat(ZrString8(key), value);
}

void ZrCareerContext::ReportValue(u32 code)
{
    if (const char* key = GetReportKey(code))
        ResetStat(ZrString8(key));
}
