// ZrReplayTimeLineManager tests: which mode changes wait for the next update, the recording clock, and a playback
// that returns to live or loops.
#include "animation/ZrReplayTimeLineManager.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneNames.h"

#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Heard
{
    u32 m_uStarted = 0;
    u32 m_uResumed = 0;
    static void Started(void* object) { ++static_cast<Heard*>(object)->m_uStarted; }
    static void Resumed(void* object) { ++static_cast<Heard*>(object)->m_uResumed; }
};

class ReplayTimeLineManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
        m_pManager->m_kPlaybackStarted.Add(ZrDelegate{&m_kHeard, &Heard::Started});
        m_pManager->m_kLiveResumed.Add(ZrDelegate{&m_kHeard, &Heard::Resumed});
    }
    void TearDown() override { ZrReplayTimeLineManager::Destroy(); }
    void Step(f32 seconds, bool logicRunning = true)
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(seconds);
        m_pManager->Update(context, nullptr, logicRunning);
    }

    Heard m_kHeard;
    ZrReplayTimeLineManager* m_pManager = nullptr;
};
} // namespace

TEST_F(ReplayTimeLineManagerTest, ItStartsLiveAndRecordsOnlyWhileRecordingAndTheLogicRuns)
{
    ZrReplayTimeLineManager* first = m_pManager;
    ZrReplayTimeLineManager::Create();
    EXPECT_EQ(ZrReplayTimeLineManager::Instance(), first);
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    Step(1.0f);
    EXPECT_EQ(m_pManager->GetRecordedTime(), 0.0f);
    m_pManager->StartRecording();
    Step(0.5f);
    Step(0.5f, false);
    EXPECT_FLOAT_EQ(m_pManager->GetRecordedTime(), 0.5f);
    EXPECT_FALSE(m_pManager->HasEnoughRecording());
    Step(0.5f);
    EXPECT_TRUE(m_pManager->HasEnoughRecording());
    m_pManager->StopRecording();
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_pManager->GetRecordedTime(), 1.0f);
}

TEST_F(ReplayTimeLineManagerTest, ModeChangesThatWaitForTheNextUpdate)
{
    struct Row
    {
        i32 m_iFrom;
        i32 m_iTo;
        bool m_bPending;
    };
    const Row rows[] = {{2, 1, true}, {1, 2, true}, {0, 2, true}, {1, 0, false}, {0, 1, false}, {2, 0, false}};
    for (const Row& row : rows) {
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.5f);
        // Something recorded: a playback of nothing would return to live by itself.
        manager->StartRecording();
        manager->Update(context, nullptr, true);
        manager->SetMode(row.m_iFrom);
        manager->Update(context, nullptr, true);
        manager->SetMode(row.m_iTo);
        EXPECT_EQ(manager->IsModeChangePending(), row.m_bPending) << row.m_iFrom << " to " << row.m_iTo;
        EXPECT_EQ(manager->GetMode(), row.m_iTo);
    }
    m_pManager = ZrReplayTimeLineManager::Instance();
}

TEST_F(ReplayTimeLineManagerTest, APlaybackRunsAcrossTheWindowThenReturnsToLiveOrLoops)
{
    m_pManager->StartRecording();
    for (u32 i = 0; i < 4; ++i)
        Step(0.5f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step(0.5f);
    EXPECT_EQ(m_kHeard.m_uStarted, 1u);
    EXPECT_EQ(m_pManager->GetPosition(), 0.0f);
    // A window of 2 s: a quarter per half second.
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_pManager->GetPosition(), 0.25f);
    Step(0.5f);
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_pManager->GetPosition(), 1.0f);
    Step(0.5f);
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    Step(0.5f);
    EXPECT_EQ(m_kHeard.m_uResumed, 1u);

    // Looping: past the end the position starts again.
    m_pManager->SetReturnToLiveAtEnd(false);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step(0.5f);
    for (u32 i = 0; i < 5; ++i)
        Step(0.5f);
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    EXPECT_EQ(m_pManager->GetPosition(), 0.0f);
}

TEST_F(ReplayTimeLineManagerTest, APlaybackWithNothingRecordedReturnsToLive)
{
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step(0.1f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    Step(0.1f);
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
}

TEST_F(ReplayTimeLineManagerTest, ThePositionGrowsByTheStepOverTheWindowCappedAtItsLongest)
{
    struct Row
    {
        f32 m_fRecorded;
        f32 m_fGrowth;
    };
    for (const Row& row : {Row{4.0f, 0.01f}, Row{25.0f, 0.004f}}) {
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
        m_pManager->StartRecording();
        Step(row.m_fRecorded);
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        Step(0.04f);
        Step(0.04f);
        const f32 first = m_pManager->GetPosition();
        Step(0.04f);
        EXPECT_NEAR(m_pManager->GetPosition() - first, row.m_fGrowth, 1e-6f) << row.m_fRecorded;
    }
    // Enough from exactly the shortest recording.
    ZrReplayTimeLineManager::Destroy();
    ZrReplayTimeLineManager::Create();
    m_pManager = ZrReplayTimeLineManager::Instance();
    m_pManager->StartRecording();
    Step(0.999f);
    EXPECT_FALSE(m_pManager->HasEnoughRecording());
    Step(0.001f);
    EXPECT_TRUE(m_pManager->HasEnoughRecording());
}

namespace
{
struct HeardRestarts
{
    static void On(void* object, const ZrEventMessage&) { ++static_cast<HeardRestarts*>(object)->m_uCount; }
    u32 m_uCount = 0;
};
} // namespace

// A one-shot playback past its end by the least step returns to live at the next update, one at its end exactly
// plays on; a looping one starts again at 0 and tells of the restart only after the step that follows.
TEST_F(ReplayTimeLineManagerTest, APlaybackJustPastItsEndReturnsAndALoopTellsOfItsRestartAfterTheNextStep)
{
    struct Row
    {
        f32 m_fStep;
        bool m_bLive;
    };
    for (const Row& row : {Row{1.0001f, true}, Row{1.0f, false}}) {
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
        m_pManager->StartRecording();
        Step(1.0f);
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        Step(0.0f); // the switch
        Step(row.m_fStep);
        Step(0.0f);
        EXPECT_EQ(m_pManager->GetMode() == ZrReplayTimeLineManager::MODE_LIVE, row.m_bLive) << row.m_fStep;
    }

    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    HeardRestarts heard;
    const ZrEventDelegate listener{&heard, &HeardRestarts::On};
    events->Subscribe(&g_kEventEngineMatchReplayLoopRestart, listener);
    events->DispatchQueuedMessages();
    ZrReplayTimeLineManager::Destroy();
    ZrReplayTimeLineManager::Create();
    m_pManager = ZrReplayTimeLineManager::Instance();
    m_pManager->StartRecording();
    for (u32 i = 0; i < 100; ++i)
        Step(0.04f);
    m_pManager->SetReturnToLiveAtEnd(false);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step(0.04f); // the switch
    for (u32 i = 0; i < 50; ++i)
        Step(0.04f);
    events->DispatchQueuedMessages();
    heard.m_uCount = 0;
    u32 steps = 0;
    while (m_pManager->GetPosition() > 0.0f && steps++ < 200)
        Step(0.04f);
    ASSERT_EQ(m_pManager->GetPosition(), 0.0f);
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_uCount, 0u) << "not at the restart itself";
    Step(0.04f);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_uCount, 1u);
    EXPECT_NEAR(m_pManager->GetPosition(), 0.01f, 1e-6f);
    Step(0.04f);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_uCount, 1u) << "once a restart";
    events->Unsubscribe(&g_kEventEngineMatchReplayLoopRestart, listener);
}

TEST_F(ReplayTimeLineManagerTest, APausedPlaybackStaysWhereThePositionIsSetHeldWithinTheReplay)
{
    m_pManager->StartRecording();
    for (u32 i = 0; i < 4; ++i)
        Step(0.5f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step(0.5f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    const struct
    {
        f32 m_fSet, m_fHeld;
    } cases[] = {{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::nanf(""), 0.0f}, {0.999f, 0.999f}};
    for (const auto& c : cases) {
        m_pManager->SetPosition(c.m_fSet);
        Step(0.5f);
        Step(0.5f);
        EXPECT_FLOAT_EQ(m_pManager->GetPosition(), c.m_fHeld) << c.m_fSet << ": paused, the clock does not move it";
        EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED);
    }
    EXPECT_FALSE(m_pManager->IsBarHidden());
    m_pManager->SetBarHidden(true);
    EXPECT_TRUE(m_pManager->IsBarHidden());
}
