// ZrGuiInterfaceTacticalEditor drawn on the OpenGL device offscreen (1280 x 720), opened through the GUI manager
// before a match: the pitch green inside its box, each field player's token in its colour where his piece's place
// projects on the drawn pitch; the pointer's drags move a midfielder forward and swap two defenders, confirm writes
// the tactic into its record; the formation arrow puts the players on the next stock formation's places.
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include "app/ZrInputStringManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPlayerIcon.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiTextInput.h"
#include "io/ZrFileSystem.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorFormationSlotsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerOptionsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorSecondaryMenu.h"
#include "screens/match/tactics/ZrTacticalEditorTakersMenu.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"
#include "tests/ZrGuiDrawnFixture.h"
#include "tests/ZrGuiHeldInput.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrStripTexel.h"
#include "tests/ZrTacticsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The layout's colours (ZrGuiTacticalEditor2d.gfx).
constexpr u32 EDITOR_GRASS = 0x2E7D32, EDITOR_PIECE = 0xF2C94C, EDITOR_KEEPER = 0x56CCF2;
constexpr f32 EDITOR_PITCH_LENGTH = 105.0f;

class EditorTacticsWorld : public ZrTacticsTestWorld
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTacticsTestWorld::AddFormation;
    using ZrTacticsTestWorld::AddTactic;
    using ZrTacticsTestWorld::Places442;
    using ZrTacticsTestWorld::Squad;
    using ZrTacticsTestWorld::m_kCurrent;
    using ZrTacticsTestWorld::m_vPlayers;
};

struct EditorRect
{
    f32 m_fX, m_fY, m_fW, m_fH;
};

class TacticalEditorDrawnTest : public ZrGuiDrawnFixture<ZrGuiInterfaceTacticalEditor>
{
protected:
    void SetUp() override
    {
        ZrGuiDrawnFixture::SetUp();
        CopyGameData({"Flash/ZrGuiTacticalEditor2d.gfx", "Flash/Gui/TacticalEditor/ZrGuiTacticalEditor2d.xml",
                      "Flash/ZrGuiTacticalEditorSubstitutions.gfx",
                      "Flash/Gui/TacticalEditor/TacticalEditorSubstitutionsMenu.xml",
                      "Flash/ZrGuiTacticalEditorOpponentAnalysis.gfx",
                      "Flash/Gui/TacticalEditor/TacticalEditorOpponentAnalysis.xml",
                      "Flash/ZrGuiTacticalEditorSettings.gfx",
                      "Flash/Gui/TacticalEditor/TacticalEditorSettingsMenu.xml",
                      "Flash/ZrGuiTacticalEditorLoad.gfx", "Flash/Gui/TacticalEditor/TacticalEditorLoad.xml",
                      "Flash/ZrGuiTacticalEditorSave.gfx", "Flash/Gui/TacticalEditor/TacticalEditorSave.xml",
                      "Flash/ZrGuiMenuMarking.gfx", "Flash/Gui/TacticalEditor/ZrGuiMenuMarking.xml"});
        // The comparison's mood and need icons draw from the built strip.
        WriteFile(Work() / "Flash/Strips/Mood.dds",
                  ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/Mood.dds"));
        // The formation page's position icons too.
        WriteFile(Work() / "Flash/Strips/PitchPosition.dds",
                  ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/PitchPosition.dds"));
        LoadLanguageTexts();
        m_pWorld = std::make_unique<EditorTacticsWorld>();
        m_pWorld->Start();
        const char16_t* names[] = {u"Brandt", u"Ostrow", u"Kell", u"Marran", u"Fenwick", u"Tollen", u"Hask",
                                   u"Ibsley", u"Quarne", u"Dovey", u"Rusk"};
        for (u32 i = 0; i < 11; ++i)
            ZrPlayersDataTable::SetSurname(m_pWorld->m_vPlayers[i], ZrString16(names[i]));
        // The bench's names, for the substitutions menu.
        const char16_t* bench[] = {u"Aske", u"Corrin", u"Pell", u"Weld", u"Strand", u"Yarrow", u"Nabb"};
        for (u32 i = 0; i < 7; ++i)
            ZrPlayersDataTable::SetSurname(m_pWorld->m_vPlayers[11 + i], ZrString16(bench[i]));
        ASSERT_NO_FATAL_FAILURE(StartTextures());
    }
    void TearDown() override
    {
        CloseGui();
        ZrGuiDrawnFixture::TearDown();
        m_pWorld->Stop();
        m_pWorld.reset();
    }
    // Opened as the match screen opens it before kick-off (or during the match), laid out for the window.
    void OpenEditor(u32 situation = 1)
    {
        m_kGui = new ZrGuiInterfaceTacticalEditor();
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        m_kGui->Open(m_pWorld->Squad(), situation, ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
        Pass();
        Pass();
        ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
        ASSERT_TRUE(m_kGui->IsVisible());
        ASSERT_NE(m_kGui->GetLayout(), nullptr) << ZrTestLogTextAfter(ZrLogger::ERROR, 0) << ZrTestLogTextAfter(ZrLogger::WARNING, 0);
        m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
        m_kGui->ResetScale();
        Pass();
        Pass();
    }
    // A node's box on the screen.
    EditorRect Box(const char* node)
    {
        const MoviePlace at = PlaceOfMovie();
        const ZrFxNodeInfo info = Node(m_kGui->GetLayout(), node);
        return {at.m_fLeft + info.m_fX * at.m_fScaleX, at.m_fTop + info.m_fY * at.m_fScaleY,
                info.m_fWidth * at.m_fScaleX, info.m_fHeight * at.m_fScaleY};
    }
    // A node's box of the substitutions menu on the screen (its movie stands where the editor's does).
    EditorRect SubsBox(const char* node)
    {
        const MoviePlace at = PlaceOfMovie();
        const ZrFxNodeInfo info = Node(m_kGui->GetSubstitutionsLayout(), node);
        return {at.m_fLeft + info.m_fX * at.m_fScaleX, at.m_fTop + info.m_fY * at.m_fScaleY,
                info.m_fWidth * at.m_fScaleX, info.m_fHeight * at.m_fScaleY};
    }
    // A node's box of a copy of the menus' layout on the screen.
    EditorRect MenuBox(ZrGuiMovie* movie, const char* node)
    {
        const MoviePlace at = PlaceOfMovie();
        const ZrFxNodeInfo info = Node(movie, node);
        return {at.m_fLeft + info.m_fX * at.m_fScaleX, at.m_fTop + info.m_fY * at.m_fScaleY,
                info.m_fWidth * at.m_fScaleX, info.m_fHeight * at.m_fScaleY};
    }
    // A list's cell box: the column's box, one row of the theme's height down per row.
    EditorRect CellBox(const char* list, const char* column, u32 row)
    {
        const EditorRect c = SubsBox((std::string("Substitutions.") + list + "." + list + column).c_str());
        const f32 h = 28.0f * PlaceOfMovie().m_fScaleY;
        return {c.m_fX, c.m_fY + h * f32(row), c.m_fW, h};
    }
    // Pixels of the box near the colour.
    u32 Ink(const EnPixelData* picture, const EditorRect& box, u32 rgb, int tolerance = 60)
    {
        u32 ink = 0;
        for (u32 y = u32(box.m_fY); y < u32(box.m_fY + box.m_fH) && y < 720; ++y)
            for (u32 x = u32(box.m_fX); x < u32(box.m_fX + box.m_fW) && x < 1280; ++x)
                ink += Near(picture, x, y, rgb, tolerance);
        return ink;
    }
    // Where a normalised pitch point lies on the screen.
    void OnScreen(const ZrVec2& at, f32& x, f32& y)
    {
        const EditorRect pitch = Box("TacticalEditor.Pitch");
        x = pitch.m_fX + at.m_fX * pitch.m_fW;
        y = pitch.m_fY + at.m_fY * pitch.m_fH;
    }
    static bool Near(const EnPixelData* picture, u32 x, u32 y, u32 rgb, int tolerance = 24)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return std::abs(p[2] - int(rgb >> 16 & 0xFF)) <= tolerance &&
               std::abs(p[1] - int(rgb >> 8 & 0xFF)) <= tolerance && std::abs(p[0] - int(rgb & 0xFF)) <= tolerance;
    }
    // The share of the box's pixels (its edges 4 px in) near the colour.
    f32 Share(const EnPixelData* picture, const EditorRect& box, u32 rgb)
    {
        u32 count = 0, all = 0;
        for (u32 y = u32(box.m_fY) + 4; y + 4 < u32(box.m_fY + box.m_fH) && y < 720; ++y)
            for (u32 x = u32(box.m_fX) + 4; x + 4 < u32(box.m_fX + box.m_fW) && x < 1280; ++x) {
                ++all;
                count += Near(picture, x, y, rgb);
            }
        return all ? f32(count) / f32(all) : 0.0f;
    }
    // The pointer pressed at one screen point, carried in steps to another and released there.
    void DragPointer(f32 x0, f32 y0, f32 x1, f32 y1)
    {
        ZrFxTestDriver::GameMode game = Game();
        game.m_fnSetMouse(x0, y0, false);
        Pass();
        game.m_fnSetMouse(x0, y0, true);
        Pass();
        for (u32 step = 1; step <= 4; ++step) {
            const f32 t = f32(step) / 4.0f;
            game.m_fnSetMouse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, true);
            Pass();
        }
        game.m_fnSetMouse(x1, y1, false);
        Pass();
        Pass();
    }
    void ClickPointer(const char* node) { ClickBox(Box(node)); }
    // A click at the middle of a screen box, the pointer left where it clicked.
    void ClickBox(const EditorRect& box)
    {
        const f32 x = box.m_fX + box.m_fW / 2, y = box.m_fY + box.m_fH / 2;
        ZrFxTestDriver::GameMode game = Game();
        game.m_fnSetMouse(x, y, false);
        Pass();
        game.m_fnSetMouse(x, y, true);
        Pass();
        game.m_fnSetMouse(x, y, false);
        Pass();
        Pass();
    }
    ZrMovableObject* Piece(u32 i) const { return m_kGui->GetPitch()->GetPiece(i); }
    // The token's centre on the screen.
    void TokenCentre(u32 i, f32& x, f32& y)
    {
        const std::string path = "TacticalEditor.Token" + std::to_string(i);
        const EditorRect box = Box(path.c_str());
        x = box.m_fX + box.m_fW / 2;
        y = box.m_fY + box.m_fH / 2;
    }

    std::unique_ptr<EditorTacticsWorld> m_pWorld;
};
} // namespace

TEST_F(TacticalEditorDrawnTest, TheElevenTokensStandWhereTheirPlacesProjectOnTheDrawnPitch)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    EnPointer<EnPixelData> picture = Frame("tactical_editor.png");
    ASSERT_NE(picture.Get(), nullptr);
    // Mostly grass inside the pitch (lines and tokens cover the rest), black outside the movie.
    EXPECT_GT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.8f);
    // The window's panel right of the pitch, beside the formation's name.
    const EditorRect pitch = Box("TacticalEditor.Pitch");
    EXPECT_FALSE(Near(picture.Get(), u32(pitch.m_fX + pitch.m_fW + 20), u32(pitch.m_fY + pitch.m_fH / 2), EDITOR_GRASS));
    for (u32 i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        f32 x, y, tx, ty;
        OnScreen(Piece(i)->GetPosition(), x, y);
        TokenCentre(i, tx, ty);
        // A token stays whole on the pitch: the keeper on his goal line stands half a token inside it.
        const f32 half = Box(("TacticalEditor.Token" + std::to_string(i)).c_str()).m_fW / 2;
        x = std::max(x, pitch.m_fX + half);
        EXPECT_NEAR(tx, x, 1.5f);
        EXPECT_NEAR(ty, y, 1.5f);
        // The token's middle in its colour, grass a token's width beside it on the side away from the others.
        EXPECT_TRUE(Near(picture.Get(), u32(x), u32(y), i == 0 ? EDITOR_KEEPER : EDITOR_PIECE)) << x << "," << y;
        EXPECT_TRUE(Near(picture.Get(), u32(x), u32(y - 26), EDITOR_GRASS)) << "above the token";
        // The name under the token: light ink.
        u32 ink = 0;
        for (u32 yy = u32(y + 22); yy < u32(y + 38); ++yy)
            for (u32 xx = u32(x - 30); xx < u32(x + 30); ++xx)
                ink += Near(picture.Get(), xx, yy, 0xFFFFFF, 60);
        EXPECT_GT(ink, 15u) << "the player's name";
    }
    EXPECT_EQ(ZrTestNarrow(ZrRttiKindCast<ZrGuiLabel>(
                               m_kGui->GetLayout()->FindChildByName(ZrString8("Name0"), true))
                               ->GetText()),
              ZrTestNarrow(ZrPlayersDataTable::GetSurname(m_pWorld->m_vPlayers[0])));
}

TEST_F(TacticalEditorDrawnTest, DragsMoveAMidfielderForwardAndSwapTwoDefendersAndConfirmStoresThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ZrTacticRecords* records = m_kGui->GetRecords();
    ASSERT_NE(records, nullptr);
    const ZrVec2 before = records->GetWorkingTactic().GetPositionCoordinates(5);
    // The left midfielder 20 m forward.
    f32 x0, y0, x1, y1;
    TokenCentre(5, x0, y0);
    const f32 metre = Box("TacticalEditor.Pitch").m_fW / EDITOR_PITCH_LENGTH;
    const f32 bx = x0, by = y0, mx = x0 + 20.0f * metre;
    DragPointer(x0, y0, mx, y0);
    const ZrVec2 moved = records->GetWorkingTactic().GetPositionCoordinates(5);
    EXPECT_NEAR(moved.m_fX, before.m_fX + 20.0f / EDITOR_PITCH_LENGTH, 0.01f);
    EXPECT_NEAR(moved.m_fY, before.m_fY, 0.01f);
    EXPECT_NEAR(Piece(5)->GetPosition().m_fX, moved.m_fX, 1e-4f);
    f32 tx, ty;
    TokenCentre(5, tx, ty);
    EXPECT_NEAR(tx, mx, 2.0f) << "the token stays where it was dropped";

    // The left centre back dropped 2.8 m from the right one: the two swap.
    const u32 left = Piece(2)->GetPlayer(), right = Piece(3)->GetPlayer();
    TokenCentre(2, x0, y0);
    TokenCentre(3, x1, y1);
    DragPointer(x0, y0, x1, y1 - 2.8f * metre);
    EXPECT_EQ(records->GetWorkingTactic().GetPlayerOfPosition(2), right);
    EXPECT_EQ(records->GetWorkingTactic().GetPlayerOfPosition(3), left);
    TokenCentre(2, tx, ty);
    EXPECT_NEAR(ty, y0, 2.0f) << "the dragged token back on its place, now the other's";
    EnPointer<EnPixelData> picture = Frame("tactical_editor_dragged.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The midfielder's token drawn at its new place, grass where it stood.
    EXPECT_TRUE(Near(picture.Get(), u32(mx), u32(by), EDITOR_PIECE));
    EXPECT_TRUE(Near(picture.Get(), u32(bx), u32(by), EDITOR_GRASS));

    // A press and release without a move changes nothing.
    const ZrVec2 still = records->GetWorkingTactic().GetPositionCoordinates(7);
    TokenCentre(7, x0, y0);
    DragPointer(x0, y0, x0, y0);
    EXPECT_FLOAT_EQ(records->GetWorkingTactic().GetPositionCoordinates(7).m_fX, still.m_fX);

    ClickPointer("TacticalEditor.Confirm");
    EXPECT_FALSE(m_kGui->IsVisible());
    const ZrFormationData current = records->GetCurrentTacticRecord();
    EXPECT_NEAR(current.GetPositionCoordinates(5).m_fX, moved.m_fX, 1e-4f);
    EXPECT_EQ(current.GetPlayerOfPosition(2), right);
    EXPECT_EQ(current.GetPlayerOfPosition(3), left);
    EXPECT_EQ(current.GetType() & 3u, 3u);
}

TEST_F(TacticalEditorDrawnTest, TheFormationArrowPutsThePlayersOnTheNextStockFormation)
{
    // Two stock shapes: the 4-4-2 and a 4-3-3 whose right midfielder plays up front.
    std::vector<ZrTestPlace> places = EditorTacticsWorld::Places442();
    m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_442");
    places[8] = {102, 0.8f, 0.85f};
    m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_433");
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    auto shown = [this] {
        return ZrTestNarrow(
            ZrRttiKindCast<ZrGuiLabel>(m_kGui->GetLayout()->FindChildByName(ZrString8("FormationName"), true))->GetText());
    };
    // The replaced stock current tactic has the same shape: the one named by a text shows.
    EXPECT_EQ(shown(), "4-4-2") << "the current tactic has the stock 4-4-2's shape";
    const u32 player = Piece(8)->GetPlayer();
    ClickPointer("TacticalEditor.NextFormation");
    ZrTacticRecords* records = m_kGui->GetRecords();
    const ZrVec2 at = records->GetWorkingTactic().GetPositionCoordinates(8);
    EXPECT_NEAR(at.m_fX, 0.8f, 1e-4f);
    EXPECT_NEAR(at.m_fY, 0.85f, 1e-4f);
    EXPECT_EQ(records->GetWorkingTactic().GetPlayerOfPosition(8), player) << "the players are kept";
    EXPECT_EQ(shown(), "4-3-3");
    f32 x, y, tx, ty;
    OnScreen(Piece(8)->GetPosition(), x, y);
    TokenCentre(8, tx, ty);
    EXPECT_NEAR(tx, x, 1.5f);
    EXPECT_NEAR(ty, y, 1.5f);
    EnPointer<EnPixelData> picture = Frame("tactical_editor_formation.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_TRUE(Near(picture.Get(), u32(x), u32(y), EDITOR_PIECE));
    // Back again: the 4-4-2's place.
    ClickPointer("TacticalEditor.PreviousFormation");
    EXPECT_NEAR(records->GetWorkingTactic().GetPositionCoordinates(8).m_fX, 0.55f, 1e-4f);
    EXPECT_EQ(shown(), "4-4-2");
}

TEST_F(TacticalEditorDrawnTest, ThePadEntersThePitchSelectsCarriesAndDropsAPiece)
{
    using Pad = ZrGuiInterfaceTacticalEditor::PadInput;
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    struct Restore
    {
        ~Restore() { ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE")); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ZrGuiInterfaceTacticalEditor& editor = *m_kGui;
    ZrTacticalEditorPitch* pitch = editor.GetPitch();
    const auto press = [&editor](void (*set)(Pad&), u32 times = 1) {
        for (u32 i = 0; i < times; ++i) {
            Pad pad;
            set(pad);
            editor.HandlePadInput(pad);
        }
    };
    // The formation state puts the pad on the menu (the updates since have passed its activation); down: the pitch.
    EXPECT_EQ(editor.GetSubZone(), ZrGuiInterfaceTacticalEditor::SUB_ZONE_MENU);
    press([](Pad& p) { p.m_bDown = true; });
    EXPECT_EQ(editor.GetSubZone(), ZrGuiInterfaceTacticalEditor::SUB_ZONE_PITCH);
    EXPECT_FALSE(editor.IsSubZoneEntered());
    press([](Pad& p) { p.m_bSelect = true; });
    ASSERT_TRUE(editor.IsSubZoneEntered());
    EXPECT_EQ(pitch->GetSelectedPiece(), Piece(0)) << "the keeper first";
    // The fixed keeper is not carried; right, up and right reach the left midfielder.
    press([](Pad& p) { p.m_bPadY = true; });
    EXPECT_FALSE(editor.IsCarrying());
    press([](Pad& p) { p.m_bRight = true; });
    press([](Pad& p) { p.m_bUp = true; });
    press([](Pad& p) { p.m_bRight = true; });
    ASSERT_EQ(pitch->GetSelectedPiece(), Piece(5));
    const ZrVec2 before = Piece(5)->GetPosition();
    press([](Pad& p) { p.m_bPadY = true; });
    ASSERT_TRUE(editor.IsCarrying());
    // Ten updates held right: 0.2 of the pitch forward, then dropped.
    press([](Pad& p) { p.m_bRightHeld = true; }, 10);
    press([](Pad& p) { p.m_bSelect = true; });
    EXPECT_FALSE(editor.IsCarrying());
    const ZrVec2 moved = m_kGui->GetRecords()->GetWorkingTactic().GetPositionCoordinates(5);
    EXPECT_NEAR(moved.m_fX, before.m_fX + 0.2f, 1e-3f);
    EXPECT_NEAR(moved.m_fY, before.m_fY, 1e-4f);
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_pad.png");
    ASSERT_NE(picture.Get(), nullptr);
    f32 x, y;
    OnScreen(moved, x, y);
    EXPECT_TRUE(Near(picture.Get(), u32(x), u32(y), 0xFFFFFF)) << "the selected token in the selection colour";
    f32 ox, oy;
    OnScreen(Piece(6)->GetPosition(), ox, oy);
    EXPECT_TRUE(Near(picture.Get(), u32(ox), u32(oy), EDITOR_PIECE)) << "the others in theirs";
    // Carried again and cancelled: back where it was dropped.
    press([](Pad& p) { p.m_bPadY = true; });
    press([](Pad& p) { p.m_bDownHeld = true; }, 5);
    EXPECT_GT(Piece(5)->GetPosition().m_fY, moved.m_fY + 0.05f);
    press([](Pad& p) { p.m_bCancel = true; });
    EXPECT_FALSE(editor.IsCarrying());
    EXPECT_NEAR(Piece(5)->GetPosition().m_fY, moved.m_fY, 1e-4f);
    EXPECT_NEAR(m_kGui->GetRecords()->GetWorkingTactic().GetPositionCoordinates(5).m_fY, moved.m_fY, 1e-4f);
    // B leaves the pitch, B again back to the formation state on the menu.
    press([](Pad& p) { p.m_bCancel = true; });
    EXPECT_FALSE(editor.IsSubZoneEntered());
    press([](Pad& p) { p.m_bCancel = true; });
    EXPECT_EQ(editor.GetSubZone(), ZrGuiInterfaceTacticalEditor::SUB_ZONE_MENU);
}

// The editor's substitutions state shows its menu over the editor, drawn from the game's data: the players on the
// pitch on the left and the bench on the right, a row each with his name in light ink; during a match a swap of a
// midfielder for a substitute shows the pending change's text on both rows in the first pair colour (orange), the
// other rows without it; the formation state hides the menu again.
TEST_F(TacticalEditorDrawnTest, TheSubstitutionsMenuDrawsBothListsAndAPendingChangeInItsPairColour)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor(2));
    ZrTacticalEditorPlayerListsPanel* menu = m_kGui->GetSubstitutionsPanel();
    ASSERT_NE(menu, nullptr) << "the editor makes its menu from the game's layout";
    EXPECT_FALSE(menu->IsVisible());
    const u32 midfielder = m_pWorld->m_vPlayers[5], substitute = m_pWorld->m_vPlayers[14];
    m_kGui->GetRecords()->SwapPlayers(midfielder, substitute);
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SUBSTITUTIONS);
    ASSERT_TRUE(menu->IsVisible());
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_substitutions.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The menu's window covers the pitch.
    EXPECT_LT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.05f);
    auto* field = ZrRttiKindCast<ZrGuiListContainer>(
        m_kGui->GetSubstitutionsLayout()->FindChildByName(ZrConstString8("MatchPlayersList"), true));
    auto* bench = ZrRttiKindCast<ZrGuiListContainer>(
        m_kGui->GetSubstitutionsLayout()->FindChildByName(ZrConstString8("SubstitutesList"), true));
    ASSERT_TRUE(field && bench);
    ASSERT_EQ(field->GetRowCount(), 11u);
    ASSERT_EQ(bench->GetRowCount(), 7u);
    // Every shown row's name in light ink.
    for (u32 row = 0; row < 11; ++row)
        EXPECT_GT(Ink(picture.Get(), CellBox("MatchPlayersList", "Name", row), 0xFFFFFF), 20u) << "field row " << row;
    for (u32 row = 0; row < 7; ++row)
        EXPECT_GT(Ink(picture.Get(), CellBox("SubstitutesList", "Name", row), 0xFFFFFF), 20u) << "bench row " << row;
    // The pending pair: the substitute now in the midfielder's place on the left, the midfielder on the bench.
    const i32 on = ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(field, substitute);
    const i32 off = ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(bench, midfielder);
    ASSERT_GE(on, 0);
    ASSERT_GE(off, 0);
    constexpr u32 PAIR_ORANGE = 0xFF8A00;
    EXPECT_GT(Ink(picture.Get(), CellBox("MatchPlayersList", "Status", u32(on)), PAIR_ORANGE, 40), 20u);
    EXPECT_GT(Ink(picture.Get(), CellBox("SubstitutesList", "Status", u32(off)), PAIR_ORANGE, 40), 20u);
    EXPECT_EQ(Ink(picture.Get(), CellBox("MatchPlayersList", "Status", u32(on == 0 ? 1 : 0)), PAIR_ORANGE, 40), 0u);
    EXPECT_EQ(ZrTestNarrow(ZrRttiKindCast<ZrGuiLabel>(field->GetCellWidget(4, u32(on)))->GetText()),
              "At the next stoppage");

    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(menu->IsVisible());
    Pass();
    EnPointer<EnPixelData> back = Frame("tactical_editor_substitutions_closed.png");
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_GT(Share(back.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.8f);
}

// The editor's special roles state shows its menu, a second copy of the substitutions layout, drawn from the game's
// data: the first four role rows (captain, penalties, the free kicks on the left and right) each with its name in light
// ink where the pitch's list stands in the substitutions menu, the captain's holder beside his row and no holder on the
// rows without one; the eleven field players on the right; in a match the captain's row cannot be emptied. Scrolled to
// its end the rows show the four throw-ins; the formation state hides the menu.
TEST_F(TacticalEditorDrawnTest, TheSpecialRolesMenuDrawsItsRoleRowsInItsOwnCopyOfTheSubstitutionsLayout)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor(2));
    ZrTacticalEditorSpecialRolesMenu* menu = m_kGui->GetSpecialRolesPanel();
    ASSERT_NE(menu, nullptr) << "the editor makes its menu from the game's layout";
    ZrGuiMovie* roles = m_kGui->GetSpecialRolesLayout();
    ASSERT_NE(roles, nullptr);
    ASSERT_NE(roles, m_kGui->GetSubstitutionsLayout());
    EXPECT_FALSE(menu->IsVisible());
    const ZrFormationData working = m_kGui->GetRecords()->GetWorkingTactic();
    const u32 captain = m_pWorld->m_vPlayers[6];
    ASSERT_TRUE(working.SetSetPieceTaker(ZrFormationData::SET_PIECE_CAPTAIN, captain));
    for (u32 role = 0; role < ZrFormationData::SET_PIECE_CAPTAIN; ++role)
        working.SetSetPieceTaker(role, 0);
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SPECIAL_ROLES);
    ASSERT_TRUE(menu->IsVisible());
    EXPECT_FALSE(m_kGui->GetSubstitutionsPanel()->IsVisible());
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_special_roles.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_LT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.05f) << "the menu covers the pitch";
    const auto label = [roles](const std::string& name) {
        return ZrRttiKindCast<ZrGuiLabel>(roles->FindChildByName(ZrString8(name.c_str()), true));
    };
    const auto box = [this, roles](const std::string& name) {
        return MenuBox(roles, ("Substitutions.SetPiecesPanel." + name).c_str());
    };
    const char* const first[] = {"Captain", "Penalties", "Free kicks on the left", "Free kicks on the right"};
    for (u32 n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string k = std::to_string(n);
        ZrGuiLabel* name = label("PositionNameSlot" + k);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(ZrTestNarrow(name->GetText()), first[n - 1]);
        EXPECT_GT(Ink(picture.Get(), box("PositionNameSlot" + k), 0xFFFFFF), 20u);
        ZrGuiLabel* holder = label("PlayerNameSlot" + k);
        ASSERT_NE(holder, nullptr);
        if (n == 1) {
            EXPECT_EQ(holder->GetText(), ZrPlayerData(captain).GetDisplayShortName());
            EXPECT_GT(Ink(picture.Get(), box("PlayerNameSlot" + k), 0xFFFFFF, 90), 20u) << "the captain's name";
        } else {
            EXPECT_TRUE(holder->GetText().IsEmpty());
            EXPECT_EQ(Ink(picture.Get(), box("PlayerNameSlot" + k), 0xFFFFFF, 90), 0u) << "nobody holds the row";
        }
    }
    // Nobody compared: the mood and need icons show the empty icon, nothing drawn over the window.
    for (const char* icon : {"MoodIcon1", "NeedIcon1", "MoodIcon2", "NeedIcon2"})
        EXPECT_GT(Share(picture.Get(), MenuBox(roles, (std::string("Substitutions.") + icon).c_str()), 0x16202A), 0.9f)
            << icon;
    auto* close = ZrRttiKindCast<ZrGuiRadioButton>(roles->FindChildByName(ZrConstString8("CloseButton1"), true));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsDisabledFlag()) << "the captain stays in a match";
    auto* field = ZrRttiKindCast<ZrGuiListContainer>(roles->FindChildByName(ZrConstString8("MatchPlayersList"), true));
    auto* right = ZrRttiKindCast<ZrGuiListContainer>(roles->FindChildByName(ZrConstString8("SubstitutesList"), true));
    ASSERT_TRUE(field && right);
    EXPECT_FALSE(field->IsVisible());
    ASSERT_EQ(right->GetRowCount(), 11u) << "the field players";
    const EditorRect names = MenuBox(roles, "Substitutions.SubstitutesList.SubstitutesListName");
    const f32 rowHeight = 28.0f * PlaceOfMovie().m_fScaleY;
    for (u32 row = 0; row < 11; ++row) {
        const EditorRect cell{names.m_fX, names.m_fY + rowHeight * f32(row), names.m_fW, rowHeight};
        EXPECT_GT(Ink(picture.Get(), cell, 0xFFFFFF), 20u) << "field player row " << row;
    }

    // The wheel scrolls the rows by the menu's scroll bar, one a turn, to its end: the four throw-ins.
    for (u32 turn = 0; turn < 20 && menu->GetFirstRow() < 7; ++turn) {
        m_kGui->ApplyWheel(-1.0f);
        Pass();
    }
    ASSERT_EQ(menu->GetFirstRow(), 7);
    Pass();
    EnPointer<EnPixelData> scrolled = Frame("tactical_editor_special_roles_scrolled.png");
    ASSERT_NE(scrolled.Get(), nullptr);
    const char* const last[] = {"Throw-ins at the back, left", "Throw-ins at the back, right", "Throw-ins up front, left",
                                "Throw-ins up front, right"};
    for (u32 n = 1; n <= 4; ++n) {
        EXPECT_EQ(ZrTestNarrow(label("PositionNameSlot" + std::to_string(n))->GetText()), last[n - 1]) << n;
        EXPECT_GT(Ink(scrolled.Get(), box("PositionNameSlot" + std::to_string(n)), 0xFFFFFF), 20u) << n;
    }
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(menu->IsVisible());
}

// The editor's opponent analysis state shows its panel drawn from the game's data. With no coming match the user's
// side alone is filled: his team's name, its seven figures and its formation, best and weakest players and areas in
// light ink on the left, nothing on the right and no arrows; the switch shows the line-ups instead, his eleven
// players' names on the left; the formation state hides the panel.
TEST_F(TacticalEditorDrawnTest, TheOpponentAnalysisDrawsTheUsersSideAloneWithoutAComingMatch)
{
    ZrSquadsDataTable::SetName(m_pWorld->Squad().GetRecord(), ZrString16(u"Harrowby"));
    ASSERT_NO_FATAL_FAILURE(OpenEditor(0));
    ZrTacticalEditorOpponentAnalysis* panel = m_kGui->GetOpponentAnalysisPanel();
    ASSERT_NE(panel, nullptr) << "the editor makes its panel from the game's layout";
    ZrGuiMovie* movie = m_kGui->GetAnalysisLayout();
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(panel->IsVisible());
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_OPPONENT_ANALYSIS);
    ASSERT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->GetUpcomingMatches().empty());
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_opponent_analysis.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_LT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.05f) << "the panel covers the pitch";
    const auto label = [movie](const char* name) {
        return ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrString8(name), true));
    };
    const auto box = [this, movie](const std::string& name) {
        return MenuBox(movie, ("OpponentAnalysis." + name).c_str());
    };
    ASSERT_NE(label("UserTeamName"), nullptr);
    EXPECT_EQ(ZrTestNarrow(label("UserTeamName")->GetText()), "Harrowby");
    EXPECT_GT(Ink(picture.Get(), box("UserTeamName"), 0xFFFFFF, 90), 20u);
    EXPECT_TRUE(label("OpponentTeamName")->GetText().IsEmpty());
    EXPECT_EQ(Ink(picture.Get(), box("OpponentTeamName"), 0xFFFFFF, 90), 0u);
    const char* const figures[] = {"OverallSkillLabel", "AttackSkillLabel",   "MidfieldSkillLabel", "DefendingSkillLabel",
                                   "PhysicalSkillLabel", "TecnicalSkillLabel", "TacticalSkillLabel"};
    for (const char* figure : figures) {
        SCOPED_TRACE(figure);
        const std::string own = std::string(figure) + "1", other = std::string(figure) + "2";
        ASSERT_NE(label(own.c_str()), nullptr);
        EXPECT_FALSE(label(own.c_str())->GetText().IsEmpty());
        EXPECT_GT(Ink(picture.Get(), box("StatsPanel1." + own), 0x000000, 250) -
                      Ink(picture.Get(), box("StatsPanel1." + own), 0x1E2833, 40),
                  20u)
            << "the user's figure is drawn";
        EXPECT_TRUE(label(other.c_str())->GetText().IsEmpty());
    }
    for (const char* fact : {"FormationText", "BestPlayerText", "WeakestPlayerText", "BestAreaText", "WeakestAreaText"}) {
        SCOPED_TRACE(fact);
        const std::string own = std::string(fact) + "1", other = std::string(fact) + "2";
        EXPECT_FALSE(label(own.c_str())->GetText().IsEmpty());
        EXPECT_GT(Ink(picture.Get(), box("StatsPanel1." + own), 0xFFFFFF, 90), 20u);
        EXPECT_EQ(Ink(picture.Get(), box("StatsPanel2." + other), 0xFFFFFF, 90), 0u);
    }
    for (const char* arrow : {"LeftArrowButton", "RightArrowButton"}) {
        auto* button = ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(arrow), true));
        ASSERT_NE(button, nullptr) << arrow;
        EXPECT_FALSE(button->IsVisible()) << arrow;
    }

    // The switch: the line-ups.
    panel->ToggleView();
    Pass();
    EnPointer<EnPixelData> lists = Frame("tactical_editor_opponent_analysis_lineups.png");
    ASSERT_NE(lists.Get(), nullptr);
    auto* users = ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("UserTeamList"), true));
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->IsVisible());
    const EditorRect names = box("UserListPanel.UserTeamList.UserTeamListName");
    const f32 rowHeight = 28.0f * PlaceOfMovie().m_fScaleY;
    for (u32 row = 0; row < 7; ++row) {
        const EditorRect cell{names.m_fX, names.m_fY + rowHeight * f32(row), names.m_fW, rowHeight};
        EXPECT_GT(Ink(lists.Get(), cell, 0xFFFFFF), 20u) << "line-up row " << row;
    }
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(panel->IsVisible());
}

// The editor's page buttons, clicked by the pointer where they are drawn, open the substitutions, special roles and
// opponent analysis panels over the editor; each panel's back, clicked where it is drawn, brings the formation back.
TEST_F(TacticalEditorDrawnTest, ThePageButtonsOpenTheirPanelsAndEachPanelsBackReturnsToTheFormation)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EnPointer<EnPixelData> picture = Frame("tactical_editor_pages.png");
    ASSERT_NE(picture.Get(), nullptr);
    const struct
    {
        const char* m_pButton;
        u32 m_uState;
        ZrTacticalEditorSubPanel* m_pPanel;
        ZrGuiMovie* m_pMovie;
        const char* m_pBack;
    } pages[] = {{"SubstitutionsButton", ZrGuiInterfaceTacticalEditor::STATE_SUBSTITUTIONS,
                  m_kGui->GetSubstitutionsPanel(), m_kGui->GetSubstitutionsLayout(), "Substitutions.back"},
                 {"SpecialRolesButton", ZrGuiInterfaceTacticalEditor::STATE_SPECIAL_ROLES,
                  m_kGui->GetSpecialRolesPanel(), m_kGui->GetSpecialRolesLayout(), "Substitutions.back"},
                 {"OpponentAnalysisButton", ZrGuiInterfaceTacticalEditor::STATE_OPPONENT_ANALYSIS,
                  m_kGui->GetOpponentAnalysisPanel(), m_kGui->GetAnalysisLayout(), "OpponentAnalysis.back"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.m_pButton);
        ASSERT_TRUE(page.m_pPanel && page.m_pMovie);
        // The button's caption in light ink.
        EXPECT_GT(Ink(picture.Get(), Box((std::string("TacticalEditor.") + page.m_pButton).c_str()), 0xFFFFFF, 60), 20u);
        ClickPointer((std::string("TacticalEditor.") + page.m_pButton).c_str());
        ASSERT_EQ(m_kGui->GetState(), page.m_uState);
        EXPECT_TRUE(page.m_pPanel->IsVisible());
        const EditorRect back = MenuBox(page.m_pMovie, page.m_pBack);
        ZrFxTestDriver::GameMode game = Game();
        const f32 x = back.m_fX + back.m_fW / 2, y = back.m_fY + back.m_fH / 2;
        game.m_fnSetMouse(x, y, false);
        Pass();
        game.m_fnSetMouse(x, y, true);
        Pass();
        game.m_fnSetMouse(x, y, false);
        Pass();
        Pass();
        EXPECT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
        EXPECT_FALSE(page.m_pPanel->IsVisible());
    }
}

// Without a pointer: in a match the arrows walk the editor's buttons by their places (the tokens, the formation's
// arrows, the pages) and Enter presses the focused one: the next formation puts the pieces on its shape, the
// substitutions' page opens its menu, whose arrows reach the lists' rows (Enter picks a field player, then the
// substitute beside him) and the change, which swaps the two; its back brings the formation again. The pad alone
// walks the same road, its directions the arrows and A the Enter.
TEST_F(TacticalEditorDrawnTest, KeysAloneAndThePadAloneChooseTheNextFormationAndMakeASubstitution)
{
    EnPointer<ZrGuiHeldKeyboard> keys(new ZrGuiHeldKeyboard());
    EnPointer<ZrGuiHeldPad> pad(new ZrGuiHeldPad());
    const auto focused = [](ZrGuiMovie* movie) -> std::string {
        ZrFxMovieView* view = movie && movie->GetFlashMovie() ? movie->GetFlashMovie()->GetView() : nullptr;
        const i32 f = view ? view->GetFocusNode() : -1;
        return f >= 0 ? view->GetNode(u32(f)).m_strName : std::string();
    };
    enum EMove : u32 { UP, DOWN, RIGHT, ENTER, LEFT };
    const struct
    {
        const char* m_pName;
        u32 m_auCodes[5];
        bool m_bPad;
    } roads[] = {{"keys",
                  {ZrGuiHeldKeyboard::KEY_UP, ZrGuiHeldKeyboard::KEY_DOWN, ZrGuiHeldKeyboard::KEY_RIGHT,
                   ZrGuiHeldKeyboard::KEY_RETURN, ZrGuiHeldKeyboard::KEY_LEFT},
                  false},
                 {"pad",
                  {EnInputGamePad::LUP, EnInputGamePad::LDOWN, EnInputGamePad::LRIGHT, EnInputGamePad::RDOWN,
                   EnInputGamePad::LLEFT},
                  true}};
    // Two stock shapes: the 4-4-2 and a 4-3-3 whose right midfielder plays up front.
    std::vector<ZrTestPlace> places = EditorTacticsWorld::Places442();
    m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_442");
    places[8] = {102, 0.8f, 0.85f};
    m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_433");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.m_pName);
        ASSERT_NO_FATAL_FAILURE(OpenEditor(2));
        if (road.m_bPad)
            m_spInput->SetPad(pad.Get());
        else
            m_spInput->SetKeyboard(keys.Get());
        const auto press = [&](EMove move) {
            for (bool down : {true, false}) {
                if (road.m_bPad)
                    pad->Set(road.m_auCodes[move], down);
                else
                    keys->Set(road.m_auCodes[move], down);
                Pass();
                if (road.m_bPad)
                    pad->StorePreviousState();
                else
                    keys->StorePreviousState();
            }
        };
        // Up to the formation's arrows, right to the next one, pressed.
        for (u32 i = 0; i < 16 && focused(m_kGui->GetLayout()) != "PreviousFormation"; ++i)
            press(UP);
        ASSERT_EQ(focused(m_kGui->GetLayout()), "PreviousFormation");
        press(RIGHT);
        ASSERT_EQ(focused(m_kGui->GetLayout()), "NextFormation");
        const ZrFormationData working = m_kGui->GetRecords()->GetWorkingTactic();
        std::vector<ZrVec2> before;
        for (u32 i = 0; i < 11; ++i)
            before.push_back(m_kGui->GetPitch()->GetPiece(i)->GetPosition());
        press(ENTER);
        u32 moved = 0;
        for (u32 i = 0; i < 11; ++i) {
            const ZrVec2 at = m_kGui->GetPitch()->GetPiece(i)->GetPosition();
            moved += std::fabs(at.m_fX - before[i].m_fX) + std::fabs(at.m_fY - before[i].m_fY) > 1e-3f;
        }
        EXPECT_GT(moved, 0u) << "another shape";
        for (u32 i = 0; i < 11; ++i) {
            EXPECT_NEAR(m_kGui->GetPitch()->GetPiece(i)->GetPosition().m_fX, working.GetPositionCoordinates(i).m_fX, 1e-3f);
            EXPECT_NEAR(m_kGui->GetPitch()->GetPiece(i)->GetPosition().m_fY, working.GetPositionCoordinates(i).m_fY, 1e-3f);
        }
        // Down to the substitutions' page, pressed: its menu, then its back.
        for (u32 i = 0; i < 4 && focused(m_kGui->GetLayout()) != "SubstitutionsButton"; ++i)
            press(DOWN);
        ASSERT_EQ(focused(m_kGui->GetLayout()), "SubstitutionsButton");
        press(ENTER);
        ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SUBSTITUTIONS);
        ASSERT_TRUE(m_kGui->GetSubstitutionsPanel()->IsVisible());
        // Up into the field players' rows, Enter on one; right to the substitute beside him, Enter; down to the
        // change, Enter: the two change places.
        ZrGuiMovie* subs = m_kGui->GetSubstitutionsLayout();
        auto* field = ZrRttiKindCast<ZrGuiListContainer>(subs->FindChildByName(ZrConstString8("MatchPlayersList"), true));
        auto* bench = ZrRttiKindCast<ZrGuiListContainer>(subs->FindChildByName(ZrConstString8("SubstitutesList"), true));
        ASSERT_TRUE(field && bench);
        for (u32 i = 0; i < 8 && focused(subs).rfind("MatchPlayersListSe", 0) != 0; ++i)
            press(UP);
        ASSERT_EQ(focused(subs).rfind("MatchPlayersListSe", 0), 0u) << focused(subs);
        for (u32 i = 0; i < 8 && focused(subs) != "MatchPlayersListSe6"; ++i)
            press(UP);
        ASSERT_EQ(focused(subs), "MatchPlayersListSe6");
        const u32 off = ZrTacticalEditorPlayerListsPanel::PlayerOfRow(field, 6);
        press(ENTER);
        EXPECT_EQ(m_kGui->GetSubstitutionsPanel()->GetFirstSelection(), off);
        press(RIGHT);
        ASSERT_EQ(focused(subs), "SubstitutesListSe6");
        const u32 on = ZrTacticalEditorPlayerListsPanel::PlayerOfRow(bench, 6);
        press(ENTER);
        ASSERT_TRUE(off && on);
        for (u32 i = 0; i < 8 && focused(subs) != "ChangeButton"; ++i)
            press(DOWN);
        ASSERT_EQ(focused(subs), "ChangeButton");
        const u32 slot = working.GetPositionOfPlayer(off);
        ASSERT_LT(slot, 11u);
        press(ENTER);
        EXPECT_EQ(working.GetPlayerOfPosition(slot), on) << "the substitute in his place";
        EXPECT_GE(working.GetPositionOfPlayer(off), 11u) << "he is on the bench";
        // Back: the formation again.
        for (u32 i = 0; i < 8 && focused(subs) != "back"; ++i)
            press(focused(subs) == "LeftStepper" ? DOWN : LEFT);
        ASSERT_EQ(focused(subs), "back");
        press(ENTER);
        EXPECT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
        EXPECT_FALSE(m_kGui->GetSubstitutionsPanel()->IsVisible());
        m_spInput->SetKeyboard(nullptr);
        m_spInput->SetPad(nullptr);
        CloseGui();
    }
}


// The settings menu stands beside the pitch, which stays in view. Its mentality page, reached by the editor's team
// settings button and the menu's mentality header, shows the stored mentality's choice in the selected green and its
// description; choosing "attacking" by the pointer, where it is drawn, stores it in the working tactic. By keys alone
// the arrows reach the same button, the header and the choice, and Enter chooses each.
TEST_F(TacticalEditorDrawnTest, ChoosingAttackingOnTheMentalityPageByPointerAndByKeysStoresTheMentality)
{
    constexpr u32 SELECTED_GREEN = 0x2D6A4F, RADIO_FILL = 0x26323E;
    const auto focused = [](ZrGuiMovie* movie) -> std::string {
        ZrFxMovieView* view = movie && movie->GetFlashMovie() ? movie->GetFlashMovie()->GetView() : nullptr;
        const i32 f = view ? view->GetFocusNode() : -1;
        return f >= 0 ? view->GetNode(u32(f)).m_strName : std::string();
    };
    const auto mentality = [this] {
        return ZrFormationsSettingsDataTable::GetMentalityType(m_kGui->GetRecords()->GetWorkingTactic().GetRecord());
    };
    ASSERT_NO_FATAL_FAILURE(OpenEditor(2));
    ZrTacticalEditorSecondaryMenu* menu = m_kGui->GetSettingsMenu();
    ZrGuiMovie* movie = m_kGui->GetSettingsLayout();
    ASSERT_TRUE(menu && movie) << "the editor makes its settings menu from the game's layout";
    EXPECT_FALSE(menu->IsVisible()) << "the formation state keeps the editor's own column";
    ZrFormationsSettingsDataTable::SetMentalityType(m_kGui->GetRecords()->GetWorkingTactic().GetRecord(), 1);
    const auto click = [this, movie](const char* node) {
        const EditorRect box = MenuBox(movie, (std::string("SettingsMenu.") + node).c_str());
        const f32 x = box.m_fX + box.m_fW / 2, y = box.m_fY + box.m_fH / 2;
        ZrFxTestDriver::GameMode game = Game();
        game.m_fnSetMouse(x, y, false);
        Pass();
        game.m_fnSetMouse(x, y, true);
        Pass();
        game.m_fnSetMouse(x, y, false);
        Pass();
        Pass();
    };
    const auto choice = [this, movie](u32 i) {
        return MenuBox(movie, ("SettingsMenu.RadioButtonsPanel3.RadioButtonsPanel3Choice" + std::to_string(i)).c_str());
    };

    // By the pointer: the team settings (the passing page), the mentality header, "attacking".
    ClickPointer("TacticalEditor.SettingsButton");
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    ASSERT_TRUE(menu->IsVisible());
    click("HeaderButton6");
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_MENTALITY);
    EnPointer<EnPixelData> before = Frame("tactical_editor_mentality_balanced.png");
    ASSERT_NE(before.Get(), nullptr);
    EXPECT_GT(Share(before.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.5f) << "the pitch stays in view";
    EXPECT_GT(Share(before.Get(), choice(1), SELECTED_GREEN), 0.5f) << "the stored balanced mentality is chosen";
    EXPECT_GT(Share(before.Get(), choice(2), RADIO_FILL), 0.5f);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_GT(Ink(before.Get(), choice(i), 0xFFFFFF, 60), 20u) << "the caption of choice " << i;
    EXPECT_GT(Ink(before.Get(), MenuBox(movie, "SettingsMenu.MentalityStandardPanel"), 0xA9B4BE, 40), 20u);
    EXPECT_LT(Ink(before.Get(), MenuBox(movie, "SettingsMenu.RadioButtonsPanel4.RadioButtonsPanel4Choice3"),
                  RADIO_FILL, 4),
              20u)
        << "the passing page's fourth choice is hidden";

    click("RadioButtonsPanel3.RadioButtonsPanel3Choice2");
    EXPECT_EQ(mentality(), 2) << "attacking is stored";
    // The pointer away (hovering draws over the selection), on the window's empty band under the choices.
    const EditorRect empty = MenuBox(movie, "SettingsMenu.CaptionLabel");
    Game().m_fnSetMouse(empty.m_fX + empty.m_fW / 2, choice(2).m_fY + choice(2).m_fH * 2.0f, false);
    Pass();
    EnPointer<EnPixelData> after = Frame("tactical_editor_mentality_attacking.png");
    ASSERT_NE(after.Get(), nullptr);
    EXPECT_GT(Share(after.Get(), choice(2), SELECTED_GREEN), 0.5f);
    EXPECT_GT(Share(after.Get(), choice(1), RADIO_FILL), 0.5f);
    EXPECT_GT(Ink(after.Get(), MenuBox(movie, "SettingsMenu.MentalityOffensivePanel"), 0xA9B4BE, 40), 20u);

    // The formation header: the menu's own formation page. Opened again, the editor keeps its own column; by keys
    // alone from there.
    click("HeaderButton1");
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_TRUE(menu->IsVisible()) << "the menu's formation page";
    m_kGui->Close();
    m_kGui->Open(m_pWorld->Squad(), 2, ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    Pass();
    Pass();
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(menu->IsVisible());
    ZrFormationsSettingsDataTable::SetMentalityType(m_kGui->GetRecords()->GetWorkingTactic().GetRecord(), 0);
    EnPointer<ZrGuiHeldKeyboard> keys(new ZrGuiHeldKeyboard());
    m_spInput->SetKeyboard(keys.Get());
    const auto press = [&](u32 code) {
        for (bool down : {true, false}) {
            keys->Set(code, down);
            Pass();
            keys->StorePreviousState();
        }
    };
    // Up to the formation's arrows, then down the pages to the team settings.
    for (u32 i = 0; i < 16 && focused(m_kGui->GetLayout()) != "PreviousFormation"; ++i)
        press(ZrGuiHeldKeyboard::KEY_UP);
    ASSERT_EQ(focused(m_kGui->GetLayout()), "PreviousFormation");
    for (u32 i = 0; i < 8 && focused(m_kGui->GetLayout()) != "SettingsButton"; ++i)
        press(ZrGuiHeldKeyboard::KEY_DOWN);
    ASSERT_EQ(focused(m_kGui->GetLayout()), "SettingsButton");
    press(ZrGuiHeldKeyboard::KEY_RETURN);
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    for (u32 i = 0; i < 8 && focused(movie) != "HeaderButton6"; ++i)
        press(ZrGuiHeldKeyboard::KEY_RIGHT);
    ASSERT_EQ(focused(movie), "HeaderButton6");
    press(ZrGuiHeldKeyboard::KEY_RETURN);
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_MENTALITY);
    for (u32 i = 0; i < 8 && focused(movie) != "RadioButtonsPanel3Choice2"; ++i)
        press(ZrGuiHeldKeyboard::KEY_DOWN);
    ASSERT_EQ(focused(movie), "RadioButtonsPanel3Choice2");
    EXPECT_EQ(mentality(), 0);
    press(ZrGuiHeldKeyboard::KEY_RETURN);
    EXPECT_EQ(mentality(), 2) << "attacking is stored by keys";
    m_spInput->SetKeyboard(nullptr);
}

// The settings menu's load button opens the load panel beside the pitch: the two saved tactics' names in its first
// slots, the other slots hidden; a slot clicked where it is drawn loads its tactic (its passing comes with it) and
// brings the formation back.
TEST_F(TacticalEditorDrawnTest, TheLoadPanelShowsTheSavedTacticsAndASlotClickedLoadsItsTactic)
{
    m_pWorld->AddTactic(1, u"Harbour", 11).SetPassingType(2);
    m_pWorld->AddTactic(1, u"Lantern", 11).SetPassingType(3);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ZrTacticalEditorLoadPanel* panel = m_kGui->GetLoadPanel();
    ZrGuiMovie* movie = m_kGui->GetLoadLayout();
    ASSERT_TRUE(panel && movie) << "the editor makes its load panel from the game's layout";
    ASSERT_EQ(m_kGui->GetLoadList().size(), 2u);
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    const EditorRect load = MenuBox(m_kGui->GetSettingsLayout(), "SettingsMenu.loadButton");
    ZrFxTestDriver::GameMode game = Game();
    const auto click = [&](const EditorRect& box) { ClickBox(box); };
    click(load);
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_LOAD);
    ASSERT_TRUE(panel->IsVisible());
    EXPECT_FALSE(m_kGui->GetSettingsMenu()->IsVisible());
    game.m_fnSetMouse(10.0f, 710.0f, false);
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_load.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_GT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.5f) << "the pitch stays in view";
    std::vector<std::string> names;
    for (u32 n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string slot = "Load.slot" + std::to_string(n);
        auto* label = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrString8(("CustomLabel" + std::to_string(n)).c_str()), true));
        ASSERT_NE(label, nullptr);
        const u32 ink = Ink(picture.Get(), MenuBox(movie, (slot + ".CustomLabel" + std::to_string(n)).c_str()), 0xFFFFFF, 90);
        if (n <= 2) {
            names.push_back(ZrTestNarrow(label->GetText()));
            EXPECT_GT(ink, 20u) << "a saved tactic's name";
            EXPECT_GT(Share(picture.Get(), MenuBox(movie, slot.c_str()), 0x1C2733), 0.5f) << "its slot is drawn";
        } else {
            EXPECT_EQ(ink, 0u) << "no third tactic";
            EXPECT_LT(Ink(picture.Get(), MenuBox(movie, slot.c_str()), 0x1C2733, 4), 20u) << "the slot is hidden";
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Lantern"}));

    // The slot showing "Lantern", clicked: its passing in the working tactic, the formation again.
    auto* first = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrConstString8("CustomLabel1"), true));
    const u32 lantern = ZrTestNarrow(first->GetText()) == "Lantern" ? 1 : 2;
    const std::string n = std::to_string(lantern);
    click(MenuBox(movie, ("Load.slot" + n + ".TransparentButton" + n).c_str()));
    EXPECT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(m_kGui->GetRecords()->GetWorkingTactic().GetPassingType(), 3);
}

// The settings menu's save button opens the save panel beside the pitch: the new tactic's slot on top (its input
// open, its confirm off, no delete), then the saved tactic's slot with its name and its delete button. Delete asks in
// the confirm box over the panel; NO keeps the tactic, YES removes it and the panel shows the new slot alone.
TEST_F(TacticalEditorDrawnTest, TheSavePanelAsksBeforeDeletingASavedTactic)
{
    m_pWorld->AddTactic(1, u"Harbour", 11);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ZrTacticalEditorSavePanel* panel = m_kGui->GetSavePanel();
    ZrTacticalEditorConfirmBox* confirm = m_kGui->GetConfirmBox();
    ZrGuiMovie* movie = m_kGui->GetSaveLayout();
    ASSERT_TRUE(panel && confirm && movie) << "the editor makes its save panel and boxes from the game's layout";
    ASSERT_EQ(m_kGui->GetSaveList().size(), 1u);
    ZrFxTestDriver::GameMode game = Game();
    const auto click = [&](const EditorRect& box) {
        ClickBox(box);
        game.m_fnSetMouse(10.0f, 710.0f, false);
        Pass();
    };
    const auto widget = [movie](const char* name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name), true));
    };
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    click(MenuBox(m_kGui->GetSettingsLayout(), "SettingsMenu.saveButton"));
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    ASSERT_TRUE(panel->IsVisible());
    EnPointer<EnPixelData> picture = Frame("tactical_editor_save.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_GT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.5f) << "the pitch stays in view";
    ASSERT_TRUE(widget("CloseButton1") && widget("CloseButton2") && widget("slot3"));
    EXPECT_FALSE(widget("CloseButton1")->IsVisible()) << "the new slot has nothing to delete";
    EXPECT_TRUE(widget("CloseButton2")->IsVisible());
    EXPECT_GT(Ink(picture.Get(), MenuBox(movie, "Save.slot2.CloseButton2"), 0xE3E9EE, 40), 20u) << "delete is drawn";
    EXPECT_EQ(Ink(picture.Get(), MenuBox(movie, "Save.slot1.CloseButton1"), 0xE3E9EE, 40), 0u);
    EXPECT_EQ(Ink(picture.Get(), MenuBox(movie, "Save.slot3"), 0xE3E9EE, 40), 0u) << "no third slot";

    // Delete: the question over the panel; NO keeps the tactic.
    click(MenuBox(movie, "Save.slot2.CloseButton2"));
    ASSERT_TRUE(confirm->IsVisible());
    EnPointer<EnPixelData> asked = Frame("tactical_editor_save_delete.png");
    ASSERT_NE(asked.Get(), nullptr);
    EXPECT_GT(Ink(asked.Get(), MenuBox(movie, "Confirm.WarningLabel"), 0xD5DCE2, 40), 20u) << "the question is drawn";
    EXPECT_GT(Ink(asked.Get(), MenuBox(movie, "Confirm.ButtonTop"), 0xFFFFFF, 40), 20u) << "YES is drawn";
    click(MenuBox(movie, "Confirm.ButtonBottom"));
    EXPECT_FALSE(confirm->IsVisible());
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(m_kGui->GetSaveList().size(), 1u) << "NO changes nothing";
    // YES removes it.
    click(MenuBox(movie, "Save.slot2.CloseButton2"));
    ASSERT_TRUE(confirm->IsVisible());
    click(MenuBox(movie, "Confirm.ButtonTop"));
    EXPECT_FALSE(confirm->IsVisible());
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(m_kGui->GetSaveList().empty()) << "YES removes the tactic";
    EXPECT_FALSE(widget("slot2")->IsVisible());
}

// The settings menu's formation page, reached by its formation header: the chosen formation's name, the built-in
// formations' rows (the current shape's row in the selected green) and the small pitch's eleven icons where the
// formation's places fall, each in its line's colour of the strip. A hovered row previews its places and leaving it
// brings the edited ones back; a clicked row moves the pieces onto its shape, the players kept.
TEST_F(TacticalEditorDrawnTest, TheFormationPageListsTheFormationsPreviewsAHoveredRowAndAClickedRowMovesThePieces)
{
    constexpr u32 SELECTED_GREEN = 0x2D6A4F, ROW_FILL = 0x26323E;
    const std::string strip = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/PitchPosition.dds";
    std::vector<ZrTestPlace> places = EditorTacticsWorld::Places442();
    const ZrFormationData narrow = m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_442");
    places[8] = {102, 0.8f, 0.85f};
    const ZrFormationData wide = m_pWorld->AddFormation(0, places, u"ZR_TACTICAL_MODULE_433");
    // Formations of eleven on the field, as the game's are; the current tactic is the 4-4-2 by its name too.
    for (const ZrFormationData& f : {narrow, wide})
        ZrFormationsSettingsDataTable::SetTotPlayersOnField(f.GetRecord(), 11);
    ZrFormationsSettingsDataTable::SetName(m_pWorld->m_kCurrent.GetRecord(), ZrString16(u"ZR_TACTICAL_MODULE_442"));
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ZrTacticalEditorSecondaryMenu* menu = m_kGui->GetSettingsMenu();
    ZrGuiMovie* movie = m_kGui->GetSettingsLayout();
    ASSERT_TRUE(menu && movie);
    ZrFxTestDriver::GameMode game = Game();
    const auto click = [&](const EditorRect& box) { ClickBox(box); };
    const auto away = [&] {
        game.m_fnSetMouse(10.0f, 710.0f, false);
        Pass();
        Pass();
    };
    const std::string page = "SettingsMenu.FormationPanel.";
    const EditorRect pitch = MenuBox(movie, (page + "ZrGuiMultiIconPitchPosition").c_str());
    const auto icon = [&](u32 i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PlayerPos%02u", i + 1);
        return MenuBox(movie, (page + "ZrGuiMultiIconPitchPosition." + name).c_str());
    };
    // The icon of place i stands centred where the formation's place falls on the small pitch.
    const auto expectIconsAt = [&](const ZrFormationData& formation) {
        for (u32 i = 0; i < 11; ++i) {
            const ZrVec2 at = formation.GetPositionCoordinates(i);
            const EditorRect box = icon(i);
            EXPECT_NEAR(box.m_fX + box.m_fW / 2, pitch.m_fX + at.m_fX * pitch.m_fW, 1.0f) << i;
            EXPECT_NEAR(box.m_fY + box.m_fH / 2, pitch.m_fY + at.m_fY * pitch.m_fH, 1.0f) << i;
        }
    };
    ClickPointer("TacticalEditor.SettingsButton");
    click(MenuBox(movie, "SettingsMenu.HeaderButton1"));
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    ASSERT_TRUE(menu->IsVisible());
    away();
    const ZrFormationData working = m_kGui->GetRecords()->GetWorkingTactic();
    const std::vector<ZrFormationData> rows = menu->GetFormationRows();
    ASSERT_EQ(rows.size(), 3u) << "the current tactic and the two built-in formations";
    u32 chosen = 3, other = 3;
    for (u32 r = 0; r < rows.size(); ++r) {
        if (rows[r].GetRecord() == menu->GetHighlightedFormation().GetRecord())
            chosen = r;
        if (rows[r].GetRecord() == wide.GetRecord())
            other = r;
    }
    ASSERT_LT(chosen, 3u);
    ASSERT_LT(other, 3u);
    EnPointer<EnPixelData> picture = Frame("tactical_editor_formation_page.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_GT(Share(picture.Get(), Box("TacticalEditor.Pitch"), EDITOR_GRASS), 0.5f) << "the pitch stays in view";
    EXPECT_GT(Ink(picture.Get(), MenuBox(movie, (page + "CurrentFormationLabel").c_str()), 0xE3E9EE, 40), 20u)
        << "the formation's name";
    // The rows, one of the theme's height each: the chosen shape's in the selected green, the others in their fill,
    // each with its caption.
    const EditorRect list = MenuBox(movie, (page + "FormationListContainer").c_str());
    const f32 rowHeight = 28.0f * PlaceOfMovie().m_fScaleY;
    const auto row = [&](u32 r) {
        return EditorRect{list.m_fX, list.m_fY + rowHeight * f32(r), 252.0f * PlaceOfMovie().m_fScaleX, rowHeight};
    };
    for (u32 r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_GT(Share(picture.Get(), row(r), r == chosen ? SELECTED_GREEN : ROW_FILL), 0.5f);
        EXPECT_GT(Ink(picture.Get(), row(r), 0xE3E9EE, 40), 20u) << "the row's caption";
        // The formation's name in the language ("4-3-3"), not its key.
        auto* cell = ZrTacticalEditorPanelUtilities::GetRadioButtonCell(
            ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("FormationListContainer"), true)), r);
        ASSERT_NE(cell, nullptr);
        ZrFxMovieView* view = View(movie);
        const i32 column = view->FindPath("SettingsMenu.FormationPanel.FormationListContainer.FormationListContainerName");
        const i32 node = view->FindChild(column, cell->GetName().CStr());
        ASSERT_GE(node, 0) << cell->GetName().CStr();
        EXPECT_EQ(view->GetNodeShownText(u32(node)), r == other ? "4-3-3" : "4-4-2");
    }
    EXPECT_GT(Share(picture.Get(), pitch, EDITOR_GRASS), 0.4f) << "the small pitch";
    expectIconsAt(working);
    for (u32 i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const ZrVec2 at = working.GetPositionCoordinates(i);
        // The line's icon: goalkeeper, defender, midfielder or attacker (the position icon settings 1 to 4).
        const u32 frame = i == 0 ? 1u : (ZrFormationData::GetRoleOfCoordinates(at) & 3u) + 1u;
        const EditorRect box = icon(i);
        EXPECT_TRUE(Near(picture.Get(), u32(box.m_fX + box.m_fW / 2), u32(box.m_fY + box.m_fH / 2),
                         ZrStripTexel(strip, 8, frame), 30))
            << "frame " << frame;
    }
    EXPECT_NE(ZrStripTexel(strip, 8, 1), ZrStripTexel(strip, 8, 4)) << "the lines tell apart";

    // Hovering the other shape's row previews it; leaving it brings the edited places back.
    const EditorRect hovered = row(other);
    game.m_fnSetMouse(hovered.m_fX + hovered.m_fW / 2, hovered.m_fY + hovered.m_fH / 2, false);
    Pass();
    Pass();
    expectIconsAt(wide);
    away();
    expectIconsAt(working);

    // Clicked: the pieces take its places, its row is chosen and its name shows.
    const u32 keeper = working.GetPlayerOfPosition(0);
    click(row(other));
    away();
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_NEAR(Piece(i)->GetPosition().m_fX, wide.GetPositionCoordinates(i).m_fX, 1e-3f) << i;
        EXPECT_NEAR(Piece(i)->GetPosition().m_fY, wide.GetPositionCoordinates(i).m_fY, 1e-3f) << i;
    }
    EXPECT_EQ(working.GetPlayerOfPosition(0), keeper) << "the players kept";
    EXPECT_EQ(menu->GetHighlightedFormation().GetRecord(), wide.GetRecord());
    auto* label = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrConstString8("CurrentFormationLabel"), true));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTextKey(), ZrString8("ZR_TACTICAL_MODULE_433"));
    EnPointer<EnPixelData> after = Frame("tactical_editor_formation_page_chosen.png");
    ASSERT_NE(after.Get(), nullptr);
    // Its row chosen (the list's own row bar lightens it), the earlier one in the fill again.
    EXPECT_LT(Share(after.Get(), row(other), ROW_FILL), 0.1f);
    EXPECT_TRUE(ZrTacticalEditorPanelUtilities::GetRadioButtonCell(
                    ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("FormationListContainer"), true)),
                    other)->ReadSelected());
    EXPECT_GT(Share(after.Get(), row(chosen), ROW_FILL), 0.5f);
    expectIconsAt(wide);
    // The moved player's token stands at his new place on the editor's pitch.
    f32 x, y;
    OnScreen(wide.GetPositionCoordinates(8), x, y);
    EXPECT_TRUE(Near(after.Get(), u32(x), u32(y), EDITOR_PIECE)) << x << "," << y;
}

// On the tackling page a piece activated (as the pad's A does) opens the player options beside it, towards the
// pitch's middle: the box with the page's title and four options, the player's own choice in the selected green and
// his token selected. "Aggressive" clicked where it is drawn is his own tackling from then on; the box goes and the
// token is let go. On the mentality page the same piece's box offers the mentality's four.
TEST_F(TacticalEditorDrawnTest, APieceActivatedOnTheTacklingPageOpensItsOptionsBesideItAndAClickedOptionIsHisOwn)
{
    constexpr u32 SELECTED_GREEN = 0x2D6A4F, OPTION_FILL = 0x26323E, BOX_FILL = 0x16202A;
    // The game's own settings place the box.
    {
        ZrPath folder;
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_SOURCE_DIR u""), true));
        const bool loaded = ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\TacticalEditor.xml"),
                                                   ZrSettings::RIGHTS_CONFIG);
        ZrFileSystem::SetCurrentDir(folder, true);
        ASSERT_TRUE(loaded);
    }
    ZrVec3 shipped;
    ASSERT_TRUE(ZrSettings::GetVec3("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET", ZrSettings::RIGHTS_MASK,
                                    &shipped));
    ASSERT_GT(shipped.m_fX, 0.1f) << "beside the piece, not over it";
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ZrTacticalEditorPlayerOptionsPanel* options = m_kGui->GetPlayerOptionsPanel();
    ZrGuiMovie* movie = m_kGui->GetPlayerOptionsLayout();
    ASSERT_TRUE(options && movie) << "the editor makes its options panel from the game's layout";
    // A forward on the right half of the pitch.
    u32 forward = 11;
    for (u32 i = 1; i < 11 && forward == 11; ++i)
        if (Piece(i)->GetPosition().m_fX > 0.6f)
            forward = i;
    ASSERT_LT(forward, 11u);
    ZrMovableObject* piece = Piece(forward);
    const ZrFormationData working = m_kGui->GetRecords()->GetWorkingTactic();
    working.SetTacklingTypeOfPosition(piece->GetSlot(), 1);
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_TACKLING);
    m_kGui->ActivatePiece(piece);
    ASSERT_TRUE(options->IsVisible());
    EXPECT_EQ(piece->GetPlinthMode(), 4);
    ZrFxTestDriver::GameMode game = Game();
    game.m_fnSetMouse(10.0f, 710.0f, false);
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("tactical_editor_player_options.png");
    ASSERT_NE(picture.Get(), nullptr);
    const EditorRect box = MenuBox(movie, "PlayerOptions.OptionsPitch.OptionsBox");
    const auto button = [&](u32 n) {
        return MenuBox(movie, ("PlayerOptions.OptionsPitch.OptionsBox.Button" + std::to_string(n)).c_str());
    };
    f32 x, y, tx, ty;
    OnScreen(piece->GetPosition(), x, y);
    TokenCentre(forward, tx, ty);
    // Right of the middle the box opens on the piece's left, its centre the offset away.
    const EditorRect pitch = Box("TacticalEditor.Pitch");
    EXPECT_NEAR(box.m_fX + box.m_fW / 2, x - shipped.m_fX * pitch.m_fW, 1.5f);
    EXPECT_NEAR(box.m_fY + box.m_fH / 2, y, 1.5f);
    EXPECT_LT(box.m_fX + box.m_fW, tx) << "beside the token, not over it";
    EXPECT_GT(Share(picture.Get(), MenuBox(movie, "PlayerOptions.OptionsPitch.OptionsBox.title"), BOX_FILL), 0.3f);
    EXPECT_GT(Ink(picture.Get(), MenuBox(movie, "PlayerOptions.OptionsPitch.OptionsBox.title"), 0xF2F5F7, 40), 20u);
    for (u32 n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_GT(Share(picture.Get(), button(n), n == 2 ? SELECTED_GREEN : OPTION_FILL), 0.5f);
        EXPECT_GT(Ink(picture.Get(), button(n), 0xE3E9EE, 40), 20u) << "its caption";
    }
    EXPECT_TRUE(Near(picture.Get(), u32(tx), u32(ty), 0xFFFFFF)) << "his token shows selected";

    {
        const EditorRect hard = button(3);
        const f32 cx = hard.m_fX + hard.m_fW / 2, cy = hard.m_fY + hard.m_fH / 2;
        game.m_fnSetMouse(cx, cy, false);
        Pass();
        game.m_fnSetMouse(cx, cy, true);
        Pass();
        game.m_fnSetMouse(cx, cy, false);
        Pass();
        Pass();
        game.m_fnSetMouse(10.0f, 710.0f, false);
        Pass();
    }
    EXPECT_EQ(working.GetTacklingTypeOfPosition(piece->GetSlot()), 2) << "aggressive for him";
    EXPECT_FALSE(options->IsVisible());
    EXPECT_EQ(options->GetPiece(), nullptr);
    EXPECT_EQ(piece->GetPlinthMode(), 1);
    EnPointer<EnPixelData> closed = Frame("tactical_editor_player_options_closed.png");
    ASSERT_NE(closed.Get(), nullptr);
    EXPECT_LT(Ink(closed.Get(), box, BOX_FILL, 4), 40u) << "the box is gone";
    EXPECT_TRUE(Near(closed.Get(), u32(tx), u32(ty), EDITOR_PIECE)) << "his token let go";

    // The mentality page: the same piece's box offers four mentalities, his own chosen.
    working.SetMentalityTypeOfPosition(piece->GetSlot(), 3);
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_MENTALITY);
    m_kGui->ActivatePiece(piece);
    ASSERT_TRUE(options->IsVisible());
    EXPECT_EQ(options->GetButton(3)->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_TEAM"));
    EXPECT_TRUE(options->GetButton(3)->ReadSelected());
    // Another page hides it and lets the piece go.
    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    EXPECT_FALSE(options->IsVisible());
    EXPECT_EQ(piece->GetPlinthMode(), 1);
    for (u32 rights : {ZrSettings::RIGHTS_CONFIG, ZrSettings::RIGHTS_MASK})
        ZrSettings::SetVec3("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET", rights, ZrVec3(0.0f, 0.0f, 0.0f));
}

// A name typed into the save panel's new slot: the field clicked where it is drawn takes the typing; the typed name
// shows in it and its confirm turns from the disabled grey to the button's green; the text deleted letter by letter
// turns it grey again (a name of blanks is none); typed again and confirmed by Enter, the tactic is saved under the
// name trimmed of its blanks, and the panel closes on the formation.
TEST_F(TacticalEditorDrawnTest, ANameTypedIntoTheSavePanelEnablesItsConfirmAndEnterSavesTheTrimmedName)
{
    constexpr u32 BUTTON_GREEN = 0x2D6A4F, BUTTON_DISABLED = 0x4A5259, FIELD = 0x0E141A;
    const bool ownText = !ZrInputStringManager::IsInitialized();
    if (ownText) {
        ASSERT_TRUE(ZrInputStringManager::Create());
    }
    ASSERT_NO_FATAL_FAILURE(OpenEditor(1));
    ZrTacticalEditorSavePanel* panel = m_kGui->GetSavePanel();
    ZrGuiMovie* movie = m_kGui->GetSaveLayout();
    ASSERT_TRUE(panel && movie);
    ASSERT_TRUE(m_kGui->GetSaveList().empty());
    ZrFxTestDriver::GameMode game = Game();
    const auto click = [&](const EditorRect& box) { ClickBox(box); };
    const auto away = [&] {
        game.m_fnSetMouse(10.0f, 710.0f, false);
        Pass();
        Pass();
    };
    ZrInputStringManager* text = ZrInputStringManager::Instance();
    const auto type = [&](const char16_t* letters) {
        for (const char16_t* c = letters; *c; ++c) {
            text->OnCharacter(*c, 1);
            Pass();
        }
    };
    auto* confirm = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("ConfirmButton1"), true));
    auto* input = ZrRttiKindCast<ZrGuiTextInput>(movie->FindChildByName(ZrConstString8("TextInputButton1"), true));
    ASSERT_TRUE(confirm && input);
    const EditorRect field = MenuBox(movie, "Save.slot1.TextInputButton1");
    const EditorRect button = MenuBox(movie, "Save.slot1.ConfirmButton1");

    m_kGui->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    click(MenuBox(m_kGui->GetSettingsLayout(), "SettingsMenu.saveButton"));
    ASSERT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    away();
    EXPECT_TRUE(confirm->IsDisabledFlag()) << "no name yet";
    EnPointer<EnPixelData> empty = Frame("tactical_editor_save_name_empty.png");
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_GT(Share(empty.Get(), button, BUTTON_DISABLED), 0.5f);
    EXPECT_GT(Share(empty.Get(), field, FIELD), 0.8f) << "an empty field";

    // The field clicked, the name typed with blanks around it.
    click(field);
    ASSERT_EQ(panel->GetActiveInput(), input);
    ASSERT_TRUE(text->IsActive());
    type(u"  Night shift  ");
    away();
    EXPECT_FALSE(confirm->IsDisabledFlag());
    EnPointer<EnPixelData> typed = Frame("tactical_editor_save_name_typed.png");
    ASSERT_NE(typed.Get(), nullptr);
    EXPECT_GT(Share(typed.Get(), button, BUTTON_GREEN), 0.5f) << "confirm on";
    EXPECT_GT(Ink(typed.Get(), field, 0xFFFFFF, 60), 40u) << "the typed name in the field";

    // Deleted letter by letter: confirm off again, the field empty.
    for (u32 i = 0; i < 15; ++i) {
        text->OnCharacter(u'\b', 1);
        Pass();
    }
    away();
    EXPECT_TRUE(confirm->IsDisabledFlag());
    EnPointer<EnPixelData> deleted = Frame("tactical_editor_save_name_deleted.png");
    ASSERT_NE(deleted.Get(), nullptr);
    EXPECT_GT(Share(deleted.Get(), button, BUTTON_DISABLED), 0.5f);
    // Right of the caret at the field's start, nothing left.
    const EditorRect rest{field.m_fX + 12.0f, field.m_fY + 4.0f, field.m_fW - 16.0f, field.m_fH - 8.0f};
    EXPECT_GT(Ink(typed.Get(), rest, 0xFFFFFF, 60), 40u);
    EXPECT_EQ(Ink(deleted.Get(), rest, 0xFFFFFF, 60), 0u) << "nothing left in the field";
    // Blanks alone are no name.
    type(u"   ");
    EXPECT_TRUE(confirm->IsDisabledFlag());

    // Typed again and committed by Enter: saved under the trimmed name.
    type(u"Night shift  ");
    text->OnCharacter(u'\r', 1);
    Pass();
    Pass();
    const std::vector<ZrFormationData> saved = m_kGui->GetSaveList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(ZrTestNarrow(ZrFormationsSettingsDataTable::GetName(saved[0].GetRecord())), "Night shift");
    EXPECT_EQ(m_kGui->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(text->IsActive());
    if (ownText)
        ZrInputStringManager::Destroy();
}
