// ZrActivity: a self-contained situation inside a level (a match, a training exercise, the club grounds): a components
// target that also updates a priority-ordered set of entities, all with the activity's own time.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrDelegateList.h"
#include "scene/ZrPriorityCollection.h"

class ZrEntity;
class ZrLevel;
class ZrUpdateContext;

class ZrActivity : public ZrComponentsTarget
{
public:
    ZrActivity() = default;
    ~ZrActivity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // To every entity of the array (also those awaiting removal), then to the activity's own components.
    bool ReceiveLabelEvent(const ZrLabelEvent& event) override;

    // "Cannot attach %s to %s\n" when the entity is already here; a refused attach hook detaches it again.
    virtual bool AttachEntity(ZrEntity* entity, u32 priority = 0);
    virtual bool DetachEntity(ZrEntity* entity);
    // The level has just been given (is being taken away; bulk when every activity goes at once).
    virtual bool OnLevelAttach();
    virtual bool OnLevelDetach(bool bulk);
    // Every step, after the components and before (after) the entities.
    virtual void PreUpdateEntities(ZrUpdateContext& context);
    virtual void PostUpdateEntities(ZrUpdateContext& context);

    // The detaching notification goes to every entry, also those already detached in this step.
    void DetachAllEntities();
    // Main array, then entities attached in the current pass; never one awaiting removal.
    ZrEntity* FindEntityByName(const ZrString8& name) const;
    ZrEntity* GetEntityById(u32 id) const;
    bool SetEntityPriority(ZrEntity* entity, u32 priority);
    bool GetEntityPriority(ZrEntity* entity, u32* priority) const;
    u32 GetEntitiesCount() const { return m_kEntities.Size(); }
    // Over the entity list alone: entities waiting to join are found, not counted.
    u32 CountActiveEntities() const { return CountMainEntries(ZrPriorityCollection::STATE_LIVE); }
    u32 CountDeadEntities() const { return CountMainEntries(ZrPriorityCollection::STATE_REMOVED); }

    // The level's per-step call: the activity's time in the context while its members update.
    void Update(ZrUpdateContext& context);

    float GetActivityTime() const { return m_fActivityTime; }
    void SetActivityTime(float time) { m_fActivityTime = time; }
    void ResetActivityTime() { m_fActivityTime = 0.0f; }
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    // Set: the activity advances with the real-time step, neither scaled nor paused.
    bool UsesRealTime() const { return m_bUsesRealTime; }
    void SetUsesRealTime(bool real) { m_bUsesRealTime = real; }
    // Set: the level leaves the activity out of its update while the level's screen holds its logic (the activity's
    // time, components and entities stand still and go on from there afterwards).
    bool StopsUnderLogicPause() const { return m_bStopsUnderLogicPause; }
    void SetStopsUnderLogicPause(bool stops) { m_bStopsUnderLogicPause = stops; }
    ZrLevel* GetLevel() const { return m_pLevel; }
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrPriorityCollection& GetEntities() { return m_kEntities; }

    // Invoked with (entity, activity) after each attachment and at the start of each detachment.
    ZrDelegateList m_kEntityAttached;
    ZrDelegateList m_kEntityDetaching;

private:
    u32 CountMainEntries(u32 state) const;
    ZrLevel* m_pLevel = nullptr;
    bool m_bRunning = true;
    float m_fActivityTime = 0.0f;
    ZrPriorityCollection m_kEntities;
    bool m_bUsesRealTime = false;
    bool m_bStopsUnderLogicPause = false;
};
