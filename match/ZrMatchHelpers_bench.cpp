// ZrMatchHelpers benchmark: ten million helper calls in the mix a match makes them (state predicates, thirds, wedge
// counts over a team, shot targets with deviation, keeper positions, energy) against ten million point-to-goal
// distances through the pitch utility's record. Bar: at most 5 times the reference per call on average.
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrXmlDocManager.h"
#include "match/ZrPitchUtility.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/helpers/ZrMatchPositioning.h"
#include "match/helpers/ZrMatchQueries.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr u32 CALLS = 10000000;
// Calls of one round of the mix.
constexpr u32 MIX = 16;

struct Opponents
{
    ZrMatchQueries::Opponent m_akPlayers[11];
    Opponents()
    {
        for (u32 i = 0; i < 11; ++i)
            m_akPlayers[i] = {ZrVec3(f32(i) * 9.0f - 45.0f, f32(i % 5) * 12.0f - 24.0f, 0.0f), i == 0 ? 0u : 2u, i == 0};
    }
};

void BM_MatchHelpersMix(benchmark::State& state)
{
    ZrRandomizer::SeedAll();
    const Opponents opponents;
    const ZrVec3 attack(1.0f, 0.0f, 0.0f);
    const ZrVec3 a(50.0f, -10.0f, 0.0f);
    const ZrVec3 b(50.0f, 10.0f, 0.0f);
    ZrMatchPositioning::Goal goal;
    goal.m_kCentre = ZrVec3(-52.5f, 0.0f, 0.0f);
    goal.m_kNormal = attack;
    goal.m_kPost1 = ZrVec3(-52.5f, 3.66f, 0.0f);
    goal.m_kPost2 = ZrVec3(-52.5f, -3.66f, 0.0f);
    goal.m_kFarAnchor = ZrVec3(-46.5f, 0.0f, 0.0f);
    goal.m_fNearLength = 4.0f;
    goal.m_fFarLength = 40.0f;
    u32 step = 0;
    f32 sink = 0.0f;
    for (auto _ : state) {
        const f32 x = f32(step % 100) - 50.0f;
        const u32 s = step % 45;
        // State predicates: six calls.
        sink += f32(ZrMatchQueries::IsMatchInProgress(s) + ZrMatchQueries::IsOpenPlay(s) +
                    ZrMatchQueries::IsSetPiece(s) + ZrMatchQueries::IsOutOfPlay(s) + ZrMatchQueries::IsFreeKick(s) +
                    ZrMatchQueries::IsCornerKick(s));
        // Thirds: three calls.
        const f32 percent = ZrMatchQueries::GetPercentForward(x, -52.5f, 52.5f, x + 3.0f, -10.0f);
        sink += f32(ZrMatchQueries::IsPercentDefensiveThird(percent) + ZrMatchQueries::IsPercentAttackingThird(percent));
        // Wedge counts over a team: two calls.
        const ZrVec3 from(x, 0.0f, 0.0f);
        sink += f32(ZrMatchQueries::CountOpponentsInWedge(opponents.m_akPlayers, 11, from, attack, a, b, nullptr,
                                                          nullptr, 5.0f)
                        .m_uCount);
        sink += f32(ZrMatchQueries::CountOpponentsInCone(opponents.m_akPlayers, 11, from, attack));
        // A shot with its deviation: one call.
        sink += ZrMatchFormulas::DeviateShot(ZrVec3(52.5f, 1.0f, 1.1f), from, 70.0f, false).m_kTarget.m_fY;
        // Keeper positions: two calls.
        sink += ZrMatchPositioning::GetGoalkeeperPosition(ZrVec3(x, x * 0.3f, 0.0f), goal, false, false, true, false)
                    .m_fX;
        sink += ZrMatchPositioning::GetGoalkeeperPosition(ZrVec3(x, -5.0f, 0.0f), goal, false, true, false, true)
                    .m_fY;
        // Energy: two calls.
        sink += ZrMatchPositioning::GetEnergyAfterPlay(90.0f, 0.5f, 0.25f, false) +
                ZrMatchPositioning::GetEnergyAfterPlay(80.0f, 0.2f, 0.25f, true);
        ++step;
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(i64(state.iterations()) * MIX);
}
BENCHMARK(BM_MatchHelpersMix)->Iterations(CALLS / MIX);

void BM_PitchPointToGoalDistance(benchmark::State& state)
{
    ZrLogger::Create();
    if (!ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::Create();
    ZrMemoryXmlFiles files;
    files.Set(u"Pitches.xml", "<config><pitch name=\"BigPitch\" physics_scene=\"Scene\" center_x=\"0\" center_y=\"0\" "
                              "center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40\" box_length=\"16\" "
                              "six_yards_box_width=\"18\" six_yards_box_length=\"6\" goal_width=\"8\" "
                              "goal_length=\"2\" goal_high=\"2.5\" center_circle_radius=\"9\" /></config>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrPitchUtility pitches;
    pitches.LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml")));
    const ZrLabel8 id("BigPitch");
    if (!pitches.FindPitch(id)) {
        state.SkipWithError("no pitch");
        return;
    }
    u32 step = 0;
    f32 sink = 0.0f;
    for (auto _ : state) {
        const ZrPitchInfo* pitch = pitches.FindPitch(id);
        const ZrVec3& goal = pitch->GetSidePoint(step & 1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const f32 dx = f32(step % 100) - 50.0f - goal.m_fX;
        const f32 dy = 3.0f - goal.m_fY;
        sink += std::sqrt(dx * dx + dy * dy + goal.m_fZ * goal.m_fZ);
        ++step;
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(i64(state.iterations()));
}
BENCHMARK(BM_PitchPointToGoalDistance)->Iterations(CALLS);
} // namespace
