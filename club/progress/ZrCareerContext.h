// ZrCareerContext: the career's process-wide context: it knows the club-grounds level's statistics tracker, so code
// that does not hold the level (the match simulator's reports among it) edits statistics through it.
#pragma once

#include "core/ZrString.h"
#include "data/ZrGameStateProvider.h"

class ZrStatisticsTracker;

class ZrCareerContext : public ZrReportTarget
{
public:
    static ZrCareerContext& Get();

    void SetStatisticsTracker(ZrStatisticsTracker* tracker) { m_pStatisticsTracker = tracker; }
    ZrStatisticsTracker* GetStatisticsTracker() const { return m_pStatisticsTracker; }
    // Forwarded to the tracker; nothing without one.
    void EditStat(const ZrString8& key, f32 delta);
    void ResetStat(const ZrString8& key);

    // The match simulator's reports by statistic code: an addition, or a reset of the statistic.
    void Report(u32 code, f32 value) override;
    void ReportValue(u32 code) override;
    // The key of a report code; null for a code without one.
    static const char* GetReportKey(u32 code);

private:
    ZrStatisticsTracker* m_pStatisticsTracker = nullptr;
};
