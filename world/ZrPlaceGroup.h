// ZrPlaceGroup: an object group known to the level's group registry (ZrLevelGroup) under its owner entity while that
// entity is in a level: registered when the owner joins the level or the group is attached to an owner already there,
// unregistered when the owner leaves or the group is detached.
#pragma once

#include "scene/ZrObjectGroup.h"

class ZrLevelGroup;
class ZrObject;

class ZrPlaceGroup : public ZrObjectGroup
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Join and leave answer whether the registry changed; attach and detach whether their base hook succeeded.
    // Every hook fails at once, the registry untouched, when its base hook fails.
    bool OnActivate() override;
    bool OnDeactivate(bool bulk) override;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The owner entity's level group; null when the owner is no entity, is in no activity or level, or the level
    // has none.
    ZrLevelGroup* FindLevelGroup() const;

    // The level-group links: false unless the owner is an entity in a level that holds a ZrLevelGroup (no group
    // changes then); otherwise that level group adds (removes) the group and the answer is true.
    static bool AddToLevelGroup(ZrObject* owner, ZrObject* group);
    static bool RemoveFromLevelGroup(ZrObject* owner, ZrObject* group);

private:
    bool Register();
    bool Unregister();
};
