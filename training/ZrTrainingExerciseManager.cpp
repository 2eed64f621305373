// ZrTrainingExerciseManager: the exercises it knows and the persons' assignments.
#include "training/ZrTrainingExerciseManager.h"

#include "app/ZrComponentsTarget.h"
#include "ai/ZrPathFinderUtility.h"
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "engine/main/EnAVObject.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrExerciseRootTransformHandler.h"
#include "training/ZrExerciseUtilities.h"
#include "training/ZrExerciseUtilities.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace
{
constexpr u16 EXERCISE_MANAGER_FLAGS = 6;

using Manager = ZrTrainingExerciseManager;

void BuildManager(ZrRttiGenericClass* type)
{
    // In the order of the manager's script table.
    ZrRttiRegisterMethod<Manager, &Manager::GetNumLocationSlots>(type, "GetNumLocationSlots");
    ZrRttiRegisterMethod<Manager, &Manager::GetDefinition>(type, "GetTrainingExerciseDefinition");
    ZrRttiRegisterMethod<Manager, &Manager::GetAssignedTrainingExerciseRoleOfPlayer>(
        type, "GetAssignedTrainingExerciseRoleOfPlayer");
    ZrRttiRegisterMethod<Manager, &Manager::GetAssignedTrainingExerciseOfCoach>(type,
                                                                                "GetAssignedTrainingExerciseOfCoach");
    ZrRttiRegisterMethod<Manager, &Manager::GetCoachAssignedToTrainingExercise>(type,
                                                                                "GetCoachAssignedToTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::GetNextAvailableCoachTrainingExercise>(
        type, "GetNextAvailableCoachTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::FindTrainingExerciseRoleBasedOnHotSpot>(
        type, "FindTrainingExerciseRoleBasedOnHotSpot");
    ZrRttiRegisterMethod<Manager, &Manager::GetTrainingExerciseInSlotLocation>(type,
                                                                               "GetTrainingExerciseInSlotLocation");
    ZrRttiRegisterMethod<Manager, &Manager::AssignPlayerToTrainingExercise>(type, "AssignPlayerToTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::UnassignPlayerFromTrainingExercise>(type,
                                                                                "UnassignPlayerFromTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::AssignCoachToTrainingExercise>(type, "AssignCoachToTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::UnassignCoachFromTrainingExercise>(type,
                                                                               "UnassignCoachFromTrainingExercise");
    ZrRttiRegisterMethod<Manager, &Manager::OnEndOfDayUpdate>(type, "OnEndOfDayUpdate");
}

// A sector's "Row=" or "Column=" value: a checked integer (blanks before, a sign, 0x hexadecimal, leading-0 octal)
// that is not negative and below 256.
bool ParseSectorValue(const char* text, u8& out)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&text, &magnitude, &negative, 0))
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text != 0 || (negative && magnitude != 0) || magnitude > 255)
        return false;
    out = u8(magnitude);
    return true;
}

// The row and column of a sector node from its "key=value" texts in their order, the later winning.
void ReadSectorTexts(const std::vector<ZrString8>& texts, u8& row, u8& column)
{
    const ZrLabel8 rowLabel(ZrString8("Row"));
    const ZrLabel8 columnLabel(ZrString8("Column"));
    for (const ZrString8& text : texts) {
        const char* all = text.CStr();
        const char* equals = std::strchr(all, '=');
        if (!equals)
            continue;
        const ZrLabel8 key(ZrString8(all, u32(equals - all)));
        u8 value = 0;
        if (key == rowLabel && ParseSectorValue(equals + 1, value))
            row = value;
        else if (key == columnLabel && ParseSectorValue(equals + 1, value))
            column = value;
    }
}

void OnStartOfPlaygroundDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<Manager*>(object)->OnEndOfDayUpdate();
}

void OnUpgradedEvent(void* object, const ZrEventMessage& message)
{
    static_cast<Manager*>(object)->OnEnvironmentObjectUpgraded(message.GetParameter());
}

void OnPhaseSkipEvent(void* object, const ZrEventMessage&)
{
    // The punishments close while their exercises stand. The events manager calls an event's first subscriber and
    // then the others newest first, so the grounds screen, subscribed at its load, would hear the skip after the
    // manager had destroyed the instances: the manager closes them itself, first.
    static_cast<Manager*>(object)->ClosePunishmentAssignments();
    static_cast<Manager*>(object)->OnPhaseSkip();
}

void OnPersonStartedExerciseEvent(void* object, const ZrEventMessage& message)
{
    static_cast<Manager*>(object)->OnPersonStartedExercise(message);
}

void OnPersonEndedExerciseEvent(void* object, const ZrEventMessage& message)
{
    static_cast<Manager*>(object)->OnPersonEndedExercise(message);
}

void OnNewSeasonEvent(void* object, const ZrEventMessage& message)
{
    static_cast<Manager*>(object)->OnStartOfNewSeason(message.GetParameter());
}

// The manager's events in subscription order.
const struct
{
    ZrEventId* m_pId;
    void (*m_pHandler)(void*, const ZrEventMessage&);
} MANAGER_EVENTS[] = {{&g_kEventGameEnvironmentObjectUpgraded, &OnUpgradedEvent},
                      {&g_kEventGamePhaseSkip, &OnPhaseSkipEvent},
                      {&g_kEventGameStartOfPlaygroundDay, &OnStartOfPlaygroundDayEvent},
                      {&g_kEventGamePersonStartedExercise, &OnPersonStartedExerciseEvent},
                      {&g_kEventGamePersonEndedExercise, &OnPersonEndedExerciseEvent},
                      {&g_kEventGameStartOfNewSeason, &OnNewSeasonEvent}};

void PostEvent(ZrEventId* id, ZrRttiVirtualObject* data, i32 priority = 0)
{
    ZrEventMessage message(id, data);
    message.SetPriority(priority);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The first Trainings row (the current training); none without rows.
ZrDbRowRef CurrentTraining()
{
    const ZrTrainingsDataTable* trainings = ZrTrainingsDataTable::GetBound();
    for (u32 slot = 0; trainings && slot < trainings->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = trainings->GetRowAt(slot); row.m_uRecord)
            return row;
    return ZrDbRowRef{0, 0};
}

// The TrainingExercises rows of the current training, in table order.
std::vector<ZrDbRowRef> CurrentExerciseRows()
{
    std::vector<ZrDbRowRef> rows;
    const ZrDbRowRef training = CurrentTraining();
    const ZrTrainingExercisesDataTable* exercises = ZrTrainingExercisesDataTable::GetBound();
    for (u32 slot = 0; training.m_uRecord && exercises && slot < exercises->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = exercises->GetRowAt(slot);
            row.m_uRecord && ZrTrainingExercisesDataTable::GetTraining(row.m_uRecord).m_uRecord == training.m_uRecord)
            rows.push_back(row);
    return rows;
}

// The Players row that names the player in PlayerTrainings; the null row for an entity without player data.
ZrDbRowRef PlayerRowOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data ? ZrDbRowRef::FromRecord(data->GetPlayerData().GetRecord()) : ZrDbRowRef{0, 0};
}

// The PlayerTrainings rows of the player, in table order, that pass the filter.
template <class Filter>
std::vector<u32> PlayerTrainingRows(const ZrPlayerBaseEntity* player, Filter filter)
{
    std::vector<u32> found;
    const u32 record = PlayerRowOf(player).m_uRecord;
    const ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    for (u32 slot = 0; record && table && slot < table->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = table->GetRowAt(slot);
            row.m_uRecord && ZrPlayerTrainingsDataTable::GetPlayer(row.m_uRecord).m_uRecord == record &&
            filter(row.m_uRecord))
            found.push_back(row.m_uRecord);
    return found;
}

// The level clock in whole seconds, as the assignment rows keep it.
u32 LevelClockSeconds(const ZrLevel* level)
{
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    const f32 seconds = timer ? timer->GetSeconds() : 0.0f;
    return seconds > 0.0f ? u32(seconds) : 0u;
}

// A coach is known by his object label.
ZrLabel8 CoachLabel(const ZrEntity* coach)
{
    return coach ? ZrLabel8(coach->GetName()) : ZrLabel8();
}

// The gomap message with the exercise under "TrainingExercise".
void DeliverExerciseMessage(const ZrObject* receiver, const ZrObject* sender, const char* message,
                            ZrTrainingExercise* exercise)
{
    const ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    data->SetAttributeVirtual(ZrLabel8("TrainingExercise"), exercise);
    ZrGomapMessageManager::Get().DeliverToGomaps(receiver, sender, ZrLabel8(message), data.Get());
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
        for (const auto& event : MANAGER_EVENTS)
            events->Subscribe(event.m_pId, ZrEventDelegate{this, event.m_pHandler});
        m_bSubscribed = true;
    }
    return attached;
}

bool ZrTrainingExerciseManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        for (const auto& event : MANAGER_EVENTS)
            events->Unsubscribe(event.m_pId, ZrEventDelegate{this, event.m_pHandler});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    m_kExercises.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrTrainingExerciseManager::Initialise()
{
    LoadExerciseDefinitions();
    MarkAvailableTypes();
    BuildAllCategoryGrids();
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
    RestoreExercises();
    LoadEligibilityRules();
    return true;
}

void ZrTrainingExerciseManager::RestoreExercises()
{
    const ZrTrainingsDataTable* trainings = ZrTrainingsDataTable::GetBound();
    const ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
    u32 current = 0;
    for (u32 slot = 0; trainings && !current && slot < trainings->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = trainings->GetRowAt(slot);
            row.m_uRecord && ZrTrainingsDataTable::GetName(row.m_uRecord) == u"CurrentTraining")
            current = row.m_uRecord;
    for (u32 slot = 0; current && rows && slot < rows->GetRowCount(); ++slot) {
        const ZrDbRowRef row = rows->GetRowAt(slot);
        if (!row.m_uRecord || ZrTrainingExercisesDataTable::GetTraining(row.m_uRecord).m_uRecord != current)
            continue;
        const u32 id = ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord);
        const u32 category = u8(ZrTrainingExercisesDataTable::GetLocationCategory(row.m_uRecord));
        const u8 at = u8(ZrTrainingExercisesDataTable::GetLocationSlot(row.m_uRecord));
        ZrTrainingExercise* exercise =
            CreateExercise(id, u8(ZrTrainingExercisesDataTable::GetExerciseType(row.m_uRecord)),
                           u8(ZrTrainingExercisesDataTable::GetExerciseLevel(row.m_uRecord)), category, at);
        if (exercise)
            PlaceExercise(*exercise, category, at);
        else // The row stays for a later set-up (a building may define it by then).
            ZR_LOG_WARNING("Training exercise %u cannot be made; its row is kept\n", id);
    }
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
    if (std::find(m_kPunishmentExercises.begin(), m_kPunishmentExercises.end(), exercise) !=
        m_kPunishmentExercises.end())
        return true;
    const ZrTrainingExercise* placed = FindExercise(exercise);
    const Exercise* definition = placed ? GetExerciseTypeDefinition(*placed) : nullptr;
    return definition && definition->m_bPunishment;
}

u32 ZrTrainingExerciseManager::GetCurrentExercise(const ZrEntity* person) const
{
    for (const Assignment& assignment : m_kAssignments) {
        if (assignment.m_pPerson == person)
            return assignment.m_uExercise;
    }
    // A player assigned through his PlayerTrainings row.
    const ZrObject* object = person;
    const ZrDbRowRef row =
        ActiveTrainingOfPlayer(ZrPlayerBaseEntity::DynamicCast(const_cast<ZrObject*>(object)));
    return row.m_uRecord ? ZrPlayerTrainingsDataTable::GetExerciseId(row.m_uRecord) : NO_EXERCISE;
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
    // A player assigned through his row leaves as the training screens unassign him.
    const ZrObject* object = person;
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(const_cast<ZrObject*>(object));
    const ZrDbRowRef row = ActiveTrainingOfPlayer(player);
    if (!row.m_uRecord)
        return false;
    UnassignPlayerFromTrainingExercise(player, ZrPlayerTrainingsDataTable::GetExerciseId(row.m_uRecord));
    ++m_uRemovals;
    return true;
}

//-----------------------------------------------------------------------------
// Assignments of players and coaches
//-----------------------------------------------------------------------------
const ZrTrainingExerciseManager::Exercise*
ZrTrainingExerciseManager::GetExerciseTypeDefinition(const ZrTrainingExercise& exercise) const
{
    return FindType(exercise.GetLocationCategory(), exercise.GetExerciseType());
}

bool ZrTrainingExerciseManager::IsIntensityLocked(const ZrTrainingExercise& exercise) const
{
    const Exercise* definition = GetExerciseTypeDefinition(exercise);
    return definition && definition->m_bIntensityLocked;
}

u32 ZrTrainingExerciseManager::CountPlayersInRole(const ZrTrainingExercise& exercise, ZrLabel8 role)
{
    const ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    u32 count = 0;
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const u32 record = table->GetRowAt(slot).m_uRecord;
        if (record && ZrPlayerTrainingsDataTable::GetActive(record) &&
            ZrPlayerTrainingsDataTable::GetExerciseId(record) == exercise.GetTrainingExerciseId() &&
            ZrPlayerTrainingsDataTable::GetRole(record) == role.m_uValue &&
            ZrPlayerTrainingsDataTable::GetIntensity(record) == exercise.GetExerciseLevel())
            ++count;
    }
    return count;
}

namespace
{
// The exercise log is the user player's trainer-input log (location category, type, level; start and end dates),
// kept with his run-time state.
ZrUserPlayerData ExerciseLogOf(ZrPlayerBaseEntity* player)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data ? data->GetUserPlayerData() : ZrUserPlayerData();
}

void CloseExerciseLog(ZrPlayerBaseEntity* player)
{
    const ZrUserPlayerData log = ExerciseLogOf(player);
    if (log.IsTrainerInputOpen())
        log.CloseTrainerInput();
}

ZrPlayerEntity* PlayerOfMessage(const ZrEventMessage& message, const ZrTrainingExercise** exercise)
{
    const auto* data = ZrRttiKindCast<ZrExerciseEventData>(static_cast<ZrRttiVirtualObject*>(message.GetData()));
    *exercise = data ? data->GetExercise() : nullptr;
    return data ? ZrPlayerEntity::DynamicCast(data->GetPerson()) : nullptr;
}
} // namespace

void ZrTrainingExerciseManager::OnPersonStartedExercise(const ZrEventMessage& message)
{
    const ZrTrainingExercise* exercise = nullptr;
    ZrPlayerEntity* player = PlayerOfMessage(message, &exercise);
    // Only a player who performs it: one placed in his role without the people's behaviour opens none.
    if (player && exercise && player->GetGomap() &&
        player->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")))
        ExerciseLogOf(player).AddTrainerInput(i32(exercise->GetLocationCategory()), i32(exercise->GetExerciseType()),
                                              i32(exercise->GetExerciseLevel()));
    TellDirectorOfBuilding(message, true);
}

void ZrTrainingExerciseManager::OnPersonEndedExercise(const ZrEventMessage& message)
{
    const ZrTrainingExercise* exercise = nullptr;
    CloseExerciseLog(PlayerOfMessage(message, &exercise));
    TellDirectorOfBuilding(message, false);
}

void ZrTrainingExerciseManager::TellDirectorOfBuilding(const ZrEventMessage& message, bool enters)
{
    const auto* data = ZrRttiKindCast<ZrExerciseEventData>(static_cast<ZrRttiVirtualObject*>(message.GetData()));
    ZrPlayerEntity* player = data ? ZrPlayerEntity::DynamicCast(data->GetPerson()) : nullptr;
    const ZrTrainingExercise* exercise = data ? data->GetExercise() : nullptr;
    if (!player || !exercise)
        return;
    const u32 category = exercise->GetLocationCategory();
    if (category != ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH &&
        category != ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK &&
        category != ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH)
        return;
    const auto location = m_kDefinitions.find(category);
    const ZrLevel* level = GetLevel();
    const ZrGameplayInterpreter* objects = level ? level->GetGameplayInterpreter() : nullptr;
    ZrGameDirector* director = level ? ZrGameDirector::FindInLevel(level) : nullptr;
    if (location == m_kDefinitions.end() || location->second.m_kBuildingLabel.m_uValue == 0 || !objects || !director)
        return;
    ZrEntity* building = ZrRttiKindCast<ZrEntity>(objects->TryGetLevelObject(location->second.m_kBuildingLabel));
    if (!building)
        return;
    if (enters)
        director->PlayerEntersBuilding(player, building);
    else
        director->PlayerExitsBuilding(player, building);
}

void ZrTrainingExerciseManager::ChangePunishmentVice(ZrPlayerBaseEntity* player, const ZrTrainingExercise& exercise,
                                                     bool start)
{
    const Exercise* definition = GetExerciseTypeDefinition(exercise);
    ZrVicesManager* vices = ZrVicesManager::FindInLevel(GetLevel());
    if (!definition || !definition->m_bPunishment || definition->GetViceType() == 0 || !vices || !player)
        return;
    const ZrVice vice = ZrVice(definition->GetViceType());
    if (start)
        vices->AddClampedTimedIncrement(player, vice, g_fVicesDeltaForPunishmentExercise / 3600.0f, 0.0f, 100.0f);
    else
        vices->RemoveTimedIncrement(player, vice);
}

void ZrTrainingExerciseManager::AssignPlayerToTrainingExercise(ZrPlayerBaseEntity* player, u32 id, ZrLabel8 role)
{
    ZrTrainingExercise* exercise = FindExercise(id);
    ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    const ZrDbRowRef playerRow = PlayerRowOf(player);
    if (!exercise || !player)
        return;
    const u8 level = u8(exercise->GetExerciseLevel());
    const u32 now = LevelClockSeconds(GetLevel());
    const std::vector<u32> rows = PlayerTrainingRows(player, [&](u32 record) {
        return ZrPlayerTrainingsDataTable::GetExerciseId(record) == id &&
               ZrPlayerTrainingsDataTable::GetRole(record) == role.m_uValue &&
               ZrPlayerTrainingsDataTable::GetIntensity(record) == level;
    });
    if (rows.empty() && table && playerRow.m_uRecord) {
        const ZrDbRowRef row = table->CreateRow();
        if (row.m_uRecord) {
            ZrPlayerTrainingsDataTable::SetExerciseId(row.m_uRecord, id);
            ZrPlayerTrainingsDataTable::SetRole(row.m_uRecord, role.m_uValue);
            ZrPlayerTrainingsDataTable::SetPlayer(row.m_uRecord, playerRow);
            ZrPlayerTrainingsDataTable::SetCount(row.m_uRecord, 1);
            ZrPlayerTrainingsDataTable::SetIntensity(row.m_uRecord, level);
            ZrPlayerTrainingsDataTable::SetStartTime(row.m_uRecord, now);
            ZrPlayerTrainingsDataTable::SetTotTime(row.m_uRecord, 0);
            ZrPlayerTrainingsDataTable::SetOld(row.m_uRecord, false);
            ZrPlayerTrainingsDataTable::SetActive(row.m_uRecord, true);
        }
    } else if (!rows.empty()) {
        ZrPlayerTrainingsDataTable::SetCount(rows.front(), ZrPlayerTrainingsDataTable::GetCount(rows.front()) + 1);
        ZrPlayerTrainingsDataTable::SetStartTime(rows.front(), now);
        ZrPlayerTrainingsDataTable::SetActive(rows.front(), true);
    }
    ZrExerciseUtilities::PersonAssignedToExercise(player, exercise);
    DeliverExerciseMessage(player, this, "PlayerAssignedToTrainingExercise", exercise);
    ChangePunishmentVice(player, *exercise, true);
}

void ZrTrainingExerciseManager::UnassignPlayerFromTrainingExercise(ZrPlayerBaseEntity* player, u32 id)
{
    ZrTrainingExercise* exercise = FindExercise(id);
    if (!exercise || !player)
        return;
    DeliverExerciseMessage(player, this, "PlayerUnassignedFromTrainingExercise", exercise);
    ZrExerciseUtilities::PersonUnAssignedFromExercise(player, exercise);
    CloseExerciseLog(player);
    const u8 level = u8(exercise->GetExerciseLevel());
    const std::vector<u32> rows = PlayerTrainingRows(player, [&](u32 record) {
        return ZrPlayerTrainingsDataTable::GetExerciseId(record) == id &&
               ZrPlayerTrainingsDataTable::GetActive(record) &&
               ZrPlayerTrainingsDataTable::GetIntensity(record) == level;
    });
    if (!rows.empty())
        ZrPlayerTrainingsDataTable::SetActive(rows.front(), false);
    ChangePunishmentVice(player, *exercise, false);
}

void ZrTrainingExerciseManager::ReleasePlayerFromExercise(ZrPlayerBaseEntity* player)
{
    const ZrTrainingExerciseRole* role = GetAssignedTrainingExerciseRoleOfPlayer(player);
    ZrTrainingExercise* exercise = role ? role->GetTrainingExercise() : nullptr;
    if (!exercise)
        return;
    DeliverExerciseMessage(player, this, "UnassignPlayersFromTrainingExercise", exercise);
    ChangePunishmentVice(player, *exercise, false);
}

void ZrTrainingExerciseManager::AssignCoachToTrainingExercise(ZrEntity* coach, u32 id)
{
    const ZrDbRowRef row = ExerciseRowOfId(id);
    if (!row.m_uRecord)
        return;
    ZrTrainingExercisesDataTable::SetAssignedCoachHash(row.m_uRecord, CoachLabel(coach).m_uValue);
    ZrTrainingExercise* exercise = FindExercise(id);
    ZrExerciseUtilities::PersonAssignedToExercise(ZrRttiKindCast<ZrPersonEntity>(coach), exercise);
    if (exercise && coach)
        DeliverExerciseMessage(coach, this, "CoachAssignedToTrainingExercise", exercise);
}

void ZrTrainingExerciseManager::UnassignCoachFromTrainingExercise(ZrEntity* coach, u32 id)
{
    const ZrDbRowRef row = ExerciseRowOfId(id);
    if (!row.m_uRecord)
        return;
    ZrTrainingExercisesDataTable::SetAssignedCoachHash(row.m_uRecord, 0);
    ZrTrainingExercise* exercise = FindExercise(id);
    if (coach)
        DeliverExerciseMessage(coach, this, "CoachUnassignedFromTrainingExercise", exercise);
    ZrExerciseUtilities::PersonUnAssignedFromExercise(ZrRttiKindCast<ZrPersonEntity>(coach), exercise);
}

ZrDbRowRef ZrTrainingExerciseManager::ActiveTrainingOfPlayer(const ZrPlayerBaseEntity* player) const
{
    for (u32 record :
         PlayerTrainingRows(player, [](u32 row) { return ZrPlayerTrainingsDataTable::GetActive(row); }))
        if (ExerciseRowOfId(ZrPlayerTrainingsDataTable::GetExerciseId(record)).m_uRecord)
            return ZrDbRowRef::FromRecord(record);
    return ZrDbRowRef{0, 0};
}

const ZrTrainingExerciseRole*
ZrTrainingExerciseManager::GetAssignedTrainingExerciseRoleOfPlayer(const ZrPlayerBaseEntity* player) const
{
    const ZrDbRowRef row = ActiveTrainingOfPlayer(player);
    const ZrTrainingExercise* exercise =
        row.m_uRecord ? FindExercise(ZrPlayerTrainingsDataTable::GetExerciseId(row.m_uRecord)) : nullptr;
    return exercise ? exercise->FindRole(ZrLabel8::FromValue(ZrPlayerTrainingsDataTable::GetRole(row.m_uRecord)))
                    : nullptr;
}

ZrTrainingExercise* ZrTrainingExerciseManager::GetAssignedTrainingExerciseOfPlayer(const ZrPlayerBaseEntity* player) const
{
    const ZrDbRowRef row = ActiveTrainingOfPlayer(player);
    return row.m_uRecord ? FindExercise(ZrPlayerTrainingsDataTable::GetExerciseId(row.m_uRecord)) : nullptr;
}

ZrTrainingExercise* ZrTrainingExerciseManager::GetAssignedTrainingExerciseOfCoach(const ZrEntity* coach) const
{
    const u32 label = CoachLabel(coach).m_uValue;
    for (const ZrDbRowRef& row : CurrentExerciseRows())
        if (label && ZrTrainingExercisesDataTable::GetAssignedCoachHash(row.m_uRecord) == label)
            return FindExercise(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord));
    return nullptr;
}

ZrCoachEntity* ZrTrainingExerciseManager::GetCoachAssignedToTrainingExercise(u32 id) const
{
    const ZrDbRowRef row = ExerciseRowOfId(id);
    const u32 label = row.m_uRecord ? ZrTrainingExercisesDataTable::GetAssignedCoachHash(row.m_uRecord) : 0;
    const ZrLevel* level = GetLevel();
    const ZrGameplayInterpreter* objects = level ? level->GetGameplayInterpreter() : nullptr;
    if (!label || !objects)
        return nullptr;
    return ZrRttiKindCast<ZrCoachEntity>(objects->TryGetLevelObject(ZrLabel8::FromValue(label)));
}

ZrTrainingExercise* ZrTrainingExerciseManager::GetNextAvailableCoachTrainingExercise() const
{
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        if (ZrTrainingExercisesDataTable::GetAssignedCoachHash(row.m_uRecord) != 0)
            continue;
        ZrTrainingExercise* exercise = FindExercise(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord));
        const auto* component =
            exercise ? ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent()) : nullptr;
        if (component && component->IsCoachRequired())
            return exercise;
    }
    return nullptr;
}

ZrDbRowRef ZrTrainingExerciseManager::ExerciseRowOfId(u32 id)
{
    for (const ZrDbRowRef& row : CurrentExerciseRows())
        if (ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord) == id)
            return row;
    return ZrDbRowRef{0, 0};
}

void ZrTrainingExerciseManager::StopPlayersPerformingExercises()
{
    m_uRemovals += u32(m_kAssignments.size());
    m_kAssignments.clear();
    const ZrRefPtr<ZrGomapAttributesMap> none(new ZrGomapAttributesMap());
    ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(ZrFindLevelGameDirector(GetLevel()), this,
                                                                   ZrLabel8("Players"),
                                                                   ZrLabel8("StopPlayersPerformingExercise"),
                                                                   none.Get());
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        const ZrTrainingExercise* exercise = FindExercise(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord));
        auto* component = exercise ? ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent()) : nullptr;
        if (auto* activity = component ? ZrRttiKindCast<ZrTrainingActivity>(component->GetOwner()) : nullptr)
            activity->ReleasePlayersOfExercise(component, false);
    }
}

void ZrTrainingExerciseManager::ClosePunishmentAssignments()
{
    ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        const u32 id = ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord);
        ZrTrainingExercise* exercise = FindExercise(id);
        if (!exercise || !IsPunishmentExercise(id))
            continue;
        for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot)
            if (const ZrDbRowRef assignment = table->GetRowAt(slot);
                assignment.m_uRecord && ZrPlayerTrainingsDataTable::GetExerciseId(assignment.m_uRecord) == id)
                ZrPlayerTrainingsDataTable::SetActive(assignment.m_uRecord, false);
        if (g_bTrainingPunishmentsDeletePlacedExercisesOnNewPhase) {
            const ZrRefPtr<ZrTrainingExercise> keep(exercise);
            DeleteExercise(*exercise);
        }
    }
}

void ZrTrainingExerciseManager::AddDefinition(const ZrTrainingExerciseDefinition& definition)
{
    m_kDefinitions[definition.m_uCategory] = definition;
    // As the definitions file does, a location that names its building makes it a training building.
    if (definition.m_kBuildingLabel.m_uValue != 0)
        m_kBuildings[definition.m_kBuildingLabel.m_uValue] = definition.m_uCategory;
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
    if (!CurrentTraining().m_uRecord)
        return;
    ZrTrainingExercisesDataTable* table = ZrTrainingExercisesDataTable::GetBound();
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        if (ZrTrainingExercise* exercise = FindExercise(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord))) {
            RemoveExercise(*exercise);
            table->DeleteRow(row);
        }
    }
    PostEvent(&g_kEventGameAllTrainingExercisesDeletedAndUnassigned, this);
}

//-----------------------------------------------------------------------------
// Placed exercises
//-----------------------------------------------------------------------------
ZrTrainingExercise* ZrTrainingExerciseManager::FindExercise(u32 id) const
{
    const auto found = m_kExercises.find(id);
    return found == m_kExercises.end() ? nullptr : found->second.Get();
}

ZrTrainingExercise* ZrTrainingExerciseManager::FindScheduledExercise(u32 type, u32 level, u32 category, u8 slot) const
{
    // By the rows' slot: an exercise placed where its rectangle does not fit occupies no slot but keeps its row's.
    for (const auto& entry : m_kExercises) {
        ZrTrainingExercise* exercise = entry.second.Get();
        const ZrDbRowRef row = ExerciseRowOfId(entry.first);
        if (exercise && row.m_uRecord && exercise->GetExerciseType() == type &&
            exercise->GetExerciseLevel() == level && exercise->GetLocationCategory() == category &&
            ZrTrainingExercisesDataTable::GetLocationSlot(row.m_uRecord) == slot)
            return exercise;
    }
    return nullptr;
}

ZrTrainingExercise* ZrTrainingExerciseManager::CreateExercise(u32 id, u32 type, u32 level, u32 category, u8 slot)
{
    const auto location = m_kDefinitions.find(category);
    const Exercise* definition = location == m_kDefinitions.end() ? nullptr : location->second.GetTypeDefinition(type);
    if (!definition)
        return nullptr;
    const Exercise::LevelDefinition* placement =
        definition->FindLevelDefinition(GetCategoryVersion(category), level, slot);
    ZrLevel* owner = GetLevel();
    ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(owner);
    if (!placement || !activity)
        return nullptr;
    const ZrPath path(placement->m_strXml);
    ZrGameStream stream;
    if (!stream.Load(path, false) || !stream.GetScene()) {
        ZR_LOG_ERROR("Cannot load %s\n%s\n", ZrToUtf8(path).CStr(), stream.GetLastErrorMessage().CStr());
        return nullptr;
    }
    ZrRefPtr<ZrLinkProvider::Module> module(new ZrScene::SceneModule(stream.GetScene()));
    if (!owner->AttachModule(module.Get(), nullptr, activity))
        return nullptr;
    ZrEntity* root = activity->FindEntityByName(ZrToUtf8(placement->m_strEntity));
    if (!root)
        return nullptr;
    if (ZrSceneGraphNode* node = root->GetSceneGraphRoot()) {
        const ZrRefPtr<ZrExerciseRootTransformHandler> handler(new ZrExerciseRootTransformHandler(root));
        node->AddTransformHandler(handler.Get(), true);
    }
    char suffix[16];
    ZrSnprintf(suffix, sizeof(suffix), "_Id%u", id);
    root->SetName(ZrToUtf8(placement->m_strEntity) + suffix);

    ZrRefPtr<ZrTrainingExerciseComponent> component;
    if (const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName(definition->m_strClass.CStr()))) {
        // Checked before anything is made: an object of another class would run as the exercise.
        if (!ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti())) {
            ZR_LOG_WARNING("%s is not a training exercise component\n", definition->m_strClass.CStr());
        } else {
            void* instance = nullptr;
            if (kind->Create(&instance) && instance)
                component = static_cast<ZrTrainingExerciseComponent*>(
                    ZrRttiClass::Convert(instance, kind, ZrTrainingExerciseComponent::GetStaticRtti()));
        }
    }
    if (component) {
        component->SetExerciseType(type);
        component->SetExerciseLevel(level);
        component->SetDressingMode(ZrTrainingExercisesDataTypes::ParseDressingMode(definition->m_strDressingMode));
    }
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(module.Get(), type, id, level, root, component.Get()));
    StoreExercise(exercise.Get());
    AddExerciseRoles(*exercise, *definition);
    if (component)
        component->SetTrainingExercise(exercise.Get());
    return exercise.Get();
}

ZrTrainingExercise* ZrTrainingExerciseManager::AddExercise(u32 type, u32 level, u32 category, u8 slot)
{
    ZrTrainingExercise* exercise = CreateExercise(NextExerciseId(), type, level, category, slot);
    if (exercise)
        AddToSchedule(*exercise, type, level, category, slot);
    return exercise;
}

void ZrTrainingExerciseManager::AddToSchedule(ZrTrainingExercise& exercise, u32 type, u32 level, u32 category, u8 slot)
{
    PlaceExercise(exercise, category, slot);
    if (ZrTrainingExercisesDataTable* table = ZrTrainingExercisesDataTable::GetBound()) {
        const ZrDbRowRef row = table->CreateRow();
        if (row.m_uRecord) {
            ZrTrainingExercisesDataTable::SetTraining(row.m_uRecord, CurrentTraining());
            ZrTrainingExercisesDataTable::SetExerciseId(row.m_uRecord, exercise.GetTrainingExerciseId());
            ZrTrainingExercisesDataTable::SetExerciseType(row.m_uRecord, i8(type));
            ZrTrainingExercisesDataTable::SetExerciseLevel(row.m_uRecord, i8(level));
            ZrTrainingExercisesDataTable::SetLocationCategory(row.m_uRecord, i8(category));
            ZrTrainingExercisesDataTable::SetLocationSlot(row.m_uRecord, slot);
        }
    }
    PostEvent(&g_kEventGameTrainingExerciseCreated, &exercise);
}

const ZrTrainingExerciseManager::Exercise* ZrTrainingExerciseManager::FindType(u32 category, u32 type) const
{
    const auto location = m_kDefinitions.find(category);
    return location == m_kDefinitions.end() ? nullptr : location->second.GetTypeDefinition(type);
}

bool ZrTrainingExerciseManager::LevelDefinitionExists(u32 category, u32 type, u32 level, u8 slot) const
{
    const Exercise* definition = FindType(category, type);
    return definition && definition->FindLevelDefinition(u8(level + 1), level, slot);
}

u8 ZrTrainingExerciseManager::SlotForNewLevel(u32 category, u8 slot, u32 type, u32 oldLevel, u32 newLevel) const
{
    const Exercise* definition = FindType(category, type);
    const Exercise::LevelDefinition* placement =
        definition ? definition->GetLevelDefinition(u8(oldLevel + 1), oldLevel, slot) : nullptr;
    if (!placement || placement->m_uSide == ZrTrainingExercisesDataTypes::SIDE_NONE)
        return slot;
    const u8 side = definition->GetSlotForSide(u8(newLevel + 1), newLevel, placement->m_uSide);
    return side != ZrTrainingExerciseDefinition::NO_SLOT ? side : slot;
}

ZrTrainingExercise* ZrTrainingExerciseManager::ChangeExerciseLevel(ZrTrainingExercise& exercise, u32 type, u32 level)
{
    if (level == exercise.GetExerciseLevel())
        return nullptr;
    const u32 category = exercise.GetLocationCategory();
    const u8 slot = u8(exercise.GetLocationSlot());
    const u8 newSlot = SlotForNewLevel(category, slot, type, exercise.GetExerciseLevel(), level);
    if (!LevelDefinitionExists(category, type, level, newSlot))
        return nullptr;
    const std::vector<std::pair<ZrPlayerBaseEntity*, ZrLabel8>> assigned = AssignedPlayersOfExercise(exercise);
    // Those the new footprint covers (the old exercise among them when it overlaps), by first slot.
    std::vector<u8> slots;
    ComputeSlots(type, level, category, newSlot, slots);
    std::vector<ZrRefPtr<ZrTrainingExercise>> covered;
    for (u8 taken : slots)
        if (ZrTrainingExercise* occupant = GetTrainingExerciseInSlotLocation(category, taken))
            if (std::none_of(covered.begin(), covered.end(), [occupant](const auto& e) { return e.Get() == occupant; }))
                covered.push_back(occupant);
    // Made before anything goes: a level whose scene cannot be made keeps the old exercise, its row and its players.
    ZrRefPtr<ZrTrainingExercise> made(CreateExercise(NextExerciseId(), type, level, category, newSlot));
    if (!made)
        return nullptr;
    for (const ZrRefPtr<ZrTrainingExercise>& old : covered)
        DeleteExercise(*old);
    AddToSchedule(*made, type, level, category, newSlot);
    if (assigned.empty())
        return made.Get();
    constexpr u32 ROLE_NUMBERS = 9;
    u32 capacity[ROLE_NUMBERS] = {};
    for (const auto& entry : made->GetRoles()) {
        const ZrLabel8 role = entry.second.GetTrainingExerciseRoleLabel();
        const u32 number = ZrTrainingExerciseRole::GetRoleIndex(role);
        if (number < ROLE_NUMBERS)
            capacity[number] = m_kEligibilityRules.CalculateMaxNumPersons(type, level, role);
    }
    ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(GetLevel());
    for (const auto& [player, role] : assigned) {
        const u32 number = made->FindRole(role) ? ZrTrainingExerciseRole::GetRoleIndex(role) : ROLE_NUMBERS;
        if (number >= ROLE_NUMBERS || capacity[number] == 0)
            continue;
        --capacity[number];
        AssignPlayerToTrainingExercise(player, made->GetTrainingExerciseId(), role);
        if (ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player); activity && footballer)
            activity->MovePlayerToExerciseRole(
                footballer, ZrRttiKindCast<ZrTrainingExerciseComponent>(made->GetComponent()), role);
        ZrExerciseUtilities::PersonStartedExercise(player, made.Get());
    }
    return made.Get();
}

std::vector<std::pair<ZrPlayerBaseEntity*, ZrLabel8>>
ZrTrainingExerciseManager::AssignedPlayersOfExercise(const ZrTrainingExercise& exercise) const
{
    std::vector<std::pair<ZrPlayerBaseEntity*, ZrLabel8>> assigned;
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel());
    const ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    if (!squad || !table)
        return assigned;
    for (const auto& entry : exercise.GetRoles()) {
        const ZrLabel8 role = entry.second.GetTrainingExerciseRoleLabel();
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
            const u32 record = table->GetRowAt(slot).m_uRecord;
            if (!record || !ZrPlayerTrainingsDataTable::GetActive(record) ||
                ZrPlayerTrainingsDataTable::GetExerciseId(record) != exercise.GetTrainingExerciseId() ||
                ZrPlayerTrainingsDataTable::GetRole(record) != role.m_uValue ||
                ZrPlayerTrainingsDataTable::GetIntensity(record) != exercise.GetExerciseLevel())
                continue;
            if (ZrPlayerBaseEntity* player =
                    squad->FindEntityOfPlayerRecord(ZrPlayerTrainingsDataTable::GetPlayer(record).m_uRecord))
                assigned.emplace_back(player, role);
        }
    }
    return assigned;
}

const ZrTrainingExerciseRole* ZrTrainingExerciseManager::FindTrainingExerciseRoleBasedOnHotSpot(const ZrEntity* hotSpot) const
{
    if (!hotSpot)
        return nullptr;
    for (const auto& exercise : m_kExercises)
        if (const ZrTrainingExerciseRole* role = exercise.second->FindRoleOfHotSpot(hotSpot))
            return role;
    return nullptr;
}

u32 ZrTrainingExerciseManager::FindRoleIdBasedOnHotSpot(const ZrEntity* hotSpot) const
{
    const ZrTrainingExerciseRole* found = FindTrainingExerciseRoleBasedOnHotSpot(hotSpot);
    const ZrTrainingExercise* exercise = found ? found->GetTrainingExercise() : nullptr;
    return exercise ? FindRoleId(exercise->GetTrainingExerciseId(), found->GetTrainingExerciseRoleLabel()) : NO_ROLE;
}

void ZrTrainingExerciseManager::StoreExercise(ZrTrainingExercise* exercise)
{
    if (exercise)
        m_kExercises[exercise->GetTrainingExerciseId()] = exercise;
}

void ZrTrainingExerciseManager::DestroyExercise(ZrTrainingExercise& exercise)
{
    PostEvent(&g_kEventGameTrainingExerciseDeleted, &exercise);
    UnplaceExercise(exercise);
    exercise.ReleaseScene(GetLevel());
}

void ZrTrainingExerciseManager::RemoveExercise(ZrTrainingExercise& exercise)
{
    const auto found = m_kExercises.find(exercise.GetTrainingExerciseId());
    if (found == m_kExercises.end() || found->second.Get() != &exercise)
        return;
    // The map's reference goes last: the exercise lives through its own destruction.
    const ZrRefPtr<ZrTrainingExercise> keep(&exercise);
    AnnounceExerciseGoing(exercise);
    DestroyExercise(exercise);
    DropExerciseRoles(exercise.GetTrainingExerciseId());
    m_kExercises.erase(exercise.GetTrainingExerciseId());
}

void ZrTrainingExerciseManager::AnnounceExerciseGoing(ZrTrainingExercise& exercise)
{
    ZrLevel* level = GetLevel();
    const ZrGameplayInterpreter* objects = level ? level->GetGameplayInterpreter() : nullptr;
    const ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    const ZrTrainingExerciseDefinition* location = GetDefinition(exercise.GetLocationCategory());
    if (location && location->m_kBuildingLabel.m_uValue != 0 && objects)
        if (auto* building = ZrRttiKindCast<ZrEntity>(objects->TryGetLevelObject(location->m_kBuildingLabel)))
            data->SetAttributeVirtual(ZrLabel8("BuildingLabel"), building);
    data->SetAttributeVirtual(ZrLabel8("TrainingExercise"), &exercise);
    // The people of the exercise leave it: the squad, the coaches, and the two carers when the grounds have them.
    const ZrLabel8 message("TrainingExerciseBeingDeletedAndUnassigned");
    ZrGomapMessageManager& gomaps = ZrGomapMessageManager::Get();
    const ZrDirector* director = ZrFindLevelGameDirector(level);
    gomaps.BroadcastSynchronizedGomapMessage(director, this, ZrLabel8("Players"), message, data.Get());
    gomaps.BroadcastSynchronizedGomapMessage(director, this, ZrLabel8("Coach"), message, data.Get());
    for (const char* carer : {"Psychologist", "Physiotherapist"}) {
        const auto* agent = objects ? ZrRttiKindCast<ZrAiAgentEntity>(objects->TryGetLevelObject(ZrLabel8(carer)))
                                    : nullptr;
        if (agent && agent->GetGomap())
            gomaps.DeliverToGomaps(agent, this, message, data.Get());
    }
}

void ZrTrainingExerciseManager::DeleteExercise(ZrTrainingExercise& exercise)
{
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        if (ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord) == exercise.GetTrainingExerciseId()) {
            RemoveExercise(exercise);
            ZrTrainingExercisesDataTable::GetBound()->DeleteRow(row);
            return;
        }
    }
}

void ZrTrainingExerciseManager::DeleteExercisesInCategory(u32 category)
{
    ZrTrainingExercisesDataTable* table = ZrTrainingExercisesDataTable::GetBound();
    for (const ZrDbRowRef& row : CurrentExerciseRows()) {
        if (u32(u8(ZrTrainingExercisesDataTable::GetLocationCategory(row.m_uRecord))) != category)
            continue;
        if (ZrTrainingExercise* exercise = FindExercise(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord))) {
            RemoveExercise(*exercise);
            table->DeleteRow(row);
        }
    }
}

void ZrTrainingExerciseManager::OnEnvironmentObjectUpgraded(u32 upgradeType)
{
    const u32 category = ZrTrainingExercisesDataTypes::GetLocationCategoryOfUpgradeType(upgradeType);
    if (category >= CATEGORY_COUNT)
        return;
    DeleteExercisesInCategory(category);
    m_akCategories[category] = CategoryRecord();
    BuildCategoryGrid(category);
}

void ZrTrainingExerciseManager::OnPhaseSkip()
{
    // Destruction may post and release: walk a copy.
    const std::map<u32, ZrRefPtr<ZrTrainingExercise>> exercises = m_kExercises;
    for (const auto& exercise : exercises) {
        DestroyExercise(*exercise.second);
        DropExerciseRoles(exercise.first);
    }
    m_kExercises.clear();
}

void ZrTrainingExerciseManager::OnStartOfNewSeason(u32 parameter)
{
    if (parameter == 0)
        return;
    ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), false, true);
    DeleteAllExercises();
    PostEvent(&g_kEventGameRequestCollisionOnNavmesh, nullptr, 2147483647);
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
    // The assignments of the training screens and of a continued career live in the training rows.
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(const_cast<ZrEntity*>(person));
    const ZrTrainingExerciseRole* role = player ? GetAssignedTrainingExerciseRoleOfPlayer(player) : nullptr;
    const ZrTrainingExercise* exercise = role ? role->GetTrainingExercise() : nullptr;
    return exercise ? FindRoleId(exercise->GetTrainingExerciseId(), role->GetTrainingExerciseRoleLabel()) : NO_ROLE;
}

u32 ZrTrainingExerciseManager::FindRoleId(u32 exerciseId, ZrLabel8 role) const
{
    for (const ExerciseRole& held : m_kRoles)
        if (held.m_kDefinition.m_uExerciseId == exerciseId && held.m_uRole == role.m_uValue)
            return held.m_uId;
    return NO_ROLE;
}

void ZrTrainingExerciseManager::AddExerciseRoles(const ZrTrainingExercise& exercise, const Exercise& definition)
{
    DropExerciseRoles(exercise.GetTrainingExerciseId());
    for (const auto& entry : exercise.GetRoles()) {
        ExerciseRole role;
        role.m_uId = m_uNextRoleId++;
        role.m_uRole = entry.first;
        role.m_kDefinition.m_uExerciseId = exercise.GetTrainingExerciseId();
        role.m_kDefinition.m_uType = exercise.GetExerciseType();
        role.m_kDefinition.m_uIntensity = exercise.GetExerciseLevel();
        role.m_kDefinition.m_uViceKey = definition.GetViceType();
        m_kRoles.push_back(role);
    }
}

void ZrTrainingExerciseManager::DropExerciseRoles(u32 exerciseId)
{
    for (const ExerciseRole& role : m_kRoles)
        if (role.m_kDefinition.m_uExerciseId == exerciseId)
            m_kRoleAssignments.erase(std::remove_if(m_kRoleAssignments.begin(), m_kRoleAssignments.end(),
                                                    [&role](const RoleAssignment& a) { return a.m_uRole == role.m_uId; }),
                                     m_kRoleAssignments.end());
    m_kRoles.erase(std::remove_if(m_kRoles.begin(), m_kRoles.end(),
                                  [exerciseId](const ExerciseRole& r) { return r.m_kDefinition.m_uExerciseId == exerciseId; }),
                   m_kRoles.end());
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

//-----------------------------------------------------------------------------
// Placement grids
//-----------------------------------------------------------------------------
ZrSceneObject* ZrTrainingExerciseManager::FindSectorGroup(ZrLevel* level, u32 category)
{
    const char* name = ZrTrainingExercisesDataTypes::GetSectorGroupName(category);
    if (!name || !level)
        return nullptr;
    const ZrString8 groupName(name);
    ZrSceneObject* group = level->FindEntityByName(groupName);
    for (u32 i = 0; !group && i < level->GetActivities().GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = level->GetActivities().GetMainEntry(i);
        if (entry.IsLive())
            if (ZrEntity* entity = static_cast<ZrActivity*>(entry.m_pObject)->FindEntityByName(groupName))
                group = entity->GetSceneObject();
    }
    return group;
}

void ZrTrainingExerciseManager::BuildCategoryGrid(u32 category)
{
    ZrLevel* level = GetLevel();
    ZrSceneObject* group = FindSectorGroup(level, category);
    ZrSceneGraph* graph = group ? group->GetSceneGraph() : nullptr;
    if (!graph)
        return;
    ZrUpdateContext context;
    context.SetCamera(level->GetActiveCamera());
    group->Update(context);
    std::vector<Sector> sectors;
    if (const ZrCollisionObject* collision = graph->GetCollisionObject(true)) {
        for (u32 i = 0; i < collision->GetElementCount(); ++i) {
            const ZrCollisionObject::Element* element = collision->GetElement(i);
            if (!element || !element->m_pNode)
                continue;
            // The element lists its node's texts last first.
            const std::vector<ZrString8> texts(element->m_kGroups.rbegin(), element->m_kGroups.rend());
            Sector sector{0, 0, ZrTransform::FromEngine(element->m_pNode->GetWorldTransform())};
            ReadSectorTexts(texts, sector.m_uRow, sector.m_uColumn);
            sectors.push_back(sector);
        }
    }
    SetCategoryGrid(category, sectors);
}

void ZrTrainingExerciseManager::BuildAllCategoryGrids()
{
    for (u32 category = 0; category < CATEGORY_COUNT; ++category)
        BuildCategoryGrid(category);
}

bool ZrTrainingExerciseManager::SetCategoryGrid(u32 category, const std::vector<Sector>& sectors)
{
    if (category >= CATEGORY_COUNT)
        return false;
    CategoryRecord& record = m_akCategories[category];
    record = CategoryRecord();
    std::map<u8, std::map<u8, ZrTransform>> cells;
    for (const Sector& sector : sectors)
        cells[sector.m_uRow][sector.m_uColumn] = sector.m_kTransform;
    if (cells.empty())
        return true;
    const size_t rows = cells.size();
    const size_t columns = cells.begin()->second.size();
    bool valid = rows * columns <= 255 && cells.begin()->first == 1 && cells.rbegin()->first == rows;
    for (const auto& row : cells)
        valid = valid && row.second.size() == columns && row.second.begin()->first == 1 &&
                row.second.rbegin()->first == columns;
    if (!valid) {
        ZR_LOG_WARNING("%s has no full grid of rows and columns from 1 and at most 255 sectors\n",
                       ZrTrainingExercisesDataTypes::GetSectorGroupName(category));
        return false;
    }
    record.m_uRows = u8(rows);
    record.m_uColumns = u8(columns);
    for (const auto& row : cells)
        for (const auto& cell : row.second)
            record.m_kSlots[u8((row.first - 1) * columns + cell.first)].m_kTransform = cell.second;
    return true;
}

const ZrTrainingExerciseManager::CategoryRecord* ZrTrainingExerciseManager::GetCategoryRecord(u32 category) const
{
    return category < CATEGORY_COUNT ? &m_akCategories[category] : nullptr;
}

u32 ZrTrainingExerciseManager::GetNumLocationSlots(u32 category) const
{
    return category < CATEGORY_COUNT ? u32(m_akCategories[category].m_kSlots.size()) : 0;
}

const ZrTrainingExerciseManager::SlotRecord* ZrTrainingExerciseManager::GetSlotRecord(u32 category, u8 slot) const
{
    if (category >= CATEGORY_COUNT)
        return nullptr;
    const auto found = m_akCategories[category].m_kSlots.find(slot);
    return found == m_akCategories[category].m_kSlots.end() ? nullptr : &found->second;
}

ZrTrainingExercise* ZrTrainingExerciseManager::GetTrainingExerciseInSlotLocation(u32 category, u8 slot) const
{
    const SlotRecord* record = GetSlotRecord(category, slot);
    return record ? record->m_pExercise : nullptr;
}

ZrEnvironmentUpgradeManager* ZrTrainingExerciseManager::FindUpgrades() const
{
    return ZrEnvironmentUpgradeManager::FindInLevel(GetLevel());
}

u8 ZrTrainingExerciseManager::GetCategoryVersion(u32 category) const
{
    const u32 building = ZrTrainingExercisesDataTypes::GetBuildingUpgradeType(category);
    const ZrEnvironmentUpgradeManager* upgrades = FindUpgrades();
    return upgrades && building != 15 ? upgrades->GetUpgradeVersion(building) : 1;
}

void ZrTrainingExerciseManager::ComputeSlots(u32 type, u32 level, u32 category, u8 slot, std::vector<u8>& out) const
{
    out.clear();
    const auto location = m_kDefinitions.find(category);
    const Exercise* definition = location == m_kDefinitions.end() ? nullptr : location->second.GetTypeDefinition(type);
    if (!definition || category >= CATEGORY_COUNT)
        return;
    const Exercise::LevelDefinition* placement =
        definition->FindLevelDefinition(GetCategoryVersion(category), level, slot);
    const CategoryRecord& record = m_akCategories[category];
    if (!placement || record.m_uRows == 0 || record.m_uColumns == 0)
        return;
    const u32 columns = record.m_uColumns;
    const u32 rowIndex = (u32(slot) - 1) / columns;
    if (slot == 0 || rowIndex + placement->m_uSlotsHigh > record.m_uRows)
        return;
    const u32 column = slot - columns * rowIndex;
    if (column + placement->m_uSlotsWide - 1 > columns)
        return;
    u32 first = slot;
    for (u32 row = 0; row < placement->m_uSlotsHigh; ++row, first += columns)
        for (u32 step = 0; step < placement->m_uSlotsWide; ++step)
            out.push_back(u8(first + step));
}

bool ZrTrainingExerciseManager::CanPlaceExercise(u32 type, u32 level, u32 category, u8 slot) const
{
    if (!IsExerciseAvailable(category, type, level, true))
        return false;
    std::vector<u8> slots;
    ComputeSlots(type, level, category, slot, slots);
    return !slots.empty() && std::all_of(slots.begin(), slots.end(), [this, category](u8 taken) {
        const SlotRecord* record = GetSlotRecord(category, taken);
        return record && !record->m_pExercise;
    });
}

void ZrTrainingExerciseManager::PlaceExercise(ZrTrainingExercise& exercise, u32 category, u8 slot)
{
    std::vector<u8> slots;
    ComputeSlots(exercise.GetExerciseType(), exercise.GetExerciseLevel(), category, slot, slots);
    exercise.SetLocationCategory(category);
    for (u8 taken : slots) {
        if (category < CATEGORY_COUNT)
            if (auto found = m_akCategories[category].m_kSlots.find(taken); found != m_akCategories[category].m_kSlots.end())
                found->second.m_pExercise = &exercise;
        exercise.AddLocationSlot(taken);
    }
    if (ZrEntity* root = exercise.GetTrainingExerciseEntity())
        if (const SlotRecord* record = GetSlotRecord(category, slot))
            root->SetTransform(record->m_kTransform);
    if (ZrComponent* component = exercise.GetComponent())
        if (ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(GetLevel()))
            activity->AttachComponent(component, 0);
}

void ZrTrainingExerciseManager::UnplaceExercise(ZrTrainingExercise& exercise)
{
    const u32 category = exercise.GetLocationCategory();
    for (u8 slot : exercise.GetLocationSlots()) {
        if (category >= CATEGORY_COUNT)
            break;
        auto found = m_akCategories[category].m_kSlots.find(slot);
        if (found != m_akCategories[category].m_kSlots.end() && found->second.m_pExercise == &exercise)
            found->second.m_pExercise = nullptr;
    }
    exercise.ClearLocationSlots();
    exercise.SetLocationCategory(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE);
    if (ZrComponent* component = exercise.GetComponent())
        if (ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(GetLevel()))
            if (component->GetOwner() == activity) {
                // Its players leave it first, so that none keeps an exercise that has gone; one it refuses to let go
                // keeps it attached.
                if (ZrRttiClass::IsKindOf(component->GetRtti(), ZrTrainingExerciseComponent::GetStaticRtti()))
                    activity->RemoveExerciseComponent(static_cast<ZrTrainingExerciseComponent*>(component));
                else
                    activity->DetachComponent(component);
            }
}

//-----------------------------------------------------------------------------
// Availability
//-----------------------------------------------------------------------------
void ZrTrainingExerciseManager::MarkAvailableTypes()
{
    for (auto& location : m_kDefinitions)
        for (auto& type : location.second.m_kTypes)
            if (!type.second.m_bAvailable &&
                (g_bGameBoolEnvironmentUpgradeAllExercisesAvailable ||
                 ZrEnvironmentUpgradeManager::HasExerciseRow(type.first, location.first)))
                type.second.m_bAvailable = true;
}

bool ZrTrainingExerciseManager::PassesBranchTest(const Exercise& type, u32 category, bool anyLevel, u32 level) const
{
    const ZrEnvironmentUpgradeManager* upgrades = FindUpgrades();
    if (!upgrades)
        return false;
    const auto passes = [&](u8 version) {
        for (u8 branch : upgrades->m_uCurrentUpgradeLevel) {
            if (branch == 255)
                continue;
            if (anyLevel ? type.HasEnvironmentLevel(version, branch) : type.HasEnvironmentLevel(version, level, branch))
                return true;
        }
        return false;
    };
    const u32 building = ZrTrainingExercisesDataTypes::GetBuildingUpgradeType(category);
    if (building != 15 && passes(upgrades->GetUpgradeVersion(building)))
        return true;
    return passes(0);
}

bool ZrTrainingExerciseManager::IsTypeLevelUnlocked(const Exercise& type, u32 category) const
{
    return type.m_bAvailable && PassesBranchTest(type, category, true, 0);
}

bool ZrTrainingExerciseManager::IsExerciseAvailable(u32 category, u32 type, u32 level, bool require) const
{
    const auto location = m_kDefinitions.find(category);
    const Exercise* definition = location == m_kDefinitions.end() ? nullptr : location->second.GetTypeDefinition(type);
    if (!definition || (require && !definition->m_bAvailable))
        return false;
    return PassesBranchTest(*definition, category, false, level);
}

bool ZrTrainingExerciseManager::IsTypeDefined(u32 category, u32 type) const
{
    const auto location = m_kDefinitions.find(category);
    return location != m_kDefinitions.end() && location->second.GetTypeDefinition(type) != nullptr;
}

bool ZrTrainingExerciseManager::IsTypeUnlocked(u32 category, u32 type) const
{
    const auto location = m_kDefinitions.find(category);
    const Exercise* definition = location == m_kDefinitions.end() ? nullptr : location->second.GetTypeDefinition(type);
    return definition && IsTypeLevelUnlocked(*definition, category);
}

bool ZrTrainingExerciseManager::IsSkillTrainable(u32 skill) const
{
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    if (!data)
        return false;
    for (const auto& location : m_kDefinitions)
        for (const auto& type : location.second.m_kTypes)
            if (IsTypeLevelUnlocked(type.second, location.first) &&
                data->NamedExerciseImprovesSkill(type.second.GetNameLabel(), type.first, skill))
                return true;
    return false;
}

bool ZrTrainingExerciseManager::IsTrainingBuilding(ZrLabel8 building) const
{
    return m_kBuildings.count(building.m_uValue) != 0;
}

bool ZrTrainingExerciseManager::HasAvailableExercise(ZrLabel8 building) const
{
    if (g_bGameBoolEnvironmentUpgradeAllExercisesAvailable)
        return true;
    const auto category = m_kBuildings.find(building.m_uValue);
    const auto location = category == m_kBuildings.end() ? m_kDefinitions.end() : m_kDefinitions.find(category->second);
    if (location == m_kDefinitions.end())
        return false;
    for (const auto& type : location->second.m_kTypes)
        if (type.second.m_bAvailable)
            return true;
    return false;
}

//-----------------------------------------------------------------------------
// The scheduler's save
//-----------------------------------------------------------------------------

bool ZrTrainingExerciseManager::SaveSchedule()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrDb* db = data ? data->GetTrainDb() : nullptr;
    if (!db) {
        ZR_LOG_ERROR("%s", "The training schedule cannot be saved without the training database\n");
        return false;
    }
    // The whole image first: the file is written in one step beside its place.
    std::vector<u8> image;
    const bool built = db->SaveImage(
        [](const u8* bytes, u32 size, void* context) {
            auto* out = static_cast<std::vector<u8>*>(context);
            out->insert(out->end(), bytes, bytes + size);
            return true;
        },
        &image, "training schedule");
    if (!built) {
        ZR_LOG_ERROR("%s", "Cannot save the training schedule's database\n");
        return false;
    }
    if (!ZrFileSystem::MountUserDrive(ZrSaveGameHelper::FORMATIONS_SLOT)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive\n");
        return false;
    }
    ZrPath path(u"user:\\");
    path.Append(ZrPath(ZrSaveGameHelper::GetDatabaseFileName(2).CStr()));
    bool ok = ZrFileSystem::WriteFileReplacing(path, image.data(), image.size());
    if (!ok)
        ZR_LOG_ERROR("%s", "Cannot write the training schedule into the training save slot\n");
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive\n");
        ok = false;
    }
    if (ok)
        m_eSaveSlot = ZrSaveGameHelper::FORMATIONS_SLOT;
    return ok;
}
