// ZrSimulationTimer: the pool of free match minutes a simulated match draws its event minutes from, and the marking
// of the minutes that recorded events already hold.
#pragma once

#include "core/ZrRandomizer.h"
#include "db/ZrDbTable.h"
#include "rtti/ZrRttiObject.h"

class ZrSimulationTimer : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 MASK_WORDS = 4;
    static constexpr u32 MINUTE_FLAGS = 32 * MASK_WORDS;
    // Recorded minutes outside 1..LAST_MARKED_MINUTE are refused with a log line.
    static constexpr u32 LAST_MARKED_MINUTE = 126;

    // Every minute free; the generator seeded from the simulation generator.
    ZrSimulationTimer();
    explicit ZrSimulationTimer(i32 state);
    ZrSimulationTimer(const ZrSimulationTimer& other) = default;
    // Copies the minutes only: the generator stays this timer's own.
    ZrSimulationTimer& operator=(const ZrSimulationTimer& other);

    // A free minute among flag positions from..to-1, taken out of the pool and answered 1-based; false (nothing
    // taken) when the range is empty or full. to above the flag count is cut to it with a log line.
    bool DrawMinute(u32 from, u32 to, u8* minute);
    // Sets in words the bit of each recorded event's minute (not line-up, bench, rating or ban rows, whose times
    // are no minutes).
    static void MarkEventMinutes(const ZrDbRowVector& statistics, u32 words[MASK_WORDS]);
    // Takes every minute set in words out of the pool, as if it had been drawn.
    void TakeMinutes(const u32 words[MASK_WORDS]);
    // Whether the 1-based minute is still free; false outside the pool.
    bool IsFree(u32 minute) const;

    u32 m_auMasks[MASK_WORDS]; // bit set = minute free
    ZrRandUint m_kRandom;
};
