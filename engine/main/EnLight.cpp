// EnLight: stream layouts, equality, cloning, world direction and viewer lines of the lights.
#include "engine/main/EnLight.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>

namespace
{
// Spot lights gained the inner angle after this version.
constexpr u32 LAST_WITHOUT_INNER_ANGLE = EnStreamVersion(20, 2, 0, 4);

f32 DegreesCosine(f32 fDegrees)
{
    return std::cos(fDegrees * 3.1415927f / 180.0f);
}
} // namespace

//-----------------------------------------------------------------------------
// EnLight
//-----------------------------------------------------------------------------

void EnLight::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnDynamicEffect::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnLight*>(pkClone);
    pk->m_fDimmer = m_fDimmer;
    pk->m_kAmb = m_kAmb;
    pk->m_kDiff = m_kDiff;
    pk->m_kSpec = m_kSpec;
}

void EnLight::StreamLoad(EnStream& kStream)
{
    EnDynamicEffect::StreamLoad(kStream);
    kStream.Read(m_fDimmer);
    kStream.ReadColor(m_kAmb);
    kStream.ReadColor(m_kDiff);
    kStream.ReadColor(m_kSpec);
}

void EnLight::StreamLink(EnStream& kStream)
{
    EnDynamicEffect::StreamLink(kStream);
}

bool EnLight::RegisterStreamables(EnStream& kStream)
{
    return EnDynamicEffect::RegisterStreamables(kStream);
}

void EnLight::StreamSave(EnStream& kStream)
{
    EnDynamicEffect::StreamSave(kStream);
    kStream.Write(m_fDimmer);
    kStream.WriteColor(m_kAmb);
    kStream.WriteColor(m_kDiff);
    kStream.WriteColor(m_kSpec);
}

bool EnLight::IsEqual(EnObject* pkOther)
{
    if (!EnDynamicEffect::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnLight*>(pkOther);
    return pk->m_fDimmer == m_fDimmer && pk->m_kAmb == m_kAmb && pk->m_kDiff == m_kDiff && pk->m_kSpec == m_kSpec;
}

void EnLight::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnDynamicEffect::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLight"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fDimmer", m_fDimmer));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_kAmb", m_kAmb));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_kDiff", m_kDiff));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_kSpec", m_kSpec));
}

//-----------------------------------------------------------------------------
// EnAmbientLight
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnAmbientLight, EnLight)

void EnAmbientLight::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnLight::CopyMembers(pkClone, kProcess);
}

void EnAmbientLight::StreamLoad(EnStream& kStream)
{
    EnLight::StreamLoad(kStream);
}

void EnAmbientLight::StreamSave(EnStream& kStream)
{
    EnLight::StreamSave(kStream);
}

bool EnAmbientLight::IsEqual(EnObject* pkOther)
{
    return EnLight::IsEqual(pkOther);
}

void EnAmbientLight::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnLight::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnAmbientLight"));
}

//-----------------------------------------------------------------------------
// EnDirectionalLight
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnDirectionalLight, EnLight)

void EnDirectionalLight::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnLight::CopyMembers(pkClone, kProcess);
    static_cast<EnDirectionalLight*>(pkClone)->m_kWorldDir = m_kWorldDir;
}

void EnDirectionalLight::StreamLoad(EnStream& kStream)
{
    EnLight::StreamLoad(kStream);
}

void EnDirectionalLight::StreamSave(EnStream& kStream)
{
    EnLight::StreamSave(kStream);
}

bool EnDirectionalLight::IsEqual(EnObject* pkOther)
{
    return EnLight::IsEqual(pkOther);
}

void EnDirectionalLight::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnLight::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnDirectionalLight"));
}

void EnDirectionalLight::UpdateWorldData()
{
    EnLight::UpdateWorldData();
    m_kWorldDir = GetWorldRotate().GetColumn(0);
    IncRevision();
}

//-----------------------------------------------------------------------------
// EnPointLight
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnPointLight, EnLight)

void EnPointLight::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnLight::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnPointLight*>(pkClone);
    pk->m_fAtten0 = m_fAtten0;
    pk->m_fAtten1 = m_fAtten1;
    pk->m_fAtten2 = m_fAtten2;
}

void EnPointLight::StreamLoad(EnStream& kStream)
{
    EnLight::StreamLoad(kStream);
    kStream.Read(m_fAtten0);
    kStream.Read(m_fAtten1);
    kStream.Read(m_fAtten2);
}

void EnPointLight::StreamSave(EnStream& kStream)
{
    EnLight::StreamSave(kStream);
    kStream.Write(m_fAtten0);
    kStream.Write(m_fAtten1);
    kStream.Write(m_fAtten2);
}

bool EnPointLight::IsEqual(EnObject* pkOther)
{
    if (!EnLight::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnPointLight*>(pkOther);
    return pk->m_fAtten0 == m_fAtten0 && pk->m_fAtten1 == m_fAtten1 && pk->m_fAtten2 == m_fAtten2;
}

void EnPointLight::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnLight::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPointLight"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fAtten0", m_fAtten0));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fAtten1", m_fAtten1));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fAtten2", m_fAtten2));
}

void EnPointLight::UpdateWorldData()
{
    EnLight::UpdateWorldData();
    IncRevision();
}

//-----------------------------------------------------------------------------
// EnSpotLight
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnSpotLight, EnPointLight)

void EnSpotLight::SetSpotAngle(f32 f)
{
    m_fOuterSpotAngle = f;
    m_fCosOuter = DegreesCosine(f);
    IncRevision();
}

void EnSpotLight::SetInnerSpotAngle(f32 f)
{
    m_fInnerSpotAngle = f;
    m_fCosInner = DegreesCosine(f);
    IncRevision();
}

void EnSpotLight::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnPointLight::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnSpotLight*>(pkClone);
    pk->m_kWorldDir = m_kWorldDir;
    pk->m_fOuterSpotAngle = m_fOuterSpotAngle;
    pk->m_fInnerSpotAngle = m_fInnerSpotAngle;
    pk->m_fSpotExponent = m_fSpotExponent;
    pk->m_fCosOuter = m_fCosOuter;
    pk->m_fCosInner = m_fCosInner;
}

void EnSpotLight::StreamLoad(EnStream& kStream)
{
    EnPointLight::StreamLoad(kStream);
    kStream.Read(m_fOuterSpotAngle);
    if (kStream.GetFileVersion() > LAST_WITHOUT_INNER_ANGLE)
        kStream.Read(m_fInnerSpotAngle);
    kStream.Read(m_fSpotExponent);
    m_fCosOuter = DegreesCosine(m_fOuterSpotAngle);
    m_fCosInner = DegreesCosine(m_fInnerSpotAngle);
    IncRevision(2);
}

void EnSpotLight::StreamSave(EnStream& kStream)
{
    EnPointLight::StreamSave(kStream);
    kStream.Write(m_fOuterSpotAngle);
    kStream.Write(m_fInnerSpotAngle);
    kStream.Write(m_fSpotExponent);
}

bool EnSpotLight::IsEqual(EnObject* pkOther)
{
    if (!EnPointLight::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSpotLight*>(pkOther);
    return pk->m_fOuterSpotAngle == m_fOuterSpotAngle && pk->m_fSpotExponent == m_fSpotExponent &&
           pk->m_fInnerSpotAngle == m_fInnerSpotAngle;
}

void EnSpotLight::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPointLight::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSpotLight"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kWorldDir", m_kWorldDir));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fOuterSpotAngle", m_fOuterSpotAngle));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fInnerSpotAngle", m_fInnerSpotAngle));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fSpotExponent", m_fSpotExponent));
}

void EnSpotLight::UpdateWorldData()
{
    EnPointLight::UpdateWorldData();
    m_kWorldDir = GetWorldRotate().GetColumn(0);
    IncRevision();
}
