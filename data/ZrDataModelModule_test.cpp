// ZrDataModelModule tests: every object with a life state is alive after start-up and destroyed after shutdown,
// holders destroy their providers and read null afterwards, the display switch, and the night hour.
#include "data/ZrDataModelModule.h"

#include "data/ZrDataDatabase.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrStatusData.h"
#include "data/ZrSimulationConfig.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"

#include <gtest/gtest.h>

namespace
{
class CountedGameState : public ZrTestGameState
{
public:
    explicit CountedGameState(int* destroyed) : m_pDestroyed(destroyed) {}
    ~CountedGameState() override { ++*m_pDestroyed; }
    int* m_pDestroyed;
};

const ZrDataModelModule::EObject s_aeObjects[] = {
    ZrDataModelModule::OBJECT_SIMULATION_CONFIG,   ZrDataModelModule::OBJECT_REACTION_SET,
    ZrDataModelModule::OBJECT_DISPLAY_SWITCH,      ZrDataModelModule::OBJECT_GAME_STATE_HOLDER,
    ZrDataModelModule::OBJECT_PLAYER_STATE_HOLDER, ZrDataModelModule::OBJECT_FORMATION_INFORMATION,
};
} // namespace

TEST(DataModelModuleTest, ShutdownDestroysEveryObjectAndStartUpMakesThemAgain)
{
    ZrTestStartDataModel();
    ZrDataModelModule* module = ZrDataModelModule::Instance();
    for (auto object : s_aeObjects)
        EXPECT_EQ(ZrDataModelModule::GetObjectState(object), LIFE_STATE_RUNNING) << object;
    int destroyed = 0;
    ASSERT_TRUE(ZrDataServiceHolder::InstallGameState(new CountedGameState(&destroyed)));
    ASSERT_TRUE(ZrDataServiceHolder::InstallPlayerState(new ZrTestPlayerState()));

    module->ShutDown();
    for (auto object : s_aeObjects)
        EXPECT_EQ(ZrDataModelModule::GetObjectState(object), LIFE_STATE_STOPPED) << object;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ZrDataServiceHolder::GetGameStateHolder(), nullptr);
    EXPECT_EQ(ZrDataServiceHolder::GetPlayerStateHolder(), nullptr);
    EXPECT_EQ(ZrDataServiceHolder::GetGameState(), nullptr);
    EXPECT_EQ(ZrPlayerReactionSet::Instance(), nullptr);
    EXPECT_EQ(ZrSimulationConfig::Instance(), nullptr);
    EXPECT_EQ(ZrDataDatabase::Instance(), nullptr);
    EXPECT_EQ(ZrStatusData::GetMutex(), nullptr);
    EXPECT_FALSE(ZrDataDisplaySwitch::IsOn());
    // A provider offered now is refused and destroyed, not leaked.
    EXPECT_FALSE(ZrDataServiceHolder::InstallGameState(new CountedGameState(&destroyed)));
    EXPECT_EQ(destroyed, 2);

    module->StartUp();
    for (auto object : s_aeObjects)
        EXPECT_EQ(ZrDataModelModule::GetObjectState(object), LIFE_STATE_RUNNING) << object;
    ASSERT_NE(ZrDataServiceHolder::GetGameStateHolder(), nullptr);
    EXPECT_TRUE(ZrDataServiceHolder::GetGameStateHolder()->IsEmpty());
    ASSERT_NE(ZrPlayerReactionSet::Instance(), nullptr);
    EXPECT_NE(ZrPlayerReactionSet::Instance()->GetReaction(1), nullptr);
    EXPECT_TRUE(ZrDataDisplaySwitch::IsOn());
    ZrDataDisplaySwitch::Toggle();
    EXPECT_FALSE(ZrDataDisplaySwitch::IsOn());
    ZrDataDisplaySwitch::Toggle();
    EXPECT_TRUE(ZrDataDisplaySwitch::IsOn());
}

TEST(DataModelModuleTest, NightStartsAtEighteenHundred)
{
    ZrTestStartDataModel();
    ZrTestProviderScope providers;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    ASSERT_EQ(game, providers.m_pGame);
    const struct
    {
        ZrDate m_kDate;
        bool m_bNight;
    } rows[] = {{ZrDate(2031, 8, 1, 17, 59, 59), false}, {ZrDate(2031, 8, 1, 18, 0, 0), true},
                {ZrDate(2031, 8, 1, 0, 0, 0), false},    {ZrDate(2031, 8, 1, 23, 59, 59), true}};
    for (const auto& row : rows) {
        providers.m_pGame->m_kDate = row.m_kDate;
        EXPECT_EQ(game->IsNight(), row.m_bNight) << row.m_kDate.GetHour();
    }
}
