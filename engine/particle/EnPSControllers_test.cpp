// Particle controller tests: birth rates and on/off keys emit at frame-independent times, the driven force and
// emitter settings, the reset on a wrap, cloning, and every controller class saved, reloaded and compared.
#include "engine/particle/EnPSControllers.h"

#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
using Key = EnAnimationKey;

EnFloatData* CtlrFloatData(std::initializer_list<std::pair<f32, f32>> kKeys)
{
    auto* pd = new EnFloatData;
    auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(u32(kKeys.size())));
    u32 i = 0;
    for (const auto& [fTime, fValue] : kKeys)
        pk[i].m_fTime = fTime, pk[i++].m_fValue = fValue;
    pd->ReplaceKeys(pk, u32(kKeys.size()), Key::LINEAR);
    return pd;
}

EnBoolData* CtlrBoolData(std::initializer_list<std::pair<f32, u8>> kKeys)
{
    auto* pd = new EnBoolData;
    auto* pk = static_cast<EnBoolKey*>(Key::GetCell(Key::BOOL_KEY, Key::STEP).m_pfnNewArray(u32(kKeys.size())));
    u32 i = 0;
    for (const auto& [fTime, uValue] : kKeys)
        pk[i].m_fTime = fTime, pk[i++].m_uValue = uValue;
    pd->ReplaceKeys(pk, u32(kKeys.size()), Key::STEP);
    return pd;
}

class EnPSControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spSystem = EnPSParticleSystem::Create(64, true, false, true, false, false, true);
        m_pkEmitter = new EnPSBoxEmitter;
        m_pkEmitter->m_kName = "Spray";
        m_pkEmitter->m_fLifeSpan = 100.0f;
        m_spSystem->AddEmitter(m_pkEmitter);
        m_pkAir = new EnPSAirFieldForce;
        m_pkAir->SetName("Wind");
        m_pkGravity = new EnPSGravityForce;
        m_pkGravity->SetName("Down");
        Forces()->AddForce(m_pkAir);
        Forces()->AddForce(m_pkGravity);
    }
    EnPSSimulatorForcesStep* Forces() const
    {
        return static_cast<EnPSSimulatorForcesStep*>(
            m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    }
    // An emit controller on the system with the birth rate and active interpolators, its time unclamped.
    EnPSEmitParticlesCtlr* Emit(EnInterpolator* pkRate, EnInterpolator* pkActive, f32 fHi = FLT_MAX)
    {
        auto* pk = new EnPSEmitParticlesCtlr("Spray");
        pk->SetInterpolator(pkRate, 0);
        pk->SetInterpolator(pkActive, 1);
        pk->SetKeyTimes(0.0f, fHi);
        pk->SetTarget(m_spSystem);
        return pk;
    }
    // The system's own step at fAt (as the world pass runs it after the controllers), and the ages then of the
    // particles it took in: a particle's age after its first step is the time since its birth.
    std::vector<f32> Born(f32 fAt)
    {
        const u32 uBefore = m_spSystem->GetNumParticles();
        for (u32 i = 0; i < m_spSystem->GetNumReserved(); ++i)
            EXPECT_EQ(m_spSystem->GetAges()[m_spSystem->GetFirstReserved() + i], 0.0f) << "as of its birth";
        EnPointer<EnUpdateProcess> spProcess(new EnMeshUpdateProcess);
        spProcess->SetTime(fAt);
        spProcess->SetUpdateControllers(false);
        m_spSystem->UpdateWithProcess(*spProcess);
        EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        m_spSystem->CompleteModifiers(kPair);
        std::vector<f32> k;
        for (u32 j = uBefore; j < m_spSystem->GetNumParticles(); ++j)
            k.push_back(m_spSystem->GetAges()[j]);
        return k;
    }
    static void ExpectAges(const std::vector<f32>& kGot, std::initializer_list<f32> kWanted, const char* pcAt)
    {
        ASSERT_EQ(kGot.size(), kWanted.size()) << pcAt;
        u32 i = 0;
        for (f32 f : kWanted)
            EXPECT_NEAR(kGot[i++], f, 1e-5f) << pcAt;
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPSBoxEmitter* m_pkEmitter = nullptr;
    EnPSAirFieldForce* m_pkAir = nullptr;
    EnPSGravityForce* m_pkGravity = nullptr;
};

TEST_F(EnPSControllersTest, AConstantBirthRateEmitsEachParticleWithTheAgeItHasAtTheUpdate)
{
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(new EnFloatInterpolator(10.0f), new EnBoolInterpolator(true));
    EXPECT_EQ(sp->GetEmitter(), m_pkEmitter);
    sp->Update(0.0f);
    ExpectAges(Born(0.0f), {}, "the first update only records the time");
    sp->Update(0.25f);
    ExpectAges(Born(0.25f), {0.15f, 0.05f}, "0 to 0.25: born at 0.1 and 0.2");
    sp->Update(0.5f);
    ExpectAges(Born(0.5f), {0.2f, 0.1f, 0.0f}, "0.25 to 0.5: born at 0.3, 0.4 and 0.5");
    // Two updates of 0.125 give the same births as one of 0.25.
    sp->Update(0.625f);
    sp->Update(0.75f);
    EXPECT_EQ(Born(0.75f).size(), 2u);
}

TEST_F(EnPSControllersTest, OnOffKeysEmitOnlyInsideTheirOnRun)
{
    auto* pkRate = new EnFloatInterpolator(4.0f);
    auto* pkActive = new EnBoolInterpolator(CtlrBoolData({{0.0f, 0}, {1.0f, 1}, {2.0f, 0}}));
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(pkRate, pkActive, 10.0f);
    sp->Update(0.5f);
    ExpectAges(Born(0.5f), {}, "the first keyed update records only");
    sp->Update(1.5f);
    ExpectAges(Born(1.5f), {0.25f, 0.0f}, "born at 1.25 and 1.5");
    sp->Update(2.5f);
    // Born at 1.75 and 2.0 with their ages counted to the run's end (the controller's rule), at the update's time.
    ExpectAges(Born(2.5f), {0.25f, 0.0f}, "born at 1.75 and 2.0 (ages to the run's end)");
    sp->Update(3.5f);
    ExpectAges(Born(3.5f), {}, "off after the run");
}

TEST_F(EnPSControllersTest, ABirthRateOfZeroEmitsAndDrawsNothing)
{
    m_pkEmitter->m_fSpeedVar = 1.0f; // a variation that would draw for every particle
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(new EnFloatInterpolator(0.0f), new EnBoolInterpolator(true));
    const u32 uState = EnParticleRandom::Library().GetState();
    for (f32 t : {0.0f, 0.5f, 1.0f})
        sp->Update(t);
    EXPECT_EQ(m_spSystem->GetNumReserved(), 0u);
    EXPECT_EQ(EnParticleRandom::Library().GetState(), uState);
}

TEST_F(EnPSControllersTest, AWrapEmitsTheTailBeforeTheStart)
{
    auto* pkRate = new EnFloatInterpolator(CtlrFloatData({{0.0f, 10.0f}, {1.0f, 10.0f}}));
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(pkRate, new EnBoolInterpolator(true), 1.0f);
    sp->SetCycleType(EnTimeController::LOOP);
    sp->Update(0.8f);
    EXPECT_EQ(m_spSystem->GetNumReserved(), 0u) << "records the time";
    sp->Update(1.2f); // scaled 0.2
    // The tail 0.8..1 (born 0.9, 1.0) at 0.2 after the last time, then 0..0.2 (born 0.1, 0.2) 0.2 later.
    const u32 uFirst = m_spSystem->GetFirstReserved();
    ASSERT_EQ(m_spSystem->GetNumReserved(), 4u);
    const f32* pfLast = m_spSystem->GetLastUpdates() + uFirst;
    const f32 fP = 0.2f; // the system was never updated: its time is the controller's
    const f32 WANTED[4] = {fP + 0.2f - 0.1f, fP + 0.2f, fP + 0.4f - 0.1f, fP + 0.4f};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(pfLast[i], WANTED[i], 1e-5f) << i;
}

// As the game's scene graph does: the controllers run on their own, then a world pass without controllers.
TEST_F(EnPSControllersTest, ParticlesMoveOnWhenTheControllersRunApartFromTheWorldPass)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(m_spSystem);
    m_pkEmitter->m_fSpeed = 2.0f;
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(new EnFloatInterpolator(10.0f), new EnBoolInterpolator(true));
    for (u32 i = 0; i <= 10; ++i) {
        const f32 t = f32(i) * 0.1f;
        m_spSystem->UpdateObjectControllers(t, false);
        EnPointer<EnUpdateProcess> spProcess(new EnMeshUpdateProcess);
        spProcess->SetTime(t);
        spProcess->SetUpdateControllers(false);
        spRoot->UpdateWithProcess(*spProcess);
        spRoot->UpdateWithProcess(*spProcess); // a second pass at the same time moves nothing
    }
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
    m_spSystem->CompleteModifiers(kPair);
    ASSERT_EQ(m_spSystem->GetNumParticles() + m_spSystem->GetNumReserved(), 10u);
    EXPECT_GE(m_spSystem->GetNumParticles(), 9u) << "committed and simulated";
    EXPECT_EQ(m_spSystem->GetLastUpdateTime(), 1.0f);
    // The first particle, born at 0.1, has moved 0.9 s at 2 m/s along +z.
    EXPECT_NEAR(m_spSystem->GetPositions()[2], 1.8f, 1e-4f);
}

// A particle born between two frames is counted from its birth once: after its first step its age is the frame
// time since it was born, and it has moved for that long (it once counted its age at emission twice).
TEST_F(EnPSControllersTest, AnEmittedParticlesAgeAfterItsFirstStepIsTheTimeSinceItsBirth)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(m_spSystem);
    m_pkEmitter->m_fSpeed = 2.0f;
    EnPointer<EnPSEmitParticlesCtlr> sp = Emit(new EnFloatInterpolator(10.0f), new EnBoolInterpolator(true));
    const auto Frame = [&](f32 t) {
        m_spSystem->UpdateObjectControllers(t, false);
        EnPointer<EnUpdateProcess> spProcess(new EnMeshUpdateProcess);
        spProcess->SetTime(t);
        spProcess->SetUpdateControllers(false);
        spRoot->UpdateWithProcess(*spProcess);
        EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        m_spSystem->CompleteModifiers(kPair);
    };
    struct Step
    {
        f32 m_fTime;
        std::vector<f32> m_kAges; // of the live particles, oldest first
    };
    const Step STEPS[] = {
        {0.0f, {}},
        {0.25f, {0.15f, 0.05f}},          // born at 0.1 and 0.2
        {0.5f, {0.4f, 0.3f, 0.2f, 0.1f, 0.0f}}, // then at 0.3, 0.4 and 0.5
    };
    for (const Step& k : STEPS) {
        Frame(k.m_fTime);
        ASSERT_EQ(m_spSystem->GetNumParticles(), u32(k.m_kAges.size())) << k.m_fTime;
        for (u32 i = 0; i < k.m_kAges.size(); ++i) {
            EXPECT_NEAR(m_spSystem->GetAges()[i], k.m_kAges[i], 1e-5f) << k.m_fTime << " particle " << i;
            EXPECT_NEAR(m_spSystem->GetPositions()[3 * i + 2], 2.0f * k.m_kAges[i], 1e-4f) << "moved since birth";
            EXPECT_EQ(m_spSystem->GetLastUpdates()[i], k.m_fTime);
        }
    }
}

TEST_F(EnPSControllersTest, ForceControllersDriveTheirSettingAndOnlyAForceOfTheirClass)
{
    struct Case
    {
        const char* m_pcName;
        EnPSForceFloatCtlr* m_pkCtlr;
        f32 m_fValue;
        f32 (*m_pfnRead)(const EnPSAirFieldForce&);
        f32 m_fWanted;
        f32 m_fRead; // what the controller reads back: the stored (clamped) setting
    };
    const Case CASES[] = {
        {"max distance", new EnPSFieldMaxDistanceCtlr("Wind"), 3.0f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_kField.m_fMaxDistance; }, 3.0f, 3.0f},
        {"max distance squared", new EnPSFieldMaxDistanceCtlr("Wind"), 3.0f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_kField.m_fMaxDistanceSquared; }, 9.0f, 3.0f},
        {"magnitude", new EnPSFieldMagnitudeCtlr("Wind"), 2.5f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_kField.m_fMagnitude; }, 2.5f, 2.5f},
        {"spread below", new EnPSAirFieldSpreadCtlr("Wind"), -0.5f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_fSpread; }, 0.0f, 0.0f},
        {"spread above", new EnPSAirFieldSpreadCtlr("Wind"), 1.7f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_fSpread; }, 1.0f, 1.0f},
        {"friction above", new EnPSAirFieldAirFrictionCtlr("Wind"), 1.7f,
         [](const EnPSAirFieldForce& k) { return k.m_kData.m_fAirFriction; }, 1.0f, 1.0f},
    };
    for (const Case& c : CASES) {
        EnPointer<EnPSForceFloatCtlr> sp = c.m_pkCtlr;
        EXPECT_FALSE(sp->AcceptsTarget(m_spSystem)) << c.m_pcName << ": no target of its own yet";
        sp->SetInterpolator(new EnFloatInterpolator(c.m_fValue));
        sp->SetKeyTimes(0.0f, FLT_MAX);
        sp->SetTarget(m_spSystem);
        EXPECT_TRUE(sp->AcceptsTarget(m_spSystem)) << c.m_pcName;
        sp->Update(1.0f);
        EXPECT_FLOAT_EQ(c.m_pfnRead(*m_pkAir), c.m_fWanted) << c.m_pcName;
        EXPECT_FLOAT_EQ(sp->GetTargetFloat(), c.m_fRead) << c.m_pcName;
        sp->SetTarget(nullptr);
    }
    // A gravity controller naming the air field (another class) and one naming no force change nothing.
    const EnPSAirFieldData kBefore = m_pkAir->m_kData;
    for (EnPSForceFloatCtlr* pk : {static_cast<EnPSForceFloatCtlr*>(new EnPSGravityStrengthCtlr("Wind")),
                                   static_cast<EnPSForceFloatCtlr*>(new EnPSFieldMagnitudeCtlr("Nowhere")),
                                   static_cast<EnPSForceFloatCtlr*>(new EnPSFieldMagnitudeCtlr("Down"))}) {
        EnPointer<EnPSForceFloatCtlr> sp = pk;
        sp->SetInterpolator(new EnFloatInterpolator(7.0f));
        sp->SetKeyTimes(0.0f, FLT_MAX);
        sp->SetTarget(m_spSystem);
        EXPECT_FALSE(sp->AcceptsTarget(m_spSystem)) << sp->GetForceName().GetString();
        sp->Update(1.0f);
        sp->UpdateValue(1.0f, 7.0f, 0);
        EXPECT_EQ(sp->GetTargetFloat(), 0.0f);
        sp->SetTarget(nullptr);
    }
    EXPECT_EQ(std::memcmp(&kBefore, &m_pkAir->m_kData, sizeof kBefore), 0);
    EXPECT_EQ(m_pkGravity->m_kData.m_fStrength, 0.0f);
    // The gravity controller on its own class, and the active switch on any force.
    EnPointer<EnPSGravityStrengthCtlr> spStrength = new EnPSGravityStrengthCtlr("Down");
    spStrength->SetInterpolator(new EnFloatInterpolator(4.0f));
    spStrength->SetKeyTimes(0.0f, FLT_MAX);
    spStrength->SetTarget(m_spSystem);
    spStrength->Update(1.0f);
    EXPECT_EQ(m_pkGravity->m_kData.m_fStrength, 4.0f);
    EnPointer<EnPSForceActiveCtlr> spActive = new EnPSForceActiveCtlr("Wind");
    spActive->SetInterpolator(new EnBoolInterpolator(CtlrBoolData({{0.0f, 1}, {1.0f, 0}})));
    spActive->SetKeyTimes(0.0f, FLT_MAX);
    spActive->SetTarget(m_spSystem);
    spActive->Update(0.5f);
    EXPECT_TRUE(m_pkAir->GetActive());
    spActive->Update(1.5f);
    EXPECT_FALSE(m_pkAir->GetActive());
}

TEST_F(EnPSControllersTest, EmitterControllersDriveTheirEmittersSetting)
{
    struct Case
    {
        EnPSEmitterFloatCtlr* m_pkCtlr;
        f32 EnPSEmitter::*m_pfMember;
    };
    const Case CASES[] = {{new EnPSEmitterSpeedCtlr("Spray"), &EnPSEmitter::m_fSpeed},
                          {new EnPSEmitterRadiusCtlr("Spray"), &EnPSEmitter::m_fRadius},
                          {new EnPSEmitterLifeSpanCtlr("Spray"), &EnPSEmitter::m_fLifeSpan},
                          {new EnPSEmitterDeclinationCtlr("Spray"), &EnPSEmitter::m_fDeclination},
                          {new EnPSEmitterDeclinationVarCtlr("Spray"), &EnPSEmitter::m_fDeclinationVar},
                          {new EnPSEmitterPlanarAngleCtlr("Spray"), &EnPSEmitter::m_fPlanarAngle},
                          {new EnPSEmitterPlanarAngleVarCtlr("Spray"), &EnPSEmitter::m_fPlanarAngleVar},
                          {new EnPSEmitterRotAngleCtlr("Spray"), &EnPSEmitter::m_fRotAngle},
                          {new EnPSEmitterRotAngleVarCtlr("Spray"), &EnPSEmitter::m_fRotAngleVar},
                          {new EnPSEmitterRotSpeedCtlr("Spray"), &EnPSEmitter::m_fRotSpeed},
                          {new EnPSEmitterRotSpeedVarCtlr("Spray"), &EnPSEmitter::m_fRotSpeedVar}};
    f32 fValue = 0.5f;
    for (const Case& c : CASES) {
        EnPointer<EnPSEmitterFloatCtlr> sp = c.m_pkCtlr;
        sp->SetInterpolator(new EnFloatInterpolator(fValue));
        sp->SetKeyTimes(0.0f, FLT_MAX);
        sp->SetTarget(m_spSystem);
        EXPECT_TRUE(sp->AcceptsTarget(m_spSystem));
        sp->Update(1.0f);
        EXPECT_EQ(m_pkEmitter->*c.m_pfMember, fValue) << sp->GetRTTI()->GetName();
        sp->SetTarget(nullptr);
        fValue += 0.25f;
    }
    EnPointer<EnPSEmitterSpeedCtlr> spNone = new EnPSEmitterSpeedCtlr("Elsewhere");
    spNone->SetInterpolator(new EnFloatInterpolator(9.0f));
    spNone->SetTarget(m_spSystem);
    EXPECT_FALSE(spNone->AcceptsTarget(m_spSystem));
    spNone->UpdateValue(1.0f, 9.0f, 0);
    EXPECT_NE(m_pkEmitter->m_fSpeed, 9.0f);
}

TEST_F(EnPSControllersTest, AResetOnLoopControllerEmptiesTheSystemOncePerWrapAndLoops)
{
    EnPointer<EnPSResetOnLoopCtlr> sp = new EnPSResetOnLoopCtlr;
    sp->SetCycleType(EnTimeController::CLAMP);
    sp->SetKeyTimes(0.0f, 1.0f);
    sp->SetTarget(m_spSystem);
    auto fnFill = [this] {
        m_spSystem->ReserveParticle();
        m_spSystem->CommitAddedParticles(false);
    };
    fnFill();
    sp->Update(0.5f);
    EXPECT_EQ(sp->GetCycleType(), EnTimeController::LOOP);
    sp->Update(0.9f);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 1u);
    sp->Update(1.2f); // wraps to 0.2
    EXPECT_EQ(m_spSystem->GetNumParticles(), 0u);
    fnFill();
    sp->Update(1.6f);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 1u) << "once per wrap";
    sp->Update(2.1f);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 0u);
}

TEST_F(EnPSControllersTest, AClonedSystemsControllersDriveTheClonedForceAndEmitter)
{
    EnPointer<EnPSAirFieldSpreadCtlr> spSpread = new EnPSAirFieldSpreadCtlr("Wind");
    spSpread->SetInterpolator(new EnFloatInterpolator(0.75f));
    spSpread->SetKeyTimes(0.0f, FLT_MAX);
    spSpread->SetTarget(m_spSystem);
    EnPointer<EnPSEmitParticlesCtlr> spEmit = Emit(new EnFloatInterpolator(10.0f), new EnBoolInterpolator(true));
    EnPointer<EnPSParticleSystem> spClone = static_cast<EnPSParticleSystem*>(m_spSystem->Clone());
    ASSERT_NE(spClone, nullptr);
    EnPSAirFieldSpreadCtlr* pkSpread = nullptr;
    EnPSEmitParticlesCtlr* pkEmit = nullptr;
    for (EnTimeController* pk = spClone->GetControllers(); pk; pk = pk->GetNext()) {
        if (auto* p = EnDynamicCast<EnPSAirFieldSpreadCtlr>(pk))
            pkSpread = p;
        if (auto* p = EnDynamicCast<EnPSEmitParticlesCtlr>(pk))
            pkEmit = p;
    }
    ASSERT_NE(pkSpread, nullptr);
    ASSERT_NE(pkEmit, nullptr);
    auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
        spClone->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    EXPECT_EQ(pkSpread->GetForce(), pkForces->FindForce("Wind"));
    EXPECT_NE(pkSpread->GetForce(), m_pkAir);
    u32 uIndex = 0;
    EXPECT_EQ(pkEmit->GetEmitter(), spClone->FindEmitterByName("Spray", uIndex));
    EXPECT_NE(pkEmit->GetEmitter(), m_pkEmitter);
    pkSpread->Update(1.0f);
    EXPECT_FLOAT_EQ(static_cast<EnPSAirFieldForce*>(pkSpread->GetForce())->m_kData.m_fSpread, 0.75f);
    EXPECT_EQ(m_pkAir->m_kData.m_fSpread, 0.0f);
}

TEST_F(EnPSControllersTest, EveryControllerClassSavesReloadsAndComparesEqualAndEmitsAfterTheLoad)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(m_spSystem);
    std::vector<EnPointer<EnTimeController>> kAll;
    auto fnAdd = [&](EnTimeController* pk, EnInterpolator* pkInterp) {
        if (auto* pkSingle = EnDynamicCast<EnSingleInterpController>(pk))
            pkSingle->SetInterpolator(pkInterp, 0);
        pk->SetKeyTimes(0.0f, FLT_MAX);
        pk->SetTarget(m_spSystem);
        kAll.emplace_back(pk);
    };
    for (EnTimeController* pk : std::initializer_list<EnTimeController*>{
             new EnPSGravityStrengthCtlr("Down"), new EnPSFieldMagnitudeCtlr("Wind"),
             new EnPSFieldAttenuationCtlr("Wind"), new EnPSFieldMaxDistanceCtlr("Wind"),
             new EnPSAirFieldAirFrictionCtlr("Wind"), new EnPSAirFieldInheritedVelocityCtlr("Wind"),
             new EnPSAirFieldSpreadCtlr("Wind"), new EnPSEmitterSpeedCtlr("Spray"),
             new EnPSEmitterRadiusCtlr("Spray"), new EnPSEmitterLifeSpanCtlr("Spray"),
             new EnPSEmitterDeclinationCtlr("Spray"), new EnPSEmitterDeclinationVarCtlr("Spray"),
             new EnPSEmitterPlanarAngleCtlr("Spray"), new EnPSEmitterPlanarAngleVarCtlr("Spray"),
             new EnPSEmitterRotAngleCtlr("Spray"), new EnPSEmitterRotAngleVarCtlr("Spray"),
             new EnPSEmitterRotSpeedCtlr("Spray"), new EnPSEmitterRotSpeedVarCtlr("Spray")})
        fnAdd(pk, new EnFloatInterpolator(CtlrFloatData({{0.0f, 1.0f}, {2.0f, 3.0f}})));
    fnAdd(new EnPSForceActiveCtlr("Wind"), new EnBoolInterpolator(true));
    fnAdd(new EnPSResetOnLoopCtlr, nullptr);
    auto* pkEmit = new EnPSEmitParticlesCtlr("Spray");
    pkEmit->SetEmitterActiveInterpolator(new EnBoolInterpolator(CtlrBoolData({{0.0f, 1}, {5.0f, 0}})));
    fnAdd(pkEmit, new EnFloatInterpolator(10.0f));

    const std::vector<u8> kFile = EnSaveObjects({spRoot});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("particles_controllers.esf", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkLoaded = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(m_spSystem));
    u32 uCount = 0;
    EnPSEmitParticlesCtlr* pkLoadedEmit = nullptr;
    for (EnTimeController* pk = pkLoaded->GetControllers(); pk; pk = pk->GetNext()) {
        ++uCount;
        if (auto* pkForce = EnDynamicCast<EnPSForceCtlr>(pk)) {
            EXPECT_NE(pkForce->GetForce(), nullptr) << pk->GetRTTI()->GetName() << " resolved after the load";
        }
        if (auto* pkEmitter = EnDynamicCast<EnPSEmitterCtlr>(pk)) {
            EXPECT_NE(pkEmitter->GetEmitter(), nullptr) << pk->GetRTTI()->GetName() << " resolved after the load";
        }
        if (auto* p = EnDynamicCast<EnPSEmitParticlesCtlr>(pk))
            pkLoadedEmit = p;
    }
    EXPECT_EQ(uCount, kAll.size());
    ASSERT_NE(pkLoadedEmit, nullptr);
    ASSERT_NE(pkLoadedEmit->GetEmitterActiveInterpolator(), nullptr);
    pkLoadedEmit->Update(1.0f);
    pkLoadedEmit->Update(2.0f);
    EXPECT_EQ(pkLoaded->GetNumReserved(), 10u);
}
} // namespace
