// The kit-details page's thumbnails drawn on the OpenGL device offscreen: the career pages' movie in a 2D interface,
// a shirt group of two patterns (4, and 255 for none) over a blue template whose first layer is red; the first
// thumbnail shows the blue base with the red layer over its lower half, the second only blue, the third slot is
// hidden.
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"

#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensModule.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class KitPagesInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuCareerPages.xml")) != nullptr; }
};

class KitDetailsDrawnTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        for (const char* file :
             {"Flash/ZrGuiMainMenuCareerPages.gfx", "Flash/Gui/ZrGuiMainMenuCareerPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
    }
    void TearDown() override
    {
        if (m_kMenu) {
            m_kMenu->ShutdownSubWindows();
            m_kMenu->SetSubWindow(ZrGuiMainMenuCustomizeKitDetailsSubWindow::KIND, nullptr);
        }
        m_kPage.reset();
        m_kMenu = nullptr;
        for (const char* key : {"ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", "ZR_GUI_KIT_EDITOR_KIT_DETAILS_TEMPLATE"})
            ZrSettings::SetString8Unsafe(key, ZrString8(""));
        ZrGuiGameFixture::TearDown();
    }

    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    std::unique_ptr<ZrGuiMainMenuCustomizeKitDetailsSubWindow> m_kPage;
};
} // namespace

TEST_F(KitDetailsDrawnTest, TheThumbnailsShowTheBaseAndTheFirstLayerWhereItHasAPattern)
{
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
    KitCode thumbnail;
    thumbnail.SetColor(0, ZrColorAlpha(0, 0, 1, 1));
    thumbnail.SetColor(1, ZrColorAlpha(1, 0, 0, 1));
    ZrSettings::SetString8Unsafe("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", ZrString8("4,255"));
    ZrSettings::SetString8Unsafe("ZR_GUI_KIT_EDITOR_KIT_DETAILS_TEMPLATE", thumbnail.ToText());

    ZrRefPtr<KitPagesInterface> gui(new KitPagesInterface());
    ZrGuiManager::Get()->OpenInterface(gui.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* movie = gui->GetMovie(ZrLabel8("ZrGuiMainMenuCareerPages"));
    ASSERT_NE(movie, nullptr);
    auto widget = [movie](const char* name) { return movie->FindChildByName(ZrConstString8(name), true); };

    m_kMenu = new ZrGuiMainMenu();
    m_kPage = std::make_unique<ZrGuiMainMenuCustomizeKitDetailsSubWindow>(m_kMenu.Get());
    ASSERT_TRUE(m_kMenu->SetSubWindow(ZrGuiMainMenuCustomizeKitDetailsSubWindow::KIND, m_kPage.get()));
    ASSERT_EQ(m_kMenu->InitializeSubWindows(ZrRttiKindCast<ZrGuiWidget>(widget("mainWindow")),
                                            ZrRttiKindCast<ZrGuiWidget>(widget("childWindow"))),
              1u);
    for (const char* clip : {"popupClip", "LoadClip", "inGameHolder", "nationSelectClip", "teamSelectClip",
                             "nameSelectClip", "modifyMainClip", "choiceClip"})
        ZrRttiKindCast<ZrGuiWidget>(widget(clip))->SetVisible(false);
    m_kPage->OnMenuCompleted();
    m_kMenu->ResetNewGameParameters();
    ZrMainMenuNewGameParametersWithEvents& parameters = m_kMenu->GetNewGameParameters();
    parameters.SetEditedPortion(0);
    parameters.SetEditedLayer(0);
    m_kPage->Open(0, false);
    ZrRttiKindCast<ZrGuiMainMenuSubWindowManager>(widget("kit2AnimationManager"))
        ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);

    // The movie takes the page's calls and lays its nodes out.
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("kit_details_thumbnails.png");
    ASSERT_NE(picture.Get(), nullptr);
    // Slot 1 at (836, 72), slot 2 at (890, 72), slot 3 at (72, 126), each 48 x 48: the swatch is the middle half,
    // the first layer its lower half.
    EXPECT_TRUE(PixelIs(picture.Get(), 860, 90, 0x0000FF)) << "slot 1: the base";
    EXPECT_TRUE(PixelIs(picture.Get(), 860, 102, 0xFF0000)) << "slot 1: pattern 4's layer";
    EXPECT_TRUE(PixelIs(picture.Get(), 914, 90, 0x0000FF)) << "slot 2: the base";
    EXPECT_TRUE(PixelIs(picture.Get(), 914, 102, 0x0000FF)) << "slot 2: no pattern, no layer";
    EXPECT_FALSE(PixelIs(picture.Get(), 96, 144, 0x0000FF)) << "slot 3 is hidden";
}
