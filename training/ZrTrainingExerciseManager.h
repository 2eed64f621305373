// ZrTrainingExerciseManager: the club-grounds level component that owns the training schedule: the exercise
// definitions of every location (a pitch, the gymnasium ...) with their types' available flags, which the club
// grounds' growth sets, the eligibility rules, and the "CurrentTraining" row of the training database, made with the
// initial exercise's row at the first set-up; it clears the squad's trained-last-day marks each playground day.
// Until the exercises are placed, the exercises it answers for are those marked as punishment exercises, and a person
// is in an exercise only once assigned to it.
// Exercise roles, in least form until the exercises are placed: the roles added to it by id, each with its role
// value and its exercise's definition, whose eligibility rules the manager holds; a player is in a role once
// assigned to it.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include <map>
#include <vector>

class ZrEntity;
class ZrPlayerData;

class ZrTrainingExerciseManager : public ZrLevelComponent
{
public:
    static constexpr u32 NO_EXERCISE = 0xFFFFFFFFu;

    // A training location of one location category with its exercise types; its display text is the 16-bit text
    // setting named by its key.
    using Location = ZrTrainingExerciseDefinition;
    using Exercise = ZrTrainingExerciseDefinition::TypeDefinition;

    // The rule entry of a role that applies to a player: who may take part and how many.
    using EligibilityRule = ZrTrainingExercisesEligibilityRules::EligibilityRules;
    struct ExerciseDefinition
    {
        u32 m_uExerciseId = 0;
        u32 m_uType = 0;
        u32 m_uIntensity = 0;
        u32 m_uViceKey = 0;
    };
    // A role of a placed exercise: its rules are the eligibility rules' entries of the definition's type and
    // intensity under the role value (a role label's value).
    struct ExerciseRole
    {
        u32 m_uId = 0;
        u32 m_uRole = 0;
        ExerciseDefinition m_kDefinition;
    };
    static constexpr u32 NO_ROLE = 0;

    ZrTrainingExerciseManager();
    ~ZrTrainingExerciseManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTrainingExerciseManager* FindInLevel(const ZrComponentsTarget* level);

    // Subscribes to the start of the playground day (and unsubscribes at detach).
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The club-grounds screen's set-up of the level: reads the definitions (each file's failures are logged by its
    // reader and what was read is kept), makes the "CurrentTraining" row of a new game (with the initial passing
    // exercise's row when ZR_GAME_ADD_INITIAL_PASSING_EXERCISE is on) and reads the eligibility rules. Always true.
    bool Initialise();
    // The smallest positive id no TrainingExercises row holds; 1 without the table.
    static u32 GetNextExerciseId();
    // Every player of the user's squad, in squad order, has not trained the last day (iHasTrainLastDay 0); the start
    // of a playground day runs it.
    void OnEndOfDayUpdate();

    void MarkPunishmentExercise(u32 exercise);
    bool IsPunishmentExercise(u32 exercise) const;
    // The exercise the person performs; NO_EXERCISE while none is assigned.
    u32 GetCurrentExercise(const ZrEntity* person) const;
    // A later assignment of the person replaces the earlier one.
    void AssignExercise(const ZrEntity* person, u32 exercise);
    // Takes the person out of its exercise; false when it was in none.
    bool RemovePlayerFromExercise(const ZrEntity* person);
    u32 GetRemovalCount() const { return m_uRemovals; }
    // The club grounds' erase-all icon: every exercise goes (its caller posts
    // ZR_GAME_ALL_TRAINING_EXERCISES_DELETED_AND_UNASSIGNED); the do-what-you-want icon: every player leaves his one.
    void DeleteAllExercises();
    void ReleaseAllPlayers();

    //--- exercise definitions
    // A definition replaces an earlier one of the same category.
    void AddDefinition(const ZrTrainingExerciseDefinition& definition);
    // Null when no location has the category.
    ZrTrainingExerciseDefinition* GetDefinition(u32 category);
    // The location category of a building label; LOCATION_CATEGORY_NONE for a building no location names.
    u32 GetCategoryOfBuilding(ZrLabel8 building) const;
    // Reads the file named by ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISE_DEFINITIONS_PATH into the definitions.
    bool LoadExerciseDefinitions();

    //--- roles
    // A role replaces an earlier one of the same id; the id 0 is refused.
    bool AddRole(const ExerciseRole& role);
    // Null for 0 and for an id the manager does not hold.
    const ExerciseRole* FindRole(u32 id) const;
    // A later role of the person replaces the earlier one; NO_ROLE takes him out of his.
    void AssignRole(const ZrEntity* person, u32 roleId);
    u32 GetCurrentRole(const ZrEntity* person) const;
    // The first entry of the role's rules, at its exercise's intensity, that lists the line of one of the player's
    // roles; null when none applies.
    const EligibilityRule* FindEligibilityRule(const ExerciseRole& role, const ZrPlayerData& player) const;
    // The vice an exercise needs (by its vice key and type); Vice_Empty (0) when it needs none.
    void SetViceRequirement(u32 viceKey, u32 type, u32 vice);
    u32 GetViceRequirement(u32 viceKey, u32 type) const;
    // The intensities (exercise levels) admitted for injured players: one set for those whose injuries match the
    // rule's mask (the injured body part is involved), one for the others; the eligibility rules' injured levels.
    void SetInjuredIntensities(bool matching, const std::vector<u32>& intensities);
    bool IsIntensityAdmittedForInjured(u32 intensity, bool matching) const;

    //--- eligibility rules
    ZrTrainingExercisesEligibilityRules& GetTrainingExercisesEligibilityRules() { return m_kEligibilityRules; }
    const ZrTrainingExercisesEligibilityRules& GetTrainingExercisesEligibilityRules() const
    {
        return m_kEligibilityRules;
    }
    // Reads the file named by ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISES_ELIGIBILITY_RULES_PATH into the rules.
    bool LoadEligibilityRules();

private:
    struct Assignment
    {
        const ZrEntity* m_pPerson;
        u32 m_uExercise;
    };

    std::vector<u32> m_kPunishmentExercises;
    std::vector<Assignment> m_kAssignments;
    u32 m_uRemovals = 0;
    std::map<u32, ZrTrainingExerciseDefinition> m_kDefinitions;
    // Building label value to location category.
    std::map<u32, u32> m_kBuildings;
    std::vector<ExerciseRole> m_kRoles;
    struct RoleAssignment
    {
        const ZrEntity* m_pPerson;
        u32 m_uRole;
    };
    std::vector<RoleAssignment> m_kRoleAssignments;
    struct ViceRequirement
    {
        u32 m_uViceKey;
        u32 m_uType;
        u32 m_uVice;
    };
    std::vector<ViceRequirement> m_kViceRequirements;
    ZrTrainingExercisesEligibilityRules m_kEligibilityRules;
    bool m_bSubscribed = false;
};
