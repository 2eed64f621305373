// ZrImpostorSet: a level component that draws many placed objects as quads from atlas textures. So far: its authored
// description (the impostor root's name, slots, pass textures, slot box, link group), the initialisation's checks
// and slot-box points, and the group hierarchy built from the placement nodes under the impostor root (instance
// records, leaf groups with their instance trees, and the binary tree of bounding spheres over them); the meshes,
// passes and renderer data grow here.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTypes.h"
#include "core/ZrVec3.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnTransform.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <memory>
#include <vector>

class EnAVObject;
class EnNode;

class ZrImpostorSet : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // 16-bit indices: six to an instance, four vertices each.
    static constexpr u32 MAX_LEAF_INSTANCES = 16384;
    // The slot box's eight corners and the origin.
    static constexpr u32 SLOT_BOX_POINTS = 9;

    // The level's description: "impostor" (the root's object name), "slots", "texture" (count, width, height of
    // the passes' targets), "box" (centre and extent of one slot object) and an optional "link_group" object.
    class Descriptor : public ZrDescriptor
    {
    public:
        Descriptor();
        ~Descriptor() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        // Fails (with the stream's error naming the count) unless exactly one impostor name is held.
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetSlotsCount() const { return m_uSlotsCount; }
        void Prop_SetSlotsCount(u32 count) { m_uSlotsCount = count; }
        // The first name, or an empty one.
        ZrString8 Prop_GetImpostorRoot() const;
        // Appends the name; an empty name removes the first one instead.
        void Prop_SetImpostorRoot(const ZrString8& name);
        u32 Prop_GetTextureCount() const { return m_uTextureCount; }
        void Prop_SetTextureCount(u32 count) { m_uTextureCount = count; }
        u32 Prop_GetTextureWidth() const { return m_uTextureWidth; }
        void Prop_SetTextureWidth(u32 width) { m_uTextureWidth = width; }
        u32 Prop_GetTextureHeight() const { return m_uTextureHeight; }
        void Prop_SetTextureHeight(u32 height) { m_uTextureHeight = height; }
        ZrVec3 Prop_GetBoxCenter() const { return m_kBoxCenter; }
        void Prop_SetBoxCenter(const ZrVec3& centre) { m_kBoxCenter = centre; }
        ZrVec3 Prop_GetBoxExtent() const { return m_kBoxExtent; }
        void Prop_SetBoxExtent(const ZrVec3& extent) { m_kBoxExtent = extent; }

        std::vector<ZrString8> m_aImpostorNames;
        u32 m_uSlotsCount = 1;
        u32 m_uTextureCount = 0;
        u32 m_uTextureWidth = 0;
        u32 m_uTextureHeight = 0;
        ZrVec3 m_kBoxCenter{0.0f, 0.0f, 0.0f};
        ZrVec3 m_kBoxExtent{0.0f, 0.0f, 0.0f};
        ZrRefPtr<ZrObject> m_kLinkGroup;
    };

    // One placed object: uniform scale, rotation and position relative to the impostor root.
    struct InstanceRecord
    {
        f32 m_fScale = 1.0f;
        EnQuaternion m_kRotation;
        f32 m_afPosition[3] = {0, 0, 0};

        static InstanceRecord FromTransform(const EnTransform& transform);
        EnTransform ToTransform() const;
    };

    // Sums of scales, quaternions and positions; Finish divides by the count and normalises the quaternion (no
    // record added: all zero).
    struct Mean
    {
        void Add(const InstanceRecord& record);
        InstanceRecord Finish() const;

        f32 m_fScale = 0.0f;
        f32 m_afRotation[4] = {0, 0, 0, 0}; // w, x, y, z
        f32 m_afPosition[3] = {0, 0, 0};
        u32 m_uCount = 0;
    };

    // A k-d tree over a leaf group's instances: a leaf covers a run of at most twice the leaf limit.
    struct InstanceTree
    {
        InstanceRecord m_kRepresentative;
        f32 m_afMin[3] = {0, 0, 0};
        f32 m_afMax[3] = {0, 0, 0};
        f32 m_fVolume = 0.0f;
        std::unique_ptr<InstanceTree> m_pLeft;
        std::unique_ptr<InstanceTree> m_pRight;
        u32 m_uCount = 0;
        u32 m_uFirst = 0; // of a leaf: its run in the group's records

        // Sorts the run of records in place along the splitting axes.
        static std::unique_ptr<InstanceTree> Build(std::vector<InstanceRecord>& records, u32 first, u32 count,
                                                   u32 leafLimit);
        bool IsLeaf() const { return !m_pLeft; }
    };

    class Node : public ZrRefObject
    {
    public:
        enum EKind : u32
        {
            KIND_INTERNAL = 0,
            KIND_LEAF_GROUP = 1,
        };

        explicit Node(EKind kind) : m_eKind(kind) {}
        EKind GetKind() const { return m_eKind; }

        EKind m_eKind;
        InstanceRecord m_kRepresentative;
        f32 m_fTotalWeight = 0.0f;
        bool m_bCulled = false;
        f32 m_afCentre[3] = {0, 0, 0};
        f32 m_fRadius = 0.0f;
        f32 m_fMetric = 0.0f;
    };

    class InternalNode : public Node
    {
    public:
        InternalNode() : Node(KIND_INTERNAL) {}
        std::vector<ZrRefPtr<Node>> m_kChildren;
    };

    class LeafGroup : public Node
    {
    public:
        LeafGroup() : Node(KIND_LEAF_GROUP) {}
        std::vector<InstanceRecord> m_kInstances;
        std::unique_ptr<InstanceTree> m_pInstanceTree;
    };

    ZrImpostorSet();
    ~ZrImpostorSet() override;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Takes the box and the link group; a description without textures fails with "No textures available for
    // "<name>"" in the context.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // Corner k is centre - extent with 2 x extent added on x, y, z for bits 0, 1, 2 of k; the ninth is the origin.
    const EnPoint3* GetSlotBoxPoints() const { return m_akSlotBoxPoints; }
    ZrObject* GetLinkGroup() const { return m_kLinkGroup.Get(); }

    // The hierarchy from the impostor root for S slots: null (logged) for a root that is no node, for no slot, or
    // when no group could be made; the leaf groups made are appended to the list.
    static ZrRefPtr<Node> BuildFromRoot(EnAVObject* root, u32 slots, std::vector<ZrRefPtr<LeafGroup>>& leaves);
    static ZrRefPtr<Node> BuildNode(EnNode* node, const EnTransform& transform, u32 slots,
                                    std::vector<ZrRefPtr<LeafGroup>>& leaves);
    // 0 without children; else the first child's count that is 0 or 1 (1 for a non-node, its depth + 1 for a
    // node), or the last child's.
    static u32 GetBuildDepth(const EnNode* node);
    // Negates the quaternions whose component along the dominant axis (0 x, 1 y, 2 z) is negative; the axis.
    static u32 AlignRotations(std::vector<InstanceRecord>& records);
    // A new internal node over the two; its sphere encloses both (coincident centres: the larger sphere).
    static ZrRefPtr<Node> Join(Node* first, Node* second);
    // The binary tree over the nodes by their sphere centres; null for none.
    static ZrRefPtr<Node> BuildGroupTree(std::vector<ZrRefPtr<Node>> nodes);

    ZrRefPtr<Node> GetHierarchy() const { return m_kHierarchy; }
    const std::vector<ZrRefPtr<LeafGroup>>& GetLeafGroups() const { return m_kLeafGroups; }
    // Builds the set's hierarchy from its root (replacing any).
    bool Build(EnAVObject* root, u32 slots);

private:
    EnPoint3 m_akSlotBoxPoints[SLOT_BOX_POINTS];
    ZrVec3 m_kBoxCenter{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kBoxExtent{0.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrObject> m_kLinkGroup;
    ZrRefPtr<Node> m_kHierarchy;
    std::vector<ZrRefPtr<LeafGroup>> m_kLeafGroups;
};
