// ZrSimulationConfig: the simulation tuning file's data: skill weights per playing role and supporter criterion, the
// kit pattern fractions and the armband and scrimmage vest colours that ratings and kit generation read.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

class ZrXmlNode;

class ZrSimulationConfig
{
public:
    enum Criterion : u32
    {
        CRITERION_DEFAULT = 0,
        CRITERION_HARDCORE = 1,
        CRITERION_FAMILY = 2,
        CRITERION_TRIBUNE = 3,
    };

    static constexpr u32 ROLE_COUNT = 12;
    static constexpr u32 CRITERION_COUNT = 4;
    static constexpr u32 SKILL_COUNT = 16;
    static constexpr u32 KIT_PATTERN_COUNT = 41;
    static constexpr u32 COLOR_COUNT = 4;
    // Answered by GetRoleId for a position code that belongs to no role.
    static constexpr i32 NO_ROLE = -1;

    // Sixteen weights by skill id; a loaded set sums to one.
    struct WeightSet
    {
        f32 m_afWeights[SKILL_COUNT];
        u32 m_bInitialized;

        // 0 for a skill index outside 0..15.
        f32 Get(u32 skill) const { return skill < SKILL_COUNT ? m_afWeights[skill] : 0.0f; }
    };

    // The single instance the data module creates; null before and after.
    static ZrSimulationConfig* Instance() { return s_pInstance; }
    static void CreateInstance();
    static void DestroyInstance();

    ZrSimulationConfig();
    virtual ~ZrSimulationConfig() = default;
    ZrSimulationConfig(const ZrSimulationConfig&) = delete;
    ZrSimulationConfig& operator=(const ZrSimulationConfig&) = delete;

    // Reads the file the path setting names; on any fault logs the fault, then "Unable to load simulation
    // configuration\n", and keeps what was read before it.
    virtual bool Load();
    // What Load does once the document is read (without the closing line).
    bool LoadRoot(const ZrXmlNode* root);

    //--- accessors; every index is bounded, so a 4-bit or 8-bit index from a file never reads past a table
    // The weights of the role a position code belongs to; all zero for a code without a role.
    const WeightSet& GetRoleWeights(u32 positionCode) const;
    // By role id 0..11; all zero outside.
    const WeightSet& GetRoleSet(u32 roleId) const;
    // By criterion 0..3; all zero outside (criterion 0 is always zero).
    const WeightSet& GetCriterionWeights(u32 criterion) const;
    // The share of the first kit colour under pattern 0..40; 0 for any other pattern.
    f32 GetKitFraction(u32 pattern) const;
    // Colours (red, green, blue) 0..3; white for any other index.
    ZrVec3 GetArmbandColor(u32 index) const;
    ZrVec3 GetScrimmageVestColor(u32 index) const;

    //--- names of the file
    // The role id of a position code, NO_ROLE for none. The goalkeeper code 64 is role 0.
    static i32 GetRoleId(u32 positionCode);
    static const char16_t* GetRoleName(u32 roleId);
    static const char16_t* GetSkillName(u32 skill);
    static const char16_t* GetCriterionName(u32 criterion);

    // Set to 1 by the application just before Load.
    u32 m_uLoaded = 0;

private:
    enum EListKind : u32
    {
        LIST_ROLES,
        LIST_CRITERIA,
    };

    bool ReadWeightSetList(const ZrXmlNode* section, EListKind kind);
    bool ReadSkills(const ZrXmlNode* node, WeightSet* set);
    bool ReadKitPatterns(const ZrXmlNode* section);
    bool ReadColors(const ZrXmlNode* section, const char16_t* element, ZrVec3* colors);

    WeightSet m_akRoles[ROLE_COUNT];
    WeightSet m_akCriteria[CRITERION_COUNT];
    f32 m_afKitFractions[KIT_PATTERN_COUNT];
    ZrVec3 m_akArmbandColors[COLOR_COUNT];
    ZrVec3 m_akScrimmageVestColors[COLOR_COUNT];

    static ZrSimulationConfig* s_pInstance;
};
