// The match activity and the contacts of the ball's physics scene, in the headless match on the generated stadium with
// a physical ball: a penalty kicked through the scene into the net is a goal, a free ball touched by a player's body is
// deflected off him (or not, as his state and the collision settings say), a player's body in the goal frame is
// pushed out along the pinned normal, and a restart puts a ball rolling under physics at its point for good.
#include "tests/ZrHeadlessMatch.h"

#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrDelegateList.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySimulator.h"
#include "match/ZrBallTrajectorySettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrPhysicsFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The start of each touch the scene reports for the ball, named as the ball names the other body.
struct BallTouches
{
    const ZrPhysicsActor* m_pBall = nullptr;
    std::vector<std::string> m_kNames;

    static void Record(void* object, void*, void* record)
    {
        auto& self = *static_cast<BallTouches*>(object);
        const auto& pair = *static_cast<const ZrPhysicsContactPair*>(record);
        if (pair.IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH) && pair.IsActorInvolved(self.m_pBall))
            self.m_kNames.push_back(ZrBallEntity::ContactName(pair, self.m_pBall).CStr());
    }
    bool Has(const char* name) const { return std::find(m_kNames.begin(), m_kNames.end(), name) != m_kNames.end(); }
};

class MatchContactsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrPhysicsModule::RegisterClasses();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        m_kFrame = std::make_unique<ZrHeadlessMatch>();
        ASSERT_TRUE(m_kFrame->SetUp(3, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
        ZrRefPtr<ZrPhysXStream> parameters = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "Parameters.xml");
        ASSERT_TRUE(parameters);
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        m_spStadium = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "StadiumPhysics.xml");
        m_spBodies = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        ASSERT_TRUE(m_spStadium && m_spBodies);
        // The match world, every body tagged for the ball's trajectory simulator, and the ball's body in it.
        m_spScene = ZrPhysicsScene::Create(m_spStadium->FindScene(ZrString8("StadiumPhysics")), true);
        ASSERT_TRUE(m_spScene);
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("AddToBigPitchTrajSim"));
        for (u32 i = 0; i < m_spScene->GetPhysicsObjectCount(); ++i)
            m_spScene->GetPhysicsObject(i)->SetTags(tags);
        ZrRefPtr<ZrPhysicsActor> made =
            ZrPhysicsActor::CreateFromStream(ZrBallPhysicsActor::GetStaticRtti(), BodyFile());
        m_pActor = static_cast<ZrBallPhysicsActor*>(made.Get());
        ASSERT_TRUE(m_pActor);
        m_pActor->SetName(ZrString8("Ball"));
        m_pActor->SetAirDensity(1.2f);
        m_pActor->SetDragCoefficient(0.25f);
        m_pActor->SetRollFrictionCoefficient(0.3f);
        ASSERT_TRUE(m_spScene->AttachPhysicsObject(m_pActor));
        // The physical ball takes the place of the frame's, and the match takes the scene's reports.
        ZrMatchActivity* match = Match();
        m_kOldBall = match->GetBall();
        match->DetachEntity(m_kOldBall.Get());
        m_kBall = new ZrBallEntity();
        m_kBall->SetName(ZrString8("Ball"));
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kBall->SetTrajectorySceneTag(ZrLabel8("AddToBigPitchTrajSim"));
        ASSERT_TRUE(match->AttachEntity(m_kBall.Get(), g_uPriorityBallFree));
        const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(ZrLabel8("BigPitch"));
        ASSERT_TRUE(pitch);
        ASSERT_TRUE(m_kBall->ActivatePhysics(m_pActor, *pitch));
        match->SetBall(m_kBall.Get());
        ASSERT_TRUE(match->InitializeMatch(ZrLabel8("BigPitch"), false, false));
        ASSERT_EQ(match->GetPhysicsScene(), m_spScene.Get());
        ASSERT_TRUE(m_kBall->AreContactsRoutedByMatch());
        m_kTouches.m_pBall = m_pActor;
        m_spScene->GetContactDelegates().Add(ZrDelegate(&m_kTouches, &BallTouches::Record));
    }
    void TearDown() override
    {
        if (m_spScene)
            m_spScene->GetContactDelegates().Remove(ZrDelegate(&m_kTouches, &BallTouches::Record));
        if (m_kFrame && Match())
            Match()->ReleasePhysicsScene();
        if (m_kBall)
            m_kBall->DeactivatePhysics();
        for (ZrRefPtr<ZrPhysicsActor>& body : m_kBodies)
            body->SetTargetEntity(nullptr, nullptr);
        m_kBodies.clear();
        if (m_spScene) {
            m_spScene->DetachAllPhysicsObjects();
            m_spScene->Deinitialize();
        }
        m_spScene = nullptr;
        m_kFrame.reset();
        m_kBall = nullptr;
        m_kOldBall = nullptr;
        m_spStadium = nullptr;
        m_spBodies = nullptr;
        ZrPhysicsManager::Destroy();
    }

    ZrPhysXStreamActor* BodyFile() const
    {
        return m_spBodies->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball"));
    }
    ZrMatchActivity* Match() const { return m_kFrame->GetMatch(); }
    ZrPlayerEntity* Player(u32 side, u32 index) const { return Match()->GetTeam(side).m_kPlayers[index].Get(); }

    // One update of the match, then the scene over the same time.
    void Step()
    {
        m_kFrame->Step();
        m_spScene->Simulate(ZrHeadlessMatch::STEP);
        m_spScene->FetchResults();
    }
    // The kick-off taken by the decisions double, which then leaves the ball to the test.
    void ReachPlay()
    {
        for (u32 i = 0; i < 5000 && Match()->GetMatchState() != 4; ++i)
            Step();
        ASSERT_EQ(Match()->GetMatchState(), 4u);
        ASSERT_TRUE(Match()->DetachComponent(m_kFrame->GetDecisions()));
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetLastToucher(nullptr);
    }
    // A body of the player's for the ball to meet: a sphere of the ball's description tied to his scene graph.
    ZrPhysicsActor* BodyOf(ZrPlayerEntity* player)
    {
        ZrRefPtr<ZrPhysicsActor> body = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(), BodyFile());
        body->SetName(ZrString8("PlayerBody"));
        EXPECT_TRUE(m_spScene->AttachPhysicsObject(body.Get()));
        EXPECT_TRUE(body->SetTargetEntity(player, nullptr));
        m_kBodies.push_back(body);
        return body.Get();
    }
    // The scene alone stepped until the body's first touch of the ball starts (at most a second).
    bool ThrowAtBall(ZrPhysicsActor* body, const ZrVec3& from, const ZrVec3& velocity)
    {
        body->SetTranslation(from);
        body->SetLinearVelocity(velocity);
        m_kTouches.m_kNames.clear();
        for (u32 i = 0; i < 60; ++i) {
            m_spScene->Simulate(1.0f / 60.0f);
            m_spScene->FetchResults();
            if (m_kTouches.Has("PlayerBody"))
                return true;
        }
        return false;
    }

    std::unique_ptr<ZrHeadlessMatch> m_kFrame;
    ZrRefPtr<ZrPhysXStream> m_spStadium, m_spBodies;
    ZrRefPtr<ZrPhysicsScene> m_spScene;
    ZrBallPhysicsActor* m_pActor = nullptr;
    ZrRefPtr<ZrBallEntity> m_kBall, m_kOldBall;
    std::vector<ZrRefPtr<ZrPhysicsActor>> m_kBodies;
    BallTouches m_kTouches;
};
} // namespace

TEST_F(MatchContactsTest, APenaltyKickedThroughThePhysicsSceneIntoTheNetIsAGoal)
{
    ReachPlay();
    ZrMatchActivity* match = Match();
    ZrBallEntity* ball = m_kBall.Get();
    const ZrVec3 goal = match->GetTeamComponent(0)->GetAttackedGoal();
    const f32 towards = goal.m_fX > 0.0f ? 1.0f : -1.0f;
    const ZrVec3 spot(goal.m_fX - towards * 11.0f, goal.m_fY, 0.126f);
    ball->SetLastToucher(Player(0, 9));
    ball->Teleport(spot);
    Step();
    ASSERT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
    // At 25 m/s towards the goal's centre, aimed above it by what gravity takes over the 11 m.
    const ZrVec3 aim(goal.m_fX - spot.m_fX, 0.0f, 2.1f - spot.m_fZ);
    const f32 length = aim.Length();
    ASSERT_TRUE(ball->KickTo(ZrVec3(aim.m_fX * 25.0f / length, 0.0f, aim.m_fZ * 25.0f / length),
                             ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f, true, false, true, true));
    ASSERT_GT(ball->GetTrajectoryCount(), 30u);
    const ZrOfficialsComponent* officials = match->GetOfficials();
    m_kTouches.m_kNames.clear();
    // The flight's records enter the goal between the posts under the bar, meet its net (they turn back inside the
    // goal frame) and never go through it.
    bool entered = false, turned = false;
    f32 deepest = 0.0f;
    for (u32 i = 0; i < ball->GetTrajectoryCount(); ++i) {
        ZrMotionRecord record;
        ASSERT_TRUE(ball->GetTrajectoryRecordAt(i, record));
        const ZrVec3& p = record.m_kPosition;
        const f32 depth = (p.m_fX - goal.m_fX) * towards;
        deepest = std::max(deepest, depth);
        if (depth > 0.13f && std::fabs(p.m_fY - goal.m_fY) < 3.66f && p.m_fZ < 2.44f) {
            entered = true;
            turned = turned || record.m_kLinearVelocity.m_fX * towards < 0.0f;
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(turned) << "the net sent it back";
    EXPECT_LT(deepest, 2.2f) << "the net holds it";
    // The goal is given as the ball crosses the line; the flight's touch of the net, a little later, is the ball's
    // contact when its record is played.
    ASSERT_GT(ball->GetTrajectoryContactCount(), 0u);
    EXPECT_STREQ(ball->GetTrajectoryContact(0)->m_strName.CStr(), "Net");
    std::vector<std::string> heard;
    bool latched = false;
    u32 state = 0, previous = 0, goals[2] = {9, 9};
    for (u32 i = 0; i < 150 && (state != 23 || heard.empty()); ++i) {
        const u32 count = ball->GetContactCount();
        Step();
        if (ball->GetContactCount() > count)
            heard.push_back(ball->GetLastContactName().CStr());
        if (state != 23 && match->GetMatchState() == 23) {
            state = 23;
            latched = officials->IsGoalLatched();
            previous = match->GetPreviousState();
            goals[0] = match->GetTeamComponent(0)->GetGoals();
            goals[1] = match->GetTeamComponent(1)->GetGoals();
        }
    }
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "Net");
    // The ball's body stays in the match's scene: it never touched a post or the bar on the way.
    EXPECT_FALSE(m_kTouches.Has("Posts01") || m_kTouches.Has("Posts02")) << "under the bar, between the posts";
    EXPECT_TRUE(latched);
    EXPECT_EQ(state, 23u);
    EXPECT_EQ(previous, 8u) << "team 0 scored";
    EXPECT_EQ(goals[0], 1u);
    EXPECT_EQ(goals[1], 0u);
}

TEST_F(MatchContactsTest, AFreeBallTouchedByAPlayersBodyIsDeflectedUnlessHisStateOrTheSettingsSayNot)
{
    using namespace ZrMatchPlayerStates;
    ReachPlay();
    ZrMatchActivity* match = Match();
    ZrBallEntity* ball = m_kBall.Get();
    ZrPlayerEntity* player = Player(1, 5);
    ZrPlayerEntity* mate = Player(1, 6);
    // The player's animation in a visual mode of its own (the frame's players play without one), his AI and model
    // kept.
    ZrFsmComponent* aiPart = nullptr;
    ZrFsmComponent* animationPart = nullptr;
    ZrSceneObject* model = nullptr;
    ASSERT_TRUE(player->GetVisualModeParts(player->GetCurrentVisualMode(), &aiPart, &animationPart, &model));
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(player->AddVisualMode(ZrLabel8("Deflecting"), aiPart, animation.Get(), model));
    player->SetVisualMode(ZrLabel8("Deflecting"), true);
    ASSERT_EQ(ZrPlayerEntity::GetPlayerAnimationComponent(player), animation.Get());
    ZrPhysicsActor* body = BodyOf(player);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    ASSERT_TRUE(ai);
    ZrTeamComponent* team = match->GetTeamComponent(1);
    // Far from where the kick-off put the players.
    const ZrVec3 rest(40.0f, -30.0f, 0.126f);
    enum ECase { PLAIN, DRIBBLING, TACKLING, FALLING, RESTART_TAKER, MATES_PASS, MATES_PASS_SKIPPED, NOT_SHOT_SKIPPED };
    const struct
    {
        ECase m_eCase;
        bool m_bDeflected;
    } rows[] = {{PLAIN, true},         {DRIBBLING, false},  {TACKLING, false},           {FALLING, false},
                {RESTART_TAKER, false}, {MATES_PASS, true}, {MATES_PASS_SKIPPED, false}, {NOT_SHOT_SKIPPED, false}};
    for (const auto& row : rows) {
        // The body kept away from the ball until it is thrown.
        body->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
        body->SetTranslation(ZrVec3(rest.m_fX - 3.0f, rest.m_fY, rest.m_fZ));
        ball->Teleport(rest);
        ball->SetLastToucher(row.m_eCase == MATES_PASS || row.m_eCase == MATES_PASS_SKIPPED ? mate : nullptr);
        ai->ResetToState(row.m_eCase == DRIBBLING  ? &Ai(AI_DOING_A_DRIBBLING)
                         : row.m_eCase == TACKLING ? &Ai(AI_DOING_A_TACKLE_CHALLENGE)
                                                   : &Ai(AI_READY_POSE),
                         0.0f, 0.0f);
        team->SetRestartTaker(row.m_eCase == RESTART_TAKER ? player : nullptr);
        animation->SetFalling(row.m_eCase == FALLING);
        g_bCollisionDeflectionSkipIfMates = row.m_eCase == MATES_PASS_SKIPPED;
        g_bCollisionDeflectionSkipIfNotShot = row.m_eCase == NOT_SHOT_SKIPPED;
        Step();
        // A tackle-challenge without a duel ends in its step: the row's state again for the touch.
        if (row.m_eCase == TACKLING)
            ai->ResetToState(&Ai(AI_DOING_A_TACKLE_CHALLENGE), 0.0f, 0.0f);
        ASSERT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE) << row.m_eCase;
        ASSERT_EQ(ball->GetSpeed(), 0.0f) << "lying still";
        const u32 kicks = match->GetLastTrajectoryKick().m_uCount;
        const u32 told = player->GetTasksComponent()->GetNotifyCount();
        ASSERT_TRUE(ThrowAtBall(body, ZrVec3(rest.m_fX - 1.0f, rest.m_fY, rest.m_fZ), ZrVec3(10.0f, 0.0f, 0.0f)))
            << row.m_eCase;
        const ZrMatchActivity::TrajectoryKick& kick = match->GetLastTrajectoryKick();
        EXPECT_EQ(kick.m_uCount, kicks + (row.m_bDeflected ? 1u : 0u)) << row.m_eCase;
        // The deflecting player's tasks hear of it (an outfield player's code), the others' not.
        EXPECT_EQ(player->GetTasksComponent()->GetNotifyCount(), told + (row.m_bDeflected ? 1u : 0u)) << row.m_eCase;
        if (row.m_bDeflected) {
            EXPECT_EQ(player->GetTasksComponent()->GetLastNotifyCode(), ZrMatchActivity::NOTIFY_PLAYER_DEFLECTION);
        }
        if (!row.m_bDeflected) {
            EXPECT_NE(ball->GetState(), ZrBallEntity::STATE_KICKED) << row.m_eCase;
            continue;
        }
        // Off at the power fraction of the least speed, pushed on along x, with no spin and the solver's 0.0 and 0.8.
        EXPECT_EQ(ball->GetState(), ZrBallEntity::STATE_KICKED) << row.m_eCase;
        const ZrVec3 from = ball->GetTranslation();
        const ZrVec3 v(kick.m_kTarget.m_fX - from.m_fX, kick.m_kTarget.m_fY - from.m_fY,
                       kick.m_kTarget.m_fZ - from.m_fZ);
        EXPECT_NEAR(v.Length(), 3.0f * 0.3f, 1e-3f) << row.m_eCase;
        EXPECT_GT(v.m_fX, 0.5f) << row.m_eCase;
        EXPECT_EQ(kick.m_kSpin.Length(), 0.0f);
        EXPECT_EQ(kick.m_fFirst, 0.0f);
        EXPECT_EQ(kick.m_fSecond, 0.8f);
        EXPECT_FALSE(kick.m_bShot);
        EXPECT_EQ(ball->GetLastToucher(), player) << "a touch that was not a shot is the player's";
        EXPECT_LT(ball->GetTranslation().m_fX, rest.m_fX) << "put back by its radius along its motion";
    }
    g_bCollisionDeflectionSkipIfMates = false;
    g_bCollisionDeflectionSkipIfNotShot = false;
    ai->ResetToState(&Ai(AI_READY_POSE), 0.0f, 0.0f);
}

TEST_F(MatchContactsTest, APlayersBodyInTheGoalFrameIsPushedOutAlongTheNormal)
{
    ReachPlay();
    ZrPhysicsObject* frame = m_spScene->GetPhysicsObjectByName(ZrString8("Posts01"));
    ASSERT_TRUE(frame);
    ZrTagList tags = frame->GetTags();
    ZrTagList::Append(tags, ZrString8("GoalBody"));
    frame->SetTags(tags);
    ZrPlayerEntity* player = Player(0, 3);
    ZrPhysicsActor* body = BodyOf(player);
    m_kBall->Teleport(ZrVec3(0.0f, 0.0f, 0.126f));
    Step();
    // Inside the goal at x -52.56, thrown at its back net.
    const ZrVec3 before = player->GetTranslation();
    body->SetTranslation(ZrVec3(-53.5f, 0.0f, 1.2f));
    body->SetLinearVelocity(ZrVec3(-12.0f, 0.0f, 0.0f));
    ZrVec3 after = before;
    for (u32 i = 0; i < 60 && after.m_fX == before.m_fX; ++i) {
        m_spScene->Simulate(1.0f / 60.0f);
        m_spScene->FetchResults();
        after = player->GetTranslation();
    }
    EXPECT_GT(after.m_fX, before.m_fX) << "out of the goal, towards the pitch";
    EXPECT_LT(after.m_fX - before.m_fX, 0.5f) << "by the depth of the touch";
    EXPECT_NEAR(after.m_fY, before.m_fY, 1e-3f);
}

// A restart puts the ball at its point with its physics body: a ball still rolling under physics when the goal kick
// was given went back to where its body lay at the next step, beyond the lines, and the goal kick waited for it.
TEST_F(MatchContactsTest, ARestartPutsABallRollingUnderPhysicsAtItsPointForGood)
{
    ReachPlay();
    ZrMatchActivity* match = Match();
    ZrBallEntity* ball = m_kBall.Get();
    const ZrVec3 goal = match->GetTeamComponent(0)->GetOwnGoal();
    const f32 outwards = goal.m_fX > 0.0f ? 1.0f : -1.0f;
    // Beyond the goal line by the corner, rolling on along it.
    ball->Teleport(ZrVec3(goal.m_fX + outwards * 3.0f, goal.m_fY + 25.0f, 0.126f));
    Step();
    ASSERT_EQ(ball->GetState(), ZrBallEntity::STATE_FREE);
    ASSERT_NE(ball->GetPhysicsActor(), nullptr);
    ball->GetPhysicsActor()->SetLinearVelocity(ZrVec3(0.0f, 3.0f, 0.0f));
    Step();
    const ZrVec3 rolling = ball->GetTranslation();
    ZrVec3 point;
    match->SetMatchState(27);
    ASSERT_TRUE(match->GetOutOfPlayRestartPoint(point));
    match->ResetForRestart();
    for (u32 i = 0; i < 5; ++i)
        Step();
    const ZrVec3 at = ball->GetTranslation();
    EXPECT_LT(ZrPitchUtility::DistanceXY(at, point), 0.05f)
        << "at " << at.m_fX << ", " << at.m_fY << " (it rolled at " << rolling.m_fX << ", " << rolling.m_fY << ")";
}
