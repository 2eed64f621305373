// Force tests: each kind's change of velocity through the forces kernel, the forces step's records, the stored
// kinds and symmetries that are mended at load, and the same turbulence on any worker count.
#include "engine/particle/EnPSForce.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
class EnPSForceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRoot = new EnNode;
        m_spObject = new EnNode;
        m_spRoot->AttachChild(m_spObject);
        m_spSystem = EnPSParticleSystem::Create(1000, false, false, true, false, false, true);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->Update(0.0f);
    }
    // The velocity of one particle at p with velocity v, last updated t seconds before time 10, under the force.
    EnPoint3 Apply(EnPSForce* pkForce, const EnPoint3& p, const EnPoint3& v, f32 t)
    {
        EnPSForcesHeader kHeader;
        kHeader.m_fTime = 10.0f;
        std::vector<u8> kRecords;
        if (pkForce->Update(m_spSystem, 10.0f)) {
            const u32 uSize = EnPSPaddedForceSize(pkForce->GetDataSize());
            kRecords.assign(16 + uSize, 0);
            const u32 uType = pkForce->GetOwnType();
            std::memcpy(kRecords.data(), &uType, 4);
            std::memcpy(kRecords.data() + 16, pkForce->GetData(), pkForce->GetDataSize());
            kHeader.m_auSizes[uType] = uSize;
            kHeader.m_uRecordBytes = u32(kRecords.size());
        }
        const f32 fLast = 10.0f - t;
        EnPoint3 kOut;
        EnPSApplyForces(kHeader, kRecords.data(), 1, &fLast, &p.m_fX, &v.m_fX, &kOut.m_fX, 0);
        return kOut;
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnNode> m_spObject;
    EnPointer<EnPSParticleSystem> m_spSystem;
};

// Times near 10 s keep about 1e-6 s: the elapsed times are that coarse.
void ExpectNear(const EnPoint3& a, const EnPoint3& b, const char* pcWhat)
{
    EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << pcWhat;
    EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << pcWhat;
    EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << pcWhat;
}

TEST_F(EnPSForceTest, DragRemovesTheAxisComponentByTheElapsedFrames)
{
    EnPointer<EnPSDragForce> sp = new EnPSDragForce;
    sp->m_pkObject = m_spObject;
    sp->m_kData.m_kAxis = EnPoint3(1.0f, 0.0f, 0.0f);
    sp->m_kData.m_fPercentage = 1.0f;
    sp->m_kData.m_fRange = 100.0f;
    sp->m_kData.m_fRangeFalloff = 200.0f;
    const EnPoint3 v(2.0f, 1.0f, 0.0f);
    ExpectNear(Apply(sp, EnPoint3(), v, 2.0f / 30.0f), EnPoint3(0.0f, 1.0f, 0.0f), "2/30 s: all of it");
    ExpectNear(Apply(sp, EnPoint3(), v, 1.0f / 60.0f), EnPoint3(1.0f, 1.0f, 0.0f), "1/60 s: half");
    ExpectNear(Apply(sp, EnPoint3(200.0f, 0.0f, 0.0f), v, 1.0f), v, "at the falloff: unchanged");
    sp->m_kData.m_fPercentage = 0.0f;
    EXPECT_FALSE(sp->Update(m_spSystem, 10.0f)) << "a percentage of 0 never acts";
}

TEST_F(EnPSForceTest, BombsGravitiesAndFieldsChangeVelocitiesAsTheirKinds)
{
    EnPointer<EnPSBombForce> spBomb = new EnPSBombForce;
    spBomb->m_pkObject = m_spObject;
    spBomb->m_kData.m_fDecay = 2.0f;
    spBomb->m_kData.m_fDeltaV = 5.0f;
    spBomb->m_kData.m_uDecayType = EnPSBombForce::DECAY_LINEAR;
    ExpectNear(Apply(spBomb, EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(), 1.0f), EnPoint3(), "linear, at Decay");
    ExpectNear(Apply(spBomb, EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(), 1.0f), EnPoint3(2.5f, 0.0f, 0.0f),
               "linear, half way");

    EnPointer<EnPSGravityForce> spGravity = new EnPSGravityForce;
    spGravity->m_pkObject = m_spObject;
    spGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, 2.0f);
    spGravity->m_kData.m_fStrength = 1.0f;
    ExpectNear(Apply(spGravity, EnPoint3(3.0f, 1.0f, 0.0f), EnPoint3(), 0.5f), EnPoint3(0.0f, 0.0f, 0.8f),
               "planar gravity");
    spGravity->m_kData.m_uForceType = 7;
    ExpectNear(Apply(spGravity, EnPoint3(), EnPoint3(1.0f, 0.0f, 0.0f), 0.5f), EnPoint3(1.0f, 0.0f, 0.0f),
               "neither planar nor spherical");

    EnPointer<EnPSGravityFieldForce> spField = new EnPSGravityFieldForce;
    spField->m_pkFieldObject = m_spObject;
    spField->m_kData.m_kField.m_fMagnitude = 2.0f;
    spField->m_kData.m_kField.m_fAttenuation = 2.0f;
    spField->SetDirection(EnPoint3(1.0f, 0.0f, 0.0f));
    ExpectNear(Apply(spField, EnPoint3(0.5f, 0.0f, 0.0f), EnPoint3(), 0.25f), EnPoint3(0.5f, 0.0f, 0.0f),
               "0.5 m: the floor of 1");
    ExpectNear(Apply(spField, EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(), 0.25f), EnPoint3(0.125f, 0.0f, 0.0f),
               "2 m: a quarter");

    EnPointer<EnPSTurbulenceFieldForce> spTurbulence = new EnPSTurbulenceFieldForce;
    spTurbulence->SetFrequency(0.00005f);
    EXPECT_EQ(spTurbulence->GetPeriod(), 10000.0f);
    spTurbulence->SetFrequency(4.0f);
    EXPECT_EQ(spTurbulence->GetPeriod(), 0.25f);
}

TEST_F(EnPSForceTest, NoActiveForceLeavesVelocitiesAndWritesNoRecord)
{
    auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
        m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    auto* pkGravity = new EnPSGravityForce;
    pkGravity->m_pkObject = m_spObject;
    pkGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, 1.0f);
    pkGravity->m_kData.m_fStrength = 1.0f;
    pkGravity->SetActive(false);
    pkForces->AddForce(pkGravity);
    const u32 i = m_spSystem->ReserveParticle();
    std::memset(m_spSystem->GetPositions() + 3 * i, 0, 12);
    const f32 V[3] = {1.0f, 2.0f, 3.0f};
    std::memcpy(m_spSystem->GetVelocities() + 3 * i, V, 12);
    m_spSystem->GetLifeSpans()[i] = 10.0f;
    m_spRoot->Update(0.5f);
    EXPECT_EQ(pkForces->GetUsedBytes(), 0u);
    EXPECT_EQ(std::memcmp(m_spSystem->GetVelocities(), V, 12), 0);
}

// A frame of 1,000 particles under turbulence: the velocities, sorted, on a worker count.
std::vector<f32> TurbulentFrame(u32 uWorkers)
{
    EXPECT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(uWorkers));
    EnParticleRandom::Library().Seed(99);
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnNode> spField = new EnNode;
    spRoot->AttachChild(spField);
    EnPointer<EnPSParticleSystem> spSystem = EnPSParticleSystem::Create(1000, false, false, true, false, false, true);
    spRoot->AttachChild(spSystem);
    auto* pkTurbulence = new EnPSTurbulenceFieldForce;
    pkTurbulence->m_pkFieldObject = spField;
    pkTurbulence->m_kData.m_kField.m_fMagnitude = 3.0f;
    pkTurbulence->SetFrequency(10.0f);
    static_cast<EnPSSimulatorForcesStep*>(spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI))
        ->AddForce(pkTurbulence);
    spRoot->Update(0.0f);
    for (u32 n = 0; n < 1000; ++n) {
        const u32 i = spSystem->ReserveParticle();
        const f32 P[3] = {f32(n % 10), f32(n / 10 % 10), f32(n / 100)};
        std::memcpy(spSystem->GetPositions() + 3 * i, P, 12);
        std::memset(spSystem->GetVelocities() + 3 * i, 0, 12);
        spSystem->GetLifeSpans()[i] = 10.0f;
    }
    spRoot->Update(0.5f);
    std::vector<f32> k(spSystem->GetVelocities(), spSystem->GetVelocities() + 3000);
    std::sort(k.begin(), k.end());
    return k;
}

TEST_F(EnPSForceTest, ATurbulenceFrameGivesTheSameVelocitiesOnOneAndFourWorkers)
{
    const std::vector<f32> kOne = TurbulentFrame(1);
    const std::vector<f32> kFour = TurbulentFrame(4);
    EXPECT_EQ(kOne, kFour);
    EXPECT_NE(kOne.front(), kOne.back()) << "the kicks changed something";
}

// The saved bytes of the force with the u32 at the offset from a marker float replaced.
std::vector<u8> Patched(EnObject* pkForce, f32 fMarker, i32 iOffset, u32 uValue)
{
    std::vector<u8> k = EnSaveObjects({pkForce});
    u8 au[4];
    std::memcpy(au, &fMarker, 4);
    auto it = std::search(k.begin(), k.end(), au, au + 4);
    EXPECT_NE(it, k.end());
    if (it != k.end())
        std::memcpy(&*(it + iOffset), &uValue, 4);
    return k;
}

TEST_F(EnPSForceTest, AStoredKindOfAnotherForceAndAnUnknownSymmetryLoadWithAWarning)
{
    EnPointer<EnPSGravityForce> spGravity = new EnPSGravityForce;
    spGravity->m_kData.m_kAxis = EnPoint3(111.0f, 222.0f, 333.0f);
    // Type, Active, then the axis: the type sits five bytes before it.
    const std::vector<u8> kGravity = Patched(spGravity, 111.0f, -5, 12);
    EnPointer<EnPSBombForce> spBomb = new EnPSBombForce;
    spBomb->m_kData.m_fDecay = 12345.0f;
    const std::vector<u8> kBomb = Patched(spBomb, 12345.0f, 12, 5);
    const u32 uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kGravity)) << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnPSGravityForce>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetType(), u32(EnPSForce::FORCE_GRAVITY));
    }
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kBomb)) << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnPSBombForce>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->m_kData.m_uSymmType, u32(EnPSBombForce::SYMM_SPHERICAL));
    }
    const std::string kLog = ZrTestLogTextAfter(ZrLogger::WARNING, uMark);
    EXPECT_EQ(ZrTestCountIn(kLog, "stored the kind 12"), 1u) << kLog;
    EXPECT_EQ(ZrTestCountIn(kLog, "symmetry 5"), 1u) << kLog;
}

TEST_F(EnPSForceTest, AGravityFieldWithoutDirectionPullsDownAndSavesItsZero)
{
    EnPointer<EnPSGravityFieldForce> sp = new EnPSGravityFieldForce;
    sp->m_kData.m_kField.m_fMagnitude = 1.0f;
    const std::vector<u8> k = EnSaveObjects({sp});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, k));
    auto* pk = EnDynamicCast<EnPSGravityFieldForce>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_kData.m_kUnitDirection, EnPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(pk->m_kData.m_kDirection, EnPoint3());
    EXPECT_TRUE(pk->IsEqual(sp));
}
TEST_F(EnPSForceTest, AnAirFieldClampsItsSettingsAndPushesTowardsTheWind)
{
    EnPointer<EnPSAirFieldForce> sp = new EnPSAirFieldForce;
    sp->m_pkFieldObject = m_spObject;
    sp->m_kData.m_kField.m_fMagnitude = 2.0f;
    sp->SetAirFriction(1.5f);
    sp->SetSpread(-0.2f);
    EXPECT_EQ(sp->m_kData.m_fAirFriction, 1.0f);
    EXPECT_EQ(sp->m_kData.m_fSpread, 0.0f);
    EXPECT_EQ(sp->m_kData.m_kUnitDirection, EnPoint3(1.0f, 0.0f, 0.0f)) << "a zero Direction blows along +x";
    // A particle at rest gains AirFriction x t of the wind; one faster than the wind keeps its speed.
    ExpectNear(Apply(sp, EnPoint3(), EnPoint3(), 0.25f), EnPoint3(0.5f, 0.0f, 0.0f), "slower than the wind");
    ExpectNear(Apply(sp, EnPoint3(), EnPoint3(3.0f, 0.0f, 0.0f), 0.25f), EnPoint3(3.0f, 0.0f, 0.0f), "faster");
    std::vector<u8> k = EnSaveObjects({sp});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, k));
    auto* pk = EnDynamicCast<EnPSAirFieldForce>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_kData.m_fAirFriction, 1.0f);
    EXPECT_EQ(pk->m_kData.m_fSpread, 0.0f);
    EXPECT_EQ(pk->m_kData.m_kDirection, EnPoint3());
    EXPECT_EQ(pk->Field().m_fMagnitude, 2.0f);
}
TEST_F(EnPSForceTest, DragRadialAndVortexFieldsChangeVelocitiesAsTheirKinds)
{
    EnPointer<EnPSDragFieldForce> spDrag = new EnPSDragFieldForce;
    spDrag->m_pkFieldObject = m_spObject;
    spDrag->m_kData.m_kField.m_fMagnitude = 2.0f;
    ExpectNear(Apply(spDrag, EnPoint3(), EnPoint3(4.0f, 0.0f, 0.0f), 0.25f), EnPoint3(2.0f, 0.0f, 0.0f),
               "drag field: f = 0.5");
    ExpectNear(Apply(spDrag, EnPoint3(), EnPoint3(4.0f, 0.0f, 0.0f), 0.5f), EnPoint3(), "drag field: f = 1 stops");

    EnPointer<EnPSRadialFieldForce> spRadial = new EnPSRadialFieldForce;
    spRadial->m_pkFieldObject = m_spObject;
    spRadial->m_kData.m_kField.m_fMagnitude = 1.0f;
    spRadial->SetRadialType(3.0f);
    EXPECT_EQ(spRadial->m_kData.m_fRadialType, 1.0f);
    ExpectNear(Apply(spRadial, EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(), 0.5f), EnPoint3(1.0f, 0.0f, 0.0f),
               "radial field: the unnormalised offset");

    EnPointer<EnPSVortexFieldForce> spVortex = new EnPSVortexFieldForce;
    spVortex->m_pkFieldObject = m_spObject;
    spVortex->m_kData.m_kField.m_fMagnitude = 1.0f;
    EXPECT_FALSE(spVortex->Update(m_spSystem, 10.0f)) << "a zero Direction never acts";
    spVortex->m_kData.m_kDirection = EnPoint3(0.0f, 0.0f, 1.0f);
    ExpectNear(Apply(spVortex, EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(), 0.5f), EnPoint3(0.0f, 0.5f, 0.0f),
               "vortex: around the axis");
    ExpectNear(Apply(spVortex, EnPoint3(0.0f, 0.0f, 3.0f), EnPoint3(), 0.5f), EnPoint3(), "vortex: on the axis");
}
} // namespace
