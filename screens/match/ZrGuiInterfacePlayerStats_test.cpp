// ZrGuiInterfacePlayerStats2d tests: the overlay's data sent again while it stays shown on a walking player, and the
// portrait's source (a loaded portrait object or the entity's portrait) and its picture's texture.
#include "screens/match/ZrGuiInterfacePlayerStats.h"

#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "data/ZrSquadData.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "screens/club/ZrPortraitScene.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestServiceScope.h"
#include "world/ZrPortraitComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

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
    EXPECT_EQ(stats->GetPortrait().GetLoadCount(), 0u) << "the resends bind no portrait";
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

// The portrait: a player of another club gets a portrait object loaded for his row id, let go of at the next player
// (the same player again loads a new one); a walking player of the user's squad uses his entity's portrait component
// and loads nothing; a walking player without one is told in one line. Without a renderer no texture is made.
TEST_F(PlayerStatsOverlayTest, AnotherClubsPlayerLoadsAPortraitObjectAndAWalkingPlayerUsesHisEntitysPortrait)
{
    MakeSquad(2);
    const u32 stranger = AddSquadPlayer(AddSquad(u"Ostrava"), 900);
    ZrRefPtr<ZrUserSquadManager> squads;
    Attach(squads);
    squads->SetUserSquad(ZrSquadData(m_uSquad));
    squads->OnSinglePlayerLoaded(Entity(0));
    squads->OnSinglePlayerLoaded(Entity(1));
    ZrRefPtr<ZrPortraitComponent> portrait(new ZrPortraitComponent());
    portrait->SetPortraitScene(new ZrPortraitScene());
    ASSERT_TRUE(Entity(0)->AttachComponent(portrait.Get()));
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> stats(new ZrGuiInterfacePlayerStats2d());
    stats->SetLevel(m_kLevel.Get());
    const ZrPlayerStatsPortrait& shown = stats->GetPortrait();
    EXPECT_EQ(shown.GetTexture(), nullptr);

    stats->SetPlayer(stranger);
    ASSERT_NE(shown.GetLoad(), nullptr);
    EXPECT_EQ(shown.GetLoadCount(), 1u);
    EXPECT_EQ(shown.GetComponent(), nullptr);
    ZrString16 rowId;
    ASSERT_TRUE(shown.GetLoad()->GetParameters()->GetParam(ZrConstString8("playerRowId"), &rowId, nullptr));
    EXPECT_EQ(std::string(ZrNarrow(rowId).CStr()), ZrNarrow(ZrPlayerStatsPortrait::PlayerRowId(stranger)).CStr());
    stats->SetPlayer(stranger);
    EXPECT_EQ(shown.GetLoadCount(), 2u) << "the same player again: released and rebuilt";
    EXPECT_NE(shown.GetLoad(), nullptr);

    // His entity's portrait, nothing loaded; the loaded object let go of.
    stats->SetPlayer(m_kPlayers[0]);
    EXPECT_EQ(shown.GetLoad(), nullptr);
    EXPECT_EQ(shown.GetLoadCount(), 2u);
    EXPECT_EQ(shown.GetComponent(), portrait.Get());
    EXPECT_EQ(portrait->GetUseCount(), 1u);
    EXPECT_EQ(portrait->GetPlayer().GetRecord(), m_kPlayers[0]) << "updated once: it shows his player";
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 1u);
    stats->SetVisible(true);
    stats->Update();
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 2u) << "and once per update while shown";
    stats->SetVisible(false);
    // A walking player without a portrait component: one line, no portrait; the first's use ends.
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    stats->SetPlayer(m_kPlayers[1]);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "has no portrait component"), 1u);
    EXPECT_EQ(shown.GetComponent(), nullptr);
    EXPECT_EQ(shown.GetLoad(), nullptr);
    EXPECT_EQ(portrait->GetUseCount(), 0u);
    Entity(0)->DetachComponent(portrait.Get());
}

TEST_F(PlayerStatsOverlayTest, ThePortraitsRowIdIsEightUpperCaseHexadecimalDigitsAndAMissingPictureIsRefused)
{
    EXPECT_EQ(std::string(ZrNarrow(ZrPlayerStatsPortrait::PlayerRowId(0x2Fu)).CStr()), "0x0000002F");
    EXPECT_EQ(std::string(ZrNarrow(ZrPlayerStatsPortrait::PlayerRowId(0)).CStr()), "0xFFFFFFFF");
    ZrPlayerStatsPortrait portrait;
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(portrait.Initialize(nullptr, nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "could not get the texture size of \"tempPlayerPic_01.png\""),
              1u);
    EXPECT_EQ(portrait.GetTexture(), nullptr);
    EXPECT_EQ(portrait.GetWidth(), 0u);
}

// With the task system's workers the portrait object loads on a worker: the overlay's updates wait for it and, once
// it has ended, hold it (a load that finds no file ends too, with one line).
TEST_F(PlayerStatsOverlayTest, WithWorkersThePortraitLoadsOnAWorkerAndTheUpdateEndsIt)
{
    ZrTestWorkersScope workers;
    ASSERT_TRUE(workers.Start());
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    MakeSquad(1);
    const u32 stranger = AddSquadPlayer(AddSquad(u"Ostrava"), 900);
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> stats(new ZrGuiInterfacePlayerStats2d());
    stats->SetLevel(m_kLevel.Get());
    stats->SetVisible(true);
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    stats->SetPlayer(stranger);
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    ASSERT_NE(portrait.GetLoad(), nullptr);
    // Until the worker reports the end (a bound against a hang, not a time).
    for (u32 i = 0; i < 100000000 && !portrait.IsLoadedObjectHeld(); ++i) {
        stats->Update();
        std::this_thread::yield();
    }
    ASSERT_TRUE(portrait.IsLoadedObjectHeld());
    EXPECT_FALSE(portrait.GetLoad()->IsLoaded()) << "no portrait file here";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "the portrait did not load"), 1u);
    // The next player lets it go, waiting for nothing.
    stats->SetPlayer(m_kPlayers[0]);
    EXPECT_EQ(portrait.GetLoadCount(), 2u);
    stats->Detach();
    EXPECT_EQ(portrait.GetLoad(), nullptr);
}
