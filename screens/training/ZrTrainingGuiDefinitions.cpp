// ZrTrainingGuiDefinitions: the reader of the training locations' GUI definitions files and the queries on what it
// read.
#include "screens/training/ZrTrainingGuiDefinitions.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <algorithm>

const char* const ZrTrainingGuiDefinitions::AREA_KEYS[AREA_KEY_COUNT] = {
    "Movie",         "CubeMesh",     "SelectionMesh",  "Highlight",     "CubeMeshName",   "SelectionMeshName",
    "HighlightMeshName", "TipsMeshName", "TipsMovie", "TipsMovieRight", "TipsMovieDown", "TipsMovieDownRight"};

namespace
{
constexpr u32 REQUIRED_AREA_KEYS = 9;

struct TextValue
{
    const char16_t* m_pText;
    u32 m_uValue;
};

const TextValue GROUP_TEXTS[] = {
    {u"GROUP_SUPER_TECHINCAL", 1}, {u"GROUP_SUPER_PHYSICAL", 2}, {u"GROUP_SUPER_TACTICAL", 3}};
const TextValue ALLOWED_TEXTS[] = {{u"ALL", 0}, {u"NOT_GOALKEEPER", 1}, {u"GOALKEEPER_ONLY", 2}};
const TextValue AREA_TEXTS[] = {{u"AREA_1X1", 0}, {u"AREA_1X1DIV", 1}, {u"AREA_1X2", 2}, {u"AREA_2X1", 3},
                                {u"AREA_2X3", 4}, {u"AREA_4X3", 5},    {u"AREA_SUPER", 6}};
const TextValue COLUMN_TEXTS[] = {
    {u"COLUMN_SPEED", 19},        {u"COLUMN_STAMINA", 20},    {u"COLUMN_AERIAL_ABILITY", 21},
    {u"COLUMN_STRENGTH", 22},     {u"COLUMN_INTEGRITY", 23},  {u"COLUMN_HANDLING", 24},
    {u"COLUMN_FINISHING", 25},    {u"COLUMN_FREE_KICKS", 26}, {u"COLUMN_PASSING", 27},
    {u"COLUMN_MARKING", 28},      {u"COLUMN_DRIBBLING", 29},  {u"COLUMN_POSITIONING", 30},
    {u"COLUMN_CREATIVITY", 31},   {u"COLUMN_LEADERSHIP", 32}, {u"COLUMN_DETERMINATION", 33},
    {u"COLUMN_TEAM_WORK", 34}};
const TextValue SKILL_LEVEL_TEXTS[] = {
    {u"SKILL_LOW", 0}, {u"SKILL_MEDIUM", 1}, {u"SKILL_HIGH", 2}, {u"SKILL_SUPER", 3}};

// Columns 19 to 34 to their statistic.
const u32 COLUMN_STATS[16] = {1, 2, 4, 0, 3, 10, 9, 5, 7, 8, 6, 11, 12, 13, 14, 15};
constexpr u32 NO_STAT = 20;

template <size_t N> u32 MapText(const TextValue (&table)[N], const ZrStringBase16& text, u32 otherwise)
{
    const ZrString16 own(text);
    for (const TextValue& row : table)
        if (own == row.m_pText)
            return row.m_uValue;
    return otherwise;
}

bool IsNamed(const ZrXmlNode* node, const char16_t* name)
{
    return node->GetName() == name;
}

// The attribute, cut at the text bound with one line.
bool ReadText(const ZrXmlNode* node, const char16_t* name, ZrString16& out)
{
    if (!node->GetAttribute(name, out))
        return false;
    if (out.Length() > ZrTrainingGuiDefinitions::MAX_TEXT_UNITS) {
        ZR_LOG_WARNING("ZrTrainingGuiDefinitions: an attribute longer than %u units is cut\n",
                       ZrTrainingGuiDefinitions::MAX_TEXT_UNITS);
        out = ZrString16(out.CStr(), ZrTrainingGuiDefinitions::MAX_TEXT_UNITS);
    }
    return true;
}

// The text of a string setting (either width), empty with the settings' warning for an unknown key.
ZrString16 TextSetting(const ZrStringBase16& key)
{
    const ZrString8 name = ZrNarrow(key);
    const u32 type = ZrSettings::GetType(name.CStr());
    if (type == ZrSettings::TYPE_ASCII) {
        ZrStringBase8 view;
        if (!ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
            return ZrString16();
        ZrString16 wide;
        wide.FromString8(view);
        return wide;
    }
    if (type != ZrSettings::TYPE_UCS2 && type != ZrSettings::TYPE_NONE) {
        ZR_LOG_WARNING("ZrTrainingGuiDefinitions: the setting %s is no text\n", name.CStr());
        return ZrString16();
    }
    ZrStringBase16 view;
    if (!ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return ZrString16();
    return ZrString16(view);
}

u32 UintSetting(const ZrStringBase16& key)
{
    u32 value = 0;
    ZrSettings::GetValue32(ZrNarrow(key).CStr(), ZrSettings::RIGHTS_MASK, &value);
    return value;
}

void LogInvalidNode(const ZrXmlNode* node)
{
    ZR_LOG_ERROR("invalid node name %s \n", ZrNarrow(node->GetName()).CStr());
}

void ReadSkill(const ZrXmlNode* node, ZrTrainingGuiSkill& skill)
{
    ZrString16 name;
    ZrString16 type;
    if (!ReadText(node, u"name", name) || !ReadText(node, u"type", type)) {
        ZR_LOG_WARNING("%s", "skill attribute not found!\n");
        return;
    }
    skill.m_uColumn = ZrTrainingGuiDefinitions::ParseSkillColumn(name);
    skill.m_uSkillLevel = ZrTrainingGuiDefinitions::ParseSkillLevel(type);
}

void ReadEffect(const ZrXmlNode* node, ZrTrainingGuiSkill& skill)
{
    ZrString16 name;
    if (!ReadText(node, u"name", name))
        return;
    ZrString16 text = TextSetting(name);
    if (text.IsEmpty())
        return;
    skill.m_bIsEffect = true;
    skill.m_strText = std::move(text);
}

// Fields not read before a stop keep the record's defaults (no type, no level, area 0, empty texts).
void ReadExercise(const ZrXmlNode* node, ZrTrainingGuiExercise& exercise)
{
    ZrString16 text;
    if (!ReadText(node, u"name", text)) {
        ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
        return;
    }
    exercise.m_strName = TextSetting(text);
    if (ReadText(node, u"short_name", text))
        exercise.m_strShortName = TextSetting(text);
    if (ReadText(node, u"description", text))
        exercise.m_strDescription = text;
    if (!ReadText(node, u"type", text)) {
        ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
        return;
    }
    exercise.m_uType = ZrTrainingExercisesDataTypes::ParseExerciseType(text);
    if (!ReadText(node, u"level", text)) {
        ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
        return;
    }
    exercise.m_uLevel = ZrTrainingExercisesDataTypes::ParseExerciseLevel(text);
    if (!ReadText(node, u"AllowedPlayers", text)) {
        ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
        return;
    }
    exercise.m_uAllowedPlayers = ZrTrainingGuiDefinitions::ParseAllowedPlayers(text);
    if (!ReadText(node, u"area", text)) {
        ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
        return;
    }
    exercise.m_uArea = ZrTrainingGuiDefinitions::ParseArea(text);
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        const bool skill = IsNamed(child, u"skill");
        if (!skill && !IsNamed(child, u"effect")) {
            LogInvalidNode(child);
            return;
        }
        if (exercise.m_kSkills.size() >= ZrTrainingGuiDefinitions::MAX_SKILLS) {
            ZR_LOG_WARNING("ZrTrainingGuiDefinitions: more than %u skills in an exercise, the rest is cut\n",
                           ZrTrainingGuiDefinitions::MAX_SKILLS);
            return;
        }
        ZrTrainingGuiSkill record;
        if (skill)
            ReadSkill(child, record);
        else
            ReadEffect(child, record);
        exercise.m_kSkills.push_back(std::move(record));
    }
}

void ReadCategory(const ZrXmlNode* node, ZrTrainingGuiCategory& category)
{
    ZrString16 text;
    if (!ReadText(node, u"name", text)) {
        ZR_LOG_WARNING("%s", "category attribute not found!\n");
        return;
    }
    category.m_strName = TextSetting(text);
    if (!ReadText(node, u"icon", text)) {
        ZR_LOG_WARNING("%s", "category attribute not found!\n");
        return;
    }
    category.m_uIcon = UintSetting(text);
    if (ReadText(node, u"hint", text))
        category.m_strHint = ZrNarrow(text);
    ZrString16 group;
    ReadText(node, u"group", group);
    category.m_uGroup = ZrTrainingGuiDefinitions::ParseGroup(group);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsNamed(child, u"exercise")) {
            LogInvalidNode(child);
            return;
        }
        if (category.m_kExercises.size() >= ZrTrainingGuiDefinitions::MAX_EXERCISES) {
            ZR_LOG_WARNING("ZrTrainingGuiDefinitions: more than %u exercises in a category, the rest is cut\n",
                           ZrTrainingGuiDefinitions::MAX_EXERCISES);
            return;
        }
        ZrTrainingGuiExercise exercise;
        ReadExercise(child, exercise);
        category.m_kExercises.push_back(std::move(exercise));
    }
}

// Reads into the running record of its DataDefinition element: what a stop leaves unread keeps the previous
// definition's values.
void ReadAreaDefinition(const ZrXmlNode* node, u32& area, ZrTrainingGuiDefinitions::AreaStrings& strings)
{
    ZrString16 text;
    if (ReadText(node, u"type", text))
        area = ZrTrainingGuiDefinitions::ParseArea(text);
    u32 key = 0;
    for (; key < REQUIRED_AREA_KEYS; ++key) {
        const ZrString16 name = ZrString16().FromUtf8(ZrTrainingGuiDefinitions::AREA_KEYS[key]);
        if (!ReadText(node, name.CStr(), text)) {
            ZR_LOG_WARNING("%s", "exercise attribute not found!\n");
            break;
        }
        strings[ZrTrainingGuiDefinitions::AREA_KEYS[key]] = text;
    }
    if (key < REQUIRED_AREA_KEYS)
        return;
    for (; key < ZrTrainingGuiDefinitions::AREA_KEY_COUNT; ++key) {
        const ZrString16 name = ZrString16().FromUtf8(ZrTrainingGuiDefinitions::AREA_KEYS[key]);
        if (!ReadText(node, name.CStr(), text))
            text = ZrString16();
        strings[ZrTrainingGuiDefinitions::AREA_KEYS[key]] = text;
    }
}

void ReadDataDefinition(const ZrXmlNode* node, ZrTrainingGuiDefinitions& definitions)
{
    u32 area = 0;
    ZrTrainingGuiDefinitions::AreaStrings strings;
    for (u32 k = 0; k < ZrTrainingGuiDefinitions::AREA_KEY_COUNT; ++k)
        strings[ZrTrainingGuiDefinitions::AREA_KEYS[k]] = ZrString16();
    u32 read = 0;
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        if (++read > ZrTrainingGuiDefinitions::MAX_AREA_DEFINITIONS) {
            ZR_LOG_WARNING("ZrTrainingGuiDefinitions: more than %u area definitions, the rest is cut\n",
                           ZrTrainingGuiDefinitions::MAX_AREA_DEFINITIONS);
            return;
        }
        ReadAreaDefinition(node->GetChild(i), area, strings);
        // Visited last to first: the earlier definition of an area replaces the later.
        definitions.m_kAreas[area] = strings;
    }
}
} // namespace

bool ZrTrainingGuiDefinitions::Load(const ZrPath& path, ZrTrainingGuiDefinitions& definitions)
{
    definitions.m_kCategories.clear();
    definitions.m_kAreas.clear();
    const ZrString8 name = ZrNarrow(path.ToString16());
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        const char* error = documents ? ZrXmlDocManager::GetLastFormatError() : "no XML document manager";
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(),
                     error && *error ? error : "the document could not be read");
        return false;
    }
    return LoadRoot(root.Get(), name.CStr(), definitions);
}

bool ZrTrainingGuiDefinitions::LoadIntoMenu(const ZrPath& path, Menu& menu)
{
    ZrTrainingGuiDefinitions read;
    const bool result = Load(path, read);
    for (ZrTrainingGuiCategory& category : read.m_kCategories) {
        menu.FillCategoryFlags(category);
        menu.AddCategory(category);
    }
    // Visited last to first: the earlier definition of an area is handed over last.
    for (const auto& area : read.m_kAreas)
        menu.AddAreaDefinition(area.first, area.second);
    return result;
}

bool ZrTrainingGuiDefinitions::LoadRoot(const ZrXmlNode* root, const char* path, ZrTrainingGuiDefinitions& definitions)
{
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", path ? path : "", "no document");
        return false;
    }
    if (!IsNamed(root, u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config/>\n", ZrNarrow(root->GetName()).CStr());
        return false;
    }
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = root->GetChild(i);
        if (IsNamed(child, u"category")) {
            if (definitions.m_kCategories.size() >= MAX_CATEGORIES) {
                ZR_LOG_WARNING("ZrTrainingGuiDefinitions: more than %u categories, the rest is cut\n", MAX_CATEGORIES);
                continue;
            }
            ZrTrainingGuiCategory category;
            ReadCategory(child, category);
            definitions.m_kCategories.push_back(std::move(category));
        } else if (IsNamed(child, u"DataDefinition")) {
            ReadDataDefinition(child, definitions);
        } else {
            LogInvalidNode(child);
            return false;
        }
    }
    return true;
}

bool ZrTrainingGuiDefinitions::FindExercise(const std::vector<ZrTrainingGuiCategory>& categories, u32 type, u32 level,
                                            ZrTrainingGuiExercise& out)
{
    for (const ZrTrainingGuiCategory& category : categories)
        for (const ZrTrainingGuiExercise& exercise : category.m_kExercises)
            if (exercise.m_uType == type && exercise.m_uLevel == level) {
                out = exercise;
                return true;
            }
    return false;
}

i32 ZrTrainingGuiDefinitions::FindCategoryIndex(const std::vector<ZrTrainingGuiCategory>& categories,
                                                const ZrTrainingGuiExercise& exercise)
{
    for (size_t i = 0; i < categories.size(); ++i)
        for (const ZrTrainingGuiExercise& own : categories[i].m_kExercises)
            if (own.m_uType == exercise.m_uType && own.m_uLevel == exercise.m_uLevel)
                return static_cast<i32>(i);
    return -1;
}

bool ZrTrainingGuiDefinitions::FindTypeByLevel(const std::vector<ZrTrainingGuiCategory>& categories,
                                               u32 categoryIndex, u32 level, u32& outType)
{
    if (categoryIndex >= categories.size())
        return false;
    for (const ZrTrainingGuiExercise& exercise : categories[categoryIndex].m_kExercises)
        if (exercise.m_uLevel == level) {
            outType = exercise.m_uType;
            return true;
        }
    return false;
}

bool ZrTrainingGuiDefinitions::GetAreaString(const ZrTrainingGuiDefinitions& definitions, u32 area, const char* key,
                                             ZrString16& out)
{
    out = ZrString16();
    const auto found = definitions.m_kAreas.find(area);
    if (found == definitions.m_kAreas.end() || !key)
        return false;
    const auto string = found->second.find(key);
    if (string == found->second.end())
        return false;
    out = string->second;
    return true;
}

u32 ZrTrainingGuiDefinitions::SkillColumnToStatIndex(u32 column)
{
    return column >= 19 && column <= 34 ? COLUMN_STATS[column - 19] : NO_STAT;
}

u32 ZrTrainingGuiDefinitions::ParseGroup(const ZrStringBase16& text)
{
    return MapText(GROUP_TEXTS, text, GROUP_NONE);
}

u32 ZrTrainingGuiDefinitions::ParseAllowedPlayers(const ZrStringBase16& text)
{
    return MapText(ALLOWED_TEXTS, text, ALLOWED_ALL);
}

u32 ZrTrainingGuiDefinitions::ParseArea(const ZrStringBase16& text)
{
    return MapText(AREA_TEXTS, text, AREA_1X1);
}

u32 ZrTrainingGuiDefinitions::ParseSkillColumn(const ZrStringBase16& text)
{
    return MapText(COLUMN_TEXTS, text, 0);
}

u32 ZrTrainingGuiDefinitions::ParseSkillLevel(const ZrStringBase16& text)
{
    return MapText(SKILL_LEVEL_TEXTS, text, SKILL_LOW);
}
