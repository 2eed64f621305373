// Simulation component over generated worlds: the club world starts the season, records the user's match of each
// match day while the other clubs play theirs, runs the markets scripts ask for, starts the next season, and a career
// saved on any day and resumed in a fresh process ends its season with the same Main image.
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/season/ZrSimulationComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestGeneratedWorld.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestRttiStream.h"
#include "tests/ZrTestUserClub.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern bool g_bSimulationDisableSimulationOfNonUserMatches;
extern i32 g_iSimulationStartingFixture;

namespace
{
using Matches = ZrCalendarMatchesDataTable;
constexpr i64 DAY = 86400;
constexpr const char* SMALL_WORLD = "World/Small.xml";

ZrDate Shifted(ZrDate date, i64 seconds)
{
    date.AddDifference(ZrDateDifference(seconds));
    return date;
}

// Records the parameters of the new-season events delivered.
struct SeasonEvents
{
    static void OnNewSeason(void* object, const ZrEventMessage& message)
    {
        static_cast<SeasonEvents*>(object)->m_vParameters.push_back(message.GetParameter());
    }
    std::vector<u32> m_vParameters;
};

template <class T> void Restore(T* variable, T value, std::vector<std::function<void()>>* undo)
{
    const T saved = *variable;
    *variable = value;
    undo->push_back([variable, saved] { *variable = saved; });
}
} // namespace

class SimulationComponentWorldTest : public ZrTestGeneratedWorld
{
protected:
    void SetUp() override
    {
        m_iSavedShuffleSeed = ZrShuffleRandom::ReadSeedSetting();
        ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 20130);
        m_strSavedMarketScript = ZrSettings::GetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT");
        ZrString16 aging;
        aging.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
        ZrSettings::SetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT", aging);
        ZrTestGeneratedWorld::SetUp();
        ZrStartObjectModelForTests();
        m_uSquad = 0;
        m_kSeasonEvents.m_vParameters.clear();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
    }
    void TearDown() override
    {
        DropLevel();
        m_pProviders.reset();
        m_pEvents.reset();
        for (auto it = m_vUndo.rbegin(); it != m_vUndo.rend(); ++it)
            (*it)();
        m_vUndo.clear();
        ZrXmlScheduledEventManager::Instance().Clear();
        ZrTestGeneratedWorld::TearDown();
        ZrSettings::SetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT", m_strSavedMarketScript);
        ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, m_iSavedShuffleSeed);
    }

    // The world, with the first squad of its first league as the user's club, set up as the club's first load does.
    // The small world's first league grows to sixteen squads, so that its season runs into the next year as the
    // game timer's season year takes it.
    void LoadCareer(const char* file)
    {
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        std::string text = ZrTestReadGameFile(file);
        if (std::string(file) == SMALL_WORLD) {
            const size_t at = text.find("squads=\"6\"");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 10, "squads=\"16\"");
        }
        LoadWorld(file, &description, text);
        ASSERT_FALSE(HasFatalFailure());
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        m_pProviders->m_pGame->m_kDate = ZrDate(description.m_uYear, 7, 1, 10, 0);
        m_pProviders->m_pGame->m_iSeasonYear = i32(description.m_uYear);
        m_uYear = description.m_uYear;
        ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
        for (u32 slot = 0; slot < members->GetRowCount() && !m_uSquad; ++slot) {
            const ZrDbRowRef row = members->GetRowAt(slot);
            const ZrDbRowRef division = row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
            if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1 &&
                ZrDivisionsDataTable::GetGameDivision(division.m_uRecord) && ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
                m_uSquad = ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
        }
        ASSERT_NE(m_uSquad, 0u);
        const ZrUserSquadData user = ZrSquadData(m_uSquad).GetUserSquadData();
        ASSERT_FALSE(user.IsNull());
        user.Setup(true);
        // The user's fixtures become events of the list the events folder names.
        ZrXmlScheduledEventManager::LuaScheduledEventSpecification spec;
        spec.m_strListName = ZrString16(u"UserMatches");
        spec.m_strEventName = ZrString16(u"UserMatch");
        spec.m_strScriptName = ZrString16(u"Match.lua");
        spec.m_strScriptFunction = ZrString16(u"OnUserMatch");
        spec.m_strTargetType = ZrString16(u"Entity");
        ZrXmlScheduledEventManager::Instance().AddSpecification(spec);
    }

    // A club level with its game timer, time management, calendar and events manager; the date is the timer's.
    void MakeLevel(const ZrDate& date)
    {
        m_kLevel = new ZrLevel();
        m_kTimer = new ZrGameTimer();
        m_kTime = new ZrTimeManagementComponent();
        m_kTime->SetGameTimer(m_kTimer.Get());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTime.Get()));
        m_kCalendar = new ZrScheduledEventManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kCalendar.Get()));
        SetDate(date);
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameStartOfNewSeason,
                                               ZrEventDelegate{&m_kSeasonEvents, &SeasonEvents::OnNewSeason});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void DropLevel()
    {
        if (!m_kLevel)
            return;
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameStartOfNewSeason,
                                                 ZrEventDelegate{&m_kSeasonEvents, &SeasonEvents::OnNewSeason});
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kSimulation = nullptr;
        m_kLevel = nullptr;
    }
    void SetDate(const ZrDate& date)
    {
        m_kTimer->SetStartDate(date);
        m_kTimer->SetDate(date);
        m_kTimer->GetDate();
        m_pProviders->m_pGame->m_kDate = date;
        m_pProviders->m_pGame->m_iSeasonYear = m_kTimer->GetSeasonYear();
    }
    // A component as the level's factory makes it, with a competition manager reading the bundled scripts.
    static ZrRefPtr<ZrSimulationComponent> NewComponent()
    {
        ZrRefPtr<ZrSimulationComponent> component = new ZrSimulationComponent();
        GiveManager(component.Get());
        return component;
    }
    static void GiveManager(ZrSimulationComponent* component)
    {
        if (!component->m_spCompetitionManager) {
            component->m_spCompetitionManager =
                new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager();
            ZrRefObject::AddRef(component->m_spCompetitionManager);
        }
        ZrString16 folder;
        folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
        component->m_spCompetitionManager->SetScriptFolder(ZrPath(folder));
    }
    bool Attach(ZrRefPtr<ZrSimulationComponent> component)
    {
        m_kSimulation = component;
        const bool ok = m_kLevel->AttachComponent(component.Get());
        Dispatch();
        return ok;
    }
    static void Dispatch()
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->ApplyPendingSubscriptions();
        events->DispatchQueuedMessages();
    }
    static void Deliver(ZrEventId* id)
    {
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(id, nullptr));
        Dispatch();
    }

    ZrUserSquadData User() const { return ZrSquadData(m_uSquad).GetUserSquadData(); }
    // The user's matches of the timer's season, earliest first.
    std::vector<u32> UserMatches() const
    {
        ZrDbRowVector rows;
        User().GetSeasonMatches(u32(m_kTimer->GetSeasonYear()), &rows);
        std::vector<u32> out;
        for (const ZrDbRowRef& row : rows)
            out.push_back(row.m_uRecord);
        return out;
    }
    bool IsUserMatchDay(const ZrDate& day) const
    {
        for (u32 match : UserMatches())
            if (Matches::GetDate(match).IsSameDay(day))
                return true;
        return false;
    }
    // One day of the career as the day-phase director ends it: on a match day the user's match is recorded and
    // the other matches of the day played, then the day's end event; the next day starts.
    void PlayDay(const ZrDate& day)
    {
        EndDay(day);
        Deliver(&g_kEventGameStartOfPlaygroundDay);
    }
    void EndDay(const ZrDate& day)
    {
        for (const ZrDate& market : m_vMarketDays)
            if (market.IsSameDay(day))
                m_kSimulation->RequestTransferMarket(false);
        // The game's state provider forgets the match clock and the played mark at every start of a day.
        m_pProviders->m_pGame->m_fMatchClock = 0.0f;
        m_pProviders->m_pGame->m_bMatchPlayed = false;
        SetDate(Shifted(day, 12 * 3600));
        if (IsUserMatchDay(day)) {
            m_kSimulation->ProcessUserMatchOfTheDay();
            Deliver(&g_kEventGameEndOfMatchDay);
        } else {
            Deliver(&g_kEventGameEndOfPlaygroundDay);
        }
    }
    // Days from the first to the stop (excluded) or the season's last date; once no user match is left, time
    // management has the other clubs play up to the last date.
    ZrDate PlaySeasonFrom(ZrDate day, const ZrDate& stop)
    {
        day = ZrDate::FromPacked(static_cast<u64>(day.Date()) << ZrDate::INDEX_SHIFT);
        bool caughtUp = false;
        while (day < stop && !(m_kTimer->GetLastSeasonDate() < day)) {
            PlayDay(day);
            const std::vector<u32> left = UserMatches();
            if (!caughtUp && !left.empty() && ZrCalendarMatchData(left.back()).IsPlayed()) {
                // The next club day finds no user match: time management places it on the last date.
                m_kTime->PlaceClubDay(false);
                caughtUp = true;
            }
            day = Shifted(day, DAY);
        }
        return day;
    }
    // The next level load: the component goes through its saved stream into a fresh one, which is attached.
    ZrRefPtr<ZrSimulationComponent> Reload()
    {
        const std::vector<u8> bytes = ZrTestSaveBinary(ZrSimulationComponent::GetStaticRtti(), m_kSimulation.Get());
        m_kLevel->DetachComponent(m_kSimulation.Get());
        Dispatch();
        ZrRttiGenericType* type = nullptr;
        ZrRefPtr<ZrSimulationComponent> loaded(static_cast<ZrSimulationComponent*>(ZrTestLoadBinary(bytes, &type)));
        EXPECT_EQ(type, ZrSimulationComponent::GetStaticRtti());
        return loaded;
    }

    void PlayCareer(const char* file);

    static std::string MainImage()
    {
        ZrMemStream image;
        EXPECT_TRUE(ZrDataDatabase::Instance()->GetMainDb()->Save(&image));
        return std::string(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetSize()));
    }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrTimeManagementComponent> m_kTime;
    ZrRefPtr<ZrScheduledEventManager> m_kCalendar;
    ZrRefPtr<ZrSimulationComponent> m_kSimulation;
    SeasonEvents m_kSeasonEvents;
    std::vector<std::function<void()>> m_vUndo;
    u32 m_uSquad = 0;
    u32 m_uYear = 0;
    // Days on which a script asks for a winter market.
    std::vector<ZrDate> m_vMarketDays;
    i32 m_iSavedShuffleSeed = -1;
    ZrString16 m_strSavedMarketScript;
};

// The first attach starts the season with 0, each fixture becomes one event, every match day records the user's
// match (its round and end-of-season result) with the other clubs' matches of the day played, the summer market
// asked for runs at the end of the next match day, and the next level load starts the next season with 1.
void SimulationComponentWorldTest::PlayCareer(const char* file)
{
    LoadCareer(file);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Attach(NewComponent()));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0});
    const ZrDate first = m_kTimer->GetFirstSeasonDate(), last = m_kTimer->GetLastSeasonDate();
    EXPECT_EQ(m_kTimer->GetSeasonYear(), i32(m_uYear));
    const std::vector<u32> matches = UserMatches();
    ASSERT_FALSE(matches.empty());
    EXPECT_TRUE(Matches::GetDate(matches.back()).IsSameDay(last));
    EXPECT_TRUE(Shifted(Matches::GetDate(matches.front()), -8 * DAY).IsSameDay(first));
    for (u32 m : matches)
        EXPECT_FALSE(ZrCalendarMatchData(m).IsPlayed());

    // Every fixture becomes one event, and a second call adds none.
    m_kSimulation->AddFixtureEvents();
    std::set<u32> days;
    for (u32 m : matches)
        days.insert(Matches::GetDate(m).Date());
    EXPECT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), days.size());
    m_kSimulation->AddFixtureEvents();
    EXPECT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), days.size());
    const ZrScheduledEventInformation* event = m_kCalendar->GetScheduledEvents().GetFirst();
    ASSERT_NE(event, nullptr);
    const std::string name = ZrToUtf8(event->m_strScheduledEventName).CStr();
    EXPECT_EQ(name.rfind("Match Event ", 0), 0u) << name;
    EXPECT_NE(name.find(" VS "), std::string::npos) << name;

    // Half-way: each user match played so far is recorded, and no other match of its day is left.
    const ZrDate half = Matches::GetDate(matches[matches.size() / 2]);
    PlaySeasonFrom(first, Shifted(half, DAY));
    const u32 played = matches[matches.size() / 2];
    ASSERT_TRUE(ZrCalendarMatchData(played).IsPlayed());
    const ZrDbRowRef calendar = Matches::GetCalendar(played);
    const ZrDivisionData division(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord);
    const ZrDbRowRef record = division.GetUserSquadDivisionRecord();
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetRound(record.m_uRecord), Matches::GetDay(played));
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetEndOfSeasonResult(record.m_uRecord), 6u);
    ZrDbRowVector sameDay;
    Matches::SelectByCalendar(calendar, &sameDay);
    for (const ZrDbRowRef& m : sameDay) {
        if (!(half < Matches::GetDate(m.m_uRecord)) || Matches::GetDate(m.m_uRecord).IsSameDay(half)) {
            EXPECT_TRUE(ZrCalendarMatchData(m.m_uRecord).IsPlayed());
        }
    }
    for (u32 m : matches)
        EXPECT_EQ(ZrCalendarMatchData(m).IsPlayed(), !(half < Matches::GetDate(m)));

    // A market asked for in the start year is dropped at the end of the next match day.
    m_kSimulation->RequestTransferMarket(true);
    ZrDate day = PlaySeasonFrom(Shifted(half, DAY), Shifted(Matches::GetDate(matches[matches.size() / 2 + 1]), DAY));
    EXPECT_FALSE(m_kSimulation->m_bMarketRequest);
    EXPECT_EQ(m_kSimulation->GetTransferEngine(), nullptr);
    // One asked for on a playground day of the next year runs at the end of the next match day, not before; the
    // next playground day shows its toast and clears it.
    ZrDate quiet(m_uYear + 1, 1, 2);
    while (IsUserMatchDay(quiet))
        quiet = Shifted(quiet, DAY);
    ZrDate nextMatch = quiet;
    for (u32 i = 0; i < 400 && !IsUserMatchDay(nextMatch); ++i)
        nextMatch = Shifted(nextMatch, DAY);
    PlaySeasonFrom(day, quiet);
    m_kSimulation->RequestTransferMarket(true);
    EndDay(quiet);
    EXPECT_EQ(m_kSimulation->GetTransferEngine(), nullptr);
    EXPECT_TRUE(m_kSimulation->m_bMarketRequest);
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    PlaySeasonFrom(Shifted(quiet, DAY), nextMatch);
    EndDay(nextMatch);
    EXPECT_NE(m_kSimulation->GetTransferEngine(), nullptr);
    EXPECT_TRUE(m_kSimulation->m_bMarketDone);
    EXPECT_FALSE(m_kSimulation->m_bMarketRequest);
    EXPECT_TRUE(m_kSimulation->m_bIsSummerTransfer);
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_FALSE(m_kSimulation->m_bMarketDone);
    day = PlaySeasonFrom(Shifted(nextMatch, DAY), Shifted(last, DAY));
    for (u32 m : matches)
        EXPECT_TRUE(ZrCalendarMatchData(m).IsPlayed()) ;
    const ZrDbRowRef lastRecord =
        ZrDivisionData(ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(matches.back()).m_uRecord).m_uRecord)
            .GetUserSquadDivisionRecord();
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetRound(lastRecord.m_uRecord), Matches::GetDay(matches.back()));
    EXPECT_LT(ZrUserSquadsDivisionsDataTable::GetEndOfSeasonResult(lastRecord.m_uRecord), 11u);
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0});

    // The next load after the last date starts the next season.
    SetDate(Shifted(day, 12 * 3600));
    ASSERT_TRUE(m_kTimer->IsNextSeasonStarting());
    ZrRefPtr<ZrSimulationComponent> next = Reload();
    ASSERT_TRUE(next);
    GiveManager(next.Get());
    ASSERT_TRUE(Attach(next));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, (std::vector<u32>{0, 1}));
    EXPECT_EQ(m_kTimer->GetSeasonYear(), i32(m_uYear + 1));
    const std::vector<u32> coming = UserMatches();
    ASSERT_FALSE(coming.empty());
    for (u32 m : coming)
        EXPECT_FALSE(ZrCalendarMatchData(m).IsPlayed());
}

TEST_F(SimulationComponentWorldTest, TheSmallWorldPlaysItsSeasonAndStartsTheNext)
{
    PlayCareer(SMALL_WORLD);
}

TEST_F(SimulationComponentWorldTest, TheDefaultWorldPlaysItsSeasonAndStartsTheNext)
{
    PlayCareer("World/Default.xml");
}

// The squad manager's league facts read the chart of the user's first league for the simulation component's
// season: ties at the top count, and a rival who scores more or concedes less takes the fact away.
TEST_F(SimulationComponentWorldTest, TheSquadManagersLeagueFactsReadTheSeasonsChart)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Attach(NewComponent()));
    const std::vector<u32> matches = UserMatches();
    ASSERT_GT(matches.size(), 2u);
    PlaySeasonFrom(m_kTimer->GetFirstSeasonDate(), Shifted(Matches::GetDate(matches[2]), DAY));
    ZrRefPtr<ZrUserSquadManager> squad(new ZrUserSquadManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(squad.Get()));
    Dispatch();

    // The rows of the league's group for the season, and the user's among them.
    std::vector<ZrDivisionData> leagues;
    ZrSquadData(m_uSquad).GetDivisionsOfType(&leagues, 1);
    ASSERT_FALSE(leagues.empty());
    const ZrDivision* season = m_kSimulation->GetCompetitionManager()->FindDivision(leagues[0].GetRow());
    ASSERT_NE(season, nullptr);
    ZrDbRowRef round, group;
    leagues[0].GetFirstRoundAndGroup(&round, &group);
    std::vector<ZrSquadGroupData> rows;
    ZrDivisionData::GetSquadGroups(group, leagues[0], season->m_uiYear, &rows);
    ASSERT_GT(rows.size(), 2u);
    u32 user = 0, rival = 0;
    u8 most = 0;
    for (const ZrSquadGroupData& row : rows) {
        const u32 record = row.GetRecord();
        most = std::max(most, ZrSquadsGroupsDataTable::GetGoalsScored(record));
        (ZrSquadsGroupsDataTable::GetSquad(record).m_uRecord == m_uSquad ? user : rival) = record;
    }
    ASSERT_NE(user, 0u);
    EXPECT_EQ(squad->IsLeagueMaxGoalScorer(), ZrSquadsGroupsDataTable::GetGoalsScored(user) == most);
    const u8 top = u8(std::min(most + 3, 200));
    ZrSquadsGroupsDataTable::SetGoalsScored(user, top);
    ZrSquadsGroupsDataTable::SetGoalsScored(rival, top);
    EXPECT_TRUE(squad->IsLeagueMaxGoalScorer());
    ZrSquadsGroupsDataTable::SetGoalsScored(rival, u8(top + 1));
    EXPECT_FALSE(squad->IsLeagueMaxGoalScorer());

    for (const ZrSquadGroupData& row : rows)
        ZrSquadsGroupsDataTable::SetGoalsTaken(row.GetRecord(), 9);
    ZrSquadsGroupsDataTable::SetGoalsTaken(user, 4);
    EXPECT_TRUE(squad->IsLeagueMinGoalConceder());
    ZrSquadsGroupsDataTable::SetGoalsTaken(rival, 3);
    EXPECT_FALSE(squad->IsLeagueMinGoalConceder());

    // Without the simulation component there is no season entry: the chart is empty.
    m_kLevel->DetachComponent(m_kSimulation.Get());
    Dispatch();
    EXPECT_TRUE(squad->IsLeagueMaxGoalScorer());
    EXPECT_FALSE(squad->IsLeagueMinGoalConceder());
    m_kLevel->DetachComponent(squad.Get());
    Dispatch();
}

// Every calendar match of the year, with its date.
std::vector<u32> AllMatchesOfYear(u32 year)
{
    std::vector<u32> out;
    ZrDataTable* calendars = ZrCalendarsDataTable::GetBound();
    for (u32 slot = 0; slot < calendars->GetRowCount(); ++slot) {
        const ZrDbRowRef calendar = calendars->GetRowAt(slot);
        if (calendar.IsEmpty() || ZrCalendarsDataTable::GetYear(calendar.m_uRecord) != year)
            continue;
        ZrDbRowVector rows;
        Matches::SelectByCalendar(calendar, &rows);
        for (const ZrDbRowRef& row : rows)
            out.push_back(row.m_uRecord);
    }
    return out;
}

// The first season starts at the fixture the setting names: earlier weeks are simulated, the user's matches among
// them; with the default, nothing from a week before the user's first fixture on.
TEST_F(SimulationComponentWorldTest, TheStartingFixtureSimulatesTheWeeksBeforeIt)
{
    for (i32 fixture : {1, 3}) {
        TearDown();
        SetUp();
        Restore(&g_iSimulationStartingFixture, fixture, &m_vUndo);
        LoadCareer(SMALL_WORLD);
        ASSERT_FALSE(HasFatalFailure());
        MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
        ASSERT_TRUE(Attach(NewComponent()));
        const std::vector<u32> user = UserMatches();
        ASSERT_GE(user.size(), 3u);
        const ZrDate start = Shifted(Matches::GetDate(user.front()), -7 * DAY);
        const ZrDate until = Shifted(start, i64(fixture - 1) * 7 * DAY);
        u32 played = 0;
        for (u32 m : AllMatchesOfYear(m_uYear)) {
            EXPECT_EQ(ZrCalendarMatchData(m).IsPlayed(), Matches::GetDate(m) < until) << fixture;
            played += ZrCalendarMatchData(m).IsPlayed();
        }
        if (fixture == 3) {
            EXPECT_TRUE(ZrCalendarMatchData(user[0]).IsPlayed());
            EXPECT_GT(played, 1u);
        }
        EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0});
    }
}

// Without the other clubs' matches the season still gets its dates and its event; the user's match is recorded alone.
TEST_F(SimulationComponentWorldTest, WithoutNonUserMatchesOnlyTheUsersMatchIsPlayed)
{
    Restore(&g_bSimulationDisableSimulationOfNonUserMatches, true, &m_vUndo);
    Restore(&g_iSimulationStartingFixture, 3, &m_vUndo);
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0});
    EXPECT_FALSE(m_kTimer->GetFirstSeasonDate().m_uDate == ZrDate().m_uDate);
    EXPECT_EQ(m_kTimer->GetSeasonYear(), i32(m_uYear));
    for (u32 m : AllMatchesOfYear(m_uYear))
        EXPECT_FALSE(ZrCalendarMatchData(m).IsPlayed());
    const u32 first = UserMatches().front();
    PlaySeasonFrom(m_kTimer->GetFirstSeasonDate(), Shifted(Matches::GetDate(first), DAY));
    for (u32 m : AllMatchesOfYear(m_uYear))
        EXPECT_EQ(ZrCalendarMatchData(m).IsPlayed(), m == first);
}

// A level loaded in mid-season resumes the divisions from the database, posts no new season and goes on playing.
TEST_F(SimulationComponentWorldTest, AMidSeasonLoadResumesWithoutANewSeason)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    const std::vector<u32> matches = UserMatches();
    const ZrDate third = Matches::GetDate(matches[2]);
    m_kSimulation->AddFixtureEvents();
    const ZrDate day = PlaySeasonFrom(m_kTimer->GetFirstSeasonDate(), Shifted(third, DAY));
    SetDate(Shifted(day, 12 * 3600));
    ZrRefPtr<ZrSimulationComponent> loaded = Reload();
    ASSERT_TRUE(loaded);
    for (u32 type = 0; type < ZrSimulationComponent::DIVISION_TYPES; ++type)
        EXPECT_EQ(loaded->m_aLastMatchAddedDate[type].m_uDate, m_kSimulation->m_aLastMatchAddedDate[type].m_uDate);
    GiveManager(loaded.Get());
    ASSERT_TRUE(Attach(loaded));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0});
    EXPECT_GT(loaded->GetCompetitionManager()->GetDivisionCount(), 0u);
    // The loaded calendar already holds every fixture: none is added again.
    const u32 events = m_kCalendar->GetScheduledEvents().GetCount();
    loaded->AddFixtureEvents();
    EXPECT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), events);
    PlaySeasonFrom(day, Shifted(Matches::GetDate(matches[3]), DAY));
    EXPECT_TRUE(ZrCalendarMatchData(matches[3]).IsPlayed());
}

// Injuries and bans stay through a mid-season level load (the season is resumed, not started again); the load
// after the season's last date starts the next season, which heals every player.
TEST_F(SimulationComponentWorldTest, InjuriesAndBansOutliveAMidSeasonLoadAndTheNextSeasonHeals)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    const std::vector<u32> matches = UserMatches();
    ASSERT_GE(matches.size(), 3u);
    m_kSimulation->AddFixtureEvents();
    const ZrDate day = PlaySeasonFrom(m_kTimer->GetFirstSeasonDate(), Shifted(Matches::GetDate(matches[0]), DAY));
    ZrPlayerList players;
    ZrSquadData(m_uSquad).GetPlayers(players);
    ASSERT_GE(players.size(), 2u);
    const ZrPlayerData injured = players[0], banned = players[1];
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(matches[1]).m_uRecord).m_uRecord;
    const u32 year = u32(m_kTimer->GetSeasonYear());
    injured.SetInjuryDuration(30);
    banned.SetHistoryDaysToSkip(2, division, year);
    const ZrDbRowRef calendar = Matches::GetCalendar(matches[1]);

    SetDate(Shifted(day, 12 * 3600));
    ZrRefPtr<ZrSimulationComponent> loaded = Reload();
    ASSERT_TRUE(loaded);
    GiveManager(loaded.Get());
    ASSERT_TRUE(Attach(loaded));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, std::vector<u32>{0}) << "resumed, no new season";
    EXPECT_EQ(Matches::GetCalendar(matches[1]).m_uRecord, calendar.m_uRecord) << "the calendar is kept";
    EXPECT_EQ(int(injured.GetInjuryDuration()), 30);
    EXPECT_EQ(banned.GetHistoryDaysToSkip(division, year), 2u);

    // The turn: the load after the last date starts the next season and heals.
    SetDate(Shifted(m_kTimer->GetLastSeasonDate(), DAY + 12 * 3600));
    ASSERT_TRUE(m_kTimer->IsNextSeasonStarting());
    ZrRefPtr<ZrSimulationComponent> next = Reload();
    ASSERT_TRUE(next);
    GiveManager(next.Get());
    ASSERT_TRUE(Attach(next));
    EXPECT_EQ(m_kSeasonEvents.m_vParameters, (std::vector<u32>{0, 1}));
    EXPECT_EQ(int(injured.GetInjuryDuration()), 0);
}

// The user squad's team dynamics after a resume move as those of the career that never stopped: with the squad set
// up as each level load does, the influence network steps from the stored leading, so the next updates (a
// market's, a club day's) write the same database.
TEST_F(SimulationComponentWorldTest, TeamDynamicsAfterAResumeMoveAsInTheUninterruptedCareer)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    const std::vector<u32> matches = UserMatches();
    ASSERT_GE(matches.size(), 2u);
    PlaySeasonFrom(m_kTimer->GetFirstSeasonDate(), Shifted(Matches::GetDate(matches[1]), DAY));
    User().UpdateTeamDynamics(0.5f);
    ASSERT_GT(User().GetVolatile()->m_vGroups.size(), 1u);
    ZrMemStream record;
    ASSERT_TRUE(m_kSimulation->SaveSeasonRecord(&record));
    const std::string saved = MainImage();
    User().Setup(false);
    for (u32 step = 0; step < 3; ++step)
        User().UpdateTeamDynamics(0.5f);
    const std::string straight = MainImage();

    ZrDataDatabase* data = ZrDataDatabase::Instance();
    data->UnloadMainTables();
    ZrMemStream image(saved.data(), saved.size());
    u32 version = 0;
    ASSERT_TRUE(data->LoadMainDb(&image, version) && data->BindMainTables());
    m_uSquad = ZrUserSquadData::GetCurrent().GetSquad().GetRecord();
    ZrMemStream back(record.GetData(), size_t(record.GetSize()));
    ASSERT_TRUE(m_kSimulation->LoadSeasonRecord(&back));
    User().Setup(false);
    for (u32 step = 0; step < 3; ++step)
        User().UpdateTeamDynamics(0.5f);
    EXPECT_TRUE(MainImage() == straight);
}

// The user's nation's game-over divisions: one generates nothing; with two, the first one's active squads, shuffled,
// meet the user's squad in a competition of its own.
TEST_F(SimulationComponentWorldTest, TwoGameOverDivisionsGenerateACompetitionAndOneDoesNot)
{
    for (u32 rows : {1u, 2u}) {
        TearDown();
        SetUp();
        LoadCareer(SMALL_WORLD);
        ASSERT_FALSE(HasFatalFailure());
        const ZrDbRowRef nation = ZrSquadData(m_uSquad).GetNation();
        std::vector<u32> others;
        for (u32 slot = 0; slot < ZrSquadsDataTable::GetBound()->GetRowCount() && others.size() < 5; ++slot) {
            const ZrDbRowRef squad = ZrSquadsDataTable::GetBound()->GetRowAt(slot);
            if (!squad.IsEmpty() && squad.m_uRecord != m_uSquad &&
                ZrSquadData(squad.m_uRecord).GetNation().m_uRecord == nation.m_uRecord)
                others.push_back(squad.m_uRecord);
        }
        ASSERT_EQ(others.size(), 5u);
        for (u32 k = 0; k < rows; ++k) {
            const ZrDbRowRef division = ZrDivisionsDataTable::GetBound()->CreateRow();
            ZrDivisionsDataTable::SetNation(division.m_uRecord, nation);
            ZrDivisionsDataTable::SetDivisionType(division.m_uRecord, 4);
            ZrDivisionsDataTable::SetName(division.m_uRecord, ZrString16(k ? u"Exile" : u"Wilderness"));
            for (u32 squad : others) {
                const ZrDbRowRef entry = ZrDivisionsSquadsDataTable::GetBound()->CreateRow();
                ZrDivisionsSquadsDataTable::SetDivision(entry.m_uRecord, division);
                ZrDivisionsSquadsDataTable::SetSquad(entry.m_uRecord, ZrDbRowRef::FromRecord(squad));
                ZrDivisionsSquadsDataTable::SetActive(entry.m_uRecord, k == 0);
            }
        }
        const u32 before = ZrDivisionsDataTable::GetBound()->GetLiveRowCount();
        MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
        ASSERT_TRUE(Attach(NewComponent()));
        EXPECT_EQ(ZrDivisionsDataTable::GetBound()->GetLiveRowCount(), before + (rows == 2 ? 1 : 0)) << rows;
        if (rows != 2)
            continue;
        // Four of the six squads: the user's and the first three of the shuffled five.
        ZrDivisionData generated;
        for (u32 slot = 0; slot < ZrDivisionsDataTable::GetBound()->GetRowCount(); ++slot) {
            const ZrDbRowRef row = ZrDivisionsDataTable::GetBound()->GetRowAt(slot);
            if (!row.IsEmpty() && ZrToUtf8(ZrDivisionsDataTable::GetName(row.m_uRecord)) == ZrString8("Season Cup 2013"))
                generated = ZrDivisionData(row.m_uRecord);
        }
        ASSERT_FALSE(generated.IsNull());
        std::vector<ZrSquadData> entrants;
        ZrDivisionData::CollectFilteredRows(generated, &entrants);
        ASSERT_EQ(entrants.size(), 4u);
        EXPECT_NE(std::find_if(entrants.begin(), entrants.end(),
                               [&](const ZrSquadData& s) { return s.GetRecord() == m_uSquad; }),
                  entrants.end());
        EXPECT_NE(m_kSimulation->GetCompetitionManager()->FindDivision(generated.GetRow()), nullptr);
        ZrDbRowVector matches;
        Matches::SelectByCalendar(generated.GetCalendarOfYear(m_uYear).GetRow(), &matches);
        EXPECT_EQ(matches.size(), 2u);
    }
}

// The day after a market shows the toast its setting names when the level has a toast manager, and clears the mark
// either way; a level without a game timer starts no season and says so once.
TEST_F(SimulationComponentWorldTest, TheMarketToastAndALevelWithoutATimer)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    {
        ZrRefPtr<ZrLevel> bare = new ZrLevel();
        ZrRefPtr<ZrSimulationComponent> component = NewComponent();
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(bare->AttachComponent(component.Get()) && component->GetCompetitionManager()->GetDivisionCount());
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no game timer"), 1u);
        bare->DetachAllComponents(false);
        Dispatch();
    }
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    m_kSimulation->m_bMarketDone = true;
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_FALSE(m_kSimulation->m_bMarketDone);
    ZrRefPtr<ZrToastManager> toasts = new ZrToastManager();
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    m_kSimulation->m_bMarketDone = true;
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_FALSE(m_kSimulation->m_bMarketDone);
    EXPECT_EQ(toasts->GetLogCount(), 1u);
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_EQ(toasts->GetLogCount(), 1u);
}

// A fixture event takes the match setting's name when the setting exists; fixtures on a day already added for their
// division type are not added again.
TEST_F(SimulationComponentWorldTest, FixtureEventsTakeTheMatchSettingsName)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    ZrSettings::SetString16Unsafe("ZR_SCHEDULED_EVENT_MATCH", ZrString16(u"%1 against %2"));
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    const std::vector<u32> matches = UserMatches();
    ASSERT_GE(matches.size(), 2u);
    // Every fixture up to the second counts as added already.
    const ZrDbRowRef division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(matches[1]).m_uRecord);
    const u8 type = ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
    const ZrDate second = Matches::GetDate(matches[1]);
    m_kSimulation->m_aLastMatchAddedDate[type] = ZrDate::FromPacked(u64(second.Date()) << ZrDate::INDEX_SHIFT);
    m_kSimulation->AddFixtureEvents();
    u32 expected = 0;
    for (u32 m : matches) {
        const u8 t = ZrDivisionsDataTable::GetDivisionType(
            ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(m).m_uRecord).m_uRecord);
        expected += t != type || second.Date() < Matches::GetDate(m).Date();
    }
    EXPECT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), expected);
    const ZrScheduledEventInformation* event = m_kCalendar->GetScheduledEvents().GetFirst();
    ASSERT_NE(event, nullptr);
    const std::string name = ZrToUtf8(event->m_strScheduledEventUserFriendlyName).CStr();
    EXPECT_NE(name.find(" against "), std::string::npos) << name;
    EXPECT_EQ(name.find('%'), std::string::npos) << name;
    ZrSettings::SetString16Unsafe("ZR_SCHEDULED_EVENT_MATCH", ZrString16(u"%1 VS %2"));
}

// The user's matches scheduled from the game data's club calendar fill the HUD's planner on the season's first day:
// the coming matches take the slots from the last one, and the planner does not read the season's end.
TEST_F(SimulationComponentWorldTest, TheCalendarsUserMatchesFillTheHudsPlannerAtTheSeasonsStart)
{
    LoadCareer(SMALL_WORLD);
    ASSERT_FALSE(HasFatalFailure());
    ZrXmlScheduledEventManager::Instance().Clear();
    ZrString16 folder;
    folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Events/");
    ASSERT_TRUE(ZrXmlScheduledEventManager::Instance().LoadFolder(ZrPath(folder)));
    MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
    ASSERT_TRUE(Attach(NewComponent()));
    m_kSimulation->AddFixtureEvents();
    SetDate(m_kTimer->GetFirstSeasonDate());
    const std::vector<u32> matches = UserMatches();
    ASSERT_GE(matches.size(), 4u);
    ZrRefPtr<ZrGuiInterfaceGameHUD> hud(new ZrGuiInterfaceGameHUD(m_kLevel.Get()));
    ASSERT_TRUE(hud->FillPlanner());
    EXPECT_FALSE(hud->IsEndOfSeasonShown());
    for (u32 slot = 4; slot >= 1; --slot) {
        const ZrScheduledEventInformation* event = hud->GetPlannerEvent(slot);
        ASSERT_NE(event, nullptr) << "slot " << slot;
        EXPECT_TRUE(event->m_Date.IsSameDay(Matches::GetDate(matches[4 - slot]))) << "slot " << slot;
    }
}

//-----------------------------------------------------------------------------
// Save and resume
//-----------------------------------------------------------------------------

namespace
{

std::string Bytes(ZrMemStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetSize()));
}

// Days after the season's first date on which a career is saved: before any match, the day 40 of the season, the
// day after a match day late in the season, which falls between the two markets every run asks for.
constexpr u32 SAVE_DAYS[] = {0, 40, 150};
} // namespace

class SimulationComponentDeterminismTest : public SimulationComponentWorldTest
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SimulationComponentWorldTest::SetUp();
    }

    enum ERun
    {
        RUN_STRAIGHT,
        RUN_TO_SAVE,
        RUN_FROM_SAVE,
    };

    [[noreturn]] static void EndChild(int code)
    {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
            if (result->GetTestPartResult(i).failed())
                std::fprintf(stderr, "child failure: %s:%d %s\n", result->GetTestPartResult(i).file_name(),
                             result->GetTestPartResult(i).line_number(), result->GetTestPartResult(i).message());
        std::fflush(nullptr);
        std::_Exit(code);
    }

    // Writes the Main image at the season's end (path) and once the next season has started (path.next).
    [[noreturn]] void RunAndExit(ERun run, const std::string& path, u32 saveDay)
    {
        LoadCareer(SMALL_WORLD);
        bool ok = !HasFatalFailure();
        MakeLevel(ZrDate(m_uYear, 7, 1, 10, 0));
        ZrRefPtr<ZrSimulationComponent> component = NewComponent();
        ZrDate day;
        if (run == RUN_FROM_SAVE) {
            ZrDataDatabase* data = ZrDataDatabase::Instance();
            ZrDataCacheRegistry::Flush();
            data->UnloadMainTables();
            const std::string image = ZrTestReadFileBytes(path + ".main"), record = ZrTestReadFileBytes(path + ".record");
            const std::string stream = ZrTestReadFileBytes(path + ".component"), dates = ZrTestReadFileBytes(path + ".dates");
            ZrMemStream in(image.data(), image.size());
            u32 version = 0;
            ok = ok && data->LoadMainDb(&in, version) && data->BindMainTables();
            // Records are the loaded database's own: the user's squad is found again through its UserSquads row.
            m_uSquad = ok ? ZrUserSquadData::GetCurrent().GetSquad().GetRecord() : 0;
            ok = ok && dates.size() == 24;
            u64 packed[3] = {0, 0, 0};
            if (ok)
                std::memcpy(packed, dates.data(), 24);
            m_kTimer->SetFirstSeasonDate(ZrDate::FromPacked(packed[0]));
            m_kTimer->SetLastSeasonDate(ZrDate::FromPacked(packed[1]));
            day = ZrDate::FromPacked(packed[2]);
            SetDate(Shifted(day, 12 * 3600));
            ZrRttiGenericType* type = nullptr;
            component = static_cast<ZrSimulationComponent*>(
                ZrTestLoadBinary(std::vector<u8>(stream.begin(), stream.end()), &type));
            ok = ok && component;
            if (!ok)
                EndChild(2);
            GiveManager(component.Get());
            ZrMemStream back(record.data(), record.size());
            ok = ok && component->LoadSeasonRecord(&back);
            ok = ok && Attach(component);
            ok = ok && m_kSeasonEvents.m_vParameters.empty();
        } else {
            ok = ok && Attach(component);
            m_kSimulation->AddFixtureEvents();
            day = m_kTimer->GetFirstSeasonDate();
        }
        const ZrDate last = m_kTimer->GetLastSeasonDate();
        // Each market updates the user squad's team dynamics from the state the last update left.
        m_vMarketDays = {ZrDate(m_uYear, 11, 2), ZrDate(m_uYear + 1, 2, 2)};
        if (run == RUN_TO_SAVE) {
            day = PlaySeasonFrom(day, Shifted(day, i64(saveDay) * DAY));
            ZrMemStream record;
            ok = ok && m_kSimulation->SaveSeasonRecord(&record);
            const std::vector<u8> stream = ZrTestSaveBinary(ZrSimulationComponent::GetStaticRtti(), m_kSimulation.Get());
            const u64 dates[3] = {m_kTimer->GetFirstSeasonDate().m_uDate, last.m_uDate, day.m_uDate};
            ZrTestWriteFileBytes(path + ".main", MainImage());
            ZrTestWriteFileBytes(path + ".record", Bytes(record));
            ZrTestWriteFileBytes(path + ".component", std::string(stream.begin(), stream.end()));
            ZrTestWriteFileBytes(path + ".dates", std::string(reinterpret_cast<const char*>(dates), sizeof(dates)));
            EndChild(ok && !HasFailure() ? 0 : 1);
        }
        PlaySeasonFrom(day, Shifted(last, DAY));
        for (u32 m : UserMatches())
            ok = ok && ZrCalendarMatchData(m).IsPlayed();
        ok = ok && m_kSimulation->GetTransferEngine();
        ZrTestWriteFileBytes(path, MainImage());
        SetDate(Shifted(last, DAY + 12 * 3600));
        ZrRefPtr<ZrSimulationComponent> next = Reload();
        ok = ok && next;
        if (next) {
            GiveManager(next.Get());
            ok = ok && Attach(next);
        }
        ZrTestWriteFileBytes(path + ".next", MainImage());
        EndChild(ok && !HasFailure() ? 0 : 1);
    }
};

TEST_F(SimulationComponentDeterminismTest, ACareerSavedOnAnyDayAndResumedEndsItsSeasonWithTheSameImage)
{
    const std::string base = testing::TempDir() + "btv_simulation_component_" +
                             std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())) + "_";
    const char* const stages[] = {"", ".next"};
    const std::string first = base + "first", second = base + "second";
    EXPECT_EXIT(RunAndExit(RUN_STRAIGHT, first, 0), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RunAndExit(RUN_STRAIGHT, second, 0), testing::ExitedWithCode(0), "");
    for (const char* stage : stages) {
        const std::string a = ZrTestReadFileBytes(first + stage);
        ASSERT_FALSE(a.empty()) << stage;
        EXPECT_TRUE(a == ZrTestReadFileBytes(second + stage)) << "two straight runs differ" << stage;
    }
    std::vector<std::string> written = {first, second};
    for (u32 saveDay : SAVE_DAYS) {
        const std::string loaded = base + "loaded_" + std::to_string(saveDay);
        EXPECT_EXIT(RunAndExit(RUN_TO_SAVE, loaded, saveDay), testing::ExitedWithCode(0), "");
        EXPECT_EXIT(RunAndExit(RUN_FROM_SAVE, loaded, saveDay), testing::ExitedWithCode(0), "");
        for (const char* stage : stages)
            EXPECT_TRUE(ZrTestReadFileBytes(first + stage) == ZrTestReadFileBytes(loaded + stage))
                << "a career saved on day " << saveDay << " differs" << stage;
        for (const char* part : {"", ".main", ".record", ".component", ".dates"})
            written.push_back(loaded + part);
    }
    for (const std::string& path : written)
        for (const char* stage : stages)
            std::remove((path + stage).c_str());
}
