// Spawner tests: how many particles a source makes, how they start, the generations, and the saved record.
#include "engine/particle/EnPSSpawner.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class EnPSSpawnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRoot = new EnNode;
        m_spSystem = EnPSParticleSystem::Create(64, false, false, true, false, false, true);
        ASSERT_NE(m_spSystem.Get(), nullptr);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->Update(0.0f);
        m_kSpawner.m_pkMaster = m_spSystem;
    }
    // A live source particle with the velocity and generation.
    u32 Source(const EnPoint3& v, u32 uGeneration = 0)
    {
        const u32 i = m_spSystem->ReserveParticle();
        const f32 afP[3] = {1.0f, 2.0f, 3.0f};
        std::memcpy(m_spSystem->GetPositions() + 3 * i, afP, 12);
        std::memcpy(m_spSystem->GetVelocities() + 3 * i, &v, 12);
        m_spSystem->GetAges()[i] = 0.0f;
        m_spSystem->GetLifeSpans()[i] = 5.0f;
        m_spSystem->GetLastUpdates()[i] = 0.0f;
        m_spSystem->GetFlags()[i] = uGeneration;
        m_spSystem->GetRadii()[i] = 0.5f;
        m_spSystem->GetSizes()[i] = 1.0f;
        m_spSystem->CommitAddedParticles(false);
        return i;
    }
    // Spawns from the particle at t = 2, s = 1.5 and returns how many were made.
    u32 Spawn(u32 i)
    {
        const u32 uBefore = m_spSystem->GetNumParticles();
        m_kSpawner.SpawnFrom(2.0f, 1.5f, i, m_spSystem);
        m_spSystem->CommitAddedParticles(false);
        return m_spSystem->GetNumParticles() - uBefore;
    }
    EnPoint3 Velocity(u32 j) const
    {
        const f32* pf = m_spSystem->GetVelocities() + 3 * j;
        return EnPoint3(pf[0], pf[1], pf[2]);
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPSSpawner m_kSpawner;
};

TEST_F(EnPSSpawnerTest, DefaultsSpawnOneParticleOfTheNextGenerationThatNeverSpawns)
{
    const u32 i = Source(EnPoint3(1.0f, 2.0f, 3.0f));
    const u32 uState = EnParticleRandom::Library().GetState();
    ASSERT_EQ(Spawn(i), 1u);
    EnParticleRandom kCopy(uState);
    kCopy.Next();
    EXPECT_EQ(EnParticleRandom::Library().GetState(), kCopy.GetState()) << "only the percentage draw";
    const u32 j = 1;
    EXPECT_EQ(m_spSystem->GetFlags()[j], 1u) << "generation 1, no other bit";
    EXPECT_EQ(m_spSystem->GetAges()[j], 0.0f) << "as of its birth at s, its last update";
    EXPECT_EQ(m_spSystem->GetLastUpdates()[j], 1.5f);
    EXPECT_EQ(m_spSystem->GetPositions()[3 * j + 2], 3.0f);
    EXPECT_EQ(m_spSystem->GetRadii()[j], 0.5f);
    const EnPoint3 v = Velocity(j);
    EXPECT_NEAR(v.m_fX, 1.0f, 1e-5f);
    EXPECT_NEAR(v.m_fY, 2.0f, 1e-5f);
    EXPECT_NEAR(v.m_fZ, 3.0f, 1e-5f);
    EXPECT_EQ(Spawn(j), 0u) << "generation 1 reached NumSpawnGenerations";
}

TEST_F(EnPSSpawnerTest, CountsFromMinMaxAndTheDraw)
{
    struct Case
    {
        u32 m_uMin, m_uMax;
        f32 m_fU;
        u32 m_uCount;
    };
    const Case CASES[] = {{2, 4, 0.75f, 3}, {2, 4, 0.8f, 4}, {2, 4, 0.0f, 2}, {2, 4, 1.0f, 4}, {3, 1, 0.9f, 3}};
    for (const Case& c : CASES) {
        m_kSpawner.m_uMinNumToSpawn = c.m_uMin;
        m_kSpawner.m_uMaxNumToSpawn = c.m_uMax;
        EXPECT_EQ(m_kSpawner.CountFor(c.m_fU), c.m_uCount) << c.m_uMin << ".." << c.m_uMax << " u " << c.m_fU;
    }
    m_kSpawner.m_uMinNumToSpawn = m_kSpawner.m_uMaxNumToSpawn = 0;
    EXPECT_EQ(Spawn(Source(EnPoint3())), 1u) << "min = max = 0 still spawns one";
    m_kSpawner.m_uMinNumToSpawn = 3;
    m_kSpawner.m_uMaxNumToSpawn = 1;
    EXPECT_EQ(Spawn(Source(EnPoint3())), 3u) << "a Max below Min spawns Min, not billions";
}

TEST_F(EnPSSpawnerTest, PercentageZeroSpawnsOnlyForADrawOfZero)
{
    m_kSpawner.m_fPercentageSpawned = 0.0f;
    const u32 i = Source(EnPoint3());
    EnParticleRandom::Library().Seed(1);
    ASSERT_NE(EnParticleRandom(1).Next(), 0u);
    EXPECT_EQ(Spawn(i), 0u);
    u32 uSeed = 0;
    while (EnParticleRandom(uSeed).Next() != 0)
        ++uSeed;
    EnParticleRandom::Library().Seed(uSeed);
    EXPECT_EQ(Spawn(i), 1u);
}

TEST_F(EnPSSpawnerTest, DirectionsAndSpeeds)
{
    struct Case
    {
        EnPoint3 m_kSource;
        f32 m_fSpeedChaos, m_fDirChaos;
        EnPoint3 m_kExpected; // checked when there is no chaos
    };
    const Case CASES[] = {
        {{1.0f, 2.0f, 3.0f}, 0.0f, 0.0f, {1.0f, 2.0f, 3.0f}},
        {{0.0f, 0.0f, -3.0f}, 0.0f, 0.0f, {0.0f, 0.0f, -3.0f}},
        {{0.0f, 0.0f, 2.0f}, 0.0f, 0.0f, {0.0f, 0.0f, 2.0f}},
        {{-4.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {-4.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, 0.5f, 0.5f, {0.0f, 0.0f, 0.0f}},
        {{3.0f, 0.0f, 4.0f}, 0.0f, 0.25f, {}},
        {{0.0f, -2.0f, 1.0f}, 0.0f, 1.0f, {}},
    };
    for (const Case& c : CASES) {
        SetUp();
        m_kSpawner.m_fSpawnSpeedChaos = c.m_fSpeedChaos;
        m_kSpawner.m_fSpawnDirChaos = c.m_fDirChaos;
        ASSERT_EQ(Spawn(Source(c.m_kSource)), 1u);
        const EnPoint3 v = Velocity(1);
        if (c.m_fDirChaos == 0.0f || c.m_kSource == EnPoint3()) {
            EXPECT_NEAR(v.m_fX, c.m_kExpected.m_fX, 1e-5f) << c.m_kSource.m_fX << " " << c.m_kSource.m_fZ;
            EXPECT_NEAR(v.m_fY, c.m_kExpected.m_fY, 1e-5f);
            EXPECT_NEAR(v.m_fZ, c.m_kExpected.m_fZ, 1e-5f);
            continue;
        }
        // Scattered: the same speed, within the cone's half-angle of the source's direction.
        const f32 L = c.m_kSource.Length();
        EXPECT_NEAR(v.Length(), L, 1e-4f * L);
        const f32 fCos = v.Dot(c.m_kSource) / (L * L);
        EXPECT_GE(fCos, std::cos(c.m_fDirChaos * 3.1415927f) - 1e-4f);
    }
}

TEST_F(EnPSSpawnerTest, WithoutAMasterOrRoomNothingIsSpawned)
{
    const u32 i = Source(EnPoint3());
    m_kSpawner.m_pkMaster = nullptr;
    EXPECT_EQ(Spawn(i), 0u);
    m_kSpawner.m_pkMaster = m_spSystem;
    m_kSpawner.m_uMinNumToSpawn = m_kSpawner.m_uMaxNumToSpawn = 1000;
    EXPECT_EQ(Spawn(i), 63u) << "up to the room there is";
}

TEST_F(EnPSSpawnerTest, IntoAnotherSystemTheParticleKeepsItsWorldPlace)
{
    // A local-space master 10 m along x; the source keeps world coordinates.
    EnPointer<EnPSParticleSystem> spOther = EnPSParticleSystem::Create(4, true, false, false, false, false, true);
    spOther->SetTranslate(EnPoint3(10.0f, 0.0f, 0.0f));
    m_spRoot->AttachChild(spOther);
    m_spRoot->Update(0.0f);
    m_kSpawner.m_pkMaster = spOther;
    m_kSpawner.SpawnFrom(2.0f, 1.5f, Source(EnPoint3(0.0f, 1.0f, 0.0f)), m_spSystem);
    spOther->CommitAddedParticles(false);
    ASSERT_EQ(spOther->GetNumParticles(), 1u);
    EXPECT_FLOAT_EQ(spOther->GetPositions()[0], -9.0f);
    EXPECT_FLOAT_EQ(spOther->GetPositions()[1], 2.0f);
    EXPECT_EQ(spOther->GetColors()[0], 255) << "white when the source has no colours";
}

TEST_F(EnPSSpawnerTest, TheRecordIsSavedReloadedComparedAndCloned)
{
    EnPointer<EnPSSpawner> sp = new EnPSSpawner(3, 0.5f, 2, 4, 0.25f, 0.125f, 2.0f, 0.5f);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnPSSpawner>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->IsEqual(sp));
    EXPECT_EQ(pk->m_uNumSpawnGenerations, 3u);
    EXPECT_EQ(pk->m_uMaxNumToSpawn, 4u);
    pk->m_fLifeSpanVar = 0.0f;
    EXPECT_FALSE(pk->IsEqual(sp));
    EnPointer<EnObject> spClone = sp->Clone();
    EXPECT_TRUE(sp->IsEqual(spClone));
    EXPECT_TRUE(EnHasViewerLine(sp, "MinNumToSpawn = 2"));
}

TEST_F(EnPSSpawnerTest, AMaxBelowMinLoadsWithOneWarningAndSpawnsMin)
{
    EnPointer<EnPSSpawner> sp = new EnPSSpawner(1, 1.0f, 3, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    const u32 uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnPSSpawner>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    const std::string kLog = ZrTestLogTextAfter(ZrLogger::WARNING, uMark);
    EXPECT_EQ(ZrTestCountIn(kLog, "MaxNumToSpawn 1 is below MinNumToSpawn 3"), 1u) << kLog;
    pk->m_pkMaster = m_spSystem;
    const u32 i = Source(EnPoint3());
    pk->SpawnFrom(2.0f, 1.5f, i, m_spSystem);
    m_spSystem->CommitAddedParticles(false);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 4u) << "the source and Min's three";
}
} // namespace
