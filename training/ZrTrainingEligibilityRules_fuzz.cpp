// ZrTrainingEligibilityRules_fuzz: libFuzzer target for the training exercises' eligibility file. The input is the
// file. No input may end the process; every role's entries and every list stay within their bound, and the person
// counts of every type, level and role fit the entries' 8-bit sums.
#include "training/ZrTrainingExercisesEligibilityRules.h"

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
    ZR_FUZZ_CHECK(folder.Write("Rules.xml", data, size));
    using Rules = ZrTrainingExercisesEligibilityRules;
    Rules rules;
    rules.LoadEligibilityRules(folder.Path("Rules.xml"));
    for (bool involved : {false, true})
        ZR_FUZZ_CHECK(rules.GetInjuredLevels(involved).size() <= Rules::MAX_ENTRIES);
    const ZrLabel8 roles[] = {ZrLabel8(), ZrLabel8("Attack"), ZrLabel8("Taker"), ZrLabel8("Goalkeeping")};
    const u32 slots[4] = {64, 65, 66, 67};
    for (u32 type = 0; type <= ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE; ++type) {
        for (ZrLabel8 role : roles) {
            const u32 count = rules.GetRuleCount(type, role);
            ZR_FUZZ_CHECK(count <= Rules::MAX_ENTRIES);
            for (u32 level = 0; level <= ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_INVALID; ++level) {
                ZR_FUZZ_CHECK(rules.CalculateMaxNumPersons(type, level, role) <= count * 255u);
                const Rules::EligibilityRules* entry = rules.FindRulesForPlayer(type, level, role, slots);
                ZR_FUZZ_CHECK(!entry ||
                              (entry->AppliesAtLevel(level) && entry->m_kPlayerLines.size() <= Rules::MAX_ENTRIES &&
                               entry->m_kLevels.size() <= Rules::MAX_ENTRIES));
            }
        }
    }
    return 0;
}
