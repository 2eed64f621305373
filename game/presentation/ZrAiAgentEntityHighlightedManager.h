// ZrAiAgentEntityHighlightedManager: the club grounds' memory of which people the cursor passed over, and when. The
// grounds' screens ask it for the person the user points at: the most recently hovered agent of a group within a
// time window, optionally near the line from the camera through the cursor's ground point, so that a person stays
// highlighted for a moment after the cursor left him and thin or moving figures stay easy to click.
#pragma once

#include "scene/ZrComponent.h"
#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZrAiAgentEntity;
class ZrEntity;

class ZrAiAgentEntityHighlightedManager : public ZrLevelComponent
{
public:
    using CandidateSet = std::unordered_set<const ZrEntity*>;

    ZrAiAgentEntityHighlightedManager() = default;
    ~ZrAiAgentEntityHighlightedManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Listens to the game director's deactivations when the level has one.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Takes this frame's hovered agents from the input events manager's hit list, nearest last.
    void Update(ZrUpdateContext& context) override;

    // Forgets the entity.
    void OnEntityDeactivated(ZrEntity* entity);
    // The most recent agent of the group hovered within the window; with r > 0 it must also lie nearer than r to
    // the line from the active camera through the cursor's ground point. Null when none qualifies.
    static ZrAiAgentEntity* GetHighlightedEntity(ZrAiAgentEntityHighlightedManager* manager, ZrLabel8 group,
                                                 f32 window, f32 radius, const CandidateSet* candidates = nullptr);

    const std::vector<ZrAiAgentEntity*>& GetHighlighted() const { return m_vHighlighted; }
    // The application time in whole cycles: the engine application's game clock, else the last update's time
    // (tests, tools). Cycles keep the window exact however long the game ran, where a float time loses bits.
    u64 GetCycles() const;

private:
    static void OnEntityDeactivatedCallback(void* self, void* entity, void* unused);
    void Highlight(ZrAiAgentEntity* agent, u64 now);

    // Not counted: the game director tells when an entity leaves.
    std::vector<ZrAiAgentEntity*> m_vHighlighted;
    std::unordered_map<const ZrEntity*, u64> m_kHighlightCycles;
    ZrComponentsTarget* m_pDirectorLevel = nullptr;
    u64 m_uLastUpdateCycles = 0;
};
