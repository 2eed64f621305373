// The goalkeeper in his goal: an opponent dribbling in the box within 10 m of the goal point is smothered whatever
// the corridor; one farther out with a clear run is advanced at, or smothered when he is within 10 m of the keeper,
// and the advance goes at most 5 m out towards the ball; a team-mate's ball is held; shots are classed by where
// their line crosses the goal line and by their speed; "is in goal" starts the smother; a free ball left to him is run
// to or cleared, a flight into his box met by a cross save unless an opponent is there first; a caught ball holds
// play until it has left his hands; a ball in his hands is kept 0.2 m inside his box, and he with it.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;
using Tasks = ZrPlayerTasksComponent;

// Side 0's keeper in his goal at x = -52.5, an opponent of side 1 with the ball, a defender of side 0.
class GoalkeeperTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pKeeper = Add(0, ZrVec3(-51.5f, 0.0f, 0.0f), 700, 0);
        m_pDefender = Add(0, ZrVec3(-30.0f, 20.0f, 0.0f), 701, 4);
        m_pForward = Add(1, ZrVec3(-43.5f, 0.0f, 0.0f), 702, 13);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        for (ZrPlayerEntity* p : {m_pKeeper, m_pDefender, m_pForward})
            ZrPlayerEntity::GetPlayerAiComponent(p)->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_kTeams[1]->SetInPossession(true);
        m_kTeams[0]->SetInPossession(false);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
        m_kMatch = nullptr;
        ZrTestDataWorld::TearDown();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at, u32 id, u32 role)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetRole(role);
        player->SetLine(role == 0 ? 0 : 1);
        player->SetPlayerRecord(AddPlayer(id));
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        player->GetDataComponent()->SetPlayerData(ZrPlayerData(player->GetPlayerRecord()));
        player->SetMode(ZrPlayerEntity::MODE_MATCH);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    // The player and the ball at his feet.
    void Carry(ZrPlayerEntity* player, const ZrVec3& at)
    {
        player->SetTranslation(at);
        m_kBall->SetTranslation(at);
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(player));
        ZrPlayerEntity::GetPlayerAiComponent(player)->SetBallAttachment(Tasks::BallLabel());
    }
    Tasks& Keeper() { return *m_pKeeper->GetTasksComponent(); }
    // A flight along -x at the height, from 12 m out to 0.2 m before the goal line at the width, its last reachable
    // record moving at the speed; the simulated list runs on beyond the line.
    void Shot(f32 y, f32 z, f32 speed)
    {
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(ZrVec3(-40.5f, y, z));
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i <= 10; ++i) {
            ZrMotionRecord r;
            r.m_fTime = 0.1f * f32(i + 1);
            r.m_kPosition = ZrVec3(-40.5f - 1.18f * f32(i), y, z);
            r.m_kLinearVelocity = ZrVec3(-speed, 0.0f, 0.0f);
            r.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(r);
        }
        ZrMotionRecord out = records.back();
        out.m_fTime += 0.1f;
        out.m_kPosition.m_fX = -53.5f;
        out.m_uPhase = ZrMotionRecord::PHASE_LEFT_PITCH;
        records.push_back(out);
        m_kBall->ClearTrajectory();
        m_kBall->TakeTrajectoryRecords(records);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrPlayerEntity* m_pKeeper = nullptr;
    ZrPlayerEntity* m_pDefender = nullptr;
    ZrPlayerEntity* m_pForward = nullptr;
};
} // namespace

TEST_F(GoalkeeperTest, ACarrierInTheBoxIsSmotheredNearTheGoalOrTheKeeperAndAdvancedAtWithAClearRun)
{
    ASSERT_TRUE(m_pKeeper->IsGoalkeeper());
    // 9 m from the goal point, a defender in his way: smothered all the same.
    m_pDefender->SetTranslation(ZrVec3(-47.0f, 0.0f, 0.0f));
    Carry(m_pForward, ZrVec3(-43.5f, 0.0f, 0.0f));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_SMOTHER);
    // 14 m out with the defender in his way: held.
    Carry(m_pForward, ZrVec3(-38.5f, 0.0f, 0.0f));
    m_pDefender->SetTranslation(ZrVec3(-44.0f, 0.5f, 0.0f));
    EXPECT_FALSE(Keeper().IsRunClearToGoal(m_pForward));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_HOLD_POSITION);
    // A clear run, the keeper 12 m from him: advance, at most 5 m out towards the ball.
    m_pDefender->SetTranslation(ZrVec3(-30.0f, 20.0f, 0.0f));
    m_pKeeper->SetTranslation(ZrVec3(-50.5f, 0.0f, 0.0f));
    Carry(m_pForward, ZrVec3(-38.5f, 2.0f, 0.0f));
    EXPECT_TRUE(Keeper().IsRunClearToGoal(m_pForward));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_ADVANCE);
    const ZrVec3 line = Keeper().ComputeGoalkeeperPosition(true);
    const ZrVec3 out = Keeper().ComputeGoalkeeperPosition(false);
    EXPECT_NEAR(std::hypot(out.m_fX - line.m_fX, out.m_fY - line.m_fY), 5.0f, 1e-3f) << "5 m towards the ball";
    EXPECT_LT(std::hypot(out.m_fX + 38.5f, out.m_fY - 2.0f), std::hypot(line.m_fX + 38.5f, line.m_fY - 2.0f));
    EXPECT_GT(line.m_fX, -52.5f) << "in front of his line";
    // The same run 9 m from the keeper: smother.
    m_pKeeper->SetTranslation(ZrVec3(-47.5f, 0.0f, 0.0f));
    Carry(m_pForward, ZrVec3(-38.5f, 0.0f, 0.0f));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_SMOTHER);
    // "is in goal" starts the smother.
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_TRUE(Keeper().IsInFsmState(Task(TASK_SMOTHER_SAVE)));
    // Out of the box, or a team-mate's ball: held.
    Carry(m_pForward, ZrVec3(-30.0f, 0.0f, 0.0f));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_HOLD_POSITION);
    Carry(m_pDefender, ZrVec3(-45.0f, 0.0f, 0.0f));
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_HOLD_POSITION);
}

TEST_F(GoalkeeperTest, AShotIsClassedByWhereItsLineCrossesTheGoalLineAndByItsSpeed)
{
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(m_kMatch->GetPitchId());
    ASSERT_NE(pitch, nullptr);
    const f32 post = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH] * 0.5f;
    const f32 bar = pitch->m_afDimensions[ZrPitchInfo::GOAL_HIGH];
    struct Case
    {
        f32 m_fBeyondPost;
        f32 m_fHeight;
        f32 m_fSpeed;
        Tasks::EShotClass m_eClass;
    };
    const Case cases[] = {
        {2.0f, 0.5f, 14.0f, Tasks::SHOT_EASY},      {2.0f, 0.5f, 16.0f, Tasks::SHOT_DIFFICULT},
        {1.0f, 0.5f, 10.0f, Tasks::SHOT_DIFFICULT}, {1.0f, 0.5f, 25.0f, Tasks::SHOT_DIFFICULT},
        {-2.0f, 1.0f, 20.0f, Tasks::SHOT_ON_TARGET}, {-2.0f, bar + 0.3f, 20.0f, Tasks::SHOT_DIFFICULT},
        {14.0f, 0.5f, 20.0f, Tasks::SHOT_WIDE},      {18.0f, 0.5f, 20.0f, Tasks::SHOT_HARMLESS},
    };
    for (const Case& c : cases) {
        Shot(post + c.m_fBeyondPost, c.m_fHeight, c.m_fSpeed);
        EXPECT_EQ(Keeper().ClassifyShot(), c.m_eClass) << c.m_fBeyondPost << " " << c.m_fHeight << " " << c.m_fSpeed;
    }
    // No flight: easy in the box, harmless outside.
    m_kBall->ClearTrajectory();
    m_kBall->SetTranslation(ZrVec3(-45.0f, 0.0f, 0.1f));
    EXPECT_EQ(Keeper().ClassifyShot(), Tasks::SHOT_EASY);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.1f));
    EXPECT_EQ(Keeper().ClassifyShot(), Tasks::SHOT_HARMLESS);
}

TEST_F(GoalkeeperTest, AFreeBallIsRunToOrClearedWhenLeftToHimAndAFlightIntoHisBoxIsMetByACrossSave)
{
    using Entry = ZrTeamComponent::Interceptor;
    const auto entry = [](ZrPlayerEntity* player, f32 x, f32 y, f32 time) {
        Entry e;
        e.m_pPlayer = player;
        e.m_kPoint = ZrVec3(x, y, 0.0f);
        e.m_fTime = time;
        return e;
    };
    struct Case
    {
        const char* m_pWhat;
        f32 m_fHeight;
        std::vector<Entry> m_kOwn;
        std::vector<Entry> m_kTheirs;
        ZrPlayerEntity* m_pReceiver;
        Tasks::EGoalkeeperDecision m_eDecision;
    };
    const Case cases[] = {
        // A rolling ball he heads the race for, inside his box.
        {"his to run to", 0.1f, {entry(m_pKeeper, -47.0f, 0.0f, 1.0f)}, {}, m_pKeeper, Tasks::GK_RUN_TO_BALL},
        {"his, an opponent soon there", 0.1f, {entry(m_pKeeper, -47.0f, 0.0f, 1.0f)},
         {entry(m_pForward, -46.0f, 0.0f, 2.0f)}, m_pKeeper, Tasks::GK_CLEAR},
        {"nobody's", 0.1f, {entry(m_pKeeper, -47.0f, 0.0f, 1.0f)}, {}, nullptr, Tasks::GK_CLEAR},
        {"a team-mate's", 0.1f, {entry(m_pKeeper, -47.0f, 0.0f, 1.0f)}, {}, m_pDefender, Tasks::GK_HOLD_POSITION},
        // A flight into his box.
        {"flight, he is first", 1.0f, {entry(m_pKeeper, -50.0f, 0.0f, 1.0f)}, {}, nullptr, Tasks::GK_CROSS_SAVE},
        {"flight, a clear opponent first far out", 1.0f, {entry(m_pKeeper, -50.0f, 0.0f, 1.0f)},
         {entry(m_pForward, -38.0f, 0.0f, 0.5f)}, nullptr, Tasks::GK_ADVANCE},
        {"flight, an opponent first near the goal", 1.0f, {entry(m_pKeeper, -50.0f, 0.0f, 1.0f)},
         {entry(m_pForward, -46.0f, 0.0f, 0.5f)}, nullptr, Tasks::GK_HOLD_POSITION},
        {"flight, an opponent later", 1.0f, {entry(m_pKeeper, -50.0f, 0.0f, 1.0f)},
         {entry(m_pForward, -46.0f, 0.0f, 1.5f)}, nullptr, Tasks::GK_CROSS_SAVE},
        {"flight, not in the race", 1.0f, {entry(m_pDefender, -50.0f, 0.0f, 1.0f)}, {}, nullptr,
         Tasks::GK_HOLD_POSITION},
        {"flight, second near his goal", 1.0f,
         {entry(m_pDefender, -44.0f, 0.0f, 0.8f), entry(m_pKeeper, -49.0f, 0.0f, 1.0f)}, {}, nullptr,
         Tasks::GK_CROSS_SAVE},
        {"flight, second beyond the six-yard box", 1.0f,
         {entry(m_pDefender, -44.0f, 0.0f, 0.8f), entry(m_pKeeper, -45.0f, 0.0f, 1.0f)}, {}, nullptr,
         Tasks::GK_HOLD_POSITION},
        {"no race at all", 1.0f, {}, {}, nullptr, Tasks::GK_HOLD_POSITION},
    };
    m_pForward->SetTranslation(ZrVec3(-30.0f, -20.0f, 0.0f));
    for (const Case& c : cases) {
        Shot(0.0f, c.m_fHeight, 12.0f);
        m_kTeams[0]->SetInterceptors(c.m_kOwn);
        m_kTeams[1]->SetInterceptors(c.m_kTheirs);
        m_kTeams[0]->SetReceiver(c.m_pReceiver);
        EXPECT_EQ(Keeper().DecideGoalkeeperAction(), c.m_eDecision) << c.m_pWhat;
    }
    // A flight ending in midfield is none of his.
    m_kBall->ClearTrajectory();
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 1.0f));
    m_kTeams[0]->SetInterceptors({entry(m_pKeeper, -50.0f, 0.0f, 1.0f)});
    m_kTeams[0]->SetReceiver(nullptr);
    EXPECT_EQ(Keeper().DecideGoalkeeperAction(), Tasks::GK_HOLD_POSITION);
    // "is in goal" starts the cross save.
    Shot(0.0f, 1.0f, 12.0f);
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_TRUE(Keeper().IsInFsmState(Task(TASK_CROSS_SAVE)));
}

TEST_F(GoalkeeperTest, ACaughtBallHoldsPlayInHisHandsUntilItHasLeftThemAndPlayGoesOn)
{
    Shot(0.0f, 1.0f, 12.0f);
    Keeper().ChangeTask(Task(TASK_CROSS_SAVE), false);
    ASSERT_TRUE(Keeper().IsSaveOver(true));
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pKeeper);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_pKeeper);
    EXPECT_EQ(ai->GetBallAttachment(), Tasks::BallInHandsLabel());
    EXPECT_EQ(Keeper().GetSaveCount(), 1u);
    // The save state takes it for his side and holds play, then ends.
    Keeper().RunCrossSave();
    EXPECT_EQ(m_kMatch->GetMatchState(), 6u);
    EXPECT_TRUE(m_kTeams[0]->IsInPossession());
    EXPECT_FALSE(m_kTeams[1]->IsInPossession());
    EXPECT_FALSE(Keeper().IsInFsmState(Task(TASK_CROSS_SAVE)));
    // In his goal with it in his hands he holds it for the release.
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_TRUE(Keeper().IsInFsmState(Task(TASK_HOLDING_BALL)));
    EXPECT_EQ(m_kMatch->GetMatchState(), 6u);
    // Gone from his hands: play goes on.
    ai->ReleaseBall();
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    // So it does when the opponents won his throw while play was held.
    ASSERT_TRUE(Keeper().IsSaveOver(true));
    Keeper().RunCrossSave();
    ASSERT_EQ(m_kMatch->GetMatchState(), 6u);
    ai->ReleaseBall();
    Carry(m_pForward, ZrVec3(-30.0f, 0.0f, 0.0f));
    m_kTeams[0]->SetInPossession(false);
    m_kTeams[1]->SetInPossession(true);
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    // The other side's keeper holding his catch keeps play held: undone here, each keeper undid the other's and
    // play flickered between held and open for good.
    ZrPlayerEntity* other = Add(1, ZrVec3(51.5f, 0.0f, 0.0f), 703, 0);
    ZrPlayerAiComponent* otherAi = ZrPlayerEntity::GetPlayerAiComponent(other);
    otherAi->SetBall(m_kBall.Get());
    m_kBall->SetTranslation(ZrVec3(51.5f, 0.0f, 1.0f));
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(other));
    otherAi->SetBallAttachment(Tasks::BallInHandsLabel());
    m_kMatch->SetMatchState(6);
    Keeper().ChangeTask(Task(TASK_IS_IN_GOAL), false);
    Keeper().RunIsInGoal();
    EXPECT_EQ(m_kMatch->GetMatchState(), 6u) << "the other keeper's catch";
    // Once it has left his hands too, play goes on.
    otherAi->ReleaseBall();
    Keeper().RunIsInGoal();
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
}

TEST_F(GoalkeeperTest, ALateSaveLeavesABallAlreadyPastTheGoalLineToTheOfficials)
{
    // His goal line is at x = -52.5; the officials call a ball out 0.18 m past it.
    struct Case
    {
        ZrVec3 m_kBall;
        bool m_bCaught;
        bool m_bTouched;
    };
    const Case cases[] = {
        {ZrVec3(-52.3f, 0.0f, 1.0f), true, true},    // in front of the line: caught
        {ZrVec3(-52.3f, 0.0f, 1.0f), false, true},   // in front of the line: parried
        {ZrVec3(-52.6f, 1.0f, 1.0f), true, true},    // on the line, not yet out: caught
        {ZrVec3(-53.5f, 3.0f, 0.7f), true, false},   // a metre into the goal
        {ZrVec3(-53.5f, 3.0f, 0.7f), false, false},  // a metre into the goal, parried
        {ZrVec3(-53.5f, 10.0f, 1.0f), true, false},  // past the line wide of the post
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_kBall.m_fX << ", " << c.m_kBall.m_fY << " caught " << c.m_bCaught);
        Shot(c.m_kBall.m_fY, c.m_kBall.m_fZ, 12.0f);
        m_kBall->SetTranslation(c.m_kBall);
        m_kMatch->SetMatchState(4);
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pKeeper);
        ai->ReleaseBall();
        const u32 saves = Keeper().GetSaveCount();
        Keeper().ChangeTask(Task(TASK_CROSS_SAVE), false);
        EXPECT_TRUE(Keeper().IsSaveOver(c.m_bCaught));
        EXPECT_EQ(Keeper().GetSaveCount(), saves + (c.m_bTouched ? 1u : 0u));
        EXPECT_EQ(m_kBall->GetOwnerPlayer() == m_pKeeper, c.m_bTouched && c.m_bCaught);
        if (!c.m_bTouched) {
            EXPECT_EQ(m_kBall->GetTranslation().m_fX, c.m_kBall.m_fX) << "the ball is left where it is";
            EXPECT_NE(ai->GetBallAttachment(), Tasks::BallInHandsLabel());
        }
    }
}

TEST_F(GoalkeeperTest, AKeeperWithTheBallInHisHandsIsKeptInsideHisBox)
{
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(m_kMatch->GetPitchId());
    ASSERT_NE(pitch, nullptr);
    const f32 line = -52.5f;
    const f32 front = line + pitch->m_afDimensions[ZrPitchInfo::BOX_LENGTH];
    const f32 side = pitch->m_afDimensions[ZrPitchInfo::BOX_WIDTH] * 0.5f;
    struct Case
    {
        const char* m_pWhat;
        ZrVec3 m_kBall;
        bool m_bInHands;
        ZrVec3 m_kKept;
    };
    const Case cases[] = {
        {"inside his box", ZrVec3(line + 8.0f, 3.0f, 1.0f), true, ZrVec3(line + 8.0f, 3.0f, 1.0f)},
        {"just inside the margin", ZrVec3(front - 0.25f, 0.0f, 1.0f), true, ZrVec3(front - 0.25f, 0.0f, 1.0f)},
        {"beyond the front line", ZrVec3(front + 1.5f, -4.0f, 1.0f), true, ZrVec3(front - 0.2f, -4.0f, 1.0f)},
        {"beyond a side line", ZrVec3(line + 6.0f, side + 2.0f, 1.0f), true, ZrVec3(line + 6.0f, side - 0.2f, 1.0f)},
        {"beyond the other side line", ZrVec3(line + 6.0f, -side - 2.0f, 1.0f), true,
         ZrVec3(line + 6.0f, -side + 0.2f, 1.0f)},
        {"behind his goal line", ZrVec3(line - 0.5f, 1.0f, 1.0f), true, ZrVec3(line + 0.2f, 1.0f, 1.0f)},
        {"out at a corner of the box", ZrVec3(front + 3.0f, side + 3.0f, 1.0f), true,
         ZrVec3(front - 0.2f, side - 0.2f, 1.0f)},
        {"at his feet outside the box", ZrVec3(front + 3.0f, 0.0f, 0.11f), false, ZrVec3(front + 3.0f, 0.0f, 0.11f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        // He stands half a metre behind the ball he holds.
        const ZrVec3 keeper(c.m_kBall.m_fX - 0.5f, c.m_kBall.m_fY, 0.0f);
        m_pKeeper->SetTranslation(keeper);
        m_kBall->SetTranslation(c.m_kBall);
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_pKeeper));
        ZrPlayerEntity::GetPlayerAiComponent(m_pKeeper)->SetBallAttachment(c.m_bInHands ? Tasks::BallInHandsLabel()
                                                                                        : Tasks::BallLabel());
        const bool moved = Keeper().KeepHolderInBox();
        const ZrVec3 ball = m_kBall->GetTranslation();
        EXPECT_NEAR(ball.m_fX, c.m_kKept.m_fX, 1e-4f);
        EXPECT_NEAR(ball.m_fY, c.m_kKept.m_fY, 1e-4f);
        EXPECT_FLOAT_EQ(ball.m_fZ, c.m_kKept.m_fZ) << "the ball's height stays";
        EXPECT_EQ(moved, ball.m_fX != c.m_kBall.m_fX || ball.m_fY != c.m_kBall.m_fY);
        const ZrVec3 at = m_pKeeper->GetTranslation();
        EXPECT_NEAR(at.m_fX - keeper.m_fX, ball.m_fX - c.m_kBall.m_fX, 1e-4f) << "he moves as far as the ball";
        EXPECT_NEAR(at.m_fY - keeper.m_fY, ball.m_fY - c.m_kBall.m_fY, 1e-4f);
        EXPECT_FALSE(Keeper().KeepHolderInBox()) << "once inside he stays";
    }
}
