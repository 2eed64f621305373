// ZrEnvironmentUpgradeDefinitions: the records of the upgrade definitions file (the pieces of the grounds and their
// versions, the levels of each upgrade branch, the punishment steps of each vice), their lookups, and the reader
// that fills them. The file is outside input: list lengths are bounded and numbers keep their low 8 bits.
#pragma once

#include "career/upgrades/ZrEnvironmentUpgradeType.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"

#include <map>
#include <vector>

class ZrEnvironmentUpgradeDefinitions
{
public:
    // Longest list an element may fill; the rest is logged and skipped. Levels and versions are 8-bit anyway.
    static constexpr u32 MAX_LIST_LENGTH = 256;

    struct VersionDefinition
    {
        u8 m_uNumber = 0;
        ZrString8 m_strSceneInstance;
        bool m_bIsActive = false;
        ZrString8 m_strTexts[5];
        i32 m_iIcon = 0;
    };

    struct UpgradeDefinition
    {
        u32 m_eType = ENVIRONMENT_UPGRADE_TYPE_NONE;
        ZrString8 m_strObjectName;
        ZrString8 m_strName;
        ZrString8 m_strDescription;
        u32 m_uNavMeshFlag = 0;
        std::map<u8, VersionDefinition> m_kVersions; // by number, ascending
    };

    struct ActivityUnlock
    {
        ZrString8 m_strActivityName;
        ZrString8 m_strBuildingName;
        ZrString8 m_strBuildingTextSetting;
        bool m_bPopUp = true;
    };

    struct ExerciseUnlock
    {
        u32 m_uLocationCategory = 0;
        ZrString8 m_strCategoryTextSetting;
        std::vector<u32> m_kExerciseTypes;
        bool m_bPopUp = true;
    };

    struct UpgradeItem
    {
        u32 m_eType = ENVIRONMENT_UPGRADE_TYPE_NONE;
        u8 m_uVersionNumber = 0; // 0: the version after the current one
        bool m_bPopUp = true;
    };

    struct LevelDefinition
    {
        u8 m_uNumber = 0;
        u8 m_uScoreValue = 0;
        std::vector<ActivityUnlock> m_kActivityUnlocks;
        std::vector<ExerciseUnlock> m_kExerciseUnlocks;
        std::vector<UpgradeItem> m_kUpgradeItems;
        std::vector<UpgradeItem> m_kUpgradeChoices;
    };

    struct PunishmentStep
    {
        u8 m_uNumber = 0;
        std::vector<ExerciseUnlock> m_kExerciseUnlocks;
    };

    // Forgets everything, then reads one file or folder; false when any element failed (what was read stays).
    bool Load(const ZrPath& path);
    void Clear();

    const UpgradeDefinition* FindUpgrade(u32 type) const;
    // The upgrade whose object name has this label value.
    const UpgradeDefinition* FindUpgradeByObject(u32 objectLabel) const;
    // Logs "There is no version definition!" when absent.
    const VersionDefinition* FindVersion(const UpgradeDefinition& upgrade, u8 number) const;
    // The lowest-numbered version; logs "There are no versions." when the upgrade has none.
    const VersionDefinition* FindFirstVersion(const UpgradeDefinition& upgrade) const;
    const UpgradeDefinition* FindUpgradeOfVersion(const VersionDefinition* version) const;
    const VersionDefinition* FindVersionBySceneInstance(const ZrStringBase8& sceneInstance) const;
    // None for INVALID_BRANCH, level 0 or a level past the branch's list; else entry level - 1.
    const LevelDefinition* FindLevelDefinition(u32 branch, u8 level) const;
    const std::vector<PunishmentStep>* FindPunishmentSteps(u32 vice) const;

    std::map<u32, UpgradeDefinition> m_kUpgrades;
    std::map<u32, std::vector<LevelDefinition>> m_kBranchLevels;
    std::map<u32, std::vector<PunishmentStep>> m_kPunishmentSteps;
};

// Built on the stack over the three tables, loads one file or folder and is dropped.
class ZrEnvironmentUpgradeDefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrEnvironmentUpgradeDefinitionsLoader(ZrEnvironmentUpgradeDefinitions& tables) : m_kTables(tables) {}
    bool ParseNode(ZrXmlNode* node) override;

    // Leading decimal digits, saturated; 0 without any.
    static u32 ParseUnsigned(const ZrStringBase16& text);
    // True unless the text is "false" in any letter case.
    static bool ParsePopUp(const ZrStringBase16& text);

private:
    bool ParseUpgrade(const ZrXmlNode* node);
    bool ParseBranch(const ZrXmlNode* node);
    bool ParseLevel(const ZrXmlNode* node, ZrEnvironmentUpgradeDefinitions::LevelDefinition& level);
    bool ParseExerciseUnlock(const ZrXmlNode* node, ZrEnvironmentUpgradeDefinitions::ExerciseUnlock& unlock);
    bool ParseVice(const ZrXmlNode* node);
    // Optional 8-bit text stored from 16-bit units; a default when absent.
    void ReadText(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out);
    bool ReadNumber(const ZrXmlNode* node, const ZrStringBase16& name, u32& out, u32 requirement);
    bool ReadPopUp(const ZrXmlNode* node, bool& out);

    ZrEnvironmentUpgradeDefinitions& m_kTables;
};
