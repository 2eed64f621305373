// ZrScheduleList and ZrScheduleObject: the pairings of a round-robin tournament, match day by match day, with home
// and away alternating, optionally keeping pairs of teams apart and limiting runs of home or away matches.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrRandomizer.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbTable.h"
#include "rtti/ZrRttiObject.h"

#include <utility>
#include <vector>

class ZrScheduleObject : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrScheduleObject() : m_uHomeIndex(0), m_uAwayIndex(0), m_uDay(0) {}
    ZrScheduleObject(u32 home, u32 away) : m_uHomeIndex(home), m_uAwayIndex(away), m_uDay(0) {}

    // The match, its squads, date and day; the indices are the squads' places among the active squads of the
    // division of the match's calendar (0 for a squad not among them).
    void FromCalendarMatch(const ZrDbRowRef& match);
    void SwapHomeAway();

    // The script view: despite their names the squad methods read and write the team indices.
    u32 GetHomeSquad() const { return m_uHomeIndex; }
    u32 GetAwaySquad() const { return m_uAwayIndex; }
    u32 GetDay() const { return m_uDay; }
    ZrDate GetMatchDate() const { return m_kMatchDate; }
    void SetHomeSquad(u32 index) { m_uHomeIndex = index; }
    void SetAwaySquad(u32 index) { m_uAwayIndex = index; }
    void SetDay(u32 day) { m_uDay = day; }
    void SetMatchDate(const ZrDate& date) { m_kMatchDate = date; }

    u32 m_uHomeIndex;
    u32 m_uAwayIndex;
    ZrDate m_kMatchDate;
    u32 m_uDay;
    ZrSquadData m_kHomeSquad;
    ZrSquadData m_kAwaySquad;
    ZrDbRowRef m_kMatch{0, 0};
};

class ZrScheduleList : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Retries of RoundRobin, and passes of the shuffle that moves forbidden pairs apart, before the schedule is made
    // without the pairs: a set of pairs that no arrangement satisfies would otherwise loop for ever.
    static constexpr u32 MAX_ROUND_ROBIN_ATTEMPTS = 1000;
    static constexpr u32 MAX_SHUFFLE_PASSES = 64;

    // Seeded from the simulation generator.
    ZrScheduleList();
    explicit ZrScheduleList(i32 state);

    u32 GetSize() const { return static_cast<u32>(m_vEntries.size()); }
    // Null past the end.
    ZrScheduleObject* GetAt(u32 index);
    // False (logged, nothing changed) past the end.
    bool SetAt(u32 index, const ZrScheduleObject& object);
    // Appends every match day of a full round robin: (slots - 1) x pairs entries.
    void RoundRobin();
    // The starting arrangement, runs zeroed, entries emptied; the forbidden pairs, flag and generator stay.
    void Reset();
    void ShuffleOrder();
    // Prepares the rows for n teams; the entries, pairs, flag and generator stay.
    void ResizeScheduleList(u32 n);

    void AddForbiddenPair(u32 teamA, u32 teamB) { m_vForbiddenPairs.emplace_back(teamA, teamB); }
    // One match day from the current arrangement; false (no entry) when the pairs or the run limit forbid it.
    bool GenerateMatchDay();
    // The circle method: top[0] stays, everyone else moves one place.
    void Rotate();
    // A random starting arrangement with every forbidden pair split between the rows, as far as a bounded number
    // of passes gets it.
    void ShuffleTeams();

    u32 GetTeamCount() const { return m_uTeamCount; }
    u32 GetPairs() const { return m_uPairs; }
    u32 GetSlots() const { return m_uSlots; }

    ZrRandUint m_kRandom;
    u32 m_uTeamCount;
    std::vector<u32> m_vTop;
    std::vector<u32> m_vBottom;
    std::vector<u32> m_vHomeRun;
    std::vector<u32> m_vAwayRun;
    u32 m_uPairs;
    u32 m_uSlots;
    bool m_bTopAtHome;
    std::vector<ZrScheduleObject> m_vEntries;
    std::vector<std::pair<u32, u32>> m_vForbiddenPairs;

private:
    u32& At(u32 combined) { return combined < m_uPairs ? m_vTop[combined] : m_vBottom[combined - m_uPairs]; }
    void SwapPositions(u32 a, u32 b) { std::swap(At(a), At(b)); }
    // The combined index of the team; NOT_PLACED when it holds no position.
    u32 Find(u32 team) const;
    bool InTop(u32 team) const { return Find(team) < m_uPairs; }
    bool InBottom(u32 team) const
    {
        u32 c = Find(team);
        return c >= m_uPairs && c < 2 * m_uPairs;
    }
    bool SplitsEveryPair() const;
    void AppendDay();
    bool GenerateMatchDay(bool withPairs);
    bool TryRoundRobin(bool withPairs);

    static constexpr u32 NOT_PLACED = 0xFFFFFFFFu;
};
