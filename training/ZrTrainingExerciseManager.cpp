// ZrTrainingExerciseManager: the exercises it knows and the persons' assignments.
#include "training/ZrTrainingExerciseManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

namespace
{
constexpr u16 EXERCISE_MANAGER_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseManager, "ZrTrainingExerciseManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseManager, EXERCISE_MANAGER_FLAGS, nullptr)

ZrTrainingExerciseManager::ZrTrainingExerciseManager()
{
    SetName(ZrString8("TrainingExerciseManager"));
}

ZrTrainingExerciseManager::~ZrTrainingExerciseManager() = default;

ZrTrainingExerciseManager* ZrTrainingExerciseManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrTrainingExerciseManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrTrainingExerciseManager::MarkPunishmentExercise(u32 exercise)
{
    if (!IsPunishmentExercise(exercise))
        m_kPunishmentExercises.push_back(exercise);
}

bool ZrTrainingExerciseManager::IsPunishmentExercise(u32 exercise) const
{
    return std::find(m_kPunishmentExercises.begin(), m_kPunishmentExercises.end(), exercise) !=
           m_kPunishmentExercises.end();
}

u32 ZrTrainingExerciseManager::GetCurrentExercise(const ZrEntity* person) const
{
    for (const Assignment& assignment : m_kAssignments) {
        if (assignment.m_pPerson == person)
            return assignment.m_uExercise;
    }
    return NO_EXERCISE;
}

void ZrTrainingExerciseManager::AssignExercise(const ZrEntity* person, u32 exercise)
{
    RemovePlayerFromExercise(person);
    if (person && exercise != NO_EXERCISE)
        m_kAssignments.push_back(Assignment{person, exercise});
}

bool ZrTrainingExerciseManager::RemovePlayerFromExercise(const ZrEntity* person)
{
    for (auto at = m_kAssignments.begin(); at != m_kAssignments.end(); ++at) {
        if (at->m_pPerson == person) {
            m_kAssignments.erase(at);
            ++m_uRemovals;
            return true;
        }
    }
    return false;
}

ZrTrainingExerciseManager::Exercise* ZrTrainingExerciseManager::Location::FindExercise(u32 type)
{
    for (Exercise& exercise : m_kExercises)
        if (exercise.m_uType == type)
            return &exercise;
    return nullptr;
}

void ZrTrainingExerciseManager::AddLocation(const Location& location)
{
    if (Location* existing = FindLocation(location.m_uCategory))
        *existing = location;
    else
        m_kLocations.push_back(location);
}

ZrTrainingExerciseManager::Location* ZrTrainingExerciseManager::FindLocation(u32 category)
{
    for (Location& location : m_kLocations)
        if (location.m_uCategory == category)
            return &location;
    return nullptr;
}

void ZrTrainingExerciseManager::DeleteAllExercises()
{
    m_uRemovals += u32(m_kAssignments.size());
    m_kAssignments.clear();
}

void ZrTrainingExerciseManager::ReleaseAllPlayers()
{
    m_uRemovals += u32(m_kAssignments.size());
    m_kAssignments.clear();
}
