// ZrDesignerEventManager_bench: one audio update on the no-sound output with 100 instances playing and 300 players
// following moving owners with hearing distances and an attached parameter (100 of them play; 200 loops wait out of
// range), against a plain-array loop doing the same per-player arithmetic (velocity, squared distance to the
// listener, one store). The counter "update_vs_plain" is the ratio of the two in one run; the goal is at most 4.
#include "app/ZrCamera.h"
#include "engine/main/EnAVObject.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
constexpr u32 PLAYERS = 300;
constexpr u32 PLAYING = 100;

struct PlainPlayer
{
    f32 m_afPosition[3];
    f32 m_afLast[3];
    f32 m_afVelocity[3];
    f32 m_fLastTime;
    f32 m_fHearingSquared;
    bool m_bInRange;
};

void MoveTo(ZrSceneObject* object, f32 x, f32 y)
{
    ZrSceneGraphNode* node = object->GetSceneGraphRoot();
    node->SetLocalTranslation(ZrVec3(x, y, 0.0f));
    node->GetEngineObject()->UpdateWorldData();
}

void BM_AudioUpdateAgainstPlainLoop(benchmark::State& state)
{
    ZrStartSceneForTests();
    static ZrAudioTestClock s_kClock;
    s_kClock.m_dNow = 1.0;
    if (!ZrStartAudioForTests(BTV_GAMEDATA_BUILD_DIR "/Audio/FMOD", &s_kClock)) {
        state.SkipWithError("no audio manager");
        return;
    }
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ZrDesignerEventProject* project = audio->GetProject(ZrConstString8("Test"));
    ZrDesignerEvent* param = project ? project->GetEvent(ZrConstString8("G\\Sub"), ZrConstString8("param")) : nullptr;
    ZrDesignerEvent* loop = project ? project->GetEvent(ZrConstString8("G\\Sub"), ZrConstString8("loop")) : nullptr;
    if (!param || !loop) {
        state.SkipWithError("no test project");
        return;
    }
    ZrRefPtr<ZrCamera> listener(new ZrCamera());
    audio->SetListenerCamera(listener.Get());
    static f32 s_fRpm = 5.0f;
    ZrAttachedParameterConfig rpm;
    rpm.m_strName = ZrString8("rpm");
    rpm.m_pValueSource = &s_fRpm;
    std::vector<ZrRefPtr<ZrSceneObject>> owners;
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> players;
    for (u32 i = 0; i < PLAYERS; ++i) {
        ZrRefPtr<ZrSceneObject> owner(new ZrSceneObject());
        owner->SetSceneGraph(new ZrSceneGraph());
        // The playing ones stand near the listener, the waiting loops far from it.
        MoveTo(owner.Get(), f32(i % 10), i < PLAYING ? f32(i / 10) : 1000.0f + f32(i));
        ZrRefPtr<ZrDesignerEventSimplePlayer> player(new ZrDesignerEventSimplePlayer(ZrConstString8("P")));
        player->SetHearingDistance(100.0f);
        player->SetEvent(i < PLAYING ? param : loop);
        player->Follow(owner.Get());
        if (i < PLAYING)
            player->AddAttachedParameter(rpm);
        player->Play();
        owners.push_back(owner);
        players.push_back(player);
    }
    ZrUpdateContext context;
    f32 now = 1.0f;
    auto step = [&] {
        now += 1.0f / 60.0f;
        context.SetUpdateTime(now);
        for (u32 i = 0; i < PLAYERS; i += 7)
            MoveTo(owners[i].Get(), f32(i % 10) + now * 0.01f, i < PLAYING ? f32(i / 10) : 1000.0f + f32(i));
    };
    u32 playing = 0;
    for (const auto& player : players)
        playing += player->IsPlaying() ? 1 : 0;

    std::vector<PlainPlayer> plain(PLAYERS);
    for (u32 i = 0; i < PLAYERS; ++i)
        plain[i] = PlainPlayer{{f32(i % 10), f32(i / 10), 0.0f}, {0, 0, 0}, {0, 0, 0}, 0.0f, 10000.0f, false};
    const f32 listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    f64 audioSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        step();
        auto start = std::chrono::steady_clock::now();
        audio->Update(context);
        auto middle = std::chrono::steady_clock::now();
        for (PlainPlayer& p : plain) {
            const f32 dt = now - p.m_fLastTime;
            const f32 inverse = dt >= 1.1920929e-7f ? 1.0f / dt : 0.0f;
            for (int k = 0; k < 3; ++k) {
                p.m_afVelocity[k] = (p.m_afPosition[k] - p.m_afLast[k]) * inverse;
                p.m_afLast[k] = p.m_afPosition[k];
            }
            p.m_fLastTime = now;
            const f32 dx = listenerPosition[0] - p.m_afPosition[0], dy = listenerPosition[1] - p.m_afPosition[1];
            p.m_bInRange = dx * dx + dy * dy <= p.m_fHearingSquared;
        }
        benchmark::DoNotOptimize(plain.data());
        auto end = std::chrono::steady_clock::now();
        audioSeconds += std::chrono::duration<f64>(middle - start).count();
        plainSeconds += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["playing"] = playing;
    state.counters["update_us"] = audioSeconds / f64(state.iterations()) * 1e6;
    state.counters["plain_us"] = plainSeconds / f64(state.iterations()) * 1e6;
    state.counters["update_vs_plain"] = plainSeconds > 0.0 ? audioSeconds / plainSeconds : 0.0;
    audio->SetListenerCamera(nullptr);
    players.clear();
    ZrStopAudioForTests();
}
BENCHMARK(BM_AudioUpdateAgainstPlainLoop)->Unit(benchmark::kMicrosecond);
} // namespace
