// ZrSimulationComponent: the season driven from the club world. Sections: 1. reflection  2. attach and detach
// 3. season start  4. simulation  5. the user's matches and fixtures  6. transfer markets  7. the season record.
#include "club/season/ZrSimulationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "season/ZrSeasonRecord.h"

#include <algorithm>

extern u32 g_uGameTimerStartYear;
extern bool g_bSimulationDisableSimulationOfNonUserMatches;
extern bool g_bSimulationDisableTansferMarket;
extern bool g_bSimulationDisableFirstTansferMarket;
extern i32 g_iSimulationStartingFixture;

namespace
{
using Matches = ZrCalendarMatchesDataTable;

constexpr u16 SIMULATION_COMPONENT_FLAGS = 6;
constexpr i64 SECONDS_PER_DAY = 86400;
constexpr i64 SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;
// The result a caller presets before the division works out the end of the season.
constexpr u32 END_OF_SEASON_UNSET = 11;
// The state word of the user squad's run-time data while its match of the day is recorded.
constexpr u32 USER_MATCH_RECORDING = 1;

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

void BuildSimulationComponent(ZrRttiGenericClass* type)
{
    using C = ZrSimulationComponent;
    ZrRttiRegisterMethod<C, &C::AddFixtureEvents>(type, "AddFixtureEvents");
    ZrRttiRegisterMethod<C, &C::UpdateSimulation>(type, "UpdateSimulation");
    ZrRttiRegisterMethod<C, &C::UpdateSimulationUntil>(type, "UpdateSimulationUntil");
    ZrRttiRegisterMethod<C, &C::RequestTransferMarket>(type, "RequestTransferMarket");
    ZrRttiRegisterField(type, "m_spCompetitionManager", &C::m_spCompetitionManager, true);
    ZrRttiRegisterField(type, "m_aLastMatchAddedDate", &C::m_aLastMatchAddedDate);
    ZrRttiRegisterField(type, "m_bMarketRequest", &C::m_bMarketRequest);
    ZrRttiRegisterField(type, "m_bIsSummerTransfer", &C::m_bIsSummerTransfer);
    ZrRttiRegisterField(type, "m_bMarketDone", &C::m_bMarketDone);
    ZrRttiRegisterField(type, "m_bDatabaseInit", &C::m_bDatabaseInit);
}

ZrDate Shifted(ZrDate date, i64 seconds)
{
    date.AddDifference(ZrDateDifference(seconds));
    return date;
}

ZrDate StartOfDay(const ZrDate& date)
{
    return ZrDate::FromPacked(static_cast<u64>(date.Date()) << ZrDate::INDEX_SHIFT);
}

bool SameDate(const ZrDate& a, const ZrDate& b)
{
    return a.m_uDate == b.m_uDate;
}

// The Divisions row of a match, through its calendar; null when the chain is broken.
ZrDbRowRef DivisionOfMatch(u32 match)
{
    const ZrDbRowRef calendar = Matches::GetCalendar(match);
    return calendar.IsEmpty() ? ZrDbRowRef{0, 0} : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
}

// The division a season is played for: the one of the squad's next match, else of its last one (its first
// division when it has played none).
ZrDbRowRef CurrentDivisionOf(const ZrSquadData& squad)
{
    ZrDivisionData division;
    if (squad.IsNull())
        return {0, 0};
    if (squad.GetDivisionOfNextMatch(&division) || squad.GetDivisionOfLastMatch(&division))
        return division.GetRow();
    return {0, 0};
}

u32 PositionInList(const std::vector<ZrSquadData>& squads, const ZrSquadData& squad)
{
    for (u32 i = 0; i < squads.size(); ++i)
        if (squads[i].GetRecord() == squad.GetRecord())
            return i;
    return ZrMatchSimulator::NO_POSITION;
}

bool HasSetting(const char* key)
{
    ZrSettings::Lock();
    const bool found = ZrSettings::FindLocked(key) != nullptr;
    ZrSettings::Unlock();
    return found;
}

// What the simulation is told of a user's calendar match: its squads, date, day and the squads' places.
ZrMatchSimulator::UserMatchSummary MakeUserMatchSummary(u32 record)
{
    ZrMatchSimulator::UserMatchSummary summary;
    summary.m_kMatch = ZrDbRowRef::FromRecord(record);
    summary.m_kHome = ZrSquadData(Matches::GetSquadHome(record).m_uRecord);
    summary.m_kAway = ZrSquadData(Matches::GetSquadAway(record).m_uRecord);
    summary.m_kDate = Matches::GetDate(record);
    summary.m_uDay = Matches::GetDay(record);
    const ZrDbRowRef division = DivisionOfMatch(record);
    if (!division.IsEmpty()) {
        std::vector<ZrSquadData> squads;
        ZrDivisionData::CollectFilteredRows(ZrDivisionData(division.m_uRecord), &squads);
        summary.m_uHomeIndex = PositionInList(squads, summary.m_kHome);
        summary.m_uAwayIndex = PositionInList(squads, summary.m_kAway);
    }
    return summary;
}

ZrString16 WithSquadNames(ZrString16 text, const ZrSquadData& home, const ZrSquadData& away)
{
    const ZrString16 homeName = home.GetName(), awayName = away.GetName();
    text.ReplaceAll(u"%1", homeName.CStr());
    text.ReplaceAll(u"%2", awayName.CStr());
    return text;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSimulationComponent, "ZrSimulationComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSimulationComponent, SIMULATION_COMPONENT_FLAGS, BuildSimulationComponent)

ZrSimulationComponent::ZrSimulationComponent()
{
    SetName(ZrString8("SimulationComponent"));
}

ZrSimulationComponent::~ZrSimulationComponent()
{
    SetSubscriptions(false);
    if (m_spCompetitionManager)
        ZrRefObject::Release(m_spCompetitionManager);
    m_spCompetitionManager = nullptr;
}

//-----------------------------------------------------------------------------
// 2. Attach and detach
//-----------------------------------------------------------------------------

ZrGameTimer* ZrSimulationComponent::GetGameTimer() const
{
    const ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetOwner());
    return time ? time->GetGameTimer() : nullptr;
}

void ZrSimulationComponent::SetSubscriptions(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || m_bSubscribed == on)
        return;
    if (on) {
        events->Subscribe(&g_kEventGameEndOfMatchDay, ZrEventDelegate{this, &OnEndOfMatchDay});
        events->Subscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDay});
    } else {
        events->Unsubscribe(&g_kEventGameEndOfMatchDay, ZrEventDelegate{this, &OnEndOfMatchDay});
        events->Unsubscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDay});
        // The delegates name this object, which may go before the next update.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = on;
}

bool ZrSimulationComponent::MakeCompetitionManager()
{
    if (m_spCompetitionManager)
        return true;
    m_spCompetitionManager =
        new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager();
    ZrRefObject::AddRef(m_spCompetitionManager);
    return true;
}

bool ZrSimulationComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    SetSubscriptions(true);
    if (m_bInitialised)
        return true;
    m_bInitialised = true;
    ZrGameTimer* timer = GetGameTimer();
    if (!timer) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent: the level has no game timer; the season is not started\n");
        return false;
    }
    const ZrDate now = timer->GetDate();
    MakeCompetitionManager();
    // The transfer engine is made when a market runs (RunTransferMarket): made here, it would draw from the
    // simulation's generator and take its free players at the load, so a resumed career would run another market.
    // The season that starts at a turn is the one after the season that ended, also when that one ended in the year
    // it began (a short season): the year of the date alone would start the ended season again.
    u32 year = now.GetYear();
    if (timer->IsNextSeasonStarting() && !(timer->GetLastSeasonDate() == ZrDate()))
        year = std::max<u32>(year, u32(std::max(timer->GetSeasonYear(), 0)) + 1);
    InitializeSeason(year);
    if (!ZrUserSquadData::HasSingleUserSquad())
        ZrUserSquadUtilities::LoadUserSquad(GetLevel(), false);
    return m_spCompetitionManager != nullptr;
}

bool ZrSimulationComponent::OnTargetDetach(bool bulk)
{
    SetSubscriptions(false);
    if (m_spCompetitionManager)
        m_spCompetitionManager->ClearDivisions();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// 3. Season start
//-----------------------------------------------------------------------------

void ZrSimulationComponent::InitializeSeason(u32 year)
{
    ZrGameTimer* timer = GetGameTimer();
    ZrDivisionManager* manager = m_spCompetitionManager;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const ZrSquadData squad = user.IsNull() ? ZrSquadData() : user.GetSquad();
    const ZrDbRowRef current = CurrentDivisionOf(squad);
    ZrCalendarsDataTable* calendars = ZrCalendarsDataTable::GetBound();
    if (!current.IsEmpty() && calendars && ZrCalendarsDataTable::CountByDivision(current) > 0 &&
        !timer->IsNextSeasonStarting()) {
        // A season record read before the attach has re-bound the divisions and put their random states back;
        // binding them again would give them new simulators with fresh draws.
        if (!m_bSeasonRecordLoaded)
            manager->LoadDivisions();
        m_bSeasonRecordLoaded = false;
        manager->ApplyRulesOfCompletedRounds();
        return;
    }
    m_bSeasonRecordLoaded = false;

    manager->ApplySquadTransfers(year - 1);
    const u8 type = current.IsEmpty() ? 0 : ZrDivisionsDataTable::GetDivisionType(current.m_uRecord);
    const bool firstSeason = type < DIVISION_TYPES && SameDate(m_aLastMatchAddedDate[type], ZrDate());
    const i64 offset = firstSeason ? i64(g_iSimulationStartingFixture - 1) * SECONDS_PER_WEEK : 0;
    if (!manager->StartSeason(u16(year)))
        ZR_LOG_ERROR("ZrSimulationComponent: the %u season did not start in every division\n", year);

    // The season is played for the division of the squad's next match, now that its fixtures exist.
    const ZrDbRowRef division = CurrentDivisionOf(squad);
    ZrDate first;
    bool found = false;
    ZrDbRowVector matches;
    if (!user.IsNull())
        user.GetSeasonMatches(year, &matches);
    for (const ZrDbRowRef& match : matches) {
        if (DivisionOfMatch(match.m_uRecord).m_uRecord == division.m_uRecord) {
            first = Matches::GetDate(match.m_uRecord);
            found = true;
            break;
        }
    }
    if (!found && !division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 2) {
        ZrDivisionData(division.m_uRecord).GetFirstMatchDate(&first);
        first = Shifted(first, SECONDS_PER_WEEK);
    }
    const ZrDate start = Shifted(first, -SECONDS_PER_WEEK);
    timer->SetFirstSeasonDate(StartOfDay(Shifted(start, -SECONDS_PER_DAY)));
    ZrDate last;
    manager->ComputeLastSeasonDate(squad, start, last);
    timer->SetLastSeasonDate(last);
    GenerateSeasonCompetitions(start);
    UpdateSimulationUntil(Shifted(start, offset), false);

    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(&g_kEventGameStartOfNewSeason, nullptr);
    message.SetPriority(0x7FFFFFFF);
    message.SetParameter(firstSeason ? 0 : 1);
    if (events && !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrSimulationComponent::GenerateSeasonCompetitions(const ZrDate& start)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrDivisionsDataTable* divisions = ZrDivisionsDataTable::GetBound();
    if (user.IsNull() || !divisions)
        return;
    const ZrSquadData squad = user.GetSquad();
    const u32 nation = squad.GetNation().m_uRecord;
    ZrDbRowVector rows;
    for (u32 slot = 0; slot < divisions->GetRowCount(); ++slot) {
        const ZrDbRowRef row = divisions->GetRowAt(slot);
        if (!row.IsEmpty() && ZrDivisionsDataTable::GetNation(row.m_uRecord).m_uRecord == nation &&
            ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) == ZrDivision::TYPE_GAME_OVER)
            rows.push_back(row);
    }
    if (rows.size() < 2)
        return;
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(rows[0].m_uRecord), &squads);
    // The named shuffle generator travels in the season record, so a resumed career draws the same order.
    if (!squads.empty())
        ZrShuffleRandom::Shuffle(squads.data(), u32(squads.size()));
    m_spCompetitionManager->GenerateCompetition(squad, squads, start);
}

//-----------------------------------------------------------------------------
// 4. Simulation
//-----------------------------------------------------------------------------

void ZrSimulationComponent::UpdateSimulation(const ZrDate& date)
{
    if (g_bSimulationDisableSimulationOfNonUserMatches || !m_spCompetitionManager)
        return;
    m_spCompetitionManager->SimulationStep(date);
    m_spCompetitionManager->ApplyRulesOfCompletedRounds();
}

void ZrSimulationComponent::UpdateSimulationUntil(const ZrDate& date, bool nextDay)
{
    if (g_bSimulationDisableSimulationOfNonUserMatches || !m_spCompetitionManager)
        return;
    const ZrDate until = nextDay ? Shifted(date, SECONDS_PER_DAY) : date;
    // A rule that fires may schedule fixtures before the date: they are played in the next pass.
    do {
        m_spCompetitionManager->SimulateMatchesBefore(until);
    } while (m_spCompetitionManager->ApplyRulesOfCompletedRounds());
}

void ZrSimulationComponent::SimulateUntilLastSeasonDate()
{
    if (const ZrGameTimer* timer = GetGameTimer())
        UpdateSimulationUntil(timer->GetLastSeasonDate(), false);
}

//-----------------------------------------------------------------------------
// 5. The user's matches and fixtures
//-----------------------------------------------------------------------------

void ZrSimulationComponent::ProcessUserMatchOfTheDay()
{
    ZrUserSquadUtilities::LoadUserSquad(GetLevel(), true);
    ZrGameTimer* timer = GetGameTimer();
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (!timer || user.IsNull())
        return;
    const ZrDate today = timer->GetDate();
    const i32 year = timer->GetSeasonYear();
    ZrDbRowVector matches;
    user.GetSeasonMatches(u32(year < 0 ? 0 : year), &matches);
    const auto match = std::find_if(matches.begin(), matches.end(), [&](const ZrDbRowRef& row) {
        return Matches::GetDate(row.m_uRecord).IsSameDay(today);
    });
    if (match == matches.end())
        return;
    if (ZrUserSquadDataVolatile* data = user.GetVolatile())
        data->m_uMatchState = USER_MATCH_RECORDING;
    const ZrMatchSimulator::UserMatchSummary summary = MakeUserMatchSummary(match->m_uRecord);
    RecordUserMatchResult(summary, false);
    UpdateSimulationUntil(summary.m_kDate, true);
    ZrUserSquadUtilities::UpdateEnergyAfterMatch();
}

void ZrSimulationComponent::RecordUserMatchResult(const ZrMatchSimulator::UserMatchSummary& summary, bool flag)
{
    const u32 record = summary.m_kMatch.m_uRecord;
    const ZrDbRowRef row = record ? DivisionOfMatch(record) : ZrDbRowRef{0, 0};
    ZrRefPtr<ZrDivision> division = m_spCompetitionManager ? m_spCompetitionManager->FindDivision(row) : nullptr;
    if (!division || !division->GetMatchSimulator()) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent::RecordUserMatchResult: the match's division is not held\n");
        return;
    }
    const ZrSquadData squad = summary.m_kHome.IsUserSquad() ? summary.m_kHome : summary.m_kAway;
    const ZrUserSquadData user = squad.GetUserSquadData();
    ZrMatchSimulator* simulator = division->GetMatchSimulator();
    simulator->ProcessUserMatch(summary, flag);
    u32 result = END_OF_SEASON_UNSET;
    division->ComputeEndOfSeasonResult(squad, ZrCalendarMatchData(record), &result);
    const ZrDivisionData& data = division->m_kDivisionData;
    const ZrDbRowRef entry = user.IsNull() ? ZrDbRowRef{0, 0} : data.GetUserSquadDivisionRecord();
    if (!entry.IsEmpty()) {
        ZrUserSquadsDivisionsDataTable::SetRound(entry.m_uRecord, summary.m_uDay);
        ZrUserSquadsDivisionsDataTable::SetEndOfSeasonResult(entry.m_uRecord, u16(result));
    }
    const u8 type = ZrDivisionsDataTable::GetDivisionType(data.GetRecord());
    if (!user.IsNull() && type >= 1 && type <= 3)
        user.SetGroupPosition(data, simulator->GetSquadPosition(division.Get(), squad));
}

bool ZrSimulationComponent::SimulateUserMatch(u32 calendarMatch, u8 minute)
{
    if (!calendarMatch || !Matches::GetBound() || Matches::GetCalendar(calendarMatch).IsEmpty()) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent::SimulateUserMatch: no such calendar match\n");
        return false;
    }
    // The running match's state reaches the simulation at its minute once the match's players run; until then
    // the match is played from its start.
    (void)minute;
    // The same squad steps around the match as the match of the day played in the club grounds.
    ZrUserSquadUtilities::LoadUserSquad(GetLevel(), true);
    const ZrMatchSimulator::UserMatchSummary summary = MakeUserMatchSummary(calendarMatch);
    RecordUserMatchResult(summary, false);
    UpdateSimulationUntil(summary.m_kDate, true);
    ZrUserSquadUtilities::UpdateEnergyAfterMatch();
    return ZrCalendarMatchData(calendarMatch).IsPlayed();
}

bool ZrSimulationComponent::RecordPlayedUserMatch(const ZrMatchSimulator::PlayedMatch& played)
{
    const u32 record = played.m_uRecord;
    if (!record || !Matches::GetBound() || Matches::GetCalendar(record).IsEmpty()) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent::RecordPlayedUserMatch: no such calendar match\n");
        return false;
    }
    ZrRefPtr<ZrDivision> division =
        m_spCompetitionManager ? m_spCompetitionManager->FindDivision(DivisionOfMatch(record)) : nullptr;
    if (!division || !division->GetMatchSimulator()) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent::RecordPlayedUserMatch: the match's division is not held\n");
        return false;
    }
    if (!division->GetMatchSimulator()->SaveMatchResult(played))
        return false;
    ZrUserSquadUtilities::LoadUserSquad(GetLevel(), true);
    const ZrMatchSimulator::UserMatchSummary summary = MakeUserMatchSummary(record);
    RecordUserMatchResult(summary, true);
    UpdateSimulationUntil(summary.m_kDate, true);
    ZrUserSquadUtilities::UpdateEnergyAfterMatch();
    return true;
}

void ZrSimulationComponent::AddFixtureEvents()
{
    const ZrLabel8 list("UserMatches");
    const ZrLabel8 eventLabel("UserMatch");
    ZrGameTimer* timer = GetGameTimer();
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (!timer || user.IsNull())
        return;
    const i32 year = timer->GetSeasonYear();
    ZrDbRowVector matches;
    user.GetSeasonMatches(u32(year < 0 ? 0 : year), &matches);
    ZrDate added[DIVISION_TYPES];
    std::copy(m_aLastMatchAddedDate, m_aLastMatchAddedDate + DIVISION_TYPES, added);
    ZrScheduledEventManager* calendar =
        GetOwner() ? static_cast<ZrScheduledEventManager*>(
                         GetOwner()->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()))
                   : nullptr;
    const bool named = HasSetting("ZR_SCHEDULED_EVENT_MATCH");
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const u32 record = it->m_uRecord;
        const ZrDate day = StartOfDay(Matches::GetDate(record));
        const ZrDbRowRef division = DivisionOfMatch(record);
        const u8 type = division.IsEmpty() ? DIVISION_TYPES : ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
        if (type >= DIVISION_TYPES || !(m_aLastMatchAddedDate[type] < day))
            continue;
        std::vector<ZrScheduledEventInformation*> created;
        ZrXmlScheduledEventManager::Instance().ScheduleList(calendar, list, day, day, Shifted(day, SECONDS_PER_DAY),
                                                            &created);
        for (ZrScheduledEventInformation* event : created) {
            if (ZrLabel8(ZrToUtf8(event->m_strScheduledEventName)).m_uValue != eventLabel.m_uValue)
                continue;
            const ZrSquadData home(Matches::GetSquadHome(record).m_uRecord);
            const ZrSquadData away(Matches::GetSquadAway(record).m_uRecord);
            event->m_strScheduledEventName = WithSquadNames(ZrString16(u"Match Event %1 VS %2"), home, away);
            if (named)
                event->m_strScheduledEventUserFriendlyName =
                    WithSquadNames(ZrSettings::GetString16Unsafe("ZR_SCHEDULED_EVENT_MATCH"), home, away);
            break;
        }
        if (added[type] < day)
            added[type] = day;
    }
    std::copy(added, added + DIVISION_TYPES, m_aLastMatchAddedDate);
}

//-----------------------------------------------------------------------------
// 6. Transfer markets
//-----------------------------------------------------------------------------

void ZrSimulationComponent::RequestTransferMarket(bool summer)
{
    m_bMarketRequest = true;
    m_bIsSummerTransfer = summer;
}

void ZrSimulationComponent::RunTransferMarket()
{
    ZrGameTimer* timer = GetGameTimer();
    if (!timer)
        return;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const i32 year = timer->GetSeasonYear();
    const ZrDate now = timer->GetDate();
    m_kTransfer = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
        ZrPlayerTransfer(ZrPath(ZrSettings::GetString16Unsafe("ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT")), now);
    m_kTransfer->RunMarket(now, user.IsNull() ? ZrSquadData() : user.GetSquad(), m_bIsSummerTransfer,
                           u32(year < 0 ? 0 : year));
    if (!user.IsNull())
        user.UpdateTeamDynamics(0.5f);
}

void ZrSimulationComponent::RunTransferMarketNow()
{
    RunTransferMarket();
}

u32 ZrSimulationComponent::GetNewPlayersCount() const
{
    return m_kTransfer ? m_kTransfer->m_uUserPurchases : 0;
}

void ZrSimulationComponent::OnEndOfMatchDay(void* object, const ZrEventMessage&)
{
    static_cast<ZrSimulationComponent*>(object)->EndMatchDay();
}

void ZrSimulationComponent::EndMatchDay()
{
    const ZrGameTimer* timer = GetGameTimer();
    const ZrDate now = timer ? const_cast<ZrGameTimer*>(timer)->GetDate() : ZrDate();
    const bool startYear = g_bSimulationDisableFirstTansferMarket && now.GetYear() == g_uGameTimerStartYear;
    if (!g_bSimulationDisableTansferMarket && m_bMarketRequest && !startYear) {
        RunTransferMarket();
        m_bMarketDone = true;
    }
    m_bMarketRequest = false;
}

void ZrSimulationComponent::OnStartOfPlaygroundDay(void* object, const ZrEventMessage&)
{
    auto* self = static_cast<ZrSimulationComponent*>(object);
    if (!self->m_bMarketDone)
        return;
    ZrToastManager* toasts =
        self->GetOwner() ? static_cast<ZrToastManager*>(self->GetOwner()->GetComponentByRtti(
                               ZrToastManager::GetStaticRtti()))
                         : nullptr;
    if (toasts)
        RaiseDefinedToast(toasts, ZrSettings::GetString16Unsafe("ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_DONE"));
    self->m_bMarketDone = false;
}

//-----------------------------------------------------------------------------
// 7. The season record
//-----------------------------------------------------------------------------

bool ZrSimulationComponent::SaveSeasonRecord(ZrStream* out) const
{
    if (!m_spCompetitionManager) {
        ZR_LOG_ERROR("%s", "ZrSimulationComponent::SaveSeasonRecord: no competition manager\n");
        return false;
    }
    return ZrSeasonRecord::Save(*m_spCompetitionManager, out);
}

bool ZrSimulationComponent::LoadSeasonRecord(ZrStream* in)
{
    MakeCompetitionManager();
    m_bSeasonRecordLoaded = ZrSeasonRecord::Load(m_spCompetitionManager, in);
    return m_bSeasonRecordLoaded;
}
