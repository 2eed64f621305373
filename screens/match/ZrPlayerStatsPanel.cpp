// ZrPlayerStatsPanel: the statistics screen's arrays and tables from the career data.
#include "screens/match/ZrPlayerStatsPanel.h"

#include "career/managers/ZrSkillsManager.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "db/ZrDbRowRef.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
struct StatsRole
{
    u32 m_uCode;
    const char* m_pName;
    u32 m_uLine; // 1 goalkeeper, 2 defender, 3 midfielder, 4 attacker
};
const StatsRole STATS_ROLES[] = {
    {64, "goalkeeper", 1},         {65, "centreBack", 2},          {69, "leftBack", 2},
    {73, "rightBack", 2},          {81, "sweeper", 2},             {101, "leftWingBack", 2},
    {105, "rightWingBack", 2},     {66, "centreMidfielder", 3},    {70, "leftMidfielder", 3},
    {74, "rightMidfielder", 3},    {82, "defensiveMidfielder", 3}, {98, "attackingMidfielder", 3},
    {102, "leftWing", 3},          {106, "rightWing", 3},          {67, "centreForward", 4},
    {99, "striker", 4},
};

const StatsRole* StatsFindRole(u32 role)
{
    for (const StatsRole& entry : STATS_ROLES)
        if (entry.m_uCode == role)
            return &entry;
    return nullptr;
}

ZrFlashValue StatsString(const ZrStringBase16& text)
{
    ZrFlashValue value;
    value.SetString(text);
    return value;
}

ZrFlashValue StatsNumber(f32 number)
{
    ZrFlashValue value;
    value.SetNumber(number);
    return value;
}

ZrFlashValue StatsBool(bool flag)
{
    ZrFlashValue value;
    value.SetBool(flag);
    return value;
}

ZrString16 StatsDecimal(u32 number)
{
    return ZrString16(u"%1").Arg(number);
}
} // namespace

const char* ZrPlayerStatsPanel::RoleName(u32 role)
{
    const StatsRole* entry = StatsFindRole(role);
    return entry ? entry->m_pName : "";
}

u32 ZrPlayerStatsPanel::RolePositionIcon(u32 role, bool first)
{
    const StatsRole* entry = StatsFindRole(role);
    if (!entry)
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    const char* const PLAIN[] = {"ZR_GUI_MI_PLAYER_POSITION_GOALKEEPER", "ZR_GUI_MI_PLAYER_POSITION_DEFENDER",
                                 "ZR_GUI_MI_PLAYER_POSITION_MIDFIELDER", "ZR_GUI_MI_PLAYER_POSITION_ATTACKER"};
    const char* const MAIN[] = {"ZR_GUI_MI_PLAYER_POSITION_MAIN_GOALKEEPER", "ZR_GUI_MI_PLAYER_POSITION_MAIN_DEFENDER",
                                "ZR_GUI_MI_PLAYER_POSITION_MAIN_MIDFIELDER", "ZR_GUI_MI_PLAYER_POSITION_MAIN_ATTACKER"};
    return ZrSettings::GetUintUnsafe((first ? MAIN : PLAIN)[entry->m_uLine - 1]);
}

u32 ZrPlayerStatsPanel::RoleCodeOfIndex(u32 index)
{
    const u32 CODES[] = {64, 81, 69, 65, 73, 101, 105, 82, 70, 66, 74, 102, 106, 98, 67, 99};
    return index < 16 ? CODES[index] : 0;
}

bool ZrPlayerStatsPanel::RemoveRole(u32 words[4], u32 role)
{
    for (u32 i = 1; i <= 3; ++i) {
        if (words[i] != role)
            continue;
        for (u32 j = i; j < 3; ++j)
            words[j] = words[j + 1];
        words[3] = 46;
        return true;
    }
    return false;
}

const char* ZrPlayerStatsPanel::KeySkillName(u32 code)
{
    // Each skill column its own name: the movie's names, "strenght" as it spells it.
    const char* const NAMES[] = {"speed",     "stamina",  "jumping",  "strenght",    "integrity",  "handling",
                                 "finishing", "freeKicks", "passing", "marking",     "dribbling",  "positioning",
                                 "creativity", "leadership", "determination", "teamWork"};
    return code >= 19 && code <= 34 ? NAMES[code - 19] : "";
}

namespace
{
struct StatsItem
{
    const char* m_pName;
    u32 m_uSkill;
};
const StatsItem STATS_ITEMS[ZrPlayerStatsPanel::STAT_ITEM_COUNT] = {
    {"partialSpeed", 0},         {"partialStrenght", 3},      {"partialStamina", 1},
    {"partialJumping", 2},       {"partialIntegrity", 4},     {"partialFinishing", 6},
    {"partialFreeKicks", 7},     {"partialDribbling", 10},    {"partialMarking", 9},
    {"partialPassing", 8},       {"attributeCompetitiveness", 14}, {"attributeCreativity", 12},
    {"attributeLeadership", 13}, {"attributePositioning", 11}, {"attributeTeamWork", 15},
};

// A hint text without its last character (the placeholder's end the hints replace).
ZrString16 StatsHintHead(const ZrStringBase16& text)
{
    const ZrString16 whole(text);
    return whole.Length() ? whole.Left(whole.Length() - 1) : whole;
}

ZrString16 StatsSigned(i32 value)
{
    return value < 0 ? ZrString16(u"-%1").Arg(u32(-i64(value))) : ZrString16(u"%1").Arg(u32(value));
}
} // namespace

const char* ZrPlayerStatsPanel::StatItemName(u32 item)
{
    return item < STAT_ITEM_COUNT ? STATS_ITEMS[item].m_pName : "";
}

u32 ZrPlayerStatsPanel::StatItemSkill(u32 item)
{
    return item < STAT_ITEM_COUNT ? STATS_ITEMS[item].m_uSkill : 0;
}

const char* ZrPlayerStatsPanel::FinishingNameTextId(const ZrPlayerData& player)
{
    return player.IsFirstRoleGoalkeeper() ? "ZR_GUI_PLAYER_STATS_HANDLING" : "ZR_GUI_PLAYER_STATS_FINISHING";
}

void ZrPlayerStatsPanel::BuildAttributes(const ZrPlayerData& player, const Skills& skills,
                                         std::vector<ZrFlashValue>& out, Hints& hints)
{
    out.clear();
    out.reserve(STAT_ITEM_COUNT * 4 + 6);
    const bool goalkeeper = player.IsFirstRoleGoalkeeper();
    for (u32 item = 0; item < STAT_ITEM_COUNT; ++item) {
        u32 k = STATS_ITEMS[item].m_uSkill;
        if (goalkeeper && k == 6)
            k = 5;
        const i32 a = i32(player.GetAttribute(i32(k), true, false));
        const i32 b = i32(player.GetAttribute(i32(k), false, false));
        // Without an entity nothing modifies his skills: the effective value is the value.
        const f32 modifier = skills.m_bHasEntity ? skills.m_afModifier[k] : 1.0f;
        const i32 e = i32(std::clamp(f32(b) * modifier, 0.0f, 100.0f));
        const u32 effectiveTrend = e == b ? 0u : (e > b ? 2u : 1u);
        const i32 p =
            i32(std::ceil(100.0f * ZrSkillsManager::GetSkillMaximumValue(player.GetAttribute(i32(k), true, true)) -
                          0.5f));
        const i32 d = b - a;
        u32 potentialTrend = d >= 1 ? 2u : (d == 0 ? 0u : 1u);
        if (skills.m_bHasEntity && skills.m_abAtMaximum[k])
            potentialTrend = 3;
        out.push_back(StatsString(StatsSigned(e)));
        out.push_back(StatsNumber(f32(effectiveTrend)));
        out.push_back(StatsString(StatsSigned(b)));
        out.push_back(StatsNumber(f32(potentialTrend)));
        if (!skills.m_bHasEntity) {
            hints.m_astrValue[item] = ZrString16();
            hints.m_astrSecond[item] = ZrString16();
            continue;
        }
        // Built by appending: a placeholder of an inserted text is not filled again.
        ZrString16 second = StatsHintHead(g_kGuiPlayerstatsPotentialValueHintText);
        second.Append(u" : ");
        second.Append(StatsSigned(b));
        second.Append(u" (");
        second.Append(StatsSigned(a));
        second.Append(u")\n");
        if (p == b)
            second.Append(ZrString16(g_kGuiPlayerstatsPotentialHintMaxText).Arg(ZrString16(u"+%1").Arg(StatsSigned(d))));
        else if (d < 0)
            second.Append(ZrString16(g_kGuiPlayerstatsPotentialHintIncText).Arg(StatsSigned(d)));
        else if (d > 0)
            second.Append(ZrString16(g_kGuiPlayerstatsPotentialHintDecText)
                              .Arg(ZrString16(u"+%1").Arg(StatsSigned(p - a)))
                              .Arg(ZrString16(u" %1").Arg(StatsSigned(d))));
        hints.m_astrSecond[item] = second;
        const i32 tenths = i32(std::lround((modifier - 1.0f) * 1000.0f));
        ZrString16 value = ZrString16(StatsHintHead(g_kGuiPlayerstatsEffectiveValueHintText)).Arg(Tenths(tenths));
        value.Append(u": ");
        value.Append(StatsSigned(e));
        if (tenths != 0)
            for (u32 m = 1; m <= 7; ++m) {
                const ZrString8 key = ZrString8("ZR_GUI_PLAYERSTATS_MODIFIER%1").Arg(m);
                const ZrString16 text =
                    ZrSettings::Find(key.CStr()) ? ZrSettings::GetString16Unsafe(key.CStr()) : ZrString16();
                if (text.IsEmpty())
                    continue;
                if (m < 7)
                    value.Append(u"\n");
                value.Append(text.Arg(Tenths(tenths)));
            }
        hints.m_astrValue[item] = value;
    }
    const u32 role = player.GetFirstRole();
    out.push_back(StatsNumber(role ? player.GetBestRoleRating(0) : 1.0f));
    for (u32 i = 0; i < 5; ++i) {
        u32 column = 0, weight = 0;
        if (ZrPlayerData::GetRoleCriterion(role, i, &column, &weight) && column >= 19 && column <= 34)
            out.push_back(StatsString(ZrString16().FromUtf8(KeySkillName(column))));
    }
}

void ZrPlayerStatsPanel::BuildPlayerData(const ZrPlayerData& player, const Context& context,
                                         std::vector<ZrFlashValue>& out)
{
    out.clear();
    out.reserve(PLAYER_DATA_COUNT);
    const u32 record = player.GetRecord();
    out.push_back(StatsString(player.GetDisplayName()));
    out.push_back(StatsNumber(player.GetBestRoleRating(0)));
    out.push_back(StatsBool(!context.m_bHasEntity));
    out.push_back(StatsBool(context.m_bPsychologyLocked));
    out.push_back(StatsBool(!context.m_bHasEntity));
    out.push_back(StatsBool(player.HasNickName()));
    const ZrString16 first = player.GetFirstName();
    const ZrString16 surname = player.GetSurname();
    ZrString16 full = first;
    if (!first.IsEmpty() && !surname.IsEmpty())
        full = ZrString16(u"%1 %2").Arg(first).Arg(surname);
    else if (first.IsEmpty())
        full = surname;
    out.push_back(StatsString(full));
    const ZrDbRowRef nation = record ? ZrPlayersDataTable::GetNationality(record) : ZrDbRowRef();
    out.push_back(StatsString(nation.IsEmpty() ? ZrString16()
                                               : LocalizeText(ZrNationsDataTable::GetInterfaceName(nation.m_uRecord))));
    const ZrDbRowRef town = record ? ZrPlayersDataTable::GetBirthPlace(record) : ZrDbRowRef();
    out.push_back(StatsString(town.IsEmpty() ? ZrString16(u"-") : ZrTownsDataTable::GetName(town.m_uRecord)));
    const u32 foot = player.GetPreferredFoot();
    out.push_back(StatsString(ZrPlayerData::GetPreferredFootLabel(foot)));
    for (u32 i = 0; i < 4; ++i) {
        const u32 role = player.GetRole(i);
        out.push_back(StatsNumber(f32(RolePositionIcon(role, i == 0))));
        {
            ZrString16 name;
            name.FromString8(ZrConstString8(RoleName(role)));
            out.push_back(StatsString(name));
        }
    }
    out.push_back(StatsNumber(f32(context.m_uMoodIcon)));
    out.push_back(StatsNumber(f32(context.m_uInjuryIcon)));
    out.push_back(StatsNumber(f32(context.m_uCardIcon)));
    out.push_back(StatsString(StatsDecimal(player.GetShirtNumber())));
    out.push_back(StatsBool(context.m_bOtherSquad));
    out.push_back(StatsString(ZrPlayerData::GetRoleAltLabel(player.GetFirstRole())));
}

std::vector<ZrPlayerStatsPanel::HistoryRow> ZrPlayerStatsPanel::BuildHistory(const ZrPlayerData& player)
{
    using H = ZrPlayersHistoryDataTable;
    std::vector<HistoryRow> rows;
    const ZrDataTable* table = H::GetBound();
    if (!table || player.IsNull())
        return rows;
    struct Record
    {
        u32 m_uYear, m_uBought, m_uSquad, m_uDivision, m_uRecord;
    };
    std::vector<Record> records;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.IsEmpty() || H::GetPlayer(row.m_uRecord).m_uRecord != player.GetRecord())
            continue;
        const u32 r = row.m_uRecord;
        records.push_back({H::GetYear(r), u32(u8(H::GetBought(r))), H::GetSquad(r).m_uRecord,
                           H::GetDivision(r).m_uRecord, r});
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::tie(a.m_uYear, a.m_uBought, a.m_uSquad, a.m_uDivision) <
               std::tie(b.m_uYear, b.m_uBought, b.m_uSquad, b.m_uDivision);
    });
    for (size_t i = 0; i < records.size();) {
        const Record& head = records[i];
        u32 caps = 0, assists = 0, goals = 0, counted = 0;
        f32 rating = 0.0f;
        size_t j = i;
        for (; j < records.size() && records[j].m_uYear == head.m_uYear && records[j].m_uSquad == head.m_uSquad; ++j) {
            const u32 r = records[j].m_uRecord;
            caps += H::GetTotCaps(r);
            assists += H::GetTotAssists(r);
            goals += H::GetTotGoals(r);
            rating += H::GetRating(r);
            if (H::GetTotCaps(r) > 0)
                ++counted;
        }
        HistoryRow row;
        const ZrString16 market = head.m_uBought == 1 ? ZrSettings::GetString16Unsafe("ZR_GUI_BOUGHT_IN_SUMMER_MARKET")
                                  : head.m_uBought == 2
                                      ? ZrSettings::GetString16Unsafe("ZR_GUI_BOUGHT_IN_WINTER_MARKET")
                                      : ZrString16();
        row[0] = ZrString16(u"%1/%2 %3").Arg(head.m_uYear).Arg(head.m_uYear + 1).Arg(market);
        row[1] = head.m_uSquad ? ZrSquadsDataTable::GetName(head.m_uSquad) : ZrString16();
        row[2] = StatsDecimal(caps);
        row[3] = StatsDecimal(assists);
        row[4] = StatsDecimal(goals);
        // A row without a counted record has no average: it shows 0.
        const f32 average = counted ? rating / f32(counted) : 0.0f;
        const u32 hundredths = u32(std::lround(std::max(average, 0.0f) * 100.0f));
        row[5] = ZrString16(u"%1.%2").Arg(hundredths / 100u).Arg(hundredths % 100u, 2, 10, u'0');
        rows.push_back(row);
        i = j;
    }
    return rows;
}

u32 ZrPlayerStatsPanel::FactorFrame(f32 factor, const f32 thresholds[3])
{
    const f32 a = std::fabs(factor);
    if (!(a > thresholds[0]))
        return 1;
    for (i32 i = 2; i >= 0; --i)
        if (a > thresholds[i])
            return u32(i) + (factor > 0.0f ? 2u : 5u);
    return 1;
}

u32 ZrPlayerStatsPanel::ViceBarState(f32 v, u32 lowest, u32 highest)
{
    const f32 n = f32(highest);
    const f32 scaled = (n - 1.0f) * v;
    const f32 state = v < 0.5f ? std::floor(scaled) : std::ceil(scaled);
    return u32(std::clamp(state, f32(lowest), f32(std::max(lowest, highest))));
}

ZrString16 ZrPlayerStatsPanel::Tenths(i32 tenths)
{
    if (tenths == 0)
        return ZrString16(u"0.0");
    const u32 size = u32(tenths < 0 ? -i64(tenths) : i64(tenths));
    return ZrString16(u"%1%2.%3").Arg(tenths < 0 ? u"-" : u"+").Arg(size / 10u).Arg(size % 10u);
}
