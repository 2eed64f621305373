// EnPSysConversion tests: older particle systems saved, loaded as a 20.3.0.9 file and replaced by current ones; the
// colour keys, the shared spawner, the forces and colliders; the older classes' own records; newer files untouched.
#include "engine/particle/EnPSysConversion.h"

#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnKeyData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/particle/EnPSysControllers.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSMeshParticleSystem.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/particle/EnPSysSystem.h"
#include "engine/particle/EnParticleRandom.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Key = EnAnimationKey;

EnColorData* ColourData(const std::vector<std::pair<f32, EnColorA>>& kKeys)
{
    auto* pd = new EnColorData;
    auto* pk = static_cast<EnColorKey*>(Key::GetCell(Key::COLOR_KEY, Key::LINEAR).m_pfnNewArray(u32(kKeys.size())));
    for (u32 i = 0; i < kKeys.size(); ++i)
        pk[i].m_fTime = kKeys[i].first, pk[i].m_kColor = kKeys[i].second;
    pd->ReplaceKeys(pk, u32(kKeys.size()), Key::LINEAR);
    return pd;
}

// The file's version field (after the header line) set to another version whose layouts of these classes are the
// same: the older classes save their newest layout.
std::vector<u8> AsVersion(std::vector<u8> kFile, u32 uVersion)
{
    const auto it = std::find(kFile.begin(), kFile.end(), u8('\n'));
    const size_t uAt = size_t(it - kFile.begin()) + 1;
    if (uAt + 4 <= kFile.size())
        std::memcpy(kFile.data() + uAt, &uVersion, 4);
    return kFile;
}

constexpr u32 VERSION_20_3_0_9 = 0x14030009;

// n zeroed entries of the engine allocator.
template <class T>
T* Zeroed(u32 n)
{
    T* p = EnNewPlainArray<T>(n);
    for (u32 i = 0; i < n; ++i)
        p[i] = T{};
    return p;
}

class EnPSysConversionTest : public testing::Test
{
protected:
    // The scene tool's file of older classes, stamped 20.3.0.9: "Root" holding "Cloud" (the emitter's and
    // collider's object) and the older system "Sparks": a box emitter, colour keys at 0.2 and 0.8 (red 1.5 in the
    // first), a spawn modifier used for death and by a planar collider, grow and fade, a planar gravity, an air
    // field, a sphere emitter, and five controllers.
    static std::vector<u8> OlderFile(const char* pcName = "OlderParticles.esf")
    {
        std::ifstream kIn(std::string(BTV_ESF_DIR) + "/" + pcName, std::ios::binary);
        EXPECT_TRUE(kIn) << pcName;
        return std::vector<u8>(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }

    static u32 VersionOf(const std::vector<u8>& kFile)
    {
        const auto it = std::find(kFile.begin(), kFile.end(), u8('\n'));
        const size_t uAt = size_t(it - kFile.begin()) + 1;
        u32 uVersion = 0;
        if (uAt + 4 <= kFile.size())
            std::memcpy(&uVersion, kFile.data() + uAt, 4);
        return uVersion;
    }

    EnNode* LoadFile(EnStream& kStream, const std::vector<u8>& kFile)
    {
        EXPECT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        return kStream.GetObjectCount() ? EnDynamicCast<EnNode>(kStream.GetObjectAt(0)) : nullptr;
    }

    // The loaded root of the scene saved and read back as a file of the version.
    EnNode* Load(EnStream& kStream, EnNode* pkRoot, u32 uVersion)
    {
        const std::vector<u8> kFile = AsVersion(EnSaveObjects({pkRoot}), uVersion);
        EXPECT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        return EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    }

    static EnAVObject* Child(EnNode* pkNode, const char* pcName)
    {
        for (u32 i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
            if (EnAVObject* pk = pkNode->GetAt(i); pk && !pk->GetName().IsNull() &&
                                                   std::strcmp(pk->GetName().GetString(), pcName) == 0)
                return pk;
        return nullptr;
    }

    template <class T>
    static T* Step(EnPSParticleSystem* pk)
    {
        for (u32 i = 0; i < pk->GetSimulator()->GetStepCount(); ++i)
            if (T* p = EnDynamicCast<T>(pk->GetSimulator()->GetStepAt(i)))
                return p;
        return nullptr;
    }

    EnTestParticleScope m_kScope;
};

TEST_F(EnPSysConversionTest, ColourChannelsSaturateAndKeysGainEndsWhereMissing)
{
    struct Case
    {
        f32 m_fIn;
        u8 m_uOut;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 127}, Case{1.0f, 255}, Case{1.5f, 255}, Case{-0.5f, 0},
                          Case{std::numeric_limits<f32>::quiet_NaN(), 0}})
        EXPECT_EQ(EnPSysConversion::ToByte(c.m_fIn), c.m_uOut) << c.m_fIn;

    EnPointer<EnColorData> spInside =
        ColourData({{0.2f, {1.0f, 0.0f, 0.0f, 1.0f}}, {0.8f, {0.0f, 0.0f, 1.0f, 0.0f}}});
    const std::vector<EnPSColorKey> kFour = EnPSysConversion::ConvertColorKeys(spInside);
    ASSERT_EQ(kFour.size(), 4u);
    const f32 TIMES[4] = {0.0f, 0.2f, 0.8f, 1.0f};
    const u8 RED[4] = {255, 255, 0, 0};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(kFour[i].m_fTime, TIMES[i]);
        EXPECT_EQ(kFour[i].m_auColor[0], RED[i]);
        EXPECT_EQ(kFour[i].m_auColor[2], 255 - RED[i]);
    }
    EnPointer<EnColorData> spEnds = ColourData({{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 0, 0}}});
    EXPECT_EQ(EnPSysConversion::ConvertColorKeys(spEnds).size(), 2u);
    EXPECT_TRUE(EnPSysConversion::ConvertColorKeys(nullptr).empty());

    std::vector<std::pair<f32, EnColorA>> kMany;
    for (u32 i = 0; i < 300; ++i)
        kMany.push_back({0.1f + 0.8f * f32(i) / 300.0f, {1, 1, 1, 1}});
    EnPointer<EnColorData> spMany = ColourData(kMany);
    const u32 uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(EnPSysConversion::ConvertColorKeys(spMany).size(), 255u) << "a one-byte count would have wrapped";
    const std::string kLog = ZrTestLogTextAfter(ZrLogger::WARNING, uMark);
    EXPECT_EQ(ZrTestCountIn(kLog, "colour keys; the first 255 are kept"), 1u) << kLog;
}

TEST_F(EnPSysConversionTest, AnOlderFileReplacesItsSystemWithACurrentOneOfTheSameSettings)
{
    const std::vector<u8> kFile = OlderFile();
    ASSERT_EQ(VersionOf(kFile), VERSION_20_3_0_9) << "the tool stamps the description's version";
    EnWriteFuzzSeed("particles_older_20_3_0_9.esf", kFile);
    EnStream kStream;
    EnNode* pkRoot = LoadFile(kStream, kFile);
    ASSERT_NE(pkRoot, nullptr);
    auto* pkNew = EnDynamicCast<EnPSParticleSystem>(Child(pkRoot, "Sparks"));
    ASSERT_NE(pkNew, nullptr) << "the older system is replaced in its parent";
    EXPECT_TRUE(EnObject::IsExactKindOf(&EnPSParticleSystem::ms_RTTI, pkNew));
    EXPECT_EQ(pkRoot->GetAt(pkRoot->GetArrayCount() - 1), pkNew) << "attached at the end";
    EnAVObject* pkCloud = Child(pkRoot, "Cloud");
    EXPECT_EQ(pkNew->GetMaxNumParticles(), 40u);
    EXPECT_TRUE(pkNew->HasColors());
    EXPECT_FALSE(pkNew->GetWorldSpace());

    ASSERT_EQ(pkNew->GetEmitterCount(), 2u);
    auto* pkBox = EnDynamicCast<EnPSBoxEmitter>(pkNew->GetEmitterAt(0));
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetName().GetString(), "Box");
    EXPECT_EQ(pkBox->m_pkEmitterObject, pkCloud);
    EXPECT_FLOAT_EQ(pkBox->m_fSpeed, 9.0f);
    EXPECT_FLOAT_EQ(pkBox->m_fWidth, 120.0f);
    EXPECT_EQ(pkBox->m_auColor[0], 127);
    EXPECT_EQ(pkBox->m_auColor[1], 255) << "a channel of 1.5 saturates";
    EXPECT_EQ(pkBox->m_auColor[2], 0);

    // One spawner, both the death spawner and the collider's.
    ASSERT_EQ(pkNew->GetSpawnerCount(), 1u);
    EnPSSpawner* pkSpawner = pkNew->GetSpawnerAt(0);
    EXPECT_EQ(pkNew->GetDeathSpawner(), pkSpawner);
    EXPECT_EQ(pkSpawner->m_uMinNumToSpawn, 2u);
    EXPECT_EQ(pkSpawner->m_uMaxNumToSpawn, 4u);
    auto* pkColliders = Step<EnPSSimulatorCollidersStep>(pkNew);
    ASSERT_NE(pkColliders, nullptr);
    ASSERT_EQ(pkColliders->GetColliderCount(), 1u);
    auto* pkPlane = EnDynamicCast<EnPSPlanarCollider>(pkColliders->GetColliderAt(0));
    ASSERT_NE(pkPlane, nullptr);
    EXPECT_EQ(pkPlane->GetSpawner(), pkSpawner);
    EXPECT_FLOAT_EQ(pkPlane->GetBounce(), 0.5f);
    EXPECT_TRUE(pkPlane->GetSpawnOnCollide());
    EXPECT_EQ(pkPlane->GetColliderObject(), pkCloud);

    auto* pkGeneral = Step<EnPSSimulatorGeneralStep>(pkNew);
    ASSERT_NE(pkGeneral, nullptr);
    EXPECT_FLOAT_EQ(pkGeneral->m_fGrowTime, 0.25f);
    EXPECT_FLOAT_EQ(pkGeneral->m_fShrinkTime, 0.5f);
    EXPECT_EQ(pkGeneral->m_uShrinkGeneration, 1u);
    ASSERT_EQ(pkGeneral->GetColorKeyCount(), 4u);
    EXPECT_EQ(pkGeneral->GetColorKeys()[0].m_auColor[0], 255) << "a channel of 1.5 saturates";

    auto* pkForces = Step<EnPSSimulatorForcesStep>(pkNew);
    ASSERT_NE(pkForces, nullptr);
    ASSERT_EQ(pkForces->GetForceCount(), 2u);
    auto* pkGravity = EnDynamicCast<EnPSGravityForce>(pkForces->GetForceAt(0));
    ASSERT_NE(pkGravity, nullptr);
    EXPECT_FLOAT_EQ(pkGravity->m_kData.m_fStrength, 9.8f);
    EXPECT_EQ(pkGravity->m_kData.m_uForceType, u32(EnPSGravityForce::FORCE_PLANAR));
    EXPECT_EQ(pkGravity->m_pkObject, pkCloud);
    auto* pkAir = EnDynamicCast<EnPSAirFieldForce>(pkForces->GetForceAt(1));
    ASSERT_NE(pkAir, nullptr);
    EXPECT_FLOAT_EQ(pkAir->Field().m_fMagnitude, 2.0f);
    EXPECT_FLOAT_EQ(pkAir->m_kData.m_kUnitDirection.m_fY, 1.0f);
    EXPECT_EQ(pkAir->m_pkFieldObject, pkCloud);

    // The controllers: a rotation-speed controller for each of the two emitters, the others one each in their
    // order, the update controller dropped.
    std::vector<EnTimeController*> kChain;
    for (EnTimeController* pk = pkNew->GetControllers(); pk; pk = pk->GetNext())
        kChain.push_back(pk);
    ASSERT_EQ(kChain.size(), 5u);
    auto* pkSpinBox = EnDynamicCast<EnPSEmitterRotSpeedCtlr>(kChain[0]);
    auto* pkSpinBall = EnDynamicCast<EnPSEmitterRotSpeedCtlr>(kChain[1]);
    ASSERT_NE(pkSpinBox, nullptr);
    ASSERT_NE(pkSpinBall, nullptr);
    EXPECT_STREQ(pkSpinBox->GetEmitterName().GetString(), "Box");
    EXPECT_STREQ(pkSpinBall->GetEmitterName().GetString(), "Ball");
    EXPECT_EQ(pkSpinBall->GetEmitter(), pkNew->GetEmitterAt(1));
    EXPECT_FLOAT_EQ(pkSpinBall->GetFrequency(), 2.0f);
    EXPECT_NE(pkSpinBall->GetInterpolator(), nullptr);
    auto* pkStrength = EnDynamicCast<EnPSGravityStrengthCtlr>(kChain[2]);
    ASSERT_NE(pkStrength, nullptr);
    EXPECT_EQ(pkStrength->GetForce(), pkGravity) << "the controller finds its force by name";
    auto* pkEmit = EnDynamicCast<EnPSEmitParticlesCtlr>(kChain[3]);
    ASSERT_NE(pkEmit, nullptr);
    EXPECT_EQ(pkEmit->GetEmitter(), pkBox);
    EXPECT_NE(pkEmit->GetInterpolator(0), nullptr);
    EXPECT_NE(EnDynamicCast<EnPSResetOnLoopCtlr>(kChain[4]), nullptr);
    for (EnTimeController* pk : kChain)
        EXPECT_EQ(pk->GetTarget(), pkNew);

    // The converted system runs: a few emissions over the cloud.
    EXPECT_EQ(pkBox->EmitParticles(pkNew, 0.0f, 5, nullptr), 5u);
}

TEST_F(EnPSysConversionTest, ANewerFileKeepsItsOlderClassesAndTheyCompareEqualAfterAReload)
{
    EnStream kStream;
    EnNode* pkFirst = LoadFile(kStream, AsVersion(OlderFile(), EnStream::CURRENT_VERSION));
    ASSERT_NE(pkFirst, nullptr);
    EnPointer<EnNode> spScene = pkFirst;
    auto* pkOriginal = EnDynamicCast<EnParticleSystem>(Child(spScene, "Sparks"));
    ASSERT_NE(pkOriginal, nullptr) << "files from 20.3.0.10 on are never converted";
    EnDynamicCast<EnPSysData>(pkOriginal->GetModelData())->m_kParticles[3].m_uGeneration = 1;
    EnStream kAgain;
    EnNode* pkRoot = Load(kAgain, spScene, EnStream::CURRENT_VERSION);
    ASSERT_NE(pkRoot, nullptr);
    auto* pkOld = EnDynamicCast<EnParticleSystem>(Child(pkRoot, "Sparks"));
    ASSERT_NE(pkOld, nullptr);
    u32 uControllers = 0;
    EnTimeController* pkLast = nullptr;
    for (EnTimeController* pk = pkOld->GetControllers(); pk; pk = pk->GetNext(), ++uControllers)
        pkLast = pk;
    EXPECT_EQ(uControllers, 5u);
    EXPECT_NE(EnDynamicCast<EnPSysUpdateCtlr>(pkLast), nullptr) << "the update controller runs last";
    EXPECT_TRUE(pkOriginal->IsEqual(pkOld));
    ASSERT_EQ(pkOld->GetModifierCount(), 9u);
    EXPECT_EQ(EnDynamicCast<EnPSysData>(pkOld->GetModelData())->m_kParticles[3].m_uGeneration, 1u);
    // Sorted by Order; equal Orders in the order they were added (Spawn before Death).
    EXPECT_STREQ(pkOld->GetModifierAt(5)->m_kName.GetString(), "Spawn");
    EXPECT_STREQ(pkOld->GetModifierAt(6)->m_kName.GetString(), "Death");
    EXPECT_EQ(pkOld->GetModifierAt(0)->m_pkTarget, pkOld);
    auto* pkAir = EnDynamicCast<EnPSysAirFieldModifier>(pkOld->FindModifierByName(EnFixedString("Air")));
    ASSERT_NE(pkAir, nullptr);
    EXPECT_FLOAT_EQ(pkAir->m_kUnitDirection.m_fY, 1.0f) << "normalised at load";

    // A changed field makes them unequal.
    static_cast<EnPSysBoxEmitter*>(pkOld->FindModifierByName(EnFixedString("Box")))->m_fDepth = 1.0f;
    EXPECT_FALSE(pkOriginal->IsEqual(pkOld));
}

TEST_F(EnPSysConversionTest, AMeshUpdateModifierRunsLastAndAColliderChainThatRepeatsIsCut)
{
    // The tool's file of the current version: "Looped" with a mesh-update modifier of Order 100 written first and
    // two spherical colliders, the second linked back to the first.
    const std::vector<u8> kFile = OlderFile("OlderColliderLoop.esf");
    EXPECT_EQ(VersionOf(kFile), EnStream::CURRENT_VERSION);
    EnWriteFuzzSeed("particles_older_collider_loop.esf", kFile);

    EnStream kStream;
    EnNode* pkRoot = LoadFile(kStream, kFile);
    ASSERT_NE(pkRoot, nullptr);
    auto* pkLoaded = EnDynamicCast<EnParticleSystem>(Child(pkRoot, "Looped"));
    ASSERT_NE(pkLoaded, nullptr) << "files from 20.3.0.10 on are never converted";
    ASSERT_EQ(pkLoaded->GetModifierCount(), 2u);
    EXPECT_EQ(pkLoaded->GetModifierAt(1)->m_uOrder, 6500u);
    EXPECT_NE(EnDynamicCast<EnPSysMeshUpdateModifier>(pkLoaded->GetModifierAt(1)), nullptr);
    auto* pkLoadedManager = EnDynamicCast<EnPSysColliderManager>(pkLoaded->GetModifierAt(0));
    ASSERT_NE(pkLoadedManager, nullptr);
    EXPECT_EQ(pkLoadedManager->GetColliders().size(), 2u);
    EXPECT_EQ(pkLoadedManager->GetColliders()[1]->m_spNext.Get(), nullptr) << "the loop is cut where it repeats";
}

TEST_F(EnPSysConversionTest, AColliderChainMadeInMemoryThatRepeatsIsFreedWithItsManager)
{
    // Each collider counts its own end through a node it holds as its spawn modifier's place.
    EnPointer<EnNode> spWitnessA = new EnNode, spWitnessB = new EnNode;
    {
        EnPointer<EnPSysColliderManager> spManager = new EnPSysColliderManager;
        auto* pkA = new EnPSysSphericalCollider;
        auto* pkB = new EnPSysSphericalCollider;
        pkA->m_spSpawnModifier = spWitnessA.Get();
        pkB->m_spSpawnModifier = spWitnessB.Get();
        pkA->m_spNext = pkB;
        pkB->m_spNext = pkA;
        spManager->m_spFirstCollider = pkA;
        EXPECT_EQ(spWitnessA->GetRefCount(), 2u);
    }
    EXPECT_EQ(spWitnessA->GetRefCount(), 1u) << "the looped chain went with its manager";
    EXPECT_EQ(spWitnessB->GetRefCount(), 1u);
}

TEST_F(EnPSysConversionTest, AnOlderMeshSystemAtTheTopOfTheFileBecomesAMeshSystemWithItsMastersInItsPlace)
{
    // The tool's file stamped 20.3.0.9: the older mesh system "Debris" alone at the top (maximum 6, pool size 2,
    // three generations), its mesh-update modifier holding the masters "Chunk" and "Splinter".
    const std::vector<u8> kFile = OlderFile("OlderMeshParticles.esf");
    EXPECT_EQ(VersionOf(kFile), VERSION_20_3_0_9);
    EnWriteFuzzSeed("particles_older_mesh_system.esf", kFile);

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    auto* pkNew = EnDynamicCast<EnPSMeshParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkNew, nullptr) << "a system without a parent takes its place among the top-level objects";
    EXPECT_STREQ(pkNew->GetName().GetString(), "Debris");
    EXPECT_EQ(pkNew->GetMaxNumParticles(), 6u);
    EXPECT_EQ(pkNew->GetPoolSize(), 2u);
    ASSERT_EQ(pkNew->GetNumGenerations(), 2u) << "the mesh-update modifier's mesh count";
    EXPECT_STREQ(pkNew->GetMasterAt(0)->GetName().GetString(), "Chunk");
    EXPECT_STREQ(pkNew->GetMasterAt(1)->GetName().GetString(), "Splinter");
    EXPECT_EQ(pkNew->GetMasterAt(1)->GetParent(), nullptr);
}

TEST_F(EnPSysConversionTest, AConvertedSystemMovesAndDrawsItsParticlesAsTheSameSystemWrittenNew)
{
    // The tool's older system "Old" of a box emitter, planar gravity and a bouncing ground, converted by a load.
    EnStream kStream;
    ASSERT_NE(LoadFile(kStream, OlderFile()), nullptr);
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    EnNode* pkConvertedRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(1));
    ASSERT_NE(pkConvertedRoot, nullptr);
    auto* pkConverted = EnDynamicCast<EnPSParticleSystem>(Child(pkConvertedRoot, "Old"));
    ASSERT_NE(pkConverted, nullptr);

    // The same system written with the current classes.
    EnPointer<EnNode> spNewRoot = new EnNode;
    auto* pkNewCloud = new EnNode;
    pkNewCloud->SetTranslate(EnPoint3(0.0f, 0.0f, 2.0f));
    spNewRoot->AttachChild(pkNewCloud, false);
    EnPointer<EnPSParticleSystem> spNew = EnPSParticleSystem::Create(64, true, false, true, false, true, true);
    auto* pkNewBox = new EnPSBoxEmitter;
    pkNewBox->m_fSpeed = 2.0f;
    pkNewBox->m_fSpeedVar = 0.5f;
    pkNewBox->m_fDeclinationVar = 0.3f;
    pkNewBox->m_fPlanarAngleVar = 3.0f;
    pkNewBox->m_fLifeSpan = 10.0f;
    pkNewBox->m_fWidth = pkNewBox->m_fHeight = pkNewBox->m_fDepth = 1.0f;
    pkNewBox->m_pkEmitterObject = pkNewCloud;
    spNew->AddEmitter(pkNewBox);
    auto* pkNewGravity = new EnPSGravityForce;
    pkNewGravity->m_pkObject = pkNewCloud;
    pkNewGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, -1.0f);
    pkNewGravity->m_kData.m_fStrength = 9.8f;
    Step<EnPSSimulatorForcesStep>(spNew)->AddForce(pkNewGravity);
    Step<EnPSSimulatorCollidersStep>(spNew)->AddCollider(
        new EnPSPlanarCollider(0.5f, false, false, nullptr, nullptr, 100.0f, 100.0f));
    spNewRoot->AttachChild(spNew, false);

    // The same draws and updates for both: every position the same to the bit after 2 s.
    std::vector<f32> kPositions[2];
    std::vector<u8> kQuadBytes[2];
    EnNode* apkRoots[2] = {pkConvertedRoot, spNewRoot};
    EnPSParticleSystem* apkSystems[2] = {pkConverted, spNew};
    for (u32 s = 0; s < 2; ++s) {
        EnParticleRandom::Library().Seed(11);
        apkRoots[s]->Update(0.0f);
        ASSERT_EQ(apkSystems[s]->GetEmitterAt(0)->EmitParticles(apkSystems[s], 0.0f, 40, nullptr), 40u);
        for (u32 i = 1; i <= 60; ++i) {
            apkRoots[s]->Update(f32(i) / 30.0f);
            EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
            apkSystems[s]->CompleteModifiers(kPair);
        }
        kPositions[s].assign(apkSystems[s]->GetPositions(), apkSystems[s]->GetPositions() + 3 * 40);
        ASSERT_EQ(apkSystems[s]->GetNumParticles(), 40u);
        // Drawn: the facing quads made after visibility, as the culling pass submits them.
        auto* pkQuads = static_cast<EnPSFacingQuadGenerator*>(
            apkSystems[s]->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
        ASSERT_NE(pkQuads, nullptr);
        pkQuads->SetCameraAxes(apkSystems[s], EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
        EnSyncPair kQuads{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, nullptr};
        pkQuads->SubmitTasks(apkSystems[s], kQuads, nullptr);
        EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
        apkSystems[s]->CompleteModifiers(kRender);
        const struct
        {
            const char* m_pcName;
            u32 m_uFormat;
            u32 m_uBytes;
        } STREAMS[] = {{"POSITION", EnDataStreamElement::F_FLOAT32_3, 12},
                       {"COLOR", EnDataStreamElement::F_NORMUINT8_4, 4}};
        for (const auto& kStream : STREAMS) {
            EnDataStreamElementLock kLock(apkSystems[s], EnFixedString(kStream.m_pcName), 0, kStream.m_uFormat,
                                          EnDataStream::LOCK_READ);
            ASSERT_TRUE(kLock.DataIsLocked()) << kStream.m_pcName;
            u32 uStride = 0;
            const u8* pu = kLock.ElementAt(0, uStride);
            ASSERT_NE(pu, nullptr);
            ASSERT_GE(kLock.GetCount(0), 4u * 40u);
            for (u32 v = 0; v < 4 * 40; ++v)
                kQuadBytes[s].insert(kQuadBytes[s].end(), pu + size_t(v) * uStride,
                                     pu + size_t(v) * uStride + kStream.m_uBytes);
        }
    }
    EXPECT_EQ(std::memcmp(kPositions[0].data(), kPositions[1].data(), kPositions[0].size() * 4), 0);
    EXPECT_EQ(kQuadBytes[0], kQuadBytes[1]) << "the quads' corners and colours are the same";
    ASSERT_EQ(kQuadBytes[0].size(), 4u * 40u * 16u);
    EXPECT_GT(std::count(kQuadBytes[0].begin() + 4 * 40 * 12, kQuadBytes[0].end(), u8(255)), 4 * 40 * 3)
        << "the quads are coloured, the emitter's white";
    EXPECT_NE(std::count(kQuadBytes[0].begin(), kQuadBytes[0].begin() + 4 * 40 * 12, u8(0)), 4 * 40 * 12)
        << "the quads have corners";
    f32 fLowest = 1e9f;
    for (u32 i = 0; i < 40; ++i)
        fLowest = std::min(fLowest, kPositions[0][3 * i + 2]);
    EXPECT_GT(fLowest, -0.01f) << "the ground bounces them";
}

TEST_F(EnPSysConversionTest, TheOlderUpdateControllerJoinsItsTargetsChainAtTheEnd)
{
    EnPointer<EnParticleSystem> spOld = new EnParticleSystem;
    auto* pkReset = new EnPSysResetOnLoopCtlr;
    auto* pkEmit = new EnPSysEmitterCtlr;
    pkReset->SetTarget(spOld);
    pkEmit->SetTarget(spOld);
    auto* pkUpdate = new EnPSysUpdateCtlr;
    pkUpdate->SetTarget(spOld);
    std::vector<EnTimeController*> kChain;
    for (EnTimeController* pk = spOld->GetControllers(); pk; pk = pk->GetNext())
        kChain.push_back(pk);
    const std::vector<EnTimeController*> kExpected{pkEmit, pkReset, pkUpdate};
    EXPECT_EQ(kChain, kExpected);
    EXPECT_TRUE(pkUpdate->HasRequiredTargetType());
}

TEST_F(EnPSysConversionTest, AnOlderSystemWithoutParticleDataIsLeftOut)
{
    EnPointer<EnParticleSystem> spOld = new EnParticleSystem;
    EnPSysConversion kConversion;
    EXPECT_EQ(kConversion.Convert(spOld).Get(), nullptr);
}
} // namespace
