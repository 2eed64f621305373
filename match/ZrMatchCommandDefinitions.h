// ZrMatchCommandDefinitions: the commands the user can give players in a match, read from the "MatchCommandList"
// elements of the "GameplaySpecs" files of "Scripts/Match": one definition per command name (the first wins), with
// its group, callback, presentation, time-bar cost, conditions, target requirements and overrides.
//
// Index: arrow types, one definition, the table, its loader.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ZrXmlNode;

//-----------------------------------------------------------------------------
// arrow types
//-----------------------------------------------------------------------------
struct ZrMatchCommandTypes
{
    enum ArrowType : u32
    {
        ARROW_NONE = 0,
        ARROW_RUN = 1,
        ARROW_MARK = 2,
        ARROW_PASS = 3,
    };
    // "RUN", "MARK" and "PASS" exactly; any other text is ARROW_NONE.
    static ArrowType FromText(const ZrStringBase8& text);
};

//-----------------------------------------------------------------------------
// one definition
//-----------------------------------------------------------------------------
class ZrMatchCommandDefinition
{
public:
    struct Visible
    {
        ZrString8 m_strText;
        ZrString8 m_strIcon;
        ZrMatchCommandTypes::ArrowType m_eArrowType = ZrMatchCommandTypes::ARROW_NONE;
        ZrMatchCommandTypes::ArrowType m_ePerformArrowType = ZrMatchCommandTypes::ARROW_NONE;
    };
    using Condition = std::pair<ZrString8, bool>;
    // Kinds of an override.
    static constexpr u32 OVERRIDE_GROUP = 0;
    static constexpr u32 OVERRIDE_COMMAND = 1;

    virtual ~ZrMatchCommandDefinition() = default;

    void SetName(ZrLabel8 name) { m_kName = name; }
    void SetGroupName(ZrLabel8 group) { m_kGroupName = group; }
    void SetTimebar(f32 timebar) { m_fTimebar = timebar; }
    // The label of the word; an empty text adds the empty label.
    void AddRequirement(const ZrStringBase8& requirement);
    // An existing label keeps its first kind.
    void AddOverride(ZrLabel8 label, bool isGroup);

    const ZrString8& GetCallbackFunction() const { return m_strCallback; }
    f32 GetTimebar() const { return m_fTimebar; }
    const std::vector<Condition>& GetConditions() const { return m_aConditions; }
    // The expected result of the first condition of that function; false when none.
    bool GetConditionReturn(const ZrStringBase8& function) const;
    bool HasRequirement(ZrLabel8 label) const { return m_kRequirements.count(label.m_uValue) != 0; }
    bool HasRequirements() const { return !m_kRequirements.empty(); }
    // False for null; true when the other's group is overridden as a group, or its name as a command.
    bool Overrides(const ZrMatchCommandDefinition* other) const;

    ZrLabel8 m_kName;
    ZrLabel8 m_kGroupName;
    ZrString8 m_strCallback;
    Visible m_kVisible;
    f32 m_fTimebar = 0.0f;
    std::vector<Condition> m_aConditions;
    std::unordered_set<u32> m_kRequirements;
    std::unordered_map<u32, u32> m_kOverrides;
    // The name's text, for messages and the commands' lookups by text.
    ZrString8 m_strName;
};

//-----------------------------------------------------------------------------
// the table
//-----------------------------------------------------------------------------
class ZrMatchCommandDefinitions
{
public:
    // A table holds at most this many commands; a command at most this many conditions and overrides, and texts
    // at most this many characters. Beyond them the command is refused with one line.
    static constexpr u32 MAX_COMMANDS = 512;
    static constexpr u32 MAX_CHILDREN = 64;
    static constexpr u32 MAX_TEXT = 128;

    // The six requirement words.
    static const char* const REQUIREMENTS[6];
    static bool IsRequirementWord(const ZrStringBase8& word);
    // A callback names a script function: letters, digits and underscores, not starting with a digit.
    static bool IsFunctionName(const ZrStringBase8& text);

    // Created and destroyed by the game application; null outside.
    static ZrMatchCommandDefinitions* Instance() { return s_pInstance; }
    static ZrMatchCommandDefinitions* CreateInstance();
    static void DestroyInstance();
    // Creates the table when there is none and loads the folder of the path setting once; true when it exists.
    static bool LoadDefault();

    // One file, or every "*.xml" file of a folder; what fails is logged and left out.
    bool Load(const ZrPath& path);
    // A copy under its name unless that name is present (then nothing, silently); false when the table is full.
    bool Add(const ZrMatchCommandDefinition& definition);
    const ZrMatchCommandDefinition* Find(ZrLabel8 name) const;
    u32 GetCount() const { return u32(m_akDefinitions.size()); }
    // In load order.
    const ZrMatchCommandDefinition& GetAt(u32 index) const { return m_akDefinitions[index]; }

private:
    static ZrMatchCommandDefinitions* s_pInstance;
    std::vector<ZrMatchCommandDefinition> m_akDefinitions;
    std::unordered_map<u32, u32> m_kIndex;
};

//-----------------------------------------------------------------------------
// the loader
//-----------------------------------------------------------------------------
class ZrMatchCommandDefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    // The element and attribute names of the list, compared exactly.
    static const ZrConstString16 s_strMatchCommandList;
    static const ZrConstString16 s_strMatchCommand;
    static const ZrConstString16 s_strName;
    static const ZrConstString16 s_strGroupName;
    static const ZrConstString16 s_strCondition;
    static const ZrConstString16 s_strFunction;
    static const ZrConstString16 s_strReturn;
    static const ZrConstString16 s_strCost;
    static const ZrConstString16 s_strTimebar;
    static const ZrConstString16 s_strCallback;
    static const ZrConstString16 s_strVisible;
    static const ZrConstString16 s_strText;
    static const ZrConstString16 s_strIcon;
    static const ZrConstString16 s_strArrowType;
    static const ZrConstString16 s_strPerformArrowType;
    static const ZrConstString16 s_strCallbackInfo;
    static const ZrConstString16 s_strRequirement;
    static const ZrConstString16 s_strOverride;
    static const ZrConstString16 s_strCommandGroup;
    static const ZrConstString16 s_strCommand;

    explicit ZrMatchCommandDefinitionsLoader(ZrMatchCommandDefinitions* table) : m_pTable(table) {}
    bool ParseNode(ZrXmlNode* node) override;

private:
    bool ParseList(const ZrXmlNode* node);
    bool ParseCommand(const ZrXmlNode* node, ZrMatchCommandDefinition& definition);
    // A text attribute within MAX_TEXT characters; a longer one is refused with one line.
    bool ReadText(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out, u32 requirement);

    ZrMatchCommandDefinitions* m_pTable;
};
