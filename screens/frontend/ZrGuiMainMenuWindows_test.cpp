// The front end's menu as the game opens it: the menu creates its pages, loads the button column's window and the
// pages' child window from the bundled layouts and binds every page to them; a click on the column's New game, Load
// game, Settings and Quit opens that page once the movies have played its animations, and Quit's "Quit to desktop"
// reaches the menu's quit listeners through the popup.
#include "screens/club/ZrGuiMainMenu.h"

#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrThread.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiTextInput.h"
#include "app/ZrInputStringManager.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "tests/ZrCareerPagesFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
class MenuWindowsTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        for (const char* file : {"Flash/StartMainMenu.gfx", "Flash/Gui/MainMenu/StartMainMenu.xml", "Flash/KitEditor.gfx",
                                 "Flash/Gui/KitEditor/KitEditor.xml"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_KIT_EDITOR_ON_NEW_GAME", ZrSettings::RIGHTS_MASK, true));
        ASSERT_TRUE(ZrInputStringManager::Create());
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kWindows = new ZrGuiMainMenu();
        ASSERT_TRUE(m_kWindows->Initialise());
        m_kWindows->m_kQuitRequested.Add(ZrDelegate(this, &OnQuit));
    }
    void TearDown() override
    {
        m_kWindows->m_kQuitRequested.Remove(ZrDelegate(this, &OnQuit));
        m_kWindows = nullptr;
        ZrInputStringManager::Destroy();
        ZrSettings::SetBool("ZR_KIT_EDITOR_ON_NEW_GAME", ZrSettings::RIGHTS_MASK, false);
        ZrCareerPagesFixture::TearDown();
    }
    static void OnQuit(void* object) { ++static_cast<MenuWindowsTest*>(object)->m_uQuits; }
    ZrGuiMovie* Movie(u32 index) const { return index == 0 ? m_kWindows->GetMenuMovie() : m_kWindows->GetChildMovie(); }
    // The menu's update, then a few frames of both movies (their animations end and send their events).
    void Run(u32 frames = 12)
    {
        for (u32 i = 0; i < frames; ++i) {
            m_kWindows->Update();
            for (u32 m = 0; m < m_kWindows->GetMovieCount(); ++m)
                View(Movie(m))->Advance(1.0f / 30.0f);
        }
        m_kWindows->Update();
    }
    template <class T>
    T* In(ZrGuiWidget* window, const char* name)
    {
        return ZrRttiKindCast<T>(window->FindChildByName(ZrConstString8(name), true));
    }
    ZrGuiButton* Column(const char* name) { return In<ZrGuiButton>(m_kWindows->GetMainWindow(), name); }
    // Back on the column from the open page: its own back button when it has one, else its footer's Back.
    void BackToColumn(const char* own)
    {
        if (own) {
            Click(In<ZrGuiButton>(m_kWindows->GetChildWindow(), own));
            Run();
            return;
        }
        ZrGuiMainMenuSubWindow* page = m_kWindows->GetSubWindow(m_kWindows->GetCurrentSubWindowIndex());
        ASSERT_NE(page, nullptr);
        ZrGuiButton* back = page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_BACK);
        if (!back || !back->IsVisible())
            back = page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_BACK_ARROW);
        ASSERT_NE(back, nullptr);
        Click(back);
        Run();
    }

    ZrRefPtr<ZrGuiMainMenu> m_kWindows;
    u32 m_uMark = 0;
    u32 m_uQuits = 0;
};
} // namespace

TEST_F(MenuWindowsTest, TheMenuBindsEveryPageItCreatesToItsTwoWindowsAndOpensTheColumn)
{
    ASSERT_EQ(m_kWindows->GetMovieCount(), 2u);
    ASSERT_NE(m_kWindows->GetMainWindow(), nullptr);
    ASSERT_NE(m_kWindows->GetChildWindow(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Unable to"), 0u)
        << ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark);
    const std::vector<u32> kinds = {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    20, 21, 22, 23, 24, 25, 26, 27};
    for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind) {
        const bool expected = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
        EXPECT_EQ(m_kWindows->GetSubWindow(kind) != nullptr, expected) << kind;
        EXPECT_EQ(m_kWindows->IsSubscribedTo(kind), expected) << kind;
    }
    Run();
    EXPECT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 1u);
    EXPECT_EQ(m_kWindows->GetSubWindow(1)->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    // The column shows its four front-end buttons; every page clip, the footer and the popup stay hidden.
    for (const char* name : {"NewGameBtn", "LoadBtn", "SettingsBtn", "QuitBtn"})
        EXPECT_TRUE(Column(name)->IsVisible() && !Column(name)->IsDisabledFlag()) << name;
    for (const char* name : {"SaveBtn", "MatchOptionsBtn", "QuitBtn2"})
        EXPECT_FALSE(Column(name)->IsVisible()) << name;
    for (const char* name : {"LoadClip", "nameSelectClip", "SettingsClip", "QuitClip", "popupClip"})
        EXPECT_FALSE(In<ZrGuiWidget>(m_kWindows->GetChildWindow(), name)->IsVisible()) << name;
}

// Each column button opens its page (its clip shown, the column hidden); Back returns to the column.
TEST_F(MenuWindowsTest, EachColumnButtonOpensItsPageAndBackReturnsToTheColumn)
{
    Run();
    const struct
    {
        const char* m_pButton;
        u32 m_uKind;
        const char* m_pClip;
        const char* m_pBack;
    } cases[] = {{"NewGameBtn", 14, "nameSelectClip", nullptr},
                 {"LoadBtn", 2, "LoadClip", nullptr},
                 {"SettingsBtn", 5, "SettingsClip", "SettingsBackBtn"},
                 {"QuitBtn", 13, "QuitClip", "quitClipBackBtn"}};
    ZrGuiWidget* column = In<ZrGuiWidget>(m_kWindows->GetMainWindow(), "BackgroundClip");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pButton);
        Click(Column(c.m_pButton));
        Run();
        ASSERT_EQ(m_kWindows->GetCurrentSubWindowIndex(), c.m_uKind);
        EXPECT_EQ(m_kWindows->GetSubWindow(c.m_uKind)->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
        EXPECT_TRUE(In<ZrGuiWidget>(m_kWindows->GetChildWindow(), c.m_pClip)->IsVisible());
        EXPECT_FALSE(column->IsVisible());
        BackToColumn(c.m_pBack);
        ASSERT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 1u);
        EXPECT_TRUE(column->IsVisible());
        EXPECT_FALSE(In<ZrGuiWidget>(m_kWindows->GetChildWindow(), c.m_pClip)->IsVisible());
        EXPECT_FALSE(Column(c.m_pButton)->IsDisabledFlag());
    }
    EXPECT_EQ(m_uQuits, 0u);
}

// With the language question on, the first start opens the language page with the current language's name; its
// Confirm leads to the column.
TEST_F(MenuWindowsTest, TheLanguageQuestionComesFirstAndItsConfirmLeadsToTheColumn)
{
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_GAME_LANGUAGE_SELECTION_AVAILABLE_LANGUAGES", ZrSettings::RIGHTS_MASK,
                                           ZrConstString8("EN FR")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_LANGUAGE_SELECTION_EN", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"English")));
    ASSERT_TRUE(ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", ZrSettings::RIGHTS_MASK, true));
    m_kWindows->CompleteSubWindows();
    Run();
    ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", ZrSettings::RIGHTS_MASK, false);
    ASSERT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 0u);
    ZrGuiWidget* clip = In<ZrGuiWidget>(m_kWindows->GetChildWindow(), "LanguageClip");
    EXPECT_TRUE(clip->IsVisible());
    EXPECT_EQ(ZrToUtf8(In<ZrGuiLabel>(clip, "LanguageLabel")->GetText()), ZrString8("English"));
    Click(In<ZrGuiButton>(clip, "LanguageConfirmButton"));
    Run();
    EXPECT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 1u);
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_TRUE(In<ZrGuiWidget>(m_kWindows->GetMainWindow(), "BackgroundClip")->IsVisible());
}

// The pointer on the name page's field starts the entry (the placeholder goes); typed characters make the name and
// enable Confirm.
TEST_F(MenuWindowsTest, APointerClickOnTheNameFieldStartsTheEntryTypingEnablesConfirmAndEnterTakesTheName)
{
    Run();
    Click(Column("NewGameBtn"));
    Run();
    ASSERT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 14u);
    ZrFxMovieView* view = View(m_kWindows->GetChildMovie());
    f32 x = 0, y = 0;
    ASSERT_TRUE(view->GetNodeCenter("childWindow.nameSelectClip.nameSelectText", x, y));
    for (u32 type : {ZrFxEvent::MOUSE_MOVE, ZrFxEvent::MOUSE_DOWN, ZrFxEvent::MOUSE_UP}) {
        ZrFxEvent event;
        event.m_uType = type;
        event.m_fX = x;
        event.m_fY = y;
        view->HandleEvent(event);
    }
    Run(2);
    auto* input = In<ZrGuiTextInput>(m_kWindows->GetChildWindow(), "nameSelectText");
    ZrInputStringManager* strings = ZrInputStringManager::Instance();
    ASSERT_NE(strings, nullptr);
    EXPECT_TRUE(strings->IsActive()) << "the field began an input";
    // One character a frame, as a person types.
    for (char16_t c : std::u16string(u"Ann Example")) {
        strings->OnCharacter(c, 1);
        Run(1);
    }
    EXPECT_EQ(ZrToUtf8(input->GetText()), ZrString8("Ann Example"));
    ZrGuiMainMenuSubWindow* page = m_kWindows->GetSubWindow(14);
    EXPECT_FALSE(page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM)->IsDisabledFlag());
    // Enter reaching the movie on the field (as the pad's A does, which has no keyboard behind it) takes the name:
    // the nation page follows.
    ZrFxEvent enter;
    enter.m_uType = ZrFxEvent::KEY_DOWN;
    enter.m_uKeyCode = 13;
    view->HandleEvent(enter);
    Run();
    EXPECT_FALSE(strings->IsActive()) << "the entry ended";
    EXPECT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 15u);
}

TEST_F(MenuWindowsTest, QuitToDesktopAsksTheMenusQuitListenersAfterThePopup)
{
    Run();
    Click(Column("QuitBtn"));
    Run();
    ASSERT_EQ(m_kWindows->GetCurrentSubWindowIndex(), 13u);
    Click(In<ZrGuiButton>(m_kWindows->GetChildWindow(), "QuitToDesktopButton"));
    Run();
    ASSERT_TRUE(In<ZrGuiWidget>(m_kWindows->GetChildWindow(), "popupClip")->IsVisible());
    EXPECT_EQ(m_uQuits, 0u);
    Click(In<ZrGuiButton>(m_kWindows->GetChildWindow(), "popupConfirmBtn"));
    Run();
    EXPECT_EQ(m_uQuits, 1u);
}

// The game's mode: the window loader runs on a worker while the main thread steps the GUI and Flash managers; the
// menu completes bound as the inline load binds it, its pages' completion steps on the main thread. The threaded
// run of the host's loader under TSan.
TEST_F(MenuWindowsTest, InTheGamesModeTheWindowLoaderRunsOnAWorkerAndTheMenuCompletesBound)
{
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    const bool madeGui = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ZrGuiManager* gui = ZrGuiManager::Get();
    ASSERT_NE(gui, nullptr);
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    {
        ZrRefPtr<ZrGuiMainMenu> menu(new ZrGuiMainMenu());
        gui->OpenInterface(menu.Get());
        gui->UpdateStep(0.04f);
        EXPECT_NE(menu->GetStatus(), ZrGuiInterface::UNINITIALISED);
        for (int i = 0; i < 4000 && !gui->IsOpen(menu.Get()); ++i) {
            ZrFlashManager::Get()->Update(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gui->UpdateStep(0.04f);
        }
        ASSERT_TRUE(gui->IsOpen(menu.Get()));
        EXPECT_FALSE(menu->HasLoadJob());
        ASSERT_EQ(menu->GetMovieCount(), 2u);
        ASSERT_NE(menu->GetMainWindow(), nullptr);
        for (u32 kind : {0u, 1u, 2u, 5u, 14u, 27u})
            EXPECT_TRUE(menu->IsSubscribedTo(kind)) << kind;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Unable to"), 0u)
            << ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark);
        gui->CloseInterface(menu.Get());
        gui->UpdateStep(0.04f);
    }
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
    if (madeGui)
        ZrGuiManager::Destroy();
}
