// ZrTrainingExerciseComponent: the abstract base of every training exercise, an activity component that the exercise
// manager creates by class name and attaches to the training activity. It knows its exercise's type and level, set
// right after creation, and the placed exercise it runs; at attach it takes its type's name label and dressing mode
// from the definitions and its start position from the scene. It keeps its participants with the level clock's
// time of each one's last round and runs their training rounds through the career managers. Each exercise
// implements its own loop, start position and players.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <utility>
#include <vector>

class ZrEntity;
class ZrLevel;
class ZrPlayerBaseEntity;
class ZrTrainingExercise;
class ZrUpdateContext;

class ZrTrainingExerciseComponent : public ZrActivityComponent
{
public:
    // A participant and the level clock's time (seconds) of his last round.
    using Participant = std::pair<ZrPlayerBaseEntity*, f32>;

    ZrTrainingExerciseComponent();
    ~ZrTrainingExerciseComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override = 0;
    // Takes the type's name label and dressing mode from the definitions and the start position from the scene's
    // "TrainingExerciseStartPosition"; without the exercise or its definition both stay as they are.
    bool OnTargetAttach() override;
    virtual void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) = 0;
    virtual bool IsCoachRequired() const { return false; }
    virtual bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) = 0;
    // Stop set: the whole exercise goes, and the player's current action stops with it (ignored here). Drops his
    // pending injury, takes off a scrimmage or super-training kit, takes him out of the participants and out of any
    // training task. True.
    virtual bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop);
    // The empty label; exercises answer the role labels of the player.
    virtual ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const;
    // Shows or hides what the exercise draws.
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    // OnPause, then paused.
    virtual void PauseExercise();
    virtual void RestartExercise() { m_bPaused = false; }
    bool IsPaused() const { return m_bPaused; }
    // "EventPlayerReadyInQueue" stretches a player (true); anything else is the exercise's (false here).
    virtual bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event);
    virtual void OnPause() {}

    // The kit its players wear (a ZrPlayerMeshCollection::DressingMode), the standard training uniform by default.
    u32 GetDressingMode() const { return m_uDressingMode; }
    u32 GetExerciseDressingMode() const { return m_uDressingMode; }
    void SetDressingMode(u32 mode) { m_uDressingMode = mode; }
    // The exercise type's name label (the training data's exercise name), the empty label before attach.
    ZrLabel8 GetExerciseLabel() const { return m_kExerciseLabel; }
    void SetExerciseLabel(ZrLabel8 label) { m_kExerciseLabel = label; }

    u32 GetExerciseType() const { return m_uExerciseType; }
    void SetExerciseType(u32 type) { m_uExerciseType = type; }
    u32 GetExerciseLevel() const { return m_uExerciseLevel; }
    void SetExerciseLevel(u32 level) { m_uExerciseLevel = level; }
    // Not counted: the exercise holds the component.
    ZrTrainingExercise* GetTrainingExercise() const { return m_pExercise; }
    void SetTrainingExercise(ZrTrainingExercise* exercise) { m_pExercise = exercise; }

    //--- participants and rounds
    bool IsParticipant(const ZrPlayerBaseEntity* player) const;
    // In the order they joined, so that every walk is the same in every run.
    const std::vector<Participant>& GetParticipants() const { return m_kParticipants; }
    // One training round for the player by the training data's entry of the exercise label, his role and the level:
    // an injury confirmed, the trained-last-day mark, the energy cost and the skill changes through the level's
    // career managers. True when an injury was confirmed; false without an entry.
    bool UpdateExerciseRound(ZrPlayerBaseEntity* player);
    // A round for every participant whose last round is more than ZR_TRAINING_LOOP_EXERCISES_ROUND_UPDATE seconds
    // of the level clock old (strictly), who then has it now.
    void UpdateRounds();
    // No round falls due until the timers are reset.
    void StopRoundTimers();
    void ResetRoundTimers();
    // A pending injury of the player, confirmed by a draw from 1 to 100 below
    // ZR_TRAINING_INJURY_CONFIRMATION_PERCENTAGE; false without the injury manager or a pending injury.
    bool ConfirmInjury(ZrPlayerBaseEntity* player);
    // Roll an injury risk of this exercise for the player, drop his pending injury; nothing without the manager.
    void RollInjuryRisk(ZrPlayerBaseEntity* player);
    void ClearPendingInjury(ZrPlayerBaseEntity* player);
    // The level clock (game seconds) of the level the owner activity runs in; 0 without one.
    f32 GetLevelClock() const;
    // The level of the owner activity; null while not attached.
    ZrLevel* FindOwnerLevel() const;
    // The player's training tasks go to the position facing the direction, in the mode of the urgency of the
    // distance: 4 beyond ZR_MID_URG_MAX_DIST, beyond ZR_LOW_URG_MAX_DIST 2 (3 when ready), else 0 (1 when ready).
    void SendPlayerTo(const ZrVec3& position, ZrPlayerBaseEntity* player, const ZrVec3& direction, bool ready);
    // The component's own generator, seeded from one draw of RANDOMIZER_GAME at its first use.
    ZrRandUint& GetRandom();

protected:
    // A player joins the participants with his last round now; false when he is one already or null.
    bool AddParticipant(ZrPlayerBaseEntity* player);

private:
    u32 m_uExerciseType = 59;
    std::vector<Participant> m_kParticipants;
    bool m_bPaused = false;
    bool m_bVisible = true;
    ZrRandUint m_kRandom;
    bool m_bRandomSeeded = false;
    u32 m_uExerciseLevel = 0;
    ZrLabel8 m_kExerciseLabel;
    ZrTrainingExercise* m_pExercise = nullptr;
    u32 m_uDressingMode = 7;
};
