// ZrGuiTrainingScreens benchmark (by hand): a gym screen's categories made from the four shipped training GUI
// definitions files (read for the menu, categories sorted, the first page's buttons and the first category's rows
// built), against reading the same four files through the plain XML reader and sorting copies of their category
// elements. The bar: within 2 times.
// Run: btv_bench --benchmark_filter=TrainingScreens
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTrainingGuiPlainReading.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const char* const TRAINING_GUI_FILES[] = {"TrainingExerciseGuiDefinitions.xml", "TrainingSmallPitchGuiDefinitions.xml",
                                          "TrainingGoalPitchGuiDefinitions.xml",
                                          "TrainingRunningTrackGuiDefinitions.xml"};

ZrPath TrainingGuiFile(const char* name)
{
    const std::string path = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/GUI/" + name;
    return ZrPath(ZrString16().FromUtf8(path.c_str()));
}

bool StartTrainingBench()
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

static void BM_TrainingScreensGymCategories(benchmark::State& state)
{
    if (!StartTrainingBench()) {
        state.SkipWithError("no documents");
        return;
    }
    for (auto _ : state) {
        for (const char* file : TRAINING_GUI_FILES) {
            ZrXmlDocManager::GetInstance()->FlushCache();
            ZrRefPtr<ZrGuiInterfaceGym> gym(new ZrGuiInterfaceGym());
            gym->LoadCategories(TrainingGuiFile(file));
            benchmark::DoNotOptimize(gym->FillCategoryButtons(0, 10));
            benchmark::DoNotOptimize(gym->OpenCategory(0));
        }
    }
}
BENCHMARK(BM_TrainingScreensGymCategories);

static void BM_TrainingScreensPlainXml(benchmark::State& state)
{
    if (!StartTrainingBench()) {
        state.SkipWithError("no documents");
        return;
    }
    for (auto _ : state)
        for (const char* file : TRAINING_GUI_FILES)
            benchmark::DoNotOptimize(ZrTestReadTrainingGuiPlain(TrainingGuiFile(file)));
}
BENCHMARK(BM_TrainingScreensPlainXml);
