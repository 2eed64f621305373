// Particle system tests: reservation, commit and removal, the update passes, the simulator's steps and kernels on
// the task pool, the facing quads and the bound.
#include "engine/particle/EnPSParticleSystem.h"

#include "engine/main/EnNode.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/sluice/EnSluiceTask.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
class EnPSParticleSystemTest : public testing::Test
{
protected:
    // A system under a root node, updated at the time and its simulation completed.
    void SetUpSystem(u32 uMax, bool bColors = false, bool bRotations = false, bool bQuads = false)
    {
        m_spRoot = new EnNode;
        m_spSystem = EnPSParticleSystem::Create(uMax, bColors, bRotations, true, false, bQuads, true);
        ASSERT_NE(m_spSystem.Get(), nullptr);
        m_spRoot->AttachChild(m_spSystem);
    }
    void Step(f32 fTime)
    {
        m_spRoot->Update(fTime);
        EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        m_spSystem->CompleteModifiers(kPair);
    }
    // A particle reserved with the values, made live by the next submit.
    u32 Add(const EnPoint3& kPosition, const EnPoint3& kVelocity, f32 fAge, f32 fLife, f32 fLastUpdate)
    {
        const u32 i = m_spSystem->ReserveParticle();
        if (i == EnPSParticleSystem::FULL)
            return i;
        std::memcpy(m_spSystem->GetPositions() + 3 * i, &kPosition, 12);
        std::memcpy(m_spSystem->GetVelocities() + 3 * i, &kVelocity, 12);
        m_spSystem->GetAges()[i] = fAge;
        m_spSystem->GetLifeSpans()[i] = fLife;
        m_spSystem->GetLastUpdates()[i] = fLastUpdate;
        m_spSystem->GetFlags()[i] = 0;
        m_spSystem->GetRadii()[i] = 1.0f;
        m_spSystem->GetSizes()[i] = 1.0f;
        return i;
    }
    EnPSSimulatorGeneralStep* General() const
    {
        return static_cast<EnPSSimulatorGeneralStep*>(
            m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorGeneralStep::ms_RTTI));
    }
    EnPSSimulatorForcesStep* Forces() const
    {
        return static_cast<EnPSSimulatorForcesStep*>(
            m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    }

    EnTestParticleScope m_kScope;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnPSParticleSystem> m_spSystem;
};

TEST_F(EnPSParticleSystemTest, ReservationFailsWhenFullAndCommitsInOnePiece)
{
    SetUpSystem(10);
    for (u32 i = 0; i < 10; ++i)
        ASSERT_EQ(Add(EnPoint3(), EnPoint3(), 0.0f, 1.0f, 0.0f), i);
    m_spSystem->CommitAddedParticles(false);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 10u);
    EXPECT_EQ(m_spSystem->ReserveParticle(), EnPSParticleSystem::FULL);

    SetUpSystem(10);
    for (u32 i = 0; i < 5; ++i)
        Add(EnPoint3(), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->CommitAddedParticles(false);
    EXPECT_EQ(m_spSystem->ReserveParticle(), 5u);
    EXPECT_EQ(m_spSystem->ReserveParticle(), 6u);
    EXPECT_EQ(m_spSystem->ReserveParticle(), 7u);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 5u) << "reserved particles are not live yet";
    m_spSystem->CommitAddedParticles(false);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 8u);
}

TEST_F(EnPSParticleSystemTest, RemovalsAfterAReservationCloseTheGapOnCommit)
{
    SetUpSystem(10);
    for (u32 i = 0; i < 5; ++i)
        Add(EnPoint3(f32(i), 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->CommitAddedParticles(false);
    for (u32 i = 5; i < 8; ++i)
        Add(EnPoint3(f32(i), 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->RemoveParticleAt(4);
    m_spSystem->RemoveParticleAt(3);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 3u);
    m_spSystem->CommitAddedParticles(false);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 6u);
    EXPECT_EQ(m_spSystem->GetPositions()[3 * 3], 7.0f) << "7 moved to 3";
    EXPECT_EQ(m_spSystem->GetPositions()[3 * 4], 6.0f) << "6 moved to 4";
    EXPECT_EQ(m_spSystem->GetPositions()[3 * 5], 5.0f);
}

TEST_F(EnPSParticleSystemTest, ASpawnAndDeathRequestSpawnsNothingWithoutASpawnerAndRemoves)
{
    SetUpSystem(4);
    Add(EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    Add(EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->CommitAddedParticles(false);
    m_spSystem->GetFlags()[0] = EnPSFlags::DEATH | EnPSFlags::SPAWN | (EnPSFlags::NO_SPAWNER << 12);
    m_spSystem->ResolveSpawnsAndDeaths();
    ASSERT_EQ(m_spSystem->GetNumParticles(), 1u);
    EXPECT_EQ(m_spSystem->GetPositions()[0], 2.0f);
    EXPECT_EQ(m_spSystem->GetFlags()[0] & (EnPSFlags::DEATH | EnPSFlags::SPAWN), 0u);

    // With a spawner of the frame's table named, both bits spawn one of the next generation where the source was, then
    // remove the source.
    SetUpSystem(4);
    auto* pkSpawner = new EnPSSpawner;
    pkSpawner->m_fLifeSpan = 10.0f;
    m_spSystem->AddSpawner(pkSpawner);
    Add(EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    Add(EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->CommitAddedParticles(false);
    const u16 uId = m_spSystem->AddToSpawnerTable(pkSpawner);
    ASSERT_EQ(uId, 0u) << "the frame's table, as a collider's step fills it";
    m_spSystem->GetFlags()[0] = EnPSFlags::DEATH | EnPSFlags::SPAWN | (u32(uId) << EnPSFlags::SPAWNER_SHIFT);
    m_spSystem->ResolveSpawnsAndDeaths();
    m_spSystem->CommitAddedParticles(false);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 2u) << "one spawned, the source removed";
    std::vector<f32> kX = {m_spSystem->GetPositions()[0], m_spSystem->GetPositions()[3]};
    std::sort(kX.begin(), kX.end());
    EXPECT_EQ(kX[0], 1.0f) << "the spawned particle starts where its source was";
    EXPECT_EQ(kX[1], 2.0f);
    u32 uGenerations = 0;
    for (u32 i = 0; i < 2; ++i)
        uGenerations += m_spSystem->GetFlags()[i] & EnPSFlags::GENERATION_MASK;
    EXPECT_EQ(uGenerations, 1u) << "the spawned one is of generation 1";
}

TEST_F(EnPSParticleSystemTest, TimeGoingBackEmptiesTheSystemAndAWorldScaleChangeRescalesPositions)
{
    SetUpSystem(4);
    Step(1.0f);
    Add(EnPoint3(1.0f, 2.0f, 4.0f), EnPoint3(), 0.0f, 100.0f, 1.0f);
    Step(2.0f);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 1u);
    m_spRoot->SetScale(2.0f);
    Step(3.0f);
    const f32 afBefore[3] = {m_spSystem->GetPositions()[0], m_spSystem->GetPositions()[1],
                             m_spSystem->GetPositions()[2]};
    m_spRoot->SetScale(4.0f);
    Step(4.0f);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(m_spSystem->GetPositions()[c], afBefore[c] * 0.5f) << c;
    Step(0.5f);
    EXPECT_EQ(m_spSystem->GetNumParticles(), 0u);
}

TEST_F(EnPSParticleSystemTest, TheGeneralStepGrowsShrinksAndIsLeftOutWithNothingToDo)
{
    SetUpSystem(4);
    Step(0.0f);
    Add(EnPoint3(), EnPoint3(), 0.5f, 10.0f, 0.0f);
    m_spSystem->GetSizes()[0] = 0.75f;
    Step(0.0f + 1e-6f);
    EXPECT_EQ(m_spSystem->GetSimulator()->GetSubmittedStepCount(), 1u) << "the final step alone";
    EXPECT_EQ(m_spSystem->GetSizes()[0], 0.75f);

    struct Case
    {
        f32 m_fAge;
        f32 m_fSize;
    };
    for (const Case& k : {Case{0.5f, 0.25f}, Case{0.0f, 0.0001f}}) {
        SetUpSystem(4);
        General()->m_fGrowTime = 2.0f;
        Step(1.0f);
        Add(EnPoint3(), EnPoint3(), k.m_fAge, 10.0f, 1.0f);
        Step(1.0f + 1e-7f);
        EXPECT_NEAR(m_spSystem->GetSizes()[0], k.m_fSize, 1e-6f) << k.m_fAge;
    }
}

TEST_F(EnPSParticleSystemTest, AParticleLivesAtItsLifeSpanAndDiesPastIt)
{
    SetUpSystem(4);
    Step(0.0f);
    Add(EnPoint3(), EnPoint3(), 0.0f, 1.0f, 0.0f);
    Add(EnPoint3(), EnPoint3(), 0.0f, 0.5f, 0.0f);
    Step(1.0f);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 1u);
    EXPECT_EQ(m_spSystem->GetAges()[0], 1.0f);
    EXPECT_EQ(m_spSystem->GetLifeSpans()[0], 1.0f);
}

TEST(EnPSSimulatorKernels, ColourKeysAndAnglesFollowTheirRules)
{
    u8 au[4] = {};
    const EnPSColorKey WHITE_BLACK[2] = {{0.0f, {255, 255, 255, 255}}, {1.0f, {0, 0, 0, 0}}};
    EnPSComputeColor(WHITE_BLACK, 2, 0.5f, au);
    for (u8 c : au)
        EXPECT_EQ(c, 127);
    const EnPSColorKey WHITE_WHITE[2] = {{0.0f, {255, 255, 255, 255}}, {1.0f, {255, 255, 255, 255}}};
    EnPSComputeColor(WHITE_WHITE, 2, 0.5f, au);
    for (u8 c : au)
        EXPECT_EQ(c, 254) << "each half truncated";
    const EnPSColorKey ONE[1] = {{0.3f, {10, 20, 30, 40}}};
    EnPSComputeColor(ONE, 1, 0.9f, au);
    EXPECT_EQ(au[0], 10);
    EXPECT_EQ(au[3], 40);
    EnPSComputeColor(WHITE_BLACK, 2, 1.5f, au);
    EXPECT_EQ(au[0], 0) << "past the last key";
    EXPECT_EQ(EnPSWrapAngle(40.0f), 0.0f);
    EXPECT_EQ(EnPSWrapAngle(7.0f), 7.0f - 6.2831855f);
    EXPECT_EQ(EnPSWrapAngle(-7.0f), -7.0f + 6.2831855f);
}

TEST_F(EnPSParticleSystemTest, ColoursAndRotationsAreWrittenOnThePool)
{
    SetUpSystem(4, true, true);
    const EnPSColorKey KEYS[2] = {{0.0f, {255, 255, 255, 255}}, {1.0f, {0, 0, 0, 0}}};
    General()->SetColorKeys(KEYS, 2);
    Step(0.0f);
    Add(EnPoint3(), EnPoint3(), 0.5f, 1.0f, 0.0f);
    m_spSystem->GetRotAngles()[0] = 1.0f;
    m_spSystem->GetRotSpeeds()[0] = 2.0f;
    Step(0.25f);
    ASSERT_EQ(m_spSystem->GetNumParticles(), 1u);
    EXPECT_EQ(m_spSystem->GetColors()[0], 127) << "t = 0.5 as the general step ran before the final one";
    EXPECT_FLOAT_EQ(m_spSystem->GetRotAngles()[0], 1.5f);
    EXPECT_FLOAT_EQ(m_spSystem->GetAges()[0], 0.75f);
}

TEST_F(EnPSParticleSystemTest, ASubmitAtTheSameTimeRunsNothingAndAnAttachedSimulatorTakesNoStep)
{
    SetUpSystem(4);
    Step(0.0f);
    Add(EnPoint3(), EnPoint3(1.0f, 0.0f, 0.0f), 0.0f, 10.0f, 0.0f);
    Step(1.0f);
    ASSERT_EQ(m_spSystem->GetPositions()[0], 1.0f);
    Step(1.0f);
    EXPECT_EQ(m_spSystem->GetPositions()[0], 1.0f) << "ran once";
    EXPECT_EQ(m_spSystem->GetSimulator()->AddStep(new EnPSSimulatorFinalStep), -1);
}

TEST_F(EnPSParticleSystemTest, IndexWidthFollowsTheMaximumAndNoColoursMakeNoColourStream)
{
    struct Case
    {
        u32 m_uMax;
        bool m_b32;
    };
    for (const Case& k : {Case{16383, true}, Case{16382, false}}) {
        SetUpSystem(k.m_uMax, false, false, true);
        auto* pkQuads = static_cast<EnPSFacingQuadGenerator*>(
            m_spSystem->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
        ASSERT_NE(pkQuads, nullptr);
        EXPECT_TRUE(pkQuads->IsAttached());
        EXPECT_EQ(pkQuads->Uses32BitIndices(), k.m_b32) << k.m_uMax;
        EXPECT_EQ(m_spSystem->FindStreamBySemantic("COLOR", 0), nullptr);
        EXPECT_NE(m_spSystem->FindStreamBySemantic("INDEX", 0,
                                                   k.m_b32 ? EnDataStreamElement::F_UINT32_1
                                                           : EnDataStreamElement::F_UINT16_1),
                  nullptr);
    }
}

TEST(EnPSFacingQuads, AnAngleOfZeroGivesTheUnrotatedCorners)
{
    EnPSQuadParameters k;
    k.m_kA = EnPoint3(0.0f, 0.0f, 1.0f);
    k.m_kB = EnPoint3(1.0f, 0.0f, 0.0f);
    const f32 P[3] = {1.0f, 2.0f, 3.0f};
    f32 afPlain[12], afTurned[12];
    const f32 fZero = 0.0f;
    EnPSFacingQuadCorners(k, P, 0.5f, nullptr, afPlain);
    EnPSFacingQuadCorners(k, P, 0.5f, &fZero, afTurned);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(afPlain[i], afTurned[i]) << i;
    EXPECT_EQ(afPlain[0], 0.5f) << "vertex 0: s(A - B)";
    EXPECT_EQ(afPlain[2], 3.5f);
}

TEST(EnPSFacingQuads, TheKernelsCornersAndColoursAreThoseOfTheCornerRuleBitForBit)
{
    EnTestParticleScope kScope;
    // Skewed camera axes, scattered positions, sizes and radii; with and without turned quads.
    EnPSQuadParameters k;
    k.m_kA = EnPoint3(0.12f, 0.31f, 0.94f);
    k.m_kB = EnPoint3(0.97f, -0.07f, -0.21f);
    constexpr u32 N = 37;
    std::vector<f32> kPos(3 * N), kRadius(N), kSize(N), kAngle(N);
    std::vector<u8> kColor(4 * N);
    for (u32 i = 0; i < N; ++i) {
        for (u32 c = 0; c < 3; ++c)
            kPos[3 * i + c] = 0.731f * f32(i) - 3.3f * f32(c) + 0.01f * f32(i * i % 17);
        kRadius[i] = 0.02f + 0.013f * f32(i % 5);
        kSize[i] = 1.0f - 0.021f * f32(i % 7);
        kAngle[i] = 0.17f * f32(i) - 2.0f;
        for (u32 c = 0; c < 4; ++c)
            kColor[4 * i + c] = u8(37 * i + 61 * c);
    }
    for (const bool bTurned : {false, true}) {
        std::vector<f32> kOut(12 * N), kExpected(12 * N);
        std::vector<u8> kColorOut(16 * N);
        const f32* const INPUTS[6] = {&k.m_kA.m_fX, kPos.data(), kRadius.data(), kSize.data(), nullptr,
                                      bTurned ? kAngle.data() : nullptr};
        EnSluiceBlock kBlock;
        kBlock.SetRanges(6, 2, false);
        for (u32 r = 0; r < 6; ++r)
            kBlock.GetRange(r).m_pData = reinterpret_cast<u8*>(const_cast<f32*>(INPUTS[r]));
        kBlock.GetRange(4).m_pData = kColor.data();
        kBlock.GetRange(6).m_pData = reinterpret_cast<u8*>(kOut.data());
        kBlock.GetRange(7).m_pData = kColorOut.data();
        kBlock.m_uCount = N;
        EnPSFacingQuadGeneratorKernel kKernel;
        kKernel.Execute(kBlock);
        for (u32 i = 0; i < N; ++i)
            EnPSFacingQuadCorners(k, &kPos[3 * i], kSize[i] * kRadius[i], bTurned ? &kAngle[i] : nullptr,
                                  &kExpected[12 * i]);
        EXPECT_EQ(std::memcmp(kOut.data(), kExpected.data(), kOut.size() * 4), 0) << bTurned;
        for (u32 i = 0; i < N; ++i)
            for (u32 v = 0; v < 4; ++v)
                ASSERT_EQ(std::memcmp(&kColorOut[16 * i + 4 * v], &kColor[4 * i], 4), 0) << i << " " << v;
    }
}

TEST_F(EnPSParticleSystemTest, TheBoundUpdaterSamplesAndBoundsOneParticle)
{
    m_spRoot = new EnNode;
    m_spSystem = EnPSParticleSystem::Create(1000, false, false, true, true, false, true);
    m_spRoot->AttachChild(m_spSystem);
    EnPSBoundUpdater* pkBound = m_spSystem->GetBoundUpdater();
    ASSERT_NE(pkBound, nullptr);
    for (u32 i = 0; i < 100; ++i)
        Add(EnPoint3(f32(i), 0.0f, 0.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->CommitAddedParticles(true);
    EXPECT_EQ(pkBound->GetUpdateSkip(), 21);
    EXPECT_EQ(pkBound->GetLastStride(), 3u);

    SetUpSystem(4);
    EnPSBoundUpdater kBound;
    Add(EnPoint3(1.0f, 1.0f, 1.0f), EnPoint3(), 0.0f, 1.0f, 0.0f);
    m_spSystem->GetRadii()[0] = 2.0f;
    m_spSystem->CommitAddedParticles(false);
    kBound.UpdateBound(m_spSystem);
    EXPECT_FLOAT_EQ(m_spSystem->GetModelBound().m_fRadius, 0.5f * std::sqrt(3.0f * 16.0f));
    EXPECT_EQ(m_spSystem->GetModelBound().m_kCenter, EnPoint3(1.0f, 1.0f, 1.0f));
}
TEST_F(EnPSParticleSystemTest, SyncPointsOfAnotherPassSubmitNeitherModifier)
{
    SetUpSystem(4, false, false, true);
    auto* pkQuads =
        static_cast<EnPSFacingQuadGenerator*>(m_spSystem->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
    ASSERT_NE(pkQuads, nullptr);
    // As a damaged file may list them: the update's process is no culling process.
    pkQuads->AddSubmitSyncPoint(EnMeshModifier::SYNC_UPDATE);
    pkQuads->AddCompleteSyncPoint(EnMeshModifier::SYNC_ANY);
    Step(0.0f);
    Add(EnPoint3(), EnPoint3(1.0f, 0.0f, 0.0f), 0.0f, 10.0f, 0.0f);
    Step(1.0f);
    EXPECT_EQ(m_spSystem->GetPositions()[0], 1.0f) << "the simulator still runs";
    EnSyncPair kVisible{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, nullptr};
    EXPECT_FALSE(m_spSystem->GetSimulator()->SubmitTasks(m_spSystem, kVisible, nullptr));
}
} // namespace
