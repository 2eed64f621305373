// ZrTrainingGuiDefinitions_fuzz: libFuzzer target for a training location's GUI definitions file. The input is the
// file. No input may end the process; every list stays within its bound, every text within its length, every
// exercise's type, level and area within their tables, and the queries answer within the lists.
#include "screens/training/ZrTrainingGuiDefinitions.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cstddef>

namespace
{
bool StartGuiDefinitions()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = StartGuiDefinitions();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("GuiDefinitions.xml", data, size));
    using Defs = ZrTrainingGuiDefinitions;
    Defs defs;
    Defs::Load(folder.Path("GuiDefinitions.xml"), defs);
    ZR_FUZZ_CHECK(defs.m_kCategories.size() <= Defs::MAX_CATEGORIES);
    ZR_FUZZ_CHECK(defs.m_kAreas.size() <= 7);
    for (const auto& area : defs.m_kAreas) {
        ZR_FUZZ_CHECK(area.first <= Defs::AREA_SUPER && area.second.size() == Defs::AREA_KEY_COUNT);
        for (const auto& text : area.second)
            ZR_FUZZ_CHECK(text.second.Length() <= Defs::MAX_TEXT_UNITS);
    }
    for (u32 c = 0; c < defs.m_kCategories.size(); ++c) {
        const ZrTrainingGuiCategory& category = defs.m_kCategories[c];
        ZR_FUZZ_CHECK(category.m_kExercises.size() <= Defs::MAX_EXERCISES);
        ZR_FUZZ_CHECK(category.m_uGroup <= Defs::GROUP_SUPER_TACTICAL && category.m_strHint.Length() <= Defs::MAX_TEXT_UNITS);
        for (const ZrTrainingGuiExercise& exercise : category.m_kExercises) {
            ZR_FUZZ_CHECK(exercise.m_uType <= 59 && exercise.m_uLevel <= 4 && exercise.m_uArea <= Defs::AREA_SUPER);
            ZR_FUZZ_CHECK(exercise.m_uAllowedPlayers <= Defs::ALLOWED_GOALKEEPER_ONLY);
            ZR_FUZZ_CHECK(exercise.m_kSkills.size() <= Defs::MAX_SKILLS);
            ZR_FUZZ_CHECK(exercise.m_strDescription.Length() <= Defs::MAX_TEXT_UNITS);
            for (const ZrTrainingGuiSkill& skill : exercise.m_kSkills) {
                ZR_FUZZ_CHECK(skill.m_uSkillLevel <= Defs::SKILL_SUPER);
                ZR_FUZZ_CHECK(Defs::SkillColumnToStatIndex(skill.m_uColumn) <= 20);
            }
            const i32 index = Defs::FindCategoryIndex(defs.m_kCategories, exercise);
            ZR_FUZZ_CHECK(index >= 0 && static_cast<u32>(index) <= c);
            ZrTrainingGuiExercise found;
            ZR_FUZZ_CHECK(Defs::FindExercise(defs.m_kCategories, exercise.m_uType, exercise.m_uLevel, found));
            ZR_FUZZ_CHECK(found.m_uType == exercise.m_uType && found.m_uLevel == exercise.m_uLevel);
        }
        u32 type = 0;
        for (u32 level = 0; level <= 4; ++level)
            if (Defs::FindTypeByLevel(defs.m_kCategories, c, level, type))
                ZR_FUZZ_CHECK(type <= 59);
    }
    u32 type = 0;
    ZR_FUZZ_CHECK(!Defs::FindTypeByLevel(defs.m_kCategories, static_cast<u32>(defs.m_kCategories.size()), 0, type));
    return 0;
}
