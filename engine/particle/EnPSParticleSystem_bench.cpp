// EnPSParticleSystem_bench: one frame of 10,000 live particles under gravity, drag and turbulence (the simulator's
// kernels on the task pool, then the facing-quad kernel), against a plain single-threaded loop doing the same
// arithmetic over plain arrays. Each iteration times both in turn; the counter "ratio" is the frame's time over
// the loop's.
#include "engine/main/EnNode.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnParticleSDM.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnBenchMeshStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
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
    auto* pkForces = static_cast<EnPSSimulatorForcesStep*>(
        spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
    auto* pkGravity = new EnPSGravityForce;
    pkGravity->m_pkObject = spObject;
    pkGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, -1.0f);
    pkGravity->m_kData.m_fStrength = 1.0f;
    auto* pkDrag = new EnPSDragForce;
    pkDrag->m_pkObject = spObject;
    pkDrag->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, 1.0f);
    pkDrag->m_kData.m_fPercentage = 0.1f;
    pkDrag->m_kData.m_fRange = pkDrag->m_kData.m_fRangeFalloff = 1e6f;
    auto* pkTurbulence = new EnPSTurbulenceFieldForce;
    pkTurbulence->m_pkFieldObject = spObject;
    pkTurbulence->m_kData.m_kField.m_fMagnitude = 0.5f;
    pkTurbulence->SetFrequency(1000.0f);
    for (EnPSForce* pk : {static_cast<EnPSForce*>(pkGravity), static_cast<EnPSForce*>(pkDrag),
                          static_cast<EnPSForce*>(pkTurbulence)})
        pkForces->AddForce(pk);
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
    for (auto _ : state) {
        fTime += 1.0f / 60.0f;
        const auto t0 = std::chrono::steady_clock::now();
        spRoot->Update(fTime);
        EnSyncPair kVisible{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
        spSystem->CompleteModifiers(kVisible);
        EnSyncPair kQuads{EnMeshModifier::SYNC_VISIBLE, EnMeshModifier::SYNC_ANY, nullptr};
        pkQuads->SubmitTasks(spSystem, kQuads, nullptr);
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
} // namespace
