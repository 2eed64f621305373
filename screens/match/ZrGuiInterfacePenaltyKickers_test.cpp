// ZrGuiInterfacePenaltyKickers tests: the kickers' choice over a side of eleven and two substitutes, each player's
// free-kick skill its index's tenth: listing, picking at the selection or at the end, clearing, the slots and the
// scroll bar, and the order handed to the team on closing.
#include "screens/match/ZrGuiInterfacePenaltyKickers.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
class PenaltyKickersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_pTeam = m_kMatch->GetTeamComponent(0);
        for (u32 i = 0; i < 13; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetLine(i == 0 ? 0 : i < 11 ? 1 + (i - 1) / 4 : i == 11 ? ZrPlayerEntity::LINE_BENCH : 6);
            ASSERT_NE(player->GetDataComponent(), nullptr);
            player->GetDataComponent()->SetSkillValue(5, f32(i % 10) * 0.1f + 0.001f);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
        }
        ASSERT_EQ(i32(Player(7)->GetAttributePercent(5)), 70);
        m_kKickers = new ZrGuiInterfacePenaltyKickers(m_pTeam);
        m_kKickers->FillPlayerList();
    }
    void TearDown() override
    {
        m_kKickers = nullptr;
        m_kMatch->DetachAllComponents(false);
    }
    ZrPlayerEntity* Player(u32 index) const { return m_pTeam->GetPlayer(index); }
    std::vector<ZrPlayerEntity*> Players(std::initializer_list<u32> indexes) const
    {
        std::vector<ZrPlayerEntity*> out;
        for (u32 i : indexes)
            out.push_back(Player(i));
        return out;
    }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrTeamComponent* m_pTeam = nullptr;
    ZrRefPtr<ZrGuiInterfacePenaltyKickers> m_kKickers;
};

void CountDone(void* context)
{
    ++*static_cast<u32*>(context);
}
} // namespace

TEST_F(PenaltyKickersTest, ConfirmingAtOnceOrdersTheListedPlayersByShootOutValue)
{
    // Opening gives the team its default order; only lines 0 to 3 are listed.
    EXPECT_EQ(m_pTeam->GetShootOutOrder().size(), 11u);
    EXPECT_EQ(m_kKickers->GetListed(), Players({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    u32 done = 0;
    m_kKickers->m_kDone.Add(ZrDelegate{&done, &CountDone});
    m_kKickers->CompleteOrder();
    EXPECT_EQ(done, 1u);
    // Player 10's value is 0, like the goalkeeper's; equal values keep the list's order.
    EXPECT_EQ(m_pTeam->GetShootOutOrder(), Players({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}));
}

TEST_F(PenaltyKickersTest, PicksGoAtTheEndOrBeforeTheSelectedKickerAndClickingTheSelectionAgainClearsIt)
{
    m_kKickers->OnPlayerRowChosen(2);
    m_kKickers->OnPlayerRowChosen(5);
    EXPECT_FALSE(m_kKickers->IsRowEnabled(2));
    // A chosen row and a row out of range change nothing.
    m_kKickers->OnPlayerRowChosen(2);
    m_kKickers->OnPlayerRowChosen(11);
    EXPECT_EQ(m_kKickers->GetChosen(), Players({2, 5}));
    // The first empty slot selected: appended.
    m_kKickers->OnSlotButton(2);
    m_kKickers->OnPlayerRowChosen(7);
    EXPECT_EQ(m_kKickers->GetSelectedSlot(), -1);
    // An occupied slot selected: inserted before its kicker.
    m_kKickers->OnSlotButton(1);
    EXPECT_TRUE(m_kKickers->IsSlotSelected(1));
    m_kKickers->OnPlayerRowChosen(3);
    EXPECT_EQ(m_kKickers->GetChosen(), Players({2, 3, 5, 7}));
    // Clicking the selected slot clears the selection.
    m_kKickers->OnSlotButton(0);
    m_kKickers->OnSlotButton(0);
    EXPECT_EQ(m_kKickers->GetSelectedSlot(), -1);
    // Only filled slots and the first empty one can be selected.
    EXPECT_TRUE(m_kKickers->IsSlotEnabled(4));
    EXPECT_EQ(m_kKickers->GetSlotKicker(4), nullptr);
    m_kKickers->OnPlayerRowChosen(0);
    EXPECT_EQ(m_kKickers->GetSlotKicker(4), Player(0));

    // A cleared kicker returns, his row enabled, the selection kept; at closing the players left go by value.
    m_kKickers->OnSlotButton(3);
    m_kKickers->OnCloseButton(1);
    EXPECT_EQ(m_kKickers->GetSelectedSlot(), 3);
    EXPECT_TRUE(m_kKickers->IsRowEnabled(3));
    EXPECT_EQ(m_kKickers->GetChosen(), Players({2, 5, 7, 0}));
    m_kKickers->CompleteOrder();
    EXPECT_EQ(m_pTeam->GetShootOutOrder(), Players({2, 5, 7, 0, 9, 8, 6, 4, 3, 1, 10}));
}

TEST_F(PenaltyKickersTest, TheScrollBarOpensPastFiveKickersWithPageFiveAndTheSlotsFollowIt)
{
    for (u32 n = 1; n <= 8; ++n) {
        m_kKickers->OnPlayerRowChosen(n);
        EXPECT_EQ(m_kKickers->IsScrollEnabled(), n > 5) << n;
        EXPECT_EQ(m_kKickers->GetScrollRange(), n > 5 ? n - 5 : 0u) << n;
        EXPECT_EQ(m_kKickers->GetScrollPage(), 5u);
    }
    m_kKickers->OnScrolled(3);
    EXPECT_EQ(m_kKickers->GetSlotKicker(0), Player(4));
    EXPECT_EQ(m_kKickers->GetSlotKicker(4), Player(8));
    m_kKickers->OnSlotButton(4);
    EXPECT_EQ(m_kKickers->GetSelectedSlot(), 7);
    m_kKickers->OnCloseButton(0);
    EXPECT_EQ(m_kKickers->GetChosen(), Players({1, 2, 3, 5, 6, 7, 8}));
}
