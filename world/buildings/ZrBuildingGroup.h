// ZrBuildingGroup: the place group of a building: its members (entities, scene objects and scene instances) enter and
// leave the level with the building and move rigidly with the building's root node; the building's interior nodes
// join the group, and its walls' and roofs' interiors also the wall group, so the game can treat each as one set.
#pragma once

#include "world/ZrPlaceGroup.h"

#include "core/ZrRefPtr.h"

#include <memory>
#include <utility>
#include <vector>

class ZrBuildingEntity;
class ZrSceneGraphNode;

class ZrBuildingGroup : public ZrPlaceGroup
{
public:
    // The object group's members, and the wall group: the child "wall_group" (attributes "class" and "path"), a
    // ZrLinkGroup or derived; present but yielding no object fails the load. Written only when set.
    class Descriptor : public ZrObjectGroup::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamSave(ZrGameStream& stream) override;
        ZrLinkGroup* Prop_GetWallGroup() const { return m_kWallGroup.Get(); }

        ZrRefPtr<ZrLinkGroup> m_kWallGroup;

    protected:
        bool StreamLoadChild(ZrGameStream& stream, ZrXmlNode* child) override;
    };

    class TransformHandler;

    ZrBuildingGroup();
    ~ZrBuildingGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base's initialisation, then the wall group from the descriptor.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // On a building only ("Could not attach building group to ..." otherwise): the interiors join, the members join
    // the level now or when the building does, and follow the building's root node from now on.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    ZrBuildingEntity* GetBuilding() const { return m_pBuilding; }
    ZrLinkGroup* GetWallGroup() const { return m_kWallGroup.Get(); }
    // Entities, scene objects and scene instances recorded by the transform handler.
    u32 GetRecordedMemberCount() const;
    bool IsListening() const { return m_pListener != nullptr; }

private:
    class Listener;

    // Each member to the building's activity or level (or away from it); other kinds are logged and skipped.
    void AttachMembers();
    void DetachMembers();
    void AddInteriors();
    void RemoveInteriors();

    // Not counted: the building owns the group as one of its components.
    ZrBuildingEntity* m_pBuilding = nullptr;
    ZrRefPtr<TransformHandler> m_kTransformHandler;
    std::unique_ptr<Listener> m_pListener;
    ZrRefPtr<ZrLinkGroup> m_kWallGroup;
    // Handles of the interior engine nodes, made for the group: their nodes share one name, so no graph lookup finds
    // them. The second flag of each: also in the wall group.
    std::vector<std::pair<std::unique_ptr<ZrSceneGraphNode>, bool>> m_kInteriorHandles;
};
