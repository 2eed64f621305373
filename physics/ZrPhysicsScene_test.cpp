// Physics scenes and actors over the generated files: creation from a stream scene, attaching, stepping and its
// refusals, timings, lookups and contact dispatch; actors before and after their SDK actor exists, moves, forces and
// sleep; a ball dropped on the stadium's ground comes to rest.
#include "physics/ZrPhysicsScene.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsActorTransformHandler.h"
#include "physics/ZrPhysicsCloth.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsEventsListenerComponent.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsManagerParametersComponent.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "physics/ZrPhysicsUtils.h"
#include "physics/ZrPhysicsShape.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"
#include "core/ZrAllocator.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "core/ZrXmlDocManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrObjectGroup.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
ZrRefPtr<ZrPhysXStream> LoadPhysicsFile(const char* name)
{
    return ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, name);
}

// An object whose three operations answer as told, counting its calls.
class ScriptedPhysicsObject : public ZrPhysicsObject
{
public:
    bool InitializePhysicsData() override
    {
        ++m_uInits;
        return m_bInit;
    }
    bool LinkPhysicsData() override { return m_bLink; }
    bool ReleasePhysicsData() override
    {
        ++m_uReleases;
        return m_bRelease;
    }
    bool m_bInit = true, m_bLink = true, m_bRelease = true;
    u32 m_uInits = 0, m_uReleases = 0;
};

void CountContactRecord(void* object, void* scene, void* record)
{
    EXPECT_TRUE(scene);
    ++*static_cast<u32*>(object);
    EXPECT_EQ(*static_cast<const u32*>(record), 0xC0FFEEu);
}

class ZrPhysicsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrPhysicsModule::RegisterClasses();
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        ZrRefPtr<ZrPhysXStream> parameters = LoadPhysicsFile("Parameters.xml");
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        m_spStadium = LoadPhysicsFile("StadiumPhysics.xml");
        m_spBall = LoadPhysicsFile("BallPhysics.xml");
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_spStadium = nullptr;
        m_spBall = nullptr;
        ZrPhysicsManager::Destroy();
    }

    ZrPhysXStreamScene* Stadium() const { return m_spStadium->FindScene(ZrString8("StadiumPhysics")); }
    ZrPhysXStreamScene* BallScene() const { return m_spBall->FindScene(ZrString8("Ball")); }
    ZrRefPtr<ZrPhysicsActor> NewBall() const
    {
        return ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(),
                                                BallScene()->FindActor(ZrString8("Ball")));
    }
    // A scene over the ball file, its one actor the ball.
    ZrRefPtr<ZrPhysicsScene> BallWorld(ZrPhysicsActor** ball)
    {
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(BallScene(), false);
        *ball = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObject(0));
        return scene;
    }
    u32 Logged(u32 level, const std::string& text) const
    {
        return ZrTestCountLogAfter(level, m_uSequence, text);
    }

    ZrRefPtr<ZrPhysXStream> m_spStadium, m_spBall;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(ZrPhysicsSceneTest, AScenePutsAnActorPerStreamActorIntoTheSdkAndReleasesThemAgain)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), false);
    ASSERT_TRUE(scene);
    // The file's actors come first, then its cloths.
    ASSERT_EQ(scene->GetPhysicsObjectCount(), u32(Stadium()->GetActors().size() + Stadium()->GetCloths().size()));
    ZrPhysicsActor* first = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObject(0));
    EXPECT_EQ(first->GetPhysicsScene(), scene.Get());
    EXPECT_FALSE(first->GetNxActor()) << "attaching to an uninitialised scene only links";
    ASSERT_TRUE(scene->Initialize());
    EXPECT_TRUE(first->GetNxActor()) << "initialising creates the data";
    EXPECT_EQ(first->GetNxActor()->userData, first);
    EXPECT_EQ(scene->GetNxScene()->GetNbActors(), u32(Stadium()->GetActors().size()));
    EXPECT_FALSE(scene->Initialize());
    EXPECT_EQ(Logged(ZrLogger::ERROR, "has already been initialized"), 1u);
    EXPECT_TRUE(scene->Deinitialize());
    EXPECT_FALSE(first->GetNxActor());
    EXPECT_FALSE(scene->GetNxScene());
    EXPECT_EQ(scene->GetPhysicsObjectCount(), u32(Stadium()->GetActors().size() + Stadium()->GetCloths().size()))
        << "the objects stay attached";
    EXPECT_EQ(ZrPhysicsManager::Get()->GetSdk()->GetNbScenes(), 0u);
    EXPECT_TRUE(ZrPhysicsScene::Create(Stadium(), true)) << "initialised at once";
    EXPECT_EQ(ZrPhysicsManager::Get()->GetSdk()->GetNbScenes(), 0u) << "a dropped scene releases its SDK scene";
}

TEST_F(ZrPhysicsSceneTest, SimulateStepsByTheElapsedTimeAndRefusesANegativeOneOrNoSdkScene)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(BallScene(), false);
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    EXPECT_EQ(Logged(ZrLogger::WARNING, ": not initialized\n"), 2u);
    ASSERT_TRUE(scene->Initialize());
    scene->Simulate(0.0f);
    scene->FetchResults();
    EXPECT_EQ(scene->GetNxScene()->GetStepCount(), 0u);
    scene->Simulate(-0.01f);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot simulate " + std::string(scene->GetDebugName().CStr()) +
                                            ": negative elapsed time\n"),
              1u);
    EXPECT_EQ(scene->GetNxScene()->GetStepCount(), 0u);
    scene->Simulate(1.0f / 30.0f);
    EXPECT_EQ(scene->GetNxScene()->GetStepCount(), 2u) << "the file's fixed step cuts the time";
}

TEST_F(ZrPhysicsSceneTest, AttachingAndDetachingKeepOneSceneLinkAndReportEveryRefusal)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(BallScene(), true);
    ZrRefPtr<ZrPhysicsScene> other = new ZrPhysicsScene();
    ZrRefPtr<ScriptedPhysicsObject> object = new ScriptedPhysicsObject;
    ASSERT_TRUE(scene->AttachPhysicsObject(object.Get()));
    EXPECT_EQ(object->m_uInits, 1u) << "an initialised scene creates the data at once";
    const std::string name = scene->GetDebugName().CStr();
    EXPECT_FALSE(scene->AttachPhysicsObject(object.Get()));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "to " + name + ": already attached to " + name + "\n"), 1u);
    EXPECT_FALSE(other->DetachPhysicsObject(object.Get()));
    EXPECT_EQ(Logged(ZrLogger::ERROR, ": already attached to " + name + "\n"), 2u);

    object->m_bRelease = false;
    EXPECT_FALSE(scene->DetachPhysicsObject(object.Get())) << "a failing release answers false";
    EXPECT_FALSE(object->GetPhysicsScene()) << "and still detaches";
    EXPECT_EQ(scene->GetPhysicsObjectCount(), 1u);
    EXPECT_FALSE(scene->DetachPhysicsObject(object.Get()));
    EXPECT_EQ(Logged(ZrLogger::ERROR, ": not attached\n"), 1u);

    object->m_bRelease = true;
    object->m_bLink = false;
    EXPECT_FALSE(scene->AttachPhysicsObject(object.Get()));
    EXPECT_FALSE(object->GetPhysicsScene()) << "a failed attach leaves the object unattached";
    EXPECT_EQ(object->m_uReleases, 2u);
    EXPECT_TRUE(other->AttachPhysicsObject(object.Get())) << "an uninitialised scene only links";
    other->DetachAllPhysicsObjects();
    other->DetachAllPhysicsObjects();
    EXPECT_EQ(other->GetPhysicsObjectCount(), 0u);
    EXPECT_EQ(object->GetRefCount(), 1) << "the scenes hold no reference once detached";
}

TEST_F(ZrPhysicsSceneTest, TimingsLookupsAndContactsFollowTheirOwners)
{
    ZrPhysXStreamScene* streamScene = BallScene();
    streamScene->GetMutableDesc()->timeStepMethod = 2;
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(streamScene, false);
    f32 step = 0.0f;
    u32 iterations = 0;
    bool fixed = true;
    scene->GetUpdateTimings(step, iterations, fixed);
    EXPECT_FLOAT_EQ(step, 1.0f / 60.0f);
    EXPECT_EQ(iterations, 8u);
    EXPECT_FALSE(fixed) << "the inherited method is not fixed";
    scene->SetUpdateTimings(0.01f, 4, true);
    EXPECT_EQ(streamScene->GetDesc()->timeStepMethod, 0u) << "written into the description";
    ASSERT_TRUE(scene->Initialize());
    scene->SetUpdateTimings(0.02f, 3, false);
    scene->GetUpdateTimings(step, iterations, fixed);
    EXPECT_FLOAT_EQ(step, 0.02f);
    EXPECT_EQ(iterations, 3u);
    EXPECT_FALSE(fixed);
    EXPECT_FLOAT_EQ(streamScene->GetDesc()->maxTimestep, 0.01f) << "the SDK scene's, not the description's";

    ZrRefPtr<ScriptedPhysicsObject> upper = new ScriptedPhysicsObject, lower = new ScriptedPhysicsObject;
    upper->SetName(ZrString8("Post"));
    lower->SetName(ZrString8("post"));
    ASSERT_TRUE(scene->AttachPhysicsObject(upper.Get()));
    ASSERT_TRUE(scene->AttachPhysicsObject(lower.Get()));
    EXPECT_EQ(scene->GetPhysicsObjectByName(ZrString8("Post")), upper.Get());
    EXPECT_EQ(scene->GetPhysicsObjectByName(ZrString8("post")), lower.Get());
    EXPECT_FALSE(scene->GetPhysicsObjectByName(ZrString8("Pos")));
    EXPECT_EQ(scene->GetPhysicsObjectByRtti(ZrPhysicsActor::GetStaticRtti()), scene->GetPhysicsObject(0));
    EXPECT_TRUE(scene->IsDebugRenderEnabled());

    u32 calls = 0;
    scene->GetContactDelegates().Add(ZrDelegate(&calls, &CountContactRecord));
    scene->Simulate(0.1f);
    scene->FetchResults();
    EXPECT_EQ(calls, 0u) << "a step without contacts invokes no delegate";
    const u32 record = 0xC0FFEEu;
    scene->RecordContact(&record, sizeof(record));
    scene->RecordContact(&record, sizeof(record));
    scene->FetchResults();
    EXPECT_EQ(calls, 2u);
    scene->FetchResults();
    EXPECT_EQ(calls, 2u) << "the records of a fetch go with its dispatch";
}

TEST_F(ZrPhysicsSceneTest, AnActorAnswersFromItsDescriptionsBeforeItsSdkActorExists)
{
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ASSERT_TRUE(ball);
    EXPECT_FALSE(ZrPhysicsActor::CreateFromStream(ZrPhysicsScene::GetStaticRtti(),
                                                  BallScene()->FindActor(ZrString8("Ball"))))
        << "not an actor class";
    EXPECT_TRUE(ball->IsDynamic()) << "a body is dynamic before creation";
    const f32 fileMass = BallScene()->FindActor(ZrString8("Ball"))->GetBodyDesc()->mass;
    ball->SetMass(2.0f);
    EXPECT_FLOAT_EQ(ball->GetBodyDesc()->mass, 2.0f) << "written into the actor's own body description";
    EXPECT_EQ(BallScene()->FindActor(ZrString8("Ball"))->GetBodyDesc()->mass, fileMass) << "the file's as it was";
    ball->SetRotationQuat(ZrQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(ball->GetRotation()[0], -1.0f, 1e-6f) << "a half turn about z is written into the pose";
    ball->SetBodyFlag(ZrPhysicsActor::BF_FROZEN_POS, true);
    EXPECT_FALSE(ball->IsBodyFlagSet(ZrPhysicsActor::BF_FROZEN)) << "all six bits or nothing";
    ball->SetBodyFlag(ZrPhysicsActor::BF_FROZEN_ROT, true);
    EXPECT_TRUE(ball->IsBodyFlagSet(ZrPhysicsActor::BF_FROZEN));
    ball->AddForce(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot apply a force to " + std::string(ball->GetDebugName().CStr()) +
                                            ": not attached to a physics scene\n"),
              1u);

    ZrRefPtr<ZrPhysicsScene> stadium = ZrPhysicsScene::Create(Stadium(), false);
    ZrPhysicsActor* post = static_cast<ZrPhysicsActor*>(stadium->GetPhysicsObject(0));
    EXPECT_FALSE(post->IsDynamic());
    EXPECT_EQ(post->GetMass(), 0.0f);
    post->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(post->GetActorDesc()->globalPose.t.y, 2.0f) << "written silently";
    EXPECT_NE(post->GetStreamActor()->GetDesc()->globalPose.t.y, 2.0f) << "into the actor's own description";
    EXPECT_EQ(Logged(ZrLogger::WARNING, "static actor"), 0u);
    post->SetMass(1.0f);
    post->SetLinearVelocity(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "of a static actor: "), 2u);
    EXPECT_EQ(post->GetLinearVelocity().m_fX, 0.0f);

    ASSERT_TRUE(stadium->Initialize());
    const ZrVec3 at = post->GetTranslation();
    post->SetTranslation(ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.0f));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot move a static actor: " + std::string(post->GetDebugName().CStr())), 1u);
    EXPECT_EQ(post->GetTranslation().m_fZ, at.m_fZ);
    EXPECT_FALSE(post->IsBodyFlagSet(ZrPhysicsActor::BF_KINEMATIC));
}

TEST_F(ZrPhysicsSceneTest, TwoActorsOfOneFileKeepEachTheirOwnEditsMadeBeforeCreation)
{
    ZrRefPtr<ZrPhysicsActor> edited = NewBall();
    ZrRefPtr<ZrPhysicsActor> other = NewBall();
    ASSERT_TRUE(edited && other);
    const ZrVec3 fileAt = other->GetTranslation();
    const f32 fileMass = other->GetMass();
    auto* editedSphere = ZrRttiKindCast<ZrPhysicsSphereShape>(edited->GetPhysicsShape(0));
    auto* otherSphere = ZrRttiKindCast<ZrPhysicsSphereShape>(other->GetPhysicsShape(0));
    ASSERT_TRUE(editedSphere && otherSphere);
    const f32 fileRadius = otherSphere->GetRadius();
    const u16 fileGroup = otherSphere->GetCollisionGroup();
    ASSERT_NE(fileMass, 3.0f);
    ASSERT_NE(fileGroup, 7u);

    edited->SetMass(3.0f);
    edited->SetTranslation(ZrVec3(2.0f, 0.0f, 1.0f));
    edited->SetBodyFlag(ZrPhysicsActor::BF_DISABLE_GRAVITY, true);
    editedSphere->SetRadius(0.5f);
    editedSphere->SetCollisionGroup(7);
    // The other actor, and one made after the edits, answer the file's values.
    ZrRefPtr<ZrPhysicsActor> later = NewBall();
    for (ZrPhysicsActor* actor : {other.Get(), later.Get()}) {
        auto* sphere = ZrRttiKindCast<ZrPhysicsSphereShape>(actor->GetPhysicsShape(0));
        EXPECT_EQ(actor->GetMass(), fileMass);
        EXPECT_EQ(actor->GetTranslation().m_fX, fileAt.m_fX);
        EXPECT_FALSE(actor->IsBodyFlagSet(ZrPhysicsActor::BF_DISABLE_GRAVITY));
        EXPECT_EQ(sphere->GetRadius(), fileRadius);
        EXPECT_EQ(sphere->GetCollisionGroup(), fileGroup);
    }

    // Created side by side, each is made from its own descriptions.
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    other->SetTranslation(ZrVec3(-2.0f, 0.0f, 1.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(edited.Get()));
    ASSERT_TRUE(scene->AttachPhysicsObject(other.Get()));
    EXPECT_FLOAT_EQ(edited->GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(editedSphere->GetRadius(), 0.5f);
    EXPECT_EQ(editedSphere->GetCollisionGroup(), 7u);
    EXPECT_FLOAT_EQ(other->GetMass(), fileMass);
    EXPECT_FLOAT_EQ(otherSphere->GetRadius(), fileRadius);
    for (u32 frame = 0; frame < 120; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_NEAR(edited->GetTranslation().m_fZ, 1.0f, 1e-4f) << "no gravity on the edited ball";
    EXPECT_NEAR(other->GetTranslation().m_fZ, fileRadius, 0.005f) << "the other falls and rests on the ground";
}

TEST_F(ZrPhysicsSceneTest, ForcesTorquesAndSleepActOnTheSdkActor)
{
    ZrPhysicsActor* ball = nullptr;
    ZrRefPtr<ZrPhysicsScene> scene = BallWorld(&ball);
    ASSERT_TRUE(ball);
    ball->SetMass(1.0f);
    ball->SetBodyFlag(ZrPhysicsActor::BF_DISABLE_GRAVITY, true);
    ball->SetMaxAngularVelocity(-1.0f);
    ASSERT_TRUE(scene->Initialize());
    ASSERT_TRUE(ball->GetNxActor());
    EXPECT_FLOAT_EQ(ball->GetMass(), 1.0f);

    ball->AddForce(ZrVec3(1.0f, 0.0f, 0.0f));
    scene->Simulate(1.0f / 30.0f);
    scene->FetchResults();
    EXPECT_NEAR(ball->GetLinearVelocity().m_fX, 1.0f / 30.0f, 1e-6f) << "a force lasts the whole Simulate";

    ball->AddTorque(ZrVec3(0.0f, 0.0f, 2.0f), ZrPhysicsObject::FM_VELOCITY_CHANGE);
    EXPECT_FLOAT_EQ(ball->GetAngularVelocity().m_fZ, 2.0f) << "added to the angular velocity at once";
    ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 20.0f));
    scene->Simulate(1.0f / 60.0f);
    EXPECT_LE(ball->GetAngularVelocity().m_fZ, 7.0f + 1e-4f) << "an unset maximum clamps at 7 rad/s";
    EXPECT_GT(ball->GetAngularVelocity().m_fZ, 6.9f);

    ZrTransform transform;
    transform.SetTranslation(ZrVec3(0.0f, 0.0f, 5.0f));
    ball->SetTransform(transform);
    EXPECT_EQ(ball->GetTranslation().m_fZ, 5.0f);
    EXPECT_EQ(ball->GetLinearVelocity().m_fX, 0.0f) << "a dynamic body is placed at rest";

    ball->PutToSleep();
    ball->AddForce(ZrVec3(5.0f, 0.0f, 0.0f), ZrPhysicsObject::FM_IMPULSE, false);
    scene->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(ball->IsSleeping()) << "wake false leaves a sleeper asleep";
    EXPECT_EQ(ball->GetLinearVelocity().m_fX, 0.0f);
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
}

TEST_F(ZrPhysicsSceneTest, AfterCreationSettersMomentaAndLocalForcesGoThroughTheSdkActor)
{
    ZrPhysicsActor* ball = nullptr;
    ZrRefPtr<ZrPhysicsScene> scene = BallWorld(&ball);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetLinearMomentum().m_fX, 0.0f) << "no momentum without an SDK actor";
    ball->SetLinearMomentum(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "(Ball): not attached to a physics scene"), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot set the linear momentum of"), 1u);
    ball->AddLocalForce(ZrVec3(1.0f, 0.0f, 0.0f));
    ball->AddLocalTorque(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot apply a force to"), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot apply a torque to"), 1u);
    ball->SetBodyFlag(ZrPhysicsActor::BF_DISABLE_GRAVITY, true);
    ASSERT_TRUE(scene->Initialize());
    const NxBodyDesc description = *ball->GetStreamActor()->GetBodyDesc();
    const u16 fileGroup = ball->GetStreamActor()->GetDesc()->group;
    ASSERT_NE(fileGroup, 5u);

    // Setters reach the SDK actor and leave the file's descriptions as they were.
    ball->SetMass(2.0f);
    ball->SetLinearDamping(0.5f);
    ball->SetAngularDamping(0.25f);
    ball->SetGroup(5);
    ball->SetActorFlag(ZrPhysicsActor::AF_DISABLE_RESPONSE, true);
    EXPECT_FLOAT_EQ(ball->GetMass(), 2.0f);
    EXPECT_FLOAT_EQ(ball->GetLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(ball->GetAngularDamping(), 0.25f);
    EXPECT_EQ(ball->GetGroup(), 5u);
    EXPECT_TRUE(ball->IsActorFlagSet(ZrPhysicsActor::AF_DISABLE_RESPONSE));
    EXPECT_EQ(ball->GetStreamActor()->GetBodyDesc()->mass, description.mass);
    EXPECT_EQ(ball->GetStreamActor()->GetBodyDesc()->linearDamping, description.linearDamping);
    EXPECT_EQ(ball->GetStreamActor()->GetDesc()->group, fileGroup);
    EXPECT_EQ(ball->GetStreamActor()->GetDesc()->flags & ZrPhysicsActor::AF_DISABLE_RESPONSE, 0u);
    ball->SetLinearDamping(0.0f);
    ball->SetAngularDamping(0.0f);

    // Momenta: mass times velocity, inertia (2/5 m r^2 for the sphere) times angular velocity.
    ball->SetLinearVelocity(ZrVec3(1.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ball->GetLinearMomentum().m_fX, 3.0f);
    ball->SetLinearMomentum(ZrVec3(0.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(ball->GetLinearVelocity().m_fY, 2.0f);
    const f32 inertia = 0.4f * 2.0f * 0.126f * 0.126f;
    ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 3.0f));
    EXPECT_NEAR(ball->GetAngularMomentum().m_fZ, 3.0f * inertia, 1e-5f);
    ball->SetAngularMomentum(ZrVec3(inertia, 0.0f, 0.0f));
    EXPECT_NEAR(ball->GetAngularVelocity().m_fX, 1.0f, 1e-4f);

    // Local forces turn with the actor: a quarter turn about z sends its x along the world's y.
    ball->SetRotation(ZrMat3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    ball->AddLocalForce(ZrVec3(1.0f, 0.0f, 0.0f), ZrPhysicsObject::FM_VELOCITY_CHANGE);
    EXPECT_NEAR(ball->GetLinearVelocity().m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(ball->GetLinearVelocity().m_fY), 1.0f, 1e-6f);
    ball->AddLocalTorque(ZrVec3(2.0f, 0.0f, 0.0f), ZrPhysicsObject::FM_VELOCITY_CHANGE);
    EXPECT_NEAR(ball->GetAngularVelocity().m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(ball->GetAngularVelocity().m_fY), 2.0f, 1e-5f);
    ball->SetRotation(ZrMat3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    ball->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
    ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
    // An impulse above the centre in the actor's frame spins it as well as pushing it.
    ball->AddForceAtLocalPos(ZrVec3(0.0f, 1.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.1f), ZrPhysicsObject::FM_IMPULSE);
    EXPECT_NEAR(ball->GetLinearVelocity().m_fY, 0.5f, 1e-6f);
    EXPECT_LT(ball->GetAngularVelocity().m_fX, -1.0f) << "r x F = (0, 0, 0.1) x (0, 1, 0) points along -x";

    // A frozen axis set after creation holds under gravity switched back on.
    ball->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
    ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
    ball->SetBodyFlag(ZrPhysicsActor::BF_FROZEN_POS_Z, true);
    ball->SetBodyFlag(ZrPhysicsActor::BF_DISABLE_GRAVITY, false);
    EXPECT_TRUE(ball->IsBodyFlagSet(ZrPhysicsActor::BF_FROZEN_POS_Z));
    EXPECT_FALSE(ball->IsBodyFlagSet(ZrPhysicsActor::BF_DISABLE_GRAVITY));
    const f32 height = ball->GetTranslation().m_fZ;
    for (u32 frame = 0; frame < 10; ++frame)
        scene->Simulate(1.0f / 60.0f);
    EXPECT_EQ(ball->GetTranslation().m_fZ, height);
    ball->SetBodyFlag(ZrPhysicsActor::BF_FROZEN_POS_Z, false);
    scene->Simulate(1.0f / 60.0f);
    EXPECT_LT(ball->GetTranslation().m_fZ, height) << "falls once the axis is free";

    ball->PutToSleep();
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_TRUE(ball->IsGroupSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsGroupSleeping());
    ASSERT_TRUE(scene->Deinitialize());
    EXPECT_FALSE(ball->IsGroupSleeping()) << "false without an SDK actor";
}

TEST_F(ZrPhysicsSceneTest, ShapesAreFoundByClassNameAndTagAndGiveTheirWorldExtentsOnceCreated)
{
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ZrPhysicsShape* sphere = ball->GetPhysicsShape(0);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(ball->GetPhysicsShapeByRtti(ZrPhysicsSphereShape::GetStaticRtti()), sphere);
    EXPECT_EQ(ball->GetPhysicsShapeByRtti(ZrPhysicsShape::GetStaticRtti()), sphere) << "a derived class counts";
    EXPECT_EQ(ball->GetPhysicsShapeByRtti(ZrPhysicsBoxShape::GetStaticRtti()), nullptr);
    ZrTagList tags;
    ZrTagList::Append(tags, ZrString8("Leather"));
    sphere->SetTags(tags);
    EXPECT_EQ(ball->GetPhysicsShapeByTag(ZrLabel8("Leather")), sphere);
    EXPECT_EQ(ball->GetPhysicsShapeByTag(ZrLabel8("Rubber")), nullptr);

    ZrVec3 low(7.0f, 7.0f, 7.0f), high(8.0f, 8.0f, 8.0f);
    EXPECT_FALSE(sphere->GetWorldExtents(low, high));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot retrieve the world extents of a shape before it has been created in its "
                                      "physics scene\n"),
              1u);
    EXPECT_EQ(low.m_fX, 7.0f) << "left as they were";
    EXPECT_EQ(high.m_fZ, 8.0f);

    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ball->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    ASSERT_TRUE(sphere->GetWorldExtents(low, high));
    const f32 reach = 0.126f + sphere->GetNxShape()->GetSkinWidth();
    EXPECT_NEAR(low.m_fX, 1.0f - reach, 0.02f);
    EXPECT_NEAR(high.m_fY, 2.0f + reach, 0.02f);
    EXPECT_NEAR(0.5f * (low.m_fZ + high.m_fZ), 3.0f, 1e-5f);
    EXPECT_GE(high.m_fZ - low.m_fZ, 2.0f * 0.126f - 1e-5f);

    // A post of a goal: a static actor's shape stands at its actor's pose times its own.
    ZrPhysicsActor* posts = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Posts01")));
    ASSERT_TRUE(posts);
    ZrPhysicsShape* post = posts->GetPhysicsShapeByRtti(ZrPhysicsCapsuleShape::GetStaticRtti());
    ASSERT_TRUE(post);
    ASSERT_TRUE(post->GetWorldExtents(low, high));
    EXPECT_NEAR(0.5f * (low.m_fX + high.m_fX), -52.56f, 0.2f);
    EXPECT_GT(high.m_fZ, 2.3f) << "up to the bar";
    EXPECT_LT(low.m_fZ, 0.1f);
}

TEST_F(ZrPhysicsSceneTest, ABallDroppedOnTheStadiumGroundRestsAtItsRadius)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ASSERT_TRUE(scene);
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetTranslation(ZrVec3(10.0f, -5.0f, 1.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    EXPECT_FALSE(ball->IsSleeping());
    u32 frame = 0;
    f32 lowest = 1.0f;
    for (; frame < 60 * 10 && !ball->IsSleeping(); ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
        lowest = std::min(lowest, ball->GetTranslation().m_fZ);
    }
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_GT(frame, 60u) << "it fell and bounced first";
    EXPECT_GT(lowest, 0.1f) << "on the ground, not through it";
    EXPECT_NEAR(ball->GetTranslation().m_fZ, 0.126f, 0.005f);
    EXPECT_TRUE(scene->DetachPhysicsObject(ball.Get()));
    EXPECT_FALSE(ball->GetNxActor());
    EXPECT_EQ(scene->GetNxScene()->GetNbActors(), u32(Stadium()->GetActors().size()));
}

TEST_F(ZrPhysicsSceneTest, AKinematicPlayerMovesByItsTranslationAndPushesTheBallInItsPath)
{
    ZrRefPtr<ZrPhysXStream> playerFile = LoadPhysicsFile("PlayerPhysics.xml");
    ZrRefPtr<ZrPhysicsActor> player = ZrPhysicsActor::CreateFromStream(
        ZrPhysicsActor::GetStaticRtti(), playerFile->FindScene(ZrString8("Player"))->FindActor(ZrString8("Player")));
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->IsBodyFlagSet(ZrPhysicsActor::BF_KINEMATIC));
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetTranslation(ZrVec3(0.6f, 0.0f, 0.126f));
    ASSERT_TRUE(scene->AttachPhysicsObject(player.Get()));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    for (u32 frame = 1; frame <= 30; ++frame) {
        player->SetTranslation(ZrVec3(0.05f * f32(frame), 0.0f, 0.0f));
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_NEAR(player->GetTranslation().m_fX, 1.5f, 1e-4f) << "a kinematic move reaches its target";
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot move a static actor"), 0u);
    EXPECT_GT(ball->GetTranslation().m_fX, 1.5f + 0.3f) << "pushed ahead of the player";
}

namespace
{
// A graph Root { Child } whose world transforms the handler's updates keep current.
class ZrPhysicsHandlerTest : public ZrPhysicsSceneTest
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrPhysicsSceneTest::SetUp();
        m_pSavedProcess = EnAVObject::GetDefaultUpdateProcess();
        if (!m_pSavedProcess)
            EnAVObject::SetDefaultUpdateProcess(new EnUpdateProcess);
        EnNode* root = new EnNode;
        root->SetName("Root");
        EnNode* child = new EnNode;
        child->SetName("Child");
        root->AttachChild(child);
        m_spGraph = new ZrSceneGraph(root);
        m_pRoot = m_spGraph->GetRootNode();
        m_pChild = m_spGraph->GetNodeByName("Child");
        ASSERT_TRUE(m_pChild);
        m_spScene = BallWorld(&m_pBall);
        ASSERT_TRUE(m_spScene->Initialize());
        m_pBall->SetTargetNode(m_pChild);
    }
    void TearDown() override
    {
        m_spScene = nullptr;
        m_spGraph = nullptr;
        if (!m_pSavedProcess)
            EnAVObject::SetDefaultUpdateProcess(nullptr);
        ZrPhysicsSceneTest::TearDown();
    }

    EnUpdateProcess* m_pSavedProcess = nullptr;
    ZrRefPtr<ZrSceneGraph> m_spGraph;
    ZrSceneGraphNode* m_pRoot = nullptr;
    ZrSceneGraphNode* m_pChild = nullptr;
    ZrRefPtr<ZrPhysicsScene> m_spScene;
    ZrPhysicsActor* m_pBall = nullptr;
};
} // namespace

namespace
{
// A scene object over a graph Root { names... }.
ZrRefPtr<ZrSceneObject> SceneObjectWith(std::initializer_list<const char*> names)
{
    EnNode* root = new EnNode;
    root->SetName("Root");
    for (const char* name : names) {
        EnNode* child = new EnNode;
        child->SetName(name);
        root->AttachChild(child);
    }
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    object->SetSceneGraph(graph.Get());
    return object;
}
} // namespace

TEST_F(ZrPhysicsHandlerTest, AnEntityTargetTiesTheActorToANodeAndHoldsItInTheEntitysObjectsComponent)
{
    m_pBall->SetTargetNode(nullptr);
    ZrRefPtr<ZrEntity> keeper(new ZrEntity), striker(new ZrEntity);
    ASSERT_TRUE(keeper->SetSceneObject(SceneObjectWith({"Hand", "Foot"}).Get()));
    ASSERT_TRUE(striker->SetSceneObject(SceneObjectWith({}).Get()));

    // No node: the root node of the entity's scene object; the component is made on the way.
    EXPECT_FALSE(ZrPhysicsObjectsComponent::FindIn(keeper.Get()));
    ASSERT_TRUE(m_pBall->SetTargetEntity(keeper.Get(), nullptr));
    EXPECT_EQ(m_pBall->GetTargetEntity(), keeper.Get());
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), keeper->GetSceneGraphRoot());
    ZrPhysicsObjectsComponent* held = ZrPhysicsObjectsComponent::FindIn(keeper.Get());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetPhysicsObjectByName(ZrString8("Ball")), m_pBall);
    EXPECT_EQ(held->GetPhysicsObjectByName(ZrString8("ball")), nullptr) << "names differ in case";
    EXPECT_EQ(held->GetPhysicsObjectByRtti(ZrPhysicsObject::GetStaticRtti()), m_pBall);
    EXPECT_EQ(held->GetPhysicsObjectByRtti(ZrPhysicsScene::GetStaticRtti()), nullptr);
    EXPECT_FALSE(held->AttachPhysicsObject(m_pBall)) << "held once";

    // The same entity and node: nothing changes; another node moves the handler only.
    ZrPhysicsActorTransformHandler* handler = m_pBall->GetTransformHandler();
    EXPECT_TRUE(m_pBall->SetTargetEntity(keeper.Get(), keeper->GetSceneGraphRoot()));
    EXPECT_EQ(m_pBall->GetTransformHandler(), handler);
    ZrSceneGraphNode* hand = keeper->GetSceneGraphNode(ZrString8("Hand"));
    ASSERT_TRUE(m_pBall->SetTargetEntity(keeper.Get(), hand));
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), hand);
    EXPECT_EQ(held->GetPhysicsObjectCount(), 1u);

    // A scene object with a node of the same name takes the actor there; one without leaves it as it was.
    ZrRefPtr<ZrSceneObject> gloves = SceneObjectWith({"Hand"});
    ASSERT_TRUE(keeper->SetSceneObject(gloves.Get()));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(keeper.Get()), held) << "the switch succeeded";
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), gloves->GetSceneGraphNode(ZrString8("Hand")));
    ZrSceneGraphNode* before = m_pBall->GetTargetSceneGraphNode();
    ASSERT_TRUE(keeper->SetSceneObject(SceneObjectWith({"Elbow"}).Get()));
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), before);
    ASSERT_TRUE(keeper->SetSceneObject(gloves.Get()));

    // Another entity: the old component lets the actor go.
    ASSERT_TRUE(m_pBall->SetTargetEntity(striker.Get(), nullptr));
    EXPECT_EQ(held->GetPhysicsObjectCount(), 0u);
    ASSERT_TRUE(ZrPhysicsObjectsComponent::FindIn(striker.Get()));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(striker.Get())->GetPhysicsObject(0), m_pBall);
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), striker->GetSceneGraphRoot());

    // The node follows into the actor and back, as with a node alone.
    m_pBall->SetDestination(true);
    m_pBall->SetTranslation(ZrVec3(3.0f, 4.0f, 5.0f));
    m_spScene->Simulate(1.0f / 60.0f);
    m_spScene->FetchResults();
    EXPECT_NEAR(striker->GetSceneGraphRoot()->GetLocalTransform().m_vTranslation.m_fX, 3.0f, 1e-4f);

    // Detaching the component (not in bulk) unties the actor; in bulk it stays tied.
    ZrPhysicsObjectsComponent* strikers = ZrPhysicsObjectsComponent::FindIn(striker.Get());
    ASSERT_TRUE(striker->DetachComponent(strikers));
    EXPECT_EQ(m_pBall->GetTargetEntity(), nullptr);
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), nullptr);
    ASSERT_TRUE(m_pBall->SetTargetEntity(keeper.Get(), nullptr));
    ZrPhysicsObjectsComponent* keepers = ZrPhysicsObjectsComponent::FindIn(keeper.Get());
    ASSERT_TRUE(keepers);
    ZrRefPtr<ZrPhysicsObjectsComponent> kept(keepers);
    keeper->DetachAllComponents(true);
    EXPECT_EQ(m_pBall->GetTargetEntity(), keeper.Get());
    EXPECT_EQ(keepers->GetPhysicsObjectCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(m_pBall->GetTargetEntity(), nullptr) << "a gone component's entity is forgotten";

    // Untying: no entity, the handler on no node.
    ASSERT_TRUE(m_pBall->SetTargetEntity(striker.Get(), nullptr));
    ASSERT_TRUE(m_pBall->SetTargetEntity(nullptr, nullptr));
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), nullptr);
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(striker.Get())->GetPhysicsObjectCount(), 0u);
    ZrRefPtr<ZrEntity> bare(new ZrEntity);
    EXPECT_FALSE(m_pBall->SetTargetEntity(bare.Get(), nullptr)) << "an entity without a scene graph";
}

TEST_F(ZrPhysicsHandlerTest, EachFetchRecordsTheMovedEntityInItsReplayOnceHoweverManyActorsMoveIt)
{
    ZrReplayTimeLineManager::Destroy();
    ZrReplayTimeLineManager::Create();
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    ZrRefPtr<ZrReplayTimeLineManagerComponent> manager(new ZrReplayTimeLineManagerComponent());
    ASSERT_TRUE(activity->AttachComponent(manager.Get()));
    ZrRefPtr<ZrEntity> kicked(new ZrEntity);
    ASSERT_TRUE(kicked->SetSceneObject(SceneObjectWith({}).Get()));
    ZrRefPtr<ZrReplayTimeLineComponent> replay(new ZrReplayTimeLineComponent());
    replay->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
    ASSERT_TRUE(kicked->AttachComponent(replay.Get()));
    ASSERT_TRUE(activity->AttachEntity(kicked.Get()));
    if (!replay->GetInterface())
        replay->StartTimeLine();
    ZrReplayTimeLineInterfaceTransform* line = kicked->GetReplayTransformInterface();
    ASSERT_TRUE(line);

    // A second actor on the same entity: the entity is still recorded once a fetch.
    ZrRefPtr<ZrPhysicsActor> second = NewBall();
    ASSERT_TRUE(m_spScene->AttachPhysicsObject(second.Get()));
    ASSERT_TRUE(m_pBall->SetTargetEntity(kicked.Get(), nullptr));
    ASSERT_TRUE(second->SetTargetEntity(kicked.Get(), nullptr));
    m_pBall->SetDestination(true);
    m_pBall->SetTranslation(ZrVec3(3.0f, 4.0f, 5.0f));
    activity->SetActivityTime(1.0f);
    m_spScene->Simulate(1.0f / 60.0f);
    m_spScene->FetchResults();
    ZrReplayTimeLine* events = line->GetTimeLine();
    ASSERT_TRUE(events);
    ASSERT_EQ(events->GetEventCount(), 2u) << "one translation and one rotation";
    activity->SetActivityTime(1.5f);
    m_spScene->Simulate(1.0f / 60.0f);
    m_spScene->FetchResults();
    ASSERT_EQ(events->GetEventCount(), 4u);
    const ZrReplayTimeLineEvent* last = events->GetEventAt(2)->m_iKind == 1 ? events->GetEventAt(2) : events->GetEventAt(3);
    EXPECT_FLOAT_EQ(last->m_fStart, 1.5f);

    ASSERT_TRUE(m_pBall->SetTargetEntity(nullptr, nullptr));
    ASSERT_TRUE(second->SetTargetEntity(nullptr, nullptr));
    activity->DetachAllEntities();
    activity->DetachAllComponents(true);
    ZrReplayTimeLineManager::Destroy();
}

TEST_F(ZrPhysicsHandlerTest, ANodesNewTranslationMovesItsActorAtOnceAndAPlainActorNeverWritesBack)
{
    ASSERT_EQ(m_pBall->GetTargetSceneGraphNode(), m_pChild);
    m_pBall->SetTargetNode(m_pChild);
    EXPECT_EQ(m_pBall->GetTargetSceneGraphNode(), m_pChild) << "the same node changes nothing";
    m_pChild->SetLocalTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_pBall->GetTranslation().m_fX, 1.0f) << "before any step";
    EXPECT_EQ(m_pBall->GetTranslation().m_fZ, 3.0f);
    for (u32 i = 0; i < 30; ++i) {
        m_spScene->Simulate(1.0f / 60.0f);
        m_spScene->FetchResults();
    }
    EXPECT_LT(m_pBall->GetTranslation().m_fZ, 2.0f) << "it fell";
    EXPECT_EQ(m_pChild->GetWorldTransform().m_vTranslation.m_fZ, 3.0f) << "neither source nor destination";

    m_pChild->SetLocalScale(1.0f);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot scale physical actors"), 0u);
    m_pChild->SetLocalScale(0.5f);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot scale physical actors: " + std::string(m_pBall->GetDebugName().CStr())),
              1u);
    EXPECT_EQ(m_pChild->GetLocalScale(), 1.0f);
}

TEST_F(ZrPhysicsHandlerTest, UnderARotatedParentTheNodesWorldPoseIsTheActorsAfterAFetch)
{
    m_pRoot->SetLocalRotation(ZrMat3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    m_pRoot->SetLocalTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    m_pChild->SetLocalTranslation(ZrVec3(1.0f, 0.0f, 10.0f));
    const ZrVec3 start = m_pBall->GetTranslation();
    EXPECT_NEAR(start.m_fZ, 10.0f, 1e-5f) << "pushed through the parent's frame";
    m_pBall->SetDestination(true);
    m_pBall->SetLinearVelocity(ZrVec3(2.0f, 1.0f, 0.0f));
    for (u32 i = 0; i < 20; ++i) {
        m_spScene->Simulate(1.0f / 60.0f);
        m_spScene->FetchResults();
    }
    const ZrTransform world = m_pChild->GetWorldTransform();
    const ZrVec3 at = m_pBall->GetTranslation();
    EXPECT_NEAR(world.m_vTranslation.m_fX, at.m_fX, 1e-4f);
    EXPECT_NEAR(world.m_vTranslation.m_fY, at.m_fY, 1e-4f);
    EXPECT_NEAR(world.m_vTranslation.m_fZ, at.m_fZ, 1e-4f);
    EXPECT_LT(at.m_fZ, 10.0f);
    const ZrMat3 rotation = m_pBall->GetRotation();
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(world.m_mRotation[i], rotation[i], 1e-4f) << i;
    EXPECT_NEAR(m_pChild->GetLocalTransform().m_vTranslation.m_fZ, at.m_fZ, 1e-4f) << "in the parent's frame";
}

TEST_F(ZrPhysicsHandlerTest, AGoneActorLeavesItsNodeAndAnUntiedHandlerDoesNothing)
{
    ZrRefPtr<ZrPhysicsActor> other = NewBall();
    other->SetTargetNode(m_pRoot);
    ZrRefPtr<ZrPhysicsActorTransformHandler> handler = other->GetTransformHandler();
    ASSERT_TRUE(handler);
    EXPECT_EQ(m_pRoot->GetTransformHandler(), handler.Get());
    other = nullptr;
    EXPECT_FALSE(handler->GetActor()) << "the handler forgets its actor";
    EXPECT_FALSE(m_pRoot->GetTransformHandler()) << "and leaves the node";
    m_pRoot->SetLocalTranslation(ZrVec3(0.0f, 0.0f, 1.0f));
    handler->PushToActor();
    handler->PullFromActor();

    ZrRefPtr<ZrPhysicsActorTransformHandler> own = m_pBall->GetTransformHandler();
    m_pBall->SetTargetNode(nullptr);
    EXPECT_FALSE(own->GetNode());
    const ZrVec3 at = m_pBall->GetTranslation();
    m_pChild->SetLocalTranslation(ZrVec3(7.0f, 0.0f, 0.0f));
    own->PushToActor();
    EXPECT_EQ(m_pBall->GetTranslation().m_fX, at.m_fX) << "a handler on no node moves nothing";
}

TEST_F(ZrPhysicsSceneTest, ShapesEditTheirDescriptionsBeforeCreationAndTheSdkShapeIsMadeWithTheEdits)
{
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ASSERT_EQ(ball->GetPhysicsShapeCount(), 1u);
    ZrPhysicsSphereShape* sphere = ZrRttiKindCast<ZrPhysicsSphereShape>(ball->GetPhysicsShape(0));
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->GetPhysicsActor(), ball.Get());
    EXPECT_TRUE(sphere->GetName().IsEmpty()) << "named when bound";
    sphere->SetShapeFlag(ZrPhysicsShape::SF_TRIGGER_ENABLE, false);
    sphere->SetShapeFlag(ZrPhysicsShape::SF_TRIGGER_ON_ENTER, true);
    EXPECT_FALSE(sphere->IsShapeFlagSet(ZrPhysicsShape::SF_TRIGGER_ENABLE)) << "one trigger bit of three";
    sphere->SetShapeFlag(ZrPhysicsShape::SF_TRIGGER_ENABLE, true);
    EXPECT_EQ(sphere->GetDesc()->shapeFlags & 0x7u, 0x7u);
    EXPECT_TRUE(sphere->IsShapeFlagSet(ZrPhysicsShape::SF_TRIGGER_ENABLE));
    sphere->SetShapeFlag(ZrPhysicsShape::SF_TRIGGER_ENABLE, false);
    ZrTransform scaled;
    scaled.SetScale(3.0f);
    sphere->SetLocalTransform(scaled);
    EXPECT_EQ(sphere->GetLocalTransform().GetScale(), 1.0f);
    sphere->SetRadius(2.0f);

    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ball->SetTranslation(ZrVec3(0.0f, 0.0f, 2.5f));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    ASSERT_TRUE(sphere->GetNxShape());
    EXPECT_EQ(sphere->GetNxShape()->userData, sphere);
    EXPECT_EQ(ball->GetPhysicsShapeByName(ZrString8("Ball")), sphere);
    for (u32 frame = 0; frame < 240 && !ball->IsSleeping(); ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_NEAR(ball->GetTranslation().m_fZ, 2.0f, 0.01f) << "the radius set before creation is the created one";
    EXPECT_TRUE(scene->DetachPhysicsObject(ball.Get()));
    EXPECT_FALSE(sphere->GetNxShape());

    ZrPhysicsBoxShape* box = nullptr;
    for (u32 i = 0; i < scene->GetPhysicsObjectCount() && !box; ++i) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
        for (u32 s = 0; actor && s < actor->GetPhysicsShapeCount() && !box; ++s)
            box = ZrRttiKindCast<ZrPhysicsBoxShape>(actor->GetPhysicsShape(s));
    }
    ASSERT_TRUE(box);
    ZrVec3 centre, extents;
    ZrMat3 rotation;
    box->GetWorldObb(centre, extents, rotation);
    const ZrVec3 dimensions = box->GetDimensions();
    EXPECT_EQ(extents.m_fX, dimensions.m_fX);
    EXPECT_GT(dimensions.m_fX, 0.0f);
    ZrRefPtr<ZrPhysicsScene> unmade = ZrPhysicsScene::Create(Stadium(), false);
    ZrPhysicsShape* first = nullptr;
    for (u32 i = 0; i < unmade->GetPhysicsObjectCount() && !first; ++i) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(unmade->GetPhysicsObject(i));
        for (u32 s = 0; actor && s < actor->GetPhysicsShapeCount() && !first; ++s)
            if (ZrRttiKindCast<ZrPhysicsBoxShape>(actor->GetPhysicsShape(s)))
                first = actor->GetPhysicsShape(s);
    }
    ASSERT_TRUE(first);
    static_cast<ZrPhysicsBoxShape*>(first)->GetWorldObb(centre, extents, rotation);
    EXPECT_EQ(centre.m_fX, 0.0f) << "never created: centre 0";
    EXPECT_EQ(centre.m_fZ, 0.0f);
    EXPECT_EQ(rotation[0], 1.0f);
    EXPECT_EQ(rotation[1], 0.0f);
    EXPECT_EQ(rotation[8], 1.0f);
}

namespace
{
// A triangle-mesh ground of two triangles and a dynamic convex box of 1 m, both cooked at their actor's creation.
const char* const kMeshScene =
    "<NXUSTREAM2><NxuPhysicsCollection>"
    "<NxTriangleMeshDesc id=\"Ground\"><points>-20 -20 0 20 -20 0 20 20 0 -20 20 0</points>"
    "<triangles>0 1 2 0 2 3</triangles></NxTriangleMeshDesc>"
    "<NxConvexMeshDesc id=\"Box\"><points>-0.5 -0.5 -0.5 0.5 -0.5 -0.5 0.5 0.5 -0.5 -0.5 0.5 -0.5 "
    "-0.5 -0.5 0.5 0.5 -0.5 0.5 0.5 0.5 0.5 -0.5 0.5 0.5</points><triangles>0 1 2</triangles></NxConvexMeshDesc>"
    "<NxSceneDesc id=\"Meshes\"><gravity>0 0 -9.81</gravity>"
    "<NxMaterialDesc id=\"Dirt\" materialIndex=\"0\"><restitution>0.1</restitution><dynamicFriction>0.5</dynamicFriction><staticFriction>0.5</staticFriction></NxMaterialDesc>"
    "<NxActorDesc id=\"Ground\" name=\"Ground\" hasBody=\"false\"><NxTriangleMeshShapeDesc meshData=\"Ground\">"
    "<NxShapeDesc name=\"g\"/></NxTriangleMeshShapeDesc></NxActorDesc>"
    "<NxActorDesc id=\"Crate\" name=\"Crate\" hasBody=\"true\"><NxBodyDesc><mass>2</mass></NxBodyDesc>"
    "<NxConvexShapeDesc meshData=\"Box\"><NxShapeDesc name=\"c\"/></NxConvexShapeDesc></NxActorDesc>"
    "</NxSceneDesc></NxuPhysicsCollection></NXUSTREAM2>";
} // namespace

TEST_F(ZrPhysicsSceneTest, MeshShapesCookTheirMeshesAtEachCreationAndAConvexBoxRestsOnATriangleGround)
{
    const std::string text = kMeshScene;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> file = new ZrPhysXStream;
    ASSERT_TRUE(root && file->Load(root.Get())) << file->GetErrorText().CStr();
    ZrPhysXStreamScene* streamScene = file->GetScenes().begin()->second.Get();
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(streamScene, false);
    ASSERT_EQ(scene->GetPhysicsObjectCount(), 2u);
    ZrPhysicsActor* crate = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Crate")));
    ZrPhysicsActor* ground = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Ground")));
    ASSERT_TRUE(crate && ground);
    ZrPhysicsConvexShape* hull = ZrRttiKindCast<ZrPhysicsConvexShape>(crate->GetPhysicsShape(0));
    ZrPhysicsTriangleMeshShape* floor = ZrRttiKindCast<ZrPhysicsTriangleMeshShape>(ground->GetPhysicsShape(0));
    ASSERT_TRUE(hull && floor);
    crate->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));

    for (u32 round = 0; round < 2; ++round) {
        ASSERT_TRUE(scene->Initialize()) << round;
        ASSERT_TRUE(hull->GetMesh() && floor->GetMesh()) << "cooked again at each creation";
        EXPECT_EQ(static_cast<NxConvexShapeDesc*>(hull->GetDesc())->meshData, hull->GetMesh());
        EXPECT_EQ(hull->GetMesh()->GetVertexCount(), 8u);
        for (u32 frame = 0; frame < 300 && !crate->IsSleeping(); ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
        }
        EXPECT_TRUE(crate->IsSleeping()) << round;
        EXPECT_NEAR(crate->GetTranslation().m_fZ, 0.5f, 0.03f) << "resting on the ground, " << round;
        crate->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));
        ASSERT_TRUE(scene->Deinitialize());
        EXPECT_FALSE(hull->GetMesh());
        EXPECT_FALSE(static_cast<NxConvexShapeDesc*>(hull->GetDesc())->meshData) << "emptied by the release";
        EXPECT_FALSE(static_cast<NxTriangleMeshShapeDesc*>(floor->GetDesc())->meshData);
        crate->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));
    }
}

TEST_F(ZrPhysicsSceneTest, ABallDroppedOnATriangleMeshGroundRestsAtItsRadiusAndSleeps)
{
    // The mesh scene with the match ball beside the crate: 0.43 kg, radius 0.126, released at z = 1.
    std::string text = kMeshScene;
    const std::string ball = "<NxActorDesc id=\"Ball\" name=\"Ball\" hasBody=\"true\"><NxBodyDesc><mass>0.43</mass>"
                             "</NxBodyDesc><NxSphereShapeDesc radius=\"0.126\"><NxShapeDesc name=\"b\"/>"
                             "</NxSphereShapeDesc></NxActorDesc>";
    text.insert(text.find("</NxSceneDesc>"), ball);
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> file = new ZrPhysXStream;
    ASSERT_TRUE(root && file->Load(root.Get())) << file->GetErrorText().CStr();
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(file->GetScenes().begin()->second.Get(), false);
    auto* dropped = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Ball")));
    auto* crate = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Crate")));
    ASSERT_TRUE(dropped && crate);
    dropped->SetTranslation(ZrVec3(3.0f, 2.0f, 1.0f));
    crate->SetTranslation(ZrVec3(-3.0f, 0.0f, 0.5f));
    ASSERT_TRUE(scene->Initialize());
    for (u32 frame = 0; frame < 120; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_NEAR(dropped->GetTranslation().m_fZ, 0.126f, 0.005f) << "on the triangles, not through them";
    EXPECT_TRUE(dropped->IsSleeping());
}

TEST_F(ZrPhysicsSceneTest, CookedBytesNeedNoCookingAndEveryShapeMakesItsOwnMeshReadFromTheStart)
{
    // Without cooking, only the file that carries its hull cooked gets its actor.
    ZrPhysicsManager::Get()->GetCooking()->NxCloseCooking();
    ZrRefPtr<ZrPhysXStream> cooked = ZrLoadPhysicsTestFile(BTV_PHYSX_FIXTURES_DIR, "OneSceneCooked.xml");
    ZrRefPtr<ZrPhysXStream> plain = ZrLoadPhysicsTestFile(BTV_PHYSX_FIXTURES_DIR, "OneScene.xml");
    ZrPhysXStreamScene* cookedYard = cooked->FindScene(ZrString8("Yard"));
    ZrPhysXStreamScene* plainYard = plain->FindScene(ZrString8("Yard"));
    ASSERT_TRUE(cookedYard && plainYard);
    const auto hullOf = [](ZrPhysicsScene& scene) {
        auto* yard = static_cast<ZrPhysicsActor*>(scene.GetPhysicsObjectByName(ZrString8("Yard")));
        return yard ? ZrRttiKindCast<ZrPhysicsConvexShape>(yard->GetPhysicsShape(2)) : nullptr;
    };

    // Two shapes of the one cooked mesh: two meshes, the second read from the bytes' start again.
    ZrRefPtr<ZrPhysicsScene> first = ZrPhysicsScene::Create(cookedYard, false);
    ZrRefPtr<ZrPhysicsScene> second = ZrPhysicsScene::Create(cookedYard, false);
    ZrPhysicsConvexShape* hullA = hullOf(*first);
    ZrPhysicsConvexShape* hullB = hullOf(*second);
    ASSERT_TRUE(hullA && hullB && hullA != hullB);
    for (u32 round = 0; round < 2; ++round) {
        ASSERT_TRUE(first->Initialize()) << round;
        ASSERT_TRUE(second->Initialize()) << round;
        ASSERT_TRUE(hullA->GetMesh() && hullB->GetMesh()) << round;
        EXPECT_NE(hullA->GetMesh(), hullB->GetMesh()) << "one mesh per shape object";
        for (const ZrPhysicsConvexShape* hull : {hullA, hullB}) {
            EXPECT_EQ(hull->GetMesh()->GetVertexCount(), 8u) << round;
            EXPECT_EQ(hull->GetMesh()->GetTriangleCount(), 12u) << round;
            EXPECT_EQ(static_cast<const NxConvexShapeDesc*>(hull->GetDesc())->meshData, hull->GetMesh());
        }
        EXPECT_EQ(hullA->GetMesh()->GetMesh().points, hullB->GetMesh()->GetMesh().points);
        ASSERT_TRUE(first->Deinitialize());
        ASSERT_TRUE(second->Deinitialize());
        EXPECT_FALSE(hullA->GetMesh() || static_cast<NxConvexShapeDesc*>(hullA->GetDesc())->meshData);
    }
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot cook"), 0u);

    ZrRefPtr<ZrPhysicsScene> uncooked = ZrPhysicsScene::Create(plainYard, false);
    ZrPhysicsConvexShape* hull = hullOf(*uncooked);
    ASSERT_TRUE(hull);
    EXPECT_FALSE(uncooked->Initialize());
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot cook the NxConvexMesh instance of "), 1u);
    EXPECT_EQ(Logged(ZrLogger::ERROR, ": cooking not initialized"), 1u);
    EXPECT_FALSE(hull->GetMesh());
    auto* yard = static_cast<ZrPhysicsActor*>(uncooked->GetPhysicsObjectByName(ZrString8("Yard")));
    EXPECT_FALSE(yard->GetNxActor()) << "the actor is not created";
}

TEST_F(ZrPhysicsSceneTest, AFastBallWithContinuousCollisionBouncesOffAPostThatItPassesWithout)
{
    const auto shoot = [this](f32 threshold, f32 start) {
        ZrRefPtr<ZrPhysXStream> ballFile = LoadPhysicsFile("BallPhysics.xml");
        ZrPhysXStreamActor* streamBall = ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball"));
        streamBall->GetMutableBodyDesc()->CCDMotionThreshold = threshold;
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
        ZrRefPtr<ZrPhysicsActor> ball = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(), streamBall);
        // Along the west goal line at the height of a header, towards the post at +y.
        ball->SetTranslation(ZrVec3(-52.62f, start, 1.0f));
        ball->SetLinearVelocity(ZrVec3(0.0f, 40.0f, 0.0f));
        EXPECT_TRUE(scene->AttachPhysicsObject(ball.Get()));
        for (u32 frame = 0; frame < 18; ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
        }
        return ball->GetTranslation().m_fY;
    };
    // Starts over one step's travel: whether a discrete step lands inside the post depends on where it starts.
    u32 passed = 0;
    for (u32 i = 0; i < 8; ++i) {
        const f32 start = 0.3f + f32(i) * (40.0f / 60.0f) / 8.0f;
        EXPECT_LT(shoot(0.05f, start), 3.6f) << "bounced back off the post from " << start;
        passed += shoot(0.0f, start) > 4.0f;
    }
    EXPECT_GT(passed, 0u) << "without continuous collision it passes through from some starts";
}

TEST_F(ZrPhysicsSceneTest, TwoRunsOfTenSecondsGiveBitIdenticalPosesAndVelocities)
{
    const auto run = [this] {
        ZrRefPtr<ZrPhysXStream> ballFile = LoadPhysicsFile("BallPhysics.xml");
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
        ZrRefPtr<ZrPhysicsActor> ball = ZrPhysicsActor::CreateFromStream(
            ZrPhysicsActor::GetStaticRtti(), ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        ball->SetTranslation(ZrVec3(-30.0f, 2.0f, 0.126f));
        ball->SetLinearVelocity(ZrVec3(-21.0f, 4.5f, 6.0f));
        ball->SetAngularVelocity(ZrVec3(3.0f, -12.0f, 5.0f));
        EXPECT_TRUE(scene->AttachPhysicsObject(ball.Get()));
        std::vector<f32> trace;
        for (u32 frame = 1; frame <= 600; ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
            if (frame % 60 == 0) {
                const ZrVec3 p = ball->GetTranslation(), v = ball->GetLinearVelocity(), w = ball->GetAngularVelocity();
                trace.insert(trace.end(), {p.m_fX, p.m_fY, p.m_fZ, v.m_fX, v.m_fY, v.m_fZ, w.m_fX, w.m_fY, w.m_fZ});
            }
        }
        return trace;
    };
    const std::vector<f32> first = run();
    ASSERT_EQ(first.size(), 10u * 9u);
    EXPECT_NE(first[0], -30.0f) << "it moved";
    EXPECT_EQ(run(), first);
}

TEST_F(ZrPhysicsSceneTest, EveryShapeGetsAMaterialOfItsOwnAlsoWhenShapesShareTheFilesMaterial)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ASSERT_TRUE(scene);
    std::vector<ZrPhysicsShape*> shapes;
    for (u32 i = 0; i < scene->GetPhysicsObjectCount(); ++i) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
        for (u32 s = 0; actor && s < actor->GetPhysicsShapeCount(); ++s)
            shapes.push_back(actor->GetPhysicsShape(s));
    }
    ASSERT_GE(shapes.size(), 2u);
    std::set<u16> indices;
    for (ZrPhysicsShape* shape : shapes) {
        ASSERT_TRUE(shape->GetNxMaterial());
        EXPECT_TRUE(indices.insert(shape->GetNxMaterial()->GetMaterialIndex()).second) << "one material each";
        EXPECT_EQ(shape->GetNxShape()->GetMaterial(), shape->GetNxMaterial()->GetMaterialIndex());
        EXPECT_EQ(shape->GetNxMaterial()->GetDesc().restitution,
                  shape->GetStreamShape()->GetMaterial()->GetDesc()->restitution);
    }
    EXPECT_EQ(shapes[0]->GetStreamShape()->GetMaterial(), shapes[1]->GetStreamShape()->GetMaterial())
        << "the file's shapes share a material";
    ASSERT_TRUE(scene->Deinitialize());
    EXPECT_FALSE(shapes[0]->GetNxMaterial()) << "released with the actor";
    ASSERT_TRUE(scene->Initialize()) << "and made again";
    EXPECT_TRUE(shapes[0]->GetNxMaterial());
}

namespace
{
// Ten seconds of a struck ball in a stadium scene of its own: poses and velocities each second.
std::vector<f32> StrikeAndTrace(ZrPhysicsScene& scene, ZrPhysicsActor& ball, u32 frames)
{
    std::vector<f32> trace;
    for (u32 frame = 1; frame <= frames; ++frame) {
        scene.Simulate(1.0f / 60.0f);
        scene.FetchResults();
        if (frame % 60 == 0) {
            const ZrVec3 p = ball.GetTranslation(), v = ball.GetLinearVelocity(), w = ball.GetAngularVelocity();
            trace.insert(trace.end(), {p.m_fX, p.m_fY, p.m_fZ, v.m_fX, v.m_fY, v.m_fZ, w.m_fX, w.m_fY, w.m_fZ});
        }
    }
    return trace;
}
} // namespace

TEST_F(ZrPhysicsSceneTest, TwoScenesSteppedAtOnceOnTwoThreadsEqualEachSteppedAlone)
{
    // Two stadiums, each with its own ball struck its own way; made on this thread under the SDK lock.
    ZrRefPtr<ZrPhysXStream> ballFiles[2] = {LoadPhysicsFile("BallPhysics.xml"), LoadPhysicsFile("BallPhysics.xml")};
    const auto make = [&](u32 which, ZrRefPtr<ZrPhysicsActor>& ball) {
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
        ball = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(),
                                                ballFiles[which]->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        ball->SetTranslation(ZrVec3(which ? 20.0f : -30.0f, 2.0f, 0.126f));
        ball->SetLinearVelocity(which ? ZrVec3(18.0f, -3.0f, 9.0f) : ZrVec3(-21.0f, 4.5f, 6.0f));
        ball->SetAngularVelocity(ZrVec3(3.0f, -12.0f, which ? -4.0f : 5.0f));
        EXPECT_TRUE(scene->AttachPhysicsObject(ball.Get()));
        return scene;
    };
    constexpr u32 FRAMES = 600;
    std::vector<f32> alone[2];
    for (u32 which = 0; which < 2; ++which) {
        ZrRefPtr<ZrPhysicsActor> ball;
        ZrRefPtr<ZrPhysicsScene> scene = make(which, ball);
        alone[which] = StrikeAndTrace(*scene, *ball, FRAMES);
        ASSERT_TRUE(scene->Deinitialize());
    }
    ASSERT_NE(alone[0], alone[1]);

    ZrRefPtr<ZrPhysicsActor> balls[2];
    ZrRefPtr<ZrPhysicsScene> scenes[2] = {make(0, balls[0]), make(1, balls[1])};
    std::vector<f32> together[2];
    // The worker steps under a shared slot, as the trajectory simulation does.
    std::thread worker([&] {
        ZrPhysicsManager::Get()->LockSdkShared();
        together[1] = StrikeAndTrace(*scenes[1], *balls[1], FRAMES);
        ZrPhysicsManager::Get()->UnlockSdkShared();
    });
    together[0] = StrikeAndTrace(*scenes[0], *balls[0], FRAMES);
    worker.join();
    EXPECT_EQ(together[0], alone[0]);
    EXPECT_EQ(together[1], alone[1]);
    for (ZrRefPtr<ZrPhysicsScene>& scene : scenes)
        EXPECT_TRUE(scene->Deinitialize());
}

TEST_F(ZrPhysicsSceneTest, AWorkerHoldingASharedSlotBlocksASceneCreationUntilItLetsGo)
{
    ZrPhysicsActor* ball = nullptr;
    ZrRefPtr<ZrPhysicsScene> simulation = BallWorld(&ball);
    ASSERT_TRUE(simulation->Initialize());
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    const u32 slots = manager->GetFreeSdkSlots();
    ZrRefPtr<ZrPhysicsScene> level = ZrPhysicsScene::Create(Stadium(), false);

    std::atomic<bool> holding{false}, release{false}, created{false};
    std::thread worker([&] {
        manager->LockSdkShared();
        holding = true;
        while (!release)
            std::this_thread::yield();
        // Still its own: the worker steps while the creator waits.
        simulation->Simulate(1.0f / 60.0f);
        simulation->FetchResults();
        EXPECT_FALSE(created.load());
        manager->UnlockSdkShared();
    });
    while (!holding)
        std::this_thread::yield();
    std::thread creator([&] {
        EXPECT_TRUE(level->Initialize());
        created = true;
    });
    // The creator has taken every other slot and waits for the worker's.
    while (manager->GetFreeSdkSlots() != 0)
        std::this_thread::yield();
    EXPECT_FALSE(created.load());
    release = true;
    worker.join();
    creator.join();
    EXPECT_TRUE(created.load());
    EXPECT_TRUE(level->IsInitialized());
    EXPECT_EQ(manager->GetFreeSdkSlots(), slots);
    EXPECT_TRUE(level->Deinitialize());
    EXPECT_TRUE(simulation->Deinitialize());
}

namespace
{
std::string GeneratedText(const char* name)
{
    std::ifstream file(std::string(BTV_PHYSICS_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Records the last error, as a level's load does.
class RecordingContext : public ZrErrorContext
{
};
} // namespace

TEST_F(ZrPhysicsHandlerTest, ADescriptorNamesTheFilesActorAndItsTargetAndStartsTheActorOverIt)
{
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"BallPhysics.xml", GeneratedText("BallPhysics.xml"));

    // Read from a level document: the required "nxu" child and the optional "target".
    files.Set(u"level.xml", "<stream><object class=\"ZrPhysicsActor\" name=\"Kicked\"><nxu path=\"Physics/BallPhysics.xml\" "
                            "scene=\"Ball\" object=\"Ball\"/><target entity=\"Keeper\" is_destination=\"true\"/>"
                            "</object><object class=\"ZrEntity\" name=\"Keeper\"><scene_object "
                            "class=\"ZrSceneObject\"/></object></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"level.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrObject* loaded = stream.GetScene()->FindObjectByName(ZrString8("Kicked"));
    ASSERT_TRUE(loaded);
    ZrPhysicsActor* kicked = ZrRttiKindCast<ZrPhysicsActor>(loaded);
    ASSERT_TRUE(kicked);
    EXPECT_TRUE(kicked->GetStreamActor()) << "bound to the file's actor";
    EXPECT_EQ(kicked->GetPhysicsShapeCount(), 1u);
    EXPECT_TRUE(kicked->IsDestination());
    EXPECT_FALSE(kicked->IsSource());
    ZrRefPtr<ZrDescriptor> base = stream.GetScene()->GetDescriptor(kicked);
    ASSERT_TRUE(base);
    const auto* read = static_cast<const ZrPhysicsActor::Descriptor*>(base.Get());
    EXPECT_STREQ(read->GetNxuSceneId().CStr(), "Ball");
    EXPECT_STREQ(read->GetTargetEntity().CStr(), "Keeper");
    EXPECT_TRUE(read->m_strTargetEntityNode.IsEmpty());
    // The level linked the target by name: its scene object's root node, held by its objects component.
    ZrEntity* linked = ZrEntity::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("Keeper")));
    ASSERT_TRUE(linked);
    EXPECT_EQ(kicked->GetTargetEntity(), linked);
    EXPECT_EQ(kicked->GetTargetSceneGraphNode(), linked->GetSceneGraphRoot());
    ASSERT_TRUE(ZrPhysicsObjectsComponent::FindIn(linked));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(linked)->GetPhysicsObject(0), kicked);
    ASSERT_TRUE(kicked->SetTargetEntity(nullptr, nullptr));

    // A missing "nxu" fails the load.
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"bare.xml", "<stream><object class=\"ZrPhysicsActor\" name=\"Bare\"/></stream>");
    ZrGameStream bare;
    EXPECT_FALSE(bare.Load(ZrPath(u"bare.xml"), false));

    // StreamInit's own errors go into the context: no file, no scene, no actor.
    const struct
    {
        const char16_t* m_pPath;
        const char* m_pScene;
        const char* m_pObject;
        const char* m_pError;
    } refused[] = {
        {u"Physics/NoSuch.xml", "Ball", "Ball", "Cannot read the physics file Physics"},
        {u"Physics/BallPhysics.xml", "Pitch", "Ball", "Cannot find a \"Pitch\" scene in Physics"},
        {u"Physics/BallPhysics.xml", "Ball", "Boot", "Cannot find a \"Boot\" actor in Physics"},
    };
    for (const auto& k : refused) {
        ZrRefPtr<ZrPhysicsActor::Descriptor> descriptor(new ZrPhysicsActor::Descriptor);
        descriptor->SetNxuStreamPath(ZrPath(k.m_pPath));
        descriptor->SetNxuSceneId(ZrString8(k.m_pScene));
        descriptor->SetNxuObjectId(ZrString8(k.m_pObject));
        ZrRefPtr<ZrPhysicsActor> actor(new ZrPhysicsActor);
        RecordingContext context;
        EXPECT_FALSE(actor->StreamInit(descriptor.Get(), &context)) << k.m_pError;
        EXPECT_EQ(std::string(context.GetErrorText().CStr()).rfind(k.m_pError, 0), 0u) << context.GetErrorText().CStr();
        EXPECT_FALSE(actor->GetStreamActor());
    }

    // The link's end: the named node of the entity, or its root node; a missing node is refused with its line.
    ZrRefPtr<ZrEntity> keeper(new ZrEntity);
    ASSERT_TRUE(keeper->SetSceneObject(SceneObjectWith({"Hand"}).Get()));
    EXPECT_TRUE(kicked->LinkTargetEntity(keeper.Get(), ZrString8()));
    EXPECT_EQ(kicked->GetTargetSceneGraphNode(), keeper->GetSceneGraphRoot());
    EXPECT_TRUE(kicked->LinkTargetEntity(keeper.Get(), ZrString8("Hand")));
    EXPECT_EQ(kicked->GetTargetSceneGraphNode(), keeper->GetSceneGraphNode(ZrString8("Hand")));
    EXPECT_FALSE(kicked->LinkTargetEntity(keeper.Get(), ZrString8("Knee")));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot find the \"Knee\" node in ZrEntity-"), 1u);
    EXPECT_FALSE(kicked->LinkTargetEntity(kicked, ZrString8())) << "not an entity";
    ASSERT_TRUE(kicked->SetTargetEntity(nullptr, nullptr));

    // Saved: "nxu" and the "target" with its entity; node and flags only beside a named node.
    ZrRefPtr<ZrPhysicsActor::Descriptor> descriptor(new ZrPhysicsActor::Descriptor);
    descriptor->SetNxuStreamPath(ZrPath(u"Physics/BallPhysics.xml"));
    descriptor->SetNxuSceneId(ZrString8("Ball"));
    descriptor->SetNxuObjectId(ZrString8("Ball"));
    descriptor->SetTargetEntity(ZrString8("Keeper"));
    ZrGameStream saver;
    ZrRefPtr<ZrXmlNode> element = ZrXmlNode::CreateNode(nullptr, ZrString16(u"object"));
    saver.PushSaveNode(element.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    ZrXmlNode* nxu = element->FindChild(ZrString16(u"nxu"));
    ASSERT_TRUE(nxu);
    EXPECT_TRUE(nxu->HasAttribute(ZrString16(u"scene")));
    ZrXmlNode* target = element->FindChild(ZrString16(u"target"));
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->HasAttribute(ZrString16(u"entity")));
    EXPECT_FALSE(target->HasAttribute(ZrString16(u"is_source"))) << "no node named";
    descriptor->SetTargetEntity(ZrString8());
    ZrRefPtr<ZrXmlNode> untargeted = ZrXmlNode::CreateNode(nullptr, ZrString16(u"object"));
    saver.PushSaveNode(untargeted.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    EXPECT_FALSE(untargeted->FindChild(ZrString16(u"target")));
    ZrXmlDocManager::GetInstance()->FlushCache();
}

namespace
{
struct ContactTrace
{
    u32 m_uRecords = 0, m_uStarts = 0, m_uFrameRecords = 0;
    ZrPhysicsActor* m_pBall = nullptr;
    ZrVec3 m_vLastNormalForce;
    ZrVec3 m_vLastPatchNormal;
    f32 m_fLastSeparation = 1.0f;
    bool m_bBallInvolved = true, m_bShapesNamed = true;
};

void TraceContact(void* object, void*, void* record)
{
    ContactTrace& trace = *static_cast<ContactTrace*>(object);
    const auto* pair = static_cast<const ZrPhysicsContactPair*>(record);
    ++trace.m_uRecords;
    ++trace.m_uFrameRecords;
    trace.m_uStarts += pair->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH);
    trace.m_bBallInvolved = trace.m_bBallInvolved && pair->IsActorInvolved(trace.m_pBall) &&
                            pair->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH);
    trace.m_vLastNormalForce = pair->GetTotalNormalForce();
    const auto* shapes = pair->GetShapePair(0);
    if (!shapes || !shapes->GetPatch(0) || !shapes->GetPatch(0)->GetPoint(0)) {
        trace.m_bShapesNamed = false;
        return;
    }
    trace.m_bShapesNamed = trace.m_bShapesNamed && shapes->GetShape0() && shapes->GetShape1() &&
                           (shapes->GetShape0()->GetPhysicsActor() == trace.m_pBall ||
                            shapes->GetShape1()->GetPhysicsActor() == trace.m_pBall);
    trace.m_vLastPatchNormal = shapes->GetPatch(0)->GetNormal();
    trace.m_fLastSeparation = shapes->GetPatch(0)->GetPoint(0)->GetSeparation();
}
} // namespace

TEST_F(ZrPhysicsSceneTest, ABouncingBallReportsItsTouchesWithTheGroundAsContactPairs)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ASSERT_TRUE(scene);
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetTranslation(ZrVec3(10.0f, -5.0f, 1.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    ContactTrace trace;
    trace.m_pBall = ball.Get();
    scene->GetContactDelegates().Add(ZrDelegate(&trace, &TraceContact));
    u32 firstTouch = 0, lastFrame = 0;
    for (u32 frame = 1; frame <= 240; ++frame) {
        trace.m_uFrameRecords = 0;
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
        EXPECT_LE(trace.m_uFrameRecords, 1u) << "one pair: the ball and the ground";
        if (trace.m_uFrameRecords && !firstTouch)
            firstTouch = frame;
        lastFrame = trace.m_uFrameRecords ? frame : lastFrame;
    }
    // Falling 0.874 m takes about 0.42 s: no contact before, then touches with a new start at each landing.
    EXPECT_GT(firstTouch, 20u);
    EXPECT_LT(firstTouch, 30u);
    EXPECT_GE(trace.m_uStarts, 2u) << "it bounced";
    EXPECT_LT(trace.m_uStarts, trace.m_uRecords) << "touching on, without a new start";
    EXPECT_TRUE(trace.m_bBallInvolved);
    EXPECT_TRUE(trace.m_bShapesNamed);
    EXPECT_EQ(lastFrame, 240u) << "resting on the ground it still touches";
    EXPECT_LE(trace.m_fLastSeparation, 0.0f);
    EXPECT_NEAR(std::fabs(trace.m_vLastPatchNormal.m_fZ), 1.0f, 1e-3f) << "the ground's normal";
    EXPECT_NEAR(std::fabs(trace.m_vLastNormalForce.m_fZ), 0.43f * 9.81f, 0.1f * 0.43f * 9.81f) << "its weight";
    scene->GetContactDelegates().Remove(ZrDelegate(&trace, &TraceContact));
}

namespace
{
// A floor box (group 2, mask bits0 1) and a ball above it (group 1, mask bits0 2), with the scene's extra elements.
std::string GateScene(const std::string& extra, bool filter)
{
    return std::string("<NXUSTREAM2><NxuPhysicsCollection><NxSceneDesc id=\"Gates\" hasFilter=\"") +
           (filter ? "true" : "false") + "\"><gravity>0 0 -9.81</gravity>" + extra +
           "<NxMaterialDesc id=\"M\" materialIndex=\"0\"/>"
           "<NxActorDesc id=\"Floor\" name=\"Floor\" hasBody=\"false\"><NxBoxShapeDesc dimensions=\"5 5 0.5\">"
           "<NxShapeDesc name=\"f\"><group>2</group><NxGroupsMask id=\"groupsMask\" bits0=\"1\"/></NxShapeDesc>"
           "</NxBoxShapeDesc></NxActorDesc>"
           "<NxActorDesc id=\"Ball\" name=\"Ball\" hasBody=\"true\"><NxBodyDesc><mass>1</mass></NxBodyDesc>"
           "<NxSphereShapeDesc radius=\"0.2\"><NxShapeDesc name=\"b\"><group>1</group>"
           "<NxGroupsMask id=\"groupsMask\" bits0=\"2\"/></NxShapeDesc></NxSphereShapeDesc></NxActorDesc>"
           "</NxSceneDesc></NxuPhysicsCollection></NXUSTREAM2>";
}
} // namespace

TEST_F(ZrPhysicsSceneTest, GroupPairsAndTheGroupsMaskFilterDecideWhetherTheBallMeetsTheFloor)
{
    const std::string allOnes = "<NxGroupsMask id=\"groupMask0\" bits0=\"4294967295\"/>"
                                "<NxGroupsMask id=\"groupMask1\" bits0=\"4294967295\"/>";
    const struct
    {
        const char* m_pCase;
        std::string m_strExtra;
        bool m_bFilter, m_bMeets;
    } cases[] = {
        {"nothing set", "", false, true},
        {"the group pair disabled", "<NxCollisionGroupPair group0=\"1\" group1=\"2\" enable=\"false\"/>", false, false},
        {"the group pair enabled", "<NxCollisionGroupPair group0=\"2\" group1=\"1\" enable=\"true\"/>", false, true},
        {"the filter's defaults", "", true, true},
        // (1 AND ~0) AND (2 AND ~0) is 0: it meets the floor exactly when the bool is false.
        {"masks apart, bool true", allOnes + "<filterBool>true</filterBool>", true, false},
        {"masks apart, bool false", allOnes + "<filterBool>false</filterBool>", true, true},
        {"masks joined by OR, bool true", allOnes + "<filterBool>true</filterBool><filterOp2>NX_FILTEROP_OR</filterOp2>",
         true, true},
    };
    for (const auto& k : cases) {
        const std::string text = GateScene(k.m_strExtra, k.m_bFilter);
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        ZrRefPtr<ZrPhysXStream> file = new ZrPhysXStream;
        ASSERT_TRUE(root && file->Load(root.Get())) << k.m_pCase << ": " << file->GetErrorText().CStr();
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(file->FindScene(ZrString8("Gates")), false);
        ASSERT_TRUE(scene) << k.m_pCase;
        auto* ball = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Ball")));
        ASSERT_TRUE(ball) << k.m_pCase;
        ball->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));
        ASSERT_TRUE(scene->Initialize()) << k.m_pCase;
        for (u32 frame = 0; frame < 120; ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
        }
        if (k.m_bMeets)
            EXPECT_NEAR(ball->GetTranslation().m_fZ, 0.7f, 0.02f) << k.m_pCase << ": it rests on the floor";
        else
            EXPECT_LT(ball->GetTranslation().m_fZ, -2.0f) << k.m_pCase << ": it falls through";
        EXPECT_TRUE(scene->Deinitialize());
    }
}

TEST_F(ZrPhysicsSceneTest, AfterCreationAShapesRadiusFlagsAndSkinGoToItsSdkShapeAndLeaveTheFileAsItWas)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetTranslation(ZrVec3(10.0f, 5.0f, 1.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(ball.Get()));
    auto* sphere = ZrRttiKindCast<ZrPhysicsSphereShape>(ball->GetPhysicsShape(0));
    ASSERT_TRUE(sphere && sphere->GetNxShape());
    const f32 fileRadius = static_cast<const NxSphereShapeDesc*>(sphere->GetDesc())->radius;
    const u32 fileFlags = sphere->GetDesc()->shapeFlags;

    sphere->SetRadius(0.3f);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.3f);
    EXPECT_EQ(static_cast<const NxSphereShapeDesc*>(sphere->GetDesc())->radius, fileRadius);
    for (u32 frame = 0; frame < 600 && !ball->IsSleeping(); ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_NEAR(ball->GetTranslation().m_fZ, 0.3f, 0.01f) << "it rests on its new radius";

    EXPECT_FALSE(sphere->IsShapeFlagSet(ZrPhysicsShape::SF_DISABLE_COLLISION));
    sphere->SetShapeFlag(ZrPhysicsShape::SF_DISABLE_COLLISION, true);
    EXPECT_TRUE(sphere->IsShapeFlagSet(ZrPhysicsShape::SF_DISABLE_COLLISION));
    EXPECT_EQ(sphere->GetDesc()->shapeFlags, fileFlags);
    ball->WakeUp();
    for (u32 frame = 0; frame < 60; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_LT(ball->GetTranslation().m_fZ, -1.0f) << "a shape that no longer collides falls through the ground";

    ZrPhysicsActor* posts = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Posts01")));
    ASSERT_TRUE(posts);
    ZrPhysicsShape* box = posts->GetPhysicsShapeByRtti(ZrPhysicsBoxShape::GetStaticRtti());
    ASSERT_TRUE(box && box->GetNxShape());
    const f32 fileSkin = box->GetDesc()->skinWidth;
    box->SetSkinWidth(0.002f);
    EXPECT_FLOAT_EQ(box->GetSkinWidth(), 0.002f);
    EXPECT_EQ(box->GetDesc()->skinWidth, fileSkin);
    // A box's new size reaches its SDK shape and its description both: it survives the next creation.
    auto* sized = static_cast<ZrPhysicsBoxShape*>(box);
    ZrVec3 low, high;
    ASSERT_TRUE(sized->GetWorldExtents(low, high));
    const f32 before = high.m_fZ - low.m_fZ;
    const ZrVec3 was = sized->GetDimensions();
    const ZrVec3 grown(2.0f * was.m_fX, 2.0f * was.m_fY, 2.0f * was.m_fZ);
    sized->SetDimensions(grown);
    EXPECT_NEAR(sized->GetDimensions().m_fZ, grown.m_fZ, 1e-5f);
    ASSERT_TRUE(sized->GetWorldExtents(low, high));
    EXPECT_GT(high.m_fZ - low.m_fZ, before * 1.5f);
    EXPECT_TRUE(scene->Deinitialize());
    EXPECT_EQ(sphere->GetRadius(), fileRadius) << "made again, it is the file's";
    EXPECT_EQ(sized->GetDimensions().m_fZ, grown.m_fZ) << "the box's edit stays in its description";
}

TEST_F(ZrPhysicsSceneTest, AShapeWithACcdSkeletonMakesItsOwnAtEachCreationOrRefusesItsActor)
{
    const auto sceneWith = [](const std::string& skeleton) {
        return "<NXUSTREAM2><NxuPhysicsCollection><NxCCDSkeletonDesc id=\"Core\"><NxSimpleTriangleMesh>" + skeleton +
               "</NxSimpleTriangleMesh></NxCCDSkeletonDesc><NxSceneDesc id=\"S\"><gravity>0 0 -9.81</gravity>"
               "<NxMaterialDesc id=\"M\" materialIndex=\"0\"/><NxActorDesc id=\"Ball\" name=\"Ball\" hasBody=\"true\">"
               "<NxBodyDesc><mass>1</mass><CCDMotionThreshold>0.05</CCDMotionThreshold></NxBodyDesc>"
               "<NxSphereShapeDesc radius=\"0.2\"><NxShapeDesc name=\"b\"><CCDSkeleton>Core</CCDSkeleton>"
               "</NxShapeDesc></NxSphereShapeDesc></NxActorDesc></NxSceneDesc></NxuPhysicsCollection></NXUSTREAM2>";
    };
    const struct
    {
        const char* m_pCase;
        std::string m_strSkeleton;
        bool m_bMade;
    } cases[] = {
        {"a tetrahedron", "<points>0 0 0 0.1 0 0 0 0.1 0 0 0 0.1</points><triangles>0 1 2 0 1 3 0 2 3 1 2 3</triangles>",
         true},
        {"no triangles", "<points>0 0 0 0.1 0 0 0 0.1 0</points><triangles></triangles>", false},
    };
    for (const auto& k : cases) {
        const std::string text = sceneWith(k.m_strSkeleton);
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        ZrRefPtr<ZrPhysXStream> file = new ZrPhysXStream;
        ASSERT_TRUE(root && file->Load(root.Get())) << k.m_pCase << ": " << file->GetErrorText().CStr();
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(file->FindScene(ZrString8("S")), false);
        auto* ball = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Ball")));
        ASSERT_TRUE(ball) << k.m_pCase;
        ZrPhysicsShape* shape = ball->GetPhysicsShape(0);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(scene->Initialize(), k.m_bMade) << k.m_pCase;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Cannot create a CCD skeleton for"), k.m_bMade ? 0u : 1u)
            << k.m_pCase;
        if (k.m_bMade) {
            ASSERT_TRUE(shape->GetCcdSkeleton());
            EXPECT_EQ(shape->GetDesc()->ccdSkeleton, shape->GetCcdSkeleton());
            EXPECT_EQ(shape->GetCcdSkeleton()->GetVertexCount(), 4u);
        } else
            EXPECT_FALSE(ball->GetNxActor()) << "the actor is not made";
        EXPECT_TRUE(scene->Deinitialize());
        EXPECT_FALSE(shape->GetCcdSkeleton()) << "released with the actor";
        EXPECT_EQ(shape->GetDesc()->ccdSkeleton, nullptr);
    }
}

TEST_F(ZrPhysicsSceneTest, ACapsulesSizeAPlaneAndALocalPoseSetAfterCreationChangeWhatTheBallMeets)
{
    // A weightless ball at rest beside the left post (radius 0.06, upright, its cap centres 1.22 m from its middle
    // at z 1.22): it moves only when a remade shape reaches it.
    const auto run = [](ZrPhysicsScene& scene, u32 frames) {
        for (u32 frame = 0; frame < frames; ++frame) {
            scene.Simulate(1.0f / 60.0f);
            scene.FetchResults();
        }
    };
    const auto floating = [this](ZrPhysicsScene& scene, const ZrVec3& at) {
        ZrRefPtr<ZrPhysicsActor> ball = NewBall();
        ball->SetBodyFlag(ZrPhysicsActor::BF_DISABLE_GRAVITY, true);
        ball->SetTranslation(at);
        EXPECT_TRUE(scene.AttachPhysicsObject(ball.Get()));
        return ball;
    };
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), true);
    ZrPhysicsActor* posts = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Posts01")));
    ASSERT_TRUE(posts);
    auto* post = ZrRttiKindCast<ZrPhysicsCapsuleShape>(posts->GetPhysicsShapeByName(ZrString8("Posts01_PostLeft")));
    ASSERT_TRUE(post && post->GetNxShape());
    const ZrVec3 centre = post->GetLocalTranslation();
    const f32 fileRadius = static_cast<const NxCapsuleShapeDesc*>(post->GetStreamShape()->GetDesc())->radius;

    // Beside it, 0.3 m from its axis: clear of a 0.06 m post, inside a 0.3 m one, pushed away along -y.
    ZrRefPtr<ZrPhysicsActor> beside = floating(*scene, ZrVec3(centre.m_fX, centre.m_fY - 0.3f, 1.0f));
    run(*scene, 30);
    EXPECT_EQ(beside->GetTranslation().m_fY, centre.m_fY - 0.3f) << "clear of the post as the file makes it";
    post->SetRadius(0.3f);
    EXPECT_FLOAT_EQ(post->GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(post->GetHeight(), 2.44f) << "the height kept";
    EXPECT_EQ(static_cast<const NxCapsuleShapeDesc*>(post->GetStreamShape()->GetDesc())->radius, fileRadius);
    run(*scene, 30);
    EXPECT_LT(beside->GetTranslation().m_fY, centre.m_fY - 0.3f - 0.05f) << "the wider post pushes it away";
    EXPECT_FLOAT_EQ(beside->GetTranslation().m_fX, centre.m_fX);

    // Above its top cap (centre at 2.44): clear at 3.0 m, reached by a post 1 m taller (cap centre at 2.94).
    post->SetDimensions(0.06f, 2.44f);
    ZrRefPtr<ZrPhysicsActor> above = floating(*scene, ZrVec3(centre.m_fX, centre.m_fY, 3.0f));
    run(*scene, 30);
    EXPECT_EQ(above->GetTranslation().m_fZ, 3.0f);
    post->SetHeight(3.44f);
    EXPECT_FLOAT_EQ(post->GetHeight(), 3.44f);
    run(*scene, 30);
    EXPECT_GT(above->GetTranslation().m_fZ, 3.05f) << "the taller post pushes it up";

    // A local pose moves the post's body: 0.2 m towards -y puts the post 0.1 m from a ball it did not touch.
    post->SetDimensions(0.06f, 2.44f);
    ZrRefPtr<ZrPhysicsActor> near = floating(*scene, ZrVec3(centre.m_fX, centre.m_fY - 0.3f, 0.6f));
    run(*scene, 30);
    EXPECT_EQ(near->GetTranslation().m_fY, centre.m_fY - 0.3f);
    post->SetLocalTranslation(ZrVec3(centre.m_fX, centre.m_fY - 0.2f, centre.m_fZ));
    EXPECT_FLOAT_EQ(post->GetLocalTranslation().m_fY, centre.m_fY - 0.2f);
    EXPECT_FLOAT_EQ(post->GetStreamShape()->GetDesc()->localPose.t.y, centre.m_fY) << "the file's as it was";
    run(*scene, 30);
    EXPECT_LT(near->GetTranslation().m_fY, centre.m_fY - 0.3f - 0.05f) << "the moved post pushes it away";

    // The ground raised by a metre: a falling ball rests on it.
    ZrPhysicsActor* pitch = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Pitch")));
    auto* ground = ZrRttiKindCast<ZrPhysicsPlaneShape>(pitch->GetPhysicsShape(0));
    ASSERT_TRUE(ground && ground->GetNxShape());
    ground->SetPlane(ZrPlane(ZrVec3(0.0f, 0.0f, 1.0f), 1.0f));
    EXPECT_FLOAT_EQ(ground->GetPlane().m_fConstant, 1.0f);
    ZrRefPtr<ZrPhysicsActor> dropped = NewBall();
    dropped->SetTranslation(ZrVec3(10.0f, 5.0f, 2.0f));
    ASSERT_TRUE(scene->AttachPhysicsObject(dropped.Get()));
    run(*scene, 240);
    const f32 ballRadius = ZrRttiKindCast<ZrPhysicsSphereShape>(dropped->GetPhysicsShape(0))->GetRadius();
    EXPECT_NEAR(dropped->GetTranslation().m_fZ, 1.0f + ballRadius, 0.005f) << "on the raised ground";

    // A dynamic body's single shape moved off its origin: the body is a compound now, its mass and velocity kept,
    // and it rests with its origin half a metre below where the sphere stands.
    const f32 mass = dropped->GetMass();
    auto* sphere = ZrRttiKindCast<ZrPhysicsSphereShape>(dropped->GetPhysicsShape(0));
    dropped->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 1.0f));
    sphere->SetLocalTranslation(ZrVec3(0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(dropped->GetMass(), mass);
    EXPECT_FLOAT_EQ(dropped->GetLinearVelocity().m_fZ, 1.0f);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), ballRadius) << "the same volume under the new pose";
    run(*scene, 240);
    EXPECT_NEAR(dropped->GetTranslation().m_fZ, 0.5f + ballRadius, 0.005f);
    ZrVec3 low, high;
    ASSERT_TRUE(sphere->GetWorldExtents(low, high));
    EXPECT_NEAR(0.5f * (low.m_fZ + high.m_fZ), 1.0f + ballRadius, 0.01f) << "the sphere itself stands on the ground";
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot set"), 0u);
}

namespace
{
// A script's call: the first class up from the object's own that has the method, with its thunk.
bool CallScript(ZrObject* object, const char* method, ZrRttiArg* args, u32 count, ZrRttiArg* result)
{
    for (const ZrRttiGenericClass* type = object->GetRtti(); type; type = type->GetParent()) {
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method);
        if (index < 0)
            continue;
        const ZrRttiFunction& function = type->m_pMethods[index];
        if (function.m_uArgCount != count)
            return false;
        ZrRttiArg ignored;
        function.m_pThunk(result ? result : &ignored, ZrRttiClass::Convert(object, ZrObject::GetStaticRtti(), type),
                          args);
        return true;
    }
    return false;
}

i64 ConstantValue(ZrRttiGenericType* type, const char* name)
{
    auto* enumeration = static_cast<ZrRttiEnumeratorType*>(type);
    const i32 index = enumeration->FindEnumeratorConstantIndexByName(name);
    EXPECT_GE(index, 0) << name;
    if (index < 0)
        return -1;
    ZrRttiArg value;
    enumeration->GetEnumeratorConstantValue(u32(index), &value);
    return ZrRttiArg::GetIntegerValue(&value);
}
} // namespace

TEST_F(ZrPhysicsSceneTest, ScriptsReachTheScenesActorsAndShapesMethodsAndTheirFlagConstants)
{
    const struct
    {
        const char* m_pClass;
        std::vector<const char*> m_kMethods;
    } surfaces[] = {
        {"ZrPhysicsScene",
         {"GetUpdateTimings", "SetUpdateTimings", "AttachPhysicsObject", "DetachPhysicsObject",
          "DetachAllPhysicsObjects", "GetPhysicsObjectByRtti", "GetPhysicsObjectByName", "GetPhysicsObjectByTag",
          "IsDebugRenderEnabled", "SetDebugRenderEnabled"}},
        {"ZrPhysicsObject", {"GetPhysicsScene"}},
        {"ZrPhysicsActor",
         {"GetGroup", "SetGroup", "IsActorFlagSet", "SetActorFlag", "IsBodyFlagSet", "SetBodyFlag", "IsDynamic",
          "GetMass", "SetMass", "GetTransform", "SetTransform", "GetTranslation", "SetTranslation", "GetRotation",
          "SetRotation", "GetRotationQuat", "SetRotationQuat", "GetLinearVelocity", "GetAngularVelocity",
          "SetLinearVelocity", "SetAngularVelocity", "GetMaxAngularVelocity", "GetLinearDamping",
          "GetAngularDamping", "SetMaxAngularVelocity", "SetLinearDamping", "SetAngularDamping",
          "GetLinearMomentum", "GetAngularMomentum", "SetLinearMomentum", "SetAngularMomentum", "AddForceAtPos",
          "AddForceAtLocalPos", "AddLocalForceAtLocalPos", "AddForce", "AddLocalForce", "AddTorque",
          "AddLocalTorque", "IsGroupSleeping", "IsSleeping", "WakeUp", "PutToSleep", "GetPhysicsShapeByRtti",
          "GetPhysicsShapeByName", "GetPhysicsShapeByTag", "GetTargetEntity", "GetTargetSceneGraphNode",
          "SetTargetEntity", "IsSource", "SetSource", "IsDestination", "SetDestination", "GetTransformHandler"}},
        {"ZrPhysicsActor::Descriptor",
         {"GetTargetEntity", "SetTargetEntity", "GetTargetEntityNode", "SetTargetEntityNode", "IsSource",
          "SetSource", "IsDestination", "SetDestination"}},
        {"ZrPhysicsShape",
         {"GetPhysicsActor", "GetName", "SetName", "GetCollisionGroup", "SetCollisionGroup", "IsShapeFlagSet", "SetShapeFlag",
          "GetSkinWidth", "SetSkinWidth", "GetLocalTransform", "SetLocalTransform", "GetLocalTranslation",
          "SetLocalTranslation", "GetLocalRotation", "SetLocalRotation", "GetWorldExtents"}},
        {"ZrPhysicsBoxShape", {"GetDimensions", "SetDimensions", "GetWorldObb"}},
        {"ZrPhysicsSphereShape", {"GetRadius", "SetRadius"}},
        {"ZrPhysicsCapsuleShape", {"SetDimensions", "GetRadius", "SetRadius", "GetHeight", "SetHeight"}},
        {"ZrPhysicsPlaneShape", {"GetPlane", "SetPlane"}},
    };
    for (const auto& surface : surfaces) {
        const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(surface.m_pClass));
        ASSERT_TRUE(type) << surface.m_pClass;
        for (const char* method : surface.m_kMethods)
            EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method), 0)
                << surface.m_pClass << "::" << method;
    }

    // The flags' constants carry the values the SDK takes unchanged.
    ZrRttiGenericType* bodyFlag = ZrRttiType<ZrPhysicsActor::BodyFlag>::Get();
    ZrRttiGenericType* shapeFlag = ZrRttiType<ZrPhysicsShape::ShapeFlag>::Get();
    ZrRttiGenericType* forceMode = ZrRttiType<ZrPhysicsObject::ForceMode>::Get();
    EXPECT_EQ(ConstantValue(ZrRttiType<ZrPhysicsActor::ActorFlag>::Get(), "AF_USER_ACTOR_PAIR_FILTERING"), 64);
    EXPECT_EQ(ConstantValue(bodyFlag, "BF_FROZEN"), 126);
    EXPECT_EQ(ConstantValue(bodyFlag, "BF_ENERGY_SLEEP_TEST"), 2048);
    EXPECT_EQ(ConstantValue(shapeFlag, "SF_TRIGGER_ENABLE"), 7);
    EXPECT_EQ(ConstantValue(shapeFlag, "SF_SOFTBODY_TWOWAY"), 0x100000);
    EXPECT_EQ(ConstantValue(forceMode, "FM_ACCELERATION"), 5);

    // Calls as a script makes them: on the ball before its scene exists, then a force on it once it does.
    ZrPhysicsActor* ball = nullptr;
    ZrRefPtr<ZrPhysicsScene> scene = BallWorld(&ball);
    ZrRttiArg args[4], result;
    args[0].Set<f32>(ZrRttiType<f32>::Get(), 2.0f);
    ASSERT_TRUE(CallScript(ball, "SetMass", args, 1, nullptr));
    EXPECT_EQ(ball->GetBodyDesc()->mass, 2.0f);
    args[0].SetToEnumerator(bodyFlag, ZrPhysicsActor::BF_DISABLE_GRAVITY);
    args[1].Set<bool>(ZrRttiType<bool>::Get(), true);
    ASSERT_TRUE(CallScript(ball, "SetBodyFlag", args, 2, nullptr));
    ASSERT_TRUE(CallScript(ball, "IsBodyFlagSet", args, 1, &result));
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    ZrPhysicsShape* sphere = ball->GetPhysicsShape(0);
    args[0].SetToEnumerator(shapeFlag, ZrPhysicsShape::SF_TRIGGER_ENABLE);
    ASSERT_TRUE(CallScript(sphere, "IsShapeFlagSet", args, 1, &result));
    EXPECT_FALSE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    args[0].Set<f32>(ZrRttiType<f32>::Get(), 0.2f);
    ASSERT_TRUE(CallScript(sphere, "SetRadius", args, 1, nullptr));
    EXPECT_EQ(static_cast<ZrPhysicsSphereShape*>(sphere)->GetRadius(), 0.2f);
    ASSERT_TRUE(CallScript(sphere, "GetPhysicsActor", nullptr, 0, &result));
    EXPECT_EQ(*static_cast<ZrPhysicsActor**>(ZrRttiArg::GetData(&result)), ball);
    ASSERT_TRUE(CallScript(ball, "GetPhysicsScene", nullptr, 0, &result));
    EXPECT_EQ(*static_cast<ZrPhysicsScene**>(ZrRttiArg::GetData(&result)), scene.Get());

    ASSERT_TRUE(scene->Initialize());
    ZrVec3 up(0.0f, 0.0f, 1.0f);
    args[0].Set<ZrVec3*>(ZrRttiType<ZrVec3*>::Get(), &up); // references travel as pointers
    args[1].SetToEnumerator(forceMode, ZrPhysicsObject::FM_VELOCITY_CHANGE);
    args[2].Set<bool>(ZrRttiType<bool>::Get(), true);
    ASSERT_TRUE(CallScript(ball, "AddForce", args, 3, nullptr));
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    ASSERT_TRUE(CallScript(ball, "GetLinearVelocity", nullptr, 0, &result));
    EXPECT_NEAR(static_cast<ZrVec3*>(ZrRttiArg::GetData(&result))->m_fZ, 1.0f, 1e-5f) << "no gravity, 1 m/s up";
    f32 step = 0.0f;
    u32 iterations = 0;
    bool fixed = false;
    args[0].Set<f32*>(ZrRttiType<f32*>::Get(), &step);
    args[1].Set<u32*>(ZrRttiType<u32*>::Get(), &iterations);
    args[2].Set<bool*>(ZrRttiType<bool*>::Get(), &fixed);
    ASSERT_TRUE(CallScript(scene.Get(), "GetUpdateTimings", args, 3, nullptr));
    EXPECT_FLOAT_EQ(step, 1.0f / 60.0f);
    EXPECT_EQ(iterations, 8u);
    EXPECT_TRUE(fixed);
}

TEST_F(ZrPhysicsSceneTest, ScriptsSetAPlaneShapesPlaneAndNameBeforeAndAfterCreation)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), false);
    ASSERT_TRUE(scene);
    ZrPhysicsActor* pitch = static_cast<ZrPhysicsActor*>(scene->GetPhysicsObjectByName(ZrString8("Pitch")));
    ASSERT_TRUE(pitch);
    auto* ground = ZrRttiKindCast<ZrPhysicsPlaneShape>(pitch->GetPhysicsShape(0));
    ASSERT_TRUE(ground);
    const NxPlaneShapeDesc& file = static_cast<const NxPlaneShapeDesc&>(*ground->GetStreamShape()->GetDesc());
    const char* fileName = file.name;
    const f32 fileD = file.d;
    const NxPlaneShapeDesc& own = static_cast<const NxPlaneShapeDesc&>(*ground->GetDesc());
    ZrRttiArg args[1], result;

    // Before creation: the shape's own description takes the plane and the name.
    ZrPlane raised(ZrVec3(0.0f, 0.0f, 1.0f), 0.5f);
    args[0].Set<ZrPlane*>(ZrRttiType<ZrPlane*>::Get(), &raised);
    ASSERT_TRUE(CallScript(ground, "SetPlane", args, 1, nullptr));
    EXPECT_EQ(own.d, 0.5f);
    ASSERT_TRUE(CallScript(ground, "GetPlane", nullptr, 0, &result));
    const ZrPlane* read = static_cast<const ZrPlane*>(ZrRttiArg::GetData(&result));
    EXPECT_EQ(read->m_fConstant, 0.5f);
    EXPECT_EQ(read->m_vNormal.m_fZ, 1.0f);
    ZrString8 turf("Turf");
    args[0].Set<ZrString8*>(ZrRttiType<ZrString8*>::Get(), &turf);
    ASSERT_TRUE(CallScript(ground, "SetName", args, 1, nullptr));
    EXPECT_STREQ(ground->GetName().CStr(), "Turf");
    ASSERT_TRUE(own.name);
    EXPECT_STREQ(own.name, "Turf");
    EXPECT_EQ(own.name, ground->GetName().CStr()) << "the description points at the stored text";
    EXPECT_EQ(file.name, fileName) << "the file's description is not edited";
    EXPECT_EQ(file.d, fileD);

    // Created from that description; afterwards the SDK shape takes both, and the plane also stays in the
    // description for the next creation.
    ASSERT_TRUE(scene->Initialize());
    ASSERT_TRUE(ground->GetNxShape());
    EXPECT_STREQ(ground->GetNxShape()->GetName(), "Turf");
    EXPECT_STREQ(ground->GetName().CStr(), "Turf");
    EXPECT_EQ(ground->GetNxShape()->GetPlane().d, 0.5f);
    ZrString8 grass("Grass");
    args[0].Set<ZrString8*>(ZrRttiType<ZrString8*>::Get(), &grass);
    ASSERT_TRUE(CallScript(ground, "SetName", args, 1, nullptr));
    EXPECT_STREQ(ground->GetNxShape()->GetName(), "Grass");
    ASSERT_TRUE(CallScript(ground, "GetName", nullptr, 0, &result));
    EXPECT_STREQ((*static_cast<const ZrString8**>(ZrRttiArg::GetData(&result)))->CStr(), "Grass");
    ZrPlane higher(ZrVec3(0.0f, 0.0f, 1.0f), 1.0f);
    args[0].Set<ZrPlane*>(ZrRttiType<ZrPlane*>::Get(), &higher);
    ASSERT_TRUE(CallScript(ground, "SetPlane", args, 1, nullptr));
    ASSERT_TRUE(CallScript(ground, "GetPlane", nullptr, 0, &result));
    EXPECT_EQ(static_cast<const ZrPlane*>(ZrRttiArg::GetData(&result))->m_fConstant, 1.0f);
    EXPECT_EQ(ground->GetNxShape()->GetPlane().d, 1.0f);
    EXPECT_EQ(own.d, 1.0f);
    // A plane without a normal is refused by the SDK shape and kept nowhere.
    ZrPlane flat(ZrVec3(0.0f, 0.0f, 0.0f), 2.0f);
    args[0].Set<ZrPlane*>(ZrRttiType<ZrPlane*>::Get(), &flat);
    ASSERT_TRUE(CallScript(ground, "SetPlane", args, 1, nullptr));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot set the plane of"), 1u);
    EXPECT_EQ(ground->GetNxShape()->GetPlane().d, 1.0f);
    EXPECT_EQ(own.d, 1.0f);
    EXPECT_EQ(file.d, fileD);

    // Released and created again: the plane edited while the shape lived survives.
    ASSERT_TRUE(scene->Deinitialize());
    EXPECT_EQ(ground->GetNxShape(), nullptr);
    ASSERT_TRUE(scene->Initialize());
    ASSERT_TRUE(ground->GetNxShape());
    EXPECT_EQ(ground->GetNxShape()->GetPlane().d, 1.0f);
    EXPECT_STREQ(ground->GetNxShape()->GetName(), "Grass") << "and the name the script gave it";
}

TEST_F(ZrPhysicsHandlerTest, TheParametersComponentLoadsTheFilesParametersOnlyOnceAManagerExists)
{
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"Parameters.xml", GeneratedText("Parameters.xml"));
    ZrRefPtr<ZrPhysicsManagerParametersComponent> component = new ZrPhysicsManagerParametersComponent;
    ZrRefPtr<ZrDescriptor> made;
    component->CreateDescriptor(made);
    auto* descriptor = ZrRttiKindCast<ZrPhysicsManagerParametersComponent::Descriptor>(made.Get());
    ASSERT_TRUE(descriptor);
    descriptor->SetNxuStreamPath(ZrPath(u"Physics/Parameters.xml"));
    NxPhysicsSDK* sdk = ZrPhysicsManager::Get()->GetSdk();
    ASSERT_TRUE(sdk->SetParameter(NX_SKIN_WIDTH, 0.05f));
    RecordingContext context;
    EXPECT_TRUE(component->StreamInit(descriptor, &context)) << context.GetErrorText().CStr();
    EXPECT_FLOAT_EQ(sdk->GetParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FALSE(component->IsRunning()) << "never updated";

    ZrRefPtr<ZrPhysicsManagerParametersComponent> missing = new ZrPhysicsManagerParametersComponent;
    descriptor->SetNxuStreamPath(ZrPath(u"Physics/NoSuchParameters.xml"));
    EXPECT_FALSE(missing->StreamInit(descriptor, &context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "Cannot read the physics file Physics\\NoSuchParameters.xml");

    m_spScene = nullptr;
    ZrPhysicsManager::Destroy();
    ZrRefPtr<ZrPhysicsManagerParametersComponent> early = new ZrPhysicsManagerParametersComponent;
    descriptor->SetNxuStreamPath(ZrPath(u"Physics/Parameters.xml"));
    EXPECT_FALSE(early->StreamInit(descriptor, &context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "ZrPhysicsManager has not been initialized");
    ASSERT_TRUE(ZrPhysicsManager::Create());
}

TEST_F(ZrPhysicsSceneTest, TheSceneComponentListenerClothAndUtilitiesStartInTheirLeastForm)
{
    // A scene component without a scene: running with pre-update, an update does nothing, attaching fails and a
    // detach answers false (the level's detach still runs).
    ZrRefPtr<ZrPhysicsSceneComponent> component = new ZrPhysicsSceneComponent;
    EXPECT_FALSE(component->GetPhysicsScene());
    EXPECT_TRUE(component->IsRunning());
    EXPECT_TRUE(component->IsPreUpdateEnabled());
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f / 60.0f);
    component->Update(context);
    EXPECT_FALSE(component->OnTargetAttach());
    EXPECT_FALSE(component->OnTargetDetach(false));
    ZrRefPtr<ZrDescriptor> made;
    component->CreateDescriptor(made);
    auto* sceneDescriptor = ZrRttiKindCast<ZrPhysicsSceneComponent::Descriptor>(made.Get());
    ASSERT_TRUE(sceneDescriptor);
    EXPECT_FALSE(sceneDescriptor->GetDebugRenderEnabled());
    sceneDescriptor->SetNumPhysicsObject(2);
    sceneDescriptor->SetPhysicsObject(1, ZrString8("Posts01"));
    sceneDescriptor->SetPhysicsObject(2, ZrString8("Outside"));
    EXPECT_EQ(sceneDescriptor->GetNumPhysicsObject(), 2u);
    EXPECT_TRUE(sceneDescriptor->GetPhysicsObject(0).IsEmpty()) << "new entries are empty";
    EXPECT_STREQ(sceneDescriptor->GetPhysicsObject(1).CStr(), "Posts01");
    EXPECT_TRUE(sceneDescriptor->GetPhysicsObject(2).IsEmpty());

    // A component of no file holds an empty scene of the SDK's defaults, which attaches, steps and detaches.
    ZrRefPtr<ZrPhysicsSceneComponent> empty = new ZrPhysicsSceneComponent;
    ZrRefPtr<ZrDescriptor> emptyDescriptor;
    empty->CreateDescriptor(emptyDescriptor);
    ASSERT_TRUE(empty->StreamInit(emptyDescriptor.Get(), nullptr));
    ASSERT_TRUE(empty->GetPhysicsScene());
    EXPECT_EQ(empty->GetPhysicsScene()->GetPhysicsObjectCount(), 0u);
    EXPECT_TRUE(empty->OnTargetAttach());
    EXPECT_TRUE(empty->GetPhysicsScene()->IsInitialized());
    empty->Update(context);
    EXPECT_TRUE(empty->OnTargetDetach(false));
    EXPECT_FALSE(empty->GetPhysicsScene()->IsInitialized());

    // A listener keeps what it is given and is never updated once initialised; its scene name is its one link.
    ZrRefPtr<ZrPhysicsEventsListenerComponent> listener = new ZrPhysicsEventsListenerComponent;
    listener->CreateDescriptor(made);
    auto* listenerDescriptor = ZrRttiKindCast<ZrPhysicsEventsListenerComponent::Descriptor>(made.Get());
    ASSERT_TRUE(listenerDescriptor);
    listenerDescriptor->Prop_SetPhysicsSceneName(ZrString8());
    ASSERT_EQ(listenerDescriptor->m_kLinkNames.size(), 1u) << "an empty name too";
    listenerDescriptor->Prop_SetPhysicsSceneName(ZrString8("Stadium"));
    ASSERT_EQ(listenerDescriptor->m_kLinkNames.size(), 1u);
    EXPECT_STREQ(listenerDescriptor->m_kLinkNames[0].CStr(), "Stadium");
    listenerDescriptor->Prop_SetOnContactFunctionName(ZrString8("OnContact"));
    EXPECT_TRUE(listener->StreamInit(listenerDescriptor, nullptr));
    EXPECT_FALSE(listener->IsRunning());
    EXPECT_STREQ(listener->GetOnContactFunctionName().CStr(), "OnContact");
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), false);
    ASSERT_TRUE(scene);
    listener->SetPhysicsScene(scene.Get());
    EXPECT_EQ(listener->GetPhysicsScene(), scene.Get());
    listener->SetPhysicsScene(nullptr);
    EXPECT_FALSE(listener->GetPhysicsScene());

    // A cloth from its class record, unbound: no flags, never asleep; its descriptor's target is one name or none.
    void* created = nullptr;
    ZrRttiGenericClass* clothClass = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsCloth"));
    ASSERT_TRUE(clothClass && clothClass->Create(&created) && created);
    ZrRefPtr<ZrPhysicsCloth> cloth = static_cast<ZrPhysicsCloth*>(created);
    EXPECT_FALSE(cloth->IsClothFlagSet(ZrPhysicsCloth::CF_GRAVITY));
    EXPECT_FALSE(cloth->IsSleeping());
    EXPECT_TRUE(cloth->InitializePhysicsData());
    cloth->CreateDescriptor(made);
    auto* clothDescriptor = ZrRttiKindCast<ZrPhysicsCloth::Descriptor>(made.Get());
    ASSERT_TRUE(clothDescriptor);
    clothDescriptor->SetTargetEntity(ZrString8("Net"));
    EXPECT_STREQ(clothDescriptor->GetTargetEntity().CStr(), "Net");
    clothDescriptor->SetTargetEntity(ZrString8());
    EXPECT_TRUE(clothDescriptor->m_kTargetEntity.empty());
    EXPECT_EQ(ConstantValue(ZrRttiType<ZrPhysicsCloth::ClothFlag>::Get(), "CF_GRAVITY"), 0x20);
    EXPECT_EQ(ConstantValue(ZrRttiType<ZrPhysicsCloth::ClothFlag>::Get(), "CF_ADHERE"), 0x40000);
    // Bound to the fixture's cloth: its own copy takes the edits, the file's stays.
    ZrRefPtr<ZrPhysXStream> clothFile = ZrLoadPhysicsTestFile(BTV_PHYSX_FIXTURES_DIR, "Cloth.xml");
    ZrPhysXStreamScene* corner = clothFile->FindScene(ZrString8("Corner"));
    ASSERT_TRUE(corner);
    ZrPhysXStreamCloth* flag = corner->FindCloth(ZrString8("Flag"));
    ASSERT_TRUE(flag);
    cloth->BindStreamCloth(flag);
    EXPECT_TRUE(cloth->IsClothFlagSet(ZrPhysicsCloth::CF_GRAVITY)) << "gravity by default";
    cloth->SetClothFlag(ZrPhysicsCloth::CF_GRAVITY, false);
    EXPECT_FALSE(cloth->IsClothFlagSet(ZrPhysicsCloth::CF_GRAVITY));
    EXPECT_EQ(cloth->GetDesc()->flags & 0x20u, 0u);
    cloth->SetCollisionGroup(5);
    EXPECT_EQ(cloth->GetCollisionGroup(), 5u);
    EXPECT_EQ(flag->GetDesc()->flags, 0x20u);
    EXPECT_EQ(flag->GetDesc()->collisionGroup, 0u);

    // The utilities move a single physics object; without a scene they fail.
    ZrRefPtr<ZrPhysicsObject> pitch = scene->GetPhysicsObjectByName(ZrString8("Pitch"));
    ASSERT_TRUE(pitch);
    const u32 count = scene->GetPhysicsObjectCount();
    EXPECT_FALSE(ZrPhysicsUtils::AttachPhysicsObjects(pitch.Get(), nullptr));
    EXPECT_TRUE(ZrPhysicsUtils::DetachPhysicsObjects(pitch.Get(), scene.Get()));
    EXPECT_EQ(scene->GetPhysicsObjectCount(), count - 1);
    EXPECT_FALSE(pitch->GetPhysicsScene());
    EXPECT_TRUE(ZrPhysicsUtils::AttachPhysicsObjects(pitch.Get(), scene.Get()));
    EXPECT_EQ(pitch->GetPhysicsScene(), scene.Get());
}

TEST_F(ZrPhysicsHandlerTest, ALevelsSceneComponentLoadsItsFilesSceneLinksItsObjectsAndStepsOnlyWithTime)
{
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"StadiumPhysics.xml", GeneratedText("StadiumPhysics.xml"));
    files.Set(u"BallPhysics.xml", GeneratedText("BallPhysics.xml"));
    // The ball named by the component and one name no object bears.
    files.Set(u"level.xml",
              "<stream><object class=\"ZrPhysicsSceneComponent\" name=\"Physics\"><nxu path=\"Physics/StadiumPhysics.xml\" "
              "scene=\"StadiumPhysics\"/><debug_render value=\"false\"/><physics_object id=\"Kicked\"/>"
              "<physics_object id=\"Nobody\"/></object>"
              "<object class=\"ZrPhysicsActor\" name=\"Kicked\"><nxu path=\"Physics/BallPhysics.xml\" scene=\"Ball\" "
              "object=\"Ball\"/></object></stream>");
    ZrGameStream stream;
    stream.Load(ZrPath(u"level.xml"), false); // the name nobody bears is the linker's to report
    auto* component =
        ZrRttiKindCast<ZrPhysicsSceneComponent>(stream.GetScene()->FindObjectByName(ZrString8("Physics")));
    ASSERT_TRUE(component);
    ZrPhysicsScene* scene = component->GetPhysicsScene();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->IsInitialized()) << "made uninitialised";
    EXPECT_FALSE(scene->IsDebugRenderEnabled());
    auto* kicked = ZrRttiKindCast<ZrPhysicsActor>(stream.GetScene()->FindObjectByName(ZrString8("Kicked")));
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->GetPhysicsScene(), scene) << "the named object joined the file's actors";
    EXPECT_TRUE(scene->GetPhysicsObjectByName(ZrString8("Posts01")));
    EXPECT_EQ(scene->GetPhysicsObjectCount(), Stadium()->GetActors().size() + Stadium()->GetCloths().size() + 1);

    // Attached: the SDK scene exists. An update of no time neither steps nor fetches.
    kicked->SetTranslation(ZrVec3(0.0f, 0.0f, 0.13f));
    ASSERT_TRUE(component->OnTargetAttach());
    ASSERT_TRUE(scene->IsInitialized());
    u32 records = 0;
    const auto count = [](void* object, void*, void*) { ++*static_cast<u32*>(object); };
    scene->GetContactDelegates().Add(ZrDelegate(&records, +count));
    ZrUpdateContext context;
    for (u32 frame = 0; frame < 30; ++frame) {
        context.SetUpdateTimeDelta(1.0f / 60.0f);
        component->Update(context);
    }
    const u64 steps = scene->GetNxScene()->GetStepCount();
    EXPECT_GT(steps, 0u);
    EXPECT_GT(records, 0u) << "the ball lying on the pitch";
    const u32 before = records;
    for (const f32 none : {0.0f, -1.0f, std::nanf("")}) {
        context.SetUpdateTimeDelta(none);
        component->Update(context);
    }
    EXPECT_EQ(scene->GetNxScene()->GetStepCount(), steps);
    EXPECT_EQ(records, before) << "no fetch either";
    scene->GetContactDelegates().Remove(ZrDelegate(&records, +count));

    // Detached: SDK data gone, objects kept.
    EXPECT_TRUE(component->OnTargetDetach(false));
    EXPECT_FALSE(scene->IsInitialized());
    EXPECT_EQ(kicked->GetPhysicsScene(), scene);

    // Saved: "nxu", "debug_render" and the names in order; read back alike.
    ZrRefPtr<ZrDescriptor> base = stream.GetScene()->GetDescriptor(component);
    ASSERT_TRUE(base);
    auto* descriptor = static_cast<ZrPhysicsSceneComponent::Descriptor*>(base.Get());
    EXPECT_STREQ(descriptor->GetNxuSceneId().CStr(), "StadiumPhysics");
    ASSERT_EQ(descriptor->GetNumPhysicsObject(), 2u);
    EXPECT_STREQ(descriptor->GetPhysicsObject(1).CStr(), "Nobody");
    ZrGameStream saver;
    ZrRefPtr<ZrXmlNode> element = ZrXmlNode::CreateNode(nullptr, ZrString16(u"object"));
    saver.PushSaveNode(element.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    ASSERT_TRUE(element->FindChild(ZrString16(u"nxu")));
    ASSERT_TRUE(element->FindChild(ZrString16(u"debug_render")));
    u32 names = 0;
    for (u32 i = 0; i < element->GetChildCount(); ++i)
        names += element->GetChild(i)->GetName() == ZrString16(u"physics_object") ? 1 : 0;
    EXPECT_EQ(names, 2u);
    descriptor->SetNxuStreamPath(ZrPath());
    ZrRefPtr<ZrXmlNode> bare = ZrXmlNode::CreateNode(nullptr, ZrString16(u"object"));
    saver.PushSaveNode(bare.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    EXPECT_FALSE(bare->FindChild(ZrString16(u"nxu"))) << "only with a path";
    EXPECT_TRUE(bare->FindChild(ZrString16(u"debug_render"))) << "always";

    // Start-up errors go into the context: a scene the file lacks, a file that cannot be read.
    const struct
    {
        const char16_t* m_pPath;
        const char* m_pScene;
        const char* m_pError;
    } refused[] = {
        {u"Physics/StadiumPhysics.xml", "Moon", "Cannot find a \"Moon\" scene in Physics"},
        {u"Physics/NoSuch.xml", "StadiumPhysics", "Cannot read the physics file Physics"},
    };
    for (const auto& k : refused) {
        ZrRefPtr<ZrPhysicsSceneComponent::Descriptor> own(new ZrPhysicsSceneComponent::Descriptor);
        own->SetNxuStreamPath(ZrPath(k.m_pPath));
        own->SetNxuSceneId(ZrString8(k.m_pScene));
        ZrRefPtr<ZrPhysicsSceneComponent> refusing(new ZrPhysicsSceneComponent);
        RecordingContext errors;
        EXPECT_FALSE(refusing->StreamInit(own.Get(), &errors)) << k.m_pError;
        EXPECT_EQ(std::string(errors.GetErrorText().CStr()).rfind(k.m_pError, 0), 0u) << errors.GetErrorText().CStr();
        EXPECT_FALSE(refusing->GetPhysicsScene());
        EXPECT_FALSE(refusing->OnTargetDetach(false)) << "no scene: false, the base detach still ran";
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
}

namespace
{
// Serves scripts from the source tree's gamedata while it lives; a path of "Missing" is not found.
class SourceScripts
{
public:
    SourceScripts()
    {
        m_pSaved = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(&Read);
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
    }
    ~SourceScripts()
    {
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        ZrScriptCacheManager::SetFileReader(m_pSaved);
    }

private:
    static ZrScriptCacheManager::EReadResult Read(const ZrPath& path, u8** bytes, u32* count)
    {
        std::string name = ZrNarrow(path.ToString16()).CStr();
        std::replace(name.begin(), name.end(), '\\', '/');
        std::ifstream file(std::string(BTV_SOURCE_GAMEDATA_DIR) + "/" + name, std::ios::binary);
        if (!file || name.find("Missing") != std::string::npos)
            return ZrScriptCacheManager::READ_NOT_OPENED;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        *count = u32(text.size());
        *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
        std::memcpy(*bytes, text.data(), *count);
        return ZrScriptCacheManager::READ_OK;
    }
    ZrScriptCacheManager::FileReader m_pSaved = nullptr;
};

i32 ScriptNumber(ZrScriptObject* script, const char* function)
{
    ZrRttiArg result;
    EXPECT_TRUE(script->CallFunction(function, nullptr, 0, ZrRttiType<i32>::Get(), &result)) << function;
    return *static_cast<i32*>(ZrRttiArg::GetData(&result));
}

void CountRecord(void* object, void*, void*)
{
    ++*static_cast<u32*>(object);
}
} // namespace

TEST_F(ZrPhysicsHandlerTest, AListenerLinkedToASceneComponentHandsEachContactPairToItsScriptOnce)
{
    SourceScripts scripts;
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"StadiumPhysics.xml", GeneratedText("StadiumPhysics.xml"));
    files.Set(u"BallPhysics.xml", GeneratedText("BallPhysics.xml"));
    files.Set(u"level.xml",
              "<stream><object class=\"ZrPhysicsSceneComponent\" name=\"Physics\"><nxu path=\"Physics/StadiumPhysics.xml\" "
              "scene=\"StadiumPhysics\"/><physics_object id=\"Kicked\"/></object>"
              "<object class=\"ZrPhysicsActor\" name=\"Kicked\"><nxu path=\"Physics/BallPhysics.xml\" scene=\"Ball\" "
              "object=\"Ball\"/></object>"
              "<object class=\"ZrPhysicsEventsListenerComponent\" name=\"Log\" physics_scene=\"Physics\" "
              "script=\"Scripts/Physics/ContactLog.lua\" on_contact=\"OnContact\"/>"
              "<object class=\"ZrPhysicsEventsListenerComponent\" name=\"Quiet\" physics_scene=\"Physics\" "
              "script=\"Scripts/Physics/ContactLog.lua\"/></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"level.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* component =
        ZrRttiKindCast<ZrPhysicsSceneComponent>(stream.GetScene()->FindObjectByName(ZrString8("Physics")));
    auto* log = ZrRttiKindCast<ZrPhysicsEventsListenerComponent>(stream.GetScene()->FindObjectByName(ZrString8("Log")));
    auto* quiet =
        ZrRttiKindCast<ZrPhysicsEventsListenerComponent>(stream.GetScene()->FindObjectByName(ZrString8("Quiet")));
    ASSERT_TRUE(component && log && quiet);
    ZrPhysicsScene* scene = component->GetPhysicsScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(log->GetPhysicsScene(), scene) << "the component's scene, linked by name";
    EXPECT_EQ(quiet->GetPhysicsScene(), scene);
    EXPECT_FALSE(log->IsRunning());
    ASSERT_TRUE(log->GetScriptObject());
    EXPECT_STREQ(log->GetOnContactFunctionName().CStr(), "OnContact");
    EXPECT_TRUE(quiet->GetOnContactFunctionName().IsEmpty()) << "no on_contact: calls nothing";
    // Set again: still one subscription each.
    log->SetPhysicsScene(scene);
    log->SetPhysicsScene(scene);
    EXPECT_EQ(scene->GetContactDelegates().GetCount(), 2u);

    auto* ball = ZrRttiKindCast<ZrPhysicsActor>(stream.GetScene()->FindObjectByName(ZrString8("Kicked")));
    ASSERT_TRUE(ball);
    ball->SetTranslation(ZrVec3(0.0f, 0.0f, 0.6f));
    ASSERT_TRUE(component->OnTargetAttach());
    u32 records = 0;
    scene->GetContactDelegates().Add(ZrDelegate(&records, &CountRecord));
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f / 60.0f);
    for (u32 frame = 0; frame < 240; ++frame)
        component->Update(context);
    ASSERT_GT(records, 30u) << "bouncing, then lying on the pitch";
    ZrScriptObject* script = log->GetScriptObject();
    EXPECT_EQ(ScriptNumber(script, "GetContactCount"), i32(records)) << "each record once";
    EXPECT_GE(ScriptNumber(script, "GetStartCount"), 1);
    EXPECT_EQ(ScriptNumber(script, "GetLastFlags") & 0x8, 0x8) << "resting: touching";

    // A function the script lacks: one line a record, and the records still reach the others.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    log->SetOnContactFunctionName(ZrString8("NoSuchFunction"));
    const u32 before = records;
    component->Update(context);
    const u32 delivered = records - before;
    ASSERT_GT(delivered, 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Function Name: NoSuchFunction"), delivered);

    // Given no scene, it leaves the list; released, so does the other.
    log->SetPhysicsScene(nullptr);
    EXPECT_EQ(scene->GetContactDelegates().GetCount(), 2u);
    scene->GetContactDelegates().Remove(ZrDelegate(&records, &CountRecord));
    EXPECT_TRUE(component->OnTargetDetach(false));

    // A script that cannot be loaded fails the start-up with its path; a listener without "physics_scene" or
    // "script" fails the load.
    ZrRefPtr<ZrPhysicsEventsListenerComponent::Descriptor> descriptor(new ZrPhysicsEventsListenerComponent::Descriptor);
    descriptor->Prop_SetScriptPath(ZrPath(u"Scripts/Physics/Missing.lua"));
    descriptor->Prop_SetPhysicsSceneName(ZrString8("Physics"));
    ZrRefPtr<ZrPhysicsEventsListenerComponent> refused(new ZrPhysicsEventsListenerComponent);
    RecordingContext errors;
    EXPECT_FALSE(refused->StreamInit(descriptor.Get(), &errors));
    EXPECT_EQ(std::string(errors.GetErrorText().CStr()).rfind("Cannot load a script: Scripts", 0), 0u)
        << errors.GetErrorText().CStr();
    for (const char* bad : {"<stream><object class=\"ZrPhysicsEventsListenerComponent\" name=\"L\" "
                            "script=\"Scripts/Physics/ContactLog.lua\"/></stream>",
                            "<stream><object class=\"ZrPhysicsEventsListenerComponent\" name=\"L\" "
                            "physics_scene=\"Physics\"/></stream>"}) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        files.Set(u"bad.xml", bad);
        ZrGameStream refusing;
        EXPECT_FALSE(refusing.Load(ZrPath(u"bad.xml"), false)) << bad;
    }
    // Saved: "script" and "physics_scene", "on_contact" only when named.
    ZrGameStream saver;
    ZrRefPtr<ZrXmlNode> element = ZrXmlNode::CreateNode(nullptr, ZrString16(u"object"));
    saver.PushSaveNode(element.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    EXPECT_TRUE(element->HasAttribute(ZrString16(u"script")));
    EXPECT_TRUE(element->HasAttribute(ZrString16(u"physics_scene")));
    EXPECT_FALSE(element->HasAttribute(ZrString16(u"on_contact")));
    ZrXmlDocManager::GetInstance()->FlushCache();
}

TEST_F(ZrPhysicsSceneTest, AnEntitysObjectsComponentHoldsEachObjectOnceAndTheUtilitiesWalkEntitiesAndGroups)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity);
    ZrRefPtr<ZrPhysicsObjectsComponent> held(new ZrPhysicsObjectsComponent);
    ASSERT_TRUE(entity->AttachComponent(held.Get()));
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetName(ZrString8("Ball"));
    void* created = nullptr;
    ZrRttiGenericClass* clothClass = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsCloth"));
    ASSERT_TRUE(clothClass && clothClass->Create(&created) && created);
    ZrRefPtr<ZrPhysicsCloth> cloth = static_cast<ZrPhysicsCloth*>(created);
    cloth->SetName(ZrString8("Net"));

    EXPECT_TRUE(held->AttachPhysicsObject(ball.Get()));
    EXPECT_FALSE(held->AttachPhysicsObject(ball.Get())) << "held once";
    EXPECT_TRUE(held->AttachPhysicsObject(cloth.Get()));
    EXPECT_EQ(held->GetPhysicsObjectCount(), 2u);
    EXPECT_EQ(held->GetPhysicsObjectByName(ZrString8("Ball")), ball.Get());
    EXPECT_FALSE(held->GetPhysicsObjectByName(ZrString8("ball"))) << "names match byte by byte";
    EXPECT_FALSE(held->GetPhysicsObjectByName(ZrString8("Bal")));
    EXPECT_EQ(held->GetPhysicsObjectByRtti(ZrPhysicsCloth::GetStaticRtti()), cloth.Get()) << "only cloths";
    EXPECT_EQ(held->GetPhysicsObjectByRtti(ZrPhysicsObject::GetStaticRtti()), ball.Get()) << "any, the first";
    EXPECT_FALSE(held->GetPhysicsObjectByRtti(nullptr));

    // The utilities: an entity's held objects, a group's members (entities and objects), a bare entity.
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Stadium(), false);
    ASSERT_TRUE(scene);
    const u32 fileActors = scene->GetPhysicsObjectCount();
    ZrRefPtr<ZrEntity> bare(new ZrEntity);
    EXPECT_TRUE(ZrPhysicsUtils::AttachPhysicsObjects(bare.Get(), scene.Get())) << "nothing to attach";
    EXPECT_FALSE(ZrPhysicsUtils::AttachPhysicsObjects(entity.Get(), nullptr));
    EXPECT_FALSE(ZrPhysicsUtils::AttachPhysicsObjects(nullptr, scene.Get()));
    ZrRefPtr<ZrPhysicsActor> loose = NewBall();
    ZrRefPtr<ZrObjectGroup> group(new ZrObjectGroup);
    ASSERT_TRUE(group->AddElement(entity.Get()));
    ASSERT_TRUE(group->AddElement(bare.Get()));
    ASSERT_TRUE(group->AddElement(loose.Get()));
    EXPECT_TRUE(ZrPhysicsUtils::AttachPhysicsObjects(group.Get(), scene.Get()));
    EXPECT_EQ(scene->GetPhysicsObjectCount(), fileActors + 3);
    EXPECT_EQ(ball->GetPhysicsScene(), scene.Get());
    EXPECT_EQ(cloth->GetPhysicsScene(), scene.Get());
    EXPECT_EQ(loose->GetPhysicsScene(), scene.Get());
    // Again: each attach fails (already attached), the walk goes on and answers false.
    EXPECT_FALSE(ZrPhysicsUtils::AttachPhysicsObjects(group.Get(), scene.Get()));
    EXPECT_TRUE(ZrPhysicsUtils::DetachPhysicsObjects(group.Get(), scene.Get()));
    EXPECT_EQ(scene->GetPhysicsObjectCount(), fileActors);
    EXPECT_FALSE(ZrPhysicsUtils::DetachPhysicsObjects(group.Get(), scene.Get())) << "none attached any more";

    // Detached in bulk the component keeps its objects; otherwise it lets them all go.
    EXPECT_TRUE(held->OnTargetDetach(true));
    EXPECT_EQ(held->GetPhysicsObjectCount(), 2u);
    EXPECT_TRUE(held->OnTargetDetach(false));
    EXPECT_EQ(held->GetPhysicsObjectCount(), 0u);
    EXPECT_TRUE(held->AttachPhysicsObject(ball.Get()));
    EXPECT_TRUE(held->DetachPhysicsObject(ball.Get()));
    EXPECT_FALSE(held->DetachPhysicsObject(ball.Get())) << "not held";
    EXPECT_FALSE(held->OnSceneObjectChanged(nullptr));
    group->RemoveElement(entity.Get());
    group->RemoveElement(bare.Get());
    group->RemoveElement(loose.Get());
}

TEST_F(ZrPhysicsSceneTest, ACopyStepsItsOwnWorldOnAWorkerBesideTheLiveSceneAndFollowsItsBall)
{
    ZrRefPtr<ZrPhysicsScene> live = ZrPhysicsScene::Create(Stadium(), true);
    ASSERT_TRUE(live);
    ZrRefPtr<ZrPhysicsActor> ball = NewBall();
    ball->SetName(ZrString8("Ball"));
    ZrTagList tags;
    ASSERT_TRUE(live->AttachPhysicsObject(ball.Get()));
    ball->SetTranslation(ZrVec3(-41.5f, 0.0f, 0.13f));
    // A plain sphere rolls on for ever: damped as a ball in grass, which the copy takes over.
    ball->SetLinearDamping(0.6f);
    ball->SetAngularDamping(0.6f);
    // Kicked towards the west goal, a little upward.
    ball->SetLinearVelocity(ZrVec3(-20.0f, 2.0f, 4.0f));
    for (u32 frame = 0; frame < 3; ++frame) {
        live->Simulate(1.0f / 60.0f);
        live->FetchResults();
    }
    ZrRefPtr<ZrPhysicsScene> copy = live->Copy();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->IsInitialized());
    EXPECT_NE(copy->GetNxScene(), live->GetNxScene()) << "a world of its own";
    EXPECT_EQ(copy->GetStreamScene(), live->GetStreamScene());
    // The copy takes the actors, not the cloths (the trajectory needs no nets).
    const u32 cloths = u32(live->GetStreamScene()->GetCloths().size());
    EXPECT_EQ(copy->GetPhysicsObjectCount(), live->GetPhysicsObjectCount() - cloths);
    auto* ballCopy = ZrRttiKindCast<ZrPhysicsActor>(copy->GetPhysicsObjectByName(ZrString8("Ball")));
    ASSERT_TRUE(ballCopy);
    EXPECT_NE(ballCopy, ball.Get());
    EXPECT_TRUE(copy->GetPhysicsObjectByName(ZrString8("Posts01")));
    EXPECT_EQ(ballCopy->GetTranslation().m_fX, ball->GetTranslation().m_fX);
    EXPECT_EQ(ballCopy->GetLinearVelocity().m_fZ, ball->GetLinearVelocity().m_fZ);

    // The copy runs ahead on a worker with one shared slot of the SDK lock while the live scene steps here.
    constexpr u32 FRAMES = 60 * 30;
    std::vector<ZrVec3> predicted;
    predicted.reserve(FRAMES);
    u32 sleptAt = 0;
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    std::thread worker([&] {
        manager->LockSdkShared();
        for (u32 frame = 1; frame <= FRAMES && !sleptAt; ++frame) {
            copy->Simulate(1.0f / 60.0f);
            copy->FetchResults();
            predicted.push_back(ballCopy->GetTranslation());
            if (ballCopy->IsSleeping())
                sleptAt = frame;
        }
        manager->UnlockSdkShared();
    });
    std::vector<ZrVec3> actual;
    for (u32 frame = 0; frame < 60; ++frame) {
        live->Simulate(1.0f / 60.0f);
        live->FetchResults();
        actual.push_back(ball->GetTranslation());
    }
    worker.join();
    ASSERT_GE(predicted.size(), actual.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(predicted[i].m_fX, actual[i].m_fX, 1e-4f) << i;
        EXPECT_NEAR(predicted[i].m_fY, actual[i].m_fY, 1e-4f) << i;
        EXPECT_NEAR(predicted[i].m_fZ, actual[i].m_fZ, 1e-4f) << i;
    }
    EXPECT_GT(sleptAt, 60u) << "the prediction ends when its ball sleeps, within 30 s";
    EXPECT_TRUE(copy->Deinitialize());
    EXPECT_TRUE(live->Deinitialize());

    // A copy of a scene never initialised holds its copies uninitialised.
    ZrRefPtr<ZrPhysicsScene> idle = ZrPhysicsScene::Create(Stadium(), false);
    ZrRefPtr<ZrPhysicsScene> idleCopy = idle->Copy();
    ASSERT_TRUE(idleCopy);
    EXPECT_FALSE(idleCopy->IsInitialized());
    EXPECT_EQ(idleCopy->GetPhysicsObjectCount(), idle->GetPhysicsObjectCount() - cloths);
}
