// Nation page tests over the career pages' frame and the generated world's nations (four more added where a test
// needs ten): the buttons in icon order, the default of each continent, the flag and the name, Back and Confirm
// with and without parameters, and a nation whose button the movie lacks.
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRadioButton.h"
#include "platform/flash/ZrFxMovieView.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const NATION_CLIP = "mainWindow.childWindow.nationSelectClip.";

class NationPageTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        ZrSettings::SetString16Value("ZR_DATABASE_NATION_EUROPE", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Europe"));
        ZrSettings::SetString16Value("ZR_DATABASE_NATION_UNITED_STATES", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"America"));
        m_kPage = AddPage<ZrGuiMainMenuSelectNationSubWindow>(ZrGuiMainMenuSelectNationSubWindow::KIND);
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_DATABASE_NATION_EUROPE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSettings::SetString16Value("ZR_DATABASE_NATION_UNITED_STATES", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrCareerPagesFixture::TearDown();
    }
    // A nation row with the icon index and name.
    static ZrDbRowRef AddNation(u8 icon, const char16_t* name)
    {
        ZrDbRowRef row = ZrNationsDataTable::GetBound()->CreateRow();
        EXPECT_FALSE(row.IsEmpty());
        ZrNationsDataTable::SetInterfaceName(row.m_uRecord, ZrConstString16(name));
        ZrNationsDataTable::SetGuiMultiIconIndex(row.m_uRecord, icon);
        return row;
    }
    static u32 Icon(const ZrDbRowRef& nation) { return ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord); }
    void Select(const char* button)
    {
        ZrFlashValue value;
        value.SetBool(true);
        Widget<ZrGuiRadioButton>(button)->OnEvent(ZrGuiButton::EVENT_SELECTED, &value, 1);
    }
    void OpenPage() { Open(m_kPage, "nationAnimationManager"); }
    ZrMainMenuNewGameParametersWithEvents& Parameters() { return m_kMenu->GetNewGameParameters(); }

    ZrGuiMainMenuSelectNationSubWindow* m_kPage = nullptr;
};
} // namespace

// The world's six nations in icon order; the second (position 1) is chosen at first and shown with its flag and
// name; choosing another shows it; Confirm hands it to the parameters and asks for the squad page.
TEST_F(NationPageTest, TheSecondNationIsChosenAtFirstAndConfirmHandsTheChoiceOn)
{
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    const auto& buttons = m_kPage->GetNationButtons();
    ASSERT_EQ(buttons.size(), 6u);
    for (u32 i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(Icon(buttons[i].m_kNation), i + 1);
    EXPECT_EQ(Parameters().m_kNation, buttons[1].m_kNation) << "an empty set-up takes the page's choice";

    OpenPage();
    EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[1].m_kNation);
    EXPECT_EQ(Widget<ZrGuiMultiIcon>("NationFlagIconBack")->GetCurrentIcon(), 2);
    // The flag strip's frame n is the flag of icon n: one frame per icon.
    const auto shownFlag = [this]() {
        const ZrFxNodeInfo flag = Node(m_pMovie, (std::string(NATION_CLIP) + "NationFlagIconBack").c_str());
        const auto shown = flag.m_kProperties.find(0x10000);
        return shown == flag.m_kProperties.end() ? -1.0 : shown->second.GetNumber();
    };
    EXPECT_EQ(shownFlag(), 2.0);
    EXPECT_EQ(Shown(std::string(NATION_CLIP) + "nationSelectText"), "Kestrana");
    // Every button carries its nation's name.
    for (u32 i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(Shown(std::string(NATION_CLIP) + "EuropePanel.nationRadioButton" + std::to_string(i + 1)),
                  ZrToUtf8(ZrNationsDataTable::GetInterfaceName(buttons[i].m_kNation.m_uRecord)).CStr())
            << i;
    EXPECT_EQ(Shown(std::string(NATION_CLIP) + "EuropePanel.nationRadioButton2"), "Kestrana");
    EXPECT_EQ(Shown(std::string(NATION_CLIP) + "continentLabel"), "Europe");
    EXPECT_TRUE(Visible(std::string(NATION_CLIP) + "EuropePanel"));
    EXPECT_FALSE(Visible(std::string(NATION_CLIP) + "AmericaPanel"));

    Select("nationRadioButton4");
    EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[3].m_kNation);
    EXPECT_EQ(Shown(std::string(NATION_CLIP) + "nationSelectText"), "Brevonia");
    EXPECT_EQ(shownFlag(), 4.0);
    EXPECT_EQ(Parameters().m_kNation, buttons[1].m_kNation) << "until Confirm";
    Click(m_kPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    EXPECT_EQ(Parameters().m_kNation, buttons[3].m_kNation);
    EXPECT_EQ(m_kPage->Update(), 16);
}

// Each continent selects its default button when shown (position 1 in Europe, 9 in America), whatever was chosen;
// the arrows wrap.
TEST_F(NationPageTest, SwitchingTheContinentSelectsItsDefaultNation)
{
    for (u8 icon = 7; icon <= 10; ++icon)
        AddNation(icon, u"Far Nation");
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    const auto& buttons = m_kPage->GetNationButtons();
    ASSERT_EQ(buttons.size(), 10u);
    OpenPage();
    Select("nationRadioButton3");
    const struct
    {
        const char* m_pArrow;
        i32 m_iContinent;
        u32 m_uPosition;
        const char* m_pLabel;
    } steps[] = {{"continentRightArrow", 1, 9, "America"},
                 {"continentRightArrow", 0, 1, "Europe"},
                 {"continentLeftArrow", 1, 9, "America"}};
    for (const auto& step : steps) {
        Click(Widget<ZrGuiButton>(step.m_pArrow));
        EXPECT_EQ(m_kPage->GetContinent(), step.m_iContinent) << step.m_pArrow;
        EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[step.m_uPosition].m_kNation) << step.m_pArrow;
        EXPECT_EQ(Shown(std::string(NATION_CLIP) + "continentLabel"), step.m_pLabel);
        EXPECT_EQ(Visible(std::string(NATION_CLIP) + "AmericaPanel"), step.m_iContinent == 1);
        EXPECT_EQ(Visible(std::string(NATION_CLIP) + "EuropePanel"), step.m_iContinent == 0);
        EXPECT_EQ(Widget<ZrGuiMultiIcon>("NationFlagIconBack")->GetCurrentIcon(),
                  static_cast<i32>(step.m_uPosition + 1));
    }
}

// Opening selects the continent's default whatever nation the parameters held; the flag follows the selection.
TEST_F(NationPageTest, OpeningSelectsTheContinentsDefaultButton)
{
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    const auto buttons = m_kPage->GetNationButtons();
    Parameters().SetNation(buttons[4].m_kNation);
    EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[4].m_kNation) << "the page mirrors the parameters";
    OpenPage();
    EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[1].m_kNation);
    EXPECT_EQ(Widget<ZrGuiMultiIcon>("NationFlagIconBack")->GetCurrentIcon(), 2) << "the flag shows the selection";
    // The movie draws the chosen button chosen (a boolean; the number 1 drew it like the others), and no other.
    auto chosen = [&](u32 index) {
        const ZrFxNodeInfo info = Info(std::string(NATION_CLIP) + "EuropePanel.nationRadioButton" +
                                       std::to_string(index + 1));
        const auto found = info.m_kProperties.find(ZrGuiRadioButton::PROPERTY_SELECTED);
        return found != info.m_kProperties.end() && found->second == ZrFxValue::Bool(true);
    };
    for (u32 i = 0; i < 6 && i < buttons.size(); ++i)
        EXPECT_EQ(chosen(i), i == 1) << "button " << i + 1;
    EXPECT_EQ(Parameters().m_kNation, buttons[4].m_kNation) << "until Confirm";
    Click(m_kPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    EXPECT_EQ(Parameters().m_kNation, buttons[1].m_kNation);
}

// Back clears the choice and the parameters' nation and returns to the name page; Confirm without parameters only
// navigates.
TEST_F(NationPageTest, BackClearsTheNationAndConfirmWithoutParametersOnlyNavigates)
{
    ASSERT_EQ(InitializePages(), 1u);
    m_kMenu->ResetNewGameParameters();
    OpenPage();
    Click(Widget<ZrGuiButton>("continentRightArrow"));
    Click(m_kPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_BACK));
    EXPECT_EQ(m_kPage->Update(), 14);
    EXPECT_TRUE(Parameters().m_kNation.IsEmpty());
    EXPECT_TRUE(m_kPage->GetSelectedNation().IsEmpty());
    EXPECT_EQ(m_kPage->GetContinentIndex(), 0u);

    m_kPage->SetNewGameParameters(nullptr);
    Click(m_kPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    EXPECT_EQ(m_kPage->Update(), 16);
    EXPECT_TRUE(Parameters().m_kNation.IsEmpty());
}

// A nation whose button the movie lacks is logged and cannot be chosen; the rest can.
TEST_F(NationPageTest, ANationWithoutItsButtonIsSkipped)
{
    AddNation(40, u"Lost Nation");
    ASSERT_EQ(InitializePages(), 1u);
    EXPECT_EQ(m_kPage->GetNationButtons().size(), 6u);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Unable to find nationRadioButton40 GUI widget\n"), 1);
}

// A button no nation takes is hidden, and the arrows lead only to a continent with a nation: with the world's six
// (all of the Old Continent) the arrows do not show and change nothing; with one nation across the sea it is chosen
// there, the default button of that continent being no nation's.
TEST_F(NationPageTest, OnlyNationsShowAndTheArrowsLeadOnlyToAContinentWithOne)
{
    const struct
    {
        u32 m_uFarNations;
        bool m_bArrows;
        i32 m_iContinent;
        u32 m_uPosition;
    } cases[] = {{0, false, 0, 1}, {1, true, 1, 6}};
    for (const auto& c : cases) {
        if (c.m_uFarNations) {
            // A fresh page over the world with the far nation.
            TearDown();
            SetUp();
        }
        for (u32 i = 0; i < c.m_uFarNations; ++i)
            AddNation(static_cast<u8>(9 + i), u"Far Nation");
        ASSERT_EQ(InitializePages(), 1u);
        m_kMenu->ResetNewGameParameters();
        OpenPage();
        const std::vector<ZrGuiMainMenuSelectNationSubWindow::NationButton> buttons = m_kPage->GetNationButtons();
        ASSERT_EQ(buttons.size(), 6u + c.m_uFarNations);
        for (u32 icon = 1; icon <= 12; ++icon)
            EXPECT_EQ(Widget<ZrGuiRadioButton>(("nationRadioButton" + std::to_string(icon)).c_str())->IsVisible(),
                      icon <= 6 || icon - 9 < c.m_uFarNations)
                << c.m_uFarNations << " " << icon;
        for (const char* arrow : {"continentLeftArrow", "continentRightArrow"})
            EXPECT_EQ(Widget<ZrGuiButton>(arrow)->IsVisible(), c.m_bArrows) << c.m_uFarNations << arrow;
        m_kPage->StepContinent(1);
        EXPECT_EQ(m_kPage->GetContinent(), c.m_iContinent) << c.m_uFarNations;
        EXPECT_EQ(m_kPage->GetSelectedNation(), buttons[c.m_uPosition].m_kNation) << c.m_uFarNations;
        Click(m_kPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
        EXPECT_EQ(Parameters().m_kNation, buttons[c.m_uPosition].m_kNation) << c.m_uFarNations;
    }
}
