// ZrPlayerStatsPanel tests: the player data array's order, the attributes array with its trends and hints, the history
// rows, the role and key-skill names and the psychology tab's frames and bars.
#include "screens/match/ZrPlayerStatsPanel.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
std::string StatsText(const ZrFlashValue& value)
{
    return value.GetType() == ZrFlashValue::TYPE_STRING ? ZrNarrow(value.GetString()).CStr() : "<not a string>";
}

class PlayerStatsDataTest : public ZrTestUserClub
{
protected:
    u32 AddHistory(u32 player, u32 squad, u32 year, i8 bought, u8 caps, u8 goals, u8 assists, f32 rating,
                   u32 division = 0)
    {
        using H = ZrPlayersHistoryDataTable;
        const ZrDbRowRef row = H::GetBound()->CreateRow();
        H::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(player));
        H::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        if (division)
            H::SetDivision(row.m_uRecord, ZrDbRowRef::FromRecord(division));
        H::SetYear(row.m_uRecord, year);
        H::SetBought(row.m_uRecord, bought);
        H::SetTotCaps(row.m_uRecord, caps);
        H::SetTotGoals(row.m_uRecord, goals);
        H::SetTotAssists(row.m_uRecord, assists);
        H::SetRating(row.m_uRecord, rating);
        return row.m_uRecord;
    }
};
} // namespace

TEST_F(PlayerStatsDataTest, ThePlayerDataArrayKeepsTheMoviesOrder)
{
    const u32 squad = AddSquad(u"Varnholm");
    const u32 record = AddClubPlayer(squad, 100);
    ZrPlayersDataTable::SetFirstName(record, ZrConstString16(u"Aldo"));
    ZrPlayersDataTable::SetSurname(record, ZrConstString16(u"Brenn"));
    ZrPlayersDataTable::SetFirstRole(record, 64);
    ZrPlayersDataTable::SetSecondRole(record, 65);
    ZrPlayersDataTable::SetShirtNumber(record, 12);
    ZrPlayerStatsPanel::Context context;
    context.m_uMoodIcon = 97;
    context.m_uInjuryIcon = 2;
    context.m_uCardIcon = 1;
    context.m_bOtherSquad = true;
    std::vector<ZrFlashValue> data;
    ZrPlayerStatsPanel::BuildPlayerData(ZrPlayerData(record), context, data);
    ASSERT_EQ(data.size(), ZrPlayerStatsPanel::PLAYER_DATA_COUNT);
    // Another club's player has no entity: booleans 3 and 5.
    EXPECT_TRUE(data[2].GetBool());
    EXPECT_FALSE(data[3].GetBool());
    EXPECT_TRUE(data[4].GetBool());
    EXPECT_FALSE(data[5].GetBool()) << "no nickname";
    EXPECT_EQ(StatsText(data[6]), "Aldo Brenn");
    EXPECT_EQ(StatsText(data[8]), "-") << "no town";
    EXPECT_EQ(data[10].GetNumber(), f32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_MAIN_GOALKEEPER")));
    EXPECT_EQ(StatsText(data[11]), "goalkeeper");
    EXPECT_EQ(data[12].GetNumber(), f32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_DEFENDER")));
    EXPECT_EQ(StatsText(data[13]), "centreBack");
    EXPECT_EQ(data[14].GetNumber(), f32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"))) << "no third role";
    EXPECT_EQ(StatsText(data[15]), "");
    EXPECT_EQ(data[18].GetNumber(), 97.0f);
    EXPECT_EQ(data[19].GetNumber(), 2.0f);
    EXPECT_EQ(data[20].GetNumber(), 1.0f);
    EXPECT_EQ(StatsText(data[21]), "12");
    EXPECT_TRUE(data[22].GetBool());
    // A walking player of the user's squad.
    context.m_bHasEntity = true;
    context.m_bOtherSquad = false;
    ZrPlayerStatsPanel::BuildPlayerData(ZrPlayerData(record), context, data);
    EXPECT_FALSE(data[2].GetBool());
    EXPECT_FALSE(data[4].GetBool());
    EXPECT_FALSE(data[22].GetBool());
}

namespace
{
struct StatsItemValues
{
    std::string m_strEffective;
    f32 m_fEffectiveTrend;
    std::string m_strValue;
    f32 m_fPotentialTrend;
};
StatsItemValues StatsItem(const std::vector<ZrFlashValue>& out, u32 item)
{
    return {StatsText(out[item * 4]), out[item * 4 + 1].GetNumber(), StatsText(out[item * 4 + 2]),
            out[item * 4 + 3].GetNumber()};
}
constexpr u32 STATS_FINISHING_ITEM = 5, STATS_SPEED_ITEM = 0;
} // namespace

// A player of another club (no entity): every hint cleared and no skill-at-maximum trend, whatever the skills manager
// would say; nothing modifies his values. A goalkeeper's finishing item reads his handling, another player's his
// finishing.
TEST_F(PlayerStatsDataTest, AnotherClubsPlayerHasNoHintsNorMaximumTrendAndAGoalkeepersFinishingShowsHisHandling)
{
    const u32 record = AddSquadPlayer(AddSquad(u"Ostrava"), 900);
    ZrPlayersDataTable::SetFirstRole(record, 64);
    const ZrPlayerData player(record);
    player.SetAttribute(5, 0.72f, true);
    player.SetAttribute(6, 0.31f, true);
    player.SetAttribute(0, 0.5f, true);
    ASSERT_EQ(ZrPlayerStatsPanel::StatItemSkill(STATS_FINISHING_ITEM), 6u);
    EXPECT_STREQ(ZrPlayerStatsPanel::StatItemName(STATS_FINISHING_ITEM), "partialFinishing");
    ZrPlayerStatsPanel::Skills skills;
    for (u32 k = 0; k < ZrPlayerStatsPanel::SKILL_KIND_COUNT; ++k) {
        skills.m_abAtMaximum[k] = true;
        skills.m_afModifier[k] = 0.5f;
    }
    std::vector<ZrFlashValue> out;
    ZrPlayerStatsPanel::Hints hints;
    hints.m_astrValue[3] = ZrString16(u"stale");
    hints.m_astrSecond[3] = ZrString16(u"stale");
    ZrPlayerStatsPanel::BuildAttributes(player, skills, out, hints);
    ASSERT_GE(out.size(), ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4 + 1);
    for (u32 item = 0; item < ZrPlayerStatsPanel::STAT_ITEM_COUNT; ++item) {
        const StatsItemValues values = StatsItem(out, item);
        EXPECT_NE(values.m_fPotentialTrend, 3.0f) << item;
        EXPECT_EQ(values.m_fEffectiveTrend, 0.0f) << item;
        EXPECT_EQ(values.m_strEffective, values.m_strValue) << item;
        EXPECT_TRUE(hints.m_astrValue[item].IsEmpty()) << item;
        EXPECT_TRUE(hints.m_astrSecond[item].IsEmpty()) << item;
    }
    EXPECT_EQ(StatsItem(out, STATS_FINISHING_ITEM).m_strValue, "72") << "the goalkeeper's handling";
    EXPECT_EQ(StatsItem(out, STATS_SPEED_ITEM).m_strValue, "50");
    EXPECT_EQ(StatsItem(out, STATS_SPEED_ITEM).m_fPotentialTrend, 0.0f) << "no offset: value and base agree";
    ZrPlayersDataTable::SetFirstRole(record, 66);
    ZrPlayerStatsPanel::BuildAttributes(player, skills, out, hints);
    EXPECT_EQ(StatsItem(out, STATS_FINISHING_ITEM).m_strValue, "31") << "a midfielder's finishing";
}

// A walking player of the user's squad: the entity's modifier lowers or raises the effective value, the skills
// manager's maximum gives trend 3, the user's offset raises the value over his base (trend 2); both hints are written.
TEST_F(PlayerStatsDataTest, AWalkingPlayersModifiersOffsetsAndMaximumGiveTheirTrendsAndHints)
{
    u32 squad = 0;
    MakeClub(0, &squad);
    const u32 record = AddClubPlayer(squad, 100);
    ZrPlayersDataTable::SetFirstRole(record, 66);
    const ZrPlayerData player(record);
    ASSERT_TRUE(player.GetUserPlayerData().GetRecord());
    player.SetAttribute(0, 0.5f, true);
    player.SetAttribute(6, 0.4f, true);
    player.SetAttribute(8, 0.6f, true);
    player.SetAttribute(8, 0.66f, false);
    ZrPlayerStatsPanel::Skills skills;
    skills.m_bHasEntity = true;
    skills.m_afModifier[0] = 0.5f;
    skills.m_afModifier[6] = 1.25f;
    skills.m_abAtMaximum[6] = true;
    std::vector<ZrFlashValue> out;
    ZrPlayerStatsPanel::Hints hints;
    ZrPlayerStatsPanel::BuildAttributes(player, skills, out, hints);
    ASSERT_GE(out.size(), ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4 + 1);
    const StatsItemValues speed = StatsItem(out, STATS_SPEED_ITEM);
    EXPECT_EQ(speed.m_strEffective, "25");
    EXPECT_EQ(speed.m_fEffectiveTrend, 1.0f) << "lower";
    EXPECT_EQ(speed.m_strValue, "50");
    const StatsItemValues finishing = StatsItem(out, STATS_FINISHING_ITEM);
    EXPECT_EQ(finishing.m_strEffective, "50");
    EXPECT_EQ(finishing.m_fEffectiveTrend, 2.0f) << "higher";
    EXPECT_EQ(finishing.m_fPotentialTrend, 3.0f) << "at its maximum";
    const StatsItemValues passing = StatsItem(out, 9);
    ASSERT_EQ(ZrPlayerStatsPanel::StatItemSkill(9), 8u);
    EXPECT_EQ(passing.m_strValue, "66");
    EXPECT_EQ(passing.m_fPotentialTrend, 2.0f) << "above his base";
    // The hints name the value and base, and the effective value.
    const std::string second = ZrNarrow(hints.m_astrSecond[9]).CStr();
    EXPECT_NE(second.find(" : 66 (60)"), std::string::npos) << second;
    const std::string value = ZrNarrow(hints.m_astrValue[STATS_FINISHING_ITEM]).CStr();
    EXPECT_NE(value.find(": 50"), std::string::npos) << value;
    // The best role rating as a fraction follows the items.
    EXPECT_EQ(out[ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4].GetType(), ZrFlashValue::TYPE_NUMBER);
    for (size_t i = ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4 + 1; i < out.size(); ++i)
        EXPECT_FALSE(StatsText(out[i]).empty()) << "a key skill's name at " << i;
}

TEST_F(PlayerStatsDataTest, RecordsOfOneSeasonAndSquadAreSummedAndAnUncountedRowAveragesToZero)
{
    const u32 home = AddSquad(u"Varnholm");
    const u32 away = AddSquad(u"Ostrava");
    const u32 player = AddClubPlayer(home, 100);
    const u32 other = AddClubPlayer(home, 101);
    // Out of order: the rows follow year, market and squad.
    AddHistory(player, away, 2028, 0, 0, 0, 0, 0.0f);
    AddHistory(player, home, 2027, 0, 10, 3, 1, 6.0f, AddDivision());
    AddHistory(player, home, 2027, 0, 5, 2, 2, 7.0f, AddDivision());
    AddHistory(player, home, 2027, 0, 0, 0, 0, 0.0f, AddDivision());
    AddHistory(other, home, 2027, 0, 30, 9, 9, 9.0f);
    AddHistory(player, home, 2028, 2, 4, 1, 0, 5.5f);
    const auto rows = ZrPlayerStatsPanel::BuildHistory(ZrPlayerData(player));
    ASSERT_EQ(rows.size(), 3u);
    const auto text = [](const ZrString16& s) { return std::string(ZrNarrow(s).CStr()); };
    EXPECT_EQ(text(rows[0][0]), "2027/2028 ");
    EXPECT_EQ(text(rows[0][1]), "Varnholm");
    EXPECT_EQ(text(rows[0][2]), "15");
    EXPECT_EQ(text(rows[0][3]), "3");
    EXPECT_EQ(text(rows[0][4]), "5");
    EXPECT_EQ(text(rows[0][5]), "6.50") << "averaged over the two records with caps";
    // 2028: market 0 (the move to Ostrava) before market 2.
    EXPECT_EQ(text(rows[1][1]), "Ostrava");
    EXPECT_EQ(text(rows[1][5]), "0.00") << "no record with caps: no division by zero";
    EXPECT_EQ(text(rows[2][1]), "Varnholm");
    // Market 2 adds the winter market's text (empty by default, filled where the language texts were read).
    EXPECT_EQ(text(rows[2][0]), "2028/2029 " + text(ZrSettings::GetString16Unsafe("ZR_GUI_BOUGHT_IN_WINTER_MARKET")));
    EXPECT_EQ(text(rows[2][5]), "5.50");
}

TEST(PlayerStatsNames, EveryKeySkillHasItsOwnNameAndTheRolesTheirsAndTheirIcons)
{
    std::set<std::string> names;
    for (u32 code = 19; code <= 34; ++code) {
        const std::string name = ZrPlayerStatsPanel::KeySkillName(code);
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_TRUE(names.insert(name).second) << code << " repeats " << name;
    }
    EXPECT_STREQ(ZrPlayerStatsPanel::KeySkillName(24), "handling");
    EXPECT_STREQ(ZrPlayerStatsPanel::KeySkillName(25), "finishing");
    EXPECT_STREQ(ZrPlayerStatsPanel::KeySkillName(22), "strenght");
    EXPECT_STREQ(ZrPlayerStatsPanel::KeySkillName(18), "");
    EXPECT_STREQ(ZrPlayerStatsPanel::KeySkillName(35), "");
    const u32 codes[] = {64, 81, 69, 65, 73, 101, 105, 82, 70, 66, 74, 102, 106, 98, 67, 99};
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(ZrPlayerStatsPanel::RoleCodeOfIndex(i), codes[i]);
        EXPECT_STRNE(ZrPlayerStatsPanel::RoleName(codes[i]), "");
    }
    EXPECT_EQ(ZrPlayerStatsPanel::RoleCodeOfIndex(16), 0u);
    EXPECT_STREQ(ZrPlayerStatsPanel::RoleName(46), "");
    EXPECT_EQ(ZrPlayerStatsPanel::RolePositionIcon(99, true), 8u);
    EXPECT_EQ(ZrPlayerStatsPanel::RolePositionIcon(99, false), 4u);
    EXPECT_EQ(ZrPlayerStatsPanel::RolePositionIcon(82, true), 7u);
    EXPECT_EQ(ZrPlayerStatsPanel::RolePositionIcon(46, true), 0u);
    u32 words[4] = {7, 65, 66, 67};
    EXPECT_TRUE(ZrPlayerStatsPanel::RemoveRole(words, 65));
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[1], 66u);
    EXPECT_EQ(words[2], 67u);
    EXPECT_EQ(words[3], 46u);
    EXPECT_FALSE(ZrPlayerStatsPanel::RemoveRole(words, 99));
    EXPECT_FALSE(ZrPlayerStatsPanel::RemoveRole(words, 7)) << "word 0 holds no role";
}

TEST(PlayerStatsPsychology, FactorsShowTheirFramesAndVicesTheirBarStates)
{
    const f32 thresholds[3] = {0.25f, 0.5f, 0.75f};
    const std::pair<f32, u32> frames[] = {{0.0f, 1},  {0.25f, 1}, {0.26f, 2}, {-0.26f, 5}, {-0.25f, 1},
                                          {0.5f, 2},  {0.51f, 3}, {0.76f, 4}, {-0.6f, 6},  {-1.0f, 7}};
    for (const auto& [factor, frame] : frames)
        EXPECT_EQ(ZrPlayerStatsPanel::FactorFrame(factor, thresholds), frame) << factor;
    // A bar of states 0 to 10: the middle, the ends, floors below the middle and ceilings above it.
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(0.5f, 0, 10), 5u);
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(0.0f, 0, 10), 0u);
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(1.0f, 0, 10), 9u);
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(0.44f, 0, 10), 3u);
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(0.56f, 0, 10), 6u);
    EXPECT_EQ(ZrPlayerStatsPanel::ViceBarState(0.0f, 2, 10), 2u) << "clamped to the lowest state";
    EXPECT_EQ(std::string(ZrNarrow(ZrPlayerStatsPanel::Tenths(15)).CStr()), "+1.5");
    EXPECT_EQ(std::string(ZrNarrow(ZrPlayerStatsPanel::Tenths(-3)).CStr()), "-0.3");
    EXPECT_EQ(std::string(ZrNarrow(ZrPlayerStatsPanel::Tenths(0)).CStr()), "0.0");
}
