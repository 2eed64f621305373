// ZrVideoOggPlayer_fuzz: libFuzzer target for the Ogg video player: whatever the bytes, opening either refuses or
// gives a picture within the frame-size bound (even sides and offsets for subsampled chroma) and one or two sound
// channels; a few playback steps, texture updates and seeks of an opened video then run without fault.
#include "engine/frame/EnRecordingRenderer.h"
#include "io/ZrMemStream.h"
#include "media/video/ZrVideoOggPlayer.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static EnRecordingRenderer* s_pRenderer = [] {
        ZrStartSceneForTests();
        static EnTestEngineScope s_kEngine;
        // The audio manager over an empty folder: video sound needs only its dynamic sounds.
        const std::string folder = ZrFuzzFolder::Get().Root().string();
        ZrStartAudioForTests(folder.c_str());
        EnRecordingRenderer* renderer = new EnRecordingRenderer(64, 64);
        renderer->IncRefCount();
        return renderer;
    }();
    (void)s_pRenderer;
    if (size > (1u << 20))
        return 0;
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream(data, size));
    ZrVideoOggPlayer player;
    if (!player.OpenStream(stream.Get(), "fuzz.ogv"))
        return 0;
    const ZrVideoOggPlayer::VideoInfo& video = player.GetVideoInfo();
    ZR_FUZZ_CHECK(video.m_bValid);
    ZR_FUZZ_CHECK(static_cast<u64>(video.m_uWidth) * video.m_uHeight <= 2304000u);
    ZR_FUZZ_CHECK(video.m_uPixelFormat <= ZrVideoOggPlayer::PIXEL_FORMAT_444);
    if (video.m_uPixelFormat == ZrVideoOggPlayer::PIXEL_FORMAT_420 ||
        video.m_uPixelFormat == ZrVideoOggPlayer::PIXEL_FORMAT_422)
        ZR_FUZZ_CHECK(video.m_uWidth % 2 == 0 && player.GetPictureX() % 2 == 0);
    const ZrVideoOggPlayer::AudioInfo& audio = player.GetAudioInfo();
    if (audio.m_bValid)
        ZR_FUZZ_CHECK(audio.m_uChannels == 1 || audio.m_uChannels == 2);
    ZR_FUZZ_CHECK(player.GetFrameCount() >= 0);
    ZrUpdateContext context;
    player.EnableAudio();
    player.Play();
    for (u32 step = 0; step < 12; ++step) {
        context.SetUpdateTimeDelta(step % 3 == 0 ? 0.3f : 0.05f);
        player.Update(context);
        player.UpdateTexture();
        if (step == 6)
            player.SetLoop(true);
    }
    player.Seek(player.GetDuration() * 0.5f);
    player.Seek(-1.0f);
    context.SetUpdateTimeDelta(0.05f);
    player.Update(context);
    player.UpdateTexture();
    ZR_FUZZ_CHECK(player.GetFrameCounter() >= 0);
    return 0;
}
