// ZrScreenTransitionLevelComponent_test: a fade's opacity over real time, its one end event, the early end of an
// interrupted fade, a repeated start, a fade time of 0 and a fade's length at any age of the real clock.
#include "game/screens/ZrScreenTransitionLevelComponent.h"

#include "app/ZrLevel.h"
#include "engine/main/EnSystem.h"
#include "match/ZrGameEvents.h"
#include "scene/ZrClock.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
void Record(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

class ZrFadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        // The fade's render click is an engine object.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_kLevel = new ZrLevel();
        m_kFade = new ZrScreenTransitionLevelComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kFade.Get()));
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGameScreenFadeinCompleted, ZrEventDelegate{&m_kEvents, &Record});
        events->Subscribe(&g_kEventGameScreenFadeoutCompleted, ZrEventDelegate{&m_kEvents, &Record});
        events->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Unsubscribe(&g_kEventGameScreenFadeinCompleted, ZrEventDelegate{&m_kEvents, &Record});
        events->Unsubscribe(&g_kEventGameScreenFadeoutCompleted, ZrEventDelegate{&m_kEvents, &Record});
        events->ApplyPendingSubscriptions();
        m_kLevel->DetachAllComponents(false);
        m_pEvents.reset();
    }
    // One frame at real time t: the update, then the render click.
    f32 Frame(f32 t)
    {
        ZrUpdateContext context;
        context.SetRealTime(t);
        m_kFade->Update(context);
        const f32 alpha = m_kFade->AdvanceFade();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        return alpha;
    }
    u32 Count(const ZrEventId* id) const
    {
        u32 n = 0;
        for (const ZrEventId* e : m_kEvents)
            n += e == id;
        return n;
    }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrScreenTransitionLevelComponent> m_kFade;
    std::vector<const ZrEventId*> m_kEvents;
};
} // namespace

TEST_F(ZrFadeTest, FadeOutFollowsRealTimeAndEndsOnce)
{
    m_kFade->SetFadeTime(500.0f);
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    EXPECT_TRUE(m_kFade->IsFading());
    EXPECT_FLOAT_EQ(Frame(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Frame(10.25f), 0.5f);
    EXPECT_EQ(Count(&g_kEventGameScreenFadeoutCompleted), 0u);
    EXPECT_FLOAT_EQ(Frame(10.5f), 1.0f);
    EXPECT_FLOAT_EQ(Frame(10.75f), 1.0f);
    EXPECT_EQ(Count(&g_kEventGameScreenFadeoutCompleted), 1u);
    EXPECT_EQ(m_kFade->GetState(), ZrScreenTransitionLevelComponent::STATE_FINISHED);
    // The screen stays covered after a fade out.
    EXPECT_FALSE(m_kFade->IsFading());
}

TEST_F(ZrFadeTest, InterruptedAndRepeatedFades)
{
    m_kFade->SetFadeTime(1000.0f);
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(Frame(1.5f), 0.5f);
    // The same fade again changes nothing: the progress keeps its start.
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    EXPECT_FLOAT_EQ(Frame(1.75f), 0.75f);
    EXPECT_TRUE(m_kEvents.empty());

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(Count(&g_kEventGameScreenFadeoutCompleted), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Fade in has been triggered during a fade out"), 1u);
    // The fade in starts from a whole cover.
    EXPECT_FLOAT_EQ(Frame(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Frame(3.0f), 0.0f);
    EXPECT_EQ(Count(&g_kEventGameScreenFadeinCompleted), 1u);

    m_kFade->StartFade(7);
    EXPECT_FALSE(m_kFade->IsFading());
}

TEST_F(ZrFadeTest, FadeTimeZeroEndsInOneFrame)
{
    m_kFade->SetFadeTime(0.0f);
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
    EXPECT_FLOAT_EQ(Frame(4.0f), 0.0f);
    EXPECT_EQ(Count(&g_kEventGameScreenFadeinCompleted), 1u);
    EXPECT_EQ(m_kFade->GetState(), ZrScreenTransitionLevelComponent::STATE_FINISHED);
}

TEST_F(ZrFadeTest, RenderClickAdvancesTheFade)
{
    ZrScreenTransitionRenderClick* click = m_kFade->GetRenderClick();
    ASSERT_NE(click, nullptr);
    m_kFade->SetFadeTime(100.0f);
    m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    ZrUpdateContext context;
    context.SetRealTime(0.0f);
    m_kFade->Update(context);
    click->PerformRendering(1);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 0u);
    context.SetRealTime(0.05f);
    m_kFade->Update(context);
    click->PerformRendering(2);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 1u);
    EXPECT_NEAR(click->GetLastAlpha(), 0.5f, 1e-5f);
}

TEST_F(ZrFadeTest, AFadeTakesTheSameUpdatesHoweverLongTheRealClockRanBefore)
{
    // Steps of the real clock as the application makes them (a frame of 0.04 s, or one of its 16 sub-steps on a
    // raised game clock), and fades whose length is close to a whole number of steps: 12 steps of 0.04 s are
    // 1,439,988 cycles, just short of 0.48 s.
    struct Row
    {
        f32 step;
        f32 milliseconds;
        u32 updates;
    };
    const Row rows[] = {{0.04f, 480.0f, 13}, {0.04f, 500.0f, 13}, {0.0025f, 480.0f, 193}};
    for (const Row& row : rows) {
        ZrClock clock;
        clock.Advance(row.step);
        const u64 cyclesPerStep = clock.GetCycles();
        // Up to some eleven hours of frames before the fade.
        for (u64 before = 0; before < 1000000; before += 9973) {
            ZrClock game;
            ZrClock real;
            real.m_uTotalCycles = before * 119999u;
            ZrUpdateContext context;
            context.AdvanceSubStep(game, real, row.step);
            m_kFade->SetFadeTime(row.milliseconds);
            m_kFade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
            m_kFade->Update(context);
            m_kFade->AdvanceFade();
            u32 updates = 0;
            while (m_kFade->IsFading() && updates < 1000) {
                context.AdvanceSubStep(game, real, row.step);
                m_kFade->Update(context);
                m_kFade->AdvanceFade();
                ++updates;
            }
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            EXPECT_EQ(updates, row.updates) << "step " << row.step << " (" << cyclesPerStep << " cycles), fade "
                                            << row.milliseconds << " ms, after " << before << " frames";
        }
    }
    EXPECT_EQ(Count(&g_kEventGameScreenFadeinCompleted), 3u * 101u);
}
