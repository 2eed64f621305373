// Ball kicks benchmark, headless on the generated stadium: 200 kicks (shots, lofted and ground passes), each with
// its whole flight simulated in the simulator's world and played back at 25 updates a second until the ball is
// free, against the reference of the same 200 start states flown free in the match world only, stepped at the same
// step with the same forces until the ball sleeps. Bar: at most 2.5 times the reference. The counter "ms_per_kick"
// gives one kick's simulation against the 40 ms of one update slot.
#include "platform/ZrTypes.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySettings.h"
#include "match/ZrBallTrajectorySimulator.h"
#include "match/ZrPitchUtility.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr u32 KICKS = 200;
constexpr f32 STEP = 1.0f / 60.0f;

struct Kick
{
    ZrVec3 m_kStart, m_kVelocity, m_kSpin;
};

// Shots at the west goal, lofted passes and ground passes, from a fixed generator.
std::vector<Kick> MakeKicks()
{
    std::vector<Kick> kicks;
    u32 seed = 2024u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return f32(seed >> 8) / f32(1u << 24);
    };
    for (u32 i = 0; i < KICKS; ++i) {
        Kick kick;
        kick.m_kStart = ZrVec3(-40.0f + next() * 60.0f, -30.0f + next() * 60.0f, 0.126f);
        const f32 angle = next() * 6.2831853f;
        switch (i % 3) {
        case 0: {
            const f32 dx = -52.5f - kick.m_kStart.m_fX, dy = (next() - 0.5f) * 6.0f - kick.m_kStart.m_fY;
            const f32 length = std::sqrt(dx * dx + dy * dy);
            const f32 speed = 25.0f + next() * 10.0f;
            kick.m_kVelocity = ZrVec3(dx / length * speed, dy / length * speed, 2.0f + next() * 3.0f);
            kick.m_kSpin = ZrVec3(0.0f, 0.0f, (next() - 0.5f) * 1.0f);
            break;
        }
        case 1:
            kick.m_kVelocity = ZrVec3(std::cos(angle) * 14.0f, std::sin(angle) * 14.0f, 12.0f);
            kick.m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
            break;
        default:
            kick.m_kVelocity = ZrVec3(std::cos(angle) * (8.0f + next() * 7.0f),
                                      std::sin(angle) * (8.0f + next() * 7.0f), 0.0f);
            kick.m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
            break;
        }
        kicks.push_back(kick);
    }
    return kicks;
}

// The match world of the stadium, every actor tagged for the simulator, and the ball entity over its body.
struct Match
{
    Match()
    {
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrPhysicsModule::RegisterClasses();
        ZrPhysicsManager::Create();
        const std::string folder = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Physics";
        ZrRefPtr<ZrPhysXStream> parameters = ZrLoadPhysicsTestFile(folder.c_str(), "Parameters.xml");
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        m_spStadium = ZrLoadPhysicsTestFile(folder.c_str(), "StadiumPhysics.xml");
        m_spBallFile = ZrLoadPhysicsTestFile(folder.c_str(), "BallPhysics.xml");
        m_spScene = ZrPhysicsScene::Create(m_spStadium->FindScene(ZrString8("StadiumPhysics")), true);
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("AddToBigPitchTrajSim"));
        for (u32 i = 0; i < m_spScene->GetPhysicsObjectCount(); ++i)
            m_spScene->GetPhysicsObject(i)->SetTags(tags);
        ZrRefPtr<ZrPhysicsActor> made = ZrPhysicsActor::CreateFromStream(
            ZrBallPhysicsActor::GetStaticRtti(), m_spBallFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        m_pActor = static_cast<ZrBallPhysicsActor*>(made.Get());
        m_pActor->SetAirDensity(1.2f);
        m_pActor->SetDragCoefficient(0.25f);
        m_pActor->SetRollFrictionCoefficient(0.3f);
        m_spScene->AttachPhysicsObject(m_pActor);
        ZrPitchInfo pitch;
        const std::string text = "<pitch name=\"BigPitch\" physics_scene=\"StadiumPhysics\" center_x=\"0\" "
                                 "center_y=\"0\" center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40.32\" "
                                 "box_length=\"16.5\" six_yards_box_width=\"18.32\" six_yards_box_length=\"5.5\" "
                                 "goal_width=\"7.32\" goal_length=\"2\" goal_high=\"2.44\" "
                                 "center_circle_radius=\"9.15\"/>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        m_bReady = node && ZrPitchUtility::ParsePitch(node.Get(), pitch);
        m_kActivity = new ZrActivity();
        m_kBall = new ZrBallEntity();
        m_kBall->SetName(ZrString8("Ball"));
        m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        m_kActivity->AttachEntity(m_kBall.Get(), g_uPriorityBallFree);
        m_kBall->SetTrajectorySceneTag(ZrLabel8("AddToBigPitchTrajSim"));
        m_bReady = m_bReady && m_kBall->ActivatePhysics(m_pActor, pitch);
        m_kKicks = MakeKicks();
    }
    void Update()
    {
        m_fTime += 0.04f;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kBall->OnUpdate(m_kContext);
    }

    ZrRefPtr<ZrPhysXStream> m_spStadium, m_spBallFile;
    ZrRefPtr<ZrPhysicsScene> m_spScene;
    ZrBallPhysicsActor* m_pActor = nullptr;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrUpdateContext m_kContext;
    std::vector<Kick> m_kKicks;
    f32 m_fTime = 1.0f;
    bool m_bReady = false;
};

Match& Shared()
{
    static Match s_kMatch;
    return s_kMatch;
}

void BM_KicksSimulatedAndPlayedBack(benchmark::State& state)
{
    Match& match = Shared();
    if (!match.m_bReady) {
        state.SkipWithError("no match world");
        return;
    }
    f64 simulated = 0.0;
    u64 kicks = 0;
    for (auto _ : state) {
        for (const Kick& kick : match.m_kKicks) {
            match.m_kBall->Teleport(kick.m_kStart);
            match.Update();
            const auto before = std::chrono::steady_clock::now();
            match.m_kBall->KickTo(kick.m_kVelocity, ZrVec3(0.0f, 0.0f, 0.0f), kick.m_kSpin, 1.0f, false, false, true,
                                  false);
            simulated += std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - before).count();
            ++kicks;
            while (match.m_kBall->GetState() == ZrBallEntity::STATE_KICKED)
                match.Update();
        }
    }
    state.counters["ms_per_kick"] = kicks ? simulated / f64(kicks) : 0.0;
    state.counters["update_slot_ms"] = 40.0;
}
BENCHMARK(BM_KicksSimulatedAndPlayedBack)->Unit(benchmark::kMillisecond);

// The reference: the same start states flown by the match world's own ball with the same per-step forces.
void BM_FreeFlightsInTheMatchWorld(benchmark::State& state)
{
    Match& match = Shared();
    if (!match.m_bReady) {
        state.SkipWithError("no match world");
        return;
    }
    match.m_kBall->Teleport(ZrVec3(0.0f, 0.0f, 0.126f));
    match.Update();
    ZrBallPhysicsActor* ball = match.m_pActor;
    ball->EnableAirFriction(true);
    ball->EnableRollFriction(true);
    match.m_spScene->SetUpdateTimings(STEP, 8, true);
    // As the simulator's copy: the rolling resistance from the scene's reports (the ball's delegate), the stand-in
    // only where the scene reports nothing.
    const bool reported = match.m_kBall->AreContactsReported();
    const u32 limit = u32(g_fBallTrajectorySimulatorMaxSimulationTime / STEP);
    for (auto _ : state) {
        for (const Kick& kick : match.m_kKicks) {
            ball->SetRotation(ZrMat3::IDENTITY);
            ball->SetTranslation(kick.m_kStart);
            ball->SetLinearVelocity(kick.m_kVelocity);
            ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
            ball->WakeUp(0.4f);
            for (u32 step = 0; step < limit && !ball->IsSleeping(); ++step) {
                ball->ApplyAirFriction();
                ball->ApplySpin(kick.m_kSpin);
                if (!reported)
                    ZrBallTrajectorySimulator::ApplyGroundTouch(ball, match.m_spScene.Get());
                match.m_spScene->Simulate(STEP);
                match.m_spScene->FetchResults();
            }
            benchmark::DoNotOptimize(ball->GetTranslation());
        }
    }
}
BENCHMARK(BM_FreeFlightsInTheMatchWorld)->Unit(benchmark::kMillisecond);
} // namespace
