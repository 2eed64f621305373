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

// The element and attribute names of the file, compared exactly (an "upgrade" is no "Upgrade").
constinit const ZrConstString16 NAME_POP_UP(u"PopUp");
constinit const ZrConstString16 NAME_TYPE(u"Type");
constinit const ZrConstString16 NAME_NAV_MESH_FLAG(u"NavMeshFlag");
constinit const ZrConstString16 NAME_OBJECT(u"Object");
constinit const ZrConstString16 NAME_SCENE_INSTANCE(u"SceneInstance");
constinit const ZrConstString16 NAME_ICON(u"icon");
constinit const ZrConstString16 NAME_NAME(u"Name");
constinit const ZrConstString16 NAME_BUILDING(u"Building");
constinit const ZrConstString16 NAME_BUILDING_TEXT_SETTING(u"BuildingTextSetting");
constinit const ZrConstString16 NAME_LOCATION(u"Location");
constinit const ZrConstString16 NAME_CATEGORY_TEXT_SETTING(u"CategoryTextSetting");
constinit const ZrConstString16 NAME_UPGRADE(u"Upgrade");
constinit const ZrConstString16 NAME_CHALLENGE_UPGRADE_BRANCH(u"ChallengeUpgradeBranch");
constinit const ZrConstString16 NAME_VICE(u"Vice");
constinit const ZrConstString16 NAME_LOWER_NAME(u"name");
constinit const ZrConstString16 NAME_DESCRIPTION(u"description");
constinit const ZrConstString16 NAME_VERSION(u"Version");
constinit const ZrConstString16 NAME_NUMBER(u"Number");
constinit const ZrConstString16 NAME_IS_ACTIVE(u"IsActive");
constinit const ZrConstString16 NAME_LEVEL(u"Level");
constinit const ZrConstString16 NAME_SCORE_VALUE(u"ScoreValue");
constinit const ZrConstString16 NAME_ACTIVITY_APPLICABLE(u"ActivityApplicable");
constinit const ZrConstString16 NAME_EXERCISES_APPLICABLE(u"ExercisesApplicable");
constinit const ZrConstString16 NAME_UPGRADE_APPLICABLE(u"UpgradeApplicable");
constinit const ZrConstString16 NAME_UPGRADE_CHOICE(u"UpgradeChoice");
constinit const ZrConstString16 NAME_EXERCISE(u"Exercise");
constinit const ZrConstString16 NAME_PUNISHMENT_INDEX(u"PunishmentIndex");
constinit const ZrConstString16 NAME_TEXT1(u"text1");
constinit const ZrConstString16 NAME_TEXT2(u"text2");
constinit const ZrConstString16 NAME_TEXT3(u"text3");
constinit const ZrConstString16 NAME_TEXT4(u"text4");
constinit const ZrConstString16 NAME_TEXT5(u"text5");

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

bool IsNamed(const ZrXmlNode* node, const ZrStringBase16& name)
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

bool ZrEnvironmentUpgradeDefinitionsLoader::ReadNumber(const ZrXmlNode* node, const ZrStringBase16& name, u32& out,
                                                       u32 requirement)
{
    ZrString16 text;
    if (!ReadAttribute(node, name, text, requirement))
        return requirement != ATTRIBUTE_REQUIRED;
    out = ParseUnsigned(text);
    return true;
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ReadPopUp(const ZrXmlNode* node, bool& out)
{
    ZrString16 text;
    out = !ReadAttribute(node, NAME_POP_UP, text, ATTRIBUTE_OPTIONAL) || ParsePopUp(text);
    return true;
}

void ZrEnvironmentUpgradeDefinitionsLoader::ReadText(const ZrXmlNode* node, const ZrStringBase16& name,
                                                     ZrString8& out)
{
    if (!ReadStringAttribute(node, name, out, ATTRIBUTE_OPTIONAL))
        out = ZrString8(EMPTY_TEXT);
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    if (IsNamed(node, NAME_UPGRADE))
        return ParseUpgrade(node);
    if (IsNamed(node, NAME_CHALLENGE_UPGRADE_BRANCH))
        return ParseBranch(node);
    if (IsNamed(node, NAME_VICE))
        return ParseVice(node);
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

bool ZrEnvironmentUpgradeDefinitionsLoader::ParseUpgrade(const ZrXmlNode* node)
{
    Defs::UpgradeDefinition upgrade;
    bool success = true;
    ZrString16 text;
    if (ReadAttribute(node, NAME_TYPE, text, ATTRIBUTE_REQUIRED))
        upgrade.m_eType = ZrParseEnvironmentUpgradeType(text);
    else
        success = false;
    if (ReadAttribute(node, NAME_NAV_MESH_FLAG, text, ATTRIBUTE_OPTIONAL))
        upgrade.m_uNavMeshFlag = ZrParseNavMeshFlag(text);
    success = ReadStringAttribute(node, NAME_OBJECT, upgrade.m_strObjectName, ATTRIBUTE_REQUIRED) &&
              success;
    ReadText(node, NAME_LOWER_NAME, upgrade.m_strName);
    ReadText(node, NAME_DESCRIPTION, upgrade.m_strDescription);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, NAME_VERSION)) {
            ZR_LOG_WARNING("%s", "Only expecting a <Version> node.");
            success = false;
            continue;
        }
        Defs::VersionDefinition version;
        u32 number = 0;
        success = ReadNumber(child, NAME_NUMBER, number, ATTRIBUTE_REQUIRED) && success;
        version.m_uNumber = u8(number);
        ReadStringAttribute(child, NAME_SCENE_INSTANCE, version.m_strSceneInstance, ATTRIBUTE_OPTIONAL);
        u32 active = 0;
        ReadNumber(child, NAME_IS_ACTIVE, active, ATTRIBUTE_OPTIONAL);
        version.m_bIsActive = active != 0;
        if (ReadAttribute(child, NAME_ICON, text, ATTRIBUTE_OPTIONAL)) {
            const bool negative = text.Length() > 0 && text.CStr()[0] == u'-';
            const u32 magnitude = ParseUnsigned(negative ? ZrString16(text.CStr() + 1) : ZrString16(text));
            version.m_iIcon = magnitude > 0x7FFFFFFFu ? 0 : (negative ? -i32(magnitude) : i32(magnitude));
        }
        static const ZrConstString16* const TEXT_NAMES[5] = {&NAME_TEXT1, &NAME_TEXT2, &NAME_TEXT3, &NAME_TEXT4,
                                                             &NAME_TEXT5};
        for (u32 t = 0; t < 5; ++t)
            ReadText(child, *TEXT_NAMES[t], version.m_strTexts[t]);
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
    if (ReadAttribute(node, NAME_TYPE, text, ATTRIBUTE_REQUIRED))
        branch = ZrParseChallengeUpgradeBranch(text);
    else
        success = false;
    std::vector<Defs::LevelDefinition> levels;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, NAME_LEVEL)) {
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
    bool success = ReadNumber(node, NAME_NUMBER, number, ATTRIBUTE_REQUIRED);
    success = ReadNumber(node, NAME_SCORE_VALUE, score, ATTRIBUTE_REQUIRED) && success;
    level.m_uNumber = u8(number);
    level.m_uScoreValue = u8(score);
    ZrString16 text;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (IsNamed(child, NAME_ACTIVITY_APPLICABLE)) {
            Defs::ActivityUnlock unlock;
            success = ReadStringAttribute(child, NAME_NAME, unlock.m_strActivityName,
                                          ATTRIBUTE_REQUIRED) && success;
            success = ReadStringAttribute(child, NAME_BUILDING, unlock.m_strBuildingName,
                                          ATTRIBUTE_REQUIRED) && success;
            // Logged when missing, but the element stands.
            ReadStringAttribute(child, NAME_BUILDING_TEXT_SETTING, unlock.m_strBuildingTextSetting,
                                ATTRIBUTE_REQUIRED);
            ReadPopUp(child, unlock.m_bPopUp);
            success = Append(level.m_kActivityUnlocks, unlock, child) && success;
        } else if (IsNamed(child, NAME_EXERCISES_APPLICABLE)) {
            Defs::ExerciseUnlock unlock;
            success = ParseExerciseUnlock(child, unlock) && success;
            success = Append(level.m_kExerciseUnlocks, unlock, child) && success;
        } else if (IsNamed(child, NAME_UPGRADE_APPLICABLE) || IsNamed(child, NAME_UPGRADE_CHOICE)) {
            const bool applicable = IsNamed(child, NAME_UPGRADE_APPLICABLE);
            Defs::UpgradeItem item;
            if (ReadAttribute(child, NAME_TYPE, text, ATTRIBUTE_REQUIRED))
                item.m_eType = ZrParseEnvironmentUpgradeType(text);
            else
                success = false;
            u32 version = 0;
            success = ReadNumber(child, NAME_NUMBER, version, applicable ? ATTRIBUTE_REQUIRED : ATTRIBUTE_OPTIONAL) &&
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
    if (ReadAttribute(node, NAME_LOCATION, text, ATTRIBUTE_REQUIRED))
        unlock.m_uLocationCategory = ZrTrainingExercisesDataTypes::ParseLocationCategory(text);
    else
        success = false;
    ReadStringAttribute(node, NAME_CATEGORY_TEXT_SETTING, unlock.m_strCategoryTextSetting,
                        ATTRIBUTE_OPTIONAL);
    ReadPopUp(node, unlock.m_bPopUp);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, NAME_EXERCISE)) {
            ZR_LOG_WARNING("%s", "Only expecting an <Exercise> node.");
            success = false;
            continue;
        }
        u32 type = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE;
        if (ReadAttribute(child, NAME_TYPE, text, ATTRIBUTE_REQUIRED))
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
    if (ReadAttribute(node, NAME_TYPE, text, ATTRIBUTE_REQUIRED))
        vice = ParseViceWord(text);
    else
        success = false;
    std::vector<Defs::PunishmentStep> steps;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, NAME_PUNISHMENT_INDEX)) {
            ZR_LOG_WARNING("%s", "Unrecognized node type.");
            success = false;
            continue;
        }
        Defs::PunishmentStep step;
        u32 number = 0;
        success = ReadNumber(child, NAME_NUMBER, number, ATTRIBUTE_REQUIRED) && success;
        step.m_uNumber = u8(number);
        for (u32 j = 0; j < child->GetChildCount(); ++j) {
            const ZrXmlNode* grandChild = child->GetChild(j);
            if (!IsNamed(grandChild, NAME_EXERCISES_APPLICABLE)) {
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
