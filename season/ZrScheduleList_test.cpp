// ZrScheduleList tests: the shape of round robins by team count, forbidden pairs and run limits, Reset, the bounded
// retries, and schedule objects read from calendar matches.
#include "season/ZrScheduleList.h"

#include "data/ZrDivisionData.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "season/ZrChartListFunctor.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Every team meets every other once; day d holds entries d*pairs .. d*pairs+pairs-1 and uses every slot once.
void ExpectFullRoundRobin(const ZrScheduleList& list, u32 n)
{
    const u32 slots = n + n % 2, pairs = slots / 2;
    ASSERT_EQ(list.GetSize(), (slots - 1) * pairs) << n;
    std::set<std::pair<u32, u32>> met;
    for (u32 day = 0; day + 1 < slots; ++day) {
        std::set<u32> used;
        for (u32 i = 0; i < pairs; ++i) {
            const ZrScheduleObject& e = list.m_vEntries[day * pairs + i];
            ASSERT_LT(e.m_uHomeIndex, slots);
            ASSERT_LT(e.m_uAwayIndex, slots);
            used.insert(e.m_uHomeIndex);
            used.insert(e.m_uAwayIndex);
            met.insert({std::min(e.m_uHomeIndex, e.m_uAwayIndex), std::max(e.m_uHomeIndex, e.m_uAwayIndex)});
        }
        EXPECT_EQ(used.size(), slots) << "day " << day << " of n = " << n;
    }
    EXPECT_EQ(met.size(), slots * (slots - 1) / 2) << n;
}

// Home (1) or away (0) per team and day. A rest day (the entry against the free slot of an odd n) counts on the
// side its entry gives, as the run limit counts it.
std::vector<std::vector<int>> Sides(const ZrScheduleList& list, u32 n)
{
    std::vector<std::vector<int>> sides(n);
    for (const ZrScheduleObject& e : list.m_vEntries) {
        if (e.m_uHomeIndex < n)
            sides[e.m_uHomeIndex].push_back(1);
        if (e.m_uAwayIndex < n)
            sides[e.m_uAwayIndex].push_back(0);
    }
    return sides;
}
} // namespace

TEST(ScheduleList, RoundRobinShapeByTeamCount)
{
    for (u32 n : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 20u}) {
        ZrScheduleList list(1000 + n);
        list.ResizeScheduleList(n);
        list.RoundRobin();
        ExpectFullRoundRobin(list, n);
    }
    ZrScheduleList twenty(7);
    twenty.ResizeScheduleList(20);
    twenty.RoundRobin();
    EXPECT_EQ(twenty.GetSize(), 190u);
    ZrScheduleList one(7);
    one.ResizeScheduleList(1);
    one.RoundRobin();
    ASSERT_EQ(one.GetSize(), 1u);
    EXPECT_EQ(std::set<u32>({one.m_vEntries[0].m_uHomeIndex, one.m_vEntries[0].m_uAwayIndex}),
              std::set<u32>({0u, 1u}));
}

TEST(ScheduleList, FourTeamsStartWithTheBottomRowAtHome)
{
    ZrScheduleList list(4242);
    list.ResizeScheduleList(4);
    list.ShuffleTeams();
    const std::vector<u32> top = list.m_vTop, bottom = list.m_vBottom;
    ASSERT_TRUE(list.GenerateMatchDay());
    ASSERT_EQ(list.GetSize(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(list.m_vEntries[i].m_uHomeIndex, bottom[i]);
        EXPECT_EQ(list.m_vEntries[i].m_uAwayIndex, top[i]);
    }
    list.Reset();
    list.RoundRobin();
    EXPECT_EQ(list.GetSize(), 6u); // 3 days x 2
}

TEST(ScheduleList, FiveTeamsRestOneTeamADay)
{
    ZrScheduleList list(55);
    list.ResizeScheduleList(5);
    EXPECT_EQ(list.GetSlots(), 6u);
    EXPECT_EQ(list.GetPairs(), 3u);
    list.RoundRobin();
    ASSERT_EQ(list.GetSize(), 15u);
    for (u32 day = 0; day < 5; ++day) {
        u32 free = 0;
        for (u32 i = 0; i < 3; ++i) {
            const ZrScheduleObject& e = list.m_vEntries[day * 3 + i];
            free += (e.m_uHomeIndex == 5) + (e.m_uAwayIndex == 5);
        }
        EXPECT_EQ(free, 1u) << day;
    }
}

TEST(ScheduleList, ForbiddenPairsPlayOnOppositeSidesWithoutLongRuns)
{
    struct Case
    {
        u32 m_uTeams;
        std::vector<std::pair<u32, u32>> m_vPairs;
    };
    const Case cases[] = {
        {4, {{0, 1}}},
        {6, {{0, 1}, {2, 3}}},
        {8, {{0, 1}, {2, 3}, {4, 5}}},
        {10, {{0, 9}, {3, 4}}},
        {7, {{1, 2}}},
    };
    for (const Case& c : cases) {
        for (i32 seed : {1, 2, 3, 4}) {
            ZrScheduleList list(seed * 977 + i32(c.m_uTeams));
            list.ResizeScheduleList(c.m_uTeams);
            for (const auto& p : c.m_vPairs)
                list.AddForbiddenPair(p.first, p.second);
            list.RoundRobin();
            ExpectFullRoundRobin(list, c.m_uTeams);
            const u32 pairs = list.GetPairs();
            for (u32 day = 0; day * pairs < list.GetSize(); ++day) {
                std::set<u32> home;
                for (u32 i = 0; i < pairs; ++i)
                    home.insert(list.m_vEntries[day * pairs + i].m_uHomeIndex);
                for (const auto& p : c.m_vPairs)
                    EXPECT_NE(home.count(p.first), home.count(p.second))
                        << "n " << c.m_uTeams << " day " << day << " pair " << p.first << "," << p.second;
            }
            std::vector<std::vector<int>> sides = Sides(list, c.m_uTeams);
            for (u32 t = 0; t < c.m_uTeams; ++t)
                for (size_t k = 2; k < sides[t].size(); ++k)
                    EXPECT_FALSE(sides[t][k] == sides[t][k - 1] && sides[t][k] == sides[t][k - 2])
                        << "team " << t << " of n " << c.m_uTeams << " plays three in a row on one side";
        }
    }
}

TEST(ScheduleList, ResetKeepsThePairsAndANewRoundDrawsAnew)
{
    ZrScheduleList list(808);
    list.ResizeScheduleList(6);
    list.AddForbiddenPair(0, 1);
    list.RoundRobin();
    std::vector<std::pair<u32, u32>> first;
    for (const ZrScheduleObject& e : list.m_vEntries)
        first.push_back({e.m_uHomeIndex, e.m_uAwayIndex});
    list.Reset();
    EXPECT_EQ(list.GetSize(), 0u);
    ASSERT_EQ(list.m_vForbiddenPairs.size(), 1u);
    for (u32 i = 0; i < list.GetPairs(); ++i) {
        EXPECT_EQ(list.m_vTop[i], i);
        EXPECT_EQ(list.m_vBottom[i], i + list.GetPairs());
    }
    list.RoundRobin();
    std::vector<std::pair<u32, u32>> second;
    for (const ZrScheduleObject& e : list.m_vEntries)
        second.push_back({e.m_uHomeIndex, e.m_uAwayIndex});
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
}

TEST(ScheduleList, PairsNoScheduleCanKeepEndWithALogLine)
{
    // 0 apart from 1 and 2, and 1 apart from 2: three teams cannot all be on different sides of one day.
    ZrLogger::Create();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrScheduleList list(31);
    list.ResizeScheduleList(4);
    list.AddForbiddenPair(0, 1);
    list.AddForbiddenPair(1, 2);
    list.AddForbiddenPair(0, 2);
    list.RoundRobin();
    ExpectFullRoundRobin(list, 4);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "forbidden pairs"), 1u);
}

TEST(ScheduleList, EmptyListsAndOutOfRangeEntriesAreRefused)
{
    ZrLogger::Create();
    ZrScheduleList list(3);
    list.RoundRobin();
    EXPECT_EQ(list.GetSize(), 0u);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_FALSE(list.SetAt(0, ZrScheduleObject(1, 2)));
    list.ResizeScheduleList(2);
    list.RoundRobin();
    ASSERT_EQ(list.GetSize(), 1u);
    EXPECT_TRUE(list.SetAt(0, ZrScheduleObject(1, 0)));
    EXPECT_EQ(list.GetAt(0)->m_uHomeIndex, 1u);
}

TEST(ScheduleList, ShuffleOrderKeepsTheEntries)
{
    ZrScheduleList list(64);
    list.ResizeScheduleList(8);
    list.RoundRobin();
    std::multiset<std::pair<u32, u32>> before, after;
    for (const ZrScheduleObject& e : list.m_vEntries)
        before.insert({e.m_uHomeIndex, e.m_uAwayIndex});
    list.ShuffleOrder();
    for (const ZrScheduleObject& e : list.m_vEntries)
        after.insert({e.m_uHomeIndex, e.m_uAwayIndex});
    EXPECT_EQ(before, after);
}

class ScheduleObjectTest : public ZrTestCompetitions
{
};

TEST_F(ScheduleObjectTest, FromCalendarMatchPlacesTheSquadsAmongTheActiveOnes)
{
    u32 division = AddDivision();
    u32 a = AddSquad(u"A"), b = AddSquad(u"B"), c = AddSquad(u"C"), stranger = AddSquad(u"D");
    Enter(division, a);
    Enter(division, b);
    Enter(division, c);
    u32 calendar = AddCalendar(division, 2013);
    const ZrDate date(2013, 8, 17, 15);
    u32 match = AddMatch(calendar, date, 3, c, a);
    std::vector<ZrSquadData> active;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(division), &active);
    ASSERT_EQ(active.size(), 3u);
    auto place = [&](u32 squad) {
        for (u32 i = 0; i < active.size(); ++i)
            if (active[i].GetRecord() == squad)
                return i;
        return 99u;
    };

    ZrScheduleObject object;
    object.FromCalendarMatch(ZrDbRowRef::FromRecord(match));
    EXPECT_EQ(object.m_uHomeIndex, place(c));
    EXPECT_EQ(object.m_uAwayIndex, place(a));
    EXPECT_EQ(object.m_kHomeSquad.GetRecord(), c);
    EXPECT_EQ(object.m_kAwaySquad.GetRecord(), a);
    EXPECT_EQ(object.m_uDay, 3u);
    EXPECT_EQ(object.m_kMatchDate.m_uDate, date.m_uDate);
    EXPECT_EQ(object.m_kMatch.m_uRecord, match);

    object.SwapHomeAway();
    EXPECT_EQ(object.m_uHomeIndex, place(a));
    EXPECT_EQ(object.m_kHomeSquad.GetRecord(), a);
    EXPECT_EQ(object.m_kAwaySquad.GetRecord(), c);

    ZrScheduleObject outside;
    outside.FromCalendarMatch(ZrDbRowRef::FromRecord(AddMatch(calendar, date, 4, stranger, b)));
    EXPECT_EQ(outside.m_uHomeIndex, 0u);
    EXPECT_EQ(outside.m_uAwayIndex, place(b));
}

TEST_F(ScheduleObjectTest, ScriptsBuildSchedulesAndTableRules)
{
    const char* script = R"(
function Calc(list)
    list:ResizeScheduleList(4)
    list:RoundRobin()
    local first = list:GetAt(0)
    first:SetDay(7)
    local replaced = ZrScheduleObject()
    replaced:SetHomeSquad(first:GetAwaySquad())
    replaced:SetAwaySquad(first:GetHomeSquad())
    replaced:SetDay(first:GetDay() + 1)
    list:SetAt(1, replaced)
    return list:GetSize()
end
function OrderChart(functor)
    for _, criterion in ipairs({0, 3, 5}) do
        local rule = ZrChartFunctor()
        rule:SetCriteria(criterion)
        functor:AddChartRules(rule)
    end
end
)";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("schedule"));
    ASSERT_TRUE(object->LoadFromMemory(script, u32(std::char_traits<char>::length(script)), "schedule.lua"));

    ZrScheduleList list(77);
    ZrScheduleList* raw = &list;
    ZrRttiArg arg;
    ZrRttiArg::SetResult(ZrRttiType<ZrScheduleList*>::Get(), &arg, &raw);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("Calc", &arg, 1, ZrRttiType<u32>::Get(), &result));
    EXPECT_EQ(*static_cast<const u32*>(ZrRttiArg::GetData(&result)), 6u);
    ASSERT_EQ(list.GetSize(), 6u);
    EXPECT_EQ(list.m_vEntries[0].m_uDay, 7u);
    EXPECT_EQ(list.m_vEntries[1].m_uHomeIndex, list.m_vEntries[0].m_uAwayIndex);
    EXPECT_EQ(list.m_vEntries[1].m_uAwayIndex, list.m_vEntries[0].m_uHomeIndex);
    EXPECT_EQ(list.m_vEntries[1].m_uDay, 8u);

    ZrChartListFunctor functor;
    functor.m_kGroup = ZrDbRowRef::FromRecord(AddGroup(AddRound(AddDivision(), 2, 1.0f)));
    ZrChartListFunctor* rawFunctor = &functor;
    ZrRttiArg functorArg;
    ZrRttiArg::SetResult(ZrRttiType<ZrChartListFunctor*>::Get(), &functorArg, &rawFunctor);
    ZrRttiArg none;
    ASSERT_TRUE(object->CallFunction("OrderChart", &functorArg, 1, ZrRttiType<void>::Get(), &none));
    ASSERT_EQ(functor.m_vRules.size(), 2u);
    EXPECT_EQ(functor.m_vRules[0].m_eCriteria, ZrChartFunctor::CRITERIA_POINTS_PER_MATCH);
    EXPECT_EQ(functor.m_vRules[1].m_eCriteria, ZrChartFunctor::CRITERIA_GOAL_DIFFERENCE);
    EXPECT_EQ(functor.m_vRules[1].m_kGroup.m_uRecord, functor.m_kGroup.m_uRecord);
}
