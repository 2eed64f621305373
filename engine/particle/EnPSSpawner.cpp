// EnPSSpawner: the spawn count, the new particle's start and the scene-file record.
#include "engine/particle/EnPSSpawner.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"

#include "core/ZrLogger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
f32 SpawnerUnit()
{
    return EnParticleRandom::Library().Unit();
}
} // namespace

EnPSSpawner::EnPSSpawner(u16 uGenerations, f32 fPercentage, u32 uMin, u32 uMax, f32 fSpeedChaos, f32 fDirChaos,
                         f32 fLifeSpan, f32 fLifeSpanVar)
    : m_fPercentageSpawned(fPercentage), m_fSpawnSpeedChaos(fSpeedChaos), m_fSpawnDirChaos(fDirChaos),
      m_fLifeSpan(fLifeSpan), m_fLifeSpanVar(fLifeSpanVar), m_uMinNumToSpawn(uMin), m_uMaxNumToSpawn(uMax),
      m_uNumSpawnGenerations(uGenerations)
{
}

EnObject* EnPSSpawner::CreateObject(const char* const*, u32)
{
    return new EnPSSpawner;
}

u32 EnPSSpawner::CountFor(f32 u) const
{
    // A Max below Min was an unsigned difference of billions: Min is used (the load warns).
    if (m_uMaxNumToSpawn <= m_uMinNumToSpawn)
        return m_uMinNumToSpawn;
    const f32 x = u * f32(m_uMaxNumToSpawn - m_uMinNumToSpawn);
    const f32 fWhole = std::trunc(x);
    return m_uMinNumToSpawn + u32(fWhole) + (x - fWhole > 0.5f ? 1u : 0u);
}

void EnPSSpawner::SpawnFrom(f32 /*t: a spawn's age counts from s*/, f32 s, u32 i, EnPSParticleSystem* pkSource)
{
    // Without a master (a spawner reached only through a collider) the old code dereferenced null.
    if (!pkSource || !m_pkMaster || i >= pkSource->GetNumParticles())
        return;
    if ((pkSource->GetFlags()[i] & 0xFFFu) >= m_uNumSpawnGenerations)
        return;
    if (m_fPercentageSpawned < SpawnerUnit())
        return;
    u32 n = m_uMinNumToSpawn;
    if (m_uMaxNumToSpawn != m_uMinNumToSpawn)
        n = CountFor(SpawnerUnit());
    if (n == 0)
        n = 1;
    // Bounded by the room the master has: a full master fails every further try without a draw, so the first
    // failure ends the loop (a file's count of billions would otherwise hang here).
    n = std::min(n, m_pkMaster->GetMaxNumParticles());
    for (u32 k = 0; k < n; ++k)
        if (!SpawnOne(s, i, pkSource))
            break;
}

bool EnPSSpawner::SpawnOne(f32 s, u32 i, EnPSParticleSystem* pkSource)
{
    EnPSParticleSystem* M = m_pkMaster;
    if (!pkSource || !M || i >= pkSource->GetNumParticles())
        return false;
    const f32* pfP = pkSource->GetPositions() + 3 * i;
    const f32* pfV = pkSource->GetVelocities() + 3 * i;
    EnPoint3 p(pfP[0], pfP[1], pfP[2]);
    EnPoint3 v(pfV[0], pfV[1], pfV[2]);
    if (pkSource != M) {
        const EnTransform& kSource = pkSource->GetWorldTransform();
        p = kSource.TransformPoint(p);
        v = kSource.m_kRotate * v;
        const EnTransform X = M->GetWorldTransform().Invert();
        p = X.TransformPoint(p);
        v = X.m_kRotate * v;
    }
    const u32 j = M->ReserveParticle();
    if (j == EnPSParticleSystem::FULL)
        return false;
    // Born at s: the age is kept as of that last update, the next final step adds the time since.
    M->GetAges()[j] = 0.0f;
    const f32 L = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
    f32 fSpeed = L;
    if (m_fSpawnSpeedChaos != 0.0f)
        fSpeed = (m_fSpawnSpeedChaos * SpawnerUnit() + 1.0f) * L;
    EnPoint3 d(0.0f, 0.0f, 1.0f);
    if (m_fSpawnDirChaos != 0.0f) {
        const f32 fTheta = m_fSpawnDirChaos * SpawnerUnit() * 3.1415927f;
        const f32 fPhi = SpawnerUnit() * 6.2831855f;
        d = EnPoint3(std::cos(fPhi) * std::sin(fTheta), std::sin(fPhi) * std::sin(fTheta), std::cos(fTheta));
    }
    // The frame that carries +Z onto v (N has rows (0, 0, -x), (0, 0, -y), (x, y, 0)).
    const f32 x = v.m_fX, y = v.m_fY, z = v.m_fZ;
    const f32 N[3][3] = {{0.0f, 0.0f, -x}, {0.0f, 0.0f, -y}, {x, y, 0.0f}};
    f32 F[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const EnPoint3 c(d.m_fY * v.m_fZ - d.m_fZ * v.m_fY, d.m_fZ * v.m_fX - d.m_fX * v.m_fZ,
                     d.m_fX * v.m_fY - d.m_fY * v.m_fX);
    const f32 T = y * c.m_fX - x * c.m_fY;
    if (T > 0.0001f || -T > 0.0001f) {
        const f32 k = (L - z) / (x * x + y * y);
        const f32 fSign = T > 0.0001f ? 1.0f : -1.0f;
        for (u32 r = 0; r < 3; ++r)
            for (u32 q = 0; q < 3; ++q) {
                f32 fNN = 0.0f;
                for (u32 m = 0; m < 3; ++m)
                    fNN += N[r][m] * N[m][q];
                // I + (N + k NN) / L, or I - (N - k NN) / L.
                F[r][q] += fSign * (N[r][q] + fSign * k * fNN) / L;
            }
    } else if (z < 0.0f) {
        for (u32 r = 0; r < 3; ++r)
            F[r][r] = -1.0f;
    }
    f32* pfVelOut = M->GetVelocities() + 3 * j;
    for (u32 r = 0; r < 3; ++r)
        pfVelOut[r] = fSpeed * (F[r][0] * d.m_fX + F[r][1] * d.m_fY + F[r][2] * d.m_fZ);
    f32 fLife = m_fLifeSpan;
    if (m_fLifeSpanVar != 0.0f)
        fLife += (SpawnerUnit() - 0.5f) * m_fLifeSpanVar;
    M->GetLifeSpans()[j] = fLife;
    M->GetFlags()[j] = ((pkSource->GetFlags()[i] & 0xFFFu) + 1) & 0xFFFu;
    f32* pfPosOut = M->GetPositions() + 3 * j;
    pfPosOut[0] = p.m_fX;
    pfPosOut[1] = p.m_fY;
    pfPosOut[2] = p.m_fZ;
    if (M->HasColors()) {
        static const u8 WHITE[4] = {255, 255, 255, 255};
        std::memcpy(M->GetColors() + 4 * j, pkSource->HasColors() ? pkSource->GetColors() + 4 * i : WHITE, 4);
    }
    M->GetRadii()[j] = pkSource->GetRadii()[i];
    M->GetSizes()[j] = pkSource->GetSizes()[i];
    if (M->HasRotations()) {
        const bool bSource = pkSource->HasRotations();
        M->GetRotAngles()[j] = bSource ? pkSource->GetRotAngles()[i] : 0.0f;
        M->GetRotSpeeds()[j] = bSource ? pkSource->GetRotSpeeds()[i] : 0.0f;
    }
    if (M->HasRotationAxes()) {
        static const f32 X_AXIS[3] = {1.0f, 0.0f, 0.0f};
        std::memcpy(M->GetRotAxes() + 3 * j, pkSource->HasRotationAxes() ? pkSource->GetRotAxes() + 3 * i : X_AXIS,
                    12);
    }
    M->GetLastUpdates()[j] = s;
    M->InitializeParticleSize(j);
    return true;
}

void EnPSSpawner::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.Read(m_fPercentageSpawned);
    kStream.Read(m_fSpawnSpeedChaos);
    kStream.Read(m_fSpawnDirChaos);
    kStream.Read(m_fLifeSpan);
    kStream.Read(m_fLifeSpanVar);
    kStream.Read(m_uNumSpawnGenerations);
    kStream.Read(m_uMinNumToSpawn);
    kStream.Read(m_uMaxNumToSpawn);
    if (!kStream.HasFailed() && m_uMaxNumToSpawn < m_uMinNumToSpawn)
        ZR_LOG_WARNING("EnPSSpawner: MaxNumToSpawn %u is below MinNumToSpawn %u; %u are spawned\n", m_uMaxNumToSpawn,
                       m_uMinNumToSpawn, m_uMinNumToSpawn);
}

void EnPSSpawner::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_fPercentageSpawned);
    kStream.Write(m_fSpawnSpeedChaos);
    kStream.Write(m_fSpawnDirChaos);
    kStream.Write(m_fLifeSpan);
    kStream.Write(m_fLifeSpanVar);
    kStream.Write(m_uNumSpawnGenerations);
    kStream.Write(m_uMinNumToSpawn);
    kStream.Write(m_uMaxNumToSpawn);
}

bool EnPSSpawner::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSpawner>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && m_fPercentageSpawned == pk->m_fPercentageSpawned &&
           m_fSpawnSpeedChaos == pk->m_fSpawnSpeedChaos && m_fSpawnDirChaos == pk->m_fSpawnDirChaos &&
           m_fLifeSpan == pk->m_fLifeSpan && m_fLifeSpanVar == pk->m_fLifeSpanVar &&
           m_uNumSpawnGenerations == pk->m_uNumSpawnGenerations && m_uMinNumToSpawn == pk->m_uMinNumToSpawn &&
           m_uMaxNumToSpawn == pk->m_uMaxNumToSpawn;
}

void EnPSSpawner::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSpawner"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("PercentageSpawned", m_fPercentageSpawned));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("SpawnSpeedChaos", m_fSpawnSpeedChaos));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("SpawnDirChaos", m_fSpawnDirChaos));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("LifeSpan", m_fLifeSpan));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("LifeSpanVar", m_fLifeSpanVar));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("NumSpawnGenerations", m_uNumSpawnGenerations));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("MinNumToSpawn", m_uMinNumToSpawn));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("MaxNumToSpawn", m_uMaxNumToSpawn));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Master Particle System", m_pkMaster));
}

EnObject* EnPSSpawner::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSSpawner;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_fPercentageSpawned = m_fPercentageSpawned;
    pk->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    pk->m_fSpawnDirChaos = m_fSpawnDirChaos;
    pk->m_fLifeSpan = m_fLifeSpan;
    pk->m_fLifeSpanVar = m_fLifeSpanVar;
    pk->m_uNumSpawnGenerations = m_uNumSpawnGenerations;
    pk->m_uMinNumToSpawn = m_uMinNumToSpawn;
    pk->m_uMaxNumToSpawn = m_uMaxNumToSpawn;
    return pk;
}
