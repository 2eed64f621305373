// ZrTrainingExerciseManager: the club-grounds level component that owns the training schedule: the exercise
// definitions of every location (a pitch, the gymnasium ...) with their types' available flags, which the club
// grounds' growth sets, the eligibility rules, and the "CurrentTraining" row of the training database, made with the
// initial exercise's row at the first set-up; it clears the squad's trained-last-day marks each playground day.
// Exercises are placed on each location's grid of sectors (the level's sector group entities), and a type is offered
// by its availability and the level of the club's upgrade branches.
// Until the exercises are placed, the exercises it answers for are those marked as punishment exercises, and a person
// is in an exercise only once assigned to it.
// Exercise roles: the roles added to it by id, each with its role value and its exercise's definition, whose
// eligibility rules the manager holds; every exercise it makes adds one role per role of its scene, and they go with
// it. A player is in a role once assigned to it, or through his active training row.
#pragma once

#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "scene/ZrComponent.h"
#include "scene/ZrTransform.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include <map>
#include <vector>

class ZrCoachEntity;
class ZrEntity;
class ZrEnvironmentUpgradeManager;
class ZrEventMessage;
class ZrLevel;
class ZrPlayerBaseEntity;
class ZrPlayerData;
class ZrSceneObject;
class ZrTrainingExercise;
class ZrTrainingExerciseRole;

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
    static constexpr u32 CATEGORY_COUNT = 8;

    // One sector of a category's placement grid and the exercise occupying it (not counted; null when free).
    struct SlotRecord
    {
        ZrTransform m_kTransform;
        ZrTrainingExercise* m_pExercise = nullptr;
    };
    // The placement grid of a category: slot (r - 1) * columns + c of the sector in row r, column c (from 1).
    struct CategoryRecord
    {
        u8 m_uRows = 0;
        u8 m_uColumns = 0;
        std::map<u8, SlotRecord> m_kSlots;
    };
    // A sector node as the level gives it: its row, column (0 when the node has none) and world transform.
    struct Sector
    {
        u8 m_uRow;
        u8 m_uColumn;
        ZrTransform m_kTransform;
    };

    ZrTrainingExerciseManager();
    ~ZrTrainingExerciseManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTrainingExerciseManager* FindInLevel(const ZrComponentsTarget* level);

    // Subscribes to the start of the playground day (and unsubscribes at detach).
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The club-grounds screen's set-up of the level: reads the definitions (each file's failures are logged by its
    // reader and what was read is kept), marks the available types, builds the placement grids, makes the
    // "CurrentTraining" row of a new game (with the initial passing exercise's row when
    // ZR_GAME_ADD_INITIAL_PASSING_EXERCISE is on), restores the current training's exercises from their rows and
    // reads the eligibility rules. Always true.
    bool Initialise();
    // Makes and places the exercise of every TrainingExercises row of the "CurrentTraining" row; a row whose
    // exercise cannot be made stays, with one line.
    void RestoreExercises();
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
    // The club grounds' erase-all icon and a new season: every placed exercise of the current training goes with its
    // row (rows of exercises not placed stay) and every player leaves his one; posts
    // ZR_GAME_ALL_TRAINING_EXERCISES_DELETED_AND_UNASSIGNED unless there is no current training.
    void DeleteAllExercises();

    //--- assignments of players and coaches: a player's is a PlayerTrainings row (his Players row, the exercise id,
    // the role label's value and the exercise's level), a coach's the coach's label in the exercise's row. Each
    // change is also told to the person as a gomap message and posted as an exercise utilities' person event.
    // An unknown id does nothing. The same role and level again counts the row up and makes it active again; a
    // punishment with a vice starts the vice's timed change, unassigning ends it.
    void AssignPlayerToTrainingExercise(ZrPlayerBaseEntity* player, u32 id, ZrLabel8 role);
    // Messages are sent whether or not he was assigned; his active row of the exercise's level goes inactive.
    void UnassignPlayerFromTrainingExercise(ZrPlayerBaseEntity* player, u32 id);
    // The skills manager's release after a point gained: the player is told to leave, his row stays.
    void ReleasePlayerFromExercise(ZrPlayerBaseEntity* player);
    void AssignCoachToTrainingExercise(ZrEntity* coach, u32 id);
    void UnassignCoachFromTrainingExercise(ZrEntity* coach, u32 id);
    // His first active row whose exercise has a row in the current training; the null row otherwise.
    ZrDbRowRef ActiveTrainingOfPlayer(const ZrPlayerBaseEntity* player) const;
    const ZrTrainingExerciseRole* GetAssignedTrainingExerciseRoleOfPlayer(const ZrPlayerBaseEntity* player) const;
    ZrTrainingExercise* GetAssignedTrainingExerciseOfPlayer(const ZrPlayerBaseEntity* player) const;
    ZrTrainingExercise* GetAssignedTrainingExerciseOfCoach(const ZrEntity* coach) const;
    // Null also when the label names a level object that is no coach.
    ZrCoachEntity* GetCoachAssignedToTrainingExercise(u32 id) const;
    // The first coachless exercise of the current training, placed, whose component asks for a coach.
    ZrTrainingExercise* GetNextAvailableCoachTrainingExercise() const;
    // The current training's TrainingExercises row of the id; the null row for none.
    static ZrDbRowRef ExerciseRowOfId(u32 id);
    // The grounds' free-time icon: every player is told to stop and leaves his exercise; the placed exercises and
    // their rows stay.
    void StopPlayersPerformingExercises();
    // Runs at a phase skip before the instances go: every assignment to a placed punishment exercise goes inactive
    // (and the exercise goes with its row when ZR_TRAINING_PUNISHMENTS_DELETE_PLACED_EXERCISES_ON_NEW_PHASE is on).
    void ClosePunishmentAssignments();
    // A player (ZrPlayerEntity) starting or ending an exercise on a pitch or the track enters or leaves its
    // location's building, as the game director hears it; the message data is the exercise utilities' person data.
    virtual void OnPersonStartedExercise(const ZrEventMessage& message);
    virtual void OnPersonEndedExercise(const ZrEventMessage& message);
    // The type definition of a placed exercise; null when the manager holds none for its category and type.
    const Exercise* GetExerciseTypeDefinition(const ZrTrainingExercise& exercise) const;
    // The type's record at the exercise's location keeps its intensity; false without a record.
    bool IsIntensityLocked(const ZrTrainingExercise& exercise) const;
    // The players whose active PlayerTrainings row holds the exercise's id, the role and the exercise's level.
    static u32 CountPlayersInRole(const ZrTrainingExercise& exercise, ZrLabel8 role);

    //--- the scheduler's save
    // The training database written into the training save slot (4) on the user drive, beside the file and moved
    // over it when whole, so a failed save leaves the previous one; on success the save slot becomes 4. False, with
    // one line, when the database, the drive or the write fails.
    bool SaveSchedule();
    i32 GetSaveSlot() const { return m_eSaveSlot; }

    //--- placed exercises
    // The first role, over the placed exercises by id, whose hot spot is the entity; null for none or a null entity.
    const ZrTrainingExerciseRole* FindTrainingExerciseRoleBasedOnHotSpot(const ZrEntity* hotSpot) const;
    // The id of the held role of that hot spot's exercise and role label; NO_ROLE when there is none.
    u32 FindRoleIdBasedOnHotSpot(const ZrEntity* hotSpot) const;
    // The smallest positive id no TrainingExercises row holds (as GetNextExerciseId).
    static u32 NextExerciseId() { return GetNextExerciseId(); }
    // Makes the exercise of the type and level for the category and slot from its placement: loads its scene under
    // the training activity, names its root entity with the id ("<Entity>_Id<id>"), makes the component of the type's
    // class (only a class of exercise components: any other is refused with one line, never made) and keeps it
    // under the id. Not placed. Null (the scene failure logged) when any of them is missing.
    ZrTrainingExercise* CreateExercise(u32 id, u32 type, u32 level, u32 category, u8 slot);
    // A new exercise for the training screens: a new id, placed at the slot, its row written, and
    // ZR_GAME_TRAINING_EXERCISE_CREATED posted.
    ZrTrainingExercise* AddExercise(u32 type, u32 level, u32 category, u8 slot);
    // The level has a placement at the slot (looked up at version level + 1, with the fall-backs).
    bool LevelDefinitionExists(u32 category, u32 type, u32 level, u8 slot) const;
    // The slot a changed exercise starts at: the new level's first slot on the old placement's side, else the slot.
    u8 SlotForNewLevel(u32 category, u8 slot, u32 type, u32 oldLevel, u32 newLevel) const;
    // The training screens' level change: a new exercise of the level replaces the old one and those its footprint
    // covers. The new one is made first, so that when it cannot be, the old one stays whole with its row; null then,
    // and for the same level or a level without a placement.
    // The players assigned to the old exercise follow it into their roles of the new one, as many to a role as its
    // eligibility rules allow at the new level, in the order they were found.
    ZrTrainingExercise* ChangeExerciseLevel(ZrTrainingExercise& exercise, u32 type, u32 level);
    // The players of the level's squad whose active assignment names the exercise, a role of it and its level, role
    // by role in the exercise's order, each with his role's label.
    std::vector<std::pair<ZrPlayerBaseEntity*, ZrLabel8>> AssignedPlayersOfExercise(const ZrTrainingExercise& exercise) const;
    // Null for an id the map does not hold.
    ZrTrainingExercise* FindExercise(u32 id) const;
    // The first exercise by id of the current training with that type and level whose row places it at the
    // category and slot; null for none.
    ZrTrainingExercise* FindScheduledExercise(u32 type, u32 level, u32 category, u8 slot) const;
    u32 GetExerciseCount() const { return u32(m_kExercises.size()); }
    // Keeps the exercise under its id, replacing one with the same id (the last step of its creation).
    void StoreExercise(ZrTrainingExercise* exercise);
    // Takes the instance out of the world (ZR_GAME_TRAINING_EXERCISE_DELETED first); map and row stay.
    void DestroyExercise(ZrTrainingExercise& exercise);
    // Tells its people to leave it ("TrainingExerciseBeingDeletedAndUnassigned" with the exercise and its building),
    // destroys the instance and drops it from the map; nothing when the map does not hold its id. The assignments
    // stay.
    void RemoveExercise(ZrTrainingExercise& exercise);
    // The leave message to the squad's players and the coaches of the game director, then to the psychologist and
    // the physiotherapist when the level has them.
    void AnnounceExerciseGoing(ZrTrainingExercise& exercise);
    // RemoveExercise and its row of the current training; nothing without the row.
    void DeleteExercise(ZrTrainingExercise& exercise);
    // Every placed exercise of the current training in the category, with its row.
    void DeleteExercisesInCategory(u32 category);
    // Event handlers: a building upgrade deletes its category's exercises and rebuilds its grid; a phase skip
    // destroys every instance and keeps the rows; a new season (parameter not 0) deletes every exercise.
    void OnEnvironmentObjectUpgraded(u32 upgradeType);
    void OnPhaseSkip();
    void OnStartOfNewSeason(u32 parameter);

    //--- exercise definitions
    // A definition replaces an earlier one of the same category; one naming a building makes it a training building.
    void AddDefinition(const ZrTrainingExerciseDefinition& definition);
    // Null when no location has the category.
    ZrTrainingExerciseDefinition* GetDefinition(u32 category);
    // The location category of a building label; LOCATION_CATEGORY_NONE for a building no location names.
    u32 GetCategoryOfBuilding(ZrLabel8 building) const;
    // Reads the file named by ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISE_DEFINITIONS_PATH into the definitions.
    bool LoadExerciseDefinitions();

    //--- placement grids and availability
    // The scene object of the category's sector group entity in the level (a level object or an activity's
    // entity); null without one.
    static ZrSceneObject* FindSectorGroup(ZrLevel* level, u32 category);
    // Reads the category's sector group entity of the level into its record; nothing changes without the entity.
    void BuildCategoryGrid(u32 category);
    void BuildAllCategoryGrids();
    // The category's record from its sectors in node order (a later sector of a row and column replaces the
    // earlier). A grid holding a row or column 0, a hole, or more than 255 slots is refused with one line and the
    // record keeps 0 rows and 0 columns: its 8-bit slot numbers would collide.
    bool SetCategoryGrid(u32 category, const std::vector<Sector>& sectors);
    // Null for a category past the last.
    const CategoryRecord* GetCategoryRecord(u32 category) const;
    u32 GetNumLocationSlots(u32 category) const;
    const SlotRecord* GetSlotRecord(u32 category, u8 slot) const;
    ZrTrainingExercise* GetTrainingExerciseInSlotLocation(u32 category, u8 slot) const;
    // The slots an exercise of the type and level placed at the slot occupies, the rectangle whose top-left corner
    // is the slot; empty when it does not fit or the type has no placement there.
    void ComputeSlots(u32 type, u32 level, u32 category, u8 slot, std::vector<u8>& out) const;
    // The training screens' test before AddExercise: the level of the type is offered (IsExerciseAvailable with the
    // available flag required) and its rectangle at the slot fits the grid on free slots only.
    bool CanPlaceExercise(u32 type, u32 level, u32 category, u8 slot) const;
    // Occupies the computed slots, moves the exercise's root to the slot's sector and attaches its component to the
    // level's training activity.
    void PlaceExercise(ZrTrainingExercise& exercise, u32 category, u8 slot);
    // Frees its slots (those still in the grid), unplaces it and takes its component out of the activity.
    void UnplaceExercise(ZrTrainingExercise& exercise);
    // Marks a type available when its EnvironmentExercise row exists or every exercise is made available; the
    // flags are only ever set.
    void MarkAvailableTypes();
    bool IsExerciseAvailable(u32 category, u32 type, u32 level, bool require) const;
    // The location's definitions hold the type, locked or not.
    bool IsTypeDefined(u32 category, u32 type) const;
    bool IsTypeUnlocked(u32 category, u32 type) const;
    // Some available, unlocked type of a location trains the skill (the training data's improvements).
    bool IsSkillTrainable(u32 skill) const;
    bool IsTrainingBuilding(ZrLabel8 building) const;
    bool HasAvailableExercise(ZrLabel8 building) const;

    //--- roles
    // A role replaces an earlier one of the same id; the id 0 is refused.
    bool AddRole(const ExerciseRole& role);
    // Null for 0 and for an id the manager does not hold.
    const ExerciseRole* FindRole(u32 id) const;
    // A later role of the person replaces the earlier one; NO_ROLE takes him out of his.
    void AssignRole(const ZrEntity* person, u32 roleId);
    // The role assigned to him; else, for a player, the held role of his active training row's exercise and role
    // label; NO_ROLE for none.
    u32 GetCurrentRole(const ZrEntity* person) const;
    // The id of the held role of the exercise and role label; NO_ROLE for none.
    u32 FindRoleId(u32 exerciseId, ZrLabel8 role) const;
    u32 GetRoleCount() const { return u32(m_kRoles.size()); }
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

    //--- the rounds trained on this level, in the order they were lived (an informational record a reader checks;
    // the logger keeps no levels below warnings)
    struct TrainedRound
    {
        const ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrLabel8 m_kExercise;
        ZrLabel8 m_kRole;
        u32 m_uLevel = 0;
        f32 m_fClock = 0.0f;
    };
    void RecordTrainedRound(const TrainedRound& round) { m_kTrainedRounds.push_back(round); }
    const std::vector<TrainedRound>& GetTrainedRounds() const { return m_kTrainedRounds; }

private:
    struct Assignment
    {
        const ZrEntity* m_pPerson;
        u32 m_uExercise;
    };

    std::vector<u32> m_kPunishmentExercises;
    std::vector<Assignment> m_kAssignments;
    std::vector<TrainedRound> m_kTrainedRounds;
    u32 m_uRemovals = 0;
    std::map<u32, ZrTrainingExerciseDefinition> m_kDefinitions;
    // Building label value to location category.
    std::map<u32, u32> m_kBuildings;
    std::vector<ExerciseRole> m_kRoles;
    // Ids of the roles the manager adds itself; never reused while it lives, so a stale id finds no role.
    u32 m_uNextRoleId = 1;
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
    CategoryRecord m_akCategories[CATEGORY_COUNT];
    // By id, so that the walks never depend on addresses.
    std::map<u32, ZrRefPtr<ZrTrainingExercise>> m_kExercises;

    ZrEnvironmentUpgradeManager* FindUpgrades() const;
    // The version of the category's building: 1 without upgrades or building.
    u8 GetCategoryVersion(u32 category) const;
    // The two passes over the upgrade branches (the building's version, then version 0) of a placement at the level,
    // or of any level.
    bool PassesBranchTest(const ZrTrainingExerciseDefinition::TypeDefinition& type, u32 category, bool anyLevel,
                          u32 level) const;
    bool IsTypeLevelUnlocked(const ZrTrainingExerciseDefinition::TypeDefinition& type, u32 category) const;
    const ZrTrainingExerciseDefinition::TypeDefinition* FindType(u32 category, u32 type) const;
    // The director hears that the person of the message entered (or left) the building of its exercise's location.
    void TellDirectorOfBuilding(const ZrEventMessage& message, bool enters);
    // The vice change of a punishment exercise with a vice, started or ended for the player.
    void ChangePunishmentVice(ZrPlayerBaseEntity* player, const ZrTrainingExercise& exercise, bool start);
    // One role per role of a made exercise (its type, level and the type's vice), each under a new id.
    void AddExerciseRoles(const ZrTrainingExercise& exercise, const Exercise& definition);
    // The roles of the exercise and every assignment to them.
    void DropExerciseRoles(u32 exerciseId);
    // Places a made exercise, writes its row and announces it.
    void AddToSchedule(ZrTrainingExercise& exercise, u32 type, u32 level, u32 category, u8 slot);
    // The slot the schedule was last saved into; -1 before any.
    i32 m_eSaveSlot = -1;
};
