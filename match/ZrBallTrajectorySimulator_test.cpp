// ZrBallTrajectorySimulator and the ball's kicks over it, on the generated stadium and ball: the phase rule, the
// world copy's refusals, a penalty flying its precomputed records into the net and played back to the free ball, a
// dropped ball bouncing to rest, a 40 m/s shot at a post that never passes it, the horizontal scale, a kick from
// outside the pitch, a keeper's deflection, and bit-identical records inline and on a task worker; a pass struck,
// flown and received by two players' AI at their animations' keys, and a low shot caught by the keeper; a default
// record's rotation is the identity, w first.
#include "match/ZrBallTrajectorySimulator.h"

#include "animation/ZrIds.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "core/ZrPath.h"
#include "io/ZrFileSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "match/ZrMatchNames.h"
#include "physics/ZrPhysXStream.h"
#include "core/ZrDelegateList.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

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
using Phase = ZrMotionRecord::EPhase;

// The stadium's 105 x 68 m pitch around the origin, its length along x.
ZrPitchInfo StadiumPitch()
{
    const std::string text = "<pitch name=\"BigPitch\" physics_scene=\"StadiumPhysics\" center_x=\"0\" center_y=\"0\" "
                             "center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40.32\" box_length=\"16.5\" "
                             "six_yards_box_width=\"18.32\" six_yards_box_length=\"5.5\" goal_width=\"7.32\" "
                             "goal_length=\"2\" goal_high=\"2.44\" center_circle_radius=\"9.15\"/>";
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrPitchInfo pitch;
    EXPECT_TRUE(node && ZrPitchUtility::ParsePitch(node.Get(), pitch));
    return pitch;
}

const ZrLabel8 kTag("AddToBigPitchTrajSim");

class BallTrajectoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrPhysicsModule::RegisterClasses();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        ZrRefPtr<ZrPhysXStream> parameters = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "Parameters.xml");
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        m_spStadium = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "StadiumPhysics.xml");
        m_spBallFile = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        m_kPitch = StadiumPitch();
        // The records' reach height is the generated animation database's.
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        m_bMadeDatabase = ZrIds::CreateInstance() != nullptr;
        if (!ZrIds::Instance()->AreAnimationsLoaded())
            ZrIds::Instance()->Create();
        ASSERT_TRUE(ZrIds::Instance()->AreAnimationsLoaded());
        m_fReach = ZrIds::Instance()->GetMaxBallPinZ();
        ASSERT_GT(m_fReach, 1.0f);
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        if (m_kBall) {
            m_kBall->DeactivatePhysics();
            m_kActivity->DetachEntity(m_kBall.Get());
        }
        m_kBall = nullptr;
        m_kActivity = nullptr;
        if (m_spScene) {
            m_spScene->DetachAllPhysicsObjects();
            m_spScene->Deinitialize();
        }
        m_spScene = nullptr;
        m_spStadium = nullptr;
        m_spBallFile = nullptr;
        ZrPhysicsManager::Destroy();
        if (m_bMadeDatabase)
            ZrIds::DestroyInstance();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }

    // The match world: the stadium with every actor tagged for the simulator, and the ball's body in it.
    ZrBallPhysicsActor* MakeWorld(bool tagged = true)
    {
        m_spScene = ZrPhysicsScene::Create(m_spStadium->FindScene(ZrString8("StadiumPhysics")), true);
        EXPECT_TRUE(m_spScene);
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("AddToBigPitchTrajSim"));
        if (tagged)
            for (u32 i = 0; i < m_spScene->GetPhysicsObjectCount(); ++i)
                m_spScene->GetPhysicsObject(i)->SetTags(tags);
        ZrRefPtr<ZrPhysicsActor> made = ZrPhysicsActor::CreateFromStream(
            ZrBallPhysicsActor::GetStaticRtti(), m_spBallFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        auto* ball = static_cast<ZrBallPhysicsActor*>(made.Get());
        ball->SetName(ZrString8("Ball"));
        ball->SetAirDensity(1.2f);
        ball->SetDragCoefficient(0.25f);
        ball->SetRollFrictionCoefficient(0.3f);
        ball->SetTranslation(ZrVec3(0.0f, 0.0f, 0.126f));
        EXPECT_TRUE(m_spScene->AttachPhysicsObject(ball));
        return ball;
    }
    // A ball entity over the world's body, with its simulator.
    ZrBallEntity* MakeBall()
    {
        ZrBallPhysicsActor* actor = MakeWorld();
        m_kActivity = new ZrActivity();
        m_kBall = new ZrBallEntity();
        m_kBall->SetName(ZrString8("Ball"));
        EXPECT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(m_kActivity->AttachEntity(m_kBall.Get(), g_uPriorityBallFree));
        m_kBall->SetTrajectorySceneTag(kTag);
        EXPECT_TRUE(m_kBall->ActivatePhysics(actor, m_kPitch));
        EXPECT_TRUE(m_kBall->HasTrajectorySimulator());
        Update();
        return m_kBall.Get();
    }
    void Update(f32 delta = 0.04f)
    {
        m_fTime += delta;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(delta);
        m_kBall->OnUpdate(m_kContext);
    }
    std::vector<ZrMotionRecord> Trajectory() const
    {
        std::vector<ZrMotionRecord> out(m_kBall->GetTrajectoryCount());
        for (u32 i = 0; i < out.size(); ++i)
            EXPECT_TRUE(m_kBall->GetTrajectoryRecordAt(i, out[i]));
        return out;
    }
    u32 Logged(u32 level, const std::string& text) const
    {
        return ZrTestCountLogAfter(level, m_uSequence, text);
    }

    ZrRefPtr<ZrPhysXStream> m_spStadium, m_spBallFile;
    ZrRefPtr<ZrPhysicsScene> m_spScene;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPitchInfo m_kPitch;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 1.0f;
    u32 m_uSequence = 0;
    ZrPath m_kFolder;
    bool m_bEntered = false;
    bool m_bMadeDatabase = false;
    f32 m_fReach = 0.0f;
};

// The reach height of these tests: the animation database's highest ball pin is about that of a header.
constexpr f32 kReach = 2.0f;
} // namespace

TEST(BallTrajectoryPhaseTest, EachPhaseFollowsFromThePreviousTheContactThePitchAndTheHeight)
{
    const ZrPitchInfo pitch = StadiumPitch();
    const ZrVec3 low(10.0f, 5.0f, 0.5f), high(10.0f, 5.0f, 3.0f), out(10.0f, 34.5f, 0.5f), edge(10.0f, 34.17f, 0.5f);
    struct Row
    {
        ZrVec3 position;
        bool contact;
        u32 previous, expected;
    } rows[] = {
        {low, false, Phase::PHASE_START, Phase::PHASE_REACHABLE},
        {high, false, Phase::PHASE_START, Phase::PHASE_TOO_HIGH},
        {out, false, Phase::PHASE_START, Phase::PHASE_OUTSIDE},
        {edge, false, Phase::PHASE_START, Phase::PHASE_REACHABLE},
        {out, false, Phase::PHASE_OUTSIDE, Phase::PHASE_OUTSIDE},
        {low, true, Phase::PHASE_OUTSIDE, Phase::PHASE_REACHABLE},
        {low, true, Phase::PHASE_REACHABLE, Phase::PHASE_CONTACT},
        {high, true, Phase::PHASE_TOO_HIGH, Phase::PHASE_CONTACT},
        {low, true, Phase::PHASE_CONTACT, Phase::PHASE_REACHABLE},
        {high, false, Phase::PHASE_CONTACT, Phase::PHASE_TOO_HIGH},
        {out, false, Phase::PHASE_REACHABLE, Phase::PHASE_LEFT_PITCH},
        {out, true, Phase::PHASE_CONTACT, Phase::PHASE_LEFT_PITCH},
        {low, true, Phase::PHASE_LEFT_PITCH, Phase::PHASE_LEFT_PITCH},
        {low, false, 9u, Phase::PHASE_START},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrBallTrajectorySimulator::Classify(pitch, kReach, row.position, row.contact, row.previous),
                  row.expected)
            << row.position.m_fY << " " << row.position.m_fZ << " " << row.contact << " " << row.previous;
}

TEST_F(BallTrajectoryTest, TheWorldCopyNeedsAnAttachedBallAndTheBallTaggedOrGiven)
{
    ZrBallTrajectorySimulator simulator;
    EXPECT_FALSE(simulator.Initialize(ZrString8("Ball"), nullptr, nullptr, kTag, m_kPitch, kReach));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot find a physics actor in Ball"), 1u);
    ZrRefPtr<ZrPhysicsActor> loose = ZrPhysicsActor::CreateFromStream(
        ZrBallPhysicsActor::GetStaticRtti(), m_spBallFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
    ZrBallPhysicsActor* ball = MakeWorld(false);
    EXPECT_FALSE(simulator.Initialize(ZrString8("Ball"), m_spScene.Get(),
                                      static_cast<ZrBallPhysicsActor*>(loose.Get()), kTag, m_kPitch, kReach));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "is not attached to a physics scene"), 1u);
    // No actor tagged: the copy holds the ball alone, in a world of its own.
    ASSERT_TRUE(simulator.Initialize(ZrString8("Ball"), m_spScene.Get(), ball, kTag, m_kPitch, kReach));
    ASSERT_EQ(simulator.GetScene()->GetPhysicsObjectCount(), 1u);
    EXPECT_NE(simulator.GetScene()->GetNxScene(), m_spScene->GetNxScene());
    EXPECT_NE(simulator.GetBallCopy(), ball);
    EXPECT_FLOAT_EQ(simulator.GetBallCopy()->GetDragCoefficient(), 0.25f);
    EXPECT_FLOAT_EQ(simulator.GetBallCopy()->GetRollFrictionCoefficient(), 0.3f);
    simulator.Shutdown();
    EXPECT_FALSE(simulator.IsInitialized());
    // A kick without a simulator is refused.
    ZrBallEntity plain;
    EXPECT_FALSE(plain.KickTo(ZrVec3(1.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                              false, false, true, false));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "the trajectory simulator has not been initialized"), 1u);
}

TEST_F(BallTrajectoryTest, APenaltyFliesItsPrecomputedRecordsIntoTheNetAndTheBallIsFreeAfterTheLast)
{
    ZrBallEntity* ball = MakeBall();
    const ZrVec3 spot(-41.5f, 0.0f, 0.126f);
    ball->Teleport(spot);
    Update();
    ASSERT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
    // Towards the goal's centre, aimed above it by what gravity takes over the 11 m.
    const ZrVec3 aim(-52.5f - spot.m_fX, 0.0f, 2.1f - spot.m_fZ);
    const f32 length = aim.Length();
    const ZrVec3 velocity(aim.m_fX * 25.0f / length, 0.0f, aim.m_fZ * 25.0f / length);
    ASSERT_TRUE(ball->KickTo(velocity, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f, true, false, true,
                             true));
    EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_KICKED);
    EXPECT_FALSE(ball->IsTrajectoryPending()) << "the whole flight is known at the kick";
    const std::vector<ZrMotionRecord> records = Trajectory();
    ASSERT_GT(records.size(), 30u);
    EXPECT_EQ(records[0].m_fTime, m_fTime);
    EXPECT_NEAR(records[1].m_fTime - records[0].m_fTime, 0.016666668f, 1e-5f);
    EXPECT_NEAR(records[0].m_kPosition.m_fX, spot.m_fX, 1e-4f);
    // It crosses the goal line under the bar between the posts and stays in the net.
    bool scored = false;
    f32 deepest = 0.0f;
    for (const ZrMotionRecord& record : records) {
        const ZrVec3& p = record.m_kPosition;
        if (p.m_fX < -52.5f - 0.13f && std::fabs(p.m_fY) < 3.66f && p.m_fZ < 2.44f)
            scored = true;
        deepest = std::min(deepest, p.m_fX);
    }
    EXPECT_TRUE(scored);
    EXPECT_GT(deepest, -52.56f - 2.2f) << "the net holds it";
    EXPECT_EQ(records.back().m_uPhase, u32(Phase::PHASE_LEFT_PITCH));
    // The flight's world named its touches at their records: the net first (nothing before it on the way in).
    ASSERT_GT(ball->GetTrajectoryContactCount(), 0u);
    const ZrBallTrajectorySimulator::Contact* net = ball->GetTrajectoryContact(0);
    ASSERT_TRUE(net);
    EXPECT_STREQ(net->m_strName.CStr(), "Net");
    ASSERT_LT(net->m_uRecord, records.size());
    EXPECT_LT(records[net->m_uRecord].m_kPosition.m_fX, -52.5f) << "inside the goal";
    for (u32 i = 1; i < ball->GetTrajectoryContactCount(); ++i)
        EXPECT_GE(ball->GetTrajectoryContact(i)->m_uRecord, ball->GetTrajectoryContact(i - 1)->m_uRecord);
    // Played back: the ball is where the records put it, then free with the last record's velocity; the net's
    // touch is the ball's contact once the played time reaches its record, not before.
    const f32 last = records.back().m_fTime;
    const u32 contactsAtKick = ball->GetContactCount();
    u32 updates = 0;
    bool netHeard = false;
    while (m_fTime + 0.04f < last && updates < 1000) {
        const f32 before = m_fTime;
        const u32 heard = ball->GetContactCount();
        Update();
        ++updates;
        EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_KICKED) << m_fTime;
        if (!netHeard && ball->GetContactCount() > heard) {
            netHeard = true;
            EXPECT_STREQ(ball->GetLastContactName().CStr(), "Net");
            EXPECT_LE(records[net->m_uRecord].m_fTime, m_fTime);
            EXPECT_GT(records[net->m_uRecord].m_fTime, before);
        }
    }
    EXPECT_TRUE(netHeard);
    EXPECT_LE(ball->GetContactCount() - contactsAtKick, ball->GetTrajectoryContactCount());
    u32 index = 0;
    ZrMotionRecord at;
    EXPECT_EQ(ball->GetReachableCount(), 0u) << "emptied once a record beyond the line was played";
    EXPECT_FALSE(ball->FindReachableRecordAtTime(m_fTime, at, index));
    Update();
    EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
    const ZrVec3 carried = ball->GetPhysicsActor()->GetLinearVelocity();
    EXPECT_EQ(carried.m_fX, records.back().m_kLinearVelocity.m_fX);
    EXPECT_EQ(carried.m_fZ, records.back().m_kLinearVelocity.m_fZ);
}

TEST_F(BallTrajectoryTest, ABallDroppedFromTwoMetresBouncesAndComesToRestOnTheGround)
{
    ZrBallEntity* ball = MakeBall();
    ball->Teleport(ZrVec3(5.0f, 5.0f, 2.0f));
    Update();
    ASSERT_TRUE(ball->KickTo(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, false, true, false));
    const std::vector<ZrMotionRecord> records = Trajectory();
    ASSERT_GT(records.size(), 60u);
    u32 contacts = 0;
    f32 lowest = 2.0f;
    for (const ZrMotionRecord& record : records) {
        contacts += record.m_uPhase == Phase::PHASE_CONTACT;
        lowest = std::min(lowest, record.m_kPosition.m_fZ);
    }
    EXPECT_GE(contacts, 2u) << "it bounces";
    EXPECT_GT(lowest, 0.08f) << "never through the ground";
    EXPECT_NEAR(records.back().m_kPosition.m_fZ, 0.126f, 0.005f) << "at rest";
    EXPECT_LT(records.size(), ball->GetTrajectorySimulator()->GetCapacity()) << "asleep before the time limit";
    EXPECT_LT(records.back().m_kLinearVelocity.Length(), 0.2f);
    EXPECT_EQ(ball->GetFirstBounceIndex() > 0, true);
    // Inside the pitch every record within reach is reachable.
    u32 within = 0;
    for (const ZrMotionRecord& record : records)
        within += record.m_kPosition.m_fZ <= m_fReach;
    EXPECT_EQ(ball->GetReachableCount(), within);
    // Two bounce intensities at the pitch: the first impact near 6 m/s, the last ones silent.
    EXPECT_GT(ZrBallEntity::BounceIntensity(-6.0f), 0.0f);
    EXPECT_LT(ZrBallEntity::BounceIntensity(-0.5f), 0.0f);
    EXPECT_EQ(ZrBallEntity::BounceIntensity(-20.0f), 1.0f);
}

namespace
{
struct ContactNames
{
    const ZrPhysicsActor* m_pBall = nullptr;
    std::vector<std::string> m_kStarts;
    std::vector<ZrVec3> m_kNormals;
};

void RecordContactName(void* object, void*, void* record)
{
    auto& names = *static_cast<ContactNames*>(object);
    const auto& pair = *static_cast<const ZrPhysicsContactPair*>(record);
    if (!pair.IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH))
        return;
    names.m_kStarts.push_back(ZrBallEntity::ContactName(pair, names.m_pBall).CStr());
    // The first patch's normal, turned to point at the ball.
    const ZrPhysicsContactPair::ShapePair* shapes = pair.GetShapePairCount() ? pair.GetShapePair(0) : nullptr;
    const ZrPhysicsContactPair::ContactPatch* patch = shapes && shapes->GetPatchCount() ? shapes->GetPatch(0) : nullptr;
    const ZrVec3 n = patch ? patch->GetNormal() : ZrVec3(0.0f, 0.0f, 0.0f);
    const f32 sign = pair.GetActor0() == names.m_pBall ? 1.0f : -1.0f;
    names.m_kNormals.push_back(ZrVec3(n.m_fX * sign, n.m_fY * sign, n.m_fZ * sign));
}
} // namespace

TEST_F(BallTrajectoryTest, TheLiveBallAndTheSimulatorTakeTheirContactsFromTheScenesReports)
{
    ZrBallEntity* ball = MakeBall();
    EXPECT_TRUE(ball->AreContactsReported());
    EXPECT_TRUE(ball->GetTrajectorySimulator()->AreContactsReported());
    ZrBallPhysicsActor* body = ball->GetPhysicsActor();
    ContactNames names;
    names.m_pBall = body;
    m_spScene->GetContactDelegates().Add(ZrDelegate(&names, &RecordContactName));
    // The first body each free ball meets, named as the contact handler sees it (the net's shapes are "Net"), and
    // the pinned direction of a patch normal: from actor 1 towards actor 0, here turned towards the ball.
    const struct
    {
        ZrVec3 from, velocity;
        const char* name;
        ZrVec3 towardsBall;
    } rows[] = {
        {ZrVec3(5.0f, 5.0f, 1.0f), ZrVec3(0.0f, 0.0f, 0.0f), "Pitch", ZrVec3(0.0f, 0.0f, 1.0f)},
        {ZrVec3(-53.5f, 0.0f, 1.2f), ZrVec3(-12.0f, 0.0f, 0.0f), "Net", ZrVec3(1.0f, 0.0f, 0.0f)},
        {ZrVec3(-52.56f, 2.0f, 1.2f), ZrVec3(0.0f, 15.0f, 0.0f), "Posts01", ZrVec3(0.0f, -1.0f, 0.0f)},
        // The boards, tagged here with a body's name: the tag names them.
        {ZrVec3(0.0f, 37.5f, 0.5f), ZrVec3(0.0f, 15.0f, 0.0f), "Net", ZrVec3(0.0f, -1.0f, 0.0f)},
    };
    ZrPhysicsObject* boards = m_spScene->GetPhysicsObjectByName(ZrString8("Boards"));
    ASSERT_TRUE(boards);
    ZrTagList tags = boards->GetTags();
    ZrTagList::Append(tags, ZrString8("Net"));
    boards->SetTags(tags);
    for (const auto& row : rows) {
        ball->Teleport(row.from);
        Update();
        ASSERT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
        body->SetLinearVelocity(row.velocity);
        names.m_kStarts.clear();
        names.m_kNormals.clear();
        for (u32 i = 0; i < 60 && names.m_kStarts.empty(); ++i) {
            m_spScene->Simulate(1.0f / 60.0f);
            m_spScene->FetchResults();
        }
        ASSERT_FALSE(names.m_kStarts.empty()) << row.name;
        EXPECT_EQ(names.m_kStarts[0], row.name);
        const ZrVec3& n = names.m_kNormals[0];
        EXPECT_GT(n.m_fX * row.towardsBall.m_fX + n.m_fY * row.towardsBall.m_fY + n.m_fZ * row.towardsBall.m_fZ, 0.9f)
            << row.name;
    }
    m_spScene->GetContactDelegates().Remove(ZrDelegate(&names, &RecordContactName));
    // Off the scene's reports the ball lets its delegate go.
    ball->DeactivatePhysics();
    EXPECT_FALSE(ball->AreContactsReported());
    EXPECT_EQ(m_spScene->GetContactDelegates().GetCount(), 0u);
}

TEST_F(BallTrajectoryTest, AHeldBallLetsABodyPassWhileTheirContactIsStillReported)
{
    ZrBallEntity* ball = MakeBall();
    ZrBallPhysicsActor* body = ball->GetPhysicsActor();
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ContactNames names;
    names.m_pBall = body;
    m_spScene->GetContactDelegates().Add(ZrDelegate(&names, &RecordContactName));
    for (const bool held : {true, false}) {
        ball->Teleport(ZrVec3(0.0f, 0.0f, 1.0f));
        Update();
        EXPECT_EQ(ball->SetOwnerPlayer(held ? player.Get() : nullptr), held);
        EXPECT_EQ(body->IsActorFlagSet(ZrPhysicsActor::AF_DISABLE_RESPONSE), held);
        body->SetTranslation(ZrVec3(0.0f, 0.0f, 1.0f));
        body->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
        // A second body from the ball's description, at the ball's height, thrown through it.
        ZrRefPtr<ZrPhysicsActor> mover = ZrPhysicsActor::CreateFromStream(
            ZrPhysicsActor::GetStaticRtti(), m_spBallFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        mover->SetName(ZrString8("Mover"));
        ASSERT_TRUE(m_spScene->AttachPhysicsObject(mover.Get()));
        mover->SetTranslation(ZrVec3(-1.0f, 0.0f, 1.0f));
        mover->SetLinearVelocity(ZrVec3(10.0f, 0.0f, 0.0f));
        names.m_kStarts.clear();
        for (u32 i = 0; i < 15; ++i) {
            m_spScene->Simulate(1.0f / 60.0f);
            m_spScene->FetchResults();
        }
        EXPECT_NE(std::find(names.m_kStarts.begin(), names.m_kStarts.end(), "Mover"), names.m_kStarts.end()) << held;
        if (held) {
            EXPECT_GT(mover->GetTranslation().m_fX, 1.0f) << "passed through";
            EXPECT_NEAR(body->GetTranslation().m_fX, 0.0f, 1e-3f) << "and never pushed the ball";
        } else {
            EXPECT_GT(body->GetTranslation().m_fX, 0.5f) << "a free ball is pushed on";
            EXPECT_LT(mover->GetTranslation().m_fX, body->GetTranslation().m_fX);
        }
        m_spScene->DetachPhysicsObject(mover.Get());
    }
    m_spScene->GetContactDelegates().Remove(ZrDelegate(&names, &RecordContactName));
}

TEST_F(BallTrajectoryTest, AFortyMetreShotAtAPostBouncesOffItAndNeverPassesThrough)
{
    ZrBallEntity* ball = MakeBall();
    // Along the west goal line at the height of a header, towards the post at +y, from starts over one step.
    for (u32 i = 0; i < 4; ++i) {
        ball->Teleport(ZrVec3(-52.62f, 0.3f + f32(i) * 0.17f, 1.0f));
        Update();
        ASSERT_TRUE(ball->KickTo(ZrVec3(0.0f, 40.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                                 true, false, true, false));
        const std::vector<ZrMotionRecord> records = Trajectory();
        ASSERT_GT(records.size(), 18u);
        // Over the first 0.3 s: one contact record at the post, after which it never goes on at speed, and the
        // ball never gets past the post (its axis at y 3.66, radius 0.06).
        f32 furthest = 0.0f;
        u32 contacts = 0;
        for (u32 r = 0; r < 18; ++r) {
            furthest = std::max(furthest, records[r].m_kPosition.m_fY);
            if (records[r].m_uPhase == Phase::PHASE_CONTACT) {
                ++contacts;
                EXPECT_LT(records[r + 1].m_kLinearVelocity.m_fY, 30.0f) << i;
            }
        }
        EXPECT_LT(furthest, 3.66f) << i;
        EXPECT_EQ(contacts, 1u) << i;
    }
    // Face on from the pitch at the post's axis (y 3.66), from starts over one step: the flight's first touch is
    // the post, named at its contact record or the next (the world reports a start at the fetch after the step
    // that met it), and the ball comes back off it without ever reaching the post's axis.
    for (u32 i = 0; i < 4; ++i) {
        ball->Teleport(ZrVec3(-48.0f - f32(i) * 0.17f, 3.66f, 1.0f));
        Update();
        ASSERT_TRUE(ball->KickTo(ZrVec3(-40.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                                 true, false, true, false));
        const std::vector<ZrMotionRecord> records = Trajectory();
        ASSERT_GT(ball->GetTrajectoryContactCount(), 0u) << i;
        const ZrBallTrajectorySimulator::Contact* post = ball->GetTrajectoryContact(0);
        EXPECT_STREQ(post->m_strName.CStr(), "Posts01") << i;
        ASSERT_LT(post->m_uRecord + 1, records.size());
        u32 hit = post->m_uRecord;
        if (records[hit].m_uPhase != Phase::PHASE_CONTACT && hit > 0)
            --hit;
        EXPECT_EQ(records[hit].m_uPhase, u32(Phase::PHASE_CONTACT)) << i;
        EXPECT_GT(records[hit + 1].m_kLinearVelocity.m_fX, 0.0f) << i << " back off the post";
        // One contact point at the post, then back in play: reachable or too high.
        EXPECT_NE(records[hit + 1].m_uPhase, u32(Phase::PHASE_CONTACT)) << i;
        EXPECT_TRUE(records[hit + 1].m_uPhase == Phase::PHASE_REACHABLE ||
                    records[hit + 1].m_uPhase == Phase::PHASE_TOO_HIGH)
            << i << " " << records[hit + 1].m_uPhase;
        for (const ZrMotionRecord& record : records)
            ASSERT_GT(record.m_kPosition.m_fX, -52.56f) << i;
    }
}

TEST_F(BallTrajectoryTest, TheHorizontalScaleHalvesTheGroundSpeedAndAKickFromOutsideReachesNothingUntilInside)
{
    ZrBallEntity* ball = MakeBall();
    ball->Teleport(ZrVec3(0.0f, 0.0f, 0.126f));
    Update();
    ASSERT_TRUE(ball->KickTo(ZrVec3(8.0f, 6.0f, 5.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 0.5f,
                             false, false, true, false));
    ZrMotionRecord first;
    ASSERT_TRUE(ball->GetTrajectoryRecordAt(0, first));
    EXPECT_FLOAT_EQ(first.m_kLinearVelocity.m_fX, 4.0f);
    EXPECT_FLOAT_EQ(first.m_kLinearVelocity.m_fY, 3.0f);
    EXPECT_FLOAT_EQ(first.m_kLinearVelocity.m_fZ, 5.0f);
    EXPECT_FALSE(ball->GetMotionRecordAt(ball->GetReachableCount(), first)) << "an index equal to the count fails";

    // From beyond the touch line back into play: phase 5 until it enters, none of them reachable.
    ball->Teleport(ZrVec3(0.0f, 36.0f, 0.126f));
    Update();
    ASSERT_TRUE(ball->KickTo(ZrVec3(0.0f, -12.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, false, true, false));
    const std::vector<ZrMotionRecord> records = Trajectory();
    u32 outside = 0;
    while (outside < records.size() && records[outside].m_uPhase == Phase::PHASE_OUTSIDE)
        ++outside;
    EXPECT_GT(outside, 5u);
    ASSERT_LT(outside, records.size());
    EXPECT_LT(records[outside].m_kPosition.m_fY, 34.0f + 0.18f);
    ZrMotionRecord reachable;
    ASSERT_TRUE(ball->GetMotionRecordAt(0, reachable));
    EXPECT_EQ(reachable.m_fTime, records[outside].m_fTime) << "the first reachable record is the first inside";
    EXPECT_EQ(ball->GetReachableCount(), u32(records.size()) - outside);
}

TEST_F(BallTrajectoryTest, AKeepersDeflectionKeepsThePreviousToucherAndAShotNamesTheShooter)
{
    ZrBallEntity* ball = MakeBall();
    ZrRefPtr<ZrPlayerEntity> striker(new ZrPlayerEntity());
    ball->Teleport(ZrVec3(-30.0f, 0.0f, 0.126f));
    Update();
    ball->SetLastToucher(striker.Get());
    ASSERT_TRUE(ball->KickTo(ZrVec3(-20.0f, 0.0f, 2.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             true, false, true, true));
    EXPECT_EQ(ball->GetLastShooter(), striker.Get());
    EXPECT_TRUE(ball->IsShotFlag());
    ASSERT_TRUE(ball->KickTo(ZrVec3(5.0f, 8.0f, 3.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, true, false, false));
    EXPECT_EQ(ball->GetLastToucher(), striker.Get()) << "a deflection is no touch";
    EXPECT_TRUE(ball->IsKeeperDeflection());
    EXPECT_EQ(ball->GetKickCount(), 2u);
}

TEST_F(BallTrajectoryTest, TheSameKickGivesBitIdenticalRecordsAndTouchesInlineAndOnTaskWorkers)
{
    ZrBallEntity* ball = MakeBall();
    std::vector<std::string> touchesOf;
    const auto kick = [&] {
        ball->Teleport(ZrVec3(-20.0f, 10.0f, 0.126f));
        Update();
        EXPECT_TRUE(ball->KickTo(ZrVec3(-22.0f, -6.0f, 7.0f), ZrVec3(3.0f, -12.0f, 5.0f), ZrVec3(0.0f, 0.0f, 0.6f),
                                 1.0f, true, false, true, false));
        std::vector<ZrMotionRecord> records = Trajectory();
        // Relative to the kick's time, which differs between kicks.
        for (ZrMotionRecord& record : records)
            record.m_fTime -= records[0].m_fTime;
        std::string touches;
        for (u32 i = 0; i < ball->GetTrajectoryContactCount(); ++i) {
            const ZrBallTrajectorySimulator::Contact* touch = ball->GetTrajectoryContact(i);
            touches += std::to_string(touch->m_uRecord) + touch->m_strName.CStr() + " ";
        }
        touchesOf.push_back(touches);
        return records;
    };
    const bool started = ZrTaskScheduler::Get() == nullptr && ZrTaskScheduler::Start();
    ASSERT_TRUE(ZrTaskScheduler::Get());
    ASSERT_GE(ZrTaskScheduler::Get()->GetWorkerCount(), 1u);
    const std::vector<ZrMotionRecord> worker = kick();
    // And with at least four workers to take the run (a small machine starts with fewer).
    while (started && ZrTaskScheduler::Get()->GetWorkerCount() < 4 && ZrTaskScheduler::Get()->AddWorker()) {
    }
    const std::vector<ZrMotionRecord> four = kick();
    if (started)
        ZrTaskScheduler::Shutdown();
    ASSERT_FALSE(ZrTaskScheduler::Get() && started);
    const std::vector<ZrMotionRecord> again = kick();
    ASSERT_GT(worker.size(), 60u);
    for (const std::vector<ZrMotionRecord>* other : {&again, &four}) {
        ASSERT_EQ(worker.size(), other->size());
        for (size_t i = 0; i < worker.size(); ++i) {
            const ZrMotionRecord& a = worker[i];
            const ZrMotionRecord& b = (*other)[i];
            ASSERT_EQ(std::memcmp(&a.m_kPosition, &b.m_kPosition, sizeof(ZrVec3)), 0) << i;
            ASSERT_EQ(std::memcmp(&a.m_kLinearVelocity, &b.m_kLinearVelocity, sizeof(ZrVec3)), 0) << i;
            ASSERT_EQ(std::memcmp(&a.m_kAngularVelocity, &b.m_kAngularVelocity, sizeof(ZrVec3)), 0) << i;
            ASSERT_EQ(std::memcmp(a.m_afRotation, b.m_afRotation, sizeof(a.m_afRotation)), 0) << i;
            ASSERT_EQ(a.m_uPhase, b.m_uPhase) << i;
        }
    }
    // Its bounces are named at the same records.
    ASSERT_EQ(touchesOf.size(), 3u);
    EXPECT_NE(touchesOf[0].find("Pitch"), std::string::npos) << touchesOf[0];
    EXPECT_EQ(touchesOf[0], touchesOf[1]);
    EXPECT_EQ(touchesOf[0], touchesOf[2]);
}

TEST_F(BallTrajectoryTest, PlayerCodeFindsTheRecordAtATimeTheDescentPointAndWhetherTheBallMovesAway)
{
    ZrBallEntity* ball = MakeBall();
    ball->Teleport(ZrVec3(-10.0f, 0.0f, 0.126f));
    Update();
    ZrMotionRecord record;
    u32 index = 0;
    EXPECT_FALSE(ball->GetCurrentMotionRecord(record)) << "not kicked";
    // A lofted pass: up to about 5 m, down near x 10.
    ASSERT_TRUE(ball->KickTo(ZrVec3(10.0f, 0.0f, 10.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, false, true, false));
    const std::vector<ZrMotionRecord> records = Trajectory();
    ASSERT_GT(records.size(), 100u);
    // The first record not earlier than the time, against a plain walk.
    EXPECT_FALSE(ball->FindTrajectoryIndexAtTime(records[0].m_fTime - 0.01f, index));
    for (u32 step = 0; step < 400; ++step) {
        const f32 time = records[0].m_fTime + f32(step) * 0.0071f;
        u32 expected = 0;
        while (expected + 1 < records.size() && records[expected].m_fTime < time)
            ++expected;
        ASSERT_TRUE(ball->GetTrajectoryRecordAtTime(time, index, record)) << time;
        EXPECT_EQ(index, expected) << time;
        EXPECT_EQ(record.m_fTime, records[expected].m_fTime);
    }
    // Coming down through 2 m: the last record at or above it.
    ZrVec3 descent;
    f32 time = 0.0f;
    ASSERT_TRUE(ball->FindDescentPoint(2.0f, descent, time));
    u32 top = 0;
    while (records[top].m_kPosition.m_fZ <= 2.0f)
        ++top;
    while (records[top].m_kPosition.m_fZ >= 2.0f)
        ++top;
    EXPECT_EQ(time, records[top - 1].m_fTime);
    EXPECT_GT(descent.m_fX, 0.0f);
    EXPECT_GE(descent.m_fZ, 2.0f);
    EXPECT_FALSE(ball->FindDescentPoint(20.0f, descent, time)) << "never that high";
    // Played back: the current record follows, and the ball moves away from its start and towards its landing.
    Update();
    Update();
    ASSERT_TRUE(ball->GetCurrentMotionRecord(record, index));
    EXPECT_GT(index, 0u);
    EXPECT_EQ(record.m_fTime, records[index].m_fTime);
    EXPECT_TRUE(ball->IsMovingAwayFrom(ZrVec3(-12.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(ball->IsMovingAwayFrom(ZrVec3(10.0f, 0.0f, 0.0f)));
    const ZrVec3 under(ball->GetMeasuredPosition().m_fX, ball->GetMeasuredPosition().m_fY, 0.0f);
    EXPECT_FALSE(ball->IsMovingAwayFrom(under)) << "within 0.4 of it";
    ZrVec3 closest;
    ASSERT_TRUE(ball->GetClosestReachablePosition(ZrVec3(8.0f, 0.5f, 0.0f), closest));
    EXPECT_LT(std::fabs(closest.m_fX - 8.0f), 1.0f);
    ASSERT_TRUE(ball->FindClosestTrajectoryRecord(999, ZrVec3(-9.0f, 0.0f, 0.0f), 0, record, index));
    EXPECT_LT(std::fabs(record.m_kPosition.m_fX + 9.0f), 0.2f);
}

TEST_F(BallTrajectoryTest, ATeleportedBallStaysPutForOneUpdateThenFallsFromRest)
{
    ZrBallEntity* ball = MakeBall();
    ZrBallPhysicsActor* body = ball->GetPhysicsActor();
    body->SetLinearVelocity(ZrVec3(5.0f, 0.0f, 0.0f));
    ball->Teleport(ZrVec3(3.0f, 4.0f, 2.0f));
    EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_TELEPORTED);
    EXPECT_FALSE(body->IsAirFrictionEnabled()) << "physics off while teleported";
    EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f);
    Update();
    EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
    EXPECT_TRUE(body->IsAirFrictionEnabled());
    EXPECT_TRUE(body->IsRollFrictionEnabled());
    EXPECT_EQ(ball->GetTranslation().m_fZ, 2.0f);
    EXPECT_EQ(body->GetTranslation().m_fZ, 2.0f);
    EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f) << "from rest";
    for (u32 i = 0; i < 10; ++i) {
        m_spScene->Simulate(1.0f / 60.0f);
        m_spScene->FetchResults();
    }
    Update();
    EXPECT_LT(ball->GetTranslation().m_fZ, 2.0f) << "it falls, and the entity follows its body";
    EXPECT_NEAR(ball->GetTranslation().m_fX, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ball->GetRadius(), 0.126f);
}

TEST_F(BallTrajectoryTest, AGroundPassOfTheShippedWeathersStopsWithinATenthOfItsDistanceAndSleeps)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/PitchInfo/PitchesInfo.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ASSERT_TRUE(root);
    std::vector<ZrPitchWeather> weathers;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        if (!(root->GetChild(i)->GetName() == u"weather"))
            continue;
        weathers.emplace_back();
        ASSERT_TRUE(ZrPitchUtility::ParseWeather(root->GetChild(i), weathers.back()));
    }
    ASSERT_EQ(weathers.size(), 3u);
    // The solver's built-in values are the shipped "normal" record's.
    for (u32 v = 0; v < ZrPitchWeather::VALUE_COUNT; ++v)
        EXPECT_FLOAT_EQ(weathers[0].m_afValues[v], ZrPassCalculation::GetBuiltInKickParameters().m_afValues[v]) << v;
    ZrBallEntity* ball = MakeBall();
    const ZrVec3 start(-20.0f, 0.0f, 0.126f);
    for (const ZrPitchWeather& weather : weathers) {
        for (const f32 d : {5.0f, 10.0f, 20.0f, 30.0f, 40.0f}) {
            ball->Teleport(start);
            Update();
            ASSERT_TRUE(ZrPassCalculation::ComputeKickVelocity(weather, ball, ZrVec3(start.m_fX + d, 0.0f, 0.0f),
                                                               ZrVec3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, false, false,
                                                               false, true));
            const std::vector<ZrMotionRecord> records = Trajectory();
            ASSERT_FALSE(records.empty());
            const f32 rolled = records.back().m_kPosition.m_fX - start.m_fX;
            EXPECT_NEAR(rolled, d, 0.1f * d) << d << " in weather " << &weather - weathers.data();
            EXPECT_LT(records.size(), ball->GetTrajectorySimulator()->GetCapacity()) << "asleep before the limit";
            EXPECT_EQ(ball->GetPlayerVector().m_fX, start.m_fX + d) << "the aimed point is kept";
        }
    }
}

TEST(BallRollFrictionTest, TheSpinsFrictionNeverReversesTheSpin)
{
    const ZrVec3 spin(0.0f, 1.0f, 0.0f);
    // The rule's change for a 0.43 kg ball under its weight: about 1.27 rad/s against 1 rad/s of spin.
    const ZrVec3 change = ZrBallPhysicsActor::ComputeRollFriction(spin, 0.43f, 0.43f * 9.81f, 0.3f, 1.0f / 60.0f);
    ASSERT_GT(change.Length(), spin.Length());
    const ZrVec3 limited = ZrBallPhysicsActor::LimitSpinChange(change, spin);
    EXPECT_NEAR(limited.m_fY, -0.9f, 1e-5f);
    // A change shorter than the spin is kept.
    const ZrVec3 fast(0.0f, 10.0f, 0.0f);
    const ZrVec3 kept = ZrBallPhysicsActor::ComputeRollFriction(fast, 0.43f, 0.43f * 9.81f, 0.3f, 1.0f / 60.0f);
    EXPECT_EQ(ZrBallPhysicsActor::LimitSpinChange(kept, fast).m_fY, kept.m_fY);
}

TEST_F(BallTrajectoryTest, ABallKickedStraightOutIsOutsideThroughoutAndOneThatWasInsideHasLeftForGood)
{
    ZrBallEntity* ball = MakeBall();
    // From beyond the touch line, away from the pitch.
    ball->Teleport(ZrVec3(0.0f, 40.0f, 0.126f));
    Update();
    ASSERT_TRUE(ball->KickTo(ZrVec3(0.0f, 15.0f, 4.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, false, true, false));
    std::vector<ZrMotionRecord> records = Trajectory();
    ASSERT_GT(records.size(), 10u);
    for (const ZrMotionRecord& record : records)
        EXPECT_EQ(record.m_uPhase, u32(Phase::PHASE_OUTSIDE)) << record.m_fTime;
    EXPECT_LT(records.size(), ball->GetTrajectorySimulator()->GetCapacity()) << "ended before the time limit";
    // From inside across the touch line: reachable or high first, then left for good.
    ball->Teleport(ZrVec3(0.0f, 30.0f, 0.126f));
    Update();
    ASSERT_TRUE(ball->KickTo(ZrVec3(0.0f, 15.0f, 4.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                             false, false, true, false));
    records = Trajectory();
    ASSERT_GT(records.size(), 10u);
    EXPECT_NE(records[1].m_uPhase, u32(Phase::PHASE_OUTSIDE));
    bool left = false;
    for (const ZrMotionRecord& record : records) {
        if (left) {
            EXPECT_EQ(record.m_uPhase, u32(Phase::PHASE_LEFT_PITCH)) << record.m_fTime;
        }
        left = left || record.m_uPhase == Phase::PHASE_LEFT_PITCH;
    }
    EXPECT_TRUE(left);
}

TEST_F(BallTrajectoryTest, AFullReservationWarnsOnceAndFinishesWithEveryRecordTaken)
{
    ZrBallEntity* ball = MakeBall();
    ZrBallTrajectorySimulator* simulator = ball->GetTrajectorySimulator();
    const f32 limit = g_fBallTrajectorySimulatorMaxSimulationTime;
    // A ball thrown high stays in the air longer than half a second.
    g_fBallTrajectorySimulatorMaxSimulationTime = 0.5f;
    const u32 before = Logged(ZrLogger::WARNING, "TrajectoryPoints container is full!");
    simulator->Start(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.126f), ZrVec3(0.0f, 0.0f, 20.0f),
                     ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 3.0f, g_fBallEntityTrajSimTimeStep);
    std::vector<ZrMotionRecord> points;
    bool finished = false;
    while (!finished) {
        const u32 had = u32(points.size());
        simulator->TakePoints(points, finished);
        // Finished is read first: a finished run has handed over its last point with it.
        if (finished) {
            EXPECT_EQ(simulator->TakePoints(points, finished), 0u);
            EXPECT_TRUE(finished);
        }
        (void)had;
    }
    g_fBallTrajectorySimulatorMaxSimulationTime = limit;
    const u32 capacity = u32(std::floor(0.5f / g_fBallEntityTrajSimTimeStep));
    EXPECT_EQ(simulator->GetCapacity(), capacity);
    EXPECT_EQ(points.size(), capacity);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "TrajectoryPoints container is full!") - before, 1u);
    EXPECT_FLOAT_EQ(points.front().m_fTime, 3.0f);
    EXPECT_FLOAT_EQ(points.back().m_fTime, 3.0f + f32(capacity - 1) * g_fBallEntityTrajSimTimeStep);
    // Nothing more to take without a new step.
    EXPECT_EQ(simulator->TakePoints(points, finished), 0u);
    EXPECT_EQ(points.size(), capacity);
}

TEST_F(BallTrajectoryTest, AStartDuringARunLeavesNoPointOfTheOldRunAfterTheNewFirstPoint)
{
    ZrBallEntity* ball = MakeBall();
    ZrBallTrajectorySimulator* simulator = ball->GetTrajectorySimulator();
    const bool started = ZrTaskScheduler::Get() == nullptr && ZrTaskScheduler::Start();
    ASSERT_TRUE(ZrTaskScheduler::Get());
    const f32 dt = g_fBallEntityTrajSimTimeStep;
    // A long high run on a worker, restarted at once from elsewhere with another time.
    simulator->Start(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.126f), ZrVec3(1.0f, 0.0f, 25.0f),
                     ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f, dt);
    std::vector<ZrMotionRecord> points;
    bool finished = false;
    simulator->TakePoints(points, finished);
    simulator->Start(ZrMat3::IDENTITY, ZrVec3(10.0f, 5.0f, 0.126f), ZrVec3(0.0f, 8.0f, 0.0f),
                     ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 50.0f, dt);
    points.clear();
    for (finished = false; !finished;)
        simulator->TakePoints(points, finished);
    if (started)
        ZrTaskScheduler::Shutdown();
    ASSERT_GT(points.size(), 2u);
    EXPECT_FLOAT_EQ(points.front().m_fTime, 50.0f);
    EXPECT_FLOAT_EQ(points.front().m_kPosition.m_fX, 10.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].m_fTime, 50.0f + f32(i) * dt) << i;
        EXPECT_NEAR(points[i].m_kPosition.m_fX, 10.0f, 0.05f) << "the new run's ball " << i;
    }
}

namespace
{
// What one played pass leaves: the flight's records and the two players' positions at every step.
struct PassRun
{
    std::vector<f32> m_kFlight;
    std::vector<f32> m_kPositions;
    u32 m_uKickTouches = 0, m_uControlTouches = 0;
    bool m_bHeld = false;
};

// The ball's centre in the player's frame (forward, left, up) against the playing entry's pin: true inside its box
// (the pin within the tolerance on the pitch plane, the height within its range and the tolerance).
::testing::AssertionResult BallWithinPin(const ZrPlayerEntity* player, const ZrPlayerAiComponent* ai,
                                         const ZrBallEntity* ball, f32 tolerance)
{
    ZrIds::BallAnimation entry;
    if (!ai->GetCurrentBallDataEntry(entry))
        return ::testing::AssertionFailure() << "no ball-data entry plays";
    const ZrVec3 p = player->GetTranslation(), f = player->GetForward(), l = player->GetLeft();
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3 d(b.m_fX - p.m_fX, b.m_fY - p.m_fY, b.m_fZ - p.m_fZ);
    const f32 along = d.m_fX * f.m_fX + d.m_fY * f.m_fY, side = d.m_fX * l.m_fX + d.m_fY * l.m_fY;
    if (std::fabs(along - entry.m_fBallPinX) > tolerance || std::fabs(side - entry.m_fBallPinY) > tolerance ||
        b.m_fZ < entry.m_fBallPinZMin - tolerance || b.m_fZ > entry.m_fBallPinZMax + tolerance)
        return ::testing::AssertionFailure() << "the ball at " << along << ", " << side << ", " << b.m_fZ
                                             << " against the pin " << entry.m_fBallPinX << ", " << entry.m_fBallPinY
                                             << ", " << entry.m_fBallPinZMin << ".." << entry.m_fBallPinZMax;
    return ::testing::AssertionSuccess();
}
} // namespace

// The road of one pass at the fixed step of 0.04 s: A runs to the still ball and strikes it at the key of the kick
// his plan chose, the solver launches it at B 20 m away, the simulator predicts it, and B, going to take it and
// stop, meets it with a control at its key; the game's own animation database and the stadium's physics. The
// tasks' part (the kick execution at A's touch, taking the ball at B's) is played here. Twice, bit for bit alike.
TEST_F(BallTrajectoryTest, APassIsStruckAtItsKeyFliesAndIsReceivedAndTwoRunsAreAlike)
{
    using namespace ZrMatchPlayerStates;
    const ZrVec3 spot(-20.0f, 0.0f, 0.126f);
    const auto speedOf = [](u32 index) {
        const char* name = ZrPlayerAiComponent::GetSpeedLabel(index);
        const ZrIds::ActionStateInfo* info = name ? ZrIds::Instance()->FindActionState(ZrLabel8(name)) : nullptr;
        return info ? info->m_fSpeedValue : 0.0f;
    };
    const auto play = [&]() {
        PassRun run;
        // A fresh world and clock each run.
        if (m_kBall) {
            m_kBall->DeactivatePhysics();
            m_kActivity->DetachEntity(m_kBall.Get());
            m_kBall = nullptr;
            m_spScene->DetachAllPhysicsObjects();
            m_spScene->Deinitialize();
            m_spScene = nullptr;
        }
        m_fTime = 1.0f;
        ZrBallEntity* ball = MakeBall();
        ball->Teleport(spot);
        for (u32 i = 0; i < 40; ++i)
            Update();
        std::vector<ZrRefPtr<ZrPlayerEntity>> players;
        for (const f32 x : {-24.0f, 0.0f}) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            EXPECT_TRUE(player->PostCreate());
            EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
            player->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
            player->SetRotationAngle(x < -1.0f ? 0.0f : 3.14159265f, 0.0f, 0.0f, 1.0f);
            player->SetMode(ZrPlayerEntity::MODE_MATCH);
            ZrPlayerEntity::GetPlayerAiComponent(player.Get())->SetBall(ball);
            players.push_back(player);
        }
        ZrPlayerAiComponent* a = ZrPlayerEntity::GetPlayerAiComponent(players[0].Get());
        ZrPlayerAiComponent* b = ZrPlayerEntity::GetPlayerAiComponent(players[1].Get());
        ZrPlayerTasksComponent* aTasks = players[0]->GetTasksComponent();
        ZrPlayerTasksComponent* bTasks = players[1]->GetTasksComponent();
        const ZrVec3 receiver = players[1]->GetTranslation();
        EXPECT_TRUE(a->RequestKick(false, nullptr, receiver, 2, 0));
        bool kicked = false;
        for (u32 step = 0; step < 250 && !run.m_bHeld; ++step) {
            Update();
            for (u32 i = 0; i < 2; ++i) {
                ZrPlayerAiComponent* ai = i == 0 ? a : b;
                if (i == 0 && kicked)
                    continue;
                if (i == 1 && !kicked)
                    continue;
                ai->SetStepTimes(m_fTime, 0.04f);
                ai->StepCurrentState();
                // The gait's root motion.
                const f32 v = speedOf(ai->GetAnimationSpeedIndex());
                ZrPlayerEntity* player = players[i].Get();
                if (v > 0.0f && !ai->IsTurnAnimationRunning()) {
                    const ZrVec3 at = player->GetTranslation(), f = player->GetForward();
                    player->SetTranslation(ZrVec3(at.m_fX + f.m_fX * v * 0.04f, at.m_fY + f.m_fY * v * 0.04f, 0.0f));
                }
                const ZrVec3 at = player->GetTranslation();
                run.m_kPositions.insert(run.m_kPositions.end(), {at.m_fX, at.m_fY});
            }
            if (!kicked && aTasks->GetTouchReports() != 0) {
                // A's touch: a kick (kind 1) at its key, the ball at his foot as the entry pins it.
                ++run.m_uKickTouches;
                EXPECT_EQ(aTasks->GetLastTouchKind(), 1u);
                EXPECT_GT(players[0]->GetTranslation().m_fX, -21.5f) << "he ran the 3 m to the ball";
                EXPECT_TRUE(BallWithinPin(players[0].Get(), a, ball, 0.15f));
                EXPECT_TRUE(ZrPassCalculation::KickBallToTarget(a, ball, receiver, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f,
                                                                1.0f, false, false, false, true));
                a->RequestReadyPose();
                ZrPersonAiComponent::PersonStateData data;
                data.m_uSpeedIndex = 2;
                EXPECT_TRUE(b->RequestState(Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT), data, true));
                kicked = true;
                const std::vector<ZrMotionRecord> flight = Trajectory();
                EXPECT_FALSE(flight.empty()) << "the flight is predicted at the kick";
                for (const ZrMotionRecord& record : flight)
                    run.m_kFlight.insert(run.m_kFlight.end(),
                                         {record.m_fTime, record.m_kPosition.m_fX, record.m_kPosition.m_fY,
                                          record.m_kPosition.m_fZ});
            }
            if (kicked && bTasks->GetTouchReports() != 0 && !run.m_bHeld) {
                // B's touch: a control (kind 0) at its key, the ball at his foot; his tasks take it.
                ++run.m_uControlTouches;
                EXPECT_EQ(bTasks->GetLastTouchKind(), 0u);
                EXPECT_GT(ball->GetTranslation().m_fX - spot.m_fX, 12.0f) << "the pass has come most of the way";
                EXPECT_EQ(b->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelBallControl);
                EXPECT_TRUE(BallWithinPin(players[1].Get(), b, ball, 0.25f));
                run.m_bHeld = ball->SetOwnerPlayer(players[1].Get());
                if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(players[1].Get()))
                    animation->SetWithBall(true);
                b->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
            }
        }
        EXPECT_TRUE(kicked) << "A struck the ball";
        EXPECT_TRUE(run.m_bHeld) << "B holds it";
        EXPECT_EQ(b->GetBallAttachment(), ZrPlayerTasksComponent::BallLabel());
        return run;
    };
    const PassRun first = play();
    EXPECT_EQ(first.m_uKickTouches, 1u);
    EXPECT_EQ(first.m_uControlTouches, 1u);
    const PassRun second = play();
    ASSERT_EQ(first.m_kFlight.size(), second.m_kFlight.size());
    EXPECT_EQ(std::memcmp(first.m_kFlight.data(), second.m_kFlight.data(), first.m_kFlight.size() * sizeof(f32)), 0);
    ASSERT_EQ(first.m_kPositions.size(), second.m_kPositions.size());
    EXPECT_EQ(std::memcmp(first.m_kPositions.data(), second.m_kPositions.data(),
                          first.m_kPositions.size() * sizeof(f32)),
              0);
}

// A low ball at the corner of the goal at x = 52.5: the keeper in "doing a save" tries it as a catch first, moves
// to his standing point, plays the save at its contact and reports a save touch (kind 4, a catch) at its key; his
// tasks' part (the ball in his hands) is played here.
TEST_F(BallTrajectoryTest, AShotAtAGoalCornerIsCaughtByTheKeeperAtTheSavesKey)
{
    using namespace ZrMatchPlayerStates;
    ZrBallEntity* ball = MakeBall();
    const ZrVec3 spot(38.0f, 0.0f, 0.126f);
    ball->Teleport(spot);
    for (u32 i = 0; i < 40; ++i)
        Update();
    ZrRefPtr<ZrPlayerEntity> keeper(new ZrPlayerEntity());
    ASSERT_TRUE(keeper->PostCreate());
    ASSERT_TRUE(keeper->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    keeper->SetTranslation(ZrVec3(51.0f, 0.0f, 0.0f));
    keeper->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    keeper->SetMode(ZrPlayerEntity::MODE_MATCH);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(keeper.Get());
    ai->SetBall(ball);
    ZrPlayerTasksComponent* tasks = keeper->GetTasksComponent();
    // Aimed along the line through the corner 2.8 m off the middle, to stop well behind the goal line.
    // The catch must stand and end inside a box of the stadium's pitch.
    ZrPitchUtility* made = ZrTestLoadStadiumPitch();
    ASSERT_TRUE(ZrPitchUtility::Instance());
    const ZrVec3 target(60.0f, 2.8f * 22.0f / 14.5f, 0.0f);
    ASSERT_TRUE(ZrPassCalculation::KickBallToTarget(ai, ball, target, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, false,
                                                    false, false, true));
    ZrPersonAiComponent::PersonStateData data;
    data.m_fParameter = m_fTime;
    ASSERT_TRUE(ai->RequestState(Ai(AI_DOING_A_SAVE), data, true));
    bool saved = false;
    const ZrFsmStateBase* before = nullptr;
    for (u32 step = 0; step < 100 && !saved; ++step) {
        Update();
        ai->SetStepTimes(m_fTime, 0.04f);
        ai->StepCurrentState();
        if (ai->GetCurrentFsmState() == &Ai(AI_HOOKING_THE_BALL))
            before = ai->GetPreviousFsmState();
        const char* name = ZrPlayerAiComponent::GetSpeedLabel(ai->GetAnimationSpeedIndex());
        const ZrIds::ActionStateInfo* info = name ? ZrIds::Instance()->FindActionState(ZrLabel8(name)) : nullptr;
        if (info && info->m_fSpeedValue > 0.0f && !ai->IsTurnAnimationRunning()) {
            const ZrVec3 at = keeper->GetTranslation(), f = keeper->GetForward();
            keeper->SetTranslation(ZrVec3(at.m_fX + f.m_fX * info->m_fSpeedValue * 0.04f,
                                          at.m_fY + f.m_fY * info->m_fSpeedValue * 0.04f, 0.0f));
        }
        if (tasks->GetTouchReports() != 0) {
            saved = true;
            EXPECT_EQ(tasks->GetLastTouchKind(), 4u) << "a catch after a save";
            EXPECT_EQ(ai->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelCatchsave);
            // The contact came out of the save, and its end let the keeper go on.
            EXPECT_EQ(before, &Ai(AI_DOING_A_SAVE));
            EXPECT_EQ(ai->GetPreviousFsmState(), &Ai(AI_HOOKING_THE_BALL));
            EXPECT_TRUE(BallWithinPin(keeper.Get(), ai, ball, 0.3f));
            EXPECT_LT(ball->GetTranslation().m_fX, 52.5f) << "before the goal line";
            ASSERT_TRUE(ball->SetOwnerPlayer(keeper.Get()));
            ai->SetBallAttachment(ZrPlayerTasksComponent::BallInHandsLabel());
        }
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(ai->GetBallAttachment(), ZrPlayerTasksComponent::BallInHandsLabel());
    if (made)
        ZrPitchUtility::DestroyInstance();
}

TEST(MotionRecordTest, ADefaultRecordHasTheIdentityRotationWithWFirstAndNothingElse)
{
    const ZrMotionRecord record;
    EXPECT_EQ(record.m_afRotation[0], 1.0f) << "w first";
    EXPECT_EQ(record.m_afRotation[1] + record.m_afRotation[2] + record.m_afRotation[3], 0.0f);
    EXPECT_EQ(record.m_fTime, 0.0f);
    EXPECT_EQ(record.m_kPosition.m_fX + record.m_kLinearVelocity.m_fY + record.m_kAngularVelocity.m_fZ, 0.0f);
    EXPECT_EQ(record.m_uPhase, u32(ZrMotionRecord::PHASE_START));
}
