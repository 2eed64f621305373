// ZrSquadData: a Squads row with its run-time companion: players, captain, composition, shirt numbers, filler
// players, cached ratings and stars, formation ratings and line-ups.
//
// Index: settings; construction and plain access; composition; volatile data and ratings; line-ups.
#include "data/ZrSquadData.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrSimulationConfig.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "db/ZrIntroSort.h"
#include "data/ZrDivisionData.h"
#include "data/ZrCalendarMatchData.h"

#include <algorithm>
#include <map>

ZR_DATA_DEFINE_VALUE_CLASS(ZrSquadData, "ZrSquadData", 41, 0, nullptr)

//-----------------------------------------------------------------------------
// Settings
//-----------------------------------------------------------------------------

#define ZR_SHIRT(variable, key, value) ZR_SETTING_UINT(variable, key, ZrSettings::CATEGORY_TUNABLE, value)
ZR_SHIRT(g_uMinGkShirt, "ZR_SIMULATION_MIN_GK_SHIRT_NUM", 12);
ZR_SHIRT(g_uMaxGkShirt, "ZR_SIMULATION_MAX_GK_SHIRT_NUM", 19);
ZR_SHIRT(g_uFirstMinDefShirt, "ZR_SIMULATION_FIRST_MIN_DEF_SHIRT_NUM", 20);
ZR_SHIRT(g_uFirstMaxDefShirt, "ZR_SIMULATION_FIRST_MAX_DEF_SHIRT_NUM", 39);
ZR_SHIRT(g_uSecMinDefShirt, "ZR_SIMULATION_SEC_MIN_DEF_SHIRT_NUM", 80);
ZR_SHIRT(g_uSecMaxDefShirt, "ZR_SIMULATION_SEC_MAX_DEF_SHIRT_NUM", 85);
ZR_SHIRT(g_uFirstMinMidShirt, "ZR_SIMULATION_FIRST_MIN_MID_SHIRT_NUM", 40);
ZR_SHIRT(g_uFirstMaxMidShirt, "ZR_SIMULATION_FIRST_MAX_MID_SHIRT_NUM", 59);
ZR_SHIRT(g_uSecMinMidShirt, "ZR_SIMULATION_SEC_MIN_MID_SHIRT_NUM", 86);
ZR_SHIRT(g_uSecMaxMidShirt, "ZR_SIMULATION_SEC_MAX_MID_SHIRT_NUM", 91);
ZR_SHIRT(g_uFirstMinAtkShirt, "ZR_SIMULATION_FIRST_MIN_ATK_SHIRT_NUM", 60);
ZR_SHIRT(g_uFirstMaxAtkShirt, "ZR_SIMULATION_FIRST_MAX_ATK_SHIRT_NUM", 79);
ZR_SHIRT(g_uSecMinAtkShirt, "ZR_SIMULATION_SEC_MIN_ATK_SHIRT_NUM", 92);
ZR_SHIRT(g_uSecMaxAtkShirt, "ZR_SIMULATION_SEC_MAX_ATK_SHIRT_NUM", 97);
#undef ZR_SHIRT

#define ZR_TUNABLE_FLOAT(variable, key, value) ZR_SETTING_FLOAT(variable, key, ZrSettings::CATEGORY_TUNABLE, value)
ZR_TUNABLE_FLOAT(g_fMinimumEnergyForAutopick, "ZR_SIMULATION_MINIMUM_ENERGY_FOR_AUTOPICK", 20.0f);
ZR_TUNABLE_FLOAT(g_fEnergyThresholdForAutopick, "ZR_SIMULATION_ENERGY_THRESHOLD_FOR_AUTOPICK", 30.0f);
ZR_SETTING_BOOL(g_bDisableChooseBestFormation, "ZR_SIMULATION_DISABLE_CHOOSE_BEST_MATCH_FORMATION",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_TUNABLE_FLOAT(g_fStars1, "ZR_SIMULATION_TEAM_HALF_STARS_THRESHOLD", 10.0f);
ZR_TUNABLE_FLOAT(g_fStars2, "ZR_SIMULATION_TEAM_ONE_STAR_THRESHOLD", 20.0f);
ZR_TUNABLE_FLOAT(g_fStars3, "ZR_SIMULATION_TEAM_ONE_HALF_STAR_THRESHOLD", 30.0f);
ZR_TUNABLE_FLOAT(g_fStars4, "ZR_SIMULATION_TEAM_TWO_STARS_THRESHOLD", 40.0f);
ZR_TUNABLE_FLOAT(g_fStars5, "ZR_SIMULATION_TEAM_TWO_HALF_STARS_THRESHOLD", 50.0f);
ZR_TUNABLE_FLOAT(g_fStars6, "ZR_SIMULATION_TEAM_THREE_STARS_THRESHOLD", 60.0f);
ZR_TUNABLE_FLOAT(g_fStars7, "ZR_SIMULATION_TEAM_THREE_HALF_STARS_THRESHOLD", 70.0f);
ZR_TUNABLE_FLOAT(g_fStars8, "ZR_SIMULATION_TEAM_FOUR_STARS_THRESHOLD", 80.0f);
ZR_TUNABLE_FLOAT(g_fStars9, "ZR_SIMULATION_TEAM_FOUR_HALF_STARS_THRESHOLD", 90.0f);
ZR_TUNABLE_FLOAT(g_fStars10, "ZR_SIMULATION_TEAM_FIVE_STARS_THRESHOLD", 100.0f);
#undef ZR_TUNABLE_FLOAT

namespace
{
using S = ZrSquadsDataTable;
using P = ZrPlayersDataTable;

// A squad rating with nobody to rate, cached like any other.
constexpr f32 EMPTY_SQUAD_RATING = 0.4f;

ZrPlayerDataVolatile* Companion(const ZrPlayerData& player)
{
    return player.GetVolatile();
}

bool IsUsed(const ZrPlayerData& player)
{
    const ZrPlayerDataVolatile* v = Companion(player);
    return v && (v->m_uFlags & ZrPlayerDataVolatile::FLAG_USED);
}

void SetUsed(const ZrPlayerData& player, bool used)
{
    if (ZrPlayerDataVolatile* v = Companion(player))
        v->SetUsed(used);
}

bool IsAvailable(const ZrPlayerData& player)
{
    const ZrPlayerDataVolatile* v = Companion(player);
    return !v || v->m_bAvailable;
}

// Clears the used flag and the other match marks; the selection flag stays.
void ResetMatchState(const ZrPlayerData& player)
{
    if (ZrPlayerDataVolatile* v = Companion(player))
        v->ResetForMatchDay();
}
} // namespace

//-----------------------------------------------------------------------------
// Construction and plain access
//-----------------------------------------------------------------------------

ZrSquadData::ZrSquadData(u32 record) : ZrDataRecordWord(record)
{
    if (!record)
        return;
    ValidateOnFirstUse();
    ZrSquadDataVolatileCache* cache = ZrSquadDataVolatileCache::Instance();
    m_pVolatile = cache ? cache->GetOrCreate(record) : nullptr;
}

void ZrSquadData::ValidateOnFirstUse() const
{
    if (!m_pkRecord || S::GetDataValidated(m_pkRecord))
        return;
    S::SetDataValidated(m_pkRecord, 1);
    if (HasCaptain())
        return;
    // The game's date, never the machine's: a captain chosen on first use is part of the career.
    ChooseCaptainIfUnset(GetCurrentGameDate());
}

ZrString16 ZrSquadData::GetName() const
{
    return S::GetName(m_pkRecord);
}

ZrString16 ZrSquadData::GetShortName() const
{
    return S::GetShortName(m_pkRecord);
}

void ZrSquadData::SetCurrentFormationId(u32 id) const
{
    S::SetCurrentFormationId(m_pkRecord, id);
}

ZrFormationData ZrSquadData::GetCurrentFormation() const
{
    ZrDbRowVector rows;
    ZrFormationsSettingsDataTable::SelectByFormationId(S::GetCurrentFormationId(m_pkRecord), &rows);
    return rows.empty() ? ZrFormationData() : ZrFormationData(rows[0].m_uRecord);
}

void ZrSquadData::GetPlayers(ZrPlayerList& out) const
{
    ZrDbRowVector rows;
    if (m_pkRecord)
        P::SelectBySquad(GetRow(), &rows);
    ZrPlayerData::FromRecords(rows, out);
    // By player id: the index gives its entries in the order of the process's history, which a reload changes.
    std::stable_sort(out.begin(), out.end(), [](const ZrPlayerData& a, const ZrPlayerData& b) {
        return P::GetPlayerId(a.GetRecord()) < P::GetPlayerId(b.GetRecord());
    });
}

u32 ZrSquadData::GetNumPlayers() const
{
    return m_pkRecord ? P::CountBySquad(GetRow()) : 0;
}

bool ZrSquadData::HasCaptain() const
{
    return S::GetCaptain(m_pkRecord).m_uRecord != 0;
}

ZrPlayerData ZrSquadData::GetCaptain() const
{
    const u32 captain = S::GetCaptain(m_pkRecord).m_uRecord;
    if (captain)
        return ZrPlayerData(captain);
    ZrPlayerList players;
    GetPlayers(players);
    return players.empty() ? ZrPlayerData() : players.front();
}

void ZrSquadData::SetCaptain(const ZrPlayerData& captain) const
{
    S::SetCaptain(m_pkRecord, captain.GetRow());
}

bool ZrSquadData::IsUserSquad() const
{
    return m_pkRecord && ZrUserSquadsDataTable::GetBound() && ZrDataTable::CountEqualIn(ZrUserSquadsDataTable::GetBound(), 0, ZrDataKey::Row(GetRow())) != 0;
}

ZrUserSquadData ZrSquadData::GetUserSquadData() const
{
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    if (!m_pkRecord || !table)
        return ZrUserSquadData();
    if (const u32* kept = ZrUserSquadRowsScope::Find(m_pkRecord))
        return ZrUserSquadData(*kept);
    ZrDbRowVector rows;
    ZrDataTable::SelectEqualIn(table, 0, ZrDataKey::Row(GetRow()), &rows);
    if (!rows.empty()) {
        ZrUserSquadRowsScope::Keep(m_pkRecord, rows.back().m_uRecord);
        return ZrUserSquadData(rows.back().m_uRecord);
    }
    const ZrDbRowRef row = table->CreateRow();
    if (row.m_uRecord)
        ZrUserSquadsDataTable::SetSquad(row.m_uRecord, GetRow());
    return ZrUserSquadData(row.m_uRecord);
}

void ZrSquadData::HealAllPlayers() const
{
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        player.SetInjuryDuration(0);
}

u32 ZrSquadData::FindLeagueRecord(u32 squad)
{
    if (!squad || !ZrDivisionsSquadsDataTable::GetBound() || !ZrDivisionsDataTable::GetBound())
        return 0;
    ZrDbRowVector rows;
    ZrDivisionsSquadsDataTable::SelectBySquad(ZrDbRowRef::FromRecord(squad), &rows);
    for (const ZrDbRowRef& row : rows) {
        if (ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord) != 1)
            continue;
        const u32 division = ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord).m_uRecord;
        if (division && ZrDivisionsDataTable::GetDivisionType(division) == 1)
            return division;
    }
    return 0;
}

//-----------------------------------------------------------------------------
// Composition
//-----------------------------------------------------------------------------

void ZrSquadData::GetPlayersOfLine(ZrPlayerList& out, u32 line) const
{
    ZrPlayerList players;
    GetPlayers(players);
    out.clear();
    for (const ZrPlayerData& player : players) {
        if (player.GetRoleLine(0) == line)
            out.push_back(player);
    }
}

void ZrSquadData::CountPlayersByLine(u8 counts[4]) const
{
    counts[0] = counts[1] = counts[2] = counts[3] = 0;
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        ++counts[player.GetRoleLine(0)];
}

u32 ZrSquadData::GetCompositionFlags(u32 n) const
{
    u8 c[4];
    CountPlayersByLine(c);
    u32 flags = 0;
    flags |= n < 22 ? 0x1 : 0;
    flags |= n > 24 ? 0x2 : 0;
    flags |= c[0] < 3 ? 0x4 : 0;
    flags |= c[0] > 3 ? 0x8 : 0;
    flags |= c[1] < 6 ? 0x10 : 0;
    flags |= c[1] > 12 ? 0x20 : 0;
    flags |= c[2] < 6 ? 0x40 : 0;
    flags |= c[2] > 12 ? 0x80 : 0;
    flags |= c[3] < 3 ? 0x100 : 0;
    flags |= c[3] > 9 ? 0x200 : 0;
    return flags;
}

u32 ZrSquadData::GetMostNeededRoleGroup() const
{
    u8 c[4];
    CountPlayersByLine(c);
    if (c[LINE_GOAL] <= 2)
        return LINE_GOAL;
    if (c[LINE_ATTACKER] <= 2)
        return LINE_ATTACKER;
    if (c[LINE_MIDFIELDER] <= 5)
        return LINE_MIDFIELDER;
    if (c[LINE_DEFENDER] <= 5)
        return LINE_DEFENDER;
    u32 best = LINE_DEFENDER;
    if (c[LINE_MIDFIELDER] < c[best])
        best = LINE_MIDFIELDER;
    if (2u * c[LINE_ATTACKER] < c[best])
        best = LINE_ATTACKER;
    return best;
}

f32 ZrSquadData::GetSellWeight(const ZrPlayerData& player, const ZrPlayerList& lineUp)
{
    for (const ZrPlayerData& starter : lineUp)
        if (starter == player)
            return 0.0f;
    const f32 weight = 1.0f - player.GetBestRoleRating(0);
    return weight > 0.05f ? weight : 0.05f;
}

u8 ZrSquadData::FindFreeShirtNumber(u32 line) const
{
    struct Ranges
    {
        const u32* m_puFirstMin;
        const u32* m_puFirstMax;
        const u32* m_puSecMin;
        const u32* m_puSecMax;
    };
    static const Ranges kRanges[4] = {
        {&g_uMinGkShirt, &g_uMaxGkShirt, nullptr, nullptr},
        {&g_uFirstMinDefShirt, &g_uFirstMaxDefShirt, &g_uSecMinDefShirt, &g_uSecMaxDefShirt},
        {&g_uFirstMinMidShirt, &g_uFirstMaxMidShirt, &g_uSecMinMidShirt, &g_uSecMaxMidShirt},
        {&g_uFirstMinAtkShirt, &g_uFirstMaxAtkShirt, &g_uSecMinAtkShirt, &g_uSecMaxAtkShirt},
    };
    if (line > 3)
        return 0;
    ZrPlayerList players;
    GetPlayersOfLine(players, line);
    auto firstFree = [&players](u32 min, u32 max) -> u8 {
        for (u8 n = u8(min); n < u8(max); ++n) {
            bool worn = false;
            for (const ZrPlayerData& player : players)
                worn = worn || player.GetShirtNumber() == n;
            if (!worn)
                return n;
        }
        return 0;
    };
    const Ranges& r = kRanges[line];
    u8 number = firstFree(*r.m_puFirstMin, *r.m_puFirstMax);
    if (!number && r.m_puSecMin)
        number = firstFree(*r.m_puSecMin, *r.m_puSecMax);
    return number;
}

u32 ZrSquadData::ChooseRoleForNewPlayer() const
{
    if (GetNumPlayers() == 0)
        return 64;
    u8 c[4];
    CountPlayersByLine(c);
    if (c[0] < 3)
        return 64;
    u32 line = LINE_DEFENDER;
    if (c[line] > c[LINE_MIDFIELDER])
        line = LINE_MIDFIELDER;
    if (c[line] > 2 * c[LINE_ATTACKER])
        line = LINE_ATTACKER;
    if (c[LINE_DEFENDER] < 6)
        line = LINE_DEFENDER;
    if (c[LINE_MIDFIELDER] < 6)
        line = LINE_MIDFIELDER;
    if (c[LINE_ATTACKER] < 3)
        line = LINE_ATTACKER;
    ZrRandUint random;
    random.SetSeed(g_kRandomizerData.Draw());
    u32 side = random.Next() % 3;
    u32 depth = 0;
    if (line == LINE_ATTACKER) {
        // A filler attacker is a centre forward: the sides would give 71 and 75, which no weights rate.
        side = 0;
    } else if (!(line == LINE_MIDFIELDER && side != 0)) {
        depth = random.Next() % 3;
        if (line == LINE_DEFENDER)
            depth = side != 0 ? 0 : depth & 1;
    }
    return 64 + 16 * depth + 4 * side + line;
}

bool ZrSquadData::CreateDummyPlayer(ZrPlayerData* out) const
{
    ZrDataTable* players = P::GetBound();
    ZrDataTable* persons = ZrPersonsDataTable::GetBound();
    if (!players || !persons || !m_pkRecord)
        return false;
    const u32 role = ChooseRoleForNewPlayer();
    const ZrDbRowRef row = players->CreateRow();
    const ZrDbRowRef person = persons->CreateRow();
    if (!row.m_uRecord || !person.m_uRecord)
        return false;
    ZrRandUint random;
    random.SetSeed(g_kRandomizerData.Draw());
    const u32 r1 = random.Next();
    P::SetFirstName(row.m_uRecord, ZrConstString16(u"DUMMY"));
    P::SetSurname(row.m_uRecord, ZrString16(u"%1").Arg(r1 % 1000));
    for (u32 k = 0; k < ZrPlayerData::SKILL_COUNT; ++k)
        ZrDataTable::WriteUint(players->GetColumn(ZrPlayerData::FIRST_SKILL_COLUMN + k), row.m_uRecord, 30);
    P::SetInjuryDuration(row.m_uRecord, 0);
    P::SetSquad(row.m_uRecord, GetRow());
    P::SetPerson(row.m_uRecord, person);
    P::SetFirstRole(row.m_uRecord, i8(role));
    const ZrDate today = GetCurrentGameDate();
    const u32 r2 = random.Next(), r3 = random.Next();
    P::SetBirthDate(row.m_uRecord, ZrDate(today.GetYear() - 26, r3 % 12 + 1, r2 % 26 + 1));
    InvalidateRatingCache(m_pkRecord);
    *out = ZrPlayerData(row.m_uRecord);
    return true;
}

ZrPlayerData ZrSquadData::ChooseCaptain(const ZrPlayerList& players, const ZrDate& date)
{
    if (players.empty())
        return ZrPlayerData();
    f32 best = 0.0f;
    size_t chosen = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        const f32 score = players[i].ComputeLeadership(date);
        if (score > best) {
            best = score;
            chosen = i;
        }
    }
    return players[chosen];
}

void ZrSquadData::ChooseCaptainIfUnset(const ZrDate& date) const
{
    if (HasCaptain())
        return;
    ZrPlayerList players;
    GetPlayers(players);
    if (!players.empty())
        SetCaptain(ChooseCaptain(players, date));
}

//-----------------------------------------------------------------------------
// Volatile data and ratings
//-----------------------------------------------------------------------------

ZrSquadDataVolatile* ZrSquadData::GetVolatileData() const
{
    return InitVolatileData();
}

ZrSquadDataVolatile* ZrSquadData::InitVolatileData() const
{
    ZrSquadDataVolatile* data = m_pVolatile;
    if (!data || data->m_bInitialized)
        return data;
    // First, so that the ratings below find it initialised.
    data->m_bInitialized = true;
    UpdateRelativeQualities();
    SyncCaptainToVolatile();
    return data;
}

void ZrSquadData::SyncCaptainToVolatile() const
{
    const u32 captain = S::GetCaptain(m_pkRecord).m_uRecord;
    if (captain && m_pVolatile)
        m_pVolatile->SetCaptainPlayerData(ZrPlayerData(captain));
}

void ZrSquadData::InvalidateRatingCache(u32 squad)
{
    ZrSquadDataVolatileCache* cache = squad ? ZrSquadDataVolatileCache::Instance() : nullptr;
    if (ZrSquadDataVolatile* data = cache ? cache->GetOrCreate(squad) : nullptr)
        data->ClearRatings();
}

f32 ZrSquadData::ComputeRating(u32 criterion, bool cacheTag, bool availableOnly) const
{
    ZrSquadDataVolatile* data = GetVolatileData();
    const u8 key = ZrSquadDataVolatile::MakeRatingKey(criterion, cacheTag, availableOnly);
    if (data) {
        const f32 cached = data->GetCachedRating(key);
        if (cached != ZrSquadDataVolatile::NO_RATING)
            return cached;
    }
    ZrRoleRatingsScope ratings;
    ZrPlayerList players;
    GetPlayers(players);
    const f32 rating = RatePlayers(std::move(players), criterion, availableOnly);
    if (data)
        data->StoreRating(key, rating);
    return rating;
}

f32 ZrSquadData::RatePlayers(ZrPlayerList players, u32 criterion, bool availableOnly)
{
    ZrPlayerList selection;
    SelectBestOfLine(2, selection, players, LINE_GOAL, criterion, availableOnly);
    SelectBestOfLine(6, selection, players, LINE_DEFENDER, criterion, availableOnly);
    SelectBestOfLine(6, selection, players, LINE_MIDFIELDER, criterion, availableOnly);
    SelectBestOfLine(4, selection, players, LINE_ATTACKER, criterion, availableOnly);
    // Nobody to rate (no players, or none available) rates as an empty squad: never 0 / 0.
    f32 rating = EMPTY_SQUAD_RATING;
    if (!selection.empty()) {
        f32 sum = 0.0f;
        for (const ZrPlayerData& player : selection)
            sum += player.GetBestRoleRating(criterion);
        rating = sum / f32(selection.size());
    }
    return rating;
}

f32 ZrSquadData::GetStars() const
{
    const f32 x = 100.0f * ComputeRating(0, true, true);
    const f32 thresholds[] = {g_fStars1, g_fStars2, g_fStars3, g_fStars4, g_fStars5,
                              g_fStars6, g_fStars7, g_fStars8, g_fStars9};
    for (u32 i = 0; i < 9; ++i) {
        if (x < thresholds[i])
            return f32(i + 1) / 10.0f;
    }
    return 1.0f;
}

f32 ZrSquadData::RatingStepOf(f32 percent)
{
    for (u32 i = 1; i < 10; ++i) {
        if (percent < f32(i * 10))
            return f32(i) / 10.0f;
    }
    return 1.0f;
}

f32 ZrSquadData::GetRatingStep() const
{
    return RatingStepOf(100.0f * ComputeRating(0, true, true));
}

namespace
{
// The part of the pitch a role code plays in: 0 defence (the goalkeeper too), 1 midfield, 2 attack.
u32 PitchPartOfRole(u32 role)
{
    switch (role) {
    case 'B': case 'F': case 'J': case 'R': case 'b': case 'e': case 'f': case 'i': case 'j':
        return 1;
    case 'C': case 'c':
        return 2;
    default:
        return 0;
    }
}

// Skills are stored on a 0 to 100 scale; a fraction here.
f32 SkillOf(u32 record, u32 column)
{
    return f32(ZrDataTable::ReadField<i8>(ZrPlayersDataTable::GetBound()->GetColumn(column), record)) / 100.0f;
}
} // namespace

void ZrSquadData::ComputeTeamStrengths(f32 out[7], const ZrPlayerList& players, const ZrFormationData* formation)
{
    // Body: speed, stamina, aerial ability, strength, integrity; technique: finishing (handling for a keeper), free
    // kicks, passing, marking, dribbling; mind: positioning, creativity, leadership, determination and, as the
    // fourteen outfield skills fill no three groups of five, positioning again.
    static const u32 GROUPS[3][5] = {{19, 20, 21, 22, 23}, {25, 26, 27, 28, 29}, {30, 31, 32, 33, 30}};
    f32 sums[7] = {};
    u32 counts[7] = {};
    for (const ZrPlayerData& player : players) {
        const u32 record = player.GetRecord();
        if (!record)
            continue;
        const bool keeper = player.GetFirstRole() == '@';
        for (u32 g = 0; g < 3; ++g) {
            f32 group = 0.0f;
            for (u32 k = 0; k < 5; ++k)
                group += SkillOf(record, g == 1 && k == 0 && keeper ? 24u : GROUPS[g][k]);
            sums[g] += group / 5.0f;
            ++counts[g];
        }
        u32 role = player.GetFirstRole();
        if (formation && formation->GetRecord()) {
            const u32 position = formation->GetPositionOfPlayer(record);
            if (position < ZrFormationData::POSITION_COUNT)
                role = formation->GetRoleOfPosition(position);
        }
        const f32 best = player.GetBestRoleRating(0);
        const u32 part = 3 + PitchPartOfRole(role);
        sums[part] += best;
        ++counts[part];
        sums[6] += best;
        ++counts[6];
    }
    for (u32 i = 0; i < 7; ++i)
        out[i] = counts[i] ? sums[i] * 100.0f / f32(counts[i]) : 0.0f;
}

namespace
{
// A player's relative quality under a criterion, from his best role rating and his squad's rating.
void StoreRelativeQuality(ZrPlayerDataVolatile* v, u32 criterion, f32 best, f32 squadRating)
{
    f32 d = (best - squadRating) * 2.5f + 0.5f;
    d = d < 0.0f ? 0.0f : (d > 1.0f ? 1.0f : d);
    // Criterion 0's relative quality is the market value field; 1..3 follow it.
    if (criterion == 0)
        v->m_fMarketValue = d;
    else
        v->m_afValues21[criterion - 1] = d;
}
} // namespace

void ZrSquadData::UpdateRelativeQuality(const ZrPlayerData& player) const
{
    ZrPlayerDataVolatile* v = Companion(player);
    if (!v)
        return;
    for (u32 c = 0; c < 4; ++c)
        StoreRelativeQuality(v, c, player.GetBestRoleRating(c), ComputeRating(c, true, true));
}

namespace
{
// A player as the squad's ratings of available players read him, under every criterion at once.
struct RatedPlayer
{
    bool m_bCandidate = false; // neither injured nor unavailable
    u32 m_uLine = 0;           // of the first role
    f32 m_afFirstRole[ZrSimulationConfig::CRITERION_COUNT] = {};
    f32 m_afBest[ZrSimulationConfig::CRITERION_COUNT] = {};
};

// RatePlayers(players, criterion, true) from players read once: each line's best by their first role, the earlier
// player on a tie, lines in RatePlayers' order, their best role ratings summed in that order.
f32 RateAvailable(const std::vector<RatedPlayer>& players, u32 criterion, std::vector<std::pair<f32, u32>>* line)
{
    constexpr u32 LINE_COUNTS[4] = {2, 6, 6, 4};
    f32 sum = 0.0f;
    u32 selected = 0;
    for (u32 l = 0; l < 4; ++l) {
        line->clear();
        for (u32 i = 0; i < players.size(); ++i) {
            const RatedPlayer& p = players[i];
            if (p.m_bCandidate && p.m_uLine == l && p.m_afFirstRole[criterion] > -1.0f)
                line->emplace_back(p.m_afFirstRole[criterion], i);
        }
        // Best first, the earlier player on a tie (a stable sort of a line's few players; ratings are never NaN here).
        for (size_t k = 1; k < line->size(); ++k) {
            const std::pair<f32, u32> moved = (*line)[k];
            size_t at = k;
            for (; at > 0 && (*line)[at - 1].first < moved.first; --at)
                (*line)[at] = (*line)[at - 1];
            (*line)[at] = moved;
        }
        const size_t count = std::min<size_t>(LINE_COUNTS[l], line->size());
        for (size_t k = 0; k < count; ++k)
            sum += players[(*line)[k].second].m_afBest[criterion];
        selected += u32(count);
    }
    return selected ? sum / f32(selected) : EMPTY_SQUAD_RATING;
}
} // namespace

void ZrSquadData::UpdateRelativeQualities() const
{
    ZrPlayerList players;
    GetPlayers(players);
    {
        // Rating the squad and each player rates the same players for the same roles again and again: each player's
        // skills are read once for every role and criterion, and the squad's four ratings and every player's
        // relative quality come from one reading of each player.
        ZrRoleRatingsScope ratings;
        constexpr u32 CRITERIA = ZrSimulationConfig::CRITERION_COUNT;
        std::vector<RatedPlayer> rated(players.size());
        for (size_t i = 0; i < players.size(); ++i) {
            const ZrPlayerData& player = players[i];
            RatedPlayer& r = rated[i];
            r.m_bCandidate = player.GetInjuryDuration() == 0 && IsAvailable(player);
            r.m_uLine = player.GetRoleLine(0);
            if (player.KeepRoleRatingsOfEveryCriterion(r.m_afFirstRole, r.m_afBest))
                continue;
            const u32 first = player.GetFirstRole();
            for (u32 c = 0; c < CRITERIA; ++c) {
                r.m_afFirstRole[c] = player.ComputeRoleRating(first, c);
                r.m_afBest[c] = player.GetBestRoleRating(c);
            }
        }
        f32 squadRatings[CRITERIA];
        std::vector<std::pair<f32, u32>> line;
        for (u32 c = 0; c < CRITERIA; ++c) {
            const u8 key = ZrSquadDataVolatile::MakeRatingKey(c, true, true);
            const f32 cached = m_pVolatile ? m_pVolatile->GetCachedRating(key) : ZrSquadDataVolatile::NO_RATING;
            squadRatings[c] = cached != ZrSquadDataVolatile::NO_RATING ? cached : RateAvailable(rated, c, &line);
            if (m_pVolatile && cached == ZrSquadDataVolatile::NO_RATING)
                m_pVolatile->StoreRating(key, squadRatings[c]);
        }
        for (size_t i = 0; i < players.size(); ++i) {
            ZrPlayerDataVolatile* v = Companion(players[i]);
            if (!v)
                continue;
            // A squad whose companion is not initialised yet initialises it at its first player's squad rating,
            // as ComputeRating does (which rates the players again from the ratings stored above).
            GetVolatileData();
            for (u32 c = 0; c < CRITERIA; ++c)
                StoreRelativeQuality(v, c, rated[i].m_afBest[c], squadRatings[c]);
        }
    }
    if (IsUserSquad())
        GetUserSquadData().UpdateLeadershipDrives();
}

ZrPlayerData ZrSquadData::PickBestOfLine(const ZrPlayerList& candidates, u32 line, f32* rating, u32 criterion,
                                         bool availableOnly)
{
    f32 best = -1.0f;
    ZrPlayerData choice;
    for (const ZrPlayerData& p : candidates) {
        if (availableOnly && p.GetInjuryDuration() != 0)
            continue;
        if (p.GetRoleLine(0) != line)
            continue;
        const f32 r = p.ComputeRoleRating(p.GetFirstRole(), criterion);
        if (r > best && (!availableOnly || IsAvailable(p))) {
            best = r;
            choice = p;
        }
    }
    if (rating)
        *rating = best;
    return choice;
}

void ZrSquadData::SelectBestOfLine(u32 count, ZrPlayerList& selection, ZrPlayerList& candidates, u32 line,
                                   u32 criterion, bool availableOnly)
{
    // The picks PickBestOfLine would make one by one, each candidate rated once: the best first, the earlier
    // candidate on a tie, only ratings above its starting mark.
    struct Rated
    {
        f32 m_fRating;
        size_t m_uIndex;
    };
    std::vector<Rated> rated;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const ZrPlayerData& p = candidates[i];
        if (availableOnly && p.GetInjuryDuration() != 0)
            continue;
        if (p.GetRoleLine(0) != line)
            continue;
        const f32 r = p.ComputeRoleRating(p.GetFirstRole(), criterion);
        if (r > -1.0f && (!availableOnly || IsAvailable(p)))
            rated.push_back(Rated{r, i});
    }
    std::stable_sort(rated.begin(), rated.end(),
                     [](const Rated& a, const Rated& b) { return a.m_fRating > b.m_fRating; });
    if (rated.size() > count)
        rated.resize(count);
    if (rated.empty())
        return;
    std::vector<bool> taken(candidates.size(), false);
    for (const Rated& pick : rated) {
        selection.push_back(candidates[pick.m_uIndex]);
        taken[pick.m_uIndex] = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!taken[i])
            candidates[kept++] = candidates[i];
    }
    candidates.resize(kept);
}

void ZrSquadData::SortByRating(std::vector<ZrSquadData>& squads)
{
    // Each rating once: a squad's rating walks its players. The bounded sort ends also for NaN ratings.
    std::vector<std::pair<f32, ZrSquadData>> rated;
    rated.reserve(squads.size());
    for (const ZrSquadData& squad : squads)
        rated.emplace_back(squad.ComputeRating(0, true, true), squad);
    ZrIntroSort(rated.data(), static_cast<u32>(rated.size()),
                [](const std::pair<f32, ZrSquadData>& a, const std::pair<f32, ZrSquadData>& b) {
                    return a.first > b.first;
                });
    for (size_t i = 0; i < rated.size(); ++i)
        squads[i] = rated[i].second;
}

//-----------------------------------------------------------------------------
// Line-ups
//-----------------------------------------------------------------------------

f32 ZrSquadData::FillFormationSlots(const ZrPlayerList& candidates, const ZrFormationData& formation,
                                    ZrPlayerList& out, bool bench, bool strict)
{
    ZrDbVector<u32> roles;
    formation.GetRoles(&roles);
    const u32 first = bench ? ZrFormationData::PITCH_POSITIONS : 0;
    const u32 end = bench ? u32(roles.size()) : std::min<u32>(ZrFormationData::PITCH_POSITIONS, u32(roles.size()));
    if (first >= end)
        return 0.0f;
    std::vector<ZrPlayerData> chosen(end - first);
    f32 total = 0.0f;
    // First pass: fit, rested players of the slot's line and side.
    for (u32 s = first; s < end; ++s) {
        const u32 role = roles[s];
        f32 best = 0.0f, bestEnergy = 0.0f;
        ZrPlayerData choice;
        for (const ZrPlayerData& p : candidates) {
            const f32 e = p.GetEnergy();
            const u32 own = p.GetFirstRole();
            if (!(e > g_fMinimumEnergyForAutopick) || IsUsed(p) || !IsAvailable(p) || p.GetInjuryDuration() != 0)
                continue;
            if ((own & 3) != (role & 3) || (own & 12) != (role & 12))
                continue;
            if ((own & 48) != (role & 48) && (own & 48) != 0 && (role & 48) != 0)
                continue;
            f32 r = p.ComputeRoleRating(role, 0);
            if (own != role)
                r = std::max(r, p.ComputeRoleRating(own, 0));
            if (r > best && !(bestEnergy - e > g_fEnergyThresholdForAutopick)) {
                best = r;
                bestEnergy = e;
                choice = p;
            }
        }
        if (!choice.IsNull()) {
            total += best;
            SetUsed(choice, true);
            chosen[s - first] = choice;
        }
    }
    // Second pass: anyone for the slots left.
    for (u32 s = first; s < end; ++s) {
        if (!chosen[s - first].IsNull())
            continue;
        f32 rating = -1.0f;
        chosen[s - first] = PickPlayerForRole(candidates, roles[s], &rating, strict, true);
        total += rating;
    }
    // Third pass: swap players into their natural slots.
    for (u32 i = first; i < end; ++i) {
        ZrPlayerData& q = chosen[i - first];
        if (!q.IsNull() && q.GetFirstRole() != roles[i]) {
            for (u32 j = i; j < end; ++j) {
                ZrPlayerData& other = chosen[j - first];
                if (roles[j] == q.GetFirstRole() && !other.IsNull() && other.GetFirstRole() == roles[i]) {
                    std::swap(q, other);
                    break;
                }
            }
        }
        if (!chosen[i - first].IsNull())
            out.push_back(chosen[i - first]);
    }
    return total;
}

ZrPlayerData ZrSquadData::PickPlayerForRole(const ZrPlayerList& candidates, u32 role, f32* rating, bool strict,
                                            bool useFlag)
{
    f32 best = -1.0f, bestEnergy = 0.0f;
    ZrPlayerData choice;
    for (const ZrPlayerData& p : candidates) {
        if (useFlag && IsUsed(p))
            continue;
        if (strict && p.GetInjuryDuration() != 0)
            continue;
        f32 r = p.ComputeRoleRating(role, 0);
        if (role == 67)
            r = std::max(r, p.ComputeRoleRating(99, 0));
        else if (role == 99)
            r = std::max(r, p.ComputeRoleRating(67, 0));
        if (!(r > best))
            continue;
        if (strict && !IsAvailable(p))
            continue;
        const f32 e = p.GetEnergy();
        if (bestEnergy - e > g_fEnergyThresholdForAutopick)
            continue;
        choice = p;
        best = r;
        bestEnergy = e;
    }
    if (useFlag && !choice.IsNull())
        SetUsed(choice, true);
    if (rating)
        *rating = best;
    return choice;
}

f32 ZrSquadData::ComputeFormationRating(const ZrFormationData& formation, ZrPlayerList& lineUp, ZrPlayerList& bench,
                                        bool strict) const
{
    // Each slot rates the squad's players for its role again: the ratings are computed once.
    ZrRoleRatingsScope ratings;
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        ResetMatchState(player);
    const f32 a = FillFormationSlots(players, formation, lineUp, false, strict);
    const f32 b = FillFormationSlots(players, formation, bench, true, strict);
    ClearTakenFlags();
    return a + b;
}

ZrFormationData ZrSquadData::ChooseBestFormation(ZrPlayerList& lineUp, ZrPlayerList& bench) const
{
    if (g_bDisableChooseBestFormation) {
        const ZrFormationData formation = ZrFormationData::GetDefault442();
        if (!formation.IsNull())
            ComputeFormationRating(formation, lineUp, bench, true);
        return formation;
    }
    ZrFormationData chosen;
    ZrDataTable* table = ZrFormationsSettingsDataTable::GetBound();
    if (!table)
        return chosen;
    f32 best = 0.0f;
    const u32 count = table->GetRowCount();
    ZrPlayerList tempLineUp, tempBench;
    // Every formation rates the same players for mostly the same roles.
    ZrRoleRatingsScope ratings;
    for (u32 slot = 0; slot < count; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.m_uRecord || ZrFormationsSettingsDataTable::GetType(row.m_uRecord) != 0)
            continue;
        tempLineUp.clear();
        tempBench.clear();
        const f32 r = ComputeFormationRating(ZrFormationData(row.m_uRecord), tempLineUp, tempBench, true);
        if (r > best) {
            best = r;
            chosen = ZrFormationData(row.m_uRecord);
            lineUp = tempLineUp;
            bench = tempBench;
        }
    }
    return chosen;
}

bool ZrSquadData::PrepareMatchLineUp(u32 calendarMatch, ZrFormationData* formation, ZrPlayerList& lineUp,
                                     ZrPlayerList& bench) const
{
    lineUp.clear();
    bench.clear();
    if (formation->IsNull()) {
        ZR_LOG_WARNING("%s", "Squad with uninitialized formation found\n");
        *formation = ChooseBestFormation(lineUp, bench);
        // Nothing rated above 0: the other squads' default, then the 4-4-2, so the squad still has a formation.
        for (ZrFormationData fallback : {ZrFormationData::GetDefaultForOtherSquads(), ZrFormationData::GetDefault442()}) {
            if (!formation->IsNull())
                break;
            if (!fallback.IsNull()) {
                *formation = fallback;
                ComputeFormationRating(fallback, lineUp, bench, true);
            }
        }
        if (formation->IsNull())
            return false;
        SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(formation->GetRecord()));
    } else {
        ComputeFormationRating(*formation, lineUp, bench, true);
    }
    u32 year = 0, division = 0;
    ZrDate date;
    if (calendarMatch && ZrCalendarMatchesDataTable::GetBound()) {
        const u32 calendar = ZrCalendarMatchesDataTable::GetCalendar(calendarMatch).m_uRecord;
        if (calendar) {
            year = ZrCalendarsDataTable::GetYear(calendar);
            division = ZrCalendarsDataTable::GetDivision(calendar).m_uRecord;
        }
        date = ZrCalendarMatchesDataTable::GetDate(calendarMatch);
    }
    for (u32 i = 0; i < lineUp.size(); ++i) {
        const ZrPlayerData& player = lineUp[i];
        const u32 place = formation->GetPositionSettings(i);
        const u32 role = place ? u32(u8(ZrFormationsPlayerSettingsDataTable::GetRole(place))) : 0;
        ZrMatchStatisticData statistic;
        if (calendarMatch)
            ZrMatchStatisticData::Create(player.GetRow(), ZrDbRowRef::FromRecord(calendarMatch), 0, 8, &statistic);
        if (calendarMatch)
            player.SetHistoryCaps(u8(player.GetHistoryCaps(division, year) + 1), division, year);
        if (ZrPlayerDataVolatile* v = Companion(player))
            v->m_eMatchRole = i32(role);
    }
    for (const ZrPlayerData& player : bench) {
        ZrMatchStatisticData statistic;
        if (calendarMatch)
            ZrMatchStatisticData::Create(player.GetRow(), ZrDbRowRef::FromRecord(calendarMatch), 0, 9, &statistic);
    }
    for (const ZrPlayerData& player : bench)
        ResetMatchState(player);
    const ZrPlayerData captain = ChooseCaptain(lineUp, date);
    SetCaptain(captain);
    if (m_pVolatile)
        m_pVolatile->SetCaptainPlayerData(captain);
    return true;
}

bool ZrSquadData::AssignLineUp(const ZrPlayerList& candidates, const ZrFormationData& formation,
                               ZrPlayerList& out) const
{
    ResetPlayersMatchState();
    return AssignLineUpByCost(candidates, formation, out);
}

bool ZrSquadData::AssignLineUpByCost(const ZrPlayerList& candidates, const ZrFormationData& formation,
                                     ZrPlayerList& out)
{
    out.assign(ZrFormationData::PITCH_POSITIONS, ZrPlayerData());
    ZrDbVector<u32> roles;
    formation.GetRoles(&roles);
    if (candidates.size() < ZrFormationData::PITCH_POSITIONS)
        return false;
    out[0] = PickPlayerForRole(candidates, roles[0], nullptr, false, true);
    for (u32 s = 1; s < ZrFormationData::PITCH_POSITIONS; ++s) {
        // Equal costs keep the candidates' order (a multimap inserts after its equals).
        std::multimap<f32, ZrPlayerData> costs;
        for (const ZrPlayerData& p : candidates)
            costs.emplace(1.0f - p.ComputeRoleRating(roles[s], 0), p);
        bool filled = false;
        for (const auto& entry : costs) {
            if (IsUsed(entry.second))
                continue;
            SetUsed(entry.second, true);
            if (ZrPlayerDataVolatile* v = Companion(entry.second))
                v->m_fValue24 = entry.first;
            out[s] = entry.second;
            filled = true;
            break;
        }
        if (!filled)
            return false;
    }
    return true;
}

f32 ZrSquadData::ComputeLineUpRating(const ZrPlayerList& list, u32 criterion)
{
    const size_t n = std::min<size_t>(list.size(), 18);
    // An empty line-up rates 0, not 0 / 0.
    if (n == 0)
        return 0.0f;
    f32 sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const ZrPlayerDataVolatile* v = Companion(list[i]);
        const u32 role = v && v->m_eMatchRole ? u32(v->m_eMatchRole) : list[i].GetFirstRole();
        sum += list[i].ComputeRoleRating(role, criterion);
    }
    return sum / f32(n);
}

namespace
{
bool IsMidfieldRole(u32 role, bool withWingBacks)
{
    switch (role) {
    case 66: case 70: case 74: case 82: case 98: case 102: case 106: return true;
    case 101: case 105: return withWingBacks;
    default: return false;
    }
}

bool IsForwardRole(u32 role)
{
    return role == 67 || role == 99;
}

u32 MatchRole(const ZrPlayerData& player)
{
    const ZrPlayerDataVolatile* v = Companion(player);
    return v ? u32(v->m_eMatchRole) : 0;
}

// The mean in percent of value over the players that qualify; 0 when none does.
template <class Value, class Qualifies>
f32 Average(const ZrPlayerList& list, Value value, Qualifies qualifies)
{
    f32 sum = 0.0f;
    u32 count = 0;
    for (const ZrPlayerData& p : list) {
        if (qualifies(p)) {
            sum += value(p);
            ++count;
        }
    }
    return count ? sum * 100.0f / f32(count) : 0.0f;
}

bool Everyone(const ZrPlayerData&)
{
    return true;
}
} // namespace

void ZrSquadData::ComputeLineUpAverages(f32 out[7], const ZrPlayerList& list, const ZrFormationData* formation)
{
    for (u32 i = 0; i < 7; ++i)
        out[i] = 0.0f;
    if (list.empty())
        return;
    u32 backs = 0, midfield = 0, forwards = 0;
    for (u32 i = 0; i < list.size(); ++i) {
        const ZrPlayerData& p = list[i];
        const f32 best = p.GetBestRoleRating(0);
        out[0] += p.GetPhysicalAverage(false);
        out[1] += p.GetTechnicalAverage(false);
        out[2] += p.GetMentalAverage(false);
        out[6] += best;
        const u32 role = formation && !formation->IsNull() && i < ZrFormationData::POSITION_COUNT
                             ? formation->GetRoleOfPosition(i)
                             : p.GetFirstRole();
        if (IsMidfieldRole(role, true)) {
            out[4] += best;
            ++midfield;
        } else if (IsForwardRole(role)) {
            out[5] += best;
            ++forwards;
        } else {
            out[3] += best;
            ++backs;
        }
    }
    const f32 all = 100.0f / f32(list.size());
    out[0] *= all;
    out[1] *= all;
    out[2] *= all;
    out[6] *= all;
    if (backs)
        out[3] *= 100.0f / f32(backs);
    if (midfield)
        out[4] *= 100.0f / f32(midfield);
    if (forwards)
        out[5] *= 100.0f / f32(forwards);
}

f32 ZrSquadData::GetAveragePhysical(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetPhysicalAverage(false); }, Everyone);
}

f32 ZrSquadData::GetAverageTechnical(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetTechnicalAverage(false); }, Everyone);
}

f32 ZrSquadData::GetAveragePassingDribbling(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return (p.GetPassing(false) + p.GetDribbling(false)) / 2.0f; },
                   Everyone);
}

f32 ZrSquadData::GetAverageMental(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetMentalAverage(false); }, Everyone);
}

f32 ZrSquadData::GetAverageMidfieldPassing(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetPassing(false); },
                   [](const ZrPlayerData& p) { return IsMidfieldRole(MatchRole(p), false); });
}

f32 ZrSquadData::GetAverageMidfieldDribbling(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetDribbling(false); },
                   [](const ZrPlayerData& p) { return IsMidfieldRole(MatchRole(p), false); });
}

f32 ZrSquadData::GetAverageForwardAerial(const ZrPlayerList& list)
{
    return Average(list, [](const ZrPlayerData& p) { return p.GetAerialAbility(false); },
                   [](const ZrPlayerData& p) { return IsForwardRole(MatchRole(p)); });
}

//-----------------------------------------------------------------------------
// Rows around the squad
//-----------------------------------------------------------------------------

ZrDbRowRef ZrSquadData::GetTown() const
{
    return S::GetTown(m_pkRecord);
}

ZrDbRowRef ZrSquadData::GetNation() const
{
    return S::GetNation(m_pkRecord);
}

ZrDbRowRef ZrSquadData::GetStadium() const
{
    return S::GetStadium(m_pkRecord);
}

void ZrSquadData::GetLogo(u8 out[48]) const
{
    const ZrDataBlock logo = S::GetLogo(m_pkRecord);
    for (u32 i = 0; i < 48; ++i)
        out[i] = logo.m_pBytes && i < logo.m_uLength ? logo.m_pBytes[i] : 0;
}

u32 ZrSquadData::GetNumPlayersNotOnSale() const
{
    ZrPlayerList players;
    GetPlayers(players);
    u32 count = 0;
    for (const ZrPlayerData& p : players)
        count += p.IsOnSale() ? 0 : 1;
    return count;
}

void ZrSquadData::GetPlayersOnSale(ZrPlayerList& out) const
{
    out.clear();
    ZrDataTable* table = ZrOnSellPlayerDataTable::GetBound();
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const u32 row = table->GetRowAt(slot).m_uRecord;
        const u32 player = row ? ZrOnSellPlayerDataTable::GetPlayer(row).m_uRecord : 0;
        if (player && P::GetSquad(player).m_uRecord == m_pkRecord)
            out.emplace_back(player);
    }
}

bool ZrSquadData::IsInGameDivision() const
{
    if (!m_pkRecord || !ZrDivisionsSquadsDataTable::GetBound() || !ZrDivisionsDataTable::GetBound())
        return false;
    ZrDbRowVector rows;
    ZrDivisionsSquadsDataTable::SelectBySquad(GetRow(), &rows);
    for (const ZrDbRowRef& row : rows) {
        const u32 division = ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord).m_uRecord;
        if (!division || ZrDivisionsDataTable::GetGameDivision(division) != 1)
            continue;
        if (ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord) == 1 || ZrDivisionsDataTable::GetDivisionType(division) == 3)
            return true;
    }
    return false;
}

u32 ZrSquadData::FindMatchInGroup(u32 home, u32 away, u32 group)
{
    ZrDataTable* table = ZrCalendarMatchesDataTable::GetBound();
    if (!table || !home)
        return 0;
    ZrDbRowVector rows;
    ZrDataTable::SelectEqualIn(table, 3, ZrDataKey::Row(ZrDbRowRef::FromRecord(home)), &rows);
    for (const ZrDbRowRef& row : rows) {
        if (ZrCalendarMatchesDataTable::GetSquadAway(row.m_uRecord).m_uRecord == away &&
            ZrCalendarMatchesDataTable::GetGroup(row.m_uRecord).m_uRecord == group)
            return row.m_uRecord;
    }
    return 0;
}

bool ZrSquadData::GetDivisionOfLastMatch(ZrDivisionData* out) const
{
    const bool scoped = m_pkRecord && ZrLastMatchDivisionScope::IsOpen();
    if (const ZrLastMatchDivision* kept = scoped ? ZrLastMatchDivisionScope::Find(m_pkRecord) : nullptr) {
        if (!kept->m_bHasDivisions)
            return false;
        *out = ZrDivisionData(kept->m_uDivision);
        return kept->m_bFound;
    }
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    if (divisions.empty()) {
        if (scoped)
            ZrLastMatchDivisionScope::Keep(m_pkRecord, ZrLastMatchDivision{false, false, 0});
        return false;
    }
    ZrDate best = ZrDate::MIN_DATE;
    u32 chosen = 0;
    for (u32 i = 0; i < divisions.size(); ++i) {
        ZrDate date;
        u8 day = 0;
        bool home = false;
        ZrCalendarMatchData match;
        if (divisions[i].GetLastPlayedMatch(*this, &date, &day, &home, &match) && date.m_uDate > best.m_uDate) {
            best = date;
            chosen = i;
        }
    }
    *out = divisions[chosen];
    const bool found = best.m_uDate != ZrDate::MIN_DATE.m_uDate;
    if (scoped)
        ZrLastMatchDivisionScope::Keep(m_pkRecord, ZrLastMatchDivision{true, found, divisions[chosen].GetRecord()});
    return found;
}

bool ZrSquadData::GetDivisionOfNextMatch(ZrDivisionData* out) const
{
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    if (divisions.empty())
        return false;
    ZrDate best = ZrDate::MAX_DATE;
    u32 chosen = 0, fallback = 0;
    for (u32 i = 0; i < divisions.size(); ++i) {
        ZrDate date;
        u8 day = 0;
        bool home = false;
        ZrCalendarMatchData match;
        if (divisions[i].GetNextMatch(*this, &day, &home, &date, &match)) {
            if (date.m_uDate < best.m_uDate) {
                best = date;
                chosen = i;
            }
        } else if (ZrCalendarsDataTable::GetBound() &&
                   ZrCalendarsDataTable::CountByDivision(divisions[i].GetRow()) != 0) {
            fallback = i;
        }
    }
    const bool found = best.m_uDate != ZrDate::MAX_DATE.m_uDate;
    *out = divisions[found ? chosen : fallback];
    return found;
}

namespace
{
void Opponent(const ZrSquadData& squad, const ZrCalendarMatchData& match, u8 day, bool home, ZrSquadData* out,
              u8* dayOut, bool* homeOut)
{
    *dayOut = day;
    *homeOut = home;
    if (day == 0 || match.IsNull()) {
        *out = squad;
        return;
    }
    const u32 other = home ? ZrCalendarMatchesDataTable::GetSquadAway(match.GetRecord()).m_uRecord
                           : ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord()).m_uRecord;
    *out = ZrSquadData(other);
}
} // namespace

void ZrSquadData::GetOpponentOfLastMatch(const ZrDivisionData& division, ZrSquadData* out, u8* day, bool* home) const
{
    ZrDate date;
    u8 d = 0;
    bool h = false;
    ZrCalendarMatchData match;
    if (!division.FindLastPlayedMatch(*this, &date, &d, &h, &match))
        d = 0;
    Opponent(*this, match, d, h, out, day, home);
}

void ZrSquadData::GetOpponentOfNextMatch(const ZrDivisionData& division, ZrSquadData* out, u8* day, bool* home) const
{
    ZrDate date;
    u8 d = 0;
    bool h = false;
    ZrCalendarMatchData match;
    if (!division.GetNextMatch(*this, &d, &h, &date, &match))
        d = 0;
    Opponent(*this, match, d, h, out, day, home);
}

bool ZrSquadData::PrepareForMatch(u32 division, u32 year) const
{
    ZrSquadDataVolatile* data = GetVolatileData();
    if (data && data->m_bPreparedForMatch)
        return true;
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        ResetMatchState(player);
        const u32 skip = player.GetHistoryDaysToSkip(division, year);
        ZrPlayerDataVolatile* v = Companion(player);
        if (skip > 0)
            player.SetHistoryDaysToSkip(skip - 1, division, year);
        if (v)
            v->SetAvailable(skip == 0);
        if (player.GetInjuryDuration() > 0)
            player.SetInjuryDuration(u8(player.GetInjuryDuration() - 1));
    }
    if (data)
        data->SetPreparedForMatch();
    return true;
}

void ZrSquadData::CountBansDown(u32 division, u32 year) const
{
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        const u32 skip = player.GetHistoryDaysToSkip(division, year);
        if (skip > 0)
            player.SetHistoryDaysToSkip(skip - 1, division, year);
        if (ZrPlayerDataVolatile* v = Companion(player))
            v->SetAvailable(skip == 0);
    }
}

void ZrSquadData::CountInjuriesDown() const
{
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        if (player.GetInjuryDuration() > 0)
            player.SetInjuryDuration(u8(player.GetInjuryDuration() - 1));
}

void ZrSquadData::ResetPlayersMatchState() const
{
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        ResetMatchState(player);
        if (ZrPlayerDataVolatile* v = Companion(player))
            v->SetOnSale(false);
    }
}

void ZrSquadData::ClearTakenFlags() const
{
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        SetUsed(player, false);
}
