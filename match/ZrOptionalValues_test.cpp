// ZrOptionalValues tests: which slot a record of three optional values answers, for every combination of set flags.
#include "match/ZrOptionalValues.h"

#include <gtest/gtest.h>

TEST(OptionalValues, TheThirdSlotWinsThenTheFirstThenTheSecond)
{
    const struct
    {
        bool m_aSet[ZrOptionalValues::SLOT_COUNT];
        i32 m_iExpected;
    } cases[] = {{{false, false, false}, ZrOptionalValues::NO_VALUE},
                 {{true, false, false}, 10},
                 {{false, true, false}, 20},
                 {{true, true, false}, 10},
                 {{false, false, true}, 30},
                 {{true, false, true}, 30},
                 {{false, true, true}, 30},
                 {{true, true, true}, 30}};
    for (const auto& c : cases) {
        ZrOptionalValues values;
        for (u32 i = 0; i < ZrOptionalValues::SLOT_COUNT; ++i)
            values.m_aSlots[i] = {c.m_aSet[i], i32(10 * (i + 1))};
        EXPECT_EQ(GetFirstSetOptionalValue(values), c.m_iExpected)
            << c.m_aSet[0] << c.m_aSet[1] << c.m_aSet[2];
    }
}
