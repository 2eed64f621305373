// ZrGuiInterfaceInjuryList tests: the rows from the injury manager (one per player, the current injury's days), the
// days texts, a player awaiting diagnosis, the refresh on the manager's change lists and the row clicks.
#include "screens/training/ZrGuiInterfaceInjuryList.h"

#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/settings/ZrCareerIds.h"
#include "core/ZrLibraryModule.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"
#include "screens/training/ZrInjuryListTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class InjuryListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        m_pCancel = new ZrGuiButton();
        m_pCancel->SetName(ZrString8("Cancel"));
        m_kRoot->AddChild(m_pCancel);
        m_pList = new ZrGuiScrollingList();
        m_pList->SetName(ZrString8("PlayersInjuryScrollingList"));
        m_kRoot->AddChild(m_pList);
        m_pTooltip = new ZrGuiTooltipBar();
        m_pTooltip->SetName(ZrString8("TooltipBar"));
        m_pList->AddChild(m_pTooltip);
        m_kManager = new ZrInjuryManager();
        m_kList = new ZrGuiInterfaceInjuryList(nullptr);
        m_kList->SetInjuryManager(m_kManager.Get());
        m_kList->Bind(m_kRoot.Get());
    }
    ZrPlayerBaseEntity* Player()
    {
        m_aPlayers.push_back(ZrRefPtr<ZrPlayerBaseEntity>(new ZrPlayerBaseEntity()));
        return m_aPlayers.back().Get();
    }
    void Injure(ZrPlayerBaseEntity* player, u32 units) { ZrInjuryListTestInjure(*m_kManager, player, units); }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiScrollingList* m_pList = nullptr;
    ZrGuiTooltipBar* m_pTooltip = nullptr;
    ZrRefPtr<ZrInjuryManager> m_kManager;
    ZrRefPtr<ZrGuiInterfaceInjuryList> m_kList;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aPlayers;
};
} // namespace

TEST_F(InjuryListTest, DaysTextsAreTheDaysAndTheirHalfRoundedUp)
{
    struct Row
    {
        u32 m_uUnits;
        u32 m_uPerDay;
        const char* m_pText;
    };
    const Row rows[] = {{240, 240, "1 (1)"}, {480, 240, "2 (1)"}, {0, 240, "0 (0)"},
                        {1680, 240, "7 (4)"}, {250, 240, "2 (1)"}, {5, 0, "5 (3)"}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrInjuryListTestText(ZrGuiInterfaceInjuryList::DaysText(row.m_uUnits, row.m_uPerDay)), row.m_pText)
            << row.m_uUnits << " at " << row.m_uPerDay;
}

TEST_F(InjuryListTest, ThePlayersCurrentInjuryIsHisRecordWithTheHighestOrderingTheFirstOfEquals)
{
    using C = ZrInjuryManager::CopiedInjury;
    const auto record = [](u32 ordering, u32 units) {
        C injury;
        injury.m_uOrdering = ordering;
        injury.m_uUnitsLeft = units;
        return injury;
    };
    struct Row
    {
        std::vector<C> m_aRecords;
        u32 m_uUnits;
    };
    const Row rows[] = {{{record(2, 100), record(5, 300)}, 300},
                        {{record(5, 300), record(2, 100)}, 300},
                        {{record(3, 100), record(3, 200)}, 100},
                        {{record(0, 100)}, 0},
                        {{}, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrGuiInterfaceInjuryList::CurrentUnitsOf(row.m_aRecords), row.m_uUnits) << row.m_aRecords.size();
}

TEST_F(InjuryListTest, OneRowPerPlayerWithHisCurrentInjurysDays)
{
    // The list's empty text: shown while nobody is listed.
    auto* none = new ZrGuiLabel();
    none->SetName(ZrString8("NoInjuriesLabel"));
    m_kRoot->AddChild(none);
    m_kList->Refresh();
    EXPECT_TRUE(m_kList->GetRows().empty()) << "no injured player";
    EXPECT_TRUE(none->IsVisible()) << "the empty list says so";

    ZrPlayerBaseEntity* a = Player();
    ZrPlayerBaseEntity* b = Player();
    Injure(a, 240 * 3);
    Injure(b, 240);
    Injure(a, 240 * 7); // a's later entry is his current injury
    m_kList->Refresh();
    ASSERT_EQ(m_kList->GetRows().size(), 2u);
    EXPECT_FALSE(none->IsVisible());
    EXPECT_EQ(m_kList->GetPlayers()[0].Get(), b) << "in the order of each player's last entry";
    EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[0].m_strDays), "1 (1)");
    EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[1].m_strDays), "7 (4)");
    EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[1].m_strStatus), "Not assigned");
    EXPECT_EQ(ZrGuiInterfaceInjuryList::CurrentUnits(*m_kManager, a), 240u * 7);
}

TEST_F(InjuryListTest, TheListRefreshesWhenThePlayerIsInjuredOrExamined)
{
    m_kList->MarkCompleted();
    ZrPlayerBaseEntity* a = Player();
    Injure(a, 240);
    EXPECT_TRUE(m_kList->GetRows().empty()) << "adding an entry alone tells nobody";
    m_kManager->m_kOnPlayerInjured.Invoke2Pointers(a, nullptr);
    EXPECT_EQ(m_kList->GetRows().size(), 1u);
    m_kList->Detach();
    Injure(Player(), 240);
    m_kManager->m_kOnExamine.Invoke2Pointers(a, nullptr);
    EXPECT_EQ(m_kList->GetRows().size(), 1u) << "unsubscribed at the close: the second player never shows";
    EXPECT_TRUE(m_kList->GetPlayers().empty()) << "the kept players are released";
    EXPECT_EQ(m_pCancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(InjuryListTest, APlayerAwaitingDiagnosisShowsTheAwaitingTextAndAClickOnlySetsTheTooltip)
{
    ZrPlayerBaseEntity* waiting = Player();
    waiting->SetInjuryAnimationLabel(g_kLabelInjuryLightHead);
    ASSERT_TRUE(waiting->IsInInjuredAnimationCondition());
    Injure(waiting, 240 * 2);
    ZrPlayerBaseEntity* known = Player();
    Injure(known, 240 * 2);
    m_kList->Refresh();
    ASSERT_EQ(m_kList->GetRows().size(), 2u);
    EXPECT_TRUE(m_kList->GetRows()[0].m_strDays.IsEmpty());
    EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[0].m_strStatus), "Awaiting diagnosis");

    EXPECT_FALSE(m_kList->OnRowClicked(0));
    EXPECT_EQ(m_kList->GetLastOpened(), nullptr);
    EXPECT_STREQ(m_kList->GetTooltipKey().CStr(), "ZR_GUI_PHYSIO_PLAYER_NONDIAGNOSED");

    EXPECT_TRUE(m_kList->OnRowClicked(1));
    auto* details = ZrRttiKindCast<ZrGuiInterfaceInjuryDetails>(m_kList->GetLastOpened());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->GetPlayer(), known);
    EXPECT_TRUE(m_kList->GetTooltipKey().IsEmpty());
    EXPECT_FALSE(m_kList->OnRowClicked(2));
    EXPECT_FALSE(m_kList->OnRowClicked(-1));
}
