// ZrDragAndDropEligibilityRules_fuzz: libFuzzer target for the drag and drop's definition files: the eligibility
// rules and the entity classes they name. The input is the file. No input may end the process; the rules stay within
// their bound, one per target, with energies that are percentages, and judging a player against each one gives only
// the six flags; every entity class read is empty or a reflected class with a vtable.
#include "world/ZrDragAndDropEligibilityRules.h"

#include "core/ZrXmlDocManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiObject.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrTrainingDropGroups.h"

#include <vector>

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
    ZrDragAndDropEligibilityRules rules;
    rules.Load(folder.Path("Rules.xml"));
    ZR_FUZZ_CHECK(rules.GetRuleCount() <= ZrDragAndDropEligibilityRules::MAX_RULES);
    ZrDragAndDropEligibilityRules::Person person;
    person.m_bPlayer = true;
    person.m_bInjured = true;
    person.m_fEnergy = 50.0f;
    for (u32 i = 0; i < rules.GetRuleCount(); ++i) {
        const ZrDragAndDropEligibilityRules::Rule& rule = rules.GetRule(i);
        for (u32 j = 0; j < i; ++j)
            ZR_FUZZ_CHECK(!(rules.GetRule(j).m_kTarget == rule.m_kTarget));
        ZR_FUZZ_CHECK(rule.m_fMinEnergy <= 100.0f && rule.m_fMaxEnergy <= 100.0f);
        bool eligible = false;
        const u32 flags = ZrDragAndDropEligibilityRules::Check(rule, person, &eligible);
        ZR_FUZZ_CHECK(flags < 64u && eligible == (flags == 0));
    }
    std::vector<const ZrRttiGenericClass*> classes;
    ZrEntityClassesReader reader(classes);
    reader.LoadFile(folder.Path("Rules.xml"));
    for (const ZrRttiGenericClass* type : classes)
        ZR_FUZZ_CHECK(!type || ZrRttiClass::IsKindOf(type, ZrRttiVirtualObject::GetStaticRtti()));
    return 0;
}
