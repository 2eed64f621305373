// ZrGuiInterfaceMatchResult tests over a generated world, opened through the GUI manager as the match screen opens
// it: an unplayed match shows "--" for both modules, no scores and a disabled details button; a played one its score,
// its scorers in their columns, the man of the match and one row per player on the details page; the details button
// and the details page's "Cancel" switch the pages; "Cancel" on the result page closes it, leaves no handler bound and
// tells the closed list once; the pages load inline and on a worker to the same widgets.
#include "screens/match/ZrGuiInterfaceMatchResult.h"

#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using C = ZrGuiMatchResultsContent;

class MatchResultInterfaceTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMatchResult2d.gfx", "Flash/ZrGuiMatchDetails2d.gfx",
                                 "Flash/Gui/MatchResult/ZrGuiMatchResult2d.xml",
                                 "Flash/Gui/MatchDetails/ZrGuiMatchDetails2d.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"%1 (%2)")));
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_uHome = Squad(u"Varnholm Rovers", u"VAR");
        m_uAway = Squad(u"Kestrel Valley", u"KES");
        m_uMatch = m_pWorld->m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
        ZrCalendarMatchesDataTable::SetSquadHome(m_uMatch, ZrDbRowRef::FromRecord(m_uHome));
        ZrCalendarMatchesDataTable::SetSquadAway(m_uMatch, ZrDbRowRef::FromRecord(m_uAway));
    }
    void TearDown() override
    {
        m_kGui = nullptr;
        ZrGuiManager::Destroy();
        ZrGuiInterface::SetLoadJobsOnWorkers(false);
        ZrSettings::SetString16Value("ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    u32 Squad(const char16_t* name, const char16_t* shortName)
    {
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetShortName(squad, ZrString16(shortName));
        return squad;
    }
    u32 Player(u32 squad, const char16_t* surname)
    {
        const u32 player = m_pWorld->AddPlayer(++m_uIds);
        ZrPlayersDataTable::SetFirstName(player, ZrString16(u"Ansgar"));
        ZrPlayersDataTable::SetSurname(player, ZrString16(surname));
        ZrPlayersDataTable::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }
    void Row(u32 player, u8 minute, u16 action)
    {
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(player), ZrDbRowRef::FromRecord(m_uMatch), minute, action,
                                     &row);
    }
    // 2-1: a penalty and a goal of the home striker, an away goal; two starters a side, the away keeper rated best.
    void Play()
    {
        ZrCalendarMatchesDataTable::SetHomeScore(m_uMatch, 2);
        ZrCalendarMatchesDataTable::SetAwayScore(m_uMatch, 1);
        const u32 striker = Player(m_uHome, u"Holm"), back = Player(m_uHome, u"Berg");
        const u32 keeper = Player(m_uAway, u"Vale"), forward = Player(m_uAway, u"Dunn");
        for (u32 p : {striker, back, keeper, forward})
            Row(p, 0, C::ACTION_STARTER);
        Row(striker, 12, C::ACTION_PENALTY_GOAL);
        Row(forward, 30, C::ACTION_GOAL);
        Row(striker, 40, C::ACTION_GOAL);
        Row(keeper, 85, C::ACTION_RATING);
        Row(striker, 80, C::ACTION_RATING);
    }
    // Opened through the manager; false when it did not complete.
    bool Open()
    {
        m_kGui = new ZrGuiInterfaceMatchResult(m_uMatch);
        m_kGui->m_kClosed.Add(ZrDelegate{this, &OnClosed});
        ZrGuiManager* gui = ZrGuiManager::Get();
        gui->OpenInterface(m_kGui.Get());
        // A worker's load may take long on a loaded machine: the bound only keeps a broken load from hanging.
        for (int i = 0; i < 60000 && !gui->IsOpen(m_kGui.Get()); ++i) {
            gui->UpdateStep(0.04f);
            ZrFlashManager::Get()->Update(false);
            if (ZrGuiInterface::AreLoadJobsOnWorkers())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_kGui->GetStatus() == ZrGuiInterface::COMPLETED;
    }
    static void OnClosed(void* self) { ++static_cast<MatchResultInterfaceTest*>(self)->m_uClosed; }
    ZrGuiWidget* Find(ZrGuiMovie* page, const char* name) const
    {
        return ZrRttiKindCast<ZrGuiWidget>(page->FindChildByName(ZrString8(name), true));
    }
    std::string Text(ZrGuiMovie* page, const char* name) const
    {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(Find(page, name));
        return label ? ZrTestNarrow(label->GetText()) : "<no label>";
    }
    std::string Cell(ZrGuiMovie* page, const char* list, u32 column, u32 row) const
    {
        auto* container = ZrRttiKindCast<ZrGuiListContainer>(Find(page, list));
        auto* label = container ? ZrRttiKindCast<ZrGuiLabel>(container->GetCellWidget(column, row)) : nullptr;
        return label ? ZrTestNarrow(label->GetText()) : "<no cell>";
    }
    void Click(ZrGuiMovie* page, const char* name)
    {
        auto* button = ZrRttiKindCast<ZrGuiButton>(Find(page, name));
        ASSERT_NE(button, nullptr) << name;
        button->OnEvent(516, nullptr, 0);
    }
    // What the played match's pages show, for comparing loads.
    std::vector<std::string> Shown() const
    {
        ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
        ZrGuiMovie* details = m_kGui->GetContent()->GetDetailsPage();
        std::vector<std::string> out;
        for (const char* name :
             {"TeamName1", "TeamName2", "ScoreTeam1", "ScoreTeam2", "ModuleTeam1", "NameManOfTheMatch"})
            out.push_back(Text(result, name));
        for (u32 r = 0; r < 2; ++r) {
            out.push_back(Cell(result, "MatchResultContainer", 0, r));
            out.push_back(Cell(result, "MatchResultContainer", 2, r));
            for (u32 c = 1; c < 10; ++c)
                out.push_back(Cell(details, "MatchDetailsContainer", c, r));
        }
        return out;
    }

    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<ZrGuiInterfaceMatchResult> m_kGui;
    u32 m_uHome = 0, m_uAway = 0, m_uMatch = 0, m_uIds = 0, m_uClosed = 0;
};
} // namespace

TEST_F(MatchResultInterfaceTest, AnUnplayedMatchShowsNoModulesNoScoresAndADisabledDetailsButton)
{
    ASSERT_TRUE(Open());
    ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(m_kGui->GetContent()->GetDetailsPage()->GetFlashMovie()->IsVisible());
    EXPECT_EQ(Text(result, "TeamName1"), "Varnholm Rovers");
    EXPECT_EQ(Text(result, "ModuleTeam1"), "--");
    EXPECT_EQ(Text(result, "ModuleTeam2"), "--");
    EXPECT_EQ(Text(result, "ScoreTeam1"), "");
    EXPECT_EQ(Text(result, "ScoreTeam2"), "");
    EXPECT_EQ(Text(result, "NameManOfTheMatch"), "--");
    EXPECT_TRUE(Find(result, "DetailsButton")->IsDisabledFlag());
}

TEST_F(MatchResultInterfaceTest, APlayedMatchShowsItsScoreScorersAndPlayersAndTheButtonsSwitchThePages)
{
    Play();
    ASSERT_TRUE(Open());
    ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
    ZrGuiMovie* details = m_kGui->GetContent()->GetDetailsPage();
    EXPECT_EQ(Text(result, "ScoreTeam1"), "2");
    EXPECT_EQ(Text(result, "ScoreTeam2"), "1");
    EXPECT_EQ(Cell(result, "MatchResultContainer", 0, 0), "12'(P), 40' - A. Holm");
    EXPECT_EQ(Cell(result, "MatchResultContainer", 2, 0), "30' - A. Dunn");
    EXPECT_EQ(Cell(result, "MatchResultContainer", 0, 1), "");
    EXPECT_EQ(Text(result, "NameManOfTheMatch"), "A. Vale (KES)");
    EXPECT_EQ(Text(details, "NameManOfTheMatch"), "A. Vale (KES)");
    // The details rows: home in columns 1 to 4, away in 6 to 9, each player's row whole.
    const struct
    {
        u32 m_uFirst;
        const char* m_pCells[4];
    } players[] = {{1, {"A. Holm", "", "2", "8.00"}}, {1, {"A. Berg", "", "", "0.00"}},
                   {6, {"A. Vale", "", "", "8.50"}}, {6, {"A. Dunn", "", "1", "0.00"}}};
    for (const auto& p : players) {
        u32 row = 0;
        while (row < 2 && Cell(details, "MatchDetailsContainer", p.m_uFirst, row) != p.m_pCells[0])
            ++row;
        ASSERT_LT(row, 2u) << p.m_pCells[0];
        for (u32 k = 1; k < 4; ++k)
            EXPECT_EQ(Cell(details, "MatchDetailsContainer", p.m_uFirst + k, row), p.m_pCells[k]) << p.m_pCells[0];
    }
    ASSERT_FALSE(Find(result, "DetailsButton")->IsDisabledFlag());
    Click(result, "DetailsButton");
    EXPECT_FALSE(result->GetFlashMovie()->IsVisible());
    EXPECT_TRUE(details->GetFlashMovie()->IsVisible());
    Click(details, "Cancel");
    EXPECT_TRUE(result->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(details->GetFlashMovie()->IsVisible());
}

TEST_F(MatchResultInterfaceTest, CancelBeforeTheDetailsClosesItLeavesNoHandlerAndTellsTheClosedListOnce)
{
    Play();
    ASSERT_TRUE(Open());
    ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
    EXPECT_EQ(m_kGui->GetContent()->CountBoundHandlers(), 2u);
    Click(result, "Cancel");
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ZrGuiManager::Get()->UpdateStep(0.04f);
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(m_kGui.Get()));
    EXPECT_EQ(m_uClosed, 1u);
    EXPECT_EQ(m_kGui->GetContent()->CountBoundHandlers(), 0u);
    auto* cancel = ZrRttiKindCast<ZrGuiButton>(Find(result, "Cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetHandlers().GetCount(516), 0u);
}

TEST_F(MatchResultInterfaceTest, TheFirstLegsRowShowsOnlyOnceThatLegWasPlayed)
{
    // The second leg of a two-legged final, its first leg the other way round on the day before.
    const ZrDbRowRef division = ZrDivisionsDataTable::GetBound()->CreateRow();
    ZrDivisionsDataTable::SetInterfaceName(division.m_uRecord, ZrString16(u"Northern Cup"));
    ZrDivisionsDataTable::SetDivisionType(division.m_uRecord, 2);
    const ZrDbRowRef round = ZrRoundsDataTable::GetBound()->CreateRow();
    ZrRoundsDataTable::SetInterfaceName(round.m_uRecord, ZrString16(u"Final, leg %1"));
    ZrRoundsDataTable::SetTotFixtures(round.m_uRecord, 2);
    ZrRoundsDataTable::SetDivision(round.m_uRecord, division);
    const ZrDbRowRef calendar = ZrCalendarsDataTable::GetBound()->CreateRow();
    ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, division);
    const u32 first = m_pWorld->m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
    ZrCalendarMatchesDataTable::SetCalendar(first, calendar);
    ZrCalendarMatchesDataTable::SetDay(first, 1);
    ZrCalendarMatchesDataTable::SetSquadHome(first, ZrDbRowRef::FromRecord(m_uAway));
    ZrCalendarMatchesDataTable::SetSquadAway(first, ZrDbRowRef::FromRecord(m_uHome));
    ZrCalendarMatchesDataTable::SetCalendar(m_uMatch, calendar);
    ZrCalendarMatchesDataTable::SetDay(m_uMatch, 2);
    ZrCalendarMatchesDataTable::SetOtherLeg(m_uMatch, ZrDbRowRef::FromRecord(first));
    ZrCalendarMatchesDataTable::SetOtherLeg(first, ZrDbRowRef::FromRecord(m_uMatch));
    Play();
    struct Case
    {
        bool m_bFirstPlayed;
        const char* m_pHome;
        const char* m_pAway;
    };
    // The first leg's 3-1 for the away side of this match stands under this match's sides.
    const Case cases[] = {{false, "", ""}, {true, "1", "3"}};
    for (const Case& c : cases) {
        if (c.m_bFirstPlayed) {
            ZrCalendarMatchesDataTable::SetHomeScore(first, 3);
            ZrCalendarMatchesDataTable::SetAwayScore(first, 1);
        }
        ASSERT_TRUE(Open()) << c.m_bFirstPlayed;
        ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
        EXPECT_EQ(Text(result, "BottomMatchExtraTeam1"), c.m_pHome) << c.m_bFirstPlayed;
        EXPECT_EQ(Text(result, "BottomMatchExtraTeam2"), c.m_pAway) << c.m_bFirstPlayed;
        auto* letter = ZrRttiKindCast<ZrGuiLabel>(Find(result, "BottomMatchExtraSkillLabel"));
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(std::string(letter->GetTextKey().CStr()) == "ZR_GUI_FIRSTLEG_LETTER", c.m_bFirstPlayed);
        EXPECT_EQ(Text(result, "TopMatchExtraTeam1"), "") << "no shoot-out";
        ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kGui = nullptr;
    }
    // The letter has its text in both languages.
    const std::string texts = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/Language/Competitions.xml");
    size_t count = 0;
    for (size_t at = texts.find("name=\"ZR_GUI_FIRSTLEG_LETTER\""); at != std::string::npos;
         at = texts.find("name=\"ZR_GUI_FIRSTLEG_LETTER\"", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(MatchResultInterfaceTest, ThePagesLoadInlineAndOnAWorkerToTheSameWidgets)
{
    Play();
    ASSERT_TRUE(Open());
    const std::vector<std::string> inlineShown = Shown();
    EXPECT_EQ(inlineShown[0], "Varnholm Rovers");
    ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    // The scene framework's task scheduler runs the job on a worker.
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(m_kGui->HasLoadJob());
    EXPECT_EQ(Shown(), inlineShown);
}
