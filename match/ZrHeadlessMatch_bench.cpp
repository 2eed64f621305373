// The headless match benchmarks (by hand): a whole match of the frame (22 players, the officials, the ball, the
// decisions double keeping the ball in play) stepped at 1/50 s, against the same number of bare updates of the same
// level whose activity has lost the frame's components (teams, their markings, officials, the referee's tasks,
// decisions): the players and the ball still update, the frame does not. The whole match should stay within 1.2
// times the bare updates; its CPU time is reported against its 90-minute slot ("match_seconds_per_second", the batch
// bar being 10 for a match with AI).
#include "tests/ZrHeadlessMatch.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "world/ZrOfficialEntities.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr u32 MAXIMUM_STEPS = 200000;
// The step count of the last whole match, which the bare updates repeat.
u32 s_uMatchSteps = 60000;

void WholeHeadlessMatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Made and given up outside the timing, as the bare updates' frame is.
        std::unique_ptr<ZrHeadlessMatch> frame(new ZrHeadlessMatch());
        if (!frame->SetUp(7, false, 12, true, BTV_GAMEDATA_BUILD_DIR)) {
            state.SkipWithError("the match could not be set up");
            return;
        }
        state.ResumeTiming();
        frame->PlayToTheEnd(MAXIMUM_STEPS);
        state.PauseTiming();
        s_uMatchSteps = frame->GetSteps();
        state.counters["steps"] = f64(frame->GetSteps());
        frame.reset();
        state.ResumeTiming();
    }
    // Seconds of the 90-minute slot played per second of the run: its real-time factor.
    state.counters["match_seconds_per_second"] =
        benchmark::Counter(5400.0 * f64(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeHeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference: the same level and entities without the frame's components, stepped as often.
void BareLevelUpdates(benchmark::State& state)
{
    ZrHeadlessMatch frame;
    if (!frame.SetUp(7, false, 12, true, BTV_GAMEDATA_BUILD_DIR)) {
        state.SkipWithError("the match could not be set up");
        return;
    }
    ZrMatchActivity* match = frame.GetMatch();
    match->DetachComponent(frame.GetDecisions());
    match->DetachComponent(match->GetOfficials());
    // The markings go before the teams they point at.
    match->DetachComponent(ZrTeamMarkingComponent::FindInActivity(match, 1));
    match->DetachComponent(ZrTeamMarkingComponent::FindInActivity(match, 0));
    match->DetachComponent(match->GetTeamComponent(1));
    match->DetachComponent(match->GetTeamComponent(0));
    // The referee's tasks are the frame's too: he stays, his AI steps.
    if (ZrRefereeEntity* referee = frame.GetReferee())
        referee->DetachComponent(ZrRefTaskComponent::FindIn(referee));
    for (auto _ : state) {
        for (u32 i = 0; i < s_uMatchSteps; ++i)
            frame.Step();
    }
    state.counters["steps"] = f64(s_uMatchSteps);
}
BENCHMARK(BareLevelUpdates)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
