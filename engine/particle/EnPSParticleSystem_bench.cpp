// EnPSParticleSystem_bench: one frame of 10,000 live particles under gravity, drag and turbulence (the simulator's
// kernels on the task pool, then the facing-quad kernel), against a plain single-threaded loop doing the same
// arithmetic over plain arrays. Each iteration times both in turn; the counter "ratio" is the frame's time over
// the loop's. And that system drawn on the OpenGL device offscreen at 1280 x 720 (update, quads, draw, present)
// against the reference frame of a clear and one full-screen textured quad on the same device, in wall time
// (llvmpipe draws on its own threads); the bar is the particle frame at most 20x the reference. And the stadium's
// rain at its steady state against a plain loop of its arithmetic.
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnParticleSDM.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnBenchMeshStart.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestParticleScope.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr u32 PARTICLES = 10000;

struct Plain
{
    std::vector<f32> m_kPositions, m_kVelocities, m_kAges, m_kLast, m_kSizes, m_kRadii, m_kQuads;
};

// Gravity (planar, -z), drag (z axis, 10 %), a turbulence kick, the final step and the quads, as the kernels do.
void PlainFrame(Plain& k, f32 fTime, u32& uState)
{
    for (u32 i = 0; i < PARTICLES; ++i) {
        f32* v = &k.m_kVelocities[3 * i];
        const f32 t = fTime - k.m_kLast[i];
        v[2] += -1.6f * t;
        const f32 f = f32(double(t) / double(0.0333333f));
        const f32 g = 0.1f * f > 1.0f ? 1.0f : 0.1f * f;
        v[2] -= v[2] * g;
        for (u32 c = 0; c < 3; ++c) {
            uState = uState * 214013u + 2531011u;
            v[2 - c] += (2.0f * f32(double((uState >> 16) & 0x7FFF) / 32767.0) - 1.0f) * 0.5f;
        }
        f32* p = &k.m_kPositions[3 * i];
        for (u32 c = 0; c < 3; ++c)
            p[c] += v[c] * t;
        k.m_kAges[i] += t;
        k.m_kLast[i] = fTime;
        const f32 s = k.m_kSizes[i] * k.m_kRadii[i];
        f32* q = &k.m_kQuads[12 * i];
        const f32 OFFSETS[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
        for (u32 c = 0; c < 4; ++c) {
            q[3 * c] = p[0] + OFFSETS[c][0] * s;
            q[3 * c + 1] = p[1];
            q[3 * c + 2] = p[2] + OFFSETS[c][1] * s;
        }
    }
}

// Gravity (planar, -z), drag (z axis, 10 %) and a turbulence of the magnitude, all about the object.
void AddForces(EnPSParticleSystem& kSystem, EnAVObject* pkObject, f32 fTurbulence)
{
    auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
        kSystem.GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    auto* pkGravity = new EnPSGravityForce;
    pkGravity->m_pkObject = pkObject;
    pkGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, -1.0f);
    pkGravity->m_kData.m_fStrength = 1.0f;
    auto* pkDrag = new EnPSDragForce;
    pkDrag->m_pkObject = pkObject;
    pkDrag->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, 1.0f);
    pkDrag->m_kData.m_fPercentage = 0.1f;
    pkDrag->m_kData.m_fRange = pkDrag->m_kData.m_fRangeFalloff = 1e6f;
    auto* pkTurbulence = new EnPSTurbulenceFieldForce;
    pkTurbulence->m_pkFieldObject = pkObject;
    pkTurbulence->m_kData.m_kField.m_fMagnitude = fTurbulence;
    pkTurbulence->SetFrequency(1000.0f);
    for (EnPSForce* pk : {static_cast<EnPSForce*>(pkGravity), static_cast<EnPSForce*>(pkDrag),
                          static_cast<EnPSForce*>(pkTurbulence)})
        pkForces->AddForce(pk);
}

// Arguments: workers.
void BM_ParticleFrameAgainstAPlainLoop(benchmark::State& state)
{
    const u32 uDefault = EnBenchStartMeshLibrary();
    if (!EnParticleSDM::IsInitialized())
        EnParticleSDM::Init();
    const u32 uWorkers = u32(state.range(0));
    EnSluiceScheduler::Get()->SetWorkerCount(uWorkers);
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnNode> spObject = new EnNode;
    spRoot->AttachChild(spObject);
    EnPointer<EnPSParticleSystem> spSystem =
        EnPSParticleSystem::Create(PARTICLES, false, false, true, false, true, true);
    spRoot->AttachChild(spSystem);
    AddForces(*spSystem, spObject, 0.5f);
    spRoot->Update(0.0f);
    Plain kPlain;
    for (u32 i = 0; i < PARTICLES; ++i) {
        const u32 n = spSystem->ReserveParticle();
        const f32 P[3] = {f32(i % 100) * 0.1f, 0.0f, f32(i / 100) * 0.1f};
        std::memcpy(spSystem->GetPositions() + 3 * n, P, 12);
        spSystem->GetLifeSpans()[n] = 1e6f;
        spSystem->GetRadii()[n] = 0.05f;
        spSystem->GetSizes()[n] = 1.0f;
    }
    kPlain.m_kPositions.assign(spSystem->GetPositions(), spSystem->GetPositions() + 3 * PARTICLES);
    kPlain.m_kVelocities.assign(3 * PARTICLES, 0.0f);
    kPlain.m_kAges.assign(PARTICLES, 0.0f);
    kPlain.m_kLast.assign(PARTICLES, 0.0f);
    kPlain.m_kSizes.assign(PARTICLES, 1.0f);
    kPlain.m_kRadii.assign(PARTICLES, 0.05f);
    kPlain.m_kQuads.assign(12 * PARTICLES, 0.0f);
    auto* pkQuads =
        static_cast<EnPSFacingQuadGenerator*>(spSystem->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
    pkQuads->SetCameraAxes(spSystem, EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    f64 fFrame = 0.0, fPlain = 0.0;
    f32 fTime = 0.0f;
    u32 uState = 1;
    // The quads go through a task-group map completed after visibility, as the culling pass submits them.
    EnSluiceTaskGroupMap kCulling(EnMeshUpdateProcess::MAP_BUCKETS, EnMeshUpdateProcess::MAP_PRIORITY,
                                  EnMeshUpdateProcess::MAP_THRESHOLD);
    for (auto _ : state) {
        fTime += 1.0f / 60.0f;
        const auto t0 = std::chrono::steady_clock::now();
        spRoot->Update(fTime);
        EnSyncPair kVisible{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        spSystem->CompleteModifiers(kVisible);
        EnSyncPair kQuads{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, nullptr};
        pkQuads->SubmitTasks(spSystem, kQuads, &kCulling);
        kCulling.CompleteGroups(SYNC_VISIBLE, SYNC_ANY);
        EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
        spSystem->CompleteModifiers(kRender);
        const auto t1 = std::chrono::steady_clock::now();
        PlainFrame(kPlain, fTime, uState);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kPlain.m_kQuads.data());
        fFrame += std::chrono::duration<f64>(t1 - t0).count();
        fPlain += std::chrono::duration<f64>(t2 - t1).count();
    }
    state.counters["frame_ms"] = 1000.0 * fFrame / f64(state.iterations());
    state.counters["plain_ms"] = 1000.0 * fPlain / f64(state.iterations());
    state.counters["ratio"] = fPlain > 0.0 ? fFrame / fPlain : 0.0;
    state.counters["workers"] = uWorkers;
    EnSluiceScheduler::Get()->SetWorkerCount(uDefault);
}
BENCHMARK(BM_ParticleFrameAgainstAPlainLoop)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The stadium's rain as a plain loop over plain arrays: the frame's births dropped at random in the cloud's box,
// each drop moved, aged and killed where it crosses the ground or outlives its life span, then its quad.
struct PlainRain
{
    std::vector<f32> m_kPositions, m_kVelocities, m_kAges, m_kLifeSpans, m_kQuads;
    u32 m_uLive = 0;
    f64 m_fOwed = 0.0;
};

void PlainRainFrame(PlainRain& k, f32 fStep, u32& uState, u32 uMax)
{
    auto Random = [&uState] {
        uState = uState * 214013u + 2531011u;
        return f32(double((uState >> 16) & 0x7FFF) / 32767.0);
    };
    k.m_fOwed += 3000.0 * f64(fStep);
    for (; k.m_fOwed >= 1.0 && k.m_uLive < uMax; k.m_fOwed -= 1.0) {
        const u32 n = k.m_uLive++;
        f32* p = &k.m_kPositions[3 * n];
        p[0] = (Random() - 0.5f) * 120.0f;
        p[1] = (Random() - 0.5f) * 80.0f;
        p[2] = 25.0f;
        f32* v = &k.m_kVelocities[3 * n];
        v[0] = v[1] = 0.0f;
        v[2] = -9.0f;
        k.m_kAges[n] = 0.0f;
        k.m_kLifeSpans[n] = 3.0f;
    }
    for (u32 i = 0; i < k.m_uLive;) {
        f32* p = &k.m_kPositions[3 * i];
        const f32* v = &k.m_kVelocities[3 * i];
        const f32 fBefore = p[2];
        for (u32 c = 0; c < 3; ++c)
            p[c] += v[c] * fStep;
        k.m_kAges[i] += fStep;
        // The ground plane's rectangle, 140 x 100 about the origin, as the collider kernel tests it.
        const bool bHit = fBefore >= 0.0f && p[2] < 0.0f && std::fabs(p[0]) <= 70.0f && std::fabs(p[1]) <= 50.0f;
        if (bHit || k.m_kAges[i] > k.m_kLifeSpans[i]) {
            const u32 uLast = --k.m_uLive;
            std::memcpy(p, &k.m_kPositions[3 * uLast], 12);
            std::memcpy(&k.m_kVelocities[3 * i], &k.m_kVelocities[3 * uLast], 12);
            k.m_kAges[i] = k.m_kAges[uLast];
            k.m_kLifeSpans[i] = k.m_kLifeSpans[uLast];
            continue;
        }
        f32* q = &k.m_kQuads[12 * i];
        const f32 OFFSETS[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
        for (u32 c = 0; c < 4; ++c) {
            q[3 * c] = p[0] + OFFSETS[c][0] * 0.02f;
            q[3 * c + 1] = p[1];
            q[3 * c + 2] = p[2] + OFFSETS[c][1] * 0.02f;
        }
        ++i;
    }
}

// The stadium's rain (Rain.esf as zresf writes it) at its steady state after 5 s of updates at 30 a second: each
// iteration one more update (the birth-rate controller's emission, the ground collider, the simulator) and the
// quads, on the task pool with one worker, against PlainRainFrame at the same step; the counter "ratio" is the
// rain's frame over the plain loop's (the bar is 2).
void BM_RainSteadyStateAgainstAPlainLoop(benchmark::State& state)
{
    const u32 uDefault = EnBenchStartMeshLibrary();
    if (!EnParticleSDM::IsInitialized())
        EnParticleSDM::Init();
    EnSluiceScheduler::Get()->SetWorkerCount(1);
    EnStream kStream;
    if (!kStream.LoadFile(BTV_GAMEDATA_BUILD_DIR "/Effects/Weather/Rain.esf")) {
        state.SkipWithError("cannot load Effects/Weather/Rain.esf of the build tree");
        return;
    }
    EnPointer<EnNode> spRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    EnPSParticleSystem* pkRain = nullptr;
    for (u32 i = 0; spRoot && i < spRoot->GetArrayCount(); ++i)
        if (auto* pk = EnDynamicCast<EnPSParticleSystem>(spRoot->GetAt(i)))
            pkRain = pk;
    if (!pkRain) {
        state.SkipWithError("Rain.esf holds no particle system");
        return;
    }
    constexpr f32 STEP = 1.0f / 30.0f;
    u32 uFrame = 0;
    for (; uFrame <= 150; ++uFrame)
        spRoot->Update(f32(uFrame) * STEP);
    auto* pkQuads =
        static_cast<EnPSFacingQuadGenerator*>(pkRain->GetModifierByType(&EnPSFacingQuadGenerator::ms_RTTI));
    pkQuads->SetCameraAxes(pkRain, EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    PlainRain kPlain;
    const u32 uMax = pkRain->GetMaxNumParticles();
    kPlain.m_kPositions.assign(3 * uMax, 0.0f);
    kPlain.m_kVelocities.assign(3 * uMax, 0.0f);
    kPlain.m_kAges.assign(uMax, 0.0f);
    kPlain.m_kLifeSpans.assign(uMax, 0.0f);
    kPlain.m_kQuads.assign(12 * uMax, 0.0f);
    u32 uState = 1;
    for (u32 i = 0; i <= 150; ++i)
        PlainRainFrame(kPlain, STEP, uState, uMax);
    f64 fFrame = 0.0, fPlain = 0.0, fLive = 0.0;
    EnSluiceTaskGroupMap kCulling(EnMeshUpdateProcess::MAP_BUCKETS, EnMeshUpdateProcess::MAP_PRIORITY,
                                  EnMeshUpdateProcess::MAP_THRESHOLD);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        spRoot->Update(f32(uFrame++) * STEP);
        EnSyncPair kVisible{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        pkRain->CompleteModifiers(kVisible);
        EnSyncPair kQuads{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, nullptr};
        pkQuads->SubmitTasks(pkRain, kQuads, &kCulling);
        kCulling.CompleteGroups(SYNC_VISIBLE, SYNC_ANY);
        EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
        pkRain->CompleteModifiers(kRender);
        const auto t1 = std::chrono::steady_clock::now();
        PlainRainFrame(kPlain, STEP, uState, uMax);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kPlain.m_kQuads.data());
        fFrame += std::chrono::duration<f64>(t1 - t0).count();
        fPlain += std::chrono::duration<f64>(t2 - t1).count();
        fLive += pkRain->GetNumParticles();
    }
    state.counters["frame_ms"] = 1000.0 * fFrame / f64(state.iterations());
    state.counters["plain_ms"] = 1000.0 * fPlain / f64(state.iterations());
    state.counters["ratio"] = fPlain > 0.0 ? fFrame / fPlain : 0.0;
    state.counters["live"] = fLive / f64(state.iterations());
    state.counters["plain_live"] = kPlain.m_uLive;
    EnSluiceScheduler::Get()->SetWorkerCount(uDefault);
}
BENCHMARK(BM_RainSteadyStateAgainstAPlainLoop)->Unit(benchmark::kMillisecond);
constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;

// The engine, the libraries, the shader tables and a GL renderer offscreen, as the drawing tests start them.
struct DrawnBench
{
    DrawnBench()
    {
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        m_kTables.emplace();
        m_spConverterBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        m_bReady = m_kOffscreen.Make(WIDTH, HEIGHT);
    }
    ~DrawnBench()
    {
        m_spFrame = nullptr;
        m_spSystem = nullptr;
        m_spRoot = nullptr;
        m_kOffscreen.Drop();
        m_kTables.reset();
        EnImageConverter::SetImageConverter(m_spConverterBefore);
    }

    // 10,000 unlit vertex-colour particles of 0.1 m on a grid filling the view of a camera 10 m away, under planar
    // gravity, drag and turbulence as in the loop benchmark.
    void MakeScene()
    {
        m_spRoot = new EnNode;
        EnPointer<EnNode> spObject = new EnNode;
        m_spRoot->AttachChild(spObject);
        m_spSystem = EnPSParticleSystem::Create(PARTICLES, true, false, true, true, true, true);
        auto* pkVertexColors = new EnVertexColorProperty;
        pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
        pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
        m_spSystem->AddProperty(pkVertexColors);
        m_spRoot->AttachChild(m_spSystem);
        AddForces(*m_spSystem, spObject, 0.05f);
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.0f));
        EnMatrix3 kLook;
        kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
        m_spCamera->SetRotate(kLook);
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
        m_spRoot->AttachChild(m_spCamera);
        m_spRoot->Update(0.0f);
        m_kStart.assign(3 * PARTICLES, 0.0f);
        for (u32 i = 0; i < PARTICLES; ++i) {
            const u32 n = m_spSystem->ReserveParticle();
            m_kStart[3 * n] = f32(i % 100) * 0.1f - 4.95f;
            m_kStart[3 * n + 2] = f32(i / 100) * 0.056f - 2.77f;
            m_spSystem->GetLifeSpans()[n] = 1e6f;
            m_spSystem->GetRadii()[n] = 0.05f;
            m_spSystem->GetSizes()[n] = 1.0f;
            const u8 COLOR[4] = {255, u8(i % 251), u8(i % 241), 255};
            std::memcpy(m_spSystem->GetColors() + 4 * n, COLOR, 4);
        }
        Restart();
        // The reserved particles go live at the next update.
        m_fTime = 1.0f / 60.0f;
        m_spRoot->Update(m_fTime);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        EnPointer<En3DRenderView> spView(new En3DRenderView(m_spCamera, new EnMeshCullingProcess(nullptr)));
        spView->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
        spClick->AppendView(spView);
        spClick->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        spStep->GetRenderClicks().AddTail(spClick);
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(spStep);
    }
    // Back on the grid at rest, so every timed frame draws the same full view.
    void Restart()
    {
        std::memcpy(m_spSystem->GetPositions(), m_kStart.data(), m_kStart.size() * 4);
        std::memset(m_spSystem->GetVelocities(), 0, m_kStart.size() * 4);
        for (u32 i = 0; i < PARTICLES; ++i)
            m_spSystem->GetLastUpdates()[i] = m_fTime;
    }

    EnTestParticleScope m_kParticles;
    EnTestMaterialScope m_kMaterials;
    std::optional<EnShaderTablesScope> m_kTables;
    EnOffscreenRenderer m_kOffscreen;
    EnPointer<EnImageConverter> m_spConverterBefore;
    bool m_bReady = false;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPointer<EnRenderFrame> m_spFrame;
    std::vector<f32> m_kStart;
    f32 m_fTime = 0.0f;
};

void BM_ParticleFrameDrawnOnGL(benchmark::State& state)
{
    DrawnBench k;
    if (!k.m_bReady) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    k.MakeScene();
    // The first frame compiles the programs; it must show the red grid over most of the view (a benchmark of an
    // empty frame measures nothing).
    k.m_spFrame->Draw();
    EnPointer<EnPixelData> spShot(k.m_kOffscreen.Get()->TakeScreenShot(nullptr, nullptr));
    if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
        k.m_kOffscreen.Get()->SaveScreenShot((std::string(pcDir) + "/particle_bench_frame.png").c_str(), 1);
    k.m_spFrame->Display();
    u32 uRed = 0;
    for (u32 y = 0; spShot && y < HEIGHT; y += 4)
        for (u32 x = 0; x < WIDTH; x += 4)
            uRed += k.m_kOffscreen.Channel(spShot, x, y, 0) > 200;
    if (uRed < WIDTH * HEIGHT / 32) {
        state.SkipWithError("the particles were not drawn");
        return;
    }
    state.counters["red_samples"] = uRed;
    for (auto _ : state) {
        // Every 30 frames (half a second) the grid starts again, outside the timed part.
        if (u32(k.m_fTime * 60.0f + 0.5f) % 30 == 0)
            k.Restart();
        k.m_fTime += 1.0f / 60.0f;
        const auto t0 = std::chrono::steady_clock::now();
        k.m_spRoot->Update(k.m_fTime);
        k.m_spFrame->Draw();
        k.m_spFrame->Display();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<f64>(t1 - t0).count());
    }
    state.counters["particles"] = k.m_spSystem->GetNumParticles();
}
BENCHMARK(BM_ParticleFrameDrawnOnGL)->Unit(benchmark::kMillisecond)->UseManualTime();

// The stadium's rain (Rain.esf as zresf writes it) at its steady state, drawn on the OpenGL device offscreen from a
// camera 2 m outside the cloud at half its height, looking over the centre spot with a wide view: each iteration
// one update at 30 a second and the frame. Against BM_ParticleReferenceClearAndTexturedQuadOnGL of the same run
// (the bar is 20x); the stadium's own scene is not drawn.
void BM_RainFrameDrawnOnGL(benchmark::State& state)
{
    DrawnBench k;
    if (!k.m_bReady) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnStream kStream;
    if (!kStream.LoadFile(BTV_GAMEDATA_BUILD_DIR "/Effects/Weather/Rain.esf")) {
        state.SkipWithError("cannot load Effects/Weather/Rain.esf of the build tree");
        return;
    }
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(EnDynamicCast<EnNode>(kStream.GetObjectAt(0)));
    EnPointer<EnCamera> spCamera = new EnCamera;
    spCamera->SetTranslate(EnPoint3(0.0f, -42.0f, 12.5f));
    EnMatrix3 kLook;
    kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    spCamera->SetRotate(kLook);
    spCamera->SetViewFrustum(EnFrustum(-2.0f, 2.0f, 1.125f, -1.125f, 1.0f, 200.0f, false));
    spRoot->AttachChild(spCamera);
    constexpr f32 STEP = 1.0f / 30.0f;
    u32 uFrame = 0;
    for (; uFrame <= 150; ++uFrame)
        spRoot->Update(f32(uFrame) * STEP);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();
    EnPointer<En3DRenderView> spView(new En3DRenderView(spCamera, new EnMeshCullingProcess(nullptr)));
    spView->AppendScene(spRoot);
    EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
    spClick->AppendView(spView);
    spClick->SetClearMode(EnRenderer::CLEAR_ALL);
    spClick->SetUseRendererBackgroundColor(false);
    spClick->SetBackgroundColor(EnColorA(0.05f, 0.08f, 0.05f, 1.0f));
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(spClick);
    EnPointer<EnRenderFrame> spFrame = new EnRenderFrame;
    spFrame->AppendRenderStep(spStep);
    // The first frame compiles the programs; it must show drops (a benchmark of an empty frame measures nothing).
    spFrame->Draw();
    EnPointer<EnPixelData> spShot(k.m_kOffscreen.Get()->TakeScreenShot(nullptr, nullptr));
    if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
        k.m_kOffscreen.Get()->SaveScreenShot((std::string(pcDir) + "/rain_bench_frame.png").c_str(), 1);
    spFrame->Display();
    u32 uWet = 0;
    for (u32 y = 0; spShot && y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x)
            uWet += k.m_kOffscreen.Channel(spShot, x, y, 2) > 40;
    if (uWet < 1000) {
        state.SkipWithError("the rain was not drawn");
        return;
    }
    state.counters["wet_pixels"] = uWet;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        spRoot->Update(f32(uFrame++) * STEP);
        spFrame->Draw();
        spFrame->Display();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<f64>(t1 - t0).count());
    }
    spFrame = nullptr;
    spView = nullptr;
    spClick = nullptr;
    spStep = nullptr;
    spRoot = nullptr;
}
BENCHMARK(BM_RainFrameDrawnOnGL)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the same kind of device.
void BM_ParticleReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    DrawnBench k;
    if (!k.m_bReady) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnBenchReferenceQuad kReference(k.m_kOffscreen.Get()->GetD3DDevice(), WIDTH, HEIGHT);
    if (!kReference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    kReference.Frame();
    for (auto _ : state)
        kReference.Frame();
}
BENCHMARK(BM_ParticleReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
