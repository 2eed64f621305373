// ZrMatchCommandUtilities benchmark: 10,000 frames of the 46 predicates for each of the 22 players of a stand-in
// match, called by name through their registration on the command manager's road (the player's parameters set once
// in an argument holder, as the commands interface does before the conditions are asked; each predicate looked up
// by name and called through it), against the same predicates called directly. Both alternate each frame so that a
// loaded machine slows both alike. The bar: within 3 times (counter "by_name_vs_direct").
// Run: btv_bench --benchmark_filter=MatchCommandPredicates
#include "core/ZrString.h"
#include "match/ZrMatchCommandManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/commands/ZrMatchCommandUtilities.h"
#include "tests/ZrMatchCommandsTestMatch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
using U = ZrMatchCommandUtilities;
constexpr u32 FRAMES = 10000;

class PredicatesBench : public ZrMatchCommandsTestMatch
{
public:
    PredicatesBench() { SetUp(); }
    ~PredicatesBench() override { TearDown(); }
    void TestBody() override {}
    using ZrMatchCommandsTestMatch::PlaceLines;

    bool IsReady() const { return m_pTeam && m_pOther && m_pTeam->GetPlayerCount() == 11; }
    std::vector<U::Params> Players() const
    {
        std::vector<U::Params> out;
        for (u32 i = 0; i < 11; ++i) {
            out.emplace_back(Mine(i));
            out.emplace_back(Theirs(i));
        }
        return out;
    }
};

using Predicate = bool (*)(const U::Params&);
const Predicate DIRECT[U::PREDICATE_COUNT] = {
    &U::IsCommandToPlayer, &U::IsPlayerOnPitch, &U::IsPlayerOnBench, &U::IsPlayerSittingOnBench,
    &U::IsPlayerWithBall, &U::IsPlayerKickingBall, &U::IsPlayerWithBallOrBallFreeOrReceivingBallOrKickingBall,
    &U::IsPlayerWithBallOrReceivingBall, &U::IsOpponentWithBallOrReceivingBall, &U::IsPlayerOneOfBestControlPlayers,
    &U::IsBallFree, &U::IsPlayerWithBallOrBallFree, &U::IsTeamInPossession, &U::IsTeamInPossessionOpenPlayOrSetPiece,
    &U::IsInPercentageForwardDefensiveThird, &U::IsInPercentageForwardMiddleThird,
    &U::IsInPercentageForwardAttackingThird, &U::IsInPercentageForwardDefensiveOrMiddleThird,
    &U::IsInPercentageForwardMiddleOrAttackingThird, &U::IsInDefensiveHalf, &U::IsInAttackingHalf,
    &U::IsInDefensiveThird, &U::IsInMiddleThird, &U::IsInAttackingThird, &U::IsMatchInOpenPlay,
    &U::IsOutOfPlayStateHappenning, &U::IsFreeKickHappening, &U::IsCornerKickHappening,
    &U::IsCornerOrFreeKickHappening, &U::IsThrowInHappening, &U::IsGoalKickHappening, &U::IsPenaltyHappening,
    &U::IsSetPieceHappening, &U::IsMatchInProgress, &U::IsPlayerTakingFreeKick, &U::IsPlayerTakingCornerKick,
    &U::IsPlayerTakingCornerOrFreeKick, &U::IsPlayerTakingThrowIn, &U::IsPlayerTakingGoalKick,
    &U::IsPlayerTakingPenalty, &U::IsPlayerTakingSetPiece, &U::IsMyTeamTakingSetPiece, &U::IsPlayerAGoalKeeper,
    &U::IsGoalKeeperAndHasBallInHands, &U::IsMyGoalKeeperAndHasBallInHands, &U::IsTheirGoalKeeperAndHasBallInHands};
} // namespace

static void BM_MatchCommandPredicatesByNameAgainstDirect(benchmark::State& state)
{
    PredicatesBench bench;
    if (!bench.IsReady()) {
        state.SkipWithError("the stand-in match did not build");
        return;
    }
    bench.PlaceLines();
    const std::vector<U::Params> players = bench.Players();
    const ZrRttiGenericClass* type = U::GetStaticRtti();
    std::vector<ZrString8> names;
    for (u32 i = 0; i < U::PREDICATE_COUNT; ++i)
        names.emplace_back(type->m_pStaticFunctions[i].m_pName);
    f64 byName = 0.0, direct = 0.0;
    u64 trueAnswers = 0;
    for (auto _ : state) {
        for (u32 frame = 0; frame < FRAMES; ++frame) {
            auto start = std::chrono::steady_clock::now();
            for (const U::Params& p : players) {
                ZrRttiArg parameters, result;
                U::SetParams(parameters, p);
                for (const ZrString8& name : names) {
                    const ZrRttiFunction* function = ZrMatchCommandManager::FindUtility(name);
                    trueAnswers += function && function->m_uArgCount == 1 &&
                                           ZrMatchCommandManager::CallUtility(*function, &parameters, result)
                                       ? 1
                                       : 0;
                }
            }
            auto middle = std::chrono::steady_clock::now();
            for (const U::Params& p : players)
                for (Predicate predicate : DIRECT)
                    trueAnswers += predicate(p) ? 1 : 0;
            auto end = std::chrono::steady_clock::now();
            byName += std::chrono::duration<f64>(middle - start).count();
            direct += std::chrono::duration<f64>(end - middle).count();
        }
    }
    benchmark::DoNotOptimize(trueAnswers);
    state.counters["by_name_ms"] = byName * 1e3 / f64(state.iterations());
    state.counters["direct_ms"] = direct * 1e3 / f64(state.iterations());
    state.counters["by_name_vs_direct"] = direct > 0.0 ? byName / direct : 0.0;
}
BENCHMARK(BM_MatchCommandPredicatesByNameAgainstDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
