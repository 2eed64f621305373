// Main-menu page base tests over the bundled page frame (footer, popup, one page): the request read once, "CANCEL"
// on the popup and on the footer, footer presses by state and mask, the popup's life with its animation relay, the
// animated open and close, the kind names, the parameters hand-over and a frame that lacks a popup button.
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include "app/ZrGameStream.h"
#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "core/ZrTask.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPanel.h"
#include "platform/ZrPlatformInput.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
const u32 KEY_ESCAPE = 1;

// A page that records its hooks; it finds "testPage" as its clip.
class RecordingPage : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    RecordingPage(ZrGuiMainMenu* owner, u32 buttons) : ZrGuiMainMenuAnimatedSubWindow(owner, buttons) {}
    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override
    {
        if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
            return false;
        ZrGuiPanel* clip = FindPanel("testPage", childWindow);
        SetContentClip(clip);
        return clip != nullptr;
    }
    bool PostInitialize() override
    {
        m_aCalls.push_back("PostInitialize");
        return ZrGuiMainMenuAnimatedSubWindow::PostInitialize();
    }
    void OnBack(ZrGuiButton* button, i32) override { m_aCalls.push_back("OnBack " + Name(button)); }
    void OnConfirm(ZrGuiButton* button, i32) override { m_aCalls.push_back("OnConfirm " + Name(button)); }
    void OnHome(ZrGuiButton* button, i32) override { m_aCalls.push_back("OnHome " + Name(button)); }
    void OnTrash(ZrGuiButton* button, i32) override { m_aCalls.push_back("OnTrash " + Name(button)); }
    void OnPopupShown() override { m_aCalls.push_back("OnPopupShown"); }
    void OnPopupClosed(u32 result) override
    {
        m_aCalls.push_back("OnPopupClosed " + std::to_string(result));
        ZrGuiMainMenuAnimatedSubWindow::OnPopupClosed(result);
    }
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* p) override
    {
        m_aCalls.push_back(p == m_pExpected ? "attached" : "attached other");
    }
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* p) override
    {
        m_aCalls.push_back(p == m_pExpected ? "detached" : "detached other");
    }
    static std::string Name(ZrGuiButton* button) { return button ? button->GetName().CStr() : "null"; }

    std::vector<std::string> m_aCalls;
    ZrMainMenuNewGameParametersWithEvents* m_pExpected = nullptr;
};

class CountingJob : public ZrTaskJob
{
public:
    void Invoke() override { m_iRuns.fetch_add(1); }
    std::atomic<i32> m_iRuns{0};
};

class SubWindowTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        for (const char* file : {"Flash/ZrGuiMainMenuPages.gfx", "Flash/Gui/ZrGuiMainMenuPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kMenu = new ZrGuiMainMenu();
        LoadFrame();
    }
    void TearDown() override
    {
        if (m_kMenu)
            m_kMenu->ShutdownSubWindows();
        m_kMovie = nullptr;
        m_kScene = nullptr;
        m_kMenu = nullptr;
        StopInput();
        ZrGuiLayoutFixture::TearDown();
    }
    void LoadFrame()
    {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrGuiObject::Descriptor::BeginLayout();
        ASSERT_TRUE(stream.Load(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuPages.xml"), false))
            << stream.GetLastErrorMessage().CStr();
        m_kScene = stream.GetScene();
        const auto& tops = m_kScene->GetModuleElements();
        ASSERT_FALSE(tops.empty());
        m_kMovie = ZrRttiKindCast<ZrGuiMovie>(tops.back().Get());
        ASSERT_NE(m_kMovie, nullptr);
        m_kMovie->OnActionScriptReady(false);
    }
    template <class T>
    T* Widget(const char* name)
    {
        return ZrRttiKindCast<T>(m_kMovie->FindChildByName(ZrConstString8(name), true));
    }
    ZrGuiWidget* Main() { return Widget<ZrGuiWidget>("mainWindow"); }
    ZrGuiWidget* Child() { return Widget<ZrGuiWidget>("childWindow"); }
    // A page of kind 5 in the menu, initialised through the menu.
    RecordingPage* MakePage(u32 buttons)
    {
        m_kPages.emplace_back(new RecordingPage(m_kMenu.Get(), buttons));
        RecordingPage* page = m_kPages.back().get();
        EXPECT_TRUE(m_kMenu->SetSubWindow(5, page));
        EXPECT_EQ(m_kMenu->InitializeSubWindows(Main(), Child()), 1u);
        return page;
    }
    // Opens the page and ends its open animation.
    void OpenPage(RecordingPage* page)
    {
        page->Open(0, false);
        Manager("pageAnimationManager")->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
        ASSERT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    }
    ZrGuiMainMenuSubWindowManager* Manager(const char* name) { return Widget<ZrGuiMainMenuSubWindowManager>(name); }
    static void Click(ZrGuiButton* button)
    {
        ZrFlashValue value;
        value.SetNumber(0.0f);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    }
    void StartInput()
    {
        ZrPlatformFlushEvents();
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 320;
        settings.m_uHeight = 240;
        ASSERT_TRUE(m_kWindow->Create(settings));
        m_kApplication.SetWindow(m_kWindow.Get());
        ASSERT_TRUE(ZrInputManager::Create());
        const std::string xml = "<t><channel name=\"INTERFACE\"/><trigger name=\"CANCEL\" channel=\"INTERFACE\">"
                                "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_ESCAPE\" state=\"BUTTON_DOWN\"/>"
                                "</trigger></t>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), static_cast<u32>(xml.size()), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, true));
    }
    void StopInput()
    {
        if (!m_kWindow)
            return;
        ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
    }
    // One update of the page with "CANCEL" held; answers the page's request.
    i32 UpdateWithCancel(ZrGuiMainMenuSubWindow* page)
    {
        EXPECT_TRUE(ZrPlatformPushKey(KEY_ESCAPE, true));
        ZrInputManager::Instance()->BeginFrame();
        const i32 request = page->Update();
        ZrInputManager::Instance()->EndFrame();
        EXPECT_TRUE(ZrPlatformPushKey(KEY_ESCAPE, false));
        ZrInputManager::Instance()->BeginFrame();
        ZrInputManager::Instance()->EndFrame();
        return request;
    }
    bool Visible(const char* path) { return Node(m_kMovie, path).m_bVisible; }
    bool Disabled(const char* path) { return Node(m_kMovie, path).m_bDisabled; }

    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    ZrRefPtr<ZrScene> m_kScene;
    ZrGuiMovie* m_kMovie = nullptr;
    std::vector<std::unique_ptr<RecordingPage>> m_kPages;
    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
};

const char* const FOOTER = "mainWindow.childWindow.footerPanel";
const char* const PAGE = "mainWindow.childWindow.testPage";
const char* const POPUP = "mainWindow.childWindow.popupClip";
} // namespace

TEST_F(SubWindowTest, UpdateAnswersThePendingRequestOnceThenNone)
{
    RecordingPage* page = MakePage(6);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
    page->SetRequest(14);
    EXPECT_EQ(page->Update(), 14);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
}

TEST_F(SubWindowTest, TheKindNamesEndAtTwentySix)
{
    const struct
    {
        u32 m_uKind;
        const char* m_pName;
    } rows[] = {{0, "SELECT_LANGUAGE_WINDOW"},
                {1, "BACKGROUND_WINDOW"},
                {13, "QUIT_WINDOW"},
                {26, "CUSTOMIZE_TEAM_KIT_DETAILS_WINDOW"},
                {27, nullptr},
                {28, nullptr},
                {29, nullptr},
                {0xFFFFFFFFu, nullptr}};
    for (const auto& row : rows) {
        const char* name = ZrGuiMainMenuSubWindow::GetSubWindowName(row.m_uKind);
        if (row.m_pName)
            EXPECT_STREQ(name, row.m_pName) << row.m_uKind;
        else
            EXPECT_EQ(name, nullptr) << row.m_uKind;
    }
}

// The page opens only when its animation ends; it shows the footer buttons of its mask, then closes through the
// relay with the transition as the close argument.
TEST_F(SubWindowTest, TheAnimatedPageOpensAndClosesWhenItsAnimationEnds)
{
    RecordingPage* page = MakePage(6);
    ASSERT_NE(page->GetAnimationManager(), nullptr);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"PostInitialize"}));
    EXPECT_FALSE(Visible(PAGE)) << "a content clip starts hidden";
    std::vector<std::string> events;
    page->m_kOpened.Add(ZrDelegate(&events, [](void* o, void*, void*) {
        static_cast<std::vector<std::string>*>(o)->push_back("opened");
    }));
    page->m_kClosed.Add(ZrDelegate(&events, [](void* o, void*, void*) {
        static_cast<std::vector<std::string>*>(o)->push_back("closed");
    }));

    page->Open(3, false);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPENING);
    EXPECT_TRUE(Visible(PAGE));
    EXPECT_TRUE(Disabled(PAGE)) << "disabled while it animates";
    EXPECT_TRUE(events.empty());
    Manager("pageAnimationManager")->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    EXPECT_FALSE(Disabled(PAGE));
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
    const struct
    {
        const char* m_pButton;
        bool m_bVisible;
    } rows[] = {{"homeButton", false}, {"backButton", true}, {"confirmButton", true}, {"trashButton", false},
                {"backButtonArrow", false}};
    for (const auto& row : rows) {
        const std::string path = std::string(FOOTER) + ".backAndConfirmPanel." + row.m_pButton;
        EXPECT_EQ(Visible(path.c_str()), row.m_bVisible) << row.m_pButton;
        EXPECT_FALSE(Disabled(path.c_str())) << row.m_pButton;
    }

    page->Close(2, false);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_CLOSING);
    // A late open-finished does not reopen a closing page.
    Manager("pageAnimationManager")->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_CLOSING);
    Manager("pageAnimationManager")->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_CLOSED);
    EXPECT_FALSE(Visible(PAGE));
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));

    // Immediate opening skips the animation.
    page->Open(0, true);
    EXPECT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
}

// A footer press reaches its hook only while the page is open and its mask has the button.
TEST_F(SubWindowTest, FooterPressesCountOnlyWhileOpenAndInTheMask)
{
    RecordingPage* page = MakePage(2 | 4);
    ZrGuiButton* back = Widget<ZrGuiButton>("backButton");
    ZrGuiButton* home = Widget<ZrGuiButton>("homeButton");
    ZrGuiButton* confirm = Widget<ZrGuiButton>("confirmButton");
    page->Open(0, false);
    Click(back);
    page->Close(0, false);
    Click(back);
    page->m_aCalls.clear();
    Manager("pageAnimationManager")->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    OpenPage(page);
    Click(back);
    Click(home);
    Click(confirm);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"OnBack backButton", "OnConfirm confirmButton"}))
        << "nothing while opening or closing; home is not in the mask";
}

TEST_F(SubWindowTest, CancelPressesBackOrTheBackArrowByTheMask)
{
    StartInput();
    const struct
    {
        u32 m_uButtons;
        const char* m_pExpected;
    } rows[] = {{2 | 16, "OnBack backButton"}, {16, "OnBack backButtonArrow"}, {2, "OnBack backButton"}, {4, ""}};
    for (const auto& row : rows) {
        m_kMenu->ShutdownSubWindows();
        RecordingPage* page = MakePage(row.m_uButtons);
        OpenPage(page);
        page->m_aCalls.clear();
        UpdateWithCancel(page);
        EXPECT_EQ(page->m_aCalls, row.m_pExpected[0] ? std::vector<std::string>{row.m_pExpected}
                                                     : std::vector<std::string>{})
            << row.m_uButtons;
    }
    // While the menu is hidden "CANCEL" presses nothing.
    RecordingPage* page = m_kPages.back().get();
    page->m_aCalls.clear();
    m_kMenu->SetVisible(false);
    UpdateWithCancel(page);
    EXPECT_TRUE(page->m_aCalls.empty());
}

// "CANCEL" with a confirm-only popup does nothing; with a cancel button it closes the popup with result 2.
TEST_F(SubWindowTest, CancelClosesOnlyAPopupThatHasACancelButton)
{
    StartInput();
    RecordingPage* page = MakePage(2);
    OpenPage(page);
    ZrGuiMainMenuSubWindowManager* popup = Manager("popupAnimationManager");
    page->ShowPopup(ZrConstString16(u"Warning"), ZrConstString16(u"Sure?"), ZrGuiMainMenuSubWindow::POPUP_CONFIRM);
    EXPECT_TRUE(Visible(POPUP));
    EXPECT_TRUE(Disabled(PAGE));
    EXPECT_TRUE(Disabled(FOOTER));
    EXPECT_FALSE(Visible((std::string(POPUP) + ".popupCancelBtn").c_str()));
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    EXPECT_FALSE(Disabled(POPUP));
    UpdateWithCancel(page);
    EXPECT_EQ(page->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"PostInitialize", "OnPopupShown"})) << "not even back";

    // The confirm button closes it with 1 once the close animation has ended.
    Click(Widget<ZrGuiButton>("popupConfirmBtn"));
    EXPECT_EQ(page->GetPopupButtons(), 0u);
    EXPECT_TRUE(Visible(POPUP)) << "until the close animation ends";
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_FALSE(Visible(POPUP));
    EXPECT_FALSE(Disabled(PAGE));
    EXPECT_FALSE(Disabled(FOOTER));

    page->m_aCalls.clear();
    page->ShowPopup(ZrConstString16(u"Warning"), ZrConstString16(u"Sure?"),
                    ZrGuiMainMenuSubWindow::POPUP_CONFIRM | ZrGuiMainMenuSubWindow::POPUP_CANCEL);
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    UpdateWithCancel(page);
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"OnPopupShown", "OnPopupClosed 2"})) << "cancel, not back";

    page->m_aCalls.clear();
    page->ShowPopup(ZrConstString16(u"Note"), ZrConstString16(u"Saved"), ZrGuiMainMenuSubWindow::POPUP_CONFIRM);
    page->DismissPopup();
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"OnPopupClosed 255"}));
}

// The popup's close animation ending while the page is no longer open hides the popup and enables the page and its
// footer again, without OnPopupClosed (left on screen it would cover a disabled page).
TEST_F(SubWindowTest, APopupClosedAfterThePageLeftIsHiddenAndThePageEnabled)
{
    RecordingPage* page = MakePage(2);
    OpenPage(page);
    ZrGuiMainMenuSubWindowManager* popup = Manager("popupAnimationManager");
    page->ShowPopup(ZrConstString16(u"Warning"), ZrConstString16(u"Sure?"), ZrGuiMainMenuSubWindow::POPUP_CONFIRM);
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
    Click(Widget<ZrGuiButton>("popupConfirmBtn"));
    page->Close(0, false);
    page->m_aCalls.clear();
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_TRUE(page->m_aCalls.empty());
    EXPECT_FALSE(Visible(POPUP));
    EXPECT_FALSE(Disabled(PAGE));
    EXPECT_FALSE(Disabled(FOOTER));
    // The popup buttons are unsubscribed: a late click does nothing.
    Click(Widget<ZrGuiButton>("popupConfirmBtn"));
    popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    EXPECT_TRUE(page->m_aCalls.empty());
}

TEST_F(SubWindowTest, TheSameParametersAreDetachedAndAttachedAgain)
{
    RecordingPage* page = MakePage(6);
    ZrMainMenuNewGameParametersWithEvents& parameters = m_kMenu->GetNewGameParameters();
    page->m_pExpected = &parameters;
    page->m_aCalls.clear();
    m_kMenu->ResetNewGameParameters();
    EXPECT_EQ(parameters.m_uEditedPortion, 3u) << "reset to the menu's values";
    EXPECT_EQ(parameters.m_iEditedLayer, -1);
    page->SetNewGameParameters(&parameters);
    page->SetNewGameParameters(nullptr);
    EXPECT_EQ(page->m_aCalls, (std::vector<std::string>{"attached", "detached", "attached", "detached"}));
    EXPECT_EQ(page->GetNewGameParameters(), nullptr);
}

// A frame without "popupCancelBtn": the page logs the name, and the menu neither post-initialises nor subscribes it.
TEST_F(SubWindowTest, AMissingPopupButtonFailsThePage)
{
    ZrGuiWidget* cancel = Widget<ZrGuiWidget>("popupCancelBtn");
    ASSERT_NE(cancel, nullptr);
    cancel->SetName(ZrString8("renamedCancel"));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    RecordingPage page(m_kMenu.Get(), 6);
    ASSERT_TRUE(m_kMenu->SetSubWindow(7, &page));
    EXPECT_EQ(m_kMenu->InitializeSubWindows(Main(), Child()), 0u);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unable to find popupCancelBtn GUI widget"),
              1u);
    EXPECT_TRUE(page.m_aCalls.empty());
    EXPECT_FALSE(m_kMenu->IsSubscribedTo(7));
    EXPECT_FALSE(m_kMenu->SetSubWindow(29, &page));
    m_kMenu->SetSubWindow(7, nullptr);
}

// A settings change asks every page for its keys; the base page lists none.
TEST_F(SubWindowTest, ASettingsChangeCollectsEveryPagesKeys)
{
    RecordingPage* page = MakePage(6);
    EXPECT_TRUE(m_kMenu->IsSubscribedTo(5));
    page->m_kSettingsChanged.Invoke2Pointers(page, nullptr);
    EXPECT_TRUE(m_kMenu->GetSavedSettingKeys().empty());
}

// Each job waits for the one before; the page keeps the last workflow until shutdown.
TEST_F(SubWindowTest, BackgroundJobsRunOneAfterTheOther)
{
    RecordingPage* page = MakePage(6);
    CountingJob job;
    page->RunInBackground(&job);
    page->RunInBackground(&job);
    ASSERT_NE(page->GetBackgroundWorkflow(), nullptr);
    page->GetBackgroundWorkflow()->Wait();
    EXPECT_EQ(job.m_iRuns.load(), 2);
    page->Shutdown();
    EXPECT_EQ(page->GetBackgroundWorkflow(), nullptr);
}
