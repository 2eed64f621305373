// Kit-editor page base tests: which object each page shows as pages open and close one after another, the forced
// hidden logo, the camera framing, the viewport text and the palette services; the menu handing its objects over.
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrScreenSpaceCameraController.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/ZrKitEditorTestScript.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestLanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Page = ZrGuiMainMenuKitEditorSubWindow;

class KitEditorPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kMenu = new ZrGuiMainMenu();
        m_kPlayer = new ZrKitEditorPlayerEntity();
        ASSERT_TRUE(m_kPlayer->AttachToLevel());
        m_kLogo = new ZrKitEditorLogoEntity();
        ASSERT_TRUE(m_kLogo->AttachToLevel());
        m_kController = new ZrScreenSpaceCameraController();
    }
    void TearDown() override
    {
        ZrSettings::SetBoolUnsafe("ZR_KIT_EDITOR_LOGO_FORCE_HIDE", false);
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_SELECT_COLORS", ZrString8(""));
    }
    // A player page that shows the crest beside the footballer, as the team hub does.
    class CrestPage : public Page
    {
    public:
        using Page::Page;
        bool ShowsCrestBesideThePlayer() const override { return true; }
    };
    // A page of the kind with its mode, handed the entities and the controller as the menu manager does.
    Page* AddPage(u32 kind, i32 mode, bool crest = false)
    {
        m_kPages.emplace_back(crest ? new CrestPage(m_kMenu.Get(), 6, mode) : new Page(m_kMenu.Get(), 6, mode));
        Page* page = m_kPages.back().get();
        EXPECT_TRUE(m_kMenu->SetSubWindow(kind, page));
        page->SetKitEditorPlayerEntity(m_kPlayer.Get());
        page->SetKitEditorLogoEntity(m_kLogo.Get());
        page->SetCameraController(m_kController.Get());
        return page;
    }
    // The menu's switch: the next kind becomes current, the old page closes, then the new one opens.
    void Switch(Page* from, u32 toKind)
    {
        m_kMenu->SetCurrentSubWindowIndex(toKind);
        if (from)
            from->Close(0, false);
        static_cast<Page*>(m_kMenu->GetSubWindow(toKind))->Open(0, false);
    }
    ZrKitEditorPlayerEntityComponent* PlayerComponent() { return m_kPlayer->GetKitEditorComponent(); }
    ZrKitEditorLogoEntityComponent* LogoComponent() { return m_kLogo->GetLogoComponent(); }

    ZrKitEditorTestScriptScope m_kScript;
    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrKitEditorLogoEntity> m_kLogo;
    ZrRefPtr<ZrScreenSpaceCameraController> m_kController;
    std::vector<std::unique_ptr<Page>> m_kPages;
};
} // namespace

TEST_F(KitEditorPageTest, APlayerPageAfterAPlayerPageKeepsThePlayerShown)
{
    ASSERT_NE(LogoComponent(), nullptr);
    Page* squad = AddPage(16, Page::MODE_PLAYER);
    Page* team = AddPage(17, Page::MODE_PLAYER);
    Switch(nullptr, 16);
    EXPECT_EQ(squad->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), m_kPlayer.Get());
    EXPECT_EQ(m_kController->GetSnapCount(), 1u) << "the first show jumps the camera";
    m_kMenu->SetCurrentSubWindowIndex(17);
    squad->Close(0, false);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested()) << "no hide between two player pages";
    team->Open(0, false);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetSnapCount(), 1u) << "already shown: no jump";
    EXPECT_FALSE(LogoComponent()->IsShowRequested());
}

TEST_F(KitEditorPageTest, APlayerPageThenALogoPageHidesThePlayerAndShowsTheLogo)
{
    Page* kit = AddPage(23, Page::MODE_PLAYER);
    AddPage(20, Page::MODE_LOGO);
    Page* name = AddPage(19, Page::MODE_NONE);
    Switch(nullptr, 23);
    Switch(kit, 20);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), m_kLogo.Get());
    // A page that shows neither hides the logo; a page of another class counts as showing neither.
    Switch(static_cast<Page*>(m_kMenu->GetSubWindow(20)), 19);
    EXPECT_FALSE(LogoComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), nullptr);
    ZrGuiMainMenuSubWindow plain(m_kMenu.Get(), 2);
    m_kMenu->SetSubWindow(5, &plain);
    Switch(nullptr, 23);
    m_kMenu->SetCurrentSubWindowIndex(5);
    kit->Close(0, true);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested());
    m_kMenu->SetSubWindow(5, nullptr);
    (void)name;
}

// The hub shows the crest beside the footballer, framed with him: the crest stays from the hub to a crest page and
// back, and goes on a kit page and on a page that shows neither.
TEST_F(KitEditorPageTest, APageShowingTheCrestBesideThePlayerShowsBothAndHandsTheCrestOnToACrestPage)
{
    Page* hub = AddPage(18, Page::MODE_PLAYER, true);
    Page* kit = AddPage(23, Page::MODE_PLAYER);
    Page* crest = AddPage(20, Page::MODE_LOGO);
    AddPage(19, Page::MODE_NONE);
    EXPECT_TRUE(hub->ShowsLogo());
    EXPECT_FALSE(kit->ShowsLogo());
    EXPECT_TRUE(crest->ShowsLogo());
    Switch(nullptr, 18);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), m_kPlayer.Get()) << "the camera frames the footballer";
    Switch(hub, 23);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_FALSE(LogoComponent()->IsShowRequested()) << "the kit page shows no crest";
    Switch(kit, 18);
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    Switch(hub, 20);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), m_kLogo.Get());
    Switch(crest, 18);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(LogoComponent()->IsShowRequested()) << "back on the hub the crest stays";
    EXPECT_EQ(m_kController->GetTarget(), m_kPlayer.Get());
    Switch(hub, 19);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested());
    EXPECT_FALSE(LogoComponent()->IsShowRequested());
    // A forced hidden logo is not shown beside him either.
    ZrSettings::SetBoolUnsafe("ZR_KIT_EDITOR_LOGO_FORCE_HIDE", true);
    Switch(static_cast<Page*>(m_kMenu->GetSubWindow(19)), 18);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_FALSE(LogoComponent()->IsShowRequested());
}

// The menu's own switch closes a page while it is still the current one, the next pending: the next page's mode
// decides (a club page followed by the nation page left the footballer standing there).
TEST_F(KitEditorPageTest, TheMenusSwitchHidesWhatTheNextPageDoesNotShow)
{
    AddPage(16, Page::MODE_PLAYER);
    AddPage(15, Page::MODE_NONE);
    AddPage(18, Page::MODE_PLAYER, true);
    AddPage(20, Page::MODE_LOGO);
    m_kMenu->ServeRequest(16);
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 16u);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    m_kMenu->ServeRequest(15);
    EXPECT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 15u);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested()) << "the nation page shows no footballer";
    m_kMenu->ServeRequest(18);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    m_kMenu->ServeRequest(20);
    EXPECT_FALSE(PlayerComponent()->IsShowRequested()) << "the crest page shows the crest alone";
    EXPECT_TRUE(LogoComponent()->IsShowRequested());
    m_kMenu->ServeRequest(16);
    EXPECT_TRUE(PlayerComponent()->IsShowRequested());
    EXPECT_FALSE(LogoComponent()->IsShowRequested()) << "the club page shows no crest";
}

TEST_F(KitEditorPageTest, AForcedHiddenLogoIsNeverShownButStillFramed)
{
    ZrSettings::SetBoolUnsafe("ZR_KIT_EDITOR_LOGO_FORCE_HIDE", true);
    AddPage(21, Page::MODE_LOGO);
    Switch(nullptr, 21);
    EXPECT_FALSE(LogoComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), m_kLogo.Get());
    EXPECT_EQ(m_kController->GetSnapCount(), 0u);
}

// While the page is open a new entity is shown at once, the one it replaces hidden.
TEST_F(KitEditorPageTest, AnEntityHandedToAnOpenPageIsShownAndTheOldOneHidden)
{
    Page* page = AddPage(26, Page::MODE_PLAYER);
    Switch(nullptr, 26);
    ZrRefPtr<ZrKitEditorPlayerEntity> other = new ZrKitEditorPlayerEntity();
    ASSERT_TRUE(other->AttachToLevel());
    page->SetKitEditorPlayerEntity(other.Get());
    EXPECT_FALSE(PlayerComponent()->IsShowRequested());
    EXPECT_TRUE(other->GetKitEditorComponent()->IsShowRequested());
    EXPECT_EQ(m_kController->GetTarget(), other.Get());
    page->SetKitEditorPlayerEntity(nullptr);
    EXPECT_FALSE(other->GetKitEditorComponent()->IsShowRequested());
    page->Shutdown();
    EXPECT_EQ(page->GetPlayerComponent(), nullptr);
    EXPECT_EQ(page->GetScreenSpaceController(), nullptr);
}

// The framing of the page's object: screen position, depth and the orientation from (-pi/2, -pi/2, 0), the camera's
// own rest: it looks along +y at the kit scene's footballer, who stands up the z axis facing -y.
TEST_F(KitEditorPageTest, TheCameraFramesTheObjectFromItsSettings)
{
    ASSERT_TRUE(ZrSettings::SetVec3("ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS", ZrSettings::RIGHTS_CONFIG, ZrVec3(0.7f, 0.4f, 6.0f)));
    AddPage(18, Page::MODE_PLAYER);
    Switch(nullptr, 18);
    EXPECT_FLOAT_EQ(m_kController->GetScreenX(), 0.7f) << "k is 1 without a movie and a renderer";
    EXPECT_FLOAT_EQ(m_kController->GetScreenY(), 0.4f);
    EXPECT_FLOAT_EQ(m_kController->GetScale(), 6.0f);
    ZrMat3 expected;
    expected.FromEulerXYZ(-3.14159265359f / 2.0f, -3.14159265359f / 2.0f, 0.0f);
    // Columns: the view +y, the up +z, the right +x.
    const f32 FRONT[9] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    for (u32 i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(m_kController->GetOrientation().m.m_aMatrix[i], expected.m.m_aMatrix[i]) << i;
        EXPECT_NEAR(m_kController->GetOrientation().m.m_aMatrix[i], FRONT[i], 1e-6f) << i;
    }
    ZrSettings::SetVec3("ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS", ZrSettings::RIGHTS_CONFIG, ZrVec3(0, 0, 0));
}

TEST_F(KitEditorPageTest, AnEmptyOrUnreadableViewportIsTheWholeScreen)
{
    const struct
    {
        const char* m_pText;
        f32 m_afExpected[4];
    } rows[] = {{"", {0, 1, 1, 0}},
                {"junk", {0, 1, 1, 0}},
                {"0.1, 0.9", {0, 1, 1, 0}},
                {"0.1,0.9,0.8,x", {0, 1, 1, 0}},
                {"0.1,0.9,0.8,0.2,0.5", {0, 1, 1, 0}},
                {"nan,1,1,0", {0, 1, 1, 0}},
                {"0,inf,1,0", {0, 1, 1, 0}},
                {"0,1,1e40,0", {0, 1, 1, 0}},
                {" 0.1 , 0.9,0.8 ,0.2 ", {0.1f, 0.9f, 0.8f, 0.2f}}};
    for (const auto& row : rows) {
        const Page::Viewport v = Page::ParseViewport(row.m_pText);
        EXPECT_FLOAT_EQ(v.m_fLeft, row.m_afExpected[0]) << row.m_pText;
        EXPECT_FLOAT_EQ(v.m_fRight, row.m_afExpected[1]) << row.m_pText;
        EXPECT_FLOAT_EQ(v.m_fTop, row.m_afExpected[2]) << row.m_pText;
        EXPECT_FLOAT_EQ(v.m_fBottom, row.m_afExpected[3]) << row.m_pText;
    }
}

TEST_F(KitEditorPageTest, TheNearestColourIsTheFirstOnATieAndZeroForNone)
{
    EXPECT_EQ(Page::FindNearestColor({}, ZrColorAlpha(1, 0, 0, 1)), 0u);
    const std::vector<ZrColorAlpha> palette = {
        {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0.9f, 0.1f, 0.1f, 1}};
    const struct
    {
        ZrColorAlpha m_kColor;
        u32 m_uIndex;
    } rows[] = {{{1, 0, 0, 1}, 1}, {{0.95f, 0.02f, 0.02f, 1}, 1}, {{0.9f, 0.1f, 0.12f, 1}, 4}, {{0, 0.8f, 0, 0}, 3},
                {{0, 0, 0.6f, 1}, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Page::FindNearestColor(palette, row.m_kColor), row.m_uIndex) << row.m_uIndex;
}

TEST_F(KitEditorPageTest, SnappingKeeps565ValuesAndMovesOthersOntoTheGrid)
{
    std::vector<ZrColorAlpha> colors;
    for (u32 v = 0; v < 64; ++v)
        colors.push_back(ZrColorAlpha((v % 32) / 31.0f, v / 63.0f, (31 - v % 32) / 31.0f, 1.0f));
    const std::vector<ZrColorAlpha> before = colors;
    Page::SnapColorsTo565(colors);
    for (u32 i = 0; i < colors.size(); ++i) {
        EXPECT_FLOAT_EQ(colors[i].m_fR, before[i].m_fR) << i;
        EXPECT_FLOAT_EQ(colors[i].m_fG, before[i].m_fG) << i;
        EXPECT_FLOAT_EQ(colors[i].m_fB, before[i].m_fB) << i;
    }
    std::vector<ZrColorAlpha> off = {ZrColorAlpha(0.5f, 0.5f, 0.5f, 0.5f)};
    Page::SnapColorsTo565(off);
    // 127 >> 3 = 15, 127 >> 2 = 31; alpha 127 / 255.
    EXPECT_FLOAT_EQ(off[0].m_fR, 15.0f / 31.0f);
    EXPECT_FLOAT_EQ(off[0].m_fG, 31.0f / 63.0f);
    EXPECT_FLOAT_EQ(off[0].m_fA, 127.0f / 255.0f);
}

TEST_F(KitEditorPageTest, SelectColoursReadOnePerLineAndMagentaForABadLine)
{
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_SELECT_COLORS", ZrString8("255,0,0\n no colour \r\n0,0,255,128"));
    std::vector<ZrColorAlpha> colors = {ZrColorAlpha(0, 1, 0, 1)};
    Page::LoadSelectColors(colors);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0].m_fR, 1.0f);
    EXPECT_EQ(colors[0].m_fG, 0.0f);
    EXPECT_EQ(colors[1].m_fR, 1.0f);
    EXPECT_EQ(colors[1].m_fG, 0.0f);
    EXPECT_EQ(colors[1].m_fB, 1.0f);
    EXPECT_EQ(colors[2].m_fB, 1.0f);
    EXPECT_FLOAT_EQ(colors[2].m_fA, 128.0f / 255.0f);
}

TEST_F(KitEditorPageTest, ThePartPositionFollowsTheEditedPortion)
{
    ASSERT_TRUE(ZrSettings::SetVec3("ZR_KIT_EDITOR_DEFAULT_SHORTS_SCREEN_POS", ZrSettings::RIGHTS_CONFIG, ZrVec3(1, 2, 3)));
    Page* page = AddPage(24, Page::MODE_PLAYER);
    ZrVec3 position(9, 9, 9);
    page->GetPartScreenPosition(position);
    EXPECT_EQ(position.m_fX, 9.0f) << "no parameters: nothing written";
    ZrMainMenuNewGameParametersWithEvents& parameters = m_kMenu->GetNewGameParameters();
    page->SetNewGameParameters(&parameters);
    parameters.SetEditedPortion(1);
    page->GetPartScreenPosition(position);
    EXPECT_EQ(position.m_fY, 2.0f);
    parameters.SetEditedPortion(3);
    position = ZrVec3(9, 9, 9);
    page->GetPartScreenPosition(position);
    EXPECT_EQ(position.m_fZ, 9.0f);
    page->SetNewGameParameters(nullptr);
    ZrSettings::SetVec3("ZR_KIT_EDITOR_DEFAULT_SHORTS_SCREEN_POS", ZrSettings::RIGHTS_CONFIG, ZrVec3(0, 0, 0));
}

// The bundled kit-editor settings read whole: every palette line is a colour, the viewports and positions read, the
// footballer finds his idle animations.
TEST_F(KitEditorPageTest, TheBundledSettingsRead)
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Settings/Btv/Application/KitEditor.xml");
    const ZrPath path(text);
    // Every setting the file changes comes back when the test ends, the face, logo and dressing ones too.
    ZrTestSettingsSnapshot settings;
    settings.Take();
    ASSERT_TRUE(ZrSettingsLoader::Load(path, ZrSettings::RIGHTS_CONFIG));
    std::vector<ZrColorAlpha> colors;
    Page::LoadSelectColors(colors);
    ASSERT_EQ(colors.size(), 24u);
    for (const ZrColorAlpha& color : colors)
        EXPECT_FALSE(color.m_fR == 1.0f && color.m_fG == 0.0f && color.m_fB == 1.0f) << "no line fails";
    ZrVec3 position;
    ZrMat3 orientation;
    Page::Viewport viewport;
    Page* page = AddPage(23, Page::MODE_PLAYER);
    page->GetViewSettings(position, orientation, viewport);
    EXPECT_FLOAT_EQ(viewport.m_fLeft, 0.25f);
    EXPECT_FLOAT_EQ(position.m_fZ, 6.0f);
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    EXPECT_EQ(player->GetIdleAnimations().size(), 3u);
    // Back to the defaults for the other tests.
    for (const char* key : {"ZR_KIT_EDITOR_DRESSING_MESHES", "ZR_KIT_EDITOR_ANIMATIONS", "ZR_KIT_EDITOR_UNDRESS_ANIMATION",
                            "ZR_KIT_EDITOR_LOGO_SHAPE_MODELS", "ZR_KIT_EDITOR_LOGO_DEFAULT_CODE",
                            "ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_VIEWPORT", "ZR_KIT_EDITOR_DEFAULT_LOGO_VIEWPORT"})
        ZrSettings::SetString8Unsafe(key, ZrString8(""));
    for (const char* key : {"ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS", "ZR_KIT_EDITOR_DEFAULT_LOGO_SCREEN_POS",
                            "ZR_KIT_EDITOR_DEFAULT_SHIRT_SCREEN_POS", "ZR_KIT_EDITOR_DEFAULT_SHORTS_SCREEN_POS",
                            "ZR_KIT_EDITOR_DEFAULT_SOCKS_SCREEN_POS"})
        ZrSettings::SetVec3(key, ZrSettings::RIGHTS_CONFIG, ZrVec3(0, 0, 0));
}

// The menu hands its footballer, its crest and its overlay camera to its pages, to those it held before it got them
// and to those registered after, and takes them back the same way (the menu manager hands them to the menu alone:
// the kit and crest pages had none of them in the game, so they showed and edited nothing a person saw).
TEST_F(KitEditorPageTest, TheMenuHandsItsFootballerCrestAndCameraToEveryPage)
{
    m_kPages.emplace_back(new Page(m_kMenu.Get(), 6, Page::MODE_PLAYER));
    Page* before = m_kPages.back().get();
    ASSERT_TRUE(m_kMenu->SetSubWindow(24, before));
    m_kMenu->SetKitPlayer(m_kPlayer.Get());
    m_kMenu->SetKitLogo(m_kLogo.Get());
    m_kMenu->SetOverlayCameraController(m_kController.Get());
    m_kPages.emplace_back(new Page(m_kMenu.Get(), 6, Page::MODE_LOGO));
    Page* after = m_kPages.back().get();
    ASSERT_TRUE(m_kMenu->SetSubWindow(21, after));
    for (const Page* page : {before, after}) {
        EXPECT_EQ(page->GetPlayerComponent(), PlayerComponent());
        EXPECT_EQ(page->GetLogoComponent(), LogoComponent());
        EXPECT_EQ(page->GetScreenSpaceController(), m_kController.Get());
    }
    m_kMenu->SetKitPlayer(nullptr);
    m_kMenu->SetKitLogo(nullptr);
    m_kMenu->SetOverlayCameraController(nullptr);
    for (const Page* page : {before, after}) {
        EXPECT_EQ(page->GetPlayerComponent(), nullptr);
        EXPECT_EQ(page->GetLogoComponent(), nullptr);
        EXPECT_EQ(page->GetScreenSpaceController(), nullptr);
    }
}

// The pages the menu makes itself, as its load does once the menu manager has handed over the footballer, the crest
// and the overlay camera, hold them when the load completes: the team hub, the kit and crest pages among them.
TEST_F(KitEditorPageTest, ThePagesTheMenusLoadMakesHoldTheFootballerCrestAndCameraHandedBefore)
{
    m_kMenu->SetKitPlayer(m_kPlayer.Get());
    m_kMenu->SetKitLogo(m_kLogo.Get());
    m_kMenu->SetOverlayCameraController(m_kController.Get());
    ASSERT_GT(m_kMenu->CreateSubWindows(), 0u);
    m_kMenu->CompleteSubWindows();
    u32 pages = 0;
    for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind) {
        const auto* page = dynamic_cast<const Page*>(m_kMenu->GetSubWindow(kind));
        if (!page)
            continue;
        SCOPED_TRACE(kind);
        ++pages;
        EXPECT_EQ(page->GetPlayerComponent(), PlayerComponent());
        EXPECT_EQ(page->GetLogoComponent(), LogoComponent());
        EXPECT_EQ(page->GetScreenSpaceController(), m_kController.Get());
    }
    // The hub, the crest pages and the kit pages at least.
    EXPECT_GE(pages, 8u);
}
