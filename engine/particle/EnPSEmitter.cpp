// EnPSEmitter: the emission loop, the volume starts and the emitters' scene-file records.
#include "engine/particle/EnPSEmitter.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"

#include "core/ZrLogger.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
f32 U()
{
    return EnParticleRandom::Library().Unit();
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSEmitter
//-----------------------------------------------------------------------------

u32 EnPSEmitter::EmitParticles(EnPSParticleSystem* pkSystem, f32 fTime, u32 uCount, const f32* pfAges)
{
    if (!pkSystem)
        return 0;
    u32 uMade = 0;
    for (u32 i = 0; i < uCount; ++i) {
        const f32 fAge = pfAges ? pfAges[i] : 0.0f;
        f32 fLife = m_fLifeSpan;
        if (m_fLifeSpanVar != 0.0f)
            fLife += (U() - 0.5f) * m_fLifeSpanVar;
        if (fLife < fAge)
            continue;
        f32 fSpeed = m_fSpeed;
        if (m_fSpeedVar != 0.0f)
            fSpeed += (U() - 0.5f) * m_fSpeedVar;
        f32 fDecl = m_fDeclination;
        if (m_fDeclinationVar != 0.0f)
            fDecl += (2.0f * U() - 1.0f) * m_fDeclinationVar;
        EnPoint3 kDir(0.0f, 0.0f, 1.0f);
        if (fDecl != 0.0f) {
            f32 fPhi = m_fPlanarAngle;
            if (m_fPlanarAngleVar != 0.0f)
                fPhi += (2.0f * U() - 1.0f) * m_fPlanarAngleVar;
            const f32 fSinPhi = fPhi == 0.0f ? 0.0f : std::sin(fPhi);
            const f32 fCosPhi = fPhi == 0.0f ? 1.0f : std::cos(fPhi);
            kDir = EnPoint3(std::sin(fDecl) * fCosPhi, std::sin(fDecl) * fSinPhi, std::cos(fDecl));
        }
        EnPoint3 kVelocity = kDir * fSpeed;
        EnPoint3 kPosition;
        if (!ComputeParticleStart(pkSystem, kPosition, kVelocity))
            continue;
        const u32 uIndex = pkSystem->ReserveParticle();
        if (uIndex == EnPSParticleSystem::FULL)
            break;
        // The age is kept as of the particle's last update (its birth): the final step adds the time since.
        pkSystem->GetAges()[uIndex] = 0.0f;
        pkSystem->GetLifeSpans()[uIndex] = fLife;
        pkSystem->GetFlags()[uIndex] = 0;
        std::memcpy(pkSystem->GetPositions() + 3 * uIndex, &kPosition, 12);
        std::memcpy(pkSystem->GetVelocities() + 3 * uIndex, &kVelocity, 12);
        if (u8* pu = pkSystem->GetColors())
            std::memcpy(pu + 4 * uIndex, m_auColor, 4);
        f32 fRadius = m_fRadius;
        if (m_fRadiusVar != 0.0f)
            fRadius += (2.0f * U() - 1.0f) * m_fRadiusVar;
        pkSystem->GetRadii()[uIndex] = fRadius;
        pkSystem->GetSizes()[uIndex] = 1.0f;
        pkSystem->GetLastUpdates()[uIndex] = fTime - fAge;
        if (pkSystem->HasRotations()) {
            f32 fAngle = m_fRotAngle;
            if (m_fRotAngleVar != 0.0f)
                fAngle += (2.0f * U() - 1.0f) * m_fRotAngleVar;
            f32 fRotSpeed = m_fRotSpeed;
            if (m_fRotSpeedVar != 0.0f)
                fRotSpeed += (2.0f * U() - 1.0f) * m_fRotSpeedVar;
            if (m_bRandomRotSpeedSign && U() <= 0.5f)
                fRotSpeed = -fRotSpeed;
            pkSystem->GetRotAngles()[uIndex] = fAngle;
            pkSystem->GetRotSpeeds()[uIndex] = fRotSpeed;
        }
        if (f32* pf = pkSystem->GetRotAxes()) {
            EnPoint3 kAxis = m_kRotAxis;
            if (m_bRandomRotAxis) {
                const f32 z = std::cos(U() * 3.1415927f);
                const f32 s = std::sqrt(1.0f - z * z);
                const f32 fTheta = U() * 6.2831855f;
                kAxis = EnPoint3(s * std::cos(fTheta), s * std::sin(fTheta), z);
            }
            std::memcpy(pf + 3 * uIndex, &kAxis, 12);
        }
        pkSystem->InitializeParticleSize(uIndex);
        ++uMade;
    }
    return uMade;
}

void EnPSEmitter::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadSharedString(m_kName);
    for (f32* pf : {&m_fSpeed, &m_fSpeedVar, &m_fDeclination, &m_fDeclinationVar, &m_fPlanarAngle,
                    &m_fPlanarAngleVar})
        kStream.Read(*pf);
    kStream.ReadArray(m_auColor, 4);
    for (f32* pf : {&m_fRadius, &m_fRadiusVar, &m_fLifeSpan, &m_fLifeSpanVar, &m_fRotAngle, &m_fRotAngleVar,
                    &m_fRotSpeed, &m_fRotSpeedVar})
        kStream.Read(*pf);
    kStream.Read(m_kRotAxis.m_fX);
    kStream.Read(m_kRotAxis.m_fY);
    kStream.Read(m_kRotAxis.m_fZ);
    m_bRandomRotSpeedSign = kStream.ReadBool();
    m_bRandomRotAxis = kStream.ReadBool();
}

bool EnPSEmitter::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void EnPSEmitter::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
    for (f32 f : {m_fSpeed, m_fSpeedVar, m_fDeclination, m_fDeclinationVar, m_fPlanarAngle, m_fPlanarAngleVar})
        kStream.Write(f);
    for (u8 c : m_auColor)
        kStream.Write(c);
    for (f32 f : {m_fRadius, m_fRadiusVar, m_fLifeSpan, m_fLifeSpanVar, m_fRotAngle, m_fRotAngleVar, m_fRotSpeed,
                  m_fRotSpeedVar})
        kStream.Write(f);
    kStream.Write(m_kRotAxis.m_fX);
    kStream.Write(m_kRotAxis.m_fY);
    kStream.Write(m_kRotAxis.m_fZ);
    kStream.WriteBool(m_bRandomRotSpeedSign);
    kStream.WriteBool(m_bRandomRotAxis);
}

bool EnPSEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSEmitter>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && m_kName == pk->m_kName && m_fSpeed == pk->m_fSpeed &&
           m_fSpeedVar == pk->m_fSpeedVar && m_fDeclination == pk->m_fDeclination &&
           m_fDeclinationVar == pk->m_fDeclinationVar && m_fPlanarAngle == pk->m_fPlanarAngle &&
           m_fPlanarAngleVar == pk->m_fPlanarAngleVar && std::memcmp(m_auColor, pk->m_auColor, 4) == 0 &&
           m_fRadius == pk->m_fRadius && m_fRadiusVar == pk->m_fRadiusVar && m_fLifeSpan == pk->m_fLifeSpan &&
           m_fLifeSpanVar == pk->m_fLifeSpanVar && m_fRotAngle == pk->m_fRotAngle &&
           m_fRotAngleVar == pk->m_fRotAngleVar && m_fRotSpeed == pk->m_fRotSpeed &&
           m_fRotSpeedVar == pk->m_fRotSpeedVar && m_kRotAxis == pk->m_kRotAxis &&
           m_bRandomRotSpeedSign == pk->m_bRandomRotSpeedSign && m_bRandomRotAxis == pk->m_bRandomRotAxis;
}

void EnPSEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Name", m_kName.IsNull() ? nullptr : m_kName.GetString()));
    const struct
    {
        const char* m_pcLabel;
        f32 m_f;
    } FIRST[] = {{"Speed", m_fSpeed},
                 {"SpeedVar", m_fSpeedVar},
                 {"Declination", m_fDeclination},
                 {"DeclinationVar", m_fDeclinationVar},
                 {"PlanarAngle", m_fPlanarAngle},
                 {"PlanarAngleVar", m_fPlanarAngleVar}};
    for (const auto& k : FIRST)
        EnAppendViewerString(*pkStrings, EnViewerStringFloat(k.m_pcLabel, k.m_f));
    char acColor[64];
    std::snprintf(acColor, sizeof acColor, "%s = (%3d, %3d, %3d, %3d)", "Color", m_auColor[0], m_auColor[1],
                  m_auColor[2], m_auColor[3]);
    EnAppendViewerString(*pkStrings, EnViewerPlainString(acColor));
    const struct
    {
        const char* m_pcLabel;
        f32 m_f;
    } SECOND[] = {{"Radius", m_fRadius},       {"RasiusVar", m_fRadiusVar},     {"LifeSpan", m_fLifeSpan},
                  {"LifeSpanVar", m_fLifeSpanVar}, {"RotAngle", m_fRotAngle},   {"RotAngleVar", m_fRotAngleVar},
                  {"RotSpeed", m_fRotSpeed},   {"RotSpeedVar", m_fRotSpeedVar}};
    for (const auto& k : SECOND)
        EnAppendViewerString(*pkStrings, EnViewerStringFloat(k.m_pcLabel, k.m_f));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("RandomRotSpeedSign", m_bRandomRotSpeedSign));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("RotAxis", m_kRotAxis));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("RandomRotAxis", m_bRandomRotAxis));
}

void EnPSEmitter::CopyEmitterMembers(EnPSEmitter* pk) const
{
    pk->m_kName = m_kName;
    pk->m_fSpeed = m_fSpeed;
    pk->m_fSpeedVar = m_fSpeedVar;
    pk->m_fDeclination = m_fDeclination;
    pk->m_fDeclinationVar = m_fDeclinationVar;
    pk->m_fPlanarAngle = m_fPlanarAngle;
    pk->m_fPlanarAngleVar = m_fPlanarAngleVar;
    std::memcpy(pk->m_auColor, m_auColor, 4);
    pk->m_fRadius = m_fRadius;
    pk->m_fRadiusVar = m_fRadiusVar;
    pk->m_fLifeSpan = m_fLifeSpan;
    pk->m_fLifeSpanVar = m_fLifeSpanVar;
    pk->m_fRotAngle = m_fRotAngle;
    pk->m_fRotAngleVar = m_fRotAngleVar;
    pk->m_fRotSpeed = m_fRotSpeed;
    pk->m_fRotSpeedVar = m_fRotSpeedVar;
    pk->m_kRotAxis = m_kRotAxis;
    pk->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
    pk->m_bRandomRotAxis = m_bRandomRotAxis;
}

//-----------------------------------------------------------------------------
// EnPSVolumeEmitter
//-----------------------------------------------------------------------------

bool EnPSVolumeEmitter::ComputeParticleStart(EnPSParticleSystem* pkSystem, EnPoint3& kPosition,
                                             EnPoint3& kVelocity)
{
    EnTransform kE;
    if (m_pkEmitterObject)
        kE = EnPSForce::ToParticleSpace(pkSystem, m_pkEmitterObject);
    return ComputeVolumeStart(kE, kPosition, kVelocity);
}

void EnPSVolumeEmitter::Place(const EnTransform& kE, const EnPoint3& p, EnPoint3& kPosition, EnPoint3& kVelocity)
{
    kPosition = kE.TransformPoint(p);
    kVelocity = kE.m_kRotate * kVelocity;
}

void EnPSVolumeEmitter::StreamLoad(EnStream& kStream)
{
    EnPSEmitter::StreamLoad(kStream);
    m_pkEmitterObject = EnPSForce::ReadObjectLink(kStream, "emitter object");
    m_spLoadHold = m_pkEmitterObject;
}

void EnPSVolumeEmitter::PostLinkObject(EnStream& kStream)
{
    EnPSEmitter::PostLinkObject(kStream);
    if (!m_spLoadHold)
        return;
    if (m_pkEmitterObject && !kStream.IsUnderTopObject(m_pkEmitterObject)) {
        ZR_LOG_WARNING("EnPSVolumeEmitter: the emitter object is in no loaded scene; left out\n");
        m_pkEmitterObject = nullptr;
    }
    m_spLoadHold = nullptr;
}

void EnPSVolumeEmitter::StreamSave(EnStream& kStream)
{
    EnPSEmitter::StreamSave(kStream);
    kStream.SaveLinkID(m_pkEmitterObject);
}

bool EnPSVolumeEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSVolumeEmitter>(pkOther);
    return pk && EnPSEmitter::IsEqual(pkOther) &&
           (m_pkEmitterObject == nullptr) == (pk->m_pkEmitterObject == nullptr);
}

void EnPSVolumeEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSEmitter::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSVolumeEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Emitter Object", m_pkEmitterObject));
}

void EnPSVolumeEmitter::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSEmitter::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnPSVolumeEmitter>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    auto* pkObject = m_pkEmitterObject ? EnDynamicCast<EnAVObject>(kProcess.FindClone(m_pkEmitterObject)) : nullptr;
    pkClone->m_pkEmitterObject = pkObject ? pkObject : m_pkEmitterObject;
}

//-----------------------------------------------------------------------------
// the volumes
//-----------------------------------------------------------------------------

EnObject* EnPSBoxEmitter::CreateObject(const char* const*, u32)
{
    return new EnPSBoxEmitter;
}

bool EnPSBoxEmitter::ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity)
{
    EnPoint3 p;
    if (m_fWidth != 0.0f)
        p.m_fX = (U() - 0.5f) * m_fWidth;
    if (m_fHeight != 0.0f)
        p.m_fY = (U() - 0.5f) * m_fHeight;
    if (m_fDepth != 0.0f)
        p.m_fZ = (U() - 0.5f) * m_fDepth;
    Place(kE, p, kPosition, kVelocity);
    return true;
}

void EnPSBoxEmitter::StreamLoad(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamLoad(kStream);
    kStream.Read(m_fWidth);
    kStream.Read(m_fHeight);
    kStream.Read(m_fDepth);
}

void EnPSBoxEmitter::StreamSave(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamSave(kStream);
    kStream.Write(m_fWidth);
    kStream.Write(m_fHeight);
    kStream.Write(m_fDepth);
}

bool EnPSBoxEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSBoxEmitter>(pkOther);
    return pk && EnPSVolumeEmitter::IsEqual(pkOther) && m_fWidth == pk->m_fWidth && m_fHeight == pk->m_fHeight &&
           m_fDepth == pk->m_fDepth;
}

void EnPSBoxEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSVolumeEmitter::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSBoxEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Emitter Width", m_fWidth));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Emitter Height", m_fHeight));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Emitter Depth", m_fDepth));
}

EnObject* EnPSBoxEmitter::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSBoxEmitter;
    EnObject::CopyMembers(pk, kProcess);
    CopyEmitterMembers(pk);
    pk->m_pkEmitterObject = m_pkEmitterObject;
    pk->m_fWidth = m_fWidth;
    pk->m_fHeight = m_fHeight;
    pk->m_fDepth = m_fDepth;
    return pk;
}

EnObject* EnPSCylinderEmitter::CreateObject(const char* const*, u32)
{
    return new EnPSCylinderEmitter;
}

bool EnPSCylinderEmitter::ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity)
{
    EnPoint3 p;
    if (m_fEmitterRadius != 0.0f) {
        const f32 r = U() * m_fEmitterRadius;
        const f32 fTheta = U() * 6.2831855f;
        p.m_fX = r * std::cos(fTheta);
        p.m_fY = r * std::sin(fTheta);
    }
    if (m_fHeight != 0.0f)
        p.m_fZ = (U() - 0.5f) * m_fHeight;
    Place(kE, p, kPosition, kVelocity);
    return true;
}

void EnPSCylinderEmitter::StreamLoad(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamLoad(kStream);
    kStream.Read(m_fEmitterRadius);
    kStream.Read(m_fHeight);
}

void EnPSCylinderEmitter::StreamSave(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamSave(kStream);
    kStream.Write(m_fEmitterRadius);
    kStream.Write(m_fHeight);
}

bool EnPSCylinderEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSCylinderEmitter>(pkOther);
    return pk && EnPSVolumeEmitter::IsEqual(pkOther) && m_fEmitterRadius == pk->m_fEmitterRadius &&
           m_fHeight == pk->m_fHeight;
}

void EnPSCylinderEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSVolumeEmitter::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSCylinderEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Emitter Radius", m_fEmitterRadius));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Emitter Height", m_fHeight));
}

EnObject* EnPSCylinderEmitter::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSCylinderEmitter;
    EnObject::CopyMembers(pk, kProcess);
    CopyEmitterMembers(pk);
    pk->m_pkEmitterObject = m_pkEmitterObject;
    pk->m_fEmitterRadius = m_fEmitterRadius;
    pk->m_fHeight = m_fHeight;
    return pk;
}

EnObject* EnPSSphereEmitter::CreateObject(const char* const*, u32)
{
    return new EnPSSphereEmitter;
}

bool EnPSSphereEmitter::ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity)
{
    EnPoint3 p;
    if (m_fEmitterRadius != 0.0f) {
        const f32 r = U() * m_fEmitterRadius;
        const f32 fTheta = U() * 6.2831855f;
        const f32 fPsi = U() * 6.2831855f;
        p = EnPoint3(r * std::sin(fPsi) * std::cos(fTheta), r * std::sin(fPsi) * std::sin(fTheta),
                     r * std::cos(fPsi));
    }
    Place(kE, p, kPosition, kVelocity);
    return true;
}

void EnPSSphereEmitter::StreamLoad(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamLoad(kStream);
    kStream.Read(m_fEmitterRadius);
}

void EnPSSphereEmitter::StreamSave(EnStream& kStream)
{
    EnPSVolumeEmitter::StreamSave(kStream);
    kStream.Write(m_fEmitterRadius);
}

bool EnPSSphereEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSphereEmitter>(pkOther);
    return pk && EnPSVolumeEmitter::IsEqual(pkOther) && m_fEmitterRadius == pk->m_fEmitterRadius;
}

void EnPSSphereEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSVolumeEmitter::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSphereEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("EmitterRadius", m_fEmitterRadius));
}

EnObject* EnPSSphereEmitter::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSSphereEmitter;
    EnObject::CopyMembers(pk, kProcess);
    CopyEmitterMembers(pk);
    pk->m_pkEmitterObject = m_pkEmitterObject;
    pk->m_fEmitterRadius = m_fEmitterRadius;
    return pk;
}
