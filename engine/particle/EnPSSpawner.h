// EnPSSpawner: makes new particles from one that died of age or hit a spawning collider. They start where the
// source is, with its speed (raised at random) and a direction scattered around its velocity, one generation
// higher, in the spawner's master system.
#pragma once

#include "engine/main/EnObject.h"

class EnPSParticleSystem;

class EnPSSpawner : public EnObject
{
    EN_DECLARE_RTTI(EnPSSpawner)

public:
    EnPSSpawner() = default;
    EnPSSpawner(u16 uGenerations, f32 fPercentage, u32 uMin, u32 uMax, f32 fSpeedChaos, f32 fDirChaos, f32 fLifeSpan,
                f32 fLifeSpanVar);
    static EnObject* CreateObject(const char* const*, u32);

    // Whether and how many from particle i of the source, at the current time t for the spawn time s.
    void SpawnFrom(f32 t, f32 s, u32 i, EnPSParticleSystem* pkSource);
    // One particle from particle i; false (nothing made) when the master is missing or full.
    bool SpawnOne(f32 s, u32 i, EnPSParticleSystem* pkSource);
    // The count SpawnFrom makes for the unit draw u (when Min and Max differ).
    u32 CountFor(f32 u) const;

    // Not counted: the system that lists the spawner sets it.
    EnPSParticleSystem* m_pkMaster = nullptr;
    f32 m_fPercentageSpawned = 1.0f;
    f32 m_fSpawnSpeedChaos = 0.0f;
    f32 m_fSpawnDirChaos = 0.0f;
    f32 m_fLifeSpan = 0.0f;
    f32 m_fLifeSpanVar = 0.0f;
    u32 m_uMinNumToSpawn = 1;
    u32 m_uMaxNumToSpawn = 1;
    u16 m_uNumSpawnGenerations = 1;

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};
