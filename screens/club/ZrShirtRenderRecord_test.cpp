// ZrShirtRenderRecord tests: a squad without captain formats "0xFFFFFFFF"; the reset callback registers only with
// the Direct3D 9 renderer, a device reset drops the targets and has the screen load its shirts again; without
// multisampling no second buffer is made, with it the shirt is drawn into a multisampled buffer and copied into the
// texture; objects of other classes are reported; the screen's bundled movie takes both shirts as its images, again
// after a device reset and for another club; on the OpenGL device each kit's shirt is drawn into its 256 x 256
// texture in its colour, opaque on the clear colour also after a draw that masked the alpha channel, the bundled
// shirt in the kit's two colours, and the screen's movie shows both shirts once its loading panel goes.
#include "screens/club/ZrShirtRenderRecord.h"

#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "game/app/ZrAppScreensModule.h"
#include "app/ZrRendererManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiWindow.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const SHIRT_SCENE = R"(<stream>
<object class="ZrCamera" name="ShirtCamera"><translation value="-5 0 0"/>
  <scene_object><frustum left="-0.5" right="0.5" top="0.5" bottom="-0.5" near="1" far="100" ortho="false"/>
  </scene_object></object>
<object class="ZrEntity" name="Shirt_${playerRowId}"><scene_object class="ZrModel">
  <scene_graph class="ZrSceneGraph" esf="ShirtKits.esf" root="Kit${teamKit}"/></scene_object></object>
</stream>)";

class ZrShirtRenderTest : public ZrBakeDeviceFixture
{
protected:
    bool StartShirts(bool gl)
    {
        if (!Start(gl))
            return false;
        ZrLibraryModule::Start(GetApplicationModule());
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "ShirtKits.esf", Work() / "ShirtKits.esf",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Shirt.xml", SHIRT_SCENE);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return true;
    }
    // The Flash manager and the screen's bundled layout and movie.
    void StartMovies()
    {
        ZrLibraryModule::Start(ZrGuiModule::Get());
        ZrTestWriteGuiFonts(Work());
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/GuiClubInformation.gfx", "Flash/Gui/GuiClubInformation.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create());
        m_bMovies = true;
    }
    void TearDown() override
    {
        ZrSettings::SetBoolUnsafe("ZR_CLUB_INFO_SHIRT_MULTISAMPLING", true);
        if (m_kInfo && m_bMovies)
            m_kInfo->Detach();
        m_kInfo = nullptr;
        if (m_bMovies) {
            ZrFlashManager::Destroy();
            ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        }
        ZrBakeDeviceFixture::TearDown();
    }
    // A screen without a level or a squad, its shirts loaded (inline without workers).
    ZrGuiInterfaceClubInfo* Screen()
    {
        m_kInfo = new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef{0, 0});
        m_kInfo->StartShirts();
        Wait();
        return m_kInfo.Get();
    }
    void Wait()
    {
        for (u32 round = 0; !m_kInfo->AreShirtsLoaded() && round < 20000; ++round)
            ZrSleep(1);
    }
    ZrRefPtr<ZrGuiInterfaceClubInfo> m_kInfo;
    bool m_bMovies = false;
};

// The season rows, set up beside the device fixture.
class ShirtClubs : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    // Two clubs of one nation's league.
    void MakeTwo(u32* first, u32* second)
    {
        const u32 nation = m_pData->GetNationsTable()->CreateRow().m_uRecord;
        const u32 league = AddDivision(1);
        ZrDivisionsDataTable::SetNation(league, ZrDbRowRef::FromRecord(nation));
        ZrDivisionsDataTable::SetGameDivision(league, 1);
        u32* const squads[2] = {first, second};
        for (u32* squad : squads) {
            *squad = AddSquad(squad == first ? u"Ashford" : u"Brackwater");
            ZrSquadsDataTable::SetNation(*squad, ZrDbRowRef::FromRecord(nation));
            Enter(league, *squad);
        }
    }
};
} // namespace

TEST(ZrShirtRowId, ASquadWithoutCaptainFormatsMinusOne)
{
    EXPECT_EQ(ZrGuiInterfaceClubInfo::FormatCaptainRowId(ZrDbRowRef{0, 0}), ZrString16(u"0xFFFFFFFF"));
}

TEST_F(ZrShirtRenderTest, AResetDropsTheTargetsAndLoadsTheShirtsAgain)
{
    ASSERT_TRUE(StartShirts(false));
    ZrGuiInterfaceClubInfo* info = Screen();
    ZrShirtRenderRecord* home = info->GetShirtRecord(0);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->GetResetCallbackIndex(), ZrShirtRenderRecord::NO_CALLBACK);
    auto* renderer = static_cast<EnDX9Renderer*>(EnRenderer::GetRenderer());
    EXPECT_TRUE(renderer->HasResetNotificationFunc(&ZrShirtRenderRecord::OnDeviceReset, home));
    ASSERT_TRUE(home->GetLoadJob().IsLoaded());
    // The parameters the shirt file reads.
    ZrString16 kit, row;
    ASSERT_TRUE(home->GetLoadJob().GetParameters()->GetParam(ZrConstString8("teamKit"), &kit, nullptr));
    ASSERT_TRUE(home->GetLoadJob().GetParameters()->GetParam(ZrConstString8("playerRowId"), &row, nullptr));
    EXPECT_EQ(kit, ZrString16(u"0"));
    EXPECT_EQ(row, ZrString16(u"0xFFFFFFFF"));
    EXPECT_FALSE(home->Render(nullptr, ZrString8("HomeTeamShirt.png"))) << "drawn, but no movie takes it";
    ASSERT_NE(home->GetTexture(), nullptr);
    EXPECT_EQ(home->GetTexture()->GetWidth(), 256u);
    ASSERT_NE(home->GetRenderTarget(), nullptr);
    info->CheckShirtsReady();
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));

    // The device's reset: before it the targets go, after it new shirt tasks run.
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(home->GetTexture(), nullptr);
    EXPECT_EQ(home->GetRenderTarget(), nullptr);
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_RELOADING));
    Wait();
    info->CheckShirtsReady();
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));

    // The record leaves the renderer's lists with it.
    m_kInfo = nullptr;
    EXPECT_FALSE(renderer->HasResetNotificationFunc(&ZrShirtRenderRecord::OnDeviceReset, home));
}

TEST_F(ZrShirtRenderTest, TheScreensMovieShowsBothShirtsAndTakesThemAgainAfterAReset)
{
    ASSERT_TRUE(StartShirts(false));
    StartMovies();
    m_kInfo = new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef{0, 0});
    ASSERT_TRUE(m_kInfo->Initialise());
    for (u32 round = 0; m_kInfo->GetStatus() != ZrGuiInterface::LOADED && round < 20000; ++round)
        ZrSleep(1);
    ASSERT_EQ(m_kInfo->GetStatus(), ZrGuiInterface::LOADED);
    m_kInfo->MarkCompleted();
    ZrGuiWidget* loading = m_kInfo->GetLoadedMovie()->GetWindow()->FindChild(ZrString8("shirtLoadingPanel"));
    ASSERT_NE(loading, nullptr);
    Wait();
    m_kInfo->CheckShirtsReady();
    EXPECT_EQ(m_kInfo->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));
    EXPECT_FALSE(loading->IsVisible());
    // Each kit drawn once, its texture the movie's image of that name.
    for (u32 kit = 0; kit < 2; ++kit) {
        SCOPED_TRACE(kit);
        ZrShirtRenderRecord* record = m_kInfo->GetShirtRecord(kit);
        EXPECT_EQ(record->GetRenderCount(), 1u);
        EXPECT_NE(record->GetTexture(), nullptr);
        EXPECT_TRUE(record->IsImageShown());
    }

    // A reset drops both textures; the reloaded shirts are drawn into new ones that the movie takes again.
    ASSERT_TRUE(static_cast<EnDX9Renderer*>(EnRenderer::GetRenderer())->ResetDevice());
    for (u32 kit = 0; kit < 2; ++kit) {
        EXPECT_EQ(m_kInfo->GetShirtRecord(kit)->GetTexture(), nullptr) << kit;
        EXPECT_FALSE(m_kInfo->GetShirtRecord(kit)->IsImageShown()) << kit;
    }
    Wait();
    m_kInfo->CheckShirtsReady();
    EXPECT_EQ(m_kInfo->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));
    for (u32 kit = 0; kit < 2; ++kit) {
        SCOPED_TRACE(kit);
        ZrShirtRenderRecord* record = m_kInfo->GetShirtRecord(kit);
        EXPECT_EQ(record->GetRenderCount(), 2u);
        EXPECT_TRUE(record->IsImageShown());
        ASSERT_NE(record->GetTexture(), nullptr);
        EXPECT_EQ(record->GetTexture()->GetWidth(), 256u);
    }
    // A movie without the image refuses the shirt, and says so.
    const u32 warned = CountLogged(ZrLogger::WARNING, "ZrShirtRenderRecord::Render: the movie has no image");
    ZrShirtRenderRecord* home = m_kInfo->GetShirtRecord(0);
    EXPECT_FALSE(home->Render(m_kInfo->GetLoadedMovie()->GetFlashMovie(), ZrString8("ThirdShirt.png")));
    EXPECT_FALSE(home->IsImageShown());
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "ZrShirtRenderRecord::Render: the movie has no image"), warned + 1);
}

TEST_F(ZrShirtRenderTest, AnotherClubsShirtsReachTheScreensMovieToo)
{
    ASSERT_TRUE(StartShirts(false));
    StartMovies();
    ShirtClubs world;
    world.Start();
    u32 first = 0, second = 0;
    world.MakeTwo(&first, &second);
    m_kInfo = new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(first));
    ASSERT_TRUE(m_kInfo->Initialise());
    for (u32 round = 0; m_kInfo->GetStatus() != ZrGuiInterface::LOADED && round < 20000; ++round)
        ZrSleep(1);
    m_kInfo->MarkCompleted();
    Wait();
    m_kInfo->CheckShirtsReady();
    m_kInfo->SetSquad(ZrDbRowRef::FromRecord(second));
    EXPECT_EQ(m_kInfo->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_RELOADING));
    Wait();
    m_kInfo->CheckShirtsReady();
    EXPECT_EQ(m_kInfo->GetShirtSquad(), ZrDbRowRef::FromRecord(second));
    for (u32 kit = 0; kit < 2; ++kit) {
        EXPECT_EQ(m_kInfo->GetShirtRecord(kit)->GetRenderCount(), 2u) << kit;
        EXPECT_TRUE(m_kInfo->GetShirtRecord(kit)->IsImageShown()) << kit;
    }
    m_kInfo->Detach();
    m_kInfo = nullptr;
    world.Stop();
}

TEST_F(ZrShirtRenderTest, WithoutMultisamplingNoSecondBufferIsMade)
{
    ASSERT_TRUE(StartShirts(false));
    ZrSettings::SetBoolUnsafe("ZR_CLUB_INFO_SHIRT_MULTISAMPLING", false);
    ZrShirtRenderRecord* away = Screen()->GetShirtRecord(1);
    ASSERT_NE(away, nullptr);
    away->Render(nullptr, ZrString8("AwayTeamShirt.png"));
    ASSERT_NE(away->GetTexture(), nullptr);
    EXPECT_EQ(away->GetTexture()->GetBuffer()->GetRendererData()->GetMultiSample(), En2DBuffer::MULTISAMPLE_NONE);
    EXPECT_EQ(away->GetMultisampledBuffer(), nullptr);
}

TEST_F(ZrShirtRenderTest, WithMultisamplingTheShirtIsDrawnIntoItsOwnBufferAndCopiedIntoTheTexture)
{
    ASSERT_TRUE(StartShirts(false));
    ZrShirtRenderRecord* home = Screen()->GetShirtRecord(0);
    ASSERT_NE(home, nullptr);
    IDirect3DDevice9* device = static_cast<EnDX9Renderer*>(EnRenderer::GetRenderer())->GetD3DDevice();
    const u32 copies = ZrD3D9CountCalls(device, ZR_D3D9_CALL_STRETCH_RECT);
    home->Render(nullptr, ZrString8("HomeTeamShirt.png"));
    ASSERT_NE(home->GetTexture(), nullptr);
    EXPECT_EQ(home->GetTexture()->GetBuffer()->GetRendererData()->GetMultiSample(), En2DBuffer::MULTISAMPLE_NONE);
    ASSERT_NE(home->GetMultisampledBuffer(), nullptr);
    EXPECT_EQ(home->GetMultisampledBuffer()->GetRendererData()->GetMultiSample(), ZrShirtRenderRecord::MULTISAMPLE_ON);
    EXPECT_EQ(home->GetMultisampledBuffer()->GetWidth(), 256u);
    EXPECT_EQ(home->GetRenderTarget()->GetBuffer(0), home->GetMultisampledBuffer()) << "drawn into the buffer";
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_STRETCH_RECT), copies + 1) << "then copied into the texture";
    // A second drawing reuses the buffer; a device without the mode makes none.
    En2DBuffer* buffer = home->GetMultisampledBuffer();
    home->Render(nullptr, ZrString8("HomeTeamShirt.png"));
    EXPECT_EQ(home->GetMultisampledBuffer(), buffer);
    const EnPixelFormat* format = home->GetTexture()->GetBuffer()->GetRendererData()->GetPixelFormat();
    ASSERT_NE(format, nullptr);
    EnPointer<En2DBuffer> made(ZrShirtRenderRecord::CreateMultisampledBuffer(64, 64, *format, 0x400));
    EXPECT_TRUE(made);
    ZrD3D9GetHooks().m_uMaxMultisample = 2;
    EnPointer<En2DBuffer> refused(ZrShirtRenderRecord::CreateMultisampledBuffer(64, 64, *format, 0x400));
    EXPECT_FALSE(refused);
    ZrD3D9GetHooks().m_uMaxMultisample = 16;
}

TEST_F(ZrShirtRenderTest, AFailedLoadDrawsNothingAndObjectsOfOtherClassesAreReported)
{
    ASSERT_TRUE(StartShirts(false));
    WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Shirt.xml",
              R"(<stream><object class="ZrObject" name="Stray"/></stream>)");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrShirtRenderRecord* home = Screen()->GetShirtRecord(0);
    ASSERT_TRUE(home->GetLoadJob().IsLoaded());
    home->Render(nullptr, ZrString8("HomeTeamShirt.png"));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrGuiInterfaceClubInfo::InternalInit error: object \"Stray\" has invalid "
                                           "type (\"ZrObject\")\n"),
              1);
    std::filesystem::remove(Work() / "Character" / "Player" / "Common" / "XML" / "Shirt.xml");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrShirtRenderRecord* missing = Screen()->GetShirtRecord(1);
    EXPECT_FALSE(missing->GetLoadJob().IsLoaded());
    EXPECT_FALSE(missing->Render(nullptr, ZrString8("AwayTeamShirt.png")));
    EXPECT_EQ(missing->GetTexture(), nullptr);
}

TEST_F(ZrShirtRenderTest, EachKitsShirtIsDrawnInItsColourOnTheClearColour)
{
    if (!StartShirts(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrGuiInterfaceClubInfo* info = Screen();
    struct Row
    {
        u32 m_uKit;
        u8 m_auColour[3];
        const char* m_pShot;
    };
    const Row rows[] = {{0, {204, 26, 26}, "shirt_home.png"}, {1, {26, 51, 230}, "shirt_away.png"}};
    EnDX9RenderStateCache* states = static_cast<EnDX9Renderer*>(EnRenderer::GetRenderer())->GetRenderStateCache();
    ASSERT_NE(states, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_uKit);
        ZrShirtRenderRecord* record = info->GetShirtRecord(row.m_uKit);
        ASSERT_TRUE(record->GetLoadJob().IsLoaded());
        // The device as a bake without alpha leaves it: the alpha channel masked.
        states->SetRenderState(D3DRS_COLORWRITEENABLE, 0x7);
        record->Render(nullptr, ZrString8("Shirt.png"));
        ASSERT_NE(record->GetTexture(), nullptr);
        EnPointer<EnPixelData> pixels = ZrTextureBakerManager::Get()->GetRenderedPixelData(record->GetTexture());
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->GetWidth(0), 256u);
        // The read-back is BGRA.
        auto at = [&](u32 x, u32 y, u32 c) { return Texel(pixels, 0, x, y, c); };
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
            std::vector<u8> rgba(256 * 256 * 4);
            for (u32 y = 0; y < 256; ++y)
                for (u32 x = 0; x < 256; ++x)
                    for (u32 c = 0; c < 4; ++c)
                        rgba[(y * 256 + x) * 4 + c] = c == 3 ? 255 : at(x, y, c);
            ZrTestPng::Write(std::string(dir) + "/" + row.m_pShot, 256, 256, rgba);
        }
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(at(128, 140, c), row.m_auColour[c], 2) << c;
        EXPECT_EQ(at(128, 140, 3), 255) << "the shirt is opaque in its movie";
        for (u32 c = 0; c < 4; ++c)
            EXPECT_EQ(at(3, 3, c), 0) << c;
    }
}

TEST_F(ZrShirtRenderTest, TheBundledShirtSceneDrawsBothKitsWhole)
{
    if (!StartShirts(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    const std::filesystem::path models = Work() / "Character" / "Player" / "Common" / "Models";
    std::filesystem::create_directories(models);
    std::filesystem::copy_file(std::filesystem::path(BTV_GAMEDATA_BUILD_DIR) / "Character/Player/Common/Models/Shirt.esf",
                               models / "Shirt.esf", std::filesystem::copy_options::overwrite_existing);
    WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Shirt.xml",
              ReadFile(std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Character/Player/Common/XML/Shirt.xml"));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGuiInterfaceClubInfo* info = Screen();
    // Each kit's two colours (as 8-bit channels), as the screen gives them from the squad's kits.
    const u8 colours[2][2][3] = {{{200, 30, 40}, {250, 220, 20}}, {{20, 60, 210}, {240, 240, 240}}};
    for (u32 kit = 0; kit < 2; ++kit) {
        SCOPED_TRACE(kit);
        ZrShirtRenderRecord* record = info->GetShirtRecord(kit);
        ASSERT_TRUE(record->GetLoadJob().IsLoaded());
        const auto colour = [&](u32 part) {
            return ZrColor(colours[kit][part][0] / 255.0f, colours[kit][part][1] / 255.0f,
                           colours[kit][part][2] / 255.0f);
        };
        record->SetKitColours(colour(0), colour(1));
        record->Render(nullptr, ZrString8("Shirt.png"));
        ASSERT_NE(record->GetTexture(), nullptr);
        EnPointer<EnPixelData> pixels = ZrTextureBakerManager::Get()->GetRenderedPixelData(record->GetTexture());
        ASSERT_TRUE(pixels);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
            std::vector<u8> rgba(256 * 256 * 4);
            for (u32 y = 0; y < 256; ++y)
                for (u32 x = 0; x < 256; ++x)
                    for (u32 c = 0; c < 4; ++c)
                        rgba[(y * 256 + x) * 4 + c] = c == 3 ? 255 : Texel(pixels, 0, x, y, c);
            ZrTestPng::Write(std::string(dir) + (kit ? "/shirt_bundled_away.png" : "/shirt_bundled_home.png"), 256, 256,
                             rgba);
        }
        // Opaque at the body's centre, transparent in the corners and beside the body under the sleeves.
        EXPECT_EQ(Texel(pixels, 0, 128, 150, 3), 255);
        EXPECT_EQ(Texel(pixels, 0, 2, 2, 3), 0);
        EXPECT_EQ(Texel(pixels, 0, 20, 200, 3), 0);
        // The body in the kit's main colour, both sleeves (1.2 m either side, 0.5 m up: 64 px a metre) in its
        // second.
        const struct
        {
            u32 m_uX, m_uY, m_uPart;
        } samples[] = {{128, 128, 0}, {128, 180, 0}, {51, 96, 1}, {205, 96, 1}};
        for (const auto& sample : samples)
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(Texel(pixels, 0, sample.m_uX, sample.m_uY, c), colours[kit][sample.m_uPart][c], 2)
                    << sample.m_uX << "," << sample.m_uY << " channel " << c;
    }
}

TEST_F(ZrShirtRenderTest, TheClubInformationMovieShowsBothShirtsOnceItsLoadingPanelGoes)
{
    if (!StartShirts(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    StartMovies();
    ZrGuiInterfaceClubInfo* info = Screen();
    // The 1280 x 720 stage over the top 320 x 180 of the window: a quarter of its pixels.
    ZrFlashOverlayMovie* movie = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash/GuiClubInformation.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, 320, 180, 1.0f, 0, 320, 240, 320.0f / 240.0f);
    movie->SetVisible(true);
    for (u32 kit = 0; kit < 2; ++kit)
        ASSERT_TRUE(info->GetShirtRecord(kit)->Render(movie, ZrString8(kit ? "AwayTeamShirt.png" : "HomeTeamShirt.png")))
            << kit;
    auto* renderer = static_cast<EnDX9Renderer*>(EnRenderer::GetRenderer());
    const auto frame = [&](const char* shot) {
        ZrFlashManager::Get()->Update(false);
        renderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(renderer->BeginFrame());
        EXPECT_TRUE(renderer->BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(), EnRenderer::CLEAR_ALL));
        EnPointer<ZrRenderPass> hud(new ZrRenderPass("HUD"));
        hud->AddClick(ZrFlashManager::Get()->GetBridge()->GetOverlayClick());
        hud->Render();
        EnPointer<EnPixelData> picture(renderer->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR")) {
            EXPECT_TRUE(renderer->SaveScreenShot((std::string(dir) + "/" + shot).c_str(), 1));
        }
        EXPECT_TRUE(renderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(renderer->EndFrame());
        EXPECT_TRUE(renderer->DisplayFrame());
        return picture;
    };
    // Bytes B, G, R, X; within 3/255 of the shirt's colour.
    const auto near = [](const EnPixelData* picture, u32 x, u32 y, const u8 (&rgb)[3]) {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return std::abs(p[2] - rgb[0]) <= 3 && std::abs(p[1] - rgb[1]) <= 3 && std::abs(p[0] - rgb[2]) <= 3;
    };
    // The middle of each shirt's body (texel 128, 140): the home shirt's image at stage (910, 90), the away one's at
    // (1070, 90), each 160 x 160.
    const struct
    {
        u32 m_uX, m_uY;
        u8 m_auColour[3];
    } shirts[] = {{247, 44, {204, 26, 26}}, {287, 44, {26, 51, 230}}};
    EnPointer<EnPixelData> covered = frame("club_info_shirts_loading.png");
    ASSERT_TRUE(covered);
    for (const auto& shirt : shirts)
        EXPECT_FALSE(near(covered, shirt.m_uX, shirt.m_uY, shirt.m_auColour)) << "the loading panel covers it";
    movie->Lock();
    const bool hidden = movie->GetView()->SetVariable("ClubInformation.shirtLoadingPanel._visible",
                                                      ZrFxValue::Bool(false), ZrFxMovieView::SET_TYPED);
    movie->Unlock();
    ASSERT_TRUE(hidden);
    EnPointer<EnPixelData> shown = frame("club_info_shirts.png");
    ASSERT_TRUE(shown);
    for (const auto& shirt : shirts)
        EXPECT_TRUE(near(shown, shirt.m_uX, shirt.m_uY, shirt.m_auColour)) << shirt.m_uX;
}
