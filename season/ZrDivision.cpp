// ZrDivision: a competition's season. Sections: 1. reflection  2. script methods  3. seasons and rounds
// 4. end of season.
#include "season/ZrDivision.h"

#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrDataWrapper.h"
#include "db/ZrWeightedPicker.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrCompetitionGenerator.h"
#include "season/simulation/ZrMatchSimulator.h"

namespace
{
using Matches = ZrCalendarMatchesDataTable;
using Standing = ZrSquadsGroupsDataTable;
using Rules = ZrCompetitionsRulesDataTable;

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

// Registered without enumerator names: scripts pass the numbers.
ZrRttiEnumeratorType s_kRoundNumberType("ZrDivision::ROUND_NUMBER", 4, RTTI_MODULE_DATABASE, 68);

void BuildDivision(ZrRttiGenericClass* type)
{
    using D = ZrDivision;
    ZrRttiRegisterMethod<D, &D::GetNumSquads>(type, "GetNumSquads");
    ZrRttiRegisterMethod<D, &D::GetStartWeek>(type, "GetStartWeek");
    ZrRttiRegisterMethod<D, &D::ComputeSeasonDay>(type, "ComputeSeasonDay");
    ZrRttiRegisterMethod<D, &D::ComputeCup>(type, "ComputeCup");
    ZrRttiRegisterMethod<D, &D::InitCup>(type, "InitCup");
    ZrRttiRegisterMethod<D, &D::InitEuroCup>(type, "InitEuroCup");
    ZrRttiRegisterMethod<D, &D::SetDistribution>(type, "SetDistribution");
    ZrRttiRegisterMethod<D, &D::ResetSeason>(type, "ResetSeason");
    ZrRttiRegisterMethod<D, &D::InitSeason>(type, "InitSeason");
    ZrRttiRegisterMethod<D, &D::AddForbiddenMatches>(type, "AddForbiddenMatches");
    ZrRttiRegisterMethod<D, &D::GetRandomDay>(type, "GetRandomDay");
    ZrRttiRegisterMethod<D, &D::SetFirstHalfRound>(type, "SetFirstHalfRound");
    ZrRttiRegisterMethod<D, &D::SetSecondHalfRound>(type, "SetSecondHalfRound");
    ZrRttiRegisterMethod<D, &D::SetThirdHalfRound>(type, "SetThirdHalfRound");
    ZrRttiRegisterMethod<D, &D::SetFourthHalfRound>(type, "SetFourthHalfRound");
    ZrRttiRegisterMethod<D, &D::GetFirstHalfRound>(type, "GetFirstHalfRound");
    ZrRttiRegisterMethod<D, &D::GetSecondHalfRound>(type, "GetSecondHalfRound");
    ZrRttiRegisterMethod<D, &D::GetThirdHalfRound>(type, "GetThirdHalfRound");
    ZrRttiRegisterMethod<D, &D::GetFourthHalfRound>(type, "GetFourthHalfRound");
    ZrRttiRegisterStaticFunction<&D::AdvanceOneWeek>(type, "AdvanceOneWeek");
    ZrRttiRegisterStaticFunction<&D::AdvanceToWeekDay>(type, "AdvanceToWeekDay");
    ZrRttiRegisterStaticFunction<&D::GenerateRandUint>(type, "GenerateRandUint");
    ZrRttiRegisterField(type, "m_bIsFinished", &D::m_bIsFinished);
    ZrRttiRegisterField(type, "m_szDivisionLabel", &D::m_szDivisionLabel);
    ZrRttiRegisterField(type, "m_uiYear", &D::m_uiYear);
}

constexpr i64 SECONDS_PER_DAY = 86400;
constexpr i64 SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;

ZrDataDatabase* MainDatabase()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    return data && data->IsMainDbLoaded() ? data : nullptr;
}

void AddSeconds(ZrDate* date, i64 seconds)
{
    ZrDateDifference difference;
    difference.m_iSeconds = seconds;
    date->AddDifference(difference);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDivision, "ZrDivision", ZrRefObject, RTTI_MODULE_DATABASE, 69,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildDivision)

ZrDivision::ZrDivision()
    : m_bIsFinished(false), m_uiYear(0), m_fTotalDayWeight(0.0f), m_kRandom(ZrSimulationRandomState()),
      m_pkMatchSimulator(nullptr)
{
}

ZrDivision::~ZrDivision()
{
    ZrRefObject::Release(m_pkMatchSimulator);
}

//-----------------------------------------------------------------------------
// 2. Script methods
//-----------------------------------------------------------------------------

u32 ZrDivision::GetNumSquads() const
{
    return m_kDivisionData.GetRecord() ? ZrDivisionsDataTable::GetTotSquads(m_kDivisionData.GetRecord()) : 0;
}

u32 ZrDivision::GetStartWeek() const
{
    return m_kDivisionData.GetFirstRoundStartWeek();
}

void ZrDivision::ComputeSeasonDay(u32 day, u32 from, u32 to, const ZrDate& date, u32 half)
{
    if (half >= HALF_ROUNDS) {
        ZR_LOG_ERROR("ZrDivision::ComputeSeasonDay: %s: half round %u does not exist\n", m_szDivisionLabel.CStr(),
                     half);
        return;
    }
    if (from >= to)
        return;
    ZrScheduleList& list = m_akHalfRounds[half];
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(m_kDivisionData, &squads);
    bool valid = to <= list.GetSize();
    for (u32 i = from; valid && i < to; ++i)
        valid = list.m_vEntries[i].m_uHomeIndex < squads.size() && list.m_vEntries[i].m_uAwayIndex < squads.size();
    ZrDataDatabase* data = MainDatabase();
    if (!valid || !data || m_kCalendar.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision::ComputeSeasonDay: %s: entries %u..%u of half round %u (%u entries, %u squads) "
                     "cannot be written\n",
                     m_szDivisionLabel.CStr(), from, to, half, list.GetSize(), u32(squads.size()));
        return;
    }
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(m_kDivisionData.GetActiveRound(), &groups);
    const ZrDbRowRef group = groups.empty() ? ZrDbRowRef{0, 0} : groups[0];
    for (u32 i = from; i < to; ++i) {
        ZrScheduleObject entry = list.m_vEntries[i];
        if (half == SECOND_HALF_ROUND)
            entry.SwapHomeAway();
        entry.m_kMatchDate = date;
        entry.m_uDay = day;
        ZrDbRowRef row = data->GetCalendarMatchesTable()->CreateRow();
        if (row.IsEmpty()) {
            ZR_LOG_ERROR("ZrDivision::ComputeSeasonDay: %s: no room for another match\n", m_szDivisionLabel.CStr());
            return;
        }
        entry.m_kHomeSquad = squads[entry.m_uHomeIndex];
        entry.m_kAwaySquad = squads[entry.m_uAwayIndex];
        Matches::SetDate(row.m_uRecord, date);
        Matches::SetDay(row.m_uRecord, static_cast<u8>(day));
        if (!group.IsEmpty())
            Matches::SetGroup(row.m_uRecord, group);
        Matches::SetCalendar(row.m_uRecord, m_kCalendar);
        Matches::SetLeg(row.m_uRecord, static_cast<u8>(half + 1));
        Matches::SetCouldGoToExtraTime(row.m_uRecord, false);
        Matches::SetSquadHome(row.m_uRecord, entry.m_kHomeSquad.GetRow());
        Matches::SetSquadAway(row.m_uRecord, entry.m_kAwaySquad.GetRow());
        entry.m_kMatch = row;
        list.m_vEntries[i] = entry;
    }
}

void ZrDivision::SetDistribution(u32 w1, u32 w2, u32 w3, u32 w4, u32 w5, u32 w6, u32 w7)
{
    const u32 weights[DAY_WEIGHTS] = {w1, w2, w3, w4, w5, w6, w7};
    m_vCumulativeDayWeights.clear();
    m_fTotalDayWeight = 0.0f;
    for (u32 w : weights) {
        m_fTotalDayWeight += static_cast<f32>(w);
        m_vCumulativeDayWeights.push_back(m_fTotalDayWeight);
    }
}

u32 ZrDivision::GetRandomDay()
{
    f32 u = m_kRandom.GetRandomFloat() * m_fTotalDayWeight;
    if (!(u < m_fTotalDayWeight))
        u = 0.0f;
    u32 lo = 0, hi = static_cast<u32>(m_vCumulativeDayWeights.size());
    while (lo < hi) {
        u32 mid = lo + (hi - lo) / 2;
        if (m_vCumulativeDayWeights[mid] > u)
            hi = mid;
        else
            lo = mid + 1;
    }
    // No sum above the draw (no weights yet, or all zero): the last day.
    return lo < m_vCumulativeDayWeights.size() ? lo : DAY_WEIGHTS - 1;
}

void ZrDivision::ResetSeason()
{
    for (ZrScheduleList& list : m_akHalfRounds)
        list.Reset();
}

void ZrDivision::InitSeason()
{
    ResetSeason();
    m_akHalfRounds[FIRST_HALF_ROUND].RoundRobin();
}

void ZrDivision::AddForbiddenMatches(ZrString8 teamA, ZrString8 teamB)
{
    ZrString16 nameA, nameB;
    nameA.FromString8(teamA);
    nameB.FromString8(teamB);
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(m_kDivisionData, &squads);
    u32 a = ~0u, b = ~0u;
    for (u32 i = 0; i < squads.size(); ++i) {
        ZrString16 name = squads[i].GetName();
        if (a == ~0u && ZrSameText(name, nameA))
            a = i;
        if (b == ~0u && ZrSameText(name, nameB))
            b = i;
        if (a != ~0u && b != ~0u) {
            m_akHalfRounds[FIRST_HALF_ROUND].AddForbiddenPair(a, b);
            return;
        }
    }
}

void ZrDivision::AdvanceOneWeek(ZrDate* date)
{
    if (date)
        AddSeconds(date, SECONDS_PER_WEEK);
}

void ZrDivision::AdvanceToWeekDay(ZrDate* date, i32 weekDay)
{
    if (!date || weekDay < 0 || weekDay > 6) {
        ZR_LOG_ERROR("ZrDivision::AdvanceToWeekDay: week day %d is not 0 to 6\n", weekDay);
        return;
    }
    i32 index = static_cast<i32>(date->GetWeekDay());
    AddSeconds(date, ((weekDay - index + 7) % 7) * SECONDS_PER_DAY);
}

ZrRandUint ZrDivision::GenerateRandUint()
{
    return ZrRandUint(ZrSimulationRandomState());
}

//-----------------------------------------------------------------------------
// 3. Seasons and rounds
//-----------------------------------------------------------------------------

void ZrDivision::Init(const ZrPath& scriptPath, const ZrDbRowRef& division, bool simulateUserMatches)
{
    m_kDivisionData = ZrDivisionData(division.m_uRecord);
    m_kScriptPath = scriptPath;
    ReleaseScript();
    u32 squads = GetNumSquads();
    m_akHalfRounds[FIRST_HALF_ROUND].ResizeScheduleList(squads);
    m_akHalfRounds[SECOND_HALF_ROUND].ResizeScheduleList(squads);
    m_szDivisionLabel = division.m_uRecord ? ZrDivisionsDataTable::GetLabel(division.m_uRecord) : ZrString8();
    if (m_uiYear != 0)
        m_kCalendar = m_kDivisionData.GetCalendarOfYear(m_uiYear).GetRow();
    ZrMatchSimulator* simulator = new (ZrAllocator::Alloc(sizeof(ZrMatchSimulator), alignof(ZrMatchSimulator)))
        ZrMatchSimulator(this, simulateUserMatches);
    ZrRefObject::AddRef(simulator);
    ZrRefObject::Release(m_pkMatchSimulator);
    m_pkMatchSimulator = simulator;
}

ZrPath ZrDivision::GetScriptPathOf(const ZrDivisionData& division)
{
    ZrPath path(u"./Scripts/Simulation/");
    if (division.GetRecord())
        path.AppendText(ZrDivisionsDataTable::GetScriptName(division.GetRecord()));
    return path;
}

ZrRefPtr<ZrScriptObject> ZrDivision::GetScript()
{
    if (m_kScript)
        return m_kScript;
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    if (!cache) {
        ZR_LOG_ERROR("ZrDivision::GetScript: %s: no script cache\n", m_szDivisionLabel.CStr());
        return nullptr;
    }
    // Not shared: the state's globals may hold this division, and only a state of its own can be closed with it.
    m_kScript = cache->LoadScriptObjectExclusive(m_kScriptPath, m_szDivisionLabel.CStr());
    return m_kScript;
}

void ZrDivision::ReleaseScript()
{
    if (!m_kScript)
        return;
    m_kScript->Close();
    m_kScript = nullptr;
}

bool ZrDivision::StartSeason(u32 year)
{
    ResetSeason();
    ZrDataDatabase* data = MainDatabase();
    if (!data || !m_kDivisionData.GetRecord())
        return false;
    if (!m_kDivisionData.GetCalendarOfYear(year).IsNull())
        DeleteSeason(year);
    ZrDbRowRef calendar = data->GetCalendarsTable()->CreateRow();
    if (calendar.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision::StartSeason: %s: no room for another calendar\n", m_szDivisionLabel.CStr());
        return false;
    }
    ZrCalendarsDataTable::SetYear(calendar.m_uRecord, year);
    ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, m_kDivisionData.GetRow());
    const ZrDbRowRef previous = m_kCalendar;
    m_kCalendar = calendar;

    ZrRefPtr<ZrScriptObject> script = GetScript();
    ZrRttiArg args[2];
    u32 yearArg = year;
    ZrDivision* self = this;
    args[0].Set(ZrRttiType<u32>::Get(), yearArg);
    ZrRttiArg::SetResult(ZrRttiType<ZrDivision*>::Get(), &args[1], &self);
    ZrRttiArg none;
    const bool built = script && script->CallFunction("Calc", args, 2, ZrRttiType<void>::Get(), &none);
    // The script's values of this division hold it, and the division holds the script: collect them now rather
    // than when the script manager's collection comes round, which a division released before it would outlive.
    if (script)
        script->CollectGarbage();
    if (!built) {
        // No half-built season stays behind.
        ZrCalendarMatchData::DeleteCalendarMatches(calendar);
        data->GetCalendarsTable()->DeleteRow(calendar);
        m_kCalendar = previous;
        return false;
    }
    m_uiYear = static_cast<u16>(year);
    m_bIsFinished = false;
    return true;
}

bool ZrDivision::StartGeneratedSeason(const ZrCompetitionGenerator& generator)
{
    ResetSeason();
    ZrDataDatabase* data = MainDatabase();
    if (!data || !m_kDivisionData.GetRecord() || generator.m_vRounds.empty()) {
        ZR_LOG_ERROR("ZrDivision::StartGeneratedSeason: %s: no database or no first round\n", m_szDivisionLabel.CStr());
        return false;
    }
    const u32 year = generator.m_kStartDate.GetYear();
    if (m_uiYear == 0)
        m_uiYear = static_cast<u16>(year);
    ZrDbRowRef calendar = data->GetCalendarsTable()->CreateRow();
    if (calendar.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision::StartGeneratedSeason: %s: no room for another calendar\n", m_szDivisionLabel.CStr());
        return false;
    }
    ZrCalendarsDataTable::SetYear(calendar.m_uRecord, year);
    ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, m_kDivisionData.GetRow());
    m_kCalendar = calendar;
    m_bIsFinished = false;
    ScheduleRound(generator.m_kStartDate, generator.m_vRounds[0], 0, generator.m_kRoundGap, generator.m_kMatchDayGap);
    return true;
}

bool ZrDivision::DeleteSeason(u32 year)
{
    ZrDataDatabase* data = MainDatabase();
    if (!data || !m_kDivisionData.GetRecord())
        return false;
    ZrCalendarData calendar = m_kDivisionData.GetCalendarOfYear(year);
    if (!calendar.IsNull()) {
        if (!ZrCalendarMatchData::DeleteCalendarMatches(calendar.GetRow()))
            return false;
        // A second calendar of the same year would hide the new season from the calendar look-ups.
        if (m_kCalendar.m_uRecord == calendar.GetRecord())
            m_kCalendar = {0, 0};
        data->GetCalendarsTable()->DeleteRow(calendar.GetRow());
    }
    return ZrSquadGroupData::DeleteOfDivision(year, m_kDivisionData);
}

void ZrDivision::CreateScheduleMatches(ZrScheduleList* list, u32 first, u32 count, u32 day, const ZrDate& date,
                                       u32 leg, bool swapped, const std::vector<ZrSquadGroupData>& squads,
                                       const ZrDbRowRef& group, std::vector<ZrDbRowRef>* created)
{
    ZrDataDatabase* data = MainDatabase();
    for (u32 i = first; i < first + count && i < list->GetSize(); ++i) {
        ZrScheduleObject entry = list->m_vEntries[i];
        if (swapped)
            entry.SwapHomeAway();
        if (entry.m_uHomeIndex >= squads.size() || entry.m_uAwayIndex >= squads.size()) {
            // The free slot of an odd group: that team rests.
            created->push_back({0, 0});
            continue;
        }
        ZrDbRowRef row = data ? data->GetCalendarMatchesTable()->CreateRow() : ZrDbRowRef{0, 0};
        if (row.IsEmpty()) {
            ZR_LOG_ERROR("ZrDivision::ScheduleRound: %s: no room for another match\n", m_szDivisionLabel.CStr());
            created->push_back({0, 0});
            continue;
        }
        entry.m_kHomeSquad = ZrSquadData(Standing::GetSquad(squads[entry.m_uHomeIndex].GetRecord()).m_uRecord);
        entry.m_kAwaySquad = ZrSquadData(Standing::GetSquad(squads[entry.m_uAwayIndex].GetRecord()).m_uRecord);
        entry.m_kMatchDate = date;
        entry.m_uDay = day;
        Matches::SetDate(row.m_uRecord, date);
        Matches::SetDay(row.m_uRecord, static_cast<u8>(day));
        Matches::SetCalendar(row.m_uRecord, m_kCalendar);
        Matches::SetLeg(row.m_uRecord, static_cast<u8>(leg));
        Matches::SetCouldGoToExtraTime(row.m_uRecord, true);
        Matches::SetOtherLeg(row.m_uRecord, row);
        Matches::SetSquadHome(row.m_uRecord, entry.m_kHomeSquad.GetRow());
        Matches::SetSquadAway(row.m_uRecord, entry.m_kAwaySquad.GetRow());
        Matches::SetGroup(row.m_uRecord, group);
        entry.m_kMatch = row;
        list->m_vEntries[i] = entry;
        created->push_back(row);
    }
}

void ZrDivision::ScheduleRound(ZrDate startDate, const ZrDbRowRef& round, u32 firstDay,
                               const ZrDateDifference& gapBeforeRound, const ZrDateDifference& gapBetweenMatchDays)
{
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(round, &groups);
    if (groups.empty() || round.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivision::ScheduleRound: %s: the round has no groups\n", m_szDivisionLabel.CStr());
        return;
    }
    const u32 matchesPerGroup =
        static_cast<u8>(ZrRoundsDataTable::GetTotMatch(round.m_uRecord) / static_cast<u32>(groups.size()));
    ZrDate roundFirstLegDate = startDate;
    roundFirstLegDate.AddDifference(gapBeforeRound);
    ZrDate roundSecondLegDate = roundFirstLegDate;
    AddSeconds(&roundSecondLegDate, i64(matchesPerGroup / 2) * 10080 * 60);

    for (const ZrDbRowRef& group : groups) {
        // The groups of a round play side by side: each starts on the round's first date rather than where the
        // previous group's match days ended (sixteen ties took sixteen weeks).
        ZrDate firstLegDate = roundFirstLegDate;
        ZrDate secondLegDate = roundSecondLegDate;
        const u32 n = ZrGroupsDataTable::GetTotSquads(group.m_uRecord);
        const u32 pairsPerDay = n / 2;
        u32 matchDays = pairsPerDay ? matchesPerGroup / pairsPerDay : 0;
        if (n < 2 || matchDays == 0) {
            ZR_LOG_ERROR("ZrDivision::ScheduleRound: %s: a group of %u squads cannot play %u matches\n",
                         m_szDivisionLabel.CStr(), n, matchesPerGroup);
            continue;
        }
        const u32 perDay = matchesPerGroup / matchDays;
        const bool twoLegs = matchDays % 2 == 0;
        if (twoLegs)
            matchDays /= 2;
        ZrScheduleList list;
        list.ResizeScheduleList(n);
        list.RoundRobin();
        std::vector<ZrSquadGroupData> squads;
        ZrDivisionData::GetSquadGroups(group, m_kDivisionData, m_uiYear, &squads);
        if (squads.size() < n)
            ZR_LOG_ERROR("ZrDivision::ScheduleRound: %s: group %s holds %u of its %u squads; the matches of the "
                         "missing ones are not scheduled\n",
                         m_szDivisionLabel.CStr(), ZrToUtf8(ZrGroupsDataTable::GetName(group.m_uRecord)).CStr(),
                         u32(squads.size()), n);
        for (u32 k = 0; k < matchDays; ++k) {
            const u32 first = k * perDay;
            std::vector<ZrDbRowRef> firstLegs, secondLegs;
            CreateScheduleMatches(&list, first, pairsPerDay, firstDay + k + 1, firstLegDate, 1, false, squads, group,
                                  &firstLegs);
            firstLegDate.AddDifference(gapBetweenMatchDays);
            if (!twoLegs)
                continue;
            CreateScheduleMatches(&list, first, pairsPerDay, firstDay + matchDays + k + 1, secondLegDate, 2, true,
                                  squads, group, &secondLegs);
            secondLegDate.AddDifference(gapBetweenMatchDays);
            for (size_t i = 0; i < firstLegs.size() && i < secondLegs.size(); ++i) {
                if (firstLegs[i].IsEmpty() || secondLegs[i].IsEmpty())
                    continue;
                Matches::SetCouldGoToExtraTime(firstLegs[i].m_uRecord, false);
                Matches::SetCouldGoToExtraTime(secondLegs[i].m_uRecord, true);
                Matches::SetOtherLeg(firstLegs[i].m_uRecord, secondLegs[i]);
                Matches::SetOtherLeg(secondLegs[i].m_uRecord, firstLegs[i]);
            }
        }
    }
}

void ZrDivision::GenerateRoundFixtures(const ZrDbRowRef& round, const ZrDateDifference& gapBeforeRound,
                                       const ZrDateDifference& gapBetweenMatchDays)
{
    ResetSeason();
    ZrCalendarMatchData last = m_kDivisionData.GetLastMatch();
    if (last.IsNull()) {
        ZR_LOG_ERROR("ZrDivision::GenerateRoundFixtures: %s: the calendar has no match to follow\n",
                     m_szDivisionLabel.CStr());
        return;
    }
    ScheduleRound(Matches::GetDate(last.GetRecord()), round, Matches::GetDay(last.GetRecord()), gapBeforeRound,
                  gapBetweenMatchDays);
}

bool ZrDivision::IsLastRound(const ZrDbRowRef& round) const
{
    std::vector<ZrRoundData> rounds;
    m_kDivisionData.GetRounds(&rounds);
    return !rounds.empty() && !round.IsEmpty() && rounds.back().GetRecord() == round.m_uRecord;
}

bool ZrDivision::CheckRoundCompleted()
{
    if (m_bIsFinished)
        return false;
    const u32 division = m_kDivisionData.GetRecord();
    if (division && ZrDivisionsDataTable::GetDivisionType(division) == TYPE_GAME_OVER) {
        m_bIsFinished = true;
        return true;
    }
    bool result = m_kDivisionData.IsCalendarPlayed();
    if (result && IsLastRound(m_kDivisionData.GetActiveRound()))
        m_bIsFinished = true;
    return result;
}

//-----------------------------------------------------------------------------
// 4. End of season
//-----------------------------------------------------------------------------

bool ZrDivision::ComputeEndOfSeasonResult(const ZrSquadData& squad, const ZrCalendarMatchData& match, u32* result)
{
    *result = NO_CHANGES;
    if (!m_kDivisionData.GetRecord() || !m_kDivisionData.IsCalendarPlayed())
        return false;
    const bool lastRound = IsLastRound(m_kDivisionData.GetActiveRound());
    const bool won = !match.IsNull() && match.GetWinner().GetRecord() == squad.GetRecord();
    const u8 type = ZrDivisionsDataTable::GetDivisionType(m_kDivisionData.GetRecord());

    if (type != TYPE_LEAGUE) {
        if (won) {
            if (!lastRound)
                return false;
            *result = type != TYPE_FRIENDLY ? USER_WON_CUP : USER_WON_FRIENDLY_MATCH;
            return true;
        }
        *result = type != TYPE_FRIENDLY ? USER_EXIT_FROM_CUP : USER_LOST_FRIENDLY_MATCH;
        return lastRound || *result == USER_EXIT_FROM_CUP;
    }

    ZrDbRowVector own;
    ZrDataQuery(Standing::GetBound())
        .Equal(Standing::COLUMN_SQUAD, squad.GetRow())
        .EqualYear(Standing::COLUMN_YEAR, m_uiYear)
        .Select(&own);
    const ZrDbRowRef group = own.empty() ? ZrDbRowRef{0, 0} : Standing::GetGroup(own.back().m_uRecord);
    std::vector<ZrSquadGroupData> chart;
    if (!group.IsEmpty())
        ZrDivisionData::GetSquadGroups(group, m_kDivisionData, m_uiYear, &chart);
    if (m_pkMatchSimulator)
        m_pkMatchSimulator->OrderChart(this, &chart, false);

    ZrDbRowVector rules;
    if (!group.IsEmpty())
        ZrDataQuery(Rules::GetBound())
            .Equal(Rules::COLUMN_GROUP_FROM, group)
            .OrderBy(Rules::COLUMN_PRIORITY, false)
            .Select(&rules);
    if (rules.empty()) {
        const bool secondLeg = !match.IsNull() && Matches::GetLeg(match.GetRecord()) == 2;
        return !(!lastRound && won && secondLeg);
    }
    u32 place = ~0u; // 0 = first
    for (u32 i = 0; i < chart.size(); ++i)
        if (Standing::GetSquad(chart[i].GetRecord()).m_uRecord == squad.GetRecord())
            place = static_cast<u32>(chart.size()) - 1 - i;
    if (place == ~0u)
        return true;
    const u32 rule = rules[0].m_uRecord;
    const u32 promoted = Rules::GetHowManyToPromote(rule);
    if (place < promoted) {
        if (!Rules::GetGroupPromotion(rule).IsEmpty())
            *result = place > 0 || lastRound ? USER_PROMOTED_TO_LEAGUE : USER_WON_SECOND_LEAGUE;
        else
            *result = place == 0 ? USER_WON_PREMIER_LEAGUE : USER_PROMOTED_TO_EURO_CUP;
        return true;
    }
    if (!lastRound) {
        ZrDbRowVector nextGroups;
        ZrDivisionData::GetGroupsOfRound(Rules::GetRoundTo(rule), &nextGroups);
        u32 following = 0;
        for (const ZrDbRowRef& g : nextGroups)
            following += ZrGroupsDataTable::GetTotSquads(g.m_uRecord);
        if (place < promoted + following)
            return false;
    }
    const u32 relegated = Rules::GetHowManyToRelegate(rule);
    if (place + relegated >= chart.size()) {
        const ZrDbRowRef relegate = Rules::GetGroupRelegate(rule);
        u8 into = 0xFF;
        if (!relegate.IsEmpty()) {
            ZrDbRowRef round = ZrGroupsDataTable::GetRound(relegate.m_uRecord);
            ZrDbRowRef division = round.IsEmpty() ? ZrDbRowRef{0, 0} : ZrRoundsDataTable::GetDivision(round.m_uRecord);
            if (!division.IsEmpty())
                into = ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
        }
        *result = into == TYPE_GAME_OVER ? GAME_OVER : USER_RELEGATED_TO_LEAGUE;
    }
    return true;
}
