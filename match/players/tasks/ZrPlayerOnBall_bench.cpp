// On-ball decision benchmark, headless: 500 decisions in placed situations (every role, every zone, every other one
// pressed by an opponent a metre and a half ahead) against the reference of the pass calculation's searches alone
// for the same situations, each replaying the searches its decision asked. Bar: at most 1.5 times the reference.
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
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 SITUATIONS = 500;
constexpr u32 LINES[11] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
// The formation roles: goalkeeper, full-backs and centre-backs, wide and central midfielders, forwards.
constexpr i32 ROLES[11] = {0, 2, 3, 4, 2, 8, 10, 9, 8, 13, 12};

struct OnBallPitch
{
    OnBallPitch()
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
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                player->PostCreate();
                player->SetLine(LINES[i]);
                player->SetRole(u32(ROLES[i]));
                m_kMatch->AddPlayerToTeam(player.Get(), side);
                m_kModels.emplace_back(new ZrModel());
                player->SetSceneObject(m_kModels.back().Get());
                player->GetPositionComponent()->SetPositionKind(ROLES[i]);
                m_kPlayers[side].push_back(player.Get());
                m_kOwned.push_back(player);
            }
        u32 seed = 170u;
        const auto next = [&seed](f32 lo, f32 hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * f32(seed >> 8) / f32(1u << 24);
        };
        for (u32 s = 0; s < SITUATIONS; ++s)
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < 11; ++i) {
                    const f32 x = i == 0 ? (side == 0 ? -50.0f : 50.0f) : next(-51.0f, 51.0f);
                    m_kPlaces.push_back({ZrVec3(x, next(-32.0f, 32.0f), 0.0f), next(-3.14f, 3.14f)});
                }
    }
    ~OnBallPitch()
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    // Places the situation; the decider (by turns every role) has the ball at his feet, pressed every other time.
    ZrPlayerEntity* Place(u32 situation)
    {
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i) {
                const Place_& place = m_kPlaces[(situation * 2 + side) * 11 + i];
                ZrPlayerEntity* player = m_kPlayers[side][i];
                player->SetTranslation(place.m_kAt);
                player->SetRotationAngle(place.m_fAngle, 0.0f, 0.0f, 1.0f);
            }
        ZrPlayerEntity* decider = m_kPlayers[0][situation % 11];
        const ZrVec3 at = decider->GetTranslation();
        const ZrVec3 forward = decider->GetForward();
        if (situation % 2 == 1)
            m_kPlayers[1][5]->SetTranslation(ZrVec3(at.m_fX + 1.5f * forward.m_fX, at.m_fY + 1.5f * forward.m_fY, 0.0f));
        m_kBall->SetTranslation(ZrVec3(at.m_fX + 0.5f * forward.m_fX, at.m_fY + 0.5f * forward.m_fY, 0.11f));
        m_kBall->SetOwnerPlayer(decider);
        ZrPlayerTasksComponent& tasks = *decider->GetTasksComponent();
        tasks.SetOptionCycle(situation % 4);
        tasks.ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CONTROL_BALL), false);
        return decider;
    }

    struct Place_
    {
        ZrVec3 m_kAt;
        f32 m_fAngle;
    };
    ZrTestXmlDocumentsScope m_kDocuments;
    bool m_bReady = false;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kOwned;
    std::vector<ZrPlayerEntity*> m_kPlayers[2];
    std::vector<Place_> m_kPlaces;
};

void OnBallDecisions(benchmark::State& state)
{
    OnBallPitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    u32 kinds = 0;
    for (auto _ : state) {
        for (u32 s = 0; s < SITUATIONS; ++s) {
            ZrPlayerTasksComponent& tasks = *pitch.Place(s)->GetTasksComponent();
            tasks.DecideWithBall();
            kinds += tasks.GetPassKind();
        }
    }
    benchmark::DoNotOptimize(kinds);
    state.SetItemsProcessed(i64(state.iterations()) * SITUATIONS);
}
BENCHMARK(OnBallDecisions)->Unit(benchmark::kMillisecond);

// The same situations' searches alone: each decision's asked searches are found once, then replayed.
void OnBallSearchesReference(benchmark::State& state)
{
    OnBallPitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    std::vector<u32> asked(SITUATIONS, 0u);
    for (u32 s = 0; s < SITUATIONS; ++s) {
        ZrPlayerTasksComponent& tasks = *pitch.Place(s)->GetTasksComponent();
        tasks.ClearAskedSearches();
        tasks.DecideWithBall();
        asked[s] = tasks.GetAskedSearches();
    }
    ZrTeamComponent& team = *pitch.m_kTeams[0];
    u32 named = 0;
    for (auto _ : state) {
        for (u32 s = 0; s < SITUATIONS; ++s) {
            ZrPlayerEntity* passer = pitch.Place(s);
            ZrPassCalculation& c = *passer->GetPassCalculation();
            const u32 bits = asked[s];
            using P = ZrPassCalculation;
            const auto has = [bits](u32 bit) { return (bits >> bit) & 1u; };
            if (has(P::RECORD_NEAR_GOAL))
                c.ChoosePassNearGoal(passer, team);
            if (has(P::RECORD_LEAD_TOWARD_GOAL))
                c.ChooseLeadPassTowardGoal(passer, team);
            if (has(P::RECORD_INTO_SPACE))
                c.ChoosePassIntoSpace(passer, team);
            if (has(P::RECORD_COUNTER))
                c.ChooseCounterPass(passer, team, 0.0f);
            if (has(P::RECORD_TO_FEET))
                c.ChoosePassToFeet(passer, team, true);
            if (has(P::RECORD_FORWARD))
                c.ChooseForwardPass(passer, team);
            if (has(P::RECORD_FORWARD_OPTION))
                c.FindForwardPass(passer, team);
            if (has(P::RECORD_CLOSE))
                c.FindClosePass(passer, team, nullptr, 0.0f);
            if (has(P::RECORD_COUNT))
                c.FindMustClosePass(passer, team, nullptr, 0.0f);
            if (has(P::RECORD_COUNT + 1))
                c.FindSafeClosePass(passer, team, nullptr, 0.0f);
            if (has(P::RECORD_SWITCH))
                c.FindSwitchPass(passer, team, nullptr, 0.0f);
            if (has(P::RECORD_BACK))
                c.FindBackPass(passer, team, nullptr, 0.0f);
            if (has(P::RECORD_FIRST_TIME))
                c.FindFirstTimePass(passer, team, nullptr);
            if (has(P::RECORD_WIDE))
                c.FindWidePass(passer, team);
            for (u32 r = 0; r < P::RECORD_COUNT; ++r)
                named += c.GetCandidate(r).m_pkReceiver ? 1u : 0u;
        }
    }
    benchmark::DoNotOptimize(named);
    state.SetItemsProcessed(i64(state.iterations()) * SITUATIONS);
}
BENCHMARK(OnBallSearchesReference)->Unit(benchmark::kMillisecond);
} // namespace
