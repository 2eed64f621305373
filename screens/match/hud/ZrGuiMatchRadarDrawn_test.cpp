// The match radar drawn on the OpenGL device offscreen (1280 x 720) from its movie: the frame's and the pitch's
// translucent greens blended over the black window at their rectangles, a home marker's red and the ball's white where
// the radar maps a home player and the ball, nothing outside the frame; hidden, nothing at all. On a 4 : 3 window
// (1024 x 768) the pitch keeps its proportions and its edges and a marker lie where the radar maps them.
#include "screens/match/hud/ZrGuiMatchRadar.h"

#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "tests/ZrGuiGameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// A fill byte (0..255) of a colour channel over what lies below, as the device blends: source alpha over.
f32 Over(f32 below, f32 channel, f32 alpha)
{
    const f32 a = std::round(alpha * 255.0f) / 255.0f;
    return channel * 255.0f * a + below * (1.0f - a);
}

// An entity with a scene object to stand somewhere.
template <class T>
ZrRefPtr<T> MakeStanding(T* entity, const ZrVec3& at)
{
    ZrRefPtr<T> held(entity);
    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(new EnNode)).Get());
    EXPECT_TRUE(held->SetSceneObject(model.Get()));
    held->SetTranslation(at);
    return held;
}

class MatchRadarDrawnTest : public ZrGuiGameFixture
{
protected:
    explicit MatchRadarDrawnTest(u32 width = 1280, u32 height = 720)
        : ZrGuiGameFixture(width, height), m_uWidth(width), m_uHeight(height)
    {
    }
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrGuiMatchRadar.gfx", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        m_kRadar = nullptr;
        m_kLevel = nullptr;
        ZrGuiGameFixture::TearDown();
    }
    // The window pixel of a window fraction.
    u32 Px(f32 x) const { return static_cast<u32>(x * f32(m_uWidth)); }
    u32 Py(f32 y) const { return static_cast<u32>(y * f32(m_uHeight)); }
    static ::testing::AssertionResult Near(const EnPixelData* picture, u32 x, u32 y, f32 r, f32 g, f32 b)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        const f32 got[3] = {f32(p[2]), f32(p[1]), f32(p[0])}, want[3] = {r, g, b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 3.0f)
                return ::testing::AssertionFailure() << x << "," << y << " is " << got[0] << " " << got[1] << " "
                                                     << got[2] << ", not " << r << " " << g << " " << b;
        return ::testing::AssertionSuccess();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGuiMatchRadar> m_kRadar;
    u32 m_uWidth;
    u32 m_uHeight;
};

// A 4 : 3 window.
class MatchRadarDrawnSquarerWindowTest : public MatchRadarDrawnTest
{
protected:
    MatchRadarDrawnSquarerWindowTest() : MatchRadarDrawnTest(1024, 768) {}
};

TEST_F(MatchRadarDrawnTest, TheRadarDrawsItsPitchAndMarkersWhereItMapsThem)
{
    m_kRadar = new ZrGuiMatchRadar();
    m_kRadar->SetPitchSize(105.0f, 68.0f);
    m_kRadar->SetWindowAspect(16.0f / 9.0f);
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kRadar.Get()));
    ASSERT_NE(m_kRadar->GetMovie(), nullptr);
    m_kRadar->SetMovieShown(true);
    // A home player 20 m into the second half, 10 m left of the middle; the ball in the first half's right.
    const ZrVec3 player{20.0f, 10.0f, 0.0f}, ball{-30.0f, -20.0f, 0.0f};
    m_kRadar->DrawMarker(ZrGuiMatchRadar::SHAPE_HOME_FIRST, player);
    m_kRadar->DrawMarker(ZrGuiMatchRadar::SHAPE_BALL, ball);
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_radar.png");
    ASSERT_NE(picture.Get(), nullptr);

    const ZrGuiMatchRadar::Rectangle& r = m_kRadar->GetRadarRectangle();
    const ZrGuiMatchRadar::Rectangle& f = m_kRadar->GetFrameRectangle();
    const ZrColorAlpha& frame = m_kRadar->GetFrameColour();
    const ZrColorAlpha& pitch = m_kRadar->GetPitchColour();
    const f32 frameGreen = Over(0.0f, frame.GetG(), frame.GetA());
    const f32 pitchGreen = Over(frameGreen, pitch.GetG(), pitch.GetA());
    // The pitch's colour at its centre (no marker there), the frame's alone in its border, black outside.
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX + r.m_fWidth / 2.0f), Py(r.m_fY + r.m_fHeight / 2.0f), 0, pitchGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(f.m_fX) + 4, Py(r.m_fY + r.m_fHeight / 2.0f), 0, frameGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(f.m_fX) - 4, Py(r.m_fY + r.m_fHeight / 2.0f), 0, 0, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX + r.m_fWidth / 2.0f), Py(f.m_fY) - 4, 0, 0, 0));

    // The home marker's red over the pitch where the player maps; right of the radar's middle and above it.
    f32 x = 0.0f, y = 0.0f;
    m_kRadar->MapToWindow(player, x, y);
    EXPECT_GT(x, r.m_fX + r.m_fWidth / 2.0f);
    EXPECT_LT(y, r.m_fY + r.m_fHeight / 2.0f);
    const ZrColorAlpha& home = m_kRadar->GetHomeColour();
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), Over(0.0f, home.GetR(), home.GetA()),
                     Over(pitchGreen, home.GetG(), home.GetA()), 0));
    // Half a marker and two pixels away the pitch shows again.
    const u32 half = static_cast<u32>(m_kRadar->GetPlayerMarkerSize() * 720.0f / 2.0f);
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y) + half + 2, 0, pitchGreen, 0));
    const ZrColorAlpha& white = m_kRadar->GetBallColour();
    m_kRadar->MapToWindow(ball, x, y);
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), Over(0.0f, white.GetR(), white.GetA()),
                     Over(pitchGreen, white.GetG(), white.GetA()), Over(0.0f, white.GetB(), white.GetA())));

    // Hidden by the manager's flag, the window stays black where the pitch was.
    m_kRadar->SetMovieShown(false);
    Pass();
    picture = Frame("match_radar_hidden.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX + r.m_fWidth / 2.0f), Py(r.m_fY + r.m_fHeight / 2.0f), 0, 0, 0));
}
TEST_F(MatchRadarDrawnTest, EachStepTheMarkersFollowTheMatchsPlayersOnThePitchAndItsBall)
{
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ZrRefPtr<ZrTeamComponent> home(new ZrTeamComponent(0)), away(new ZrTeamComponent(1));
    ASSERT_TRUE(match->AttachComponent(home.Get()));
    ASSERT_TRUE(match->AttachComponent(away.Get()));
    ZrRefPtr<ZrBallEntity> ball = MakeStanding(new ZrBallEntity(), ZrVec3(0.0f, 20.0f, 0.0f));
    match->SetBall(ball.Get());
    // A home midfielder, an away forward and an away player off the pitch (line 4) who gets no marker.
    ZrRefPtr<ZrPlayerEntity> h = MakeStanding(new ZrPlayerEntity(), ZrVec3(-25.0f, -15.0f, 0.0f));
    ZrRefPtr<ZrPlayerEntity> a = MakeStanding(new ZrPlayerEntity(), ZrVec3(35.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrPlayerEntity> off = MakeStanding(new ZrPlayerEntity(), ZrVec3(10.0f, -25.0f, 0.0f));
    h->SetLine(2);
    a->SetLine(3);
    off->SetLine(4);
    ASSERT_TRUE(match->AddPlayerToTeam(h.Get(), 0));
    ASSERT_TRUE(match->AddPlayerToTeam(a.Get(), 1));
    ASSERT_TRUE(match->AddPlayerToTeam(off.Get(), 1));
    ASSERT_TRUE(m_kLevel->AttachActivity(match.Get()));
    m_kRadar = new ZrGuiMatchRadar();
    m_kRadar->SetWindowAspect(16.0f / 9.0f);
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kRadar.Get()));
    ASSERT_EQ(m_kRadar->GetHomeTeam(), home.Get());
    ASSERT_EQ(m_kRadar->GetBall(), ball.Get());
    m_kRadar->SetMovieShown(true);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    m_kRadar->Update(context);
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_radar_match.png");
    ASSERT_NE(picture.Get(), nullptr);

    const ZrColorAlpha& frame = m_kRadar->GetFrameColour();
    const ZrColorAlpha& pitch = m_kRadar->GetPitchColour();
    const f32 green = Over(Over(0.0f, frame.GetG(), frame.GetA()), pitch.GetG(), pitch.GetA());
    const auto expectMarker = [&](const ZrVec3& at, const ZrColorAlpha& c) {
        f32 x = 0.0f, y = 0.0f;
        m_kRadar->MapToWindow(at, x, y);
        EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), Over(0.0f, c.GetR(), c.GetA()), Over(green, c.GetG(), c.GetA()),
                         Over(0.0f, c.GetB(), c.GetA())))
            << at.m_fX << "," << at.m_fY;
    };
    expectMarker(h->GetTranslation(), m_kRadar->GetHomeColour());
    expectMarker(a->GetTranslation(), m_kRadar->GetAwayColour());
    expectMarker(ball->GetTranslation(), m_kRadar->GetBallColour());
    f32 x = 0.0f, y = 0.0f;
    m_kRadar->MapToWindow(off->GetTranslation(), x, y);
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), 0, green, 0));

    // The player moves: the next step draws him where he went and not where he was.
    const ZrVec3 was = h->GetTranslation();
    h->SetTranslation(ZrVec3(20.0f, 25.0f, 0.0f));
    m_kRadar->Update(context);
    Pass();
    picture = Frame("match_radar_moved.png");
    ASSERT_NE(picture.Get(), nullptr);
    expectMarker(h->GetTranslation(), m_kRadar->GetHomeColour());
    m_kRadar->MapToWindow(was, x, y);
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), 0, green, 0));
    m_kLevel->DetachAllComponents(false);
    m_kLevel->DetachActivity(match.Get());
}
TEST_F(MatchRadarDrawnSquarerWindowTest, OnAFourByThreeWindowThePitchKeepsItsProportionsAndTheMarkersTheirPlaces)
{
    m_kRadar = new ZrGuiMatchRadar();
    m_kRadar->SetPitchSize(105.0f, 70.0f);
    // The window's aspect and size, as the renderer manager reports them in the game.
    m_kRadar->SetWindowAspect(4.0f / 3.0f);
    m_kRadar->SetWindowSize(1024, 768);
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kRadar.Get()));
    ASSERT_NE(m_kRadar->GetMovie(), nullptr);
    m_kRadar->SetMovieShown(true);
    const ZrGuiMatchRadar::Rectangle& r = m_kRadar->GetRadarRectangle();
    // h = 0.2, w = 0.2 x 1.5 x 3 / 4: on the window 230.4 x 153.6 pixels, 1.5 : 1 as the pitch.
    EXPECT_NEAR(r.m_fWidth, 0.225f, 1e-6f);
    EXPECT_NEAR(r.m_fWidth * 1024.0f / (r.m_fHeight * 768.0f), 1.5f, 1e-4f);
    const ZrVec3 corner{40.0f, 25.0f, 0.0f};
    m_kRadar->DrawMarker(ZrGuiMatchRadar::SHAPE_HOME_FIRST, corner);
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_radar_4x3.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 1024u);

    const ZrColorAlpha& frame = m_kRadar->GetFrameColour();
    const ZrColorAlpha& pitch = m_kRadar->GetPitchColour();
    const f32 frameGreen = Over(0.0f, frame.GetG(), frame.GetA());
    const f32 pitchGreen = Over(frameGreen, pitch.GetG(), pitch.GetA());
    const u32 midY = Py(r.m_fY + r.m_fHeight / 2.0f), midX = Px(r.m_fX + r.m_fWidth / 2.0f);
    // The pitch's edges lie where the rectangle says: three pixels inside the pitch, three outside in the frame.
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX) + 3, midY, 0, pitchGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX + r.m_fWidth) - 3, midY, 0, pitchGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX) - 3, midY, 0, frameGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), Px(r.m_fX + r.m_fWidth) + 3, midY, 0, frameGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), midX, Py(r.m_fY) + 3, 0, pitchGreen, 0));
    EXPECT_TRUE(Near(picture.Get(), midX, Py(r.m_fY + r.m_fHeight) - 3, 0, pitchGreen, 0));
    const ZrGuiMatchRadar::Rectangle& f = m_kRadar->GetFrameRectangle();
    EXPECT_TRUE(Near(picture.Get(), Px(f.m_fX) - 3, midY, 0, 0, 0));
    // The marker near the pitch's corner shows where the radar maps it.
    f32 x = 0.0f, y = 0.0f;
    m_kRadar->MapToWindow(corner, x, y);
    const ZrColorAlpha& home = m_kRadar->GetHomeColour();
    EXPECT_TRUE(Near(picture.Get(), Px(x), Py(y), Over(0.0f, home.GetR(), home.GetA()),
                     Over(pitchGreen, home.GetG(), home.GetA()), 0));
}
} // namespace
