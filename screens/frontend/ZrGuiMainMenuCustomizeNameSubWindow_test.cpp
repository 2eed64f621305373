// Name entry tests: what counts as a name (spaces, a leading space, the placeholder), the shirt name's whole words,
// and the team name page over the career pages' frame: the confirm button following the typed text, a rename into
// the parameters, an unchanged name changing nothing, and no footballer shown.
#include "screens/frontend/ZrGuiMainMenuCustomizeNameSubWindow.h"

#include "core/ZrSettings.h"
#include "gui/ZrGuiTextInput.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using NameBase = ZrGuiMainMenuCustomizeNameSubWindow;
using TeamName = ZrGuiMainMenuCustomizeTeamNameSubWindow;

class NamePagesTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        ZrSettings::SetString16Value("ZR_GUI_KIT_EDITOR_EDIT_NAME_DEFAULT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Type a name"));
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_GUI_KIT_EDITOR_EDIT_NAME_DEFAULT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrCareerPagesFixture::TearDown();
    }
    ZrMainMenuNewGameParametersWithEvents& Parameters() { return m_kMenu->GetNewGameParameters(); }
    static std::string Utf8(const ZrStringBase16& text) { return ZrToUtf8(text).CStr(); }
    // Types the text as the input's manager would: the node's text changes, then the page hears it.
    static void Type(NameBase* page, const char16_t* text)
    {
        page->GetInput()->SetText(ZrString16(text));
        page->OnInputTextChanged();
    }
    bool ConfirmDisabled(NameBase* page)
    {
        return page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM)->IsDisabledFlag();
    }
};
} // namespace

TEST_F(NamePagesTest, ANameIsNotEmptyNotThePlaceholderAndStartsWithNoSpace)
{
    const struct
    {
        const char16_t* m_pText;
        bool m_bValid;
    } rows[] = {{u"", false},          {u"   ", false},       {u" Ann", false},
                {u"Type a name", false}, {u"Type a name!", true}, {u"Ann Example", true}, {u"A", true}};
    for (const auto& row : rows)
        EXPECT_EQ(NameBase::IsValidName(ZrConstString16(row.m_pText)), row.m_bValid) << Utf8(ZrConstString16(row.m_pText));
}

TEST_F(NamePagesTest, TheShirtNameKeepsWholeWordsThatFit)
{
    const struct
    {
        const char16_t* m_pName;
        i32 m_iMaximum;
        const char* m_pShirt;
    } rows[] = {{u"Abcd Efgh Ijklmnopq", 10, "Abcd Efgh"},
                {u"Abcdefghijkl", 10, "Abcdefghi."},
                {u"Abcdefghij", 10, "Abcdefghij"},
                {u"Ab Cd", 10, "Ab Cd"},
                {u"Abcdef", 1, "."},
                {u"", 10, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(TeamName::MakeShirtName(ZrConstString16(row.m_pName), row.m_iMaximum)), row.m_pShirt)
            << Utf8(ZrConstString16(row.m_pName));
}

// The team's name shows; the confirm button follows what is typed; Confirm renames the team in the parameters and
// marks it modified; an unchanged name changes nothing.
TEST_F(NamePagesTest, TheTeamNamePageRenamesTheTeamOnlyWhenTheNameChanged)
{
    TeamName* page = AddPage<TeamName>(TeamName::KIND);
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    Parameters().SetTeamName(ZrConstString16(u"Old Town FC"));
    Open(page, "nameAnimationManager");
    EXPECT_EQ(Utf8(page->GetInput()->GetText()), "Old Town FC");
    EXPECT_FALSE(ConfirmDisabled(page));
    // Neither the footballer nor the crest: he stood over the database list.
    EXPECT_EQ(page->GetMode(), TeamName::MODE_NONE);

    page->OnInputFocusGained();
    EXPECT_NE(page->GetFlags() & NameBase::FLAG_EDITING, 0u);
    Type(page, u" Old");
    EXPECT_TRUE(ConfirmDisabled(page)) << "a leading space";
    Type(page, u"Type a name");
    EXPECT_TRUE(ConfirmDisabled(page)) << "the placeholder";
    Type(page, u"Old Town FC");
    EXPECT_FALSE(ConfirmDisabled(page));
    page->OnConfirm(page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM), 0);
    EXPECT_EQ(page->Update(), 18);
    EXPECT_FALSE(Parameters().m_bTeamModified) << "unchanged";

    Open(page, "nameAnimationManager");
    page->OnInputFocusGained();
    Type(page, u"New Harbour");
    page->OnConfirm(page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM), 0);
    EXPECT_EQ(Utf8(Parameters().m_strTeamName), "New Harbour");
    EXPECT_TRUE(Parameters().m_bTeamModified);
}

// An empty name shows the placeholder with the confirm button disabled; focus empties the input; leaving it with no
// name puts the placeholder back.
TEST_F(NamePagesTest, AnEmptyNameShowsThePlaceholderAndKeepsConfirmDisabled)
{
    TeamName* page = AddPage<TeamName>(TeamName::KIND);
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    Open(page, "nameAnimationManager");
    EXPECT_EQ(Utf8(page->GetInput()->GetText()), "Type a name");
    EXPECT_TRUE(ConfirmDisabled(page));
    page->OnInputFocusGained();
    EXPECT_EQ(Utf8(page->GetInput()->GetText()), "");
    Type(page, u"   ");
    EXPECT_TRUE(ConfirmDisabled(page));
    page->OnInputFocusLost();
    EXPECT_EQ(Utf8(page->GetInput()->GetText()), "Type a name");
    EXPECT_NE(page->GetFlags() & NameBase::FLAG_INVALID, 0u);
}
