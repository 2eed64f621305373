// ZrHeadlessTrainingPlan: the training session a headless career lives each club day, read from a plan file
// (outside input: bounded counts, enumeration texts checked against their tables, no paths) and applied through the
// exercise manager's own operations, as the training screens would: each exercise added at its category and slot,
// then the roles given the eligible players in squad order: each role its fewest persons first, in plan order, then
// one more each in turn up to its most. The plan's punishments take only the players the punishments director holds
// an unserved violation for, and those players go to a punishment before any drill.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrLevel;
class ZrPlayerBaseEntity;
class ZrTrainingExerciseManager;
class ZrTrainingPunishmentsDirector;
class ZrXmlNode;

class ZrHeadlessTrainingPlan
{
public:
    // A plan of more is cut with one line.
    static constexpr u32 MAX_EXERCISES = 16;
    static constexpr u32 MAX_ROLES = 8;
    // Role names are labels: longer texts are refused.
    static constexpr u32 MAX_ROLE_NAME = 64;

    struct Exercise
    {
        u32 m_uType = 59;
        u32 m_uLevel = 0;
        u32 m_uCategory = 8;
        u8 m_uSlot = 0;
        std::vector<ZrLabel8> m_kRoles;
    };

    // False, with one line for each fault, when the file cannot be read or an element is refused; what was read
    // before stays.
    bool Load(const ZrPath& path);
    // The root "HeadlessTrainingPlan" with "Exercise" children (Type, Level, Category, Slot) holding "Role" children
    // (Name).
    bool LoadRoot(const ZrXmlNode* root);
    const std::vector<Exercise>& GetExercises() const { return m_kExercises; }
    void Clear() { m_kExercises.clear(); }

    // Adds the plan's exercises and assigns the players; the number of assignments made. An exercise the manager
    // cannot make is skipped with one line.
    // An exercise of the plan's type and level already at its slot (an earlier day's) is kept, not added again.
    // A punishment (by its type definition) is added only when one of the players is to serve one: each player
    // with an unserved violation in punishments goes first, in squad order, to the punishment whose type cures the
    // vice of one of his addictions, else to the plan's first punishment with room; the drills take the others.
    // Without punishments no player is to serve and the punishments are left out.
    u32 Apply(ZrTrainingExerciseManager& manager, const std::vector<ZrPlayerBaseEntity*>& players,
              const ZrTrainingPunishmentsDirector* punishments = nullptr) const;
    // The vice a violation's addiction stands for (the first addiction bit set); Vice_Empty (0) for rule
    // violations alone.
    static u32 ViceOfViolations(u32 violations);
    // The player has violations open in punishments and has not served their punishment yet (neither on hold nor
    // over-punished).
    static bool IsToServePunishment(const ZrTrainingPunishmentsDirector* punishments,
                                    const ZrPlayerBaseEntity* player);
    // The day's session on the club level: the plan applied to the user squad's players in squad order, with the
    // level's punishments director (when it has one) naming who is to serve a punishment; each
    // assigned player's planner hears his assignment as it hears a drop on a hot spot, and "Players" goes over his
    // day, walking him to his role's hot spot and joining him to the exercise there (a planner with no behaviour
    // follows "Players" from the start). A player whose planner did not take it is attached to the training
    // activity and moved into his role at once (one line). The number of players assigned; 0 (one line) without
    // the level's managers.
    u32 StartSession(ZrLevel* level) const;

private:
    bool ReadExercise(const ZrXmlNode* node);

    std::vector<Exercise> m_kExercises;
};
