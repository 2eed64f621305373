// The main menu's road through the new-career pages, served by the menu over the career pages' frame and the
// generated world, headless: the manager's name, the database, the second nation, the second division's third club,
// the team hub and Confirm, which hands the new-game parameters to the menu's new-game listeners; Back from each
// page returns to the one before; the load page's choice reaches the load listeners with its slot. No page on the
// road shows a text with its placeholder unfilled ("%1").
#include "screens/club/ZrGuiMainMenu.h"

#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiTextInput.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CareerRoadTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        for (const char* file : {"Main.zrdb", "FormationsSettings.zrdb", "Training.zrdb"})
            WriteFile(Work() / "DB" / file, ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/DB/" + file));
        m_pLoad = AddPage<ZrGuiMainMenuLoadGameSubWindow>(2);
        m_pName = AddPage<ZrGuiMainMenuCustomizeUserNameSubWindow>(14);
        m_pNation = AddPage<ZrGuiMainMenuSelectNationSubWindow>(15);
        m_pSquad = AddPage<ZrGuiMainMenuSelectSquadSubWindow>(16);
        m_pHub = AddPage<ZrGuiMainMenuCustomizeTeamMainSubWindow>(18);
        // The pages' own words, so that a placeholder they leave unfilled shows.
        LoadLanguageTexts();
        ASSERT_EQ(InitializePages(), 5u);
        m_kMenu->ResetNewGameParameters();
        m_kMenu->m_kNewGameRequested.Add(ZrDelegate(this, &OnNewGame));
        m_kMenu->m_kLoadGameRequested.Add(ZrDelegate(this, &OnLoadGame));
    }
    static void OnNewGame(void* object, void* parameters, void*)
    {
        auto* self = static_cast<CareerRoadTest*>(object);
        self->m_kStarted.push_back(*static_cast<const ZrMainMenuNewGameParameters*>(parameters));
    }
    static void OnLoadGame(void* object, u32 slot) { static_cast<CareerRoadTest*>(object)->m_kLoaded.push_back(slot); }
    // One update of the menu; the animations of the page that closes and of the one that opens end.
    void Step(const char* closing, const char* opening)
    {
        m_kMenu->Update();
        if (closing)
            Widget<ZrGuiMainMenuSubWindowManager>(closing)->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED,
                                                                    nullptr, 0);
        if (opening)
            Widget<ZrGuiMainMenuSubWindowManager>(opening)->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED,
                                                                    nullptr, 0);
        EXPECT_EQ(UnfilledTexts(), std::vector<std::string>()) << "a placeholder shown on " << (opening ? opening : "");
    }
    void ClickFooter(u32 bit) { Click(m_pName->GetFooterButton(bit)); }
    // The New game button's request, with the kit editor on New game.
    void StartNewGame()
    {
        m_kMenu->ServeRequest(14);
        Widget<ZrGuiMainMenuSubWindowManager>("nameAnimationManager")
            ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
        ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 14u);
        ASSERT_EQ(m_pName->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
        EXPECT_EQ(UnfilledTexts(), std::vector<std::string>()) << "a placeholder shown on the name page";
    }

    ZrGuiMainMenuLoadGameSubWindow* m_pLoad = nullptr;
    ZrGuiMainMenuCustomizeUserNameSubWindow* m_pName = nullptr;
    ZrGuiMainMenuSelectNationSubWindow* m_pNation = nullptr;
    ZrGuiMainMenuSelectSquadSubWindow* m_pSquad = nullptr;
    ZrGuiMainMenuCustomizeTeamMainSubWindow* m_pHub = nullptr;
    std::vector<ZrMainMenuNewGameParameters> m_kStarted;
    std::vector<u32> m_kLoaded;
};
} // namespace

TEST_F(CareerRoadTest, NewGameLeadsThroughTheCareerPagesToTheStartWithTheChosenClub)
{
    using Page = ZrGuiMainMenuSubWindow;
    StartNewGame();
    // The manager's name, typed; the default database.
    m_pName->OnInputFocusGained();
    m_pName->GetInput()->SetText(ZrString16(u"Ann Example"));
    m_pName->OnInputTextChanged();
    m_pName->OnInputFocusLost();
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("nameAnimationManager", "nationAnimationManager");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 15u);
    EXPECT_EQ(m_pNation->GetState(), Page::STATE_OPEN);
    EXPECT_EQ(m_pName->GetState(), Page::STATE_CLOSED);

    // The second nation is the page's first choice.
    const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
    EXPECT_EQ(m_pNation->GetSelectedNation(), nations[1]);
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("nationAnimationManager", "teamAnimationManager");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 16u);

    // The second division, its third club.
    Click(Widget<ZrGuiButton>("divisionRightBtn"));
    ZrFlashValue on;
    on.SetBool(true);
    Widget<ZrGuiWidget>("team3")->OnEvent(512, &on, 1);
    const ZrDbRowRef club = m_pSquad->GetDivisions()[1].m_kSquads[2];
    EXPECT_EQ(m_pSquad->GetSelectedSquad(), club);
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("teamAnimationManager", "modifyAnimationManager");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 18u);

    // The hub's Confirm starts the career (over a clash warning, if the club's kits clash).
    Click(Widget<ZrGuiButton>("customizeConfirmBtn"));
    if (m_pHub->IsClashWarningShown())
        AnswerPopup("popupConfirmBtn");
    m_kMenu->Update();
    ASSERT_EQ(m_kStarted.size(), 1u);
    const ZrMainMenuNewGameParameters& started = m_kStarted[0];
    EXPECT_EQ(started.m_kTeam, club);
    EXPECT_EQ(ZrToUtf8(started.m_strSpareName), ZrString8("Ann Example"));
    EXPECT_EQ(ZrToUtf8(started.m_strTeamName), ZrToUtf8(ZrSquadsDataTable::GetName(club.m_uRecord)));
    EXPECT_GT(started.m_uPlayerCount, 0u);
    EXPECT_FALSE(started.m_bCustomiseTeam);
    EXPECT_EQ(m_kMenu->GetHistory(), (std::vector<u32>{14, 15, 16, 18}));
}

// Back from each page returns to the one before: 18 to 16, 16 to 15, 15 to 14, 14 to the background page; the
// breadcrumbs follow, and leaving the name page abandons the set-up.
TEST_F(CareerRoadTest, BackReturnsAlongTheRoad)
{
    using Page = ZrGuiMainMenuSubWindow;
    StartNewGame();
    m_pName->OnInputFocusGained();
    m_pName->GetInput()->SetText(ZrString16(u"Ann Example"));
    m_pName->OnInputTextChanged();
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("nameAnimationManager", "nationAnimationManager");
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("nationAnimationManager", "teamAnimationManager");
    ClickFooter(Page::BUTTON_CONFIRM);
    Step("teamAnimationManager", "modifyAnimationManager");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 18u);

    Click(Widget<ZrGuiButton>("modifyMainBackBtn"));
    Step("modifyAnimationManager", "teamAnimationManager");
    EXPECT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 16u);
    EXPECT_EQ(m_kMenu->GetHistory(), (std::vector<u32>{14, 15, 16}));
    ClickFooter(Page::BUTTON_BACK);
    Step("teamAnimationManager", "nationAnimationManager");
    EXPECT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 15u);
    ClickFooter(Page::BUTTON_BACK);
    Step("nationAnimationManager", "nameAnimationManager");
    EXPECT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 14u);
    EXPECT_TRUE(m_kMenu->GetNewGameParameters().m_kNation.IsEmpty()) << "the nation page's Back cleared it";
    ClickFooter(Page::BUTTON_BACK);
    Step("nameAnimationManager", nullptr);
    EXPECT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 1u);
    EXPECT_EQ(m_kMenu->GetNewGameParameters().m_strSpareName.Length(), 0u) << "the set-up was abandoned";
    EXPECT_TRUE(m_kStarted.empty());
}

// The load page's Confirm reaches the menu's load listeners with the chosen save's slot.
TEST_F(CareerRoadTest, TheLoadPageLoadsTheChosenSlotThroughTheMenu)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ASSERT_TRUE(m_pSaves->CopySlot(0, 15));
    m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    m_kMenu->ServeRequest(2);
    Widget<ZrGuiMainMenuSubWindowManager>("loadAnimationManager")
        ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    ASSERT_EQ(m_pLoad->GetEntries().size(), 2u);
    EXPECT_EQ(UnfilledTexts(), std::vector<std::string>()) << "a placeholder shown on the load page";
    Click(Widget<ZrGuiWidget>("loadButton2"));
    const i32 slot = m_pLoad->GetSelectedSlot();
    Click(m_pLoad->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    m_kMenu->Update();
    EXPECT_EQ(m_kLoaded, (std::vector<u32>{static_cast<u32>(slot)}));
}
