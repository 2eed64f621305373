// ZrEntitySpawner: a director that keeps the club grounds populated from its agent set-ups: it holds the set-ups it
// may spawn (a label added twice is drawn twice as often), the range of its random pause between spawns, the cap on
// its agents, and which of its agents are active and which are inactive and ready to be reused. Its gomap behaviour
// and the scripts it runs decide when to spawn, through the methods below.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

#include <map>
#include <set>
#include <vector>

class ZrAiAgentEntity;
class ZrAiAgentSetupManager;
class ZrEntity;
class ZrGameDirector;

class ZrEntitySpawner : public ZrDirector
{
public:
    ZrEntitySpawner();
    // The set-up is added unless it is the empty label.
    ZrEntitySpawner(const char* name, ZrLabel8 entitySetup, f32 minPostpone, f32 maxPostpone);
    ~ZrEntitySpawner() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The director's attach, then the game director's deactivations are listened to (until the detach).
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    //--- script methods
    ZrGameDirector* GetGameDirector() const;
    void AddEntitySetup(ZrLabel8 setup) { m_aEntitySetups.push_back(setup); }
    // One RANDOMIZER_GAME draw; the empty label for a spawner without set-ups.
    ZrLabel8 GetRandomEntitySetup();
    // The empty label for an index out of range.
    ZrLabel8 GetEntitySetup(u32 index) const;
    u32 GetNumEntitySetups() const { return u32(m_aEntitySetups.size()); }
    // Stored as given, unordered.
    void SetPostponeTimes(f32 minimum, f32 maximum);
    // min + r (max - min) for one RANDOMIZER_GAME draw r in (0, 1].
    f32 GetRandomPostponeTime();
    void SetMaxEntities(u32 count) { m_uMaxEntities = count; }
    u32 GetMaxEntities() const { return m_uMaxEntities; }
    u32 GetNumActiveEntities() const { return u32(m_kActiveEntities.size()); }
    u32 GetNumActiveEntitiesWithSetup(ZrLabel8 setup) const;
    u32 GetNumInactiveEntitiesWithSetup(ZrLabel8 setup) const;
    // Active from now on, and no longer inactive.
    void AddSpawnedEntity(ZrLabel8 entity);
    // The first inactive agent of the set-up (not taken out of the set); null when none, or, with "Invalid entity in
    // the inactive list", when the label names no level agent. Counted: the caller takes the first reference.
    ZrAiAgentEntity* GetNextAvailableInactiveAgentWithSetup(ZrLabel8 setup) const;
    // A new agent listed as inactive (preloaded) is deactivated at once.
    void OnEntityCreation(ZrAiAgentEntity* agent);
    // Lists an existing agent as inactive; an active one stays active.
    void AddPreloadedEntity(ZrLabel8 entity);

    // The game director's deactivation: an active agent of this spawner becomes inactive; others are ignored.
    void OnEntityDeactivated(ZrEntity* entity);

    const std::vector<ZrLabel8>& GetEntitySetups() const { return m_aEntitySetups; }
    f32 GetMinPostponeTime() const { return m_fMinPostponeTime; }
    f32 GetMaxPostponeTime() const { return m_fMaxPostponeTime; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    static void OnEntityDeactivatedCallback(void* self, void* entity, void*);
    ZrLabel8 SetupOf(ZrLabel8 entity) const;
    ZrAiAgentSetupManager* GetSetupManager() const;

    std::vector<ZrLabel8> m_aEntitySetups;
    f32 m_fMinPostponeTime = 0.0f;
    f32 m_fMaxPostponeTime = 0.0f;
    u32 m_uMaxEntities = 0;
    // Ordered by label value: the reuse query's "first" is the same in every run.
    std::set<u32> m_kActiveEntities;
    std::map<u32, std::set<u32>> m_kInactiveEntities;
    bool m_bEnabled = true;
};
