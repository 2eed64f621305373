// ZrMatchStadiumDrawn tests: a match day's stadium document loaded as the match screen loads it and drawn by the
// renderer manager on the OpenGL device offscreen at 1024 x 576: its pitch is lit by the stadium's own lights (a
// stadium without them drew every surface black), its grass green and its lines white.
#include "tests/ZrClubGroundsFrame.h"

#include <gtest/gtest.h>

namespace
{
using Frame = ZrClubGroundsFrame;

struct Area
{
    u32 m_uPoints = 0;
    u32 m_uGreen = 0;
    u32 m_uWhite = 0;
    f32 m_afMean[3] = {0.0f, 0.0f, 0.0f};
};

// The pixels of a grid of ground points in [x0, x1] x [y0, y1]: how many show lit grass (green well above red and
// blue) or a white line, and their mean colour.
Area Sample(const EnPixelData* shot, const Frame::Projection& p, f32 x0, f32 y0, f32 x1, f32 y1)
{
    Area area;
    constexpr u32 STEPS = 24;
    for (u32 i = 0; i < STEPS; ++i)
        for (u32 j = 0; j < STEPS; ++j) {
            const EnPoint3 point(x0 + (x1 - x0) * (i + 0.5f) / STEPS, y0 + (y1 - y0) * (j + 0.5f) / STEPS, 0.02f);
            f32 x = 0, y = 0;
            if (!p.Project(point, x, y) || x < 0 || y < 0 || x >= Frame::WIDTH || y >= Frame::HEIGHT)
                continue;
            const u32 r = Frame::Channel(shot, u32(x), u32(y), 0), g = Frame::Channel(shot, u32(x), u32(y), 1),
                      b = Frame::Channel(shot, u32(x), u32(y), 2);
            ++area.m_uPoints;
            area.m_uGreen += g > 40 && g > r + r / 2 && g > b + b / 2;
            area.m_uWhite += r > 150 && g > 150 && b > 150;
            area.m_afMean[0] += f32(r);
            area.m_afMean[1] += f32(g);
            area.m_afMean[2] += f32(b);
        }
    for (f32& mean : area.m_afMean)
        mean = area.m_uPoints ? mean / f32(area.m_uPoints) : 0.0f;
    return area;
}
} // namespace

TEST(ZrMatchStadiumDrawn, TheSmallStadiumShowsItsPitchLitGreenWithItsWhiteLine)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    // The small stadium, seen from above the halfway line's end, looking at the centre spot.
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    const EnPixelData* shot = frame.Shoot("match_stadium_small");
    ASSERT_NE(shot, nullptr);
    const Frame::Projection p = frame.CameraProjection();
    // Grass between the centre circle and the penalty box, clear of every line.
    const Area grass = Sample(shot, p, 12.0f, 4.0f, 30.0f, 16.0f);
    ASSERT_EQ(grass.m_uPoints, 24u * 24u) << "the area lies on the screen";
    EXPECT_GE(grass.m_uGreen, grass.m_uPoints * 95 / 100)
        << "mean " << grass.m_afMean[0] << " " << grass.m_afMean[1] << " " << grass.m_afMean[2];
    EXPECT_GT(grass.m_afMean[1], 60.0f) << "lit, not black";
    // The halfway line, 0.12 m wide, sampled along its middle: white where the grass is green.
    const Area line = Sample(shot, p, -0.01f, -20.0f, 0.01f, -10.0f);
    EXPECT_GE(line.m_uWhite, line.m_uPoints / 2)
        << "mean " << line.m_afMean[0] << " " << line.m_afMean[1] << " " << line.m_afMean[2];
}
