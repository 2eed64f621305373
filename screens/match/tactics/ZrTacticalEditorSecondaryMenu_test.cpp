// ZrTacticalEditorSecondaryMenu over a loaded menu and the editor of a squad: the attacking zone's bits choose their
// button, a page left stores its choice before the next page shows the stored one, counter-attack highlights every
// piece, storing without a choice writes 0 with its two lines, the formation list keeps built-in formations and the
// current tactic, a shape of no listed formation shows the module text, save opens its panel and back confirms.
#include "screens/match/tactics/ZrTacticalEditorSecondaryMenu.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;
const char* const MENU_DESCRIPTIONS[] = {
    "PassingShortPanel",      "PassingDirectPanel",      "PassingLongPanel",        "PassingMixedPanel",
    "AttackingCentrePanel",   "AttackingSidesPanel",     "AttackingMixedPanel",     "MentalityDefensivePanel",
    "MentalityStandardPanel", "MentalityOffensivePanel", "PressingDefensivePanel",  "PressingStandardPanel",
    "PressingOffensivePanel", "TacklingLightPanel",      "TacklingStandardPanel",   "TacklingHardPanel",
    "CounterAttackOffPanel",  "CounterAttackOnPanel"};
const char* const MENU_BUTTONS[] = {"HeaderButton1", "HeaderButton2", "HeaderButton3", "HeaderButton4",
                                    "HeaderButton5", "HeaderButton6", "HeaderButton7", "HeaderButton8",
                                    "saveButton",    "loadButton",    "back",          "OpponentAnalysis",
                                    "Substitutions"};

std::string MenuMovie()
{
    std::string m = R"(<movie width="1280" height="720" fps="30"><node name="Menu" kind="Window" x="0" y="0" w="800" h="700">
      <node name="TacticalEditorSubTitle" kind="Label" x="0" y="0" w="300" h="20"/>
      <node name="CaptionLabel" kind="Label" x="0" y="20" w="300" h="20"/>
      <node name="CurrentFormationLabel" kind="Label" x="0" y="40" w="300" h="20"/>
      <node name="FormationPanel" kind="Panel" x="0" y="60" w="400" h="300">)";
    for (int i = 1; i <= 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PlayerPos%02d", i);
        m += std::string("<node name=\"") + name + "\" kind=\"MultiIcon\" x=\"" + std::to_string(20 * i) +
             "\" y=\"200\" w=\"16\" h=\"16\"/>";
    }
    m += "</node>";
    for (int n = 2; n <= 4; ++n) {
        m += "<node name=\"RadioButtonsPanel" + std::to_string(n) + "\" kind=\"Panel\" x=\"420\" y=\"" +
             std::to_string(100 * n) + "\" w=\"300\" h=\"90\">";
        for (int b = 0; b < n; ++b)
            m += "<node name=\"Radio" + std::to_string(n) + std::to_string(b) + "\" kind=\"RadioButton\" x=\"" +
                 std::to_string(70 * b) + "\" y=\"0\" w=\"60\" h=\"30\"/>";
        m += "</node>";
    }
    for (const char* d : MENU_DESCRIPTIONS)
        m += std::string("<node name=\"") + d + "\" kind=\"Panel\" x=\"420\" y=\"600\" w=\"100\" h=\"20\"/>";
    int x = 0;
    for (const char* b : MENU_BUTTONS)
        m += std::string("<node name=\"") + b + "\" kind=\"Button\" x=\"" + std::to_string(x += 60) +
             "\" y=\"660\" w=\"50\" h=\"30\"/>";
    m += R"(</node><node name="Message" kind="Window" x="840" y="0" w="400" h="200">
      <node name="WarningLabel" kind="Label" x="10" y="10" w="380" h="60"/>
      <node name="ButtonTop" kind="Button" x="10" y="100" w="180" h="40"/>
      <node name="ButtonBottom" kind="Button" x="210" y="100" w="180" h="40"/></node></movie>)";
    return m;
}

std::string MenuLayout()
{
    std::string l = R"(<object class="ZrGuiMovie" name="TacticsMenu" swf="Flash\Gui\ZrGuiTacticsMenu.swf">
      <object class="ZrGuiWindow" name="Menu"><object class="ZrGuiLabel" name="TacticalEditorSubTitle"/>
      <object class="ZrGuiLabel" name="CaptionLabel"/><object class="ZrGuiLabel" name="CurrentFormationLabel"/>
      <object class="ZrGuiPanel" name="FormationPanel">)";
    for (int i = 1; i <= 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PlayerPos%02d", i);
        l += std::string("<object class=\"ZrGuiMultiIcon\" name=\"") + name + "\"/>";
    }
    l += "</object>";
    for (int n = 2; n <= 4; ++n) {
        l += "<object class=\"ZrGuiPanel\" name=\"RadioButtonsPanel" + std::to_string(n) + "\">";
        for (int b = 0; b < n; ++b)
            l += "<object class=\"ZrGuiRadioButton\" name=\"Radio" + std::to_string(n) + std::to_string(b) + "\"/>";
        l += "</object>";
    }
    for (const char* d : MENU_DESCRIPTIONS)
        l += std::string("<object class=\"ZrGuiPanel\" name=\"") + d + "\"/>";
    for (const char* b : MENU_BUTTONS)
        l += std::string("<object class=\"ZrGuiButton\" name=\"") + b + "\"/>";
    l += R"(</object><object class="ZrGuiWindow" name="Message"><object class="ZrGuiLabel" name="WarningLabel"/>
      <object class="ZrGuiButton" name="ButtonTop"/><object class="ZrGuiButton" name="ButtonBottom"/></object></object>)";
    return l;
}

using MenuWorld = ZrTacticsPanelTestWorld;

class TacticalEditorSecondaryMenuTest : public ZrTacticalEditorPanelTestFixture<>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsMenu", MenuMovie(), "TacticsMenu", MenuLayout());
        // Two built-in formations (a 4-4-2 and a 4-3-3), a user tactic and an opponent's formation.
        std::vector<ZrTestPlace> shape = MenuWorld::Places442();
        shape[8] = {106, 0.8f, 0.9f};
        for (const ZrFormationData& f : {m_pWorld->AddFormation(0, MenuWorld::Places442(), u"ZR_FORMATION_442"),
                                         m_pWorld->AddFormation(0, shape, u"ZR_FORMATION_433"),
                                         m_pWorld->AddFormation(16, MenuWorld::Places442(), u"Theirs")})
            ZrFormationsSettingsDataTable::SetTotPlayersOnField(f.GetRecord(), 11);
        m_pWorld->AddTactic(1, u"Mine", 11);
        MenuWorld::SetText("ZR_FORMATION_442", u"4-4-2");
        MenuWorld::SetText("ZR_GUI_TACTICAL_EDITOR_UNABLE_TO_SAVE_DUE_INCOMPLETE_FORMATION", u"Someone cannot play");
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsMenu.xml", "TacticsMenu"));
        CreateEditor();
        const auto root = [this](const char* name) { return m_pMovie->FindChildByName(ZrConstString8(name), true); };
        m_pMenu = std::make_unique<ZrTacticalEditorSecondaryMenu>(m_pEditor.get(), root("Menu"));
        m_pMessage = std::make_unique<ZrTacticalEditorMessageBox>(m_pEditor.get(), root("Message"));
        m_pMenu->FindChildren();
        m_pMenu->BindHandlers(true);
        m_pMessage->BindHandlers(true);
        m_pEditor->SetPanels(nullptr, nullptr, m_pMessage.get(), nullptr);
        m_pEditor->SetSettingsMenu(m_pMenu.get());
    }
    void TearDown() override
    {
        m_pMenu.reset();
        m_pMessage.reset();
        m_pEditor.reset();
        CloseGui();
        StopWorld();
    }
    void OpenEditor(u32 situation)
    {
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(situation));
        ASSERT_TRUE(m_pMenu->IsVisible());
    }
    ZrGuiRadioButton* Radio(int panel, int button)
    {
        return ZrRttiKindCast<ZrGuiRadioButton>(
            m_pMovie->FindChildByName(ZrString8(("Radio" + std::to_string(panel) + std::to_string(button)).c_str()), true));
    }
    // The index of the selected button of the panel (-1: none).
    int Selected(int panel)
    {
        int found = -1;
        for (int b = 0; b < panel; ++b)
            if (Radio(panel, b)->ReadSelected())
                found = found < 0 ? b : 99;
        return found;
    }
    // The user picks a button: only it selected, as the movie's radio group leaves it.
    void Pick(int panel, int button)
    {
        for (int b = 0; b < panel; ++b)
            Radio(panel, b)->SetSelected(b == button);
    }
    bool Shown(const char* name)
    {
        auto* widget = ZrRttiKindCast<ZrGuiWidget>(m_pMovie->FindChildByName(ZrConstString8(name), true));
        return widget && widget->IsVisible();
    }
    const ZrFormationData& Working() { return m_pEditor->GetRecords()->GetWorkingTactic(); }

    std::unique_ptr<ZrTacticalEditorSecondaryMenu> m_pMenu;
    std::unique_ptr<ZrTacticalEditorMessageBox> m_pMessage;
};
} // namespace

TEST_F(TacticalEditorSecondaryMenuTest, TheAttackingZonesBitsChooseItsButtonAndDescription)
{
    OpenEditor(1);
    m_pEditor->ChangeState(Editor::STATE_ATTACKING);
    EXPECT_TRUE(Shown("RadioButtonsPanel3"));
    EXPECT_FALSE(Shown("RadioButtonsPanel2"));
    EXPECT_EQ(ZrTacticalEditorSecondaryMenu::ValueOf(Radio(3, 2)), 5);
    EXPECT_EQ(Radio(3, 1)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_CENTRAL"));
    // 7 all three, a centre bit the centre (3 too), a side bit the sides (4 too), nothing else none.
    const struct
    {
        i8 m_iZone;
        int m_iButton;
        const char* m_pDescription;
    } zones[] = {{7, 0, "AttackingMixedPanel"}, {2, 1, "AttackingCentrePanel"}, {3, 1, "AttackingCentrePanel"},
                 {4, 2, "AttackingSidesPanel"}, {5, 2, "AttackingSidesPanel"},  {0, -1, nullptr}};
    for (const auto& z : zones) {
        Working().SetAttackingZone(z.m_iZone);
        m_pMenu->ShowStatePage();
        EXPECT_EQ(Selected(3), z.m_iButton) << int(z.m_iZone);
        for (const char* d : {"AttackingMixedPanel", "AttackingCentrePanel", "AttackingSidesPanel"})
            EXPECT_EQ(Shown(d), z.m_pDescription && std::string(d) == z.m_pDescription) << int(z.m_iZone) << d;
    }
}

TEST_F(TacticalEditorSecondaryMenuTest, LeavingAPageStoresItsChoiceBeforeTheNextPageShowsTheStoredValue)
{
    OpenEditor(1);
    ZrFormationsSettingsDataTable::SetMentalityType(Working().GetRecord(), 2);
    m_pEditor->ChangeState(Editor::STATE_PASSING);
    EXPECT_TRUE(Shown("RadioButtonsPanel4"));
    Pick(4, 2);
    m_pEditor->ChangeState(Editor::STATE_MENTALITY);
    EXPECT_EQ(Working().GetPassingType(), 2);
    EXPECT_EQ(Selected(3), 2);
    EXPECT_TRUE(Shown("MentalityOffensivePanel"));
    // A click stores at once and shows the chosen value's description.
    Pick(3, 0);
    m_pMenu->OnRadioClicked(Radio(3, 0), 0);
    EXPECT_EQ(Working().GetMentalityType(), 0);
    EXPECT_TRUE(Shown("MentalityDefensivePanel"));
    EXPECT_FALSE(Shown("MentalityOffensivePanel"));
}

TEST_F(TacticalEditorSecondaryMenuTest, CounterAttackHighlightsEveryPieceAndStoringWithoutAChoiceWritesZero)
{
    OpenEditor(1);
    const auto highlights = [this](i32 expected) {
        // The keeper's fixed piece keeps highlight 2.
        for (u32 i = 0; i < 11; ++i)
            EXPECT_EQ(m_pEditor->GetPitch()->GetPiece(i)->GetHighlight(),
                      m_pEditor->GetPitch()->GetPiece(i)->IsFixed() ? 2 : expected) << i;
    };
    Working().SetCounterAttackType(1);
    m_pEditor->ChangeState(Editor::STATE_COUNTER_ATTACK);
    EXPECT_EQ(Selected(2), 0);
    highlights(1);
    Pick(2, 1);
    m_pMenu->OnRadioClicked(Radio(2, 1), 0);
    EXPECT_EQ(ZrFormationsSettingsDataTable::GetCounterAttackType(Working().GetRecord()), 0);
    highlights(2);

    ZrFormationsSettingsDataTable::SetMentalityType(Working().GetRecord(), 2);
    m_pEditor->ChangeState(Editor::STATE_MENTALITY);
    Pick(3, -1);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pEditor->ChangeState(Editor::STATE_DEFENDING);
    EXPECT_EQ(Working().GetMentalityType(), 0);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "No selected button in radio panel\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "Failed to find currently selected radial button when storing tactical data"),
              1u);
}

TEST_F(TacticalEditorSecondaryMenuTest, TheFormationListKeepsBuiltInFormationsAndAShapeOfNoneShowsTheModuleText)
{
    OpenEditor(1);
    std::vector<std::string> names;
    for (const ZrFormationData& row : m_pMenu->GetFormationRows())
        names.push_back(ZrTestNarrow(ZrFormationsSettingsDataTable::GetName(row.GetRecord())));
    // Neither the user's tactic, the working copy nor the opponent's; the current tactic is built-in here.
    EXPECT_EQ(names, (std::vector<std::string>{"Stock current", "ZR_FORMATION_433", "ZR_FORMATION_442"}));
    ASSERT_FALSE(m_pMenu->GetHighlightedFormation().IsNull());
    EXPECT_TRUE(m_pMenu->GetHighlightedFormation().HasSameCoordinates(Working()));
    auto* label = ZrRttiKindCast<ZrGuiLabel>(m_pMovie->FindChildByName(ZrConstString8("CurrentFormationLabel"), true));
    EXPECT_EQ(label->GetTextKey(), ZrString8("Stock current"));
    EXPECT_TRUE(Shown("PlayerPos11"));

    // A dragged midfielder: no listed shape.
    Working().SetPositionCoordinates(ZrVec2(0.62f, 0.3f), 6);
    EXPECT_FALSE(m_pMenu->HighlightCurrentFormation());
    m_pMenu->UpdateFormationLabel();
    EXPECT_EQ(ZrTestNarrow(label->GetText()), ZrTestNarrow(Working().GetModuleText()));

    // The 4-3-3 row chosen: the working tactic takes its places, the players kept.
    const u32 keeper = Working().GetPlayerOfPosition(0);
    for (const ZrFormationData& row : m_pMenu->GetFormationRows())
        if (ZrFormationsSettingsDataTable::GetName(row.GetRecord()) == ZrString16(u"ZR_FORMATION_433"))
            m_pEditor->SelectFormation(row, ZrTacticRecords::APPLY_KEEP_PLAYERS, true);
    EXPECT_TRUE(m_pMenu->HighlightCurrentFormation());
    m_pMenu->UpdateFormationLabel();
    EXPECT_EQ(label->GetTextKey(), ZrString8("ZR_FORMATION_433"));
    EXPECT_EQ(Working().GetPlayerOfPosition(0), keeper);
}

TEST_F(TacticalEditorSecondaryMenuTest, SaveOpensTheSavePanelAndBackAwayFromAMatchStoresAndConfirms)
{
    OpenEditor(0);
    m_pMenu->OnSaveClicked();
    EXPECT_EQ(m_pEditor->GetState(), Editor::STATE_SAVE);
    EXPECT_FALSE(m_pMenu->IsVisible());
    EXPECT_FALSE(m_pMessage->IsVisible());

    m_pEditor->ChangeState(Editor::STATE_TACKLING);
    EXPECT_TRUE(m_pMenu->IsVisible());
    Pick(3, 2);
    m_pMenu->OnBackClicked();
    EXPECT_EQ(Working().GetTacklingType(), 2);
    EXPECT_TRUE(m_pEditor->WasConfirmed());
    EXPECT_FALSE(m_pMenu->IsVisible());
    EXPECT_EQ(m_pEditor->GetState(), Editor::STATE_MAIN);
    EXPECT_EQ(ZrFormationData(m_pEditor->GetRecords()->GetCurrentTacticRecord()).GetTacklingType(), 2);
}

// Before a match "back" with the goalkeeper injured lands on the substitutions with the goalkeeper's error in the
// message box, nothing confirmed.
TEST_F(TacticalEditorSecondaryMenuTest, BackWithAnInjuredKeeperBeforeAMatchShowsItsErrorOnTheSubstitutions)
{
    MenuWorld::SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_INJURED_GOALKEEPER", u"The keeper is hurt");
    OpenEditor(1);
    const auto message = [this] {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(m_pMovie->FindChildByName(ZrConstString8("WarningLabel"), true));
        return label ? ZrTestNarrow(label->GetText()) : std::string();
    };
    ZrPlayersDataTable::SetInjuryDuration(Working().GetPlayerOfPosition(0), 5);
    m_pEditor->ChangeState(Editor::STATE_TACKLING);
    m_pMenu->OnBackClicked();
    EXPECT_EQ(m_pEditor->GetState(), Editor::STATE_SUBSTITUTIONS);
    EXPECT_FALSE(m_pEditor->WasConfirmed());
    EXPECT_TRUE(m_pMessage->IsVisible());
    EXPECT_EQ(message(), "The keeper is hurt");
    ZrPlayersDataTable::SetInjuryDuration(Working().GetPlayerOfPosition(0), 0);
}
