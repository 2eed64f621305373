// ZrTeamComponent tests: the ends taken at set-up and swapped at each change, with the possession flag on exactly
// one side and the receiver of the side without it cleared.
#include "match/ZrTeamComponent.h"

#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"

#include <gtest/gtest.h>

TEST(TeamComponentTest, TwoChangesOfEndsRestoreTheEndsAndPossessionStaysOnOneSide)
{
    ZrTeamComponent first(0);
    ZrTeamComponent second(1);
    first.SetOpponent(&second);
    second.SetOpponent(&first);
    ZrRefPtr<ZrPlayerEntity> a(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> b(new ZrPlayerEntity());
    first.SetReceiver(a.Get());
    second.SetReceiver(b.Get());
    const ZrVec3 east(52.5f, 0.0f, 0.0f);
    const ZrVec3 west(-52.5f, 0.0f, 0.0f);
    first.SetupEnds(east, west, ZrVec3(1.0f, 0.0f, 0.0f), true);
    second.SetupEnds(west, east, ZrVec3(-1.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(first.IsInPossession());
    EXPECT_FALSE(second.IsInPossession());
    EXPECT_EQ(first.GetReceiver(), a.Get());
    EXPECT_EQ(second.GetReceiver(), nullptr);

    second.SetReceiver(b.Get());
    for (u32 change = 1; change <= 2; ++change) {
        first.SwapEnds();
        second.SwapEnds();
        const bool swapped = change == 1;
        EXPECT_EQ(first.GetSideFlag(), !swapped) << change;
        EXPECT_EQ(second.GetSideFlag(), swapped) << change;
        EXPECT_EQ(first.GetAttackedGoal().m_fX, swapped ? -52.5f : 52.5f) << change;
        EXPECT_EQ(first.GetOwnGoal().m_fX, swapped ? 52.5f : -52.5f) << change;
        EXPECT_EQ(first.GetAttackDirection().m_fX, swapped ? -1.0f : 1.0f) << change;
        EXPECT_EQ(second.GetAttackDirection().m_fX, swapped ? 1.0f : -1.0f) << change;
        EXPECT_NE(first.IsInPossession(), second.IsInPossession()) << change;
        const ZrTeamComponent& without = first.IsInPossession() ? second : first;
        EXPECT_EQ(without.GetReceiver(), nullptr) << change;
        first.SetReceiver(a.Get());
        second.SetReceiver(b.Get());
    }
    EXPECT_TRUE(first.IsInPossession());
}
