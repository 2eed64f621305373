// Variance-shadow-map blur drawing tests: a map holding one lit column (or row) drawn through the blur material on a
// screen-filling quad on the OpenGL device (offscreen), as the technique's blur passes draw it: every pixel of the
// frame is the kernel's weighted sum of the map's texels along the pass's axis.
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnVSMBlurMaterial.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
constexpr u32 WIDTH = 64;
constexpr u32 HEIGHT = 32;
constexpr u32 LIT = 14;

class EnVSMBlurDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        m_kTables.emplace();
    }
    void TearDown() override
    {
        m_spMaterial = nullptr;
        m_kOffscreen.Drop();
        m_kTables.reset();
    }

    // Black, with column LIT (or row LIT) white, one level, sampled texel by texel.
    static EnSourceTexture* Map(bool bRow)
    {
        EnPointer<EnPixelData> sp(new EnPixelData(WIDTH, HEIGHT, EnPixelFormat::RGBA32, 1, 1));
        for (u32 y = 0; y < HEIGHT; ++y)
            for (u32 x = 0; x < WIDTH; ++x) {
                u8* p = sp->GetPixels(0) + (size_t(y) * WIDTH + x) * 4;
                const u8 v = (bRow ? y : x) == LIT ? 255 : 0;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                                  EnTexture::MIPMAP_NO};
        return EnSourceTexture::Create(sp, kPrefs);
    }

    // One blur pass into the frame, as the technique's pooled click draws it: replace is the horizontal pass,
    // modulate the vertical one. The frame's pixels.
    EnPointer<EnPixelData> Blur(bool bVertical, const char* pcShot)
    {
        EnPointer<EnSourceTexture> spMap(Map(bVertical));
        EnScreenFillingRenderView* pkView = EnScreenFillingRenderView::Create();
        if (!pkView)
            return nullptr;
        auto* pkTexturing = new EnTexturingProperty;
        pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX,
                            new EnTexturingProperty::Map(spMap, 0, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                         EnTexturingProperty::FILTER_NEAREST));
        pkTexturing->SetApplyMode(bVertical ? 2 : 0);
        pkView->AttachProperty(pkTexturing);
        // As the technique's passes: no depth test or write, both faces drawn.
        auto* pkDepth = new EnZBufferProperty;
        pkDepth->SetZBufferTest(false);
        pkDepth->SetZBufferWrite(false);
        pkView->AttachProperty(pkDepth);
        auto* pkStencil = new EnStencilProperty;
        pkStencil->SetFlags(u16(pkStencil->GetFlags() | 0x0C00));
        pkView->AttachProperty(pkStencil);
        EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
        spClick->AppendView(pkView);
        spClick->SetClearMode(EnRenderer::CLEAR_ALL);
        spClick->SetViewport(EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
        EnRenderObject* pkQuad = pkView->GetScreenFillingQuad();
        if (!pkQuad || !EnMaterialInstanceList::ApplyAndActivateMaterial(pkQuad, m_spMaterial,
                                                                          EnRenderer::DEFAULT_MATERIAL_EXTRA_DATA))
            return nullptr;
        pkQuad->SetMaterialNeedsUpdate(true);
        pkQuad->UpdateProperties();
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        spStep->GetRenderClicks().AddTail(spClick);
        EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
        spFrame->AppendRenderStep(spStep);
        spFrame->Draw();
        EnPointer<EnPixelData> spShot(m_pRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_pRenderer->SaveScreenShot((std::string(pcDir) + "/" + pcShot).c_str(), 1);
        spFrame->Display();
        return spShot;
    }

    EnTestMaterialScope m_kScope;
    // Made after the hooks are reset and released after the renderer is dropped.
    std::optional<EnShaderTablesScope> m_kTables;
    EnOffscreenRenderer m_kOffscreen;
    EnDX9Renderer* m_pRenderer = nullptr;
    EnPointer<EnMaterial> m_spMaterial;
};
} // namespace

TEST_F(EnVSMBlurDrawingTest, EachPassSpreadsALitLineByTheTechniquesKernel)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    m_pRenderer = m_kOffscreen.Get();
    // Pixel data becomes a texture through the development converter, as the bakes' textures do.
    EnPointer<EnImageConverter> spBefore = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    ASSERT_NE(pkManager, nullptr);
    auto* pkTechnique = static_cast<EnVSMShadowTechnique*>(
        pkManager->GetKnownShadowTechnique(EnFixedString("EnVSMShadowTechnique")));
    ASSERT_NE(pkTechnique, nullptr);
    const u32 uKernel = pkTechnique->GetBlurSetting();
    ASSERT_EQ(uKernel, 4u);
    // The hook the technique makes its material through, as the material library installs it.
    ASSERT_NE(EnRenderer::GetMaterialServices().m_pfnCreateVSMBlurMaterial, nullptr);
    m_spMaterial = EnRenderer::GetMaterialServices().m_pfnCreateVSMBlurMaterial();
    ASSERT_NE(m_spMaterial.Get(), nullptr);

    f32 afOffsets[16], afWeights[16];
    const u32 uTaps = EnVSMBlurMaterial::GetKernelTaps(uKernel, afOffsets, afWeights, 16);
    ASSERT_EQ(uTaps, 4u);
    for (bool bVertical : {false, true}) {
        EnPointer<EnPixelData> spShot = Blur(bVertical, bVertical ? "vsm_blur_vertical.png" : "vsm_blur_horizontal.png");
        ASSERT_NE(spShot.Get(), nullptr) << bVertical;
        u32 uWrong = 0, uLit = 0;
        for (u32 y = 0; y < HEIGHT; ++y)
            for (u32 x = 0; x < WIDTH; ++x) {
                // Tap k reads the texel offset from this pixel along the axis; only the lit line counts.
                const i32 iAlong = i32(bVertical ? y : x);
                f32 fExpected = 0.0f;
                for (u32 k = 0; k < uTaps; ++k)
                    if (iAlong + i32(afOffsets[k]) == i32(LIT))
                        fExpected += afWeights[k] * 255.0f;
                const i32 iValue = m_kOffscreen.Channel(spShot, x, y, 1);
                uWrong += std::abs(f32(iValue) - fExpected) > 2.0f;
                uLit += iValue > 0;
            }
        EXPECT_EQ(uWrong, 0u) << (bVertical ? "vertical" : "horizontal") << ": at the line "
                              << int(m_kOffscreen.Channel(spShot, bVertical ? 10 : LIT, bVertical ? LIT : 10, 1));
        // Four lines of the frame take the light: no black frame, no copy of the map.
        EXPECT_EQ(uLit, 4u * (bVertical ? WIDTH : HEIGHT)) << bVertical;
    }
    EnImageConverter::SetImageConverter(spBefore);
}
