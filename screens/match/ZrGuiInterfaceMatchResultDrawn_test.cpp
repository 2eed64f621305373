// ZrGuiInterfaceMatchResult drawn on the OpenGL device offscreen (1280 x 720), opened through the GUI manager for a
// played match: both scores are inked in the score colour inside their labels, the home scorer's line and the away
// scorer's line in their columns, the team names in theirs; the details button shows the details page with the
// players' rows in place of the scorers.
#include "screens/match/ZrGuiInterfaceMatchResult.h"

#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiDrawnFixture.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using C = ZrGuiMatchResultsContent;
// The score's and the names' text colours (ZrGuiMatchResult2d.gfx and the theme).
constexpr u32 SCORE_TEXT = 0xFFD166, RESULT_NAME_TEXT = 0xF2F5F7;

class MatchResultDrawnTest : public ZrGuiDrawnFixture<ZrGuiInterfaceMatchResult>
{
protected:
    void SetUp() override
    {
        ZrGuiDrawnFixture::SetUp();
        CopyGameData({"Flash/ZrGuiMatchResult2d.gfx", "Flash/ZrGuiMatchDetails2d.gfx",
                      "Flash/Gui/MatchResult/ZrGuiMatchResult2d.xml",
                      "Flash/Gui/MatchDetails/ZrGuiMatchDetails2d.xml"});
        LoadLanguageTexts();
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        ASSERT_NO_FATAL_FAILURE(StartTextures());
    }
    void TearDown() override
    {
        CloseGui();
        ZrGuiDrawnFixture::TearDown();
        m_pWorld->Stop();
        m_pWorld.reset();
    }
    u32 Squad(const char16_t* name, const char16_t* shortName)
    {
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetShortName(squad, ZrString16(shortName));
        return squad;
    }
    u32 Player(u32 squad, const char16_t* surname)
    {
        const u32 player = m_pWorld->AddPlayer(++m_uIds);
        ZrPlayersDataTable::SetFirstName(player, ZrString16(u"Ansgar"));
        ZrPlayersDataTable::SetSurname(player, ZrString16(surname));
        ZrPlayersDataTable::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }
    void Row(u32 match, u32 player, u8 minute, u16 action)
    {
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(player), ZrDbRowRef::FromRecord(match), minute, action,
                                     &row);
    }
    // The screen box of a node of the page, its edges two pixels in.
    void Box(ZrGuiMovie* page, const char* node, u32& x0, u32& y0, u32& x1, u32& y1)
    {
        ZrFlashMovie* movie = page->GetFlashMovie();
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        movie->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        const f32 sx = f32(w) / f32(movie->GetNativeWidth()), sy = f32(h) / f32(movie->GetNativeHeight());
        const ZrFxNodeInfo info = Node(page, node);
        x0 = u32(f32(left) + info.m_fX * sx) + 2;
        y0 = u32(f32(top) + info.m_fY * sy) + 2;
        x1 = u32(f32(left) + (info.m_fX + info.m_fWidth) * sx) - 2;
        y1 = u32(f32(top) + (info.m_fY + info.m_fHeight) * sy) - 2;
    }
    // The box's pixels within 24 of the colour.
    u32 Count(const EnPixelData* picture, ZrGuiMovie* page, const char* node, u32 rgb)
    {
        u32 x0, y0, x1, y1;
        Box(page, node, x0, y0, x1, y1);
        u32 count = 0;
        for (u32 y = y0; y < y1 && y < 720; ++y)
            for (u32 x = x0; x < x1 && x < 1280; ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += std::abs(p[2] - int(rgb >> 16 & 0xFF)) <= 24 && std::abs(p[1] - int(rgb >> 8 & 0xFF)) <= 24 &&
                         std::abs(p[0] - int(rgb & 0xFF)) <= 24;
            }
        return count;
    }
    // The box's pixels lighter than 0x90 in every channel: small text's ink.
    u32 Light(const EnPixelData* picture, u32 x0, u32 y0, u32 x1, u32 y1)
    {
        u32 count = 0;
        for (u32 y = y0; y < y1 && y < 720; ++y)
            for (u32 x = x0; x < x1 && x < 1280; ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += p[0] > 0x90 && p[1] > 0x90 && p[2] > 0x90;
            }
        return count;
    }

    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    u32 m_uIds = 0;
};
} // namespace

TEST_F(MatchResultDrawnTest, TheResultShowsTheScoreAndScorersAndTheDetailsThePlayers)
{
    const u32 home = Squad(u"Varnholm Rovers", u"VAR"), away = Squad(u"Kestrel Valley", u"KES");
    const u32 match = m_pWorld->m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
    ZrCalendarMatchesDataTable::SetSquadHome(match, ZrDbRowRef::FromRecord(home));
    ZrCalendarMatchesDataTable::SetSquadAway(match, ZrDbRowRef::FromRecord(away));
    ZrCalendarMatchesDataTable::SetHomeScore(match, 2);
    ZrCalendarMatchesDataTable::SetAwayScore(match, 1);
    const u32 striker = Player(home, u"Holm"), forward = Player(away, u"Dunn");
    Row(match, striker, 0, C::ACTION_STARTER);
    Row(match, forward, 0, C::ACTION_STARTER);
    Row(match, striker, 12, C::ACTION_PENALTY_GOAL);
    Row(match, forward, 30, C::ACTION_GOAL);
    Row(match, striker, 40, C::ACTION_GOAL);

    m_kGui = new ZrGuiInterfaceMatchResult(match);
    ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
    Pass();
    ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kGui->ResetScale();
    Pass();
    Pass();
    ZrGuiMovie* result = m_kGui->GetContent()->GetResultPage();
    ZrGuiMovie* details = m_kGui->GetContent()->GetDetailsPage();
    EnPointer<EnPixelData> picture = Frame("match_result.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_GT(Count(picture.Get(), result, "MatchResult.ScoreTeam1", SCORE_TEXT), 40u) << "home score";
    EXPECT_GT(Count(picture.Get(), result, "MatchResult.ScoreTeam2", SCORE_TEXT), 40u) << "away score";
    EXPECT_GT(Count(picture.Get(), result, "MatchResult.TeamName1", RESULT_NAME_TEXT), 40u) << "home name";
    EXPECT_GT(Count(picture.Get(), result, "MatchResult.TeamName2", RESULT_NAME_TEXT), 40u) << "away name";
    // The scorers' first row: the home line in the left column, the away line in the right one; the second row empty.
    u32 x0, y0, x1, y1, gx0, gy0, gx1, gy1;
    Box(result, "MatchResult.MatchResultContainer", x0, y0, x1, y1);
    const u32 row = 26, split = x0 + (x1 - x0) * 440 / 944;
    EXPECT_GT(Light(picture.Get(), x0, y0, split, y0 + row), 60u) << "home scorers";
    EXPECT_GT(Light(picture.Get(), split + 70, y0, x1, y0 + row), 40u) << "away scorers";
    Box(result, "MatchResult.NameManOfTheMatch", gx0, gy0, gx1, gy1);
    EXPECT_EQ(Light(picture.Get(), x0, y0 + 3 * row, x1, gy0 - 4), 0u) << "no rows below the scorers";

    auto* button = ZrRttiKindCast<ZrGuiButton>(result->FindChildByName(ZrString8("DetailsButton"), true));
    ASSERT_NE(button, nullptr);
    button->OnEvent(516, nullptr, 0);
    Pass();
    Pass();
    EnPointer<EnPixelData> page = Frame("match_details.png");
    ASSERT_NE(page.Get(), nullptr);
    EXPECT_FALSE(result->GetFlashMovie()->IsVisible());
    EXPECT_GT(Count(page.Get(), details, "MatchDetails.ScoreTeam1", SCORE_TEXT), 40u);
    Box(details, "MatchDetails.MatchDetailsContainer", x0, y0, x1, y1);
    EXPECT_GT(Light(page.Get(), x0, y0, x0 + 224, y0 + row), 40u) << "the home player's row";
    EXPECT_GT(Light(page.Get(), x0 + 476, y0, x0 + 700, y0 + row), 40u) << "the away player's row";
}
