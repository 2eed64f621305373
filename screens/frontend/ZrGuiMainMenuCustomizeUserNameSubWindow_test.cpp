// Manager name and database page tests over the career pages' frame: the databases' display names, the folder's
// list, a user database loaded and the default restored on the first Confirm, a database that fails to load, Back
// abandoning the set-up, the checked names and writes of workshop downloads, and the store's side: subscribed items
// downloaded and listed, the indicator, and the workshop button.
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiTextInput.h"
#include "io/ZrFileSystem.h"
#include "io/ZrSocialInProcessStore.h"
#include "io/ZrSocialInstance.h"
#include "io/ZrSocialManager.h"
#include "io/ZrSocialSteamInstance.h"
#include "io/ZrSocialUser.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using UserName = ZrGuiMainMenuCustomizeUserNameSubWindow;

std::string Utf8(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}

class UserNamePageTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        // The shipped images where the default database is read from.
        for (const char* file : {"Main.zrdb", "FormationsSettings.zrdb", "Training.zrdb"})
            WriteFile(Work() / "DB" / file, ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/DB/" + file));
    }
    std::filesystem::path DatabaseFolder() const { return Saves() / "UserDatabase"; }
    // A user database: a copy of the shipped image.
    void WriteUserDatabase(const char* name)
    {
        WriteFile(DatabaseFolder() / name, ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/DB/Main.zrdb"));
    }
    UserName* StartPage()
    {
        UserName* page = AddPage<UserName>(UserName::KIND);
        EXPECT_EQ(InitializePages(), 1u);
        m_kMenu->ResetNewGameParameters();
        return page;
    }
    void TypeName(UserName* page, const char16_t* name)
    {
        page->OnInputFocusGained();
        page->GetInput()->SetText(ZrString16(name));
        page->OnInputTextChanged();
    }
    void Confirm(UserName* page) { page->OnConfirm(page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM), 0); }
    ZrMainMenuNewGameParametersWithEvents& Parameters() { return m_kMenu->GetNewGameParameters(); }
    static void Count(void* object, void*, void*) { ++*static_cast<int*>(object); }
};

struct Content
{
    std::string m_strBytes;
    u32 m_uStopAt = ~0u; // the offset from which reads answer nothing
};

u32 ReadContent(void* context, u64 offset, u8* buffer, u32 count)
{
    const Content& content = *static_cast<Content*>(context);
    if (offset >= content.m_uStopAt || offset >= content.m_strBytes.size())
        return 0;
    const u32 n = static_cast<u32>(std::min<u64>(count, content.m_strBytes.size() - offset));
    std::memcpy(buffer, content.m_strBytes.data() + offset, n);
    return n;
}
} // namespace

TEST_F(UserNamePageTest, ADatabaseShowsItsTitleWithoutThePrefixAndTheExtension)
{
    const struct
    {
        const char16_t* m_pFile;
        const char* m_pShown;
    } rows[] = {{u"12AB34CD-My Team.zrdb", "My Team"}, {u"Plain.zrdb", "Plain"}, {u"a-b-c.zrdb", "b-c"},
                {u"-x.zrdb", "x"},                      {u"abc", "abc"},        {u"", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(UserName::DisplayName(ZrConstString16(row.m_pFile))), row.m_pShown);
}

// Workshop names keep only a base name ending ".zrdb"; the id leads in upper-case hexadecimal.
TEST_F(UserNamePageTest, AWorkshopFileKeepsOnlyASafeBaseName)
{
    const std::u16string longName = std::u16string(196, u'a') + u".zrdb";
    const struct
    {
        u64 m_uId;
        std::u16string m_strName;
        const char* m_pStored;
    } rows[] = {{0x1A, u"Club.zrdb", "0000001A-Club.zrdb"},
                {0x123456789AULL, u"Club.zrdb", "123456789A-Club.zrdb"},
                {1, u"..\\x.zrdb", ""},
                {1, u"a/b.zrdb", ""},
                {1, u"a\\b.zrdb", ""},
                {1, u"c:x.zrdb", ""},
                {1, u"a..b.zrdb", ""},
                {1, u"tab\there.zrdb", ""},
                {1, u"notes.txt", ""},
                {1, u".zrdb", ""},
                {1, longName, ""},
                {1, std::u16string(195, u'a') + u".zrdb", nullptr}};
    for (const auto& row : rows) {
        const ZrString16 stored = UserName::MakeDownloadName(row.m_uId, ZrConstString16(row.m_strName.c_str()));
        if (row.m_pStored)
            EXPECT_EQ(Utf8(stored), row.m_pStored) << Utf8(ZrConstString16(row.m_strName.c_str()));
        else
            EXPECT_EQ(stored.Length(), 9u + 200u);
    }
}

// A download is written whole into the folder; an unsafe name writes nothing; a read that stops early keeps no
// partial file; a file that has content is not written again.
TEST_F(UserNamePageTest, ADownloadIsWrittenWholeOrNotAtAll)
{
    std::filesystem::create_directories(DatabaseFolder());
    const ZrPath folder = UserName::MakeDatabaseFolder();
    Content content{std::string(3 * 1048576 + 17, 'z')};
    for (u32 i = 0; i < content.m_strBytes.size(); i += 4099)
        content.m_strBytes[i] = static_cast<char>(i & 0x7F);
    ASSERT_TRUE(UserName::WriteDownload(folder, 0xBEEF, ZrConstString16(u"Big.zrdb"), content.m_strBytes.size(),
                                        &ReadContent, &content));
    EXPECT_EQ(ReadFile(DatabaseFolder() / "0000BEEF-Big.zrdb"), content.m_strBytes);

    for (const char16_t* name : {u"..\\x.zrdb", u"a/b.zrdb"})
        EXPECT_FALSE(UserName::WriteDownload(folder, 2, ZrConstString16(name), 4, &ReadContent, &content));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "x.zrdb"));
    EXPECT_FALSE(std::filesystem::exists(DatabaseFolder() / "a"));

    Content cut{std::string(2 * 1048576, 'q'), 1048576};
    EXPECT_FALSE(UserName::WriteDownload(folder, 3, ZrConstString16(u"Cut.zrdb"), cut.m_strBytes.size(), &ReadContent,
                                         &cut));
    EXPECT_FALSE(std::filesystem::exists(DatabaseFolder() / "00000003-Cut.zrdb"));

    Content other{"other"};
    EXPECT_FALSE(UserName::WriteDownload(folder, 0xBEEF, ZrConstString16(u"Big.zrdb"), 5, &ReadContent, &other));
    EXPECT_EQ(ReadFile(DatabaseFolder() / "0000BEEF-Big.zrdb").size(), content.m_strBytes.size());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DatabaseFolder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"0000BEEF-Big.zrdb"}));
}

// The folder's databases follow the default in the list; a user database is loaded on Confirm, which goes on to the
// nation page with the manager's name; choosing the default afterwards restores it on the first Confirm and goes on
// with the second.
TEST_F(UserNamePageTest, TheDatabaseButtonReadsItsTextOnTheFirstVisit)
{
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_DATABASE_CHOICE", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrConstString16(u"Choose a database"));
    UserName* page = StartPage();
    Open(page, "nameAnimationManager");
    EXPECT_EQ(Node(m_pMovie, "mainWindow.childWindow.nameSelectClip.DBDropDownPanel.DatabaseDropDown").m_strShownText,
              "Choose a database");
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_DATABASE_CHOICE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
}

TEST_F(UserNamePageTest, AUserDatabaseLoadsAndTheDefaultComesBackOnTheFirstConfirm)
{
    WriteUserDatabase("12AB34CD-My Team.zrdb");
    UserName* page = StartPage();
    ASSERT_EQ(page->GetDatabaseFiles().size(), 1u);
    EXPECT_EQ(Utf8(page->GetDatabaseFiles()[0]), "12AB34CD-My Team.zrdb");
    int switched = 0;
    page->m_kOnDatabaseSwitched.Add(ZrDelegate(&switched, &Count));
    Open(page, "nameAnimationManager");
    TypeName(page, u"Ann Example");
    page->SelectDatabase(1);
    Confirm(page);
    EXPECT_EQ(page->Update(), 15);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(Utf8(Parameters().m_strSpareName), "Ann Example");
    EXPECT_EQ(ZrPath::Compare(Parameters().m_kDatabasePath, page->GetChosenDatabase()), 0);
    EXPECT_NE(Parameters().m_kDatabasePath.Length(), 0u);

    page->SelectDatabase(0);
    Confirm(page);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "the default restored, the page stays";
    EXPECT_EQ(switched, 2);
    EXPECT_EQ(Parameters().m_kDatabasePath.Length(), 0u);
    Confirm(page);
    EXPECT_EQ(page->Update(), 15);
    EXPECT_EQ(switched, 2);
}

// A database that does not load warns, and the default comes back; Back resets the choice and, once the page has
// closed, abandons the set-up.
TEST_F(UserNamePageTest, ABrokenDatabaseWarnsAndBackAbandonsTheSetUp)
{
    std::filesystem::create_directories(DatabaseFolder());
    WriteFile(DatabaseFolder() / "BAD-Broken.zrdb", "not a database");
    UserName* page = StartPage();
    int abandoned = 0;
    page->m_kOnNewGameAbandoned.Add(ZrDelegate(&abandoned, &Count));
    Open(page, "nameAnimationManager");
    TypeName(page, u"Ann Example");
    page->SelectDatabase(1);
    Confirm(page);
    EXPECT_EQ(page->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
    EXPECT_EQ(page->GetChosenDatabase().Length(), 0u);
    AnswerPopup("popupConfirmBtn");
    EXPECT_NE(ZrNationsDataTable::GetBound(), nullptr) << "the default database is loaded";

    page->SelectDatabase(1);
    page->OnBack(page->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_BACK), 0);
    EXPECT_EQ(page->Update(), 1);
    EXPECT_EQ(page->GetChosenDatabase().Length(), 0u);
    EXPECT_EQ(abandoned, 0) << "until the page has closed";
    page->Close(0, true);
    EXPECT_EQ(abandoned, 1);
}

namespace
{
// The page over the in-process store: what the page showed after each store reply it handled.
class UserNameStoreTest : public UserNamePageTest
{
protected:
    struct Seen
    {
        u32 m_uKind;
        u32 m_uPending;
        u32 m_uIndicator;
    };
    void SetUp() override
    {
        UserNamePageTest::SetUp();
        ZrLibraryModule::Start(ZrSocialModule::Get());
        m_bSavedStore = g_bSocialInProcessStore;
        ZrSocialInProcessStore::Uninstall();
        ZrSocialInProcessStore::Install();
    }
    void TearDown() override
    {
        if (m_kUser)
            m_kUser->RemoveCompletionDelegate(this, &OnReply);
        m_kUser = nullptr;
        UserNamePageTest::TearDown();
        if (ZrSocialManager* manager = ZrSocialManager::Instance()) {
            manager->m_uState = ZrSocialManager::STATE_RELEASING;
            manager->ReleaseAll();
            manager->m_uState = ZrSocialManager::STATE_NONE;
        }
        ZrSocialInProcessStore::Uninstall();
        g_bSocialInProcessStore = m_bSavedStore;
    }
    // The store starts as the game application starts it.
    ZrSocialUser* StartStore()
    {
        g_bSocialInProcessStore = true;
        ZrSocialManager* manager = ZrSocialManager::Instance();
        if (!manager)
            return nullptr;
        manager->m_uState = ZrSocialManager::STATE_CREATING;
        manager->CreateInstances();
        manager->m_uState = ZrSocialManager::STATE_CREATED;
        return manager->m_pCurrentInstance ? manager->m_pCurrentInstance->GetUser() : nullptr;
    }
    // After the page has made its delegate: ours comes after it and reads what it did.
    void Watch(UserName* page)
    {
        m_pPage = page;
        m_kUser = page->GetStoreUser();
        ASSERT_TRUE(m_kUser);
        m_kUser->AddCompletionDelegate(this, &OnReply);
    }
    static void OnReply(void* object, ZrSocialObject*, ZrSocialObject::QueryReturnData* reply)
    {
        auto* self = static_cast<UserNameStoreTest*>(object);
        self->m_kSeen.push_back({reply->m_uKind, self->m_pPage->GetPendingCount(), self->m_pPage->GetIndicator()});
    }
    static void Pump(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i)
            ZrSocialManager::Instance()->Update(0);
    }
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(DatabaseFolder(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Hex8(u64 id)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%08llX-", static_cast<unsigned long long>(id));
        return text;
    }

    UserName* m_pPage = nullptr;
    ZrRefPtr<ZrSocialUser> m_kUser;
    std::vector<Seen> m_kSeen;
    bool m_bSavedStore = false;
};
} // namespace

// The items the user subscribed to are listed when the page starts, downloaded into the database folder under their
// checked names (an unsafe name is not stored) and listed; an item subscribed later follows; a failed download
// ends like any other, so the indicator comes back to 0; the workshop button opens the workshop's page.
TEST_F(UserNameStoreTest, SubscribedWorkshopItemsAreDownloadedIntoTheFolderAndTheIndicatorEnds)
{
    const std::string league = ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/DB/Main.zrdb");
    const u64 derby = ZrSocialInProcessStore::AddPublishedFile("Derby", "", "Derby League.zrdb", league.data(),
                                                               static_cast<u32>(league.size()), 0);
    const u64 escape = ZrSocialInProcessStore::AddPublishedFile("Escape", "", "..\\x.zrdb", "xx", 2, 0);
    ASSERT_TRUE(ZrSocialInProcessStore::Subscribe(derby) && ZrSocialInProcessStore::Subscribe(escape));
    ASSERT_NE(StartStore(), nullptr);
    Pump(2); // the subscription notices, before the page listens
    UserName* page = StartPage();
    Watch(page);
    EXPECT_EQ(page->GetPendingCount(), 0u);
    EXPECT_EQ(page->GetIndicator(), 0u);

    Pump(3); // the list with its details, then the two downloads
    ASSERT_FALSE(m_kSeen.empty());
    EXPECT_EQ(m_kSeen.front().m_uKind, ZrSocialObject::KIND_FILES_ENUMERATED);
    EXPECT_EQ(m_kSeen.front().m_uPending, 2u);
    EXPECT_EQ(m_kSeen.back().m_uKind, ZrSocialObject::KIND_FILE_DOWNLOADED);
    EXPECT_EQ(page->GetPendingCount(), 0u);
    EXPECT_TRUE(page->GetPendingDownloads().empty());
    EXPECT_EQ(page->GetIndicator(), 0u);
    const std::vector<std::string> files = FolderFiles();
    ASSERT_EQ(files.size(), 1u) << "the name with \"..\" is not stored";
    EXPECT_EQ(files[0].substr(9), "Derby League.zrdb");
    EXPECT_EQ(files[0].size(), 9u + 17u);
    EXPECT_EQ(ReadFile(DatabaseFolder() / files[0]), league);
    ASSERT_EQ(page->GetDatabaseFiles().size(), 1u);
    EXPECT_EQ(Utf8(UserName::DisplayName(page->GetDatabaseFiles()[0])), "Derby League");

    // An item subscribed while the page is up, and beside it a download the store fails: while the first is in
    // and the second is not, the indicator shows their mean (done / (total + 1) and nothing), rounded up.
    const u64 cup = ZrSocialInProcessStore::AddPublishedFile("Cup", "", "Cup.zrdb", "cup!", 4, 0);
    ASSERT_TRUE(ZrSocialInProcessStore::Subscribe(cup));
    Pump(2);
    ASSERT_EQ(page->GetPendingCount(), 1u);
    ZrSocialUser::FileSubscribedReturnData lost;
    lost.m_uKind = ZrSocialObject::KIND_FILE_SUBSCRIBED;
    lost.m_bSucceeded = true;
    lost.m_uFileHandle = 0xBAD0BAD0ull;
    m_kUser->Deliver(&lost);
    EXPECT_EQ(page->GetPendingCount(), 2u);
    m_kSeen.clear();
    Pump();
    ASSERT_EQ(m_kSeen.size(), 2u);
    EXPECT_EQ(m_kSeen[0].m_uPending, 1u);
    EXPECT_EQ(m_kSeen[0].m_uIndicator, 40u) << "(4 / 5 + 0) / 2";
    EXPECT_EQ(m_kSeen[1].m_uPending, 0u) << "the failed download counts as finished";
    EXPECT_EQ(page->GetIndicator(), 0u);
    EXPECT_EQ(FolderFiles().size(), 2u);
    EXPECT_EQ(page->GetDatabaseFiles().size(), 2u);

    const u32 pages = ZrSocialInProcessStore::GetOverlayPageCount();
    Click(Widget<ZrGuiButton>("SteamButton"));
    EXPECT_EQ(ZrSocialInProcessStore::GetOverlayPageCount(), pages + 1);
    EXPECT_STREQ(ZrSocialInProcessStore::GetLastOverlayPage().CStr(),
                 ZrString8(ZrSettings::GetString8Unsafe("ZR_GUI_MAIN_MENU_WORKSHOP_ADDRESS")).CStr());
}

// Without a store the page lists the local files and the indicator stays at 0.
TEST_F(UserNamePageTest, WithoutAStoreOnlyLocalFilesAreListed)
{
    std::filesystem::create_directories(DatabaseFolder());
    WriteUserDatabase("0000ABCD-Local.zrdb");
    UserName* page = StartPage();
    EXPECT_EQ(page->GetStoreUser(), nullptr);
    EXPECT_EQ(page->GetDatabaseFiles().size(), 1u);
    page->RefreshIndicator();
    EXPECT_EQ(page->GetIndicator(), 0u);
    EXPECT_EQ(page->GetPendingCount(), 0u);
}
