// ZrOptionalValues: the value a record of three optional values stands for.
#include "match/ZrOptionalValues.h"

i32 GetFirstSetOptionalValue(const ZrOptionalValues& values)
{
    static constexpr u32 kOrder[ZrOptionalValues::SLOT_COUNT] = {2, 0, 1};
    for (u32 slot : kOrder)
        if (values.m_aSlots[slot].m_bSet)
            return values.m_aSlots[slot].m_iValue;
    return ZrOptionalValues::NO_VALUE;
}
