// EnTexturingProperty: map slots and decal bookkeeping, texture transforms, and the stream layout of every file
// version, including the decals that older files kept in the normal and parallax slots.
#include "engine/main/EnTexturingProperty.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace
{
const char* const MAP_NAMES[EnTexturingProperty::INDEX_MAX] = {"Base", "Dark",     "Detail", "Gloss", "Glow",
                                                               "Bump", "Normal", "Parallax", "Decal", "Shader"};
// Emptied at shutdown, so that the handles are gone before the table is.
EnFixedString s_akMapNames[EnTexturingProperty::INDEX_MAX];
bool s_bMapNames = false;
const char* const CLAMP_NAMES[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const FILTER_NAMES[] = {"FILTER_NEAREST",           "FILTER_BILERP",          "FILTER_TRILERP",
                                    "FILTER_NEAREST_MIPNEAREST", "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST",
                                    "FILTER_ANISOTROPIC"};
} // namespace

//-----------------------------------------------------------------------------
// texture transform
//-----------------------------------------------------------------------------

const EnMatrix3& EnTexturingProperty::TextureTransform::GetMatrix()
{
    if (!m_bMatrixOutdated)
        return m_kMatrix;
    f32 c = std::cos(m_fRotate), s = std::sin(m_fRotate);
    f32 tx = m_afTranslate[0], ty = m_afTranslate[1], sx = m_afScale[0], sy = m_afScale[1];
    f32 cx = m_afCenter[0], cy = m_afCenter[1];
    auto& m = m_kMatrix.m_afEntry;
    switch (m_uMethod) {
    case 0:
        m[0][0] = c * sx, m[0][1] = -s * sy, m[1][0] = s * sx, m[1][1] = c * sy;
        m[0][2] = c * (tx - cx) - s * (ty - cy) + cx;
        m[1][2] = s * (tx - cx) + c * (ty - cy) + cy;
        break;
    case 1:
        m[0][0] = c * sx, m[0][1] = s * sx, m[1][0] = -s * sy, m[1][1] = c * sy;
        m[0][2] = sx * (c * (-tx - cx) + s * (ty - cy)) + cx;
        m[1][2] = cy + sy * (c * (ty - cy) - s * (-tx - cx));
        break;
    case 2:
        m[0][0] = c * sx, m[0][1] = -s * sy, m[1][0] = -s * sx, m[1][1] = -c * sy;
        m[0][2] = c * (tx - cx) + s * (1.0f - ty - cy) + cx;
        m[1][2] = cy + s * (cx - tx) + c * (1.0f - ty - cy);
        break;
    default:
        m_bMatrixOutdated = false;
        return m_kMatrix;
    }
    m[2][0] = m[2][1] = 0.0f;
    m[2][2] = 1.0f;
    m_bMatrixOutdated = false;
    return m_kMatrix;
}

bool EnTexturingProperty::TextureTransform::operator==(const TextureTransform& k) const
{
    return m_fRotate == k.m_fRotate && m_afTranslate[0] == k.m_afTranslate[0] && m_afTranslate[1] == k.m_afTranslate[1] &&
           m_afScale[0] == k.m_afScale[0] && m_afScale[1] == k.m_afScale[1] && m_uMethod == k.m_uMethod &&
           m_afCenter[0] == k.m_afCenter[0] && m_afCenter[1] == k.m_afCenter[1];
}

//-----------------------------------------------------------------------------
// map records
//-----------------------------------------------------------------------------

EnTexturingProperty::Map::Map(EnObject* pkTexture, u32 uCoordSet, EClampMode eClamp, EFilterMode eFilter)
    : m_uFlags(u16((uCoordSet & 0xFF) | ((u32(eFilter) & 0xF) << 8) | ((u32(eClamp) & 3) << 12))), m_spTexture(pkTexture)
{
}

void EnTexturingProperty::TextureTransform::SetScale(f32 fU, f32 fV)
{
    const bool bSame = fU == m_afScale[0] && fV == m_afScale[1];
    m_afScale[0] = fU;
    m_afScale[1] = fV;
    m_bMatrixOutdated = m_bMatrixOutdated || !bSame;
}

void EnTexturingProperty::SetBaseTextureTransform(TextureTransform* pkTransform)
{
    Map* pkBase = GetMap(BASE_INDEX);
    if (!pkBase) {
        SetMap(BASE_INDEX, new Map(nullptr, 0));
        pkBase = GetMap(BASE_INDEX);
    }
    if (!pkBase) {
        delete pkTransform;
        return;
    }
    if (pkBase->m_pkTransform != pkTransform)
        delete pkBase->m_pkTransform;
    pkBase->m_pkTransform = pkTransform;
}

EnTexturingProperty::Map::~Map()
{
    delete m_pkTransform;
}

void EnTexturingProperty::Map::StreamLoad(EnStream& kStream)
{
    const u32 V = kStream.GetFileVersion();
    kStream.ReadLinkID();
    if (V > EnStreamVersion(20, 1, 0, 1)) {
        kStream.Read(m_uFlags);
    } else {
        u32 uClamp = 0, uFilter = 0, uSet = 0;
        kStream.Read(uClamp);
        kStream.Read(uFilter);
        kStream.Read(uSet);
        m_uFlags = u16((uSet & 0xFF) | ((uFilter & 0xF) << 8) | ((uClamp & 3) << 12));
    }
    m_uMaxAnisotropy = 1;
    if (V > EnStreamVersion(20, 5, 0, 3))
        kStream.Read(m_uMaxAnisotropy);
    if (V < EnStreamVersion(10, 3, 0, 4)) {
        u16 auIgnored[2];
        kStream.ReadArray(auIgnored, 2);
    }
    if (kStream.ReadBool()) {
        m_pkTransform = new TextureTransform;
        kStream.ReadArray(m_pkTransform->m_afTranslate, 2);
        kStream.ReadArray(m_pkTransform->m_afScale, 2);
        kStream.Read(m_pkTransform->m_fRotate);
        kStream.Read(m_pkTransform->m_uMethod);
        kStream.ReadArray(m_pkTransform->m_afCenter, 2);
        m_pkTransform->m_bMatrixOutdated = true;
    }
}

void EnTexturingProperty::Map::StreamSave(EnStream& kStream)
{
    kStream.SaveLinkID(m_spTexture);
    kStream.Write(m_uFlags);
    kStream.Write(m_uMaxAnisotropy);
    kStream.WriteBool(m_pkTransform != nullptr);
    if (m_pkTransform) {
        kStream.WriteArray(m_pkTransform->m_afTranslate, 2);
        kStream.WriteArray(m_pkTransform->m_afScale, 2);
        kStream.Write(m_pkTransform->m_fRotate);
        kStream.Write(m_pkTransform->m_uMethod);
        kStream.WriteArray(m_pkTransform->m_afCenter, 2);
    }
}

bool EnTexturingProperty::Map::IsEqual(const Map& k) const
{
    if (GetKind() != k.GetKind() || m_uFlags != k.m_uFlags || m_uMaxAnisotropy != k.m_uMaxAnisotropy)
        return false;
    if (!m_spTexture || !k.m_spTexture) {
        if (m_spTexture != k.m_spTexture)
            return false;
    } else if (!m_spTexture->IsEqual(k.m_spTexture)) {
        return false;
    }
    if (!m_pkTransform || !k.m_pkTransform)
        return !m_pkTransform && !k.m_pkTransform;
    return *m_pkTransform == *k.m_pkTransform;
}

void EnTexturingProperty::Map::CopyInto(Map& k) const
{
    k.m_uFlags = m_uFlags;
    k.m_uMaxAnisotropy = m_uMaxAnisotropy;
    k.m_spTexture = m_spTexture;
    if (m_pkTransform) {
        k.m_pkTransform = new TextureTransform(*m_pkTransform);
    }
}

EnTexturingProperty::Map* EnTexturingProperty::Map::Copy() const
{
    Map* pk = new Map;
    CopyInto(*pk);
    return pk;
}

void EnTexturingProperty::BumpMap::StreamLoad(EnStream& kStream)
{
    Map::StreamLoad(kStream);
    f32 af[6];
    kStream.ReadArray(af, 6);
    m_fLumaScale = af[0], m_fLumaOffset = af[1], m_fBumpMat00 = af[2], m_fBumpMat01 = af[3], m_fBumpMat10 = af[4],
    m_fBumpMat11 = af[5];
}

void EnTexturingProperty::BumpMap::StreamSave(EnStream& kStream)
{
    Map::StreamSave(kStream);
    const f32 af[6] = {m_fLumaScale, m_fLumaOffset, m_fBumpMat00, m_fBumpMat01, m_fBumpMat10, m_fBumpMat11};
    kStream.WriteArray(af, 6);
}

bool EnTexturingProperty::BumpMap::IsEqual(const Map& k) const
{
    if (!Map::IsEqual(k))
        return false;
    auto& b = static_cast<const BumpMap&>(k);
    return m_fLumaScale == b.m_fLumaScale && m_fLumaOffset == b.m_fLumaOffset && m_fBumpMat00 == b.m_fBumpMat00 &&
           m_fBumpMat01 == b.m_fBumpMat01 && m_fBumpMat10 == b.m_fBumpMat10 && m_fBumpMat11 == b.m_fBumpMat11;
}

EnTexturingProperty::Map* EnTexturingProperty::BumpMap::Copy() const
{
    BumpMap* pk = new BumpMap;
    CopyInto(*pk);
    pk->m_fLumaScale = m_fLumaScale, pk->m_fLumaOffset = m_fLumaOffset, pk->m_fBumpMat00 = m_fBumpMat00;
    pk->m_fBumpMat01 = m_fBumpMat01, pk->m_fBumpMat10 = m_fBumpMat10, pk->m_fBumpMat11 = m_fBumpMat11;
    return pk;
}

void EnTexturingProperty::ParallaxMap::StreamLoad(EnStream& kStream)
{
    Map::StreamLoad(kStream);
    kStream.Read(m_fOffset);
}

void EnTexturingProperty::ParallaxMap::StreamSave(EnStream& kStream)
{
    Map::StreamSave(kStream);
    kStream.Write(m_fOffset);
}

bool EnTexturingProperty::ParallaxMap::IsEqual(const Map& k) const
{
    return Map::IsEqual(k) && m_fOffset == static_cast<const ParallaxMap&>(k).m_fOffset;
}

EnTexturingProperty::Map* EnTexturingProperty::ParallaxMap::Copy() const
{
    ParallaxMap* pk = new ParallaxMap;
    CopyInto(*pk);
    pk->m_fOffset = m_fOffset;
    return pk;
}

void EnTexturingProperty::ShaderMap::StreamLoad(EnStream& kStream)
{
    Map::StreamLoad(kStream);
    kStream.Read(m_uID);
}

void EnTexturingProperty::ShaderMap::StreamSave(EnStream& kStream)
{
    Map::StreamSave(kStream);
    kStream.Write(m_uID);
}

bool EnTexturingProperty::ShaderMap::IsEqual(const Map& k) const
{
    return Map::IsEqual(k) && m_uID == static_cast<const ShaderMap&>(k).m_uID;
}

EnTexturingProperty::Map* EnTexturingProperty::ShaderMap::Copy() const
{
    ShaderMap* pk = new ShaderMap;
    CopyInto(*pk);
    pk->m_uID = m_uID;
    return pk;
}

//-----------------------------------------------------------------------------
// the property
//-----------------------------------------------------------------------------

EnObject* EnTexturingProperty::CreateObject(const char* const*, u32)
{
    return new EnTexturingProperty;
}

EnTexturingProperty::EnTexturingProperty() : m_kMaps(DECAL_BASE + 1, 1)
{
}

EnTexturingProperty::~EnTexturingProperty()
{
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i)
        delete m_kMaps.GetAt(i);
    if (m_pkShaderMaps) {
        for (u32 i = 0; i < m_pkShaderMaps->GetSize(); ++i)
            delete m_pkShaderMaps->GetAt(i);
        EnDelete(m_pkShaderMaps);
    }
}

const char* EnTexturingProperty::GetMapNameFromIndex(u32 uIndex)
{
    if (uIndex >= INDEX_MAX)
        return nullptr;
    return s_bMapNames ? s_akMapNames[uIndex].GetString() : MAP_NAMES[uIndex];
}

bool EnTexturingProperty::GetMapIndexFromName(const char* pcName, u32& uIndex)
{
    if (!pcName)
        return false;
    for (u32 i = 0; i < INDEX_MAX; ++i)
        if (strcasecmp(pcName, MAP_NAMES[i]) == 0) {
            uIndex = i;
            return true;
        }
    return false;
}

const char* EnTexturingProperty::GetClampModeName(u32 uClamp)
{
    return uClamp < 4 ? CLAMP_NAMES[uClamp] : nullptr;
}

const char* EnTexturingProperty::GetFilterModeName(u32 uFilter)
{
    return uFilter < 7 ? FILTER_NAMES[uFilter] : nullptr;
}

void EnTexturingProperty::InitMapNames()
{
    if (s_bMapNames)
        return;
    s_bMapNames = true;
    for (u32 i = 0; i < INDEX_MAX; ++i)
        s_akMapNames[i] = MAP_NAMES[i];
}

void EnTexturingProperty::ShutdownMapNames()
{
    for (EnFixedString& k : s_akMapNames)
        k.Release();
    s_bMapNames = false;
}

bool EnTexturingProperty::GrowTo(u32 uSlot)
{
    if (uSlot < m_kMaps.GetCapacity())
        return true;
    if (uSlot + m_kMaps.GetGrowBy() > EN_ARRAY_MAX_CAPACITY) {
        ZR_LOG_ERROR("EnTexturingProperty: map slot %u is beyond the array's reach\n", uSlot);
        return false;
    }
    m_kMaps.SetSize(uSlot + m_kMaps.GetGrowBy());
    return true;
}

void EnTexturingProperty::RecomputeMultiTexture(bool bJustStoredNonNull)
{
    bool bAny = bJustStoredNonNull;
    for (u32 i = 1; !bAny && i < m_kMaps.GetSize(); ++i)
        bAny = m_kMaps.GetAt(i) != nullptr;
    m_uFlags = u16(bAny ? (m_uFlags | 1) : (m_uFlags & ~1));
}

void EnTexturingProperty::SetMap(u32 uIndex, Map* pkMap)
{
    if (uIndex >= DECAL_BASE) {
        SetDecalMap(uIndex - DECAL_BASE, pkMap);
        return;
    }
    delete m_kMaps.GetAt(uIndex);
    if (uIndex < m_kMaps.GetSize() || pkMap)
        m_kMaps.SetAt(uIndex, pkMap);
    if (uIndex != BASE_INDEX)
        RecomputeMultiTexture(pkMap != nullptr);
}

void EnTexturingProperty::SetDecalMap(u32 uDecal, Map* pkMap)
{
    u32 uSlot = uDecal + DECAL_BASE;
    if (uSlot < m_kMaps.GetSize()) {
        Map* pkOld = m_kMaps.GetAt(uSlot);
        if (!pkOld && pkMap)
            SetDecalCount(GetDecalCount() + 1);
        else if (pkOld && !pkMap)
            SetDecalCount(GetDecalCount() - 1);
        delete pkOld;
        m_kMaps.SetAt(uSlot, pkMap);
    } else if (pkMap) {
        if (!GrowTo(uSlot)) {
            delete pkMap;
            return;
        }
        m_kMaps.SetAt(uSlot, pkMap);
        SetDecalCount(GetDecalCount() + 1);
    }
    RecomputeMultiTexture(pkMap != nullptr);
}

void EnTexturingProperty::SetShaderMap(u32 uIndex, ShaderMap* pkMap)
{
    if (!m_pkShaderMaps)
        m_pkShaderMaps = EnNew<EnPtrArray<ShaderMap>>(0u, 1u);
    if (uIndex < m_pkShaderMaps->GetSize()) {
        delete m_pkShaderMaps->GetAt(uIndex);
        m_pkShaderMaps->SetAt(uIndex, pkMap);
        return;
    }
    if (!pkMap)
        return;
    if (uIndex >= m_pkShaderMaps->GetCapacity()) {
        if (uIndex + 1 > EN_ARRAY_MAX_CAPACITY) {
            delete pkMap;
            return;
        }
        m_pkShaderMaps->SetSize(uIndex + 1);
    }
    m_pkShaderMaps->SetAt(uIndex, pkMap);
}

void EnTexturingProperty::MoveMap(u32 uFrom, u32 uTo)
{
    Map* pk = m_kMaps.GetAt(uFrom);
    if (uFrom < m_kMaps.GetSize())
        m_kMaps.SetAt(uFrom, nullptr);
    if (GrowTo(uTo))
        m_kMaps.SetAt(uTo, pk);
    else
        delete pk;
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnTexturingProperty::CreateClone(EnCloningProcess& kProcess)
{
    EnTexturingProperty* pkClone = new EnTexturingProperty;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnTexturingProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnTexturingProperty*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_kMaps.SetSize(m_kMaps.GetCapacity());
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i)
        pk->m_kMaps.SetAt(i, m_kMaps.GetAt(i) ? m_kMaps.GetAt(i)->Copy() : nullptr);
    for (u32 i = 0; i < GetShaderMapCount(); ++i)
        if (ShaderMap* pkMap = GetShaderMap(i))
            pk->SetShaderMap(i, static_cast<ShaderMap*>(pkMap->Copy()));
}

void EnTexturingProperty::ProcessClone(EnCloningProcess& kProcess)
{
    EnObjectNET::ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnTexturingProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    const u32 V = kStream.GetFileVersion();
    if (V > EnStreamVersion(20, 1, 0, 1)) {
        kStream.Read(m_uFlags);
        m_uFlags &= u16(~0xFF0);
    } else {
        u32 uApply = 2;
        kStream.Read(uApply);
        if (uApply == 3 || uApply == 4)
            uApply = 2;
        SetApplyMode(uApply);
    }
    u32 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckCount16(uCount, "texture map count"))
        return;
    u32 uCapacity = uCount;
    if (V < EnStreamVersion(20, 2, 0, 5) && uCount > 6)
        uCapacity = uCount + 2;
    if (uCapacity > EN_ARRAY_MAX_CAPACITY) {
        kStream.SetDamaged("texture map count does not fit 16 bits");
        return;
    }
    if (uCapacity > m_kMaps.GetCapacity())
        m_kMaps.SetSize(uCapacity);
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i) {
        if (!kStream.ReadBool())
            continue;
        Map* pkMap;
        if (i == BUMP_INDEX)
            pkMap = new BumpMap;
        else if (i == PARALLAX_INDEX && V >= EnStreamVersion(20, 2, 0, 5))
            pkMap = new ParallaxMap;
        else
            pkMap = new Map;
        pkMap->StreamLoad(kStream);
        delete m_kMaps.GetAt(i);
        m_kMaps.SetAt(i, pkMap);
    }
    u32 uShaders = 0;
    kStream.Read(uShaders);
    if (!kStream.CheckCount16(uShaders, "shader map count"))
        return;
    for (u32 i = 0; i < uShaders && !kStream.HasFailed(); ++i) {
        if (!kStream.ReadBool())
            continue;
        ShaderMap* pkMap = new ShaderMap;
        pkMap->StreamLoad(kStream);
        SetShaderMap(i, pkMap);
    }
    RecomputeMultiTexture(false);
}

void EnTexturingProperty::StreamLink(EnStream& kStream)
{
    EnObjectNET::StreamLink(kStream);
    // Only textures: a damaged file naming a node here would make the graph hold itself.
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i)
        if (Map* pkMap = m_kMaps.GetAt(i))
            pkMap->m_spTexture = EnObject::IsKindOf(&EnClassRecords::EnTexture, kStream.ResolveLinkID());
    for (u32 i = 0; i < GetShaderMapCount(); ++i)
        if (ShaderMap* pkMap = GetShaderMap(i))
            pkMap->m_spTexture = EnObject::IsKindOf(&EnClassRecords::EnTexture, kStream.ResolveLinkID());

    if (kStream.GetFileVersion() < EnStreamVersion(20, 2, 0, 5)) {
        // Older files kept their first two decals in the normal and parallax slots.
        bool b6 = GetMap(NORMAL_INDEX) != nullptr, b7 = GetMap(PARALLAX_INDEX) != nullptr;
        u32 uLast = m_kMaps.GetSize();
        bool bBeyond = false;
        for (u32 i = DECAL_BASE; i < uLast; ++i)
            bBeyond = bBeyond || GetMap(i) != nullptr;
        u32 uShift = b6 && b7 ? 2 : (b6 ? 1 : (b7 && bBeyond ? 2 : 0));
        if (uShift && bBeyond)
            for (u32 i = uLast; i-- > DECAL_BASE;)
                if (GetMap(i))
                    MoveMap(i, i + uShift);
        if (b6)
            MoveMap(NORMAL_INDEX, DECAL_BASE);
        if (b7)
            MoveMap(PARALLAX_INDEX, DECAL_BASE + 1);
    }
    u32 uDecals = 0;
    for (u32 i = DECAL_BASE; i < m_kMaps.GetSize(); ++i)
        if (GetMap(i))
            ++uDecals;
    SetDecalCount(uDecals);
    RecomputeMultiTexture(false);
}

bool EnTexturingProperty::RegisterStreamables(EnStream& kStream)
{
    if (!EnObjectNET::RegisterStreamables(kStream))
        return false;
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i)
        if (Map* pkMap = m_kMaps.GetAt(i); pkMap && pkMap->m_spTexture)
            pkMap->m_spTexture->RegisterStreamables(kStream);
    for (u32 i = 0; i < GetShaderMapCount(); ++i)
        if (ShaderMap* pkMap = GetShaderMap(i); pkMap && pkMap->m_spTexture)
            pkMap->m_spTexture->RegisterStreamables(kStream);
    return true;
}

void EnTexturingProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(u32(m_kMaps.GetSize()));
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i) {
        Map* pkMap = m_kMaps.GetAt(i);
        kStream.WriteBool(pkMap != nullptr);
        if (pkMap)
            pkMap->StreamSave(kStream);
    }
    kStream.Write(GetShaderMapCount());
    for (u32 i = 0; i < GetShaderMapCount(); ++i) {
        ShaderMap* pkMap = GetShaderMap(i);
        kStream.WriteBool(pkMap != nullptr);
        if (pkMap)
            pkMap->StreamSave(kStream);
    }
}

bool EnTexturingProperty::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTexturingProperty*>(pkOther);
    if (m_uFlags != pk->m_uFlags || m_kMaps.GetSize() != pk->m_kMaps.GetSize() || GetShaderMapCount() != pk->GetShaderMapCount())
        return false;
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i) {
        Map* a = m_kMaps.GetAt(i);
        Map* b = pk->m_kMaps.GetAt(i);
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(*b)))
            return false;
    }
    for (u32 i = 0; i < GetShaderMapCount(); ++i) {
        ShaderMap* a = GetShaderMap(i);
        ShaderMap* b = pk->GetShaderMap(i);
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(*b)))
            return false;
    }
    return true;
}

void EnTexturingProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const LABELS[] = {"MultiTexture Base Map",  "MultiTexture Dark Map",   "MultiTexture Detail Map",
                                         "MultiTexture Gloss Map", "MultiTexture Glow Map",   "MultiTexture Bump Map",
                                         "MultiTexture Normal Map", "MultiTexture Parallax Map"};
    EnViewerStringArray& k = *pkStrings;
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(k, EnViewerTitleString("EnTexturingProperty"));
    auto MapLines = [&k](const Map& kMap) {
        EnAppendViewerString(k, EnViewerStringPointer("m_spTexture ", kMap.m_spTexture));
        u32 uClamp = kMap.GetClampMode(), uFilter = kMap.GetFilterMode();
        EnAppendViewerString(k, EnViewerStringEnum("Clamp Mode ", uClamp < 4 ? CLAMP_NAMES[uClamp] : nullptr));
        EnAppendViewerString(k, EnViewerStringEnum("Filter Mode", uFilter < 7 ? FILTER_NAMES[uFilter] : nullptr));
        EnAppendViewerString(k, EnViewerStringUInt("Texture Coord Index ", kMap.GetCoordSet()));
    };
    for (u32 i = 0; i < m_kMaps.GetSize(); ++i) {
        Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap)
            continue;
        if (i < DECAL_BASE) {
            EnAppendViewerString(k, EnViewerStringUInt(LABELS[i], i));
        } else {
            char acLabel[48];
            std::snprintf(acLabel, sizeof acLabel, "MultiTexture Decal Map %u", i - DECAL_BASE);
            EnAppendViewerString(k, EnViewerStringUInt(acLabel, i));
        }
        if (pkMap->GetKind() == Map::BUMP) {
            auto* b = static_cast<BumpMap*>(pkMap);
            EnAppendViewerString(k, EnViewerStringFloat("m_fLumaScale", b->m_fLumaScale));
            EnAppendViewerString(k, EnViewerStringFloat("m_fLumaOffset", b->m_fLumaOffset));
            EnAppendViewerString(k, EnViewerStringFloat("m_fBumpMat00", b->m_fBumpMat00));
            EnAppendViewerString(k, EnViewerStringFloat("m_fBumpMat01", b->m_fBumpMat01));
            EnAppendViewerString(k, EnViewerStringFloat("m_fBumpMat10", b->m_fBumpMat10));
            EnAppendViewerString(k, EnViewerStringFloat("m_fBumpMat11", b->m_fBumpMat11));
        } else if (pkMap->GetKind() == Map::PARALLAX) {
            EnAppendViewerString(k, EnViewerStringFloat("m_fParallaxOffset", static_cast<ParallaxMap*>(pkMap)->m_fOffset));
        }
        MapLines(*pkMap);
    }
    for (u32 i = 0; i < GetShaderMapCount(); ++i)
        if (ShaderMap* pkMap = GetShaderMap(i)) {
            EnAppendViewerString(k, EnViewerStringUInt("Shader Map", i));
            EnAppendViewerString(k, EnViewerStringUInt("m_uiID", pkMap->m_uID));
            MapLines(*pkMap);
        }
}
