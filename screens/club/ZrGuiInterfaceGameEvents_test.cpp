// ZrGuiInterfaceGameEvents tests: the common GUI manager opens it with the player icons; queued pop-ups show one at
// a time once nothing blocks them, with their pages and buttons; headless (no movie) every entry waits.
#include "screens/club/ZrGuiInterfaceGameEvents.h"

#include "app/ZrLevel.h"
#include "gui/ZrGuiManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Draws its pop-ups: both movies load.
class DrawnGameEvents : public ZrGuiInterfaceGameEvents
{
public:
    bool Initialise() override
    {
        ZrGuiInterfaceGameEvents::Initialise();
        m_kWideMovie = new ZrGuiMovie();
        m_kSquaredMovie = new ZrGuiMovie();
        m_bLoaded = true;
        OnLevelLoaded();
        return true;
    }
};

struct Heard
{
    u32 m_uOpened = 0;
    u32 m_uClosed = 0;
    u32 m_uEmptied = 0;
    static void Opened(void* object) { ++static_cast<Heard*>(object)->m_uOpened; }
    static void Closed(void* object) { ++static_cast<Heard*>(object)->m_uClosed; }
    static void Emptied(void* object) { ++static_cast<Heard*>(object)->m_uEmptied; }
};

class GameEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_bMadeGui = !ZrGuiManager::Get() && ZrGuiManager::Create();
        ASSERT_NE(ZrGuiManager::Get(), nullptr);
        m_kEvents = new DrawnGameEvents();
        m_kEvents->m_kPopupOpened.Add(ZrDelegate{&m_kHeard, &Heard::Opened});
        m_kEvents->m_kPopupClosed.Add(ZrDelegate{&m_kHeard, &Heard::Closed});
        m_kEvents->m_kQueueEmptied.Add(ZrDelegate{&m_kHeard, &Heard::Emptied});
        ZrGuiManager::Get()->OpenInterface(m_kEvents.Get());
        ZrGuiManager::Get()->Update(nullptr);
        m_kOneTip.m_kPageTexts = {7};
        m_kThreePages.m_kPageTexts = {1, 2, 3};
    }
    void TearDown() override
    {
        ZrGuiManager::Get()->CloseInterface(m_kEvents.Get());
        if (m_bMadeGui)
            ZrGuiManager::Destroy();
    }

    bool m_bMadeGui = false;
    Heard m_kHeard;
    ZrRefPtr<DrawnGameEvents> m_kEvents;
    ZrGameEventInfo m_kOneTip;
    ZrGameEventInfo m_kThreePages;
};
} // namespace

TEST_F(GameEventsTest, TwoPopUpsShowOneAfterTheOtherAndTheQueueReportsWhenEmpty)
{
    EXPECT_EQ(m_kEvents->GetState(), ZrGuiInterfaceGameEvents::STATE_OPEN);
    EXPECT_FALSE(m_kEvents->IsVisible());
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, &m_kOneTip);
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT, &m_kThreePages);
    m_kEvents->Update();
    ASSERT_TRUE(m_kEvents->IsPopUpShown());
    EXPECT_TRUE(m_kEvents->IsBusy());
    EXPECT_EQ(m_kEvents->GetShownEvent(), &m_kOneTip);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kEvents.Get());
    EXPECT_EQ(m_kHeard.m_uOpened, 1u);

    // The second waits for the first to close.
    m_kEvents->Update();
    EXPECT_EQ(m_kEvents->GetShownEvent(), &m_kOneTip);
    EXPECT_EQ(m_kEvents->GetQueueSize(), 1u);
    m_kEvents->Close();
    EXPECT_EQ(m_kHeard.m_uClosed, 1u);
    EXPECT_EQ(m_kHeard.m_uEmptied, 0u);
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    m_kEvents->Update();
    EXPECT_EQ(m_kEvents->GetShownEvent(), &m_kThreePages);
    m_kEvents->Close();
    EXPECT_EQ(m_kHeard.m_uOpened, 2u);
    EXPECT_EQ(m_kHeard.m_uEmptied, 1u);
}

TEST_F(GameEventsTest, APopUpWaitsWhileAnotherModalInterfaceIsOpen)
{
    ZrRefPtr<ZrGuiInterface> modal(new ZrGuiInterface());
    ZrGuiManager::Get()->SetModal(modal.Get(), true);
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, &m_kOneTip);
    m_kEvents->Update();
    EXPECT_FALSE(m_kEvents->IsPopUpShown());
    ZrGuiManager::Get()->SetModal(modal.Get(), false);
    m_kEvents->Update();
    EXPECT_TRUE(m_kEvents->IsPopUpShown());
    m_kEvents->Close();
}

TEST_F(GameEventsTest, PagesMoveWithinBothEndsAndCloseIsEnabledFromTheLastPage)
{
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, &m_kOneTip);
    m_kEvents->Update();
    // One page: both arrows off, close on.
    EXPECT_FALSE(m_kEvents->IsBackEnabled());
    EXPECT_FALSE(m_kEvents->IsForwardEnabled());
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    m_kEvents->Close();

    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT, &m_kThreePages);
    m_kEvents->Update();
    EXPECT_FALSE(m_kEvents->IsBackEnabled());
    EXPECT_TRUE(m_kEvents->IsForwardEnabled());
    EXPECT_FALSE(m_kEvents->IsCancelEnabled());
    m_kEvents->PreviousPage();
    EXPECT_EQ(m_kEvents->GetPage(), 0u);
    m_kEvents->NextPage();
    m_kEvents->NextPage();
    m_kEvents->NextPage();
    EXPECT_EQ(m_kEvents->GetPage(), 2u);
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    // Back from the last page keeps close enabled.
    m_kEvents->PreviousPage();
    EXPECT_EQ(m_kEvents->GetPage(), 1u);
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    m_kEvents->Close();
}

TEST(GameEventsHeadless, TheCommonManagerOpensThePopUpsWhoseEntriesWaitWithoutMovies)
{
    ZrStartObjectModelForTests();
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCommonGuiManager> common(new ZrCommonGuiManager());
    ASSERT_TRUE(level->AttachComponent(common.Get()));
    ZrGuiInterfaceGameEvents* events = common->GetGameEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_NE(common->GetPlayerIcons(), nullptr);
    EXPECT_EQ(events->GetState(), 0u);
    ZrGuiManager::Get()->Update(nullptr);
    EXPECT_TRUE(ZrGuiManager::Get()->IsOpen(events));
    EXPECT_EQ(events->GetState(), ZrGuiInterfaceGameEvents::STATE_OPEN);

    ZrGameEventInfo tip;
    tip.m_kPageTexts = {1};
    events->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, &tip);
    events->OnLevelLoaded();
    ZrUpdateContext context;
    common->Update(context);
    EXPECT_FALSE(events->IsPopUpShown());
    EXPECT_EQ(events->GetQueueSize(), 1u);
    EXPECT_EQ(events->GetStatus(), ZrGuiInterface::COMPLETED);

    ZrRefPtr<ZrGuiInterfaceGameEvents> kept(events);
    ASSERT_TRUE(level->DetachComponent(common.Get()));
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(kept.Get()));
    EXPECT_EQ(common->GetGameEvents(), nullptr);
    level->DetachAll();
    if (made)
        ZrGuiManager::Destroy();
}
