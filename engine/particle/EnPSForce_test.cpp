// Force tests: each kind's change of velocity through the forces kernel, the forces step's records, the stored
// kinds and symmetries that are mended at load, and the same turbulence on any worker count.
#include "engine/particle/EnPSForce.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnParticleRandom.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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
// The records of a force list built from data blocks, as the forces step lays them out.
struct ForceRecords
{
    EnPSForcesHeader m_kHeader;
    std::vector<u8> m_kBytes;

    template <class T>
    void Add(u32 uType, const T& kData)
    {
        const u32 uSize = EnPSPaddedForceSize(u32(sizeof kData));
        const size_t uAt = m_kBytes.size();
        m_kBytes.resize(uAt + 16 + uSize, 0);
        std::memcpy(m_kBytes.data() + uAt, &uType, 4);
        std::memcpy(m_kBytes.data() + uAt + 16, &kData, sizeof kData);
        m_kHeader.m_auSizes[uType] = uSize;
        m_kHeader.m_uRecordBytes = u32(m_kBytes.size());
    }
};

TEST(EnPSForceKernelTest, TheFourPerPassLoopsGiveTheScalarLoopsBits)
{
    EnPSGravityFieldData kGravityField;
    kGravityField.m_kField.m_fMagnitude = 9.81f;
    kGravityField.m_kSpaceDirection = EnPoint3(0.3f, -9.81f, 0.1f);
    EnPSRadialFieldData kRadial;
    kRadial.m_kField.m_fMagnitude = 1.5f;
    kRadial.m_kPosition = EnPoint3(1.0f, 2.0f, 3.0f);
    EnPSRadialFieldData kRadialTypeZero = kRadial;
    kRadialTypeZero.m_kField.m_fAttenuation = 2.0f;
    kRadialTypeZero.m_fHalfAttenuation = 1.0f;
    EnPSDragFieldData kDragField;
    kDragField.m_kField.m_fMagnitude = 0.7f;
    kDragField.m_kPosition = EnPoint3(-1.0f, 0.5f, 0.0f);
    EnPSDragFieldData kDragFieldBounded = kDragField;
    kDragFieldBounded.m_kField.m_bUseMaxDistance = 1;
    kDragFieldBounded.m_kField.m_fMaxDistance = 5.0f;
    kDragFieldBounded.m_kField.m_fMaxDistanceSquared = 25.0f;
    EnPSDragFieldData kDragFieldDirected = kDragField;
    kDragFieldDirected.m_bUseDirection = 1;
    kDragFieldDirected.m_kUnitDirection = EnPoint3(0.0f, 1.0f, 0.0f);
    EnPSGravityData kPlanar;
    kPlanar.m_fStrength = 2.0f;
    kPlanar.m_kUnitAxis = EnPoint3(0.0f, 0.6f, 0.8f);
    kPlanar.m_uForceType = EnPSGravityForce::FORCE_PLANAR;
    EnPSGravityData kSpherical = kPlanar;
    kSpherical.m_kPosition = EnPoint3(0.5f, 0.5f, 0.5f);
    kSpherical.m_uForceType = EnPSGravityForce::FORCE_SPHERICAL;
    EnPSGravityData kDecaying = kSpherical;
    kDecaying.m_fDecay = 0.5f;
    EnPSDragData kDrag;
    kDrag.m_kUnitAxis = kDrag.m_kAxis = EnPoint3(0.0f, 0.6f, 0.8f);
    kDrag.m_fPercentage = 0.4f;
    kDrag.m_fRange = kDrag.m_fRangeFalloff = 1e6f;
    kDrag.m_kPosition = EnPoint3(0.5f, -1.0f, 0.25f);
    EnPSDragData kDragFalling = kDrag;
    kDragFalling.m_fRange = 3.0f;
    kDragFalling.m_fRangeFalloff = 9.0f;
    kDragFalling.m_fPercentage = 0.9f;

    using Fill = std::function<void(ForceRecords&)>;
    const struct
    {
        const char* m_pcWhat;
        Fill m_fnFill;
    } akCases[] = {
        {"gravity field", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_GRAVITY_FIELD, kGravityField); }},
        {"radial field", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_RADIAL_FIELD, kRadial); }},
        {"radial field of type 0", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_RADIAL_FIELD, kRadialTypeZero); }},
        {"drag field", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_DRAG_FIELD, kDragField); }},
        {"drag field within 5 m", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_DRAG_FIELD, kDragFieldBounded); }},
        {"directed drag field", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_DRAG_FIELD, kDragFieldDirected); }},
        {"planar gravity", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_GRAVITY, kPlanar); }},
        {"spherical gravity", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_GRAVITY, kSpherical); }},
        {"decaying gravity", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_GRAVITY, kDecaying); }},
        {"drag", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_DRAG, kDrag); }},
        {"drag falling off from 3 m to 9 m", [&](ForceRecords& r) { r.Add(EnPSForce::FORCE_DRAG, kDragFalling); }},
        {"all in a row, each on the last one's velocities",
         [&](ForceRecords& r) {
             r.Add(EnPSForce::FORCE_GRAVITY, kSpherical);
             r.Add(EnPSForce::FORCE_DRAG_FIELD, kDragFieldBounded);
             r.Add(EnPSForce::FORCE_GRAVITY_FIELD, kGravityField);
             r.Add(EnPSForce::FORCE_RADIAL_FIELD, kRadial);
             r.Add(EnPSForce::FORCE_GRAVITY, kPlanar);
             r.Add(EnPSForce::FORCE_DRAG, kDragFalling);
         }},
    };

    // 1,031 particles (a tail of 3 after the passes of four) up to 8 m away (the first four within 2 m), elapsed
    // times 0 to 2 s (some over the drag field's stop), one particle on every force's own position and one at rest.
    const u32 n = 1031;
    EnParticleRandom kRandom(7);
    auto Draw = [&](f32 fRange) { return fRange * (2.0f * f32(kRandom.Next()) / 32767.0f - 1.0f); };
    std::vector<f32> kLast(n), kPositions(3 * n), kVelocities(3 * n);
    for (u32 i = 0; i < n; ++i) {
        kLast[i] = 10.0f - (1.0f + Draw(1.0f));
        for (u32 c = 0; c < 3; ++c) {
            kPositions[3 * i + c] = Draw(i < 4 ? 2.0f : 8.0f);
            kVelocities[3 * i + c] = Draw(5.0f);
        }
    }
    const EnPoint3 akOn[] = {kRadial.m_kPosition, kDragField.m_kPosition, kSpherical.m_kPosition};
    for (u32 i = 0; i < 3; ++i)
        std::memcpy(&kPositions[3 * (100 + i)], &akOn[i].m_fX, 12);
    kLast[200] = 10.0f;
    std::fill_n(&kVelocities[3 * 201], 3, 0.0f);

    for (const auto& kCase : akCases) {
        ForceRecords kRecords;
        kRecords.m_kHeader.m_fTime = 10.0f;
        kCase.m_fnFill(kRecords);
        for (const u32 uCount : {n, 4u, 3u}) {
            std::vector<f32> kFour(3 * n, -1.0f), kScalar(3 * n, -1.0f);
            EnPSApplyForces(kRecords.m_kHeader, kRecords.m_kBytes.data(), uCount, kLast.data(), kPositions.data(),
                            kVelocities.data(), kFour.data(), 0, true);
            EnPSApplyForces(kRecords.m_kHeader, kRecords.m_kBytes.data(), uCount, kLast.data(), kPositions.data(),
                            kVelocities.data(), kScalar.data(), 0, false);
            EXPECT_EQ(std::memcmp(kFour.data(), kScalar.data(), kFour.size() * 4), 0)
                << kCase.m_pcWhat << ", " << uCount << " particles";
            EXPECT_NE(std::memcmp(kFour.data(), kVelocities.data(), size_t(uCount) * 12), 0)
                << kCase.m_pcWhat << ": the force changed nothing";
        }
    }
}

// The forces change the velocities in place as the kernel does after the first record: the four-per-pass loops
// read each particle before they write it.
TEST(EnPSForceKernelTest, TheFourPerPassLoopsWorkInPlace)
{
    EnPSGravityData kSpherical;
    kSpherical.m_fStrength = 1.0f;
    kSpherical.m_kPosition = EnPoint3(0.0f, 3.0f, 0.0f);
    kSpherical.m_uForceType = EnPSGravityForce::FORCE_SPHERICAL;
    EnPSDragFieldData kDragField;
    kDragField.m_kField.m_fMagnitude = 0.5f;
    ForceRecords kRecords;
    kRecords.m_kHeader.m_fTime = 1.0f;
    kRecords.Add(EnPSForce::FORCE_GRAVITY, kSpherical);
    kRecords.Add(EnPSForce::FORCE_DRAG_FIELD, kDragField);
    const u32 n = 9;
    std::vector<f32> kLast(n, 0.5f), kPositions(3 * n, 0.0f), kVelocities(3 * n, 2.0f);
    for (u32 i = 0; i < n; ++i)
        kPositions[3 * i] = f32(i);
    std::vector<f32> kScalar(3 * n);
    EnPSApplyForces(kRecords.m_kHeader, kRecords.m_kBytes.data(), n, kLast.data(), kPositions.data(),
                    kVelocities.data(), kScalar.data(), 0, false);
    std::vector<f32> kInPlace = kVelocities;
    EnPSApplyForces(kRecords.m_kHeader, kRecords.m_kBytes.data(), n, kLast.data(), kPositions.data(),
                    kInPlace.data(), kInPlace.data(), 0, true);
    EXPECT_EQ(std::memcmp(kInPlace.data(), kScalar.data(), kScalar.size() * 4), 0);
    // Particle 0: pulled 1.6 x 0.5 = 0.8 up towards (0, 3, 0), then a quarter of it dragged away.
    EXPECT_FLOAT_EQ(kInPlace[1], (2.0f + 0.8f) * 0.75f);
}
} // namespace
