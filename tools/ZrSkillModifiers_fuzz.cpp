// ZrSkillModifiers_fuzz: libFuzzer target for the skill-modifier file. The input is the file, loaded into a fresh
// table. No input may end the process; the multipliers are computed at the edges of the inputs, and a second load
// answers at once without reading a file again.
#include "core/ZrXmlDocManager.h"
#include "match/ZrSkillModifierTable.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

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
    ZR_FUZZ_CHECK(folder.Write("SkillsModifiers.xml", data, size));
    ZrSkillModifierTable table;
    const bool loaded = table.LoadSkillsModifiers(folder.Path("SkillsModifiers.xml"));
    ZR_FUZZ_CHECK(table.IsLoaded());
    ZR_FUZZ_CHECK(table.GetUndefinedCount() <= ZrSkillModifierTable::SKILL_COUNT * ZrSkillModifierTable::INFLUENCE_COUNT);
    // Once loaded, a second load answers at once with success, whatever the first gave.
    ZR_FUZZ_CHECK(table.LoadSkillsModifiers(folder.Path("Other.xml")));
    (void)loaded;
    const f32 vices[6] = {-100, 0, 100, -100, 0, 100};
    for (f32 energy : {0.0f, 50.0f, 100.0f}) {
        const ZrSkillModifierTable::Inputs inputs = ZrSkillModifierTable::MakeInputs(energy, true, energy / 100.0f, vices);
        for (u32 skill = 0; skill <= ZrSkillModifierTable::SKILL_COUNT; ++skill)
            (void)table.GetSkillModifier(inputs, skill);
    }
    return 0;
}
