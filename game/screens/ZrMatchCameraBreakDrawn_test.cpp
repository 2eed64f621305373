// The break between match cameras drawn over the match: the small stadium on the OpenGL device offscreen at
// 1280 x 720, the match's cameras on its level and the match GUI manager's break (made as the match screen makes it,
// by opening the match interfaces), the match screen's own handlers answering the camera manager's transition. A
// cut requested through a transition starts the break; half way in, the band covers the window's left part while
// the match shows unchanged beside it; when the wipe calls its camera switch its band covers the whole window and
// the screen has made the cut; once "OnEndBreak" has come the new camera's view of
// the stadium shows again with none of the band's colour.
#include "tests/ZrClubGroundsFrame.h"

#include "app/ZrCamera.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "engine/main/EnRefObject.h"
#include "game/screens/ZrMatchTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "platform/flash/ZrFxMovieView.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/cameras/ZrMatchCameraTransition.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;

// The match screen's transition and camera-switch handlers on a level it shares with the frame's screen, which
// loaded the stadium and keeps it.
class BreakMatchScreen : public ZrMatchTestScreen
{
public:
    BreakMatchScreen(ZrLevel* level, ZrMatchCameraManager* cameras)
    {
        m_kLevel = level;
        m_pkMatchCameraManager = cameras;
    }
    ~BreakMatchScreen() override
    {
        Subscribe(false);
        m_kMatchGuiManager = nullptr;
        m_kCameraBreak = nullptr;
        m_pkMatchCameraManager = nullptr;
        m_kLevel = nullptr;
    }
    // The match GUI manager on the level, its interfaces opened, the break's camera switch answered by the screen.
    ZrMatchCameraTransition* OpenBreak()
    {
        m_kMatchGuiManager = new ZrMatchGuiManager();
        if (!m_kLevel->AttachComponent(m_kMatchGuiManager.Get()) || !m_kMatchGuiManager->OpenMatchInterfaces())
            return nullptr;
        m_kCameraBreak = m_kMatchGuiManager->GetCameraBreak();
        if (m_kCameraBreak)
            m_kCameraBreak->m_kCameraSwitch.Add(ZrDelegate{this, &OnCameraBreakSwitchDelegate});
        Subscribe(true);
        return m_kCameraBreak.Get();
    }
    void CloseBreak()
    {
        // Its detach closes the interfaces and takes the break off the level.
        m_kCameraBreak = nullptr;
        if (m_kMatchGuiManager)
            m_kLevel->DetachComponent(m_kMatchGuiManager.Get());
        if (ZrGuiManager::Get())
            ZrGuiManager::Get()->UpdateStep(0.04f);
    }
};

struct BreakCounts
{
    u32 m_uSwitched = 0;
    u32 m_uEnded = 0;
    u32 m_uKindAtSwitch = 0;
    ZrMatchCameraManager* m_pCameras = nullptr;
};
void BreakSwitched(void* object)
{
    auto* counts = static_cast<BreakCounts*>(object);
    ++counts->m_uSwitched;
    counts->m_uKindAtSwitch = counts->m_pCameras->GetCurrentKind();
}
void BreakEnded(void* object) { ++static_cast<BreakCounts*>(object)->m_uEnded; }

// The share of a 16 x 9 grid over the window whose pixels are within 6 of the colour (the picture's B, G, R bytes).
f32 BreakCoverage(const EnPixelData* picture, u32 r, u32 g, u32 b)
{
    u32 hits = 0;
    for (u32 j = 0; j < 9; ++j)
        for (u32 i = 0; i < 16; ++i) {
            const u32 x = 40 + i * 80, y = 40 + j * 80;
            if (std::abs(int(Frame::Channel(picture, x, y, 0)) - int(r)) <= 6 &&
                std::abs(int(Frame::Channel(picture, x, y, 1)) - int(g)) <= 6 &&
                std::abs(int(Frame::Channel(picture, x, y, 2)) - int(b)) <= 6)
                ++hits;
        }
    return f32(hits) / 144.0f;
}

// The share of that grid whose pixels are green grass: green above red and blue by a tenth at least.
f32 BreakGrass(const EnPixelData* picture)
{
    u32 hits = 0;
    for (u32 j = 0; j < 9; ++j)
        for (u32 i = 0; i < 16; ++i) {
            const Frame::Rgb c = Frame::Pixel(picture, 40 + i * 80, 40 + j * 80);
            if (c.m_af[1] > 1.1f * c.m_af[0] && c.m_af[1] > 1.1f * c.m_af[2] && c.m_af[1] > 40.0f)
                ++hits;
        }
    return f32(hits) / 144.0f;
}
} // namespace

TEST(ZrMatchCameraBreakDrawn, ACutThroughATransitionIsHiddenByTheBreaksBandOverTheMatchAndMadeAtItsSwitch)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ZrFlashManager::Destroy();
    ASSERT_TRUE(ZrFlashManager::Create(EnRenderer::GetRenderer()));
    const bool ownGui = !ZrGuiManager::Get();
    if (ownGui) {
        ASSERT_TRUE(ZrGuiManager::Create());
    }
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    // The level goes first (the break holds a movie of the Flash manager), also when a check stops the test.
    struct Services
    {
        Frame& m_kFrame;
        bool m_bOwnGui;
        ~Services()
        {
            m_kFrame.UnloadLevel();
            if (m_bOwnGui)
                ZrGuiManager::Destroy();
            ZrFlashManager::Destroy();
            ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        }
    } services{frame, ownGui};

    ZrRandomizer::SeedAll();
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -100.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    ZrLevel* level = frame.GetLevel();
    const bool made = ZrPitchUtility::CreateInstance() != nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_TRUE(pitches->FindPitch(ZrLabel8("BigPitch")) || pitches->LoadPitches());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ASSERT_TRUE(match->InitializeMatch(ZrLabel8("BigPitch"), false, false));
    ZrBallEntity* ball = match->GetBall();
    ASSERT_TRUE(ball);
    ball->SetTranslation(ZrVec3(10.0f, 5.0f, 0.11f));
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    cameras->CreateControllers();
    ASSERT_TRUE(cameras->SwitchTo(MATCH_CAMERA_BROADCAST, true));
    cameras->SetRadarVisible(false);

    ZrRefPtr<BreakMatchScreen> screen(new BreakMatchScreen(level, cameras.Get()));
    ZrMatchCameraTransition* transition = screen->OpenBreak();
    ASSERT_NE(transition, nullptr) << "the match GUI manager makes the break when a Flash manager exists";
    ZrFlashOverlayMovie* movie = transition->GetMovie();
    ASSERT_NE(movie, nullptr);
    BreakCounts counts;
    counts.m_pCameras = cameras.Get();
    transition->m_kCameraSwitch.Add(ZrDelegate{&counts, &BreakSwitched});
    transition->m_kBreakEnded.Add(ZrDelegate{&counts, &BreakEnded});

    // One step of the match: the Flash manager's passes that take new overlays into its drawing (as at a screen's
    // load: no advance by the machine's clock), the break's movie at its own 30 frames a second, the level and its
    // cameras and the queued events (the screen's handlers), then the renderer manager's frame with the movies over
    // the 3D view.
    const auto step = [&](bool display) {
        ZrFlashManager::Get()->Update(true);
        movie->GetView()->Advance(1.0f / 30.0f);
        frame.Frame(display);
    };
    for (u32 i = 0; i < 25; ++i)
        step(true);
    step(false);
    EnPointer<EnPixelData> before(frame.ReadBack("match_break_before"));
    ZrRendererManager::Get()->DisplayFrame();
    ASSERT_TRUE(before);
    EXPECT_FALSE(transition->IsBreakShown());
    EXPECT_EQ(BreakCoverage(before.Get(), 0x1E, 0x3C, 0x8C), 0.0f) << "no band before the break";
    const f32 grassBefore = BreakGrass(before.Get());
    EXPECT_GT(grassBefore, 0.3f) << "the pitch in view";

    // The cut to the far camera through a transition: its event starts the break.
    cameras->RequestTransition(MATCH_CAMERA_FAR_HORIZONTAL);
    EXPECT_TRUE(cameras->IsTransitionRunning());
    EnPointer<EnPixelData> covered, wiping;
    u32 steps = 0;
    while (counts.m_uSwitched == 0 && steps < 90) {
        step(false);
        ++steps;
        if (counts.m_uSwitched != 0)
            covered = frame.ReadBack("match_break_switch");
        else if (steps == 6)
            wiping = frame.ReadBack("match_break_wiping");
        ZrRendererManager::Get()->DisplayFrame();
    }
    // Half way in, the band covers the window's left part and the match shows unchanged beside it: the band's
    // leading edge (its light stripe) lies inside the window, every pixel of the grid well left of it is the
    // band's, every one right of it the picture before the break.
    ASSERT_TRUE(wiping) << "the wipe takes more than six frames to cover the window";
    u32 edge = 0;
    for (u32 x = 0; x < Frame::MATCH_WIDTH; ++x)
        if (std::abs(int(Frame::Channel(wiping.Get(), x, 360, 0)) - 0x1E) <= 6 &&
            std::abs(int(Frame::Channel(wiping.Get(), x, 360, 2)) - 0x8C) <= 6)
            edge = x + 1;
    EXPECT_GT(edge, Frame::MATCH_WIDTH / 5) << "the band has come in";
    EXPECT_LT(edge, Frame::MATCH_WIDTH * 4 / 5) << "and not yet across";
    u32 bandPoints = 0, bandHits = 0, matchPoints = 0, matchHits = 0;
    for (u32 y = 20; y < Frame::MATCH_HEIGHT; y += 40)
        for (u32 x = 20; x < Frame::MATCH_WIDTH; x += 40) {
            const Frame::Rgb c = Frame::Pixel(wiping.Get(), x, y), b = Frame::Pixel(before.Get(), x, y);
            if (x + 4 < edge) {
                ++bandPoints;
                bandHits += std::abs(c.m_af[0] - f32(0x1E)) <= 6.0f && std::abs(c.m_af[2] - f32(0x8C)) <= 6.0f;
            } else if (x > edge + 60) {
                ++matchPoints;
                matchHits += std::abs(c.m_af[0] - b.m_af[0]) + std::abs(c.m_af[1] - b.m_af[1]) +
                                 std::abs(c.m_af[2] - b.m_af[2]) <=
                             12.0f;
            }
        }
    EXPECT_EQ(bandHits, bandPoints);
    EXPECT_GT(matchPoints, 0u);
    EXPECT_GE(matchHits * 20, matchPoints * 19) << matchHits << " of " << matchPoints;
    ASSERT_EQ(counts.m_uSwitched, 1u) << "after " << steps << " steps";
    ASSERT_TRUE(covered);
    EXPECT_EQ(counts.m_uEnded, 0u);
    EXPECT_EQ(counts.m_uKindAtSwitch, u32(MATCH_CAMERA_FAR_HORIZONTAL)) << "the screen made the cut at the switch";
    EXPECT_FALSE(cameras->IsTransitionRunning());
    EXPECT_EQ(BreakCoverage(covered.Get(), 0x1E, 0x3C, 0x8C), 1.0f) << "the band's colour across the window";
    EXPECT_EQ(BreakGrass(covered.Get()), 0.0f) << "no pitch shows through";

    steps = 0;
    while (counts.m_uEnded == 0 && steps < 90) {
        step(true);
        ++steps;
    }
    ASSERT_EQ(counts.m_uEnded, 1u);
    EXPECT_FALSE(transition->IsBreakShown());
    step(false);
    EnPointer<EnPixelData> after(frame.ReadBack("match_break_after"));
    ZrRendererManager::Get()->DisplayFrame();
    ASSERT_TRUE(after);
    EXPECT_EQ(BreakCoverage(after.Get(), 0x1E, 0x3C, 0x8C), 0.0f) << "none of the band after its end";
    EXPECT_GT(BreakGrass(after.Get()), 0.3f) << "the far camera's view of the pitch";
    EXPECT_EQ(cameras->GetCurrentKind(), u32(MATCH_CAMERA_FAR_HORIZONTAL));

    screen->CloseBreak();
    screen = nullptr;
    level->GetActiveCamera()->SetActiveController(nullptr);
    frame.UnloadLevel();
    cameras = ZrRefPtr<ZrMatchCameraManager>();
    match = ZrRefPtr<ZrMatchActivity>();
    if (made)
        ZrPitchUtility::DestroyInstance();
}
