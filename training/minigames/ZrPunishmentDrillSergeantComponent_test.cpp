// The drill sergeant: spots taken in the location's order, his legs, shouts and push-ups, a removed soldier starting
// a new walk, a walking player passed over, and counts drawn from ranges without room.
#include "training/minigames/ZrPunishmentDrillSergeantComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Sergeant = ZrTestWithCoach<ZrPunishmentDrillSergeantComponent>;
const ZrLabel8 DRILL_READY("EventPlayerReady");
const ZrLabel8 DRILL_TURN("TURN180LEFT");
const ZrLabel8 DRILL_SHOUT("TRAININGSOLDIERACTION");
const ZrLabel8 DRILL_PUSH_UP("TRAININGSOLDIERPUSHUP");

class DrillSergeantTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(0.0f, 0.0f, 0.0f));
        for (u32 i = 0; i < 4; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(-5.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    Sergeant* Open(u32 spots)
    {
        static const char* const names[] = {"PlayerPosition01", "PlayerPosition02", "PlayerPosition03"};
        for (u32 i = 0; i < spots; ++i)
            m_pLocation->Add(names[i], ZrVec3(3.0f, f32(i) - 1.0f, 0.0f));
        m_kSergeant = new Sergeant();
        EXPECT_TRUE(m_pLocation->Attach(m_kSergeant.Get(), Types::EXERCISE_TYPE_PUNISHMENT_DRILL_SERGEANT, 0));
        return m_kSergeant.Get();
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }
    // Turn ends until his legs are walked and he goes to a soldier.
    void WalkTheLegs(Sergeant* sergeant)
    {
        for (u32 leg = 0; leg < 10 && sergeant->GetState() != Sergeant::SERGEANT_SHOUTING; ++leg) {
            sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_READY);
            EXPECT_EQ(LastAnimation(sergeant->GetCoach()), DRILL_TURN);
            sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_TURN);
        }
        ASSERT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_SHOUTING));
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<Sergeant> m_kSergeant;
    ZrPlayerEntity* m_aPlayers[4] = {};
};
} // namespace

TEST_F(DrillSergeantTest, WithoutMarkedSpotsEveryPlayerIsRefused)
{
    Sergeant* sergeant = Open(0);
    ASSERT_NE(sergeant->GetCoach(), nullptr);
    EXPECT_EQ(sergeant->GetCoach()->GetWalkStyle(), ZrLabel8("sergeant"));
    for (ZrPlayerEntity* player : m_aPlayers)
        EXPECT_FALSE(sergeant->AddPlayer(player, ZrLabel8()));
    EXPECT_TRUE(sergeant->GetParticipants().empty());
}

TEST_F(DrillSergeantTest, ThePathRunsAcrossTheDirectionAndTheSpotsFillInOrder)
{
    Sergeant* sergeant = Open(3);
    // Facing +x: across is -y (direction cross up); the near end lies on the other side.
    EXPECT_NEAR(sergeant->GetNearEnd().m_fY, g_fPunishmentDrillSergeantEndPathDistance, 1e-5f);
    EXPECT_NEAR(sergeant->GetFarEnd().m_fY, -g_fPunishmentDrillSergeantEndPathDistance, 1e-5f);
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[i], ZrLabel8())) << i;
    EXPECT_FALSE(sergeant->AddPlayer(m_aPlayers[3], ZrLabel8())) << "no spot is free";
    EXPECT_FALSE(sergeant->AddPlayer(m_aPlayers[0], ZrLabel8())) << "already there";
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(sergeant->GetSpots()[i].m_pPlayer, m_aPlayers[i]) << i;
        EXPECT_EQ(sergeant->GetParticipants()[i].second, FLT_MAX) << "no round before he stands on his spot";
    }
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_IDLE));
}

TEST_F(DrillSergeantTest, TheFirstSoldierInPlaceStartsLegsShoutsAndPushUps)
{
    Sergeant* sergeant = Open(3);
    ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[0], ZrLabel8()));
    EXPECT_TRUE(sergeant->OnExerciseEvent(m_aPlayers[0], DRILL_READY));
    EXPECT_EQ(m_aPlayers[0]->GetWalkStyle(), ZrLabel8("soldier"));
    EXPECT_NE(sergeant->GetParticipants()[0].second, FLT_MAX) << "his rounds run";
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_TO_FAR_END));
    EXPECT_GE(sergeant->GetCount(), g_uPunishmentDrillSergeantMinWalkRound);
    EXPECT_LT(sergeant->GetCount(), g_uPunishmentDrillSergeantMaxWalkRound);
    WalkTheLegs(sergeant);
    EXPECT_EQ(sergeant->GetShoutedSoldier(), m_aPlayers[0]);
    // Arrived in front of him: a drawn number of shouts, each answered.
    sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_READY);
    EXPECT_EQ(LastAnimation(sergeant->GetCoach()), DRILL_SHOUT);
    const u32 shouts = sergeant->GetCount();
    EXPECT_GE(shouts, g_uPunishmentDrillSergeantMinShoutRound);
    EXPECT_LT(shouts, g_uPunishmentDrillSergeantMaxShoutRound);
    for (u32 i = 0; i <= shouts; ++i) {
        EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_SHOUTING)) << i;
        sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_SHOUT);
        EXPECT_EQ(LastAnimation(m_aPlayers[0]), DRILL_SHOUT) << "his answer " << i;
        sergeant->OnExerciseEvent(m_aPlayers[0], DRILL_SHOUT);
    }
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_PUSH_UPS));
    EXPECT_EQ(LastAnimation(sergeant->GetCoach()), DRILL_PUSH_UP);
    EXPECT_EQ(LastAnimation(m_aPlayers[0]), DRILL_PUSH_UP);
    // The soldier's push-ups ending changes nothing; the sergeant's starts a new walk.
    EXPECT_TRUE(sergeant->OnExerciseEvent(m_aPlayers[0], DRILL_PUSH_UP));
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_PUSH_UPS));
    EXPECT_TRUE(sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_PUSH_UP));
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_TO_FAR_END));
    EXPECT_EQ(sergeant->GetShoutedSoldier(), nullptr);
}

TEST_F(DrillSergeantTest, RemovingTheShoutedSoldierStartsANewWalkAndTheLastToLeaveIdlesTheSergeant)
{
    Sergeant* sergeant = Open(3);
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[i], ZrLabel8()));
        sergeant->OnExerciseEvent(m_aPlayers[i], DRILL_READY);
    }
    WalkTheLegs(sergeant);
    ZrPlayerBaseEntity* shouted = sergeant->GetShoutedSoldier();
    ASSERT_NE(shouted, nullptr);
    sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_READY);
    sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_SHOUT);
    ASSERT_TRUE(sergeant->RemovePlayer(shouted, false));
    EXPECT_EQ(shouted->GetWalkStyle(), ZrLabel8("normal"));
    EXPECT_EQ(sergeant->GetShoutedSoldier(), nullptr);
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_TO_FAR_END)) << "a new walk";
    ZrPlayerBaseEntity* other = shouted == m_aPlayers[0] ? m_aPlayers[1] : m_aPlayers[0];
    ASSERT_TRUE(sergeant->RemovePlayer(other, false));
    EXPECT_EQ(sergeant->GetState(), u32(Sergeant::SERGEANT_IDLE));
    for (const Sergeant::Spot& spot : sergeant->GetSpots())
        EXPECT_EQ(spot.m_pPlayer, nullptr);
}

TEST_F(DrillSergeantTest, APlayerStillWalkingToHisSpotIsPassedOver)
{
    Sergeant* sergeant = Open(2);
    // The first spot's player never arrives; the second's does.
    ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[0], ZrLabel8()));
    ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[1], ZrLabel8()));
    sergeant->OnExerciseEvent(m_aPlayers[1], DRILL_READY);
    for (u32 round = 0; round < 6; ++round) {
        WalkTheLegs(sergeant);
        EXPECT_EQ(sergeant->GetShoutedSoldier(), m_aPlayers[1]) << round;
        sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_READY);
        const u32 shouts = sergeant->GetCount();
        for (u32 i = 0; i <= shouts; ++i) {
            sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_SHOUT);
            sergeant->OnExerciseEvent(m_aPlayers[1], DRILL_SHOUT);
        }
        sergeant->OnExerciseEvent(sergeant->GetCoach(), DRILL_PUSH_UP);
    }
}

TEST_F(DrillSergeantTest, ARangeWithoutRoomGivesItsLowerBoundWithoutDividingByZero)
{
    Sergeant* sergeant = Open(1);
    const struct
    {
        u32 m_uMin;
        u32 m_uMax;
        u32 m_uFirst;
        u32 m_uLast;
    } cases[] = {
        {3, 3, 3, 3},
        {4, 2, 4, 4},
        {2, 3, 2, 2},
        {2, 5, 2, 4},
    };
    for (const auto& c : cases)
        for (u32 i = 0; i < 50; ++i) {
            const u32 count = sergeant->DrawCount(c.m_uMin, c.m_uMax);
            EXPECT_GE(count, c.m_uFirst) << c.m_uMin << ".." << c.m_uMax;
            EXPECT_LE(count, c.m_uLast) << c.m_uMin << ".." << c.m_uMax;
        }
    // With the walk's range closed the sergeant still sets off with its one count.
    const u32 min = g_uPunishmentDrillSergeantMinWalkRound;
    const u32 max = g_uPunishmentDrillSergeantMaxWalkRound;
    g_uPunishmentDrillSergeantMinWalkRound = 3;
    g_uPunishmentDrillSergeantMaxWalkRound = 3;
    ASSERT_TRUE(sergeant->AddPlayer(m_aPlayers[0], ZrLabel8()));
    sergeant->OnExerciseEvent(m_aPlayers[0], DRILL_READY);
    EXPECT_EQ(sergeant->GetCount(), 3u);
    g_uPunishmentDrillSergeantMinWalkRound = min;
    g_uPunishmentDrillSergeantMaxWalkRound = max;
}
