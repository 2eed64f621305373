// ZrGuiInterfaceTacticalEditor tests: visibility applied once loaded, opening and closing once, the open state, the
// pending player, the states' display modes and panels, and the pad's sub-zones in both input modes.
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include "core/ZrSettings.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "tests/ZrTacticsTestWorld.h"

#include <cmath>
#include <cstdlib>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;

class TacticalEditorTest : public ZrTacticsTestWorld
{
protected:
    void TearDown() override
    {
        SetPadMode(false);
        ZrTacticsTestWorld::TearDown();
    }
    static void SetPadMode(bool pad)
    {
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8(pad ? "JOYPAD" : "KEYBOARD_MOUSE"));
    }
    // The GUI manager's loading steps.
    void Load(Editor& editor)
    {
        editor.Initialise();
        ASSERT_EQ(editor.GetStatus(), ZrGuiInterface::LOADED);
        editor.MarkCompleted();
        ASSERT_EQ(editor.GetStatus(), ZrGuiInterface::COMPLETED);
    }
};
} // namespace

TEST_F(TacticalEditorTest, VisibilityAskedWhileLoadingWaitsForTheEndOfLoadingThenOpensOnce)
{
    Editor editor;
    editor.Open(Squad(), 1, 3);
    editor.Update();
    EXPECT_FALSE(editor.IsVisible());
    Load(editor);
    editor.SetVisible(true);
    editor.Update();
    editor.Update();
    EXPECT_TRUE(editor.IsVisible());
    EXPECT_EQ(editor.GetShownCount(), 1u);
    EXPECT_EQ(editor.GetState(), Editor::STATE_FORMATION);
    EXPECT_EQ(editor.GetOpenPanel(), Editor::PANEL_SETTINGS_MENU);
    // Eleven pieces where the working tactic's slots are, in the formation display.
    ZrTacticalEditorPitch* pitch = editor.GetPitch();
    ASSERT_NE(pitch, nullptr);
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_EQ(pitch->GetPiece(i)->GetPlayer(), m_vPlayers[i]);
        EXPECT_EQ(pitch->GetPiece(i)->GetDisplayMode(), 1);
        EXPECT_TRUE(pitch->GetPiece(i)->IsEnabled());
    }
    editor.SetVisible(false);
    editor.Update();
    editor.Update();
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_EQ(editor.GetState(), Editor::STATE_CLOSED);
    EXPECT_EQ(editor.GetClosedStateCount(), 1u);
    EXPECT_FALSE(pitch->GetPiece(3)->IsEnabled());
}

TEST_F(TacticalEditorTest, ReShownWithAFailingLineUpCheckItOpensOnTheSubstitutions)
{
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 2, 11);
    editor.Update();
    EXPECT_EQ(editor.GetSituation(), 2);
    EXPECT_EQ(editor.GetState(), Editor::STATE_SUBSTITUTIONS);
    EXPECT_EQ(editor.GetOpenPanel(), Editor::PANEL_SUBSTITUTIONS);
    editor.Close();
    editor.Open(Squad(), 2, 7);
    editor.Update();
    EXPECT_EQ(editor.GetState(), Editor::STATE_FORMATION);
}

TEST_F(TacticalEditorTest, APendingPlayerFirstSwitchesToTheSubstitutionsAndIsSelectedNext)
{
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 1, 3);
    editor.Update();
    editor.SetPendingPlayer(m_vPlayers[12]);
    editor.Update();
    EXPECT_EQ(editor.GetState(), Editor::STATE_SUBSTITUTIONS);
    EXPECT_EQ(editor.GetSelectedSubstitute(), 0u);
    editor.Update();
    EXPECT_EQ(editor.GetSelectedSubstitute(), m_vPlayers[12]);
    EXPECT_EQ(editor.GetPendingPlayer(), 0u);
}

// The pad's "SELECT" on the pitch activates the selected piece: in the formation state its player becomes the pending
// one, so the substitutions open and select him.
TEST_F(TacticalEditorTest, ThePadsSelectOnAPieceInTheFormationOpensTheSubstitutionsWithItsPlayer)
{
    SetPadMode(true);
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 1, 3);
    editor.Update();
    ASSERT_EQ(editor.GetState(), Editor::STATE_FORMATION);
    ASSERT_TRUE(editor.ActivateSubZone(Editor::SUB_ZONE_PITCH));
    ASSERT_TRUE(editor.IsVisible());
    editor.HandlePadInput(Editor::PadInput()); // the update of the activation itself
    Editor::PadInput select;
    select.m_bSelect = true;
    editor.HandlePadInput(select);
    ASSERT_TRUE(editor.IsSubZoneEntered());
    ZrMovableObject* selected = editor.GetPitch()->GetSelectedPiece();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(editor.GetPendingPlayer(), 0u) << "entering selects, it activates nothing";
    editor.HandlePadInput(select);
    EXPECT_EQ(editor.GetPendingPlayer(), selected->GetPlayer());
    EXPECT_NE(selected->GetPlayer(), 0u);
    editor.Update();
    EXPECT_EQ(editor.GetState(), Editor::STATE_SUBSTITUTIONS);
    editor.Update();
    EXPECT_EQ(editor.GetSelectedSubstitute(), selected->GetPlayer());
}

// The pad carries a target in the attacking and passing states: "PAD_Y", or "SELECT" (which first removes the old run
// or pass), takes the selected piece's target; the held directions move it; "SELECT" drops it as the pointer's release
// does (a long run stays, a pass onto a team-mate stays) and "CANCEL" removes it.
TEST_F(TacticalEditorTest, ThePadCarriesARunOrAPassTargetAndSelectDropsItWhereCancelRemovesIt)
{
    using Pad = Editor::PadInput;
    SetPadMode(true);
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 1, 3);
    editor.Update();
    const auto press = [&editor](void (*set)(Pad&), u32 times = 1) {
        for (u32 i = 0; i < times; ++i) {
            Pad pad;
            set(pad);
            editor.HandlePadInput(pad);
        }
    };
    const auto nothing = [](Pad&) {};
    const auto select = [](Pad& p) { p.m_bSelect = true; };
    const auto carry = [](Pad& p) { p.m_bPadY = true; };
    const auto cancel = [](Pad& p) { p.m_bCancel = true; };
    const auto right = [](Pad& p) { p.m_bRightHeld = true; };
    // The attacking state puts the pad on the pitch; entered, the keeper first, then the piece on his right.
    editor.ChangeState(Editor::STATE_ATTACKING);
    ASSERT_EQ(editor.GetSubZone(), Editor::SUB_ZONE_PITCH);
    press(nothing);
    press(select);
    press([](Pad& p) { p.m_bRight = true; });
    ZrMovableObject* piece = editor.GetPitch()->GetSelectedPiece();
    ASSERT_TRUE(piece && !piece->IsFixed());
    const ZrFormationData working = editor.GetRecords()->GetWorkingTactic();
    const u32 slot = working.GetPositionOfPlayer(piece->GetPlayer());
    ASSERT_LT(slot, ZrFormationData::PITCH_POSITIONS);
    const ZrVec2 base = piece->GetPosition();
    ZrVec2 run;
    press(carry);
    ASSERT_TRUE(editor.IsCarrying());
    press(right, 10);
    press(select);
    EXPECT_FALSE(editor.IsCarrying());
    ASSERT_TRUE(working.GetAttackingZonePosition(slot, &run));
    EXPECT_NEAR(run.m_fX, base.m_fX + 0.2f, 1e-3f);
    EXPECT_NEAR(run.m_fY, base.m_fY, 1e-3f);
    press(carry);
    press(right, 3);
    press(cancel);
    EXPECT_FALSE(editor.IsCarrying());
    EXPECT_FALSE(working.GetAttackingZonePosition(slot, &run));

    // Passing: "SELECT" takes the target from the piece's base; carried onto another field player, dropped there.
    editor.ChangeState(Editor::STATE_PASSING);
    press(nothing);
    press(select);
    ASSERT_EQ(editor.GetPitch()->GetSelectedPiece(), piece);
    press(select);
    ASSERT_TRUE(editor.IsCarrying());
    ZrMovableObject* mate = nullptr;
    for (u32 i = 1; i < ZrTacticalEditorPitch::PIECES && !mate; ++i)
        if (editor.GetPitch()->GetPiece(i) != piece)
            mate = editor.GetPitch()->GetPiece(i);
    ASSERT_NE(mate, nullptr);
    const ZrVec2 from = piece->GetTargetPosition(), to = mate->GetPosition();
    const i32 across = i32(std::lround((to.m_fX - from.m_fX) / 0.02f));
    const i32 down = i32(std::lround((to.m_fY - from.m_fY) / 0.02f));
    for (i32 i = 0; i < std::abs(across); ++i)
        press(across > 0 ? right : +[](Pad& p) { p.m_bLeftHeld = true; });
    for (i32 i = 0; i < std::abs(down); ++i)
        press(down > 0 ? +[](Pad& p) { p.m_bDownHeld = true; } : +[](Pad& p) { p.m_bUpHeld = true; });
    press(select);
    EXPECT_FALSE(editor.IsCarrying());
    u32 target = 0;
    ZrVec2 point;
    ASSERT_TRUE(working.GetPassingTarget(slot, &target, &point));
    EXPECT_EQ(target, working.GetPositionOfPlayer(mate->GetPlayer()));
    // Activated again the pass goes, and the carry it starts is cancelled.
    press(select);
    EXPECT_TRUE(editor.IsCarrying());
    press(cancel);
    EXPECT_FALSE(editor.IsCarrying());
    working.GetPassingTarget(slot, &target, &point);
    EXPECT_EQ(target, ZrFormationData::NO_POSITION);
}

TEST_F(TacticalEditorTest, StatesGiveThePiecesTheirDisplayModesAndAStrayStateLogs)
{
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 1, 3);
    editor.Update();
    struct Row
    {
        u32 m_uState;
        i32 m_iDisplayMode;
        Editor::EPanel m_ePanel;
    };
    const Row rows[] = {{4, 3, Editor::PANEL_SETTINGS_MENU}, {5, 2, Editor::PANEL_SETTINGS_MENU},
                        {6, 5, Editor::PANEL_SETTINGS_MENU}, {10, 8, Editor::PANEL_SPECIAL_ROLES},
                        {12, 0, Editor::PANEL_OPPONENT_ANALYSIS}, {1, 0, Editor::PANEL_LOAD}};
    for (const Row& r : rows) {
        editor.ChangeState(r.m_uState);
        EXPECT_EQ(editor.GetState(), r.m_uState);
        EXPECT_EQ(editor.GetOpenPanel(), r.m_ePanel) << r.m_uState;
        EXPECT_EQ(editor.GetPitch()->GetPiece(5)->GetDisplayMode(), r.m_iDisplayMode) << r.m_uState;
    }
    editor.ChangeState(14);
    EXPECT_EQ(editor.GetState(), 1u);
    EXPECT_EQ(Errors("ChangeTacticalEditorState called with a parameter"), 1u);
}

TEST_F(TacticalEditorTest, ThePadsSubZonesFollowTheStateAndThePointerHasNone)
{
    Editor editor;
    Load(editor);
    editor.Open(Squad(), 1, 3);
    editor.Update();
    // Keyboard and mouse: no sub-zone is activated.
    EXPECT_FALSE(editor.ActivateSubZone(Editor::SUB_ZONE_PITCH));
    SetPadMode(true);
    struct Row
    {
        u32 m_uState;
        bool m_bMenu, m_bPitch;
    };
    const Row rows[] = {{3, true, true},   {4, true, true},    {9, false, true},  {10, false, true},
                        {11, false, false}, {12, false, false}, {0, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.m_uState);
        editor.ChangeState(r.m_uState);
        if (r.m_uState >= 4 && r.m_uState <= 10) {
            EXPECT_EQ(editor.GetSubZone(), Editor::SUB_ZONE_PITCH);
        }
        EXPECT_EQ(editor.ActivateSubZone(Editor::SUB_ZONE_MENU), r.m_bMenu);
        EXPECT_EQ(editor.ActivateSubZone(Editor::SUB_ZONE_PITCH), r.m_bPitch);
    }
    EXPECT_GE(Errors("Activating a disabled sub-zone"), 1u);
    editor.ChangeState(3);
    editor.ActivateSubZone(Editor::SUB_ZONE_MENU);
    editor.MoveSubZone(2);
    EXPECT_EQ(editor.GetSubZone(), Editor::SUB_ZONE_PITCH);
    editor.MoveSubZone(2); // zone 2 is never enabled
    EXPECT_EQ(editor.GetSubZone(), Editor::SUB_ZONE_PITCH);
    editor.MoveSubZone(1);
    EXPECT_EQ(editor.GetSubZone(), Editor::SUB_ZONE_MENU);
}

TEST_F(TacticalEditorTest, OnlyAwayFromAMatchIsTheClubLifeHiddenAndShownAgain)
{
    for (i32 situation : {0, 1, 2}) {
        SCOPED_TRACE(situation);
        Editor editor;
        Load(editor);
        editor.Open(Squad(), u32(situation), 3);
        editor.Update();
        EXPECT_EQ(editor.IsClubLifeHidden(), situation == 0);
        editor.SetVisible(false);
        editor.Update();
        EXPECT_FALSE(editor.IsClubLifeHidden());
    }
}

TEST_F(TacticalEditorTest, ConfirmingWritesTheCurrentTacticAndCallsTheClosedList)
{
    Editor editor;
    Load(editor);
    u32 closed = 0;
    editor.m_kClosed.Add(
        ZrDelegate{&closed, static_cast<ZrDelegate::Function0>([](void* count) { ++*static_cast<u32*>(count); })});
    editor.Open(Squad(), 1, 3);
    editor.Update();
    ZrTacticRecords* records = editor.GetRecords();
    ASSERT_NE(records, nullptr);
    records->SwapPlayers(m_vPlayers[2], m_vPlayers[3]);
    editor.Confirm();
    editor.Update();
    EXPECT_EQ(closed, 1u);
    EXPECT_FALSE(editor.IsVisible());
    const ZrFormationData current = records->GetCurrentTacticRecord();
    EXPECT_EQ(current.GetPlayerOfPosition(2), m_vPlayers[3]);
    EXPECT_EQ(current.GetType() & 3u, 3u);
}
