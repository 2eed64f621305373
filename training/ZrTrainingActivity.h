// ZrTrainingActivity: the activity of the training ground, where players perform their exercises. In least form it
// is the club level's activity that holds the players in training; the exercise each performs is the one the
// level's exercise manager assigned.
#pragma once

#include "scene/ZrActivity.h"

class ZrLevel;

class ZrTrainingActivity : public ZrActivity
{
public:
    ZrTrainingActivity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The first training activity among the level's live activities; null when it has none.
    static ZrTrainingActivity* FindInLevel(ZrLevel* level);

    // The exercise the player performs; ZrTrainingExerciseManager::NO_EXERCISE without one or without a manager.
    u32 GetCurrentExercise(const ZrEntity* player) const;
};
