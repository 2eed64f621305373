// ZrScheduleList: the circle method over two rows of team indices, a shuffle that starts it, and the swaps that
// keep forbidden pairs on opposite sides; every retry is bounded.
#include "season/ZrScheduleList.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "db/ZrWeightedPicker.h"
#include "data/ZrDataWrapper.h"

namespace
{
void BuildScheduleList(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::GetSize>(type, "GetSize");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::GetAt>(type, "GetAt");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::RoundRobin>(type, "RoundRobin");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::Reset>(type, "Reset");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::ShuffleOrder>(type, "ShuffleOrder");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::ResizeScheduleList>(type, "ResizeScheduleList");
    ZrRttiRegisterMethod<ZrScheduleList, &ZrScheduleList::SetAt>(type, "SetAt");
}

void BuildScheduleObject(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::GetHomeSquad>(type, "GetHomeSquad");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::GetAwaySquad>(type, "GetAwaySquad");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::GetDay>(type, "GetDay");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::GetMatchDate>(type, "GetMatchDate");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::SetHomeSquad>(type, "SetHomeSquad");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::SetMatchDate>(type, "SetMatchDate");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::SetAwaySquad>(type, "SetAwaySquad");
    ZrRttiRegisterMethod<ZrScheduleObject, &ZrScheduleObject::SetDay>(type, "SetDay");
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrScheduleList, "ZrScheduleList", 67, 0, BuildScheduleList)
ZR_DATA_DEFINE_VALUE_CLASS(ZrScheduleObject, "ZrScheduleObject", 71, 0, BuildScheduleObject)

//-----------------------------------------------------------------------------
// ZrScheduleObject
//-----------------------------------------------------------------------------

void ZrScheduleObject::FromCalendarMatch(const ZrDbRowRef& match)
{
    using Matches = ZrCalendarMatchesDataTable;
    m_kMatch = match;
    m_kHomeSquad = ZrSquadData(Matches::GetSquadHome(match.m_uRecord).m_uRecord);
    m_kAwaySquad = ZrSquadData(Matches::GetSquadAway(match.m_uRecord).m_uRecord);
    m_kMatchDate = Matches::GetDate(match.m_uRecord);
    m_uDay = Matches::GetDay(match.m_uRecord);
    m_uHomeIndex = 0;
    m_uAwayIndex = 0;
    ZrDbRowRef calendar = Matches::GetCalendar(match.m_uRecord);
    if (!calendar.m_uRecord)
        return;
    ZrDivisionData division(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord);
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(division, &squads);
    for (u32 i = 0; i < squads.size(); ++i) {
        if (squads[i].GetRecord() == m_kHomeSquad.GetRecord())
            m_uHomeIndex = i;
        if (squads[i].GetRecord() == m_kAwaySquad.GetRecord())
            m_uAwayIndex = i;
    }
}

void ZrScheduleObject::SwapHomeAway()
{
    std::swap(m_uHomeIndex, m_uAwayIndex);
    std::swap(m_kHomeSquad, m_kAwaySquad);
}

//-----------------------------------------------------------------------------
// ZrScheduleList
//-----------------------------------------------------------------------------

ZrScheduleList::ZrScheduleList() : ZrScheduleList(ZrSimulationRandomState()) {}

ZrScheduleList::ZrScheduleList(i32 state)
    : m_kRandom(state), m_uTeamCount(0), m_uPairs(0), m_uSlots(0), m_bTopAtHome(false)
{
}

ZrScheduleObject* ZrScheduleList::GetAt(u32 index)
{
    if (index >= m_vEntries.size()) {
        ZR_LOG_ERROR("ZrScheduleList::GetAt: entry %u of %u\n", index, GetSize());
        return nullptr;
    }
    return &m_vEntries[index];
}

bool ZrScheduleList::SetAt(u32 index, const ZrScheduleObject& object)
{
    if (index >= m_vEntries.size()) {
        ZR_LOG_ERROR("ZrScheduleList::SetAt: entry %u of %u\n", index, GetSize());
        return false;
    }
    m_vEntries[index] = object;
    return true;
}

void ZrScheduleList::ResizeScheduleList(u32 n)
{
    m_uTeamCount = n;
    m_uSlots = n + (n % 2);
    m_uPairs = m_uSlots / 2;
    m_vTop.assign(m_uPairs, 0);
    m_vBottom.assign(m_uPairs, 0);
    m_vHomeRun.assign(n, 0);
    m_vAwayRun.assign(n, 0);
    for (u32 i = 0; i < m_uPairs; ++i) {
        m_vTop[i] = i;
        m_vBottom[i] = i + m_uPairs;
    }
}

void ZrScheduleList::Reset()
{
    for (u32 i = 0; i < m_uPairs; ++i) {
        m_vTop[i] = i;
        m_vBottom[i] = i + m_uPairs;
    }
    std::fill(m_vHomeRun.begin(), m_vHomeRun.end(), 0u);
    std::fill(m_vAwayRun.begin(), m_vAwayRun.end(), 0u);
    m_vEntries.clear();
}

u32 ZrScheduleList::Find(u32 team) const
{
    for (u32 i = 0; i < m_uPairs; ++i) {
        if (m_vTop[i] == team)
            return i;
        if (m_vBottom[i] == team)
            return m_uPairs + i;
    }
    return NOT_PLACED;
}

void ZrScheduleList::ShuffleTeams()
{
    if (m_uTeamCount == 0)
        return;
    // Positions are drawn modulo n, so the free slot of an odd n (position n) never moves.
    for (u32 i = 0; i < m_uPairs; ++i) {
        u32 r1 = m_kRandom.Next();
        u32 r2 = m_kRandom.Next();
        SwapPositions(r1 % m_uTeamCount, r2 % m_uTeamCount);
    }
    if (m_vForbiddenPairs.empty())
        return;
    const u32 half = m_uPairs / 2;
    for (u32 pass = 0; pass < MAX_SHUFFLE_PASSES; ++pass) {
        bool changed = false;
        for (const std::pair<u32, u32>& pair : m_vForbiddenPairs)
            if (m_vTop[0] == pair.first || m_vTop[0] == pair.second) {
                u32 r = m_kRandom.Next();
                std::swap(m_vTop[0], m_vBottom[r % m_uPairs]);
                changed = true;
                break;
            }
        // With fewer than two pairs a row cannot hold both teams of a pair, and half would be 0.
        if (half == 0)
            return;
        for (const std::pair<u32, u32>& pair : m_vForbiddenPairs) {
            const u32 x = pair.first, y = pair.second;
            if (InTop(x) && InTop(y)) {
                u32 r = m_kRandom.Next();
                u32 moving = r % 2 == 0 ? x : y;
                u32 s = Find(r % 2 == 0 ? y : x);
                u32 r2 = m_kRandom.Next();
                u32 target = s < half ? half + r2 % half : r2 % half;
                SwapPositions(Find(moving), m_uPairs + target);
                changed = true;
            } else if (InBottom(x) && InBottom(y)) {
                u32 r = m_kRandom.Next();
                u32 reference = (r % 2 == 0 ? Find(y) : Find(x)) - m_uPairs;
                u32 r2 = m_kRandom.Next();
                u32 target = reference < half ? r2 % m_uPairs + half : r2 % m_uPairs / 2;
                SwapPositions(Find(x), target);
                changed = true;
            }
        }
        if (!changed)
            return;
    }
    // What is left unsplit makes GenerateMatchDay fail, and RoundRobin retries with a new shuffle.
}

void ZrScheduleList::Rotate()
{
    // One pair has nobody to rotate with (a round robin of two teams is one day).
    if (m_uPairs < 2)
        return;
    u32 t = m_vBottom[0];
    for (u32 i = 0; i + 1 < m_uPairs; ++i)
        m_vBottom[i] = m_vBottom[i + 1];
    m_vBottom[m_uPairs - 1] = m_vTop[m_uPairs - 1];
    for (u32 i = m_uPairs - 1; i >= 2; --i)
        m_vTop[i] = m_vTop[i - 1];
    m_vTop[1] = t;
}

void ZrScheduleList::AppendDay()
{
    for (u32 i = 0; i < m_uPairs; ++i)
        m_vEntries.push_back(m_bTopAtHome ? ZrScheduleObject(m_vTop[i], m_vBottom[i])
                                          : ZrScheduleObject(m_vBottom[i], m_vTop[i]));
    m_bTopAtHome = !m_bTopAtHome;
}

bool ZrScheduleList::SplitsEveryPair() const
{
    for (const std::pair<u32, u32>& pair : m_vForbiddenPairs) {
        u32 a = Find(pair.first), b = Find(pair.second);
        if (a == NOT_PLACED || b == NOT_PLACED)
            continue;
        if ((a < m_uPairs) == (b < m_uPairs))
            return false;
    }
    return true;
}

bool ZrScheduleList::GenerateMatchDay()
{
    return GenerateMatchDay(true);
}

bool ZrScheduleList::GenerateMatchDay(bool withPairs)
{
    if (!withPairs || m_vForbiddenPairs.empty()) {
        AppendDay();
        return true;
    }
    const std::vector<u32> top = m_vTop, bottom = m_vBottom;
    std::vector<u32> homeRun = m_vHomeRun, awayRun = m_vAwayRun;

    std::vector<std::pair<u32, u32>> remaining = m_vForbiddenPairs;
    while (!remaining.empty()) {
        u32 r = m_kRandom.Next();
        u32 k = r % static_cast<u32>(remaining.size());
        const std::pair<u32, u32> pair = remaining[k];
        remaining.erase(remaining.begin() + k);
        bool bothTop = InTop(pair.first) && InTop(pair.second);
        bool bothBottom = InBottom(pair.first) && InBottom(pair.second);
        if (!bothTop && !bothBottom)
            continue;
        u32 r2 = m_kRandom.Next();
        u32 c = Find(r2 % 2 == 0 ? pair.first : pair.second);
        u32 i = c < m_uPairs ? c : c - m_uPairs;
        std::swap(m_vTop[i], m_vBottom[i]);
    }
    if (!SplitsEveryPair())
        return false;

    for (u32 i = 0; i < m_uPairs; ++i) {
        u32 home = m_bTopAtHome ? m_vTop[i] : m_vBottom[i];
        u32 away = m_bTopAtHome ? m_vBottom[i] : m_vTop[i];
        if (home < m_uTeamCount) {
            ++homeRun[home];
            awayRun[home] = 0;
        }
        if (away < m_uTeamCount) {
            ++awayRun[away];
            homeRun[away] = 0;
        }
    }
    for (u32 t = 0; t < m_uTeamCount; ++t)
        if (homeRun[t] > 2 || awayRun[t] > 2)
            return false;

    m_vHomeRun = homeRun;
    m_vAwayRun = awayRun;
    AppendDay();
    m_vTop = top;
    m_vBottom = bottom;
    return true;
}

bool ZrScheduleList::TryRoundRobin(bool withPairs)
{
    ShuffleTeams();
    bool ok = GenerateMatchDay(withPairs);
    if (m_uSlots <= 2)
        return ok;
    if (!ok) {
        Reset();
        return false;
    }
    for (u32 day = 1; day + 1 < m_uSlots; ++day) {
        Rotate();
        if (!GenerateMatchDay(withPairs)) {
            Reset();
            return false;
        }
    }
    return true;
}

void ZrScheduleList::RoundRobin()
{
    if (m_uTeamCount == 0) {
        ZR_LOG_ERROR("ZrScheduleList::RoundRobin: the list has no teams\n");
        return;
    }
    for (u32 attempt = 0; attempt < MAX_ROUND_ROBIN_ATTEMPTS; ++attempt)
        if (TryRoundRobin(true))
            return;
    ZR_LOG_ERROR("ZrScheduleList::RoundRobin: no schedule keeps the %u forbidden pairs apart after %u attempts; "
                 "scheduled without them\n",
                 static_cast<u32>(m_vForbiddenPairs.size()), MAX_ROUND_ROBIN_ATTEMPTS);
    Reset();
    TryRoundRobin(false);
}

void ZrScheduleList::ShuffleOrder()
{
    u32 size = GetSize();
    for (u32 i = 0; i < size; ++i) {
        u32 r = m_kRandom.Next();
        std::swap(m_vEntries[i], m_vEntries[r % size]);
    }
}
