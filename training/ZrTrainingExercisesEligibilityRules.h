// ZrTrainingExercisesEligibilityRules: per exercise type and role, how many persons the role takes and which players
// may take it (levels, player lines, energy, injury, body parts involved), and at which levels injured players may
// train; read from the eligibility file, whose elements are checked and bounded as outside input.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <map>
#include <unordered_map>
#include <vector>

class ZrPlayerData;
class ZrRttiVirtualClass;

class ZrTrainingExercisesEligibilityRules : public ZrRttiVirtualObject
{
public:
    // A file's role entries per type and role, and every list, are cut at this many with one line.
    static constexpr u32 MAX_ENTRIES = 4096;

    // One rule entry of a role; a role may have several, each with its own levels.
    class EligibilityRules : public ZrRttiVirtualObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Empty: every level.
        std::vector<u32> m_kLevels;
        // 0 goalkeeper, 1 back, 2 midfield, 3 forward.
        std::vector<u32> m_kPlayerLines;
        u8 m_uMinPersons = 0;
        u8 m_uMaxPersons = 0;
        f32 m_fMinEnergy = 0.0f;
        bool m_bInjuryRequired = false;
        // ZrTrainingExerciseData::InjuryBodyPart bits.
        u32 m_uBodyParts = 0;

        bool AppliesAtLevel(u32 level) const;
    };

    ZrTrainingExercisesEligibilityRules() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Sums over the role's entries that apply at the level; 0 for a type or role without rules.
    u32 CalculateMinNumPersons(u32 type, u32 level, ZrLabel8 role) const;
    u32 CalculateMaxNumPersons(u32 type, u32 level, ZrLabel8 role) const;
    // The first entry, in file order, that applies at the level and lists the line (value AND 3) of one of the player's
    // four role slots (a slot of 0 is skipped); null when none does.
    const EligibilityRules* FindRulesForPlayer(u32 type, u32 level, ZrLabel8 role, const u32 (&roleSlots)[4]) const;
    const EligibilityRules* FindRulesForPlayer(u32 type, u32 level, ZrLabel8 role, const ZrPlayerData& player) const;
    // The level is in the list for an involved (or not involved) injured body part.
    bool IsLevelAllowedForInjured(bool involved, u32 level) const;

    // False, with one line, once the type's role already holds MAX_ENTRIES entries.
    bool AddRule(u32 type, ZrLabel8 role, const EligibilityRules& rule);
    // False, with one line, once the list holds MAX_ENTRIES levels.
    bool AddInjuredLevel(bool involved, u32 level);
    const std::vector<u32>& GetInjuredLevels(bool involved) const { return m_kInjuredLevels[involved ? 0 : 1]; }
    void SetInjuredLevels(bool involved, const std::vector<u32>& levels);
    u32 GetRuleCount(u32 type, ZrLabel8 role) const;
    u32 GetTypeCount() const { return u32(m_kRules.size()); }
    void Clear();

    // Adds what the file holds to the rules; false when the file or one of its elements failed (each logged). What was
    // read before a failure stays.
    bool LoadEligibilityRules(const ZrPath& path);

private:
    template <typename F> void ForEachEntry(u32 type, ZrLabel8 role, F&& visit) const;

    // Equal roles keep their entries in file order.
    std::unordered_map<u32, std::multimap<u32, EligibilityRules>> m_kRules;
    std::vector<u32> m_kInjuredLevels[2];
};
