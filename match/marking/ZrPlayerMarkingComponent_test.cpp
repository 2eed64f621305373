// ZrPlayerMarkingComponent tests: only a player entity owns one; the marked-by link follows the assignment and a
// null attacker clears it; the third order wins over the first; a second order lapses once its attacker leaves the
// defended box grown by 5 m, or when the ball carrier's marker makes it pointless, measured to the defended goal's
// centre; the team's clearing drops only the third orders.
#include "match/marking/ZrPlayerMarkingComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Two sides of three on the full pitch; side 0 defends the goal at x = -52.5 (its side flag set).
class PlayerMarkingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!ZrEventsManager::Instance())
            ZrEventsManager::Create();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < 3; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                ASSERT_TRUE(player->PostCreate());
                ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
                player->SetLine(2);
                ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
            }
        }
        Team(0)->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        Team(1)->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrTeamComponent* Team(u32 side) const { return m_kMatch->GetTeamComponent(side); }
    ZrPlayerEntity* Player(u32 side, u32 index) const { return Team(side)->GetPlayer(index); }
    ZrPlayerMarkingComponent* Marking(u32 index) const { return Player(0, index)->GetMarkingComponent(); }
    ZrPlayerTasksComponent* Tasks(u32 side, u32 index) const { return Player(side, index)->GetTasksComponent(); }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(PlayerMarkingTest, OnlyAPlayerEntityOwnsOne)
{
    EXPECT_EQ(Marking(0)->GetOwnerPlayer(), Player(0, 0));
    ZrRefPtr<ZrPlayerMarkingComponent> stray(new ZrPlayerMarkingComponent());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kBall->AttachComponent(stray.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "can be attached only to ZrPlayerEntity"), 1u);
    EXPECT_EQ(stray->GetOwnerPlayer(), nullptr);
}

TEST_F(PlayerMarkingTest, TheAssignmentKeepsTheMarkedByLinkAndANullAttackerClearsIt)
{
    ZrPlayerMarkingComponent* marking = Marking(0);
    marking->SetMarkedAttacker(Player(1, 2), ZrVec3(1.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(marking->GetMarkedAttacker(), Player(1, 2));
    EXPECT_EQ(marking->GetMarkingPoint().m_fY, 2.0f);
    EXPECT_EQ(Tasks(1, 2)->GetMarkedBy(), Player(0, 0));
    EXPECT_EQ(Tasks(1, 2)->GetLastMarker(), Player(0, 0));
    EXPECT_EQ(Tasks(1, 2)->GetMarkingTimerRestarts(), 1u);
    // The same marker again keeps the timer running; another restarts it.
    marking->SetMarkedAttacker(Player(1, 2), ZrVec3(1.0f, 3.0f, 0.0f), 0.0f);
    EXPECT_EQ(Tasks(1, 2)->GetMarkingTimerRestarts(), 1u);
    Marking(1)->SetMarkedAttacker(Player(1, 2), ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Tasks(1, 2)->GetMarkingTimerRestarts(), 2u);
    EXPECT_EQ(Tasks(1, 2)->GetMarkedBy(), Player(0, 1));
    Marking(1)->SetMarkedAttacker(nullptr, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Tasks(1, 2)->GetMarkedBy(), nullptr);
    EXPECT_EQ(Marking(1)->GetMarkedAttacker(), nullptr);
    // Clearing forgets the attacker, the point and the orders.
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_FIRST, true, 1);
    marking->Clear();
    EXPECT_EQ(marking->GetMarkedAttacker(), nullptr);
    EXPECT_EQ(marking->GetMarkingPoint().m_fY, 0.0f);
    EXPECT_FALSE(marking->HasMarkingOrder());
    EXPECT_EQ(marking->GetOrderedTarget(), ZrPlayerMarkingComponent::NO_TARGET);
}

TEST_F(PlayerMarkingTest, TheThirdOrderWinsAndTheMarkStandsGoalSideByAQuarterOfTheDistancePlusOne)
{
    ZrPlayerMarkingComponent* marking = Marking(0);
    EXPECT_FALSE(marking->ApplyMarkingOrder(*Team(0)));
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_FIRST, true, 0);
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_THIRD, true, 2);
    EXPECT_EQ(marking->GetOrderedTarget(), 2);
    Player(1, 2)->SetTranslation(ZrVec3(-20.0f, 0.0f, 0.0f));
    Player(0, 0)->SetTranslation(ZrVec3(-20.0f, 8.0f, 0.0f));
    ASSERT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_EQ(marking->GetMarkedAttacker(), Player(1, 2));
    // 8 m away: 3 m towards the defended goal.
    EXPECT_NEAR(marking->GetMarkingPoint().m_fX, -23.0f, 1e-4f);
    EXPECT_NEAR(marking->GetMarkingPoint().m_fY, 0.0f, 1e-4f);
    EXPECT_EQ(Tasks(1, 2)->GetMarkedBy(), Player(0, 0));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}

TEST_F(PlayerMarkingTest, ASecondOrderLapsesOutsideTheGrownBoxAndWhenTheCarriersMarkerIsGoalSide)
{
    ZrPlayerMarkingComponent* marking = Marking(0);
    Player(1, 0)->SetTranslation(ZrVec3(-45.0f, 0.0f, 0.0f));
    Player(0, 0)->SetTranslation(ZrVec3(-47.0f, 1.0f, 0.0f));
    // Held only while the owner already marks the attacker.
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_SECOND, true, 0);
    EXPECT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_FALSE(marking->IsOrderSet(ZrPlayerMarkingComponent::ORDER_SECOND));
    marking->SetMarkedAttacker(Player(1, 0), Player(1, 0)->GetTranslation(), 0.0f);
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_SECOND, true, 0);
    EXPECT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_TRUE(marking->IsOrderSet(ZrPlayerMarkingComponent::ORDER_SECOND)) << "in the box";
    // 4 m beyond the box's front line is inside the grown box; 6 m is not.
    const f32 front = -52.5f + 16.5f;
    Player(1, 0)->SetTranslation(ZrVec3(front + 4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_TRUE(marking->IsOrderSet(ZrPlayerMarkingComponent::ORDER_SECOND));
    Player(1, 0)->SetTranslation(ZrVec3(front + 6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_FALSE(marking->IsOrderSet(ZrPlayerMarkingComponent::ORDER_SECOND));
    EXPECT_FALSE(marking->ApplyMarkingOrder(*Team(0)));

    // The carrier (1, 1) marked by (0, 1) who stands between him and the goal, the owner nearer still: the second
    // order lapses. Distances go to the goal's centre: near the pitch origin the owner would count as farther.
    Player(1, 0)->SetTranslation(ZrVec3(-45.0f, 0.0f, 0.0f));
    Player(1, 1)->SetTranslation(ZrVec3(-10.0f, 5.0f, 0.0f));
    Player(0, 1)->SetTranslation(ZrVec3(-20.0f, 5.0f, 0.0f));
    Player(0, 0)->SetTranslation(ZrVec3(-47.0f, 1.0f, 0.0f));
    // Facing his own goal, away from the carrier: only the marker's test can drop the order.
    Player(0, 0)->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    ASSERT_LT(Player(0, 0)->GetForward().m_fX, -0.99f);
    Marking(1)->SetMarkedAttacker(Player(1, 1), Player(1, 1)->GetTranslation(), 0.0f);
    m_kBall->SetOwnerPlayer(Player(1, 1));
    marking->SetOrder(ZrPlayerMarkingComponent::ORDER_SECOND, true, 0);
    EXPECT_TRUE(marking->ApplyMarkingOrder(*Team(0)));
    EXPECT_FALSE(marking->IsOrderSet(ZrPlayerMarkingComponent::ORDER_SECOND));
    m_kBall->SetOwnerPlayer(nullptr);
}

TEST_F(PlayerMarkingTest, TheTeamClearsOnlyTheThirdOrders)
{
    Marking(0)->SetOrder(ZrPlayerMarkingComponent::ORDER_FIRST, true, 1);
    Marking(0)->SetOrder(ZrPlayerMarkingComponent::ORDER_THIRD, true, 2);
    Marking(1)->SetOrder(ZrPlayerMarkingComponent::ORDER_THIRD, true, 0);
    Team(0)->ClearThirdMarkingOrders();
    EXPECT_TRUE(Marking(0)->IsOrderSet(ZrPlayerMarkingComponent::ORDER_FIRST));
    EXPECT_FALSE(Marking(0)->IsOrderSet(ZrPlayerMarkingComponent::ORDER_THIRD));
    EXPECT_EQ(Marking(0)->GetOrderTarget(ZrPlayerMarkingComponent::ORDER_THIRD), 0);
    EXPECT_FALSE(Marking(1)->HasMarkingOrder());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
}
