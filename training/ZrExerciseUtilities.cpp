// ZrExerciseUtilities: the four exercise events and their data.
#include "training/ZrExerciseUtilities.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExercise.h"
#include "world/ZrPersonEntity.h"

namespace
{
using Utilities = ZrExerciseUtilities;

void BuildUtilities(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&Utilities::PersonStartedExercise>(type, "PersonStartedExercise");
    ZrRttiRegisterStaticFunction<&Utilities::PersonEndedExercise>(type, "PersonEndedExercise");
    ZrRttiRegisterStaticFunction<&Utilities::PersonAssignedToExercise>(type, "PersonAssignedToExercise");
    ZrRttiRegisterStaticFunction<&Utilities::PersonUnAssignedFromExercise>(type, "PersonUnAssignedFromExercise");
}
} // namespace

// Only static functions: never made.
ZR_RTTI_DEFINE_CLASS(ZrExerciseUtilities, "ZrExerciseUtilities", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrExerciseUtilities, ZR_RTTI_FLAGS_NEVER_CREATED, BuildUtilities)
// Made by the utilities only, carried by the events.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrExerciseEventData, "ZrExerciseEventData", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrExerciseEventData, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrExerciseEventData::ZrExerciseEventData(ZrPersonEntity* person, ZrTrainingExercise* exercise)
    : m_kPerson(person), m_kExercise(exercise)
{
}

ZrExerciseEventData::~ZrExerciseEventData() = default;

bool ZrExerciseUtilities::Post(ZrEventId* id, ZrPersonEntity* person, ZrTrainingExercise* exercise)
{
    ZrRefPtr<ZrExerciseEventData> data(new ZrExerciseEventData(person, exercise));
    ZrEventsManager* events = ZrEventsManager::Instance();
    // The queued message holds its own reference; the local one goes with this scope.
    if (!events || !events->PostMessage(ZrEventMessage(id, data.Get()))) {
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        return false;
    }
    return true;
}

void ZrExerciseUtilities::PersonStartedExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise)
{
    Post(&g_kEventGamePersonStartedExercise, person, exercise);
}

void ZrExerciseUtilities::PersonEndedExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise)
{
    Post(&g_kEventGamePersonEndedExercise, person, exercise);
}

void ZrExerciseUtilities::PersonAssignedToExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise)
{
    Post(&g_kEventGamePersonAssignedToExercise, person, exercise);
}

void ZrExerciseUtilities::PersonUnAssignedFromExercise(ZrPersonEntity* person, ZrTrainingExercise* exercise)
{
    Post(&g_kEventGamePersonUnassignedFromExercise, person, exercise);
}
