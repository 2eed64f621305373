// ZrGuiInterfacePlayerStats2d tests: the overlay's data sent again while it stays shown on a walking player.
#include "screens/match/ZrGuiInterfacePlayerStats.h"

#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrDate.h"
#include "data/ZrSquadData.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

namespace
{
using PlayerStatsOverlayTest = ZrTestCareerClub;
} // namespace

// Shown on a player who walks the club world, the overlay sends his data again once 250 s of game time have passed
// since the last send, never twice within them; hidden, or on a player without an entity, it sends nothing more.
TEST_F(PlayerStatsOverlayTest, AWalkingPlayersDataIsSentAgainAtMostOncePer250SecondsOfGameTime)
{
    MakeSquad(1);
    const u32 stranger = AddSquadPlayer(AddSquad(u"Ostrava"), 900);
    ZrRefPtr<ZrUserSquadManager> squads;
    Attach(squads);
    squads->SetUserSquad(ZrSquadData(m_uSquad));
    squads->OnSinglePlayerLoaded(Entity(0));
    ASSERT_EQ(squads->FindEntityOfPlayerRecord(m_kPlayers[0]), Entity(0));
    Game()->m_kDate = ZrDate(2031, 8, 8, 10, 0, 0);
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> stats(new ZrGuiInterfacePlayerStats2d());
    stats->SetLevel(m_kLevel.Get());
    stats->SetVisible(true);
    stats->SetPlayer(m_kPlayers[0]);
    ASSERT_EQ(stats->GetSendCount(), 1u);
    struct Step
    {
        u32 m_uMinute, m_uSecond, m_uSends;
    };
    // 250 s after 10:00:00 is 10:04:10; 250 s after that, 10:08:20.
    const Step steps[] = {{4, 9, 1}, {4, 10, 2}, {4, 11, 2}, {4, 11, 2}, {8, 19, 2}, {8, 20, 3}};
    for (const Step& step : steps) {
        Game()->m_kDate = ZrDate(2031, 8, 8, 10, step.m_uMinute, step.m_uSecond);
        stats->Update();
        EXPECT_EQ(stats->GetSendCount(), step.m_uSends) << step.m_uMinute << ":" << step.m_uSecond;
    }
    // Hidden: nothing is sent, however long.
    stats->SetVisible(false);
    Game()->m_kDate = ZrDate(2031, 8, 8, 12, 0, 0);
    stats->Update();
    EXPECT_EQ(stats->GetSendCount(), 3u);
    // Another club's player keeps what was sent once.
    stats->SetVisible(true);
    stats->SetPlayer(stranger);
    EXPECT_EQ(stats->GetSendCount(), 4u);
    Game()->m_kDate = ZrDate(2031, 8, 8, 14, 0, 0);
    stats->Update();
    EXPECT_EQ(stats->GetSendCount(), 4u);
}
