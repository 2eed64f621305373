// ZrAiAgentEntityHighlightedManager: the club grounds' memory of which people the cursor passed over, and when. The
// grounds' screens ask it for the person the user points at: the most recently hovered agent of a group within a
// time window, optionally near the line from the camera through the cursor's ground point, so that a person stays
// highlighted for a moment after the cursor left him and thin or moving figures stay easy to click.
#pragma once

#include "scene/ZrComponent.h"
#include "core/ZrLabel.h"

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
    // The application time: the engine application's game clock, else the last update's time (tests, tools).
    f32 GetTime() const;

private:
    static void OnEntityDeactivatedCallback(void* self, void* entity, void* unused);
    void Highlight(ZrAiAgentEntity* agent, f32 now);

    // Not counted: the game director tells when an entity leaves.
    std::vector<ZrAiAgentEntity*> m_vHighlighted;
    std::unordered_map<const ZrEntity*, f32> m_kHighlightTimes;
    ZrComponentsTarget* m_pDirectorLevel = nullptr;
    f32 m_fLastUpdateTime = 0.0f;
};
