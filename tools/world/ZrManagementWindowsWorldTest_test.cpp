// The small management windows over a generated world the day after the user club's first league match: the
// newspaper shows the issue written about it with the match's real score, the monthly report the president's
// factors and that match, and the injury list an injured player's days as the injury manager has them.
#include "career/dialogue/ZrNewsPapersManager.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "season/ZrDivision.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "screens/club/ZrGuiInterfaceNewspaper.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "screens/training/ZrGuiInterfaceInjuryList.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrTestGeneratedWorld.h"
#include "tests/ZrTestProviders.h"

#include <string>

namespace
{
using ManagementWindowsWorldTest = ZrTestGeneratedWorld;

std::string WindowsUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}
} // namespace

TEST_F(ManagementWindowsWorldTest, TheDayAfterAUserMatchTheWindowsShowItsRealData)
{
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    const u32 year = description.m_uYear;
    ZrDataDatabase* data = ZrDataDatabase::Instance();

    // The first league's first squad is the user's club; its first match is played as the user's.
    u32 leagueRecord = 0;
    for (u32 slot = 0; slot < data->GetDivisionsTable()->GetRowCount() && !leagueRecord; ++slot) {
        const ZrDbRowRef row = data->GetDivisionsTable()->GetRowAt(slot);
        if (row.m_uRecord && ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) == ZrDivision::TYPE_LEAGUE)
            leagueRecord = row.m_uRecord;
    }
    ASSERT_NE(leagueRecord, 0u);
    const ZrDivisionData league(leagueRecord);
    ZrString16 script;
    script.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    ZrPath path(script);
    path.AppendText(ZrDivisionsDataTable::GetScriptName(leagueRecord));
    ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
    division->Init(path, league.GetRow(), false);
    ASSERT_TRUE(ZrSquadGroupData::InitForDivision(league, year));
    ASSERT_TRUE(division->StartSeason(year));
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(league, &squads);
    ASSERT_FALSE(squads.empty());
    const ZrSquadData squad = squads.front();
    squad.HealAllPlayers();

    ZrTestProviderScope providers;
    providers.m_pGame->m_iSeasonYear = i32(year);
    ZrDate first;
    league.GetFirstMatchDate(&first);
    const ZrDate eve(first.GetYear(), first.GetMonth(), first.GetMonthDay(), 0, 0);
    providers.m_pGame->m_kDate = eve;
    ZrStatusData::SetCurrentDate(eve);
    const ZrUserSquadData user = squad.GetUserSquadData();
    user.EnsureDivisionRecords();
    user.Setup(true);
    user.RefreshGroupData();
    user.RefreshPeople();
    u8 day = 0;
    bool home = false;
    ZrDivisionData next;
    ZrDate date;
    ZrDbRowRef match;
    ASSERT_TRUE(user.GetNextMatch(year, &day, &home, &next, &date, &match));
    user.OnMatchStart(league);
    ZrStatusData::SetCurrentDate(date);
    providers.m_pGame->m_kDate = date;
    ASSERT_TRUE(division->GetMatchSimulator()->SimulateMatch(ZrCalendarMatchData(match.m_uRecord), 0, true));
    user.OnMatchEnd(league, 3);
    const u32 homeScore = ZrCalendarMatchesDataTable::GetHomeScore(match.m_uRecord);
    const u32 awayScore = ZrCalendarMatchesDataTable::GetAwayScore(match.m_uRecord);
    const std::string homeName = WindowsUtf8(ZrSquadsDataTable::GetName(ZrCalendarMatchesDataTable::GetSquadHome(match.m_uRecord).m_uRecord));

    // The next morning the newspapers manager writes its issue from the bundled texts.
    ZrDate morning = date;
    morning.AddDifference(ZrDateDifference(86400));
    ZrStatusData::SetCurrentDate(morning);
    providers.m_pGame->m_kDate = morning;
    ZrString16 language;
    language.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Settings/Language/Dialogues.xml");
    // The file holds both languages' blocks, filtered as the game filters it.
    const ZrLanguageFilterScope filter;
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(language), ZrSettings::RIGHTS_LANGUAGE));
    ZrRefPtr<ZrNewsPapersManager> news(new ZrNewsPapersManager());
    ZrString16 texts;
    texts.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/NewsPaper/newspaper.xml");
    ASSERT_TRUE(LoadDialogueSentences(ZrPath(texts), news->GetDialogManager()));
    ASSERT_TRUE(news->CheckLatestUserMatch());

    ZrRefPtr<ZrGuiInterfaceNewspaper> paper(new ZrGuiInterfaceNewspaper(nullptr));
    paper->Fill(morning.Date());
    ASSERT_TRUE(paper->HasNews());
    const ZrGuiInterfaceNewspaper::Issue& issue = paper->GetShown();
    EXPECT_FALSE(issue.m_strTitle.IsEmpty()) << "the issue's title from the newspaper texts";
    EXPECT_TRUE(issue.m_strTitle == ZrNewsPapersIssuesDataTable::GetTitle(issue.m_uRecord));
    EXPECT_TRUE(issue.m_strSubTitle == ZrNewsPapersIssuesDataTable::GetSubTitle(issue.m_uRecord));
    EXPECT_EQ(WindowsUtf8(issue.m_strHome), homeName);
    EXPECT_EQ(issue.m_uHomeScore, homeScore) << "the match's real score";
    EXPECT_EQ(issue.m_uAwayScore, awayScore);
    ZrGuiInterfaceNewspaper::Issue before;
    EXPECT_FALSE(ZrGuiInterfaceNewspaper::FindIssue(date.Date(), before)) << "no issue on the match day itself";

    // The report: the president's seven factors and this month's match with its result.
    f32 factors[ZrGuiInterfaceReport::FACTOR_COUNT];
    ASSERT_TRUE(ZrGuiInterfaceReport::ReadPresidentFactors(factors));
    const ZrUserPersonData president = user.GetNonplayer(ZrNonplayerData::NONPLAYER_PRESIDENT).GetUserPerson();
    ASSERT_FALSE(president.IsNull());
    for (u32 i = 0; i < ZrGuiInterfaceReport::FACTOR_COUNT; ++i)
        EXPECT_FLOAT_EQ(factors[i], president.GetSatisfactionFactor(i)) << i;
    const auto month = ZrGuiInterfaceReport::CollectMonthMatches(squad.GetRow(), morning.Date());
    ASSERT_FALSE(month.empty());
    const ZrGuiInterfaceReport::MatchEntry& played = month.back();
    EXPECT_EQ(played.m_uHomeScore, homeScore);
    EXPECT_EQ(played.m_uAwayScore, awayScore);
    const u32 own = home ? homeScore : awayScore, other = home ? awayScore : homeScore;
    EXPECT_EQ(played.m_uResult, own > other ? 1u : own == other ? 2u : 3u);
    EXPECT_FALSE(played.m_strCompetition.IsEmpty());

    // The injury list: a player hurt in the match shows the manager's days.
    ZrRefPtr<ZrInjuryManager> injuries(new ZrInjuryManager());
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    ZrInjuryManager::InjuredPlayer entry;
    entry.m_kEntity = player.Get();
    entry.m_kInjuryId = ZrLabel8("Pulled hamstring");
    entry.m_uUnitsToInjuryEnd = entry.m_uTotalInjuryUnits = 5 * ZrInjuryManager::GetUnitsPerDay() - 1;
    injuries->AddInjuredPlayer(entry);
    ZrRefPtr<ZrGuiInterfaceInjuryList> list(new ZrGuiInterfaceInjuryList(nullptr));
    list->SetInjuryManager(injuries.Get());
    list->Refresh();
    ASSERT_EQ(list->GetRows().size(), 1u);
    EXPECT_EQ(WindowsUtf8(list->GetRows()[0].m_strDays), "5 (3)");
}
