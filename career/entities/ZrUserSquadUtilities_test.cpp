// ZrUserSquadUtilities_test: the starting vices of a full load, once per career, and the energy after a match.
#include "career/entities/ZrUserSquadUtilities.h"

#include "club/squad/ZrPersonalityTraitsManager.h"
#include "club/squad/ZrVicesManager.h"
#include "tests/ZrSquadTestClub.h"

namespace
{
using T = ZrPersonalityTraitsManager;
using UserSquadUtilitiesTest = ZrSquadTestClub;
} // namespace

TEST_F(UserSquadUtilitiesTest, TheStartingVicesFollowTheTraitsOncePerCareer)
{
    MakeRoster(4, {0});
    ZrPlayersDataTable::SetFirstTrait(m_kPlayers[0], T::BOOZER);
    ZrPlayersDataTable::SetSecondTrait(m_kPlayers[1], T::TEETOTAL);
    ZrPlayersDataTable::SetFirstTrait(m_kPlayers[2], T::TEETOTAL);
    ZrPlayersDataTable::SetThirdTrait(m_kPlayers[2], T::BOOZER);
    ZrPlayersDataTable::SetFirstTrait(m_kPlayers[3], T::SHY);
    bool databaseInit = false;
    ZrUserSquadUtilities::LoadUserSquadWithFlag(m_kLevel.Get(), true, &databaseInit);
    EXPECT_TRUE(databaseInit);
    const f32 expected[4] = {50.0f, -50.0f, 50.0f, 0.0f};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(i), Vice_Alcohol), expected[i]) << i;
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(3), Vice_Sex), -50.0f);

    // A second full load leaves the vices alone; so does a load that is not full or has no flag to keep.
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(0), 12.0f);
    ZrUserSquadUtilities::LoadUserSquadWithFlag(m_kLevel.Get(), true, &databaseInit);
    ZrUserSquadUtilities::LoadUserSquad(m_kLevel.Get(), true);
    databaseInit = false;
    ZrUserSquadUtilities::LoadUserSquadWithFlag(m_kLevel.Get(), false, &databaseInit);
    EXPECT_FALSE(databaseInit);
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(0), Vice_Alcohol), 12.0f);
}

TEST_F(UserSquadUtilitiesTest, EnergyLossesAndRecoveriesFollowTheMinutesPlayed)
{
    // Stamina 0 and integrity 0: 50 per 45 minutes, nothing at a break, 25 after the match; the minimum is 10.
    struct Row
    {
        f32 m_fEnergy;
        f32 m_fStamina;
        f32 m_fIntegrity;
        u32 m_uMinutes;
        bool m_bGoalkeeper;
        f32 m_fExpected;
    };
    const Row rows[] = {
        // A substitute of 20 minutes loses 20/45 of a step, then recovers after the match.
        {50.0f, 0.0f, 0.0f, 20, false, 50.0f - 50.0f * 20.0f / 45.0f + 25.0f},
        {100.0f, 1.0f, 1.0f, 20, false, 100.0f},
        // 90 minutes: loss, break, loss, final recovery.
        {100.0f, 0.0f, 0.0f, 90, false, 10.0f + 25.0f},
        {100.0f, 0.0f, 1.0f, 90, false, std::min(100.0f, std::max(10.0f, 70.0f - 50.0f) + 75.0f)},
        // 120 minutes: three losses (42.5 per 45) and two breaks (10 each), the third loss stopped at 10.
        {100.0f, 0.5f, 0.5f, 120, false, 10.0f + 50.0f},
        {100.0f, 0.5f, 0.5f, 100, false, 100.0f - 42.5f + 10.0f - 42.5f + 10.0f - 42.5f * 10.0f / 45.0f + 50.0f},
        {100.0f, 0.0f, 0.0f, 45, true, 70.0f + 25.0f},
        // A loss step never leaves the energy below 10.
        {15.0f, 0.0f, 0.0f, 45, false, 10.0f + 25.0f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(ZrUserSquadUtilities::ComputeEnergyAfterMatch(row.m_fEnergy, row.m_fStamina, row.m_fIntegrity,
                                                                  row.m_uMinutes, row.m_bGoalkeeper),
                    row.m_fExpected, 1e-3f)
            << row.m_uMinutes << " " << row.m_fStamina << " " << row.m_fIntegrity;
    }
}

TEST_F(UserSquadUtilitiesTest, WithoutAMatchTheEnergyStays)
{
    MakeRoster(2, {});
    ZrUserSquadUtilities::UpdateEnergyAfterMatch();
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetEnergy(UserPlayer(0)), 50.0f);
}
