// ZrTestExerciseDataScope: a fresh, empty training exercise data instance for one test, whatever an earlier test
// left: a game module an earlier test started keeps its own instance, filled from its files. At the end the test's
// instance goes, and a module that had one gets an unloaded one back, which loads on first use.
#pragma once

#include "training/ZrTrainingExerciseData.h"

class ZrTestExerciseDataScope
{
public:
    ZrTestExerciseDataScope() : m_bHadOne(ZrTrainingExerciseData::Instance() != nullptr)
    {
        ZrTrainingExerciseData::DestroyInstance();
        ZrTrainingExerciseData::CreateInstance();
    }
    ~ZrTestExerciseDataScope()
    {
        ZrTrainingExerciseData::DestroyInstance();
        if (m_bHadOne)
            ZrTrainingExerciseData::CreateInstance();
    }
    ZrTestExerciseDataScope(const ZrTestExerciseDataScope&) = delete;
    ZrTestExerciseDataScope& operator=(const ZrTestExerciseDataScope&) = delete;

private:
    bool m_bHadOne;
};
