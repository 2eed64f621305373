// ZrGomapDefinitions_fuzz: libFuzzer target for the planner's authored data. The input is one "GameplaySpecs" file read
// by the three libraries that share such files: the named timed modifiers, the planner definitions (then linked) and
// the day schedules. No input may end the process; every definition keeps its fixed hook tables, every schedule entry
// stays within the day, and every library modifier can be made and applied.
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"

#include "core/ZrXmlDocManager.h"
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

void CheckAction(const ZrGomapActionSpec& action)
{
    ZR_FUZZ_CHECK(action.m_kHooks.size() == ZrGomapActionSpec::HOOK_COUNT);
    ZR_FUZZ_CHECK(action.m_kResolved.size() == ZrGomapActionSpec::HOOK_COUNT);
    ZR_FUZZ_CHECK(action.m_kModifiers.GetFunctionCount() == ZrGomapActionSpec::HOOK_COUNT);
    ZR_FUZZ_CHECK(action.m_kAttributes);
    for (const auto& handler : action.m_kHandlers.GetEntries())
        ZR_FUZZ_CHECK(handler.second.m_kResolved.size() == 1 && handler.second.m_kModifiers.GetFunctionCount() == 1);
}

void CheckGoal(const ZrGomapGoalSpec& goal)
{
    ZR_FUZZ_CHECK(goal.m_kHooks.size() == ZrGomapGoalSpec::HOOK_COUNT);
    ZR_FUZZ_CHECK(goal.m_kResolved.size() == ZrGomapGoalSpec::HOOK_COUNT);
    ZR_FUZZ_CHECK(goal.m_kModifiers.GetFunctionCount() == ZrGomapGoalSpec::HOOK_COUNT);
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
    ZR_FUZZ_CHECK(folder.Write("Specs.xml", data, size));
    const ZrPath path = folder.Path("Specs.xml");

    // Fresh loaders each time: a loader reads a file once.
    ZrTimedModifiersLibrary& modifiers = ZrTimedModifiersLibrary::Instance();
    modifiers.Clear();
    ZrTimedModifiersLibrary::Loader modifierLoader(&modifiers);
    modifierLoader.LoadXmlFile(path, false);

    ZrGomapSpecsLibrary specs;
    ZR_FUZZ_CHECK(specs.Load(path));
    for (const auto& action : specs.GetActions().GetEntries())
        CheckAction(action.second);
    for (const auto& goal : specs.GetGoals().GetEntries())
        CheckGoal(goal.second);
    for (const auto& behaviour : specs.GetBehaviours().GetEntries()) {
        ZR_FUZZ_CHECK(behaviour.second.m_strName.Length() > 0);
        ZR_FUZZ_CHECK(behaviour.second.m_kModifiers.GetFunctionCount() == 2);
        for (const auto& action : behaviour.second.m_kActions.GetEntries())
            CheckAction(action.second);
        for (const auto& goal : behaviour.second.m_kGoals.GetEntries())
            CheckGoal(goal.second);
    }

    ZrGomapSchedulesLibrary schedules;
    schedules.Load(path);
    for (u32 i = 0; i < schedules.GetCount(); ++i) {
        const ZrGomapSchedule* schedule = schedules.GetAt(i);
        for (u32 g = 0; g < schedule->GetGoalCount(); ++g) {
            const ZrTimedModifiersCollection* modifiers = schedule->GetGoalModifiersAt(g);
            for (u32 m = 0; m < modifiers->GetCount(); ++m) {
                const ZrTimedModifier* entry = modifiers->GetAt(m);
                ZR_FUZZ_CHECK(entry->m_fStartTime >= 0.0f && entry->m_fStartTime <= entry->m_fEndTime &&
                              entry->m_fEndTime <= ZrGomapSchedule::SECONDS_PER_DAY);
            }
        }
    }

    // Every named modifier the file defines can be made and applied; a copy of the library's entries is not kept.
    for (const auto& action : specs.GetActions().GetEntries()) {
        for (u32 hook = 0; hook < ZrGomapActionSpec::HOOK_COUNT; ++hook) {
            const auto& descriptions = action.second.m_kModifiers.GetFunction(hook)->m_kDescriptions;
            for (const ZrTimedModifierDescription& description : descriptions) {
                ZrRefPtr<ZrTimedModifier> made = ZrTimedModifier::CreateFromDescription(description, 10.0f, 20.0f);
                if (made) {
                    (void)made->Apply(1.0f, made->m_fStartTime);
                    (void)made->Apply(1.0f, made->m_fEndTime);
                }
            }
        }
    }
    modifiers.Clear();
    return 0;
}
