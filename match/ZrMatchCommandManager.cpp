// ZrMatchCommandManager: the command definitions' queries and running a command.
#include "match/ZrMatchCommandManager.h"

#include "ai/ZrGameplayScriptCall.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiStaticFunctionIndex.h"


ZR_SETTING_UCS2(g_kMatchCommandsScript, "ZR_GAME_MATCH_COMMANDS_SCRIPT", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/Match/MatchCommands.lua");

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCommandManager, "ZrMatchCommandManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCommandManager, 6, nullptr)

ZrMatchCommandManager::ZrMatchCommandManager()
{
    SetName(ZrString8("MatchCommandManager"));
}

ZrMatchCommandManager::~ZrMatchCommandManager() = default;

const ZrMatchCommandDefinition* ZrMatchCommandManager::FindDefinition(const ZrString8& id)
{
    const ZrMatchCommandDefinitions* table = ZrMatchCommandDefinitions::Instance();
    return table && id.Length() ? table->Find(ZrLabel8(id.CStr())) : nullptr;
}

bool ZrMatchCommandManager::HasTarget(const ZrString8& id) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    for (const char* kind : {"Player", "PlayerOpposition", "Position", "PositionOrPlayer", "OpponentNotGK"}) {
        if (definition->HasRequirement(ZrLabel8(kind)))
            return true;
    }
    return false;
}

bool ZrMatchCommandManager::IsCommandToPlayer(const ZrString8& id) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    return definition && definition->GetConditionReturn(ZrString8("IsCommandToPlayer"));
}

bool ZrMatchCommandManager::GetCommandText(const ZrString8& id, ZrString8& out) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    out = definition->m_kVisible.m_strText;
    return true;
}

bool ZrMatchCommandManager::GetCommandIcon(const ZrString8& id, ZrString8& out) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    out = definition->m_kVisible.m_strIcon;
    return true;
}

u32 ZrMatchCommandManager::GetCommandIconIndex(const ZrString8& id) const
{
    ZrString8 icon;
    u32 index = 0;
    if (!GetCommandIcon(id, icon) || icon.Length() == 0 || !ZrSettings::GetValue32(icon.CStr(), 0, &index))
        return 0;
    return index;
}

bool ZrMatchCommandManager::GetCommandGroup(const ZrString8& id, ZrLabel8& out) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    out = definition->m_kGroupName;
    return true;
}

bool ZrMatchCommandManager::HasTargetKind(const ZrString8& id, const char* kind) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    return definition && kind && definition->HasRequirement(ZrLabel8(kind));
}

f32 ZrMatchCommandManager::GetCommandCost(const ZrString8& id) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    return definition ? definition->GetTimebar() : 0.0f;
}

bool ZrMatchCommandManager::CancelsCommand(const ZrString8& newId, const ZrString8& oldId) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(newId);
    return definition && definition->Overrides(FindDefinition(oldId));
}

void ZrMatchCommandManager::Execute(const ZrString8& id)
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition || definition->GetCallbackFunction().Length() == 0)
        return;
    if (!m_kScript)
        m_kScript = ZrGameplayScript::LoadScriptFile(ZrPath(g_kMatchCommandsScript));
    if (!m_kScript) {
        ZR_LOG_ERROR("Match command %s: no match command script to run it\n", id.CStr());
        return;
    }
    // The callback was checked to be a function name when it was read.
    GameplayScriptCall(m_kScript, definition->GetCallbackFunction().CStr(), nullptr, 0, nullptr, nullptr);
    m_bCommandsGiven = true;
}

const ZrRttiFunction* ZrMatchCommandManager::FindUtility(const ZrStringBase8& name)
{
    // By name: the utilities belong to the match presentation, which registers them at start-up.
    static ZrRttiGlobals* s_pUtilities = nullptr;
    if (!s_pUtilities)
        s_pUtilities = static_cast<ZrRttiGlobals*>(ZrRttiManager::GetRttiByName("ZrMatchCommandUtilities"));
    if (!s_pUtilities || name.Length() == 0 || s_pUtilities->m_uStaticFunctionCount == 0)
        return nullptr;
    static const ZrRttiStaticFunctionIndex s_kIndex(s_pUtilities);
    return s_kIndex.Find(name);
}

bool ZrMatchCommandManager::CallUtility(const ZrRttiFunction& function, ZrRttiArg* args, ZrRttiArg& result)
{
    function.m_pThunk(&result, nullptr, args);
    return result.GetType() == ZrRttiType<bool>::Get() && *static_cast<const bool*>(ZrRttiArg::GetData(&result));
}

bool ZrMatchCommandManager::AreConditionsMet(const ZrString8& id, ZrRttiArg& parameters) const
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    ZrRttiArg result;
    for (const ZrMatchCommandDefinition::Condition& condition : definition->GetConditions()) {
        const ZrRttiFunction* function = FindUtility(condition.first);
        if (!function || function->m_uArgCount != 1)
            return false;
        if (CallUtility(*function, &parameters, result) != condition.second)
            return false;
    }
    return true;
}

void ZrMatchCommandManager::Execute(const ZrString8& id, ZrRttiArg& source, ZrRttiArg* target)
{
    const ZrMatchCommandDefinition* definition = FindDefinition(id);
    if (!definition)
        return;
    const ZrRttiFunction* function = FindUtility(definition->GetCallbackFunction());
    if (!function) {
        Execute(id);
        return;
    }
    ZrRttiArg args[2];
    args[0] = source;
    if (function->m_uArgCount == 2) {
        if (!target) {
            ZR_LOG_ERROR("Match command %s: its callback needs a target\n", id.CStr());
            return;
        }
        args[1] = *target;
    } else if (function->m_uArgCount != 1) {
        return;
    }
    ZrRttiArg result;
    function->m_pThunk(&result, nullptr, args);
    m_bCommandsGiven = true;
}
