// Team-thinking benchmark, headless: 90 minutes of both sides' gated updates at 25 Hz (the analysis tick, the marking
// evaluation and the tactical evaluations: pressing, pushing forward and the ball carrier's support player) with 22
// players placed by a recorded position stream, against the reference of a plain loop over the same positions that
// computes, per tick, all 22 x 22 player distances and each player's nearest opponent. Bar: at most 8 times the
// reference; one tick's time is also reported ("seconds_per_tick"), to hold against its 40 ms real-time slot.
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
#include "match/marking/ZrTeamMarkingComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 TICKS = 90 * 60 * 25;
constexpr f32 TICK = 0.04f;
constexpr u32 PLAYERS = 11;
// A 4-4-2: role, side and line.
constexpr i32 SHAPE[PLAYERS][3] = {{0, 2, 0},  {2, 0, 1},  {4, 0, 1},  {4, 1, 1},  {2, 1, 1}, {8, 0, 2},
                                   {10, 0, 2}, {10, 1, 2}, {8, 1, 2}, {13, 0, 3}, {13, 1, 3}};

// The recorded stream: every tick's 22 positions and the ball's, made once before the timing.
struct Stream
{
    Stream()
    {
        m_kPositions.reserve(size_t(TICKS) * 2 * PLAYERS);
        m_kBall.reserve(TICKS);
        for (u32 tick = 0; tick < TICKS; ++tick) {
            const f32 t = f32(tick) * TICK;
            const f32 ballX = 40.0f * std::sin(t / 60.0f);
            const f32 ballY = 20.0f * std::sin(t / 23.0f);
            m_kBall.emplace_back(ballX, ballY, 0.11f);
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < PLAYERS; ++i) {
                    const f32 sign = side == 0 ? -1.0f : 1.0f;
                    const f32 baseX = sign * (i == 0 ? 50.0f : 40.0f - 10.0f * f32(SHAPE[i][2]));
                    const f32 baseY = -25.0f + 5.0f * f32(i);
                    // Each drifts with the ball and wanders about his place.
                    const f32 phase = f32(side * PLAYERS + i);
                    m_kPositions.emplace_back(baseX + 0.5f * ballX + 4.0f * std::sin(t / 7.0f + phase),
                                              baseY + 0.3f * ballY + 3.0f * std::cos(t / 5.0f + phase), 0.0f);
                }
        }
    }
    const ZrVec3& At(u32 tick, u32 side, u32 i) const { return m_kPositions[(size_t(tick) * 2 + side) * PLAYERS + i]; }

    std::vector<ZrVec3> m_kPositions;
    std::vector<ZrVec3> m_kBall;
};

const Stream& RecordedStream()
{
    static const Stream stream;
    return stream;
}

struct Match
{
    Match()
    {
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_bReady = ZrTestLoadBundledPitches(m_kDocuments);
        m_kMatch = new ZrMatchActivity();
        m_bReady = m_bReady && m_kMatch->Activate();
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        for (u32 side = 0; side < 2 && m_bReady; ++side)
            for (u32 i = 0; i < PLAYERS; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                player->PostCreate();
                m_kModels.emplace_back(new ZrModel());
                player->SetSceneObject(m_kModels.back().Get());
                m_kMatch->AddPlayerToTeam(player.Get(), side);
                player->SetRole(u32(SHAPE[i][0]));
                player->SetLine(u32(SHAPE[i][2]));
                player->GetPositionComponent()->SetPosition(SHAPE[i][1], 0, i, SHAPE[i][0], 0, SHAPE[i][2],
                                                            m_kMatch.Get());
                m_akPlayers[side].push_back(player.Get());
            }
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        m_kBall->SetSceneObject(m_kModels.back().Get());
        m_kMatch->SetBall(m_kBall.Get());
        if (!m_bReady)
            return;
        Team(0)->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        Team(1)->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
        m_kMatch->SetMatchState(4);
        m_kMatch->SetMatchRunning(true);
        Place(0);
        for (u32 side = 0; side < 2; ++side) {
            m_apMarking[side] = ZrTeamMarkingComponent::FindInActivity(m_kMatch.Get(), side);
            m_bReady = m_bReady && m_apMarking[side];
            if (m_apMarking[side])
                m_apMarking[side]->Prepare();
        }
    }
    ~Match()
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrTeamComponent* Team(u32 side) const { return m_kMatch->GetTeamComponent(side); }
    void Place(u32 tick)
    {
        const Stream& stream = RecordedStream();
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < PLAYERS; ++i)
                m_akPlayers[side][i]->SetTranslation(stream.At(tick, side, i));
        m_kBall->SetTranslation(stream.m_kBall[tick]);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    bool m_bReady = false;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<ZrPlayerEntity*> m_akPlayers[2];
    ZrTeamMarkingComponent* m_apMarking[2] = {};
};

void TeamThinking(benchmark::State& state)
{
    Match match;
    if (!match.m_bReady) {
        state.SkipWithError("the match could not be set up");
        return;
    }
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(TICK);
    u32 decisions = 0;
    for (auto _ : state) {
        for (u32 tick = 0; tick < TICKS; ++tick) {
            match.Place(tick);
            for (u32 side = 0; side < 2; ++side) {
                ZrTeamComponent* team = match.Team(side);
                team->Update(context);
                match.m_apMarking[side]->Update(context);
                decisions += team->ShouldPressBall() ? 1u : 0u;
                decisions += team->ShouldPushForward() ? 1u : 0u;
                decisions += team->FindSupportPlayer(team->GetNearestToBall()) ? 1u : 0u;
            }
        }
        benchmark::DoNotOptimize(decisions);
    }
    // The side without the ball evaluates its marking (the side with it marks nobody).
    state.counters["marking_evaluations"] = f64(match.m_apMarking[1]->GetEvaluations());
    state.counters["decisions"] = f64(decisions);
    // One tick's time, to hold against the 40 ms a tick has in real time.
    state.counters["seconds_per_tick"] = benchmark::Counter(
        f64(TICKS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TeamThinking)->Unit(benchmark::kMillisecond);

// The reference: the same positions placed, then every player distance and each player's nearest opponent.
void PlayerDistancesLoop(benchmark::State& state)
{
    Match match;
    if (!match.m_bReady) {
        state.SkipWithError("the match could not be set up");
        return;
    }
    f32 sum = 0.0f;
    for (auto _ : state) {
        for (u32 tick = 0; tick < TICKS; ++tick) {
            match.Place(tick);
            ZrVec3 at[2 * PLAYERS];
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < PLAYERS; ++i)
                    at[side * PLAYERS + i] = match.m_akPlayers[side][i]->GetTranslation();
            f32 distances[2 * PLAYERS][2 * PLAYERS];
            for (u32 a = 0; a < 2 * PLAYERS; ++a)
                for (u32 b = 0; b < 2 * PLAYERS; ++b) {
                    const f32 dx = at[b].m_fX - at[a].m_fX;
                    const f32 dy = at[b].m_fY - at[a].m_fY;
                    distances[a][b] = std::sqrt(dx * dx + dy * dy);
                }
            for (u32 a = 0; a < 2 * PLAYERS; ++a) {
                const u32 first = a < PLAYERS ? PLAYERS : 0;
                f32 nearest = distances[a][first];
                for (u32 b = first + 1; b < first + PLAYERS; ++b)
                    if (distances[a][b] < nearest)
                        nearest = distances[a][b];
                sum += nearest;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlayerDistancesLoop)->Unit(benchmark::kMillisecond);
} // namespace
