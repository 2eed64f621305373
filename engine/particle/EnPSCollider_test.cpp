// Collider tests: the kernel's responses to planes and spheres over one frame, the step's records, a collision in
// the simulated system, and the saved, reloaded and compared colliders.
#include "engine/particle/EnPSCollider.h"

#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
class EnPSColliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRoot = new EnNode;
        m_spObject = new EnNode;
        m_spRoot->AttachChild(m_spObject);
        m_spSystem = EnPSParticleSystem::Create(8, false, false, true, false, false, true);
        ASSERT_NE(m_spSystem.Get(), nullptr);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->Update(0.0f);
    }
    EnPSSimulatorCollidersStep* Colliders() const
    {
        return static_cast<EnPSSimulatorCollidersStep*>(
            m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
    }
    // One particle through the colliders kernel from time 0 to time 1, as the step's records give them.
    struct Result
    {
        EnPoint3 m_kPosition;
        EnPoint3 m_kVelocity;
        u32 m_uFlags = 0;
        f32 m_fLastUpdate = 0.0f;
    };
    Result Collide(const EnPoint3& p, const EnPoint3& v)
    {
        EnPSSimulatorCollidersStep* pkStep = Colliders();
        pkStep->PrepareStep(m_spSystem, 1.0f);
        Result r;
        const f32 fLast = 0.0f;
        const u32 uFlags = 0;
        EnPSApplyColliders(pkStep->GetParameters(), pkStep->GetRecords(), 1, &fLast, &p.m_fX, &v.m_fX, &uFlags,
                           &r.m_kPosition.m_fX, &r.m_kVelocity.m_fX, &r.m_uFlags, &r.m_fLastUpdate);
        return r;
    }
    EnPSPlanarCollider* Ground(f32 fBounce = 0.5f)
    {
        return new EnPSPlanarCollider(fBounce, false, false, nullptr, nullptr, 2.0f, 2.0f);
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnNode> m_spObject;
    EnPointer<EnPSParticleSystem> m_spSystem;
};

void ExpectPoint(const EnPoint3& a, const EnPoint3& b, const char* pcWhat)
{
    EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << pcWhat;
}

TEST_F(EnPSColliderTest, TheFactorySystemHasItsFourStepsInOrder)
{
    EnPSSimulator* pk = m_spSystem->GetSimulator();
    ASSERT_EQ(pk->GetStepCount(), 4u);
    EXPECT_NE(EnDynamicCast<EnPSSimulatorGeneralStep>(pk->GetStepAt(0)), nullptr);
    EXPECT_NE(EnDynamicCast<EnPSSimulatorForcesStep>(pk->GetStepAt(1)), nullptr);
    EXPECT_NE(EnDynamicCast<EnPSSimulatorCollidersStep>(pk->GetStepAt(2)), nullptr);
    EXPECT_NE(EnDynamicCast<EnPSSimulatorFinalStep>(pk->GetStepAt(3)), nullptr);
    EXPECT_FALSE(Colliders()->PrepareStep(m_spSystem, 1.0f)) << "no collider, nothing to do";
}

TEST_F(EnPSColliderTest, ResponsesToPlanesAndSpheres)
{
    struct Case
    {
        const char* m_pcName;
        u32 m_uShape; // 0 the 2 x 2 ground plane (bounce 0.5), 1 the unit sphere at the origin (bounce 1)
        bool m_bSpawn;
        bool m_bDie;
        EnPoint3 m_kPosition;
        EnPoint3 m_kVelocity;
        EnPoint3 m_kHitPosition;
        EnPoint3 m_kHitVelocity;
        f32 m_fLastUpdate;
        u32 m_uFlags;
    };
    const u32 SPAWN_NONE = EnPSFlags::SPAWN | (EnPSFlags::NO_SPAWNER << EnPSFlags::SPAWNER_SHIFT);
    const Case CASES[] = {
        {"plane hit halfway", 0, false, false, {0, 0, 0.5f}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0.5f}, 0.5f, 0},
        {"plane missed outside", 0, false, false, {1.5f, 0, 0.5f}, {0, 0, -1}, {1.5f, 0, 0.5f}, {0, 0, -1}, 0.0f,
         0},
        {"plane not reached", 0, false, false, {0, 0, 2}, {0, 0, -1}, {0, 0, 2}, {0, 0, -1}, 0.0f, 0},
        {"plane left behind", 0, false, false, {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 0.5f}, {0, 0, 1}, 0.0f, 0},
        {"plane die", 0, false, true, {0, 0, 0.5f}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0.5f}, 0.5f, EnPSFlags::DEATH},
        {"plane spawn without spawner", 0, true, false, {0, 0, 0.5f}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0.5f}, 0.5f,
         SPAWN_NONE},
        {"sphere from inside", 1, false, false, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {-2, 0, 0}, 0.5f, 0},
        {"sphere from outside", 1, false, false, {3, 0, 0}, {-4, 0, 0}, {1, 0, 0}, {4, 0, 0}, 0.5f, 0},
        {"sphere surface ignored", 1, false, false, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 0.0f, 0},
        {"sphere at rest outside", 1, false, false, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 0}, 0.0f, 0},
        {"sphere passed by", 1, false, false, {3, 2, 0}, {-4, 0, 0}, {3, 2, 0}, {-4, 0, 0}, 0.0f, 0},
        {"sphere spawn and die", 1, true, true, {3, 0, 0}, {-4, 0, 0}, {1, 0, 0}, {4, 0, 0}, 0.5f,
         SPAWN_NONE | EnPSFlags::DEATH},
    };
    for (const Case& c : CASES) {
        SetUp();
        EnPSCollider* pk = c.m_uShape == 0 ? static_cast<EnPSCollider*>(Ground())
                                           : new EnPSSphericalCollider(1.0f, false, false, nullptr, nullptr, 1.0f);
        pk->SetSpawnOnCollide(c.m_bSpawn);
        pk->SetDieOnCollide(c.m_bDie);
        Colliders()->AddCollider(pk);
        const Result r = Collide(c.m_kPosition, c.m_kVelocity);
        ExpectPoint(r.m_kPosition, c.m_kHitPosition, c.m_pcName);
        ExpectPoint(r.m_kVelocity, c.m_kHitVelocity, c.m_pcName);
        EXPECT_NEAR(r.m_fLastUpdate, c.m_fLastUpdate, 1e-6f) << c.m_pcName;
        EXPECT_EQ(r.m_uFlags, c.m_uFlags) << c.m_pcName;
        EXPECT_EQ(pk->GetSpawnerId(), EnPSCollider::NO_SPAWNER) << c.m_pcName;
    }

    // With a spawner the hit names it: the frame's spawner table gives it its id, which the flags carry.
    SetUp();
    auto* pkSpawner = new EnPSSpawner;
    m_spSystem->AddSpawner(pkSpawner);
    m_spSystem->AddToSpawnerTable(pkSpawner); // another user of the table first: the collider's id is 1
    auto* pkSpawning = new EnPSPlanarCollider(0.5f, true, false, pkSpawner, nullptr, 2.0f, 2.0f);
    Colliders()->AddCollider(pkSpawning);
    const Result r = Collide(EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pkSpawning->GetSpawnerId(), 1u);
    EXPECT_EQ(r.m_uFlags, EnPSFlags::SPAWN | (1u << EnPSFlags::SPAWNER_SHIFT));
}

TEST_F(EnPSColliderTest, OfTwoPlanesCrossedInOneFrameTheEarlierCounts)
{
    // The lower plane comes first in the list; its crossing (at 0.75) would come after the ground's (at 0.5).
    m_spObject->SetTranslate(EnPoint3(0.0f, 0.0f, -0.25f));
    m_spRoot->Update(0.0f);
    Colliders()->AddCollider(new EnPSPlanarCollider(1.0f, false, true, nullptr, m_spObject, 2.0f, 2.0f));
    Colliders()->AddCollider(Ground(1.0f));
    const Result r = Collide(EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, 0.0f, -1.0f));
    ExpectPoint(r.m_kPosition, EnPoint3(0.0f, 0.0f, 0.0f), "the ground's hit");
    ExpectPoint(r.m_kVelocity, EnPoint3(0.0f, 0.0f, 1.0f), "bounced up, away from the lower plane");
    EXPECT_EQ(r.m_uFlags, 0u) << "the lower plane would have killed it";
    EXPECT_NEAR(r.m_fLastUpdate, 0.5f, 1e-6f);
}

TEST_F(EnPSColliderTest, TheQuickLookGivesTheWholeRoundsBits)
{
    // Particles on a grid through and around a tilted plane, the ground and a sphere, some at rest, on a surface,
    // at the frame's end or with a non-finite component; both passes in place and into other arrays.
    m_spObject->SetTranslate(EnPoint3(0.25f, -0.5f, 0.3f));
    EnMatrix3 kTilt;
    kTilt.MakeRotation(0.35f, 0.6f, -0.3f, 0.74f);
    m_spObject->SetRotate(kTilt);
    m_spRoot->Update(0.0f);
    struct Case
    {
        const char* m_pcName;
        bool m_bTilted, m_bGround, m_bSphere;
    };
    const Case CASES[] = {{"ground", false, true, false},
                          {"tilted plane and ground", true, true, false},
                          {"sphere", false, false, true},
                          {"all three", true, true, true}};
    constexpr u32 N = 1031; // not a multiple of four: the last three take the single-particle look
    std::vector<f32> kPos(3 * N), kVel(3 * N), kLast(N);
    std::vector<u32> kFlags(N);
    for (u32 i = 0; i < N; ++i) {
        const f32 a = f32(i % 11) - 5.0f, b = f32((i / 11) % 9) - 4.0f, c = f32(i / 99) - 5.0f;
        kPos[3 * i] = 0.37f * a;
        kPos[3 * i + 1] = 0.41f * b;
        kPos[3 * i + 2] = 0.23f * c;
        kVel[3 * i] = i % 7 == 0 ? 0.0f : 0.5f * b - 0.3f * c;
        kVel[3 * i + 1] = i % 7 == 0 ? 0.0f : 0.4f * c;
        kVel[3 * i + 2] = i % 7 == 0 ? 0.0f : -0.6f * a - 0.7f;
        kLast[i] = i % 5 == 0 ? 1.0f : 0.1f * f32(i % 4);
        kFlags[i] = i % 3;
    }
    kPos[0] = 0.0f, kPos[1] = 0.0f, kPos[2] = 0.0f; // on the ground
    kPos[3] = 1.0f, kPos[4] = 0.0f, kPos[5] = 0.0f; // on the sphere
    kVel[6] = std::numeric_limits<f32>::infinity();
    kPos[10] = std::numeric_limits<f32>::quiet_NaN();
    for (const Case& c : CASES) {
        SetUp();
        m_spObject->SetTranslate(EnPoint3(0.25f, -0.5f, 0.3f));
        m_spObject->SetRotate(kTilt);
        m_spRoot->Update(0.0f);
        if (c.m_bTilted)
            Colliders()->AddCollider(new EnPSPlanarCollider(0.8f, false, true, nullptr, m_spObject, 3.0f, 2.0f));
        if (c.m_bGround)
            Colliders()->AddCollider(Ground(0.5f));
        if (c.m_bSphere)
            Colliders()->AddCollider(new EnPSSphericalCollider(1.0f, true, false, nullptr, nullptr, 1.0f));
        EnPSSimulatorCollidersStep* pkStep = Colliders();
        ASSERT_TRUE(pkStep->PrepareStep(m_spSystem, 1.0f)) << c.m_pcName;
        const auto Run = [&](bool bQuick, bool bInPlace, std::vector<f32>& p, std::vector<f32>& v, std::vector<u32>& f,
                             std::vector<f32>& l) {
            p = kPos, v = kVel, f = kFlags, l = kLast;
            std::vector<f32> kP(3 * N), kV(3 * N), kL(N);
            std::vector<u32> kF(N);
            if (bInPlace) {
                EnPSApplyColliders(pkStep->GetParameters(), pkStep->GetRecords(), N, l.data(), p.data(), v.data(),
                                   f.data(), p.data(), v.data(), f.data(), l.data(), bQuick);
                return;
            }
            EnPSApplyColliders(pkStep->GetParameters(), pkStep->GetRecords(), N, l.data(), p.data(), v.data(),
                               f.data(), kP.data(), kV.data(), kF.data(), kL.data(), bQuick);
            p.swap(kP), v.swap(kV), f.swap(kF), l.swap(kL);
        };
        std::vector<f32> kP0, kV0, kL0, kP1, kV1, kL1;
        std::vector<u32> kF0, kF1;
        Run(false, false, kP0, kV0, kF0, kL0);
        u32 uHits = 0;
        for (u32 i = 0; i < N; ++i)
            uHits += kL0[i] != kLast[i] ? 1u : 0u;
        EXPECT_GT(uHits, 20u) << c.m_pcName << ": enough particles meet a collider";
        EXPECT_LT(uHits, N / 2) << c.m_pcName << ": and enough meet none";
        for (const bool bInPlace : {false, true}) {
            Run(true, bInPlace, kP1, kV1, kF1, kL1);
            EXPECT_EQ(std::memcmp(kP0.data(), kP1.data(), kP0.size() * 4), 0) << c.m_pcName << " " << bInPlace;
            EXPECT_EQ(std::memcmp(kV0.data(), kV1.data(), kV0.size() * 4), 0) << c.m_pcName << " " << bInPlace;
            EXPECT_EQ(kF0, kF1) << c.m_pcName << " " << bInPlace;
            EXPECT_EQ(std::memcmp(kL0.data(), kL1.data(), kL0.size() * 4), 0) << c.m_pcName << " " << bInPlace;
        }
    }
}

TEST_F(EnPSColliderTest, ASphereFollowsItsColliderObjectAndAnInactiveColliderIsLeftOut)
{
    m_spObject->SetTranslate(EnPoint3(5.0f, 0.0f, 0.0f));
    m_spObject->SetScale(2.0f);
    m_spRoot->Update(0.0f);
    auto* pk = new EnPSSphericalCollider(1.0f, false, false, nullptr, m_spObject, 1.0f);
    Colliders()->AddCollider(pk);
    // Radius 2 around (5, 0, 0): from (0, 0, 0) at speed 6 the surface at x = 3 is met at 0.5.
    Result r = Collide(EnPoint3(), EnPoint3(6.0f, 0.0f, 0.0f));
    ExpectPoint(r.m_kPosition, EnPoint3(3.0f, 0.0f, 0.0f), "the moved sphere");
    EXPECT_NEAR(pk->GetKernelData().m_fSqrWorldRadius, 4.0f, 1e-6f);
    pk->SetActive(false);
    r = Collide(EnPoint3(), EnPoint3(6.0f, 0.0f, 0.0f));
    ExpectPoint(r.m_kPosition, EnPoint3(), "inactive");
    EXPECT_EQ(Colliders()->GetParameters().m_uRecordCount, 0u);
}

TEST_F(EnPSColliderTest, TheSimulatedSystemBouncesOffTheGroundAndMovesOnForTheRestOfTheFrame)
{
    Colliders()->AddCollider(Ground());
    const u32 i = m_spSystem->ReserveParticle();
    ASSERT_EQ(i, 0u);
    const f32 afPosition[3] = {0.0f, 0.0f, 0.5f};
    const f32 afVelocity[3] = {0.0f, 0.0f, -1.0f};
    std::memcpy(m_spSystem->GetPositions(), afPosition, 12);
    std::memcpy(m_spSystem->GetVelocities(), afVelocity, 12);
    m_spSystem->GetAges()[0] = 0.0f;
    m_spSystem->GetLifeSpans()[0] = 10.0f;
    m_spSystem->GetLastUpdates()[0] = 0.0f;
    m_spSystem->GetFlags()[0] = 0;
    m_spSystem->GetRadii()[0] = 1.0f;
    m_spSystem->GetSizes()[0] = 1.0f;
    m_spRoot->Update(1.0f);
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
    m_spSystem->CompleteModifiers(kPair);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 1u);
    ExpectPoint(EnPoint3(m_spSystem->GetPositions()[0], m_spSystem->GetPositions()[1], m_spSystem->GetPositions()[2]),
                EnPoint3(0.0f, 0.0f, 0.25f), "a quarter up after the bounce");
    EXPECT_NEAR(m_spSystem->GetVelocities()[2], 0.5f, 1e-6f);
    EXPECT_EQ(m_spSystem->GetLastUpdates()[0], 1.0f);
}

// The collider and spawner cases zresf writes from tools/testdata/ZrEsfParticles.xml, each system under a node of
// its name, simulated a frame from time 0 to 1.
class EnPSColliderFixtureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::ifstream kIn(std::string(BTV_ESF_DIR) + "/Particles.esf", std::ios::binary);
        ASSERT_TRUE(kIn) << "Particles.esf";
        const std::vector<u8> kBytes{std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(EnLoadObjects(m_kStream, kBytes)) << m_kStream.GetLastErrorMessage();
        m_spRoot = EnDynamicCast<EnNode>(m_kStream.GetObjectAt(0));
        ASSERT_NE(m_spRoot, nullptr);
        m_spRoot->Update(0.0f);
    }
    EnPSParticleSystem* System(const char* pcName) const
    {
        auto* pkPlace = EnDynamicCast<EnNode>(m_spRoot->GetObjectByName(EnFixedString(pcName)));
        for (u32 i = 0; pkPlace && i < pkPlace->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkPlace->GetAt(i)))
                return pk;
        return nullptr;
    }
    static EnPSSimulatorCollidersStep* Colliders(EnPSParticleSystem* pk)
    {
        return static_cast<EnPSSimulatorCollidersStep*>(
            pk->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
    }
    struct Start
    {
        EnPoint3 m_kPosition, m_kVelocity;
        f32 m_fLife;
    };
    // The particles added at time 0, then the frame to time 1 simulated and its spawns committed.
    void Run(EnPSParticleSystem* pk, std::initializer_list<Start> kStarts)
    {
        for (const Start& k : kStarts) {
            const u32 i = pk->ReserveParticle();
            ASSERT_NE(i, EnPSParticleSystem::FULL);
            std::memcpy(pk->GetPositions() + 3 * i, &k.m_kPosition, 12);
            std::memcpy(pk->GetVelocities() + 3 * i, &k.m_kVelocity, 12);
            pk->GetAges()[i] = 0.0f;
            pk->GetLifeSpans()[i] = k.m_fLife;
            pk->GetLastUpdates()[i] = 0.0f;
            pk->GetFlags()[i] = 0;
            pk->GetRadii()[i] = 0.05f;
            pk->GetSizes()[i] = 1.0f;
        }
        pk->CommitAddedParticles(false);
        m_spRoot->Update(1.0f);
        EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        pk->CompleteModifiers(kPair);
        pk->CommitAddedParticles(false);
    }

    EnTestParticleScope m_kScope;
    EnStream m_kStream;
    EnPointer<EnNode> m_spRoot;
};

// A ground of 2 x 2 with bounce 0.5 at z = 0 and a sphere of radius 1 with bounce 1 at (10, 0, 5).
TEST_F(EnPSColliderFixtureTest, TheGroundAndSphereBounceTheirParticles)
{
    EnPSParticleSystem* pk = System("colliders");
    ASSERT_NE(pk, nullptr);
    ASSERT_NE(Colliders(pk), nullptr);
    ASSERT_EQ(Colliders(pk)->GetColliderCount(), 2u);
    ASSERT_NE(EnDynamicCast<EnPSPlanarCollider>(Colliders(pk)->GetColliderAt(0)), nullptr);
    auto* pkSphere = EnDynamicCast<EnPSSphericalCollider>(Colliders(pk)->GetColliderAt(1));
    ASSERT_NE(pkSphere, nullptr);
    EXPECT_FLOAT_EQ(pkSphere->GetRadius(), 1.0f);

    // Onto the ground from 0.5 up at 1 m/s: the hit at 0.5 leaves at 0.5 m/s and ends a quarter up. From the
    // sphere's centre out at 2 m/s: reflected at its surface at 0.5, back at the centre at the end.
    Run(pk, {{EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, 0.0f, -1.0f), 10.0f},
             {EnPoint3(10.0f, 0.0f, 5.0f), EnPoint3(2.0f, 0.0f, 0.0f), 10.0f}});
    ASSERT_EQ(pk->GetNumParticles(), 2u);
    const EnPoint3 ENDS[2] = {EnPoint3(0.0f, 0.0f, 0.25f), EnPoint3(10.0f, 0.0f, 5.0f)};
    const EnPoint3 SPEEDS[2] = {EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(-2.0f, 0.0f, 0.0f)};
    for (u32 i = 0; i < 2; ++i) {
        const f32* p = pk->GetPositions() + 3 * i;
        const f32* v = pk->GetVelocities() + 3 * i;
        ExpectPoint(EnPoint3(p[0], p[1], p[2]), ENDS[i], i == 0 ? "off the ground" : "inside the sphere");
        ExpectPoint(EnPoint3(v[0], v[1], v[2]), SPEEDS[i], i == 0 ? "ground speed" : "sphere speed");
    }
}

// A ground that kills and spawns one through the first spawner, and a death spawner of two.
TEST_F(EnPSColliderFixtureTest, TheGroundSpawnsOneWhereAParticleDiesOnItAndADeathOfAgeSpawnsTwo)
{
    EnPSParticleSystem* pk = System("spawners");
    ASSERT_NE(pk, nullptr);
    ASSERT_EQ(pk->GetSpawnerCount(), 2u);
    EXPECT_EQ(pk->GetDeathSpawner(), pk->GetSpawnerAt(1));
    EXPECT_EQ(pk->GetSpawnerAt(1)->m_uMinNumToSpawn, 2u);
    EXPECT_EQ(pk->GetSpawnerAt(1)->m_uMaxNumToSpawn, 2u);
    ASSERT_NE(Colliders(pk), nullptr);
    ASSERT_EQ(Colliders(pk)->GetColliderCount(), 1u);
    auto* pkGround = EnDynamicCast<EnPSPlanarCollider>(Colliders(pk)->GetColliderAt(0));
    ASSERT_NE(pkGround, nullptr);
    EXPECT_EQ(pkGround->GetSpawner(), pk->GetSpawnerAt(0));
    EXPECT_TRUE(pkGround->GetSpawnOnCollide());

    // One falls onto the ground and dies there at 0.5; one far above it dies of age at 0.5.
    Run(pk, {{EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, 0.0f, -1.0f), 10.0f},
             {EnPoint3(0.0f, 0.0f, 100.0f), EnPoint3(0.0f, 0.0f, -1.0f), 0.5f}});
    ASSERT_EQ(pk->GetNumParticles(), 3u) << "both sources died: one spawned by the ground, two of age";
    for (u32 j = 0; j < 3; ++j) {
        EXPECT_EQ(pk->GetFlags()[j], 1u) << "generation 1";
        EXPECT_EQ(pk->GetLastUpdates()[j], 0.5f) << "the hit time and the time of death";
    }
}

TEST_F(EnPSColliderTest, AHitOfASpawningColliderAndADeathOfAgeSpawnThroughTheSystemsSpawners)
{
    auto* pkSpawner = new EnPSSpawner;
    pkSpawner->m_fLifeSpan = 10.0f;
    m_spSystem->AddSpawner(pkSpawner);
    Colliders()->AddCollider(new EnPSPlanarCollider(0.5f, true, true, pkSpawner, nullptr, 2.0f, 2.0f));
    auto* pkDeath = new EnPSSpawner;
    pkDeath->m_fLifeSpan = 10.0f;
    m_spSystem->AddSpawner(pkDeath);
    m_spSystem->SetDeathSpawner(pkDeath);
    struct Start
    {
        EnPoint3 m_kPosition, m_kVelocity;
        f32 m_fLife;
    };
    // One falls onto the plane and dies there; one far above it dies of age at 0.5.
    const Start STARTS[2] = {{{0, 0, 0.5f}, {0, 0, -1}, 10.0f}, {{0, 0, 100}, {0, 0, -1}, 0.5f}};
    for (const Start& k : STARTS) {
        const u32 i = m_spSystem->ReserveParticle();
        std::memcpy(m_spSystem->GetPositions() + 3 * i, &k.m_kPosition, 12);
        std::memcpy(m_spSystem->GetVelocities() + 3 * i, &k.m_kVelocity, 12);
        m_spSystem->GetAges()[i] = 0.0f;
        m_spSystem->GetLifeSpans()[i] = k.m_fLife;
        m_spSystem->GetLastUpdates()[i] = 0.0f;
        m_spSystem->GetFlags()[i] = 0;
        m_spSystem->GetRadii()[i] = 1.0f;
        m_spSystem->GetSizes()[i] = 1.0f;
    }
    m_spRoot->Update(1.0f);
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
    m_spSystem->CompleteModifiers(kPair);
    m_spSystem->CommitAddedParticles(false);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 2u) << "both sources died, each spawned one";
    for (u32 j = 0; j < 2; ++j) {
        EXPECT_EQ(m_spSystem->GetFlags()[j], 1u) << "generation 1";
        EXPECT_EQ(m_spSystem->GetLastUpdates()[j], 0.5f) << "the hit time and the time of death";
        EXPECT_EQ(m_spSystem->GetAges()[j], 0.0f) << "as of its birth, its last update";
    }
    // Where the final step left each source at the frame's end.
    f32 afZ[2] = {m_spSystem->GetPositions()[2], m_spSystem->GetPositions()[5]};
    std::sort(afZ, afZ + 2);
    EXPECT_NEAR(afZ[0], 0.25f, 1e-5f) << "bounced off the plane";
    EXPECT_NEAR(afZ[1], 99.0f, 1e-4f) << "died of age";
}

TEST_F(EnPSColliderTest, CollidersAreSavedReloadedComparedAndCloned)
{
    m_spObject->SetTranslate(EnPoint3(0.0f, 0.0f, -1.0f));
    auto* pkPlane = new EnPSPlanarCollider(0.25f, false, true, nullptr, m_spObject, 3.0f, 4.0f,
                                           EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f));
    auto* pkSpawner = new EnPSSpawner;
    m_spSystem->AddSpawner(pkSpawner);
    auto* pkSphere = new EnPSSphericalCollider(0.75f, true, false, pkSpawner, nullptr, -2.0f);
    EXPECT_EQ(pkSphere->GetRadius(), 1.0f) << "a negative radius is ignored";
    Colliders()->AddCollider(pkPlane);
    Colliders()->AddCollider(pkSphere);
    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("particles_colliders.esf", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkLoaded = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(1));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(m_spSystem));
    auto* pkStep = static_cast<EnPSSimulatorCollidersStep*>(
        pkLoaded->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
    ASSERT_NE(pkStep, nullptr);
    ASSERT_EQ(pkStep->GetColliderCount(), 2u);
    EXPECT_EQ(pkStep->GetColliderAt(0)->GetColliderObject(), pkRoot->GetAt(0)) << "bound to the loaded node";
    ASSERT_EQ(pkLoaded->GetSpawnerCount(), 1u);
    EXPECT_EQ(pkStep->GetColliderAt(1)->GetSpawner(), pkLoaded->GetSpawnerAt(0));
    EXPECT_EQ(pkLoaded->GetSpawnerAt(0)->m_pkMaster, pkLoaded);
    EXPECT_TRUE(pkStep->IsEqual(Colliders()));
    pkSphere->SetBounce(0.5f);
    EXPECT_FALSE(pkStep->IsEqual(Colliders()));
    EXPECT_TRUE(EnHasViewerLine(pkPlane, "Type = COLLIDER_PLANAR"));
    EXPECT_TRUE(EnHasViewerLine(Colliders(), "NumColliders = 2"));

    EnPointer<EnObject> spClone = m_spRoot->Clone();
    auto* pkCloneRoot = EnDynamicCast<EnNode>(spClone.Get());
    ASSERT_NE(pkCloneRoot, nullptr);
    auto* pkCloneSystem = EnDynamicCast<EnPSParticleSystem>(pkCloneRoot->GetAt(1));
    ASSERT_NE(pkCloneSystem, nullptr);
    auto* pkCloneStep = static_cast<EnPSSimulatorCollidersStep*>(
        pkCloneSystem->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
    ASSERT_NE(pkCloneStep, nullptr);
    EXPECT_TRUE(pkCloneStep->IsEqual(Colliders()));
    EXPECT_NE(pkCloneStep->GetColliderAt(0), pkPlane);
    EXPECT_EQ(pkCloneStep->GetColliderAt(0)->GetColliderObject(), pkCloneRoot->GetAt(0)) << "bound to the clone";
}
} // namespace
