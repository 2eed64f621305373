// EnSkinningMeshModifier: the modifier that deforms a mesh by a skeleton; so far its bones, their skin-to-bone
// transforms, bone bounds and the root bone parent, which game code rebinds to another skeleton while the modifier is
// detached, and its scene-file record.
// EnSkinningLODController: the time controller whose bone LOD selects the skinning level of detail.
#pragma once

#include "engine/main/EnAVObject.h"
#include "engine/main/EnTimeController.h"
#include "engine/mesh/EnMeshModifier.h"

#include <vector>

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

    // The bones must all be present: each one's world transform is read every frame.
    bool AreRequirementsMet(EnMesh* pkMesh) override;
    bool Attach(EnMesh* pkMesh) override;
    bool Detach(EnMesh* pkMesh) override;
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

    u16 m_uSkinFlags = 0;
    Binding m_kRootBoneParent;
    EnTransform m_kRootParentToSkin;
    // Each bone and the root bone parent are held counted (a file may link a bone that nothing else in it holds,
    // which would go when its load ends) except one that is an ancestor of the mesh that lists the modifier (a
    // model's root stands in for a missing bone; the root bone parent usually is one): the mesh's tree holds it, and
    // a hold would close a cycle that keeps the whole tree alive. An uncounted one is trusted only while it is still
    // an ancestor of that mesh, m_pkMesh: the tree can lose it meanwhile (a second parent holding the mesh, a mesh
    // moved away), so its address is then only compared, never followed, and it reads as null. The mesh holds the
    // modifier until it lets it go; then what is still there is held counted and the rest forgotten.
    std::vector<Binding> m_kBones;
    EnMesh* m_pkMesh = nullptr;
    std::vector<EnTransform> m_kSkinToBone;
    std::vector<EnBound> m_kBoneBounds;
    // While attached, each bone's world transform.
    std::vector<const EnTransform*> m_kBoneWorldTransforms;
    bool m_bAttached = false;
    // While IsEqual compares the bones.
    bool m_bComparing = false;
};

class EnSkinningLODController : public EnTimeController
{
    EN_DECLARE_RTTI(EnSkinningLODController)

public:
    EnSkinningLODController() = default;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    // Takes effect at the next controller update.
    void SetBoneLOD(u32 uLod) { m_uBoneLOD = uLod; }
    u32 GetBoneLOD() const { return m_uBoneLOD; }
    u32 GetCurrentBoneLOD() const { return m_uCurrentBoneLOD; }
    void Update(f32 fTime) override;
    bool HasRequiredTargetType() const override;
    bool IsStreamable() const override { return false; }

private:
    u32 m_uBoneLOD = 0;
    u32 m_uCurrentBoneLOD = 0;
};
