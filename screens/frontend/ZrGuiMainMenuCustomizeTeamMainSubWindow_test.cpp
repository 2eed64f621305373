// Team hub tests: the kit clash test's order and bounds on chosen colours, and the hub and the keep-or-customise
// page over the career pages' frame with a club of the generated world: the companion kits made on the first
// opening, the kit button's target, the clash warning answered both ways, and Back with and without changes.
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"

#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Hub = ZrGuiMainMenuCustomizeTeamMainSubWindow;
using Choice = ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow;
using Kit = ZrKitColorClash::Kit;

const ZrColor RED(1.0f, 0.0f, 0.0f), BLUE(0.0f, 0.0f, 1.0f), GREEN(0.0f, 1.0f, 0.0f), WHITE(1.0f, 1.0f, 1.0f),
    BLACK(0.0f, 0.0f, 0.0f);

class TeamHubTest : public ZrCareerPagesFixture
{
protected:
    // The pages initialised and the first club of the world's second nation copied into the parameters.
    void Start()
    {
        ASSERT_GT(InitializePages(), 0u);
        m_kMenu->ResetNewGameParameters();
        const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
        ASSERT_GE(nations.size(), 2u);
        const auto divisions = ZrGuiMainMenuSelectSquadSubWindow::BuildDivisions(nations[1]);
        ASSERT_FALSE(divisions.empty());
        Parameters().SetNation(nations[1]);
        Parameters().SetTeam(divisions[0].m_kSquads[0]);
        ZrGuiMainMenuSelectSquadSubWindow::CopySquadInto(divisions[0].m_kSquads[0], Parameters());
    }
    ZrMainMenuNewGameParametersWithEvents& Parameters() { return m_kMenu->GetNewGameParameters(); }
};
} // namespace

// Outfield kits clash when any colour pair is near; goalkeeper kits only when both colours match, straight or
// crossed; a goalkeeper kit matching an outfield kit comes last.
TEST_F(TeamHubTest, TheClashTestComparesTheKitsInItsOrder)
{
    ASSERT_GT(ZrKitColorClash::Distance(RED, BLUE), 0.8f);
    ASSERT_GT(ZrKitColorClash::Distance(GREEN, WHITE), 0.8f);
    ASSERT_GT(ZrKitColorClash::Distance(WHITE, BLACK), 0.8f);
    const struct
    {
        Kit m_akKits[4];
        u32 m_uClash;
        const char* m_pCase;
    } rows[] = {
        {{{RED, RED}, {GREEN, GREEN}, {BLUE, BLUE}, {WHITE, WHITE}}, Hub::CLASH_NONE, "all apart"},
        {{{RED, WHITE}, {GREEN, GREEN}, {BLUE, WHITE}, {BLACK, BLACK}}, Hub::CLASH_PLAYERS, "alike second colours"},
        {{{RED, RED}, {GREEN, WHITE}, {BLUE, BLUE}, {WHITE, GREEN}}, Hub::CLASH_GOALKEEPERS, "crossed goalkeepers"},
        {{{RED, RED}, {GREEN, WHITE}, {BLUE, BLUE}, {GREEN, BLACK}}, Hub::CLASH_NONE, "one shared colour"},
        {{{RED, RED}, {RED, RED}, {BLUE, BLUE}, {WHITE, WHITE}}, Hub::CLASH_GOALKEEPER_PLAYERS, "keeper as player"},
        {{{RED, RED}, {GREEN, GREEN}, {BLUE, BLUE}, {BLUE, BLUE}}, Hub::CLASH_GOALKEEPER_PLAYERS, "second keeper"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Hub::ClashTest(row.m_akKits), row.m_uClash) << row.m_pCase;
}

// The first opening marks the companion kits made (undress mode off), so Confirm is enabled and the kit button
// leads to the kit-type page; two alike outfield kits raise the warning, cancel keeps the hub and confirm starts
// the career.
TEST_F(TeamHubTest, TheHubWarnsOfAClashAndStartsTheCareerOnlyWhenConfirmed)
{
    Hub* hub = AddPage<Hub>(Hub::KIND);
    Start();
    EXPECT_FALSE(Parameters().m_bCompanionKitsMade);
    Open(hub, "modifyAnimationManager");
    EXPECT_TRUE(Parameters().m_bCompanionKitsMade);
    EXPECT_FALSE(Widget<ZrGuiButton>("customizeConfirmBtn")->IsDisabledFlag());
    Click(Widget<ZrGuiButton>("kitBtn"));
    EXPECT_EQ(hub->Update(), 23);
    EXPECT_TRUE(Parameters().m_bCustomiseTeam);

    Parameters().SetKit(2, Parameters().m_aKits[0]);
    EXPECT_EQ(hub->RunClashTest(), Hub::CLASH_PLAYERS);
    Click(Widget<ZrGuiButton>("customizeConfirmBtn"));
    EXPECT_TRUE(hub->IsClashWarningShown());
    AnswerPopup("popupCancelBtn");
    EXPECT_EQ(hub->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "cancel keeps the hub";
    Click(Widget<ZrGuiButton>("customizeConfirmBtn"));
    AnswerPopup("popupConfirmBtn");
    EXPECT_EQ(hub->Update(), ZrGuiMainMenuSubWindow::REQUEST_START_NEW_GAME);
}

// Back without changes leaves at once and clears the customisation; after a change it asks first.
TEST_F(TeamHubTest, BackLeavesAtOnceWithoutChangesAndAsksAfterThem)
{
    Hub* hub = AddPage<Hub>(Hub::KIND);
    Start();
    Open(hub, "modifyAnimationManager");
    Parameters().SetCustomiseTeam(true);
    Click(Widget<ZrGuiButton>("modifyMainBackBtn"));
    EXPECT_EQ(hub->Update(), 16);
    EXPECT_FALSE(Parameters().m_bCustomiseTeam);
    EXPECT_FALSE(Parameters().m_bCompanionKitsMade);
    EXPECT_EQ(Parameters().m_uEditedPortions, Hub::ALL_PORTIONS);

    Open(hub, "modifyAnimationManager");
    Parameters().SetTeamModified(true);
    Click(Widget<ZrGuiButton>("modifyMainBackBtn"));
    EXPECT_EQ(hub->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM | ZrGuiMainMenuSubWindow::POPUP_CANCEL);
    AnswerPopup("popupCancelBtn");
    EXPECT_EQ(hub->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
    EXPECT_TRUE(Parameters().m_bTeamModified);
    Click(Widget<ZrGuiButton>("modifyMainBackBtn"));
    AnswerPopup("popupConfirmBtn");
    EXPECT_EQ(hub->Update(), 16);
    EXPECT_FALSE(Parameters().m_bTeamModified);
}

// Keep starts the career with the team as chosen; customise opens the hub with the customisation on.
TEST_F(TeamHubTest, TheChoiceKeepsOrCustomisesTheTeam)
{
    Choice* choice = AddPage<Choice>(Choice::KIND);
    Start();
    Open(choice, "choiceAnimationManager");
    Click(Widget<ZrGuiButton>("choiceKeepTeamBtn"));
    EXPECT_EQ(choice->Update(), ZrGuiMainMenuSubWindow::REQUEST_START_NEW_GAME);
    EXPECT_FALSE(Parameters().m_bCustomiseTeam);
    Click(Widget<ZrGuiButton>("choiceCustomizeBtn"));
    EXPECT_EQ(choice->Update(), 18);
    EXPECT_TRUE(Parameters().m_bCustomiseTeam);
    Click(Widget<ZrGuiButton>("choiceClipBackBtn"));
    EXPECT_EQ(choice->Update(), 16);
}
