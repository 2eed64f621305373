// EnBSplineEvaluators_bench: 1,000 transform channels as compact B-spline evaluators (30 control points each) played
// through one sequence's scratch pad at 25 Hz, against the same curves sampled into LINEAR keyed transform
// evaluators of 30 keys through the same pad. The goal: the B-spline channels at most 2x the keyed ones.
#include "engine/animation/EnBSplineEvaluators.h"
#include "engine/animation/EnBSplineInterpolators.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr u32 CHANNELS = 1000;
constexpr u32 POINTS = 30;
constexpr f32 LENGTH = 29.0f / 25.0f * 10.0f;
constexpr f32 STEP = 1.0f / 25.0f;
constexpr u32 STRIDE = POINTS * 4; // one rotation channel's compact points

EnEvaluator::IDTag BoneTag(u32 c)
{
    char ac[16];
    std::snprintf(ac, sizeof(ac), "Bone%u", c);
    return EnEvaluator::IDTag(EnFixedString(ac), EnFixedString(), EnFixedString("EnTransformController"),
                              EnFixedString(), EnFixedString());
}

// Every channel turns about y by its own rate; the points are compact over [-1, 1].
struct Curves
{
    EnPointer<EnBSplineData> m_spData = new EnBSplineData;
    EnPointer<EnBSplineBasisData> m_spBasis = new EnBSplineBasisData;
    Curves()
    {
        i16* pi = new i16[CHANNELS * STRIDE];
        for (u32 c = 0; c < CHANNELS; ++c)
            for (u32 i = 0; i < POINTS; ++i) {
                const f32 a = 0.01f * f32(c + 1) * f32(i);
                i16* p = pi + c * STRIDE + i * 4;
                p[0] = i16(std::lround(std::cos(a) * 32767.0f)), p[1] = 0;
                p[2] = i16(std::lround(std::sin(a) * 32767.0f)), p[3] = 0;
            }
        m_spData->SetCompactControlPoints(pi, CHANNELS * STRIDE);
        m_spBasis->GetBasis().SetQuantity(i32(POINTS));
    }
    EnBSplineCompTransformEvaluator* Evaluator(u32 c) const
    {
        auto* pe = new EnBSplineCompTransformEvaluator(m_spData, m_spBasis);
        pe->SetIDTag(BoneTag(c));
        pe->SetTimeRange(0.0f, LENGTH);
        pe->SetOffset(0.0f, 1);
        pe->SetHalfRange(1.0f, 1);
        pe->SetControlHandle(c * STRIDE, 1);
        return pe;
    }
};

// The curve sampled at 30 evenly spaced times into LINEAR keys.
EnTransformEvaluator* Sampled(const Curves& k, u32 c)
{
    EnPointer<EnBSplineCompTransformInterpolator> sp = new EnBSplineCompTransformInterpolator(k.m_spData, k.m_spBasis);
    sp->SetTimeRange(0.0f, LENGTH);
    sp->SetOffset(0.0f, 1);
    sp->SetHalfRange(1.0f, 1);
    sp->SetControlHandle(c * STRIDE, 1);
    auto* pk = static_cast<EnRotKey*>(
        EnAnimationKey::GetCell(EnAnimationKey::ROTATION_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(POINTS));
    for (u32 i = 0; i < POINTS; ++i) {
        pk[i].m_fTime = LENGTH * f32(i) / f32(POINTS - 1);
        EnQuatTransform kValue;
        sp->Update(pk[i].m_fTime, nullptr, kValue);
        pk[i].m_kQuat = kValue.GetRotate();
    }
    auto* pe = new EnTransformEvaluator;
    pe->SetIDTag(BoneTag(c));
    pe->SetRotKeys(pk, POINTS, EnAnimationKey::LINEAR);
    return pe;
}

template <bool BSPLINE>
void PlayChannels(benchmark::State& state)
{
    EnBenchStartEngine();
    Curves kCurves;
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Match"), LENGTH, EnSequenceData::LOOP);
    for (u32 c = 0; c < CHANNELS; ++c)
        spData->AddEvaluator(BSPLINE ? static_cast<EnEvaluator*>(kCurves.Evaluator(c)) : Sampled(kCurves, c));
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnControllerManager> spManager = new EnControllerManager(spRoot, false);
    spManager->AddSequenceData(spData);
    EnPointer<EnControllerSequence> spSeq = spManager->ActivateSequence(
        spData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY, EnControllerSequence::UNSET, false, false);
    EnScratchPad* pkPad = spSeq ? spSeq->GetScratchPad() : nullptr;
    if (!pkPad || pkPad->GetBlockCount(EnScratchPad::SCRATCH_BLOCK_RECORDS) != CHANNELS) {
        state.SkipWithError("the sequence did not lay out one record per channel");
        return;
    }
    EnPoseBuffer& kBuffer = *spSeq->GetPoseBuffer();
    f32 fClock = 0.0f;
    for (auto _ : state) {
        for (f32 t = 0.0f; t < LENGTH; t += STEP) {
            fClock += STEP;
            pkPad->Update(fClock, t, 0, kBuffer);
        }
        benchmark::DoNotOptimize(kBuffer.GetItems(4));
    }
}

void BM_TransformChannelsLinearKeyedEvaluators(benchmark::State& state)
{
    PlayChannels<false>(state);
}

void BM_TransformChannelsCompactBSplineEvaluators(benchmark::State& state)
{
    PlayChannels<true>(state);
}
} // namespace

BENCHMARK(BM_TransformChannelsLinearKeyedEvaluators)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformChannelsCompactBSplineEvaluators)->Unit(benchmark::kMillisecond);
