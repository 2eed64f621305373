// Main button column, quit and tutorial page tests over the bundled menu frame: the new-game request by mode and
// setting, the busy column, buttons by mode, the website button, the front end's quit question and its answers, the
// buttons page's map.
#include "screens/frontend/ZrGuiMainMenuBackgroundSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuQuitSubWindow.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMainMenuPageFixture.h"

#include <gtest/gtest.h>

namespace
{
class ColumnTest : public ZrMainMenuPageFixture
{
protected:
    void TearDown() override
    {
        ZrSettings::SetBool("ZR_KIT_EDITOR_ON_NEW_GAME", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetStringValue("ZR_GUI_MAIN_MENU_BACKGROUND_WEBSITE_LINK", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(""));
        ZrMainMenuPageFixture::TearDown();
    }
    ZrGuiMainMenuBackgroundSubWindow* Column(ZrGuiMainMenu::EVariant variant)
    {
        if (m_pColumn) {
            m_pColumn->GetOwner()->ShutdownSubWindows();
            m_pColumn->GetOwner()->SetSubWindow(1, nullptr);
        }
        m_pColumn.reset(new ZrGuiMainMenuBackgroundSubWindow(Menu(variant)));
        EXPECT_TRUE(Install(m_pColumn.get(), 1));
        return m_pColumn.get();
    }
    std::unique_ptr<ZrGuiMainMenuBackgroundSubWindow> m_pColumn;
    std::unique_ptr<ZrGuiMainMenuSubWindow> m_pPage;
};
} // namespace

TEST_F(ColumnTest, NewGameAsksByModeAndKitEditorSetting)
{
    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        bool m_bKitEditor;
        i32 m_iRequest;
    } rows[] = {{ZrGuiMainMenu::VARIANT_FRONT_END, false, 33},
                {ZrGuiMainMenu::VARIANT_FRONT_END, true, 14},
                {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, true, 35},
                {ZrGuiMainMenu::VARIANT_MATCH, false, 35}};
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrSettings::SetBool("ZR_KIT_EDITOR_ON_NEW_GAME", ZrSettings::RIGHTS_CONFIG, row.m_bKitEditor));
        ZrGuiMainMenuBackgroundSubWindow* column = Column(row.m_eVariant);
        Open(column, nullptr);
        Click("NewGameBtn");
        EXPECT_EQ(column->Update(), row.m_iRequest) << row.m_eVariant << " " << row.m_bKitEditor;
    }
}

TEST_F(ColumnTest, ASecondClickBeforeThePageReopensDoesNothing)
{
    ZrGuiMainMenuBackgroundSubWindow* column = Column(ZrGuiMainMenu::VARIANT_FRONT_END);
    Open(column, nullptr);
    Click("SettingsBtn");
    EXPECT_TRUE(column->IsBusy());
    EXPECT_TRUE(Button("LoadBtn")->IsDisabledFlag());
    EXPECT_EQ(column->Update(), 5);
    Click("LoadBtn");
    Click("SettingsBtn");
    EXPECT_EQ(column->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
    column->Close(0, true);
    Open(column, nullptr);
    EXPECT_FALSE(column->IsBusy());
    EXPECT_FALSE(Button("LoadBtn")->IsDisabledFlag());
    Click("LoadBtn");
    EXPECT_EQ(column->Update(), 2);
}

// The first open in the front end lifts the background's cover over ZR_KIT_EDITOR_FIRST_FADE_IN_TIME; a later open
// leaves the fade alone, and the in-game menus never start it.
TEST_F(ColumnTest, TheFirstOpenInTheFrontEndFadesTheBackgroundIn)
{
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_KIT_EDITOR_FIRST_FADE_IN_TIME", ZrSettings::RIGHTS_CONFIG, 0.75f));
    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        i32 m_iDirection;
    } rows[] = {{ZrGuiMainMenu::VARIANT_FRONT_END, ZrScreenTransitionLevelComponent::FADE_IN},
                {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, ZrScreenTransitionLevelComponent::FADE_OUT},
                {ZrGuiMainMenu::VARIANT_MATCH, ZrScreenTransitionLevelComponent::FADE_OUT}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_eVariant);
        ZrRefPtr<ZrScreenTransitionLevelComponent> fade(new ZrScreenTransitionLevelComponent());
        fade->SetFadeTime(0.0f);
        fade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
        ZrGuiMainMenuBackgroundSubWindow* column = Column(row.m_eVariant);
        column->GetOwner()->SetScreenTransition(fade.Get());
        Open(column, nullptr);
        EXPECT_EQ(fade->GetDirection(), row.m_iDirection);
        if (row.m_iDirection == ZrScreenTransitionLevelComponent::FADE_IN) {
            EXPECT_TRUE(fade->IsFading());
            EXPECT_FLOAT_EQ(fade->GetFadeTime(), 750.0f);
            // Covered again, a second open keeps it covered.
            column->Close(0, true);
            fade->SetFadeTime(0.0f);
            fade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
            Open(column, nullptr);
            EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_OUT);
        } else {
            EXPECT_FLOAT_EQ(fade->GetFadeTime(), 0.0f);
        }
        column->GetOwner()->SetScreenTransition(nullptr);
    }
    ZrSettings::SetFloat("ZR_KIT_EDITOR_FIRST_FADE_IN_TIME", ZrSettings::RIGHTS_CONFIG, 2.0f);
}

// The buttons of each mode, and the first one's caption key: a running game resumes. The key is the button's own,
// so the caption it sends when its movie announces it and on a language refresh is the mode's too.
TEST_F(ColumnTest, ButtonsShownByMode)
{
    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        bool m_abShown[ZrGuiMainMenuBackgroundSubWindow::COLUMN_COUNT];
        const char* m_pFirstKey;
    } rows[] = {{ZrGuiMainMenu::VARIANT_FRONT_END, {true, true, false, true, false, true, false},
                 "ZR_GUI_MAIN_MENU_BACKGROUND_NEW_GAME"},
                {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, {true, true, true, true, false, true, false},
                 "ZR_GUI_MAIN_MENU_BACKGROUND_RESUME_GAME"},
                {ZrGuiMainMenu::VARIANT_MATCH, {true, true, true, true, true, false, true},
                 "ZR_GUI_MAIN_MENU_BACKGROUND_RESUME_GAME"}};
    for (const auto& row : rows) {
        ZrGuiMainMenuBackgroundSubWindow* column = Column(row.m_eVariant);
        Open(column, nullptr);
        for (u32 i = 0; i < ZrGuiMainMenuBackgroundSubWindow::COLUMN_COUNT; ++i)
            EXPECT_EQ(Visible(ZrGuiMainMenuBackgroundSubWindow::BUTTON_NAMES[i]), row.m_abShown[i])
                << row.m_eVariant << " " << ZrGuiMainMenuBackgroundSubWindow::BUTTON_NAMES[i];
        ZrGuiButton* first = column->GetColumnButton(ZrGuiMainMenuBackgroundSubWindow::COLUMN_NEW_GAME);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetText(), ZrString8(row.m_pFirstKey)) << row.m_eVariant;
    }
}

TEST_F(ColumnTest, AnEmptyWebsiteLinkHidesItsButton)
{
    ZrGuiMainMenuBackgroundSubWindow* column = Column(ZrGuiMainMenu::VARIANT_FRONT_END);
    Open(column, nullptr);
    EXPECT_FALSE(Visible("WebsiteButton"));
    column->Close(0, true);
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_GUI_MAIN_MENU_BACKGROUND_WEBSITE_LINK", ZrSettings::RIGHTS_CONFIG,
                                           ZrConstString8("https://example.invalid/club")));
    Open(column, nullptr);
    EXPECT_TRUE(Visible("WebsiteButton"));
}

TEST_F(ColumnTest, AMissingColumnButtonFailsInitialize)
{
    Button("QuitBtn2")->SetName(ZrString8("Renamed"));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pColumn.reset(new ZrGuiMainMenuBackgroundSubWindow(Menu()));
    EXPECT_FALSE(Install(m_pColumn.get(), 1));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unable to find QuitBtn2 GUI widget"), 1u);
}

TEST_F(ColumnTest, QuitInTheFrontEndAsksAtOnceAndCancelReturnsToTheColumn)
{
    auto* quit = new ZrGuiMainMenuQuitSubWindow(Menu());
    m_pPage.reset(quit);
    ASSERT_TRUE(Install(quit, 13));
    Open(quit, "quitAnimationManager");
    EXPECT_FALSE(Visible("QuitToDesktopButton"));
    EXPECT_FALSE(Visible("QuitToMainMenuButton"));
    EXPECT_FALSE(Visible("quitClipBackBtn"));
    EXPECT_EQ(quit->GetButtons(), 0u);
    EXPECT_TRUE(Visible("popupClip"));
    EXPECT_EQ(quit->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM | ZrGuiMainMenuSubWindow::POPUP_CANCEL);
    AnswerPopup(false);
    EXPECT_EQ(quit->Update(), 1);
}

TEST_F(ColumnTest, QuitInGameAsksPerButton)
{
    const struct
    {
        const char* m_pButton;
        bool m_bConfirm;
        i32 m_iRequest;
    } rows[] = {{"QuitToDesktopButton", true, 31},
                {"QuitToMainMenuButton", true, 32},
                {"QuitToMainMenuButton", false, 1},
                {"quitClipBackBtn", false, 1}};
    auto* quit = new ZrGuiMainMenuQuitSubWindow(Menu(ZrGuiMainMenu::VARIANT_CLUB_GROUNDS));
    m_pPage.reset(quit);
    ASSERT_TRUE(Install(quit, 13));
    for (const auto& row : rows) {
        Open(quit, "quitAnimationManager");
        EXPECT_TRUE(Visible("QuitToDesktopButton"));
        EXPECT_EQ(quit->GetButtons(), u32(ZrGuiMainMenuSubWindow::BUTTON_BACK));
        Click(row.m_pButton);
        if (std::string(row.m_pButton) != "quitClipBackBtn")
            AnswerPopup(row.m_bConfirm);
        EXPECT_EQ(quit->Update(), row.m_iRequest) << row.m_pButton;
        quit->Close(0, true);
    }
}

TEST_F(ColumnTest, TheButtonsPageRequestsTheRegisteredKind)
{
    class Page : public ZrGuiMainMenuButtonsSubWindow
    {
    public:
        explicit Page(ZrGuiMainMenu* owner) : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK_ARROW, 2) {}
        bool Initialize(ZrGuiWidget* main, ZrGuiWidget* child) override
        {
            if (!ZrGuiMainMenuButtonsSubWindow::Initialize(main, child))
                return false;
            SetContentClip(FindPanel("SettingsClip", child));
            return AddButton("SettingsAudioButton", 7) && AddButton("SettingsCreditsButton", 12) &&
                   !AddButton("NoSuchButton", 3);
        }
    };
    auto* page = new Page(Menu());
    m_pPage.reset(page);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Install(page, 5));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unable to find NoSuchButton GUI widget"), 1u);
    Open(page, "settingsAnimationManager");
    Click("SettingsCreditsButton");
    EXPECT_EQ(page->Update(), 12);
    Click("SettingsVideoButton");
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
    page->Shutdown();
    EXPECT_EQ(Button("SettingsAudioButton")->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}
