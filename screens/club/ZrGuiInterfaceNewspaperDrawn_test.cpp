// ZrGuiInterfaceNewspaper drawn on the OpenGL device offscreen at 1280 x 720: the bundled newspaper movie, filled by
// the window from an issue and its match, shows the title in the theme's title style with the ink width FreeType
// gives the title at that size, the real score in the match row and no no-news text; and on its 3D panel at the
// level's volume, seen from the camera's final pose, the title's ink spans the projected width.
#include "screens/club/ZrGuiInterfaceNewspaper.h"

#include "app/ZrCamera.h"
#include "app/ZrGameInputState.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxText.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class NewsData : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestCompetitions::AddCalendar;
    using ZrTestCompetitions::AddDivision;
    using ZrTestCompetitions::AddMatch;
    using ZrTestCompetitions::AddSquad;
    using ZrTestCompetitions::m_pData;
};

// The newspaper's layout drawn as an overlay at the movie's own size (1280 x 720, scale 1).
class NewspaperOverlay : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Newspaper\\ZrGuiNewspaperOverlay.xml")) != nullptr; }
};

class NewspaperDrawingTest : public ZrGuiGameFixture
{
protected:
    NewspaperDrawingTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiNewspaper.gfx"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        std::string layout = ReadFile(data + "/Flash/Gui/Newspaper/ZrGuiNewspaper.xml");
        const size_t at = layout.find("ZrGuiMovie3D");
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, 12, "ZrGuiMovie");
        WriteFile(Work() / "Flash/Gui/Newspaper/ZrGuiNewspaperOverlay.xml", layout);
        ASSERT_TRUE(ZrGameInputState::Create());
        m_pWorld = std::make_unique<NewsData>();
        m_pWorld->Start();
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void TearDown() override
    {
        m_kPaper = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiGameFixture::TearDown();
    }
    // FreeType's ink width of the text at the pixel size, through the player's text engine and the same font.
    u32 InkWidth(const std::u32string& text, u32 pixelSize)
    {
        return ZrTestInkWidth(m_kText, m_spFont, text, pixelSize);
    }
    static bool InkedColumns(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background, u32& first,
                             u32& last)
    {
        return ZrTestInkedColumns(picture, x0, x1, y0, y1, background, first, last);
    }
    static u32 PixelAt(const EnPixelData* picture, u32 x, u32 y)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return u32(p[2]) << 16 | u32(p[1]) << 8 | p[0];
    }

    std::unique_ptr<NewsData> m_pWorld;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
    ZrRefPtr<ZrGuiInterfaceNewspaper> m_kPaper;
};
} // namespace

TEST_F(NewspaperDrawingTest, TheTitleDrawsInTheTitleStyleWithFreeTypesInkWidthAndTheRowShowsBothScores)
{
    const u32 league = m_pWorld->AddDivision(1);
    const u32 calendar = m_pWorld->AddCalendar(league, 2013);
    const u32 home = m_pWorld->AddSquad(u"Eastmere"), away = m_pWorld->AddSquad(u"Riverside");
    const u32 match = m_pWorld->AddMatch(calendar, ZrDate(2013, 3, 9), 2, home, away, 0, 3);
    const u32 issue = m_pWorld->m_pData->GetNewsPapersIssuesTable()->CreateRow().m_uRecord;
    ZrNewsPapersIssuesDataTable::SetDate(issue, ZrDate(2013, 3, 10));
    ZrNewsPapersIssuesDataTable::SetTitle(issue, ZrString16(u"Riverside run riot"));
    ZrNewsPapersIssuesDataTable::SetSubTitle(issue, ZrString16(u"Three away goals"));
    ZrNewsPapersIssuesDataTable::SetCalendarMatch(issue, ZrDbRowRef::FromRecord(match));

    for (const auto& [key, text] : {std::pair{"ZR_GUI_NEWSPAPER_MASTHEAD", u"The Riverside Courier"},
                                    std::pair{"ZR_GUI_CANCEL", u"Close"}})
        ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<NewspaperOverlay> overlay(new NewspaperOverlay());
    manager->OpenInterface(overlay.Get());
    manager->UpdateStep(0.04f);
    ZrGuiMovie* movie = overlay->GetMovie(ZrLabel8("ZrGuiNewspaper"));
    ASSERT_NE(movie, nullptr);
    m_kPaper = new ZrGuiInterfaceNewspaper(nullptr);
    m_kPaper->Bind(movie->GetWindow());
    m_kPaper->Fill(ZrDate(2013, 3, 12).Date());
    ASSERT_TRUE(m_kPaper->HasNews());
    EXPECT_EQ(m_kPaper->GetShown().m_uAwayScore, 3u);
    Pass();
    Pass();

    EnPointer<EnPixelData> picture = Frame("newspaper_title.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 1280u);
    // The title strip (40..1240, 140..210) in the theme's window colour; the title label (60, 150, 1160 x 50) in the
    // title style, 28 px, left aligned: its brightest pixels are the style's text colour #F2F5F7.
    const u32 strip = PixelAt(picture.Get(), 45, 205);
    EXPECT_NE(strip, 0xECE6D6u) << "the strip covers the paper";
    u32 first = 0, last = 0;
    ASSERT_TRUE(InkedColumns(picture.Get(), 60, 1220, 150, 200, strip, first, last));
    const u32 inked = last + 1 - first, expected = InkWidth(U"Riverside run riot", 28);
    EXPECT_LE(std::abs(static_cast<int>(inked) - static_cast<int>(expected)), 1)
        << "inked " << first << ".." << last << ", FreeType's ink " << expected;
    EXPECT_LT(first, 66u) << "left aligned in the label";
    auto sum = [](u32 p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    u32 brightest = 0;
    for (u32 x = first; x <= last; ++x)
        for (u32 y = 150; y < 200; ++y)
            if (sum(PixelAt(picture.Get(), x, y)) > sum(brightest))
                brightest = PixelAt(picture.Get(), x, y);
    for (u32 shift : {16u, 8u, 0u})
        EXPECT_LE(std::abs(int(brightest >> shift & 0xFF) - int(0xF2F5F7u >> shift & 0xFF)), 2) << std::hex << brightest;
    // The masthead and the close button show their texts, not their keys: the masthead's ink is FreeType's width of
    // the text at 40 px, centred in its 1200 px label.
    ASSERT_TRUE(InkedColumns(picture.Get(), 40, 1240, 22, 78, 0xECE6D6, first, last)) << "the masthead";
    const u32 mastheadInk = InkWidth(U"The Riverside Courier", 40);
    EXPECT_LE(std::abs(static_cast<int>(last + 1 - first) - static_cast<int>(mastheadInk)), 1)
        << "inked " << first << ".." << last << ", FreeType's ink " << mastheadInk;
    EXPECT_LE(std::abs(static_cast<int>(first + last + 1) - 1280), 4) << "centred";
    const u32 button = PixelAt(picture.Get(), 1115, 95);
    EXPECT_TRUE(InkedColumns(picture.Get(), 1110, 1250, 92, 124, button, first, last)) << "the close button's text";
    // The match row (240..1040, 320..380) shows both scores in their cells: the away score's at its left edge and
    // the home score's at 720, with bare row between the second name and it.
    const u32 row = PixelAt(picture.Get(), 1000, 370);
    EXPECT_TRUE(InkedColumns(picture.Get(), 238, 260, 330, 360, row, first, last)) << "the away score";
    EXPECT_TRUE(InkedColumns(picture.Get(), 716, 740, 330, 360, row, first, last)) << "the home score";
    EXPECT_FALSE(InkedColumns(picture.Get(), 760, 1030, 325, 375, row, first, last));
    // The subtitle below the strip is inked; the hidden no-news line's band is bare paper.
    EXPECT_TRUE(InkedColumns(picture.Get(), 40, 1240, 232, 268, 0xECE6D6, first, last)) << "the subtitle";
    EXPECT_FALSE(InkedColumns(picture.Get(), 40, 1240, 420, 460, 0xECE6D6, first, last)) << "no no-news text";
}

// The newspaper as the game shows it: the window's own 3D layout on its pick model, placed by its sequence at the
// Riverside level's "NewspaperPanelVolume", seen from the camera's final pose, which the test computes from
// "NewspaperPanelCamera" (its position, looking along its first rotation column). The panel's corners lie at their
// projections, wholly inside the picture. The title label's row, projected
// from the panel's plane through that pose, holds text-coloured pixels whose span is FreeType's ink width of the
// title at 28 px times the projected scale (within one movie pixel of it).
TEST_F(NewspaperDrawingTest, OnItsPanelTheTitleSeenFromTheCamerasFinalPoseSpansTheProjectedInkWidth)
{
    const u32 league = m_pWorld->AddDivision(1);
    const u32 calendar = m_pWorld->AddCalendar(league, 2013);
    const u32 home = m_pWorld->AddSquad(u"Eastmere"), away = m_pWorld->AddSquad(u"Riverside");
    const u32 match = m_pWorld->AddMatch(calendar, ZrDate(2013, 3, 9), 2, home, away, 0, 3);
    const u32 issue = m_pWorld->m_pData->GetNewsPapersIssuesTable()->CreateRow().m_uRecord;
    ZrNewsPapersIssuesDataTable::SetDate(issue, ZrDate(2013, 3, 10));
    ZrNewsPapersIssuesDataTable::SetTitle(issue, ZrString16(u"Riverside run riot"));
    ZrNewsPapersIssuesDataTable::SetCalendarMatch(issue, ZrDbRowRef::FromRecord(match));
    // The layout as the game ships it: a 3D movie of 1.6 x 0.9 units.
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    WriteFile(Work() / "Flash/Gui/Newspaper/ZrGuiNewspaper.xml", ReadFile(data + "/Flash/Gui/Newspaper/ZrGuiNewspaper.xml"));

    // The level's two newspaper objects, streamed from the level's own lines.
    std::ifstream in(data + "/Level/Playground_Riverside/Playground_Riverside.xml");
    const std::string levelText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string objects;
    for (const char* name : {"NewspaperPanelVolume", "NewspaperPanelCamera"}) {
        const size_t at = levelText.find(std::string("name=\"") + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t begin = levelText.rfind("<object", at), end = levelText.find("</object>", at);
        objects += levelText.substr(begin, end + 9 - begin);
    }
    ZrGameStream stream;
    {
        // Only while streaming: the memory files stand in for the disk.
        ZrMemoryXmlFiles files;
        ZrXmlDocManager::GetInstance()->FlushCache();
        files.Set(u"newspaper.xml", "<stream>" + objects + "</stream>");
        ASSERT_TRUE(stream.Load(ZrPath(u"newspaper.xml"), false)) << stream.GetLastErrorMessage().CStr();
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrSceneObject* streamed[2] = {};
    for (u32 i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "NewspaperPanelVolume" : "NewspaperPanelCamera";
        streamed[i] = ZrRttiKindCast<ZrSceneObject>(stream.GetScene()->FindObjectByName(ZrString8(name)));
        ASSERT_NE(streamed[i], nullptr) << name;
        ASSERT_TRUE(level->Attach(streamed[i])) << name;
        streamed[i]->GetSceneGraphRoot()->GetEngineObject()->Update(0.0f);
    }
    const ZrVec3 volume = streamed[0]->Prop_GetTranslation();
    const ZrMat3 turn = streamed[0]->Prop_GetRotation();

    // The camera's final pose: at the camera object, looking along its first rotation column, +z up; the level
    // screen's lens in the picture's shape.
    const ZrVec3 eye = streamed[1]->Prop_GetTranslation();
    const ZrMat3 look = streamed[1]->Prop_GetRotation();
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(eye);
    camera->LookAt(ZrVec3(eye.m_fX + look[0], eye.m_fY + look[3], eye.m_fZ + look[6]));
    const f32 fovY = ZrSettings::GetFloatUnsafe("ZR_LEVEL_SCREEN_CAMERA_FOVY") * 3.14159265f / 180.0f;
    ZrCamera::SetPerspective(camera.Get(), fovY, 1280.0f / 720.0f, 0.1f, 100.0f);
    ASSERT_TRUE(level->Attach(camera.Get()));
    camera->GetSceneGraphRoot()->GetEngineObject()->Update(0.0f);
    level->SetActiveCamera(camera.Get());

    for (const auto& [key, text] : {std::pair{"ZR_GUI_NEWSPAPER_MASTHEAD", u"The Riverside Courier"},
                                    std::pair{"ZR_GUI_CANCEL", u"Close"}})
        ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
    m_kPaper = new ZrGuiInterfaceNewspaper(level.Get());
    m_kPaper->SetToday(ZrDate(2013, 3, 12).Date());
    ZrGuiManager::Get()->OpenInterface(m_kPaper.Get());
    Pass();
    ASSERT_EQ(m_kPaper->GetStatus(), ZrGuiInterface::COMPLETED);
    ASSERT_TRUE(m_kPaper->HasNews());
    ASSERT_EQ(m_kPaper->GetItemCount(), 1u);
    ZrSceneGraphNode* panel = m_kPaper->GetItem(0).m_kModel->GetSceneGraphRoot();
    // The sequence stood the panel on the volume.
    EXPECT_NEAR(panel->GetLocalTranslation().m_fX, volume.m_fX, 1e-4f);
    EXPECT_NEAR(panel->GetLocalTranslation().m_fY, volume.m_fY, 1e-4f);
    EXPECT_NEAR(panel->GetLocalTranslation().m_fZ, volume.m_fZ, 1e-4f);
    panel->GetEngineObject()->Update(0.0f);
    // The placement reads the panel's size from its pick boxes, held by the model's collision object: built here.
    ASSERT_NE(m_kPaper->GetItem(0).m_kModel->GetSceneGraph()->GetCollisionObject(true), nullptr);
    // The overlays' pass draws the 3D movies while an overlay shows, as the cursor always does in the game: a
    // stand-in, empty movie.
    WriteFile(Work() / "Flash/Cursor.gfx", R"(<movie width="4" height="4" fps="30"></movie>)");
    ZrFlashOverlayMovie* cursor = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash/Cursor.swf"), 0);
    ASSERT_NE(cursor, nullptr);
    cursor->SetVisible(true);
    // The screen's size, as the game's window hands it to the 3D interfaces.
    m_kPaper->SetWindowSize(1280, 720, 1280.0f / 720.0f);
    ZrFlashManager::Get()->SetCamera(camera.Get());
    // The game's step order: the movies placed from the camera, then advanced (which marks them for drawing).
    for (int i = 0; i < 3; ++i) {
        ZrFlashManager::Get()->Update3DMovies(camera.Get());
        Pass();
    }

    // A movie point (u, v) of the 1280 x 720 stage lies on the panel's plane: the node at the top edge's middle,
    // the movie's x along the node's x and its y down the node's -z, 1.6 / 1280 units a pixel.
    auto world = [&](f32 u, f32 v) {
        const f32 x = -0.8f + u * 1.6f / 1280.0f, z = -v * 0.9f / 720.0f;
        return ZrVec3(volume.m_fX + turn[0] * x + turn[2] * z, volume.m_fY + turn[3] * x + turn[5] * z,
                      volume.m_fZ + turn[6] * x + turn[8] * z);
    };
    f32 view[16], projection[16];
    ZrFlashManager::ComputeCameraMatrices(camera.Get(), view, projection);
    auto pixel = [&](const ZrVec3& p, f32& sx, f32& sy) {
        const f32 in[4] = {p.m_fX, p.m_fY, p.m_fZ, 1.0f};
        f32 eyeSpace[4] = {}, clip[4] = {};
        for (u32 c = 0; c < 4; ++c)
            for (u32 r = 0; r < 4; ++r)
                eyeSpace[c] += in[r] * view[r * 4 + c];
        for (u32 c = 0; c < 4; ++c)
            for (u32 r = 0; r < 4; ++r)
                clip[c] += eyeSpace[r] * projection[r * 4 + c];
        sx = (clip[0] / clip[3] + 1.0f) * 0.5f * 1280.0f;
        sy = (1.0f - clip[1] / clip[3]) * 0.5f * 720.0f;
    };
    // The title label (60, 150, 1160 x 50) on the screen.
    f32 left = 0, top = 0, right = 0, bottom = 0;
    pixel(world(60.0f, 150.0f), left, top);
    pixel(world(1220.0f, 200.0f), right, bottom);
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    ASSERT_TRUE(left >= 0 && right <= 1280 && top >= 0 && bottom <= 720) << left << " " << right << " " << top << " " << bottom;
    const f32 scale = (right - left) / 1160.0f;

    ZrFlashMovie* flashMovie = m_kPaper->GetItem(0).m_kMovie->GetFlashMovie();
    ASSERT_NE(flashMovie, nullptr);
    EXPECT_TRUE(flashMovie->IsVisible());
    EXPECT_FALSE(flashMovie->IsSuppressed());
    EnPointer<EnPixelData> picture = Frame("newspaper_panel_projected.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The panel's four corners stand where the volume puts them, inside the picture: the paper just inside each,
    // the grounds' clear colour just outside.
    for (const auto& [u, v, du, dv] : {std::array<f32, 4>{0, 0, -1, -1}, std::array<f32, 4>{1280, 0, 1, -1},
                                       std::array<f32, 4>{0, 720, -1, 1}, std::array<f32, 4>{1280, 720, 1, 1}}) {
        f32 cx = 0, cy = 0;
        pixel(world(u, v), cx, cy);
        ASSERT_TRUE(cx > 4 && cx < 1276 && cy > 4 && cy < 716)
            << "corner " << u << "," << v << " at " << cx << "," << cy;
        const u32 ix = static_cast<u32>(cx - 3.0f * du), iy = static_cast<u32>(cy - 3.0f * dv);
        const u32 ox = static_cast<u32>(cx + 3.0f * du), oy = static_cast<u32>(cy + 3.0f * dv);
        EXPECT_TRUE(PixelIs(picture.Get(), ix, iy, 0xECE6D6)) << "inside corner " << u << "," << v;
        EXPECT_FALSE(PixelIs(picture.Get(), ox, oy, 0xECE6D6)) << "outside corner " << u << "," << v;
    }
    // The strip's own colour beside the text, at the label's right end.
    const u32 x0 = static_cast<u32>(std::ceil(left)), x1 = static_cast<u32>(right);
    const u32 y0 = static_cast<u32>(std::ceil(top)), y1 = static_cast<u32>(bottom);
    const u32 strip = PixelAt(picture.Get(), x1 - 2, (y0 + y1) / 2);
    u32 first = 0, last = 0;
    ASSERT_TRUE(InkedColumns(picture.Get(), x0, x1, y0, y1, strip, first, last)) << "no title ink on the panel";
    const f32 inked = static_cast<f32>(last + 1 - first);
    const f32 expected = static_cast<f32>(InkWidth(U"Riverside run riot", 28)) * scale;
    EXPECT_LE(std::abs(inked - expected), scale + 1.0f)
        << "inked " << first << ".." << last << ", FreeType's ink " << expected << " at scale " << scale;
    // The ink is the title style's text colour (#F2F5F7) at its brightest.
    auto sum = [](u32 p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    u32 brightest = 0;
    for (u32 x = first; x <= last; ++x)
        for (u32 y = y0; y < y1; ++y)
            if (sum(PixelAt(picture.Get(), x, y)) > sum(brightest))
                brightest = PixelAt(picture.Get(), x, y);
    for (u32 shift : {16u, 8u, 0u})
        EXPECT_LE(std::abs(int(brightest >> shift & 0xFF) - int(0xF2F5F7u >> shift & 0xFF)), 12) << std::hex << brightest;
    m_kPaper->Close();
    ZrFlashManager::Get()->DestroyMovie(cursor);
    Pass();
    for (ZrSceneObject* object : streamed)
        level->Detach(object);
    level->Detach(camera.Get());
}
