// ZrGomapModifiersHelper: per-function modifier lists and the placing and removing of modifiers on a planner.
#include "ai/ZrGomapModifiersHelper.h"

#include "ai/ZrGomap.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
const ZrLabel8 TARGET_CURRENT_ACTION("CurrentAction");
const ZrLabel8 TARGET_ALL_GOALS("AllGoals");

void BuildModifiersHelper(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrGomapModifiersHelper::ExecuteModifierFromLibrary>(type,
                                                                                     "ExecuteModifierFromLibrary");
}
} // namespace

// Filled while the planner definitions load and copied with them; never made through the descriptor.
ZR_RTTI_DEFINE_CLASS(ZrGomapModifiersHelper, "ZrGomapModifiersHelper", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapModifiersHelper, ZR_RTTI_FLAGS_NEVER_CREATED, BuildModifiersHelper)

bool ZrGomapModifiersHelper::SetFunctionCount(u32 count)
{
    if (count > MAX_FUNCTIONS) {
        ZR_LOG_ERROR("Too many functions in one planner definition (%u)\n", count);
        return false;
    }
    m_kFunctions.resize(count);
    return true;
}

bool ZrGomapModifiersHelper::AddDescription(u32 index, const ZrTimedModifierDescription& description)
{
    if (index >= m_kFunctions.size())
        return false;
    m_kFunctions[index].m_kDescriptions.push_back(description);
    return true;
}

ZrTimedModifierDescription* ZrGomapModifiersHelper::FindDescription(u32 index, ZrLabel8 name)
{
    if (index >= m_kFunctions.size())
        return nullptr;
    for (ZrTimedModifierDescription& description : m_kFunctions[index].m_kDescriptions) {
        if (description.m_kName == name)
            return &description;
    }
    return nullptr;
}

bool ZrGomapModifiersHelper::AddRemoval(u32 index, const ZrTimedModifierRemoval& removal)
{
    if (index >= m_kFunctions.size())
        return false;
    m_kFunctions[index].m_kRemovals.push_back(removal);
    return true;
}

f32 ZrGomapModifiersHelper::ExecuteDescription(const ZrTimedModifierDescription& description, ZrGomap* gomap,
                                               f32 now, f32 continueTime)
{
    if (!gomap)
        return continueTime;
    ZrRefPtr<ZrTimedModifier> modifier = ZrTimedModifier::CreateFromDescription(description, now, continueTime);
    // A description of no function makes nothing and places nothing.
    if (!modifier)
        return continueTime;
    if (description.m_kTarget == TARGET_CURRENT_ACTION) {
        // Nothing is added to a missing action.
        ZrTimedModifiersCollection* action = gomap->GetCurrentActionModifiers();
        if (!action)
            return continueTime;
        action->Add(modifier.Get(), true);
    } else {
        gomap->GetGoalModifiers().AddModifier(description.m_kTarget, modifier.Get(), true);
    }
    return modifier->m_fEndTime;
}

void ZrGomapModifiersHelper::ExecuteRemoval(const ZrTimedModifierRemoval& removal, ZrGomap* gomap)
{
    if (!gomap)
        return;
    const bool byName = removal.m_kName.m_uValue != 0;
    if (removal.m_kTarget == TARGET_CURRENT_ACTION) {
        if (ZrTimedModifiersCollection* action = gomap->GetCurrentActionModifiers()) {
            if (byName)
                action->RemoveByName(removal.m_kName);
            else
                action->RemoveByGroup(removal.m_kGroup);
        }
        return;
    }
    ZrGomapGoalModifiers& goals = gomap->GetGoalModifiers();
    if (removal.m_kTarget == TARGET_ALL_GOALS) {
        if (byName)
            goals.RemoveModifierFromAllGoals(removal.m_kName);
        else
            goals.RemoveModifierGroupFromAllGoals(removal.m_kGroup);
        return;
    }
    if (byName)
        goals.RemoveModifier(removal.m_kTarget, removal.m_kName);
    else
        goals.RemoveModifierGroup(removal.m_kTarget, removal.m_kGroup);
}

f32 ZrGomapModifiersHelper::ExecuteModifierFromLibrary(ZrGomap* gomap, ZrLabel8 name, f32 now, f32 continueTime)
{
    const ZrTimedModifierDescription* description = ZrTimedModifiersLibrary::Instance().Find(name);
    if (!description)
        return continueTime;
    return ExecuteDescription(*description, gomap, now, continueTime);
}
