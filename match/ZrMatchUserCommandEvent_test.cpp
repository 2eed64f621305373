// ZrMatchUserCommandEvent tests: the take-up event leaves first and its dropping twin last within one dispatch;
// after shutdown has begun only the warning is logged.
#include "match/ZrMatchUserCommandEvent.h"

#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
ZrEventId s_kEventFrame("ZR_TEST_MATCH_FRAME_EVENT");

struct Recorder
{
    const char* m_pName;
    std::vector<std::string>* m_pLog;
    static void OnEvent(void* object, const ZrEventMessage&)
    {
        auto* self = static_cast<Recorder*>(object);
        self->m_pLog->push_back(self->m_pName);
    }
    ZrEventDelegate Delegate() { return {this, &Recorder::OnEvent}; }
};
} // namespace

TEST(ZrMatchUserCommandEventTest, TakingUpGoesFirstDroppingGoesLastAndShutdownOnlyWarns)
{
    ZrStartObjectModelForTests();
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
    ZrEventsManager* manager = ZrEventsManager::Instance();
    ASSERT_NE(manager, nullptr);
    std::vector<std::string> log;
    Recorder on{"on", &log};
    Recorder off{"off", &log};
    Recorder frame{"frame", &log};
    manager->Subscribe(&g_kEventGameMatchUserCommandOn, on.Delegate());
    manager->Subscribe(&g_kEventGameMatchUserCommandOff, off.Delegate());
    manager->Subscribe(&s_kEventFrame, frame.Delegate());
    manager->ApplyPendingSubscriptions();
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    // The drop is posted before the frame's events, the take-up after them.
    QueueObjectEvent(player.Get());
    for (i32 priority : {INT_MAX - 1, 0, INT_MIN + 1}) {
        ZrEventMessage message(&s_kEventFrame, nullptr);
        message.m_iPriority = priority;
        ASSERT_TRUE(manager->PostMessage(message));
    }
    QueueUserCommandOnEvent(player.Get());
    manager->DispatchQueuedMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"on", "frame", "frame", "frame", "off"}));

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->ShutdownQueue();
    QueueUserCommandOnEvent(player.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Cannot queue a new message while shutting down.\n"), 1u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    // Its queue is shut for good: the later tests of the process get a fresh manager, not none.
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}
