// ZrMatchPlayerPositionsManager: the formation records the match players take their places from, keyed by formation
// position, side and tactical adjust, with their corner, free-kick and throw-in points, and the throw-in rows by ball
// position. Least form: records and rows set by code (the files' reader grows here). Main thread only.
#pragma once

#include "platform/ZrTypes.h"

#include <vector>

class ZrMatchPlayerPositionsManager
{
public:
    // Values of a record: defending and attacking ends and touch lines (0-7), kick-off positions (8-11), restart
    // positions (12-15), the first and second corner points (16-19) and free-kick points (20-23), the line-up
    // position (24-25), the throw-in y of the far and the near block (26, 27).
    static constexpr u32 RECORD_VALUE_COUNT = 28;
    // A throw-in row: the near block then the far block, each by line (defence, midfield, attack) and adjust.
    static constexpr u32 THROW_IN_VALUE_COUNT = 18;
    // The component's formation data, as FillPlayerPositions orders it.
    static constexpr u32 FILLED_VALUE_COUNT = 18;
    static constexpr u32 POSITION_COUNT = 16;
    static constexpr u32 SIDE_COUNT = 3;
    static constexpr u32 ADJUST_COUNT = 3;
    static constexpr u32 SIDE_RIGHT = 0;
    static constexpr u32 SIDE_LEFT = 1;

    static ZrMatchPlayerPositionsManager* CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance.
    static ZrMatchPlayerPositionsManager* Instance();

    // False with a line for a key out of range.
    bool SetRecord(u32 position, u32 side, u32 adjust, const f32 (&values)[RECORD_VALUE_COUNT]);
    void ClearRecords();
    // The record's values in the component's order; false with a line (out untouched) without a record.
    bool FillPlayerPositions(u32 position, u32 side, u32 adjust, f32 (&out)[FILLED_VALUE_COUNT]) const;

    // Rows in ascending ball position (the look-ups expect them so).
    void AddThrowInRow(f32 ballPosition, const f32 (&values)[THROW_IN_VALUE_COUNT]);
    void ClearThrowInRows() { m_kThrowInRows.clear(); }

    // Fractions of the pitch length and width. With the ball below the centre the record is read as it is;
    // otherwise right and left swap records and y changes sign. In possession the second point is read. False with
    // the table's line without a record.
    bool FindFreeKickPosition(u32 position, u32 side, bool below, bool inPossession, u32 adjust, f32* x,
                              f32* y) const;
    bool FindCornerPosition(u32 position, u32 side, bool below, bool inPossession, u32 adjust, f32* x, f32* y) const;
    // y from the record (the near block's in possession), x from the throw-in rows at the ball's length fraction.
    bool FindThrowInPosition(u32 position, u32 side, u32 line, u32 adjust, bool below, bool inPossession,
                             f32 lengthFraction, f32* x, f32* y) const;
    // The rows' value for the line and adjust, interpolated between the two rows around the ball position and held
    // at the first and the last row; false with a line for a line or adjust outside the block.
    bool GetThrowInX(bool nearBlock, f32 ballPosition, u32 line, u32 adjust, f32* x) const;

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
    struct ThrowInRow
    {
        f32 m_fBallPosition = 0.0f;
        f32 m_afValues[THROW_IN_VALUE_COUNT] = {};
    };
    // The record for the key, right and left swapped when not mirrored; null without one.
    const Record* FindPositions(u32 position, u32 side, u32 adjust, bool mirrored, f32* sign) const;

    Record m_akRecords[KEY_COUNT];
    std::vector<ThrowInRow> m_kThrowInRows;
};
