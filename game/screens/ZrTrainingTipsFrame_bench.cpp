// ZrTrainingTipsFrame benchmark (by hand): a club-grounds frame of a new career on the generated world, recording
// renderer (the screen's step, the movies, the interfaces and the events), with 8 exercises placed over the four
// outdoor locations, their tips shown and 20 squad players assigned to their roles (their participant icons over
// them), the main pitch's screen open with an exercise chosen and the pointer moving over the pitch's sectors, the
// highlight following; against the same frame once the tips interface is closed. One run times both: the counter
// "ratio" is the frame's processor time with the tips over the frame's without (goal: at most 1.3), "real_time_ratio"
// the same in real time.
// Run: btv_bench --benchmark_filter=TrainingTipsFrame
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "club/squad/ZrUserSquadManager.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "tests/ZrGroundsBenchScreen.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace
{
constexpr u32 TIPS_FRAME_EXERCISES = 8;
constexpr u32 TIPS_FRAME_PARTICIPANTS = 20;
constexpr u32 TIPS_FRAME_STEPS = 1000;

class TipsFrame
{
public:
    ~TipsFrame() { m_kPitch = nullptr; }
    // A new career's grounds, their GUI manager and exercise manager.
    bool Start()
    {
        if (!m_kGrounds.Start("training_tips_bench_home"))
            return false;
        m_pScreen = m_kGrounds.GetScreen();
        ZrLevel* level = m_pScreen->GetLevel();
        m_pGui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
        m_pExercises = ZrTrainingExerciseManager::FindInLevel(level);
        return m_pGui && m_pExercises;
    }
    // One pass of the screen, the movies, the interfaces and the queued events.
    void Step()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        m_pScreen->Update(m_kContext);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
    }
    // Exercises of the outdoor definitions laid on free slots of the four locations until there are enough.
    bool PlaceExercises()
    {
        for (u32 index = 0; index < ZrGuiTrainingTips::OUTDOOR_COUNT; ++index) {
            const u32 location = ZrGuiTrainingTips::OutdoorCategory(index);
            ZrRefPtr<ZrGuiInterfaceTraining> screen(new ZrGuiInterfaceTraining(location));
            screen->SetExerciseManager(m_pExercises);
            if (!screen->LoadCategories(ZrPath(ZrGuiInterfaceTraining::DefinitionsPath(location))))
                continue;
            for (const ZrTrainingGuiCategory& category : screen->GetCategories())
                for (const ZrTrainingGuiExercise& exercise : category.m_kExercises)
                    for (u8 slot = 0; slot < screen->GetSlotCount(); ++slot) {
                        if (m_pExercises->GetExerciseCount() >= TIPS_FRAME_EXERCISES)
                            return true;
                        std::vector<u8> covered;
                        m_pExercises->ComputeSlots(exercise.m_uType, exercise.m_uLevel, location, u8(slot + 1),
                                                   covered);
                        bool free = !covered.empty();
                        for (u8 taken : covered)
                            free = free && !m_pExercises->GetTrainingExerciseInSlotLocation(location, taken);
                        if (free)
                            m_pExercises->AddExercise(exercise.m_uType, exercise.m_uLevel, location, u8(slot + 1));
                    }
        }
        return m_pExercises->GetExerciseCount() >= TIPS_FRAME_EXERCISES;
    }
    // Squad players given, in turn, to the roles of the placed exercises.
    u32 AssignParticipants()
    {
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(m_pScreen->GetLevel());
        std::vector<std::pair<u32, ZrLabel8>> roles;
        for (u32 index = 0; index < ZrGuiTrainingTips::OUTDOOR_COUNT; ++index) {
            const u32 location = ZrGuiTrainingTips::OutdoorCategory(index);
            for (u8 slot = 1; slot <= 12; ++slot)
                if (ZrTrainingExercise* held = m_pExercises->GetTrainingExerciseInSlotLocation(location, slot))
                    for (const auto& role : held->GetRoles())
                        roles.emplace_back(held->GetTrainingExerciseId(), role.second.GetTrainingExerciseRoleLabel());
        }
        u32 assigned = 0;
        for (u32 i = 0; squad && !roles.empty() && i < squad->GetNumPlayers() && assigned < TIPS_FRAME_PARTICIPANTS;
             ++i) {
            const auto& role = roles[i % roles.size()];
            m_pExercises->AssignPlayerToTrainingExercise(squad->GetPlayerAt(i), role.first, role.second);
            ++assigned;
        }
        return assigned;
    }
    // The main pitch's screen opened, its first offered exercise chosen and the sectors' centres to move over.
    bool OpenPitch()
    {
        constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
        m_pGui->OpenTrainingInterface(PITCH);
        m_kPitch = dynamic_cast<ZrGuiInterfaceTraining*>(m_pGui->GetLastOpenedScreen());
        if (!m_kPitch)
            return false;
        for (u32 i = 0; i < 20 && m_kPitch->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
            Step();
        if (m_kPitch->GetStatus() != ZrGuiInterface::COMPLETED)
            return false;
        for (i32 k = 0; m_kPitch->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE &&
                        k < i32(m_kPitch->GetCategories().size());
             ++k)
            if (m_kPitch->OpenCategory(k) && m_kPitch->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE &&
                !m_kPitch->GetRows().empty())
                m_kPitch->SelectExercise(0);
        for (u8 slot = 1; slot <= m_kPitch->GetSlotCount(); ++slot)
            if (const ZrTrainingExerciseManager::SlotRecord* record = m_pExercises->GetSlotRecord(PITCH, slot))
                m_kPoints.push_back(record->m_kTransform.m_vTranslation);
        return m_kPitch->GetChosenExercise() && !m_kPoints.empty();
    }
    ZrGuiTrainingTips* Tips() const
    {
        return ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    }
    // One frame: the pointer moves to the next sector (the highlight follows), then the step.
    void Frame()
    {
        const ZrVec3& point = m_kPoints[m_uNext++ % m_kPoints.size()];
        ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Fire(959, nullptr,
                                                                                                  point);
        Step();
    }
    // The frames' processor time (every thread of the process: the loaded machine's waits left out) and real time.
    void TimeFrames(f64& cpu, f64& real)
    {
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < TIPS_FRAME_STEPS; ++i)
            Frame();
        real += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        cpu += f64(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }

    ZrGroundsBenchScreen m_kGrounds;
    ZrPlaygroundTestScreen* m_pScreen = nullptr;
    ZrRefPtr<ZrGuiInterfaceTraining> m_kPitch;
    ZrPlaygroundGuiManager* m_pGui = nullptr;
    ZrTrainingExerciseManager* m_pExercises = nullptr;
    ZrUpdateContext m_kContext;
    std::vector<ZrVec3> m_kPoints;
    u32 m_uNext = 0;
};

void BM_TrainingTipsFrameAgainstTipsClosed(benchmark::State& state)
{
    TipsFrame frame;
    if (!frame.Start()) {
        state.SkipWithError("the club grounds did not load");
        return;
    }
    if (!frame.PlaceExercises()) {
        state.SkipWithError("fewer exercises fit on the outdoor locations");
        return;
    }
    // The squad's players and the exercises' scenes (their roles) come over the next steps.
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(frame.m_pScreen->GetLevel());
    for (u32 i = 0; i < 5 || (i < 400 && squad && squad->GetNumPlayers() == 0); ++i)
        frame.Step();
    const u32 assigned = frame.AssignParticipants();
    for (u32 i = 0; i < 5; ++i)
        frame.Step();
    ZrGuiTrainingTips* tips = frame.Tips();
    if (!tips || !frame.OpenPitch()) {
        state.SkipWithError("no tips or no main pitch's screen");
        return;
    }
    // The pitch's screen hides the tips while it is open: they are shown for the frame that keeps them.
    tips->ShowAllTips(true);
    for (u32 i = 0; i < 10; ++i)
        frame.Frame();
    const u32 tipCount = u32(tips->GetTips().size());
    const bool shown = tips->AreTipsVisible();
    f64 withTips = 0.0, without = 0.0, withTipsReal = 0.0, withoutReal = 0.0;
    for (auto _ : state)
        frame.TimeFrames(withTips, withTipsReal);
    ZrGuiManager::Get()->CloseInterface(tips);
    for (u32 i = 0; i < 10; ++i)
        frame.Frame();
    const bool closed = !ZrGuiManager::Get()->IsOpen(frame.Tips());
    for (u32 i = 0; i < state.iterations(); ++i)
        frame.TimeFrames(without, withoutReal);
    state.counters["ratio"] = without > 0.0 ? withTips / without : 0.0;
    state.counters["real_time_ratio"] = withoutReal > 0.0 ? withTipsReal / withoutReal : 0.0;
    state.counters["tips"] = f64(tipCount);
    state.counters["participants"] = f64(assigned);
    state.counters["exercises"] = f64(frame.m_pExercises->GetExerciseCount());
    state.counters["tips_shown"] = shown ? 1.0 : 0.0;
    state.counters["tips_closed"] = closed ? 1.0 : 0.0;
    state.counters["cpu_ms_with_tips"] = withTips * 1000.0 / f64(TIPS_FRAME_STEPS * state.iterations());
    state.counters["cpu_ms_without"] = without * 1000.0 / f64(TIPS_FRAME_STEPS * state.iterations());
}
// A fixed count: the fixture is made once per process.
BENCHMARK(BM_TrainingTipsFrameAgainstTipsClosed)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
