// ZrMatchTypes tests: the four reflected enumerations, their type ids, constants in registration order, and the
// conversions between values and names.
#include "data/ZrMatchTypes.h"

#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
ZrRttiEnumeratorType* Enumeration(const char* name)
{
    return static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName(name));
}

std::string NameOf(ZrRttiEnumeratorType* type, i32 value)
{
    ZrRttiArg held;
    held.Set(ZrRttiType<i32>::Get(), value);
    u32 index = type->FindEnumeratorConstantIndexByValue(&held);
    return index == ZrRttiEnumeratorType::NOT_FOUND ? "" : type->GetEnumeratorConstantName(index);
}

i64 ValueOf(ZrRttiEnumeratorType* type, const char* name)
{
    i32 index = type->FindEnumeratorConstantIndexByName(name);
    if (index < 0)
        return -1;
    ZrRttiArg value;
    type->GetEnumeratorConstantValue(u32(index), &value);
    return ZrRttiArg::GetIntegerValue(&value);
}
} // namespace

TEST(MatchTypes, TypeIdsAndConversions)
{
    ZrTestStartDataModel();
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
    } types[] = {
        {"ZrMatchTypes", 0x01005200},
        {"ZrMatchTypes::PlayerPosition", 0x01005300},
        {"ZrMatchTypes::PlayerLine", 0x01005400},
        {"ZrMatchTypes::PositionSides", 0x01005100},
        {"ZrMatchTypes::PlayerTacticAdjust", 0x01005000},
    };
    for (const auto& t : types) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(t.m_pName);
        ASSERT_NE(type, nullptr) << t.m_pName;
        EXPECT_EQ(type->GetTypeId(), t.m_uTypeId) << t.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(t.m_uTypeId), type) << t.m_pName;
    }
    EXPECT_EQ(ZrMatchTypes::GetStaticRtti()->GetSize(), 1u);

    ZrRttiEnumeratorType* position = Enumeration("ZrMatchTypes::PlayerPosition");
    ZrRttiEnumeratorType* line = Enumeration("ZrMatchTypes::PlayerLine");
    EXPECT_EQ(NameOf(position, 1), "WINGBACK");
    EXPECT_EQ(NameOf(position, 2), "FULLBACK");
    EXPECT_EQ(NameOf(position, 7), "WINGER");
    EXPECT_EQ(NameOf(position, 8), "WIDEMIDFIELD");
    EXPECT_EQ(NameOf(position, 16), "");
    EXPECT_EQ(ValueOf(line, "TRAINING"), 7);
    EXPECT_EQ(ValueOf(line, "TRAINING_GOALIE"), 8);
    EXPECT_EQ(NameOf(line, 6), "");
    for (u32 i = 0; i < line->GetTotEnumeratorConstants(); ++i)
        EXPECT_NE(ValueOf(line, line->GetEnumeratorConstantName(i)), 6);
    EXPECT_EQ(ValueOf(Enumeration("ZrMatchTypes::PositionSides"), "LEFT"), 1);
    EXPECT_EQ(ValueOf(Enumeration("ZrMatchTypes::PlayerTacticAdjust"), "TACTIC_DEFENSIVE"), 2);
}

TEST(MatchTypes, ConstantsInRegistrationOrder)
{
    ZrTestStartDataModel();
    ZrRttiGenericClass* type = ZrMatchTypes::GetStaticRtti();
    const char* const names[] = {
        "GOALKEEPER", "FULLBACK", "WINGBACK", "CENTREBACKOF1", "CENTREBACKOF2", "CENTREBACKOF3", "SWEEPER",
        "CENTRALMIDFIELDOF1", "CENTRALMIDFIELDOF2", "CENTRALMIDFIELDOF3", "WIDEMIDFIELD", "WINGER", "FORWARDOF1",
        "FORWARDOF2", "FORWARDOF3", "SUB", "RIGHT", "LEFT", "CENTRE", "GOAL", "DEFENDER", "MIDFIELDER", "ATTACKER",
        "BENCH", "OFF", "TRAINING", "TRAINING_GOALIE", "TACTIC_NORMAL", "TACTIC_ATTACKING", "TACTIC_DEFENSIVE",
    };
    const u32 values[] = {0, 2, 1, 3, 4, 5, 6, 9, 10, 11, 8, 7, 12, 13, 14, 15, 0, 1, 2, 0, 1, 2, 3, 4, 5, 7, 8, 0, 1, 2};
    ASSERT_EQ(type->m_uConstantCount, 30u);
    for (u32 i = 0; i < 30; ++i) {
        EXPECT_STREQ(type->m_pConstants[i].m_pName, names[i]);
        u32 value = 0;
        std::memcpy(&value, type->m_pConstants[i].m_pValue, 4);
        EXPECT_EQ(value, values[i]) << names[i];
    }
}
