// ZrMatchSupporterManager: the crowd in the stands: it places the stadium's crowd figures among the stadium's
// impostors and, once the match screen starts it reacting, hears every match action for the crowd's reaction. The
// crowd's sound cues and its behaviour graphs come with their subsystems; the reactions heard are counted here.
#pragma once

#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

class ZrEntity;
class ZrImpostorSet;

class ZrMatchSupporterManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchSupporterManager();
    ~ZrMatchSupporterManager() override;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // Binds the manager to the level's action log; the match screen calls it when the match is set up.
    void StartReacting();
    bool IsReacting() const { return m_kActions.IsTaken(); }
    // The entity's scene object becomes the figure of the impostor set's next slot, a model's levels of detail up to
    // ZR_MATCH_SUPPORTERS_LOD forced near (range 0) and the others never taken; without an impostor set nothing is
    // placed and the counter stays; an entity without a scene object is left as it is.
    void AddEntityToCrowd(ZrEntity* entity);
    // Every entity of the level tagged "crowd", in attach order.
    void AddTaggedEntitiesToCrowd();
    ZrImpostorSet* GetImpostorSet() const { return m_pImpostorSet; }
    u32 GetCrowdCount() const { return m_uCrowdCount; }
    u32 GetActionsHeard() const { return m_uActionsHeard; }

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);

    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    // Found at attach; the level owns it.
    ZrImpostorSet* m_pImpostorSet = nullptr;
    u32 m_uCrowdCount = 0;
    u32 m_uActionsHeard = 0;
};
