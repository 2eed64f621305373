// ZrGammaCorrectionClick drawn on the OpenGL device (offscreen) with the game's "Gamma" effect over a 0.25 grey
// frame: a positive offset adds to every pixel, a negative one subtracts through reverse subtract, and the blend
// operation is the one it found once the click is done.
#include "render/ZrGammaCorrectionClick.h"

#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/frame/EnPixelData.h"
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
constexpr u32 GAMMA_WIDTH = 320;
constexpr u32 GAMMA_HEIGHT = 180;

class ZrGammaCorrectionClickDrawingTest : public testing::Test
{
protected:
    // The game's effect files, reachable by name through the shader factory as the renderer manager makes them.
    bool LoadShaders() { return m_kEffects.Load((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders").c_str()); }
    // A 0.25 grey frame, then the click with that offset; the blend operation left behind in blendOpAfter.
    EnPointer<EnPixelData> Draw(f32 gamma, const char* shot, u32& blendOpAfter)
    {
        EnDX9Renderer* renderer = m_kRenderer.Get();
        EnPointer<ZrGammaCorrectionClick> click = new ZrGammaCorrectionClick(
            "Windowed gamma correction click", EnSingleShaderMaterial::Create("Gamma", false), 1.0f, 1.0f);
        click->m_fGamma = gamma;
        renderer->SetBackgroundColor(EnColorA(0.25f, 0.25f, 0.25f, 1.0f));
        if (!renderer->BeginFrame())
            return nullptr;
        renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
        click->Render(1);
        blendOpAfter = renderer->GetRenderStateCache()->GetRenderState(D3DRS_BLENDOP);
        return ZrEffectDrawingFrame::Finish(renderer, shot);
    }

    EnTestEngineScope m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    EnGameEffectsScope m_kEffects{m_kRenderer};
};
} // namespace

TEST_F(ZrGammaCorrectionClickDrawingTest, OffsetsBrightenAndDarkenTheWholeFrame)
{
    if (!m_kRenderer.Make(GAMMA_WIDTH, GAMMA_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadShaders());
    struct Row
    {
        f32 m_fGamma; // the offset of brightness 0.75, 0.25, 0.375 and 0.5
        i32 m_iExpected;
        const char* m_pcShot;
    };
    // The darkening inside the range (64 - 32) tells the subtraction from a black frame, which the clamp (0) gives too.
    const Row rows[] = {{0.5f, 191, "gamma_up.png"},
                        {-0.5f, 0, "gamma_down.png"},
                        {-0.125f, 32, "gamma_down_inside.png"},
                        {0.0f, 64, "gamma_same.png"}};
    for (const Row& row : rows) {
        u32 blendOp = 0;
        EnPointer<EnPixelData> shot = Draw(row.m_fGamma, row.m_pcShot, blendOp);
        ASSERT_NE(shot.Get(), nullptr) << row.m_fGamma;
        EXPECT_EQ(blendOp, u32(D3DBLENDOP_ADD)) << row.m_fGamma;
        u32 wrong = 0;
        for (u32 y = 0; y < GAMMA_HEIGHT; ++y)
            for (u32 x = 0; x < GAMMA_WIDTH; ++x)
                for (u32 c = 0; c < 3; ++c)
                    wrong += std::abs(m_kRenderer.Channel(shot, x, y, c) - row.m_iExpected) > 2;
        EXPECT_EQ(wrong, 0u) << row.m_fGamma << " centre " << m_kRenderer.Channel(shot, 160, 90, 0);
    }
}
