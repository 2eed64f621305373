// ZrEsfWeather drawing tests: the stadiums' rain written by zresf, after five seconds of fixed updates, drawn on the
// OpenGL device offscreen at 1280 x 720 from a camera over the centre spot and on the recording device: where its
// drops project, the frame is brighter than the frame drawn with the rain switched off, and nowhere else differs.
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "tests/EnMeshDrawingTest.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The cloud's box over the pitch, swept down to the ground.
constexpr f32 HALF_X = 60.0f, HALF_Y = 40.0f, TOP = 25.0f;
const EnColorA CLEAR(0.05f, 0.08f, 0.05f, 1.0f);

class ZrEsfWeatherDrawingTest : public EnMeshDrawingTest
{
protected:
    void TearDown() override
    {
        m_spRoot = nullptr;
        m_spSystem = nullptr;
        m_spCamera = nullptr;
        if (m_spRecording) {
            m_spRecording = nullptr;
            EnDX9Renderer::ShutdownDirect3D();
            ZrD3D9ResetHooks();
        }
        EnMeshDrawingTest::TearDown();
    }

    // Rain.esf under a root with a camera 42 m south of the centre spot (2 m outside the cloud) at half the cloud's height,
    // looking north with a wide view, after 5 s of updates at 30 a second.
    void LoadRain()
    {
        std::ifstream in(std::string(BTV_GAMEDATA_DIR) + "/Effects/Weather/Rain.esf", std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<u8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(EnLoadObjects(m_kStream, bytes)) << m_kStream.GetLastErrorMessage();
        auto* pkRain = EnDynamicCast<EnNode>(m_kStream.GetObjectAt(0));
        ASSERT_NE(pkRain, nullptr);
        for (u32 i = 0; i < pkRain->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkRain->GetAt(i)))
                m_spSystem = pk;
        ASSERT_NE(m_spSystem, nullptr);
        m_spRoot = new EnNode;
        m_spRoot->AttachChild(pkRain);
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(EnPoint3(0.0f, -42.0f, 12.5f));
        const f32 fDown = 0.0f;
        const EnPoint3 kLook(0.0f, std::cos(fDown), -std::sin(fDown));
        const EnPoint3 kUp(0.0f, std::sin(fDown), std::cos(fDown));
        EnMatrix3 kRotate;
        kRotate.FromColumns(kLook, kUp, EnPoint3(1.0f, 0.0f, 0.0f));
        m_spCamera->SetRotate(kRotate);
        m_spCamera->SetViewFrustum(EnFrustum(-2.0f, 2.0f, 1.125f, -1.125f, 1.0f, 200.0f, false));
        m_spRoot->AttachChild(m_spCamera);
        for (u32 i = 0; i <= 150; ++i)
            m_spRoot->Update(f32(i) / 30.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
    }

    EnPointer<En3DRenderView> View() const
    {
        EnPointer<En3DRenderView> spView(new En3DRenderView(m_spCamera, new EnMeshCullingProcess(nullptr)));
        spView->AppendScene(m_spRoot);
        return spView;
    }

    EnTestParticleScope m_kParticles;
    EnStream m_kStream;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPointer<EnDX9Renderer> m_spRecording;
};

TEST_F(ZrEsfWeatherDrawingTest, TheRainsDropsBrightenTheFrameWhereTheyProjectAndNowhereElse)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    LoadRain();
    ASSERT_FALSE(HasFatalFailure());
    const u32 uLive = m_spSystem->GetNumParticles();
    EXPECT_GE(uLive, 8000u);
    EXPECT_LE(uLive, 10000u);

    EnPointer<EnPixelData> spRain = DrawView(View(), CLEAR, "weather_rain.png");
    ASSERT_NE(spRain.Get(), nullptr);
    // The projection of the last draw is the camera's: the box's corners, then each drop's quad.
    f32 fLeft = 1e9f, fRight = -1e9f, fTop = 1e9f, fBottom = -1e9f;
    for (u32 c = 0; c < 8; ++c) {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(EnPoint3((c & 1) ? HALF_X : -HALF_X, (c & 2) ? HALF_Y : -HALF_Y,
                                                  (c & 4) ? TOP : 0.0f),
                                         fX, fY));
        fLeft = std::min(fLeft, fX), fRight = std::max(fRight, fX);
        fTop = std::min(fTop, fY), fBottom = std::max(fBottom, fY);
    }
    // Pixels a drop's quad may touch (its screen square, one pixel wider each way), and drops per column.
    std::vector<u8> kTouched(WIDTH * HEIGHT, 0);
    std::vector<u32> kColumn(WIDTH, 0);
    u32 uOutside = 0;
    const EnPoint3 kRight(1.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < uLive; ++i) {
        const f32* p = m_spSystem->GetPositions() + 3 * i;
        const f32 r = m_spSystem->GetRadii()[i] * m_spSystem->GetSizes()[i];
        f32 fX = 0.0f, fY = 0.0f, fEX = 0.0f, fEY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(EnPoint3(p[0], p[1], p[2]), fX, fY));
        ASSERT_TRUE(m_kOffscreen.Project(EnPoint3(p[0] + r * kRight.m_fX, p[1], p[2]), fEX, fEY));
        const f32 fHalf = std::fabs(fEX - fX) * 1.2f;
        if (fX - fHalf < fLeft || fX + fHalf > fRight || fY - fHalf < fTop || fY + fHalf > fBottom) {
            if (++uOutside <= 5)
                ADD_FAILURE() << "drop " << i << " at " << p[0] << " " << p[1] << " " << p[2] << " projects to "
                              << fX << ", " << fY << " outside the box's projection";
        }
        const i32 x0 = i32(std::floor(fX - fHalf)) - 1, x1 = i32(std::ceil(fX + fHalf)) + 1;
        const i32 y0 = i32(std::floor(fY - fHalf)) - 1, y1 = i32(std::ceil(fY + fHalf)) + 1;
        for (i32 y = std::max(y0, 0); y <= std::min(y1, i32(HEIGHT) - 1); ++y)
            for (i32 x = std::max(x0, 0); x <= std::min(x1, i32(WIDTH) - 1); ++x)
                kTouched[u32(y) * WIDTH + u32(x)] = 1;
        // The columns the quad covers, where it is on the screen.
        if (fY + fHalf >= 0.0f && fY - fHalf < f32(HEIGHT))
            for (i32 x = std::max(i32(std::floor(fX - fHalf)), 0); x <= std::min(i32(fX + fHalf), i32(WIDTH) - 1);
                 ++x)
                ++kColumn[u32(x)];
    }
    EXPECT_EQ(uOutside, 0u);

    // The same frame with the rain switched off.
    m_spSystem->SetAppCulled(true);
    EnPointer<EnPixelData> spDry = DrawView(View(), CLEAR, "weather_rain_off.png");
    m_spSystem->SetAppCulled(false);
    ASSERT_NE(spDry.Get(), nullptr);

    // The column where the most drops project (20 or more) holds a brighter pixel.
    const u32 uColumn = u32(std::max_element(kColumn.begin(), kColumn.end()) - kColumn.begin());
    ASSERT_GE(kColumn[uColumn], 20u) << "no column with 20 drops";
    bool bBrighter = false;
    for (u32 y = 0; y < HEIGHT && !bBrighter; ++y) {
        u32 uWet = 0, uDry = 0;
        for (u32 c = 0; c < 3; ++c) {
            uWet += m_kOffscreen.Channel(spRain, uColumn, y, c);
            uDry += m_kOffscreen.Channel(spDry, uColumn, y, c);
        }
        bBrighter = uWet > uDry;
    }
    EXPECT_TRUE(bBrighter) << "column " << uColumn << " with " << kColumn[uColumn] << " drops";

    // Everywhere no drop projects, the two frames agree within 1/255.
    u32 uDiffering = 0, uUntouched = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x) {
            if (kTouched[y * WIDTH + x])
                continue;
            ++uUntouched;
            for (u32 c = 0; c < 3; ++c)
                if (std::abs(i32(m_kOffscreen.Channel(spRain, x, y, c)) - i32(m_kOffscreen.Channel(spDry, x, y, c))) >
                    1) {
                    if (++uDiffering <= 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << " differs";
                    break;
                }
        }
    EXPECT_EQ(uDiffering, 0u);
    EXPECT_GT(uUntouched, WIDTH * HEIGHT / 4) << "most of the frame sees no drop";
}

TEST_F(ZrEsfWeatherDrawingTest, TheRecordingDeviceDrawsTheRainsQuadsAsOneDraw)
{
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = WIDTH;
    p.m_uHeight = HEIGHT;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    m_spRecording = EnDX9Renderer::Create(p);
    ASSERT_NE(m_spRecording.Get(), nullptr);
    LoadRain();
    ASSERT_FALSE(HasFatalFailure());
    const u32 uLive = m_spSystem->GetNumParticles();
    ASSERT_GE(uLive, 8000u);
    EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
    spClick->AppendView(View());
    spClick->SetClearMode(EnRenderer::CLEAR_ALL);
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(spClick);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    ZrD3D9ClearCalls(m_spRecording->GetD3DDevice());
    spFrame->Draw();
    spFrame->Display();
    std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
    kCalls.resize(ZrD3D9GetCalls(m_spRecording->GetD3DDevice(), kCalls.data(), u32(kCalls.size())));
    std::erase_if(kCalls, [](const ZrD3D9CallRecord& r) { return r.m_eCall != ZR_D3D9_CALL_DRAW; });
    ASSERT_EQ(kCalls.size(), 1u) << "every drop in one draw";
    EXPECT_EQ(kCalls[0].m_uA, u32(D3DPT_TRIANGLELIST));
    // Two triangles a drop; the last update's 100 births join the quads at the next update.
    EXPECT_LE(kCalls[0].m_uB, 2 * uLive);
    EXPECT_GE(kCalls[0].m_uB, 2 * (uLive - 100));
    EXPECT_EQ(kCalls[0].m_uB % 2, 0u);
}
} // namespace
