// ZrOptionalValues: a record of three values that may each be unset, read by the match players' tasks, and the one
// value such a record stands for.
#pragma once

#include "platform/ZrTypes.h"

struct ZrOptionalValues
{
    static constexpr u32 SLOT_COUNT = 3;
    // Answered when no slot is set.
    static constexpr i32 NO_VALUE = -1;

    struct Slot
    {
        bool m_bSet = false;
        i32 m_iValue = 0;
    };
    Slot m_aSlots[SLOT_COUNT];
};

// The third slot's value when it is set, else the first's, else the second's, else NO_VALUE: the third slot
// overrides the other two.
i32 GetFirstSetOptionalValue(const ZrOptionalValues& values);
