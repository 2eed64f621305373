// EnParticleSDM: registration of the particle library with the static data manager and the scene-file loader.
#include "engine/particle/EnParticleSDM.h"

#include "engine/main/EnStream.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSMeshEmitter.h"
#include "engine/particle/EnPSMeshParticleSystem.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/particle/EnPSysControllers.h"
#include "engine/particle/EnPSysConversion.h"
#include "engine/particle/EnPSysModifiers.h"
#include "engine/particle/EnPSysSystem.h"
#include "engine/particle/EnParticleRandom.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;
// Made by Init and dropped by Shutdown: a static handle would outlive the engine's string pool.
EnFixedString* s_pkSemantics = nullptr;
const EnFixedString s_kNull;

const char* const SEMANTIC_NAMES[PS_SEMANTIC_COUNT] = {
    nullptr,           "PARTICLEPOSITION", "PARTICLEVELOCITY", "PARTICLEAGE",      "PARTICLELIFESPAN",
    "PARTICLELASTUPDATE", "PARTICLEFLAGS", "PARTICLERADIUS",   "PARTICLESIZE",     "PARTICLEROTAXIS",
    "PARTICLEROTANGLE", "PARTICLEROTSPEED", "PARTICLECOLOR",
};

struct ClassEntry
{
    const char* m_pcName;
    EnCreateFunction m_pfnCreate; // null until the class lands
};

// Registration order is the library's; the classes that have not landed keep their places.
const ClassEntry CLASSES[EnParticleSDM::CLASS_NAME_COUNT] = {
    {"EnPSBoundUpdater", &EnPSBoundUpdater::CreateObject},
    {"EnPSFacingQuadGenerator", &EnPSFacingQuadGenerator::CreateObject},
    {"EnPSMeshParticleSystem", &EnPSMeshParticleSystem::CreateObject},
    {"EnPSParticleSystem", &EnPSParticleSystem::CreateObject},
    {"EnPSSimulator", &EnPSSimulator::CreateObject},
    {"EnPSPlanarCollider", &EnPSPlanarCollider::CreateObject},
    {"EnPSSphericalCollider", &EnPSSphericalCollider::CreateObject},
    {"EnPSAirFieldAirFrictionCtlr", &EnPSAirFieldAirFrictionCtlr::CreateObject},
    {"EnPSAirFieldInheritedVelocityCtlr", &EnPSAirFieldInheritedVelocityCtlr::CreateObject},
    {"EnPSAirFieldSpreadCtlr", &EnPSAirFieldSpreadCtlr::CreateObject},
    {"EnPSEmitParticlesCtlr", &EnPSEmitParticlesCtlr::CreateObject},
    {"EnPSEmitterDeclinationCtlr", &EnPSEmitterDeclinationCtlr::CreateObject},
    {"EnPSEmitterDeclinationVarCtlr", &EnPSEmitterDeclinationVarCtlr::CreateObject},
    {"EnPSEmitterLifeSpanCtlr", &EnPSEmitterLifeSpanCtlr::CreateObject},
    {"EnPSEmitterPlanarAngleCtlr", &EnPSEmitterPlanarAngleCtlr::CreateObject},
    {"EnPSEmitterPlanarAngleVarCtlr", &EnPSEmitterPlanarAngleVarCtlr::CreateObject},
    {"EnPSEmitterRadiusCtlr", &EnPSEmitterRadiusCtlr::CreateObject},
    {"EnPSEmitterRotAngleCtlr", &EnPSEmitterRotAngleCtlr::CreateObject},
    {"EnPSEmitterRotAngleVarCtlr", &EnPSEmitterRotAngleVarCtlr::CreateObject},
    {"EnPSEmitterRotSpeedCtlr", &EnPSEmitterRotSpeedCtlr::CreateObject},
    {"EnPSEmitterRotSpeedVarCtlr", &EnPSEmitterRotSpeedVarCtlr::CreateObject},
    {"EnPSEmitterSpeedCtlr", &EnPSEmitterSpeedCtlr::CreateObject},
    {"EnPSFieldAttenuationCtlr", &EnPSFieldAttenuationCtlr::CreateObject},
    {"EnPSFieldMagnitudeCtlr", &EnPSFieldMagnitudeCtlr::CreateObject},
    {"EnPSFieldMaxDistanceCtlr", &EnPSFieldMaxDistanceCtlr::CreateObject},
    {"EnPSForceActiveCtlr", &EnPSForceActiveCtlr::CreateObject},
    {"EnPSGravityStrengthCtlr", &EnPSGravityStrengthCtlr::CreateObject},
    {"EnPSResetOnLoopCtlr", &EnPSResetOnLoopCtlr::CreateObject},
    {"EnPSBoxEmitter", &EnPSBoxEmitter::CreateObject},
    {"EnPSCylinderEmitter", &EnPSCylinderEmitter::CreateObject},
    {"EnPSMeshEmitter", &EnPSMeshEmitter::CreateObject},
    {"EnPSSpawner", &EnPSSpawner::CreateObject},
    {"EnPSSphereEmitter", &EnPSSphereEmitter::CreateObject},
    {"EnPSAirFieldForce", &EnPSAirFieldForce::CreateObject},
    {"EnPSBombForce", &EnPSBombForce::CreateObject},
    {"EnPSDragFieldForce", &EnPSDragFieldForce::CreateObject},
    {"EnPSDragForce", &EnPSDragForce::CreateObject},
    {"EnPSGravityFieldForce", &EnPSGravityFieldForce::CreateObject},
    {"EnPSGravityForce", &EnPSGravityForce::CreateObject},
    {"EnPSRadialFieldForce", &EnPSRadialFieldForce::CreateObject},
    {"EnPSTurbulenceFieldForce", &EnPSTurbulenceFieldForce::CreateObject},
    {"EnPSVortexFieldForce", &EnPSVortexFieldForce::CreateObject},
    {"EnPSSimulatorCollidersStep", &EnPSSimulatorCollidersStep::CreateObject},
    {"EnPSSimulatorFinalStep", &EnPSSimulatorFinalStep::CreateObject},
    {"EnPSSimulatorForcesStep", &EnPSSimulatorForcesStep::CreateObject},
    {"EnPSSimulatorGeneralStep", &EnPSSimulatorGeneralStep::CreateObject},
    {"EnMeshParticleSystem", &EnMeshParticleSystem::CreateObject},
    {"EnMeshPSysData", &EnMeshPSysData::CreateObject},
    {"EnParticleSystem", &EnParticleSystem::CreateObject},
    {"EnPSysAirFieldAirFrictionCtlr", &EnPSysAirFieldAirFrictionCtlr::CreateObject},
    {"EnPSysAirFieldInheritVelocityCtlr", &EnPSysAirFieldInheritVelocityCtlr::CreateObject},
    {"EnPSysAirFieldModifier", &EnPSysAirFieldModifier::CreateObject},
    {"EnPSysAirFieldSpreadCtlr", &EnPSysAirFieldSpreadCtlr::CreateObject},
    {"EnPSysAgeDeathModifier", &EnPSysAgeDeathModifier::CreateObject},
    {"EnPSysBombModifier", &EnPSysBombModifier::CreateObject},
    {"EnPSysBoundUpdateModifier", &EnPSysBoundUpdateModifier::CreateObject},
    {"EnPSysBoxEmitter", &EnPSysBoxEmitter::CreateObject},
    {"EnPSysColliderManager", &EnPSysColliderManager::CreateObject},
    {"EnPSysColorModifier", &EnPSysColorModifier::CreateObject},
    {"EnPSysCylinderEmitter", &EnPSysCylinderEmitter::CreateObject},
    {"EnPSysData", &EnPSysData::CreateObject},
    {"EnPSysDragFieldModifier", &EnPSysDragFieldModifier::CreateObject},
    {"EnPSysDragModifier", &EnPSysDragModifier::CreateObject},
    {"EnPSysEmitterCtlr", &EnPSysEmitterCtlr::CreateObject},
    {"EnPSysEmitterCtlrData", nullptr},
    {"EnPSysEmitterDeclinationCtlr", &EnPSysEmitterDeclinationCtlr::CreateObject},
    {"EnPSysEmitterDeclinationVarCtlr", &EnPSysEmitterDeclinationVarCtlr::CreateObject},
    {"EnPSysEmitterInitialRadiusCtlr", &EnPSysEmitterInitialRadiusCtlr::CreateObject},
    {"EnPSysEmitterLifeSpanCtlr", &EnPSysEmitterLifeSpanCtlr::CreateObject},
    {"EnPSysEmitterPlanarAngleCtlr", &EnPSysEmitterPlanarAngleCtlr::CreateObject},
    {"EnPSysEmitterPlanarAngleVarCtlr", &EnPSysEmitterPlanarAngleVarCtlr::CreateObject},
    {"EnPSysEmitterSpeedCtlr", &EnPSysEmitterSpeedCtlr::CreateObject},
    {"EnPSysFieldAttenuationCtlr", &EnPSysFieldAttenuationCtlr::CreateObject},
    {"EnPSysFieldMagnitudeCtlr", &EnPSysFieldMagnitudeCtlr::CreateObject},
    {"EnPSysFieldMaxDistanceCtlr", &EnPSysFieldMaxDistanceCtlr::CreateObject},
    {"EnPSysGravityModifier", &EnPSysGravityModifier::CreateObject},
    {"EnPSysGravityFieldModifier", &EnPSysGravityFieldModifier::CreateObject},
    {"EnPSysGravityStrengthCtlr", &EnPSysGravityStrengthCtlr::CreateObject},
    {"EnPSysGrowFadeModifier", &EnPSysGrowFadeModifier::CreateObject},
    {"EnPSysInitialRotAngleCtlr", &EnPSysInitialRotAngleCtlr::CreateObject},
    {"EnPSysInitialRotAngleVarCtlr", &EnPSysInitialRotAngleVarCtlr::CreateObject},
    {"EnPSysInitialRotSpeedCtlr", &EnPSysInitialRotSpeedCtlr::CreateObject},
    {"EnPSysInitialRotSpeedVarCtlr", &EnPSysInitialRotSpeedVarCtlr::CreateObject},
    {"EnPSysMeshEmitter", &EnPSysMeshEmitter::CreateObject},
    {"EnPSysMeshUpdateModifier", &EnPSysMeshUpdateModifier::CreateObject},
    {"EnPSysModifierActiveCtlr", &EnPSysModifierActiveCtlr::CreateObject},
    {"EnPSysPlanarCollider", &EnPSysPlanarCollider::CreateObject},
    {"EnPSysPositionModifier", &EnPSysPositionModifier::CreateObject},
    {"EnPSysRadialFieldModifier", &EnPSysRadialFieldModifier::CreateObject},
    {"EnPSysResetOnLoopCtlr", &EnPSysResetOnLoopCtlr::CreateObject},
    {"EnPSysRotationModifier", &EnPSysRotationModifier::CreateObject},
    {"EnPSysSpawnModifier", &EnPSysSpawnModifier::CreateObject},
    {"EnPSysSphereEmitter", &EnPSysSphereEmitter::CreateObject},
    {"EnPSysSphericalCollider", &EnPSysSphericalCollider::CreateObject},
    {"EnPSysTurbulenceFieldModifier", &EnPSysTurbulenceFieldModifier::CreateObject},
    {"EnPSysUpdateCtlr", &EnPSysUpdateCtlr::CreateObject},
    {"EnPSysVortexFieldModifier", &EnPSysVortexFieldModifier::CreateObject},
};
} // namespace

EnParticleRandom& EnParticleRandom::Library()
{
    static EnParticleRandom s_kLibrary;
    return s_kLibrary;
}

EnParticleSDM::EnParticleSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnParticle", &EnParticleSDM::Init, &EnParticleSDM::Shutdown,
                                        "EnAnimation EnMesh EnSluice EnMain");
}

void EnParticleSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    for (const ClassEntry& k : CLASSES)
        if (k.m_pfnCreate)
            EnStream::RegisterCreateFunction(k.m_pcName, k.m_pfnCreate);
    s_pkSemantics = new EnFixedString[PS_SEMANTIC_COUNT];
    for (u32 s = 1; s < PS_SEMANTIC_COUNT; ++s)
        s_pkSemantics[s] = SEMANTIC_NAMES[s];
    // Older particle systems are replaced after every load of an older file.
    EnStream::RegisterLoadCallback(&EnPSysConversion::ConvertLoadedObjects);
}

void EnParticleSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    EnStream::UnregisterLoadCallback(&EnPSysConversion::ConvertLoadedObjects);
    for (const ClassEntry& k : CLASSES)
        if (k.m_pfnCreate)
            EnStream::UnregisterCreateFunction(k.m_pcName);
    delete[] s_pkSemantics;
    s_pkSemantics = nullptr;
    s_bInitialized = false;
}

bool EnParticleSDM::IsInitialized()
{
    return s_bInitialized;
}

const EnFixedString& EnParticleSDM::GetSemantic(u32 uSemantic)
{
    return s_pkSemantics && uSemantic < PS_SEMANTIC_COUNT ? s_pkSemantics[uSemantic] : s_kNull;
}

const char* EnParticleSDM::GetSemanticName(u32 uSemantic)
{
    return uSemantic < PS_SEMANTIC_COUNT ? SEMANTIC_NAMES[uSemantic] : nullptr;
}

const char* EnParticleSDM::GetClassName(u32 i)
{
    return i < CLASS_NAME_COUNT ? CLASSES[i].m_pcName : nullptr;
}
