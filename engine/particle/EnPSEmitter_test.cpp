// Emitter tests: where and how new particles start, the order of the random draws, a full system, and the saved,
// reloaded and compared particle classes.
#include "engine/particle/EnPSEmitter.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnParticleRandom.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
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

TEST_F(EnPSEmitterTest, WithoutVariationsOnlyARandomRotationAxisIsDrawn)
{
    Make(4);
    // A system with rotation axes (as a mesh particle system has): the axis alone draws, twice a particle.
    EnPointer<EnPSParticleSystem> spAxes = new EnPSParticleSystem(new EnPSSimulator, 4, false, true, true, true,
                                                                  nullptr);
    m_spRoot->AttachChild(spAxes);
    m_spRoot->Update(0.0f);
    ASSERT_TRUE(spAxes->HasRotationAxes());
    EnParticleRandom kExpected = EnParticleRandom::Library();
    kExpected.Next();
    kExpected.Next();
    ASSERT_EQ(m_spBox->EmitParticles(spAxes, 0.0f, 1, nullptr), 1u);
    EXPECT_EQ(EnParticleRandom::Library().GetState(), kExpected.GetState()) << "two draws: the axis's";
    const f32* pf = spAxes->GetRotAxes();
    EXPECT_NEAR(pf[0] * pf[0] + pf[1] * pf[1] + pf[2] * pf[2], 1.0f, 1e-5f);
    const f32* pfV = spAxes->GetVelocities();
    EXPECT_NEAR(pfV[0], 2.0f, 1e-6f) << "(0, 0, Speed) turned by the object's rotation";
    EXPECT_NEAR(pfV[2], 0.0f, 1e-6f);
    EXPECT_EQ(EnPoint3(spAxes->GetPositions()[0], spAxes->GetPositions()[1], spAxes->GetPositions()[2]),
              EnPoint3(1.0f, 2.0f, 3.0f));

    // A fixed axis draws nothing and is copied.
    m_spBox->m_bRandomRotAxis = false;
    m_spBox->m_kRotAxis = EnPoint3(0.0f, 1.0f, 0.0f);
    const u32 uState = EnParticleRandom::Library().GetState();
    ASSERT_EQ(m_spBox->EmitParticles(spAxes, 0.0f, 1, nullptr), 1u);
    EXPECT_EQ(EnParticleRandom::Library().GetState(), uState);
    EXPECT_EQ(EnPoint3(pf[3], pf[4], pf[5]), EnPoint3(0.0f, 1.0f, 0.0f));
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
// The fixture systems zresf writes from tools/testdata/ZrEsfParticles.xml, each under a node of its name: one
// particle, a box emitter of 1,000 under gravity and drag, one system per force kind, and the largest maximum with
// 16-bit indices and the smallest with 32-bit ones.
class EnPSParticleFixturesTest : public testing::Test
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
    }
    // The node of that name, null when absent.
    EnNode* Place(const char* pcName) const
    {
        for (u32 i = 0; i < m_spRoot->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnNode>(m_spRoot->GetAt(i));
                pk && !pk->GetName().IsNull() && std::strcmp(pk->GetName().GetString(), pcName) == 0)
                return pk;
        return nullptr;
    }
    // The particle system under the node of that name, null when absent.
    EnPSParticleSystem* System(const char* pcName) const
    {
        EnNode* pkPlace = Place(pcName);
        for (u32 i = 0; pkPlace && i < pkPlace->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkPlace->GetAt(i)))
                return pk;
        return nullptr;
    }
    // Fixed updates of the whole file at 30 a second up to the time, the system's simulation completed.
    void Run(EnPSParticleSystem* pkSystem, f32 fSeconds)
    {
        const u32 uSteps = u32(fSeconds * 30.0f + 0.5f);
        for (u32 i = 0; i <= uSteps; ++i) {
            m_spRoot->Update(f32(i) / 30.0f);
            EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
            pkSystem->CompleteModifiers(kPair);
        }
    }

    EnTestParticleScope m_kScope;
    EnStream m_kStream;
    EnPointer<EnNode> m_spRoot;
};

TEST_F(EnPSParticleFixturesTest, TheFixtureSystemsLoadEmitAndSimulate)
{
    // FORCE_TYPE_COUNT for gravity and drag together.
    struct Fixture
    {
        const char* m_pcName;
        u32 m_uMax;
        u32 m_uForceKind;
    };
    const Fixture FIXTURES[] = {
        {"one", 1, EnPSForce::FORCE_GRAVITY},
        {"box_gravity_drag", 1000, EnPSForce::FORCE_TYPE_COUNT},
        {"bomb", 64, EnPSForce::FORCE_BOMB},
        {"drag", 64, EnPSForce::FORCE_DRAG},
        {"gravity_field", 64, EnPSForce::FORCE_GRAVITY_FIELD},
        {"turbulence_field", 64, EnPSForce::FORCE_TURBULENCE_FIELD},
        {"gravity", 64, EnPSForce::FORCE_GRAVITY},
        {"air_field", 64, EnPSForce::FORCE_AIR_FIELD},
        {"drag_field", 64, EnPSForce::FORCE_DRAG_FIELD},
        {"radial_field", 64, EnPSForce::FORCE_RADIAL_FIELD},
        {"vortex_field", 64, EnPSForce::FORCE_VORTEX_FIELD},
        {"max_16382", 16382, EnPSForce::FORCE_GRAVITY},
        {"max_16383", 16383, EnPSForce::FORCE_GRAVITY},
    };
    EXPECT_EQ(m_spRoot->GetArrayCount(), std::size(FIXTURES) + 4) << "one node for each, and for the four other cases";
    for (const Fixture& f : FIXTURES) {
        EnNode* pkPlace = Place(f.m_pcName);
        EnPSParticleSystem* pkSystem = System(f.m_pcName);
        ASSERT_NE(pkSystem, nullptr) << f.m_pcName;
        EXPECT_EQ(pkSystem->GetMaxNumParticles(), f.m_uMax) << f.m_pcName;
        ASSERT_EQ(pkSystem->GetEmitterCount(), 1u) << f.m_pcName;
        auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
            pkSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
        ASSERT_NE(pkForces, nullptr) << f.m_pcName;
        std::vector<u32> kKinds;
        for (u32 i = 0; i < pkForces->GetForceCount(); ++i)
            kKinds.push_back(pkForces->GetForceAt(i)->GetType());
        if (f.m_uForceKind == EnPSForce::FORCE_TYPE_COUNT)
            EXPECT_EQ(kKinds, (std::vector<u32>{EnPSForce::FORCE_GRAVITY, EnPSForce::FORCE_DRAG})) << f.m_pcName;
        else
            EXPECT_EQ(kKinds, std::vector<u32>{f.m_uForceKind}) << f.m_pcName;

        // The fixture's node alone saved, reloaded and compared; those bytes seed the particle reader's fuzzing.
        const std::vector<u8> kFile = EnSaveObjects({pkPlace});
        EnWriteFuzzSeed((std::string("particles_") + f.m_pcName + ".esf").c_str(), kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << f.m_pcName << ": " << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EnPSParticleSystem* pkLoaded = nullptr;
        for (u32 i = 0; i < pkRoot->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(i)))
                pkLoaded = pk;
        ASSERT_NE(pkLoaded, nullptr) << f.m_pcName;
        EXPECT_TRUE(pkLoaded->IsEqual(pkSystem)) << f.m_pcName;
        pkRoot->Update(0.0f);
        const u32 uBatch = std::min<u32>(f.m_uMax, 1000);
        EXPECT_EQ(pkLoaded->GetEmitterAt(0)->EmitParticles(pkLoaded, 0.0f, uBatch, nullptr), uBatch);
        pkRoot->Update(0.5f);
        EXPECT_EQ(pkLoaded->GetNumParticles(), uBatch) << f.m_pcName;
    }
}

TEST_F(EnPSParticleFixturesTest, TheMaximumsEitherSideOfTheLimitChooseTheirIndexWidths)
{
    struct Case
    {
        const char* m_pcName;
        bool m_b32;
    };
    for (const Case& k : {Case{"max_16383", true}, Case{"max_16382", false}}) {
        EnPSParticleSystem* pk = System(k.m_pcName);
        ASSERT_NE(pk, nullptr) << k.m_pcName;
        auto* pkQuads =
            static_cast<EnPSFacingQuadGenerator*>(pk->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
        ASSERT_NE(pkQuads, nullptr) << k.m_pcName;
        EXPECT_EQ(pkQuads->Uses32BitIndices(), k.m_b32) << k.m_pcName;
        EXPECT_NE(pk->FindStreamBySemantic("INDEX", 0,
                                           k.m_b32 ? EnDataStreamElement::F_UINT32_1 : EnDataStreamElement::F_UINT16_1),
                  nullptr)
            << k.m_pcName;
    }
}

TEST_F(EnPSParticleFixturesTest, TheOneParticleSystemHoldsOneRedParticleAtItsEmitter)
{
    EnPSParticleSystem* pk = System("one");
    ASSERT_NE(pk, nullptr);
    Run(pk, 2.0f);
    ASSERT_EQ(pk->GetNumParticles(), 1u) << "room for one only";
    for (u32 c = 0; c < 3; ++c)
        EXPECT_EQ(pk->GetPositions()[c], 0.0f) << c;
    EXPECT_FLOAT_EQ(pk->GetRadii()[0], 0.5f);
    ASSERT_NE(pk->GetColors(), nullptr);
    const u8* puColour = pk->GetColors();
    EXPECT_EQ(puColour[0], 255);
    EXPECT_EQ(puColour[1], 0);
    EXPECT_EQ(puColour[2], 0);
    EXPECT_EQ(puColour[3], 255);
}

TEST_F(EnPSParticleFixturesTest, TheBoxFallsUnderItsGravityAndDragPlacedAtItsNode)
{
    EnPSParticleSystem* pk = System("box_gravity_drag");
    ASSERT_NE(pk, nullptr);
    auto* pkForces =
        static_cast<EnPSSimulatorForcesStep*>(pk->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    ASSERT_NE(pkForces, nullptr);
    ASSERT_EQ(pkForces->GetForceCount(), 2u);
    auto* pkGravity = EnDynamicCast<EnPSGravityForce>(pkForces->GetForceAt(0));
    auto* pkDrag = EnDynamicCast<EnPSDragForce>(pkForces->GetForceAt(1));
    ASSERT_NE(pkGravity, nullptr);
    ASSERT_NE(pkDrag, nullptr);
    EnNode* pkPlace = Place("box_gravity_drag");
    EXPECT_EQ(pkGravity->m_pkObject, pkPlace);
    EXPECT_EQ(pkGravity->m_kData.m_uForceType, u32(EnPSGravityForce::FORCE_PLANAR));
    EXPECT_FLOAT_EQ(pkGravity->m_kData.m_fStrength, 9.8f);
    EXPECT_FLOAT_EQ(pkGravity->m_kData.m_kAxis.m_fZ, -1.0f);
    EXPECT_EQ(pkDrag->m_pkObject, pkPlace);
    EXPECT_FLOAT_EQ(pkDrag->m_kData.m_fPercentage, 0.25f);
    EXPECT_FLOAT_EQ(pkDrag->m_kData.m_kAxis.m_fZ, 1.0f);

    // After a second of 1,000 a second from the box around (0, 0, 10), every particle has moved down out of it at
    // most as far and as fast as a fall from 1 m/s would take it.
    Run(pk, 1.0f);
    ASSERT_GT(pk->GetNumParticles(), 900u);
    for (u32 i = 0; i < pk->GetNumParticles(); ++i) {
        const f32* p = pk->GetPositions() + 3 * i;
        const f32* v = pk->GetVelocities() + 3 * i;
        ASSERT_TRUE(p[0] >= -2.01f && p[0] <= 2.01f && p[1] >= -2.01f && p[1] <= 2.01f) << i;
        ASSERT_LE(p[2], 12.01f) << i;
        ASSERT_GE(p[2], 8.0f - 1.0f - 0.5f * 9.8f - 0.01f) << i;
        ASSERT_LE(v[2], 0.0f) << i;
        ASSERT_GE(v[2], -1.0f - 9.8f - 0.01f) << i;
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

// The tool's controller system holds one controller of every value class, each on its force or emitter and keyed
// over 0 to 2 s: at 1 s each setting reads its keys' middle value, the on/off switch its second key's off.
TEST_F(EnPSParticleFixturesTest, EveryParticleControllerClassDrivesItsTargetThroughItsKeys)
{
    EnPSParticleSystem* pkSystem = System("controllers");
    ASSERT_NE(pkSystem, nullptr);
    struct Case
    {
        const char* m_pcClass;
        f32 m_fAtOne;
    };
    const Case CASES[] = {
        {"EnPSGravityStrengthCtlr", 3.0f},         {"EnPSFieldMagnitudeCtlr", 2.0f},
        {"EnPSFieldAttenuationCtlr", 0.5f},        {"EnPSFieldMaxDistanceCtlr", 3.0f},
        {"EnPSAirFieldAirFrictionCtlr", 0.25f},    {"EnPSAirFieldInheritedVelocityCtlr", 0.1f},
        {"EnPSAirFieldSpreadCtlr", 0.6f},          {"EnPSEmitterSpeedCtlr", 2.0f},
        {"EnPSEmitterRadiusCtlr", 0.2f},           {"EnPSEmitterLifeSpanCtlr", 4.0f},
        {"EnPSEmitterDeclinationCtlr", 0.5f},      {"EnPSEmitterDeclinationVarCtlr", 0.2f},
        {"EnPSEmitterPlanarAngleCtlr", 1.0f},      {"EnPSEmitterPlanarAngleVarCtlr", 0.3f},
        {"EnPSEmitterRotAngleCtlr", 0.7f},         {"EnPSEmitterRotAngleVarCtlr", 0.4f},
        {"EnPSEmitterRotSpeedCtlr", 1.5f},         {"EnPSEmitterRotSpeedVarCtlr", 0.1f},
    };
    std::vector<std::string> kClasses;
    for (EnTimeController* pk = pkSystem->GetControllers(); pk; pk = pk->GetNext())
        kClasses.push_back(pk->GetRTTI()->GetName());
    std::vector<std::string> kSorted = kClasses;
    std::sort(kSorted.begin(), kSorted.end());
    EXPECT_EQ(std::adjacent_find(kSorted.begin(), kSorted.end()), kSorted.end()) << "one controller per class";
    EXPECT_EQ(kClasses.size(), std::size(CASES) + 3) << "with the on/off switch, the reset and the birth rate";

    for (EnTimeController* pk = pkSystem->GetControllers(); pk; pk = pk->GetNext())
        pk->Update(1.0f);
    u32 uSeen = 0;
    for (EnTimeController* pk = pkSystem->GetControllers(); pk; pk = pk->GetNext()) {
        const std::string kName = pk->GetRTTI()->GetName();
        f32 fRead = 0.0f;
        if (auto* pkForce = EnDynamicCast<EnPSForceFloatCtlr>(pk)) {
            EXPECT_TRUE(pkForce->AcceptsTarget(pkSystem)) << kName;
            fRead = pkForce->GetTargetFloat();
        } else if (auto* pkEmitter = EnDynamicCast<EnPSEmitterFloatCtlr>(pk)) {
            EXPECT_NE(pkEmitter->GetEmitter(), nullptr) << kName;
            fRead = pkEmitter->GetTargetFloat();
        } else if (auto* pkActive = EnDynamicCast<EnPSForceActiveCtlr>(pk)) {
            EXPECT_FALSE(pkActive->GetTargetBool()) << "switched off from 0.5 s";
            pk->Update(0.25f);
            EXPECT_TRUE(pkActive->GetTargetBool()) << "on until 0.5 s";
            continue;
        } else {
            continue;
        }
        for (const Case& c : CASES)
            if (kName == c.m_pcClass) {
                EXPECT_NEAR(fRead, c.m_fAtOne, 1e-6f) << kName;
                ++uSeen;
            }
    }
    EXPECT_EQ(uSeen, std::size(CASES));
    auto* pkWind = EnDynamicCast<EnPSAirFieldForce>(EnPSForceCtlr::FindForceIn(pkSystem, EnFixedString("Wind")));
    ASSERT_NE(pkWind, nullptr);
    EXPECT_FLOAT_EQ(pkWind->m_kData.m_kField.m_fMaxDistanceSquared, 9.0f) << "the distance is stored squared";

    // Saved and reloaded, the chain compares equal.
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({pkSystem}))) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnPSParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    u32 uLoaded = 0;
    for (EnTimeController *pkA = pkSystem->GetControllers(), *pkB = pkLoaded->GetControllers(); pkA && pkB;
         pkA = pkA->GetNext(), pkB = pkB->GetNext(), ++uLoaded)
        EXPECT_TRUE(pkA->IsEqual(pkB)) << pkA->GetRTTI()->GetName();
    EXPECT_EQ(uLoaded, kClasses.size());
}
