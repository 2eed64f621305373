// ZrActivity tests: its own time (real or game), the context's time during its pass, entities attached and detached
// during the pass, lookups of pending and detached entities, refused second attachments, and a new activity
// component's flags.
#include "scene/ZrActivity.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#include <functional>

namespace
{
// Records the context's time at each update and runs an optional action during it.
class ProbeEntity : public ZrEntity
{
public:
    explicit ProbeEntity(const char* name) { SetName(ZrString8(name)); }
    void OnUpdate(ZrUpdateContext& context) override
    {
        m_kTimes.push_back(context.GetUpdateTime());
        if (m_kAction)
            m_kAction();
    }

    std::vector<float> m_kTimes;
    std::function<void()> m_kAction;
};

class ZrActivityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrActivity();
        m_kActivity->SetName(ZrString8("Match"));
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
    }
    void TearDown() override { m_kLevel->DetachAllActivities(); }

    // One step of game time step and real time realStep, the level's own time at levelTime.
    void Step(float step, float realStep, float levelTime = 100.0f)
    {
        m_kContext.SetUpdateTime(levelTime);
        m_kContext.SetUpdateTimeDelta(step);
        m_kContext.SetRealTimeDelta(realStep);
        m_kLevel->Update(m_kContext);
    }

    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kActivity;
};
} // namespace

TEST_F(ZrActivityTest, RealTimeActivitiesAdvanceWhileTheGameClockIsPaused)
{
    ZrRefPtr<ZrActivity> realTime(new ZrActivity());
    realTime->SetUsesRealTime(true);
    ASSERT_TRUE(m_kLevel->AttachActivity(realTime.Get()));
    Step(0.0f, 0.25f); // a paused game clock still has real time
    Step(0.0f, 0.25f);
    EXPECT_EQ(m_kActivity->GetActivityTime(), 0.0f);
    EXPECT_EQ(realTime->GetActivityTime(), 0.5f);
    // A stopped activity freezes.
    realTime->SetRunning(false);
    Step(0.0f, 0.25f);
    EXPECT_EQ(realTime->GetActivityTime(), 0.5f);
}

TEST_F(ZrActivityTest, MembersSeeTheActivityTimeAndTheLevelGetsItsOwnBack)
{
    ZrRefPtr<ProbeEntity> probe(new ProbeEntity("Probe"));
    ASSERT_TRUE(m_kActivity->AttachEntity(probe.Get(), 0));
    EXPECT_TRUE(m_kLevel->GetGameplayInterpreter()->DoesObjectExists(ZrLabel8("Probe")));
    EXPECT_TRUE(m_kLevel->GetGameplayInterpreter()->DoesObjectExists(ZrLabel8("Match")));
    Step(0.5f, 0.5f, 100.0f);
    Step(0.5f, 0.5f, 100.5f);
    EXPECT_EQ(probe->m_kTimes, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(m_kContext.GetUpdateTime(), 100.5f);
    EXPECT_EQ(m_kContext.GetUpdateTimeDelta(), 0.5f);
    // A stopped entity is skipped.
    probe->SetRunning(false);
    Step(0.5f, 0.5f);
    EXPECT_EQ(probe->m_kTimes.size(), 2u);
}

TEST_F(ZrActivityTest, EntitiesAttachedOrDetachedDuringThePassWaitForTheNextStep)
{
    ZrRefPtr<ProbeEntity> first(new ProbeEntity("First"));
    ZrRefPtr<ProbeEntity> late(new ProbeEntity("Late"));
    ZrRefPtr<ProbeEntity> doomed(new ProbeEntity("Doomed"));
    ASSERT_TRUE(m_kActivity->AttachEntity(first.Get(), 0));
    ASSERT_TRUE(m_kActivity->AttachEntity(doomed.Get(), 1));
    ZrActivity* activity = m_kActivity.Get();
    u32 dead = 0;
    ZrEntity* pending = nullptr;
    ZrEntity* gone = nullptr;
    bool done = false;
    first->m_kAction = [&]() {
        if (done)
            return;
        done = true;
        activity->AttachEntity(late.Get(), 2);
        activity->DetachEntity(doomed.Get());
        dead = activity->CountDeadEntities();
        pending = activity->FindEntityByName(ZrString8("Late"));
        gone = activity->FindEntityByName(ZrString8("Doomed"));
    };
    Step(0.1f, 0.1f);
    EXPECT_EQ(dead, 1u);
    EXPECT_EQ(pending, late.Get());
    EXPECT_EQ(gone, nullptr);
    EXPECT_TRUE(late->m_kTimes.empty());
    EXPECT_TRUE(doomed->m_kTimes.empty());
    EXPECT_EQ(activity->CountDeadEntities(), 0u);
    EXPECT_EQ(activity->GetEntitiesCount(), 2u);
    EXPECT_EQ(doomed->GetActivity(), nullptr);
    EXPECT_FALSE(m_kLevel->GetGameplayInterpreter()->DoesObjectExists(ZrLabel8("Doomed")));
    Step(0.1f, 0.1f);
    EXPECT_EQ(late->m_kTimes.size(), 1u);
    EXPECT_EQ(activity->GetEntityById(late->m_uObjectId), late.Get());
}

TEST_F(ZrActivityTest, CountersReadTheEntityListAndLookUpsTheWaitingOnesToo)
{
    std::vector<ZrRefPtr<ProbeEntity>> live;
    for (const char* name : {"One", "Two", "Three"})
        live.emplace_back(new ProbeEntity(name));
    ZrRefPtr<ProbeEntity> doomed(new ProbeEntity("Leaving"));
    ZrRefPtr<ProbeEntity> waiting(new ProbeEntity("Waiting"));
    for (const ZrRefPtr<ProbeEntity>& entity : live)
        ASSERT_TRUE(m_kActivity->AttachEntity(entity.Get(), 1));
    ASSERT_TRUE(m_kActivity->AttachEntity(doomed.Get(), 1));
    ZrActivity* activity = m_kActivity.Get();
    u32 counts[3] = {};
    ZrEntity* byDeadId = doomed.Get();
    ZrEntity* byWaitingId = nullptr;
    bool waitingPriority = false;
    u32 priority = 0;
    bool done = false;
    live[0]->m_kAction = [&]() {
        if (done)
            return;
        done = true;
        activity->AttachEntity(waiting.Get(), 7);
        activity->DetachEntity(doomed.Get());
        counts[0] = activity->GetEntitiesCount();
        counts[1] = activity->CountActiveEntities();
        counts[2] = activity->CountDeadEntities();
        byDeadId = activity->GetEntityById(doomed->m_uObjectId);
        byWaitingId = activity->GetEntityById(waiting->m_uObjectId);
        waitingPriority = activity->GetEntityPriority(waiting.Get(), &priority);
    };
    Step(0.1f, 0.1f);
    EXPECT_EQ(4u, counts[0]);
    EXPECT_EQ(3u, counts[1]);
    EXPECT_EQ(1u, counts[2]);
    EXPECT_EQ(nullptr, byDeadId);
    EXPECT_EQ(waiting.Get(), byWaitingId);
    EXPECT_TRUE(waitingPriority);
    EXPECT_EQ(7u, priority);
}

TEST_F(ZrActivityTest, ASecondAttachmentOfOneEntityIsRefused)
{
    ZrRefPtr<ProbeEntity> entity(new ProbeEntity("Once"));
    ASSERT_TRUE(m_kActivity->AttachEntity(entity.Get(), 0));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kActivity->AttachEntity(entity.Get(), 0));
    const std::string expected = std::string("Cannot attach ") + entity->GetDebugName().CStr() + " to " +
                                 m_kActivity->GetDebugName().CStr() + "\n";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, expected), 1u);
    EXPECT_EQ(entity->GetActivity(), m_kActivity.Get());
    EXPECT_EQ(m_kActivity->CountActiveEntities(), 1u);

    // Detaching every entity tells the detaching delegates of each entry.
    m_kActivity->DetachAllEntities();
    EXPECT_EQ(entity->GetActivity(), nullptr);
    EXPECT_EQ(m_kActivity->GetEntitiesCount(), 0u);
}

TEST_F(ZrActivityTest, AnEntityDetachedAndAttachedAgainBeforeTheNextStepIsBackAsItWas)
{
    ZrRefPtr<ProbeEntity> entity(new ProbeEntity("Returning"));
    ASSERT_TRUE(m_kActivity->AttachEntity(entity.Get(), 3));
    ASSERT_TRUE(m_kActivity->DetachEntity(entity.Get()));
    EXPECT_EQ(entity->GetActivity(), nullptr);
    EXPECT_TRUE(m_kActivity->AttachEntity(entity.Get(), 3));
    EXPECT_EQ(entity->GetActivity(), m_kActivity.Get());
    EXPECT_EQ(m_kActivity->CountActiveEntities(), 1u);
    // The step's pass keeps it.
    Step(0.04f, 0.04f);
    EXPECT_EQ(entity->GetActivity(), m_kActivity.Get());
    EXPECT_EQ(m_kActivity->CountActiveEntities(), 1u);
}

TEST(ZrActivityComponentTest, ANewActivityComponentHasNoOwnerAndRunsWithItsPreUpdate)
{
    ZrRefPtr<ZrActivityComponent> component(new ZrActivityComponent());
    EXPECT_EQ(component->GetOwner(), nullptr);
    EXPECT_TRUE(component->IsRunning());
    EXPECT_TRUE(component->IsPreUpdateEnabled());
}
