// ZrWorldWriter: one row writer over the engine's values; columns are found by name once per row, since the writer
// runs once per build and a wrong name must fail loudly rather than write elsewhere.
#include "tools/world/ZrWorldWriter.h"

#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "io/ZrMemStream.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/ZrLogger.h"
#include "core/ZrSettingsLoader.h"
#include "db/ZrDb.h"
#include "db/ZrDbRowRef.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <string>
#include <vector>

namespace
{
class RowWriter
{
public:
    RowWriter(ZrDb* db, const char* table, bool* ok) : m_pOk(ok)
    {
        i32 index = db->FindTable(table);
        m_pTable = index >= 0 ? db->GetTable(u32(index)) : nullptr;
        if (!m_pTable)
            Fail(table, "", "table missing");
    }

    // Writes to a record made before.
    void At(u32 record) { m_uRecord = record; }

    // Starts a new record; its address, 0 on failure.
    u32 New()
    {
        ZrDbRowRef row;
        m_uRecord = 0;
        if (*m_pOk && !m_pTable->NewRecord(&row))
            Fail(m_pTable->GetName(), "", "no record could be made");
        else if (*m_pOk)
            m_uRecord = row.m_uRecord;
        return m_uRecord;
    }

    void Uint(const char* column, u64 value)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetUint(value), column);
    }
    void Int(const char* column, i64 value)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetInt(value), column);
    }
    void Float(const char* column, f32 value)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetFloat(value), column);
    }
    void Record(const char* column, u32 record)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetRecord(record), column);
    }
    // Texts must fit whole: a cut name would be a different name.
    void Text(const char* column, const std::u16string& text)
    {
        ZrDbValue v;
        bool bound = Bind(column, &v);
        Check(bound && text.size() <= ZrDbValue::GetCapacity(v.GetColumn()) &&
                  v.SetText16(text.c_str(), u32(text.size())),
              column);
    }
    // 8-bit fixed labels; the description allows ASCII only there.
    void Label8(const char* column, const std::u16string& text)
    {
        std::string narrow(text.begin(), text.end());
        ZrDbValue v;
        bool bound = Bind(column, &v);
        Check(bound && narrow.size() <= ZrDbValue::GetCapacity(v.GetColumn()) &&
                  v.SetText8(narrow.c_str(), u32(narrow.size())),
              column);
    }
    void Year(const char* column, u32 year)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetYear(year), column);
    }
    // Binary blocks must fit whole, as texts.
    void Bytes(const char* column, const u8* bytes, u32 count)
    {
        ZrDbValue v;
        bool bound = Bind(column, &v);
        Check(bound && count <= ZrDbValue::GetCapacity(v.GetColumn()) && v.SetBytes(bytes, count), column);
    }
    void Date(const char* column, u32 year, u32 month, u32 day)
    {
        ZrDbValue v;
        Check(Bind(column, &v) && v.SetDate(year, month, day, 0, 0, 0), column);
    }

private:
    bool Bind(const char* column, ZrDbValue* v)
    {
        if (!*m_pOk || !m_uRecord)
            return false;
        i32 c = m_pTable->FindColumn(column);
        if (c < 0)
            return false;
        v->BindRecord(m_uRecord, m_pTable->GetColumn(u32(c)));
        return true;
    }

    void Check(bool written, const char* column)
    {
        if (!written && *m_pOk)
            Fail(m_pTable->GetName(), column, "the value could not be written");
    }

    void Fail(const char* table, const char* column, const char* why)
    {
        ZR_LOG_ERROR("World writer: table \"%s\" column \"%s\": %s\n", table, column, why);
        *m_pOk = false;
    }

    ZrDbTable* m_pTable = nullptr;
    u32 m_uRecord = 0;
    bool* m_pOk;
};

const char* const s_apNameTables[ZrWorld::NAMES_COUNT] = {
    "PlayersNames", "PlayersSurnames", "CoachesNames", "CoachesSurnames", "RefereesNames", "RefereesSurnames",
};

const char* const s_apSkillColumns[ZrWorldPlayer::SKILL_COUNT] = {
    "iSpeed",   "iStamina", "iAerialAbility", "iStrength",   "iIntegrity",  "iHandling",      "iFinishing",
    "iFreeKicks", "iPassing", "iMarking",     "iDribbling",  "iPositioning", "iCreativity",   "iLeadership",
    "iDetermination", "iTeamWork",
};

const char* const s_apTraitColumns[ZrWorldPlayer::TRAIT_COUNT] = {
    "iOpenness", "iConscientiousness", "iExtroversion", "iAgreeableness", "iNeuroticism",
};

const char* const s_apRoleColumns[4] = {"eFirstRole", "eSecondRole", "eThirdRole", "eFourthRole"};

// The three personality traits of a player, one of each group (vice-related 1..24, relationships 26..41,
// professional 43..62), taken from the bits his head was drawn with so that no draw of the generator moves: every
// trait of a group, BOOZER and TEETOTAL among them, goes to about the same share of the players.
void PersonalityTraits(const ZrWorldPlayer& p, u8 out[3])
{
    out[0] = u8(1 + (p.m_uTraitBits >> 8) % 24);
    out[1] = u8(26 + (p.m_uTraitBits >> 24) % 16);
    out[2] = u8(43 + (p.m_uTraitBits >> 40) % 20);
}

constexpr u32 SEASON_START_MONTH = 7;
constexpr u32 SEASON_START_DAY = 1;

const char* const s_apBehaviorColumns[5] = {
    "uBadBehaTypeViolence", "uBadBehaTypeLateness", "uBadBehaTypeMiss", "uBadBehaTypeNoCare",
    "uBadBehaTypeNoRespect",
};

std::u16string FullName(const ZrWorldPerson& person)
{
    return person.m_strFirstName + u" " + person.m_strSurname;
}

const char* const s_apSetPieceColumns[ZrWorldFormation::SET_PIECES] = {
    "uCentralFreeKicksTaker",   "uLeftFreeKicksTaker",     "uRightFreeKicksTaker",   "uLeftDefenseThrowInTaker",
    "uRightDefenseThrowInTaker", "uLeftAttackThrowInTaker", "uRightAttackThrowInTaker", "uLeftCornerKicksTaker",
    "uRightCornerKicksTaker",   "uPenaltyKicksTaker",      "uCaptain",
};

// Tactics codes belong to the match; formations start with middle values and no targets (18 is no position).
constexpr i64 MENTALITY_NORMAL = 3, TACKLING_NORMAL = 3;
constexpr u64 NO_POSITION = 18;

const char* const s_apKitColumns[4] = {"uKit1", "uKit1G", "uKit2", "uKit2G"};

// Each league plays one round of home and away matches among its squads, in one group; cups draw theirs later.
constexpr u32 LEAGUE_START_WEEK = 32;

// Round names are language keys: a round-robin round's names its match day by its "%1"; a cup round's is a stage
// name without a number, since the competitions screen fills a cup round's placeholder with 0.
constexpr const char16_t* MATCH_DAY_NAME = u"@ZR_DATABASE_MATCH_DAY_NAME";

void WriteLeagueRounds(const ZrWorld& world, const std::vector<u32>& divisions, ZrDb* db, bool* ok)
{
    RowWriter round(db, "Rounds", ok);
    RowWriter group(db, "Groups", ok);
    for (size_t v = 0; v < world.m_vDivisions.size(); ++v) {
        const ZrWorldDivision& division = world.m_vDivisions[v];
        if (division.m_eType != ZrWorldDivision::TYPE_LEAGUE)
            continue;
        const ZrWorldCompetition& c = *division.m_pCompetition;
        u32 n = u32(division.m_vSquads.size());
        u32 roundRecord = round.New();
        round.Text("strName", c.m_strName);
        round.Text("strInterfaceName", MATCH_DAY_NAME);
        round.Uint("uTotFixtures", n > 1 ? 2 * (n - 1) : 0);
        round.Uint("uTotMatch", n * (n > 1 ? n - 1 : 0));
        round.Record("pDivision", divisions[v]);
        round.Uint("uStartWeek", LEAGUE_START_WEEK);
        round.Uint("bActiveRound", 1);
        round.Float("fObjectiveImportance", c.m_fImportance);
        group.New();
        group.Text("strName", c.m_strName);
        group.Uint("uTotSquads", n);
        group.Record("pRound", roundRecord);
        group.Float("fObjectiveImportance", c.m_fImportance);
    }
}

// Cups: one Cups row per cup, named as the game looks it up (the division's localised name), the DivisionsCups rows
// of the leagues that feed it, and the rounds and groups its draw fills. A national cup seeds its first league and
// the best of its second into 16 ties of two rounds, as the default group index settings need, when the two leagues
// hold enough squads; otherwise it draws its first league alone into a power-of-two knock-out. The continental cup
// draws groups of three from three pots, then its group winners play a knock-out.
constexpr u32 CUP_START_WEEK = 36;
constexpr u32 CONTINENTAL_START_WEEK = 38;
constexpr u32 CUP_DRAW_GROUPS = 16;
constexpr u32 CUP_SEEDS_TWO_FEEDERS = 2 * CUP_DRAW_GROUPS;
constexpr u32 CONTINENTAL_GROUP_SQUADS = 3;
constexpr u32 CONTINENTAL_GROUP_MATCHES = 6;

struct CupRound
{
    u32 m_uGroups;
    u32 m_uSquadsPerGroup;
    u32 m_uMatchesPerGroup;
};

struct CupPlan
{
    u32 m_uSeeds = 0;
    u32 m_uRandomPot = 0;
    std::vector<u32> m_vFeeders; // indexes into ZrWorld::m_vDivisions, strongest first
    std::vector<u32> m_vTeamsPerFeeder;
    std::vector<CupRound> m_vRounds;
    u32 m_uStartWeek = CUP_START_WEEK;
};

// Ties of two squads from groups groups down to the final.
void AddKnockOutRounds(u32 groups, CupPlan* plan)
{
    for (; groups >= 1; groups /= 2)
        plan->m_vRounds.push_back({groups, 2, 1});
}

// The stage a cup round is, by its ties: a group stage, the final and the rounds before it, or a qualifying round
// when the next round has as many ties.
std::u16string CupRoundName(const CupPlan& plan, u32 r)
{
    const CupRound& stage = plan.m_vRounds[r];
    if (stage.m_uMatchesPerGroup > 2)
        return u"@ZR_DATABASE_GROUP_STAGE_NAME";
    if (r + 1 < plan.m_vRounds.size() && plan.m_vRounds[r + 1].m_uGroups == stage.m_uGroups)
        return u"@ZR_DATABASE_QUALIFYING_ROUND_NAME";
    switch (stage.m_uGroups) {
    case 1:
        return u"@ZR_DATABASE_FINAL_NAME";
    case 2:
        return u"@ZR_DATABASE_SEMI_FINALS_NAME";
    case 4:
        return u"@ZR_DATABASE_QUARTER_FINALS_NAME";
    case 8:
        return u"@ZR_DATABASE_LAST_16_NAME";
    case 16:
        return u"@ZR_DATABASE_LAST_32_NAME";
    default:
        return u"@ZR_DATABASE_KNOCKOUT_ROUND_NAME";
    }
}

CupPlan PlanNationalCup(const ZrWorld& world, u32 nation)
{
    CupPlan plan;
    for (u32 v = 0; v < world.m_vDivisions.size(); ++v) {
        const ZrWorldDivision& d = world.m_vDivisions[v];
        if (d.m_eType == ZrWorldDivision::TYPE_LEAGUE && d.m_uNation == nation && plan.m_vFeeders.size() < 2)
            plan.m_vFeeders.push_back(v);
    }
    if (plan.m_vFeeders.empty())
        return plan;
    const u32 first = u32(world.m_vDivisions[plan.m_vFeeders[0]].m_vSquads.size());
    const u32 second = plan.m_vFeeders.size() > 1 ? u32(world.m_vDivisions[plan.m_vFeeders[1]].m_vSquads.size()) : 0;
    if (second && first <= CUP_SEEDS_TWO_FEEDERS && first + second >= CUP_SEEDS_TWO_FEEDERS) {
        plan.m_uSeeds = CUP_SEEDS_TWO_FEEDERS;
        plan.m_uRandomPot = std::min(CUP_DRAW_GROUPS, first + second - CUP_SEEDS_TWO_FEEDERS);
        plan.m_vTeamsPerFeeder = {first, second};
        plan.m_vRounds.push_back({CUP_DRAW_GROUPS, 2, 1});
        AddKnockOutRounds(CUP_DRAW_GROUPS, &plan);
        return plan;
    }
    // The first league alone: dropping the second never makes an element.
    plan.m_vFeeders.erase(plan.m_vFeeders.begin() + 1, plan.m_vFeeders.end());
    plan.m_vTeamsPerFeeder = {first};
    u32 seeds = 1;
    while (seeds * 2 <= std::min(first, CUP_SEEDS_TWO_FEEDERS))
        seeds *= 2;
    if (seeds < 2) {
        plan.m_vFeeders.clear();
        return plan;
    }
    plan.m_uSeeds = seeds;
    AddKnockOutRounds(seeds / 2, &plan);
    return plan;
}

CupPlan PlanContinentalCup(const ZrWorld& world, u32 perNation)
{
    CupPlan plan;
    plan.m_uStartWeek = CONTINENTAL_START_WEEK;
    std::set<u32> nations;
    for (u32 v = 0; v < world.m_vDivisions.size(); ++v) {
        const ZrWorldDivision& d = world.m_vDivisions[v];
        if (d.m_eType == ZrWorldDivision::TYPE_LEAGUE && nations.insert(d.m_uNation).second &&
            d.m_vSquads.size() >= perNation) {
            plan.m_vFeeders.push_back(v);
            plan.m_vTeamsPerFeeder.push_back(perNation);
        }
    }
    const u32 entrants = u32(plan.m_vFeeders.size()) * perNation;
    plan.m_uSeeds = entrants / CONTINENTAL_GROUP_SQUADS;
    if (plan.m_uSeeds == 0) {
        plan.m_vFeeders.clear();
        return plan;
    }
    plan.m_vRounds.push_back({plan.m_uSeeds, CONTINENTAL_GROUP_SQUADS, CONTINENTAL_GROUP_MATCHES});
    if (plan.m_uSeeds >= 2)
        AddKnockOutRounds(plan.m_uSeeds / 2, &plan);
    return plan;
}

void WriteCups(const ZrWorld& world, const std::vector<u32>& divisions, ZrDb* db, bool* ok)
{
    const ZrWorldDescription& description = *world.m_pDescription;
    RowWriter cup(db, "Cups", ok);
    RowWriter feeder(db, "DivisionsCups", ok);
    RowWriter round(db, "Rounds", ok);
    RowWriter group(db, "Groups", ok);
    for (size_t v = 0; v < world.m_vDivisions.size(); ++v) {
        const ZrWorldDivision& division = world.m_vDivisions[v];
        CupPlan plan;
        if (division.m_eType == ZrWorldDivision::TYPE_NATIONAL_CUP)
            plan = PlanNationalCup(world, division.m_uNation);
        else if (division.m_eType == ZrWorldDivision::TYPE_CONTINENTAL_CUP)
            plan = PlanContinentalCup(world, division.m_pCompetition->m_uPerNation);
        if (plan.m_vFeeders.empty())
            continue;
        const ZrWorldCompetition& c = *division.m_pCompetition;
        const ZrString16 localised = LocalizeText(ZrConstString16(c.m_strName.c_str()));
        const u32 cupRecord = cup.New();
        cup.Text("strName", std::u16string(localised.CStr(), localised.Length()));
        cup.Label8("strLabel", c.m_strLabel);
        cup.Uint("uTotSquads", division.m_vSquads.size());
        cup.Uint("uSeeds", plan.m_uSeeds);
        cup.Uint("uRandomPot", plan.m_uRandomPot);
        cup.Uint("uTotBench", description.m_uBench);
        cup.Uint("uTotSubstitution", description.m_uSubstitutions);
        cup.Float("fObjectiveImportance", c.m_fImportance);
        cup.Uint("uActive", 1);
        for (size_t f = 0; f < plan.m_vFeeders.size(); ++f) {
            feeder.New();
            feeder.Record("pCup", cupRecord);
            feeder.Record("pDivision", divisions[plan.m_vFeeders[f]]);
            feeder.Float("fObjectiveImportance", world.m_vDivisions[plan.m_vFeeders[f]].m_pCompetition->m_fImportance);
            feeder.Uint("uTeamsPerDivision", plan.m_vTeamsPerFeeder[f]);
        }
        // Importance falls round by round and group by group, so the draw and the rules meet them in write order.
        for (u32 r = 0; r < plan.m_vRounds.size(); ++r) {
            const CupRound& stage = plan.m_vRounds[r];
            const std::u16string name = c.m_strName + u" " + std::u16string(1, char16_t(u'1' + r));
            const u32 roundRecord = round.New();
            round.Text("strName", name);
            round.Text("strInterfaceName", CupRoundName(plan, r));
            round.Uint("uTotFixtures", stage.m_uMatchesPerGroup);
            round.Uint("uTotMatch", stage.m_uGroups * stage.m_uMatchesPerGroup);
            round.Record("pDivision", divisions[v]);
            round.Uint("uStartWeek", plan.m_uStartWeek);
            round.Uint("bActiveRound", r == 0 ? 1 : 0);
            round.Float("fObjectiveImportance", c.m_fImportance - 0.01f * f32(r));
            for (u32 g = 0; g < stage.m_uGroups; ++g) {
                group.New();
                group.Text("strName", name + u"." + std::u16string(1, char16_t(u'A' + g % 26)));
                group.Uint("uTotSquads", stage.m_uSquadsPerGroup);
                group.Record("pRound", roundRecord);
                group.Float("fObjectiveImportance", 1.0f - 0.01f * f32(g));
            }
        }
    }
}

// The friendly division plays one single round robin, and holds the single matches of a career.
void WriteFriendlyRound(const ZrWorld& world, const std::vector<u32>& divisions, ZrDb* db, bool* ok)
{
    RowWriter round(db, "Rounds", ok);
    RowWriter group(db, "Groups", ok);
    for (size_t v = 0; v < world.m_vDivisions.size(); ++v) {
        const ZrWorldDivision& division = world.m_vDivisions[v];
        if (division.m_eType != ZrWorldDivision::TYPE_FRIENDLY)
            continue;
        const ZrWorldCompetition& c = *division.m_pCompetition;
        const u32 n = u32(division.m_vSquads.size());
        const u32 roundRecord = round.New();
        round.Text("strName", c.m_strName);
        round.Text("strInterfaceName", MATCH_DAY_NAME);
        round.Uint("uTotFixtures", n > 1 ? n - 1 + n % 2 : 0);
        round.Uint("uTotMatch", n * (n > 1 ? n - 1 : 0) / 2);
        round.Record("pDivision", divisions[v]);
        round.Uint("uStartWeek", LEAGUE_START_WEEK);
        round.Uint("bActiveRound", 1);
        round.Float("fObjectiveImportance", c.m_fImportance);
        group.New();
        group.Text("strName", c.m_strName);
        group.Uint("uTotSquads", n);
        group.Record("pRound", roundRecord);
        group.Float("fObjectiveImportance", c.m_fImportance);
    }
}

// Reads back what the writer wrote, for the rules that depend on every competition's rounds and groups.
class RowReader
{
public:
    RowReader(ZrDb* db, const char* table)
    {
        const i32 index = db->FindTable(table);
        m_pTable = index >= 0 ? db->GetTable(u32(index)) : nullptr;
        if (m_pTable)
            m_pTable->LiveRecords(&m_vRecords);
    }
    u32 Count() const { return u32(m_vRecords.size()); }
    u32 RecordAt(u32 i) const { return m_vRecords[i]; }
    u64 Uint(u32 record, const char* column) const
    {
        ZrDbValue v;
        return Bind(record, column, &v) ? v.GetUint() : 0;
    }
    f32 Float(u32 record, const char* column) const
    {
        ZrDbValue v;
        return Bind(record, column, &v) ? v.GetFloat() : 0.0f;
    }
    u32 Record(u32 record, const char* column) const
    {
        ZrDbValue v;
        return Bind(record, column, &v) ? v.GetRecord() : 0;
    }

private:
    bool Bind(u32 record, const char* column, ZrDbValue* v) const
    {
        const i32 c = m_pTable ? m_pTable->FindColumn(column) : -1;
        if (c < 0)
            return false;
        v->BindRecord(record, m_pTable->GetColumn(u32(c)));
        return true;
    }

    ZrDbTable* m_pTable = nullptr;
    ZrDbVector<u32> m_vRecords;
};

// Days between the match days of a following round, and before it starts.
constexpr u32 RULE_DAYS_BETWEEN_MATCHES = 7;
constexpr u32 RULE_DAYS_BEFORE_ROUND = 7;

// What each round does when completed: a nation's two leagues swap their last and first squads, each round of a
// cup carries its winners on (ties by group, group stages by generic slices) and schedules the next round, and
// final rounds carry "NoRule". Written after every competition's rounds and groups, from the rows themselves.
void WriteCompetitionRules(ZrDb* db, bool* ok)
{
    const RowReader divisions(db, "Divisions"), rounds(db, "Rounds"), groups(db, "Groups");
    struct Entry
    {
        u32 m_uRecord;
        f32 m_fImportance;
    };
    auto byImportance = [](std::vector<Entry>* list) {
        std::stable_sort(list->begin(), list->end(),
                         [](const Entry& a, const Entry& b) { return a.m_fImportance > b.m_fImportance; });
    };
    std::map<u32, std::vector<Entry>> roundsOf, groupsOf;
    for (u32 i = 0; i < rounds.Count(); ++i) {
        const u32 r = rounds.RecordAt(i);
        roundsOf[rounds.Record(r, "pDivision")].push_back({r, rounds.Float(r, "fObjectiveImportance")});
    }
    for (u32 i = 0; i < groups.Count(); ++i) {
        const u32 g = groups.RecordAt(i);
        groupsOf[groups.Record(g, "pRound")].push_back({g, groups.Float(g, "fObjectiveImportance")});
    }
    for (auto& [record, list] : roundsOf)
        byImportance(&list);
    for (auto& [record, list] : groupsOf)
        byImportance(&list);
    // A nation's leagues, first league first.
    std::map<u32, std::vector<Entry>> leaguesOf;
    for (u32 i = 0; i < divisions.Count(); ++i) {
        const u32 d = divisions.RecordAt(i);
        if (divisions.Uint(d, "uDivisionType") == ZrWorldDivision::TYPE_LEAGUE && divisions.Record(d, "pNation"))
            leaguesOf[divisions.Record(d, "pNation")].push_back({d, divisions.Float(d, "fObjectiveImportance")});
    }
    for (auto& [nation, list] : leaguesOf)
        byImportance(&list);

    RowWriter rule(db, "CompetitionsRules", ok);
    u32 priority = 0;
    auto add = [&](u32 from, u32 to, u32 groupFrom, u32 promote, u32 promotion, u32 relegate, u32 relegation,
                   const char* type) {
        rule.New();
        rule.Uint("pPriority", ++priority);
        rule.Record("pRoundFrom", from);
        if (to)
            rule.Record("pRoundTo", to);
        if (groupFrom)
            rule.Record("pGroupFrom", groupFrom);
        rule.Uint("uHowManyToPromote", promote);
        if (promotion)
            rule.Record("pGroupPromotion", promotion);
        rule.Uint("uHowManyToRelegate", relegate);
        if (relegation)
            rule.Record("pGroupRelegate", relegation);
        rule.Uint("uDaysBetweenMatches", RULE_DAYS_BETWEEN_MATCHES);
        rule.Uint("uDaysBetweenLegs", RULE_DAYS_BEFORE_ROUND);
        std::u16string text;
        for (const char* c = type; *c; ++c)
            text.push_back(char16_t(*c));
        rule.Label8("strRuleType", text);
    };
    auto firstGroup = [&](u32 division) -> u32 {
        const std::vector<Entry>& r = roundsOf[division];
        return r.empty() || groupsOf[r[0].m_uRecord].empty() ? 0 : groupsOf[r[0].m_uRecord][0].m_uRecord;
    };

    for (u32 i = 0; i < divisions.Count(); ++i) {
        const u32 d = divisions.RecordAt(i);
        const std::vector<Entry>& list = roundsOf[d];
        for (size_t r = 0; r + 1 < list.size(); ++r) {
            const u32 from = list[r].m_uRecord, to = list[r + 1].m_uRecord;
            const std::vector<Entry>& sources = groupsOf[from];
            const std::vector<Entry>& targets = groupsOf[to];
            if (sources.empty() || targets.empty())
                continue;
            // Priorities count within the round (a byte): a count over the whole table would wrap.
            priority = 0;
            const bool ties = groups.Uint(sources[0].m_uRecord, "uTotSquads") <= 2;
            if (ties) {
                for (size_t j = 0; j < sources.size(); ++j)
                    add(from, to, sources[j].m_uRecord, 1, targets[j * targets.size() / sources.size()].m_uRecord, 0,
                        0, "MoveBestTeamToGroupFromDbRule");
            } else {
                add(from, to, sources[0].m_uRecord, 0, 0, 0, 0, "CreateGenericSquadTransfersAcrossGroupsFromDbRule");
            }
            add(from, to, 0, 0, 0, 0, 0, "MoveToRoundFromDbRule");
        }
        if (list.empty())
            continue;
        const u32 last = list.back().m_uRecord;
        priority = 0;
        bool written = false;
        const auto found = divisions.Uint(d, "uDivisionType") == ZrWorldDivision::TYPE_LEAGUE
                               ? leaguesOf.find(divisions.Record(d, "pNation"))
                               : leaguesOf.end();
        if (found != leaguesOf.end() && found->second.size() >= 2 && list.size() == 1) {
            const std::vector<Entry>& leagues = found->second;
            const u32 upper = leagues[0].m_uRecord, lower = leagues[1].m_uRecord;
            const u32 upperGroup = firstGroup(upper), lowerGroup = firstGroup(lower);
            const u32 smaller = u32(std::min(divisions.Uint(upper, "uTotSquads"), divisions.Uint(lower, "uTotSquads")));
            // Three of eighteen or twenty squads; at least one.
            const u32 moved = std::max(1u, smaller / 6);
            if (d == upper && lowerGroup) {
                add(last, 0, upperGroup, 0, 0, moved, lowerGroup, "RelegateAndPromoteClubsFromDbRule");
                written = true;
            } else if (d == lower && upperGroup) {
                add(last, 0, lowerGroup, moved, upperGroup, 0, 0, "RelegateAndPromoteClubsFromDbRule");
                written = true;
            }
        }
        if (!written)
            add(last, 0, 0, 0, 0, 0, 0, "NoRule");
    }
}

void WriteFormations(const ZrWorld& world, ZrDb* db, bool* ok)
{
    RowWriter place(db, "FormationsPlayerSettings", ok);
    RowWriter holder(db, "FormationPlayerRoles", ok);
    RowWriter formation(db, "FormationsSettings", ok);
    for (const ZrWorldFormation& f : world.m_vFormations) {
        u32 places[ZrWorldFormation::POSITIONS];
        u32 lines[4] = {0, 0, 0, 0};
        for (u32 p = 0; p < ZrWorldFormation::POSITIONS; ++p) {
            const ZrWorldFormationPosition& position = f.m_akPositions[p];
            places[p] = place.New();
            place.Uint("uFormationRoleId", position.m_uRoleId);
            place.Float("fPositionX", position.m_fX);
            place.Float("fPositionY", position.m_fY);
            place.Uint("uRole", position.m_uRole);
            place.Int("eAttackingZoneType", 0);
            place.Int("ePassingType", 0);
            place.Uint("uPassingTypeTarget", NO_POSITION);
            place.Int("ePressingType", 0);
            place.Uint("uPressingTypeTarget", NO_POSITION);
            place.Int("eMentalityType", MENTALITY_NORMAL);
            place.Int("eTacklingType", TACKLING_NORMAL);
            place.Uint("uMarkingTarget", NO_POSITION);
            if (p < 11)
                lines[position.m_uRole & 3]++;
            if (position.m_uPlayer != ZrWorldFormationPosition::NO_PLAYER) {
                holder.New();
                holder.Uint("uPlayerId", world.m_vPlayers[position.m_uPlayer].m_uPlayerId);
                holder.Uint("uFormationRoleId", position.m_uRoleId);
            }
        }
        formation.New();
        formation.Uint("uFormationId", f.m_uId);
        formation.Text("strName", f.m_strName);
        formation.Int("eType", f.m_uType);
        formation.Uint("uTotPlayersOnField", 11);
        formation.Uint("uTotDefensivePlayers", lines[1]);
        formation.Uint("uTotMidfieldersPlayers", lines[2]);
        formation.Uint("uTotAttackingPlayers", lines[3]);
        for (u32 p = 0; p < ZrWorldFormation::POSITIONS; ++p) {
            std::string column = "pPlayer" + std::to_string(p + 1);
            formation.Record(column.c_str(), places[p]);
        }
        for (u32 i = 0; i < ZrWorldFormation::SET_PIECES; ++i)
            formation.Uint(s_apSetPieceColumns[i], f.m_auSetPieces[i]);
        formation.Int("eAttackingZone", 0);
        formation.Int("ePassingType", 0);
        formation.Int("ePressingType", 0);
        formation.Int("eMentalityType", MENTALITY_NORMAL);
        formation.Int("eTacklingType", TACKLING_NORMAL);
        formation.Int("eCounterAttackType", 0);
    }
}
// The game's foot values (left 1, right 2, both 3) of the generator's right, left and both.
const u8 s_auFeet[3] = {2, 1, 3};

// The captains the game's own rule chose on a first pass (ZrWorldWriter::ChooseCaptains).
void WriteCaptains(const ZrWorld& world, const std::vector<u32>& squads, const std::vector<u32>& players, ZrDb* db,
                   bool* ok)
{
    RowWriter squad(db, "Squads", ok);
    for (u32 s = 0; s < world.m_vSquads.size(); ++s) {
        const u32 captain = world.m_vSquads[s].m_uCaptain;
        if (captain >= players.size())
            continue;
        squad.At(squads[s]);
        squad.Record("kCaptain", players[captain]);
    }
}

} // namespace

bool ZrWorldWriter::Write(const ZrWorld& world, ZrDb* const dbs[ZrDataSchema::DATABASE_COUNT])
{
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        if (!ZrDataSchema::CreateTables(dbs[d], ZrDataSchema::EDatabase(d)))
            return false;
    }
    const ZrWorldDescription& description = *world.m_pDescription;
    ZrDb* db = dbs[ZrDataSchema::DATABASE_MAIN];
    bool ok = true;

    std::vector<u32> nations;
    RowWriter nation(db, "Nations", &ok);
    for (const ZrWorldNationDesc& n : description.m_vNations) {
        nations.push_back(nation.New());
        nation.Text("strName", n.m_strName);
        nation.Text("strLabel", n.m_strLabel);
        nation.Text("strInterfaceName", n.m_strInterfaceName);
        nation.Int("eClimate", n.m_uClimate);
        nation.Int("eBuildingsStyle", n.m_uBuildingsStyle);
        nation.Int("eRace", n.m_uRace);
        nation.Uint("uGuiMultiIconIndex", n.m_uIcon);
    }

    std::vector<u32> towns;
    RowWriter town(db, "Towns", &ok);
    for (const ZrWorldTown& t : world.m_vTowns) {
        towns.push_back(town.New());
        town.Text("strName", t.m_strName);
        town.Record("pNation", nations[t.m_uNation]);
        town.Int("eClimate", t.m_uClimate);
        town.Int("eLocation", t.m_uLocation);
        town.Float("fMapX", t.m_fMapX);
        town.Float("fMapY", t.m_fMapY);
    }

    std::vector<u32> stadiums;
    RowWriter stadium(db, "Stadiums", &ok);
    for (const ZrWorldStadium& s : world.m_vStadiums) {
        stadiums.push_back(stadium.New());
        stadium.Text("strName", s.m_strName);
        stadium.Record("pTown", towns[s.m_uTown]);
        stadium.Uint("uCapacity", s.m_uCapacity);
    }

    // The captain is chosen by the game on first use (bDataValidated stays 0).
    std::vector<u32> squads;
    RowWriter squad(db, "Squads", &ok);
    for (const ZrWorldSquad& s : world.m_vSquads) {
        squads.push_back(squad.New());
        squad.Text("strName", s.m_strName);
        squad.Text("strShortName", s.m_strShortName);
        squad.Record("pTown", towns[s.m_uTown]);
        squad.Text("strCoachName", FullName(world.m_vCoaches[s.m_uCoach]));
        squad.Record("pNation", nations[s.m_uNation]);
        squad.Record("pStadium", stadiums[s.m_uStadium]);
        squad.Float("fOverallValue", s.m_fOverallValue);
        for (u32 k = 0; k < 4; ++k)
            squad.Bytes(s_apKitColumns[k], s.m_aauKits[k], ZrWorldSquad::KIT_BYTES);
        squad.Bytes("uLogo", s.m_auLogo, ZrWorldSquad::LOGO_BYTES);
        if (s.m_uFormation < world.m_vFormations.size())
            squad.Uint("uCurrentFormationId", world.m_vFormations[s.m_uFormation].m_uId);
    }

    std::vector<u32> divisions;
    RowWriter division(db, "Divisions", &ok);
    RowWriter member(db, "DivisionsSquads", &ok);
    for (const ZrWorldDivision& v : world.m_vDivisions) {
        const ZrWorldCompetition& c = *v.m_pCompetition;
        divisions.push_back(division.New());
        division.Text("strName", c.m_strName);
        division.Text("strInterfaceName", c.m_strInterfaceName);
        division.Text("strCalendarName", c.m_strCalendarName);
        division.Label8("strLabel", c.m_strLabel);
        division.Text("strScriptName", c.m_strScript);
        division.Uint("uDivisionType", v.m_eType);
        if (v.m_uNation != ZrWorldDivision::NO_NATION)
            division.Record("pNation", nations[v.m_uNation]);
        division.Uint("uTotSquads", v.m_vSquads.size());
        division.Uint("uTotBench", description.m_uBench);
        division.Uint("uTotSubstitution", description.m_uSubstitutions);
        division.Float("fObjectiveImportance", c.m_fImportance);
        division.Uint("uGameDivision", 1);
        for (u32 s : v.m_vSquads) {
            member.New();
            member.Record("pSquad", squads[s]);
            member.Record("pDivision", divisions.back());
            member.Uint("bActive", 1);
        }
    }

    WriteLeagueRounds(world, divisions, db, &ok);
    WriteFriendlyRound(world, divisions, db, &ok);
    WriteCups(world, divisions, db, &ok);

    std::vector<u32> players;
    RowWriter player(db, "Players", &ok);
    RowWriter person(db, "Persons", &ok);
    for (const ZrWorldPlayer& p : world.m_vPlayers) {
        u32 personRecord = person.New();
        if (p.m_uSquad != ZrWorldPlayer::NO_SQUAD)
            person.Record("pSquad", squads[p.m_uSquad]);
        for (u32 t = 0; t < ZrWorldPlayer::TRAIT_COUNT; ++t)
            person.Int(s_apTraitColumns[t], p.m_aiTraits[t]);

        players.push_back(player.New());
        player.Uint("uPlayerId", p.m_uPlayerId);
        player.Record("pPerson", personRecord);
        player.Text("strFirstName", world.PlayerFirstName(p));
        player.Text("strSurname", world.PlayerSurname(p));
        player.Record("pNationality", nations[p.m_uNation]);
        if (p.m_uSquad != ZrWorldPlayer::NO_SQUAD)
            player.Record("pSquad", squads[p.m_uSquad]);
        player.Year("uSquadJoinYear", p.m_uJoinYear);
        player.Date("kBirthDate", p.m_uBirthYear, p.m_uBirthMonth, p.m_uBirthDay);
        player.Record("pBirthPlace", towns[p.m_uBirthTown]);
        player.Uint("uHeight", p.m_uHeight);
        player.Uint("uWeight", p.m_uWeight);
        player.Int("ePreferredFoot", s_auFeet[p.m_uFoot % 3]);
        for (u32 r = 0; r < 4; ++r)
            player.Int(s_apRoleColumns[r], p.m_auRoles[r]);
        for (u32 s = 0; s < ZrWorldPlayer::SKILL_COUNT; ++s)
            player.Int(s_apSkillColumns[s], p.m_auSkills[s]);
        player.Uint("uShirtNumber", p.m_uShirtNumber);
        player.Uint("uHeadData", p.m_uHeadData);
        u8 personality[3];
        PersonalityTraits(p, personality);
        player.Uint("uFirstTrait", personality[0]);
        player.Uint("uSecondTrait", personality[1]);
        player.Uint("uThirdTrait", personality[2]);
    }
    WriteCaptains(world, squads, players, db, &ok);

    for (u32 t = 0; t < ZrWorld::NAMES_COUNT; ++t) {
        RowWriter names(db, s_apNameTables[t], &ok);
        for (const ZrWorldName& n : world.m_avNames[t]) {
            names.New();
            names.Text("strName", n.m_strName);
            names.Record("pNation", nations[n.m_uNation]);
            names.Uint("uCount", n.m_uCount < 0xFFFF ? n.m_uCount : 0xFFFF);
        }
    }

    RowWriter coach(db, "Coaches", &ok);
    for (const ZrWorldPerson& c : world.m_vCoaches) {
        coach.New();
        coach.Text("strFirstName", c.m_strFirstName);
        coach.Text("strSurname", c.m_strSurname);
    }

    RowWriter fake(db, "FakeNames", &ok);
    for (const ZrWorldPerson& f : world.m_vFakeNames) {
        fake.New();
        fake.Text("strName", f.m_strFirstName);
        fake.Text("strSurname", f.m_strSurname);
    }

    RowWriter referee(db, "Referees", &ok);
    for (const ZrWorldReferee& r : world.m_vReferees) {
        referee.New();
        referee.Text("strFirstName", r.m_kPerson.m_strFirstName);
        referee.Text("strSurname", r.m_kPerson.m_strSurname);
        referee.Record("pNationality", nations[r.m_kPerson.m_uNation]);
        referee.Record("pDivision", divisions[r.m_uDivision]);
    }

    WriteFormations(world, dbs[ZrDataSchema::DATABASE_FORMATION], &ok);

    RowWriter behavior(db, "Behavior", &ok);
    for (const ZrWorldBehavior& b : description.m_akBehavior) {
        behavior.New();
        for (u32 k = 0; k < 5; ++k)
            behavior.Uint(s_apBehaviorColumns[k], b.m_auValues[k]);
    }

    // The game date a new career starts from: the first day of the world year's season.
    RowWriter status(db, "Status", &ok);
    status.New();
    status.Date("kDate", description.m_uYear, SEASON_START_MONTH, SEASON_START_DAY);

    // Last: the rules read every competition's rounds and groups back.
    WriteCompetitionRules(db, &ok);
    return ok;
}

bool ZrWorldWriter::ChooseCaptains(ZrWorld* world, const ZrDate& date)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    ZrMemStream image;
    const bool written = data && Write(*world, dbs) && dbs[ZrDataSchema::DATABASE_MAIN]->Save(&image);
    for (ZrDb* db : dbs)
        ZrDb::Destroy(db);
    if (!written)
        return false;
    ZrMemStream in(image.GetData(), image.GetSize());
    u32 version = 0;
    if (!data->LoadMainDb(&in, version) || !data->BindMainTables())
        return false;
    // Squad names are unique; players are numbered from 1 in world order.
    std::map<std::u16string, u32> squadOf;
    for (u32 s = 0; s < world->m_vSquads.size(); ++s)
        squadOf[world->m_vSquads[s].m_strName] = s;
    ZrDataTable* table = ZrSquadsDataTable::GetBound();
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.m_uRecord)
            continue;
        const ZrString16 name = ZrSquadsDataTable::GetName(row.m_uRecord);
        const auto found = squadOf.find(std::u16string(name.CStr(), name.Length()));
        if (found == squadOf.end())
            continue;
        ZrDbRowVector rows;
        ZrPlayersDataTable::SelectBySquad(row, &rows);
        ZrPlayerList players;
        ZrPlayerData::FromRecords(rows, players);
        const ZrPlayerData captain = ZrSquadData::ChooseCaptain(players, date);
        const u32 id = captain.IsNull() ? 0 : ZrPlayersDataTable::GetPlayerId(captain.GetRecord());
        if (id && id <= world->m_vPlayers.size() && world->m_vPlayers[id - 1].m_uPlayerId == id)
            world->m_vSquads[found->second].m_uCaptain = id - 1;
    }
    data->UnloadMainTables();
    return true;
}
