// Duel benchmark, headless: 10,000 seeded duel situations (a carrier and his marker placed and turned on "BigPitch")
// each run the duel's update of one step: the two players read, the meeting point estimated and the dribbling target
// chosen from the five candidates; against the same situations' distance and angle arithmetic written inline in the
// same run (the meeting point, the five turned directions, their pitch test and scores). Bar: at most 3 times the
// reference.
#include "platform/ZrTypes.h"
#include "core/ZrMat3.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 SITUATIONS = 10000;

struct Situation
{
    ZrVec3 m_vAttacker;
    ZrVec3 m_vDefender;
    ZrMat3 m_kAttackerRotation;
    ZrMat3 m_kDefenderRotation;
    f32 m_fAttackerHeading;
};

struct DuelScene
{
    DuelScene()
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_bReady = ZrTestLoadBundledPitches(m_kDocuments) && ZrTestMakeMatchSides(m_kMatch, m_kTeams);
        m_kDuel = new ZrTackleDribblingComponent();
        m_bReady = m_bReady && m_kMatch->AttachComponent(m_kDuel.Get());
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        m_kBall->SetSceneObject(m_kModels.back().Get());
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        for (u32 side = 0; side < 2; ++side) {
            m_kPlayers[side] = new ZrPlayerEntity();
            m_bReady = m_bReady && m_kPlayers[side]->PostCreate();
            m_kPlayers[side]->SetLine(2);
            m_bReady = m_bReady && m_kMatch->AddPlayerToTeam(m_kPlayers[side].Get(), side);
            m_kModels.emplace_back(new ZrModel());
            m_kPlayers[side]->SetSceneObject(m_kModels.back().Get());
        }
        m_kDuel->SetPlayers(m_kPlayers[0].Get(), m_kPlayers[1].Get());
        m_kDuel->SetDuelKind(ZrTackleDribblingComponent::KIND_RUN);
        m_kDuel->SetActive(true);
        // The same situations in every run.
        ZrRandUint random(1234);
        const auto uniform = [&random](f32 low, f32 high) { return low + (high - low) * random.GetRandomFloat(); };
        for (u32 i = 0; i < SITUATIONS; ++i) {
            Situation s;
            s.m_vAttacker = ZrVec3(uniform(-50.0f, 50.0f), uniform(-32.0f, 32.0f), 0.0f);
            s.m_fAttackerHeading = uniform(-3.14159265f, 3.14159265f);
            const f32 gap = uniform(1.0f, 6.0f);
            const f32 side = uniform(-0.6f, 0.6f);
            const f32 h = s.m_fAttackerHeading + side;
            const ZrVec3& a = s.m_vAttacker;
            s.m_vDefender = ZrVec3(a.m_fX + gap * std::cos(h), a.m_fY + gap * std::sin(h), 0.0f);
            s.m_kAttackerRotation.FromAxisAngle(s.m_fAttackerHeading, ZrVec3(0.0f, 0.0f, 1.0f));
            s.m_kDefenderRotation.FromAxisAngle(h + 3.14159265f, ZrVec3(0.0f, 0.0f, 1.0f));
            m_akSituations.push_back(s);
        }
    }
    ~DuelScene()
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrTackleDribblingComponent> m_kDuel;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kPlayers[2];
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<Situation> m_akSituations;
    bool m_bReady = false;
};

DuelScene& Shared()
{
    static DuelScene s_kScene;
    return s_kScene;
}

void BM_DuelUpdateOverTenThousandSituations(benchmark::State& state)
{
    DuelScene& scene = Shared();
    if (!scene.m_bReady) {
        state.SkipWithError("no duel scene");
        return;
    }
    ZrTackleDribblingComponent& duel = *scene.m_kDuel;
    u32 chosen = 0;
    for (auto _ : state) {
        for (const Situation& s : scene.m_akSituations) {
            scene.m_kPlayers[0]->SetTranslation(s.m_vAttacker);
            scene.m_kPlayers[0]->SetRotation(s.m_kAttackerRotation);
            scene.m_kPlayers[1]->SetTranslation(s.m_vDefender);
            scene.m_kPlayers[1]->SetRotation(s.m_kDefenderRotation);
            duel.GetTrick().m_vTarget = ZrVec3(ZrTackleDribblingComponent::UNSET, ZrTackleDribblingComponent::UNSET,
                                               ZrTackleDribblingComponent::UNSET);
            duel.EstimateMeetingPoint(0.2f);
            chosen += duel.ChooseDribblingTarget() ? 1u : 0u;
            benchmark::DoNotOptimize(duel.GetMeetingRecord().m_vPosition);
        }
    }
    state.counters["targets_per_round"] = state.iterations() ? f64(chosen) / f64(state.iterations()) : 0.0;
}
BENCHMARK(BM_DuelUpdateOverTenThousandSituations)->Unit(benchmark::kMicrosecond);

void BM_InlineDuelArithmeticOverTheSameSituations(benchmark::State& state)
{
    DuelScene& scene = Shared();
    if (!scene.m_bReady) {
        state.SkipWithError("no duel scene");
        return;
    }
    const f32 angles[5] = {-1.0471976f, -0.5235988f, 0.0f, 0.5235988f, 1.0471976f};
    const ZrVec3 goal(52.5f, 0.0f, 0.0f);
    u32 chosen = 0;
    for (auto _ : state) {
        for (const Situation& s : scene.m_akSituations) {
            const ZrVec3& a = s.m_vAttacker;
            const ZrVec3& d = s.m_vDefender;
            const f32 fx = std::cos(s.m_fAttackerHeading), fy = std::sin(s.m_fAttackerHeading);
            const ZrVec3 meeting(a.m_fX + 0.7f * fx + 0.4f * fx, a.m_fY + 0.7f * fy + 0.4f * fy, 0.0f);
            benchmark::DoNotOptimize(meeting);
            const f32 gx = goal.m_fX - a.m_fX, gy = goal.m_fY - a.m_fY;
            const f32 gl = std::sqrt(gx * gx + gy * gy);
            const f32 mx = d.m_fX - a.m_fX, my = d.m_fY - a.m_fY;
            const f32 ml = std::sqrt(mx * mx + my * my);
            f32 best = -3.4028235e38f;
            for (const f32 angle : angles) {
                const f32 c = std::cos(angle), sn = std::sin(angle);
                const f32 cx = fx * c - fy * sn, cy = fx * sn + fy * c;
                const f32 qx = a.m_fX + 7.0f * cx, qy = a.m_fY + 7.0f * cy;
                if (std::fabs(qx) > 52.5f || std::fabs(qy) > 34.0f)
                    continue;
                const f32 toGoal = std::fmin(std::fmax((cx * gx + cy * gy) / gl, 0.0f), 1.0f);
                const f32 toEnd = std::fmin(std::fmax(cx, 0.0f), 1.0f);
                const f32 away = std::fmin(std::fmax(1.0f - (cx * mx + cy * my) / ml, 0.0f), 1.0f);
                const f32 score = 0.2f * toGoal + 0.1f * toEnd + 0.5f * away + 0.2f;
                best = score > best ? score : best;
            }
            chosen += best > -3.4028235e38f ? 1u : 0u;
        }
    }
    state.counters["targets_per_round"] = state.iterations() ? f64(chosen) / f64(state.iterations()) : 0.0;
}
BENCHMARK(BM_InlineDuelArithmeticOverTheSameSituations)->Unit(benchmark::kMicrosecond);
} // namespace
