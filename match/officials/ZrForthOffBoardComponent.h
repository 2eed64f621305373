// ZrForthOffBoardComponent: the fourth official's board, two rows of two digits (the incoming and outgoing shirt
// numbers, or the added minutes in the second row). Each digit is clamped to 9; a cleared row shows nothing.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;

class ZrForthOffBoardComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 ROW_COUNT = 2;
    // A row that shows nothing.
    static constexpr i32 BLANK = -1;

    ZrForthOffBoardComponent();
    static ZrForthOffBoardComponent* FindIn(const ZrComponentsTarget* entity);

    void Clear();
    // Tens and units, each at most 9; a negative number blanks the row.
    void ShowNumber(u32 row, i32 number);
    // BLANK, or the two digits as a number (tens * 10 + units).
    i32 GetShownNumber(u32 row) const { return row < ROW_COUNT ? m_aiRows[row] : BLANK; }

private:
    i32 m_aiRows[ROW_COUNT] = {BLANK, BLANK};
};
