// EnPSMeshParticleSystem tests: a copy of its generation's master per particle, the container's children as
// particles are removed, the pools' bound, the copies placed at their particles, and the record saved, reloaded,
// compared and cloned.
#include "engine/particle/EnPSMeshParticleSystem.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class EnPSMeshParticleSystemTest : public testing::Test
{
protected:
    // The copies keep their masters' names, which tell the masters apart.
    EnPSMeshParticleSystemTest() : m_eCopyType(EnCloningProcess::GetDefaultCopyType())
    {
        EnCloningProcess::SetDefaultCopyType(EnCloningProcess::COPY_EXACT);
    }
    ~EnPSMeshParticleSystemTest() override { EnCloningProcess::SetDefaultCopyType(m_eCopyType); }
    // A system of the pool size with masters named "M0", "M1", ...
    EnPSMeshParticleSystem* Make(u32 uMax, u32 uPoolSize, u32 uMasters, bool bAutoFill = false)
    {
        auto* pk = EnPSMeshParticleSystem::Create(uMax, false, false, true, false, true, uPoolSize, uMasters,
                                                  bAutoFill);
        for (u32 i = 0; i < uMasters; ++i) {
            auto* pkMaster = new EnNode;
            pkMaster->SetName(EnFixedString(("M" + std::to_string(i)).c_str()));
            pk->SetMasterAt(i, pkMaster);
        }
        return pk;
    }
    // Adds particles of the generations at x = 0, 1, 2, ...
    static void Add(EnPSMeshParticleSystem& k, const std::vector<u32>& kGenerations)
    {
        for (u32 g : kGenerations) {
            const u32 i = k.ReserveParticle();
            ASSERT_NE(i, EnPSParticleSystem::FULL);
            k.GetFlags()[i] = g;
            k.GetPositions()[3 * i] = f32(i);
            k.GetPositions()[3 * i + 1] = k.GetPositions()[3 * i + 2] = 0.0f;
            k.GetAges()[i] = 0.0f;
            k.GetLifeSpans()[i] = 10.0f;
            k.GetRadii()[i] = 0.5f;
            k.GetSizes()[i] = 1.0f;
            k.InitializeParticleSize(i);
        }
        k.CommitAddedParticles(false);
    }
    static std::string NameAt(EnPSMeshParticleSystem& k, u32 i)
    {
        EnAVObject* pk = k.GetContainer()->GetAt(i);
        return pk && !pk->GetName().IsNull() ? std::string(pk->GetName().GetString()) : std::string("(none)");
    }
    EnTestParticleScope m_kScope;
    EnCloningProcess::ECopyType m_eCopyType;
};

TEST_F(EnPSMeshParticleSystemTest, EachParticleGetsACopyOfItsGenerationsMasterShownOnceCommitted)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 4, 2);
    const u32 i = sp->ReserveParticle();
    sp->GetFlags()[i] = 5;
    sp->GetLifeSpans()[i] = 1.0f;
    sp->InitializeParticleSize(i);
    ASSERT_NE(sp->GetContainer()->GetAt(i), nullptr);
    EXPECT_TRUE(sp->GetContainer()->GetAt(i)->GetAppCulled()) << "hidden until committed";
    sp->CommitAddedParticles(false);
    EXPECT_FALSE(sp->GetContainer()->GetAt(i)->GetAppCulled());
    EXPECT_EQ(NameAt(*sp, i), "M1") << "generation 5 of two masters uses the last";
    EXPECT_NE(sp->GetContainer()->GetAt(i), sp->GetMasterAt(1)) << "a copy, not the master";
    Add(*sp, {0});
    EXPECT_EQ(NameAt(*sp, 1), "M0");
}

TEST_F(EnPSMeshParticleSystemTest, RemovingAParticleMovesTheLastCopyIntoItsPlace)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 4, 3);
    Add(*sp, {0, 1, 2});
    EnAVObject* pkSecond = sp->GetContainer()->GetAt(1);
    sp->RemoveParticleAt(2);
    EXPECT_EQ(sp->GetNumParticles(), 2u);
    EXPECT_EQ(sp->GetContainer()->GetAt(2), nullptr);
    EXPECT_EQ(sp->GetContainer()->GetAt(1), pkSecond) << "removing the last detaches only the last child";
    EXPECT_EQ(sp->GetPoolCount(2), 1u);
    sp->RemoveParticleAt(0);
    EXPECT_EQ(sp->GetNumParticles(), 1u);
    EXPECT_EQ(sp->GetContainer()->GetAt(0), pkSecond) << "the last particle's copy moves with it";
    EXPECT_EQ(sp->GetContainer()->GetAt(1), nullptr);
    EXPECT_EQ(sp->GetPoolCount(0), 1u);
    // The pooled copy comes back for the next particle of its generation instead of a new clone.
    Add(*sp, {0});
    EXPECT_EQ(sp->GetPoolCount(0), 0u);
    EXPECT_EQ(NameAt(*sp, 1), "M0");
    sp->ResetParticles();
    EXPECT_EQ(sp->GetNumParticles(), 0u);
    EXPECT_EQ(sp->GetContainer()->GetChildCount(), 0u);
    EXPECT_EQ(sp->GetPoolCount(0), 1u);
    EXPECT_EQ(sp->GetPoolCount(1), 1u);
}

TEST_F(EnPSMeshParticleSystemTest, ParticlesOfAGenerationWithoutAMasterHaveNoCopyAndMoveWithoutOne)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 4, 2);
    sp->SetMasterAt(0, nullptr);
    Add(*sp, {1, 0, 1});
    EnAVObject* pkLast = sp->GetContainer()->GetAt(2);
    ASSERT_NE(pkLast, nullptr);
    EXPECT_EQ(sp->GetContainer()->GetAt(1), nullptr);
    sp->RemoveParticleAt(0);
    EXPECT_EQ(sp->GetContainer()->GetAt(0), pkLast);
    EXPECT_EQ(sp->GetContainer()->GetAt(1), nullptr);
    sp->RemoveParticleAt(0); // the particle without a copy moves into place 0
    EXPECT_EQ(sp->GetNumParticles(), 1u);
    EXPECT_EQ(sp->GetContainer()->GetAt(0), nullptr);
    EXPECT_EQ(sp->GetPoolCount(1), 2u);
    sp->RemoveParticleAt(0);
    EXPECT_EQ(sp->GetNumParticles(), 0u);
    EXPECT_EQ(sp->GetContainer()->GetChildCount(), 0u);
}

TEST_F(EnPSMeshParticleSystemTest, AFullPoolReleasesTheCopyAndMinusOneMeansTheMaximum)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 2, 1);
    Add(*sp, {0, 0, 0});
    EnPointer<EnAVObject> spThird = sp->GetContainer()->GetAt(0);
    for (int i = 0; i < 3; ++i)
        sp->RemoveParticleAt(sp->GetNumParticles() - 1);
    EXPECT_EQ(sp->GetPoolCount(0), 2u);
    EXPECT_EQ(spThird->GetRefCount(), 1u) << "the third copy is let go; only the test holds it";

    EnPointer<EnPSMeshParticleSystem> spAll = Make(6, EnPSParticleSystem::FULL, 1);
    EXPECT_EQ(spAll->GetPoolSize(), 6u);
    spAll->FillPools();
    EXPECT_EQ(spAll->GetPoolCount(0), 6u);
    Add(*spAll, {0});
    EXPECT_EQ(spAll->GetPoolCount(0), 5u) << "a pooled copy, not a new clone";
}

TEST_F(EnPSMeshParticleSystemTest, GatheringMeshesGivesTheSystemThenTheMeshesInsideItsMastersOnce)
{
    // Master 0 is a node holding a mesh and a node with a mesh; master 1 a mesh; master 2 a second system whose
    // own master holds the first: each system is gathered once.
    EnPointer<EnPSMeshParticleSystem> sp = Make(4, 1, 3);
    auto* pkInner = new EnNode;
    EnPointer<EnMesh> spA = new EnMesh, spB = new EnMesh, spC = new EnMesh;
    EnNode* pkMaster0 = EnDynamicCast<EnNode>(sp->GetMasterAt(0));
    ASSERT_NE(pkMaster0, nullptr);
    pkMaster0->AttachChild(spA, false);
    pkInner->AttachChild(spB, false);
    pkMaster0->AttachChild(pkInner, false);
    sp->SetMasterAt(1, spC);
    EnPointer<EnPSMeshParticleSystem> spOther = Make(4, 1, 1);
    auto* pkHolder = new EnNode;
    pkHolder->AttachChild(sp, false);
    spOther->SetMasterAt(0, pkHolder);
    sp->SetMasterAt(2, spOther);

    std::vector<EnMesh*> kMeshes;
    sp->CollectMeshes(kMeshes);
    const std::vector<EnMesh*> kExpected{sp, spA, spB, spC, spOther};
    EXPECT_EQ(kMeshes, kExpected);
    sp->SetMasterAt(2, nullptr); // breaks the cycle of references
}

TEST_F(EnPSMeshParticleSystemTest, CopiesArePlacedAtTheirParticlesAndScaledByRadiusTimesSize)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 4, 1);
    Add(*sp, {0, 0});
    sp->GetPositions()[4] = 2.0f;
    sp->GetRadii()[1] = -0.25f;
    sp->GetSizes()[1] = 2.0f;
    EnUpdateProcess kProcess;
    kProcess.SetTime(3.0f);
    sp->StoreUpdateTime(kProcess);
    EXPECT_EQ(kProcess.GetTime(), 3.0f) << "the process's time is given back";
    const EnTransform& k = sp->GetContainer()->GetAt(1)->GetLocalTransform();
    EXPECT_EQ(k.m_kTranslate.m_fX, 1.0f);
    EXPECT_EQ(k.m_kTranslate.m_fY, 2.0f);
    EXPECT_EQ(k.m_fScale, 0.5f);
    EXPECT_EQ(sp->GetContainer()->GetAt(0)->GetLocalTransform().m_fScale, 0.5f);
}

// In a scene: the update pass simulates, then places each copy where its particle has moved to.
TEST_F(EnPSMeshParticleSystemTest, AnUpdatePassMovesTheCopiesWithTheirParticles)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 4, 1);
    spRoot->AttachChild(sp);
    Add(*sp, {0, 0});
    for (u32 i = 0; i < 2; ++i) {
        sp->GetVelocities()[3 * i + 2] = 2.0f;
        sp->GetLastUpdates()[i] = 0.0f;
    }
    for (f32 t : {0.0f, 1.0f}) {
        EnPointer<EnUpdateProcess> spProcess(new EnMeshUpdateProcess);
        spProcess->SetTime(t);
        spRoot->UpdateWithProcess(*spProcess);
    }
    ASSERT_EQ(sp->GetNumParticles(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const EnTransform& k = sp->GetContainer()->GetAt(i)->GetLocalTransform();
        EXPECT_NEAR(k.m_kTranslate.m_fZ, 2.0f, 1e-5f) << i;
        EXPECT_EQ(k.m_kTranslate.m_fX, f32(i)) << i;
    }
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_ANY, nullptr};
    sp->CompleteModifiers(kPair);
}

TEST_F(EnPSMeshParticleSystemTest, TheRecordSurvivesASaveAndReloadAndAClone)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnPSMeshParticleSystem> sp = Make(8, 3, 0, true);
    auto* pkA = new EnNode;
    pkA->SetName("A");
    auto* pkB = new EnNode;
    pkB->SetName("B");
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkB);
    spRoot->AttachChild(sp);
    sp->SetMasterAt(0, pkA);
    sp->SetMasterAt(1, pkB);
    auto* pkEmitter = new EnPSBoxEmitter;
    pkEmitter->m_fWidth = pkEmitter->m_fHeight = pkEmitter->m_fDepth = 1.0f;
    sp->AddEmitter(pkEmitter);
    EXPECT_TRUE(EnHasViewerLine(sp, "NumGenerations = 2"));
    EXPECT_TRUE(EnHasViewerLine(sp, "PoolSize = 3"));

    const std::vector<u8> kFile = EnSaveObjects({spRoot});
    EnWriteFuzzSeed("particles_mesh_particle_system.esf", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkLoaded = EnDynamicCast<EnPSMeshParticleSystem>(pkRoot->GetAt(2));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(sp));
    ASSERT_EQ(pkLoaded->GetNumGenerations(), 2u);
    EXPECT_EQ(pkLoaded->GetMasterAt(1), pkRoot->GetAt(1)) << "the link resolves to the loaded master";
    EXPECT_EQ(pkLoaded->GetPoolSize(), 3u);
    EXPECT_TRUE(pkLoaded->GetAutoFillPools());
    EXPECT_EQ(pkLoaded->GetPoolCount(0), 3u) << "auto fill fills the pools when linked";
    EXPECT_EQ(pkLoaded->GetPoolCount(1), 3u);
    ASSERT_NE(pkLoaded->GetContainer(), nullptr);
    EXPECT_EQ(pkLoaded->GetContainer()->GetChildCapacity(), 8u);
    // The emitter's particles (generation 0) take their copies from the filled pool.
    ASSERT_EQ(pkLoaded->GetEmitterCount(), 1u);
    EXPECT_EQ(pkLoaded->GetEmitterAt(0)->EmitParticles(pkLoaded, 0.0f, 2, nullptr), 2u);
    pkLoaded->CommitAddedParticles(false);
    EXPECT_EQ(pkLoaded->GetPoolCount(0), 1u);
    EXPECT_EQ(NameAt(*pkLoaded, 1), "A");
    EXPECT_FALSE(pkLoaded->GetContainer()->GetAt(1)->GetAppCulled());

    EnPointer<EnObject> spClone = pkLoaded->Clone();
    auto* pkClone = EnDynamicCast<EnPSMeshParticleSystem>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->IsEqual(pkLoaded));
    EXPECT_NE(pkClone->GetMasterAt(0), pkLoaded->GetMasterAt(0)) << "the masters are cloned";
    EXPECT_EQ(pkClone->GetPoolCount(1), 3u) << "with auto fill the pooled copies are cloned";
    ASSERT_NE(pkClone->GetContainer(), nullptr);
    EXPECT_NE(pkClone->GetContainer(), pkLoaded->GetContainer());
    pkLoaded->SetMasterAt(1, nullptr);
    EXPECT_FALSE(pkClone->IsEqual(pkLoaded));
}

// The two-master system zresf writes from tools/testdata/ZrEsfParticles.xml: its masters are the file's nodes
// "MasterA" and "MasterB" beside it, its pools of three filled at load.
TEST_F(EnPSMeshParticleSystemTest, TheToolsTwoMasterSystemLinksItsMastersAndFillsItsPools)
{
    std::ifstream kIn(std::string(BTV_ESF_DIR) + "/Particles.esf", std::ios::binary);
    ASSERT_TRUE(kIn) << "Particles.esf";
    const std::vector<u8> kBytes{std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>()};
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kBytes)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EnNode* pkPlace = EnDynamicCast<EnNode>(pkRoot->GetObjectByName(EnFixedString("mesh_two_masters")));
    ASSERT_NE(pkPlace, nullptr);
    EnPSMeshParticleSystem* pk = nullptr;
    for (u32 i = 0; i < pkPlace->GetArrayCount(); ++i)
        if (auto* pkSystem = EnDynamicCast<EnPSMeshParticleSystem>(pkPlace->GetAt(i)))
            pk = pkSystem;
    ASSERT_NE(pk, nullptr) << "a mesh particle system";
    EXPECT_EQ(pk->GetMaxNumParticles(), 8u);
    ASSERT_EQ(pk->GetNumGenerations(), 2u);
    EXPECT_EQ(pk->GetMasterAt(0), pkPlace->GetObjectByName(EnFixedString("MasterA")));
    EXPECT_EQ(pk->GetMasterAt(1), pkPlace->GetObjectByName(EnFixedString("MasterB")));
    EXPECT_EQ(pk->GetPoolSize(), 3u);
    EXPECT_TRUE(pk->GetAutoFillPools());
    EXPECT_EQ(pk->GetPoolCount(0), 3u) << "auto fill fills the pools when linked";
    EXPECT_EQ(pk->GetPoolCount(1), 3u);
    EnWriteFuzzSeed("particles_mesh_two_masters.esf", EnSaveObjects({pkPlace}));

    // Generation 0 shows master A, generation 5 of two masters the last, B; each a copy from the pool.
    Add(*pk, {0, 5});
    EXPECT_EQ(NameAt(*pk, 0), "MasterA");
    EXPECT_EQ(NameAt(*pk, 1), "MasterB");
    EXPECT_NE(pk->GetContainer()->GetAt(1), pk->GetMasterAt(1)) << "a copy, not the master";
    EXPECT_FALSE(pk->GetContainer()->GetAt(1)->GetAppCulled()) << "shown once committed";
    EXPECT_EQ(pk->GetPoolCount(0), 2u);
    EXPECT_EQ(pk->GetPoolCount(1), 2u);
}

TEST_F(EnPSMeshParticleSystemTest, AMasterHoldingTheSystemIsDroppedAtLoadAndClonesOnce)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnPSMeshParticleSystem> sp = Make(4, 2, 0, true);
    spRoot->AttachChild(sp);
    sp->SetMasterAt(0, spRoot);
    const std::vector<u8> kFile = EnSaveObjects({spRoot});
    {
        EnPointer<EnObject> spClone = spRoot->Clone();
        auto* pkClone = EnDynamicCast<EnNode>(spClone.Get());
        ASSERT_NE(pkClone, nullptr);
        auto* pkSystem = EnDynamicCast<EnPSMeshParticleSystem>(pkClone->GetAt(0));
        ASSERT_NE(pkSystem, nullptr);
        EXPECT_EQ(pkSystem->GetMasterAt(0), pkClone) << "the master maps to the cloned root";
        pkSystem->SetMasterAt(0, nullptr);
    }
    sp->SetMasterAt(0, nullptr); // the test's own cycle
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkLoaded = EnDynamicCast<EnPSMeshParticleSystem>(pkRoot->GetAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetNumGenerations(), 1u);
    EXPECT_EQ(pkLoaded->GetMasterAt(0), nullptr);
    EXPECT_EQ(pkLoaded->GetPoolCount(0), 0u);
    Add(*pkLoaded, {0});
    EXPECT_EQ(pkLoaded->GetNumParticles(), 1u) << "a generation without a master has particles, no copies";
    EXPECT_EQ(pkLoaded->GetContainer()->GetAt(0), nullptr);
}

TEST_F(EnPSMeshParticleSystemTest, AGenerationCountBeyondTheDataFailsTheLoad)
{
    EnPointer<EnPSMeshParticleSystem> sp = Make(4, 7, 0);
    std::vector<u8> kFile = EnSaveObjects({sp});
    // Generation count 0, pool size 7 and no auto fill end the record: make the count huge.
    const EnBytes kTail = EnBytes().Put(u32(0)).Put(u32(7)).Put(u8(0));
    auto it = std::search(kFile.begin(), kFile.end(), kTail.m_k.begin(), kTail.m_k.end());
    ASSERT_NE(it, kFile.end());
    const u32 uHuge = 60000;
    std::memcpy(&*it, &uHuge, 4);
    EXPECT_EQ(EnLoadError(kFile), u32(EnStream::ERROR_DAMAGED));
}

TEST_F(EnPSMeshParticleSystemTest, AMaximumBeyondWhatItsContainerHoldsIsRefusedAtCreationAndAtLoad)
{
    EXPECT_EQ(EnPSMeshParticleSystem::Create(EN_ARRAY_MAX_CAPACITY + 1, false, false, true, false, true, 1, 1, false),
              nullptr);
    EnPointer<EnPSMeshParticleSystem> sp = Make(4321, 7, 0);
    std::vector<u8> kFile = EnSaveObjects({sp});
    const EnBytes kMax = EnBytes().Put(u32(4321));
    auto it = std::search(kFile.begin(), kFile.end(), kMax.m_k.begin(), kMax.m_k.end());
    ASSERT_NE(it, kFile.end());
    const u32 uHuge = 524296;
    std::memcpy(&*it, &uHuge, 4);
    EXPECT_EQ(EnLoadError(kFile), u32(EnStream::ERROR_DAMAGED));
}
} // namespace
