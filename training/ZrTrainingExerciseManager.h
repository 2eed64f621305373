// ZrTrainingExerciseManager: the level component that assigns players and coaches to the training exercises. Until
// the exercise definitions are read it knows no exercise: the only exercises it answers for are those marked as
// punishment exercises, and a person is in an exercise only once assigned to it. Training locations (a pitch, the
// gymnasium ...) hold their exercises with an available flag; the club grounds' growth marks them available.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrEntity;

class ZrTrainingExerciseManager : public ZrLevelComponent
{
public:
    static constexpr u32 NO_EXERCISE = 0xFFFFFFFFu;

    // One exercise of a location, by its exercise type.
    struct Exercise
    {
        u32 m_uType = 0;
        bool m_bAvailable = false;
    };
    // A training location of one location category; its display text is the 16-bit text setting named by the key.
    struct Location
    {
        u32 m_uCategory = 0;
        ZrString8 m_strTextKey;
        std::vector<Exercise> m_kExercises;
        // Null when the location has no exercise of the type.
        Exercise* FindExercise(u32 type);
    };

    ZrTrainingExerciseManager();
    ~ZrTrainingExerciseManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTrainingExerciseManager* FindInLevel(const ZrComponentsTarget* level);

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

    // A location replaces an earlier one of the same category.
    void AddLocation(const Location& location);
    // Null when no location has the category.
    Location* FindLocation(u32 category);

private:
    struct Assignment
    {
        const ZrEntity* m_pPerson;
        u32 m_uExercise;
    };

    std::vector<u32> m_kPunishmentExercises;
    std::vector<Assignment> m_kAssignments;
    u32 m_uRemovals = 0;
    std::vector<Location> m_kLocations;
};
