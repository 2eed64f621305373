// ZrDivisionManager: the career's divisions. Sections: 1. reflection and rule table  2. divisions  3. seasons
// 4. days and single matches.
#include "season/ZrDivisionManager.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiProcess.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrCompetitionGenerator.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using Divisions = ZrDivisionsDataTable;
using Rounds = ZrRoundsDataTable;
using ManagerGroups = ZrGroupsDataTable;
using Standings = ZrSquadsGroupsDataTable;
using Transfers = ZrSquadsTransfersDataTable;
using Members = ZrDivisionsSquadsDataTable;
using ManagerMatches = ZrCalendarMatchesDataTable;

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

ZrRttiEnumeratorType s_kFromType("ZrDivisionManager::EFrom", 4, RTTI_MODULE_DATABASE, 93);

void BuildDivisionManager(ZrRttiGenericClass* type)
{
    using M = ZrDivisionManager;
    ZrRttiRegisterMethod<M, &M::GenerateRoundFixturesFromDbRule>(type, "GenerateRoundFixturesFromDbRule");
    ZrRttiRegisterMethod<M, &M::MoveToRoundFromDbRule>(type, "MoveToRoundFromDbRule");
    ZrRttiRegisterMethod<M, &M::CreateGenericSquadTransfersAcrossGroupsFromDbRule>(
        type, "CreateGenericSquadTransfersAcrossGroupsFromDbRule");
    ZrRttiRegisterMethod<M, &M::MoveRandomTeamToGroupFromDbRule>(type, "MoveRandomTeamToGroupFromDbRule");
    ZrRttiRegisterMethod<M, &M::EndOfBaseChampionshipFromDb>(type, "EndOfBaseChampionshipFromDb");
    ZrRttiRegisterMethod<M, &M::RelegateAndPromoteClubsFromDbRule>(type, "RelegateAndPromoteClubsFromDbRule");
    ZrRttiRegisterMethod<M, &M::NoRule>(type, "NoRule");
    ZrRttiRegisterMethod<M, &M::MoveBestTeamToGroupFromDbRule>(type, "MoveBestTeamToGroupFromDbRule");
    ZrRttiRegisterField(type, "m_kDivisions", &M::m_kDivisions);
    static const M::EFrom top = M::FROM_TOP, bottom = M::FROM_BOTTOM;
    ZrRttiRegisterConstant(type, "FROM_TOP", &top, &s_kFromType);
    ZrRttiRegisterConstant(type, "FROM_BOTTOM", &bottom, &s_kFromType);
}

// A list reads one reference record per element, so a damaged count ends with the input rather than running on.
void WriteDivisionList(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* lists = static_cast<const ZrDivisionManager::ZrDivisions*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(lists[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const ZrRefPtr<ZrDivision>& division : lists[i])
            writer->WritePointer(ZrDivision::GetStaticRtti(), division.Get());
    }
}

void ReadDivisionList(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* lists = static_cast<ZrDivisionManager::ZrDivisions*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        ZrDivisionManager::ZrDivisions& list = lists[i];
        list.clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            auto* division = static_cast<ZrDivision*>(reader->ReadOwnedPointer(ZrDivision::GetStaticRtti()));
            if (reader->HasFailed())
                break;
            // The manager calls every division it holds, once per pass.
            if (!division) {
                reader->Reject("a division list holds a null division");
                break;
            }
            if (std::any_of(list.begin(), list.end(),
                            [division](const ZrRefPtr<ZrDivision>& held) { return held.Get() == division; })) {
                reader->Reject("a division list holds one division twice");
                break;
            }
            list.push_back(division);
        }
    }
}

void BuildDivisionList(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteDivisionList;
    type->m_pReadWalker = ReadDivisionList;
}

constexpr i64 MANAGER_SECONDS_PER_WEEK = 7 * 86400;

ZrDbRowRef DivisionOfGroup(const ZrDbRowRef& group)
{
    if (group.IsEmpty())
        return {0, 0};
    const ZrDbRowRef round = ManagerGroups::GetRound(group.m_uRecord);
    return round.IsEmpty() ? ZrDbRowRef{0, 0} : Rounds::GetDivision(round.m_uRecord);
}

u8 TypeOf(const ZrDbRowRef& division)
{
    return division.IsEmpty() ? 0xFF : Divisions::GetDivisionType(division.m_uRecord);
}

void AddManagerSeconds(ZrDate* date, i64 seconds)
{
    ZrDateDifference d;
    d.m_iSeconds = seconds;
    date->AddDifference(d);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDivisionManager, "ZrDivisionManager", ZrRefObject, RTTI_MODULE_DATABASE, 70,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildDivisionManager)

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrDivisionManager::ZrDivisions, "ZrDivisionManager::ZrDivisions", RTTI_MODULE_DATABASE,
                                  122, 0, BuildDivisionList)

#define ZR_RULE(name)                                                                                                  \
    {                                                                                                                  \
        #name, [](ZrDivisionManager* m, ZrMatchSimulator* s, const ZrCompetitionRuleData& r) { m->name(s, r); }        \
    }
const ZrDivisionManager::RuleEntry ZrDivisionManager::s_akRules[] = {
    ZR_RULE(GenerateRoundFixturesFromDbRule),
    ZR_RULE(MoveToRoundFromDbRule),
    ZR_RULE(CreateGenericSquadTransfersAcrossGroupsFromDbRule),
    ZR_RULE(MoveRandomTeamToGroupFromDbRule),
    ZR_RULE(EndOfBaseChampionshipFromDb),
    ZR_RULE(RelegateAndPromoteClubsFromDbRule),
    ZR_RULE(NoRule),
    ZR_RULE(MoveBestTeamToGroupFromDbRule),
};
#undef ZR_RULE
const u32 ZrDivisionManager::RULE_COUNT = sizeof(s_akRules) / sizeof(s_akRules[0]);

const ZrDivisionManager::RuleEntry* ZrDivisionManager::FindRule(const ZrStringBase8& name)
{
    for (const RuleEntry& entry : s_akRules)
        if (std::strcmp(entry.m_pName, name.CStr()) == 0)
            return &entry;
    return nullptr;
}

ZrDivisionManager::ZrDivisionManager() : m_bSimulatorFlag(false), m_kScriptFolder(u".\\Scripts\\Simulation\\") {}

ZrDivisionManager::~ZrDivisionManager()
{
    ClearDivisions();
}

//-----------------------------------------------------------------------------
// 2. Divisions
//-----------------------------------------------------------------------------

bool ZrDivisionManager::IsValidScriptName(const ZrStringBase16& name)
{
    const u32 length = name.Length();
    const char16_t* text = name.CStr();
    if (length <= 4)
        return false;
    for (u32 i = 0; i < length - 4; ++i) {
        const char16_t c = text[i];
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'-';
        if (!ok)
            return false;
    }
    return text[length - 4] == u'.' && text[length - 3] == u'l' && text[length - 2] == u'u' &&
           text[length - 1] == u'a';
}

ZrPath ZrDivisionManager::ScriptPathOf(u32 divisionRecord) const
{
    ZrPath path = m_kScriptFolder;
    const ZrString16 name = Divisions::GetScriptName(divisionRecord);
    // A name that could leave the script folder is refused (the content check names it); the empty path fails
    // the season start.
    if (!IsValidScriptName(name))
        return ZrPath();
    path.AppendText(name);
    return path;
}

void ZrDivisionManager::LoadDivisions()
{
    m_kLock.Enter();
    if (m_kDivisions.empty()) {
        ZrDbRowVector rows;
        if (Divisions::GetBound())
            Divisions::SelectGameDivisions(&rows);
        for (const ZrDbRowRef& row : rows) {
            if (g_uSimulationDivisionToPlay != 0 && g_uSimulationDivisionToPlay != Divisions::GetDivisionType(row.m_uRecord))
                continue;
            ZrRefPtr<ZrDivision> division =
                new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
            division->Init(ScriptPathOf(row.m_uRecord), row, m_bSimulatorFlag);
            m_kDivisions.push_back(division);
        }
    } else {
        for (ZrRefPtr<ZrDivision>& division : m_kDivisions) {
            ZrDbRowVector rows;
            if (Divisions::GetBound())
                Divisions::SelectGameDivisions(&rows);
            bool found = false;
            for (const ZrDbRowRef& row : rows) {
                if (Divisions::GetLabel(row.m_uRecord) == division->m_szDivisionLabel) {
                    division->Init(ScriptPathOf(row.m_uRecord), row, m_bSimulatorFlag);
                    found = true;
                    break;
                }
            }
            if (!found) {
                // Its old row went with the old database: bound to none, it keeps its label for the next load.
                ZR_LOG_ERROR("ZrDivisionManager::LoadDivisions: no game division is labelled %s\n",
                             division->m_szDivisionLabel.CStr());
                const ZrString8 label = division->m_szDivisionLabel;
                division->Init(ZrPath(), ZrDbRowRef{0, 0}, m_bSimulatorFlag);
                division->m_szDivisionLabel = label;
            }
        }
    }
    m_kLock.Leave();
}

void ZrDivisionManager::ClearDivisions()
{
    m_kLock.Enter();
    for (ZrRefPtr<ZrDivision>& division : m_kDivisions)
        division->ReleaseScript();
    m_kDivisions.clear();
    m_kLock.Leave();
}

ZrDivision* ZrDivisionManager::FindDivision(const ZrDbRowRef& division) const
{
    if (division.IsEmpty())
        return nullptr;
    for (const ZrRefPtr<ZrDivision>& d : m_kDivisions)
        if (d->m_kDivisionData.GetRecord() == division.m_uRecord)
            return d.Get();
    return nullptr;
}

ZrDbRowRef ZrDivisionManager::GetFirstLeagueDivision() const
{
    for (const ZrRefPtr<ZrDivision>& d : m_kDivisions) {
        const u32 record = d->m_kDivisionData.GetRecord();
        if (record && Divisions::GetDivisionType(record) == ZrDivision::TYPE_FRIENDLY)
            return d->m_kDivisionData.GetRow();
    }
    return {0, 0};
}

ZrDivision* ZrDivisionManager::DivisionOfSimulator(const ZrMatchSimulator* simulator) const
{
    for (const ZrRefPtr<ZrDivision>& d : m_kDivisions)
        if (d->m_pkMatchSimulator == simulator)
            return d.Get();
    return simulator ? simulator->m_pkDivision : nullptr;
}

//-----------------------------------------------------------------------------
// 3. Seasons
//-----------------------------------------------------------------------------

bool ZrDivisionManager::StartSeason(u16 year)
{
    LoadDivisions();
    CheckContent();
    PurgeSeasonStatistics(year - 1u);
    for (ZrRefPtr<ZrDivision>& division : m_kDivisions) {
        const ZrDivisionData& data = division->m_kDivisionData;
        const ZrDbRowRef active = data.GetActiveRound();
        if (!active.IsEmpty())
            Rounds::SetActiveRound(active.m_uRecord, false);
        std::vector<ZrRoundData> rounds;
        data.GetRounds(&rounds);
        if (!rounds.empty())
            Rounds::SetActiveRound(rounds[0].GetRecord(), true);
        if (division->m_kScriptPath.IsEmpty() || !division->StartSeason(year)) {
            ZR_LOG_ERROR("ZrDivisionManager::StartSeason: division %s cannot start its %u season\n",
                         division->m_szDivisionLabel.CStr(), u32(year));
            return false;
        }
        if (data.GetRecord() && Divisions::GetDivisionType(data.GetRecord()) != ZrDivision::TYPE_FRIENDLY)
            ZrSquadGroupData::InitForDivision(data, year);
    }
    return true;
}

void ZrDivisionManager::PurgeSeasonStatistics(u32 year)
{
    ZrMatchesStatisticsDataTable* stats = ZrMatchesStatisticsDataTable::GetBound();
    if (!stats)
        return;
    for (const ZrRefPtr<ZrDivision>& division : m_kDivisions) {
        if (!division->m_kDivisionData.GetRecord())
            continue;
        const ZrCalendarData calendar = division->m_kDivisionData.GetCalendarOfYear(year);
        if (calendar.IsNull())
            continue;
        ZrDbRowVector matches;
        ManagerMatches::SelectByCalendar(calendar.GetRow(), &matches);
        for (const ZrDbRowRef& match : matches)
            stats->DeleteEqual(ZrMatchesStatisticsDataTable::COLUMN_CALENDAR_MATCH, ZrDataKey::Row(match));
    }
}

void ZrDivisionManager::ApplySquadTransfers(u32 year)
{
    Transfers* transfers = Transfers::GetBound();
    Standings* standings = Standings::GetBound();
    Members* members = Members::GetBound();
    if (!transfers || !standings || !members)
        return;
    for (u32 i = 0; i < transfers->GetRowCount(); ++i) {
        const ZrDbRowRef transfer = transfers->GetRowAt(i);
        if (transfer.IsEmpty())
            continue;
        const ZrDbRowRef squad = Transfers::GetSquad(transfer.m_uRecord);
        const ZrDbRowRef groupFrom = Transfers::GetGroupFrom(transfer.m_uRecord);
        const ZrDbRowRef groupTo = Transfers::GetGroupTo(transfer.m_uRecord);
        const ZrDbRowRef from = DivisionOfGroup(groupFrom);
        const ZrDbRowRef to = DivisionOfGroup(groupTo);

        ZrDbRowVector rows;
        ZrDataQuery(standings).Equal(Standings::COLUMN_SQUAD, squad).EqualYear(Standings::COLUMN_YEAR, year).Select(
            &rows);
        for (const ZrDbRowRef& row : rows) {
            if (Standings::GetGroup(row.m_uRecord).m_uRecord != groupFrom.m_uRecord)
                continue;
            const ZrDbRowRef next = standings->CreateRow();
            if (next.IsEmpty()) {
                ZR_LOG_ERROR("ZrDivisionManager::ApplySquadTransfers: no room for another standing\n");
                continue;
            }
            Standings::SetSquad(next.m_uRecord, squad);
            Standings::SetYear(next.m_uRecord, year + 1);
            Standings::SetGroup(next.m_uRecord, groupTo);
            Standings::SetPoint(next.m_uRecord, 0);
        }

        if (TypeOf(from) == ZrDivision::TYPE_GAME_OVER || TypeOf(to) == ZrDivision::TYPE_GAME_OVER) {
            ZrDbRowVector entries;
            Members::SelectBySquad(squad, &entries);
            for (const ZrDbRowRef& entry : entries)
                if (TypeOf(Members::GetDivision(entry.m_uRecord)) == ZrDivisionData::TYPE_NATIONAL_CUP)
                    Members::SetActive(entry.m_uRecord, TypeOf(from) == ZrDivision::TYPE_GAME_OVER);
        }

        const ZrDbRowRef entry =
            ZrDataQuery(members).Equal(Members::COLUMN_DIVISION, from).Equal(Members::COLUMN_SQUAD, squad).First();
        if (!entry.IsEmpty())
            Members::SetDivision(entry.m_uRecord, to);
    }
    transfers->DeleteAll();
}

bool ZrDivisionManager::ApplyRulesOfCompletedRounds()
{
    bool any = false;
    for (u32 i = 0; i < m_kDivisions.size(); ++i) {
        ZrRefPtr<ZrDivision> division = m_kDivisions[i];
        if (division->CheckRoundCompleted()) {
            any = true;
            ApplyRoundRules(division->m_kDivisionData.GetActiveRound());
        }
    }
    return any;
}

bool ZrDivisionManager::ApplyRoundRules(const ZrDbRowRef& round)
{
    ZrDbRowVector rules;
    if (!round.IsEmpty())
        ZrDataQuery(ZrCompetitionsRulesDataTable::GetBound())
            .Equal(ZrCompetitionsRulesDataTable::COLUMN_ROUND_FROM, round)
            .OrderBy(ZrCompetitionsRulesDataTable::COLUMN_PRIORITY, false)
            .Select(&rules);
    if (rules.empty())
        return false;
    ZrDivision* division = FindDivision(Rounds::GetDivision(round.m_uRecord));
    if (!division) {
        ZR_LOG_ERROR("ZrDivisionManager::ApplyRoundRules: round %s belongs to no division held here\n",
                     ZrToUtf8(Rounds::GetName(round.m_uRecord)).CStr());
        return false;
    }
    // A rule that schedules the next round runs after those that fill it, whatever their priorities: a round
    // scheduled first would leave the ties filled after it without a match.
    std::stable_partition(rules.begin(), rules.end(), [](const ZrDbRowRef& rule) {
        return !SchedulesNextRound(ZrCompetitionsRulesDataTable::GetRuleType(rule.m_uRecord));
    });
    ZrRefPtr<ZrDivision> holder = division;
    ZrMatchSimulator* simulator = division->m_pkMatchSimulator;
    for (const ZrDbRowRef& rule : rules) {
        const ZrString8 name = ZrCompetitionsRulesDataTable::GetRuleType(rule.m_uRecord);
        const RuleEntry* entry = FindRule(name);
        if (!entry) {
            ZR_LOG_ERROR("ZrDivisionManager::ApplyRoundRules: division %s: unknown rule \"%s\" skipped\n",
                         division->m_szDivisionLabel.CStr(), name.CStr());
            continue;
        }
        entry->m_pMethod(this, simulator, ZrCompetitionRuleData(rule.m_uRecord));
    }
    return true;
}

//-----------------------------------------------------------------------------
// 4. Days and single matches
//-----------------------------------------------------------------------------

void ZrDivisionManager::SimulationStep(const ZrDate& day)
{
    for (u32 i = 0; i < m_kDivisions.size(); ++i) {
        m_kLock.Enter();
        ZrRefPtr<ZrDivision> division = m_kDivisions[i];
        if (division->m_pkMatchSimulator)
            division->m_pkMatchSimulator->SimulateMatchesOfDay(day);
        if (division->CheckRoundCompleted())
            ApplyRoundRules(division->m_kDivisionData.GetActiveRound());
        m_kLock.Leave();
    }
}

void ZrDivisionManager::SimulateMatchesBefore(const ZrDate& date)
{
    for (u32 i = 0; i < m_kDivisions.size(); ++i) {
        m_kLock.Enter();
        ZrRefPtr<ZrDivision> division = m_kDivisions[i];
        if (division->m_pkMatchSimulator)
            division->m_pkMatchSimulator->SimulateMatchesBefore(date);
        m_kLock.Leave();
    }
}

void ZrDivisionManager::CreateSingleMatch(const ZrSquadData& home, const ZrSquadData& away, const ZrDate& date)
{
    const ZrDbRowRef division = GetFirstLeagueDivision();
    if (division.IsEmpty()) {
        ZR_LOG_ERROR("ZrDivisionManager::CreateSingleMatch: no division of type 0 holds single matches\n");
        return;
    }
    const ZrDivisionData data(division.m_uRecord);
    data.SetNation(home.GetNation());

    bool homeFound = false, awayFound = false;
    ZrDbRowVector entries;
    Members::SelectByDivision(division, &entries);
    for (const ZrDbRowRef& entry : entries) {
        const u32 squad = Members::GetSquad(entry.m_uRecord).m_uRecord;
        const bool playing = squad == home.GetRecord() || squad == away.GetRecord();
        homeFound = homeFound || squad == home.GetRecord();
        awayFound = awayFound || squad == away.GetRecord();
        Members::SetActive(entry.m_uRecord, playing);
    }
    const ZrSquadData* missing[2] = {homeFound ? nullptr : &home, awayFound ? nullptr : &away};
    for (const ZrSquadData* squad : missing) {
        if (!squad)
            continue;
        const ZrDbRowRef entry = Members::GetBound()->CreateRow();
        if (entry.IsEmpty())
            return;
        Members::SetDivision(entry.m_uRecord, division);
        Members::SetSquad(entry.m_uRecord, squad->GetRow());
        Members::SetActive(entry.m_uRecord, true);
    }

    ZrDbRowRef round, group;
    data.GetFirstRoundAndGroup(&round, &group);
    const u32 year = date.GetYear();
    for (const ZrSquadData* squad : {&home, &away}) {
        const ZrDbRowRef row = Standings::GetBound()->CreateRow();
        if (row.IsEmpty())
            return;
        Standings::SetGroup(row.m_uRecord, group);
        Standings::SetSquad(row.m_uRecord, squad->GetRow());
        Standings::SetYear(row.m_uRecord, year);
        Standings::SetAveragePerformance(row.m_uRecord, 0.0f);
    }
    const ZrDbRowRef match = ManagerMatches::GetBound()->CreateRow();
    if (match.IsEmpty())
        return;
    ManagerMatches::SetDate(match.m_uRecord, date);
    ManagerMatches::SetOtherLeg(match.m_uRecord, match);
    ManagerMatches::SetDay(match.m_uRecord, 1);
    ManagerMatches::SetLeg(match.m_uRecord, 1);
    ManagerMatches::SetCouldGoToExtraTime(match.m_uRecord, false);
    ManagerMatches::SetGroup(match.m_uRecord, group);
    ManagerMatches::SetCalendar(match.m_uRecord, data.GetCalendarOfYear(year).GetRow());
    ManagerMatches::SetSquadAway(match.m_uRecord, away.GetRow());
    ManagerMatches::SetSquadHome(match.m_uRecord, home.GetRow());
}

ZrDate& ZrDivisionManager::ComputeSeasonEndDate(const ZrDate& start, ZrDate& out) const
{
    (void)start; // only the reference of a difference that cancels out
    out = ZrDate();
    for (const ZrRefPtr<ZrDivision>& division : m_kDivisions) {
        const ZrDivisionData& data = division->m_kDivisionData;
        if (!data.GetRecord())
            continue;
        ZrDate d;
        data.GetFirstMatchDate(&d);
        std::vector<ZrRoundData> rounds;
        data.GetRounds(&rounds);
        i64 fixtures = 0;
        for (const ZrRoundData& round : rounds)
            fixtures += Rounds::GetTotFixtures(round.GetRecord());
        AddManagerSeconds(&d, fixtures * MANAGER_SECONDS_PER_WEEK);
        if (out < d)
            out = d;
    }
    return out;
}

ZrDate& ZrDivisionManager::ComputeLastSeasonDate(const ZrSquadData& squad, const ZrDate& start, ZrDate& out) const
{
    bool found = false;
    std::vector<ZrDivisionData> divisions;
    if (!squad.IsNull() && ManagerMatches::GetBound())
        squad.GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        const ZrCalendarData calendar = division.GetCalendarOfYear(start.GetYear());
        if (calendar.IsNull())
            continue;
        ZrDbRowVector matches;
        ManagerMatches::SelectByCalendar(calendar.GetRow(), &matches);
        for (const ZrDbRowRef& match : matches) {
            if (ManagerMatches::GetSquadHome(match.m_uRecord).m_uRecord != squad.GetRecord() &&
                ManagerMatches::GetSquadAway(match.m_uRecord).m_uRecord != squad.GetRecord())
                continue;
            const ZrDate date = ManagerMatches::GetDate(match.m_uRecord);
            if (!found || out < date)
                out = date;
            found = true;
        }
    }
    return found ? out : ComputeSeasonEndDate(start, out);
}

bool ZrDivisionManager::GenerateCompetition(const ZrSquadData& user, const std::vector<ZrSquadData>& squads,
                                            const ZrDate& start)
{
    constexpr u32 MAX_GENERATED_SQUADS = 64;
    std::vector<ZrSquadData> entrants;
    entrants.push_back(user);
    for (const ZrSquadData& squad : squads)
        if (squad.GetRecord() != user.GetRecord() && entrants.size() < MAX_GENERATED_SQUADS)
            entrants.push_back(squad);
    u32 count = 1;
    while (count * 2 <= entrants.size())
        count *= 2;
    if (user.IsNull() || count < 2) {
        ZR_LOG_ERROR("ZrDivisionManager::GenerateCompetition: %s\n",
                     user.IsNull() ? "no user squad" : "fewer than two squads");
        return false;
    }
    ZrCompetitionGenerator generator;
    generator.SetScriptFolder(m_kScriptFolder);
    char name[64];
    std::snprintf(name, sizeof(name), "Season Cup %u", u32(start.GetYear()));
    generator.m_strName.FromUtf8(name);
    generator.m_kStartDate = start;
    generator.m_kMatchDayGap.Set(7, ZrDateDifference::DAYS);
    generator.m_kRoundGap.Set(14, ZrDateDifference::DAYS);
    generator.m_bTwoLegs = false;
    generator.m_uSquadCount = u8(count);
    for (u32 i = 0; i < count; ++i)
        generator.AddSquad(entrants[i]);
    u8 round = 0;
    for (u32 roundSquads = count; roundSquads >= 2; roundSquads /= 2) {
        generator.AddRoundSpec(ZrString16(u"Round"), u8(roundSquads));
        ++round;
        for (u32 k = 0; k < roundSquads / 2; ++k)
            generator.AddGroupSpec(ZrString16(u"Tie"), round);
    }
    ZrRefPtr<ZrDivision> division;
    if (!generator.Generate(&division) || !division)
        return false;
    m_kLock.Enter();
    if (!FindDivision(division->m_kDivisionData.GetRow()))
        m_kDivisions.push_back(division);
    m_kLock.Leave();
    return true;
}
