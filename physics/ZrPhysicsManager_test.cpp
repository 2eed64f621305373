// The physics manager: one SDK per process with its allocator, lock and parameters, the loader's failures and their
// texts, and the generated stadium loaded into the SDK, where a ball comes to rest and every run steps the same.
#include "physics/ZrPhysicsManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "physics/ZrPhysXStream.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
ZrRefPtr<ZrPhysXStream> LoadGenerated(const char* name)
{
    return ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, name);
}

// A loader whose entries fail on demand.
class FailingLoader : public ZrPhysXLoader
{
public:
    bool bFound = true, bForced = false, bFoundAfterForcing = true, bNoCooking = false;
    u32 uSdkError = 0, uUnloads = 0;

    bool Load(Entries& entries) override
    {
        if (!bFound && !(m_bForcedDone && bFoundAfterForcing))
            return false;
        ZrPhysXLoader::Load(entries);
        if (uSdkError) {
            s_uError = uSdkError;
            entries.m_pfnCreateSdk = &FailSdk;
        }
        if (bNoCooking)
            entries.m_pfnGetCookingLib = &NoCooking;
        return true;
    }
    void Unload() override { ++uUnloads; }
    bool ForceSearchPath() override { return m_bForcedDone = bForced; }

private:
    static NxPhysicsSDK* FailSdk(u32, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&, u32* error)
    {
        *error = s_uError;
        return nullptr;
    }
    static NxCookingInterface* NoCooking(u32) { return nullptr; }
    static u32 s_uError;
    bool m_bForcedDone = false;
};
u32 FailingLoader::s_uError = 0;

// Fatal texts go to stderr, where a death test reads them.
void FatalToStderr(const char16_t* text, void*)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += char(*text);
    std::fputs(narrow.c_str(), stderr);
}

class ZrPhysicsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
    }
    void TearDown() override
    {
        ZrPhysicsManager::Destroy();
        ZrPhysicsManager::SetLoader(nullptr);
    }
};

// The scene of a file in the SDK: its materials, group pairs and actors.
NxScene* BuildScene(NxPhysicsSDK& sdk, const ZrPhysXStreamScene& from)
{
    NxScene* scene = sdk.CreateScene(*from.GetDesc());
    for (const auto& material : from.GetMaterials())
        EXPECT_TRUE(scene->CreateMaterial(*material.second->GetDesc(), material.first));
    for (const ZrPhysXCollisionGroupPair& pair : from.GetCollisionGroupPairs())
        scene->SetGroupCollisionFlag(pair.group0, pair.group1, pair.enable);
    for (const NxActorGroupPair& pair : from.GetActorGroupPairs())
        scene->SetActorGroupPairFlags(pair.group0, pair.group1, pair.flags);
    for (const auto& actor : from.GetActors())
        EXPECT_TRUE(scene->CreateActor(*actor.second->GetDesc())) << actor.first;
    return scene;
}

// The ball file's ball, in another scene under the given material index.
NxActor* AddBall(NxScene& scene, const ZrPhysXStream& ballFile, u16 materialIndex, const NxVec3& position)
{
    const ZrPhysXStreamScene* ballScene = ballFile.GetScenes().begin()->second.Get();
    const ZrPhysXStreamActor* ball = ballScene->FindActor(ZrString8("Ball"));
    EXPECT_TRUE(ball);
    const ZrPhysXStreamShape* shape = ball->GetShape(0);
    scene.CreateMaterial(*shape->GetMaterial()->GetDesc(), materialIndex);
    NxSphereShapeDesc sphere = static_cast<const NxSphereShapeDesc&>(*shape->GetDesc());
    sphere.materialIndex = materialIndex;
    NxActorDesc desc = *ball->GetDesc();
    desc.shapes = {&sphere};
    desc.globalPose.t = position;
    return scene.CreateActor(desc);
}
} // namespace

TEST_F(ZrPhysicsManagerTest, ASecondCreateChangesNothingAndDestroyWithoutAManagerDoesNothing)
{
    ZrPhysicsManager::Destroy();
    EXPECT_FALSE(ZrPhysicsManager::Get());
    ASSERT_TRUE(ZrPhysicsManager::Create());
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    NxPhysicsSDK* sdk = manager->GetSdk();
    ASSERT_TRUE(sdk && manager->GetCooking() && manager->GetCooking()->IsInitialized());
    EXPECT_EQ(sdk->GetAllocator(), manager->GetAllocator());
    EXPECT_TRUE(ZrPhysicsManager::Create());
    EXPECT_EQ(ZrPhysicsManager::Get(), manager);
    EXPECT_EQ(manager->GetSdk(), sdk);
    ZrPhysicsManager::Destroy();
    EXPECT_FALSE(ZrPhysicsManager::Get());
    EXPECT_FALSE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->IsInitialized());
}

TEST_F(ZrPhysicsManagerTest, TheSdkDescriptionCarriesTheGpuHeapSettingInItsSixthWord)
{
    const u32 expected[] = {0x10000, 256, 2048, 0, 0x80000000u, 0, 0xFFFFFFFFu};
    for (u32 heap : {0u, 96u}) {
        ZrSettings::SetUintUnsafe("ZR_PHYSICS_GPU_HEAP_SIZE", heap);
        ASSERT_TRUE(ZrPhysicsManager::Create());
        static_assert(sizeof(NxPhysicsSDKDesc) == 7 * sizeof(u32), "seven words");
        u32 words[7];
        std::memcpy(words, &ZrPhysicsManager::Get()->GetSdk()->GetDesc(), sizeof words);
        for (u32 i = 0; i < 7; ++i)
            EXPECT_EQ(words[i], i == 5 ? heap : expected[i]) << "word " << i;
        ZrPhysicsManager::Destroy();
    }
    ZrSettings::SetUintUnsafe("ZR_PHYSICS_GPU_HEAP_SIZE", 0);
}

TEST_F(ZrPhysicsManagerTest, TheAllocatorPutsTheMemoryTypeAndSizeBeforeEachBlock)
{
    ZrPhysXAllocator allocator;
    ASSERT_TRUE(allocator.GetInitializer());
    EXPECT_EQ(allocator.GetInitializer()->m_uInitialBlockSize, 0x200000u);
    EXPECT_EQ(allocator.GetInitializer()->m_uMinExtraBlockSize, 0x80000u);
    struct Case
    {
        size_t size;
        i32 type;
    };
    const Case cases[] = {{0, -1}, {1, 7}, {24, 3}, {4096, -1}};
    for (const Case& c : cases) {
        void* memory = c.type == -1 ? allocator.Malloc(c.size) : allocator.Malloc(c.size, c.type);
        ASSERT_TRUE(memory);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 8, 0u);
        const u32* header = static_cast<const u32*>(memory) - 2;
        EXPECT_EQ(i32(header[0]), c.type) << c.size;
        EXPECT_EQ(header[1], u32(c.size));
        std::memset(memory, 0xAB, c.size);
        memory = allocator.Realloc(memory, c.size + 100);
        header = static_cast<const u32*>(memory) - 2;
        EXPECT_EQ(i32(header[0]), c.type) << "reallocation keeps the memory type";
        EXPECT_EQ(header[1], u32(c.size + 100));
        if (c.size) {
            EXPECT_EQ(static_cast<const u8*>(memory)[c.size - 1], 0xAB);
        }
        allocator.Free(memory);
    }
    void* debug = allocator.MallocDebug(16, "file", 1);
    EXPECT_EQ(i32(static_cast<const u32*>(debug)[-2]), -1);
    allocator.Free(debug);
    EXPECT_FALSE(allocator.Malloc(size_t(5) << 30)) << "above 4 GiB";
    EXPECT_FALSE(allocator.Malloc(ZrAllocator::MAX_ALLOC));
}

TEST_F(ZrPhysicsManagerTest, TheLockGivesEightSharedSlotsAndAnExclusiveHolderAllOfThem)
{
    ASSERT_TRUE(ZrPhysicsManager::Create());
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    EXPECT_EQ(manager->GetFreeSdkSlots(), 8u);
    manager->LockSdkShared();
    manager->LockSdkShared();
    EXPECT_EQ(manager->GetFreeSdkSlots(), 6u);
    bool bExclusive = false;
    std::thread writer([&] {
        manager->LockSdk();
        bExclusive = true;
        manager->UnlockSdk();
    });
    manager->UnlockSdkShared();
    manager->UnlockSdkShared();
    writer.join();
    EXPECT_TRUE(bExclusive);
    EXPECT_EQ(manager->GetFreeSdkSlots(), 8u);
}

TEST_F(ZrPhysicsManagerTest, TheParametersFileSetsTheSdkAndABadOneLeavesItAsItWas)
{
    ASSERT_TRUE(ZrPhysicsManager::Create());
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    NxPhysicsSDK* sdk = manager->GetSdk();
    const f32 skinBefore = sdk->GetParameter(NX_SKIN_WIDTH);
    ZrString8 error;
    EXPECT_FALSE(manager->LoadParameters(ZrPath(u"Physics/NoSuchParameters.xml"), &error));
    EXPECT_STREQ(error.CStr(), "Cannot read the physics file Physics\\NoSuchParameters.xml");
    EXPECT_EQ(sdk->GetParameter(NX_SKIN_WIDTH), skinBefore);
    EXPECT_FALSE(manager->LoadParameters(ZrPath(u"Physics/NoSuchParameters.xml"))) << "no text asked for";

    // The generated file, through the stream's own reading (the document manager's data root is the build's).
    ZrRefPtr<ZrPhysXStream> parameters = LoadGenerated("Parameters.xml");
    ASSERT_EQ(parameters->GetParameters().size(), 3u);
    manager->LockSdk();
    for (const auto& parameter : parameters->GetParameters())
        EXPECT_TRUE(sdk->SetParameter(parameter.first, parameter.second));
    manager->UnlockSdk();
    EXPECT_FLOAT_EQ(sdk->GetParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FLOAT_EQ(sdk->GetParameter(NX_BOUNCE_THRESHOLD), -0.5f);
    EXPECT_FLOAT_EQ(sdk->GetParameter(NX_CONTINUOUS_CD), 1.0f);
}

TEST_F(ZrPhysicsManagerTest, AFailingCookingLibraryLeavesNoSdkAlive)
{
    FailingLoader loader;
    loader.bNoCooking = true;
    ZrPhysicsManager::SetLoader(&loader);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrPhysicsManager::Create());
    EXPECT_FALSE(ZrPhysicsManager::Get());
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), before + 1) << "one line";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Cannot initialize the PhysX cooking library\n"), 1u);
    EXPECT_EQ(loader.uUnloads, 1u);
    // The SDK was released: another can be made.
    u32 code = 1;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, NxPhysicsSDKDesc{}, &code);
    EXPECT_TRUE(sdk);
    EXPECT_EQ(code, 0u);
    NxReleasePhysicsSDK(sdk);
}

TEST_F(ZrPhysicsManagerTest, ALoaderFoundOnlyAfterTheSecondLookWarnsOnceAndStarts)
{
    FailingLoader loader;
    loader.bFound = false;
    loader.bForced = true;
    ZrPhysicsManager::SetLoader(&loader);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(ZrPhysicsManager::Create());
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), before + 1);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                  "Unable to find PhysX dll with the process PATH environment. Attempting with the "
                                  "registry one.\n"),
              1u);
    EXPECT_TRUE(ZrPhysicsManager::Get()->GetSdk());
    // Stopped while the loader it unloads through still lives.
    ZrPhysicsManager::Destroy();
    EXPECT_EQ(loader.uUnloads, 1u);
}

TEST(ZrPhysicsManagerDeathTest, TheLoadersAndTheSdksFailuresEndTheProcessWithTheirTexts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        bool bFound, bForced, bFoundAfterForcing;
        u32 uSdkError;
        const char* pText;
    };
    const Case cases[] = {
        {false, false, true, 0, "Unable to locate PhysX installation on your machine"},
        {false, true, false, 0, "PhysX does not seem installed on your machine"},
        {true, false, true, 9, "Cannot initialize the PhysX SDK:\n\tUnknown error.\n.\n"},
        {true, false, true, 2, "Cannot initialize the PhysX SDK:\n\tThe application supplied a version number that "
                               "does not match with the libraries.\n"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(
            {
                FailingLoader loader;
                loader.bFound = c.bFound;
                loader.bForced = c.bForced;
                loader.bFoundAfterForcing = c.bFoundAfterForcing;
                loader.uSdkError = c.uSdkError;
                ZrLogger::s_pErrorCallback = FatalToStderr;
                ZrPhysicsManager::SetLoader(&loader);
                ZrPhysicsManager::Create();
            },
            c.pText)
            << c.pText;
}

TEST(ZrPhysicsManagerDeathTest, ASdkErrorTextTableAnswersEveryCode)
{
    EXPECT_STREQ(ZrPhysicsManager::GetSdkErrorText(1),
                 "Unable to find the PhysX libraries. The PhysX drivers are not installed correctly");
    EXPECT_STREQ(ZrPhysicsManager::GetSdkErrorText(7),
                 "A PhysX card was found, but there are issues with loading the firmware");
    for (u32 code : {0u, 8u, 9u, 0xFFFFFFFFu})
        EXPECT_STREQ(ZrPhysicsManager::GetSdkErrorText(code), "Unknown error.\n");
}

//-----------------------------------------------------------------------------
// the generated stadium in the SDK
//-----------------------------------------------------------------------------

class ZrPhysicsStadiumTest : public ZrPhysicsManagerTest
{
protected:
    void SetUp() override
    {
        ZrPhysicsManagerTest::SetUp();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        m_pSdk = ZrPhysicsManager::Get()->GetSdk();
        m_spParameters = LoadGenerated("Parameters.xml");
        for (const auto& parameter : m_spParameters->GetParameters())
            m_pSdk->SetParameter(parameter.first, parameter.second);
        m_spStadium = LoadGenerated("StadiumPhysics.xml");
        m_spBall = LoadGenerated("BallPhysics.xml");
    }

    const ZrPhysXStreamScene& Stadium() const { return *m_spStadium->FindScene(ZrString8("StadiumPhysics")); }

    // The ball struck from the penalty spot towards the west goal's bar; its state after 4 s in exact bits, and
    // every 0.5 s on the way.
    std::vector<f32> Strike(const std::vector<f32>& frames)
    {
        ZrPhysicsManager::Get()->LockSdk();
        NxScene* scene = BuildScene(*m_pSdk, Stadium());
        NxActor* ball = AddBall(*scene, *m_spBall, 9, {-41.56f, 0.5f, 0.126f});
        ZrPhysicsManager::Get()->UnlockSdk();
        ball->SetLinearVelocity({-24.0f, -1.2f, 5.6f});
        ball->SetAngularVelocity({0.0f, -8.0f, 3.0f});
        std::vector<f32> trace;
        f64 time = 0.0, nextSample = 0.5;
        for (u32 i = 0; time < 4.0 - 1e-6; i = (i + 1) % frames.size()) {
            scene->Simulate(frames[i]);
            time += frames[i];
            if (time >= nextSample - 1e-6) {
                const NxVec3 p = ball->GetGlobalPosition(), v = ball->GetLinearVelocity();
                trace.insert(trace.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
                nextSample += 0.5;
            }
        }
        trace.push_back(f32(scene->GetStepCount()));
        ZrPhysicsManager::Get()->LockSdk();
        m_pSdk->ReleaseScene(*scene);
        ZrPhysicsManager::Get()->UnlockSdk();
        return trace;
    }

    NxPhysicsSDK* m_pSdk = nullptr;
    ZrRefPtr<ZrPhysXStream> m_spParameters, m_spStadium, m_spBall;
};

TEST_F(ZrPhysicsStadiumTest, TheGeneratedStadiumBuildsEveryActorAndShapeWithTheSkinWidthOfTheParameters)
{
    ZrPhysicsManager::Get()->LockSdk();
    NxScene* scene = BuildScene(*m_pSdk, Stadium());
    ZrPhysicsManager::Get()->UnlockSdk();
    ASSERT_EQ(scene->GetNbActors(), u32(Stadium().GetActors().size()));
    u32 capsules = 0, boxes = 0, planes = 0;
    for (u32 i = 0; i < scene->GetNbActors(); ++i) {
        const NxActor* actor = scene->GetActor(i);
        const ZrPhysXStreamActor* from = Stadium().FindActor(ZrString8(actor->GetName()));
        ASSERT_TRUE(from) << actor->GetName();
        ASSERT_EQ(actor->GetNbShapes(), from->GetShapeCount()) << actor->GetName();
        EXPECT_FALSE(actor->IsDynamic());
        for (u32 s = 0; s < actor->GetNbShapes(); ++s) {
            const NxShape* shape = actor->GetShape(s);
            EXPECT_EQ(shape->GetType(), from->GetShape(s)->GetType());
            EXPECT_EQ(shape->GetMaterial(), from->GetShape(s)->GetDesc()->materialIndex);
            if (from->GetShape(s)->GetDesc()->skinWidth < 0.0f) {
                EXPECT_FLOAT_EQ(shape->GetSkinWidth(), 0.01f) << "the default skin is the parameters file's";
            }
            capsules += shape->GetType() == NX_SHAPE_CAPSULE;
            boxes += shape->GetType() == NX_SHAPE_BOX;
            planes += shape->GetType() == NX_SHAPE_PLANE;
        }
    }
    EXPECT_EQ(planes, 1u);
    EXPECT_EQ(capsules, 6u) << "four posts and two bars";
    EXPECT_GE(boxes, 4u + 8u + 2u) << "the boards, the nets and the goal bodies";
}

TEST_F(ZrPhysicsStadiumTest, ABallDroppedOnTheGroundComesToRestAtItsRadius)
{
    ZrPhysicsManager::Get()->LockSdk();
    NxScene* scene = BuildScene(*m_pSdk, Stadium());
    NxActor* ball = AddBall(*scene, *m_spBall, 9, {10.0f, -5.0f, 1.5f});
    ZrPhysicsManager::Get()->UnlockSdk();
    ASSERT_TRUE(ball);
    EXPECT_FLOAT_EQ(ball->GetMass(), 0.43f);
    for (u32 frame = 0; frame < 60 * 10 && !ball->IsSleeping(); ++frame)
        scene->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(ball->IsSleeping()) << "at rest within 10 s";
    EXPECT_NEAR(ball->GetGlobalPosition().z, 0.126f, 0.005f);
    EXPECT_NEAR(ball->GetGlobalPosition().x, 10.0f, 0.01f);
    EXPECT_NEAR(ball->GetGlobalPosition().y, -5.0f, 0.01f);
}

TEST_F(ZrPhysicsStadiumTest, AStruckBallStepsTheSameInEveryRunFrameSplitAndThread)
{
    const std::vector<f32> reference = Strike({1.0f / 60.0f});
    ASSERT_EQ(reference.size(), 8u * 6u + 1u);
    EXPECT_EQ(reference.back(), 240.0f);
    EXPECT_LT(reference[6 * 1], -50.0f) << "it reached the goal within a second";
    EXPECT_EQ(Strike({1.0f / 60.0f}), reference) << "a second run";
    EXPECT_EQ(Strike({1.0f / 30.0f, 1.0f / 120.0f, 1.0f / 120.0f}), reference) << "another frame split";
    std::vector<f32> onWorker;
    std::thread worker([&] { onWorker = Strike({1.0f / 20.0f}); });
    worker.join();
    EXPECT_EQ(onWorker, reference) << "on another thread";
}

TEST_F(ZrPhysicsManagerTest, ACookedConvexInAFileCreatesItsHullEachTimeAndBadBytesAreRefused)
{
    ASSERT_TRUE(ZrPhysicsManager::Create());
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    const f32 corners[] = {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
    NxConvexMeshDesc desc;
    desc.numVertices = 8;
    desc.pointStrideBytes = 12;
    desc.points = corners;
    ZrPhysXMemoryStream cooked;
    manager->LockSdk();
    ASSERT_TRUE(manager->GetCooking()->NxCookConvexMesh(desc, cooked));
    manager->UnlockSdk();
    std::string hex;
    for (u32 i = 0; i < cooked.GetSize(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", cooked.GetData()[i]);
        hex += pair;
    }
    auto file = [](const std::string& bytes, u32 size) {
        return "<NXUSTREAM2><NxuPhysicsCollection><NxConvexMeshDesc id=\"Box\"><cookedData>" + bytes +
               "</cookedData><cookedDataSize>" + std::to_string(size) +
               "</cookedDataSize></NxConvexMeshDesc></NxuPhysicsCollection></NXUSTREAM2>";
    };
    auto load = [](const std::string& text) {
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
        EXPECT_TRUE(root && stream->Load(root.Get())) << stream->GetErrorText().CStr();
        return stream;
    };
    ZrRefPtr<ZrPhysXStream> stream = load(file(hex, cooked.GetSize()));
    ZrPhysXStreamMesh* mesh = stream->FindConvexMesh(ZrString8("Box"));
    ASSERT_TRUE(mesh && mesh->HasCookedData());
    NxPhysicsSDK* sdk = manager->GetSdk();
    for (u32 time = 0; time < 2; ++time) {
        mesh->GetCookedData()->Rewind(); // each creation reads from the start
        NxConvexMesh* created = sdk->CreateConvexMesh(*mesh->GetCookedData());
        ASSERT_TRUE(created) << "creation " << time;
        EXPECT_EQ(created->GetVertexCount(), 8u);
        EXPECT_EQ(created->GetTriangleCount(), 12u);
        sdk->ReleaseConvexMesh(*created);
    }
    mesh->GetCookedData()->Rewind();
    EXPECT_FALSE(sdk->CreateTriangleMesh(*mesh->GetCookedData())) << "another kind";

    const u32 cut = cooked.GetSize() - 12;
    ZrRefPtr<ZrPhysXStream> truncated = load(file(hex.substr(0, cut * 3), cut));
    truncated->FindConvexMesh(ZrString8("Box"))->GetCookedData()->Rewind();
    EXPECT_FALSE(sdk->CreateConvexMesh(*truncated->FindConvexMesh(ZrString8("Box"))->GetCookedData()));
    ZrRefPtr<ZrPhysXStream> wrongMagic = load(file("5A 52 43 58 " + hex.substr(12), cooked.GetSize()));
    wrongMagic->FindConvexMesh(ZrString8("Box"))->GetCookedData()->Rewind();
    EXPECT_FALSE(sdk->CreateConvexMesh(*wrongMagic->FindConvexMesh(ZrString8("Box"))->GetCookedData()));
}
