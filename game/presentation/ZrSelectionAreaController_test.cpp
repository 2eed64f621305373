// ZrSelectionAreaController tests: a drag switches the input context and starts the rectangle, cursor moves reach
// the controller only during a drag, and mode requests are stored, ignored when equal and reset by the next drag.
#include "game/presentation/ZrSelectionAreaController.h"

#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrGuiInterfaceMultiSelection.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class SelectionAreaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrInputEventsManager::Create();
        ZrGameInputState::Create();
        ZrGuiManager::Create();
        m_kLevel = new ZrLevel();
        m_kController = new ZrSelectionAreaController();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kController.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrGuiManager::Destroy();
        ZrGameInputState::Destroy();
        ZrInputEventsManager::Destroy();
    }
    void Fire(ZrInputEventsManager::EEventList list)
    {
        ZrInputEventsManager::Instance()->GetEventList(list).Fire(ZrSelectionAreaController::GetInputContext(), nullptr,
                                                                  ZrVec3(3.0f, 4.0f, 0.0f));
    }
    void RequestMode(u32 mode)
    {
        ZrEventMessage message(&g_kEventGameSelectionAreaEffectRequest, nullptr);
        message.SetParameter(mode);
        ZrEventsManager::Instance()->PostMessage(message);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    u32 Moves() const { return m_kController->GetSelectionInterface()->GetCornerMoves(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrSelectionAreaController> m_kController;
};
} // namespace

TEST_F(SelectionAreaTest, ADragSwitchesTheContextAndOnlyThenDoCursorMovesReachTheRectangle)
{
    EXPECT_EQ(ZrSelectionAreaController::GetInputContext(), 1u);
    Fire(ZrInputEventsManager::ON_CURSOR_MOVED);
    EXPECT_EQ(Moves(), 0u);
    Fire(ZrInputEventsManager::ON_DRAG_START);
    EXPECT_EQ(ZrSelectionAreaController::GetInputContext(), 16u);
    EXPECT_TRUE(m_kController->GetSelectionInterface()->IsVisible());
    EXPECT_TRUE(m_kController->GetSelectionInterface()->GetStart().IsEqual(ZrVec3(3.0f, 4.0f, 0.0f)));
    Fire(ZrInputEventsManager::ON_CURSOR_MOVED);
    EXPECT_EQ(Moves(), 1u);
    Fire(ZrInputEventsManager::ON_DRAG_END);
    EXPECT_EQ(ZrSelectionAreaController::GetInputContext(), 1u);
    EXPECT_FALSE(m_kController->GetSelectionInterface()->IsVisible());
    Fire(ZrInputEventsManager::ON_CURSOR_MOVED);
    EXPECT_EQ(Moves(), 1u);
}

TEST_F(SelectionAreaTest, ModeRequestsAreStoredRedrawnDuringADragAndResetByTheNextDrag)
{
    // Outside a drag: stored, nothing drawn; the next drag resets it.
    RequestMode(2);
    EXPECT_EQ(m_kController->GetEffectMode(), 2);
    EXPECT_EQ(Moves(), 0u);
    Fire(ZrInputEventsManager::ON_DRAG_START);
    EXPECT_EQ(m_kController->GetEffectMode(), 0);
    // During a drag a new mode redraws; the same mode again does nothing.
    RequestMode(3);
    EXPECT_EQ(Moves(), 1u);
    EXPECT_EQ(m_kController->GetSelectionInterface()->GetMode(), 3);
    RequestMode(3);
    EXPECT_EQ(Moves(), 1u);
    Fire(ZrInputEventsManager::ON_DRAG_END);
    EXPECT_EQ(m_kController->GetEffectMode(), 0);
}
