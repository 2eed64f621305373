// Tests of ZrPlayerEntityReplayComponent: only a player takes it, a replay shows him with his collision shapes off
// and gives them back as they were, and a state-machine line gets the player's own interface.
#include "screens/match/ZrPlayerEntityReplayComponent.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const char* const REFUSED = "ZrPlayerEntityReplayComponent can be attached only to ZrPlayerEntity";

class PlayerReplayComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_kActivity = new ZrActivity();
        m_kActivity->SetName(ZrString8("TestMatch"));
        m_kTimeLines = new ZrReplayTimeLineManagerComponent();
        ASSERT_TRUE(m_kActivity->AttachComponent(m_kTimeLines.Get()));
    }
    void TearDown() override
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
        ZrReplayTimeLineManager::Destroy();
    }

    // A player with a scene object in the activity, his replay component of the type started.
    ZrRefPtr<ZrPlayerEntityReplayComponent> AddPlayer(i32 type)
    {
        m_kPlayer = new ZrPlayerEntity();
        m_kPlayer->SetName(ZrString8("Player"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        EXPECT_TRUE(m_kPlayer->SetSceneObject(object.Get()));
        ZrRefPtr<ZrPlayerEntityReplayComponent> replay(new ZrPlayerEntityReplayComponent());
        replay->SetTimeLineType(type);
        EXPECT_TRUE(m_kPlayer->AttachComponent(replay.Get()));
        EXPECT_TRUE(m_kActivity->AttachEntity(m_kPlayer.Get()));
        if (!replay->GetInterface())
            replay->StartTimeLine();
        return replay;
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kTimeLines;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
};
} // namespace

TEST_F(PlayerReplayComponentTest, AnEntityThatIsNotAPlayerRefusesItWithOneLine)
{
    ZrRefPtr<ZrEntity> chicken(new ZrEntity());
    ZrRefPtr<ZrPlayerEntityReplayComponent> replay(new ZrPlayerEntityReplayComponent());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(chicken->AttachComponent(replay.Get()));
    EXPECT_EQ(replay->GetOwner(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, REFUSED), 1u);

    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    const u32 later = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(player->AttachComponent(replay.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, later, REFUSED), 0u);
    EXPECT_TRUE(player->DetachComponent(replay.Get()));
}

TEST_F(PlayerReplayComponentTest, AStateMachineLineGetsThePlayersInterfaceAndOtherTypesTheBases)
{
    struct Case
    {
        i32 m_iType;
        const ZrRttiGenericClass* m_pInterface;
    };
    const Case cases[] = {
        {ZrReplayTimeLineTypes::TYPE_STATE_MACHINE, ZrReplayTimeLineInterfaceFSM::GetStaticRtti()},
        {ZrReplayTimeLineTypes::TYPE_TRANSFORM, ZrReplayTimeLineInterfaceTransform::GetStaticRtti()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iType);
        ZrRefPtr<ZrPlayerEntityReplayComponent> replay = AddPlayer(c.m_iType);
        ASSERT_NE(replay->GetInterface(), nullptr);
        EXPECT_EQ(replay->GetInterface()->GetRtti(), c.m_pInterface);
        EXPECT_TRUE(replay->IsInterfaceCreated());
        ZrReplayTimeLine* line = replay->GetInterface()->GetTimeLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetType(), c.m_iType);
        EXPECT_EQ(line->GetOwner(), m_kPlayer.Get());
        EXPECT_EQ(m_kTimeLines->GetTimeLineCount(), 1u);
        if (c.m_iType == ZrReplayTimeLineTypes::TYPE_STATE_MACHINE) {
            const auto* fsm = static_cast<const ZrReplayTimeLineInterfaceFSM*>(replay->GetInterface());
            EXPECT_EQ(fsm->m_uValue, 0u);
            EXPECT_EQ(fsm->m_kState, ZrLabel8());
            EXPECT_EQ(fsm->m_kPreviousState, ZrLabel8());
        }
        m_kActivity->DetachAllEntities();
        EXPECT_EQ(m_kTimeLines->GetTimeLineCount(), 0u);
    }
}

TEST_F(PlayerReplayComponentTest, AReplayShowsThePlayerWithoutCollisionsAndGivesThemBackAsTheyWere)
{
    ZrRefPtr<ZrPlayerEntityReplayComponent> replay = AddPlayer(ZrReplayTimeLineTypes::TYPE_TRANSFORM);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        m_kPlayer->SetCollisionBodyActive(active);
        m_kPlayer->SetVisible(false);
        // His transform and animation lines each report the begin and the end.
        replay->OnReplayBegin();
        replay->OnReplayBegin();
        EXPECT_FALSE(m_kPlayer->IsCollisionBodyActive());
        EXPECT_TRUE(m_kPlayer->IsVisible());
        EXPECT_EQ(replay->GetSavedPhysicsState(), active);
        replay->OnReplayEnd();
        EXPECT_EQ(m_kPlayer->IsCollisionBodyActive(), active);
        m_kPlayer->SetCollisionBodyActive(!active);
        replay->OnReplayEnd();
        EXPECT_EQ(m_kPlayer->IsCollisionBodyActive(), !active);
        EXPECT_TRUE(m_kPlayer->IsVisible());
    }
}
