// Pass calculation benchmark, headless: the full set of searches an on-ball decision may ask (every kind) for a
// passer with 10 team-mates and 11 opponents in 50 placed situations, against the reference of a plain loop that, for
// the same candidate points (the 162 cells of the space grid and three points per team-mate), computes the distance
// to every player and one lane test per point. Bar: at most 15 times the reference.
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
constexpr u32 SITUATIONS = 50;
constexpr u32 LINES[11] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};

struct PassPitch
{
    PassPitch()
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
                player->SetRole(LINES[i] == 0 ? 0u : LINES[i] == 1 ? 4u : LINES[i] == 2 ? 10u : 13u);
                m_kMatch->AddPlayerToTeam(player.Get(), side);
                m_kModels.emplace_back(new ZrModel());
                player->SetSceneObject(m_kModels.back().Get());
                m_kPlayers[side].push_back(player.Get());
                m_kOwned.push_back(player);
            }
        // The situations, placed once by a fixed sequence: each side's players, facings and kept distances.
        u32 seed = 169u;
        const auto next = [&seed](f32 lo, f32 hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * f32(seed >> 8) / f32(1u << 24);
        };
        for (u32 s = 0; s < SITUATIONS; ++s)
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < 11; ++i) {
                    const f32 x = i == 0 ? (side == 0 ? -50.0f : 50.0f) : next(-50.0f, 50.0f);
                    m_kPlaces.push_back({ZrVec3(x, next(-32.0f, 32.0f), 0.0f), next(-3.14f, 3.14f), next(2.0f, 20.0f)});
                }
    }
    ~PassPitch()
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    // Places the players of the situation; the passer is a midfielder (or every fifth time the goalkeeper).
    ZrPlayerEntity* Place(u32 situation)
    {
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i) {
                const Place_& place = m_kPlaces[(situation * 2 + side) * 11 + i];
                ZrPlayerEntity* player = m_kPlayers[side][i];
                player->SetTranslation(place.m_kAt);
                player->SetRotationAngle(place.m_fAngle, 0.0f, 0.0f, 1.0f);
                player->GetPositionComponent()->SetNearestOpponent(nullptr, place.m_fKept);
            }
        m_kTeams[0]->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, m_kPlayers[0][1]);
        m_kTeams[1]->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, m_kPlayers[1][1]);
        ZrPlayerEntity* passer = m_kPlayers[0][situation % 5 == 0 ? 0 : 5 + situation % 6];
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(passer);
        ai->GetContactPlan().m_vContactPoint = passer->GetTranslation();
        ai->GetContactPlan().m_fContactTime = 0.4f;
        m_kBall->SetTranslation(passer->GetTranslation());
        return passer;
    }

    struct Place_
    {
        ZrVec3 m_kAt;
        f32 m_fAngle;
        f32 m_fKept;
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

void PassSearchesAllKinds(benchmark::State& state)
{
    PassPitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    ZrTeamComponent& team = *pitch.m_kTeams[0];
    u32 named = 0;
    for (auto _ : state) {
        for (u32 s = 0; s < SITUATIONS; ++s) {
            ZrPlayerEntity* passer = pitch.Place(s);
            ZrPassCalculation& c = *passer->GetPassCalculation();
            c.ChoosePassNearGoal(passer, team);
            c.ChooseLeadPassTowardGoal(passer, team);
            c.ChoosePassIntoSpace(passer, team);
            c.ChooseCounterPass(passer, team, 0.5f);
            c.ChoosePassToFeet(passer, team, false);
            c.ChooseForwardPass(passer, team);
            c.FindForwardPass(passer, team);
            c.FindClosePass(passer, team, nullptr, 0.5f);
            c.FindMustClosePass(passer, team, nullptr, 0.5f);
            c.FindSafeClosePass(passer, team, nullptr, 0.5f);
            c.FindSwitchPass(passer, team, nullptr, 0.5f);
            c.FindPassAlongFacing(passer, team, passer->GetForward(), 0.5f);
            c.FindBackPass(passer, team, nullptr, 0.5f);
            c.FindFirstTimePass(passer, team, nullptr);
            c.FindWidePass(passer, team);
            for (u32 r = 0; r < ZrPassCalculation::RECORD_COUNT; ++r)
                named += c.GetCandidate(r).m_pkReceiver ? 1u : 0u;
        }
    }
    benchmark::DoNotOptimize(named);
    state.SetItemsProcessed(i64(state.iterations()) * SITUATIONS);
}
BENCHMARK(PassSearchesAllKinds)->Unit(benchmark::kMillisecond);

void PassSearchesReference(benchmark::State& state)
{
    PassPitch pitch;
    if (!pitch.m_bReady) {
        state.SkipWithError("the pitches could not be read");
        return;
    }
    ZrTeamComponent& team = *pitch.m_kTeams[0];
    f32 sink = 0.0f;
    for (auto _ : state) {
        for (u32 s = 0; s < SITUATIONS; ++s) {
            ZrPlayerEntity* passer = pitch.Place(s);
            std::vector<ZrVec3> points;
            points.reserve(192);
            for (u32 r = 0; r < 9; ++r)
                for (u32 c = 0; c < 18; ++c)
                    points.emplace_back(-52.5f + (f32(c) + 0.5f) * 105.0f / 18.0f,
                                        -34.0f + (f32(r) + 0.5f) * 68.0f / 9.0f, 0.0f);
            for (ZrPlayerEntity* mate : pitch.m_kPlayers[0])
                for (u32 k = 0; k < 3; ++k) {
                    const ZrVec3 at = mate->GetTranslation();
                    points.emplace_back(at.m_fX + f32(k), at.m_fY, 0.0f);
                }
            for (const ZrVec3& point : points) {
                for (u32 side = 0; side < 2; ++side)
                    for (ZrPlayerEntity* player : pitch.m_kPlayers[side])
                        sink += ZrPitchUtility::DistanceXY(player->GetTranslation(), point);
                sink += team.IsPassLaneBlocked(passer, point, 1.0f, 30.0f) ? 1.0f : 0.0f;
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(i64(state.iterations()) * SITUATIONS);
}
BENCHMARK(PassSearchesReference)->Unit(benchmark::kMillisecond);
} // namespace
