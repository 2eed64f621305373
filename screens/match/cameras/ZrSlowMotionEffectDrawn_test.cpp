// ZrSlowMotionEffect drawn on the OpenGL device (offscreen, 1280 x 720): a board of black and white squares drawn as
// the scene into the effect's input, then the effect's passes into the frame. At amount 0 the frame is the board;
// at amount 1 it is only blurred: its mean colour stays within 2 % of the board's, the hard steps between neighbouring
// pixels mostly go, the blur grows away from the centre and the squares' middles far from any edge keep their colour.
#include "screens/match/cameras/ZrSlowMotionEffect.h"

#include "core/ZrSettings.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrEffectDrawingFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace
{
constexpr u32 SLOW_WIDTH = 1280;
constexpr u32 SLOW_HEIGHT = 720;
constexpr u32 SLOW_SQUARE = 80;

bool SlowMotionBoardWhite(u32 x, u32 y)
{
    return ((x / SLOW_SQUARE) + (y / SLOW_SQUARE)) % 2 == 0;
}

class SlowMotionEffectDrawnTest : public testing::Test
{
protected:
    bool LoadShaders() { return m_kEffects.Load((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders").c_str()); }
    EnSourceTexture* Board()
    {
        return ZrEffectDrawingFrame::MakePattern(m_spBoard, SLOW_WIDTH, SLOW_HEIGHT, SlowMotionBoardWhite);
    }
    // The board into the effect's input, then every click of the effect that its validator lets draw, as the
    // post-processing stage draws them; the frame read back.
    EnPointer<EnPixelData> Draw(ZrSlowMotionEffect& effect, const char* shot)
    {
        EnDX9Renderer* renderer = m_kRenderer.Get();
        ZrEffectDrawingFrame frame;
        if (!frame.DrawEffect(renderer, effect, Board()))
            return nullptr;
        return ZrEffectDrawingFrame::Finish(renderer, shot);
    }
    f64 Mean(EnPixelData* shot) const
    {
        f64 sum = 0.0;
        for (u32 y = 0; y < SLOW_HEIGHT; ++y)
            for (u32 x = 0; x < SLOW_WIDTH; ++x)
                sum += m_kRenderer.Channel(shot, x, y, 1);
        return sum / f64(SLOW_WIDTH * SLOW_HEIGHT);
    }
    // The hard steps in the rectangle: pixels that differ from their right or lower neighbour by more than 100 (a
    // blur spreads a step over several smaller ones).
    u64 Contrast(EnPixelData* shot, u32 x0, u32 y0, u32 x1, u32 y1) const
    {
        u64 hard = 0;
        for (u32 y = y0; y + 1 < y1; ++y)
            for (u32 x = x0; x + 1 < x1; ++x) {
                const i32 v = m_kRenderer.Channel(shot, x, y, 1);
                hard += std::abs(v - m_kRenderer.Channel(shot, x + 1, y, 1)) > 100;
                hard += std::abs(v - m_kRenderer.Channel(shot, x, y + 1, 1)) > 100;
            }
        return hard;
    }

    EnTestEngineScope m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    EnGameEffectsScope m_kEffects{m_kRenderer};
    EnPointer<EnPixelData> m_spBoard;
};
} // namespace

TEST_F(SlowMotionEffectDrawnTest, AtFullAmountTheFrameIsTheBoardBlurredAwayFromTheCentreWithItsMeanKept)
{
    if (!m_kRenderer.Make(SLOW_WIDTH, SLOW_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnImageConverter> before = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ASSERT_TRUE(LoadShaders());
    ZrRefPtr<ZrSlowMotionEffect> sharpEffect(new ZrSlowMotionEffect());
    sharpEffect->SetEnabled(true);
    sharpEffect->SetAmount(0.0f);
    EnPointer<EnPixelData> sharp = Draw(*sharpEffect, "slow_motion_sharp.png");
    sharpEffect->ReleaseResources();
    ZrRefPtr<ZrSlowMotionEffect> blurEffect(new ZrSlowMotionEffect());
    blurEffect->SetEnabled(true);
    EnPointer<EnPixelData> blurred = Draw(*blurEffect, "slow_motion_blurred.png");
    EnImageConverter::SetImageConverter(before);
    ASSERT_NE(sharp.Get(), nullptr);
    ASSERT_NE(blurred.Get(), nullptr);
    ASSERT_EQ(blurEffect->GetClickCount(), 4u);

    // Amount 0: the board itself.
    u32 wrong = 0;
    for (u32 y = 0; y < SLOW_HEIGHT; ++y)
        for (u32 x = 0; x < SLOW_WIDTH; ++x)
            wrong += std::abs(m_kRenderer.Channel(sharp, x, y, 1) - (SlowMotionBoardWhite(x, y) ? 255 : 0)) > 1;
    EXPECT_EQ(wrong, 0u);

    // Amount 1: the same mean, less contrast; more so at the edge of the window than near its centre.
    const f64 sharpMean = Mean(sharp), blurredMean = Mean(blurred);
    EXPECT_NEAR(blurredMean, sharpMean, 0.02 * sharpMean);
    const u64 sharpAll = Contrast(sharp, 0, 0, SLOW_WIDTH, SLOW_HEIGHT);
    const u64 blurredAll = Contrast(blurred, 0, 0, SLOW_WIDTH, SLOW_HEIGHT);
    EXPECT_LT(f64(blurredAll), 0.5 * f64(sharpAll));
    // Two boxes of the same board pattern (two squares each way): one around the centre, one in a corner.
    const u64 centreSharp = Contrast(sharp, 560, 240, 720, 400), centreBlurred = Contrast(blurred, 560, 240, 720, 400);
    const u64 cornerSharp = Contrast(sharp, 0, 0, 160, 160), cornerBlurred = Contrast(blurred, 0, 0, 160, 160);
    ASSERT_EQ(centreSharp, cornerSharp);
    EXPECT_LT(cornerBlurred, centreBlurred) << "the blur grows away from the centre";
    EXPECT_LT(f64(cornerBlurred), 0.2 * f64(cornerSharp));
    // A square's middle lies farther from its edges than the first pass reaches near the centre.
    for (const auto& [x, y] : {std::pair<u32, u32>{600, 280}, {680, 360}, {600, 360}})
        EXPECT_NEAR(m_kRenderer.Channel(blurred, x, y, 1), SlowMotionBoardWhite(x, y) ? 255 : 0, 3) << x << "," << y;
}
