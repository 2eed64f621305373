// ZrTrainingBuildingScreen benchmark (by hand): opening the gymnasium's screen of a new career on the generated world,
// its logic without the movies: the categories of each of the four training GUI definitions files read and sorted
// over the grounds' exercise manager, the first page's buttons filled, the first offered category opened (its list
// built) and its exercise chosen, which highlights the first free slot of the gymnasium's slots (read once from its
// menu description before the timing); against reading the same four files through the plain XML reader and sorting
// copies of their category records.
// One run times both, in turns: the counter "ratio" is the screen's processor time over the plain reading's (goal: at
// most 2).
// Run: btv_bench --benchmark_filter=TrainingBuildingScreen
#include "app/ZrLevel.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "tests/ZrGroundsBenchScreen.h"
#include "tests/ZrTrainingGuiPlainReading.h"
#include "training/ZrTrainingExerciseManager.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
const char16_t* const GYM_SCREEN_FILES[] = {
    u"Scripts\\GUI\\TrainingExerciseGuiDefinitions.xml", u"Scripts\\GUI\\TrainingSmallPitchGuiDefinitions.xml",
    u"Scripts\\GUI\\TrainingGoalPitchGuiDefinitions.xml", u"Scripts\\GUI\\TrainingRunningTrackGuiDefinitions.xml"};
constexpr u32 GYM_SCREEN_OPENINGS = 50;

class GymOpening
{
public:
    // A new career's grounds with the English texts (the categories' and exercises' names are read) and their
    // exercise manager.
    bool Start()
    {
        if (!m_kGrounds.Start("training_building_bench_home", true))
            return false;
        m_pExercises = ZrTrainingExerciseManager::FindInLevel(m_kGrounds.GetScreen()->GetLevel());
        return m_pExercises != nullptr;
    }
    // The gymnasium's slots from its building's menu description, read once.
    bool ReadGymSlots()
    {
        ZrRefPtr<ZrGuiInterfaceGym> building(new ZrGuiInterfaceGym());
        if (!building->ReadBuildingDefinition(ZrPath(u"Interfaces\\Gym.xml"), 0))
            return false;
        m_uSlots = building->GetSlotCount();
        return m_uSlots > 0;
    }
    // One opening's logic, for each file: its categories read over the manager and sorted, the buttons, the first
    // offered category opened and its exercise chosen; the slot highlighted from the gymnasium's own file (255 when
    // none).
    u32 OpenGym()
    {
        u32 highlighted = ZrGuiInterfaceTrainingCommon::NO_SLOT;
        for (const char16_t* file : GYM_SCREEN_FILES) {
            ZrXmlDocManager::GetInstance()->FlushCache();
            ZrRefPtr<ZrGuiInterfaceGym> gym(new ZrGuiInterfaceGym());
            gym->SetExerciseManager(m_pExercises);
            gym->SetSlotCount(m_uSlots);
            if (!gym->LoadCategories(ZrPath(file)))
                continue;
            gym->FillCategoryButtons(0, 10);
            for (i32 k = 0; k < i32(gym->GetCategories().size()) &&
                            gym->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE;
                 ++k)
                if (ZrGuiInterfaceTrainingCommon::IsAvailable(gym->GetCategories()[size_t(k)]) && gym->OpenCategory(k) &&
                    gym->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE)
                    gym->SelectExercise(0);
            if (file == GYM_SCREEN_FILES[0])
                highlighted = gym->GetHighlightedSlot();
        }
        return highlighted;
    }
    // The same four files through the plain reader, their category records' names sorted.
    static size_t ReadPlain()
    {
        size_t sum = 0;
        for (const char16_t* file : GYM_SCREEN_FILES)
            sum += ZrTestReadTrainingGuiPlain(ZrPath(file));
        return sum;
    }

    ZrGroundsBenchScreen m_kGrounds;
    ZrTrainingExerciseManager* m_pExercises = nullptr;
    u8 m_uSlots = 0;
};

f64 CpuSeconds(std::clock_t since) { return f64(std::clock() - since) / CLOCKS_PER_SEC; }

void BM_TrainingBuildingScreenGymOpeningAgainstPlainXml(benchmark::State& state)
{
    GymOpening opening;
    if (!opening.Start() || !opening.ReadGymSlots()) {
        state.SkipWithError("the club grounds or the gymnasium's menu description did not load");
        return;
    }
    const u32 highlighted = opening.OpenGym();
    if (highlighted == ZrGuiInterfaceTrainingCommon::NO_SLOT) {
        state.SkipWithError("the gymnasium's screen highlighted no slot");
        return;
    }
    f64 screen = 0.0, plain = 0.0;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        for (u32 i = 0; i < GYM_SCREEN_OPENINGS; ++i)
            benchmark::DoNotOptimize(opening.OpenGym());
        screen += CpuSeconds(start);
        start = std::clock();
        for (u32 i = 0; i < GYM_SCREEN_OPENINGS; ++i)
            benchmark::DoNotOptimize(GymOpening::ReadPlain());
        plain += CpuSeconds(start);
    }
    state.counters["highlighted_slot"] = f64(highlighted);
    state.counters["ratio"] = plain > 0.0 ? screen / plain : 0.0;
    const f64 openings = f64(GYM_SCREEN_OPENINGS * state.iterations());
    state.counters["cpu_ms_screen"] = screen * 1000.0 / openings;
    state.counters["cpu_ms_plain"] = plain * 1000.0 / openings;
}
// A fixed count: the grounds are loaded once per process.
BENCHMARK(BM_TrainingBuildingScreenGymOpeningAgainstPlainXml)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
