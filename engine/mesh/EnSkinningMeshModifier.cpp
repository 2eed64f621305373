// EnSkinningMeshModifier: bones, attaching and cloning of the skinning modifier; the skinning LOD controller.
#include "engine/mesh/EnSkinningMeshModifier.h"

#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"

EnSkinningMeshModifier::EnSkinningMeshModifier(u32 uBones) : m_kBones(uBones, nullptr), m_kSkinToBone(uBones)
{
}

EnSkinningMeshModifier::~EnSkinningMeshModifier() = default;

void EnSkinningMeshModifier::SetBone(u32 i, EnAVObject* pkBone)
{
    if (i < m_kBones.size())
        m_kBones[i] = pkBone;
}

void EnSkinningMeshModifier::SetSkinToBone(u32 i, const EnTransform& k)
{
    if (i < m_kSkinToBone.size())
        m_kSkinToBone[i] = k;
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
    for (EnAVObject* pk : m_kBones)
        m_kBoneWorldTransforms.push_back(&pk->GetWorldTransform());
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
    EnObject::CopyMembers(pkClone, kProcess);
    pkClone->m_uSkinFlags = m_uSkinFlags;
    pkClone->m_pkRootBoneParent = m_pkRootBoneParent;
    pkClone->m_kRootParentToSkin = m_kRootParentToSkin;
    pkClone->m_kBones = m_kBones;
    pkClone->m_kSkinToBone = m_kSkinToBone;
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
        pkClone->m_kBones[i] = Map(m_kBones[i]);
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
