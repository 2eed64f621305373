// ZrPhysicsScene benchmark (by hand): one second of match physics in the generated stadium (a struck ball flying and
// bouncing, 22 kinematic player capsules running, 60 Simulate and FetchResults calls) against its real-time slot of
// one second. The counter "TimesRealTime" should stay at 100 or above.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
ZrRefPtr<ZrPhysXStream> LoadGenerated(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_BUILD_DIR "/Physics/") + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    if (!root || !stream->Load(root.Get()))
        return nullptr;
    return stream;
}

void MatchPhysicsSecond(benchmark::State& state)
{
    ZrStartObjectModelForTests();
    ZrPhysicsModule::RegisterClasses();
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    if (!ZrPhysicsManager::Create()) {
        state.SkipWithError("no physics manager");
        return;
    }
    {
        ZrRefPtr<ZrPhysXStream> parameters = LoadGenerated("Parameters.xml");
        ZrRefPtr<ZrPhysXStream> stadium = LoadGenerated("StadiumPhysics.xml");
        ZrRefPtr<ZrPhysXStream> ballFile = LoadGenerated("BallPhysics.xml");
        ZrRefPtr<ZrPhysXStream> playerFile = LoadGenerated("PlayerPhysics.xml");
        if (!parameters || !stadium || !ballFile || !playerFile) {
            state.SkipWithError("the generated physics files do not load");
            ZrPhysicsManager::Destroy();
            return;
        }
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        ZrRefPtr<ZrPhysicsScene> scene =
            ZrPhysicsScene::Create(stadium->FindScene(ZrString8("StadiumPhysics")), true);
        ZrRefPtr<ZrPhysicsActor> ball = ZrPhysicsActor::CreateFromStream(
            ZrPhysicsActor::GetStaticRtti(), ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        ZrPhysXStreamActor* streamPlayer = playerFile->FindScene(ZrString8("Player"))->FindActor(ZrString8("Player"));
        std::vector<ZrRefPtr<ZrPhysicsActor>> players;
        bool attached = scene && ball && scene->AttachPhysicsObject(ball.Get());
        for (u32 i = 0; attached && i < 22; ++i) {
            players.push_back(ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(), streamPlayer));
            players.back()->SetTranslation(ZrVec3(-40.0f + 4.0f * f32(i % 11), i < 11 ? -10.0f : 10.0f, 0.9f));
            attached = scene->AttachPhysicsObject(players.back().Get());
        }
        if (!attached) {
            state.SkipWithError("the match scene cannot be made");
            scene = nullptr;
            ZrPhysicsManager::Destroy();
            return;
        }
        u32 frame = 0;
        for (auto _ : state) {
            // A struck ball each second, from the centre spot.
            ball->SetTranslation(ZrVec3(0.0f, 0.0f, 0.126f));
            ball->SetLinearVelocity(ZrVec3(24.0f, 6.0f, 9.0f));
            ball->SetAngularVelocity(ZrVec3(0.0f, -20.0f, 4.0f));
            for (u32 step = 0; step < 60; ++step, ++frame) {
                // The players run on circles of their own at about 6 m/s.
                for (u32 i = 0; i < players.size(); ++i) {
                    const f32 angle = 0.1f * f32(frame) + 0.3f * f32(i);
                    players[i]->SetTranslation(ZrVec3(-40.0f + 4.0f * f32(i % 11) + 6.0f * std::cos(angle),
                                                      (i < 11 ? -10.0f : 10.0f) + 6.0f * std::sin(angle), 0.9f));
                }
                scene->Simulate(1.0f / 60.0f);
                scene->FetchResults();
            }
            benchmark::DoNotOptimize(ball->GetTranslation());
        }
        // The slot of one second against the time one second of physics took.
        state.counters["TimesRealTime"] =
            benchmark::Counter(f64(state.iterations()), benchmark::Counter::kIsRate);
        scene->Deinitialize();
    }
    ZrPhysicsManager::Destroy();
}
BENCHMARK(MatchPhysicsSecond)->Unit(benchmark::kMillisecond);
} // namespace
