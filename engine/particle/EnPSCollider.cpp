// EnPSCollider: the colliders' particle-space updates and their scene-file records.
#include "engine/particle/EnPSCollider.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSpawner.h"

#include "core/ZrLogger.h"

#include <cfloat>
#include <cstring>

namespace
{
void ReadColliderPoint(EnStream& kStream, EnPoint3& k)
{
    kStream.Read(k.m_fX);
    kStream.Read(k.m_fY);
    kStream.Read(k.m_fZ);
}
void WriteColliderPoint(EnStream& kStream, const EnPoint3& k)
{
    kStream.Write(k.m_fX);
    kStream.Write(k.m_fY);
    kStream.Write(k.m_fZ);
}
// The cached transforms start unreachable, so the first update always computes.
EnTransform UnsetTransform()
{
    EnTransform k;
    k.m_kTranslate = EnPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    k.m_fScale = -FLT_MAX;
    return k;
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSCollider
//-----------------------------------------------------------------------------

bool EnPSCollider::Update(EnPSParticleSystem* pkSystem, f32)
{
    auto* pkSpawner = static_cast<EnPSSpawner*>(m_spSpawner.Get());
    m_pkCommon->m_uSpawnerId = pkSpawner && pkSystem ? pkSystem->AddToSpawnerTable(pkSpawner) : NO_SPAWNER;
    return true;
}

EnPSSpawner* EnPSCollider::GetSpawner() const
{
    return static_cast<EnPSSpawner*>(m_spSpawner.Get());
}

void EnPSCollider::SetSpawner(EnPSSpawner* pk)
{
    m_spSpawner = pk;
}

bool EnPSCollider::TransformsMoved(EnPSParticleSystem* pkSystem, EnTransform& kOut)
{
    const EnTransform kObject = m_pkColliderObject ? m_pkColliderObject->GetWorldTransform() : EnTransform();
    const EnTransform kSystem = pkSystem ? pkSystem->GetWorldTransform() : EnTransform();
    if (kObject == m_kColliderWorld && kSystem == m_kSystemWorld)
        return false;
    m_kColliderWorld = kObject;
    m_kSystemWorld = kSystem;
    kOut = EnPSForce::ToParticleSpace(pkSystem, m_pkColliderObject);
    return true;
}

void EnPSCollider::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    m_spSpawner = kStream.ReadLinkedObject();
    if (m_spSpawner && !EnDynamicCast<EnPSSpawner>(m_spSpawner.Get())) {
        ZR_LOG_WARNING("EnPSCollider: the spawner link names a %s; left out\n", m_spSpawner->GetRTTI()->GetName());
        m_spSpawner = nullptr;
    }
    u32 uStored = 0;
    kStream.Read(uStored);
    m_bActive = kStream.ReadBool();
    kStream.Read(m_pkCommon->m_fBounce);
    m_pkCommon->m_uSpawnOnCollide = kStream.ReadBool() ? 1 : 0;
    m_pkCommon->m_uDieOnCollide = kStream.ReadBool() ? 1 : 0;
    // The kind is the class's: a stored kind of the other shape would have made the kernel misread the block.
    if (!kStream.HasFailed() && uStored != m_eType)
        ZR_LOG_WARNING("EnPSCollider: a %s stored the kind %u; it acts as its own kind %u\n", GetRTTI()->GetName(),
                       uStored, m_eType);
}

void EnPSCollider::ReadColliderObject(EnStream& kStream)
{
    m_pkColliderObject = EnPSForce::ReadObjectLink(kStream, "collider object");
    m_spLoadHold = m_pkColliderObject;
}

void EnPSCollider::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    if (!m_spLoadHold)
        return;
    if (m_pkColliderObject && !kStream.IsUnderTopObject(m_pkColliderObject)) {
        ZR_LOG_WARNING("EnPSCollider: the collider object of a %s is in no loaded scene; left out\n",
                       GetRTTI()->GetName());
        m_pkColliderObject = nullptr;
    }
    m_spLoadHold = nullptr;
}

bool EnPSCollider::RegisterStreamables(EnStream& kStream)
{
    // The spawner comes first in the file: the collider's link is resolved at once when loading.
    if (m_spSpawner)
        m_spSpawner->RegisterStreamables(kStream);
    return EnObject::RegisterStreamables(kStream);
}

void EnPSCollider::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveLinkID(m_spSpawner);
    kStream.Write(m_eType);
    kStream.WriteBool(m_bActive);
    kStream.Write(m_pkCommon->m_fBounce);
    kStream.WriteBool(GetSpawnOnCollide());
    kStream.WriteBool(GetDieOnCollide());
}

bool EnPSCollider::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSCollider>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && GetBounce() == pk->GetBounce() &&
           GetSpawnOnCollide() == pk->GetSpawnOnCollide() && GetDieOnCollide() == pk->GetDieOnCollide() &&
           (m_spSpawner == nullptr) == (pk->m_spSpawner == nullptr) && m_eType == pk->m_eType &&
           m_bActive == pk->m_bActive && (m_pkColliderObject == nullptr) == (pk->m_pkColliderObject == nullptr);
}

void EnPSCollider::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSCollider"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Bounce", GetBounce()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("SpawnOnCollide", GetSpawnOnCollide()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("DieOnCollide", GetDieOnCollide()));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Spawner", m_spSpawner.Get()));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Type", m_eType == COLLIDER_PLANAR ? "COLLIDER_PLANAR"
                                                                                          : "COLLIDER_SPHERICAL"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Active", m_bActive));
}

void EnPSCollider::CopyMembers(EnPSCollider* pk, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pk, kProcess);
    pk->m_bActive = m_bActive;
    pk->SetBounce(GetBounce());
    pk->SetSpawnOnCollide(GetSpawnOnCollide());
    pk->SetDieOnCollide(GetDieOnCollide());
    pk->m_spSpawner = m_spSpawner;
    pk->m_pkColliderObject = m_pkColliderObject;
}

void EnPSCollider::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    auto* pk = EnDynamicCast<EnPSCollider>(kProcess.FindClone(this));
    if (!pk)
        return;
    if (EnObject* pkSpawner = m_spSpawner ? kProcess.FindClone(m_spSpawner) : nullptr)
        pk->m_spSpawner = pkSpawner;
    if (m_pkColliderObject)
        if (auto* pkObject = EnDynamicCast<EnAVObject>(kProcess.FindClone(m_pkColliderObject)))
            pk->m_pkColliderObject = pkObject;
}

//-----------------------------------------------------------------------------
// EnPSSphericalCollider
//-----------------------------------------------------------------------------

EnPSSphericalCollider::EnPSSphericalCollider(f32 fBounce, bool bSpawn, bool bDie, EnPSSpawner* pkSpawner,
                                             EnAVObject* pkObject, f32 fRadius)
    : EnPSCollider(COLLIDER_SPHERICAL, &m_kData.m_kCommon)
{
    SetBounce(fBounce);
    SetSpawnOnCollide(bSpawn);
    SetDieOnCollide(bDie);
    m_spSpawner = pkSpawner;
    m_pkColliderObject = pkObject;
    if (fRadius >= 0.0f)
        m_kData.m_fRadius = fRadius;
    m_kData.m_fWorldRadius = m_kData.m_fRadius;
    m_kData.m_fSqrWorldRadius = m_kData.m_fRadius * m_kData.m_fRadius;
    m_kColliderWorld = UnsetTransform();
    m_kSystemWorld = UnsetTransform();
}

EnObject* EnPSSphericalCollider::CreateObject(const char* const*, u32)
{
    return new EnPSSphericalCollider;
}

bool EnPSSphericalCollider::Update(EnPSParticleSystem* pkSystem, f32 fTime)
{
    EnPSCollider::Update(pkSystem, fTime);
    EnTransform T;
    if (!m_pkColliderObject || !TransformsMoved(pkSystem, T))
        return true;
    m_kData.m_kWorldCenter = T.m_kTranslate;
    m_kData.m_fWorldRadius = m_kData.m_fRadius * T.m_fScale;
    m_kData.m_fSqrWorldRadius = m_kData.m_fWorldRadius * m_kData.m_fWorldRadius;
    return true;
}

void EnPSSphericalCollider::StreamLoad(EnStream& kStream)
{
    EnPSCollider::StreamLoad(kStream);
    f32 fRadius = m_kData.m_fRadius;
    kStream.Read(fRadius);
    // A negative radius is ignored, as the constructor ignores it.
    if (fRadius >= 0.0f)
        m_kData.m_fRadius = fRadius;
    ReadColliderObject(kStream);
}

void EnPSSphericalCollider::StreamSave(EnStream& kStream)
{
    EnPSCollider::StreamSave(kStream);
    kStream.Write(m_kData.m_fRadius);
    kStream.SaveLinkID(m_pkColliderObject);
}

bool EnPSSphericalCollider::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSphericalCollider>(pkOther);
    return pk && EnPSCollider::IsEqual(pkOther) && m_kData.m_fRadius == pk->m_kData.m_fRadius;
}

void EnPSSphericalCollider::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSCollider::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSphericalCollider"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Collider Object", m_pkColliderObject));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Radius", m_kData.m_fRadius));
}

EnObject* EnPSSphericalCollider::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSSphericalCollider;
    CopyMembers(pk, kProcess);
    pk->m_kData = m_kData;
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSPlanarCollider
//-----------------------------------------------------------------------------

EnPSPlanarCollider::EnPSPlanarCollider(f32 fBounce, bool bSpawn, bool bDie, EnPSSpawner* pkSpawner,
                                       EnAVObject* pkObject, f32 fWidth, f32 fHeight, const EnPoint3& kXAxis,
                                       const EnPoint3& kYAxis)
    : EnPSCollider(COLLIDER_PLANAR, &m_kData.m_kCommon)
{
    SetBounce(fBounce);
    SetSpawnOnCollide(bSpawn);
    SetDieOnCollide(bDie);
    m_spSpawner = pkSpawner;
    m_pkColliderObject = pkObject;
    m_kData.m_fWidth = fWidth;
    m_kData.m_fHeight = fHeight;
    m_kData.m_kXAxis = kXAxis;
    m_kData.m_kYAxis = kYAxis;
    m_kData.m_kWorldXAxis = kXAxis;
    m_kData.m_kWorldYAxis = kYAxis;
    m_kColliderWorld = UnsetTransform();
    m_kSystemWorld = UnsetTransform();
}

EnObject* EnPSPlanarCollider::CreateObject(const char* const*, u32)
{
    return new EnPSPlanarCollider;
}

bool EnPSPlanarCollider::Update(EnPSParticleSystem* pkSystem, f32 fTime)
{
    EnPSCollider::Update(pkSystem, fTime);
    EnPSPlanarColliderData& d = m_kData;
    const bool bComputed = d.m_kNormal != EnPoint3() || d.m_fConstant != 0.0f;
    EnTransform T;
    const bool bMoved = m_pkColliderObject && TransformsMoved(pkSystem, T);
    if (bComputed && !bMoved)
        return true;
    d.m_kWorldOrigin = EnPoint3();
    EnMatrix3 kRotation;
    EnPoint3 kNormal = d.m_kXAxis.Cross(d.m_kYAxis);
    kNormal.Normalize();
    f32 fWidth = d.m_fWidth;
    f32 fHeight = d.m_fHeight;
    if (bMoved) {
        d.m_kWorldOrigin = T.m_kTranslate;
        kRotation = T.m_kRotate;
        kNormal = kRotation * kNormal;
        kNormal.Normalize();
        fWidth *= T.m_fScale;
        fHeight *= T.m_fScale;
    }
    std::memcpy(d.m_afWorldRotation, kRotation.m_afEntry, sizeof d.m_afWorldRotation);
    d.m_fSqrHalfWidth = (fWidth * 0.5f) * (fWidth * 0.5f);
    d.m_fSqrHalfHeight = (fHeight * 0.5f) * (fHeight * 0.5f);
    d.m_kNormal = kNormal;
    d.m_fConstant = kNormal.Dot(d.m_kWorldOrigin);
    d.m_kWorldXAxis = kRotation * d.m_kXAxis;
    d.m_kWorldYAxis = kRotation * d.m_kYAxis;
    return true;
}

void EnPSPlanarCollider::StreamLoad(EnStream& kStream)
{
    EnPSCollider::StreamLoad(kStream);
    kStream.Read(m_kData.m_fWidth);
    kStream.Read(m_kData.m_fHeight);
    ReadColliderPoint(kStream, m_kData.m_kXAxis);
    ReadColliderPoint(kStream, m_kData.m_kYAxis);
    m_kData.m_kWorldXAxis = m_kData.m_kXAxis;
    m_kData.m_kWorldYAxis = m_kData.m_kYAxis;
    ReadColliderObject(kStream);
}

void EnPSPlanarCollider::StreamSave(EnStream& kStream)
{
    EnPSCollider::StreamSave(kStream);
    kStream.Write(m_kData.m_fWidth);
    kStream.Write(m_kData.m_fHeight);
    WriteColliderPoint(kStream, m_kData.m_kXAxis);
    WriteColliderPoint(kStream, m_kData.m_kYAxis);
    kStream.SaveLinkID(m_pkColliderObject);
}

bool EnPSPlanarCollider::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSPlanarCollider>(pkOther);
    return pk && EnPSCollider::IsEqual(pkOther) && m_kData.m_fWidth == pk->m_kData.m_fWidth &&
           m_kData.m_fHeight == pk->m_kData.m_fHeight && m_kData.m_kXAxis == pk->m_kData.m_kXAxis &&
           m_kData.m_kYAxis == pk->m_kData.m_kYAxis;
}

void EnPSPlanarCollider::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSCollider::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSPlanarCollider"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Collider Object", m_pkColliderObject));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Width", m_kData.m_fWidth));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Height", m_kData.m_fHeight));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("XAxis", m_kData.m_kXAxis));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("YAxis", m_kData.m_kYAxis));
}

EnObject* EnPSPlanarCollider::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSPlanarCollider(1.0f, false, false, nullptr, nullptr, m_kData.m_fWidth, m_kData.m_fHeight,
                                      m_kData.m_kXAxis, m_kData.m_kYAxis);
    CopyMembers(pk, kProcess);
    return pk;
}
