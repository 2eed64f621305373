// ZrMovableObject and ZrTacticalEditorPitch tests: the pieces' frame, clamping, targets, icons and texts, and the
// drags on the editor's pitch with their swap, block and formation-box rules, runs and passes.
#include "screens/match/tactics/ZrTacticalEditorPitch.h"

#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "screens/match/declarations/ZrMultiIconSettings.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "tests/ZrTacticsTestWorld.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
using Pitch = ZrTacticalEditorPitch;
constexpr f32 TACTICS_PITCH_LENGTH = 105.0f;
constexpr f32 TACTICS_PITCH_WIDTH = 68.0f;

ZrMat3 Identity()
{
    ZrMat3 m;
    m.RotZ(0.0f);
    return m;
}

ZrVec3 Offset(const ZrVec3& p, f32 dx, f32 dy)
{
    return ZrVec3(p.m_fX + dx, p.m_fY + dy, p.m_fZ);
}

f32 Distance(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fY - b.m_fY) * (a.m_fY - b.m_fY));
}

class MovableObjectTest : public ZrTacticsTestWorld
{
protected:
    ZrMovableObject Piece() const { return ZrMovableObject(ZrVec3(0, 0, 0), Identity(), TACTICS_PITCH_LENGTH, TACTICS_PITCH_WIDTH, m_kCurrent); }
};

class TacticalEditorPitchTest : public ZrTacticsTestWorld
{
protected:
    void SetUp() override
    {
        ZrTacticsTestWorld::SetUp();
        Reopen();
    }
    // The editor opened again: the working tactic is the current one once more.
    void Reopen()
    {
        m_pPitch.reset();
        m_pRecords = std::make_unique<ZrTacticRecords>(Squad(), 1, nullptr);
        ASSERT_TRUE(m_pRecords->ReadTactics());
        m_pPitch = std::make_unique<Pitch>(m_pRecords.get(), ZrVec3(0, 0, 0), Identity(), TACTICS_PITCH_LENGTH, TACTICS_PITCH_WIDTH);
        ASSERT_TRUE(m_pPitch->CreateMovableObjects());
        Place();
    }
    void Place()
    {
        m_pPitch->PlacePieces();
        m_pPitch->ShowPieces(11);
    }
    ZrFormationData Working() const { return m_pRecords->GetWorkingTactic(); }
    ZrMovableObject* Piece(u32 i) const { return m_pPitch->GetPiece(i); }
    // Presses on a piece's part where it stands, moves by (dx, dy) metres and releases.
    void Drag(u32 piece, f32 dx, f32 dy, bool target = false)
    {
        const ZrVec3 at = target ? Piece(piece)->GetWorldTargetPosition() : Piece(piece)->GetWorldPosition();
        m_pPitch->OnButtonPressed(at, Piece(piece), target);
        m_pPitch->OnCursorMoved(Offset(at, dx * 0.5f, dy * 0.5f));
        m_pPitch->OnCursorMoved(Offset(at, dx, dy));
        m_pPitch->OnButtonReleased();
    }
    // Drags to the world point.
    void DragTo(u32 piece, const ZrVec3& to)
    {
        const ZrVec3 at = Piece(piece)->GetWorldPosition();
        Drag(piece, to.m_fX - at.m_fX, to.m_fY - at.m_fY);
    }
    std::string Sound() const { return m_pPitch->GetLastSound() ? m_pPitch->GetLastSound() : "none"; }

    std::unique_ptr<ZrTacticRecords> m_pRecords;
    std::unique_ptr<Pitch> m_pPitch;
};
} // namespace

TEST_F(MovableObjectTest, TheFrameConvertsBothWaysAndClampsToThePitch)
{
    ZrMat3 turned;
    turned.RotZ(0.7f);
    ZrMovableObject piece(ZrVec3(3, -2, 1), turned, TACTICS_PITCH_LENGTH, TACTICS_PITCH_WIDTH, m_kCurrent);
    for (const ZrVec2& p : {ZrVec2(0.0f, 0.0f), ZrVec2(0.25f, 0.8f), ZrVec2(1.0f, 1.0f)}) {
        const ZrVec2 back = piece.ToNormalised(piece.ToWorld(p));
        EXPECT_NEAR(back.m_fX, p.m_fX, 1e-5f);
        EXPECT_NEAR(back.m_fY, p.m_fY, 1e-5f);
    }
    const ZrMovableObject flat = Piece();
    // (x, y) lies at (length x, -width y).
    const ZrVec3 w = flat.ToWorld(ZrVec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(w.m_fX, 52.5f);
    EXPECT_FLOAT_EQ(w.m_fY, -17.0f);
    EXPECT_FLOAT_EQ(flat.ToWorld(ZrVec2(1.5f, -1.0f)).m_fX, TACTICS_PITCH_LENGTH);
}

TEST_F(MovableObjectTest, AMovablePieceStopsInsideTheTouchLineAndAFixedOneReachesIt)
{
    struct Case
    {
        bool m_bFixed;
        f32 m_fWantedY;
        f32 m_fExpectedY;
        bool m_bInside;
    };
    const Case cases[] = {{false, 1.2f, 0.94f, false}, {false, -0.5f, 0.06f, false}, {false, 0.5f, 0.5f, true},
                          {true, 1.2f, 1.0f, false},   {true, 1.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_bFixed << " " << c.m_fWantedY);
        ZrMovableObject piece = Piece();
        piece.SetFixed(c.m_bFixed);
        // Past the line in the world: the normalised y beyond [0, 1] before clamping.
        const bool inside = piece.SetBasePosition(ZrVec3(40.0f, -TACTICS_PITCH_WIDTH * c.m_fWantedY, 0.0f));
        EXPECT_EQ(inside, c.m_bInside);
        EXPECT_NEAR(piece.GetPosition().m_fY, c.m_fExpectedY, 1e-5f);
    }
}

TEST_F(MovableObjectTest, ATargetBeyondTheMaximumStaysOnTheCircleInTheCursorsDirection)
{
    ZrMovableObject piece = Piece();
    piece.SetPosition(ZrVec2(0.3f, 0.5f));
    const ZrVec3 base = piece.GetWorldPosition();
    // 65 m away along (12, -5).
    piece.MoveTargetTo(Offset(base, 60.0f, -25.0f), true, 50.0f);
    const ZrVec3 target = piece.GetWorldTargetPosition();
    EXPECT_NEAR(Distance(base, target), 50.0f, 1e-3f);
    EXPECT_NEAR(target.m_fX - base.m_fX, 50.0f * 12.0f / 13.0f, 1e-3f);
    EXPECT_NEAR(target.m_fY - base.m_fY, -50.0f * 5.0f / 13.0f, 1e-3f);
    EXPECT_TRUE(piece.IsRunShown());
    // Within the maximum the point itself; the target keeps its offset when the base moves.
    piece.MoveTargetTo(Offset(base, 10.0f, 0.0f), false, 50.0f);
    piece.SetBasePosition(Offset(base, 5.0f, 0.0f));
    EXPECT_NEAR(piece.GetWorldTargetPosition().m_fX, base.m_fX + 15.0f, 1e-3f);
}

TEST_F(MovableObjectTest, LabelsAndPlinthsFollowTheDisplayModeAndTheShownRun)
{
    ZrMovableObject piece = Piece();
    piece.SetPosition(ZrVec2(0.55f, 0.4f)); // a central midfielder's box
    EXPECT_EQ(piece.GetLine(), 2u);
    EXPECT_EQ(std::string(ZrNarrow(piece.GetNameText()).CStr()), "");
    EXPECT_FALSE(piece.IsEnergyShown());
    piece.SetPlayer(m_vPlayers[6]);
    EXPECT_TRUE(piece.IsEnergyShown());
    P::SetNickName(m_vPlayers[6], ZrString16(u"Vasco"));
    const std::string name = ZrNarrow(ZrPlayerData(m_vPlayers[6]).GetDisplayShortName()).CStr();
    ASSERT_FALSE(name.empty());

    // The attacking display: the zone's text until a run is shown, then the name and plinth state 0.
    SetText("ZR_GUI_TACTICAL_EDITOR_SIDE", u"Wide");
    F::SetAttackingZone(m_kCurrent.GetRecord(), 5);
    piece.SetDisplayMode(2);
    piece.SetHighlight(1);
    EXPECT_EQ(std::string(ZrNarrow(piece.GetNameText()).CStr()), "Wide");
    EXPECT_EQ(piece.GetBasePlinthIcon(), g_uGuiMiPlayerPlinthMidfielderAttackingUp);
    piece.SetRunShown(true);
    EXPECT_EQ(std::string(ZrNarrow(piece.GetNameText()).CStr()), name);
    EXPECT_EQ(piece.GetBasePlinthIcon(), ZrMovableObject::GetPlinthIcon(2, 2, 0));
    EXPECT_EQ(piece.GetBasePlinthIcon(), g_uGuiMiPlayerPlinthMidfielderFormationOver);
    piece.SetDisplayMode(0);
    EXPECT_EQ(piece.GetTargetPlinthIcon(), 0u);

    struct Icon
    {
        u32 m_uLine;
        i32 m_iMode, m_iState;
        u32 m_uExpected;
    };
    const Icon icons[] = {
        {0, 3, 4, g_uGuiMiPlayerPlinthGoalkeeper},         {1, 0, 1, g_uGuiMiPlayerPlinthDefenderFormationUp},
        {1, 4, 1, g_uGuiMiPlayerPlinthDefenderFormationOver}, {3, 2, 2, g_uGuiMiPlayerPlinthAttackerAttackingOver},
        {3, 3, 3, g_uGuiMiPlayerPlinthAttackerPassingDownDisabled},
        {2, 3, 4, g_uGuiMiPlayerPlinthMidfielderPassingDownOk}, {2, 1, 2, g_uGuiMiPlayerPlinthMidfielderFormationOver},
    };
    for (const Icon& i : icons)
        EXPECT_EQ(ZrMovableObject::GetPlinthIcon(i.m_uLine, i.m_iMode, i.m_iState), i.m_uExpected)
            << i.m_uLine << " " << i.m_iMode << " " << i.m_iState;
}

TEST_F(TacticalEditorPitchTest, PiecesStandAtTheWorkingTacticsPlacesWithTheKeeperFixed)
{
    for (u32 i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const ZrVec2 slot = Working().GetPositionCoordinates(i);
        EXPECT_NEAR(Piece(i)->GetPosition().m_fX, slot.m_fX, 1e-5f);
        EXPECT_NEAR(Piece(i)->GetPosition().m_fY, slot.m_fY, 1e-5f);
        EXPECT_EQ(Piece(i)->GetPlayer(), m_vPlayers[i]);
        EXPECT_EQ(Piece(i)->IsFixed(), i == 0);
        EXPECT_TRUE(Piece(i)->IsBaseShown());
    }
}

TEST_F(TacticalEditorPitchTest, AReleaseWithoutAMoveStartsNoDrag)
{
    const ZrVec3 at = Piece(6)->GetWorldPosition();
    m_pPitch->OnButtonPressed(at, Piece(6), false);
    m_pPitch->OnCursorMoved(at);
    EXPECT_EQ(m_pPitch->GetDragMode(), Pitch::DRAG_NONE);
    m_pPitch->OnButtonReleased();
    EXPECT_EQ(Sound(), "none");
    EXPECT_FLOAT_EQ(Working().GetPositionCoordinates(6).m_fX, 0.55f);
}

TEST_F(TacticalEditorPitchTest, DropsSwapBlockOrFindNoRoomByDistanceAndBox)
{
    // The centre backs wide apart, so that the keeper's box is far from them; both forwards to the edges of their
    // box: it is full while nobody stands near its middle.
    auto arrange = [this] {
        ASSERT_TRUE(Working().SetPositionCoordinates(ZrVec2(0.25f, 0.3f), 2));
        ASSERT_TRUE(Working().SetPositionCoordinates(ZrVec2(0.25f, 0.7f), 3));
        ASSERT_TRUE(Working().SetPositionCoordinates(ZrVec2(0.86f, 0.26f), 9));
        ASSERT_TRUE(Working().SetPositionCoordinates(ZrVec2(0.86f, 0.74f), 10));
        Place();
    };
    arrange();
    const ZrVec3 keeper = Piece(0)->GetWorldPosition();
    struct Case
    {
        const char* m_pName;
        u32 m_uPiece;
        ZrVec3 m_kTo;
        u32 m_uResult;
        const char* m_pSound;
        u32 m_uWith = 0;
    };
    // 2.8 m from the right central midfielder towards the left one, 10.8 m from him (before him in piece order).
    const f32 towards = Piece(6)->GetWorldPosition().m_fY < Piece(7)->GetWorldPosition().m_fY ? -2.8f : 2.8f;
    const Case cases[] = {
        {"15 m forward into the free attacking midfield", 6, Offset(Piece(6)->GetWorldPosition(), 15, 0),
         Pitch::DROP_VALID, "SOUND_OK"},
        {"within 4 m of a defender", 2, Offset(Piece(3)->GetWorldPosition(), 0, 2.8f), Pitch::DROP_SWAP,
         "SOUND_BOXPLACE", 3},
        {"within 4 m of a midfielder and 10.8 m of one before him", 8, Offset(Piece(7)->GetWorldPosition(), 0, towards),
         Pitch::DROP_SWAP, "SOUND_BOXPLACE", 7},
        {"between 4 and 13.2 m of a defender", 2, Offset(Piece(3)->GetWorldPosition(), 0, 7.8f),
         Pitch::DROP_BLOCKED, "SOUND_BOXERASE"},
        {"8.46 m from the fixed keeper", 1, Offset(keeper, 0, 1), Pitch::DROP_BLOCKED, "SOUND_BOXERASE"},
        {"12.3 m from the keeper, in his full box", 1, Offset(keeper, 0, 9), Pitch::DROP_NO_ROOM, "SOUND_BOXERASE"},
        {"into the full forwards' box", 7, Piece(0)->ToWorld(ZrVec2(0.82f, 0.5f)), Pitch::DROP_NO_ROOM,
         "SOUND_BOXERASE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        Reopen();
        arrange();
        ZrMovableObject* piece = Piece(c.m_uPiece);
        const u32 player = piece->GetPlayer();
        const ZrVec2 before = Working().GetPositionCoordinates(c.m_uPiece);
        // Carry the piece there and ask before dropping.
        const ZrVec3 at = piece->GetWorldPosition();
        m_pPitch->OnButtonPressed(at, piece, false);
        m_pPitch->OnCursorMoved(c.m_kTo);
        ASSERT_EQ(m_pPitch->GetDragMode(), Pitch::DRAG_MOVE);
        ZrMovableObject* other = nullptr;
        EXPECT_EQ(m_pPitch->ValidateDrop(piece, &other), c.m_uResult);
        m_pPitch->OnButtonReleased();
        EXPECT_EQ(Sound(), c.m_pSound);
        EXPECT_EQ(m_pPitch->GetDragMode(), Pitch::DRAG_NONE);
        const ZrVec2 after = Working().GetPositionCoordinates(c.m_uPiece);
        if (c.m_uResult == Pitch::DROP_VALID) {
            EXPECT_NEAR(after.m_fX, piece->ToNormalised(c.m_kTo).m_fX, 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(after.m_fX, before.m_fX);
            EXPECT_NEAR(piece->GetPosition().m_fX, before.m_fX, 1e-5f);
            EXPECT_NEAR(piece->GetPosition().m_fY, before.m_fY, 1e-5f);
        }
        if (c.m_uResult == Pitch::DROP_SWAP) {
            EXPECT_EQ(other, Piece(c.m_uWith));
            EXPECT_EQ(Working().GetPlayerOfPosition(c.m_uPiece), m_vPlayers[c.m_uWith]);
            EXPECT_EQ(Working().GetPlayerOfPosition(c.m_uWith), m_vPlayers[c.m_uPiece]);
            EXPECT_EQ(Piece(c.m_uPiece)->GetPlayer(), m_vPlayers[c.m_uWith]);
            EXPECT_EQ(Piece(c.m_uWith)->GetPlayer(), m_vPlayers[c.m_uPiece]);
        } else {
            EXPECT_EQ(Working().GetPlayerOfPosition(c.m_uPiece), player);
        }
    }
}

TEST_F(TacticalEditorPitchTest, ANearFixedPieceBlocksWhereAMovableOneWouldSwap)
{
    // A swap radius wider than a movable base can come to the keeper (its x stops 0.09 inside the goal line, the
    // keeper stands at 0.01).
    ZrSettings::SetFloat("ZR_GAME_TACTICAL_EDITOR_PLAYERS_SWAP_RADIUS", ZrSettings::RIGHTS_MASK, 9.0f);
    const ZrVec3 keeper = Piece(0)->GetWorldPosition();
    m_pPitch->OnButtonPressed(Piece(1)->GetWorldPosition(), Piece(1), false);
    m_pPitch->OnCursorMoved(Offset(keeper, 0, 1));
    ASSERT_LT(Distance(Piece(1)->GetWorldPosition(), keeper), 8.5f);
    ZrMovableObject* other = nullptr;
    EXPECT_EQ(m_pPitch->ValidateDrop(Piece(1), &other), Pitch::DROP_BLOCKED);
    EXPECT_EQ(other, Piece(0));
    m_pPitch->OnButtonReleased();
    EXPECT_EQ(Working().GetPlayerOfPosition(0), m_vPlayers[0]);
    ZrSettings::SetFloat("ZR_GAME_TACTICAL_EDITOR_PLAYERS_SWAP_RADIUS", ZrSettings::RIGHTS_MASK, 4.0f);
}

TEST_F(TacticalEditorPitchTest, ShortRunsAreRemovedAndLongOnesStayAtTheMaximum)
{
    m_pPitch->SetFormationDragging(false);
    m_pPitch->SetAttackingRunsShown(true);
    ZrVec2 run;
    Drag(6, 2.0f, 0.0f);
    EXPECT_FALSE(Working().GetAttackingZonePosition(6, &run));
    EXPECT_FALSE(Piece(6)->IsRunShown());
    Drag(2, 80.0f, 0.0f);
    ASSERT_TRUE(Working().GetAttackingZonePosition(2, &run));
    EXPECT_TRUE(Piece(2)->IsRunShown());
    EXPECT_NEAR(Distance(Piece(2)->ToWorld(run), Piece(2)->GetWorldPosition()), 50.0f, 1e-2f);
    EXPECT_NEAR(run.m_fY, 0.4f, 1e-5f);
}

TEST_F(TacticalEditorPitchTest, PassesGoToAUsableMateNearTheTargetButNeverToTheKeeper)
{
    m_pPitch->SetFormationDragging(false);
    m_pPitch->SetPassingShown(true);
    auto toward = [this](u32 from, u32 to, f32 miss) {
        const ZrVec3 a = Piece(from)->GetWorldPosition(), b = Piece(to)->GetWorldPosition();
        Drag(from, b.m_fX - a.m_fX + miss, b.m_fY - a.m_fY);
    };
    u32 slot = 0;
    ZrVec2 point;
    toward(6, 9, 1.0f);
    ASSERT_TRUE(Working().GetPassingTarget(6, &slot, &point));
    EXPECT_EQ(slot, 9u);
    EXPECT_EQ(Piece(6)->GetAttachedTo(), Piece(9));
    toward(6, 0, 0.5f);
    Working().GetPassingTarget(6, &slot, &point);
    EXPECT_EQ(slot, ZrFormationData::NO_POSITION);
    toward(6, 9, 5.0f);
    Working().GetPassingTarget(6, &slot, &point);
    EXPECT_EQ(slot, ZrFormationData::NO_POSITION);
    EXPECT_FALSE(Piece(6)->IsPassShown());
    EXPECT_EQ(m_pPitch->GetPassTarget(), nullptr);
    EXPECT_EQ(Errors("GetPassTarget must be used when an object is being dragged"), 1u);
}

// A piece activated (right click, the pad's "SELECT"): the formation and substitutions states answer its player for
// the editor, the passing and attacking states remove its pass or run, the other states and no piece do nothing.
TEST_F(TacticalEditorPitchTest, AnActivatedPieceGivesItsPlayerOrLosesItsPassOrRunByTheState)
{
    const u32 player = Piece(6)->GetPlayer();
    ASSERT_NE(player, 0u);
    const struct
    {
        u32 m_uState;
        u32 m_uPlayer;
    } rows[] = {{3, player}, {11, player}, {7, 0}, {9, 0}, {6, 0}};
    for (const auto& r : rows) {
        m_pPitch->SetEditorState(r.m_uState);
        EXPECT_EQ(m_pPitch->ActivatePiece(Piece(6)), r.m_uPlayer) << r.m_uState;
        EXPECT_EQ(m_pPitch->ActivatePiece(nullptr), 0u) << r.m_uState;
    }
    // A pass to the striker, then a run of the same player: each goes only in its own state.
    m_pPitch->SetFormationDragging(false);
    m_pPitch->SetPassingShown(true);
    const ZrVec3 a = Piece(6)->GetWorldPosition(), b = Piece(9)->GetWorldPosition();
    Drag(6, b.m_fX - a.m_fX + 1.0f, b.m_fY - a.m_fY);
    m_pPitch->SetPassingShown(false);
    m_pPitch->SetAttackingRunsShown(true);
    Drag(6, 30.0f, 0.0f, true);
    u32 slot = 0;
    ZrVec2 point, run;
    ASSERT_TRUE(Working().GetPassingTarget(6, &slot, &point));
    ASSERT_TRUE(Working().GetAttackingZonePosition(6, &run));
    m_pPitch->SetEditorState(5);
    EXPECT_EQ(m_pPitch->ActivatePiece(Piece(6)), 0u);
    EXPECT_FALSE(Working().GetAttackingZonePosition(6, &run));
    EXPECT_FALSE(Piece(6)->IsRunShown());
    ASSERT_TRUE(Working().GetPassingTarget(6, &slot, &point));
    EXPECT_EQ(slot, 9u);
    m_pPitch->SetEditorState(4);
    EXPECT_EQ(m_pPitch->ActivatePiece(Piece(6)), 0u);
    Working().GetPassingTarget(6, &slot, &point);
    EXPECT_EQ(slot, ZrFormationData::NO_POSITION);
    EXPECT_FALSE(Piece(6)->IsPassShown());
}

TEST_F(TacticalEditorPitchTest, ThePadMovesTheSelectionToTheNearestPieceInTheDirection)
{
    m_pPitch->SelectNeighbourPiece(Pitch::DIRECTION_RIGHT);
    ASSERT_EQ(m_pPitch->GetSelectedPiece(), Piece(0));
    struct Step
    {
        u32 m_uDirection;
        u32 m_uExpected;
    };
    // From the keeper (0.05, 0.5): right reaches a centre back, down (larger y) the other, then up and left.
    const Step steps[] = {{Pitch::DIRECTION_RIGHT, 2}, {Pitch::DIRECTION_DOWN, 3}, {Pitch::DIRECTION_DOWN, 4},
                          {Pitch::DIRECTION_RIGHT, 8}, {Pitch::DIRECTION_UP, 7},   {Pitch::DIRECTION_LEFT, 3}};
    for (const Step& s : steps) {
        m_pPitch->SelectNeighbourPiece(s.m_uDirection);
        EXPECT_EQ(m_pPitch->GetSelectedPiece(), Piece(s.m_uExpected)) << s.m_uDirection;
        EXPECT_EQ(m_pPitch->GetSelectedPiece()->GetHighlight(), 2);
    }
}

// The plinth modes of the editor's states: passing shows each piece's stored pass on its target (attached to the
// mate's base) and none to the goalkeeper's slot; attacking shows each stored run at its point and no pass; the
// formation shows neither. A hovered piece is highlighted 2 and the one it replaces goes back to 1.
TEST_F(TacticalEditorPitchTest, ThePlinthModesShowTheStoredPassesOrRunsAndTheHoveredPieceIsHighlighted)
{
    // Piece 6 passes to slot 9, piece 7 to the goalkeeper's slot; piece 9 runs forward.
    Working().SetPassingTarget(Working().GetPositionCoordinates(9), 6, 9);
    Working().SetPassingTarget(Working().GetPositionCoordinates(0), 7, 0);
    const ZrVec2 run(0.9f, 0.2f);
    Working().SetAttackingZonePosition(run, 9);
    ASSERT_EQ(Piece(6)->GetSlot(), 6u);
    ASSERT_EQ(Piece(9)->GetSlot(), 9u);

    m_pPitch->ApplyPieceModes(Pitch::PLINTH_PASSING);
    EXPECT_TRUE(Piece(6)->IsPassShown());
    EXPECT_EQ(Piece(6)->GetAttachedTo(), Piece(9));
    EXPECT_TRUE(Piece(6)->IsTargetShown());
    EXPECT_FALSE(Piece(7)->IsPassShown()) << "no pass to the goalkeeper";
    EXPECT_EQ(Piece(7)->GetAttachedTo(), nullptr);
    EXPECT_NEAR(Piece(7)->GetTargetPosition().m_fX, Piece(7)->GetPosition().m_fX, 1e-4f) << "its target on its place";
    EXPECT_FALSE(Piece(9)->IsRunShown());

    m_pPitch->ApplyPieceModes(Pitch::PLINTH_ATTACKING);
    EXPECT_TRUE(Piece(9)->IsRunShown());
    EXPECT_NEAR(Piece(9)->GetTargetPosition().m_fX, run.m_fX, 1e-4f);
    EXPECT_NEAR(Piece(9)->GetTargetPosition().m_fY, run.m_fY, 1e-4f);
    EXPECT_FALSE(Piece(6)->IsPassShown());
    EXPECT_EQ(Piece(6)->GetAttachedTo(), nullptr);
    EXPECT_FALSE(Piece(5)->IsRunShown());

    m_pPitch->ApplyPieceModes(Pitch::PLINTH_FORMATION);
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_FALSE(Piece(i)->IsRunShown()) << i;
        EXPECT_FALSE(Piece(i)->IsPassShown()) << i;
        EXPECT_FALSE(Piece(i)->IsTargetShown()) << i;
    }

    m_pPitch->SetPiecesHighlight(1);
    m_pPitch->SetHoveredPiece(Piece(4));
    EXPECT_EQ(Piece(4)->GetHighlight(), 2);
    EXPECT_EQ(Sound(), "SOUND_MOVEIN");
    m_pPitch->SetHoveredPiece(Piece(5));
    EXPECT_EQ(Piece(4)->GetHighlight(), 1);
    EXPECT_EQ(Piece(5)->GetHighlight(), 2);
    m_pPitch->SetHoveredPiece(nullptr);
    EXPECT_EQ(Piece(5)->GetHighlight(), 1);
    EXPECT_EQ(m_pPitch->GetHoveredPiece(), nullptr);
    // The fixed goalkeeper always shows 2.
    m_pPitch->SetPiecesHighlight(1);
    EXPECT_EQ(Piece(0)->GetHighlight(), 2);
}
