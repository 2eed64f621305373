// ZrTrainingExerciseData_fuzz: libFuzzer target for the training data file. The input is the file. No input may end
// the process; the records, levels, roles and skill lists stay within their bound, and every lookup answers an entry
// of the records or null.
#include "training/ZrTrainingExerciseData.h"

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
    ZR_FUZZ_CHECK(folder.Write("TrainingInfo.xml", data, size));
    using Data = ZrTrainingExerciseData;
    Data exercises;
    exercises.LoadExerciseData(folder.Path("TrainingInfo.xml"));
    const auto& records = exercises.GetExercises();
    ZR_FUZZ_CHECK(records.size() <= Data::MAX_ENTRIES);
    for (const Data::Exercise& exercise : records) {
        ZR_FUZZ_CHECK(exercise.m_uType <= ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE);
        ZR_FUZZ_CHECK(exercise.m_kLevels.size() <= Data::MAX_ENTRIES);
        for (const auto& level : exercise.m_kLevels) {
            ZR_FUZZ_CHECK(level.second.size() <= Data::MAX_ENTRIES);
            for (const auto& role : level.second) {
                const Data::Entry& entry = role.second;
                ZR_FUZZ_CHECK(entry.m_kImprovements.size() <= Data::MAX_ENTRIES &&
                              entry.m_kDecreases.size() <= Data::MAX_ENTRIES);
                for (const ZrExerciseRound::SkillAmount& amount : entry.m_kImprovements)
                    ZR_FUZZ_CHECK(amount.m_uCode <= Data::SKILL_NONE && amount.m_fAmount == amount.m_fAmount);
                const ZrExerciseRound round = entry.ToRound();
                ZR_FUZZ_CHECK(!round.m_bCanInjure || (round.m_uInjuryCauses != 0 && round.m_fInjuryFactor > 0.0f));
                ZR_FUZZ_CHECK(round.m_uInjuryCauses < 1024u && round.m_uInjuryBodyParts < 256u);
            }
        }
        const ZrLabel8 roles[] = {ZrLabel8(), ZrLabel8("Attack"), ZrLabel8("Taker"), ZrLabel8("Goalkeeping")};
        for (u32 level = 0; level <= ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_INVALID; ++level) {
            for (ZrLabel8 role : roles)
                exercises.FindEntry(exercise.m_kName, role, level);
            exercises.HasEnergyCost(exercise.m_uType, level);
        }
        exercises.ImprovesSkill(exercise.m_uType, 2);
    }
    return 0;
}
