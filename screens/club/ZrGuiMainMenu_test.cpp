// ZrGuiMainMenu host tests: the first page of each variant, a request held while a fade runs and served once after
// the menu's own fade out, the breadcrumb trail cut on going back with only changed crumbs redrawn, the in-game
// menu freezing the camera and the input contexts while shown, and the settings destination refused off the user's
// and installation drives.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiBreadcrumbLabel.h"
#include "gui/ZrGuiManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "tests/ZrGuiScriptedFixture.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
using Page = ZrGuiMainMenuSubWindow;

// A page bound without widgets: it answers the request the test sets and lists the keys the test gives it.
class HostBarePage : public ZrGuiMainMenuSubWindow
{
public:
    explicit HostBarePage(ZrGuiMainMenu* owner) : ZrGuiMainMenuSubWindow(owner, 0) {}
    bool Initialize(ZrGuiWidget*, ZrGuiWidget*) override { return true; }
    void CollectSavedSettings(std::vector<ZrString8>& keys) override { keys = m_kKeys; }
    std::vector<ZrString8> m_kKeys;
};

class HostStillController : public ZrCameraController
{
};

struct HostHeard
{
    std::vector<std::string> m_kLists;
    static void Quit(void* o) { static_cast<HostHeard*>(o)->m_kLists.push_back("quit"); }
    static void MainMenu(void* o) { static_cast<HostHeard*>(o)->m_kLists.push_back("main menu"); }
    static void NewGame(void* o, void*, void*) { static_cast<HostHeard*>(o)->m_kLists.push_back("new game"); }
    static void Resume(void* o) { static_cast<HostHeard*>(o)->m_kLists.push_back("resume"); }
};

const char* const HOST_CONTEXTS[3] = {"DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"};

class MainMenuHostTest : public ZrGuiScriptedFixture
{
protected:
    void SetUp() override
    {
        ZrGuiScriptedFixture::SetUp();
        ZrStartSceneForTests();
        m_bMadeGui = !ZrGuiManager::Get() && ZrGuiManager::Create();
        ASSERT_NE(ZrGuiManager::Get(), nullptr);
        // The input manager reads a window's devices; the three contexts start enabled.
        if (!ZrInputManager::Instance()) {
            m_kWindow = ZrWindowWin32::CreateMainWindow();
            ZrWindowSettings settings;
            settings.m_uWidth = 320;
            settings.m_uHeight = 200;
            ASSERT_TRUE(m_kWindow->Create(settings));
            m_kApplication.SetWindow(m_kWindow.Get());
            m_bMadeInput = ZrInputManager::Create();
        }
        ASSERT_NE(ZrInputManager::Instance(), nullptr);
        for (const char* name : HOST_CONTEXTS) {
            ZrInputChannel* channel = ZrInputManager::Instance()->FindChannelByName(ZrString8(name));
            if (!channel)
                channel = ZrInputManager::Instance()->AddChannel(ZrString8(name));
            ASSERT_NE(channel, nullptr);
            channel->SetEnabled(true);
        }
    }
    void TearDown() override
    {
        for (auto& menu : m_kMenus)
            menu->ShutdownSubWindows();
        m_kMenus.clear();
        m_kPages.clear();
        ZrSettings::SetBoolUnsafe("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", false);
        ZrSettings::SetString16Unsafe("ZR_MAIN_MENU_SETTINGS_DESTINATION", ZrString16(u"user:/Settings/AudioVideo.xml"));
        if (m_bMadeInput)
            ZrInputManager::Destroy();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
        if (m_bMadeGui)
            ZrGuiManager::Destroy();
        ZrGuiScriptedFixture::TearDown();
    }
    ZrGuiMainMenu* Menu(ZrGuiMainMenu::EVariant variant)
    {
        m_kMenus.emplace_back(new ZrGuiMainMenu(variant));
        return m_kMenus.back().Get();
    }
    // Bare pages under these kinds, bound and subscribed.
    std::vector<HostBarePage*> Pages(ZrGuiMainMenu* menu, const std::vector<u32>& kinds)
    {
        std::vector<HostBarePage*> made;
        for (u32 kind : kinds) {
            m_kPages.emplace_back(new HostBarePage(menu));
            EXPECT_TRUE(menu->SetSubWindow(kind, m_kPages.back().get()));
            made.push_back(m_kPages.back().get());
        }
        EXPECT_EQ(menu->InitializeSubWindows(nullptr, nullptr), kinds.size());
        return made;
    }
    static bool ContextEnabled(const char* name)
    {
        const ZrInputChannel* channel = ZrInputManager::Instance()->FindChannelByName(ZrString8(name));
        return channel && channel->IsEnabled();
    }
    // Runs a started fade to its end as the frames would: its clock, then the cover's last draw.
    void EndFade(ZrScreenTransitionLevelComponent* fade)
    {
        ZrUpdateContext context;
        context.SetRealTime(m_fNow += 1.0f);
        fade->Update(context);
        context.SetRealTime(m_fNow += fade->GetFadeTime() * 0.001f + 1.0f);
        fade->Update(context);
        fade->AdvanceFade();
        ASSERT_FALSE(fade->IsFading());
    }

    std::vector<ZrRefPtr<ZrGuiMainMenu>> m_kMenus;
    std::vector<std::unique_ptr<HostBarePage>> m_kPages;
    bool m_bMadeGui = false;
    bool m_bMadeInput = false;
    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    f32 m_fNow = 0.0f;
};
} // namespace

TEST_F(MainMenuHostTest, OnlyTheFrontEndWithTheLanguageQuestionStartsAtTheLanguagePage)
{
    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        bool m_bLanguage;
        u32 m_uFirst;
    } cases[] = {
        {ZrGuiMainMenu::VARIANT_FRONT_END, false, 1},
        {ZrGuiMainMenu::VARIANT_FRONT_END, true, 0},
        {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, true, 1},
        {ZrGuiMainMenu::VARIANT_MATCH, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_eVariant << " " << c.m_bLanguage);
        ZrSettings::SetBoolUnsafe("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", c.m_bLanguage);
        ZrGuiMainMenu* menu = Menu(c.m_eVariant);
        const std::vector<HostBarePage*> pages = Pages(menu, {0, 1});
        EXPECT_EQ(menu->GetCurrentSubWindowIndex(), ZrGuiMainMenu::NO_SUB_WINDOW);
        menu->Update();
        EXPECT_EQ(menu->GetCurrentSubWindowIndex(), c.m_uFirst);
        EXPECT_EQ(pages[c.m_uFirst]->GetState(), Page::STATE_OPEN);
        EXPECT_EQ(pages[1 - c.m_uFirst]->GetState(), Page::STATE_CLOSED);
        EXPECT_EQ(menu->GetHistory(), (std::vector<u32>{c.m_uFirst}));
    }
}

// A running fade (the front end uncovering its background) is not cut: the request waits for its end, then the
// menu fades the screen out for ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME and serves the request once it is covered, once.
// Resuming fades nothing and lets the menu serve again.
TEST_F(MainMenuHostTest, ARequestDuringAFadeWaitsForItsEndAndIsServedOnceTheMenuHasFadedOut)
{
    const struct
    {
        i32 m_iRequest;
        const char* m_pList;
        bool m_bFades;
    } cases[] = {
        {Page::REQUEST_QUIT_TO_DESKTOP, "quit", true},
        {Page::REQUEST_QUIT_TO_MAIN_MENU, "main menu", true},
        {Page::REQUEST_START_NEW_GAME, "new game", true},
        {Page::REQUEST_BACK_TO_GAME, "resume", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pList);
        ZrGuiMainMenu* menu = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
        HostBarePage* column = Pages(menu, {1})[0];
        HostHeard heard;
        menu->m_kQuitRequested.Add(ZrDelegate(&heard, &HostHeard::Quit));
        menu->m_kMainMenuRequested.Add(ZrDelegate(&heard, &HostHeard::MainMenu));
        menu->m_kNewGameRequested.Add(ZrDelegate(&heard, &HostHeard::NewGame));
        menu->m_kResumeRequested.Add(ZrDelegate(&heard, &HostHeard::Resume));
        ZrRefPtr<ZrScreenTransitionLevelComponent> fade(new ZrScreenTransitionLevelComponent());
        fade->SetFadeTime(500.0f);
        menu->SetScreenTransition(fade.Get());
        menu->Update();
        fade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);

        column->SetRequest(c.m_iRequest);
        menu->Update();
        menu->Update();
        EXPECT_EQ(menu->GetRequestState(), c.m_iRequest);
        EXPECT_TRUE(heard.m_kLists.empty());
        EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_IN) << "the running fade is not cut";
        EXPECT_FLOAT_EQ(fade->GetFadeTime(), 500.0f);
        EndFade(fade.Get());
        menu->Update();
        if (c.m_bFades) {
            EXPECT_TRUE(heard.m_kLists.empty()) << "served only once the screen is covered";
            EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_OUT);
            EXPECT_FLOAT_EQ(fade->GetFadeTime(), 2000.0f);
            menu->Update();
            EXPECT_TRUE(heard.m_kLists.empty());
            EndFade(fade.Get());
            menu->Update();
        }
        EXPECT_EQ(heard.m_kLists, (std::vector<std::string>{c.m_pList}));
        EXPECT_EQ(fade->GetDirection(), c.m_bFades ? ZrScreenTransitionLevelComponent::FADE_OUT
                                                   : ZrScreenTransitionLevelComponent::FADE_IN);
        // A served request is served once; after a resume the menu shows its column again and serves the next.
        menu->Update();
        EXPECT_EQ(menu->GetCurrentSubWindowIndex(), 1u);
        EXPECT_EQ(column->GetState(), Page::STATE_OPEN);
        column->SetRequest(c.m_iRequest);
        menu->Update();
        menu->Update();
        EXPECT_EQ(heard.m_kLists.size(), c.m_bFades ? 1u : 2u);
        EXPECT_EQ(menu->GetRequestState(), c.m_bFades ? Page::REQUEST_RESERVED : Page::REQUEST_NONE);
    }
}

TEST_F(MainMenuHostTest, WithoutAFadeARequestIsServedInTheUpdateThatAsksForIt)
{
    ZrGuiMainMenu* menu = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
    HostBarePage* column = Pages(menu, {1})[0];
    HostHeard heard;
    menu->m_kQuitRequested.Add(ZrDelegate(&heard, &HostHeard::Quit));
    menu->Update();
    column->SetRequest(Page::REQUEST_QUIT_TO_DESKTOP);
    menu->Update();
    EXPECT_EQ(heard.m_kLists, (std::vector<std::string>{"quit"}));
    // A load without a chosen save is refused before anything fades or waits.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGuiMainMenu* other = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
    other->ServeRequest(Page::REQUEST_LOAD_GAME);
    EXPECT_EQ(other->GetRequestState(), Page::REQUEST_NONE);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "a load was asked for without a chosen save"), 1u);
}

// Kinds 1 column, 5 settings, 7 audio, 8 video, 27 colour (a page without a name). Each step: the page's answer,
// the trail after it, what the label was sent.
TEST_F(MainMenuHostTest, GoingBackToAPageInTheTrailCutsItAndRedrawsOnlyTheCrumbsThatChanged)
{
    WriteMovie("ZrHostCrumbs", {Scripted("Path")});
    m_kMovie = Load(Layout("ZrHostCrumbs", R"(<object class="ZrGuiBreadcrumbLabel" name="Path"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* label = Find<ZrGuiBreadcrumbLabel>("Path");
    TakeMethods("Path");
    const struct
    {
        const char* m_pName;
        const char16_t* m_pText;
    } texts[] = {{"BACKGROUND_WINDOW", u"Menu"},
                 {"SETTINGS_WINDOW", u"Settings"},
                 {"AUDIO_SETTINGS_WINDOW", u"Audio"},
                 {"VIDEO_SETTINGS_WINDOW", u""}};
    for (const auto& t : texts)
        ASSERT_TRUE(ZrSettings::SetString16Value((std::string("ZR_MAIN_MENU_BREADCRUMB_") + t.m_pName).c_str(),
                                                 ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(t.m_pText)));
    ZrGuiMainMenu* menu = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
    Pages(menu, {1, 5, 7, 8, 9, 27});
    menu->SetBreadcrumbLabel(label);
    menu->Update();
    EXPECT_EQ(menu->GetHistory(), (std::vector<u32>{1}));
    EXPECT_EQ(TakeMethods("Path"), (std::vector<std::string>{"256 [\"Menu\"]"}));
    EXPECT_TRUE(label->IsVisible());

    const struct
    {
        i32 m_iAnswer;
        std::vector<u32> m_kTrail;
        std::vector<std::string> m_kSent;
    } steps[] = {
        {5, {1, 5}, {"256 [\"Settings\"]"}},
        {7, {1, 5, 7}, {"256 [\"Audio\"]"}},
        // Back to the settings hub: only the last crumb goes.
        {5, {1, 5}, {"257 []"}},
        // The video page's text is empty and the colour page has no name: neither adds a crumb.
        {8, {1, 5, 8}, {}},
        {27, {1, 5, 8, 27}, {}},
        {7, {1, 5, 8, 27, 7}, {"256 [\"Audio\"]"}},
        {8, {1, 5, 8}, {"257 []"}},
        // The keys page's text is missing: nothing either.
        {9, {1, 5, 8, 9}, {}},
        // The column starts the trail again.
        {1, {1}, {"257 []"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.m_iAnswer);
        menu->ServeRequest(s.m_iAnswer);
        EXPECT_EQ(menu->GetCurrentSubWindowIndex(), static_cast<u32>(s.m_iAnswer));
        EXPECT_EQ(menu->GetHistory(), s.m_kTrail);
        EXPECT_EQ(TakeMethods("Path"), s.m_kSent);
        EXPECT_TRUE(label->IsVisible());
    }
    EXPECT_EQ(menu->GetBreadcrumbs(), (std::vector<ZrString16>{ZrString16(u"Menu")}));
    // A trail without any text hides the label.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_MAIN_MENU_BREADCRUMB_BACKGROUND_WINDOW", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"")));
    menu->ServeRequest(5);
    menu->ServeRequest(1);
    EXPECT_EQ(TakeMethods("Path"), (std::vector<std::string>{"257 []", "256 [\"Settings\"]", "257 []"}));
    EXPECT_FALSE(label->IsVisible());
    for (const auto& t : texts)
        ZrSettings::SetString16Value((std::string("ZR_MAIN_MENU_BREADCRUMB_") + t.m_pName).c_str(),
                                     ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
}

// Each variant makes its own pages: the front end its 26, the in-game menus the shared ones with saving, the match
// menu its options page too.
TEST_F(MainMenuHostTest, EachVariantCreatesThePagesItHas)
{
    const std::vector<u32> shared = {0, 1, 2, 5, 7, 8, 9, 10, 11, 12, 13};
    auto with = [&](std::vector<u32> extra) {
        extra.insert(extra.end(), shared.begin(), shared.end());
        std::sort(extra.begin(), extra.end());
        return extra;
    };
    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        std::vector<u32> m_kKinds;
    } cases[] = {
        {ZrGuiMainMenu::VARIANT_FRONT_END, with({4, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27})},
        {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, with({3})},
        {ZrGuiMainMenu::VARIANT_MATCH, with({3, 6})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_eVariant);
        ZrGuiMainMenu* menu = Menu(c.m_eVariant);
        EXPECT_EQ(menu->CreateSubWindows(), c.m_kKinds.size());
        std::vector<u32> made;
        for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind)
            if (menu->GetSubWindow(kind))
                made.push_back(kind);
        EXPECT_EQ(made, c.m_kKinds);
        EXPECT_EQ(menu->CreateSubWindows(), 0u) << "made once";
    }
}

// After a language change the trail stays and its crumbs take the new texts: from the first that changed on.
TEST_F(MainMenuHostTest, ALanguageChangeRedrawsTheTrailInTheNewTextsFromTheFirstThatChanged)
{
    WriteMovie("ZrHostCrumbsLanguage", {Scripted("Path")});
    m_kMovie = Load(Layout("ZrHostCrumbsLanguage", R"(<object class="ZrGuiBreadcrumbLabel" name="Path"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* label = Find<ZrGuiBreadcrumbLabel>("Path");
    TakeMethods("Path");
    auto text = [](const char* page, const char16_t* value) {
        ASSERT_TRUE(ZrSettings::SetString16Value((std::string("ZR_MAIN_MENU_BREADCRUMB_") + page).c_str(),
                                                 ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(value)));
    };
    text("BACKGROUND_WINDOW", u"Menu");
    text("SETTINGS_WINDOW", u"Settings");
    text("AUDIO_SETTINGS_WINDOW", u"Audio");
    ZrGuiMainMenu* menu = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
    Pages(menu, {1, 5, 7});
    menu->SetBreadcrumbLabel(label);
    menu->Update();
    menu->ServeRequest(5);
    menu->ServeRequest(7);
    TakeMethods("Path");
    text("SETTINGS_WINDOW", u"Options");
    menu->RefreshTexts();
    EXPECT_EQ(menu->GetHistory(), (std::vector<u32>{1, 5, 7}));
    EXPECT_EQ(TakeMethods("Path"),
              (std::vector<std::string>{"257 []", "257 []", "256 [\"Options\"]", "256 [\"Audio\"]"}));
    EXPECT_EQ(menu->GetBreadcrumbs(),
              (std::vector<ZrString16>{ZrString16(u"Menu"), ZrString16(u"Options"), ZrString16(u"Audio")}));
    // Nothing changed: nothing is sent.
    menu->RefreshTexts();
    EXPECT_TRUE(TakeMethods("Path").empty());
    for (const char* page : {"BACKGROUND_WINDOW", "SETTINGS_WINDOW", "AUDIO_SETTINGS_WINDOW"})
        text(page, u"");
}

// Shown, the in-game menu takes the camera's controller (the lens stays), stops the camera, switches the three
// input contexts off and is modal; hidden or closed it gives them back. The match menu with its options page keeps
// the controller; the front end touches none of them; the owner's first hide changes nothing.
TEST_F(MainMenuHostTest, TheShownInGameMenuFreezesTheCameraAndTakesTheInputContextsHidingGivesThemBack)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ZrRefPtr<HostStillController> controller(new HostStillController());
    ASSERT_TRUE(camera->AttachComponent(controller.Get()));
    ASSERT_EQ(camera->GetActiveController(), controller.Get());
    level->SetActiveCamera(camera.Get());
    ZrCamera::SetPerspective(camera.Get(), 0.7f, 1.5f, 1.0f, 500.0f);
    const f32 fov = camera->GetVerticalFov();
    ZrGuiManager* gui = ZrGuiManager::Get();

    const struct
    {
        ZrGuiMainMenu::EVariant m_eVariant;
        bool m_bOptionsPage;
        bool m_bFreezes;
        bool m_bTakesController;
    } cases[] = {
        {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, false, true, true},
        {ZrGuiMainMenu::VARIANT_MATCH, false, true, true},
        {ZrGuiMainMenu::VARIANT_MATCH, true, true, false},
        {ZrGuiMainMenu::VARIANT_FRONT_END, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_eVariant << " " << c.m_bOptionsPage);
        ZrGuiMainMenu* menu = Menu(c.m_eVariant);
        if (c.m_bOptionsPage)
            Pages(menu, {6});
        menu->SetLevel(level.Get());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        menu->SetVisible(false);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "wasn't in modal state"), 0u);
        EXPECT_EQ(camera->GetActiveController(), controller.Get());

        for (bool close : {false, true}) {
            menu->SetVisible(true);
            EXPECT_EQ(menu->IsGameFrozen(), c.m_bFreezes);
            EXPECT_EQ(camera->GetActiveController(), c.m_bTakesController ? nullptr : controller.Get());
            EXPECT_EQ(camera->IsRunning(), !c.m_bFreezes);
            EXPECT_FLOAT_EQ(camera->GetVerticalFov(), fov) << "the view does not move";
            for (const char* context : HOST_CONTEXTS)
                EXPECT_EQ(ContextEnabled(context), !c.m_bFreezes) << context;
            EXPECT_EQ(gui->GetTopModal(), c.m_bFreezes ? menu : nullptr);
            if (close)
                menu->OnClose();
            else
                menu->SetVisible(false);
            EXPECT_FALSE(menu->IsGameFrozen());
            EXPECT_EQ(camera->GetActiveController(), controller.Get());
            EXPECT_TRUE(camera->IsRunning());
            for (const char* context : HOST_CONTEXTS)
                EXPECT_TRUE(ContextEnabled(context)) << context;
            if (!close)
                EXPECT_FALSE(gui->HasModal());
            else if (gui->HasModal())
                gui->SetModal(menu, false);
            if (close)
                menu->SetVisible(false);
        }
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "wasn't in modal state"), 0u);
    }
    level->SetActiveCamera(nullptr);
    camera->DetachAllComponents(false);
}

// The destination may only name a file on the user's drive (the user's settings area the loader reads) or the
// installation drive, and only inside the user's folder can it be written; anything else is refused with one line
// and the changed setting stays in memory.
TEST_F(MainMenuHostTest, ASettingsDestinationOffTheUsersFolderIsRefusedWithOneLineAndTheSettingStaysInMemory)
{
    ZrGuiMainMenu* menu = Menu(ZrGuiMainMenu::VARIANT_FRONT_END);
    HostBarePage* page = Pages(menu, {7})[0];
    page->m_kKeys = {ZrString8("ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME")};
    const struct
    {
        const char16_t* m_pDestination;
        const char* m_pWritten;
    } cases[] = {
        {u"user:/Settings/AudioVideo.xml", "Settings/AudioVideo.xml"},
        {u"user:\\Other\\Mine.xml", "Other/Mine.xml"},
        {u"installation:/../x.xml", nullptr},
        {u"installation:/Settings/AudioVideo.xml", nullptr},
        {u"user:/Settings/../../x.xml", nullptr},
        {u"cache:/x.xml", nullptr},
        {u"disk:/tmp/x.xml", nullptr},
        {u"x.xml", nullptr},
        {u"user:/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ZrToUtf8(ZrString16(c.m_pDestination)).CStr());
        std::filesystem::remove_all(Saves());
        ZrSettings::SetString16Unsafe("ZR_MAIN_MENU_SETTINGS_DESTINATION", ZrString16(c.m_pDestination));
        ZrSettings::SetFloatUnsafe("ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME", 3.5f);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        page->m_kSettingsChanged.Invoke2Pointers(page, nullptr);
        const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
        EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe("ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME"), 3.5f);
        if (c.m_pWritten) {
            EXPECT_TRUE(errors.empty()) << errors;
            const std::string saved = ReadFile(Saves() / c.m_pWritten);
            EXPECT_NE(saved.find("ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME"), std::string::npos) << saved;
            EXPECT_TRUE(menu->SaveSettings());
        } else {
            EXPECT_EQ(ZrTestCountIn(errors, "\n"), 1u) << errors;
            EXPECT_FALSE(menu->SaveSettings());
            EXPECT_FALSE(std::filesystem::exists(Saves() / "Settings"));
            EXPECT_FALSE(std::filesystem::exists(Work() / "x.xml"));
        }
    }
    ZrSettings::SetFloatUnsafe("ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME", 2.0f);
}

// A career played where nobody looks turns the in-game menus' loading off: the grounds' and the match's menus start
// no load job and stay without windows, as one whose movies cannot load; turned on again, the setting reads so.
TEST_F(MainMenuHostTest, InGameMenusThatNobodyCanOpenLoadNoMovies)
{
    ZrGuiMainMenu::SetLoadsInGameMenus(false);
    for (ZrGuiMainMenu::EVariant variant : {ZrGuiMainMenu::VARIANT_CLUB_GROUNDS, ZrGuiMainMenu::VARIANT_MATCH}) {
        SCOPED_TRACE(variant);
        ZrGuiMainMenu* menu = Menu(variant);
        EXPECT_TRUE(menu->Initialise());
        EXPECT_FALSE(menu->HasLoadJob());
        EXPECT_EQ(menu->GetStatus(), ZrGuiInterface::UNINITIALISED);
        EXPECT_EQ(menu->GetMenuMovie(), nullptr);
    }
    ZrGuiMainMenu::SetLoadsInGameMenus(true);
    EXPECT_TRUE(ZrGuiMainMenu::LoadsInGameMenus());
}
