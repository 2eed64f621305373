// ZrSimulationTimer: draws by retrying a uniform position until it lands on a free flag; the caller has checked that
// one exists, so the loop ends.
#include "season/ZrSimulationTimer.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "db/ZrWeightedPicker.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataWrapper.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrSimulationTimer, "ZrSimulationTimer", 72, 0, nullptr)

ZrSimulationTimer::ZrSimulationTimer() : ZrSimulationTimer(ZrSimulationRandomState()) {}

ZrSimulationTimer::ZrSimulationTimer(i32 state) : m_kRandom(state)
{
    for (u32& word : m_auMasks)
        word = 0xFFFFFFFFu;
}

ZrSimulationTimer& ZrSimulationTimer::operator=(const ZrSimulationTimer& other)
{
    for (u32 i = 0; i < MASK_WORDS; ++i)
        m_auMasks[i] = other.m_auMasks[i];
    return *this;
}

bool ZrSimulationTimer::IsFree(u32 minute) const
{
    if (minute < 1 || minute > MINUTE_FLAGS)
        return false;
    u32 position = minute - 1;
    return (m_auMasks[position / 32] >> (position % 32) & 1u) != 0;
}

bool ZrSimulationTimer::DrawMinute(u32 from, u32 to, u8* minute)
{
    if (to > MINUTE_FLAGS) {
        ZR_LOG_ERROR("ZrSimulationTimer::DrawMinute: minute %u lies beyond the %u minutes of the pool\n", to,
                     MINUTE_FLAGS);
        to = MINUTE_FLAGS;
    }
    if (from >= to)
        return false;
    bool anyFree = false;
    for (u32 p = from; p < to && !anyFree; ++p)
        anyFree = IsFree(p + 1);
    if (!anyFree)
        return false;
    u32 position;
    do
        position = from + m_kRandom.Next() % (to - from);
    while (!IsFree(position + 1));
    m_auMasks[position / 32] &= ~(1u << (position % 32));
    *minute = static_cast<u8>(position + 1);
    return true;
}

void ZrSimulationTimer::MarkEventMinutes(const ZrDbRowVector& statistics, u32 words[MASK_WORDS])
{
    for (const ZrDbRowRef& row : statistics) {
        u16 action = ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord);
        // Ban rows hold days, line-up and bench rows the shirt order, rating rows nothing: none is a minute.
        if (action == ZrCalendarMatchData::ACTION_SUSPENSION || action == ZrCalendarMatchData::ACTION_STARTER ||
            action == ZrCalendarMatchData::ACTION_BENCH || action == ZrCalendarMatchData::ACTION_RATING)
            continue;
        u32 m = ZrMatchesStatisticsDataTable::GetTime(row.m_uRecord);
        if (m < 1 || m > LAST_MARKED_MINUTE) {
            ZR_LOG_ERROR("uTime can't be <= MIN_TIME or > MAX_TIME!\n");
            continue;
        }
        words[(m - 1) / 32] |= 1u << ((m - 1) % 32);
    }
}

void ZrSimulationTimer::TakeMinutes(const u32 words[MASK_WORDS])
{
    for (u32 i = 0; i < MASK_WORDS; ++i)
        m_auMasks[i] &= ~words[i];
}
