// ZrImpostorSet: a level component that draws many placed objects as quads from atlas textures. In least form: the
// group hierarchy built from the placement nodes under the impostor root (instance records, leaf groups with their
// instance trees, and the binary tree of bounding spheres over them); the meshes, passes and renderer data grow here.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTypes.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnTransform.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"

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
    ZrRefPtr<Node> m_kHierarchy;
    std::vector<ZrRefPtr<LeafGroup>> m_kLeafGroups;
};
