// EnSkinningMeshModifier: the modifier that deforms a mesh by a skeleton: its bones, their skin-to-bone transforms,
// bone bounds and the root bone parent, which game code rebinds to another skeleton while the modifier is detached;
// its scene-file record; and, while attached, one bone matrix per bone each update on the task pool, then in software
// mode the kernels that write the deformed streams, or in hardware mode the matrices the renderer uploads.
// EnSkinningLODController: on a skinned character's root, switches its levels of detail (a bone count from the start
// of its bone list and a set of meshes each); the controller manager passes its current LOD to every update.
#pragma once

#include "engine/main/EnAVObject.h"
#include "engine/main/EnTimeController.h"
#include "engine/mesh/EnMeshModifier.h"
#include "engine/mesh/EnSkinningKernels.h"

#include <vector>

class EnDataStream;
class EnMesh;
class EnSluiceBatch;
class EnSluiceStream;
class EnSluiceTask;

class EnSkinningMeshModifier : public EnMeshModifier
{
    EN_DECLARE_RTTI(EnSkinningMeshModifier)

public:
    static constexpr u16 SOFTWARE_SKINNING = 0x1;
    static constexpr u16 RECOMPUTE_BOUNDS = 0x2;

    // Every bone starts null, with the identity skin-to-bone transform; both flags clear.
    explicit EnSkinningMeshModifier(u32 uBones = 0);
    ~EnSkinningMeshModifier() override;

    static EnObject* CreateObject(const char* const*, u32);
    // The record after the base's: flags, root bone parent link, root-parent-to-skin transform, bone count, bone
    // links, skin-to-bone transforms and, with RECOMPUTE_BOUNDS, one bound per bone. Bones are never registered:
    // the scene graph that holds them saves them.
    void StreamLoad(EnStream& kStream) override;
    void StreamLink(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;

    // The streams the mode needs for the renderer of that id.
    bool AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId) override;
    using EnMeshModifier::AreRequirementsMet;
    void CollectRequirements(EnStreamRequirementSets& kSets) override;
    // Needs every bone, the root bone parent, bind positions, weights and indices below the bone count (through the
    // palette where there is one); a failed attach leaves the modifier as detached.
    bool Attach(EnMesh* pkMesh) override;
    // Completes what is still submitted first.
    bool Detach(EnMesh* pkMesh) override;
    bool SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager) override;
    bool CompleteTasks(EnMesh* pkMesh, EnSyncPair& kPair) override;
    // "TRANSFORM_SKINNED": true in hardware mode, false in software mode.
    bool QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const override;
    void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // Root-parent-to-skin after the inverse of the root bone parent's world transform.
    EnTransform ComputeWorldToSkin() const;
    static u32 BuildKernelKey(u32 uWeightComponents, u32 uIndexSize, u32 uWeightSize, u32 uPositionSize,
                              u32 uNormalSize);
    u32 GetKernelKey() const { return m_uiKernelKey; }
    // The skinned position (and, with bind normals, normal) of one vertex in skin space, on the calling thread.
    void ComputeSkinnedVertex(EnPoint3& kPosition, EnPoint3& kNormal, EnMesh* pkMesh, u32 uSubmesh, u32 uVertex);
    // One per bone while attached: skin space to skin space in software mode, bind pose to world in hardware mode;
    // complete after the mesh's SyncRender pass.
    const EnBoneMatrix* GetBoneMatrices() const { return m_akBoneMatrices.empty() ? nullptr : m_akBoneMatrices.data(); }
    u32 GetBoneMatrixCount() const { return u32(m_akBoneMatrices.size()); }
    f32 GetLastUpdateTime() const { return m_fLastUpdateTime; }
    bool IsSkinningPending() const { return m_bSkinningPending; }
    bool IsSoftware() const { return (m_uSkinFlags & SOFTWARE_SKINNING) != 0; }
    const EnSluiceKernel* GetSkinningKernel() const { return m_pkSkinningKernel; }
    bool HasBoneMatrixBatch() const { return m_pkBoneMatrixBatch != nullptr; }
    bool HasSkinningBatch() const { return m_pkSkinningBatch != nullptr; }
    void OnListedByMesh(EnMesh* pkMesh) override;
    void OnRemovedFromMesh(EnMesh* pkMesh) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    u32 GetBoneCount() const { return u32(m_kBones.size()); }
    // The bones and root bone parent as bound, null for one that has gone since (see m_kBones).
    EnAVObject* GetBone(u32 i) const;
    void SetBone(u32 i, EnAVObject* pkBone);
    EnAVObject* GetRootBoneParent() const;
    void SetRootBoneParent(EnAVObject* pk);
    const EnTransform& GetSkinToBone(u32 i) const { return m_kSkinToBone[i]; }
    void SetSkinToBone(u32 i, const EnTransform& k);
    const EnTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const EnTransform& k) { m_kRootParentToSkin = k; }
    u16 GetSkinFlags() const { return m_uSkinFlags; }
    void SetSkinFlags(u16 u) { m_uSkinFlags = u; }
    // Sets RECOMPUTE_BOUNDS and gives every bone a bound (zero until set).
    void EnableBoundRecompute();
    const EnBound* GetBoneBound(u32 i) const { return i < m_kBoneBounds.size() ? &m_kBoneBounds[i] : nullptr; }
    void SetBoneBound(u32 i, const EnBound& k);
    bool IsAttached() const { return m_bAttached; }

private:
    // One bone or the root bone parent: its address, and the same object held counted unless it is uncounted.
    struct Binding
    {
        EnAVObject* m_pkObject = nullptr;
        EnPointer<EnAVObject> m_spHeld;
    };
    EnAVObject* Resolve(const Binding& k) const;
    void Bind(Binding& k, EnAVObject* pk);
    // Binds every bone and the root bone parent for this mesh (or none), each to what it resolves to now.
    void Rehome(EnMesh* pkMesh);
    bool CheckBlendIndices(EnMesh* pkMesh) const;
    // The transform before every bone's chain: world to skin, and in hardware mode the mesh's world before it.
    EnTransform ComputeFixedTransform(const EnMesh* pkMesh) const;
    bool SetupBoneMatrixTask();
    bool SetupSkinningTask(EnMesh* pkMesh);
    void RecomputeBounds(EnMesh* pkMesh);
    // Drops tasks, kernels, streams and arrays: the detached state.
    void ReleaseAttachment();
    // The mesh streams of the skinning task, locked from its submission to its completion.
    bool LockMeshStreams();
    void UnlockMeshStreams();
    void WaitAndRelease(EnSluiceBatch*& pkBatch);

    u16 m_uSkinFlags = 0;
    Binding m_kRootBoneParent;
    EnTransform m_kRootParentToSkin;
    // Each bone and the root bone parent are held counted (a file may link a bone that nothing else in it holds,
    // which would go when its load ends) except one that is an ancestor of the mesh that lists the modifier (a
    // model's root stands in for a missing bone; the root bone parent usually is one): the mesh's tree holds it, and
    // a hold would close a cycle that keeps the whole tree alive. An uncounted one is trusted only while it is still
    // an ancestor of that mesh, m_pkMesh: the tree can lose it meanwhile (a second parent holding the mesh, a mesh
    // moved away), so its address is then only compared, never followed, and it reads as null. The mesh holds the
    // modifier until it lets it go; then what is still there is held counted and the rest forgotten. The mesh itself
    // (a damaged file's bone) counts as an ancestor and is forgotten when the mesh lets the modifier go.
    std::vector<Binding> m_kBones;
    EnMesh* m_pkMesh = nullptr;
    std::vector<EnTransform> m_kSkinToBone;
    std::vector<EnBound> m_kBoneBounds;
    // While attached, each bone's world transform.
    std::vector<const EnTransform*> m_kBoneWorldTransforms;
    bool m_bAttached = false;

    std::vector<EnBoneMatrix> m_akBoneMatrices;
    EnBoneMatrixFixedInput m_kFixedInput;
    u32 m_uiKernelKey = 0;
    f32 m_fLastUpdateTime = -1.0f;
    bool m_bSkinningPending = false;
    EnPointer<EnSluiceTask> m_spBoneMatrixTask;
    EnPointer<EnSluiceTask> m_spSkinningTask;
    // Each with one reference while submitted and not yet completed.
    EnSluiceBatch* m_pkBoneMatrixBatch = nullptr;
    EnSluiceBatch* m_pkSkinningBatch = nullptr;
    EnCalculateBoneMatricesKernel* m_pkBoneMatrixKernel = nullptr;
    EnSkinningKernel* m_pkSkinningKernel = nullptr;
    // Bone-matrix task: fixed input, bone world pointers, skin-to-bone (inputs), matrices (output).
    EnSluiceStream* m_apkBoneStreams[4] = {};
    // Skinning task: key, matrices, then the ten mesh streams in the order of MESH_SEMANTICS.
    EnSluiceStream* m_pkKeyStream = nullptr;
    EnSluiceStream* m_pkMatrixInput = nullptr;
    static constexpr u32 MESH_STREAMS = 10;
    EnSluiceStream* m_apkMeshStreams[MESH_STREAMS] = {};
    EnDataStream* m_apkLockedStreams[MESH_STREAMS] = {};
    // The mesh attached to, whose streams the skinning task runs over (m_pkMesh keeps the binding rule's mesh).
    EnMesh* m_pkSkinnedMesh = nullptr;
    u32 m_uVertexCount = 0;
    // While IsEqual compares the bones.
    bool m_bComparing = false;
};

class EnSkinningLODController : public EnTimeController
{
    EN_DECLARE_RTTI(EnSkinningLODController)
    EN_DECLARE_STREAM

public:
    static constexpr u32 NO_LOD = 0xFFFFFFFF;

    EnSkinningLODController() = default;
    ~EnSkinningLODController() override;
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    // A linked controller applies LOD 0, whatever LOD its file stored.
    void PostLinkObject(EnStream& kStream) override;

    // Takes effect at the next controller update; a LOD past the records is ignored.
    void SetBoneLOD(u32 uLod) { m_uBoneLOD = uLod; }
    u32 GetRequestedBoneLOD() const { return m_uBoneLOD; }
    u32 GetCurrentBoneLOD() const { return m_uCurrentBoneLOD; }
    // Applies a changed request: only the LOD's meshes shown, only its first bones in the selective update. The
    // time is not used.
    void Update(f32 fTime) override;
    bool HasRequiredTargetType() const override;

    u32 GetNumberOfLODs() const { return u32(m_kLODs.size()); }
    // The coarsest LOD that still animates the bone; a bone not listed answers the coarsest LOD.
    u32 GetBoneLOD(const EnAVObject* pkBone) const;
    // No LOD applied, then LOD 0 at once.
    void ResetLOD();
    void SetLODArrayGrowBy(u16 uStep) { m_uGrowBy = uStep ? uStep : 1; }
    // A new record of that bone count at the index (the array grows to the index plus the grow step).
    void SetLODInfo(u32 uLOD, u32 uBoneCount, u32 uMeshCapacity);
    // The mesh joins the meshes (once) and its index the LOD's record; false without that record or a mesh.
    bool AddMeshToLOD(u32 uLOD, EnMesh* pkMesh);
    void SetBones(u32 uCount, EnAVObject* const* ppkBones);
    u32 GetBoneCount() const { return u32(m_kBones.size()); }
    EnAVObject* GetBone(u32 i) const { return i < m_kBones.size() ? ResolveBone(m_kBones[i]) : nullptr; }
    u32 GetMeshCount() const { return u32(m_kMeshes.size()); }
    EnMesh* GetMesh(u32 i) const;
    // The bone count of a LOD (0 without its record) and its mesh indices (null without it).
    u32 GetLODBoneCount(u32 uLOD) const;
    const std::vector<u32>* GetLODMeshIndices(u32 uLOD) const;

private:
    struct LODRecord
    {
        u32 m_uBoneCount = 0;
        std::vector<u32> m_kMeshIndices;
    };
    // A bone, held counted unless it is the target or an ancestor of it: the skeleton's root is usually a bone of
    // the controller on it, and a hold would close a cycle that keeps the tree alive. An uncounted one reads as null
    // once it is neither any more.
    struct Bone
    {
        EnAVObject* m_pkBone = nullptr;
        EnPointer<EnAVObject> m_spHeld;
    };
    EnAVObject* ResolveBone(const Bone& k) const;
    void HoldBone(Bone& k, EnAVObject* pkBone);

    u32 m_uBoneLOD = 0;
    u32 m_uCurrentBoneLOD = 0;
    u16 m_uGrowBy = 1;
    std::vector<LODRecord*> m_kLODs; // owned; null for a LOD never set
    // Counted (bones as Bone says): a damaged file may list objects no scene holds, which the link-time switch would
    // otherwise touch freed. The meshes are EnMesh objects.
    std::vector<Bone> m_kBones;
    std::vector<EnPointer<EnAVObject>> m_kMeshes;
};
