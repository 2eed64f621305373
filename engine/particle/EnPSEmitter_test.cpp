// Emitter tests: where and how new particles start, the order of the random draws, a full system, and the saved,
// reloaded and compared particle classes.
#include "engine/particle/EnPSEmitter.h"

#include "engine/main/EnNode.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class EnPSEmitterTest : public testing::Test
{
protected:
    void Make(u32 uMax, bool bRotations = false)
    {
        m_spRoot = new EnNode;
        m_spObject = new EnNode;
        m_spObject->SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
        EnMatrix3 kTurn; // +z of the emitter object points along +x
        kTurn.FromColumns(EnPoint3(0.0f, 0.0f, -1.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(1.0f, 0.0f, 0.0f));
        m_spObject->SetRotate(kTurn);
        m_spRoot->AttachChild(m_spObject);
        m_spSystem = EnPSParticleSystem::Create(uMax, true, bRotations, true, false, false, true);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->Update(0.0f);
        m_spBox = new EnPSBoxEmitter;
        m_spBox->m_fSpeed = 2.0f;
        m_spBox->m_pkEmitterObject = m_spObject;
    }
    EnPoint3 Velocity(u32 i) const
    {
        const f32* pf = m_spSystem->GetVelocities() + 3 * i;
        return EnPoint3(pf[0], pf[1], pf[2]);
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnNode> m_spObject;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPointer<EnPSBoxEmitter> m_spBox;
};

TEST_F(EnPSEmitterTest, WithoutVariationsParticlesStartAtTheObjectAlongItsTurnedAxisAndDrawNothing)
{
    Make(4);
    const u32 uState = EnParticleRandom::Library().GetState();
    const f32 AGES[2] = {0.25f, 0.5f};
    ASSERT_EQ(m_spBox->EmitParticles(m_spSystem, 1.0f, 2, AGES), 2u);
    EXPECT_EQ(EnParticleRandom::Library().GetState(), uState) << "nothing drawn";
    for (u32 i = 0; i < 2; ++i) {
        const f32* p = m_spSystem->GetPositions() + 3 * i;
        EXPECT_EQ(EnPoint3(p[0], p[1], p[2]), EnPoint3(1.0f, 2.0f, 3.0f));
        EXPECT_NEAR(Velocity(i).m_fX, 2.0f, 1e-6f);
        EXPECT_NEAR(Velocity(i).m_fZ, 0.0f, 1e-6f);
        EXPECT_EQ(m_spSystem->GetAges()[i], 0.0f) << "as of its birth, its last update";
        EXPECT_EQ(m_spSystem->GetLastUpdates()[i], 1.0f - AGES[i]);
        EXPECT_EQ(m_spSystem->GetSizes()[i], 1.0f);
        EXPECT_EQ(m_spSystem->GetColors()[4 * i], 255);
    }
}

TEST_F(EnPSEmitterTest, DeclinationAndPlanarAngleTurnTheStartDirection)
{
    Make(4);
    m_spBox->m_pkEmitterObject = nullptr;
    m_spBox->m_fSpeed = 1.0f;
    m_spBox->m_fDeclination = 1.5707964f;
    m_spBox->EmitParticles(m_spSystem, 0.0f, 1, nullptr);
    m_spBox->m_fPlanarAngle = 1.5707964f;
    m_spBox->EmitParticles(m_spSystem, 0.0f, 1, nullptr);
    EXPECT_NEAR(Velocity(0).m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(Velocity(0).m_fZ, 0.0f, 1e-6f);
    EXPECT_NEAR(Velocity(1).m_fY, 1.0f, 1e-6f);
    EXPECT_NEAR(Velocity(1).m_fX, 0.0f, 1e-6f);
}

TEST_F(EnPSEmitterTest, TooOldParticlesAreSkippedAndAFullSystemEndsTheBatch)
{
    Make(10);
    const f32 AGES[3] = {0.5f, 1.0f, 1.5f};
    EXPECT_EQ(m_spBox->EmitParticles(m_spSystem, 2.0f, 3, AGES), 2u);
    m_spSystem->CommitAddedParticles(false);
    for (u32 i = 0; i < 5; ++i)
        m_spBox->EmitParticles(m_spSystem, 2.0f, 1, nullptr);
    m_spSystem->CommitAddedParticles(false);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 7u);
    EXPECT_EQ(m_spBox->EmitParticles(m_spSystem, 2.0f, 10, nullptr), 3u);
}

TEST_F(EnPSEmitterTest, ARandomSignGivesOnlyPlusOrMinusTheSpeedAndASeedRepeatsTheParticles)
{
    Make(200, true);
    m_spBox->m_fRotSpeed = 2.0f;
    m_spBox->m_bRandomRotSpeedSign = true;
    m_spBox->m_fWidth = m_spBox->m_fHeight = m_spBox->m_fDepth = 1.0f;
    EnParticleRandom::Library().Seed(5);
    ASSERT_EQ(m_spBox->EmitParticles(m_spSystem, 0.0f, 100, nullptr), 100u);
    u32 uNegative = 0;
    for (u32 i = 0; i < 100; ++i) {
        const f32 f = m_spSystem->GetRotSpeeds()[i];
        EXPECT_TRUE(f == 2.0f || f == -2.0f) << f;
        uNegative += f < 0.0f;
    }
    EXPECT_GT(uNegative, 20u);
    EXPECT_LT(uNegative, 80u);
    const std::vector<f32> kFirst(m_spSystem->GetPositions(), m_spSystem->GetPositions() + 300);
    EnParticleRandom::Library().Seed(5);
    ASSERT_EQ(m_spBox->EmitParticles(m_spSystem, 0.0f, 100, nullptr), 100u);
    EXPECT_EQ(std::memcmp(kFirst.data(), m_spSystem->GetPositions() + 300, 300 * sizeof(f32)), 0);
}

TEST_F(EnPSEmitterTest, EveryParticleClassSavesReloadsAndComparesEqual)
{
    m_spRoot = new EnNode;
    m_spObject = new EnNode;
    m_spRoot->AttachChild(m_spObject);
    m_spSystem = EnPSParticleSystem::Create(100, true, true, true, true, true, true);
    m_spRoot->AttachChild(m_spSystem);
    auto* pkBox = new EnPSBoxEmitter;
    pkBox->m_kName = "box";
    pkBox->m_fWidth = 2.0f;
    pkBox->m_pkEmitterObject = m_spObject;
    auto* pkSphere = new EnPSSphereEmitter;
    pkSphere->m_fEmitterRadius = 3.0f;
    pkSphere->m_auColor[1] = 7;
    auto* pkCylinder = new EnPSCylinderEmitter;
    pkCylinder->m_fEmitterRadius = 1.0f;
    pkCylinder->m_fHeight = 4.0f;
    for (EnPSEmitter* pk : {static_cast<EnPSEmitter*>(pkBox), static_cast<EnPSEmitter*>(pkSphere),
                            static_cast<EnPSEmitter*>(pkCylinder)})
        m_spSystem->AddEmitter(pk);
    auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
        m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    auto* pkGravity = new EnPSGravityForce;
    pkGravity->SetName("down");
    pkGravity->m_pkObject = m_spObject;
    pkGravity->m_kData.m_fStrength = 2.0f;
    auto* pkDrag = new EnPSDragForce;
    pkDrag->m_kData.m_fPercentage = 0.5f;
    auto* pkBomb = new EnPSBombForce;
    pkBomb->m_kData.m_uSymmType = EnPSBombForce::SYMM_PLANAR;
    auto* pkField = new EnPSGravityFieldForce;
    pkField->SetMaxDistance(3.0f);
    auto* pkTurbulence = new EnPSTurbulenceFieldForce;
    pkTurbulence->SetFrequency(2.0f);
    auto* pkAir = new EnPSAirFieldForce;
    pkAir->SetSpread(0.5f);
    pkAir->m_kData.m_bEnableSpread = 1;
    auto* pkDragField = new EnPSDragFieldForce;
    pkDragField->m_kData.m_bUseDirection = 1;
    auto* pkRadial = new EnPSRadialFieldForce;
    pkRadial->SetRadialType(0.25f);
    auto* pkVortex = new EnPSVortexFieldForce;
    pkVortex->m_kData.m_kDirection = EnPoint3(0.0f, 1.0f, 0.0f);
    for (EnPSForce* pk : {static_cast<EnPSForce*>(pkGravity), static_cast<EnPSForce*>(pkDrag),
                          static_cast<EnPSForce*>(pkBomb), static_cast<EnPSForce*>(pkField),
                          static_cast<EnPSForce*>(pkTurbulence), static_cast<EnPSForce*>(pkAir),
                          static_cast<EnPSForce*>(pkDragField), static_cast<EnPSForce*>(pkRadial),
                          static_cast<EnPSForce*>(pkVortex)})
        pkForces->AddForce(pk);
    auto* pkGeneral = static_cast<EnPSSimulatorGeneralStep*>(
        m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorGeneralStep::ms_RTTI));
    const EnPSColorKey KEYS[2] = {{0.0f, {1, 2, 3, 4}}, {1.0f, {5, 6, 7, 8}}};
    pkGeneral->SetColorKeys(KEYS, 2);
    pkGeneral->m_fGrowTime = 0.5f;
    pkGeneral->m_uShrinkGeneration = 3;

    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("particle_system_every_class.esf", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EnPSParticleSystem* pkLoaded = nullptr;
    for (u32 i = 0; i < pkRoot->GetArrayCount(); ++i)
        if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(i)))
            pkLoaded = pk;
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(m_spSystem));
    EXPECT_EQ(pkLoaded->GetEmitterCount(), 3u);
    EXPECT_EQ(pkLoaded->GetMaxNumParticles(), 100u);
    ASSERT_NE(pkLoaded->GetSimulator(), nullptr);
    EXPECT_TRUE(pkLoaded->GetSimulator()->IsAttached()) << "attached after the load";
    u32 uIndex = 9;
    EXPECT_NE(pkLoaded->FindEmitterByName("box", uIndex), nullptr);
    EXPECT_EQ(uIndex, 0u);
    auto* pkLoadedBox = static_cast<EnPSBoxEmitter*>(pkLoaded->GetEmitterAt(0));
    EXPECT_NE(pkLoadedBox->m_pkEmitterObject, nullptr);
    pkBox->m_fWidth = 3.0f;
    EXPECT_FALSE(pkLoaded->IsEqual(m_spSystem)) << "a changed emitter differs";
}
} // namespace

namespace
{
// The fixture systems of the particle scene files: one particle, a box emitter of 1,000 under gravity and drag,
// one system per force kind, and the largest maximum with 16-bit indices and the smallest with 32-bit ones.
struct Fixture
{
    const char* m_pcName;
    u32 m_uMax;
    u32 m_uForceKind; // EnPSForce::FORCE_TYPE_COUNT for gravity and drag together
};

EnPSForce* MakeForce(u32 uKind, EnAVObject* pkObject)
{
    switch (uKind) {
    case EnPSForce::FORCE_BOMB: {
        auto* pk = new EnPSBombForce;
        pk->m_pkObject = pkObject;
        pk->m_kData.m_fDeltaV = 1.0f;
        return pk;
    }
    case EnPSForce::FORCE_DRAG: {
        auto* pk = new EnPSDragForce;
        pk->m_pkObject = pkObject;
        pk->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, 1.0f);
        pk->m_kData.m_fPercentage = 0.1f;
        pk->m_kData.m_fRange = pk->m_kData.m_fRangeFalloff = 100.0f;
        return pk;
    }
    case EnPSForce::FORCE_GRAVITY_FIELD: {
        auto* pk = new EnPSGravityFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 1.0f;
        pk->SetDirection(EnPoint3(0.0f, 0.0f, -1.0f));
        return pk;
    }
    case EnPSForce::FORCE_TURBULENCE_FIELD: {
        auto* pk = new EnPSTurbulenceFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 0.5f;
        pk->SetFrequency(5.0f);
        return pk;
    }
    case EnPSForce::FORCE_AIR_FIELD: {
        auto* pk = new EnPSAirFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 1.0f;
        pk->SetAirFriction(0.5f);
        return pk;
    }
    case EnPSForce::FORCE_DRAG_FIELD: {
        auto* pk = new EnPSDragFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 0.5f;
        return pk;
    }
    case EnPSForce::FORCE_RADIAL_FIELD: {
        auto* pk = new EnPSRadialFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 0.5f;
        return pk;
    }
    case EnPSForce::FORCE_VORTEX_FIELD: {
        auto* pk = new EnPSVortexFieldForce;
        pk->m_pkFieldObject = pkObject;
        pk->m_kData.m_kField.m_fMagnitude = 1.0f;
        pk->m_kData.m_kDirection = EnPoint3(0.0f, 0.0f, 1.0f);
        return pk;
    }
    default: {
        auto* pk = new EnPSGravityForce;
        pk->m_pkObject = pkObject;
        pk->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, -1.0f);
        pk->m_kData.m_fStrength = 1.0f;
        return pk;
    }
    }
}

TEST(EnPSParticleFixtures, TheFixtureSystemsLoadEmitAndSimulate)
{
    EnTestParticleScope kScope;
    const Fixture FIXTURES[] = {
        {"particles_one.esf", 1, EnPSForce::FORCE_GRAVITY},
        {"particles_box_gravity_drag.esf", 1000, EnPSForce::FORCE_TYPE_COUNT},
        {"particles_bomb.esf", 64, EnPSForce::FORCE_BOMB},
        {"particles_drag.esf", 64, EnPSForce::FORCE_DRAG},
        {"particles_gravity_field.esf", 64, EnPSForce::FORCE_GRAVITY_FIELD},
        {"particles_turbulence_field.esf", 64, EnPSForce::FORCE_TURBULENCE_FIELD},
        {"particles_gravity.esf", 64, EnPSForce::FORCE_GRAVITY},
        {"particles_air_field.esf", 64, EnPSForce::FORCE_AIR_FIELD},
        {"particles_drag_field.esf", 64, EnPSForce::FORCE_DRAG_FIELD},
        {"particles_radial_field.esf", 64, EnPSForce::FORCE_RADIAL_FIELD},
        {"particles_vortex_field.esf", 64, EnPSForce::FORCE_VORTEX_FIELD},
        {"particles_max_16382.esf", 16382, EnPSForce::FORCE_GRAVITY},
        {"particles_max_16383.esf", 16383, EnPSForce::FORCE_GRAVITY},
    };
    for (const Fixture& f : FIXTURES) {
        EnPointer<EnNode> spRoot = new EnNode;
        EnPointer<EnNode> spObject = new EnNode;
        spRoot->AttachChild(spObject);
        EnPSParticleSystem* pkSystem = EnPSParticleSystem::Create(f.m_uMax, true, false, true, true, true, true);
        spRoot->AttachChild(pkSystem);
        auto* pkBox = new EnPSBoxEmitter;
        pkBox->m_fWidth = pkBox->m_fHeight = pkBox->m_fDepth = 1.0f;
        pkBox->m_fRadius = 0.05f;
        pkBox->m_pkEmitterObject = spObject;
        pkSystem->AddEmitter(pkBox);
        auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
            pkSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
        if (f.m_uForceKind == EnPSForce::FORCE_TYPE_COUNT) {
            pkForces->AddForce(MakeForce(EnPSForce::FORCE_GRAVITY, spObject));
            pkForces->AddForce(MakeForce(EnPSForce::FORCE_DRAG, spObject));
        } else {
            pkForces->AddForce(MakeForce(f.m_uForceKind, spObject));
        }
        const std::vector<u8> kFile = EnSaveObjects({spRoot});
        EnWriteFuzzSeed(f.m_pcName, kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << f.m_pcName << ": " << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        auto* pkLoaded = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(1));
        ASSERT_NE(pkLoaded, nullptr) << f.m_pcName;
        EXPECT_TRUE(pkLoaded->IsEqual(pkSystem)) << f.m_pcName;
        pkRoot->Update(0.0f);
        const u32 uBatch = std::min<u32>(f.m_uMax, 1000);
        EXPECT_EQ(pkLoaded->GetEmitterAt(0)->EmitParticles(pkLoaded, 0.0f, uBatch, nullptr), uBatch);
        pkRoot->Update(0.5f);
        EXPECT_EQ(pkLoaded->GetNumParticles(), uBatch) << f.m_pcName;
    }
}
} // namespace

namespace
{
TEST(EnPSParticleFixtures, AFileAskingForMoreThanAMillionParticlesFailsToLoad)
{
    EnTestParticleScope kScope;
    EnPointer<EnPSParticleSystem> spSystem = EnPSParticleSystem::Create(123457, false, false, true, false, false,
                                                                        false);
    std::vector<u8> kFile = EnSaveObjects({spSystem});
    const u32 uMax = 123457;
    u8 au[4];
    std::memcpy(au, &uMax, 4);
    auto it = std::search(kFile.begin(), kFile.end(), au, au + 4);
    ASSERT_NE(it, kFile.end());
    EXPECT_EQ(EnLoadError(kFile), 0u);
    for (u32 uAsked : {1000001u, 0xFFFFFFFFu}) {
        std::memcpy(&*it, &uAsked, 4);
        std::string kReason;
        EXPECT_NE(EnLoadError(kFile, &kReason), 0u) << uAsked;
        EXPECT_NE(kReason.find("1,000,000"), std::string::npos) << kReason;
    }
    EXPECT_EQ(EnPSParticleSystem::Create(1000001, false, false, true, false, false, false), nullptr);
}
} // namespace
