// ZrPlaygroundGuiManager tests: the toast clicks and actions of club life reach the club-grounds interface by class.
#include "screens/club/ZrPlaygroundGuiManager.h"

#include "app/ZrLevel.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class CountingAction : public ZrToastAction
{
public:
    CountingAction(ZrToastManager* manager, u32* executions) : ZrToastAction(manager), m_pExecutions(executions) {}
    void Execute() override { ++*m_pExecutions; }
    u32* m_pExecutions;
};

class PlaygroundGuiManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kLevel = new ZrLevel();
        m_kToasts = new ZrToastManager();
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ZrToast& Raise(ZrToast::Functions function, u32* executions)
    {
        const u32 id = m_kToasts->AddToast(ZrConstString16(u"t"), new CountingAction(m_kToasts.Get(), executions), 0,
                                           ZrToast::ONSCREEN_TIME, function, true);
        return *m_kToasts->FindToast(id);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
};
} // namespace

TEST_F(PlaygroundGuiManagerTest, ToastFunctionsOpenTheMarketOrTheClubInformationInsteadOfTheAction)
{
    u32 executions = 0;
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::OPEN_MARKET_INTERFACE, &executions));
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 1u);
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::OPEN_CLUB_INFO, &executions));
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 1u);
    EXPECT_FALSE(m_kGui->m_bLastPlayersInert);
    EXPECT_EQ(executions, 0u);
    // NONE runs the action even with the interface there.
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::NONE, &executions));
    EXPECT_EQ(executions, 1u);
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 1u);
}

TEST_F(PlaygroundGuiManagerTest, ActionsOpenATrainingLocationAndShowAnEntity)
{
    ZrRefPtr<ZrToastAction> open(new ZrOpenTrainingLocationToastAction(m_kToasts.Get(), 5));
    open->Execute();
    EXPECT_EQ(m_kGui->m_uOpenTrainingLocationCalls, 1u);
    EXPECT_EQ(m_kGui->m_uLastTrainingLocation, 5u);

    // Without a game director nothing is selected, but the interface still shows the entity.
    ZrRefPtr<ZrLevel> entity(new ZrLevel());
    ZrRefPtr<ZrToastAction> show(new ZrSelectObjectInGuiToastAction(m_kToasts.Get(), nullptr));
    show->Execute();
    EXPECT_EQ(m_kGui->m_uShowEntityCalls, 0u);
    show->SetTarget(entity.Get());
    show->Execute();
    EXPECT_EQ(m_kGui->m_uShowEntityCalls, 1u);
    EXPECT_EQ(m_kGui->m_pLastShownEntity, entity.Get());
}
