// Contact plan benchmark, headless: 22 players around a ball rolling across the pitch (one predicted list of two
// seconds) each plan their control over it, against the reference of a plain loop over the same records and ball-data
// entries (the height and the distance that can be run before the touch, the first fit taken). Bar: at most 2 times
// the reference.
#include "platform/ZrTypes.h"
#include "animation/ZrIds.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr u32 PLAYERS = 22;
constexpr u32 RECORDS = 120;
constexpr f32 RUN_SPEED = 5.0f;

const char* const kBenchBallData = R"(<config>
  <type type="BALL_CONTROL">
    <speed speed="standing">
      <animation name="CONTROL_HEADER" group="head" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="1.6" ball_pin_z_max="2.0"/>
      <animation name="CONTROL_CHEST" group="chest" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="1.0" ball_pin_z_max="1.6"/>
      <animation name="CONTROL_THIGH" group="thigh" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.5" ball_pin_z_max="1.0" ball_input_cone_angle="120"/>
      <animation name="CONTROL_FOOT" group="foot" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="0.5" ball_input_cone_angle="180"/>
    </speed>
  </type>
</config>)";

struct Scene
{
    Scene()
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_pMadeIds = ZrIds::CreateInstance();
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(kBenchBallData),
                                                           u32(std::strlen(kBenchBallData)), &line);
        if (root && ZrIds::Instance())
            ZrIds::Instance()->LoadBallInteractions(root.Get(), 1.0f);
        // The approach speed both sides use.
        const char* const states = "<config><action_state name=\"running\"><values animation_name=\"RUN\" "
                                   "animation_type=\"locomotion\" speed_value=\"5\" frequency_used=\"RUN\"/>"
                                   "</action_state></config>";
        ZrRefPtr<ZrXmlNode> speeds =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(states), u32(std::strlen(states)), &line);
        if (speeds && ZrIds::Instance())
            ZrIds::Instance()->LoadActionStates(speeds.Get());
        m_kBall = new ZrBallEntity();
        m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        // Across the pitch at 12 m/s, a little above the ground.
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < RECORDS; ++i) {
            ZrMotionRecord record;
            record.m_fTime = 0.02f + f32(i) / 60.0f;
            record.m_kPosition = ZrVec3(-12.0f + 12.0f * f32(i) / 60.0f, 3.0f, 0.11f + 0.002f * f32(i % 30));
            record.m_kLinearVelocity = ZrVec3(12.0f, 0.0f, 0.0f);
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        m_kBall->SetTranslation(records.front().m_kPosition);
        m_kBall->TakeTrajectoryRecords(records);
        m_kRecords = records;
        for (u32 i = 0; i < PLAYERS; ++i) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            player->PostCreate();
            player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
            player->SetTranslation(ZrVec3(-20.0f + 4.0f * f32(i % 11), i < 11 ? -1.0f : 7.0f, 0.0f));
            ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player.Get());
            if (ai)
                ai->SetBall(m_kBall.Get());
            m_kPlayers.push_back(player);
            m_kAis.push_back(ai);
        }
    }
    ~Scene()
    {
        m_kAis.clear();
        m_kPlayers.clear();
        m_kBall = nullptr;
        if (m_pMadeIds)
            ZrIds::DestroyInstance();
    }

    ZrIds* m_pMadeIds = nullptr;
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrMotionRecord> m_kRecords;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrPlayerAiComponent*> m_kAis;
};

void BM_ContactPlansOfTwentyTwoPlayers(benchmark::State& state)
{
    Scene scene;
    u32 planned = 0;
    for (auto _ : state) {
        for (ZrPlayerAiComponent* ai : scene.m_kAis) {
            ZrBallContactPlan plan;
            planned += ai && ai->ComputeContactPlan(false, ZrMatchPlayerNames::g_kLabelBallControl, 2, 13,
                                                    ZrVec3(0.0f, 0.0f, 0.0f), true, plan);
            benchmark::DoNotOptimize(plan);
        }
    }
    state.counters["planned_per_round"] = state.iterations() ? f64(planned) / f64(state.iterations()) : 0.0;
}
BENCHMARK(BM_ContactPlansOfTwentyTwoPlayers)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOverTheSameRecordsAndEntries(benchmark::State& state)
{
    Scene scene;
    const std::vector<ZrIds::BallAnimation>* entries = ZrIds::Instance()->FindBallInteractionAnimations(
        ZrMatchPlayerNames::g_kLabelBallControl, ZrMatchPlayerNames::g_kLabelStanding);
    u32 planned = 0;
    for (auto _ : state) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : scene.m_kPlayers) {
            const ZrVec3 me = player->GetTranslation();
            bool found = false;
            for (const ZrMotionRecord& record : scene.m_kRecords) {
                for (const ZrIds::BallAnimation& entry : *entries) {
                    const ZrVec3& p = record.m_kPosition;
                    if (p.m_fZ < entry.m_fBallPinZMin || p.m_fZ > entry.m_fBallPinZMax)
                        continue;
                    const f32 budget = record.m_fTime - entry.m_fTimeToTouchBall;
                    const f32 dx = p.m_fX - me.m_fX, dy = p.m_fY - me.m_fY;
                    if (budget > 0.0f && dx * dx + dy * dy < budget * budget * RUN_SPEED * RUN_SPEED) {
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
            planned += found;
        }
        benchmark::DoNotOptimize(planned);
    }
    state.counters["planned_per_round"] = state.iterations() ? f64(planned) / f64(state.iterations()) : 0.0;
}
BENCHMARK(BM_PlainLoopOverTheSameRecordsAndEntries)->Unit(benchmark::kMicrosecond);
} // namespace
