// ZrEnvironmentUpgradeDefinitions: the lookups over the three tables and the element handlers of the reader.
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "training/ZrTrainingExercisesDataTypes.h"

namespace
{
using Defs = ZrEnvironmentUpgradeDefinitions;

constexpr const char* EMPTY_TEXT = "ZR_GUI_EMPTY";

// The vice words of the file, giving the vice values 64 to 69; any other text gives 0.
u32 ParseViceWord(const ZrStringBase16& word)
{
    static const char16_t* const WORDS[] = {u"Food", u"Alcohol", u"Sex", u"Party", u"Gambling", u"Ego"};
    const ZrString16 text(word);
    for (u32 i = 0; i < 6; ++i)
        if (text == WORDS[i])
            return 64 + i;
    return 0;
}

// Appends unless the list is full; a full list is logged once per element and fails it.
template <class Record> bool Append(std::vector<Record>& list, const Record& record, const ZrXmlNode* node)
{
    if (list.size() >= Defs::MAX_LIST_LENGTH) {
        ZR_LOG_WARNING("More than %u entries in %s; the rest is skipped.\n", Defs::MAX_LIST_LENGTH,
                       ZrXmlDefinitionsLoader::DescribeNode(node).CStr());
        return false;
    }
    list.push_back(record);
    return true;
}

bool IsNamed(const ZrXmlNode* node, const char16_t* name)
{
    return node->GetName() == name;
}
} // namespace

//-----------------------------------------------------------------------------
// Lookups
//-----------------------------------------------------------------------------

bool ZrEnvironmentUpgradeDefinitions::Load(const ZrPath& path)
{
    Clear();
    ZrEnvironmentUpgradeDefinitionsLoader loader(*this);
    const bool isFolder = !path.IsValid() || path.GetExtension().IsEmpty();
    const bool loaded = isFolder ? loader.LoadFolder(path, false) : loader.LoadFile(path);
    if (!loaded)
        ZR_LOG_ERROR("Failed to load Xml File (%s)\n", ZrNarrow(path.ToString16()).CStr());
    return loaded;
}

void ZrEnvironmentUpgradeDefinitions::Clear()
{
    m_kUpgrades.clear();
    m_kBranchLevels.clear();
    m_kPunishmentSteps.clear();
}

const Defs::UpgradeDefinition* ZrEnvironmentUpgradeDefinitions::FindUpgrade(u32 type) const
{
    const auto it = m_kUpgrades.find(type);
    return it == m_kUpgrades.end() ? nullptr : &it->second;
}

const Defs::UpgradeDefinition* ZrEnvironmentUpgradeDefinitions::FindUpgradeByObject(u32 objectLabel) const
{
    for (const auto& entry : m_kUpgrades)
        if (ZrLabel8(entry.second.m_strObjectName).m_uValue == objectLabel)
            return &entry.second;
    return nullptr;
}

const Defs::VersionDefinition* ZrEnvironmentUpgradeDefinitions::FindVersion(const UpgradeDefinition& upgrade,
                                                                           u8 number) const
{
    const auto it = upgrade.m_kVersions.find(number);
    if (it == upgrade.m_kVersions.end()) {
        ZR_LOG_ERROR("%s", "There is no version definition!");
        return nullptr;
    }
    return &it->second;
}

const Defs::VersionDefinition* ZrEnvironmentUpgradeDefinitions::FindFirstVersion(
    const UpgradeDefinition& upgrade) const
{
    if (upgrade.m_kVersions.empty()) {
        ZR_LOG_ERROR("%s", "There are no versions.");
        return nullptr;
    }
    return &upgrade.m_kVersions.begin()->second;
}

const Defs::UpgradeDefinition* ZrEnvironmentUpgradeDefinitions::FindUpgradeOfVersion(
    const VersionDefinition* version) const
{
    for (const auto& entry : m_kUpgrades)
        for (const auto& v : entry.second.m_kVersions)
            if (&v.second == version)
                return &entry.second;
    return nullptr;
}

const Defs::VersionDefinition* ZrEnvironmentUpgradeDefinitions::FindVersionBySceneInstance(
    const ZrStringBase8& sceneInstance) const
{
    const ZrString8 name(sceneInstance);
    for (const auto& entry : m_kUpgrades)
        for (const auto& v : entry.second.m_kVersions)
            if (v.second.m_strSceneInstance == name)
                return &v.second;
    return nullptr;
}

const Defs::LevelDefinition* ZrEnvironmentUpgradeDefinitions::FindLevelDefinition(u32 branch, u8 level) const
{
    if (branch >= INVALID_BRANCH || level == 0)
        return nullptr;
    const auto it = m_kBranchLevels.find(branch);
    if (it == m_kBranchLevels.end() || level > it->second.size())
        return nullptr;
    return &it->second[level - 1];
}

const std::vector<Defs::PunishmentStep>* ZrEnvironmentUpgradeDefinitions::FindPunishmentSteps(u32 vice) const
{
    const auto it = m_kPunishmentSteps.find(vice);
    return it == m_kPunishmentSteps.end() ? nullptr : &it->second;
}

//-----------------------------------------------------------------------------
// Reader
//-----------------------------------------------------------------------------

u32 ZrEnvironmentUpgradeDefinitionsLoader::ParseUnsigned(const ZrStringBase16& text)
{
    u64 value = 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CStr()[i];
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return u32(value);
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParsePopUp(const ZrStringBase16& text)
{
    static const char16_t FALSE_TEXT[] = u"false";
    if (text.Length() != 5)
        return true;
    for (u32 i = 0; i < 5; ++i) {
        char16_t c = text.CStr()[i];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != FALSE_TEXT[i])
            return true;
    }
    return false;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ReadNumber(const ZrXmlNode* node, const char16_t* name, u32& out,
                                                       u32 requirement)
{
    ZrString16 text;
    if (!ReadAttribute(node, ZrConstString16(name), text, requirement))
        return requirement != ATTRIBUTE_REQUIRED;
    out = ParseUnsigned(text);
    return true;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ReadPopUp(const ZrXmlNode* node, bool& out)
{
    ZrString16 text;
    out = !ReadAttribute(node, ZrConstString16(u"PopUp"), text, ATTRIBUTE_OPTIONAL) || ParsePopUp(text);
    return true;
}

void ZrEnvironmentUpgradeDefinitionsLoader::ReadText(const ZrXmlNode* node, const char16_t* name, ZrString8& out)
{
    if (!ReadStringAttribute(node, ZrConstString16(name), out, ATTRIBUTE_OPTIONAL))
        out = ZrString8(EMPTY_TEXT);
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    if (IsNamed(node, u"Upgrade"))
        return ParseUpgrade(node);
    if (IsNamed(node, u"ChallengeUpgradeBranch"))
        return ParseBranch(node);
    if (IsNamed(node, u"Vice"))
        return ParseVice(node);
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseUpgrade(const ZrXmlNode* node)
{
    Defs::UpgradeDefinition upgrade;
    bool success = true;
    ZrString16 text;
    if (ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
        upgrade.m_eType = ZrParseEnvironmentUpgradeType(text);
    else
        success = false;
    if (ReadAttribute(node, ZrConstString16(u"NavMeshFlag"), text, ATTRIBUTE_OPTIONAL))
        upgrade.m_uNavMeshFlag = ZrParseNavMeshFlag(text);
    success = ReadStringAttribute(node, ZrConstString16(u"Object"), upgrade.m_strObjectName, ATTRIBUTE_REQUIRED) &&
              success;
    ReadText(node, u"name", upgrade.m_strName);
    ReadText(node, u"description", upgrade.m_strDescription);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, u"Version")) {
            ZR_LOG_WARNING("%s", "Only expecting a <Version> node.");
            success = false;
            continue;
        }
        Defs::VersionDefinition version;
        u32 number = 0;
        success = ReadNumber(child, u"Number", number, ATTRIBUTE_REQUIRED) && success;
        version.m_uNumber = u8(number);
        ReadStringAttribute(child, ZrConstString16(u"SceneInstance"), version.m_strSceneInstance, ATTRIBUTE_OPTIONAL);
        u32 active = 0;
        ReadNumber(child, u"IsActive", active, ATTRIBUTE_OPTIONAL);
        version.m_bIsActive = active != 0;
        if (ReadAttribute(child, ZrConstString16(u"icon"), text, ATTRIBUTE_OPTIONAL)) {
            const bool negative = text.Length() > 0 && text.CStr()[0] == u'-';
            const u32 magnitude = ParseUnsigned(negative ? ZrString16(text.CStr() + 1) : ZrString16(text));
            version.m_iIcon = magnitude > 0x7FFFFFFFu ? 0 : (negative ? -i32(magnitude) : i32(magnitude));
        }
        static const char16_t* const TEXT_NAMES[5] = {u"text1", u"text2", u"text3", u"text4", u"text5"};
        for (u32 t = 0; t < 5; ++t)
            ReadText(child, TEXT_NAMES[t], version.m_strTexts[t]);
        upgrade.m_kVersions[version.m_uNumber] = version;
    }
    m_kTables.m_kUpgrades[upgrade.m_eType] = upgrade;
    return success;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseBranch(const ZrXmlNode* node)
{
    bool success = true;
    u32 branch = INVALID_BRANCH;
    ZrString16 text;
    if (ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
        branch = ZrParseChallengeUpgradeBranch(text);
    else
        success = false;
    std::vector<Defs::LevelDefinition> levels;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, u"Level")) {
            ZR_LOG_WARNING("%s", "Unrecognized node type.");
            success = false;
            continue;
        }
        Defs::LevelDefinition level;
        success = ParseLevel(child, level) && success;
        success = Append(levels, level, child) && success;
    }
    m_kTables.m_kBranchLevels[branch] = std::move(levels);
    return success;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseLevel(const ZrXmlNode* node, Defs::LevelDefinition& level)
{
    u32 number = 0;
    u32 score = 0;
    bool success = ReadNumber(node, u"Number", number, ATTRIBUTE_REQUIRED);
    success = ReadNumber(node, u"ScoreValue", score, ATTRIBUTE_REQUIRED) && success;
    level.m_uNumber = u8(number);
    level.m_uScoreValue = u8(score);
    ZrString16 text;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (IsNamed(child, u"ActivityApplicable")) {
            Defs::ActivityUnlock unlock;
            success = ReadStringAttribute(child, ZrConstString16(u"Name"), unlock.m_strActivityName,
                                          ATTRIBUTE_REQUIRED) && success;
            success = ReadStringAttribute(child, ZrConstString16(u"Building"), unlock.m_strBuildingName,
                                          ATTRIBUTE_REQUIRED) && success;
            // Logged when missing, but the element stands.
            ReadStringAttribute(child, ZrConstString16(u"BuildingTextSetting"), unlock.m_strBuildingTextSetting,
                                ATTRIBUTE_REQUIRED);
            ReadPopUp(child, unlock.m_bPopUp);
            success = Append(level.m_kActivityUnlocks, unlock, child) && success;
        } else if (IsNamed(child, u"ExercisesApplicable")) {
            Defs::ExerciseUnlock unlock;
            success = ParseExerciseUnlock(child, unlock) && success;
            success = Append(level.m_kExerciseUnlocks, unlock, child) && success;
        } else if (IsNamed(child, u"UpgradeApplicable") || IsNamed(child, u"UpgradeChoice")) {
            const bool applicable = IsNamed(child, u"UpgradeApplicable");
            Defs::UpgradeItem item;
            if (ReadAttribute(child, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
                item.m_eType = ZrParseEnvironmentUpgradeType(text);
            else
                success = false;
            u32 version = 0;
            success = ReadNumber(child, u"Number", version, applicable ? ATTRIBUTE_REQUIRED : ATTRIBUTE_OPTIONAL) &&
                      success;
            item.m_uVersionNumber = u8(version);
            if (applicable)
                ReadPopUp(child, item.m_bPopUp);
            success = Append(applicable ? level.m_kUpgradeItems : level.m_kUpgradeChoices, item, child) && success;
        } else {
            ZR_LOG_WARNING("%s", "Unrecognized node type.");
            success = false;
        }
    }
    return success;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseExerciseUnlock(const ZrXmlNode* node, Defs::ExerciseUnlock& unlock)
{
    bool success = true;
    ZrString16 text;
    if (ReadAttribute(node, ZrConstString16(u"Location"), text, ATTRIBUTE_REQUIRED))
        unlock.m_uLocationCategory = ZrTrainingExercisesDataTypes::ParseLocationCategory(text);
    else
        success = false;
    ReadStringAttribute(node, ZrConstString16(u"CategoryTextSetting"), unlock.m_strCategoryTextSetting,
                        ATTRIBUTE_OPTIONAL);
    ReadPopUp(node, unlock.m_bPopUp);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, u"Exercise")) {
            ZR_LOG_WARNING("%s", "Only expecting an <Exercise> node.");
            success = false;
            continue;
        }
        u32 type = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE;
        if (ReadAttribute(child, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
            type = ZrTrainingExercisesDataTypes::ParseExerciseType(text);
        else
            success = false;
        success = Append(unlock.m_kExerciseTypes, type, child) && success;
    }
    return success;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseVice(const ZrXmlNode* node)
{
    bool success = true;
    u32 vice = 0;
    ZrString16 text;
    if (ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
        vice = ParseViceWord(text);
    else
        success = false;
    std::vector<Defs::PunishmentStep> steps;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, u"PunishmentIndex")) {
            ZR_LOG_WARNING("%s", "Unrecognized node type.");
            success = false;
            continue;
        }
        Defs::PunishmentStep step;
        u32 number = 0;
        success = ReadNumber(child, u"Number", number, ATTRIBUTE_REQUIRED) && success;
        step.m_uNumber = u8(number);
        for (u32 j = 0; j < child->GetChildCount(); ++j) {
            const ZrXmlNode* grandChild = child->GetChild(j);
            if (!IsNamed(grandChild, u"ExercisesApplicable")) {
                ZR_LOG_WARNING("%s", "Unrecognized node type.");
                success = false;
                continue;
            }
            Defs::ExerciseUnlock unlock;
            success = ParseExerciseUnlock(grandChild, unlock) && success;
            success = Append(step.m_kExerciseUnlocks, unlock, grandChild) && success;
        }
        success = Append(steps, step, child) && success;
    }
    m_kTables.m_kPunishmentSteps[vice] = std::move(steps);
    return success;
}
