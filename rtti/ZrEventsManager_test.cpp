// ZrEventsManager tests: priority order, subscriber order, deferred subscription changes, data lifetime, shutdown,
// labels, posting from threads and the script members.
#include "rtti/ZrEventsManager.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "platform/ZrPlatform.h"
#include "core/ZrThread.h"
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{
ZrEventId s_kEventOrder("ZR_TEST_EVENTS_ORDER");
ZrEventId s_kEventOther("ZR_TEST_EVENTS_OTHER");
ZrEventId s_kEventThreads("ZR_TEST_EVENTS_THREADS");
ZrEventId s_kEventFirstLabel("ZR_TEST_EVENTS_TWICE");
ZrEventId s_kEventSecondLabel("ZR_TEST_EVENTS_TWICE");
ZrEventId s_kEventUserCommandOff("ZR_GAME_MATCH_USER_COMMAND_OFF");

// A subscriber that records what reached it, by name.
struct Recorder
{
    std::string m_strName;
    std::vector<std::string>* m_pLog;
    std::vector<i32> m_vPriorities;
    std::vector<u32> m_vParameters;

    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<Recorder*>(object);
        self->m_pLog->push_back(self->m_strName);
        self->m_vPriorities.push_back(message.m_iPriority);
        self->m_vParameters.push_back(message.m_uParameter);
    }
    ZrEventDelegate Delegate() { return {this, &Recorder::OnEvent}; }
};

ZrEventMessage Message(const ZrEventId* id, i32 priority, u32 parameter = 0)
{
    ZrEventMessage message(id, nullptr);
    message.m_iPriority = priority;
    message.m_uParameter = parameter;
    return message;
}

class ZrEventsManagerTest : public testing::Test
{
protected:
    void SetUp() override { ZrRttiTestStartSystem(); }
    // Each test owns a manager, so shutdowns and subscriptions stay local.
    ZrEventsManager m_kManager;
    std::vector<std::string> m_vLog;
};
} // namespace

TEST_F(ZrEventsManagerTest, HighestPriorityLeavesFirst)
{
    Recorder r{"r", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, r.Delegate());
    for (i32 priority : {5, -1, 20})
        ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, priority)));
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(r.m_vPriorities, (std::vector<i32>{20, 5, -1}));

    // Signed comparison over the whole range, with a heap deeper than a few levels.
    r.m_vPriorities.clear();
    const i32 mixed[] = {0, INT_MIN, 7, INT_MAX, -7, 3, 3, 100, -100, 1, 2, -2, 50, 49, 51, 0, INT_MIN + 1, 8};
    for (i32 priority : mixed)
        ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, priority)));
    EXPECT_EQ(m_kManager.GetQueuedUnits(), std::size(mixed));
    m_kManager.DispatchQueuedMessages();
    std::vector<i32> expected(std::begin(mixed), std::end(mixed));
    std::sort(expected.begin(), expected.end(), std::greater<i32>());
    EXPECT_EQ(r.m_vPriorities, expected);
    EXPECT_EQ(m_kManager.GetQueuedCount(), 0u);
    EXPECT_EQ(m_kManager.GetQueuedUnits(), 0u);
}

TEST_F(ZrEventsManagerTest, FirstSubscriberThenTheNewestFirst)
{
    Recorder a{"A", &m_vLog, {}, {}}, b{"B", &m_vLog, {}, {}}, c{"C", &m_vLog, {}, {}}, d{"D", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, a.Delegate());
    m_kManager.Subscribe(&s_kEventOrder, b.Delegate());
    m_kManager.Subscribe(&s_kEventOrder, c.Delegate());
    m_kManager.Subscribe(&s_kEventOther, d.Delegate());
    ZrEventMessage message = Message(&s_kEventOrder, 0);
    m_kManager.RaiseEvent(&message, false);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"A", "C", "B"}));

    // A delegate subscribed twice is called twice; removing it once leaves one call.
    m_vLog.clear();
    m_kManager.Subscribe(&s_kEventOther, d.Delegate());
    ZrEventMessage other = Message(&s_kEventOther, 0);
    m_kManager.RaiseEvent(&other, false);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"D", "D"}));
    m_vLog.clear();
    m_kManager.Unsubscribe(&s_kEventOther, d.Delegate());
    m_kManager.RaiseEvent(&other, false);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"D"}));
}

namespace
{
// Unsubscribes itself on its first call.
struct Quitter
{
    ZrEventsManager* m_pManager;
    u32 m_uCalls = 0;
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<Quitter*>(object);
        if (self->m_uCalls++ == 0)
            self->m_pManager->Unsubscribe(message.m_pEventId, {self, &Quitter::OnEvent});
    }
};
} // namespace

TEST_F(ZrEventsManagerTest, UnsubscribingDuringDeliveryKeepsTheRestOfThatLoop)
{
    Quitter quitter{&m_kManager};
    Recorder after{"after", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, {&quitter, &Quitter::OnEvent});
    m_kManager.Subscribe(&s_kEventOrder, after.Delegate());
    for (i32 priority : {3, 2, 1})
        ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, priority)));
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(quitter.m_uCalls, 3u);
    EXPECT_EQ(after.m_vPriorities.size(), 3u);

    ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, 0)));
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(quitter.m_uCalls, 3u);
    EXPECT_EQ(after.m_vPriorities.size(), 4u);
    EXPECT_EQ(m_kManager.GetSubscriberCount(&s_kEventOrder), 1u);
}

TEST_F(ZrEventsManagerTest, RequestsWaitForTheNextDispatchOrRaise)
{
    Recorder r{"r", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, r.Delegate());
    // Nothing queued: the dispatch applies nothing.
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(m_kManager.GetPendingCount(), 1u);
    EXPECT_EQ(m_kManager.GetSubscriberCount(&s_kEventOrder), 0u);
    // The request made after the last dispatch reaches the next queued message.
    ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, 0, 11)));
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(r.m_vParameters, (std::vector<u32>{11}));

    // And the next immediate raise.
    Recorder late{"late", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, late.Delegate());
    ZrEventMessage message = Message(&s_kEventOrder, 0, 12);
    m_kManager.RaiseEvent(&message, false);
    EXPECT_EQ(late.m_vParameters, (std::vector<u32>{12}));
    // The queue flag posts instead.
    m_kManager.RaiseEvent(&message, true);
    EXPECT_EQ(late.m_vParameters.size(), 1u);
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(late.m_vParameters.size(), 2u);
}

namespace
{
// Posts one follow-up of lower priority the first time it is called.
struct Chainer
{
    ZrEventsManager* m_pManager;
    std::vector<i32> m_vSeen;
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<Chainer*>(object);
        self->m_vSeen.push_back(message.m_iPriority);
        if (self->m_vSeen.size() == 1)
            self->m_pManager->PostMessage(Message(message.m_pEventId, message.m_iPriority - 1));
    }
};
} // namespace

TEST_F(ZrEventsManagerTest, MessagesPostedByHandlersArriveInTheSameLoop)
{
    Chainer chainer{&m_kManager, {}};
    m_kManager.Subscribe(&s_kEventOrder, {&chainer, &Chainer::OnEvent});
    ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, 10)));
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(chainer.m_vSeen, (std::vector<i32>{10, 9}));
}

namespace
{
struct AliveProbe
{
    i32 m_iLiveDuringCall = -1;
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<AliveProbe*>(object);
        self->m_iLiveDuringCall = ZrTestBase::s_iLive;
        EXPECT_NE(message.GetData(), nullptr);
    }
};
} // namespace

TEST_F(ZrEventsManagerTest, QueuedDataLivesUntilTheMessageIsDelivered)
{
    i32 live = ZrTestBase::s_iLive;
    AliveProbe probe;
    m_kManager.Subscribe(&s_kEventOrder, {&probe, &AliveProbe::OnEvent});
    {
        ZrEventMessage message(&s_kEventOrder, new ZrTestBase);
        EXPECT_EQ(message.m_kData.GetMode(), static_cast<u32>(REF_MODE_REF_OBJECT));
        ASSERT_TRUE(m_kManager.PostMessage(message));
    }
    // The poster's copy is gone; the queued copy holds the object.
    EXPECT_EQ(ZrTestBase::s_iLive, live + 1);
    m_kManager.DispatchQueuedMessages();
    EXPECT_EQ(probe.m_iLiveDuringCall, live + 1);
    EXPECT_EQ(ZrTestBase::s_iLive, live);
}

TEST_F(ZrEventsManagerTest, AfterShutdownQueuePostsFail)
{
    i32 live = ZrTestBase::s_iLive;
    Recorder r{"r", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventOrder, r.Delegate());
    ASSERT_TRUE(m_kManager.PostMessage(ZrEventMessage(&s_kEventOrder, new ZrTestBase)));
    ASSERT_TRUE(m_kManager.PostMessage(Message(&s_kEventOrder, 1)));
    EXPECT_EQ(ZrTestBase::s_iLive, live + 1);

    m_kManager.ShutdownQueue();
    EXPECT_TRUE(m_kManager.IsShuttingDown());
    EXPECT_EQ(m_kManager.GetQueuedUnits(), 0u);
    EXPECT_EQ(m_kManager.GetQueuedCount(), 0u);
    EXPECT_EQ(ZrTestBase::s_iLive, live);
    EXPECT_FALSE(m_kManager.PostMessage(Message(&s_kEventOrder, 2)));
    // The whole shutdown also applies the waiting request, and still nothing queued is delivered.
    EXPECT_EQ(m_kManager.GetSubscriberCount(&s_kEventOrder), 0u);
    m_kManager.Shutdown();
    EXPECT_EQ(m_kManager.GetSubscriberCount(&s_kEventOrder), 1u);
    m_kManager.DispatchQueuedMessages();
    EXPECT_TRUE(m_vLog.empty());

    // A queued raise is refused the same way, with the refusal logged.
    ZrLogger::Create();
    u32 before = ZrLogger::s_pSingleton->m_uSequence;
    ZrEventMessage message = Message(&s_kEventOrder, 0);
    m_kManager.RaiseEvent(&message, true);
    EXPECT_GT(ZrLogger::s_pSingleton->m_uSequence, before);
    EXPECT_TRUE(m_vLog.empty());
}

TEST_F(ZrEventsManagerTest, LabelsFindTheFirstIdCarryingThem)
{
    EXPECT_EQ(m_kManager.GetEventIdByLabel("ZR_TEST_EVENTS_ORDER"), &s_kEventOrder);
    EXPECT_EQ(m_kManager.GetEventIdByLabel("ZR_CORE_INITIAL_SETTINGS_LOADED"), &g_kEventCoreInitialSettingsLoaded);
    EXPECT_EQ(m_kManager.GetEventIdByLabel("ZR_CORE_SETTINGS_RELOADED"), &g_kEventCoreSettingsReloaded);
    EXPECT_EQ(m_kManager.GetEventIdByLabel("ZR_TEST_EVENTS_TWICE"), &s_kEventFirstLabel);
    EXPECT_EQ(m_kManager.GetEventIdByLabel("zr_test_events_order"), nullptr);
    EXPECT_EQ(m_kManager.GetEventIdByLabel("ZR_TEST_EVENTS_ORDE"), nullptr);
    EXPECT_EQ(m_kManager.GetEventIdByLabel(nullptr), nullptr);
    EXPECT_EQ(m_kManager.GetLabelCount(), ZrEventId::GetCount() - 1);
    EXPECT_EQ(s_kEventSecondLabel.GetLabel(), s_kEventFirstLabel.GetLabel());
}

namespace
{
class Poster : public ZrThread
{
public:
    Poster(ZrEventsManager* manager, u32 base) : ZrThread("poster", 0), m_pManager(manager), m_uBase(base) {}
    void Run() override
    {
        for (u32 i = 0; i < COUNT; ++i)
            m_bAllPosted &= m_pManager->PostMessage(Message(&s_kEventThreads, static_cast<i32>(i), m_uBase + i));
    }
    static constexpr u32 COUNT = 500;
    ZrEventsManager* m_pManager;
    u32 m_uBase;
    bool m_bAllPosted = true;
};
} // namespace

TEST_F(ZrEventsManagerTest, ThreadsPostAndTheMainThreadDeliversEverything)
{
    Recorder r{"r", &m_vLog, {}, {}};
    m_kManager.Subscribe(&s_kEventThreads, r.Delegate());
    Poster* posters[4];
    for (u32 t = 0; t < 4; ++t) {
        posters[t] = new Poster(&m_kManager, t * 100000);
        posters[t]->AddRef();
        ASSERT_TRUE(posters[t]->Start());
    }
    // Deliver while they post; whatever is left after the joins goes in a last dispatch.
    for (u32 i = 0; i < 50; ++i)
        m_kManager.DispatchQueuedMessages();
    for (Poster* p : posters) {
        EXPECT_TRUE(p->Join());
        EXPECT_TRUE(p->m_bAllPosted);
        p->Release();
    }
    m_kManager.DispatchQueuedMessages();
    ASSERT_EQ(r.m_vParameters.size(), 4 * Poster::COUNT);
    std::vector<u32> seen = r.m_vParameters;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(m_kManager.GetQueuedUnits(), 0u);
}

TEST_F(ZrEventsManagerTest, ObjectEventsGoOutAtTheLowestPriority)
{
    ZrEventsManager* manager = ZrEventsManager::Instance();
    ASSERT_NE(manager, nullptr);
    Recorder r{"r", &m_vLog, {}, {}};
    manager->Subscribe(&s_kEventUserCommandOff, r.Delegate());
    ZrTestBase* object = new ZrTestBase;
    ZrRefObject::AddRef(object);
    QueueObjectEvent(object);
    EXPECT_EQ(object->GetRefCount(), 2);
    manager->DispatchQueuedMessages();
    EXPECT_EQ(r.m_vPriorities, (std::vector<i32>{INT_MIN}));
    EXPECT_EQ(object->GetRefCount(), 1);
    ZrRefObject::Release(object);
    manager->Unsubscribe(&s_kEventUserCommandOff, r.Delegate());
    manager->ApplyPendingSubscriptions();
}

TEST_F(ZrEventsManagerTest, ScriptMembersAreRegistered)
{
    struct Row
    {
        ZrRttiGenericClass* m_pType;
        const char* m_pName;
        u32 m_uIndex;
    };
    const Row rows[] = {
        {ZrEventsManager::GetStaticRtti(), "ZrEventsManager", 129},
        {ZrEventId::GetStaticRtti(), "ZrEventId", 130},
        {ZrEventMessage::GetStaticRtti(), "ZrEventMessage", 132},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZrRttiManager::GetRttiByName(row.m_pName), row.m_pType) << row.m_pName;
        EXPECT_EQ(row.m_pType->m_uTypeId, row.m_uIndex << 8) << row.m_pName;
    }
    ZrRttiGenericClass* manager = ZrEventsManager::GetStaticRtti();
    EXPECT_GE(ZrRttiClass::FindMethodIndex(manager->m_uMethodCount, manager->m_pMethods, "RaiseEvent"), 0);
    EXPECT_GE(ZrRttiClass::FindMethodIndex(manager->m_uMethodCount, manager->m_pMethods, "GetEventIdByLabel"), 0);
    EXPECT_GE(ZrRttiClass::FindMethodIndex(manager->m_uStaticFunctionCount, manager->m_pStaticFunctions, "Instance"),
              0);
    ZrRttiGenericClass* message = ZrEventMessage::GetStaticRtti();
    for (const char* name : {"SetEventId", "SetEventData", "SetPriority", "SetParameter"})
        EXPECT_GE(ZrRttiClass::FindMethodIndex(message->m_uMethodCount, message->m_pMethods, name), 0) << name;

    // A script builds a message and raises it at once through the manager.
    Recorder r{"r", &m_vLog, {}, {}};
    ZrEventsManager::Instance()->Subscribe(&s_kEventOther, r.Delegate());
    ZrEventMessage built;
    ZrRttiArg args[2];
    ZrRttiArg result;
    i32 setPriority = ZrRttiClass::FindMethodIndex(message->m_uMethodCount, message->m_pMethods, "SetPriority");
    args[0].Set(ZrRttiType<i32>::Get(), 42);
    message->m_pMethods[setPriority].m_pThunk(&result, &built, args);
    built.SetEventId(&s_kEventOther);
    ZrEventMessage* pointer = &built;
    args[0].Set(ZrRttiType<ZrEventMessage*>::Get(), pointer);
    args[1].Set(ZrRttiType<bool>::Get(), false);
    i32 raise = ZrRttiClass::FindMethodIndex(manager->m_uMethodCount, manager->m_pMethods, "RaiseEvent");
    manager->m_pMethods[raise].m_pThunk(&result, ZrEventsManager::Instance(), args);
    EXPECT_EQ(r.m_vPriorities, (std::vector<i32>{42}));
    ZrEventsManager::Instance()->Unsubscribe(&s_kEventOther, r.Delegate());
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
}

namespace
{
// Runs in a child process: the core start-up makes the manager after static initialisation and its shutdown
// destroys it; a second start makes a fresh one.
void RunManagerLife()
{
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
        ZrSystem::Shutdown(true);
    static std::vector<std::pair<bool, u32>> s_vSteps;
    ZrCoreLibraryModule::SetStepObserver([](bool starting, u32 step, void*) { s_vSteps.push_back({starting, step}); },
                                         nullptr);
    ZrRttiTestStartSystem();
    ZrEventsManager* first = ZrEventsManager::Instance();
    bool ok = first && first->GetEventIdByLabel("ZR_TEST_EVENTS_ORDER") == &s_kEventOrder;
    ok = ok && first->PostMessage(Message(&s_kEventOrder, 0));
    ZrSystem::Shutdown(true);
    ok = ok && ZrEventsManager::Instance() == nullptr;
    ZrCoreLibraryModule::SetStepObserver(nullptr, nullptr);
    // The settings lock comes before the events manager and goes after it.
    using M = ZrCoreLibraryModule;
    auto at = [](bool starting, u32 step) {
        return std::find(s_vSteps.begin(), s_vSteps.end(), std::make_pair(starting, step)) - s_vSteps.begin();
    };
    ok = ok && at(true, M::START_SETTINGS_MUTEX) < at(true, M::START_EVENTS_MANAGER);
    ok = ok && at(true, M::START_EVENTS_MANAGER) < at(false, M::SHUTDOWN_EVENTS_MANAGER);
    ok = ok && at(false, M::SHUTDOWN_EVENTS_MANAGER) < at(false, M::SHUTDOWN_SETTINGS_MUTEX);
    ok = ok && at(false, M::SHUTDOWN_SETTINGS_MUTEX) < static_cast<long>(s_vSteps.size());
    ZrRttiTestStartSystem();
    ok = ok && ZrEventsManager::Instance() && ZrEventsManager::Instance()->GetQueuedCount() == 0;
    ZrSystem::Shutdown(true);
    ZrPlatformExitProcess(ok ? 0 : 1);
}
} // namespace

TEST(ZrEventsManagerLife, CoreStartUpCreatesAndShutdownDestroys)
{
    EXPECT_EXIT(RunManagerLife(), testing::ExitedWithCode(0), "");
}
