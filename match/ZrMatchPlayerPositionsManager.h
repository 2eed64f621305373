// ZrMatchPlayerPositionsManager: the formation records the match players take their places from, keyed by formation
// position, side and tactical adjust. Least form: records set by code; the set-piece tables are not held yet, so
// their look-ups are refused with their lines. Main thread only.
#pragma once

#include "platform/ZrTypes.h"

class ZrMatchPlayerPositionsManager
{
public:
    // Values of a record: defending and attacking ends and touch lines (0-7), kick-off positions (8-11), restart
    // positions (12-15), line-up position (24-25).
    static constexpr u32 RECORD_VALUE_COUNT = 26;
    // The component's formation data, as FillPlayerPositions orders it.
    static constexpr u32 FILLED_VALUE_COUNT = 18;
    static constexpr u32 POSITION_COUNT = 16;
    static constexpr u32 SIDE_COUNT = 3;
    static constexpr u32 ADJUST_COUNT = 3;

    static ZrMatchPlayerPositionsManager* CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance.
    static ZrMatchPlayerPositionsManager* Instance();

    // False with a line for a key out of range.
    bool SetRecord(u32 position, u32 side, u32 adjust, const f32 (&values)[RECORD_VALUE_COUNT]);
    void ClearRecords();
    // The record's values in the component's order; false with a line (out untouched) without a record.
    bool FillPlayerPositions(u32 position, u32 side, u32 adjust, f32 (&out)[FILLED_VALUE_COUNT]) const;

    // Fractions of the pitch length and width; false with the table's line while no table is held.
    bool FindFreeKickPosition(u32 position, u32 side, bool below, bool inPossession, u32 adjust, f32* x,
                              f32* y) const;
    bool FindCornerPosition(u32 position, u32 side, bool below, bool inPossession, u32 adjust, f32* x, f32* y) const;
    bool FindThrowInPosition(u32 position, u32 side, u32 line, u32 adjust, bool below, bool inPossession,
                             f32 lengthFraction, f32* x, f32* y) const;

private:
    static constexpr u32 KEY_COUNT = POSITION_COUNT * SIDE_COUNT * ADJUST_COUNT;
    static u32 KeyOf(u32 position, u32 side, u32 adjust) { return position * 9 + side * 3 + adjust; }
    static bool IsKey(u32 position, u32 side, u32 adjust)
    {
        return position < POSITION_COUNT && side < SIDE_COUNT && adjust < ADJUST_COUNT;
    }

    struct Record
    {
        bool m_bSet = false;
        f32 m_afValues[RECORD_VALUE_COUNT] = {};
    };
    Record m_akRecords[KEY_COUNT];
};
