// ZrNewsPapersManager tests: the issue the day after a user match with the bundled headlines, once per match, and
// nothing without a club or a played match.
#include "career/dialogue/ZrNewsPapersManager.h"

#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string ReadGamedata(const std::string& relative)
{
    return ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative);
}

class NewsPapersTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        ASSERT_TRUE(m_pDocuments->IsReady());
        m_kFiles.Set(u"newspaper.xml", ReadGamedata("/Scripts/NewsPaper/newspaper.xml"));
        m_kFiles.Set(u"LanguageDialogues.xml", ReadGamedata("/Settings/Language/Dialogues.xml"));
        // The file holds both languages' blocks, filtered as the game filters it.
        const ZrLanguageFilterScope filter;
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"LanguageDialogues.xml"), ZrSettings::RIGHTS_LANGUAGE));
    }
    void TearDown() override
    {
        ZrTestCareerClub::TearDown();
        m_pDocuments.reset();
    }
    std::vector<u32> Issues() const
    {
        std::vector<u32> rows;
        ZrDataTable* table = ZrNewsPapersIssuesDataTable::GetBound();
        for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot)
            if (const u32 record = table->GetRowAt(slot).m_uRecord)
                rows.push_back(record);
        return rows;
    }

    ZrMemoryXmlFiles m_kFiles;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
};

TEST_F(NewsPapersTest, OneIssueTheDayAfterAUserMatch)
{
    ZrRefPtr<ZrNewsPapersManager> news(new ZrNewsPapersManager());
    // Without a club nothing is written.
    ASSERT_TRUE(m_kLevel->AttachComponent(news.Get()));
    EXPECT_TRUE(Issues().empty());
    EXPECT_FALSE(news->IsThereNewsToday());

    MakeSquad(2);
    const u32 other = AddSquad(u"Ostmark");
    const u32 division = AddDivision();
    Enter(division, m_uSquad);
    Enter(division, other);
    const u32 calendar = AddCalendar(division, 2031);
    // Before the first match: nothing.
    AddMatch(calendar, ZrDate(2031, 8, 17, 15, 30, 0), 2, m_uSquad, other);
    // Each attach runs this check.
    EXPECT_FALSE(news->CheckLatestUserMatch());
    EXPECT_TRUE(Issues().empty());

    const u32 match = AddMatch(calendar, ZrDate(2031, 8, 10, 15, 30, 0), 1, other, m_uSquad, 1, 3);
    EXPECT_TRUE(news->CheckLatestUserMatch());
    ASSERT_EQ(Issues().size(), 1u);
    const u32 issue = Issues().front();
    // The issues table keeps days only; the manager's own date keeps the match's time.
    EXPECT_EQ(ZrNewsPapersIssuesDataTable::GetDate(issue), ZrDate(2031, 8, 11));
    EXPECT_EQ(ZrNewsPapersIssuesDataTable::GetCalendarMatch(issue).m_uRecord, match);
    EXPECT_EQ(ZrNewsPapersIssuesDataTable::GetType(issue), 1);
    EXPECT_TRUE(ZrNewsPapersIssuesDataTable::GetTitle(issue) == u"Varnholm beat Ostmark");
    EXPECT_TRUE(ZrNewsPapersIssuesDataTable::GetSubTitle(issue) == u"Final score: Ostmark 1 - 3 Varnholm");
    EXPECT_TRUE(news->IsThereNewsToday());
    EXPECT_EQ(news->m_kLastUserMatchNewsDate, ZrDate(2031, 8, 11, 15, 30, 0));

    // A second attach the same day writes none.
    EXPECT_FALSE(news->CheckLatestUserMatch());
    EXPECT_EQ(Issues().size(), 1u);
}
} // namespace
