// EnSkinInstance: stream records, linking checks, cloning, equality and the skinned model bound.
#include "engine/main/EnSkinInstance.h"

#include "engine/main/EnGeometry.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
void ReadTransform(EnStream& kStream, EnTransform& k)
{
    kStream.ReadMatrix3(k.m_kRotate);
    kStream.ReadPoint3(k.m_kTranslate);
    kStream.Read(k.m_fScale);
}

void WriteTransform(EnStream& kStream, EnTransform& k)
{
    kStream.WriteMatrix3(k.m_kRotate);
    kStream.WritePoint3(k.m_kTranslate);
    kStream.Write(k.m_fScale);
}

// Bytes of one bone without weights: transform (13 floats), bound (4 floats), weight count.
constexpr u32 BONE_BYTES = 13 * 4 + 16 + 2;
} // namespace

//-----------------------------------------------------------------------------
// EnSkinData
//-----------------------------------------------------------------------------

EnObject* EnSkinData::CreateObject(const char* const*, u32)
{
    return new EnSkinData;
}

EnSkinData::~EnSkinData()
{
    FreeBones();
}

void EnSkinData::FreeBones()
{
    for (u32 i = 0; i < m_uBones; ++i) {
        EnMemFree(m_pkBones[i].m_pkWeights);
        m_pkBones[i].~BoneData();
    }
    EnMemAlignedFree(m_pkBones);
    m_pkBones = nullptr;
    m_uBones = 0;
}

void EnSkinData::SetBoneCount(u32 uBones)
{
    FreeBones();
    if (uBones == 0)
        return;
    m_pkBones = static_cast<BoneData*>(EnMemAlignedMalloc(sizeof(BoneData) * size_t(uBones), alignof(BoneData)));
    for (u32 i = 0; i < uBones; ++i)
        new (&m_pkBones[i]) BoneData();
    m_uBones = uBones;
}

void EnSkinData::SetWeights(u32 uBone, u16 uCount, Weight* pkWeights)
{
    if (uBone >= m_uBones)
        return;
    EnMemFree(m_pkBones[uBone].m_pkWeights);
    m_pkBones[uBone].m_pkWeights = pkWeights;
    m_pkBones[uBone].m_uWeights = uCount;
}

void EnSkinData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    ReadTransform(kStream, m_kRootParentToSkin);
    u32 uBones = 0;
    kStream.Read(uBones);
    const bool bWeights = kStream.ReadBool();
    if (!kStream.CheckRoom(u64(uBones) * BONE_BYTES, "skin bone count"))
        return;
    SetBoneCount(uBones);
    for (u32 i = 0; i < uBones && !kStream.HasFailed(); ++i) {
        BoneData& k = m_pkBones[i];
        ReadTransform(kStream, k.m_kSkinToBone);
        kStream.ReadBound(k.m_kBound);
        kStream.Read(k.m_uWeights);
        if (!bWeights || k.m_uWeights == 0 || !kStream.CheckRoom(6u * k.m_uWeights, "bone weights"))
            continue;
        k.m_pkWeights = EnNewPlainArray<Weight>(k.m_uWeights);
        for (u16 w = 0; w < k.m_uWeights; ++w) {
            kStream.Read(k.m_pkWeights[w].m_uVertex);
            kStream.Read(k.m_pkWeights[w].m_fWeight);
        }
    }
}

void EnSkinData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnSkinData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnSkinData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    WriteTransform(kStream, m_kRootParentToSkin);
    kStream.Write(m_uBones);
    // One flag for all bones, taken from the first: bones without weights then write empty lists.
    const bool bWeights = m_uBones > 0 && m_pkBones[0].m_pkWeights;
    kStream.WriteBool(bWeights);
    for (u32 i = 0; i < m_uBones; ++i) {
        BoneData& k = m_pkBones[i];
        WriteTransform(kStream, k.m_kSkinToBone);
        kStream.WriteBound(k.m_kBound);
        if (!bWeights) {
            kStream.Write(k.m_uWeights);
            continue;
        }
        const u16 uWeights = k.m_pkWeights ? k.m_uWeights : 0;
        kStream.Write(uWeights);
        for (u16 w = 0; w < uWeights; ++w) {
            kStream.Write(k.m_pkWeights[w].m_uVertex);
            kStream.Write(k.m_pkWeights[w].m_fWeight);
        }
    }
}

bool EnSkinData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSkinData*>(pkOther);
    if (m_kRootParentToSkin != pk->m_kRootParentToSkin || m_uBones != pk->m_uBones)
        return false;
    for (u32 i = 0; i < m_uBones; ++i) {
        const BoneData& a = m_pkBones[i];
        const BoneData& b = pk->m_pkBones[i];
        if (a.m_kSkinToBone != b.m_kSkinToBone || a.m_kBound != b.m_kBound || a.m_uWeights != b.m_uWeights)
            return false;
        if ((a.m_pkWeights != nullptr) != (b.m_pkWeights != nullptr))
            return false;
        for (u16 w = 0; a.m_pkWeights && w < a.m_uWeights; ++w)
            if (a.m_pkWeights[w].m_uVertex != b.m_pkWeights[w].m_uVertex ||
                a.m_pkWeights[w].m_fWeight != b.m_pkWeights[w].m_fWeight)
                return false;
    }
    return true;
}

void EnSkinData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSkinData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiBones", m_uBones));
}

//-----------------------------------------------------------------------------
// EnSkinPartition
//-----------------------------------------------------------------------------

u32 EnSkinPartition::Partition::GetTriangleEntryCount() const
{
    if (m_uStrips == 0)
        return 3u * m_uTriangles;
    u32 uTotal = 0;
    for (u16 s = 0; m_puStripLengths && s < m_uStrips; ++s)
        uTotal += m_puStripLengths[s];
    return uTotal;
}

void EnSkinPartition::Partition::Free()
{
    EnMemFree(m_puBones);
    EnMemFree(m_pfWeights);
    EnMemFree(m_puVertexMap);
    EnMemFree(m_puBonePalette);
    EnMemFree(m_puTriangles);
    EnMemFree(m_puStripLengths);
    *this = Partition();
}

EnObject* EnSkinPartition::CreateObject(const char* const*, u32)
{
    return new EnSkinPartition;
}

EnSkinPartition::~EnSkinPartition()
{
    FreePartitions();
}

void EnSkinPartition::FreePartitions()
{
    for (u32 i = 0; i < m_uPartitions; ++i)
        m_pkPartitions[i].Free();
    EnMemAlignedFree(m_pkPartitions);
    m_pkPartitions = nullptr;
    m_uPartitions = 0;
}

void EnSkinPartition::SetPartitionCount(u32 n)
{
    FreePartitions();
    if (n == 0)
        return;
    m_pkPartitions = static_cast<Partition*>(EnMemAlignedMalloc(sizeof(Partition) * size_t(n), alignof(Partition)));
    for (u32 i = 0; i < n; ++i)
        new (&m_pkPartitions[i]) Partition();
    m_uPartitions = n;
}

void EnSkinPartition::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u32 n = 0;
    kStream.Read(n);
    // Each partition holds at least its five counts and three flag bytes.
    if (!kStream.CheckRoom(u64(n) * 13, "skin partition count"))
        return;
    SetPartitionCount(n);
    for (u32 i = 0; i < n && !kStream.HasFailed(); ++i) {
        Partition& k = m_pkPartitions[i];
        kStream.Read(k.m_uVertices);
        kStream.Read(k.m_uTriangles);
        kStream.Read(k.m_uBones);
        kStream.Read(k.m_uStrips);
        kStream.Read(k.m_uBonesPerVertex);
        const u32 uInfluences = u32(k.m_uVertices) * k.m_uBonesPerVertex;
        k.m_puBones = EnReadNewArray<u16>(kStream, k.m_uBones, "partition bones");
        if (kStream.ReadBool())
            k.m_puVertexMap = EnReadNewArray<u16>(kStream, k.m_uVertices, "partition vertex map");
        if (kStream.ReadBool())
            k.m_pfWeights = EnReadNewArray<f32>(kStream, uInfluences, "partition weights");
        if (k.m_uStrips > 0)
            k.m_puStripLengths = EnReadNewArray<u16>(kStream, k.m_uStrips, "partition strip lengths");
        if (kStream.ReadBool())
            k.m_puTriangles = EnReadNewArray<u16>(kStream, k.GetTriangleEntryCount(), "partition triangles");
        if (kStream.ReadBool()) {
            k.m_puBonePalette = EnReadNewArray<u8>(kStream, uInfluences, "partition bone palette");
            for (u32 j = 0; k.m_puBonePalette && j < uInfluences; ++j)
                if (k.m_puBonePalette[j] >= k.m_uBones) {
                    kStream.SetDamaged("bone palette entry not below the partition's bone count");
                    return;
                }
        }
    }
}

void EnSkinPartition::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnSkinPartition::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnSkinPartition::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uPartitions);
    for (u32 i = 0; i < m_uPartitions; ++i) {
        Partition& k = m_pkPartitions[i];
        kStream.Write(k.m_uVertices);
        kStream.Write(k.m_uTriangles);
        kStream.Write(k.m_uBones);
        kStream.Write(k.m_uStrips);
        kStream.Write(k.m_uBonesPerVertex);
        const u32 uInfluences = u32(k.m_uVertices) * k.m_uBonesPerVertex;
        if (k.m_puBones)
            kStream.WriteArray(k.m_puBones, k.m_uBones);
        kStream.WriteBool(k.m_puVertexMap != nullptr);
        if (k.m_puVertexMap)
            kStream.WriteArray(k.m_puVertexMap, k.m_uVertices);
        kStream.WriteBool(k.m_pfWeights != nullptr);
        if (k.m_pfWeights)
            kStream.WriteArray(k.m_pfWeights, uInfluences);
        if (k.m_uStrips > 0 && k.m_puStripLengths)
            kStream.WriteArray(k.m_puStripLengths, k.m_uStrips);
        kStream.WriteBool(k.m_puTriangles != nullptr);
        if (k.m_puTriangles)
            kStream.WriteArray(k.m_puTriangles, k.GetTriangleEntryCount());
        kStream.WriteBool(k.m_puBonePalette != nullptr);
        if (k.m_puBonePalette)
            kStream.WriteArray(k.m_puBonePalette, uInfluences);
    }
}

bool EnSkinPartition::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSkinPartition*>(pkOther);
    if (m_uPartitions != pk->m_uPartitions)
        return false;
    for (u32 i = 0; i < m_uPartitions; ++i) {
        const Partition& a = m_pkPartitions[i];
        const Partition& b = pk->m_pkPartitions[i];
        if (a.m_uVertices != b.m_uVertices || a.m_uTriangles != b.m_uTriangles || a.m_uBones != b.m_uBones ||
            a.m_uStrips != b.m_uStrips || a.m_uBonesPerVertex != b.m_uBonesPerVertex)
            return false;
        const u32 uInfluences = u32(a.m_uVertices) * a.m_uBonesPerVertex;
        if (!EnSameArray(a.m_puBones, b.m_puBones, a.m_uBones) ||
            !EnSameArray(a.m_puVertexMap, b.m_puVertexMap, a.m_uVertices) ||
            !EnSameArray(a.m_pfWeights, b.m_pfWeights, uInfluences) ||
            (a.m_uStrips > 0 && !EnSameArray(a.m_puStripLengths, b.m_puStripLengths, a.m_uStrips)) ||
            !EnSameArray(a.m_puTriangles, b.m_puTriangles, a.GetTriangleEntryCount()) ||
            !EnSameArray(a.m_puBonePalette, b.m_puBonePalette, uInfluences))
            return false;
    }
    return true;
}

void EnSkinPartition::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSkinPartition"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiPartitions", m_uPartitions));
}

//-----------------------------------------------------------------------------
// EnSkinInstance
//-----------------------------------------------------------------------------

EnObject* EnSkinInstance::CreateObject(const char* const*, u32)
{
    return new EnSkinInstance;
}

EnSkinInstance::~EnSkinInstance()
{
    DropLoadHolds();
    AllocateBones(0);
}

void EnSkinInstance::DropLoadHolds()
{
    if (!m_bLoadHolds)
        return;
    m_bLoadHolds = false;
    EnDropRef(m_pkRootParent);
    for (u32 i = 0; i < m_uBones; ++i)
        EnDropRef(m_ppkBones[i]);
}

void EnSkinInstance::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    if (!m_bLoadHolds)
        return;
    // Null what the load will free before the holds go, so no pointer outlives its object.
    EnAVObject* pkRoot = m_pkRootParent;
    if (pkRoot && !kStream.IsUnderTopObject(pkRoot))
        m_pkRootParent = nullptr;
    m_bLoadHolds = false;
    for (u32 i = 0; i < m_uBones; ++i) {
        EnAVObject* pkBone = m_ppkBones[i];
        if (pkBone && !kStream.IsUnderTopObject(pkBone))
            m_ppkBones[i] = nullptr;
        EnDropRef(pkBone);
    }
    EnDropRef(pkRoot);
}

void EnSkinInstance::AllocateBones(u32 n)
{
    EnMemAlignedFree(m_ppkBones);
    m_ppkBones = nullptr;
    m_uBones = n;
    if (n == 0)
        return;
    m_ppkBones = static_cast<EnAVObject**>(EnMemAlignedMalloc(sizeof(EnAVObject*) * size_t(n), alignof(EnAVObject*)));
    for (u32 i = 0; i < n; ++i)
        m_ppkBones[i] = nullptr;
}

void EnSkinInstance::SetSkinData(EnSkinData* pk)
{
    m_spSkinData = pk;
    AllocateBones(pk ? pk->GetBoneCount() : 0);
}

EnObject* EnSkinInstance::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSkinInstance;
    EnObject::CopyMembers(pkClone, kProcess);
    pkClone->m_spSkinData = m_spSkinData;
    pkClone->m_spPartition = m_spPartition;
    auto Map = [&kProcess](EnAVObject* pk) -> EnAVObject* {
        auto* pkMapped = static_cast<EnAVObject*>(pk ? kProcess.FindClone(pk) : nullptr);
        return pkMapped ? pkMapped : pk;
    };
    pkClone->m_pkRootParent = Map(m_pkRootParent);
    pkClone->AllocateBones(m_uBones);
    for (u32 i = 0; i < m_uBones; ++i)
        pkClone->m_ppkBones[i] = Map(m_ppkBones[i]);
    return pkClone;
}

void EnSkinInstance::UpdateModelBound(EnBound& kBound) const
{
    kBound = EnBound();
    if (!m_spSkinData || m_uBones == 0)
        return;
    const EnSkinData::BoneData* pkBones = m_spSkinData->GetBones();
    const u32 uBones = m_uBones < m_spSkinData->GetBoneCount() ? m_uBones : m_spSkinData->GetBoneCount();
    bool bAny = false;
    for (u32 i = 0; i < uBones; ++i) {
        EnAVObject* pkBone = m_ppkBones[i];
        // Bone 0 always counts; a missing bone is skipped rather than read.
        if (!pkBone || (i > 0 && !pkBone->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE)))
            continue;
        EnBound kWorld;
        kWorld.Transform(pkBones[i].m_kBound, pkBone->GetWorldTransform());
        if (bAny)
            kBound.Merge(kWorld);
        else
            kBound = kWorld;
        bAny = true;
    }
    if (!bAny)
        return;
    const EnTransform kRoot = m_pkRootParent ? m_pkRootParent->GetWorldTransform() : EnTransform::IDENTITY;
    const EnTransform kToSkin = m_spSkinData->GetRootParentToSkin() * kRoot.Invert();
    const EnBound kMerged = kBound;
    kBound.Transform(kMerged, kToSkin);
}

void EnSkinInstance::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.ReadLinkID();
    kStream.ReadLinkID();
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void EnSkinInstance::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    m_spSkinData = EnDynamicCast<EnSkinData>(kStream.ResolveLinkID());
    m_spPartition = EnDynamicCast<EnSkinPartition>(kStream.ResolveLinkID());
    DropLoadHolds();
    m_pkRootParent = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID());
    const u32 uBones = kStream.GetNextLinkCount();
    AllocateBones(uBones);
    for (u32 i = 0; i < uBones; ++i)
        m_ppkBones[i] = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID());
    EnAddRef(m_pkRootParent);
    for (u32 i = 0; i < uBones; ++i)
        EnAddRef(m_ppkBones[i]);
    m_bLoadHolds = true;
    // The bound walks the data's bones over this array, and partitions index it.
    if (m_spSkinData && m_spSkinData->GetBoneCount() != uBones) {
        kStream.SetDamaged("skin instance bone count differs from its skin data's");
        return;
    }
    for (u32 p = 0; m_spPartition && p < m_spPartition->GetPartitionCount(); ++p) {
        const EnSkinPartition::Partition& k = m_spPartition->GetPartitions()[p];
        for (u16 b = 0; k.m_puBones && b < k.m_uBones; ++b)
            if (k.m_puBones[b] >= uBones) {
                kStream.SetDamaged("skin partition bone index not below the instance's bone count");
                return;
            }
    }
}

bool EnSkinInstance::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (m_spSkinData)
        m_spSkinData->RegisterStreamables(kStream);
    if (m_spPartition)
        m_spPartition->RegisterStreamables(kStream);
    if (m_pkRootParent)
        m_pkRootParent->RegisterStreamables(kStream);
    for (u32 i = 0; i < m_uBones; ++i)
        if (m_ppkBones[i])
            m_ppkBones[i]->RegisterStreamables(kStream);
    return true;
}

void EnSkinInstance::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveLinkID(m_spSkinData);
    kStream.SaveLinkID(m_spPartition);
    kStream.SaveLinkID(m_pkRootParent);
    kStream.Write(m_uBones);
    for (u32 i = 0; i < m_uBones; ++i)
        kStream.SaveLinkID(m_ppkBones[i]);
}

bool EnSkinInstance::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSkinInstance*>(pkOther);
    if ((m_spSkinData != nullptr) != (pk->m_spSkinData != nullptr) ||
        (m_spSkinData && !m_spSkinData->IsEqual(pk->m_spSkinData)))
        return false;
    if (!m_spPartition)
        return !pk->m_spPartition;
    return m_spPartition->IsEqual(pk->m_spPartition);
}

void EnSkinInstance::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSkinInstance"));
}
