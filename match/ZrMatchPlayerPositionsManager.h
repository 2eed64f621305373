// ZrMatchPlayerPositionsManager: the reference positions of the match players, a level component: for every
// formation position, side and tactical adjust a row of formation fields with its corner, free-kick and throw-in
// points, and the throw-in rows by ball position. Both tables are read once, at the first attach, from two
// comma-separated files named by settings; the player position components find the manager in their match's level.
// Main thread only.
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrComponent.h"

#include <cstddef>
#include <map>
#include <vector>

class ZrPath;

class ZrMatchPlayerPositionsManager : public ZrLevelComponent
{
public:
    // The numbers of one row: 28 for a positions row, 18 for a throw-in row.
    class ZrPlayerPositions : public std::vector<f32>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };
    // Key (position × 9 + side × 3 + adjust) -> positions row. Ordered by key, so that the stream form has one order.
    class ZrPlayerPositionsMap : public std::map<u32, ZrPlayerPositions>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };
    struct ZrPlayerThrowinPositions : public ZrRttiObject
    {
        ZR_RTTI_DECLARE_CLASS();
        ZrPlayerThrowinPositions() : m_kPositions() { m_kPositions.resize(THROW_IN_VALUE_COUNT, 0.0f); }

        f32 m_fBallPosition = 0.0f;
        ZrPlayerPositions m_kPositions;
    };
    // File order; the look-ups expect ascending ball positions.
    class ZrPlayerThrowinPositionsArray : public std::vector<ZrPlayerThrowinPositions>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    // Values of a positions row: defending and attacking ends and touch lines (0-7), kick-off positions (8-11),
    // restart positions (12-15), the first and second corner points (16-19) and free-kick points (20-23), the
    // line-up position (24-25), the throw-in y of the far and the near block (26, 27).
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
    // Fields of a line the readers need: role, side, adjust and 28 numbers; ball position and 18 numbers.
    static constexpr u32 POSITION_FIELD_COUNT = 31;
    static constexpr u32 THROW_IN_FIELD_COUNT = 19;
    // Outside input is bounded: longer lines are refused with their line, larger files fail to load.
    static constexpr size_t MAX_LINE_LENGTH = 2048;
    static constexpr size_t MAX_FILE_SIZE = 1u << 20;

    ZrMatchPlayerPositionsManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The level's manager, null without one.
    static ZrMatchPlayerPositionsManager* FindInLevel(const ZrComponentsTarget* level);

    // The base's attach; when it succeeds and nothing was read yet, marks the tables read and reads both files.
    bool OnTargetAttach() override;
    bool IsLoaded() const { return m_bLoaded; }
    // Both files from their settings' paths.
    void LoadData();
    // Each reader clears its table and fills it from the file; a file that cannot be read logs "Failed to load %s"
    // and leaves the table empty.
    void LoadPlayerPositions(const ZrPath& path);
    void LoadThrowinPositions(const ZrPath& path);
    // The readers over file text (the loaders above hand their file's bytes here); each clears its table first.
    void ReadPlayerPositions(const char* text, size_t size);
    void ReadThrowinPositions(const char* text, size_t size);

    // Rows set by code; false with a line for a key out of range. An existing row is replaced.
    bool SetRecord(u32 position, u32 side, u32 adjust, const f32 (&values)[RECORD_VALUE_COUNT]);
    void ClearRecords() { m_kPlayerPositions.clear(); }
    void AddThrowInRow(f32 ballPosition, const f32 (&values)[THROW_IN_VALUE_COUNT]);
    void ClearThrowInRows() { m_kPlayerThrowinPositions.clear(); }
    const ZrPlayerPositionsMap& GetPlayerPositions() const { return m_kPlayerPositions; }
    const ZrPlayerThrowinPositionsArray& GetThrowinPositions() const { return m_kPlayerThrowinPositions; }

    // The row's values in the component's order, not mirrored; false with a line (out untouched) without a row.
    bool FillPlayerPositions(u32 position, u32 side, u32 adjust, f32 (&out)[FILLED_VALUE_COUNT]) const;
    // Fractions of the pitch length and width. Mirrored, the row is read as it is; otherwise right and left swap
    // rows and y changes sign. The second point is read when asked for. False with the table's line without a row.
    bool GetCornerPosition(u32 position, u32 side, u32 adjust, bool mirrored, bool second, f32* x, f32* y) const;
    bool GetFreekickPosition(u32 position, u32 side, u32 adjust, bool mirrored, bool second, f32* x, f32* y) const;
    // y from the row (the near block's when asked for), x from the throw-in rows at the ball position; y is
    // written whenever the row exists.
    bool GetThrowinPosition(u32 position, u32 side, u32 line, u32 adjust, bool mirrored, bool nearBlock,
                            f32 ballPosition, f32* x, f32* y) const;
    // The rows' value for the line and adjust, interpolated between the two rows around the ball position and held
    // at the first and the last row; false with a line for a line or adjust outside the block.
    bool GetThrowinX(bool nearBlock, f32 ballPosition, u32 line, u32 adjust, f32* x) const;
    // The row under the key, right and left swapped and sign -1 when not mirrored; null without one.
    const ZrPlayerPositions* FindPositions(u32 position, u32 side, u32 adjust, bool mirrored, f32* sign) const;

    static u32 KeyOf(u32 position, u32 side, u32 adjust) { return position * 9 + side * 3 + adjust; }
    static bool IsKey(u32 position, u32 side, u32 adjust)
    {
        return position < POSITION_COUNT && side < SIDE_COUNT && adjust < ADJUST_COUNT;
    }

    // Reflected, in this order.
    ZrPlayerPositionsMap m_kPlayerPositions;
    ZrPlayerThrowinPositionsArray m_kPlayerThrowinPositions;
    bool m_bLoaded = false;
};
