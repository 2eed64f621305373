// ZrMatchCameraManager benchmark (by hand): 100,000 sub-steps of the camera manager with the broadcast controller
// active and the ball moving along a seeded path over the pitch (the manager's update, then the controller's),
// against 100,000 computations of the same camera's look-at and perspective frustum alone at the same ball points.
// The bar: within 5 times (counter "manager_vs_lookat" of the alternating run).
// Run: btv_bench --benchmark_filter=MatchCameraManager
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "engine/main/EnNode.h"
#include "match/ZrMatchActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchCameraController.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace
{
constexpr u32 CAMERA_BENCH_STEPS = 100000;

struct MatchCameraBench
{
    MatchCameraBench()
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrRandomizer::SeedAll();
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 4);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        ZrCamera::SetPerspective(m_kCamera.Get(), 34.5f * 3.14159265f / 180.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kMatch = new ZrMatchActivity();
        m_kLevel->AttachActivity(m_kMatch.Get());
        m_kMatch->SetRunning(true);
        m_kMatch->SetMatchState(4);
        m_kCameras = new ZrMatchCameraManager();
        m_kLevel->AttachComponent(m_kCameras.Get());
        m_kCameras->CreateControllers();
        m_kCameras->SwitchTo(MATCH_CAMERA_BROADCAST, false);
        m_pBroadcast = m_kCameras->GetController(MATCH_CAMERA_BROADCAST);
        EnNode* root = new EnNode;
        root->SetName("Ball");
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root)).Get());
        m_kBall = new ZrEntity();
        m_kBall->SetSceneObject(model.Get());
        if (m_pBroadcast)
            m_pBroadcast->SetTarget(m_kBall->GetSceneObject());
        // A ball rolling about the pitch: seeded points, each held a few sub-steps.
        std::mt19937 random(7);
        std::uniform_real_distribution<f32> along(-52.0f, 52.0f), across(-34.0f, 34.0f);
        for (u32 i = 0; i < CAMERA_BENCH_STEPS / 8; ++i)
            m_vPath.push_back(ZrVec3(along(random), across(random), 0.11f));
        m_kContext.SetUpdateTimeDelta(0.01f);
    }
    ~MatchCameraBench()
    {
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachAllComponents(false);
        m_kLevel->DetachAllComponents(false);
    }
    const ZrVec3& At(u32 step) const { return m_vPath[(step / 8) % m_vPath.size()]; }

    f32 SubSteps()
    {
        for (u32 i = 0; i < CAMERA_BENCH_STEPS; ++i) {
            m_kBall->SetTranslation(At(i));
            m_kCameras->Update(m_kContext);
            if (m_pBroadcast)
                m_pBroadcast->Update(m_kContext);
        }
        return m_kCamera->GetVerticalFov();
    }
    f32 LookAts()
    {
        for (u32 i = 0; i < CAMERA_BENCH_STEPS; ++i) {
            m_kCamera->LookAt(At(i));
            ZrCamera::SetPerspective(m_kCamera.Get(), 30.0f * 3.14159265f / 180.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
        }
        return m_kCamera->GetWorldDirection().m_fX;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrMatchCameraManager> m_kCameras;
    ZrRefPtr<ZrEntity> m_kBall;
    ZrMatchCameraController* m_pBroadcast = nullptr;
    std::vector<ZrVec3> m_vPath;
    ZrUpdateContext m_kContext;
};
} // namespace

static void BM_MatchCameraManagerSubStepsAgainstLookAt(benchmark::State& state)
{
    MatchCameraBench bench;
    if (!bench.m_pBroadcast) {
        state.SkipWithError("no broadcast controller");
        return;
    }
    f64 steps = 0.0, lookAts = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.SubSteps());
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.LookAts());
        auto end = std::chrono::steady_clock::now();
        steps += std::chrono::duration<f64>(middle - start).count();
        lookAts += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["manager_ms"] = steps * 1e3 / f64(state.iterations());
    state.counters["lookat_ms"] = lookAts * 1e3 / f64(state.iterations());
    state.counters["manager_vs_lookat"] = lookAts > 0.0 ? steps / lookAts : 0.0;
}
BENCHMARK(BM_MatchCameraManagerSubStepsAgainstLookAt)->Unit(benchmark::kMillisecond)->Iterations(5);
