// ZrGuiInterfaceLegend tests: the resources read backwards (categories and entries, a stray element ending the
// read, a missing icon setting), the category choice, and showing and hiding around the screen's pause, the camera
// controller and the input groups.
#include "gui/ZrGuiInterfaceLegend.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Categories A, B, C; B's first entry names an icon setting that does not exist; the element before A is not a
// category, so reading (backwards) stops there.
const char RESOURCES[] = R"(<config>
  <other/>
  <category name="ZR_TEST_LEGEND_A"><entry icon="ZR_TEST_LEGEND_ICON_1" description="ZR_TEST_LEGEND_TEXT_1"/></category>
  <category name="ZR_TEST_LEGEND_B">
    <entry icon="ZR_TEST_LEGEND_NO_SUCH_ICON" description="ZR_TEST_LEGEND_TEXT_1"/>
    <line icon="ZR_TEST_LEGEND_ICON_2" description="ZR_TEST_LEGEND_TEXT_2"/>
  </category>
  <category name="ZR_TEST_LEGEND_C"/>
</config>)";

class LegendTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
        // The game's texts come from its language files; a configuration file may give one too.
        for (const char* key : {"A", "B", "C"})
            ZrSettings::SetString16Value((std::string("ZR_TEST_LEGEND_") + key).c_str(),
                                         key[0] == 'C' ? ZrSettings::RIGHTS_CONFIG : ZrSettings::RIGHTS_LANGUAGE,
                                         ZrConstString16(key[0] == 'A' ? u"Alpha" : key[0] == 'B' ? u"Beta" : u"Gamma"));
        ZrSettings::SetString16Value("ZR_TEST_LEGEND_TEXT_1", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"one"));
        ZrSettings::SetString16Value("ZR_TEST_LEGEND_TEXT_2", ZrSettings::RIGHTS_CONFIG, ZrConstString16(u"two"));
        ZrSettings::SetUint("ZR_TEST_LEGEND_ICON_1", ZrSettings::RIGHTS_CONFIG, 7);
        ZrSettings::SetUint("ZR_TEST_LEGEND_ICON_2", ZrSettings::RIGHTS_CONFIG, 12);
        WriteFile(Work() / "Legend.xml", RESOURCES);
    }
};

class PausableScreen : public ZrScreen
{
};

// A controller that only records its activations.
class StillController : public ZrCameraController
{
};
} // namespace

TEST_F(LegendTest, ResourcesAreReadBackwardsAndStopAtAStrayElement)
{
    ZrRefPtr<ZrGuiInterfaceLegend> legend(new ZrGuiInterfaceLegend(nullptr));
    ASSERT_TRUE(legend->LoadResources(ZrPath(u"Legend.xml")));
    EXPECT_EQ(legend->GetCategoryTitles(), (std::vector<ZrString8>{ZrString8("Gamma"), ZrString8("Beta"), ZrString8("Alpha")}));
    const auto& entries = legend->GetCategoryEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].empty());
    // B's entries come last to first, whatever their element names; a missing icon setting reads 0.
    ASSERT_EQ(entries[1].size(), 2u);
    EXPECT_FLOAT_EQ(entries[1][0].m_fIcon, 12.0f);
    EXPECT_STREQ(entries[1][0].m_strDescription.CStr(), "two");
    EXPECT_FLOAT_EQ(entries[1][1].m_fIcon, 0.0f);
    EXPECT_STREQ(entries[1][1].m_strDescription.CStr(), "one");
    ASSERT_EQ(entries[2].size(), 1u);
    EXPECT_FLOAT_EQ(entries[2][0].m_fIcon, 7.0f);
    EXPECT_EQ(legend->GetSelectedCategory(), ZrGuiInterfaceLegend::NONE_SELECTED);
    legend->OnCategorySelected(1);
    EXPECT_EQ(legend->GetSelectedCategory(), 1u);
    legend->OnCategorySelected(3);
    EXPECT_EQ(legend->GetSelectedCategory(), 1u);

    // A wrong root leaves both lists empty.
    WriteFile(Work() / "Wrong.xml", "<legend><category name=\"ZR_TEST_LEGEND_A\"/></legend>");
    EXPECT_FALSE(legend->LoadResources(ZrPath(u"Wrong.xml")));
    EXPECT_TRUE(legend->GetCategoryTitles().empty());
}

TEST_F(LegendTest, ShowingPausesAndTakesTheCameraHidingGivesThemBack)
{
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ZrRefPtr<StillController> controller(new StillController());
    ASSERT_TRUE(camera->AttachComponent(controller.Get()));
    level->SetActiveCamera(camera.Get());
    ZrRefPtr<PausableScreen> screen(new PausableScreen());
    for (bool pausedBefore : {false, true}) {
        screen->SetLogicPause(pausedBefore);
        ZrRefPtr<ZrGuiInterfaceLegend> legend(new ZrGuiInterfaceLegend(level.Get(), screen.Get()));
        // The first update shows it.
        EXPECT_TRUE(legend->IsFirstShowPending());
        legend->Update();
        EXPECT_FALSE(legend->IsFirstShowPending());
        EXPECT_TRUE(legend->IsVisible());
        EXPECT_TRUE(screen->IsLogicPaused());
        EXPECT_EQ(camera->GetActiveController(), nullptr);
        // Showing again changes nothing.
        legend->SetVisible(true);
        EXPECT_EQ(camera->GetActiveController(), nullptr);
        // Shown, it is the GUI manager's top modal interface; hidden, it leaves the modal stack.
        EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), legend.Get());
        legend->SetVisible(false);
        EXPECT_FALSE(legend->IsVisible());
        EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
        EXPECT_EQ(camera->GetActiveController(), controller.Get());
        // A screen paused before the legend stays paused.
        EXPECT_EQ(screen->IsLogicPaused(), pausedBefore) << pausedBefore;
    }
    camera->DetachAllComponents(false);
    // Without a level the legend stays off the modal stack.
    ZrRefPtr<ZrGuiInterfaceLegend> loose(new ZrGuiInterfaceLegend(nullptr));
    loose->SetVisible(true);
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    loose->SetVisible(false);
    if (made)
        ZrGuiManager::Destroy();
}

// Only the top modal interface leaves the stack (a wrong removal changes nothing), and closing an interface takes it
// off the stack, so that no plain pointer outlives it.
