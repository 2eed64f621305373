// ZrDragAndDropEligibilityRules: which carried people may be put down on a target of the club grounds (the empty
// ground or a hot spot) and, for the others, why not in six flags. The rules file names one rule per target; a
// target without a rule takes everyone. Players are judged on injury, energy, role and vices; other people only
// by whether the rule takes players alone.
//
//   <GameplaySpecs>
//     <Rule Target="Ground" MaxEnergy="100"/>
//     <Rule Target="TrainingExerciseHotSpot" Injured="Refuse" MinEnergy="20" Roles="Defenders,Midfielders"
//           Vices="Alcohol,Party" PlayersOnly="true"/>
//   </GameplaySpecs>
//
// Target is "Ground" or a tag the hot spot carries (the first rule whose tag it carries applies). Injured is
// "Allow" (default), "Refuse" or "Require"; MinEnergy refuses an energy below it, MaxEnergy an energy at or above
// it (percent); Roles lists role groups (Goalkeepers, Defenders, Midfielders, Attackers); Vices lists vices of which
// the player must show one.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDefinitionsLoader.h"

#include <unordered_map>
#include <vector>

class ZrEntity;
class ZrLevel;

class ZrDragAndDropEligibilityRules : public ZrXmlDefinitionsLoader
{
public:
    enum EFlag : u32
    {
        FLAG_INJURED = 1u << 0,
        FLAG_INJURY_REQUIRED = 1u << 1,
        FLAG_WRONG_ROLE = 1u << 2,
        FLAG_NO_ENERGY = 1u << 3,
        FLAG_MAX_ENERGY = 1u << 4,
        FLAG_NO_MATCHING_VICE = 1u << 5,
    };
    enum EInjured : u32
    {
        INJURED_ALLOW = 0,
        INJURED_REFUSE = 1,
        INJURED_REQUIRE = 2,
    };
    // A file may hold at most this many rules; later ones are refused with one line each.
    static constexpr u32 MAX_RULES = 64;

    struct Rule
    {
        ZrLabel8 m_kTarget{""};
        u32 m_eInjured = INJURED_ALLOW;
        f32 m_fMinEnergy = -1.0f;  // negative: no minimum
        f32 m_fMaxEnergy = -1.0f;  // negative: no maximum
        u32 m_uRoleTypes = 0;      // bit per role filter type 1..4; 0: any role
        u32 m_uVices = 0;          // bit per vice (vice - 64); 0: any vices
        bool m_bPlayersOnly = false;
    };
    // What a rule reads of one person.
    struct Person
    {
        bool m_bPlayer = false;
        bool m_bInjured = false;
        f32 m_fEnergy = 100.0f;
        u32 m_uRoleType = 0;  // 1 defenders, 2 attackers, 3 midfielders, 4 goalkeepers, else none
        u32 m_uVices = 0;     // bit per vice the player shows
    };
    struct Result
    {
        std::vector<ZrRefPtr<ZrEntity>> m_kEligible;
        // Refused people with their flags; a refused person that is not a player has 0.
        std::unordered_map<const ZrEntity*, u32> m_kFlags;
    };

    ZrDragAndDropEligibilityRules() = default;

    // Forgets the rules and reads the file; false (logged) when it does not load.
    bool Load(const ZrPath& path);
    bool ParseNode(ZrXmlNode* node) override;

    // The rule of the target (null: the empty ground); null when none applies.
    const Rule* FindRule(const ZrEntity* hotSpot) const;
    // Eligible people in the given order, and the flags of the others.
    Result Evaluate(const ZrEntity* hotSpot, const std::vector<ZrRefPtr<ZrEntity>>& people, ZrLevel* level) const;
    // The flags a rule gives a person: 0 when eligible (a non-player refused by PlayersOnly also gives 0).
    static u32 Check(const Rule& rule, const Person& person, bool* eligible);
    // The facts of a person: players through their data, injury manager and vices.
    static Person Describe(const ZrEntity* person, ZrLevel* level);

    u32 GetRuleCount() const { return u32(m_kRules.size()); }
    const Rule& GetRule(u32 index) const { return m_kRules[index]; }

private:
    bool ParseRule(const ZrXmlNode* node, Rule* rule);

    std::vector<Rule> m_kRules;
};
