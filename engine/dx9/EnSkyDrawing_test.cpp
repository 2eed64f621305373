// Sky drawing tests: an environment with a dome in per-pixel mode, a sun 20 degrees up and the default atmosphere,
// drawn by its sky click on the OpenGL device (offscreen): the centre pixel is the atmosphere's processor colour,
// the sky is bluer towards the zenith and the fog takes the horizon colour; on the recording device the frame draws
// the dome once, before the scene click.
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnEnvironment.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSkyDome.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr f32 PI = 3.1415927f;

// A frame looking along (cos p cos h, cos p sin h, sin p), heading h and pitch p in degrees; columns direction, up,
// right.
EnMatrix3 Look(f32 fHeading, f32 fPitch)
{
    const f32 h = fHeading * PI / 180.0f, p = fPitch * PI / 180.0f;
    EnMatrix3 k;
    k.FromColumns(EnPoint3(std::cos(p) * std::cos(h), std::cos(p) * std::sin(h), std::sin(p)),
                  EnPoint3(-std::sin(p) * std::cos(h), -std::sin(p) * std::sin(h), std::cos(p)),
                  EnPoint3(std::sin(h), -std::cos(h), 0.0f));
    return k;
}

class EnSkyDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_kTables.emplace();
    }
    void TearDown() override
    {
        m_spClick = nullptr;
        m_spEnvironment = nullptr;
        m_spCamera = nullptr;
        m_pRenderer = nullptr;
        m_kOffscreen.Drop();
        m_kTables.reset();
    }

    bool MakeRenderer(bool bGl)
    {
        const bool bMade = m_kOffscreen.Make(WIDTH, HEIGHT, bGl);
        m_pRenderer = m_kOffscreen.Get();
        return bMade;
    }

    // The environment of the sky, updated, and its click for a camera looking 30 degrees up away from the sun.
    void MakeSky()
    {
        m_spEnvironment = new EnEnvironment;
        m_spEnvironment->CreateAtmosphere();
        EnPointer<EnSkyDome> spDome(new EnSkyDome);
        spDome->SetAtmosphericCalculationMode(EnSkyMaterial::MODE_PER_PIXEL);
        spDome->SetAtmosphere(m_spEnvironment->GetAtmosphere());
        m_spEnvironment->SetSky(spDome);
        m_spEnvironment->CreateDefaultFogProperty();
        // The sun stands 20 degrees up in +x: its light travels the other way.
        m_spSun = new EnDirectionalLight;
        m_spSun->SetRotate(Look(180.0f, -20.0f));
        m_spEnvironment->SetSunLight(m_spSun);
        EnPointer<EnUpdateProcess> spProcess(new EnUpdateProcess);
        m_spEnvironment->UpdateWithProcess(*spProcess);
        m_spEnvironment->UpdateProperties();
        m_spEnvironment->UpdateEffects();

        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(EnPoint3(12.0f, -30.0f, 1.8f));
        m_spCamera->SetRotate(Look(180.0f, 30.0f));
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100000.0f, false));
        m_spCamera->UpdateWithProcess(*spProcess);
        m_spClick = m_spEnvironment->CreateSkyRenderClick(m_spCamera);
    }

    // The tone-mapped sky colour of a direction, as bytes.
    void Expected(const EnPoint3& kDirection, f32 afOut[3]) const
    {
        EnColor k;
        m_spEnvironment->GetAtmosphere()->ComputeColor(k, kDirection, m_spSun->GetWorldDirection(), true);
        afOut[0] = k.m_fR * 255.0f;
        afOut[1] = k.m_fG * 255.0f;
        afOut[2] = k.m_fB * 255.0f;
    }

    static constexpr u32 WIDTH = 320;
    static constexpr u32 HEIGHT = 240;
    EnTestMaterialScope m_kScope;
    // Made after the hooks are reset and released after the renderer is dropped.
    std::optional<EnShaderTablesScope> m_kTables;
    EnOffscreenRenderer m_kOffscreen;
    EnDX9Renderer* m_pRenderer = nullptr;
    EnPointer<EnEnvironment> m_spEnvironment;
    EnPointer<EnDirectionalLight> m_spSun;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnViewRenderClick> m_spClick;
};
} // namespace

TEST_F(EnSkyDrawingTest, TheOpenGLDeviceDrawsTheAtmosphereOfEachDirection)
{
    if (!MakeRenderer(true))
        GTEST_SKIP() << "no OpenGL device";
    MakeSky();
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(m_spClick);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    spFrame->Draw();
    EnPointer<EnPixelData> spShot(m_pRenderer->TakeScreenShot(nullptr, nullptr));
    ASSERT_NE(spShot.Get(), nullptr);
    if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
        m_pRenderer->SaveScreenShot((std::string(pcDir) + "/sky_gl.png").c_str(), 1);
    spFrame->Display();

    // Bytes B, G, R of the back buffer's pixels.
    auto pixel = [&](u32 x, u32 y, u32 c) { return f32(spShot->GetPixels()[(size_t(y) * WIDTH + x) * 4 + 2 - c]); };
    f32 afCentre[3];
    Expected(m_spCamera->GetWorldDirection(), afCentre);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel(WIDTH / 2, HEIGHT / 2, c), afCentre[c], 4.0f) << "channel " << c;
    EXPECT_GT(afCentre[2], 20.0f) << "the expected colour is no black frame";

    // Towards the zenith (the top row) the sky is bluer than near the horizon (the bottom row).
    const f32 fTop = pixel(WIDTH / 2, 2, 2) / std::max(pixel(WIDTH / 2, 2, 0), 1.0f);
    const f32 fBottom = pixel(WIDTH / 2, HEIGHT - 3, 2) / std::max(pixel(WIDTH / 2, HEIGHT - 3, 0), 1.0f);
    EXPECT_GT(fTop, fBottom);

    // The fog: the horizon colour in the camera's heading, without the sun's halo.
    EnColor kHorizon;
    m_spEnvironment->GetAtmosphere()->ComputeColor(kHorizon, EnPoint3(-1.0f, 0.0f, 0.0f),
                                                   m_spSun->GetRotate() * EnPoint3(1.0f, 0.0f, 0.0f), false);
    const EnColor kFog = m_spEnvironment->GetFogProperty()->GetFogColor();
    EXPECT_NEAR(kFog.m_fR, kHorizon.m_fR, 1e-5f);
    EXPECT_NEAR(kFog.m_fG, kHorizon.m_fG, 1e-5f);
    EXPECT_NEAR(kFog.m_fB, kHorizon.m_fB, 1e-5f);
}

TEST_F(EnSkyDrawingTest, TheRecordingDeviceDrawsTheDomeOnceBeforeTheScene)
{
    ASSERT_TRUE(MakeRenderer(false));
    MakeSky();
    // A scene click after the sky: one object in front of the camera.
    EnPointer<EnNode> spRoot(new EnNode);
    EnPointer<EnMesh> spObject(new EnMesh);
    const f32 afTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    spObject->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 3,
                        EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                        EnDataStream::USAGE_VERTEX, afTriangle);
    spRoot->AttachChild(spObject);
    spRoot->AttachChild(m_spEnvironment);
    EnPointer<EnUpdateProcess> spProcess(new EnUpdateProcess);
    spRoot->UpdateWithProcess(*spProcess);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();
    m_pRenderer->UseFallbackDefaultMaterial();
    EnPointer<En3DRenderView> spView(new En3DRenderView(m_spCamera));
    spView->AppendScene(spObject);
    EnPointer<EnViewRenderClick> spScene(new EnViewRenderClick);
    spScene->AppendView(spView);
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(m_spClick);
    spStep->GetRenderClicks().AddTail(spScene);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);

    ZrD3D9ClearCalls(m_pRenderer->GetD3DDevice());
    spFrame->Draw();
    spFrame->Display();
    std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
    const u32 n = ZrD3D9GetCalls(m_pRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size()));
    std::vector<bool> kShaded;
    for (u32 i = 0; i < n; ++i)
        if (kCalls[i].m_eCall == ZR_D3D9_CALL_DRAW) {
            kShaded.push_back(kCalls[i].m_kStates.m_pVertexShader != nullptr);
            if (kShaded.size() == 1) {
                EXPECT_EQ(u32(D3DPT_TRIANGLESTRIP), kCalls[i].m_uA);
                EXPECT_EQ(0u, kCalls[i].m_uC) << "not indexed";
            }
        }
    // The dome through its generated programs, then the scene's object by the fixed-function shader.
    EXPECT_EQ((std::vector<bool>{true, false}), kShaded);
}
