// ZrEndOfSeasonContent tests: the file's elements and the ones that fail, the choice of a page by nation and result,
// the continental cup's win event, and the bundled file of one element per nation of the generated world.
#include "career/club/ZrEndOfSeasonContent.h"

#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The club's event, which this binary does not link.
ZrEventId g_kTestEventWinEuropeanCup("ZR_GAME_WIN_EUROPEAN_CUP");

namespace
{
class EndOfSeasonContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kContent = new ZrEndOfSeasonContent;
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }

    // Each load under a name of its own: documents and loaded files are remembered by name.
    bool Load(const std::string& body)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        const std::u16string name = u"EndOfSeason" + std::u16string(1, char16_t(u'A' + m_uLoads++)) + u".xml";
        m_kFiles.Set(name, "<GameplaySpecs>" + body + "</GameplaySpecs>");
        return m_kContent->LoadFile(ZrPath(name.c_str()));
    }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }

    static std::string Content(const char* result, const char* title)
    {
        return std::string("<Content Result=\"") + result + "\"><Text Title=\"" + title +
               "\" Description=\"D\"/><Image Path=\"P.png\"/></Content>";
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrEndOfSeasonContent> m_kContent;
    u32 m_uMark = 0;
    u32 m_uLoads = 0;
};
} // namespace

TEST_F(EndOfSeasonContentTest, AUserOfANationWithoutPagesGetsTheMessageAndNoPage)
{
    ASSERT_TRUE(Load("<EndOfSeason Nation=\"ITALY\">" + Content("NO_CHANGES", "Stay") + "</EndOfSeason>"));
    ZrEndOfSeasonContent::Page shown;
    EXPECT_FALSE(m_kContent->ShowFor(&shown, 2, 1, 6));
    EXPECT_EQ(Errors("No end of season content found for this nation"), 1u);
    EXPECT_TRUE(shown.m_strTitle.IsEmpty());
    EXPECT_TRUE(m_kContent->ShowFor(&shown, 1, 1, 6));
    EXPECT_TRUE(shown.m_strTitle == u"Stay");
    EXPECT_TRUE(shown.m_strImage == u"P.png");
    EXPECT_FALSE(m_kContent->ShowFor(nullptr, 1, 1, 6));
    // Without a user squad there is no division of a last match.
    EXPECT_FALSE(m_kContent->Show(&shown, 6));
    EXPECT_EQ(Errors("No end of season content found for this nation"), 2u);
}

TEST_F(EndOfSeasonContentTest, ResultsFillTheirPagesAndLaterElementsReplace)
{
    ASSERT_TRUE(Load("<EndOfSeason Nation=\"SPAIN\">" + Content("GAME_OVER", "Over") + Content("USER_WON_CUP", "Cup") +
                     Content("GAME_OVER", "Over again") + "</EndOfSeason>"));
    const ZrEndOfSeasonContent::Pages* pages = m_kContent->FindPages(5);
    ASSERT_TRUE(pages);
    EXPECT_TRUE((*pages)[10].m_strTitle == u"Over again");
    EXPECT_TRUE((*pages)[0].m_strTitle == u"Cup");
    EXPECT_TRUE((*pages)[1].m_strTitle.IsEmpty());
    ASSERT_TRUE(Load("<EndOfSeason Nation=\"SPAIN\">" + Content("NO_CHANGES", "Same") + "</EndOfSeason>"));
    ASSERT_TRUE(m_kContent->FindPages(5));
    EXPECT_TRUE((*m_kContent->FindPages(5))[10].m_strTitle.IsEmpty());
    EXPECT_TRUE((*m_kContent->FindPages(5))[6].m_strTitle == u"Same");
}

TEST_F(EndOfSeasonContentTest, BrokenElementsFailAndStoreNothing)
{
    const std::string cases[] = {
        "<EndOfSeason Nation=\"italy\">" + Content("NO_CHANGES", "x") + "</EndOfSeason>",
        "<EndOfSeason Nation=\"ATLANTIS\">" + Content("NO_CHANGES", "x") + "</EndOfSeason>",
        "<EndOfSeason>" + Content("NO_CHANGES", "x") + "</EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\">" + Content("no_changes", "x") + "</EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\">" + Content("USER_WON_PREMIER", "x") + "</EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\"><Content Result=\"NO_CHANGES\"><Text Title=\"x\"/></Content></EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\"><Content Result=\"NO_CHANGES\"><Image/></Content></EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\"><Content Result=\"NO_CHANGES\"><Sound/></Content></EndOfSeason>",
        "<EndOfSeason Nation=\"ITALY\"><Page/></EndOfSeason>",
    };
    for (const std::string& body : cases) {
        ZrRefPtr<ZrEndOfSeasonContent> content(new ZrEndOfSeasonContent);
        m_kContent = content;
        EXPECT_FALSE(Load(body)) << body;
        EXPECT_EQ(m_kContent->GetNationCount(), 0u) << body;
    }
    std::string many = "<EndOfSeason Nation=\"USA\">";
    for (u32 i = 0; i <= ZrEndOfSeasonContent::MAX_CONTENTS; ++i)
        many += Content("NO_CHANGES", "x");
    EXPECT_FALSE(Load(many + "</EndOfSeason>"));
    EXPECT_EQ(Errors("holds more than 64 pages"), 1u);
}

TEST_F(EndOfSeasonContentTest, ACupWonInTheContinentalCupPostsItsEventOncePerCall)
{
    ASSERT_TRUE(Load("<EndOfSeason Nation=\"EUROPE\">" + Content("USER_WON_CUP", "Cup") + "</EndOfSeason>"));
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_TRUE(events);
    events->DispatchQueuedMessages();
    struct Case
    {
        u32 m_uDivisionType;
        u32 m_uResult;
        u32 m_uPosts;
    };
    const Case cases[] = {{3, 0, 1}, {2, 0, 0}, {1, 0, 0}, {3, 6, 0}, {3, 10, 0}};
    ZrEndOfSeasonContent::Page shown;
    for (const Case& c : cases) {
        const u32 before = events->GetQueuedCount();
        EXPECT_TRUE(m_kContent->ShowFor(&shown, 6, c.m_uDivisionType, c.m_uResult));
        EXPECT_EQ(events->GetQueuedCount() - before, c.m_uPosts) << c.m_uDivisionType << " " << c.m_uResult;
    }
    EXPECT_TRUE(m_kContent->ShowFor(&shown, 6, 3, 0));
    EXPECT_TRUE(m_kContent->ShowFor(&shown, 6, 3, 0));
    EXPECT_EQ(events->GetQueuedCount(), 3u);
    events->DispatchQueuedMessages();
}

TEST_F(EndOfSeasonContentTest, TheBundledFileHasElevenPagesForEveryNationOfTheWorld)
{
    auto read = [](const char* path) {
        std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    };
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"EndOfSeason.xml", read("/Scripts/GUI/EndOfSeason.xml"));
    ASSERT_TRUE(m_kContent->Load());
    m_kFiles.Set(u"LanguageEndOfSeason.xml", read("/Settings/Language/EndOfSeason.xml"));
    // The file holds both languages' blocks, filtered as the game filters it.
    const ZrLanguageFilterScope filter;
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"LanguageEndOfSeason.xml"), ZrSettings::RIGHTS_LANGUAGE));
    // The default world's six nations use the indexes 1 to 6; 0 holds divisions without a nation.
    EXPECT_EQ(m_kContent->GetNationCount(), 7u);
    for (u32 nation = 0; nation <= 6; ++nation) {
        const ZrEndOfSeasonContent::Pages* pages = m_kContent->FindPages(nation);
        ASSERT_TRUE(pages) << nation;
        for (const ZrEndOfSeasonContent::Page& page : *pages) {
            EXPECT_FALSE(page.m_strImage.IsEmpty());
            for (const ZrString16* key : {&page.m_strTitle, &page.m_strDescription}) {
                ZrSettings::Lock();
                const ZrSettingsRecord* record = ZrSettings::FindLocked(ZrToUtf8(*key).CStr());
                const bool text = record && record->m_pValue &&
                                  !static_cast<const ZrStringBase16*>(record->m_pValue)->IsEmpty();
                ZrSettings::Unlock();
                EXPECT_TRUE(text) << ZrToUtf8(*key).CStr();
            }
        }
    }
}

// The file's key is writable from the command line and scripts: a name that leaves the data folder is refused with
// one line and the default file is read instead.
TEST_F(EndOfSeasonContentTest, AFileNameThatLeavesTheDataFolderIsRefusedForTheDefault)
{
    const ZrString16 kept = ZrSettings::GetString16Unsafe("ENDOFSEASON_DATA_FILE");
    m_kFiles.Set(u"EndOfSeason.xml", "<GameplaySpecs><EndOfSeason Nation=\"ITALY\">" +
                                         Content("NO_CHANGES", "T") + "</EndOfSeason></GameplaySpecs>");
    const char16_t* const cases[] = {u"../Elsewhere.xml", u"Scripts\\..\\..\\Elsewhere.xml", u"/tmp/Elsewhere.xml",
                                     u"c:\\Elsewhere.xml"};
    for (const char16_t* text : cases) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kContent = new ZrEndOfSeasonContent;
        ZrSettings::SetString16Unsafe("ENDOFSEASON_DATA_FILE", ZrString16(text));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_TRUE(m_kContent->Load()) << ZrToUtf8(ZrString16(text)).CStr();
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ENDOFSEASON_DATA_FILE"), 1u);
        EXPECT_NE(m_kContent->FindPages(1), nullptr) << "the default file's page";
    }
    ZrSettings::SetString16Unsafe("ENDOFSEASON_DATA_FILE", kept);
}
