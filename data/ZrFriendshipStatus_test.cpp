// ZrFriendshipStatus tests: the status of a friendship value with the default thresholds, and the text of each status.
#include "data/ZrFriendshipStatus.h"

#include "rtti/ZrEventId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(FriendshipStatus, StatusOfAValueWithTheDefaultThresholds)
{
    const struct
    {
        f32 m_fValue;
        u32 m_uStatus;
    } cases[] = {
        {1.0f, 0}, {0.6f, 0},   {0.59f, 1},  {0.2f, 1},  {0.0f, 2},      {-0.2f, 2},
        {-0.21f, 3}, {-0.6f, 3}, {-0.61f, 4}, {-1.0f, 4}, {NAN, 4}, {-INFINITY, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZrFriendshipStatus::FromValue(c.m_fValue), c.m_uStatus) << c.m_fValue;
}

TEST(FriendshipStatus, EachStatusHasItsTextAndAnyOtherTheUnknownOne)
{
    const struct
    {
        u32 m_uStatus;
        const char* m_pKey;
    } cases[] = {
        {0, "ZR_PLAYER_STATUS_FRIENDSHIP_FRIENDS"}, {1, "ZR_PLAYER_STATUS_FRIENDSHIP_LIKE"},
        {2, "ZR_PLAYER_STATUS_FRIENDSHIP_NEUTRAL"}, {3, "ZR_PLAYER_STATUS_FRIENDSHIP_DISLIKE"},
        {4, "ZR_PLAYER_STATUS_FRIENDSHIP_ENEMY"},   {5, "ZR_PLAYER_STATUS_FRIENDSHIP_UNKNOWN"},
        {0xFFFFFFFFu, "ZR_PLAYER_STATUS_FRIENDSHIP_UNKNOWN"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ZrFriendshipStatus::GetTextKey(c.m_uStatus), c.m_pKey) << c.m_uStatus;
        EXPECT_TRUE(ZrFriendshipStatus::GetText(c.m_uStatus).IsEmpty()) << c.m_uStatus;
    }
    EXPECT_STREQ(g_kEventSimulationPersonDataEventChanged.GetLabel(), "ZR_SIMULATION_PERSONDATAEVENTCHANGED");
}
