// Welcome video end to end on the OpenGL device (offscreen): the generated welcome plays through the player's steps
// and texture updates into a dynamic texture of the device, which is drawn to the screen; at 1 s each colour bar's
// centre shows the RGB its flat Y'CbCr converts to, the sound fed to the dynamic sound carries the tone at its
// frequency, and the video ends finished. Then the same welcome heard through OpenAL Soft's wave writer.
#include "media/video/ZrVideoOggPlayer.h"

#include "app/ZrDynamicTexture.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9SourceTextureData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "media/audio/ZrAudioDynamicSound.h"
#include "media/audio/ZrAudioModule.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrWaveCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The welcome's bars as the tool writes them.
constexpr u8 BARS[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                           {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};

struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};

void DrawFullScreen(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, float w, float h)
{
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                  {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                  {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                  {w - 0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

// The analogue relation the converter's tables hold, clamped to the byte.
i32 Channel(f64 value)
{
    const f64 v = std::floor(value);
    return v < 0.0 ? 0 : v > 255.0 ? 255 : static_cast<i32>(v);
}
} // namespace

TEST(VideoWelcomeTest, TheWelcomePlaysIntoATextureOnTheOpenGLDeviceWithItsTone)
{
    ZrStartSceneForTests();
    ZrTestStartSceneFramework();
    EnTestEngineScope engine;
    ZrAudioTestClock clock;
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &clock));
    ZrD3D9ResetHooks();
    EnDX9Renderer::ShutdownDirect3D();
    EnFrameSDM::Init();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
    ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
    ZrPlatformWindow* window = ZrPlatformCreateWindow("welcome", 0, 0, 320, 240);
    ZrPlatformSetOpenGLWindows(false);
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
    ASSERT_NE(window, nullptr);
    EnDX9Renderer::CreationParameters parameters;
    parameters.m_uWidth = 320;
    parameters.m_uHeight = 240;
    parameters.m_pkDeviceWindow = window;
    parameters.m_pkFocusWindow = window;
    parameters.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> renderer(EnDX9Renderer::Create(parameters));
    ASSERT_TRUE(renderer);

    {
        ZrVideoOggPlayer player;
        ZrString16 text;
        text.FromUtf8(BTV_GAMEDATA_BUILD_DIR "/Videos/welcome.ogv");
        ASSERT_TRUE(player.Open(ZrPath(text)));
        EXPECT_EQ(player.GetVideoInfo().m_uWidth, 320u);
        EXPECT_EQ(player.GetVideoInfo().m_uHeight, 240u);
        EXPECT_FLOAT_EQ(player.GetDuration(), 2.0f);
        ASSERT_NE(player.GetSound(), nullptr);
        auto* data = dynamic_cast<EnDX9TextureDataBase*>(player.GetTexture()->GetRendererData());
        ASSERT_TRUE(data && data->GetD3DTexture());
        player.EnableAudio();
        player.Play();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(1.0f / 24.0f);
        // One second of ticks; the sound's clock runs with them.
        for (u32 tick = 0; tick < 24; ++tick) {
            clock.m_dNow += 1.0 / 24.0;
            player.Update(context);
            player.UpdateTexture();
        }
        EXPECT_NEAR(player.GetClock(), 23.0f / 24.0f, 1.5f / 24.0f);
        EXPECT_GE(player.GetLastUploaded(), 12);

        renderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(renderer->BeginFrame());
        ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(),
                                                          EnRenderer::CLEAR_ALL));
        DrawFullScreen(renderer->GetD3DDevice(), data->GetD3DTexture(), 320.0f, 240.0f);
        EnPointer<EnPixelData> shot(renderer->TakeScreenShot(nullptr, nullptr));
        ASSERT_TRUE(shot);
        auto screen = [&](u32 x, u32 y, u32 c) { return i32(shot->GetPixels()[(y * 320 + x) * 4 + (2 - c)]); };
        for (u32 k = 0; k < 8; ++k) {
            const f64 y = BARS[k][0], u = BARS[k][1] - 128.0, v = BARS[k][2] - 128.0;
            const i32 expected[3] = {Channel(y + 1.1398 * v), Channel(y - 0.3946 * u - 0.5806 * v),
                                     Channel(y + 2.0321 * u)};
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(screen(40 * k + 20, 120, c), expected[c], 8) << "bar " << k << " channel " << c;
        }
        // Not a black frame: the white bar is bright, the last one dark.
        EXPECT_GT(screen(20, 120, 0), 200);
        EXPECT_LT(screen(300, 120, 1), 40);
        const std::string shotPath = std::string(BTV_VIDEO_DIR) + "/welcome_1s.png";
        EXPECT_TRUE(renderer->SaveScreenShot(shotPath.c_str(), 1));
        ASSERT_TRUE(renderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(renderer->EndFrame());

        // The tone: zero crossings of what the player fed to the sound (its ring holds 3 s).
        ZrAudioDynamicSound* sound = player.GetSound();
        const u64 written = player.GetAudioSamplesWritten();
        ASSERT_GT(written, 22050u);
        f32* samples = nullptr;
        u32 frames = 0;
        ASSERT_TRUE(sound->Lock(0, static_cast<u32>(written), &samples, &frames));
        ASSERT_EQ(frames, written);
        u32 crossings = 0;
        for (u32 i = 1; i < frames; ++i)
            crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
        sound->Unlock();
        const f64 frequency = crossings / 2.0 / (static_cast<f64>(frames) / 22050.0);
        EXPECT_NEAR(frequency, 440.0, 440.0 * 0.02);

        // Played out: the finished bit.
        for (u32 tick = 0; tick < 60 && !player.IsFinished(); ++tick) {
            clock.m_dNow += 1.0 / 24.0;
            player.Update(context);
            player.UpdateTexture();
        }
        EXPECT_TRUE(player.IsFinished());
    }
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9ResetHooks();
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
    ZrStopAudioForTests();
}

//-----------------------------------------------------------------------------
// The welcome heard through OpenAL Soft's wave writer
//-----------------------------------------------------------------------------

namespace
{
// OpenAL Soft reads its configuration once per process: the playing runs in a fresh run of this binary.
const char* const kVideoWaveChild = "BTV_TEST_VIDEO_WAVE_CHILD";
} // namespace

// The welcome's sound reaches the device through the dynamic sound's streaming source: one burst as long as the
// video, carrying the 440 Hz tone (zero crossings within 2%); the picture keeps up with the device's clock.
TEST(VideoWelcomeTest, TheWelcomesToneReachesTheDeviceAtItsFrequency)
{
    if (std::getenv(kVideoWaveChild)) {
        ZrStartSceneForTests();
        ZrTestStartSceneFramework();
        EnTestEngineScope engine;
        EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(64, 64));
        ZrSound::TestHooks::ClearDrivers();
        ZrSetAudioFolderForTests(BTV_AUDIO_DIR);
        ZrLibraryModule::Start(ZrAudioModule::Get());
        ZrDesignerEventManager::CreateInstance();
        ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
        ASSERT_TRUE(audio->Initialize(-1, ZrDesignerEventManager::SPEAKER_MODE_STEREO));
        i32 output = 0;
        audio->GetLowLevelSystem()->getOutput(&output);
        ASSERT_EQ(output, ZrSound::OUTPUT_OPENAL);
        {
            ZrVideoOggPlayer player;
            ZrString16 text;
            text.FromUtf8(BTV_GAMEDATA_BUILD_DIR "/Videos/welcome.ogv");
            ASSERT_TRUE(player.Open(ZrPath(text)));
            player.EnableAudio();
            player.Play();
            ZrUpdateContext context;
            const auto start = std::chrono::steady_clock::now();
            f64 last = 0.0;
            // Real time, as the writer mixes; a loaded machine sleeps longer than asked.
            for (f64 passed = 0.0; passed < 4.0 && !player.IsFinished();) {
                usleep(10000);
                passed = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
                context.SetUpdateTimeDelta(static_cast<f32>(passed - last));
                context.SetUpdateTime(static_cast<f32>(passed));
                last = passed;
                player.Update(context);
                player.UpdateTexture();
                audio->Update(context);
            }
            EXPECT_TRUE(player.IsFinished());
            EXPECT_FALSE(player.GetFlags() & ZrVideoOggPlayer::FLAG_AUDIO_CLOCK_ABANDONED);
            EXPECT_GE(player.GetLastUploaded(), 30);
        }
        // Closing the device completes the file.
        audio->Shutdown();
        return;
    }
    char folderName[] = "/tmp/btv_video_wave_XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    const std::string wave = folder + "/welcome.wav";
    const std::string config = ZrWriteWaveWriterConfig(folder, wave);
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    i32 exitCode = -1;
    f64 cpu = 0.0;
    ASSERT_TRUE(ZrPlatformRunProcess(
        {"/proc/self/exe", std::string("--gtest_filter=") + self->test_suite_name() + "." + self->name()}, nullptr,
        {"ALSOFT_CONF=" + config, std::string(kVideoWaveChild) + "=1"}, (folder + "/child.txt").c_str(), &exitCode,
        &cpu));
    ASSERT_EQ(exitCode, 0) << ZrTestReadFileBytes(folder + "/child.txt");
    ZrWaveCapture capture;
    ASSERT_TRUE(ZrReadFloatWave(wave, capture));
    ASSERT_EQ(capture.m_uChannels, 2u);
    ASSERT_GT(capture.m_uRate, 0u);
    const std::vector<ZrWaveBurst> bursts = ZrFindWaveBursts(capture, 0.01f, 0.2);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].m_dEnd - bursts[0].m_dStart, 2.0, 0.15)
        << bursts[0].m_dStart << " " << bursts[0].m_dEnd << " of " << capture.m_kSamples.size() / 2.0 / capture.m_uRate;
    EXPECT_GT(bursts[0].m_fPeak, 0.2f);
    // Zero crossings of the left channel inside the burst, its edges left out.
    const size_t first = static_cast<size_t>((bursts[0].m_dStart + 0.1) * capture.m_uRate);
    const size_t last = static_cast<size_t>((bursts[0].m_dEnd - 0.1) * capture.m_uRate);
    ASSERT_GT(last, first);
    u32 crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
        crossings += (capture.m_kSamples[(i - 1) * 2] < 0.0f) != (capture.m_kSamples[i * 2] < 0.0f);
    const f64 frequency = crossings / 2.0 / (static_cast<f64>(last - first) / capture.m_uRate);
    EXPECT_NEAR(frequency, 440.0, 440.0 * 0.02);
    std::filesystem::remove_all(folder);
}
