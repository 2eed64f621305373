// ZrNonplayerDataComponent_test: binding a non-player's entity at once or from his person, and its activation.
#include "career/entities/ZrNonplayerDataComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"

namespace
{
class NonplayerDataComponentTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
    }
};
} // namespace

TEST_F(NonplayerDataComponentTest, ABoundComponentAnswersItsRowAndAPersonBindsOnFirstNeed)
{
    const ZrUserSquadData club = MakeClub(1);
    const ZrNonplayerData president = club.GetNonplayer(ZrNonplayerData::NONPLAYER_PRESIDENT);
    ASSERT_FALSE(president.IsNull());

    ZrRefPtr<ZrNonplayerDataComponent> bound(new ZrNonplayerDataComponent());
    EXPECT_FALSE(bound->HasData());
    bound->SetNonplayerData(president);
    EXPECT_TRUE(bound->IsNonplayerDataSet());
    EXPECT_TRUE(bound->HasData());
    EXPECT_EQ(bound->GetNonplayerData().GetRecord(), president.GetRecord());
    EXPECT_EQ(bound->GetPerson().GetRecord(), president.GetUserPerson().GetPerson().GetRecord());

    // State 3: the person's Nonplayers row is bound when the data is first asked for.
    ZrRefPtr<ZrNonplayerDataComponent> later(new ZrNonplayerDataComponent());
    later->SetPerson(president.GetUserPerson().GetPerson());
    EXPECT_EQ(later->GetBindingState(), u32(ZrNonplayerDataComponent::BINDING_FROM_PERSON));
    EXPECT_FALSE(later->IsNonplayerDataSet());
    EXPECT_TRUE(later->HasData());
    EXPECT_TRUE(later->IsNonplayerDataSet());
    EXPECT_EQ(later->GetNonplayerData().GetRecord(), president.GetRecord());

    // A person without a Nonplayers row (a player's) stays unbound.
    u32 squad = 0;
    MakeClub(1, &squad);
    ZrPlayerList players;
    ZrSquadData(squad).GetPlayers(players);
    ASSERT_EQ(players.size(), 1u);
    ZrRefPtr<ZrNonplayerDataComponent> player(new ZrNonplayerDataComponent());
    player->SetPerson(players[0].GetPerson());
    EXPECT_FALSE(player->HasData());
    EXPECT_EQ(player->GetBindingState(), u32(ZrNonplayerDataComponent::BINDING_FROM_PERSON));
    EXPECT_TRUE(player->GetNonplayerData().IsNull());
}

TEST_F(NonplayerDataComponentTest, ActivationStopsThePersonAiState)
{
    const ZrUserSquadData club = MakeClub(0);
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ZrRefPtr<ZrNonplayerDataComponent> data(new ZrNonplayerDataComponent());
    data->SetNonplayerData(club.GetNonplayer(ZrNonplayerData::NONPLAYER_PRESS_NEUTRAL));
    ASSERT_TRUE(entity->AttachComponent(ai.Get()));
    ASSERT_TRUE(entity->AttachComponent(data.Get()));
    EXPECT_TRUE(data->OnActivate());
    EXPECT_EQ(ai->GetStopCount(), 1u);
    EXPECT_TRUE(data->IsNonplayerDataSet());
    EXPECT_EQ(data->GetNonplayerData().GetType(), ZrNonplayerData::NONPLAYER_PRESS_NEUTRAL);
    // Without a person AI the step is skipped.
    entity->DetachComponent(ai.Get());
    EXPECT_TRUE(data->OnActivate());
    entity->DetachComponent(data.Get());
}

TEST_F(NonplayerDataComponentTest, ScriptsReachThePeopleEntitiesAndTheirDataComponents)
{
    struct Row
    {
        const char* m_pClass;
        const char* m_pMethod;
    };
    const Row rows[] = {
        {"ZrNonplayerDataComponent", "GetNonplayerData"}, {"ZrPlayerDataComponent", "GetPlayerData"},
        {"ZrPlayerDataComponent", "GetUserPlayer"},       {"ZrPlayerDataComponent", "GetUserPlayerData"},
        {"ZrPlayerDataComponent", "ShowMoodEffects"},     {"ZrPlayerBaseEntity", "GetDataComponent"},
        {"ZrPlayerBaseEntity", "GetInjuryManager"},       {"ZrPlayerBaseEntity", "SetIsDrunk"},
        {"ZrPlayerBaseEntity", "GetMostDesiredFreeTimeActivity"},
        {"ZrPlayerBaseEntity", "AddIncreaseDecreaseMoodIcon"},
    };
    for (const Row& row : rows) {
        const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(row.m_pClass));
        ASSERT_NE(type, nullptr) << row.m_pClass;
        EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, row.m_pMethod), 0)
            << row.m_pClass << "." << row.m_pMethod;
    }
}
