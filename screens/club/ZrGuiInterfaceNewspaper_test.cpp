// ZrGuiInterfaceNewspaper tests: the issue with the latest date not after today, its match row with the real score,
// a day before any issue, and the close.
#include "screens/club/ZrGuiInterfaceNewspaper.h"

#include "core/ZrLibraryModule.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiWindow.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string NewsUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class NewspaperTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        for (const char* name : {"TitleLabel", "SubTitleLabel", "DateLabel", "NoNewsLabel"})
            Widget<ZrGuiLabel>(name);
        m_pRow = Widget<ZrGuiMatchResult>("MatchRow");
        m_pStrip = Widget<ZrGuiPanel>("TitleStrip");
        m_pCancel = Widget<ZrGuiButton>("Cancel");
        m_kPaper = new ZrGuiInterfaceNewspaper(nullptr);
        m_kPaper->Bind(m_kRoot.Get());
    }
    template <class T>
    T* Widget(const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        m_kRoot->AddChild(widget);
        return widget;
    }
    ZrGuiLabel* Label(const char* name) const { return ZrRttiKindCast<ZrGuiLabel>(m_kRoot->FindChild(ZrString8(name))); }
    u32 Issue(const ZrDate& date, const char16_t* title, u32 match)
    {
        const u32 row = m_pData->GetNewsPapersIssuesTable()->CreateRow().m_uRecord;
        ZrNewsPapersIssuesDataTable::SetDate(row, date);
        ZrNewsPapersIssuesDataTable::SetTitle(row, ZrString16(title));
        ZrNewsPapersIssuesDataTable::SetSubTitle(row, ZrString16(u"Sub"));
        ZrNewsPapersIssuesDataTable::SetCalendarMatch(row, ZrDbRowRef::FromRecord(match));
        return row;
    }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrGuiMatchResult* m_pRow = nullptr;
    ZrGuiPanel* m_pStrip = nullptr;
    ZrGuiButton* m_pCancel = nullptr;
    ZrRefPtr<ZrGuiInterfaceNewspaper> m_kPaper;
};
} // namespace

TEST_F(NewspaperTest, TheLatestIssueNotAfterTodayShowsItsMatchsScore)
{
    const u32 league = AddDivision(1);
    const u32 calendar = AddCalendar(league, 2013);
    const u32 user = AddSquad(u"Riverside"), other = AddSquad(u"Eastmere");
    const u32 first = AddMatch(calendar, ZrDate(2013, 3, 2), 1, user, other, 1, 1);
    const u32 second = AddMatch(calendar, ZrDate(2013, 3, 9), 2, other, user, 0, 3);
    Issue(ZrDate(2013, 3, 3), u"Honours even", first);
    Issue(ZrDate(2013, 3, 10), u"Riverside run riot", second);
    Issue(ZrDate(2013, 3, 17), u"Tomorrow's news", second);

    m_kPaper->Fill(ZrDate(2013, 3, 12).Date());
    ASSERT_TRUE(m_kPaper->HasNews());
    EXPECT_EQ(NewsUtf8(Label("TitleLabel")->GetText()), "Riverside run riot");
    EXPECT_EQ(NewsUtf8(Label("SubTitleLabel")->GetText()), "Sub");
    EXPECT_EQ(NewsUtf8(Label("DateLabel")->GetText()), "10/3/2013");
    EXPECT_FALSE(Label("NoNewsLabel")->IsVisible());
    EXPECT_EQ(NewsUtf8(m_pRow->GetDisplayText(2)), "Eastmere");
    EXPECT_EQ(NewsUtf8(m_pRow->GetDisplayText(1)), "Riverside");
    EXPECT_EQ(NewsUtf8(m_pRow->GetDisplayText(3)), "0");
    EXPECT_EQ(NewsUtf8(m_pRow->GetDisplayText(0)), "3");
    EXPECT_TRUE(m_pRow->IsVisible());

    m_kPaper->Fill(ZrDate(2013, 3, 3).Date());
    EXPECT_EQ(NewsUtf8(Label("TitleLabel")->GetText()), "Honours even") << "the issue of that very day";
}

TEST_F(NewspaperTest, ADayBeforeAnyIssueShowsTheNoNewsTextAndCancelCloses)
{
    Issue(ZrDate(2013, 3, 10), u"Later", 0);
    m_kPaper->Fill(ZrDate(2013, 3, 9).Date());
    EXPECT_FALSE(m_kPaper->HasNews());
    EXPECT_TRUE(Label("NoNewsLabel")->IsVisible());
    EXPECT_FALSE(Label("TitleLabel")->IsVisible());
    EXPECT_FALSE(m_pStrip->IsVisible()) << "no empty title band";
    EXPECT_FALSE(m_pRow->IsVisible());

    m_kPaper->Fill(ZrDate(2013, 3, 10).Date());
    EXPECT_TRUE(m_kPaper->HasNews());
    EXPECT_TRUE(m_pStrip->IsVisible());
    EXPECT_FALSE(m_pRow->IsVisible()) << "an issue without its match shows no row";

    EXPECT_EQ(m_pCancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    ZrFlashValue value;
    m_pCancel->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    EXPECT_EQ(m_pCancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}
