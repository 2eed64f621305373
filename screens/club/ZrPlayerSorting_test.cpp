// ZrPlayerSorting tests: every kind both ways, the role table and its icons, the edge keys (shirt number 0, a role
// outside the sixteen, names that differ in case, nations and squads by code unit) and the small lists.
#include "screens/club/ZrPlayerSorting.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestSimulationConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string SortUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class PlayerSortingTest : public ZrTestCompetitions
{
protected:
    u32 AddNation(const char16_t* name)
    {
        ZrDbRowRef row = m_pData->GetNationsTable()->CreateRow();
        ZrNationsDataTable::SetName(row.m_uRecord, ZrString16(name));
        return row.m_uRecord;
    }
    ZrPlayerData Player(const char16_t* first, const char16_t* surname, u8 shirt, i8 role, u32 nation = 0,
                        u32 joinYear = 2010)
    {
        const u32 p = AddPlayer(++m_uIds);
        ZrPlayersDataTable::SetFirstName(p, ZrString16(first));
        ZrPlayersDataTable::SetSurname(p, ZrString16(surname));
        ZrPlayersDataTable::SetShirtNumber(p, shirt);
        ZrPlayersDataTable::SetFirstRole(p, role);
        ZrPlayersDataTable::SetSquadJoinYear(p, joinYear);
        if (nation)
            ZrPlayersDataTable::SetNationality(p, ZrDbRowRef::FromRecord(nation));
        return ZrPlayerData(p);
    }
    static std::string Names(const std::vector<ZrPlayerData>& players)
    {
        std::string out;
        for (const ZrPlayerData& p : players)
            out += (out.empty() ? "" : ",") + SortUtf8(p.GetSurname());
        return out;
    }
    u32 m_uIds = 0;
};
} // namespace

TEST_F(PlayerSortingTest, EveryKindBothWays)
{
    const u32 nb = AddNation(u"Brandmark"), na = AddNation(u"Asterland"), nc = AddNation(u"Corvia");
    std::vector<ZrPlayerData> players = {
        Player(u"Ivo", u"Bram", 7, 66, nb, 2012), Player(u"Ada", u"Axel", 1, 64, nc, 2009),
        Player(u"Eli", u"Cole", 23, 99, na, 2014), Player(u"Ole", u"Dahl", 4, 65, nb, 2011)};
    const struct
    {
        u32 m_uKind;
        bool m_bFlag;
        const char* m_pOrder;
    } rows[] = {
        {PLAYER_SORT_NAME, true, "Axel,Cole,Bram,Dahl"},         // display names: Ada, Eli, Ivo, Ole
        {PLAYER_SORT_NAME, false, "Dahl,Bram,Cole,Axel"},
        {PLAYER_SORT_ROLE, true, "Axel,Dahl,Bram,Cole"},         // goalkeeper, central defender, midfielder, striker
        {PLAYER_SORT_ROLE, false, "Cole,Bram,Dahl,Axel"},
        {PLAYER_SORT_NATION, true, "Cole,Bram,Dahl,Axel"},       // Asterland, Brandmark x2, Corvia
        {PLAYER_SORT_JOIN_YEAR, true, "Cole,Bram,Dahl,Axel"},    // latest first
        {PLAYER_SORT_JOIN_YEAR, false, "Axel,Dahl,Bram,Cole"},
        {PLAYER_SORT_SHIRT_NUMBER, true, "Cole,Bram,Dahl,Axel"}, // highest first
        {PLAYER_SORT_SHIRT_NUMBER, false, "Axel,Dahl,Bram,Cole"},
        {77, true, "Axel,Cole,Bram,Dahl"},                       // unknown kinds sort by name
    };
    for (const auto& row : rows) {
        std::vector<ZrPlayerData> list = players;
        SortPlayerList(list, row.m_uKind, row.m_bFlag);
        if (row.m_uKind == PLAYER_SORT_NATION) {
            // The two Brandmark players tie: only the nations' order is fixed.
            EXPECT_EQ(SortUtf8(list.front().GetSurname()), "Cole");
            EXPECT_EQ(SortUtf8(list.back().GetSurname()), "Axel");
            continue;
        }
        EXPECT_EQ(Names(list), row.m_pOrder) << row.m_uKind << " " << row.m_bFlag;
    }
}

TEST_F(PlayerSortingTest, RatingsBestFirstWithTheFlagAndWorstFirstWithout)
{
    ASSERT_TRUE(ZrTestLoadSimulationConfig());
    std::vector<ZrPlayerData> players;
    for (u32 i = 0; i < 20; ++i) {
        players.push_back(Player(u"P", u"Q", u8(i + 1), 66));
        for (i32 s = 0; s < 16; ++s)
            players.back().SetAttribute(s, 0.05f + 0.045f * f32((i * 7) % 20), true);
    }
    for (bool flag : {true, false}) {
        std::vector<ZrPlayerData> list = players;
        SortPlayerList(list, PLAYER_SORT_RATING, flag);
        for (size_t i = 1; i < list.size(); ++i) {
            const f32 before = list[i - 1].GetBestRoleRating(0), after = list[i].GetBestRoleRating(0);
            EXPECT_TRUE(flag ? before >= after : before <= after) << i;
        }
        EXPECT_NE(list.front().GetBestRoleRating(0), list.back().GetBestRoleRating(0)) << "ratings differ";
    }
}

TEST_F(PlayerSortingTest, EdgeKeys)
{
    // Shirt number 0 below every other; a role outside the sixteen after every striker.
    std::vector<ZrPlayerData> list = {Player(u"A", u"Nine", 9, 99), Player(u"B", u"Zero", 0, 71),
                                      Player(u"C", u"One", 1, 64)};
    SortPlayerList(list, PLAYER_SORT_SHIRT_NUMBER, false);
    EXPECT_EQ(Names(list), "Zero,One,Nine");
    SortPlayerList(list, PLAYER_SORT_ROLE, true);
    EXPECT_EQ(Names(list), "One,Nine,Zero");

    // Names that differ only in case tie; nations do not.
    const ZrPlayerData lower = Player(u"abel", u"x", 1, 64), upper = Player(u"ABEL", u"X", 2, 64);
    EXPECT_FALSE(ComparePlayerNames(lower, upper));
    EXPECT_FALSE(ComparePlayerNames(upper, lower));
    const ZrPlayerData small = Player(u"a", u"s", 1, 64, AddNation(u"norland"));
    const ZrPlayerData big = Player(u"a", u"b", 1, 64, AddNation(u"Norland"));
    EXPECT_TRUE(ComparePlayerNations(big, small)) << "upper case before lower case";
    EXPECT_FALSE(ComparePlayerNations(small, big));

    // Empty and single lists stay as they are.
    for (u32 kind = 0; kind < 7; ++kind)
        for (bool flag : {true, false}) {
            std::vector<ZrPlayerData> none;
            SortPlayerList(none, kind, flag);
            EXPECT_TRUE(none.empty());
            std::vector<ZrPlayerData> one = {lower};
            SortPlayerList(one, kind, flag);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one[0], lower);
        }
}

TEST_F(PlayerSortingTest, RoleTableAndPositionIcons)
{
    const u32 pitch[] = {64, 81, 69, 65, 73, 101, 105, 82, 70, 66, 74, 102, 106, 98, 67, 99};
    for (i32 i = 0; i < 16; ++i)
        EXPECT_EQ(GetRoleSortOrder(pitch[i]), i) << pitch[i];
    for (u32 other : {0u, 63u, 68u, 100u, 107u, 255u}) {
        EXPECT_EQ(GetRoleSortOrder(other), 16) << other;
        EXPECT_EQ(GetRolePositionIcon(other), 0u) << other;
    }
    EXPECT_EQ(GetRolePositionIcon(64), 1u);
    EXPECT_EQ(GetRolePositionIcon(105), 2u);
    EXPECT_EQ(GetRolePositionIcon(98), 3u);
    EXPECT_EQ(GetRolePositionIcon(99), 4u);
    ZrSettings::SetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_ATTACKER", 9);
    EXPECT_EQ(GetRolePositionIcon(67), 9u);
    ZrSettings::SetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_ATTACKER", 4);
}

TEST_F(PlayerSortingTest, SquadsByCodeUnit)
{
    std::vector<ZrDbRowRef> squads = {ZrDbRowRef::FromRecord(AddSquad(u"eastport")),
                                      ZrDbRowRef::FromRecord(AddSquad(u"Westby")),
                                      ZrDbRowRef::FromRecord(AddSquad(u"Eastport"))};
    SortSquadsByName(squads);
    std::string names;
    for (const ZrDbRowRef& s : squads)
        names += SortUtf8(ZrSquadData(s.m_uRecord).GetName()) + ";";
    EXPECT_EQ(names, "Eastport;Westby;eastport;");
}
