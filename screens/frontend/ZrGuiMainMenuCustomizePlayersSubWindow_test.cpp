// Player page tests over a club of the generated world: a name of spaces refused and an emptied nickname cleared,
// the role column's three sort modes and the others' two, an edit of the sorted column that stops the sort without
// reordering, 25 players on three pages, every nation once in label order, and Confirm writing only the changed
// fields.
#include "screens/frontend/ZrGuiMainMenuCustomizePlayersSubWindow.h"

#include "data/ZrDataTables.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiTextInput.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using PlayersPage = ZrGuiMainMenuCustomizePlayersSubWindow;

class PlayersPageTest : public ZrKitEditorPagesFixture
{
protected:
    void Start(u32 players = 0)
    {
        SetText16("ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_PAGE_LABEL", u"%1 of %2");
        m_pPage = AddEditorPage<PlayersPage>(PlayersPage::KIND);
        StartPages(1);
        const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
        ASSERT_GE(nations.size(), 2u);
        const auto divisions = ZrGuiMainMenuSelectSquadSubWindow::BuildDivisions(nations[1]);
        ASSERT_FALSE(divisions.empty());
        Params().SetNation(nations[1]);
        Params().SetTeam(divisions[0].m_kSquads[0]);
        ZrGuiMainMenuSelectSquadSubWindow::CopySquadInto(divisions[0].m_kSquads[0], Params());
        ASSERT_GE(Params().m_uPlayerCount, 12u);
        if (players)
            Params().SetPlayerCount(players);
        Open(m_pPage, "playersAnimationManager");
    }
    // Types text into the input of a shown row as a person would: focus, text, focus lost.
    void Type(u32 row, u32 text, const char16_t* value)
    {
        ZrGuiTextInput* input = m_pPage->GetInput(row, text);
        m_pPage->OnInputFocusGained(input);
        input->SetText(ZrString16(value));
        m_pPage->OnInputFocusLost(input);
    }
    const PlayersPage::PlayerEditRow& Shown(u32 row) { return m_pPage->GetEntries()[m_pPage->GetOrder()[m_pPage->GetFirstRow() + row]]; }
    PlayersPage* m_pPage = nullptr;
};
} // namespace

TEST(PlayerTexts, NormalisingTrimsCollapsesAndRefusesBlanks)
{
    const struct
    {
        const char16_t* m_pIn;
        bool m_bAccepted;
        const char16_t* m_pOut;
    } rows[] = {{u"  Ann   Lee ", true, u"Ann Lee"}, {u"\tA\r\nB", true, u"A B"}, {u"   ", false, u""}, {u"", false, u""}};
    for (const auto& row : rows) {
        ZrString16 out;
        EXPECT_EQ(PlayersPage::NormalizeText(ZrString16(row.m_pIn), out), row.m_bAccepted);
        if (row.m_bAccepted) {
            EXPECT_TRUE(out == ZrString16(row.m_pOut));
        }
    }
    EXPECT_EQ(ZrString16::CompareNoCaseLoose(ZrString16(u"\u00d6rn"), ZrString16(u"orn")), 0);
    EXPECT_LT(ZrString16::CompareNoCaseLoose(ZrString16(u"Abel"), ZrString16(u"b")), 0);
}

TEST_F(PlayersPageTest, ANameOfSpacesIsRefusedAndAnEmptiedNicknameIsCleared)
{
    Start();
    const ZrString16 name = Shown(0).m_strName;
    Type(0, PlayersPage::TEXT_NAME, u"    ");
    EXPECT_TRUE(Shown(0).m_strName == name);
    EXPECT_TRUE(m_pPage->GetInput(0, PlayersPage::TEXT_NAME)->GetText() == name) << "the old name comes back";
    Type(0, PlayersPage::TEXT_NICKNAME, u"The  Wall ");
    EXPECT_TRUE(Shown(0).m_strNickname == ZrString16(u"The Wall"));
    Type(0, PlayersPage::TEXT_NICKNAME, u"");
    EXPECT_EQ(Shown(0).m_strNickname.Length(), 0u);
}

TEST_F(PlayersPageTest, TheRoleColumnCyclesThreeModesAndTheOthersTwo)
{
    Start();
    EXPECT_EQ(m_pPage->GetSortMode(), PlayersPage::SORT_SQUAD_ORDER);
    const u32 expected[] = {PlayersPage::SORT_ASCENDING, PlayersPage::SORT_DESCENDING, PlayersPage::SORT_SQUAD_ORDER,
                            PlayersPage::SORT_ASCENDING};
    m_pPage->PressColumn(PlayersPage::COLUMN_NUMBER);
    m_pPage->PressColumn(PlayersPage::COLUMN_ROLE);
    for (u32 press = 0; press < 3; ++press) {
        EXPECT_EQ(m_pPage->GetSortMode(), expected[press]) << press;
        if (m_pPage->GetSortMode() == PlayersPage::SORT_ASCENDING) {
            for (u32 i = 1; i < m_pPage->GetOrder().size(); ++i)
                EXPECT_LE(m_pPage->GetEntries()[m_pPage->GetOrder()[i - 1]].m_iRoleKey,
                          m_pPage->GetEntries()[m_pPage->GetOrder()[i]].m_iRoleKey);
        }
        m_pPage->PressColumn(PlayersPage::COLUMN_ROLE);
    }
    for (u32 press = 0; press < 3; ++press) {
        m_pPage->PressColumn(PlayersPage::COLUMN_SURNAME);
        EXPECT_EQ(m_pPage->GetSortMode(), press % 2 == 0 ? PlayersPage::SORT_ASCENDING : PlayersPage::SORT_DESCENDING);
    }
}

TEST_F(PlayersPageTest, EditingTheSortedColumnStopsTheSortWithoutReordering)
{
    Start();
    m_pPage->PressColumn(PlayersPage::COLUMN_SURNAME);
    const std::vector<u32> order = m_pPage->GetOrder();
    Type(0, PlayersPage::TEXT_SURNAME, u"Zzyzx");
    EXPECT_EQ(m_pPage->GetSortColumn(), PlayersPage::SORT_NONE);
    EXPECT_EQ(m_pPage->GetOrder(), order);
    EXPECT_TRUE(Shown(0).m_strSurname == ZrString16(u"Zzyzx"));
    m_pPage->PressColumn(PlayersPage::COLUMN_FOOT);
    m_pPage->PressFoot(1, 1);
    EXPECT_EQ(m_pPage->GetSortColumn(), PlayersPage::SORT_NONE);
}

TEST_F(PlayersPageTest, TwentyFivePlayersMakeThreePagesTheLastWithOneRow)
{
    Start(25);
    ASSERT_EQ(m_pPage->GetEntries().size(), 25u);
    EXPECT_EQ(ZrToUtf8(Widget<ZrGuiLabel>("playersCustomizePagesLabel")->GetText()), ZrString8("1 of 3"));
    m_pPage->PressPage(true);
    m_pPage->PressPage(true);
    EXPECT_EQ(m_pPage->GetFirstRow(), 24u);
    EXPECT_EQ(ZrToUtf8(Widget<ZrGuiLabel>("playersCustomizePagesLabel")->GetText()), ZrString8("3 of 3"));
    EXPECT_TRUE(m_pPage->GetRowPanel(0)->IsVisible());
    EXPECT_FALSE(m_pPage->GetRowPanel(1)->IsVisible());
    EXPECT_TRUE(Widget<ZrGuiButton>("playersRightButton")->IsDisabledFlag());
}

// The nationality choosers step through every nation of the database once, in the order of their labels.
TEST_F(PlayersPageTest, TheNationsAreEveryNationOnceInLabelOrder)
{
    Start();
    const std::vector<ZrDbRowRef>& nations = m_pPage->GetNations();
    const ZrDataTable* table = ZrNationsDataTable::GetBound();
    ASSERT_TRUE(table);
    ASSERT_EQ(nations.size(), table->GetLiveRowCount());
    ASSERT_GE(nations.size(), 2u);
    for (size_t i = 1; i < nations.size(); ++i) {
        const ZrString16 a = ZrNationsDataTable::GetLabel(nations[i - 1].m_uRecord);
        const ZrString16 b = ZrNationsDataTable::GetLabel(nations[i].m_uRecord);
        EXPECT_LE(std::u16string(a.CStr(), a.Length()), std::u16string(b.CStr(), b.Length())) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(nations[j] == nations[i]) << "listed twice: " << i;
    }
}

TEST_F(PlayersPageTest, ConfirmWritesOnlyTheChangedFieldsAndMarksTheTeamChanged)
{
    Start();
    Params().SetTeamModified(false);
    u32 surnameEvents = 0, nameEvents = 0;
    struct Counter
    {
        static void Count(void* object, void*, void*) { ++*static_cast<u32*>(object); }
    };
    Params().GetEvent(Parameters::EVENT_PLAYER_SURNAME_CHANGED).Add(ZrDelegate(&surnameEvents, &Counter::Count));
    Params().GetEvent(Parameters::EVENT_PLAYER_FIRST_NAME_CHANGED).Add(ZrDelegate(&nameEvents, &Counter::Count));
    const u32 index = m_pPage->GetOrder()[0];
    Type(0, PlayersPage::TEXT_SURNAME, u"Newsurname");
    Click(m_pPage->GetFooterButton(PlayersPage::BUTTON_CONFIRM));
    EXPECT_EQ(m_pPage->Update(), 18);
    EXPECT_TRUE(Params().m_aPlayers[index].m_strSurname == ZrString16(u"Newsurname"));
    EXPECT_EQ(surnameEvents, 1u);
    EXPECT_EQ(nameEvents, 0u);
    EXPECT_TRUE(Params().m_bTeamModified);
    Params().GetEvent(Parameters::EVENT_PLAYER_SURNAME_CHANGED).Remove(ZrDelegate(&surnameEvents, &Counter::Count));
    Params().GetEvent(Parameters::EVENT_PLAYER_FIRST_NAME_CHANGED).Remove(ZrDelegate(&nameEvents, &Counter::Count));
}

TEST_F(PlayersPageTest, BackAfterAChangeAsksAndDropsTheWorkingCopy)
{
    Start();
    const u32 index = m_pPage->GetOrder()[0];
    const ZrString16 surname = Params().m_aPlayers[index].m_strSurname;
    Click(m_pPage->GetFooterButton(PlayersPage::BUTTON_BACK));
    EXPECT_EQ(m_pPage->Update(), 18) << "nothing changed: back at once";
    Open(m_pPage, "playersAnimationManager");
    Type(0, PlayersPage::TEXT_SURNAME, u"Dropped");
    Click(m_pPage->GetFooterButton(PlayersPage::BUTTON_BACK));
    EXPECT_EQ(m_pPage->GetPopupButtons(), PlayersPage::POPUP_CONFIRM | PlayersPage::POPUP_CANCEL);
    AnswerPopup("popupConfirmBtn");
    EXPECT_EQ(m_pPage->Update(), 18);
    EXPECT_TRUE(Params().m_aPlayers[index].m_strSurname == surname);
}
