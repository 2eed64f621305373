// EnSkinningMeshModifier: bones, attaching, cloning and the scene-file record of the skinning modifier; the skinning
// LOD controller.
#include "engine/mesh/EnSkinningMeshModifier.h"

#include "core/ZrLogger.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshBounds.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include <cstdio>
#include <cstring>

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

// A damaged file can name the mesh itself as a bone: held, it would hold the mesh that holds this modifier.
bool IsAncestorOrSelf(const EnAVObject* pkObject, const EnAVObject* pkOf)
{
    return (pkObject && pkObject == pkOf) || IsAncestor(pkObject, pkOf);
}

void LoadTransform(EnStream& kStream, EnTransform& k)
{
    kStream.ReadMatrix3(k.m_kRotate);
    kStream.ReadPoint3(k.m_kTranslate);
    kStream.Read(k.m_fScale);
}

// Indices into the renderer's table of common semantic names.
enum : u32
{
    SEM_POSITION = 1,
    SEM_NORMAL = 2,
    SEM_BINORMAL = 3,
    SEM_TANGENT = 4,
    SEM_BLENDWEIGHT = 6,
    SEM_BLENDINDICES = 7,
    SEM_BONE_PALETTE = 18,
    SEM_POSITION_BP = 20,
    SEM_NORMAL_BP = 21,
    SEM_BINORMAL_BP = 22,
    SEM_TANGENT_BP = 23,
};
const EnFixedString& Semantic(u32 u)
{
    return EnRenderObject::GetCommonSemanticName(u);
}

// The skinning task's mesh streams: six inputs after the key and the matrices, four outputs.
constexpr u32 MESH_SEMANTICS[10] = {SEM_POSITION_BP, SEM_NORMAL_BP, SEM_BINORMAL_BP, SEM_TANGENT_BP, SEM_BLENDWEIGHT,
                                    SEM_BLENDINDICES, SEM_POSITION, SEM_NORMAL, SEM_BINORMAL, SEM_TANGENT};
constexpr u32 FIRST_OUTPUT = 6;

// The element size of the semantic's field (index 0), or 0 without one; its component count when asked.
u32 ElementSize(const EnMesh* pkMesh, u32 uSemantic, u32* puComponents = nullptr)
{
    EnDataStreamRef* pkRef = nullptr;
    EnDataStreamElement kElement;
    if (!pkMesh->FindStreamRefAndElementBySemantic(Semantic(uSemantic), 0, 0, pkRef, kElement))
        return 0;
    if (puComponents)
        *puComponents = EnDataStreamElement::GetComponentCount(kElement.m_uFormat);
    return EnDataStreamElement::SizeOfFormat(kElement.m_uFormat);
}

EnDataStream* FindStream(const EnMesh* pkMesh, u32 uSemantic)
{
    EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(Semantic(uSemantic), 0);
    return pkRef ? pkRef->GetDataStream() : nullptr;
}

u32 Format(u32 uType, u32 uComponents)
{
    return EnDataStreamElement::GetFormat(uType, uComponents, false);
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

EnSkinningMeshModifier::~EnSkinningMeshModifier()
{
    WaitAndRelease(m_pkBoneMatrixBatch);
    WaitAndRelease(m_pkSkinningBatch);
    ReleaseAttachment();
}

EnAVObject* EnSkinningMeshModifier::Resolve(const Binding& k) const
{
    if (k.m_spHeld || !k.m_pkObject)
        return k.m_spHeld;
    return IsAncestorOrSelf(k.m_pkObject, m_pkMesh) ? k.m_pkObject : nullptr;
}

void EnSkinningMeshModifier::Bind(Binding& k, EnAVObject* pk)
{
    k.m_pkObject = pk;
    // The last hold on an ancestor stays: dropping it would take the tree down at once, this modifier with it (a
    // tree nothing owns yet); a later listing or attach drops it once something else holds the tree.
    if (IsAncestorOrSelf(pk, m_pkMesh) && !(k.m_spHeld == pk && pk->GetRefCount() == 1))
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
    // The old mesh named as its own bone is forgotten: the mesh may be going (its end lets this modifier go).
    if (m_pkMesh && m_pkMesh != pkMesh) {
        if (pkRoot == m_pkMesh)
            pkRoot = nullptr;
        for (EnAVObject*& pk : kBones)
            if (pk == m_pkMesh)
                pk = nullptr;
    }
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

//-----------------------------------------------------------------------------
// requirements
//-----------------------------------------------------------------------------

bool EnSkinningMeshModifier::AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId)
{
    // Each bone's world transform is read every frame.
    if (!pkMesh)
        return false;
    for (const Binding& k : m_kBones)
        if (!Resolve(k))
            return false;
    using E = EnDataStreamElement;
    using S = EnDataStream;
    const u32 F16_3 = Format(E::T_FLOAT16, 3), U8_4 = Format(E::T_UINT8, 4), I16_4 = Format(E::T_INT16, 4);
    auto Check = [&](u32 uSemantic, const std::vector<u32>& kFormats, u8 uAccess) {
        bool b = EnCheckStreamRequirement(nullptr, pkMesh, Semantic(uSemantic), 0, kFormats.data(), u32(kFormats.size()),
                                        uAccess);
            return b;
    };
    auto Has = [&](u32 uSemantic) { return ElementSize(pkMesh, uSemantic) != 0 && FindStream(pkMesh, uSemantic); };
    bool bMet = true;
    if (IsSoftware()) {
        std::vector<u32> kGeom = {E::F_FLOAT32_3};
        if (uRendererId != 4)
            kGeom.push_back(E::F_FLOAT16_4);
        if (uRendererId == 1)
            kGeom.push_back(F16_3);
        std::vector<u32> kWeights = {E::F_FLOAT32_3};
        if (uRendererId == 4) {
            kWeights.push_back(E::F_NORMUINT8_4);
        } else {
            kWeights.push_back(E::F_FLOAT32_4);
            kWeights.push_back(E::F_FLOAT16_4);
            if (uRendererId == 1)
                kWeights.push_back(F16_3);
        }
        std::vector<u32> kIndices = {U8_4};
        if (uRendererId != 4)
            kIndices.push_back(I16_4);
        // The kernels step by element size: each stream they touch holds its one field only.
        for (u32 u : {SEM_POSITION_BP, SEM_NORMAL_BP, SEM_BINORMAL_BP, SEM_TANGENT_BP, SEM_POSITION, SEM_NORMAL,
                      SEM_BINORMAL, SEM_TANGENT, SEM_BLENDINDICES, SEM_BLENDWEIGHT})
            if (EnDataStream* pk = FindStream(pkMesh, u); pk && pk->GetElementDescCount() != 1)
                bMet = false;
        bMet &= Check(SEM_POSITION, kGeom, S::ACCESS_CPU_WRITE_MUTABLE | S::ACCESS_CPU_WRITE_VOLATILE);
        bMet &= Check(SEM_POSITION_BP, kGeom, S::ACCESS_CPU_READ);
        if (Has(SEM_NORMAL) && Has(SEM_NORMAL_BP)) {
            bMet &= Check(SEM_NORMAL, kGeom, S::ACCESS_CPU_WRITE_MUTABLE | S::ACCESS_CPU_WRITE_VOLATILE);
            bMet &= Check(SEM_NORMAL_BP, kGeom, S::ACCESS_CPU_READ);
            if (Has(SEM_TANGENT) && Has(SEM_BINORMAL) && Has(SEM_TANGENT_BP) && Has(SEM_BINORMAL_BP)) {
                for (u32 u : {SEM_TANGENT, SEM_BINORMAL})
                    bMet &= Check(u, kGeom, S::ACCESS_CPU_WRITE_MUTABLE | S::ACCESS_CPU_WRITE_VOLATILE);
                for (u32 u : {SEM_TANGENT_BP, SEM_BINORMAL_BP})
                    bMet &= Check(u, kGeom, S::ACCESS_CPU_READ);
            }
        }
        bMet &= Check(SEM_BLENDWEIGHT, kWeights, S::ACCESS_CPU_READ);
        bMet &= Check(SEM_BLENDINDICES, kIndices, S::ACCESS_CPU_READ);
    } else {
        std::vector<u32> kGeom = {E::F_FLOAT32_3, E::F_FLOAT16_4};
        std::vector<u32> kWeights = {E::F_FLOAT32_3, E::F_FLOAT32_4, E::F_FLOAT16_4};
        if (uRendererId == 1) {
            kGeom.push_back(F16_3);
            kWeights.push_back(F16_3);
        }
        const std::vector<u32> kIndices = {U8_4, I16_4, E::F_NORMUINT8_4_BGRA};
        bMet &= Check(SEM_POSITION_BP, kGeom, S::ACCESS_GPU_READ);
        if (Has(SEM_NORMAL_BP)) {
            bMet &= Check(SEM_NORMAL_BP, kGeom, S::ACCESS_GPU_READ);
            if (Has(SEM_TANGENT_BP) && Has(SEM_BINORMAL_BP)) {
                bMet &= Check(SEM_TANGENT_BP, kGeom, S::ACCESS_GPU_READ);
                bMet &= Check(SEM_BINORMAL_BP, kGeom, S::ACCESS_GPU_READ);
            }
        }
        bMet &= Check(SEM_BLENDWEIGHT, kWeights, S::ACCESS_GPU_READ);
        bMet &= Check(SEM_BLENDINDICES, kIndices, S::ACCESS_GPU_READ);
        bMet &= Check(SEM_BONE_PALETTE, {E::F_UINT16_1}, S::ACCESS_CPU_READ);
    }
    return bMet;
}

void EnSkinningMeshModifier::CollectRequirements(EnStreamRequirementSets& kSets)
{
    using E = EnDataStreamElement;
    using S = EnDataStream;
    const u32 uId = kSets.GetRendererId();
    const bool bCompressed = uId == 4;
    const u32 F16_3 = Format(E::T_FLOAT16, 3), U8_4 = Format(E::T_UINT8, 4), I16_4 = Format(E::T_INT16, 4);
    const u32 NORMINT16_3 = EnDataStreamElement::GetFormat(E::T_INT16, 3, true);
    const u32 uFull = kSets.NewSet();
    const u32 uFullCompressed = bCompressed ? kSets.NewSet() : EnStreamRequirementSets::NONE_INDEX;
    const u32 uNormals = kSets.NewSet();
    const u32 uNormalsCompressed = bCompressed ? kSets.NewSet() : EnStreamRequirementSets::NONE_INDEX;
    const u32 uPositions = kSets.NewSet();
    // Makes the record in the first set, adds the further formats, then shares it into the other sets.
    auto Add = [&](std::initializer_list<u32> kInSets, u32 uSemantic, u32 uSharing, u32 uStream, u32 uUsage,
                   u8 uAccess, const std::vector<u32>& kFormats) {
        const u32 uFirst = *kInSets.begin();
        const u32 uAt = kSets.AddRequirement(uFirst, Semantic(uSemantic), 0, uSharing, uStream, uUsage, uAccess,
                                             kFormats[0]);
        EnStreamRequirement* pk = kSets.GetRequirement(uFirst, uAt);
        if (!pk)
            return;
        for (u32 i = 1; i < kFormats.size(); ++i)
            pk->m_kFormats.push_back(kFormats[i]);
        for (auto it = kInSets.begin() + 1; it != kInSets.end(); ++it)
            kSets.AddRequirementToSet(*it, pk);
    };
    if (IsSoftware()) {
        std::vector<u32> kGeom = {E::F_FLOAT32_3};
        if (!bCompressed)
            kGeom.push_back(E::F_FLOAT16_4);
        if (uId == 1)
            kGeom.push_back(F16_3);
        std::vector<u32> kWeights = {E::F_FLOAT32_3};
        if (bCompressed) {
            kWeights.push_back(E::F_NORMUINT8_4);
        } else {
            kWeights.push_back(E::F_FLOAT32_4);
            kWeights.push_back(E::F_FLOAT16_4);
            if (uId == 1)
                kWeights.push_back(F16_3);
        }
        std::vector<u32> kIndices = {U8_4};
        if (!bCompressed)
            kIndices.push_back(I16_4);
        const u8 OUT = S::ACCESS_CPU_WRITE_VOLATILE | S::ACCESS_GPU_READ;
        const u8 IN = S::ACCESS_CPU_READ | S::ACCESS_CPU_WRITE_STATIC;
        std::vector<u32> kAll = {uFull, uNormals, uPositions};
        std::vector<u32> kFullNormals = {uFull, uNormals};
        if (bCompressed) {
            kAll = {uFull, uFullCompressed, uNormals, uNormalsCompressed, uPositions};
            kFullNormals = {uFull, uNormals};
        }
        auto AddTo = [&](const std::vector<u32>& kIn, u32 uSemantic, u32 uStream, u8 uAccess,
                         const std::vector<u32>& kFormats) {
            const u32 uAt = kSets.AddRequirement(kIn[0], Semantic(uSemantic), 0, 0, uStream, S::USAGE_VERTEX,
                                                 uAccess, kFormats[0]);
            EnStreamRequirement* pk = kSets.GetRequirement(kIn[0], uAt);
            for (u32 i = 1; pk && i < kFormats.size(); ++i)
                pk->m_kFormats.push_back(kFormats[i]);
            for (u32 i = 1; pk && i < kIn.size(); ++i)
                kSets.AddRequirementToSet(kIn[i], pk);
        };
        auto Compressed = [&](std::vector<u32> kIn, u32 uSemantic, u32 uStream, u8 uAccess) {
            if (bCompressed)
                AddTo(kIn, uSemantic, uStream, uAccess, {NORMINT16_3});
        };
        AddTo(kAll, SEM_POSITION, 1, OUT, kGeom);
        AddTo(kAll, SEM_POSITION_BP, bCompressed ? 2 : 5, IN, kGeom);
        AddTo(kFullNormals, SEM_NORMAL, bCompressed ? 1 : 2, OUT, kGeom);
        Compressed({uFullCompressed, uNormalsCompressed}, SEM_NORMAL, 3, OUT);
        AddTo(kFullNormals, SEM_NORMAL_BP, bCompressed ? 2 : 6, IN, kGeom);
        Compressed({uFullCompressed, uNormalsCompressed}, SEM_NORMAL_BP, 4, IN);
        AddTo({uFull}, SEM_BINORMAL, bCompressed ? 1 : 3, OUT, kGeom);
        Compressed({uFullCompressed}, SEM_BINORMAL, 3, OUT);
        AddTo({uFull}, SEM_TANGENT, bCompressed ? 1 : 4, OUT, kGeom);
        Compressed({uFullCompressed}, SEM_TANGENT, 3, OUT);
        AddTo({uFull}, SEM_BINORMAL_BP, bCompressed ? 2 : 7, IN, kGeom);
        Compressed({uFullCompressed}, SEM_BINORMAL_BP, 4, IN);
        AddTo({uFull}, SEM_TANGENT_BP, bCompressed ? 2 : 8, IN, kGeom);
        Compressed({uFullCompressed}, SEM_TANGENT_BP, 4, IN);
        AddTo(kAll, SEM_BLENDWEIGHT, 9, IN, kWeights);
        AddTo(kAll, SEM_BLENDINDICES, 10, IN, kIndices);
    } else {
        std::vector<u32> kGeom = {E::F_FLOAT32_3, E::F_FLOAT16_4};
        std::vector<u32> kWeights = {E::F_FLOAT32_3, E::F_FLOAT32_4, E::F_FLOAT16_4};
        if (uId == 1) {
            kGeom.push_back(F16_3);
            kWeights.push_back(F16_3);
        }
        const u8 HW = S::ACCESS_CPU_WRITE_STATIC | S::ACCESS_GPU_READ;
        Add({uFull, uNormals, uPositions}, SEM_POSITION_BP, 2, 0, S::USAGE_VERTEX, HW, kGeom);
        Add({uFull, uNormals}, SEM_NORMAL_BP, 2, 0, S::USAGE_VERTEX, HW, kGeom);
        Add({uFull}, SEM_TANGENT_BP, 2, 0, S::USAGE_VERTEX, HW, kGeom);
        Add({uFull}, SEM_BINORMAL_BP, 2, 0, S::USAGE_VERTEX, HW, kGeom);
        Add({uFull, uNormals, uPositions}, SEM_BLENDWEIGHT, 2, 0, S::USAGE_VERTEX, HW, kWeights);
        Add({uFull, uNormals, uPositions}, SEM_BLENDINDICES, 2, 0, S::USAGE_VERTEX, HW,
            {U8_4, E::F_NORMUINT8_4_BGRA, I16_4});
        Add({uFull, uNormals, uPositions}, SEM_BONE_PALETTE, 2, 0, S::USAGE_USER,
            S::ACCESS_CPU_READ | S::ACCESS_CPU_WRITE_STATIC, {E::F_UINT16_1});
    }
}

//-----------------------------------------------------------------------------
// attaching
//-----------------------------------------------------------------------------

u32 EnSkinningMeshModifier::BuildKernelKey(u32 c, u32 i, u32 w, u32 p, u32 n)
{
    using K = EnSkinningKernelKey;
    u32 uKey = (c == 3 ? K::WEIGHTS_3 : K::WEIGHTS_4) | (i == 4 ? K::INDEX_8 : K::INDEX_16) |
               (w == 4 * c ? K::WEIGHT_32 : K::WEIGHT_16);
    uKey |= p == 12 ? K::POSITION_32 : p == 8 ? K::POSITION_16 : K::POSITION_OTHER;
    uKey |= n == 12 ? K::NORMAL_32 : n == 8 ? K::NORMAL_16 : K::NORMAL_OTHER;
    return uKey;
}

EnTransform EnSkinningMeshModifier::ComputeWorldToSkin() const
{
    const EnAVObject* pkRoot = GetRootBoneParent();
    const EnTransform kRootWorld = pkRoot ? pkRoot->GetWorldTransform() : EnTransform();
    return m_kRootParentToSkin * kRootWorld.Invert();
}

// Every vertex's four indices (through its submesh's palette where there is one) must name a bone: the kernels and
// the renderer index the matrices with them.
bool EnSkinningMeshModifier::CheckBlendIndices(EnMesh* pkMesh) const
{
    const u8 uLock = EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ;
    EnDataStreamElementLock kIndices(pkMesh, Semantic(SEM_BLENDINDICES), 0, 0, uLock);
    if (!kIndices.DataIsLocked())
        return true;
    EnDataStreamElementLock kPalette(pkMesh, Semantic(SEM_BONE_PALETTE), 0, EnDataStreamElement::F_UINT16_1, uLock);
    const bool bPalette = kPalette.DataIsLocked();
    const u32 uSize = EnDataStreamElement::SizeOfFormat(kIndices.GetElement().m_uFormat);
    const u32 uBones = GetBoneCount();
    for (u32 s = 0; s < pkMesh->GetSubmeshCount(); ++s) {
        u32 uStride = 0, uPaletteStride = 0;
        const u8* pu = kIndices.ElementAt(s, uStride);
        const u8* puPalette = bPalette ? kPalette.ElementAt(s, uPaletteStride) : nullptr;
        const u32 uPalette = bPalette ? kPalette.GetCount(s) : 0;
        for (u32 v = 0; pu && v < kIndices.GetCount(s); ++v)
            for (u32 k = 0; k < 4; ++k) {
                u32 uIndex = 0;
                if (uSize == 8) {
                    u16 u;
                    std::memcpy(&u, pu + size_t(v) * uStride + 2 * k, 2);
                    uIndex = u;
                } else {
                    uIndex = pu[size_t(v) * uStride + k];
                }
                if (bPalette) {
                    if (uIndex >= uPalette || !puPalette) {
                        ZR_LOG_ERROR("EnSkinningMeshModifier: vertex %u of submesh %u names palette entry %u of %u\n",
                                     v, s, uIndex, uPalette);
                        return false;
                    }
                    u16 uEntry;
                    std::memcpy(&uEntry, puPalette + size_t(uIndex) * uPaletteStride, 2);
                    uIndex = uEntry;
                }
                if (uIndex >= uBones) {
                    ZR_LOG_ERROR("EnSkinningMeshModifier: vertex %u of submesh %u names bone %u of %u\n", v, s,
                                 uIndex, uBones);
                    return false;
                }
            }
    }
    return true;
}

bool EnSkinningMeshModifier::Attach(EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    // An attach again starts from the detached state; what it would leave behind is dropped.
    if (m_bAttached)
        Detach(pkMesh);
    // The tree may have changed since the mesh listed the modifier.
    OnListedByMesh(pkMesh);
    if (!GetRootBoneParent())
        return false;
    for (const Binding& k : m_kBones)
        if (!Resolve(k))
            return false;
    u32 uWeightComponents = 0;
    const u32 uPosition = ElementSize(pkMesh, SEM_POSITION_BP);
    const u32 uIndex = ElementSize(pkMesh, SEM_BLENDINDICES);
    const u32 uWeight = ElementSize(pkMesh, SEM_BLENDWEIGHT, &uWeightComponents);
    u32 uNormal = ElementSize(pkMesh, SEM_NORMAL_BP);
    if (!uNormal)
        uNormal = 12;
    if (!uPosition || !uIndex || !uWeight || !CheckBlendIndices(pkMesh))
        return false;
    m_uiKernelKey = BuildKernelKey(uWeightComponents, uIndex, uWeight, uPosition, uNormal);
    m_pkSkinnedMesh = pkMesh;
    AddSubmitSyncPoint(SYNC_POST_UPDATE);
    AddCompleteSyncPoint(SYNC_RENDER);
    m_akBoneMatrices.assign(GetBoneCount(), EnBoneMatrix::Identity());
    m_kBoneWorldTransforms.clear();
    for (const Binding& k : m_kBones)
        m_kBoneWorldTransforms.push_back(&Resolve(k)->GetWorldTransform());
    bool bBuilt = SetupBoneMatrixTask();
    if (bBuilt && IsSoftware()) {
        AddSubmitSyncPoint(SYNC_VISIBLE);
        AddCompleteSyncPoint(SYNC_VISIBLE);
        bBuilt = SetupSkinningTask(pkMesh);
    }
    if (!bBuilt) {
        // Left as built, the next attach would leak it: back to the detached state.
        ReleaseAttachment();
        ClearSyncPoints();
        return false;
    }
    // The matrices of the pose at the attach, so that a mesh drawn before its first update with a mesh process is
    // drawn where it stands.
    const EnTransform kFixed = ComputeFixedTransform(pkMesh);
    for (u32 i = 0; i < m_akBoneMatrices.size(); ++i)
        m_akBoneMatrices[i] = EnBoneMatrix::FromTransform((kFixed * *m_kBoneWorldTransforms[i]) * m_kSkinToBone[i]);
    m_fLastUpdateTime = -1.0f;
    m_bSkinningPending = false;
    m_bAttached = true;
    return true;
}

EnTransform EnSkinningMeshModifier::ComputeFixedTransform(const EnMesh* pkMesh) const
{
    if (IsSoftware())
        return ComputeWorldToSkin();
    // The mesh's world transform as its update is about to make it.
    const EnAVObject* pkParent = pkMesh->GetParent();
    const EnTransform kWorld =
        pkParent ? pkParent->GetWorldTransform() * pkMesh->GetLocalTransform() : pkMesh->GetLocalTransform();
    return kWorld * ComputeWorldToSkin();
}

bool EnSkinningMeshModifier::SetupBoneMatrixTask()
{
    m_spBoneMatrixTask = EnSluiceTask::Create(3, 1);
    if (!m_spBoneMatrixTask)
        return false;
    m_pkBoneMatrixKernel = new EnCalculateBoneMatricesKernel;
    m_spBoneMatrixTask->SetKernel(m_pkBoneMatrixKernel);
    m_kFixedInput.m_uSoftware = u8(IsSoftware() ? 1 : 0);
    const u32 uBones = GetBoneCount();
    m_apkBoneStreams[0] = new EnSluiceStream(&m_kFixedInput, sizeof(EnBoneMatrixFixedInput), 1, true);
    m_apkBoneStreams[1] = new EnSluiceStream(m_kBoneWorldTransforms.data(), sizeof(void*), uBones, false);
    m_apkBoneStreams[2] = new EnSluiceStream(m_kSkinToBone.data(), sizeof(EnTransform), uBones, false);
    m_apkBoneStreams[3] = new EnSluiceStream(m_akBoneMatrices.data(), sizeof(EnBoneMatrix), uBones, false);
    for (u32 i = 0; i < 3; ++i)
        m_spBoneMatrixTask->AddInput(m_apkBoneStreams[i]);
    m_spBoneMatrixTask->AddOutput(m_apkBoneStreams[3]);
    return true;
}

bool EnSkinningMeshModifier::SetupSkinningTask(EnMesh* pkMesh)
{
    EnDataStream* apk[MESH_STREAMS] = {};
    for (u32 i = 0; i < MESH_STREAMS; ++i)
        apk[i] = FindStream(pkMesh, MESH_SEMANTICS[i]);
    // Position, bind position, weights and indices.
    if (!apk[6] || !apk[0] || !apk[4] || !apk[5] || !apk[6]->GetStride())
        return false;
    const bool bNormals = apk[7] && apk[1];
    const bool bFrames = bNormals && apk[8] && apk[9] && apk[3] && apk[2];
    if (bFrames && (apk[7]->GetStride() != apk[8]->GetStride() || apk[7]->GetStride() != apk[9]->GetStride()))
        return false;
    if (!bNormals)
        apk[1] = apk[7] = nullptr;
    if (!bFrames)
        apk[2] = apk[3] = apk[8] = apk[9] = nullptr;
    m_spSkinningTask = EnSluiceTask::Create(bFrames ? 8 : bNormals ? 6 : 5, bFrames ? 4 : bNormals ? 2 : 1);
    if (!m_spSkinningTask)
        return false;
    m_uVertexCount = apk[6]->GetSize() / apk[6]->GetStride();
    m_pkKeyStream = new EnSluiceStream(&m_uiKernelKey, sizeof(u32), 1, true);
    m_pkMatrixInput = new EnSluiceStream(m_akBoneMatrices.data(), sizeof(EnBoneMatrix), GetBoneCount(), true);
    m_spSkinningTask->AddInput(m_pkKeyStream);
    m_spSkinningTask->AddInput(m_pkMatrixInput);
    // Inputs in the kernels' order: weights, indices, bind position, then the bind frame vectors.
    const u32 auInputs[] = {4, 5, 0, 1, 2, 3};
    for (u32 i : auInputs)
        if (apk[i]) {
            m_apkMeshStreams[i] = new EnSluiceStream(nullptr, u16(apk[i]->GetStride()), m_uVertexCount, false);
            m_spSkinningTask->AddInput(m_apkMeshStreams[i]);
        }
    for (u32 i = FIRST_OUTPUT; i < MESH_STREAMS; ++i)
        if (apk[i]) {
            m_apkMeshStreams[i] = new EnSluiceStream(nullptr, u16(apk[i]->GetStride()), m_uVertexCount, false);
            m_spSkinningTask->AddOutput(m_apkMeshStreams[i]);
        }
    for (u32 i = 0; i < MESH_STREAMS; ++i)
        m_apkLockedStreams[i] = nullptr;
    const bool b32 = apk[6]->GetStride() == 12;
    const EnSkinningKernel::EFamily eFamily =
        bFrames ? (b32 ? EnSkinningKernel::FAMILY_PNBT32 : EnSkinningKernel::FAMILY_PNBT16)
                : bNormals ? (b32 ? EnSkinningKernel::FAMILY_PN32 : EnSkinningKernel::FAMILY_PN16)
                           : EnSkinningKernel::FAMILY_P;
    m_pkSkinningKernel = EnSkinningKernel::Create(eFamily);
    m_spSkinningTask->SetKernel(m_pkSkinningKernel);
    return true;
}

void EnSkinningMeshModifier::ReleaseAttachment()
{
    UnlockMeshStreams();
    // The tasks go first: they hold the streams and the kernels.
    m_spSkinningTask = nullptr;
    m_spBoneMatrixTask = nullptr;
    delete m_pkSkinningKernel;
    m_pkSkinningKernel = nullptr;
    delete m_pkBoneMatrixKernel;
    m_pkBoneMatrixKernel = nullptr;
    for (EnSluiceStream*& pk : m_apkBoneStreams) {
        delete pk;
        pk = nullptr;
    }
    for (EnSluiceStream*& pk : m_apkMeshStreams) {
        delete pk;
        pk = nullptr;
    }
    delete m_pkKeyStream;
    m_pkKeyStream = nullptr;
    delete m_pkMatrixInput;
    m_pkMatrixInput = nullptr;
    m_kBoneWorldTransforms.clear();
    m_akBoneMatrices.clear();
    m_uVertexCount = 0;
    m_bSkinningPending = false;
    m_pkSkinnedMesh = nullptr;
}

bool EnSkinningMeshModifier::Detach(EnMesh*)
{
    // Nothing of this modifier may still run once its kernels and streams go.
    EnSyncPair kPair{SYNC_ANY, SYNC_ANY, nullptr};
    CompleteTasks(nullptr, kPair);
    ClearSyncPoints();
    ReleaseAttachment();
    m_bAttached = false;
    return true;
}

//-----------------------------------------------------------------------------
// each frame
//-----------------------------------------------------------------------------

bool EnSkinningMeshModifier::LockMeshStreams()
{
    for (u32 i = 0; i < MESH_STREAMS; ++i) {
        if (!m_apkMeshStreams[i])
            continue;
        EnDataStream* pk = m_pkSkinnedMesh ? FindStream(m_pkSkinnedMesh, MESH_SEMANTICS[i]) : nullptr;
        const u8 uLock = i >= FIRST_OUTPUT ? EnDataStream::LOCK_WRITE : EnDataStream::LOCK_READ;
        void* pv = pk ? pk->Lock(uLock) : nullptr;
        // A stream that changed size since the attach would be run past its end.
        if (!pv || pk->GetSize() / (pk->GetStride() ? pk->GetStride() : 1) < m_uVertexCount) {
            if (pv)
                pk->Unlock(uLock);
            UnlockMeshStreams();
            return false;
        }
        m_apkLockedStreams[i] = pk;
        m_apkMeshStreams[i]->SetData(pv);
    }
    return true;
}

void EnSkinningMeshModifier::UnlockMeshStreams()
{
    for (u32 i = 0; i < MESH_STREAMS; ++i)
        if (m_apkLockedStreams[i]) {
            m_apkLockedStreams[i]->Unlock(i >= FIRST_OUTPUT ? EnDataStream::LOCK_WRITE : EnDataStream::LOCK_READ);
            m_apkLockedStreams[i] = nullptr;
        }
}

void EnSkinningMeshModifier::WaitAndRelease(EnSluiceBatch*& pkBatch)
{
    if (!pkBatch)
        return;
    if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
        pkScheduler->Wait(pkBatch, EnSluiceScheduler::WAIT_FOREVER);
    pkBatch->Release();
    pkBatch = nullptr;
}

void EnSkinningMeshModifier::RecomputeBounds(EnMesh* pkMesh)
{
    if (m_kBoneWorldTransforms.empty() || m_kBoneBounds.size() < m_kBoneWorldTransforms.size())
        return;
    EnBound kBound;
    kBound.Transform(m_kBoneBounds[0], *m_kBoneWorldTransforms[0]);
    for (u32 i = 1; i < m_kBoneWorldTransforms.size(); ++i) {
        EnBound kBone;
        kBone.Transform(m_kBoneBounds[i], *m_kBoneWorldTransforms[i]);
        kBound.Merge(kBone);
    }
    EnBound kModel;
    kModel.Transform(kBound, ComputeWorldToSkin());
    pkMesh->SetModelBound(kModel);
}

bool EnSkinningMeshModifier::SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager)
{
    if (!m_bAttached || !pkManager || !pkMesh)
        return false;
    if (kPair.m_uSubmit == SYNC_POST_UPDATE) {
        const auto* pkProcess = static_cast<const EnUpdateProcess*>(kPair.m_pvProcess);
        const f32 fTime = pkProcess ? pkProcess->GetTime() : 0.0f;
        if (fTime == m_fLastUpdateTime || !m_spBoneMatrixTask)
            return false;
        m_fLastUpdateTime = fTime;
        if (m_pkBoneMatrixBatch || m_pkSkinningBatch) {
            EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
            CompleteTasks(pkMesh, kAll);
        }
        const u32 uKey = EnSluiceMakeGroupKey(SYNC_POST_UPDATE, IsSoftware() ? SYNC_VISIBLE : SYNC_RENDER);
        m_kFixedInput.m_kTransform = ComputeFixedTransform(pkMesh);
        if (m_uSkinFlags & RECOMPUTE_BOUNDS)
            RecomputeBounds(pkMesh);
        m_pkBoneMatrixBatch = pkManager->AddTask(m_spBoneMatrixTask, uKey, true);
        if (!m_pkBoneMatrixBatch)
            return false;
        m_bSkinningPending = true;
        return true;
    }
    if (kPair.m_uSubmit == SYNC_VISIBLE) {
        if (!m_spSkinningTask || !m_bSkinningPending)
            return false;
        // The matrices are read by the skinning task: they must be done before it is queued.
        WaitAndRelease(m_pkBoneMatrixBatch);
        if (!LockMeshStreams())
            return false;
        m_pkSkinningBatch = pkManager->AddTask(m_spSkinningTask, EnSluiceMakeGroupKey(SYNC_VISIBLE, SYNC_RENDER), false);
        m_bSkinningPending = false;
        if (!m_pkSkinningBatch) {
            UnlockMeshStreams();
            return false;
        }
        return true;
    }
    return false;
}

bool EnSkinningMeshModifier::CompleteTasks(EnMesh*, EnSyncPair& kPair)
{
    const u16 uBoneComplete = IsSoftware() ? SYNC_VISIBLE : SYNC_RENDER;
    if (m_pkBoneMatrixBatch && (kPair.m_uSubmit == SYNC_POST_UPDATE || kPair.m_uSubmit == SYNC_ANY) &&
        (kPair.m_uComplete == uBoneComplete || kPair.m_uComplete == SYNC_ANY))
        WaitAndRelease(m_pkBoneMatrixBatch);
    if (m_pkSkinningBatch && (kPair.m_uSubmit == SYNC_VISIBLE || kPair.m_uSubmit == SYNC_ANY) &&
        (kPair.m_uComplete == SYNC_RENDER || kPair.m_uComplete == SYNC_ANY)) {
        WaitAndRelease(m_pkSkinningBatch);
        UnlockMeshStreams();
    }
    return true;
}

bool EnSkinningMeshModifier::QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const
{
    if (kOption.IsNull() || kOption != EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED))
        return false;
    bValue = !IsSoftware();
    return true;
}

void EnSkinningMeshModifier::ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
{
    bSelective = true;
    bTransforms = true;
    bRigid = false;
}

void EnSkinningMeshModifier::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMeshModifier::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSkinningMeshModifier"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Software Skinned", (m_uSkinFlags & SOFTWARE_SKINNING) != 0));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Recompute Bounds", (m_uSkinFlags & RECOMPUTE_BOUNDS) != 0));
    const EnAVObject* pkRoot = GetRootBoneParent();
    EnAppendViewerString(*pkStrings, EnViewerStringText("Root Bone Parent",
                                                        pkRoot ? pkRoot->GetName().GetString() : "(null)"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Bone Count", GetBoneCount()));
    for (u32 i = 0; i < GetBoneCount(); ++i) {
        char acLabel[10];
        std::snprintf(acLabel, sizeof acLabel, "  %3d", int(i));
        const EnAVObject* pkBone = GetBone(i);
        const char* pcName = pkBone ? pkBone->GetName().GetString() : nullptr;
        EnAppendViewerString(*pkStrings, EnViewerStringText(acLabel, pcName ? pcName : "<noname>"));
    }
}

//-----------------------------------------------------------------------------
// single vertices
//-----------------------------------------------------------------------------

void EnSkinningMeshModifier::ComputeSkinnedVertex(EnPoint3& kPosition, EnPoint3& kNormal, EnMesh* pkMesh,
                                                  u32 uSubmesh, u32 uVertex)
{
    using E = EnDataStreamElement;
    using K = EnSkinningKernelKey;
    const u32 uKey = m_uiKernelKey;
    const u32 uBlend = uKey & K::BLEND_MASK;
    const bool bKnownBlend = uBlend == 0x16 || uBlend == 0x1A || uBlend == 0x25 || uBlend == 0x26 || uBlend == 0x29 ||
                             uBlend == 0x2A;
    const u32 uPos = uKey & K::POSITION_MASK, uNor = uKey & K::NORMAL_MASK;
    if (!pkMesh || !bKnownBlend || (uPos != K::POSITION_16 && uPos != K::POSITION_32) ||
        (uNor != K::NORMAL_16 && uNor != K::NORMAL_32))
        return;
    const bool bHalfWeights = (uKey & 0x30) == K::WEIGHT_16;
    const u32 uWeightFormat = bHalfWeights ? E::F_FLOAT16_4 : (uKey & 3) == K::WEIGHTS_3 ? E::F_FLOAT32_3 : E::F_FLOAT32_4;
    const bool bWide = (uKey & 0xC) == K::INDEX_16;
    const u32 uIndexFormat = bWide ? Format(E::T_INT16, 4) : Format(E::T_UINT8, 4);
    const u32 uPositionFormat = uPos == K::POSITION_16 ? E::F_FLOAT16_4 : E::F_FLOAT32_3;
    const u32 uNormalFormat = uNor == K::NORMAL_16 ? E::F_FLOAT16_4 : E::F_FLOAT32_3;
    const u8 uLock = EnDataStream::LOCK_READ;
    EnDataStreamElementLock kWeights(pkMesh, Semantic(SEM_BLENDWEIGHT), 0, uWeightFormat, uLock);
    if (!kWeights.DataIsLocked())
        return;
    EnDataStreamElementLock kIndices(pkMesh, Semantic(SEM_BLENDINDICES), 0, uIndexFormat, uLock);
    if (!kIndices.DataIsLocked())
        return;
    EnDataStreamElementLock kPositions(pkMesh, Semantic(SEM_POSITION_BP), 0, uPositionFormat, uLock);
    if (!kPositions.DataIsLocked())
        return;
    EnDataStreamElementLock kNormals(pkMesh, Semantic(SEM_NORMAL_BP), 0, uNormalFormat, uLock);
    EnDataStreamElementLock kPalette(pkMesh, Semantic(SEM_BONE_PALETTE), 0, E::F_UINT16_1, uLock);
    u32 uStride = 0;
    const u8* puW = kWeights.ElementAt(uSubmesh, uStride);
    if (!puW)
        return;
    puW += size_t(uVertex) * uStride;
    const u8* puI = kIndices.ElementAt(uSubmesh, uStride);
    if (!puI)
        return;
    puI += size_t(uVertex) * uStride;
    const u8* puP = kPositions.ElementAt(uSubmesh, uStride);
    if (!puP)
        return;
    puP += size_t(uVertex) * uStride;
    auto ReadF = [](const u8* pu, bool bHalf, u32 k) {
        if (bHalf) {
            u16 u;
            std::memcpy(&u, pu + 2 * k, 2);
            return EnHalfToFloat(u);
        }
        f32 f;
        std::memcpy(&f, pu + 4 * k, 4);
        return f;
    };
    f32 af[4];
    for (u32 k = 0; k < 3; ++k)
        af[k] = ReadF(puW, bHalfWeights, k);
    af[3] = 1.0f - af[0] - af[1] - af[2];
    u32 au[4];
    for (u32 k = 0; k < 4; ++k) {
        if (bWide) {
            u16 u;
            std::memcpy(&u, puI + 2 * k, 2);
            au[k] = u;
        } else {
            au[k] = puI[k];
        }
    }
    if (kPalette.DataIsLocked()) {
        u32 uPaletteStride = 0;
        const u8* puPalette = kPalette.ElementAt(uSubmesh, uPaletteStride);
        for (u32 k = 0; k < 4 && puPalette; ++k) {
            if (au[k] >= kPalette.GetCount(uSubmesh))
                return;
            u16 u;
            std::memcpy(&u, puPalette + size_t(au[k]) * uPaletteStride, 2);
            au[k] = u;
        }
    }
    for (u32 k = 0; k < 4; ++k)
        if (au[k] >= GetBoneCount() || !GetBone(au[k]))
            return;
    const EnTransform kWorldToSkin = ComputeWorldToSkin();
    EnBoneMatrix m;
    for (u32 k = 0; k < 4; ++k) {
        const EnBoneMatrix kBone =
            EnBoneMatrix::FromTransform((kWorldToSkin * GetBone(au[k])->GetWorldTransform()) * m_kSkinToBone[au[k]]);
        if (k == 0)
            m = kBone.Scale(af[0]);
        else
            m.Add(kBone.Scale(af[k]));
    }
    const bool bHalfPositions = uPos == K::POSITION_16;
    kPosition = m.TransformPoint(
        EnPoint3(ReadF(puP, bHalfPositions, 0), ReadF(puP, bHalfPositions, 1), ReadF(puP, bHalfPositions, 2)));
    if (!kNormals.DataIsLocked())
        return;
    const u8* puN = kNormals.ElementAt(uSubmesh, uStride);
    if (!puN)
        return;
    puN += size_t(uVertex) * uStride;
    for (u32 r = 0; r < 3; ++r)
        m.m_afRow[r][3] = 0.0f;
    const bool bHalfNormals = uNor == K::NORMAL_16;
    kNormal = m.TransformPoint(
        EnPoint3(ReadF(puN, bHalfNormals, 0), ReadF(puN, bHalfNormals, 1), ReadF(puN, bHalfNormals, 2)));
    kNormal.Normalize();
}

EnObject* EnSkinningLODController::CreateObject(const char* const*, u32)
{
    return new EnSkinningLODController;
}

EnSkinningLODController::~EnSkinningLODController()
{
    for (LODRecord* pk : m_kLODs)
        delete pk;
}

EnObject* EnSkinningLODController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSkinningLODController;
    EnTimeController::CopyMembers(pkClone, kProcess);
    pkClone->m_uBoneLOD = m_uBoneLOD;
    pkClone->m_uCurrentBoneLOD = m_uCurrentBoneLOD;
    pkClone->m_uGrowBy = m_uGrowBy;
    pkClone->m_kLODs.resize(m_kLODs.size(), nullptr);
    for (u32 i = 0; i < m_kLODs.size(); ++i)
        if (m_kLODs[i])
            pkClone->m_kLODs[i] = new LODRecord(*m_kLODs[i]);
    return pkClone;
}

void EnSkinningLODController::ProcessClone(EnCloningProcess& kProcess)
{
    EnTimeController::ProcessClone(kProcess);
    auto* pk = static_cast<EnSkinningLODController*>(kProcess.FindClone(this));
    if (!pk)
        return;
    // Each bone and mesh by its clone when the same cloning made one.
    const auto Map = [&](const std::vector<EnPointer<EnAVObject>>& kFrom, std::vector<EnPointer<EnAVObject>>& kTo) {
        kTo.clear();
        for (const auto& sp : kFrom) {
            EnObject* pkClone = sp ? kProcess.FindClone(sp) : nullptr;
            kTo.emplace_back(pkClone ? static_cast<EnAVObject*>(pkClone) : sp.Get());
        }
    };
    pk->m_kBones.assign(m_kBones.size(), Bone());
    for (size_t i = 0; i < m_kBones.size(); ++i) {
        EnAVObject* pkBone = ResolveBone(m_kBones[i]);
        EnObject* pkClone = pkBone ? kProcess.FindClone(pkBone) : nullptr;
        pk->HoldBone(pk->m_kBones[i], pkClone ? static_cast<EnAVObject*>(pkClone) : pkBone);
    }
    Map(m_kMeshes, pk->m_kMeshes);
}

EnAVObject* EnSkinningLODController::ResolveBone(const Bone& k) const
{
    if (k.m_spHeld || !k.m_pkBone)
        return k.m_spHeld;
    const auto* pkTarget = EnDynamicCast<EnAVObject>(GetTarget());
    return IsAncestorOrSelf(k.m_pkBone, pkTarget) ? k.m_pkBone : nullptr;
}

void EnSkinningLODController::HoldBone(Bone& k, EnAVObject* pkBone)
{
    k.m_pkBone = pkBone;
    // The last hold on the target's tree stays: dropping it would take the tree down, this controller with it.
    const auto* pkTarget = EnDynamicCast<EnAVObject>(GetTarget());
    if (IsAncestorOrSelf(pkBone, pkTarget) && !(k.m_spHeld == pkBone && pkBone->GetRefCount() == 1))
        k.m_spHeld = nullptr;
    else
        k.m_spHeld = pkBone;
}

void EnSkinningLODController::Update(f32)
{
    const u32 n = m_uBoneLOD;
    // A controller the game made without records only passes its LOD on to the controller manager.
    if (m_kLODs.empty()) {
        m_uCurrentBoneLOD = n;
        return;
    }
    if (n == m_uCurrentBoneLOD || n >= m_kLODs.size() || !m_kLODs[n])
        return;
    m_uCurrentBoneLOD = n;
    const LODRecord& r = *m_kLODs[n];
    for (const auto& sp : m_kMeshes)
        if (sp) {
            sp->SetAppCulled(true);
            sp->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, false);
        }
    for (u32 i : r.m_kMeshIndices)
        if (EnAVObject* pk = i < m_kMeshes.size() ? m_kMeshes[i].Get() : nullptr) {
            pk->SetAppCulled(false);
            pk->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, true);
        }
    for (u32 i = 0; i < m_kBones.size(); ++i)
        if (EnAVObject* pkBone = ResolveBone(m_kBones[i]))
            pkBone->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, i < r.m_uBoneCount);
}

EnMesh* EnSkinningLODController::GetMesh(u32 i) const
{
    return i < m_kMeshes.size() ? static_cast<EnMesh*>(m_kMeshes[i].Get()) : nullptr;
}

u32 EnSkinningLODController::GetLODBoneCount(u32 uLOD) const
{
    return uLOD < m_kLODs.size() && m_kLODs[uLOD] ? m_kLODs[uLOD]->m_uBoneCount : 0;
}

const std::vector<u32>* EnSkinningLODController::GetLODMeshIndices(u32 uLOD) const
{
    return uLOD < m_kLODs.size() && m_kLODs[uLOD] ? &m_kLODs[uLOD]->m_kMeshIndices : nullptr;
}

u32 EnSkinningLODController::GetBoneLOD(const EnAVObject* pkBone) const
{
    const u32 uLODs = u32(m_kLODs.size());
    u32 i = 0;
    while (i < m_kBones.size() && m_kBones[i].m_pkBone != pkBone)
        ++i;
    if (!pkBone || i == m_kBones.size())
        return uLODs ? uLODs - 1 : 0;
    if (uLODs < 2)
        return 0;
    u32 j = 1;
    while (j < uLODs && i < GetLODBoneCount(j))
        ++j;
    return j - 1;
}

void EnSkinningLODController::ResetLOD()
{
    m_uCurrentBoneLOD = NO_LOD;
    m_uBoneLOD = 0;
    Update(0.0f);
}

void EnSkinningLODController::SetLODInfo(u32 uLOD, u32 uBoneCount, u32 uMeshCapacity)
{
    if (uLOD > 0xFFFF)
        return;
    if (m_kLODs.capacity() <= uLOD)
        m_kLODs.reserve(size_t(uLOD) + m_uGrowBy);
    if (uLOD >= m_kLODs.size())
        m_kLODs.resize(size_t(uLOD) + 1, nullptr);
    delete m_kLODs[uLOD];
    auto* pk = new LODRecord;
    pk->m_uBoneCount = uBoneCount;
    pk->m_kMeshIndices.reserve(uMeshCapacity < 0xFFFF ? uMeshCapacity : 0xFFFF);
    m_kLODs[uLOD] = pk;
}

bool EnSkinningLODController::AddMeshToLOD(u32 uLOD, EnMesh* pkMesh)
{
    if (!pkMesh || uLOD >= m_kLODs.size() || !m_kLODs[uLOD])
        return false;
    auto* pkObject = static_cast<EnAVObject*>(pkMesh);
    u32 i = 0;
    while (i < m_kMeshes.size() && m_kMeshes[i].Get() != pkObject)
        ++i;
    if (i == m_kMeshes.size())
        m_kMeshes.emplace_back(pkObject);
    m_kLODs[uLOD]->m_kMeshIndices.push_back(i);
    return true;
}

void EnSkinningLODController::SetBones(u32 uCount, EnAVObject* const* ppkBones)
{
    // What was held stays held until the new list is bound (a bone of both lists is never dropped meanwhile).
    std::vector<Bone> kOld;
    kOld.swap(m_kBones);
    m_kBones.assign(ppkBones ? uCount : 0, Bone());
    for (u32 i = 0; i < m_kBones.size(); ++i) {
        if (i < kOld.size() && kOld[i].m_pkBone == ppkBones[i])
            m_kBones[i] = kOld[i];
        HoldBone(m_kBones[i], ppkBones[i]);
    }
}

void EnSkinningLODController::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
    kStream.Read(m_uCurrentBoneLOD);
    kStream.CheckCount16(kStream.ReadMultipleLinkIDs(), "bone count");
    const u32 uMeshes = kStream.ReadMultipleLinkIDs();
    kStream.CheckCount16(uMeshes, "mesh count");
    u32 uLODs = 0;
    kStream.Read(uLODs);
    if (!kStream.CheckCount16(uLODs, "LOD count") || !kStream.CheckRoom(u64(uLODs) * 8, "LOD records"))
        return;
    for (u32 i = 0; i < uLODs && !kStream.HasFailed(); ++i) {
        u32 uBoneCount = 0, uIndices = 0;
        kStream.Read(uBoneCount);
        kStream.Read(uIndices);
        if (!kStream.CheckCount16(uIndices, "LOD mesh-index count") ||
            !kStream.CheckRoom(u64(uIndices) * 4, "LOD mesh indices"))
            return;
        SetLODInfo(i, uBoneCount, uIndices);
        for (u32 k = 0; k < uIndices; ++k) {
            u32 uIndex = 0;
            kStream.Read(uIndex);
            if (uIndex >= uMeshes) {
                kStream.SetDamaged("a LOD's mesh index past the meshes");
                return;
            }
            m_kLODs[i]->m_kMeshIndices.push_back(uIndex);
        }
    }
}

void EnSkinningLODController::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
    const u32 uBones = kStream.GetNextLinkCount();
    m_kBones.assign(uBones, Bone());
    for (Bone& k : m_kBones)
        HoldBone(k, EnDynamicCast<EnAVObject>(kStream.ResolveLinkID()));
    const u32 uMeshes = kStream.GetNextLinkCount();
    m_kMeshes.clear();
    for (u32 i = 0; i < uMeshes; ++i)
        m_kMeshes.emplace_back(EnDynamicCast<EnMesh>(kStream.ResolveLinkID()));
}

void EnSkinningLODController::PostLinkObject(EnStream& kStream)
{
    EnTimeController::PostLinkObject(kStream);
    // Every parent is linked now: an ancestor of the target found only now lets its hold go.
    for (Bone& k : m_kBones)
        HoldBone(k, k.m_pkBone);
    ResetLOD();
}

bool EnSkinningLODController::RegisterStreamables(EnStream& kStream)
{
    if (!EnTimeController::RegisterStreamables(kStream))
        return false;
    for (const Bone& k : m_kBones)
        if (EnAVObject* pk = ResolveBone(k))
            pk->RegisterStreamables(kStream);
    for (const auto& sp : m_kMeshes)
        if (sp)
            sp->RegisterStreamables(kStream);
    return true;
}

void EnSkinningLODController::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
    kStream.Write(m_uCurrentBoneLOD);
    kStream.Write(u32(m_kBones.size()));
    for (const Bone& k : m_kBones)
        kStream.SaveLinkID(ResolveBone(k));
    kStream.Write(u32(m_kMeshes.size()));
    for (const auto& sp : m_kMeshes)
        kStream.SaveLinkID(sp);
    kStream.Write(u32(m_kLODs.size()));
    for (const LODRecord* pk : m_kLODs) {
        kStream.Write(pk ? pk->m_uBoneCount : 0u);
        kStream.Write(pk ? u32(pk->m_kMeshIndices.size()) : 0u);
        if (pk)
            for (u32 u : pk->m_kMeshIndices)
                kStream.Write(u);
    }
}

bool EnSkinningLODController::IsEqual(EnObject* pkOther)
{
    if (!EnTimeController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSkinningLODController*>(pkOther);
    if (m_uCurrentBoneLOD != pk->m_uCurrentBoneLOD || m_kLODs.size() != pk->m_kLODs.size() ||
        m_kBones.size() != pk->m_kBones.size() || m_kMeshes.size() != pk->m_kMeshes.size())
        return false;
    for (u32 i = 0; i < m_kLODs.size(); ++i) {
        const std::vector<u32>* a = GetLODMeshIndices(i);
        const std::vector<u32>* b = pk->GetLODMeshIndices(i);
        if (GetLODBoneCount(i) != pk->GetLODBoneCount(i) || !a != !b || (a && *a != *b))
            return false;
    }
    return true;
}

void EnSkinningLODController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTimeController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSkinningLODController"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiCurrentLOD", m_uCurrentBoneLOD));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNextLOD", m_uBoneLOD));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("LOD count", GetNumberOfLODs()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("bone count", GetBoneCount()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("mesh count", GetMeshCount()));
}

bool EnSkinningLODController::HasRequiredTargetType() const
{
    return EnDynamicCast<EnNode>(m_pkTarget) != nullptr;
}
