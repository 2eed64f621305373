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

#include <cmath>
#include <cstring>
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
        EXPECT_EQ(m_spSystem->GetAges()[i], AGES[i]);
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
    for (EnPSForce* pk : {static_cast<EnPSForce*>(pkGravity), static_cast<EnPSForce*>(pkDrag),
                          static_cast<EnPSForce*>(pkBomb), static_cast<EnPSForce*>(pkField),
                          static_cast<EnPSForce*>(pkTurbulence)})
        pkForces->AddForce(pk);
    auto* pkGeneral = static_cast<EnPSSimulatorGeneralStep*>(
        m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorGeneralStep::ms_RTTI));
    const EnPSColorKey KEYS[2] = {{0.0f, {1, 2, 3, 4}}, {1.0f, {5, 6, 7, 8}}};
    pkGeneral->SetColorKeys(KEYS, 2);
    pkGeneral->m_fGrowTime = 0.5f;
    pkGeneral->m_uShrinkGeneration = 3;

    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("particle_system_every_class.nif", kFile);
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
