// EnPSForce: the forces' particle-space updates and their scene-file records.
#include "engine/particle/EnPSForce.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSParticleSystem.h"

#include "core/ZrLogger.h"

#include <algorithm>
#include <cmath>

namespace
{
void ReadPoint(EnStream& kStream, EnPoint3& k)
{
    kStream.Read(k.m_fX);
    kStream.Read(k.m_fY);
    kStream.Read(k.m_fZ);
}
void WritePoint(EnStream& kStream, const EnPoint3& k)
{
    kStream.Write(k.m_fX);
    kStream.Write(k.m_fY);
    kStream.Write(k.m_fZ);
}
EnPoint3 Unit(EnPoint3 k)
{
    k.Normalize();
    return k;
}
void AddFloat(EnViewerStringArray* pk, const char* pcLabel, f32 f)
{
    EnAppendViewerString(*pk, EnViewerStringFloat(pcLabel, f));
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSForce
//-----------------------------------------------------------------------------

const char* EnPSForce::GetTypeName(u32 uType)
{
    static const char* const NAMES[FORCE_TYPE_COUNT] = {
        "FORCE_BOMB",         "FORCE_DRAG",             "FORCE_AIR_FIELD",    "FORCE_DRAG_FIELD", "FORCE_GRAVITY_FIELD",
        "FORCE_RADIAL_FIELD", "FORCE_TURBULENCE_FIELD", "FORCE_VORTEX_FIELD", "FORCE_GRAVITY"};
    return uType < FORCE_TYPE_COUNT ? NAMES[uType] : nullptr;
}

EnTransform EnPSForce::ToParticleSpace(EnPSParticleSystem* pkSystem, EnAVObject* pkObject)
{
    EnTransform kObject;
    if (pkObject)
        kObject = pkObject->GetWorldTransform();
    if (!pkSystem)
        return kObject;
    return pkSystem->GetWorldTransform().Invert() * kObject;
}

EnAVObject* EnPSForce::ReadObjectLink(EnStream& kStream, const char* pcWhat)
{
    EnObject* pk = kStream.ReadLinkedObject();
    if (!pk)
        return nullptr;
    auto* pkObject = EnDynamicCast<EnAVObject>(pk);
    if (!pkObject)
        ZR_LOG_WARNING("EnPSForce: the %s link names a %s, no scene object; left out\n", pcWhat,
                       pk->GetRTTI()->GetName());
    return pkObject;
}

EnAVObject* EnPSForce::MapClone(EnCloningProcess& kProcess, EnAVObject* pkObject)
{
    auto* pkClone = pkObject ? EnDynamicCast<EnAVObject>(kProcess.FindClone(pkObject)) : nullptr;
    return pkClone ? pkClone : pkObject;
}

void EnPSForce::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadSharedString(m_kName);
    u32 uStored = 0;
    kStream.Read(uStored);
    m_bActive = kStream.ReadBool();
    // The kind is the class's: a stored value of another kind (or none) indexed the kernel's size table wrongly.
    if (!kStream.HasFailed() && uStored != GetOwnType())
        ZR_LOG_WARNING("EnPSForce: a %s stored the kind %u; it acts as %s\n", GetRTTI()->GetName(), uStored,
                       GetTypeName(GetOwnType()));
    m_eType = GetOwnType();
}

EnAVObject* EnPSForce::HoldWhileLoading(EnAVObject* pkObject)
{
    m_spLoadHold = pkObject;
    return pkObject;
}

void EnPSForce::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    if (!m_spLoadHold)
        return;
    EnAVObject** ppk = BoundObjectSlot();
    if (ppk && *ppk && !kStream.IsUnderTopObject(*ppk)) {
        ZR_LOG_WARNING("EnPSForce: the bound object of a %s is in no loaded scene; left out\n", GetRTTI()->GetName());
        *ppk = nullptr;
    }
    m_spLoadHold = nullptr;
}

bool EnPSForce::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void EnPSForce::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
    kStream.Write(GetOwnType());
    kStream.WriteBool(m_bActive);
}

bool EnPSForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSForce>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && m_kName == pk->m_kName && GetOwnType() == pk->GetOwnType() &&
           m_bActive == pk->m_bActive;
}

void EnPSForce::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSForce"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Name", m_kName.IsNull() ? nullptr : m_kName.GetString()));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Type", GetTypeName(m_eType)));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Active", m_bActive));
}

void EnPSForce::CopyMembers(EnPSForce* pk, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pk, kProcess);
    pk->m_kName = m_kName;
    pk->m_eType = GetOwnType();
    pk->m_bActive = m_bActive;
}

//-----------------------------------------------------------------------------
// EnPSGravityForce
//-----------------------------------------------------------------------------

EnObject* EnPSGravityForce::CreateObject(const char* const*, u32)
{
    return new EnPSGravityForce;
}

bool EnPSGravityForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    if (!m_pkObject)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkObject);
    m_kData.m_kPosition = T.m_kTranslate;
    m_kData.m_kUnitAxis = Unit(T.m_kRotate * m_kData.m_kAxis);
    return true;
}

void EnPSGravityForce::StreamLoad(EnStream& kStream)
{
    EnPSForce::StreamLoad(kStream);
    ReadPoint(kStream, m_kData.m_kAxis);
    kStream.Read(m_kData.m_fDecay);
    kStream.Read(m_kData.m_fStrength);
    kStream.Read(m_kData.m_uForceType);
    kStream.Read(m_kData.m_fTurbulence);
    kStream.Read(m_kData.m_fTurbulenceScale);
    m_pkObject = HoldWhileLoading(ReadObjectLink(kStream, "gravity object"));
}

void EnPSGravityForce::StreamSave(EnStream& kStream)
{
    EnPSForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kAxis);
    kStream.Write(m_kData.m_fDecay);
    kStream.Write(m_kData.m_fStrength);
    kStream.Write(m_kData.m_uForceType);
    kStream.Write(m_kData.m_fTurbulence);
    kStream.Write(m_kData.m_fTurbulenceScale);
    kStream.SaveLinkID(m_pkObject);
}

bool EnPSGravityForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSGravityForce>(pkOther);
    return pk && EnPSForce::IsEqual(pkOther) && m_kData.m_kAxis == pk->m_kData.m_kAxis &&
           m_kData.m_fDecay == pk->m_kData.m_fDecay && m_kData.m_fStrength == pk->m_kData.m_fStrength &&
           m_kData.m_uForceType == pk->m_kData.m_uForceType && m_kData.m_fTurbulence == pk->m_kData.m_fTurbulence &&
           m_kData.m_fTurbulenceScale == pk->m_kData.m_fTurbulenceScale &&
           (m_pkObject == nullptr) == (pk->m_pkObject == nullptr);
}

void EnPSGravityForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSGravityForce"));
    EnAppendViewerString(*pk, EnViewerStringPointer("Gravity Object", m_pkObject));
    EnAppendViewerString(*pk, EnViewerStringPoint3("GravityAxis", m_kData.m_kAxis));
    AddFloat(pk, "Decay", m_kData.m_fDecay);
    AddFloat(pk, "Strength", m_kData.m_fStrength);
    EnAppendViewerString(*pk, EnViewerStringText("ForceType", m_kData.m_uForceType == FORCE_PLANAR ? "FORCE_PLANAR"
                                                           : m_kData.m_uForceType == FORCE_SPHERICAL
                                                               ? "FORCE_SPHERICAL"
                                                               : nullptr));
    AddFloat(pk, "Turbulence", m_kData.m_fTurbulence);
    AddFloat(pk, "TurbulenceScale", m_kData.m_fTurbulenceScale);
}

EnObject* EnPSGravityForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSGravityForce;
    CopyMembers(pk, kProcess);
    pk->m_kData = m_kData;
    pk->m_pkObject = m_pkObject;
    return pk;
}

void EnPSGravityForce::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSForce::ProcessClone(kProcess);
    if (auto* pk = EnDynamicCast<EnPSGravityForce>(kProcess.FindClone(this)); pk && pk != this)
        pk->m_pkObject = MapClone(kProcess, m_pkObject);
}

//-----------------------------------------------------------------------------
// EnPSDragForce
//-----------------------------------------------------------------------------

EnObject* EnPSDragForce::CreateObject(const char* const*, u32)
{
    return new EnPSDragForce;
}

bool EnPSDragForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    if (!m_pkObject || m_kData.m_fPercentage <= 0.0f)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkObject);
    m_kData.m_kPosition = T.m_kTranslate;
    m_kData.m_kUnitAxis = Unit(T.m_kRotate * m_kData.m_kAxis);
    return true;
}

void EnPSDragForce::StreamLoad(EnStream& kStream)
{
    EnPSForce::StreamLoad(kStream);
    ReadPoint(kStream, m_kData.m_kAxis);
    kStream.Read(m_kData.m_fPercentage);
    kStream.Read(m_kData.m_fRange);
    kStream.Read(m_kData.m_fRangeFalloff);
    m_pkObject = HoldWhileLoading(ReadObjectLink(kStream, "drag object"));
}

void EnPSDragForce::StreamSave(EnStream& kStream)
{
    EnPSForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kAxis);
    kStream.Write(m_kData.m_fPercentage);
    kStream.Write(m_kData.m_fRange);
    kStream.Write(m_kData.m_fRangeFalloff);
    kStream.SaveLinkID(m_pkObject);
}

bool EnPSDragForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSDragForce>(pkOther);
    return pk && EnPSForce::IsEqual(pkOther) && m_kData.m_kAxis == pk->m_kData.m_kAxis &&
           m_kData.m_fPercentage == pk->m_kData.m_fPercentage && m_kData.m_fRange == pk->m_kData.m_fRange &&
           m_kData.m_fRangeFalloff == pk->m_kData.m_fRangeFalloff &&
           (m_pkObject == nullptr) == (pk->m_pkObject == nullptr);
}

void EnPSDragForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSDragForce"));
    EnAppendViewerString(*pk, EnViewerStringPointer("Drag Object", m_pkObject));
    EnAppendViewerString(*pk, EnViewerStringPoint3("DragAxis", m_kData.m_kAxis));
    AddFloat(pk, "Percentage", m_kData.m_fPercentage);
    AddFloat(pk, "Range", m_kData.m_fRange);
    AddFloat(pk, "RangeFalloff", m_kData.m_fRangeFalloff);
}

EnObject* EnPSDragForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSDragForce;
    CopyMembers(pk, kProcess);
    pk->m_kData = m_kData;
    pk->m_pkObject = m_pkObject;
    return pk;
}

void EnPSDragForce::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSForce::ProcessClone(kProcess);
    if (auto* pk = EnDynamicCast<EnPSDragForce>(kProcess.FindClone(this)); pk && pk != this)
        pk->m_pkObject = MapClone(kProcess, m_pkObject);
}

//-----------------------------------------------------------------------------
// EnPSBombForce
//-----------------------------------------------------------------------------

EnObject* EnPSBombForce::CreateObject(const char* const*, u32)
{
    return new EnPSBombForce;
}

bool EnPSBombForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    if (!m_pkObject)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkObject);
    m_kData.m_kPosition = T.m_kTranslate;
    m_kData.m_kUnitAxis = Unit(T.m_kRotate * m_kData.m_kAxis);
    return true;
}

void EnPSBombForce::StreamLoad(EnStream& kStream)
{
    EnPSForce::StreamLoad(kStream);
    ReadPoint(kStream, m_kData.m_kAxis);
    kStream.Read(m_kData.m_fDecay);
    kStream.Read(m_kData.m_fDeltaV);
    kStream.Read(m_kData.m_uDecayType);
    kStream.Read(m_kData.m_uSymmType);
    m_pkObject = HoldWhileLoading(ReadObjectLink(kStream, "bomb object"));
    // Another value left the kernel's velocities unwritten.
    if (!kStream.HasFailed() && m_kData.m_uSymmType > SYMM_PLANAR) {
        ZR_LOG_WARNING("EnPSBombForce: symmetry %u is none of the three; spherical\n", m_kData.m_uSymmType);
        m_kData.m_uSymmType = SYMM_SPHERICAL;
    }
}

void EnPSBombForce::StreamSave(EnStream& kStream)
{
    EnPSForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kAxis);
    kStream.Write(m_kData.m_fDecay);
    kStream.Write(m_kData.m_fDeltaV);
    kStream.Write(m_kData.m_uDecayType);
    kStream.Write(m_kData.m_uSymmType);
    kStream.SaveLinkID(m_pkObject);
}

bool EnPSBombForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSBombForce>(pkOther);
    return pk && EnPSForce::IsEqual(pkOther) && m_kData.m_kAxis == pk->m_kData.m_kAxis &&
           m_kData.m_fDecay == pk->m_kData.m_fDecay && m_kData.m_fDeltaV == pk->m_kData.m_fDeltaV &&
           m_kData.m_uDecayType == pk->m_kData.m_uDecayType && m_kData.m_uSymmType == pk->m_kData.m_uSymmType &&
           (m_pkObject == nullptr) == (pk->m_pkObject == nullptr);
}

void EnPSBombForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSForce::GetViewerStrings(pk);
    static const char* const DECAY[] = {"DECAY_NONE", "DECAY_LINEAR", "DECAY_EXPONENTIAL"};
    static const char* const SYMM[] = {"SYMM_SPHERICAL", "SYMM_CYLINDRICAL", "SYMM_PLANAR"};
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSBombForce"));
    EnAppendViewerString(*pk, EnViewerStringPointer("Bomb Object", m_pkObject));
    EnAppendViewerString(*pk, EnViewerStringPoint3("BombAxis", m_kData.m_kAxis));
    AddFloat(pk, "Decay", m_kData.m_fDecay);
    AddFloat(pk, "DeltaV", m_kData.m_fDeltaV);
    EnAppendViewerString(*pk, EnViewerStringText("DecayType", m_kData.m_uDecayType < 3 ? DECAY[m_kData.m_uDecayType]
                                                                                       : nullptr));
    EnAppendViewerString(*pk, EnViewerStringText("SymmType", m_kData.m_uSymmType < 3 ? SYMM[m_kData.m_uSymmType]
                                                                                     : nullptr));
}

EnObject* EnPSBombForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSBombForce;
    CopyMembers(pk, kProcess);
    pk->m_kData = m_kData;
    pk->m_pkObject = m_pkObject;
    return pk;
}

void EnPSBombForce::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSForce::ProcessClone(kProcess);
    if (auto* pk = EnDynamicCast<EnPSBombForce>(kProcess.FindClone(this)); pk && pk != this)
        pk->m_pkObject = MapClone(kProcess, m_pkObject);
}

//-----------------------------------------------------------------------------
// EnPSFieldForce
//-----------------------------------------------------------------------------

void EnPSFieldForce::SetMaxDistance(f32 f)
{
    Field().m_fMaxDistance = f;
    Field().m_fMaxDistanceSquared = f * f;
}

void EnPSFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSForce::StreamLoad(kStream);
    m_pkFieldObject = HoldWhileLoading(ReadObjectLink(kStream, "field object"));
    kStream.Read(Field().m_fMagnitude);
    kStream.Read(Field().m_fAttenuation);
    Field().m_bUseMaxDistance = kStream.ReadBool() ? 1 : 0;
    f32 f = 0.0f;
    kStream.Read(f);
    SetMaxDistance(f);
}

void EnPSFieldForce::StreamSave(EnStream& kStream)
{
    EnPSForce::StreamSave(kStream);
    kStream.SaveLinkID(m_pkFieldObject);
    kStream.Write(Field().m_fMagnitude);
    kStream.Write(Field().m_fAttenuation);
    kStream.WriteBool(Field().m_bUseMaxDistance != 0);
    kStream.Write(Field().m_fMaxDistance);
}

bool EnPSFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSFieldForce>(pkOther);
    if (!pk || !EnPSForce::IsEqual(pkOther))
        return false;
    const EnPSFieldData& a = Field();
    const EnPSFieldData& b = pk->Field();
    return (m_pkFieldObject == nullptr) == (pk->m_pkFieldObject == nullptr) && a.m_fMagnitude == b.m_fMagnitude &&
           a.m_fAttenuation == b.m_fAttenuation && a.m_bUseMaxDistance == b.m_bUseMaxDistance &&
           a.m_fMaxDistance == b.m_fMaxDistance;
}

void EnPSFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSFieldForce"));
    EnAppendViewerString(*pk, EnViewerStringPointer("Field Object", m_pkFieldObject));
    AddFloat(pk, "Magnitude", Field().m_fMagnitude);
    AddFloat(pk, "Attenuation", Field().m_fAttenuation);
    EnAppendViewerString(*pk, EnViewerStringBool("UseMaxDistance", Field().m_bUseMaxDistance != 0));
    AddFloat(pk, "MaxDistance", Field().m_fMaxDistance);
}

void EnPSFieldForce::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSForce::ProcessClone(kProcess);
    if (auto* pk = EnDynamicCast<EnPSFieldForce>(kProcess.FindClone(this)); pk && pk != this)
        pk->m_pkFieldObject = MapClone(kProcess, m_pkFieldObject);
}

void EnPSFieldForce::CopyFieldMembers(EnPSFieldForce* pk, EnCloningProcess& kProcess)
{
    CopyMembers(pk, kProcess);
    pk->m_pkFieldObject = m_pkFieldObject;
    pk->Field() = Field();
    pk->SetMaxDistance(Field().m_fMaxDistance);
}

//-----------------------------------------------------------------------------
// EnPSGravityFieldForce
//-----------------------------------------------------------------------------

EnObject* EnPSGravityFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSGravityFieldForce;
}

void EnPSGravityFieldForce::SetDirection(const EnPoint3& k)
{
    m_kData.m_kDirection = k;
    m_kData.m_kUnitDirection = Unit(k);
    if (m_kData.m_kUnitDirection == EnPoint3::ZERO)
        m_kData.m_kUnitDirection = EnPoint3(0.0f, -1.0f, 0.0f);
}

bool EnPSGravityFieldForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    const EnPSFieldData& f = m_kData.m_kField;
    if (!m_pkFieldObject || f.m_fMagnitude == 0.0f)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkFieldObject);
    if (f.m_bUseMaxDistance || f.m_fAttenuation != 0.0f) {
        m_kData.m_kPosition = T.m_kTranslate;
        m_kData.m_kSpaceDirection = T.m_kRotate * m_kData.m_kUnitDirection;
        m_kData.m_fHalfAttenuation = 0.5f * f.m_fAttenuation;
    } else {
        // The fast case folds the magnitude in.
        m_kData.m_kSpaceDirection = Unit(T.m_kRotate * m_kData.m_kDirection) * f.m_fMagnitude;
    }
    return true;
}

void EnPSGravityFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    EnPoint3 k;
    ReadPoint(kStream, k);
    SetDirection(k);
}

void EnPSGravityFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kDirection);
}

bool EnPSGravityFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSGravityFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_kDirection == pk->m_kData.m_kDirection;
}

void EnPSGravityFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSGravityFieldForce"));
    EnAppendViewerString(*pk, EnViewerStringPoint3("Direction", m_kData.m_kDirection));
}

EnObject* EnPSGravityFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSGravityFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->SetDirection(m_kData.m_kDirection);
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSTurbulenceFieldForce
//-----------------------------------------------------------------------------

EnObject* EnPSTurbulenceFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSTurbulenceFieldForce;
}

void EnPSTurbulenceFieldForce::SetFrequency(f32 f)
{
    m_kData.m_fFrequency = f;
    m_fPeriod = f < 0.0001f ? 10000.0f : 1.0f / f;
}

bool EnPSTurbulenceFieldForce::Update(EnPSParticleSystem* pkSystem, f32 fTime)
{
    if (fTime >= m_fLastApplied && fTime < m_fLastApplied + m_fPeriod)
        return false;
    m_fLastApplied = fTime;
    const EnPSFieldData& f = m_kData.m_kField;
    if (!m_pkFieldObject || f.m_fMagnitude == 0.0f)
        return false;
    if (f.m_fAttenuation != 0.0f || f.m_bUseMaxDistance)
        m_kData.m_kPosition = ToParticleSpace(pkSystem, m_pkFieldObject).m_kTranslate;
    return true;
}

void EnPSTurbulenceFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    f32 f = 0.0f;
    kStream.Read(f);
    SetFrequency(f);
}

void EnPSTurbulenceFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    kStream.Write(m_kData.m_fFrequency);
}

bool EnPSTurbulenceFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSTurbulenceFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_fFrequency == pk->m_kData.m_fFrequency;
}

void EnPSTurbulenceFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSTurbulenceFieldForce"));
    AddFloat(pk, "Frequency", m_kData.m_fFrequency);
}

EnObject* EnPSTurbulenceFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSTurbulenceFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->SetFrequency(m_kData.m_fFrequency);
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSAirFieldForce
//-----------------------------------------------------------------------------

namespace
{
f32 Clamp01(f32 f)
{
    return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}
} // namespace

EnObject* EnPSAirFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSAirFieldForce;
}

void EnPSAirFieldForce::SetDirection(const EnPoint3& k)
{
    m_kData.m_kDirection = k;
    m_kData.m_kUnitDirection = Unit(k);
    if (m_kData.m_kUnitDirection == EnPoint3::ZERO)
        m_kData.m_kUnitDirection = EnPoint3(1.0f, 0.0f, 0.0f);
}

void EnPSAirFieldForce::SetAirFriction(f32 f)
{
    m_kData.m_fAirFriction = Clamp01(f);
}

void EnPSAirFieldForce::SetInheritedVelocity(f32 f)
{
    m_kData.m_fInheritedVelocity = Clamp01(f);
}

void EnPSAirFieldForce::SetSpread(f32 f)
{
    m_kData.m_fSpread = Clamp01(f);
}

bool EnPSAirFieldForce::Update(EnPSParticleSystem* pkSystem, f32 fTime)
{
    if (!m_pkFieldObject)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkFieldObject);
    const EnPoint3 P = T.m_kTranslate;
    m_kData.m_kPosition = P;
    const EnPoint3 D = m_kData.m_bInheritRotation ? T.m_kRotate * m_kData.m_kUnitDirection : m_kData.m_kUnitDirection;
    const EnPSFieldData& f = m_kData.m_kField;
    if (f.m_fAttenuation != 0.0f || m_kData.m_fInheritedVelocity != 0.0f || m_kData.m_bEnableSpread) {
        EnPoint3 W;
        constexpr f32 MARK = -3.4028235e38f;
        if (m_kPreviousPosition.m_fX != MARK && m_fPreviousTime != MARK && fTime != m_fPreviousTime)
            W = (P - m_kPreviousPosition) * (m_kData.m_fInheritedVelocity / (fTime - m_fPreviousTime));
        W += D * f.m_fMagnitude;
        m_kData.m_kWindVelocity = W;
        m_kData.m_kWindDirection = Unit(W);
        m_kData.m_fWindSpeed = W.Length();
        m_kData.m_fSpreadCosine = m_kData.m_bEnableSpread ? std::cos(m_kData.m_fSpread * 1.5707964f) : 0.0f;
    } else {
        m_kData.m_kWindVelocity = D * f.m_fMagnitude;
    }
    m_fPreviousTime = fTime;
    m_kPreviousPosition = P;
    return m_kData.m_kWindVelocity.SqrLength() != 0.0f;
}

void EnPSAirFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    EnPoint3 k;
    ReadPoint(kStream, k);
    SetDirection(k);
    f32 fFriction = 0.0f, fInherited = 0.0f, fSpread = 0.0f;
    kStream.Read(fFriction);
    kStream.Read(fInherited);
    m_kData.m_bInheritRotation = kStream.ReadBool() ? 1 : 0;
    m_kData.m_bEnableSpread = kStream.ReadBool() ? 1 : 0;
    kStream.Read(fSpread);
    SetAirFriction(fFriction);
    SetInheritedVelocity(fInherited);
    SetSpread(fSpread);
}

void EnPSAirFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kDirection);
    kStream.Write(m_kData.m_fAirFriction);
    kStream.Write(m_kData.m_fInheritedVelocity);
    kStream.WriteBool(m_kData.m_bInheritRotation != 0);
    kStream.WriteBool(m_kData.m_bEnableSpread != 0);
    kStream.Write(m_kData.m_fSpread);
}

bool EnPSAirFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSAirFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_kDirection == pk->m_kData.m_kDirection &&
           m_kData.m_fAirFriction == pk->m_kData.m_fAirFriction &&
           m_kData.m_fInheritedVelocity == pk->m_kData.m_fInheritedVelocity &&
           m_kData.m_bInheritRotation == pk->m_kData.m_bInheritRotation &&
           m_kData.m_bEnableSpread == pk->m_kData.m_bEnableSpread && m_kData.m_fSpread == pk->m_kData.m_fSpread;
}

void EnPSAirFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSAirFieldForce"));
    EnAppendViewerString(*pk, EnViewerStringPoint3("Direction", m_kData.m_kDirection));
    AddFloat(pk, "AirFriction", m_kData.m_fAirFriction);
    AddFloat(pk, "InheritedVelocity", m_kData.m_fInheritedVelocity);
    EnAppendViewerString(*pk, EnViewerStringBool("InheritRotation", m_kData.m_bInheritRotation != 0));
    EnAppendViewerString(*pk, EnViewerStringBool("EnableSpread", m_kData.m_bEnableSpread != 0));
    AddFloat(pk, "Spread", m_kData.m_fSpread);
}

EnObject* EnPSAirFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSAirFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->SetDirection(m_kData.m_kDirection);
    pk->SetAirFriction(m_kData.m_fAirFriction);
    pk->SetInheritedVelocity(m_kData.m_fInheritedVelocity);
    pk->SetSpread(m_kData.m_fSpread);
    pk->m_kData.m_bInheritRotation = m_kData.m_bInheritRotation;
    pk->m_kData.m_bEnableSpread = m_kData.m_bEnableSpread;
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSVortexFieldForce
//-----------------------------------------------------------------------------

EnObject* EnPSVortexFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSVortexFieldForce;
}

bool EnPSVortexFieldForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    if (!m_pkFieldObject || m_kData.m_kField.m_fMagnitude == 0.0f || m_kData.m_kDirection == EnPoint3::ZERO)
        return false;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkFieldObject);
    m_kData.m_kPosition = T.m_kTranslate;
    m_kData.m_kUnitDirection = Unit(T.m_kRotate * m_kData.m_kDirection);
    return true;
}

void EnPSVortexFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    ReadPoint(kStream, m_kData.m_kDirection);
}

void EnPSVortexFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    WritePoint(kStream, m_kData.m_kDirection);
}

bool EnPSVortexFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSVortexFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_kDirection == pk->m_kData.m_kDirection;
}

void EnPSVortexFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSVortexFieldForce"));
    EnAppendViewerString(*pk, EnViewerStringPoint3("Direction", m_kData.m_kDirection));
}

EnObject* EnPSVortexFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSVortexFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->m_kData.m_kDirection = m_kData.m_kDirection;
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSRadialFieldForce
//-----------------------------------------------------------------------------

EnObject* EnPSRadialFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSRadialFieldForce;
}

bool EnPSRadialFieldForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    if (!m_pkFieldObject || m_kData.m_kField.m_fMagnitude == 0.0f)
        return false;
    m_kData.m_kPosition = ToParticleSpace(pkSystem, m_pkFieldObject).m_kTranslate;
    m_kData.m_fHalfAttenuation = 0.5f * m_kData.m_kField.m_fAttenuation;
    return true;
}

void EnPSRadialFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    f32 f = 0.0f;
    kStream.Read(f);
    SetRadialType(f);
}

void EnPSRadialFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    kStream.Write(m_kData.m_fRadialType);
}

bool EnPSRadialFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSRadialFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_fRadialType == pk->m_kData.m_fRadialType;
}

void EnPSRadialFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSRadialFieldForce"));
    AddFloat(pk, "RadialType", m_kData.m_fRadialType);
}

EnObject* EnPSRadialFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSRadialFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->SetRadialType(m_kData.m_fRadialType);
    return pk;
}

//-----------------------------------------------------------------------------
// EnPSDragFieldForce
//-----------------------------------------------------------------------------

EnObject* EnPSDragFieldForce::CreateObject(const char* const*, u32)
{
    return new EnPSDragFieldForce;
}

bool EnPSDragFieldForce::Update(EnPSParticleSystem* pkSystem, f32)
{
    const EnPSFieldData& f = m_kData.m_kField;
    if (!m_pkFieldObject || f.m_fMagnitude == 0.0f)
        return false;
    if (!m_kData.m_bUseDirection && f.m_fAttenuation == 0.0f && !f.m_bUseMaxDistance)
        return true;
    const EnTransform T = ToParticleSpace(pkSystem, m_pkFieldObject);
    m_kData.m_kPosition = T.m_kTranslate;
    // A zero Direction keeps the unit direction it had.
    if (m_kData.m_bUseDirection && m_kData.m_kDirection != EnPoint3::ZERO)
        m_kData.m_kUnitDirection = Unit(T.m_kRotate * m_kData.m_kDirection);
    return true;
}

void EnPSDragFieldForce::StreamLoad(EnStream& kStream)
{
    EnPSFieldForce::StreamLoad(kStream);
    m_kData.m_bUseDirection = kStream.ReadBool() ? 1 : 0;
    ReadPoint(kStream, m_kData.m_kDirection);
}

void EnPSDragFieldForce::StreamSave(EnStream& kStream)
{
    EnPSFieldForce::StreamSave(kStream);
    kStream.WriteBool(m_kData.m_bUseDirection != 0);
    WritePoint(kStream, m_kData.m_kDirection);
}

bool EnPSDragFieldForce::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSDragFieldForce>(pkOther);
    return pk && EnPSFieldForce::IsEqual(pkOther) && m_kData.m_bUseDirection == pk->m_kData.m_bUseDirection &&
           m_kData.m_kDirection == pk->m_kData.m_kDirection;
}

void EnPSDragFieldForce::GetViewerStrings(EnViewerStringArray* pk)
{
    EnPSFieldForce::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnPSDragFieldForce"));
    EnAppendViewerString(*pk, EnViewerStringBool("UseDirection", m_kData.m_bUseDirection != 0));
    EnAppendViewerString(*pk, EnViewerStringPoint3("Direction", m_kData.m_kDirection));
}

EnObject* EnPSDragFieldForce::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSDragFieldForce;
    CopyFieldMembers(pk, kProcess);
    pk->m_kData.m_bUseDirection = m_kData.m_bUseDirection;
    pk->m_kData.m_kDirection = m_kData.m_kDirection;
    return pk;
}
