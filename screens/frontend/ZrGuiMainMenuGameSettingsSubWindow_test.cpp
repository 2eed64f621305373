// Language and credits page tests over the bundled menu frame: the language page's list, skip, exact codes, cyclic
// choice and confirmation with the texts' reload on a worker; the game settings page's buttons, hover, apply and
// back; the credits file's entries, bounds and pages.
#include "screens/frontend/ZrGuiMainMenuGameSettingsSubWindow.h"

#include "core/ZrCommandLine.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiRadioButton.h"
#include "screens/frontend/ZrGuiMainMenuCreditsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLanguageSelectionSubWindow.h"
#include "screens/frontend/ZrMainMenuTexts.h"
#include "tests/ZrMainMenuPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
const char* const TEXTS = R"(<config><parameters>
<ifnot language="FR"><symbol name="ZR_GUI_LANGUAGE_SELECTION_EN" type="ucs2">English</symbol>
<symbol name="ZR_GUI_LANGUAGE_SELECTION_FR" type="ucs2">French</symbol>
<symbol name="ZR_TEST_MENU_GREETING" type="ucs2">Hello</symbol></ifnot>
<if language="FR"><symbol name="ZR_GUI_LANGUAGE_SELECTION_EN" type="ucs2">Anglais</symbol>
<symbol name="ZR_GUI_LANGUAGE_SELECTION_FR" type="ucs2">Français</symbol>
<symbol name="ZR_TEST_MENU_GREETING" type="ucs2">Bonjour</symbol></if>
</parameters></config>)";

class LanguagePagesTest : public ZrMainMenuPageFixture
{
protected:
    void SetUp() override
    {
        ZrMainMenuPageFixture::SetUp();
        // As the application filters its documents.
        ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
        manager->GetFilter().SetIfName(ZrConstString16(u"if"));
        manager->GetFilter().SetIfNotName(ZrConstString16(u"ifnot"));
        manager->SetFilterEnabled(true);
        WriteFile(Work() / "Language" / "Texts.xml", TEXTS);
        ZrGuiMainMenuLanguageSelectionSubWindow::SetLanguageFolder(ZrPath(u"Language"));
        SetLanguages("EN FR");
        ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8("EN"));
        ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST", ZrSettings::RIGHTS_USER, false);
        Reload();
    }
    void TearDown() override
    {
        ZrMainMenuPageFixture::TearDown();
        m_pLanguage.reset();
        ZrXmlDocManager::GetInstance()->SetFilterEnabled(false);
        ZrXmlDocManager::GetInstance()->GetFilter().ClearConditions();
        ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8("EN"));
        ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST", ZrSettings::RIGHTS_USER, false);
        SetLanguages("EN FR DE IT PT RU ES");
        ZrGuiMainMenuLanguageSelectionSubWindow::SetLanguageFolder(ZrPath(u""));
    }
    static void SetLanguages(const char* codes)
    {
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_GAME_LANGUAGE_SELECTION_AVAILABLE_LANGUAGES",
                                               ZrSettings::RIGHTS_CONFIG, ZrConstString8(codes)));
    }
    // The texts of the current language, as the page's reload reads them.
    void Reload()
    {
        ZrGuiMainMenuLanguageSelectionSubWindow page(Menu(), false);
        page.ReloadLanguageTexts();
        ASSERT_NE(page.GetBackgroundWorkflow(), nullptr);
        page.GetBackgroundWorkflow()->Wait();
    }
    ZrGuiMainMenuLanguageSelectionSubWindow* Language()
    {
        m_pLanguage.reset(new ZrGuiMainMenuLanguageSelectionSubWindow(Menu(), false));
        EXPECT_TRUE(Install(m_pLanguage.get(), 0));
        m_pLanguage->m_kLanguageChanged.Add(
            ZrDelegate(&m_iReloads, [](void* o, void*, void*) { static_cast<std::atomic<i32>*>(o)->fetch_add(1); }));
        m_pLanguage->m_kSettingsChanged.Add(
            ZrDelegate(&m_iSaves, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        m_pLanguage->OnMenuCompleted();
        return m_pLanguage.get();
    }
    // The reload's end, then the menu's next frame, which delivers its event.
    void WaitForReload()
    {
        if (ZrTaskWorkflow* workflow = m_pLanguage->GetBackgroundWorkflow())
            workflow->Wait();
        m_pLanguage->DeliverLanguageChanged();
    }
    static std::u16string Text(const char* key) { return ZrMainMenuText(key).CStr(); }
    std::u16string Label(const char* name) { return Widget<ZrGuiLabel>(name)->GetText().CStr(); }

    std::unique_ptr<ZrGuiMainMenuLanguageSelectionSubWindow> m_pLanguage;
    std::unique_ptr<ZrGuiMainMenuSubWindow> m_pPage;
    std::atomic<i32> m_iReloads{0};
    i32 m_iSaves = 0;
};
} // namespace

TEST_F(LanguagePagesTest, AnAlreadyConfirmedLanguageLeavesThePageAtItsFirstUpdate)
{
    ASSERT_TRUE(ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST", ZrSettings::RIGHTS_USER, true));
    ZrGuiMainMenuLanguageSelectionSubWindow* page = Language();
    EXPECT_EQ(page->Update(), 1);
    // As the menu serves a later start: the page is completed, then opened (which clears its request), then
    // updated; it still leaves at once.
    page->OnMenuCompleted();
    page->Open(0, false);
    EXPECT_EQ(page->Update(), 1);
}

// The reader takes a document without a byte-order mark as single bytes: a bundled document holding any other
// character ("Français") must carry the UTF-8 mark, else its texts show as two characters per letter.
TEST(BundledTexts, DocumentsBeyondAsciiCarryTheUtf8Mark)
{
    u32 checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BTV_GAMEDATA_SOURCE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool wide = std::any_of(bytes.begin(), bytes.end(), [](char c) { return u8(c) >= 0x80; });
        if (!wide)
            continue;
        ++checked;
        EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << entry.path();
    }
    EXPECT_GE(checked, 1u) << "the French texts";
}

TEST_F(LanguagePagesTest, CodesCompareExactly)
{
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8("en")));
    ZrGuiMainMenuLanguageSelectionSubWindow* page = Language();
    EXPECT_EQ(page->GetSelectedIndex(), -1);
    EXPECT_EQ(Label("LanguageLabel"), u"") << "a language outside the list shows no label";
    page->SelectNext();
    EXPECT_EQ(page->GetSelectedIndex(), 0) << "previous and next start from the first code";
    EXPECT_EQ(Label("LanguageLabel"), u"English");
    page->SelectPrevious();
    EXPECT_EQ(page->GetSelectedIndex(), 1);
}

TEST_F(LanguagePagesTest, ConfirmingANewLanguageSavesAndReloadsTheTexts)
{
    ZrGuiMainMenuLanguageSelectionSubWindow* page = Language();
    EXPECT_EQ(page->GetSelectedIndex(), 0);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "the first start asks";
    Click("LanguageRightBtn");
    EXPECT_EQ(Label("LanguageLabel"), u"French");
    Click("LanguageConfirmButton");
    WaitForReload();
    EXPECT_EQ(page->Update(), 1);
    EXPECT_EQ(m_iSaves, 1);
    EXPECT_EQ(m_iReloads.load(), 1);
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE"), ZrString8("FR"));
    EXPECT_TRUE(ZrSettings::GetBoolUnsafe("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST"));
    EXPECT_EQ(Text("ZR_TEST_MENU_GREETING"), u"Bonjour");
    std::vector<ZrString8> keys;
    page->CollectSavedSettings(keys);
    EXPECT_EQ(keys.size(), 2u);
}

// Without a folder of a test's, the first start's reload reads the application's two language folders, the shared one
// and its own: the new-career pages' texts (the application's own folder) stood in English after French was chosen.
TEST_F(LanguagePagesTest, TheReloadReadsTheSharedAndTheApplicationsOwnLanguageFolders)
{
    WriteFile(Work() / "Settings" / "Language" / "Texts.xml", TEXTS);
    const std::u16string application = GetApplicationName();
    WriteFile(Work() / "Settings" / std::string(application.begin(), application.end()) / "Language" / "Pages.xml",
              R"(<config><parameters>
<ifnot language="FR"><symbol name="ZR_TEST_MENU_PAGE_CAPTION" type="ucs2">Choose a database</symbol></ifnot>
<if language="FR"><symbol name="ZR_TEST_MENU_PAGE_CAPTION" type="ucs2">Choisir une base</symbol></if>
</parameters></config>)");
    ZrGuiMainMenuLanguageSelectionSubWindow::SetLanguageFolder(ZrPath(u""));
    Language();
    Click("LanguageRightBtn");
    Click("LanguageConfirmButton");
    WaitForReload();
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE"), ZrString8("FR"));
    EXPECT_EQ(Text("ZR_TEST_MENU_GREETING"), u"Bonjour") << "the shared folder";
    EXPECT_EQ(Text("ZR_TEST_MENU_PAGE_CAPTION"), u"Choisir une base") << "the application's own folder";
}

// The reload runs on a worker, but its event reaches the listeners (the menu, which redraws its trail) only on the
// main thread, once per reload, when the menu's frame delivers it.
TEST_F(LanguagePagesTest, TheReloadsEventReachesItsListenersOnTheMainThreadOncePerReload)
{
    ZrGuiMainMenuLanguageSelectionSubWindow* page = Language();
    std::mutex lock;
    std::vector<std::thread::id> threads;
    std::pair<std::mutex*, std::vector<std::thread::id>*> record(&lock, &threads);
    page->m_kLanguageChanged.Add(ZrDelegate(&record, [](void* o, void*, void*) {
        auto* r = static_cast<std::pair<std::mutex*, std::vector<std::thread::id>*>*>(o);
        std::lock_guard<std::mutex> guard(*r->first);
        r->second->push_back(std::this_thread::get_id());
    }));
    Click("LanguageRightBtn");
    Click("LanguageConfirmButton");
    ASSERT_NE(page->GetBackgroundWorkflow(), nullptr);
    page->GetBackgroundWorkflow()->Wait();
    EXPECT_EQ(Text("ZR_TEST_MENU_GREETING"), u"Bonjour") << "the reload ran";
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(threads.empty()) << "raised on the worker";
    }
    EXPECT_TRUE(page->DeliverLanguageChanged());
    EXPECT_FALSE(page->DeliverLanguageChanged()) << "once per reload";
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(m_iReloads.load(), 1);
    page->ReloadLanguageTexts();
    page->GetBackgroundWorkflow()->Wait();
    EXPECT_TRUE(page->DeliverLanguageChanged());
    EXPECT_EQ(threads.size(), 2u);
}

TEST_F(LanguagePagesTest, ConfirmingTheSameLanguageAgainWritesNothing)
{
    ZrGuiMainMenuLanguageSelectionSubWindow* page = Language();
    Click("LanguageConfirmButton");
    WaitForReload();
    EXPECT_EQ(m_iSaves, 1) << "the first confirmation is kept";
    page->OnMenuCompleted();
    EXPECT_EQ(page->Update(), 1);
    Click("LanguageConfirmButton");
    EXPECT_EQ(page->Update(), 1);
    EXPECT_EQ(m_iSaves, 1);
}

TEST_F(LanguagePagesTest, TheGameSettingsPageAppliesAtOnceAndBackRestores)
{
    Language();
    auto* game = new ZrGuiMainMenuGameSettingsSubWindow(Menu());
    m_pPage.reset(game);
    ASSERT_TRUE(Menu()->SetSubWindow(10, game));
    ASSERT_TRUE(game->Initialize(Widget<ZrGuiWidget>("mainWindow"), Widget<ZrGuiWidget>("childWindow")));
    ASSERT_TRUE(game->PostInitialize());
    Open(game, "gameOptionsAnimationManager");
    EXPECT_EQ(game->GetLanguageCount(), 2u);
    EXPECT_FALSE(Visible("gameOptionsRadioButton4")) << "no button without a code";
    EXPECT_EQ(Label("selectedLangLabel"), u"English");
    // Each language's button reads its name.
    EXPECT_EQ(Node(m_pMovie, "mainWindow.childWindow.gameOptionsClip.gameOptionsRadioButton2").m_strShownText, "English");
    EXPECT_EQ(Node(m_pMovie, "mainWindow.childWindow.gameOptionsClip.gameOptionsRadioButton3").m_strShownText, "French");

    ZrFlashValue click;
    click.SetNumber(0.0f);
    Widget<ZrGuiRadioButton>("gameOptionsRadioButton2")->OnEvent(516, &click, 1);
    WaitForReload();
    EXPECT_EQ(m_iReloads.load(), 0) << "the chosen language again does nothing";

    ZrFlashValue over;
    over.SetString(ZrConstString16(u"over"));
    Widget<ZrGuiRadioButton>("gameOptionsRadioButton3")->OnEvent(513, &over, 1);
    EXPECT_EQ(Label("selectedLangLabel"), u"French");
    ZrFlashValue out;
    out.SetString(ZrConstString16(u"out"));
    Widget<ZrGuiRadioButton>("gameOptionsRadioButton3")->OnEvent(513, &out, 1);
    EXPECT_EQ(Label("selectedLangLabel"), u"English");

    Widget<ZrGuiRadioButton>("gameOptionsRadioButton3")->OnEvent(516, &click, 1);
    WaitForReload();
    EXPECT_EQ(m_iReloads.load(), 1);
    EXPECT_EQ(Text("ZR_TEST_MENU_GREETING"), u"Bonjour") << "the texts change at once";
    Click("backButton");
    WaitForReload();
    EXPECT_EQ(game->Update(), 5);
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE"), ZrString8("EN"));
    EXPECT_EQ(Text("ZR_TEST_MENU_GREETING"), u"Hello");
    EXPECT_EQ(m_iSaves, 0);
    game->Shutdown();
}

TEST_F(LanguagePagesTest, EightCodesGiveSevenButtons)
{
    SetLanguages("EN FR DE IT PT RU ES NL");
    auto* game = new ZrGuiMainMenuGameSettingsSubWindow(Menu());
    m_pPage.reset(game);
    ASSERT_TRUE(Install(game, 10));
    Open(game, "gameOptionsAnimationManager");
    EXPECT_EQ(game->GetLanguageCount(), 7u);
    EXPECT_STREQ(game->GetCode(6).CStr(), "ES");
    EXPECT_TRUE(Visible("gameOptionsRadioButton8"));
}

TEST_F(LanguagePagesTest, ACurrentLanguageOutsideTheListLeavesBothIndexesAtZero)
{
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8("DE")));
    auto* game = new ZrGuiMainMenuGameSettingsSubWindow(Menu());
    m_pPage.reset(game);
    ASSERT_TRUE(Install(game, 10));
    Open(game, "gameOptionsAnimationManager");
    EXPECT_EQ(game->GetChosen(), 0u);
    EXPECT_EQ(game->GetAtOpening(), 0u);
}

namespace
{
ZrRefPtr<ZrXmlNode> Parse(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}
} // namespace

TEST_F(LanguagePagesTest, CreditsEntriesSkipThoseMissingAnAttributeAndStayBounded)
{
    std::string text = "<credits><a departmentTitle=\"D\" categoryTitle=\"C\"><x value=\"One\"/><y/><z value=\"Two\"/></a>"
                       "<b departmentTitle=\"D\"><x value=\"Lost\"/></b>"
                       "<c categoryTitle=\"C2\" departmentTitle=\"D2\"/>";
    for (u32 i = 0; i < ZrGuiMainMenuCreditsSubWindow::MAX_ENTRIES + 5; ++i)
        text += "<e departmentTitle=\"D\" categoryTitle=\"C\"/>";
    text += "</credits>";
    std::vector<ZrGuiMainMenuCreditsSubWindow::Entry> entries;
    ZrGuiMainMenuCreditsSubWindow::ReadEntries(Parse(text).Get(), entries);
    ASSERT_EQ(entries.size(), size_t(ZrGuiMainMenuCreditsSubWindow::MAX_ENTRIES));
    EXPECT_STREQ(entries[0].m_strDepartment.CStr(), "D");
    ASSERT_EQ(entries[0].m_kNames.size(), 2u);
    EXPECT_EQ(std::u16string(entries[0].m_kNames[1].CStr()), u"Two");
    EXPECT_STREQ(entries[1].m_strCategory.CStr(), "C2");
    EXPECT_TRUE(entries[1].m_kNames.empty());
}

TEST_F(LanguagePagesTest, TwelveNamesOnFiveLabelsTakeThreePages)
{
    std::string text = "<credits><e departmentTitle=\"ZR_GUI_LANGUAGE_SELECTION_EN\" categoryTitle=\"ZR_GUI_LANGUAGE_"
                       "SELECTION_FR\">";
    for (int i = 1; i <= 12; ++i)
        text += "<n value=\"Name " + std::to_string(i) + "\"/>";
    text += "</e></credits>";
    WriteFile(Work() / "Scripts" / "GUI" / "Credits.xml", text);
    auto* credits = new ZrGuiMainMenuCreditsSubWindow(Menu());
    m_pPage.reset(credits);
    ASSERT_TRUE(Install(credits, 12));
    EXPECT_EQ(credits->GetNameLabelCount(), 5u);
    Open(credits, "creditsAnimationManager");
    EXPECT_EQ(Label("DepartmentTitle"), u"English");
    EXPECT_EQ(Label("CategoryTitle"), u"French");
    EXPECT_EQ(Label("name1"), u"Name 1");
    EXPECT_EQ(Label("name5"), u"Name 5");
    ASSERT_TRUE(m_pMovie->HasNamedCall(ZrConstString16(u"RefreshCredits")));
    m_pMovie->DispatchCall(ZrConstString16(u"RefreshCredits"), nullptr, 0);
    EXPECT_EQ(Label("name1"), u"Name 6");
    EXPECT_EQ(credits->GetEntryIndex(), 0u);
    m_pMovie->DispatchCall(ZrConstString16(u"RefreshCredits"), nullptr, 0);
    EXPECT_EQ(Label("name2"), u"Name 12");
    EXPECT_EQ(Label("name3"), u"");
    EXPECT_EQ(Label("name5"), u"");
    EXPECT_EQ(credits->GetEntryIndex(), 1u);
    Click("backButton");
    EXPECT_EQ(credits->Update(), 5);
    credits->Shutdown();
    EXPECT_FALSE(m_pMovie->HasNamedCall(ZrConstString16(u"RefreshCredits")));
}

TEST_F(LanguagePagesTest, AMissingCreditsFileLeavesThePageEmptyAndIsTriedAgain)
{
    auto* credits = new ZrGuiMainMenuCreditsSubWindow(Menu());
    m_pPage.reset(credits);
    ASSERT_TRUE(Install(credits, 12));
    Open(credits, "creditsAnimationManager");
    EXPECT_TRUE(credits->GetEntries().empty());
    credits->Close(0, true);
    WriteFile(Work() / "Scripts" / "GUI" / "Credits.xml",
              "<credits><e departmentTitle=\"A\" categoryTitle=\"B\"><n value=\"Solo\"/></e></credits>");
    Open(credits, "creditsAnimationManager");
    EXPECT_EQ(credits->GetEntries().size(), 1u);
    EXPECT_EQ(Label("name1"), u"Solo");
}
