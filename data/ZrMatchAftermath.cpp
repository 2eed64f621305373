// ZrMatchAftermath: ban and injury draws, each from its own generators seeded from the simulation generator.
#include "data/ZrMatchAftermath.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "db/ZrPoissonDistribution.h"
#include "db/ZrWeightedPicker.h"

ZR_SETTING_FLOAT(g_fRedCardOneDayChance, "ZR_MATCHSIMULATOR_RED_CARD_SQUALIFICATION_DAY", ZrSettings::CATEGORY_TUNABLE,
                 0.9f);
ZR_SETTING_FLOAT(g_fMeanRedCardDays, "ZR_MATCHSIMULATOR_MEAN_RED_CARD_DAYS", ZrSettings::CATEGORY_TUNABLE, 2.0f);

namespace
{
u32 DrawRedCardDays()
{
    ZrWeightedPicker<u32> outcome;
    outcome.Add(1, g_fRedCardOneDayChance);
    outcome.Add(2, 1.0f - g_fRedCardOneDayChance);
    if (outcome.Pick() == 1)
        return 1;
    ZrPoissonDistribution poisson;
    poisson.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
    poisson.SetMean(g_fMeanRedCardDays);
    // A mean near 0 would draw 0 or 1 for ever.
    for (u32 attempt = 0; attempt < ZrMatchAftermath::MAX_RED_CARD_REDRAWS; ++attempt) {
        u32 n = static_cast<u8>(poisson.DrawInt());
        if (n > 1)
            return n;
    }
    ZR_LOG_ERROR("ZrMatchAftermath::AddCardBan: no red-card ban above 1 day drawn with mean %g; 2 days given\n",
                 g_fMeanRedCardDays);
    return 2;
}
} // namespace

bool ZrMatchAftermath::AddCardBan(const ZrDbRowRef& calendarMatch, u32 kind, const ZrDbRowRef& division,
                                  const ZrPlayerData& player)
{
    if (kind != BAN_BOOKINGS && kind != BAN_RED_CARD)
        return false;
    ZrDbRowRef calendar{0, 0};
    if (calendarMatch.m_uRecord)
        calendar = ZrCalendarMatchesDataTable::GetCalendar(calendarMatch.m_uRecord);
    if (!calendar.m_uRecord || !player.GetRecord()) {
        ZR_LOG_ERROR("ZrMatchAftermath::AddCardBan: the match has no calendar or the player no row\n");
        return false;
    }
    u32 year = ZrCalendarsDataTable::GetYear(calendar.m_uRecord);
    u32 add = kind == BAN_BOOKINGS ? 1 : DrawRedCardDays();
    u32 days = player.GetHistoryDaysToSkip(division.m_uRecord, year) + add;
    // A wrap to 0 would let a player banned for the season play the next match.
    if (days > 255)
        days = 255;
    player.SetHistoryDaysToSkip(days, division.m_uRecord, year);
    return true;
}

u8 ZrMatchAftermath::DrawInjuryDuration(const ZrPlayerData& player, f32 mean)
{
    if (!(mean > 0.0f))
        return 0;
    ZrPoissonDistribution poisson;
    poisson.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
    poisson.SetMean(mean);
    u8 n = static_cast<u8>(poisson.DrawInt());
    if (n == 0)
        return 0;
    player.SetInjuryDuration(n);
    return n;
}
