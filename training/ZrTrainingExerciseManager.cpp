// ZrTrainingExerciseManager: the exercises it knows and the persons' assignments.
#include "training/ZrTrainingExerciseManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <algorithm>

namespace
{
constexpr u16 EXERCISE_MANAGER_FLAGS = 6;

using Manager = ZrTrainingExerciseManager;

void BuildManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Manager, &Manager::OnEndOfDayUpdate>(type, "OnEndOfDayUpdate");
}

void OnStartOfPlaygroundDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<Manager*>(object)->OnEndOfDayUpdate();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseManager, "ZrTrainingExerciseManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseManager, EXERCISE_MANAGER_FLAGS,
                             BuildManager)

ZrTrainingExerciseManager::ZrTrainingExerciseManager()
{
    SetName(ZrString8("TrainingExerciseManager"));
}

ZrTrainingExerciseManager::~ZrTrainingExerciseManager() = default;

ZrTrainingExerciseManager* ZrTrainingExerciseManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrTrainingExerciseManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrTrainingExerciseManager::OnTargetAttach()
{
    const bool attached = ZrLevelComponent::OnTargetAttach();
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDayEvent});
        m_bSubscribed = true;
    }
    return attached;
}

bool ZrTrainingExerciseManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDayEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrTrainingExerciseManager::Initialise()
{
    LoadExerciseDefinitions();
    ZrTrainingsDataTable* trainings = ZrTrainingsDataTable::GetBound();
    if (trainings && trainings->GetLiveRowCount() == 0) {
        const ZrDbRowRef training = trainings->CreateRow();
        if (training.m_uRecord) {
            ZrTrainingsDataTable::SetType(training.m_uRecord, 2);
            ZrTrainingsDataTable::SetName(training.m_uRecord, ZrConstString16(u"CurrentTraining"));
        }
        ZrTrainingExercisesDataTable* exercises = ZrTrainingExercisesDataTable::GetBound();
        if (training.m_uRecord && exercises && g_bGameAddInitialPassingExercise) {
            const u32 id = GetNextExerciseId();
            const ZrDbRowRef row = exercises->CreateRow();
            if (row.m_uRecord) {
                ZrTrainingExercisesDataTable::SetTraining(row.m_uRecord, training);
                ZrTrainingExercisesDataTable::SetExerciseId(row.m_uRecord, id);
                ZrTrainingExercisesDataTable::SetExerciseType(row.m_uRecord,
                                                              i8(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING));
                ZrTrainingExercisesDataTable::SetExerciseLevel(row.m_uRecord,
                                                               i8(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT));
                ZrTrainingExercisesDataTable::SetLocationCategory(
                    row.m_uRecord, i8(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH));
                ZrTrainingExercisesDataTable::SetLocationSlot(row.m_uRecord, 4);
            }
        }
    }
    LoadEligibilityRules();
    return true;
}

u32 ZrTrainingExerciseManager::GetNextExerciseId()
{
    const ZrTrainingExercisesDataTable* exercises = ZrTrainingExercisesDataTable::GetBound();
    std::vector<u32> ids;
    for (u32 slot = 0; exercises && slot < exercises->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = exercises->GetRowAt(slot); row.m_uRecord)
            ids.push_back(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord));
    std::sort(ids.begin(), ids.end());
    u32 next = 1;
    for (u32 id : ids) {
        if (id == next)
            ++next;
        else if (id > next)
            break;
    }
    return next;
}

void ZrTrainingExerciseManager::OnEndOfDayUpdate()
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return;
    ZrPlayerList players;
    user.GetSquad().GetPlayers(players);
    for (const ZrPlayerData& player : players)
        if (const u32 record = player.GetUserPlayerRecord())
            ZrUserPlayersDataTable::SetHasTrainLastDay(record, 0);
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

void ZrTrainingExerciseManager::AddDefinition(const ZrTrainingExerciseDefinition& definition)
{
    m_kDefinitions[definition.m_uCategory] = definition;
}

ZrTrainingExerciseDefinition* ZrTrainingExerciseManager::GetDefinition(u32 category)
{
    const auto found = m_kDefinitions.find(category);
    return found == m_kDefinitions.end() ? nullptr : &found->second;
}

u32 ZrTrainingExerciseManager::GetCategoryOfBuilding(ZrLabel8 building) const
{
    const auto found = m_kBuildings.find(building.m_uValue);
    return found == m_kBuildings.end() ? ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE : found->second;
}

bool ZrTrainingExerciseManager::LoadExerciseDefinitions()
{
    return ZrTrainingExerciseDefinition::LoadDefinitions(ZrPath(g_kTrainingExerciseDefinitionsPath), m_kDefinitions,
                                                         m_kBuildings);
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

//-----------------------------------------------------------------------------
// Roles
//-----------------------------------------------------------------------------
bool ZrTrainingExerciseManager::AddRole(const ExerciseRole& role)
{
    if (role.m_uId == NO_ROLE)
        return false;
    for (ExerciseRole& held : m_kRoles) {
        if (held.m_uId == role.m_uId) {
            held = role;
            return true;
        }
    }
    m_kRoles.push_back(role);
    return true;
}

const ZrTrainingExerciseManager::ExerciseRole* ZrTrainingExerciseManager::FindRole(u32 id) const
{
    if (id == NO_ROLE)
        return nullptr;
    for (const ExerciseRole& role : m_kRoles)
        if (role.m_uId == id)
            return &role;
    return nullptr;
}

void ZrTrainingExerciseManager::AssignRole(const ZrEntity* person, u32 roleId)
{
    m_kRoleAssignments.erase(std::remove_if(m_kRoleAssignments.begin(), m_kRoleAssignments.end(),
                                            [person](const RoleAssignment& a) { return a.m_pPerson == person; }),
                             m_kRoleAssignments.end());
    if (person && roleId != NO_ROLE)
        m_kRoleAssignments.push_back(RoleAssignment{person, roleId});
}

u32 ZrTrainingExerciseManager::GetCurrentRole(const ZrEntity* person) const
{
    for (const RoleAssignment& assignment : m_kRoleAssignments)
        if (assignment.m_pPerson == person)
            return assignment.m_uRole;
    return NO_ROLE;
}

const ZrTrainingExerciseManager::EligibilityRule*
ZrTrainingExerciseManager::FindEligibilityRule(const ExerciseRole& role, const ZrPlayerData& player) const
{
    return m_kEligibilityRules.FindRulesForPlayer(role.m_kDefinition.m_uType, role.m_kDefinition.m_uIntensity,
                                                  ZrLabel8::FromValue(role.m_uRole), player);
}

void ZrTrainingExerciseManager::SetViceRequirement(u32 viceKey, u32 type, u32 vice)
{
    for (ViceRequirement& held : m_kViceRequirements) {
        if (held.m_uViceKey == viceKey && held.m_uType == type) {
            held.m_uVice = vice;
            return;
        }
    }
    m_kViceRequirements.push_back(ViceRequirement{viceKey, type, vice});
}

u32 ZrTrainingExerciseManager::GetViceRequirement(u32 viceKey, u32 type) const
{
    for (const ViceRequirement& held : m_kViceRequirements)
        if (held.m_uViceKey == viceKey && held.m_uType == type)
            return held.m_uVice;
    return 0;
}

void ZrTrainingExerciseManager::SetInjuredIntensities(bool matching, const std::vector<u32>& intensities)
{
    m_kEligibilityRules.SetInjuredLevels(matching, intensities);
}

bool ZrTrainingExerciseManager::IsIntensityAdmittedForInjured(u32 intensity, bool matching) const
{
    return m_kEligibilityRules.IsLevelAllowedForInjured(matching, intensity);
}

bool ZrTrainingExerciseManager::LoadEligibilityRules()
{
    return m_kEligibilityRules.LoadEligibilityRules(ZrPath(g_kTrainingEligibilityRulesPath));
}
