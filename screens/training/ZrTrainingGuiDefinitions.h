// ZrTrainingGuiDefinitions: what the training screens offer on one training location, read from its GUI definitions
// file: the categories of exercises (icon, group, the skills each exercise trains) and, per area shape, the meshes
// and movies that draw an exercise box. Names and icons in the file are keys of settings. The file is outside input:
// element counts and text lengths are bounded, and every record field has a value even when its element stopped.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <map>
#include <string>
#include <vector>

class ZrXmlNode;

struct ZrTrainingGuiSkill
{
    static constexpr u32 NO_COLUMN = 19;

    u32 m_uColumn = NO_COLUMN; // 19 for effects and for skill elements that failed
    bool m_bIsEffect = false;
    u32 m_uSkillLevel = 0;
    ZrString16 m_strText; // effects only
};

struct ZrTrainingGuiExercise
{
    ZrString16 m_strName;
    ZrString16 m_strShortName;
    ZrString16 m_strDescription;
    u32 m_uType = 59; // no type
    u32 m_uLevel = 4; // no level
    u32 m_uAllowedPlayers = 0;
    u8 m_auMenuFlags[2] = {0, 0}; // the 3D menu's
    u32 m_uArea = 0;
    std::vector<ZrTrainingGuiSkill> m_kSkills; // in reverse file order
};

struct ZrTrainingGuiCategory
{
    u8 m_auMenuFlags[2] = {1, 0}; // the 3D menu's; the reader sets the first
    u32 m_uGroup = 0;
    u32 m_uIcon = 0;
    ZrString16 m_strName;
    ZrString8 m_strHint;
    std::vector<ZrTrainingGuiExercise> m_kExercises; // in file order
};

class ZrTrainingGuiDefinitions
{
public:
    enum EGroup : u32
    {
        GROUP_NONE = 0,
        GROUP_SUPER_TECHNICAL = 1,
        GROUP_SUPER_PHYSICAL = 2,
        GROUP_SUPER_TACTICAL = 3,
    };
    enum EAllowedPlayers : u32
    {
        ALLOWED_ALL = 0,
        ALLOWED_NOT_GOALKEEPER = 1,
        ALLOWED_GOALKEEPER_ONLY = 2,
    };
    enum EArea : u32
    {
        AREA_1X1 = 0,
        AREA_1X1DIV = 1,
        AREA_1X2 = 2,
        AREA_2X1 = 3,
        AREA_2X3 = 4,
        AREA_4X3 = 5,
        AREA_SUPER = 6,
    };
    enum ESkillLevel : u32
    {
        SKILL_LOW = 0,
        SKILL_MEDIUM = 1,
        SKILL_HIGH = 2,
        SKILL_SUPER = 3,
    };

    // Bounds of one file; what lies beyond is cut with one line.
    static constexpr u32 MAX_CATEGORIES = 64;
    static constexpr u32 MAX_EXERCISES = 128;     // per category
    static constexpr u32 MAX_SKILLS = 16;         // per exercise
    static constexpr u32 MAX_AREA_DEFINITIONS = 32;
    static constexpr u32 MAX_TEXT_UNITS = 256;    // per attribute
    static constexpr u32 AREA_KEY_COUNT = 12;
    // The keys of an area definition, the nine required ones first in their reading order.
    static const char* const AREA_KEYS[AREA_KEY_COUNT];

    using AreaStrings = std::map<std::string, ZrString16>;

    // What the 3D training menu takes from a file: its two checks fill a category's flag bytes, then it keeps a copy.
    class Menu
    {
    public:
        virtual ~Menu() = default;
        virtual void FillCategoryFlags(ZrTrainingGuiCategory& category) = 0;
        virtual void AddCategory(const ZrTrainingGuiCategory& category) = 0;
        virtual void AddAreaDefinition(u32 area, const AreaStrings& strings) = 0;
    };

    std::vector<ZrTrainingGuiCategory> m_kCategories; // in reverse file order
    std::map<u32, AreaStrings> m_kAreas;

    // Clears definitions, then fills them from the file; false with one line for an unreadable file, a root other
    // than "config" or an unknown element under it (what was read before stays).
    static bool Load(const ZrPath& path, ZrTrainingGuiDefinitions& definitions);
    // Reads the same file for the menu: each category and area definition in the order the reader visits them
    // (last to first); the result and what a failure keeps are Load's.
    static bool LoadIntoMenu(const ZrPath& path, Menu& menu);
    // The same from a parsed root; path only names the file in messages.
    static bool LoadRoot(const ZrXmlNode* root, const char* path, ZrTrainingGuiDefinitions& definitions);

    // The first exercise, categories and exercises in list order, of that type and level.
    static bool FindExercise(const std::vector<ZrTrainingGuiCategory>& categories, u32 type, u32 level,
                             ZrTrainingGuiExercise& out);
    // The first category holding an exercise of the exercise's type and level, or -1.
    static i32 FindCategoryIndex(const std::vector<ZrTrainingGuiCategory>& categories,
                                 const ZrTrainingGuiExercise& exercise);
    // The type of the category's first exercise of that level; false for an index past the list, an empty category
    // or no such exercise.
    static bool FindTypeByLevel(const std::vector<ZrTrainingGuiCategory>& categories, u32 categoryIndex, u32 level,
                                u32& outType);
    // Empties out, then copies the area's string under the key; false when the area or the key is missing.
    static bool GetAreaString(const ZrTrainingGuiDefinitions& definitions, u32 area, const char* key,
                              ZrString16& out);
    // The player statistic a skill column trains; 20 for a column that is no trained skill.
    static u32 SkillColumnToStatIndex(u32 column);

    // The attribute tables' texts to values (exact texts; the values of any other text are the tables' own).
    static u32 ParseGroup(const ZrStringBase16& text);          // 0 otherwise
    static u32 ParseAllowedPlayers(const ZrStringBase16& text); // 0 otherwise
    static u32 ParseArea(const ZrStringBase16& text);           // 0 otherwise
    static u32 ParseSkillColumn(const ZrStringBase16& text);    // 0 otherwise
    static u32 ParseSkillLevel(const ZrStringBase16& text);     // 0 otherwise
};
