// ZrEngineControllerManager tests: data registered once by name, activations by name with the engine's id or a given
// one, the active list (a stopped sequence stays until the next update), the replay that plays on a fresh engine
// manager and gives the live one back at the head of the node's controllers, the records a recording replay
// interface gets, the release during a replay, and the recursive animation lock.
#include "animation/ZrEngineControllerManager.h"

#include "core/ZrLogger.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records what the manager tells; replays when asked.
struct Recording : ZrAnimationReplayInterface
{
    bool IsReplaying() const override { return replaying; }
    bool GetActivityTime(f32& time) const override
    {
        time = activityTime;
        return true;
    }
    void RecordActivation(const ZrAnimationReplayActivation& a) override { events.push_back("on " + Id(a.m_iId)); }
    void RecordReactivation(i32 id, f32, i32, f32, f32, f32, f32, bool, bool, const f32*) override
    {
        events.push_back("again " + Id(id));
    }
    void RecordDeactivation(i32 id, f32, f32, bool, bool) override { events.push_back("off " + Id(id)); }
    void RecordEnd(i32 id, f32) override { events.push_back("end " + Id(id)); }
    void RecordWeight(i32 id, f32, f32) override { events.push_back("weight " + Id(id)); }
    static std::string Id(i32 id) { return std::to_string(id); }

    bool replaying = false;
    f32 activityTime = 0.0f;
    std::vector<std::string> events;
};

class ZrEngineControllerManagerTest : public testing::Test
{
protected:
    ZrRefPtr<ZrEngineSequenceData> Data(const char* name, f32 length = 1.0f)
    {
        return ZrRefPtr<ZrEngineSequenceData>(
            new ZrEngineSequenceData(new EnSequenceData(EnFixedString(name), length, EnSequenceData::LOOP)));
    }
    void Step(f32 seconds)
    {
        m_kContext.SetUpdateTimeDelta(seconds);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + seconds);
        m_spManager->Update(m_kContext);
    }
    ZrEngineControllerSequence* ByName(const char* name, f32 time = -1.0f, i32 id = 0)
    {
        return m_spManager->ActivateSequenceByName(name, 0, 1.0f, 0.0f, 0, "", -1.0f, 0.0f, time, id);
    }

    EnTestEngineScope m_kEngine;
    ZrUpdateContext m_kContext;
    EnPointer<EnNode> m_spRoot = new EnNode;
    ZrSceneGraphNode m_kNode{nullptr, m_spRoot.Get()};
    ZrRefPtr<ZrEngineControllerManager> m_spManager{new ZrEngineControllerManager(nullptr, &m_kNode, false, 0.0f)};
};
} // namespace

TEST_F(ZrEngineControllerManagerTest, DataIsRegisteredOnceByNameAndRefusedDataChangesNothing)
{
    ZrRefPtr<ZrEngineSequenceData> walk = Data("Walk");
    ASSERT_TRUE(m_spManager->AddSequenceData(walk.Get()));
    EXPECT_TRUE(m_spManager->AddSequenceData(walk.Get())) << "again: already registered";
    ZrRefPtr<ZrEngineSequenceData> other = Data("Walk", 2.0f);
    EXPECT_TRUE(m_spManager->AddSequenceData(other.Get())) << "the name is registered";
    EXPECT_EQ(m_spManager->GetSequenceDataCount(), 1u);
    EXPECT_EQ(m_spManager->FindSequenceData("Walk"), walk.Get());
    EXPECT_EQ(m_spManager->GetEngineManager()->GetSequenceDataCount(), 1u);
    EXPECT_EQ(walk->GetEngineSequence()->GetStateListenerCount(), 1u);

    ZrRefPtr<ZrEngineSequenceData> hollow(new ZrEngineSequenceData(nullptr));
    EXPECT_FALSE(m_spManager->AddSequenceData(hollow.Get()));
    EXPECT_FALSE(m_spManager->AddSequenceData(nullptr));
    EXPECT_EQ(m_spManager->GetSequenceDataCount(), 1u);
    EXPECT_EQ(m_spManager->FindSequenceData("Run"), nullptr);

    // Released, the manager lets go of the data's listener and takes nothing more.
    m_spManager->Release();
    EXPECT_EQ(walk->GetEngineSequence()->GetStateListenerCount(), 0u);
    EXPECT_EQ(m_spManager->GetSequenceDataCount(), 0u);
    EXPECT_FALSE(m_spManager->AddSequenceData(Data("Run").Get()));
    EXPECT_EQ(ByName("Walk"), nullptr);
    EXPECT_EQ(m_spRoot->GetControllers(), nullptr) << "the engine manager left the node";
}

TEST_F(ZrEngineControllerManagerTest, ActivationsKeepTheEnginesIdOrTakeTheGivenOne)
{
    ZrRefPtr<ZrEngineSequenceData> kick = Data("Kick");
    ASSERT_TRUE(m_spManager->AddSequenceData(kick.Get()));
    EXPECT_EQ(ByName("Nothing"), nullptr);
    ZrEngineControllerSequence* first = ByName("Kick");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), i32(m_spManager->GetEngineManager()->GetActivationCounter())) << "time -1: the engine's";
    EXPECT_EQ(first->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
    ZrEngineControllerSequence* given = ByName("Kick", 3.0f, 17);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetId(), 17);
    // The data variant given a time takes id 0: every caller passes -1.
    ZrEngineControllerSequence* zero = m_spManager->ActivateSequence(kick.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f, 3.0f);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetId(), 0);
    ZrEngineControllerSequence* plain = m_spManager->ActivateSequence(kick.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f);
    ASSERT_NE(plain, nullptr);
    EXPECT_GT(plain->GetId(), 0);

    ASSERT_EQ(m_spManager->GetSequenceCount(), 4u);
    EXPECT_EQ(m_spManager->GetSequenceAt(4), nullptr);
    EXPECT_EQ(m_spManager->GetSequenceAt(1), given);
    EXPECT_EQ(m_spManager->FindSequenceById(17), given);
    EXPECT_EQ(m_spManager->FindSequenceById(99), nullptr);
    EXPECT_EQ(m_spManager->GetSequenceAt(0)->GetSequenceData()->GetEngineSequence(), kick->GetEngineSequence());

    // Stopped by the engine, they stay until the next update.
    m_spManager->DeactivateAll(0.0f);
    EXPECT_TRUE(m_spManager->HasSeenDeactivation());
    EXPECT_EQ(m_spManager->GetSequenceCount(), 4u);
    EXPECT_EQ(first->GetState(), ZrEngineControllerSequence::STATE_INACTIVE);
    Step(0.25f);
    EXPECT_EQ(m_spManager->GetSequenceCount(), 0u);
    EXPECT_EQ(m_spManager->GetEngineManager()->GetActiveCount(), 0u);

    // Removing every sequence empties both the wrapper's list and the engine's.
    ASSERT_NE(ByName("Kick"), nullptr);
    m_spManager->RemoveAllSequences();
    EXPECT_EQ(m_spManager->GetSequenceCount(), 0u);
    EXPECT_EQ(m_spManager->GetEngineManager()->GetActiveCount(), 0u);
}

TEST_F(ZrEngineControllerManagerTest, AReplayPlaysOnAFreshEngineManagerAndGivesTheLiveOneBack)
{
    Recording recording;
    m_spManager->SetReplayInterface(&recording);
    ZrRefPtr<ZrEngineSequenceData> run = Data("Run");
    ASSERT_TRUE(m_spManager->AddSequenceData(run.Get()));
    recording.activityTime = 2.0f;
    ZrEngineControllerSequence* live = ByName("Run");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(m_spManager->GetTime(), 2.0f) << "recording: the activity's time";
    live->SetWeight(0.5f);
    ASSERT_TRUE(live->Deactivate(0.5f, false, false));
    const std::string id = Recording::Id(live->GetId());
    EXPECT_EQ(recording.events, (std::vector<std::string>{"on " + id, "weight " + id, "off " + id}));
    ASSERT_NE(ByName("Run"), nullptr);
    recording.events.clear();

    // Another controller joins the node in front of the manager's.
    EnControllerManager* engine = m_spManager->GetEngineManager();
    EnPointer<EnControllerManager> other = new EnControllerManager(m_spRoot, false);
    ASSERT_EQ(m_spRoot->GetControllers(), other.Get());
    std::vector<ZrEngineControllerSequence*> before;
    for (u32 i = 0; i < m_spManager->GetSequenceCount(); ++i)
        before.push_back(m_spManager->GetSequenceAt(i));

    recording.replaying = true;
    m_spManager->BeginReplay();
    EXPECT_TRUE(m_spManager->IsReplaying());
    ASSERT_NE(m_spManager->GetEngineManager(), engine);
    EXPECT_EQ(m_spManager->GetEngineManager()->GetSequenceDataCount(), 1u) << "the same data";
    EXPECT_EQ(m_spManager->GetSequenceCount(), 0u);
    EXPECT_EQ(m_spManager->GetSavedSequenceCount(), before.size());
    EXPECT_EQ(m_spRoot->GetControllers(), m_spManager->GetEngineManager());
    ZrEngineControllerSequence* replayed = ByName("Run", 1.0f, 41);
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->GetId(), 41) << "replayed under its recorded id";
    Step(0.5f);
    EXPECT_TRUE(recording.events.empty()) << "a replay records nothing";

    m_spManager->EndReplay();
    EXPECT_FALSE(m_spManager->IsReplaying());
    EXPECT_EQ(m_spManager->GetEngineManager(), engine);
    EXPECT_EQ(m_spRoot->GetControllers(), engine) << "back at the head of the chain";
    ASSERT_EQ(m_spManager->GetSequenceCount(), before.size());
    for (u32 i = 0; i < before.size(); ++i)
        EXPECT_EQ(m_spManager->GetSequenceAt(i), before[i]);
    EXPECT_EQ(m_spManager->GetSavedSequenceCount(), 0u);
    u32 chained = 0;
    for (EnTimeController* c = m_spRoot->GetControllers(); c; c = c->GetNext())
        ++chained;
    EXPECT_EQ(chained, 2u) << "the replay's engine manager left the node";

    // Released while replaying: one warning, the replay ended, the manager released.
    m_spManager->BeginReplay();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_spManager->Release();
    m_spManager->Release();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "ZrEngineControllerManager::Release(); Releasing the ZrEngineControllerManager "
                                  "during the replay!\n"),
              1u);
    EXPECT_TRUE(m_spManager->IsReleased());
    EXPECT_FALSE(m_spManager->IsReplaying());
    EXPECT_EQ(m_spManager->GetSequenceCount(), 0u);
    other->SetTarget(nullptr);
}

TEST_F(ZrEngineControllerManagerTest, TheAnimationLockIsRecursiveAndASecondThreadWaitsForItsRelease)
{
    ZrRecursiveLock& lock = ZrEngineControllerManager::GetAnimationLock();
    lock.Enter();
    lock.Enter();
    EXPECT_EQ(lock.GetDepth(), 2);
    // The manager's operations nest under it on the same thread.
    ZrRefPtr<ZrEngineSequenceData> walk = Data("Walk");
    EXPECT_TRUE(m_spManager->AddSequenceData(walk.Get()));
    EXPECT_EQ(lock.GetDepth(), 2);

    std::atomic<bool> tried{false}, refused{false}, entered{false};
    std::thread other([&] {
        refused = !lock.TryEnter();
        tried = true;
        lock.Enter();
        entered = true;
        lock.Leave();
    });
    while (!tried.load())
        std::this_thread::yield();
    EXPECT_TRUE(refused.load()) << "held by this thread";
    lock.Leave();
    EXPECT_EQ(lock.GetDepth(), 1);
    EXPECT_FALSE(entered.load()) << "still held once";
    lock.Leave();
    other.join();
    EXPECT_TRUE(entered.load()) << "entered once the count returned to 0";
    EXPECT_EQ(lock.GetDepth(), 0);
}
