// ZrUserSquadData: the user's club, a value over the single UserSquads record and its run-time companion: its user
// players, persons and non-players, its matches of the season, the formation roster, the ground rules, the
// non-players' starting values and the supporters' reaction. Team dynamics and group data have files of their own.
//
// Sections: 1. Descriptor and scripts  2. Construction and access  3. Non-players  4. Matches of the season
//           5. Ground rules and offences  6. Starting values and supporters
#include "data/ZrUserSquadData.h"

#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
// 1. Descriptor and scripts
//-----------------------------------------------------------------------------
namespace
{
void BuildUserSquadData(ZrRttiGenericClass* type)
{
    using D = ZrUserSquadData;
    ZrRttiRegisterStaticFunction<&D::ScriptGetSupportersReactionToTeam>(type, "GetSupportersReactionToTeam");
    ZrRttiRegisterStaticFunction<&D::GetAdditionalSupporterTeamLoveDebug>(type, "GetAdditionalSupporterTeamLoveDebug");
    ZrRttiRegisterMethod<D, &D::GetNonplayer>(type, "GetNonplayer");
    ZrRttiRegisterStaticFunction<&D::ScriptGetCachedNonplayer>(type, "GetCachedNonplayer");
    ZrRttiRegisterMethod<D, &D::ScriptUpdateFriendship>(type, "UpdateFriendship");
    ZrRttiRegisterMethod<D, &D::ScriptGetFriendship>(type, "GetFriendship");
    ZrRttiRegisterMethod<D, &D::ScriptIsGroupLeaderForPlayer>(type, "IsGroupLeaderForPlayer");
    ZrRttiRegisterMethod<D, &D::ScriptUpdateTeamDynamics>(type, "UpdateTeamDynamics");
    ZrRttiRegisterMethod<D, &D::UpdateUnaddressedMarks>(type, "UpdateUnaddressedMarks");
    ZrRttiRegisterMethod<D, &D::GetLastLeagueConsecutiveVictories>(type, "GetLastLeagueConsecutiveVictories");
    ZrRttiRegisterMethod<D, &D::GetNumUserPlayers>(type, "GetNumUserPlayers");
}

constexpr f32 RULES_EPSILON = 1.1920929e-07f;
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserSquadData, "ZrUserSquadData", 29, 0, BuildUserSquadData)

//-----------------------------------------------------------------------------
// 2. Construction and access
//-----------------------------------------------------------------------------
ZrUserSquadData::ZrUserSquadData(u32 record) : ZrDataCompanionWords(record)
{
    if (!m_pCompanion || m_pCompanion->m_bBuilt)
        return;
    if (!m_pCompanion->BuildNetwork(GetNumUserPlayers()))
        ZR_LOG_ERROR("ZrUserSquadData: cannot build the influence network\n");
    m_pCompanion->MarkBuilt();
}

ZrUserSquadData ZrUserSquadData::GetCurrent()
{
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    if (!table)
        return ZrUserSquadData();
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.m_uRecord)
            return ZrUserSquadData(row.m_uRecord);
    }
    return ZrUserSquadData();
}

bool ZrUserSquadData::HasSingleUserSquad()
{
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    return table && table->GetLiveRowCount() == 1;
}

ZrSquadData ZrUserSquadData::GetSquad() const
{
    return m_pkRecord ? ZrSquadData(ZrUserSquadsDataTable::GetSquad(m_pkRecord).m_uRecord) : ZrSquadData();
}

void ZrUserSquadData::RecomputeAfterCompetitionChange() const
{
    if (m_pkRecord)
        ZrSquadData::InvalidateRatingCache(ZrUserSquadsDataTable::GetSquad(m_pkRecord).m_uRecord);
}

u32 ZrUserSquadData::GetNumUserPlayers() const
{
    const ZrSquadData squad = GetSquad();
    return squad.IsNull() ? 0 : squad.GetNumPlayers();
}

void ZrUserSquadData::GetUserPlayers(ZrUserPlayerDataList& out) const
{
    ZrPlayerList players;
    const ZrSquadData squad = GetSquad();
    if (!squad.IsNull())
        squad.GetPlayers(players);
    out.assign(players.size(), ZrUserPlayerData());
    // Last to first: missing UserPlayers rows are made in that order.
    for (size_t i = players.size(); i-- > 0;) {
        const u32 user = ZrPlayersDataTable::GetUserPlayer(players[i].GetRecord()).m_uRecord;
        out[i] = user ? ZrUserPlayerData(user) : players[i].GetUserPlayerData();
    }
}

void ZrUserSquadData::UpdateUnaddressedMarks() const
{
    ZrUserPlayerDataList players;
    GetUserPlayers(players);
}

void ZrUserSquadData::GetClubPersons(std::vector<ZrUserPersonData>& out) const
{
    out.clear();
    ZrDbRowVector rows;
    if (m_pkRecord && ZrPersonsDataTable::GetBound())
        ZrPersonsDataTable::SelectBySquad(ZrUserSquadsDataTable::GetSquad(m_pkRecord), &rows);
    out.assign(rows.size(), ZrUserPersonData());
    for (size_t i = rows.size(); i-- > 0;)
        out[i] = ZrPersonData(rows[i].m_uRecord).GetUserPersonData();
}

void ZrUserSquadData::GetFormationElement(u32 i, ZrUserPlayerData* out) const
{
    *out = ZrUserPlayerData();
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    if (!m_pkRecord || !table || i >= FORMATION_ELEMENT_COUNT)
        return;
    const ZrDbRowRef row = ZrDataTable::ReadRow(table->GetColumn(4 + i), m_pkRecord);
    if (row.m_uRecord)
        *out = ZrUserPlayerData(row.m_uRecord);
}

bool ZrUserSquadData::SetFormationElement(u32 i, const ZrUserPlayerData& player) const
{
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    if (!m_pkRecord || !table || i >= FORMATION_ELEMENT_COUNT)
        return false;
    ZrDataTable::WriteRow(table->GetColumn(4 + i), m_pkRecord, player.GetRow());
    return true;
}

void ZrUserSquadData::SetSquadFormation(const ZrFormationData& formation) const
{
    if (!formation.IsNull())
        GetSquad().SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(formation.GetRecord()));
}

void ZrUserSquadData::SetDeltaLeading(f32 value) const
{
    if (m_pkRecord)
        ZrUserSquadsDataTable::SetDeltaLeading(m_pkRecord, value);
}

f32 ZrUserSquadData::GetDeltaLeading() const
{
    return m_pkRecord ? ZrUserSquadsDataTable::GetDeltaLeading(m_pkRecord) : 0.0f;
}

f32 ZrUserSquadData::ComputeLineUpValue(u32 criterion) const
{
    ZrPlayerList players;
    for (u32 i = 0; i < FORMATION_ELEMENT_COUNT; ++i) {
        ZrUserPlayerData element;
        GetFormationElement(i, &element);
        if (!element.IsNull())
            players.push_back(ZrPlayerData(element.GetPlayerRecord()));
    }
    return ZrSquadData::ComputeLineUpRating(players, criterion);
}

//-----------------------------------------------------------------------------
// 3. Non-players
//-----------------------------------------------------------------------------
ZrNonplayerData ZrUserSquadData::GetNonplayer(i32 type) const
{
    if (!IsNonplayerType(type)) {
        ZR_LOG_ERROR("ZrUserSquadData::GetNonplayer: no non-player type %d\n", type);
        return ZrNonplayerData();
    }
    ZrDataTable* nonplayers = ZrNonplayersDataTable::GetBound();
    ZrDataTable* persons = ZrPersonsDataTable::GetBound();
    ZrDataTable* userPersons = ZrUserPersonsDataTable::GetBound();
    if (!m_pkRecord || !nonplayers || !persons || !userPersons)
        return ZrNonplayerData();
    ZrDbRowVector rows;
    ZrNonplayersDataTable::SelectByType(i8(type), &rows);
    if (!rows.empty())
        return ZrNonplayerData(rows.back().m_uRecord);
    const ZrDbRowRef person = persons->CreateRow();
    const ZrDbRowRef userPerson = userPersons->CreateRow();
    const ZrDbRowRef nonplayer = nonplayers->CreateRow();
    if (person.IsEmpty() || userPerson.IsEmpty() || nonplayer.IsEmpty())
        return ZrNonplayerData();
    ZrPersonsDataTable::SetSquad(person.m_uRecord, ZrUserSquadsDataTable::GetSquad(m_pkRecord));
    ZrUserPersonsDataTable::SetPerson(userPerson.m_uRecord, person);
    ZrNonplayersDataTable::SetUserPerson(nonplayer.m_uRecord, userPerson);
    ZrNonplayersDataTable::SetType(nonplayer.m_uRecord, i8(type));
    return ZrNonplayerData(nonplayer.m_uRecord);
}

void ZrUserSquadData::GetAllNonplayers(std::vector<ZrNonplayerData>& out) const
{
    out.assign(NONPLAYER_COUNT, ZrNonplayerData());
    for (u32 t = 0; t < NONPLAYER_COUNT; ++t)
        out[t] = GetNonplayer(i32(t));
}

const ZrNonplayerData& ZrUserSquadData::GetCachedNonplayer(i32 type)
{
    static ZrNonplayerData s_akSlots[NONPLAYER_COUNT];
    static const ZrNonplayerData s_kNone;
    if (!IsNonplayerType(type)) {
        ZR_LOG_ERROR("ZrUserSquadData::GetCachedNonplayer: no non-player type %d\n", type);
        return s_kNone;
    }
    const ZrUserSquadData current = GetCurrent();
    s_akSlots[type] = current.IsNull() ? ZrNonplayerData() : current.GetNonplayer(type);
    return s_akSlots[type];
}

ZrNonplayerData ZrUserSquadData::ScriptGetCachedNonplayer(i32 type)
{
    return GetCachedNonplayer(type);
}

//-----------------------------------------------------------------------------
// 4. Matches of the season
//-----------------------------------------------------------------------------
void ZrUserSquadData::GetSeasonMatches(u32 year, ZrDbRowVector* out) const
{
    out->clear();
    const ZrSquadData squad = GetSquad();
    if (squad.IsNull() || !ZrCalendarMatchesDataTable::GetBound())
        return;
    std::vector<ZrDivisionData> divisions;
    squad.GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        const ZrCalendarData calendar = division.GetCalendarOfYear(year);
        if (calendar.IsNull())
            continue;
        ZrDbRowVector rows;
        ZrCalendarMatchesDataTable::SelectByCalendar(calendar.GetRow(), &rows);
        for (const ZrDbRowRef& row : rows) {
            if (ZrCalendarMatchesDataTable::GetSquadHome(row.m_uRecord).m_uRecord == squad.GetRecord() ||
                ZrCalendarMatchesDataTable::GetSquadAway(row.m_uRecord).m_uRecord == squad.GetRecord())
                out->push_back(row);
        }
    }
    std::stable_sort(out->begin(), out->end(), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
        return ZrCalendarMatchesDataTable::GetDate(a.m_uRecord).m_uDate <
               ZrCalendarMatchesDataTable::GetDate(b.m_uRecord).m_uDate;
    });
}

void ZrUserSquadData::GetMatchesFromDate(u32 year, ZrDbRowVector* out, const ZrDate& from) const
{
    GetSeasonMatches(year, out);
    out->erase(std::remove_if(out->begin(), out->end(),
                              [&from](const ZrDbRowRef& row) {
                                  return ZrCalendarMatchesDataTable::GetDate(row.m_uRecord).m_uDate < from.m_uDate;
                              }),
               out->end());
}

bool ZrUserSquadData::GetNextMatch(u32 year, u8* day, bool* home, ZrDivisionData* division, ZrDate* date,
                                   ZrDbRowRef* match) const
{
    ZrDbRowVector rows;
    GetSeasonMatches(year, &rows);
    const u32 squad = GetSquad().GetRecord();
    for (const ZrDbRowRef& row : rows) {
        if (ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            continue;
        *day = ZrCalendarMatchesDataTable::GetDay(row.m_uRecord);
        *home = ZrCalendarMatchesDataTable::GetSquadHome(row.m_uRecord).m_uRecord == squad;
        *date = ZrCalendarMatchesDataTable::GetDate(row.m_uRecord);
        *match = row;
        // A broken chain gives a null division rather than reading through a null row.
        const u32 group = ZrCalendarMatchesDataTable::GetGroup(row.m_uRecord).m_uRecord;
        const u32 round = group ? ZrGroupsDataTable::GetRound(group).m_uRecord : 0;
        *division = ZrDivisionData(round ? ZrRoundsDataTable::GetDivision(round).m_uRecord : 0);
        return true;
    }
    return false;
}

u32 ZrUserSquadData::GetLastLeagueConsecutiveVictories(u32 count) const
{
    const ZrSquadData squad = GetSquad();
    std::vector<ZrDivisionData> leagues;
    squad.GetDivisionsOfType(&leagues, ZrDivisionData::TYPE_LEAGUE);
    if (leagues.empty())
        return 0;
    const ZrCalendarData calendar = leagues.front().GetCurrentCalendar();
    if (calendar.IsNull())
        return 0;
    ZrCalendarData::Matches matches;
    calendar.GetLastPlayedMatches(squad, count, &matches);
    u32 victories = 0;
    for (const ZrCalendarMatchData& match : matches) {
        const u32 record = match.GetRecord();
        const bool home = ZrCalendarMatchesDataTable::GetSquadHome(record).m_uRecord == squad.GetRecord();
        const u32 own = home ? ZrCalendarMatchesDataTable::GetHomeScore(record)
                             : ZrCalendarMatchesDataTable::GetAwayScore(record);
        const u32 other = home ? ZrCalendarMatchesDataTable::GetAwayScore(record)
                               : ZrCalendarMatchesDataTable::GetHomeScore(record);
        if (other >= own)
            break;
        ++victories;
    }
    return victories;
}

//-----------------------------------------------------------------------------
// 5. Ground rules and offences
//-----------------------------------------------------------------------------
void ZrUserSquadData::SetDefaultGroundRules() const
{
    ZrBehaviorData().ResetRules();
}

void ZrUserSquadData::EvaluateGroundRules(f32* severity, f32* coherence)
{
    const ZrBehaviorData rules;
    u8 codes[4];
    for (i32 t = 1; t <= 4; ++t)
        codes[t - 1] = rules.GetRule(t);
    EvaluateRuleCodes(codes, severity, coherence);
}

void ZrUserSquadData::EvaluateRuleCodes(const u8 (&codes)[4], f32* severity, f32* coherence)
{
    f32 x[4];
    f32 y[4];
    for (i32 t = 1; t <= 4; ++t) {
        x[t - 1] = ZrBehaviorData::GetRuleWeight(ZrBehaviorData::DecodeRule(codes[t - 1]));
        y[t - 1] = ZrBehaviorData::ComputeSeverity(ZrBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING, t, 0.5f));
    }
    *severity = (x[0] + x[1] + x[2] + x[3]) * 0.25f;
    u32 discordant = 0;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = i + 1; j < 4; ++j) {
            const f32 dy = y[i] - y[j];
            const f32 dx = x[i] - x[j];
            if (std::fabs(dy) - 0.01f >= RULES_EPSILON) {
                if ((dy >= RULES_EPSILON && dx < RULES_EPSILON) || (dy <= -RULES_EPSILON && dx > -RULES_EPSILON))
                    ++discordant;
            } else if ((dy >= RULES_EPSILON && dx <= -RULES_EPSILON) || (dy <= -RULES_EPSILON && dx >= RULES_EPSILON)) {
                ++discordant;
            }
        }
    }
    *coherence = 1.0f - f32(discordant) / 6.0f;
}

void ZrUserSquadData::UpdateGroundRulesEvaluation() const
{
    if (!m_pCompanion)
        return;
    f32 severity = 0.5f;
    f32 coherence = 0.5f;
    EvaluateGroundRules(&severity, &coherence);
    m_pCompanion->SetRulesSeverity(severity);
    m_pCompanion->SetRulesConsistency(coherence);
}

f32 ZrUserSquadData::GetRulesSeverity() const
{
    return m_pCompanion ? m_pCompanion->m_fRulesSeverity : 0.5f;
}

f32 ZrUserSquadData::GetRulesCoherence() const
{
    return m_pCompanion ? m_pCompanion->m_fRulesConsistency : 0.5f;
}

void ZrUserSquadData::ClearBadBehaviours() const
{
    ZrUserPlayerDataList players;
    GetUserPlayers(players);
    for (const ZrUserPlayerData& player : players) {
        if (player.IsNull())
            continue;
        player.SetBadBehaviorType(ZrBehaviorData::BADBEHA_TYPE_NONE);
        player.SetBadBehaviorEntity(0.0f);
    }
}

//-----------------------------------------------------------------------------
// 6. Starting values and supporters
//-----------------------------------------------------------------------------
namespace
{
// Extroversion, agreeableness, conscientiousness, neuroticism and openness of each non-player type.
const f32 s_aafNonplayerPersonalities[ZrUserSquadData::NONPLAYER_COUNT][5] = {
    {1, 0, 0, 0, -1}, {1, 0, 0, 0, -1}, {0, 0, 0, 0, 0}, {-1, 0, 0, 0, 1},
    {1, 0, 0, 0, -1}, {-1, 0, 0, 0, 0}, {1, 0, 0, 0, 1},
};

struct PersonStart
{
    f32 m_fExpectationBias;
    f32 m_fBehaviourBias;
    f32 m_fEvaluationWeight;
    f32 m_afFactorWeights[ZrUserPersonState::FACTOR_COUNT];
};
const PersonStart s_kPlayerStart = {0.1f, 0.1f, 0.0f, {0.34f, 0.33f, 0.0f, 0.0f, 0.0f, 0.33f, 0.0f}};
const PersonStart s_kPresidentStart = {0.1f, -0.1f, 0.2f, {0.5f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.3f}};
const PersonStart s_kSupportersStart = {0.2f, 0.1f, 0.2f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
const PersonStart s_kPressStart = {0.1f, 0.2f, 0.2f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};

void SeedState(ZrUserPersonState* state, const PersonStart& start)
{
    if (!state)
        return;
    state->m_fExpectationBias = start.m_fExpectationBias;
    state->m_fBehaviourBias = start.m_fBehaviourBias;
    state->m_fEvaluationWeight = start.m_fEvaluationWeight;
    for (u32 i = 0; i < ZrUserPersonState::FACTOR_COUNT; ++i)
        state->m_afFactorWeights[i] = start.m_afFactorWeights[i];
}

// The upper bounds of the team relative levels 0..7 and the normalised rank expected at each.
const f32 s_afLevelThresholds[8] = {0.01f, 0.25f, 0.45f, 0.65f, 0.75f, 0.85f, 0.9f, 1.0f};
const f32 s_afExpectedRank[8] = {0.0f, 0.15f, 0.31f, 0.52f, 0.68f, 0.84f, 0.89f, 1.0f};
} // namespace

void ZrUserSquadData::SeedNonplayerPersonalities() const
{
    for (u32 t = 0; t < NONPLAYER_COUNT; ++t) {
        const ZrNonplayerData nonplayer = GetNonplayer(i32(t));
        const ZrPersonData person = nonplayer.GetUserPerson().GetPerson();
        if (person.IsNull())
            continue;
        const f32* traits = s_aafNonplayerPersonalities[t];
        person.SetExtroversion(traits[0]);
        person.SetAgreeableness(traits[1]);
        person.SetConscientiousness(traits[2]);
        person.SetNeuroticism(traits[3]);
        person.SetOpenness(traits[4]);
    }
}

void ZrUserSquadData::SeedPersonStates() const
{
    ZrUserPlayerDataList players;
    GetUserPlayers(players);
    for (const ZrUserPlayerData& player : players)
        SeedState(player.GetUserPerson().GetState(), s_kPlayerStart);
    for (u32 t = 0; t < NONPLAYER_COUNT; ++t) {
        const PersonStart& start = t == 0 ? s_kPresidentStart : t <= 3 ? s_kSupportersStart : s_kPressStart;
        SeedState(GetNonplayer(i32(t)).GetUserPerson().GetState(), start);
    }
}

f32 ZrUserSquadData::GetSupportersReactionToTeam(const ZrNonplayerData& supporters, i32 criterion)
{
    ZrDate date;
    if (!ZrStatusData::GetCurrentDate(&date))
        date = ZrDate();
    ZrUserPlayerDataList players;
    const ZrUserSquadData current = GetCurrent();
    if (!current.IsNull())
        current.GetUserPlayers(players);
    f32 sum = 0.0f;
    for (const ZrUserPlayerData& player : players)
        sum += ZrPlayerData(player.GetPlayerRecord()).ComputeSupportersLove(u32(criterion), date);
    // Without players the mean is taken as 0, so the group's extra bias alone decides.
    const f32 mean = players.empty() ? 0.0f : sum / f32(players.size());
    return ZrMath::Clamp(mean + supporters.GetExtraBias(), 0.0f, 1.0f);
}

f32 ZrUserSquadData::ScriptGetSupportersReactionToTeam(ZrNonplayerData supporters, i32 criterion)
{
    return GetSupportersReactionToTeam(supporters, criterion);
}

f32 ZrUserSquadData::GetAdditionalSupporterTeamLoveDebug(i32 criterion)
{
    if (criterion < 1 || criterion > 3)
        return 0.0f;
    const ZrUserSquadData current = GetCurrent();
    if (current.IsNull())
        return 0.0f;
    std::vector<ZrNonplayerData> nonplayers;
    current.GetAllNonplayers(nonplayers);
    for (const ZrNonplayerData& nonplayer : nonplayers) {
        if (nonplayer.GetType() == criterion)
            return nonplayer.GetExtraBias();
    }
    return 0.0f;
}

u32 ZrUserSquadData::LevelOfTeamValue(f32 value)
{
    for (u32 i = 0; i < 8; ++i) {
        if (value - s_afLevelThresholds[i] <= -RULES_EPSILON)
            return i;
    }
    return 7;
}

f32 ZrUserSquadData::GetRankAgainstExpectation(const ZrDivisionData& division) const
{
    return GetSquadGroupData(&division).GetNormalisedRank() - s_afExpectedRank[GetTeamRelativeLevel(division)];
}

u32 ZrUserSquadData::GetLeagueTeamRelativeLevel() const
{
    const ZrDivisionData league = GetSquad().GetLeague();
    return league.IsNull() ? 0 : GetTeamRelativeLevel(league);
}

u32 ZrUserSquadData::GetSeasonObjective() const
{
    const ZrDivisionData league = GetSquad().GetLeague();
    return league.IsNull() ? NO_SEASON_OBJECTIVE : GetTeamRelativeLevel(league);
}

bool ZrUserSquadData::IsLeagueObjectiveImportanceFull() const
{
    const ZrDivisionData league = GetSquad().GetLeague();
    return !league.IsNull() && ZrDivisionsDataTable::GetObjectiveImportance(league.GetRecord()) == 1.0f;
}

u32 ZrUserSquadData::GetTeamRelativeLevel(const ZrDivisionData& division) const
{
    const ZrUserPersonData president = GetNonplayer(ZrNonplayerData::NONPLAYER_PRESIDENT).GetUserPerson();
    return LevelOfTeamValue(president.IsNull() ? 0.0f : president.GetDivisionData(&division).GetTeamRelativeValue());
}
