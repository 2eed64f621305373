// Manager name and database page tests over the career pages' frame: the databases' display names, the folder's
// list, a user database loaded and the default restored on the first Confirm, a database that fails to load, Back
// abandoning the set-up, and the checked names and writes of workshop downloads.
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiTextInput.h"
#include "io/ZrFileSystem.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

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
