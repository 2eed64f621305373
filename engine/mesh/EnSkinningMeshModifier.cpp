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

EnSkinningMeshModifier::EnSkinningMeshModifier(u32 uBones)
    : m_kBones(uBones, nullptr), m_kHeldBones(uBones), m_kSkinToBone(uBones)
{
}

EnSkinningMeshModifier::~EnSkinningMeshModifier() = default;

void EnSkinningMeshModifier::SetBone(u32 i, EnAVObject* pkBone)
{
    if (i < m_kBones.size()) {
        m_kBones[i] = pkBone;
        m_kHeldBones[i] = pkBone;
    }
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
    m_kBones.assign(uBones, nullptr);
    m_kHeldBones.assign(uBones, nullptr);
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
    m_pkRootBoneParent = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID());
    for (u32 i = 0; i < m_kBones.size(); ++i)
        SetBone(i, EnDynamicCast<EnAVObject>(kStream.ResolveLinkID()));
}

void EnSkinningMeshModifier::StreamSave(EnStream& kStream)
{
    EnMeshModifier::StreamSave(kStream);
    kStream.Write(m_uSkinFlags);
    kStream.SaveLinkID(m_pkRootBoneParent);
    SaveTransform(kStream, m_kRootParentToSkin);
    kStream.Write(u32(m_kBones.size()));
    for (EnAVObject* pk : m_kBones)
        kStream.SaveLinkID(pk);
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
    for (u32 i = 0; i < m_kBones.size(); ++i) {
        EnAVObject* pkBone = m_kBones[i];
        EnAVObject* pkTheirs = pk->m_kBones[i];
        // A bone right under the root bone parent is compared by its place only.
        if (pkBone && m_pkRootBoneParent && pkBone->GetParent() == m_pkRootBoneParent) {
            if (!pkTheirs || !pkTheirs->GetParent() || pkTheirs->GetParent() != pk->m_pkRootBoneParent)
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
    for (EnAVObject* pk : m_kBones)
        if (!pk)
            return false;
    return true;
}

bool EnSkinningMeshModifier::Attach(EnMesh* pkMesh)
{
    if (!AreRequirementsMet(pkMesh))
        return false;
    m_kBoneWorldTransforms.clear();
    for (u32 i = 0; i < m_kBones.size(); ++i) {
        m_kBoneWorldTransforms.push_back(&m_kBones[i]->GetWorldTransform());
        for (EnAVObject* pk = pkMesh->GetParent(); pk; pk = pk->GetParent())
            if (pk == m_kBones[i]) {
                m_kHeldBones[i] = nullptr;
                break;
            }
    }
    m_bAttached = true;
    return true;
}

bool EnSkinningMeshModifier::Detach(EnMesh*)
{
    m_kBoneWorldTransforms.clear();
    m_bAttached = false;
    return true;
}

EnObject* EnSkinningMeshModifier::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSkinningMeshModifier(GetBoneCount());
    EnMeshModifier::CopyMembers(pkClone, kProcess);
    pkClone->m_uSkinFlags = m_uSkinFlags;
    pkClone->m_pkRootBoneParent = m_pkRootBoneParent;
    pkClone->m_kRootParentToSkin = m_kRootParentToSkin;
    pkClone->m_kBones = m_kBones;
    pkClone->m_kHeldBones = m_kHeldBones;
    pkClone->m_kSkinToBone = m_kSkinToBone;
    pkClone->m_kBoneBounds = m_kBoneBounds;
    return pkClone;
}

void EnSkinningMeshModifier::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnSkinningMeshModifier*>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    // Bones cloned in the same operation are the clone's bones.
    auto Map = [&kProcess](EnAVObject* pk) -> EnAVObject* {
        auto* pkMapped = static_cast<EnAVObject*>(pk ? kProcess.FindClone(pk) : nullptr);
        return pkMapped ? pkMapped : pk;
    };
    pkClone->m_pkRootBoneParent = Map(m_pkRootBoneParent);
    for (u32 i = 0; i < m_kBones.size(); ++i)
        pkClone->SetBone(i, Map(m_kBones[i]));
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
