// ZrHeadlessTrainingPlan_fuzz: libFuzzer target for the headless career's training plan. The input is the plan file.
// No input may end the process; the plan keeps within its bounds, and every exercise it keeps names a known type,
// level and category.
#include "training/ZrHeadlessTrainingPlan.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <cstddef>

namespace
{
bool Start()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Plan.xml", data, size));
    ZrHeadlessTrainingPlan plan;
    plan.Load(folder.Path("Plan.xml"));
    using Types = ZrTrainingExercisesDataTypes;
    ZR_FUZZ_CHECK(plan.GetExercises().size() <= ZrHeadlessTrainingPlan::MAX_EXERCISES);
    for (const ZrHeadlessTrainingPlan::Exercise& exercise : plan.GetExercises()) {
        ZR_FUZZ_CHECK(exercise.m_uType < Types::EXERCISE_TYPE_NONE);
        ZR_FUZZ_CHECK(exercise.m_uLevel < Types::EXERCISE_LEVEL_INVALID);
        ZR_FUZZ_CHECK(exercise.m_uCategory < Types::LOCATION_CATEGORY_NONE);
        ZR_FUZZ_CHECK(exercise.m_kRoles.size() <= ZrHeadlessTrainingPlan::MAX_ROLES);
    }
    return 0;
}
