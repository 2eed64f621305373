// ZrImpostorSet: a level component that draws many placed objects as quads from atlas textures: its authored
// description (the impostor root's name, slots, pass textures, slot box, link group); the group hierarchy built from
// the placement nodes under the impostor root (instance records, leaf groups with their quad meshes and instance
// trees, the binary tree of bounding spheres over them); the passes, each drawing the slot objects into one atlas
// texture from a representative of its part of the set, which the leaf groups then show; the renderer data (the
// pass targets and the impostor material) made on the renderer's job queue.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnTransform.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <atomic>
#include <memory>
#include <vector>

class EnAVObject;
class EnCamera;
class EnDepthStencilBuffer;
class EnDynamicEffect;
class EnFloatsExtraData;
class EnMaterial;
class EnMesh;
class EnNode;
class EnRenderTargetGroup;
class EnRenderedTexture;
class EnTexture;
class EnTexturingProperty;
class ZrRenderClick;
class ZrSceneObject;
class ZrTaskJob;
class ZrTaskWorkflow;
class ZrUpdateContext;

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

    // A camera in the impostor root's space: its position and six frustum planes (normals inward, a point p is
    // inside when n.p - d >= 0).
    struct RootCamera
    {
        EnPoint3 m_kPosition;
        EnPlane m_akPlanes[6];

        // The camera's world transform pre-multiplied by the root-space inverse.
        static RootCamera From(const EnCamera& camera, const EnTransform& rootInverse);
    };

    // Weighted sums of records; weights below 2^-23 add nothing, and so does finishing on a total below it.
    struct WeightedAccumulator
    {
        void Start(InstanceRecord* target);
        void Add(const InstanceRecord& record, f32 weight);
        void Finish();

        InstanceRecord* m_pTarget = nullptr;
        f32 m_fTotal = 0.0f;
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

        // Clip-space offsets of the quad corners from each instance's projected pivot: TL (a, b), TR (c, b),
        // BL (a, d), BR (c, d); an internal node hands them to its children.
        virtual void SetQuadOffsets(f32 a, f32 b, f32 c, f32 d) = 0;
        // The atlas the node's quads show (null: none).
        virtual void SetTexture(EnTexture* texture) = 0;
        // The weighted representative of what the camera sees of the node, and its total weight.
        virtual void ComputeRepresentative(const RootCamera& camera) = 0;
        // The representative, then the refinement metric and the cull flag.
        void Update(const RootCamera& camera);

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
        void SetQuadOffsets(f32 a, f32 b, f32 c, f32 d) override;
        void SetTexture(EnTexture* texture) override;
        void ComputeRepresentative(const RootCamera& camera) override;

        std::vector<ZrRefPtr<Node>> m_kChildren;
    };

    class LeafGroup : public Node
    {
    public:
        LeafGroup();
        ~LeafGroup() override;
        void SetQuadOffsets(f32 a, f32 b, f32 c, f32 d) override;
        void SetTexture(EnTexture* texture) override;
        void ComputeRepresentative(const RootCamera& camera) override;
        EnMesh* GetMesh() const { return m_spMesh; }
        EnTexture* GetTexture() const;

        std::vector<InstanceRecord> m_kInstances;
        std::unique_ptr<InstanceTree> m_pInstanceTree;
        EnPointer<EnMesh> m_spMesh;
        EnPointer<EnTexturingProperty> m_spTexturing;
        EnPointer<EnFloatsExtraData> m_aspQuadOffsets[4]; // TL, TR, BL, BR
        EnPointer<EnFloatsExtraData> m_spSlots;
    };

    // A slot of the atlas: the slot objects routed to it, drawn into its rectangle of each pass target.
    class SlotView : public En3DRenderView
    {
    public:
        SlotView();
        ~SlotView() override;
        // The pass camera's pose and frustum into the view's own rectangle of the target.
        void SetCameraData(const EnRectF* viewport) override;
        // Every render object under the roots, skipping objects (and their subtrees) that share a bit with the
        // exclude mask.
        void CalculatePVGeometry() override;

        EnRectF m_kRect; // left, right, top, bottom as fractions of the target
        u16 m_uExcludeMask = 0;

    private:
        void Walk(EnAVObject* object);
    };

    class PassClick;

    // One atlas texture's pass: its camera, the node it draws, and the representative's world transform.
    class Pass : public ZrRefObject
    {
    public:
        Pass();
        ~Pass() override;

        // Places the pass camera and its frustum for the node's representative as the main camera sees it, and
        // hands the node its quad offsets; false without a node or with no weight on it.
        static bool SetupCamera(Pass* pass, EnCamera* main);

        EnPointer<EnCamera> m_spCamera;
        ZrRefPtr<Node> m_kNode;
        EnPoint3 m_akSlotBoxPoints[SLOT_BOX_POINTS];
        EnPointer<EnNode> m_spRoot;
        EnTransform m_kWorld;
        EnTransform m_kWorldInverse;
    };

    // Draws the slot views of a pass into its target, from the pass camera, the slot objects' lights moved with
    // them; nothing before a main camera is given or while the pass has nothing to draw.
    class PassClick : public EnViewRenderClick
    {
    public:
        explicit PassClick(Pass* pass);
        ~PassClick() override;
        void PerformRendering(u32 frameId) override;

        std::vector<EnPointer<SlotView>> m_kSlotViews;
        ZrRefPtr<Pass> m_kPass;
        std::vector<std::pair<EnDynamicEffect*, EnTransform>> m_kEffects;
        EnPointer<EnCamera> m_spMainCamera;
    };

    // The passes' targets and the impostor material, made on the renderer's job queue; ready once the job is done.
    struct RendererData
    {
        struct Target
        {
            EnPointer<EnRenderTargetGroup> m_spGroup;
            EnPointer<EnRenderedTexture> m_spTexture;
        };

        std::vector<Target> m_kTargets;
        EnPointer<EnMaterial> m_spMaterial;
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        u32 m_uCount = 0;
        ZrString8 m_strMaterialName;
        ZrTaskWorkflow* m_pWorkflow = nullptr;
        std::atomic<bool> m_bStarted{false};
        // The job itself: the depth-stencil surface, a texture and group per pass (stopping at the first failure,
        // keeping what was made), then the material.
        void Create();
    };

    ZrImpostorSet();
    ~ZrImpostorSet() override;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Takes the box and the link group; a description without textures fails with "No textures available for
    // "<name>"" in the context. Otherwise starts the renderer data, makes the passes and their clicks, asks the
    // level to link the impostor root and lays out the slots.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The pass clicks join (leave) the owning level.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Attaches the renderer data once it is ready; then, with the context's camera, the hierarchy's evaluation,
    // the passes' nodes, the pass clicks' main camera and the leaf groups' slot grid.
    void Update(ZrUpdateContext& context) override;
    // The same with a camera of its own (null: no evaluation, no main camera).
    void UpdateWithCamera(EnCamera* camera);
    // Grows the grid to hold the slot and routes the object's engine node to that slot's view (at once when the
    // set's level holds the object already).
    bool AddSlotObject(u32 slot, ZrSceneObject* object);
    // The object joins the set's link group when there is one.
    void AddToLinkGroup(ZrObject* object);

    // The linked object's engine node (a scene object's, or an entity's model's) becomes the impostor root and the
    // hierarchy is built over it for the current slots.
    bool LinkImpostorRoot(ZrObject* target);

    // n = ceil(sqrt(count)) columns and rows; slot k = i n + j gets (j/n, (j+1)/n, (i+1)/n, i/n); new slots get a
    // view in every pass click.
    void SetSlotCount(u32 count);
    u32 GetSlotCount() const { return u32(m_kSlotViews.size()); }
    u32 GetSlotGridSize() const { return m_uSlotGrid; }
    SlotView* GetSlotView(u32 slot) const { return slot < m_kSlotViews.size() ? m_kSlotViews[slot].Get() : nullptr; }

    // Refines the hierarchy into at most `passes` nodes: repeatedly the listed internal, unculled node whose
    // children have the smallest mean metric (the first on ties) is replaced by its children at the end.
    static std::vector<Node*> SplitForPasses(Node* root, u32 passes);
    // Every pass loses its node; then pass i gets the split's node i, which shows target i's texture.
    void AssignPasses();

    // The record's weight from its least frustum-plane distance: V inside, I from the border B outside on, linear
    // in between (B = 0: V strictly inside, else I); then added.
    static void AccumulateWeighted(const InstanceRecord& record, const EnPlane* planes, WeightedAccumulator& out,
                                   f32 visible, f32 invisible);
    // Instance-tree nodes far enough for their size are taken whole (weights times count), else descended; the
    // number of instances taken.
    static u32 Select(const InstanceTree* node, const std::vector<InstanceRecord>& records, WeightedAccumulator& out,
                      const RootCamera& camera);

    // One quad per record: four vertices at the record's position with (u, v, slot) coordinates, slots drawn from
    // the engine generator's private sequence; bounded about the centre.
    static EnPointer<EnMesh> BuildImpostorMesh(const std::vector<InstanceRecord>& records, const f32* centre, u32 slots);
    // The instance tree, the sphere from the mesh's bound, the texturing property and the shader constants.
    static void SetupLeafGroup(LeafGroup* group);

    u32 GetPassCount() const { return u32(m_kPasses.size()); }
    Pass* GetPass(u32 i) const { return i < m_kPasses.size() ? m_kPasses[i].Get() : nullptr; }
    PassClick* GetPassClick(u32 i) const;
    ZrRenderClick* GetPassRenderClick(u32 i) const { return i < m_kPassClicks.size() ? m_kPassClicks[i].Get() : nullptr; }
    // False while the renderer data's job has not finished.
    bool IsRendererDataReady() const;
    const RendererData& GetRendererData() const { return *m_pRendererData; }
    bool IsRendererDataAttached() const { return m_bRendererDataAttached && m_bAttachSucceeded; }
    EnNode* GetImpostorRoot() const { return m_spImpostorRoot; }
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
    // Builds the set's hierarchy from its root (replacing any); the meshes join the root, which every pass learns.
    bool Build(EnAVObject* root, u32 slots);

private:
    void StartRendererData(u32 count, u32 width, u32 height);
    bool AttachRendererData();
    void WaitForRendererData();

    EnPoint3 m_akSlotBoxPoints[SLOT_BOX_POINTS];
    ZrVec3 m_kBoxCenter{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kBoxExtent{0.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrObject> m_kLinkGroup;
    ZrRefPtr<Node> m_kHierarchy;
    std::vector<ZrRefPtr<LeafGroup>> m_kLeafGroups;
    EnPointer<EnNode> m_spImpostorRoot;
    std::vector<ZrRefPtr<Pass>> m_kPasses;
    std::vector<ZrRefPtr<ZrRenderClick>> m_kPassClicks;
    std::vector<EnPointer<SlotView>> m_kSlotViews;
    u32 m_uSlotGrid = 0;
    std::unique_ptr<RendererData> m_pRendererData;
    std::unique_ptr<ZrTaskJob> m_pRendererJob;
    bool m_bRendererDataAttached = false;
    bool m_bAttachSucceeded = false;
};
