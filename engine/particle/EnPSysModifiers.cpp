// The older modifier, emitter and collider classes: their field lists and the one visitor that streams them.
#include "engine/particle/EnPSysModifiers.h"

#include "engine/animation/EnKeyData.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include "core/ZrLogger.h"

#include <algorithm>
#include <cstring>

//-----------------------------------------------------------------------------
// EnPSysFields
//-----------------------------------------------------------------------------

EnPSysFields::EnPSysFields(EMode eMode, EnStream* pkStream)
    : m_eMode(eMode), m_pkStream(pkStream),
      m_uVersion(eMode == LOAD && pkStream ? pkStream->GetFileVersion() : EnStream::CURRENT_VERSION)
{
}

void EnPSysFields::Raw(void* pv, u32 uBytes)
{
    const u8* pu = static_cast<const u8*>(pv);
    m_kBytes.insert(m_kBytes.end(), pu, pu + uBytes);
}

void EnPSysFields::U8(u8& u)
{
    if (m_eMode == LOAD)
        m_pkStream->Read(u);
    else if (m_eMode == SAVE)
        m_pkStream->Write(u);
    else if (m_eMode == DIGEST)
        Raw(&u, 1);
}

void EnPSysFields::Bool(bool& b)
{
    u8 u = b ? 1 : 0;
    U8(u);
    if (m_eMode == LOAD)
        b = u != 0;
}

void EnPSysFields::U16(u16& u)
{
    if (m_eMode == LOAD)
        m_pkStream->Read(u);
    else if (m_eMode == SAVE)
        m_pkStream->Write(u);
    else if (m_eMode == DIGEST)
        Raw(&u, sizeof u);
}

void EnPSysFields::U32(u32& u)
{
    if (m_eMode == LOAD)
        m_pkStream->Read(u);
    else if (m_eMode == SAVE)
        m_pkStream->Write(u);
    else if (m_eMode == DIGEST)
        Raw(&u, sizeof u);
}

void EnPSysFields::F32(f32& f)
{
    if (m_eMode == LOAD)
        m_pkStream->Read(f);
    else if (m_eMode == SAVE)
        m_pkStream->Write(f);
    else if (m_eMode == DIGEST)
        Raw(&f, sizeof f);
}

void EnPSysFields::Vector(EnPoint3& k)
{
    F32(k.m_fX);
    F32(k.m_fY);
    F32(k.m_fZ);
}

void EnPSysFields::Colour(EnColorA& k)
{
    F32(k.m_fR);
    F32(k.m_fG);
    F32(k.m_fB);
    F32(k.m_fA);
}

void EnPSysFields::String(EnFixedString& k)
{
    switch (m_eMode) {
    case LOAD:
        m_pkStream->LoadFixedString(k);
        break;
    case SAVE:
        m_pkStream->SaveSharedString(k);
        break;
    case REGISTER:
        m_pkStream->RegisterFixedString(k);
        break;
    case DIGEST: {
        const char* pc = k.IsNull() ? "" : k.GetString();
        m_kBytes.push_back(k.IsNull() ? 0 : 1);
        m_kBytes.insert(m_kBytes.end(), pc, pc + std::strlen(pc) + 1);
        break;
    }
    case LINK:
        break;
    }
}

EnObject* EnPSysFields::Resolve(const EnRTTI& kClass, const char* pcWhat)
{
    EnObject* pk = m_pkStream->ResolveLinkID();
    if (pk && !EnObject::IsKindOf(&kClass, pk)) {
        ZR_LOG_WARNING("EnPSysFields: the %s link names a %s, not a %s; left out\n", pcWhat,
                       pk->GetRTTI()->GetName(), kClass.GetName());
        return nullptr;
    }
    return pk;
}

void EnPSysFields::Held(EnPointer<EnObject>& sp, const EnRTTI& kClass, const char* pcWhat, bool bDeep)
{
    switch (m_eMode) {
    case LOAD:
        m_pkStream->ReadLinkID();
        break;
    case LINK:
        sp = Resolve(kClass, pcWhat);
        break;
    case SAVE:
        m_pkStream->SaveLinkID(sp);
        break;
    case REGISTER:
        if (sp)
            sp->RegisterStreamables(*m_pkStream);
        break;
    case DIGEST:
        m_kLinks.emplace_back(sp.Get(), bDeep);
        break;
    }
}

void EnPSysFields::HeldList(std::vector<EnPointer<EnObject>>& kList, const EnRTTI& kClass, const char* pcWhat)
{
    switch (m_eMode) {
    case LOAD:
        m_pkStream->ReadMultipleLinkIDs();
        break;
    case LINK: {
        kList.clear();
        const u32 n = m_pkStream->GetNextLinkCount();
        for (u32 i = 0; i < n && !m_pkStream->HasFailed(); ++i)
            if (EnObject* pk = Resolve(kClass, pcWhat))
                kList.emplace_back(pk);
        break;
    }
    case SAVE:
        m_pkStream->Write(u32(kList.size()));
        for (EnPointer<EnObject>& sp : kList)
            m_pkStream->SaveLinkID(sp);
        break;
    case REGISTER:
        for (EnPointer<EnObject>& sp : kList)
            if (sp)
                sp->RegisterStreamables(*m_pkStream);
        break;
    case DIGEST: {
        const u32 n = u32(kList.size());
        Raw(const_cast<u32*>(&n), sizeof n);
        for (EnPointer<EnObject>& sp : kList)
            m_kLinks.emplace_back(sp.Get(), true);
        break;
    }
    }
}

void EnPSysFields::Scene(EnObject*& pk, EnPointer<EnObject>& spLoadHold, const char* pcWhat)
{
    switch (m_eMode) {
    case LOAD:
        m_pkStream->ReadLinkID();
        break;
    case LINK:
        pk = Resolve(EnClassRecords::EnAVObject, pcWhat);
        spLoadHold = pk;
        break;
    case SAVE:
        m_pkStream->SaveLinkID(pk);
        break;
    case REGISTER:
        break;
    case DIGEST:
        m_kLinks.emplace_back(pk, false);
        break;
    }
}

void EnPSysFields::Back(EnObject*& pk)
{
    switch (m_eMode) {
    case LOAD:
        m_pkStream->ReadLinkID();
        break;
    case LINK:
        // The id is taken in its turn but the pointer is not kept: the owner that holds this object sets it, and
        // clears it when it goes (a resolved pointer could outlive its object and be saved).
        m_pkStream->ResolveLinkID();
        break;
    case SAVE:
        m_pkStream->SaveLinkID(pk);
        break;
    case REGISTER:
        break;
    case DIGEST:
        m_kLinks.emplace_back(pk, false);
        break;
    }
}

namespace
{
// The stream passes every older class shares, over its field list.
void LoadFields(EnPSysStreamable& k, EnStream& kStream)
{
    EnPSysFields kFields(EnPSysFields::LOAD, &kStream);
    k.Fields(kFields);
}

void LinkFields(EnPSysStreamable& k, EnStream& kStream)
{
    EnPSysFields kFields(EnPSysFields::LINK, &kStream);
    k.Fields(kFields);
}

void SaveFields(EnPSysStreamable& k, EnStream& kStream)
{
    EnPSysFields kFields(EnPSysFields::SAVE, &kStream);
    k.Fields(kFields);
}

void RegisterFields(EnPSysStreamable& k, EnStream& kStream)
{
    EnPSysFields kFields(EnPSysFields::REGISTER, &kStream);
    k.Fields(kFields);
}

bool EqualFields(EnPSysStreamable& kA, EnPSysStreamable& kB)
{
    EnPSysFields kDigestA(EnPSysFields::DIGEST, nullptr);
    EnPSysFields kDigestB(EnPSysFields::DIGEST, nullptr);
    kA.Fields(kDigestA);
    kB.Fields(kDigestB);
    if (kDigestA.m_kBytes != kDigestB.m_kBytes || kDigestA.m_kLinks.size() != kDigestB.m_kLinks.size())
        return false;
    for (size_t i = 0; i < kDigestA.m_kLinks.size(); ++i) {
        EnObject* pkA = kDigestA.m_kLinks[i].first;
        EnObject* pkB = kDigestB.m_kLinks[i].first;
        if ((pkA == nullptr) != (pkB == nullptr))
            return false;
        if (pkA && kDigestA.m_kLinks[i].second && pkA != pkB && !pkA->IsEqual(pkB))
            return false;
    }
    return true;
}

// A scene-object link that the load does not keep becomes null before the stream frees its object.
void CheckSceneLink(EnStream& kStream, EnObject*& pk, EnPointer<EnObject>& spHold, const char* pcClass)
{
    if (!spHold)
        return;
    if (pk && !kStream.IsUnderTopObject(pk)) {
        ZR_LOG_WARNING("%s: a linked scene object is in no loaded scene; left out\n", pcClass);
        pk = nullptr;
    }
    spHold = nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSysModifier: the stream passes of every older modifier
//-----------------------------------------------------------------------------

void EnPSysModifier::Fields(EnPSysFields& k)
{
    k.String(m_kName);
    k.U32(m_uOrder);
    k.Back(m_pkTarget);
    k.Bool(m_bActive);
}

// The stream passes of a root older class: its base's, then its field list's.
#define EN_PSYS_ROOT_STREAM(className)                                                                             \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObject::StreamLoad(kStream);                                                                             \
        LoadFields(*this, kStream);                                                                                \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObject::StreamLink(kStream);                                                                             \
        LinkFields(*this, kStream);                                                                                \
    }                                                                                                              \
    bool className::RegisterStreamables(EnStream& kStream)                                                         \
    {                                                                                                              \
        if (!EnObject::RegisterStreamables(kStream))                                                               \
            return false;                                                                                          \
        RegisterFields(*this, kStream);                                                                            \
        return true;                                                                                               \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObject::StreamSave(kStream);                                                                             \
        SaveFields(*this, kStream);                                                                                \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        auto* pk = EnDynamicCast<className>(pkOther);                                                              \
        return pk && EnObject::IsEqual(pkOther) && EqualFields(*this, *pk);                                        \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings) { EnObject::GetViewerStrings(pkStrings); }

EN_PSYS_ROOT_STREAM(EnPSysModifier)

void EnPSysModifier::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
}

void EnPSysFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Scene(m_pkFieldObject, m_spFieldHold, "field object");
    k.F32(m_fMagnitude);
    k.F32(m_fAttenuation);
    k.Bool(m_bUseMaxDistance);
    k.F32(m_fMaxDistance);
}

void EnPSysFieldModifier::PostLinkObject(EnStream& kStream)
{
    EnPSysModifier::PostLinkObject(kStream);
    CheckSceneLink(kStream, m_pkFieldObject, m_spFieldHold, GetRTTI()->GetName());
}

void EnPSysEmitter::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.F32(m_fSpeed);
    k.F32(m_fSpeedVar);
    k.F32(m_fDeclination);
    k.F32(m_fDeclinationVar);
    k.F32(m_fPlanarAngle);
    k.F32(m_fPlanarAngleVar);
    k.Colour(m_kColor);
    k.F32(m_fRadius);
    if (k.GetVersion() > EnStreamVersion(10, 3, 0, 1))
        k.F32(m_fRadiusVar);
    k.F32(m_fLifeSpan);
    k.F32(m_fLifeSpanVar);
}

void EnPSysVolumeEmitter::Fields(EnPSysFields& k)
{
    EnPSysEmitter::Fields(k);
    k.Scene(m_pkEmitterObject, m_spEmitterHold, "emitter object");
}

void EnPSysVolumeEmitter::PostLinkObject(EnStream& kStream)
{
    EnPSysEmitter::PostLinkObject(kStream);
    CheckSceneLink(kStream, m_pkEmitterObject, m_spEmitterHold, GetRTTI()->GetName());
}

#define EN_PSYS_CREATE(className)                                                                                  \
    EnObject* className::CreateObject(const char* const*, u32)                                                     \
    {                                                                                                              \
        return new className;                                                                                      \
    }

EN_PSYS_CREATE(EnPSysBoxEmitter)
void EnPSysBoxEmitter::Fields(EnPSysFields& k)
{
    EnPSysVolumeEmitter::Fields(k);
    k.F32(m_fWidth);
    k.F32(m_fHeight);
    k.F32(m_fDepth);
}

EN_PSYS_CREATE(EnPSysCylinderEmitter)
void EnPSysCylinderEmitter::Fields(EnPSysFields& k)
{
    EnPSysVolumeEmitter::Fields(k);
    k.F32(m_fEmitterRadius);
    k.F32(m_fHeight);
}

EN_PSYS_CREATE(EnPSysSphereEmitter)
void EnPSysSphereEmitter::Fields(EnPSysFields& k)
{
    EnPSysVolumeEmitter::Fields(k);
    k.F32(m_fEmitterRadius);
}

EN_PSYS_CREATE(EnPSysMeshEmitter)
void EnPSysMeshEmitter::Fields(EnPSysFields& k)
{
    EnPSysEmitter::Fields(k);
    k.HeldList(m_kMeshes, EnClassRecords::EnAVObject, "emitter mesh");
    k.U32(m_uInitialVelocityType);
    k.U32(m_uEmissionType);
    k.Vector(m_kEmissionAxis);
}

EN_PSYS_CREATE(EnPSysRotationModifier)
void EnPSysRotationModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.F32(m_fRotSpeed);
    if (k.GetVersion() > EnStreamVersion(20, 0, 0, 1)) {
        k.F32(m_fRotSpeedVar);
        k.F32(m_fRotAngle);
        k.F32(m_fRotAngleVar);
        k.Bool(m_bRandomRotSpeedSign);
    }
    k.Bool(m_bRandomRotAxis);
    k.Vector(m_kRotAxis);
}

EN_PSYS_CREATE(EnPSysGrowFadeModifier)
void EnPSysGrowFadeModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.F32(m_fGrowTime);
    k.U16(m_uGrowGeneration);
    k.F32(m_fFadeTime);
    k.U16(m_uFadeGeneration);
}

EN_PSYS_CREATE(EnPSysColorModifier)
void EnPSysColorModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Held(m_spColorData, EnClassRecords::EnColorData, "colour data");
}

EN_PSYS_CREATE(EnPSysPositionModifier)
void EnPSysPositionModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
}

EN_PSYS_CREATE(EnPSysBoundUpdateModifier)
void EnPSysBoundUpdateModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.U16(m_uUpdateSkip);
}

EN_PSYS_CREATE(EnPSysSpawnModifier)
void EnPSysSpawnModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.U16(m_uNumSpawnGenerations);
    k.F32(m_fPercentageSpawned);
    k.U16(m_uMinNumToSpawn);
    k.U16(m_uMaxNumToSpawn);
    k.F32(m_fSpawnSpeedChaos);
    k.F32(m_fSpawnDirChaos);
    k.F32(m_fLifeSpan);
    k.F32(m_fLifeSpanVar);
}

EN_PSYS_CREATE(EnPSysAgeDeathModifier)
void EnPSysAgeDeathModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Bool(m_bSpawnOnDeath);
    k.Held(m_spSpawnModifier, EnClassRecords::EnPSysSpawnModifier, "spawn modifier");
}

EN_PSYS_CREATE(EnPSysMeshUpdateModifier)
void EnPSysMeshUpdateModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.HeldList(m_kMeshes, EnClassRecords::EnAVObject, "mesh");
    // It runs after every other modifier, whatever the file says.
    if (k.IsLoading())
        m_uOrder = 6500;
}

EN_PSYS_CREATE(EnPSysColliderManager)
void EnPSysColliderManager::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Held(m_spFirstCollider, EnClassRecords::EnPSysCollider, "first collider");
}

void EnPSysColliderManager::PostLinkObject(EnStream& kStream)
{
    EnPSysModifier::PostLinkObject(kStream);
    // A chain that comes back on itself would be walked for ever and never freed: it is cut where it repeats,
    // and after MAX_CHAIN colliders.
    std::vector<EnPSysCollider*> kSeen;
    auto* pk = EnDynamicCast<EnPSysCollider>(m_spFirstCollider.Get());
    while (pk) {
        kSeen.push_back(pk);
        pk->m_pkParent = this;
        auto* pkNext = pk->GetNext();
        if (pkNext && (kSeen.size() >= MAX_CHAIN || std::find(kSeen.begin(), kSeen.end(), pkNext) != kSeen.end())) {
            ZR_LOG_WARNING("EnPSysColliderManager: the collider chain repeats or runs past %u colliders; cut\n",
                           MAX_CHAIN);
            pk->m_spNext = nullptr;
            break;
        }
        pk = pkNext;
    }
}

EnPSysColliderManager::~EnPSysColliderManager()
{
    const std::vector<EnPSysCollider*> kChain = GetColliders();
    for (EnPSysCollider* pk : kChain)
        if (pk->m_pkParent == this)
            pk->m_pkParent = nullptr;
    // A chain made in memory that comes back on itself would hold itself for ever: it is cut where it repeats.
    if (!kChain.empty()) {
        EnPSysCollider* pkNext = kChain.back()->GetNext();
        if (pkNext && std::find(kChain.begin(), kChain.end(), pkNext) != kChain.end())
            kChain.back()->m_spNext = nullptr;
    }
}

std::vector<EnPSysCollider*> EnPSysColliderManager::GetColliders() const
{
    std::vector<EnPSysCollider*> kList;
    for (auto* pk = EnDynamicCast<EnPSysCollider>(m_spFirstCollider.Get()); pk && kList.size() < MAX_CHAIN;
         pk = pk->GetNext()) {
        if (std::find(kList.begin(), kList.end(), pk) != kList.end())
            break;
        kList.push_back(pk);
    }
    return kList;
}

#define EN_PSYS_SCENE_POST_LINK(className, member, hold)                                                           \
    void className::PostLinkObject(EnStream& kStream)                                                              \
    {                                                                                                              \
        EnPSysModifier::PostLinkObject(kStream);                                                                   \
        CheckSceneLink(kStream, member, hold, #className);                                                         \
    }

EN_PSYS_CREATE(EnPSysGravityModifier)
EN_PSYS_SCENE_POST_LINK(EnPSysGravityModifier, m_pkGravityObject, m_spHold)
void EnPSysGravityModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Scene(m_pkGravityObject, m_spHold, "gravity object");
    k.Vector(m_kGravityAxis);
    k.F32(m_fDecay);
    k.F32(m_fStrength);
    k.U32(m_uForceType);
    k.F32(m_fTurbulence);
    k.F32(m_fTurbulenceScale);
}

EN_PSYS_CREATE(EnPSysDragModifier)
EN_PSYS_SCENE_POST_LINK(EnPSysDragModifier, m_pkDragObject, m_spHold)
void EnPSysDragModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Scene(m_pkDragObject, m_spHold, "drag object");
    k.Vector(m_kDragAxis);
    k.F32(m_fPercentage);
    k.F32(m_fRange);
    k.F32(m_fRangeFalloff);
}

EN_PSYS_CREATE(EnPSysBombModifier)
EN_PSYS_SCENE_POST_LINK(EnPSysBombModifier, m_pkBombObject, m_spHold)
void EnPSysBombModifier::Fields(EnPSysFields& k)
{
    EnPSysModifier::Fields(k);
    k.Scene(m_pkBombObject, m_spHold, "bomb object");
    k.Vector(m_kBombAxis);
    k.F32(m_fDecay);
    k.F32(m_fDeltaV);
    k.U32(m_uDecayType);
    k.U32(m_uSymmType);
}

EN_PSYS_CREATE(EnPSysVortexFieldModifier)
void EnPSysVortexFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.Vector(m_kDirection);
}

EN_PSYS_CREATE(EnPSysGravityFieldModifier)
void EnPSysGravityFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.Vector(m_kDirection);
}

EN_PSYS_CREATE(EnPSysTurbulenceFieldModifier)
void EnPSysTurbulenceFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.F32(m_fFrequency);
}

EN_PSYS_CREATE(EnPSysRadialFieldModifier)
void EnPSysRadialFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.F32(m_fRadialType);
}

EN_PSYS_CREATE(EnPSysDragFieldModifier)
void EnPSysDragFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.Bool(m_bUseDirection);
    k.Vector(m_kDirection);
}

EN_PSYS_CREATE(EnPSysAirFieldModifier)
void EnPSysAirFieldModifier::Fields(EnPSysFields& k)
{
    EnPSysFieldModifier::Fields(k);
    k.Vector(m_kDirection);
    if (k.IsLoading()) {
        m_kUnitDirection = m_kDirection;
        if (m_kUnitDirection.Normalize() <= 0.0f)
            m_kUnitDirection = EnPoint3(1.0f, 0.0f, 0.0f);
    }
    k.F32(m_fAirFriction);
    k.F32(m_fInheritVelocity);
    k.Bool(m_bInheritRotation);
    k.Bool(m_bUnnamedFlag);
    k.Bool(m_bEnableSpread);
    k.F32(m_fSpread);
}

//-----------------------------------------------------------------------------
// EnPSysCollider
//-----------------------------------------------------------------------------

EnPSysCollider::~EnPSysCollider()
{
    // A long chain is let go link by link here, not by one destructor inside the next.
    EnPointer<EnObject> sp = m_spNext;
    m_spNext = nullptr;
    while (sp && sp->GetRefCount() == 1) {
        auto* pk = EnDynamicCast<EnPSysCollider>(sp.Get());
        if (!pk)
            break;
        EnPointer<EnObject> spNext = pk->m_spNext;
        pk->m_spNext = nullptr;
        sp = spNext;
    }
}

EnPSysCollider* EnPSysCollider::GetNext() const
{
    return EnDynamicCast<EnPSysCollider>(m_spNext.Get());
}

void EnPSysCollider::Fields(EnPSysFields& k)
{
    k.F32(m_fBounce);
    k.Bool(m_bSpawnOnCollide);
    k.Bool(m_bDieOnCollide);
    k.Held(m_spSpawnModifier, EnClassRecords::EnPSysSpawnModifier, "spawn modifier");
    k.Back(m_pkParent);
    k.Held(m_spNext, EnClassRecords::EnPSysCollider, "next collider", false);
}

EN_PSYS_ROOT_STREAM(EnPSysCollider)

void EnPSysCollider::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    // A chain that comes back here would hold itself for ever: the link that closes it is cut.
    u32 uSteps = 0;
    for (EnPSysCollider* pk = GetNext(); pk && uSteps < EnPSysColliderManager::MAX_CHAIN; pk = pk->GetNext(), ++uSteps)
        if (pk->GetNext() == this) {
            ZR_LOG_WARNING("EnPSysCollider: a collider chain comes back on itself; cut\n");
            pk->m_spNext = nullptr;
            break;
        }
    if (GetNext() == this)
        m_spNext = nullptr;
    CheckSceneLink(kStream, m_pkColliderObject, m_spColliderHold, GetRTTI()->GetName());
}

EN_PSYS_CREATE(EnPSysPlanarCollider)
void EnPSysPlanarCollider::Fields(EnPSysFields& k)
{
    EnPSysCollider::Fields(k);
    k.Scene(m_pkColliderObject, m_spColliderHold, "collider object");
    k.F32(m_fWidth);
    k.F32(m_fHeight);
    k.Vector(m_kXAxis);
    k.Vector(m_kYAxis);
}

EN_PSYS_CREATE(EnPSysSphericalCollider)
void EnPSysSphericalCollider::Fields(EnPSysFields& k)
{
    EnPSysCollider::Fields(k);
    k.Scene(m_pkColliderObject, m_spColliderHold, "collider object");
    k.F32(m_fRadius);
}
