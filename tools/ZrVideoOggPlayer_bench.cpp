// ZrVideoOggPlayer_bench: the welcome video played through the player's step (its Theora frames decoded and each
// 4:2:0 picture converted into a 32-bit buffer, its sound decoded half a second ahead), against libtheora decoding
// the same packets (packet in, Y'CbCr out) without conversion. Bar: the step at most 1.5 times the reference. The
// sound's clock runs on a hand-moved clock, one tick of 1/24 s per step read mid-frame, so both rows decode all 48
// frames. Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=VideoOgg.
#include "engine/frame/EnRecordingRenderer.h"
#include "media/video/ZrVideoOggPlayer.h"
#include "platform/video/ZrVideoOggDecoder.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string& WelcomeFile()
{
    static const std::string s_strFile = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Videos/welcome.ogv";
    return s_strFile;
}

ZrAudioTestClock& Clock()
{
    static ZrAudioTestClock s_kClock;
    return s_kClock;
}

void Start()
{
    static bool s_bStarted = [] {
        ZrStartSceneForTests();
        static EnTestEngineScope s_kEngine;
        // Video sound needs only the manager's dynamic sounds: no project is loaded.
        ZrStartAudioForTests(BTV_BENCH_SCRATCH_DIR, &Clock());
        EnRecordingRenderer* renderer = new EnRecordingRenderer(64, 64);
        renderer->IncRefCount();
        return true;
    }();
    (void)s_bStarted;
}

void BM_VideoOggPlayerStep(benchmark::State& state)
{
    Start();
    ZrString16 text;
    text.FromUtf8(WelcomeFile().c_str());
    const ZrPath path(text);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f / 24.0f);
    i64 frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<ZrVideoOggPlayer>();
        if (!player->Open(path)) {
            state.SkipWithError("the welcome video does not open");
            return;
        }
        player->Play();
        state.ResumeTiming();
        // The sound starts at the first step's end; its clock then runs half a frame ahead, so each step reads it
        // mid-frame. Read on the frame boundaries, a position of whole samples (1837.5 a step at 44.1 kHz) falls a
        // sample short of a boundary at some steps and on it at others, and the frame due there is passed over
        // (36 to 47 frames, set by the clock's absolute value).
        i32 step = 0;
        while (!player->IsFinished()) {
            Clock().m_dNow += step++ == 1 ? 1.5 / 24.0 : 1.0 / 24.0;
            player->Update(context);
        }
        frames += player->GetFrameCounter();
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<f64>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VideoOggPlayerStep)->Unit(benchmark::kMillisecond);

// The reference: the same file's Theora packets through the decoder alone, the pictures taken but not converted.
void BM_VideoOggTheoraDecodeReference(benchmark::State& state)
{
    Start();
    std::ifstream in(WelcomeFile(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        state.SkipWithError("no welcome video");
        return;
    }
    i64 frames = 0;
    u64 checksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto decoder = std::make_unique<ZrVideoOggDecoder>();
        decoder->InitTheoraInfo();
        decoder->InitVorbisInfo();
        decoder->InitSync();
        u8* buffer = decoder->SyncBuffer(static_cast<u32>(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        decoder->SyncWrote(static_cast<u32>(bytes.size()));
        bool theora = false;
        while (decoder->SyncPageOut() > 0) {
            if (!decoder->PageIsBos()) {
                decoder->FeedPage(false, theora);
                break;
            }
            theora |= decoder->ProbeStream(!theora, false) == ZrVideoOggDecoder::PROBE_THEORA;
        }
        for (;;) {
            const ZrVideoOggDecoder::EHeader step = decoder->TheoraHeaderStep();
            if (step == ZrVideoOggDecoder::HEADER_DONE || step == ZrVideoOggDecoder::HEADER_CORRUPT)
                break;
            if (step == ZrVideoOggDecoder::HEADER_NO_PACKET) {
                if (decoder->SyncPageOut() <= 0)
                    break;
                decoder->FeedPage(false, true);
            }
        }
        if (!theora || !decoder->AllocTheoraDecoder()) {
            state.SkipWithError("the welcome video has no picture");
            return;
        }
        state.ResumeTiming();
        for (;;) {
            const i32 result = decoder->TheoraPacketOut();
            if (result < 0)
                continue;
            if (result == 0) {
                const i32 page = decoder->SyncPageOut();
                if (page < 0)
                    continue;
                if (page == 0)
                    break;
                decoder->FeedPage(false, true);
                continue;
            }
            if (decoder->DecodeTheoraPacket() < 0)
                continue;
            ZrVideoOggDecoder::Plane planes[3];
            if (decoder->GetPicture(planes)) {
                checksum += planes[0].m_pData[0];
                ++frames;
            }
        }
        state.PauseTiming();
        decoder.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["frames"] = benchmark::Counter(static_cast<f64>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VideoOggTheoraDecodeReference)->Unit(benchmark::kMillisecond);
} // namespace
