// Video page tests over the bundled menu frame and the recording renderer manager (one adapter, a 1920 x 1080
// desktop, four full-screen modes and the window sizes): the lists, the defaults, the confirm paths, the
// keep-or-revert countdown on a hand-moved clock and the rows of a short list.
#include "screens/frontend/ZrGuiMainMenuVideoPcSettingsSubWindow.h"

#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "tests/ZrMainMenuPageFixture.h"
#include "tests/ZrRecordingManagerScope.h"

#include <gtest/gtest.h>

namespace
{
using VideoPage = ZrGuiMainMenuVideoPcSettingsSubWindow;

class VideoPageTest : public ZrMainMenuPageFixture
{
protected:
    void SetUp() override
    {
        ZrMainMenuPageFixture::SetUp();
        if (!ZrRendererManager::Get()) {
            ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
            config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
            config->m_uWidth = 800;
            config->m_uHeight = 600;
            ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
            m_bOwnManager = true;
        }
        Set(false, 1280, 720);
        ZrSettings::SetUint("ZR_SHADOW_QUALITY", ZrSettings::RIGHTS_INSTALL, 3);
        ZrSettings::SetFloat("ZR_RENDERER_BRIGHTNESS", ZrSettings::RIGHTS_INSTALL, 0.5f);
        ZrSettings::SetString16Value("ZR_RENDERER_ADAPTER_NAME", ZrSettings::RIGHTS_INSTALL,
                                     ZrConstString16(u"Recording renderer Recording display"));
    }
    void TearDown() override
    {
        ZrMainMenuPageFixture::TearDown();
        m_pPage.reset();
        if (m_bOwnManager)
            ZrRendererManager::Destroy();
    }
    static void Set(bool fullScreen, u32 width, u32 height)
    {
        ZrSettings::SetBool("ZR_RENDERER_FULLSCREEN", ZrSettings::RIGHTS_INSTALL, fullScreen);
        ZrSettings::SetUint("ZR_RENDERER_SCREEN_WIDTH", ZrSettings::RIGHTS_INSTALL, width);
        ZrSettings::SetUint("ZR_RENDERER_SCREEN_HEIGHT", ZrSettings::RIGHTS_INSTALL, height);
    }
    static f64 Clock(void* context) { return *static_cast<f64*>(context); }
    VideoPage* Make()
    {
        m_pPage.reset(new VideoPage(Menu()));
        EXPECT_TRUE(Install(m_pPage.get(), 8));
        m_pPage->SetClockForTests(&Clock, &m_dNow);
        m_pPage->m_kDisplaySettingsApplied.Add(
            ZrDelegate(&m_iApplied, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        m_pPage->m_kSettingsChanged.Add(ZrDelegate(&m_iSaves, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        m_pPage->OnMenuCompleted();
        Open(m_pPage.get(), "videoAnimationManager");
        return m_pPage.get();
    }
    const VideoPage::ResolutionEntry& Current() { return m_pPage->GetResolutions()[m_pPage->GetCurrent().m_uResolution]; }
    void ToggleFullScreen(bool on)
    {
        ZrFlashValue value;
        value.SetBool(on);
        Widget<ZrGuiCheckBox>("FullscreenCheck")->OnEvent(ZrGuiCheckBox::EVENT_CHECKED, &value, 1);
    }
    // Updates the page, moving the clock by seconds each time.
    void Run(u32 updates, f64 seconds)
    {
        for (u32 i = 0; i < updates; ++i) {
            m_dNow += seconds;
            m_pPage->Update();
        }
    }

    std::unique_ptr<VideoPage> m_pPage;
    bool m_bOwnManager = false;
    f64 m_dNow = 100.0;
    i32 m_iApplied = 0;
    i32 m_iSaves = 0;
};
} // namespace

TEST_F(VideoPageTest, WindowedListsModesUpToTheDesktopWithTheDesktopsAndTheWindowsOwnSize)
{
    // The window was made 1111 x 777 by hand: no mode has that size.
    ZrRendererConfigWin32* config = ZrRendererManager::Get()->GetConfig();
    ASSERT_NE(config, nullptr);
    const u32 width = config->m_uWidth, height = config->m_uHeight;
    config->m_uWidth = 1111;
    config->m_uHeight = 777;
    VideoPage* page = Make();
    config->m_uWidth = width;
    config->m_uHeight = height;
    ASSERT_EQ(page->GetAdapters().size(), 1u);
    ASSERT_FALSE(page->GetResolutions().empty());
    bool desktop = false, window = false;
    for (const auto& r : page->GetResolutions()) {
        EXPECT_LE(r.m_uWidth, 1920u);
        EXPECT_LE(r.m_uHeight, 1080u);
        desktop = desktop || (r.m_uWidth == 1920 && r.m_uHeight == 1080);
        window = window || (r.m_uWidth == 1111 && r.m_uHeight == 777);
    }
    EXPECT_TRUE(desktop) << "the desktop's size";
    EXPECT_TRUE(window) << "the window's own size";
    EXPECT_EQ(Current().m_uWidth, 1280u);
    EXPECT_EQ(Current().m_uHeight, 720u);
    EXPECT_TRUE(Visible("ResolutionScrollbar")) << page->GetResolutions().size() << " entries";
    EXPECT_EQ(page->GetCurrent().m_auQuality[VideoPage::QUALITY_SHADOWS], 3u);
}

TEST_F(VideoPageTest, ASizeNoModeHasKeepsTheDefaultIndex)
{
    Set(false, 1111, 777);
    VideoPage* page = Make();
    EXPECT_EQ(page->GetCurrent().m_uResolution, page->GetDefaults().m_uResolution);
    // The default is the desktop's size, which a window may take.
    EXPECT_EQ(Current().m_uWidth, 1920u);
    EXPECT_EQ(Current().m_uHeight, 1080u);
}

TEST_F(VideoPageTest, LeavingFullScreenTakesTheNearestSizeSmallerThanTheDesktop)
{
    Set(true, 1920, 1080);
    Make();
    ASSERT_EQ(Current().m_uWidth, 1920u);
    ToggleFullScreen(false);
    EXPECT_EQ(Current().m_uWidth, 1680u) << "not a window as large as the screen";
    EXPECT_EQ(Current().m_uHeight, 1050u);
    EXPECT_EQ(m_pPage->GetResolutions().back().m_uWidth, 1920u) << "the desktop's size stays listed";
}

TEST_F(VideoPageTest, AShortListHidesTheScrollBarAndRowsWithoutEntries)
{
    Set(true, 1920, 1080);
    VideoPage* page = Make();
    ASSERT_EQ(page->GetResolutions().size(), 4u);
    EXPECT_EQ(page->GetFirstVisibleRow(), 0u) << "never count - 6 wrapped around";
    EXPECT_FALSE(Visible("ResolutionScrollbar"));
    EXPECT_TRUE(Visible("ResolutionCheck4"));
    EXPECT_FALSE(Visible("ResolutionCheck5"));
    EXPECT_FALSE(Visible("ResolutionCheck6"));
    EXPECT_EQ(Current().m_uWidth, 1920u);
}

TEST_F(VideoPageTest, TheRowsShowTheirSizesInTheMovie)
{
    struct Row
    {
        bool m_bFullScreen;
        const char* m_apShown[VideoPage::VISIBLE_ROWS];
    };
    // Windowed: the sizes under the desktop from the smallest (1280 x 720 is the third); full screen: the display's
    // own four modes, the rows without one hidden.
    const Row rows[] = {
        {false, {"800 x 600", "1024 x 768", "1280 x 720", "1280 x 800", "1280 x 1024", "1366 x 768"}},
        {true, {"1024 x 768", "1280 x 720", "1600 x 900", "1920 x 1080", "", ""}},
    };
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_VIDEO_RESOLUTION_FORMAT", ZrSettings::RIGHTS_INSTALL,
                                 ZrConstString16(u"%1 x %2"));
    Make();
    for (const Row& r : rows) {
        ToggleFullScreen(r.m_bFullScreen);
        for (u32 i = 0; i < VideoPage::VISIBLE_ROWS; ++i) {
            const std::string name = "ResolutionCheck" + std::to_string(i + 1);
            const ZrFxNodeInfo row = Node(m_pMovie, ("mainWindow.childWindow.PcVideoClip." + name).c_str());
            EXPECT_EQ(row.m_bVisible ? row.m_strShownText : std::string(), r.m_apShown[i])
                << name << (r.m_bFullScreen ? " full screen" : " windowed");
        }
    }
}

TEST_F(VideoPageTest, AQualityOnlyConfirmClosesWithoutTheQuestion)
{
    VideoPage* page = Make();
    Click("ShadowsLeftArrow");
    EXPECT_EQ(page->GetCurrent().m_auQuality[VideoPage::QUALITY_SHADOWS], 2u);
    Click("confirmButton");
    EXPECT_EQ(page->Update(), 5);
    EXPECT_EQ(page->GetPopupButtons(), 0u);
    EXPECT_EQ(m_iApplied, 1);
    EXPECT_EQ(m_iSaves, 1);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_SHADOW_QUALITY"), 2u);
}

TEST_F(VideoPageTest, TheCountdownRunningOutRestoresTheModeButKeepsQualityAndBrightness)
{
    VideoPage* page = Make();
    ToggleFullScreen(true);
    ASSERT_TRUE(page->GetCurrent().m_bFullScreen);
    Click("ShadowsLeftArrow");
    Click("confirmButton");
    ASSERT_EQ(page->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM | ZrGuiMainMenuSubWindow::POPUP_CANCEL);
    EXPECT_TRUE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN")) << "applied and saved before the question";
    EndPopupOpen();
    Run(5, 10.0);
    EXPECT_FLOAT_EQ(page->GetCountdown(), 15.0f) << "five updates pass first";
    Run(14, 1.0);
    EXPECT_GT(page->GetCountdown(), 0.0f);
    EXPECT_EQ(m_iApplied, 0);
    Run(2, 1.0);
    EndPopupClose();
    EXPECT_FLOAT_EQ(page->GetCountdown(), -1.0f);
    EXPECT_EQ(page->Update(), 5);
    EXPECT_EQ(m_iApplied, 1);
    EXPECT_EQ(m_iSaves, 0);
    EXPECT_FALSE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN"));
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH"), 1280u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_SHADOW_QUALITY"), 2u);
    EXPECT_FALSE(page->GetCurrent().m_bFullScreen);
}

TEST_F(VideoPageTest, KeepingANewFullScreenModeRaisesOnlyTheSettingsChange)
{
    VideoPage* page = Make();
    ToggleFullScreen(true);
    Click("confirmButton");
    AnswerPopup(true);
    EXPECT_EQ(page->Update(), 5);
    EXPECT_EQ(m_iApplied, 0);
    EXPECT_EQ(m_iSaves, 1);
    EXPECT_TRUE(page->GetCurrent().m_bFullScreen);
}

TEST_F(VideoPageTest, AnAdapterSettingNamingNoAdapterSelectsTheFirst)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_RENDERER_ADAPTER_NAME", ZrSettings::RIGHTS_INSTALL,
                                             ZrConstString16(u"Someone else's card")));
    VideoPage* page = Make();
    EXPECT_EQ(page->GetCurrent().m_uAdapter, 0u);
    std::vector<ZrString8> keys;
    page->CollectSavedSettings(keys);
    EXPECT_EQ(keys.size(), 13u);
}
