// EnTextureEffect: the texture-type names, the world projection, and the stream, clone and viewer steps.
#include "engine/main/EnTextureEffect.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
const char* const TYPE_TEXTS[] = {"ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap"};
const char* const TYPE_VIEWER_NAMES[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
const char* const COORD_VIEWER_NAMES[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP",
                                          "DIFFUSE_CUBE_MAP"};
EnFixedString s_akTypeNames[EnTextureEffect::TEXTURE_TYPE_MAX];

// Files store the maximum anisotropy from this version on.
constexpr u32 FIRST_WITH_ANISOTROPY = EnStreamVersion(20, 5, 0, 4);
// Files before this version end with two values that are read and dropped.
constexpr u32 FIRST_WITHOUT_TRAILER = EnStreamVersion(10, 3, 0, 4);

void ReadPlane(EnStream& kStream, EnPlane& k)
{
    kStream.ReadPoint3(k.m_kNormal);
    kStream.Read(k.m_fConstant);
}

void WritePlane(EnStream& kStream, const EnPlane& k)
{
    kStream.WritePoint3(k.m_kNormal);
    kStream.Write(k.m_fConstant);
}
} // namespace

EnTextureEffect::EnTextureEffect()
{
    SetEffectType(EFFECT_TYPE);
}

void EnTextureEffect::InitTextureTypeNames()
{
    for (u32 i = 0; i < TEXTURE_TYPE_MAX; ++i)
        s_akTypeNames[i] = TYPE_TEXTS[i];
}

void EnTextureEffect::ShutdownTextureTypeNames()
{
    for (EnFixedString& k : s_akTypeNames)
        k.Release();
}

const EnFixedString& EnTextureEffect::GetTextureTypeName(u32 uType)
{
    static const EnFixedString s_kNone;
    return uType < TEXTURE_TYPE_MAX ? s_akTypeNames[uType] : s_kNone;
}

bool EnTextureEffect::GetTextureTypeFromName(const EnFixedString& kName, u32& uType)
{
    if (kName.IsNull())
        return false;
    for (u32 i = 0; i < TEXTURE_TYPE_MAX; ++i) {
        if (kName == s_akTypeNames[i] || kName.EqualsNoCase(TYPE_TEXTS[i])) {
            uType = i;
            return true;
        }
    }
    return false;
}

void EnTextureEffect::UpdateWorldData()
{
    EnDynamicEffect::UpdateWorldData();
    UpdateProjections();
}

void EnTextureEffect::UpdateProjections()
{
    const EnMatrix3& R = GetWorldRotate();
    const EnPoint3& T = GetWorldTranslate();
    const f32 s = GetWorldScale();
    if (m_eCoordMode == SPHERE_MAP) {
        m_kWorldProjTrans = EnPoint3(0.5f, 0.5f, 0.0f);
        const EnPoint3 kThird = R.GetColumn(2) * 0.5f;
        const EnPoint3 kSecond = R.GetColumn(1) * -0.5f;
        m_kWorldProjMat = EnMatrix3(kThird.m_fX, kThird.m_fY, kThird.m_fZ, kSecond.m_fX, kSecond.m_fY, kSecond.m_fZ,
                                    0.0f, 0.0f, 0.0f);
    } else if (m_eCoordMode == SPECULAR_CUBE_MAP || m_eCoordMode == DIFFUSE_CUBE_MAP) {
        m_kWorldProjMat = m_kModelProjMat * R.Transpose();
        m_kWorldProjTrans = EnPoint3(0.0f, 0.0f, 0.0f);
    } else {
        EnMatrix3 M = m_kModelProjMat * R.Transpose();
        const f32 fInvScale = 1.0f / s;
        for (auto& row : M.m_afEntry)
            for (f32& f : row)
                f *= fInvScale;
        m_kWorldProjMat = M;
        m_kWorldProjTrans = m_kModelProjTrans - M * T;
    }
    m_kWorldPlane.m_kNormal = R * m_kModelPlane.m_kNormal;
    m_kWorldPlane.m_fConstant = m_kWorldPlane.m_kNormal.Dot(T) + m_kModelPlane.m_fConstant * s;
    IncRevision();
}

//-----------------------------------------------------------------------------
// stream, clone, comparison, viewer
//-----------------------------------------------------------------------------

EnObject* EnTextureEffect::CreateObject(const char* const*, u32)
{
    return new EnTextureEffect;
}

EnObject* EnTextureEffect::CreateClone(EnCloningProcess& kProcess)
{
    EnTextureEffect* pkClone = new EnTextureEffect;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

// The world projection keeps its defaults until the clone's next world update.
void EnTextureEffect::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnDynamicEffect::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnTextureEffect*>(pkClone);
    pk->m_spTexture = m_spTexture;
    pk->m_kModelProjMat = m_kModelProjMat;
    pk->m_kModelProjTrans = m_kModelProjTrans;
    pk->m_eFilter = m_eFilter;
    pk->m_uMaxAnisotropy = m_uMaxAnisotropy;
    pk->m_eClamp = m_eClamp;
    pk->m_eTextureMode = m_eTextureMode;
    pk->m_eCoordMode = m_eCoordMode;
    pk->m_bPlaneEnable = m_bPlaneEnable;
    pk->m_kModelPlane = m_kModelPlane;
    pk->m_kWorldPlane = m_kWorldPlane;
}

void EnTextureEffect::ProcessClone(EnCloningProcess& kProcess)
{
    EnDynamicEffect::ProcessClone(kProcess);
}

void EnTextureEffect::StreamLoad(EnStream& kStream)
{
    EnDynamicEffect::StreamLoad(kStream);
    const u32 V = kStream.GetFileVersion();
    kStream.ReadMatrix3(m_kModelProjMat);
    kStream.ReadPoint3(m_kModelProjTrans);
    kStream.Read(m_eFilter);
    m_uMaxAnisotropy = 1;
    if (V >= FIRST_WITH_ANISOTROPY)
        kStream.Read(m_uMaxAnisotropy);
    kStream.Read(m_eClamp);
    kStream.Read(m_eTextureMode);
    kStream.Read(m_eCoordMode);
    kStream.ReadLinkID();
    m_bPlaneEnable = kStream.ReadBool();
    ReadPlane(kStream, m_kModelPlane);
    if (V < FIRST_WITHOUT_TRAILER) {
        u16 uDropped = 0;
        kStream.Read(uDropped);
        kStream.Read(uDropped);
    }
}

void EnTextureEffect::StreamLink(EnStream& kStream)
{
    EnDynamicEffect::StreamLink(kStream);
    m_spTexture = EnObject::IsKindOf(&EnClassRecords::EnTexture, kStream.ResolveLinkID());
}

bool EnTextureEffect::RegisterStreamables(EnStream& kStream)
{
    if (!EnDynamicEffect::RegisterStreamables(kStream))
        return false;
    if (m_spTexture)
        m_spTexture->RegisterStreamables(kStream);
    return true;
}

void EnTextureEffect::StreamSave(EnStream& kStream)
{
    EnDynamicEffect::StreamSave(kStream);
    kStream.WriteMatrix3(m_kModelProjMat);
    kStream.WritePoint3(m_kModelProjTrans);
    kStream.Write(m_eFilter);
    kStream.Write(m_uMaxAnisotropy);
    kStream.Write(m_eClamp);
    kStream.Write(m_eTextureMode);
    kStream.Write(m_eCoordMode);
    kStream.SaveLinkID(m_spTexture);
    kStream.WriteBool(m_bPlaneEnable);
    WritePlane(kStream, m_kModelPlane);
}

// The texture is not compared.
bool EnTextureEffect::IsEqual(EnObject* pkOther)
{
    if (!EnDynamicEffect::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTextureEffect*>(pkOther);
    return pk->m_kModelProjMat == m_kModelProjMat && pk->m_kModelProjTrans == m_kModelProjTrans &&
           pk->m_eFilter == m_eFilter && pk->m_eClamp == m_eClamp && pk->m_eTextureMode == m_eTextureMode &&
           pk->m_eCoordMode == m_eCoordMode && pk->m_bPlaneEnable == m_bPlaneEnable &&
           pk->m_kModelPlane == m_kModelPlane && pk->m_uMaxAnisotropy == m_uMaxAnisotropy;
}

void EnTextureEffect::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    const char* pcType = m_eTextureMode < TEXTURE_TYPE_MAX ? TYPE_VIEWER_NAMES[m_eTextureMode] : nullptr;
    const char* pcCoord = m_eCoordMode < 5 ? COORD_VIEWER_NAMES[m_eCoordMode] : nullptr;
    EnDynamicEffect::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTextureEffect"));
    EnAppendViewerString(*pkStrings, EnViewerStringMatrix3("m_kModelProjMat", m_kModelProjMat));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kModelProjTrans", m_kModelProjTrans));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eTextureMode", pcType));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eFilter", EnTexturingProperty::GetFilterModeName(m_eFilter)));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eClamp", EnTexturingProperty::GetClampModeName(m_eClamp)));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eTextureMode", pcType));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eCoordMode", pcCoord));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bPlaneEnable", m_bPlaneEnable));
    EnAppendViewerString(*pkStrings, EnViewerStringPlane("m_kModelPlane", m_kModelPlane));
}
