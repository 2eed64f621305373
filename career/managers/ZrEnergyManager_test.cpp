// ZrEnergyManager_test: the free-time recovery period, the overnight recovery, the heat's cost of a round, the
// zero-energy toast and the free-time activity list.
#include "career/managers/ZrEnergyManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "tests/ZrTestCareerClub.h"

namespace
{
class EnergyManagerTest : public ZrTestCareerClub
{
protected:
    void TearDown() override
    {
        ZrSettings::SetBool("ZR_ENERGY_SKIP_WEATHER", ZrSettings::RIGHTS_CONFIG, false);
        ZrTestCareerClub::TearDown();
    }
    u32 ActiveToasts() const
    {
        std::vector<ZrToast*> toasts;
        m_kToasts->GetActiveToasts(toasts);
        return static_cast<u32>(toasts.size());
    }
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrToastManager> m_kToasts;
};
} // namespace

TEST_F(EnergyManagerTest, FreeTimeRecoversOnceMoreThanThePeriodHasPassed)
{
    MakeSquad(2, 50);
    ZrEnergyManager* energy = Attach(m_kEnergy);
    Deliver(&g_kEventGamePlayersLoaded);
    ASSERT_EQ(energy->GetPlayers().size(), 2u);
    EXPECT_TRUE(energy->AddPlayerInFreeTimeActivity(Entity(1)));
    EXPECT_TRUE(energy->AddPlayerInFreeTimeActivity(Entity(1)));
    ZrDate now(2031, 8, 1, 10, 0);
    energy->UpdateAtDate(now);
    EXPECT_TRUE(energy->GetLastUpdateDate() == now);
    // Ten one-minute steps: nothing until more than 300 s have passed, then one recovery for the whole span.
    for (u32 minute = 1; minute <= 10; ++minute) {
        now.AddDifference(ZrDateDifference(60));
        energy->UpdateAtDate(now);
        const f32 expected = minute <= 5 ? 50.0f : 50.0f + 360.0f / 3600.0f * 1.0f * 0.5f;
        EXPECT_NEAR(Entity(0)->GetEnergy(), expected, 1e-4f) << minute;
    }
    // The player in an activity gets both recoveries.
    EXPECT_NEAR(Entity(1)->GetEnergy(), 50.0f + 2.0f * 360.0f / 3600.0f * 0.5f, 1e-4f);
    EXPECT_TRUE(energy->RemovePlayerInFreeTimeActivity(Entity(1)));
    EXPECT_FALSE(energy->RemovePlayerInFreeTimeActivity(Entity(1)));
    EXPECT_FALSE(energy->RemovePlayerInFreeTimeActivity(Entity(0)));
}

TEST_F(EnergyManagerTest, OvernightRecoveryDependsOnTrainingAndNaturalFitness)
{
    MakeSquad(2, 50);
    Attach(m_kEnergy);
    Deliver(&g_kEventGamePlayersLoaded);
    ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(1), 1);
    Deliver(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_NEAR(Entity(0)->GetEnergy(), 70.0f, 1e-4f); // 40 x 0.5
    EXPECT_NEAR(Entity(1)->GetEnergy(), 60.0f, 1e-4f); // 20 x 0.5
    for (u32 night = 0; night < 5; ++night)
        Deliver(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), 100.0f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetEnergy(UserPlayer(0)), 100.0f);
    m_kEnergy->OnBackFromVacationUpdate();
    EXPECT_FLOAT_EQ(Entity(1)->GetEnergy(), 100.0f);
}

TEST_F(EnergyManagerTest, HeatRaisesTheCostOfARound)
{
    struct Row
    {
        f32 m_fCelsius;
        f32 m_fFactor;
    };
    const Row rows[] = {{25.0f, 1.25f}, {20.4f, 1.05f}, {20.0f, 1.0f}, {10.0f, 1.0f}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ZrEnergyManager::ComputeWeatherFactor(row.m_fCelsius), row.m_fFactor) << row.m_fCelsius;
    ZrSettings::SetBool("ZR_ENERGY_SKIP_WEATHER", ZrSettings::RIGHTS_CONFIG, true);
    EXPECT_FLOAT_EQ(ZrEnergyManager::ComputeWeatherFactor(30.0f), 0.7f);
    ZrSettings::SetBool("ZR_ENERGY_SKIP_WEATHER", ZrSettings::RIGHTS_CONFIG, false);
    // As the club's threshold source: the filter icons' high and low energy, as fractions.
    ZrRefPtr<ZrEnergyManager> thresholds(new ZrEnergyManager());
    EXPECT_FLOAT_EQ(thresholds->GetHighThreshold(), 0.75f);
    EXPECT_FLOAT_EQ(thresholds->GetLowThreshold(), 0.25f);

    MakeSquad(1, 50);
    ZrEnergyManager* energy = Attach(m_kEnergy);
    energy->AddPlayer(Entity(0));
    ZrExerciseRound round;
    round.m_bUsesEnergy = true;
    round.m_fEnergyCost = 0.9f;
    Game()->m_fTemperature = 25.0f;
    energy->ConsumeTrainingEnergy(Entity(0), round);
    // 0.9 x (1 - 0.5) x 1.25 x 100 x 200 / 7200
    EXPECT_NEAR(Entity(0)->GetEnergy(), 50.0f - 0.9f * 0.5f * 1.25f * 100.0f * 200.0f / 7200.0f, 1e-4f);
    // A player not loaded into the manager pays nothing.
    ZrRefPtr<ZrEnergyManager> other(new ZrEnergyManager());
    const f32 before = Entity(0)->GetEnergy();
    other->ConsumeTrainingEnergy(Entity(0), round);
    EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), before);
}

TEST_F(EnergyManagerTest, TheZeroToastComesOnlyWhenARoundCrossesZero)
{
    MakeSquad(1, 50);
    Attach(m_kToasts);
    ZrEnergyManager* energy = Attach(m_kEnergy);
    energy->AddPlayer(Entity(0));
    ZrGomapMessageManager::Get().Clear();
    ZrExerciseRound round;
    round.m_bUsesEnergy = true;
    round.m_fEnergyCost = 100.0f;
    energy->ConsumeTrainingEnergy(Entity(0), round);
    EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), 0.0f);
    EXPECT_EQ(ActiveToasts(), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("PlayerNoEnergy"), Entity(0)), 1u);
    // Already at 0: no second toast, but the message again.
    energy->ConsumeTrainingEnergy(Entity(0), round);
    EXPECT_EQ(ActiveToasts(), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("PlayerNoEnergy"), Entity(0)), 2u);
    // Quiet writes never toast and clamp to 0..100.
    energy->SetEnergy(Entity(0), 150.0f, false);
    EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), 100.0f);
    energy->SetEnergy(Entity(0), -3.0f, false);
    EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), 0.0f);
    EXPECT_EQ(ActiveToasts(), 1u);
}
