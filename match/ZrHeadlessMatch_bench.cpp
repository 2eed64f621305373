// The headless match benchmarks (by hand): a whole match of the frame (22 players, the officials, the ball, the
// decisions double keeping the ball in play) stepped at 1/50 s, against the same number of bare updates of the same
// level whose activity has lost the frame's components (teams, their markings, the free-ball interactions and the
// duels, officials, the referee's tasks, decisions): the players and the ball still update, the frame does not. The whole match should stay within 1.2
// times the bare updates; its CPU time is reported against its 90-minute slot ("match_seconds_per_second", the batch
// bar being 10 for a match with AI). A second reference moves the ball and its carrier as the decisions double does,
// so that the ratio against it is the frame's own work.
#include "tests/ZrHeadlessMatch.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/players/ZrBallInteractionComponent.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "world/ZrOfficialEntities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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

// The frame's components given up: the players and the ball still update, the frame does not.
bool MakeBare(ZrHeadlessMatch& frame)
{
    if (!frame.SetUp(7, false, 12, true, BTV_GAMEDATA_BUILD_DIR))
        return false;
    ZrMatchActivity* match = frame.GetMatch();
    match->DetachComponent(frame.GetDecisions());
    match->DetachComponent(match->GetOfficials());
    // The markings, the free-ball interactions and the duels go before the teams they point at (left behind, they
    // read the freed teams once the ball moves).
    for (u32 side = 0; side < 2; ++side)
        match->DetachComponent(ZrBallInteractionComponent::FindInActivity(match, match->GetTeamComponent(side)));
    match->DetachComponent(ZrTackleDribblingComponent::FindInActivity(match));
    match->DetachComponent(ZrTeamMarkingComponent::FindInActivity(match, 1));
    match->DetachComponent(ZrTeamMarkingComponent::FindInActivity(match, 0));
    match->DetachComponent(match->GetTeamComponent(1));
    match->DetachComponent(match->GetTeamComponent(0));
    // The referee's tasks are the frame's too: he stays, his AI steps.
    if (ZrRefereeEntity* referee = frame.GetReferee())
        referee->DetachComponent(ZrRefTaskComponent::FindIn(referee));
    return true;
}

// The reference: the same level and entities without the frame's components, stepped as often.
void BareLevelUpdates(benchmark::State& state)
{
    ZrHeadlessMatch frame;
    if (!MakeBare(frame)) {
        state.SkipWithError("the match could not be set up");
        return;
    }
    for (auto _ : state) {
        for (u32 i = 0; i < s_uMatchSteps; ++i)
            frame.Step();
    }
    state.counters["steps"] = f64(s_uMatchSteps);
}
BENCHMARK(BareLevelUpdates)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same reference with the models moving as the decisions double moves them (not the frame's own work): each
// step one of numbers 5 to 9 of a side carries the ball along the double's path, the carrier changing about every
// 200 steps and the side every 500, so the scene and skinning updates of a moving player and ball are paid here
// too.
void BareLevelUpdatesWithTheBallCarried(benchmark::State& state)
{
    ZrHeadlessMatch frame;
    if (!MakeBare(frame)) {
        state.SkipWithError("the match could not be set up");
        return;
    }
    ZrMatchActivity* match = frame.GetMatch();
    ZrBallEntity* ball = match->GetBall();
    for (auto _ : state) {
        for (u32 i = 0; i < s_uMatchSteps; ++i) {
            const f32 t = f32(i) * ZrHeadlessMatch::STEP;
            const ZrVec3 at(12.0f * std::sin(0.31f * t), 20.0f * std::sin(0.23f * t), 0.0f);
            const std::vector<ZrRefPtr<ZrPlayerEntity>>& players = match->GetTeam((i / 500) & 1).m_kPlayers;
            const u32 index = 5 + (i / 200) % 5;
            if (index < players.size() && players[index])
                players[index]->SetTranslation(at);
            if (ball)
                ball->SetTranslation(at);
            frame.Step();
        }
    }
    state.counters["steps"] = f64(s_uMatchSteps);
}
BENCHMARK(BareLevelUpdatesWithTheBallCarried)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
