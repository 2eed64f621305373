// The relationship game's friendship per game hour for every pair, and the king punishment's coops, chickens and
// drawn scenes.
#include "training/minigames/ZrTrainingRelationshipGames.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "data/ZrRelationData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestVecNear.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrChickenEntity.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 kGamesReady("EventPlayerReady");

// Its chickens are plain chickens with a body (the game's come from their description file).
class ZrTestKingComponent : public ZrTrainingKingComponent
{
protected:
    ZrRefPtr<ZrPersonEntity> CreateChicken() override
    {
        ZrRefPtr<ZrChickenEntity> chicken(new ZrChickenEntity());
        chicken->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        chicken->PostCreate();
        return ZrRefPtr<ZrPersonEntity>(chicken.Get());
    }
};

class RelationshipGamesTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(3);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrUserPlayerData User(u32 i) const { return Entity(i)->GetDataComponent()->GetUserPlayerData(); }
    f32 Friendship(u32 a, u32 b) const { return ZrUserSquadData::GetCurrent().GetFriendship(User(a), User(b)); }
    // The clock one game hour on.
    void PassAnHour()
    {
        ZrGameTimer* clock = m_kLevel->GetGameTimer();
        const f32 start = clock->GetSeconds();
        while (clock->GetSeconds() - start < 3600.0f)
            clock->Advance(std::min(0.5f, (3600.0f - (clock->GetSeconds() - start)) / clock->GetTimeFactor()));
    }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
};
} // namespace

TEST_F(RelationshipGamesTest, TwoUpdatesAnHourApartGiveEveryPairOneHoursFriendshipOnce)
{
    ZrRefPtr<ZrTrainingImproveRelationshipComponent> game(new ZrTrainingImproveRelationshipComponent());
    ASSERT_TRUE(m_pLocation->Attach(game.Get(), Types::EXERCISE_TYPE_IMPROVE_RELATIONSHIP, 0));
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(game->AddPlayer(Entity(i), ZrLabel8()));
    EXPECT_TRUE(game->AddPlayer(Entity(0), ZrLabel8())) << "always taken";
    EXPECT_EQ(game->GetParticipants().size(), 3u);
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    const f32 before[3] = {Friendship(0, 1), Friendship(0, 2), Friendship(1, 2)};
    ZrUpdateContext context;
    // The first update only notes the time.
    m_kLevel->GetGameTimer()->Advance(1.0f);
    game->Update(context);
    EXPECT_FLOAT_EQ(Friendship(0, 1), before[0]);
    PassAnHour();
    game->Update(context);
    // Each pair changed once, by the relations' own rule for one hour's amount.
    const u32 pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (u32 p = 0; p < 3; ++p) {
        const f32 after = Friendship(pairs[p][0], pairs[p][1]);
        ZrRelationData::FindOrCreate(User(pairs[p][0]).GetRecord(), User(pairs[p][1]).GetRecord())
            .SetFriendship(before[p]);
        squad.UpdateFriendship(User(pairs[p][0]), User(pairs[p][1]), false, g_fImproveRelationshipRecoveryPerHour);
        EXPECT_NEAR(after, Friendship(pairs[p][0], pairs[p][1]), 1e-4f) << p;
        EXPECT_GT(after, before[p]) << p;
    }
}

TEST_F(RelationshipGamesTest, OnePlayerAloneChangesNoFriendship)
{
    ZrRefPtr<ZrTrainingImproveRelationshipComponent> game(new ZrTrainingImproveRelationshipComponent());
    ASSERT_TRUE(m_pLocation->Attach(game.Get(), Types::EXERCISE_TYPE_IMPROVE_RELATIONSHIP, 0));
    ASSERT_TRUE(game->AddPlayer(Entity(0), ZrLabel8()));
    const f32 before = Friendship(0, 1);
    ZrUpdateContext context;
    m_kLevel->GetGameTimer()->Advance(1.0f);
    game->Update(context);
    PassAnHour();
    game->Update(context);
    EXPECT_FLOAT_EQ(Friendship(0, 1), before);
}

TEST_F(RelationshipGamesTest, WithoutACoopNoChickenIsMadeAndNobodyIsTaken)
{
    m_pLocation->Add("Fence", ZrVec3(1.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrTestKingComponent> king(new ZrTestKingComponent());
    ASSERT_TRUE(m_pLocation->Attach(king.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SIMON, 0));
    EXPECT_TRUE(king->GetCoops().empty());
    EXPECT_FALSE(king->AddPlayer(m_pLocation->Player(), ZrLabel8()));
}

TEST_F(RelationshipGamesTest, ThreeCoopsTakeThreePlayersAndEachDrawPlaysItsSceneOnPlayerAndChicken)
{
    for (u32 i = 0; i < 3; ++i)
        m_pLocation->Add(i == 0 ? "Coup01" : i == 1 ? "Coup02" : "Coup03", ZrVec3(2.0f * f32(i), 4.0f, 0.0f),
                         u"CharacterWinAnimation=KINGWIN;CharacterFailAnimation=KINGFAIL");
    ZrRefPtr<ZrTestKingComponent> king(new ZrTestKingComponent());
    ASSERT_TRUE(m_pLocation->Attach(king.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SIMON, 0));
    ASSERT_EQ(king->GetCoops().size(), 3u);
    // Without its nodes a chicken stands at its coop.
    EXPECT_TRUE(ZrTestNear(king->GetCoops()[1].m_kChicken->GetTranslation(), ZrVec3(2.0f, 4.0f, 0.0f)));
    EXPECT_EQ(king->GetCoops()[0].m_kWinAnimation, ZrLabel8("KINGWIN"));
    ZrPlayerEntity* players[4];
    for (u32 i = 0; i < 4; ++i)
        players[i] = m_pLocation->Player();
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(king->AddPlayer(players[i], ZrLabel8())) << i;
    EXPECT_FALSE(king->AddPlayer(players[3], ZrLabel8())) << "a fourth";
    EXPECT_EQ(king->FindCoop(players[2]), &king->GetCoops()[2]);

    bool seen[2] = {false, false};
    ZrLabel8 event = kGamesReady;
    for (u32 scene = 0; scene < 12; ++scene) {
        ZrRandUint next = king->GetRandom();
        const bool odd = next.Next() % 2 == 1;
        seen[odd] = true;
        ASSERT_TRUE(king->OnExerciseEvent(players[1], event));
        const ZrLabel8 expected(odd ? "KINGWIN" : "KINGFAIL");
        EXPECT_EQ(LastAnimation(players[1]), expected) << scene;
        EXPECT_EQ(LastAnimation(king->GetCoops()[1].m_kChicken.Get()), expected) << scene;
        event = ZrLabel8(odd ? "IAMKINGPUNISHMENTSUCCEED" : "IAMKINGPUNISHMENTFAIL");
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both draws came";
    EXPECT_NE(king->GetParticipants()[1].second, FLT_MAX) << "his rounds run from his arrival";
    EXPECT_EQ(king->GetParticipants()[0].second, FLT_MAX);
    ASSERT_TRUE(king->RemovePlayer(players[1], true));
    EXPECT_EQ(king->GetCoops()[1].m_pPlayer, nullptr);
    EXPECT_TRUE(king->AddPlayer(players[3], ZrLabel8()));
    EXPECT_EQ(king->FindCoop(players[3]), &king->GetCoops()[1]);
}
