// The load page drawn on the OpenGL device offscreen: the career pages' movie opens in a 2D interface, the load page
// lists two saves of a temporary saved-games folder, the test driver clicks the second card, which alone carries the
// selected property, and the frame shows the "1/1" pages label's page, both cards in the theme's button fill with
// the save's date in ink, and no third card.
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"

#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CareerPagesInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuCareerPages.xml")) != nullptr; }
};

class LoadPageDrawnTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        for (const char* file :
             {"Flash/ZrGuiMainMenuCareerPages.gfx", "Flash/Gui/ZrGuiMainMenuCareerPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
    }
    void TearDown() override
    {
        if (m_kMenu) {
            m_kMenu->ShutdownSubWindows();
            m_kMenu->SetSubWindow(2, nullptr);
        }
        m_kPage.reset();
        m_kMenu = nullptr;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrGuiGameFixture::TearDown();
    }

    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    std::unique_ptr<ZrGuiMainMenuLoadGameSubWindow> m_kPage;
};
} // namespace

TEST_F(LoadPageDrawnTest, TheLoadPageShowsTheSavesCardsAndTheChosenOne)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    ASSERT_TRUE(saves->SaveGameInSlot(0, nullptr));
    ASSERT_TRUE(saves->CopySlot(0, 15));
    saves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);

    ZrRefPtr<CareerPagesInterface> gui(new CareerPagesInterface());
    ZrGuiManager::Get()->OpenInterface(gui.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* movie = gui->GetMovie(ZrLabel8("ZrGuiMainMenuCareerPages"));
    ASSERT_NE(movie, nullptr);
    auto widget = [movie](const char* name) { return movie->FindChildByName(ZrConstString8(name), true); };

    m_kMenu = new ZrGuiMainMenu();
    m_kPage = std::make_unique<ZrGuiMainMenuLoadGameSubWindow>(m_kMenu.Get());
    ZrGuiMainMenuLoadGameSubWindow& page = *m_kPage;
    ASSERT_TRUE(m_kMenu->SetSubWindow(2, &page));
    ASSERT_EQ(m_kMenu->InitializeSubWindows(ZrRttiKindCast<ZrGuiWidget>(widget("mainWindow")),
                                            ZrRttiKindCast<ZrGuiWidget>(widget("childWindow"))),
              1u);
    // The other pages' clips and the popup wait hidden, as their pages keep them; the page opens and its
    // animation ends.
    for (const char* clip : {"popupClip", "inGameHolder", "nationSelectClip", "teamSelectClip", "nameSelectClip",
                             "modifyMainClip", "choiceClip"})
        ZrRttiKindCast<ZrGuiWidget>(widget(clip))->SetVisible(false);
    page.Open(0, false);
    ZrRttiKindCast<ZrGuiMainMenuSubWindowManager>(widget("loadAnimationManager"))
        ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    ASSERT_EQ(page.GetEntries().size(), 2u);

    ZrFxTestDriver driver(View(movie), Game());
    EXPECT_TRUE(driver.Click("mainWindow.childWindow.LoadClip.loadButton2"));
    driver.HoverPoint(1000, 20);
    EXPECT_EQ(page.GetSelected(), 1);
    EXPECT_EQ(page.GetSelectedSlot(), page.GetEntries()[1].m_iSlot);
    page.RefreshTexts();
    // The chosen card carries the selected property; the others do not.
    const char* const cards[] = {"mainWindow.childWindow.LoadClip.loadButton1", "mainWindow.childWindow.LoadClip.loadButton2"};
    for (u32 i = 0; i < 2; ++i) {
        const ZrFxNodeInfo info = Node(movie, cards[i]);
        const auto selected = info.m_kProperties.find(513);
        ASSERT_NE(selected, info.m_kProperties.end()) << cards[i];
        const bool on = selected->second.GetType() == ZrFxValue::TYPE_BOOL ? selected->second.GetBool()
                                                                           : selected->second.GetNumber() != 0.0;
        EXPECT_EQ(on, i == 1) << cards[i];
    }

    EXPECT_EQ(Node(movie, "mainWindow.childWindow.LoadClip.loadPagesLabel").m_strShownText, "1/1");

    EnPointer<EnPixelData> picture = Frame("career_load_page.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The cards lie at (80, 120) and (80, 184), 864 x 56; their lowest text row's left half holds no text here.
    EXPECT_TRUE(PixelIs(picture.Get(), 436, 170, 0x2D6A4F)) << "the first card, in the button fill";
    EXPECT_TRUE(PixelIs(picture.Get(), 436, 234, 0x2D6A4F)) << "the second card, in the button fill";
    EXPECT_FALSE(PixelIs(picture.Get(), 436, 298, 0x2D6A4F)) << "no third card";
    EXPECT_FALSE(PixelIs(picture.Get(), 436, 298, 0x52B788)) << "no third card";
    // The save's date (row 0, left half) puts light ink on the first card.
    u32 ink = 0;
    for (u32 y = 120; y < 134; ++y)
        for (u32 x = 136; x < 540; ++x) {
            const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
            if (p[0] > 160 && p[1] > 160 && p[2] > 160)
                ++ink;
        }
    EXPECT_GT(ink, 20u);
}
