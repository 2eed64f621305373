// ZrUserSquadDataVolatile: the run-time companion of a UserSquads record: the squad's team dynamics (a recurrent
// network with one module per player), its discipline rules' severity and coherence with their change dates, and
// the leading groups; never saved. The network's state is the players' stored leading, read back before each
// step, and the squad's set-up at each level load forms the groups again, so a loaded game rebuilds both.
#pragma once

#include "core/ZrDate.h"
#include "data/ZrDataCache.h"

#include <vector>

class ZrNeuralNetRecurrent;

class ZrUserSquadDataVolatile
{
public:
    ZrUserSquadDataVolatile() = default;
    ~ZrUserSquadDataVolatile();
    ZrUserSquadDataVolatile(const ZrUserSquadDataVolatile&) = delete;
    ZrUserSquadDataVolatile& operator=(const ZrUserSquadDataVolatile&) = delete;

    // count modules (one per player, logistic (0, 1, 1)) and a link for every ordered pair, self-links included;
    // nothing when the network exists. False when it cannot be allocated.
    bool BuildNetwork(u32 count);
    // One more module (index newCount - 1) with its links both ways.
    bool AddPlayer(u32 newCount);
    // A fresh network of count modules in place of the held one.
    bool RebuildNetwork(u32 count);
    // Element 0 of module i's bias or net input; nothing for a module that does not exist.
    void SetBias(u32 i, f32 value);
    void SetNetInput(u32 i, f32 value);
    void SetOutput(u32 i, f32 value);
    void SetLinkWeight(u32 from, u32 to, f32 weight);
    // Output element 0 of module i; 0 without it.
    f32 GetOutput(u32 i) const;
    // One step blending by x; the mean absolute change of the outputs. 0 without a network.
    f32 Run(f32 x);
    void SetTotal(f32 total) { m_fTotal = total; }
    void SetLists(const std::vector<std::vector<u32>>& groups, const std::vector<u32>& values);
    // A change of at least the float epsilon stamps the Status date, when it can be read, before storing.
    void SetRulesSeverity(f32 value);
    void SetRulesConsistency(f32 value);
    void MarkBuilt() { m_bBuilt = true; }

    ZrNeuralNetRecurrent* GetNetwork() const { return m_pNetwork; }

    bool m_bBuilt = false;
    f32 m_fRulesSeverity = 0.5f;
    f32 m_fRulesConsistency = 0.5f;
    ZrNeuralNetRecurrent* m_pNetwork = nullptr;
    f32 m_fTotal = 0.0f;
    // UserPlayers records per group; the last group is the leaderless one.
    std::vector<std::vector<u32>> m_vGroups;
    std::vector<u32> m_vLeaderCounts;
    f32 m_fCohesion = 0.5f;
    // The unset date until the value first changes.
    ZrDate m_kRulesSeverityDate;
    ZrDate m_kRulesConsistencyDate;
    // 3 until the club's simulation records a match of the day (1).
    u32 m_uMatchState = 3;

private:
    bool AddModule();
    bool AddLink(u32 from, u32 to);
};

class ZrUserSquadDataVolatileCache : public ZrDataCompanionCache<ZrUserSquadDataVolatileCache, ZrUserSquadDataVolatile>
{
public:
    static ZrUserSquadDataVolatile* Make(u32 record);
    static void Destroy(ZrUserSquadDataVolatile* companion);
};
