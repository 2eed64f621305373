// ZrUserSquadData team dynamics: the influence network that turns relations into each player's leading, the drift of
// friendships inside and between leadership groups, the social pull on each player's personality point, the
// leadership groups and their cohesion, and the friends of a user player.
//
// Sections: 1. Relation table  2. Influence network  3. Friendships  4. Social pulls and leadership groups
//           5. Script forms and friends
#include "data/ZrUserSquadData.h"

#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrRelationData.h"
#include "data/ZrSquadData.h"

#include <cmath>
#include <unordered_map>

namespace
{
constexpr f32 DYNAMICS_EPSILON = 1.1920929e-07f;
constexpr f32 DRIFT_STEP = 0.001f;
constexpr f32 SOCIAL_PULL_DIVISOR = 5.0f;

f32 Leading(const ZrUserPlayerData& player)
{
    return player.IsNull() ? 0.0f : ZrUserPlayersDataTable::GetLeading(player.GetRecord());
}

f32 Sociability(const ZrUserPlayerData& player)
{
    return player.GetState() ? player.GetSociability() : 0.0f;
}

f32 LeadershipDrive(const ZrUserPlayerData& player)
{
    return player.GetState() ? player.GetLeadershipDrive() : 0.0f;
}
} // namespace

//-----------------------------------------------------------------------------
// 1. Relation table
//-----------------------------------------------------------------------------
// Every ordered pair's relation of the list, looked up once: an operation over the squad touches each pair several
// times, and a look-up is a query while a cell is an address.
struct ZrUserSquadData::RelationTable
{
    u32 m_uCount = 0;
    std::vector<u32> m_vRecords;
    std::vector<ZrRelationExtra*> m_vExtras;

    u32 Record(u32 a, u32 b) const { return m_vRecords[a * m_uCount + b]; }
    ZrRelationExtra* Extra(u32 a, u32 b) const { return m_vExtras[a * m_uCount + b]; }
    f32 Friendship(u32 a, u32 b) const
    {
        const u32 record = Record(a, b);
        return record ? ZrRelationsDataTable::GetFriendship(record) : 0.0f;
    }
    // Both directions, so friendships stay symmetric.
    void SetFriendship(u32 a, u32 b, f32 value) const
    {
        if (const u32 record = Record(a, b))
            ZrRelationsDataTable::SetFriendship(record, value);
        if (const u32 record = Record(b, a))
            ZrRelationsDataTable::SetFriendship(record, value);
    }
    f32 Value(u32 a, u32 b, u32 i) const
    {
        const ZrRelationExtra* extra = Extra(a, b);
        return extra ? extra->GetValue(i) : 0.0f;
    }
    void SetValue(u32 a, u32 b, u32 i, f32 value) const
    {
        if (ZrRelationExtra* extra = Extra(a, b))
            extra->SetValue(i, value);
    }
};

void ZrUserSquadData::GatherRelations(ZrUserPlayerDataList* list, RelationTable* table) const
{
    GetUserPlayers(*list);
    const ZrUserPlayerDataList& players = *list;
    const u32 n = u32(players.size());
    table->m_uCount = n;
    table->m_vRecords.assign(size_t(n) * n, 0);
    table->m_vExtras.assign(size_t(n) * n, nullptr);
    // Relations have no index: one pass over the table finds every pair of the squad, where a query per pair would
    // scan it once each.
    std::unordered_map<u32, u32> positions;
    for (u32 i = 0; i < n; ++i)
        positions.emplace(players[i].GetRecord(), i);
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrDataTable* relations = data ? data->GetRelationsTable() : nullptr;
    for (u32 slot = 0; relations && slot < relations->GetRowCount(); ++slot) {
        const u32 record = relations->GetRowAt(slot).m_uRecord;
        if (!record)
            continue;
        const auto from = positions.find(ZrRelationsDataTable::GetPlayerFrom(record).m_uRecord);
        const auto to = positions.find(ZrRelationsDataTable::GetPlayerTo(record).m_uRecord);
        if (from == positions.end() || to == positions.end() || from->second == to->second)
            continue;
        u32& cell = table->m_vRecords[from->second * n + to->second];
        if (!cell) {
            cell = record;
            table->m_vExtras[from->second * n + to->second] = ZrRelationData(record).GetCompanion();
        }
    }
    for (u32 a = 0; a < n; ++a) {
        for (u32 b = 0; b < n; ++b) {
            if (a == b || table->m_vRecords[a * n + b] || players[a].GetRecord() == players[b].GetRecord())
                continue;
            const ZrRelationData relation = ZrRelationData::FindOrCreate(players[a].GetRecord(), players[b].GetRecord());
            table->m_vRecords[a * n + b] = relation.GetRecord();
            table->m_vExtras[a * n + b] = relation.GetCompanion();
        }
    }
}

//-----------------------------------------------------------------------------
// 2. Influence network
//-----------------------------------------------------------------------------
f32 ZrUserSquadData::UpdateInfluence(const ZrUserPlayerData& a, const ZrUserPlayerData& b)
{
    const ZrRelationData relation = ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord());
    const f32 d = LeadershipDrive(b) - LeadershipDrive(a);
    const f32 f = relation.GetFriendship();
    const f32 influence = f > -DYNAMICS_EPSILON ? (f + 1.0f) * (2.0f * d) : (1.0f - d) * (f - 1.0f);
    if (relation.GetCompanion())
        relation.GetCompanion()->SetValue(ZrRelationExtra::INFLUENCE, influence);
    return influence;
}

void ZrUserSquadData::UpdateInfluenceWeights(const ZrUserPlayerDataList& players, RelationTable* table) const
{
    const u32 n = u32(players.size());
    std::vector<f32> drives(n);
    for (u32 i = 0; i < n; ++i)
        drives[i] = LeadershipDrive(players[i]);
    for (u32 i = 0; i < n; ++i) {
        for (u32 j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const f32 d = drives[j] - drives[i];
            const f32 f = table->Friendship(i, j);
            const f32 influence = f > -DYNAMICS_EPSILON ? (f + 1.0f) * (2.0f * d) : (1.0f - d) * (f - 1.0f);
            table->SetValue(i, j, ZrRelationExtra::INFLUENCE, influence);
            if (m_pCompanion)
                m_pCompanion->SetLinkWeight(i, j, influence);
        }
    }
}

void ZrUserSquadData::UpdateInfluenceWeights() const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    UpdateInfluenceWeights(players, &table);
}

void ZrUserSquadData::SyncInfluenceNetwork(const ZrUserPlayerDataList& players) const
{
    if (!m_pCompanion)
        return;
    const u32 n = u32(players.size());
    const ZrNeuralNetRecurrent* network = m_pCompanion->GetNetwork();
    // A squad changed by a market would otherwise pair module i with another player, or keep modules of players
    // who left; a rebuilt network matches what a loaded game builds.
    if ((!network || network->GetModuleCount() != n) && !m_pCompanion->RebuildNetwork(n)) {
        ZR_LOG_ERROR("ZrUserSquadData: cannot build the influence network\n");
        return;
    }
    // The stored leading is the state a step blends from: it is saved with the game while the network is not.
    for (u32 i = 0; i < n; ++i)
        m_pCompanion->SetOutput(i, Leading(players[i]));
}

void ZrUserSquadData::StepInfluenceNetwork(f32 rate, const ZrUserPlayerDataList& players, RelationTable* table) const
{
    SyncInfluenceNetwork(players);
    UpdateInfluenceWeights(players, table);
    const f32 change = m_pCompanion ? m_pCompanion->Run(rate) : 0.0f;
    SetDeltaLeading(change);
    for (u32 i = 0; i < players.size(); ++i) {
        if (!players[i].IsNull() && m_pCompanion)
            players[i].SetLeading(m_pCompanion->GetOutput(i));
    }
    UpdateTotalLeading(players);
}

void ZrUserSquadData::StepInfluenceNetwork(f32 rate) const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    StepInfluenceNetwork(rate, players, &table);
}

void ZrUserSquadData::SettleInfluenceNetwork(f32 rate) const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    for (u32 step = 0; step < SETTLING_STEPS; ++step)
        StepInfluenceNetwork(rate, players, &table);
}

void ZrUserSquadData::ResetInfluenceNodes() const
{
    ZrUserPlayerDataList players;
    GetUserPlayers(players);
    for (u32 i = 0; i < players.size() && m_pCompanion; ++i) {
        m_pCompanion->SetBias(i, 0.0f);
        // Replaced by the next gather step before any state is read.
        m_pCompanion->SetNetInput(i, Leading(players[i]));
    }
}

void ZrUserSquadData::AddInfluenceNode() const
{
    if (m_pCompanion && m_pCompanion->GetNetwork())
        m_pCompanion->AddPlayer(m_pCompanion->GetNetwork()->GetModuleCount() + 1);
    ResetInfluenceNodes();
}

void ZrUserSquadData::UpdateTotalLeading(const ZrUserPlayerDataList& players) const
{
    f32 total = 0.0f;
    for (const ZrUserPlayerData& player : players)
        total += Leading(player);
    if (m_pCompanion)
        m_pCompanion->SetTotal(total);
}

void ZrUserSquadData::UpdateTotalLeading() const
{
    ZrUserPlayerDataList players;
    GetUserPlayers(players);
    UpdateTotalLeading(players);
}

//-----------------------------------------------------------------------------
// 3. Friendships
//-----------------------------------------------------------------------------
void ZrUserSquadData::UpdateMeanFriendships(const ZrUserPlayerDataList& players, RelationTable* table) const
{
    const u32 n = u32(players.size());
    for (u32 a = 0; a < n; ++a) {
        if (!players[a].GetState())
            continue;
        f32 sum = 0.0f;
        for (u32 b = 0; b < n; ++b) {
            if (b != a)
                sum += table->Friendship(a, b);
        }
        // A player alone has no friends to average.
        players[a].SetMeanFriendship(n < 2 ? 0.0f : sum / f32(n - 1));
    }
}

void ZrUserSquadData::UpdateMeanFriendships() const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    UpdateMeanFriendships(players, &table);
}

void ZrUserSquadData::DriftFriendships(const ZrUserPlayerDataList& players, RelationTable* table) const
{
    if (!g_bSimulationTurnOnPlayerFriendshipDebug || !m_pCompanion)
        return;
    // Group members are records; the table works by list position.
    const u32 n = u32(players.size());
    auto position = [&](u32 record) {
        for (u32 i = 0; i < n; ++i)
            if (players[i].GetRecord() == record)
                return i;
        return n;
    };
    std::vector<std::vector<u32>> groups;
    for (const std::vector<u32>& stored : m_pCompanion->m_vGroups) {
        groups.emplace_back();
        for (u32 record : stored) {
            const u32 at = position(record);
            if (at < n)
                groups.back().push_back(at);
        }
    }
    auto drift = [&](u32 a, u32 b, f32 sign) {
        const f32 s = (Sociability(players[a]) + Sociability(players[b])) * 0.5f;
        const f32 value = table->Friendship(a, b) + sign * DRIFT_STEP * (1.0f + sign * 0.5f * s);
        table->SetFriendship(a, b, ZrMath::Clamp(value, -1.0f, 1.0f));
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t j = 0; j < groups[g].size(); ++j)
            for (size_t k = j + 1; k < groups[g].size(); ++k)
                drift(groups[g][j], groups[g][k], 1.0f);
        for (size_t h = g + 1; h < groups.size(); ++h)
            for (u32 a : groups[g])
                for (u32 b : groups[h])
                    drift(a, b, -1.0f);
    }
    UpdateMeanFriendships(players, table);
}

void ZrUserSquadData::DriftFriendships() const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    DriftFriendships(players, &table);
}

void ZrUserSquadData::UpdateFriendship(const ZrUserPlayerData& a, const ZrUserPlayerData& b, bool keepSign,
                                       f32 delta) const
{
    // A null player would make relation rows that name nobody.
    if (!g_bSimulationTurnOnPlayerFriendshipDebug || a.IsNull() || b.IsNull())
        return;
    ZrRelationData relation = ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord());
    if (relation.IsNull())
        return;
    const f32 old = relation.GetFriendship();
    const f32 s = (Sociability(a) + Sociability(b)) * 0.5f;
    const f32 sign = delta >= 0.0f ? 1.0f : -1.0f;
    f32 value = old + delta * (1.0f + 0.5f * sign * s);
    if (keepSign)
        value = old >= 0.0f ? ZrMath::Clamp(value, 0.0f, 1.0f) : ZrMath::Clamp(value, -1.0f, 0.0f);
    else
        value = ZrMath::Clamp(value, -1.0f, 1.0f);
    relation.SetFriendship(value);
    ZrFriendshipChangedEventData::Post(new ZrFriendshipChangedEventData(a, b, old, value));
    UpdateMeanFriendships();
}

f32 ZrUserSquadData::GetFriendship(const ZrUserPlayerData& a, const ZrUserPlayerData& b) const
{
    if (a.IsNull() || b.IsNull())
        return 0.0f;
    return ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord()).GetFriendship();
}

//-----------------------------------------------------------------------------
// 4. Social pulls and leadership groups
//-----------------------------------------------------------------------------
f32 ZrUserSquadData::UpdateLeadWeight(const ZrUserPlayerData& b, const ZrUserPlayerData& a)
{
    const ZrRelationData relation = ZrRelationData::FindOrCreate(b.GetRecord(), a.GetRecord());
    const f32 l = ZrMath::Clamp(Leading(b) - Leading(a), 0.0f, 1.0f);
    const f32 f = ZrMath::Clamp(relation.GetFriendship(), 0.0f, 1.0f);
    const f32 w = ZrMath::Clamp(0.5f * f + 0.5f * l + 2.0f * l * f, 0.0f, 1.0f);
    if (relation.GetCompanion())
        relation.GetCompanion()->SetValue(ZrRelationExtra::LEAD_WEIGHT, w);
    return w;
}

void ZrUserSquadData::UpdateSocialPulls(const ZrUserPlayerDataList& players, RelationTable* table) const
{
    const u32 n = u32(players.size());
    std::vector<f32> leading(n);
    std::vector<ZrVec2> points(n);
    for (u32 i = 0; i < n; ++i) {
        leading[i] = Leading(players[i]);
        points[i] = players[i].GetState() ? players[i].GetPersonalityPoint() : ZrVec2(0.0f, 0.0f);
    }
    for (u32 a = 0; a < n; ++a) {
        f32 sx = 0.0f;
        f32 sy = 0.0f;
        for (u32 b = 0; b < n; ++b) {
            if (b == a)
                continue;
            const f32 l = ZrMath::Clamp(leading[b] - leading[a], 0.0f, 1.0f);
            const f32 f = ZrMath::Clamp(table->Friendship(b, a), 0.0f, 1.0f);
            const f32 w = ZrMath::Clamp(0.5f * f + 0.5f * l + 2.0f * l * f, 0.0f, 1.0f);
            table->SetValue(b, a, ZrRelationExtra::LEAD_WEIGHT, w);
            const f32 dx = points[b].m_fX - points[a].m_fX;
            const f32 dy = points[b].m_fY - points[a].m_fY;
            table->SetValue(b, a, ZrRelationExtra::PULL_X, dx * w);
            table->SetValue(b, a, ZrRelationExtra::PULL_Y, dy * w);
            sx += dx * w;
            sy += dy * w;
        }
        const f32 mx = ZrMath::Clamp(sx / SOCIAL_PULL_DIVISOR, -1.0f, 1.0f);
        f32 my = ZrMath::Clamp(sy / SOCIAL_PULL_DIVISOR, -1.0f, 1.0f);
        if (g_bSimulationSetPlayerPersonalityAngleToValueNew)
            my = g_fSimulationSetPlayerPersonalityAngleToValue;
        if (players[a].GetState())
            players[a].SetSocialPull(ZrVec2(mx, my));
    }
}

void ZrUserSquadData::UpdateSocialPulls() const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    UpdateSocialPulls(players, &table);
}

void ZrUserSquadData::UpdateLeadershipGroups(const ZrUserPlayerDataList& players, RelationTable* table) const
{
    const u32 n = u32(players.size());
    std::vector<f32> leading(n);
    for (u32 i = 0; i < n; ++i)
        leading[i] = Leading(players[i]);
    // Groups of list positions; the last one, once appended, is the leaderless group.
    std::vector<std::vector<u32>> groups;
    std::vector<u32> counts;
    for (u32 i = 0; i < n; ++i) {
        if (f32(leading[i] - LEADER_THRESHOLD) >= DYNAMICS_EPSILON) {
            groups.push_back({i});
            counts.push_back(1);
        }
    }
    for (i32 i = 0; i < i32(groups.size()); ++i) {
        for (i32 j = 0; j < i32(groups.size()); ++j) {
            if (j == i)
                continue;
            const u32 headI = groups[size_t(i)][0];
            const u32 headJ = groups[size_t(j)][0];
            if (table->Value(headJ, headI, ZrRelationExtra::INFLUENCE) >= DYNAMICS_EPSILON &&
                leading[headI] - leading[headJ] > -DYNAMICS_EPSILON) {
                groups.erase(groups.begin() + j);
                counts.erase(counts.begin() + j);
                if (i > j)
                    --i;
                --j;
            }
        }
    }
    const size_t leaderGroups = groups.size();
    groups.emplace_back();
    counts.push_back(0);
    for (u32 p = 0; p < n; ++p) {
        f32 best = -100.0f;
        size_t chosen = 0;
        bool head = false;
        for (size_t k = 0; k < leaderGroups; ++k) {
            if (groups[k][0] == p) {
                head = true;
                break;
            }
            const f32 v = table->Value(p, groups[k][0], ZrRelationExtra::INFLUENCE);
            if (v - best >= DYNAMICS_EPSILON) {
                best = v;
                chosen = k;
            }
        }
        if (head)
            continue;
        if (leaderGroups > 0 && best >= DYNAMICS_EPSILON && leading[p] - LEADER_THRESHOLD >= DYNAMICS_EPSILON) {
            groups[chosen].insert(groups[chosen].begin() + counts[chosen], p);
            ++counts[chosen];
        } else if (leaderGroups > 0 && best >= DYNAMICS_EPSILON) {
            groups[chosen].push_back(p);
        } else {
            groups.back().push_back(p);
        }
    }
    for (size_t k = 0; k + 1 < groups.size();) {
        if (groups[k].size() == 1) {
            groups.back().push_back(groups[k][0]);
            groups.erase(groups.begin() + i64(k));
            counts.erase(counts.begin() + i64(k));
        } else {
            ++k;
        }
    }
    const size_t leaders = groups.size() - 1;
    size_t largest = 0;
    for (size_t k = 0; k < leaders; ++k)
        largest = std::max(largest, groups[k].size());
    const f32 z = f32(groups.back().size());
    const f32 w = leaders == 0 ? 0.0f : f32(leaders - 1);
    f32 cohesion = 0.0f;
    if (n >= 2) {
        const f32 fn = f32(n);
        const f32 J = -0.1f * fn - 1.0f;
        const f32 K = -0.1f * (w + z);
        const f32 H = f32(largest) / fn - 1.0f;
        cohesion = ((H + K) - J) / (-J);
    }
    if (!m_pCompanion)
        return;
    std::vector<std::vector<u32>> records(groups.size());
    for (size_t k = 0; k < groups.size(); ++k)
        for (u32 p : groups[k])
            records[k].push_back(players[p].GetRecord());
    m_pCompanion->SetLists(records, counts);
    m_pCompanion->m_fCohesion = cohesion;
}

void ZrUserSquadData::UpdateLeadershipGroups() const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    UpdateLeadershipGroups(players, &table);
}

void ZrUserSquadData::UpdateTeamDynamics(f32 rate) const
{
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    DriftFriendships(players, &table);
    StepInfluenceNetwork(rate, players, &table);
    UpdateSocialPulls(players, &table);
    UpdateLeadershipGroups(players, &table);
}

void ZrUserSquadData::SetupTeamDynamics(bool firstTime) const
{
    // The drives weigh the network's links; they live in the players' run-time states, which a loaded game has
    // only from its first match on: worked out again here from the players' leadership and relative quality.
    UpdateLeadershipDrives();
    ZrUserPlayerDataList players;
    RelationTable table;
    GatherRelations(&players, &table);
    ResetInfluenceNodes();
    UpdateMeanFriendships(players, &table);
    UpdateInfluenceWeights(players, &table);
    if (firstTime) {
        for (u32 step = 0; step < SETTLING_STEPS; ++step)
            StepInfluenceNetwork(0.5f, players, &table);
    }
    UpdateTotalLeading(players);
    UpdateSocialPulls(players, &table);
    UpdateLeadershipGroups(players, &table);
}

bool ZrUserSquadData::IsGroupLeaderForPlayer(const ZrUserPlayerData& leader, const ZrUserPlayerData& player) const
{
    if (!m_pCompanion)
        return false;
    const std::vector<std::vector<u32>> groups = m_pCompanion->m_vGroups;
    const size_t leaderGroups = groups.empty() ? 0 : groups.size() - 1;
    for (size_t k = 0; k < groups.size(); ++k) {
        if (groups[k].empty()) {
            // The leaderless group may be empty; only an empty leader group is a fault.
            if (k < leaderGroups)
                ZR_LOG_ERROR("User Data Leadership group %d is empty\n", i32(k));
            continue;
        }
        if (groups[k][0] != leader.GetRecord())
            continue;
        for (u32 member : groups[k])
            if (member == player.GetRecord())
                return true;
        return false;
    }
    return false;
}

//-----------------------------------------------------------------------------
// 5. Script forms and friends
//-----------------------------------------------------------------------------
namespace
{
bool CheckScriptPlayers(const char* operation, const ZrUserPlayerData& a, const ZrUserPlayerData& b)
{
    if (a.IsNull() || b.IsNull()) {
        ZR_LOG_ERROR("ZrUserSquadData::%s: a null player\n", operation);
        return false;
    }
    return true;
}
} // namespace

void ZrUserSquadData::ScriptUpdateFriendship(ZrUserPlayerData a, ZrUserPlayerData b, bool keepSign, f32 delta) const
{
    if (CheckScriptPlayers("UpdateFriendship", a, b))
        UpdateFriendship(a, b, keepSign, delta);
}

f32 ZrUserSquadData::ScriptGetFriendship(ZrUserPlayerData a, ZrUserPlayerData b) const
{
    return CheckScriptPlayers("GetFriendship", a, b) ? GetFriendship(a, b) : 0.0f;
}

bool ZrUserSquadData::ScriptIsGroupLeaderForPlayer(ZrUserPlayerData leader, ZrUserPlayerData player) const
{
    return CheckScriptPlayers("IsGroupLeaderForPlayer", leader, player) && IsGroupLeaderForPlayer(leader, player);
}

void ZrUserSquadData::ScriptUpdateTeamDynamics(f32 rate) const
{
    if (!(rate >= 0.0f && rate <= 1.0f)) {
        ZR_LOG_ERROR("ZrUserSquadData::UpdateTeamDynamics: rate %f is not in [0, 1]\n", double(rate));
        return;
    }
    UpdateTeamDynamics(rate);
}
