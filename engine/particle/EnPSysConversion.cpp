// EnPSysConversion: the older particle systems of a loaded file replaced by current ones.
#include "engine/particle/EnPSysConversion.h"

#include "engine/animation/EnKeyData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSMeshEmitter.h"
#include "engine/particle/EnPSMeshParticleSystem.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/particle/EnPSysControllers.h"
#include "engine/particle/EnPSysSystem.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/animation/EnInterpController.h"
#include "engine/main/EnTimeController.h"

#include "core/ZrLogger.h"

#include <algorithm>
#include <cmath>

namespace
{
// Trees deeper than this are not walked (the stream refuses far less already).
constexpr u32 MAX_DEPTH = 512;

template <class T>
T* FindStep(EnPSSimulator* pkSimulator)
{
    for (u32 i = 0; pkSimulator && i < pkSimulator->GetStepCount(); ++i)
        if (T* pk = EnDynamicCast<T>(pkSimulator->GetStepAt(i)))
            return pk;
    return nullptr;
}

// The forces step holds the force; without one the force is let go.
void AddForce(EnPSSimulatorForcesStep* pkForces, EnPSForce* pkForce)
{
    EnPointer<EnObject> spHold = pkForce;
    if (pkForces)
        pkForces->AddForce(pkForce);
}

EnPoint3 Unit(EnPoint3 k, const EnPoint3& kZero)
{
    return k.Normalize() > 0.0f ? k : kZero;
}

void CopyField(const EnPSysFieldModifier& kOld, EnPSFieldForce& kNew, EnAVObject* pkObject)
{
    kNew.SetName(kOld.m_kName);
    kNew.SetActive(kOld.m_bActive);
    kNew.m_pkFieldObject = pkObject;
    kNew.Field().m_fMagnitude = kOld.m_fMagnitude;
    kNew.Field().m_fAttenuation = kOld.m_fAttenuation;
    kNew.Field().m_bUseMaxDistance = kOld.m_bUseMaxDistance ? 1 : 0;
    kNew.SetMaxDistance(kOld.m_fMaxDistance);
}
} // namespace

u8 EnPSysConversion::ToByte(f32 f)
{
    // Channels outside 0..1 saturate: keeping the low 8 bits would turn 1.5 into 126.
    const f32 fScaled = f * 255.0f;
    if (!(fScaled > 0.0f))
        return 0;
    return fScaled >= 255.0f ? 255 : u8(fScaled);
}

std::vector<EnPSColorKey> EnPSysConversion::ConvertColorKeys(const EnColorData* pkData)
{
    std::vector<EnPSColorKey> kKeys;
    if (!pkData || pkData->GetNumKeys() == 0 || !pkData->GetKeys())
        return kKeys;
    const EnColorKey* pkOld = pkData->GetKeys();
    const u32 k = pkData->GetNumKeys();
    auto Make = [](f32 fTime, const EnColorA& c) {
        EnPSColorKey kKey;
        kKey.m_fTime = fTime;
        kKey.m_auColor[0] = ToByte(c.m_fR);
        kKey.m_auColor[1] = ToByte(c.m_fG);
        kKey.m_auColor[2] = ToByte(c.m_fB);
        kKey.m_auColor[3] = ToByte(c.m_fA);
        return kKey;
    };
    if (pkOld[0].m_fTime > 0.0f)
        kKeys.push_back(Make(0.0f, pkOld[0].m_kColor));
    for (u32 i = 0; i < k; ++i)
        kKeys.push_back(Make(pkOld[i].m_fTime, pkOld[i].m_kColor));
    if (pkOld[k - 1].m_fTime < 1.0f)
        kKeys.push_back(Make(1.0f, pkOld[k - 1].m_kColor));
    // The key count is held in one byte: more would have wrapped round.
    if (kKeys.size() > MAX_COLOR_KEYS) {
        ZR_LOG_WARNING("EnPSysConversion: %u colour keys; the first %u are kept\n", u32(kKeys.size()),
                       MAX_COLOR_KEYS);
        kKeys.resize(MAX_COLOR_KEYS);
    }
    return kKeys;
}

void EnPSysConversion::ConvertLoadedObjects(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    if (kStream.GetFileVersion() >= FIRST_CURRENT_VERSION)
        return;
    EnPSysConversion kConversion(&kStream);
    kConversion.ConvertTopObjects(kTopObjects);
}

u32 EnPSysConversion::ConvertTopObjects(EnRefArray<EnObject>& kTopObjects)
{
    u32 uCount = 0;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        if (EnDynamicCast<EnAVObject>(kTopObjects.GetAt(i)))
            uCount += ConvertTree(kTopObjects.GetAt(i), kTopObjects, i, 0);
    return uCount;
}

u32 EnPSysConversion::ConvertTree(EnObject* pkObject, EnRefArray<EnObject>& kTopObjects, u32 uPosition, u32 uDepth)
{
    if (!pkObject || uDepth > MAX_DEPTH)
        return 0;
    if (EnObject::IsExactKindOf(&EnParticleSystem::ms_RTTI, pkObject) ||
        EnObject::IsExactKindOf(&EnMeshParticleSystem::ms_RTTI, pkObject)) {
        auto* pkOld = static_cast<EnParticleSystem*>(pkObject);
        EnPointer<EnParticleSystem> spOld = pkOld; // held while it leaves its place
        EnPointer<EnPSParticleSystem> spNew = Convert(pkOld);
        if (!spNew)
            return 0;
        if (EnNode* pkParent = pkOld->GetParent()) {
            pkParent->DetachChild(pkOld);
            pkParent->AttachChild(spNew, false);
        } else if (uPosition < kTopObjects.GetCount() && kTopObjects.GetAt(uPosition) == pkOld) {
            // A system at the top of the file takes its place in the top-level list.
            const i32 iLast = kTopObjects.Add(spNew);
            if (iLast >= 0) {
                kTopObjects.SwapEntries(uPosition, u32(iLast));
                kTopObjects.RemoveAtSwap(u32(iLast));
            }
        }
        m_kReplaced[pkOld] = spNew;
        return 1;
    }
    if (EnDynamicCast<EnParticles>(pkObject))
        return 0;
    u32 uCount = 0;
    if (EnNode* pkNode = EnDynamicCast<EnNode>(pkObject)) {
        // Replacements go to the end: the children there before are walked, the new ones are not.
        const u32 uChildren = pkNode->GetArrayCount();
        for (u32 i = 0; i < uChildren; ++i)
            uCount += ConvertTree(pkNode->GetAt(i), kTopObjects, uPosition, uDepth + 1);
    }
    return uCount;
}

EnAVObject* EnPSysConversion::Redirect(EnObject* pkObject) const
{
    auto it = m_kReplaced.find(pkObject);
    if (it != m_kReplaced.end())
        return EnDynamicCast<EnAVObject>(it->second);
    if (m_pkStream)
        if (auto* pkGeometry = EnDynamicCast<EnGeometry>(pkObject))
            if (const EnMesh* pkMesh = EnLegacyGeometryConverter::FindReplacingMesh(*m_pkStream, pkGeometry))
                return const_cast<EnMesh*>(pkMesh);
    return EnDynamicCast<EnAVObject>(pkObject);
}

EnPSSpawner* EnPSysConversion::SpawnerFor(EnObject* pkSpawnModifier, EnPSParticleSystem* pkSystem)
{
    auto* pkOld = EnDynamicCast<EnPSysSpawnModifier>(pkSpawnModifier);
    if (!pkOld)
        return nullptr;
    // One spawner per older spawn modifier, however many refer to it.
    auto it = m_kSpawners.find(pkOld);
    if (it != m_kSpawners.end())
        return it->second;
    EnPointer<EnPSSpawner> sp =
        new EnPSSpawner(pkOld->m_uNumSpawnGenerations, pkOld->m_fPercentageSpawned, pkOld->m_uMinNumToSpawn,
                        pkOld->m_uMaxNumToSpawn, pkOld->m_fSpawnSpeedChaos, pkOld->m_fSpawnDirChaos,
                        pkOld->m_fLifeSpan, pkOld->m_fLifeSpanVar);
    pkSystem->AddSpawner(sp);
    m_kSpawners[pkOld] = sp;
    return sp;
}

void EnPSysConversion::CopyEmitterSettings(const EnPSysEmitter& kOld, const EnPSysRotationModifier* pkRotation,
                                           EnPSEmitter& kNew) const
{
    kNew.m_kName = kOld.m_kName;
    kNew.m_fSpeed = kOld.m_fSpeed;
    kNew.m_fSpeedVar = kOld.m_fSpeedVar;
    kNew.m_fDeclination = kOld.m_fDeclination;
    kNew.m_fDeclinationVar = kOld.m_fDeclinationVar;
    kNew.m_fPlanarAngle = kOld.m_fPlanarAngle;
    kNew.m_fPlanarAngleVar = kOld.m_fPlanarAngleVar;
    kNew.m_auColor[0] = ToByte(kOld.m_kColor.m_fR);
    kNew.m_auColor[1] = ToByte(kOld.m_kColor.m_fG);
    kNew.m_auColor[2] = ToByte(kOld.m_kColor.m_fB);
    kNew.m_auColor[3] = ToByte(kOld.m_kColor.m_fA);
    kNew.m_fRadius = kOld.m_fRadius;
    kNew.m_fRadiusVar = kOld.m_fRadiusVar;
    kNew.m_fLifeSpan = kOld.m_fLifeSpan;
    kNew.m_fLifeSpanVar = kOld.m_fLifeSpanVar;
    if (pkRotation) {
        kNew.m_fRotAngle = pkRotation->m_fRotAngle;
        kNew.m_fRotAngleVar = pkRotation->m_fRotAngleVar;
        kNew.m_fRotSpeed = pkRotation->m_fRotSpeed;
        kNew.m_fRotSpeedVar = pkRotation->m_fRotSpeedVar;
        kNew.m_bRandomRotSpeedSign = pkRotation->m_bRandomRotSpeedSign;
        kNew.m_kRotAxis = pkRotation->m_kRotAxis;
        kNew.m_bRandomRotAxis = pkRotation->m_bRandomRotAxis;
    }
}

EnPointer<EnPSParticleSystem> EnPSysConversion::Convert(EnParticleSystem* pkOld)
{
    auto* pkData = pkOld ? EnDynamicCast<EnPSysData>(pkOld->GetModelData()) : nullptr;
    if (!pkData) {
        ZR_LOG_WARNING("EnPSysConversion: the older particle system \"%s\" has no particle data; not converted\n",
                       pkOld && !pkOld->GetName().IsNull() ? pkOld->GetName().GetString() : "");
        return nullptr;
    }
    const u32 uMax = pkData->GetCapacity();
    const bool bColors = pkData->HasColors();
    const bool bRotations = pkData->HasRotationAngles();
    const EnPSysRotationModifier* pkRotation = nullptr;
    const EnPSysBoundUpdateModifier* pkBound = nullptr;
    const EnPSysMeshUpdateModifier* pkMeshUpdate = nullptr;
    for (u32 i = 0; i < pkOld->GetModifierCount(); ++i) {
        EnPSysModifier* pk = pkOld->GetModifierAt(i);
        if (!pkRotation)
            pkRotation = EnDynamicCast<EnPSysRotationModifier>(pk);
        if (auto* pkB = EnDynamicCast<EnPSysBoundUpdateModifier>(pk))
            pkBound = pkB;
        if (!pkMeshUpdate)
            pkMeshUpdate = EnDynamicCast<EnPSysMeshUpdateModifier>(pk);
    }

    // a. The new system: a bound updater exactly when the older one had its modifier (its skip set below).
    EnPointer<EnPSParticleSystem> spNew;
    EnPSMeshParticleSystem* pkMeshSystem = nullptr;
    if (EnObject::IsExactKindOf(&EnMeshParticleSystem::ms_RTTI, pkOld)) {
        auto* pkMeshData = EnDynamicCast<EnMeshPSysData>(pkData);
        u32 uGenerations = pkMeshUpdate ? u32(pkMeshUpdate->m_kMeshes.size())
                                        : (pkMeshData ? pkMeshData->m_uNumGenerations : 1);
        uGenerations = std::min<u32>(std::max<u32>(uGenerations, 1), 65535);
        pkMeshSystem = EnPSMeshParticleSystem::Create(uMax, bColors, bRotations, pkOld->GetWorldSpace(),
                                                      pkBound != nullptr, m_bAttach,
                                                      pkMeshData ? pkMeshData->m_uPoolSize : 0, uGenerations,
                                                      pkMeshData && pkMeshData->m_bAutoFillPools);
        spNew = pkMeshSystem;
    } else {
        spNew = EnPSParticleSystem::Create(uMax, bColors, bRotations, pkOld->GetWorldSpace(), pkBound != nullptr,
                                           true, m_bAttach);
    }
    if (!spNew) {
        ZR_LOG_WARNING("EnPSysConversion: the older particle system \"%s\" holds %u particles; not converted\n",
                       pkOld->GetName().IsNull() ? "" : pkOld->GetName().GetString(), uMax);
        return nullptr;
    }
    if (pkBound && spNew->GetBoundUpdater())
        spNew->GetBoundUpdater()->SetUpdateSkip(i16(pkBound->m_uUpdateSkip));

    // b. The scene-object part and the materials.
    EnLegacyGeometryConverter::CopyObjectState(pkOld, spNew);
    EnLegacyGeometryConverter::ConvertMaterials(pkOld, spNew);

    // c, d. The steps, then the modifiers in list order.
    EnPSSimulatorGeneralStep* pkGeneral = FindStep<EnPSSimulatorGeneralStep>(spNew->GetSimulator());
    EnPSSimulatorForcesStep* pkForces = FindStep<EnPSSimulatorForcesStep>(spNew->GetSimulator());
    EnPSSimulatorCollidersStep* pkColliders = FindStep<EnPSSimulatorCollidersStep>(spNew->GetSimulator());
    for (u32 i = 0; i < pkOld->GetModifierCount(); ++i) {
        EnPSysModifier* pkModifier = pkOld->GetModifierAt(i);
        if (auto* pk = EnDynamicCast<EnPSysBoxEmitter>(pkModifier)) {
            auto* pkNew = new EnPSBoxEmitter;
            CopyEmitterSettings(*pk, pkRotation, *pkNew);
            pkNew->m_pkEmitterObject = Redirect(pk->m_pkEmitterObject);
            pkNew->m_fWidth = pk->m_fWidth;
            pkNew->m_fHeight = pk->m_fHeight;
            pkNew->m_fDepth = pk->m_fDepth;
            spNew->AddEmitter(pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysCylinderEmitter>(pkModifier)) {
            auto* pkNew = new EnPSCylinderEmitter;
            CopyEmitterSettings(*pk, pkRotation, *pkNew);
            pkNew->m_pkEmitterObject = Redirect(pk->m_pkEmitterObject);
            pkNew->m_fEmitterRadius = pk->m_fEmitterRadius;
            pkNew->m_fHeight = pk->m_fHeight;
            spNew->AddEmitter(pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysSphereEmitter>(pkModifier)) {
            auto* pkNew = new EnPSSphereEmitter;
            CopyEmitterSettings(*pk, pkRotation, *pkNew);
            pkNew->m_pkEmitterObject = Redirect(pk->m_pkEmitterObject);
            pkNew->m_fEmitterRadius = pk->m_fEmitterRadius;
            spNew->AddEmitter(pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysMeshEmitter>(pkModifier)) {
            EnPSBoxEmitter kSettings;
            CopyEmitterSettings(*pk, pkRotation, kSettings);
            auto* pkNew = new EnPSMeshEmitter(kSettings, nullptr, pk->m_uEmissionType, pk->m_uInitialVelocityType,
                                              pk->m_kEmissionAxis);
            for (EnPointer<EnObject>& spMesh : pk->m_kMeshes)
                if (auto* pkMesh = EnDynamicCast<EnMesh>(Redirect(spMesh)))
                    pkNew->AddMesh(pkMesh);
            spNew->AddEmitter(pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysSpawnModifier>(pkModifier)) {
            SpawnerFor(pk, spNew);
        } else if (auto* pk = EnDynamicCast<EnPSysAgeDeathModifier>(pkModifier)) {
            if (pk->m_bSpawnOnDeath && pk->m_spSpawnModifier)
                spNew->SetDeathSpawner(SpawnerFor(pk->m_spSpawnModifier, spNew));
        } else if (auto* pk = EnDynamicCast<EnPSysGrowFadeModifier>(pkModifier)) {
            if (pkGeneral) {
                pkGeneral->m_fGrowTime = pk->m_fGrowTime;
                pkGeneral->m_fShrinkTime = pk->m_fFadeTime;
                pkGeneral->m_uGrowGeneration = pk->m_uGrowGeneration;
                pkGeneral->m_uShrinkGeneration = pk->m_uFadeGeneration;
            }
        } else if (auto* pk = EnDynamicCast<EnPSysColorModifier>(pkModifier)) {
            const std::vector<EnPSColorKey> kKeys =
                ConvertColorKeys(EnDynamicCast<EnColorData>(pk->m_spColorData.Get()));
            if (pkGeneral)
                pkGeneral->SetColorKeys(kKeys.data(), u32(kKeys.size()));
        } else if (auto* pk = EnDynamicCast<EnPSysGravityModifier>(pkModifier)) {
            auto* pkNew = new EnPSGravityForce;
            pkNew->SetName(pk->m_kName);
            pkNew->SetActive(pk->m_bActive);
            pkNew->m_pkObject = Redirect(pk->m_pkGravityObject);
            pkNew->m_kData.m_kAxis = pk->m_kGravityAxis;
            pkNew->m_kData.m_fDecay = pk->m_fDecay;
            pkNew->m_kData.m_fStrength = pk->m_fStrength;
            pkNew->m_kData.m_fTurbulence = pk->m_fTurbulence;
            pkNew->m_kData.m_fTurbulenceScale = pk->m_fTurbulenceScale;
            pkNew->m_kData.m_uForceType =
                pk->m_uForceType == 1 ? EnPSGravityForce::FORCE_SPHERICAL : EnPSGravityForce::FORCE_PLANAR;
            AddForce(pkForces, pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysDragModifier>(pkModifier)) {
            auto* pkNew = new EnPSDragForce;
            pkNew->SetName(pk->m_kName);
            pkNew->SetActive(pk->m_bActive);
            pkNew->m_pkObject = Redirect(pk->m_pkDragObject);
            pkNew->m_kData.m_kAxis = pk->m_kDragAxis;
            pkNew->m_kData.m_fPercentage = pk->m_fPercentage;
            pkNew->m_kData.m_fRange = pk->m_fRange;
            pkNew->m_kData.m_fRangeFalloff = pk->m_fRangeFalloff;
            AddForce(pkForces, pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysBombModifier>(pkModifier)) {
            auto* pkNew = new EnPSBombForce;
            pkNew->SetName(pk->m_kName);
            pkNew->SetActive(pk->m_bActive);
            pkNew->m_pkObject = Redirect(pk->m_pkBombObject);
            pkNew->m_kData.m_kAxis = pk->m_kBombAxis;
            pkNew->m_kData.m_fDecay = pk->m_fDecay;
            pkNew->m_kData.m_fDeltaV = pk->m_fDeltaV;
            pkNew->m_kData.m_uDecayType = pk->m_uDecayType <= 2 ? pk->m_uDecayType : 0;
            pkNew->m_kData.m_uSymmType = pk->m_uSymmType <= 2 ? pk->m_uSymmType : 0;
            AddForce(pkForces, pkNew);
        } else if (auto* pk = EnDynamicCast<EnPSysFieldModifier>(pkModifier)) {
            EnPSFieldForce* pkNew = nullptr;
            if (auto* pkF = EnDynamicCast<EnPSysGravityFieldModifier>(pk)) {
                auto* pkG = new EnPSGravityFieldForce;
                pkG->SetDirection(pkF->m_kDirection);
                pkNew = pkG;
            } else if (auto* pkF = EnDynamicCast<EnPSysTurbulenceFieldModifier>(pk)) {
                auto* pkT = new EnPSTurbulenceFieldForce;
                pkT->SetFrequency(pkF->m_fFrequency);
                pkNew = pkT;
            } else if (auto* pkF = EnDynamicCast<EnPSysRadialFieldModifier>(pk)) {
                auto* pkR = new EnPSRadialFieldForce;
                pkR->SetRadialType(pkF->m_fRadialType);
                pkNew = pkR;
            } else if (auto* pkF = EnDynamicCast<EnPSysVortexFieldModifier>(pk)) {
                auto* pkV = new EnPSVortexFieldForce;
                pkV->m_kData.m_kDirection = pkF->m_kDirection;
                pkV->m_kData.m_kUnitDirection = Unit(pkF->m_kDirection, EnPoint3(0.0f, 0.0f, 0.0f));
                pkNew = pkV;
            } else if (auto* pkF = EnDynamicCast<EnPSysDragFieldModifier>(pk)) {
                auto* pkD = new EnPSDragFieldForce;
                pkD->m_kData.m_bUseDirection = pkF->m_bUseDirection ? 1 : 0;
                pkD->m_kData.m_kDirection = pkF->m_kDirection;
                pkD->m_kData.m_kUnitDirection = Unit(pkF->m_kDirection, EnPoint3(0.0f, 0.0f, 0.0f));
                pkNew = pkD;
            } else if (auto* pkF = EnDynamicCast<EnPSysAirFieldModifier>(pk)) {
                auto* pkA = new EnPSAirFieldForce;
                pkA->SetDirection(pkF->m_kDirection);
                pkA->SetAirFriction(pkF->m_fAirFriction);
                pkA->SetInheritedVelocity(pkF->m_fInheritVelocity);
                pkA->SetSpread(pkF->m_fSpread);
                pkA->m_kData.m_bInheritRotation = pkF->m_bInheritRotation ? 1 : 0;
                pkA->m_kData.m_bEnableSpread = pkF->m_bEnableSpread ? 1 : 0;
                pkNew = pkA;
            }
            if (pkNew) {
                CopyField(*pk, *pkNew, Redirect(pk->m_pkFieldObject));
                AddForce(pkForces, pkNew);
            }
        } else if (auto* pk = EnDynamicCast<EnPSysColliderManager>(pkModifier)) {
            for (EnPSysCollider* pkOldCollider : pk->GetColliders()) {
                EnPSSpawner* pkSpawner = SpawnerFor(pkOldCollider->m_spSpawnModifier, spNew);
                EnAVObject* pkObject = Redirect(pkOldCollider->m_pkColliderObject);
                EnPointer<EnPSCollider> spCollider;
                if (auto* pkP = EnDynamicCast<EnPSysPlanarCollider>(pkOldCollider))
                    spCollider = new EnPSPlanarCollider(pkP->m_fBounce, pkP->m_bSpawnOnCollide, pkP->m_bDieOnCollide,
                                                        pkSpawner, pkObject, pkP->m_fWidth, pkP->m_fHeight,
                                                        pkP->m_kXAxis, pkP->m_kYAxis);
                else if (auto* pkS = EnDynamicCast<EnPSysSphericalCollider>(pkOldCollider))
                    spCollider = new EnPSSphericalCollider(pkS->m_fBounce, pkS->m_bSpawnOnCollide,
                                                           pkS->m_bDieOnCollide, pkSpawner, pkObject, pkS->m_fRadius);
                if (spCollider && pkColliders)
                    pkColliders->AddCollider(spCollider);
            }
        } else if (auto* pk = EnDynamicCast<EnPSysMeshUpdateModifier>(pkModifier)) {
            if (!pkMeshSystem)
                continue;
            // Masters of no parent go through the mesh library's conversion under a node of their own (which
            // replaces each in its slot); a master placed elsewhere is used as it is.
            EnPointer<EnNode> spHolder = new EnNode;
            std::vector<i32> kSlots;
            std::vector<EnAVObject*> kPlaced;
            for (EnPointer<EnObject>& spMesh : pk->m_kMeshes) {
                auto* pkMaster = EnDynamicCast<EnAVObject>(spMesh.Get());
                kPlaced.push_back(pkMaster);
                kSlots.push_back(-1);
                if (pkMaster && !pkMaster->GetParent()) {
                    kSlots.back() = i32(spHolder->GetArrayCount());
                    spHolder->AttachChild(pkMaster, false);
                }
            }
            EnRefArray<EnObject> kNoTop;
            EnLegacyGeometryConverter kMeshes(m_bAttach, nullptr);
            kMeshes.ConvertTree(spHolder, kNoTop, 0, 0);
            for (u32 m = 0; m < kPlaced.size(); ++m)
                pkMeshSystem->SetMasterAt(m, kSlots[m] >= 0 ? spHolder->GetAt(u32(kSlots[m])) : kPlaced[m]);
            for (u32 c = spHolder->GetArrayCount(); c-- > 0;)
                spHolder->DetachChildAt(c);
        }
    }
    if (pkMeshSystem && pkMeshSystem->GetAutoFillPools())
        pkMeshSystem->FillPools();
    ConvertControllers(pkOld, spNew);
    return spNew;
}

namespace
{
// A new controller takes over the older one's interpolators and timing.
void TakeOver(EnTimeController* pkOld, EnTimeController* pkNew)
{
    // Bit 0x20 (sequence control), the animation, cycle and active bits.
    constexpr u16 KEPT = 0x002F;
    pkNew->SetFlags(u16((pkNew->GetFlags() & ~KEPT) | (pkOld->GetFlags() & KEPT)));
    pkNew->SetFrequency(pkOld->GetFrequency());
    pkNew->SetPhase(pkOld->GetPhase());
    pkNew->SetKeyTimes(pkOld->GetLoKeyTime(), pkOld->GetHiKeyTime());
    auto* pkOldInterp = EnDynamicCast<EnInterpController>(pkOld);
    auto* pkNewInterp = EnDynamicCast<EnInterpController>(pkNew);
    if (!pkOldInterp || !pkNewInterp)
        return;
    for (u16 i = 0; i < pkOldInterp->GetInterpolatorCount() && i < pkNewInterp->GetInterpolatorCount(); ++i)
        if (EnInterpolator* pk = pkOldInterp->GetInterpolator(i); pk && pkNewInterp->InterpolatorIsCorrectType(pk, i))
            pkNewInterp->SetInterpolator(pk, i);
}

// The current force or emitter controller of an older modifier controller's class, or null.
EnPointer<EnTimeController> MakeNamedController(const EnObject* pkOld, const EnFixedString& kName)
{
    struct Entry
    {
        const EnRTTI* m_pkOld;
        EnTimeController* (*m_pfnMake)(const EnFixedString&);
    };
#define EN_PSYS_MAP(oldName, newName)                                                                                  Entry{&oldName::ms_RTTI, [](const EnFixedString& k) -> EnTimeController* { return new newName(k); }}
    static const Entry MAP[] = {
        EN_PSYS_MAP(EnPSysEmitterCtlr, EnPSEmitParticlesCtlr),
        EN_PSYS_MAP(EnPSysModifierActiveCtlr, EnPSForceActiveCtlr),
        EN_PSYS_MAP(EnPSysAirFieldAirFrictionCtlr, EnPSAirFieldAirFrictionCtlr),
        EN_PSYS_MAP(EnPSysAirFieldInheritVelocityCtlr, EnPSAirFieldInheritedVelocityCtlr),
        EN_PSYS_MAP(EnPSysAirFieldSpreadCtlr, EnPSAirFieldSpreadCtlr),
        EN_PSYS_MAP(EnPSysEmitterDeclinationCtlr, EnPSEmitterDeclinationCtlr),
        EN_PSYS_MAP(EnPSysEmitterDeclinationVarCtlr, EnPSEmitterDeclinationVarCtlr),
        EN_PSYS_MAP(EnPSysEmitterInitialRadiusCtlr, EnPSEmitterRadiusCtlr),
        EN_PSYS_MAP(EnPSysEmitterLifeSpanCtlr, EnPSEmitterLifeSpanCtlr),
        EN_PSYS_MAP(EnPSysEmitterPlanarAngleCtlr, EnPSEmitterPlanarAngleCtlr),
        EN_PSYS_MAP(EnPSysEmitterPlanarAngleVarCtlr, EnPSEmitterPlanarAngleVarCtlr),
        EN_PSYS_MAP(EnPSysEmitterSpeedCtlr, EnPSEmitterSpeedCtlr),
        EN_PSYS_MAP(EnPSysFieldAttenuationCtlr, EnPSFieldAttenuationCtlr),
        EN_PSYS_MAP(EnPSysFieldMagnitudeCtlr, EnPSFieldMagnitudeCtlr),
        EN_PSYS_MAP(EnPSysFieldMaxDistanceCtlr, EnPSFieldMaxDistanceCtlr),
        EN_PSYS_MAP(EnPSysGravityStrengthCtlr, EnPSGravityStrengthCtlr),
        EN_PSYS_MAP(EnPSysInitialRotAngleCtlr, EnPSEmitterRotAngleCtlr),
        EN_PSYS_MAP(EnPSysInitialRotAngleVarCtlr, EnPSEmitterRotAngleVarCtlr),
        EN_PSYS_MAP(EnPSysInitialRotSpeedCtlr, EnPSEmitterRotSpeedCtlr),
        EN_PSYS_MAP(EnPSysInitialRotSpeedVarCtlr, EnPSEmitterRotSpeedVarCtlr),
    };
#undef EN_PSYS_MAP
    for (const Entry& k : MAP)
        if (EnObject::IsExactKindOf(k.m_pkOld, pkOld))
            return k.m_pfnMake(kName);
    return nullptr;
}

bool IsInitialRotationCtlr(const EnObject* pk)
{
    return EnObject::IsExactKindOf(&EnPSysInitialRotAngleCtlr::ms_RTTI, pk) ||
           EnObject::IsExactKindOf(&EnPSysInitialRotAngleVarCtlr::ms_RTTI, pk) ||
           EnObject::IsExactKindOf(&EnPSysInitialRotSpeedCtlr::ms_RTTI, pk) ||
           EnObject::IsExactKindOf(&EnPSysInitialRotSpeedVarCtlr::ms_RTTI, pk);
}
} // namespace

void EnPSysConversion::ConvertControllers(EnParticleSystem* pkOld, EnPSParticleSystem* pkNew)
{
    // The copied chain is dropped: the controllers are made again from the older ones, in their order.
    pkNew->RemoveAllControllers();
    std::vector<EnPointer<EnTimeController>> kOld, kNew;
    u32 uGuard = 0;
    for (EnTimeController* pk = pkOld->GetControllers(); pk && uGuard < 65536; pk = pk->GetNext(), ++uGuard)
        kOld.emplace_back(pk);
    for (EnPointer<EnTimeController>& spOld : kOld) {
        if (EnObject::IsExactKindOf(&EnPSysUpdateCtlr::ms_RTTI, spOld))
            continue; // the simulator takes its place
        if (EnObject::IsExactKindOf(&EnPSysResetOnLoopCtlr::ms_RTTI, spOld)) {
            EnPointer<EnTimeController> sp = new EnPSResetOnLoopCtlr;
            TakeOver(spOld, sp);
            kNew.push_back(sp);
            continue;
        }
        if (auto* pkModifierCtlr = EnDynamicCast<EnPSysModifierCtlr>(spOld.Get())) {
            if (IsInitialRotationCtlr(pkModifierCtlr)) {
                // The rotation settings live on every emitter now: one controller per emitter.
                for (u32 e = 0; e < pkNew->GetEmitterCount(); ++e)
                    if (EnPointer<EnTimeController> sp =
                            MakeNamedController(pkModifierCtlr, pkNew->GetEmitterAt(e)->GetName())) {
                        TakeOver(spOld, sp);
                        kNew.push_back(sp);
                    }
            } else if (EnPointer<EnTimeController> sp =
                           MakeNamedController(pkModifierCtlr, pkModifierCtlr->GetModifierName())) {
                TakeOver(spOld, sp);
                kNew.push_back(sp);
            }
            continue;
        }
        kNew.push_back(spOld); // any other controller is kept as it is
    }
    // Each joins at the head of the chain: attached last to first, they keep their order.
    for (size_t i = kNew.size(); i-- > 0;)
        kNew[i]->SetTarget(pkNew);
}
