// ZrGameGomapManager: a level component that empties the planners' shared schedule store, the per-frame budget by
// which the planners take turns to update, when it joins a level and when it leaves one, so that a level never
// starts with the turns of the one before it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrGameGomapManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The level-component attachment, then the store emptied.
    bool OnTargetAttach() override;
    // The store emptied, then the level-component detachment.
    bool OnTargetDetach(bool bulk) override;

    // Nothing when the planner module has not made the store.
    static void ClearScheduleStore();
};
