// ZrMatchReplayManager tests with the replay time lines: the live match records its entities from the start, a
// requested replay plays the recorded window back with the match standing still, and the match goes on where it
// stopped, by itself after a one-shot replay and at the screen's stop after an interactive one.
#include "match/ZrMatchReplayManager.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrReplayMatchLevel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestMatchDay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr f32 STEP = 0.04f;

// Moves along x at a steady speed from the activity's time only, as a scripted ball.
class ScriptedBall : public ZrEntity
{
public:
    void OnUpdate(ZrUpdateContext& context) override
    {
        const f32 t = context.GetUpdateTime();
        SetTranslation(ZrVec3(0.5f * t, 0.25f * std::floor(t), 0.0f));
        ZrMat3 rotation;
        rotation.RotZ(0.05f * t);
        SetRotation(rotation);
    }
};

class MatchReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // The match activity's type is the game module's.
        ZrStartObjectModelForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pLines = ZrReplayTimeLineManager::Instance();
        // As the match screen makes it: the keeper of the time lines joins before the activity does.
        m_kBall = new ScriptedBall();
        ZrBuildReplayMatchLevel(m_kLevel, m_kActivity, m_kLineKeeper, *m_kBall, m_kBallLine, m_kReplays);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(m_kLineKeeper->GetActivity(), m_kActivity.Get());
        ASSERT_NE(m_kBallLine->GetInterface(), nullptr);
        m_kStops.m_pEvents = ZrEventsManager::Instance();
        m_kStops.m_pEvents->Subscribe(&g_kEventGameMatchReplayStop, m_kStops.Delegate());
        ZrTestDispatchEvents();
    }
    void TearDown() override
    {
        m_kStops.m_pEvents->Unsubscribe(&g_kEventGameMatchReplayStop, m_kStops.Delegate());
        m_kActivity->DetachAllEntities();
        m_kLevel->DetachAll();
        ZrTestDispatchEvents();
        ZrReplayTimeLineManager::Destroy();
    }

    // One match-screen update: the running activity, the replay manager, then the time lines' clock.
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        if (m_kActivity->IsRunning())
            m_kActivity->Update(context);
        m_kReplays->Update(context);
        m_pLines->Update(context, nullptr, m_kActivity->IsRunning());
        ZrTestDispatchEvents();
    }
    ZrReplayTimeLine* BallLine() const { return m_kBallLine->GetInterface()->GetTimeLine(); }

    struct Stops
    {
        static void On(void* object, const ZrEventMessage&) { ++static_cast<Stops*>(object)->m_uCount; }
        ZrEventDelegate Delegate() { return ZrEventDelegate{this, &On}; }
        ZrEventsManager* m_pEvents = nullptr;
        u32 m_uCount = 0;
    };

    ZrReplayTimeLineManager* m_pLines = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kLineKeeper;
    ZrRefPtr<ScriptedBall> m_kBall;
    ZrRefPtr<ZrReplayTimeLineComponent> m_kBallLine;
    ZrRefPtr<ZrMatchReplayManager> m_kReplays;
    Stops m_kStops;
};
} // namespace

TEST_F(MatchReplayTest, AOneShotReplayPlaysTheLastWindowBackAndTheMatchGoesOnWhereItStopped)
{
    EXPECT_TRUE(m_pLines->IsRecording()) << "the live match records from the start";
    EXPECT_EQ(m_kLineKeeper->GetComponentName(), m_kActivity->GetName());
    for (u32 i = 0; i < 750; ++i)
        Step();
    EXPECT_NEAR(m_pLines->GetRecordedTime(), 30.0f, 1e-3f);
    EXPECT_GT(BallLine()->GetEventCount(), 0u);

    m_kReplays->StartReplay(true);
    EXPECT_TRUE(m_kReplays->IsReplaying());
    u32 steps = 0;
    u32 checked = 0;
    bool began = false;
    ZrTransform live;
    f32 liveTime = 0.0f;
    while (!began || m_pLines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE || m_pLines->IsModeChangePending()) {
        Step();
        ASSERT_LT(++steps, 400u);
        if (m_pLines->GetMode() != ZrReplayTimeLineManager::MODE_PLAYING || !BallLine()->IsPlaying())
            continue;
        if (!began) {
            // The step that began playback applied nothing yet: the ball stands where live play stopped.
            began = true;
            live = m_kBall->GetTransform();
            liveTime = m_kActivity->GetActivityTime();
            continue;
        }
        EXPECT_FALSE(m_kActivity->IsRunning());
        EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime);
        const f32 g = m_kLineKeeper->GetReplayTime();
        EXPECT_NEAR(m_kBall->GetTranslation().m_fX, 0.5f * g, 1e-3f) << g;
        ++checked;
    }
    EXPECT_NEAR(m_kLineKeeper->GetReplayStart(), liveTime - 10.0f, 1e-3f);
    EXPECT_GT(checked, 240u) << "the last 10 s were shown";
    EXPECT_TRUE(m_kActivity->IsRunning());
    EXPECT_EQ(m_kBall->GetTranslation().m_fX, live.m_vTranslation.m_fX);
    EXPECT_EQ(m_kBall->GetTranslation().m_fY, live.m_vTranslation.m_fY);
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime);
    // Live again from where play stopped; the screen hears the replay's end and the recording goes on.
    Step();
    EXPECT_FALSE(m_kReplays->IsReplaying());
    EXPECT_EQ(m_kStops.m_uCount, 1u);
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime + STEP);
    EXPECT_TRUE(m_pLines->IsRecording());
}

TEST_F(MatchReplayTest, AnInteractiveReplayLoopsUntilTheScreenStopsItAndTooShortARecordingShowsNothing)
{
    // Half a second is not enough: the replay state is the screen's, the match stays live.
    for (u32 i = 0; i < 12; ++i)
        Step();
    m_kReplays->StartReplay(false);
    Step();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    EXPECT_TRUE(m_kActivity->IsRunning());
    m_kReplays->StopReplay();

    for (u32 i = 0; i < 500; ++i)
        Step();
    m_kReplays->StartReplay(false);
    Step();
    Step();
    ASSERT_FALSE(m_kActivity->IsRunning());
    const f32 liveX = m_kBall->GetTranslation().m_fX;
    const f32 liveTime = m_kActivity->GetActivityTime();
    // Past the window's end the playback starts again instead of returning.
    for (u32 i = 0; i < 300; ++i)
        Step();
    EXPECT_TRUE(m_kReplays->IsReplaying());
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    EXPECT_LT(m_kBall->GetTranslation().m_fX, liveX);
    EXPECT_EQ(m_kStops.m_uCount, 0u);

    m_kReplays->StopReplay();
    EXPECT_FALSE(m_kReplays->IsReplaying());
    Step();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    EXPECT_TRUE(m_kActivity->IsRunning());
    EXPECT_EQ(m_kBall->GetTranslation().m_fX, liveX);
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime);
}

TEST_F(MatchReplayTest, AGoalStopsTheRecordingUntilItsReplayHasPlayedOrWasNotTaken)
{
    const auto goalAt = [this](u32 t) {
        m_kActivity->SetMatchTime(t);
        m_kReplays->OnMatchAction(ZrMatchAction(nullptr, f32(t), ZrMatchAction::KIND_GOAL, ZrVec2(0.0f, 0.0f), true));
    };
    const auto stepAt = [this](u32 t) {
        m_kActivity->SetMatchTime(t);
        Step();
    };
    for (u32 i = 0; i < 100; ++i)
        Step();
    // Not taken: the recording goes on a second after the replay was posted.
    goalAt(100);
    stepAt(101);
    EXPECT_FALSE(m_pLines->IsRecording()) << "the recording ends on the goal";
    stepAt(134);
    EXPECT_FALSE(m_pLines->IsRecording());
    stepAt(135);
    EXPECT_TRUE(m_pLines->IsRecording());

    // Taken: the replay shows the goal and the recording starts again back in live play.
    for (u32 i = 0; i < 100; ++i)
        stepAt(135);
    goalAt(200);
    stepAt(201);
    ASSERT_FALSE(m_pLines->IsRecording());
    m_kReplays->StartReplay(true);
    u32 steps = 0;
    while (m_kReplays->IsReplaying()) {
        stepAt(234);
        ASSERT_LT(++steps, 200u);
        if (m_kReplays->IsReplaying()) {
            EXPECT_FALSE(m_pLines->IsRecording());
        }
    }
    EXPECT_TRUE(m_pLines->IsRecording());
    EXPECT_EQ(m_kStops.m_uCount, 1u);
}
