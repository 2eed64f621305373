// ZrGuiInterfacePreMatch drawn on the OpenGL device offscreen (1280 x 720): the panel stands as a plane of the scene
// on the level's "PreMatchPanel"; both squads' names are inked in their labels and the three buttons show in their
// own colours, all inside the plane's projection, black around it; the skip button's box takes the panel's place and
// cancelling brings the panel back.
#include "screens/match/ZrGuiInterfacePreMatch.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrVec3.h"
#include "data/ZrDataTables.h"
#include "data/ZrMatchSetup.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie3D.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The presentation's stage and its boxes (ZrGuiMatchPresentation.gfx), the warning box's confirm button.
constexpr f32 STAGE_W = 1024.0f, STAGE_H = 512.0f;
struct Box
{
    f32 m_fX, m_fY, m_fW, m_fH;
};
constexpr Box TEAM1{168, 96, 320, 48}, TEAM2{536, 96, 320, 48}, LEFT{64, 420, 272, 56}, CENTRAL{376, 420, 272, 56},
    RIGHT{688, 420, 272, 56}, CONFIRM{192 + 48, 96 + 236, 240, 56},
    TITLE{192 + 32, 96 + 24, 576, 40}, MESSAGE{192 + 32, 96 + 96, 576, 96};
// The theme's button colours and the team names' text colour.
constexpr u32 BUTTON = 0x2D6A4F, QUIET = 0x26323E, PANEL_NAME_TEXT = 0xF2F5F7;

class PreMatchDrawnTest : public ZrGuiGameFixture
{
protected:
    PreMatchDrawnTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMatchPresentation.gfx", "Flash/ZrGuiWarningBox.gfx",
                                 "Flash/Gui/PreMatch/ZrGuiMatchPresentation.xml",
                                 "Flash/Gui/Common/Pop-upBox/ZrGuiWarningBox.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        LoadLanguageTexts();
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
        // The bridge draws the planes in the overlay pass, which runs while an overlay shows: an empty one.
        WriteFile(Work() / "Flash/Blank.gfx", R"(<movie width="16" height="16" fps="30"/>)");
        m_pBlank = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash\\Blank.swf"), 0, false);
        ASSERT_NE(m_pBlank, nullptr);
        m_pBlank->SetVisible(true);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.32f, 0.32f, 0.18f, -0.18f, 1.0f, 1000.0f, false));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
    }
    void TearDown() override
    {
        m_kGui = nullptr;
        m_kSetup = nullptr;
        m_kCamera = nullptr;
        m_kLevel = nullptr;
        if (m_pBlank)
            ZrFlashManager::Get()->DestroyMovie(m_pBlank);
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiGameFixture::TearDown();
    }
    u32 Squad(const char16_t* name)
    {
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetDataValidated(squad, 1);
        return squad;
    }
    // The world point of a stage point of the plane, centred on the panel at the origin, facing -y.
    ZrVec3 At(f32 mx, f32 my) const
    {
        return ZrVec3((mx / STAGE_W - 0.5f) * m_fWidth, 0.0f, (0.5f - my / STAGE_H) * m_fHeight);
    }
    // The world point's pixel; false off the picture.
    bool Pixel(const ZrVec3& point, u32& x, u32& y) const
    {
        f32 sx, sy;
        if (!m_kCamera->WorldPointToScreenPoint(point, sx, sy))
            return false;
        x = static_cast<u32>(sx * 1280.0f);
        y = static_cast<u32>((1.0f - sy) * 720.0f);
        return x < 1280 && y < 720;
    }
    // The pixels of the box (its edges two pixels in) within 3 of the colour, and the box's area.
    u32 Count(const EnPixelData* picture, const Box& box, u32 rgb, u32* area = nullptr) const
    {
        u32 x0, y0, x1, y1;
        if (!Pixel(At(box.m_fX, box.m_fY), x0, y0) || !Pixel(At(box.m_fX + box.m_fW, box.m_fY + box.m_fH), x1, y1))
            return 0;
        u32 count = 0, all = 0;
        for (u32 y = y0 + 2; y + 2 < y1; ++y)
            for (u32 x = x0 + 2; x + 2 < x1; ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += std::abs(p[2] - int(rgb >> 16 & 0xFF)) <= 3 && std::abs(p[1] - int(rgb >> 8 & 0xFF)) <= 3 &&
                         std::abs(p[0] - int(rgb & 0xFF)) <= 3;
                ++all;
            }
        if (area)
            *area = all;
        return count;
    }
    // The box's pixels lighter than 0x80 in every channel: the ink of small antialiased text.
    u32 CountLight(const EnPixelData* picture, const Box& box) const
    {
        u32 x0, y0, x1, y1;
        if (!Pixel(At(box.m_fX, box.m_fY), x0, y0) || !Pixel(At(box.m_fX + box.m_fW, box.m_fY + box.m_fH), x1, y1))
            return 0;
        u32 count = 0;
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += p[0] > 0x80 && p[1] > 0x80 && p[2] > 0x80;
            }
        return count;
    }
    // Pixels of the whole picture within 3 of the colour outside the plane's projection.
    u32 CountOutside(const EnPixelData* picture, u32 rgb) const
    {
        u32 x0, y0, x1, y1;
        if (!Pixel(At(0, 0), x0, y0) || !Pixel(At(STAGE_W, STAGE_H), x1, y1))
            return ~0u;
        u32 count = 0;
        for (u32 y = 0; y < 720; ++y)
            for (u32 x = 0; x < 1280; ++x) {
                if (x + 1 >= x0 && x <= x1 + 1 && y + 1 >= y0 && y <= y1 + 1)
                    continue;
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += !(p[0] < 3 && p[1] < 3 && p[2] < 3) ||
                         (std::abs(p[2] - int(rgb >> 16 & 0xFF)) <= 3 && std::abs(p[1] - int(rgb >> 8 & 0xFF)) <= 3 &&
                          std::abs(p[0] - int(rgb & 0xFF)) <= 3);
            }
        return count;
    }
    EnPointer<EnPixelData> Draw(const char* shot)
    {
        EnPointer<EnPixelData> picture;
        for (int i = 0; i < 4; ++i) {
            ZrFlashManager::Get()->Update(false);
            m_kGui->Update();
            ZrFlashManager::Get()->Update3DMovies(m_kCamera.Get());
            Pass();
            picture = Frame(shot);
        }
        return picture;
    }

    // The level's panel and both squads, the interface made on them (not opened).
    void MakePanel()
    {
        ZrRefPtr<ZrTargetVolume> panel(new ZrTargetVolume());
        ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
        ASSERT_TRUE(panel->StreamInit(descriptor.Get(), nullptr));
        panel->SetName(ZrString8("PreMatchPanel"));
        ASSERT_TRUE(m_kLevel->AttachEntity(panel.Get()));
        m_kSetup = new ZrMatchSetup();
        m_kSetup->GetSide(0).m_kSquad = ZrSquadData(Squad(u"Varnholm Rovers"));
        m_kSetup->GetSide(1).m_kSquad = ZrSquadData(Squad(u"Kestrel Valley"));
        m_kSetup->GetSide(0).m_uFlag = 0;
        m_kGui = new ZrGuiInterfacePreMatch(m_kLevel.Get(), m_kSetup.Get());
    }
    // The loaded panel's plane size, its pick models' collision brought up to date, the camera six metres in front
    // of it looking at its centre.
    void Frame3D()
    {
        auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(m_kGui->GetPresentation());
        ASSERT_NE(plane, nullptr);
        m_fWidth = plane->GetWidth();
        m_fHeight = plane->GetHeight();
        for (u32 i = 0; i < m_kGui->GetItemCount(); ++i) {
            ZrSceneGraph* graph = m_kGui->GetItem(i).m_kModel->GetSceneGraph();
            ASSERT_NE(graph, nullptr);
            ZrUpdateContext context;
            graph->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
            graph->Update(context);
        }
        m_kCamera->SetTranslation(ZrVec3(0.0f, -6.0f, 0.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    }
    // The pointer at the window pixel, the button held or not, for one pass of the game's input: the cursor's ray
    // hits over the interface's pick models (as the level's picker writes them), the input events manager's pick,
    // the Flash manager's routing and the GUI manager, the planes' matrices from the camera.
    void PointAt(f32 px, f32 py, bool down)
    {
        ZrVec3 origin, direction;
        m_kCamera->WindowPointToRay(px / 1280.0f, py / 720.0f, origin, direction);
        ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
        for (u32 i = 0; i < m_kGui->GetItemCount(); ++i)
            m_kGui->GetItem(i).m_kModel->Pick(origin, direction, results);
        std::vector<ZrPickHit>& hits = ZrInputEventsManager::Instance()->GetRayHits();
        hits.clear();
        for (u32 i = 0; i < results.GetCount(); ++i)
            hits.push_back(results.GetHit(i));
        Game().m_fnSetMouse(px, py, down);
        ZrFlashManager::Get()->Update3DMovies(m_kCamera.Get());
        Pass();
    }
    // A click at the stage point of the shown plane: the pointer moves there, presses and lets go.
    void ClickAt(f32 mx, f32 my)
    {
        u32 x = 0, y = 0;
        ASSERT_TRUE(Pixel(At(mx, my), x, y));
        PointAt(static_cast<f32>(x), static_cast<f32>(y), false);
        PointAt(static_cast<f32>(x), static_cast<f32>(y), true);
        PointAt(static_cast<f32>(x), static_cast<f32>(y), false);
    }
    static void OnChoice(void* object, u32 choice) { static_cast<std::vector<u32>*>(object)->push_back(choice); }

    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrFlashOverlayMovie* m_pBlank = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGuiInterfacePreMatch> m_kGui;
    f32 m_fWidth = 0.0f, m_fHeight = 0.0f;
};
} // namespace

TEST_F(PreMatchDrawnTest, ThePanelShowsBothNamesAndTheThreeButtonsInsideItsProjection)
{
    ZrRefPtr<ZrTargetVolume> panel(new ZrTargetVolume());
    ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
    ASSERT_TRUE(panel->StreamInit(descriptor.Get(), nullptr));
    panel->SetName(ZrString8("PreMatchPanel"));
    ASSERT_TRUE(m_kLevel->AttachEntity(panel.Get()));
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    setup->GetSide(0).m_kSquad = ZrSquadData(Squad(u"Varnholm Rovers"));
    setup->GetSide(1).m_kSquad = ZrSquadData(Squad(u"Kestrel Valley"));
    setup->GetSide(0).m_uFlag = 0;
    m_kGui = new ZrGuiInterfacePreMatch(m_kLevel.Get(), setup.Get());
    ASSERT_TRUE(m_kGui->Initialise());
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(m_kGui->GetPresentation());
    ASSERT_NE(plane, nullptr);
    m_fWidth = plane->GetWidth();
    m_fHeight = plane->GetHeight();
    // 3.2 m wide on a 1024 x 512 stage.
    EXPECT_FLOAT_EQ(m_fWidth, 3.2f);
    EXPECT_FLOAT_EQ(m_fHeight, 1.6f);
    for (u32 i = 0; i < m_kGui->GetItemCount(); ++i) {
        ZrSceneGraph* graph = m_kGui->GetItem(i).m_kModel->GetSceneGraph();
        ASSERT_NE(graph, nullptr);
        ZrUpdateContext context;
        graph->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
        graph->Update(context);
    }
    // Six metres in front of the panel, looking at its centre.
    m_kCamera->SetTranslation(ZrVec3(0.0f, -6.0f, 0.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));

    EnPointer<EnPixelData> picture = Draw("prematch_panel.png");
    ASSERT_NE(picture.Get(), nullptr);
    u32 area = 0;
    // The buttons: the central one in the theme's button colour, the two others quiet, each mostly its fill (the
    // caption's ink takes the rest).
    EXPECT_GT(Count(picture.Get(), CENTRAL, BUTTON, &area), area / 2) << "central button";
    EXPECT_EQ(Count(picture.Get(), CENTRAL, QUIET), 0u);
    for (const Box& box : {LEFT, RIGHT}) {
        EXPECT_GT(Count(picture.Get(), box, QUIET, &area), area / 2) << box.m_fX;
        EXPECT_EQ(Count(picture.Get(), box, BUTTON), 0u) << box.m_fX;
    }
    // Each name's ink in its label.
    EXPECT_GT(Count(picture.Get(), TEAM1, PANEL_NAME_TEXT), 40u) << "home name";
    EXPECT_GT(Count(picture.Get(), TEAM2, PANEL_NAME_TEXT), 40u) << "away name";
    // Nothing drawn around the plane.
    EXPECT_EQ(CountOutside(picture.Get(), BUTTON), 0u);

    // Skip: the box alone, its confirm button where the central one stood no more.
    auto* right =
        ZrRttiKindCast<ZrGuiButton>(m_kGui->GetPresentation()->FindChildByName(ZrString8("rightButton"), true));
    ASSERT_NE(right, nullptr);
    right->OnEvent(516, nullptr, 0);
    ASSERT_TRUE(m_kGui->IsWarningShown());
    EnPointer<EnPixelData> box = Draw("prematch_warning.png");
    ASSERT_NE(box.Get(), nullptr);
    EXPECT_GT(Count(box.Get(), CONFIRM, BUTTON, &area), area / 2) << "confirm button";
    EXPECT_GT(Count(box.Get(), TITLE, PANEL_NAME_TEXT), 40u) << "the box's title";
    EXPECT_GT(CountLight(box.Get(), MESSAGE), 100u) << "the box's message";
    EXPECT_EQ(Count(box.Get(), CENTRAL, BUTTON), 0u) << "the panel is hidden";
    EXPECT_EQ(Count(box.Get(), LEFT, QUIET), 0u);

    // Cancel: the unchanged panel again.
    auto* cancel =
        ZrRttiKindCast<ZrGuiButton>(m_kGui->GetWarningBox()->FindChildByName(ZrString8("cancelButton"), true));
    ASSERT_NE(cancel, nullptr);
    cancel->OnEvent(516, nullptr, 0);
    EnPointer<EnPixelData> again = Draw("prematch_again.png");
    ASSERT_NE(again.Get(), nullptr);
    EXPECT_GT(Count(again.Get(), CENTRAL, BUTTON, &area), area / 2);
    EXPECT_EQ(Count(again.Get(), TEAM1, PANEL_NAME_TEXT), Count(picture.Get(), TEAM1, PANEL_NAME_TEXT));
    m_kGui->Detach();
}

// The pointer on the plane, through the game's road (the cursor's ray onto the panel's pick model, the input events
// manager's pick, the router into the movie): a click on Skip shows its box, one on the box's Cancel brings the panel
// back, and one on Play closes the panel and chooses the match; a click beside the buttons chooses nothing. The
// camera stands off the panel's axis, so a point taken as the screen's pixel would miss.
TEST_F(PreMatchDrawnTest, ThePointerPressesThePanelsButtonsWhereThePlaneDrawsThem)
{
    MakePanel();
    ASSERT_FALSE(HasFailure());
    std::vector<u32> choices;
    m_kGui->m_kChoice.Add(ZrDelegate{&choices, &OnChoice});
    ZrGuiManager* manager = ZrGuiManager::Get();
    ASSERT_TRUE(manager->OpenInterface(m_kGui.Get()));
    for (u32 i = 0; i < 4 && m_kGui->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        manager->UpdateStep(0.04f);
    ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
    ASSERT_TRUE(m_kGui->CanChoose());
    // The window's size as the renderer manager gives it in the game.
    m_kGui->SetWindowSize(1280, 720, 1280.0f / 720.0f);
    Frame3D();
    ASSERT_FALSE(HasFailure());
    // Off to the left and above, looking at the panel's centre: the plane is drawn skewed.
    m_kCamera->SetTranslation(ZrVec3(-2.5f, -5.0f, 1.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    EnPointer<EnPixelData> picture = Draw("prematch_pointer.png");
    ASSERT_NE(picture.Get(), nullptr);
    u32 area = 0;
    EXPECT_GT(Count(picture.Get(), CENTRAL, BUTTON, &area), area / 2) << "the central button where the test points";

    // Beside the buttons, on the panel: nothing.
    ClickAt(CENTRAL.m_fX + CENTRAL.m_fW + 20.0f, CENTRAL.m_fY + CENTRAL.m_fH / 2);
    EXPECT_FALSE(m_kGui->IsWarningShown());
    EXPECT_TRUE(choices.empty());
    // Skip: its box.
    ClickAt(RIGHT.m_fX + RIGHT.m_fW / 2, RIGHT.m_fY + RIGHT.m_fH / 2);
    ASSERT_TRUE(m_kGui->IsWarningShown()) << "a click on Skip";
    EXPECT_TRUE(choices.empty());
    // The box's Cancel, right of its confirm button: the panel again.
    constexpr Box CANCEL{192 + 352, 96 + 236, 240, 56};
    ClickAt(CANCEL.m_fX + CANCEL.m_fW / 2, CANCEL.m_fY + CANCEL.m_fH / 2);
    EXPECT_FALSE(m_kGui->IsWarningShown()) << "a click on the box's Cancel";
    EXPECT_TRUE(choices.empty());
    // Play: the match.
    ClickAt(CENTRAL.m_fX + CENTRAL.m_fW / 2, CENTRAL.m_fY + CENTRAL.m_fH / 2);
    EXPECT_EQ(choices, (std::vector<u32>{ZrGuiInterfacePreMatch::CHOICE_PLAY})) << "a click on Play";
    manager->UpdateStep(0.04f);
    EXPECT_FALSE(manager->IsOpen(m_kGui.Get()));
}
