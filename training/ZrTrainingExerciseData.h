// ZrTrainingExerciseData: the exercise records (skills changed, energy cost, injury risk, indoor flag) of every
// training exercise, by type, level and version. Its least form: the game module creates it at start and destroys it at
// exit; until the exercise files are read it holds no exercise.
#pragma once

#include "platform/ZrTypes.h"

class ZrTrainingExerciseData
{
public:
    // Creates the data when there are none and returns them; null (nothing changed) when they exist.
    static ZrTrainingExerciseData* CreateInstance();
    static void DestroyInstance();
    static ZrTrainingExerciseData* Instance();

    // The body parts an exercise may injure, as bits; the same bits as the injuries' categories.
    enum InjuryBodyPart : u32
    {
        NONE = 0,
        INTERNAL = 1,
        UPPER_BODY = 2,
        FOOT = 4,
        ARM = 8,
        HEAD = 16,
        NECK = 32,
        HAND = 64,
        LEG = 128,
    };

    bool IsLoaded() const { return false; }
};
