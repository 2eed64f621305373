// ZrBuildingEntity and ZrBuildingModel tests: the model's state machine as a table of requests, the open state read
// from it, and the state event that every request posts.
#include "world/buildings/ZrBuildingEntity.h"

#include "club/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
// Collects the parameter and data of the state events delivered.
// Messages of one priority leave the queue in no promised order: the calls are kept sorted.
struct StateEvents
{
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto& calls = static_cast<StateEvents*>(object)->m_kCalls;
        calls.insert({ZrBuildingEntity::DynamicCast(message), message.GetParameter()});
    }
    std::multiset<std::pair<ZrBuildingEntity*, u32>> m_kCalls;
};

class BuildingEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kBuilding = new ZrBuildingEntity();
        m_kModel = new ZrBuildingModel();
        ASSERT_TRUE(m_kBuilding->SetSceneObject(m_kModel.Get()));
    }
    // A queued state message holds its building: delivered here, it cannot outlive the engine at exit.
    void TearDown() override
    {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
    }

    ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    ZrRefPtr<ZrBuildingModel> m_kModel;
};
} // namespace

// Each row is one call and the state after one update; without walls and roofs a transition completes on the next
// update.
TEST_F(BuildingEntityTest, TheModelTurnsRequestsIntoStatesAndRefusesTheImpossibleOnes)
{
    enum ECall
    {
        STEP,
        ENTITY_CLOSE,
        ENTITY_OPEN,
        ENTITY_ENTER,
        ENTITY_UNKNOWN,
        MODEL_OPENED,
        MODEL_INSIDE_OFF,
    };
    struct Row
    {
        ECall m_eCall;
        u32 m_uState;
        u32 m_uOpenState;
    };
    using M = ZrBuildingModel;
    const Row rows[] = {
        {STEP, M::STATE_CLOSED, 0},          // a fresh model closes on its first update
        {ENTITY_ENTER, M::STATE_CLOSED, 0},  // a closed building cannot be entered
        {ENTITY_CLOSE, M::STATE_CLOSED, 0},  // closing a closed one changes nothing
        {ENTITY_OPEN, M::STATE_OPENING, 1},  //
        {STEP, M::STATE_OPENED, 1},          //
        {MODEL_OPENED, M::STATE_OPENED, 1},  // opening an opened one changes nothing
        {ENTITY_ENTER, M::STATE_INSIDE, 2},  //
        {MODEL_INSIDE_OFF, M::STATE_OPENED, 1},
        {ENTITY_ENTER, M::STATE_INSIDE, 2},  //
        {ENTITY_CLOSE, M::STATE_CLOSING, 0}, // closing counts as closed
        {ENTITY_ENTER, M::STATE_CLOSING, 0}, // nor can a closing one be entered
        {STEP, M::STATE_CLOSED, 0},          //
        {ENTITY_UNKNOWN, M::STATE_CLOSED, 0},
    };
    EXPECT_EQ(m_kModel->GetState(), u32(M::STATE_NONE));
    EXPECT_EQ(m_kBuilding->GetOpenState(), 0u);
    u32 index = 0;
    for (const Row& row : rows) {
        switch (row.m_eCall) {
        case STEP:
            break;
        case ENTITY_CLOSE:
            m_kBuilding->SetOpenState(0);
            break;
        case ENTITY_OPEN:
            m_kBuilding->SetBuildingOpen(true);
            break;
        case ENTITY_ENTER:
            m_kBuilding->SetOpenState(2);
            break;
        case ENTITY_UNKNOWN:
            m_kBuilding->SetOpenState(7);
            break;
        case MODEL_OPENED:
            m_kModel->SetOpened(true);
            break;
        case MODEL_INSIDE_OFF:
            m_kModel->SetInside(false);
            break;
        }
        m_kModel->StepState();
        EXPECT_EQ(m_kModel->GetState(), row.m_uState) << "row " << index;
        EXPECT_EQ(m_kBuilding->GetOpenState(), row.m_uOpenState) << "row " << index;
        EXPECT_EQ(m_kBuilding->IsBuildingOpen(), row.m_uOpenState == 1) << "row " << index;
        ++index;
    }
    // The closed flag follows the requests, not the model.
    m_kBuilding->SetOpenState(0);
    EXPECT_TRUE(*m_kBuilding->GetClosedFlag());
    m_kBuilding->SetOpenState(1);
    EXPECT_FALSE(*m_kBuilding->GetClosedFlag());
}

TEST_F(BuildingEntityTest, EveryRequestIsAnnouncedWithItsModeEvenWithoutAModel)
{
    ZrTestEventsScope scope;
    StateEvents events;
    const ZrEventDelegate delegate{&events, &StateEvents::OnEvent};
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameBuildingStateChangedEvent, delegate);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrRefPtr<ZrBuildingEntity> bare(new ZrBuildingEntity());
    m_kBuilding->SetOpenState(1);
    m_kBuilding->SetOpenState(2);
    bare->SetBuildingOpen(false);
    EXPECT_EQ(bare->GetBuildingModel(), nullptr);
    EXPECT_EQ(bare->GetOpenState(), 0u);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const std::multiset<std::pair<ZrBuildingEntity*, u32>> expected = {
        {m_kBuilding.Get(), 1}, {m_kBuilding.Get(), 2}, {bare.Get(), 0}};
    EXPECT_EQ(events.m_kCalls, expected);
    // The last request wins in the model.
    EXPECT_EQ(m_kModel->GetRequestedState(), u32(ZrBuildingModel::STATE_INSIDE));
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameBuildingStateChangedEvent, delegate);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
}
