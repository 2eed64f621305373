// The stadium's physics end to end: the stadiums' physics document (Level/Stadiums/Common/StadiumPhysics.xml) loaded
// through the level loader, a contact log listener on its scene, and the match ball from its own file kicked from the
// penalty spot at the west goal's left post: it hits the post, comes back, bounces on the pitch, rolls, comes to rest
// and sleeps, the same in every run, while a trajectory copy of the scene made at the kick predicts its flight on a
// worker until its own ball sleeps.
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrFileSystem.h"
#include "match/ZrBallPhysicsActor.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsCloth.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsEventsListenerComponent.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrScene.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr f32 STEP = 1.0f / 60.0f;
constexpr u32 MAX_FRAMES = 30 * 60;
constexpr f32 WEIGHT = 0.43f * 9.81f;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The level document of the test: the stadiums' physics document as a stadium takes it, and a contact log.
std::string StadiumPhysicsLevel()
{
    const std::string level =
        ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Level/Stadiums/Common/StadiumPhysics.xml");
    const size_t end = level.rfind("</stream>");
    EXPECT_NE(end, std::string::npos) << "the stadiums' physics document";
    if (end == std::string::npos)
        return std::string();
    return level.substr(0, end) +
           "<object class=\"ZrPhysicsEventsListenerComponent\" name=\"ContactLog\" physics_scene=\"StadiumPhysics\" "
           "script=\"Scripts\\Physics\\ContactLog.lua\" on_contact=\"OnContact\"/></stream>";
}

// Serves scripts from the source tree's gamedata.
ZrScriptCacheManager::EReadResult ReadSourceScript(const ZrPath& path, u8** bytes, u32* count)
{
    std::string name = ZrNarrow(path.ToString16()).CStr();
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string text = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + name);
    if (text.empty())
        return ZrScriptCacheManager::READ_NOT_OPENED;
    *count = u32(text.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, text.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

struct Touch
{
    u32 m_uFrame;
    std::string m_strOther;
    u32 m_uFlags;
    bool operator==(const Touch& other) const
    {
        return m_uFrame == other.m_uFrame && m_strOther == other.m_strOther && m_uFlags == other.m_uFlags;
    }
};

// The ball's side of the scene's reports: its roll friction, and each pair it is one of.
struct BallReports
{
    ZrBallPhysicsActor* m_pBall = nullptr;
    u32 m_uFrame = 0;
    u32 m_uRecords = 0;
    std::vector<Touch> m_kTouches;
    std::vector<ZrVec3> m_kNormalForces;
    std::vector<const ZrPhysicsActor*> m_kOthers;
    static void Record(void* object, void*, void* record)
    {
        auto& self = *static_cast<BallReports*>(object);
        const auto& pair = *static_cast<const ZrPhysicsContactPair*>(record);
        ++self.m_uRecords;
        if (!self.m_pBall->OnContactPair(pair))
            return;
        const ZrPhysicsActor* other = pair.GetActor0() == self.m_pBall ? pair.GetActor1() : pair.GetActor0();
        self.m_kTouches.push_back({self.m_uFrame, other ? other->GetName().CStr() : "", pair.GetContactFlags()});
        self.m_kNormalForces.push_back(pair.GetTotalNormalForce());
        self.m_kOthers.push_back(other);
    }
};

// A ball as the match makes it: air and roll friction on.
void SetUpBall(ZrBallPhysicsActor& ball)
{
    ball.SetName(ZrString8("Ball"));
    ball.SetAirDensity(1.2f);
    ball.SetDragCoefficient(0.25f);
    ball.SetRollFrictionCoefficient(0.3f);
    ball.EnableAirFriction(true);
    ball.EnableRollFriction(true);
}

struct KickRun
{
    std::vector<Touch> m_kTouches;
    std::vector<ZrVec3> m_kPositions; // the live ball's, a frame each
    std::vector<ZrVec3> m_kPredicted; // the copy's, a frame each until its ball slept
    u32 m_uSleptAt = 0, m_uCopySleptAt = 0, m_uRestedAt = 0;
    u32 m_uRecords = 0;
    i32 m_iScriptRecords = -1;
    ZrVec3 m_kFinal;
    f32 m_fRestingForce = 0.0f;
    bool m_bPostByTag = false, m_bPostLinked = false, m_bPostPushed = false, m_bCameBack = false;
    bool m_bPitchAfterPost = false;
    u32 m_uPostFlagsFirst = 0, m_uPostFlagsSecond = 0;
};

// The ball kicked into the west goal's net: the nets as made, the ball's speed at the goal line and its least after,
// how deep it went, how far the net's nodes moved, where they and the ball ended.
struct NetRun
{
    bool m_bTagged = false, m_bMade = false, m_bMadeAsleep = false, m_bEastAsleep = false;
    f32 m_fLineSpeed = 0.0f, m_fSlowest = 1e9f, m_fDeepest = 0.0f, m_fNetMoved = 0.0f;
    std::vector<NxVec3> m_kNodes, m_kMade;
    ZrVec3 m_kFinal;
};

class StadiumPhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrPhysicsModule::RegisterClasses();
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        m_pSavedReader = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(&ReadSourceScript);
        // The goals' net meshes are read from the generated scene file of the build tree's data folder.
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
    }
    void TearDown() override
    {
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        ZrScriptCacheManager::SetFileReader(m_pSavedReader);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrPhysicsManager::Destroy();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }

    // Loads the level document of the test from the generated physics files.
    static void LoadStadium(ZrMemoryXmlFiles& files, ZrGameStream& stream)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        for (const char16_t* name : {u"StadiumPhysics.xml", u"BallPhysics.xml", u"Parameters.xml"})
            files.Set(name, ReadFile(std::string(BTV_PHYSICS_DIR) + "/" + ZrNarrow(ZrString16(name)).CStr()));
        files.Set(u"stadium.xml", StadiumPhysicsLevel());
        EXPECT_TRUE(stream.Load(ZrPath(u"stadium.xml"), false)) << stream.GetLastErrorMessage().CStr();
    }

    // The ball from its own file, at a pose and velocity.
    static ZrRefPtr<ZrPhysicsActor> MakeBall(const ZrVec3& at, const ZrVec3& velocity)
    {
        ZrRefPtr<ZrPhysXStream> balls = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        ZrRefPtr<ZrPhysicsActor> made = ZrPhysicsActor::CreateFromStream(
            ZrBallPhysicsActor::GetStaticRtti(), balls->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        if (!made)
            return made;
        SetUpBall(*static_cast<ZrBallPhysicsActor*>(made.Get()));
        made->SetTranslation(at);
        made->SetLinearVelocity(velocity);
        return made;
    }

    // The ball kicked from the penalty spot at 25 m/s, 10 degrees up, towards a point of the west goal line.
    static ZrVec3 KickVelocity(f32 dy)
    {
        const f32 dx = -11.0f;
        const f32 flat = std::sqrt(dx * dx + dy * dy);
        const f32 speed = 25.0f, up = 10.0f * 3.14159265f / 180.0f;
        return ZrVec3(speed * std::cos(up) * dx / flat, speed * std::cos(up) * dy / flat, speed * std::sin(up));
    }

    NetRun KickIntoTheNet()
    {
        NetRun run;
        ZrMemoryXmlFiles files;
        ZrGameStream stream;
        LoadStadium(files, stream);
        auto* component =
            ZrRttiKindCast<ZrPhysicsSceneComponent>(stream.GetScene()->FindObjectByName(ZrString8("StadiumPhysics")));
        if (!component || !component->GetPhysicsScene() || !component->OnTargetAttach()) {
            ADD_FAILURE() << "the stadium's scene";
            return run;
        }
        ZrPhysicsScene* scene = component->GetPhysicsScene();
        auto* west = ZrRttiKindCast<ZrPhysicsCloth>(stream.GetScene()->FindObjectByName(ZrString8("WestNet")));
        auto* east = ZrRttiKindCast<ZrPhysicsCloth>(stream.GetScene()->FindObjectByName(ZrString8("EastNet")));
        EXPECT_TRUE(west && east);
        if (!west || !east)
            return run;
        run.m_bTagged = ZrTagList::ContainsName(west->GetTags(), ZrConstString8("Net"));
        EXPECT_EQ(scene->GetPhysicsObjectByName(ZrString8("WestNet")), west) << "the level's cloth is the scene's";
        ZrRefPtr<ZrPhysicsActor> ball = MakeBall(ZrVec3(-52.56f + 11.0f, 0.0f, 0.126f), KickVelocity(1.0f));
        EXPECT_TRUE(ball && scene->AttachPhysicsObject(ball.Get()));
        if (!ball)
            return run;
        auto* own = static_cast<ZrBallPhysicsActor*>(ball.Get());
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        std::vector<NxVec3> made;
        for (u32 frame = 1; frame <= 90; ++frame) {
            own->ApplyAirFriction();
            component->Update(context);
            if (frame == 1) {
                run.m_bMade = west->GetNxCloth() && east->GetNxCloth();
                run.m_bMadeAsleep = west->IsSleeping() && east->IsSleeping();
                for (u32 i = 0; west->GetNxCloth() && i < west->GetNxCloth()->GetVertexCount(); ++i)
                    made.push_back(west->GetNxCloth()->GetPosition(i));
            }
            const ZrVec3 at = ball->GetTranslation();
            const f32 speed = ball->GetLinearVelocity().Length();
            if (!run.m_fLineSpeed && at.m_fX < -52.56f)
                run.m_fLineSpeed = speed;
            run.m_fDeepest = std::min(run.m_fDeepest, at.m_fX);
            if (run.m_fLineSpeed)
                run.m_fSlowest = std::min(run.m_fSlowest, speed);
        }
        for (u32 i = 0; i < made.size(); ++i) {
            const NxVec3 now = west->GetNxCloth()->GetPosition(i);
            const f32 moved = std::sqrt((now.x - made[i].x) * (now.x - made[i].x) +
                                        (now.y - made[i].y) * (now.y - made[i].y) +
                                        (now.z - made[i].z) * (now.z - made[i].z));
            run.m_fNetMoved = std::max(run.m_fNetMoved, moved);
            run.m_kNodes.push_back(now);
        }
        run.m_kMade = made;
        run.m_bEastAsleep = east->IsSleeping();
        run.m_kFinal = ball->GetTranslation();
        EXPECT_TRUE(component->OnTargetDetach(false));
        return run;
    }

    KickRun Kick()
    {
        KickRun run;
        ZrMemoryXmlFiles files;
        ZrGameStream stream;
        LoadStadium(files, stream);
        auto* component =
            ZrRttiKindCast<ZrPhysicsSceneComponent>(stream.GetScene()->FindObjectByName(ZrString8("StadiumPhysics")));
        auto* log = ZrRttiKindCast<ZrPhysicsEventsListenerComponent>(
            stream.GetScene()->FindObjectByName(ZrString8("ContactLog")));
        ZrObject* post = stream.GetScene()->FindObjectByName(ZrString8("Posts01"));
        EXPECT_TRUE(component && log && post);
        if (!component || !log || !component->GetPhysicsScene() || !component->OnTargetAttach())
            return run;
        ZrPhysicsScene* scene = component->GetPhysicsScene();
        EXPECT_EQ(log->GetPhysicsScene(), scene);
        EXPECT_EQ(scene->GetPhysicsObjectByName(ZrString8("Posts01")), post) << "the level's object is the body";
        EXPECT_EQ(scene->GetPhysicsObjectCount(), 6u) << "every body and both nets once";

        // The ball from its own file at the penalty spot, kicked at the left post at 25 m/s, 10 degrees up.
        ZrRefPtr<ZrPhysicsActor> made = MakeBall(ZrVec3(-52.56f + 11.0f, 0.0f, 0.126f), KickVelocity(-3.66f));
        EXPECT_TRUE(made);
        if (!made)
            return run;
        auto* ball = static_cast<ZrBallPhysicsActor*>(made.Get());
        EXPECT_TRUE(scene->AttachPhysicsObject(ball));

        // The trajectory copy, made at the kick, flies on a worker with a shared slot of the SDK lock.
        ZrRefPtr<ZrPhysicsScene> copy = scene->Copy();
        EXPECT_TRUE(copy && copy->IsInitialized());
        auto* ballCopy = copy ? ZrRttiKindCast<ZrBallPhysicsActor>(copy->GetPhysicsObjectByName(ZrString8("Ball")))
                              : nullptr;
        EXPECT_TRUE(ballCopy);
        BallReports predicted;
        predicted.m_pBall = ballCopy;
        std::thread worker;
        if (ballCopy) {
            SetUpBall(*ballCopy);
            copy->GetContactDelegates().Add(ZrDelegate(&predicted, &BallReports::Record));
            worker = std::thread([&run, &copy, ballCopy, &predicted] {
                ZrPhysicsManager::Get()->LockSdkShared();
                for (u32 frame = 1; frame <= MAX_FRAMES && !run.m_uCopySleptAt; ++frame) {
                    predicted.m_uFrame = frame;
                    ballCopy->ApplyAirFriction();
                    copy->Simulate(STEP);
                    copy->FetchResults();
                    run.m_kPredicted.push_back(ballCopy->GetTranslation());
                    if (ballCopy->IsSleeping())
                        run.m_uCopySleptAt = frame;
                }
                ZrPhysicsManager::Get()->UnlockSdkShared();
            });
        }

        BallReports live;
        live.m_pBall = ball;
        scene->GetContactDelegates().Add(ZrDelegate(&live, &BallReports::Record));
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        u32 postAt = 0;
        for (u32 frame = 1; frame <= MAX_FRAMES && !run.m_uSleptAt; ++frame) {
            live.m_uFrame = frame;
            const size_t before = live.m_kTouches.size();
            ball->ApplyAirFriction();
            component->Update(context);
            run.m_kPositions.push_back(ball->GetTranslation());
            for (size_t i = before; i < live.m_kTouches.size(); ++i) {
                const ZrPhysicsActor* other = live.m_kOthers[i];
                const bool isPost = other && ZrTagList::ContainsName(other->GetTags(), ZrConstString8("Posts01"));
                if (isPost) {
                    run.m_bPostByTag = true;
                    run.m_bPostLinked = run.m_bPostLinked || other == post;
                    run.m_bPostPushed = run.m_bPostPushed || live.m_kNormalForces[i].Length() > 0.0f;
                    if (!postAt) {
                        postAt = frame;
                        run.m_uPostFlagsFirst = live.m_kTouches[i].m_uFlags;
                    } else if (!run.m_uPostFlagsSecond)
                        run.m_uPostFlagsSecond = live.m_kTouches[i].m_uFlags;
                }
                if (postAt && live.m_kTouches[i].m_strOther == "Pitch") {
                    run.m_bPitchAfterPost = true;
                    run.m_fRestingForce = live.m_kNormalForces[i].Length();
                }
            }
            if (postAt && frame == postAt + 10)
                run.m_bCameBack = ball->GetLinearVelocity().m_fX > 0.0f;
            if (ball->IsSleeping())
                run.m_uSleptAt = frame;
            if (!run.m_uRestedAt && postAt && ball->GetLinearVelocity().Length() < 1e-3f)
                run.m_uRestedAt = frame;
        }
        if (worker.joinable())
            worker.join();
        run.m_kTouches = live.m_kTouches;
        run.m_uRecords = live.m_uRecords;
        run.m_kFinal = ball->GetTranslation();
        ZrRttiArg result;
        if (log->GetScriptObject() &&
            log->GetScriptObject()->CallFunction("GetContactCount", nullptr, 0, ZrRttiType<i32>::Get(), &result))
            run.m_iScriptRecords = *static_cast<i32*>(ZrRttiArg::GetData(&result));
        scene->GetContactDelegates().Remove(ZrDelegate(&live, &BallReports::Record));
        if (copy) {
            EXPECT_TRUE(copy->Deinitialize());
        }
        EXPECT_TRUE(component->OnTargetDetach(false));
        return run;
    }

    ZrScriptCacheManager::FileReader m_pSavedReader = nullptr;
    ZrPath m_kFolder;
    bool m_bEntered = false;
};
} // namespace

TEST_F(StadiumPhysicsTest, ABallKickedAtThePostBouncesBackRollsAndSleepsAlikeInEveryRunAndAsItsCopyPredicted)
{
    const KickRun first = Kick();
    ASSERT_FALSE(first.m_kTouches.empty());
    EXPECT_TRUE(first.m_bPostByTag) << "the post is hit";
    EXPECT_TRUE(first.m_bPostLinked) << "the pair names the level's object tagged Posts01";
    EXPECT_EQ(first.m_uPostFlagsFirst & 0xA, 0xAu) << "the first touch starts and touches";
    if (first.m_uPostFlagsSecond) {
        EXPECT_EQ(first.m_uPostFlagsSecond & 0xA, 0x8u) << "then touches on without a new start";
    }
    EXPECT_TRUE(first.m_bPostPushed) << "a summed normal force above 0";
    EXPECT_TRUE(first.m_bCameBack) << "bounced back off the post";
    EXPECT_TRUE(first.m_bPitchAfterPost);
    EXPECT_GT(first.m_uRestedAt, 0u) << "at rest within 30 s";
    EXPECT_GT(first.m_uSleptAt, 0u) << "asleep within 30 s";
    EXPECT_GE(first.m_uSleptAt, first.m_uRestedAt) << "asleep only once at rest";
    EXPECT_NEAR(first.m_fRestingForce, WEIGHT, 0.1f * WEIGHT) << "its resting contact carries its weight";
    EXPECT_EQ(first.m_iScriptRecords, i32(first.m_uRecords)) << "the script's OnContact saw every pair";

    // The prediction: the first second within 0.1 mm, then on until its ball sleeps.
    ASSERT_GE(first.m_kPredicted.size(), 60u);
    ASSERT_GE(first.m_kPositions.size(), 60u);
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_NEAR(first.m_kPredicted[i].m_fX, first.m_kPositions[i].m_fX, 1e-4f) << i;
        EXPECT_NEAR(first.m_kPredicted[i].m_fY, first.m_kPositions[i].m_fY, 1e-4f) << i;
        EXPECT_NEAR(first.m_kPredicted[i].m_fZ, first.m_kPositions[i].m_fZ, 1e-4f) << i;
    }
    EXPECT_GT(first.m_uCopySleptAt, 0u) << "the copy's ball sleeps within 30 s";
    EXPECT_EQ(first.m_kPredicted.size(), first.m_uCopySleptAt) << "the prediction ends when its ball sleeps";

    const KickRun second = Kick();
    EXPECT_TRUE(second.m_kTouches == first.m_kTouches) << "the same contact sequence";
    EXPECT_EQ(std::memcmp(&second.m_kFinal, &first.m_kFinal, sizeof first.m_kFinal), 0) << "the same final pose";
    EXPECT_EQ(second.m_uRestedAt, first.m_uRestedAt);
    EXPECT_EQ(second.m_uSleptAt, first.m_uSleptAt);
}

TEST_F(StadiumPhysicsTest, ABallKickedIntoTheGoalIsSlowedByTheNetWhoseNodesMoveAlikeInEveryRun)
{
    const NetRun first = KickIntoTheNet();
    EXPECT_TRUE(first.m_bTagged) << "the level's cloth carries the tag Net";
    EXPECT_TRUE(first.m_bMade) << "both nets made from their meshes at the first update";
    EXPECT_TRUE(first.m_bMadeAsleep);
    ASSERT_EQ(first.m_kNodes.size(), 17u * 49u) << "the generated net's 17 x 49 vertices";
    EXPECT_GT(first.m_fLineSpeed, 20.0f) << "the ball crosses the goal line";
    EXPECT_LT(first.m_fSlowest, 0.5f * first.m_fLineSpeed) << "the net slows it";
    EXPECT_GT(first.m_fDeepest, -54.56f) << "it stays in the goal";
    EXPECT_GT(first.m_fNetMoved, 0.05f) << "the net's nodes move";
    EXPECT_TRUE(first.m_bEastAsleep) << "the other net sleeps on";

    // Made upright where the generated mesh stands, 1.7 m behind the west goal line.
    f32 low = 1e9f, high = -1e9f;
    for (const NxVec3& node : first.m_kMade) {
        EXPECT_NEAR(node.x, -54.26f, 1e-3f);
        low = std::min(low, node.z);
        high = std::max(high, node.z);
    }
    EXPECT_NEAR(low, 0.0f, 1e-3f);
    EXPECT_NEAR(high, 2.44f, 1e-3f);

    const NetRun second = KickIntoTheNet();
    ASSERT_EQ(second.m_kMade.size(), first.m_kMade.size());
    EXPECT_EQ(std::memcmp(second.m_kMade.data(), first.m_kMade.data(), sizeof(NxVec3) * first.m_kMade.size()), 0)
        << "made alike";
    ASSERT_EQ(second.m_kNodes.size(), first.m_kNodes.size());
    EXPECT_EQ(std::memcmp(second.m_kNodes.data(), first.m_kNodes.data(), sizeof(NxVec3) * first.m_kNodes.size()), 0)
        << "the same nodes";
    EXPECT_EQ(std::memcmp(&second.m_kFinal, &first.m_kFinal, sizeof first.m_kFinal), 0) << "the same ball";
}
