// ZrMediaEvents tests: the quit event is found by its label, and the store back end's shutdown notice posts this very
// id, with no parameter.
#include "media/audio/ZrMediaEvents.h"

#include "io/ZrSocialTestSupport.h"
#include "rtti/ZrEventsManager.h"

#include <gtest/gtest.h>

namespace
{
struct Received
{
    int m_iCount = 0;
    u32 m_uParameter = 1;
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<Received*>(object);
        ++self->m_iCount;
        self->m_uParameter = message.GetParameter();
    }
};

class ZrMediaEventsTest : public ZrSocialFixture
{
};
} // namespace

TEST_F(ZrMediaEventsTest, TheStoreShutdownNoticePostsTheQuitEvent)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetEventIdByLabel("ZR_APPLICATION_QUIT_EVENT"), &g_kEventApplicationQuit);
    Received received;
    ZrEventDelegate delegate{&received, &Received::OnEvent};
    events->Subscribe(&g_kEventApplicationQuit, delegate);
    events->ApplyPendingSubscriptions();

    ASSERT_NE(CreateWithStore(), nullptr);
    ZrSocialInProcessStore::PostShutdownNotice();
    Pump();
    events->DispatchQueuedMessages();
    EXPECT_EQ(received.m_iCount, 1);
    EXPECT_EQ(received.m_uParameter, 0u);

    events->Unsubscribe(&g_kEventApplicationQuit, delegate);
    events->ApplyPendingSubscriptions();
}
