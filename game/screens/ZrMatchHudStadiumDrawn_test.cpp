// The match HUD drawn over a match in the stadium: the small stadium loaded as the match screen loads it, on the
// OpenGL device offscreen at 1280 x 720, a match activity on its level at 7 min 5 s with the home side a goal up, and
// the HUD opened through the interface manager on that level, fed from the activity as the match screen feeds it.
// The Flash manager draws it in the renderer manager's HUD pass over the lit pitch: the clock bar stands top left
// (its ground, its clock box) where the frame without the HUD shows the stadium, both short names, the score and the
// clock's digits are inked where their labels stand, as wide as FreeType inks them, and the kit stripes show each
// squad's first kit colour; below the bar the pitch stays green. A goal in the action log then writes the home score,
// plays the announcement with the scorer's number (inked at its FreeType width) and name below the bar, fills the
// scorer line with the minute and his name, and the announcement goes at its end.
#include "tests/ZrAnnouncedPlayers.h"
#include "tests/ZrClubGroundsFrame.h"

#include "core/ZrColor.h"
#include "core/ZrPath.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrSceneGraphNode.h"
#include "world/ZrPlayerFactory.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/commands/ZrGuiMatchCommands.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "tests/ZrStripTexel.h"
#include "app/ZrTextureManager.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxText.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestDrawnInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

// The info overlay's ground, clock box and added-time panel, and their text colours (the layout's).
constexpr u32 STADIUM_INFO_BACK = 0x101820, STADIUM_CLOCK_BACK = 0x1E2C3A, STADIUM_ADDED_BACK = 0x9B2226,
              STADIUM_NAME_TEXT = 0xF2F5F7, STADIUM_CLOCK_TEXT = 0xFFD166, STADIUM_PERIOD_TEXT = 0xA9B4BE;

u32 StadiumHudPixel(const EnPixelData* shot, u32 x, u32 y)
{
    return u32(Frame::Channel(shot, x, y, 0)) << 16 | u32(Frame::Channel(shot, x, y, 1)) << 8 |
           Frame::Channel(shot, x, y, 2);
}

bool StadiumHudNear(u32 got, u32 want, int tolerance)
{
    for (u32 shift : {16u, 8u, 0u})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// A GUI text's units as FreeType's code points (the names are in the basic plane).
std::u32string StadiumHudUtf32(const ZrStringBase16& text)
{
    std::u32string out;
    for (u32 i = 0; i < text.m_uLength; ++i)
        out.push_back(char32_t(text.m_pText[i]));
    return out;
}

// The pixels of the box within 24 of the colour.
u32 StadiumHudCount(const EnPixelData* shot, u32 x0, u32 x1, u32 y0, u32 y1, u32 rgb)
{
    u32 count = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x)
            count += StadiumHudNear(StadiumHudPixel(shot, x, y), rgb, 24) ? 1u : 0u;
    return count;
}

class MatchHudStadiumDrawnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = std::make_unique<Frame>();
        if (!m_pFrame->StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
            GTEST_SKIP() << "no OpenGL device";
        ZrTestStartDrawnInterfaces(m_bOwnGui);
        if (HasFatalFailure())
            return;
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        // The language texts as the game loads them at start, its filter keeping this language's blocks.
        {
            ZrLanguageFilterScope language;
            ASSERT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings\\Language"), ZrSettings::RIGHTS_LANGUAGE, false));
        }
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    // The small stadium seen from the eye towards the point, its match activity held still in open play (the frames
    // see the same pitch); the level, or null on a failure.
    void LoadStadiumMatch(const ZrVec3& eye, const ZrVec3& at, ZrLevel*& level)
    {
        level = nullptr;
        ASSERT_TRUE(m_pFrame->LoadStadium(1, eye, at));
        ZrLevel* loaded = m_pFrame->GetLevel();
        ASSERT_NE(loaded, nullptr);
        m_kMatch = ZrMatchActivity::FindInLevel(loaded);
        if (!m_kMatch) {
            m_kMatch = new ZrMatchActivity();
            ASSERT_TRUE(loaded->AttachActivity(m_kMatch.Get()));
        }
        m_kMatch->SetRunning(false);
        m_kMatch->SetMatchState(4);
        level = loaded;
    }
    // The icons ride the level's icons activity, as the match screen makes it.
    static void AttachIconsActivity(ZrLevel* level)
    {
        if (level->GetActivityByName(ZrString8("GuiIconsActivity")))
            return;
        ZrRefPtr<ZrActivity> activity(new ZrActivity());
        activity->SetName(ZrString8("GuiIconsActivity"));
        ASSERT_TRUE(level->AttachActivity(activity.Get()));
    }
    void TearDown() override
    {
        if (m_kHud && ZrGuiManager::Get()) {
            ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
            ZrGuiManager::Get()->UpdateStep(0.04f);
        }
        m_kHud = nullptr;
        if (m_kLabels && m_pFrame && m_pFrame->GetLevel())
            m_pFrame->GetLevel()->DetachComponent(m_kLabels.Get());
        m_kLabels = nullptr;
        if (m_kIcons && ZrGuiManager::Get()) {
            ZrGuiManager::Get()->CloseInterface(m_kIcons.Get());
            ZrGuiManager::Get()->UpdateStep(0.04f);
        }
        m_kIcons = nullptr;
        if (m_kMatch)
            for (u32 side = 0; side < 2; ++side)
                m_kMatch->GetTeam(side).m_kPlayers.clear();
        if (m_kLog && m_pFrame && m_pFrame->GetLevel())
            m_pFrame->GetLevel()->DetachComponent(m_kLog.Get());
        m_kLog = nullptr;
        if (m_kMatch && m_pFrame && m_pFrame->GetLevel())
            m_pFrame->GetLevel()->DetachActivity(m_kMatch.Get());
        m_kMatch = nullptr;
        if (m_pFrame)
            m_pFrame->UnloadLevel();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        m_bOwnGui = false;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        m_pFrame.reset();
    }
    static std::string ReadFile(const std::string& path)
    {
        std::string out;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[65536];
            for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
                out.append(buffer, n);
            std::fclose(file);
        }
        return out;
    }
    // The first two active squads of the game's first played division, with different short names.
    static bool TwoSquads(ZrSquadData& home, ZrSquadData& away)
    {
        home = ZrSquadData(ZrTestFirstPlayedLeagueSquad());
        ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
        for (u32 slot = 0; !home.IsNull() && members && slot < members->GetRowCount(); ++slot) {
            const ZrDbRowRef row = members->GetRowAt(slot);
            if (row.IsEmpty() || !ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
                continue;
            const ZrSquadData other(ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord);
            if (!other.IsNull() && other.GetRecord() != home.GetRecord() &&
                !ZrSameText(other.GetShortName(), home.GetShortName())) {
                away = other;
                return true;
            }
        }
        return false;
    }
    // One step of the level, the movies and the interfaces, then the renderer manager's frame.
    void Step(bool display = true)
    {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pFrame->Frame(display);
    }
    EnPixelData* Shoot(const char* name)
    {
        return m_pFrame->Shoot(name, [this](bool display) { Step(display); });
    }
    static ZrFxNodeInfo Node(ZrGuiMovie* movie, const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(movie->GetFlashMovie()->GetBridgeMovie()->m_pkView->GetNodeInfo(path, info)) << path;
        return info;
    }
    // The screen box of a node of the movie as the viewport places it.
    static void Box(ZrGuiMovie* movie, const char* path, u32& x0, u32& y0, u32& x1, u32& y1, f32& scale)
    {
        ZrFlashMovie* flash = movie->GetFlashMovie();
        const ZrFxNodeInfo node = Node(movie, path);
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        flash->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        const f32 sx = f32(w) / f32(flash->GetNativeWidth()), sy = f32(h) / f32(flash->GetNativeHeight());
        scale = sy;
        x0 = u32(f32(left) + node.m_fX * sx);
        y0 = u32(f32(top) + node.m_fY * sy);
        x1 = u32(f32(left) + (node.m_fX + node.m_fWidth) * sx);
        y1 = u32(f32(top) + (node.m_fY + node.m_fHeight) * sy);
    }
    // The label's text inked inside its box over its ground, as wide as FreeType inks it (±1 px), in its colour.
    void ExpectInked(const EnPixelData* shot, const char* path, const std::u32string& text, u32 size, u32 ground,
                     u32 ink, ZrGuiMovie* movie = nullptr, u32 leftInset = 2, int groundTolerance = 3)
    {
        SCOPED_TRACE(path);
        u32 x0, y0, x1, y1;
        f32 scale = 1.0f;
        Box(movie ? movie : m_kHud->GetInfoMovie(), path, x0, y0, x1, y1, scale);
        // Inside the box's edges, which round to either side.
        x0 += leftInset, y0 += 2, x1 -= 2, y1 -= 2;
        bool any = false;
        u32 first = 0, last = 0;
        for (u32 x = x0; x < x1; ++x)
            for (u32 y = y0; y < y1; ++y)
                // The ground is one flat fill: the glyphs' faintest antialiased columns, which FreeType's ink
                // width counts, differ from it by a few steps.
                if (!StadiumHudNear(StadiumHudPixel(shot, x, y), ground, groundTolerance)) {
                    first = any ? first : x;
                    last = x;
                    any = true;
                    break;
                }
        ASSERT_TRUE(any) << "no ink";
        // A scaled size on a half pixel (14 at 1.25) may round either way in the player's float scale: both sizes
        // are FreeType's candidates, one and the same for a whole size.
        const f32 scaled = f32(size) * scale;
        const u32 measured = last + 1 - first;
        u32 expected = 0;
        int off = 1 << 20;
        for (const f32 drawnSize : {std::floor(scaled + 0.5f - 1e-3f), std::floor(scaled + 0.5f + 1e-3f)}) {
            const u32 width = ZrTestInkWidth(m_kText, m_spFont, text, u32(drawnSize));
            if (std::abs(int(measured) - int(width)) < off) {
                off = std::abs(int(measured) - int(width));
                expected = width;
            }
        }
        EXPECT_GT(expected, 0u);
        EXPECT_LE(off, 1) << "inked " << first << ".." << last << ", FreeType's " << expected << " in " << x0 << ".."
                          << x1;
        EXPECT_GT(StadiumHudCount(shot, x0, x1, y0, y1, ink), 4u) << "the glyphs' own colour";
    }

    std::unique_ptr<Frame> m_pFrame;
    bool m_bOwnGui = false;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrMatchActionManager> m_kLog;
    ZrRefPtr<ZrGuiInterfaceMatchHUD> m_kHud;
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kIcons;
    ZrRefPtr<ZrMatchPlayerLabelsManager> m_kLabels;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(MatchHudStadiumDrawnTest, TheHudOverTheStadiumShowsTheClockBarNamesScoreAndClockThenAGoalsAnnouncement)
{
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away));
    // The small stadium from above the halfway line's end, looking at the centre spot.
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadStadiumMatch(ZrVec3(0.0f, -45.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f), level));
    m_kMatch->SetMatchClock(7.0f * 60.0f + 5.5f);
    m_kMatch->GetTeam(0).m_uScore = 1;
    EnPointer<EnPixelData> bare(Shoot("match_hud_stadium_bare"));
    ASSERT_TRUE(bare);

    m_kHud = new ZrGuiInterfaceMatchHUD(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kHud.Get()));
    for (u32 i = 0; i < 10 && m_kHud->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(m_kHud->GetMatchActivity(), m_kMatch.Get());
    m_kHud->SetVisible(true);
    // As the match screen feeds it: the teams, then the activity's score and clock.
    m_kHud->SetTeams(home, away, 0, 0);
    m_kHud->SetScore(m_kMatch->GetTeam(0).m_uScore, m_kMatch->GetTeam(1).m_uScore);
    m_kHud->SetClock(m_kMatch->GetMatchTime() / 60, m_kMatch->GetMatchTime() % 60, "ZR_GUI_TEXT_FIRST_HALF");
    // Before minute 44 of the half the added minutes are hidden.
    m_kHud->HideRecoveryTime();
    EnPointer<EnPixelData> shot(Shoot("match_hud_stadium"));
    ASSERT_TRUE(shot);
    ZrGuiMovie* info = m_kHud->GetInfoMovie();
    ASSERT_TRUE(info && info->GetFlashMovie() && info->GetFlashMovie()->IsVisible());

    // The clock bar stands top left over the stadium: its clock box's ground fills the minutes' box where the frame
    // without the HUD shows none of it.
    u32 x0, y0, x1, y1;
    f32 scale = 1.0f;
    Box(info, "InfoTimeLabelMinutes", x0, y0, x1, y1, scale);
    ASSERT_LT(x1, 640u) << "left half";
    ASSERT_LT(y1, 200u) << "top";
    const u32 area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(StadiumHudCount(shot.Get(), x0, x1, y0, y1, STADIUM_CLOCK_BACK), area / 2);
    EXPECT_LT(StadiumHudCount(bare.Get(), x0, x1, y0, y1, STADIUM_CLOCK_BACK), area / 10);
    Box(info, "InfoHomeTeamName", x0, y0, x1, y1, scale);
    EXPECT_GT(StadiumHudCount(shot.Get(), x0, x1, y0, y1, STADIUM_INFO_BACK), (x1 - x0) * (y1 - y0) / 2) << "the bar's ground";
    Box(info, "InfoRecoverTimePanel", x0, y0, x1, y1, scale);
    EXPECT_EQ(StadiumHudCount(shot.Get(), x0, x1, y0, y1, STADIUM_ADDED_BACK), 0u) << "no added minutes yet";

    // The short names, the score and the clock's digits ("07" and "05" at 7 min 5 s).
    ExpectInked(shot.Get(), "InfoHomeTeamName", StadiumHudUtf32(home.GetShortName()), 16, STADIUM_INFO_BACK, STADIUM_NAME_TEXT);
    ExpectInked(shot.Get(), "InfoAwayTeamName", StadiumHudUtf32(away.GetShortName()), 16, STADIUM_INFO_BACK, STADIUM_NAME_TEXT);
    ExpectInked(shot.Get(), "InfoHomeTeamScore", U"1", 20, STADIUM_INFO_BACK, STADIUM_NAME_TEXT);
    ExpectInked(shot.Get(), "InfoAwayTeamScore", U"0", 20, STADIUM_INFO_BACK, STADIUM_NAME_TEXT);
    ExpectInked(shot.Get(), "InfoTimeLabelMinutes", U"07", 20, STADIUM_CLOCK_BACK, STADIUM_CLOCK_TEXT);
    ExpectInked(shot.Get(), "InfoTimeLabelSecond", U"05", 20, STADIUM_CLOCK_BACK, STADIUM_CLOCK_TEXT);
    // The period's text id read in the language's texts: "First half".
    // Left-aligned on the bar's own ground, its first glyph starts at the box's edge: the box is read from there.
    ExpectInked(shot.Get(), "InfoHalfTimeLabel", U"First half", 14, STADIUM_INFO_BACK, STADIUM_PERIOD_TEXT, nullptr, 0, 0);

    // Each side's stripe shows its first kit colour.
    for (u32 side = 0; side < 2; ++side) {
        ZrColor first, second;
        (side == 0 ? home : away).GetKitColors(0, first, second);
        const u32 rgb = u32(std::lround(first.m_fR * 255.0f)) << 16 | u32(std::lround(first.m_fG * 255.0f)) << 8 |
                        u32(std::lround(first.m_fB * 255.0f));
        Box(info, side == 0 ? "HomeTeamColorH" : "AwayTeamColorH", x0, y0, x1, y1, scale);
        EXPECT_TRUE(StadiumHudNear(StadiumHudPixel(shot.Get(), (x0 + x1) / 2, (y0 + y1) / 2), rgb, 2))
            << side << ": " << std::hex << StadiumHudPixel(shot.Get(), (x0 + x1) / 2, (y0 + y1) / 2) << " for " << rgb;
    }

    // Below the bar the match goes on: the pitch's lit grass in the frame's lower middle, as without the HUD.
    u32 green = 0, same = 0, points = 0;
    for (u32 y = 420; y < 620; y += 10)
        for (u32 x = 440; x < 840; x += 10, ++points) {
            const u32 p = StadiumHudPixel(shot.Get(), x, y);
            const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            green += g > r + 15 && g > b + 15 && g > 60 ? 1u : 0u;
            same += StadiumHudNear(p, StadiumHudPixel(bare.Get(), x, y), 8) ? 1u : 0u;
        }
    EXPECT_GE(green, points * 8 / 10);
    EXPECT_GE(same, points * 95 / 100) << "the HUD leaves the pitch as it was";

    // A goal in the action log by the home side's number 9 at 7 min 5 s, the score fed again as the screen does.
    ZrPlayerList players;
    home.GetPlayers(players);
    ASSERT_FALSE(players.empty());
    const ZrPlayerData scorerData = players.front();
    ZrRefPtr<ZrPlayerEntity> scorer(new ZrPlayerEntity());
    scorer->SetTeam(0);
    scorer->SetShirtNumber(9);
    scorer->SetPlayerRecord(scorerData.GetRecord());
    m_kLog = new ZrMatchActionManager();
    ASSERT_TRUE(level->AttachComponent(m_kLog.Get()));
    m_kHud->SetActionLog(m_kLog.Get());
    m_kMatch->GetTeam(0).m_uScore = 2;
    ZrMatchAction goal;
    goal.m_uKind = 36;
    goal.m_kPlayer = scorer.Get();
    goal.m_fTime = m_kMatch->GetMatchClock();
    goal.m_bSuccessful = true;
    ASSERT_TRUE(m_kLog->AddAction(goal));
    m_kHud->SetScore(m_kMatch->GetTeam(0).m_uScore, m_kMatch->GetTeam(1).m_uScore);
    ASSERT_TRUE(m_kHud->IsEventPanelBusy());
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_GOAL));
    EnPointer<EnPixelData> scored(Shoot("match_hud_stadium_goal"));
    ASSERT_TRUE(scored);
    ZrGuiMovie* events = m_kHud->GetLabelEventsMovie();
    ASSERT_TRUE(events && events->GetFlashMovie()->IsVisible());
    ExpectInked(scored.Get(), "InfoHomeTeamScore", U"2", 20, STADIUM_INFO_BACK, STADIUM_NAME_TEXT);
    ExpectInked(scored.Get(), "playerNumberLabel", U"9", 22, STADIUM_CLOCK_BACK, STADIUM_CLOCK_TEXT, events);
    EXPECT_EQ(Node(events, "playerNameLabel").m_strShownText, ZrTestNarrow(scorerData.GetDisplayShortName()));
    // The name stands in its colour centred below the clock bar (flags 33 and a tenth of the height down), over
    // the announcement's ground.
    Box(events, "playerNameLabel", x0, y0, x1, y1, scale);
    EXPECT_GE(y0, 72u);
    EXPECT_LT(y1, 180u);
    u32 bx0, by0, bx1, by1;
    Box(events, "EventBack", bx0, by0, bx1, by1, scale);
    EXPECT_LE(std::abs(int(bx0 + bx1) - int(Frame::MATCH_WIDTH)), 2) << "centred";
    EXPECT_GT(StadiumHudCount(scored.Get(), x0, x1, y0, y1, STADIUM_NAME_TEXT), 10u);
    // The name's ink is the announcement's: the crowd's white shirts behind the box are not counted.
    u32 inked = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x)
            inked += StadiumHudNear(StadiumHudPixel(scored.Get(), x, y), STADIUM_NAME_TEXT, 24) &&
                             !StadiumHudNear(StadiumHudPixel(bare.Get(), x, y), STADIUM_NAME_TEXT, 24)
                         ? 1u
                         : 0u;
    EXPECT_GT(inked, 10u);
    // The scoring side's crest stands in its box drawn from the squad's logo description, not an empty default:
    // its field (colour 0, the home kit's first) at the centre and its border (colour 2) at the box's edge. The
    // generated logos carry no pattern, so a grey first kit makes a plain grey crest framed in the third colour.
    {
        u8 logo[48] = {};
        home.GetLogo(logo);
        const auto rgb565 = [&](u32 colour) {
            const u32 hi = logo[2 + 2 * colour], lo = logo[3 + 2 * colour];
            const auto unit = [](u32 v, f64 top) { return u32(std::lround(f64(v) / top * 255.0)); };
            return unit(hi >> 3, 31.0) << 16 | unit((hi & 7u) << 3 | lo >> 5, 63.0) << 8 | unit(lo & 31u, 31.0);
        };
        Box(events, "SquadLogo", x0, y0, x1, y1, scale);
        ASSERT_GT(x1, x0 + 20);
        const u32 centre = StadiumHudPixel(scored.Get(), (x0 + x1) / 2, (y0 + y1) / 2);
        const u32 edge = StadiumHudPixel(scored.Get(), x0 + 1, (y0 + y1) / 2);
        EXPECT_TRUE(StadiumHudNear(centre, rgb565(0), 3)) << std::hex << centre << " for " << rgb565(0);
        EXPECT_TRUE(StadiumHudNear(edge, rgb565(2), 3)) << std::hex << edge << " for " << rgb565(2);
        EXPECT_FALSE(StadiumHudNear(StadiumHudPixel(bare.Get(), (x0 + x1) / 2, (y0 + y1) / 2), centre, 3));
    }
    // The scorer line: the minute and his name on the home side.
    ZrGuiMovie* score = m_kHud->GetScoreMovie();
    const std::string line = "MatchScorePanel.scorePanelLeftHolder.scorePanelLeft.";
    EXPECT_EQ(Node(score, (line + "MatchScoreTimeLabelLeft").c_str()).m_strShownText, "7'");
    EXPECT_EQ(Node(score, (line + "MatchScoreNameLabelLeft").c_str()).m_strShownText,
              ZrTestNarrow(scorerData.GetDisplayShortName()));
    // Its last frame raises "OnEndPlayback": the announcement goes.
    events->GetFlashMovie()->GotoFrame(89);
    Step();
    Step();
    EXPECT_FALSE(m_kHud->IsEventPanelBusy());
    EXPECT_FALSE(events->GetFlashMovie()->IsVisible());
    m_kHud->SetActionLog(nullptr);
}

namespace
{
// An entity takes a place only with a scene object.
void StadiumLabelPlace(ZrEntity* entity, const ZrVec3& at)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(entity->SetSceneObject(object.Get()));
    entity->SetTranslation(at);
}

// The pixels of the box that differ from the frame without labels by more than 60 in a channel.
u32 StadiumLabelInk(const EnPixelData* shot, const EnPixelData* bare, i32 x0, i32 x1, i32 y0, i32 y1)
{
    u32 count = 0;
    for (i32 y = std::max(y0, 0); y < std::min(y1, i32(Frame::MATCH_HEIGHT)); ++y)
        for (i32 x = std::max(x0, 0); x < std::min(x1, i32(Frame::MATCH_WIDTH)); ++x)
            count += StadiumHudNear(StadiumHudPixel(shot, u32(x), u32(y)), StadiumHudPixel(bare, u32(x), u32(y)), 60)
                         ? 0u
                         : 1u;
    return count;
}
} // namespace

// Players of both squads stand on the pitch round the ball under the match HUD; the labels manager, given the
// player-icons interface of the match, chooses the nearest of each side within 9 m of the ball, and their names are
// drawn (the match name movies riding their icons, "<shirt number> <display name>"): ink where each labelled
// player's label floats, none where an unlabelled player's would, and the frame unchanged anywhere else.
TEST_F(MatchHudStadiumDrawnTest, TheNamesOfThePlayersNearestTheBallAreDrawnWhereTheirLabelsFloat)
{
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away));
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadStadiumMatch(ZrVec3(0.0f, -20.0f, 6.0f), ZrVec3(0.0f, 0.0f, 1.0f), level));
    ASSERT_NO_FATAL_FAILURE(AttachIconsActivity(level));
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    StadiumLabelPlace(ball.Get(), ZrVec3(0.0f, 0.0f, 0.11f));
    m_kMatch->SetBall(ball.Get());

    // Two of each side near the ball and one far from it: the nearest of each side is labelled.
    struct Standing
    {
        u32 m_uSide;
        ZrVec3 m_vAt;
        bool m_bLabelled;
    } const standing[] = {
        {0, ZrVec3(-3.0f, 1.0f, 0.0f), true}, {0, ZrVec3(-7.0f, 7.0f, 0.0f), false},
        {1, ZrVec3(4.0f, -2.0f, 0.0f), true}, {1, ZrVec3(8.0f, 6.0f, 0.0f), false},
        {1, ZrVec3(-8.0f, -5.0f, 0.0f), false},
    };
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    for (const Standing& stand : standing) {
        ZrPlayerList squad;
        (stand.m_uSide == 0 ? home : away).GetPlayers(squad);
        ASSERT_GT(squad.size(), players.size());
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        ASSERT_TRUE(player->BuildComponents());
        player->GetDataComponent()->SetPlayerData(squad[players.size()]);
        player->SetTeam(stand.m_uSide);
        player->SetShirtNumber(i32(players.size() + 2));
        StadiumLabelPlace(player.Get(), stand.m_vAt);
        m_kMatch->GetTeam(stand.m_uSide).m_kPlayers.push_back(player);
        players.push_back(player);
    }
    // The HUD over the match, as the match GUI manager shows it: the overlay click draws the world's 3D movies only
    // while an overlay shows.
    m_kHud = new ZrGuiInterfaceMatchHUD(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kHud.Get()));
    for (u32 i = 0; i < 10 && m_kHud->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    m_kHud->SetVisible(true);
    m_kHud->SetTeams(home, away, 0, 0);
    m_kHud->SetScore(0, 0);
    m_kHud->SetClock(7, 5, "ZR_GUI_TEXT_FIRST_HALF");
    m_kHud->HideRecoveryTime();
    EnPointer<EnPixelData> bare(Shoot("match_labels_stadium_bare"));
    ASSERT_TRUE(bare);

    m_kIcons = new ZrGuiInterfacePlayerIcons();
    m_kIcons->SetLevel(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kIcons.Get()));
    for (u32 i = 0; i < 10 && m_kIcons->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kIcons->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    m_kLabels = new ZrMatchPlayerLabelsManager();
    ASSERT_TRUE(level->AttachComponent(m_kLabels.Get())) << ZrTestLogText(ZrLogger::ERROR);
    m_kLabels->SetLabelsInterface(m_kIcons.Get());
    // The labels fade in: a second and a half of frames.
    for (u32 i = 0; i < 40; ++i)
        Step();
    EnPointer<EnPixelData> shot(Shoot("match_labels_stadium"));
    ASSERT_TRUE(shot);

    // Each label stands where its icon floats: over the player's head as his skeleton gives it, at his feet for
    // these players without one. The label rises from that point: its ink lies within 0.6 m of it to either side and
    // up to 1.2 m over it on the screen; where an unlabelled player's label would stand there is none, and nowhere
    // else does the frame change.
    const Frame::Projection projection = m_pFrame->CameraProjection();
    const EnPoint3 right = projection.m_kRight, up = projection.m_kUp;
    struct Box
    {
        i32 m_iX0, m_iX1, m_iY0, m_iY1;
    };
    std::vector<Box> labelled;
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        ZrPlayerEntity* player = players[i].Get();
        EXPECT_EQ(m_kIcons->HasNameLabel(player), standing[i].m_bLabelled);
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = m_kIcons->FindData(player);
        ZrPlayerIconEntity* icon =
            data ? data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME].Get() : nullptr;
        ZrVec3 at = player->GetTranslation();
        if (standing[i].m_bLabelled) {
            ASSERT_TRUE(icon && data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME]);
            EXPECT_TRUE(icon->IsShownSwitch());
            EXPECT_GT(icon->GetAlpha(), 0.5f);
            at = icon->GetFloatPosition();
            // "<shirt number> <display name>" of his data.
            const ZrPlayerData& row = player->GetDataComponent()->GetPlayerData();
            auto* name = ZrRttiKindCast<ZrGuiLabel>(
                data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME]->FindChildByName(
                    ZrConstString8("playerName"), true));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(ZrTestNarrow(name->GetText()), std::to_string(row.GetShirtNumber()) + " " +
                                                         ZrTestNarrow(row.GetDisplayName()));
        } else {
            EXPECT_TRUE(!icon || icon->GetState() == ZrPlayerIconEntity::STATE_HIDDEN) << "no label made for him";
        }
        const EnPoint3 centre(at.m_fX, at.m_fY, at.m_fZ);
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(centre - right * 0.6f, lx, ly));
        ASSERT_TRUE(projection.Project(centre + right * 0.6f, rx, ry));
        ASSERT_TRUE(projection.Project(centre + up * 1.2f, tx, ty));
        ASSERT_TRUE(projection.Project(centre - up * 0.2f, bx, by));
        const Box box{i32(lx), i32(rx) + 1, i32(ty), i32(by) + 1};
        const u32 ink = StadiumLabelInk(shot.Get(), bare.Get(), box.m_iX0, box.m_iX1, box.m_iY0, box.m_iY1);
        if (standing[i].m_bLabelled) {
            // One line of small type at this distance (11 pixels inked for the nearer name).
            EXPECT_GT(ink, 5u) << "his name where his label floats";
            labelled.push_back(box);
        } else {
            EXPECT_EQ(ink, 0u) << "no name over him";
        }
    }
    u32 elsewhere = 0;
    for (u32 y = 0; y < Frame::MATCH_HEIGHT; ++y)
        for (u32 x = 0; x < Frame::MATCH_WIDTH; ++x) {
            bool inside = false;
            for (const Box& box : labelled)
                inside = inside || (i32(x) >= box.m_iX0 && i32(x) < box.m_iX1 && i32(y) >= box.m_iY0 &&
                                    i32(y) < box.m_iY1);
            if (!inside && !StadiumHudNear(StadiumHudPixel(shot.Get(), x, y), StadiumHudPixel(bare.Get(), x, y), 60))
                ++elsewhere;
        }
    EXPECT_EQ(elsewhere, 0u) << "the frame changes only at the labels";

    // Seen from 3 m in front of the home player, looking down on his label over the grass, it reads from left to
    // right: its plane's x axis is the camera's right, not mirrored.
    ASSERT_TRUE(m_pFrame->Aim(ZrVec3(-3.0f, -1.5f, 1.6f), ZrVec3(-3.0f, 1.0f, 0.2f)));
    EnPointer<EnPixelData> close(Shoot("match_labels_close"));
    ASSERT_TRUE(close);
    {
        const Frame::Projection near = m_pFrame->CameraProjection();
        const ZrMat3 r = m_kIcons->FindData(players[0].Get())
                             ->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME]
                             ->GetRotation();
        const ZrVec3 first(r.GetRow(0).m_fX, r.GetRow(1).m_fX, r.GetRow(2).m_fX);
        EXPECT_GT(first.m_fX * near.m_kRight.m_fX + first.m_fY * near.m_kRight.m_fY + first.m_fZ * near.m_kRight.m_fZ,
                  0.99f);
        // The plane keeps the movie's proportions: the name is inked as wide as FreeType inks it at the Body style's
        // 16 px times the plane's screen width over the movie's 192, and its line within the movie's 20 rows at that
        // scale (a square plane stretched it four times as high). Unselected, he shows one line only.
        ZrPlayerIconEntity* icon =
            m_kIcons->FindData(players[0].Get())->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME].Get();
        const ZrVec3 f = icon->GetFloatPosition();
        const EnPoint3 at(f.m_fX, f.m_fY, f.m_fZ);
        const f32 half = 0.5f * icon->GetScale();
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(near.Project(at - near.m_kRight * half, lx, ly));
        ASSERT_TRUE(near.Project(at + near.m_kRight * half, rx, ry));
        ASSERT_TRUE(near.Project(at + near.m_kUp * 1.0f, tx, ty));
        ASSERT_TRUE(near.Project(at - near.m_kUp * 0.1f, bx, by));
        struct Ink
        {
            i32 m_iLeft = 1 << 20, m_iLast = -1, m_iTop = 1 << 20, m_iBottom = -1;
        };
        auto measure = [&](const EnPixelData* shot) {
            Ink ink;
            for (i32 y = std::max(0, i32(ty)); y < std::min(i32(Frame::MATCH_HEIGHT), i32(by)); ++y)
                for (i32 x = std::max(0, i32(lx)); x < std::min(i32(Frame::MATCH_WIDTH), i32(rx) + 1); ++x) {
                    const u32 p = StadiumHudPixel(shot, u32(x), u32(y));
                    const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                    if (r > 120 && g > 120 && b > 120) {
                        ink.m_iLeft = std::min(ink.m_iLeft, x);
                        ink.m_iLast = std::max(ink.m_iLast, x);
                        ink.m_iTop = std::min(ink.m_iTop, y);
                        ink.m_iBottom = std::max(ink.m_iBottom, y);
                    }
                }
            return ink;
        };
        const Ink one = measure(close.Get());
        const i32 left = one.m_iLeft, last = one.m_iLast, top = one.m_iTop, bottom = one.m_iBottom;
        ASSERT_GE(last, left) << "the name inked";
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = m_kIcons->FindData(players[0].Get());
        auto* label = ZrRttiKindCast<ZrGuiLabel>(data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME]->FindChildByName(
            ZrConstString8("playerName"), true));
        ASSERT_NE(label, nullptr);
        const f32 scale = (rx - lx) / 192.0f;
        const f32 expected = f32(ZrTestInkWidth(m_kText, m_spFont, StadiumHudUtf32(label->GetText()), 16)) * scale;
        EXPECT_NEAR(f32(last + 1 - left), expected, std::max(4.0f, expected * 0.04f))
            << "plane " << lx << ".." << rx << ", inked " << left << ".." << last;
        EXPECT_GT(f32(bottom + 1 - top), 8.0f * scale) << "one line";
        EXPECT_LT(f32(bottom + 1 - top), 20.0f * scale) << "within the line's height";

        // Selected, his name shows again on the second line, 20 movie rows under the first: as wide, twice as high.
        ASSERT_TRUE(m_kIcons->SetMatchPlayerNameSelected(players[0].Get(), true));
        EnPointer<EnPixelData> selected(Shoot("match_labels_selected"));
        ASSERT_TRUE(selected);
        const Ink two = measure(selected.Get());
        EXPECT_NEAR(f32(two.m_iLeft), f32(left), 2.0f);
        EXPECT_NEAR(f32(two.m_iLast), f32(last), 2.0f);
        EXPECT_NEAR(f32(two.m_iTop), f32(top), 2.0f) << "the first line where it was";
        EXPECT_NEAR(f32(two.m_iBottom - bottom), 20.0f * scale, std::max(2.0f, 2.0f * scale)) << "the second line";
        EXPECT_LT(f32(two.m_iBottom + 1 - two.m_iTop), 48.0f * scale) << "within the movie's height";

        // With the match's labels off, his character label takes the name's place. Its plane keeps its movie's proportions: its panel and status
        // bar change the frame over the movie's 192 columns and 56 of its 64 rows at the plane's screen scale (a
        // square plane stretched them three times as high).
        ASSERT_TRUE(m_kIcons->SetMatchPlayerNameSelected(players[0].Get(), false));
        m_kLabels->Disable();
        ZrPlayerIconEntity* card = m_kIcons->ShowCharacterLabel(players[0].Get(), true);
        ASSERT_NE(card, nullptr);
        for (u32 i = 0; i < 400 && (card->GetState() != ZrPlayerIconEntity::STATE_SHOWN ||
                                    icon->GetState() != ZrPlayerIconEntity::STATE_HIDDEN);
             ++i)
            Step();
        ASSERT_EQ(card->GetState(), ZrPlayerIconEntity::STATE_SHOWN);
        ASSERT_EQ(icon->GetState(), ZrPlayerIconEntity::STATE_HIDDEN) << "the name faded out";
        EnPointer<EnPixelData> labelled(Shoot("match_character_label"));
        ASSERT_TRUE(labelled);
        EXPECT_EQ(data->m_uVisibleSlot, u32(ZrGuiInterfacePlayerIcons::SLOT_LABEL));
        const ZrVec3 g = card->GetFloatPosition();
        const EnPoint3 cat(g.m_fX, g.m_fY, g.m_fZ);
        const f32 chalf = 0.5f * card->GetScale();
        f32 clx, cly, crx, cry;
        ASSERT_TRUE(near.Project(cat - near.m_kRight * chalf, clx, cly));
        ASSERT_TRUE(near.Project(cat + near.m_kRight * chalf, crx, cry));
        Ink panel;
        for (i32 y = 0; y < i32(Frame::MATCH_HEIGHT); ++y)
            for (i32 x = 0; x < i32(Frame::MATCH_WIDTH); ++x)
                if (!StadiumHudNear(StadiumHudPixel(labelled.Get(), u32(x), u32(y)),
                                    StadiumHudPixel(close.Get(), u32(x), u32(y)), 60)) {
                    panel.m_iLeft = std::min(panel.m_iLeft, x);
                    panel.m_iLast = std::max(panel.m_iLast, x);
                    panel.m_iTop = std::min(panel.m_iTop, y);
                    panel.m_iBottom = std::max(panel.m_iBottom, y);
                }
        ASSERT_GE(panel.m_iLast, panel.m_iLeft) << "the label drawn";
        const f32 cscale = (crx - clx) / 192.0f;
        const f32 wide = f32(panel.m_iLast + 1 - panel.m_iLeft), high = f32(panel.m_iBottom + 1 - panel.m_iTop);
        EXPECT_NEAR(wide, 192.0f * cscale, std::max(4.0f, 0.04f * 192.0f * cscale))
            << "plane " << clx << ".." << crx << ", drawn " << panel.m_iLeft << ".." << panel.m_iLast;
        EXPECT_NEAR(high, 56.0f * cscale, std::max(4.0f, 0.06f * 56.0f * cscale))
            << "drawn rows " << panel.m_iTop << ".." << panel.m_iBottom;
        EXPECT_NEAR(wide / high, 192.0f / 56.0f, 0.25f);

        // His activity bar in its place keeps its movie's proportions too: the full bar's fill covers the movie's
        // 64 x 12 at the plane's screen scale over the movie's 128 columns (a square plane drew it twice as high).
        m_kIcons->RemoveIcon(players[0].Get(), ZrGuiInterfacePlayerIcons::SLOT_LABEL, false);
        ZrPlayerIconEntity* bar = m_kIcons->ShowActivityBar(players[0].Get(), 0, 7, 100);
        ASSERT_NE(bar, nullptr);
        for (u32 i = 0; i < 400 && bar->GetState() != ZrPlayerIconEntity::STATE_SHOWN; ++i)
            Step();
        ASSERT_EQ(bar->GetState(), ZrPlayerIconEntity::STATE_SHOWN);
        EnPointer<EnPixelData> busy(Shoot("match_activity_bar"));
        ASSERT_TRUE(busy);
        const ZrVec3 h = bar->GetFloatPosition();
        const EnPoint3 bat(h.m_fX, h.m_fY, h.m_fZ);
        f32 blx, bly, brx, bry;
        ASSERT_TRUE(near.Project(bat - near.m_kRight * (0.5f * bar->GetScale()), blx, bly));
        ASSERT_TRUE(near.Project(bat + near.m_kRight * (0.5f * bar->GetScale()), brx, bry));
        Ink fill;
        for (i32 y = 0; y < i32(Frame::MATCH_HEIGHT); ++y)
            for (i32 x = 0; x < i32(Frame::MATCH_WIDTH); ++x)
                if (StadiumHudNear(StadiumHudPixel(busy.Get(), u32(x), u32(y)), 0x52B788u, 24)) {
                    fill.m_iLeft = std::min(fill.m_iLeft, x);
                    fill.m_iLast = std::max(fill.m_iLast, x);
                    fill.m_iTop = std::min(fill.m_iTop, y);
                    fill.m_iBottom = std::max(fill.m_iBottom, y);
                }
        ASSERT_GE(fill.m_iLast, fill.m_iLeft) << "the bar's fill drawn";
        const f32 bscale = (brx - blx) / 128.0f;
        const f32 fillWide = f32(fill.m_iLast + 1 - fill.m_iLeft), fillHigh = f32(fill.m_iBottom + 1 - fill.m_iTop);
        EXPECT_NEAR(fillWide, 64.0f * bscale, std::max(4.0f, 0.06f * 64.0f * bscale))
            << "plane " << blx << ".." << brx << ", fill " << fill.m_iLeft << ".." << fill.m_iLast;
        EXPECT_NEAR(fillHigh, 12.0f * bscale, std::max(3.0f, 0.1f * 12.0f * bscale))
            << "fill rows " << fill.m_iTop << ".." << fill.m_iBottom;
    }
}

// Command mode over players of the user's side in the stadium, the match commands interface fed by the shipped
// command definitions: while the pointer rests on the pass's button, the pass's icon (its frame of the command strip
// the build painted, read at the frame's centre) floats over the player with the ball alone, and nowhere else does
// that colour show; on the run's button the run's icon floats over each of them; off the buttons the icons fade and
// the frame is as it was before command mode.
TEST_F(MatchHudStadiumDrawnTest, TheCommandUnderTheHoveredButtonFloatsOverEachPlayerWhoCanTakeIt)
{
    // The movies' image strips are textures.
    const bool ownTextures = !ZrTextureManager::IsInitialized();
    ASSERT_TRUE(ZrTextureManager::Create());
    struct Textures
    {
        bool m_bOwn;
        ~Textures()
        {
            if (m_bOwn)
                ZrTextureManager::Destroy();
        }
    } textures{ownTextures};
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away));
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadStadiumMatch(ZrVec3(0.0f, -20.0f, 6.0f), ZrVec3(0.0f, 0.0f, 1.0f), level));
    ASSERT_NO_FATAL_FAILURE(AttachIconsActivity(level));
    ASSERT_TRUE(ZrMatchCommandDefinitions::CreateInstance()->Load(
        ZrPath(ZrConstString16(u"Scripts/Match/MatchCommands.xml"))));
    ZrRefPtr<ZrMatchCommandManager> commands(new ZrMatchCommandManager());
    ASSERT_TRUE(level->AttachComponent(commands.Get())) << ZrTestLogText(ZrLogger::ERROR);
    ZrRefPtr<ZrMatchSlowMotionManager> slowMotion(new ZrMatchSlowMotionManager());
    slowMotion->SetBar(100.0f);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    StadiumLabelPlace(ball.Get(), ZrVec3(2.0f, -1.0f, 0.11f));
    m_kMatch->SetBall(ball.Get());
    // The HUD over the match, as the match GUI manager shows it: the world's 3D movies draw while an overlay shows.
    m_kHud = new ZrGuiInterfaceMatchHUD(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kHud.Get()));
    for (u32 i = 0; i < 10 && m_kHud->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    m_kHud->SetVisible(true);
    m_kHud->SetTeams(home, away, 0, 0);
    m_kHud->SetScore(0, 0);
    m_kHud->SetClock(7, 5, "ZR_GUI_TEXT_FIRST_HALF");
    m_kHud->HideRecoveryTime();

    m_kIcons = new ZrGuiInterfacePlayerIcons();
    m_kIcons->SetLevel(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kIcons.Get()));
    for (u32 i = 0; i < 10 && m_kIcons->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kIcons->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    ZrTeamComponent* user = m_kMatch->GetUserTeam();
    ASSERT_NE(user, nullptr);
    const u32 side = user == m_kMatch->GetTeamComponent(0) ? 0u : 1u;
    ZrPlayerList squad;
    (side == 0 ? home : away).GetPlayers(squad);
    const ZrVec3 standing[] = {ZrVec3(-4.0f, 1.0f, 0.0f), ZrVec3(2.0f, -1.0f, 0.0f), ZrVec3(6.0f, 3.0f, 0.0f)};
    ASSERT_GE(squad.size(), 3u);
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    for (u32 i = 0; i < 3; ++i) {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        ASSERT_TRUE(player->BuildComponents());
        player->GetDataComponent()->SetPlayerData(squad[i]);
        player->SetShirtNumber(i32(i + 2));
        // On the pitch as midfielders.
        player->SetRole(10);
        player->SetLine(2);
        ASSERT_NE(player->GetPositionComponent(), nullptr);
        player->GetPositionComponent()->SetPosition(2, 0, i + 5, 10, 0, 2, nullptr);
        StadiumLabelPlace(player.Get(), standing[i]);
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        player->SetPlayerIcons(m_kIcons.Get());
        players.push_back(player);
    }
    ASSERT_TRUE(ball->SetOwnerPlayer(players[1].Get()));
    ZrRefPtr<ZrGuiMatchCommands> gui(new ZrGuiMatchCommands());
    ASSERT_TRUE(gui->Setup(commands.Get(), slowMotion.Get(), m_kMatch.Get()));
    gui->BuildSpots();
    ASSERT_EQ(gui->GetSpotCount(), 3u);
    ASSERT_EQ(gui->GetSlotCommand(5), ZrString8("Pass"));
    ASSERT_EQ(gui->GetSlotCommand(4), ZrString8("Run"));
    const std::string strip = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/MatchCommand.dds";
    const u32 pass = ZrStripTexel(strip, 32, gui->GetCommandIconIndex(ZrString8("Pass")));
    const u32 run = ZrStripTexel(strip, 32, gui->GetCommandIconIndex(ZrString8("Run")));
    ASSERT_NE(pass, 0xFFFFFFFFu);
    ASSERT_NE(run, 0xFFFFFFFFu);
    ASSERT_NE(pass, run);
    EnPointer<EnPixelData> bare(Shoot("match_command_icons_bare"));
    ASSERT_TRUE(bare);

    ASSERT_TRUE(gui->RequestCommandMode());
    // The player's command icon, once made.
    auto iconOf = [&](u32 i) -> ZrPlayerIconEntity* {
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = m_kIcons->FindData(players[i].Get());
        return data ? data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_COMMAND].Get() : nullptr;
    };
    // Frames, the interface's frame work on each, until every icon has faded in (the eligible players') or out.
    auto hold = [&](i32 slot) {
        if (slot >= 0)
            gui->OnButtonOver(u32(slot));
        else
            gui->OnButtonOut();
        for (u32 frame = 0; frame < 400; ++frame) {
            gui->UpdateEligiblePlayers();
            Step();
            bool settled = true;
            for (u32 i = 0; i < 3; ++i) {
                const ZrPlayerIconEntity* icon = iconOf(i);
                const bool wanted = gui->GetSpot(i).m_bEligible;
                settled = settled && (wanted ? icon && icon->GetState() == ZrPlayerIconEntity::STATE_SHOWN
                                             : !icon || icon->GetState() == ZrPlayerIconEntity::STATE_HIDDEN);
            }
            if (settled && frame > 0)
                return;
        }
        ADD_FAILURE() << "the icons did not settle";
    };
    const Frame::Projection projection = m_pFrame->CameraProjection();
    // The box round where a player's command icon floats: its plane's width either side, from under his feet to well
    // over his head.
    auto box = [&](u32 i, i32& x0, i32& x1, i32& y0, i32& y1) {
        const ZrVec3 at = players[i]->GetTranslation();
        const EnPoint3 centre(at.m_fX, at.m_fY, at.m_fZ);
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(centre - projection.m_kRight * 1.0f, lx, ly));
        ASSERT_TRUE(projection.Project(centre + projection.m_kRight * 1.0f, rx, ry));
        ASSERT_TRUE(projection.Project(centre + projection.m_kUp * 3.0f, tx, ty));
        ASSERT_TRUE(projection.Project(centre - projection.m_kUp * 0.3f, bx, by));
        x0 = i32(lx), x1 = i32(rx) + 1, y0 = std::max(0, i32(ty)), y1 = i32(by) + 1;
    };
    // Two fifths of the square the icon's plane covers on the screen (its flat ground around the frame's number).
    auto most = [&](u32 i) {
        const ZrPlayerIconEntity* icon = iconOf(i);
        if (!icon)
            return 1u << 30;
        const ZrVec3 f = icon->GetFloatPosition();
        const EnPoint3 at(f.m_fX, f.m_fY, f.m_fZ);
        f32 lx = 0, ly = 0, rx = 0, ry = 0;
        projection.Project(at - projection.m_kRight * (0.5f * icon->GetScale()), lx, ly);
        projection.Project(at + projection.m_kRight * (0.5f * icon->GetScale()), rx, ry);
        const f32 side = rx - lx;
        return u32(0.4f * side * side);
    };
    auto count = [&](const EnPixelData* shot, u32 rgb, i32 x0, i32 x1, i32 y0, i32 y1) {
        return StadiumHudCount(shot, u32(std::max(0, x0)), u32(std::min(x1, i32(Frame::MATCH_WIDTH))),
                               u32(std::max(0, y0)), u32(std::min(y1, i32(Frame::MATCH_HEIGHT))), rgb);
    };
    const u32 whole[4] = {0, Frame::MATCH_WIDTH, 0, Frame::MATCH_HEIGHT};
    const u32 bareColour = StadiumHudCount(bare.Get(), whole[0], whole[1], whole[2], whole[3], pass);

    hold(5);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(gui->GetSpot(i).m_bEligible, i == 1) << i;
    EnPointer<EnPixelData> passing(Shoot("match_command_icons_pass"));
    ASSERT_TRUE(passing);
    u32 inside = 0;
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        i32 x0, x1, y0, y1;
        ASSERT_NO_FATAL_FAILURE(box(i, x0, x1, y0, y1));
        const u32 found = count(passing.Get(), pass, x0, x1, y0, y1);
        if (i == 1)
            EXPECT_GT(found, most(i)) << "the pass's icon over the player with the ball";
        else
            EXPECT_LE(found, count(bare.Get(), pass, x0, x1, y0, y1)) << "no pass over a player without the ball";
        inside += found;
    }
    EXPECT_LE(StadiumHudCount(passing.Get(), whole[0], whole[1], whole[2], whole[3], pass), inside + bareColour)
        << "the pass's colour only where its icon floats";

    hold(4);
    EnPointer<EnPixelData> running(Shoot("match_command_icons_run"));
    ASSERT_TRUE(running);
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(gui->GetSpot(i).m_bEligible);
        i32 x0, x1, y0, y1;
        ASSERT_NO_FATAL_FAILURE(box(i, x0, x1, y0, y1));
        EXPECT_GT(count(running.Get(), run, x0, x1, y0, y1), most(i)) << "the run's icon over each of them";
    }

    hold(-1);
    EnPointer<EnPixelData> after(Shoot("match_command_icons_after"));
    ASSERT_TRUE(after);
    u32 changed = 0;
    for (u32 y = 0; y < Frame::MATCH_HEIGHT; ++y)
        for (u32 x = 0; x < Frame::MATCH_WIDTH; ++x)
            changed += StadiumHudNear(StadiumHudPixel(after.Get(), x, y), StadiumHudPixel(bare.Get(), x, y), 60) ? 0 : 1;
    EXPECT_EQ(changed, 0u) << "every icon gone with the hover";

    gui->LeaveCommandMode();
    gui = nullptr;
    for (const ZrRefPtr<ZrPlayerEntity>& player : players)
        player->SetPlayerIcons(nullptr);
    level->DetachComponent(commands.Get());
    ZrMatchCommandDefinitions::DestroyInstance();
}

namespace
{
// One outfield player of each side made as the 3D match makes him: the player factory's tasks from the squads'
// match set-ups, each with his side's kit ("TeamKit": 0 the first, 1 the second), run in order on this thread (the
// renderer's scheduler keeps running). The factory's job lists go with the value.
struct StadiumFactoryPlayers
{
    ZrRefPtr<ZrAiAgentSetupManager> m_kSetups;
    ZrAnnouncedPlayers m_kAnnounced;
    bool m_bLists = false;

    ~StadiumFactoryPlayers()
    {
        if (ZrPlayerFactory::HasJobLists())
            ZrPlayerFactory::DestroyPendingJobs();
        if (m_bLists)
            ZrPlayerFactory::DestroyJobLists();
    }
    void Make(ZrLevel* level, const ZrSquadData& home, const ZrSquadData& away, u32 homeKit, u32 awayKit)
    {
        m_kSetups = new ZrAiAgentSetupManager();
        ASSERT_TRUE(level->AttachComponent(m_kSetups.Get()));
        m_bLists = !ZrPlayerFactory::HasJobLists();
        if (m_bLists)
            ZrPlayerFactory::CreateJobLists();
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{&m_kAnnounced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
        {
            ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
            context->SetRunsInlineWithoutScheduler(true);
            context->SetRunsInlineAlways(true);
            context->BeginWorkflow();
            for (u32 side = 0; side < 2; ++side) {
                ZrPlayerList squad;
                (side == 0 ? home : away).GetPlayers(squad);
                ASSERT_GT(squad.size(), 1u);
                ZrPlayerFactory::InstantiatePlayer(squad[1], ZrLabel8("MatchPlayer"), ZrLabel8("MatchGoalkeeper"),
                                                   side == 0 ? homeKit : awayKit, false, m_kSetups.Get(),
                                                   context.Get());
            }
            context->EndWorkflow();
        }
        events->DispatchQueuedMessages();
        events->Unsubscribe(&g_kEventGameSinglePlayerLoaded,
                            ZrEventDelegate{&m_kAnnounced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
    }
};

// The box of the pixels that differ from the other frame by more than 60 in a channel, within the columns; empty
// (last below first) when none does.
struct StadiumInk
{
    i32 m_iLeft = 1 << 20, m_iLast = -1, m_iTop = 1 << 20, m_iBottom = -1;
    u32 m_uCount = 0;
};
StadiumInk StadiumDifference(const EnPixelData* shot, const EnPixelData* other, i32 x0, i32 x1, i32 y0, i32 y1)
{
    StadiumInk ink;
    for (i32 y = std::max(y0, 0); y < std::min(y1, i32(Frame::MATCH_HEIGHT)); ++y)
        for (i32 x = std::max(x0, 0); x < std::min(x1, i32(Frame::MATCH_WIDTH)); ++x)
            if (!StadiumHudNear(StadiumHudPixel(shot, u32(x), u32(y)), StadiumHudPixel(other, u32(x), u32(y)), 60)) {
                ink.m_iLeft = std::min(ink.m_iLeft, x);
                ink.m_iLast = std::max(ink.m_iLast, x);
                ink.m_iTop = std::min(ink.m_iTop, y);
                ink.m_iBottom = std::max(ink.m_iBottom, y);
                ++ink.m_uCount;
            }
    return ink;
}
} // namespace

// Real match players, as the 3D match loads them: the player factory makes them from the squads' match set-ups (the
// generated player model with its skeleton, dressed in the side's kit) and they stand on the stadium's pitch round
// the ball. The name label of the nearest player of each side floats where the definitions put a person's icons:
// his skeleton's pelvis raised by the male icon height ("ZR_GAME_PLAYER_ICONS_HEIGHT_MALE", 2.1 m; the name label
// has no height offset of its own). In the picture the name's ink lies wholly above the player's own pixels (his
// head's top row), centred over him, and where the label's plane stands on the screen.
TEST_F(MatchHudStadiumDrawnTest, TheNamesOverRealMatchPlayersStandAboveTheirHeads)
{
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away));
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadStadiumMatch(ZrVec3(0.2f, -6.0f, 2.3f), ZrVec3(0.2f, 0.0f, 2.0f), level));
    ASSERT_NO_FATAL_FAILURE(AttachIconsActivity(level));
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    StadiumLabelPlace(ball.Get(), ZrVec3(1.0f, -1.0f, 0.11f));
    m_kMatch->SetBall(ball.Get());
    m_kHud = new ZrGuiInterfaceMatchHUD(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kHud.Get()));
    for (u32 i = 0; i < 10 && m_kHud->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    m_kHud->SetVisible(true);
    m_kHud->SetTeams(home, away, 0, 0);
    m_kHud->SetScore(0, 0);
    m_kHud->SetClock(7, 5, "ZR_GUI_TEXT_FIRST_HALF");
    m_kHud->HideRecoveryTime();
    EnPointer<EnPixelData> empty(Shoot("match_real_players_empty"));
    ASSERT_TRUE(empty);

    // One outfield player of each side through the factory's tasks, the away side in its second kit.
    StadiumFactoryPlayers made;
    made.Make(level, home, away, 0, 1);
    if (HasFatalFailure())
        return;
    ZrAnnouncedPlayers& announced = made.m_kAnnounced;
    ASSERT_EQ(announced.m_aPlayers.size(), 2u) << ZrTestLogText(ZrLogger::ERROR);
    ZrRefPtr<ZrActivity> stand(new ZrActivity());
    stand->SetName(ZrString8("PlayersStand"));
    ASSERT_TRUE(level->AttachActivity(stand.Get()));
    const ZrVec3 stands[2] = {ZrVec3(-1.2f, 0.0f, 0.0f), ZrVec3(1.6f, 1.5f, 0.0f)};
    for (u32 side = 0; side < 2; ++side) {
        ZrPlayerEntity* player = announced.m_aPlayers[side].Get();
        player->SetTeam(side);
        player->SetShirtNumber(i32(side + 7));
        player->SetRole(8);
        player->SetMatchState(0);
        // He stands in an activity that runs (the match's does not, so that nobody plays): his entity updates as
        // in a match, his team's list holds him.
        ASSERT_TRUE(stand->AttachEntity(player)) << side;
        m_kMatch->GetTeam(side).m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(player));
        player->SetTranslation(stands[side]);
        ASSERT_NE(player->GetSceneObject(), nullptr);
        // Lit by the stadium's lights, as the match manager links the players it places.
        ZrGameDirector::LinkToStadiumLights(level, player->GetSceneObject());
        ASSERT_NE(player->GetSceneObject()->GetSceneGraphNode(ZrString8("Bip01 Pelvis")), nullptr) << "his skeleton";
    }
    EnPointer<EnPixelData> bare(Shoot("match_real_players_bare"));
    ASSERT_TRUE(bare);

    m_kIcons = new ZrGuiInterfacePlayerIcons();
    m_kIcons->SetLevel(level);
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(m_kIcons.Get()));
    for (u32 i = 0; i < 10 && m_kIcons->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(m_kIcons->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    m_kLabels = new ZrMatchPlayerLabelsManager();
    ASSERT_TRUE(level->AttachComponent(m_kLabels.Get())) << ZrTestLogText(ZrLogger::ERROR);
    m_kLabels->SetLabelsInterface(m_kIcons.Get());
    for (u32 i = 0; i < 40; ++i)
        Step();
    EnPointer<EnPixelData> shot(Shoot("match_real_players_labels"));
    ASSERT_TRUE(shot);

    const Frame::Projection projection = m_pFrame->CameraProjection();
    const EnPoint3 right = projection.m_kRight, up = projection.m_kUp;
    const f32 iconHeight = ZrSettings::GetFloatUnsafe("ZR_GAME_PLAYER_ICONS_HEIGHT_MALE");
    EXPECT_FLOAT_EQ(iconHeight, 2.1f);
    for (u32 side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ZrPlayerEntity* player = announced.m_aPlayers[side].Get();
        ASSERT_TRUE(m_kIcons->HasNameLabel(player));
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = m_kIcons->FindData(player);
        ASSERT_NE(data, nullptr);
        ZrPlayerIconEntity* icon = data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME].Get();
        ASSERT_TRUE(icon && data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME]);
        EXPECT_GT(icon->GetAlpha(), 0.5f);
        EXPECT_EQ(icon->GetHeightOffset(), 0.0f);
        // The definitions' height: his pelvis, as his skeleton stands now, raised by the icon height.
        const ZrSceneGraphNode* pelvis = player->GetSceneObject()->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
        ASSERT_NE(pelvis, nullptr);
        const ZrVec3 hip = pelvis->GetWorldTranslation();
        const ZrVec3 at = icon->GetFloatPosition();
        EXPECT_NEAR(at.m_fX, hip.m_fX, 0.02f);
        EXPECT_NEAR(at.m_fY, hip.m_fY, 0.02f);
        EXPECT_NEAR(at.m_fZ, hip.m_fZ + iconHeight, 0.02f);
        EXPECT_GT(hip.m_fZ, 0.7f) << "a standing player's pelvis";

        // His own pixels: where the frame with the players differs from the empty one, in the columns of a body
        // 1 m either side of his feet.
        const ZrVec3 feet = player->GetTranslation();
        const EnPoint3 foot(feet.m_fX, feet.m_fY, feet.m_fZ);
        f32 lx, ly, rx, ry;
        ASSERT_TRUE(projection.Project(foot - right * 0.5f, lx, ly));
        ASSERT_TRUE(projection.Project(foot + right * 0.5f, rx, ry));
        const StadiumInk body = StadiumDifference(bare.Get(), empty.Get(), i32(lx), i32(rx) + 1, 0,
                                                  i32(Frame::MATCH_HEIGHT));
        ASSERT_GT(body.m_uCount, 200u) << "the player drawn";
        // His head's top row is where a 1.8 m player's crown projects (his model's height, within 0.15 m).
        f32 hx, hy, cx, cy;
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.8f), hx, hy));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.95f), cx, cy));
        EXPECT_NEAR(f32(body.m_iTop), hy, hy - cy + 2.0f) << "his crown";

        // The name: where the frame with the labels differs from the one without, over him.
        const EnPoint3 centre(at.m_fX, at.m_fY, at.m_fZ);
        const f32 half = 0.5f * icon->GetScale();
        f32 px0, py0, px1, py1, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(centre - right * half, px0, py0));
        ASSERT_TRUE(projection.Project(centre + right * half, px1, py1));
        ASSERT_TRUE(projection.Project(centre + up * (0.25f * icon->GetScale()), tx, ty));
        ASSERT_TRUE(projection.Project(centre, bx, by));
        const StadiumInk name = StadiumDifference(shot.Get(), bare.Get(), i32(px0) - 2, i32(px1) + 3, 0,
                                                  i32(Frame::MATCH_HEIGHT));
        ASSERT_GT(name.m_uCount, 20u) << "his name inked";
        EXPECT_LT(name.m_iBottom, body.m_iTop) << "the name above his head: name rows " << name.m_iTop << ".."
                                               << name.m_iBottom << ", his " << body.m_iTop << ".." << body.m_iBottom;
        // Within the label's plane, from its foot at the float point up to its top, and the plane centred over
        // his body's columns.
        EXPECT_GE(f32(name.m_iTop), ty - 2.0f);
        EXPECT_LE(f32(name.m_iBottom), by + 2.0f);
        EXPECT_GE(f32(name.m_iLeft), px0 - 2.0f);
        EXPECT_LE(f32(name.m_iLast), px1 + 2.0f);
        EXPECT_NEAR(0.5f * (px0 + px1), 0.5f * f32(body.m_iLeft + body.m_iLast), 0.1f * (px1 - px0) + 2.0f);
        // Nothing else of the frame changed below the label's plane: his body is the same with the labels shown.
        const StadiumInk below = StadiumDifference(shot.Get(), bare.Get(), i32(lx), i32(rx) + 1, i32(by) + 3,
                                                   i32(Frame::MATCH_HEIGHT));
        EXPECT_EQ(below.m_uCount, 0u) << "nothing changed over his body";
    }
}

namespace
{
// A stored kit's shirt colour (colour slot 0, bytes 8-9); kit 0 the first, 1 the second, outfield.
ZrColor StadiumShirtOf(const ZrSquadData& squad, u32 kit)
{
    const ZrDataBlock block =
        kit == 0 ? ZrSquadsDataTable::GetKit1(squad.GetRecord()) : ZrSquadsDataTable::GetKit2(squad.GetRecord());
    EXPECT_GE(block.m_uLength, 10u);
    return block.m_pBytes && block.m_uLength >= 10 ? ZrSquadData::DecodeKitColour(block.m_pBytes + 8) : ZrColor();
}

// Whether the pixel is the colour as a light shades it: a scale of it (from a fifth to 1.3 times) within 20 in each
// channel; a colour with no channel above 0.1 is shaded only to dark pixels.
bool StadiumShadeOf(u32 rgb, const ZrColor& colour)
{
    const f32 p[3] = {f32(rgb >> 16 & 0xFF), f32(rgb >> 8 & 0xFF), f32(rgb & 0xFF)};
    const f32 k[3] = {colour.m_fR * 255.0f, colour.m_fG * 255.0f, colour.m_fB * 255.0f};
    const f32 kk = k[0] * k[0] + k[1] * k[1] + k[2] * k[2];
    if (std::max({k[0], k[1], k[2]}) < 25.5f)
        return std::max({p[0], p[1], p[2]}) < 48.0f;
    const f32 s = (p[0] * k[0] + p[1] * k[1] + p[2] * k[2]) / kk;
    if (s < 0.2f || s > 1.3f)
        return false;
    for (u32 c = 0; c < 3; ++c)
        if (std::fabs(p[c] - s * k[c]) > 20.0f)
            return false;
    return true;
}
} // namespace

// The sides in their kits: one outfield player of each side made by the player factory as the 3D match makes him,
// the home side in its first kit and the away side in its second (the kit the match's choice gives a side whose
// first kit clashes), stand on the stadium's pitch under its lights. Each is drawn in his side's chosen kit, not in
// the model's plain red key texture: most pixels of his chest (the columns a hand's breadth either side of his
// middle, 1.15 m to 1.35 m high, where the frame with the players differs from the empty one) are shades of the
// stored kit's shirt colour, and for the away player not of his first kit's when the two kits differ.
TEST_F(MatchHudStadiumDrawnTest, TheRealMatchPlayersWearTheirSidesChosenKits)
{
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away));
    const ZrColor shirts[2] = {StadiumShirtOf(home, 0), StadiumShirtOf(away, 1)};
    const ZrColor awayFirst = StadiumShirtOf(away, 0);
    const bool distinct = std::max({std::fabs(awayFirst.m_fR - shirts[1].m_fR),
                                    std::fabs(awayFirst.m_fG - shirts[1].m_fG),
                                    std::fabs(awayFirst.m_fB - shirts[1].m_fB)}) > 0.25f;
    ASSERT_FALSE(StadiumShadeOf(0xCC1A1A, shirts[0]) && StadiumShadeOf(0xCC1A1A, shirts[1]))
        << "the test squads' chosen shirts are not both red";
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadStadiumMatch(ZrVec3(0.2f, -6.0f, 2.3f), ZrVec3(0.2f, 0.0f, 2.0f), level));
    EnPointer<EnPixelData> empty(Shoot("match_kits_empty"));
    ASSERT_TRUE(empty);

    StadiumFactoryPlayers made;
    made.Make(level, home, away, 0, 1);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(made.m_kAnnounced.m_aPlayers.size(), 2u) << ZrTestLogText(ZrLogger::ERROR);
    ZrRefPtr<ZrActivity> stand(new ZrActivity());
    stand->SetName(ZrString8("PlayersStand"));
    ASSERT_TRUE(level->AttachActivity(stand.Get()));
    const ZrVec3 stands[2] = {ZrVec3(-1.2f, 0.0f, 0.0f), ZrVec3(1.6f, 1.5f, 0.0f)};
    for (u32 side = 0; side < 2; ++side) {
        ZrPlayerEntity* player = made.m_kAnnounced.m_aPlayers[side].Get();
        player->SetTeam(side);
        player->SetRole(8);
        player->SetMatchState(0);
        ASSERT_TRUE(stand->AttachEntity(player)) << side;
        m_kMatch->GetTeam(side).m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(player));
        player->SetTranslation(stands[side]);
        ASSERT_NE(player->GetSceneObject(), nullptr);
        ZrGameDirector::LinkToStadiumLights(level, player->GetSceneObject());
    }
    EnPointer<EnPixelData> shot(Shoot("match_kits_players"));
    ASSERT_TRUE(shot);

    const Frame::Projection projection = m_pFrame->CameraProjection();
    for (u32 side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const ZrVec3 feet = made.m_kAnnounced.m_aPlayers[side]->GetTranslation();
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.25f) - projection.m_kRight * 0.1f, lx, ly));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.25f) + projection.m_kRight * 0.1f, rx, ry));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.35f), tx, ty));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.15f), bx, by));
        u32 drawn = 0, kit = 0, first = 0, key = 0;
        for (u32 y = u32(ty); y <= u32(by); ++y)
            for (u32 x = u32(lx); x <= u32(rx); ++x) {
                const u32 got = StadiumHudPixel(shot.Get(), x, y);
                if (StadiumHudNear(got, StadiumHudPixel(empty.Get(), x, y), 30))
                    continue;
                ++drawn;
                kit += StadiumShadeOf(got, shirts[side]) ? 1u : 0u;
                first += StadiumShadeOf(got, awayFirst) ? 1u : 0u;
                const i32 r = i32(got >> 16 & 0xFF), g = i32(got >> 8 & 0xFF), b = i32(got & 0xFF);
                key += r > g + 60 && r > b + 60 ? 1u : 0u;
            }
        ASSERT_GT(drawn, 60u) << "his chest drawn";
        // His arm hangs over the middle of his chest as he stands side on: two thirds are his shirt.
        EXPECT_GT(kit, drawn * 2 / 3) << "his chest in his side's kit: " << kit << " of " << drawn;
        EXPECT_LT(key, drawn / 20) << "the model's red key texture: " << key << " of " << drawn;
        if (side == 1 && distinct) {
            EXPECT_LT(first, drawn / 4) << "not in his first kit";
        }
    }
}
