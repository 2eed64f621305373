// ZrMatchCommandDefinitions: arrow words, definition queries, the table and the "MatchCommandList" loader.
#include "match/ZrMatchCommandDefinitions.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"

#include <cstring>

ZR_SETTING_UCS2(g_kMatchCommandsPath, "ZR_GAME_MATCH_COMMANDS_PATH", ZrSettings::CATEGORY_TUNABLE, u"Scripts/Match");

namespace
{
bool Equals(const ZrStringBase8& text, const char* word)
{
    const u32 length = u32(std::strlen(word));
    return text.Length() == length && std::memcmp(text.CStr(), word, length) == 0;
}
} // namespace

//-----------------------------------------------------------------------------
// arrow types
//-----------------------------------------------------------------------------
ZrMatchCommandTypes::ArrowType ZrMatchCommandTypes::FromText(const ZrStringBase8& text)
{
    if (Equals(text, "RUN"))
        return ARROW_RUN;
    if (Equals(text, "MARK"))
        return ARROW_MARK;
    if (Equals(text, "PASS"))
        return ARROW_PASS;
    return ARROW_NONE;
}

//-----------------------------------------------------------------------------
// one definition
//-----------------------------------------------------------------------------
void ZrMatchCommandDefinition::AddRequirement(const ZrStringBase8& requirement)
{
    m_kRequirements.insert(requirement.Length() ? ZrLabel8(requirement).m_uValue : 0u);
}

void ZrMatchCommandDefinition::AddOverride(ZrLabel8 label, bool isGroup)
{
    m_kOverrides.emplace(label.m_uValue, isGroup ? OVERRIDE_GROUP : OVERRIDE_COMMAND);
}

bool ZrMatchCommandDefinition::GetConditionReturn(const ZrStringBase8& function) const
{
    for (const Condition& condition : m_aConditions) {
        if (condition.first.Length() == function.Length() &&
            std::memcmp(condition.first.CStr(), function.CStr(), function.Length()) == 0)
            return condition.second;
    }
    return false;
}

bool ZrMatchCommandDefinition::Overrides(const ZrMatchCommandDefinition* other) const
{
    if (!other)
        return false;
    const auto group = m_kOverrides.find(other->m_kGroupName.m_uValue);
    if (group != m_kOverrides.end() && group->second == OVERRIDE_GROUP)
        return true;
    const auto command = m_kOverrides.find(other->m_kName.m_uValue);
    return command != m_kOverrides.end() && command->second == OVERRIDE_COMMAND;
}

//-----------------------------------------------------------------------------
// the table
//-----------------------------------------------------------------------------
const char* const ZrMatchCommandDefinitions::REQUIREMENTS[6] = {"Player",         "PlayerOpposition", "Position",
                                                                "PositionOrPlayer", "RestrictedKick", "OpponentNotGK"};
ZrMatchCommandDefinitions* ZrMatchCommandDefinitions::s_pInstance = nullptr;

bool ZrMatchCommandDefinitions::IsFunctionName(const ZrStringBase8& text)
{
    if (text.Length() == 0 || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool ZrMatchCommandDefinitions::IsRequirementWord(const ZrStringBase8& word)
{
    for (const char* requirement : REQUIREMENTS) {
        if (Equals(word, requirement))
            return true;
    }
    return false;
}

ZrMatchCommandDefinitions* ZrMatchCommandDefinitions::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrMatchCommandDefinitions();
    return s_pInstance;
}

void ZrMatchCommandDefinitions::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrMatchCommandDefinitions::LoadDefault()
{
    if (s_pInstance)
        return true;
    CreateInstance()->Load(ZrPath(g_kMatchCommandsPath));
    return true;
}

bool ZrMatchCommandDefinitions::Load(const ZrPath& path)
{
    ZrMatchCommandDefinitionsLoader loader(this);
    return loader.LoadXmlFile(path, false);
}

bool ZrMatchCommandDefinitions::Add(const ZrMatchCommandDefinition& definition)
{
    if (m_kIndex.count(definition.m_kName.m_uValue))
        return true;
    if (m_akDefinitions.size() >= MAX_COMMANDS) {
        ZR_LOG_ERROR("Too many match commands: %s left out\n", definition.m_strName.CStr());
        return false;
    }
    m_kIndex.emplace(definition.m_kName.m_uValue, u32(m_akDefinitions.size()));
    m_akDefinitions.push_back(definition);
    return true;
}

const ZrMatchCommandDefinition* ZrMatchCommandDefinitions::Find(ZrLabel8 name) const
{
    const auto found = m_kIndex.find(name.m_uValue);
    return found == m_kIndex.end() ? nullptr : &m_akDefinitions[found->second];
}

//-----------------------------------------------------------------------------
// the loader
//-----------------------------------------------------------------------------
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strMatchCommandList{u"MatchCommandList"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strMatchCommand{u"MatchCommand"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strName{u"Name"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strGroupName{u"GroupName"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCondition{u"Condition"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strFunction{u"Function"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strReturn{u"Return"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCost{u"Cost"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strTimebar{u"Timebar"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCallback{u"Callback"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strVisible{u"Visible"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strText{u"Text"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strIcon{u"Icon"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strArrowType{u"ArrowType"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strPerformArrowType{u"PerformArrowType"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCallbackInfo{u"CallbackInfo"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strRequirement{u"Requirement"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strOverride{u"Override"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCommandGroup{u"CommandGroup"};
const ZrConstString16 ZrMatchCommandDefinitionsLoader::s_strCommand{u"Command"};

bool ZrMatchCommandDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    if (node->GetName() == s_strMatchCommandList && !ParseList(node))
        return false;
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

bool ZrMatchCommandDefinitionsLoader::ParseList(const ZrXmlNode* node)
{
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == s_strMatchCommand))
            continue;
        ZrMatchCommandDefinition definition;
        result = ParseCommand(child, definition);
        if (result)
            result = m_pTable->Add(definition);
    }
    return result;
}

bool ZrMatchCommandDefinitionsLoader::ReadText(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out,
                                               u32 requirement)
{
    ZrString8 text;
    if (!ReadStringAttribute(node, name, text, requirement))
        return false;
    if (text.Length() > ZrMatchCommandDefinitions::MAX_TEXT) {
        ZR_LOG_ERROR("Match command text too long in node %s\n", DescribeNode(node).CStr());
        return false;
    }
    out = text;
    return true;
}

bool ZrMatchCommandDefinitionsLoader::ParseCommand(const ZrXmlNode* node, ZrMatchCommandDefinition& definition)
{
    ZrString8 name;
    ZrString8 group;
    const bool hasName = ReadText(node, s_strName, name, ATTRIBUTE_REQUIRED);
    const bool hasGroup = ReadText(node, s_strGroupName, group, ATTRIBUTE_REQUIRED);
    if (!hasName || !hasGroup)
        return false;
    definition.SetName(ZrLabel8(name.CStr()));
    definition.SetGroupName(ZrLabel8(group.CStr()));
    definition.m_strName = name;
    if (node->GetChildCount() > 4 * ZrMatchCommandDefinitions::MAX_CHILDREN) {
        ZR_LOG_ERROR("Too many elements in match command %s\n", name.CStr());
        return false;
    }
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& element = child->GetName();
        if (element == s_strCondition) {
            ZrString8 function;
            bool expected = false;
            const bool hasFunction = ReadText(child, s_strFunction, function, ATTRIBUTE_REQUIRED);
            const bool hasReturn = ReadBoolAttribute(child, s_strReturn, expected, ATTRIBUTE_REQUIRED);
            result = hasFunction && hasReturn;
            if (result && definition.m_aConditions.size() >= ZrMatchCommandDefinitions::MAX_CHILDREN) {
                ZR_LOG_ERROR("Too many conditions in match command %s\n", name.CStr());
                return false;
            }
            if (result)
                definition.m_aConditions.emplace_back(function, expected);
        } else if (element == s_strCost) {
            f32 timebar = 0.0f;
            result = ReadFloatAttribute(child, s_strTimebar, timebar, ATTRIBUTE_REQUIRED);
            if (result)
                definition.SetTimebar(timebar);
        } else if (element == s_strCallback) {
            ZrString8 function;
            result = ReadText(child, s_strFunction, function, ATTRIBUTE_REQUIRED);
            // The callback is looked up by name among the match command scripts: a name, never script text.
            if (result && !ZrMatchCommandDefinitions::IsFunctionName(function)) {
                ZR_LOG_ERROR("Match command %s: callback '%s' is not a function name\n", name.CStr(),
                             function.CStr());
                result = false;
            }
            if (result)
                definition.m_strCallback = function;
        } else if (element == s_strVisible) {
            ZrString8 text;
            ZrString8 icon;
            const bool hasText = ReadText(child, s_strText, text, ATTRIBUTE_REQUIRED);
            const bool hasIcon = ReadText(child, s_strIcon, icon, ATTRIBUTE_REQUIRED);
            result = hasText && hasIcon;
            if (result) {
                definition.m_kVisible.m_strText = text;
                definition.m_kVisible.m_strIcon = icon;
                ZrString8 arrow;
                if (ReadText(child, s_strArrowType, arrow, ATTRIBUTE_OPTIONAL))
                    definition.m_kVisible.m_eArrowType = ZrMatchCommandTypes::FromText(arrow);
                if (ReadText(child, s_strPerformArrowType, arrow, ATTRIBUTE_OPTIONAL))
                    definition.m_kVisible.m_ePerformArrowType = ZrMatchCommandTypes::FromText(arrow);
            }
        } else if (element == s_strCallbackInfo) {
            ZrString8 requirement;
            result = ReadText(child, s_strRequirement, requirement, ATTRIBUTE_REQUIRED) &&
                     ZrMatchCommandDefinitions::IsRequirementWord(requirement);
            if (result)
                definition.AddRequirement(requirement);
        } else if (element == s_strOverride) {
            ZrLabel8 label;
            if (ReadLabelAttribute(child, s_strCommandGroup, label, ATTRIBUTE_OPTIONAL)) {
                result = true;
                definition.AddOverride(label, true);
            } else {
                result = ReadLabelAttribute(child, s_strCommand, label, ATTRIBUTE_REQUIRED);
                if (result)
                    definition.AddOverride(label, false);
            }
            if (definition.m_kOverrides.size() > ZrMatchCommandDefinitions::MAX_CHILDREN) {
                ZR_LOG_ERROR("Too many overrides in match command %s\n", name.CStr());
                return false;
            }
        }
    }
    return result;
}
