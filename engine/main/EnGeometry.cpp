// EnGeometry: stream records, equality and cloning of the legacy geometry bases.
#include "engine/main/EnGeometry.h"

#include "engine/main/EnAdditionalGeometryData.h"
#include "engine/main/EnCollisionObject.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnViewerStrings.h"

#include <atomic>
#include <cstring>

namespace
{
// Process-wide identifiers of geometry data, from 1, wrapping at 65536.
std::atomic<u16> s_uNextID{1};

EnGeometry::MaterialFileServices s_kMaterialFileServices;

} // namespace

//-----------------------------------------------------------------------------
// EnGeometryData
//-----------------------------------------------------------------------------

EnGeometryData::EnGeometryData() : m_uID(s_uNextID.fetch_add(1, std::memory_order_relaxed)) {}

EnGeometryData::~EnGeometryData()
{
    FreeArrays();
}

void EnGeometryData::FreeArrays()
{
    EnMemFree(m_pkVertex);
    EnMemFree(m_pkNormal);
    EnMemFree(m_pkColor);
    EnMemFree(m_pfTexture);
    m_pkVertex = m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pfTexture = nullptr;
}

void EnGeometryData::Replace(u16 uVertices, EnPoint3* pkVertex, EnPoint3* pkNormal, EnColorA* pkColor, f32* pfTexture,
                             u16 uTextureSets, u16 uNormalSpace)
{
    FreeArrays();
    SetVertexCount(uVertices);
    m_uActiveVertices = uVertices;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pfTexture = pfTexture;
    m_uDataFlags = u16((uTextureSets & TEXTURE_SET_MASK) | (uNormalSpace & NORMAL_SPACE_MASK));
}

void EnGeometryData::SetAdditionalData(EnAdditionalGeometryData* pk)
{
    m_spAdditional = pk;
}

u32 EnGeometryData::GetBlockAllocationSize() const
{
    u32 uSize = 0;
    if (m_pkVertex)
        uSize += m_uVertices * 12u;
    if (m_pkNormal)
        uSize += GetNormalEntryCount() * 12u;
    if (m_pkColor)
        uSize += m_uVertices * 16u;
    if (m_pfTexture)
        uSize += m_uVertices * GetTextureSetCount() * 8u;
    return uSize;
}

f32* EnGeometryData::GetTextureSet(u16 s) const
{
    if (!m_pfTexture || s >= GetTextureSetCount())
        return nullptr;
    return m_pfTexture + size_t(s) * m_uVertices * 2;
}

void EnGeometryData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    FreeArrays();
    u32 uGroup = 0;
    kStream.Read(uGroup);
    EnStreamGroup* pkGroup = nullptr;
    if (uGroup != 0) {
        pkGroup = kStream.GetGroupFromID(uGroup);
        if (!pkGroup) {
            kStream.SetDamaged("geometry group id outside the group table");
            return;
        }
    }
    // The stream owns its groups and frees them with itself, so the group only vouches for the sizes: the arrays
    // are the object's own.
    u16 uVertices = 0;
    kStream.Read(uVertices);
    m_uVertices = m_uActiveVertices = uVertices;
    kStream.Read(m_uKeepFlags);
    kStream.Read(m_uCompressFlags);
    if (kStream.ReadBool())
        m_pkVertex = reinterpret_cast<EnPoint3*>(EnReadNewArray<f32>(kStream, 3u * uVertices, "vertices", pkGroup));
    kStream.Read(m_uDataFlags);
    if (kStream.ReadBool())
        m_pkNormal = reinterpret_cast<EnPoint3*>(
            EnReadNewArray<f32>(kStream, 3u * GetNormalEntryCount(), "normals", pkGroup));
    kStream.ReadBound(m_kBound);
    if (kStream.ReadBool())
        m_pkColor = reinterpret_cast<EnColorA*>(EnReadNewArray<f32>(kStream, 4u * uVertices, "colours", pkGroup));
    const u32 uSets = GetTextureSetCount();
    if (uSets != 0)
        m_pfTexture = EnReadNewArray<f32>(kStream, 2u * uSets * uVertices, "texture coordinates", pkGroup);
    kStream.Read(m_uUpdateFlags);
    if (kStream.GetFileVersion() >= EnStreamVersion(10, 3, 0, 7))
        kStream.ReadLinkID();
}

void EnGeometryData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    if (kStream.GetFileVersion() >= EnStreamVersion(10, 3, 0, 7))
        m_spAdditional = EnDynamicCast<EnAdditionalGeometryData>(kStream.ResolveLinkID());
}

bool EnGeometryData::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (m_spAdditional)
        m_spAdditional->RegisterStreamables(kStream);
    return true;
}

void EnGeometryData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(kStream.GetIDFromGroup(m_pkGroup));
    kStream.Write(m_uVertices);
    kStream.Write(m_uKeepFlags);
    kStream.Write(m_uCompressFlags);
    kStream.WriteBool(m_pkVertex != nullptr);
    if (m_pkVertex)
        kStream.WriteArray(&m_pkVertex->m_fX, 3u * m_uVertices);
    // Sets claimed without an array are not written.
    const u16 uFlags = m_pfTexture ? m_uDataFlags : u16(m_uDataFlags & ~TEXTURE_SET_MASK);
    kStream.Write(uFlags);
    kStream.WriteBool(m_pkNormal != nullptr);
    if (m_pkNormal)
        kStream.WriteArray(&m_pkNormal->m_fX, 3u * GetNormalEntryCount());
    kStream.WriteBound(m_kBound);
    kStream.WriteBool(m_pkColor != nullptr);
    if (m_pkColor)
        kStream.WriteArray(&m_pkColor->m_fR, 4u * m_uVertices);
    const u32 uSets = uFlags & TEXTURE_SET_MASK;
    if (uSets * m_uVertices != 0)
        kStream.WriteArray(m_pfTexture, 2u * uSets * m_uVertices);
    kStream.Write(u16(m_uUpdateFlags & 0xF000));
    kStream.SaveLinkID(m_spAdditional);
}

bool EnGeometryData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnGeometryData*>(pkOther);
    if (m_uVertices != pk->m_uVertices || m_uActiveVertices != pk->m_uActiveVertices ||
        m_uKeepFlags != pk->m_uKeepFlags || m_uCompressFlags != pk->m_uCompressFlags ||
        !EnSameArray(m_pkVertex, pk->m_pkVertex, m_uVertices))
        return false;
    if ((m_pkNormal != nullptr) != (pk->m_pkNormal != nullptr) ||
        (m_pkNormal && ((m_uDataFlags & NORMAL_SPACE_MASK) != (pk->m_uDataFlags & NORMAL_SPACE_MASK) ||
                        !EnSameArray(m_pkNormal, pk->m_pkNormal, GetNormalEntryCount()))))
        return false;
    if (m_kBound != pk->m_kBound || !EnSameArray(m_pkColor, pk->m_pkColor, m_uVertices))
        return false;
    if ((m_pfTexture != nullptr) != (pk->m_pfTexture != nullptr) ||
        (m_pfTexture && (GetTextureSetCount() != pk->GetTextureSetCount() ||
                         !EnSameArray(m_pfTexture, pk->m_pfTexture, 2u * GetTextureSetCount() * m_uVertices))))
        return false;
    if (!m_spAdditional || !pk->m_spAdditional)
        return m_spAdditional == pk->m_spAdditional;
    return m_spAdditional->IsEqual(pk->m_spAdditional);
}

void EnGeometryData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnGeometryData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usVertices", m_uVertices));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usID", m_uID));
    EnAppendViewerString(*pkStrings, EnViewerStringBound("m_kBound", m_kBound));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usDataFlags", m_uDataFlags));
}

//-----------------------------------------------------------------------------
// EnTriBasedGeomData
//-----------------------------------------------------------------------------

void EnTriBasedGeomData::StreamLoad(EnStream& kStream)
{
    EnGeometryData::StreamLoad(kStream);
    u16 u = 0;
    kStream.Read(u);
    m_uTriangles = m_uActiveTriangles = u;
}

void EnTriBasedGeomData::StreamLink(EnStream& kStream)
{
    EnGeometryData::StreamLink(kStream);
}

bool EnTriBasedGeomData::RegisterStreamables(EnStream& kStream)
{
    return EnGeometryData::RegisterStreamables(kStream);
}

void EnTriBasedGeomData::StreamSave(EnStream& kStream)
{
    EnGeometryData::StreamSave(kStream);
    kStream.Write(m_uTriangles);
}

bool EnTriBasedGeomData::IsEqual(EnObject* pkOther)
{
    if (!EnGeometryData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTriBasedGeomData*>(pkOther);
    return m_uTriangles == pk->m_uTriangles && m_uActiveTriangles == pk->m_uActiveTriangles;
}

void EnTriBasedGeomData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnGeometryData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTriBasedGeomData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usTriangles", m_uTriangles));
}

//-----------------------------------------------------------------------------
// EnGeometry
//-----------------------------------------------------------------------------

EnGeometry::~EnGeometry()
{
    m_kMaterialInstances.clear();
    m_kMaterials.Clear();
    m_spModelData = nullptr;
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void EnGeometry::SetMaterialNeedsUpdate(bool b)
{
    for (MaterialInstance& k : m_kMaterialInstances)
        k.m_uNeedsUpdate = b ? 1 : 0;
}

i32 EnGeometry::FindMaterialInstance(const EnRefObject* pkMaterial) const
{
    for (u32 i = 0; i < m_kMaterialInstances.size(); ++i)
        if (m_kMaterialInstances[i].m_spMaterial == pkMaterial)
            return i32(i);
    return NO_ACTIVE_MATERIAL;
}

bool EnGeometry::ApplyMaterial(EnRefObject* pkMaterial, u32 uExtraData)
{
    if (!pkMaterial || FindMaterialInstance(pkMaterial) != NO_ACTIVE_MATERIAL)
        return false;
    if (m_kMaterialInstances.size() == m_kMaterialInstances.capacity())
        m_kMaterialInstances.reserve(m_kMaterialInstances.empty() ? 1 : m_kMaterialInstances.capacity() * 2);
    MaterialInstance& k = m_kMaterialInstances.emplace_back();
    k.m_spMaterial = pkMaterial;
    k.m_uExtraData = uExtraData;
    k.m_uNeedsUpdate = 1;
    return true;
}

bool EnGeometry::ApplyAndSetActiveMaterial(EnRefObject* pkMaterial, u32 uExtraData)
{
    if (!pkMaterial) {
        m_iActiveMaterialInstance = NO_ACTIVE_MATERIAL;
        return true;
    }
    i32 i = FindMaterialInstance(pkMaterial);
    if (i == NO_ACTIVE_MATERIAL) {
        i = i32(m_kMaterialInstances.size());
        ApplyMaterial(pkMaterial, uExtraData);
    }
    m_iActiveMaterialInstance = i;
    return true;
}

void EnGeometry::SetMaterialFileServices(const MaterialFileServices& k)
{
    s_kMaterialFileServices = k;
}

const EnGeometry::MaterialFileServices& EnGeometry::GetMaterialFileServices()
{
    return s_kMaterialFileServices;
}

void EnGeometry::ApplyFileMaterials(bool bSingleShader)
{
    m_kMaterialInstances.clear();
    m_iActiveMaterialInstance = NO_ACTIVE_MATERIAL;
    const MaterialFileServices& k = s_kMaterialFileServices;
    if (bSingleShader) {
        if (k.m_pfnCreateShaderMaterial && m_kMaterials.GetCount() != 0) {
            const EnMaterialNameList::Entry& e = m_kMaterials.GetAt(0);
            EnPointer<EnRefObject> spMaterial(k.m_pfnCreateShaderMaterial(e.m_kName.GetString()));
            ApplyAndSetActiveMaterial(spMaterial, e.m_uExtraData);
        }
        return;
    }
    if (!k.m_pfnFindMaterial)
        return;
    EnPointer<EnRefObject> spActive;
    for (u32 i = 0; i < m_kMaterials.GetCount(); ++i) {
        const EnMaterialNameList::Entry& e = m_kMaterials.GetAt(i);
        EnPointer<EnRefObject> spMaterial(k.m_pfnFindMaterial(e.m_kName.GetString()));
        ApplyMaterial(spMaterial, e.m_uExtraData);
        if (i32(i) == m_kMaterials.GetActive())
            spActive = spMaterial;
    }
    // A name met twice is one instance: the active one is found by its material, not by the stored position.
    if (spActive)
        m_iActiveMaterialInstance = FindMaterialInstance(spActive);
}

bool EnGeometry::GetAppliedMaterialNames(EnMaterialNameList& kOut) const
{
    const MaterialFileServices& k = s_kMaterialFileServices;
    if (!k.m_pfnGetMaterialName || m_kMaterialInstances.empty() ||
        m_kMaterialInstances.size() < m_kMaterials.GetCount())
        return false;
    kOut.Clear();
    for (const MaterialInstance& kInstance : m_kMaterialInstances) {
        const EnFixedString* pkName = k.m_pfnGetMaterialName(kInstance.m_spMaterial);
        if (!pkName || pkName->IsNull())
            return false;
        kOut.Add(*pkName, kInstance.m_uExtraData);
    }
    kOut.SetActive(m_iActiveMaterialInstance);
    return true;
}

void EnGeometry::SetSkinInstance(EnSkinInstance* pk)
{
    m_spSkinInstance = pk;
}

void EnGeometry::SetModelData(EnGeometryData* pkData)
{
    if (!pkData)
        return;
    if (auto* pkCollision = EnDynamicCast<EnCollisionObject>(m_spCollisionObject)) {
        pkCollision->RecreateWorldData();
        pkCollision->UpdateWorldData();
    }
    m_spModelData = pkData;
}

void EnGeometry::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid)
{
    EnAVObject::SetSelectiveUpdateFlags(bSelective, bTransforms, bRigid);
    if (m_spSkinInstance) {
        m_uFlags |= FLAG_SELECTIVE_TRANSFORMS | FLAG_SELECTIVE_UPDATE;
        bSelective = true;
        bRigid = false;
    }
}

void EnGeometry::UpdatePropertiesDownward(EnPropertyState* pkState)
{
    m_spPropertyState = MergeLocalProperties(pkState, true);
    SetMaterialNeedsUpdate(true);
}

void EnGeometry::UpdateEffectsDownward(EnDynamicEffectState* pkState)
{
    m_spEffectState = pkState;
    SetMaterialNeedsUpdate(true);
}

void EnGeometry::UpdateWorldBound()
{
    EnBound kLocal;
    if (m_spSkinInstance)
        m_spSkinInstance->UpdateModelBound(kLocal);
    else if (m_spModelData)
        kLocal = m_spModelData->GetBound();
    m_kWorldBound.Transform(kLocal, m_kWorld);
}

void EnGeometry::PurgeRendererData()
{
    EnAVObject::PurgeRendererData();
}

void EnGeometry::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    auto* pk = static_cast<EnGeometry*>(pkClone);
    pk->SetModelData(m_spModelData);
    pk->m_uDefaultMaterialNeedsUpdate = m_uDefaultMaterialNeedsUpdate;
    pk->m_kMaterials.CopyFrom(m_kMaterials);
    EnAVObject::CopyMembers(pkClone, kProcess);
}

void EnGeometry::ProcessClone(EnCloningProcess& kProcess)
{
    EnAVObject::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnGeometry*>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    // The clone wears the same materials, each applied to it afresh, and the same one active.
    for (const MaterialInstance& k : m_kMaterialInstances)
        pkClone->ApplyMaterial(k.m_spMaterial, k.m_uExtraData);
    pkClone->m_iActiveMaterialInstance =
        m_iActiveMaterialInstance == NO_ACTIVE_MATERIAL
            ? NO_ACTIVE_MATERIAL
            : pkClone->FindMaterialInstance(m_kMaterialInstances[u32(m_iActiveMaterialInstance)].m_spMaterial);
    if (!m_spSkinInstance)
        return;
    EnObject* pkSkin = m_spSkinInstance->CreateSharedClone(kProcess);
    if (!kProcess.IsProcessed(m_spSkinInstance))
        m_spSkinInstance->ProcessClone(kProcess);
    pkClone->m_spSkinInstance = EnDynamicCast<EnSkinInstance>(pkSkin);
}

void EnGeometry::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    kStream.ReadLinkID();
    kStream.ReadLinkID();
    m_kMaterials.Clear();
    const u32 V = kStream.GetFileVersion();
    if (V < EnStreamVersion(20, 2, 0, 5)) {
        // One shader by name, which becomes the active material.
        if (kStream.ReadBool()) {
            EnFixedString kName;
            kStream.LoadFixedString(kName);
            u32 uExtra = 0;
            kStream.Read(uExtra);
            m_kMaterials.Add(kName, uExtra);
            m_kMaterials.SetActive(0);
        }
        ApplyFileMaterials(true);
    } else {
        m_kMaterials.Load(kStream);
        ApplyFileMaterials(false);
    }
    if (V >= EnStreamVersion(20, 2, 0, 7))
        m_uDefaultMaterialNeedsUpdate = kStream.ReadBool() ? 1 : 0;
}

void EnGeometry::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
    m_spModelData = EnDynamicCast<EnGeometryData>(kStream.ResolveLinkID());
    m_spSkinInstance = EnDynamicCast<EnSkinInstance>(kStream.ResolveLinkID());
}

bool EnGeometry::RegisterStreamables(EnStream& kStream)
{
    if (!EnAVObject::RegisterStreamables(kStream))
        return false;
    if (m_spModelData)
        m_spModelData->RegisterStreamables(kStream);
    if (m_spSkinInstance)
        m_spSkinInstance->RegisterStreamables(kStream);
    EnMaterialNameList kApplied;
    (GetAppliedMaterialNames(kApplied) ? kApplied : m_kMaterials).Register(kStream);
    return true;
}

void EnGeometry::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    kStream.SaveLinkID(m_spModelData);
    kStream.SaveLinkID(m_spSkinInstance);
    EnMaterialNameList kApplied;
    (GetAppliedMaterialNames(kApplied) ? kApplied : m_kMaterials).Save(kStream);
    kStream.WriteBool(m_uDefaultMaterialNeedsUpdate != 0);
}

bool EnGeometry::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnGeometry*>(pkOther);
    if ((m_spSkinInstance != nullptr) != (pk->m_spSkinInstance != nullptr) ||
        (m_spSkinInstance && !m_spSkinInstance->IsEqual(pk->m_spSkinInstance)))
        return false;
    if (m_uDefaultMaterialNeedsUpdate != pk->m_uDefaultMaterialNeedsUpdate || !m_kMaterials.IsEqual(pk->m_kMaterials))
        return false;
    if (!m_spModelData || !pk->m_spModelData)
        return m_spModelData == pk->m_spModelData;
    return m_spModelData->IsEqual(pk->m_spModelData);
}

void EnGeometry::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnGeometry"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_spModelData", m_spModelData));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_spSkinInstance", m_spSkinInstance));
}

//-----------------------------------------------------------------------------
// EnTriBasedGeom
//-----------------------------------------------------------------------------

bool EnTriBasedGeom::GetTriangle(u16 i, EnPoint3*& pk0, EnPoint3*& pk1, EnPoint3*& pk2) const
{
    auto* pkData = static_cast<EnTriBasedGeomData*>(m_spModelData.Get());
    if (!pkData || !pkData->GetVertices() || i >= pkData->GetTriangleCount())
        return false;
    u16 a, b, c;
    pkData->GetTriangleIndices(i, a, b, c);
    EnPoint3* pkVertex = pkData->GetVertices();
    pk0 = pkVertex + a;
    pk1 = pkVertex + b;
    pk2 = pkVertex + c;
    return true;
}
