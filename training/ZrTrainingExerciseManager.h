// ZrTrainingExerciseManager: the level component that assigns players and coaches to the training exercises. Until
// the exercise definitions are read it knows no exercise: the only exercises it answers for are those marked as
// punishment exercises, and no player is in an exercise.
#pragma once

#include "scene/ZrComponent.h"

#include <vector>

class ZrEntity;

class ZrTrainingExerciseManager : public ZrLevelComponent
{
public:
    static constexpr u32 NO_EXERCISE = 0xFFFFFFFFu;

    ZrTrainingExerciseManager();
    ~ZrTrainingExerciseManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTrainingExerciseManager* FindInLevel(const ZrComponentsTarget* level);

    void MarkPunishmentExercise(u32 exercise);
    bool IsPunishmentExercise(u32 exercise) const;
    // The exercise the person performs; NO_EXERCISE while none is assigned.
    u32 GetCurrentExercise(const ZrEntity* person) const;

private:
    std::vector<u32> m_kPunishmentExercises;
};
