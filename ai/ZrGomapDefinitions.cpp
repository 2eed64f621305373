// ZrGomapDefinitions: hook binding and calling, the readers of the planner definitions' elements, and the
// library's linking.
//
// Index: 1. hooks  2. definitions  3. readers  4. library
#include "ai/ZrGomapDefinitions.h"

#include "ai/ZrGameplayScriptCall.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cstring>

// The hook-call logger's settings: declared so that configuration files may set them; no behaviour reads them.
ZR_SETTING_BOOL(g_bGomapScriptFunctionsLoggerEnabled, "ZR_GAMEPLAY_SCRIPT_FUNCTIONS_LOGGER_ENABLED",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kGomapScriptCallLoggerFile, "ZR_GAMEPLAY_GOMAP_SCRIPT_FUNCTION_CALL_LOGGER_FILENAME",
                ZrSettings::CATEGORY_TUNABLE, u"GomapScriptRunFunctions.csv");
ZR_SETTING_UCS2(g_kGameScriptCallLoggerFile, "ZR_GAMEPLAY_GAME_SCRIPT_FUNCTION_CALL_LOGGER_FILENAME",
                ZrSettings::CATEGORY_TUNABLE, u"GameScriptRunFunctions.csv");

//-----------------------------------------------------------------------------
// 1. Hooks
//-----------------------------------------------------------------------------
const char* const ZrGomapHooks::ACTION[8] = {"Init",      "CalculateDesirability", "Activate", "Process",
                                             "Terminate", "Succeeded",             "Failed",   "Interrupted"};
const char* const ZrGomapHooks::GOAL[10] = {"Init",   "Calculate",   "Activate",           "Terminate", "Fulfilled",
                                            "Failed", "Interrupted", "InformationRequest", "Push",      "Pop"};
const char* const ZrGomapHooks::BEHAVIOUR[2] = {"Push", "Pop"};
const char* const ZrGomapHooks::HANDLER[1] = {"Function"};

namespace
{
ZrString8 Narrow(const ZrStringBase16& text)
{
    return ZrToUtf8(text);
}

// A static function of the class by name; -1 when none.
i32 FindStaticFunction(const ZrRttiGenericClass* type, const char* name)
{
    if (!type)
        return -1;
    for (u32 i = 0; i < type->m_uStaticFunctionCount; ++i) {
        const char* candidate = type->m_pStaticFunctions[i].m_pName;
        if (candidate && std::strcmp(candidate, name) == 0)
            return i32(i);
    }
    return -1;
}

const ZrRttiGenericClass* FindClass(const char* name)
{
    if (!name || !*name || !ZrRttiManager::Exists())
        return nullptr;
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(name);
    return ZrRttiAsClass(type);
}

// Where the text holds exactly one separator: its position; else -1.
i32 FindSingle(const ZrString8& text, const char* separator)
{
    const char* begin = text.CStr();
    const char* first = std::strstr(begin, separator);
    if (!first || std::strstr(first + std::strlen(separator), separator))
        return -1;
    return i32(first - begin);
}

bool Bind(ZrGomapScriptFunctionSlot& slot)
{
    if (slot.IsBound()) {
        ZR_LOG_ERROR("Function already initialised\n");
        return false;
    }
    return true;
}
} // namespace

bool ZrGomapHooks::IsScriptName(const ZrStringBase16& name)
{
    const char16_t* text = name.CStr();
    for (u32 i = 0; i + 4 <= name.Length(); ++i) {
        if (text[i] == u'.' && (text[i + 1] | 0x20) == u'l' && (text[i + 2] | 0x20) == u'u' &&
            (text[i + 3] | 0x20) == u'a')
            return true;
    }
    return false;
}

ZrRefPtr<ZrScriptObject> ZrGomapHooks::LoadScript(const ZrStringBase8& name)
{
    if (name.Length() == 0)
        return nullptr;
    ZrString16 wide;
    wide.FromUtf8(name.CStr());
    // "Common" names the script Common.lua.
    if (!IsScriptName(wide))
        wide = wide + u".lua";
    return ZrGameplayScript::GetScript(ZrPath(wide));
}

void ZrGomapHooks::BindLua(const ZrString8& value, const ZrStringBase16& specScript, ZrGomapScriptFunctionSlot& slot)
{
    if (!Bind(slot))
        return;
    const i32 dot = FindSingle(value, ".");
    if (dot > 0) {
        ZrString8 script;
        for (i32 i = 0; i < dot; ++i)
            script.AppendChar(value[u32(i)]);
        if (ZrRefPtr<ZrScriptObject> object = LoadScript(script)) {
            slot.m_kScript = object;
            slot.m_strFullName = ZrString8(value.CStr() + dot + 1);
            slot.m_eKind = ZrGomapScriptFunctionSlot::KIND_LUA;
            return;
        }
    }
    slot.m_kScript = LoadScript(Narrow(specScript));
    slot.m_strFullName = value;
    slot.m_eKind = ZrGomapScriptFunctionSlot::KIND_LUA;
}

bool ZrGomapHooks::BindRtti(const ZrString8& value, const ZrStringBase16& specClass, ZrGomapScriptFunctionSlot& slot)
{
    if (!Bind(slot))
        return false;
    const ZrRttiGenericClass* type = nullptr;
    ZrString8 function = value;
    const i32 at = FindSingle(value, "::");
    if (at > 0) {
        ZrString8 name;
        for (i32 i = 0; i < at; ++i)
            name.AppendChar(value[u32(i)]);
        type = FindClass(name.CStr());
        if (type)
            function = ZrString8(value.CStr() + at + 2);
    }
    if (!type)
        type = FindClass(Narrow(specClass).CStr());
    const i32 index = FindStaticFunction(type, function.CStr());
    if (index < 0) {
        ZR_LOG_ERROR("Invalid Rtti function (%s)\n", value.CStr());
        return false;
    }
    slot.m_pClass = type;
    slot.m_iFunctionIndex = index;
    slot.m_strFullName = function;
    slot.m_eKind = ZrGomapScriptFunctionSlot::KIND_RTTI;
    return true;
}

ZrGomapScriptFunctionTable ZrGomapHooks::LinkTable(const ZrStringBase16& scriptOrClass, const ZrString8& tableName,
                                                   const ZrGomapScriptFunctionTable& read)
{
    ZrGomapScriptFunctionTable resolved = read;
    if (scriptOrClass.Length() == 0)
        return resolved;
    ZrRefPtr<ZrScriptObject> script;
    const ZrRttiGenericClass* type = nullptr;
    if (IsScriptName(scriptOrClass))
        script = LoadScript(Narrow(scriptOrClass));
    else
        type = FindClass(Narrow(scriptOrClass).CStr());
    if (!script && !type)
        return resolved;
    for (ZrGomapScriptFunctionSlot& slot : resolved) {
        if (slot.IsBound())
            continue;
        if (script) {
            for (const char* separator : {".", "_"}) {
                const ZrString8 name = tableName + separator + slot.m_strName.CStr();
                if (script->HasScriptFunction(name.CStr())) {
                    slot.m_kScript = script;
                    slot.m_strFullName = name;
                    slot.m_eKind = ZrGomapScriptFunctionSlot::KIND_LUA;
                    break;
                }
            }
        } else {
            const ZrString8 name = tableName + "_" + slot.m_strName.CStr();
            const i32 index = FindStaticFunction(type, name.CStr());
            if (index >= 0) {
                slot.m_pClass = type;
                slot.m_iFunctionIndex = index;
                slot.m_strFullName = name;
                slot.m_eKind = ZrGomapScriptFunctionSlot::KIND_RTTI;
            }
        }
    }
    return resolved;
}

const ZrGomapScriptFunctionSlot* ZrGomapHooks::GetSlot(const ZrGomapScriptFunctionTable& table, u32 index)
{
    return index < table.size() && table[index].IsBound() ? &table[index] : nullptr;
}

bool ZrGomapHooks::Replay(const RecordedCall& call)
{
    if (!call.m_pSlot || call.m_uCount > 3)
        return false;
    ZrRttiArg args[3];
    for (u32 k = 0; k < call.m_uCount; ++k)
        args[k] = call.m_akArgs[k];
    ZrRttiArg answer;
    return call.m_pSlot->Call(call.m_strOwner, args, call.m_uCount, call.m_pResultType, &answer);
}

bool ZrGomapScriptFunctionSlot::Call(const ZrString8& owner, ZrRttiArg* args, u32 count,
                                     ZrRttiGenericType* resultType, ZrRttiArg* result) const
{
    bool called = false;
    if (m_eKind == KIND_LUA && m_kScript) {
        ZrRttiArg answer;
        called = m_kScript->CallFunction(m_strFullName.CStr(), args, count, resultType, &answer);
        // A result of another type than asked keeps the caller's default.
        called = called && (!resultType || answer.GetType() == resultType);
        if (called && result && resultType)
            *result = answer;
    } else if (m_eKind == KIND_RTTI && m_pClass && m_iFunctionIndex >= 0 &&
               u32(m_iFunctionIndex) < m_pClass->m_uStaticFunctionCount) {
        const ZrRttiFunction& function = m_pClass->m_pStaticFunctions[m_iFunctionIndex];
        ZrRttiArg answer;
        if (function.m_uArgCount == count) {
            function.m_pThunk(&answer, nullptr, args);
            called = !resultType || answer.GetType() == resultType;
            if (called && result && resultType)
                *result = answer;
        }
    }
    if (!called && IsBound())
        ZR_LOG_ERROR("Gomap hook %s of %s failed\n", m_strName.CStr(), owner.CStr());
    return called;
}

//-----------------------------------------------------------------------------
// 2. Definitions
//-----------------------------------------------------------------------------
namespace
{
ZrGomapScriptFunctionTable NamedTable(const char* const* names, u32 count)
{
    ZrGomapScriptFunctionTable table(count);
    for (u32 i = 0; i < count; ++i)
        table[i].m_strName = ZrString8(names[i]);
    return table;
}
} // namespace

void ZrGomapConditions::AddFilter(ZrLabel8 label, bool value)
{
    if (!FindFilter(label))
        m_kFilters.push_back(ZrGomapFilter{label, label, value});
}

const ZrGomapFilter* ZrGomapConditions::FindFilter(ZrLabel8 label) const
{
    for (const ZrGomapFilter& filter : m_kFilters) {
        if (filter.m_kFilter == label)
            return &filter;
    }
    return nullptr;
}

void ZrGomapConditions::Merge(const ZrGomapConditions& other)
{
    for (u32 list = 0; list < 2; ++list)
        m_akPrerequisites[list].insert(m_akPrerequisites[list].end(), other.m_akPrerequisites[list].begin(),
                                       other.m_akPrerequisites[list].end());
    for (const ZrGomapFilter& filter : other.m_kFilters)
        AddFilter(filter.m_kFilter, filter.m_bValue);
    m_uIgnoredScopes |= other.m_uIgnoredScopes;
}

void ZrGomapConditions::AddPrerequisiteFilters()
{
    for (const std::vector<ZrGomapPrerequisite>& list : m_akPrerequisites) {
        for (const ZrGomapPrerequisite& node : list) {
            if (node.m_iOperator == ZrGomapPrerequisite::OPERATOR_LEAF)
                AddFilter(node.m_kLabel, node.m_bValue);
        }
    }
}

ZrGomapMessageHandlerSpec::ZrGomapMessageHandlerSpec() : m_kHooks(NamedTable(ZrGomapHooks::HANDLER, 1))
{
    m_kConditions.m_uIgnoredScopes = 0xFFFFFFFFu;
    m_kModifiers.SetFunctionCount(1);
}

ZrGomapActionSpec::ZrGomapActionSpec()
    : m_kHooks(NamedTable(ZrGomapHooks::ACTION, HOOK_COUNT)), m_kAttributes(new ZrGomapAttributesMap())
{
    m_kModifiers.SetFunctionCount(HOOK_COUNT);
}

ZrGomapActionSpec::ZrGomapActionSpec(const ZrGomapActionSpec& other) : m_kAttributes(new ZrGomapAttributesMap())
{
    *this = other;
}

ZrGomapActionSpec& ZrGomapActionSpec::operator=(const ZrGomapActionSpec& other)
{
    if (this == &other)
        return *this;
    m_kConditions = other.m_kConditions;
    m_kTemplateLabel = other.m_kTemplateLabel;
    m_pTemplate = other.m_pTemplate;
    m_strScript = other.m_strScript;
    m_kHooks = other.m_kHooks;
    m_kResolved = other.m_kResolved;
    m_fBaseDesirability = other.m_fBaseDesirability;
    for (u32 i = 0; i < STATUS_EFFECT_SCOPE_COUNT; ++i)
        m_akEffects[i] = other.m_akEffects[i];
    for (u32 i = 0; i < HOOK_COUNT; ++i)
        m_akPostpone[i] = other.m_akPostpone[i];
    m_kUsageTimes = other.m_kUsageTimes;
    m_kGoals = other.m_kGoals;
    m_kHandlers = other.m_kHandlers;
    *m_kAttributes = *other.m_kAttributes;
    m_kModifiers = other.m_kModifiers;
    m_bReplanCheckPoint = other.m_bReplanCheckPoint;
    m_bReplanLocked = other.m_bReplanLocked;
    m_bAddActionGoals = other.m_bAddActionGoals;
    return *this;
}

ZrGomapGoalSpec::ZrGomapGoalSpec() : m_kHooks(NamedTable(ZrGomapHooks::GOAL, HOOK_COUNT))
{
    m_kModifiers.SetFunctionCount(HOOK_COUNT);
}

ZrGomapBehaviourSpec::ZrGomapBehaviourSpec()
{
    m_kModifiers.SetFunctionCount(2);
}

//-----------------------------------------------------------------------------
// 3. Readers
//-----------------------------------------------------------------------------
class ZrGomapSpecsReader
{
public:
    using L = ZrXmlDefinitionsLoader;

    ZrGomapSpecsReader(ZrGomapSpecsLibrary& library, L& loader) : m_kLibrary(library), m_kLoader(loader) {}

    bool ReadActions(const ZrXmlNode* node);
    bool ReadGoals(const ZrXmlNode* node);
    bool ReadBehaviour(const ZrXmlNode* node);

private:
    static bool Is(const ZrXmlNode* node, const char16_t* name) { return node->GetName() == ZrConstString16(name); }
    // The name is the prefix directly followed by one of the hooks: its index, else -1.
    static i32 HookSuffix(const ZrXmlNode* node, const char16_t* prefix, const char* const* hooks, u32 count);

    bool ReadAction(const ZrXmlNode* node, ZrGomapActionSpec& spec, bool inBehaviour);
    bool ReadGoal(const ZrXmlNode* node, ZrGomapGoalSpec& spec, const ZrGomapBehaviourSpec* behaviour);
    bool ReadHandler(const ZrXmlNode* node, ZrGomapMessageHandlerSpec& spec);
    void ReadHooks(const ZrXmlNode* node, const ZrString16& script, ZrGomapScriptFunctionTable& table,
                   const char* const* hooks, u32 count);
    void ReadScript(const ZrXmlNode* node, ZrString16& script);
    // The condition elements; true when the node was one and read.
    bool ReadCondition(const ZrXmlNode* node, ZrGomapConditions& conditions);
    bool ReadPrerequisite(const ZrXmlNode* node, ZrGomapPrerequisite& out, u32 depth);
    static void AddSorted(std::vector<ZrGomapPrerequisite>& list, const ZrGomapPrerequisite& node);
    // The first attribute whose name is neither "Filter" nor "Scope", as a status label and a bool.
    bool ReadStatus(const ZrXmlNode* node, ZrLabel8& label, bool& value);
    bool ReadScope(const ZrXmlNode* node, u32& scope);
    bool ReadEffect(const ZrXmlNode* node, ZrGomapStatusEffects* effects);
    bool ReadResult(const ZrXmlNode* node, u32& result);
    bool ReadModifierOn(const ZrXmlNode* node, ZrGomapModifiersHelper& modifiers, u32 hook);
    bool ReadRemoveModifierOn(const ZrXmlNode* node, ZrGomapModifiersHelper& modifiers, u32 hook);
    bool ReadPostpone(const ZrXmlNode* node, ZrGomapPostponeEntry& entry);
    bool ReadUsageTime(const ZrXmlNode* node, std::vector<ZrGomapUsageTimeEntry>& entries);
    bool ReadAttributeEntry(const ZrXmlNode* node, ZrGomapAttributesMap& map);
    static void MergeModifiers(ZrGomapModifiersHelper& into, const ZrGomapModifiersHelper& from);

    ZrGomapSpecsLibrary& m_kLibrary;
    L& m_kLoader;
};

namespace
{
// Nesting deeper than this is a damaged file, not a condition.
constexpr u32 MAX_PREREQUISITE_DEPTH = 32;

const ZrConstString16 SPEC_ATTRIBUTE_NAME(u"Name");
const ZrConstString16 SPEC_ATTRIBUTE_SCOPE(u"Scope");
const ZrConstString16 SPEC_ATTRIBUTE_FILTER(u"Filter");
const ZrConstString16 SPEC_ATTRIBUTE_RESULT(u"Result");
const ZrConstString16 SPEC_ATTRIBUTE_ACTIVE(u"Active");

bool ScopeByName(const ZrString16& text, u32& scope)
{
    static const char16_t* const NAMES[] = {u"Action", u"Behaviour", u"Gomap", u"Place", u"World"};
    for (u32 i = 0; i < 5; ++i) {
        if (text == ZrConstString16(NAMES[i])) {
            scope = i;
            return true;
        }
    }
    return false;
}

ZrLabel8 LabelOf(const ZrStringBase8& text)
{
    return ZrLabel8(text.CStr());
}
} // namespace

i32 ZrGomapSpecsReader::HookSuffix(const ZrXmlNode* node, const char16_t* prefix, const char* const* hooks, u32 count)
{
    const ZrString16& name = node->GetName();
    const ZrConstString16 head(prefix);
    if (name.Length() <= head.Length())
        return -1;
    for (u32 i = 0; i < head.Length(); ++i) {
        if (name[i] != head[i])
            return -1;
    }
    const ZrString8 rest = Narrow(ZrString16(name.CStr() + head.Length()));
    for (u32 i = 0; i < count; ++i) {
        if (std::strcmp(rest.CStr(), hooks[i]) == 0)
            return i32(i);
    }
    return -1;
}

void ZrGomapSpecsReader::ReadScript(const ZrXmlNode* node, ZrString16& script)
{
    ZrString16 text;
    if (m_kLoader.ReadAttribute(node, ZrConstString16(u"Script"), text, L::ATTRIBUTE_OPTIONAL) && text.Length())
        script = text;
    else if (m_kLoader.ReadAttribute(node, ZrConstString16(u"Class"), text, L::ATTRIBUTE_OPTIONAL))
        script = text;
}

void ZrGomapSpecsReader::ReadHooks(const ZrXmlNode* node, const ZrString16& script, ZrGomapScriptFunctionTable& table,
                                   const char* const* hooks, u32 count)
{
    table.resize(count);
    for (u32 i = 0; i < count; ++i) {
        ZrGomapScriptFunctionSlot& slot = table[i];
        slot.m_strName = ZrString8(hooks[i]);
        ZrString16 name;
        name.FromUtf8(hooks[i]);
        ZrString8 value;
        const u32 kind = script.Length() ? L::ATTRIBUTE_OPTIONAL : L::ATTRIBUTE_FORBIDDEN;
        if (m_kLoader.ReadStringAttribute(node, name, value, kind)) {
            slot = ZrGomapScriptFunctionSlot();
            slot.m_strName = ZrString8(hooks[i]);
            ZrGomapHooks::BindLua(value, script, slot);
            continue;
        }
        if (m_kLoader.ReadStringAttribute(node, ZrString16(u"Rtti") + name.CStr(), value, L::ATTRIBUTE_OPTIONAL)) {
            slot = ZrGomapScriptFunctionSlot();
            slot.m_strName = ZrString8(hooks[i]);
            ZrGomapHooks::BindRtti(value, script, slot);
        }
    }
}

bool ZrGomapSpecsReader::ReadStatus(const ZrXmlNode* node, ZrLabel8& label, bool& value)
{
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        if (attribute->m_strName == SPEC_ATTRIBUTE_FILTER || attribute->m_strName == SPEC_ATTRIBUTE_SCOPE)
            continue;
        label = ZrLabel8(Narrow(attribute->m_strName).CStr());
        value = false;
        m_kLoader.ReadBoolAttribute(node, attribute->m_strName, value, L::ATTRIBUTE_OPTIONAL);
        return true;
    }
    return false;
}

bool ZrGomapSpecsReader::ReadScope(const ZrXmlNode* node, u32& scope)
{
    ZrString16 text;
    return m_kLoader.ReadAttribute(node, SPEC_ATTRIBUTE_SCOPE, text, L::ATTRIBUTE_REQUIRED) && ScopeByName(text, scope);
}

void ZrGomapSpecsReader::AddSorted(std::vector<ZrGomapPrerequisite>& list, const ZrGomapPrerequisite& node)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (ZrPrerequisiteLess(list[i], node))
            continue;
        if (list[i].m_kLabel == node.m_kLabel)
            list[i] = node;
        else
            list.insert(list.begin() + std::ptrdiff_t(i), node);
        return;
    }
    list.push_back(node);
}

bool ZrGomapSpecsReader::ReadPrerequisite(const ZrXmlNode* node, ZrGomapPrerequisite& out, u32 depth)
{
    out = ZrGomapPrerequisite();
    out.m_eType = Is(node, u"Prerequisite") ? 0u : Is(node, u"AbsolutePrerequisite") ? 1u : 2u;
    if (ReadStatus(node, out.m_kLabel, out.m_bValue))
        return true;
    if (depth >= MAX_PREREQUISITE_DEPTH) {
        ZR_LOG_ERROR("Invalid prerequisite operator\n");
        return false;
    }
    bool haveOperator = false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const bool isAnd = Is(child, u"And");
        if (!isAnd && !Is(child, u"Or")) {
            ZR_LOG_ERROR("Invalid prerequisite operator\n");
            return false;
        }
        if (haveOperator) {
            ZR_LOG_ERROR("An operator has already been specified\n");
            return false;
        }
        haveOperator = true;
        out.m_iOperator = isAnd ? ZrGomapPrerequisite::OPERATOR_AND : ZrGomapPrerequisite::OPERATOR_OR;
        for (u32 n = 0; n < child->GetChildCount(); ++n) {
            ZrGomapPrerequisite inner;
            if (!ReadPrerequisite(child->GetChild(n), inner, depth + 1))
                return false;
            AddSorted(out.GetChildren(), inner);
        }
    }
    return true;
}

bool ZrGomapSpecsReader::ReadCondition(const ZrXmlNode* node, ZrGomapConditions& conditions)
{
    if (Is(node, u"Prerequisite") || Is(node, u"AbsolutePrerequisite")) {
        ZrGomapPrerequisite prerequisite;
        if (!ReadPrerequisite(node, prerequisite, 0))
            return false;
        AddSorted(conditions.m_akPrerequisites[prerequisite.m_eType], prerequisite);
        return true;
    }
    if (Is(node, u"ValidForFilter")) {
        ZrLabel8 label;
        bool value = false;
        if (!ReadStatus(node, label, value))
            return false;
        conditions.AddFilter(label, value);
        return true;
    }
    if (Is(node, u"IgnoreFiltersScope")) {
        ZrString16 text;
        if (!m_kLoader.ReadAttribute(node, SPEC_ATTRIBUTE_SCOPE, text, L::ATTRIBUTE_REQUIRED))
            return false;
        u32 scope = 0;
        if (text == ZrConstString16(u"All"))
            conditions.m_uIgnoredScopes = 0xFFFFFFFFu;
        else if (text == ZrConstString16(u"None"))
            conditions.m_uIgnoredScopes = 0;
        else if (ScopeByName(text, scope))
            conditions.m_uIgnoredScopes |= 1u << scope;
        else
            return false;
        return true;
    }
    return false;
}

bool ZrGomapSpecsReader::ReadEffect(const ZrXmlNode* node, ZrGomapStatusEffects* effects)
{
    if (!Is(node, u"Effect"))
        return false;
    u32 scope = 0;
    ZrGomapStatusEffect effect;
    if (!ReadScope(node, scope) || !ReadStatus(node, effect.m_kLabel, effect.m_bValue))
        return false;
    m_kLoader.ReadBoolAttribute(node, SPEC_ATTRIBUTE_FILTER, effect.m_bFilter, L::ATTRIBUTE_OPTIONAL);
    effect.m_eScope = scope;
    effects[scope].SetEffect(effect);
    return true;
}

bool ZrGomapSpecsReader::ReadResult(const ZrXmlNode* node, u32& result)
{
    ZrString16 text;
    if (!m_kLoader.ReadAttribute(node, SPEC_ATTRIBUTE_RESULT, text, L::ATTRIBUTE_REQUIRED))
        return false;
    static const char16_t* const NAMES[] = {u"Ongoing", u"CheckDesires", u"Success", u"Fail", u"Interrupted"};
    for (u32 i = 0; i < 5; ++i) {
        if (text == ZrConstString16(NAMES[i])) {
            result = i;
            return true;
        }
    }
    if (text == ZrConstString16(u"Invalid")) {
        result = GOMAP_RESULT_NONE;
        return true;
    }
    ZR_LOG_ERROR("Invalid Result Type (%s)\n", Narrow(text).CStr());
    result = GOMAP_RESULT_NONE;
    return false;
}

bool ZrGomapSpecsReader::ReadModifierOn(const ZrXmlNode* node, ZrGomapModifiersHelper& modifiers, u32 hook)
{
    ZrLabel8 name;
    m_kLoader.ReadLabelAttribute(node, SPEC_ATTRIBUTE_NAME, name, L::ATTRIBUTE_OPTIONAL);
    if (ZrTimedModifierDescription* listed = name.m_uValue ? modifiers.FindDescription(hook, name) : nullptr)
        return ZrTimedModifierDescription::Parse(m_kLoader, node, *listed);
    ZrTimedModifierDescription description;
    if (!ZrTimedModifierDescription::Parse(m_kLoader, node, description))
        return false;
    modifiers.AddDescription(hook, description);
    return true;
}

bool ZrGomapSpecsReader::ReadRemoveModifierOn(const ZrXmlNode* node, ZrGomapModifiersHelper& modifiers, u32 hook)
{
    ZrTimedModifierRemoval removal;
    if (!ZrTimedModifierRemoval::Parse(m_kLoader, node, removal))
        return false;
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"MustExist"), removal.m_bMustExist, L::ATTRIBUTE_OPTIONAL);
    modifiers.AddRemoval(hook, removal);
    return true;
}

bool ZrGomapSpecsReader::ReadPostpone(const ZrXmlNode* node, ZrGomapPostponeEntry& entry)
{
    bool indefinitely = false;
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"Indefinitely"), indefinitely, L::ATTRIBUTE_OPTIONAL);
    const u32 kind = indefinitely ? L::ATTRIBUTE_FORBIDDEN : L::ATTRIBUTE_REQUIRED;
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"Time"), entry.m_fTime, kind);
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"Flexibility"), entry.m_fFlexibility, kind);
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"UseRealTime"), entry.m_bUseRealTime, kind);
    if (indefinitely) {
        entry.m_fTime = -1.0f;
        entry.m_fFlexibility = -1.0f;
    }
    return true;
}

bool ZrGomapSpecsReader::ReadUsageTime(const ZrXmlNode* node, std::vector<ZrGomapUsageTimeEntry>& entries)
{
    ZrGomapUsageTimeEntry entry;
    const bool read = ReadResult(node, entry.m_eResult);
    const bool timed = ZrReadTimedModifierDurationRange(m_kLoader, node, entry.m_fMinimum, entry.m_fMaximum);
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"UseRealTime"), entry.m_bUseRealTime,
                                timed ? L::ATTRIBUTE_OPTIONAL : L::ATTRIBUTE_FORBIDDEN);
    if (!read)
        return false;
    // An entry without a duration gives way to the next one.
    if (!entries.empty() && entries.back().m_fMinimum == FLT_MAX && entries.back().m_fMaximum == FLT_MAX)
        entries.back() = entry;
    else
        entries.push_back(entry);
    return true;
}

bool ZrGomapSpecsReader::ReadAttributeEntry(const ZrXmlNode* node, ZrGomapAttributesMap& map)
{
    ZrString16 type;
    if (!m_kLoader.ReadAttribute(node, ZrConstString16(u"Type"), type, L::ATTRIBUTE_REQUIRED))
        return false;
    bool last = false;
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        if (attribute->m_strName == ZrConstString16(u"Type"))
            continue;
        const ZrLabel8 key(Narrow(attribute->m_strName).CStr());
        const ZrString16& name = attribute->m_strName;
        last = false;
        if (type == ZrConstString16(u"Bool")) {
            bool value = false;
            if ((last = m_kLoader.ReadBoolAttribute(node, name, value, L::ATTRIBUTE_OPTIONAL)))
                map.SetAttributeBool(key, value);
        } else if (type == ZrConstString16(u"Number")) {
            f32 value = 0.0f;
            if ((last = m_kLoader.ReadFloatAttribute(node, name, value, L::ATTRIBUTE_OPTIONAL)))
                map.SetAttributeNumber(key, value);
        } else if (type == ZrConstString16(u"String")) {
            ZrString8 value;
            if ((last = m_kLoader.ReadStringAttribute(node, name, value, L::ATTRIBUTE_OPTIONAL)))
                map.SetAttributeString(key, value);
        } else if (type == ZrConstString16(u"Label")) {
            ZrLabel8 value;
            if ((last = m_kLoader.ReadLabelAttribute(node, name, value, L::ATTRIBUTE_OPTIONAL)))
                map.SetAttributeLabel(key, value);
        }
    }
    return last;
}

bool ZrGomapSpecsReader::ReadHandler(const ZrXmlNode* node, ZrGomapMessageHandlerSpec& spec)
{
    if (!m_kLoader.ReadStringAttribute(node, SPEC_ATTRIBUTE_NAME, spec.m_kConditions.m_strName, L::ATTRIBUTE_REQUIRED))
        return false;
    ReadScript(node, spec.m_strScript);
    ReadHooks(node, spec.m_strScript, spec.m_kHooks, ZrGomapHooks::HANDLER, 1);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (ReadCondition(child, spec.m_kConditions) || ReadEffect(child, spec.m_akEffects))
            continue;
        if (Is(child, u"DefaultMessageResult"))
            m_kLoader.ReadBoolAttribute(child, SPEC_ATTRIBUTE_RESULT, spec.m_bDefaultResult, L::ATTRIBUTE_REQUIRED);
        else if (Is(child, u"Modifier"))
            ReadModifierOn(child, spec.m_kModifiers, 0);
        else if (Is(child, u"RemoveModifier"))
            ReadRemoveModifierOn(child, spec.m_kModifiers, 0);
        else if (Is(child, u"RequestActionResult"))
            ReadResult(child, spec.m_eRequestedResult);
    }
    return true;
}

bool ZrGomapSpecsReader::ReadAction(const ZrXmlNode* node, ZrGomapActionSpec& spec, bool inBehaviour)
{
    ZrString8 templateName;
    if (m_kLoader.ReadStringAttribute(node, ZrConstString16(u"Template"), templateName,
                                      inBehaviour ? L::ATTRIBUTE_FORBIDDEN : L::ATTRIBUTE_OPTIONAL) &&
        !inBehaviour) {
        if (const ZrGomapActionSpec* found = m_kLibrary.FindAction(LabelOf(templateName))) {
            spec = *found;
            spec.m_kHooks = NamedTable(ZrGomapHooks::ACTION, ZrGomapActionSpec::HOOK_COUNT);
            spec.m_kResolved.clear();
            spec.m_kTemplateLabel = LabelOf(templateName);
        }
    }
    ZrString8 name;
    m_kLoader.ReadStringAttribute(node, SPEC_ATTRIBUTE_NAME, name, L::ATTRIBUTE_REQUIRED);
    if (inBehaviour) {
        if (const ZrGomapActionSpec* found = m_kLibrary.FindAction(LabelOf(name)))
            spec = *found;
    }
    spec.m_kConditions.m_strName = name;
    ReadScript(node, spec.m_strScript);
    ReadHooks(node, spec.m_strScript, spec.m_kHooks, ZrGomapHooks::ACTION, ZrGomapActionSpec::HOOK_COUNT);
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"BaseDesirability"), spec.m_fBaseDesirability,
                                 L::ATTRIBUTE_OPTIONAL);
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"AddActionGoals"), spec.m_bAddActionGoals,
                                inBehaviour ? L::ATTRIBUTE_OPTIONAL : L::ATTRIBUTE_FORBIDDEN);

    const char* const* hooks = ZrGomapHooks::ACTION;
    const u32 count = ZrGomapActionSpec::HOOK_COUNT;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        bool known = ReadCondition(child, spec.m_kConditions);
        known = ReadEffect(child, spec.m_akEffects) || known;
        i32 hook = HookSuffix(child, u"ModifierOn", hooks, count);
        if (hook >= 0)
            known = ReadModifierOn(child, spec.m_kModifiers, u32(hook)) || known;
        hook = HookSuffix(child, u"RemoveModifierOn", hooks, count);
        if (hook >= 0)
            known = ReadRemoveModifierOn(child, spec.m_kModifiers, u32(hook)) || known;
        hook = HookSuffix(child, u"PostponeOn", hooks, count);
        if (hook >= 0)
            known = ReadPostpone(child, spec.m_akPostpone[hook]) || known;
        if (Is(child, u"OnMessage")) {
            ZrGomapMessageHandlerSpec handler;
            if (ReadHandler(child, handler)) {
                spec.m_kHandlers.Replace(LabelOf(handler.m_kConditions.m_strName), handler);
                known = true;
            }
        } else if (Is(child, u"Goal")) {
            ZrString8 goal;
            if (m_kLoader.ReadStringAttribute(child, SPEC_ATTRIBUTE_NAME, goal, L::ATTRIBUTE_REQUIRED))
                spec.m_kGoals.push_back(LabelOf(goal));
            known = true;
        } else if (Is(child, u"DefaultProcessResult")) {
            known = ReadUsageTime(child, spec.m_kUsageTimes) || known;
        } else if (Is(child, u"ReplanCheckPoint")) {
            known = m_kLoader.ReadBoolAttribute(child, SPEC_ATTRIBUTE_ACTIVE, spec.m_bReplanCheckPoint,
                                                L::ATTRIBUTE_OPTIONAL) ||
                    known;
        } else if (Is(child, u"ReplanLocked")) {
            known = m_kLoader.ReadBoolAttribute(child, SPEC_ATTRIBUTE_ACTIVE, spec.m_bReplanLocked, L::ATTRIBUTE_OPTIONAL) ||
                    known;
        } else if (Is(child, u"Attribute")) {
            known = ReadAttributeEntry(child, *spec.m_kAttributes) || known;
        }
        if (!known)
            ZR_LOG_ERROR("Invalid action sub node \n  %s \n in file: \n  %s \n", Narrow(child->GetName()).CStr(),
                         Narrow(spec.m_strScript).CStr());
    }
    return true;
}

bool ZrGomapSpecsReader::ReadGoal(const ZrXmlNode* node, ZrGomapGoalSpec& spec, const ZrGomapBehaviourSpec* behaviour)
{
    ZrString8 templateName;
    if (m_kLoader.ReadStringAttribute(node, ZrConstString16(u"Template"), templateName,
                                      behaviour ? L::ATTRIBUTE_FORBIDDEN : L::ATTRIBUTE_OPTIONAL) &&
        !behaviour) {
        if (const ZrGomapGoalSpec* found = m_kLibrary.FindGoal(LabelOf(templateName)))
            spec = *found;
        else
            ZR_LOG_ERROR("Failed to override Goal %s\n", spec.m_strName.CStr());
    }
    m_kLoader.ReadStringAttribute(node, SPEC_ATTRIBUTE_NAME, spec.m_strName, L::ATTRIBUTE_REQUIRED);
    if (behaviour) {
        const ZrString8 name = spec.m_strName;
        if (const ZrGomapGoalSpec* own = behaviour->m_kGoals.Find(LabelOf(name)))
            spec = *own;
        else if (const ZrGomapGoalSpec* found = m_kLibrary.FindGoal(LabelOf(name)))
            spec = *found;
        else
            ZR_LOG_ERROR("Failed to override Goal %s\n", name.CStr());
        spec.m_strName = name;
    }
    auto addGroup = [&spec](ZrLabel8 group) {
        if (std::find(spec.m_kGroups.begin(), spec.m_kGroups.end(), group) == spec.m_kGroups.end())
            spec.m_kGroups.push_back(group);
    };
    ZrLabel8 group;
    if (m_kLoader.ReadLabelAttribute(node, ZrConstString16(u"Group"), group, L::ATTRIBUTE_OPTIONAL))
        addGroup(group);
    ReadScript(node, spec.m_strScript);
    ReadHooks(node, spec.m_strScript, spec.m_kHooks, ZrGomapHooks::GOAL, ZrGomapGoalSpec::HOOK_COUNT);
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"MinDesirability"), spec.m_fMinDesirability,
                                 L::ATTRIBUTE_OPTIONAL);
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"MaxDesirability"), spec.m_fMaxDesirability,
                                 L::ATTRIBUTE_OPTIONAL);
    m_kLoader.ReadFloatAttribute(node, ZrConstString16(u"BaseDesirability"), spec.m_fBaseDesirability,
                                 L::ATTRIBUTE_OPTIONAL);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        bool known = false;
        if (Is(child, u"Group")) {
            if (m_kLoader.ReadLabelAttribute(child, SPEC_ATTRIBUTE_NAME, group, L::ATTRIBUTE_REQUIRED)) {
                addGroup(group);
                known = true;
            }
        }
        i32 hook = HookSuffix(child, u"ModifierOn", ZrGomapHooks::GOAL, ZrGomapGoalSpec::HOOK_COUNT);
        if (hook >= 0)
            known = ReadModifierOn(child, spec.m_kModifiers, u32(hook)) || known;
        hook = HookSuffix(child, u"RemoveModifierOn", ZrGomapHooks::GOAL, ZrGomapGoalSpec::HOOK_COUNT);
        if (hook >= 0)
            known = ReadRemoveModifierOn(child, spec.m_kModifiers, u32(hook)) || known;
        if (!known)
            ZR_LOG_ERROR("Invalid Goal sub node.\n");
    }
    return true;
}

bool ZrGomapSpecsReader::ReadActions(const ZrXmlNode* node)
{
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!Is(child, u"Action")) {
            ZR_LOG_WARNING("%s", "Invalid GomapSpecs Action Xml Node\n");
            result = false;
            continue;
        }
        ZrGomapActionSpec spec;
        ReadAction(child, spec, false);
        result = m_kLibrary.m_kActions.Insert(LabelOf(spec.m_kConditions.m_strName), spec);
    }
    return result;
}

bool ZrGomapSpecsReader::ReadGoals(const ZrXmlNode* node)
{
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!Is(child, u"Goal")) {
            ZR_LOG_WARNING("%s", "Invalid GomapSpecs Goal Xml Node\n");
            result = false;
            continue;
        }
        ZrGomapGoalSpec spec;
        ReadGoal(child, spec, nullptr);
        result = m_kLibrary.m_kGoals.Insert(LabelOf(spec.m_strName), spec);
    }
    return result;
}

void ZrGomapSpecsReader::MergeModifiers(ZrGomapModifiersHelper& into, const ZrGomapModifiersHelper& from)
{
    for (u32 hook = 0; hook < from.GetFunctionCount() && hook < into.GetFunctionCount(); ++hook) {
        for (const ZrTimedModifierDescription& description : from.GetFunction(hook)->m_kDescriptions)
            into.AddDescription(hook, description);
        for (const ZrTimedModifierRemoval& removal : from.GetFunction(hook)->m_kRemovals)
            into.AddRemoval(hook, removal);
    }
}

bool ZrGomapSpecsReader::ReadBehaviour(const ZrXmlNode* node)
{
    ZrGomapBehaviourSpec behaviour;
    bool addAll = false;
    m_kLoader.ReadBoolAttribute(node, ZrConstString16(u"AddAllActionsGoals"), addAll, L::ATTRIBUTE_OPTIONAL);
    ZrGomapConditions conditions;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        ReadCondition(node->GetChild(i), conditions);

    bool valid = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        bool known = false;
        if (Is(child, u"Action")) {
            ZrGomapActionSpec action;
            ReadAction(child, action, true);
            action.m_kConditions.Merge(conditions);
            behaviour.m_kActions.Replace(LabelOf(action.m_kConditions.m_strName), action);
            known = true;
        } else if (Is(child, u"Goal")) {
            ZrGomapGoalSpec goal;
            ReadGoal(child, goal, &behaviour);
            behaviour.m_kGoals.Replace(LabelOf(goal.m_strName), goal);
            known = true;
        } else if (Is(child, u"Include")) {
            ZrString16 name;
            const ZrGomapBehaviourSpec* included = nullptr;
            if (child->GetAttribute(ZrConstString16(u"Behaviour"), name))
                included = m_kLibrary.FindBehaviour(ZrLabel8(Narrow(name).CStr()));
            if (included) {
                ZrGomapConditions extra;
                for (u32 n = 0; n < child->GetChildCount(); ++n)
                    ReadCondition(child->GetChild(n), extra);
                for (const auto& entry : included->m_kActions.GetEntries()) {
                    behaviour.m_kActions.Insert(entry.first, entry.second);
                    behaviour.m_kActions.Find(entry.first)->m_kConditions.Merge(extra);
                }
                for (const auto& entry : included->m_kGoals.GetEntries())
                    behaviour.m_kGoals.Insert(entry.first, entry.second);
                for (const auto& entry : included->m_kHandlers.GetEntries()) {
                    behaviour.m_kHandlers.Insert(entry.first, entry.second);
                    behaviour.m_kHandlers.Find(entry.first)->m_kConditions.Merge(extra);
                }
                MergeModifiers(behaviour.m_kModifiers, included->m_kModifiers);
                known = true;
            }
        } else if (Is(child, u"OnMessage")) {
            ZrGomapMessageHandlerSpec handler;
            if (ReadHandler(child, handler)) {
                behaviour.m_kHandlers.Replace(LabelOf(handler.m_kConditions.m_strName), handler);
                known = true;
            }
        } else if (Is(child, u"Prerequisite") || Is(child, u"AbsolutePrerequisite") || Is(child, u"ValidForFilter") ||
                   Is(child, u"IgnoreFiltersScope")) {
            // Read once above for the whole behaviour.
            ZrGomapConditions scratch;
            known = ReadCondition(child, scratch);
        } else {
            const i32 on = HookSuffix(child, u"ModifierOn", ZrGomapHooks::BEHAVIOUR, 2);
            const i32 off = HookSuffix(child, u"RemoveModifierOn", ZrGomapHooks::BEHAVIOUR, 2);
            if (on >= 0)
                known = ReadModifierOn(child, behaviour.m_kModifiers, u32(on));
            else if (off >= 0)
                known = ReadRemoveModifierOn(child, behaviour.m_kModifiers, u32(off));
        }
        if (!known) {
            ZR_LOG_ERROR("%s", "Invalid GomapSpecs kBehaviourSpecs Xml Node\n");
            valid = false;
        }
    }
    if (!valid)
        return false;
    for (auto& entry : behaviour.m_kActions.GetEntries()) {
        if (!addAll && !entry.second.m_bAddActionGoals)
            continue;
        for (ZrLabel8 goal : entry.second.m_kGoals) {
            if (behaviour.m_kGoals.Find(goal))
                continue;
            if (const ZrGomapGoalSpec* found = m_kLibrary.FindGoal(goal))
                behaviour.m_kGoals.Replace(goal, *found);
        }
    }
    m_kLoader.ReadStringAttribute(node, SPEC_ATTRIBUTE_NAME, behaviour.m_strName, L::ATTRIBUTE_REQUIRED);
    if (behaviour.m_strName.Length() == 0) {
        ZR_LOG_ERROR("A behaviour must have a name\n");
        return true;
    }
    m_kLibrary.m_kBehaviours.Insert(LabelOf(behaviour.m_strName), behaviour);
    return true;
}

//-----------------------------------------------------------------------------
// 4. Library
//-----------------------------------------------------------------------------
ZrGomapSpecsLibrary& ZrGomapSpecsLibrary::Instance()
{
    static ZrGomapSpecsLibrary* s_pInstance = new ZrGomapSpecsLibrary();
    return *s_pInstance;
}

bool ZrGomapSpecsLibrary::Loader::ParseNode(ZrXmlNode* node)
{
    ZrGomapSpecsReader reader(*m_pLibrary, *this);
    bool read = true;
    if (node->GetName() == ZrConstString16(u"Actions"))
        read = reader.ReadActions(node);
    else if (node->GetName() == ZrConstString16(u"Goals"))
        read = reader.ReadGoals(node);
    else if (node->GetName() == ZrConstString16(u"Behaviour"))
        read = reader.ReadBehaviour(node);
    if (!read)
        return false;
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

bool ZrGomapSpecsLibrary::Load(const ZrPath& folder)
{
    m_kLoader.LoadXmlFile(folder, true);
    LinkAll();
    return true;
}

bool ZrGomapSpecsLibrary::Reload()
{
    m_kActions.Clear();
    m_kGoals.Clear();
    m_kBehaviours.Clear();
    return m_kLoader.ReloadAll();
}

bool ZrGomapSpecsLibrary::InsertBehaviour(const ZrGomapBehaviourSpec& behaviour)
{
    return m_kBehaviours.Insert(ZrLabel8(behaviour.m_strName.CStr()), behaviour);
}

namespace
{
u32 CountBound(const ZrGomapScriptFunctionTable& table)
{
    u32 count = 0;
    for (const ZrGomapScriptFunctionSlot& slot : table)
        count += slot.IsBound() ? 1u : 0u;
    return count;
}
} // namespace

u32 ZrGomapSpecsLibrary::CountBoundHooks() const
{
    u32 count = 0;
    for (const auto& action : m_kActions.GetEntries())
        count += CountBound(action.second.m_kResolved);
    for (const auto& goal : m_kGoals.GetEntries())
        count += CountBound(goal.second.m_kResolved);
    for (const auto& entry : m_kBehaviours.GetEntries()) {
        for (const auto& action : entry.second.m_kActions.GetEntries())
            count += CountBound(action.second.m_kResolved);
        for (const auto& goal : entry.second.m_kGoals.GetEntries())
            count += CountBound(goal.second.m_kResolved);
        for (const auto& handler : entry.second.m_kHandlers.GetEntries())
            count += CountBound(handler.second.m_kResolved);
    }
    return count;
}

void ZrGomapSpecsLibrary::Clear()
{
    m_kActions.Clear();
    m_kGoals.Clear();
    m_kBehaviours.Clear();
    m_kLoader.ForgetLoaded();
}

namespace
{
void LinkHandler(ZrGomapMessageHandlerSpec& handler, const ZrString8& ownerName)
{
    handler.m_kConditions.AddPrerequisiteFilters();
    handler.m_kResolved =
        ZrGomapHooks::LinkTable(handler.m_strScript, ownerName + handler.m_kConditions.m_strName.CStr(), handler.m_kHooks);
}

void LinkAction(ZrGomapActionSpec& action, const ZrGomapSpecsLibrary& library)
{
    action.m_kConditions.AddPrerequisiteFilters();
    for (auto& entry : action.m_kHandlers.GetEntries())
        LinkHandler(entry.second, action.m_kConditions.m_strName);
    action.m_kResolved = ZrGomapHooks::LinkTable(action.m_strScript, action.m_kConditions.m_strName, action.m_kHooks);
    action.m_pTemplate = action.m_kTemplateLabel.m_uValue ? library.FindAction(action.m_kTemplateLabel) : nullptr;
}

void LinkGoal(ZrGomapGoalSpec& goal)
{
    goal.m_kResolved = ZrGomapHooks::LinkTable(goal.m_strScript, goal.m_strName, goal.m_kHooks);
}
} // namespace

void ZrGomapSpecsLibrary::LinkAll()
{
    for (auto& entry : m_kActions.GetEntries())
        LinkAction(entry.second, *this);
    for (auto& entry : m_kGoals.GetEntries())
        LinkGoal(entry.second);
    for (auto& entry : m_kBehaviours.GetEntries()) {
        ZrGomapBehaviourSpec& behaviour = entry.second;
        for (auto& action : behaviour.m_kActions.GetEntries())
            LinkAction(action.second, *this);
        for (auto& goal : behaviour.m_kGoals.GetEntries())
            LinkGoal(goal.second);
        for (auto& handler : behaviour.m_kHandlers.GetEntries())
            LinkHandler(handler.second, behaviour.m_strName);
    }
}
