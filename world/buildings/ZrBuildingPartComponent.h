// ZrBuildingPartComponent: a fade component for an entity that belongs to a building, so that it follows the
// building's open state. The building entity sets and clears its building when it links the entity as an internal
// object. A roof component fades out while the building is open and in otherwise; a wall component is hidden while
// the building is closed, shown while the user is inside and, while the building is open, fades by the facing test
// of its own "Wall" node, as a building model's walls do.
#pragma once

#include "screens/club/ZrFadeComponent.h"

class ZrBuildingEntity;
class ZrSceneGraphNode;

class ZrBuildingPartComponent : public ZrFadeComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBuildingEntity* GetBuildingEntity() const { return m_pBuilding; }
    void SetBuildingEntity(ZrBuildingEntity* building) { m_pBuilding = building; }

protected:
    // Not counted: the building clears it when the entity leaves it.
    ZrBuildingEntity* m_pBuilding = nullptr;
};

class ZrBuildingRoofComponent : public ZrBuildingPartComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
};

class ZrBuildingWallComponent : public ZrBuildingPartComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The fade's attach, then the owner's "Wall" node: without one the attach fails with one line.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    ZrSceneGraphNode* GetWallNode() const { return m_pWallNode; }

private:
    ZrSceneGraphNode* m_pWallNode = nullptr;
};
