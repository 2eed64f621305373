// ZrTacticalEditorPlayerOptionsPanel over a loaded panel and the editor of a squad: the marking options (ZONE first,
// TEAM last, three shown), the side the panel opens on, the player's value selected and a click writing his own
// value and closing, and a state without options logging and leaving the buttons.
#include "screens/match/tactics/ZrTacticalEditorPlayerOptionsPanel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;
using Options = ZrTacticalEditorPlayerOptionsPanel;

const char* const OPTIONS_MOVIE = R"(<movie width="640" height="360" fps="30">
  <node name="Marking" kind="Window" x="0" y="0" w="300" h="200">
    <node name="title" kind="Label" x="0" y="0" w="200" h="20"/>
    <node name="Button1" kind="RadioButton" x="0" y="30" w="200" h="30"/>
    <node name="Button2" kind="RadioButton" x="0" y="70" w="200" h="30"/>
    <node name="Button3" kind="RadioButton" x="0" y="110" w="200" h="30"/>
    <node name="Button4" kind="RadioButton" x="0" y="150" w="200" h="30"/>
  </node></movie>)";
const char* const OPTIONS_LAYOUT = R"(<object class="ZrGuiMovie" name="TacticsMarking" swf="Flash\Gui\ZrGuiTacticsMarking.swf">
  <object class="ZrGuiWindow" name="Marking"><object class="ZrGuiLabel" name="title"/>
    <object class="ZrGuiRadioButton" name="Button1"/><object class="ZrGuiRadioButton" name="Button2"/>
    <object class="ZrGuiRadioButton" name="Button3"/><object class="ZrGuiRadioButton" name="Button4"/></object></object>)";

class TacticalEditorPlayerOptionsTest : public ZrTacticalEditorPanelTestFixture<>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsMarking", OPTIONS_MOVIE, "TacticsMarking", OPTIONS_LAYOUT);
        ZrSettings::SetVec3("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET", ZrSettings::RIGHTS_MASK,
                            ZrVec3(0.3f, 0.1f, 0.0f));
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsMarking.xml", "TacticsMarking"));
        CreateEditor();
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(1));
        m_pPanel = std::make_unique<Options>(m_pEditor.get(), m_pMovie->FindChildByName(ZrConstString8("Marking"), true));
        m_pPanel->FindChildren();
        m_pPanel->BindHandlers(true);
    }
    void TearDown() override
    {
        m_pPanel.reset();
        m_pEditor.reset();
        CloseGui();
        ZrSettings::SetVec3("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET", ZrSettings::RIGHTS_MASK,
                            ZrVec3(0.0f, 0.0f, 0.0f));
        StopWorld();
    }
    ZrMovableObject* Piece(u32 i) { return m_pEditor->GetPitch()->GetPiece(i); }

    std::unique_ptr<Options> m_pPanel;
};
} // namespace

TEST_F(TacticalEditorPlayerOptionsTest, TheMarkingPanelShowsZoneFirstAndTeamLastAndOpensTowardsTheCentre)
{
    m_pEditor->ChangeState(Editor::STATE_DEFENDING);
    m_pEditor->GetRecords()->GetWorkingTactic().SetPressingTypeOfPosition(Piece(6)->GetSlot(), 1);
    m_pPanel->Open(Piece(6), 0.8f);
    EXPECT_TRUE(m_pPanel->IsVisible());
    EXPECT_EQ(m_pPanel->GetPiece(), Piece(6));
    EXPECT_EQ(m_pPanel->GetButton(0)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_ZONE"));
    EXPECT_EQ(m_pPanel->GetButton(2)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_TEAM"));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(m_pPanel->GetButton(i)->IsVisible(), i < 3) << i;
    // Right of the middle the panel opens on the piece's left.
    EXPECT_FLOAT_EQ(m_pPanel->GetOffset().m_fX, -0.3f);
    EXPECT_FLOAT_EQ(m_pPanel->GetOffset().m_fY, 0.1f);
    // The player's own value (man to man) is selected.
    EXPECT_TRUE(m_pPanel->GetButton(1)->ReadSelected());
    EXPECT_EQ(Options::OffsetX(0.3f, 0.2f), 0.3f);

    // ZONE clicked: value 2 for his position, the panel closed and the piece let go.
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    m_pPanel->GetButton(0)->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    EXPECT_EQ(m_pEditor->GetRecords()->GetWorkingTactic().GetPressingTypeOfPosition(Piece(6)->GetSlot()), 2);
    EXPECT_FALSE(m_pPanel->IsVisible());
    EXPECT_EQ(m_pPanel->GetPiece(), nullptr);
}

TEST_F(TacticalEditorPlayerOptionsTest, MentalityAndTacklingShowFourOptionsAndAnotherStateLogsAndLeavesTheButtons)
{
    m_pEditor->ChangeState(Editor::STATE_TACKLING);
    m_pPanel->Open(Piece(3), 0.2f);
    EXPECT_EQ(m_pPanel->GetButton(3)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_TEAM"));
    EXPECT_TRUE(m_pPanel->GetButton(3)->IsVisible());
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    m_pPanel->GetButton(3)->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    EXPECT_EQ(m_pEditor->GetRecords()->GetWorkingTactic().GetTacklingTypeOfPosition(Piece(3)->GetSlot()), 3);

    m_pEditor->ChangeState(Editor::STATE_PASSING);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pPanel->Open(Piece(3), 0.2f);
    EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid player options panel state"), 1u);
    EXPECT_EQ(m_pPanel->GetButton(3)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_TEAM"));
    EXPECT_TRUE(m_pPanel->GetButton(3)->IsVisible());
}

// The piece the panel stands beside takes plinth mode 4; opening it beside another piece, or hiding it, puts the
// earlier one back to 1.
TEST_F(TacticalEditorPlayerOptionsTest, TheAttachedPieceTakesPlinthModeFourAndTheOneLetGoTakesOne)
{
    m_pEditor->ChangeState(Editor::STATE_MENTALITY);
    EXPECT_EQ(Piece(4)->GetPlinthMode(), 1);
    m_pPanel->Open(Piece(4), 0.3f);
    EXPECT_EQ(Piece(4)->GetPlinthMode(), 4);
    m_pPanel->Open(Piece(7), 0.6f);
    EXPECT_EQ(Piece(4)->GetPlinthMode(), 1);
    EXPECT_EQ(Piece(7)->GetPlinthMode(), 4);
    m_pPanel->SetVisible(false);
    EXPECT_EQ(Piece(7)->GetPlinthMode(), 1);
    EXPECT_EQ(m_pPanel->GetPiece(), nullptr);
}
