// ZrLevel: a level of the game; so far the components target that owns the level's gameplay interpreter, through
// which its objects are found by name and tag, and its activities with the level's update order.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrPriorityCollection.h"

class ZrActivity;
class ZrUpdateContext;

class ZrLevel : public ZrComponentsTarget
{
public:
    ZrLevel();
    ~ZrLevel() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Created with the level, lives as long as it.
    ZrGameplayInterpreter* GetGameplayInterpreter() const { return m_kGameplayInterpreter.Get(); }

    // Adds the activity, gives it the level and calls its level-attach hook; false when it is already here.
    bool AttachActivity(ZrActivity* activity, u32 priority = 0);
    // Removes the activity, calls its level-detach hook (not bulk) and clears its level.
    bool DetachActivity(ZrActivity* activity);
    // Every activity, each told that everything goes at once.
    void DetachAllActivities();
    ZrPriorityCollection& GetActivities() { return m_kActivities; }

    // One update step: the components' pre-update, every running activity, the components' update.
    void Update(ZrUpdateContext& context);

private:
    ZrRefPtr<ZrGameplayInterpreter> m_kGameplayInterpreter;
    ZrPriorityCollection m_kActivities;
};
