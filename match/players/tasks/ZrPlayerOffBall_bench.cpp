// Off-ball benchmark, headless: 20 outfield players tick their tasks at 25 Hz for 90 s of match time (their
// formation points for the ball, then "attack" or "marking" with the chains, the adjustment steps and the moving
// step; each player carried towards his move target at 5 m/s, as his execution layer would) while the ball is
// carried across the pitch along a fixed path, against the reference of a plain loop that
// computes, per player and tick, the same formation point and one distance and angle to it. Bar: at most 8 times the
// reference.
#include "platform/ZrTypes.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr u32 TICKS = 90 * 25;
constexpr f32 TICK = 0.04f;
// A 4-4-2 without the keeper: role, side and line.
constexpr i32 OUTFIELD[10][3] = {{2, 0, 1}, {4, 0, 1}, {4, 1, 1}, {2, 1, 1}, {8, 0, 2},
                                 {10, 0, 2}, {10, 1, 2}, {8, 1, 2}, {13, 0, 3}, {13, 1, 3}};

struct Pitch
{
    Pitch()
    {
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_bReady = ZrTestLoadBundledPitches(m_kDocuments);
        m_bReady = ZrTestMakeMatchSides(m_kMatch, m_kTeams) && m_bReady;
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        m_kBall->SetSceneObject(m_kModels.back().Get());
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_kTeams[0]->SetInPossession(true);
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 10; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                player->PostCreate();
                m_kMatch->AddPlayerToTeam(player.Get(), side);
                player->GetPositionComponent()->SetPosition(OUTFIELD[i][1], 0, i, OUTFIELD[i][0], 0, OUTFIELD[i][2],
                                                            m_kMatch.Get());
                // His task by his line and his team's possession.
                player->GetTasksComponent()->ChooseDefaultTask(false);
                m_kModels.emplace_back(new ZrModel());
                player->SetSceneObject(m_kModels.back().Get());
                const f32 sign = side == 0 ? -1.0f : 1.0f;
                player->SetTranslation(ZrVec3(sign * (5.0f + 4.0f * f32(i)), -27.0f + 6.0f * f32(i), 0.0f));
                m_kPlayers.push_back(player);
            }
        m_kTeams[0]->ComputeLineMeans();
        m_kTeams[1]->ComputeLineMeans();
    }
    ~Pitch()
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    // The ball carried from one box to the other and back along a weave, at the tick.
    void CarryBall(u32 tick)
    {
        const f32 t = f32(tick) / f32(TICKS);
        const ZrVec3 at(40.0f * std::sin(6.2831853f * t), 20.0f * std::sin(3.0f * 6.2831853f * t), 0.0f);
        m_kBall->SetTranslation(at);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    bool m_bReady = false;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};

void OffBallUpdate(benchmark::State& state)
{
    Pitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    f32 clock = 0.0f;
    for (auto _ : state) {
        for (u32 tick = 0; tick < TICKS; ++tick) {
            pitch.CarryBall(tick);
            clock += TICK;
            for (ZrRefPtr<ZrPlayerEntity>& player : pitch.m_kPlayers) {
                ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
                player->GetPositionComponent()->CalculateTargetPosition(tasks->GetTeam());
                tasks->Tick(clock);
                // His execution layer carries him 0.2 m a tick (5 m/s) towards his move target.
                const ZrVec3 at = player->GetTranslation();
                const ZrVec3& to = tasks->GetMoveTarget();
                const f32 dx = to.m_fX - at.m_fX;
                const f32 dy = to.m_fY - at.m_fY;
                const f32 d = std::sqrt(dx * dx + dy * dy);
                if (d > 0.05f && d < 200.0f) {
                    const f32 step = std::min(d, 0.2f) / d;
                    player->SetTranslation(ZrVec3(at.m_fX + dx * step, at.m_fY + dy * step, 0.0f));
                }
            }
        }
    }
    u32 moves = 0;
    for (ZrRefPtr<ZrPlayerEntity>& player : pitch.m_kPlayers)
        moves += player->GetTasksComponent()->GetMoveRequests();
    state.counters["move_requests"] = f64(moves);
}
BENCHMARK(OffBallUpdate)->Unit(benchmark::kMillisecond);

// The reference: the same formation point and one distance and angle to it, per player and tick.
void FormationPointLoop(benchmark::State& state)
{
    Pitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    f32 sum = 0.0f;
    for (auto _ : state) {
        for (u32 tick = 0; tick < TICKS; ++tick) {
            pitch.CarryBall(tick);
            for (ZrRefPtr<ZrPlayerEntity>& player : pitch.m_kPlayers) {
                ZrPlayerPositionComponent* position = player->GetPositionComponent();
                position->CalculateTargetPosition(player->GetTasksComponent()->GetTeam());
                const ZrVec3 at = player->GetTranslation();
                const ZrVec3& target = position->GetTarget();
                const f32 dx = target.m_fX - at.m_fX;
                const f32 dy = target.m_fY - at.m_fY;
                sum += std::sqrt(dx * dx + dy * dy) + std::atan2(dy, dx);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(FormationPointLoop)->Unit(benchmark::kMillisecond);
} // namespace
