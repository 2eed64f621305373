// ZrExerciseUtilities: what scripts announce about a person and a training exercise (assigned to it, started it,
// ended it, unassigned from it), each as an event of the events manager whose data is a ZrExerciseEventData, so that
// club-life, career and screen code can react without knowing the exercise code.
#pragma once

#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

class ZrEventId;
class ZrPersonEntity;
class ZrTrainingExercise;

// The data of the four events: counted references on the person and the exercise, released with it.
class ZrExerciseEventData : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrExerciseEventData(ZrPersonEntity* person, ZrTrainingExercise* exercise);
    ~ZrExerciseEventData() override;

    ZrPersonEntity* GetPerson() const { return m_kPerson.Get(); }
    ZrTrainingExercise* GetExercise() const { return m_kExercise.Get(); }

private:
    ZrRefPtr<ZrPersonEntity> m_kPerson;
    ZrRefPtr<ZrTrainingExercise> m_kExercise;
};

class ZrExerciseUtilities : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static void PersonStartedExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise);
    static void PersonEndedExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise);
    static void PersonAssignedToExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise);
    static void PersonUnAssignedFromExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise);

private:
    // False, with one line, when the events manager refuses the message (it is shutting down) or there is none.
    static bool Post(ZrEventId* id, ZrPersonEntity* person, ZrTrainingExercise* exercise);
};
