// ZrModel: a scene object whose visible content is a set of meshes under its own scene graph, with up to 15 levels
// of detail chosen each frame from the camera distance with hysteresis. ZrSimpleModel shows whole scene files without
// meshes or levels of detail; ZrTargetVolume carries one bounding volume.
#pragma once

#include "core/ZrPath.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneObject.h"

#include <cmath>
#include <map>
#include <vector>

class ZrMeshCollection;

class ZrModel : public ZrSceneObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr f32 DEFAULT_HYSTERESIS = 0.05f;
    // As many LODs as a mesh has masks for.
    static constexpr u32 MAX_LOD_COUNT = 15;
    // A render priority argument that gives none.
    static constexpr i32 NO_RENDER_PRIORITY = 2147483647;

    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumMeshCollection() const { return u32(m_kCollections.size()); }
        void Prop_SetNumMeshCollection(u32 count);
        ZrMeshCollection* Prop_GetMeshCollection(u32 index) const;
        void Prop_SetMeshCollection(ZrMeshCollection* collection, u32 index);
        u32 Prop_GetNumLodRange() const { return u32(m_kRanges.size()); }
        // A count above MAX_LOD_COUNT is refused with one line.
        void Prop_SetNumLodRange(u32 count);
        f32 Prop_GetLodRange(u32 index) const { return index < m_kRanges.size() ? m_kRanges[index] : 0.0f; }
        void Prop_SetLodRange(f32 range, u32 index);
        f32 Prop_GetLodHysteresisThreshold() const { return m_fHysteresis; }
        void Prop_SetLodHysteresisThreshold(f32 threshold);
        ZrPath Prop_GetLodRangesPath() const { return m_kRangesPath; }
        void Prop_SetLodRangesPath(const ZrPath& path) { m_kRangesPath = path; }

        std::vector<ZrRefPtr<ZrMeshCollection>> m_kCollections;
        std::vector<f32> m_kRanges;
        f32 m_fHysteresis = DEFAULT_HYSTERESIS;
        ZrPath m_kRangesPath;

    private:
        bool LoadLodRanges(ZrGameStream& stream);
    };

    ZrModel();
    ~ZrModel() override;

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // Meshes of collections nested in a scene are loaded here: the scene initialises them after the model.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Chooses the LOD from the update context's camera, then updates as a scene object.
    void Update(ZrUpdateContext& context) override;

    // Default masks for a mesh whose masks are invalid: cameras at LOD 0, shadows at every LOD when the camera mask
    // holds the model's last LOD.
    virtual void InitMeshLodMasks(ZrMesh* mesh);
    virtual void OnMeshDetached(ZrMesh*) {}
    // Tells every mesh the LOD; the result becomes the current LOD.
    virtual u32 SetVisibleLod(u32 lod);

    // Under node (the root when null) when attachToNode; true for a mesh attached already (with a warning).
    bool AttachMesh(ZrMesh* mesh, ZrSceneGraphNode* node, bool attachToNode);
    bool AttachSceneGraph(ZrSceneGraph* graph);
    // Hangs the object (or a clone) under the root and wraps every engine mesh in it; masks below 0 and the priority
    // NO_RENDER_PRIORITY leave the meshes' own.
    bool AttachEngineObject(EnAVObject* object, i32 cameraLodMask, i32 shadowLodMask, i32 renderPriority, bool clone);
    bool DetachMesh(ZrMesh* mesh);
    void DetachAllMeshes();
    // The first mesh of that exact name, in set order.
    ZrMesh* GetMeshByName(const ZrString8& name) const;
    // Detaches, for each name of the list (names separated by spaces), the first mesh of that name still attached,
    // as GetMeshByName then DetachMesh would; a name of no mesh is passed over. A script's many detachments in one
    // call. The number detached.
    u32 DetachMeshesNamed(const ZrString8& names);
    // True while a scene being built has not yet loaded the model's mesh collections (its Initialize does).
    bool AreCollectionsPending() const { return m_bCollectionsPending; }
    u32 GetMeshCount() const { return u32(m_kMeshes.size()); }
    // Every listed mesh is a part of the model's own graph, listed by its level (none listed answers false).
    bool ListsOnlyGraphMeshes() const { return !m_kMeshes.empty() && m_aAdoptedMeshes.size() == m_kMeshes.size(); }
    // Meshes in set order (by object id).
    std::vector<ZrMesh*> GetMeshes() const;

    // The LOD of a distance: the hysteresis band around the current LOD's range, else the table (the highest LOD
    // whose range the distance reaches, 0 for none). Without branches on the distance: one mispredicted branch
    // dropped the model loads in flight behind it.
    u32 ChooseLod(f32 d) const
    {
        const u32 count = m_uLodCount;
        const u32 current = u32(m_iCurrentLod);
        const bool hasCurrent = m_iCurrentLod >= 0 && current < count;
        // Each product is a 32-bit float (the build contracts no multiply-add), so 9.6 / 9.4 / 10.4 fall as written.
        const f32 range = m_afRanges[hasCurrent ? current : 0];
        const f32 low = (1.0f - m_fHysteresis) * range;
        const f32 high = (1.0f + m_fHysteresis) * range;
        u32 lod = 0;
        for (u32 i = 1; i < count; ++i)
            lod = m_afRanges[i] <= d ? i : lod;
        const bool keep = hasCurrent & (low <= d) & (d <= high);
        return keep ? current : lod;
    }
    // The LOD choice of one frame for a camera at the position looking along the direction with that LOD scale.
    // Inline, as every model runs it every frame: a loop over models keeps several of them in flight.
    void UpdateLod(const ZrVec3& cameraPosition, const ZrVec3& viewDirection, f32 lodScale)
    {
        u32 lod = 0;
        if (!ChooseLodWithoutCamera(lod)) {
            const EnPoint3* translation =
                m_uLodStamp == ZrSceneGraphNode::GetLayoutStamp() ? m_pkLodTranslation : FindLodTranslation();
            const ZrVec3 p = translation ? ZrVec3(translation->m_fX, translation->m_fY, translation->m_fZ)
                                         : GetLodRootTranslation();
            const f32 along = viewDirection.m_fX * (p.m_fX - cameraPosition.m_fX) +
                              viewDirection.m_fY * (p.m_fY - cameraPosition.m_fY) +
                              viewDirection.m_fZ * (p.m_fZ - cameraPosition.m_fZ);
            const f32 d = std::fabs(along * lodScale) * s_fLodDistanceMultiplier;
            lod = ChooseLod(d);
        }
        if (i32(lod) != m_iCurrentLod)
            m_iCurrentLod = i32(SetVisibleLod(lod));
    }
    // The LOD without a camera: the global override, or LOD 0 for at most one range; false when a camera is needed.
    bool ChooseLodWithoutCamera(u32& lod) const
    {
        const u32 count = m_uLodCount;
        if (s_bGlobalLodEnabled) {
            lod = count == 0 ? 0 : (s_uGlobalLod < count - 1 ? s_uGlobalLod : count - 1);
            return true;
        }
        if (count <= 1) {
            lod = 0;
            return true;
        }
        return false;
    }

    u32 GetLodCount() const { return m_uLodCount; }
    // A count above MAX_LOD_COUNT is refused with one line.
    void SetLodCount(u32 count);
    u32 GetCurrentLod() const { return m_iCurrentLod < 0 ? 0u : u32(m_iCurrentLod); }
    i32 GetCurrentLodRaw() const { return m_iCurrentLod; }
    f32 GetLodRange(u32 index) const;
    void SetLodRange(u32 index, f32 value);
    f32 GetLodHysteresisThreshold() const { return m_fHysteresis; }
    void SetLodHysteresisThreshold(f32 threshold);
    static f32 ClampHysteresis(f32 threshold);

    static bool IsGlobalLodEnabled();
    static void EnableGlobalLod(bool enabled);
    static void SetGlobalLod(u32 lod);
    static u32 GetGlobalLod();
    static void SetLodDistanceMultiplier(f32 multiplier);
    static f32 GetLodDistanceMultiplier();

protected:
    void CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                          ZrTaskContext* taskContext, ZrLinkProvider* provider) override;
    // Adds the mesh as AttachMesh's last steps do: the set, the current LOD, the owner, then default masks.
    void AddMesh(ZrMesh* mesh);
    // A graph read from the model's file with the model's LOD ranges: each of its meshes whose name carries a level
    // ("L0_", "L1_", ...) is listed, seen and casting shadows at that level only, so that one level draws at a time.
    void AdoptGraphLevelMeshes();
    // Whether the model's collections are filling it now (what one adds another may take away again).
    bool IsLoadingCollections() const { return m_bLoadingCollections; }
    // Once the collections have filled the model, whether they succeeded or not.
    virtual void OnCollectionsLoaded() {}

private:
    bool LoadCollections(Descriptor* descriptor, ZrErrorContext* context);
    // The root's local translation as the LOD choice reads it: straight from the engine root while the root's
    // handler chain is off (null otherwise), found again once the layout stamp changed (a new graph, root or handler).
    const EnPoint3* FindLodTranslation();
    // The root's local translation through its handler chain (the origin without a root).
    ZrVec3 GetLodRootTranslation() const;

    static bool s_bGlobalLodEnabled;
    static u32 s_uGlobalLod;
    static f32 s_fLodDistanceMultiplier;

    // The model's own graph, kept so that initialisation hangs meshes under the root made at construction.
    ZrRefPtr<ZrSceneGraph> m_kOwnGraph;
    std::map<u32, ZrRefPtr<ZrMesh>> m_kMeshes;
    bool m_bCollectionsPending = false;
    bool m_bLoadingCollections = false;
    // The meshes AdoptGraphLevelMeshes listed (also held by the mesh set).
    std::vector<ZrMesh*> m_aAdoptedMeshes;
    // What the LOD choice of every frame reads, together, so that a model costs it one cache line or two.
    alignas(64) u64 m_uLodStamp = 0;
    const EnPoint3* m_pkLodTranslation = nullptr;
    i32 m_iCurrentLod = -1;
    f32 m_fHysteresis = DEFAULT_HYSTERESIS;
    u32 m_uLodCount = 0;
    f32 m_afRanges[MAX_LOD_COUNT] = {};
};

class EnSkinningLODController;

// A model whose meshes follow the skeleton in its own scene graph and whose LOD also drives the bone LOD.
class ZrSkinnedModel : public ZrModel
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrSkinnedModel();
    ~ZrSkinnedModel() override;

    void Update(ZrUpdateContext& context) override;
    // The defaults, then the mesh's skinning modifier rebound to the bones of the model's graph by name; while the
    // collections fill the model, once they are done, and only for the meshes they kept (a player's collections
    // detach most of the variant parts they cloned).
    void InitMeshLodMasks(ZrMesh* mesh) override;
    u32 SetVisibleLod(u32 lod) override;
    EnSkinningLODController* GetSkinningLodController() const;

protected:
    void OnCollectionsLoaded() override;

private:
    void BindSkinToBones(ZrMesh* mesh);

    EnPointer<EnSkinningLODController> m_spLodController;
    std::vector<ZrRefPtr<ZrMesh>> m_aSkinsToBind;
};

class ZrTargetVolume : public ZrSceneObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrBoundingVolume* Prop_GetBoundingVolume() const { return m_kVolume.Get(); }
        void Prop_SetBoundingVolume(ZrBoundingVolume* volume) { m_kVolume = volume; }
        // The volume's class, null without a volume. Another class makes a new volume of it (none when the class is
        // no volume class); null or the volume's own class changes nothing.
        ZrRttiGenericClass* Prop_GetClassBoundingVolume() const;
        void Prop_SetClassBoundingVolume(ZrRttiGenericClass* type);

        ZrRefPtr<ZrBoundingVolume> m_kVolume;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrBoundingVolume* GetBoundingVolume() const { return m_kVolume.Get(); }
    void SetBoundingVolume(ZrBoundingVolume* volume) { m_kVolume = volume; }
    // The volume's bounding sphere moved by the root node's local transform.
    bool GetWorldBoundingSphere(ZrVec3& center, f32& radius) const;

private:
    ZrRefPtr<ZrBoundingVolume> m_kVolume;
};

class ZrEsf;

class ZrSimpleModel : public ZrSceneObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        struct Entry
        {
            ZrPath m_kPath;
            ZrString16 m_strPathText;
            bool m_bVisible = true;
            bool m_bShadowCaster = true;
        };

        bool StreamLoad(ZrGameStream& stream) override;
        // The "esf" elements from the last entry to the first.
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumEsf() const { return u32(m_kEntries.size()); }
        void Prop_SetNumEsf(u32 count) { m_kEntries.resize(count); }
        ZrPath Prop_GetEsf(u32 index) const { return index < m_kEntries.size() ? m_kEntries[index].m_kPath : ZrPath(); }
        void Prop_SetEsf(const ZrPath& path, u32 index);

        std::vector<Entry> m_kEntries;
    };

    ZrSimpleModel();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // A new simple model showing the scene file; null with one line when it cannot be read.
    static ZrRefPtr<ZrSimpleModel> CreateFromEsf(const ZrPath& path);
    // Clones every spatial top-level object (the last first) under the root, hidden from cameras or shadows as
    // asked; a time controller anywhere in a clone makes the model animated.
    void AttachEsf(ZrEsf* esf, bool visible, bool shadowCaster);
};
