// The squad's players drawn on the club grounds on the OpenGL device offscreen: the grounds' level document loaded the
// way a game screen loads it, the user squad manager makes the roster's first goalkeeper and first outfield player from
// the level's agent set-ups, and the grounds' check camera looks at each from a few metres: the front of his chest
// shows his kit's shirt colour (its hue: the pixel's channels in the kit colour's proportions), lit by the grounds'
// sun and ambient light, and the grass beside him stays the grass.
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;
} // namespace

TEST(ZrSquadOnGroundsDrawn, ThePlayersStandOnTheGroundsInTheirKitsShirtColourLitByTheGroundsLights)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad);
    // The user's club: the first active squad of a league the game plays, as a new career takes it.
    const u32 club = ZrTestFirstPlayedLeagueSquad();
    ASSERT_NE(club, 0u);
    squad->SetUserSquad(ZrSquadData(club));
    ASSERT_FALSE(squad->GetUserPlayers().empty()) << "the club's roster";
    squad->GeneratePlayersEntities(1, 1, ZrLabel8("PlaygroundPlayer"), ZrLabel8("PlaygroundGoalkeeper"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ASSERT_EQ(squad->GetNumPlayers(), 2u);

    for (u32 i = 0; i < 2; ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        ASSERT_TRUE(player && player->GetDataComponent());
        const ZrPlayerData data = player->GetDataComponent()->GetPlayerData();
        ZrPresentationPlayerDress::Colours kit;
        ASSERT_TRUE(ZrPresentationPlayerDress::GetKitColours(data, kit));
        // From 3 m in front of him (the grounds turn him to face -y), at his chest's height.
        const ZrVec3 at = player->GetTranslation();
        ASSERT_TRUE(
            frame.Aim(ZrVec3(at.m_fX, at.m_fY - 3.0f, at.m_fZ + 1.3f), ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f)));
        const std::string name = "squad_player_" + std::to_string(i);
        EnPointer<EnPixelData> shot(frame.Shoot(name.c_str()));
        ASSERT_TRUE(shot);
        const Frame::Projection projection = frame.CameraProjection();

        // The front of the chest: the kit's shirt colour's hue, lit.
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(projection.Project(EnPoint3(at.m_fX, at.m_fY - 0.17f, at.m_fZ + 1.3f), x, y));
        ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << x << "," << y;
        f32 pixel[3], biggest = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            biggest = std::max(biggest, pixel[c] = Frame::Channel(shot.Get(), u32(x), u32(y), c));
        ASSERT_GT(biggest, 30.0f) << "the shirt is lit, at " << x << "," << y;
        const f32 colour[3] = {kit.m_kShirt.m_fR, kit.m_kShirt.m_fG, kit.m_kShirt.m_fB};
        const f32 strongest = std::max({colour[0], colour[1], colour[2]});
        ASSERT_GT(strongest, 0.0f);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(255.0f * pixel[c] / biggest, 255.0f * colour[c] / strongest, 16.0f)
                << "player " << i << " shirt channel " << c << " at " << x << "," << y;

        // The ground a metre to his side and two behind him: the grass, green over red and blue.
        ASSERT_TRUE(projection.Project(EnPoint3(at.m_fX + 1.0f, at.m_fY + 2.0f, at.m_fZ), x, y));
        ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << x << "," << y;
        const u8 red = Frame::Channel(shot.Get(), u32(x), u32(y), 0),
                 green = Frame::Channel(shot.Get(), u32(x), u32(y), 1),
                 blue = Frame::Channel(shot.Get(), u32(x), u32(y), 2);
        EXPECT_GT(green, red) << "grass beside player " << i;
        EXPECT_GT(green, blue) << "grass beside player " << i;
    }
}
