// EnSkinningMeshModifier: bones, attaching, cloning and the scene-file record of the skinning modifier; the skinning
// LOD controller.
#include "engine/mesh/EnSkinningMeshModifier.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMesh.h"

namespace
{
// One transform as the record holds it: rotation row by row, translation, uniform scale (13 floats).
constexpr u32 TRANSFORM_BYTES = 13 * sizeof(f32);

// Compares addresses only: pkObject may be gone.
bool IsAncestor(const EnAVObject* pkObject, const EnAVObject* pkOf)
{
    for (const EnAVObject* pk = pkOf ? pkOf->GetParent() : nullptr; pk; pk = pk->GetParent())
        if (pk == pkObject)
            return true;
    return false;
}

void LoadTransform(EnStream& kStream, EnTransform& k)
{
    kStream.ReadMatrix3(k.m_kRotate);
    kStream.ReadPoint3(k.m_kTranslate);
    kStream.Read(k.m_fScale);
}

void SaveTransform(EnStream& kStream, const EnTransform& k)
{
    EnMatrix3 kRotate = k.m_kRotate;
    kStream.WriteMatrix3(kRotate);
    kStream.WritePoint3(k.m_kTranslate);
    kStream.Write(k.m_fScale);
}
} // namespace

EnObject* EnSkinningMeshModifier::CreateObject(const char* const*, u32)
{
    return new EnSkinningMeshModifier;
}

EnSkinningMeshModifier::EnSkinningMeshModifier(u32 uBones) : m_kBones(uBones), m_kSkinToBone(uBones)
{
}

EnSkinningMeshModifier::~EnSkinningMeshModifier() = default;

EnAVObject* EnSkinningMeshModifier::Resolve(const Binding& k) const
{
    if (k.m_spHeld || !k.m_pkObject)
        return k.m_spHeld;
    return IsAncestor(k.m_pkObject, m_pkMesh) ? k.m_pkObject : nullptr;
}

void EnSkinningMeshModifier::Bind(Binding& k, EnAVObject* pk)
{
    k.m_pkObject = pk;
    // The last hold on an ancestor stays: dropping it would take the tree down at once, this modifier with it (a
    // tree nothing owns yet); a later listing or attach drops it once something else holds the tree.
    if (IsAncestor(pk, m_pkMesh) && !(k.m_spHeld == pk && pk->GetRefCount() == 1))
        k.m_spHeld = nullptr;
    else
        k.m_spHeld = pk;
}

void EnSkinningMeshModifier::Rehome(EnMesh* pkMesh)
{
    // What each one resolves to is settled under the old mesh, before the new one's rule binds it.
    EnAVObject* pkRoot = Resolve(m_kRootBoneParent);
    std::vector<EnAVObject*> kBones;
    for (const Binding& k : m_kBones)
        kBones.push_back(Resolve(k));
    m_pkMesh = pkMesh;
    Bind(m_kRootBoneParent, pkRoot);
    for (u32 i = 0; i < m_kBones.size(); ++i)
        Bind(m_kBones[i], kBones[i]);
}

EnAVObject* EnSkinningMeshModifier::GetBone(u32 i) const
{
    return i < m_kBones.size() ? Resolve(m_kBones[i]) : nullptr;
}

void EnSkinningMeshModifier::SetBone(u32 i, EnAVObject* pkBone)
{
    if (i < m_kBones.size())
        Bind(m_kBones[i], pkBone);
}

EnAVObject* EnSkinningMeshModifier::GetRootBoneParent() const
{
    return Resolve(m_kRootBoneParent);
}

void EnSkinningMeshModifier::SetRootBoneParent(EnAVObject* pk)
{
    Bind(m_kRootBoneParent, pk);
}

void EnSkinningMeshModifier::SetSkinToBone(u32 i, const EnTransform& k)
{
    if (i < m_kSkinToBone.size())
        m_kSkinToBone[i] = k;
}

void EnSkinningMeshModifier::EnableBoundRecompute()
{
    m_kBoneBounds.resize(m_kBones.size());
    m_uSkinFlags |= RECOMPUTE_BOUNDS;
}

void EnSkinningMeshModifier::SetBoneBound(u32 i, const EnBound& k)
{
    if (i < m_kBoneBounds.size())
        m_kBoneBounds[i] = k;
}

void EnSkinningMeshModifier::StreamLoad(EnStream& kStream)
{
    EnMeshModifier::StreamLoad(kStream);
    kStream.Read(m_uSkinFlags);
    kStream.ReadLinkID();
    LoadTransform(kStream, m_kRootParentToSkin);
    u32 uBones = 0;
    kStream.Read(uBones);
    const u64 uPerBone = 4 + TRANSFORM_BYTES + ((m_uSkinFlags & RECOMPUTE_BOUNDS) ? 16 : 0);
    // The arrays are sized from the count, which the data must be able to hold.
    if (!kStream.CheckRoom(uBones * uPerBone, "skinning bone count"))
        return;
    m_kBones.assign(uBones, Binding());
    m_kSkinToBone.assign(uBones, EnTransform());
    for (u32 i = 0; i < uBones; ++i)
        kStream.ReadLinkID();
    for (EnTransform& k : m_kSkinToBone)
        LoadTransform(kStream, k);
    m_kBoneBounds.clear();
    if (m_uSkinFlags & RECOMPUTE_BOUNDS) {
        m_kBoneBounds.resize(uBones);
        for (EnBound& k : m_kBoneBounds)
            kStream.ReadBound(k);
    }
}

void EnSkinningMeshModifier::StreamLink(EnStream& kStream)
{
    EnMeshModifier::StreamLink(kStream);
    SetRootBoneParent(EnDynamicCast<EnAVObject>(kStream.ResolveLinkID()));
    for (u32 i = 0; i < m_kBones.size(); ++i)
        SetBone(i, EnDynamicCast<EnAVObject>(kStream.ResolveLinkID()));
}

void EnSkinningMeshModifier::StreamSave(EnStream& kStream)
{
    EnMeshModifier::StreamSave(kStream);
    kStream.Write(m_uSkinFlags);
    kStream.SaveLinkID(GetRootBoneParent());
    SaveTransform(kStream, m_kRootParentToSkin);
    kStream.Write(u32(m_kBones.size()));
    for (u32 i = 0; i < m_kBones.size(); ++i)
        kStream.SaveLinkID(GetBone(i));
    for (const EnTransform& k : m_kSkinToBone)
        SaveTransform(kStream, k);
    if (m_uSkinFlags & RECOMPUTE_BOUNDS)
        for (u32 i = 0; i < m_kBones.size(); ++i)
            kStream.WriteBound(i < m_kBoneBounds.size() ? m_kBoneBounds[i] : EnBound());
}

bool EnSkinningMeshModifier::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnSkinningMeshModifier>(pkOther);
    if (!pk || !EnMeshModifier::IsEqual(pkOther) || m_uSkinFlags != pk->m_uSkinFlags ||
        m_kBones.size() != pk->m_kBones.size() || !(m_kRootParentToSkin == pk->m_kRootParentToSkin))
        return false;
    // A bone's tree can hold this modifier again (a model's root standing in for a bone holds the mesh): met again
    // while its bones are compared, the modifier is taken as equal and the comparison already under way decides.
    if (m_bComparing)
        return true;
    struct Guard
    {
        bool& m_b;
        explicit Guard(bool& b) : m_b(b) { m_b = true; }
        ~Guard() { m_b = false; }
    } kGuard(m_bComparing);
    EnAVObject* pkRootParent = GetRootBoneParent();
    EnAVObject* pkTheirRootParent = pk->GetRootBoneParent();
    for (u32 i = 0; i < m_kBones.size(); ++i) {
        EnAVObject* pkBone = GetBone(i);
        EnAVObject* pkTheirs = pk->GetBone(i);
        // A bone right under the root bone parent is compared by its place only.
        if (pkBone && pkRootParent && pkBone->GetParent() == pkRootParent) {
            if (!pkTheirs || !pkTheirs->GetParent() || pkTheirs->GetParent() != pkTheirRootParent)
                return false;
            continue;
        }
        if ((pkBone == nullptr) != (pkTheirs == nullptr) || (pkBone && !pkBone->IsEqual(pkTheirs)) ||
            !(m_kSkinToBone[i] == pk->m_kSkinToBone[i]))
            return false;
        if ((m_uSkinFlags & RECOMPUTE_BOUNDS) && i < m_kBoneBounds.size() && i < pk->m_kBoneBounds.size() &&
            m_kBoneBounds[i] != pk->m_kBoneBounds[i])
            return false;
    }
    return true;
}

bool EnSkinningMeshModifier::AreRequirementsMet(EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    for (const Binding& k : m_kBones)
        if (!Resolve(k))
            return false;
    return true;
}

bool EnSkinningMeshModifier::Attach(EnMesh* pkMesh)
{
    if (!AreRequirementsMet(pkMesh))
        return false;
    // The tree may have changed since the mesh listed the modifier.
    OnListedByMesh(pkMesh);
    m_kBoneWorldTransforms.clear();
    for (const Binding& k : m_kBones)
        m_kBoneWorldTransforms.push_back(&Resolve(k)->GetWorldTransform());
    m_bAttached = true;
    return true;
}

bool EnSkinningMeshModifier::Detach(EnMesh*)
{
    m_kBoneWorldTransforms.clear();
    m_bAttached = false;
    return true;
}

void EnSkinningMeshModifier::OnListedByMesh(EnMesh* pkMesh)
{
    // Listed by a second mesh, the modifier keeps the first one's rule: its ancestors are the ones to drop.
    if (!m_pkMesh || m_pkMesh == pkMesh)
        Rehome(pkMesh);
}

void EnSkinningMeshModifier::OnRemovedFromMesh(EnMesh* pkMesh)
{
    // What is still there is held from now on; a mesh that goes with its tree has no parent by now, so what was
    // uncounted for it goes too.
    if (pkMesh == m_pkMesh)
        Rehome(nullptr);
}

EnObject* EnSkinningMeshModifier::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSkinningMeshModifier(GetBoneCount());
    EnMeshModifier::CopyMembers(pkClone, kProcess);
    pkClone->m_uSkinFlags = m_uSkinFlags;
    pkClone->SetRootBoneParent(GetRootBoneParent());
    pkClone->m_kRootParentToSkin = m_kRootParentToSkin;
    for (u32 i = 0; i < m_kBones.size(); ++i)
        pkClone->SetBone(i, GetBone(i));
    pkClone->m_kSkinToBone = m_kSkinToBone;
    pkClone->m_kBoneBounds = m_kBoneBounds;
    return pkClone;
}

void EnSkinningMeshModifier::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnSkinningMeshModifier>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    // Bones cloned in the same operation are the clone's bones.
    auto Map = [&kProcess](EnAVObject* pk) -> EnAVObject* {
        auto* pkMapped = EnDynamicCast<EnAVObject>(pk ? kProcess.FindClone(pk) : nullptr);
        return pkMapped ? pkMapped : pk;
    };
    pkClone->SetRootBoneParent(Map(GetRootBoneParent()));
    for (u32 i = 0; i < m_kBones.size(); ++i)
        pkClone->SetBone(i, Map(GetBone(i)));
}

EnObject* EnSkinningLODController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSkinningLODController;
    EnTimeController::CopyMembers(pkClone, kProcess);
    pkClone->m_uBoneLOD = m_uBoneLOD;
    pkClone->m_uCurrentBoneLOD = m_uCurrentBoneLOD;
    return pkClone;
}

void EnSkinningLODController::Update(f32)
{
    m_uCurrentBoneLOD = m_uBoneLOD;
}

bool EnSkinningLODController::HasRequiredTargetType() const
{
    return EnDynamicCast<EnNode>(m_pkTarget) != nullptr;
}
