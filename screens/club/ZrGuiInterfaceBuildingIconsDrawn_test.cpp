// ZrGuiInterfaceBuildingIcons drawn on the OpenGL device offscreen: a building button stands on its anchor's
// projection showing its frame of the generated strip (its number whole between the upgrade edges), keeps one
// height on screen whatever the camera's distance, draws nothing while its interface is paused under a management
// screen, and nothing once the camera comes down to the hiding height.
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrStripTexel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using BuildingIcons = ZrGuiInterfaceBuildingIcons;

class BuildingIconsDrawingTest : public ZrGuiGameFixture
{
protected:
    BuildingIconsDrawingTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* name : {"GuiBuildingButton", "ZrGuiActivityIcon", "ZrGuiInterfaceButton", "ZrGuiTrainingButton"}) {
            const std::string layout = std::string("Flash/Gui/BuildingButton/") + name + ".xml";
            const std::string movie = std::string("Flash/") + name + ".gfx";
            WriteFile(Work() / layout, ReadFile(source + "/" + layout));
            WriteFile(Work() / movie, ReadFile(source + "/" + movie));
        }
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(source + "/Flash/ZrTheme.gfx"));
        for (const char* strip : {"BuildingButton", "BuildingEdge"})
            WriteFile(Work() / ("Flash/Strips/" + std::string(strip) + ".dds"), ReadFile(Strip(strip)));
        // The bridge draws the planes in the overlay pass, which runs while an overlay shows: an empty one.
        WriteFile(Work() / "Flash/Blank.gfx", R"(<movie width="16" height="16" fps="30"/>)");
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ASSERT_TRUE(ZrTextureManager::Create());
        m_pBlank = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash\\Blank.swf"), 0, false);
        ASSERT_NE(m_pBlank, nullptr);
        m_pBlank->SetVisible(true);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.32f, 0.32f, 0.18f, -0.18f, 1.0f, 1000.0f, false));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kIcons = new BuildingIcons();
        m_kIcons->SetLevel(m_kLevel.Get());
    }
    void TearDown() override
    {
        m_kIcons->Close();
        m_kIcons = nullptr;
        m_kCamera = nullptr;
        m_kLevel = nullptr;
        if (m_pBlank)
            ZrFlashManager::Get()->DestroyMovie(m_pBlank);
        ZrGuiGameFixture::TearDown();
        // The cached textures belong to the device just gone.
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
    }
    static std::string Strip(const char* name)
    {
        return std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/" + name + ".dds";
    }
    // The camera at the point looking at the target, its world data as a frame's update leaves it.
    void PlaceCamera(const ZrVec3& at, const ZrVec3& target)
    {
        m_kCamera->SetTranslation(at);
        m_kCamera->LookAt(target);
        f32 x, y;
        m_kCamera->WorldPointToScreenPoint(target, x, y);
    }
    // The world point's pixel in the picture; false behind the camera.
    bool Pixel(const ZrVec3& point, f32& x, f32& y)
    {
        f32 sx, sy;
        if (!m_kCamera->WorldPointToScreenPoint(point, sx, sy))
            return false;
        x = sx * 1280.0f;
        y = (1.0f - sy) * 720.0f;
        return true;
    }
    // What a game frame does for the icons: the interface's update, the entities' placement, the planes' matrices
    // from the camera, then the frame drawn.
    EnPointer<EnPixelData> Draw(const char* shot)
    {
        m_kIcons->Update();
        ZrUpdateContext context;
        for (u32 i = 0; i < m_kIcons->GetEntryCount(); ++i) {
            ZrBuildingIconEntity* icon = m_kIcons->GetEntry(i).m_kEntity.Get();
            icon->Place(m_kCamera->GetEnCamera());
            // The pick model's scene graph as the icons activity's update leaves it: its pick box collected.
            if (ZrSceneGraph* graph = icon->GetSceneObject()->GetSceneGraph()) {
                graph->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
                graph->Update(context);
            }
        }
        ZrFlashManager::Get()->Update3DMovies(m_kCamera.Get());
        Pass();
        return Frame(shot);
    }
    // The frame's number (the strip paints it dark in the frame's top-left corner) stands whole on the button:
    // frame colour lies left of and above its ink, between the upgrade edges, so no edge covers a stroke of it.
    static void ExpectWholeNumber(const EnPixelData* picture, u32 x, u32 y, u32 height, u32 rgb)
    {
        u32 left = x, top = y - height / 2 + 1;
        while (left > 0 && PixelIs(picture, left - 1, y, rgb))
            --left;
        u32 inkLeft = x, inkTop = y, inks = 0;
        for (u32 row = top; row < top + height / 3; ++row)
            for (u32 column = left; column < x; ++column) {
                const u8* p = picture->GetPixels() + (row * picture->GetWidth() + column) * 4;
                if (p[0] + p[1] + p[2] < 120) {
                    inkLeft = std::min(inkLeft, column);
                    inkTop = std::min(inkTop, row);
                    ++inks;
                }
            }
        ASSERT_GT(inks, 0u) << "no number on the button";
        EXPECT_GT(inkLeft, left) << "the number starts clear of the left edge";
        // Two pixels off the ink: the scaled frame blends the ink's own border.
        EXPECT_GE(inkLeft, left + 2) << "frame colour left of the number";
        EXPECT_GE(inkTop, top + 2) << "frame colour above the number";
        EXPECT_TRUE(PixelIs(picture, inkLeft - 2, inkTop + 2, rgb)) << inkLeft << " " << inkTop << " " << left;
        EXPECT_TRUE(PixelIs(picture, inkLeft + 2, inkTop - 2, rgb)) << inkLeft << " " << inkTop << " " << top;
    }
    // The run of pixels of the colour through (x, y) along the column: its length in pixels.
    static u32 ColumnRun(const EnPixelData* picture, u32 x, u32 y, u32 rgb)
    {
        u32 top = y, bottom = y;
        while (top > 0 && PixelIs(picture, x, top - 1, rgb))
            --top;
        while (bottom + 1 < picture->GetHeight() && PixelIs(picture, x, bottom + 1, rgb))
            ++bottom;
        return PixelIs(picture, x, y, rgb) ? bottom - top + 1 : 0;
    }

    ZrFlashOverlayMovie* m_pBlank = nullptr;
    bool m_bOwnTextures = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<BuildingIcons> m_kIcons;
};
} // namespace

TEST_F(BuildingIconsDrawingTest, AButtonStandsOnItsAnchorInItsStripFrameAtOneHeightAndHidesLowDown)
{
    const u32 frame = 6;
    const u32 colour = ZrStripTexel(Strip("BuildingButton"), 16, frame);
    ASSERT_NE(colour, 0xFFFFFFFFu);
    // An owned button shows its frame (and its owner's edges, the default ones here).
    ZrRefPtr<ZrEntity> owner(new ZrEntity());
    owner->SetName(ZrString8("Clubhouse"));
    const i32 id = m_kIcons->AddIconToBuilding(owner.Get(), ZrConstString8("ZR_TEST_CAPTION"), 0.0f, ZrConstString8(""),
                                               BuildingIcons::KIND_BUILDING, frame, false, ZrConstString8(""));
    ASSERT_NE(id, BuildingIcons::NO_ICON);
    ZrBuildingIconEntity* icon = m_kIcons->FindEntry(id)->m_kEntity.Get();
    const ZrVec3 anchor(4.0f, 10.0f, 6.0f);
    icon->SetTranslation(anchor);
    Pass();

    // The zoom distances from the anchor; the camera above it, looking down at it from the south.
    const f32 distances[] = {20.0f, 60.0f};
    u32 heights[2] = {0, 0};
    for (u32 k = 0; k < 2; ++k) {
        const f32 d = distances[k];
        PlaceCamera(ZrVec3(anchor.m_fX, anchor.m_fY - d * 0.8f, anchor.m_fZ + d * 0.6f), anchor);
        EnPointer<EnPixelData> picture = Draw(k == 0 ? "building_icon_near.png" : "building_icon_far.png");
        ASSERT_NE(picture.Get(), nullptr);
        // The button hangs by its bottom centre from the anchor and faces the camera: its centre lies half its
        // world height above the anchor along the camera's up.
        // The layout's plane is half a unit square.
        const f32 half = icon->GetAppliedScale() * 0.5f * 0.5f;
        const EnPoint3 up = m_kCamera->GetEnCamera()->GetWorldUpVector();
        f32 bx, by, cx, cy;
        ASSERT_TRUE(Pixel(anchor, bx, by));
        ASSERT_TRUE(Pixel(ZrVec3(anchor.m_fX + up.m_fX * half, anchor.m_fY + up.m_fY * half,
                                 anchor.m_fZ + up.m_fZ * half),
                          cx, cy));
        EXPECT_NEAR(cx, bx, 0.5f) << "straight above the anchor on screen";
        const u32 px = static_cast<u32>(cx), py = static_cast<u32>(cy);
        EXPECT_TRUE(PixelIs(picture.Get(), px, py, colour)) << "the centre shows frame " << frame << " at " << d;
        heights[k] = ColumnRun(picture.Get(), px, py, colour);
        // Its bottom edge is the anchor's row.
        EXPECT_NEAR(static_cast<f32>(py) + static_cast<f32>(heights[k]) / 2.0f, by, 2.0f) << d;
        EXPECT_FALSE(PixelIs(picture.Get(), px, static_cast<u32>(by) + 3, colour)) << "below the anchor: no button";
        if (k == 0)
            ExpectWholeNumber(picture.Get(), px, py, heights[k], colour);
    }
    // One world unit is ZR_BUILDING_ICON_SCALE * 2 of the viewport's height and the layout is half a unit square, so
    // the strip's frame (the whole button) stands a tenth of 720 pixels tall near and far alike.
    EXPECT_NEAR(static_cast<f32>(heights[0]), 72.0f, 2.0f);
    EXPECT_LE(std::abs(static_cast<i32>(heights[0]) - static_cast<i32>(heights[1])), 1) << heights[0] << " " << heights[1];

    // Paused, as under an open management screen, the button draws nothing where it stood; resumed, it is back.
    const f32 d = distances[1];
    PlaceCamera(ZrVec3(anchor.m_fX, anchor.m_fY - d * 0.8f, anchor.m_fZ + d * 0.6f), anchor);
    f32 ax, ay;
    ASSERT_TRUE(Pixel(anchor, ax, ay));
    const u32 mid = static_cast<u32>(ay) - heights[1] / 2;
    m_kIcons->SetPaused(true);
    EnPointer<EnPixelData> paused = Draw("building_icon_paused.png");
    for (u32 dy = 0; dy < heights[1]; dy += 6)
        EXPECT_FALSE(PixelIs(paused.Get(), static_cast<u32>(ax), static_cast<u32>(ay) - dy, colour)) << dy;
    m_kIcons->SetPaused(false);
    EnPointer<EnPixelData> resumed = Draw("building_icon_resumed.png");
    EXPECT_TRUE(PixelIs(resumed.Get(), static_cast<u32>(ax), mid, colour));

    // At the hiding height exactly the button is not drawn.
    PlaceCamera(ZrVec3(anchor.m_fX, anchor.m_fY - 30.0f, 5.0f), anchor);
    EnPointer<EnPixelData> low = Draw("building_icon_low.png");
    f32 lx, ly;
    ASSERT_TRUE(Pixel(anchor, lx, ly));
    for (u32 dy = 4; dy < 60; dy += 8)
        EXPECT_FALSE(PixelIs(low.Get(), static_cast<u32>(lx), static_cast<u32>(ly) - dy, colour)) << dy;
}
