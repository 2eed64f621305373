// ZrHighDynamicRangeEffect drawn on the OpenGL device (offscreen, 1280 x 720) with bloom quality 0: a flat grey
// scene of luminance 0.5 goes through the luminance chain, the adaptation (which jumps to the measured value in the
// first frame after Invalidate(false)) and the tone mapping; every pixel is what the effect files' formulas give.
// Every shipped effect file compiles into a shader.
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"

#include "core/ZrSettings.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/material/EnShader.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
using Hdr = ZrHighDynamicRangeEffect;
constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;

class ZrHighDynamicRangeEffectDrawingTest : public testing::Test
{
protected:
    ZrHighDynamicRangeEffectDrawingTest()
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        m_kEffects.emplace(m_kRenderer);
    }
    ~ZrHighDynamicRangeEffectDrawingTest() override
    {
        m_kEffects.reset();
        ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 2);
    }
    bool LoadShaders() { return m_kEffects->Load(ShaderFolder().c_str()); }
    static const std::string& ShaderFolder()
    {
        static const std::string folder = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders";
        return folder;
    }
    // The effect's clicks of one frame, as slot 4 draws them, after the scene's clear into the effect's input.
    void DrawFrame(Hdr& effect, EnViewRenderClick& scene)
    {
        EnDX9Renderer* renderer = m_kRenderer.Get();
        ASSERT_TRUE(renderer->BeginFrame());
        const u32 frame = renderer->GetFrameCount();
        scene.Render(frame);
        for (u32 i = 0; i < effect.GetClickCount(); ++i) {
            EnRenderClick* click = effect.GetClick(i);
            if (!click->GetValidator() || click->GetValidator()->ValidateClick(click, frame))
                click->Render(frame);
        }
    }
    // Made after the scene framework has started the engine: a scope that started it would stop it under the
    // framework, whose shutdown at exit then frees into the stopped engine.
    std::optional<EnTestEngineScope> m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    std::optional<EnGameEffectsScope> m_kEffects;
};
} // namespace

TEST_F(ZrHighDynamicRangeEffectDrawingTest, EveryShippedEffectFileCompiles)
{
    if (!m_kRenderer.Make(64, 64))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadShaders());
    u32 files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShaderFolder())) {
        if (entry.path().extension() != ".fx")
            continue;
        ++files;
        const std::string name = entry.path().stem().string();
        EnShader* shader = m_kEffects->GetLibrary()->GetShader(m_kRenderer.Get(), name.c_str(), 0);
        EXPECT_TRUE(shader && shader->Initialize()) << name;
    }
    EXPECT_GE(files, 26u);
}

TEST_F(ZrHighDynamicRangeEffectDrawingTest, AFlatGreySceneIsToneMappedByTheAdaptedLuminance)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadShaders());
    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 0);
    EnDX9Renderer* renderer = m_kRenderer.Get();
    ZrRefPtr<Hdr> effect(new Hdr());
    effect->SetEnabled(true);
    EnRenderTargetGroup* input = effect->UpdateClicks(renderer->GetDefaultRenderTargetGroup());
    ASSERT_NE(input, nullptr);
    // The scene: a clear of the effect's input to grey 0.5 (luminance 0.5 with any weights adding up to 1).
    EnViewRenderClick scene;
    scene.SetRenderTargetGroup(input);
    scene.SetClearMode(EnRenderer::CLEAR_ALL);
    scene.SetUseRendererBackgroundColor(false);
    scene.SetBackgroundColor(EnColorA(0.5f, 0.5f, 0.5f, 1.0f));

    DrawFrame(*effect, scene);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    renderer->DisplayFrame();
    effect->Invalidate(false);
    DrawFrame(*effect, scene);
    if (renderer->GetCurrentRenderTargetGroup() != renderer->GetDefaultRenderTargetGroup()) {
        renderer->EndUsingRenderTargetGroup();
        renderer->BeginUsingDefaultRenderTargetGroup(0);
    }
    EnPointer<EnPixelData> shot = renderer->TakeScreenShot(nullptr, nullptr);
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
        renderer->SaveScreenShot((std::string(dir) + "/hdr_grey.png").c_str(), 1);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    ASSERT_NE(shot.Get(), nullptr);

    // The shipped formulas in double precision: the log-luminance average of a flat scene is log 0.5, the
    // adaptation after a reset jumps to the measured exp(log 0.5) (within the luminance range), the tone mapping
    // scales by exposure / adapted and maps s (1 + s / white^2) / (1 + s).
    const double lumMin = ZrSettings::GetFloatUnsafe("ZR_HDR_TONEMAPPING_LUM_MIN");
    const double lumMax = ZrSettings::GetFloatUnsafe("ZR_HDR_TONEMAPPING_LUM_MAX");
    const double measured = std::clamp(std::exp(std::log(std::max(0.5, lumMin))), lumMin, lumMax);
    const double s = 0.5 * ZrSettings::GetFloatUnsafe("ZR_HDR_TONEMAPPING_EXPOSURE") / measured;
    const double mapped = s * (1.0 + s / ZrSettings::GetFloatUnsafe("ZR_HDR_TONEMAPPING_WHITE_LUM_SQR")) / (1.0 + s);
    const i32 expected = i32(std::lround(mapped * 255.0));
    ASSERT_EQ(expected, 238);
    u32 wrong = 0;
    i32 first = -1;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x)
            for (u32 c = 0; c < 3; ++c) {
                const i32 value = m_kRenderer.Channel(shot, x, y, c);
                if (std::abs(value - expected) > 3) {
                    ++wrong;
                    if (first < 0)
                        first = value;
                }
            }
    EXPECT_EQ(wrong, 0u) << "first wrong value " << first;
}
