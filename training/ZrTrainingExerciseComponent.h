// ZrTrainingExerciseComponent: the abstract base of every training exercise, an activity component that the exercise
// manager creates by class name and attaches to the training activity. It knows its exercise's type and level, set
// right after creation, and the placed exercise it runs. Each exercise implements its own loop, start position and
// players.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPlayerBaseEntity;
class ZrTrainingExercise;
class ZrUpdateContext;

class ZrTrainingExerciseComponent : public ZrActivityComponent
{
public:
    ZrTrainingExerciseComponent();
    ~ZrTrainingExerciseComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override = 0;
    virtual void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) = 0;
    virtual bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) = 0;
    // An exercise that needs a coach says so; the exercise manager offers it one.
    virtual bool IsCoachRequired() const { return false; }
    // Stop set: the whole exercise goes, and the player's current action stops with it. Until the exercises keep
    // their participants, every player is released.
    virtual bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop);
    // Shows or hides what the exercise draws.
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    // The kit its players wear (a ZrPlayerMeshCollection::DressingMode), the standard training uniform by default.
    u32 GetDressingMode() const { return m_uDressingMode; }
    void SetDressingMode(u32 mode) { m_uDressingMode = mode; }

    u32 GetExerciseType() const { return m_uExerciseType; }
    void SetExerciseType(u32 type) { m_uExerciseType = type; }
    u32 GetExerciseLevel() const { return m_uExerciseLevel; }
    void SetExerciseLevel(u32 level) { m_uExerciseLevel = level; }
    // Not counted: the exercise holds the component.
    ZrTrainingExercise* GetTrainingExercise() const { return m_pExercise; }
    void SetTrainingExercise(ZrTrainingExercise* exercise) { m_pExercise = exercise; }

private:
    u32 m_uExerciseType = 59;
    u32 m_uExerciseLevel = 0;
    ZrTrainingExercise* m_pExercise = nullptr;
    u32 m_uDressingMode = 7;
    bool m_bVisible = true;
};
