// ZrCollisionObject: the collision view of a scene graph: one element per engine node of a subtree that carries
// collision volumes (or a readable mesh), with the collision group names the artist attached to the node.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrBoundingVolume.h"

#include <unordered_map>
#include <vector>

class EnAVObject;
class EnCollisionData;
class EnMesh;
class ZrSceneGraphNode;

class ZrCollisionObject : public ZrRefObject
{
public:
    // Per-group data, keyed by the group's identity.
    using GroupDataMap = std::unordered_map<const void*, ZrRefPtr<ZrRefObject>>;
    using VolumeList = std::vector<ZrRefPtr<ZrBoundingVolume>>;

    class Element
    {
    public:
        Element(EnAVObject* node, EnMesh* mesh) : m_pNode(node), m_pMesh(mesh) {}

        VolumeList m_kWorldVolumes;
        VolumeList m_kModelVolumes;
        EnAVObject* m_pNode;
        // The node when its triangles can be read, else null.
        EnMesh* m_pMesh;
        std::vector<ZrString8> m_kGroups;
        GroupDataMap m_kGroupData;
    };

    // One step of the pick walk: a world volume of an element with its engine type, or (no volume) its mesh.
    struct PickStep
    {
        const EnBoundingVolume* m_pVolume;
        Element* m_pElement;
        i32 m_iType;
    };

    ZrCollisionObject(EnAVObject* node, EnCollisionData* data) : m_pNode(node), m_pCollisionData(data) {}
    ~ZrCollisionObject() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The subtree's elements in depth-first child order; null when nothing in it collides, unless forced (then the
    // node gets collision data when it has none and the object is empty).
    static ZrRefPtr<ZrCollisionObject> Create(ZrSceneGraphNode* node, bool force);
    // A new element on the object's node; the engine volume joins the collision data's model volume (a union when
    // there was one already) and the data tests with its volumes.
    static Element* AddBoundingVolume(ZrCollisionObject* object, ZrBoundingVolume* volume);
    static bool HasGroup(const Element* element, ZrLabel8 group);
    static bool HasGroupName(const Element* element, const ZrString8& name);
    static const VolumeList& GetVolumes(const Element* element, bool world);
    static void ResetVelocity(ZrCollisionObject* object);
    static void RefreshWorldVolumes(ZrCollisionObject* object);

    u32 GetElementCount() const { return u32(m_kElements.size()); }
    Element* GetElement(u32 index) const { return m_kElements[index]; }
    EnAVObject* GetNode() const { return m_pNode; }
    EnCollisionData* GetCollisionData() const { return m_pCollisionData; }
    GroupDataMap& GetGroupData() { return m_kGroupData; }
    // The walk's order, flat (each element's world volumes, then its mesh): a pick reads the engine volumes
    // straight from here. Rebuilt whenever the elements or their volume lists change.
    struct PickSteps
    {
        const PickStep* begin() const { return m_pBegin; }
        const PickStep* end() const { return m_pBegin + m_uCount; }
        const PickStep* m_pBegin;
        u32 m_uCount;
    };
    PickSteps GetPickSteps() const
    {
        return {m_uPickStepCount <= INLINE_PICK_STEPS ? m_akPickSteps : m_kMorePickSteps.data(), m_uPickStepCount};
    }

private:
    Element* AppendElement(EnAVObject* node, EnMesh* mesh);
    void RebuildPickSteps();

    std::vector<Element*> m_kElements;
    EnAVObject* m_pNode;
    EnCollisionData* m_pCollisionData;
    GroupDataMap m_kGroupData;
    // Most objects have one volume or two: their steps live here, so a pick reads no further block for them. More
    // steps all go to the vector.
    static constexpr u32 INLINE_PICK_STEPS = 2;
    u32 m_uPickStepCount = 0;
    PickStep m_akPickSteps[INLINE_PICK_STEPS] = {};
    std::vector<PickStep> m_kMorePickSteps;
};
