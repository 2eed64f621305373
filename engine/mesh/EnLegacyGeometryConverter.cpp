// EnLegacyGeometryConverter: index, vertex, colour, additional and skin streams of legacy geometry, written as the
// renderers read meshes; shapes sharing one data object share the new static streams.
#include "engine/mesh/EnLegacyGeometryConverter.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnGeometry.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnParticles.h"
#include "engine/main/EnScreenGeometry.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTimeController.h"
#include "engine/main/EnTriShape.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshModifier.h"
#include "engine/mesh/EnMeshScreenElements.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
using Element = EnDataStreamElement;
using Stream = EnDataStream;

constexpr u8 KEEP_POSITIONS = 0x01, KEEP_NORMALS = 0x02, KEEP_COLORS = 0x04, KEEP_TEXTURES = 0x08,
             KEEP_INDICES = 0x10, KEEP_BONES = 0x20;
constexpr u16 CONSISTENCY_MASK = 0xF000;

// Whether a controller of the class sits on the skin's first bone or an ancestor up to the root parent.
bool SkeletonHasController(const EnSkinInstance* pkSkin, const char* pcClass)
{
    if (!pkSkin || pkSkin->GetBoneCount() == 0)
        return false;
    for (const EnAVObject* pk = pkSkin->GetBone(0); pk; pk = pk->GetParent()) {
        for (const EnTimeController* pkC = pk->GetControllers(); pkC; pkC = pkC->GetNext())
            if (std::strcmp(pkC->GetRTTI()->GetName(), pcClass) == 0)
                return true;
        if (pk == pkSkin->GetRootParent())
            break;
    }
    return false;
}

// Each loading stream's replaced geometry with its mesh, from the conversion to the clean-up (loads may run on
// several threads, each on its own stream).
std::mutex s_kReplacedLock;
std::unordered_map<const EnStream*, std::vector<std::pair<EnPointer<EnGeometry>, const EnMesh*>>> s_kReplaced;

bool HasMorpher(const EnObjectNET* pk)
{
    for (const EnTimeController* pkC = pk->GetControllers(); pkC; pkC = pkC->GetNext())
        if (strcasecmp(pkC->GetRTTI()->GetName(), "EnGeomMorpherController") == 0)
            return true;
    return false;
}

u32 Rounded(f32 f, bool bNearest)
{
    const f32 v = f * 255.0f;
    // Out-of-range colours saturate: the packed byte cannot hold them. A NaN (a damaged file) packs as 0.
    const f32 fClamped = !(v > 0.0f) ? 0.0f : (v > 255.0f ? 255.0f : v);
    return bNearest ? u32(std::nearbyint(fClamped)) : u32(fClamped);
}

} // namespace

u32 EnLegacyGeometryConverter::GetAdditionalFormat(u32 uType)
{
    if (uType < 1 || uType > 32)
        return Element::F_UINT32_1;
    const u32 n = (uType - 1) % 4 + 1;
    switch ((uType - 1) / 4) {
    case 0: return Element::GetFormat(Element::T_FLOAT32, n, false);
    case 1: return Element::GetFormat(Element::T_INT32, n, false);
    case 2: return n == 1 ? Element::F_UINT32_1 : Element::GetFormat(Element::T_UINT32, n, false);
    case 3: return Element::GetFormat(Element::T_INT16, n, false);
    case 4: return Element::GetFormat(Element::T_UINT16, n, false);
    case 5: return Element::GetFormat(Element::T_INT8, n, false);
    case 6: return Element::GetFormat(Element::T_UINT8, n, false);
    default: return Element::GetFormat(Element::T_FLOAT32, n, false);
    }
}

namespace
{
// Fills a stream made without data through a tool lock, then gives it region {0, count} for submesh 0.
bool FillWhole(EnDataStreamRef* pkRef, const void* pv, u32 uBytes)
{
    Stream* pk = pkRef ? pkRef->GetDataStream() : nullptr;
    void* pvTo = pk ? pk->Lock(Stream::LOCK_WRITE | Stream::LOCK_TOOL_WRITE) : nullptr;
    if (!pvTo)
        return false;
    std::memcpy(pvTo, pv, uBytes < pk->GetSize() ? uBytes : pk->GetSize());
    pk->Unlock(Stream::LOCK_WRITE | Stream::LOCK_TOOL_WRITE);
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// post-load and clean-up
//-----------------------------------------------------------------------------

void EnLegacyGeometryConverter::ConvertLoadedObjects(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    if (kStream.GetFileVersion() >= FIRST_MESH_VERSION)
        return;
    // A map left by an earlier load of this stream (one whose clean-up never ran) is dropped first.
    RemoveReplacedObjects(kStream);
    EnLegacyGeometryConverter kConverter(true, &kStream);
    u32 uCount = 0;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        uCount = kConverter.ConvertTree(kTopObjects.GetAt(i), kTopObjects, i, uCount);
    EnStream::SetPostProcessCallback(&RemoveLegacyGeometryOfFile);
}

void EnLegacyGeometryConverter::RemoveReplacedObjects(const EnStream& kStream)
{
    // The geometry is released outside the lock.
    decltype(s_kReplaced)::mapped_type kGone;
    std::lock_guard<std::mutex> kGuard(s_kReplacedLock);
    auto it = s_kReplaced.find(&kStream);
    if (it != s_kReplaced.end()) {
        kGone.swap(it->second);
        s_kReplaced.erase(it);
    }
}

EnGeometry* EnLegacyGeometryConverter::FindReplacedGeometry(const EnStream& kStream, const EnMesh* pkMesh)
{
    std::lock_guard<std::mutex> kGuard(s_kReplacedLock);
    auto it = s_kReplaced.find(&kStream);
    if (!pkMesh || it == s_kReplaced.end())
        return nullptr;
    for (const auto& k : it->second)
        if (k.second == pkMesh)
            return k.first;
    return nullptr;
}

const EnMesh* EnLegacyGeometryConverter::FindReplacingMesh(const EnStream& kStream, const EnGeometry* pkGeometry)
{
    std::lock_guard<std::mutex> kGuard(s_kReplacedLock);
    auto it = s_kReplaced.find(&kStream);
    if (!pkGeometry || it == s_kReplaced.end())
        return nullptr;
    for (const auto& k : it->second)
        if (k.first == pkGeometry)
            return k.second;
    return nullptr;
}

void EnLegacyGeometryConverter::RemoveLegacyGeometryOfFile(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    RemoveReplacedObjects(kStream);
    if (kStream.GetFileVersion() >= FIRST_MESH_VERSION)
        return;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        if (EnDynamicCast<EnAVObject>(kTopObjects.GetAt(i)))
            RemoveLegacyGeometry(kTopObjects.GetAt(i));
}

void EnLegacyGeometryConverter::RemoveLegacyGeometry(EnObject* pkObject)
{
    if (auto* pkGeometry = EnDynamicCast<EnGeometry>(pkObject)) {
        if (EnNode* pkParent = pkGeometry->GetParent())
            pkParent->DetachChild(pkGeometry);
        return;
    }
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            RemoveLegacyGeometry(pkNode->GetAt(i));
}

//-----------------------------------------------------------------------------
// trees and objects
//-----------------------------------------------------------------------------

u32 EnLegacyGeometryConverter::ConvertTree(EnObject* pkObject, EnRefArray<EnObject>& kTopObjects, u32 uPosition,
                                           u32 uCount)
{
    if (!pkObject)
        return uCount;
    if (auto* pkGeometry = EnDynamicCast<EnGeometry>(pkObject)) {
        // A bone LOD controller's geometry is converted with that controller (the animation library's step).
        if (SkeletonHasController(pkGeometry->GetSkinInstance(), "EnBoneLODController"))
            return uCount;
        return ReplaceGeometry(pkGeometry, kTopObjects, uPosition) != nullptr ? uCount + 1 : uCount;
    }
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            uCount = ConvertTree(pkNode->GetAt(i), kTopObjects, uPosition, uCount);
    return uCount;
}

EnPointer<EnMesh> EnLegacyGeometryConverter::ReplaceGeometry(EnGeometry* pkGeometry,
                                                            EnRefArray<EnObject>& kTopObjects, u32 uPosition)
{
    if (!pkGeometry)
        return nullptr;
    auto* pkScreen = EnDynamicCast<EnScreenElements>(pkGeometry);
    EnPointer<EnMesh> spMesh =
        pkScreen ? static_cast<EnMesh*>(EnMeshScreenElements::CreateObject(nullptr, 0)) : new EnMesh;
    if (ConvertGeometry(pkGeometry, spMesh) == NOT_CONVERTED)
        return nullptr;
    if (pkScreen)
        ConvertScreenElements(pkScreen, static_cast<EnMeshScreenElements*>(spMesh.Get()));
    if (m_pkStream) {
        std::lock_guard<std::mutex> kGuard(s_kReplacedLock);
        s_kReplaced[m_pkStream].emplace_back(pkGeometry, spMesh.Get());
    }
    if (EnNode* pkParent = pkGeometry->GetParent()) {
        for (u32 i = 0; i < pkParent->GetArrayCount(); ++i)
            if (pkParent->GetAt(i) == pkGeometry) {
                pkParent->SetAt(i, spMesh);
                break;
            }
        // The modifiers bound their objects before the mesh had a place: what is now its ancestor is let go, or
        // the tree would hold itself through them.
        for (u32 i = 0; i < spMesh->GetModifierCount(); ++i)
            if (EnMeshModifier* pkModifier = spMesh->GetModifierAt(i))
                pkModifier->OnListedByMesh(spMesh);
    } else if (uPosition < kTopObjects.GetCount() && kTopObjects.GetAt(uPosition) == pkGeometry) {
        const i32 iLast = kTopObjects.Add(spMesh);
        if (iLast >= 0) {
            kTopObjects.SwapEntries(uPosition, u32(iLast));
            kTopObjects.RemoveAtSwap(u32(iLast));
        }
    }
    return spMesh;
}

u32 EnLegacyGeometryConverter::ConvertGeometry(EnGeometry* pkGeometry, EnMesh* pkMesh)
{
    if (!pkGeometry || !pkMesh || EnDynamicCast<EnParticles>(pkGeometry))
        return NOT_CONVERTED;
    m_pkData = pkGeometry->GetModelData();
    m_pkSkin = pkGeometry->GetSkinInstance();
    m_pkSkinData = m_pkSkin ? m_pkSkin->GetSkinData() : nullptr;
    const EnSkinPartition* pkPartition = m_pkSkin ? m_pkSkin->GetSkinPartition() : nullptr;
    m_pkPartitions = pkPartition ? pkPartition->GetPartitions() : nullptr;
    m_uPartitions = pkPartition ? pkPartition->GetPartitionCount() : 0;
    m_bSkinned = m_pkSkin != nullptr;
    m_bPartitioned = pkPartition != nullptr;
    // What a mesh cannot be built without stays legacy (and goes at the clean-up), never a half-built mesh.
    if (!m_pkData || !m_pkData->GetVertices() || (m_bSkinned && !m_pkSkinData) ||
        (m_bPartitioned && (m_uPartitions == 0 || !m_pkPartitions))) {
        ZR_LOG_WARNING("EnLegacyGeometryConverter: geometry without %s is not converted\n",
                       !m_pkData || !m_pkData->GetVertices() ? "positions"
                       : (m_bSkinned && !m_pkSkinData)       ? "skin data"
                                                             : "skin partitions");
        return NOT_CONVERTED;
    }
    m_uVertices = m_pkData->GetVertexCount();
    m_uOutVertices = m_uVertices;
    if (m_bPartitioned) {
        m_uOutVertices = 0;
        for (u32 p = 0; p < m_uPartitions; ++p)
            m_uOutVertices += m_pkPartitions[p].m_uVertices;
    }
    // The collision object moves to the mesh below; taken now so that the state copy does not clone it.
    EnPointer<EnObject> spCollision = pkGeometry->GetCollisionObject();
    pkGeometry->SetCollisionObject(nullptr);
    CopyObjectState(pkGeometry, pkMesh);
    m_bMorphed = HasMorpher(pkMesh);
    m_uKeepFlags = m_pkData->GetKeepFlags();
    m_uConsistency = u16(m_pkData->GetUpdateFlags() & CONSISTENCY_MASK);
    ConvertMaterials(pkGeometry, pkMesh);

    auto itShared = m_kConverted.find(m_pkData);
    if (itShared != m_kConverted.end() && !SkeletonHasController(m_pkSkin, "EnSkinningLODController")) {
        const EnMesh* pkSource = itShared->second;
        EnCloningProcess kProcess;
        pkMesh->SetSubmeshCount(pkSource->GetSubmeshCount());
        for (u32 r = 0; r < pkSource->GetStreamRefCount(); ++r) {
            const EnDataStreamRef* pkRef = pkSource->GetStreamRefAt(r);
            EnDataStreamRef* pkCopy = pkMesh->AddStreamRefCopy(pkRef);
            for (u32 s = 0; s < pkSource->GetSubmeshCount(); ++s)
                pkCopy->SetRegionIndexForSubmesh(s, pkRef->GetRegionIndexForSubmesh(s));
            // Each stream by its cloning behaviour: static data stays one stream, written data is copied.
            if (Stream* pk = pkRef->GetDataStream())
                pkCopy->SetDataStream(static_cast<Stream*>(pk->CreateClone(kProcess)));
        }
        pkMesh->SetPrimitiveType(pkSource->GetPrimitiveType());
        // A skinned shape keeps its own skin over the shared bind pose.
        if (!ConvertSkin(pkMesh))
            return NOT_CONVERTED;
        pkMesh->UpdateCachedPrimitiveCount();
        if (spCollision)
            pkMesh->SetCollisionObject(spCollision->CreateClone(kProcess));
        return SHARED;
    }
    m_kConverted[m_pkData] = pkMesh;
    pkMesh->SetSubmeshCount(u16(m_bPartitioned ? m_uPartitions : 1));
    const bool bOk = ConvertIndices(pkGeometry, pkMesh) && ConvertVertexStreams(pkGeometry, pkMesh) &&
                     ConvertAdditionalData(m_pkData, pkMesh) && ConvertSkinWeights(pkMesh) && ConvertSkin(pkMesh);
    if (!bOk) {
        m_kConverted.erase(m_pkData);
        pkGeometry->SetCollisionObject(spCollision);
        return NOT_CONVERTED;
    }
    if (spCollision) {
        EnCloningProcess kProcess;
        pkMesh->SetCollisionObject(spCollision->CreateClone(kProcess));
    }
    pkMesh->UpdateCachedPrimitiveCount();
    return CONVERTED;
}

void EnLegacyGeometryConverter::CopyObjectState(EnGeometry* pkGeometry, EnMesh* pkMesh)
{
    EnCloningProcess kProcess(EnCloningProcess::COPY_EXACT, '$');
    pkGeometry->CopyMembersSharingProperties(pkMesh, kProcess);
    pkMesh->SetPropertyState(pkGeometry->GetPropertyState());
    pkMesh->SetEffectState(pkGeometry->GetEffectState());
    EnBound kBound;
    if (const EnSkinInstance* pkSkin = pkGeometry->GetSkinInstance())
        pkSkin->UpdateModelBound(kBound);
    else if (const EnGeometryData* pkData = pkGeometry->GetModelData())
        kBound = pkData->GetBound();
    pkMesh->SetModelBound(kBound);
}

void EnLegacyGeometryConverter::ConvertMaterials(EnGeometry* pkGeometry, EnMesh* pkMesh)
{
    // Materials named by the file, as the mesh keeps them until the material library resolves them.
    pkMesh->CopyMaterialNames(pkGeometry->GetMaterialNames());
    for (u32 i = 0; i < pkGeometry->GetMaterialInstanceCount(); ++i) {
        const EnGeometry::MaterialInstance& k = pkGeometry->GetMaterialInstance(i);
        EnMaterialInstanceList::ApplyMaterial(pkMesh, static_cast<EnMaterial*>(k.m_spMaterial.Get()), k.m_uExtraData);
    }
    const i32 iActive = pkGeometry->GetActiveMaterialInstance();
    const bool bActive = iActive >= 0 && u32(iActive) < pkGeometry->GetMaterialInstanceCount();
    EnMaterialInstanceList::SetActiveMaterial(
        pkMesh, bActive ? static_cast<EnMaterial*>(pkGeometry->GetMaterialInstance(u32(iActive)).m_spMaterial.Get())
                        : nullptr);
    pkMesh->SetRenderFlags(0);
    const EnMaterialInstanceList* pkList = EnMaterialInstanceList::Get(pkMesh, false);
    const bool bNone = (!pkList || pkList->GetCount() == 0) && pkMesh->GetMaterialNames().GetCount() == 0;
    if (const EnRenderer* pkRenderer = EnRenderer::GetRenderer(); bNone && pkRenderer && pkRenderer->GetDefaultMaterial())
        EnMaterialInstanceList::ApplyAndActivateMaterial(pkMesh, pkRenderer->GetDefaultMaterial(), 0xFFFFFFFF);
}

//-----------------------------------------------------------------------------
// access, colours, strips, weights
//-----------------------------------------------------------------------------

u8 EnLegacyGeometryConverter::GetAccessMask(u16 uConsistency, u8 uKeepFlags, u8 uKeepBit)
{
    const u16 c = uConsistency & CONSISTENCY_MASK;
    u8 u = (c == 0 || c == 0x8000) ? Stream::ACCESS_CPU_WRITE_MUTABLE : Stream::ACCESS_CPU_WRITE_STATIC;
    if ((uKeepFlags & uKeepBit) || c == 0)
        u |= Stream::ACCESS_CPU_READ;
    return u;
}

u32 EnLegacyGeometryConverter::PackColor(const EnColorA& k, u32 uRendererId)
{
    const bool bDx9 = uRendererId == 2;
    const u32 r = Rounded(k.m_fR, bDx9), g = Rounded(k.m_fG, bDx9), b = Rounded(k.m_fB, bDx9),
              a = Rounded(k.m_fA, bDx9);
    return bDx9 ? (a << 24) | (r << 16) | (g << 8) | b : (a << 24) | (b << 16) | (g << 8) | r;
}

void EnLegacyGeometryConverter::JoinStrips(const u16* puLengths, u16 uStrips, const u16* puIndices, u16* puOut,
                                           u32 uOutCount)
{
    u32 o = 0, i = 0;
    for (u32 s = 0; s < uStrips; ++s) {
        const u16 uLength = puLengths[s];
        if (s > 0 && uLength > 0 && o > 0) {
            const bool bOdd = (o & 1) != 0;
            const u16 uPrevious = puOut[o - 1];
            auto Put = [&](u16 u) {
                if (o < uOutCount)
                    puOut[o++] = u;
            };
            Put(uPrevious);
            Put(puIndices[i]);
            if (bOdd)
                Put(puIndices[i]);
        }
        for (u32 j = 0; j < uLength && o < uOutCount; ++j)
            puOut[o++] = puIndices[i + j];
        i += uLength;
    }
    const u16 uLast = o > 0 ? puOut[o - 1] : 0;
    while (o < uOutCount)
        puOut[o++] = uLast;
}

void EnLegacyGeometryConverter::ComputeSkinWeights(const EnSkinData* pkData, u16 uVertices, f32* pfWeights,
                                                   i16* piIndices)
{
    std::memset(pfWeights, 0, sizeof(f32) * 4 * uVertices);
    std::memset(piIndices, 0, sizeof(i16) * 4 * uVertices);
    const EnSkinData::BoneData* pkBones = pkData->GetBones();
    for (u32 b = 0; pkBones && b < pkData->GetBoneCount(); ++b)
        for (u32 w = 0; pkBones[b].m_pkWeights && w < pkBones[b].m_uWeights; ++w) {
            const EnSkinData::Weight& k = pkBones[b].m_pkWeights[w];
            // A weight of a vertex the data does not have is not applied (it would write past the arrays).
            if (!(k.m_fWeight > 0.0f) || k.m_uVertex >= uVertices)
                continue;
            f32* pf = &pfWeights[4 * k.m_uVertex];
            i16* pi = &piIndices[4 * k.m_uVertex];
            f32 fCarried = k.m_fWeight;
            i16 iCarried = i16(b);
            for (u32 s = 0; s < 4; ++s)
                if (fCarried > pf[s]) {
                    std::swap(fCarried, pf[s]);
                    std::swap(iCarried, pi[s]);
                }
        }
    for (u32 v = 0; v < uVertices; ++v) {
        f32* pf = &pfWeights[4 * v];
        if (pf[0] == 0.0f) {
            pf[0] = 1.0f;
            piIndices[4 * v] = 0;
            continue;
        }
        const f32 fSum = ((pf[0] + pf[1]) + pf[2]) + pf[3];
        for (u32 s = 0; s < 4; ++s)
            pf[s] /= fSum;
    }
}

//-----------------------------------------------------------------------------
// streams
//-----------------------------------------------------------------------------

u8 EnLegacyGeometryConverter::VertexAccess(u8 uKeepBit) const
{
    u8 u = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, uKeepBit) | Stream::ACCESS_GPU_READ);
    const u8 uWrite = Stream::ACCESS_CPU_WRITE_ANY;
    if (m_bMorphed)
        return u8((u & ~uWrite) | Stream::ACCESS_CPU_READ | Stream::ACCESS_CPU_WRITE_MUTABLE);
    if (m_bSkinned && !m_bPartitioned)
        return u8((u & ~uWrite) |
                  ((u & Stream::ACCESS_CPU_READ) ? Stream::ACCESS_CPU_WRITE_MUTABLE : Stream::ACCESS_CPU_WRITE_VOLATILE));
    return u;
}

u8 EnLegacyGeometryConverter::BindPoseAccess() const
{
    u8 u = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_BONES) | Stream::ACCESS_GPU_READ);
    if (!m_bPartitioned || m_bMorphed)
        u |= Stream::ACCESS_CPU_READ;
    return u;
}

bool EnLegacyGeometryConverter::CopyVertexAttribute(EnDataStreamRef* pkRef, u32 uOutCount, const void* pvSource,
                                                    u32 uSize, u16 uSourceCount,
                                                    const EnSkinPartition::Partition* pkPartitions, u32 uPartitions)
{
    Stream* pk = pkRef ? pkRef->GetDataStream() : nullptr;
    auto* puTo = pk ? static_cast<u8*>(pk->Lock(Stream::LOCK_WRITE | Stream::LOCK_TOOL_WRITE)) : nullptr;
    if (!puTo)
        return false;
    const auto* puFrom = static_cast<const u8*>(pvSource);
    if (!pkPartitions) {
        std::memcpy(puTo, puFrom, size_t(uSize) * (uSourceCount < uOutCount ? uSourceCount : uOutCount));
        pkRef->BindRegionToSubmesh(0, {0, uOutCount});
    } else {
        u32 uAt = 0;
        for (u32 p = 0; p < uPartitions; ++p) {
            const EnSkinPartition::Partition& k = pkPartitions[p];
            for (u32 j = 0; j < k.m_uVertices && uAt + j < uOutCount; ++j) {
                const u16 v = k.m_puVertexMap ? k.m_puVertexMap[j] : u16(j);
                if (v < uSourceCount)
                    std::memcpy(puTo + size_t(uAt + j) * uSize, puFrom + size_t(v) * uSize, uSize);
            }
            pkRef->BindRegionToSubmesh(p, {uAt, k.m_uVertices});
            uAt += k.m_uVertices;
        }
    }
    pk->Unlock(Stream::LOCK_WRITE | Stream::LOCK_TOOL_WRITE);
    return true;
}

bool EnLegacyGeometryConverter::ConvertIndices(EnGeometry* pkGeometry, EnMesh* pkMesh)
{
    if (m_bPartitioned)
        return ConvertPartitions(pkMesh);
    u8 uAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_INDICES) | Stream::ACCESS_GPU_READ);
    if (m_bMorphed)
        uAccess |= Stream::ACCESS_CPU_READ;
    std::vector<u16> kIndices;
    if (EnDynamicCast<EnTriShape>(pkGeometry)) {
        pkMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
        const auto* pkShape = EnDynamicCast<EnTriShapeData>(m_pkData);
        if (!pkShape)
            return false;
        if (!pkShape->GetTriList() || pkShape->GetTriListLength() == 0)
            return true;
        kIndices.assign(pkShape->GetTriList(), pkShape->GetTriList() + pkShape->GetTriListLength());
    } else if (EnDynamicCast<EnTriStrips>(pkGeometry)) {
        pkMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRISTRIPS);
        const auto* pkStrips = EnDynamicCast<EnTriStripsData>(m_pkData);
        if (!pkStrips || !pkStrips->GetStripLengths() || !pkStrips->GetStripLists())
            return false;
        const u16 S = pkStrips->GetStripCount();
        u32 L = 0;
        for (u32 s = 0; s < S; ++s)
            L += pkStrips->GetStripLengths()[s];
        if (S == 0 || L == 0)
            return true;
        kIndices.resize(L + 3 * (S - 1));
        JoinStrips(pkStrips->GetStripLengths(), S, pkStrips->GetStripLists(), kIndices.data(), u32(kIndices.size()));
    } else if (EnDynamicCast<EnLines>(pkGeometry)) {
        pkMesh->SetPrimitiveType(EnMesh::PRIMITIVE_LINES);
        const auto* pkLines = EnDynamicCast<EnLinesData>(m_pkData);
        if (!pkLines)
            return false;
        const u8* puFlags = pkLines->GetFlags();
        for (u32 i = 0; puFlags && i < m_uVertices; ++i) {
            if (!puFlags[i])
                continue;
            if (i + 1 == m_uVertices) {
                kIndices.insert(kIndices.end(), {u16(i), 0});
                break;
            }
            kIndices.insert(kIndices.end(), {u16(i), u16(i + 1)});
        }
        if (kIndices.empty())
            return true;
    } else {
        return false;
    }
    return pkMesh->AddStream("INDEX", 0, Element::F_UINT16_1, u32(kIndices.size()), uAccess,
                             Stream::USAGE_VERTEX_INDEX, kIndices.data()) != nullptr;
}

bool EnLegacyGeometryConverter::ConvertPartitions(EnMesh* pkMesh)
{
    pkMesh->SetPrimitiveType(m_pkPartitions[0].m_uStrips ? EnMesh::PRIMITIVE_TRISTRIPS : EnMesh::PRIMITIVE_TRIANGLES);
    const bool bStrips = m_pkPartitions[0].m_uStrips != 0;
    std::vector<u16> kIndices;
    std::vector<EnDataStream::Region> kRanges;
    u32 uBones = 0;
    for (u32 p = 0; p < m_uPartitions; ++p) {
        const EnSkinPartition::Partition& k = m_pkPartitions[p];
        const u32 uStart = u32(kIndices.size());
        if (bStrips && k.m_uStrips && k.m_puStripLengths && k.m_puTriangles) {
            u32 L = 0;
            for (u32 s = 0; s < k.m_uStrips; ++s)
                L += k.m_puStripLengths[s];
            kIndices.resize(uStart + L + 3 * (k.m_uStrips - 1));
            JoinStrips(k.m_puStripLengths, k.m_uStrips, k.m_puTriangles, kIndices.data() + uStart,
                       u32(kIndices.size()) - uStart);
        } else if (!bStrips && k.m_puTriangles) {
            kIndices.insert(kIndices.end(), k.m_puTriangles, k.m_puTriangles + 3u * k.m_uTriangles);
        }
        kRanges.push_back({uStart, u32(kIndices.size()) - uStart});
        uBones += k.m_uBones;
    }
    u8 uAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_INDICES) | Stream::ACCESS_GPU_READ);
    if (m_bMorphed)
        uAccess |= Stream::ACCESS_CPU_READ;
    EnDataStreamRef* pkIndex = pkMesh->AddStream("INDEX", 0, Element::F_UINT16_1, u32(kIndices.size()), uAccess,
                                                 Stream::USAGE_VERTEX_INDEX, kIndices.data(), false, false);
    const u8 uBoneAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_BONES) | Stream::ACCESS_GPU_READ);
    EnDataStreamRef* pkWeights = pkMesh->AddStream("BLENDWEIGHT", 0, Element::F_FLOAT32_3, m_uOutVertices,
                                                   uBoneAccess, Stream::USAGE_VERTEX, nullptr, false, false);
    const u32 UINT8_4 = Element::GetFormat(Element::T_UINT8, 4, false);
    EnDataStreamRef* pkIndices = pkMesh->AddStream("BLENDINDICES", 0, UINT8_4, m_uOutVertices, uBoneAccess,
                                                   Stream::USAGE_VERTEX, nullptr, false, false);
    const u8 uPaletteAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_BONES) | Stream::ACCESS_CPU_READ);
    EnDataStreamRef* pkPalette = pkMesh->AddStream("BONE_PALETTE", 0, Element::F_UINT16_1, uBones ? uBones : 1,
                                                   uPaletteAccess, Stream::USAGE_USER, nullptr, false, false);
    if (!pkIndex || !pkWeights || !pkIndices || !pkPalette)
        return false;
    std::vector<f32> kW(size_t(m_uOutVertices) * 3);
    std::vector<u8> kI(size_t(m_uOutVertices) * 4);
    std::vector<u16> kPalette;
    u32 uAt = 0;
    for (u32 p = 0; p < m_uPartitions; ++p) {
        const EnSkinPartition::Partition& k = m_pkPartitions[p];
        const u32 uPaletteStart = u32(kPalette.size());
        for (u32 b = 0; b < k.m_uBones; ++b)
            kPalette.push_back(k.m_puBones ? k.m_puBones[b] : u16(b));
        for (u32 j = 0; j < k.m_uVertices; ++j) {
            for (u32 c = 0; c < 3; ++c)
                kW[size_t(uAt + j) * 3 + c] = k.m_pfWeights ? k.m_pfWeights[j * 4 + c] : 0.0f;
            for (u32 c = 0; c < 4; ++c)
                kI[size_t(uAt + j) * 4 + c] = k.m_puBonePalette && c < k.m_uBonesPerVertex
                                                  ? k.m_puBonePalette[j * k.m_uBonesPerVertex + c]
                                                  : u8(c);
        }
        pkIndex->BindRegionToSubmesh(p, kRanges[p]);
        pkWeights->BindRegionToSubmesh(p, {uAt, k.m_uVertices});
        pkIndices->BindRegionToSubmesh(p, {uAt, k.m_uVertices});
        pkPalette->BindRegionToSubmesh(p, {uPaletteStart, k.m_uBones});
        uAt += k.m_uVertices;
    }
    return FillWhole(pkWeights, kW.data(), u32(kW.size() * 4)) && FillWhole(pkIndices, kI.data(), u32(kI.size())) &&
           (kPalette.empty() || FillWhole(pkPalette, kPalette.data(), u32(kPalette.size() * 2)));
}

bool EnLegacyGeometryConverter::ConvertVertexStreams(EnGeometry*, EnMesh* pkMesh)
{
    const EnSkinPartition::Partition* pkParts = m_bPartitioned ? m_pkPartitions : nullptr;
    auto Add = [&](const char* pcName, u32 uIndex, u32 uFormat, u8 uAccess, const void* pv, u32 uSize) {
        EnDataStreamRef* pkRef = pkMesh->AddStream(pcName, uIndex, uFormat, m_uOutVertices, uAccess,
                                                   Stream::USAGE_VERTEX, nullptr, false, false);
        return pkRef && CopyVertexAttribute(pkRef, m_uOutVertices, pv, uSize, m_uVertices, pkParts, m_uPartitions);
    };
    const EnPoint3* pkPositions = m_pkData->GetVertices();
    if (!m_bPartitioned && !Add("POSITION", 0, Element::F_FLOAT32_3, VertexAccess(KEEP_POSITIONS), pkPositions, 12))
        return false;
    if (m_bSkinned && !Add("POSITION_BP", 0, Element::F_FLOAT32_3, BindPoseAccess(), pkPositions, 12))
        return false;
    if (const EnPoint3* pkNormals = m_pkData->GetNormals()) {
        const bool bFrames = (m_pkData->GetDataFlags() & EnGeometryData::NORMAL_SPACE_MASK) != 0;
        const char* const OUT[3] = {"NORMAL", "BINORMAL", "TANGENT"};
        const char* const BIND[3] = {"NORMAL_BP", "BINORMAL_BP", "TANGENT_BP"};
        for (u32 f = 0; f < (bFrames ? 3u : 1u); ++f) {
            const EnPoint3* pk = pkNormals + size_t(f) * m_uVertices;
            if (!m_bPartitioned && !Add(OUT[f], 0, Element::F_FLOAT32_3, VertexAccess(KEEP_NORMALS), pk, 12))
                return false;
            if (m_bSkinned && !Add(BIND[f], 0, Element::F_FLOAT32_3, BindPoseAccess(), pk, 12))
                return false;
        }
    }
    if (const EnColorA* pkColors = m_pkData->GetColors()) {
        const u32 uId = EnMeshModifier::GetCurrentRendererId();
        std::vector<u32> kPacked(m_uVertices);
        for (u32 v = 0; v < m_uVertices; ++v)
            kPacked[v] = PackColor(pkColors[v], uId);
        const u32 uFormat = uId == 2 ? Element::F_NORMUINT8_4_BGRA : Element::F_NORMUINT8_4;
        const u8 uAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_COLORS) | Stream::ACCESS_GPU_READ);
        if (!Add("COLOR", 0, uFormat, uAccess, kPacked.data(), 4))
            return false;
    }
    for (u16 s = 0; s < m_pkData->GetTextureSetCount(); ++s)
        if (const f32* pf = m_pkData->GetTextureSet(s)) {
            const u8 uAccess = u8(GetAccessMask(m_uConsistency, m_uKeepFlags, KEEP_TEXTURES) | Stream::ACCESS_GPU_READ);
            if (!Add("TEXCOORD", s, Element::F_FLOAT32_2, uAccess, pf, 8))
                return false;
        }
    return true;
}

bool EnLegacyGeometryConverter::ConvertAdditionalData(EnGeometryData* pkData, EnMesh* pkMesh)
{
    const EnAdditionalGeometryData* pkAdditional = pkData->GetAdditionalData();
    for (u32 i = 0; pkAdditional && i < pkAdditional->GetDataStreamCount(); ++i) {
        void* pv = nullptr;
        u32 uType = 0, uTotal = 0, uUnit = 0, uStride = 0;
        u16 uCount = 0;
        if (!pkAdditional->GetDataStream(i, pv, uType, uCount, uTotal, uUnit, uStride) || !pv)
            continue;
        u16 uConsistency = EnGeometryData::STATIC;
        bool bKeep = false;
        pkAdditional->GetConsistency(i, uConsistency);
        pkAdditional->GetKeep(i, bKeep);
        u8 uAccess = uConsistency == EnGeometryData::MUTABLE    ? Stream::ACCESS_CPU_WRITE_MUTABLE
                     : uConsistency == EnGeometryData::VOLATILE ? Stream::ACCESS_CPU_WRITE_VOLATILE
                                                                : Stream::ACCESS_CPU_WRITE_STATIC;
        if (bKeep) {
            uAccess |= Stream::ACCESS_CPU_READ;
            if (uAccess & Stream::ACCESS_CPU_WRITE_VOLATILE)
                uAccess = u8((uAccess & ~Stream::ACCESS_CPU_WRITE_VOLATILE) | Stream::ACCESS_CPU_WRITE_MUTABLE);
        }
        uAccess |= Stream::ACCESS_GPU_READ;
        EnDataStreamRef* pkRef = pkMesh->AddStream("DATASTREAM", i, GetAdditionalFormat(uType), uCount, uAccess,
                                                   Stream::USAGE_VERTEX, nullptr);
        if (!pkRef || !FillWhole(pkRef, pv, uTotal))
            return false;
    }
    return true;
}

bool EnLegacyGeometryConverter::ConvertSkinWeights(EnMesh* pkMesh)
{
    if (!m_bSkinned || m_bPartitioned)
        return true;
    std::vector<f32> kWeights(size_t(m_uVertices) * 4);
    std::vector<i16> kIndices(size_t(m_uVertices) * 4);
    ComputeSkinWeights(m_pkSkinData, m_uVertices, kWeights.data(), kIndices.data());
    const u8 uAccess = Stream::ACCESS_CPU_READ | Stream::ACCESS_CPU_WRITE_STATIC;
    return pkMesh->AddStream("BLENDWEIGHT", 0, Element::F_FLOAT32_4, m_uVertices, uAccess, Stream::USAGE_VERTEX,
                             kWeights.data()) &&
           pkMesh->AddStream("BLENDINDICES", 0, Element::GetFormat(Element::T_INT16, 4, false), m_uVertices, uAccess,
                             Stream::USAGE_VERTEX, kIndices.data());
}

bool EnLegacyGeometryConverter::ConvertSkin(EnMesh* pkMesh)
{
    if (!m_bSkinned)
        return true;
    const u32 uBones = m_pkSkinData->GetBoneCount();
    EnPointer<EnSkinningMeshModifier> spSkin = new EnSkinningMeshModifier(uBones);
    spSkin->SetSkinFlags(m_bPartitioned ? 0 : EnSkinningMeshModifier::SOFTWARE_SKINNING);
    spSkin->SetRootBoneParent(m_pkSkin->GetRootParent());
    spSkin->SetRootParentToSkin(m_pkSkinData->GetRootParentToSkin());
    spSkin->EnableBoundRecompute();
    const EnSkinData::BoneData* pkBones = m_pkSkinData->GetBones();
    for (u32 b = 0; b < uBones; ++b) {
        spSkin->SetBone(b, m_pkSkin->GetBone(b));
        if (pkBones) {
            spSkin->SetSkinToBone(b, pkBones[b].m_kSkinToBone);
            spSkin->SetBoneBound(b, pkBones[b].m_kBound);
        }
    }
    return pkMesh->AddModifierAt(pkMesh->GetModifierCount(), spSkin, m_bAttach);
}

u32 EnLegacyGeometryConverter::ConvertScreenElements(EnScreenElements* pkLegacy, EnMeshScreenElements* pkMesh)
{
    const auto* pkData = EnDynamicCast<EnScreenElementsData>(pkLegacy->GetModelData());
    if (!pkData)
        return NOT_CONVERTED;
    // Records the data does not hold cannot be addressed: no capacity then.
    const u16 uMax = pkData->GetPolygons() && pkData->GetIndexTable() ? pkData->GetPolygonCapacity() : 0;
    pkMesh->SetMaxPolygonCount(uMax);
    pkMesh->SetPolygonCount(pkData->GetPolygonCount() <= uMax ? pkData->GetPolygonCount() : uMax);
    pkMesh->SetMaxVertexCount(pkData->GetVertexCapacity());
    pkMesh->SetMaxIndexCount(u16(pkData->GetIndexCapacity() / 3));
    pkMesh->SetGrowBy(pkData->GetPolygonGrowBy(), pkData->GetVertexGrowBy(), u16(pkData->GetIndexGrowBy() / 3 * 3));
    pkMesh->RefreshStreamFlags();
    static_assert(sizeof(EnScreenElementsData::Polygon) == sizeof(EnMeshScreenElements::Polygon));
    pkMesh->SetPolygonArray(reinterpret_cast<const EnMeshScreenElements::Polygon*>(pkData->GetPolygons()), uMax);
    pkMesh->SetIndexerArray(pkData->GetIndexTable(), uMax);
    return CONVERTED;
}
