// The set-piece takers page on a small movie with its widgets, opened in a squad's editor.
#include "screens/match/tactics/ZrTacticalEditorTakersMenu.h"

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "data/ZrFormationData.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Roles = ZrTacticalEditorSpecialRolesMenu;
using Editor = ZrGuiInterfaceTacticalEditor;

std::string RolesList(const char* name, int x, bool movie)
{
    std::string s;
    if (movie) {
        s = std::string("<node name=\"") + name + "\" kind=\"ListContainer\" x=\"" + std::to_string(x) +
            "\" y=\"300\" w=\"300\" h=\"300\">";
        for (int c = 0; c < 8; ++c)
            s += std::string("<node name=\"") + name + "C" + std::to_string(c) + "\" kind=\"List\" w=\"36\"/>";
        return s + "</node>";
    }
    s = std::string("<object class=\"ZrGuiListContainer\" name=\"") + name +
        "\" skinPrefix=\"RowBar\" scrollBar=\"ScrollBar\" maximum=\"30\">";
    for (int c = 0; c < 8; ++c)
        s += std::string("<object class=\"ZrGuiList\" name=\"") + name + "C" + std::to_string(c) +
             "\" elementClass=\"ZrGuiLabel\"/>";
    return s + "</object>";
}

std::string RolesMovie()
{
    std::string m = R"(<movie width="1280" height="720" fps="30"><template name="RowBar" kind="ListSelection" h="20"/>
      <node name="Roles" kind="Window" x="0" y="0" w="1280" h="720">)";
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n), y = std::to_string(40 * n);
        m += "<node name=\"playerSlotButton" + k + "\" kind=\"RadioButton\" x=\"0\" y=\"" + y + "\" w=\"60\" h=\"30\"/>";
        for (const char* l : {"PositionNameSlot", "PlayerRoleSlot", "PlayerNumberSlot", "PlayerNameSlot"})
            m += std::string("<node name=\"") + l + k + "\" kind=\"Label\" x=\"70\" y=\"" + y + "\" w=\"60\" h=\"30\"/>";
        m += "<node name=\"CloseButton" + k + "\" kind=\"RadioButton\" x=\"400\" y=\"" + y + "\" w=\"30\" h=\"30\"/>";
    }
    m += R"(<node name="SlotsScrollBar" kind="ScrollBar" x="440" y="40" w="14" h="160"/>)";
    m += RolesList("MatchPlayersList", 0, true) + RolesList("SubstitutesList", 320, true);
    m += R"(<node name="AutoPick" kind="Button" x="700" y="680" w="50" h="30"/>
      <node name="ChangeButton" kind="Button" x="760" y="680" w="50" h="30"/></node></movie>)";
    return m;
}

std::string RolesLayout()
{
    std::string l = R"(<object class="ZrGuiMovie" name="TacticsRoles" swf="Flash\Gui\ZrGuiTacticsRoles.swf">
      <object class="ZrGuiWindow" name="Roles">)";
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        l += "<object class=\"ZrGuiRadioButton\" name=\"playerSlotButton" + k + "\"/>";
        for (const char* name : {"PositionNameSlot", "PlayerRoleSlot", "PlayerNumberSlot", "PlayerNameSlot"})
            l += std::string("<object class=\"ZrGuiLabel\" name=\"") + name + k + "\"/>";
        l += "<object class=\"ZrGuiRadioButton\" name=\"CloseButton" + k + "\"/>";
    }
    l += R"(<object class="ZrGuiScrollBar" name="SlotsScrollBar"/>)";
    l += RolesList("MatchPlayersList", 0, false) + RolesList("SubstitutesList", 0, false);
    l += R"(<object class="ZrGuiButton" name="AutoPick"/><object class="ZrGuiButton" name="ChangeButton"/>)";
    return l + "</object></object>";
}

class TacticalEditorSpecialRolesTest : public ZrTacticalEditorPanelTestFixture<>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsRoles", RolesMovie(), "TacticsRoles", RolesLayout());
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsRoles.xml", "TacticsRoles"));
    }
    void TearDown() override
    {
        m_pMenu.reset();
        m_pEditor.reset();
        CloseGui();
        StopWorld();
    }
    void OpenMenu(u32 situation)
    {
        CreateEditor();
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(situation));
        m_pMenu = std::make_unique<Roles>(m_pEditor.get(), m_pMovie->FindChildByName(ZrConstString8("Roles"), true));
        m_pMenu->FindChildren();
        m_pMenu->BindHandlers(true);
        m_pEditor->SetSpecialRolesPanel(m_pMenu.get());
        m_pEditor->ChangeState(Editor::STATE_SPECIAL_ROLES);
        ASSERT_TRUE(m_pMenu->IsVisible());
    }
    template <class T>
    T* Widget(const std::string& name)
    {
        return ZrRttiKindCast<T>(m_pMovie->FindChildByName(ZrString8(name.c_str()), true));
    }
    std::string SlotRole(u32 n) { return Widget<ZrGuiLabel>("PositionNameSlot" + std::to_string(n))->GetTextKey().CStr(); }
    u32 P(u32 i) const { return m_pWorld->m_vPlayers[i]; }
    void Scroll(f32 position)
    {
        ZrFlashValue at;
        at.SetNumber(position);
        Widget<ZrGuiScrollBar>("SlotsScrollBar")->OnEvent(ZrGuiScrollBar::EVENT_POSITION, &at, 1);
    }
    static void Press(ZrGuiWidget* button)
    {
        ZrFlashValue zero;
        zero.SetNumber(0.0f);
        ASSERT_NE(button, nullptr);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    }

    std::unique_ptr<Roles> m_pMenu;
};
} // namespace

TEST_F(TacticalEditorSpecialRolesTest, ScrollingRunsFromTheArmbandToTheThrowInsAndStopsThere)
{
    OpenMenu(1);
    EXPECT_EQ(SlotRole(1), "ZR_GUI_TEAM_SPECIAL_ROLE_CAPTAIN");
    EXPECT_EQ(SlotRole(2), "ZR_GUI_TEAM_SPECIAL_ROLE_PENALTY");
    EXPECT_EQ(SlotRole(3), "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_FREE_KICK");
    EXPECT_EQ(Widget<ZrGuiListContainer>("SubstitutesList")->GetRowCount(), 11u);
    EXPECT_FALSE(Widget<ZrGuiButton>("AutoPick")->IsVisible());
    Scroll(7.0f);
    EXPECT_EQ(m_pMenu->GetFirstRow(), 7);
    EXPECT_EQ(SlotRole(1), "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_DEFENSE_THROWIN");
    EXPECT_EQ(SlotRole(4), "ZR_GUI_TEAM_SPECIAL_ROLE_RIGHT_ATTACK_THROWIN");
    Scroll(12.0f);
    EXPECT_EQ(m_pMenu->GetFirstRow(), 7);
    Scroll(0.0f);
    EXPECT_EQ(SlotRole(1), "ZR_GUI_TEAM_SPECIAL_ROLE_CAPTAIN");
}

TEST_F(TacticalEditorSpecialRolesTest, AStrikerTakesPenaltiesAndFreeKicksAndTheCrossEmptiesHisSlot)
{
    OpenMenu(1);
    Press(Widget<ZrGuiRadioButton>("playerSlotButton2"));
    EXPECT_EQ(m_pMenu->GetSelectedRow(), 1);
    m_pMenu->ClickPlayer(P(9));
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_PENALTY_KICK), P(9));
    EXPECT_EQ(m_pMenu->GetSelectedRow(), -1);
    EXPECT_EQ(ZrTestNarrow(Widget<ZrGuiLabel>("PlayerNameSlot2")->GetText()),
              ZrTestNarrow(ZrPlayerData(P(9)).GetDisplayShortName()));
    Press(Widget<ZrGuiRadioButton>("playerSlotButton3"));
    m_pMenu->ClickPlayer(P(9));
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_LEFT_FREE_KICK), P(9));
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_PENALTY_KICK), P(9));
    Press(Widget<ZrGuiRadioButton>("playerSlotButton3"));
    EXPECT_FALSE(Widget<ZrGuiRadioButton>("CloseButton3")->IsDisabledFlag());
    Press(Widget<ZrGuiRadioButton>("CloseButton3"));
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_LEFT_FREE_KICK), 0u);
    EXPECT_EQ(m_pMenu->GetSelectedRow(), -1);
    EXPECT_TRUE(Widget<ZrGuiRadioButton>("CloseButton3")->IsDisabledFlag());
}

TEST_F(TacticalEditorSpecialRolesTest, DuringPlayTheArmbandStaysAndTheWheelLeavesTheSlotsAlone)
{
    OpenMenu(2);
    const u32 captain = m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_CAPTAIN);
    EXPECT_TRUE(Widget<ZrGuiRadioButton>("playerSlotButton1")->IsDisabledFlag());
    EXPECT_TRUE(Widget<ZrGuiRadioButton>("CloseButton1")->IsDisabledFlag());
    m_pMenu->AssignRole(0, 0);
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_CAPTAIN), captain);
    m_pMenu->AssignRole(1, P(7));
    EXPECT_EQ(m_pMenu->GetRolePlayer(ZrFormationData::SET_PIECE_PENALTY_KICK), P(7));
    EXPECT_FALSE(Widget<ZrGuiRadioButton>("playerSlotButton2")->IsDisabledFlag());

    m_pMenu->SetOverDetails(true);
    m_pMenu->OnMouseWheel(1.0f);
    EXPECT_EQ(m_pMenu->GetFirstRow(), 0);
    m_pMenu->SetOverDetails(false);
    m_pMenu->OnMouseWheel(0.0f);
    EXPECT_EQ(m_pMenu->GetFirstRow(), 0);
}

TEST_F(TacticalEditorSpecialRolesTest, ThePickedSlotsTokenWearsTheSelectionColour)
{
    ZrSettings::SetRgb("ZR_GAME_MOVABLE_OBJECT_MAIN_SELECTED_COLOR", ZrSettings::RIGHTS_MASK, ZrColor(1.0f, 0.5f, 0.0f));
    OpenMenu(1);
    ZrTacticalEditorPitch* pitch = m_pEditor->GetPitch();
    ASSERT_NE(pitch, nullptr);
    ZrMovableObject* penalty = pitch->GetPiece(ZrFormationData::SET_PIECE_PENALTY_KICK);
    ZrMovableObject* left = pitch->GetPiece(ZrFormationData::SET_PIECE_LEFT_FREE_KICK);
    ASSERT_TRUE(penalty && left);
    EXPECT_FLOAT_EQ(penalty->GetRingColour().m_fG, 1.0f);
    Press(Widget<ZrGuiRadioButton>("playerSlotButton2"));
    EXPECT_FLOAT_EQ(penalty->GetRingColour().m_fG, 0.5f) << "the penalty row's token";
    EXPECT_EQ(penalty->GetHighlight(), 2);
    Press(Widget<ZrGuiRadioButton>("playerSlotButton3"));
    EXPECT_FLOAT_EQ(left->GetRingColour().m_fG, 0.5f) << "the left free kick row's token";
    EXPECT_EQ(left->GetHighlight(), 2);
    ZrSettings::SetRgb("ZR_GAME_MOVABLE_OBJECT_MAIN_SELECTED_COLOR", ZrSettings::RIGHTS_MASK, ZrColor(1.0f, 1.0f, 1.0f));
}
