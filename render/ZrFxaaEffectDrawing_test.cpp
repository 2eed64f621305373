// ZrFxaaEffect drawn on the OpenGL device (offscreen, 1280 x 720): a black and white half-plane split by a diagonal
// blitted into the effect's intermediate texture as the scene, then the effect's pass into the frame: far from the
// edge every pixel is kept, along the edge every row gets a blended pixel; quality 0 leaves the image untouched.
#include "render/ZrFxaaEffect.h"

#include "core/ZrSettings.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrEffectDrawingFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;

// White right of the line x = 300 + 0.6 y (through pixel centres), black left of it.
bool IsWhite(u32 x, u32 y)
{
    return f32(x) + 0.5f > 300.0f + 0.6f * (f32(y) + 0.5f);
}
f32 EdgeDistance(u32 x, u32 y)
{
    return std::abs(f32(x) + 0.5f - 300.0f - 0.6f * (f32(y) + 0.5f));
}

class ZrFxaaEffectDrawingTest : public testing::Test
{
protected:
    ~ZrFxaaEffectDrawingTest() override { ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1); }
    // The game's effect files, reachable by name through the shader factory as the renderer manager makes them.
    bool LoadShaders() { return m_kEffects.Load((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders").c_str()); }
    EnSourceTexture* Scene() { return ZrEffectDrawingFrame::MakePattern(m_spPattern, WIDTH, HEIGHT, IsWhite); }
    // The scene blitted into what the effect answers, then the effect's clicks, as slot 4 draws them.
    // Into the frame, or into the given texture's group, then copied into the frame; the frame is read back.
    EnPointer<EnPixelData> Draw(ZrFxaaEffect& effect, const char* shot, EnRenderTargetGroup* output = nullptr,
                                EnRenderedTexture* outputTexture = nullptr)
    {
        EnDX9Renderer* renderer = m_kRenderer.Get();
        ZrEffectDrawingFrame frame;
        if (!frame.DrawEffect(renderer, effect, Scene(), output))
            return nullptr;
        if (outputTexture) {
            EnPointer<ZrPostProcessingClick> show =
                new ZrPostProcessingClick("Show", EnSingleShaderMaterial::Create("Blit", false), 1.0f, 1.0f);
            show->SetTexture(0, outputTexture);
            show->SetRenderTargetGroup(renderer->GetDefaultRenderTargetGroup());
            show->Render(1);
        }
        return ZrEffectDrawingFrame::Finish(renderer, shot);
    }

    EnTestEngineScope m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    EnGameEffectsScope m_kEffects{m_kRenderer};
    EnPointer<EnPixelData> m_spPattern;
};
} // namespace

TEST_F(ZrFxaaEffectDrawingTest, SmoothsTheDiagonalEdgeAndKeepsEverythingFarFromIt)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnImageConverter> before = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ASSERT_TRUE(LoadShaders());
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
    ZrRefPtr<ZrFxaaEffect> effect(new ZrFxaaEffect());
    effect->SetEnabled(true);
    EnPointer<EnPixelData> shot = Draw(*effect, "fxaa_low.png");
    EnImageConverter::SetImageConverter(before);
    ASSERT_NE(shot.Get(), nullptr);
    ASSERT_EQ(effect->GetClickCount(), 1u);

    u32 changedFar = 0;
    u32 rowsWithoutBlend = 0;
    for (u32 y = 0; y < HEIGHT; ++y) {
        bool blended = false;
        for (u32 x = 0; x < WIDTH; ++x) {
            const i32 value = m_kRenderer.Channel(shot, x, y, 1);
            if (EdgeDistance(x, y) >= 4.0f) {
                changedFar += std::abs(value - (IsWhite(x, y) ? 255 : 0)) > 1;
            } else if (value > 0 && value < 255) {
                blended = true;
            }
        }
        rowsWithoutBlend += !blended;
    }
    EXPECT_EQ(changedFar, 0u);
    EXPECT_EQ(rowsWithoutBlend, 0u);
}

TEST_F(ZrFxaaEffectDrawingTest, QualityZeroGivesTheImageWithoutTheEffect)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnImageConverter> before = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ASSERT_TRUE(LoadShaders());
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
    ZrRefPtr<ZrFxaaEffect> effect(new ZrFxaaEffect());
    effect->SetEnabled(true);
    EnPointer<EnPixelData> shot = Draw(*effect, "fxaa_off.png");
    EnImageConverter::SetImageConverter(before);
    ASSERT_NE(shot.Get(), nullptr);
    EXPECT_EQ(effect->GetClickCount(), 0u);
    u32 wrong = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x)
            for (u32 c = 0; c < 3; ++c)
                wrong += m_kRenderer.Channel(shot, x, y, c) != (IsWhite(x, y) ? 255 : 0);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(ZrFxaaEffectDrawingTest, TheContrastTestPassLeavesEveryPixelAsTheWholeFilterGivesIt)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnImageConverter> before = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ASSERT_TRUE(LoadShaders());
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
    // The frame has a depth buffer: the filter runs only where the contrast test marked it. A texture without one
    // runs the whole filter on every pixel.
    ZrRefPtr<ZrFxaaEffect> marked(new ZrFxaaEffect());
    marked->SetEnabled(true);
    EnPointer<EnPixelData> split = Draw(*marked, "fxaa_split.png");
    EnPointer<EnRenderedTexture> texture = EnRenderedTexture::Create(WIDTH, HEIGHT, m_kRenderer.Get(),
                                                                     EnTexture::FormatPreferences(), 256);
    ASSERT_NE(texture.Get(), nullptr);
    EnPointer<EnRenderTargetGroup> plain =
        EnRenderTargetGroup::Create(texture->GetBuffer(), m_kRenderer.Get(), false, false);
    ASSERT_NE(plain.Get(), nullptr);
    ASSERT_EQ(plain->GetDepthStencilBuffer(), nullptr);
    ZrRefPtr<ZrFxaaEffect> whole(new ZrFxaaEffect());
    whole->SetEnabled(true);
    EnPointer<EnPixelData> everywhere = Draw(*whole, "fxaa_whole.png", plain, texture);
    EnImageConverter::SetImageConverter(before);
    ASSERT_NE(split.Get(), nullptr);
    ASSERT_NE(everywhere.Get(), nullptr);

    u32 different = 0, blended = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x) {
            for (u32 c = 0; c < 3; ++c)
                different += m_kRenderer.Channel(split, x, y, c) != m_kRenderer.Channel(everywhere, x, y, c);
            const i32 value = m_kRenderer.Channel(everywhere, x, y, 1);
            blended += value > 0 && value < 255;
        }
    EXPECT_EQ(different, 0u);
    // The comparison is of filtered images, not of two copies.
    EXPECT_GE(blended, HEIGHT);
}
